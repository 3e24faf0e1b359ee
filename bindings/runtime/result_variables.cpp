// Script-made result variables (DelVar, DefVar2 and the test steps PutStep2 and PutStep3) and the
// result and doc methods over the result store.
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "bindings/runtime/vistal.h"
#include "platform/output_file.h"
#include "runtime/document/disp_ctrl.h"
#include "runtime/document/korvan_doc.h"
#include "runtime/document/notify_channel.h"
#include "runtime/document/result_server.h"
#include "runtime/document/result_var.h"
#include "runtime/document/var_set.h"
#include "runtime/model/elements.h"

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
    set->BeginUpdate();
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
    UniRst::CVarSet* set = ResultSet();
    if (!set) return nullptr;
    // An index the set does not hold removes nothing; the set shows its refusal, which is also
    // the call's error, so that a script does not go on as if the variable were gone.
    const auto index = static_cast<std::uint32_t>(v.llVal);
    const bool held = index < set->GetSize();
    set->DeleteVar(index);
    if (!held) return bkit::Fail("CVarset bound exceeded.\r\n");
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

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

void Put(std::FILE* f, const char* format, auto... values) {
    std::fprintf(f, format, values...);
}

// Value (comp, slot) of a record, 0 for a slot the record does not hold.
double ValueAt(const UniRst::CBaseVar& r, int comp, int slot) {
    return slot < r.GetPerElemCount() ? static_cast<double>(r.GetFloat(comp, slot)) : 0.0;
}

// The address lines of the used-flag and displacement variables.
void PutSpecial(std::FILE* f, const UniRst::CVarSet& set, int index, const char* label, const char* none) {
    if (index < 0) return;
    UniRst::CBaseVar* var = set.GetVar(static_cast<std::uint64_t>(index));
    if (!var) {
        Put(f, "%s", none);
        return;
    }
    Put(f, "%s = %llX, VarPtr = %llX\n", label,
        static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(var)),
        static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(var->GetData())));
}

// One element's value line of a variable (nothing for bars).
void PutElement(std::FILE* f, const DemV::CVirtualElem& elem, const UniRst::CBaseVar& r) {
    const int p = r.GetPerElemCount(), comps = r.GetCompCount();
    const int n = static_cast<int>(elem.GetNodeCount());
    switch (elem.GetDim()) {
        case 0:
            for (int m = 0; m < n; ++m)
                for (int j = 0; j < comps; ++j) Put(f, "\t%g", ValueAt(r, j, p == 1 ? 0 : m));
            Put(f, "\n");
            break;
        case 1:
            if (elem.GetType() != -1) break;  // bars write nothing
            for (int j = 0; j < comps; ++j) Put(f, "\t%g", ValueAt(r, j, 0));
            if (p != 1)
                for (int j = 0; j < comps; ++j) Put(f, "\t%g", ValueAt(r, j, 1));
            Put(f, "\n");
            break;
        case 2:
        case 3:
            if (p == 1) {
                for (int j = 0; j < comps; ++j) Put(f, "\t%g", ValueAt(r, j, 0));
            } else {
                for (int l = 0; l < n; ++l)
                    for (int j = 0; j < comps; ++j) Put(f, "\t%g", ValueAt(r, j, l));
            }
            Put(f, "\n");
            break;
        default:
            break;
    }
}

}  // namespace

BKIT_HANDLER(ResultDump) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({0, 1}, "Usage: result.dump();\nUsage: result.dump(filename);"))
        return nullptr;
    std::string path;
    if (call.Size() == 0) {
        // The save dialog; without a window it answers cancelled and nothing is written.
        bkit::PathChoice choice;
        choice.filter = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||";
        choice.extension = "txt";
        choice.save = true;
        if (!bkit::AskFilePath(choice, DumpFileName("_result"), path)) return nullptr;
    } else if (!call.Read(bkit::Str(0, "Invalid filename argument", path))) {
        return nullptr;
    }
    std::unique_ptr<std::FILE, FileCloser> file(tovrix::OpenOutputStream(path, "w"));
    if (!file) return bkit::Fail(tovrix::WithLinkReason("Can not open file for writing.", errno));
    std::FILE* f = file.get();
    UniRst::CVarSet* set = ResultSet();
    CKorvanDoc* doc = Doc();
    if (!set || !doc) return nullptr;
    PutSpecial(f, *set, set->GetUsedVar(), "pUsedVar", "No UsedVar\n");
    PutSpecial(f, *set, set->GetDispVar(), "pDispVar", "No DispVar\n");
    const DemV::ZOzi& model = doc->m_dem;
    for (std::uint64_t i = 0; i < set->GetSize(); ++i) {
        const UniRst::CBaseVar* first = set->GetVar(i);
        Put(f, "Category %d: %s\nNode0:", static_cast<int>(i), first->GetName().c_str());
        for (int j = 0; j < first->GetCompCount(); ++j) Put(f, "\t%s", first->GetCompName(j).c_str());
        Put(f, "\tNode1: ...\n");
        for (std::uint64_t k = 0; k < model.m_aElems.size(); ++k) {
            // Elements beyond the variable's records (the model grew after it was made) have none.
            const UniRst::CBaseVar* r = set->GetRecord(i, k);
            if (r && model.m_aElems[k]) PutElement(f, *model.m_aElems[k], *r);
        }
    }
    CloseDumpFile(file.release(), path);
    return nullptr;
}

BKIT_HANDLER(ResultClear) {
    bkit::Call call(argv, argc);
    if (!call.Enter()) return nullptr;
    if (call.Size() != 0) {
        bkit::OutputText("Usage: result.clear();\nUsage: doc.ClearResult();\r\n");
        return nullptr;
    }
    // Waits for the reset, so that the next step is committed to the emptied store.
    ResetDocumentResults(Doc() ? &Doc()->m_oCommon : nullptr);
    return nullptr;
}

BKIT_HANDLER(ResultGetStepNum) {
    bkit::Call call(argv, argc);
    if (!call.Enter()) return nullptr;
    if (call.Size() != 0) {
        bkit::OutputText("Usage: var n = result.GetStepNum();\r\n");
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

namespace {

// Runs on the GUI thread: shows the step's values, then frees its argument. A document opened
// with its stored steps shows the model until then: the shown variable's contours replace it.
void ShowStepOnGui(void* arg) {
    std::unique_ptr<std::uint32_t> step(static_cast<std::uint32_t*>(arg));
    CKorvanDoc* doc = Doc();
    if (!doc || !doc->m_pResultSvr) return;
    CDispDocState& state = doc->DispState();
    if (state.m_iShowMode != 1) {
        if (CDispCtrl* tree = doc->m_oCommon.m_pDispCtrl) tree->SetShowResult(doc, state.m_iShownVar);
        state.m_iShowMode = 1;
        state.m_nShownStep = -1;  // drawn anew, also the step shown as the model
    }
    doc->m_pResultSvr->SetCurDrawingStep(*step);
}

// The same for a frame of the imported result stream.
void ShowStreamFrameOnGui(void* arg) {
    std::unique_ptr<std::uint32_t> step(static_cast<std::uint32_t*>(arg));
    if (CKorvanDoc* doc = Doc()) doc->ShowStreamFrame(*step);
}

}  // namespace

BKIT_HANDLER(ResultShowStep) {
    bkit::Call call(argv, argc);
    if (!call.Enter()) return nullptr;
    if (call.Size() != 1) {
        bkit::OutputText("Usage: result.ShowStep(iStep);\r\n");
        return nullptr;
    }
    VARIANT v;
    if (JsValueToVariant(call.At(0), &v) != JsNoError ||
        (v.vt != VT_I4 && v.vt != VT_INT && v.vt != VT_UI4 && v.vt != VT_UINT))
        return bkit::Fail("iStep argument must be integer.");
    const auto step = static_cast<std::uint32_t>(v.llVal);
    CKorvanDoc* doc = Doc();
    // An imported result stream shown in place of the stored steps: its frames are the steps.
    if (doc && doc->DispState().m_iResultSource == 0 && doc->DispState().m_bDynStreamOpen &&
        doc->m_dem.m_pMsrFile) {
        if (step < doc->m_dem.m_nMsrFrames) RunClosure(ShowStreamFrameOnGui, new std::uint32_t(step), false);
        return nullptr;
    }
    if (!doc || !doc->m_pResultSvr) return nullptr;
    std::int64_t count = 0;
    {
        std::lock_guard lock(doc->m_pResultSvr->m_csResult);
        count = doc->m_pResultSvr->GetStepCount();
    }
    if (count < 0 || step >= static_cast<std::uint64_t>(count) || !HasTree()) return nullptr;
    auto* closure = new ExtCallClosure{ShowStepOnGui, new std::uint32_t(step)};
    Notify(NotifyRunClosure, reinterpret_cast<long long>(closure));
    return nullptr;
}

BKIT_HANDLER(DocCalcDone) {
    bkit::Call call(argv, argc);
    if (!call.Enter()) return nullptr;
    if (call.Size() != 0) {
        bkit::OutputText("Usage: doc.CalcDone();\r\n");
        return nullptr;
    }
    Notify(NotifyCalcDone, 0);
    return nullptr;
}

}  // namespace vistal
