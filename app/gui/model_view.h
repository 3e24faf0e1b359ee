// CModelView: the model view of the model frame, a QOpenGLWidget drawing the document through
// the same renderer as the offscreen view (camera, triad, buffers, legend, title, logo strip).
// The mouse pans (left button) and rotates (right button; Ctrl and Shift constrain the axis), the
// wheel zooms about the centre; for 2000 ms after a resize the mouse moves nothing. It answers the
// document's hints 1, 2, 17 and 18, reads the "ModelView" profile and writes the screenshots and
// result videos. GUI thread.
#pragma once

#include <QBasicTimer>
#include <QImage>
#include <QOpenGLWidget>
#include <QPoint>
#include <QString>
#include <string>
#include <vector>

#include "runtime/display/doc_display.h"
#include "runtime/display/model_renderer.h"

class QSettings;
struct CLogoData;

class CModelView : public QOpenGLWidget, public IDisplayView {
public:
    CModelView(CDocDisplay& display, QWidget* parent = nullptr);
    ~CModelView() override;

    // The default surface format asks for a compatibility context; call before QApplication.
    static void SetDefaultSurfaceFormat();
    // The "ModelView" section of the profile (defaults where a key is missing).
    static CModelViewSettings ReadSettings(QSettings& profile);

    // The document goes before the view (the frame is deleted later): the view draws no more.
    void DetachDisplay();
    CModelRenderer& Renderer() { return m_oRenderer; }
    // "Compatibility" or "Core" and the GL version, once the context exists.
    const std::string& Profile() const { return m_strProfile; }
    // The settings of the profile applied to the view and the document's legend.
    void SetBackColor();
    void UpdateLogos(const std::vector<CLogoData>& logos);
    // Scene box from the document's model box when it has one, then the scene centre when the
    // document fits automatically; otherwise only a redraw.
    void OnInitialUpdate();
    // One frame rendered into the widget's framebuffer and read back (top row first).
    QImage ReadPixels();
    // Writes the view as JPEG or TIFF by extension (any case): 0 done, 1 failure (LastError),
    // 2 an extension of no image kind (nothing written).
    int DrawImage(const QString& path, const QString& ext, int quality);
    const std::string& LastError() const { return m_strError; }
    // "Take Screenshot": file dialog, the quality dialog for a JPEG, then DrawImage.
    void OnToolsScreen();
    // "Make Result Video": file dialog, the video settings dialog, then RecordVideo.
    void OnMakeResultVideo();
    // Records the result steps from this view (its size rounded down to multiples of 4); Escape
    // ends the recording, other input waits. 0 done, 1 failure (LastError).
    int RecordVideo(const std::string& path, double fps, std::uint64_t first, std::uint64_t last, bool hide);

    int m_iMouseMode = 3;  // 0 none, 1 left pans, 2 left rotates, 3 left pans and right rotates
    int m_iDragState = 0;  // 1 panning, 2 rotating; 0x80 the resize hold

    // IDisplayView
    void OnDocUpdate(int hint) override;
    void Redraw() override { update(); }
    void FitScene(const double box[6]) override;

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void StartRotation(QMouseEvent* event);
    void EndDrag();
    void UpdateCursor();
    template <class Fn>
    void InContext(Fn fn);

    CDocDisplay* m_pDisplay;
    CModelRenderer m_oRenderer;
    std::vector<int> m_vPendingHints;  // hints that came before the context existed
    bool m_bHaveScene = false;
    double m_adPendingBox[6] = {};
    std::string m_strProfile;
    std::string m_strError;
    QPoint m_ptLast;
    QBasicTimer m_oResizeHold;
};
