// A model's script typed into the GUI's command box, as a person types it, and its time from the
// last "... done, time cost <s> sec" line it gives (the kernel's "Solution done" line of its last
// solve, or a line the script prints itself, as rebuild_loop.js does for its whole loop), against
// the same script run by tovrix-console, alternately, COMMAND_SOLVE_REPEATS times each (default
// 3): every run's time, and the best and the median of each side. Runs in a settings folder of
// its own, on a display (the GUI's views need GL):
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_command_solve <script.js> [console]
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/gui/frame/main_frame.h"
#include "app/gui/output_pane_view.h"
#include "app/gui/tovrix_app.h"
#include "platform/team_waits.h"

namespace fs = std::filesystem;

namespace {

// The script as one command line: comments dropped, lines joined.
std::string One_Line(const std::string& path) {
    std::ifstream in(path);
    std::string line, all;
    while (std::getline(in, line)) {
        const auto comment = line.find("//");
        if (comment != std::string::npos) line.erase(comment);
        all += line + " ";
    }
    return all;
}

// The seconds of the last "... done, time cost" line of a text; -1 without one.
double Solve_Seconds(const std::string& text) {
    static const std::regex done("done, time cost +([0-9.eE+-]+) sec");
    double seconds = -1;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), done); it != std::sregex_iterator(); ++it)
        seconds = std::stod((*it)[1].str());
    return seconds;
}

// The best and the median of a side's runs; a run without a time makes both -1.
struct Summary {
    double Best = -1, Median = -1;
};
Summary Summarize(std::vector<double> runs) {
    if (runs.empty() || *std::min_element(runs.begin(), runs.end()) <= 0) return {};
    std::sort(runs.begin(), runs.end());
    const std::size_t n = runs.size();
    return {runs.front(), n % 2 ? runs[n / 2] : (runs[n / 2 - 1] + runs[n / 2]) / 2};
}

double Console_Seconds(const std::string& console, const std::string& script, const fs::path& folder) {
    fs::create_directories(folder);
    const std::string command = "cd '" + folder.string() + "' && '" + console + "' '" + script + "' 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    std::string out;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, pipe)) out += buf;
    pclose(pipe);
    return Solve_Seconds(out);
}

}  // namespace

int main(int argc, char** argv) {
    tovrix::Set_Team_Waits_In_Main(argv);  // the GUI program's own team waits
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_command_solve <script.js> [console]\n");
        return 2;
    }
    const std::string script = fs::absolute(argv[1]).string();
    const fs::path bin = fs::canonical("/proc/self/exe").parent_path().parent_path() / "bin";
    const std::string console = argc > 2 ? argv[2] : (bin / "tovrix-console").string();
    const fs::path folder =
        fs::temp_directory_path() / ("tovrix_command_solve_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "Qarnworks");
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    QApplication application(argc, argv);
    const QString settingsPath = QString::fromStdString(folder.string());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsPath);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsPath);
    {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Qarnworks", "Tovrix");
        settings.setValue("System/WorkDir", QString::fromStdString((folder / "gui").string()));
        settings.sync();
    }
    fs::create_directories(folder / "gui");
    std::vector<double> guiRuns, consoleRuns;  // every run's seconds, in turn
    const char* repeatText = std::getenv("COMMAND_SOLVE_REPEATS");
    const int repeats = repeatText && std::atoi(repeatText) > 0 ? std::atoi(repeatText) : 3;
    {
        CTovrixApp app;
        app.m_strModuleFolder = bin.string();
        app.m_fnAskSave = [](const QString&) { return 1; };
        if (!app.InitInstance({}) || !QTest::qWaitForWindowExposed(app.MainFrame())) return 1;
        CMainFrame* frame = app.MainFrame();
        frame->Pane().WaitIdle(20000);
        QLineEdit* edit = frame->PaneView()->CommandBox()->lineEdit();
        // The script typed and solved `repeats` times (it clears the model first), each solve's time
        // from the line it adds; the console runs in turn between the GUI's solves.
        for (int r = 0; r < repeats; ++r) {
            // The run ends with a line of its own: the pane keeps only its last 28 KB of text, so
            // a count of the solve lines in it would stop growing after a few runs.
            const std::string marker = "command solve run " + std::to_string(r) + " ends";
            const std::string printed = marker + "\r\n";  // not the command's echo
            edit->setFocus();
            QTest::keyClicks(edit, QString::fromStdString(One_Line(script) + "print(\"" + marker + "\");"));
            QTest::keyClick(edit, Qt::Key_Return);
            QElapsedTimer clock;
            clock.start();
            while (frame->PaneView()->ShownText().find(printed) == std::string::npos ||
                   !frame->Pane().IsRunEnabled()) {
                if (clock.elapsed() > 600000) break;
                QTest::qWait(20);  // the view shows the text as it comes, as it does for a person
            }
            const std::string& shown = frame->PaneView()->ShownText();
            guiRuns.push_back(Solve_Seconds(shown.substr(0, shown.find(printed))));
            consoleRuns.push_back(Console_Seconds(console, script, folder / "console"));
        }
    }
    fs::remove_all(folder);
    std::printf("runs (s): GUI");
    for (const double g : guiRuns) std::printf(" %.3f", g);
    std::printf("; console");
    for (const double c : consoleRuns) std::printf(" %.3f", c);
    std::printf("\n");
    const Summary gui = Summarize(guiRuns), con = Summarize(consoleRuns);
    if (gui.Best <= 0 || con.Best <= 0) {
        std::printf("%s: a solve gave no time\n", fs::path(script).filename().c_str());
        return 1;
    }
    std::printf(
        "%s: GUI command box %.3f s, console %.3f s, ratio %.2f (best of %d each, alternating); "
        "medians %.3f s and %.3f s, ratio %.2f\n",
        fs::path(script).filename().c_str(), gui.Best, con.Best, gui.Best / con.Best, repeats, gui.Median,
        con.Median, gui.Median / con.Median);
    return 0;
}
