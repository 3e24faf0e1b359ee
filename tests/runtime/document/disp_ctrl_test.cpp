/*
 * Drives the display control tree through a fake document, a fake host and a result server, then
 * checks what ends up in the tree items and in the document. Notifications reach CDispCtrl
 * directly through NotifyExtCall or from the server's CommitBuffer, which is handled at once
 * without a channel and on ProcessPending with the console channel. Items are identified by their
 * m_nData numbers, and their marks are read through GetItemCheck or m_iState. The later tests
 * follow the order of handled codes in the fake document's log and, for runs, the posts and
 * settles recorded by a channel of their own.
 */
#include "runtime/document/disp_ctrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "fake_document.h"

namespace {

using Stress = UniRst::TVar<3, 1, double, 41, 1>;
using Flag = UniRst::TVar<1, 1, char, 42, 1>;

struct Names {
    Names() {
        // The position in the list is the component index, so with both variables committed,
        // Stress takes result items 0 to 2 and Flag takes item 3.
        Stress::SetNames("PrincipalStress", {"Min", "Mid", "Max"});
        Flag::SetNames("Availability", {"Used"});
    }
};
// Constructed during static initialization, so both variables have their names before main starts
// the first test.
const Names kNames;

// Goes one level down by index. at() throws for a missing child, so a tree of the wrong shape
// fails the test instead of reading past the vector. The parent still owns the returned item, so
// the pointer is good only while the parent keeps that child.
HTREEITEM Child(HTREEITEM parent, std::size_t i) {
    return parent->m_vChildren.at(i).get();
}

class Tree : public ::testing::Test {
protected:
    // The declaration order of the members matters here: dir must exist before doc, whose path
    // lies inside it. The server is made in the body, once common points to the tree and the host,
    // and the document gets a plain pointer to it for ResultServer().
    Tree() : doc(3, dir.File("tree.qvx")) {
        common.m_pDispCtrl = &tree;
        common.m_pHost = &host;
        server = std::make_unique<UniRst::CUniResultSvr>(&doc, &common);
        doc.server = server.get();
        tree.SetDocument(&doc);
        tree.FillWnd();
    }
    TempDir dir;
    FakeHost host;
    IKernelCommon common;
    FakeDocument doc;
    CConsoleNotifyChannel channel;
    CDispCtrl tree;
    // Declared last and therefore destroyed first, while the document and kernel record whose
    // addresses it received still exist and before dir removes the folder.
    std::unique_ptr<UniRst::CUniResultSvr> server;
};

TEST_F(Tree, FixedItems) {
    HTREEITEM root = tree.GetRoot();
    ASSERT_EQ(root->m_vChildren.size(), 5u);
    EXPECT_EQ(Child(root, 0)->m_sText, "Sight");
    EXPECT_EQ(Child(Child(root, 0), 0)->m_nData, 101);
    HTREEITEM render = Child(root, 4);
    EXPECT_EQ(render->m_sText, "Render");
    EXPECT_EQ(tree.GetModelItem()->m_nData, 300);
    EXPECT_EQ(tree.GetItemCheck(tree.GetModelItem()), TS_RADIO_ON);
    EXPECT_EQ(tree.GetResultRoot(), Child(render, 1));
    HTREEITEM colour = Child(Child(root, 1), 1);
    EXPECT_EQ(colour->m_nData, 206);  // the space key on it toggles hide-excavated
    EXPECT_EQ(tree.GetItemCheck(Child(colour, 1)), TS_RADIO_ON);
    // A control without a document can still fill its fixed items. The language is set before
    // FillWnd, which creates the texts.
    CDispCtrl chinese;
    chinese.SetLanguage(1);
    chinese.FillWnd();
    EXPECT_EQ(chinese.GetModelItem()->m_sText, "模型");
    EXPECT_EQ(tree.GetItemCheck(nullptr), 0);
}

// Index 40 is the first to wrap: 40 modulo 40 is 0, so the 41st group shares the image of the
// first. Item numbers do not wrap; they are 2000 plus the index for groups and 1000 plus the index
// for tags.
TEST_F(Tree, GroupSwatchesRepeatEveryFortyAndHiddenGroupsAreUnticked) {
    std::vector<CTreeVisEntry> groups(41, {"g", true});
    groups[3].m_bShown = false;
    tree.CreateGrpTree(groups, {{"General", true}});
    HTREEITEM g = tree.GetGroupRoot();
    ASSERT_EQ(g->m_vChildren.size(), 41u);
    EXPECT_EQ(Child(g, 40)->m_iImage, Child(g, 0)->m_iImage);
    EXPECT_EQ(Child(g, 0)->m_iImage, tree.GetFirstSwatch());
    EXPECT_EQ(Child(g, 3)->m_iState, TS_UNCHECKED);
    EXPECT_EQ(Child(g, 40)->m_nData, 2040);
    EXPECT_EQ(Child(tree.GetTagRoot(), 0)->m_nData, 1000);
}

TEST_F(Tree, CommittedStepFillsResultItemsThroughTheChannel) {
    tree.SetChannel(&channel);
    // The commit comes from another thread, as from a calculation engine, while the tree and the
    // document are only touched by the thread that calls ProcessPending.
    std::thread engine([&] {
        Stress s;
        Flag f;
        server->GetWorkSet()->AllocElemVar(s, UniRst::CVarSet::VarOrdinary);
        server->GetWorkSet()->AllocElemVar(f, UniRst::CVarSet::VarUsedFlag);
        server->GetWorkSet()->CommitBuffer(0, 5, 0.0);
    });
    engine.join();
    // The join guarantees that the commit has happened, so a mode still at 0 shows that the
    // notification is waiting in the channel and has not been run on the engine thread.
    EXPECT_EQ(doc.state.m_iShowMode, 0);
    EXPECT_EQ(channel.ProcessPending(), 1u);
    EXPECT_EQ(doc.state.m_iShowMode, 1);
    EXPECT_EQ(doc.state.m_nShownStep, 0);
    EXPECT_EQ(doc.comboStep, 0);
    // GenResultPrims was called with fromFile false, once for the one committed step.
    EXPECT_EQ(doc.primsFromMemory, 1);
    HTREEITEM result = tree.GetResultRoot();
    ASSERT_EQ(result->m_vChildren.size(), 2u);
    EXPECT_EQ(Child(result, 0)->m_sText, "PrincipalStress");
    EXPECT_EQ(Child(Child(result, 0), 2)->m_sText, "Max");
    // Result items are numbered from 301, just after the model item's 300. Three stress components
    // take 301 to 303, which leaves 304 for the flag's single component.
    EXPECT_EQ(Child(Child(result, 1), 0)->m_nData, 301 + 3);
    EXPECT_EQ(tree.GetResultItem(3), Child(Child(result, 1), 0));
    EXPECT_EQ(tree.GetItemCheck(tree.GetResultItem(0)), TS_RADIO_ON);
    EXPECT_EQ(tree.GetItemCheck(tree.GetModelItem()), TS_RADIO_OFF);
}

TEST_F(Tree, ResetResultsLeavesAnEmptyResultItemAndTheModelMarked) {
    Stress s;
    server->GetWorkSet()->AllocElemVar(s, UniRst::CVarSet::VarOrdinary);
    server->GetWorkSet()->CommitBuffer(0, 1, 0.0);  // no channel: handled at once
    ASSERT_EQ(doc.state.m_iShowMode, 1);
    ASSERT_EQ(tree.GetResultRoot()->m_vChildren.size(), 1u);
    // Passes through the document's ResetRstSvr, which counts the call and resets the server; that
    // is why the step count below is 0 as well.
    tree.NotifyExtCall(NotifyResetResults, 0);
    EXPECT_EQ(doc.resets, 1);
    EXPECT_EQ(doc.state.m_iShowMode, 0);
    EXPECT_EQ(server->GetStepCount(), 0);
    EXPECT_TRUE(tree.GetResultRoot()->m_vChildren.empty());
    EXPECT_EQ(tree.GetResultRoot()->m_sText, "Result");
    // The result item must still be a sibling of the model item after the reset, so a later step
    // has a place to put its children.
    EXPECT_EQ(tree.GetResultRoot()->m_pParent, tree.GetModelItem()->m_pParent);
    EXPECT_EQ(tree.GetItemCheck(tree.GetModelItem()), TS_RADIO_ON);
    EXPECT_EQ(tree.GetSelectedItem(), tree.GetModelItem());
    EXPECT_EQ(tree.GetResultItem(0), nullptr);
}

// Model and result items form one radio group: each switch has to clear the old mark as well as
// set the new one, and the document's show mode follows, 1 for a result and 0 for the model.
TEST_F(Tree, ShowModelAndResultMoveTheRadioMark) {
    tree.FillTreeResult({"a", "b"}, &doc);
    tree.SetShowResult(&doc, 1);
    EXPECT_EQ(doc.state.m_iShowMode, 1);
    EXPECT_EQ(tree.GetItemCheck(tree.GetResultItem(1)), TS_RADIO_ON);
    tree.SetShowResult(&doc, 0);
    EXPECT_EQ(tree.GetItemCheck(tree.GetResultItem(1)), TS_RADIO_OFF);
    EXPECT_EQ(tree.GetItemCheck(tree.GetResultItem(0)), TS_RADIO_ON);
    tree.SetShowModel(&doc);
    EXPECT_EQ(doc.state.m_iShowMode, 0);
    EXPECT_EQ(tree.GetItemCheck(tree.GetResultItem(0)), TS_RADIO_OFF);
    EXPECT_EQ(tree.GetItemCheck(tree.GetModelItem()), TS_RADIO_ON);
}

TEST_F(Tree, MarksFollowTheDocument) {
    doc.state.m_dDispScale = 0.0;
    doc.state.m_dParticleScale = 2.0;
    doc.state.m_bShowFrame = true;
    doc.state.m_iRenderMode = 2;
    // The state was changed behind the tree's back, so the marks are stale until UpdateCheck reads
    // them again. A displacement scale of 0 clears its tick and a particle scale of 2 sets one;
    // render mode 2 moves the radio mark from colour child 1, marked after FillWnd, to child 2.
    tree.UpdateCheck(&doc);
    HTREEITEM show = Child(Child(tree.GetRoot(), 1), 0);
    EXPECT_EQ(Child(show, 0)->m_iState, TS_CHECKED);    // frame
    EXPECT_EQ(Child(show, 2)->m_iState, TS_UNCHECKED);  // displacements
    EXPECT_EQ(Child(show, 3)->m_iState, TS_CHECKED);    // particle scaling
    HTREEITEM colour = Child(Child(tree.GetRoot(), 1), 1);
    EXPECT_EQ(Child(colour, 1)->m_iState, TS_RADIO_OFF);
    EXPECT_EQ(Child(colour, 2)->m_iState, TS_RADIO_ON);
}

TEST_F(Tree, ResultItemsStopAtTheTable) {
    std::vector<std::string> names(800, "x");
    tree.FillTreeResult(names, &doc);
    // The last usable number is 999, because tag items start at 1000. From 301 that leaves 699
    // results, the last being 301 + 698 = 999; the other 101 names get no item.
    EXPECT_EQ(tree.GetResultRoot()->m_vChildren.size(), 699u);
    EXPECT_EQ(tree.GetResultRoot()->m_vChildren.back()->m_nData, 999);
}

TEST_F(Tree, CalcDoneAndUnknownCodes) {
    tree.NotifyExtCall(NotifyCalcDone, 0);
    EXPECT_EQ(doc.calcDone, 1);
    tree.NotifyExtCall(99, 0);
    tree.NotifyExtCall(0, 0);
    EXPECT_EQ(doc.state.m_iShowMode, 0);
    CDispCtrl orphan;  // no document: a closure record is still freed
    // The record's address travels as the integer parameter, and ownership passes to the handler
    // with it.
    orphan.NotifyExtCall(NotifyRunClosure, reinterpret_cast<std::int64_t>(new ExtCallClosure{}));
}

// Model changes posted for later rebuild the view once, at the command's end or before the next
// other code, in the order of the codes; a change at once drops the waiting one.
TEST_F(Tree, ModelChangesForLaterRebuildOnceBeforeTheNextCode) {
    struct Case {
        std::vector<std::uint64_t> codes;
        const char* log;
    };
    // In the third row the calculation code first flushes the waiting change, giving M before C,
    // and the command's end then finds nothing to do. In the fourth the immediate change gives the
    // only M, since it cancels the waiting one.
    const Case cases[] = {
        {{NotifyModelChangedLater, NotifyModelChangedLater, NotifyModelChangedLater}, ""},
        {{NotifyModelChangedLater, NotifyModelChangedLater, NotifyCommandEnd}, "M"},
        {{NotifyModelChangedLater, NotifyCalcDone, NotifyCommandEnd}, "MC"},
        {{NotifyModelChangedLater, NotifyModelChanged, NotifyCommandEnd}, "M"},
        {{NotifyCommandEnd, NotifyCalcDone, NotifyCommandEnd}, "C"},
        {{NotifyModelChangedLater, NotifyCommandEnd, NotifyModelChangedLater, NotifyCommandEnd}, "MM"},
    };
    for (const Case& c : cases) {
        // Each case gets its own control and document, so neither a waiting change nor a log entry
        // carries over to the next.
        CDispCtrl ctrl;
        FakeDocument d(3);
        ctrl.SetDocument(&d);
        ctrl.FillWnd();
        for (std::uint64_t code : c.codes) ctrl.NotifyExtCall(code, 0);
        EXPECT_EQ(d.log, c.log) << "codes " << c.codes.size() << " ending " << c.codes.back();
    }
}

// A headless host keeps a model change waiting past the command's end: the next other code or a
// settle rebuilds it once, and a settle with nothing waiting does nothing.
TEST_F(Tree, ModelChangesWaitPastTheCommandEndUntilSettled) {
    // A marker for this table only: the loop turns it into a SettleModelView call and never passes
    // it on as a code.
    constexpr std::uint64_t kSettle = ~std::uint64_t{0};
    struct Case {
        std::vector<std::uint64_t> codes;
        const char* log;
    };
    const Case cases[] = {
        {{NotifyModelChangedLater, NotifyCommandEnd}, ""},
        {{NotifyModelChangedLater, NotifyCommandEnd, kSettle, kSettle}, "M"},
        {{NotifyModelChangedLater, NotifyCommandEnd, NotifyCalcDone, kSettle}, "MC"},
        {{NotifyModelChangedLater, NotifyCommandEnd, NotifyModelChangedLater, NotifyCommandEnd, kSettle},
         "M"},
        {{kSettle, NotifyCommandEnd}, ""},
    };
    for (const Case& c : cases) {
        CDispCtrl ctrl;
        FakeDocument d(3);
        ctrl.SetDocument(&d);
        ctrl.FillWnd();
        // Without this switch the command's end would rebuild the view, and the first row would
        // log M.
        ctrl.SetRebuildAtCommandEnd(false);
        for (std::uint64_t code : c.codes)
            if (code == kSettle)
                ctrl.SettleModelView();
            else
                ctrl.NotifyExtCall(code, 0);
        EXPECT_EQ(d.log, c.log) << "codes " << c.codes.size();
    }
}

// A channel that runs every code at once and records the settles asked of it.
class SettleRecorder : public CNotifyChannel {
public:
    bool Settle(int timeoutMs) override {
        ++settles;
        lastTimeout = timeoutMs;
        return CNotifyChannel::Settle(timeoutMs);
    }
    std::vector<std::uint64_t> posted;
    int settles = 0;
    int lastTimeout = 0;

protected:
    // Dispatching on the caller's thread means the effect is visible when Post returns, so no pump
    // is needed. Only posts are recorded; codes that go through Send leave no trace in the list.
    void Post(std::uint64_t code, std::int64_t param) override {
        posted.push_back(code);
        Dispatch(code, param);
    }
    void Send(std::uint64_t code, std::int64_t param) override { Dispatch(code, param); }
};

// A run waits for the host's view of a model changed since the last run only once it has lasted
// kSettleAfterMs, and then once; a shorter run does not wait and asks for the view as it ends;
// a run of an unchanged model, or without a host channel, does neither.
TEST_F(Tree, ARunWaitsForTheViewOfAChangedModelOnlyOnceItHasLastedAWhile) {
    struct Case {
        const char* name;
        bool channel, changed;
        int runMs;  // the run's length before its last cycles
        // Totals over both runs, not per run.
        int settles, endPosts;
    };
    const Case cases[] = {
        {"short run of a changed model", true, true, 0, 0, 1},
        {"long run of a changed model", true, true, CDispCtrl::kSettleAfterMs + 30, 1, 0},
        {"long run of an unchanged model", true, false, CDispCtrl::kSettleAfterMs + 30, 0, 0},
        {"no channel", false, true, CDispCtrl::kSettleAfterMs + 30, 0, 0},
    };
    for (const Case& c : cases) {
        CDispCtrl ctrl;
        FakeDocument d(3);
        ctrl.SetDocument(&d);
        ctrl.FillWnd();
        SettleRecorder recorder;
        recorder.SetHandler(&ctrl);
        if (c.channel) ctrl.SetChannel(&recorder);
        if (c.changed) ctrl.NotifyExtCall(NotifyModelChangedLater, 0);
        recorder.posted.clear();
        // The recorder is not cleared between the passes, so equal expectations after each one
        // prove that the second run adds neither a settle nor an end post.
        for (int pass = 0; pass < 2; ++pass) {  // the second run: the model unchanged since the first
            ctrl.BeginRun();
            double waited = 0;
            for (int cycle = 0; cycle < 3; ++cycle) waited += ctrl.AfterRunCycle();
            // Puts the long runs 30 ms past the threshold. Of the three cycles that follow, the
            // first may settle and the other two must not, which gives the expected count of 1.
            std::this_thread::sleep_for(std::chrono::milliseconds(c.runMs));
            for (int cycle = 0; cycle < 3; ++cycle) waited += ctrl.AfterRunCycle();
            ctrl.EndRun();
            EXPECT_GE(waited, 0.0) << c.name;
            const int ends = static_cast<int>(
                std::count(recorder.posted.begin(), recorder.posted.end(), std::uint64_t{NotifySettleView}));
            EXPECT_EQ(recorder.settles, c.settles) << c.name << ", run " << pass;
            EXPECT_EQ(ends, c.endPosts) << c.name << ", run " << pass;
        }
        // The timeout is checked only where a settle took place, as it otherwise keeps its initial
        // 0.
        if (c.settles) EXPECT_EQ(recorder.lastTimeout, CDispCtrl::kSettleWaitMs) << c.name;
        // The waiting change is built once, by the settle or by the code the end posts.
        EXPECT_EQ(d.log, c.channel && c.changed ? "M" : "") << c.name;
        // The recorder is declared after the control and is destroyed first, so both links are cut
        // here before either object goes away.
        ctrl.SetChannel(nullptr);
        recorder.SetHandler(nullptr);
    }
}

}  // namespace
