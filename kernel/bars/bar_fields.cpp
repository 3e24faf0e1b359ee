#include "kernel/bars/bar_fields.h"

#include <utility>

namespace {

#define AT(m) [](auto& r) -> void* { return &r.m; }

using K = FieldKind;
using P = FieldPublished;
using R = ValueRange;
using M = FieldMonitor;

const BarSegmentField Segment_Table[] = {
    {"SegForce", 3, K::F64, Field_Dump, AT(SegForce)},
    {"FailType", 1, K::I32, Field_Dump, AT(FailType), R::Finite, P::Bar, 6},
    {"GlobalMoment", 3, K::F64, Field_Dump, AT(GlobalMoment)},
    {"LocalForce", 3, K::F64, Field_Dump, AT(LocalForce), R::Finite, P::Bar, 0, M::Local, "force"},
    {"LocalMoment", 3, K::F64, Field_Dump, AT(LocalMoment), R::Finite, P::Bar, 3, M::Local, "moment"},
    // The yield of the failure law, summed from cycle to cycle and checked against the kill strain.
    {"PlasticStrain", 3, K::F64, Field_Extras, AT(PlasticStrain)},
    {"Length", 1, K::F64, Field_Setup, AT(Length)},
    {"LocalDir", 9, K::F64, Field_Setup, AT(LocalDir)},
    {"Stiffness", 3, K::F64, Field_Setup, AT(Stiffness)},
    {"SectionArea", 1, K::F64, Field_Setup, AT(SectionArea)},
    {"Density", 1, K::F64, Field_Setup, AT(Density)},
    {"Young", 1, K::F64, Field_Setup, AT(Young)},
    {"Poisson", 1, K::F64, Field_Setup, AT(Poisson)},
    {"Tension", 1, K::F64, Field_Setup, AT(Tension)},
    {"Compression", 1, K::F64, Field_Setup, AT(Compression)},
    {"GrCohesion", 1, K::F64, Field_Setup, AT(GrCohesion)},
    {"GrFrictionAngle", 1, K::F64, Field_Setup, AT(GrFrictionAngle)},
    {"GrStiffness", 1, K::F64, Field_Setup, AT(GrStiffness)},
    {"LocalDamp", 1, K::F64, Field_Setup, AT(LocalDamp)},
    {"StiffDamp", 1, K::F64, Field_Setup, AT(StiffDamp)},
    {"MomIneArea", 3, K::F64, Field_Setup, AT(MomIneArea)},
    {"Width", 2, K::F64, Field_Setup, AT(Width)},
    {"MomIneRota", 3, K::F64, Field_Setup, AT(MomIneRota)},
    {"Mass", 1, K::F64, Field_Setup, AT(Mass)},
    {"VMass", 1, K::F64, Field_Setup, AT(VMass)},
    {"GForce", 3, K::F64, Field_Scratch, AT(GForce)},
    {"CMoment", 3, K::F64, Field_Scratch, AT(CMoment)},
};

const BarNodeField Node_Table[] = {
    {"Coord", 3, K::F64, Field_Dump, AT(Coord)},
    {"Displace", 3, K::F64, Field_Dump, AT(Displace), R::Finite, P::Displace, 0, M::Axes, "dis"},
    {"DeltDisp", 3, K::F64, Field_Dump, AT(DeltDisp)},
    {"Velocity", 3, K::F64, Field_Dump, AT(Velocity), R::Finite, P::Velocity, 0, M::Axes, "vel"},
    {"GrLocalForce", 3, K::F64, Field_Dump, AT(GrLocalForce)},
    {"GroutFailType", 1, K::I32, Field_Dump, AT(GroutFailType), R::Finite, P::Bar, 7},
    {"ElemRatio", 8, K::F64, Field_Dump, AT(ElemRatio)},
    {"RelaElem", 1, K::I32, Field_Dump | Field_Host, AT(RelaElem)},
    {"RotaVel", 3, K::F64, Field_Dump | Field_Pile, AT(RotaVel)},
    {"RotaDisp", 3, K::F64, Field_Dump | Field_Pile, AT(RotaDisp), R::Finite, P::None, 0, M::Axes, "rot"},
    {"DeltRotaDisp", 3, K::F64, Field_Working | Field_Pile, AT(DeltRotaDisp)},
    {"Acceleration", 3, K::F64, Field_Scratch, AT(Acceleration), R::Finite, P::Acceleration, 0, M::Axes,
     "acc"},
    {"InternalForce", 3, K::F64, Field_Scratch, AT(InternalForce)},
    {"InternalMoment", 3, K::F64, Field_Scratch, AT(InternalMoment)},
    {"RotaAcc", 3, K::F64, Field_Scratch, AT(RotaAcc)},
    {"UnbalancedForce", 3, K::F64, Field_Scratch, AT(UnbalancedForce), R::Finite, P::None, 0, M::Axes,
     "force"},
    {"OwnForce", 3, K::F64, Field_Scratch, AT(OwnForce)},
    {"OwnMoment", 3, K::F64, Field_Scratch, AT(OwnMoment)},
    {"VMassExtra", 1, K::F64, Field_Scratch, AT(VMassExtra)},
    // A blast hole's widening at its nodes, made by the coupling and read by the next cycle's
    // pressure, and the widening when its source began, kept from then on.
    {"HoleExpansion", 1, K::F64, Field_Extras, AT(HoleExpansion)},
    {"HoleExpansion0", 1, K::F64, Field_Extras, AT(HoleExpansion0)},
    {"Mass", 1, K::F64, Field_Setup, AT(Mass)},
    {"VMass", 1, K::F64, Field_Setup, AT(VMass)},
    {"Coord0", 3, K::F64, Field_Setup, AT(Coord0)},
    {"IfApplyForce", 3, K::U8, Field_Setup, AT(IfApplyForce)},
    {"IfFixVel", 3, K::U8, Field_Setup, AT(IfFixVel)},
    {"AppliedForce", 3, K::F64, Field_Setup, AT(AppliedForce)},
    {"FixedVel", 3, K::F64, Field_Setup, AT(FixedVel)},
    {"IfFixRotaVel", 3, K::U8, Field_Setup, AT(IfFixRotaVel)},
    {"FixedRotaVel", 3, K::F64, Field_Setup, AT(FixedRotaVel)},
    {"IfApplyMoment", 3, K::U8, Field_Setup, AT(IfApplyMoment)},
    {"AppliedMoment", 3, K::F64, Field_Setup, AT(AppliedMoment)},
    {"PreTension", 1, K::F64, Field_Setup, AT(PreTension)},
    // Made by the binding to particles, renewed by the cycle.
    {"BoundParticle", 1, K::I32, Field_Setup, AT(BoundParticle)},
};

#undef AT

}  // namespace

std::span<const BarNodeField> Bar_Node_Field_Table() {
    return Node_Table;
}

std::span<const BarSegmentField> Bar_Segment_Field_Table() {
    return Segment_Table;
}

std::vector<std::string_view> Bar_Monitor_Words() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> all;
        for (const BarNodeField& f : Node_Table)
            for (std::string& k : Field_Monitor_Keys(f.monitor, f.monitorStem, f.width, "a_"))
                all.push_back(std::move(k));
        for (const BarSegmentField& f : Segment_Table)
            for (std::string& k : Field_Monitor_Keys(f.monitor, f.monitorStem, f.width, "a_"))
                all.push_back(std::move(k));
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
