// The pore-seepage step: the node passes of the liquid, Biot and gas modes, the Darcy element
// pass on the sub-cells, the order of the step by Seepage_Mode, the one-pass exports and the
// module's registration.
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/element_forces.h"
#include "kernel/core/divergence.h"
#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/modules.h"
#include "kernel/core/ordered_sums.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/target_clones.h"
#include "kernel/core/team_size.h"
#include "kernel/seepage/fluid_dyna_bound.h"
#include "kernel/seepage/node_gather.h"
#include "kernel/seepage/pass_export.h"
#include "kernel/seepage/pore_seepage.h"
#include "kernel/seepage/seepage_growth.h"
#include "kernel/seepage/subcell_lanes.h"
#include "kernel/setup/block_materials.h"
#include "platform/numbers.h"

namespace {

// Set when the library loads and at clear-all, cleared by the first Biot pass of the model.
bool First_Gather = true;

// Element shares of the Darcy pass and of the strain gathering.
NodeGather Darcy_Gather;
std::vector<double> Darcy_Share;     // per slot: mass flow handed to the vertex
std::vector<double> Darcy_Velocity;  // per element: 3 components of the mean velocity
std::vector<double> Elem_VolStrain;  // per element: xx + yy + zz

inline double Clamp01(double s) {
    return s < 0.0 ? 0.0 : (s > 1.0 ? 1.0 : s);
}

// A node's weight with the pore water it holds, as the Biot pass gives it.
inline void Set_Wet_Weight(BlockNode& n, const NodePoreData& d, const double g[3]) {
    const double weight = n.Mass() + n.NodeVolume * d.FDensity * d.Porosity * Clamp01(d.Sat);
    for (int k = 0; k < 3; ++k) n.GravityForce()[k] = weight * g[k];
}

inline double Norm3(const double g[3]) {
    return std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
}

bool Has_Blocks() {
    return Config_PoreSeepage == 1 && Total_Block_Num > 0 && !Node_Vector.empty();
}

// The height cap of a node with a flux or source condition.
inline void Cap_Flow_Bound_Pressure(const NodePoreData& d, double& p) {
    if ((d.FluxBound != 0.0 || d.SourceBound != 0.0) && Flow_Bound_Height_Limit > 0.0) {
        const double cap = Flow_Bound_Height_Limit * Norm3(Gravity) * d.FDensity;
        if (p > cap) p = cap;
    }
}

inline void Flow_Bound_Sat(NodePoreData& d) {
    if (PoreSeepage_Cal && If_Flow_Bound_Sat && (d.FluxBound != 0.0 || d.SourceBound != 0.0)) d.Sat = 1.0;
}

void Set_Ratio(double change, double pressure) {
    PoreUnbalanceRatio = pressure < 1e-6 ? 0.0 : change / pressure;
    PoreSP_Check_Divergence();
}

// The ratio of a node pass from its ordered sums: the pressure (or density) and its change.
void Set_Ratio_Of(const double sums[2]) {
    double pressureSum = 0.0, changeSum = 0.0;
    pressureSum += sums[0];
    changeSum += sums[1];
    Set_Ratio(changeSum, pressureSum);
}

// The references of the liquid (with Biot) and of the gas node passes.
Seepage_Growth Liquid_Growth, Gas_Growth;

// The values of the nodes with elements after a node pass: pressure, saturation and fluid
// density finite, the largest pressure and prescribed pressure, and in a liquid the largest
// modulus of the fluid's storage (FBulk, or BiotM under the Biot pass).
Seepage_Extent Pore_Extent(bool gas) {
    const bool biot = If_Biot_Cal == 1;
    const int64_t nodes = static_cast<int64_t>(Node_Vector.size());
    double largest = 0.0, fixed = 0.0, scale = 0.0;
    int bad = 0;
#pragma omp parallel for schedule(static) reduction(max : largest, fixed, scale) reduction(+ : bad) \
    num_threads(kelmor::Team_Size(static_cast <long>(nodes), kelmor::Team_Light_Items))
    for (int64_t i = 0; i < nodes; ++i) {
        const BlockNode* n = Node_Vector[i];
        if (n->NeighborElemCount() == 0 || !n->PoreData) continue;
        const NodePoreData& d = *n->PoreData;
        const double p = std::fabs(n->PoreP());
        if (!std::isfinite(p) || !std::isfinite(d.Sat) || !std::isfinite(d.FDensity) ||
            !std::isfinite(d.DeltaPoreP))
            ++bad;
        if (p > largest) largest = p;
        if (d.IfFixPP && std::fabs(d.FixedPP) > fixed) fixed = std::fabs(d.FixedPP);
        if (!gas) {
            const double m = biot ? d.BiotM : d.FBulk;
            if (std::isfinite(m) && m > scale) scale = m;
        }
    }
    return {largest, fixed, scale, bad == 0};
}

// A node pass at each node with elements, body(n, d, part) adding to the two ordered sums (the
// pressure or density, its change) that give the pass's ratio; then the growth of its values.
template <bool gas = false, class Body>
void Pore_Node_Pass(Body&& body) {
    const int64_t nodes = static_cast<int64_t>(Node_Vector.size());
    double sums[2] = {};
    kelmor::Ordered_Static_Sums(static_cast<long>(nodes), true, sums, [&](long each, double* part) {
        const int64_t i = static_cast<int64_t>(each);
        BlockNode* n = Node_Vector[i];
        if (n->NeighborElemCount() == 0) return;
        body(n, *n->PoreData, part);
    });
    Set_Ratio_Of(sums);
    const auto pressure = [](std::size_t i, const void*) { return Node_Vector[i]->PoreP(); };
    if (Seepage_Grown(gas ? Gas_Growth : Liquid_Growth, Pore_Extent(gas), Node_Vector.size(), pressure,
                      nullptr))
        Kernel_Report_Divergence();
}

// The end of a liquid node pass at one node: its new pressure into the sums, the flow cleared.
inline void Close_Liquid_Node(BlockNode& n, NodePoreData& d, double p, double* part) {
    n.PoreP() = p;
    part[0] += std::fabs(p);
    part[1] += std::fabs(d.DeltaPoreP);
    d.Discharge = 0.0;
    d.FXVel = d.FYVel = d.FZVel = 0.0;
}

// Sub-cell face f lies opposite vertex (f + Dim) % (Dim + 1); its vertices are the others.
template <int Dim>
inline void Face_Vertices(const ElemSubCell& cell, int f, uint8_t out[Dim]) {
    const int opposite = (f + Dim) % (Dim + 1);
    int k = 0;
    for (int v = 0; v <= Dim; ++v)
        if (v != opposite) out[k++] = cell.Nodes[v];
}

// The AVX2 build of the sub-cell passes keeps every product and sum apart, as the baseline build
// does: no fused multiply-adds, so both give the bits of the scalar operations.
#pragma GCC push_options
#pragma GCC optimize("fp-contract=off")

// The node values of one element for the Darcy pass, read once per element; the sub-cells take
// them by local index. The piezometric term's FDensity g_i x_i is the leading product of the
// sub-cell's FDensity g_i x_i sat, so it is formed once per node.
struct DarcyNodes {
    alignas(32) double a[Max_Elem_Vertex][4];  // Sat, FDensity, Porosity, Porosity0
    alignas(32) double b[Max_Elem_Vertex][4];  // FDensity g_i x_i (i = 0, 1, 2), PoreP
    double klin[Max_Elem_Vertex];              // LGKlinFactor
};

// The element's terms of every sub-cell.
struct DarcyTerms {
    double negK[3];    // -KCoeff
    double cells;      // TotalSubCell
    double faceScale;  // Dim SubCellSets
    bool renew, gas;
};

template <int Dim>
void Gather_Darcy(const BlockElement* e, DarcyNodes& nd, DarcyTerms& t) {
    const double g[3] = {Gravity[0], Gravity[1], Gravity[2]};
    for (int32_t a = 0; a < e->TotalVertex; ++a) {
        const BlockNode* node = e->Nodes[a];
        const NodePoreData& d = *node->PoreData;
        nd.a[a][0] = d.Sat;
        nd.a[a][1] = d.FDensity;
        nd.a[a][2] = d.Porosity;
        nd.a[a][3] = d.Porosity0;
        for (int i = 0; i < 3; ++i) nd.b[a][i] = d.FDensity * g[i] * node->Coord()[i];
        nd.b[a][3] = node->PoreP();
        nd.klin[a] = d.LGKlinFactor;
    }
    for (int i = 0; i < 3; ++i) t.negK[i] = -e->MatCold().KCoeff[i];
    t.cells = e->TotalSubCell;
    t.faceScale = Dim * e->SubCellSets;
    t.renew = If_Renew_Porosity == 1;
    t.gas = Seepage_Mode == 2;
}

// One sub-cell of the Darcy pass: its vertex shares into slots, its part of the mean velocity.
template <int Dim>
[[gnu::always_inline]] inline void Darcy_Cell(const ElemSubCell& cell, const SubCellGeom& geom,
                                              const DarcyNodes& nd, const DarcyTerms& t, double* share,
                                              double* meanVel) {
    constexpr int Vertices = Dim + 1;
    double sat = 0.0, rho = 0.0, n = 0.0, n0 = 0.0, p = 0.0, klin = 0.0;
    for (int v = 0; v < Vertices; ++v) {
        const int a = cell.Nodes[v];
        sat += nd.a[a][0];
        rho += nd.a[a][1];
        n += nd.a[a][2];
        n0 += nd.a[a][3];
        p += nd.b[a][3];
        klin += nd.klin[a];
    }
    sat = Clamp01(sat / Vertices);
    rho /= Vertices;
    const double kr = sat * sat * (3.0 - 2.0 * sat);
    // Piezometric values per vertex and axis.
    double phi[Vertices][3];
    for (int v = 0; v < Vertices; ++v) {
        const int a = cell.Nodes[v];
        for (int i = 0; i < 3; ++i) phi[v][i] = nd.b[a][3] - nd.b[a][i] * sat;
    }
    // Gradient by the divergence theorem. The face vectors of a closed cell sum to zero, so
    // the mean over face f of its vertices is, in the sum, minus the opposite vertex over Dim.
    double grad[3] = {0.0, 0.0, 0.0};
    double faceVec[Vertices][3];
    for (int f = 0; f < Vertices; ++f) {
        Face_Vector(geom, Dim, f, faceVec[f]);
        const int opposite = (f + Dim) % (Dim + 1);
        for (int i = 0; i < 3; ++i) grad[i] -= faceVec[f][i] * phi[opposite][i];
    }
    for (double& c : grad) c /= Dim;
    const double volume = geom.Volume;
    double scale = kr;
    if (t.renew) {
        const double ratio = n / n0;
        scale *= ratio * ratio * ratio;
    }
    double vel[3];
    for (int i = 0; i < 3; ++i) vel[i] = t.negK[i] * scale * grad[i] / volume;
    if (t.gas) {
        const double pm = p / Vertices;
        if (pm > 0.0) {
            const double factor = 1.0 + std::fmin(klin / Vertices / pm, 2.0);
            for (double& c : vel) c *= factor;
        }
    }
    for (int i = 0; i < 3; ++i) meanVel[i] += vel[i] / t.cells;
    // Each vertex of face f takes -q_f; the q_f of a closed cell sum to zero, so vertex v
    // takes the q of the face opposite it, face (v + 1) % (Dim + 1).
    const double scaleQ = rho / t.faceScale;
    for (int v = 0; v < Vertices; ++v) {
        const double* fv = faceVec[(v + 1) % (Dim + 1)];
        share[cell.Nodes[v]] += scaleQ * (vel[0] * fv[0] + vel[1] * fv[1] + vel[2] * fv[2]);
    }
}

// Darcy_Cell<3> on the sub-cells of a batch, one per lane; the shares added in sub-cell order.
[[gnu::always_inline]] inline void Darcy_Batch(const subcell_lanes::Batch& b, const DarcyNodes& nd,
                                               const DarcyTerms& t, double* share, double* meanVel) {
    using subcell_lanes::Node_Of;
    const Lanes4 zero = {0.0, 0.0, 0.0, 0.0}, one = {1.0, 1.0, 1.0, 1.0};
    Lanes4 A[4][4], B[4][4];
#pragma GCC unroll 4
    for (int v = 0; v < 4; ++v) {
        const double* pa[4] = {nd.a[Node_Of(b, 0, v)], nd.a[Node_Of(b, 1, v)], nd.a[Node_Of(b, 2, v)],
                               nd.a[Node_Of(b, 3, v)]};
        const double* pb[4] = {nd.b[Node_Of(b, 0, v)], nd.b[Node_Of(b, 1, v)], nd.b[Node_Of(b, 2, v)],
                               nd.b[Node_Of(b, 3, v)]};
        Load_Columns(pa, A[v]);
        Load_Columns(pb, B[v]);
    }
    Lanes4 sat = zero, rho = zero, n = zero, n0 = zero;
#pragma GCC unroll 4
    for (int v = 0; v < 4; ++v) {
        sat += A[v][0];
        rho += A[v][1];
        n += A[v][2];
        n0 += A[v][3];
    }
    sat = sat / 4.0;
    sat = sat < 0.0 ? zero : (sat > 1.0 ? one : sat);
    rho = rho / 4.0;
    const Lanes4 kr = sat * sat * (3.0 - 2.0 * sat);
    Lanes4 phi[4][3];
#pragma GCC unroll 4
    for (int v = 0; v < 4; ++v)
#pragma GCC unroll 3
        for (int i = 0; i < 3; ++i) phi[v][i] = B[v][3] - B[v][i] * sat;
    Lanes4 F[4][3], volume;
    subcell_lanes::Face_Vectors(b, F, volume);
    Lanes4 grad[3] = {zero, zero, zero};
#pragma GCC unroll 4
    for (int f = 0; f < 4; ++f)
#pragma GCC unroll 3
        for (int i = 0; i < 3; ++i) grad[i] -= F[f][i] * phi[(f + 3) % 4][i];
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i) grad[i] = grad[i] / 3.0;
    Lanes4 scale = kr;
    if (t.renew) {
        const Lanes4 ratio = n / n0;
        scale *= ratio * ratio * ratio;
    }
    Lanes4 vel[3];
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i) vel[i] = t.negK[i] * scale * grad[i] / volume;
    if (t.gas) {
        Lanes4 p = zero, klin = zero;
#pragma GCC unroll 4
        for (int v = 0; v < 4; ++v) {
            p += B[v][3];
            klin += Lanes4{nd.klin[Node_Of(b, 0, v)], nd.klin[Node_Of(b, 1, v)], nd.klin[Node_Of(b, 2, v)],
                           nd.klin[Node_Of(b, 3, v)]};
        }
        const Lanes4 pm = p / 4.0;
        const Lanes4 two = {2.0, 2.0, 2.0, 2.0}, q = klin / 4.0 / pm;
        // std::fmin(q, 2.0): 2 for a NaN q.
        const Lanes4 factor = 1.0 + (q < 2.0 ? q : two);
#pragma GCC unroll 3
        for (int i = 0; i < 3; ++i) vel[i] = pm > 0.0 ? vel[i] * factor : vel[i];
    }
    Lanes4 mean[3];
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i) mean[i] = vel[i] / t.cells;
    const Lanes4 scaleQ = rho / t.faceScale;
    Lanes4 q[4];
#pragma GCC unroll 4
    for (int v = 0; v < 4; ++v) {
        const Lanes4* fv = F[(v + 1) % 4];
        q[v] = scaleQ * (vel[0] * fv[0] + vel[1] * fv[1] + vel[2] * fv[2]);
    }
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) {
        if (j >= b.lanes) break;
#pragma GCC unroll 3
        for (int i = 0; i < 3; ++i) meanVel[i] += mean[i][j];
#pragma GCC unroll 4
        for (int v = 0; v < 4; ++v) share[Node_Of(b, j, v)] += q[v][j];
    }
}

// The tetrahedral sub-cells of an element, four at a time while two or more are left.
KELMOR_AVX2_CLONES void Darcy_Tets(const BlockElement* e, const DarcyNodes& nd, const DarcyTerms& t,
                                   double* share, double* meanVel) {
    subcell_lanes::For_Tet_Batches(
        e,
        [&](const subcell_lanes::Batch& b)
            __attribute__((always_inline)) { Darcy_Batch(b, nd, t, share, meanVel); },
        [&](const ElemSubCell& c, const SubCellGeom& g)
            __attribute__((always_inline)) { Darcy_Cell<3>(c, g, nd, t, share, meanVel); });
}

// One element of the Darcy pass: its vertex shares into slots, its mean velocity; the planar
// form over the triangular sub-cells, the solid form over the tetrahedra.
void PoreSP_Elem_Darcy_2D(const BlockElement* e, double* share, double* meanVel) {
    DarcyNodes nd;
    DarcyTerms t;
    Gather_Darcy<2>(e, nd, t);
    const SubCellGeom* geoms = SubCell_Geoms(e);
    for (int32_t s = 0; s < e->TotalSubCell; ++s)
        Darcy_Cell<2>(e->SubCells[s], geoms[s], nd, t, share, meanVel);
}

void PoreSP_Elem_Darcy_3D(const BlockElement* e, double* share, double* meanVel) {
    DarcyNodes nd;
    DarcyTerms t;
    Gather_Darcy<3>(e, nd, t);
    Darcy_Tets(e, nd, t, share, meanVel);
}

#pragma GCC pop_options

// Volumetric strain of the node motion that the element pass has not yet taken into the
// element's strain: the mean over the sub-cells of div(DeltDisp), by the divergence theorem.
// With it the pressure the next element pass applies belongs to the same configuration as the
// skeleton's stress; one cycle behind, the fluid's stiffness would act late and feed the
// skeleton's vibration.
double Pending_VolStrain(const BlockElement* e) {
    const int32_t cells = e->TotalSubCell;
    if (cells <= 0 || !e->SubCells || !e->Nodes) return 0.0;
    const int dim = e->Is2D() ? 2 : 3;
    double sum = 0.0;
    const SubCellGeom* geoms = SubCell_Geoms(e);
    for (int32_t s = 0; s < cells; ++s) {
        const ElemSubCell& cell = e->SubCells[s];
        const SubCellGeom& geom = geoms[s];
        if (!(geom.Volume > 0.0)) continue;
        double div = 0.0;
        for (int f = 0; f <= dim; ++f) {
            double fv[3];
            Face_Vector(geom, dim, f, fv);
            const double* du = e->Nodes[cell.Nodes[(f + dim) % (dim + 1)]]->DeltDisp();
            div += du[0] * fv[0] + du[1] * fv[1] + du[2] * fv[2];
        }
        sum -= div / (dim * geom.Volume);
    }
    return sum / cells;
}

// Under virtual mass the node masses are the skeleton's stiffness sums (VMass); the pore
// fluid, coupled at once, stiffens the elements' volume too, so each node's VMass carries the
// fluid's share, d (Bulk + BiotC^2 BiotM + (3 - d) Shear / 3) or the undrained P-wave modulus,
// whichever is larger, less the skeleton's 4/3 Shear + Bulk, over h^2 and by the node's weight.
// Renewed every Biot pass (properties may change); removed when virtual mass is off.
// Elem_Critical_Height is the height of the virtual masses (the stiffness sums of the materials).
bool Fluid_VMass_Added = false;

void Renew_Fluid_Virtual_Mass() {
    const bool wanted = If_Virtural_Mass == 1 && Mechanic_Cal == 1;
    if (!wanted && !Fluid_VMass_Added) return;
    for (BlockNode* n : Node_Vector)
        if (n->PoreData) {
            n->VMass() -= n->PoreData->FluidVMass;
            n->PoreData->FluidVMass = 0.0;
        }
    Fluid_VMass_Added = wanted;
    if (!wanted) return;
    for (BlockElement* e : Elem_Vector) {
        if (e->IfUsed != 1 || e->Model == 0 || !(e->Bulk > 0.0) || !(e->Shear > 0.0) || e->TotalVertex <= 0)
            continue;
        double fluid = 0.0;
        bool complete = true;
        for (int32_t i = 0; i < e->TotalVertex; ++i) {
            const NodePoreData* d = e->Nodes[i]->PoreData;
            if (!d) {
                complete = false;
                break;
            }
            if (d->BiotM > 0.0 && std::isfinite(d->BiotM)) fluid += d->BiotC * d->BiotC * d->BiotM;
        }
        if (!complete || !(fluid > 0.0)) continue;
        fluid /= e->TotalVertex;
        const int dim = e->Is2D() ? 2 : 3;
        const double skeleton = 4.0 / 3.0 * e->Shear + e->Bulk;
        const double dilatation = dim * (e->Bulk + fluid + (3 - dim) * e->Shear / 3.0);
        const double h = Elem_Critical_Height(e);
        if (!(h > 0.0)) continue;
        const double extra = (std::fmax(skeleton + fluid, dilatation) - skeleton) / (h * h);
        // A node without a stiffness sum takes its mass from its elements in the node motion;
        // with the fluid's share it takes the skeleton's too.
        for (int32_t i = 0; i < e->TotalVertex; ++i) {
            BlockNode* n = e->Nodes[i];
            const double own = n->VMass() > 0.0 ? 0.0 : skeleton / (h * h);
            n->PoreData->FluidVMass += (extra + own) * e->NodeWeight[i];
        }
    }
    for (BlockNode* n : Node_Vector)
        if (n->PoreData) n->VMass() += n->PoreData->FluidVMass;
}

// The Biot pass's strain gathering: VolStrain is the mean volumetric strain of the node's
// elements, including the motion since their strains were taken.
void PoreSP_Gather_VolStrain() {
    const int64_t nodes = static_cast<int64_t>(Node_Vector.size());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(nodes), kelmor::Team_Medium_Items))
    for (int64_t i = 0; i < nodes; ++i) {
        NodePoreData& d = *Node_Vector[i]->PoreData;
        d.VolStrainLast = d.VolStrain;
        d.VolStrain = 0.0;
    }
    Darcy_Gather.Fit();
    const int64_t elems = static_cast<int64_t>(Darcy_Gather.ElemCount());
    Elem_VolStrain.assign(static_cast<std::size_t>(elems), 0.0);
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(elems), kelmor::Team_Medium_Items))
    for (int64_t k = 0; k < elems; ++k) {
        const BlockElement* e = Elem_Vector[k];
        Elem_VolStrain[k] = e->Strain[0] + e->Strain[1] + e->Strain[2] + Pending_VolStrain(e);
    }
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(nodes), kelmor::Team_Medium_Items))
    for (int64_t i = 0; i < nodes; ++i) {
        BlockNode* n = Node_Vector[i];
        if (n->NeighborElemCount() == 0) continue;
        double sum = 0.0;
        for (std::size_t k = Darcy_Gather.First(i); k < Darcy_Gather.First(i + 1); ++k)
            sum += Elem_VolStrain[Darcy_Gather.ElemOf(k)];
        n->PoreData->VolStrain += sum / n->NeighborElemCount();
    }
    if (First_Gather) {
        for (BlockNode* n : Node_Vector) n->PoreData->VolStrainLast = n->PoreData->VolStrain;
        First_Gather = false;
    }
}

bool Step_Condition() {
    return Config_PoreSeepage == 1 && Total_Block_Num > 0;
}

void Config_Changed() {
    PoreSeepage_Fit_Node_Records();
}

// Clear-all empties the time-table conditions, which name elements of the cleared model; the
// next model's first Biot pass starts from its own strains, and its nodes take the fluid's
// stiffness in their virtual masses again.
void Clear_All() {
    PoreDynaBoundList.clear();
    First_Gather = true;
    Biot_Coupling_Done = false;
}

}  // namespace

void PoreSP_Check_Divergence() {
    if (PoreUnbalanceRatio > 1e20 || PoreUnbalanceRatio < 0.0 || std::isnan(PoreUnbalanceRatio)) {
        Kernel_Report_Divergence();
    }
}

void PoreSeepage_Fit_Node_Records() {
    for (BlockNode* n = Node_List.first; n; n = n->Next)
        Fit_Node_Record(n->PoreData, Config_PoreSeepage == 1);
}

void PoreSeepage_After_Restore() {
    bool gathered = false;
    for (const BlockNode* n = Node_List.first; n && !gathered; n = n->Next)
        gathered = n->PoreData && (n->PoreData->VolStrain != 0.0 || n->PoreData->VolStrainLast != 0.0);
    First_Gather = !gathered;
    const bool biot = Has_Blocks() && Seepage_Mode == 1 && If_Biot_Cal;
    // The fluid's share of the virtual masses and the weight of the pore water that the last
    // Biot pass gave each node, which the next node motion reads before the pass renews them; a
    // state saved before any pass has neither.
    if (biot && gathered) {
        Renew_Fluid_Virtual_Mass();
    } else if (Fluid_VMass_Added) {
        for (BlockNode* n : Node_Vector)
            if (n->PoreData) {
                n->VMass() -= n->PoreData->FluidVMass;
                n->PoreData->FluidVMass = 0.0;
            }
        Fluid_VMass_Added = false;
    }
    if (!biot || !gathered) return;
    const double g[3] = {Gravity[0], Gravity[1], Gravity[2]};
    for (BlockNode* n : Node_Vector) {
        if (n->NeighborElemCount() == 0 || !n->PoreData) continue;
        Set_Wet_Weight(*n, *n->PoreData, g);
    }
}

void PoreSeepage_Reset_To_Load() {
    PoreUnbalanceRatio = 0.0;
    PoreDynaBoundList.clear();
    First_Gather = true;
}

void PoreSP_Node_Liquid() {
    const double dt = Time_Step;
    Pore_Node_Pass([&](BlockNode* n, NodePoreData& d, double* part) {
        const double q = d.Discharge / d.FDensity - d.FluxBound - d.SourceBound;
        d.Sat = Pressurised_Sat(d, n->PoreP());
        d.DeltaSat = 0.5 * (d.DeltaSat - q * dt / (d.Porosity * n->NodeVolume));
        d.Sat += d.DeltaSat;
        Flow_Bound_Sat(d);
        double p = n->PoreP();
        if (d.IfFixPP) {
            p = d.FixedPP;
            if (d.FixedPP > 0.0) d.Sat = 1.0;
        } else if (d.Sat >= 1.0) {
            d.DeltaPoreP = 0.5 * (d.DeltaPoreP - d.FBulk * q * dt / (d.Porosity * n->NodeVolume));
            p = std::fmax(p + d.DeltaPoreP, 0.0);
            Cap_Flow_Bound_Pressure(d, p);
        } else {
            p = 0.0;
        }
        Close_Liquid_Node(*n, d, p, part);
    });
}

void PoreSP_Node_Liquid_Biot() {
    Renew_Fluid_Virtual_Mass();
    if (Par_PoreSp_Couple_Option == 0) PoreSP_Gather_VolStrain();
    const double dt = Time_Step;
    const double g[3] = {Gravity[0], Gravity[1], Gravity[2]};
    Pore_Node_Pass([&](BlockNode* n, NodePoreData& d, double* part) {
        const double V = n->NodeVolume;
        const double dVp = (d.VolStrain - d.VolStrainLast) * d.BiotC * V;
        const double w = (d.Discharge / d.FDensity - d.FluxBound - d.SourceBound) * dt;
        // The flow's share is the mean of this pass's and the last one's; the skeleton's pore
        // volume change acts at once, as the skeleton's own stiffness does: a lagging fluid
        // stiffness would pump energy into the skeleton's vibration.
        d.DeltaSat = 0.5 * (d.DeltaSat - w / (d.Porosity * V));
        if (PoreSeepage_Cal) {
            d.Sat += d.DeltaSat - dVp / (d.Porosity * V);
            Flow_Bound_Sat(d);
        }
        double p = n->PoreP();
        if (d.IfFixPP) {
            p = d.FixedPP;
            d.DeltaPoreP = 0.0;
            if (p > 0.0) d.Sat = 1.0;
        } else if (d.Sat >= 1.0) {
            d.DeltaPoreP = 0.5 * (d.DeltaPoreP - w * d.BiotM / V);
            p = std::fmax(p + d.DeltaPoreP - dVp * d.BiotM / V, 0.0);
            Cap_Flow_Bound_Pressure(d, p);
        } else {
            p = 0.0;
            d.DeltaPoreP = 0.0;
        }
        Close_Liquid_Node(*n, d, p, part);
        Set_Wet_Weight(*n, d, g);
        if (If_Renew_Porosity) d.Porosity = std::fmax(d.Porosity + dVp / V, 1e-6);
    });
}

void PoreSP_Node_Gas() {
    const double dt = Time_Step;
    const bool biot = If_Biot_Cal == 1, renew = If_Renew_Porosity == 1, langmuir = If_Langmuir_Cal == 1;
    const int32_t iter = Iter_Now;
    Pore_Node_Pass<true>([&](BlockNode* n, NodePoreData& d, double* part) {
        const double V = n->NodeVolume, rho = d.FDensity, por = d.Porosity;
        double p = n->PoreP();
        double w = (d.Discharge - rho * d.FluxBound - rho * d.SourceBound) * dt / (por * V);
        if (biot) {
            if (d.VolStrainLast == 0.0 && iter > 1) d.VolStrainLast = d.VolStrain;
            const double dVp = (d.VolStrain - d.VolStrainLast) * d.BiotC * V;
            w += dVp * rho / (V * por + dVp);
            d.VolStrainLast = d.VolStrain;
            d.VolStrain = 0.0;
            if (renew) d.Porosity = std::fmax(d.Porosity + dVp / V, 1e-6);
        }
        if (d.IfFixPP) {
            p = d.FixedPP;
        } else if (langmuir && d.LGaa > 0.0 && d.LGbb > 0.0 && d.LGSolidDens > 0.0) {
            const double a = d.LGaa, b = d.LGbb, c = d.LGSolidDens;
            if (p > 0.0) {
                const double adsorbed = a * b * c * rho * p / ((1.0 + b * p) * por);
                const double F = w - adsorbed - rho;
                const double K = a * b * c * rho / (p * por) + b * rho / p;
                const double G = F * b + rho / p;
                const double next = (std::sqrt(G * G - 4.0 * K * F) - G) / (2.0 * K);
                d.FDensity = rho * next / p;
                p = next;
                part[0] += std::fabs(d.FDensity);
            } else {
                d.FDensity = rho - w;
                p = 0.0;
            }
            part[1] += std::fabs(w);
        } else {
            d.FDensity = rho - w;
            p = rho > 0.0 ? d.FDensity / rho * p : 0.0;
            part[1] += std::fabs(w);
            part[0] += std::fabs(d.FDensity);
        }
        n->PoreP() = std::fmax(p, 0.0);
        d.FDensity = std::fmax(d.FDensity, 0.0);
        d.Discharge = 0.0;
        d.FXVel = d.FYVel = d.FZVel = 0.0;
    });
}

void PoreSP_Elem_Darcy() {
    Gather_Element_Pass(
        Darcy_Gather, Darcy_Share, Darcy_Velocity,
        [](auto dim, const BlockElement* e, double* share, double* vel) {
            if constexpr (dim == 3)
                PoreSP_Elem_Darcy_3D(e, share, vel);
            else
                PoreSP_Elem_Darcy_2D(e, share, vel);
        },
        [](BlockNode* n, double discharge, const double v[3]) {
            NodePoreData& d = *n->PoreData;
            d.Discharge += discharge;
            const double ne = n->NeighborElemCount();
            d.FXVel += v[0] / ne;
            d.FYVel += v[1] / ne;
            d.FZVel += v[2] / ne;
        });
}

void PoreSeepage_Cal_Step() {
    switch (Seepage_Mode) {
        case 1:
            if (If_Biot_Cal)
                PoreSP_Node_Liquid_Biot();
            else
                PoreSP_Node_Liquid();
            if (PoreSeepage_Cal) PoreSP_Elem_Darcy();
            if (If_Contact_Transf_PP) PoreSP_Contact_Transfer();
            if (PoreSP_Bound_To_Solid) PoreSP_Bound_Pres_To_Solid();
            break;
        case 2:
            PoreSP_Node_Gas();
            if (PoreSeepage_Cal) PoreSP_Elem_Darcy();
            if (If_Contact_Transf_PP) PoreSP_Contact_Transfer();
            break;
        case 3:
            if (PoreSeepage_Cal) {
                PoreSP_Visc_Momentum();
                PoreSP_Visc_Stress();
                PoreSP_Visc_Node_Update();
            }
            break;
        default:
            break;
    }
    if (If_Cal_AbsorbErosion) PoreSP_Absorb_Erosion();
    if (!PoreDynaBoundList.empty()) PoreSP_Dyna_Bound_Pass();
}

namespace {

const Export_Pass Pore_Pass{&Has_Blocks, &PoreUnbalanceRatio};

}  // namespace

extern "C" {

int API_PoreSeepageSolver(double* ratio) {
    return Pore_Pass(PoreSeepage_Cal_Step, ratio);
}

int API_PoreSeepageCalNodeSatAndPresLiquid(double* ratio) {
    return Pore_Pass(PoreSP_Node_Liquid, ratio);
}

int API_PoreSeepageCalNodeSatAndPresLiquidBiot(double* ratio) {
    return Pore_Pass(PoreSP_Node_Liquid_Biot, ratio);
}

int API_PoreSeepageCalNodePressGas(double* ratio) {
    return Pore_Pass(PoreSP_Node_Gas, ratio);
}

int API_PoreSeepageCalElemFlowDarcy() {
    return Pore_Pass(PoreSP_Elem_Darcy);
}

int API_PoreSeepageCalContactFlowTransfer() {
    return Pore_Pass(PoreSP_Contact_Transfer);
}

int API_PoreSeepageAddBoundPresToSolid() {
    return Pore_Pass(PoreSP_Bound_Pres_To_Solid);
}

int API_PoreSeepageCalAbsorbanceAndErosion() {
    return Pore_Pass(PoreSP_Absorb_Erosion);
}

int API_PoreSeepageCalDynaBound() {
    return Pore_Pass(PoreSP_Dyna_Bound_Pass);
}

}  // extern "C"

namespace {

// The steady liquid flow of mode 3 divides by each node's reference fluid density; the first
// node of a live element without one is named.
int Pore_Pre_Check() {
    if (!Step_Condition() || !PoreSeepage_Cal || Seepage_Mode != 3) return 0;
    return Refuse_Unfit_Node([](const BlockNode& n) { return n.PoreData && n.PoreData->FDensity0 != 0.0; },
                             "Error! Node %d of element %d has no reference fluid density (FDensity0) for "
                             "the liquid steady flow of Seepage_Mode 3.");
}

}  // namespace

KELMOR_MODULE(pore_seepage) {
    modules.AddLoadReset("pore_seepage", &PoreSeepage_Reset_To_Load);
    modules.SetPreCheck(kelmor::PreCheckSlot::PoreSeepage, &Pore_Pre_Check);
    modules.SetCycleStep(kelmor::CycleSlot::PoreSeepage, &PoreSeepage_Cal_Step, &Step_Condition);
    modules.SetHook<kelmor::Hook::PoreSeepage_Config_Changed>(&Config_Changed);
    modules.SetHook<kelmor::Hook::PoreSeepage_Clear_All>(&Clear_All);
}
