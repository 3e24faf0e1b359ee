#include "runtime/document/korvan_doc.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "runtime/document/output_window.h"
#include "runtime/document/result_server.h"
#include "runtime/model/model_host.h"
#include "runtime/model/topology.h"

namespace {

TEST(KorvanDoc, NewDocumentHoldsAnEmptyModelStoreAndTheDefaultSelection) {
    CKorvanDoc doc;
    EXPECT_TRUE(doc.m_dem.m_aElems.empty());
    EXPECT_NE(doc.m_dem.m_pAux, nullptr);
    ASSERT_NE(doc.m_pResultSvr, nullptr);
    EXPECT_EQ(doc.m_pResultSvr->GetStepCount(), 0);
    EXPECT_EQ(doc.m_oIndividual.m_pVarSet, doc.m_pResultSvr->GetWorkSet());
    EXPECT_EQ(doc.m_oCommon.m_pDoc, &doc);
    EXPECT_EQ(doc.m_oCommon.m_pHost, &doc);
    ASSERT_EQ(doc.m_aSelections.size(), 1u);
    EXPECT_EQ(doc.m_aSelections[0].m_strName, "default");
    EXPECT_EQ(doc.m_aSelections[0].m_eType, CSelections::SEL_NODES);
    EXPECT_EQ(doc.m_mapSelNames.at("default"), 0);
    EXPECT_EQ(doc.m_iRunFlags.load(), 0);
    EXPECT_FALSE(doc.m_hResumeEvent.IsSet());
    EXPECT_EQ(doc.DispState().m_nShownStep, -1);
    EXPECT_EQ(doc.DispState().m_iShowMode, 0);
    EXPECT_EQ(doc.GetDocPath(), "");
}

TEST(KorvanDoc, CurrentDocumentFillsTheModelHostUntilItCloses) {
    std::string shown;
    SetOutputTextSink([&shown](const std::string& text) { shown += text; });
    {
        CKorvanDoc doc;
        doc.m_oCommon.m_iLanguage = 1;
        doc.MakeCurrent();
        EXPECT_EQ(DemV::ModelHost().m_pModel, &doc.m_dem);
        EXPECT_EQ(DemV::ModelHost().m_iLanguage, 1);
        DemV::ModelOutputText("3 nodes\n");
        doc.OutputText("kernel line\n");
    }
    EXPECT_EQ(DemV::ModelHost().m_pModel, nullptr);
    EXPECT_EQ(DemV::ModelHost().m_pHost, nullptr);
    EXPECT_EQ(DemV::ModelHost().m_iLanguage, 0);
    EXPECT_STREQ(DemV::Tr("closed", "关闭"), "closed");
    EXPECT_EQ(shown, "3 nodes\r\nkernel line\r\n");
    SetOutputTextSink(nullptr);
}

TEST(OutputWindow, LineEndsBecomeCarriageReturnLineFeedOnce) {
    std::string shown;
    SetOutputTextSink([&shown](const std::string& text) { shown += text; });
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"a\nb\n", "a\r\nb\r\n"},
                 {"a\r\nb", "a\r\nb"},
                 {"\n\n", "\r\n\r\n"},
                 {"", ""},
                 {"网格\n", "网格\r\n"}};
    for (const auto& c : cases) {
        shown.clear();
        OutputTextWnd(c.in);
        EXPECT_EQ(shown, c.out) << c.in;
    }
    OutputTextWnd(static_cast<const char*>(nullptr));
    EXPECT_EQ(shown, "网格\r\n");
    SetOutputTextSink(nullptr);
    OutputTextWnd("dropped\n");  // no sink: nothing happens
}

TEST(KorvanDoc, ResetRstSvrHandsTheNewWorkingSetToThePlugins) {
    CKorvanDoc doc;
    doc.ResetRstSvr();
    EXPECT_NE(doc.m_oIndividual.m_pVarSet, nullptr);
    EXPECT_EQ(doc.m_oIndividual.m_pVarSet, doc.m_pResultSvr->GetWorkSet());
    EXPECT_EQ(doc.m_pResultSvr->GetStepCount(), 0);
}

TEST(KorvanDoc, PauseHoldsTheEngineUntilContinue) {
    CKorvanDoc doc;
    doc.RequestPause();
    std::atomic<bool> resumed{false};
    std::thread engine([&] {
        doc.WaitWhilePaused();
        resumed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_FALSE(resumed.load());
    doc.RequestBreak();  // a break during the pause keeps the pause bit
    EXPECT_EQ(doc.m_iRunFlags.load(), tovrix::RUNFLAG_PAUSED | tovrix::RUNFLAG_BREAK);
    doc.Continue();
    engine.join();
    EXPECT_TRUE(resumed.load());
    EXPECT_EQ(doc.m_iRunFlags.load(), tovrix::RUNFLAG_BREAK);
    EXPECT_TRUE(doc.m_hResumeEvent.IsSet());
    doc.RequestPause();
    EXPECT_FALSE(doc.m_hResumeEvent.IsSet());
}

TEST(KorvanDoc, MessagesAndScriptErrorsWithoutAShell) {
    CKorvanDoc doc;
    testing::internal::CaptureStderr();
    EXPECT_EQ(doc.ShowMessage("File format error.", "", tovrix::MB_YESNO), tovrix::ID_YES);
    EXPECT_EQ(doc.ShowMessage("x", "Kelmor", tovrix::MB_OK), tovrix::ID_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "File format error.\nKelmor: x\n");
    std::vector<std::string> raised;
    doc.m_fnRaiseScriptError = [&raised](const std::string& text) { raised.push_back(text); };
    doc.RaiseScriptError("Script broken by user.\n");
    EXPECT_EQ(raised, std::vector<std::string>{"Script broken by user.\n"});
}

TEST(KorvanDoc, PluginRegistryNumbersGroupsAndEntries) {
    CKorvanDoc doc;
    EXPECT_EQ(doc.AddPluginGroup("Mesh"), 0);
    EXPECT_EQ(doc.AddPluginGroup("Tools"), 1);
    int module = 0;
    EXPECT_EQ(doc.AddPlugin(1, &module, "Open", "tip", nullptr), 0);
    EXPECT_EQ(doc.AddPlugin(0, &module, "Cut", nullptr, "x"), 1);
    ASSERT_EQ(doc.m_aPlugins.size(), 2u);
    EXPECT_EQ(doc.m_aPlugins[0].m_nGroup, 1);
    EXPECT_EQ(doc.m_aPlugins[0].m_strText3, "");
    EXPECT_EQ(doc.m_aPlugins[1].m_strText2, "");
    EXPECT_EQ(doc.m_aPlugins[1].m_nCommand, 0u);
}

TEST(KorvanDoc, MaterialsInterfaceMaterialsAndStagesReachTheModel) {
    CKorvanDoc doc;
    DemV::CBulkMaterial rock;
    rock.m_dE = 5e9;
    doc.AddMaterial("rock", 7, rock);
    rock.m_dE = 1e8;
    doc.AddMaterial("soil", 8, rock);
    ASSERT_EQ(doc.m_dem.m_aGroups.size(), 2u);
    EXPECT_EQ(doc.m_dem.m_aGroups[1].m_strName, "soil");
    EXPECT_EQ(doc.m_dem.m_aGroups[1].m_iId, 8);
    EXPECT_EQ(doc.m_dem.m_aGroups[1].m_iMat, 1);
    ASSERT_EQ(doc.m_dem.m_aMats.size(), 2u);
    EXPECT_EQ(doc.m_dem.m_aMats[0].m_dE, 5e9);
    EXPECT_EQ(doc.m_dem.m_aMatInfo[1].m_strName, "soil");

    doc.AddInterMaterial("joint", 0, 1, rock);
    doc.m_aInterMaterials[0].m_bFlag = 1;
    rock.m_dCohesion = 7.0;
    doc.SetInterMaterial(0, "joint2", 1, 0, rock);
    doc.SetInterMaterial(5, "none", 0, 0, rock);  // past the list: nothing
    EXPECT_EQ(doc.m_aInterMaterials.size(), 1u);
    EXPECT_EQ(doc.m_aInterMaterials[0].m_bFlag, 1);
    doc.ApplyMaterials();
    ASSERT_EQ(doc.m_dem.m_aIntMats.size(), 1u);
    EXPECT_EQ(doc.m_dem.m_aIntMats[0].m_dCohesion, 7.0);
    EXPECT_EQ(doc.m_dem.m_aIntMats[0].m_iMat1, 1);
    doc.ApplyMaterials();  // replaces, does not append
    EXPECT_EQ(doc.m_dem.m_aIntMats.size(), 1u);

    DemV::CCalcCtrl control;
    CStatumStressData stress;
    doc.AddStage("excavate", control, stress);
    EXPECT_EQ(doc.m_astrStages, std::vector<std::string>{"excavate"});
    EXPECT_EQ(doc.m_dem.GetStageCount(), 1u);
}

}  // namespace
