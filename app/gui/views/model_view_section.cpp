/*
 * Edits the plane that cuts the model: a centre point and yaw, pitch and roll in degrees, kept in
 * the page's members and written into the model view by ApplySectionPlane. Typed text is turned
 * into a number and applied at once. The normal and occurrence dialogs convert their values to
 * angles and then go through Load, which rewrites the edits before it applies the plane. Code that
 * changes the members itself has to call Load too, or the edits and the view keep the old values.
 */
#include "app/gui/views/model_view_section.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <clocale>
#include <cmath>
#include <cstdlib>

#include "app/gui/gui_strings.h"
#include "app/gui/input_dialogs.h"
#include "app/gui/views/model_view.h"
#include "runtime/display/view_math.h"

namespace gui {

namespace {
constexpr double kToRad = 0.017453292519943295;
constexpr double kToDeg = 57.29577951308232;

// Fifteen digits hide binary rounding: 0.1 + 0.2 shows as 0.3.
QString Number(double v) {
    return QString::number(v, 'g', 15);
}

// A text of the page in the interface's language.
QString Tr(const char* english, const char* chinese) {
    return QString::fromUtf8(Language() == 1 ? chinese : english);
}
}  // namespace

// Yaw 0 and pitch 0 give (0, 0, 1), yaw 90 gives (1, 0, 0), and pitch 90 gives (0, -1, 0) whatever
// the yaw.
void SectionNormal(double yaw, double pitch, double n[3]) {
    const double y = yaw * kToRad, p = pitch * kToRad;
    n[0] = std::sin(y) * std::cos(p);
    n[1] = -std::sin(p);
    n[2] = std::cos(y) * std::cos(p);
}

void AnglesOfNormal(double x, double y, double z, double& yaw, double& pitch) {
    yaw = std::atan2(x, z) * kToDeg;
    // The root is never negative, so pitch stays within -90 to 90. A normal along y leaves yaw at
    // 0, and so does a zero vector, whose pitch is 0 as well.
    pitch = std::atan2(-y, std::sqrt(x * x + z * z)) * kToDeg;
}

void OccurrenceOfAngles(double yaw, double pitch, double& a, double& b) {
    a = std::fmod(360 - yaw, 360);
    // fmod keeps the sign of its first argument, so a negative rest is moved up by one turn: yaw
    // 400 gives -40 and then 320.
    if (a < 0) a = std::fmod(360 + a, 360);
    b = std::fmod(180 + pitch, 180);
    if (b < 0) b = std::fmod(180 + b, 180);
    b -= 90;
    // A negative b is made positive by turning a half round. Yaw 30 and pitch 20 give a = 330, b =
    // -70, and so 150 and 70. AnglesOfOccurrence turns these into -150 and -20, the opposite
    // normal of the same plane.
    if (b < 0) {
        b = -b;
        a = std::fmod(a + 180, 360);
    }
}

void AnglesOfOccurrence(double a, double b, double& yaw, double& pitch) {
    yaw = std::fmod(180 - a, 360);
    if (yaw < 0) yaw = std::fmod(360 + yaw, 360);
    // Brings yaw into -180 up to but not including 180: a = 270 gives -90, then 270, then 90.
    yaw -= 180;
    pitch = b - 90;
}

void SectionRotation(double yaw, double pitch, double roll, double q[4]) {
    using D3dmath::unitquaternion;
    using D3dmath::vector3;
    // Each angle turns about a negative axis. AnglesOfRotation depends on these signs and on the
    // order of the product, so they must change together.
    const unitquaternion qy(yaw * kToRad, vector3(0, -1, 0));
    const unitquaternion qp(pitch * kToRad, vector3(-1, 0, 0));
    const unitquaternion qr(roll * kToRad, vector3(0, 0, -1));
    const unitquaternion r(D3dmath::quaternion::Multiply(D3dmath::quaternion::Multiply(qr, qp), qy));
    q[0] = r.w;
    q[1] = r.v.x;
    q[2] = r.v.y;
    q[3] = r.v.z;
}

// Undoes SectionRotation for a unit quaternion: (0.7071, 0, -0.7071, 0) gives a yaw of 90 and zero
// for the rest.
void AnglesOfRotation(const double q[4], double angles[3]) {
    const double w = q[0], x = q[1], y = q[2], z = q[3];
    angles[0] = kToDeg * std::atan2(2 * (z * x - w * y), 1 - 2 * (x * x + y * y));
    double s = -2 * (w * x + y * z);
    // Rounding can carry s just past 1, where asin would return NaN.
    s = s > 1 ? 1 : s < -1 ? -1 : s;
    angles[1] = kToDeg * std::asin(s);
    angles[2] = kToDeg * std::atan2(2 * (x * y - w * z), 1 - 2 * (z * z + x * x));
}

double LeadingNumber(const QString& text) {
    // strtod of the "C" locale: the longest leading number, 0 when there is none.
    const QByteArray bytes = text.toLatin1();
    // "12.5abc" gives 12.5, and a lone "-" on the way to a negative number gives 0.
    return std::strtod(bytes.constData(), nullptr);
}

CPgViewSec::CPgViewSec(CModelView* view, QWidget* parent) : QWidget(parent), m_pView(view) {
    setObjectName("SectionPage");
    auto* top = new QVBoxLayout(this);
    top->addWidget(new QLabel(Tr("Tips: Try holding the \"Ctrl\" or \"Shift\" key while mouse panning.",
                                 "提示：平移鼠标时可按住“Ctrl”或“Shift”键。")));
    const QString labels[6] = {Tr("X Coord:", "X 坐标:"),        Tr("Y Coord:", "Y 坐标:"),
                               Tr("Z Coord:", "Z 坐标:"),        Tr("Yaw(deg):", "偏航角(度):"),
                               Tr("Pitch(deg):", "俯仰角(度):"), Tr("Roll(deg):", "滚转角(度):")};
    const int ids[6] = {1004, 1005, 1006, 1043, 1044, 1045};
    auto* centre = new QGroupBox(Tr("Cut Center", "切面中心"));
    auto* angles = new QGroupBox(Tr("Euler Angles", "欧拉角"));
    auto* centreForm = new QFormLayout(centre);
    auto* angleForm = new QFormLayout(angles);
    for (int i = 0; i < 6; ++i) {
        m_apEdit[i] = new QLineEdit;
        m_apEdit[i]->setObjectName(QString("Edit%1").arg(ids[i]));
        (i < 3 ? centreForm : angleForm)->addRow(labels[i], m_apEdit[i]);
        // textEdited reports typing but not setText, so Load can fill the edits without setting
        // this off.
        connect(m_apEdit[i], &QLineEdit::textEdited, this, [this, i](const QString& t) {
            *Member(i) = LeadingNumber(t);
            ApplySectionPlane();
        });
    }
    auto* normal = new QPushButton(Tr("Normal Vec...", "法向量..."));
    normal->setObjectName("Button1013");
    auto* occurrence = new QPushButton(Tr("Occurrence...", "产状..."));
    occurrence->setObjectName("Button1014");
    connect(normal, &QPushButton::clicked, this, [this] { OnNormalVec(); });
    connect(occurrence, &QPushButton::clicked, this, [this] { OnOccurrence(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(normal);
    buttons->addWidget(occurrence);
    angleForm->addRow(buttons);
    top->addWidget(centre);
    top->addWidget(angles);
    m_pViewAs = new QButtonGroup(this);
    auto* cut = new QRadioButton(Tr("View as Cut-away Drawing", "显示为剖切图"));
    auto* profile = new QRadioButton(Tr("View as Profile", "显示为剖面"));
    m_pViewAs->addButton(cut, 0);
    m_pViewAs->addButton(profile, 1);
    top->addWidget(cut);
    top->addWidget(profile);
    m_pAdjust = new QCheckBox(Tr("Adjust View to Section", "视图正对断面"));
    top->addWidget(m_pAdjust);
    auto* hide = new QPushButton(Tr("Hide Me", "隐藏"));
    connect(hide, &QPushButton::clicked, this, [this] {
        // Minimised and not closed, so editing goes on; Escape in the view shows the sheet again.
        if (m_pView && m_pView->m_pSectionSheet) m_pView->m_pSectionSheet->showMinimized();
    });
    top->addWidget(hide);
    connect(m_pViewAs, &QButtonGroup::idClicked, this, [this](int id) { m_iViewAs = id; });
    connect(m_pAdjust, &QCheckBox::toggled, this, [this](bool on) { m_bAdjustView = on ? 1 : 0; });
}

// The order must match the labels and edits: 0 to 2 the centre, 3 to 5 the angles.
double* CPgViewSec::Member(int i) {
    double* m[6] = {&m_dCutX, &m_dCutY, &m_dCutZ, &m_dYaw, &m_dPitch, &m_dRoll};
    return m[i];
}

void CPgViewSec::Load() {
    for (int i = 0; i < 6; ++i) m_apEdit[i]->setText(Number(*Member(i)));
    if (QAbstractButton* b = m_pViewAs->button(m_iViewAs)) b->setChecked(true);
    m_pAdjust->setChecked(m_bAdjustView != 0);
    ApplySectionPlane();
}

void CPgViewSec::ApplySectionPlane() {
    if (!m_pView) return;
    SectionRotation(m_dYaw, m_dPitch, m_dRoll, m_pView->m_pSectionRot);
    m_pView->m_vSectionCentre[0] = m_dCutX;
    m_pView->m_vSectionCentre[1] = m_dCutY;
    m_pView->m_vSectionCentre[2] = m_dCutZ;
    // Mode 6 makes the view draw the plane's glyph in place of the selection markers.
    m_pView->m_iPickMode = 6;
    m_pView->m_iMouseMode = 3;
    m_pView->update();
}

void CPgViewSec::SetFromNormal(double x, double y, double z) {
    AnglesOfNormal(x, y, z, m_dYaw, m_dPitch);
    // A normal says nothing about the turn around itself, so roll starts again at 0.
    m_dRoll = 0;
    Load();
}

void CPgViewSec::SetFromOccurrence(double a, double b, double r) {
    AnglesOfOccurrence(a, b, m_dYaw, m_dPitch);
    m_dRoll = r;
    Load();
}

void CPgViewSec::OnNormalVec() {
    CDlgCoord dialog(373, this);
    double n[3];
    SectionNormal(m_dYaw, m_dPitch, n);
    dialog.m_dX = n[0];
    dialog.m_dY = n[1];
    dialog.m_dZ = n[2];
    if (dialog.exec() == QDialog::Accepted) SetFromNormal(dialog.m_dX, dialog.m_dY, dialog.m_dZ);
}

void CPgViewSec::OnOccurrence() {
    CDlgCoord dialog(374, this);
    // The coordinate dialog's three fields serve as a, b and roll here.
    OccurrenceOfAngles(m_dYaw, m_dPitch, dialog.m_dX, dialog.m_dY);
    dialog.m_dZ = m_dRoll;
    if (dialog.exec() == QDialog::Accepted) SetFromOccurrence(dialog.m_dX, dialog.m_dY, dialog.m_dZ);
}

}  // namespace gui
