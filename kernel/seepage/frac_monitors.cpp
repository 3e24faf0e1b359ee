// Fracture-seepage results for the monitors: node values by "sc_" key, history-region values
// over the network's nodes, the two "gv_fracsp_" global values, and the Lugeon test sections
// with their per-step evaluation.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kernel/core/modules.h"
#include "kernel/core/ordered_sums.h"
#include "kernel/core/parallel_failure.h"
#include "kernel/core/settings.h"
#include "kernel/core/team_size.h"
#include "kernel/output/region_monitors.h"
#include "kernel/seepage/frac_seepage.h"

// Looks up one node value by its key. An unknown key or a node out of range returns 0, which a
// caller cannot tell from a true zero.
double FracSeepageModel::GetMonitorValue(int32_t node, const std::string& key) const {
    const FracSeepageModel& m = *this;
    if (node < 0 || static_cast<std::size_t>(node) >= m.Nodes.size()) return 0.0;
    const FracSeepageNode& n = m.Nodes[static_cast<std::size_t>(node)];
    if (key == "sc_pp") return n.FracP;
    // Clamped for output only; the stored Sat may lie outside 0 to 1.
    if (key == "sc_satruation") return std::clamp(n.Sat, 0.0, 1.0);
    if (key == "sc_xvel") return n.FVelocity[0];
    if (key == "sc_yvel") return n.FVelocity[1];
    if (key == "sc_zvel") return n.FVelocity[2];
    if (key == "sc_magvel")
        return std::sqrt(n.FVelocity[0] * n.FVelocity[0] + n.FVelocity[1] * n.FVelocity[1] +
                         n.FVelocity[2] * n.FVelocity[2]);
    if (key == "sc_discharge") return n.Discharge;
    if (key == "sc_width") return m.Node_Width(n);
    return 0.0;
}

double FracSeepage_Monitor_Value(int32_t node, const std::string& key) {
    return Frac_Model().GetMonitorValue(node, key);
}

namespace {

// Copies the position out, and returns false past the last node, leaving centre untouched.
bool Node_Centre(uint64_t index, double centre[3]) {
    const FracSeepageModel& m = Frac_Model();
    if (index >= m.Nodes.size()) return false;
    std::copy_n(m.Nodes[index].Coord, 3, centre);
    return true;
}

// Collects one quantity over the nodes of a region. The layout of r.Values depends on RegionType:
// box limits in pairs, a radius followed by a centre, or a range of element groups.
double FracSeepage_HistRegion_Value(const HistRegion& r) {
    const FracSeepageModel& m = Frac_Model();
    double sumJ = 0.0, sumV = 0.0, sumJV = 0.0;
    // Meaningful for region type 3 alone, where the first two values are group numbers; the cast
    // drops any fraction.
    const int32_t low = static_cast<int32_t>(r.Values[0]), up = static_cast<int32_t>(r.Values[1]);
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(m.Nodes.size());
    double sums[3] = {};
    // The body adds into part and never into sums directly, because the nodes may be shared out
    // among threads.
    kelmor::Ordered_Static_Sums(static_cast<long>(count), true, sums, [&](long each, double* part) {
        const std::ptrdiff_t i = static_cast<std::ptrdiff_t>(each);
        const FracSeepageNode& n = m.Nodes[static_cast<std::size_t>(i)];
        const double* c = n.Coord;
        bool in = false;
        if (r.RegionType == 1) {
            in = c[0] >= r.Values[0] && c[0] <= r.Values[1] && c[1] >= r.Values[2] && c[1] <= r.Values[3] &&
                 c[2] >= r.Values[4] && c[2] <= r.Values[5];
        } else if (r.RegionType == 2) {
            // Values[0] is the radius and the centre follows it. A node exactly on the sphere is
            // left out, while the box above includes its faces.
            const double d[3] = {c[0] - r.Values[1], c[1] - r.Values[2], c[2] - r.Values[3]};
            in = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) < r.Values[0];
        } else if (r.RegionType == 3) {
            // A node belongs if at least one adjoining element is in the range; it still counts
            // once, however many of them match.
            for (int32_t e : n.NeighborElemID) {
                const int32_t g = m.Elems[static_cast<std::size_t>(e)].Group;
                in = in || (g >= low && g <= up);
            }
        }
        if (!in) return;
        const double J = FracSeepage_Monitor_Value(static_cast<int32_t>(i), r.Quantity);
        part[0] += J;
        part[1] += n.NodeVolume;
        part[2] += J * n.NodeVolume;
    });
    sumJ += sums[0];
    sumV += sums[1];
    sumJV += sums[2];
    // Value type 1 gives the mean weighted by NodeVolume: values 2 and 4 on volumes 1 and 3 give
    // 14 / 4 = 3.5, where the plain sum is 6. With no volume in the region the plain sum is
    // returned instead.
    return r.ValueType == 1 && sumV > 0.0 ? sumJV / sumV : sumJ;
}

// "gv_fracsp_total_mass": the fluid mass held by the nodes, aperture x area x saturation x
// density; "gv_fracsp_eff_rad": half the diagonal of the box of the saturated nodes. 0 with
// Config_FracSeepage off.
double Global_Value(const std::string& key) {
    const FracSeepageModel& m = Frac_Model();
    if (!m.Config_FracSeepage) return 0.0;
    if (key == "gv_fracsp_total_mass") {
        double mass = 0.0;
        // A node with mean aperture 1e-3, area 2, saturation 0.5 and density 1000 adds 1 to the
        // mass.
        for (const FracSeepageNode& n : m.Nodes)
            mass += m.Node_Width(n) * n.NodeVolume * std::clamp(n.Sat, 0.0, 1.0) * n.FDensity;
        return mass;
    }
    if (key == "gv_fracsp_eff_rad") {
        // The box starts inside out, so the first saturated node sets both ends of every axis.
        double low[3] = {1e20, 1e20, 1e20}, high[3] = {-1e20, -1e20, -1e20};
        bool any = false;
        for (const FracSeepageNode& n : m.Nodes) {
            if (n.Sat < 1.0) continue;
            any = true;
            for (int a = 0; a < 3; ++a) {
                low[a] = std::min(low[a], n.Coord[a]);
                high[a] = std::max(high[a], n.Coord[a]);
            }
        }
        // Without this test the inverted box would give a huge radius when no node is saturated.
        if (!any) return 0.0;
        const double d[3] = {high[0] - low[0], high[1] - low[1], high[2] - low[2]};
        // A box of 3 by 4 by 0 gives 2.5; a single saturated node gives 0.
        return 0.5 * std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    }
    return 0.0;
}

}  // namespace

// Evaluates each section from the current apertures and saturations and stores the results on its
// node. SetLvRongPara makes one section per node, so no two threads write to the same node.
int FracSeepageModel::CalLvRongValues() {
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(LvRongSections.size());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (std::ptrdiff_t s = 0; s < count; ++s) {
        const LvRongSection& sec = LvRongSections[static_cast<std::size_t>(s)];
        // A section that crosses nothing is passed over, and the values on its node stay as they
        // were.
        if (sec.ElemList.empty() || sec.NodeID < 0) continue;
        double A = 0.0, B = 0.0;
        for (int32_t e : sec.ElemList) {
            const FracSeepageElem& el = Elems[static_cast<std::size_t>(e)];
            double full = 0.0;
            for (int32_t id : el.NodeID) full += Nodes[static_cast<std::size_t>(id)].Sat >= 1.0 ? 1.0 : 0.0;
            // The aperture counts by the share of nodes that are not yet full: three saturated
            // nodes out of four and a width of 1e-3 leave 2.5e-4. A fully saturated element adds
            // nothing.
            const double t = (1.0 - full / static_cast<double>(el.NodeID.size())) * el.CWidth;
            A += t;
            B += t * t;
        }
        const double n = static_cast<double>(sec.ElemList.size());
        // B / n is the mean square of the reduced apertures and A their sum, with n counting the
        // full elements too. The last two factors turn a rate per second into one per day.
        const double Q = (B / n) * 1000.0 * 9.8 / 0.012 * (A * sec.WidthRatio / sec.Length) * 3600.0 * 24.0;
        // The logarithm is positive only while 0.66 Length exceeds Radius: a length of 5 and a
        // radius of 0.05 give ln 66, about 4.19.
        const double Lu = Q / (std::log(0.66 * sec.Length / sec.Radius) * 0.00525);
        double* u = Nodes[static_cast<std::size_t>(sec.NodeID)].UserDefNodeValue;
        // Slots 0 to 4 of UserDefNodeValue are overwritten at each evaluation, so other data kept
        // there on a section node would be lost.
        u[0] = Lu;
        u[1] = Q;
        u[2] = A / sec.Length;
        u[3] = n;
        u[4] = n / sec.Length;
    }
    return 0;
}

// The sections of a call replace those there: a section set again would otherwise list its
// elements a second time and count their apertures twice.
int FracSeepageModel::SetLvRongPara(double radius, double z1, double z2, double widthRatio, int low,
                                    int high) {
    // Flags per node remove duplicates: a node shared by several elements of the groups yields one
    // section, and the sections come out in ascending node order.
    std::vector<char> marked(Nodes.size(), 0);
    bool any = false;
    for (const FracSeepageElem& e : Elems)
        if (e.Group >= low && e.Group <= high) {
            any = true;
            for (int32_t id : e.NodeID) marked[static_cast<std::size_t>(id)] = 1;
        }
    // When no element lies in the groups, the sections of an earlier call stay in place.
    if (!any) return 0;
    std::vector<LvRongSection> sections;
    for (std::size_t i = 0; i < marked.size(); ++i) {
        if (!marked[i]) continue;
        LvRongSection s;
        s.NodeID = static_cast<int32_t>(i);
        s.Radius = radius;
        // The length is taken without sign, so z1 and z2 may be given in either order.
        s.Length = std::fabs(z2 - z1);
        s.WidthRatio = widthRatio;
        sections.push_back(std::move(s));
    }
    FindLvRongSectionElems(sections, z1, z2, low, high);
    // The list is replaced only after the search has finished, so an exception from it leaves the
    // former sections intact.
    LvRongSections = std::move(sections);
    return 0;
}

// Fills the ElemList of each section. It relies on IndiCracks, so the grid topology must have been
// built first.
void FracSeepageModel::FindLvRongSectionElems(std::vector<LvRongSection>& sections, double z1, double z2,
                                              int low, int high) const {
    const FracSeepageModel& m = *this;
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(sections.size());
    // Memory running out on a worker ends the loop after the region; std::bad_alloc goes on to
    // the caller (no exception may leave the region).
    kelmor::ParallelFailure failure;
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (std::ptrdiff_t k = 0; k < count; ++k) {
        if (failure.Failed()) continue;
        try {
            LvRongSection& s = sections[static_cast<std::size_t>(k)];
            const double* c = m.Nodes[static_cast<std::size_t>(s.NodeID)].Coord;
            // The test line is vertical through the node's x and y, and z1 and z2 are absolute
            // heights, not offsets from the node.
            const double p1[3] = {c[0], c[1], z1}, p2[3] = {c[0], c[1], z2};
            for (const std::vector<int32_t>& crack : m.IndiCracks)
                for (int32_t e : crack) {
                    const FracSeepageElem& el = m.Elems[static_cast<std::size_t>(e)];
                    // The elements that carry the sections are passed over, since the line runs
                    // along the bore hole itself.
                    if (el.Group >= low && el.Group <= high) continue;
                    int32_t node;
                    if (Frac_Segment_Crosses_Elem(m, el, p1, p2, false, &node)) {
                        s.ElemList.push_back(e);
                        // One hit per crack is enough: a crack met by the line in several elements
                        // still counts as a single aperture, which keeps n the number of cracks
                        // crossed.
                        break;
                    }
                }
        } catch (...) {
            failure.Capture();
        }
    }
    // Has to stand after the parallel region, where the captured exception can go on to the
    // caller.
    failure.Rethrow();
}

// The sections on the nodes of the bore-hole elements of groups [low, high], rebuilt from empty:
// each lists the first element of every other crack that its vertical interval crosses.
extern "C" int FracSeepageSetLvRongPara(double radius, double z1, double z2, double widthRatio, int low,
                                        int high) {
    return Frac_Model().SetLvRongPara(radius, z1, z2, widthRatio, low, high);
}

// The region and global values are reached through these hooks, so the callers need no access to
// the functions of the unnamed namespace.
KELMOR_MODULE(frac_monitors) {
    modules.SetHook<kelmor::Hook::FracSeepage_Node_Centre>(&Node_Centre);
    modules.SetHook<kelmor::Hook::FracSeepage_Monitor_Value>(&FracSeepage_Monitor_Value);
    modules.SetHook<kelmor::Hook::FracSeepage_Region_Value>(&FracSeepage_HistRegion_Value);
    modules.SetHook<kelmor::Hook::FracSeepage_Global_Value>(&Global_Value);
}
