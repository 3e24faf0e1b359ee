// tovrix: the GUI program. Starts with the settings of $XDG_CONFIG_HOME/Qarnworks/Tovrix.ini,
// opens a new model document (or the one named on the command line) and runs the event loop.
#include <QApplication>

#include "app/gui/main_frame.h"
#include "app/gui/model_view.h"
#include "app/gui/tovrix_app.h"
#include "platform/team_waits.h"
#include "platform/utf.h"

int main(int argc, char** argv) {
    tovrix::Set_Team_Waits_In_Main(argv);
    // The model view draws with the compatibility functions: asked for before QApplication.
    CModelView::SetDefaultSurfaceFormat();
    QApplication application(argc, argv);
    CTovrixApp app;
    app.m_bStartPage = true;
    // The arguments as their bytes: a document name that is not UTF-8 opens as in the console.
    QStringList args;
    for (int i = 1; i < argc; ++i) args.push_back(QString::fromStdU16String(tovrix::BytesToUtf16(argv[i])));
    if (!app.InitInstance(args)) return 1;
    // The program ends when the main window accepts its close (after the save question), not
    // when a dialog closes while the main window is minimised or hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    // exit, not quit: every window has been asked by then, and none may keep the process alive.
    app.MainFrame()->m_fnClosed = [] { QCoreApplication::exit(0); };
    return QApplication::exec();
}
