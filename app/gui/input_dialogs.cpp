/*
 * Builds small forms whose fields are bound by pointer to members of the dialog itself. A derived
 * constructor registers its rows in m_aFields and m_aChecks and then calls FinishLayout. Showing
 * the dialog runs Prepare and then copies the members into the registered controls. OK goes
 * through accept, which parses and checks the fields, writes them back and then runs m_fnValidate
 * if there is one. Controls outside the two lists, such as the radio buttons of the colour dialog,
 * are loaded in Prepare and stored by the validator.
 */
#include "app/gui/input_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/gui/colour_button.h"
#include "app/gui/gui_strings.h"

namespace gui {

namespace {

// A text in the interface's language.
QString Tr(const char* english, const char* chinese) {
    // The literals hold UTF-8, hence fromUtf8. The language is looked up when the text is built,
    // so captions and labels keep the language that was set when the dialog was constructed.
    return QString::fromUtf8(Language() == 1 ? chinese : english);
}

// Fifteen significant digits hide the binary rounding: 0.1 shows as 0.1, where seventeen digits
// would show 0.10000000000000001.
QString NumberText(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return QString::fromLatin1(buffer);
}

// A whole text that is a finite number, read in the "C" form.
bool ParseNumber(const QString& text, double& value) {
    const std::string s = text.trimmed().toStdString();
    // Needed because strtod on an empty text stops at the terminator and returns 0, which would
    // pass the test below as a valid zero.
    if (s.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // Text left after the number is refused ("12abc" stops at 'a'), and so are "inf", "nan" and an
    // overflow such as "1e400". On failure value stays untouched.
    if (!end || *end != '\0' || !std::isfinite(v)) return false;
    value = v;
    return true;
}

}  // namespace

CInputDialog::CInputDialog(const QString& caption, QWidget* parent) : QDialog(parent) {
    setWindowTitle(caption);
    // Has no parent yet: FinishLayout hands it to the dialog's layout, which then owns it.
    m_pForm = new QFormLayout;
}

// Only the address of value is kept, and it is read when the dialog is shown, so the caller can
// set the member after construction. Exactly one of an entry's three pointers is set, and that
// choice gives the field its type. The id becomes the object name that Field looks for.
QLineEdit* CInputDialog::AddNumber(int id, const QString& label, double* value, double minimum,
                                   double maximum) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::number(id));
    m_pForm->addRow(label, edit);
    m_aFields.push_back({edit, value, nullptr, nullptr, minimum, maximum});
    return edit;
}

QLineEdit* CInputDialog::AddUnsigned(int id, const QString& label, std::uint32_t* value, double maximum) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::number(id));
    m_pForm->addRow(label, edit);
    // With a null value pointer the entry counts as integral. The default maximum, 4294967295,
    // keeps the later cast within 32 bits.
    m_aFields.push_back({edit, nullptr, value, nullptr, 0.0, maximum});
    return edit;
}

QLineEdit* CInputDialog::AddUnsigned64(int id, const QString& label, std::uint64_t* value) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::number(id));
    m_pForm->addRow(label, edit);
    // The range is checked in double, where the largest number below 2^64 is 2^64 - 2048 =
    // 18446744073709549568. A limit of 2^64 itself would let through a number that the cast in
    // FromControls cannot hold.
    m_aFields.push_back({edit, nullptr, nullptr, value, 0.0, 18446744073709549568.0});
    return edit;
}

QCheckBox* CInputDialog::AddCheck(int id, const QString& label, int* value) {
    auto* box = new QCheckBox(label, this);
    box->setObjectName(QString::number(id));
    m_pForm->addRow(box);
    m_aChecks.emplace_back(box, value);
    return box;
}

// Call it once, at the end of the derived constructor: it installs the dialog's only top-level
// layout and puts the form above the buttons.
void CInputDialog::FinishLayout() {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(Tr("OK", "确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(Tr("Cancel", "取消"));
    // accept is virtual, so this connection reaches CInputDialog::accept and its checks.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_pForm);
    layout->addWidget(buttons);
}

void CInputDialog::ToControls() {
    for (const FieldEntry& f : m_aFields) {
        if (f.value)
            f.edit->setText(NumberText(*f.value));
        else if (f.count)
            f.edit->setText(QString::number(*f.count));
        else
            f.edit->setText(QString::number(*f.count64));
    }
    for (auto& [box, value] : m_aChecks) box->setChecked(*value != 0);
}

// Works in two passes: the first parses and checks the fields, the second writes the members. A
// refusal in the third field therefore leaves the first two members as they were.
bool CInputDialog::FromControls() {
    std::vector<double> read;
    for (const FieldEntry& f : m_aFields) {
        double v = 0;
        const bool integral = !f.value;
        // Integers are parsed as double too, so "1e3" is taken as 1000 while "2.5" differs from
        // its floor and is refused.
        if (!ParseNumber(f.edit->text(), v) || (integral && v != std::floor(v))) {
            QMessageBox::warning(this, windowTitle(),
                                 integral ? Tr("Please enter an integer.", "请输入一个整数。")
                                          : Tr("Please enter a number.", "请输入一个数字。"));
            f.edit->setFocus();
            return false;
        }
        // Both limits are allowed values: with a range of 0 to 100, 100 passes and 101 is refused.
        if (v < f.minimum || v > f.maximum) {
            QMessageBox::warning(
                this, windowTitle(),
                (f.value ? Tr("Please enter a number between %1 and %2.", "请输入 %1 和 %2 之间的数字。")
                         : Tr("Please enter an integer between %1 and %2.", "请输入 %1 和 %2 之间的整数。"))
                    .arg(NumberText(f.minimum), NumberText(f.maximum)));
            f.edit->setFocus();
            return false;
        }
        read.push_back(v);
    }
    // read[i] belongs to m_aFields[i], since the first pass added one number per field in the same
    // order. The casts drop nothing, as fractions were refused above.
    for (std::size_t i = 0; i < m_aFields.size(); ++i) {
        const FieldEntry& f = m_aFields[i];
        if (f.value)
            *f.value = read[i];
        else if (f.count)
            *f.count = static_cast<std::uint32_t>(read[i]);
        else
            *f.count64 = static_cast<std::uint64_t>(read[i]);
    }
    // A check box member is normalised: 5 shows as checked and comes back as 1.
    for (auto& [box, value] : m_aChecks) *value = box->isChecked() ? 1 : 0;
    return true;
}

void CInputDialog::showEvent(QShowEvent* event) {
    // Prepare comes first, so a derived dialog can still adjust its state before the registered
    // controls are filled.
    Prepare();
    ToControls();
    QDialog::showEvent(event);
}

// Searches the edit fields only; the id of a check box or button gives null.
QLineEdit* CInputDialog::Field(int id) const {
    for (const FieldEntry& f : m_aFields)
        if (f.edit->objectName() == QString::number(id)) return f.edit;
    return nullptr;
}

void CInputDialog::accept() {
    if (!FromControls()) return;
    // The validator runs after the write-back, so it can compare the new values through the
    // members rather than parse the controls again.
    if (m_fnValidate && !m_fnValidate()) return;
    QDialog::accept();
}

CDlgDispScale::CDlgDispScale(QWidget* parent) : CInputDialog(Tr("Scaling Factor", "缩放系数"), parent) {
    AddNumber(1004, Tr("Scale:", "比例:"), &m_dScale);
    FinishLayout();
}

CDlgMaxMinVal::CDlgMaxMinVal(QWidget* parent) : CInputDialog(Tr("Color Bar Setting", "色标设置"), parent) {
    AddNumber(1004, Tr("Min:", "最小值:"), &m_dMin);
    AddNumber(1005, Tr("Max:", "最大值:"), &m_dMax);
    AddCheck(1008, Tr("Lock Color Range", "锁定颜色范围"), &m_iLock);
    m_pReset = new QPushButton(Tr("Reset", "重置"), this);
    m_pReset->setObjectName("3");
    m_pForm->addRow(m_pReset);
    // Sets both members and texts directly instead of calling ToControls, which would also undo a
    // change to the lock box. Indices 0 and 1 rely on Min and Max being the first two fields
    // added.
    connect(m_pReset, &QPushButton::clicked, this, [this] {
        m_dMin = m_dDataMin;
        m_dMax = m_dDataMax;
        m_aFields[0].edit->setText(NumberText(m_dMin));
        m_aFields[1].edit->setText(NumberText(m_dMax));
    });
    m_fnValidate = [this] {
        // Equal bounds pass: 5 and 5 are accepted, 6 and 5 are refused.
        if (m_dMin <= m_dMax) return true;
        QMessageBox::warning(this, windowTitle(),
                             Tr("The max value should be larger than the min.", "最大值应大于最小值。"));
        return false;
    };
    FinishLayout();
}

CDlgModelColor::CDlgModelColor(QWidget* parent) : CInputDialog("Model Visibility Settings", parent) {
    m_pByMaterial = new QRadioButton("By Material", this);
    m_pByMaterial->setObjectName("1002");
    m_pForm->addRow(m_pByMaterial);
    m_pUnified = new QRadioButton("Use a Unified Color:", this);
    m_pUnified->setObjectName("1003");
    // The picker: an automatic entry (string 126, the default grey), 10 columns of colours and
    // an entry for any other colour (string 127).
    m_pPicker = new CColourButton(0xC0C0C0, this);
    m_pPicker->setObjectName("1009");
    m_pForm->addRow(m_pUnified, m_pPicker);
    m_pPicker->m_fnPicked = [this](std::uint32_t colour) { m_crColor = colour; };
    m_pTransparency = new QComboBox(this);
    m_pTransparency->setObjectName("1030");
    // The item's index is the value stored in m_iTransparency, so the order of the items must not
    // change. Index 1 also triggers the message below.
    m_pTransparency->addItems({"Opaque", "Semitransparent (Fast)", "Semitransparent", "Transparent"});
    m_pForm->addRow(m_pTransparency);
    AddCheck(1042, "Show Fractures", &m_iShowFractures);
    // activated fires on the user's choice only, so setting the index in Prepare does not bring up
    // the message.
    connect(m_pTransparency, &QComboBox::activated, this, [this](int index) {
        if (index == 1)
            QMessageBox::information(
                this, windowTitle(),
                "Choosing semitransparency will reset the background color to black.\nYou may "
                "change opacity of each material in the material list.");
    });
    // Refuses nothing; it serves as the store step for the controls that FromControls does not
    // know.
    m_fnValidate = [this] {
        m_iColorMode = m_pUnified->isChecked() ? 1 : 0;
        m_iTransparency = m_pTransparency->currentIndex();
        m_crColor = m_pPicker->Colour();
        return true;
    };
    FinishLayout();
}

void CDlgModelColor::Prepare() {
    m_pTransparency->setCurrentIndex(m_iTransparency);
    (m_iColorMode == 1 ? m_pUnified : m_pByMaterial)->setChecked(true);
    // A stored colour equal to the automatic one is shown as the automatic entry, even if it was
    // picked as an ordinary colour.
    if (m_crColor == m_pPicker->AutomaticColour())
        m_pPicker->SetAutomatic();
    else
        m_pPicker->SetColour(m_crColor);
}

CDlgJpegQuality::CDlgJpegQuality(QWidget* parent) : CInputDialog(Tr("Jpeg Quality", "JPEG质量"), parent) {
    AddUnsigned(1004, Tr("Quality Level (0 ~ 100):", "质量等级(0 ~ 100):"), &m_nQuality, 100);
    FinishLayout();
}

CDlgBoxInput::CDlgBoxInput(QWidget* parent) : CInputDialog(Tr("Box Input", "输入长方体"), parent) {
    AddNumber(1020, Tr("Min. X:", "最小 X:"), &m_dMinX);
    AddNumber(1021, Tr("Max. X:", "最大 X:"), &m_dMaxX);
    AddNumber(1022, Tr("Min. Y:", "最小 Y:"), &m_dMinY);
    AddNumber(1023, Tr("Max. Y:", "最大 Y:"), &m_dMaxY);
    AddNumber(1024, Tr("Min. Z:", "最小 Z:"), &m_dMinZ);
    AddNumber(1025, Tr("Max. Z:", "最大 Z:"), &m_dMaxZ);
    FinishLayout();
}

// The template changes only the caption and labels; ids and members stay the same. With 374, m_dX
// holds the proneness, m_dY the dip and m_dZ the roll. An id other than 373 and 374 gives plain
// coordinates.
CDlgCoord::CDlgCoord(int templateId, QWidget* parent)
    : CInputDialog(templateId == 373   ? Tr("Vector Input", "输入向量")
                   : templateId == 374 ? Tr("Occurrence", "产状")
                                       : Tr("Coordinates", "坐标"),
                   parent) {
    const bool occurrence = templateId == 374;
    const bool vector = templateId == 373;
    AddNumber(1004,
              occurrence ? Tr("Proneness:", "倾向:")
              : vector   ? Tr("X Component", "X 分量")
                         : QString("X:"),
              &m_dX);
    AddNumber(1005,
              occurrence ? Tr("Dip", "倾角:")
              : vector   ? Tr("Y Component", "Y 分量")
                         : QString("Y:"),
              &m_dY);
    AddNumber(1006,
              occurrence ? Tr("Roll:", "转角:")
              : vector   ? Tr("Z Component", "Z 分量")
                         : QString("Z:"),
              &m_dZ);
    FinishLayout();
}

CDlgCylinderInput::CDlgCylinderInput(QWidget* parent)
    : CInputDialog(Tr("Cylinder Parameters", "圆柱参数"), parent) {
    // Even ids from 1020 to 1024 belong to the first point and odd ids from 1021 to 1025 to the
    // second, so ids do not follow the rows: Field(1021) is Xc2, the fourth row.
    AddNumber(1020, "Xc1", &m_dX1);
    AddNumber(1022, "Yc1", &m_dY1);
    AddNumber(1024, "Zc1", &m_dZ1);
    AddNumber(1021, "Xc2", &m_dX2);
    AddNumber(1023, "Yc2", &m_dY2);
    AddNumber(1025, "Zc2", &m_dZ2);
    AddNumber(1026, "d", &m_dInner);
    AddNumber(1027, "D", &m_dOuter);
    FinishLayout();
}

CDlgNoInput::CDlgNoInput(QWidget* parent) : CInputDialog(Tr("Input", "输入"), parent) {
    AddUnsigned(1004, Tr("Elem No.:", "单元编号:"), &m_nElem);
    m_pLocal = AddUnsigned(1005, Tr("Face/Node No.:", "面/节点编号:"), &m_nLocal);
    // addRow made this label from the text, so it has to be fetched from the form to be greyed
    // together with its field.
    m_pLocalLabel = qobject_cast<QLabel*>(m_pForm->labelForField(m_pLocal));
    FinishLayout();
}

void CDlgNoInput::Prepare() {
    const bool enabled = m_iKind != 2;
    // A disabled field is still filled and read, so m_nLocal must hold a valid number and comes
    // back unchanged.
    m_pLocal->setEnabled(enabled);
    if (m_pLocalLabel) m_pLocalLabel->setEnabled(enabled);
}

CDlgVideoSettings::CDlgVideoSettings(QWidget* parent, bool rateOnly)
    : CInputDialog(Tr("Video Settings", "视频设置"), parent) {
    // Here the frame numbers and the hide flag get no controls, so OK leaves those members as the
    // caller set them.
    if (rateOnly) {
        AddNumber(1004, Tr("Frame Rate:", "帧率:"), &m_dFrameRate, 0.1, 120.0);
        FinishLayout();
        return;
    }
    AddCheck(1008, Tr("Automatically hide excavated materials", "自动隐藏开挖的材料"), &m_iHideExcavated);
    AddNumber(1004, Tr("Frame Rate:", "帧率:"), &m_dFrameRate, 0.1, 120.0);
    AddUnsigned64(1005, Tr("Ending Frame(0 based):", "结束帧(从0开始):"), &m_nEndFrame);
    AddUnsigned(1006, Tr("Starting Frame(0 based):", "起始帧(从0开始):"), &m_nStartFrame);
    FinishLayout();
}

}  // namespace gui
