// The model container: element ownership, tags, stages, records and locks.
#include "runtime/model/model.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "host_capture.h"

using namespace DemV;

namespace {

// Makes a model the current document's model for the element class's tag operations.
class CurrentModel {
public:
    // The guard keeps the pointer that was current before and puts it back at scope end, so a test
    // leaves the host as it found it even when an ASSERT returns early.
    explicit CurrentModel(ZOzi& model) : m_saved(ModelHost().m_pModel) { ModelHost().m_pModel = &model; }
    ~CurrentModel() { ModelHost().m_pModel = m_saved; }

private:
    ZOzi* m_saved;
};

}  // namespace

TEST(ModelContainer, ConstructionDefaults) {
    // A nonzero value is planted first, so the 0 checked below shows that constructing a model
    // resets this static default.
    CVirtualElem::m_iDefaultTag = 5;
    ZOzi model;
    EXPECT_EQ(CVirtualElem::m_iDefaultTag, 0);
    EXPECT_EQ(model.m_bSharedGroupsOnly, 1);
    EXPECT_EQ(model.m_cFileFlag2, 1);
    EXPECT_EQ(model.m_dModelParam, 50.0);
    EXPECT_EQ(model.m_pAux, nullptr);
    ASSERT_NE(model.m_pTags, nullptr);
    EXPECT_EQ(model.GetTagCount(), 0u);
    EXPECT_EQ(model.GetStageCount(), 0u);
    EXPECT_EQ(model.m_pMsrFile, nullptr);
    EXPECT_EQ(model.m_pfnPickSel, nullptr);
}

TEST(ModelContainer, AddsNodesAndElementsAndReleasesThem) {
    ZOzi model;
    model.m_aNodes.SetSize(3);
    // SetSize(3) gives indices 0 to 2, so the Add below lands at index 3 and the size becomes 4.
    // Node 0 is not written here, which lets the later check show that new slots start at zero.
    model.m_aNodes[2] = {1.0, 2.0, 3.0};
    model.m_aNodes.Add({4.0, 5.0, 6.0});
    EXPECT_EQ(model.m_aNodes.GetSize(), 4u);
    EXPECT_EQ(model.m_aNodes.GetArray()[2].y, 2.0);
    EXPECT_EQ(model.m_aNodes[0], (real3<double>{0, 0, 0}));

    auto* tri = new CElemTri3;
    tri->GetNode(0) = 0;
    tri->GetNode(1) = 1;
    tri->GetNode(2) = 2;
    // The test itself deletes none of the elements it adds; that is left to ReleaseElements at the
    // end.
    model.m_aElems.Add(tri);
    model.m_aElems.Add(nullptr);  // empty slots are skipped on release
    model.m_aElems.Insert(0, new CElemBar2);
    EXPECT_EQ(model.m_aElems.GetSize(), 3u);
    EXPECT_EQ(model.m_aElems[1], tri);
    // The slots now hold the bar, tri and null. The second argument is an end that is itself
    // excluded, so the range 2 to 3 takes out just the null slot.
    model.m_aElems.Erase(2, 3);
    EXPECT_EQ(model.m_aElems.GetSize(), 2u);
    model.m_aElems.Erase(1, 5);  // beyond the end: nothing removed
    EXPECT_EQ(model.m_aElems.GetSize(), 2u);

    model.m_aContacts.Add(new CSimpleContact);
    model.ReleaseElements();
    model.ReleaseContacts();
    // Release drops the storage as well as the elements, so the array pointer is null again.
    EXPECT_EQ(model.m_aElems.GetArray(), nullptr);
    EXPECT_EQ(model.m_aContacts.GetSize(), 0u);
}

TEST(ModelTags, ModelTagOperations) {
    ZOzi model;
    // A null name stands for the general tag. The first call creates it at index 0, and the repeat
    // below finds it and returns 0 again, so the count stays 1.
    EXPECT_EQ(model.AddTag(nullptr), 0);
    EXPECT_EQ(model.GetTagInfo(0).m_strName, "General");
    EXPECT_EQ(model.AddTag(nullptr), 0);
    EXPECT_EQ(model.GetTagCount(), 1u);

    // An unknown name is added and made the default in one call: "Bars" gets index 1, while the
    // return value is the old default 0.
    EXPECT_EQ(model.SetTag("Bars"), 0);  // returns the previous default
    EXPECT_EQ(model.GetTagIndex(), 1);
    // "General" already exists, so the default moves back to 0 and the count stays 2.
    EXPECT_EQ(model.SetDefaultTag("General"), 1);
    EXPECT_EQ(model.GetTagIndex(), 0);
    EXPECT_EQ(model.GetTagCount(), 2u);
    EXPECT_EQ(model.AddTag("Seepage"), 2);
    EXPECT_EQ(model.GetTagIndex(), 0) << "AddTag leaves the default";

    const CTagInfo& bars = model.GetTagInfo("Bars");
    EXPECT_EQ(bars.m_iIndex, 1);
    EXPECT_EQ(bars.m_bShow, 1);
    EXPECT_EQ(bars.m_iValue, 0);
    EXPECT_EQ(model.GetTagIndex("Seepage"), 2);
    // The two lookups report an unknown name differently: the index lookup gives -1, the info
    // lookup throws.
    EXPECT_EQ(model.GetTagIndex("none"), -1);
    EXPECT_THROW(model.GetTagInfo("none"), std::out_of_range);
    // With three tags the valid indices are 0 to 2, so 3 is the first one refused.
    EXPECT_THROW(model.GetTagInfo(3), std::out_of_range);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(model.GetTagInfo(i).m_iIndex, i);
}

TEST(ModelTags, GeneralTagFollowsTheLanguage) {
    HostCapture capture;
    // The language is set before the model exists and before the tag is added, and value 1 selects
    // the Chinese name for index 0.
    ModelHost().m_iLanguage = 1;
    ZOzi model;
    EXPECT_EQ(model.AddTag(nullptr), 0);
    EXPECT_EQ(model.GetTagInfo(0).m_strName, "常规");
}

TEST(ModelTags, ElementClassTagOperationsWorkOnTheCurrentModel) {
    HostCapture capture;
    ZOzi model;
    // Declared after the model, so it is destroyed first and the host pointer is restored while
    // the model still exists.
    CurrentModel current(model);
    model.AddTag(nullptr);

    // The general tag holds index 0, so "Cracks" gets 1. Each call returns the default that held
    // before it, which gives 0 first and then 1.
    EXPECT_EQ(CVirtualElem::SetDefaultTag("Cracks"), 0);
    EXPECT_EQ(CVirtualElem::SetDefaultTag("Cracks"), 1) << "a known name adds nothing";
    EXPECT_EQ(model.GetTagCount(), 2u);
    // A new element takes its tag from the static default, which is 1 at this point.
    CElemSeg2 seg;
    EXPECT_EQ(seg.m_iTag, 1);

    // The element form returns the element's own previous tag, 1, and adds "Bars" to the model as
    // index 2.
    EXPECT_EQ(seg.SetTag("Bars"), 1);
    EXPECT_EQ(seg.m_iTag, 2);
    EXPECT_EQ(CVirtualElem::m_iDefaultTag, 1) << "an element's SetTag leaves the default";

    // The u suffix makes the argument unsigned, so the call picks the index form and not the name
    // form.
    seg.SetTag(0u);
    EXPECT_EQ(seg.m_iTag, 0);
    EXPECT_TRUE(HostCapture::Text().empty());
    // General, Cracks and Bars occupy 0 to 2. Index 3 is refused with one line of host text, and
    // the element keeps tag 0.
    seg.SetTag(3u);  // equal to the tag count
    EXPECT_EQ(seg.m_iTag, 0);
    EXPECT_EQ(HostCapture::Text(), "Tag index exceeds upper bound.\r\n");
}

TEST(ModelTags, ElementClassTagOperationsWithoutAModelChangeNothing) {
    ModelHost().m_pModel = nullptr;
    CElemTri3 tri;
    const int tag = tri.m_iTag;
    // With no current model there is no tag list to search or extend, so the call just returns the
    // tag the element already has.
    EXPECT_EQ(tri.SetTag("x"), tag);
    tri.SetTag(0u);
    EXPECT_EQ(tri.m_iTag, tag);
    EXPECT_EQ(CVirtualElem::SetDefaultTag("x"), CVirtualElem::m_iDefaultTag);
}

TEST(ModelStages, AddStageForms) {
    ZOzi model;
    model.AddStage(3u, 500u, 2.5, 1e-4, true);
    model.AddStage(-1, 7, 1.0, 1e-3, false);  // signed counts are converted
    // With three arguments, the type of the first decides its meaning: the unsigned 200u is a step
    // limit, while the double 2.0 below is a time limit.
    model.AddStage(200u, 1e-6, true);
    model.AddStage(2.0, 1e-5, false);
    ASSERT_EQ(model.GetStageCount(), 4u);

    const CCalcCtrl& a = model.m_aStages[0].m_oCtrl;
    EXPECT_EQ(a.m_nFirst, 3u);
    EXPECT_EQ(a.m_nMaxSteps, 500u);
    EXPECT_EQ(a.m_dMaxTime, 2.5);
    EXPECT_EQ(a.m_dRatio, 1e-4);
    EXPECT_EQ(a.m_bFlag, 1);
    // No AddStage call above passes this value or the two counts below, so they show the control
    // record's defaults.
    EXPECT_EQ(a.m_dCtrlValue, 0.8);
    EXPECT_EQ(a.m_nCount1, 1000u);
    EXPECT_EQ(a.m_iCount2, 1000);
    EXPECT_EQ(a.m_cKind, 0);

    // Converting -1 to a 32-bit unsigned wraps it to 2^32 - 1, which is 4294967295.
    EXPECT_EQ(model.m_aStages[1].m_oCtrl.m_nFirst, 4294967295u);

    const CCalcCtrl& c = model.m_aStages[2].m_oCtrl;
    EXPECT_EQ(c.m_nFirst, 0u);
    EXPECT_EQ(c.m_nMaxSteps, 200u);
    // The limit that a short form does not take is filled with a huge value: 1.0e37 for time here,
    // 4294967295 for steps in the next stage.
    EXPECT_EQ(c.m_dMaxTime, 1.0e37);

    const CCalcCtrl& d = model.m_aStages[3].m_oCtrl;
    EXPECT_EQ(d.m_nMaxSteps, 4294967295u);
    EXPECT_EQ(d.m_dMaxTime, 2.0);
    EXPECT_EQ(d.m_bFlag, 0);

    const CCalcStage& s = model.m_aStages[3];
    EXPECT_TRUE(s.m_aInits.empty());
    EXPECT_TRUE(s.m_aIdx.empty());
    EXPECT_EQ(s.m_oStrata.m_cFirst, 3);
    EXPECT_EQ(s.m_oStrata.m_cAxis, 3);
    EXPECT_EQ(s.m_oConds.m_oHead.m_strDll, "ExtLoad.dll");
}

TEST(ModelStages, DeleteStage) {
    ZOzi model;
    model.AddStage(10u, 1e-5, false);
    model.AddStage(20u, 1e-5, false);
    model.AddStage(30u, 1e-5, false);
    // Removing index 1 takes out the stage with 20 steps, and the one with 30 moves down from
    // index 2 to 1.
    model.DeleteStage(1);
    ASSERT_EQ(model.GetStageCount(), 2u);
    EXPECT_EQ(model.m_aStages[1].m_oCtrl.m_nMaxSteps, 30u);
    model.DeleteStage(2);  // out of range: nothing happens
    model.DeleteStage(-1);
    EXPECT_EQ(model.GetStageCount(), 2u);
    model.DeleteStage(0);
    // The same index works twice because the remaining stage has moved down to 0.
    model.DeleteStage(0);
    EXPECT_EQ(model.GetStageCount(), 0u);
}

TEST(ModelStages, CopiedStageOwnsItsInitialValues) {
    CCalcStage stage;
    // The stage holds its initial values through unique_ptr, which cannot be copied, so copying a
    // stage has to create a new object of the right class for each one.
    auto sel = std::make_unique<CInitSelVars>();
    sel->m_aEntries.resize(2);
    sel->m_aEntries[1].m_dVec[2][1] = 4.0;
    stage.m_aInits.push_back(std::move(sel));
    stage.m_aInits.push_back(std::make_unique<CInitSingleVar>(1, 2, 3, 4, 5, 6, 7, 8, 9));
    stage.m_aInits.push_back(std::make_unique<CInitNodeVars>());
    stage.m_oConds.m_aAxisConds.resize(1);

    CCalcStage copy(stage);
    ASSERT_EQ(copy.m_aInits.size(), 3u);
    EXPECT_NE(copy.m_aInits[0].get(), stage.m_aInits[0].get());
    // The kinds 2, 0 and 1 show that each copy kept its class and its place; the unchecked
    // static_casts below rely on that.
    EXPECT_EQ(copy.m_aInits[0]->GetKind(), 2);
    EXPECT_EQ(copy.m_aInits[1]->GetKind(), 0);
    EXPECT_EQ(copy.m_aInits[2]->GetKind(), 1);
    auto& copied = static_cast<CInitSelVars&>(*copy.m_aInits[0]);
    EXPECT_EQ(copied.m_aEntries[1].m_dVec[2][1], 4.0);
    EXPECT_EQ(copied.m_aEntries[0].m_oPos, CNodePos());
    // Writing to the copy must leave the source at 4.0, which would fail if both shared one entry
    // array.
    copied.m_aEntries[1].m_dVec[2][1] = -1.0;
    EXPECT_EQ(static_cast<CInitSelVars&>(*stage.m_aInits[0]).m_aEntries[1].m_dVec[2][1], 4.0);
    EXPECT_EQ(static_cast<CInitSingleVar&>(*copy.m_aInits[1]).m_dVec[2][2], 9.0);

    CCalcStage assigned;
    assigned = copy;
    EXPECT_EQ(assigned.m_aInits.size(), 3u);
    EXPECT_EQ(assigned.m_oConds.m_aAxisConds.size(), 1u);

    ZOzi model;
    model.m_aStages.Add(stage);
    model.m_aStages.Add(stage);  // a stage array grows by copies
    EXPECT_EQ(model.m_aStages[1].m_aInits.size(), 3u);
}

TEST(ModelRecords, DefaultsAndDeepCopies) {
    const CBulkMaterial bulk;
    EXPECT_EQ(bulk.m_dE, 3.0e10);
    EXPECT_EQ(bulk.m_iStrengthModel, 0);
    EXPECT_EQ(bulk.m_bDamping, 0);
    EXPECT_EQ(bulk.m_dStrainStrength[1], 1.0e-6);
    const CInterMaterial inter;
    EXPECT_EQ(inter.m_dNu, 0.25);
    EXPECT_EQ(inter.m_iMat1, -1);
    EXPECT_EQ(inter.m_iMat2, -1);
    const CContactMaterial cm;
    EXPECT_EQ(cm.m_iContact, -1);
    EXPECT_EQ(cm.m_dFriction, 30);
    const CSimpleContact contact;
    EXPECT_EQ(contact.m_nPairs, 0);
    const CSpringForceGroup spring;
    EXPECT_EQ(spring.m_oPos, CNodePos());
    EXPECT_EQ(spring.m_nItems, 0);
    const CMaterialInfo info;
    EXPECT_EQ(info.m_bCustomColor, 0);

    CGroupSet group;
    EXPECT_EQ(group.m_bShow, 1);
    group.m_oSel.m_eType = CSelections::SEL_NODES;
    group.m_oSel.Add(CNodePos(1, 2));
    // The copy then gains a second entry and a changed first one, while the original must still
    // hold one entry with element 1.
    CGroupSet copy = group;
    copy.m_oSel.Add(CNodePos(3, 4));
    copy.m_oSel[0].m_uElem = 9;
    EXPECT_EQ(group.m_oSel.GetSize(), 1u);
    EXPECT_EQ(group.m_oSel[0].m_uElem, 1u);

    CCondition cond;
    EXPECT_EQ(cond.m_strDll, "ExtLoad.dll");
    const CSwitchCondition sw;
    EXPECT_EQ(sw.m_nValue, 10);
}

TEST(ModelContainer, SniffPath) {
    ZOzi model;
    model.m_strMsrPath = "/data/run.msr";
    EXPECT_EQ(model.GetMsrPath(), "/data/run.msr");
    // The ".msr" ending is replaced by ".snf". The two-character path "ab" below has no such
    // ending to cut, so ".snf" is simply appended.
    EXPECT_EQ(model.GetSniffPath(), "/data/run.snf");
    model.m_strMsrPath = "ab";
    EXPECT_EQ(model.GetSniffPath(), "ab.snf");
}

TEST(ModelContainer, DestructorClosesTheResultStreamAndLeavesNoCurrentModel) {
    auto* model = new ZOzi;
    model->m_pMsrFile = std::tmpfile();
    ASSERT_NE(model->m_pMsrFile, nullptr);
    // Set directly and not through CurrentModel, because the model's destructor is what has to
    // clear the pointer here.
    ModelHost().m_pModel = model;
    delete model;
    EXPECT_EQ(ModelHost().m_pModel, nullptr);
}

// A writer holding the three sections keeps the GUI's draw lock out until it releases them;
// every section is re-entrant for its owner.
TEST(ModelLocks, WriterExcludesTheDisplayAndSectionsAreReentrant) {
    ZOzi model;
    std::atomic<bool> drew{false};
    // Declared outside the block so that it can be joined after the write locks are gone. Joining
    // inside the block would deadlock, since gui waits for the lock this thread holds.
    std::thread gui;
    {
        CModelWriteLock write(model);
        CModelWriteLock again(model);
        gui = std::thread([&] {
            CModelDrawLock draw(model);
            drew = true;
        });
        // The pause gives gui time to reach the lock. If gui starts late, drew is still false, so
        // slow scheduling cannot make the check fail.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(drew.load());
    }
    gui.join();
    EXPECT_TRUE(drew.load());

    // This thread keeps m_cs2 while another takes m_cs3 alone. The join returns only if m_cs3 can
    // be had without m_cs2; otherwise the test would hang.
    std::unique_lock<std::recursive_mutex> second(model.m_cs2);
    std::thread third([&] {
        std::lock_guard<std::recursive_mutex> only3(model.m_cs3);  // host exchange takes one alone
    });
    third.join();
}
