#include "kernel/bars/bar_fields.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace {

#define AT(m) [](auto& r) -> void* { return &r.m; }

using K = FieldKind;
using P = FieldPublished;
using R = ValueRange;
using M = FieldMonitor;

constexpr uint16_t Named = Field_Get | Field_Set;
constexpr uint16_t Shown = Field_Get | Field_ReadOnly;
// A write by name derives the segment's stiffness and masses again.
constexpr uint16_t Material = Named | Field_Material;

const BarField Bar_Table[] = {
    {"FirstCoord", 3, K::F64, Field_Setup | Shown, AT(FirstCoord)},
    {"LastCoord", 3, K::F64, Field_Setup | Shown, AT(LastCoord)},
    {"BarID", 1, K::I32, Field_Setup | Shown, AT(BarID)},
    // Set to 0 by the cycle when a bolt breaks or a blast hole has burnt out.
    {"Model", 1, K::I32, Field_Extras | Named, AT(Model)},
    {"Type", 1, K::I32, Field_Setup | Named, AT(Type)},
    {"TotalSeg", 1, K::I32, Field_Setup | Shown, AT(TotalSeg)},
    {"TotalNode", 1, K::I32, Field_Setup | Shown, AT(TotalNode)},
    {"Group", 1, K::I32, Field_Setup | Named, AT(Group)},
    {"LandauMatNo", 1, K::I32, Field_Setup | Named, AT(LandauMatNo)},
    // Whether the missing-source message was shown: a restored run shows it again.
    {"SourceWarned", 1, K::U8, Field_Unsaved, AT(SourceWarned)},
    // Set by the restore of a file whose nodes have hosts.
    {"HostsSought", 1, K::U8, Field_Setup, AT(HostsSought)},
};

// Rows in the order of the segment and node values by name; the dump, working and extras rows
// each give their place in their block of the dump (the file's order, 1 up).
const BarSegmentField Segment_Table[] = {
    {"Length", 1, K::F64, Field_Setup | Shown, AT(Length)},
    {"LocalDir", 9, K::F64, Field_Setup | Shown, AT(LocalDir)},
    {"Stiffness", 3, K::F64, Field_Setup | Named, AT(Stiffness)},
    {"SectionArea", 1, K::F64, Field_Setup | Material, AT(SectionArea), R::Positive},
    {"Density", 1, K::F64, Field_Setup | Material, AT(Density), R::Positive},
    {"Young", 1, K::F64, Field_Setup | Material, AT(Young), R::Positive},
    {"Poisson", 1, K::F64, Field_Setup | Material, AT(Poisson), R::Poisson},
    {"Tension", 1, K::F64, Field_Setup | Named, AT(Tension), R::NonNegative},
    {"Compression", 1, K::F64, Field_Setup | Named, AT(Compression), R::NonNegative},
    {"GrCohesion", 1, K::F64, Field_Setup | Named, AT(GrCohesion), R::NonNegative},
    {"GrFrictionAngle", 1, K::F64, Field_Setup | Named, AT(GrFrictionAngle), R::Angle},
    {"GrStiffness", 1, K::F64, Field_Setup | Material, AT(GrStiffness), R::NonNegative},
    {"LocalDamp", 1, K::F64, Field_Setup | Named, AT(LocalDamp), R::Fraction},
    {"StiffDamp", 1, K::F64, Field_Setup | Named, AT(StiffDamp), R::NonNegative},
    {"MomIneArea", 3, K::F64, Field_Setup | Shown, AT(MomIneArea)},
    {"MomIneRota", 3, K::F64, Field_Setup | Shown, AT(MomIneRota)},
    // Written by name with the section made from both widths when both are above 0.
    {"Width", 2, K::F64, Field_Setup | Material, AT(Width), R::NonNegative},
    {"Mass", 1, K::F64, Field_Setup | Shown, AT(Mass)},
    {"VMass", 1, K::F64, Field_Setup | Shown, AT(VMass)},
    // Read and written by name as "GlobalForce" (bar_values.cpp), which comes here.
    {"SegForce", 3, K::F64, Field_Dump, AT(SegForce), R::Finite, P::None, 0, M::None, nullptr, 1},
    // Written by name into SegForce, which the next cycle turns into it.
    {"LocalForce", 3, K::F64, Field_Dump | Named, AT(LocalForce), R::Finite, P::Bar, 0, M::Local, "force", 4},
    {"GlobalMoment", 3, K::F64, Field_Dump | Named, AT(GlobalMoment), R::Finite, P::None, 0, M::None, nullptr,
     3},
    {"LocalMoment", 3, K::F64, Field_Dump | Named, AT(LocalMoment), R::Finite, P::Bar, 3, M::Local, "moment",
     5},
    // The yield of the failure law, summed from cycle to cycle and checked against the kill strain.
    {"PlasticStrain", 3, K::F64, Field_Extras | Named, AT(PlasticStrain), R::Finite, P::None, 0, M::None,
     nullptr, 1},
    // Written by name from 0 (intact) to 3 (failed in tension, compression or shear).
    {"FailType", 1, K::I32, Field_Dump | Named, AT(FailType), R::Finite, P::Bar, 6, M::None, nullptr, 2},
    {"GForce", 3, K::F64, Field_Scratch, AT(GForce)},
    {"CMoment", 3, K::F64, Field_Scratch, AT(CMoment)},
};

// The monitor keys come in their monitor places: dis, vel, rot, acc, force.
const BarNodeField Node_Table[] = {
    {"Mass", 1, K::F64, Field_Setup | Shown, AT(Mass)},
    {"VMass", 1, K::F64, Field_Setup | Shown, AT(VMass)},
    {"Coord0", 3, K::F64, Field_Setup | Shown, AT(Coord0)},
    {"Coord", 3, K::F64, Field_Dump | Shown, AT(Coord), R::Finite, P::None, 0, M::None, nullptr, 1},
    {"Acceleration", 3, K::F64, Field_Scratch | Named, AT(Acceleration), R::Finite, P::Acceleration, 0,
     M::Axes, "acc", 0, nullptr, nullptr, nullptr, 4},
    {"Velocity", 3, K::F64, Field_Dump | Named, AT(Velocity), R::Finite, P::Velocity, 0, M::Axes, "vel", 4,
     nullptr, nullptr, nullptr, 2},
    {"DeltDisp", 3, K::F64, Field_Dump | Named, AT(DeltDisp), R::Finite, P::None, 0, M::None, nullptr, 3},
    {"Displace", 3, K::F64, Field_Dump | Named, AT(Displace), R::Finite, P::Displace, 0, M::Axes, "dis", 2,
     nullptr, nullptr, nullptr, 1},
    {"InternalForce", 3, K::F64, Field_Scratch | Named, AT(InternalForce)},
    {"AppliedForce", 3, K::F64, Field_Setup | Named, AT(AppliedForce)},
    {"FixedVel", 3, K::F64, Field_Setup | Named, AT(FixedVel)},
    {"RotaAcc", 3, K::F64, Field_Scratch | Named, AT(RotaAcc)},
    {"RotaVel", 3, K::F64, Field_Dump | Field_Pile | Named, AT(RotaVel), R::Finite, P::None, 0, M::None,
     nullptr, 9},
    {"DeltRotaDisp", 3, K::F64, Field_Working | Field_Pile | Named, AT(DeltRotaDisp), R::Finite, P::None, 0,
     M::None, nullptr, 1},
    {"RotaDisp", 3, K::F64, Field_Dump | Field_Pile | Named, AT(RotaDisp), R::Finite, P::None, 0, M::Axes,
     "rot", 10, nullptr, nullptr, nullptr, 3},
    {"InternalMoment", 3, K::F64, Field_Scratch | Named, AT(InternalMoment)},
    {"FixedRotaVel", 3, K::F64, Field_Setup | Named, AT(FixedRotaVel)},
    {"AppliedMoment", 3, K::F64, Field_Setup | Named, AT(AppliedMoment)},
    {"GrLocalForce", 3, K::F64, Field_Dump | Named, AT(GrLocalForce), R::Finite, P::None, 0, M::None, nullptr,
     5},
    {"IfApplyForce", 3, K::U8, Field_Setup | Named, AT(IfApplyForce)},
    {"IfFixVel", 3, K::U8, Field_Setup | Named, AT(IfFixVel)},
    {"IfFixRotaVel", 3, K::U8, Field_Setup | Named, AT(IfFixRotaVel)},
    {"IfApplyMoment", 3, K::U8, Field_Setup | Named, AT(IfApplyMoment)},
    {"PreTension", 1, K::F64, Field_Setup | Named, AT(PreTension)},
    // The host element: read by name as its id while it stands (else -1), written by name as the
    // element at a position of the element list.
    {"RelaElemID", 1, K::I32, Field_Dump | Field_Host | Named, AT(RelaElem), R::Finite, P::None, 0, M::None,
     nullptr, 8},
    {"ElemRatio", 8, K::F64, Field_Dump | Named, AT(ElemRatio), R::Finite, P::None, 0, M::None, nullptr, 7},
    {"GroutFailType", 1, K::I32, Field_Dump | Named, AT(GroutFailType), R::Finite, P::Bar, 7, M::None,
     nullptr, 6},
    {"UnbalancedForce", 3, K::F64, Field_Scratch, AT(UnbalancedForce), R::Finite, P::None, 0, M::Axes,
     "force", 0, nullptr, nullptr, nullptr, 5},
    {"OwnForce", 3, K::F64, Field_Scratch, AT(OwnForce)},
    {"OwnMoment", 3, K::F64, Field_Scratch, AT(OwnMoment)},
    {"VMassExtra", 1, K::F64, Field_Scratch, AT(VMassExtra)},
    // A blast hole's widening at its nodes, made by the coupling and read by the next cycle's
    // pressure, and the widening when its source began, kept from then on.
    {"HoleExpansion", 1, K::F64, Field_Extras, AT(HoleExpansion), R::Finite, P::None, 0, M::None, nullptr, 1},
    {"HoleExpansion0", 1, K::F64, Field_Extras, AT(HoleExpansion0), R::Finite, P::None, 0, M::None, nullptr,
     2},
    // Made by the binding to particles, renewed by the cycle.
    {"BoundParticle", 1, K::I32, Field_Setup, AT(BoundParticle)},
};

#undef AT

}  // namespace

std::span<const BarField> Bar_Field_Table() {
    return Bar_Table;
}

std::span<const BarNodeField> Bar_Node_Field_Table() {
    return Node_Table;
}

std::span<const BarSegmentField> Bar_Segment_Field_Table() {
    return Segment_Table;
}

std::vector<std::string_view> Bar_Monitor_Words() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> all;
        auto add = [&all](const auto& table) {
            std::vector<const std::remove_reference_t<decltype(table[0])>*> rows;
            for (const auto& f : table)
                if (f.monitor != FieldMonitor::None) rows.push_back(&f);
            std::stable_sort(rows.begin(), rows.end(), [](const auto* a, const auto* b) {
                return (a->monitorPlace > 0 ? a->monitorPlace : INT8_MAX) <
                       (b->monitorPlace > 0 ? b->monitorPlace : INT8_MAX);
            });
            for (const auto* f : rows)
                for (std::string& k : Field_Monitor_Keys(f->monitor, f->monitorStem, f->width, "a_"))
                    all.push_back(std::move(k));
        };
        add(Node_Table);
        add(Segment_Table);
        return all;
    }();
    return std::vector<std::string_view>(keys.begin(), keys.end());
}

namespace {

template <class Record>
bool Monitor_Row_Value(std::span<const RecordField<Record>> table, const Record& r, const std::string& key,
                       double* out) {
    for (const RecordField<Record>& f : table) {
        if (f.monitor == FieldMonitor::None) continue;
        const std::vector<std::string> keys = Field_Monitor_Keys(f.monitor, f.monitorStem, f.width, "a_");
        for (std::size_t k = 0; k < keys.size(); ++k)
            if (keys[k] == key) {
                *out = Field_Monitor_Value(f.monitor, f.F64(r), f.width, k);
                return true;
            }
    }
    return false;
}

}  // namespace

bool Bar_Field_Monitor_Value(const BarNode& n, const BarSegment& s, const std::string& key, double* out) {
    return Monitor_Row_Value(std::span<const BarNodeField>(Node_Table), n, key, out) ||
           Monitor_Row_Value(std::span<const BarSegmentField>(Segment_Table), s, key, out);
}
