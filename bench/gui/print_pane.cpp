// The engine's cost per print() line with the GUI's output pane attached against the console's
// sink (standard output, here /dev/null). The engine prints from its own thread while the GUI
// thread runs its event loop; the figure is the engine's wall time per line. Runs without a
// display (Qt's offscreen platform).
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/gui/output_pane_view.h"
#include "scripthost/output_pane.h"

namespace {

constexpr int kLines = 200000;

double RunPrints(CJsOutputWnd& pane, bool gui) {
    if (!pane.OnRun()) return -1;
    pane.WaitIdle(-1);
    const std::string script = "for (var i = 0; i < " + std::to_string(kLines) + "; ++i) print('line ' + i);";
    const auto start = std::chrono::steady_clock::now();
    pane.SubmitQuietCommand(script);
    while (!pane.WaitIdle(gui ? 1 : 100))
        if (gui) QApplication::processEvents();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    pane.OnStop();
    return seconds * 1e9 / kLines;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::FILE* sink = std::fopen("/dev/null", "wb");
    double console = 0, gui = 0;
    {
        CJsOutputWnd pane;
        pane.m_fnOutputSink = [sink](const std::string& text) {
            std::fwrite(text.data(), 1, text.size(), sink);
            std::fflush(sink);
        };
        console = RunPrints(pane, false);
    }
    {
        CJsOutputWnd pane;
        COutputPaneView view(pane);
        view.resize(800, 300);
        view.show();
        gui = RunPrints(pane, true);
        view.Drain();
    }
    std::fclose(sink);
    std::printf("print() lines: %d, console sink %.0f ns/line, GUI pane %.0f ns/line, ratio %.2f\n", kLines,
                console, gui, console > 0 ? gui / console : 0.0);
    return 0;
}
