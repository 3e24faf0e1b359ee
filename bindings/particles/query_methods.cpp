// Stress measurement in a circle or sphere, and the particles registered around a box.
#include <string>
#include <vector>

#include "bindings/particles/sabulo_methods.h"
#include "kernel/particles/particle_queries.h"
#include "platform/numbers.h"

using namespace bkit;

namespace sabulo {

namespace {

// The list of the last cell search, kept while the plug-in is loaded.
std::vector<int32_t>& Cell_Search_List() {
    // Built empty on the first call and returned by reference, so SearchParInCell and
    // GetParIdInCell work on the same vector. Returning a copy would lose the search result
    // between the two script calls.
    static std::vector<int32_t> list;
    return list;
}

JsValueRef Integer_Result(int32_t value) {
    return Number(value);
}

}  // namespace

BKIT_HANDLER(GetParStatiStress) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({4, 5}, "Usage: sabulo.GetParStatiStress( < fCx, fCy, fCz, fRad [,iComp] > );\n"))
        return nullptr;
    double c[3], radius;
    if (!call.Read({Num(0, "fCx", c[0]), Num(1, "fCy", c[1]), Num(2, "fCz", c[2]), Num(3, "fRad", radius)}))
        return nullptr;
    // Written as a negation so that NaN is refused too; radius <= 0.0 would be false for it and
    // let it pass.
    if (!(radius > 0.0)) return Fail("Error. \"fRad\" should be larger than 0.0.\r\n");
    // The zeros give every component a defined value before the kernel call fills the array.
    double stress[6] = {0, 0, 0, 0, 0, 0};
    GetStatisticStress(c, radius, stress);
    // Without iComp the first component is returned. The script counts from 1 and the array from
    // 0, so iComp 6 reads stress[5].
    int32_t component = 1;
    if (call.Size() == 5) {
        if (!call.Read(Int(4, "iComp", component))) return nullptr;
        if (component < 1 || component > 6) return Fail("Error. \"iComp\" should be 1-6.\r\n");
    }
    // Made before the output, so if the value cannot be created no line is printed.
    JsValueRef result = Number(stress[component - 1]);
    if (!result) return nullptr;
    // The format takes ten numbers: three for the centre, one radius and six stresses. All six are
    // printed whichever component is returned, and arguments and format must be changed together.
    OutputText(tovrix::FormatC(
        "Particle Stress Measure Center:\t%10.5e\t%10.5e\t%10.5e\t\tMeasure Radius\t%10.5e\t\t"
        "Stress\t%10.5e\t%10.5e\t%10.5e\t%10.5e\t%10.5e\t%10.5e\n",
        c[0], c[1], c[2], radius, stress[0], stress[1], stress[2], stress[3], stress[4], stress[5]));
    return result;
}

BKIT_HANDLER(SearchParInCell) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({6}, "Usage: sabulo.SearchParInCell( < fMinX, fMinY, fMinZ, fMaxX, fMaxY, fMaxZ > );\n"))
        return nullptr;
    double lo[3], hi[3];
    if (!call.Read({Num(0, "fMinX", lo[0]), Num(1, "fMinY", lo[1]), Num(2, "fMinZ", lo[2]),
                    Num(3, "fMaxX", hi[0]), Num(4, "fMaxY", hi[1]), Num(5, "fMaxZ", hi[2])}))
        return nullptr;
    API_GetPotentialParticle(lo, hi, &Cell_Search_List());
    // The returned count is also the highest iComp that GetParIdInCell accepts until the next
    // search.
    return Integer_Result(static_cast<int32_t>(Cell_Search_List().size()));
}

BKIT_HANDLER(GetParIdInCell) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({1}, "Usage: sabulo.GetParIdInCell(<iComp>);\r\n")) return nullptr;
    int32_t k;
    if (!call.Read(Int(0, "iComp", k))) return nullptr;
    const std::vector<int32_t>& list = Cell_Search_List();
    // The test against 1 comes first, so a negative k is never cast to an unsigned size. With
    // three particles found, 1 to 3 are accepted and 3 reads list[2]; with an empty list, as
    // before any search, every k is refused.
    if (k < 1 || static_cast<std::size_t>(k) > list.size())
        return Fail(
            "Error. The iComp of particles in cell is less than 1 or larger than the maximal number.\r\n");
    return Integer_Result(list[k - 1]);
}

}  // namespace sabulo
