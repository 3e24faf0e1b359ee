// Single solver phases and element probes: one block-mechanics pass or one phase of it, the
// force of one element, and the elements the contact cell grid holds in a box.
#include <cstdint>
#include <vector>

#include "bindings/solver/kelmor_methods.h"
#include "kernel/blocks/element_forces.h"
#include "kernel/blocks/element_kernels.h"
#include "kernel/solver/nearest_items.h"
#include "kernel/solver/solve_drivers.h"

using namespace bkit;

namespace kelmor {

namespace {

// The ids that the last SearchElemInCell found; lives as long as the plug-in.
std::vector<int32_t> Cell_Search_List;

// A phase without arguments: the count test, the phase, its result as a number.
JsValueRef Phase(JsValueRef* argv, unsigned short argc, const char* usage, int (*phase)()) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, usage)) return nullptr;
    // The phase runs only after the count test has passed, and its int goes back to the script
    // unchanged, with no value treated as an error.
    return Number(phase());
}

// Variant for phases that report through a pointer. The script gets the ratio the phase writes;
// the phase's own int result is dropped. Starting at 0.0 gives a defined number even if the phase
// writes nothing.
JsValueRef PhaseWithRatio(JsValueRef* argv, unsigned short argc, const char* usage, int (*phase)(double*)) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, usage)) return nullptr;
    double ratio = 0.0;
    phase(&ratio);
    return Number(ratio);
}

bool ReadElemId(const Call& call, int32_t& id) {
    return call.Read(Int(0, "ElemID", id));
}

// Only -1 stands for a bad id and becomes a script error. Any other result, 0 included, is
// returned as a number.
JsValueRef IdResult(int result) {
    if (result == -1) return Fail("Element id error.\r\n");
    return Number(result);
}

// ElemID and the displacement block of three to eight vectors.
JsValueRef Probe(JsValueRef* argv, unsigned short argc, const char* usage, int (*probe)(int, const double*)) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({2}, usage)) return nullptr;
    int32_t id;
    std::vector<double> values;
    if (!ReadElemId(call, id) || !call.Read(Open(1, "invalid afDisp argument.\n", values))) return nullptr;
    // The list is counted in single numbers, three to a vector, so the sizes let through are 9,
    // 12, 15, 18, 21 and 24. The upper limit also keeps the copy below inside block.
    if (values.size() % 3 != 0 || values.size() < 9 || values.size() > 24)
        return Fail(
            "Error! The number of displacement vector dismatchs with the elment type or each displacement "
            "vector "
            "doesn't contain 3 components.");
    // The probe receives a bare pointer without a length, so the block always has room for eight
    // vectors and the tail stays zero. With four vectors, entries 0 to 11 are filled and 12 to 23
    // remain 0.0.
    double block[24] = {};
    for (std::size_t i = 0; i < values.size(); ++i) block[i] = values[i];
    // The id has only been read as an integer so far; whether such an element exists shows in the
    // probe's result.
    return IdResult(probe(id, block));
}

}  // namespace

// Returns the ratio, as CalNodeMovement does; the other argument-free phases return the int of
// their kernel function.
BKIT_HANDLER(Solver) {
    return PhaseWithRatio(argv, argc, "Usage: kelmor.Solver(<>);\r\n", &Stoneva_Solver);
}
BKIT_HANDLER(CalBlockForce) {
    return Phase(argv, argc, "Usage: kelmor.CalBlockForce(<>);\r\n", &Stoneva_CalBlockForce);
}
BKIT_HANDLER(CalContactForce) {
    return Phase(argv, argc, "Usage: kelmor.CalContactForce(<>);\r\n", &Stoneva_CalContactForce);
}
BKIT_HANDLER(CalNodeMovement) {
    return PhaseWithRatio(argv, argc, "Usage: kelmor.CalNodeMovement(<>);\r\n", &Stoneva_CalNodeMovement);
}
BKIT_HANDLER(CalDynaBound) {
    return Phase(argv, argc, "Usage: kelmor.CalDynaBound(<>);\r\n", &Stoneva_CalDynaBound);
}
BKIT_HANDLER(CalSpringBound) {
    return Phase(argv, argc, "Usage: kelmor.CalSpringBound(<>);\r\n", &Stoneva_CalSpringBound);
}
BKIT_HANDLER(CalRayleighDamp) {
    return Phase(argv, argc, "Usage: kelmor.CalRayleighDamp(<>);\r\n", &Stoneva_CalRayleighDamp);
}
BKIT_HANDLER(CalQuietBound) {
    return Phase(argv, argc, "Usage: kelmor.CalQuietBound(<>);\r\n", &Stoneva_CalQuietBound);
}
BKIT_HANDLER(CalFreeFieldBound) {
    return Phase(argv, argc, "Usage: kelmor.CalFreeFieldBound(<>);\r\n", &Stoneva_CalFreeFieldBound);
}

BKIT_HANDLER(CalElemForceByStiffMatrix) {
    return Probe(argv, argc, "Usage: kelmor.CalElemForceByStiffMatrix(<ElemID, afDisp[][3]>);\r\n",
                 &Stoneva_CalEachElemForceByStiffMatrix);
}
BKIT_HANDLER(CalElemForceByFVM) {
    return Probe(argv, argc, "Usage: kelmor.CalElemForceByFVM(<ElemID, afDisp[][3]>);\r\n",
                 &Stoneva_CalEachElemForceByFVM);
}

// Same id handling as the two probes above, but without displacements from the script.
BKIT_HANDLER(CalElemForce) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({1}, "Usage: kelmor.CalElemForce(<ElemID>);\r\n")) return nullptr;
    int32_t id;
    if (!ReadElemId(call, id)) return nullptr;
    return IdResult(Stoneva_CalEachElemForce(id));
}

BKIT_HANDLER(RenewNodalSS) {
    return Phase(argv, argc, "Usage: kelmor.RenewNodalSS(<>);\r\n", &Stoneva_RenewNodalStrainAndStress);
}

// First half of a pair: the ids stay in Cell_Search_List and the script gets only their number. It
// then fetches them one at a time with GetElemIdInCell, from 1 up to that number.
BKIT_HANDLER(SearchElemInCell) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({6}, "Usage: kelmor.SearchElemInCell( < fMinX, fMinY, fMinZ, fMaxX, fMaxY, fMaxZ > );\n"))
        return nullptr;
    double lower[3], upper[3];
    if (!call.Read({Num(0, "fMinX", lower[0]), Num(1, "fMinY", lower[1]), Num(2, "fMinZ", lower[2]),
                    Num(3, "fMaxX", upper[0]), Num(4, "fMaxY", upper[1]), Num(5, "fMaxZ", upper[2])}))
        return nullptr;
    Stoneva_GetPotentialElem(lower, upper, &Cell_Search_List);
    return Number(static_cast<double>(Cell_Search_List.size()));
}

// Reads what the last search left behind and does not search itself. Before the first search the
// list is empty, so every position is refused.
BKIT_HANDLER(GetElemIdInCell) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({1}, "Usage: kelmor.GetElemIdInCell(<iComp>);\r\n")) return nullptr;
    int32_t position;
    if (!call.Read(Int(0, "iComp", position))) return nullptr;
    // Positions are 1-based. With three ids stored, 1 to 3 are accepted and read indices 0 to 2,
    // while 0 and 4 are refused. The lower test keeps position - 1 from going negative before the
    // cast to an unsigned type.
    if (position < 1 || static_cast<std::size_t>(position) > Cell_Search_List.size())
        return Fail(
            "Error. The iComp of blocks in cell is less than 1 or larger than the maximal number.\r\n");
    return Number(Cell_Search_List[static_cast<std::size_t>(position - 1)]);
}

}  // namespace kelmor
