// The output pane's record toggle: the save dialog, the two captions, the pane's text appended
// to the record file, and a write error reported once.
#include <QFileDialog>
#include <QPushButton>
#include <fstream>
#include <sstream>

#include "common/file_size_limit.h"
#include "tests/gui/gui_program.h"

namespace {

class OutputRecord : public GuiProgramCase {
protected:
    // Answers the record dialog: the path typed into the name field (Yes to the question about
    // an existing file), or Cancel when the path is empty.
    void Answer(const std::string& path) {
        m_strAnswer = path;
        if (m_pAnswer) return;
        m_pAnswer = std::make_unique<QTimer>();
        QObject::connect(m_pAnswer.get(), &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            m_vFilters = dialog->nameFilters();
            m_strSuffix = dialog->defaultSuffix().toStdString();
            if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"))
                m_strOffered = name->text().toStdString();
            if (m_strAnswer.empty()) return dialog->reject();
            if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"))
                name->setText(QString::fromStdString(m_strAnswer));
            static_cast<QDialog*>(dialog)->accept();
        });
        m_pAnswer->start(30);
        // The dialog's question about an existing file opens inside the answer: its own timer.
        m_pQuestion = std::make_unique<QTimer>();
        QObject::connect(m_pQuestion.get(), &QTimer::timeout, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && box->parentWidget() && box->parentWidget()->inherits("QFileDialog"))
                box->button(QMessageBox::Yes)->click();
        });
        m_pQuestion->start(30);
    }
    QPushButton* Toggle() { return Frame()->PaneView()->RecordButton(); }
    void Click() {
        QTest::mouseClick(Toggle(), Qt::LeftButton);
        Settle();
    }
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::unique_ptr<QTimer> m_pAnswer, m_pQuestion;
    std::string m_strAnswer, m_strSuffix, m_strOffered;
    QStringList m_vFilters;
};

const QString kOff = QString::fromUtf8("\u25CB"), kOn = QString::fromUtf8("\u25CF");

}  // namespace

TEST_F(OutputRecord, TheToggleAppendsThePanesTextToTheChosenFile) {
    Start();
    EXPECT_EQ(Toggle()->text(), kOff);
    // Cancelled: no recording, the caption stays.
    Answer("");
    Click();
    EXPECT_EQ(m_strSuffix, "log");
    EXPECT_EQ(m_strOffered, "Output");
    EXPECT_EQ(m_vFilters, QStringList({"Log Files (*.log)", "Text Files (*.txt)", "All Files (*.*)"}));
    EXPECT_EQ(Toggle()->text(), kOff);
    EXPECT_FALSE(Toggle()->isChecked());
    EXPECT_FALSE(Frame()->Pane().IsRecording());

    // An existing file is appended to.
    const std::filesystem::path log = m_config / "session.log";
    std::ofstream(log, std::ios::binary) << "earlier\r\n";
    const std::filesystem::path script = m_config / "recorded.js";
    std::ofstream(script) << "print('first line');\nprint('second\\nthird');\nprint('script done');\n";
    Answer(log.string());
    Click();
    ASSERT_EQ(Toggle()->text(), kOn);
    EXPECT_TRUE(Toggle()->isChecked());
    Screenshot("output_record_on");
    const std::size_t from = Shown().size();
    ASSERT_TRUE(
        RunAndWait(QString("run('%1')").arg(QString::fromStdString(script.string())), "script done\r\n"));
    Click();
    EXPECT_EQ(Toggle()->text(), kOff);
    const std::string recorded = Shown().substr(from);
    EXPECT_NE(recorded.find("first line\r\nsecond\r\nthird\r\nscript done\r\n"), std::string::npos)
        << recorded;
    EXPECT_EQ(Read(log), "earlier\r\n" + recorded);
    // Off: later output stays out of the file.
    ASSERT_TRUE(RunAndWait("print('after')", "after\r\n"));
    EXPECT_EQ(Read(log), "earlier\r\n" + recorded);
    Screenshot("output_record_off");
}

TEST_F(OutputRecord, AWriteErrorIsReportedOnceAndEndsTheRecording) {
    Start();
    m_bBoxesExpected = true;
    // A file that opens and whose writes fail for want of space after its first 20 bytes (a
    // device such as /dev/full is refused at the open).
    const std::filesystem::path full = m_config / "full.log";
    FileSizeLimit limit(20);
    Answer(full.string());
    Click();
    ASSERT_EQ(Toggle()->text(), kOn);
    ASSERT_TRUE(
        RunAndWait("for (var i = 0; i < 5; ++i) print('line ' + i); print('written')", "written\r\n"));
    ASSERT_TRUE(WaitFor([&] { return !m_vBoxTexts.empty(); }, 5000));
    ASSERT_TRUE(RunAndWait("print('more')", "more\r\n"));
    QTest::qWait(300);
    ASSERT_EQ(m_vBoxTexts.size(), 1u);
    EXPECT_NE(m_vBoxTexts[0].find("full.log\" cannot be written"), std::string::npos) << m_vBoxTexts[0];
    EXPECT_EQ(Toggle()->text(), kOff);
    EXPECT_FALSE(Frame()->Pane().IsRecording());
    // The output went on to the pane.
    EXPECT_NE(Shown().find("line 4\r\nwritten\r\n"), std::string::npos) << Shown();
    EXPECT_NE(Shown().find("more\r\n"), std::string::npos) << Shown();
}
