/*
 * Ties nodes of free element faces to elements of other groups and feeds the resulting spring
 * forces back to the nodes. Creation appends one record per face node to TransFaceSet and searches
 * its target at once through BlockCellGrid; the material setters come after that, because they
 * grant cohesion and tension to records with a target. In a cycle the step renews the targets when
 * due, lists the records fit for computing, updates their forces in parallel and then applies the
 * logged node additions. The value calls and the state dump work on the same records.
 */
#include "kernel/contacts/transfer_faces.h"

#include <omp.h>

#include <cmath>
#include <cstring>
#include <string>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/constitutive_models.h"
#include "kernel/blocks/dump_fields.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/blocks/node_sums.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/core/geometry_tests.h"
#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/ordered_sums.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/state_dump.h"
#include "kernel/core/team_size.h"
#include "kernel/core/value_lists.h"
#include "kernel/core/vector_math.h"
#include "platform/numbers.h"

TransFaceSetRecords TransFaceSet;

namespace {

// The node additions of the face pass, logged per thread and added in face order after it.
kelmor::Ordered_Node_Adds Face_Adds;

// Turns a stored position into an element, or null when the position is negative, past the end, or
// names an empty slot. Callers depend on the null result, since records hold positions and not
// pointers and can name an element that is no longer there.
BlockElement* Elem_At(int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < Elem_Vector.size() ? Elem_Vector[index] : nullptr;
}

// Both group bounds are inclusive, and a record whose own element cannot be resolved belongs to no
// group.
bool Own_Group_In(const TransFace& t, int32_t low, int32_t up) {
    const BlockElement* e = Elem_At(t.ElemIndex);
    return e && e->Group >= low && e->Group <= up;
}

BlockNode* Tied_Node(const TransFace& t) {
    const BlockElement* e = Elem_At(t.ElemIndex);
    if (!e || t.NodeLocal < 0 || t.NodeLocal >= e->TotalVertex) return nullptr;
    return e->Nodes[t.NodeLocal];
}

// Clears the initial strengths along with the current ones, so a node that finds a target again
// later comes back without cohesion or tension until they are set anew. Stiffness, friction and
// the compression cap stay, so such a tie can still press and rub.
void Lose_Bond(TransFace& t) {
    t.Cohesion = t.Tension = t.CohesionInit = t.TensionInit = 0.0;
    for (int a = 0; a < 3; ++a) t.Force[a] = t.RelDisp[a] = 0.0;
    t.BrokenType = 0;
    for (double& w : t.Weights) w = 0.0;
}

// X lies inside B (on the inner side of every face) or within the detection tolerance of a
// face it projects into.
bool Holds_Point(const BlockElement* B, const double X[3]) {
    // A face counts when the direction from X to its centroid has a positive part along the face
    // normal, so X lies behind that face. X is inside when the count equals the number of faces.
    int inner = 0;
    for (int32_t f = 0; f < B->TotalFace; ++f) {
        const ElemFace& face = B->Faces[f];
        double u[3] = {face.Centroid()[0] - X[0], face.Centroid()[1] - X[1], face.Centroid()[2] - X[2]};
        Normalize3(u);
        if (Dot3(u, face.Normal()) > 0.0) ++inner;
    }
    if (inner == B->TotalFace) return true;
    // A node on or slightly outside the surface fails the test above, which is the usual place for
    // a node of a mating face. The distance alone would accept points far off to the side in the
    // plane of a face, hence the projection test as well.
    for (int32_t f = 0; f < B->TotalFace; ++f) {
        const ElemFace& face = B->Faces[f];
        if (Point_Plane_Distance(X, face.Centroid(), face.Normal()) <= Contact_Detect_Tol &&
            Elem_Face_Contains_Projection(B, f, X))
            return true;
    }
    return false;
}

// Weights of X over B's nodes: each face's own interpolation, the faces weighted by the
// inverse of X's distance from their planes.
void Target_Weights(const BlockElement* B, const double X[3], double weights[8]) {
    for (int k = 0; k < 8; ++k) weights[k] = 0.0;
    double a[Max_Elem_Face] = {}, sum = 0.0;
    for (int32_t f = 0; f < B->TotalFace; ++f) {
        const ElemFace& face = B->Faces[f];
        // The floor of 1e-10 avoids a division by zero when X lies in a face plane, and lets that
        // face dominate: its factor is 1e10, against 1 for a face at distance 1. At the centre of
        // a cube the six faces share equally, 1/6 each; with 1/4 per node on a face and three
        // faces at each node, a node gets 3 * 1/6 * 1/4 = 1/8.
        a[f] = 1.0 / std::max(Point_Plane_Distance(X, face.Centroid(), face.Normal()), 1e-10);
        sum += a[f];
    }
    for (int32_t f = 0; f < B->TotalFace; ++f) {
        const ElemFace& face = B->Faces[f];
        double s[4] = {};
        if (face.NodeCount == 3) {
            Triangle_Area_Coords(B->Nodes[face.Nodes[0]]->Coord(), B->Nodes[face.Nodes[1]]->Coord(),
                                 B->Nodes[face.Nodes[2]]->Coord(), X, s);
        } else if (face.NodeCount == 4) {
            Elem_QuadFace_Weights(B, f, X, s);
        } else if (face.NodeCount == 2) {
            Elem_EdgeFace_Weights(B, f, X, s);
        }
        // A node belongs to several faces, so its shares are summed. Nodes from the ninth on have
        // no slot in the weights and are left out, as they are in Compute.
        for (int32_t m = 0; m < face.NodeCount; ++m)
            if (face.Nodes[m] < 8) weights[face.Nodes[m]] += a[f] / sum * s[m];
    }
}

void Search_Target(TransFace& t) {
    // Cleared first, so that every early return below leaves the record unbound and the step
    // passes it over.
    t.TargetElem = -1;
    const BlockElement* own = Elem_At(t.ElemIndex);
    const BlockNode* node = Tied_Node(t);
    if (!own || !node) {
        Lose_Bond(t);
        return;
    }
    const double* X = node->Coord();
    int32_t lo[3], hi[3];
    const BlockElement* target = nullptr;
    // Cells are scanned in index order and the first element that holds the point wins, not the
    // nearest one. When no range is found for X, the target stays null and the bond is lost.
    if (BlockCellGrid_Search_Range(X, lo, hi))
        for (int32_t i = lo[0]; i <= hi[0] && !target; ++i)
            for (int32_t j = lo[1]; j <= hi[1] && !target; ++j)
                for (int32_t k = lo[2]; k <= hi[2] && !target; ++k)
                    for (const BlockElement* B : CellGrid_GetCell(&BlockCellGrid, i, j, k).Elems) {
                        // Skipping the own group keeps a node from being tied to its own element
                        // or to a neighbour in the same mesh, which would hold it just as well.
                        if (B->IfUsed != 1 || B->Model == Model_None || B->Group == own->Group) continue;
                        if (Holds_Point(B, X)) {
                            target = B;
                            break;
                        }
                    }
    if (!target) {
        Lose_Bond(t);
        return;
    }
    // Element ids are 1-based, positions in Elem_Vector 0-based.
    t.TargetElem = target->Id - 1;
    Target_Weights(target, X, t.Weights);
}

// Searches the records from first to the end: creation passes the old size and leaves existing
// ties alone, while renewal passes 0. An iteration changes just its own record, so the loop needs
// no lock.
void Search_Targets(std::vector<TransFace>& faces, std::size_t first) {
    const long count = static_cast<long>(faces.size() - first);
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (long i = 0; i < count; ++i) Search_Target(faces[first + static_cast<std::size_t>(i)]);
}

// The force of one record: stiffness, then the limits of its model.
void Compute(TransFace& t) {
    // No index is checked here; the caller must have verified the own element, the target, the
    // face, the node and its place in the face, as the work list of TRFF_CalculateAllKernel does.
    // Node forces are logged and not written, because ties handled by different threads can share
    // nodes.
    BlockElement* own = Elem_Vector[static_cast<std::size_t>(t.ElemIndex)];
    BlockElement* B = Elem_Vector[static_cast<std::size_t>(t.TargetElem)];
    const ElemFace& face = own->Faces[t.FaceIndex];
    BlockNode* N = own->Nodes[t.NodeLocal];
    const double Q = face.NodeArea()[t.FaceNodePos];
    // Rows 0 and 1 of M are the shear axes and row 2 the normal axis, all reversed from the face
    // frame. With this sign a positive F[2] is compression and a positive RelDisp[2] is opening.
    double M[9];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) M[3 * r + c] = -face.Frame()[r][c];
    double du[3], dl[3], F[3];
    for (int a = 0; a < 3; ++a) {
        // Relative increment of this step: the node's own movement less the movement of the target
        // at the same point, interpolated with the weights.
        du[a] = N->DeltDisp()[a];
        for (int32_t k = 0; k < B->TotalVertex && k < 8; ++k)
            du[a] -= t.Weights[k] * B->Nodes[k]->DeltDisp()[a];
    }
    Mat3_Mul_Vec(M, du, dl);
    // The total force is kept in global axes and resolved anew on the current face axes in each
    // computation, then the increment is added to it. RelDisp is accumulated in local axes and is
    // not turned.
    Mat3_Mul_Vec(M, t.Force, F);
    F[0] -= Q * t.Kt * dl[0];
    F[1] -= Q * t.Kt * dl[1];
    F[2] -= Q * t.Kn * dl[2];
    for (int a = 0; a < 3; ++a) t.RelDisp[a] += dl[a];

    // Model 1 stops here: it has no strength limits and leaves BrokenType as it was.
    if (t.Model >= 2) {
        const double tensionBefore = t.Tension;
        t.BrokenType = 0;
        bool done = false;
        if (-F[2] > Q * t.Tension) {
            if (t.Model == 2) {
                F[0] = F[1] = F[2] = 0.0;
                // Brittle failure is permanent: with both strengths at 0, any later pull exceeds
                // the limit again, and in compression friction alone resists sliding.
                t.BrokenType = 1;
                t.Tension = t.Cohesion = 0.0;
                done = true;
            } else if (t.Model == 3) {
                // The force drops to zero but the strengths remain, so the tie can carry tension
                // again in a later step.
                F[0] = F[1] = F[2] = 0.0;
                t.BrokenType = 1;
            } else {
                // The force is cut with the strength that held on entry; the softened value found
                // below takes effect from the next computation.
                F[2] = -Q * t.Tension;
                t.BrokenType = 1;
                if (t.Tension > 0.0) {
                    const double eu = Interface_Soften_Value[0];
                    const double L =
                        Indep_CharL > 0.0 ? Indep_CharL : 0.5 * (Min_Block_Length + Max_Block_Length);
                    if (eu > 0.0) {
                        // Opening beyond the elastic part, as a strain over the length L. With
                        // Tension 10, Kn 1000, an opening of 0.02 and L = 2, e = (0.02 - 0.01) / 2
                        // = 0.005; for eu = 0.01 half of an initial strength of 10 is left, 5. The
                        // minimum keeps the strength from growing back when the opening shrinks.
                        const double e = (t.RelDisp[2] - tensionBefore / t.Kn) / L;
                        if (e > eu)
                            t.Tension = 0.0;
                        else if (e > 0.0)
                            t.Tension = std::min(t.Tension, t.TensionInit * (1.0 - e / eu));
                    } else {
                        // Without a softening strain the strength is lost at once.
                        t.Tension = 0.0;
                    }
                }
            }
        }
        if (!done) {
            // A compression strength of 0 sets no cap.
            if (t.Compression > 0.0 && F[2] > 0.0 && F[2] > Q * t.Compression) {
                // Capped before the shear limit is formed, so friction works with the reduced
                // normal force. A slip found below replaces the code 4.
                F[2] = Q * t.Compression;
                t.BrokenType = 4;
            }
            // Friction adds strength under compression only; in tension cohesion stands alone.
            // With Q = 0.5, cohesion 10, friction 0.5 and F[2] = 8 the limit is 5 + 4 = 9, and a
            // shear force of (9, 12), length 15, is scaled by 0.6 to (5.4, 7.2). Its direction is
            // kept.
            double S = F[2] > 0.0 ? Q * t.Cohesion + F[2] * t.Friction : Q * t.Cohesion;
            if (S < 0.0) S = 0.0;
            const double fs = std::sqrt(F[0] * F[0] + F[1] * F[1]);
            if (fs > S) {
                const double scale = fs > 0.0 ? S / fs : 0.0;
                F[0] *= scale;
                F[1] *= scale;
                if (t.Model == 2) {
                    t.BrokenType = 2;
                    t.Cohesion = t.Tension = 0.0;
                } else {
                    // Tension failure in the same computation turns shear failure into code 3.
                    // Model 2 cannot get there, since its tension failure skips this part.
                    t.BrokenType = t.BrokenType == 1 ? 3 : 2;
                    if (t.Model == 4 && t.Cohesion > 0.0) {
                        const double gu = Interface_Soften_Value[1];
                        const double L =
                            Indep_CharL > 0.0 ? Indep_CharL : 0.5 * (Min_Block_Length + Max_Block_Length);
                        if (gu > 0.0) {
                            // Slip beyond the elastic slip S / (Q * Kt), over the same length L. A
                            // slip of 0.015 with an elastic part of 0.01 and L = 1 gives g =
                            // 0.005; for gu = 0.02 the cohesion falls to 3/4 of its initial value.
                            // Shear softening leaves Tension untouched, just as tensile softening
                            // leaves Cohesion.
                            const double g =
                                (std::sqrt(t.RelDisp[0] * t.RelDisp[0] + t.RelDisp[1] * t.RelDisp[1]) -
                                 S / (Q * t.Kt)) /
                                L;
                            if (g > gu)
                                t.Cohesion = 0.0;
                            else if (g > 0.0)
                                t.Cohesion = std::min(t.Cohesion, t.CohesionInit * (1.0 - g / gu));
                        } else {
                            t.Cohesion = 0.0;
                        }
                    }
                }
            }
            if (S == 0.0) F[0] = F[1] = 0.0;
        }
    }
    // M is a rotation apart from its sign, so its transpose brings the force back to global axes.
    Mat3T_Mul_Vec(M, F, t.Force);
    const int thread = omp_get_thread_num();
    // The node and the target get opposite shares; they balance when the weights add up to 1.
    Face_Adds.Add(thread, N, -1.0, t.Force);
    for (int32_t k = 0; k < B->TotalVertex && k < 8; ++k)
        Face_Adds.Add(thread, B->Nodes[k], t.Weights[k], t.Force);
}

template <class Select>
void Set_Material(double kn, double kt, double frictionAngle, double cohesion, double tension,
                  double compression, Select select) {
    for (TransFace& t : TransFaceSet.Faces) {
        // The element test must come before select: the coordinate selector uses the element
        // without testing it again.
        if (!Elem_At(t.ElemIndex) || !select(t)) continue;
        t.Kn = kn;
        t.Kt = kt;
        t.Friction = std::tan(frictionAngle * Pi / 180.0);
        // A record without a target gets stiffness, friction and the cap but no bond, so the
        // targets must be searched before materials are set. Setting a material again also
        // restores strength lost by softening or breakage.
        const bool bonded = t.TargetElem >= 0;
        t.Cohesion = t.CohesionInit = bonded ? cohesion : 0.0;
        t.Tension = t.TensionInit = bonded ? tension : 0.0;
        t.Compression = compression;
    }
}

// ---- value access ----

enum class Value {
    Mat,
    Model,
    Weight,
    BrokenType,
    Force,
    RelDisp,
    ElemId,
    FaceId,
    NodeLocalId,
    FaceNodePos,
    NodeId,
    TargetElemId,
    None
};

struct ValueName {
    const char* name;
    Value value;
    int components;  // 0: the component id is not used
    bool settable;
};

// The table decides which names exist, the range of their component ids and whether they can be
// written. A new entry also needs its case in API_TRFF_GetValue and, if settable, in
// API_TRFF_SetValue.
const ValueName kValues[] = {
    {"Mat", Value::Mat, 8, true},
    {"Model", Value::Model, 0, true},
    {"Weight", Value::Weight, 8, true},
    {"BrokenType", Value::BrokenType, 0, true},
    {"Force", Value::Force, 3, true},
    {"RelDisp", Value::RelDisp, 3, true},
    {"ElemID", Value::ElemId, 0, false},
    {"FaceID", Value::FaceId, 0, false},
    {"NodeLocalID", Value::NodeLocalId, 0, false},
    {"FaceNodePos", Value::FaceNodePos, 0, false},
    {"NodeID", Value::NodeId, 0, false},
    {"TargetElemID", Value::TargetElemId, 0, false},
};

bool Invalid_Name(const char* name) {
    Kernel_MessageBox(tovrix::FormatC("Error! The name \"%s\" is invalid in transfer face!", name));
    return false;
}

// The record and the value of a call; false (message shown) when the number, the name or the
// component id is refused.
bool Find_Value(int32_t id, const char* name, int32_t component, TransFace*& record,
                const ValueName*& value) {
    if (id < 1 || static_cast<std::size_t>(id) > TransFaceSet.Faces.size()) {
        Kernel_MessageBox(
            "Error! The transfer face ID is smaller than 1 or larger than the maximal ID number!");
        return false;
    }
    // The pointer leads into the vector and holds only until records are appended, replaced or
    // cleared, so it must not be kept beyond the call.
    record = &TransFaceSet.Faces[static_cast<std::size_t>(id - 1)];
    if (!name) name = "";
    value = nullptr;
    for (const ValueName& v : kValues)
        if (std::strcmp(v.name, name) == 0) value = &v;
    if (!value) return Invalid_Name(name);
    if (value->components > 0 && (component < 1 || component > value->components)) {
        Kernel_MessageBox(
            tovrix::FormatC("Error! The ID of \"%s\" should be between 1 to %d.Now the ID is %d!", name,
                            value->components, component));
        return false;
    }
    return true;
}

double* Material_Slot(TransFace& t, int32_t component) {
    // The order of the slots is the meaning of the "Mat" component ids, 1 to 8. The component must
    // already have passed the range check in Find_Value.
    double* slots[8] = {&t.Kn,      &t.Kt,          &t.Friction,     &t.Cohesion,
                        &t.Tension, &t.Compression, &t.CohesionInit, &t.TensionInit};
    return slots[component - 1];
}

uint64_t Record_Count() {
    return TransFaceSet.Faces.size();
}

void Reset_Transfer_Faces_To_Load() {
    // Swapping with an empty vector releases the memory too, which clear() would not do.
    std::vector<TransFace>().swap(TransFaceSet.Faces);
}

void Run_Step() {
    TRFF_CalculateAllKernel(TransFaceSet);
}

bool Has_Records() {
    return !TransFaceSet.Faces.empty();
}

template <class IO, class Face>
void Face_Fields(IO& io, Face& t) {
    // One field list serves saving and restoring, so the two cannot drift apart. The order is the
    // dump layout: 20 bytes of integers, 4 of padding, 64 of material, 48 of vectors, 8 of
    // integers and 64 of weights make the 208 of Trans_Face_Record_Bytes, which must change along
    // with the fields.
    io.I32(t.ElemIndex);
    io.I32(t.FaceIndex);
    io.I32(t.NodeLocal);
    io.I32(t.FaceNodePos);
    io.I32(t.Model);
    io.Pad32();
    for (auto* v : {&t.Kn, &t.Kt, &t.Friction, &t.Cohesion, &t.Tension, &t.Compression, &t.CohesionInit,
                    &t.TensionInit})
        io.F64(*v);
    io.Vec3(t.Force);
    io.Vec3(t.RelDisp);
    io.I32(t.BrokenType);
    io.I32(t.TargetElem);
    io.F64s(t.Weights, 8);
}

int Save_Transfer_Faces(kelmor::StateWriter& out) {
    out.I64(static_cast<int64_t>(TransFaceSet.Faces.size()));
    kelmor::Dump_Out io{out};
    for (const TransFace& t : TransFaceSet.Faces) Face_Fields(io, t);
    return 0;
}

int Restore_Transfer_Faces(kelmor::StateReader& in) {
    const int64_t n = in.I64();
    // Checked before the vector is allocated, so a damaged count cannot ask for huge memory.
    // Dividing the remaining bytes avoids the overflow a product could have: 1000 bytes left allow
    // at most 4 records.
    if (n < 0 || static_cast<uint64_t>(n) > in.Remaining() / Trans_Face_Record_Bytes)
        return in.Refuse(
            tovrix::FormatC("the transfer-face count %lld does not fit the file", static_cast<long long>(n)));
    // Read into a local vector and moved into place at the end, so a failed read, or a pass that
    // does not apply the state, leaves the current records as they were.
    std::vector<TransFace> faces(static_cast<std::size_t>(n));
    kelmor::Dump_In io{in};
    for (TransFace& t : faces) Face_Fields(io, t);
    if (in.Failed()) return -1;
    if (in.Applying()) TransFaceSet.Faces = std::move(faces);
    return 0;
}

}  // namespace

int TRFF_CalculateAllKernel(TransFaceSetRecords& set) {
    if (Elem_Vector.empty() || set.Faces.empty()) return 0;
    // Targets follow the motion only with large displacements; otherwise a tie keeps the target it
    // has. With an interval of 100 the search runs at iterations 100, 200 and so on, not at 0.
    if (Large_Displace == 1 && Iter_Now > 0 && Renew_Interval > 0 && Iter_Now % Renew_Interval == 0) {
        // The cell grid is rebuilt here when there are no contact springs or contact renewal is
        // off; in other cases the search takes the grid as it stands.
        if (!Spring_List.first || If_Renew_Contact == 0) {
            Opti_Cell_Length_From_Elements();
            ResetElemCellKernel();
        }
        Search_Targets(set.Faces, 0);
    }
    std::vector<TransFace*> work;
    for (TransFace& t : set.Faces) {
        const BlockElement* own = Elem_At(t.ElemIndex);
        const BlockElement* B = Elem_At(t.TargetElem);
        // An unbound record has target position -1, resolves to null and drops out here.
        // Passed-over records keep their stored force but add nothing to the nodes.
        if (!own || !B || t.Model < 1 || own->Model == Model_None || B->Model == Model_None) continue;
        if (t.FaceIndex < 0 || t.FaceIndex >= own->TotalFace || t.NodeLocal < 0 ||
            t.NodeLocal >= own->TotalVertex || t.FaceNodePos < 0 ||
            t.FaceNodePos >= own->Faces[t.FaceIndex].NodeCount)
            continue;
        work.push_back(&t);
    }
    const long count = static_cast<long>(work.size());
    // The logs must be opened before the loop and applied after it. Static scheduling gives a
    // thread one unbroken run of the list, in order of thread number.
    Face_Adds.Begin(omp_get_max_threads());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (long i = 0; i < count; ++i) Compute(*work[static_cast<std::size_t>(i)]);
    Face_Adds.Apply();
    return 0;
}

std::vector<ValueNameInfo> TranFace_Value_Names() {
    std::vector<ValueNameInfo> names;
    // Names without a component id are reported with one component.
    for (const ValueName& v : kValues) names.push_back({v.name, v.components ? v.components : 1, v.settable});
    return names;
}

extern "C" {

int API_TRFF_CrtTransFace(int32_t groupLow, int32_t groupUp) {
    if (Elem_Vector.empty()) return 0;
    // One flag per element and face, at i * Max_Elem_Face + f. Faces that already have records are
    // passed over, so repeating the call does not double their springs.
    std::vector<uint8_t> marked(Elem_Vector.size() * Max_Elem_Face, 0);
    for (const TransFace& t : TransFaceSet.Faces)
        if (Elem_At(t.ElemIndex) && t.FaceIndex >= 0 && t.FaceIndex < Max_Elem_Face)
            marked[static_cast<std::size_t>(t.ElemIndex) * Max_Elem_Face + t.FaceIndex] = 1;
    const std::size_t first = TransFaceSet.Faces.size();
    for (std::size_t i = 0; i < Elem_Vector.size(); ++i) {
        const BlockElement* e = Elem_Vector[i];
        if (!e || e->IfUsed != 1 || e->IfRigid != 0 || e->Group < groupLow || e->Group > groupUp) continue;
        for (int32_t f = 0; f < e->TotalFace && f < Max_Elem_Face; ++f) {
            const ElemFace& face = e->Faces[f];
            // Only a face with no neighbour element and a NeighborFace of -1 is free.
            if (marked[i * Max_Elem_Face + f] || face.NeighborElem || face.NeighborFace != -1) continue;
            // A face whose first spring is in contact gets no tie.
            if (face.Springs()[0] && face.Springs()[0]->InContact != 0) continue;
            for (int32_t m = 0; m < face.NodeCount; ++m) {
                // A new record has model 1 and zero stiffness, so it carries no force until a
                // material is set. A quad face yields four records, which is also how the message
                // below counts.
                TransFace t;
                t.ElemIndex = static_cast<int32_t>(i);
                t.FaceIndex = f;
                t.NodeLocal = face.Nodes[m];
                t.FaceNodePos = m;
                TransFaceSet.Faces.push_back(t);
            }
        }
    }
    const std::size_t added = TransFaceSet.Faces.size() - first;
    if (added == 0) return 0;
    Set_String_To_Host(
        tovrix::FormatC("%d trans face had been created successfully.", static_cast<int>(added)));
    Search_Targets(TransFaceSet.Faces, first);
    return 0;
}

int API_TRFF_SetTransModel(int32_t model, int32_t groupLow, int32_t groupUp) {
    for (TransFace& t : TransFaceSet.Faces) {
        if (!Own_Group_In(t, groupLow, groupUp)) continue;
        t.Model = model;
        // Switching the model off discards force and displacement, so a tie switched on again
        // later starts unloaded.
        if (model == 0)
            for (int a = 0; a < 3; ++a) t.Force[a] = t.RelDisp[a] = 0.0;
    }
    return 0;
}

int API_TRFF_SetTransMat(double kn, double kt, double frictionAngle, double cohesion, double tension,
                         double compression, int32_t groupLow, int32_t groupUp) {
    Set_Material(kn, kt, frictionAngle, cohesion, tension, compression,
                 [&](const TransFace& t) { return Own_Group_In(t, groupLow, groupUp); });
    return 0;
}

int API_TRFF_SetTransMatByCoord(double kn, double kt, double frictionAngle, double cohesion, double tension,
                                double compression, const double x[2], const double y[2], const double z[2]) {
    Set_Material(kn, kt, frictionAngle, cohesion, tension, compression, [&](const TransFace& t) {
        const BlockElement* e = Elem_At(t.ElemIndex);
        // The face centroid decides, with inclusive bounds, so all nodes of a face are chosen or
        // left together.
        if (t.FaceIndex < 0 || t.FaceIndex >= e->TotalFace) return false;
        const double* c = e->Faces[t.FaceIndex].Centroid();
        return c[0] >= x[0] && c[0] <= x[1] && c[1] >= y[0] && c[1] <= y[1] && c[2] >= z[0] && c[2] <= z[1];
    });
    return 0;
}

int API_TRFF_CalculateAll() {
    return TRFF_CalculateAllKernel(TransFaceSet);
}

int API_TRFF_GetValue(int32_t id, const char* name, int32_t component, double* value) {
    TransFace* t = nullptr;
    const ValueName* v = nullptr;
    if (!Find_Value(id, name, component, t, v)) return -1;
    switch (v->value) {
        // Component 3 is stored as a tangent and reported in degrees, the inverse of what
        // API_TRFF_SetValue does.
        case Value::Mat:
            *value = component == 3 ? std::atan(t->Friction) * 180.0 / Pi : *Material_Slot(*t, component);
            break;
        case Value::Model:
            *value = t->Model;
            break;
        case Value::Weight:
            *value = t->Weights[component - 1];
            break;
        case Value::BrokenType:
            *value = t->BrokenType;
            break;
        case Value::Force:
            *value = t->Force[component - 1];
            break;
        case Value::RelDisp:
            *value = t->RelDisp[component - 1];
            break;
        case Value::ElemId:
            *value = t->ElemIndex + 1;
            break;
        case Value::FaceId: {
            // The face number comes from Elem_Listed_Face and can differ from the stored index
            // plus one; the plain index serves when the element cannot be resolved.
            const BlockElement* own = Elem_At(t->ElemIndex);
            *value = (own ? Elem_Listed_Face(own, t->FaceIndex) : t->FaceIndex) + 1;
            break;
        }
        case Value::NodeLocalId:
            *value = t->NodeLocal + 1;
            break;
        case Value::FaceNodePos:
            *value = t->FaceNodePos + 1;
            break;
        case Value::NodeId: {
            const BlockNode* n = Tied_Node(*t);
            *value = n ? n->Id : -1;
            break;
        }
        // Reads 0 for a record without a target.
        case Value::TargetElemId:
            *value = t->TargetElem + 1;
            break;
        case Value::None:
            return -1;
    }
    return 0;
}

int API_TRFF_SetValue(int32_t id, const char* name, int32_t component, double value) {
    TransFace* t = nullptr;
    const ValueName* v = nullptr;
    if (!Find_Value(id, name, component, t, v)) return -1;
    if (!v->settable) {
        Invalid_Name(name);
        return -1;
    }
    // Must precede the switch: infinite or undefined numbers would otherwise reach the integer
    // conversions and the force sums.
    if (!std::isfinite(value)) {
        Kernel_MessageBox(
            tovrix::FormatC("Error! The value of \"%s\" of transfer face should be a finite number.", name));
        return -1;
    }
    switch (v->value) {
        case Value::Mat:
            // Writing Cohesion or Tension leaves CohesionInit and TensionInit, components 7 and 8,
            // unchanged, and model 4 softens from those initial values.
            if (!(value >= 0.0)) {
                Kernel_MessageBox(
                    tovrix::FormatC("Error! The material value of transfer face should be equal or larger "
                                    "than 0.0. Now the value is %f!",
                                    value));
                return -1;
            }
            *Material_Slot(*t, component) = component == 3 ? std::tan(value * Pi / 180.0) : value;
            break;
        case Value::Model: {
            // Fractions are cut off after the range test, so 4.9 becomes model 4, while -0.5 is
            // refused.
            if (value < 0.0 || value >= 5.0) {
                Kernel_MessageBox(
                    tovrix::FormatC("Error! The model id of transfer face should be 0-4. Now the id is %d!",
                                    value < -2e9  ? -2147483647
                                    : value > 2e9 ? 2147483647
                                                  : static_cast<int>(value)));
                return -1;
            }
            t->Model = static_cast<int32_t>(value);
            if (t->Model == 0)
                for (int a = 0; a < 3; ++a) t->Force[a] = t->RelDisp[a] = 0.0;
            break;
        }
        case Value::Weight:
            t->Weights[component - 1] = value;
            break;
        case Value::BrokenType:
            // Clamped first, because converting a double outside the int32 range is undefined.
            t->BrokenType = value < -2e9  ? -2147483647
                            : value > 2e9 ? 2147483647
                                          : static_cast<int32_t>(value);
            break;
        case Value::Force:
            t->Force[component - 1] = value;
            break;
        case Value::RelDisp:
            t->RelDisp[component - 1] = value;
            break;
        default:
            return -1;
    }
    return 0;
}

}  // extern "C"

// Hooks the records into the kernel: one reset serves both loading and clearing, and the step is
// registered together with its test for existing records.
KELMOR_MODULE(transfer_faces) {
    modules.AddLoadReset("transfer faces", &Reset_Transfer_Faces_To_Load);
    modules.SetClearStep(kelmor::ClearSlot::TransferFaces, &Reset_Transfer_Faces_To_Load);
    modules.SetCycleStep(kelmor::CycleSlot::TransferFaces, &Run_Step, &Has_Records);
    modules.SetDumpBlock(kelmor::DumpSlot::TransferFaces, &Save_Transfer_Faces, &Restore_Transfer_Faces);
    modules.SetHook<kelmor::Hook::TransFace_Record_Count>(&Record_Count);
}
