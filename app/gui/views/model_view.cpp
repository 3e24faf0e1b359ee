/*
 * Draws a document with m_oRenderer in an OpenGL widget, turns mouse input into panning, rotation,
 * zooming, picking and section moves, and writes the picture to image and video files. The
 * document is reached through m_pDisplay, which is null once the view is detached. Scene boxes and
 * update hints that come before the GL context exists are stored, and initializeGL works them off.
 * Handlers that pan, zoom or update the scene call the renderer inside InContext. m_iDragState
 * links the mouse handlers: 1 is a pan, 2 a rotation, and bit 0x80 is added for a while after a
 * resize.
 */
#include "app/gui/views/model_view.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QBitmap>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPainter>
#include <QRubberBand>
#include <QSettings>
#include <QSurfaceFormat>
#include <QTimerEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cstring>

#include "app/gui/gui_strings.h"
#include "app/gui/input_dialogs.h"
#include "platform/output_file.h"
#include "runtime/display/gl_extensions.h"
#include "runtime/display/image_writers.h"
#include "runtime/display/result_video.h"
#include "runtime/document/korvan_doc.h"
#include "tovrix/kernel_common.h"

namespace {

// Time the 0x80 bit of m_iDragState stays set after a resize; a further resize starts it again.
constexpr int kResizeHoldMs = 2000;

// The rotate cursor: a circular arrow, 32 x 32 monochrome, hot spot (10, 10).
QCursor RotateCursor() {
    QBitmap shape(32, 32), mask(32, 32);
    for (QBitmap* b : {&shape, &mask}) {
        b->fill(Qt::color0);
        QPainter p(b);
        // A pixel set in shape and mask shows black, one set in the mask alone white. The wider
        // pen of the mask thus gives the arrow a white edge that stands out on a dark scene.
        p.setPen(QPen(Qt::color1, b == &mask ? 4 : 2));
        // Qt counts arc angles in sixteenths of a degree: the arc starts at 30 degrees and runs
        // for 300, leaving a gap.
        p.drawArc(QRect(3, 3, 16, 16), 30 * 16, 300 * 16);
        p.setBrush(Qt::color1);
        const QPoint head[3] = {QPoint(16, 1), QPoint(22, 7), QPoint(14, 9)};
        p.drawPolygon(head, 3);
    }
    return QCursor(shape, mask, 10, 10);
}

// While a video records: an Escape press ends it, other input is dropped.
class CRecordingFilter : public QObject {
public:
    // Once set it stays set; the stop callback in RecordVideo reads it.
    bool m_bStop = false;
    // Installed on the application object, so it sees the input of all its windows. Returning true
    // keeps an event from its receiver; paint, timer and other events pass, so the view can go on
    // drawing.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
                if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) m_bStop = true;
                return true;
            case QEvent::KeyRelease:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::Wheel:
            case QEvent::Shortcut:
            case QEvent::ShortcutOverride:
                return true;
            default:
                return QObject::eventFilter(watched, event);
        }
    }
};

}  // namespace

CModelView::CModelView(CDocDisplay& display, QWidget* parent) : QOpenGLWidget(parent), m_pDisplay(&display) {
    setObjectName("ModelView");
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    if (s_iSamples > 0) {
        // The format has to be set before the widget is first shown, because Qt creates the
        // context from it then.
        QSurfaceFormat f = format();
        f.setSamples(s_iSamples);
        setFormat(f);
    }  // the status-bar coordinates follow the mouse without a button
    QSettings profile(QSettings::IniFormat, QSettings::UserScope, "Qarnworks", "Tovrix");
    m_oRenderer.m_iMeshFrmType = profile.value("ModelView/MeshFrmType", 0).toInt();
    // Paired with RemoveView in DetachDisplay, which the destructor calls too, so the display does
    // not keep a pointer to a destroyed view.
    m_pDisplay->AddView(this);
    UpdateCursor();
}

CModelView::~CModelView() {
    DetachDisplay();
}

// Runs when the document closes and again from the destructor; the second call finds a null
// pointer and does nothing.
void CModelView::DetachDisplay() {
    if (m_pDisplay) m_pDisplay->RemoveView(this);
    m_pDisplay = nullptr;
}

// Affects only contexts created afterwards, so it has to run before the first view is made. The
// renderer draws with compatibility functions, hence the profile and the deprecated functions.
void CModelView::SetDefaultSurfaceFormat() {
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setOption(QSurfaceFormat::DeprecatedFunctions);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
}

// A missing colour key gives 0 for the backgrounds and 0xFFFFFF for the texts, that is black and
// white in whatever byte order the colour is read.
CModelViewSettings CModelView::ReadSettings(QSettings& profile) {
    CModelViewSettings s;
    auto colour = [&](const char* key, std::uint32_t fallback) {
        return static_cast<std::uint32_t>(profile.value(QString("ModelView/") + key, fallback).toUInt());
    };
    s.m_crBack = colour("BackColor", 0);
    s.m_crFont = colour("FontColor", 0xFFFFFF);
    s.m_crLegendBack = colour("LegendBkColor", 0);
    s.m_crLegendFont = colour("LegendFontColor", 0xFFFFFF);
    s.m_iLegendAlpha = profile.value("ModelView/LegendAlpha", 17850).toInt();
    s.m_iMeshFrmType = profile.value("ModelView/MeshFrmType", 0).toInt();
    return s;
}

// Reads the profile again on each call, so values stored there since the last call take effect.
void CModelView::SetBackColor() {
    QSettings profile(QSettings::IniFormat, QSettings::UserScope, "Qarnworks", "Tovrix");
    const CModelViewSettings settings = ReadSettings(profile);
    InContext([&] { m_oRenderer.ApplySettings(m_pDisplay->Doc(), settings); });
}

void CModelView::UpdateLogos(const std::vector<CLogoData>& logos) {
    m_oRenderer.UpdateLogos(static_cast<int>(logos.size()), logos.data());
    update();
}

void CModelView::initializeGL() {
    if (!m_pDisplay) return;
    // GL objects belong to this context: made here again whenever Qt creates a new one.
    if (!LoadGlExtensions())
        m_pDisplay->Doc().OutputText("The model view lacks the OpenGL 2 entry points.\n");
    const QSurfaceFormat format = context()->format();
    // glGetString returns null when it fails, which is why version is tested before it is
    // appended.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    m_strProfile = format.profile() == QSurfaceFormat::CoreProfile ? "Core" : "Compatibility";
    m_strProfile += std::string(" ") + (version ? version : "");
    if (format.profile() == QSurfaceFormat::CoreProfile)
        m_pDisplay->Doc().OutputText("The model view got an OpenGL Core profile (" + m_strProfile +
                                     "): it draws with the compatibility functions and may stay empty.\n");
    m_oRenderer.OnCreateGL();
    QSettings profile(QSettings::IniFormat, QSettings::UserScope, "Qarnworks", "Tovrix");
    m_oRenderer.ApplySettings(m_pDisplay->Doc(), ReadSettings(profile));
    // Qt measures widgets in logical pixels and OpenGL in device pixels: a width of 800 at a ratio
    // of 1.5 is 1200.
    const int w = static_cast<int>(width() * devicePixelRatioF()),
              h = static_cast<int>(height() * devicePixelRatioF());
    m_oRenderer.OnSizeGL(w, h);
    // A box given to FitScene before the context existed is handed over now, ahead of the stored
    // hints, which follow in the order they came.
    if (m_bHaveScene) {
        m_oRenderer.SetSceneBox(m_adPendingBox[0], m_adPendingBox[1], m_adPendingBox[2], m_adPendingBox[3],
                                m_adPendingBox[4], m_adPendingBox[5]);
        m_bHaveScene = false;
    }
    for (int hint : m_vPendingHints) m_oRenderer.OnUpdate(m_pDisplay->Doc(), hint);
    // Emptied so that a context created again later does not replay old hints.
    m_vPendingHints.clear();
}

void CModelView::resizeGL(int w, int h) {
    const int pw = static_cast<int>(w * devicePixelRatioF()), ph = static_cast<int>(h * devicePixelRatioF());
    // For an empty area only the ball is told the size; the renderer, the drag state and the hold
    // timer are left alone.
    if (pw <= 0 || ph <= 0) {
        m_oRenderer.Ball().ClientAreaResize({0, 0, pw, ph});
        return;
    }
    m_oRenderer.OnSizeGL(pw, ph);
    // The bit is added to the drag under way, so 1 becomes 0x81. mouseMoveEvent compares with
    // exactly 1 or 2 and therefore moves nothing until timerEvent clears the bit.
    m_iDragState |= 0x80;
    m_oResizeHold.start(kResizeHoldMs, this);
}

void CModelView::paintGL() {
    // QOpenGLWidget draws into its own framebuffer, bound here; the renderer binds none.
    if (!m_pDisplay) return;
    // The scene comes first; the selection and the section plane are drawn into the same frame
    // after it.
    m_oRenderer.DrawFrame(m_pDisplay->Doc());
    DrawSelection();
    DrawSectionPlane();
    // Called last, when the frame is complete and the context still current.
    if (m_fnDrawn) m_fnDrawn();
}

void CModelView::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_oResizeHold.timerId()) {
        // Removes only the resize bit: 0x82 goes back to 2 and the rotation continues.
        m_iDragState &= 0x7F;
        // The timer would fire again and again if it were not stopped.
        m_oResizeHold.stop();
        return;
    }
    QOpenGLWidget::timerEvent(event);
}

void CModelView::UpdateCursor() {
    // Pick modes 1 to 4 take precedence over the mouse mode. Pick mode 6 is not among them and
    // keeps the cursor of the mouse mode.
    if (m_iPickMode >= 1 && m_iPickMode <= 4)
        setCursor(Qt::CrossCursor);
    else if (m_iMouseMode == 1 || m_iMouseMode == 3)
        setCursor(Qt::SizeAllCursor);
    else if (m_iMouseMode == 2)
        setCursor(RotateCursor());
    else
        unsetCursor();
}

void CModelView::StartRotation(QMouseEvent* event) {
    m_iDragState = 2;
    const Qt::KeyboardModifiers keys = event->modifiers();
    // Ctrl gives constraint 1 and Shift 2; with both held Ctrl wins, and with neither the rotation
    // is free.
    m_oRenderer.Ball().SetConstraint((keys & Qt::ControlModifier) ? 1 : (keys & Qt::ShiftModifier) ? 2 : 0);
    m_ptLast = event->position().toPoint();
    m_oRenderer.Ball().MouseDown({m_ptLast.x(), m_ptLast.y()});
    // With the mouse grabbed, moves and the release still arrive when the pointer leaves the view.
    // EndDrag releases it.
    grabMouse();
}

void CModelView::mousePressEvent(QMouseEvent* event) {
    const Qt::KeyboardModifiers keys = event->modifiers();
    // A section drag needs Ctrl or Shift at the press, and mouseMoveEvent asks for one of them
    // again during the move.
    if (m_iPickMode == 6 && (keys & (Qt::ControlModifier | Qt::ShiftModifier)) &&
        (event->button() == Qt::LeftButton || event->button() == Qt::RightButton))
        m_bSectionDrag = true;
    if (event->button() == Qt::LeftButton && m_iPickMode >= 1 && m_iPickMode <= 4) {
        // A rubber band from the press point; its rectangle picks at the release.
        if (!m_pBand) m_pBand = new QRubberBand(QRubberBand::Rectangle, this);
        m_ptBandStart = event->position().toPoint();
        m_pBand->setGeometry(QRect(m_ptBandStart, QSize(1, 1)));
        m_pBand->show();
        grabMouse();
        // The band has the left button to itself: no pan or rotation starts and the base class
        // does not see the press.
        return;
    }
    if (event->button() == Qt::LeftButton) {
        // Mouse mode 3 joins the other two: the left button pans as in mode 1, the right one
        // rotates as the left does in mode 2.
        if (m_iMouseMode == 1 || m_iMouseMode == 3) {
            m_iDragState = 1;
            m_ptLast = event->position().toPoint();
        } else if (m_iMouseMode == 2) {
            StartRotation(event);
        }
    } else if (event->button() == Qt::RightButton && m_iMouseMode == 3) {
        // A right-button rotation never takes the axis constraint of Ctrl or Shift.
        QMouseEvent plain(event->type(), event->position(), event->globalPosition(), event->button(),
                          event->buttons(), keys & ~(Qt::ControlModifier | Qt::ShiftModifier));
        StartRotation(&plain);
    }
    QOpenGLWidget::mousePressEvent(event);
}

void CModelView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (m_pBand && m_pBand->isVisible()) {
        // Normalizing swaps the corners when the mouse is left of or above the press point, where
        // width or height would be negative.
        m_pBand->setGeometry(QRect(m_ptBandStart, point).normalized());
        return;
    }
    UpdateCursor();
    // The mask leaves the resize bit out, so coordinates are shown whenever no drag is on. If
    // CoordAt returns false, the pane keeps its last text.
    if ((m_iDragState & 0x7F) == 0 && m_pCoordPane) {
        double xyz[3];
        if (CoordAt(point, xyz)) {
            m_pCoordPane->setText(QString::asprintf("X:%g, Y:%g, Z:%g", xyz[0], xyz[1], xyz[2]));
            m_pCoordPane->repaint();
        }
    }
    if (m_iPickMode == 6 && m_bSectionDrag &&
        (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
        // The press that began the section drag may have started a pan or rotation too. Returning
        // here keeps the scene still while the modifier is held; once the key is let go, moves
        // reach the code below.
        SectionMouseMove(event);
        QOpenGLWidget::mouseMoveEvent(event);
        return;
    }
    if (m_iDragState == 1) {
        // The mouse moves in logical pixels, the pan is passed in device pixels: 10 pixels at a
        // ratio of 2 pan by 20.
        const double ratio = devicePixelRatioF();
        InContext([&] {
            m_oRenderer.Pan(static_cast<int>((point.x() - m_ptLast.x()) * ratio),
                            static_cast<int>((point.y() - m_ptLast.y()) * ratio));
        });
        update();
    } else if (m_iDragState == 2) {
        m_oRenderer.Ball().MouseMove({point.x(), point.y()});
        update();
    }
    // Moved along with every event, so that the next pan step covers only the way since this one
    // and not the whole way from the press.
    if (m_iDragState == 1 || m_iDragState == 2) m_ptLast = point;
    QOpenGLWidget::mouseMoveEvent(event);
}

// Of the two drags only a rotation grabs the mouse, so only its branch releases it. With any other
// state, nothing happens.
void CModelView::EndDrag() {
    if (m_iDragState == 1) {
        m_iDragState = 0;
        update();
    } else if (m_iDragState == 2) {
        m_iDragState = 0;
        m_ptLast = QPoint(0, 0);
        m_oRenderer.Ball().MouseUp();
        releaseMouse();
        update();
    }
}

void CModelView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_pBand && m_pBand->isVisible()) {
        m_pBand->hide();
        releaseMouse();
        const QPoint end = event->position().toPoint();
        // Taking the smaller and larger value on each axis gives the same rectangle whichever way
        // the band was pulled: a press at (50, 20) and a release at (10, 60) pick from (10, 20) to
        // (50, 60).
        PickRect(QRect(QPoint(std::min(m_ptBandStart.x(), end.x()), std::min(m_ptBandStart.y(), end.y())),
                       QPoint(std::max(m_ptBandStart.x(), end.x()), std::max(m_ptBandStart.y(), end.y()))));
        return;
    }
    if (m_iPickMode == 6 && m_bSectionDrag) {
        if (event->button() == Qt::LeftButton) SectionToPage(false);
        if (event->button() == Qt::RightButton) SectionToPage(true);
    }
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) EndDrag();
    QOpenGLWidget::mouseReleaseEvent(event);
}

void CModelView::wheelEvent(QWheelEvent* event) {
    const Qt::KeyboardModifiers keys = event->modifiers();
    // In eighths of a degree: one notch of a usual wheel is 120, positive when turned away from
    // the user.
    const int delta = event->angleDelta().y();
    InContext(
        [&] { m_oRenderer.Zoom(delta, (keys & Qt::ShiftModifier) != 0, (keys & Qt::ControlModifier) != 0); });
    update();
    // An accepted event is not passed on to the parent widget.
    event->accept();
}

// Hint 2 loads the colours again; 1, 17 and 18 go to the renderer, or into the pending list while
// there is no context. Other hints only repaint.
void CModelView::OnDocUpdate(int hint) {
    if (hint == 2) {
        SetBackColor();
    } else if (hint == 1 || hint == 17 || hint == 18) {
        if (context())
            InContext([&] { m_oRenderer.OnUpdate(m_pDisplay->Doc(), hint); });
        else
            m_vPendingHints.push_back(hint);
    }
    update();
}

void CModelView::FitScene(const double box[6]) {
    if (!context()) {
        // Copied, because the caller's array need not live until initializeGL runs. A further call
        // before then overwrites the box, so the last one counts.
        std::memcpy(m_adPendingBox, box, sizeof m_adPendingBox);
        m_bHaveScene = true;
        return;
    }
    InContext([&] {
        m_oRenderer.SetSceneBox(box[0], box[1], box[2], box[3], box[4], box[5]);
        m_oRenderer.ResetSceneBox();
    });
    update();
}

void CModelView::OnInitialUpdate() {
    if (!m_pDisplay) return;
    const CDisplayRecords& d = m_pDisplay->Doc().m_oDisplay;
    // A positive extent in x is taken as the sign that the model has a box. Without it no hint is
    // sent and the view just repaints.
    if (d.m_vModelMax[0] > d.m_vModelMin[0]) {
        OnDocUpdate(1);
        if (m_pDisplay->Doc().DispState().m_bAutoFit) OnDocUpdate(17);
    } else {
        update();
    }
}

// The image is in device pixels with the top row first and three bytes a pixel in the order red,
// green, blue. DrawImage and RecordVideo depend on this layout.
QImage CModelView::ReadPixels() {
    // grabFramebuffer renders a frame into the widget's framebuffer with the context current and
    // reads that framebuffer (there is no window back buffer to select).
    return grabFramebuffer().convertToFormat(QImage::Format_RGB888);
}

// Gives 0 when the file was written, 1 on a failure described in m_strError, and 2 for an
// extension of no known kind, in which case m_strError is not touched.
int CModelView::DrawImage(const QString& path, const QString& ext, int quality) {
    const int kind = ImageKindOfExtension(ext.toStdString());
    if (kind == 0) return 2;
    const QImage image = ReadPixels();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        m_strError = "The view has no area to write.";
        return 1;
    }
    const int w = image.width(), h = image.height();
    const std::string file = path.toStdString();
    if (kind == 1) {
        std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3);
        // QImage pads its rows to a multiple of 4 bytes, while this buffer has none, so rows are
        // copied one at a time: 101 pixels take 303 bytes here and 304 in the image.
        for (int y = 0; y < h; ++y)
            std::memcpy(&rgb[static_cast<std::size_t>(y) * w * 3], image.constScanLine(y), w * 3u);
        return WriteJpegFile(file, rgb.data(), static_cast<unsigned>(w), static_cast<unsigned>(h), true,
                             quality, &m_strError)
                   ? 0
                   : 1;
    }
    // The TIFF writer takes the bottom row first, as OpenGL reads it.
    std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * h * 4);
    // Buffer row y comes from image row h - 1 - y: with 600 rows, row 0 takes row 599. The source
    // has no alpha, so each pixel gets 255, fully opaque.
    for (int y = 0; y < h; ++y) {
        const unsigned char* src = image.constScanLine(h - 1 - y);
        unsigned char* dst = &rgba[static_cast<std::size_t>(y) * w * 4];
        for (int x = 0; x < w; ++x) {
            dst[4 * x] = src[3 * x];
            dst[4 * x + 1] = src[3 * x + 1];
            dst[4 * x + 2] = src[3 * x + 2];
            dst[4 * x + 3] = 255;
        }
    }
    return WriteTiffFile(file.c_str(), rgba.data(), w, h, 1, nullptr, &m_strError) ? 0 : 1;
}

void CModelView::OnToolsScreen() {
    QString selected;
    const QString path = QFileDialog::getSaveFileName(
        this, QString(), QString(), "Jpeg Files (*.jpg *.jpeg);;Tiff Files (*.tif *.tiff)", &selected);
    if (path.isEmpty()) return;
    QString file = path;
    QString ext = QFileInfo(file).suffix();
    if (ext.isEmpty()) {
        ext = "jpg";  // the default extension
        file += ".jpg";
    }
    int quality = 90;
    // Only JPEG asks for a quality, and cancelling that dialog cancels the whole export.
    if (ImageKindOfExtension(ext.toStdString()) == 1) {
        gui::CDlgJpegQuality dialog(this);
        dialog.m_nQuality = 90;
        if (dialog.exec() != QDialog::Accepted) return;
        quality = static_cast<int>(dialog.m_nQuality);
    }
    // The document may have closed while the dialogs were open, so m_pDisplay is tested before the
    // message goes out through it.
    if (DrawImage(file, ext, quality) == 1 && m_pDisplay)
        m_pDisplay->Doc().ShowMessage(m_strError, "", tovrix::MB_OK);
}

int CModelView::RecordVideo(const std::string& path, double fps, std::uint64_t first, std::uint64_t last,
                            bool hide) {
    if (!m_pDisplay) return 1;
    CRecordingFilter filter;
    // The filter lives on this stack frame, so it has to be removed before the function returns;
    // likewise the wait cursor needs its restore. A return added in between must undo both.
    qApp->installEventFilter(&filter);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CResultVideo video;
    video.m_strPath = path;
    video.m_dFrameRate = fps;
    video.m_nFirst = first;
    video.m_nLast = last;
    video.m_bHideExcavated = hide;
    // The recording occupies the GUI thread, so events are processed here; otherwise an Escape
    // press would not reach the filter.
    video.m_fnStop = [&filter] {
        QCoreApplication::processEvents();
        return filter.m_bStop;
    };
    video.m_fnFrame = [this](unsigned char* frame, int w, int h, std::string& error) {
        const QImage image = ReadPixels();
        // The frame size is fixed when the recording starts, but the view may change meanwhile. A
        // larger view gives a part of its picture, a smaller one fails with an error text.
        if (image.width() < w || image.height() < h) {
            error = "The view is smaller than the video.";
            return false;
        }
        // The lower-left w x h pixels, bottom row first, blue, green, red.
        for (int r = 0; r < h; ++r) {
            const unsigned char* src = image.constScanLine(image.height() - 1 - r);
            unsigned char* dst = frame + static_cast<std::size_t>(r) * w * 3;
            for (int x = 0; x < w; ++x) {
                // Red and blue change places: the pixel 10, 20, 30 is stored as 30, 20, 10.
                dst[3 * x] = src[3 * x + 2];
                dst[3 * x + 1] = src[3 * x + 1];
                dst[3 * x + 2] = src[3 * x];
            }
        }
        return true;
    };
    const double ratio = devicePixelRatioF();
    const int rc = RecordResultSteps(m_pDisplay->Doc(), static_cast<int>(width() * ratio),
                                     static_cast<int>(height() * ratio), video, m_strError);
    QApplication::restoreOverrideCursor();
    qApp->removeEventFilter(&filter);
    update();
    return rc;
}

void CModelView::OnMakeResultVideo() {
    if (!m_pDisplay) return;
    QString path = QFileDialog::getSaveFileName(this, QString(), QString(),
                                                "Windows Video Files (*.avi);;All Files (*)");
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += ".avi";
    {
        // Opening the file now shows whether it can be written before the settings are asked for.
        // It also creates the file, or empties an existing one, even if the next dialog is
        // cancelled.
        const int test = tovrix::OpenOutputFile(path.toStdString(), O_WRONLY | O_CREAT | O_TRUNC);
        // Closed at once, since RecordVideo is given the path and not this descriptor.
        if (test >= 0) ::close(test);
        if (test < 0) {
            m_pDisplay->Doc().ShowMessage((gui::Language() == 1 ? QString::fromUtf8("无法写入文件%1。")
                                                                : QString("Cannot write the file %1."))
                                              .arg(path)
                                              .toStdString(),
                                          "", tovrix::MB_OK);
            return;
        }
    }
    gui::CDlgVideoSettings dialog(this);
    dialog.m_dFrameRate = 15.0;
    dialog.m_iHideExcavated = m_pDisplay->Doc().m_oDisplay.m_bUsedOnly ? 1 : 0;
    dialog.m_nStartFrame = 0;
    dialog.m_nEndFrame = 0;
    if (dialog.exec() != QDialog::Accepted) return;
    // An end frame of 0 means no limit and becomes the largest 64-bit value; any other number is
    // used as it is.
    const std::uint64_t last = dialog.m_nEndFrame == 0 ? ~0ull : dialog.m_nEndFrame;
    if (RecordVideo(path.toStdString(), dialog.m_dFrameRate, dialog.m_nStartFrame, last,
                    dialog.m_iHideExcavated != 0) != 0)
        m_pDisplay->Doc().ShowMessage(m_strError, "", tovrix::MB_OK);
}
