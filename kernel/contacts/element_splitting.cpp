/*
 * Lets cracks run through triangles. Once per cycle SplitCrackedElements walks the elements;
 * ElemCrackCriterion turns the stress into a crack normal, and CrackElementOrSplit picks the face
 * or median that fits this normal best. A face is opened by changing its springs, while a median
 * cut makes a second element with new nodes and springs. The cut depends on its order: nodal
 * shares are taken from the whole triangle first, old springs are handed over before new ones are
 * made, and new springs need the renewed geometry of both halves. The global node, element and
 * spring lists grow meanwhile, so no other thread may be walking them.
 */
#include "kernel/contacts/element_splitting.h"

#include <cmath>
#include <memory>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/constitutive_models.h"
#include "kernel/blocks/element_attributes.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/blocks/stress_update.h"
#include "kernel/contacts/contact_search.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/contacts/interface_models.h"
#include "kernel/core/matrix.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "kernel/setup/block_materials.h"

namespace {

// The springs of Model 1 on a face become breakable (Model 2, failed now) when broken, else
// stay linear; their strengths are the element's.
void Open_Face_Springs(ElemFace& face, const BlockElement* e, bool broken) {
    for (int32_t m = 0; m < face.NodeCount; ++m) {
        ContactSpring* s = face.Springs()[m];
        // A spring that is already breakable is left alone, so a second crack on the same face
        // does not give it back its strengths.
        if (!s || s->Model != Interface_Linear) continue;
        s->Model = broken ? Interface_BrittleMC : Interface_Linear;
        // -1 stands for not broken. An unbroken spring stays linear but still receives the
        // element's strengths.
        s->BrokenIter = broken ? Iter_Now : -1;
        s->Cohesion = e->Cohesion;
        s->Tension = e->Tension;
        s->Friction = std::tan(e->FrictionAngle * Pi / 180.0);
    }
}

// Half of a triangle's share of one node: mass, node volume, stiffness sum and gravity load.
struct HalfShare {
    double mass = 0.0, volume = 0.0, stiffness = 0.0, gravity[3] = {};
};

// A median cuts a triangle into two halves of equal area: each node's share of the whole is
// halved, one half staying at the node and the other moving to the node that takes its slot in
// the other half. Halving is exact, so the totals stay to the rounding of one addition.
void Move_Half_Share(BlockNode* from, BlockNode* to, const HalfShare& h) {
    from->Mass() -= h.mass;
    to->Mass() += h.mass;
    from->NodeVolume -= h.volume;
    to->NodeVolume += h.volume;
    from->VMass() -= h.stiffness;
    to->VMass() += h.stiffness;
    for (int a = 0; a < 3; ++a) {
        from->GravityForce()[a] -= h.gravity[a];
        to->GravityForce()[a] += h.gravity[a];
    }
}

// The node's entry for element `from` now names `to`, at the same local index.
void Replace_Neighbour(BlockNode* n, const BlockElement* from, BlockElement* to) {
    // The table is copied, emptied and refilled in the same order, so the entries of other
    // elements keep their places.
    std::vector<NodeElemRef> refs;
    for (const NodeElemRef r : n->NeighborElems) refs.push_back(r);
    n->NeighborElems.clear();
    for (NodeElemRef r : refs) {
        if (r.Elem == from) r.Elem = to;
        n->NeighborElems.push_back(r);
    }
}

// Copies the state first and clears the sums afterwards; in the other order the copy would bring
// the source's mass and loads back. The node starts with zero mass, volume and stiffness, which
// Move_Half_Share then fills. The caller has to add its element reference to match the count of 1.
BlockNode* New_Node_From(const BlockNode* source) {
    BlockNode* n = BlockNode_New();
    BlockNode_Copy_State(source, n);
    n->Id = ++Total_Node_Num;
    n->Mass() = n->VMass() = n->NodeVolume = 0.0;
    for (int a = 0; a < 3; ++a) n->GravityForce()[a] = n->InternalForce()[a] = 0.0;
    n->NeighborElemCount() = 1;
    Node_List_Append(n);
    Node_Vector.push_back(n);
    return n;
}

// The mid node of the cut: means of the edge's end nodes, fixed only where both are.
BlockNode* New_Mid_Node(const BlockNode* A, const BlockNode* B, const double M[3]) {
    // Fields not averaged below keep what was copied from A.
    BlockNode* P = New_Node_From(A);
    auto mean = [](double a, double b) { return 0.5 * (a + b); };
    for (int a = 0; a < 3; ++a) {
        P->Coord0[a] = mean(A->Coord0[a], B->Coord0[a]);
        P->Coord()[a] = M[a];
        P->Displace()[a] = mean(A->Displace()[a], B->Displace()[a]);
        P->DeltDisp()[a] = mean(A->DeltDisp()[a], B->DeltDisp()[a]);
        P->Velocity()[a] = mean(A->Velocity()[a], B->Velocity()[a]);
        P->Acceleration()[a] = mean(A->Acceleration()[a], B->Acceleration()[a]);
        P->InternalForceShow()[a] = mean(A->InternalForceShow()[a], B->InternalForceShow()[a]);
        P->UnbalancedForce()[a] = mean(A->UnbalancedForce()[a], B->UnbalancedForce()[a]);
        // The edge's applied loads stay at A and B, so the new node brings no extra load.
        P->AppliedForce()[a] = 0.0;
        P->IfApplyForce()[a] = 1;
        // Decided axis by axis: with A fixed in x and y and B in x only, the mid node is fixed in
        // x and free in y.
        const bool fixed = A->IfFixVel()[a] == 1 && B->IfFixVel()[a] == 1;
        P->IfFixVel()[a] = fixed ? 1 : 0;
        P->FixedVel()[a] = fixed ? mean(A->FixedVel()[a], B->FixedVel()[a]) : 0.0;
    }
    P->LocalDamp() = mean(A->LocalDamp(), B->LocalDamp());
    P->PoreP() = mean(A->PoreP(), B->PoreP());
    NodeAverages& p = Node_Averages_For_Store(P);
    const NodeAverages& a = Node_Averages(A);
    const NodeAverages& b = Node_Averages(B);
    for (int c = 0; c < 6; ++c) {
        p.Strain[c] = mean(a.Strain[c], b.Strain[c]);
        p.Stress[c] = mean(a.Stress[c], b.Stress[c]);
        p.DeltStrain[c] = mean(a.DeltStrain[c], b.DeltStrain[c]);
    }
    return P;
}

bool Face_Has_Local(const ElemFace& face, int32_t local) {
    for (int32_t m = 0; m < face.NodeCount; ++m)
        if (face.Nodes[m] == local) return true;
    return false;
}

// New springs on every face of E holding the local node, Model by the crack state.
void New_Springs_On_Faces_Of(BlockElement* E, int32_t local, bool broken) {
    // For a cut half, `local` is the slot of its mid node, so this reaches the cut face and the
    // half of the opposite edge. The remaining face does not hold that node and keeps its springs.
    for (int32_t f = 0; f < E->TotalFace; ++f) {
        ElemFace& face = E->Faces[f];
        if (!Face_Has_Local(face, local)) continue;
        face.IfFree = 1;
        for (int32_t m = 0; m < face.NodeCount; ++m) {
            ContactSpring* s = ContactSpring_New();
            face.Set_Spring(m, s);
            CreateSplitSpring(s, E, f, m);
            // Set after CreateSplitSpring, which resets BrokenIter to -1 and would undo the crack
            // mark.
            s->Model = broken ? Interface_BrittleMC : Interface_Linear;
            s->BrokenIter = broken ? Iter_Now : -1;
            Spring_List_Append(s);
            Spring_Vector.push_back(s);
        }
    }
}

// Called for the two halves only when both have their springs and geometry.
void Search_Face_Springs(BlockElement* E) {
    for (int32_t f = 0; f < E->TotalFace; ++f)
        for (int32_t m = 0; m < E->Faces[f].NodeCount; ++m)
            if (ContactSpring* s = E->Faces[f].Springs()[m]) {
                SearchPotentialElemsForSpring(s);
                FindTargetForSpring(s);
            }
}

}  // namespace

// Principal stresses are used in rising order, s[0] the smallest and s[2] the largest, with
// tension positive. The tensile test comes first, so an element that meets both conditions gets
// the tensile normal.
bool ElemCrackCriterion(const BlockElement* e, double normal[3]) {
    for (double c : e->Stress)
        if (!std::isfinite(c)) return false;
    double s[3] = {}, d[9] = {};
    Cal_Principal_Stress(e->Stress, s, d);
    const double* dMin = d;
    const double* dMid = d + 3;
    const double* dMax = d + 6;
    if (s[2] >= e->Tension) {
        for (int a = 0; a < 3; ++a) normal[a] = dMax[a];
        return true;
    }
    // Mohr-Coulomb in the principal stresses. Only the shear clause: its mirror image would
    // crack elements under pure confining pressure.
    const double phi = e->FrictionAngle * Pi / 180.0, c = e->Cohesion;
    // Example with friction angle 30 and cohesion 1: for s[0] = -6 and s[2] = -1, A = 5 is below
    // 3.5 + 1.73 and nothing cracks; for s[0] = -7, A = 6 exceeds 4 + 1.73 and the element cracks.
    const double A = s[2] - s[0], B = -(s[2] + s[0]);
    if (A - (B * std::sin(phi) + 2.0 * c * std::cos(phi)) < 0.0) return false;
    const double t = phi / 2.0;
    double na[3], nb[3];
    // Each system prescribes the cosines of the angles between the normal and the three principal
    // axes. For a friction angle of 30 the two solutions are 0.866 along dMax and plus or minus
    // 0.5 along dMin: the two conjugate shear planes.
    const double sa[12] = {dMax[0], dMax[1], dMax[2], std::cos(Pi / 4 - t),
                           dMin[0], dMin[1], dMin[2], std::cos(Pi / 4 + t),
                           dMid[0], dMid[1], dMid[2], 0.0};
    const double sb[12] = {dMax[0], dMax[1], dMax[2], std::cos(Pi / 4 - t),
                           dMin[0], dMin[1], dMin[2], std::cos(3 * Pi / 4 - t),
                           dMid[0], dMid[1], dMid[2], 0.0};
    Solve_Linear3_Cramer(sa, na);
    Solve_Linear3_Cramer(sb, nb);
    // Also normalises na and nb in place, so the choice below works on unit vectors.
    const double ma = CrackOpeningMeasure(e, na), mb = CrackOpeningMeasure(e, nb);
    // False for a NaN measure as well, so when an opening cannot be computed the mean of both
    // normals is taken, which lies along dMax.
    const bool apart = std::fabs(ma - mb) > 1e-12;
    for (int a = 0; a < 3; ++a)
        normal[a] = mb > ma && apart ? na[a] : ma > mb && apart ? nb[a] : 0.5 * (na[a] + nb[a]);
    return true;
}

// Compares the mean displacement of the nodes on either side of the plane. A result near 1 means
// the halves part along n, one near 0 that they slide along the plane.
double CrackOpeningMeasure(const BlockElement* e, double n[3]) {
    double plus[3] = {}, minus[3] = {};
    int np = 0, nm = 0;
    for (int32_t i = 0; i < e->TotalVertex; ++i) {
        const BlockNode* node = e->Nodes[i];
        const double rel[3] = {node->Coord()[0] - e->Centroid[0], node->Coord()[1] - e->Centroid[1],
                               node->Coord()[2] - e->Centroid[2]};
        // A node lying exactly in the plane counts to the plus side. Only the sign matters here,
        // so n need not have unit length yet.
        double* sum = Dot3(rel, n) >= 0.0 ? (++np, plus) : (++nm, minus);
        for (int a = 0; a < 3; ++a) sum[a] += node->Displace()[a];
    }
    double r[3];
    for (int a = 0; a < 3; ++a) r[a] = plus[a] / np - minus[a] / nm;
    Normalize3(n);
    Normalize3(r);
    return std::fabs(Dot3(n, r));
}

// Faces and medians compete through |p . normal|, so 1 is a perfect fit and the sign of a normal
// has no effect. A median must be strictly better than the best face to win, and ties therefore go
// to the face.
void CrackElementOrSplit(BlockElement* e, const double p[3]) {
    double best = -1e10;
    int32_t bestFace = -1, bestMedian = -1;
    double bestMid[3] = {};
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        const double v = std::fabs(Dot3(p, e->Faces[f].Normal()));
        if (v > best) best = v, bestFace = f;
    }
    // With SplitLimit 3, a triangle can be cut at SplitCount 0 or 1; at 2 only its faces can open.
    // With SplitLimit 1 there are no cuts at all.
    if (SplitLimit > 1 && Elem_Cold(e).SplitCount < SplitLimit - 1 && e->TotalVertex == 3) {
        for (int k = 0; k < 3; ++k) {
            // k is the corner the median starts from, and j and l are the ends of the opposite
            // edge with midpoint M.
            const int j = (k + 1) % 3, l = (k + 2) % 3;
            const double* xk = e->Nodes[k]->Coord();
            const double* xj = e->Nodes[j]->Coord();
            const double* xl = e->Nodes[l]->Coord();
            double M[3], u[3], edge[3], w[3], q[3];
            for (int a = 0; a < 3; ++a) {
                M[a] = 0.5 * (xj[a] + xl[a]);
                u[a] = xk[a] - M[a];
                edge[a] = xj[a] - xl[a];
            }
            Plane_Normal_And_Tangent(u, edge, w, q);
            // q serves as the normal of the cut through corner k and M.
            const double v = std::fabs(Dot3(p, q));
            if (v > best) {
                best = v, bestMedian = k, bestFace = -1;
                for (int a = 0; a < 3; ++a) bestMid[a] = M[a];
            }
        }
    }
    // With SplitAngle 30, best must reach 0.866: a plane within 30 degrees of the wanted one
    // breaks at once, a poorer fit gets linear springs.
    const bool broken = best >= std::cos(SplitAngle * Pi / 180.0);
    if (bestMedian >= 0) {
        // Counted before the cut, because the new half copies the count from e; both halves then
        // carry the raised value.
        Ensure_Elem_Cold(e).SplitCount += 1;
        SplitElementAlongMedian(e, bestMedian, (bestMedian + 1) % 3, (bestMedian + 2) % 3, bestMid, broken);
        return;
    }
    if (bestFace < 0) return;
    ElemFace& face = e->Faces[bestFace];
    // A face whose IfFree is not 1 has no joint to open, and the crack is dropped for this cycle.
    if (face.IfFree != 1) return;
    Open_Face_Springs(face, e, broken);
    // The other side of the joint has springs of its own, which take the strengths of their own
    // element.
    if (face.NeighborElem && face.NeighborFace != -1)
        Open_Face_Springs(face.NeighborElem->Faces[face.NeighborFace], face.NeighborElem, broken);
}

// T has the corners N, A and B at slots k, j and l. Afterwards the new S is V, A, P and the
// shrunken T is N, P2, B, where V sits at N while P and P2 both sit at M. The slots are kept, so
// both halves go round in the same sense as the whole triangle did.
BlockElement* SplitElementAlongMedian(BlockElement* T, int k, int j, int l, const double M[3], bool broken) {
    BlockNode* N = T->Nodes[k];
    BlockNode* A = T->Nodes[j];
    BlockNode* B = T->Nodes[l];
    // Half of the whole triangle's share of each of its nodes, from the weights its nodes' sums
    // were formed with.
    const double stiffPerVolume = Elem_Stiffness_Per_Volume(T, Elem_Critical_Height(T));
    double gravityPerMass[3] = {};
    // Without a model or without mass the rate stays 0, and no gravity load is moved.
    if (T->Model != Model_None && N->Mass() > 0.0)
        for (int a = 0; a < 3; ++a) gravityPerMass[a] = N->GravityForce()[a] / N->Mass();
    HalfShare half[3];
    for (int i = 0; i < 3; ++i) {
        // Example: a NodeWeight of 0.4 and a Density of 2500 give w = 0.2 and a half share of 500
        // in mass.
        const double w = 0.5 * T->NodeWeight[i];
        half[i].mass = w * T->Density;
        half[i].volume = w;
        half[i].stiffness = w * stiffPerVolume;
        for (int a = 0; a < 3; ++a) half[i].gravity[a] = half[i].mass * gravityPerMass[a];
    }

    // Corner copy: the applied load of the corner is halved between the two.
    BlockNode* V = New_Node_From(N);
    for (int a = 0; a < 3; ++a) V->AppliedForce()[a] = N->AppliedForce()[a] = 0.5 * N->AppliedForce()[a];
    BlockNode* P = New_Mid_Node(A, B, M);

    BlockElement* S = BlockElement_Construct(BlockElement_New());
    const double point[3] = {T->Centroid[0], T->Centroid[1], T->Centroid[2]};
    BlockElement_Init_Type(S, ElemType_Triangle, point);
    CopyElementAttributes(T, S);
    S->IfUsed = T->IfUsed;
    Set_Elem_Cold(S, &ElemCold::SplitCount, Elem_Cold(T).SplitCount);
    S->IfFaceBroken = T->IfFaceBroken;
    Elem_Vector.push_back(S);
    ++Block_Arrays_Generation;
    Elem_Init_Face_Table(S);
    // S starts with free faces, no neighbours and no springs; the single link it inherits is made
    // further down.
    for (int32_t f = 0; f < S->TotalFace; ++f) {
        S->Faces[f].NeighborElem = nullptr;
        S->Faces[f].NeighborFace = -1;
        S->Faces[f].IfFree = 1;
        for (int32_t k = 0; k < Max_Face_Node; ++k) S->Faces[f].Set_Spring(k, nullptr);
    }
    BlockNode* sNodes[3];
    sNodes[k] = V, sNodes[j] = A, sNodes[l] = P;
    for (int i = 0; i < 3; ++i) {
        S->Nodes[i] = sNodes[i];
        S->NodeIds[i] = sNodes[i]->Id;
    }
    Elem_Renew_Geometry(S);
    static const int32_t kTriangleCells[1][4] = {{0, 1, 2, 0}};
    Elem_Init_SubCells_Tri(S, kTriangleCells);
    for (int c = 0; c < 6; ++c) {
        // The new half starts from the strain and stress of the triangle it was cut from.
        S->SubCells[0].Strain[c] = T->SubCells[0].Strain[c];
        S->SubCells[0].Stress[c] = T->SubCells[0].Stress[c];
    }

    // The neighbour across the edge N-A now borders S; the faces of T through the new corner
    // slot j (the cut and its half of the opposite edge) have no neighbour.
    for (int32_t f = 0; f < T->TotalFace; ++f) {
        ElemFace& face = T->Faces[f];
        if (!Face_Has_Local(face, j)) continue;
        if (Face_Has_Local(face, k) && face.NeighborElem && face.NeighborFace != -1)
            for (int32_t g = 0; g < S->TotalFace; ++g)
                if (Face_Has_Local(S->Faces[g], k) && Face_Has_Local(S->Faces[g], j)) {
                    // The link is changed from both sides: S points to the neighbour, and the
                    // neighbour's face points back to S instead of T.
                    ElemFace& across = face.NeighborElem->Faces[face.NeighborFace];
                    S->Faces[g].NeighborElem = face.NeighborElem;
                    S->Faces[g].NeighborFace = face.NeighborFace;
                    across.NeighborElem = S;
                    across.NeighborFace = g;
                }
        face.NeighborElem = nullptr;
        face.NeighborFace = -1;
    }
    // Must come before New_Springs_On_Faces_Of, which sets new springs on the faces of T at slot
    // j, among them the former N-A face.
    TransferSplitFaceSprings(T, S, k);

    // A second node at the same place as P, so that the two halves can move apart at the cut.
    BlockNode* P2 = New_Node_From(P);
    T->Nodes[j] = P2;
    T->NodeIds[j] = P2->Id;
    // T has shrunk: its centroid and face normals must be current before CreateSplitSpring uses
    // them.
    Elem_Renew_Geometry(T);
    for (int32_t s = 0; s < T->TotalSubCell; ++s) Renew_SubCell_Geometry_Tri(T, s);

    // S holds V, A and P at slots k, j and l; T holds N, P' and B. The nodes' element tables
    // follow, so that the step and the nodal averages see the halves.
    Replace_Neighbour(A, T, S);
    V->NeighborElems.push_back({S, k});
    P->NeighborElems.push_back({S, l});
    P2->NeighborElems.push_back({T, j});
    Move_Half_Share(N, V, half[k]);
    // P2 took A's slot in T, and P took B's slot in S, hence these pairs.
    Move_Half_Share(A, P2, half[j]);
    Move_Half_Share(B, P, half[l]);

    New_Springs_On_Faces_Of(S, l, broken);
    New_Springs_On_Faces_Of(T, j, broken);
    Link_Element_Siblings(T);
    Link_Element_Siblings(S);
    Search_Face_Springs(S);
    Search_Face_Springs(T);
    return S;
}

void CreateSplitSpring(ContactSpring* s, BlockElement* E, int32_t f, int32_t n) {
    ElemFace& face = E->Faces[f];
    // A pointer into the face's own array: later changes of the area reach the spring, but that
    // storage must outlive it.
    s->NodeArea = &face.Mut().NodeArea[n];
    s->Node = E->Nodes[face.Nodes[n]];
    s->Elem = E;
    s->Face = f;
    s->TargetElem = nullptr;
    s->TargetFace = -1;
    s->Active = 1;
    s->InContact = 0;
    for (double& w : s->Weights) w = 0.0;
    s->BrokenTypeNow = 0;
    s->BrokenIter = -1;
    s->Friction = std::tan(E->FrictionAngle * Pi / 180.0);
    // The spring of a fresh crack has no cohesion or tensile strength; once breakable, it resists
    // sliding by friction only.
    s->Cohesion = s->Tension = s->CohesionInit = s->TensionInit = 0.0;
    const double* normal = face.Normal();
    const double rel[3] = {s->Node->Coord()[0] - E->Centroid[0], s->Node->Coord()[1] - E->Centroid[1],
                           s->Node->Coord()[2] - E->Centroid[2]};
    // Distance from the centroid to the face plane through this node. It divides below, so the
    // element must not be flat against the face.
    const double d = std::fabs(Dot3(rel, normal));
    const double area = face.NodeArea()[n];
    // Example: Bulk 2e8, area 0.5 and d 0.25 give Kn = 2e9. Halving d doubles the stiffness, so
    // small halves have stiff springs.
    s->Kn = E->Bulk * 10.0 * area / d * 0.5;
    s->Ks = E->Shear * 10.0 * area / d * 0.5;
    // The node's stiffness sum has to include the new spring.
    s->Node->VMass() += s->Kn;
    // The whole traction of the element's stress on the face, shear included.
    const double* st = E->Stress;
    // The stress is stored as xx, yy, zz, xy, yz, zx; each row multiplies the symmetric tensor
    // with the face normal.
    const double traction[3] = {st[0] * normal[0] + st[3] * normal[1] + st[5] * normal[2],
                                st[3] * normal[0] + st[1] * normal[1] + st[4] * normal[2],
                                st[5] * normal[0] + st[4] * normal[1] + st[2] * normal[2]};
    for (int a = 0; a < 3; ++a) {
        // Starting from the traction instead of zero lets the new faces carry on the load that the
        // material passed before the cut.
        s->Force[a] = traction[a] * area * 0.5;
        s->RefRelDisp[a] = 0.0;
    }
    s->ShearDisp1 = s->ShearDisp2 = s->NormalDisp = 0.0;
    s->SiblingCount = 0;
    for (ContactSpring*& sib : s->Siblings) sib = nullptr;
    s->Jssdm = Config_JSSDM == 1 ? std::make_unique<JssdmState>() : nullptr;
}

void SplitCrackedElements() {
    if (SplitSwitch != 1 || SplitLimit <= 0) return;
    const int32_t elements = Total_Block_Num;
    // `last` is fixed before the loop, so halves appended during the pass are first tested in the
    // next cycle.
    BlockElement* last = Elem_List.last;
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed == 1 && e->IfRigid == 0 && e->ElemType < ElemType_Quad) {
            double normal[3];
            if (ElemCrackCriterion(e, normal)) {
                Settle_Nodal_Averages();  // the averages of the pass before the split
                CrackElementOrSplit(e, normal);
            }
        }
        if (e == last) break;
    }
    // Opening a face adds no element, so a pass without cuts leaves the time step as it is.
    if (Total_Block_Num == elements) return;
    // The new springs enter the step.
    kelmor::Call_Hook<kelmor::Hook::TimeStep_Renew_In_Run>();
}

namespace {

// The same condition as at the top of SplitCrackedElements; the two have to change together.
bool Splitting_On() {
    return SplitSwitch == 1 && SplitLimit > 0;
}

}  // namespace

KELMOR_MODULE(element_splitting) {
    modules.SetCycleStep(kelmor::CycleSlot::ElementSplitting, &SplitCrackedElements, &Splitting_On);
}
