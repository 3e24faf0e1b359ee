// The model and result tree: its items as data (text, icon, state image, item data, children) and
// the handler of the notification channel. The GUI shell mirrors the items in its tree widget;
// every operation but NotifyExtCall runs on the GUI thread. One tree exists per model frame.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/document/notify_channel.h"

class IDispDocument;
namespace UniRst {
class CVarSet;
}

// State images of tree items.
enum TREE_STATE : int {
    TS_NONE = 0,
    TS_UNCHECKED = 1,
    TS_CHECKED = 2,
    TS_CHECKED_GREY = 3,
    TS_CHECK_DISABLED = 4,
    TS_RADIO_OFF = 5,
    TS_RADIO_ON = 6,
    TS_RADIO_DISABLED = 7,
};

struct CTreeItem {
    std::string m_sText;
    int m_iImage = 0;
    int m_iSelImage = 0;
    int m_iState = TS_NONE;
    std::int64_t m_nData = 0;
    bool m_bExpanded = false;
    CTreeItem* m_pParent = nullptr;
    std::vector<std::unique_ptr<CTreeItem>> m_vChildren;
};
using HTREEITEM = CTreeItem*;

// A group or tag as the visibility lists show it.
struct CTreeVisEntry {
    std::string m_sName;
    bool m_bShown = true;
};

class CDispCtrl : public INotifyHandler {
public:
    static constexpr int kResultItems = 700;
    static constexpr int kFirstResultData = 301;

    CDispCtrl();
    ~CDispCtrl() override;
    CDispCtrl(const CDispCtrl&) = delete;
    CDispCtrl& operator=(const CDispCtrl&) = delete;

    // 0 English, 1 Chinese (Simplified): the language of the fixed texts.
    void SetLanguage(int language) { m_iLanguage = language; }
    void SetDocument(IDispDocument* doc) { m_pDoc = doc; }
    IDispDocument* GetDocument() const { return m_pDoc; }
    // The channel that carries NotifyExtCall to the GUI thread; without one codes run at once.
    void SetChannel(CNotifyChannel* channel);

    void NotifyExtCall(std::uint64_t code, std::int64_t param);
    void HandleNotify(std::uint64_t code, std::int64_t param) override;
    // Off: a model change still waiting at NotifyCommandEnd stays waiting until the next other
    // code or SettleModelView (a headless host, where nothing may read the view again).
    void SetRebuildAtCommandEnd(bool rebuild) { m_bRebuildAtCommandEnd = rebuild; }
    // Rebuilds a waiting model change now, as the next code would.
    void SettleModelView();
    // The engine's run of cycles and the view of a model changed since the last run. A run that
    // lasts kSettleAfterMs waits there (at most kSettleWaitMs) until the host has built and drawn
    // the view, so that the rebuild and the drawing do not share the cores with the rest of the
    // run; a shorter run never waits (a wait would cost more than it saves), and as it ends the
    // host builds and draws the view while the engine goes on. Engine thread.
    void BeginRun();
    double AfterRunCycle();  // after each cycle of the run: the seconds it waited
    void EndRun();
    static constexpr int kSettleAfterMs = 30;
    static constexpr int kSettleWaitMs = 2000;

    void FillWnd();
    void CreateGrpTree(const std::vector<CTreeVisEntry>& groups, const std::vector<CTreeVisEntry>& tags);
    void UpdateCheck(IDispDocument* doc);
    void FillUniRst(const UniRst::CVarSet* set, IDispDocument* doc);
    void FillUvr(IDispDocument* doc);
    void FillTreeResult(const std::vector<std::string>& names, IDispDocument* doc);
    void SetShowResult(IDispDocument* doc, int index);
    void SetShowModel(IDispDocument* doc);

    HTREEITEM InsertItemState(const std::string& text, int image, int selImage, int state, HTREEITEM parent,
                              HTREEITEM insertAfter = nullptr);
    void DeleteChildItems(HTREEITEM item);
    int GetItemCheck(HTREEITEM item) const { return item ? item->m_iState : 0; }
    void SetItemCheck(HTREEITEM item, int state) {
        if (item) item->m_iState = state;
    }

    HTREEITEM GetRoot() { return &m_oRoot; }
    HTREEITEM GetSelectedItem() const { return m_hSelected; }
    HTREEITEM GetModelItem() const { return m_hModelItem; }
    HTREEITEM GetResultRoot() const { return m_hResultRoot; }
    HTREEITEM GetGroupRoot() const { return m_hGroupRoot; }
    HTREEITEM GetTagRoot() const { return m_hTagRoot; }
    HTREEITEM GetResultItem(int index) const;
    int GetFirstSwatch() const { return m_iFirstSwatch; }

protected:
    void OnNotifyExtCall(std::uint64_t code, std::int64_t param);
    // Rebuilds the model view of a NotifyModelChangedLater still waiting.
    void FlushModelChange();
    void NewResultRoot();
    void SetDisplaceMark(IDispDocument* doc);
    std::string Text(int stringId) const;

    int m_iLastMode = 0;
    int m_iLastResult = -1;
    int m_iFirstSwatch = 31;  // 29 icons, then the black and the white swatch
    int m_iLanguage = 0;
    CTreeItem m_oRoot;
    HTREEITEM m_hSelected = nullptr;
    HTREEITEM m_hGroupRoot = nullptr;
    HTREEITEM m_hTagRoot = nullptr;
    HTREEITEM m_hFrameItem = nullptr;
    HTREEITEM m_hBoundaryItem = nullptr;
    HTREEITEM m_hDisplaceItem = nullptr;
    HTREEITEM m_hParticleItem = nullptr;
    HTREEITEM m_hHideItem = nullptr;
    HTREEITEM m_hModelItem = nullptr;
    HTREEITEM m_hResultRoot = nullptr;
    HTREEITEM m_ahResult[kResultItems] = {};
    HTREEITEM m_ahRender[3] = {};
    std::recursive_mutex m_csNotify;
    IDispDocument* m_pDoc = nullptr;
    CNotifyChannel* m_pChannel = nullptr;
    bool m_bModelChangeWaiting = false;           // a NotifyModelChangedLater not yet rebuilt
    std::atomic<bool> m_bChangedSinceRun{false};  // a model change notified since BeginRun
    bool m_bSettleDue = false;                    // the running run's view not yet settled
    std::chrono::steady_clock::time_point m_oSettleAt;
    bool m_bRebuildAtCommandEnd = true;
};
