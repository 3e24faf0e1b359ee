/*
 * Checks and stores region monitor definitions and prints their values as columns of one text
 * file. SetHistReginInfo appends a checked record to HistRegionTable, and PrintHistReginInfo walks
 * that table in order. For a value, HistRegion_Value looks at the family of the quantity and
 * either sums over the block nodes here or calls the hook of the module that owns the items. The
 * header is written again after a record was added or when Region_File_Fresh is set, so the
 * columns below it match the table at that moment.
 */
#include "kernel/output/region_monitors.h"

#include <algorithm>
#include <cmath>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/accepted_names.h"
#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/ordered_sums.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/value_names.h"
#include "kernel/output/monitors.h"
#include "kernel/output/output_files.h"
#include "platform/numbers.h"

// The position of a record is both the index taken by the value functions and its column in the
// file, so the order of definition has to be kept.
std::vector<HistRegion> HistRegionTable;

namespace {

// Returns -1 so that a check can refuse in one statement. With stop set it also raises Stop_Cal,
// as for an unknown type or absent nodes; a bad coordinate, value or region code only gives the
// message.
int Refuse(const std::string& text, bool stop) {
    Kernel_MessageBox(text);
    if (stop) Stop_Cal = 1;
    return -1;
}

uint64_t Gas_Cells() {
    return kelmor::Call_Hook<kelmor::Hook::Gas_Cell_Count>();
}

// One kind of item is enough. With none, PrintHistReginInfo returns before it touches the header
// flags, so the header stays due for a later call.
bool Has_Items() {
    return Total_Block_Num > 0 || Bar_Record_Count() > 0 || Particle_Record_Count() > 0 ||
           FracSeepage_Node_Count() > 0 || Total_Spring_Num > 0 || Gas_Cells() > 0;
}

// Box and sphere regions test the node's position, original or current by CoordType. A group
// region has no position: the node counts when at least one neighbouring element with a nonzero
// Model lies in the group range. A node shared by groups 2 and 3 therefore belongs to a region of
// group 2 and also to one of group 3.
bool Inside(const HistRegion& r, const BlockNode* n) {
    if (r.RegionType != 3) return HistRegion_Contains(r, r.CoordType == 1 ? n->Coord0 : n->Coord());
    const double* v = r.Values;
    const int32_t low = values::Trunc_Int32(v[0]), high = values::Trunc_Int32(v[1]);
    for (const NodeElemRef& ref : n->NeighborElems)
        if (ref.Elem && ref.Elem->Model != 0 && low <= ref.Elem->Group && ref.Elem->Group <= high)
            return true;
    return false;
}

}  // namespace

bool HistRegion_Contains(const HistRegion& r, const double p[3]) {
    // The box test relies on each pair being stored low value first, which SetHistReginInfo
    // ensures; a reversed pair would match no point.
    const double* v = r.Values;
    if (r.RegionType == 1)
        return v[0] <= p[0] && p[0] <= v[1] && v[2] <= p[1] && p[1] <= v[3] && v[4] <= p[2] && p[2] <= v[5];
    if (r.RegionType == 2) {
        const double d[3] = {p[0] - v[1], p[1] - v[2], p[2] - v[3]};
        // Being strict, a sphere of radius 0 contains nothing, not even a point at its centre.
        return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) < v[0];
    }
    return false;
}

// Nothing written into the region file since it was made anew: its next write starts with a header.
bool Region_File_Fresh = true;

void Empty_Hist_Region_List() {
    HistRegionTable.clear();
    // Without this a header would wait for the next added region, and a file written after the
    // clearing would lack its column names until then.
    Region_File_Fresh = true;
}

void HistRegion_File_Opened_Anew() {
    Region_File_Fresh = true;
}

KELMOR_MODULE(region_monitors) {
    modules.SetHook<kelmor::Hook::PrintHistReginInfo>(&PrintHistReginInfo);
}

// The index must be below the table size; it is not checked here. Gives the volume-weighted mean
// for ValueType 1 and the plain sum for ValueType 2.
double Block_HistRegion_Value(size_t index) {
    const HistRegion& r = HistRegionTable[index];
    const std::vector<BlockNode*>& nodes = Node_Vector;
    const long count = static_cast<long>(nodes.size());
    // Sum, weights and weighted sum, each thread's over its static part, in thread order.
    double sums[3] = {0.0, 0.0, 0.0};
    kelmor::Ordered_Static_Sums(count, true, sums, [&](long i, double* partial) {
        const BlockNode* n = nodes[size_t(i)];
        // A node without neighbouring elements is left out of all three sums, even when its
        // position lies inside the region.
        if (n->NeighborElems.empty() || !Inside(r, n)) return;
        const double v = Block_Get_Monitor_Value(r.Quantity, n);
        partial[0] += v;
        partial[1] += n->NodeVolume;
        partial[2] += n->NodeVolume * v;
    });
    const double sum = sums[0], weights = sums[1], weighted = sums[2];
    Kernel_Flush_Queued_Messages();  // a switch turned off after the definition: its message once
    // Two nodes of volume 1 and 3 with values 10 and 20 give an average of (10 + 60) / 4 = 17.5
    // and a sum of 30. When no node is inside, the weights are 0 and the sum, also 0, is returned
    // instead of dividing by zero.
    return (r.ValueType == 1 && weights > 0.0) ? weighted / weights : sum;
}

double Spring_HistRegion_Value(size_t index) {
    return kelmor::Call_Hook<kelmor::Hook::Spring_Region_Value>(HistRegionTable[index]);
}

double Bar_HistRegion_Value(size_t index) {
    return kelmor::Call_Hook<kelmor::Hook::Bar_Region_Value>(HistRegionTable[index]);
}

double FracSeepage_HistRegion_Value(size_t index) {
    return kelmor::Call_Hook<kelmor::Hook::FracSeepage_Region_Value>(HistRegionTable[index]);
}

double HistRegion_Value(size_t index) {
    switch (Monitor_Family(HistRegionTable[index].Quantity)) {
        case MonitorFamily::Spring:
            return Spring_HistRegion_Value(index);
        case MonitorFamily::BlockNode:
            return Block_HistRegion_Value(index);
        case MonitorFamily::Gas:
            return kelmor::Call_Hook<kelmor::Hook::Gas_Region_Value>(HistRegionTable[index]);
        case MonitorFamily::Bar:
            return Bar_HistRegion_Value(index);
        case MonitorFamily::FracSeepage:
            return FracSeepage_HistRegion_Value(index);
        case MonitorFamily::Particle:
            return kelmor::Call_Hook<kelmor::Hook::Particle_Region_Value>(HistRegionTable[index]);
        default:
            // A quantity of no listed family still yields a number, so the row keeps one value for
            // each column.
            return 0.0;
    }
}

extern "C" {

// All checks come before the record is built, so a refused call leaves the table as it was. A null
// type becomes an empty text and is refused as unknown.
int SetHistReginInfo(const char* typeText, const char* quantityText, int32_t coordType, int32_t valueType,
                     int32_t regionType, const double values[6]) {
    const std::string type = typeText ? typeText : "", q = quantityText ? quantityText : "";
    if (type == "block") {
        if (Check_Block_Monitor_Keyword(q) != 0) return -1;
    } else if (type == "spring") {
        if (!Is_Spring_Monitor_Keyword(q)) return Refuse_Monitor_Quantity(MonitorFamily::Spring, q);
    } else if (type == "particle") {
        if (!Is_Particle_Monitor_Keyword(q)) return Refuse_Monitor_Quantity(MonitorFamily::Particle, q);
    } else if (type == "fracsp") {
        // Fracture seepage, bar and gas regions need their nodes or cells to exist when they are
        // defined, so the model has to be built first; the spring and particle branches ask only
        // for a valid quantity.
        if (FracSeepage_Node_Count() == 0)
            return Refuse(Kernel_Tr("There is no fracture seepage grid or node; no monitor can be set",
                                    "没有裂隙渗流的网格及节点，不能进行相关的监测设置"),
                          true);
        if (!Is_FracSeepage_Monitor_Keyword(q)) return Refuse_Monitor_Quantity(MonitorFamily::FracSeepage, q);
    } else if (type == "bar") {
        if (Bar_Record_Count() == 0)
            return Refuse(Kernel_Tr("There are no bar nodes; no monitor can be set",
                                    "没有杆件单元的节点，不能进行相关的监测设置"),
                          true);
        if (!Is_Bar_Monitor_Keyword(q)) return Refuse_Monitor_Quantity(MonitorFamily::Bar, q);
    } else if (type == "skwave") {
        if (Gas_Cells() == 0)
            return Refuse(Kernel_Tr("There are no shock wave nodes; no monitor can be set",
                                    "没有冲击波的节点，不能进行相关的监测设置"),
                          true);
        if (!Is_Gas_Monitor_Keyword(q)) return Refuse_Monitor_Quantity(MonitorFamily::Gas, q);
    } else {
        return Refuse(
            "Only type \"block\", \"spring\", \"particle\", \"fracsp\", \"bar\", \"skwave\" is valid for "
            "hist "
            "region!",
            true);
    }
    if (coordType != 1 && coordType != 2)
        return Refuse(
            "\"nCoordType\" should only be 1 (original configuration) or 2 (current configuration)!", false);
    if (valueType != 1 && valueType != 2)
        return Refuse("\"nValueType\" should only be 1 (average value) or 2 (sum value)!", false);
    if (regionType < 1 || regionType > 3)
        return Refuse("\"nRegionType\" should only be 1 (box region), 2 (sphere region) or 3 (group region)!",
                      false);
    HistRegion r;
    r.Type = type;
    r.Quantity = q;
    r.CoordType = coordType;
    r.ValueType = valueType;
    r.RegionType = regionType;
    // Null values are taken as six zeros.
    for (int i = 0; i < 6; ++i) r.Values[i] = values ? values[i] : 0.0;
    // Reversed bounds are accepted and put in order: x given as 5 and 2 is stored as 2 and 5.
    if (regionType == 1)
        for (int i = 0; i < 6; i += 2)
            if (r.Values[i] > r.Values[i + 1]) std::swap(r.Values[i], r.Values[i + 1]);
    if (regionType == 3) {
        if (r.Values[0] > r.Values[1]) std::swap(r.Values[0], r.Values[1]);
        // A group region uses only the first two values; the rest are cleared so that the record
        // holds nothing left over from the caller.
        for (int i = 2; i < 6; ++i) r.Values[i] = 0.0;
    }
    if (regionType == 2) r.Values[4] = r.Values[5] = 0.0;
    // The record enters with HeaderWritten false, which makes the next print write a new header.
    HistRegionTable.push_back(r);
    return 0;
}

int PrintHistReginInfo(std::FILE* file) {
    if (!Has_Items() || !HistFile_Out || !file) return 0;
    bool marked = false;
    // The loop runs through the whole table without stopping at the first new record, so several
    // regions added together cause one header, not one each.
    for (HistRegion& r : HistRegionTable)
        if (!r.HeaderWritten) r.HeaderWritten = marked = true;
    // This stands before the interval test, so a header may appear on a cycle that writes no row.
    // With Monitor_Iter 100, a region added before cycle 250 gets its header at 250 and its first
    // value at 300.
    if (marked || Region_File_Fresh) {
        Region_File_Fresh = false;
        Out(file, "%s\t%s\t", "iter", "time_now");
        for (const HistRegion& r : HistRegionTable) Out(file, "%s\t", r.Quantity.c_str());
        Out(file, "\n");
    }
    if (Iter_Now % std::max(Monitor_Iter, 1) != 0) return 0;  // below 1: every cycle, as the monitor rows
    Out(file, "%10d\t%15.15e\t", Iter_Now, Time_Now);
    for (size_t i = 0; i < HistRegionTable.size(); ++i) Out(file, "%15.15e\t", HistRegion_Value(i));
    Out(file, "\n");
    return 0;
}

}  // extern "C"
