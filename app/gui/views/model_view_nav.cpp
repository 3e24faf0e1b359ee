// CModelView: the fixed view directions, the scripted rotation, the section plane's mouse
// handling and its sheet, the result-step commands, the status-bar coordinates and printing.
#include <GL/gl.h>
#include <GL/glu.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QVBoxLayout>
#include <cmath>
#include <cstdlib>

#include "app/gui/depth_read.h"
#include "app/gui/document/tovrix_doc.h"
#include "app/gui/gui_strings.h"
#include "app/gui/views/model_view.h"
#include "app/gui/views/model_view_section.h"
#include "runtime/document/korvan_doc.h"
#include "runtime/model/model.h"
#include "runtime/model/topology.h"

namespace {

// Replaces the ball's whole rotation, so the result does not depend on how the view was turned
// before; Rotate below builds on the present rotation instead.
void SetView(CModelView& view, float angle, float x, float y, float z) {
    view.Renderer().Ball().SetRotation(d3math::unitquaternion(angle, d3math::vector3(x, y, z)));
    view.update();
}

// The double-precision type takes the section arithmetic. The array order is w, x, y, z, the same
// order Store writes back.
D3dmath::quaternion Quat(const double q[4]) {
    return D3dmath::quaternion(q[0], q[1], q[2], q[3]);
}

void Store(const D3dmath::quaternion& q, double out[4]) {
    out[0] = q.w;
    out[1] = q.v.x;
    out[2] = q.v.y;
    out[3] = q.v.z;
}

// Returns a copy widened from float to double. A value taken before the ball moves therefore keeps
// the old rotation, which SectionMouseMove relies on.
D3dmath::quaternion ViewRotation(CModelView& view) {
    const d3math::unitquaternion& r = view.Renderer().Ball().GetRotation();
    return D3dmath::quaternion(r.w, r.v.x, r.v.y, r.v.z);
}

// (dx, dy, dz) of eye space carried into model space: the transpose of the view rotation.
void EyeToModel(CModelView& view, const double eye[3], double out[3]) {
    d3math::matrix4 m;
    view.Renderer().Ball().GetRotationMatrix(m);
    // Output i is the dot product of the three elements starting at index i * 4 with the eye
    // vector. For a pure rotation the transpose is the inverse, so lengths are kept and no matrix
    // has to be inverted.
    for (int i = 0; i < 3; ++i)
        out[i] = m.m[i * 4] * eye[0] + m.m[i * 4 + 1] * eye[1] + m.m[i * 4 + 2] * eye[2];
}

}  // namespace

void CModelView::ViewTop() {
    SetView(*this, 0.0f, 0.0f, 0.0f, 1.0f);
}
// The angle is a third of a turn about a space diagonal, which carries each coordinate axis onto
// another one, so the model is seen square on; ViewRight does the same about a different diagonal.
void CModelView::ViewLeft() {
    SetView(*this, -2.0943952f, -0.5f, 0.5f, 0.5f);
}
void CModelView::ViewRight() {
    SetView(*this, 2.0943952f, 0.5f, 0.5f, 0.5f);
}
void CModelView::ViewFront() {
    SetView(*this, 1.5707964f, 1.0f, 0.0f, 0.0f);
}
void CModelView::ViewIso() {
    SetView(*this, 2.5127676f, 0.2123522f, 0.5461385f, 0.7489992f);
}
void CModelView::ViewIso2() {
    SetView(*this, 4.8006907f, -0.6728323f, -0.0415621f, -0.0383903f);
}

// The negated turn is multiplied onto the present rotation, so successive calls add up. The order
// of the factors matters: swapping them would turn the model about other axes.
void CModelView::Rotate(double angle, double x, double y, double z) {
    const d3math::unitquaternion q(
        -static_cast<float>(angle),
        d3math::vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)));
    const d3math::unitquaternion r(d3math::quaternion::Multiply(q, m_oRenderer.Ball().GetRotation()));
    m_oRenderer.Ball().SetRotation(r);
    update();
}

void CModelView::SectionAngles(double angles[3]) const {
    gui::AnglesOfRotation(m_pSectionRot, angles);
}

// Section editing (pick mode 6) with Ctrl or Shift held: the plane moves instead of, or with,
// the view. Returns after the event is handled.
void CModelView::SectionMouseMove(QMouseEvent* event) {
    const Qt::KeyboardModifiers keys = event->modifiers();
    const QPoint point = event->position().toPoint();
    // Ctrl is tested first, so with both keys held the view moves together with the plane. This
    // branch returns even when no drag is active.
    if (keys & Qt::ControlModifier) {
        if (m_iDragState == 1) {
            double l, r, b, t;
            m_oRenderer.GetVolume(l, r, b, t);
            // The pan is measured by how far the centre of the view volume moves. If l and r go
            // from -10 and 10 to -12 and 8, the centre goes from 0 to -2, and the plane centre is
            // moved by -2 along eye x too. The plane thus keeps its offset from the middle of the
            // view while the model slides.
            const double before[2] = {(l + r) / 2, (b + t) / 2};
            // Mouse positions come in logical pixels; the ratio converts the movement to device
            // pixels before Pan gets it.
            const double ratio = devicePixelRatioF();
            InContext([&] {
                m_oRenderer.Pan(static_cast<int>((point.x() - m_ptLast.x()) * ratio),
                                static_cast<int>((point.y() - m_ptLast.y()) * ratio));
            });
            m_oRenderer.GetVolume(l, r, b, t);
            const double eye[3] = {(l + r) / 2 - before[0], (b + t) / 2 - before[1], 0};
            double d[3];
            EyeToModel(*this, eye, d);
            for (int k = 0; k < 3; ++k) m_vSectionCentre[k] += d[k];
            m_ptLast = point;
            update();
        } else if (m_iDragState == 2) {
            // Keeps the product of plane orientation and view rotation constant: new S = S x old
            // view x inverse of new view. The old view must be multiplied in before MouseMove
            // changes the ball; read afterwards, the two view factors would cancel and the plane
            // would not turn.
            D3dmath::quaternion s = Quat(m_pSectionRot);
            s = D3dmath::quaternion::Multiply(s, ViewRotation(*this));
            m_oRenderer.Ball().MouseMove({point.x(), point.y()});
            s = D3dmath::quaternion::Multiply(s, ViewRotation(*this).Inverse());
            Store(s, m_pSectionRot);
            m_ptLast = point;
            update();
        }
        return;
    }
    // Shift: the plane follows the mouse and the view stays.
    if (m_iDragState == 1) {
        double l, r, b, t;
        m_oRenderer.GetVolume(l, r, b, t);
        // A width or height of 0 becomes 1, because both are divisors below.
        const int w = m_oRenderer.Width() > 0 ? m_oRenderer.Width() : 1;
        const int h = m_oRenderer.Height() > 0 ? m_oRenderer.Height() : 1;
        const double ratio = devicePixelRatioF();
        // One device pixel is (r - l) / w eye units: with a volume 20 wide on 1000 pixels, a move
        // of 50 pixels shifts the plane by 1. The y term is negated because window y grows
        // downwards and eye y upwards.
        const double eye[3] = {(point.x() - m_ptLast.x()) * ratio * (r - l) / w,
                               -(point.y() - m_ptLast.y()) * ratio * (t - b) / h, 0};
        double d[3];
        EyeToModel(*this, eye, d);
        for (int k = 0; k < 3; ++k) m_vSectionCentre[k] += d[k];
        m_ptLast = point;
    } else if (m_iDragState == 2) {
        // Only the turn for this mouse step is fetched here; it goes into the plane orientation
        // and is not set as the view's rotation.
        d3math::quaternion delta;
        m_oRenderer.Ball().MouseMoveDelta({point.x(), point.y()}, delta);
        const D3dmath::quaternion rot = ViewRotation(*this);
        const D3dmath::quaternion d(delta.w, delta.v.x, delta.v.y, delta.v.z);
        // Conjugating with the view rotation keeps the angle of the turn and changes only its
        // axis, so the turn is expressed in the frame the plane orientation is stored in.
        const D3dmath::unitquaternion turn(
            D3dmath::quaternion::Multiply(D3dmath::quaternion::Multiply(rot, d), rot.Inverse()));
        Store(D3dmath::quaternion::Multiply(Quat(m_pSectionRot), turn), m_pSectionRot);
        m_ptLast = point;
    }
    update();
}

// Copies either the angles or the centre to the page, so the other group keeps what the page
// holds. Load comes after the assignments, as it does in OnViewSection. Without a sheet only the
// drag flag is cleared.
void CModelView::SectionToPage(bool angles) {
    gui::CPgViewSec* page = m_pSectionSheet ? m_pSectionSheet->findChild<gui::CPgViewSec*>() : nullptr;
    if (page) {
        if (angles) {
            double a[3];
            SectionAngles(a);
            page->m_dYaw = a[0];
            page->m_dPitch = a[1];
            page->m_dRoll = a[2];
        } else {
            page->m_dCutX = m_vSectionCentre[0];
            page->m_dCutY = m_vSectionCentre[1];
            page->m_dCutZ = m_vSectionCentre[2];
        }
        page->Load();
    }
    m_bSectionDrag = false;
}

void CModelView::OnViewSection() {
    // A non-null m_pSectionSheet means a sheet is already open, so a second command does nothing
    // until FinishSection resets it.
    if (!m_pDisplay || m_pSectionSheet) return;
    CKorvanDoc& doc = m_pDisplay->Doc();
    if (doc.GetModelElemCount() == 0 || !doc.m_dem.m_pAux) return;
    auto* sheet = new QDialog(this, Qt::Tool);
    sheet->setObjectName("SectionSheet");
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowTitle(gui::Str(32857));
    auto* layout = new QVBoxLayout(sheet);
    auto* page = new gui::CPgViewSec(this, sheet);
    layout->addWidget(page);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, sheet);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, sheet, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, sheet, &QDialog::reject);
    {
        const DemV::ZOziAux& aux = *doc.m_dem.m_pAux;
        // A NaN x coordinate is replaced by 0 so that the page starts from a number.
        page->m_dCutX = std::isnan(aux.m_ptSection[0]) ? 0 : aux.m_ptSection[0];
        page->m_dCutY = aux.m_ptSection[1];
        page->m_dCutZ = aux.m_ptSection[2];
        page->m_dYaw = aux.m_aSectionAngle[0];
        page->m_dPitch = aux.m_aSectionAngle[1];
        page->m_dRoll = aux.m_aSectionAngle[2];
        // Section kind 3 maps to view choice 1 and other kinds to 0; FinishSection maps back, 1 to
        // 3 and the rest to 1.
        page->m_iViewAs = aux.m_cSection == 3 ? 1 : 0;
        page->m_bAdjustView = 0;
    }
    m_pSectionSheet = sheet;
    // The sheet stays beside the view: the user drags the plane while it is open; the main
    // window's Close waits for it.
    EnableControls(0);
    // OK, Cancel, Escape and closing the window all end in finished, so FinishSection is the one
    // place that ends the editing. The page still exists when the signal arrives, although the
    // sheet deletes itself on close.
    connect(sheet, &QDialog::finished, this,
            [this](int result) { FinishSection(result == QDialog::Accepted); });
    page->Load();
    sheet->show();
}

bool CModelView::HasSection() const {
    return m_pDisplay && m_pDisplay->Doc().m_dem.m_pAux && m_pDisplay->Doc().m_dem.m_pAux->m_cSection != 0;
}

void CModelView::OnUndoSection() {
    // Refused while the sheet is open, since accepting the sheet would set the section again.
    if (!HasSection() || m_pSectionSheet) return;
    const QString question = gui::Language() == 1 ? QString::fromUtf8("确定要取消切片吗？")
                                                  : QString("Do you want to remove the section?");
    if (QMessageBox::question(this, QString(), question, QMessageBox::Yes | QMessageBox::No) !=
        QMessageBox::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CKorvanDoc& doc = m_pDisplay->Doc();
    {
        // The auxiliary data is tested again under the lock because the question box ran an event
        // loop since HasSection looked. Only the kind is cleared: point and angles stay and become
        // the start values of the next section sheet. The braces release the lock before the
        // primitives are regenerated.
        DemV::CModelWriteLock lock(doc.m_dem);
        if (doc.m_dem.m_pAux) doc.m_dem.m_pAux->m_cSection = 0;
    }
    doc.RegenShownPrims();
    QApplication::restoreOverrideCursor();
    update();
}

// The controls, pick mode and drag flag are reset for either result; on Cancel the model's section
// is left as it was.
void CModelView::FinishSection(bool accepted) {
    gui::CPgViewSec* page = m_pSectionSheet ? m_pSectionSheet->findChild<gui::CPgViewSec*>() : nullptr;
    EnableControls(1);
    m_iPickMode = 0;
    m_bSectionDrag = false;
    if (accepted && page && m_pDisplay) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        CKorvanDoc& doc = m_pDisplay->Doc();
        {
            DemV::CModelWriteLock lock(doc.m_dem);
            DemV::ZOziAux& aux = *doc.m_dem.m_pAux;
            aux.m_cSection = page->m_iViewAs == 1 ? 3 : 1;
            aux.m_ptSection[0] = page->m_dCutX;
            aux.m_ptSection[1] = page->m_dCutY;
            aux.m_ptSection[2] = page->m_dCutZ;
            aux.m_aSectionAngle[0] = page->m_dYaw;
            aux.m_aSectionAngle[1] = page->m_dPitch;
            aux.m_aSectionAngle[2] = page->m_dRoll;
            // The normal is stored along with the angles and must be recomputed whenever they
            // change. Roll is not needed for it.
            gui::SectionNormal(page->m_dYaw, page->m_dPitch, aux.m_vSectionNormal);
        }
        doc.RegenShownPrims();
        // Negating w alone gives the inverse rotation, because q and -q describe the same turn:
        // (-0.5, 0.5, 0.5, 0.5) equals (0.5, -0.5, -0.5, -0.5). The view thus takes the inverse of
        // the plane orientation held in m_pSectionRot.
        if (page->m_bAdjustView)
            m_oRenderer.Ball().SetRotation(d3math::unitquaternion(d3math::quaternion(
                static_cast<float>(-m_pSectionRot[0]), static_cast<float>(m_pSectionRot[1]),
                static_cast<float>(m_pSectionRot[2]), static_cast<float>(m_pSectionRot[3]))));
        if (auto* shell = dynamic_cast<CTovrixDoc*>(&doc)) shell->SetModifiedFlag();
        QApplication::restoreOverrideCursor();
    }
    // Only the pointer is dropped; the sheet is freed by its delete-on-close attribute.
    m_pSectionSheet = nullptr;
    update();
}

void CModelView::OnComboStep(const QString& text) {
    if (!m_pDisplay) return;
    CKorvanDoc& doc = m_pDisplay->Doc();
    if (!doc.m_dem.m_pMsrFile) return;
    const auto count = static_cast<std::int64_t>(doc.m_dem.m_nMsrFrames);
    // Text without a leading number reads as 0. With 10 frames, "15" becomes 9 and "-3" becomes 0.
    // The upper limit has to be applied first: with no frames it yields -1, which the lower limit
    // then lifts to 0.
    std::int64_t step = std::atoll(text.toLatin1().constData());
    if (step >= count) step = count - 1;
    if (step < 0) step = 0;  // a negative step shows the first
    CDispDocState& state = doc.DispState();
    state.m_nShownStep = step;
    doc.UpdateStepCombo(step);
    doc.SetDynResultEx(static_cast<std::uint64_t>(step), state.m_iShownVar, false, false, 1, nullptr);
    doc.UpdateAllViews(0);
    update();
}

void CModelView::OnStepPrev() {
    if (!m_pDisplay || !m_pDisplay->Doc().m_dem.m_pMsrFile) return;
    const std::int64_t step = std::max<std::int64_t>(m_pDisplay->Doc().DispState().m_nShownStep - 1, 0);
    OnComboStep(QString::number(step));
}

void CModelView::OnStepNext() {
    if (!m_pDisplay || !m_pDisplay->Doc().m_dem.m_pMsrFile) return;
    // No upper check is needed here, since OnComboStep limits the step: on the last of 10 frames,
    // 9 + 1 is brought back to 9.
    OnComboStep(QString::number(m_pDisplay->Doc().DispState().m_nShownStep + 1));
}

bool CModelView::CoordAt(QPoint point, double xyz[3]) {
    if (!context() || !m_pDisplay) return false;
    const double ratio = devicePixelRatioF();
    const int px = static_cast<int>(point.x() * ratio), py = static_cast<int>(point.y() * ratio);
    makeCurrent();
    double m[16], mv[16], p[16];
    int vp[4];
    // The viewport is what is used from this call; gluUnProject below wants modelview and
    // projection as separate matrices, not their product.
    PickMatrix(m, vp);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // OpenGL applies the last call to a point first: the point is shifted by the scene centre,
    // then by the ball's offset, then rotated. The matrix is read before the pop restores the
    // caller's one.
    m_oRenderer.Ball().ApplyRotation();
    const d3math::vector3& c = m_oRenderer.Ball().CenterOffset();
    glTranslated(-c.x, -c.y, -c.z);
    const double* centre = m_oRenderer.Center();
    glTranslated(-centre[0], -centre[1], -centre[2]);
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glPopMatrix();
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    // GL rows count from the bottom. With a viewport 600 high, py 0 reads row 599, and the
    // unprojection uses 599.5, the middle of that same pixel.
    const float depth = ReadDepth(defaultFramebufferObject(), px, vp[3] - 1 - py);
    double x, y, z;
    const bool ok = gluUnProject(px + 0.5, vp[3] - py - 0.5, depth, mv, p, vp, &x, &y, &z) == GL_TRUE;
    doneCurrent();
    // xyz is left untouched when the unprojection fails, which happens when the matrices cannot be
    // inverted.
    if (!ok) return false;
    xyz[0] = x;
    xyz[1] = y;
    xyz[2] = z;
    return true;
}

namespace {

// The view's image on one page, as large as the page allows.
bool PrintImage(QPrinter& printer, const QImage& image) {
    QPainter painter;
    // The image is tested first, so an empty one never starts a print job.
    if (image.isNull() || !painter.begin(&printer)) return false;
    const QRect page = painter.viewport();
    // The aspect ratio is kept and the image sits at the top left: 1600 x 900 on a 4000 x 6000
    // page becomes 4000 x 2250.
    const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(page.x(), page.y(), size.width(), size.height()), image);
    return painter.end();
}

}  // namespace

bool CModelView::PrintTo(const QString& pdfPath) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    return PrintImage(printer, ReadPixels());
}

void CModelView::OnFilePrint(QPrinter* setUp) {
    QPrinter own(QPrinter::HighResolution);
    QPrinter& printer = setUp ? *setUp : own;
    QPrintDialog dialog(&printer, this);
    // The frame is rendered only after the dialog is accepted, so cancelling costs no drawing.
    if (dialog.exec() == QDialog::Accepted) PrintImage(printer, ReadPixels());
}

void CModelView::OnFilePrintPreview(QPrinter* setUp) {
    QPrinter own(QPrinter::HighResolution);
    QPrinter& printer = setUp ? *setUp : own;
    QPrintPreviewDialog dialog(&printer, this);
    // Rendered once up front, because the preview asks for a repaint whenever its page settings
    // change. The lambda may hold the image by reference since exec returns before the image goes
    // out of scope.
    const QImage image = ReadPixels();
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [&image](QPrinter* p) { PrintImage(*p, image); });
    dialog.exec();
}
