// The information dialogs and the selection sheet in a window under Xvfb: the element table of
// three picked hexahedra, the number format of "DataOutFmt", the time-history limit, and the
// sheet's refusal to finish with nothing picked, its Box Pick and the interactive pick of code 10.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "app/gui/gui_strings.h"
#include "app/gui/info_dialogs.h"
#include "app/gui/views/model_view.h"
#include "app/gui/views/model_view_selection.h"
#include "runtime/document/output_window.h"
#include "settings_folder.h"
#include "tests/runtime/display/display_fixture.h"

namespace fs = std::filesystem;
using namespace displaytest;

namespace {

// Drives the information dialog, the selection sheet and the view's pick commands on a model of
// three hexahedra in a real window. The fixture prepares a settings folder and the model, and its
// tests call Show() before they touch the view. Dialogs that would wait for a person are answered
// in two ways: m_fnExec and m_fnMessage take the place of the modal call, or a zero timer queued
// beforehand acts once the dialog's own event loop runs. TearDown() deletes the window, and the
// view with it, while the document in dd still exists.
class InfoWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        // A folder left behind under the same id is removed first, and UseSettingsFolder() must
        // run before the QSettings object below is made.
        m_config = fs::temp_directory_path() / ("tovrix_info_" + std::to_string(::getpid()));
        fs::remove_all(m_config);
        fs::create_directories(m_config / "Qarnworks");
        UseSettingsFolder(m_config);
        fs::create_directories(TOVRIX_SCREEN_DIR);
        // Output text is dropped during a test; the sink that was set before is kept so that
        // TearDown() can put it back.
        m_previous = SetOutputTextSink([](const std::string&) {});
        // The process keeps its settings cache across the tests' folders.
        QSettings(QSettings::IniFormat, QSettings::UserScope, "Qarnworks", "Tovrix").remove("DataOutFmt");
        // Three unit hexahedra in a row, the last one moved to x = 12 .. 13.
        AddHexBlock(dd.model(), 3, 1, 1, [](int, int, int) { return 0; });
        // Node x values are 0, 1, 2 and 3, so only the end face passes the test: 12.5 + (3 - 3) =
        // 12.5. Element 2 then reaches from x = 2 to x = 12.5, a value whose digits show the
        // number format.
        for (auto& n : dd.model().m_aNodes)
            if (n.x > 2.5) n.x = 12.5 + (n.x - 3);
    }
    void TearDown() override {
        delete m_pWindow;
        SetOutputTextSink(m_previous);
        fs::remove_all(m_config);
    }
    // The view is a child of the window and is deleted with it. The ASSERT leaves only this helper
    // when it fails, not the test that called it.
    void Show() {
        m_pWindow = new QWidget;
        m_pView = new CModelView(dd.display, m_pWindow);
        m_pView->setGeometry(0, 0, 640, 480);
        m_pWindow->resize(640, 480);
        m_pWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow));
        dd.display.OnModelChanged();
        m_pView->ViewFront();
        QApplication::processEvents();
    }
    static CSelections ThreeElements() {
        CSelections s(CSelections::SEL_ELEMS);
        // The second value is 8 for a whole element; entries for single nodes carry the local
        // index 0 to 7 there.
        for (std::uint32_t e = 0; e < 3; ++e) s.Add(CNodePos(e, 8));
        return s;
    }

    DisplayDoc dd;
    fs::path m_config;
    QWidget* m_pWindow = nullptr;
    CModelView* m_pView = nullptr;
    std::function<void(const std::string&)> m_previous;
};

// Type 0 gives the exponent form, 1 the fixed form and 2 the general form, and cap selects the
// capital letter. A precision of 0 or -5 becomes 6 in the general form, and 40 is cut to 17. The
// unknown type 3 gives an empty format, which in turn prints as empty text.
TEST(NumberFormat, TypesCapsAndPrecisionsClamped) {
    struct Case {
        int type, cap, precision;
        const char* format;
        const char* shown;  // 12.5
    };
    for (const Case c : {Case{0, 1, 3, "%.3E", "1.250E+01"},
                         {0, 0, 3, "%.3e", "1.250e+01"},
                         {2, 0, 0, "%.6g", "12.5"},
                         {1, 0, 2, "%.2f", "12.50"},
                         {1, 1, 40, "%.17F", "12.50000000000000000"},
                         {2, 0, -5, "%.6g", "12.5"},
                         {3, 0, 2, "", ""}}) {
        EXPECT_EQ(gui::NumberFormat(c.type, c.cap, c.precision), c.format) << c.type << c.cap << c.precision;
        // The expected format goes in here, not the result of NumberFormat(), so a fault in one
        // function does not hide behind the other.
        EXPECT_EQ(gui::FormatNumber(c.format, 12.5).toStdString(), c.shown);
    }
}

TEST_F(InfoWindow, ElementTableListsEveryNodeOfThePickedElementsInTheProfileFormat) {
    {
        // The inner block ends the QSettings object, whose destructor writes pending values,
        // before the dialog reads the profile. Type 0, capital 1 and precision 3 stand for "%.3E".
        QSettings profile(QSettings::IniFormat, QSettings::UserScope, "Qarnworks", "Tovrix");
        profile.setValue("DataOutFmt/FloatType", 0);
        profile.setValue("DataOutFmt/FloatCap", 1);
        profile.setValue("DataOutFmt/FloatPrecis", 3);
    }
    Show();
    const CSelections picked = ThreeElements();
    gui::CDlgInfo dialog(dd.doc, picked, gui::CDlgInfo::kElem, m_pWindow);
    dialog.show();
    QApplication::processEvents();
    QTableWidget* grid = dialog.m_pGrid;
    // Three elements with eight nodes give 24 rows, and the row number is element * 8 + local
    // node.
    ASSERT_EQ(grid->rowCount(), 24);
    ASSERT_EQ(grid->columnCount(), 6);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Elem");
    EXPECT_EQ(grid->horizontalHeaderItem(5)->text(), "z");
    // Row 9: element 1, local node 1 at x = 2 (shared with element 2's local node 0).
    EXPECT_EQ(grid->item(9, 0)->text(), "1");
    EXPECT_EQ(grid->item(9, 1)->text(), "1");
    // Row 16 is element 2, local node 0 (2 * 8 + 0). It must show the same node number as row 9,
    // because neighbouring elements share the nodes of their common face.
    EXPECT_EQ(grid->item(16, 2)->text(), grid->item(9, 2)->text());
    // Row 17 is element 2, local node 1, on the moved face: 12.5 in "%.3E" reads 1.250E+01.
    EXPECT_EQ(grid->item(17, 3)->text(), "1.250E+01");
    EXPECT_FALSE(dialog.m_pHistory->isEnabled());  // no result stream
    dialog.grab().save(QString(TOVRIX_SCREEN_DIR) + "/elem_info.png");
    // 21 selected cells give string 151; 20 open the history.
    QString message;
    dialog.m_fnMessage = [&](const QString& t) { message = t; };
    int opened = 0;
    // Takes the place of running the history dialog, so nothing blocks; returning 1 counts as
    // accepted. The 23 expected columns are three more than the 20 selected cells.
    dialog.m_fnExec = [&](QDialog& d) {
        ++opened;
        auto* history = d.findChild<QTableWidget*>("Grid");
        EXPECT_EQ(history ? history->columnCount() : 0, 23);
        return 1;
    };
    // Selects the first cells of column 3 from the top. The Select flag adds to what is already
    // selected, so without the clearing the 21 cells of the first call would still count in the
    // second.
    auto select = [&](int cells) {
        grid->clearSelection();
        for (int i = 0; i < cells; ++i)
            grid->selectionModel()->select(grid->model()->index(i, 3), QItemSelectionModel::Select);
    };
    select(21);
    EXPECT_FALSE(dialog.OnTimeHistory());
    EXPECT_EQ(message, gui::Str(151));
    EXPECT_EQ(opened, 0);
    select(20);
    message.clear();
    EXPECT_TRUE(dialog.OnTimeHistory());
    EXPECT_TRUE(message.isEmpty());
    EXPECT_EQ(opened, 1);
    // An empty selection opens no history either.
    select(0);
    EXPECT_FALSE(dialog.OnTimeHistory());
}

// Beyond 5000 nodal or 1000 element entries the table holds the first ones after string 150.
TEST_F(InfoWindow, TooManyEntriesAreTruncatedAfterString150) {
    Show();
    struct Case {
        gui::CDlgInfo::Kind kind;
        std::size_t entries;
        int rows;
        bool message;
    };
    // The nodal limit counts rows, one for each entry, while the element limit counts elements:
    // 1000 elements with eight nodes fill 8000 rows. Both kinds are tried exactly at the limit and
    // one above it.
    for (const Case& c :
         {Case{gui::CDlgInfo::kNodal, 5000, 5000, false}, Case{gui::CDlgInfo::kNodal, 5001, 5000, true},
          Case{gui::CDlgInfo::kElem, 1000, 8000, false}, Case{gui::CDlgInfo::kElem, 1001, 8000, true}}) {
        CSelections picked(c.kind == gui::CDlgInfo::kNodal ? CSelections::SEL_NODES : CSelections::SEL_ELEMS);
        // Entries repeat the three elements (nodal: their local nodes).
        for (std::size_t i = 0; i < c.entries; ++i)
            picked.Add(CNodePos(static_cast<std::uint32_t>(i % 3),
                                c.kind == gui::CDlgInfo::kNodal ? static_cast<int>(i % 8) : 8));
        // The entries repeat after 24 at the latest, so this also proves that Add() keeps
        // duplicates; if it merged them, the limits would not be reached.
        ASSERT_EQ(picked.size(), c.entries);
        QStringList messages;
        // The message handler goes in through the constructor because the table is filled, and
        // string 150 reported, before the caller could set m_fnMessage.
        gui::CDlgInfo dialog(dd.doc, picked, c.kind, m_pWindow, [&](const QString& t) { messages << t; });
        EXPECT_EQ(dialog.m_pGrid->rowCount(), c.rows) << c.entries;
        EXPECT_EQ(messages, c.message ? QStringList{gui::Str(150)} : QStringList{}) << c.entries;
    }
}

TEST_F(InfoWindow, NodalTableAndTheColumnChooserWithoutCoordinates) {
    Show();
    CSelections nodes(CSelections::SEL_NODES);
    // Element 0's local node 1 and element 1's local node 0 are the same mesh node at x = 1. The
    // table keeps a row for both, with equal node numbers.
    nodes.Add(CNodePos(0, 1));
    nodes.Add(CNodePos(1, 0));
    gui::CDlgInfo dialog(dd.doc, nodes, gui::CDlgInfo::kNodal, m_pWindow);
    ASSERT_EQ(dialog.m_pGrid->rowCount(), 2);
    EXPECT_EQ(dialog.m_pGrid->item(0, 2)->text(), dialog.m_pGrid->item(1, 2)->text());
    EXPECT_EQ(dialog.m_pGrid->item(0, 3)->text(), "1");  // general form, precision 6
    // Acts as the person at the chooser: it clears the check box of the single "Coordinates" row
    // and returns 1 for OK. The three coordinate columns then go and three of the six remain.
    dialog.m_fnExec = [](QDialog& d) {
        auto* grid = d.findChild<QTableWidget*>("Grid");
        EXPECT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->item(0, 1)->text(), "Coordinates");
        grid->item(0, 2)->setCheckState(Qt::Unchecked);
        return 1;
    };
    EXPECT_TRUE(dialog.OnColumns());
    EXPECT_EQ(dialog.m_pGrid->columnCount(), 3);
    EXPECT_EQ(dialog.m_pGrid->horizontalHeaderItem(2)->text(), "No.");
}

// The chooser in the Chinese interface: its caption and buttons in Chinese; a person's click on
// "确定" (sent by xdotool) takes the choice, on "取消" leaves the table as it was.
TEST_F(InfoWindow, TheColumnChooserSpeaksChineseAndItsButtonsTakeAClick) {
    Show();
    // The language holds for the whole process, so it is set back to 0 at the end; other tests
    // compare English texts such as "Finish".
    gui::SetLanguage(1);
    CSelections nodes(CSelections::SEL_NODES);
    nodes.Add(CNodePos(0, 1));
    gui::CDlgInfo dialog(dd.doc, nodes, gui::CDlgInfo::kNodal, m_pWindow);
    ASSERT_EQ(dialog.m_pGrid->columnCount(), 6);
    // Cancel comes first, because it must leave all six columns in place for the OK round, which
    // removes three of them.
    for (const char* button : {"取消", "确定"}) {
        QStringList texts;
        dialog.m_fnExec = [&](QDialog& d) {
            // Queued before d.exec() and run inside its event loop, when the dialog is on its way
            // to the screen. With the dialog as context, the call is dropped if the dialog is
            // destroyed first.
            QTimer::singleShot(0, &d, [&] {
                EXPECT_TRUE(QTest::qWaitForWindowExposed(&d, 10000));
                texts << d.windowTitle();
                QPushButton* target = nullptr;
                for (QPushButton* b : d.findChildren<QPushButton*>()) {
                    texts << b->text();
                    if (b->text() == QString::fromUtf8(button)) target = b;
                }
                auto* grid = d.findChild<QTableWidget*>("Grid");
                grid->item(0, 2)->setCheckState(Qt::Unchecked);
                ASSERT_NE(target, nullptr);
                // xdotool moves the real pointer, so it needs screen coordinates, not those of the
                // button. QProcess::execute() waits for the command to end, which keeps the move
                // ahead of the click.
                const QPoint at = target->mapToGlobal(target->rect().center());
                QProcess::execute("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y())});
                QProcess::execute("xdotool", {"click", "1"});
            });
            return d.exec();
        };
        const bool taken = dialog.OnColumns();
        EXPECT_EQ(texts, (QStringList{QString::fromUtf8("选择列"), QString::fromUtf8("确定"),
                                      QString::fromUtf8("取消")}))
            << button;
        EXPECT_EQ(taken, std::string(button) == "确定");
        // Cancel: coordinates stay; OK: the three base columns only.
        EXPECT_EQ(dialog.m_pGrid->columnCount(), taken ? 3 : 6) << button;
    }
    gui::SetLanguage(0);
}

TEST_F(InfoWindow, SheetRefusesToFinishEmptyAndBoxPickFillsItsReport) {
    Show();
    m_pView->m_iPickType = 0;
    gui::CSelectionSheet sheet(m_pView, gui::Str(113), false);
    QString message;
    sheet.m_fnMessage = [&](const QString& t) { message = t; };
    bool finished = false;
    // The signal tells a sheet that has really ended from one that refused and stayed open.
    QObject::connect(&sheet, &QDialog::finished, [&] { finished = true; });
    sheet.show();
    QApplication::processEvents();
    EXPECT_EQ(m_pView->m_pPickWnd, &sheet);
    EXPECT_FALSE(sheet.m_pSecond->isEnabled());  // nodes: no second group
    EXPECT_EQ(sheet.m_pMain->count(), 2);        // "All" and the one group
    sheet.OnFinish();
    EXPECT_EQ(message, gui::Str(61447));
    EXPECT_FALSE(finished);
    EXPECT_TRUE(sheet.isVisible());
    // Box Pick: the view picks with the band and writes the count line into the report.
    sheet.OnBoxPick();
    EXPECT_EQ(m_pView->m_iPickMode, 1);
    EXPECT_EQ(m_pView->m_iMouseMode, 0);
    // The band covers the whole view. The report counts element and local node pairs, 3 * 8 = 24,
    // although the mesh has only 4 * 2 * 2 = 16 different nodes.
    m_pView->PickRect(QRect(0, 0, 640, 480));
    EXPECT_EQ(m_pView->m_iPickMode, 5);
    EXPECT_EQ(sheet.m_pReport->toPlainText().trimmed().toStdString(), "24 nodes selected.");
    // Clears the refusal from the first attempt, so that the empty text below proves the second
    // one raised no message.
    message.clear();
    sheet.OnFinish();
    EXPECT_TRUE(message.isEmpty());
    EXPECT_TRUE(finished);
}

// With the type page the sheet is a wizard (Back, Next, Finish; Back allowed with nothing
// picked); without it a plain sheet (OK and Cancel), whose Escape cancels.
TEST_F(InfoWindow, SheetButtonsWithAndWithoutTheTypePage) {
    Show();
    for (bool typePage : {true, false}) {
        m_pView->m_iPickType = 2;
        gui::CSelectionSheet sheet(m_pView, gui::Str(102), typePage);
        sheet.m_fnMessage = [](const QString&) {};
        sheet.show();
        // isVisible() on a button is true only while its window is shown too, so the checks below
        // have to follow this wait.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        EXPECT_EQ(sheet.m_pBack->isVisible(), typePage);
        EXPECT_EQ(sheet.m_pNext->isVisible(), typePage);
        EXPECT_EQ(sheet.m_pFinish->text(), typePage ? "Finish" : "OK");
        // Page 0 chooses the type and page 1 holds the pick; a plain sheet starts directly on page
        // 1.
        EXPECT_EQ(sheet.m_pPages->currentIndex(), typePage ? 0 : 1);
        if (typePage) {
            EXPECT_FALSE(sheet.m_pFinish->isEnabled());
            EXPECT_FALSE(sheet.m_pBack->isEnabled());
            sheet.m_pNext->click();
            EXPECT_EQ(sheet.m_pPages->currentIndex(), 1);
            EXPECT_TRUE(sheet.m_pFinish->isEnabled());
            sheet.m_pBack->click();  // nothing picked: going back is allowed
            EXPECT_EQ(sheet.m_pPages->currentIndex(), 0);
            EXPECT_TRUE(sheet.isVisible());
            // Returns to page 1, where Finish is enabled. click() does nothing on a disabled
            // button, so from page 0 the refusal below would not be put to the test.
            sheet.m_pNext->click();
        }
        sheet.grab().save(QString(TOVRIX_SCREEN_DIR) + (typePage ? "/sheet_wizard.png" : "/sheet_plain.png"));
        sheet.m_pFinish->click();  // nothing picked: refused
        EXPECT_TRUE(sheet.isVisible());
        QTest::keyClick(&sheet, Qt::Key_Escape);
        EXPECT_FALSE(sheet.isVisible());
        EXPECT_EQ(sheet.result(), QDialog::Rejected);
    }
}

TEST_F(InfoWindow, InteractivePickStoresTheCurrentSelectionOrRestoresTheMarkers) {
    Show();
    // The current selection starts as an empty one of nodes, so both its size and its type must
    // change when the picked elements are stored.
    dd.doc.m_aSelections.Add(CSelections(CSelections::SEL_NODES));
    dd.doc.m_iCurSel = 0;
    // Finished: the elements picked become the current named selection.
    QTimer::singleShot(0, [&] {
        auto* sheet = m_pView->findChild<gui::CSelectionSheet*>();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->windowTitle(), gui::Str(102));
        EXPECT_EQ(m_pView->m_iPickType, 2);
        // Mode 1 is the one Box Pick sets; the band over the whole view then picks all three
        // elements.
        m_pView->m_iPickMode = 1;
        m_pView->PickRect(QRect(0, 0, 640, 480));
        sheet->grab().save(QString(TOVRIX_SCREEN_DIR) + "/selection_sheet.png");
        sheet->OnFinish();
    });
    m_pView->DoSelPick(2);
    ASSERT_EQ(dd.doc.m_aSelections[0].size(), 3u);
    EXPECT_EQ(dd.doc.m_aSelections[0].m_eType, CSelections::SEL_ELEMS);
    EXPECT_TRUE(m_pView->m_oSelection.empty());
    EXPECT_EQ(m_pView->m_iPickMode, 0);
    // Cancelled: the markers shown before come back and the named selection stays.
    CSelectionPrimitives* before = dd.doc.m_pSelPrim;
    QTimer::singleShot(0, [&] {
        auto* sheet = m_pView->findChild<gui::CSelectionSheet*>();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->m_pPages->currentIndex(), 0);  // the type page first
        sheet->reject();
    });
    m_pView->DoSelPick(-1);
    EXPECT_EQ(dd.doc.m_pSelPrim, before);
    EXPECT_EQ(dd.doc.m_aSelections[0].size(), 3u);
}

TEST_F(InfoWindow, ElemInfoPicksThenShowsTheTableAndCancelOpensNothing) {
    Show();
    int rows = -1;
    QTimer::singleShot(0, [&] {
        auto* sheet = m_pView->findChild<gui::CSelectionSheet*>();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->windowTitle(), gui::Str(114));
        m_pView->m_iPickMode = 1;
        m_pView->PickRect(QRect(0, 0, 640, 480));
        // Queued before OnFinish() ends the sheet, so that it runs in the event loop of the
        // information dialog that follows. It reads the row count and closes the dialog, without
        // which OnInfo() would not return.
        QTimer::singleShot(0, [&] {
            auto* info = dynamic_cast<gui::CDlgInfo*>(QApplication::activeModalWidget());
            ASSERT_NE(info, nullptr);
            rows = info->m_pGrid->rowCount();
            info->reject();
        });
        sheet->OnFinish();
    });
    m_pView->OnInfo(2);
    // Three picked elements with eight nodes each; the starting value -1 would mean that no table
    // was seen.
    EXPECT_EQ(rows, 24);
    EXPECT_TRUE(m_pView->m_oSelection.empty());
    // Cancelled: no dialog, the pick set stays empty.
    QTimer::singleShot(0, [&] {
        auto* sheet = m_pView->findChild<gui::CSelectionSheet*>();
        ASSERT_NE(sheet, nullptr);
        sheet->reject();
    });
    rows = -1;
    m_pView->OnInfo(0);
    EXPECT_EQ(rows, -1);
    EXPECT_TRUE(m_pView->m_oSelection.empty());
    EXPECT_EQ(m_pView->m_iPickMode, 0);
}

}  // namespace
