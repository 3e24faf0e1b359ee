// The basic material of block elements (the seven values, or bulk and shear modulus) by group,
// group range, box, cylinder, pore pressure band or stratum file.
#include <algorithm>
#include <string>

#include "bindings/kit/physical_values.h"
#include "bindings/solver/kelmor_methods.h"
#include "kernel/setup/block_materials.h"

using namespace bkit;

namespace kelmor {

namespace {

// Group bounds sent to the kernel when the script names no group: SetMat with seven arguments,
// SetMatByStratum with none or one.
constexpr int kAllGroupsLow = -100000000;
constexpr int kAllGroupsUp = 100000000;

// density, young, poisson, cohesion, tension, friction, dilation
struct Seven {
    // Slot i holds script argument i. ReadSeven, SEVEN and CheckSevenPhysical all work on this one
    // order, so a slot cannot move without changing them together.
    double v[7] = {};
};

// Fills the slots from arguments 0 to 6, so a handler that uses it has the material first in its
// script signature and its own arguments from position 7 on. It only reads; the value test is a
// separate CheckSevenPhysical, which the handlers run once the rest of their arguments are read.
bool ReadSeven(const Call& call, Seven& m) {
    return call.Read({Num(0, "density", m.v[0]), Num(1, "young", m.v[1]), Num(2, "poisson", m.v[2]),
                      Num(3, "cohesion", m.v[3]), Num(4, "tension", m.v[4]), Num(5, "friction", m.v[5]),
                      Num(6, "dilation", m.v[6])});
}

// Spreads the array into seven separate arguments, because the prop_ functions take the values one
// by one. The text of m is repeated seven times, so give it a plain variable and no expression
// with side effects.
#define SEVEN(m) m.v[0], m.v[1], m.v[2], m.v[3], m.v[4], m.v[5], m.v[6]

}  // namespace

// Sets the stiffness through bulk and shear modulus instead of the seven values, for a single
// group.
BKIT_HANDLER(SetKGMat) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, "Usage: kelmor.SetKGMat(K, G, iGroup);\n")) return nullptr;
    double bulk = 0, shear = 0;
    int32_t group = 0;
    if (!call.Read({Num(0, "K", bulk), Num(1, "G", shear), Int1(2, "iGroupLow", group)})) return nullptr;
    // Both moduli have to pass the Positive test before Prop_K_G runs; a refusal returns first and
    // leaves the materials as they were.
    if (!CheckPhysical({{Physical::Positive, "K", bulk}, {Physical::Positive, "G", shear}})) return nullptr;
    Prop_K_G(bulk, shear, group);
    return nullptr;
}

// Thirteen arguments: the seven values, then six box limits paired by axis (x0, x1, y0, y1, z0,
// z1). The cylinder handler below goes point by point instead, so the two lists cannot be swapped
// for each other.
BKIT_HANDLER(SetMatByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({13},
                    "Usage: kelmor.SetMatByCoord(density, young, poisson, cohesion, tension, friction, "
                    "dilation, x0, x1, y0, y1, z0, z1);//case insensitive.\n"))
        return nullptr;
    Seven m;
    double x0, x1, y0, y1, z0, z1;
    if (!ReadSeven(call, m) || !call.Read({Num(7, "x0", x0), Num(8, "x1", x1), Num(9, "y0", y0),
                                           Num(10, "y1", y1), Num(11, "z0", z0), Num(12, "z1", z1)}))
        return nullptr;
    // Tested after the box is read, so an unreadable limit is refused before an unphysical
    // material value is.
    if (!CheckSevenPhysical(m.v)) return nullptr;
    prop_3(SEVEN(m), x0, x1, y0, y1, z0, z1);
    return nullptr;
}

// Box and group range together: 7 + 6 + 2 = 15 arguments. The limits are gathered per axis, since
// prop_5 takes an array of two for each axis.
BKIT_HANDLER(SetMatByCoordAndGroup) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({15},
                    "Usage: kelmor.SetMatByCoordAndGroup(<density, young, poisson, cohesion, tension, "
                    "friction, dilation, x0, x1, y0, y1, z0, z1, iGroupLow, iGroupUp>);\n"))
        return nullptr;
    Seven m;
    double x[2], y[2], z[2];
    int32_t low = 0, up = 0;
    if (!ReadSeven(call, m) || !call.Read({Num(7, "x0", x[0]), Num(8, "x1", x[1]), Num(9, "y0", y[0]),
                                           Num(10, "y1", y[1]), Num(11, "z0", z[0]), Num(12, "z1", z[1]),
                                           Int1(13, "iGroupLow", low), Int1(14, "iGroupUp", up)}))
        return nullptr;
    if (!CheckSevenPhysical(m.v)) return nullptr;
    prop_5(SEVEN(m), x, y, z, low, up);
    return nullptr;
}

// The number of arguments decides what they mean: none opens the dialog, one names the file, two
// add a single group, three a group range, four also nDiv. Unlike the other handlers here, it
// returns a number to the script on success.
BKIT_HANDLER(SetMatByStratum) {
    Call call(argv, argc);
    constexpr const char* kUsage =
        "Usage: kelmor.SetMatByStratum(<[strFileName [,iGrpL [, iGrpU [, nDiv]] ]]>);\n";
    if (!call.Enter() || !call.Count({0, 1, 2, 3, 4}, kUsage)) return nullptr;
    std::string path;
    // A name that is given but empty also leads to the dialog below, and the later arguments still
    // apply to the file chosen there.
    if (call.Size() >= 1 && !call.Read(Str(0, "invalid strFileName argument\r\n", path))) return nullptr;
    // Without a name the open-file dialog chooses the file; a cancelled dialog (a host without
    // dialogs always cancels) sets nothing and raises nothing.
    if (path.empty()) {
        // The filter is a row of label and pattern pairs parted by "|" and closed by "||".
        bkit::PathChoice choice;
        choice.extension = "txt";
        choice.filter = "Text File (*.txt)|*.txt|All Files (*.*)|*.*||";
        // The dialog runs before the groups and nDiv are read, so a wrong value in those is
        // refused only after a file has been chosen.
        if (!bkit::AskFilePath(choice, path) || path.empty()) return nullptr;
    }
    // These defaults stay in force for whatever the call leaves out.
    int32_t low = kAllGroupsLow, up = kAllGroupsUp, nDiv = 10;
    if (call.Size() == 2) {
        if (!call.Read(Int1(1, "iGroup", low))) return nullptr;
        // One group becomes a range of one: iGroup 5 gives 5 to 5. Without this line up would stay
        // at 100000000.
        up = low;
    } else if (call.Size() >= 3) {
        if (!call.Read({Int1(1, "iGroupLow", low), Int1(2, "iGroupUp", up)})) return nullptr;
        // Bounds may come in either order: 9, 3 becomes 3 to 9.
        if (low > up) std::swap(low, up);
    }
    if (call.Size() == 4) {
        if (!call.Read(Int1(3, "nDiv", nDiv))) return nullptr;
        // Both ends are allowed: 1 and 100 pass, 0 and 101 are refused before the kernel starts.
        if (nDiv < 1 || nDiv > 100) return Fail("\"nDiv\" should be between 1-100.\n");
    }
    OutputText("Setting elements material by stratums, please wait.........\n");
    // A negative result means failure. Zero and above counts as success and goes back to the
    // script unchanged.
    const int result = prop_byStratum(path.c_str(), low, up, nDiv);
    if (result < 0) return FailWithReason("Fail to run \"kelmor.SetMatByStratum();\".\n");
    OutputText("Elements material set by stratums successfully.\n");
    return Number(result);
}

// Seven values, a pore pressure band and a group range: 7 + 2 + 2 = 11 arguments.
BKIT_HANDLER(SetMatByPorePAndGroup) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({11},
                    "Usage: kelmor.SetMatByPorePAndGroup(<density, young, poisson, cohesion, tension, "
                    "friction, dilation, PorePLow, PorePUp, iGroupLow, iGroupUp>);\n"))
        return nullptr;
    Seven m;
    double pore[2];
    int32_t low = 0, up = 0;
    if (!ReadSeven(call, m) || !call.Read({Num(7, "PorePLow", pore[0]), Num(8, "PorePUp", pore[1]),
                                           Int1(9, "iGroupLow", low), Int1(10, "iGroupUp", up)}))
        return nullptr;
    // Band and groups are each put in ascending order, so a band given as 2e6, 1e6 reaches the
    // kernel as 1e6, 2e6.
    if (pore[0] > pore[1]) std::swap(pore[0], pore[1]);
    if (low > up) std::swap(low, up);
    if (!CheckSevenPhysical(m.v)) return nullptr;
    // The kernel wants the groups before the band, the reverse of the script order.
    prop_6(SEVEN(m), low, up, pore);
    return nullptr;
}

// Seven values, two end points and two radii: 7 + 6 + 2 = 15 arguments.
BKIT_HANDLER(SetMatByCylinder) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({15},
                    "Usage: kelmor.SetMatByCylinder(<density, young, poisson, cohesion, tension, friction, "
                    "dilation, x0, y0, z0, x1, y1, z1, fRad1, fRad2>);//case insensitive.\n"))
        return nullptr;
    Seven m;
    // The variable, not the text beside it, tells what a position holds: argument 8 is y0 of the
    // first end point, though its refusal says "x1".
    double x0, y0, z0, x1, y1, z1, r1, r2;
    // The end points are refused with the box texts, in box order.
    if (!ReadSeven(call, m) ||
        !call.Read({Num(7, "x0", x0), Num(8, "x1", y0), Num(9, "y0", z0), Num(10, "y1", x1),
                    Num(11, "z0", y1), Num(12, "z1", z1), Num(13, "fRad1", r1), Num(14, "fRad2", r2)}))
        return nullptr;
    // The coordinates are regrouped into points only for the axis test; prop_4 takes them singly.
    const double p1[3] = {x0, y0, z0}, p2[3] = {x1, y1, z1};
    if (!CheckSevenPhysical(m.v) || !CheckCylinderAxis(p1, p2)) return nullptr;
    prop_4(SEVEN(m), x0, y0, z0, x1, y1, z1, r1, r2);
    return nullptr;
}

// Ends in the same prop_1 call as SetMat with eight arguments, so a change to one belongs in both.
BKIT_HANDLER(SetMatByGroup) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({8},
                    "Usage: kelmor.SetMatByGroup(density, young, poisson, cohesion, tension, friction, "
                    "dilation, iGroup);//case insensitive.\n"))
        return nullptr;
    Seven m;
    int32_t group = 0;
    if (!ReadSeven(call, m) || !call.Read(Int1(7, "iGroup", group))) return nullptr;
    if (!CheckSevenPhysical(m.v)) return nullptr;
    prop_1(SEVEN(m), group);
    return nullptr;
}

// Three forms by count: seven arguments reach all default groups, eight one group, nine a range.
BKIT_HANDLER(SetMat) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({7, 8, 9},
                    "Usage: kelmor.SetMat(density, young, poisson, cohesion, tension, friction, "
                    "dilation, <iGroup, <iGroup2>>);\n"))
        return nullptr;
    Seven m;
    int32_t low = kAllGroupsLow, up = kAllGroupsUp;
    if (!ReadSeven(call, m)) return nullptr;
    // The single group has to leave through prop_1 here. Falling through to prop_2 with group 5
    // would cover 5 to 100000000, as up still holds its default.
    if (call.Size() == 8) {
        if (!call.Read(Int1(7, "iGroup", low))) return nullptr;
        if (!CheckSevenPhysical(m.v)) return nullptr;
        prop_1(SEVEN(m), low);
        return nullptr;
    }
    // With seven arguments the size test fails first, nothing is read and the default bounds
    // stand.
    if (call.Size() == 9 && !call.Read({Int1(7, "iGroupLow", low), Int1(8, "iGroupUp", up)})) return nullptr;
    if (!CheckSevenPhysical(m.v)) return nullptr;
    prop_2(SEVEN(m), low, up);
    return nullptr;
}

// Same work as SetMat with nine arguments, but here the bounds are required.
BKIT_HANDLER(SetMatByGroupRange) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({9},
                    "Usage: kelmor.SetMatByGroupRange(density, young, poisson, cohesion, tension, friction, "
                    "dilation, iGroupLow, iGroupUp);//case insensitive.\n"))
        return nullptr;
    Seven m;
    int32_t low = 0, up = 0;
    if (!ReadSeven(call, m) || !call.Read({Int1(7, "iGroupLow", low), Int1(8, "iGroupUp", up)}))
        return nullptr;
    if (!CheckSevenPhysical(m.v)) return nullptr;
    prop_2(SEVEN(m), low, up);
    return nullptr;
}

namespace {

// Used when an argument cannot be read as a string; a readable but unknown name gets the longer
// texts below, which list the choices.
const std::string kPropertyText = "Invalid strProperty argument.\r\n";

// Names accepted by the two plain Randomize handlers. The comparison is exact, so "Cohesion" is
// refused. On a miss it reports the error itself, and the caller just returns.
bool FactorProperty(const std::string& name) {
    for (const char* p : {"cohesion", "tension", "friction", "dilation"})
        if (name == p) return true;
    Fail("Invalid strProperty argument. choose \"cohesion\",\"tension\",\"friction\",\"dilation\";\r\n");
    return false;
}

// The Adv handlers accept all seven values, so density, young and poisson can be drawn there but
// not in the plain handlers.
bool DrawnProperty(const std::string& name) {
    for (const char* p : {"density", "young", "poisson", "cohesion", "tension", "friction", "dilation"})
        if (name == p) return true;
    Fail(
        "Invalid strProperty argument. choose \"density\",\"young\",\"poisson\",\"cohesion\",\"tension\","
        "\"friction\",\"dilation\";\r\n");
    return false;
}

// Exact, case-sensitive match like the property names.
bool Distribution(const std::string& name) {
    for (const char* d : {"uniform", "normal", "weibull"})
        if (name == d) return true;
    Fail("Invalid strDistribution argument. choose \"uniform\",\"normal\",\"weibull\";\r\n");
    return false;
}

// Property, distribution, then the two names.
bool ReadDraw(const Call& call, std::string& property, std::string& distribution) {
    // Both strings are read before either is judged, and the property is judged first: with two
    // wrong names only the property is reported.
    return call.Read({Str(0, kPropertyText, property), Str(1, kPropertyText, distribution)}) &&
           DrawnProperty(property) && Distribution(distribution);
}

}  // namespace

// The property name is approved before the numbers are read, so a wrong name is reported even when
// a later argument is bad too.
BKIT_HANDLER(RandomizeMatByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({9},
                    "Usage: kelmor.RandomizeMatByCoord(strProperty, fRangeLow, fRangeUp, x0, x1, y0, y1, z0, "
                    "z1);//case sensitive.\n"))
        return nullptr;
    std::string property;
    double low, up, x0, x1, y0, y1, z0, z1;
    if (!call.Read(Str(0, kPropertyText, property)) || !FactorProperty(property) ||
        !call.Read({Num(1, "fRangeLow", low), Num(2, "fRangeUp", up), Num(3, "x0", x0), Num(4, "x1", x1),
                    Num(5, "y0", y0), Num(6, "y1", y1), Num(7, "z0", z0), Num(8, "z1", z1)}))
        return nullptr;
    random_prop_2(property.c_str(), low, up, x0, x1, y0, y1, z0, z1);
    return nullptr;
}

// Same order of tests as the box form, with one group in place of the six limits.
BKIT_HANDLER(RandomizeMatByGroup) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({4},
                    "Usage: kelmor.RandomizeMatByGroup(strProperty, fRangeLow, fRangeUp, iGroup);//case "
                    "sensitive.\n"))
        return nullptr;
    std::string property;
    double low, up;
    int32_t group;
    if (!call.Read(Str(0, kPropertyText, property)) || !FactorProperty(property) ||
        !call.Read({Num(1, "fRangeLow", low), Num(2, "fRangeUp", up), Int1(3, "iGroupLow", group)}))
        return nullptr;
    random_prop_1(property.c_str(), low, up, group);
    return nullptr;
}

// Two names, two parameters and six limits: 10 arguments. ReadDraw takes positions 0 and 1, so the
// numbers start at 2.
BKIT_HANDLER(AdvRandomizeMatByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {10},
            "Usage: kelmor.AdvRandomizeMatByCoord(strProperty, strDistribution, fParam1, fParam2, x0, "
            "x1, y0, y1, z0, z1);//case sensitive.\n"))
        return nullptr;
    std::string property, distribution;
    double p1, p2, x[2], y[2], z[2];
    if (!ReadDraw(call, property, distribution) ||
        !call.Read({Num(2, "fParam1", p1), Num(3, "fParam2", p2), Num(4, "x0", x[0]), Num(5, "x1", x[1]),
                    Num(6, "y0", y[0]), Num(7, "y1", y[1]), Num(8, "z0", z[0]), Num(9, "z1", z[1])}))
        return nullptr;
    // The parameters are handed on as read; nothing here depends on which distribution was chosen.
    random_prop_super_2(property.c_str(), distribution.c_str(), p1, p2, x, y, z);
    return nullptr;
}

// Group form of the draw: 2 + 2 + 1 = 5 arguments, with the names again settled before the
// numbers.
BKIT_HANDLER(AdvRandomizeMatByGroup) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({5},
                    "Usage: kelmor.AdvRandomizeMatByGroup(strProperty, strDistribution, fParam1, fParam2, "
                    "iGroup);//case sensitive.\n"))
        return nullptr;
    std::string property, distribution;
    double p1, p2;
    int32_t group;
    if (!ReadDraw(call, property, distribution) ||
        !call.Read({Num(2, "fParam1", p1), Num(3, "fParam2", p2), Int1(4, "iGroup", group)}))
        return nullptr;
    random_prop_super_1(property.c_str(), distribution.c_str(), p1, p2, group);
    return nullptr;
}

}  // namespace kelmor
