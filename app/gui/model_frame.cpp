/*
 * Builds the tree and the view over the document's display and adds the tree first, so stretch
 * index 1 means the view.
 */
#include "app/gui/model_frame.h"

#include "app/gui/disp_view.h"
#include "app/gui/model_view.h"
#include "app/gui/tovrix_doc.h"

CModelFrame::CModelFrame(CTovrixDoc* doc, QWidget* parent) : QSplitter(Qt::Horizontal, parent) {
    setObjectName("ModelFrame");
    m_pTree = new CDispView(this);
    m_pView = new CModelView(doc->Display(), this);
    addWidget(m_pTree);
    addWidget(m_pView);
    setStretchFactor(1, 1);
    setSizes({300, 1000});
}
