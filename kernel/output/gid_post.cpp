/*
 * Writes the block model as a GiD text mesh and appends nodal results to a separate result file.
 * The node ids printed in the mesh are the keys of the result lines, so both files must come from
 * the same model. CreateGiDPostResultFile has to run before AppendGiDPostResults, since it
 * truncates the file and writes the header that GiD expects ahead of the result blocks. Each
 * append adds one set of blocks stamped with the current iteration. The mesh export and the result
 * file creation are also reachable through hooks registered at module start.
 */
#include "kernel/output/gid_post.h"

#include <algorithm>
#include <string>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/solve_drivers.h"
#include "kernel/core/state.h"
#include "kernel/output/output_files.h"
#include "kernel/output/periodic_output.h"

GiDPostWriter GiD_Post_Writer;

namespace {

// GiD pairs a mesh with its results by the shared stem before ".post", so the two names must
// change together.
const char* const Mesh_Name = "Dyna_To_GiD.post.msh";
const char* const Result_Name = "Dyna_To_GiD.post.res";

struct MeshHeader {
    const char* name;
    const char* type;
    int nodes;
};

// The node count here has to equal the TotalVertex ids printed for each element: code 6 announces
// Nnode 5, so five ids must follow. Codes outside 4 to 8 are announced as three-node triangles.
MeshHeader Block_Header(int32_t typeCode) {
    switch (typeCode) {
        case 8:
            return {"Hex8", "Hexahedra", 8};
        case 7:
            return {"Wed6", "Prism", 6};
        case 6:
            return {"Pyr5", "Pyramid", 5};
        case 5:
            return {"Tet4", "Tetrahedra", 4};
        case 4:
            return {"Qua4", "Quadrilateral", 4};
        default:
            return {"Tri3", "Triangle", 3};
    }
}

void Header(std::FILE* f, const MeshHeader& h) {
    Out(f, "MESH \"%s\" dimension 3 ElemType %s Nnode %d\n", h.name, h.type, h.nodes);
}

// With no elements nothing is written, not even the nodes. All nodes go into the first mesh block;
// GiD shares coordinates between meshes, so the later blocks leave that section empty.
void Block_Mesh(std::FILE* f) {
    const BlockElement* first = Elem_List.first;
    if (!first) return;
    Header(f, Block_Header(first->ElemType));
    Out(f, "Coordinates\n");
    Out(f, "# node number coordinate_x coordinate_y coordinate_z\n");
    for (const BlockNode* n = Node_List.first; n; n = n->Next)
        Out(f, "%d %.14g %.14g %.14g\n", n->Id, n->Coord[0], n->Coord[1], n->Coord[2]);
    Out(f, "end coordinates\n");
    Out(f, "Elements\n");
    int32_t previous = first->ElemType;
    for (const BlockElement* e = first; e; e = e->Next) {
        // A block is opened at each change of type along the list, not once per type: codes 8, 8,
        // 5, 8 give three blocks, Hex8, Tet4 and Hex8.
        if (e->ElemType != previous) {
            Out(f, "end elements\n");
            Header(f, Block_Header(e->ElemType));
            Out(f, "Coordinates\nend coordinates\nElements\n");
            previous = e->ElemType;
        }
        Out(f, "%d", e->Id);
        for (int32_t i = 0; i < e->TotalVertex; ++i) Out(f, " %d", e->Nodes[i]->Id);
        // GiD reads the number after the vertex ids as the material, so elements are coloured by
        // group.
        Out(f, " %d\n", e->Group);
    }
    Out(f, "end elements\n");
}

void Result_Header(std::FILE* f, const char* name, const char* kind) {
    Out(f, "\nResult \"%s\" \"Dyna\" %ld %s OnNodes \"location1\"\nValues\n", name,
        static_cast<long>(Iter_Now), kind);
}

void Vector_Line(std::FILE* f, int32_t id, const double* v) {
    Out(f, "%d %.13f %.13f %.13f\n", id, v[0], v[1], v[2]);
}

// The six values go out in stored order, which GiD reads as xx, yy, zz, xy, yz, xz.
void Matrix_Line(std::FILE* f, int32_t id, const double* v) {
    Out(f, "%d %.13f %.13f %.13f %.13f %.13f %.13f\n", id, v[0], v[1], v[2], v[3], v[4], v[5]);
}

// One result block over the block nodes (when elements exist); the other sources (particles,
// rigid faces, bars, fracture seepage, links) add their lines when their modules exist.
template <class Line>
void Node_Block(std::FILE* f, const char* name, const char* kind, bool blockNodes, Line line) {
    // The header and the end line are written even when no node lines follow, so every append
    // holds the same result names whatever is switched on.
    Result_Header(f, name, kind);
    if (blockNodes && Total_Block_Num > 0)
        for (const BlockNode* n = Node_List.first; n; n = n->Next) line(n);
    Out(f, "End Values\n");
}

double Clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

void Reset_Writer() {
    GiD_Post_Writer = GiDPostWriter{};
}

}  // namespace

KELMOR_MODULE(gid_post) {
    modules.AddLoadReset("gid_post", &Reset_Writer);
    modules.SetHook<kelmor::Hook::ExportGiDPostMesh>([] { ExportGiDPostMesh(); });
    modules.SetHook<kelmor::Hook::CreateGiDPostResultFile>([] { CreateGiDPostResultFile(); });
}

extern "C" {

int WriteGiDPostMesh(const char* path) {
    OutputFile out(path, "w");
    if (!out) return -1;
    std::FILE* f = out.get();
    Out(f, "#mesh of a table\n");
    Out(f, "# color 127 127 0\n");
    Block_Mesh(f);
    // Particles, rigid faces, bars, fracture-seepage elements and links follow here once their
    // modules exist; none are present, so their counts are 0.
    GiD_Post_Writer.RigidFaceVertexCount = 0;
    GiD_Post_Writer.BarNodeCount = 0;
    return out.Close();
}

int ExportGiDPostMesh() {
    return WriteGiDPostMesh(Result_File_Path(Mesh_Name).c_str());
}

// Mode "w" discards an existing file, so calling this again drops the steps appended so far.
int CreateGiDPostResultFile() {
    OutputFile out(Result_File_Path(Result_Name), "w");
    if (!out) return -1;
    Out(out.get(), "GiD Post Results File 1.0\n");
    return out.Close();
}

void AppendGiDPostResults() {
    OutputFile out(Result_File_Path(Result_Name), "a");
    if (!out) return;
    std::FILE* f = out.get();
    Node_Block(f, "Disp", "Vector", true, [&](const BlockNode* n) { Vector_Line(f, n->Id, n->Displace); });
    Node_Block(f, "Vel", "Vector", true, [&](const BlockNode* n) { Vector_Line(f, n->Id, n->Velocity); });
    Node_Block(f, "Acc", "Vector", true, [&](const BlockNode* n) { Vector_Line(f, n->Id, n->Acceleration); });
    Node_Block(f, "Stress", "Matrix", true,
               [&](const BlockNode* n) { Matrix_Line(f, n->Id, Node_Averages(n).Stress); });
    Node_Block(f, "Strain", "Matrix", true,
               [&](const BlockNode* n) { Matrix_Line(f, n->Id, Node_Averages(n).Strain); });
    Node_Block(f, "RotaDis", "Vector", false, [](const BlockNode*) {});
    Node_Block(f, "RotaVel", "Vector", false, [](const BlockNode*) {});
    // The measure is taken from the averaged plastic strain tensor of the node, not averaged from
    // element measures.
    Node_Block(f, "Bulk_Plastic_Strain", "Scalar", true, [&](const BlockNode* n) {
        Out(f, "%d %.13f\n", n->Id, Plastic_Bulk_Measure(Node_Averages(n).PlasticStrain));
    });
    Node_Block(f, "Shear_Plastic_Strain", "Scalar", true, [&](const BlockNode* n) {
        Out(f, "%d %.13f\n", n->Id, Plastic_Shear_Measure(Node_Averages(n).PlasticStrain));
    });
    Node_Block(f, "FailureType", "Scalar", false, [](const BlockNode*) {});
    // With heat on, a node without heat data still gets a line with 0, so the block covers the
    // whole node list.
    Node_Block(f, "Temperature", "Scalar", Config_Heat == 1, [&](const BlockNode* n) {
        Out(f, "%d %.13f\n", n->Id, n->HeatData ? n->HeatData->Temp : 0.0);
    });
    // The pressure is a member of the node itself, so it needs neither a seepage switch nor a test
    // for pore data.
    Node_Block(f, "FPressure", "Scalar", true,
               [&](const BlockNode* n) { Out(f, "%d %.13f\n", n->Id, n->PoreP); });
    Node_Block(f, "FVel", "Vector", Config_PoreSeepage == 1, [&](const BlockNode* n) {
        const double v[3] = {n->PoreData ? n->PoreData->FXVel : 0.0, n->PoreData ? n->PoreData->FYVel : 0.0,
                             n->PoreData ? n->PoreData->FZVel : 0.0};
        Vector_Line(f, n->Id, v);
    });
    // Saturation is limited to 0 to 1 for output only: a stored 1.2 is printed as 1 and the node
    // keeps its value.
    Node_Block(f, "FSat", "Scalar", Config_PoreSeepage == 1, [&](const BlockNode* n) {
        Out(f, "%d %.13f\n", n->Id, Clamp01(n->PoreData ? n->PoreData->Sat : 0.0));
    });
    Node_Block(f, "FracWidth", "Scalar", false, [](const BlockNode*) {});
    Node_Block(f, "Force", "Vector", false, [](const BlockNode*) {});
    Node_Block(f, "Moment", "Vector", false, [](const BlockNode*) {});
    Node_Block(f, "UserResult", "Matrix", true,
               [&](const BlockNode* n) { Matrix_Line(f, n->Id, Node_Averages(n).UserDefNodeValue); });
    out.Close();
}

}  // extern "C"
