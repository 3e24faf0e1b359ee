/*
 * Keeps the display tree of a document: it builds the items for views, switches, groups, types and
 * results, keeps their marks in step with the document's display state, and carries out
 * notification codes sent by the engine. FillWnd must run first, as the group and result lists
 * hang below items it creates. Codes pass through NotifyExtCall, by way of the channel when one is
 * set, to HandleNotify, which takes a lock before OnNotifyExtCall acts on the document. Model
 * rebuilds can be put off and are made up for before a later code is handled, or by the settle
 * calls around a run.
 */
#include "runtime/document/disp_ctrl.h"

#include <algorithm>

#include "runtime/document/disp_document.h"
#include "runtime/document/result_server.h"

namespace {

struct TreeText {
    int id;
    const char* english;
    const char* chinese;
};

// Text searches this table by id, so the order of the rows does not matter, but an id used in
// FillWnd needs a row here or its item appears without text.
constexpr TreeText kTexts[] = {
    {61458, "Sight", "视图"},
    {61466, "Full Sight", "全视野"},
    {61467, "Plan View", "平面视图"},
    {61468, "Front View", "前视图"},
    {61469, "Top View", "顶视图"},
    {61470, "Left View", "左视图"},
    {61471, "Iso View", "立体视图"},
    {61472, "View 1", "视图 1"},
    {61473, "View 2", "视图 2"},
    {61474, "View Control", "显示控制"},
    {61475, "Show", "显示"},
    {61476, "Element Frame", "单元网格"},
    {61477, "Boundary Conditions", "边界条件"},
    {61478, "Displacements", "显示位移"},
    {61491, "Particle Scaling", "颗粒缩放"},
    {61479, "Hide Excavated", "不显示开挖部分"},
    {61480, "Color Control", "颜色控制"},
    {61481, "Linear Render", "线性晕染"},
    {61482, "Quadric Render", "二次方晕染"},
    {61483, "Contour Render", "轮廓图"},
    {61489, "Group Visibility", "组"},
    {61490, "Type Visibility", "类别"},
    {61486, "Render", "渲染"},
    {61487, "Model", "模型"},
    {61488, "Result", "结果"},
};

constexpr int kResultIcon = 14;
constexpr int kComponentIcon = 15;
constexpr int kTagIcon = 27;
constexpr int kSwatchCount = 40;

}  // namespace

CDispCtrl::CDispCtrl() = default;

CDispCtrl::~CDispCtrl() {
    // The channel may outlive this object, so it must not keep a handler that points to it.
    if (m_pChannel) m_pChannel->SetHandler(nullptr);
}

std::string CDispCtrl::Text(int stringId) const {
    for (const TreeText& t : kTexts)
        if (t.id == stringId) return m_iLanguage == 1 ? t.chinese : t.english;
    return {};
}

// The old channel is detached before the new one is attached, so this object is the handler of one
// channel at a time. Null is allowed: NotifyExtCall then handles codes directly on the calling
// thread.
void CDispCtrl::SetChannel(CNotifyChannel* channel) {
    if (m_pChannel) m_pChannel->SetHandler(nullptr);
    m_pChannel = channel;
    if (m_pChannel) m_pChannel->SetHandler(this);
}

// A null parent stands for the hidden root. The item goes right after insertAfter, or to the end
// when that is null or not a child of parent. The returned pointer is owned by the tree and stays
// valid when siblings are added, because the vector moves only the unique_ptrs; it dies with the
// item or any of its ancestors.
HTREEITEM CDispCtrl::InsertItemState(const std::string& text, int image, int selImage, int state,
                                     HTREEITEM parent, HTREEITEM insertAfter) {
    if (!parent) parent = &m_oRoot;
    auto item = std::make_unique<CTreeItem>();
    item->m_sText = text;
    item->m_iImage = image;
    item->m_iSelImage = selImage;
    item->m_iState = state;
    item->m_pParent = parent;
    HTREEITEM raw = item.get();
    auto& children = parent->m_vChildren;
    auto pos = children.end();
    if (insertAfter) {
        auto it = std::find_if(children.begin(), children.end(),
                               [insertAfter](const auto& c) { return c.get() == insertAfter; });
        if (it != children.end()) pos = it + 1;
    }
    children.insert(pos, std::move(item));
    return raw;
}

namespace {

// Walks up from item through its parents. An item counts as containing itself, so DeleteChildItems
// excludes its own item separately.
bool Contains(HTREEITEM root, HTREEITEM item) {
    for (HTREEITEM p = item; p; p = p->m_pParent)
        if (p == root) return true;
    return false;
}

}  // namespace

// Clears the result table and the selection where they point below item, while the parent links
// needed for that test still exist, and then destroys the children. Other stored handles are not
// cleared here, so whoever deletes their items must replace them, as FillWnd does.
void CDispCtrl::DeleteChildItems(HTREEITEM item) {
    if (!item) return;
    for (HTREEITEM& h : m_ahResult)
        if (h && h != item && Contains(item, h)) h = nullptr;
    if (m_hSelected && m_hSelected != item && Contains(item, m_hSelected)) m_hSelected = nullptr;
    item->m_vChildren.clear();
}

HTREEITEM CDispCtrl::GetResultItem(int index) const {
    return index >= 0 && index < kResultItems ? m_ahResult[index] : nullptr;
}

// Rebuilds the fixed part of the tree from nothing and replaces the stored handles. The marks set
// here are starting values that UpdateCheck later brings in line with the document. Groups, types
// and results are left empty for CreateGrpTree and the Fill methods.
void CDispCtrl::FillWnd() {
    DeleteChildItems(&m_oRoot);
    m_hSelected = nullptr;
    auto add = [this](int id, HTREEITEM parent, int icon, int state, std::int64_t data) {
        HTREEITEM h = InsertItemState(Text(id), icon, icon, state, parent);
        h->m_nData = data;
        return h;
    };
    HTREEITEM sight = add(61458, nullptr, 0, TS_NONE, 0);
    add(61466, sight, 2, TS_NONE, 101);
    HTREEITEM plan = add(61467, sight, 1, TS_NONE, 0);
    add(61468, plan, 3, TS_NONE, 102);
    add(61469, plan, 4, TS_NONE, 103);
    add(61470, plan, 5, TS_NONE, 104);
    HTREEITEM iso = add(61471, sight, 1, TS_NONE, 0);
    add(61472, iso, 6, TS_NONE, 105);
    add(61473, iso, 7, TS_NONE, 106);
    HTREEITEM control = add(61474, nullptr, 8, TS_NONE, 0);
    HTREEITEM show = add(61475, control, 8, TS_NONE, 0);
    m_hFrameItem = add(61476, show, 9, TS_UNCHECKED, 203);
    m_hBoundaryItem = add(61477, show, 10, TS_CHECKED, 204);
    m_hDisplaceItem = add(61478, show, 11, TS_UNCHECKED, 205);
    m_hParticleItem = add(61491, show, 28, TS_UNCHECKED, 214);
    m_hHideItem = add(61479, show, 22, TS_UNCHECKED, 206);
    // The folder carries the data of hide-excavated: the space key on it toggles that switch.
    HTREEITEM colour = add(61480, control, 12, TS_NONE, 206);
    // The position in m_ahRender is the value of m_iRenderMode, which UpdateCheck relies on;
    // reordering the handles would mark the wrong mode.
    m_ahRender[0] = add(61481, colour, 19, TS_RADIO_OFF, 211);
    m_ahRender[1] = add(61482, colour, 20, TS_RADIO_ON, 212);
    m_ahRender[2] = add(61483, colour, 21, TS_RADIO_OFF, 213);
    show->m_bExpanded = true;
    m_hGroupRoot = add(61489, nullptr, 25, TS_NONE, 0);
    m_hTagRoot = add(61490, nullptr, 26, TS_NONE, 0);
    HTREEITEM render = add(61486, nullptr, 8, TS_NONE, 0);
    m_hModelItem = add(61487, render, 13, TS_RADIO_ON, 300);
    m_hResultRoot = add(61488, render, kResultIcon, TS_NONE, 0);
    render->m_bExpanded = true;
    sight->m_bExpanded = true;
}

// Replaces both visibility lists. An item's data holds its index in the list passed in, offset by
// 2000 for groups and 1000 for types: the third group gets 2002, the third type 1002. The order of
// the vectors must therefore match the indices used by whoever reads the data.
void CDispCtrl::CreateGrpTree(const std::vector<CTreeVisEntry>& groups,
                              const std::vector<CTreeVisEntry>& tags) {
    if (!m_hGroupRoot || !m_hTagRoot) return;
    DeleteChildItems(m_hGroupRoot);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // Swatches repeat after kSwatchCount groups: index 39 takes the last one, index 40 the
        // first again.
        int swatch = m_iFirstSwatch + static_cast<int>(i % kSwatchCount);
        HTREEITEM h = InsertItemState(groups[i].m_sName, swatch, swatch,
                                      groups[i].m_bShown ? TS_CHECKED : TS_UNCHECKED, m_hGroupRoot);
        h->m_nData = 2000 + static_cast<std::int64_t>(i);
    }
    DeleteChildItems(m_hTagRoot);
    for (std::size_t i = 0; i < tags.size(); ++i) {
        HTREEITEM h = InsertItemState(tags[i].m_sName, kTagIcon, kTagIcon,
                                      tags[i].m_bShown ? TS_CHECKED : TS_UNCHECKED, m_hTagRoot);
        h->m_nData = 1000 + static_cast<std::int64_t>(i);
    }
}

// Copies the document's display state into the marks; the state itself is not changed. For the
// model and result radio items it compares with the mode and index remembered from last time, so
// that just the item left and the item entered are touched instead of the whole result list.
void CDispCtrl::UpdateCheck(IDispDocument* doc) {
    if (!doc) return;
    CDispDocState& s = doc->DispState();
    SetItemCheck(m_hFrameItem, s.m_bShowFrame ? TS_CHECKED : TS_UNCHECKED);
    SetItemCheck(m_hBoundaryItem, s.m_bShowBoundary ? TS_CHECKED : TS_UNCHECKED);
    SetItemCheck(m_hHideItem, s.m_bHideExcavated ? TS_CHECKED : TS_UNCHECKED);
    // A scale counts as switched on when it differs from its neutral value, which is 0 for
    // displacements and 1 for particles.
    SetItemCheck(m_hDisplaceItem, s.m_dDispScale != 0.0 ? TS_CHECKED : TS_UNCHECKED);
    SetItemCheck(m_hParticleItem, s.m_dParticleScale != 1.0 ? TS_CHECKED : TS_UNCHECKED);
    for (int i = 0; i < 3; ++i)
        SetItemCheck(m_ahRender[i], i == s.m_iRenderMode ? TS_RADIO_ON : TS_RADIO_OFF);

    // A change of mode clears the mark belonging to the old mode, using the remembered result
    // index because m_iShownVar may already hold the new one.
    if (s.m_iShowMode != m_iLastMode) {
        if (m_iLastMode == 0)
            SetItemCheck(m_hModelItem, TS_RADIO_OFF);
        else if (m_iLastMode == 1)
            SetItemCheck(GetResultItem(m_iLastResult), TS_RADIO_OFF);
        if (s.m_iShowMode == 0)
            SetItemCheck(m_hModelItem, TS_RADIO_ON);
        else if (s.m_iShowMode == 1)
            SetItemCheck(GetResultItem(s.m_iShownVar), TS_RADIO_ON);
    } else if (m_iLastMode == 1 && s.m_iShownVar != m_iLastResult) {
        SetItemCheck(GetResultItem(m_iLastResult), TS_RADIO_OFF);
        if (s.m_bDynStreamOpen) SetItemCheck(GetResultItem(s.m_iShownVar), TS_RADIO_ON);
    }
    m_iLastMode = s.m_iShowMode;
    m_iLastResult = s.m_iShownVar;
}

void CDispCtrl::SetDisplaceMark(IDispDocument* doc) {
    if (doc) SetItemCheck(m_hDisplaceItem, doc->DispState().m_dDispScale != 0.0 ? TS_CHECKED : TS_UNCHECKED);
}

// Replaces the result folder with an empty one and forgets the old result items. It does nothing
// before FillWnd, since the new folder needs the parent of the model item.
void CDispCtrl::NewResultRoot() {
    if (!m_hModelItem) return;
    HTREEITEM render = m_hModelItem->m_pParent;
    if (m_hResultRoot) {
        DeleteChildItems(m_hResultRoot);
        auto& siblings = render->m_vChildren;
        HTREEITEM old = m_hResultRoot;
        // DeleteChildItems keeps a selection on the folder itself, so that case is cleared here
        // before the folder is destroyed.
        if (m_hSelected == old) m_hSelected = nullptr;
        siblings.erase(
            std::remove_if(siblings.begin(), siblings.end(), [old](const auto& c) { return c.get() == old; }),
            siblings.end());
    }
    for (HTREEITEM& h : m_ahResult) h = nullptr;
    m_hResultRoot = InsertItemState(Text(61488), kResultIcon, kResultIcon, TS_NONE, render);
}

// Result items beyond the table are left out, so item data stays within 301-999.
void CDispCtrl::FillUniRst(const UniRst::CVarSet* set, IDispDocument* doc) {
    SetDisplaceMark(doc);
    NewResultRoot();
    if (!m_hResultRoot || !set) return;
    int k = 0;
    for (std::uint64_t v = 0; v < set->GetSize(); ++v) {
        const UniRst::CBaseVar* var = set->GetVar(v);
        HTREEITEM h = InsertItemState(var->GetName(), kResultIcon, kResultIcon, TS_NONE, m_hResultRoot);
        for (int c = 0; c < var->GetCompCount() && k < kResultItems - 1; ++c, ++k) {
            HTREEITEM item =
                InsertItemState(var->GetCompName(c), kComponentIcon, kComponentIcon, TS_RADIO_OFF, h);
            item->m_nData = kFirstResultData + k;
            m_ahResult[k] = item;
        }
    }
    m_hResultRoot->m_bExpanded = true;
}

// Builds the same flat numbering from the store's step descriptions, with no snapshot needed. The
// old list is removed even when there is no store, which leaves an empty folder.
void CDispCtrl::FillUvr(IDispDocument* doc) {
    SetDisplaceMark(doc);
    NewResultRoot();
    UniRst::CUniResultSvr* server = doc ? doc->ResultServer() : nullptr;
    if (!m_hResultRoot || !server) return;
    int k = 0;
    for (const UniRst::StepVarDesc& d : server->GetStepVars()) {
        HTREEITEM h = InsertItemState(d.sName, kResultIcon, kResultIcon, TS_NONE, m_hResultRoot);
        for (std::size_t c = 0; c < d.vCompNames.size() && k < kResultItems - 1; ++c, ++k) {
            HTREEITEM item =
                InsertItemState(d.vCompNames[c], kComponentIcon, kComponentIcon, TS_RADIO_OFF, h);
            item->m_nData = kFirstResultData + k;
            m_ahResult[k] = item;
        }
    }
    m_hResultRoot->m_bExpanded = true;
}

// Lists the names directly below the result folder without variable headings, so a result index is
// simply the position in names.
void CDispCtrl::FillTreeResult(const std::vector<std::string>& names, IDispDocument* doc) {
    SetDisplaceMark(doc);
    NewResultRoot();
    if (!m_hResultRoot) return;
    for (int k = 0; k < static_cast<int>(names.size()) && k < kResultItems - 1; ++k) {
        HTREEITEM item =
            InsertItemState(names[k], kComponentIcon, kComponentIcon, TS_RADIO_OFF, m_hResultRoot);
        item->m_nData = kFirstResultData + k;
        m_ahResult[k] = item;
    }
    m_hResultRoot->m_bExpanded = true;
}

// Moves the radio mark and the state to a result but draws nothing; the caller has to generate the
// picture. The old mark is cleared before m_iShownVar is overwritten, as that index is the sole
// way back to the old item.
void CDispCtrl::SetShowResult(IDispDocument* doc, int index) {
    if (!doc) return;
    CDispDocState& s = doc->DispState();
    if (s.m_iShowMode == 0) {
        SetItemCheck(m_hModelItem, TS_RADIO_OFF);
        s.m_iShowMode = 1;
    } else if (s.m_iShowMode == 1) {
        SetItemCheck(GetResultItem(s.m_iShownVar), TS_RADIO_OFF);
    }
    s.m_iShownVar = index;
    SetItemCheck(GetResultItem(index), TS_RADIO_ON);
}

// Unlike SetShowResult this also updates the views, and it returns early when the model is already
// shown.
void CDispCtrl::SetShowModel(IDispDocument* doc) {
    if (!doc) return;
    CDispDocState& s = doc->DispState();
    if (s.m_iShowMode == 0) return;
    SetItemCheck(GetResultItem(s.m_iShownVar), TS_RADIO_OFF);
    s.m_iShowMode = 0;
    SetItemCheck(m_hModelItem, TS_RADIO_ON);
    doc->UpdateAllViews(0);
}

void CDispCtrl::NotifyExtCall(std::uint64_t code, std::int64_t param) {
    // The low 15 bits are the code proper: 0x8005 gives 5. The channel receives the full value,
    // while direct handling gets the bare code.
    const std::uint64_t bare = code & 0x7FFF;
    if (bare == NotifyModelChanged || bare == NotifyModelChangedLater) m_bChangedSinceRun = true;
    if (m_pChannel) {
        m_pChannel->NotifyExtCall(code, param);
        return;
    }
    HandleNotify(code & 0x7FFF, param);
}

void CDispCtrl::HandleNotify(std::uint64_t code, std::int64_t param) {
    std::lock_guard lock(m_csNotify);
    OnNotifyExtCall(code, param);
}

void CDispCtrl::OnNotifyExtCall(std::uint64_t code, std::int64_t param) {
    IDispDocument* doc = m_pDoc;
    if (!doc) {
        m_bModelChangeWaiting = false;
        // The closure is owned by the notification, so without a document it is deleted unrun
        // rather than leaked.
        if (code == NotifyRunClosure) delete reinterpret_cast<ExtCallClosure*>(param);
        return;
    }
    // Every other code sees the model view of the changes before it.
    if (code == NotifyModelChangedLater) {
        // Only a flag is set, so several such codes in a row cost a single rebuild when the next
        // flushing code arrives.
        m_bModelChangeWaiting = true;
        return;
    }
    // Leaves before the flush below, so a finished command does not force the waiting rebuild
    // unless that was asked for.
    if (code == NotifyCommandEnd && !m_bRebuildAtCommandEnd) return;
    // NotifyModelChanged is left out because it rebuilds in its own case; flushing first would do
    // the work twice.
    if (code != NotifyModelChanged) FlushModelChange();
    CDispDocState& s = doc->DispState();
    switch (code) {
        case NotifyModelChanged:
            m_bModelChangeWaiting = false;
            doc->OnModelChanged();
            break;
        case NotifyResultStep: {
            UniRst::CUniResultSvr* server = doc->ResultServer();
            if (!server) break;
            // Held while the snapshot is read, so the tree is filled and the step number taken
            // from one state of the store.
            std::unique_lock result(server->m_csResult);
            UniRst::CVarSet* newest = server->GetNewestSnapshot();
            if (!newest) {
                // A step published in blocks has no snapshot: it is shown from the file pair.
                if (server->GetStepCount() <= 0 || !server->IsFileOpen()) break;
                // Copied while the lock is held, since m_nNewestStep may move on once it is
                // released.
                const std::int64_t step = server->m_nNewestStep;
                result.unlock();
                s.m_iResultSource = 1;
                s.m_iShowMode = 1;
                s.m_nShownStep = -1;
                if (server->SetCurDrawingStep(step) != 0) break;
                m_iLastMode = 1;
                m_iLastResult = s.m_iShownVar;
                doc->UpdateStepCombo(s.m_nShownStep);
                break;
            }
            // The tree is refilled before SetShowResult, which has to mark an item of the new
            // list.
            FillUniRst(newest, doc);
            s.m_iResultSource = 1;  // a committed step is shown from the store, also after a stream
            SetShowResult(doc, s.m_iShownVar);
            s.m_nShownStep = server->m_nNewestStep;
            s.m_iShowMode = 1;
            // The remembered mode and index are set to match the marks just made, so the next
            // UpdateCheck sees no change.
            m_iLastMode = 1;
            m_iLastResult = s.m_iShownVar;
            doc->GenResultPrims(false);
            doc->UpdateStepCombo(s.m_nShownStep);
            break;
        }
        case NotifyCalcDone:
            doc->OnCalcDone();
            break;
        case NotifyDynResult:
            doc->ShowDynResult();
            break;
        case NotifySelection:
            doc->OnSelectionChanged(reinterpret_cast<const std::uint8_t*>(param));
            break;
        case NotifyRedrawModel:
            doc->RedrawModel();
            break;
        case NotifyResetResults:
            doc->ResetRstSvr();
            // The selection moves to the model item before NewResultRoot destroys the result items
            // it may point to.
            m_hSelected = m_hModelItem;
            s.m_iShowMode = 0;
            SetItemCheck(m_hModelItem, TS_RADIO_ON);
            NewResultRoot();
            m_iLastMode = 0;
            break;
        case NotifyDrawings:
            doc->GenDrawLines();
            if (s.m_bAutoFit) doc->FitView();
            break;
        case NotifyRunClosure: {
            // Takes ownership before the call, so the closure is freed even if its function is
            // null or throws. It runs under the notification lock when it came through
            // HandleNotify.
            std::unique_ptr<ExtCallClosure> closure(reinterpret_cast<ExtCallClosure*>(param));
            if (closure && closure->pfnRun) closure->pfnRun(closure->pArg);
            break;
        }
        case NotifyPick:
            doc->DoSelPick(static_cast<int>(param));
            break;
        case NotifyFitView:
            doc->FitView();
            break;
        case NotifyDrawingsFit:
            doc->GenDrawLines();
            doc->FitView();
            break;
        // NotifySettleView has no case of its own: the flush ahead of the switch is all it needs.
        default:
            break;
    }
}

// Makes up a waiting rebuild at once on the calling thread, under the same lock as the
// notifications so the two cannot overlap.
void CDispCtrl::SettleModelView() {
    std::lock_guard lock(m_csNotify);
    FlushModelChange();
}

// Arms one settling of the view for this run if the model changed since the last armed run. The
// flag is read and cleared in one step, so a change reported at that moment counts for this run or
// the next. Without a channel the flag is left untouched.
void CDispCtrl::BeginRun() {
    // Without a channel every code has run already; a headless host keeps its deferred rebuild.
    m_bSettleDue = m_pChannel && m_bChangedSinceRun.exchange(false);
    if (m_bSettleDue)
        m_oSettleAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSettleAfterMs);
}

// Meant to be called repeatedly during a run. Once the time set by BeginRun has passed it settles
// the view, at most once per BeginRun, and returns the seconds that took; otherwise it returns 0,
// so a caller can keep this time apart from the calculation.
double CDispCtrl::AfterRunCycle() {
    if (!m_bSettleDue) return 0.0;
    const auto now = std::chrono::steady_clock::now();
    if (now < m_oSettleAt) return 0.0;
    m_bSettleDue = false;
    // The channel is not tested again, because m_bSettleDue is set only when there is one; it must
    // stay in place from BeginRun to EndRun.
    m_pChannel->Settle(kSettleWaitMs);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - now).count();
}

// Covers a run that ended before the settle time was reached: the request is sent as a
// notification code instead of calling Settle.
void CDispCtrl::EndRun() {
    if (!m_bSettleDue) return;
    m_bSettleDue = false;
    m_pChannel->NotifyExtCall(NotifySettleView, 0);
}

void CDispCtrl::FlushModelChange() {
    if (!m_bModelChangeWaiting) return;
    // Cleared before the rebuild, so a change reported while OnModelChanged runs sets the flag
    // again and is not lost.
    m_bModelChangeWaiting = false;
    if (m_pDoc) m_pDoc->OnModelChanged();
}
