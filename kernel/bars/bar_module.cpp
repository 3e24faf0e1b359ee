// The bar module's lifecycle: clear-all steps, the bar block of the state dump, the pre-check,
// the time-step term and scaling, and the record counts other modules read.
#include <algorithm>
#include <cmath>
#include <utility>

#include "kernel/bars/bar_contact.h"
#include "kernel/bars/bar_host.h"
#include "kernel/bars/bars.h"
#include "kernel/blocks/dump_fields.h"
#include "kernel/blocks/pre_check.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/state_dump.h"

namespace {

int32_t Live_Bars() {
    return BarCount < static_cast<int32_t>(BarList.size()) ? BarCount : static_cast<int32_t>(BarList.size());
}

void Clear_Counts() {
    BarCount = BarCountBefore = 0;
    Bar_Unbal_Ratio = 0.0;
    If_Cal_Bar = 0;
}

uint64_t Record_Count() {
    return BarList.size();
}

// A bar's TotalSeg is the length of its segment list, made with it.
int Grid_Count() {
    return static_cast<int>(Bar_Segment_Total());
}

void Extend_Box(double lower[3], double upper[3]) {
    for (int32_t b = 0; b < Live_Bars(); ++b)
        for (const BarNode& n : BarList[static_cast<std::size_t>(b)].Nodes)
            for (int a = 0; a < 3; ++a) {
                if (n.Coord[a] < lower[a]) lower[a] = n.Coord[a];
                if (n.Coord[a] > upper[a]) upper[a] = n.Coord[a];
            }
}

constexpr uint64_t kSegmentBytes = 3 * 8 + 4 + 3 * 3 * 8;
constexpr uint64_t kNodeBytes = 5 * 3 * 8 + 4 + 8 * 8 + 4;
constexpr uint64_t kPileNodeBytes = 2 * 3 * 8;

uint64_t Bar_Block_Bytes() {
    uint64_t bytes = 0;
    for (int32_t b = 0; b < Live_Bars(); ++b) {
        const BarElement& bar = BarList[static_cast<std::size_t>(b)];
        bytes += bar.Segments.size() * kSegmentBytes;
        bytes += bar.Nodes.size() * (kNodeBytes + (bar.Type == Bar_Pile ? kPileNodeBytes : 0));
    }
    return bytes;
}

// One bar's segments and nodes; the host element of a node is -1 unless it still stands.
template <class IO, class Bar>
void Bar_Fields(IO& io, Bar& bar) {
    for (auto& s : bar.Segments) {
        io.Vec3(s.SegForce);
        io.I32(s.FailType);
        io.Vec3(s.GlobalMoment);
        io.Vec3(s.LocalForce);
        io.Vec3(s.LocalMoment);
    }
    for (auto& n : bar.Nodes) {
        io.Vec3(n.Coord);
        io.Vec3(n.Displace);
        io.Vec3(n.DeltDisp);
        io.Vec3(n.Velocity);
        io.Vec3(n.GrLocalForce);
        io.I32(n.GroutFailType);
        io.F64s(n.ElemRatio, 8);
        io.I32_Through(n.RelaElem, [](int32_t host) { return Bar_Host_Element(host) ? host : -1; });
        if (bar.Type == Bar_Pile) {
            io.Vec3(n.RotaVel);
            io.Vec3(n.RotaDisp);
        }
    }
}

int Save_Bars(kelmor::StateWriter& out) {
    kelmor::Dump_Out io{out};
    for (int32_t b = 0; b < Live_Bars(); ++b)
        Bar_Fields(io, std::as_const(BarList[static_cast<std::size_t>(b)]));
    return 0;
}

// The block carries no counts: it is as long as the current bars make it.
int Restore_Bars(kelmor::StateReader& in) {
    const uint64_t bytes = Bar_Block_Bytes();
    if (!in.Need(bytes, "the bar block")) return -1;
    if (!in.Applying()) {
        in.Skip(bytes);
        return 0;
    }
    kelmor::Dump_In io{in};
    for (int32_t b = 0; b < Live_Bars(); ++b) {
        BarElement& bar = BarList[static_cast<std::size_t>(b)];
        Bar_Fields(io, bar);
        // Hosts in the file were found by the saved model: they are not looked for again.
        if (std::any_of(bar.Nodes.begin(), bar.Nodes.end(), [](const BarNode& n) { return n.RelaElem >= 0; }))
            bar.HostsSought = 1;
    }
    return 0;
}

// Working values: the rotation increment of every pile node, which the next segment pass reads.
uint64_t Bar_Working_Bytes() {
    uint64_t nodes = 0;
    for (int32_t b = 0; b < Live_Bars(); ++b) {
        const BarElement& bar = BarList[static_cast<std::size_t>(b)];
        if (bar.Type == Bar_Pile) nodes += bar.Nodes.size();
    }
    return nodes * 3 * 8;
}

template <class IO, class Bars>
void Bar_Working_Fields(IO& io, Bars& bars) {
    for (int32_t b = 0; b < Live_Bars(); ++b) {
        auto& bar = bars[static_cast<std::size_t>(b)];
        if (bar.Type != Bar_Pile) continue;
        for (auto& n : bar.Nodes) io.Vec3(n.DeltRotaDisp);
    }
}

int Save_Bar_Working(kelmor::StateWriter& out) {
    kelmor::Dump_Out io{out};
    Bar_Working_Fields(io, std::as_const(BarList));
    return 0;
}

int Restore_Bar_Working(kelmor::StateReader& in) {
    kelmor::Dump_In io{in};
    Bar_Working_Fields(io, BarList);
    return 0;
}

int Bar_Pre_Check() {
    if (If_Cal_Bar != 1) return 0;
    for (int32_t b = 0; b < Live_Bars(); ++b) {
        const BarElement& bar = BarList[static_cast<std::size_t>(b)];
        if (PreCheck_Bar(b + 1, bar.Type, bar.LandauMatNo) != 0) return -1;
        for (int32_t k = 0; k < bar.TotalSeg; ++k) {
            const BarSegment& s = bar.Segments[static_cast<std::size_t>(k)];
            const double p[11] = {s.SectionArea, s.Density,     s.Young,      s.Poisson,
                                  s.Tension,     s.Compression, s.GrCohesion, s.GrFrictionAngle,
                                  s.GrStiffness, s.LocalDamp,   s.StiffDamp};
            if (PreCheck_Bar_Segment(b + 1, k + 1, p) != 0) return -1;
        }
    }
    Bar_Drop_Stale_Hosts();
    Bar_Embed_Late_Bars();
    return 0;
}

double Time_Step_Term(double step) {
    if (If_Cal_Bar != 1 || Live_Bars() == 0) return step;
    for (int32_t b = 0; b < Live_Bars(); ++b)
        for (const BarSegment& s : BarList[static_cast<std::size_t>(b)].Segments)
            if (s.Young > 0.0 && s.Density > 0.0)
                step = std::min(step, s.Length / std::sqrt(s.Young / s.Density));
    return step * 0.9;
}

// Scaling to a wanted step: type 1 raises the density of too stiff segments (the segment's end
// nodes and their junctions take the added mass), type 2 lowers the modulus and the stiffness
// derived from it.
void Scale_Time_Step(double target, int type) {
    if (type != 1 && type != 2) return;
    for (int32_t b = 0; b < Live_Bars(); ++b) {
        BarElement& bar = BarList[static_cast<std::size_t>(b)];
        for (int32_t k = 0; k < bar.TotalSeg; ++k) {
            BarSegment& s = bar.Segments[static_cast<std::size_t>(k)];
            const double L = s.Length, E = s.Young, rho = s.Density;
            if (!(E > 0.0 && rho > 0.0) || !(target > L / std::sqrt(E / rho))) continue;
            if (type == 1) {
                s.Density = target * target * E / (L * L);
            } else {
                s.Young *= L * L * rho / (target * target * E);
            }
            Bar_Segment_Mass_Stiffness(b, k);
        }
    }
}

}  // namespace

KELMOR_MODULE(bars) {
    modules.AddLoadReset("bars", &Bar_Reset_To_Load);
    modules.SetClearStep(kelmor::ClearSlot::Bars, &Bar_Clear_Vector);
    modules.SetClearStep(kelmor::ClearSlot::BarCounts, &Clear_Counts);
    modules.SetCycleStep(kelmor::CycleSlot::Bars, &Bar_Cal_Step);
    modules.SetDumpBlock(kelmor::DumpSlot::Bars, &Save_Bars, &Restore_Bars);
    modules.SetWorkingValues(kelmor::WorkingSlot::Bars, &Bar_Working_Bytes, &Save_Bar_Working,
                             &Restore_Bar_Working);
    modules.SetPreCheck(kelmor::PreCheckSlot::Bars, &Bar_Pre_Check);
    modules.SetTimeStepTerm(kelmor::TimeStepSlot::Bars, &Time_Step_Term);
    modules.SetHook<kelmor::Hook::Bar_Record_Count>(&Record_Count);
    modules.SetHook<kelmor::Hook::Bar_CellMapping>(&Bar_CellMapping);
    modules.SetHook<kelmor::Hook::CellGrid_Bar_Count>(&Grid_Count);
    modules.SetHook<kelmor::Hook::BoundingBox_Extend_By_Bars>(&Extend_Box);
    modules.SetHook<kelmor::Hook::TimeStepScale_Bars>(&Scale_Time_Step);
}
