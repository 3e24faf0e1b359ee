// Pipes of the fracture-seepage network: the element connection that joins crossing elements of
// different cracks through a cell grid, and the pipe flow pass. A connection rebuilds the pipes
// from empty and keeps each crossing pair once.
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/core/host_output.h"
#include "kernel/core/ordered_sums.h"
#include "kernel/core/parallel_failure.h"
#include "kernel/core/settings.h"
#include "kernel/core/team_size.h"
#include "kernel/core/vector_math.h"
#include "kernel/seepage/frac_seepage.h"
#include "kernel/seepage/pore_seepage.h"

// The cell grid of the element connection over the box of the nodes, holding element indices;
// byCentroid: each element entered by its centroid (else by the box of its nodes).
struct FracPipeGrid {
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    int n[3] = {1, 1, 1};
    bool byCentroid = false;
    std::vector<std::vector<int32_t>> cells;

    int Cell(int axis, double c) const {
        const double span = hi[axis] - lo[axis];
        if (span < 1e-12) return 0;
        const int k = static_cast<int>((c - lo[axis]) / span * (n[axis] - 1));
        return k;
    }
    std::size_t Index(int i, int j, int k) const {
        return static_cast<std::size_t>(i) +
               static_cast<std::size_t>(n[0]) *
                   (static_cast<std::size_t>(j) + static_cast<std::size_t>(n[1]) * k);
    }
    // The cells of the box lo..hi, widened by `widen` cells and clamped to the grid.
    void Range(const double* l, const double* h, int widen, int out[2][3]) const {
        for (int a = 0; a < 3; ++a) {
            out[0][a] = std::clamp(Cell(a, l[a]) - widen, 0, n[a] - 1);
            out[1][a] = std::clamp(Cell(a, h[a]) + widen, 0, n[a] - 1);
        }
    }
};

namespace {

bool Shares_Node(const FracSeepageElem& a, const FracSeepageElem& b) {
    for (int32_t x : a.NodeID)
        if (std::find(b.NodeID.begin(), b.NodeID.end(), x) != b.NodeID.end()) return true;
    return false;
}

// The crossing test of the pair in the order (h, i): h's segments against i.
bool Crosses(const FracSeepageModel& m, const FracSeepageElem& h, const FracSeepageElem& i) {
    auto P = [&](const FracSeepageElem& e, std::size_t j) {
        return m.Nodes[static_cast<std::size_t>(e.NodeID[j])].Coord;
    };
    int32_t node;
    if (h.NodeID.size() == 2 && i.NodeID.size() == 2)
        return Frac_Segment_Crosses_Elem(m, h, P(i, 0), P(i, 1), true, &node);
    if (h.NodeID.size() == 2 || i.NodeID.size() == 2) return false;
    const std::size_t k = h.NodeID.size();
    for (std::size_t e = 0; e < k; ++e)
        if (Frac_Segment_Crosses_Elem(m, i, P(h, e), P(h, (e + 1) % k), false, &node)) return true;
    return false;
}

}  // namespace

// The pipes from element i to the elements after it in the cells around it that cross it:
// candidates of another crack that share no node with it, in index order.
void FracSeepageModel::FindPipesOfElem(std::size_t i, const FracPipeGrid& grid,
                                       std::vector<FracSeepagePipe>& found) const {
    const FracSeepageElem& a = Elems[i];
    int r[2][3];
    if (grid.byCentroid) {
        grid.Range(a.Centroid, a.Centroid, 1, r);
    } else {
        double reach = 0.0;
        for (int32_t id : a.NodeID)
            reach = std::max(reach, Distance3(a.Centroid, Nodes[static_cast<std::size_t>(id)].Coord));
        const double pad = reach + 2.0 * Contact_Detect_Tol;
        const double lo[3] = {a.Centroid[0] - pad, a.Centroid[1] - pad, a.Centroid[2] - pad};
        const double hi[3] = {a.Centroid[0] + pad, a.Centroid[1] + pad, a.Centroid[2] + pad};
        grid.Range(lo, hi, 1, r);
    }
    std::vector<int32_t> met;
    for (int k = r[0][2]; k <= r[1][2]; ++k)
        for (int j = r[0][1]; j <= r[1][1]; ++j)
            for (int c = r[0][0]; c <= r[1][0]; ++c)
                for (int32_t e : grid.cells[grid.Index(c, j, k)])
                    if (static_cast<std::size_t>(e) > i) met.push_back(e);
    std::sort(met.begin(), met.end());
    met.erase(std::unique(met.begin(), met.end()), met.end());
    for (int32_t e : met) {
        const FracSeepageElem& b = Elems[static_cast<std::size_t>(e)];
        if (b.IndiCrackID == a.IndiCrackID || Shares_Node(a, b)) continue;
        if (!Crosses(*this, a, b) && !Crosses(*this, b, a)) continue;
        FracSeepagePipe p;
        p.ElemID1 = static_cast<int32_t>(i);
        p.ElemID2 = e;
        if (a.NodeID.size() == 2) {
            p.Width = 1.0;
            p.Length = (a.Volume + b.Volume) * 0.25;
        } else {
            p.Width = p.Length = std::sqrt((a.Volume + b.Volume) * 0.5) * 0.5;
        }
        found.push_back(p);
    }
}

// The pipes are built anew at every call: appending again would join each crossing twice and
// double its flow. Search ranges are clamped to the grid, so elements at its edge search too.
int FracSeepageModel::BuildPipes() {
    std::vector<FracSeepagePipe>().swap(Pipes);
    for (FracSeepageElem& e : Elems) e.PipeID.clear();
    if (Elems.empty()) return 0;
    FracPipeGrid g;
    for (const FracSeepageNode& n : Nodes)
        for (int a = 0; a < 3; ++a)
            g.lo[a] = std::min(g.lo[a], n.Coord[a]), g.hi[a] = std::max(g.hi[a], n.Coord[a]);
    double size = 0.0;
    for (const FracSeepageElem& e : Elems)
        for (int32_t a : e.NodeID)
            for (int32_t b : e.NodeID)
                size = std::max(size, Distance3(Nodes[static_cast<std::size_t>(a)].Coord,
                                                Nodes[static_cast<std::size_t>(b)].Coord));
    g.byCentroid = Contact_Search_Method == 1;
    const double cell = g.byCentroid ? Contact_Detect_Tol + size : Min_Cell_Length + Contact_Detect_Tol;
    for (int a = 0; a < 3; ++a) {
        const double cells = cell > 0.0 ? (g.hi[a] - g.lo[a]) / cell + 1.0 : 1.0;
        g.n[a] = std::max(1, static_cast<int>(std::min(cells, 1000.0)));
    }
    g.cells.resize(static_cast<std::size_t>(g.n[0]) * g.n[1] * g.n[2]);
    auto Box = [&](const FracSeepageElem& e, double pad, double lo[3], double hi[3]) {
        for (int a = 0; a < 3; ++a) lo[a] = 1e300, hi[a] = -1e300;
        for (int32_t id : e.NodeID)
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], Nodes[static_cast<std::size_t>(id)].Coord[a] - pad);
                hi[a] = std::max(hi[a], Nodes[static_cast<std::size_t>(id)].Coord[a] + pad);
            }
    };
    for (std::size_t e = 0; e < Elems.size(); ++e) {
        int r[2][3];
        if (g.byCentroid) {
            g.Range(Elems[e].Centroid, Elems[e].Centroid, 0, r);
        } else {
            double lo[3], hi[3];
            Box(Elems[e], 0.0, lo, hi);
            g.Range(lo, hi, 1, r);
        }
        for (int k = r[0][2]; k <= r[1][2]; ++k)
            for (int j = r[0][1]; j <= r[1][1]; ++j)
                for (int i = r[0][0]; i <= r[1][0]; ++i)
                    g.cells[g.Index(i, j, k)].push_back(static_cast<int32_t>(e));
    }
    std::vector<std::vector<FracSeepagePipe>> found(Elems.size());
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(Elems.size());
    // Memory running out on a worker ends the loop after the region; std::bad_alloc goes on to
    // the caller (no exception may leave the region).
    kelmor::ParallelFailure failure;
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (std::ptrdiff_t ii = 0; ii < count; ++ii) {
        if (failure.Failed()) continue;
        try {
            const std::size_t i = static_cast<std::size_t>(ii);
            if (Elems[i].IfUsed) FindPipesOfElem(i, g, found[i]);
        } catch (...) {
            failure.Capture();
        }
    }
    failure.Rethrow();
    for (std::vector<FracSeepagePipe>& list : found)
        for (FracSeepagePipe& p : list) {
            const int32_t index = static_cast<int32_t>(Pipes.size());
            Elems[static_cast<std::size_t>(p.ElemID1)].PipeID.push_back(index);
            Elems[static_cast<std::size_t>(p.ElemID2)].PipeID.push_back(index);
            Pipes.push_back(p);
        }
    for (FracSeepagePipe& p : Pipes) {
        const double mean = (Elems[static_cast<std::size_t>(p.ElemID1)].PipeID.size() +
                             Elems[static_cast<std::size_t>(p.ElemID2)].PipeID.size()) *
                            0.5;
        if (mean > 0.0) p.Width /= mean;
    }
    return 0;
}

void FracSeepageModel::Elem_Means(const FracSeepageElem& e, double& pressure, double& sat) const {
    pressure = sat = 0.0;
    for (int32_t id : e.NodeID) {
        pressure += Nodes[static_cast<std::size_t>(id)].FracP / static_cast<double>(e.NodeID.size());
        sat += Nodes[static_cast<std::size_t>(id)].Sat / static_cast<double>(e.NodeID.size());
    }
}

namespace {
// The node additions of the pipe pass, added in pipe order after it.
kelmor::Ordered_Value_Adds Pipe_Adds;
}  // namespace

int FracSeepageModel::CalPipeDischarge() {
    const bool bingham = Liquid_Seepage_Law == 2;
    const bool gas = FS_Seepage_Mode == 2;
    Pipe_Adds.Begin(omp_get_max_threads());
    For_Each_Pipe([&](FracSeepagePipe& p, const FracSeepageElem& e1, const FracSeepageElem& e2, double p1,
                      double s1, double p2, double s2) {
        const double mu = (e1.DynaVisc + e2.DynaVisc) / 2.0, rho = (e1.FDensity + e2.FDensity) / 2.0;
        const double w = (e1.CWidth + e2.CWidth) / 2.0;
        const double S = std::clamp((s1 + s2) / 2.0, 0.0, 1.0);
        double d[3] = {e2.Centroid[0] - e1.Centroid[0], e2.Centroid[1] - e1.Centroid[1],
                       e2.Centroid[2] - e1.Centroid[2]};
        const double G = (p2 - Dot3(Gravity, d) * rho * S - p1) / p.Length;
        double v = -Relative_Permeability(S) * (w * w / 12.0 / mu) * G;
        if (bingham && G != 0.0) {
            const double xi = std::min(w / 2.0, ((e1.Strength + e2.Strength) / 2.0) / std::fabs(G)) / w;
            v *= 1.0 - 3.0 * xi + 4.0 * xi * xi * xi;
        }
        Normalize3(d);
        for (int a = 0; a < 3; ++a) p.FVelocity[a] = v * d[a];
        const double Q = v * w * p.Width * (gas ? rho : 1.0);
        // Into e1's nodes, out of e2's, a share per node.
        auto spread = [&](double FracSeepageNode::*field, double amount) {
            for (int32_t id : e1.NodeID)
                Pipe_Adds.Add(omp_get_thread_num(), &(Nodes[static_cast<std::size_t>(id)].*field),
                              (amount / static_cast<double>(e1.NodeID.size())));
            for (int32_t id : e2.NodeID)
                Pipe_Adds.Add(omp_get_thread_num(), &(Nodes[static_cast<std::size_t>(id)].*field),
                              -(amount / static_cast<double>(e2.NodeID.size())));
        };
        spread(&FracSeepageNode::Discharge, Q);
        if (gas || JetProps.empty()) return;
        const double carried = Q * p.CharTime * Time_Step;
        spread(&FracSeepageNode::CharTimeVolume, carried);
    });
    Pipe_Adds.Apply();
    return 0;
}

extern "C" {

int FracSeepageElemConnection() {
    FracSeepageModel& m = Frac_Model();
    if (!m.Config_FracSeepage) {
        Kernel_MessageBox(
            "Error! Fracture seepage model option \"Config_FracSeepage\" should be opened first.\n");
        return -1;
    }
    return m.BuildPipes();
}

int API_FracSP_CalPipeDischarge() {
    if (!Frac_Model().Pipes.empty()) Frac_Model().CalPipeDischarge();
    return 0;
}

}  // extern "C"
