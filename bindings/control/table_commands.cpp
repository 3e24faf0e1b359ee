// Named tables, local coordinate systems and random values of `dyna`.
#include <cstdint>
#include <string>
#include <vector>

#include "bindings/control/dyna_methods.h"
#include "bindings/kit/binding_kit.h"
#include "kernel/core/named_tables.h"
#include "kernel/setup/random_joints.h"
#include "kernel/setup/random_values.h"

using namespace bkit;

namespace dyna {

namespace {

// Creates named tables and local coordinate systems in the kernel and draws random values, lines
// and joints. The three random commands accept a law only if IsDistribution knows its name, and
// otherwise raise this shared text before the kernel is called. CreateTable checks the size of the
// point list itself, as the kernel receives only a pointer and a count. The line and joint
// generators print a success message only after the kernel has returned 0.
const char* const kDistributionText =
    "Error! Only \"uniform\", \"normal\", \"weibull\" are valid for random pattern.\r\n";

// The comparison is exact and case-sensitive: "normal" passes, "Normal" does not. A law added here
// must also be named in the error text above.
bool IsDistribution(const std::string& name) {
    return name == "uniform" || name == "normal" || name == "weibull";
}

}  // namespace

BKIT_HANDLER(CreateTable) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({4}, "Usage: dyna.CreateTable(IdNo,sTname,TotalCoordNo, mafCoord[][3]);\r\n"))
        return nullptr;
    int32_t id = 0, count = 0;
    std::string name;
    std::vector<double> coords;
    if (!call.Read(Int(0, "IdNo", id))) return nullptr;
    // Zero is accepted. A negative id has to stop here because the cast below would turn -1 into
    // 18446744073709551615.
    if (id < 0) return Fail("iball argument must be positive.\r\n");
    if (!call.Read({Str(1, "Invalid strModelName argument.\r\n", name), Int(2, "TotalCoordNo", count),
                    Open(3, "invalid fCoord[][3] argument.\n", coords)}))
        return nullptr;
    // The kernel reads three values per point: refuse a negative count or a short list.
    if (count < 0) return Fail("TotalCoordNo argument must not be negative.\r\n");
    // Two points need six values: five are refused, seven pass. Widening the count before the
    // multiplication matters, as 3 x 1000000000 does not fit a 32-bit integer, and the negative
    // test must come first because the cast would make such a count enormous.
    if (coords.size() < 3 * static_cast<std::size_t>(count))
        return Fail("fCoord[][3] argument holds fewer than 3 x TotalCoordNo values.\r\n");
    // The points stay owned by this handler's vector, so the pointer is valid only during the
    // call.
    if (Creat_Table(static_cast<uint64_t>(id), name.c_str(), count, coords.data()) == -1)
        return FailWithReason("Failed to create parameter.\r\n");
    return nullptr;
}

BKIT_HANDLER(CreateLocalCoordSys) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({4}, "Usage: dyna.CreateLocalCoordSys(IdNo,OriginCoord,NormDir, TanDir1);\r\n"))
        return nullptr;
    int32_t id = 0;
    // Left without values, since the lists below must be read in full before the kernel sees them.
    double origin[3], normal[3], tangent[3];
    if (!call.Read({Int(0, "IdNo", id), List(1, "invalid origin[3] argument.\n", origin, 3),
                    List(2, "invalid normal[3] argument.\n", normal, 3),
                    List(3, "invalid afFire_Pos[3] argument.\n", tangent, 3)}))
        return nullptr;
    Creat_LocalCoordSystem(id, origin, normal, tangent);  // a refusal is the kernel's message box
    return nullptr;
}

BKIT_HANDLER(GenRandomValue) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, "Usage: dyna.GenRandomValue(<sType, fPra1, fPra2>);\r\n"))
        return nullptr;
    std::string type;
    double p1 = 0.0, p2 = 0.0;
    if (!call.Read(Str(0, "Invalid sType argument\r\n", type))) return nullptr;
    // The law is judged before its parameters are read, so a wrong name is reported ahead of a
    // wrong number.
    if (!IsDistribution(type)) return Fail(kDistributionText);
    if (!call.Read({Num(1, "fPra1", p1), Num(2, "fPra2", p2)})) return nullptr;
    return Number(random_value_generator(type.c_str(), p1, p2));
}

BKIT_HANDLER(GenRandomLines) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({10},
                    "Usage: dyna.GenRandomLines(<TotalNo, x[2], y[2], z[2], RandomTypeL, LPram1, LPram2, "
                    "RandomTypeA, APram1, APram2>);\r\n"))
        return nullptr;
    int32_t total = 0;
    double x[2] = {}, y[2] = {}, z[2] = {};
    std::string lengthLaw, angleLaw;
    double l1 = 0.0, l2 = 0.0, a1 = 0.0, a2 = 0.0;
    // Arguments are read in stages: count, ranges and length law first, then the angle law, and
    // the numbers of both laws last. When several are wrong, this order decides which one the
    // script hears about.
    if (!call.Read({Int(0, "TotalNo", total), List(1, "invalid x[2] argument.\n", x, 2),
                    List(2, "invalid y[2] argument.\n", y, 2), List(3, "invalid z[2] argument.\n", z, 2),
                    Str(4, "Invalid RandomTypeL argument\r\n", lengthLaw)}))
        return nullptr;
    if (!IsDistribution(lengthLaw)) return Fail(kDistributionText);
    if (!call.Read(Str(7, "Invalid RandomTypeA argument\r\n", angleLaw))) return nullptr;
    if (!IsDistribution(angleLaw)) return Fail(kDistributionText);
    // Positions 5 and 6 belong to the length law and 8 and 9 to the angle law; position 7 between
    // them is the angle law's name, already read.
    if (!call.Read({Num(5, "fPraL1", l1), Num(6, "fPraL2", l2), Num(8, "fPraA1", a1), Num(9, "fPraA2", a2)}))
        return nullptr;
    // A refused generation has reported itself and wrote nothing: no success line then.
    if (GenerateRandomLines(total, x, y, z, lengthLaw.c_str(), l1, l2, angleLaw.c_str(), a1, a2) != 0)
        return nullptr;
    // Reached only after a return of 0, so the two files are not announced for a generation that
    // was refused.
    OutputText(
        "Text file \"RandomLines.dat\" and \"LinesDynaType.dat\" are created successfully in working "
        "directory.\r\n");
    return nullptr;
}

BKIT_HANDLER(GenRandomJoints2D) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({11},
                    "Usage: dyna.GenRandomJoints2D(<x[2], y[2], RandomTypeTrace, TraceV[2], RandomTypeGap, "
                    "GapV[2], RandomTypeAngle, AngleV[2], RandomTypeSpace, SpaceV[2], "
                    "OriginCoord[2]>);\r\n"))
        return nullptr;
    double x[2] = {}, y[2] = {}, trace[2] = {}, gap[2] = {}, angle[2] = {}, space[2] = {}, origin[2] = {};
    // The number pairs are read before any law name, so a bad pair is reported ahead of an unknown
    // law. The skipped positions 2, 4, 6 and 8 hold the names.
    if (!call.Read({List(0, "invalid x[2] argument.\n", x, 2), List(1, "invalid y[2] argument.\n", y, 2),
                    List(3, "invalid TraceV[2] argument.\n", trace, 2),
                    List(5, "invalid GapV[2] argument.\n", gap, 2),
                    List(7, "invalid AngleV[2] argument.\n", angle, 2),
                    List(9, "invalid SpaceV[2] argument.\n", space, 2),
                    List(10, "invalid OriginCoord[2] argument.\n", origin, 2)}))
        return nullptr;
    // Ties a law's argument position to its error text and to the name read for it, so that one
    // loop can handle the four.
    struct Law {
        int index;
        const char* text;
        std::string name;
    } laws[] = {{2, "Invalid RandomTypeTrace argument\r\n", {}},
                {4, "Invalid RandomTypeGap argument\r\n", {}},
                {6, "Invalid RandomTypeAngle argument\r\n", {}},
                {8, "Invalid RandomTypeSpace argument\r\n", {}}};
    // Taken by reference: the name has to land in the array, from which the generator's call reads
    // it.
    for (Law& law : laws) {
        if (!call.Read(Str(law.index, law.text, law.name))) return nullptr;
        if (!IsDistribution(law.name)) return Fail(kDistributionText);
    }
    // The laws are picked by their place in the array: 0 trace, 1 gap, 2 angle, 3 space.
    // Reordering the entries above would pair a law with the wrong numbers without any error.
    if (GenerateJoints2D(x, y, laws[0].name.c_str(), trace, laws[1].name.c_str(), gap, laws[2].name.c_str(),
                         angle, laws[3].name.c_str(), space, origin) != 0)
        return nullptr;
    OutputText(
        "Text file \"RandomJoints2D.dat\" and \"Joints2DDynaType.dat\" are created successfully in working "
        "directory.\r\n");
    return nullptr;
}

}  // namespace dyna
