// Interface strength changes: fracture energies, reduction and random scattering of one
// property, stiffness and strength from the adjoining elements, the strain-softening
// distribution parameters and the hydraulic-support parameter sets with their binding.
#include <string>

#include "bindings/kit/physical_values.h"
#include "bindings/solver/kelmor_methods.h"
#include "kernel/contacts/hydro_support_table.h"
#include "kernel/contacts/interface_models.h"

using namespace bkit;

namespace kelmor {

namespace {

// Shared by the line methods for fracture energy and hydraulic support, so that a bad point is
// refused in the same words.
const std::string kCoord1Text = "invalid fArrayCoord1[3] argument.\n";
const std::string kCoord2Text = "invalid fArrayCoord2[3] argument.\n";

// x0, x1, y0, y1, z0, z1 from `first` on, as three ranges.
bool ReadBox(const Call& call, int first, double xr[2], double yr[2], double zr[2]) {
    // A box takes six arguments in a row: with first = 2 it covers arguments 2 to 7, with first =
    // 8 it covers 8 to 13. Each pair goes into its range in the order given, without sorting.
    return call.Read({Num(first, "x0", xr[0]), Num(first + 1, "x1", xr[1]), Num(first + 2, "y0", yr[0]),
                      Num(first + 3, "y1", yr[1]), Num(first + 4, "z0", zr[0]), Num(first + 5, "z1", zr[1])});
}

// The two groups follow the values of the method, so first is 2 after two values, 4 after the
// advanced randomisation's four and 8 after the softening's eight.
bool ReadGroupPair(const Call& call, int first, int32_t& g1, int32_t& g2) {
    return call.Read({Int(first, "iGroup1", g1), Int(first + 1, "iGroup2", g2)});
}

// The energies take arguments 0 and 1, so the region of each energy method starts at 2. This only
// reads; the callers run CheckEnergies last, so an unreadable region is refused before an energy
// out of range.
bool ReadEnergies(const Call& call, double& tensile, double& shear) {
    return call.Read(
        {NumT(0, "invalid fTenF  argument\r\n", tensile), NumT(1, "invalid fSheF    argument\r\n", shear)});
}

// Fracture energies below 0 or not a number release energy no joint has: at least 0.
bool CheckEnergies(double tensile, double shear) {
    return CheckPhysical(
        {{Physical::NonNegative, "fTenF", tensile}, {Physical::NonNegative, "fSheF", shear}});
}

// A factor on the stiffness or strength taken from the elements: below 0 it would turn the
// springs' stiffness or strength negative.
bool CheckCoefficient(double k) {
    // Zero passes, as the rule is non-negative and not positive.
    return CheckPhysical({{Physical::NonNegative, "fCoeff", k}});
}

// The bounds of a random factor: an infinite one makes the factor, and the property, no number.
// The lower branch's weight (1 / low) / (1 / low + up) is a probability only for low > 0 and
// up >= 0; beyond, the factor could be negative.
bool CheckFactorRange(double low, double up) {
    // Finiteness is tested first because an infinite bound would also pass the sign rules. With
    // low = 0.5 and up = 2 the weight is 2 / (2 + 2) = 0.5; with low = 1 and up = 3 it is 1 / (1 +
    // 3) = 0.25. A low of 0 would divide by zero.
    return CheckPhysical({{Physical::Finite, "fValueLow", low}, {Physical::Finite, "fValueUp", up}}) &&
           CheckPhysical({{Physical::Positive, "fValueLow", low}, {Physical::NonNegative, "fValueUp", up}});
}

// The property name (argument 0), read as a string.
bool ReadProperty(const Call& call, std::string& name) {
    // Reading is kept apart from CheckProperty so that ReadPropertyAndLaw can read both strings
    // before it judges either.
    return call.Read(Str(0, "Invalid strProperty argument.\r\n", name));
}

// Property names are compared case-sensitively.
bool CheckProperty(const std::string& name) {
    // The comparison covers the whole string, so "kn" passes and "Kn" is refused, whereas the
    // model names of SetIModel and the softening laws ignore case.
    for (const char* known : {"kn", "kt", "friction", "cohesion", "tension"})
        if (name == known) return true;
    Fail("Invalid strProperty argument. choose \"kn\",\"kt\",\"friction\",\"cohesion\",\"tension\";\r\n");
    return false;
}

// Property and distribution of the advanced randomisation: both read, then both checked.
bool ReadPropertyAndLaw(const Call& call, std::string& name, std::string& law) {
    // The order decides which refusal the script sees: an unreadable distribution is reported
    // before an unknown property, and an unknown property before an unknown distribution.
    if (!ReadProperty(call, name) || !call.Read(Str(1, "Invalid strDistribution argument.\r\n", law)) ||
        !CheckProperty(name))
        return false;
    // The distribution must match exactly as well, so "Weibull" is refused here although
    // ReadSoftening takes it.
    if (law == "uniform" || law == "normal" || law == "weibull") return true;
    Fail("Invalid strDistribution argument. choose \"uniform\",\"normal\",\"weibull\";\r\n");
    return false;
}

// The softening distribution (argument 0) without regard to case, then its seven numbers in
// script order (each minimum before its maximum); the kernel takes each maximum first.
bool ReadSoftening(const Call& call, JssdmParameters& p) {
    std::string law;
    if (!call.Read(Str(0, "Invalid strDistribution argument.\r\n", law))) return false;
    // CurveType carries the law as a number, 1 for uniform and 2 for weibull. It is set before the
    // numbers are read, so after a failure p may be partly filled and must not reach the kernel;
    // both callers return at once.
    if (EqualsNoCase(law, "uniform"))
        p.CurveType = 1;
    else if (EqualsNoCase(law, "weibull"))
        p.CurveType = 2;
    else {
        Fail("Invalid strDistribution argument. choose \"uniform\",\"weibull\";\r\n");
        return false;
    }
    // All seven numbers are required for either law, the Weibull ones included. With the law they
    // take up arguments 0 to 7, which is why the callers read their region from 8 on.
    return call.Read({Num(1, "SpLength", p.RefLength), Num(2, "MinTenStrain", p.NormalOnset),
                      Num(3, "MaxTenStrain", p.NormalUltimate), Num(4, "MinSheStrain", p.ShearOnset),
                      Num(5, "MaxSheStrain", p.ShearUltimate), Num(6, "Weibull_m", p.Power),
                      Num(7, "Weibull_n", p.Scale)});
}

}  // namespace

BKIT_HANDLER(SetIFracEnergyByGroupInterface) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({4}, "Usage: kelmor.SetIFracEnergyByGroupInterface(fTenF, fSheF, iGroup1, iGroup2);\n"))
        return nullptr;
    double gt, gs;
    int32_t g1, g2;
    // The chain stops at the first failure, so one refusal is raised and the kernel never gets a
    // partly read set.
    if (!ReadEnergies(call, gt, gs) || !ReadGroupPair(call, 2, g1, g2) || !CheckEnergies(gt, gs))
        return nullptr;
    jprop_FractureEnergy(gt, gs, g1, g2);
    return nullptr;
}

BKIT_HANDLER(SetIFracEnergyByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({8}, "Usage: kelmor.SetIFracEnergyByCoord(fTenF, fSheF, x0, x1, y0, y1, z0, z1);\n"))
        return nullptr;
    double gt, gs, xr[2], yr[2], zr[2];
    // Two energies and six bounds make the eight arguments that Count demands; a new argument
    // would have to move the start index 2 as well.
    if (!ReadEnergies(call, gt, gs) || !ReadBox(call, 2, xr, yr, zr) || !CheckEnergies(gt, gs))
        return nullptr;
    // The argument types pick the overload: two integers mean a group pair, three arrays of two a
    // box, and two points with a tolerance a line.
    jprop_FractureEnergy(gt, gs, xr, yr, zr);
    return nullptr;
}

BKIT_HANDLER(SetIFracEnergyByLine) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({5},
                                     "Usage: kelmor.SetIFracEnergyByLine(fTenF, fSheF, fArrayCoord1[3], "
                                     "fArrayCoord2[3], fTolerance);\n"))
        return nullptr;
    double gt, gs, p1[3], p2[3], tol;
    // Each point is one array argument, so nine numbers arrive in five arguments and the tolerance
    // has index 4, not 8.
    if (!ReadEnergies(call, gt, gs) ||
        !call.Read({List(2, kCoord1Text, p1, 3), List(3, kCoord2Text, p2, 3), Num(4, "fTolerance", tol)}) ||
        !CheckEnergies(gt, gs))
        return nullptr;
    jprop_FractureEnergy(gt, gs, p1, p2, tol);
    return nullptr;
}

BKIT_HANDLER(SetIMatReductionByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {8},
            "Usage: kelmor.SetIMatReductionByCoord(strProperty, fReduceValue, x0, x1, y0, y1, z0, z1);\n"))
        return nullptr;
    std::string name;
    double factor, xr[2], yr[2], zr[2];
    // The property is checked before the factor is read, so an unknown name is refused first. The
    // factor is judged last, after the box, and may be 0.
    if (!ReadProperty(call, name) || !CheckProperty(name) ||
        !call.Read(NumT(1, "invalid fReduceValue  argument\r\n", factor)) || !ReadBox(call, 2, xr, yr, zr) ||
        !CheckPhysical({{Physical::NonNegative, "fReduceValue", factor}}))
        return nullptr;
    // The kernel gets a pointer into name, which is valid only while the string lives unchanged;
    // as a local of the handler it lasts through the call.
    Jprop_Reduction(name.c_str(), factor, xr, yr, zr);
    return nullptr;
}

BKIT_HANDLER(SetIMatReductionByGroupInterface) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {4},
            "Usage: kelmor.SetIMatReductionByGroupInterface(strProperty, fReduceValue, iGroup, jGroup);\n"))
        return nullptr;
    std::string name;
    double factor;
    int32_t g1, g2;
    if (!ReadProperty(call, name) || !CheckProperty(name) ||
        !call.Read(NumT(1, "invalid fReduceValue  argument\r\n", factor)) ||
        !ReadGroupPair(call, 2, g1, g2) || !CheckPhysical({{Physical::NonNegative, "fReduceValue", factor}}))
        return nullptr;
    // The pair form has a kernel function of its own, while the box form goes through
    // Jprop_Reduction. Both get the property and the factor first.
    Jprop_ReductionByGroupInterface(name.c_str(), factor, g1, g2);
    return nullptr;
}

BKIT_HANDLER(RandomizeIMat) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, "Usage: kelmor.RandomizeIMat(strProperty, fValueLow, fValueUp);\n"))
        return nullptr;
    std::string name;
    double low, up;
    // The two bounds are read together and then checked together, because the range check weighs
    // one against the other.
    if (!ReadProperty(call, name) || !CheckProperty(name) ||
        !call.Read({NumT(1, "invalid fValueLow  argument\r\n", low),
                    NumT(2, "invalid fValueUp  argument\r\n", up)}) ||
        !CheckFactorRange(low, up))
        return nullptr;
    // No region is passed in this overload; RandomizeIMatByCoord calls the one with six bounds
    // added.
    random_jprop(name.c_str(), low, up);
    return nullptr;
}

BKIT_HANDLER(RandomizeIMatByCoord) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({9},
                                     "Usage: kelmor.RandomizeIMatByCoord(strProperty, fValueLow, fValueUp, "
                                     "x0, x1, y0, y1, z0, z1);\n"))
        return nullptr;
    std::string name;
    double low, up, xr[2], yr[2], zr[2];
    // The box starts at 3, after the property and the two bounds, and 3 + 6 gives the nine
    // arguments. The factor bounds are checked only once the box has been read.
    if (!ReadProperty(call, name) || !CheckProperty(name) ||
        !call.Read({NumT(1, "invalid fValueLow  argument\r\n", low),
                    NumT(2, "invalid fValueUp  argument\r\n", up)}) ||
        !ReadBox(call, 3, xr, yr, zr) || !CheckFactorRange(low, up))
        return nullptr;
    // This overload wants the box as six single numbers, so the ranges are taken apart here; the
    // advanced randomisation passes the arrays whole.
    random_jprop(name.c_str(), low, up, xr[0], xr[1], yr[0], yr[1], zr[0], zr[1]);
    return nullptr;
}

BKIT_HANDLER(AdvRandomizeIMatByGroupInterface) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({6},
                    "Usage: kelmor.AdvRandomizeIMatByGroupInterface(strProperty, strDistribution, fParam1, "
                    "fParam2, iGroup1, iGroup2);\n"))
        return nullptr;
    std::string name, law;
    double p1, p2;
    int32_t g1, g2;
    if (!ReadPropertyAndLaw(call, name, law) || !call.Read({Num(2, "fParam1", p1), Num(3, "fParam2", p2)}) ||
        !ReadGroupPair(call, 4, g1, g2))
        return nullptr;
    // The distribution goes on as text. ReadPropertyAndLaw has let through only the three exact
    // spellings, so the kernel gets no other. Both strings are locals and outlive the call.
    random_jprop_super(name.c_str(), law.c_str(), p1, p2, g1, g2);
    return nullptr;
}

BKIT_HANDLER(AdvRandomizeIMatByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {10},
            "Usage: kelmor.AdvRandomizeIMatByCoord(strProperty, strDistribution, fParam1, fParam2, x0, "
            "x1, y0, y1, z0, z1);\n"))
        return nullptr;
    std::string name, law;
    double p1, p2, xr[2], yr[2], zr[2];
    // Two names and two parameters come first, so the box starts at 4 and ends at 9, the last of
    // ten arguments.
    if (!ReadPropertyAndLaw(call, name, law) || !call.Read({Num(2, "fParam1", p1), Num(3, "fParam2", p2)}) ||
        !ReadBox(call, 4, xr, yr, zr))
        return nullptr;
    random_jprop_super(name.c_str(), law.c_str(), p1, p2, xr, yr, zr);
    return nullptr;
}

BKIT_HANDLER(SetIStiffByElem) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({0, 1, 3}, "Usage: kelmor.SetIStiffByElem(<[fCoeff [, iGrp, jGrp]]>);\n"))
        return nullptr;
    // Without arguments the factor stays 1, so that call does the same as passing 1 explicitly.
    double k = 1.0;
    int32_t g1, g2;
    // Count accepts 0, 1 or 3 arguments, so a factor with only one group has been refused already.
    if (call.Size() >= 1 && !call.Read(Num(0, "fCoeff", k))) return nullptr;
    if (call.Size() == 3) {
        // The groups have values only in this branch. The factor is checked after they are read,
        // so a bad group is reported before a negative factor.
        if (!call.Read({Int(1, "iGrp", g1), Int(2, "jGrp", g2)}) || !CheckCoefficient(k)) return nullptr;
        JStiff_Cal_Self_By_Group(k, g1, g2);
    } else {
        if (!CheckCoefficient(k)) return nullptr;
        JStiff_Cal_Self(k);
    }
    return nullptr;
}

BKIT_HANDLER(SetIStrengthByElem) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({0, 1, 3}, "Usage: kelmor.SetIStrengthByElem(<[fCoeff [, iGrp, jGrp]]>);\n"))
        return nullptr;
    // The call without a factor has its own kernel function here, unlike in SetIStiffByElem. It
    // must return before the code below, where k has no default value.
    if (call.Size() == 0) {
        Jprop_Cal_Self();
        return nullptr;
    }
    double k;
    int32_t g1, g2;
    if (!call.Read(Num(0, "fCoeff", k))) return nullptr;
    if (call.Size() == 3) {
        if (!call.Read({Int(1, "iGrp", g1), Int(2, "jGrp", g2)}) || !CheckCoefficient(k)) return nullptr;
        Jprop_Cal_Self_By_Group(k, g1, g2);
    } else {
        if (!CheckCoefficient(k)) return nullptr;
        // The factor has a separate function name here, so this branch and the one without
        // arguments are not overloads of each other.
        Jprop_Cal_Self_Coeff(k);
    }
    return nullptr;
}

BKIT_HANDLER(SetISsdmMatByGroupInterface) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({10},
                    "Usage: kelmor.SetISsdmMatByGroupInterface(strDistribution, SpLength, MinTenStrain, "
                    "MaxTenStrain, MinSheStrain, MaxSheStrain,  Weibull_m, Weibull_n, iGroup1, iGroup2);\nIf "
                    "you choose normal distribution, just leave Weibull_m = 0 and Weibull_n = 0;\n"))
        return nullptr;
    // The braces give the fields defined starting values, so one that ReadSoftening doesn't set
    // reaches the kernel without leftover stack contents.
    JssdmParameters p{};
    int32_t g1, g2;
    if (!ReadSoftening(call, p) || !ReadGroupPair(call, 8, g1, g2)) return nullptr;
    JointStrainDistributionParameter(p, g1, g2);
    return nullptr;
}

BKIT_HANDLER(SetISsdmMatByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({14},
                    "Usage: kelmor.SetISsdmMatByCoord(strDistribution, SpLength, MaxTenStrain, MinTenStrain, "
                    "MaxSheStrain, MinSheStrain, Weibull_m, Weibull_n, x0, x1, y0, y1, z0, z1);\nIf you "
                    "choose normal distribution, just leave Weibull_m = 0 and Weibull_n = 0;\n"))
        return nullptr;
    JssdmParameters p{};
    double xr[2], yr[2], zr[2];
    // The box follows the law and its seven numbers: 8 + 6 gives the fourteen arguments.
    if (!ReadSoftening(call, p) || !ReadBox(call, 8, xr, yr, zr)) return nullptr;
    JointStrainDistributionParameter(p, xr, yr, zr);
    return nullptr;
}

BKIT_HANDLER(SetIHydroSupportMat) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({9},
                                     "Usage: kelmor.SetIHydroSupportMat(iNumber, mfK0, mfG0, mfK1, mfK2, "
                                     "mfP1, mfP2, mfP3, mfPreP);\n"))
        return nullptr;
    int32_t number;
    double v[8];
    // The set's number takes argument 0, so each value's index in v is one below its argument
    // index: mfP1 is argument 5 and goes to v[4].
    if (!call.Read({Int1(0, "iNumber", number), Num(1, "mfK0", v[0]), Num(2, "mfG0", v[1]),
                    Num(3, "mfK1", v[2]), Num(4, "mfK2", v[3]), Num(5, "mfP1", v[4]), Num(6, "mfP2", v[5]),
                    Num(7, "mfP3", v[6]), Num(8, "mfPreP", v[7])}))
        return nullptr;
    // The number is the link to the Bind methods, which pass it as iPropNumber to attach this set
    // to interfaces. The eight values are all doubles, so a changed order would still compile.
    Set_Hydro_Support_Pram(number, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    return nullptr;
}

BKIT_HANDLER(BindIHydroSupportMatByGroupInterface) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({3},
                    "Usage: kelmor.BindIHydroSupportMatByGroupInterface(iPropNumber, iGroup1, iGroup1);\n"))
        return nullptr;
    int32_t number, g1, g2;
    if (!call.Read({Int1(0, "iPropNumber", number), Int1(1, "iGroup1", g1), Int1(2, "iGroup2", g2)}))
        return nullptr;
    // Number and groups are all integers, so their order matters: the set comes first, then the
    // pair. The line method calls an overload with two points and a tolerance.
    Joint_Hydro_Support_Prop_Attach(number, g1, g2);
    return nullptr;
}

BKIT_HANDLER(BindIHydroSupportMatByLine) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({4},
                    "Usage: kelmor.BindIHydroSupportMatByLine(iPropNumber, fArrayCoord1[3], fArrayCoord2[3], "
                    "fTolerance);\n"))
        return nullptr;
    int32_t number;
    double p1[3], p2[3], tol;
    // The set's number moves the points to arguments 1 and 2, one place earlier than in
    // SetIFracEnergyByLine, which has two energies in front.
    if (!call.Read({Int1(0, "iPropNumber", number), List(1, kCoord1Text, p1, 3), List(2, kCoord2Text, p2, 3),
                    Num(3, "fTolerance", tol)}))
        return nullptr;
    Joint_Hydro_Support_Prop_Attach(number, p1, p2, tol);
    return nullptr;
}

}  // namespace kelmor
