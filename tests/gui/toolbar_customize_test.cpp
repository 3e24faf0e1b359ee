// Toolbar customisation: buttons hidden, moved and added, a user toolbar made in the Customize
// dialog; the program started again shows the same buttons in the same order.
#include "app/gui/toolbar_customize.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include "tests/gui/gui_program.h"

namespace {

class ToolbarCustomize : public GuiProgramCase {
protected:
    // What a toolbar shows, in order: the command of each button ("cmd57600"), "|" for a
    // separator, the object name of a widget.
    std::vector<std::string> Shows(const QString& name) {
        std::vector<std::string> out;
        QToolBar* bar = Frame()->Toolbar(name);
        if (!bar) return out;
        for (QAction* a : bar->actions()) {
            if (a->isSeparator())
                out.push_back("|");
            else if (QWidget* w = bar->widgetForAction(a); w && !qobject_cast<QToolButton*>(w))
                out.push_back(w->objectName().toStdString());
            else if (auto* button = qobject_cast<QToolButton*>(w);
                     button && button->objectName() == "StepSlider")
                out.push_back("StepSlider");
            else
                out.push_back(a->objectName().toStdString());
        }
        return out;
    }
    // Runs the Customize dialog; edit works on it as the user does, then OK.
    void Customize(const std::function<void(gui::CDlgCustomizeToolbars&)>& edit) {
        bool ran = false;
        QTimer::singleShot(50, [&] {
            auto* dialog = dynamic_cast<gui::CDlgCustomizeToolbars*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            edit(*dialog);
            dialog->grab().save(QString(TOVRIX_SCREEN_DIR) + "/toolbar_customize_dialog.png");
            ran = true;
            dialog->accept();
        });
        Frame()->Action(126)->trigger();
        Settle();
        EXPECT_TRUE(ran);
    }
    static void SelectRow(QListWidget* list, const QString& text) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == text) return list->setCurrentRow(i);
        ADD_FAILURE() << "no row " << text.toStdString();
    }
    static void Click(QDialog& dialog, const char* button) {
        auto* b = dialog.findChild<QPushButton*>(button);
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->isEnabled()) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
};

}  // namespace

TEST_F(ToolbarCustomize, ACustomisedToolbarComesBackAfterARestart) {
    Start();
    const std::vector<std::string> standard = Shows("Standard");
    ASSERT_EQ(standard.front(), "cmd57600");
    EXPECT_EQ(Shows("ResultSteps"), (std::vector<std::string>{"cmd32848", "StepBox", "StepSlider"}));
    Customize([&](gui::CDlgCustomizeToolbars& dialog) {
        SelectRow(dialog.ToolbarList(), "Standard");
        // Save hidden (its box cleared), Run Script moved to the front.
        QListWidget* buttons = dialog.ButtonList();
        for (int i = 0; i < buttons->count(); ++i)
            if (buttons->item(i)->data(Qt::UserRole).toInt() == 57603)
                buttons->item(i)->setCheckState(Qt::Unchecked);
        for (int i = 0; i < buttons->count(); ++i)
            if (buttons->item(i)->data(Qt::UserRole).toInt() == 32811) buttons->setCurrentRow(i);
        while (buttons->currentRow() > 0) Click(dialog, "MoveUp");
        // The step slider goes before the step box.
        SelectRow(dialog.ToolbarList(), Frame()->StepBar()->windowTitle());
        dialog.ButtonList()->setCurrentRow(2);
        Click(dialog, "MoveUp");
        // A user toolbar with Pause and a separator and Cancel Task.
        dialog.NewToolbar("Mine");
        for (int id : {32790, 0, 32792}) {
            dialog.CommandBox()->setCurrentIndex(dialog.CommandBox()->findData(id));
            Click(dialog, "AddCommand");
        }
    });
    std::vector<std::string> expected = standard;
    expected.erase(std::find(expected.begin(), expected.end(), "cmd57603"));
    expected.erase(std::find(expected.begin(), expected.end(), "cmd32811"));
    expected.insert(expected.begin(), "cmd32811");
    EXPECT_EQ(Shows("Standard"), expected);
    EXPECT_EQ(Shows("ResultSteps"), (std::vector<std::string>{"cmd32848", "StepSlider", "StepBox"}));
    EXPECT_EQ(Shows("User1"), (std::vector<std::string>{"cmd32790", "|", "cmd32792"}));
    ASSERT_NE(Frame()->Toolbar("User1"), nullptr);
    EXPECT_EQ(Frame()->Toolbar("User1")->windowTitle(), "Mine");
    Screenshot("toolbar_customized");

    // The program closed and started again.
    Stop();
    Start();
    EXPECT_EQ(Shows("Standard"), expected);
    EXPECT_EQ(Shows("ResultSteps"), (std::vector<std::string>{"cmd32848", "StepSlider", "StepBox"}));
    EXPECT_EQ(Shows("User1"), (std::vector<std::string>{"cmd32790", "|", "cmd32792"}));
    ASSERT_NE(Frame()->Toolbar("User1"), nullptr);
    EXPECT_EQ(Frame()->Toolbar("User1")->windowTitle(), "Mine");
    EXPECT_TRUE(Frame()->Toolbar("User1")->isVisible());
    Screenshot("toolbar_customized_restarted");

    // Reset brings the Standard toolbar back; deleting the user toolbar removes it, also after
    // the next start.
    Customize([&](gui::CDlgCustomizeToolbars& dialog) {
        SelectRow(dialog.ToolbarList(), "Standard");
        Click(dialog, "ResetToolbar");
        SelectRow(dialog.ToolbarList(), "Mine");
        Click(dialog, "DeleteToolbar");
    });
    EXPECT_EQ(Shows("Standard"), standard);
    EXPECT_EQ(Frame()->Toolbar("User1"), nullptr);
    Stop();
    Start();
    EXPECT_EQ(Shows("Standard"), standard);
    EXPECT_EQ(Frame()->Toolbar("User1"), nullptr);
}

TEST_F(ToolbarCustomize, StoredLayoutsDropUnknownCommandsAndKeepEveryDefaultButton) {
    const std::vector<gui::ToolbarLayout> defaults = {{"Standard", "Standard", false, {{1}, {0}, {2}, {3}}}};
    struct Case {
        const char* stored;
        std::vector<gui::ToolbarEntry> read;
    };
    const Case cases[] = {
        {"", {{1}, {0}, {2}, {3}}},                         // nothing stored: the defaults
        {"3:1,1:0,0:1,2:1", {{3}, {1, false}, {0}, {2}}},   // order and hidden kept
        {"99:1,2:1,x:1,1", {{2}, {1, false}, {3, false}}},  // unknown and broken dropped
        {"2:1,5:1", {{2}, {5}, {1, false}, {3, false}}},    // an added command stays
    };
    QSettings profile(QString::fromStdString((m_config / "layouts.ini").string()), QSettings::IniFormat);
    for (const Case& c : cases) {
        profile.clear();
        if (*c.stored) profile.setValue("Workspace/Toolbars/Standard/Items", c.stored);
        const auto read = gui::LoadToolbarLayouts(profile, defaults, [](int id) { return id <= 5; });
        ASSERT_EQ(read.size(), 1u) << c.stored;
        EXPECT_EQ(read[0].entries, c.read) << c.stored;
    }
}
