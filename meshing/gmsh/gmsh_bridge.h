// The outside mesher's half of the geometry-to-mesh bridge: the whole geometry store written as a
// geometry script (loops as signed chains, loop IDs shifted above the line and surface IDs,
// physical groups, algorithm options), and the mesher run as a child process from an argument
// list, its output drained into the output pane. Reading the mesh file back is the mesh store's.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

class CGeoModel;

namespace gmshbridge {

struct ScriptOptions {
    double fallbackSize = 1.0;  // size of points without their own (size 0 or less)
    bool physicalLines = true, physicalSurfaces = true, physicalVolumes = true;
    bool algorithm2D = true, algorithm3D = true;
    int meshType2D = 2, meshType3D = 1;
};

// The script text of the whole store.
std::string ScriptText(const CGeoModel& geo, const ScriptOptions& options);
// The signed chain of loop `loopId` (1-based): each line starting where the one before ends.
std::vector<int> OrientedChain(const CGeoModel& geo, int loopId);
// Writes the script; false when the file cannot be created or written.
bool WriteScript(const CGeoModel& geo, const std::string& path, const ScriptOptions& options);

// The mesher beside the running program (the folder of /proc/self/exe), else on PATH; empty
// when there is none.
std::string FindMesher();

// Runs `program` with `args` (no shell: every argument stays one argument), hands its output
// to `output` as it comes, and ends the child when bit 31 of `runFlags` (may be null) is set.
// True only for a normal exit with status 0.
bool RunProgram(const std::string& program, const std::vector<std::string>& args, std::atomic<int>* runFlags,
                const std::function<void(const std::string&)>& output);

enum class Outcome { NotFound, ScriptFailed, Failed, Succeeded };

// A folder of the run's own for the mesher's files: made by mkdtemp (mode 0700) under $TMPDIR,
// else /tmp, so that nobody else can put a name in it; removed with its files when it goes.
class PrivateFolder {
public:
    PrivateFolder();
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    // Empty when the folder could not be made.
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The whole run for base name `base` and dimension flags `dims` (1, 2, 3): prints the waiting
// text, writes "<base>.geo", deletes a stale "<base>.msh", runs the mesher (`program`, or the one
// FindMesher finds when empty) with "-format msh2 -smooth 3 -optimize" on a copy of the script in
// a private folder (`folder`, else one of its own), puts the mesh it wrote there in place as
// "<base>.msh" (a link under that name replaced, never written through), and prints the success
// text or shows the failure box. On Succeeded the caller reads "<base>.msh", or the private copy
// PrivateMesh names. With scriptFd (a descriptor of "<base>.geo" open for writing) the script is
// written there.
Outcome MeshGeometry(const CGeoModel& geo, const std::string& program, const std::string& base,
                     const std::vector<int>& dims, const ScriptOptions& options, std::atomic<int>* runFlags,
                     int scriptFd = -1, const PrivateFolder* folder = nullptr);

// The mesher's own mesh file of base in folder.
std::string PrivateMesh(const PrivateFolder& folder, const std::string& base);

}  // namespace gmshbridge
