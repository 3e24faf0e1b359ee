// Bar monitors: the "a_" keys of one bar node (all nodes of all bars numbered in bar order) and
// the length-weighted values of the bar history regions.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kernel/bars/bar_fields.h"
#include "kernel/bars/bars.h"
#include "kernel/core/modules.h"
#include "kernel/core/value_names.h"
#include "kernel/core/vector_math.h"
#include "kernel/output/region_monitors.h"

namespace {

int32_t Live_Bars() {
    return BarCount < static_cast<int32_t>(BarList.size()) ? BarCount : static_cast<int32_t>(BarList.size());
}

// The first node and the first segment number of each live bar in the numbering over all bars,
// and the totals at the end. A bar keeps its node and segment counts once made: bars appended
// since are added to the index; fewer bars, or a cleared list, build it anew.
struct BarIndex {
    std::vector<uint64_t> FirstNode{0};
    std::vector<uint64_t> FirstSegment{0};
    bool Stale = false;
};

BarIndex& Index_Storage() {
    static BarIndex index;
    return index;
}

const BarIndex& Index() {
    BarIndex& index = Index_Storage();
    const std::size_t bars = static_cast<std::size_t>(std::max(Live_Bars(), 0));
    if (index.Stale || bars + 1 < index.FirstNode.size()) index = BarIndex{};
    for (std::size_t b = index.FirstNode.size() - 1; b < bars; ++b) {
        index.FirstNode.push_back(index.FirstNode.back() + BarList[b].Nodes.size());
        index.FirstSegment.push_back(index.FirstSegment.back() + BarList[b].Segments.size());
    }
    return index;
}

// The bar holding entry k of a running total (first of each bar, total last); false beyond it.
bool Holder(const std::vector<uint64_t>& first, uint64_t k, int32_t& bar) {
    if (k >= first.back()) return false;
    bar = static_cast<int32_t>(std::upper_bound(first.begin() + 1, first.end(), k) - (first.begin() + 1));
    return true;
}

// The bar and node position of a node number; false beyond the nodes.
bool Locate(uint64_t index, int32_t& bar, int32_t& node) {
    const BarIndex& i = Index();
    if (!Holder(i.FirstNode, index, bar)) return false;
    node = static_cast<int32_t>(index - i.FirstNode[static_cast<std::size_t>(bar)]);
    return true;
}

uint64_t Node_Count() {
    return Index().FirstNode.back();
}

bool Node_Coord(uint64_t index, double c[3]) {
    int32_t b, k;
    if (!Locate(index, b, k)) return false;
    const double* p = BarList[static_cast<std::size_t>(b)].Nodes[static_cast<std::size_t>(k)].Coord;
    for (int j = 0; j < 3; ++j) c[j] = p[j];
    return true;
}

// The value of a key at node position k of bar b.
double Value(int32_t b, int32_t k, const std::string& key) {
    const BarElement& bar = BarList[static_cast<std::size_t>(b)];
    const BarNode& n = bar.Nodes[static_cast<std::size_t>(k)];
    const BarSegment& s = bar.Segments[static_cast<std::size_t>(Bar_Node_Segment(bar, k))];
    double v = 0.0;
    if (Bar_Field_Monitor_Value(n, s, key, &v)) return v;
    return 0.0;
}

double Monitor_Value(int32_t node, const std::string& key) {
    int32_t b, k;
    if (node < 0 || !Locate(static_cast<uint64_t>(node), b, k) ||
        BarList[static_cast<std::size_t>(b)].TotalSeg < 1)
        return 0.0;
    return Value(b, k, key);
}

// Over the bar nodes in the region: the sums of the weights (segment lengths), of the values and
// of the weighted values.
void Bar_HistRegion_Sums(const HistRegion& r, double& W, double& V, double& WV) {
    for (int32_t b = 0; b < Live_Bars(); ++b) {
        const BarElement& bar = BarList[static_cast<std::size_t>(b)];
        if (bar.Model <= 0 || bar.TotalSeg < 1) continue;
        for (int32_t k = 0; k < bar.TotalNode; ++k) {
            const BarNode& n = bar.Nodes[static_cast<std::size_t>(k)];
            const double* p = r.CoordType == 1 ? n.Coord0 : n.Coord;
            const bool inside = r.RegionType == 3 ? bar.Group >= values::Trunc_Int32(r.Values[0]) &&
                                                        bar.Group <= values::Trunc_Int32(r.Values[1])
                                                  : HistRegion_Contains(r, p);
            if (!inside) continue;
            const double v = Value(b, k, r.Quantity);
            const double w = bar.Segments[static_cast<std::size_t>(Bar_Node_Segment(bar, k))].Length;
            W += w;
            V += v;
            WV += w * v;
        }
    }
}

double Bar_HistRegion_Value(const HistRegion& r) {
    double W = 0.0, V = 0.0, WV = 0.0;
    Bar_HistRegion_Sums(r, W, V, WV);
    return r.ValueType == 1 && W > 0.0 ? WV / W : V;
}

// Segment number seg over all bars in bar order: its two nodes in the bar-node numbering, live
// while its bar has a model, and its bar's group.
bool Host_Segment(uint64_t seg, uint64_t nodes[2], uint8_t* live, int32_t* group) {
    const BarIndex& i = Index();
    int32_t b = 0;
    if (!Holder(i.FirstSegment, seg, b)) return false;
    const BarElement& bar = BarList[static_cast<std::size_t>(b)];
    const uint64_t k = seg - i.FirstSegment[static_cast<std::size_t>(b)];
    nodes[0] = i.FirstNode[static_cast<std::size_t>(b)] + k;
    nodes[1] = nodes[0] + 1;
    *live = bar.Model != 0 ? 1 : 0;
    *group = bar.Group;
    return true;
}

}  // namespace

uint64_t Bar_Segment_Total() {
    return Index().FirstSegment.back();
}

void Bar_Forget_Node_Index() {
    Index_Storage().Stale = true;
}

KELMOR_MODULE(bar_monitors) {
    modules.SetHook<kelmor::Hook::Bar_Host_Segment>(&Host_Segment);
    modules.SetHook<kelmor::Hook::Bar_Node_Record_Count>(&Node_Count);
    modules.SetHook<kelmor::Hook::Bar_Node_Coord>(&Node_Coord);
    modules.SetHook<kelmor::Hook::Bar_Monitor_Value>(&Monitor_Value);
    modules.SetHook<kelmor::Hook::Bar_Region_Value>(&Bar_HistRegion_Value);
    modules.SetHook<kelmor::Hook::Bar_Monitor_Words>(&Bar_Monitor_Words);
}
