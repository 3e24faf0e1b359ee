// The two kernel bindings loaded into a running engine, as the console shell loads them, for
// the whole test program: scripts run on the engine thread and report through the pane. The
// plug-ins and the kernel are bound to a model document, as in the console; its message boxes,
// output window and run-control word are the recording host's.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../common/recording_host.h"
#include "runtime/document/korvan_doc.h"
#include "runtime/model/selections.h"
#include "scripthost/output_pane.h"
#include "scripthost/plugins.h"
#include "tovrix/host_services.h"
#include "tovrix/kernel_common.h"

class BindingEngine {
public:
    static BindingEngine& Get();  // started on first use, stopped at exit

    // Runs a script and waits for it; false when it raised an uncaught error.
    bool Run(const std::string& script);
    // Runs `expression` and returns the message of the error it raises, or "<none>".
    std::string ErrorOf(const std::string& expression);
    // Runs `expression` and returns its value as text (String(value)).
    std::string ValueOf(const std::string& expression);
    // What was printed into the output window since the test began (the window itself drops
    // its oldest text beyond its limit, so offsets into it do not hold across a long program).
    std::string Output() const;
    std::string m_loadOutput;  // what the plug-ins printed while they loaded

    // The state a test begins from, whatever the tests before it left: the kernel reset to its
    // load state as the document close does and bound to the document again as the next
    // document's plug-ins bind it; the run-control word, message boxes, selection sets and
    // printed text of the tests before it cleared. Call it while no script runs; false when the
    // reset script failed.
    bool Restart();

    // Makes a set of the kind and entries (host element index, local node or face) the
    // document's current selection, as the shell's selection commands do; call it while no
    // script runs. ClearSelection leaves the document without a current set.
    void SetSelection(CSelections::ESelType kind, const std::vector<CNodePos>& entries);
    void ClearSelection();

    CJsOutputWnd m_pane;
    RecordingHost m_host;   // output to the pane, script errors raised on the engine thread
    CKorvanDoc m_document;  // results go to a file pair in a scratch folder
    IKernelCommon& m_common = m_document.m_oCommon;
    CPluginSet m_plugins;

private:
    BindingEngine();
    mutable std::mutex m_printedLock;
    std::string m_printed;  // the output since the last Restart
    std::string Marked(const std::string& expression, const std::string& body);
};

// A fresh kernel, bound to the document, for each test; the document has no current selection set.
class BindingTest : public ::testing::Test {
protected:
    void SetUp() override;
    BindingEngine& engine = BindingEngine::Get();
};

// The script of two unit cubes stacked along z (group 1 below, group 2 above), jointed between
// them; the materials follow.
inline const std::string kJointedStackScript =
    "kelmor.GenBrick3D(1, 1, 2, 1, 1, 2, 1); kelmor.SetGroupByCoord(2, -1, 2, -1, 2, 1, 3);"
    "kelmor.CrtIFaceByGroup(1, 2); kelmor.UpdateIFaceMesh();";

// The lines of a text file (a history or mesh file), each split at white space; a history's
// column lines ("# column ...") are left out.
// The script error that a kernel refusal shown as text becomes: the text without its closing line
// ends, then "\r\n".
std::string Raised(std::string kernelText);

std::vector<std::vector<std::string>> ReadRows(const std::string& path);

// Caps the address space for the scope at its present size plus 2 GiB, so that an allocation sized
// by a script count fails with an error instead of exhausting the machine.
class AddressSpaceCap {
public:
    AddressSpaceCap() {
        getrlimit(RLIMIT_AS, &m_saved);
        unsigned long pages = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
            std::fclose(f);
        }
        rlimit capped = m_saved;
        const rlim_t limit =
            static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (rlim_t{2} << 30);
        if (pages > 0 && (capped.rlim_max == RLIM_INFINITY || limit < capped.rlim_max))
            capped.rlim_cur = limit;
        setrlimit(RLIMIT_AS, &capped);
    }
    ~AddressSpaceCap() { setrlimit(RLIMIT_AS, &m_saved); }

private:
    rlimit m_saved{};
};
