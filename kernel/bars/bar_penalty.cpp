// Penalty passes that push bars and block elements apart: a bar node inside an element leaves
// through the element's nearest exposed face; a bar segment that crosses an element's exposed
// face is pushed out of it. Nothing in the step calls them (contact under coupling type 2 goes
// through the node contact pass). Each runs as one ordered loop, so shared node sums add in the
// same order on every thread count.
#include "kernel/bars/bar_penalty.h"

#include <cmath>

#include "kernel/bars/bar_contact.h"
#include "kernel/bars/bar_host.h"
#include "kernel/bars/bars.h"
#include "kernel/blocks/block_node.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/core/geometry_tests.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"

namespace {

// The exposed-face test without its out-of-contact clause.
bool Exposed(const ElemFace& face) {
    if (face.NeighborElem) return face.NeighborElem->Model == 0;
    if (face.IfFree == 0) return true;
    for (int32_t k = 0; k < face.NodeCount; ++k)
        if (face.Springs()[k] && face.Springs()[k]->CrackIter >= 0) return true;
    return false;
}

// The penalty force of a penetration delta through face f of e, along the face's outward normal.
void Penalty_Force(const BlockElement* e, const ElemFace& face, double delta, double F[3]) {
    const double h = e->Is2D() ? std::sqrt(e->Volume) : std::cbrt(e->Volume);
    const double f = h > 0.0 ? face.Area() * e->Young / h * delta : 0.0;
    const double local[3] = {0.0, 0.0, f};
    Mat3T_Mul_Vec(&face.Frame()[0][0], local, F);
}

void Push_Face_Nodes(BlockElement* e, const ElemFace& face, const double w[4], const double F[3]) {
    for (int32_t v = 0; v < face.NodeCount && v < 4; ++v)
        for (int j = 0; j < 3; ++j) e->Nodes[face.Nodes[v]]->InternalForce()[j] += w[v] * F[j];
}

// Face weights of the projection of p onto the face plane.
void Face_Weights(const BlockElement* e, const ElemFace& face, const double p[3], double w[4]) {
    w[0] = w[1] = w[2] = w[3] = 0.0;
    double x[3];
    Project_Point_To_Face_Plane(p, face.Centroid(), &face.Frame()[0][0], x);
    const double* a = e->Nodes[face.Nodes[0]]->Coord();
    const double* b = e->Nodes[face.Nodes[1]]->Coord();
    if (face.NodeCount == 4) {
        double corners[12];
        for (int v = 0; v < 4; ++v)
            for (int j = 0; j < 3; ++j) corners[3 * v + j] = e->Nodes[face.Nodes[v]]->Coord()[j];
        Quad_Inverse_Bilinear(corners, &face.Frame()[0][0], x, w);
    } else if (face.NodeCount == 3) {
        Triangle_Area_Coords_ByArea(a, b, e->Nodes[face.Nodes[2]]->Coord(), x, w);
    } else if (face.NodeCount == 2) {
        const double da = Distance3(x, a), db = Distance3(x, b);
        if (da + db > 0.0) {
            w[0] = db / (da + db);
            w[1] = da / (da + db);
        }
    }
}

}  // namespace

void Bar_Node_Block_Penalty() {
    const int32_t count = BarCount < static_cast<int32_t>(BarList.size()) ? BarCount : BarList.size();
    for (int32_t b = 0; b < count; ++b) {
        BarElement& bar = BarList[static_cast<std::size_t>(b)];
        if (bar.Type >= Bar_BlastHole1) continue;
        for (BarNode& n : bar.Nodes) {
            Bar_For_Grid_Elements(n.Coord, [&](BlockElement* e) {
                if (e->IfUsed != 1 || e->Model == 0) return false;
                int32_t nearest = -1;
                double least = 0.0;
                for (int32_t f = 0; f < e->TotalFace; ++f) {
                    const ElemFace& face = e->Faces[f];
                    double r[3];
                    for (int j = 0; j < 3; ++j) r[j] = face.Centroid()[j] - n.Coord[j];
                    const double K = Dot3(r, face.Normal());
                    if (K <= 0.0) return false;  // outside this element
                    if (Exposed(face) && (nearest < 0 || K < least)) {
                        nearest = f;
                        least = K;
                    }
                }
                if (nearest < 0) return false;  // inside, but deep in the continuum
                const ElemFace& face = e->Faces[nearest];
                double F[3], w[4];
                Penalty_Force(e, face, least, F);
                Face_Weights(e, face, n.Coord, w);
                Push_Face_Nodes(e, face, w, F);
                Bar_Node_Add_Force(n, -1.0, F);
                return true;
            });
        }
    }
}

void Block_Bar_Segment_Penalty() {
    if (BarList.empty() || Elem_Vector.empty()) return;
    const BarCellGridData& g = BarCellGrid;
    if (g.Cells.empty()) return;
    for (BlockElement* e : Elem_Vector) {
        if (e->Model == 0 || e->IfUsed != 1) continue;
        int32_t lo[3], hi[3];
        // Method 1 searches around the centroid alone; the others the element's box.
        const auto box = [e](int32_t lo3[3], int32_t hi3[3]) {
            double low[3], high[3];
            for (int a = 0; a < 3; ++a) {
                low[a] = high[a] = e->Centroid[a];
                for (int32_t i = 0; i < e->TotalVertex; ++i) {
                    low[a] = std::min(low[a], e->Nodes[i]->Coord()[a] - 2 * Contact_Detect_Tol);
                    high[a] = std::max(high[a], e->Nodes[i]->Coord()[a] + 2 * Contact_Detect_Tol);
                }
            }
            return Bar_Box_Cells(low, high, lo3, hi3);
        };
        if (!(Contact_Search_Method == 1 ? Bar_Search_Cells(e->Centroid, 0.0, lo, hi) : box(lo, hi)))
            continue;
        For_Cell_Segments(lo, hi, [&](const BarCellEntry&, BarNode& n1, BarNode& n2) {
            double m[3];
            for (int j = 0; j < 3; ++j) m[j] = (n1.Coord[j] + n2.Coord[j]) / 2 - e->Centroid[j];
            Normalize3(m);
            int32_t best = -1;
            double most = -1.0;
            for (int32_t f = 0; f < e->TotalFace; ++f)
                if (Exposed(e->Faces[f]) && Dot3(m, e->Faces[f].Normal()) > most) {
                    most = Dot3(m, e->Faces[f].Normal());
                    best = f;
                }
            if (best < 0) return;
            const ElemFace& face = e->Faces[best];
            if (face.NodeCount < 3 || face.NodeCount > 4) return;
            double vertices[12], frame[9], ends[2], w[4], depth = 0.0;
            for (int32_t v = 0; v < face.NodeCount; ++v)
                for (int j = 0; j < 3; ++j) vertices[3 * v + j] = e->Nodes[face.Nodes[v]]->Coord()[j];
            int kind = 0;
            Segment_Face_Intersect(n1.Coord, n2.Coord, face.NodeCount, vertices, e->Centroid,
                                   Contact_Detect_Tol, frame, ends, w, &depth, &kind);
            if (kind != 1) return;
            double F[3];
            Penalty_Force(e, face, depth, F);
            Push_Face_Nodes(e, face, w, F);
            Bar_Node_Add_Force(n1, -ends[0], F);
            Bar_Node_Add_Force(n2, -ends[1], F);
        });
    }
}
