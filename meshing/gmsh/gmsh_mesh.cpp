// The mesh store's two mesher runs: the geometry store meshed through the bridge and the mesh
// file read back by the store's Gmsh reader. A failed run leaves the store as it was. A run holds
// a lock on its script file from writing it to reading the mesh back, so that another run in the
// same folder never meshes or reads its files: that one takes "<base>-2" (then -3, ...).
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <vector>

#include "meshing/geometry/geo_model.h"
#include "meshing/geometry/geo_support.h"
#include "meshing/gmsh/gmsh_bridge.h"
#include "meshing/mesh/mesh_store.h"
#include "platform/numbers.h"
#include "platform/output_file.h"
#include "platform/replace_file.h"
#include "runtime/model/model_host.h"
#include "tovrix/host_services.h"
#include "tovrix/kernel_common.h"

namespace GeoMesh {

namespace {

std::atomic<int>* RunFlagsOf(const CMeshing& m) {
    tovrix::IHostServices* host = m.m_pCommon ? m.m_pCommon->m_pHost : nullptr;
    return host ? host->RunFlags() : nullptr;
}

// An exclusive lock on "<base>.geo" held while it lives; the first base name of "<base>",
// "<base>-2", ... whose script no other run holds. The script is a new file of this run's (a link
// or a file under the name is replaced, never written through). A script that cannot be made is
// left to the writer, which reports it.
class ScriptLock {
public:
    explicit ScriptLock(const std::string& base) : base_(base) {
        for (int n = 2; n <= kMaxNames; ++n) {
            bool busy = false;
            std::string why;
            fd_ = tovrix::ReplaceWithLockedFile(base_ + ".geo", busy, why);
            if (fd_ >= 0 || !busy) return;
            base_ = base + "-" + std::to_string(n);
        }
    }
    ~ScriptLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    ScriptLock(const ScriptLock&) = delete;
    ScriptLock& operator=(const ScriptLock&) = delete;
    const std::string& Base() const { return base_; }
    int Fd() const { return fd_; }

private:
    static constexpr int kMaxNames = 1000;
    std::string base_;
    int fd_ = -1;
};

// The mesher run and the read-back: -1 when the mesher is missing, the script cannot be written,
// the mesher fails or its mesh file is refused (each after its message), else 0.
int MeshAndRead(CMeshing& m, const std::string& given, const std::string& wanted,
                const std::vector<int>& dims, const gmshbridge::ScriptOptions& options) {
    // Without a mesher nothing is written: the lock would make (or empty) "<wanted>.geo".
    const std::string program = given.empty() ? gmshbridge::FindMesher() : given;
    if (program.empty()) {
        ShowErrorMessage("Error. Couldn't find \"gmsh\", please check.");
        return -1;
    }
    const ScriptLock lock(wanted);
    const std::string& base = lock.Base();
    if (base != wanted)
        PrintMessage(tovrix::FormatC(
            DemV::Tr("The files %s.geo and %s.msh are being used by another run; this run meshes through "
                     "%s.geo and %s.msh.\n",
                     "文件%s.geo和%s.msh正被另一个运行使用；本次运行通过%s.geo和%s.msh划分网格。\n"),
            wanted.c_str(), wanted.c_str(), base.c_str(), base.c_str()));
    // The mesh is read from the mesher's private folder: the copy under the base name may be
    // replaced by anyone who can write in its folder.
    const gmshbridge::PrivateFolder folder;
    switch (gmshbridge::MeshGeometry(GeoModel(), program, base, dims, options, RunFlagsOf(m), lock.Fd(),
                                     &folder)) {
        case gmshbridge::Outcome::NotFound:
        case gmshbridge::Outcome::ScriptFailed:
            return -1;
        case gmshbridge::Outcome::Failed:
            return -1;
        case gmshbridge::Outcome::Succeeded:
            break;
    }
    return m.ImportGridFromGmsh(gmshbridge::PrivateMesh(folder, base).c_str()) < 0 ? -1 : 0;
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
