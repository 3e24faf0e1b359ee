// The model view's settings as a person changes them: the tree's double clicks (Model Visibility
// Settings, a group's colour, a result stream variable's legend range), its render items and the
// section plane. Keys and clicks go through xdotool to the X server the program draws on; what is
// checked is what the view shows (its pixels) and what a saved document brings back.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QOpenGLWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <functional>
#include <string>

#include "app/gui/colour_button.h"
#include "app/gui/input_dialogs.h"
#include "app/gui/views/disp_view.h"
#include "app/gui/views/model_frame.h"
#include "app/gui/views/model_view.h"
#include "runtime/document/display_records.h"
#include "runtime/model/model.h"
#include "tests/gui/gui_program.h"

namespace fs = std::filesystem;

namespace {

// Drives the running program through real X input and reads results back in three places: the
// dialogs' widgets, the document behind Doc() and the pixels of the model view. The click helpers
// turn widget positions into screen positions for Xdo. The tree helpers find items by their text,
// and ModelSettings and Ok carry a whole dialog from opening to closing. An ASSERT in a helper
// leaves that helper alone, so the calling test goes on with its next line.
class ViewSettings : public GuiProgramCase {
protected:
    // Runs one xdotool command to its end. The state is polled through WaitFor rather than by a
    // blocking waitForFinished, because the widgets that must answer the input live in this same
    // process.
    void Xdo(const QStringList& args) {
        QProcess process;
        process.start("xdotool", args);
        EXPECT_TRUE(process.waitForStarted(5000));
        WaitFor([&] { return process.state() == QProcess::NotRunning; }, 20000);
        Settle();
    }
    static QPoint Centre(const QWidget* w) { return w->mapToGlobal(w->rect().center()); }
    // xdotool takes screen pixels, so p must be a global position; Qt's global coordinates equal
    // those at a scale factor of 1.
    void MoveTo(QPoint p) { Xdo({"mousemove", QString::number(p.x()), QString::number(p.y())}); }
    void ClickAt(QPoint p) {
        MoveTo(p);
        Xdo({"click", "1"});
    }
    void DoubleClickAt(QPoint p) {
        MoveTo(p);
        // Both presses come from one xdotool call, 80 ms apart, so that Qt joins them into a
        // double click; two separate ClickAt calls would have a Settle between them.
        Xdo({"click", "--repeat", "2", "--delay", "80", "1"});
    }
    // Runs the action once a visible top-level window answers the test, inside whatever event
    // loop runs then (a dialog's or a menu's own).
    static auto Titled(const QString& title) {
        // The title is captured by value because the test runs later, after Titled has returned.
        return [title](QWidget* w) { return w->windowTitle() == title; };
    }
    // Clicks OK of a dialog until it has closed.
    void Ok(QWidget* dialog) {
        // The dialog may be deleted while a click is being handled. QPointer then turns null,
        // which the loop and the final check both take as closed.
        QPointer<QWidget> open(dialog);
        for (int attempt = 0; attempt < 5 && open && open->isVisible(); ++attempt) {
            // text() returns a copy, so removing the mnemonic's '&' leaves the button's own label
            // as it is; "&OK" and "OK" both match.
            for (QPushButton* b : open->findChildren<QPushButton*>())
                if (b->isVisible() && b->text().remove('&') == "OK") {
                    ClickAt(Centre(b));
                    // The click may have destroyed the dialog and its buttons, so no further
                    // pointer of the list is touched after it.
                    break;
                }
            // Up to 2 seconds for each of the five attempts, so a dialog that never closes costs
            // about 10 seconds before the failure below.
            WaitFor([&] { return !open || !open->isVisible(); }, 2000);
        }
        EXPECT_TRUE(!open || !open->isVisible()) << "the dialog stays open";
    }
    // Chooses entry index of a combo box as a person does: its list opened, the entry clicked.
    void Choose(QComboBox* combo, int index) {
        // The list has to be open before the entry's rectangle is asked for. Nothing is scrolled
        // here, so the entry must be in the part of the list that shows at once.
        ClickAt(Centre(combo));
        ASSERT_TRUE(WaitFor([&] { return combo->view()->isVisible(); }, 5000));
        QAbstractItemView* list = combo->view();
        // visualRect is in the coordinates of the list's viewport, not of the list widget, so the
        // viewport does the mapping.
        ClickAt(list->viewport()->mapToGlobal(list->visualRect(list->model()->index(index, 0)).center()));
        ASSERT_TRUE(WaitFor([&] { return !list->isVisible(); }, 5000));
    }
    CModelView* View() { return Frame()->ModelFrame()->ModelView(); }
    CDispView* Tree() { return Frame()->ModelFrame()->Tree(); }
    QImage ViewPixels() {
        Settle();
        return View()->grabFramebuffer();
    }
    QRgb Middle() {
        const QImage image = ViewPixels();
        // The middle is worked out from the image's own size, not the widget's, as the framebuffer
        // is measured in device pixels.
        return image.pixel(image.width() / 2, image.height() / 2);
    }
    QTreeWidgetItem* Item(const QString& text) {
        // Walks the whole tree depth first, items under collapsed parents included. Where two
        // items have the same text, the first one wins.
        for (QTreeWidgetItemIterator it(Tree()); *it; ++it)
            if ((*it)->text(0) == text) return *it;
        return nullptr;
    }
    // A point of the item's row where the tree's hit test gives hit (1 state image, 3 label).
    QPoint On(QTreeWidgetItem* item, int hit) {
        // An item under a collapsed parent has an empty rectangle, so the loop does not run and
        // the failure below is reported. Expand the parent first.
        const QRect row = Tree()->visualItemRect(item);
        for (int x = row.left(); x < row.right(); ++x) {
            const QPoint p(x, row.center().y());
            // The scan finds the left edge of the part asked for, and the click goes a little
            // inside it: 10 pixels for a label, 3 for the narrower state image. A label that
            // starts at x = 60 is clicked at x = 70.
            if (Tree()->HitTest(p, nullptr) == hit)
                return Tree()->viewport()->mapToGlobal(p + QPoint(hit == 3 ? 10 : 3, 0));
        }
        // ADD_FAILURE does not end the test; the caller goes on with the null point returned
        // below.
        ADD_FAILURE() << "no hit " << hit << " on " << item->text(0).toStdString();
        return {};
    }
    QPoint Label(QTreeWidgetItem* item) { return On(item, 3); }
    QPoint StateImage(QTreeWidgetItem* item) { return On(item, 1); }
    void Expand(const QString& text) {
        QTreeWidgetItem* item = Item(text);
        ASSERT_NE(item, nullptr) << text.toStdString();
        // A click on the branch mark toggles it, so clicking an open item would close it.
        if (item->isExpanded()) return;
        const QRect row = Tree()->visualItemRect(item);
        // The row's rectangle starts right of the indentation, and the branch mark sits in the
        // last indentation step before it. With a left edge of 40 and an indentation of 20 the
        // click lands at x = 30.
        ClickAt(Tree()->viewport()->mapToGlobal(
            QPoint(row.left() - Tree()->indentation() / 2, row.center().y())));
        // The item is looked up anew at each poll, so the wait does not depend on the pointer
        // found before the click.
        ASSERT_TRUE(WaitFor([&] { return Item(text) && Item(text)->isExpanded(); }, 10000))
            << text.toStdString();
    }
    void BuildBlock(const QString& more = "") {
        // The text in more runs after the output interval is set, so a dyna.Solve in it makes a
        // step every 100 cycles: Solve(300) gives three. "built" is printed last and tells that
        // the whole script has run.
        ASSERT_TRUE(
            RunAndWait("kelmor.GenBrick3D(4, 2, 2, 8, 4, 4, 1); kelmor.SetModel(\"linear\"); "
                       "kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0); kelmor.FixV(\"xyz\", 0, \"x\", -0.001, "
                       "0.001); dyna.Set(\"Output_Interval 100\"); " +
                           more + " print(\"built\");",
                       "built\r\n"));
    }
    // Opens Model Visibility Settings by a double click on "Model" and runs the action in it.
    void ModelSettings(std::function<void(gui::CDlgModelColor*)> action) {
        bool done = false;
        // Set up before the double click. If the dialog runs its own event loop inside that click,
        // no later line here would run until it had closed.
        WhenShown(Titled("Model Visibility Settings"), [&](QWidget* w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w, 10000));
            auto* dialog = dynamic_cast<gui::CDlgModelColor*>(w);
            // A failed ASSERT in this lambda leaves just the lambda; done then stays false and the
            // wait at the end of ModelSettings reports it.
            ASSERT_NE(dialog, nullptr);
            action(dialog);
            Ok(dialog);
            done = true;
        });
        QTreeWidgetItem* model = Item("Model");
        ASSERT_NE(model, nullptr);
        DoubleClickAt(Label(model));
        // The lambda writes to done, a local, through a reference, so this wait also keeps that
        // variable alive until the action has finished.
        ASSERT_TRUE(WaitFor([&] { return done; }, 30000)) << "Model Visibility Settings did not open";
        Settle();
    }
    // Gives up at the first call that fails, so true means saved and opened again. Callers fetch
    // tree items and document values anew afterwards instead of using those from before.
    bool SaveAndReopen(const char* name) {
        const QString path = QString::fromStdString((m_config / name).string());
        if (!m_app->SaveDocument(path)) return false;
        if (!m_app->OpenDocumentFile(QString())) return false;
        if (!m_app->OpenDocumentFile(path)) return false;
        Settle();
        return true;
    }
    // A margin of 60 over both other channels leaves room for shading: (40, 40, 120) is blue,
    // while grey, white and anything with a blue of 60 or less is not.
    static bool Blue(QRgb c) { return qBlue(c) > qRed(c) + 60 && qBlue(c) > qGreen(c) + 60; }
    static bool Red(QRgb c) { return qRed(c) > qBlue(c) + 60 && qRed(c) > qGreen(c) + 60; }
};

}  // namespace

// Follows one colour through all its stations: the picker, the dialog's member, the document after
// OK, the pixels, and the same again from the saved file. It then goes back to the colours by
// material in the same way.
TEST_F(ViewSettings, TheModelItemOpensVisibilitySettingsWhoseUnifiedColourShowsAndIsSaved) {
    Start();
    BuildBlock();
    // The one group in its palette colour (red) at the view's middle.
    ASSERT_TRUE(Red(Middle())) << std::hex << Middle();
    const std::uint32_t blue = gui::CColourButton::Palette()[2];
    // Colours here hold red in the low byte and blue in the high one, so 0xFF0000 is pure blue;
    // read as a QRgb the same number would be red.
    ASSERT_EQ(blue, 0xFF0000u);
    ModelSettings([&](gui::CDlgModelColor* dialog) {
        auto* byMaterial = dialog->findChild<QRadioButton*>("1002");
        auto* unified = dialog->findChild<QRadioButton*>("1003");
        auto* picker = dialog->findChild<gui::CColourButton*>("1009");
        ASSERT_TRUE(byMaterial && unified && picker);
        EXPECT_TRUE(byMaterial->isChecked());
        // The picker starts on its automatic entry, the default grey.
        EXPECT_TRUE(picker->IsAutomatic());
        EXPECT_EQ(picker->Colour(), 0xC0C0C0u);
        ClickAt(unified->mapToGlobal(QPoint(8, unified->height() / 2)));
        EXPECT_TRUE(unified->isChecked());
        // The picker's popup: the automatic entry, 10 columns of colours, "Other...".
        bool picked = false;
        // Waits for the popup by a child it must have, as a menu has no title to go by, and is set
        // up before the click on the picker that opens it.
        WhenShown(
            [](QWidget* w) { return qobject_cast<QMenu*>(w) && w->findChild<QToolButton*>("Palette2"); },
            [&](QWidget* menu) {
                EXPECT_TRUE(QTest::qWaitForWindowExposed(menu, 10000));
                auto* automatic = menu->findChild<QPushButton*>("Automatic");
                auto* other = menu->findChild<QPushButton*>("Other");
                ASSERT_TRUE(automatic && other);
                EXPECT_EQ(automatic->text().toStdString(), "Automatic");
                EXPECT_EQ(other->text().toStdString(), "Other...");
                QToolButton* first = menu->findChild<QToolButton*>("Palette0");
                QToolButton* tenth = menu->findChild<QToolButton*>("Palette9");
                QToolButton* eleventh = menu->findChild<QToolButton*>("Palette10");
                ASSERT_TRUE(first && tenth && eleventh);
                // Entry 9 lies in the row of entry 0, and entry 10 is below entry 0 in the same
                // column; together this holds only for rows of ten.
                EXPECT_EQ(first->y(), tenth->y());
                EXPECT_GT(eleventh->y(), first->y());
                EXPECT_EQ(eleventh->x(), first->x());
                ClickAt(Centre(menu->findChild<QToolButton*>("Palette2")));
                picked = true;
            });
        ClickAt(Centre(picker));
        // The popup must be gone as well, since an open popup would take the next click, meant for
        // the dialog's OK.
        ASSERT_TRUE(WaitFor([&] { return picked && !picker->Popup()->isVisible(); }, 10000));
        // Choosing the colour sets the member at once.
        EXPECT_EQ(dialog->m_crColor, blue);
    });
    // Read after OK has closed the dialog: 1 stands for the unified colour, 0 for the colours by
    // material.
    EXPECT_EQ(Doc()->m_iColorMode, 1);
    EXPECT_EQ(Doc()->m_crUniform, blue);
    EXPECT_TRUE(Blue(Middle())) << "the unified colour is shown: " << std::hex << Middle();
    Screenshot("model_unified_colour");

    ASSERT_TRUE(SaveAndReopen("unified.qvx"));
    EXPECT_EQ(Doc()->m_iColorMode, 1);
    EXPECT_EQ(Doc()->m_crUniform, blue);
    EXPECT_TRUE(Blue(Middle())) << "reopened: " << std::hex << Middle();

    // Back to the colours by material; the picker's automatic entry gives the default grey.
    ModelSettings([&](gui::CDlgModelColor* dialog) {
        auto* picker = dialog->findChild<gui::CColourButton*>("1009");
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->Colour(), blue) << "the dialog shows the stored colour";
        bool picked = false;
        WhenShown(
            [](QWidget* w) { return qobject_cast<QMenu*>(w) && w->findChild<QPushButton*>("Automatic"); },
            [&](QWidget* menu) {
                EXPECT_TRUE(QTest::qWaitForWindowExposed(menu, 10000));
                ClickAt(Centre(menu->findChild<QPushButton*>("Automatic")));
                picked = true;
            });
        ClickAt(Centre(picker));
        ASSERT_TRUE(WaitFor([&] { return picked && !picker->Popup()->isVisible(); }, 10000));
        EXPECT_EQ(dialog->m_crColor, 0xC0C0C0u);
        auto* byMaterial = dialog->findChild<QRadioButton*>("1002");
        // On its mark: the button answers its mark and text only, not the whole row.
        ClickAt(byMaterial->mapToGlobal(QPoint(8, byMaterial->height() / 2)));
        EXPECT_TRUE(byMaterial->isChecked());
    });
    EXPECT_EQ(Doc()->m_iColorMode, 0);
    EXPECT_EQ(Doc()->m_crUniform, 0xC0C0C0u);
    EXPECT_TRUE(Red(Middle())) << std::hex << Middle();
}

// Goes through the four entries in the order 3, 2, 1, 0. The fast mode changes the stored
// background to black, so the two modes compared with the coloured background come before it.
TEST_F(ViewSettings, EachTransparencyShowsAndSemitransparentFastAsksForABlackBackground) {
    // Written before Start so that the program finds it in its profile when it comes up.
    WriteSetting("ModelView/BackColor", 0x605040);
    Start();
    BuildBlock();
    // The setting 0x605040 has red in its low byte, so it shows as red 0x40, green 0x50, blue
    // 0x60. Three different values would reveal a swapped channel.
    const QRgb grey = qRgb(0x40, 0x50, 0x60);
    const QImage opaque = ViewPixels();
    // Three pixels above the bottom edge, in the middle column, the block does not reach; this
    // point serves as the background sample.
    ASSERT_EQ(opaque.pixel(opaque.width() / 2, opaque.height() - 3), grey) << "the profile's background";
    ASSERT_TRUE(Red(Middle()));
    // The entry's index is not quite the stored value: 0, 1 and 2 are stored as they are, but 3 is
    // stored as 8.
    auto transparency = [&](int index) {
        ModelSettings([&](gui::CDlgModelColor* dialog) {
            auto* combo = dialog->findChild<QComboBox*>("1030");
            ASSERT_NE(combo, nullptr);
            ASSERT_EQ(combo->count(), 4);
            Choose(combo, index);
            EXPECT_EQ(combo->currentIndex(), index);
        });
    };
    // Transparent: the faces are not drawn; the document keeps 8.
    transparency(3);
    EXPECT_EQ(Doc()->m_iTransparency, 8);
    EXPECT_EQ(Middle(), grey);
    ASSERT_TRUE(SaveAndReopen("transparent.qvx"));
    EXPECT_EQ(Doc()->m_iTransparency, 8);
    EXPECT_EQ(Middle(), grey) << "reopened";
    // Semitransparent: the faces blend with the background.
    transparency(2);
    EXPECT_EQ(Doc()->m_iTransparency, 2);
    const QRgb blended = Middle();
    EXPECT_NE(blended, grey);
    EXPECT_NE(blended, opaque.pixel(opaque.width() / 2, opaque.height() / 2));
    // The background has more green (0x50) than red (0x40), so more red than green can only come
    // from the block's faces.
    EXPECT_GT(qRed(blended), qGreen(blended)) << std::hex << blended;
    // Semitransparent (fast): message 121, and the background becomes black.
    m_bBoxesExpected = true;
    transparency(1);
    EXPECT_EQ(Doc()->m_iTransparency, 1);
    // Stops the test here if no box came, because back() on an empty vector is undefined.
    ASSERT_FALSE(m_vBoxTexts.empty());
    EXPECT_EQ(
        m_vBoxTexts.back(),
        "Choosing semitransparency will reset the background color to black.\nYou may change opacity of "
        "each material in the material list.");
    // A settings object of its own reads the user's profile, so this checks what was stored and
    // not just what the view shows.
    QSettings profile(QSettings::IniFormat, QSettings::UserScope, "Qarnworks", "Tovrix");
    EXPECT_EQ(profile.value("ModelView/BackColor").toUInt(), 0u);
    const QImage fast = ViewPixels();
    EXPECT_EQ(fast.pixel(fast.width() / 2, fast.height() - 3), qRgb(0, 0, 0));
    // The faces are added onto the black at their alpha 0x33: a dim red.
    const QRgb dim = fast.pixel(fast.width() / 2, fast.height() / 2);
    const QRgb full = opaque.pixel(opaque.width() / 2, opaque.height() / 2);
    // An alpha of 0x33 is 51 / 255 = 0.2, so one face of full red adds about 51 to the black,
    // clear of the margin of 20.
    EXPECT_GT(qRed(dim), qGreen(dim) + 20) << std::hex << dim;
    EXPECT_LT(qRed(dim), qRed(full)) << std::hex << dim << " " << full;
    // Opaque again: the block as it was, on the black background.
    m_bBoxesExpected = false;
    transparency(0);
    EXPECT_EQ(Doc()->m_iTransparency, 0);
    EXPECT_TRUE(Red(Middle())) << std::hex << Middle();
    Screenshot("model_opaque_again");
}

TEST_F(ViewSettings, AGroupColourChosenByDoubleClickShowsAtOnceAndIsSaved) {
    Start();
    BuildBlock();
    ASSERT_TRUE(Red(Middle()));
    Expand("Group Visibility");
    QTreeWidgetItem* group = Item("Group Visibility")->child(0);
    ASSERT_NE(group, nullptr);
    // Types a colour into the colour dialog as #rrggbb after checking the colour it opened with.
    // The second call relies on that check to show that the reopened document's colour reaches the
    // dialog.
    auto chooseColour = [&](const char* html, QRgb expectInitial) {
        bool done = false;
        WhenShown([](QWidget* w) { return qobject_cast<QColorDialog*>(w) != nullptr; },
                  [&](QWidget* w) {
                      EXPECT_TRUE(QTest::qWaitForWindowExposed(w, 10000));
                      auto* dialog = qobject_cast<QColorDialog*>(w);
                      EXPECT_EQ(dialog->currentColor().rgb(), expectInitial);
                      // Found by its text, as the one visible edit that begins with '#'. This
                      // needs Qt's own colour dialog; a native one has no such child widgets.
                      QLineEdit* htmlEdit = nullptr;
                      for (QLineEdit* e : dialog->findChildren<QLineEdit*>())
                          if (e->isVisible() && e->text().startsWith('#')) htmlEdit = e;
                      ASSERT_NE(htmlEdit, nullptr);
                      ClickAt(Centre(htmlEdit));
                      Xdo({"key", "ctrl+a"});
                      Xdo({"type", html});
                      Xdo({"key", "Tab"});
                      Ok(dialog);
                      done = true;
                  });
        // Looked up again on each call, since the document is reopened between the two calls.
        DoubleClickAt(Label(Item("Group Visibility")->child(0)));
        ASSERT_TRUE(WaitFor([&] { return done; }, 30000));
        Settle();
    };
    chooseColour("#0000ff", qRgb(255, 0, 0));
    const DemV::CMaterialInfo& info = Doc()->m_dem.m_aMatInfo[0];
    EXPECT_EQ(info.m_bCustomColor, 1);
    // Typed as #0000ff and stored with blue in the high byte, hence 0xFF0000.
    EXPECT_EQ(info.m_dwColor, 0xFF0000u);
    EXPECT_TRUE(Blue(Middle())) << "the group's colour at once: " << std::hex << Middle();
    Screenshot("group_colour");
    ASSERT_TRUE(SaveAndReopen("coloured.qvx"));
    EXPECT_EQ(Doc()->m_dem.m_aMatInfo[0].m_bCustomColor, 1);
    EXPECT_TRUE(Blue(Middle())) << "reopened: " << std::hex << Middle();
    // The dialog opens on the stored colour.
    Expand("Group Visibility");
    chooseColour("#ff0000", qRgb(0, 0, 255));
    EXPECT_TRUE(Red(Middle())) << std::hex << Middle();
}

TEST_F(ViewSettings, TheRenderItemsChooseTheColourMapOfTheContours) {
    Start();
    BuildBlock("dyna.Solve(200);");
    ASSERT_TRUE(WaitFor([&] { return Doc()->DispState().m_iShowMode == 1; }, 20000));
    Expand("View Control");
    Expand("Color Control");
    std::vector<QImage> pictures;
    // The order of the names matters: each name's position in this list is the render mode it must
    // set.
    for (const char* name : {"Linear Render", "Quadric Render", "Contour Render"}) {
        QTreeWidgetItem* item = Item(name);
        ASSERT_NE(item, nullptr) << name;
        // Waits out the double-click interval, so that this click is not joined with the one
        // before it into a double click.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        ClickAt(StateImage(item));
        // The number of pictures taken so far is the index of the current name: 0, 1, then 2.
        const int expected = static_cast<int>(pictures.size());
        ASSERT_TRUE(WaitFor([&] { return Doc()->DispState().m_iRenderMode == expected; }, 10000)) << name;
        EXPECT_EQ(Doc()->m_oDisplay.m_iColorMap, expected) << name;
        pictures.push_back(ViewPixels());
    }
    // All three pairs are compared, since two differences alone would still let the first and the
    // last picture be equal.
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_NE(pictures[1], pictures[2]);
    EXPECT_NE(pictures[0], pictures[2]);
    Screenshot("contour_render");
    // The render mode is the document's: saved and read back with its colour map.
    ASSERT_TRUE(SaveAndReopen("contour.qvx"));
    EXPECT_EQ(Doc()->DispState().m_iRenderMode, 2);
    EXPECT_EQ(Doc()->m_oDisplay.m_iColorMap, 2);
}

TEST_F(ViewSettings, AResultStreamVariableShownByDoubleClickTakesTheLegendRangeTyped) {
    Start();
    // The stream output is switched on before the solve, which then leaves the result file that
    // the search below looks for under m_config.
    BuildBlock("dyna.Set(\"Msr_Out 1\"); dyna.Solve(300);");
    fs::path stream;
    for (const auto& entry : fs::recursive_directory_iterator(m_config))
        if (entry.path().filename() == "StonevaResult.msr") stream = entry.path();
    ASSERT_FALSE(stream.empty());
    ASSERT_EQ(Doc()->OnImportResult(QString::fromStdString(stream.string())), 0);
    Settle();
    ASSERT_EQ(Doc()->DispState().m_iResultSource, 0);
    const std::vector<std::string>& names = Doc()->m_dem.m_aMsrVarNames;
    ASSERT_GE(names.size(), 2u);
    Expand("Result");
    // The second variable, which is why at least two names are required above.
    const int v = 1;
    QTreeWidgetItem* variable = Item("Result")->child(v);
    ASSERT_NE(variable, nullptr);
    ASSERT_EQ(variable->text(0).toStdString(), names[v]);
    bool typed = false;
    WhenShown(Titled("Color Bar Setting"), [&](QWidget* dialog) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog, 10000));
        // The variable is shown before the range is asked for.
        EXPECT_EQ(Doc()->DispState().m_iShownVar, v);
        auto* low = dialog->findChild<QLineEdit*>("1004");
        auto* high = dialog->findChild<QLineEdit*>("1005");
        ASSERT_TRUE(low && high);
        for (auto [edit, text] : {std::pair{low, "-2"}, std::pair{high, "3"}}) {
            ClickAt(Centre(edit));
            Xdo({"key", "ctrl+a"});
            // "--" ends xdotool's options; without it "-2" would be read as an option and not
            // typed.
            Xdo({"type", "--", text});
        }
        Ok(dialog);
        typed = true;
    });
    DoubleClickAt(Label(variable));
    ASSERT_TRUE(WaitFor([&] { return typed; }, 30000));
    Settle();
    EXPECT_EQ(Doc()->DispState().m_iShownVar, v);
    EXPECT_EQ(Doc()->DispState().m_iShowMode, 1);
    const DemV::CColorRange& range = Doc()->m_dem.m_aMsrVarRanges[v];
    EXPECT_EQ(range.m_dShowMin, -2);
    EXPECT_EQ(range.m_dShowMax, 3);
    // One over the width of the range: 1 / (3 - (-2)) = 0.2. The limits are exact in binary and
    // compared with EXPECT_EQ, but 0.2 is not, so this one allows for rounding.
    EXPECT_DOUBLE_EQ(range.m_dScale, 0.2);
    // The legend shows the range typed, from -2 to 3.
    const std::vector<std::string>& labels = Doc()->m_oDisplay.m_oLegend.m_saLabels;
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front(), "-2");
    EXPECT_EQ(labels.back(), "3");
    Screenshot("stream_legend_range");
}

TEST_F(ViewSettings, TheSectionPlaneGlyphIsAGreySquareWithItsApexAndRedAndGreenAxes) {
    Start();
    BuildBlock();
    bool seen = false;
    int red = 0, green = 0, white = 0, grey = 0;
    // Takes any visible dialog other than the main window, so no other dialog may be open when the
    // command runs.
    WhenShown([this](QWidget* w) { return w != Frame() && qobject_cast<QDialog*>(w) && w->isVisible(); },
              [&](QWidget* page) {
                  EXPECT_TRUE(QTest::qWaitForWindowExposed(page, 10000));
                  // The picture is taken while the page is still open, before Cancel closes it.
                  const QImage image = ViewPixels();
                  image.save(QString(TOVRIX_SCREEN_DIR) + "/section_glyph.png");
                  for (int y = 0; y < image.height(); ++y)
                      for (int x = 0; x < image.width(); ++x) {
                          // The axis triad of the bottom left corner is not the glyph's.
                          if (x < 140 && y > image.height() - 140) continue;
                          const QRgb c = image.pixel(x, y);
                          const int r = qRed(c), g = qGreen(c), b = qBlue(c);
                          if (r > 200 && g < 60 && b < 60) ++red;
                          if (g > 200 && r < 60 && b < 60) ++green;
                          if (r > 240 && g > 240 && b > 240) ++white;
                          // Nearly equal channels of middle brightness: (128, 130, 127) counts as
                          // grey, (250, 250, 250) as white only, and (90, 120, 90) as neither.
                          if (std::abs(r - g) < 8 && std::abs(g - b) < 8 && r > 80 && r < 200) ++grey;
                      }
                  seen = true;
                  for (QPushButton* b : page->findChildren<QPushButton*>())
                      if (b->isVisible() && b->text().remove('&') == "Cancel") {
                          ClickAt(Centre(b));
                          break;
                      }
              });
    // Seven notches away from the user: the view volume grows by 3.85, and the square, 1.8 times
    // the box's larger half extent, lies inside it.
    MoveTo(Centre(View()));
    // The pointer is put on the view first because the X server sends wheel clicks to the window
    // under it.
    for (int notch = 0; notch < 7; ++notch) Xdo({"click", "4"});
    // trigger() on a disabled action does nothing, and the wait for the page would then run out.
    ASSERT_TRUE(WaitFor([&] { return Frame()->Action(32785)->isEnabled(); }, 20000));
    Frame()->Action(32785)->trigger();
    ASSERT_TRUE(WaitFor([&] { return seen; }, 30000));
    EXPECT_GT(red, 40) << "the plane's x edge";
    EXPECT_GT(green, 40) << "the plane's y edge";
    EXPECT_GT(white, 40) << "the lines to the apex";
    EXPECT_GT(grey, 400) << "the translucent square";
}

TEST_F(ViewSettings, AStepMadeBeforeAPlotShowsNothingForThePlottedItemAndSaysSo) {
    Start();
    BuildBlock("dyna.Solve(100);");
    ASSERT_TRUE(WaitFor([&] { return Doc()->StepCount() == 1; })) << Doc()->StepCount();
    ASSERT_TRUE(
        RunAndWait("dyna.Plot(\"Elem\", \"Group\"); dyna.Solve(100); print(\"plotted\");", "plotted\r\n"));
    // The plot commits a step of its own before the solve's.
    ASSERT_TRUE(WaitFor([&] { return Doc()->StepCount() >= 2; }, 10000)) << Doc()->StepCount();
    // Counted after the plot and the second solve; the key presses at the end of the test use it
    // to reach the newest step.
    const std::int64_t steps = Doc()->StepCount();
    Settle();
    // The plotted item, the last of the newest step, chosen by its radio mark.
    Expand("Result");
    QTreeWidgetItem* root = Item("Result");
    QTreeWidgetItem* plotted = root->child(root->childCount() - 1);
    ASSERT_NE(plotted, nullptr);
    const QString variable = plotted->text(0);
    Expand(variable);
    QTreeWidgetItem* component = Item(variable)->child(0);
    ASSERT_NE(component, nullptr);
    const std::string name = component->text(0).toStdString();
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    ClickAt(StateImage(component));
    // rfind with position 0 tests for a prefix only. The comma after the number keeps "Step: 200"
    // from matching a step such as 2000.
    ASSERT_TRUE(
        WaitFor([&] { return Doc()->m_oDisplay.m_strTitle.rfind(name + ", Step: 200,", 0) == 0; }, 10000))
        << Doc()->m_oDisplay.m_strTitle;
    // Kept to check later that a step without the item does not change which item is chosen.
    const int item = Doc()->DispState().m_iShownVar;
    const QImage shown = ViewPixels();
    // The first step, of cycle 100, from the step box: it has no such item.
    Frame()->UpdateCommandStates();
    QComboBox* box = Frame()->StepBox();
    // Eight pixels from the right edge is the box's arrow, which opens the list; a click further
    // left would go into the edit field.
    ClickAt(box->mapToGlobal(QPoint(box->width() - 8, box->height() / 2)));
    ASSERT_TRUE(WaitFor([&] { return box->view()->isVisible(); }, 10000));
    Settle();
    // Home goes to entry 0 and one Down to entry 1, which is the first step.
    Xdo({"key", "Home", "Down", "Return"});
    ASSERT_TRUE(
        WaitFor([&] { return Doc()->m_oDisplay.m_strTitle.find("Step: 100,") != std::string::npos; }, 10000))
        << Doc()->m_oDisplay.m_strTitle;
    EXPECT_EQ(Doc()->m_oDisplay.m_strTitle.rfind(name + " not in this step, Step: 100,", 0), 0u)
        << Doc()->m_oDisplay.m_strTitle;
    EXPECT_EQ(Doc()->DispState().m_iShownVar, item);
    // Nothing of the model is drawn at the view's middle.
    const QImage empty = ViewPixels();
    // Two checks together: the middle has changed from the picture with the item, and it now
    // equals the background near the bottom edge.
    EXPECT_NE(shown.pixel(shown.width() / 2, shown.height() / 2),
              empty.pixel(empty.width() / 2, empty.height() / 2));
    EXPECT_EQ(empty.pixel(empty.width() / 2, empty.height() / 2),
              empty.pixel(empty.width() / 2, empty.height() - 3));
    Screenshot("step_without_item");
    // Back on the newest step the item shows again.
    ClickAt(box->mapToGlobal(QPoint(box->width() - 8, box->height() / 2)));
    ASSERT_TRUE(WaitFor([&] { return box->view()->isVisible(); }, 10000));
    Settle();
    QStringList keys{"Home"};
    // Entry k of the list is the k-th step, so as many Downs as there are steps reach the newest:
    // with 3 steps, Home and three Downs end on entry 3.
    for (std::int64_t k = 0; k < steps; ++k) keys << "Down";
    keys << "Return";
    Xdo(QStringList{"key"} + keys);
    EXPECT_TRUE(
        WaitFor([&] { return Doc()->m_oDisplay.m_strTitle.rfind(name + ", Step: 200,", 0) == 0; }, 10000))
        << Doc()->m_oDisplay.m_strTitle;
}
