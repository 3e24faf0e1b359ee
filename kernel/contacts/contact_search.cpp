/*
 * Finds the block face that each unbound contact spring presses on, and renews or releases
 * contacts as blocks move. A search over the cell grid gives each spring a candidate list sorted
 * by distance; binding then walks that list and stops at the first face that takes the spring. The
 * list has to be filled before binding, and the grid before the search. Targets, weights and lists
 * live on the springs, and the parallel loops handle one spring or one edge per iteration. Edges
 * reuse the lists of their two end springs between full searches.
 */
#include "kernel/contacts/contact_search.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/constitutive_models.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/contacts/interface_models.h"
#include "kernel/core/geometry_tests.h"
#include "kernel/core/parallel_failure.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "kernel/core/vector_math.h"

namespace {

const double* Node_Coord(const BlockElement* e, int32_t local) {
    return e->Nodes[local]->Coord();
}

void Unit_From_To(const double* from, const double* to, double* out) {
    for (int j = 0; j < 3; ++j) out[j] = to[j] - from[j];
    // Coinciding points leave a zero vector instead of dividing by zero, and the positive-side
    // test then rejects the face.
    const double len = std::sqrt(Dot3(out, out));
    if (len > 0.0)
        for (int j = 0; j < 3; ++j) out[j] /= len;
}

// The two orientation conditions of a target face f of candidate c for spring s.
bool Faces_Each_Other(const ContactSpring* s, const BlockElement* c, int32_t f) {
    const ElemFace& face = c->Faces[f];
    double w[3];
    Unit_From_To(face.Centroid(), s->Elem->Centroid, w);
    // The spring's block must have its centre on the outer side of the target face; otherwise a
    // back face of the candidate could be taken.
    if (!(Dot3(w, face.Frame()[2]) > 0.0)) return false;
    // The outward normals have to oppose each other by slightly more than a right angle, about
    // 90.6 degrees, which excludes side faces that stand perpendicular.
    return Dot3(s->Elem->Faces[s->Face].Frame()[2], face.Frame()[2]) < -0.01;
}

// A free face f of c near enough to P, holding its projection and facing spring s.
bool Face_Takes_Point(const ContactSpring* s, const BlockElement* c, int32_t f, const double P[3]) {
    const ElemFace& face = c->Faces[f];
    if (face.IfFree != 1) return false;
    if (Point_Plane_Distance(P, face.Centroid(), face.Frame()[2]) > Contact_Detect_Tol) return false;
    if (!Elem_Face_Contains_Projection(c, f, P)) return false;
    return Faces_Each_Other(s, c, f);
}

// Steps 1 to 3 of the binding test: the face found, or -1.
int32_t Find_Target_Face(const ContactSpring* s, const BlockElement* c, const double P[3]) {
    int32_t f = -1;
    // The element's own finder goes first, and the scan in face order is the fallback. Nothing is
    // written to the spring, so the search can use this as a plain test.
    if (Elem_Find_Contact_Face(c, P, s, &f)) return f;
    for (int32_t j = 0; j < c->TotalFace; ++j) {
        if (Face_Takes_Point(s, c, j, P)) return j;
    }
    return -1;
}

// A contact the search has just made under large displacement starts from the geometry, never
// from what the spring held before: no shear, and the normal force of the penetration. The nodes
// stand where the last motion put them and the force pass adds that motion's increment to
// NormalDisp once more, so NormalDisp starts at the gap before it: the pass then holds the gap.
void Start_Touch_Contact(ContactSpring* s) {
    const BlockElement* t = s->TargetElem;
    const ElemFace& tf = t->Faces[s->TargetFace];
    const double* R = &tf.Frame()[0][0];
    double inc[3], d[3];
    for (int j = 0; j < 3; ++j) {
        inc[j] = s->Node->DeltDisp()[j];
        d[j] = s->Node->Coord()[j] - tf.Centroid()[j];
    }
    // Takes off the motion of the target point, so inc is the relative motion of the last step.
    // The weights must already belong to this face.
    for (int32_t k = 0; k < tf.NodeCount && k < 4; ++k)
        for (int j = 0; j < 3; ++j) inc[j] -= s->Weights[k] * t->Nodes[tf.Nodes[k]]->DeltDisp()[j];
    // A gap of -2e-4 now, reached with an increment of -5e-5, gives -1.5e-4; the force pass adds
    // the increment and is back at -2e-4. With Kn = 1e9 the starting force is 1.5e5. An open gap
    // starts with no force.
    const double before = Dot3(R + 6, d) - Dot3(R + 6, inc);  // signed gap, open > 0
    s->ShearDisp1 = s->ShearDisp2 = 0.0;
    s->NormalDisp = before;
    const double local[3] = {0.0, 0.0, s->Kn > 0.0 ? s->Kn * std::max(0.0, -before) : 0.0};
    Mat3T_Mul_Vec(R, local, s->Force);
    // The mark makes the elastic update cap the push by the penetration, which a bonded contact
    // does not need.
    s->TouchContact = 1;
}

void Unbind_If_Free(ContactSpring* s) {
    // A spring left without a target loses its force and its strengths, so a contact made later
    // starts without cohesion or tension.
    if (s->InContact != 0) return;
    for (int j = 0; j < 3; ++j) s->Force[j] = s->RefRelDisp[j] = 0.0;
    s->Cohesion = s->Tension = 0.0;
}

bool Shares_Node(const BlockElement* a, const BlockElement* b) {
    // Elements with a common node are already joined by the mesh. Nodes are compared by address,
    // so separate nodes at the same place do not count as shared.
    for (int32_t i = 0; i < a->TotalVertex; ++i)
        for (int32_t j = 0; j < b->TotalVertex; ++j)
            if (a->Nodes[i] == b->Nodes[j]) return true;
    return false;
}

struct Listed {
    BlockElement* elem;
    double dist;
};

// The candidate search of one spring; afterCutting takes the face neighbour as the direct
// target when the scan meets it.
void Search_One(ContactSpring* s, bool afterCutting, std::vector<Listed>& listed) {
    // Bound springs are skipped and keep the list of an earlier search.
    if (s->Active != 1 || s->InContact != 0) return;
    const BlockElement* own = s->Elem;
    if (!own || own->Model == Model_None || own->IfRigid != 0) return;
    int32_t lo[3], hi[3];
    // When no cell range is found the spring keeps its old list.
    if (!BlockCellGrid_Search_Range(s->Node->Coord(), lo, hi)) return;
    const CellGrid& g = BlockCellGrid;
    double P[3];
    Spring_Point(s, P);
    const ElemFace& ownFace = own->Faces[s->Face];
    const BlockElement* neighbour = afterCutting ? ownFace.NeighborElem : nullptr;
    // The buffer belongs to the calling thread and is reused from spring to spring, so it has to
    // be emptied here.
    listed.clear();
    BlockElement* direct = nullptr;
    for (int32_t i = lo[0]; i <= hi[0]; ++i)
        for (int32_t j = lo[1]; j <= hi[1]; ++j)
            for (int32_t k = lo[2]; k <= hi[2]; ++k)
                for (BlockElement* u : g.Cells[i][j][k].Elems) {
                    if (!u || u == own || u->Model == Model_None || u->IfFaceBroken != 1) continue;
                    if (Shares_Node(u, own)) continue;
                    if (If_Find_Contact_BDG != 0 && u->Group == own->Group) continue;
                    // An element can be listed in several cells. Method 2 drops repeats by Id,
                    // method 1 takes each meeting as it comes, and other values collect nothing.
                    if (Contact_Search_Method == 2) {
                        bool seen = false;
                        for (const Listed& l : listed)
                            if (l.elem->Id == u->Id) {
                                seen = true;
                                break;
                            }
                        if (seen) continue;
                    } else if (Contact_Search_Method != 1) {
                        continue;
                    }
                    listed.push_back({u, Distance3(P, u->Centroid)});
                    // Only the first direct target counts, but the scan goes on because the
                    // distance list needs the remaining elements.
                    if (direct) continue;
                    // With a known face neighbour only that element can be the direct target, and
                    // no geometry is tested for it.
                    if (neighbour) {
                        if (u == neighbour) direct = u;
                    } else if (Find_Target_Face(s, u, P) >= 0) {
                        direct = u;
                    }
                }
    // The stable sort keeps elements at equal distance in the order of the grid scan, so ties do
    // not change the list from run to run.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const Listed& a, const Listed& b) { return a.dist < b.dist; });
    // A negative size is taken as zero before the cast, which would otherwise turn it into a huge
    // number.
    const std::size_t keep =
        std::min(listed.size(), static_cast<std::size_t>(std::max(Target_Block_Array_Size, 0)));
    s->Candidates.clear();
    for (std::size_t n = 0; n < keep; ++n) s->Candidates.push_back(listed[n].elem);
    // The direct target is added after the cut, because a large block can touch the spring while
    // its centre is far away. With a size of 8 and a target ranked twelfth the list has nine
    // entries. A target that survived the cut stands in the list twice, which costs only a
    // repeated test.
    if (direct) s->Candidates.push_back(direct);
}

void Search_All(bool afterCutting) {
    const long count = static_cast<long>(Spring_Vector.size());
    // Filling the lists can run out of memory, and an exception may not leave an OpenMP region. It
    // is held here and thrown again on the calling thread.
    kelmor::ParallelFailure failure;
#pragma omp parallel num_threads(kelmor::Team_Size(count, kelmor::Team_Heavy_Items))
    {
        // One buffer for each thread, so the workers share none and its memory is reused.
        std::vector<Listed> listed;
#pragma omp for schedule(static)
        for (long i = 0; i < count; ++i) {
            failure.Guard(
                [&] { Search_One(Spring_Vector[static_cast<std::size_t>(i)], afterCutting, listed); });
        }
    }
    failure.Rethrow();
}

}  // namespace

void Spring_Point(const ContactSpring* s, double out[3]) {
    const double* c = s->Elem->Faces[s->Face].Centroid();
    const double r = Shrunken_Ratio;
    // Moves the node a little towards the face centre, so that its projection does not fall right
    // on an edge or corner of the target. A ratio of 0.1, node at 1 and centre at 0 give 0.9.
    for (int j = 0; j < 3; ++j) out[j] = (1.0 - r) * s->Node->Coord()[j] + r * c[j];
}

bool TryBindSpring(ContactSpring* s, BlockElement* c) {
    if (!c) return false;
    double P[3];
    Spring_Point(s, P);
    int32_t f = -1;
    if (!Elem_Find_Contact_Face(c, P, s, &f)) f = -1;
    // A face with a node count other than 2, 3 or 4 binds nothing; the scan goes on.
    auto bindTo = [&](int32_t face) {
        const ElemFace& tf = c->Faces[face];
        // The weights use the true node position; the shrunken point serves only to choose the
        // face.
        const double* p = s->Node->Coord();
        for (double& w : s->Weights) w = 0.0;
        if (tf.NodeCount == 3) {
            Triangle_Area_Coords(Node_Coord(c, tf.Nodes[0]), Node_Coord(c, tf.Nodes[1]),
                                 Node_Coord(c, tf.Nodes[2]), p, s->Weights);
        } else if (tf.NodeCount == 4) {
            Elem_QuadFace_Weights_To_Spring(c, face, s, p);
        } else if (tf.NodeCount == 2) {
            Elem_EdgeFace_Weights_To_Spring(c, face, s, p);
        } else {
            return false;
        }
        // The contact fields are set only once the face has a usable node count, so a refused face
        // does not become the target.
        s->TargetElem = c;
        s->TargetFace = face;
        s->InContact = 1;
        // Comes after the target and the weights are set, since the starting gap is computed from
        // both. In small displacement the spring keeps the force it has.
        if (Large_Displace == 1)
            Start_Touch_Contact(s);
        else
            s->TouchContact = 0;
        return true;
    };
    if (f >= 0 && bindTo(f)) return true;
    // Reached when the finder gave no face or one that cannot be bound; the remaining faces are
    // tried in order until one binds.
    for (int32_t j = 0; j < c->TotalFace; ++j) {
        if (Face_Takes_Point(s, c, j, P) && bindTo(j)) return true;
    }
    return false;
}

void SearchPotentialElemsForSpring(ContactSpring* s) {
    std::vector<Listed> listed;
    Search_One(s, false, listed);
}

void SearchSpringPotentialElems() {
    Search_All(false);
}

void SearchSpringPotentialElemsAfterCutting() {
    Search_All(true);
}

void SetSpringContactFromFaceNeighbour() {
    for (ContactSpring* s = Spring_List.first; s; s = s->Next) {
        if (s->Active != 1 || s->InContact != 0) continue;
        if (!s->Elem || s->Elem->Model == Model_None || s->Elem->IfRigid != 0) continue;
        const ElemFace& face = s->Elem->Faces[s->Face];
        if (!face.NeighborElem || face.NeighborElem->Model == Model_None || face.NeighborFace == -1) continue;
        // Names only the target and a single candidate. InContact stays 0, so a later binding step
        // still has to make the contact.
        s->TargetElem = face.NeighborElem;
        s->TargetFace = face.NeighborFace;
        s->Candidates.assign(1, face.NeighborElem);
    }
}

void InitSpringContacts() {
    const long count = static_cast<long>(Spring_Vector.size());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (long i = 0; i < count; ++i) {
        ContactSpring* s = Spring_Vector[static_cast<std::size_t>(i)];
        if (s->Active != 1) continue;
        // Every active spring starts unbound, so a contact from before does not survive unless it
        // is found again below.
        s->InContact = 0;
        const ElemFace& face = s->Elem->Faces[s->Face];
        // A known neighbour face is a bonded joint and is bound without any geometric test.
        // Strengths stay, since only an unbound spring loses them.
        if (face.NeighborElem && face.NeighborFace != -1) {
            BlockElement* n = face.NeighborElem;
            const ElemFace& tf = n->Faces[face.NeighborFace];
            s->InContact = 1;
            s->TouchContact = 0;
            s->TargetElem = n;
            s->TargetFace = face.NeighborFace;
            for (double& w : s->Weights) w = 0.0;
            // Matching faces have nodes in pairs at the start, so the target node at the same
            // initial position within 1e-5 takes the whole weight and the others none.
            for (int32_t k = 0; k < tf.NodeCount && k < 4; ++k)
                s->Weights[k] = Distance3(n->Nodes[tf.Nodes[k]]->Coord0, s->Node->Coord0) < 1e-5 ? 1.0 : 0.0;
        } else {
            for (BlockElement* c : s->Candidates)
                if (TryBindSpring(s, c)) break;
        }
        Unbind_If_Free(s);
    }
}

void FindTargetForSpring(ContactSpring* s) {
    if (s->Active != 1) return;
    // InContact is not tested here, so a bound spring is tried again; if nothing binds, its
    // InContact stays as it was.
    for (BlockElement* c : s->Candidates)
        if (TryBindSpring(s, c)) break;
    Unbind_If_Free(s);
}

void RenewSpringTarget(ContactSpring* s) {
    if (s->InContact == 1) return;
    // Cleared first, so a spring that finds nothing does not keep pointing at its former target.
    s->TargetElem = nullptr;
    for (BlockElement* c : s->Candidates) {
        if (!c || c->Model == Model_None) continue;
        if (TryBindSpring(s, c)) break;
    }
    Unbind_If_Free(s);
}

void ReattachSpringToLastTarget(ContactSpring* s) {
    BlockElement* c = s->TargetElem;
    if (!c || c->Model == Model_None) return;
    // Tests only the last target and keeps TargetElem on a miss; the caller then goes through the
    // candidates.
    TryBindSpring(s, c);
}

void ReleaseSeparatedSpringContacts() {
    const long count = static_cast<long>(Spring_Vector.size());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (long i = 0; i < count; ++i) {
        ContactSpring* s = Spring_Vector[static_cast<std::size_t>(i)];
        if (s->Active != 1 || !s->Elem || s->Elem->Model == Model_None || s->Model == Interface_HydroSupport)
            continue;
        // Unbound springs use the same pass to look for a new target among their candidates.
        if (s->InContact != 1) {
            RenewSpringTarget(s);
            continue;
        }
        if (s->BrokenTypeNow <= 0) continue;
        // Only a failing spring that has lost cohesion or tension may let go; one that still holds
        // both stays bound however far it has moved.
        if (!(std::fabs(s->Cohesion) < 1e-12 || std::fabs(s->Tension) < 1e-12)) continue;
        const BlockElement* t = s->TargetElem;
        const ElemFace& tf = t->Faces[s->TargetFace];
        double d[3];
        // Displacement of the node relative to the point of the target face it is tied to, with
        // the weights of the present contact.
        for (int j = 0; j < 3; ++j) d[j] = s->Node->Displace()[j];
        for (int32_t k = 0; k < tf.NodeCount; ++k)
            for (int j = 0; j < 3; ++j) d[j] -= s->Weights[k] * t->Nodes[tf.Nodes[k]]->Displace()[j];
        double moved[3] = {d[0] - s->RefRelDisp[0], d[1] - s->RefRelDisp[1], d[2] - s->RefRelDisp[2]};
        // Counts movement since the last renewal, not since the start. With a tolerance of 0.01 a
        // spring is looked at again after moving 0.005.
        if (std::sqrt(Dot3(moved, moved)) < 0.5 * Contact_Detect_Tol) continue;
        s->InContact = 0;
        // The new reference is set before the rebinding, so the next check measures from here. If
        // no target is found, Unbind_If_Free sets it back to zero.
        for (int j = 0; j < 3; ++j) s->RefRelDisp[j] = d[j];
        // The last target goes first because RenewSpringTarget clears it; when this binds, the
        // renewal returns at once and the candidates are not searched.
        ReattachSpringToLastTarget(s);
        RenewSpringTarget(s);
    }
}

void TransferSplitFaceSprings(BlockElement* E, BlockElement* N, int32_t k) {
    const double tol = 0.001 * std::sqrt(N->Volume);
    for (int32_t f = 0; f < E->TotalFace; ++f) {
        ElemFace& face = E->Faces[f];
        if (face.IfFree != 1) continue;
        // A free face with local node k among its first two nodes hands its springs to the face of
        // N whose centroid lies at the same place. Springs on the other free faces are deleted.
        if (face.NodeCount > 1 && (face.Nodes[0] == k || face.Nodes[1] == k)) {
            for (int32_t g = 0; g < N->TotalFace; ++g) {
                ElemFace& ng = N->Faces[g];
                if (Distance3(ng.Centroid(), face.Centroid()) > tol) continue;
                for (int32_t i = 0; i < face.NodeCount; ++i) {
                    ContactSpring* s = face.Springs()[i];
                    if (!s) continue;
                    s->Elem = N;
                    s->Face = g;
                    const double* x = E->Nodes[face.Nodes[i]]->Coord();
                    for (int32_t m = 0; m < ng.NodeCount; ++m) {
                        BlockNode* node = N->Nodes[ng.Nodes[m]];
                        // The node is matched by position, since the two elements number their
                        // nodes separately.
                        if (Distance3(node->Coord(), x) > tol) continue;
                        ng.Set_Spring(m, s);
                        s->Node = node;
                        // A moved spring counts as failed from this iteration and takes its
                        // strengths from the new element. The friction angle is in degrees: 30
                        // gives a coefficient of about 0.577.
                        s->BrokenIter = Iter_Now;
                        s->Cohesion = N->Cohesion;
                        s->Tension = N->Tension;
                        s->Friction = std::tan(Pi * N->FrictionAngle / 180.0);
                    }
                }
            }
        } else {
            for (int32_t i = 0; i < face.NodeCount; ++i) {
                ContactSpring* s = face.Springs()[i];
                if (!s) continue;
                // The slot is emptied before the deletion, so the face does not hold a pointer to
                // a removed spring.
                face.Set_Spring(i, nullptr);
                Spring_Delete(s);
            }
        }
    }
}

void RenewEdgeSpringContacts() {
    // Edges that need work are gathered first on one thread, so the parallel loop divides only
    // real work among the workers.
    std::vector<std::size_t> work;
    for (std::size_t i = 0; i < EdgeSpringArray.size(); ++i) {
        EdgeSpring& es = EdgeSpringArray[i];
        const ContactSpring* A = es.SpringA;
        const ContactSpring* B = es.SpringB;
        if (!A || !B || !A->Elem) continue;
        if (A->Elem->Model == Model_None || A->Elem->IfRigid == 1) {
            es.EdgeContacts.clear();
            continue;
        }
        // Two end springs on the same block already carry this edge, so no crossing is looked for.
        if (A->InContact == 1 && B->InContact == 1 && A->TargetElem == B->TargetElem) continue;
        work.push_back(i);
    }
    // A full grid search runs every Renew_Interval iterations; with 100 it runs at 200 and not at
    // 201. An interval of 0 turns it off and avoids a division by zero.
    const bool renewal = Renew_Interval != 0 && Iter_Now % Renew_Interval == 0;
    const long count = static_cast<long>(work.size());
    // Memory running out on a worker ends the loop after the region; std::bad_alloc goes on to
    // the caller (no exception may leave the region).
    kelmor::ParallelFailure failure;
#pragma omp parallel num_threads(kelmor::Team_Size(count, kelmor::Team_Heavy_Items))
    {
        std::vector<BlockElement*> cands;
#pragma omp for schedule(static)
        for (long w = 0; w < count; ++w) {
            // After a failure on one worker the remaining iterations pass without work, since a
            // parallel loop cannot be left early.
            if (failure.Failed()) continue;
            try {
                EdgeSpring& es = EdgeSpringArray[work[static_cast<std::size_t>(w)]];
                const ContactSpring* A = es.SpringA;
                const ContactSpring* B = es.SpringB;
                const BlockElement* E = A->Elem;
                const double* ownN = E->Faces[A->Face].Frame()[2];
                double PA[3], PB[3];
                const double* c = E->Faces[A->Face].Centroid();
                for (int j = 0; j < 3; ++j) {
                    PA[j] = (1.0 - Shrunken_Ratio) * A->Node->Coord()[j] + Shrunken_Ratio * c[j];
                    PB[j] = (1.0 - Shrunken_Ratio) * B->Node->Coord()[j] + Shrunken_Ratio * c[j];
                }
                cands.clear();
                if (!renewal) {
                    cands = A->Candidates;
                    for (BlockElement* b : B->Candidates) {
                        bool seen = false;
                        // The two lists are merged by Id, because the end springs usually share
                        // candidates. Empty entries can get through and are skipped below.
                        for (BlockElement* x : cands)
                            if (x && b && x->Id == b->Id) seen = true;
                        if (!seen) cands.push_back(b);
                    }
                } else {
                    double lo[3], hi[3];
                    for (int j = 0; j < 3; ++j) {
                        lo[j] = std::min(PA[j], PB[j]);
                        hi[j] = std::max(PA[j], PB[j]);
                    }
                    GetPotentialElemNearBox(lo, hi, cands);
                }
                for (BlockElement* G : cands) {
                    if (!G || G == E || G->Model == Model_None) continue;
                    // Chooses the face whose normal opposes the own face most, that is, the lowest
                    // dot product. The start value of 100 lies above any product of unit normals,
                    // so the first face always replaces it.
                    int32_t F = -1;
                    double best = 100.0;
                    for (int32_t f = 0; f < G->TotalFace; ++f) {
                        const double d = Dot3(G->Faces[f].Frame()[2], ownN);
                        if (d < best) {
                            best = d;
                            F = f;
                        }
                    }
                    if (F < 0) continue;
                    const ElemFace& tf = G->Faces[F];
                    int added = 0;
                    // At most two new crossings for each candidate in one call, as a straight edge
                    // enters and leaves a convex face.
                    for (int32_t j = 0; j < tf.NodeCount && added < 2; ++j) {
                        // The remainder closes the outline: on a face of four nodes the last edge
                        // runs from node 3 back to node 0.
                        const int32_t la = tf.Nodes[j], lb = tf.Nodes[(j + 1) % tf.NodeCount];
                        const double* T1 = G->Nodes[la]->Coord();
                        const double* T2 = G->Nodes[lb]->Coord();
                        double u[3], v[3];
                        for (int q = 0; q < 3; ++q) {
                            u[q] = PA[q] - PB[q];
                            v[q] = T1[q] - T2[q];
                        }
                        Normalize3(u);
                        Normalize3(v);
                        // Edges within about 2.6 degrees of parallel have no reliable common
                        // normal, and their cross product is close to zero.
                        if (!(std::fabs(Dot3(u, v)) < 0.999)) continue;
                        double n[3];
                        Cross3(u, v, n);
                        Normalize3(n);
                        // Turned against the own face normal, so it points from the target towards
                        // the own block, like the outward target normal of a face contact.
                        if (Dot3(n, ownN) > 0.0)
                            for (double& x : n) x = -x;
                        // Any point on each edge will do, because the normal is perpendicular to
                        // both edges and the distance along it is the same.
                        double gap[3] = {PA[0] - T1[0], PA[1] - T1[1], PA[2] - T1[2]};
                        if (std::fabs(Dot3(n, gap)) > Contact_Detect_Tol) continue;
                        double frame[9], t2[3];
                        // The rows are the own edge, a second tangent and the normal. In this
                        // frame both edges have a constant third coordinate, so their crossing is
                        // a plane problem in the first two.
                        Cross3(n, u, t2);
                        Normalize3(t2);
                        for (int q = 0; q < 3; ++q) {
                            frame[q] = u[q];
                            frame[3 + q] = t2[q];
                            frame[6 + q] = n[q];
                        }
                        double a1[3], a2[3], b1[3], b2[3], x[3], pa[2], pb[2];
                        Mat3_Mul_Vec(frame, PA, a1);
                        Mat3_Mul_Vec(frame, PB, a2);
                        Mat3_Mul_Vec(frame, T1, b1);
                        Mat3_Mul_Vec(frame, T2, b2);
                        if (!Segment_Intersect_2D(a1, a2, b1, b2, x, pa, pb)) continue;
                        bool dup = false;
                        // Contacts from earlier calls stay in the list, so the same target edge,
                        // in either node order, must not be added again.
                        for (const EdgeContact& ec : es.EdgeContacts)
                            if (ec.TargetElem == G && ((ec.TargetNodeA == la && ec.TargetNodeB == lb) ||
                                                       (ec.TargetNodeA == lb && ec.TargetNodeB == la)))
                                dup = true;
                        if (dup) continue;
                        EdgeContact ec;
                        ec.WeightA = pa[0];
                        ec.WeightB = pa[1];
                        ec.TargetWeightA = pb[0];
                        ec.TargetWeightB = pb[1];
                        ec.TargetNodeA = la;
                        ec.TargetNodeB = lb;
                        ec.TargetElem = G;
                        ec.TargetFace = F;
                        for (int q = 0; q < 9; ++q) ec.Frame[q] = frame[q];
                        es.EdgeContacts.push_back(ec);
                        ++added;
                    }
                }
            } catch (...) {
                failure.Capture();
            }
        }
    }
    failure.Rethrow();
}
