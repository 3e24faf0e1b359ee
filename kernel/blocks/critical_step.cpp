#include "kernel/blocks/critical_step.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/constitutive_models.h"
#include "kernel/blocks/material_records.h"
#include "kernel/blocks/transverse_isotropy.h"
#include "kernel/core/settings.h"
#include "kernel/core/vector_math.h"

namespace {

constexpr double No_Height = 1e20;

// One constant-strain point of an element: its weight W (volume over the decompositions) and the
// gradient vector g of each of its nodes, so that grad u = sum_i u_i (x) g_i and f_i = W sigma g_i.
// Filled by its maker, entries 0 to Count - 1 only.
struct StrainPoint {
    int32_t Count;
    int32_t Nodes[Max_Elem_Vertex];
    double G[Max_Elem_Vertex][4];  // the fourth entry 0
    double Weight;
};

// The elastic tensor an element's law integrates with: isotropic (lambda, mu), or in full,
// sigma_ac = C[a][c][b][d] eps_bd, for a law whose stiffness is not the element's Bulk and Shear.
struct LawStiffness {
    bool Full = false;
    double Lambda = 0.0, Mu = 0.0;
    double C[3][3][3][3];  // set when Full
};

// A node's 3 x 3n row block of the element's stiffness, for every local node: Rows[i][j][b][a] is
// K(i a, j b), the three rows a of each column in lanes padded to four (the fourth stays 0). Bit j
// of Touched[i] says whether block (i, j) holds a sum: the first term is stored, not added to a
// zero (the same value but for the sign of a zero, which the row sums' absolute values drop), and
// a block no point touched is +0 throughout, which adds nothing to a row sum.
struct ElemRows {
    double Rows[Max_Elem_Vertex][Max_Elem_Vertex][3][4];
    uint32_t Touched[Max_Elem_Vertex];
};
static_assert(Max_Elem_Vertex <= 32);
using Lanes = double __attribute__((vector_size(32)));
using Bits = long long __attribute__((vector_size(32)));

// The transversely isotropic tensor of models 8 and 13 in the global frame: the local constants
// (axis 3 the axis of symmetry) turned by the frame rows F, C_ijkl = F_pi F_qj F_rk F_sl C'_pqrs.
bool TransIso_Tensor(const BlockElement* e, double C[3][3][3][3]) {
    const TransIsoMat* m = Table_Entry(TransIsoMat_Table, Elem_Cold(e).TransIsoMatNo);
    if (!m) return false;
    const TransIsoStiffness k = TransIso_Stiffness(m->E1, m->Mu1, m->E2, m->Mu2);
    double local[3][3][3][3] = {};
    local[0][0][0][0] = local[1][1][1][1] = k.C11;
    local[0][0][1][1] = local[1][1][0][0] = k.C12;
    local[0][0][2][2] = local[2][2][0][0] = local[1][1][2][2] = local[2][2][1][1] = k.C13;
    local[2][2][2][2] = k.C33;
    local[0][1][0][1] = local[0][1][1][0] = local[1][0][0][1] = local[1][0][1][0] = k.G12;
    for (int a = 0; a < 2; ++a)
        local[a][2][a][2] = local[a][2][2][a] = local[2][a][a][2] = local[2][a][2][a] = k.G13;
    // One index at a time.
    double t[3][3][3][3];
    for (int step = 0; step < 4; ++step) {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                for (int q = 0; q < 3; ++q)
                    for (int r = 0; r < 3; ++r) {
                        double sum = 0.0;
                        for (int p = 0; p < 3; ++p) sum += m->Frame[p][i] * local[p][j][q][r];
                        t[j][q][r][i] = sum;  // the turned index moves last
                    }
        std::copy(&t[0][0][0][0], &t[0][0][0][0] + 81, &local[0][0][0][0]);
    }
    for (int i = 0; i < 81; ++i)
        if (!std::isfinite((&local[0][0][0][0])[i])) return false;
    std::copy(&local[0][0][0][0], &local[0][0][0][0] + 81, &C[0][0][0][0]);
    return k.C11 > 0.0 && k.C33 > 0.0 && k.G12 > 0.0 && k.G13 > 0.0;
}

bool Is_Damage_Law(int32_t model) {
    return model == Model_TCK || model == Model_KUS || model == Model_Young || model == Model_MR ||
           model == Model_SatRock;
}

bool Law_Stiffness(const BlockElement* e, LawStiffness& s) {
    if ((e->Model == Model_TransIso || e->Model == Model_TransJoint) && TransIso_Tensor(e, s.C)) {
        s.Full = true;
        return true;
    }
    double bulk = e->Bulk, shear = e->Shear;
    // The damage laws degrade Bulk and Shear but step on the intact moduli.
    if (Is_Damage_Law(e->Model)) {
        bulk = std::fmax(bulk, e->MatCold().Bulk0);
        shear = std::fmax(shear, e->MatCold().Shear0);
    }
    s.Mu = shear, s.Lambda = bulk - 2.0 * shear / 3.0;
    return s.Mu > 0.0 && bulk > 0.0 && std::isfinite(s.Lambda) && std::isfinite(s.Mu);
}

// Adds the point's W (lambda g_i g_j^T + mu (g_i . g_j I + g_j g_i^T)) (or W g_i . C . g_j) to the row
// blocks of each of its nodes.
[[gnu::always_inline]] inline void Add_Point_Rows(const StrainPoint& p, const LawStiffness& s,
                                                  ElemRows& rows) {
    for (int32_t at = 0; at < p.Count; ++at) {
        bool last = true;  // a node listed twice takes its last gradient
        for (int32_t k = at + 1; k < p.Count; ++k)
            if (p.Nodes[k] == p.Nodes[at]) last = false;
        if (!last) continue;
        const double* gi = p.G[at];
        double(*row)[3][4] = rows.Rows[p.Nodes[at]];
        uint32_t& touched = rows.Touched[p.Nodes[at]];
        if (s.Full) {
            double gc[3][3][3];  // sum over c of g_i[c] C[a][c][b][d]
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b)
                    for (int d = 0; d < 3; ++d)
                        gc[a][b][d] =
                            gi[0] * s.C[a][0][b][d] + gi[1] * s.C[a][1][b][d] + gi[2] * s.C[a][2][b][d];
            for (int32_t k = 0; k < p.Count; ++k) {
                const double* gj = p.G[k];
                double(*c)[4] = row[p.Nodes[k]];
                const uint32_t bit = 1u << p.Nodes[k];
                if (!(touched & bit)) {
                    touched |= bit;
                    for (int b = 0; b < 3; ++b)
                        for (int a = 0; a < 4; ++a) c[b][a] = 0.0;
                }
                for (int a = 0; a < 3; ++a)
                    for (int b = 0; b < 3; ++b)
                        c[b][a] +=
                            p.Weight * (gc[a][b][0] * gj[0] + gc[a][b][1] * gj[1] + gc[a][b][2] * gj[2]);
            }
            continue;
        }
        // Each entry is W (lambda g_i[a] g_j[b] + mu (delta_ab g_i . g_j + g_j[a] g_i[b])), in lanes
        // over a, from locals which the stores into the rows cannot alias.
        const double w = p.Weight, mu = s.Mu;
        Lanes gl;
        std::memcpy(&gl, gi, sizeof gl);
        const Lanes lg = s.Lambda * gl;  // lambda g_i[a]
        const double i0 = gi[0], i1 = gi[1], i2 = gi[2];
        for (int32_t k = 0; k < p.Count; ++k) {
            const double* gj = p.G[k];
            Lanes jl;
            std::memcpy(&jl, gj, sizeof jl);
            const double dot = gi[0] * gj[0] + gi[1] * gj[1] + gi[2] * gj[2];
            // dot in lane b, +0.0 in the others, by masks (exact for any dot).
            const Bits all = (Bits)(Lanes{dot, dot, dot, dot});
            const Lanes d0 = (Lanes)(all & Bits{-1, 0, 0, 0});
            const Lanes d1 = (Lanes)(all & Bits{0, -1, 0, 0});
            const Lanes d2 = (Lanes)(all & Bits{0, 0, -1, 0});
            Lanes* c = reinterpret_cast<Lanes*>(row[p.Nodes[k]]);
            const Lanes t0 = w * (lg * gj[0] + mu * (d0 + jl * i0));
            const Lanes t1 = w * (lg * gj[1] + mu * (d1 + jl * i1));
            const Lanes t2 = w * (lg * gj[2] + mu * (d2 + jl * i2));
            const uint32_t bit = 1u << p.Nodes[k];
            if (touched & bit) {
                c[0] += t0, c[1] += t1, c[2] += t2;
            } else {
                touched |= bit;
                c[0] = t0, c[1] = t1, c[2] = t2;
            }
        }
    }
}

// The stiffness of a solid element of isotropic law by its tetrahedral sub-cells, in lanes over the
// row node: K[j][a][b][h] holds K(i a, j b) of the row nodes i = 4 h to 4 h + 3.
struct ElemColumns {
    Lanes K[Max_Elem_Vertex][3][3][2];
};
using Words = int __attribute__((vector_size(32)));

// What the columns of an element's tetrahedra are formed from, bit for bit: the law's constants,
// the counts, and each sub-cell's nodes and edges from its vertex 0. Equal keys give equal columns.
constexpr int32_t Max_Memo_Cells = 12;
struct ColumnsKey {
    int32_t TotalVertex, TotalSubCell, SubCellSets, Spare;
    double Lambda, Mu;
    uint8_t Nodes[Max_Memo_Cells][4];
    double Edges[Max_Memo_Cells][3][3];
    // The bytes in use (the key is compared and copied by them).
    std::size_t Bytes() const { return offsetof(ColumnsKey, Edges) + sizeof(Edges[0]) * TotalSubCell; }
};
}  // namespace

// Columns formed lately: the elements of a structured mesh repeat a few shapes, whose columns are
// formed once. After a run of misses (an unstructured mesh) the memo rests for a while.
struct RowSumMemo {
    static constexpr int Entries = 4, Misses_To_Rest = 8, Rest = 256;
    struct Entry {
        bool Used = false;
        ColumnsKey Key;
        alignas(32) ElemColumns Cols;
    };
    Entry Slots[Entries];
    int Next = 0, Misses = 0, Resting = 0;
};

void RowSumMemoDeleter::operator()(RowSumMemo* memo) const {
    delete memo;
}

RowSumMemoPtr Make_Row_Sum_Memo() {
    return RowSumMemoPtr(new RowSumMemo);
}

namespace {

// The words of v taken in the order of mask (each index modulo 8), into out (by reference: no
// vector crosses a call).
[[gnu::always_inline]] inline void Shuffle_Words(const Words& v, const Words& mask, Words& out) {
#if defined(__clang__)
    for (int i = 0; i < 8; ++i) out[i] = v[mask[i] & 7];  // clang's shuffle takes constant indices only
#else
    out = __builtin_shuffle(v, mask);
#endif
}

// v in every lane.
#define BROADCAST(v) (Lanes{(v), (v), (v), (v)})

// Adds a tetrahedral point's terms to the columns: each the term of Add_Point_Rows, W ((lambda
// g_i[a]) g_j[b] + mu (delta_ab g_i . g_j + g_j[a] g_i[b])), for the point's four row nodes at once,
// each moved into its node's lane (the other lanes take +0, which changes no sum). Off the diagonal
// the +0 that Add_Point_Rows adds in place of the dot product is left out: it changes only the sign
// of a zero, which the absolute values of the row sums drop. For a point of four distinct nodes,
// its gradients all set (the maker's).
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
[[gnu::always_inline]] inline void Add_Tet_Columns(const StrainPoint& p, const LawStiffness& s,
                                                   ElemColumns& cols) {
    // Lane v of a term goes to lane Nodes[v] of the pair of vectors over the row nodes.
    Words pick[2] = {};
    Bits present[2] = {};
    for (int v = 0; v < 4; ++v) {
        const int node = p.Nodes[v], h = node >> 2, q = node & 3;
        pick[h][2 * q] = 2 * v;
        pick[h][2 * q + 1] = 2 * v + 1;
        present[h][q] = -1;
    }
    Lanes g[3], lg[3];  // lane v: g_v[c] and lambda g_v[c]
    for (int c = 0; c < 3; ++c) {
        g[c] = Lanes{p.G[0][c], p.G[1][c], p.G[2][c], p.G[3][c]};
        lg[c] = s.Lambda * g[c];
    }
    const Lanes w = BROADCAST(p.Weight), mu = BROADCAST(s.Mu);
    for (int k = 0; k < 4; ++k) {
        const Lanes gk[3] = {BROADCAST(p.G[k][0]), BROADCAST(p.G[k][1]), BROADCAST(p.G[k][2])};
        const Lanes dot = g[0] * gk[0] + g[1] * gk[1] + g[2] * gk[2];
        Lanes(*col)[3][2] = cols.K[p.Nodes[k]];
#pragma GCC unroll 3
        for (int a = 0; a < 3; ++a)
#pragma GCC unroll 3
            for (int b = 0; b < 3; ++b) {
                const Lanes t = w * (lg[a] * gk[b] + mu * (a == b ? dot + g[b] * gk[a] : g[b] * gk[a]));
#pragma GCC unroll 2
                for (int h = 0; h < 2; ++h) {
                    Words moved;
                    Shuffle_Words((Words)t, pick[h], moved);
                    col[a][b][h] += (Lanes)((Bits)moved & present[h]);
                }
            }
    }
}
#pragma GCC diagnostic pop

[[gnu::always_inline]] inline void Zero_Columns(ElemColumns& cols, int32_t vertices) {
    for (int32_t j = 0; j < vertices; ++j)
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b) cols.K[j][a][b][0] = cols.K[j][a][b][1] = Lanes{0.0, 0.0, 0.0, 0.0};
}

// The row sums of the columns: for each row, the absolute values of its free columns (a fixed
// velocity has no unknown, its column adds +0) in the order j, b, times |ForceFactor|.
[[gnu::always_inline]] inline bool Column_Row_Sums(const BlockElement* e, const ElemColumns& cols,
                                                   double rows[][3]) {
    long long keep[Max_Elem_Vertex][3];
    for (int32_t j = 0; j < e->TotalVertex; ++j) {
        const uint8_t* fixed = e->Nodes[j]->IfFixVel();
        for (int b = 0; b < 3; ++b) keep[j][b] = fixed[b] != 1 ? 0x7fffffffffffffffLL : 0;
    }
    const double factor = std::fabs(e->ForceFactor);
    for (int h = 0; 4 * h < e->TotalVertex; ++h)
        for (int a = 0; a < 3; ++a) {
            Lanes sum = {0.0, 0.0, 0.0, 0.0};  // rows i = 4 h + lane
            for (int32_t j = 0; j < e->TotalVertex; ++j)
                for (int b = 0; b < 3; ++b) {
                    const long long m = keep[j][b];
                    sum += (Lanes)((Bits)cols.K[j][a][b][h] & Bits{m, m, m, m});
                }
            for (int q = 0; q < 4 && 4 * h + q < e->TotalVertex; ++q) rows[4 * h + q][a] = sum[q] * factor;
        }
    return true;
}

// Whether each tetrahedral sub-cell lists four distinct nodes (Add_Tet_Columns).
[[gnu::always_inline]] inline bool Distinct_Tet_Nodes(const BlockElement* e) {
    for (int32_t c = 0; c < e->TotalSubCell; ++c) {
        const uint8_t* n = e->SubCells[c].Nodes;
        const unsigned nodes = 1u << n[0] | 1u << n[1] | 1u << n[2] | 1u << n[3];
        if (__builtin_popcount(nodes) != 4) return false;
    }
    return true;
}

}  // namespace

double Elem_Critical_Height(const BlockElement* e) {
    double h = No_Height;
    if (!e->Nodes || e->TotalVertex > Max_Elem_Vertex) return h;
    double x[Max_Elem_Vertex][3];  // the nodes' coordinates, read once
    uint32_t present = 0;
    for (int32_t i = 0; i < e->TotalVertex; ++i)
        if (const BlockNode* node = e->Nodes[i]) {
            for (int c = 0; c < 3; ++c) x[i][c] = node->Coord()[c];
            present |= 1u << i;
        }
    // Each face's geometry read once, without making its record: the least distance is the
    // same in any order.
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        const ElemFace& face = e->Faces[f];
        double centroid[3], normal[3];
        Face_Plane_Peek(face, centroid, normal);  // the plane alone, without the node shares
        // The distance |n . x - n . c| / |n| (Point_Plane_Distance) of each node off the face:
        // one divisor for all, so the least quotient is the quotient of the least numerator.
        const double offset = Dot3(normal, centroid);
        uint32_t off = present;  // the nodes off the face
        for (int32_t k = 0; k < face.NodeCount; ++k)
            if (face.Nodes[k] < Max_Elem_Vertex) off &= ~(1u << face.Nodes[k]);
        double least = INFINITY;
        for (; off != 0; off &= off - 1) {
            const double d = std::fabs(Dot3(normal, x[__builtin_ctz(off)]) - offset);
            if (d < least) least = d;  // a distance that is not a number never lowers it
        }
        const double d = least / std::sqrt(Dot3(normal, normal));
        if (d < h) h = d;
    }
    return h;
}

double Elem_Step_Modulus(const BlockElement* e) {
    if (e->Model == Model_TransIso || e->Model == Model_TransJoint) {
        if (const TransIsoMat* m = Table_Entry(TransIsoMat_Table, Elem_Cold(e).TransIsoMatNo)) {
            // The largest eigenvalue of the local tensor, by its rows (Mandel form): no wave in any
            // direction is stiffer.
            const TransIsoStiffness k = TransIso_Stiffness(m->E1, m->Mu1, m->E2, m->Mu2);
            const double plane = std::fabs(k.C11) + std::fabs(k.C12) + std::fabs(k.C13);
            const double axis = 2.0 * std::fabs(k.C13) + std::fabs(k.C33);
            const double largest = std::fmax(std::fmax(plane, axis), 2.0 * std::fmax(k.G12, k.G13));
            return k.C11 > 0.0 && k.C33 > 0.0 ? largest : NAN;
        }
    }
    if (Is_Damage_Law(e->Model))
        return 4.0 / 3.0 * std::fmax(e->Shear, e->MatCold().Shear0) + std::fmax(e->Bulk, e->MatCold().Bulk0);
    return 4.0 / 3.0 * e->Shear + e->Bulk;
}

double Elem_Critical_Step(const BlockElement* e) {
    const double modulus = Elem_Step_Modulus(e);
    if (!(e->Density > 0.0) || !(modulus > 0.0)) return NAN;  // unset material: no term
    return Elem_Critical_Height(e) / std::sqrt(modulus / e->Density);
}

double Elem_Critical_Step_At(const BlockElement* e, double height) {
    const double modulus = Elem_Step_Modulus(e);
    if (!(e->Density > 0.0) || !(modulus > 0.0)) return NAN;
    return height / std::sqrt(modulus / e->Density);
}

double Elem_Stiffness_Per_Volume(const BlockElement* e, double height) {
    return (e->Shear * 4.0 / 3.0 + e->Bulk) / (height * height);
}

// With AVX2 where the processor has it; products and sums never fused, so that the lanes give
// the bits of the baseline build.
#if defined(KELMOR_BASELINE_ONLY) || defined(__clang__)  // as KELMOR_AVX2_CLONES (target_clones.h)
#define ROW_SUM_CLONES
#else
#define ROW_SUM_CLONES                                         \
    __attribute__((target_clones("arch=x86-64-v3", "default"), \
                   optimize("fp-contract=off", "no-tree-loop-distribute-patterns")))
#endif

ROW_SUM_CLONES bool Elem_Stiffness_Node_Row_Sums(const BlockElement* e, double rows[][3], RowSumMemo* memo) {
    LawStiffness law;
    if (!Law_Stiffness(e, law) || !e->Nodes) return false;
    if (e->TotalVertex > Max_Elem_Vertex) return false;
    // The geometry from the nodes' current coordinates, not from the cached faces and sub-cells
    // (which large displacements renew only in the force pass): the same coordinates give the
    // same sums, however the model got there.
    double x[Max_Elem_Vertex][3];  // read once
    for (int32_t i = 0; i < e->TotalVertex; ++i) {
        if (!e->Nodes[i]) return false;
        for (int c = 0; c < 3; ++c) x[i][c] = e->Nodes[i]->Coord()[c];
    }
    auto at = [&x](int32_t local) -> const double* { return x[local]; };
    alignas(32) ElemRows row;
    for (int32_t i = 0; i < e->TotalVertex; ++i) row.Touched[i] = 0;
    // The tetrahedra of an isotropic law in lanes over the row nodes, the other points by node.
    const bool columns = Solid_Cal_Mode == 1 && e->ElemType > 4 && !law.Full && Distinct_Tet_Nodes(e);
    if (Solid_Cal_Mode == 1) {
        const bool solid = e->ElemType > 4;
        const int vertices = solid ? 4 : 3;
        // A sub-cell's point from its nodes and edges; false for a cell of no size.
        const auto point = [&](const uint8_t* nodes, const double a[3][3], StrainPoint& p)
            __attribute__((always_inline)) {
            p.Count = vertices;
            for (int v = 0; v < vertices; ++v) {
                p.Nodes[v] = nodes[v];
                p.G[v][3] = 0.0;
            }
            double size = 0.0;
            if (solid) {
                double inverse[3][3];
                Cross3(a[1], a[2], inverse[0]);
                Cross3(a[2], a[0], inverse[1]);
                Cross3(a[0], a[1], inverse[2]);
                const double det = Dot3(a[0], inverse[0]);
                if (!(std::fabs(det) > 0.0)) return false;
                for (int k = 0; k < 3; ++k)
                    for (int c = 0; c < 3; ++c) p.G[k + 1][c] = inverse[k][c] / det;
                size = std::fabs(det) / 6.0;
            } else {
                const double det = a[0][0] * a[1][1] - a[0][1] * a[1][0];
                if (!(std::fabs(det) > 0.0)) return false;
                p.G[1][0] = a[1][1] / det, p.G[1][1] = -a[1][0] / det, p.G[1][2] = 0.0;
                p.G[2][0] = -a[0][1] / det, p.G[2][1] = a[0][0] / det, p.G[2][2] = 0.0;
                size = std::fabs(det) / 2.0;
            }
            for (int c = 0; c < 3; ++c) p.G[0][c] = -(p.G[1][c] + p.G[2][c] + (solid ? p.G[3][c] : 0.0));
            p.Weight = size / e->SubCellSets;
            return true;
        };
        // Edges from vertex 0.
        const auto edges = [&](const ElemSubCell& cell, double a[3][3]) __attribute__((always_inline)) {
            const double* p0 = at(cell.Nodes[0]);
            for (int k = 1; k < vertices; ++k)
                for (int c = 0; c < 3; ++c) a[k - 1][c] = at(cell.Nodes[k])[c] - p0[c];
        };
        alignas(32) ColumnsKey key;
        bool keyed = false;  // the edges are in the key, the memo looked up and missed
        if (memo && columns && e->TotalSubCell <= Max_Memo_Cells) {
            if (memo->Resting > 0) {
                --memo->Resting;
            } else {
                key.TotalVertex = e->TotalVertex, key.TotalSubCell = e->TotalSubCell;
                key.SubCellSets = e->SubCellSets, key.Spare = 0;
                key.Lambda = law.Lambda, key.Mu = law.Mu;
                for (int32_t c = 0; c < e->TotalSubCell; ++c) {
                    std::memcpy(key.Nodes[c], e->SubCells[c].Nodes, 4);
                    edges(e->SubCells[c], key.Edges[c]);
                }
                for (int32_t c = e->TotalSubCell; c < Max_Memo_Cells; ++c) std::memset(key.Nodes[c], 0, 4);
                for (const RowSumMemo::Entry& slot : memo->Slots)
                    if (slot.Used && std::memcmp(&slot.Key, &key, key.Bytes()) == 0) {
                        memo->Misses = 0;
                        return Column_Row_Sums(e, slot.Cols, rows);
                    }
                keyed = true;
            }
        }
        alignas(32) ElemColumns cols;
        if (columns) Zero_Columns(cols, e->TotalVertex);
        for (int32_t s = 0; s < e->TotalSubCell; ++s) {
            const ElemSubCell& cell = e->SubCells[s];
            double a[3][3];
            if (keyed)
                std::memcpy(a, key.Edges[s], sizeof a);
            else
                edges(cell, a);
            StrainPoint p;
            if (!point(cell.Nodes, a, p)) continue;
            if (columns)
                Add_Tet_Columns(p, law, cols);
            else
                Add_Point_Rows(p, law, row);
        }
        if (columns) {
            if (keyed) {
                RowSumMemo::Entry& slot = memo->Slots[memo->Next];
                memo->Next = (memo->Next + 1) % RowSumMemo::Entries;
                std::memcpy(&slot.Key, &key, key.Bytes());
                for (int32_t j = 0; j < e->TotalVertex; ++j)
                    std::memcpy(slot.Cols.K[j], cols.K[j], sizeof cols.K[j]);
                slot.Used = true;
                if (++memo->Misses >= RowSumMemo::Misses_To_Rest)
                    memo->Misses = 0, memo->Resting = RowSumMemo::Rest;
            }
            return Column_Row_Sums(e, cols, rows);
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
        for (int32_t i = 0; i < e->TotalVertex; ++i) {
            p.Nodes[i] = i;
            for (int c = 0; c < 4; ++c) p.G[i][c] = 0.0;
        }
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
        Add_Point_Rows(p, law, row);
    }
    // The absolute value of each free column; a fixed velocity has no unknown, its column adds +0.
    const long long magnitude = 0x7fffffffffffffffLL;
    Bits keep[Max_Elem_Vertex][3];
    for (int32_t j = 0; j < e->TotalVertex; ++j) {
        const uint8_t* fixed = e->Nodes[j]->IfFixVel();
        for (int b = 0; b < 3; ++b) {
            const long long m = fixed[b] != 1 ? magnitude : 0;
            keep[j][b] = Bits{m, m, m, 0};
        }
    }
    const double factor = std::fabs(e->ForceFactor);
    for (int32_t i = 0; i < e->TotalVertex; ++i) {
        Lanes sum = {0.0, 0.0, 0.0, 0.0};  // rows a in lanes, each summed over j, then b
        for (int32_t j = 0; j < e->TotalVertex; ++j) {
            if (!(row.Touched[i] >> j & 1u)) continue;
            const Lanes* column = reinterpret_cast<const Lanes*>(row.Rows[i][j]);
            for (int b = 0; b < 3; ++b) sum += (Lanes)((Bits)column[b] & keep[j][b]);
        }
        for (int a = 0; a < 3; ++a) rows[i][a] = sum[a] * factor;
    }
    return true;
}

bool Elem_Stiffness_Row_Sums(const BlockElement* e, int32_t local, double rows[3]) {
    if (local < 0 || local >= e->TotalVertex) return false;
    double all[Max_Elem_Vertex][3];
    if (!Elem_Stiffness_Node_Row_Sums(e, all)) return false;
    for (int a = 0; a < 3; ++a) rows[a] = all[local][a];
    return true;
}
