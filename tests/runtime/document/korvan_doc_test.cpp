/*
 * Drives the document object through its public calls and members and reads the effect back from
 * the model store, the result server and the display records. The material tests share one path:
 * AddMaterial makes the groups, UpdateMatInfo derives names and palette colours from them, and the
 * display table is read four bytes per group. The model host and the output text sink outlive a
 * document, so the tests that use them leave them empty for the next one. Settings that must
 * survive a file go through a string stream into a second document.
 */
#include "runtime/document/korvan_doc.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <sstream>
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
    EXPECT_EQ(doc.m_mapSelIndex.at("default"), 0);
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
        // The inner block ends the document's life while the test goes on, so the host can be
        // looked at after the destructor has run.
        CKorvanDoc doc;
        // Language 1 differs from the host's resting value 0, so finding 1 after MakeCurrent and 0
        // after the close proves both the filling and the clearing.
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
    // A "\r\n" already there must not become "\r\r\n", and two line feeds in a row are widened one
    // by one. The last row has multi-byte characters, whose bytes must pass through unchanged.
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
    // A null pointer sends nothing to the sink: shown still holds the output of the last table
    // row, as it is cleared only inside the loop.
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
    // The pause is asked for before the thread starts; the other way round the engine could pass
    // WaitWhilePaused first and set resumed early.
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
    // Continue takes away the pause bit alone: PAUSED | BREAK becomes BREAK, so a break asked for
    // during the pause still reaches the engine.
    EXPECT_EQ(doc.m_iRunFlags.load(), tovrix::RUNFLAG_BREAK);
    EXPECT_TRUE(doc.m_hResumeEvent.IsSet());
    doc.RequestPause();
    EXPECT_FALSE(doc.m_hResumeEvent.IsSet());
}

TEST(KorvanDoc, MessagesAndScriptErrorsWithoutAShell) {
    CKorvanDoc doc;
    testing::internal::CaptureStderr();
    // With no shell to ask, a yes/no question counts as answered yes. The text goes to stderr, led
    // by the caption and a colon when the caption is not empty.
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
    // The number returned is the place in the one list of all plug-ins, not within the group:
    // "Cut" gets 1 although it is the first in group 0. Null texts are stored as empty strings.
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
    // The same record is changed and used again; material 0 still having 5e9 shows that
    // AddMaterial took a copy.
    rock.m_dE = 1e8;
    doc.AddMaterial("soil", 8, rock);
    ASSERT_EQ(doc.m_dem.m_aGroups.size(), 2u);
    EXPECT_EQ(doc.m_dem.m_aGroups[1].m_strName, "soil");
    EXPECT_EQ(doc.m_dem.m_aGroups[1].m_iId, 8);
    // m_iMat is an index into m_aMats and has nothing to do with the id the caller chose: "soil"
    // has id 8 and material 1.
    EXPECT_EQ(doc.m_dem.m_aGroups[1].m_iMat, 1);
    ASSERT_EQ(doc.m_dem.m_aMats.size(), 2u);
    EXPECT_EQ(doc.m_dem.m_aMats[0].m_dE, 5e9);
    EXPECT_EQ(doc.m_dem.m_aMatInfo[1].m_strName, "soil");

    doc.AddInterMaterial("joint", 0, 1, rock);
    // Set by hand to show that SetInterMaterial replaces the materials and values of an entry but
    // leaves its flag alone.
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

// Blue, green, red, alpha of group g in the display table.
std::array<int, 4> Quad(const CKorvanDoc& doc, std::size_t g) {
    // at() throws on a table that is too short, so a missing group fails the test instead of
    // reading past the end. Group 40 takes bytes 160 to 163.
    const std::vector<std::uint8_t>& c = doc.m_oDisplay.m_pGroupColors;
    return {c.at(4 * g), c.at(4 * g + 1), c.at(4 * g + 2), c.at(4 * g + 3)};
}

TEST(KorvanDoc, MaterialInformationFollowsTheGroupsWithPaletteColoursAndNames) {
    CKorvanDoc doc;
    DemV::CBulkMaterial bulk;
    for (int g = 0; g < 41; ++g) doc.AddMaterial(("g" + std::to_string(g)).c_str(), g, bulk);
    // The lists are put out of step in three ways: a group without a material, too few information
    // entries and too many materials. UpdateMatInfo must give group 3 material 3 again and bring
    // both lists to 41.
    doc.m_dem.m_aGroups[3].m_iMat = -1;
    doc.m_dem.m_aMatInfo.resize(5);  // fewer entries than groups
    doc.m_dem.m_aMats.resize(50);    // more
    doc.UpdateMatInfo();
    ASSERT_EQ(doc.m_dem.m_aMatInfo.size(), 41u);
    EXPECT_EQ(doc.m_dem.m_aMats.size(), 41u);
    EXPECT_EQ(doc.m_dem.m_aMatInfo[0].m_strName, "mat #1: \"g0\"");
    EXPECT_EQ(doc.m_dem.m_aMatInfo[40].m_strName, "mat #41: \"g40\"");
    EXPECT_EQ(doc.m_dem.m_aGroups[3].m_iMat, 3);
    // Group 41 takes the colour of group 1; alpha 0x33.
    EXPECT_EQ(Quad(doc, 40), Quad(doc, 0));
    EXPECT_EQ(Quad(doc, 0), (std::array<int, 4>{st_aColors[0][0], st_aColors[0][1], st_aColors[0][2], 0x33}));
    // The packed value holds red in the low byte, then green, blue and alpha, while the table
    // holds blue first, so palette bytes 0 and 2 change places.
    EXPECT_EQ(doc.m_dem.m_aMatInfo[2].m_dwColor,
              std::uint32_t(st_aColors[2][2] | st_aColors[2][1] << 8 | st_aColors[2][0] << 16 | 0x33u << 24));
    EXPECT_EQ(doc.m_oDisplay.m_pGroupColors.size(), 4u * 41);
}

TEST(KorvanDoc, UserColoursAndOpacitiesShowAndUpdateMatInfoRestoresThePalette) {
    CKorvanDoc doc;
    DemV::CBulkMaterial bulk;
    doc.AddMaterial("rock", 0, bulk);
    doc.AddMaterial("soil", 0, bulk);
    doc.UpdateMatInfo();
    bulk.m_dE = 7e9;
    // 0x00BBGGRR colour 0x336699 (red 0x99) at 50 % (12750 = 50 x 255): alpha 127.
    doc.SetMaterial(1, "clay", true, 0x336699, 12750, 0, bulk);
    EXPECT_EQ(doc.m_dem.m_aMatInfo[1].m_strName, "clay");
    EXPECT_EQ(doc.m_dem.m_aMatInfo[1].m_bCustomColor, 1);
    EXPECT_EQ(doc.m_dem.m_aMats[1].m_dE, 7e9);
    // 0x336699 splits into blue 0x33, green 0x66 and red 0x99, the order of the table. 12750 / 100
    // is 127.5, cut to 127.
    EXPECT_EQ(Quad(doc, 1), (std::array<int, 4>{0x33, 0x66, 0x99, 127}));
    const std::array<int, 4> palette0 = Quad(doc, 0);
    // An index past the groups changes nothing.
    doc.SetMaterial(9, "none", true, 0, 0, 0, bulk);
    EXPECT_EQ(doc.m_dem.m_aMatInfo.size(), 2u);

    // Saved and read back: the user's colour is the group's again.
    std::stringstream file;
    doc.SaveDoc(file);
    CKorvanDoc read;
    ASSERT_EQ(read.LoadDoc(file), 0);
    ASSERT_EQ(read.m_dem.m_aMatInfo.size(), 2u);
    EXPECT_EQ(read.m_dem.m_aMatInfo[1].m_dwColor, 0x336699u);
    EXPECT_EQ(Quad(read, 1), (std::array<int, 4>{0x33, 0x66, 0x99, 127}));
    EXPECT_EQ(Quad(read, 0), palette0);

    // UpdateMatInfo gives the palette back but keeps the flag; UpdateMatColor then takes the
    // bytes of that palette colour and the stored opacity.
    doc.UpdateMatInfo();
    EXPECT_EQ(doc.m_dem.m_aMatInfo[1].m_bCustomColor, 1);
    EXPECT_EQ(Quad(doc, 1), (std::array<int, 4>{st_aColors[1][0], st_aColors[1][1], st_aColors[1][2], 0x33}));
    doc.UpdateMatColor();
    EXPECT_EQ(Quad(doc, 1), (std::array<int, 4>{st_aColors[1][0], st_aColors[1][1], st_aColors[1][2], 127}));
    EXPECT_EQ(doc.m_dem.m_aMatInfo[1].m_strName, "mat #2: \"soil\"");
}

TEST(KorvanDoc, AGroupColourChosenIsTheGroupsAtOnceWithAlphaZero) {
    CKorvanDoc doc;
    DemV::CBulkMaterial bulk;
    doc.AddMaterial("rock", 0, bulk);
    doc.UpdateMatInfo();
    EXPECT_EQ(doc.GroupDisplayColor(0),
              std::uint32_t(st_aColors[0][2] | st_aColors[0][1] << 8 | st_aColors[0][0] << 16));
    ASSERT_TRUE(doc.SetGroupUserColor(0, 0x102030));
    EXPECT_EQ(Quad(doc, 0), (std::array<int, 4>{0x10, 0x20, 0x30, 0}));
    EXPECT_EQ(doc.GroupDisplayColor(0), 0x102030u);
    EXPECT_EQ(doc.m_dem.m_aMatInfo[0].m_bCustomColor, 1);
    EXPECT_FALSE(doc.SetGroupUserColor(1, 0));
    EXPECT_FALSE(doc.SetGroupUserColor(-1, 0));
}

TEST(KorvanDoc, DisplaySettingsOfTheDocumentReachTheDisplayRecordsAndSurviveAReload) {
    CKorvanDoc doc;
    EXPECT_EQ(doc.m_oDisplay.m_iColorMap, 1);
    struct Case {
        int renderMode, colorMap, transparency, shown;
    };
    // The last two numbers of a row are the stored transparency and the one shown: 8 is shown as 3
    // while 0, 1 and 2 stay as they are, and the document itself keeps 8.
    for (const Case& c : {Case{0, 0, 8, 3}, Case{1, 1, 1, 1}, Case{2, 2, 2, 2}, Case{2, 2, 0, 0}}) {
        doc.m_oDisp.m_iRenderMode = c.renderMode;
        doc.m_iTransparency = c.transparency;
        doc.m_iColorMode = 1;
        doc.m_crUniform = 0x0080FF;
        doc.m_bShowFractures = true;
        std::stringstream file;
        doc.SaveDoc(file);
        CKorvanDoc read;
        ASSERT_EQ(read.LoadDoc(file), 0);
        const CDisplayRecords& d = read.m_oDisplay;
        EXPECT_EQ(d.m_iColorMap, c.colorMap) << c.renderMode;
        EXPECT_EQ(d.m_iTransparency, c.shown) << c.transparency;
        EXPECT_EQ(read.m_iTransparency, c.transparency);
        EXPECT_EQ(d.m_iModelColorMode, 1);
        EXPECT_EQ(d.m_crModelColor, 0x0080FFu);
        EXPECT_EQ(d.m_bShowFractures, 1);
    }
}

}  // namespace
