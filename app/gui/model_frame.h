// The model frame: a splitter with the model and result tree (about 300 pixels) and the model
// view. Until the model view exists the right pane is an empty widget that repaints on every
// view update. One per open model document; GUI thread.
#pragma once

#include <QSplitter>

class CDispView;
class CTovrixDoc;

class CModelFrame : public QSplitter {
public:
    CModelFrame(CTovrixDoc* doc, QWidget* parent = nullptr);

    CDispView* Tree() const { return m_pTree; }
    QWidget* ModelView() const { return m_pView; }
    void UpdateViews(int hint);

    int m_nFirstPluginCmd = -1;
    int m_nLastPluginCmd = 0;

private:
    CDispView* m_pTree = nullptr;
    QWidget* m_pView = nullptr;
};
