// Jets of the fracture-seepage network: property sets by characteristic time, their source
// nodes, the bore holes that fix the pressure of their nodes from a pumped volume, and the
// convection pass that carries the characteristic time and updates the fluid properties.
#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/core/geometry_tests.h"
#include "kernel/core/host_output.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "kernel/core/vector_math.h"
#include "kernel/seepage/frac_seepage.h"
#include "platform/numbers.h"

namespace {

// Bore-hole ids beyond this are refused: the list grows to the id.
constexpr int Max_Bore_Hole_Id = 100000;

// The table value for e: the last row with Time < e; false when the first row already has Time >= e.
bool Table_Value(const std::vector<TimeValueRow>& table, double e, double* value) {
    // The scan expects rows in ascending Time and does not interpolate. With rows at 0, 10 and 20,
    // e = 15 stops at k = 2 and gives the row at 10, while e = 10 stops at k = 1 and gives the row
    // at 0.
    std::size_t k = 0;
    while (k < table.size() && table[k].Time < e) ++k;
    // An empty table also ends here. *value stays unwritten, so a caller must test the result
    // before using it.
    if (k == 0) return false;
    *value = table[k - 1].Value;
    return true;
}

}  // namespace

// Appends one property set and returns the new count, which is the 1-based id that
// FracSeepageBindJetProp expects. The sets keep their order of entry, and CalJetConvection applies
// them in that order.
int FracSeepageSetJetProp(double beginTime, std::vector<TimeValueRow> visc, std::vector<TimeValueRow> stre,
                          std::vector<TimeValueRow> dens) {
    FracSeepageModel& m = Frac_Model();
    FracSeepageJetProp p;
    p.BeginTime = beginTime;
    p.ViscTable = std::move(visc);
    p.StreTable = std::move(stre);
    p.DensTable = std::move(dens);
    m.JetProps.push_back(std::move(p));
    return static_cast<int>(m.JetProps.size());
}

// Turns the volume balance of each hole into one pressure and imposes it on the nodes of the hole.
// StoredVolume carries over from call to call, so the result depends on every earlier step.
int FracSeepageModel::CalJetBoreHoles() {
    for (FracSeepageJetBoreHoleProp& h : JetBoreHoleProps) {
        // A hole with another option releases its nodes on each call, while their last pressure
        // stays in FracP and FixedPP.
        if (h.ComputeOption != 1) {
            for (int32_t id : h.NodeList) Nodes[static_cast<std::size_t>(id)].IfFixPP = false;
            continue;
        }
        double out = 0.0;
        for (int32_t id : h.NodeList) out += Nodes[static_cast<std::size_t>(id)].Discharge;
        // What the nodes discharge is taken from the pumped inflow: with FlowRate 2, a total
        // discharge of 0.5 and a step of 0.1, the hole gains 0.15.
        h.StoredVolume += (h.FlowRate - out) * Time_Step;
        const double V0 = M_PI / 4.0 * h.HoleDiameter * h.HoleDiameter * h.HoleLength;
        double p = 0.0;
        // Type 1 is linear in the filled fraction: half full with Para1 = 2e6 and Para2 = 1e5
        // gives 1.1e6. Type 2 starts from Para2 when empty: half full with Para1 = 10 and Para2 =
        // 1e6 gives 1.05e6. Another type leaves p at 0.
        if (h.HoleType == 1)
            p = h.StoredVolume / V0 * h.Para1 + h.Para2;
        else if (h.HoleType == 2)
            p = (h.StoredVolume / V0 + h.Para1) / h.Para1 * h.Para2;
        // The clamp acts on the pressure alone; StoredVolume keeps a negative balance, which later
        // inflow has to make up first.
        if (p < 0.0) p = 0.0;
        for (int32_t id : h.NodeList) {
            FracSeepageNode& n = Nodes[static_cast<std::size_t>(id)];
            n.FracP = n.FixedPP = p;
            n.IfFixPP = true;
        }
    }
    return 0;
}

// Carries the stamps downstream in a fixed order: nodes, then elements from their nodes, then
// pipes, and last the fluid properties from the element stamps. Each parallel loop writes just the
// record of its own index.
int FracSeepageModel::CalJetConvection() {
    const std::ptrdiff_t nodes = static_cast<std::ptrdiff_t>(Nodes.size());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(nodes), kelmor::Team_Medium_Items))
    for (std::ptrdiff_t i = 0; i < nodes; ++i) {
        FracSeepageNode& n = Nodes[static_cast<std::size_t>(i)];
        // This must use the CharTime of the previous step, so it comes before the new stamp. A
        // positive sum drives CharTimeVolume negative and the minus sign below turns it back: from
        // 0, a sum of 2, a stamp of 5 and a step of 0.1 give -1, and a FluidContent of 0.5 then
        // gives a stamp of 2.
        n.CharTimeVolume -= (n.SourceBound + n.FluxBound) * n.CharTime * Time_Step;
        // A node bound to a set is a source and takes the current time whatever its pressure. An
        // unbound node without positive pressure keeps its old stamp.
        if (n.JetPropID >= 1)
            n.CharTime = Time_Now;
        else if (n.FracP > 0.0)
            n.CharTime = n.FluidContent > 0.0 ? -n.CharTimeVolume / n.FluidContent : 0.0;
    }
    const std::ptrdiff_t elems = static_cast<std::ptrdiff_t>(Elems.size());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(elems), kelmor::Team_Medium_Items))
    for (std::ptrdiff_t e = 0; e < elems; ++e) {
        FracSeepageElem& el = Elems[static_cast<std::size_t>(e)];
        if (!el.IfUsed) continue;
        // The start value lies below any realistic head, so the first node already replaces it; on
        // equal heads the earlier node stays.
        double best = -1e20;
        const FracSeepageNode* up = nullptr;
        for (int32_t id : el.NodeID) {
            const FracSeepageNode& n = Nodes[static_cast<std::size_t>(id)];
            const double d[3] = {n.Coord[0] - el.Centroid[0], n.Coord[1] - el.Centroid[1],
                                 n.Coord[2] - el.Centroid[2]};
            // The gravity term refers the node pressure to the centroid. With gravity (0, 0, -10),
            // density 1000 and a node 1 above the centroid, the product is -10 and the head is
            // FracP + 10000.
            const double head = n.FracP - el.FDensity * Dot3(d, Gravity);
            if (head > best) best = head, up = &n;
        }
        el.ElemCharTime = up && up->FracP > 0.0 ? up->CharTime : 0.0;
    }
    For_Each_Pipe([&](FracSeepagePipe& p, const FracSeepageElem& e1, const FracSeepageElem& e2, double p1,
                      double s1, double p2, double s2) {
        const double S = std::clamp((s1 + s2) / 2.0, 0.0, 1.0), rho = (e1.FDensity + e2.FDensity) / 2.0;
        const double d[3] = {e2.Centroid[0] - e1.Centroid[0], e2.Centroid[1] - e1.Centroid[1],
                             e2.Centroid[2] - e1.Centroid[2]};
        // The upstream element is the one that drives flow through the pipe, with gravity scaled
        // by the mean saturation. If e2 lies 1 above e1, with rho 1000, gravity -10 and S = 1, p1
        // must exceed p2 + 10000 for e1 to be upstream; a tie goes to e2.
        const FracSeepageElem& up = p1 > p2 - rho * Dot3(d, Gravity) * S ? e1 : e2;
        double best = -1e20, stamp = 0.0;
        for (int32_t id : up.NodeID) {
            const FracSeepageNode& n = Nodes[static_cast<std::size_t>(id)];
            // Here the node is picked by plain pressure, without the gravity term of the element
            // pass.
            if (n.FracP > best) best = n.FracP, stamp = n.CharTime;
        }
        p.CharTime = best > 0.0 ? stamp : 0.0;
    });
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(elems), kelmor::Team_Medium_Items))
    // A separate loop, because it changes FDensity, which the element and pipe passes read to find
    // the upstream side.
    for (std::ptrdiff_t e = 0; e < elems; ++e) {
        FracSeepageElem& el = Elems[static_cast<std::size_t>(e)];
        if (!el.IfUsed) continue;
        for (const FracSeepageJetProp& set : JetProps) {
            // Every set that had begun by the stamp is applied, so a later one in the list
            // overwrites an earlier one. With BeginTime 0 and 100 and a stamp of 130, the ages are
            // 130 and 30, and the second set wins wherever its table has a value. The negated test
            // also skips a NaN stamp.
            if (!(set.BeginTime <= el.ElemCharTime)) continue;
            const double age = el.ElemCharTime - set.BeginTime;
            double v;
            if (Table_Value(set.DensTable, age, &v)) el.FDensity = v;
            if (Table_Value(set.StreTable, age, &v)) el.Strength = v;
            if (Table_Value(set.ViscTable, age, &v)) {
                el.DynaVisc = v;
                // Both coefficients follow the viscosity as width squared over 12 v: a width of
                // 1e-3 and v = 1e-3 give about 8.3e-5. Zero would divide by zero, so the former
                // coefficients then stay.
                if (v > 0.0) {
                    el.KCoeffIni = el.CWidthIni * el.CWidthIni / (12.0 * v);
                    el.KCoeff = el.CWidth * el.CWidth / (12.0 * v);
                }
            }
        }
    }
    return 0;
}

extern "C" {

// The box includes its faces. A node inside takes the new id over an earlier one, and nodes
// outside keep theirs, so several boxes can share a set. The set must exist before it is bound.
int FracSeepageBindJetProp(int id, double x0, double x1, double y0, double y1, double z0, double z1) {
    FracSeepageModel& m = Frac_Model();
    if (id < 1 || static_cast<std::size_t>(id) > m.JetProps.size()) {
        Kernel_MessageBox(tovrix::FormatC(
            "JetProp ID %d is invalid, smaller than 1 or larger than the maximum ID number.", id));
        return -1;
    }
    for (FracSeepageNode& n : m.Nodes) {
        const double* c = n.Coord;
        if (c[0] >= x0 && c[0] <= x1 && c[1] >= y0 && c[1] <= y1 && c[2] >= z0 && c[2] <= z1)
            n.JetPropID = id;
    }
    return 0;
}

int FracSeepageSetJetBoreHoleProp(int id, int computeOption, int holeType, double length, double diameter,
                                  double para1, double para2, double flowRate) {
    FracSeepageModel& m = Frac_Model();
    if (id < 0 || id > Max_Bore_Hole_Id) {
        Kernel_MessageBox(tovrix::FormatC("Error! The jet bore hole id %d should lie between 0 and %d.", id,
                                          Max_Bore_Hole_Id));
        return -1;
    }
    // Hole ids count from 0, unlike the set ids, and a gap below a new id is filled with default
    // entries.
    if (m.JetBoreHoleProps.size() < static_cast<std::size_t>(id) + 1)
        m.JetBoreHoleProps.resize(static_cast<std::size_t>(id) + 1);
    // Setting a hole again replaces its parameters but keeps its StoredVolume and NodeList.
    FracSeepageJetBoreHoleProp& h = m.JetBoreHoleProps[static_cast<std::size_t>(id)];
    h.ComputeOption = computeOption;
    h.HoleType = holeType;
    h.HoleLength = length;
    h.HoleDiameter = diameter;
    h.FlowRate = flowRate;
    h.Para1 = para1;
    h.Para2 = para2;
    return 0;
}

// Adds the nodes found to those already listed, so a hole can be built from several cylinders. The
// hole must have been set first; an unknown id returns -1 without a message.
int FracSeepageAttachJetBoreHolePropByCylinder(int id, const double* p1, const double* p2, double r1,
                                               double r2) {
    FracSeepageModel& m = Frac_Model();
    if (id < 0 || static_cast<std::size_t>(id) >= m.JetBoreHoleProps.size()) return -1;
    std::vector<int32_t>& list = m.JetBoreHoleProps[static_cast<std::size_t>(id)].NodeList;
    for (std::size_t i = 0; i < m.Nodes.size(); ++i) {
        const double* c = m.Nodes[i].Coord;
        if (Is_Point_In_Cylinder(p1[0], p1[1], p1[2], p2[0], p2[1], p2[2], r1, r2, c[0], c[1], c[2]))
            list.push_back(static_cast<int32_t>(i));
    }
    return 0;
}

int API_FracSP_CalJetConvection() {
    // Without a property set the whole pass is skipped and the stamps do not move.
    if (!Frac_Model().JetProps.empty()) Frac_Model().CalJetConvection();
    return 0;
}

}  // extern "C"
