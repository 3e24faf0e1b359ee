#include "kernel/contacts/interfaces.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/conditions/current_selection.h"
#include "kernel/conditions/rotation_conditions.h"
#include "kernel/conditions/time_history_loads.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/contacts/contact_search.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/contacts/line_walk.h"
#include "kernel/core/geometry_tests.h"
#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "kernel/output/monitors.h"
#include "kernel/setup/block_materials.h"
#include "kernel/setup/mesh_import.h"
#include "platform/numbers.h"

uint8_t JointFacesMarked = 0;
uint8_t JointMeshUpdated = 0;

bool Take_Face_Selection(SelectionCopy& sel) {
    if (!Take_Current_Selection(sel)) return false;
    if (sel.Type != Selection_Faces) {
        Kernel_MessageBox("Only face type is allowed for creating interface, please check!");
        return false;
    }
    return true;
}

int32_t For_Selected_Faces(const std::function<void(BlockElement*, int32_t)>& visit) {
    SelectionCopy sel;
    if (!Take_Face_Selection(sel)) return -1;
    for (const SelectionEntry& entry : sel.Entries) {
        if (entry.Elem >= Elem_Vector.size()) continue;
        BlockElement* e = Elem_Vector[entry.Elem];
        const int32_t f = entry.Local;
        if (f < 0 || f >= e->TotalFace) continue;
        visit(e, f);
    }
    return 0;
}

namespace {

bool Eligible(const BlockElement* e) {
    return e->IfUsed == 1 && e->Model != 0;
}

bool Has_Neighbour(const ElemFace& f) {
    return f.NeighborFace != -1 && f.NeighborElem != nullptr;
}

bool Is_Boundary(const ElemFace& f) {
    return f.NeighborFace == -1 && f.NeighborElem == nullptr;
}

// A node copy made by a cut and the node it was split from, with their ids of the time: the
// rebuild adds the copy to the velocity histories its source is driven by.
struct Split_Copy {
    BlockNode* Copy;
    BlockNode* Source;
    int32_t CopyId, SourceId;
};
std::vector<Split_Copy> Split_Copies;

// Gives the element private copies of the face's shared nodes.
void Split_Face_Nodes(BlockElement* e, int32_t f) {
    Settle_Nodal_Averages();  // node adjacency changes below
    const ElemFace& face = e->Faces[f];
    for (int32_t i = 0; i < face.NodeCount; ++i) {
        const int32_t local = face.Nodes[i];
        BlockNode* n = e->Nodes[local];
        const int32_t sharers = n->NeighborElemCount();
        if (sharers <= 1) continue;
        n->NeighborElemCount() -= 1;
        BlockNode* c = BlockNode_New();
        for (int j = 0; j < 3; ++j) {
            c->Coord0[j] = n->Coord0[j];
            c->Coord()[j] = n->Coord()[j];  // the walk of the line fit reads current coordinates
        }
        c->NeighborElemCount() = 1;
        // The copy carries the set-up of the node it splits from: fixity, damping, the weight per
        // mass (the mass is the source's until the rebuild shares it out) and its element's
        // share of a point load.
        c->Temp0 = n->Temp0;
        c->PoreP() = n->PoreP();
        c->Mass() = n->Mass();
        c->LocalDamp() = n->LocalDamp();
        c->IfRigid() = e->IfRigid;
        for (int j = 0; j < 3; ++j) {
            c->IfFixVel()[j] = n->IfFixVel()[j];
            c->FixedVel()[j] = n->FixedVel()[j];
            c->IfApplyForce()[j] = n->IfApplyForce()[j];
            c->GravityForce()[j] = n->GravityForce()[j];
            const double share = n->AppliedForce()[j] / sharers;
            c->AppliedForce()[j] = share;
            if (share != 0.0) n->AppliedForce()[j] -= share;
        }
        if (n->PoreData) c->PoreData = new NodePoreData(*n->PoreData);
        if (n->HeatData) c->HeatData = new NodeHeatData(*n->HeatData);
        ++Total_Node_Num;
        c->Id = Total_Node_Num;
        Node_List_Append(c);
        e->NodeIds[local] = c->Id;
        e->Nodes[local] = c;
        Split_Copies.push_back({c, n, c->Id, n->Id});
    }
}

void Mark_Face(BlockElement* e, int32_t f, bool split) {
    e->Faces[f].IfFree = 1;
    JointFacesMarked = 1;
    e->IfFaceBroken = 1;
    if (split) Split_Face_Nodes(e, f);
}

// Marks every unmarked face of every eligible element that passes the test.
// A region that holds no face to mark says so.
template <class Test>
void Mark_Where(bool split, Test test) {
    long marked = 0;
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (!Eligible(e)) continue;
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            if (e->Faces[f].IfFree != 0) continue;
            if (test(e, e->Faces[f])) {
                Mark_Face(e, f, split);
                ++marked;
            }
        }
    }
    if (marked == 0) {
        Message_Buffer +=
            "Warning! No element face lies in the region of the interface: no face was marked.\r\n";
        Flush_Message_To_Host();
    }
}

bool Pair_Rule_Marks(int32_t g1, int32_t g2, const BlockElement* e, const ElemFace& face) {
    const int32_t A = e->Group;
    if (Has_Neighbour(face)) {
        const int32_t B = face.NeighborElem->Group;
        if ((A == g1 && B == g2) || (A == g2 && B == g1)) return true;
        if (g1 == g2 && g1 == A) return true;
        if (g1 == 0 && g2 == 0 && A == B) return true;
        if (g1 == -1 && g2 == -1 && A != B) return true;
        if (g2 == -1 && (A == g1 || B == g1)) return true;
        return false;
    }
    if (g1 == g2 && g1 == A) return true;
    if (g1 == 0 && g2 == 0) return true;
    if (g2 == 0 && A == g1) return true;
    return false;
}

int32_t Mark_Selection(bool boundaryOnly) {
    return For_Selected_Faces([&](BlockElement* e, int32_t f) {
        if (e->Faces[f].IfFree != 0) return;
        if (boundaryOnly && !Is_Boundary(e->Faces[f])) return;
        Mark_Face(e, f, !boundaryOnly);
    });
}

void Message_Entry(int entry) {
    Message_Buffer += Kernel_Text(entry);
    Flush_Message_To_Host();
}

}  // namespace

void Interfaces_Reset_To_Load() {
    JointFacesMarked = 0;
    JointMeshUpdated = 0;
    std::vector<Split_Copy>().swap(Split_Copies);
}

void Contacts_Clear_All() {
    Free_All_Springs();
    Interfaces_Reset_To_Load();
}

extern "C" {

void joint_face_1(double normal[3]) {
    Unit3(normal);
    Mark_Where(true, [&](const BlockElement*, const ElemFace& f) {
        return std::fabs(Dot3(f.Frame()[2], normal)) > 0.999;
    });
}

void joint_face_2(double x0, double y0, double z0, double x1, double y1, double z1, double r1, double r2) {
    Mark_Where(true, [&](const BlockElement*, const ElemFace& f) {
        return Is_Point_In_Cylinder(x0, y0, z0, x1, y1, z1, r1, r2, f.Centroid()[0], f.Centroid()[1],
                                    f.Centroid()[2]);
    });
}

void joint_face_3(int32_t g1, int32_t g2) {
    Mark_Where(true, [&](const BlockElement* e, const ElemFace& f) { return Pair_Rule_Marks(g1, g2, e, f); });
}

void joint_face_groupLU(int32_t gLow, int32_t gUp) {
    Mark_Where(true,
               [&](const BlockElement* e, const ElemFace&) { return gLow <= e->Group && e->Group <= gUp; });
}

void joint_face_4(double normal[3], double origin[3], double tolerance, int32_t group) {
    Unit3(normal);
    Mark_Where(true, [&](const BlockElement* e, const ElemFace& f) {
        if (e->Group != group) return false;
        const double d[3] = {f.Centroid()[0] - origin[0], f.Centroid()[1] - origin[1],
                             f.Centroid()[2] - origin[2]};
        return std::fabs(Dot3(d, normal)) < tolerance;
    });
}

void joint_face_5(double x0, double x1, double y0, double y1, double z0, double z1) {
    const double lo[3] = {std::min(x0, x1), std::min(y0, y1), std::min(z0, z1)};
    const double hi[3] = {std::max(x0, x1), std::max(y0, y1), std::max(z0, z1)};
    Mark_Where(true, [&](const BlockElement*, const ElemFace& f) {
        for (int j = 0; j < 3; ++j)
            if (!(f.Centroid()[j] > lo[j] && f.Centroid()[j] < hi[j])) return false;
        return true;
    });
}

void joint_face_6(double a[3], double b[3], double tolerance) {
    const double ab = Distance3(a, b);
    Mark_Where(true, [&](const BlockElement*, const ElemFace& f) {
        return std::fabs(ab - Distance3(a, f.Centroid()) - Distance3(b, f.Centroid())) < tolerance;
    });
}

int32_t joint_face_sel() {
    return Mark_Selection(false);
}

int32_t joint_face_bound_sel() {
    return Mark_Selection(true);
}

void joint_face_boundary_1(int32_t group) {
    Mark_Where(false,
               [&](const BlockElement* e, const ElemFace& f) { return e->Group == group && Is_Boundary(f); });
}

void joint_face_boundary_2(double x0, double x1, double y0, double y1, double z0, double z1) {
    Mark_Where(false, [&](const BlockElement*, const ElemFace& f) {
        const double* c = f.Centroid();
        return x0 <= c[0] && c[0] <= x1 && y0 <= c[1] && c[1] <= y1 && z0 <= c[2] && c[2] <= z1 &&
               Is_Boundary(f);
    });
}

void joint_face_boundary_3(double normal[3], double origin[3], double tolerance, int32_t group) {
    Unit3(normal);
    Mark_Where(false, [&](const BlockElement* e, const ElemFace& f) {
        if (e->Group != group) return false;
        const double d[3] = {f.Centroid()[0] - origin[0], f.Centroid()[1] - origin[1],
                             f.Centroid()[2] - origin[2]};
        return std::fabs(Dot3(d, normal)) < tolerance && Is_Boundary(f);
    });
}

double joint_face_line_fit(double p[3], double q[3]) {
    const double L = Distance3(p, q);
    double d[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
    Unit3(d);
    double r[3] = {p[0], p[1], p[2]};
    int32_t s = 0;
    double w = 0.0;
    const BlockElement* previous = nullptr;
    bool start = true;
    do {
        LineWalkEdge kept;
        LineWalk_Step(r, d, start, previous, false, false, kept);
        s += 1;
        if (!kept.Elem) {
            start = true;
            for (int j = 0; j < 3; ++j) r[j] = p[j] + d[j] * L * s / 20000.0 * 10.0;
        } else {
            if (kept.Elem->Faces[kept.Face].IfFree == 0) Mark_Face(kept.Elem, kept.Face, true);
            // The kept node may have been replaced by a copy with the same coordinates.
            for (int j = 0; j < 3; ++j) r[j] = kept.Far->Coord()[j];
            w = Distance3(r, p);
            previous = kept.Elem;
            start = false;
        }
    } while (w < L && s < 20000);
    return w;
}

}  // extern "C"

namespace {

// The node that took the place of a node freed by the merge (followed through later merges).
BlockNode* Merged_Into(const std::unordered_map<const BlockNode*, BlockNode*>& merged, BlockNode* n) {
    for (auto it = merged.find(n); it != merged.end(); it = merged.find(n)) n = it->second;
    return n;
}

// Monitors, time-history loads on nodes and rotation conditions set before the cut follow a
// freed node to the node that replaced it (a load that holds both keeps the survivor once); a
// velocity history also drives the copies split from its nodes (when takeCopies: the rebuild
// uses up the copies the marking made).
void Repoint_Merged_Nodes(const std::unordered_map<const BlockNode*, BlockNode*>& merged,
                          bool takeCopies = true) {
    std::vector<Split_Copy> made;
    if (takeCopies) made.swap(Split_Copies);
    if (merged.empty() && (made.empty() || DynaVelBounds.empty())) return;
    std::unordered_set<const BlockNode*> live;
    for (const BlockNode* n = Node_List.first; n; n = n->Next) live.insert(n);
    // A record of nodes freed since (a new grid) names nothing.
    auto known = [&](const BlockNode* n, int32_t id) {
        return merged.count(n) > 0 || (live.count(n) > 0 && n->Id == id);
    };
    std::vector<std::pair<BlockNode*, BlockNode*>> copies;  // (copy, source) as they stand now
    for (const Split_Copy& c : made) {
        if (!known(c.Copy, c.CopyId) || !known(c.Source, c.SourceId)) continue;
        BlockNode* copy = Merged_Into(merged, c.Copy);
        BlockNode* source = Merged_Into(merged, c.Source);
        if (copy != source && live.count(copy) && live.count(source)) copies.emplace_back(copy, source);
    }
    for (MonitorPoint& m : MonitorTable)
        if (m.Node) m.Node = Merged_Into(merged, m.Node);
    for (std::vector<DynaBound>* table : {&DynaVelBounds, &DynaForceBounds}) {
        for (DynaBound& b : *table) {
            std::unordered_set<const BlockNode*> seen;
            std::vector<BlockNode*> nodes;
            for (BlockNode* n : b.Nodes) {
                BlockNode* m = Merged_Into(merged, n);
                if (seen.insert(m).second) nodes.push_back(m);
            }
            if (table == &DynaVelBounds)
                for (const auto& [copy, source] : copies)
                    if (seen.count(source) && seen.insert(copy).second) nodes.push_back(copy);
            b.Nodes = std::move(nodes);
            b.NodeCount = static_cast<int32_t>(b.Nodes.size());
        }
    }
    for (RotateCondition& r : Block_Rotate_Conditions) {
        if (r.Node1) r.Node1 = Merged_Into(merged, r.Node1);
        if (r.Node2) r.Node2 = Merged_Into(merged, r.Node2);
    }
}

}  // namespace

namespace {

// Joins node a (held by E at local index ia) and node b (held by N at ib), one of them taking
// the other's place; true when the loser was freed. A node made by a cut (Id above
// InitNodeCount) is kept over an older one; of two such nodes the one used by more elements, on
// equal counts a; of two older nodes a.
bool Merge_Node_Pair(BlockElement* E, int32_t ia, BlockElement* N, int32_t ib,
                     std::unordered_map<const BlockNode*, BlockNode*>& merged) {
    BlockNode* a = E->Nodes[ia];
    BlockNode* b = N->Nodes[ib];
    const bool aCopy = a->Id > InitNodeCount, bCopy = b->Id > InitNodeCount;
    bool aSurvives;
    if (aCopy != bCopy)
        aSurvives = aCopy;
    else if (!aCopy)
        aSurvives = true;
    else
        aSurvives = !(b->NeighborElemCount() > a->NeighborElemCount());
    BlockNode* survivor = aSurvives ? a : b;
    BlockNode* loser = aSurvives ? b : a;
    if (aSurvives)
        N->Nodes[ib] = a;
    else
        E->Nodes[ia] = b;
    survivor->NeighborElemCount() += 1;
    loser->NeighborElemCount() -= 1;
    if (loser->NeighborElemCount() != 0) return false;
    merged[loser] = survivor;
    Node_List_Unlink(loser);
    BlockNode_Delete(loser);
    return true;
}

// Compares face f of E with face g of F node by node: every node of f closer than tol (reference
// coordinates) to a node of g, and not the same node, is joined with the first such one. The
// number of nodes freed.
int32_t Merge_Face_Pair(BlockElement* E, int32_t fi, BlockElement* F, int32_t gi, double tol,
                        std::unordered_map<const BlockNode*, BlockNode*>& merged) {
    const ElemFace& f = E->Faces[fi];
    const ElemFace& g = F->Faces[gi];
    int32_t freed = 0;
    for (int32_t i = 0; i < f.NodeCount; ++i)
        for (int32_t j = 0; j < g.NodeCount; ++j) {
            const BlockNode* m = E->Nodes[f.Nodes[i]];
            const BlockNode* n = F->Nodes[g.Nodes[j]];
            if (m == n || !(Distance3(m->Coord0, n->Coord0) < tol)) continue;
            if (Merge_Node_Pair(E, f.Nodes[i], F, g.Nodes[j], merged)) ++freed;
            break;
        }
    return freed;
}

// The group rule of the merges: the pair of groups itself, (0, 0) any two elements of one group,
// (-1, -1) any two of different groups.
bool Merge_Groups_Match(int32_t a, int32_t b, const BlockElement* E, const BlockElement* F) {
    const int32_t ge = E->Group, gf = F->Group;
    if ((ge == a && gf == b) || (ge == b && gf == a)) return true;
    if (a == 0 && b == 0 && ge == gf) return true;
    return a == -1 && b == -1 && ge != gf;
}

void Say_Merged(const std::string& text) {
    Message_Buffer += text + "\r\n";
    Flush_Message_To_Host();
}

// The freed nodes leave no reference behind: monitors, loads and rotation conditions follow the
// survivors, and the pointer vectors no longer hold them (callers renumber and relink).
void Merges_Done(const std::unordered_map<const BlockNode*, BlockNode*>& merged) {
    Repoint_Merged_Nodes(merged, false);
    if (!merged.empty()) RenewElemNodeSpringVectors();
}

}  // namespace

void Merge_Group_Nodes_By_Cells(int32_t a, int32_t b, double tol) {
    Settle_Nodal_Averages();  // node adjacency changes below
    std::unordered_map<const BlockNode*, BlockNode*> merged;
    int32_t total = 0;
    for (BlockElement* E = Elem_List.first; E; E = E->Next) {
        if (E->IfUsed != 1) continue;
        int32_t lo[3], hi[3];
        if (!BlockCellGrid_Search_Range(E->Centroid, lo, hi)) continue;
        for (int32_t i = lo[0]; i <= hi[0]; ++i)
            for (int32_t j = lo[1]; j <= hi[1]; ++j)
                for (int32_t k = lo[2]; k <= hi[2]; ++k)
                    for (BlockElement* F : BlockCellGrid.Cells[i][j][k].Elems) {
                        if (!F || F == E || F->IfUsed != 1 || !Merge_Groups_Match(a, b, E, F)) continue;
                        for (int32_t fi = 0; fi < E->TotalFace; ++fi) {
                            if (E->Faces[fi].IfFree != 0) continue;
                            for (int32_t gi = 0; gi < F->TotalFace; ++gi)
                                if (F->Faces[gi].IfFree == 0)
                                    total += Merge_Face_Pair(E, fi, F, gi, tol, merged);
                        }
                    }
    }
    Say_Merged(tovrix::FormatC(Kernel_Tr("Between groups %d and %d, %d nodes are merged in all!",
                                         "组 %d 与组 %d 之间共 %d 个节点被合并!"),
                               a, b, total));
    Merges_Done(merged);
}

void Merge_Group_Nodes_By_Faces(int32_t a, int32_t b, double tol) {
    Settle_Nodal_Averages();  // node adjacency changes below
    std::unordered_map<const BlockNode*, BlockNode*> merged;
    int32_t total = 0, pass = 0, freed;
    do {
        freed = 0;
        for (BlockElement* E = Elem_List.first; E; E = E->Next) {
            if (E->IfUsed != 1) continue;
            for (int32_t fi = 0; fi < E->TotalFace; ++fi) {
                const ElemFace& f = E->Faces[fi];
                BlockElement* F = f.NeighborElem;
                if (!F || f.NeighborFace == -1 || F == E || F->IfUsed != 1 || f.IfFree != 0) continue;
                if (F->Faces[f.NeighborFace].IfFree != 0 || !Merge_Groups_Match(a, b, E, F)) continue;
                freed += Merge_Face_Pair(E, fi, F, f.NeighborFace, tol, merged);
            }
        }
        total += freed;
        Say_Merged(tovrix::FormatC(Kernel_Tr("Between groups %d and %d, pass %d: %d nodes are merged!",
                                             "组 %d 与组 %d 之间, 第%d 次循环, 共 %d 个节点被合并!"),
                                   a, b, ++pass, freed));
    } while (freed > 0);
    Say_Merged(tovrix::FormatC(Kernel_Tr("Between groups %d and %d, %d nodes are merged in all!",
                                         "组 %d 与组 %d 之间共 %d 个节点被合并!"),
                               a, b, total));
    Merges_Done(merged);
}

void RemergeFaceNeighbourNodes() {
    Settle_Nodal_Averages();                                  // node adjacency changes below
    std::unordered_map<const BlockNode*, BlockNode*> merged;  // freed node -> its survivor
    int32_t freed;
    do {
        freed = 0;
        for (BlockElement* E = Elem_List.first; E; E = E->Next) {
            if (!Eligible(E)) continue;
            for (int32_t fi = 0; fi < E->TotalFace; ++fi) {
                ElemFace& f = E->Faces[fi];
                BlockElement* N = f.NeighborElem;
                if (!N || f.NeighborFace == -1 || N->Model == 0) continue;
                for (int32_t gi = 0; gi < N->TotalFace; ++gi) {
                    const ElemFace& g = N->Faces[gi];
                    if (f.IfFree == 1 || g.IfFree == 1) continue;
                    for (int32_t i = 0; i < f.NodeCount; ++i) {
                        for (int32_t j = 0; j < g.NodeCount; ++j) {
                            BlockNode* a = E->Nodes[f.Nodes[i]];
                            BlockNode* b = N->Nodes[g.Nodes[j]];
                            if (Distance3(a->Coord0, b->Coord0) >= 1e-12 || a->Id == b->Id) continue;
                            if (Merge_Node_Pair(E, f.Nodes[i], N, g.Nodes[j], merged)) ++freed;
                            break;
                        }
                    }
                }
            }
        }
    } while (freed > 0);
    Repoint_Merged_Nodes(merged);
}

namespace {

// The node reset of the rebuild zeroes node masses and stiffness sums, while the elements keep
// their materials (a later material write adds only the change): the split nodes take back the
// shares of the materials their elements already hold.
void Restore_Node_Shares_From_Elements() {
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1 || !(e->Density > 0.0)) continue;
        const double stiffness = Elem_Stiffness_Per_Volume(e, Elem_Critical_Height(e));
        for (int32_t i = 0; i < e->TotalVertex; ++i) {
            BlockNode* n = e->Nodes[i];
            n->Mass() += e->Density * e->NodeWeight[i];
            if (e->Bulk > 0.0 && e->Shear > 0.0) n->VMass() += stiffness * e->NodeWeight[i];
        }
    }
}

// What a node was given before the rebuild resets it.
struct Node_Setup {
    double Temp0, PoreP, Mass, LocalDamp;
    double FixedVel[3], AppliedForce[3], GravityForce[3];
    uint8_t IfFixVel[3], IfApplyForce[3];
};

Node_Setup Node_Setup_Of(const BlockNode* n) {
    Node_Setup s{n->Temp0, n->PoreP(), n->Mass(), n->LocalDamp(), {}, {}, {}, {}, {}};
    for (int j = 0; j < 3; ++j) {
        s.FixedVel[j] = n->FixedVel()[j];
        s.AppliedForce[j] = n->AppliedForce()[j];
        s.GravityForce[j] = n->GravityForce()[j];
        s.IfFixVel[j] = n->IfFixVel()[j];
        s.IfApplyForce[j] = n->IfApplyForce()[j];
    }
    return s;
}

// Puts the set-up back after the masses were shared out again.
void Node_Setup_Put(const Node_Setup& s, BlockNode* n) {
    n->Temp0 = s.Temp0;
    n->PoreP() = s.PoreP;
    n->LocalDamp() = s.LocalDamp;
    const bool sameMass = n->Mass() == s.Mass;
    for (int j = 0; j < 3; ++j) {
        n->FixedVel()[j] = s.FixedVel[j];
        n->AppliedForce()[j] = s.AppliedForce[j];
        n->IfFixVel()[j] = s.IfFixVel[j];
        n->IfApplyForce()[j] = s.IfApplyForce[j];
        const bool shared = !sameMass && s.Mass > 0.0 && s.GravityForce[j] != 0.0;
        n->GravityForce()[j] = shared ? s.GravityForce[j] / s.Mass * n->Mass() : s.GravityForce[j];
    }
}

// The law and properties of the springs of an earlier rebuild, by their place (element, face,
// face node): a later rebuild gives them back to the springs it makes at the same places.
struct Spring_Setup {
    BlockElement* Elem;
    int32_t Face, Index;
    int32_t Model, HydroSupport;
    int8_t RealJointFlag;
    double Kn, Ks, Friction, Cohesion, Tension, CohesionInit, TensionInit, FracEnergyI, FracEnergyII;
    std::unique_ptr<JssdmState> Jssdm;
};

std::vector<Spring_Setup> Spring_Setups_Of_Faces() {
    std::vector<Spring_Setup> kept;
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (!e->Faces) continue;
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            const ElemFace& face = e->Faces[f];
            for (int32_t i = 0; i < face.NodeCount; ++i) {
                ContactSpring* c = face.Springs()[i];
                if (!c || c->Active != 1) continue;
                kept.push_back({e, f, i, c->Model, c->HydroSupport, c->RealJointFlag, c->Kn, c->Ks,
                                c->Friction, c->Cohesion, c->Tension, c->CohesionInit, c->TensionInit,
                                c->FracEnergyI, c->FracEnergyII, std::move(c->Jssdm)});
            }
        }
    }
    return kept;
}

// A stiffness given (not the unset mark) counts in the node's virtual mass, as a material write.
void Spring_Setups_Put(std::vector<Spring_Setup>& kept) {
    for (Spring_Setup& k : kept) {
        const ElemFace& face = k.Elem->Faces[k.Face];
        if (face.IfFree != 1 || k.Index >= face.NodeCount) continue;
        ContactSpring* c = face.Springs()[k.Index];
        if (!c || c->Active != 1) continue;
        if (c->Kn > -1.0) c->Node->VMass() -= c->Kn;
        c->Model = k.Model;
        c->HydroSupport = k.HydroSupport;
        c->RealJointFlag = k.RealJointFlag;
        c->Kn = k.Kn;
        c->Ks = k.Ks;
        c->Friction = k.Friction;
        c->Cohesion = k.Cohesion;
        c->Tension = k.Tension;
        c->CohesionInit = k.CohesionInit;
        c->TensionInit = k.TensionInit;
        c->FracEnergyI = k.FracEnergyI;
        c->FracEnergyII = k.FracEnergyII;
        c->Jssdm = std::move(k.Jssdm);
        if (c->Kn > -1.0) c->Node->VMass() += c->Kn;
    }
}

void Rebuild_Interfaces();

}  // namespace

extern "C" void Update_Mesh_After_Joint_Cutting() {
    if (JointFacesMarked != 1) return;
    try {
        Rebuild_Interfaces();
    } catch (const std::bad_alloc&) {
        // The faces stay cut and no spring of a half-made set is kept: the model is as after the
        // cut, and the rebuild can be run again. The springs of an earlier rebuild were freed.
        Message_Buffer.clear();
        Free_Spring_Records();
        JointMeshUpdated = 0;
        try {
            RenewElemNodeSpringVectors();
        } catch (const std::bad_alloc&) {
        }
        throw;
    }
}

namespace {

void Rebuild_Interfaces() {
    Message_Entry(Msg_Interface_Init_Start);
    RemergeFaceNeighbourNodes();
    Renumber_All_Nodes();
    // A repeated rebuild replaces the springs of the previous one instead of adding a second
    // set beside them; the springs at the same places keep their law and properties.
    std::vector<Spring_Setup> springSetups;
    if (Spring_List.first || !EdgeSpringArray.empty()) {
        springSetups = Spring_Setups_Of_Faces();
        Free_Spring_Records();
    }
    CreateSpringsOnFreeFaces();
    {
        long springs = 0;
        for (const ContactSpring* c = Spring_List.first; c; c = c->Next) ++springs;
        Message_Buffer += tovrix::FormatC("%ld contact springs are made on the interfaces.\r\n", springs);
        Flush_Message_To_Host();
    }
    Cal_All_Element_Volume_And_NodeWeight();
    // The node reset keeps the set-up already given: reference temperatures, pore pressures,
    // fixities, damping and loads (a weight follows the node's new share of the mass).
    std::vector<Node_Setup> kept;
    for (const BlockNode* n = Node_List.first; n; n = n->Next) kept.push_back(Node_Setup_Of(n));
    Init_All_Node_State();
    Restore_Node_Shares_From_Elements();
    {
        std::size_t k = 0;
        for (BlockNode* n = Node_List.first; n; n = n->Next, ++k) Node_Setup_Put(kept[k], n);
    }
    // The rebuild always bounds the tolerance by the new springs' gaps; the run preparation does it
    // again only under If_ContTol_Auto_C.
    Limit_Contact_Tol_By_Spring_Gap();
    RenewElemNodeSpringVectors();
    if (If_Find_Contact_OBT == 1)
        SetSpringContactFromFaceNeighbour();
    else
        SearchSpringPotentialElemsAfterCutting();
    InitSpringContacts();
    Spring_Setups_Put(springSetups);
    if (If_Cal_EE_Contact == 1 && Elem_List.first && Elem_List.first->ElemType > 4) RenewEdgeSpringContacts();
    kelmor::Call_Hook<kelmor::Hook::Interface_Rebuild_Rigid_Faces>();
    FindFaceNeighbours();
    Build_Node_Neighbour_Table();
    if (!ResultsPublished) kelmor::Call_Hook<kelmor::Hook::Set_Mesh_To_Host>();
    Message_Entry(Msg_Interface_Init_Done);
    JointMeshUpdated = 1;
}

}  // namespace
