#include "kernel/blocks/critical_step.h"

#include <cmath>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/settings.h"
#include "kernel/core/vector_math.h"

namespace {

constexpr double No_Height = 1e20;

// One constant-strain point of an element: its weight W (volume over the decompositions) and the
// gradient vector g of each of its nodes, so that grad u = sum_i u_i (x) g_i and f_i = W sigma g_i.
struct StrainPoint {
    int32_t Count = 0;
    int32_t Nodes[Max_Elem_Vertex] = {};
    double G[Max_Elem_Vertex][3] = {};
    double Weight = 0.0;
};

// Adds W (lambda g_i g_j^T + mu (g_i . g_j I + g_j g_i^T)) to the 3 x 3n row block of node `local`.
void Add_Point_Rows(const StrainPoint& p, int32_t local, double lambda, double mu,
                    double (*row)[Max_Elem_Vertex][3]) {
    int32_t at = -1;
    for (int32_t k = 0; k < p.Count; ++k)
        if (p.Nodes[k] == local) at = k;
    if (at < 0) return;
    const double* gi = p.G[at];
    for (int32_t k = 0; k < p.Count; ++k) {
        const double* gj = p.G[k];
        const double dot = gi[0] * gj[0] + gi[1] * gj[1] + gi[2] * gj[2];
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b)
                row[a][p.Nodes[k]][b] +=
                    p.Weight * (lambda * gi[a] * gj[b] + mu * ((a == b ? dot : 0.0) + gj[a] * gi[b]));
    }
}

bool FaceHasNode(const ElemFace& face, int32_t local) {
    for (int32_t k = 0; k < face.NodeCount; ++k)
        if (face.Nodes[k] == local) return true;
    return false;
}

}  // namespace

double Elem_Critical_Height(const BlockElement* e) {
    double h = No_Height;
    if (!e->Nodes) return h;
    // Each face's geometry read once, without making its record: the least distance is the
    // same in any order.
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        const ElemFace& face = e->Faces[f];
        FaceCold scratch;
        const FaceCold& geometry = Face_Cold_Values(face, scratch);
        for (int32_t i = 0; i < e->TotalVertex; ++i) {
            const BlockNode* node = e->Nodes[i];
            if (!node || FaceHasNode(face, i)) continue;
            const double d = Point_Plane_Distance(node->Coord(), geometry.Centroid, geometry.Normal());
            if (d < h) h = d;  // a distance that is not a number never lowers it
        }
    }
    return h;
}

double Elem_Critical_Step(const BlockElement* e) {
    const double modulus = 4.0 / 3.0 * e->Shear + e->Bulk;
    if (!(e->Density > 0.0) || !(modulus > 0.0)) return NAN;  // unset material: no term
    return Elem_Critical_Height(e) / std::sqrt(modulus / e->Density);
}

double Elem_Stiffness_Per_Volume(const BlockElement* e, double height) {
    return (e->Shear * 4.0 / 3.0 + e->Bulk) / (height * height);
}

bool Elem_Stiffness_Row_Sums(const BlockElement* e, int32_t local, double rows[3]) {
    const double mu = e->Shear, lambda = e->Bulk - 2.0 * e->Shear / 3.0;
    if (!(mu > 0.0) || !(e->Bulk > 0.0) || !std::isfinite(lambda) || !std::isfinite(mu) || !e->Nodes)
        return false;
    if (local < 0 || local >= e->TotalVertex || e->TotalVertex > Max_Elem_Vertex) return false;
    // The geometry from the nodes' current coordinates, not from the cached faces and sub-cells
    // (which large displacements renew only in the force pass): the same coordinates give the
    // same sums, however the model got there.
    for (int32_t i = 0; i < e->TotalVertex; ++i)
        if (!e->Nodes[i]) return false;
    auto at = [e](int32_t local) { return e->Nodes[local]->Coord(); };
    double row[3][Max_Elem_Vertex][3] = {};
    if (Solid_Cal_Mode == 1) {
        const bool solid = e->ElemType > 4;
        const int vertices = solid ? 4 : 3;
        for (int32_t s = 0; s < e->TotalSubCell; ++s) {
            const ElemSubCell& cell = e->SubCells[s];
            const double* p0 = at(cell.Nodes[0]);
            double a[3][3];  // edges from vertex 0
            for (int k = 1; k < vertices; ++k)
                for (int c = 0; c < 3; ++c) a[k - 1][c] = at(cell.Nodes[k])[c] - p0[c];
            StrainPoint p;
            p.Count = vertices;
            for (int v = 0; v < vertices; ++v) p.Nodes[v] = cell.Nodes[v];
            double size = 0.0;
            if (solid) {
                double inverse[3][3];
                Cross3(a[1], a[2], inverse[0]);
                Cross3(a[2], a[0], inverse[1]);
                Cross3(a[0], a[1], inverse[2]);
                const double det = Dot3(a[0], inverse[0]);
                if (!(std::fabs(det) > 0.0)) continue;
                for (int k = 0; k < 3; ++k)
                    for (int c = 0; c < 3; ++c) p.G[k + 1][c] = inverse[k][c] / det;
                size = std::fabs(det) / 6.0;
            } else {
                const double det = a[0][0] * a[1][1] - a[0][1] * a[1][0];
                if (!(std::fabs(det) > 0.0)) continue;
                p.G[1][0] = a[1][1] / det, p.G[1][1] = -a[1][0] / det;
                p.G[2][0] = -a[0][1] / det, p.G[2][1] = a[0][0] / det;
                size = std::fabs(det) / 2.0;
            }
            for (int c = 0; c < 3; ++c) p.G[0][c] = -(p.G[1][c] + p.G[2][c] + (solid ? p.G[3][c] : 0.0));
            p.Weight = size / e->SubCellSets;
            Add_Point_Rows(p, local, lambda, mu, row);
        }
    } else {
        // The whole element's face gradient: g_i = sum over its faces of A n / (N V), with the
        // faces' outward area vectors and the volume by the divergence theorem.
        const bool solid = e->ElemType > 4;
        double centre[3] = {0.0, 0.0, 0.0};
        for (int32_t i = 0; i < e->TotalVertex; ++i)
            for (int c = 0; c < 3; ++c) centre[c] += at(i)[c] / e->TotalVertex;
        StrainPoint p;
        p.Count = e->TotalVertex;
        for (int32_t i = 0; i < e->TotalVertex; ++i) p.Nodes[i] = i;
        double volume = 0.0;
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            const ElemFace& face = e->Faces[f];
            const int32_t count = face.NodeCount;
            if (count < 2) continue;
            double mid[3] = {0.0, 0.0, 0.0}, area[3] = {0.0, 0.0, 0.0};
            for (int32_t k = 0; k < count; ++k)
                for (int c = 0; c < 3; ++c) mid[c] += (at(face.Nodes[k])[c] - centre[c]) / count;
            if (solid) {
                for (int32_t k = 0; k < count; ++k) {
                    double pk[3], pn[3], cross[3];
                    for (int c = 0; c < 3; ++c) {
                        pk[c] = at(face.Nodes[k])[c] - centre[c];
                        pn[c] = at(face.Nodes[(k + 1) % count])[c] - centre[c];
                    }
                    Cross3(pk, pn, cross);
                    for (int c = 0; c < 3; ++c) area[c] += 0.5 * cross[c];
                }
            } else {
                const double* a = at(face.Nodes[0]);
                const double* b = at(face.Nodes[count - 1]);
                area[0] = b[1] - a[1];
                area[1] = a[0] - b[0];
            }
            const double outward = Dot3(area, mid);
            if (outward < 0.0)
                for (double& c : area) c = -c;
            volume += std::fabs(outward) / (solid ? 3.0 : 2.0);
            for (int32_t k = 0; k < count; ++k)
                for (int c = 0; c < 3; ++c) p.G[face.Nodes[k]][c] += area[c] / count;
        }
        if (!(volume > 0.0)) return false;
        for (int32_t i = 0; i < e->TotalVertex; ++i)
            for (int c = 0; c < 3; ++c) p.G[i][c] /= volume;
        p.Weight = volume;
        Add_Point_Rows(p, local, lambda, mu, row);
    }
    for (int a = 0; a < 3; ++a) {
        double sum = 0.0;
        for (int32_t j = 0; j < e->TotalVertex; ++j) {
            const BlockNode* node = e->Nodes[j];
            for (int b = 0; b < 3; ++b)
                if (!node || node->IfFixVel()[b] != 1) sum += std::fabs(row[a][j][b]);  // fixed: no unknown
        }
        rows[a] = sum * std::fabs(e->ForceFactor);
    }
    return true;
}
