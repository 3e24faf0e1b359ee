// The mesh store's two mesher runs: the geometry store meshed through the bridge and the mesh
// file read back by the store's Gmsh reader. A failed run leaves the store as it was.
#include <atomic>
#include <string>
#include <vector>

#include "meshing/geometry/geo_model.h"
#include "meshing/gmsh/gmsh_bridge.h"
#include "meshing/mesh/mesh_store.h"
#include "tovrix/host_services.h"
#include "tovrix/kernel_common.h"

namespace GeoMesh {

namespace {

std::atomic<int>* RunFlagsOf(const CMeshing& m) {
    tovrix::IHostServices* host = m.m_pCommon ? m.m_pCommon->m_pHost : nullptr;
    return host ? host->RunFlags() : nullptr;
}

// The mesher run and the read-back: -1 when the mesher is missing or the script cannot be
// written, else 0.
int MeshAndRead(CMeshing& m, const std::string& program, const std::string& base,
                const std::vector<int>& dims, const gmshbridge::ScriptOptions& options) {
    switch (gmshbridge::MeshGeometry(GeoModel(), program, base, dims, options, RunFlagsOf(m))) {
        case gmshbridge::Outcome::NotFound:
        case gmshbridge::Outcome::ScriptFailed:
            return -1;
        case gmshbridge::Outcome::Failed:
            return 0;
        case gmshbridge::Outcome::Succeeded:
            break;
    }
    m.ImportGridFromGmsh((base + ".msh").c_str());
    return 0;
}

}  // namespace

int CMeshing::GenMesh(double fSize) {
    gmshbridge::ScriptOptions options;
    options.fallbackSize = fSize;
    options.meshType2D = MeshType2D;
    options.meshType3D = MeshType3D;
    return MeshAndRead(*this, "", "QARN", {1, 2, 3}, options);
}

int CMeshing::GenMeshByGmsh(int iDim, const std::string& program, const std::string& base) {
    std::vector<int> dims;
    for (char c : std::to_string(iDim)) dims.push_back(c - '0');
    const bool valid =
        iDim == 1 || iDim == 2 || iDim == 3 || iDim == 12 || iDim == 13 || iDim == 23 || iDim == 123;
    auto has = [&](int d) {
        for (int x : dims)
            if (x == d) return valid;
        return false;
    };
    gmshbridge::ScriptOptions options;
    options.fallbackSize = Size;
    options.meshType2D = MeshType2D;
    options.meshType3D = MeshType3D;
    options.physicalLines = has(1);
    options.physicalSurfaces = has(2);
    options.physicalVolumes = has(3);
    options.algorithm2D = iDim == 2;
    options.algorithm3D = iDim == 3;
    if (!valid) {
        // The script is still written, as for a valid choice, before the refusal.
        gmshbridge::WriteScript(GeoModel(), base + ".geo", options);
        ShowErrorMessage("Error! Could only mesh 1D, 2D and 3D!");
        return -1;
    }
    return MeshAndRead(*this, program, base, dims, options);
}

}  // namespace GeoMesh
