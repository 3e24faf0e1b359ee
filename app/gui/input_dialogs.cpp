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

QString NumberText(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return QString::fromLatin1(buffer);
}

// A whole text that is a finite number, read in the "C" form.
bool ParseNumber(const QString& text, double& value) {
    const std::string s = text.trimmed().toStdString();
    if (s.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (!end || *end != '\0' || !std::isfinite(v)) return false;
    value = v;
    return true;
}

}  // namespace

CInputDialog::CInputDialog(const QString& caption, QWidget* parent) : QDialog(parent) {
    setWindowTitle(caption);
    m_pForm = new QFormLayout;
}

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
    m_aFields.push_back({edit, nullptr, value, nullptr, 0.0, maximum});
    return edit;
}

QLineEdit* CInputDialog::AddUnsigned64(int id, const QString& label, std::uint64_t* value) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::number(id));
    m_pForm->addRow(label, edit);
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

void CInputDialog::FinishLayout() {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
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

bool CInputDialog::FromControls() {
    std::vector<double> read;
    for (const FieldEntry& f : m_aFields) {
        double v = 0;
        const bool integral = !f.value;
        if (!ParseNumber(f.edit->text(), v) || (integral && v != std::floor(v))) {
            QMessageBox::warning(this, windowTitle(),
                                 integral ? QStringLiteral("Please enter an integer.")
                                          : QStringLiteral("Please enter a number."));
            f.edit->setFocus();
            return false;
        }
        if (v < f.minimum || v > f.maximum) {
            QMessageBox::warning(this, windowTitle(),
                                 QStringLiteral("Please enter a number between %1 and %2.")
                                     .arg(NumberText(f.minimum), NumberText(f.maximum)));
            f.edit->setFocus();
            return false;
        }
        read.push_back(v);
    }
    for (std::size_t i = 0; i < m_aFields.size(); ++i) {
        const FieldEntry& f = m_aFields[i];
        if (f.value)
            *f.value = read[i];
        else if (f.count)
            *f.count = static_cast<std::uint32_t>(read[i]);
        else
            *f.count64 = static_cast<std::uint64_t>(read[i]);
    }
    for (auto& [box, value] : m_aChecks) *value = box->isChecked() ? 1 : 0;
    return true;
}

void CInputDialog::showEvent(QShowEvent* event) {
    Prepare();
    ToControls();
    QDialog::showEvent(event);
}

QLineEdit* CInputDialog::Field(int id) const {
    for (const FieldEntry& f : m_aFields)
        if (f.edit->objectName() == QString::number(id)) return f.edit;
    return nullptr;
}

void CInputDialog::accept() {
    if (!FromControls()) return;
    if (m_fnValidate && !m_fnValidate()) return;
    QDialog::accept();
}

CDlgDispScale::CDlgDispScale(QWidget* parent) : CInputDialog("Scaling Factor", parent) {
    AddNumber(1004, "Scale:", &m_dScale);
    FinishLayout();
}

CDlgMaxMinVal::CDlgMaxMinVal(QWidget* parent) : CInputDialog("Color Bar Setting", parent) {
    AddNumber(1004, "Min:", &m_dMin);
    AddNumber(1005, "Max:", &m_dMax);
    AddCheck(1008, "Lock Color Range", &m_iLock);
    m_pReset = new QPushButton("Reset", this);
    m_pReset->setObjectName("3");
    m_pForm->addRow(m_pReset);
    connect(m_pReset, &QPushButton::clicked, this, [this] {
        m_dMin = m_dDataMin;
        m_dMax = m_dDataMax;
        m_aFields[0].edit->setText(NumberText(m_dMin));
        m_aFields[1].edit->setText(NumberText(m_dMax));
    });
    m_fnValidate = [this] {
        if (m_dMin <= m_dMax) return true;
        QMessageBox::warning(this, windowTitle(), "The max value should be larger than the min.");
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
    m_pTransparency->addItems({"Opaque", "Semitransparent (Fast)", "Semitransparent", "Transparent"});
    m_pForm->addRow(m_pTransparency);
    AddCheck(1042, "Show Fractures", &m_iShowFractures);
    connect(m_pTransparency, &QComboBox::activated, this, [this](int index) {
        if (index == 1)
            QMessageBox::information(
                this, windowTitle(),
                "Choosing semitransparency will reset the background color to black.\nYou may "
                "change opacity of each material in the material list.");
    });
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
    if (m_crColor == m_pPicker->AutomaticColour())
        m_pPicker->SetAutomatic();
    else
        m_pPicker->SetColour(m_crColor);
}

CDlgJpegQuality::CDlgJpegQuality(QWidget* parent) : CInputDialog("Jpeg Quality", parent) {
    AddUnsigned(1004, "Quality:", &m_nQuality, 100);
    FinishLayout();
}

CDlgBoxInput::CDlgBoxInput(QWidget* parent) : CInputDialog("Box Input", parent) {
    AddNumber(1020, "Min. X:", &m_dMinX);
    AddNumber(1021, "Max. X:", &m_dMaxX);
    AddNumber(1022, "Min. Y:", &m_dMinY);
    AddNumber(1023, "Max. Y:", &m_dMaxY);
    AddNumber(1024, "Min. Z:", &m_dMinZ);
    AddNumber(1025, "Max. Z:", &m_dMaxZ);
    FinishLayout();
}

CDlgCoord::CDlgCoord(int templateId, QWidget* parent)
    : CInputDialog(templateId == 373   ? "Vector Input"
                   : templateId == 374 ? "Occurrence"
                                       : "Coordinates",
                   parent) {
    const bool occurrence = templateId == 374;
    AddNumber(1004, occurrence ? "Proneness:" : "X:", &m_dX);
    AddNumber(1005, occurrence ? "Dip:" : "Y:", &m_dY);
    AddNumber(1006, occurrence ? "Roll:" : "Z:", &m_dZ);
    FinishLayout();
}

CDlgCylinderInput::CDlgCylinderInput(QWidget* parent) : CInputDialog("Cylinder Parameters", parent) {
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

CDlgNoInput::CDlgNoInput(QWidget* parent) : CInputDialog("Input", parent) {
    AddUnsigned(1004, "Elem No.:", &m_nElem);
    m_pLocal = AddUnsigned(1005, "Face/Node No.:", &m_nLocal);
    m_pLocalLabel = qobject_cast<QLabel*>(m_pForm->labelForField(m_pLocal));
    FinishLayout();
}

void CDlgNoInput::Prepare() {
    const bool enabled = m_iKind != 2;
    m_pLocal->setEnabled(enabled);
    if (m_pLocalLabel) m_pLocalLabel->setEnabled(enabled);
}

CDlgVideoSettings::CDlgVideoSettings(QWidget* parent, bool rateOnly)
    : CInputDialog("Video Settings", parent) {
    if (rateOnly) {
        AddNumber(1004, "Frame Rate:", &m_dFrameRate, 0.1, 120.0);
        FinishLayout();
        return;
    }
    AddCheck(1008, "Automatically hide excavated materials", &m_iHideExcavated);
    AddNumber(1004, "Frame Rate:", &m_dFrameRate, 0.1, 120.0);
    AddUnsigned64(1005, "Ending Frame(0 based):", &m_nEndFrame);
    AddUnsigned(1006, "Starting Frame(0 based):", &m_nStartFrame);
    FinishLayout();
}

}  // namespace gui
