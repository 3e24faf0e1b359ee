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
    double row[3][Max_Elem_Vertex][3] = {};
    if (Solid_Cal_Mode == 1) {
        const int dim = e->ElemType > 4 ? 3 : 2;
        const int vertices = dim + 1;
        for (int32_t s = 0; s < e->TotalSubCell; ++s) {
            const ElemSubCell& cell = e->SubCells[s];
            if (!(cell.Volume > 0.0)) continue;
            StrainPoint p;
            p.Count = vertices;
            p.Weight = cell.Volume / e->SubCellSets;
            for (int v = 0; v < vertices; ++v) p.Nodes[v] = cell.Nodes[v];
            for (int f = 0; f < vertices; ++f) {
                double faceVector[3];
                Face_Vector(cell, dim, f, faceVector);
                const int opposite = (f + dim) % vertices;
                for (int v = 0; v < vertices; ++v)
                    if (v != opposite)
                        for (int a = 0; a < 3; ++a) p.G[v][a] += faceVector[a] / (dim * cell.Volume);
            }
            Add_Point_Rows(p, local, lambda, mu, row);
        }
    } else {
        if (!(e->Volume > 0.0)) return false;
        StrainPoint p;
        p.Count = e->TotalVertex;
        p.Weight = e->Volume;
        for (int32_t i = 0; i < e->TotalVertex; ++i) p.Nodes[i] = i;
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            const ElemFace& face = e->Faces[f];
            const double w = face.Area() / (face.NodeCount * e->Volume);
            for (int32_t j = 0; j < face.NodeCount; ++j)
                for (int a = 0; a < 3; ++a) p.G[face.Nodes[j]][a] += w * face.Frame()[2][a];
        }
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
