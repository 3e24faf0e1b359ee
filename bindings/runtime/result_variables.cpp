// Script-made result variables (DelVar, DefVar2 and the test steps PutStep2 and PutStep3) and the
// result and doc methods over the result store.
#include <mutex>

#include "bindings/runtime/vistal.h"
#include "runtime/document/korvan_doc.h"
#include "runtime/document/notify_channel.h"
#include "runtime/document/result_server.h"
#include "runtime/document/result_var.h"
#include "runtime/document/var_set.h"

namespace vistal {

namespace {

using StrainVar = UniRst::TVar<6, 8, double, 2, 1>;

// Variable index of the set with `comps` components of 8 doubles per element and records for
// elements 0 and 1.
bool Fits(const UniRst::CVarSet& set, std::uint64_t index, int comps) {
    const UniRst::CBaseVar* var = set.GetVar(index);
    return var && var->GetCompCount() == comps && var->GetPerElemCount() == 8 && var->GetValueSize() == 8 &&
           var->GetValueType() == VT_R8 && set.GetRecordCount(index) >= 2;
}

double* Values(const UniRst::CVarSet& set, std::uint64_t index, std::uint64_t elem) {
    return static_cast<double*>(set.GetRecord(index, elem)->GetData());
}

// Component 0 of elements 0 and 1: 0 0 0 0 a a a a, then a a a a b b b b.
void Ramp(const UniRst::CVarSet& set, std::uint64_t index, double a, double b) {
    double* e0 = Values(set, index, 0);
    double* e1 = Values(set, index, 1);
    for (int s = 0; s < 8; ++s) {
        e0[s] = s < 4 ? 0.0 : a;
        e1[s] = s < 4 ? a : b;
    }
}

// The test step: the pattern into the set's first variables, then the commit.
JsValueRef PutStep(JsValueRef* argv, unsigned short argc, bool three) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({1}, three ? "Usage: PutStep2(value);" : "Usage: PutStep3(value);"))
        return nullptr;
    double v = 0;
    if (!call.Read(bkit::NumT(0, "Invalid value argument", v))) return nullptr;
    UniRst::CVarSet* set = ResultSet();
    // The pattern writes records 0 and 1 of fixed shapes: a set of other shapes is refused.
    const bool fits = set && (three ? Fits(*set, 0, 3) && Fits(*set, 1, 6) && Fits(*set, 2, 6)
                                    : Fits(*set, 0, 6) && Fits(*set, 1, 6));
    if (!fits) return bkit::Fail("The result set does not hold the variables of the test step.");
    if (three) {
        const double w = (v * 2) * 1e9;
        Ramp(*set, 0, v, 2 * v);
        for (std::uint64_t e = 0; e < 2; ++e) {
            double* values = Values(*set, 0, e);
            for (int s = 0; s < 8; ++s) {
                values[8 + s] = 0.0;
                values[16 + s] = s < 4 ? 0.0 : 1.0;
            }
        }
        Ramp(*set, 1, w, w * 1.2);
        Ramp(*set, 2, w * 1.2, (w * 1.2) * 1.2);
        for (std::uint64_t index = 1; index < 3; ++index)
            for (std::uint64_t e = 0; e < 2; ++e)
                for (int s = 8; s < 48; ++s) Values(*set, index, e)[s] = 0.0;
    } else {
        const double u = v * 1e9;
        Ramp(*set, 0, u, u * 1.2);
        Ramp(*set, 1, u * 1.2, (u * 1.2) * 1.2);
        for (std::uint64_t index = 0; index < 2; ++index)
            for (std::uint64_t e = 0; e < 2; ++e)
                for (int s = 8; s < 48; ++s) Values(*set, index, e)[s] = 0.0;
    }
    set->CommitBuffer(0, 0, 3.2, false);
    return nullptr;
}

}  // namespace

BKIT_HANDLER(DelVar) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({1}, "Usage: DelVar(iVar);")) return nullptr;
    VARIANT v;
    if (JsValueToVariant(call.At(0), &v) != JsNoError) return bkit::Fail("Invalid iVar argument.");
    if (v.vt != VT_I4 && v.vt != VT_INT) return bkit::Fail("Invalid iVar argument.");
    if (UniRst::CVarSet* set = ResultSet()) set->DeleteVar(static_cast<std::uint32_t>(v.llVal));
    return nullptr;
}

BKIT_HANDLER(DefVar2) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: DefVar2();")) return nullptr;
    static std::once_flag named;
    std::call_once(named, [] { StrainVar::SetNames("Strain", {"ex", "ey", "ez", "txy", "tyz", "txz"}); });
    // The prototype's values are zero, and so is every record copied from it.
    const StrainVar prototype;
    if (UniRst::CVarSet* set = ResultSet()) set->AllocElemVar(prototype, UniRst::CVarSet::VarOrdinary);
    return nullptr;
}

BKIT_HANDLER(PutStep3) {
    return PutStep(argv, argc, false);
}
BKIT_HANDLER(PutStep2) {
    return PutStep(argv, argc, true);
}

BKIT_HANDLER(ResultClear) {
    bkit::Call call(argv, argc);
    if (!call.Enter()) return nullptr;
    if (call.Size() != 0) {
        bkit::OutputText("Usage: result.Clear();");
        return nullptr;
    }
    Notify(NotifyResetResults, 0);
    return nullptr;
}

BKIT_HANDLER(ResultGetStepNum) {
    bkit::Call call(argv, argc);
    if (!call.Enter()) return nullptr;
    if (call.Size() != 0) {
        bkit::OutputText("Usage: var n = result.GetResStepNum();");
        return nullptr;
    }
    CKorvanDoc* doc = Doc();
    if (!doc || !doc->m_pResultSvr) return bkit::Number(0);
    std::int64_t count = 0;
    {
        std::lock_guard lock(doc->m_pResultSvr->m_csResult);
        count = doc->m_pResultSvr->GetStepCount();
    }
    return bkit::Number(static_cast<double>(count));
}

BKIT_HANDLER(DocCalcDone) {
    bkit::Call call(argv, argc);
    if (!call.Enter()) return nullptr;
    if (call.Size() != 0) {
        bkit::OutputText("Usage: doc.CalcDone();");
        return nullptr;
    }
    Notify(NotifyCalcDone, 0);
    return nullptr;
}

}  // namespace vistal
