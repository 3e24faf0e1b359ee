/*
 * Takes a mesh file through four steps, and the model's records stay untouched until the last:
 * read the text, parse it into a staged mesh, validate that, commit it. A refusal on the way sets
 * Stop_Cal, shows a message box and returns false. The extern "C" entries differ only in the type
 * number they pass. They also check first for existing elements, which Import_Mesh_File does not
 * do, so a direct caller of it has to make that check itself.
 */
#include "kernel/setup/mesh_readers.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <sstream>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/state.h"
#include "kernel/setup/mesh_import.h"
#include "platform/input_file.h"
#include "platform/numbers.h"

namespace {

// Picks the shape totals that the commit reports, in the order they are printed. The list filters
// the report, not the import: a pyramid staged from a type 1, 5 or 6 file would count in the
// element total but get no line of its own.
const std::vector<int>& Report_Entries(int32_t fileType) {
    static const std::vector<int> all{Msg_Total_Triangles, Msg_Total_Quads,    Msg_Total_Tets,
                                      Msg_Total_Wedges,    Msg_Total_Pyramids, Msg_Total_Hexes};
    static const std::vector<int> noPyramid{Msg_Total_Triangles, Msg_Total_Quads, Msg_Total_Tets,
                                            Msg_Total_Wedges, Msg_Total_Hexes};
    static const std::vector<int> solid{Msg_Total_Tets, Msg_Total_Wedges, Msg_Total_Pyramids,
                                        Msg_Total_Hexes};
    switch (fileType) {
        case 2:
        case 4:
        case 7:
            return all;
        case 3:
            return solid;
        default:
            return noPyramid;
    }
}

bool Read_File(const char* path, std::string& text) {
    if (!tovrix::ReadInputFile(path, tovrix::kMeshFileBound, text)) return false;
    tovrix::DropUtf8Mark(text);
    return true;
}

void Refuse_File(const char* path, const std::string& reason) {
    Stop_Cal = 1;
    Kernel_MessageBox(tovrix::FormatC(
        "Error! The mesh file \"%s\" was not imported: %s. The model is unchanged.\n", path, reason.c_str()));
}

// The result is dropped because these entries return nothing; a caller learns of a refusal from
// Stop_Cal and the message.
void Import_Void(int32_t fileType, const char* path) {
    if (Refuse_When_Elements_Exist()) return;
    Import_Mesh_File(fileType, path);
}

}  // namespace

bool Import_Mesh_File(int32_t fileType, const char* path) {
    const char* name = path ? path : "";
    std::string text;
    if (!Read_File(name, text)) {
        Stop_Cal = 1;
        Kernel_MessageBox(tovrix::FormatC("Couldn't open file \"%s\", please check!\n", name));
        return false;
    }
    StagedMesh mesh;
    std::string reason;
    bool parsed = false;
    try {
        parsed = Parse_Mesh_Text(fileType, text, mesh, reason);
    } catch (const std::bad_alloc&) {
        Refuse_File(name, "there is not enough memory for its records");
        throw;  // raised as the command's "out of memory"; nothing was made
    }
    // Shown before the parse result is looked at, so the parser's notice also appears for a file
    // that is then refused, ahead of the refusal.
    if (!mesh.Notice.empty()) Kernel_MessageBox(mesh.Notice);
    if (!parsed) {
        Refuse_File(name, reason);
        return false;
    }
    if (mesh.Elements.empty()) {
        Refuse_File(name, "it holds no element that the kernel reads");
        return false;
    }
    if (!Validate_Staged_Mesh(mesh, reason)) {
        Refuse_File(name, reason);
        return false;
    }
    if (fileType == 2) {
        std::printf(Kernel_Tr("Total nodes: %d,  total elements: %d\n", "总节点数:%d,  总单元数:%d\n"),
                    static_cast<int>(mesh.Nodes.size()), static_cast<int>(mesh.Elements.size()));
        std::printf("Node Information:\n");
        std::fflush(stdout);
    }
    // Set past the last refusal, so a refused FLAC3D file leaves the flag as it was.
    if (fileType == 3) MeshFromFlac3D = 1;
    Commit_Staged_Mesh(mesh, Report_Entries(fileType));
    return true;
}

extern "C" {
void import_mesh_information_from_patran(const char* path) {
    Import_Void(1, path);
}
void import_mesh_information_from_ansys(const char* path) {
    Import_Void(2, path);
}
void import_mesh_information_from_flac3d(const char* path) {
    Import_Void(3, path);
}
void import_mesh_information_from_gid(const char* path) {
    Import_Void(4, path);
}
void import_mesh_information_from_ABAQUS(const char* path) {
    Import_Void(5, path);
}
void import_mesh_information_from_Gmsh(const char* path) {
    Import_Void(6, path);
}
void import_mesh_information_from_Midas(const char* path) {
    Import_Void(7, path);
}
}
