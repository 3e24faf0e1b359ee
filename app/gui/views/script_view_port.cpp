/*
 * Forwards a script's view requests to the model view, which does the drawing, saving and pixel
 * reading. The view is held through a QPointer, so a view that is gone reads as null and each
 * method checks for it first. Drawing, size, image and frame requests also need the view's OpenGL
 * context.
 */
#include "app/gui/views/script_view_port.h"

#include <QImage>
#include <cstring>

#include "app/gui/views/model_view.h"

CScriptViewPort::CScriptViewPort(CModelView* view) : QObject(view), m_pView(view) {}

// False means fn was not run; the context is current only while fn runs.
bool CScriptViewPort::InContext(const std::function<void(CModelRenderer&)>& fn) {
    if (!m_pView || !m_pView->context()) return false;
    m_pView->makeCurrent();
    fn(m_pView->Renderer());
    m_pView->doneCurrent();
    return true;
}

// repaint() paints before it returns, where update() would only queue the paint.
void CScriptViewPort::RedrawNow() {
    if (m_pView) m_pView->repaint();
}

void CScriptViewPort::ClientSize(int& width, int& height) {
    width = height = 0;
    if (!m_pView || !m_pView->context()) return;
    // Qt sizes are in logical units; the ratio turns them into device pixels: 800 wide at ratio
    // 1.5 gives 1200.
    const qreal ratio = m_pView->devicePixelRatioF();
    width = static_cast<int>(m_pView->width() * ratio);
    height = static_cast<int>(m_pView->height() * ratio);
}

int CScriptViewPort::SaveImage(const std::string& path, const std::string& kind, int quality,
                               std::string& error) {
    if (!m_pView || !m_pView->context()) {
        error = "The view has no window.";
        return 1;
    }
    // Status 2 gets a fixed text and other failures the view's own; the caller sees 1 for both.
    const int status =
        m_pView->DrawImage(QString::fromStdString(path), QString::fromStdString(kind), quality);
    if (status != 0) error = status == 2 ? "Unknown image type." : m_pView->LastError();
    return status == 0 ? 0 : 1;
}

bool CScriptViewPort::ReadFrame(unsigned char* bgr, int width, int height, std::string& error) {
    if (!m_pView || !m_pView->context()) {
        error = "The view has no window.";
        return false;
    }
    const QImage image = m_pView->ReadPixels();
    // Rows are padded to a multiple of 4 bytes: width 5 needs 15 and takes 16. The caller's buffer
    // must hold stride * height bytes.
    const int stride = (width * 3 + 3) & ~3;
    // Padding, and pixels the image does not cover, stay zero.
    std::memset(bgr, 0, static_cast<std::size_t>(stride) * height);
    // Bottom row first, blue, green, red.
    for (int y = 0; y < height && y < image.height(); ++y) {
        const unsigned char* src = image.constScanLine(image.height() - 1 - y);
        unsigned char* dst = bgr + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width && x < image.width(); ++x) {
            dst[3 * x] = src[3 * x + 2];
            dst[3 * x + 1] = src[3 * x + 1];
            dst[3 * x + 2] = src[3 * x];
        }
    }
    return true;
}

void CScriptViewPort::Activate() {
    if (!m_pView) return;
    QWidget* frame = m_pView->parentWidget() ? m_pView->parentWidget() : m_pView.data();
    frame->show();
    frame->activateWindow();
    frame->raise();
}

void CScriptViewPort::TakeScreenshot() {
    if (m_pView) m_pView->OnToolsScreen();
}

void CScriptViewPort::SectionCommand() {
    if (m_pView) m_pView->OnViewSection();
}
