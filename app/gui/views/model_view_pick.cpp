// CModelView: picking and selection input. The rubber band's rectangle goes to the model's
// screen-rectangle queries in normalised device coordinates with P x MV; the four dialog picks
// use the axis-box, cylinder, nearest-node and number forms. Each pick replaces, adds to,
// subtracts from or intersects the view's selection, rebuilds the document's markers and
// reports the count.
#include <GL/gl.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRubberBand>
#include <algorithm>
#include <cmath>
#include <mutex>

#include "app/gui/document/tovrix_doc.h"
#include "app/gui/gui_strings.h"
#include "app/gui/info_dialogs.h"
#include "app/gui/input_dialogs.h"
#include "app/gui/views/model_view.h"
#include "app/gui/views/model_view_selection.h"
#include "runtime/display/view_math.h"
#include "runtime/document/korvan_doc.h"
#include "runtime/document/selection_primitives.h"
#include "runtime/model/elements.h"
#include "runtime/model/model.h"

namespace {

// Fills the count in by plain text replacement, so a format from the string table that has no "%d"
// comes back unchanged. "%d nodes selected." with 12 gives "12 nodes selected.".
QString CountLine(const QString& format, std::size_t count) {
    QString text = format;
    return text.replace("%d", QString::number(count));
}

// The fixed English count line of the dialog picks; the operation's own text for other kinds.
QString DialogCountLine(int type, std::size_t count, const char* invalid) {
    switch (type) {
        case 0:
            return CountLine("%d nodes selected.\r\n", count);
        case 1:
            return CountLine("%d faces selected.\r\n", count);
        case 2:
            return CountLine("%d elements selected.\r\n", count);
        default:
            return invalid;
    }
}

}  // namespace

// Lets GL compose the modelview that DrawSelection uses (ball rotation, centre offset, renderer
// centre), reads it back and multiplies it by the projection. The sum is kept in step with the
// drawing, or a rectangle would pick something other than what is seen under it. The context must
// be current; PickRect sees to that. The modelview is popped again, but the matrix mode stays
// GL_MODELVIEW.
void CModelView::PickMatrix(double matrix[16], int viewport[4]) {
    double mv[16], p[16];
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    m_oRenderer.Ball().ApplyRotation();
    const d3math::vector3& c = m_oRenderer.Ball().CenterOffset();
    glTranslated(-c.x, -c.y, -c.z);
    const double* centre = m_oRenderer.Center();
    glTranslated(-centre[0], -centre[1], -centre[2]);
    // The viewport and projection are read as the context holds them at this moment; nothing here
    // sets them up.
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    glPopMatrix();
    // GL matrices are column-major, with element (row, col) at col * 4 + row. For row 1 of column
    // 3 the sum is matrix[13] = p[1]*mv[12] + p[5]*mv[13] + p[9]*mv[14] + p[13]*mv[15]. Swapping
    // the factors would give MV x P, which projects wrongly.
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            double s = 0;
            for (int k = 0; k < 4; ++k) s += p[k * 4 + row] * mv[col * 4 + k];
            matrix[col * 4 + row] = s;
        }
}

// Both receivers are optional: the status function is set only while a selection sheet shows its
// selection page, and the document exists only with a display.
void CModelView::ReportPick(const QString& text) {
    if (m_fnPickStatus) m_fnPickStatus(text);
    if (m_pDisplay) m_pDisplay->Doc().OutputText(text.toStdString());
}

// Brings back the sheet that was minimised for the pick and puts the view in its waiting state.
// Mode 5 lies outside the operations 1 to 4, so the next pick needs the sheet to set an operation
// again.
void CModelView::EndPick() {
    if (m_pPickWnd) {
        m_pPickWnd->showNormal();
        m_pPickWnd->setEnabled(true);
    }
    m_iMouseMode = 3;
    m_iPickMode = 5;
    UpdateCursor();
    update();
}

// Runs a finished rubber band, given in widget coordinates, as a query. The operation comes from
// m_iPickMode and the object kind from m_iPickType, both of which must be set beforehand. Without
// a display or a GL context it returns with the pick mode and the sheet as they are.
void CModelView::PickRect(const QRect& rect) {
    if (!m_pDisplay || !context()) return;
    // Qt gives the rectangle in logical pixels while the GL viewport counts device pixels; on a
    // scaled screen the two differ by this ratio.
    const double ratio = devicePixelRatioF();
    double m[16];
    int vp[4];
    // The context is needed only to read the matrices and viewport, and is released before the
    // possibly long query.
    makeCurrent();
    PickMatrix(m, vp);
    doneCurrent();
    // QRect::right() and bottom() name the last pixel inside, so one is added to reach the outer
    // edge. A band from 10 with width 100 has right() = 109; at ratio 2 it spans 20 to 220.
    const double left = rect.left() * ratio, right = (rect.right() + 1) * ratio;
    const double top = rect.top() * ratio, bottom = (rect.bottom() + 1) * ratio;
    // An empty viewport would divide by zero below, so its size counts as at least 1.
    const double vw = vp[2] > 0 ? vp[2] : 1, vh = vp[3] > 0 ? vp[3] : 1;
    // Maps pixels to the range -1 to 1. With a viewport at 0 and 800 wide, 20 becomes -0.95 and
    // 220 becomes -0.45.
    const double x0 = 2 * (left - vp[0]) / vw - 1, x1 = 2 * (right - vp[0]) / vw - 1;
    // Widget rows grow downwards and GL's y upwards, so the bottom edge gives the smaller value
    // y0. With a height of 600, a band from 0 to 150 gives y0 = 0.5 and y1 = 1.
    const double y0 = 2 * ((vh - bottom) - vp[1]) / vh - 1, y1 = 2 * ((vh - top) - vp[1]) / vh - 1;
    // The filters hold the rows of the sheet's combo boxes, where row 0 is "All" or "None" and row
    // i + 1 is group i. Row 3 therefore becomes group 2, and row 0 becomes -1.
    const int g1 = m_iGroupFilter1 - 1, g2 = m_iGroupFilter2 - 1;
    // Qt stacks override cursors, so this call needs exactly one restoreOverrideCursor on the way
    // out.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CKorvanDoc& doc = m_pDisplay->Doc();
    {
        DemV::ZOzi& model = doc.m_dem;
        // Held for the queries and the combining, and released at the end of this block, before
        // the markers are rebuilt.
        DemV::CModelDrawLock lock(model);
        // Interfaces are kept as a list of indices instead of a CSelections, so they are combined
        // by the index list helpers and not by the selection operators.
        if (m_iPickType == 3) {
            std::vector<std::uint32_t> found;
            switch (m_iPickMode) {
                case 1:
                    // The query is given the member list itself, so replacing has to empty it
                    // first; adding hands it over with its old contents still in it.
                    m_vPickedInterfaces.clear();
                    model.SelectBoxInterfaces(x0, x1, y0, y1, m, g1, g2, m_vPickedInterfaces);
                    break;
                case 2:
                    model.SelectBoxInterfaces(x0, x1, y0, y1, m, g1, g2, m_vPickedInterfaces);
                    break;
                case 3:
                    // Subtracting and intersecting need the new hits by themselves, so these go
                    // into a separate list first.
                    model.SelectBoxInterfaces(x0, x1, y0, y1, m, g1, g2, found);
                    m_vPickedInterfaces = IndexListDifference(m_vPickedInterfaces, found);
                    break;
                case 4:
                    model.SelectBoxInterfaces(x0, x1, y0, y1, m, g1, g2, found);
                    m_vPickedInterfaces = IndexListIntersection(m_vPickedInterfaces, found);
                    break;
                default:
                    break;
            }
        } else {
            // Runs the query of the picked type into out, and answers false with out untouched for
            // a type it does not serve. Only the face query takes the second group filter; type
            // 256 goes to the model's optional hook, which gets neither filter.
            auto query = [&](CSelections& out) {
                switch (m_iPickType) {
                    case 0:
                        out = model.SelectBoxNodes(x0, x1, y0, y1, m, g1);
                        return true;
                    case 1:
                        out = model.SelectBoxFaces(x0, x1, y0, y1, m, g1, g2);
                        return true;
                    case 2:
                        out = model.SelectBoxElems(x0, x1, y0, y1, m, g1);
                        return true;
                    case 256:
                        if (model.m_pfnPickSel) {
                            model.m_pfnPickSel(out, x0, x1, y0, y1, m);
                            return true;
                        }
                        return false;
                    default:
                        return false;
                }
            };
            // Replacing passes the selection itself, so a type that is not served leaves the
            // earlier picks in place.
            if (m_iPickMode == 1) {
                query(m_oSelection);
            } else if (m_iPickMode >= 2 && m_iPickMode <= 4) {
                // Given the picked type from the start, so even a result without hits is combined
                // as a selection of the right kind.
                CSelections found(static_cast<CSelections::ESelType>(m_iPickType));
                if (m_iPickType != 256 || model.m_pfnPickSel) query(found);
                if (m_iPickMode == 2)
                    m_oSelection = m_oSelection + found;
                else if (m_iPickMode == 3)
                    m_oSelection = m_oSelection - found;
                else
                    m_oSelection = m_oSelection * found;
            }
        }
    }
    QApplication::restoreOverrideCursor();
    const auto kind = static_cast<CSelections::ESelType>(m_iPickType);
    // The kind and the pointer must be chosen together: type 3 goes with the index list, every
    // other type with the selection.
    if (m_iPickType == 3)
        doc.m_pSelPrim->GenPrims(kind, &m_vPickedInterfaces);
    else
        doc.m_pSelPrim->GenPrims(kind, &m_oSelection);
    QString text;
    // Faces and interfaces share text 137 but count different lists. A type outside 0 to 3 reports
    // an empty text.
    switch (m_iPickType) {
        case 0:
            text = CountLine(gui::Str(135), m_oSelection.size());
            break;
        case 1:
            text = CountLine(gui::Str(137), m_oSelection.size());
            break;
        case 2:
            text = CountLine(gui::Str(136), m_oSelection.size());
            break;
        case 3:
            text = CountLine(gui::Str(137), m_vPickedInterfaces.size());
            break;
        default:
            break;
    }
    ReportPick(text);
    EndPick();
}

namespace {

// The query of a dialog pick run into a selection (replace) or a temporary one combined with
// it by the mode; types the query does not serve leave the selection (replace) or combine an
// empty selection of the type.
template <class Query>
void RunDialogPick(CSelections& selection, int mode, int type, Query query) {
    if (mode == 1) {
        query(selection);
        return;
    }
    CSelections found(static_cast<CSelections::ESelType>(type));
    query(found);
    // A mode outside 1 to 4, such as the waiting mode 5, drops the query's result and leaves the
    // selection as it was.
    if (mode == 2)
        selection = selection + found;
    else if (mode == 3)
        selection = selection - found;
    else if (mode == 4)
        selection = selection * found;
}

}  // namespace

// b holds min and max in turn for x, y and z, in model coordinates, so no matrix is needed. Only
// the picks change here; the caller resets the pick mode and rebuilds the markers afterwards.
void CModelView::ApplyBox(const double b[6]) {
    if (!m_pDisplay) return;
    CKorvanDoc& doc = m_pDisplay->Doc();
    const int g1 = m_iGroupFilter1 - 1, g2 = m_iGroupFilter2 - 1;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        DemV::ZOzi& model = doc.m_dem;
        DemV::CModelDrawLock lock(model);
        // Interfaces have their own list and so are queried apart. The query below has no branch
        // for type 3, so a replacing pick of interfaces writes nothing into m_oSelection.
        if (m_iPickType == 3 && m_iPickMode == 1)
            model.SelectBoxInterfaces(b[0], b[1], b[2], b[3], b[4], b[5], g1, g2, m_vPickedInterfaces);
        RunDialogPick(m_oSelection, m_iPickMode, m_iPickType, [&](CSelections& out) {
            if (m_iPickType == 0)
                out = model.SelectBoxNodes(b[0], b[1], b[2], b[3], b[4], b[5], g1);
            else if (m_iPickType == 1)
                out = model.SelectBoxFaces(b[0], b[1], b[2], b[3], b[4], b[5], g1, g2);
            else if (m_iPickType == 2)
                out = model.SelectBoxElems(b[0], b[1], b[2], b[3], b[4], b[5], g1);
        });
    }
    QApplication::restoreOverrideCursor();
}

// Works as ApplyBox does, with a cylinder for the box: a holds the two ends of its axis, first x,
// y, z of one and then of the other.
void CModelView::ApplyCylinder(const double a[6], double inner, double outer) {
    if (!m_pDisplay) return;
    CKorvanDoc& doc = m_pDisplay->Doc();
    const int g1 = m_iGroupFilter1 - 1, g2 = m_iGroupFilter2 - 1;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        DemV::ZOzi& model = doc.m_dem;
        DemV::CModelDrawLock lock(model);
        if (m_iPickType == 3 && m_iPickMode == 1)
            model.SelectCylinderInterfaces(a[0], a[1], a[2], a[3], a[4], a[5], inner, outer, g1, g2,
                                           m_vPickedInterfaces);
        RunDialogPick(m_oSelection, m_iPickMode, m_iPickType, [&](CSelections& out) {
            if (m_iPickType == 0)
                out = model.SelectCylinderNodes(a[0], a[1], a[2], a[3], a[4], a[5], inner, outer, g1);
            else if (m_iPickType == 1)
                out = model.SelectCylinderFaces(a[0], a[1], a[2], a[3], a[4], a[5], inner, outer, g1, g2);
            else if (m_iPickType == 2)
                out = model.SelectCylinderElems(a[0], a[1], a[2], a[3], a[4], a[5], inner, outer, g1);
        });
    }
    QApplication::restoreOverrideCursor();
}

// Only nodes can be picked by nearness. For another type the query writes nothing, so replacing
// keeps the selection and the other operations combine with an empty one.
void CModelView::ApplyNear(double x, double y, double z) {
    if (!m_pDisplay) return;
    const int g1 = m_iGroupFilter1 - 1;
    DemV::ZOzi& model = m_pDisplay->Doc().m_dem;
    DemV::CModelDrawLock lock(model);
    RunDialogPick(m_oSelection, m_iPickMode, m_iPickType, [&](CSelections& out) {
        if (m_iPickType == 0) out = model.SelectNearNodes(x, y, z, g1);
    });
}

// Picks one object by element number and local node or face number. False means that there is no
// display or that the numbers name nothing in the model; the selection is then untouched, and a
// wrong number has been reported. For types outside 0 to 2 no number is checked and nothing is
// picked, yet the answer is true.
bool CModelView::ApplyNumber(std::uint32_t elem, std::uint32_t local) {
    if (!m_pDisplay) return false;
    CKorvanDoc& doc = m_pDisplay->Doc();
    DemV::ZOzi& model = doc.m_dem;
    {
        // The lock covers the check, which follows an element pointer; the entry built after it is
        // made of numbers alone.
        DemV::CModelDrawLock lock(model);
        if (m_iPickType >= 0 && m_iPickType <= 2) {
            // An element slot may be empty, so a null pointer counts as a missing element just
            // like a number past the end.
            DemV::CVirtualElem* e = elem < model.m_aElems.size() ? model.m_aElems[elem] : nullptr;
            if (!e) {
                doc.OutputText("Element " + std::to_string(elem) + " is not in the model.\r\n");
                return false;
            }
            // Local numbers start at 0: an element with 8 nodes takes 0 to 7. An element pick has
            // no local number, so it skips the test below.
            const unsigned limit = m_iPickType == 0   ? e->GetNodeCount()
                                   : m_iPickType == 1 ? e->GetFaceCount()
                                                      : 1;
            if (m_iPickType != 2 && local >= limit) {
                doc.OutputText("Element " + std::to_string(elem) + " has no " +
                               (m_iPickType == 0 ? "node " : "face ") + std::to_string(local) + ".\r\n");
                return false;
            }
        }
    }
    RunDialogPick(m_oSelection, m_iPickMode, m_iPickType, [&](CSelections& out) {
        if (m_iPickType < 0 || m_iPickType > 2) return;
        // When replacing, out is the view's own selection. Building the entry apart and assigning
        // it drops the old picks, where adding to out would keep them.
        CSelections one(static_cast<CSelections::ESelType>(m_iPickType));
        // An element is stored with local number 0 whatever was typed, so the same element always
        // gives the same entry.
        one.Add(CNodePos(elem, static_cast<std::int8_t>(m_iPickType == 2 ? 0 : local)));
        out = one;
    });
    return true;
}

namespace {

// The common ending of the dialog picks: markers, redraw and count line. It does not go through
// EndPick, since these picks leave the sheet open and there is no minimised window to restore. A
// type outside 0 to 2 is reported with the caller's invalid text.
void FinishDialogPick(CModelView& view, CKorvanDoc& doc, const char* invalid) {
    const auto kind = static_cast<CSelections::ESelType>(view.m_iPickType);
    if (view.m_iPickType == 3)
        doc.m_pSelPrim->GenPrims(kind, &view.m_vPickedInterfaces);
    else
        doc.m_pSelPrim->GenPrims(kind, &view.m_oSelection);
    view.update();
    const QString text = DialogCountLine(view.m_iPickType, view.m_oSelection.size(), invalid);
    if (view.m_fnPickStatus) view.m_fnPickStatus(text);
    doc.OutputText(text.toStdString());
}

}  // namespace

// The dialog opens with the model's bounds, so OK without an edit queries the box of the whole
// model. The dialog's result is returned, or 0 without a display; cancelling returns before the
// picks, the pick mode or the markers are touched.
long long CModelView::SelBoxInput() {
    if (!m_pDisplay) return 0;
    CKorvanDoc& doc = m_pDisplay->Doc();
    gui::CDlgBoxInput dialog(this);
    const CDisplayRecords& d = doc.m_oDisplay;
    dialog.m_dMinX = d.m_vModelMin[0];
    dialog.m_dMaxX = d.m_vModelMax[0];
    dialog.m_dMinY = d.m_vModelMin[1];
    dialog.m_dMaxY = d.m_vModelMax[1];
    dialog.m_dMinZ = d.m_vModelMin[2];
    dialog.m_dMaxZ = d.m_vModelMax[2];
    const int result = dialog.exec();
    if (result != QDialog::Accepted) return result;
    const double box[6] = {dialog.m_dMinX, dialog.m_dMaxX, dialog.m_dMinY,
                           dialog.m_dMaxY, dialog.m_dMinZ, dialog.m_dMaxZ};
    ApplyBox(box);
    // Reset only after ApplyBox, which reads the mode to choose the operation; set earlier, the
    // query's result would be dropped.
    m_iPickMode = 5;
    UpdateCursor();
    FinishDialogPick(*this, doc, "Invalid SelType, ModelBaseView(22127)\r\n");
    return result;
}

long long CModelView::SelCylinderInput() {
    if (!m_pDisplay) return 0;
    CKorvanDoc& doc = m_pDisplay->Doc();
    gui::CDlgCylinderInput dialog(this);
    const CDisplayRecords& d = doc.m_oDisplay;
    // The suggested axis is parallel to z through the middle of the model and overshoots it by 1
    // at each end, so the cylinder's ends do not coincide with the model's. Bounds of 0 to 10, 0
    // to 4 and 0 to 20 give an axis from (5, 2, -1) to (5, 2, 21).
    const double cx = (d.m_vModelMin[0] + d.m_vModelMax[0]) / 2,
                 cy = (d.m_vModelMin[1] + d.m_vModelMax[1]) / 2;
    dialog.m_dX1 = dialog.m_dX2 = cx;
    dialog.m_dY1 = dialog.m_dY2 = cy;
    dialog.m_dZ1 = d.m_vModelMin[2] - 1;
    dialog.m_dZ2 = d.m_vModelMax[2] + 1;
    dialog.m_dInner = 0;
    dialog.m_dOuter = 1;
    const int result = dialog.exec();
    if (result != QDialog::Accepted) return result;
    const double axis[6] = {dialog.m_dX1, dialog.m_dY1, dialog.m_dZ1,
                            dialog.m_dX2, dialog.m_dY2, dialog.m_dZ2};
    ApplyCylinder(axis, dialog.m_dInner, dialog.m_dOuter);
    m_iPickMode = 5;
    UpdateCursor();
    FinishDialogPick(*this, doc, "Invalid SelType, ModelBaseView(2256)\r\n");
    return result;
}

// Asks for a point, starting at the origin, and picks the node nearest to it with the current
// operation. As in the other dialog picks, cancelling leaves the selection and markers alone.
long long CModelView::SelNearCoord() {
    if (!m_pDisplay) return 0;
    CKorvanDoc& doc = m_pDisplay->Doc();
    gui::CDlgCoord dialog(this);
    dialog.m_dX = dialog.m_dY = dialog.m_dZ = 0;
    const int result = dialog.exec();
    if (result != QDialog::Accepted) return result;
    ApplyNear(dialog.m_dX, dialog.m_dY, dialog.m_dZ);
    FinishDialogPick(*this, doc, "Invalid SelType, ModelBaseView(2331)\r\n");
    return result;
}

long long CModelView::SelNoInput() {
    if (!m_pDisplay) return 0;
    CKorvanDoc& doc = m_pDisplay->Doc();
    gui::CDlgNoInput dialog(this);
    dialog.m_iKind = m_iPickType;
    const int result = dialog.exec();
    if (result != QDialog::Accepted) return result;
    // After a refused number the result is still Accepted, for it tells how the dialog was closed
    // and not whether anything was picked. The pick mode and markers stay as they were.
    if (!ApplyNumber(dialog.m_nElem, dialog.m_nLocal)) return result;
    m_iPickMode = 5;
    UpdateCursor();
    FinishDialogPick(*this, doc, "Invalid SelType, ModelBaseView(2338)\r\n");
    return result;
}

// Escape first takes down a rubber band in progress, together with the mouse grab, and then brings
// back whichever sheet is waiting.
void CModelView::keyPressEvent(QKeyEvent* event) {
    QOpenGLWidget::keyPressEvent(event);
    if (event->key() != Qt::Key_Escape) return;
    if (m_pBand && m_pBand->isVisible()) {
        m_pBand->hide();
        releaseMouse();
    }
    // Tested before the pick mode, because editing the section also uses a nonzero mode, 6;
    // EndPick would replace it by 5 and the plane's glyph would vanish.
    if (m_pSectionSheet) {
        m_pSectionSheet->showNormal();
    } else if (m_iPickMode != 0) {
        EndPick();
    }
}

// Draws only in mode 6, which CPgViewSec::ApplySectionPlane sets along with the centre and
// rotation used here. The scene's transforms are multiplied onto the modelview already in place.
void CModelView::DrawSectionPlane() {
    if (m_iPickMode != 6 || !m_pDisplay) return;
    // A translucent grey square through the centre, turned by the plane's orientation, 1.8 times
    // the scene box's larger half extent in x and y; white lines from its corners to the apex on
    // its normal show which way it faces, a red and a green edge its own x and y directions.
    const double* half = m_oRenderer.BoxHalf();
    double s = 1.8 * std::max(half[0], half[2]);
    // Written as a negated test so that NaN is caught as well as 0; the glyph then gets size 1.
    // Half extents of 10 and 4 give s = 18.
    if (!(s > 0)) s = 1;
    const D3dmath::unitquaternion q(
        D3dmath::quaternion(m_pSectionRot[0], m_pSectionRot[1], m_pSectionRot[2], m_pSectionRot[3]));
    const D3dmath::matrix4 m = q.ToMatrix();
    // The lighting group also holds the two-sided light model and the shade model changed below,
    // and the polygon group the fill mode and offset.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_POLYGON_BIT | GL_LIGHTING_BIT);
    // Unlit: the glyph shows its colours as they are given.
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_1D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    m_oRenderer.Ball().ApplyRotation();
    const d3math::vector3& c = m_oRenderer.Ball().CenterOffset();
    glTranslated(-c.x, -c.y, -c.z);
    const double* centre = m_oRenderer.Center();
    glTranslated(-centre[0], -centre[1], -centre[2]);
    // GL applies the last transform first: the square is turned about its own centre and then
    // moved to the cut centre in model coordinates. In the other order the rotation would swing
    // the centre around the model's origin.
    glTranslated(m_vSectionCentre[0], m_vSectionCentre[1], m_vSectionCentre[2]);
    glMultMatrixd(m.m);
    const double corners[4][3] = {{s, s, 0}, {-s, s, 0}, {-s, -s, 0}, {s, -s, 0}};
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the fill slightly back in depth, so that the lines along its border are not lost in
    // it.
    glPolygonOffset(0.1f, 1);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColor4ub(192, 192, 192, 128);
    glBegin(GL_POLYGON);
    glNormal3d(0, 0, 1);
    for (const auto& p : corners) glVertex3dv(p);
    glEnd();
    glPolygonOffset(0, 8);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColor4ub(255, 255, 255, 255);
    glBegin(GL_LINES);
    for (const auto& p : corners) {
        glVertex3dv(p);
        glVertex3d(0, 0, s);
    }
    glEnd();
    // Each edge in one colour: a line takes the colour of its last vertex.
    glShadeModel(GL_FLAT);
    // The red edge runs along the plane's own x and the green one along its own y; they meet at
    // (-s, -s).
    glBegin(GL_LINE_STRIP);
    glColor4ub(255, 0, 0, 255);
    glVertex3d(s, -s, 0);
    glVertex3d(-s, -s, 0);
    glColor4ub(0, 255, 0, 255);
    glVertex3d(-s, s, 0);
    glEnd();
    glPopMatrix();
    glPopAttrib();
}

// Draws the markers that GenPrims built last, under the same transforms as PickMatrix, so that
// they lie on the objects picked.
void CModelView::DrawSelection() {
    // While the section plane is edited its glyph is drawn instead of the markers; without a
    // pick the markers follow the document's switch.
    if (!m_pDisplay || m_iPickMode == 6) return;
    if (m_iPickMode == 0 && !m_pDisplay->Doc().m_oDisplay.m_bShowSelection) return;
    const CSelectionPrimitives& prims = *m_pDisplay->Doc().m_pSelPrim;
    // Each vertex takes three floats, so 24 vertices need 72. With fewer, glDrawArrays would read
    // past the end of the buffer.
    if (prims.m_iVertCount <= 0 || prims.m_pVerts.size() < static_cast<std::size_t>(prims.m_iVertCount) * 3)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_POINT_BIT | GL_LINE_BIT | GL_POLYGON_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_1D);
    glDisable(GL_TEXTURE_2D);
    // Without the depth test, markers behind other parts of the model stay visible.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4ub(prims.m_aColor[0], prims.m_aColor[1], prims.m_aColor[2], prims.m_iPrimType == 7 ? 96 : 255);
    glPointSize(6);
    glLineWidth(2);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    m_oRenderer.Ball().ApplyRotation();
    const d3math::vector3& c = m_oRenderer.Ball().CenterOffset();
    glTranslated(-c.x, -c.y, -c.z);
    const double* centre = m_oRenderer.Center();
    glTranslated(-centre[0], -centre[1], -centre[2]);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    // Arrays left enabled by other drawing would be read for these vertices too, through pointers
    // not meant for them. The client attribute stack puts them back afterwards.
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    // This is a pointer to client memory, which GL takes as such only while no array buffer is
    // bound.
    glVertexPointer(3, GL_FLOAT, 0, prims.m_pVerts.data());
    // The primitive types 0, 1 and 7 equal GL's own values for points, lines and quads; anything
    // else is drawn as quads as well.
    const GLenum mode = prims.m_iPrimType == 0 ? GL_POINTS : prims.m_iPrimType == 1 ? GL_LINES : GL_QUADS;
    glDrawArrays(mode, 0, prims.m_iVertCount);
    glPopClientAttrib();
    glPopMatrix();
    glPopAttrib();
}

// Null until a display is attached, so callers have to test it.
CKorvanDoc* CModelView::Doc() const {
    return m_pDisplay ? &m_pDisplay->Doc() : nullptr;
}

// Carries out a whole selection: it puts up fresh markers, runs the sheet until it closes, and
// then stores the picks in the document's current selection or brings the old markers back. A
// negative type makes the sheet start with its type page, which sets m_iPickType; otherwise type
// is used directly.
void CModelView::DoSelPick(int type) {
    if (!m_pDisplay) return;
    CKorvanDoc& doc = m_pDisplay->Doc();
    doc.ApplyMaterials();
    // The markers shown so far wait in the other buffer until the pick is finished or cancelled.
    doc.SwapSelPrim();
    CSelections current;
    // The fresh markers take the kind of the current named selection, or nodes if there is none.
    const CSelections::ESelType kind =
        doc.CopyCurrentSelection(current) ? current.m_eType : CSelections::SEL_NODES;
    doc.m_pSelPrim->GenPrims(kind, nullptr);
    doc.m_pSelPrim->m_aColor[0] = 255;
    doc.m_pSelPrim->m_aColor[1] = 0;
    doc.m_pSelPrim->m_aColor[2] = 255;
    update();
    // Must come before the sheet is built, since a sheet without a type page reads the type in its
    // constructor.
    if (type >= 0) m_iPickType = type;
    int result = QDialog::Rejected;
    {
        // The block destroys the sheet before the result is handled; its destructor clears the
        // pick mode and the view's links to it.
        gui::CSelectionSheet sheet(this, gui::Str(102), type < 0);
        result = sheet.Run();
    }
    if (result == QDialog::Accepted) {
        if (m_iPickType >= 0 && m_iPickType <= 2) {
            std::lock_guard lock(doc.m_csSelections);
            // The sheet is not modal, so the current selection may have changed while it ran; the
            // index is tested here, under the lock.
            if (doc.m_iCurSel >= 0 && static_cast<std::size_t>(doc.m_iCurSel) < doc.m_aSelections.size()) {
                CSelections& target = doc.m_aSelections[static_cast<std::size_t>(doc.m_iCurSel)];
                target = m_oSelection;
                // Set after the copy, so that the picked type holds whatever type the copied
                // selection carried.
                target.m_eType = static_cast<CSelections::ESelType>(m_iPickType);
            }
        }
        // Interfaces leave the named selection as it is, yet the document is modified too.
        if (auto* shell = dynamic_cast<CTovrixDoc*>(&doc)) shell->SetModifiedFlag();
    } else {
        // A second swap undoes the first. After OK it is left out, and the new markers stay.
        doc.SwapSelPrim();
        update();
    }
    // Cleared after OK and Cancel alike, so the next pick does not start from these objects.
    m_oSelection.Clear();
}

// Picks nodes (type 0) or elements for the information dialog alone; nothing is stored in the
// document's selections. An empty model is turned away at once.
void CModelView::OnInfo(int type) {
    if (!m_pDisplay || m_pDisplay->Doc().GetModelElemCount() == 0) return;
    CKorvanDoc& doc = m_pDisplay->Doc();
    doc.m_pSelPrim->m_aColor[0] = 255;
    doc.m_pSelPrim->m_aColor[1] = 0;
    doc.m_pSelPrim->m_aColor[2] = 255;
    m_iPickType = type;
    int result = QDialog::Rejected;
    {
        gui::CSelectionSheet sheet(this, gui::Str(type == 0 ? 113 : 114), false);
        result = sheet.Run();
    }
    if (result == QDialog::Accepted) {
        gui::CDlgInfo dialog(doc, m_oSelection, type == 0 ? gui::CDlgInfo::kNodal : gui::CDlgInfo::kElem,
                             this);
        // Runs while m_oSelection still holds the picks, since the dialog was built from it; it is
        // cleared only afterwards.
        dialog.exec();
    }
    m_oSelection.Clear();
    EnableControls(1);
}
