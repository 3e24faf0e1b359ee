// What the GUI and the console shell do alike when a model document opens and closes: the
// plug-ins of the program's folder loaded for the document (fixed order first), the document's
// run-control word handed to the output pane, the engine started; at close the engine stopped,
// a child process given up to 3000 ms, the kernel reset to its load state and the plug-ins
// released. One session per open document, on the shell's thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/document/korvan_doc.h"
#include "scripthost/output_pane.h"
#include "scripthost/plugins.h"

class CDocumentSession {
public:
    CDocumentSession() = default;
    ~CDocumentSession() { Close(); }
    CDocumentSession(const CDocumentSession&) = delete;
    CDocumentSession& operator=(const CDocumentSession&) = delete;

    // Loads the ".tpq" files of folder with the document's host records; `report` receives the
    // text of each library that cannot be loaded. Returns the number kept.
    int LoadPlugins(CKorvanDoc& document, const std::string& folder,
                    const std::function<void(const std::string&)>& report);
    // Points the pane at the document's run-control word and resume event and starts the
    // engine thread; false when the thread cannot start.
    bool StartEngine(CKorvanDoc& document, CJsOutputWnd& pane);
    // Stops the engine (a running script is broken first), waits up to 3000 ms for a child
    // process, resets the kernel and releases the plug-ins. Does nothing when nothing is open.
    void Close();

    CPluginSet& Plugins() { return m_oPlugins; }
    // The logos of the kept plug-ins (width and pixels set), in load order.
    std::vector<CLogoData> Logos() const;

private:
    CPluginSet m_oPlugins;
    CJsOutputWnd* m_pPane = nullptr;
    bool m_bOpen = false;
};

// Imports the result file pair named after the document file (model.qvx: model.uvr and
// model.uvi) when both exist, as opening a document does; nothing when they do not.
void ImportResultPairBeside(CKorvanDoc& document, const std::string& docPath);
