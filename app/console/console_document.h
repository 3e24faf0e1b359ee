// The console's model document: a CKorvanDoc whose output window is the script pane (printed
// to stdout), whose message boxes print to stderr and answer with the default button, and
// whose script errors are raised in the running script. It has a display control of its own,
// a model and result tree without a window: the notifications of the kernel and the plug-ins
// run at once on the thread that sends them (the engine thread, which stands in for the GUI
// thread), so a model change builds the face topology, a committed step its contours and a
// drawing change its primitives before the sender goes on. One per program run; it outlives
// the engine thread and the plug-ins.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/display/doc_display.h"
#include "runtime/document/disp_ctrl.h"
#include "runtime/document/korvan_doc.h"
#include "scripthost/output_pane.h"

class CConsoleDocument : public CKorvanDoc {
public:
    CConsoleDocument();
    ~CConsoleDocument() override;

    CDocDisplay& Display() { return m_oDisplayPart; }
    CDispCtrl& Tree() { return m_oTree; }

    // The model's group and tag items of the tree, rebuilt from the model (a model with elements
    // and no tag gets the default tag first), then the model display.
    void OnModelChanged() override;
    // Contours under the result store's section, then the views.
    void GenResultPrims(bool fromFile) override;

private:
    CDocDisplay m_oDisplayPart;
    CDispCtrl m_oTree;
};

// Connects the document to the pane: output window, message boxes, script errors, the
// run-control word and the resume event; its tree becomes the display control of the host
// records. Makes the document current.
void AttachConsoleDocument(CConsoleDocument& document, CJsOutputWnd& pane);

// Disconnects the output window and the display control (before the pane goes).
void DetachConsoleDocument(CConsoleDocument& document);
