// InitJsInterface of vistal.tpq: keeps the host records and registers the globals, the objects
// with their methods and the token objects, in the fixed order of the runtime binding.
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "bindings/runtime/vistal.h"
#include "runtime/display/script_view.h"
#include "runtime/document/disp_ctrl.h"
#include "runtime/document/korvan_doc.h"
#include "scripthost/native_reference.h"
#include "scripthost/output_pane.h"
#include "tovrix/kernel_common.h"

namespace vistal {

namespace {

// Stores the host's document, tree, view and individual record at load and registers the script
// globals and objects with the host's tables. Work for the display takes one of two routes: with a
// tree it goes through NotifyExtCall, without one it runs at once on the calling thread. Channel
// references form a second mechanism: scripts hold the address of a small handle carrying a
// channel index, and that address is resolved against the document again at each use.
// InitJsInterface must run first, because the accessors return null and the token lookups fail
// until it has filled the shared globals.
CKorvanDoc* gDoc = nullptr;
CDispCtrl* gTree = nullptr;
IScriptView* gView = nullptr;
IKernelIndividual* gIndividual = nullptr;
// The compared token objects and the draw object: their places in the host's object array.
struct TokenIndex {
    const char16_t* name;
    // An index rather than a pointer, because the host's object vector may reallocate as more
    // objects are added. It is -1 until AddObject registers the name.
    int index;
};
// Only names listed here can be found by ObjectHandle and IsToken; registering an object with
// AddObject is not enough.
TokenIndex gTokens[] = {{u"node", -1},   {u"elem", -1},    {u"face", -1},  {u"intface", -1},
                        {u"add", -1},    {u"sub", -1},     {u"inter", -1}, {u"point", -1},
                        {u"line3d", -1}, {u"polygon", -1}, {u"draw", -1}};
// What a channel reference points at: a handle naming a channel by its place in the list.
// Handles live until the plug-in unloads and their addresses are never reused, so a reference
// kept across a change of the list names a retired handle, which the table of live objects no
// longer holds.
class ChannelHandle : public CQarnObject {
public:
    // The index is not checked here. Each use compares it with the current size of the channel
    // list.
    explicit ChannelHandle(int index) : m_iIndex(index) {}
    int Index() const { return m_iIndex; }

    CGuid GetGuid() const override { return CSelections::mstc_oGuid; }
    const char* GetTypeStr() const override { return "CSelections"; }
    // Returns 1 without touching text when there is no document or the channel no longer exists;
    // otherwise the channel's own result is passed on.
    int GetDetail(std::string& text) const override {
        return Forward([&](const CSelections& c) { return c.GetDetail(text); });
    }
    int GetBref(std::string& text) const override {
        return Forward([&](const CSelections& c) { return c.GetBref(text); });
    }
    // Copies the contents of one channel into another; the two handles keep their indices. With 6
    // channels, handle 2 copying from handle 5 overwrites channel 2. With 5 channels the same call
    // returns 1, since index 5 is past the end.
    int Copy(const CQarnObject& other) override {
        const auto* source = dynamic_cast<const ChannelHandle*>(&other);
        if (!source || !gDoc) return 1;
        // One lock covers both the range check and the copy, so the size tested is the size that
        // applies to both elements.
        std::lock_guard lock(gDoc->m_csSelections);
        const std::size_t n = gDoc->m_aSelections.size();
        if (static_cast<std::size_t>(m_iIndex) >= n || static_cast<std::size_t>(source->m_iIndex) >= n)
            return 1;
        return gDoc->m_aSelections[m_iIndex].Copy(gDoc->m_aSelections[source->m_iIndex]);
    }

private:
    template <class F>
    int Forward(F f) const {
        if (!gDoc) return 1;
        std::lock_guard lock(gDoc->m_csSelections);
        // The cast turns a negative index into a very large value, so this one comparison rejects
        // both ends of the range.
        if (static_cast<std::size_t>(m_iIndex) >= gDoc->m_aSelections.size()) return 1;
        return f(gDoc->m_aSelections[m_iIndex]);
    }
    int m_iIndex;
};

std::vector<std::unique_ptr<ChannelHandle>> gLive;     // registered, by channel index
std::vector<std::unique_ptr<ChannelHandle>> gRetired;  // kept so that no address is reused

void AddObject(const char16_t* name, std::initializer_list<CFuncInfo> methods) {
    std::vector<CObjInfo>& objects = CJsOutputWnd::GetMemberFuncsRef();
    // Runs before the object is appended, so the current size is the place the new object will
    // take: with 5 objects present, the token gets index 5. Registering a name again moves its
    // token to the later object.
    for (TokenIndex& token : gTokens)
        if (std::u16string_view(token.name) == name) token.index = static_cast<int>(objects.size());
    // This reference holds only until the next insertion into the vector, so the entry is filled
    // in straight away.
    CObjInfo& object = objects.emplace_back();
    object.m_strName = name;
    object.m_arrMethods.assign(methods);
}

// Reads the handle from the host's array at each call instead of caching it, so a value set later
// by the host is picked up. The result is null for a name outside gTokens, one not yet registered,
// or an index beyond the array.
JsValueRef ObjectHandle(const char16_t* name) {
    const std::vector<CObjInfo>& objects = CJsOutputWnd::GetMemberFuncsRef();
    for (const TokenIndex& token : gTokens)
        if (std::u16string_view(token.name) == name && token.index >= 0 &&
            static_cast<std::size_t>(token.index) < objects.size())
            return objects[token.index].m_hObject;
    return nullptr;
}

// Runs once the objects of a new context are defined.
void* AfterObjectsDefined() {
    DefineAutoZoom(ObjectHandle(u"draw"));
    return nullptr;
}

// A model view whose rebuild waits for the end of the command is rebuilt now.
void* AfterCommand() {
    if (gTree) gTree->NotifyExtCall(NotifyCommandEnd, 0);
    return nullptr;
}

// Display work of the codes without a tree (the console): done at once where a view exists.
void RunWithoutTree(unsigned code, long long param) {
    // Both are required: with either one missing, the code is dropped silently.
    if (!gDoc || !gView) return;
    switch (code) {
        case NotifyModelChanged:
            gDoc->OnModelChanged();
            break;
        case NotifySelection:
            gDoc->OnSelectionChanged(nullptr);
            break;
        case NotifyRedrawModel:
            gDoc->RedrawModel();
            break;
        case NotifyDrawings:
            // The lines are generated before the view is fitted, so that the fit comes after the
            // new drawings exist. Here the fit depends on the automatic setting; NotifyDrawingsFit
            // does it regardless.
            gDoc->GenDrawLines();
            if (gDoc->DispState().m_bAutoFit) gDoc->FitView();
            break;
        case NotifyDrawingsFit:
            gDoc->GenDrawLines();
            gDoc->FitView();
            break;
        case NotifyFitView:
            gDoc->FitView();
            break;
        default:
            break;
    }
    (void)param;
}

}  // namespace

CKorvanDoc* Doc() {
    return gDoc;
}
std::string DumpFileName(const char* suffix) {
    const std::string path = gDoc ? gDoc->GetDocPath() : std::string();
    // Only the last extension is removed: "/tmp/part.v2.dat" with the suffix "_sel.txt" gives
    // "part.v2_sel.txt".
    const std::string title = path.empty() ? "Untitled" : std::filesystem::path(path).stem().string();
    return title + suffix;
}
IKernelIndividual* Individual() {
    return gIndividual;
}
UniRst::CVarSet* ResultSet() {
    // Looked up at each call because the record's set can be replaced; callers should not hold on
    // to an earlier pointer.
    return gIndividual ? gIndividual->m_pVarSet : nullptr;
}

bool HasTree() {
    return gTree != nullptr;
}

// Without a tree only the low 15 bits choose the action, so flag bits above them do not prevent a
// match: 0x8005 is handled as 5.
void Notify(unsigned code, long long param) {
    if (gTree)
        gTree->NotifyExtCall(code, param);
    else
        RunWithoutTree(code & 0x7FFF, param);
}

IScriptView* ScriptView() {
    return gView;
}

void RunClosure(void (*fn)(void*), void* arg, bool wait) {
    if (!gTree) {
        // Here fn has finished before the call returns, whatever wait says, so an outcome it
        // shares with the caller can be read immediately.
        fn(arg);
        return;
    }
    // Allocated on the heap because a posted closure is still needed after this function returns.
    // The pointer travels as the integer parameter of the notification and is not deleted here.
    auto* closure = new ExtCallClosure{fn, arg};
    gTree->NotifyExtCall(wait ? (NotifyRunClosure | NotifyWaitFlag) : NotifyRunClosure,
                         reinterpret_cast<std::int64_t>(closure));
}

void UpdateTreeChecks() {
    if (gTree) gTree->UpdateCheck(gTree->GetDocument());
}

bool IsToken(JsValueRef value, const char16_t* name) {
    JsValueRef token = ObjectHandle(name);
    bool same = false;
    // Strict equality between objects compares identity, so a script object that merely looks like
    // the token does not match. A null value, an unregistered token or an engine error also gives
    // false.
    return value && token && JsStrictEquals(value, token, &same) == JsNoError && same;
}

void RetireChannelReferences() {
    for (auto& handle : gLive) {
        // Slots are empty for channels no reference was asked for: after requests for 0 and 3
        // only, slots 1 and 2 are null.
        if (!handle) continue;
        // Unregistering makes old references fail the live test, while moving the handle to
        // gRetired keeps its memory allocated. If it were freed, a new handle could receive the
        // same address and an old reference would name the wrong channel.
        JsUnregisterNativeObject(handle.get());
        gRetired.push_back(std::move(handle));
    }
    gLive.clear();
}

// Creates the handle on first request and reuses it until the next retirement. The index is not
// compared with the document here; ChannelOfReference does that when the reference is used.
JsValueRef ChannelReference(int index, std::string_view failText) {
    if (index < 0) return bkit::Fail(failText);
    // Must come before the slot reference is taken, since growing the vector moves its elements.
    // Index 3 on an empty list makes 4 slots, three of them left null.
    if (gLive.size() <= static_cast<std::size_t>(index)) gLive.resize(index + 1);
    std::unique_ptr<ChannelHandle>& handle = gLive[index];
    if (!handle) {
        handle = std::make_unique<ChannelHandle>(index);
        JsRegisterNativeObject(handle.get());
    }
    JsValueRef reference = nullptr;
    if (JsPointerToReference(handle.get(), &reference) != JsNoError) return bkit::Fail(failText);
    return reference;
}

// The address comes from a script, so it is only compared and not dereferenced. The live table can
// hold other kinds of native objects too, hence the second search through gLive. The result points
// into the document's list and must not be kept across a change of that list.
CSelections* ChannelOfReference(const void* address) {
    if (!gDoc || !address || !JsIsLiveNativeObject(address)) return nullptr;
    for (const auto& handle : gLive) {
        if (handle.get() != address) continue;
        // The list may have shrunk since the handle was made, so a live handle can still name a
        // channel that is gone.
        if (static_cast<std::size_t>(handle->Index()) >= gDoc->m_aSelections.size()) return nullptr;
        return &gDoc->m_aSelections[handle->Index()];
    }
    return nullptr;
}

}  // namespace vistal

extern "C" __attribute__((visibility("default"))) int InitJsInterface(IKernelCommon* common,
                                                                      IKernelIndividual* individual) {
    using namespace vistal;
    // A null common record leaves document, tree and view null, which the accessors report as null
    // and the notification routines tolerate.
    gDoc = common ? common->m_pDoc : nullptr;
    gTree = common ? common->m_pDispCtrl : nullptr;
    gView = common ? common->m_pScriptView : nullptr;
    gIndividual = individual;
    // Indices left from an earlier call would refer to places in a previous object array, so they
    // are cleared before AddObject sets them again.
    for (TokenIndex& token : gTokens) token.index = -1;
    ResetDrawColour();
    CloseRecording();
    RetireChannelReferences();
    bkit::SetCommon(common);

    // DefineAutoZoom needs the handle of the draw object, which is available only after a
    // context's objects are defined, so it is deferred to this hook.
    CJsOutputWnd::GetPostFuncsRef().push_back(AfterObjectsDefined);
    CJsOutputWnd::GetCommandEndFuncsRef().push_back(AfterCommand);
    std::vector<CFuncInfo>& globals = CJsOutputWnd::GetGlobalFuncsRef();
    for (const CFuncInfo& f : std::initializer_list<CFuncInfo>{
             {u"DelVar", DelVar},
             {u"DefVar2", DefVar2},
             {u"PutStep3", PutStep3},
             {u"PutStep2", PutStep2},
             {u"abort", Abort},
             {u"pause", Pause},
             {u"alert", Alert},
             {u"msg", Msg},
             {u"sleep", Sleep},
             {u"PickFile", PickFile},
             {u"SetCurDir", SetCurDir},
             {u"cd", SetCurDir},
             {u"GetCurDir", GetCurDir},
             {u"pwd", Pwd},
             {u"sys", Sys},
             {u"ActiveXObject", ActiveXObject},
             {u"refcopy", RefCopy},
             {u"Timer", Timer},
         })
        globals.push_back(f);

    AddObject(u"result", {{u"import", ResultImport},
                          {u"dump", ResultDump},
                          {u"clear", ResultClear},
                          {u"GetStepNum", ResultGetStepNum},
                          {u"ShowStep", ResultShowStep}});
    AddObject(u"doc", {{u"ReadPar", DocReadPar},
                       {u"ImpGmsh3D", DocImpGmsh3D},
                       {u"CalcDone", DocCalcDone},
                       {u"ClearResult", ResultClear}});
    // The meshing plug-in, loaded later, registers its own `mesh`, which then takes the name.
    AddObject(u"mesh", {{u"refresh", MeshRefresh}, {u"dump", MeshDump}});
    // ZoomAll shares the handler of Zoom: with no argument either name fits the view, and with one
    // number either scales it.
    AddObject(u"view", {{u"SetActive", view::SetActive},
                        {u"SetBkColor", view::SetBkColor},
                        {u"Pan", view::Pan},
                        {u"Zoom", view::Zoom},
                        {u"ZoomAll", view::Zoom},
                        {u"Rotate", view::Rotate},
                        {u"RotateR", view::RotateR},
                        {u"Cut", view::Cut},
                        {u"Section", view::Section},
                        {u"SaveJpeg", view::SaveJpeg},
                        {u"SaveTiff", view::SaveTiff},
                        {u"BeginRec", view::BeginRec},
                        {u"RecFrame", view::RecFrame},
                        {u"EndRec", view::EndRec}});
    AddObject(u"vwctrl", {{u"Update", VwctrlUpdate}});
    // These objects have no methods; scripts pass them as arguments, and handlers recognise the
    // ones listed in gTokens by identity.
    for (const char16_t* token : {u"node", u"elem", u"face", u"intface", u"edge", u"add", u"sub", u"inter"})
        AddObject(token, {});
    AddObject(u"sel", {{u"ref", sel::ref},
                       {u"dump", sel::dump},
                       {u"restore", sel::restore},
                       {u"box", sel::box},
                       {u"cyl", sel::cyl},
                       {u"sphere", sel::sphere},
                       {u"pick", sel::pick},
                       {u"set", sel::set},
                       {u"ren", sel::ren},
                       {u"chn", sel::chn},
                       {u"name", sel::name},
                       {u"size", sel::size},
                       {u"resize", sel::resize},
                       {u"new", sel::new_},
                       {u"add", sel::add},
                       {u"sub", sel::sub},
                       {u"inter", sel::inter},
                       {u"group", sel::group}});
    // Separate from the methods of the same names on draw: these are global objects that serve as
    // argument values.
    for (const char16_t* token : {u"point", u"line3d", u"polygon"}) AddObject(token, {});
    // The name must stay equal to the "draw" entry in gTokens, or AfterObjectsDefined would hand
    // DefineAutoZoom a null object.
    AddObject(u"draw", {{u"Set", draw::Set},
                        {u"Get", draw::Get},
                        {u"clear", draw::clear},
                        {u"SetColor", draw::setcolor},
                        {u"setcolor", draw::setcolor},
                        {u"point", draw::point},
                        {u"line3d", draw::line3d},
                        {u"polygon", draw::polygon},
                        {u"commit", draw::commit}});
    return 1;
}
