/*
 * Finds and renews contacts between blocks and rigid faces in three forms: springs touching a
 * face, face vertices touching a free block face, and block edges crossing face edges. The find
 * passes take candidates from cell grids and record partner, weights and frame; the update passes
 * test recorded contacts against the present geometry and drop those that fail. Distance tests of
 * these passes use points shrunk toward a face centroid by Shrunken_Ratio. The edge search reads
 * the face numbers left in the springs, so it must follow the spring search. A last check warns of
 * a block that meets a face without having a spring there.
 */
#include "kernel/rigidfaces/block_contact_search.h"

#include <algorithm>
#include <cmath>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/constitutive_models.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/core/geometry_tests.h"
#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/module_settings.h"
#include "kernel/core/parallel_failure.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "kernel/core/vector_math.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "platform/numbers.h"

namespace {

// The contact point of a spring: its node pulled toward its face centroid by Shrunken_Ratio.
void Spring_Point(const ContactSpring* s, double P[3]) {
    const double* X = s->Node->Coord();
    const double* F = s->Elem->Faces[s->Face].Centroid();
    // With Shrunken_Ratio 0.1, a node coordinate of 0 and a centroid coordinate of 10, the point
    // lies at 0.9 * 0 + 0.1 * 10 = 1.
    for (int k = 0; k < 3; ++k) P[k] = (1.0 - Shrunken_Ratio) * X[k] + Shrunken_Ratio * F[k];
}

// Clearing RdContact is what lets the finder consider the spring again. Weights, facet pair and
// frame keep their old values, which is harmless because the finder writes them anew with the next
// contact.
void Release_Spring(ContactSpring* s) {
    s->RdContact = 0;
    s->RdFace = -1;
    for (double& f : s->RdForce) f = 0.0;
}

// The present facet pair is handed in and whatever the weight routine leaves in it is stored back,
// so the pair carries over from one renewal to the next.
void Set_Weights(const RigidFaceSet& set, ContactSpring* s, const double Q[3], std::size_t face) {
    int32_t pair[2] = {s->RdFacet, s->RdFacetNext};
    RigidFace_Interpolation_Weights(set, Q, face, s->RdWeights, pair);
    s->RdFacet = pair[0];
    s->RdFacetNext = pair[1];
}

// The sign multiplies all nine components, not just the normal, so a sign of -1 turns the three
// axes together and reverses the handedness of the frame.
void Set_Frame(ContactSpring* s, const RigidFace& f, double sign) {
    for (int k = 0; k < 9; ++k) s->RdFrame[k] = sign * f.LocalCoordSystem[k];
}

// Index and distance of the vertex nearest to P (the first of equals).
std::size_t Nearest_Vertex(const RigidFace& f, const double P[3], double* distance) {
    std::size_t best = 0;
    double d = 1e300;
    for (std::size_t k = 0; k < f.Vertices.size(); ++k) {
        const double dk = Distance3(P, f.Vertices[k].data());
        if (dk < d) {
            d = dk;
            best = k;
        }
    }
    *distance = d;
    return best;
}

// Projection Q of P on the face plane, distance d of P from it and e = n . unit(P - centroid).
struct PlaneTest {
    double Q[3];
    double d;
    double e;
};

PlaneTest Plane_Test(const RigidFace& f, const double P[3], const double n[3]) {
    PlaneTest t;
    Project_Point_To_Plane(P, f.Centroid, f.LocalCoordSystem, t.Q);
    // Entries 6 to 8 of LocalCoordSystem are the face normal. With normal (0, 0, 1), a point at
    // height 5.2 and the centroid at 5, d is 0.2.
    t.d = std::fabs(Dot3(f.LocalCoordSystem + 6, P) - Dot3(f.LocalCoordSystem + 6, f.Centroid));
    double u[3] = {P[0] - f.Centroid[0], P[1] - f.Centroid[1], P[2] - f.Centroid[2]};
    Unit3(u);
    t.e = Dot3(n, u);
    return t;
}

// Range of one axis around coordinate c, clamped; false when the range misses the grid.
bool Cell_Range(int32_t lo, int32_t hi, int32_t n, int32_t* outLo, int32_t* outHi) {
    // With 10 cells and a range of -2 to 0 the result is cell 0 alone, while -1 to -1 is refused.
    // The outputs are written only when the result is true.
    if (lo >= n || hi < 0) return false;
    *outLo = std::max(lo, 0);
    *outHi = std::min(hi, n - 1);
    return true;
}

bool Element_Live(const BlockElement* e) {
    return e && e->IfUsed == 1;
}

// A broken face counts as free, so surfaces opened by fracture inside a block can take vertex
// contacts as well.
bool Face_Free(const ElemFace& f) {
    return f.IfFree == 1 || f.IfBroken == 1;
}

// Stored element indices are not trusted to be in range: one outside Elem_Vector gives a null
// pointer, which the callers test before use.
BlockElement* Element_At(int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= Elem_Vector.size()) return nullptr;
    return Elem_Vector[static_cast<std::size_t>(index)];
}

double Face_Plane_Distance(const BlockElement* e, int32_t face, const double P[3]) {
    const ElemFace& f = e->Faces[face];
    return Point_Plane_Distance(P, f.Centroid(), f.Frame()[2]);
}

void Vertex_Point(const RigidFace& f, std::size_t v, double P[3]) {
    for (int k = 0; k < 3; ++k)
        P[k] = (1.0 - Shrunken_Ratio) * f.Vertices[v][k] + Shrunken_Ratio * f.Centroid[k];
}

// body(face, vertex, contact) for every vertex contact of the live faces, on the OpenMP workers.
template <class Body>
void For_Vertex_Contacts(RigidFaceSet& set, Body&& body) {
    const long count = static_cast<long>(set.Faces.size());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (long i = 0; i < count; ++i) {
        RigidFace& f = set.Faces[static_cast<std::size_t>(i)];
        if (f.Model <= 0) continue;
        for (std::size_t v = 0; v < f.VertexContacts.size(); ++v) body(f, v, f.VertexContacts[v]);
    }
}

}  // namespace

double RigidFace_Oriented_Normal(const RigidFaceSet& set, std::size_t index, const ContactSpring* s,
                                 double n[3]) {
    const RigidFace& f = set.Faces[index];
    for (int k = 0; k < 3; ++k) n[k] = f.LocalCoordSystem[6 + k];
    // Option 0 turns the normal toward the element's centroid, 1 along the given vector, 2 away
    // from the given point and 3 toward it; any other value keeps the face's own normal. The
    // spring is read under option 0 only.
    const int32_t option = RigidFace_Settings.Rdface_NormalDir_Option;
    const double* w = RigidFace_Settings.Rdface_NormalDir_Vector;
    double r[3];
    bool flip = false;
    if (option == 0) {
        for (int k = 0; k < 3; ++k) r[k] = s->Elem->Centroid[k] - f.Centroid[k];
        Unit3(r);
        // For a normal (0, 0, 1) and an element straight below the face, r is (0, 0, -1) and the
        // product -1, so n becomes (0, 0, -1) and the function returns -1. A product of exactly
        // zero does not flip.
        flip = Dot3(n, r) < 0.0;
    } else if (option == 1) {
        flip = Dot3(n, w) < 0.0;
    } else if (option == 2 || option == 3) {
        for (int k = 0; k < 3; ++k) r[k] = f.Centroid[k] - w[k];
        Unit3(r);
        flip = option == 2 ? Dot3(n, r) < 0.0 : Dot3(n, r) > 0.0;
    }
    if (!flip) return 1.0;
    for (int k = 0; k < 3; ++k) n[k] = -n[k];
    return -1.0;
}

// Each iteration writes just its own spring, which keeps the parallel loop free of races. Springs
// that already have a face contact are passed over, so a contact is given up in the update pass
// and not here.
void RigidFace_Find_Spring_Contacts(RigidFaceSet& set) {
    if (set.Faces.empty() || set.SearchCells.empty()) return;
    // Method 1 also searches the neighbouring cells, up to 3 * 3 * 3 = 27 of them; any other
    // method looks at the node's own cell alone.
    const int32_t widen = Contact_Search_Method == 1 ? 1 : 0;
    const long count = static_cast<long>(Spring_Vector.size());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (long i = 0; i < count; ++i) {
        ContactSpring* s = Spring_Vector[static_cast<std::size_t>(i)];
        // InContact tells of a contact with another block, and such a spring is not offered to a
        // rigid face. Springs of rigid elements are left out too.
        if (s->Active != 1 || s->InContact != 0 || !Element_Live(s->Elem) || s->Elem->IfRigid != 0 ||
            s->RdContact != 0)
            continue;
        int32_t lo[3], hi[3];
        bool inside = true;
        for (int a = 0; a < 3 && inside; ++a) {
            // The cell comes from the node itself, while the distance tests below use the shrunk
            // point P.
            const int32_t c = RigidFace_Cell_Coord(set, a, s->Node->Coord()[a]);
            inside = Cell_Range(c - widen, c + widen, set.CellCount[a], &lo[a], &hi[a]);
        }
        if (!inside) continue;
        double P[3];
        Spring_Point(s, P);
        for (int32_t ix = lo[0]; ix <= hi[0]; ++ix)
            for (int32_t iy = lo[1]; iy <= hi[1]; ++iy)
                for (int32_t iz = lo[2]; iz <= hi[2]; ++iz) {
                    for (int32_t fi : RigidFace_Cell(set, ix, iy, iz)) {
                        const RigidFace& f = set.Faces[static_cast<std::size_t>(fi)];
                        if (f.Model == 0) continue;
                        double n[3];
                        const double sign =
                            RigidFace_Oriented_Normal(set, static_cast<std::size_t>(fi), s, n);
                        const PlaneTest t = Plane_Test(f, P, n);
                        if (RigidFace_Point_In_Face(set, static_cast<std::size_t>(fi), t.Q)) {
                            // Under option 0 the normal looks toward the element, so a negative e
                            // means that P has passed through the face. Such a point is accepted
                            // at any depth: with a tolerance of 0.01, a point 0.5 behind is taken
                            // and one 0.5 in front is not.
                            const bool behind = t.e < 0.0 && RigidFace_Settings.Rdface_NormalDir_Option == 0;
                            // A projection inside the face that fails the test goes straight to
                            // the next face; the vertex test below is only for projections that
                            // fall outside.
                            if (!(t.d <= Contact_Detect_Tol || behind)) continue;
                            s->RdContact = 1;
                            s->RdFace = fi;
                            Set_Weights(set, s, t.Q, static_cast<std::size_t>(fi));
                            Set_Frame(s, f, sign);
                            break;  // the rest of this cell is skipped
                        }
                        // Beside the face the nearest vertex can still hold the spring. It then
                        // gets the full weight 1, and the facet pair is that vertex and its
                        // successor; in a face of four vertices, vertex 3 gives the pair 3, 0.
                        double dv;
                        const std::size_t k = Nearest_Vertex(f, P, &dv);
                        if (dv < Contact_Detect_Tol) {
                            s->RdWeights[0] = 1.0;
                            s->RdWeights[1] = s->RdWeights[2] = 0.0;
                            s->RdContact = 1;
                            s->RdFace = fi;
                            s->RdFacet = static_cast<int32_t>(k);
                            s->RdFacetNext = static_cast<int32_t>((k + 1) % f.Vertices.size());
                            Set_Frame(s, f, sign);
                        }
                    }
                }
    }
}

// Tests springs in contact against the face they already have and never looks for another. Springs
// that are inactive or whose element is no longer live lose their contact state unconditionally.
void RigidFace_Update_Spring_Contacts(RigidFaceSet& set) {
    if (set.Faces.empty()) return;
    const long count = static_cast<long>(Spring_Vector.size());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (long i = 0; i < count; ++i) {
        ContactSpring* s = Spring_Vector[static_cast<std::size_t>(i)];
        if (s->Active != 1 || !Element_Live(s->Elem)) {
            Release_Spring(s);
            continue;
        }
        if (s->RdContact != 1) continue;
        // The stored face number is checked against the present face list before it is used as an
        // index, and a face whose Model has become 0 lets go of its springs.
        if (s->RdFace < 0 || static_cast<std::size_t>(s->RdFace) >= set.Faces.size() ||
            set.Faces[static_cast<std::size_t>(s->RdFace)].Model == 0) {
            Release_Spring(s);
            continue;
        }
        // While RdState is 0 the contact stays as it was found, with neither a release test nor
        // new weights.
        if (s->RdState == 0) continue;
        const std::size_t fi = static_cast<std::size_t>(s->RdFace);
        const RigidFace& f = set.Faces[fi];
        double P[3], n[3];
        Spring_Point(s, P);
        const double sign = RigidFace_Oriented_Normal(set, fi, s, n);
        const PlaneTest t = Plane_Test(f, P, n);
        if (RigidFace_Point_In_Face(set, fi, t.Q)) {
            // Release needs a point that is both beyond the tolerance and on the element's side of
            // the face. A point that has gone through has a negative e and stays in contact
            // however deep it is, which matches the rule by which the finder accepts it.
            if (t.d > Contact_Detect_Tol && t.e > 0.0 && RigidFace_Settings.Rdface_NormalDir_Option == 0) {
                Release_Spring(s);
                continue;
            }
            Set_Weights(set, s, t.Q, fi);
            Set_Frame(s, f, sign);
            continue;
        }
        // Off the face, the contact lasts as long as the nearest vertex is within the tolerance. A
        // distance equal to the tolerance keeps it, although the finder asks for a strictly
        // smaller one.
        double dv;
        Nearest_Vertex(f, P, &dv);
        if (dv > Contact_Detect_Tol)
            Release_Spring(s);
        else
            Set_Frame(s, f, sign);
    }
}

// Searches the grid of block elements, the reverse of the spring search, which looks up the cells
// of the faces.
void RigidFace_Find_Vertex_Contacts(RigidFaceSet& set) {
    const CellGrid& grid = BlockCellGrid;
    // The grid is searched only if its nested arrays have the dimensions it declares. The order of
    // the tests matters: a count of at least 1 that equals the size proves that Cells[0] and
    // Cells[0][0] exist before they are read.
    const bool sized = grid.CellNum[0] >= 1 && grid.CellNum[1] >= 1 && grid.CellNum[2] >= 1 &&
                       grid.Cells.size() == static_cast<std::size_t>(grid.CellNum[0]) &&
                       grid.Cells[0].size() == static_cast<std::size_t>(grid.CellNum[1]) &&
                       grid.Cells[0][0].size() == static_cast<std::size_t>(grid.CellNum[2]);
    if (!set.Faces.empty() && sized) {
        const int32_t widen = Contact_Search_Method == 1 ? 1 : 0;
        For_Vertex_Contacts(set, [&grid, widen](RigidFace& f, std::size_t v, VertexContact& c) {
            if (c.InContact != 0) return;
            double P[3];
            Vertex_Point(f, v, P);
            int32_t lo[3], hi[3];
            bool inside = true;
            for (int a = 0; a < 3 && inside; ++a) {
                // A vertex outside the grid is dropped even where the widened range would reach
                // back into it: index -1 with a widening of 1 would cover cell 0 but is refused.
                const int32_t cc = CellGrid_Index(grid, a, P[a]);
                inside = cc >= 0 && cc <= grid.CellNum[a] - 1 &&
                         Cell_Range(cc - widen, cc + widen, grid.CellNum[a], &lo[a], &hi[a]);
            }
            if (!inside) return;
            // The first element that offers a face wins; this flag ends the three cell loops, and
            // the break below ends the loop over the elements.
            bool found = false;
            for (int32_t ix = lo[0]; ix <= hi[0] && !found; ++ix)
                for (int32_t iy = lo[1]; iy <= hi[1] && !found; ++iy)
                    for (int32_t iz = lo[2]; iz <= hi[2] && !found; ++iz)
                        for (BlockElement* e : grid.Cells[ix][iy][iz].Elems) {
                            if (!Element_Live(e) || e->IfFaceBroken != 1) continue;
                            int32_t face = -1;
                            // For a vertex already inside the element the nearest free face is
                            // taken, with no limit on depth. With distances 0.3, 0.1 and 0.2 and
                            // the second face not free, the third one is chosen.
                            if (Elem_Contains_Point(e, P)) {
                                double best = 1e300;
                                for (int32_t k = 0; k < e->TotalFace; ++k) {
                                    if (!Face_Free(e->Faces[k])) continue;
                                    const double d = Face_Plane_Distance(e, k, P);
                                    if (d < best) {
                                        best = d;
                                        face = k;
                                    }
                                }
                            } else {
                                // From outside, the first free face in order that lies within the
                                // tolerance and contains the projection is taken, not the nearest.
                                for (int32_t k = 0; k < e->TotalFace && face < 0; ++k)
                                    if (Face_Free(e->Faces[k]) &&
                                        Face_Plane_Distance(e, k, P) <= Contact_Detect_Tol &&
                                        Elem_Face_Contains_Projection(e, k, P))
                                        face = k;
                            }
                            if (face < 0) continue;  // inside an element without a free face: try the next
                            // Element_At reads Elem_Vector with this number, so the element with a
                            // given Id has to stand at position Id - 1.
                            c.ElementIndex = e->Id - 1;
                            c.ElementFaceIndex = face;
                            c.InContact = 1;
                            found = true;
                            break;
                        }
        });
    }
    // Runs even when the search was skipped, so that contacts found earlier also get weights for
    // the present geometry.
    RigidFace_Vertex_Contact_Weights(set);
}

void RigidFace_Vertex_Contact_Weights(RigidFaceSet& set) {
    For_Vertex_Contacts(set, [](RigidFace& f, std::size_t v, VertexContact& c) {
        // Records not in contact go back to their default state, so nothing from an earlier
        // contact remains in them.
        if (c.InContact != 1) {
            c = VertexContact{};
            return;
        }
        const BlockElement* e = Element_At(c.ElementIndex);
        if (!e || c.ElementFaceIndex < 0 || c.ElementFaceIndex >= e->TotalFace) return;
        const ElemFace& face = e->Faces[c.ElementFaceIndex];
        // The weights are taken at the vertex itself, not at the shrunk point used for finding the
        // contact.
        const double* p = f.Vertices[v].data();
        // The node count picks the interpolation: area coordinates for a triangle, the element's
        // own routines for four or two nodes. With any other count the weights stay unchanged.
        if (face.NodeCount == 3)
            Triangle_Area_Coords(e->Nodes[face.Nodes[0]]->Coord(), e->Nodes[face.Nodes[1]]->Coord(),
                                 e->Nodes[face.Nodes[2]]->Coord(), p, c.Weights);
        else if (face.NodeCount == 4)
            Elem_QuadFace_Weights(e, c.ElementFaceIndex, p, c.Weights);
        else if (face.NodeCount == 2)
            Elem_EdgeFace_Weights(e, c.ElementFaceIndex, p, c.Weights);
    });
}

// Only drops contacts and computes no weights. The loop does not go through For_Vertex_Contacts
// because that skips faces with Model 0, whose contacts have to be cleared here.
void RigidFace_Update_Vertex_Contacts(RigidFaceSet& set) {
    if (set.Faces.empty()) return;
    const long count = static_cast<long>(set.Faces.size());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (long i = 0; i < count; ++i) {
        RigidFace& f = set.Faces[static_cast<std::size_t>(i)];
        for (std::size_t v = 0; v < f.VertexContacts.size(); ++v) {
            VertexContact& c = f.VertexContacts[v];
            if (c.InContact != 1) continue;
            if (f.Model == 0) {
                c = VertexContact{};
                continue;
            }
            if (c.ElementIndex < 0 || c.ElementFaceIndex < 0) continue;
            const BlockElement* e = Element_At(c.ElementIndex);
            if (!Element_Live(e) || c.ElementFaceIndex >= e->TotalFace) {
                c = VertexContact{};
                continue;
            }
            double P[3];
            Vertex_Point(f, v, P);
            // The test concerns the recorded element face alone, so a vertex that has slid onto a
            // neighbouring face is dropped here and not moved over.
            if (Face_Plane_Distance(e, c.ElementFaceIndex, P) > Contact_Detect_Tol ||
                !Elem_Face_Contains_Projection(e, c.ElementFaceIndex, P))
                c = VertexContact{};
        }
    }
}

// The spring loops may queue the weights' message on the workers; it is shown after them.
int RigidFace_Find_Block_Contact(RigidFaceSet& set) {
    if (Block_Rdface_Contact_Scheme != 2) RigidFace_Find_Spring_Contacts(set);
    if (Block_Rdface_Contact_Scheme != 1) RigidFace_Find_Vertex_Contacts(set);
    Kernel_Flush_Queued_Messages();
    return 0;
}

int RigidFace_Update_Block_Contact(RigidFaceSet& set) {
    if (Block_Rdface_Contact_Scheme != 2) RigidFace_Update_Spring_Contacts(set);
    if (Block_Rdface_Contact_Scheme != 1) RigidFace_Update_Vertex_Contacts(set);
    Kernel_Flush_Queued_Messages();
    return 0;
}

namespace {

// The shrunk end points of an edge spring's edge, toward the centroid of the first spring's face.
void Edge_Points(const EdgeSpring& e, double A[3], double B[3]) {
    const double* F = e.SpringA->Elem->Faces[e.SpringA->Face].Centroid();
    for (int k = 0; k < 3; ++k) {
        A[k] = (1.0 - Shrunken_Ratio) * e.SpringA->Node->Coord()[k] + Shrunken_Ratio * F[k];
        B[k] = (1.0 - Shrunken_Ratio) * e.SpringB->Node->Coord()[k] + Shrunken_Ratio * F[k];
    }
}

// Crossing of A-B with the face edge N-Q. The common normal is negated when n . ref > 0, so
// that it points into the block. Fills the record's weights and frame when they cross
// strictly inside both; the line distance |n . (A - N)| goes to distance.
bool Edge_Crossing(const double A[3], const double B[3], const double N[3], const double Q[3],
                   const double ref[3], RdEdgeContact& c, double* distance) {
    double p[3] = {A[0] - B[0], A[1] - B[1], A[2] - B[2]};
    double q[3] = {N[0] - Q[0], N[1] - Q[1], N[2] - Q[2]};
    Unit3(p);
    Unit3(q);
    // The limit refuses edges within about 2.6 degrees of parallel, whose cross product is too
    // short for a reliable normal. Written as a negated less-than, the test also refuses a NaN.
    if (!(std::fabs(Dot3(p, q)) < 0.999)) return false;  // parallel, or a zero-length edge
    double n[3], t[3];
    Cross3(p, q, n);
    // The cross product of two unit vectors has the length of the sine of their angle, so it must
    // be scaled again unless the edges are perpendicular.
    Unit3(n);
    if (Dot3(n, ref) > 0.0)
        for (double& x : n) x = -x;
    Cross3(n, p, t);
    Unit3(t);
    // The rows are the block edge, the in-plane direction across it and the common normal. In this
    // frame both edges have a constant third coordinate, so the crossing can be solved in the
    // first two, as seen along the normal.
    const double frame[9] = {p[0], p[1], p[2], t[0], t[1], t[2], n[0], n[1], n[2]};
    const double an[3] = {A[0] - N[0], A[1] - N[1], A[2] - N[2]};
    *distance = std::fabs(Dot3(n, an));
    double a2[3], b2[3], n2[3], q2[3], x[2], wp[2], wq[2];
    Mat3_Mul_Vec(frame, A, a2);
    Mat3_Mul_Vec(frame, B, b2);
    Mat3_Mul_Vec(frame, N, n2);
    Mat3_Mul_Vec(frame, Q, q2);
    if (!Segment_Intersect_2D(a2, b2, n2, q2, x, wp, wq)) return false;
    // The two weights of an edge add up to 1: a value of 0.25 for one end leaves 0.75 for the
    // other. The record is written only once the crossing is certain, so a failed call leaves it
    // untouched.
    c.WeightA = wp[0];
    c.WeightB = 1.0 - wp[0];
    c.RdWeightA = wq[0];
    c.RdWeightB = 1.0 - wq[0];
    for (int k = 0; k < 9; ++k) c.Frame[k] = frame[k];
    return true;
}

}  // namespace

// Adds new records to those an edge spring already has; apart from the records of dead elements,
// which are cleared, removal is left to the update pass.
void RigidFace_Find_Edge_Contact(RigidFaceSet& set) {
    if (set.Faces.empty() || set.SearchCells.empty()) return;
    const double tol = Contact_Detect_Tol;
    const int32_t widen = Contact_Search_Method == 1 ? 1 : 0;
    const long count = static_cast<long>(EdgeSpringArray.size());
    // Memory running out on a worker ends the search after the region, the contacts found so far
    // kept; std::bad_alloc goes on to the caller.
    kelmor::ParallelFailure failure;
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (long i = 0; i < count; ++i) {
        // An OpenMP loop cannot be left early, so after a failure the remaining iterations run
        // through without work. An exception must not leave the parallel region either, hence the
        // catch inside the loop body.
        if (failure.Failed()) continue;
        try {
            EdgeSpring& e = EdgeSpringArray[static_cast<std::size_t>(i)];
            if (!e.SpringA || !e.SpringB) continue;
            if (!Element_Live(e.SpringA->Elem) || !Element_Live(e.SpringB->Elem)) {
                e.RdEdgeContacts.clear();
                continue;
            }
            double A[3], B[3], boxLo[3], boxHi[3];
            Edge_Points(e, A, B);
            const double* X1 = e.SpringA->Node->Coord();
            const double* X2 = e.SpringB->Node->Coord();
            int32_t lo[3], hi[3];
            bool inside = true;
            for (int a = 0; a < 3 && inside; ++a) {
                // The box is built on the real nodes and widened by twice the tolerance: ends at 1
                // and 2 with a tolerance of 0.01 give 0.98 to 2.02.
                boxLo[a] = std::min(X1[a], X2[a]) - 2.0 * tol;
                boxHi[a] = std::max(X1[a], X2[a]) + 2.0 * tol;
                inside = Cell_Range(RigidFace_Cell_Coord(set, a, boxLo[a]) - widen,
                                    RigidFace_Cell_Coord(set, a, boxHi[a]) + widen, set.CellCount[a], &lo[a],
                                    &hi[a]);
            }
            if (!inside) continue;
            double mid[3];
            // The direction from the element's centroid to the middle of the edge points out of
            // the block. Edge_Crossing turns the normal against it, and so into the block.
            for (int k = 0; k < 3; ++k) mid[k] = 0.5 * (A[k] + B[k]) - e.SpringA->Elem->Centroid[k];
            Unit3(mid);
            for (int32_t ix = lo[0]; ix <= hi[0]; ++ix)
                for (int32_t iy = lo[1]; iy <= hi[1]; ++iy)
                    for (int32_t iz = lo[2]; iz <= hi[2]; ++iz)
                        for (int32_t fi : RigidFace_Cell(set, ix, iy, iz)) {
                            const RigidFace& f = set.Faces[static_cast<std::size_t>(fi)];
                            // Where both end springs already touch this face, their own contacts
                            // carry the edge and no edge record is made.
                            if (f.Model <= 0 || (e.SpringA->RdFace == fi && e.SpringB->RdFace == fi))
                                continue;
                            const int32_t nv = static_cast<int32_t>(f.Vertices.size());
                            for (int32_t N = 0; N < nv; ++N) {
                                const int32_t Q = (N + 1) % nv;
                                // A face can be listed in several cells and can have records from
                                // an earlier search, so the same face edge may come up again. Face
                                // number and first node identify it and keep it from being
                                // recorded twice.
                                bool known = false;
                                for (const RdEdgeContact& r : e.RdEdgeContacts)
                                    known = known || (r.RdFace == fi && r.RdNodeA == N);
                                if (known) continue;
                                const double* vn = f.Vertices[static_cast<std::size_t>(N)].data();
                                const double* vq = f.Vertices[static_cast<std::size_t>(Q)].data();
                                // This comparison of bounding boxes spares most far edges the
                                // costlier crossing computation; boxes that merely touch count as
                                // overlapping.
                                bool overlap = true;
                                for (int a = 0; a < 3; ++a)
                                    overlap = overlap && std::max(vn[a], vq[a]) >= boxLo[a] &&
                                              std::min(vn[a], vq[a]) <= boxHi[a];
                                if (!overlap) continue;
                                RdEdgeContact c;
                                double distance = 0.0;
                                if (!Edge_Crossing(A, B, vn, vq, mid, c, &distance) || distance > tol)
                                    continue;
                                c.RdFace = fi;
                                c.RdNodeA = N;
                                c.RdNodeB = Q;
                                // Growing the vector may run out of memory, which is the failure
                                // that the surrounding try block hands over to the caller.
                                e.RdEdgeContacts.push_back(c);
                            }
                        }
        } catch (...) {
            failure.Capture();
        }
    }
    failure.Rethrow();
}

void RigidFace_Update_Edge_Contact(RigidFaceSet& set) {
    if (set.Faces.empty()) return;
    const double tol = Contact_Detect_Tol;
    const long count = static_cast<long>(EdgeSpringArray.size());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (long i = 0; i < count; ++i) {
        EdgeSpring& e = EdgeSpringArray[static_cast<std::size_t>(i)];
        if (!e.SpringA || !e.SpringB) continue;
        const ContactSpring* S1 = e.SpringA;
        const ContactSpring* S2 = e.SpringB;
        // An erased record's successor moves into its place and is looked at next renewal.
        for (std::size_t j = 0; j < e.RdEdgeContacts.size(); ++j) {
            RdEdgeContact& c = e.RdEdgeContacts[j];
            // A record also ends when both springs touch the same target element, or when its
            // relative displacement is longer than the tolerance. The face number is tested here
            // because the next block uses it as an index.
            bool erase = !Element_Live(S1->Elem) || S1->Elem->IfRigid != 0 ||
                         (S1->InContact == 1 && S2->InContact == 1 && S1->TargetElem == S2->TargetElem) ||
                         std::sqrt(Dot3(c.RelDisp, c.RelDisp)) > tol || c.RdFace < 0 ||
                         static_cast<std::size_t>(c.RdFace) >= set.Faces.size();
            if (!erase) {
                const RigidFace& f = set.Faces[static_cast<std::size_t>(c.RdFace)];
                const int32_t nv = static_cast<int32_t>(f.Vertices.size());
                if (c.RdNodeA < 0 || c.RdNodeA >= nv || c.RdNodeB < 0 || c.RdNodeB >= nv) {
                    erase = true;
                } else {
                    double A[3], B[3], distance = 0.0;
                    Edge_Points(e, A, B);
                    // The crossing is computed into a copy, and only weights and frame are taken
                    // over, so whatever else the record holds, such as RelDisp, survives the
                    // renewal.
                    RdEdgeContact fresh = c;
                    erase = !Edge_Crossing(A, B, f.Vertices[static_cast<std::size_t>(c.RdNodeA)].data(),
                                           f.Vertices[static_cast<std::size_t>(c.RdNodeB)].data(),
                                           S1->Elem->Faces[S1->Face].Frame()[2], fresh, &distance);
                    if (!erase) {
                        c.WeightA = fresh.WeightA;
                        c.WeightB = fresh.WeightB;
                        c.RdWeightA = fresh.RdWeightA;
                        c.RdWeightB = fresh.RdWeightB;
                        for (int k = 0; k < 9; ++k) c.Frame[k] = fresh.Frame[k];
                    }
                }
            }
            if (erase) e.RdEdgeContacts.erase(e.RdEdgeContacts.begin() + static_cast<std::ptrdiff_t>(j));
        }
    }
}

// The block contacts come first because the edge search skips faces that both end springs touch,
// which it reads from RdFace. The type of the first element decides for the whole model whether
// edges are searched.
void RigidFace_Interface_Rebuild() {
    RigidFaceSet& set = Rigid_Face_Set;
    if (set.Faces.empty()) return;
    RigidFace_Find_Block_Contact(set);
    if (If_Cal_EE_Contact == 1 && Elem_List.first && Elem_List.first->ElemType > 4)
        RigidFace_Find_Edge_Contact(set);
}

void RigidFace_Find_Contacts_After_Cut() {
    if (Spring_List.first) RigidFace_Interface_Rebuild();
}

namespace {

// Whether the face index fi of a cell reaches X, a node of element e: the projection of X falls
// on the face and X lies within the detection tolerance of its plane or has passed behind it (on
// the far side from the element's centre).
bool Face_Reaches_Node(const RigidFaceSet& set, std::size_t fi, const BlockElement* e, const double X[3]) {
    const RigidFace& f = set.Faces[fi];
    double n[3], r[3];
    for (int k = 0; k < 3; ++k) {
        n[k] = f.LocalCoordSystem[6 + k];
        r[k] = e->Centroid[k] - f.Centroid[k];
    }
    // The normal is turned toward the element whatever Rdface_NormalDir_Option says, so a negative
    // e below always means the far side from the element.
    if (Dot3(n, r) < 0.0)
        for (double& x : n) x = -x;
    const PlaneTest t = Plane_Test(f, X, n);
    if (!RigidFace_Point_In_Face(set, fi, t.Q)) return false;
    return t.d <= Contact_Detect_Tol || t.e < 0.0;
}

// The first live face that reaches node X of element e, -1 for none (the finder's cell range).
int32_t Face_Reaching(const RigidFaceSet& set, const BlockElement* e, const double X[3]) {
    const int32_t widen = Contact_Search_Method == 1 ? 1 : 0;
    int32_t lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
        const int32_t c = RigidFace_Cell_Coord(set, a, X[a]);
        // A node whose range misses the grid on one axis cannot be reached by a listed face.
        if (!Cell_Range(c - widen, c + widen, set.CellCount[a], &lo[a], &hi[a])) return -1;
    }
    for (int32_t ix = lo[0]; ix <= hi[0]; ++ix)
        for (int32_t iy = lo[1]; iy <= hi[1]; ++iy)
            for (int32_t iz = lo[2]; iz <= hi[2]; ++iz)
                for (int32_t fi : RigidFace_Cell(set, ix, iy, iz))
                    if (set.Faces[static_cast<std::size_t>(fi)].Model != 0 &&
                        Face_Reaches_Node(set, static_cast<std::size_t>(fi), e, X))
                        return fi;
    return -1;
}

}  // namespace

// Stops at the first block node found, so one message stands for all such places. The loop is
// serial, which allows the message to be sent directly instead of being queued.
bool RigidFace_Warn_Springless_Blocks(RigidFaceSet& set) {
    if (set.SpringlessWarned || set.Faces.empty() || set.SearchCells.empty()) return false;
    for (const BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (!Element_Live(e) || e->Model == Model_None || e->IfRigid != 0) continue;
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            const ElemFace& face = e->Faces[f];
            if (!Face_Free(face) && face.NeighborElem) continue;  // inside the block
            for (int32_t j = 0; j < face.NodeCount; ++j) {
                // A face without a spring array, a missing spring and an inactive one are treated
                // alike: the node has nothing that could hold it.
                const ContactSpring* s = face.Springs() ? face.Springs()[j] : nullptr;
                if (s && s->Active == 1) continue;
                const BlockNode* n = e->Nodes[face.Nodes[j]];
                if (!n) continue;
                const int32_t fi = Face_Reaching(set, e, n->Coord());
                if (fi < 0) continue;
                // The mark is set only when a warning is given, so a model without a finding is
                // examined again at the next call.
                set.SpringlessWarned = 1;
                Message_Buffer += tovrix::FormatC(
                    Kernel_Tr(
                        "Warning! Rigid face %d meets block element %d, which has no interface spring on "
                        "its face %d: rigid faces push on blocks through their boundary interface "
                        "springs (kelmor.CrtBoundIFaceByGroup), so the block passes through the face.\r\n",
                        "警告！刚性面%d与块体单元%d相遇，该单元的第%d个面上没有界面弹簧：刚性面通过块体的"
                        "边界界面弹簧（kelmor.CrtBoundIFaceByGroup）作用于块体，块体将穿过该面。\r\n"),
                    fi + 1, e->Id, f + 1);
                Flush_Message_To_Host();
                return true;
            }
        }
    }
    return false;
}
