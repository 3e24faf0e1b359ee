// Script calls that leave out their path or frame rate open the GUI's dialog from the engine
// thread; the engine waits, and a cancelled dialog answers undefined and changes nothing.
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "app/gui/views/model_view_selection.h"
#include "tests/gui/gui_program.h"

namespace {

// CancelDialogs stands in for a user: its timer answers the dialogs opened while RunAndWait is
// still waiting for the script, and m_vSeen keeps what each one showed for the test to compare
// afterwards.
class ScriptDialogs : public GuiProgramCase {
protected:
    // Rejects every modal dialog the engine opens, keeping its title and first name filter.
    void CancelDialogs() {
        m_pAnswer = std::make_unique<QTimer>();
        // A modal dialog runs its own event loop on the GUI thread, so this timer goes on firing
        // while the dialog is open; a tick without a modal window does nothing.
        QObject::connect(m_pAnswer.get(), &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // A message box is a QDialog too, but it is neither recorded nor rejected here.
            if (!dialog || qobject_cast<QMessageBox*>(dialog)) return;
            Seen seen;
            seen.title = dialog->windowTitle().toStdString();
            if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
                seen.file = true;
                seen.save = files->acceptMode() == QFileDialog::AcceptSave;
                if (!files->nameFilters().isEmpty()) seen.filter = files->nameFilters().front().toStdString();
                // fileNameEdit is the name field of Qt's own file dialog; without such a field the
                // initial name stays empty.
                seen.initial = files->findChild<QLineEdit*>("fileNameEdit")
                                   ? files->findChild<QLineEdit*>("fileNameEdit")->text().toStdString()
                                   : std::string();
            }
            if (auto* rate = dialog->findChild<QLineEdit*>("1004")) seen.rate = rate->text().toStdString();
            m_vSeen.push_back(seen);
            if (seen.title == "Video Settings")
                dialog->grab().save(QString(TOVRIX_SCREEN_DIR) + "/script_video_settings.png");
            // Comes last, after the fields have been read and the picture taken; the closed dialog
            // is no longer the active modal window, so the next tick does not record it again.
            dialog->reject();
        });
        m_pAnswer->start(30);
    }
    struct Seen {
        std::string title, filter, initial, rate;
        bool file = false, save = false;
    };
    std::unique_ptr<QTimer> m_pAnswer;
    std::vector<Seen> m_vSeen;
};

}  // namespace

TEST_F(ScriptDialogs, EachCallWithoutItsPathOpensItsDialogAndCancelChangesNothing) {
    Start();
    // Makes a selection channel, so that a cancelled sel.restore that dropped or added one would
    // show in the count at the end.
    ASSERT_TRUE(RunAndWait("sel.new('a'); print('ready')", "ready\r\n"));
    CancelDialogs();
    struct Case {
        const char* call;
        bool file, save;
        const char* filter;  // the first name filter, or the dialog's title
        const char* initial;
    };
    // An empty path counts as none, as in ImportGrid('Gmsh', ''). The format may be a name or a
    // number, and the numbers belong to the object: kelmor takes 4 for GiD, fracsp takes 2 for it,
    // and kelmor's 2.9 asks for an ANSYS file.
    const Case cases[] = {
        {"kelmor.ImportGrid(4)", true, false, "GiD Mesh File (*.msh)", ""},
        {"kelmor.ImportGrid(2.9)", true, false, "ANSYS Qarn File (*.dat)", ""},
        {"kelmor.ImportGrid('Gmsh', '')", true, false, "Gmsh File (*.msh)", ""},
        {"kelmor.ImportGrid(7, 'x', 1)", true, false, "Midas File (*.fpn)", ""},
        {"fracsp.ImportGrid('ansys')", true, false, "ANSYS Qarn File (*.dat)", ""},
        {"fracsp.ImportGrid(2, '')", true, false, "GiD Mesh File (*.msh)", ""},
        {"kelmor.SetMatByStratum()", true, false, "Text File (*.txt)", ""},
        {"result.dump()", true, true, "Text Files (*.txt)", "Untitled_result"},
        {"sel.dump()", true, true, "Binary Files (*.bin)", ""},
        {"sel.restore('')", true, false, "Binary Files (*.bin)", ""},
        {"view.BeginRec(GetCurDir() + '/no_rate.avi')", false, false, "Video Settings", ""},
    };
    for (const Case& c : cases) {
        m_vSeen.clear();
        // Each call is different, so its marker finds this call's answer in text that may still
        // hold the earlier ones. The calls use single quotes only, which lets them stand inside
        // the double-quoted string that print gets.
        const std::string marker = std::string(c.call) + " gave ";
        ASSERT_TRUE(RunAndWait(
            QString("print(\"%1\" + String(%2))").arg(QString::fromStdString(marker), c.call), marker))
            << c.call;
        EXPECT_NE(Shown().find(marker + "undefined\r\n"), std::string::npos) << Shown();
        // One dialog for each call, no second one after the cancel; a failure has to stop the test
        // here, as m_vSeen[0] is read next.
        ASSERT_EQ(m_vSeen.size(), 1u) << c.call;
        EXPECT_EQ(m_vSeen[0].file, c.file) << c.call;
        if (c.file) {
            EXPECT_EQ(m_vSeen[0].save, c.save) << c.call;
            EXPECT_EQ(m_vSeen[0].filter, c.filter) << c.call;
            EXPECT_EQ(m_vSeen[0].initial, c.initial) << c.call;
        } else {
            EXPECT_EQ(m_vSeen[0].title, c.filter) << c.call;
            EXPECT_EQ(m_vSeen[0].rate, "15") << c.call;  // the preset rate
        }
    }
    // Nothing imported, no material pass, the channels as they were, no recording.
    EXPECT_EQ(Doc()->GetModelElemCount(), 0u);
    EXPECT_EQ(Shown().find("Setting elements material by stratums"), std::string::npos);
    EXPECT_EQ(Doc()->m_aSelections.size(), 2u);
    const std::filesystem::path avi = std::filesystem::current_path() / "no_rate.avi";
    // A missing file and an empty one both pass, so BeginRec may have created the file as long as
    // nothing was written to it.
    EXPECT_EQ(std::filesystem::exists(avi) ? std::filesystem::file_size(avi) : 0u, 0u);
    std::filesystem::remove(avi);
}

// The Video Settings dialog accepted with another rate: the recording starts at that rate.
TEST_F(ScriptDialogs, ARateChosenInVideoSettingsStartsTheRecording) {
    Start();
    QTimer answer;
    std::string preset;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || qobject_cast<QMessageBox*>(dialog)) return;
        auto* rate = dialog->findChild<QLineEdit*>("1004");
        if (!rate) return;
        // Read before the edit is overwritten, so preset holds the rate the dialog offered.
        preset = rate->text().toStdString();
        rate->setText("25");
        dialog->accept();
    });
    answer.start(30);
    const std::filesystem::path avi = m_config / "rated.avi";
    ASSERT_TRUE(
        RunAndWait(QString("kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1); view.BeginRec('%1'); view.RecFrame(); "
                           "view.RecFrame(); view.EndRec(); print('recorded')")
                       .arg(QString::fromStdString(avi.string())),
                   "recorded\r\n"));
    EXPECT_EQ(preset, "15");
    std::ifstream in(avi, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t strh = bytes.find("strh");
    ASSERT_NE(strh, std::string::npos) << bytes.size();
    ASSERT_GT(bytes.size(), strh + 44);
    // RIFF numbers are little-endian: 25000 is 0x61A8, stored as A8 61 00 00. The cast to unsigned
    // char keeps A8 from being extended with its sign to FFFFFFA8.
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
    };
    // Frames per 1000 seconds over the scale of 1000: 25 frames a second.
    EXPECT_EQ(u32(strh + 32), 25000u);
    EXPECT_EQ(u32(strh + 28), 1000u);
    EXPECT_EQ(u32(strh + 40), 2u);  // dwLength: the two frames
}

// The grid chosen in the open dialog is imported, as with a path.
TEST_F(ScriptDialogs, AGridChosenInTheDialogIsImported) {
    const std::filesystem::path geo = m_config / "cube.geo", msh = m_config / "cube.msh";
    // The unnamed stream is closed at the end of this statement, so gmsh finds the whole file.
    std::ofstream(geo)
        << "SetFactory(\"OpenCASCADE\");\nMesh.MeshSizeMax = 0.5;\nBox(1) = {0, 0, 0, 1, 1, 1};\n";
    const std::string command =
        "gmsh -3 -format msh2 -o '" + msh.string() + "' '" + geo.string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << "gmsh (Debian package gmsh) must be installed";
    Start();
    QTimer answer;
    QStringList filters;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        filters = dialog->nameFilters();
        if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"))
            name->setText(QString::fromStdString(msh.string()));
        // accept() is protected in QFileDialog and public in QDialog; the call is virtual, so the
        // file dialog's own version still runs with the typed path.
        static_cast<QDialog*>(dialog)->accept();
    });
    answer.start(30);
    ASSERT_TRUE(RunAndWait("print('imported ' + kelmor.ImportGrid('gmsh'))", "imported "));
    EXPECT_EQ(filters, QStringList({"Gmsh File (*.msh)", "All Files (*.*)"}));
    EXPECT_GT(Doc()->GetModelElemCount(), 0u);
    // The wait above ends at the word before the result; here the answer of a cancelled dialog is
    // ruled out.
    EXPECT_EQ(Shown().find("imported undefined"), std::string::npos) << Shown();
}
