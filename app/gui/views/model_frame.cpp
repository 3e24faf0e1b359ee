/*
 * Puts the tree and the model view side by side and passes the document's requests for view
 * directions, picks and colour changes on to the view. When the document closes, the view is
 * detached and the document forgotten, after which OnCommand refuses every id.
 */
#include "app/gui/views/model_frame.h"

#include "app/gui/document/tovrix_doc.h"
#include "app/gui/views/disp_view.h"
#include "app/gui/views/model_view.h"

CModelFrame::CModelFrame(CTovrixDoc* doc, QWidget* parent) : QSplitter(Qt::Horizontal, parent), m_pDoc(doc) {
    setObjectName("ModelFrame");
    m_pTree = new CDispView(this);
    m_pView = new CModelView(doc->Display(), this);
    addWidget(m_pTree);
    addWidget(m_pView);
    setStretchFactor(1, 1);
    setSizes({300, 1000});
    // The view does what the document asks of it, and lets the document's buffers go with it.
    CDocNotifier& notifier = doc->Notifier();
    CModelView* view = m_pView;
    // With the view as context object the connection ends when the view is destroyed, so the
    // captured pointer is not used after that.
    connect(&notifier, &CDocNotifier::viewDirectionAsked, view, [view](int direction) {
        switch (direction) {
            case 0:
                view->ViewFront();
                break;
            case 1:
                view->ViewTop();
                break;
            case 2:
                view->ViewLeft();
                break;
            case 3:
                view->ViewIso();
                break;
            case 4:
                view->ViewIso2();
                break;
            default:
                break;
        }
    });
    connect(&notifier, &CDocNotifier::pickAsked, view, [view](int kind) { view->DoSelPick(kind); });
    connect(&notifier, &CDocNotifier::backColourChanged, view, [view] {
        view->SetBackColor();
        view->update();
    });
    connect(&notifier, &CDocNotifier::closing, this, [this] {
        m_pView->DetachDisplay();
        m_pDoc = nullptr;
    });
}

bool CModelFrame::OnCommand(unsigned id) {
    // The sign is tested before the cast, which would turn -1 into the largest unsigned value.
    if (!m_pDoc || m_nFirstPluginCmd < 0 || id < static_cast<unsigned>(m_nFirstPluginCmd) ||
        id > static_cast<unsigned>(m_nLastPluginCmd))
        return false;
    for (const CKorvanDoc::CPluginEntry& entry : m_pDoc->m_aPlugins)
        if (entry.m_nCommand == id) {
            // An id within the range counts as handled even when nothing is run for it.
            if (!entry.m_hModule && m_fnRunCommand) m_fnRunCommand(QString::fromStdString(entry.m_strText2));
            break;
        }
    return true;
}
