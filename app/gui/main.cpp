// tovrix [--no-lock] [MODEL.qvx | SCRIPT.js]: the GUI program. Starts with the settings of
// $XDG_CONFIG_HOME/Qarnworks/Tovrix.ini, opens a new model document (or the one named on the command
// line) and runs the event loop. --help prints the usage and opens nothing (before Qt starts, so
// without a display); --no-lock opens a document on a file system without locks unlocked (saying
// so); any other option that Qt does not take is a usage error (status 2).
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "app/gui/frame/main_frame.h"
#include "app/gui/tovrix_app.h"
#include "app/gui/views/model_view.h"
#include "app/shell/document_lock.h"
#include "platform/team_waits.h"
#include "platform/utf.h"

namespace {

const char kUsage[] = "Usage: tovrix [--no-lock] [MODEL.qvx | SCRIPT.js]\n";

int Usage(std::FILE* to, int status) {
    std::fputs(kUsage, to);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    tovrix::Set_Team_Waits_In_Main(argv);
    // --help and --no-lock before Qt starts (which needs a display): after "--" every argument is
    // a file name.
    bool files = false;
    for (int i = 1; i < argc && !files; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            files = true;
        else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return Usage(stdout, 0);
        else if (std::strcmp(argv[i], "--no-lock") == 0)
            CDocumentLock::SetOpenWithoutLock(true);
    }
    // The model view draws with the compatibility functions: asked for before QApplication.
    CModelView::SetDefaultSurfaceFormat();
    QApplication application(argc, argv);
    // The arguments as their bytes: a document name that is not UTF-8 opens as in the console.
    // What Qt left of its own options is gone from argv.
    QStringList args;
    files = false;
    for (int i = 1; i < argc; ++i) {
        if (!files && std::strcmp(argv[i], "--") == 0) {
            files = true;
        } else if (!files && std::strcmp(argv[i], "--no-lock") == 0) {
        } else if (!files && argv[i][0] == '-' && argv[i][1] != '\0') {
            return Usage(stderr, 2);
        } else {
            args.push_back(QString::fromStdU16String(tovrix::BytesToUtf16(argv[i])));
        }
    }
    // The program ends when the main window accepts its close (after the save question), not
    // when a dialog closes while the main window is minimised or hidden (or, at start-up, not
    // yet shown: the start page).
    QApplication::setQuitOnLastWindowClosed(false);
    CTovrixApp app;
    app.m_bStartPage = true;
    if (!app.InitInstance(args)) return 1;
    // exit, not quit: every window has been asked by then, and none may keep the process alive.
    app.MainFrame()->m_fnClosed = [] { QCoreApplication::exit(0); };
    return QApplication::exec();
}
