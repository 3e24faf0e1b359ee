// A tiny mesh builder for kernel tests. It makes nodes and elements with the kernel's own
// record creation (BlockNode_New, BlockElement_New, BlockElement_Init_Type), corrects
// inverted elements, and Finish() runs the element set-up of a freshly read mesh: links,
// node counts, centroids, face tables, areas, frames, materials reset, lengths, adjacency,
// volumes and node shares, node states and sub-cells, then the dense vectors.
//
// The builder empties the kernel's element and node containers when made and again when
// destroyed, so each test starts from an empty model.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/core/state.h"

namespace testmesh {

class MeshBuilder {
public:
    MeshBuilder() { Free_All_Elements_And_Nodes(); }
    ~MeshBuilder() { Free_All_Elements_And_Nodes(); }
    MeshBuilder(const MeshBuilder&) = delete;
    MeshBuilder& operator=(const MeshBuilder&) = delete;

    // A node at (x, y, z); its id is its 1-based creation number.
    BlockNode* Node(double x, double y, double z = 0.0) {
        BlockNode* n = BlockNode_New();
        n->Id = ++Total_Node_Num;
        n->Coord0[0] = n->Coord()[0] = x;
        n->Coord0[1] = n->Coord()[1] = y;
        n->Coord0[2] = n->Coord()[2] = z;
        Node_List_Append(n);
        nodes_.push_back(n);
        return n;
    }

    // An element of the type on the nodes with these 1-based ids, in kernel local order.
    // An inverted element gets its order mirrored (see Elem_Correct_Inverted) unless told not to.
    BlockElement* Element(int32_t typeCode, std::initializer_list<int32_t> nodeIds, bool correct = true) {
        return Element(typeCode, std::vector<int32_t>(nodeIds), correct);
    }
    BlockElement* Element(int32_t typeCode, const std::vector<int32_t>& nodeIds, bool correct = true) {
        BlockElement* e = BlockElement_New();
        const double origin[3] = {0.0, 0.0, 0.0};
        BlockElement_Init_Type(e, typeCode, origin);
        if (e->IfUsed != 1 || static_cast<int32_t>(nodeIds.size()) != e->TotalVertex) {
            BlockElement_Delete(e);
            throw std::invalid_argument("mesh builder: bad element type or node count");
        }
        int32_t i = 0;
        for (int32_t id : nodeIds) {
            e->NodeIds[i] = id;
            e->Nodes[i] = nodes_.at(static_cast<std::size_t>(id - 1));
            ++i;
        }
        if (correct) Elem_Correct_Inverted(e);
        return e;
    }

    // An nx x ny x nz box of unit hexahedra from the origin, nodes x fastest (not finished).
    void Hex_Box(int nx, int ny, int nz) {
        const int32_t first = static_cast<int32_t>(nodes_.size()) + 1;
        auto id = [&](int i, int j, int k) { return first + i + (nx + 1) * (j + (ny + 1) * k); };
        for (int k = 0; k <= nz; ++k)
            for (int j = 0; j <= ny; ++j)
                for (int i = 0; i <= nx; ++i) Node(i, j, k);
        for (int k = 0; k < nz; ++k)
            for (int j = 0; j < ny; ++j)
                for (int i = 0; i < nx; ++i)
                    Element(ElemType_Hex, {id(i, j, k), id(i + 1, j, k), id(i + 1, j + 1, k), id(i, j + 1, k),
                                           id(i, j, k + 1), id(i + 1, j, k + 1), id(i + 1, j + 1, k + 1),
                                           id(i, j + 1, k + 1)});
    }

    // An nx x ny x nz box of unit cubes from the origin, each cut into six tetrahedra around its
    // diagonal from the lowest corner (neighbouring cubes share their face diagonals), nodes x
    // fastest (not finished).
    void Tet_Box(int nx, int ny, int nz) {
        const int32_t first = static_cast<int32_t>(nodes_.size()) + 1;
        auto id = [&](int i, int j, int k) { return first + i + (nx + 1) * (j + (ny + 1) * k); };
        for (int k = 0; k <= nz; ++k)
            for (int j = 0; j <= ny; ++j)
                for (int i = 0; i <= nx; ++i) Node(i, j, k);
        constexpr int axes[6][3] = {{1, 2, 4}, {1, 4, 2}, {2, 1, 4}, {2, 4, 1}, {4, 1, 2}, {4, 2, 1}};
        for (int k = 0; k < nz; ++k)
            for (int j = 0; j < ny; ++j)
                for (int i = 0; i < nx; ++i) {
                    auto corner = [&](int b) {
                        return id(i + (b & 1), j + ((b >> 1) & 1), k + ((b >> 2) & 1));
                    };
                    for (const auto& a : axes)
                        Element(ElemType_Tet, {corner(0), corner(a[0]), corner(a[0] | a[1]), corner(7)});
                }
    }

    // The element set-up of a newly read mesh (the contact grid and face neighbours excepted).
    void Finish() {
        for (BlockNode* n = Node_List.first; n; n = n->Next) n->NeighborElemCount() = 0;
        for (BlockElement* e = Elem_List.first; e; e = e->Next) {
            if (e->IfUsed != 1) continue;
            double c[3] = {0.0, 0.0, 0.0};
            for (int32_t i = 0; i < e->TotalVertex; ++i) {
                e->Nodes[i]->NeighborElemCount() += 1;
                for (int j = 0; j < 3; ++j) c[j] += e->Nodes[i]->Coord0[j];
            }
            for (int j = 0; j < 3; ++j) e->Centroid[j] = c[j] / e->TotalVertex;
        }
        Renumber_All_Nodes();
        Init_All_Element_Face_Table();
        Cal_All_Element_Face_NodeArea();
        Init_All_Element_Face_Frames();
        Reset_All_Element_Material();
        Cal_Min_Max_Block_Length();
        for (BlockNode* n = Node_List.first; n; n = n->Next) n->NeighborElems.clear();
        for (BlockElement* e = Elem_List.first; e; e = e->Next)
            if (e->IfUsed == 1)
                for (int32_t i = 0; i < e->TotalVertex; ++i) e->Nodes[i]->NeighborElems.push_back({e, i});
        Cal_All_Element_Volume_And_NodeWeight();
        Init_All_Node_State();
        Init_All_Element_SubCells();
        Rebuild_Vectors();
    }

    // Elem_Vector and Node_Vector from the lists.
    static void Rebuild_Vectors() {
        Elem_Vector.clear();
        Node_Vector.clear();
        for (BlockElement* e = Elem_List.first; e; e = e->Next) Elem_Vector.push_back(e);
        for (BlockNode* n = Node_List.first; n; n = n->Next) Node_Vector.push_back(n);
    }

    // Linear elastic material and a model code on every live element; node masses lumped from
    // the node shares (Mass += Density x NodeWeight).
    static void Elastic(double young, double poisson, double density, int32_t model = 1) {
        for (BlockElement* e = Elem_List.first; e; e = e->Next) {
            if (e->IfUsed != 1) continue;
            e->Young = young;
            e->Poisson = poisson;
            e->Density = density;
            e->Bulk = e->MatCold().Bulk0 = young / (3.0 * (1.0 - 2.0 * poisson));
            e->Shear = e->MatCold().Shear0 = young / (2.0 * (1.0 + poisson));
            e->Model = model;
            for (int32_t i = 0; i < e->TotalVertex; ++i) e->Nodes[i]->Mass() += density * e->NodeWeight[i];
        }
    }

    BlockNode* node(int32_t id) const { return nodes_.at(static_cast<std::size_t>(id - 1)); }

private:
    std::vector<BlockNode*> nodes_;
};

}  // namespace testmesh
