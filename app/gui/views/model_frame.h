// The model frame: a splitter with the model and result tree (about 300 pixels) and the model
// view, which draws the document through its display part. One per open model document; GUI
// thread.
#pragma once

#include <QSplitter>
#include <functional>

class CDispView;
class CModelView;
class CTovrixDoc;

class CModelFrame : public QSplitter {
public:
    CModelFrame(CTovrixDoc* doc, QWidget* parent = nullptr);

    CDispView* Tree() const { return m_pTree; }
    CModelView* ModelView() const { return m_pView; }

    // A command of the Plugins menu: an entry without a module runs its second text through the
    // output pane's command box (when no script runs). True when the id was a Plugins entry.
    bool OnCommand(unsigned id);
    // Runs a command box text; set by the main frame.
    std::function<void(const QString&)> m_fnRunCommand;

    int m_nFirstPluginCmd = -1;
    int m_nLastPluginCmd = 0;

private:
    CTovrixDoc* m_pDoc = nullptr;
    CDispView* m_pTree = nullptr;
    CModelView* m_pView = nullptr;
};
