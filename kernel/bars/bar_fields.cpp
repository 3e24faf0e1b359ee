#include "kernel/bars/bar_fields.h"

namespace {

#define AT(m) [](auto& r) -> void* { return &r.m; }

using K = FieldKind;
using P = FieldPublished;
using R = ValueRange;

const BarSegmentField Segment_Table[] = {
    {"SegForce", 3, K::F64, Field_Dump, AT(SegForce)},
    {"FailType", 1, K::I32, Field_Dump, AT(FailType), R::Finite, P::Bar, 6},
    {"GlobalMoment", 3, K::F64, Field_Dump, AT(GlobalMoment)},
    {"LocalForce", 3, K::F64, Field_Dump, AT(LocalForce), R::Finite, P::Bar, 0},
    {"LocalMoment", 3, K::F64, Field_Dump, AT(LocalMoment), R::Finite, P::Bar, 3},
    // The yield of the failure law, summed from cycle to cycle and checked against the kill strain.
    {"PlasticStrain", 3, K::F64, Field_Unsaved, AT(PlasticStrain)},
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
    {"Displace", 3, K::F64, Field_Dump, AT(Displace), R::Finite, P::Displace, 0},
    {"DeltDisp", 3, K::F64, Field_Dump, AT(DeltDisp)},
    {"Velocity", 3, K::F64, Field_Dump, AT(Velocity), R::Finite, P::Velocity, 0},
    {"GrLocalForce", 3, K::F64, Field_Dump, AT(GrLocalForce)},
    {"GroutFailType", 1, K::I32, Field_Dump, AT(GroutFailType), R::Finite, P::Bar, 7},
    {"ElemRatio", 8, K::F64, Field_Dump, AT(ElemRatio)},
    {"RelaElem", 1, K::I32, Field_Dump | Field_Host, AT(RelaElem)},
    {"RotaVel", 3, K::F64, Field_Dump | Field_Pile, AT(RotaVel)},
    {"RotaDisp", 3, K::F64, Field_Dump | Field_Pile, AT(RotaDisp)},
    {"DeltRotaDisp", 3, K::F64, Field_Working | Field_Pile, AT(DeltRotaDisp)},
    {"Acceleration", 3, K::F64, Field_Scratch, AT(Acceleration), R::Finite, P::Acceleration, 0},
    {"InternalForce", 3, K::F64, Field_Scratch, AT(InternalForce)},
    {"InternalMoment", 3, K::F64, Field_Scratch, AT(InternalMoment)},
    {"RotaAcc", 3, K::F64, Field_Scratch, AT(RotaAcc)},
    {"UnbalancedForce", 3, K::F64, Field_Scratch, AT(UnbalancedForce)},
    {"OwnForce", 3, K::F64, Field_Scratch, AT(OwnForce)},
    {"OwnMoment", 3, K::F64, Field_Scratch, AT(OwnMoment)},
    {"HoleExpansion", 1, K::F64, Field_Scratch, AT(HoleExpansion)},
    {"VMassExtra", 1, K::F64, Field_Scratch, AT(VMassExtra)},
    // The hole's expansion when its source begins, kept from then on.
    {"HoleExpansion0", 1, K::F64, Field_Unsaved, AT(HoleExpansion0)},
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
