/*
 * Turns a geometry model into a Gmsh script, runs the gmsh program on it and brings the mesh back
 * under the caller's base name. MeshGeometry drives the run: it writes the script once for the
 * caller and once into a private folder, lets RunProgram start the mesher there, and copies the
 * result out. Both scripts come from ScriptText, which relies on OrientedChain for the direction
 * of loop lines and on PhysicalKeys for group numbers. The copy has to be made while the
 * PrivateFolder object lives, because its destructor deletes the files.
 */
#include "meshing/gmsh/gmsh_bridge.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "meshing/geometry/geo_model.h"
#include "platform/numbers.h"
#include "platform/output_file.h"
#include "platform/replace_file.h"
#include "tovrix/run_flags.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the mesher
// inherits the environment.
extern char** environ;

using namespace GeoMesh;
using tovrix::FormatC;

namespace gmshbridge {

namespace {

// "{a,b,c};\n" after an opening text.
std::string List(const std::vector<int>& ids) {
    // The text ends in exactly three characters, "};" and a newline. ScriptText cuts off size() -
    // 3 to reuse the bare list, so a change of this ending must be made there too.
    std::string s;
    for (std::size_t i = 0; i < ids.size(); ++i) s += FormatC(i ? ",%d" : "%d", ids[i]);
    return s + "};\n";
}

// Physical keys: the group when set, else the own ID. The mesh file names groups by these
// numbers in every dimension alike, so an own ID that a group number of any written dimension,
// or an ungrouped entity of an earlier dimension, already holds takes an unused number instead.
class PhysicalKeys {
public:
    // Needs every written dimension at once, so that a line's own ID can avoid a group number used
    // only by volumes. top_ ends at the largest ID or group, which makes ++top_ a number nobody
    // holds. A group of 0 counts as set; only negative ones mean none.
    explicit PhysicalKeys(const std::vector<std::vector<std::pair<int, int>>>& dims) {
        for (const auto& sel : dims)
            for (const auto& [id, group] : sel) {
                if (group >= 0) taken_.insert(group);
                top_ = std::max({top_, id, group});
            }
    }
    // Call it once per dimension, in the order written, since each call reserves numbers for the
    // next. Given lines (1,-1) and (2,5) and surface (1,-1), the lines get keys 1 and 5; the
    // surface finds 1 taken and gets 6. Keys come out in order of first appearance, with entities
    // of the same group gathered under one key.
    std::vector<std::pair<int, std::vector<int>>> Of(const std::vector<std::pair<int, int>>& idGroup) {
        std::vector<std::pair<int, std::vector<int>>> keys;
        std::map<int, std::size_t> at;
        std::set<int> own;
        for (const auto& [id, group] : idGroup) {
            int key = group;
            if (group < 0) {
                key = taken_.count(id) ? ++top_ : id;
                own.insert(key);
            }
            auto it = at.find(key);
            if (it == at.end()) {
                at[key] = keys.size();
                keys.push_back({key, {id}});
            } else {
                keys[it->second].second.push_back(id);
            }
        }
        // Own keys are reserved after the loop, so they bind only the dimensions that follow;
        // within this one the IDs already differ.
        taken_.insert(own.begin(), own.end());
        return keys;
    }

private:
    std::set<int> taken_;
    int top_ = 0;
};

}  // namespace

std::vector<int> OrientedChain(const CGeoModel& geo, int loopId) {
    const IdList& lines = geo.m_vLineLoops[loopId - 1].m_vLineID;
    std::vector<int> chain;
    if (lines.empty()) return chain;
    auto first = [&](int l) { return geo.m_vLines[l - 1].m_vPointID.front(); };
    auto last = [&](int l) { return geo.m_vLines[l - 1].m_vPointID.back(); };
    std::vector<char> used(lines.size(), 0);
    chain.push_back(lines[0]);
    used[0] = 1;
    for (std::size_t pass = 1; pass < lines.size(); ++pass) {
        const int d = chain.back();
        // A reversed line is left at its first point, so that is where the next one must begin.
        const int free = d > 0 ? last(d) : first(-d);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (used[i] || lines[i] == d) continue;
            if (first(lines[i]) == free) {
                chain.push_back(lines[i]);
            } else if (last(lines[i]) == free) {
                chain.push_back(-lines[i]);
            } else {
                continue;
            }
            used[i] = 1;
            break;
        }
    }
    return chain;
}

std::string ScriptText(const CGeoModel& geo, const ScriptOptions& options) {
    std::string s;
    // Line loops are numbered after the lines and surface loops after the surfaces, so the two
    // kinds never share a number. With 12 lines, loop 3 is written as 15, and each surface that
    // refers to it must add the same offset.
    const int lineCount = static_cast<int>(geo.m_vLines.size());
    const int surfaceCount = static_cast<int>(geo.m_vSurfaces.size());
    // Points without a positive size take the fallback size, so every point is written with some
    // mesh size.
    for (const CPoint& p : geo.m_vPoints)
        s += FormatC("Point (%d) = {%15.10e,%15.10e,%15.10e,%15.10e};\n", p.m_iID, p.m_dCoord[0],
                     p.m_dCoord[1], p.m_dCoord[2], p.m_dSize > 0 ? p.m_dSize : options.fallbackSize);
    for (const CLine& l : geo.m_vLines) {
        const IdList& p = l.m_vPointID;
        // A line or arc with too few points is left out of the script without a message, as is an
        // unknown kind.
        switch (l.m_iKind) {
            case GEO_LINE:
                if (p.size() >= 2) s += FormatC("Line (%d) = {%d,%d};\n", l.m_iID, p[0], p[1]);
                break;
            case GEO_CIRCLE_ARC:
                if (p.size() >= 3) s += FormatC("Circle (%d) = {%d,%d,%d};\n", l.m_iID, p[0], p[1], p[2]);
                break;
            case GEO_SPLINE:
                s += FormatC("Spline (%d) = {", l.m_iID) + List(p);
                break;
            case GEO_BSPLINE:
                s += FormatC("BSpline (%d) = {", l.m_iID) + List(p);
                break;
            case GEO_ELLIPSE_ARC:
                s += FormatC("Ellipse (%d) = {", l.m_iID) + List(p);
                break;
            default:
                break;
        }
    }
    for (const CLineLoop& loop : geo.m_vLineLoops)
        if (!loop.m_vLineID.empty())
            s += FormatC("Line Loop (%d) = {", lineCount + loop.m_iID) + List(OrientedChain(geo, loop.m_iID));
    for (const CSurface& surface : geo.m_vSurfaces) {
        if (surface.m_vLineLoopID.empty()) continue;
        std::vector<int> loops;
        for (int id : surface.m_vLineLoopID) loops.push_back(lineCount + id);
        // Only type 1 is written as plane; every other type becomes a ruled surface.
        s += FormatC(surface.m_iSurfType == 1 ? "Plane Surface (%d) = {" : "Ruled Surface (%d) = {",
                     surface.m_iID) +
             List(loops);
        // Embedded points and lines must follow the statement that defines their surface, as Gmsh
        // reads the script in order. For points 4 and 9 in surface 2 the list "4,9};" loses its
        // ending and the result is "Point {4,9} In Surface {2};".
        if (!surface.m_vHardPointID.empty()) {
            std::string t = List(surface.m_vHardPointID);
            s += "Point {" + t.substr(0, t.size() - 3) + FormatC("} In Surface {%d};\n", surface.m_iID);
        }
        if (!surface.m_vHardLineID.empty()) {
            std::string t = List(surface.m_vHardLineID);
            s += "Line {" + t.substr(0, t.size() - 3) + FormatC("} In Surface {%d};\n", surface.m_iID);
        }
    }
    for (const CSurfaceLoop& sl : geo.m_vSurfaceLoops)
        if (!sl.m_vSurfaceID.empty())
            s += FormatC("Surface Loop (%d) = {", surfaceCount + sl.m_iID) + List(sl.m_vSurfaceID);
    for (const CVolume& v : geo.m_vVolumes) {
        if (v.m_vSurfaceLoopID.empty()) continue;
        std::vector<int> loops;
        for (int id : v.m_vSurfaceLoopID) loops.push_back(surfaceCount + id);
        s += FormatC("Volume (%d) = {", v.m_iID) + List(loops);
        // The three kinds of embedded entity differ only in the list and the opening word, so one
        // loop writes them all.
        const std::pair<const IdList*, const char*> hard[] = {
            {&v.m_vHardPointID, "Point {"}, {&v.m_vHardLineID, "Line {"}, {&v.m_vHardSurfaceID, "Surface {"}};
        for (const auto& [ids, word] : hard) {
            if (ids->empty()) continue;
            std::string t = List(*ids);
            s += word + t.substr(0, t.size() - 3) + FormatC("} In Volume {%d};\n", v.m_iID);
        }
    }
    // Once a physical group exists, Gmsh by default saves only the elements of such groups. Lines
    // that bound a surface and surfaces that bound a volume are left out, so only free-standing
    // ones get elements of their own in the mesh file.
    std::vector<std::pair<int, int>> lines, surfaces, volumes;
    if (options.physicalLines)
        for (const CLine& l : geo.m_vLines)
            if (l.m_vSurfaceID.empty()) lines.push_back({l.m_iID, l.m_iGroup});
    if (options.physicalSurfaces)
        for (const CSurface& f : geo.m_vSurfaces)
            if (f.m_vVolumeID.empty()) surfaces.push_back({f.m_iID, f.m_iGroup});
    if (options.physicalVolumes)
        for (const CVolume& v : geo.m_vVolumes) volumes.push_back({v.m_iID, v.m_iGroup});
    // The keys are built from all three lists before any is written, and the Of calls must stay in
    // the order lines, surfaces, volumes. A dimension switched off is an empty list and reserves
    // no numbers.
    PhysicalKeys keys({lines, surfaces, volumes});
    for (const auto& [key, ids] : keys.Of(lines)) s += FormatC("Physical Line(%d) = {", key) + List(ids);
    for (const auto& [key, ids] : keys.Of(surfaces))
        s += FormatC("Physical Surface(%d) = {", key) + List(ids);
    for (const auto& [key, ids] : keys.Of(volumes)) s += FormatC("Physical Volume(%d) = {", key) + List(ids);
    if (options.algorithm2D) s += FormatC("Mesh.Algorithm = %d;\n", options.meshType2D);
    if (options.algorithm3D) s += FormatC("Mesh.Algorithm3D = %d;\n", options.meshType3D);
    return s;
}

bool WriteScript(const CGeoModel& geo, const std::string& path, const ScriptOptions& options) {
    // The script is the system's own file: a link under its name is replaced, never written through.
    std::string why;
    return tovrix::WriteFileReplacing(path, ScriptText(geo, options), why,
                                      tovrix::ReplacingFile::Links::Replace);
}

namespace {

// Writes the script into fd from its start, cutting what was there.
bool WriteScriptTo(const CGeoModel& geo, int fd, const ScriptOptions& options) {
    // The text is complete before the file is cut. Writing at explicit offsets starts at 0
    // wherever the descriptor stands, which needs a seekable file; the descriptor stays open for
    // its owner.
    const std::string text = ScriptText(geo, options);
    if (::ftruncate(fd, 0) != 0) return false;
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        // A signal may interrupt the write before anything is stored, so it is tried again; a
        // short write continues from `done`.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

// A gmsh beside the running program is preferred to one on PATH, so an installation can bring its
// own. An empty string means that none was found.
std::string FindMesher() {
    char exe[4096];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (n > 0) {
        std::string path(exe, static_cast<std::size_t>(n));
        const std::size_t slash = path.rfind('/');
        if (slash != std::string::npos) {
            const std::string beside = path.substr(0, slash) + "/gmsh";
            if (access(beside.c_str(), X_OK) == 0) return beside;
        }
    }
    const char* env = std::getenv("PATH");
    std::string paths = env ? env : "";
    std::size_t pos = 0;
    // Empty PATH entries are skipped, though a shell would read them as the current directory. The
    // <= lets an empty PATH or a trailing colon give one last empty entry, after which pos passes
    // the end.
    while (pos <= paths.size()) {
        std::size_t colon = paths.find(':', pos);
        if (colon == std::string::npos) colon = paths.size();
        const std::string dir = paths.substr(pos, colon - pos);
        if (!dir.empty()) {
            const std::string candidate = dir + "/gmsh";
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        pos = colon + 1;
    }
    return "";
}

// Blocks until the program ends. True means that it exited by itself with status 0; a failed
// start, a signal, another status or a break all give false. The arguments go straight to the
// program without a shell, so spaces in paths need no quoting.
bool RunProgram(const std::string& program, const std::vector<std::string>& args, std::atomic<int>* runFlags,
                const std::function<void(const std::string&)>& output) {
    int fds[2];
    // Close-on-exec keeps the original pipe ends out of the child; the copies made by dup2 as its
    // output and error streams do not carry the flag.
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    // Input comes from /dev/null, so a program that asks a question meets end of file instead of
    // waiting forever.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<std::string> owned;
    owned.push_back(program);
    owned.insert(owned.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of `owned`, which must not grow or change from here until the
    // spawn is done.
    for (std::string& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end, or the read below would never see end of file after
    // the child exits.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return false;
    }
    bool killed = false;
    std::string pending;
    char buffer[4096];
    for (;;) {
        // The flag is looked at on every turn, and poll waits at most 50 ms, so a break is noticed
        // soon even when the program prints nothing. After the kill the loop goes on reading until
        // the pipe closes.
        if (!killed && runFlags && (runFlags->load() & tovrix::RUNFLAG_BREAK)) {
            kill(pid, SIGKILL);
            killed = true;
        }
        pollfd p = {fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, 50);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        const ssize_t got = read(fds[0], buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        pending.append(buffer, static_cast<std::size_t>(got));
        // Only whole lines are passed on: after "abc\nde" the callback gets "abc\n" and "de" waits
        // for the rest.
        const std::size_t cut = pending.rfind('\n');
        if (cut != std::string::npos) {
            if (output) output(pending.substr(0, cut + 1));
            pending.erase(0, cut + 1);
        }
    }
    // A last line without a newline is still delivered, with one added.
    if (!pending.empty() && output) output(pending + "\n");
    close(fds[0]);
    int status = 0;
    // The child has to be waited for even after a kill, or it would stay behind as a zombie.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return !killed && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// TMPDIR is used only when it is an absolute path. mkdtemp fills in the X characters in place and
// creates the folder for this user alone; if it fails, path_ stays empty, and users of the folder
// must test for that.
PrivateFolder::PrivateFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        (tmp && *tmp == '/' ? std::string(tmp) : std::string("/tmp")) + "/tovrix-gmsh-XXXXXX";
    if (::mkdtemp(pattern.data())) path_ = pattern;
}

// Removes the entries first because rmdir takes only an empty folder. Names are resolved against
// the open directory, not through the path again.
PrivateFolder::~PrivateFolder() {
    if (path_.empty()) return;
    if (DIR* dir = ::opendir(path_.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                ::unlinkat(::dirfd(dir), entry->d_name, 0);
        ::closedir(dir);
    }
    ::rmdir(path_.c_str());
}

// Only the last part of the base name is kept: "/work/part" gives "part.msh" inside the folder.
// MeshGeometry cuts these last four characters to name the script, so the extension must keep its
// length.
std::string PrivateMesh(const PrivateFolder& folder, const std::string& base) {
    const std::size_t slash = base.rfind('/');
    return folder.Path() + "/" + (slash == std::string::npos ? base : base.substr(slash + 1)) + ".msh";
}

namespace {

// Copies the file at from to path through a replacing writer (the name replaced, a link there
// included); false with the reason in why.
bool Put_In_Place(const std::string& from, const std::string& path, std::string& why) {
    // O_NOFOLLOW makes the open fail if the mesh name is a symbolic link. The data is copied, not
    // renamed, so the private folder and the target may lie on different file systems.
    const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) {
        why = tovrix::FileErrorText(errno);
        return false;
    }
    tovrix::ReplacingFile out;
    bool ok = out.Open(path, why, tovrix::ReplacingFile::Links::Replace);
    char buffer[65536];
    while (ok) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n < 0) why = tovrix::FileErrorText(errno);
            // A read of 0 bytes is the end of the file and the only successful way out of the
            // loop.
            ok = n == 0;
            break;
        }
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = ::write(out.Fd(), buffer + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                // A write that returns 0 sets no errno, so EIO stands in to give the message a
                // reason.
                why = tovrix::FileErrorText(w < 0 ? errno : EIO);
                ok = false;
            } else {
                done += w;
            }
        }
    }
    ::close(in);
    // Commit is reached only after the whole file was copied without an error.
    return ok && out.Commit(why);
}

}  // namespace

Outcome MeshGeometry(const CGeoModel& geo, const std::string& program, const std::string& base,
                     const std::vector<int>& dims, const ScriptOptions& options, std::atomic<int>* runFlags,
                     int scriptFd, const PrivateFolder* folder) {
    const std::string gmsh = program.empty() ? FindMesher() : program;
    if (gmsh.empty()) {
        ShowErrorMessage("Error. Couldn't find \"gmsh\", please check.");
        return Outcome::NotFound;
    }
    PrintMessage("Gmsh is generating mesh, please wait..................\n");
    const std::string script = base + ".geo", mesh = base + ".msh";
    // A scriptFd of 0 or more means that the caller already holds the script file open, so it is
    // written through that descriptor and not by name.
    if (scriptFd >= 0 ? !WriteScriptTo(geo, scriptFd, options) : !WriteScript(geo, script, options)) {
        ShowErrorMessage(FormatC("Error! Couldn't write the geometry script \"%s\"!", script.c_str()));
        return Outcome::ScriptFailed;
    }
    // A failed run may leave an empty or partial file: never read a stale one.
    std::remove(mesh.c_str());
    // The mesher reads and writes by name: only in a folder nobody else can write in.
    const PrivateFolder own;
    // A caller that passes its own folder can still use the files in it after the return; the
    // local one is deleted with its contents on every way out.
    const PrivateFolder& work = folder ? *folder : own;
    const std::string privateMesh = PrivateMesh(work, base);
    const std::string privateScript = privateMesh.substr(0, privateMesh.size() - 4) + ".geo";
    std::string why;
    // An empty path means that the private folder could not be created, which is reported as a
    // script failure before the mesher starts.
    if (work.Path().empty() || !tovrix::WriteFileReplacing(privateScript, ScriptText(geo, options), why)) {
        ShowErrorMessage(FormatC("Error! Couldn't write the geometry script \"%s\"!", privateScript.c_str()));
        return Outcome::ScriptFailed;
    }
    // No output name is given: Gmsh writes the mesh next to its input under the same stem, which
    // is why privateMesh and privateScript must differ only in their extension. Dimensions {1,2}
    // become -1 and -2, and msh2 selects version 2 of the mesh format.
    std::vector<std::string> args = {privateScript};
    for (int d : dims) args.push_back(FormatC("-%d", d));
    for (const char* a : {"-format", "msh2", "-smooth", "3", "-optimize"}) args.push_back(a);
    // A run stopped by the break flag also ends here, with the same message and outcome as a
    // failed one.
    if (!RunProgram(gmsh, args, runFlags, [](const std::string& text) { PrintMessage(text); })) {
        ShowErrorMessage("Error! Gmsh generates mesh unsuccessfully.\n");
        return Outcome::Failed;
    }
    // A clean exit is not enough: if the mesher left no mesh file, the open in Put_In_Place fails
    // and the outcome is Failed.
    if (!Put_In_Place(privateMesh, mesh, why)) {
        ShowErrorMessage(
            FormatC("Error! The mesh file \"%s\" could not be written: %s.\n", mesh.c_str(), why.c_str()));
        return Outcome::Failed;
    }
    PrintMessage("Gmsh generates mesh successfully.\n");
    return Outcome::Succeeded;
}

}  // namespace gmshbridge
