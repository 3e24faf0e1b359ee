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
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/display/doc_display.h"
#include "runtime/display/model_renderer.h"
#include "runtime/model/selections.h"

class CKorvanDoc;
class QLabel;
class QPrinter;
class QRubberBand;
class QSettings;
struct CLogoData;

class CModelView : public QOpenGLWidget, public IDisplayView {
public:
    CModelView(CDocDisplay& display, QWidget* parent = nullptr);
    ~CModelView() override;

    // The default surface format asks for a compatibility context; call before QApplication.
    static void SetDefaultSurfaceFormat();
    // The sample count the start page found (0: the default format); read by new views.
    static inline int s_iSamples = 0;
    // The "ModelView" section of the profile (defaults where a key is missing).
    static CModelViewSettings ReadSettings(QSettings& profile);

    // The document goes before the view (the frame is deleted later): the view draws no more.
    void DetachDisplay();
    CModelRenderer& Renderer() { return m_oRenderer; }
    // The document drawn, or null once detached.
    CKorvanDoc* Doc() const;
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

    // Picking (model_view_pick.cpp). Mode: 0 none, 1 replace, 2 add, 3 subtract, 4 intersect,
    // 5 done (the mouse navigates), 6 section editing. Type: 0 nodes, 1 faces, 2 elements,
    // 3 interfaces, 256 the model's own pick routine. Filters: 0 any group, i group i - 1.
    int m_iPickMode = 0;
    int m_iPickType = 0;
    int m_iGroupFilter1 = 0, m_iGroupFilter2 = 0;
    CSelections m_oSelection;
    std::vector<std::uint32_t> m_vPickedInterfaces;
    QWidget* m_pPickWnd = nullptr;                       // shown and enabled again after a pick
    std::function<void(const QString&)> m_fnPickStatus;  // receives the count line
    // The rubber-band pick of a rectangle in window pixels (left, top, right, bottom).
    void PickRect(const QRect& rect);
    // P x MV of the view transform (column-major) and the viewport, with the context current.
    void PickMatrix(double matrix[16], int viewport[4]);
    // The dialog picks; each returns the dialog's result (1 OK). The ...Values forms apply
    // given values without a dialog (the dialogs call them after OK).
    long long SelBoxInput();
    long long SelCylinderInput();
    long long SelNearCoord();
    long long SelNoInput();
    void ApplyBox(const double box[6]);
    void ApplyCylinder(const double axis[6], double inner, double outer);
    void ApplyNear(double x, double y, double z);
    // False (nothing changed) for an element number outside the model or a local number outside
    // the element.
    bool ApplyNumber(std::uint32_t elem, std::uint32_t local);
    // The interactive pick of code 10: the selection sheet (-1 asks for the kind).
    void DoSelPick(int type);
    // "Nodal Info..." (0) and "Elem Info..." (2): a pick, then the information dialog.
    void OnInfo(int type);

    // Navigation (model_view_nav.cpp).
    void ViewTop();
    void ViewLeft();
    void ViewRight();
    void ViewFront();
    void ViewIso();
    void ViewIso2();
    void Rotate(double angle, double x, double y, double z);
    // Result steps of the open result stream: the step box text read as atoi does, previous and
    // next; each writes the step into the step boxes and shows it.
    void OnComboStep(const QString& text);
    void OnStepPrev();
    void OnStepNext();
    // The section command: the section page beside the view; on OK the model's section.
    void OnViewSection();
    // Undo Section: asks, then ends the section shown. HasSection: a section is shown.
    void OnUndoSection();
    bool HasSection() const;
    // The plane orientation as yaw, pitch and roll in degrees.
    void SectionAngles(double angles[3]) const;
    double m_pSectionRot[4] = {1, 0, 0, 0};  // plane orientation w, x, y, z
    double m_vSectionCentre[3] = {0, 0, 0};
    bool m_bSectionDrag = false;
    QWidget* m_pSectionSheet = nullptr;
    // The status-bar pane that shows the model coordinates under the mouse.
    QLabel* m_pCoordPane = nullptr;
    // The model coordinates under a window point (depth read and unprojection); false without
    // a context.
    bool CoordAt(QPoint point, double xyz[3]);
    // Print: the view's image on one page of the printer (a PDF file when path is given).
    bool PrintTo(const QString& pdfPath);
    // On the printer Print Setup set up, or a default one.
    void OnFilePrint(QPrinter* setUp = nullptr);
    void OnFilePrintPreview(QPrinter* setUp = nullptr);
    // Called after each drawing (the UI modules' code 9).
    std::function<void()> m_fnDrawn;
    // Greys (0) or enables (1) the window's close command while a pick or section page is up;
    // set by the window that shows the view.
    std::function<void(int)> m_fnEnableControls;
    void EnableControls(int enable) {
        if (m_fnEnableControls) m_fnEnableControls(enable);
    }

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
    void keyPressEvent(QKeyEvent* event) override;

private:
    void DrawSelection();
    void DrawSectionPlane();
    void ReportPick(const QString& text);
    void EndPick();
    void SectionMouseMove(QMouseEvent* event);
    void SectionToPage(bool angles);
    void FinishSection(bool accepted);
    QRubberBand* m_pBand = nullptr;
    QPoint m_ptBandStart;
    void StartRotation(QMouseEvent* event);
    void EndDrag();
    void UpdateCursor();
    template <class Fn>
    void InContext(Fn fn) {
        if (!context() || !m_pDisplay) return;
        makeCurrent();
        fn();
        doneCurrent();
    }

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
