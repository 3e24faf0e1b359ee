/*
 * Describes the particle record as data, one table row per field, so that code handling fields by
 * name needs no knowledge of the record's layout. A row pairs a name with its width, value kind,
 * permission flags and an accessor that finds the value in a given particle. Callers walk the
 * whole table, look up one row by name, or expand a row into its monitor keys.
 */
#include "kernel/particles/ball_fields.h"

#include <cstring>

namespace {

// A lambda without captures, usable as a plain function pointer. It returns an untyped address, so
// the row's kind and width are all that tells a caller how to read it. The address holds only
// while the record stays where it is: appending particles may move it.
#define HOT(m) [](Ball& b) -> void* { return &b.m; }
// The cold part is a separate allocation, so no fixed offset from the record reaches it; the
// accessor follows the owning pointer on each call. Cold() on a non-const particle also makes a
// missing cold part anew, so the address is never null.
#define COLD(m) [](Ball& b) -> void* { return &b.Cold().m; }

using K = BallFieldKind;
using P = BallFieldPublished;
using M = BallFieldMonitor;
using R = ValueRange;

// The flag sets build on each other: Material is Named plus one flag, while Shown swaps Field_Set
// for Field_ReadOnly. A row with Field_Dump alone carries neither the get nor the set flag.
constexpr uint16_t Named = Field_Dump | Field_Get | Field_Set;
constexpr uint16_t Material = Named | Field_Material;
constexpr uint16_t Shown = Field_Dump | Field_Get | Field_ReadOnly;

// Each row gives name, component count, kind, flags and accessor, then optionally the range, the
// published quantity with its number, and the monitor form with its key stem; what a row leaves
// out takes BallField's defaults. Count and kind must match the member: Stress is double[6], hence
// 6 and F64, and IfFixVel is uint8_t[3], hence 3 and U8. A wrong pair would compile and read past
// the member or misread it. FrictionAngle is stored as a tangent, which is why its row has
// Field_Degrees.
const BallField Table[] = {
    {"Centroid0", 3, K::F64, Named | Field_Search, COLD(Centroid0)},
    {"Centroid", 3, K::F64, Named | Field_Search, HOT(Centroid)},
    {"Rad", 1, K::F64, Material | Field_Search | Field_Settle, HOT(Rad), R::Positive, P::ParInfo, 0},
    {"Type", 1, K::I32, Named, HOT(Type)},
    {"Kn", 1, K::F64, Material, HOT(Kn), R::NonNegative},
    {"Kt", 1, K::F64, Material, HOT(Kt), R::NonNegative},
    {"Density", 1, K::F64, Material, COLD(Density), R::Positive},
    {"Young", 1, K::F64, Material, HOT(Young), R::Positive},
    {"Poisson", 1, K::F64, Material, HOT(Poisson), R::Poisson},
    {"Cohesion", 1, K::F64, Material, HOT(Cohesion), R::NonNegative},
    {"Tension", 1, K::F64, Material, HOT(Tension), R::NonNegative},
    {"FrictionAngle", 1, K::F64, Named | Field_Degrees, HOT(FrictionAngle), R::Angle},
    {"LocalDamp", 1, K::F64, Named, HOT(LocalDamp), R::Fraction},
    {"Mass", 1, K::F64, Shown, HOT(Mass)},
    {"VMass", 1, K::F64, Shown, HOT(VMass)},
    {"Model", 1, K::I32, Named, HOT(Model)},
    {"Group", 1, K::I32, Named, HOT(Group)},
    {"Acceleration", 3, K::F64, Named, HOT(Acceleration), R::Finite, P::Acceleration, 0, M::Magnitude, "acc"},
    {"Velocity", 3, K::F64, Named, HOT(Velocity), R::Finite, P::Velocity, 0, M::Magnitude, "vel"},
    {"Displace", 3, K::F64, Named, HOT(Displace), R::Finite, P::Displace, 0, M::Magnitude, "dis"},
    {"DeltDisp", 3, K::F64, Named, HOT(DeltDisp)},
    {"InternalForce", 3, K::F64, Named, HOT(InternalForce)},
    {"IfFixVel", 3, K::U8, Named, HOT(IfFixVel)},
    {"AppliedForce", 3, K::F64, Named, HOT(AppliedForce)},
    {"Gravity", 3, K::F64, Named, HOT(Gravity)},
    {"FixedVel", 3, K::F64, Named, HOT(FixedVel)},
    {"InertiaFactor", 1, K::F64, Field_Dump, HOT(InertiaFactor)},
    {"In_I", 1, K::F64, Shown, HOT(In_I)},
    {"Moment", 3, K::F64, Named, HOT(Moment)},
    {"MomentShow", 3, K::F64, Named, HOT(MomentShow), R::Finite, P::None, 0, M::Axes, "moment"},
    {"RotaVel", 3, K::F64, Named, HOT(RotaVel)},
    {"RotaDisp", 3, K::F64, Named, HOT(RotaDisp), R::Finite, P::None, 0, M::Degrees, "rodis"},
    {"ViscDamp", 1, K::F64, Named, HOT(ViscDamp), R::NonNegative},
    {"FailType", 1, K::I32, Field_Dump, HOT(FailType), R::Finite, P::ParInfo, 4},
    {"SearchDisp", 1, K::F64, Field_Dump, HOT(SearchDisp)},
    {"Stress", 6, K::F64, Named | Field_Settle, COLD(Stress), R::Finite, P::Stress, 0, M::Tensor, "s"},
    {"Strain", 6, K::F64, Named | Field_Settle, COLD(Strain), R::Finite, P::Strain, 0, M::Tensor, "so"},
    {"OutOfRangeCounted", 1, K::U8, Field_Dump, COLD(OutOfRangeCounted)},
    {"BulkModulus", 1, K::F64, Field_Dump, COLD(BulkModulus)},
    {"ShearModulus", 1, K::F64, Field_Dump, COLD(ShearModulus)},
    {"Viscosity", 1, K::F64, Field_Dump, COLD(Viscosity)},
    {"PcmmModel", 1, K::I32, Field_Dump, COLD(PcmmModel)},
    {"ContState", 6, K::F64, Field_Dump, COLD(ContState)},
    {"JCMatNo", 1, K::I32, Field_Dump, COLD(JCMatNo)},
    {"MGMatNo", 1, K::I32, Field_Dump, COLD(MGMatNo)},
    {"AirMatNo", 1, K::I32, Field_Dump, COLD(AirMatNo)},
    {"JWLMatNo", 1, K::I32, Field_Dump, COLD(JWLMatNo)},
    {"LandauMatNo", 1, K::I32, Field_Dump, COLD(LandauMatNo)},
    {"JH2MatNo", 1, K::I32, Field_Dump, COLD(JH2MatNo)},
    {"TCKUSMatNo", 1, K::I32, Field_Dump, COLD(TCKUSMatNo)},
    {"HJCMatNo", 1, K::I32, Field_Dump, COLD(HJCMatNo)},
    {"IfFixRotaVel", 3, K::U8, Named, HOT(IfFixRotaVel)},
    {"FixedRotaVel", 3, K::F64, Named, HOT(FixedRotaVel)},
    {"AppliedMoment", 3, K::F64, Named, HOT(AppliedMoment)},
    {"InternalForceShow", 3, K::F64, Named, HOT(InternalForceShow), R::Finite, P::None, 0, M::Magnitude,
     "force"},
    {"AccumDisp", 3, K::F64, Field_Dump, COLD(AccumDisp)},
    {"IfNoReflection", 1, K::U8, Named, HOT(IfNoReflection)},
    {"IfShow", 1, K::U8, Field_Dump, HOT(IfShow)},
    {"ShapeType", 1, K::I32, Named, COLD(ShapeType)},
    {"WindwardArea", 1, K::F64, Named, COLD(WindwardArea)},
    {"ShapeFactor", 1, K::F64, Named, COLD(ShapeFactor)},
    {"ContAux", 3, K::F64, Field_Dump, COLD(ContAux)},
    {"ContHistory", 6, K::F64, Field_Dump, COLD(ContHistory), R::Finite, P::None, 0, M::Numbered, "gvar"},
    {"FromBlock", 1, K::U8, Field_Extras, HOT(FromBlock)},
};

#undef HOT
#undef COLD

}  // namespace

// The span views the static table, so it and pointers to its rows stay valid for the whole run.
std::span<const BallField> Ball_Field_Table() {
    return Table;
}

// The match is exact and case-sensitive: "Rad" finds its row, "rad" gives null, which the caller
// must check before using the result. The search runs through the rows in order, so a name used
// twice would always give the first.
const BallField* Find_Ball_Field(std::string_view name) {
    for (const BallField& f : Table)
        if (name == f.name) return &f;
    return nullptr;
}

// The row's monitor form, stem and width decide the keys; "pa_" is the prefix passed for particle
// fields. Velocity, for example, hands over Magnitude, "vel" and 3.
std::vector<std::string> Ball_Field_Monitor_Keys(const BallField& f) {
    return Field_Monitor_Keys(f.monitor, f.monitorStem, f.width, "pa_");
}
