/*
 * Answers script requests by way of the offscreen view and the document's display. InContext,
 * ClientSize, SaveImage and ReadFrame start with Prepare, so the view exists and its buffers
 * follow the model's counts before they use it; when Prepare fails they give up with their failure
 * result.
 */
#include "runtime/display/offscreen_script_view.h"

#include "runtime/display/gl_api.h"
#include "runtime/document/korvan_doc.h"

bool COffscreenScriptView::Prepare(std::string* error) {
    if (!m_view.IsCreated() &&
        !m_view.Create(COffscreenModelView::kDefaultWidth, COffscreenModelView::kDefaultHeight)) {
        if (error) *error = m_view.GetLastError();
        return false;
    }
    CKorvanDoc& doc = m_display.Doc();
    const std::uint64_t nodes = doc.GetModelNodeCount(), elems = doc.GetModelElemCount();
    if (!m_bBuilt || nodes != m_nNodes || elems != m_nElems) {
        m_bBuilt = true;
        m_nNodes = nodes;
        m_nElems = elems;
        if (nodes || elems) m_display.OnModelChanged();
    }
    return true;
}

bool COffscreenScriptView::InContext(const std::function<void(CModelRenderer&)>& fn) {
    if (!Prepare(nullptr)) return false;
    // WithContext skips the closure without a word when the context cannot be made current, so the
    // flag tells whether fn ran.
    bool ran = false;
    m_view.WithContext([&] {
        fn(m_view.Renderer());
        ran = true;
    });
    return ran;
}

void COffscreenScriptView::ClientSize(int& width, int& height) {
    width = height = 0;
    if (!Prepare(nullptr)) return;
    width = m_view.Width();
    height = m_view.Height();
}

int COffscreenScriptView::SaveImage(const std::string& path, const std::string& kind, int quality,
                                    std::string& error) {
    if (!Prepare(&error)) return 1;
    const int status = m_view.DrawImage(path, kind, quality);
    // DrawImage sets no text for status 2, so the message is made here; both failures reach the
    // caller as 1.
    if (status == 1) error = m_view.GetLastError();
    if (status == 2) error = "Unknown image type.";
    return status == 0 ? 0 : 1;
}

bool COffscreenScriptView::ReadFrame(unsigned char* bgr, int width, int height, std::string& error) {
    if (!Prepare(&error)) return false;
    // An offscreen view keeps no picture between requests: the frame is the view drawn now.
    m_view.Render();
    bool read = false;
    m_view.WithContext([&] {
        // Rows are padded to 4 bytes: a width of 5 takes 16 bytes a row, not 15, and bgr must have
        // room for that.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, width, height, GL_BGR, GL_UNSIGNED_BYTE, bgr);
        read = true;
    });
    if (!read) error = m_view.GetLastError();
    return read;
}
