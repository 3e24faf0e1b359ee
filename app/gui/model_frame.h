// The model frame: a splitter with the model and result tree (about 300 pixels) and the model
// view, which draws the document through its display part. One per open model document; GUI
// thread.
#pragma once

#include <QSplitter>

class CDispView;
class CModelView;
class CTovrixDoc;

class CModelFrame : public QSplitter {
public:
    CModelFrame(CTovrixDoc* doc, QWidget* parent = nullptr);

    CDispView* Tree() const { return m_pTree; }
    CModelView* ModelView() const { return m_pView; }

    int m_nFirstPluginCmd = -1;
    int m_nLastPluginCmd = 0;

private:
    CDispView* m_pTree = nullptr;
    CModelView* m_pView = nullptr;
};
