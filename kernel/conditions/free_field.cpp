/*
 * Adds a strip of extra elements beside boundary faces of the block model and lets it drive those
 * faces during the run. Generation copies face nodes outward in two layers, builds one element per
 * face, fuses the nodes that neighbouring strip elements share, sums masses, and starts the strip
 * with the stress of the element behind it, balanced by applied forces. Each strip element and its
 * driven face become a record in FreeFieldColumns, which the cycle, time-step and averaging
 * functions walk. Masses can be summed only after the merge, and applied forces averaged only
 * after the records exist.
 */
#include "kernel/conditions/free_field.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/element_attributes.h"
#include "kernel/blocks/element_forces.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/blocks/element_matrices.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/blocks/node_motion.h"
#include "kernel/blocks/node_step_sums.h"
#include "kernel/blocks/subcell_geometry.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/core/host_output.h"
#include "kernel/core/mix64.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "kernel/setup/block_materials.h"
#include "kernel/setup/mesh_import.h"

// One record per strip element, added to by each generating call. The records point at elements
// without owning them, so they have to be emptied before those elements go away.
std::vector<FreeFieldColumn> FreeFieldColumns;

namespace {

constexpr double Merge_Tolerance = 0.001;
constexpr double Parallel_Limit = 0.9;

const char* const Not_Parallel_Text =
    "Error. The normal direction of the face of free field element should be parallel to one direction of "
    "Cartesian coordinates.\n";

// Swapping with a temporary also releases the capacity, which clear() would keep. The strip
// elements themselves are not touched.
void Empty_Free_Field_Columns() {
    std::vector<FreeFieldColumn>().swap(FreeFieldColumns);
}

// The stress row of an axis: the traction components on a plane normal to it.
constexpr int Stress_Row[3][3] = {{0, 3, 5}, {3, 1, 4}, {5, 4, 2}};

// Spatial hash of the merge: cells of the merge tolerance, the 27 around a point searched.
struct CellKey {
    int64_t i, j, k;
    bool operator==(const CellKey&) const = default;
};
struct CellKeyHash {
    // The nested mixing makes the order of the indices count, so cells such as (1, 2, 3) and (3,
    // 2, 1) do not fall together by symmetry.
    std::size_t operator()(const CellKey& c) const {
        const uint64_t k = Mix64(static_cast<uint64_t>(c.k));
        return static_cast<std::size_t>(
            Mix64(static_cast<uint64_t>(c.i) ^ Mix64(static_cast<uint64_t>(c.j) ^ k)));
    }
};

bool Cell_Of(const double* x, CellKey& key) {
    int64_t index[3];
    for (int a = 0; a < 3; ++a) {
        // floor rather than a cast keeps cells equally wide across zero: 0.0025 lands in cell 2
        // and -0.0005 in cell -1, whereas truncation would put -0.0005 into cell 0.
        const double q = std::floor(x[a] / Merge_Tolerance);
        // The bound keeps the cast to int64_t defined and leaves room for the neighbour indices
        // one step either side. The negated comparison also catches NaN.
        if (!(std::fabs(q) < 1e17)) return false;  // far or not a number: never merged
        index[a] = static_cast<int64_t>(q);
    }
    key = {index[0], index[1], index[2]};
    return true;
}

}  // namespace

// Each group joins the copies of one face node in the near and far layer, matching the node order
// that New_Element lays down. With column set, a hexahedron has two groups of four instead, so
// nodes are also averaged across the face. Other types give no groups, and callers then do
// nothing.
std::vector<std::vector<int32_t>> FreeField_Node_Groups(int32_t elemType, bool column) {
    switch (elemType) {
        case ElemType_Quad:
            return {{0, 3}, {1, 2}};
        case ElemType_Wedge:
            return {{0, 3}, {1, 4}, {2, 5}};
        case ElemType_Hex:
            if (column) return {{0, 1, 4, 5}, {2, 3, 6, 7}};
            return {{0, 4}, {1, 5}, {2, 6}, {3, 7}};
        default:
            return {};
    }
}

// Gives the nodes of a group one common force while keeping their sum: 10 and 30 become 20 and 20.
// Strip elements that share a pair may average it twice, which changes nothing, since the mean of
// equal values is that value.
void FreeFieldGrid_Average_AppliedForce() {
    for (const FreeFieldColumn& r : FreeFieldColumns) {
        BlockElement* e = r.FreeElem;
        for (const std::vector<int32_t>& group : FreeField_Node_Groups(e->ElemType, r.Column == 1)) {
            double mean[3] = {0.0, 0.0, 0.0};
            for (int32_t i : group)
                for (int c = 0; c < 3; ++c) mean[c] += e->Nodes[i]->AppliedForce()[c];
            for (double& m : mean) m /= static_cast<double>(group.size());
            for (int32_t i : group) std::copy_n(mean, 3, e->Nodes[i]->AppliedForce());
        }
    }
}

void FreeFieldGrid_Average_InternalForce() {
    for (const FreeFieldColumn& r : FreeFieldColumns)
        FreeField_Column_Equalize_Forces(r.FreeElem, r.Column == 1);
}

void Elem_Cal_StiffnessMatrix(BlockElement* e) {
    const double E = e->Young, nu = e->Poisson;
    const bool planar = e->ElemType < ElemType_Tet;
    // 36 is 6 x 6 for three nodes with two freedoms, 144 is 12 x 12 for four nodes with three.
    const int size = planar ? 36 : 144;
    for (int32_t s = 0; s < e->TotalSubCell; ++s) {
        const uint8_t* v = e->SubCells[s].Nodes;
        double* matrix = new double[size];
        Set_SubCell_Stiff_Matrix(e, s, matrix);
        if (planar) {
            // The last two arguments turn plane stress constants into plane strain ones: with nu =
            // 0.25 they are 1/3 and E / 0.9375.
            Tri3_Stiffness_Matrix(matrix, e->Nodes[v[0]]->Coord(), e->Nodes[v[1]]->Coord(),
                                  e->Nodes[v[2]]->Coord(), nu / (1.0 - nu), E / (1.0 - nu * nu));
        } else {
            const double* p3 = e->Nodes[v[2]]->Coord();
            const double* p2 = e->Nodes[v[1]]->Coord();
            const double* p1 = e->Nodes[v[0]]->Coord();
            const double* p4 = e->Nodes[v[3]]->Coord();
            Tet4_Stiffness_Matrix(matrix, p3[0], p3[1], p3[2], p2[0], p2[1], p2[2], p1[0], p1[1], p1[2],
                                  p4[0], p4[1], p4[2], nu, E);
        }
    }
}

namespace freefield {

// Size of the element's bounding box along the axis in the original coordinates, so displacements
// so far do not alter the strip's thickness.
double Elem_Extent(const BlockElement* e, int axis) {
    double lo = e->Nodes[0]->Coord0[axis], hi = lo;
    for (int32_t i = 1; i < e->TotalVertex; ++i) {
        lo = std::min(lo, e->Nodes[i]->Coord0[axis]);
        hi = std::max(hi, e->Nodes[i]->Coord0[axis]);
    }
    return hi - lo;
}

BlockNode* New_Node_From(const BlockNode* face, int axis, double offset) {
    BlockNode* n = BlockNode_New();
    BlockNode_Copy_State(face, n);
    // Both the original and the current position move, so the new node keeps the displacement of
    // the face node it was copied from.
    n->Coord0[axis] += offset;
    n->Coord()[axis] += offset;
    // A new node starts with exactly one element; Merge_Coincident_Nodes counts down from this to
    // tell when the node is no longer used.
    n->NeighborElemCount() = 1;
    // Setup_Element adds to these three per element, so the values copied from the face node have
    // to be cleared first.
    n->Mass() = n->VMass() = n->NodeVolume = 0.0;
    for (int c = 0; c < 3; ++c) {
        n->IfFixVel()[c] = 0;
        n->GravityForce()[c] = 0.0;
        n->InternalForce()[c] = 0.0;
        n->InternalForceShow()[c] = 0.0;
    }
    // Pore and heat data are cloned, not shared, so the new node changes its own copy and leaves
    // the face node's alone.
    if (Config_PoreSeepage == 1 && face->PoreData) n->PoreData = new NodePoreData(*face->PoreData);
    if (face->HeatData) n->HeatData = new NodeHeatData(*face->HeatData);
    n->Id = ++Total_Node_Num;
    Node_List_Append(n);
    return n;
}

BlockElement* New_Element(const BlockElement* source, int32_t type, std::vector<BlockNode*> layer1,
                          std::vector<BlockNode*> layer2) {
    BlockElement* e = BlockElement_New();
    CopyElementAttributes(source, e);
    BlockElement_Init_Type(e, type, source->Centroid);
    Elem_Init_Face_Table(e);
    // Marks the element as part of a strip. Later generating calls and the applied-force step skip
    // marked elements, so no strip grows on a strip.
    e->IfQuietBound = 1;
    auto place = [&] {
        const std::size_t n = layer1.size();
        if (type == ElemType_Quad) {
            // A quadrilateral's nodes run round its outline, so the far layer goes in backwards;
            // wedges and hexahedra take layer by layer.
            BlockNode* order[4] = {layer1[0], layer1[1], layer2[1], layer2[0]};
            std::copy_n(order, 4, e->Nodes);
        } else {
            std::copy_n(layer1.data(), n, e->Nodes);
            std::copy_n(layer2.data(), n, e->Nodes + n);
        }
        for (int32_t i = 0; i < e->TotalVertex; ++i) e->NodeIds[i] = e->Nodes[i]->Id;
    };
    place();
    // The kernel's orientation: reversing both layers keeps face 0 and the node groups.
    if (Elem_Signed_Volume(e, false) < 0.0) {
        std::reverse(layer1.begin(), layer1.end());
        std::reverse(layer2.begin(), layer2.end());
        place();
    }
    return e;
}

// Every corner looks for an already kept node closer than the tolerance and is redirected to the
// earliest kept one, not the nearest, so the result does not depend on hash order. Only strip
// nodes are entered, so the strip never fuses with the main grid. A node whose cell cannot be
// computed stays as it is.
void Merge_Coincident_Nodes(const std::vector<BlockElement*>& elems, std::vector<BlockNode*>& newNodes) {
    // Nodes kept so far by cell, each with its rank (earlier nodes rank lower).
    std::unordered_map<CellKey, std::vector<std::pair<std::size_t, BlockNode*>>, CellKeyHash> cells;
    std::size_t rank = 0;
    std::vector<BlockNode*> freed;
    for (BlockElement* e : elems) {
        for (int32_t i = 0; i < e->TotalVertex; ++i) {
            BlockNode* q = e->Nodes[i];
            CellKey key;
            if (!Cell_Of(q->Coord(), key)) continue;
            BlockNode* best = nullptr;
            std::size_t bestRank = 0;
            for (int64_t di = -1; di <= 1; ++di)
                for (int64_t dj = -1; dj <= 1; ++dj)
                    for (int64_t dk = -1; dk <= 1; ++dk) {
                        auto it = cells.find({key.i + di, key.j + dj, key.k + dk});
                        if (it == cells.end()) continue;
                        for (const auto& [r, p] : it->second) {
                            if (best && r >= bestRank) continue;
                            if (!(Distance3(p->Coord(), q->Coord()) < Merge_Tolerance)) continue;
                            // Without this test an element thinner than the tolerance would
                            // collapse onto itself.
                            if (std::find(e->Nodes, e->Nodes + e->TotalVertex, p) !=
                                e->Nodes + e->TotalVertex)
                                continue;  // never two corners of one element
                            best = p;
                            bestRank = r;
                        }
                    }
            if (best) {
                e->Nodes[i] = best;
                e->NodeIds[i] = best->Id;
                best->NeighborElemCount() += 1;
                // Deletion waits until all elements are redirected. A replaced node is never
                // stored in the cells, so no candidate there can dangle.
                if (--q->NeighborElemCount() == 0) freed.push_back(q);
            } else {
                cells[key].push_back({rank++, q});
            }
        }
    }
    // The caller's list is trimmed before the nodes are deleted, because Balance_New_Nodes later
    // goes through it.
    const std::unordered_set<BlockNode*> gone(freed.begin(), freed.end());
    newNodes.erase(
        std::remove_if(newNodes.begin(), newNodes.end(), [&](BlockNode* n) { return gone.count(n) != 0; }),
        newNodes.end());
    for (BlockNode* q : freed) {
        Node_List_Unlink(q);
        BlockNode_Delete(q);
        --Total_Node_Num;
    }
}

// Needs the merged nodes: mass, stiffness mass and volume add up over the elements sharing a node.
// Two elements with weight 0.5 each and density 2000 give their common node a mass of 2000.
void Setup_Element(BlockElement* e) {
    Elem_Renew_Geometry(e);
    e->Volume0 = e->Volume;
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        ElemFace& face = e->Faces[f];
        // Face flags and links start blank. The links are left for FindFaceNeighbours in
        // Close_Generation; the element's own IfQuietBound mark stays 1.
        face.IfQuietBound[0] = face.IfQuietBound[1] = face.IfQuietBound[2] = 0;
        face.NeighborElem = nullptr;
        face.NeighborFace = -1;
    }
    const ElementTypeInfo* info = Element_Type_Info(e->ElemType);
    if (e->Is2D())
        Elem_Init_SubCells_Tri(e, info->SubCellNodes);
    else
        Elem_Init_SubCells_Tet(e, info->SubCellNodes);
    Elem_Cal_StiffnessMatrix(e);
    const double stiffness = Elem_Stiffness_Per_Volume(e, Elem_Critical_Height(e));
    for (int32_t i = 0; i < e->TotalVertex; ++i) {
        BlockNode* n = e->Nodes[i];
        const double w = e->NodeWeight[i];
        n->Mass() += w * e->Density;
        n->VMass() += w * stiffness;
        n->NodeVolume += w;
        n->NeighborElems.push_back({e, i});
    }
}

// Stress and strain are uniform over the element and its subcells. The force routine is then
// chosen by Solid_Cal_Mode; an unused or rigid element, or another mode, adds no forces here, and
// Balance_New_Nodes then only offsets gravity.
void Initial_Forces(BlockElement* e, const double strain[6], const double stress[6]) {
    std::copy_n(strain, 6, e->Strain);
    std::copy_n(stress, 6, e->Stress);
    for (int32_t s = 0; s < e->TotalSubCell; ++s) {
        std::copy_n(strain, 6, e->SubCells[s].Strain);
        std::copy_n(stress, 6, e->SubCells[s].Stress);
    }
    if (e->IfUsed != 1 || e->IfRigid) return;
    if (Solid_Cal_Mode == 1) {
        if (Large_Displace) {
            ElemCoords x;
            Elem_Gather_Coords(e, x);
            Renew_SubCells_From(e, x);
        }
        if (e->Is2D())
            Elem_Force_SubCell_2D(e);
        else
            Elem_Force_SubCell_3D(e);
    } else if (Solid_Cal_Mode == 2) {
        Elem_Force_Whole(e);
    }
}

void Balance_New_Nodes(const std::vector<BlockNode*>& newNodes) {
    for (BlockNode* n : newNodes)
        for (int c = 0; c < 3; ++c) {
            n->GravityForce()[c] = n->Mass() * Gravity[c];
            // Applied plus gravity minus internal force becomes zero: an internal force of -30 and
            // gravity of -50 give an applied force of 20. This needs the forces of all strip
            // elements to be in place already.
            n->AppliedForce()[c] = n->InternalForce()[c] - n->GravityForce()[c];
            // The internal force has been turned into the applied one, so it restarts from zero
            // and is not counted twice.
            n->InternalForce()[c] = 0.0;
        }
}

// Runs last. The merge has left gaps in the node numbers, and the averaging reads
// FreeFieldColumns, so the new records must already be stored. It covers columns of earlier calls
// too.
void Close_Generation() {
    FindFaceNeighbours();
    Renumber_All_Nodes();
    ResetElemCellKernel();
    FreeFieldGrid_Average_AppliedForce();
}

}  // namespace freefield

int FreeFieldGrid_Generate_Elements(int axis, double low, double up) {
    Settle_Nodal_Averages();  // elements, nodes and their adjacency change below
    if (!Elem_List.first) return 0;
    // Both limits belong to the band, and a NaN coordinate is outside it.
    auto inBand = [&](double x) { return low <= x && x <= up; };

    // 1. The faces in the band, each of a known kind and parallel to the axis; the first one
    // tells the outward side.
    struct Collected {
        BlockElement* elem;
        int32_t face;
    };
    // Faces are gathered before anything is built, so the walk over the element list cannot meet
    // elements created by this call.
    std::vector<Collected> faces;
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1 || e->IfQuietBound == 1 || e->Model == 0 || e->TotalFace < 1) continue;
        for (int32_t f = 0; f < e->TotalFace; ++f)
            if (inBand(e->Faces[f].Centroid()[axis])) faces.push_back({e, f});
    }
    double sign = 0.0;
    for (const Collected& c : faces) {
        const double n = c.elem->Faces[c.face].Normal()[axis];
        // A limit of 0.9 allows a tilt of about 26 degrees. This and the node count check come
        // before any node is created, so a refusal leaves the mesh as it was.
        if (!(std::fabs(n) > Parallel_Limit)) {
            Kernel_MessageBox(Not_Parallel_Text);
            return -1;
        }
        // The first face's side serves for the whole call, so the band has to hold faces that look
        // the same way.
        if (sign == 0.0) sign = n > 0.0 ? 1.0 : -1.0;
    }
    for (const Collected& c : faces) {
        const int32_t count = c.elem->Faces[c.face].NodeCount;
        if (count < 2 || count > 4) {
            Kernel_MessageBox("Host element type error when generating free field elements.\n");
            return -1;
        }
    }

    // 2. The offset of the two layers: the mean thickness along the axis of the elements behind
    // the faces, one value for the call so that neighbouring strip elements share their nodes.
    double d0 = 0.0;
    for (const Collected& c : faces) d0 += freefield::Elem_Extent(c.elem, axis);
    if (!faces.empty()) d0 /= static_cast<double>(faces.size());

    // 3. Two node layers and one element per face.
    static constexpr int32_t Type_By_Face_Nodes[5] = {0, 0, ElemType_Quad, ElemType_Wedge, ElemType_Hex};
    std::vector<BlockElement*> elems;
    std::vector<BlockNode*> newNodes;
    elems.reserve(faces.size());
    for (const Collected& c : faces) {
        const ElemFace& face = c.elem->Faces[c.face];
        std::vector<BlockNode*> layers[2];
        for (int k = 1; k <= 2; ++k)
            for (int32_t j = 0; j < face.NodeCount; ++j) {
                // The layers lie one and two offsets out: for a face at x = 10 looking along +x
                // and a mean thickness of 2 they are at 12 and 14. The gap keeps the strip apart
                // from the main grid.
                BlockNode* n = freefield::New_Node_From(c.elem->Nodes[face.Nodes[j]], axis, k * sign * d0);
                layers[k - 1].push_back(n);
                newNodes.push_back(n);
            }
        elems.push_back(
            freefield::New_Element(c.elem, Type_By_Face_Nodes[face.NodeCount], layers[0], layers[1]));
    }

    // 4, 5. Shared nodes, then the geometry, matrices and masses of each element.
    freefield::Merge_Coincident_Nodes(elems, newNodes);
    for (BlockElement* e : elems) freefield::Setup_Element(e);

    // 6. Main-grid nodes in the band keep their last static reaction as an applied force.
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1 || e->IfQuietBound == 1 || e->Model == 0) continue;
        for (int32_t i = 0; i < e->TotalVertex; ++i) {
            BlockNode* n = e->Nodes[i];
            if (!inBand(n->Coord()[axis])) continue;
            for (int c = 0; c < 3; ++c) {
                n->IfApplyForce()[c] = 1;
                // Plain assignment, so a node reached through several elements gets the same value
                // each time.
                n->AppliedForce()[c] = n->InternalForceShow()[c] - n->GravityForce()[c];
            }
        }
    }

    // 7, 8. Initial state from the element behind the face; new nodes in equilibrium.
    for (std::size_t i = 0; i < elems.size(); ++i)
        freefield::Initial_Forces(elems[i], faces[i].elem->Strain, faces[i].elem->Stress);
    freefield::Balance_New_Nodes(newNodes);

    // 9. One record per face.
    for (std::size_t i = 0; i < elems.size(); ++i) {
        FreeFieldColumn r;
        r.FreeElem = elems[i];
        r.DrivenElem = faces[i].elem;
        r.FreeFace = 0;
        r.DrivenFace = faces[i].face;
        r.Direction = axis;
        // The strip element starts from this same stress, so the traction passed to the grid grows
        // from zero as the column's stress departs from it.
        std::copy_n(faces[i].elem->Stress, 6, r.InitStress);
        r.Column = 0;
        FreeFieldColumns.push_back(r);
    }

    // 10.
    freefield::Close_Generation();
    return 0;
}

namespace {

// The dashpots of a column on the driven grid: rho c_N with c_N = sqrt(E / rho) on the column's
// axis and rho c_S, c_S = sqrt(G / rho), across it.
void Column_Impedances(const BlockElement* fe, double* normalImpedance, double* shearImpedance) {
    // With density 2000, E = 1.28e9 and G = 5e8 the wave speeds are 800 and 500, giving impedances
    // of 1.6e6 and 1e6. The density must be above zero, or the product becomes NaN.
    const double rho = fe->Density;
    *normalImpedance = rho * std::sqrt(fe->Young / rho);
    *shearImpedance = rho * std::sqrt(fe->Shear / rho);
}

// The node of the driven face nearest to a column node by current coordinates (the first one on a
// tie); null for a face without nodes.
BlockNode* Nearest_Driven_Node(const BlockElement* de, const ElemFace& driven, const BlockNode* p) {
    // Nodes are paired by distance, not by index, because New_Element may have reversed the
    // column's node order.
    BlockNode* h = nullptr;
    double nearest = 0.0;
    for (int32_t m = 0; m < driven.NodeCount; ++m) {
        BlockNode* candidate = de->Nodes[driven.Nodes[m]];
        const double dist = Distance3(candidate->Coord(), p->Coord());
        if (!h || dist < nearest) {
            h = candidate;
            nearest = dist;
        }
    }
    return h;
}

// The dashpots of the step: each column node's Z A acts on its driven node, in the column's axis
// with the normal impedance and across it with the shear one, so the larger of the two bounds it.
// The column does not feel the driven node back: its own nodes' step is their elements'.
void TimeStep_FreeField_Node_Sums(NodeStepSums& sums) {
    for (const FreeFieldColumn& r : FreeFieldColumns) {
        const BlockElement* fe = r.FreeElem;
        const BlockElement* de = r.DrivenElem;
        if (!fe || !de || r.FreeFace < 0 || r.FreeFace >= fe->TotalFace || r.DrivenFace < 0 ||
            r.DrivenFace >= de->TotalFace)
            continue;
        const ElemFace& face = fe->Faces[r.FreeFace];
        double normalImpedance = 0.0, shearImpedance = 0.0;
        Column_Impedances(fe, &normalImpedance, &shearImpedance);
        const double z = std::fmax(normalImpedance, shearImpedance);
        for (int32_t j = 0; j < face.NodeCount; ++j) {
            const BlockNode* p = fe->Nodes[face.Nodes[j]];
            if (BlockNode* h = Nearest_Driven_Node(de, de->Faces[r.DrivenFace], p))
                sums.AddDashpot(h, z * std::fabs(face.NodeArea()[j]));
        }
    }
}

}  // namespace

extern "C" {

// Accepts only the exact lower-case names; null is refused like a wrong one. An empty model or a
// band without faces still counts as success.
int FreeFieldGridGenerate(const char* dirName, double fLow, double fUp) {
    int axis = -1;
    if (dirName && std::strcmp(dirName, "x") == 0)
        axis = 0;
    else if (dirName && std::strcmp(dirName, "y") == 0)
        axis = 1;
    else if (dirName && std::strcmp(dirName, "z") == 0)
        axis = 2;
    if (axis < 0) {
        Kernel_MessageBox("Set free field condition, the direction string could only be: x, y, z ");
        return -1;
    }
    if (fLow > fUp) {
        Kernel_MessageBox("Set free field condition, the input low limit is greater than the top limit");
        return -1;
    }
    const int result = FreeFieldGrid_Generate_Elements(axis, fLow, fUp);
    if (result == 0) Set_String_To_Host("This free field condition applied successfully.");
    // Also runs when the generation itself refused, but not after a wrong direction or reversed
    // limits.
    RenewElemNodeSpringVectors();
    return result;
}

// Loads the driven nodes with a dashpot on the velocity difference to the column and with the
// column's stress change. Contributions are added to InternalForce, so several column nodes may
// act on one grid node.
void CalFreeFieldBoundKernel() {
    for (const FreeFieldColumn& r : FreeFieldColumns) {
        const BlockElement* fe = r.FreeElem;
        const ElemFace& face = fe->Faces[r.FreeFace];
        const int c = r.Direction;
        const double nc = face.Normal()[c];
        // The column's coupling face looks back at the grid, so the opposite sign is the grid's
        // outward direction. If the face has turned too far from the axis, d is 0 and only the
        // dashpot acts.
        const double d = nc > Parallel_Limit ? -1.0 : (nc < -Parallel_Limit ? 1.0 : 0.0);
        double normalImpedance = 0.0, shearImpedance = 0.0;
        Column_Impedances(fe, &normalImpedance, &shearImpedance);
        double traction[3];
        for (int i = 0; i < 3; ++i) {
            // Picks the stress components on a plane normal to the axis: for z these are entries
            // 5, 4 and 2.
            const int k = Stress_Row[c][i];
            traction[i] = (fe->Stress[k] - r.InitStress[k]) * d;
        }
        const BlockElement* de = r.DrivenElem;
        const ElemFace& driven = de->Faces[r.DrivenFace];
        for (int32_t j = 0; j < face.NodeCount; ++j) {
            const BlockNode* p = fe->Nodes[face.Nodes[j]];
            const double area = face.NodeArea()[j];
            BlockNode* h = Nearest_Driven_Node(de, driven, p);
            if (!h) continue;
            for (int i = 0; i < 3; ++i) {
                const double impedance = i == c ? normalImpedance : shearImpedance;
                // InternalForce opposes motion, hence the signs. With impedance 1e6, velocities
                // 0.02 (grid) and 0.05 (column), area 0.5 and traction 4000, the sum is -15000 -
                // 2000 = -17000, which pushes the grid node along with the column.
                h->InternalForce()[i] +=
                    impedance * (h->Velocity()[i] - p->Velocity()[i]) * area - traction[i] * area;
            }
        }
    }
}

}  // extern "C"

// The same emptying function serves load reset and clearing, so no cycle step walks records of a
// previous model.
KELMOR_MODULE(free_field) {
    modules.AddLoadReset("free_field", &Empty_Free_Field_Columns);
    modules.SetClearStep(kelmor::ClearSlot::FreeFieldColumns, &Empty_Free_Field_Columns);
    modules.SetCycleStep(kelmor::CycleSlot::FreeFieldBounds, &CalFreeFieldBoundKernel);
    modules.SetHook<kelmor::Hook::FreeField_Equalize_All_Columns>(&FreeFieldGrid_Average_InternalForce);
    modules.SetHook<kelmor::Hook::TimeStep_FreeField_Node_Sums>(&TimeStep_FreeField_Node_Sums);
}
