// The input dialogs: values in and out, range and order checks with their messages.
#include "app/gui/input_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

namespace {

// Closes every message box that opens and keeps its text.
class BoxWatcher {
public:
    // A message box opened by accept() runs its own event loop and blocks the caller, but the
    // timer still fires in that loop and closes the box from inside. The cast leaves other modal
    // widgets alone. The timer is a member, so the polling ends with the watcher.
    BoxWatcher() {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                m_texts.push_back(box->text().toStdString());
                box->done(QMessageBox::Ok);
            }
        });
        m_timer.start();
    }
    const std::vector<std::string>& Texts() const { return m_texts; }

private:
    QTimer m_timer;
    std::vector<std::string> m_texts;
};

// Shows the dialog, types the texts into the fields and presses OK; true when it closed.
bool PressOk(gui::CInputDialog& dialog, const std::vector<std::pair<int, QString>>& texts) {
    // Members of the dialog are set before this call and the texts go in after show(). accept()
    // runs the dialog's own checks, and a refused input leaves the result different from Accepted;
    // it is read before hide().
    dialog.show();
    for (const auto& [id, text] : texts) dialog.Field(id)->setText(text);
    dialog.accept();
    const bool closed = dialog.result() == QDialog::Accepted;
    dialog.hide();
    return closed;
}

}  // namespace

// Only a minimum above the maximum is refused: 5 and 1 fail, while the equal pair 2 and 2 passes.
// Field 1004 holds the minimum and 1005 the maximum, and "-1e3" is read as -1000.
TEST(InputDialogs, LegendRangeRefusesAMinimumAboveTheMaximum) {
    struct Case {
        const char* min;
        const char* max;
        bool accepted;
    };
    for (const Case& c : {Case{"5", "1", false}, Case{"2", "2", true}, Case{"-1e3", "7.5", true}}) {
        // A new watcher for each case starts with no texts, so a refusal cannot carry over into
        // the next case.
        BoxWatcher boxes;
        gui::CDlgMaxMinVal dialog;
        const bool closed = PressOk(dialog, {{1004, c.min}, {1005, c.max}});
        QApplication::processEvents();
        EXPECT_EQ(closed, c.accepted) << c.min << " " << c.max;
        if (!c.accepted) {
            EXPECT_EQ(boxes.Texts(),
                      std::vector<std::string>{"The max value should be larger than the min."});
        } else {
            EXPECT_TRUE(boxes.Texts().empty());
            EXPECT_EQ(dialog.m_dMin, std::stod(c.min));
            EXPECT_EQ(dialog.m_dMax, std::stod(c.max));
        }
    }
}

// Reset puts the computed range, -3 to 9, into both fields in place of the typed 100 and the
// earlier range 0 to 1. The members take the values over with accept().
TEST(InputDialogs, ResetRestoresTheComputedRangeAfterTyping) {
    gui::CDlgMaxMinVal dialog;
    dialog.m_dDataMin = -3;
    dialog.m_dDataMax = 9;
    dialog.m_dMin = 0;
    dialog.m_dMax = 1;
    dialog.show();
    dialog.Field(1004)->setText("100");
    dialog.m_pReset->click();
    EXPECT_EQ(dialog.Field(1004)->text().toStdString(), "-3");
    EXPECT_EQ(dialog.Field(1005)->text().toStdString(), "9");
    dialog.accept();
    EXPECT_EQ(dialog.m_dMin, -3);
    EXPECT_EQ(dialog.m_dMax, 9);
}

TEST(InputDialogs, RangesOfQualityAndFrameRateAndNumbersOnly) {
    struct Case {
        const char* what;
        // A factory instead of a dialog, so that each case gets a fresh one of its own type.
        std::function<std::unique_ptr<gui::CInputDialog>()> make;
        int field;
        const char* text;
        bool accepted;
    };
    auto jpeg = [] { return std::make_unique<gui::CDlgJpegQuality>(); };
    auto video = [] { return std::make_unique<gui::CDlgVideoSettings>(); };
    auto scale = [] { return std::make_unique<gui::CDlgDispScale>(); };
    // Limits belong to the range: quality 100 and rates 0.1 and 120 pass, while 101, 0.05 and 121
    // fail. Quality must also be a whole number, and the scale accepts 0 but no letters.
    const std::vector<Case> cases = {
        {"quality 100", jpeg, 1004, "100", true},     {"quality 101", jpeg, 1004, "101", false},
        {"quality -1", jpeg, 1004, "-1", false},      {"quality 2.5", jpeg, 1004, "2.5", false},
        {"rate 0.1", video, 1004, "0.1", true},       {"rate 120", video, 1004, "120", true},
        {"rate 0.05", video, 1004, "0.05", false},    {"rate 121", video, 1004, "121", false},
        {"scale letters", scale, 1004, "abc", false}, {"scale 0", scale, 1004, "0", true},
    };
    for (const Case& c : cases) {
        BoxWatcher boxes;
        auto dialog = c.make();
        EXPECT_EQ(PressOk(*dialog, {{c.field, c.text}}), c.accepted) << c.what;
        QApplication::processEvents();
        // A refusal shows exactly one message, an accepted value none.
        EXPECT_EQ(boxes.Texts().size(), c.accepted ? 0u : 1u) << c.what;
    }
}

TEST(InputDialogs, NumberInputDisablesTheFaceFieldForElements) {
    for (int kind : {0, 1, 2}) {
        gui::CDlgNoInput dialog;
        // The kind is set before show(), and the field's state is checked once the dialog is
        // visible; only kind 2, elements, turns field 1005 off.
        dialog.m_iKind = kind;
        dialog.show();
        EXPECT_EQ(dialog.Field(1005)->isEnabled(), kind != 2) << kind;
        dialog.hide();
    }
}
