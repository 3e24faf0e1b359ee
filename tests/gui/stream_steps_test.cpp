// The model view's step commands and the information dialogs over a result stream, in a
// window under Xvfb: the step box read as atoi does (a negative step shows step 0, one beyond
// the last shows the last), previous and next at the ends, the variable columns at the shown
// step (a byte of 255 shows -1 in ten places) and a time history over every frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/gui/info_dialogs.h"
#include "app/gui/views/model_view.h"
#include "runtime/document/binary_io.h"
#include "tests/runtime/display/display_fixture.h"

using namespace displaytest;

namespace {

// Two unit hexahedra along x (nodes x 0, 1, 2). Variables: Ux, Uy, Uz and T per node (doubles),
// S one byte per element. Frame f: Ux = f, T = node x, S = 0xFF for element 0 and 1 for element 1.
std::string Stream(DemV::ZOzi& model, int frames) {
    const std::vector<std::pair<std::uint8_t, std::string>> vars = {
        {0, "fUx"}, {0, "fUy"}, {0, "fUz"}, {0, "fT"}, {1, "cS"}};
    const std::uint32_t perElem = 8, elemBytes = 4 * 8 * 8 + 1;
    const std::uint64_t elems = model.m_aElems.size();
    UniRst::bin::Writer w;
    std::uint64_t header = 8 + 8 + 16 + 4 + 8 + 4 + 4 + 4 + 20;
    for (const auto& v : vars) header += 3 + v.second.size();
    w.U64(header);
    w.U64(static_cast<std::uint64_t>(frames));
    w.Bytes("ZoziRslt", 8);
    w.Bytes("    1.03", 8);
    w.U32(8);
    w.U64(elems);
    w.U32(perElem);
    w.U32(static_cast<std::uint32_t>(vars.size()));
    w.U32(elemBytes);
    w.U64(elems * (elemBytes + 4) + 24);
    w.U32(0);
    w.U64(0);
    for (const auto& [count, name] : vars) {
        w.U8(count);
        w.I16(static_cast<std::int16_t>(name.size()));
        w.Bytes(name.data(), name.size());
    }
    for (int f = 0; f < frames; ++f) {
        w.U32(0);
        w.U64(static_cast<std::uint64_t>(f) * 10);
        w.F64(f * 0.5);
        w.U32(0);
        for (std::uint64_t e = 0; e < elems; ++e) {
            DemV::CVirtualElem* elem = model.m_aElems[e];
            w.U32(8);
            for (int var = 0; var < 4; ++var)
                for (int k = 0; k < 8; ++k) {
                    const double x = model.m_aNodes[elem->GetNode(k)].x;
                    w.F64(var == 0 ? f : var == 3 ? x : 0.0);
                }
            w.U8(e == 0 ? 0xFF : 1);
        }
    }
    std::FILE* file = std::tmpfile();
    w.Flush(file);
    std::string bytes(static_cast<std::size_t>(std::ftell(file)), '\0');
    std::rewind(file);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
    return bytes;
}

class StreamSteps : public ::testing::Test {
protected:
    void SetUp() override {
        AddHexBlock(dd.model(), 2, 1, 1, [](int, int, int) { return 0; });
        m_path =
            (std::filesystem::temp_directory_path() / ("tovrix_steps_" + std::to_string(::getpid()) + ".msr"))
                .string();
        std::ofstream(m_path, std::ios::binary) << Stream(dd.model(), 3);
        dd.doc.m_fnMessageBox = [](const std::string& text, const std::string&, int) {
            ADD_FAILURE() << text;
            return 0;
        };
        ASSERT_EQ(dd.doc.ImportDynamicResult(m_path.c_str()), 0);
        CDispDocState& s = dd.doc.DispState();
        s.m_iResultSource = 0;
        s.m_iShowMode = 1;
        s.m_iShownVar = 3;
        s.m_nShownStep = 0;
        m_pView = new CModelView(dd.display, &m_window);
        m_pView->setGeometry(0, 0, 480, 360);
        m_window.resize(480, 360);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        dd.display.OnModelChanged();
        QApplication::processEvents();
    }
    void TearDown() override {
        delete m_pView;
        std::filesystem::remove(m_path);
    }
    std::int64_t Shown() { return dd.doc.DispState().m_nShownStep; }
    DisplayDoc dd;
    QWidget m_window;
    CModelView* m_pView = nullptr;
    std::string m_path;
};

TEST_F(StreamSteps, StepBoxPreviousAndNextStayWithinTheFrames) {
    struct Case {
        const char* text;
        std::int64_t step;
    };
    for (const Case c : {Case{"1", 1}, {"2abc", 2}, {"abc", 0}, {"7", 2}, {"-4", 0}, {"", 0}}) {
        m_pView->OnComboStep(c.text);
        EXPECT_EQ(Shown(), c.step) << c.text;
    }
    m_pView->OnStepPrev();
    EXPECT_EQ(Shown(), 0);
    m_pView->OnStepNext();
    m_pView->OnStepNext();
    m_pView->OnStepNext();
    EXPECT_EQ(Shown(), 2);
    m_pView->OnStepPrev();
    EXPECT_EQ(Shown(), 1);
    m_window.grab().save(QString(TOVRIX_SCREEN_DIR) + "/stream_step.png");
}

TEST_F(StreamSteps, InformationColumnsReadTheShownStepAndTheHistoryEveryFrame) {
    m_pView->OnComboStep("2");
    CSelections elems(CSelections::SEL_ELEMS);
    elems.Add(CNodePos(0, 8));
    gui::CDlgInfo dialog(dd.doc, elems, gui::CDlgInfo::kElem, &m_window);
    EXPECT_TRUE(dialog.m_pHistory->isEnabled());
    // Ux (variable 0) and S (variable 4) chosen, coordinates kept.
    dialog.m_fnExec = [](QDialog& d) {
        auto* grid = d.findChild<QTableWidget*>("Grid");
        EXPECT_EQ(grid->rowCount(), 6);  // coordinates and five variables
        grid->item(1, 2)->setCheckState(Qt::Checked);
        grid->item(5, 2)->setCheckState(Qt::Checked);
        return 1;
    };
    ASSERT_TRUE(dialog.OnColumns());
    QTableWidget* grid = dialog.m_pGrid;
    ASSERT_EQ(grid->columnCount(), 8);
    EXPECT_EQ(grid->horizontalHeaderItem(6)->text(), "Ux");
    EXPECT_EQ(grid->horizontalHeaderItem(7)->text(), "S");
    EXPECT_EQ(grid->item(3, 6)->text(), "2");  // Ux = frame number
    EXPECT_EQ(grid->item(3, 7)->text(), "        -1");
    // The history of Ux at row 3: one row per frame, Ux = 0, 1, 2, times 0, 0.5, 1.
    dialog.m_fnExec = [](QDialog& d) {
        auto* history = d.findChild<QTableWidget*>("Grid");
        EXPECT_EQ(history->rowCount(), 3);
        EXPECT_EQ(history->columnCount(), 4);
        EXPECT_EQ(history->horizontalHeaderItem(3)->text(), "Ux(0, 3)");
        for (int f = 0; f < 3; ++f) {
            EXPECT_EQ(history->item(f, 1)->text(), QString::number(10 * f));
            EXPECT_EQ(history->item(f, 2)->text(), QString::number(0.5 * f));
            EXPECT_EQ(history->item(f, 3)->text(), QString::number(f));
        }
        return 1;
    };
    grid->selectionModel()->select(grid->model()->index(3, 6), QItemSelectionModel::Select);
    EXPECT_TRUE(dialog.OnTimeHistory());
}

}  // namespace
