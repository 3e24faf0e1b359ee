// Contact models and materials of particles.
#include <cmath>
#include <string>

#include "bindings/kit/finite_arguments.h"
#include "bindings/kit/physical_values.h"
#include "bindings/particles/sabulo_methods.h"
#include "kernel/particles/particle_contact_props.h"
#include "kernel/particles/particle_props.h"

using namespace bkit;

namespace sabulo {

namespace {

// One axis without a practical bound. Passing it for x, y and z turns a by-box kernel call into
// one for the whole model. The limits fit a double but exceed the largest float, so the array must
// stay double.
const double kAll[2] = {-1e40, 1e40};
// Used with both signs as the default group range of the by-name form of SetMat. It is well inside
// int32_t, so negating it cannot overflow.
constexpr int32_t kGroupAll = 100000000;

// The model name's code, compared without regard to case; false (raised) for other names.
bool Model_Code(const Call& call, int i, int32_t& code) {
    std::string name;
    if (!call.Read(Str(i, "Invalid strModelName argument.\r\n", name))) return false;
    // The codes are stored beside the names because they do not follow the position throughout:
    // the first seven run from 0 to 6, but Custom is 1024. For example, "HERTZ" matches the
    // seventh entry and gives 6.
    static const struct {
        const char* name;
        int32_t code;
    } kModels[] = {{"none", 0}, {"linear", 1}, {"brittleMC", 2}, {"idealMC", 3},
                   {"SSMC", 4}, {"Damage", 5}, {"Hertz", 6},     {"Custom", 1024}};
    for (const auto& m : kModels)
        if (EqualsNoCase(name, m.name)) {
            code = m.code;
            return true;
        }
    // The choices are written out by hand, so a name added to the table must be added to this text
    // too. On this path code stays unset, and callers must return without using it.
    Fail(
        "Invalid strModelName argument. You can choose "
        "\"none\",\"linear\",\"brittleMC\",\"idealMC\",\"SSMC\",\"Damage\",\"Hertz\",\"Custom\";\r\n"
        "Now it is \"" +
        name + "\".\r\n");
    return false;
}

// The eight material values from argument `first` on.
struct Material {
    // In order: density, young, poisson, tension, cohesion, friction, localdamp, viscdamp. This is
    // both the script's argument order and the order in which the handlers pass the values to
    // Ball_Set_Prop, so the positions must not be changed in one place alone.
    double v[8];
};
bool Read_Material(const Call& call, Material& m) {
    // The indices are fixed at 0 to 7, so these values must lead the argument list, and boxes or
    // groups start at index 8. Tension goes through NumT because its text, with the double space,
    // is given in full instead of being built from the name.
    return call.Read({Num(0, "density", m.v[0]), Num(1, "young", m.v[1]), Num(2, "poisson", m.v[2]),
                      NumT(3, "invalid tension  argument\r\n", m.v[3]), Num(4, "cohesion", m.v[4]),
                      Num(5, "friction", m.v[5]), Num(6, "localdamp", m.v[6]), Num(7, "viscdamp", m.v[7])});
}

// After every argument is read, before the kernel call.
bool Physical_Material(const Material& m) {
    // Kept apart from Read_Material so that an unreadable argument is reported ahead of an
    // impossible value. With a density of -1 and a malformed x[2], SetMatByCoord reports the
    // array.
    return CheckPhysical({{Physical::Positive, "density", m.v[0]},
                          {Physical::Positive, "young", m.v[1]},
                          {Physical::Poisson, "poisson", m.v[2]},
                          {Physical::NonNegative, "tension", m.v[3]},
                          {Physical::NonNegative, "cohesion", m.v[4]},
                          {Physical::Angle, "friction", m.v[5]},
                          {Physical::Fraction, "localdamp", m.v[6]},
                          {Physical::NonNegative, "viscdamp", m.v[7]}});
}

// One value by its kernel name (exact): the material names are held to their physical ranges.
bool Check_Single(const std::string& name, double value) {
    // These are the kernel's names, not the script's argument names: friction is "FrictionAngle"
    // here, and "Kn" and "Kt" have no counterpart among the eight numeric values.
    static const struct {
        const char* name;
        Physical kind;
    } kRanges[] = {{"Density", Physical::Positive},    {"Young", Physical::Positive},
                   {"Poisson", Physical::Poisson},     {"Cohesion", Physical::NonNegative},
                   {"Tension", Physical::NonNegative}, {"FrictionAngle", Physical::Angle},
                   {"Kn", Physical::NonNegative},      {"Kt", Physical::NonNegative},
                   {"LocalDamp", Physical::Fraction},  {"ViscDamp", Physical::NonNegative}};
    for (const auto& r : kRanges)
        if (name == r.name) return CheckPhysical({{r.kind, r.name, value}});
    // A name outside the table has no range to be held to, so it passes here and the kernel call
    // decides; SetMat raises an error if that call is refused.
    return true;
}

// One group, or a range, read from argument i on: ranges of one (igroup) or two (groupL, groupU).
bool Read_Groups(const Call& call, int i, int32_t& low, int32_t& high) {
    // The argument count alone tells the two forms apart, so the groups must be the last arguments
    // and the caller must have allowed only one or two of them. SetMat with 9 arguments and i = 8
    // reads one group and sets low and high both to it; with 10 it reads indices 8 and 9.
    if (call.Size() == i + 1) {
        if (!call.Read(Int(i, "igroup", low))) return false;
        high = low;
        return true;
    }
    return call.Read({Int(i, "groupL", low), Int(i + 1, "groupU", high)});
}

// The five contact parameters, the first arguments of every contact-parameter method.
struct Contact {
    // In order: kn, kt, tension, cohesion, friction. The names in Physical_Contact follow the same
    // order, and so do the kernel calls.
    double v[5];
};
bool Read_Contact(const Call& call, Contact& c) {
    // The indices are fixed at 0 to 4, so whatever selects the contacts (groups, box, line, plane
    // or table) starts at index 5.
    return call.Read({Num(0, "kn", c.v[0]), Num(1, "kt", c.v[1]), Num(2, "tension", c.v[2]),
                      Num(3, "cohesion", c.v[3]), Num(4, "friction", c.v[4])});
}

// A contact value below 0 keeps the present value of its field: only a given friction angle of
// 90 degrees or more is impossible, and a value that is not a number or infinitely large, which
// would be stored as given, is refused.
bool Physical_Contact(const Contact& c) {
    static const char* const names[5] = {"kn", "kt", "tension", "cohesion", "friction"};
    // NaN needs its own test because every ordered comparison with it is false, so the angle test
    // below would let it through. Minus infinity is not refused: it is below 0 and so means keep
    // the present value.
    for (int k = 0; k < 5; ++k)
        if (std::isnan(c.v[k]) || c.v[k] == INFINITY) return RefuseNotFinite(names[k]);
    // CheckPhysical is called only to refuse, and only from 90 degrees up. A friction of -1 or 30
    // returns true at once, while 95 goes on to CheckPhysical for its error. Calling it for every
    // angle would put the negative keep values to a range test as well.
    return !(c.v[4] >= 90.0) || CheckPhysical({{Physical::Angle, "friction", c.v[4]}});
}

}  // namespace

// Sets the contact model for everything, for one group or for a group range, depending on whether
// one, two or three arguments are given. The usage text shows only the first form.
BKIT_HANDLER(SetModel) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({1, 2, 3}, "Usage: sabulo.SetModel(<sModelName>);\r\n")) return nullptr;
    int32_t code;
    if (!Model_Code(call, 0, code)) return nullptr;
    // The by-box form of Ball_Set_Model serves the whole model, and the form with two integers
    // serves the groups; the argument types choose between them.
    if (call.Size() == 1) {
        Ball_Set_Model(code, kAll, kAll, kAll);
        return nullptr;
    }
    int32_t low, high;
    if (!Read_Groups(call, 1, low, high)) return nullptr;
    Ball_Set_Model(code, low, high);
    return nullptr;
}

BKIT_HANDLER(SetModelByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({7}, "Usage: sabulo.SetModelByCoord(<sModelName, x0, x1, y0, y1, z0, z1>);\r\n"))
        return nullptr;
    int32_t code;
    double x[2], y[2], z[2];
    // The model name is settled first, so an unknown name is reported before any bad coordinate.
    // The six box numbers have the same names and indices that Read_Box would use with first = 1.
    if (!Model_Code(call, 0, code) ||
        !call.Read({Num(1, "x0", x[0]), Num(2, "x1", x[1]), Num(3, "y0", y[0]), Num(4, "y1", y[1]),
                    Num(5, "z0", z[0]), Num(6, "z1", z[1])}))
        return nullptr;
    Ball_Set_Model(code, x, y, z);
    return nullptr;
}

BKIT_HANDLER(SetMatByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {11},
            "Usage: sabulo.SetMatByCoord(<density, young, poisson, tension, cohesion, friction, localdamp, "
            "viscdamp,x[2],y[2],z[2]>);\r\n"))
        return nullptr;
    Material m;
    double x[2], y[2], z[2];
    // Each axis is one array argument of two numbers, so the count is 8 + 3 = 11. The length given
    // to List must match the size of the local array it fills.
    if (!Read_Material(call, m) ||
        !call.Read({List(8, "invalid x[2] argument.\n", x, 2), List(9, "invalid y[2] argument.\n", y, 2),
                    List(10, "invalid z[2] argument.\n", z, 2)}))
        return nullptr;
    if (!Physical_Material(m)) return nullptr;
    Ball_Set_Prop(m.v[0], m.v[1], m.v[2], m.v[3], m.v[4], m.v[5], m.v[6], m.v[7], x, y, z);
    return nullptr;
}

// Numeric forms with 8, 9 or 10 arguments; by-name forms with 2, 3 or 4.
BKIT_HANDLER(SetMat) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({2, 3, 4, 8, 9, 10},
                    "Usage: sabulo.SetMat(<density, young, poisson, tension, cohesion, friction, localdamp, "
                    "viscdamp >);\r\n"))
        return nullptr;
    if (call.Size() >= 8) {
        Material m;
        if (!Read_Material(call, m)) return nullptr;
        if (call.Size() == 8) {
            if (!Physical_Material(m)) return nullptr;
            // Without group arguments the by-box form is called with unbounded axes.
            Ball_Set_Prop(m.v[0], m.v[1], m.v[2], m.v[3], m.v[4], m.v[5], m.v[6], m.v[7], kAll, kAll, kAll);
            return nullptr;
        }
        int32_t low, high;
        if (!Read_Groups(call, 8, low, high)) return nullptr;
        // Tested only after the groups are read, so an unreadable group is reported before an
        // impossible material value.
        if (!Physical_Material(m)) return nullptr;
        Ball_Set_Prop(m.v[0], m.v[1], m.v[2], m.v[3], m.v[4], m.v[5], m.v[6], m.v[7], low, high);
        return nullptr;
    }
    std::string name;
    double value;
    if (!call.Read({Str(0, "Invalid sMatName argument.\r\n", name), Num(1, "fValue", value)})) return nullptr;
    // These defaults stand when only name and value are given. With a third argument Read_Groups
    // replaces both: one group gives low = high, two give the range.
    int32_t low = -kGroupAll, high = kGroupAll;
    if (call.Size() > 2 && !Read_Groups(call, 2, low, high)) return nullptr;
    if (!Check_Single(name, value)) return nullptr;
    // The name goes on exactly as typed, since no table here translates it as Model_Code does for
    // models.
    bkit::Refused(Ball_Set_Single_Prop(name.c_str(), value, low, high), "Failed to run sabulo.SetMat.\r\n");
    return nullptr;
}

BKIT_HANDLER(RandomizeMat) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({6},
                    "Usage: sabulo.RandomizeMat(<MatName, RandomType, pra1, pra2, groupL, groupU>);\r\n"))
        return nullptr;
    std::string name, law;
    double p1, p2;
    int32_t low, high;
    // Neither the material name nor the random law is looked up here, and pra1 and pra2 get no
    // range test, because both strings go to the kernel as they are. A refusal there becomes the
    // error below.
    if (!call.Read({Str(0, "Invalid MatName argument.\r\n", name),
                    Str(1, "Invalid RandomType argument.\r\n", law), Num(2, "pra1", p1), Num(3, "pra2", p2),
                    Int(4, "groupL", low), Int(5, "groupU", high)}))
        return nullptr;
    bkit::Refused(Ball_Random_Prop(name.c_str(), law.c_str(), p1, p2, low, high),
                  "Failed to run sabulo.RandomizeMat.\r\n");
    return nullptr;
}

BKIT_HANDLER(SetICMat) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({5, 6, 7}, "Usage: sabulo.SetICMat(<kn, kt, tension, cohesion, friction>);\r\n"))
        return nullptr;
    Contact c;
    // The values are read first in every form, but tested in each branch only after that branch's
    // last argument has been read.
    if (!Read_Contact(call, c)) return nullptr;
    if (call.Size() == 5) {
        if (!Physical_Contact(c)) return nullptr;
        bkit::Refused(
            Ball_Set_Interface_Prop_ByCoord(c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], kAll, kAll, kAll),
            "Failed to run sabulo.SetICMat.\r\n");
        return nullptr;
    }
    int32_t i, j;
    if (!call.Read(Int(5, "igroup", i))) return nullptr;
    // Set before the optional read, so that six arguments mean the pair of a group with itself:
    // igroup 3 alone gives 3 and 3, while 3 and 5 give that pair.
    j = i;
    if (call.Size() == 7 && !call.Read(Int(6, "jgroup", j))) return nullptr;
    if (!Physical_Contact(c)) return nullptr;
    bkit::Refused(Ball_Set_Interface_Prop_ByGroup(c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], i, j),
                  "Failed to run sabulo.SetICMat.\r\n");
    return nullptr;
}

BKIT_HANDLER(SetICMatByCoord) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({11},
                                     "Usage: sabulo.SetICMatByCoord(<kn, kt, tension, cohesion, friction, "
                                     "x0, x1, y0, y1, z0, z1>);\r\n"))
        return nullptr;
    Contact c;
    double x[2], y[2], z[2];
    // The box takes indices 5 to 10 as single numbers, which with the five contact values makes
    // the 11 arguments counted above.
    if (!Read_Contact(call, c) || !call.Read({Num(5, "x0", x[0]), Num(6, "x1", x[1]), Num(7, "y0", y[0]),
                                              Num(8, "y1", y[1]), Num(9, "z0", z[0]), Num(10, "z1", z[1])}))
        return nullptr;
    if (!Physical_Contact(c)) return nullptr;
    bkit::Refused(Ball_Set_Interface_Prop_ByCoord(c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], x, y, z),
                  "Failed to run sabulo.SetICMatByCoord.\r\n");
    return nullptr;
}

BKIT_HANDLER(SetICMatByLine) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({7},
                    "Usage: sabulo.SetICMatByLine(<kn, kt, tension, cohesion, friction, fArrayCoord1[3], "
                    "fArrayCoord2[3] >);\r\n"))
        return nullptr;
    Contact c;
    double p[3], q[3];
    // Each end point is one array of three numbers, so the count is 5 + 2 = 7, unlike
    // SetGroupByLine, which takes six separate coordinates.
    if (!Read_Contact(call, c) || !call.Read({List(5, "invalid fArrayCoord1[3] argument.\n", p, 3),
                                              List(6, "invalid fArrayCoord2[3] argument.\n", q, 3)}))
        return nullptr;
    if (!Physical_Contact(c)) return nullptr;
    bkit::Refused(Ball_Set_Interface_Prop_ByLine(c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], p, q),
                  "Failed to run sabulo.SetICMatByLine.\r\n");
    return nullptr;
}

BKIT_HANDLER(SetICMatByPlane) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({7},
                    "Usage: sabulo.SetICMatByPlane(<kn, kt, tension, cohesion, friction, fArrayNormal[3], "
                    "fArrayOrigin[3]>);\r\n"))
        return nullptr;
    Contact c;
    double n[3], o[3];
    if (!Read_Contact(call, c) || !call.Read({List(5, "invalid fArrayNormal[3] argument.\n", n, 3),
                                              List(6, "invalid fArrayOrigin[3] argument.\n", o, 3)}))
        return nullptr;
    // A zero normal gives the plane no direction. It is tested after the contact values, so when
    // both are wrong the contact value is the one reported.
    if (!Physical_Contact(c) || !CheckNonZeroVector("fArrayNormal[3]", n)) return nullptr;
    bkit::Refused(Ball_Set_Interface_Prop_ByPlane(c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], n, o),
                  "Failed to run sabulo.SetICMatByPlane.\r\n");
    return nullptr;
}

BKIT_HANDLER(SetICMatByTable) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({6},
                    "Usage: sabulo.SetICMatByTable(<kn, kt, tension, cohesion, friction, sTableName>);\r\n"))
        return nullptr;
    Contact c;
    std::string table;
    // The table name is read before the contact values are tested, keeping the order of the other
    // contact methods: unreadable arguments first, impossible values second.
    if (!Read_Contact(call, c) || !call.Read(Txt(5, "invalid sTableName argument.\n", table))) return nullptr;
    if (!Physical_Contact(c)) return nullptr;
    bkit::Refused(Ball_Set_Interface_Prop_ByTable(c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], table.c_str()),
                  "Failed to run sabulo.SetICMatByTable.\r\n");
    return nullptr;
}

}  // namespace sabulo
