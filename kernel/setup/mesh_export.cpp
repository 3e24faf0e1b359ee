/*
 * Writes the current block mesh as text files for other programs: a Patran neutral file, FLAC3D,
 * ANSYS commands and an element list restricted to chosen groups, with GiD output left to hooks.
 * export_grid builds a file name from the iteration number and passes it to export_grid1, which
 * picks the writer. The writers walk the global Node_List and Elem_List, so these must not change
 * during an export. Node numbering differs by format: Patran uses the position in the list, FLAC3D
 * and ANSYS keep the node Ids, and the group export renumbers from 1.
 */
#include "kernel/setup/mesh_export.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/state.h"
#include "kernel/output/output_files.h"
#include "kernel/setup/ansys_list_mesh.h"
#include "kernel/setup/mesh_import.h"
#include "platform/numbers.h"
#include "runtime/model/element_list_file.h"

namespace {

// Elements of Model 0 are left out of the Patran, FLAC3D and ANSYS files. The export by group does
// not use this test and keeps them.
bool Exported(const BlockElement* e) {
    return e->IfUsed == 1 && e->Model != 0;
}

// k counts from 0. An element whose node pointer is not set falls back on the number stored in
// NodeIds.
int32_t Node_Number(const BlockElement* e, int k) {
    return e->Nodes[k] ? e->Nodes[k]->Id : e->NodeIds[k];
}

// The columns have fixed widths, 2 characters and then eight times 8, so a value of more than 8
// digits would shift the rest of the line.
void Patran_Header(std::FILE* f, int type, int id, int a, int b) {
    Out(f, "%2d%8d%8d%8d%8d%8d%8d%8d%8d\n", type, id, a, b, 0, 0, 0, 0, 0);
}

// Serves both as a filter and as a count: a shape that is not listed, such as the pyramid, yields
// 0 and so fails the comparison with TotalVertex in Grid_To_Patran. Shape 2 is the bar segment.
int Patran_Node_Count(int32_t shape) {
    switch (shape) {
        case 2:
            return 2;
        case ElemType_Triangle:
            return 3;
        case ElemType_Quad:
            return 4;
        case ElemType_Tet:
            return 4;
        case ElemType_Wedge:
            return 6;
        case ElemType_Hex:
            return 8;
        default:
            return 0;
    }
}

// A node of the neutral file with its fixities and forces, and an element: shape and node numbers.
struct PatranNode {
    // The velocity matters only on axes with fix set and the load only on axes with force set; the
    // writer prints no others.
    double coord[3];
    bool fix[3];
    double velocity[3];
    bool force[3];
    double load[3];
};
using PatranElem = std::pair<int, std::vector<int32_t>>;

// Writes the nodes and elements gathered by Grid_To_Patran as a neutral file.
int Write_Patran_Neutral_File(const char* path, const std::vector<PatranNode>& nodes,
                              const std::vector<PatranElem>& elems);

}  // namespace

extern "C" {

int Grid_To_Patran(const char* path) {
    // Every block node, then the bar nodes bar by bar, each with its fixities and forces.
    std::unordered_map<const BlockNode*, int32_t> position;
    std::vector<PatranNode> nodes;
    for (const BlockNode* n = Node_List.first; n; n = n->Next) {
        PatranNode p{};
        for (int k = 0; k < 3; ++k) {
            p.coord[k] = n->Coord()[k];
            p.fix[k] = n->IfFixVel()[k] != 0;
            p.velocity[k] = n->FixedVel()[k];
            p.force[k] = n->IfApplyForce()[k] != 0;
            // Gravity is added to the applied force, but the sum is printed only on axes flagged
            // by IfApplyForce, so gravity alone produces no force record.
            p.load[k] = n->AppliedForce()[k] + n->GravityForce()[k];
        }
        nodes.push_back(p);
        // Taken after push_back, so numbers start at 1 and equal the index the writer prints for
        // the node.
        position[n] = static_cast<int32_t>(nodes.size());
    }
    // Must be read before the bar nodes are appended, because it is the offset from which they are
    // numbered.
    const std::size_t blockNodes = nodes.size();
    std::vector<int32_t> barNodeCounts;
    std::vector<double> barRows;
    kelmor::Call_Hook<kelmor::Hook::Bar_Export_Nodes>(&barNodeCounts, &barRows);
    // A row holds 15 doubles: coordinates at 0 to 2, fixity flags at 3 to 5, velocities at 6 to 8,
    // force flags at 9 to 11 and loads at 12 to 14. The bound drops an incomplete last row; when
    // the hook adds nothing, only blocks are written.
    for (std::size_t r = 0; r + 15 <= barRows.size(); r += 15) {
        const double* v = &barRows[r];
        PatranNode p{};
        for (int k = 0; k < 3; ++k) {
            p.coord[k] = v[k];
            p.fix[k] = v[3 + k] != 0.0;
            p.velocity[k] = v[6 + k];
            p.force[k] = v[9 + k] != 0.0;
            p.load[k] = v[12 + k];
        }
        nodes.push_back(p);
    }
    // Elements: the exported block elements, then one two-node element per bar segment.
    std::vector<PatranElem> elems;
    for (const BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (!Exported(e) || Patran_Node_Count(e->ElemType) != e->TotalVertex) continue;
        std::vector<int32_t> numbers;
        // Every vertex has to be in Node_List, as operator[] would yield 0 for an unknown pointer.
        for (int k = 0; k < e->TotalVertex; ++k) numbers.push_back(position[e->Nodes[k]]);
        elems.emplace_back(e->ElemType, std::move(numbers));
    }
    int32_t first = static_cast<int32_t>(blockNodes);
    for (int32_t count : barNodeCounts) {
        // Joins neighbouring nodes of one bar and never the end of one bar to the start of the
        // next. With 100 block nodes and bars of 3 and 2 nodes the segments are 101-102, 102-103
        // and 104-105. A bar of a single node gives no element.
        for (int32_t s = 0; s + 1 < count; ++s) elems.push_back({2, {first + s + 1, first + s + 2}});
        first += count;
    }

    return Write_Patran_Neutral_File(path, nodes, elems);
}

}  // extern "C"

namespace {

int Write_Patran_Neutral_File(const char* path, const std::vector<PatranNode>& nodes,
                              const std::vector<PatranElem>& elems) {
    OutputFile out(path ? path : "", "w");
    if (!out) return -1;
    std::FILE* f = out.get();
    Patran_Header(f, 25, 0, 0, 1);
    Out(f, "P3/PATRAN Neutral File from in-house data and results\n");
    // Carries the totals of nodes and elements, which must agree with the records that follow. It
    // ends in -1 and therefore cannot go through Patran_Header.
    Out(f, "%2d%8d%8d%8d%8d%8d%8d%8d%8d\n", 26, 0, 0, 1, static_cast<int>(nodes.size()),
        static_cast<int>(elems.size()), 0, 0, -1);
    // Constant text, so exporting the same mesh twice gives identical files.
    Out(f, "%-12s%8s%12s\n", "14--04", "14:28:51", "3.0");
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Patran_Header(f, 1, static_cast<int>(i + 1), 0, 2);
        Out(f, "%16.8E%16.8E%16.8E\n", nodes[i].coord[0], nodes[i].coord[1], nodes[i].coord[2]);
        Out(f, "%d%c%8d%8d%8d  %d%d%d%d%d%d\n", 1, 'G', 6, 0, 0, 0, 0, 0, 0, 0, 0);
    }
    for (std::size_t j = 0; j < elems.size(); ++j) {
        const int shape = elems[j].first;
        const int n = Patran_Node_Count(shape);
        // The fourth field counts the lines that follow: one line of properties plus one per ten
        // node numbers, rounded up. A hexahedron gives (8 + 9) / 10 + 1 = 2.
        Out(f, "%2d%8d%8d%8d%8d%8d%8d%8d%8d\n", 2, static_cast<int>(j + 1), shape, (n + 9) / 10 + 1, 0, 0, 0,
            0, 0);
        Out(f, "%8d%8d%8d%8d%16.8E%16.8E%16.8E\n", n, 0, 0, 0, 0.0, 0.0, 0.0);
        for (int32_t number : elems[j].second) Out(f, "%8d", number);
        Out(f, "\n");
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const PatranNode& p = nodes[i];
        if (!(p.force[0] || p.force[1] || p.force[2])) continue;
        Patran_Header(f, 7, static_cast<int>(i + 1), 1, 2);
        Out(f, "%8d%1d%1d%1d%1d%1d%1d\n", 0, p.force[0] ? 1 : 0, p.force[1] ? 1 : 0, p.force[2] ? 1 : 0, 0, 0,
            0);
        // Values appear only for flagged axes, in axis order, so they must match the flags just
        // written: flags 1, 0, 1 are followed by the x and z loads.
        for (int k = 0; k < 3; ++k)
            if (p.force[k]) Out(f, "%16.8E", p.load[k]);
        Out(f, "\n");
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const PatranNode& p = nodes[i];
        if (!(p.fix[0] || p.fix[1] || p.fix[2])) continue;
        Patran_Header(f, 8, static_cast<int>(i + 1), 1, 3);
        Out(f, "%8d%1d%1d%1d%1d%1d%1d\n", 0, p.fix[0] ? 1 : 0, p.fix[1] ? 1 : 0, p.fix[2] ? 1 : 0, 1, 1, 1);
        std::vector<double> values;
        for (int k = 0; k < 3; ++k)
            if (p.fix[k]) values.push_back(p.velocity[k]);
        // Three zeros answer the three constant flags of 1 after the axis flags.
        values.insert(values.end(), 3, 0.0);
        for (std::size_t v = 0; v < values.size(); ++v) {
            // At most five values fit on a line. A node fixed on two axes has 2 + 3 = 5 values and
            // stays on one line; with three axes the sixth moves to the next.
            if (v == 5) Out(f, "\n");
            Out(f, "%16.8E", values[v]);
        }
        Out(f, "\n");
    }
    Patran_Header(f, 99, 0, 0, 1);
    return out.Close();
}

}  // namespace

extern "C" {

int Grid_To_Flac3D(const char* path) {
    OutputFile out(path ? path : "", "w");
    if (!out) return -1;
    std::FILE* f = out.get();
    Out(f, "* FLAC3D grid produced by FLAC3D\n");
    Out(f, "* GRIDPOINTS\n");
    for (const BlockNode* n = Node_List.first; n; n = n->Next)
        if (n->NeighborElemCount() != 0)
            Out(f, "G %d %15.6e %15.6e %15.6e\n", n->Id, n->Coord()[0], n->Coord()[1], n->Coord()[2]);
    Out(f, "* ZONES\n");
    // Remembers the zones actually written, so that the group section names no zone missing from
    // the zone section.
    std::vector<const BlockElement*> zones;
    for (const BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (!Exported(e)) continue;
        // Lets the node orders below be written with vertices counted from 1.
        auto a = [&](int k) { return Node_Number(e, k - 1); };
        switch (e->ElemType) {
            case ElemType_Tet:
                Out(f, "Z T4 %d %d %d %d %d\n", e->Id, a(1), a(2), a(3), a(4));
                break;
            case ElemType_Pyramid:
                Out(f, "Z P5 %d %d %d %d %d %d\n", e->Id, a(1), a(2), a(4), a(5), a(3));
                break;
            case ElemType_Wedge:
                // The origin of the mesh decides the vertex order. The second order is the first
                // with vertices 2 and 3 exchanged and 5 and 6 exchanged, which turns both
                // triangles the other way round.
                if (MeshFromFlac3D == 1)
                    Out(f, "Z W6 %d %d %d %d %d %d %d\n", e->Id, a(1), a(2), a(4), a(3), a(5), a(6));
                else
                    Out(f, "Z W6 %d %d %d %d %d %d %d\n", e->Id, a(1), a(3), a(4), a(2), a(6), a(5));
                break;
            case ElemType_Hex:
                Out(f, "Z B8 %d %d %d %d %d %d %d %d %d\n", e->Id, a(2), a(3), a(1), a(6), a(4), a(5), a(7),
                    a(8));
                break;
            default:
                // Continues the element loop, not the switch, so an element without a matching
                // zone type never reaches zones.
                continue;
        }
        zones.push_back(e);
    }
    Out(f, "* GROUPS\n");
    for (const BlockElement* e : zones) {
        Out(f, "ZGROUP %d\n", e->Group);
        Out(f, "%d\n", e->Id);
    }
    return out.Close();
}

int Grid_To_Ansys(const char* path) {
    OutputFile out(path ? path : "", "w");
    if (!out) return -1;
    std::FILE* f = out.get();
    Out(f, "/PREP7\n");
    Out(f, "et,1,solid45\n");
    Out(f, "et,2,solid92\n");
    Out(f, "et,3,plane42\n");
    for (const BlockNode* n = Node_List.first; n; n = n->Next)
        if (n->NeighborElemCount() != 0)
            Out(f, "N,%d,%15.6e,%15.6e,%15.6e\n", n->Id, n->Coord()[0], n->Coord()[1], n->Coord()[2]);
    for (const BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (!Exported(e)) continue;
        const int g = e->Group;
        // The group number doubles as the material number. The lines are repeated for every
        // element, so where elements of one group differ, the last one written decides.
        Out(f, "mp,ex,%d,%15.6e\n", g, e->Young);
        Out(f, "mp,prxy,%d,%15.6e\n", g, e->Poisson);
        Out(f, "mp,dens,%d,%15.6e\n", g, e->Density);
        if (e->Model != 1) {
            Out(f, "tb,DP,%d\n", g);
            Out(f, "tbmodif,1,1,%15.6e\n", e->Cohesion);
            Out(f, "tbmodif,1,2,%15.6e\n", e->FrictionAngle);
            Out(f, "tbmodif,1,3,%15.6e\n", e->DilationAngle);
            Out(f, "mat,%d\n", g);
        }
        // The material and type commands apply to the elements created after them, so both have to
        // precede the EN line.
        Out(f, "mat,%d\n", g);
        auto a = [&](int k) { return Node_Number(e, k - 1); };
        switch (e->ElemType) {
            case ElemType_Triangle:
                Out(f, "type,3\n");
                // The third node is repeated to fill the fourth corner of the quadrilateral
                // element type.
                Out(f, "EN,%d,%d,%d,%d,%d\n", e->Id, a(1), a(2), a(3), a(3));
                break;
            case ElemType_Quad:
                Out(f, "type,3\n");
                Out(f, "EN,%d,%d,%d,%d,%d\n", e->Id, a(1), a(2), a(3), a(4));
                break;
            case ElemType_Tet:
                Out(f, "type,2\n");
                Out(f, "EN,%d,%d,%d,%d,%d\n", e->Id, a(1), a(2), a(3), a(4));
                break;
            case ElemType_Wedge:
                Out(f, "type,1\n");
                // A wedge is written as a collapsed brick: vertices 3 and 6 are each repeated,
                // giving 1 2 3 3 and 4 5 6 6.
                Out(f, "EN,%d,%d,%d,%d,%d,%d,%d,%d,%d\n", e->Id, a(1), a(2), a(3), a(3), a(4), a(5), a(6),
                    a(6));
                break;
            case ElemType_Hex:
                Out(f, "type,1\n");
                Out(f, "EN,%d,%d,%d,%d,%d,%d,%d,%d,%d\n", e->Id, a(1), a(2), a(3), a(4), a(5), a(6), a(7),
                    a(8));
                break;
            default:
                break;  // pyramids: the material lines only
        }
    }
    return out.Close();
}

int Grid_To_GiD(const char* path) {
    return kelmor::Call_Hook<kelmor::Hook::WriteGiDPostMesh>(path);
}

// The writers' return codes are not passed on; a caller that needs them has to call the writer
// directly.
void export_grid1(int32_t type, const char* path) {
    switch (type) {
        case 1:
            Grid_To_Patran(path);
            break;
        case 2:
            Grid_To_Flac3D(path);
            break;
        case 3:
            Grid_To_Ansys(path);
            break;
        case 4:
            Grid_To_AnsysZOZI(path);
            break;
        case 5:
            Grid_To_GiD(path);
            break;
        default:
            Kernel_MessageBox("No such grid format for export");
    }
}

void export_grid(int32_t type) {
    static const char* const kNames[] = {"test_%d.out", "Grid_%d.FLAC3D", "Ansys_Grid_%d.dat", "ZOZI_%d.dat"};
    // Handled before the range check and the name table, because this hook takes no path.
    if (type == 5) {
        kelmor::Call_Hook<kelmor::Hook::ExportGiDPostMesh>();
        return;
    }
    if (type < 1 || type > 4) {
        Kernel_MessageBox("No such grid format for export");
        return;
    }
    // Type 2 at iteration 500 gives Grid_500.FLAC3D. The temporary string lives until the call
    // returns, so the pointer stays valid throughout the export.
    export_grid1(type, Result_File_Path(tovrix::FormatC(kNames[type - 1], Iter_Now)).c_str());
}

}  // extern "C"

int print_block_grid_by_group(std::vector<int32_t> groups) {
    std::vector<const BlockElement*> selected;
    for (const BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1 || std::find(groups.begin(), groups.end(), e->Group) == groups.end()) continue;
        // An element is taken only when each of its nodes counts at least one neighbouring
        // element. The node pointers are used unchecked and must be set.
        bool inTable = true;
        for (int32_t k = 0; k < e->TotalVertex; ++k)
            inTable = inTable && e->Nodes[k]->NeighborElemCount() != 0;
        if (inTable) selected.push_back(e);
    }
    std::vector<const BlockNode*> used;
    for (const BlockElement* e : selected)
        for (int32_t k = 0; k < e->TotalVertex; ++k) used.push_back(e->Nodes[k]);
    // Sorting by Id brings repeated nodes together, which unique needs, and fixes the output
    // order. Nodes with Ids 12, 40 and 7 are numbered 2, 3 and 1.
    std::sort(used.begin(), used.end(), [](const BlockNode* a, const BlockNode* b) { return a->Id < b->Id; });
    used.erase(std::unique(used.begin(), used.end()), used.end());
    std::unordered_map<const BlockNode*, int32_t> number;
    for (std::size_t i = 0; i < used.size(); ++i) number[used[i]] = static_cast<int32_t>(i + 1);

    // A fixed name in the current folder, so each call overwrites the previous export.
    const char* name = "Gird_Export_By_Group_AnsysKelmor_Type.dat";
    OutputFile out(name, "w");
    if (!out) return -1;
    std::FILE* f = out.get();
    // The header states both totals, which is why nodes and elements are collected before anything
    // is written. An empty selection still produces a file with zero counts.
    std::fputs(
        tovrix::ElementListHeader(static_cast<int64_t>(used.size()), static_cast<int64_t>(selected.size()))
            .c_str(),
        f);
    for (const BlockNode* n : used)
        std::fputs(tovrix::ElementListNode(number[n], n->Coord()[0], n->Coord()[1], n->Coord()[2]).c_str(),
                   f);
    int32_t running = 0;
    for (const BlockElement* e : selected) {
        // Cleared for each element, so slots that List_Slots leaves unset are written as 0.
        int64_t slots[8] = {};
        List_Slots(
            e, [&](int k) { return number[e->Nodes[k]]; }, slots);
        std::fputs(tovrix::ElementListRow(++running, slots, e->Group).c_str(), f);
    }
    // Closing comes before the success message, so a failure reported on closing returns -1 and is
    // not announced as a finished file.
    if (out.Close() != 0) return -1;
    Set_String_To_Host(
        Kernel_Tr("The mesh file of the groups in AnsysKelmor format is written: the mesh file "
                  "Gird_Export_By_Group_AnsysKelmor_Type.dat is in the current folder.",
                  "按组输出AnsysKelmor格式的网格文件执行完毕，已在当前文件夹下产生了名为Gird_Export_By_Group_"
                  "AnsysKelmor_Type."
                  "dat的网格文件。"));
    return 0;
}
