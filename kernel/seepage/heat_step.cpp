// The heat step: node temperatures from the heat gathered in the step before, then conduction
// inside every live element on its sub-cells and, when switched on, across contacts. Element
// shares reach the nodes through a NodeGather, so the sums do not depend on the thread count.
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/node_step_sums.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/core/divergence.h"
#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/modules.h"
#include "kernel/core/ordered_sums.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/target_clones.h"
#include "kernel/core/team_size.h"
#include "kernel/seepage/heat_conduction.h"
#include "kernel/seepage/node_gather.h"
#include "kernel/seepage/pass_export.h"
#include "kernel/seepage/seepage_growth.h"
#include "kernel/seepage/subcell_lanes.h"
#include "platform/numbers.h"

namespace {

NodeGather Heat_Gather;
// The run's reference of the node temperatures (see Seepage_Grown).
Seepage_Growth Heat_Growth;
std::vector<double> Heat_Share;  // per slot: heat handed to the vertex
std::vector<double> Heat_Flux;   // per element: 3 components of the mean sub-cell flux

bool Has_Blocks() {
    return Config_Heat == 1 && Total_Block_Num > 0 && !Node_Vector.empty();
}

// The AVX2 build of the sub-cell passes keeps every product and sum apart, as the baseline build
// does: no fused multiply-adds, so both give the bits of the scalar operations.
#pragma GCC push_options
#pragma GCC optimize("fp-contract=off")

// The node values of one element for the heat pass, read once per element; the sub-cells take
// them by local index.
struct HeatNodes {
    alignas(32) double v[Max_Elem_Vertex][4];  // HeatTransC, Temp
};

// The element's terms of every sub-cell.
struct HeatTerms {
    double cells;   // TotalSubCell
    double scaleQ;  // 1 / (Dim SubCellSets)
};

// One sub-cell of the heat pass: its vertex shares into slots, its part of the mean flux.
template <int Dim>
[[gnu::always_inline]] inline void Heat_Cell(const ElemSubCell& cell, const SubCellGeom& geom,
                                             const HeatNodes& nd, const HeatTerms& t, double* share,
                                             double* meanFlux) {
    constexpr int Vertices = Dim + 1;
    double k = 0.0, T[Vertices];
    for (int v = 0; v < Vertices; ++v) {
        k += nd.v[cell.Nodes[v]][0];
        T[v] = nd.v[cell.Nodes[v]][1];
    }
    k /= Vertices;
    // Gradient and face flows as in the Darcy pass: the face vectors of a closed cell sum to
    // zero, so a face mean is minus its opposite vertex over Dim, and a vertex takes minus
    // the flow of the face opposite it, face (v + 1) % (Dim + 1).
    double grad[3] = {0.0, 0.0, 0.0}, faceVec[Vertices][3];
    for (int f = 0; f < Vertices; ++f) {
        Face_Vector(geom, Dim, f, faceVec[f]);
        const double temp = T[(f + Dim) % (Dim + 1)];
        for (int i = 0; i < 3; ++i) grad[i] -= faceVec[f][i] * temp;
    }
    double q[3];
    for (int i = 0; i < 3; ++i) {
        q[i] = -k * grad[i] / (Dim * geom.Volume);
        meanFlux[i] += q[i] / t.cells;
    }
    for (int v = 0; v < Vertices; ++v) {
        const double* fv = faceVec[(v + 1) % (Dim + 1)];
        share[cell.Nodes[v]] -= t.scaleQ * (q[0] * fv[0] + q[1] * fv[1] + q[2] * fv[2]);
    }
}

// Heat_Cell<3> on the sub-cells of a batch, one per lane; the shares added in sub-cell order.
[[gnu::always_inline]] inline void Heat_Batch(const subcell_lanes::Batch& b, const HeatNodes& nd,
                                              const HeatTerms& t, double* share, double* meanFlux) {
    using subcell_lanes::Node_Of;
    const Lanes4 zero = {0.0, 0.0, 0.0, 0.0};
    Lanes4 k = zero, T[4];
#pragma GCC unroll 4
    for (int v = 0; v < 4; ++v) {
        const double* p[4] = {nd.v[Node_Of(b, 0, v)], nd.v[Node_Of(b, 1, v)], nd.v[Node_Of(b, 2, v)],
                              nd.v[Node_Of(b, 3, v)]};
        Lanes4 c[4];
        Load_Columns(p, c);
        k += c[0];
        T[v] = c[1];
    }
    k = k / 4.0;
    Lanes4 F[4][3], volume;
    subcell_lanes::Face_Vectors(b, F, volume);
    Lanes4 grad[3] = {zero, zero, zero};
#pragma GCC unroll 4
    for (int f = 0; f < 4; ++f)
#pragma GCC unroll 3
        for (int i = 0; i < 3; ++i) grad[i] -= F[f][i] * T[(f + 3) % 4];
    Lanes4 q[3], mean[3];
    const Lanes4 denominator = 3.0 * volume;
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i) {
        q[i] = -k * grad[i] / denominator;
        mean[i] = q[i] / t.cells;
    }
    Lanes4 flow[4];
#pragma GCC unroll 4
    for (int v = 0; v < 4; ++v) {
        const Lanes4* fv = F[(v + 1) % 4];
        flow[v] = t.scaleQ * (q[0] * fv[0] + q[1] * fv[1] + q[2] * fv[2]);
    }
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) {
        if (j >= b.lanes) break;
#pragma GCC unroll 3
        for (int i = 0; i < 3; ++i) meanFlux[i] += mean[i][j];
#pragma GCC unroll 4
        for (int v = 0; v < 4; ++v) share[Node_Of(b, j, v)] -= flow[v][j];
    }
}

// The tetrahedral sub-cells of an element, four at a time while two or more are left.
KELMOR_AVX2_CLONES void Heat_Tets(const BlockElement* e, const HeatNodes& nd, const HeatTerms& t,
                                  double* share, double* meanFlux) {
    subcell_lanes::For_Tet_Batches(
        e,
        [&](const subcell_lanes::Batch& b)
            __attribute__((always_inline)) { Heat_Batch(b, nd, t, share, meanFlux); },
        [&](const ElemSubCell& c, const SubCellGeom& g)
            __attribute__((always_inline)) { Heat_Cell<3>(c, g, nd, t, share, meanFlux); });
}

template <int Dim>
void Heat_Element(const BlockElement* e, double* share, double* meanFlux) {
    // An element with a node without heat data takes no part (the node pass skips that node).
    HeatNodes nd;
    for (int32_t a = 0; a < e->TotalVertex; ++a) {
        const NodeHeatData* h = e->Nodes[a]->HeatData;
        if (!h) return;
        nd.v[a][0] = h->HeatTransC;
        nd.v[a][1] = h->Temp;
        nd.v[a][2] = nd.v[a][3] = 0.0;
    }
    const HeatTerms t = {static_cast<double>(e->TotalSubCell), 1.0 / (Dim * e->SubCellSets)};
    if constexpr (Dim == 3) {
        Heat_Tets(e, nd, t, share, meanFlux);
    } else {
        const SubCellGeom* geoms = SubCell_Geoms(e);
        for (int32_t s = 0; s < e->TotalSubCell; ++s)
            Heat_Cell<2>(e->SubCells[s], geoms[s], nd, t, share, meanFlux);
    }
}

#pragma GCC pop_options

double Characteristic_Length(const BlockElement* e) {
    return e->ElemType <= 4 ? std::sqrt(e->Volume) : std::cbrt(e->Volume);
}

bool Step_Condition() {
    return Config_Heat == 1 && Total_Block_Num > 0;
}

void Heat_Reset_To_Load() {
    HeatUnbalanceRatio = 0.0;
}

// Every node carries heat data while Config_Heat is on, also when it is switched on after the
// mesh; switching it off drops them.
void Config_Changed() {
    for (BlockNode* n = Node_List.first; n; n = n->Next) Fit_Node_Record(n->HeatData, Config_Heat == 1);
}

// Clear-all frees the nodes with their heat data; the ratio goes back to 0 with the settings.

}  // namespace

void Cal_Node_Temperature() {
    const double dt = Time_Step;
    const int64_t nodes = static_cast<int64_t>(Node_Vector.size());
    double sum = 0.0;
    double sums[1] = {};
    kelmor::Ordered_Static_Sums(static_cast<long>(nodes), true, sums, [&](long each, double* part) {
        const int64_t i = static_cast<int64_t>(each);
        BlockNode* n = Node_Vector[i];
        if (n->NeighborElemCount() == 0 || !n->HeatData) return;
        NodeHeatData& h = *n->HeatData;
        h.ThermStrainOld = h.ThermStrain;
        const double V = n->NodeVolume;
        const double dT =
            ((h.Discharge - h.FluxBound) - V * h.SourceBound) * dt / h.SpeciHeat / (V * h.Density);
        // A fixed node's temperature does not change: it adds nothing to the ratio.
        if (!h.IfFixTemp) {
            h.Temp += dT;
            part[0] += std::fabs(dT);
        }
        h.Discharge = h.HXVel = h.HYVel = h.HZVel = 0.0;
        h.ThermStrain = (h.Temp - n->Temp0) * h.BulkExpC;
    });
    sum += sums[0];
    HeatUnbalanceRatio = sum / static_cast<double>(nodes);
    if (HeatUnbalanceRatio > 1e20 || HeatUnbalanceRatio < 0.0 || std::isnan(HeatUnbalanceRatio)) {
        Kernel_Report_Divergence();
        return;
    }
    // The ratio stays of order 1 while a step too large for the conduction makes the
    // temperatures grow without bound: the growth rules of the seepage passes, on the
    // temperatures (reference: those at the run's first pass and the prescribed ones).
    double largest = 0.0, fixed = 0.0;
    int bad = 0;
#pragma omp parallel for schedule(static) reduction(max : largest, fixed) reduction(+ : bad) \
    num_threads(kelmor::Team_Size(static_cast <long>(nodes), kelmor::Team_Light_Items))
    for (int64_t i = 0; i < nodes; ++i) {
        const BlockNode* n = Node_Vector[i];
        if (n->NeighborElemCount() == 0 || !n->HeatData) continue;
        const double t = std::fabs(n->HeatData->Temp);
        if (!std::isfinite(t)) ++bad;
        if (t > largest) largest = t;
        if (n->HeatData->IfFixTemp && t > fixed) fixed = t;
    }
    const auto temperature = [](std::size_t i, const void*) {
        const BlockNode* n = Node_Vector[i];
        return n->NeighborElemCount() != 0 && n->HeatData ? n->HeatData->Temp : 0.0;
    };
    if (Seepage_Grown(Heat_Growth, {largest, fixed, 0.0, bad == 0}, Node_Vector.size(), temperature, nullptr))
        Kernel_Report_Divergence();
}

void Elem_Heat_Transfer() {
    Gather_Element_Pass(
        Heat_Gather, Heat_Share, Heat_Flux,
        [](auto dim, const BlockElement* e, double* share, double* flux) {
            Heat_Element<dim>(e, share, flux);
        },
        [](BlockNode* n, double heat, const double q[3]) {
            if (!n->HeatData) return;
            NodeHeatData& h = *n->HeatData;
            const double ne = n->NeighborElemCount();
            h.Discharge += heat;
            h.HXVel += q[0] / ne;
            h.HYVel += q[1] / ne;
            h.HZVel += q[2] / ne;
        });
}

namespace {

// The target face across which a spring passes heat: an active spring in contact between two
// modelled elements, its node holding heat values; null for every other spring.
const ElemFace* Heat_Contact_Face(const ContactSpring* s) {
    if (s->Active != 1 || s->InContact != 1 || !s->Elem || !s->TargetElem || s->Elem->Model == 0 ||
        s->TargetElem->Model == 0 || !s->Node || !s->Node->HeatData || !s->NodeArea)
        return nullptr;
    const BlockElement* target = s->TargetElem;
    if (s->TargetFace < 0 || s->TargetFace >= target->TotalFace) return nullptr;
    return &target->Faces[s->TargetFace];
}

// Whether an edge spring passes heat: both springs with their area shares, on a modelled element
// whose edge nodes it holds.
bool Heat_Edge_Passes(const EdgeSpring& edge) {
    const ContactSpring* A = edge.SpringA;
    const ContactSpring* B = edge.SpringB;
    if (!A || !B || !A->Elem || !A->NodeArea || !B->NodeArea) return false;
    const BlockElement* e = A->Elem;
    return e->Model != 0 && edge.NodeA >= 0 && edge.NodeA < e->TotalVertex && edge.NodeB >= 0 &&
           edge.NodeB < e->TotalVertex;
}

// Whether an edge contact's target is a modelled element holding both its target nodes.
bool Heat_Edge_Target_Passes(const EdgeContact& c) {
    const BlockElement* t = c.TargetElem;
    return t && t->Model != 0 && c.TargetNodeA >= 0 && c.TargetNodeA < t->TotalVertex && c.TargetNodeB >= 0 &&
           c.TargetNodeB < t->TotalVertex;
}

}  // namespace

// Springs, then edge contacts, in list order on the calling thread (shared target nodes).
void Contact_Heat_Transfer() {
    const double ch = Contact_Transf_Heat_Coeff;
    for (const ContactSpring* s : Spring_Vector) {
        const ElemFace* touched = Heat_Contact_Face(s);
        if (!touched) continue;
        const BlockElement* target = s->TargetElem;
        const ElemFace& face = *touched;
        double tc = 0.0;
        bool complete = true;
        for (int32_t j = 0; j < face.NodeCount; ++j) {
            const NodeHeatData* h = target->Nodes[face.Nodes[j]]->HeatData;
            if (!h)
                complete = false;
            else
                tc += s->Weights[j] * h->Temp;
        }
        if (!complete) continue;
        NodeHeatData& own = *s->Node->HeatData;
        const double Q =
            ch * own.HeatTransC * (own.Temp - tc) / Characteristic_Length(s->Elem) * *s->NodeArea * 0.5;
        own.Discharge -= Q;
        for (int32_t j = 0; j < face.NodeCount; ++j)
            target->Nodes[face.Nodes[j]]->HeatData->Discharge += Q * s->Weights[j];
    }
    for (const EdgeSpring& edge : EdgeSpringArray) {
        if (!Heat_Edge_Passes(edge)) continue;
        const ContactSpring* A = edge.SpringA;
        const ContactSpring* B = edge.SpringB;
        const BlockElement* e = A->Elem;
        NodeHeatData* a = e->Nodes[edge.NodeA]->HeatData;
        NodeHeatData* b = e->Nodes[edge.NodeB]->HeatData;
        if (!a || !b) continue;
        for (const EdgeContact& c : edge.EdgeContacts) {
            if (!Heat_Edge_Target_Passes(c)) continue;
            const BlockElement* t = c.TargetElem;
            NodeHeatData* x = t->Nodes[c.TargetNodeA]->HeatData;
            NodeHeatData* y = t->Nodes[c.TargetNodeB]->HeatData;
            if (!x || !y) continue;
            const double dT = (c.WeightA * a->Temp + c.WeightB * b->Temp) -
                              (c.TargetWeightA * x->Temp + c.TargetWeightB * y->Temp);
            const double k = (a->HeatTransC + b->HeatTransC) * 0.5;
            const double Q =
                ((*A->NodeArea + *B->NodeArea) * 0.5) * (ch * k * dT / Characteristic_Length(e)) * 0.5;
            a->Discharge -= Q * c.WeightA;
            b->Discharge -= Q * c.WeightB;
            x->Discharge += Q * c.TargetWeightA;
            y->Discharge += Q * c.TargetWeightB;
        }
    }
}

void Thermal_Cal_Step() {
    if (!Heat_Cal) return;
    Cal_Node_Temperature();
    Elem_Heat_Transfer();
    if (If_Contact_Transf_Heat) Contact_Heat_Transfer();
}

namespace {

// Row `row` (a local vertex) of element e's conduction matrix as the element pass forms it: A[b]
// for every local vertex b, so that the pass hands the node -sum_b A[b] Temp(b). Per sub-cell the
// P1 conduction matrix k G_u . G_v / (Dim^2 V SubCellSets), G_v the vector of the face opposite
// vertex v and k the mean conductivity of its vertices. False for an element the pass leaves out.
bool Heat_Elem_Row(const BlockElement* e, int32_t row, double* A) {
    if (!Gather_Takes_Part(e) || e->TotalVertex > Max_Elem_Vertex) return false;
    for (int32_t a = 0; a < e->TotalVertex; ++a) {
        if (!e->Nodes[a] || !e->Nodes[a]->HeatData) return false;
        A[a] = 0.0;
    }
    const int dim = e->Is2D() ? 2 : 3;
    const SubCellGeom* geoms = SubCell_Geoms(e);
    for (int32_t s = 0; s < e->TotalSubCell; ++s) {
        const ElemSubCell& cell = e->SubCells[s];
        const SubCellGeom& geom = geoms[s];
        int u = -1;
        for (int v = 0; v <= dim; ++v)
            if (cell.Nodes[v] == row) u = v;
        if (u < 0 || !(geom.Volume > 0.0)) continue;
        double k = 0.0, G[4][3];
        for (int v = 0; v <= dim; ++v) {
            k += e->Nodes[cell.Nodes[v]]->HeatData->HeatTransC;
            Face_Vector(geom, dim, (v + 1) % (dim + 1), G[v]);
        }
        k /= dim + 1;
        const double c = k / (dim * e->SubCellSets) / (dim * geom.Volume);
        for (int v = 0; v <= dim; ++v)
            A[cell.Nodes[v]] += c * (G[u][0] * G[v][0] + G[u][1] * G[v][1] + G[u][2] * G[v][2]);
    }
    return true;
}

// The absolute row sums the contact pass adds at the nodes. A spring's flow g (T_own - sum w_j
// T_j), g = C_h HeatTransC(own) NodeArea / (2 L), is g u u^T with u = (1, -w): it adds
// g (1 + sum |w|) to its own node's row and g |w_j| (1 + sum |w|) to target node j's; an edge
// contact's, g v v^T with v its four weights, g |v_a| sum |v| to node a's.
NodeStepSums Contact_Conductance_Sums() {
    NodeStepSums sums;
    const double ch = Contact_Transf_Heat_Coeff;
    for (const ContactSpring* s : Spring_Vector) {
        const ElemFace* touched = Heat_Contact_Face(s);
        if (!touched) continue;
        const BlockElement* target = s->TargetElem;
        const ElemFace& face = *touched;
        double weights = 0.0;
        for (int32_t j = 0; j < face.NodeCount && j < 4; ++j) weights += std::fabs(s->Weights[j]);
        const double g = std::fabs(ch * s->Node->HeatData->HeatTransC / Characteristic_Length(s->Elem) *
                                   *s->NodeArea * 0.5);
        sums.AddStiffness(s->Node, g * (1.0 + weights));
        for (int32_t j = 0; j < face.NodeCount && j < 4; ++j)
            sums.AddStiffness(target->Nodes[face.Nodes[j]], g * std::fabs(s->Weights[j]) * (1.0 + weights));
    }
    for (const EdgeSpring& edge : EdgeSpringArray) {
        if (!Heat_Edge_Passes(edge)) continue;
        const ContactSpring* A = edge.SpringA;
        const ContactSpring* B = edge.SpringB;
        const BlockElement* e = A->Elem;
        const BlockNode* a = e->Nodes[edge.NodeA];
        const BlockNode* b = e->Nodes[edge.NodeB];
        if (!a->HeatData || !b->HeatData) continue;
        const double k = (a->HeatData->HeatTransC + b->HeatData->HeatTransC) * 0.5;
        const double g =
            std::fabs(((*A->NodeArea + *B->NodeArea) * 0.5) * (ch * k / Characteristic_Length(e)) * 0.5);
        for (const EdgeContact& c : edge.EdgeContacts) {
            if (!Heat_Edge_Target_Passes(c)) continue;
            const BlockElement* t = c.TargetElem;
            const BlockNode* x = t->Nodes[c.TargetNodeA];
            const BlockNode* y = t->Nodes[c.TargetNodeB];
            if (!x->HeatData || !y->HeatData) continue;
            const double w[4] = {c.WeightA, c.WeightB, c.TargetWeightA, c.TargetWeightB};
            const double sum = std::fabs(w[0]) + std::fabs(w[1]) + std::fabs(w[2]) + std::fabs(w[3]);
            const BlockNode* nodes[4] = {a, b, x, y};
            for (int j = 0; j < 4; ++j) sums.AddStiffness(nodes[j], g * std::fabs(w[j]) * sum);
        }
    }
    return sums;
}

}  // namespace

double Heat_Nodal_Bound_Step() {
    if (!Has_Blocks()) return NAN;
    const NodeStepSums contacts = If_Contact_Transf_Heat ? Contact_Conductance_Sums() : NodeStepSums();
    const long count = static_cast<long>(Node_Vector.size());
    double least = INFINITY;
#pragma omp parallel for schedule(static) reduction(min      \
                                                    : least) \
    num_threads(kelmor::Team_Size(count, kelmor::Team_Medium_Items))
    for (long i = 0; i < count; ++i) {
        const BlockNode* n = Node_Vector[static_cast<std::size_t>(i)];
        const NodeHeatData* h = n->HeatData;
        if (n->NeighborElemCount() == 0 || !h || h->IfFixTemp) continue;
        const double capacity = h->SpeciHeat * h->Density * n->NodeVolume;
        if (!(capacity > 0.0)) continue;  // the run's pre-check refuses it
        // The node's row of the assembled conduction matrix, by neighbour node.
        const BlockNode* neighbour[64];
        double entry[64];
        int used = 0;
        double overflow = 0.0;  // entries beyond the table, added by absolute value
        for (const NodeElemRef& ref : n->NeighborElems) {
            double A[Max_Elem_Vertex];
            if (!ref.Elem || !Heat_Elem_Row(ref.Elem, ref.LocalIndex, A)) continue;
            for (int32_t b = 0; b < ref.Elem->TotalVertex; ++b) {
                const BlockNode* m = ref.Elem->Nodes[b];
                int j = 0;
                while (j < used && neighbour[j] != m) ++j;
                if (j < used) {
                    entry[j] += A[b];
                } else if (used < 64) {
                    neighbour[used] = m;
                    entry[used++] = A[b];
                } else {
                    overflow += std::fabs(A[b]);
                }
            }
        }
        double row = overflow + contacts.Stiffness(n);
        for (int j = 0; j < used; ++j) row += std::fabs(entry[j]);
        if (!(row > 0.0)) continue;
        const double step = 2.0 * capacity / row;
        if (step < least) least = step;
    }
    return least < INFINITY ? least : NAN;
}

namespace {

const Export_Pass Heat_Pass{&Has_Blocks, &HeatUnbalanceRatio};

}  // namespace

extern "C" {

int API_ThermalSolver(double* ratio) {
    return Heat_Pass(Thermal_Cal_Step, ratio);
}

int API_CalNodeTemperature(double* ratio) {
    return Heat_Pass(Cal_Node_Temperature, ratio);
}

int API_ElemHeatTransfer() {
    return Heat_Pass(Elem_Heat_Transfer);
}

int API_ContactHeatTransfer() {
    return Heat_Pass(Contact_Heat_Transfer);
}

}  // extern "C"

namespace {

// A heat run needs the specific heat and the density of every node of a live element; the first
// node without them is named (otherwise the first cycle divides by zero or by -1).
int Heat_Pre_Check() {
    if (!Step_Condition() || !Heat_Cal) return 0;
    return Refuse_Unfit_Node(
        [](const BlockNode& n) {
            const NodeHeatData* d = n.HeatData;
            return d && d->SpeciHeat > 0.0 && d->Density > 0.0;
        },
        Kernel_Tr("Error! Node %d of element %d has no specific heat or no density for the heat "
                  "calculation, which runs because the switches Config_Heat and Heat_Cal are on "
                  "(dyna.Clear() keeps them). Set them with heatcd.SetPropByCoord or "
                  "heatcd.SetPropByGroup, or switch heat off with dyna.Set(\"Config_Heat 0\").",
                  "错误! 节点%d(单元%d)没有比热或密度，热传导计算因Config_Heat与Heat_Cal开关打开而"
                  "进行(dyna.Clear()不关闭它们)。请用heatcd.SetPropByCoord或heatcd.SetPropByGroup"
                  "设置，或用dyna.Set(\"Config_Heat 0\")关闭热传导。"));
}

}  // namespace

KELMOR_MODULE(heat) {
    modules.AddLoadReset("heat", &Heat_Reset_To_Load);
    modules.SetPreCheck(kelmor::PreCheckSlot::Heat, &Heat_Pre_Check);
    modules.SetCycleStep(kelmor::CycleSlot::Heat, &Thermal_Cal_Step, &Step_Condition);
    modules.SetHook<kelmor::Hook::Heat_Config_Changed>(&Config_Changed);
}
