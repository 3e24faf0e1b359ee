// The host a meshing test runs under: a recording host on a document, bound as the geometry host,
// its output text gathered in `output` (and passed to `onOutput` when a test sets it). The
// geometry store is reset before and after each test; a test that uses the mesh store binds it
// with UseMeshStore (a fresh store on the host, reset again after the test), and one that writes
// files makes a temporary folder with MakeTempDir (removed after the test).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "../common/recording_host.h"
#include "meshing/geometry/geo_model.h"
#include "meshing/mesh/mesh_store.h"
#include "runtime/document/korvan_doc.h"
#include "tovrix/kernel_common.h"

// The signed volume of a tetrahedron of the mesh store (its first four nodes).
inline double TetVolume(const GeoMesh::CMeshing& m, const GeoMesh::MeshElem& e) {
    const GeoMesh::MeshNode &a = m.m_vNodes[e.nodes[0]], &b = m.m_vNodes[e.nodes[1]],
                            &c = m.m_vNodes[e.nodes[2]], &d = m.m_vNodes[e.nodes[3]];
    const double u[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, v[3] = {c.x - a.x, c.y - a.y, c.z - a.z},
                 w[3] = {d.x - a.x, d.y - a.y, d.z - a.z};
    return (u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) +
            u[2] * (v[0] * w[1] - v[1] * w[0])) /
           6.0;
}

class MeshingHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        common.m_pHost = &host;
        common.m_pDoc = &doc;
        host.onOutput = [this](const std::string& t) {
            output += t;
            if (onOutput) onOutput(t);
        };
        SetGeoHost(&common);
        geo.ResetToLoadState();
    }
    void TearDown() override {
        if (entered_) ASSERT_EQ(chdir(cwd_), 0);
        if (meshBound_) mesh = GeoMesh::CMeshing();
        SetGeoHost(nullptr);
        geo.ResetToLoadState();
        if (!dir.empty()) std::system(("rm -rf '" + dir + "'").c_str());
    }

    // A fresh mesh store on the host; on the document's model too when `onDocument`.
    void UseMeshStore(bool onDocument) {
        meshBound_ = true;
        mesh = GeoMesh::CMeshing();
        mesh.m_pCommon = &common;
        if (onDocument) {
            mesh.m_pDoc = &doc;
            mesh.m_pModel = &doc.m_dem;
        }
    }
    // A new folder /tmp/<stem>_XXXXXX in `dir`; the working folder until the test ends when `enter`.
    void MakeTempDir(const std::string& stem, bool enter) {
        std::string tmpl = "/tmp/" + stem + "_XXXXXX";
        dir = mkdtemp(tmpl.data());
        if (!enter) return;
        ASSERT_NE(getcwd(cwd_, sizeof(cwd_)), nullptr);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        entered_ = true;
    }

    RecordingHost host;
    IKernelCommon common;
    CKorvanDoc doc;
    GeoMesh::CMeshing& mesh = GeoMesh::MeshStore();
    CGeoModel& geo = GeoModel();
    std::string output, dir;
    std::function<void(const std::string&)> onOutput;

private:
    bool meshBound_ = false, entered_ = false;
    char cwd_[4096] = {};
};
