// The nine input dialogs of the tree, the document and the model view. The caller sets the
// public members, runs exec() and reads them back after OK (QDialog::Accepted). Numbers are read
// and shown independent of the locale; a field that is not a number, or a value outside its
// range, is refused with a message and the dialog stays open.
#pragma once

#include <QDialog>
#include <cfloat>
#include <cstdint>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace gui {

class CColourButton;

// Common part: a form of number fields bound to members, OK and Cancel.
class CInputDialog : public QDialog {
public:
    CInputDialog(const QString& caption, QWidget* parent);
    void accept() override;
    // The field of a control id, or null.
    QLineEdit* Field(int id) const;

protected:
    // Fills the controls from the members each time the dialog is shown.
    void showEvent(QShowEvent* event) override;
    virtual void Prepare() {}
    struct FieldEntry {
        QLineEdit* edit;
        double* value;         // or
        std::uint32_t* count;  // an unsigned field
        std::uint64_t* count64;
        double minimum, maximum;
    };
    QLineEdit* AddNumber(int id, const QString& label, double* value, double minimum = -DBL_MAX,
                         double maximum = DBL_MAX);
    QLineEdit* AddUnsigned(int id, const QString& label, std::uint32_t* value, double maximum = 4294967295.0);
    QLineEdit* AddUnsigned64(int id, const QString& label, std::uint64_t* value);
    QCheckBox* AddCheck(int id, const QString& label, int* value);
    void FinishLayout();
    void ToControls();
    bool FromControls();  // false after the refusal message
    // Extra check after the fields were read; false keeps the dialog open.
    std::function<bool()> m_fnValidate;
    QFormLayout* m_pForm = nullptr;
    std::vector<FieldEntry> m_aFields;
    std::vector<std::pair<QCheckBox*, int*>> m_aChecks;
};

class CDlgDispScale : public CInputDialog {
public:
    explicit CDlgDispScale(QWidget* parent = nullptr);
    double m_dScale = 0;
};

class CDlgMaxMinVal : public CInputDialog {
public:
    explicit CDlgMaxMinVal(QWidget* parent = nullptr);
    double m_dDataMin = -DBL_MAX, m_dDataMax = DBL_MAX;
    double m_dMin = -DBL_MAX, m_dMax = DBL_MAX;
    int m_iLock = 0;
    QPushButton* m_pReset = nullptr;
};

class CDlgModelColor : public CInputDialog {
public:
    explicit CDlgModelColor(QWidget* parent = nullptr);
    void Prepare() override;
    std::uint32_t m_crColor = 0xC0C0C0;  // 0x00BBGGRR
    int m_iShowFractures = 0;
    int m_iColorMode = 0;  // 0 by material, 1 one colour
    int m_iTransparency = 0;
    QComboBox* m_pTransparency = nullptr;
    QRadioButton* m_pByMaterial = nullptr;
    QRadioButton* m_pUnified = nullptr;
    CColourButton* m_pPicker = nullptr;
};

class CDlgJpegQuality : public CInputDialog {
public:
    explicit CDlgJpegQuality(QWidget* parent = nullptr);
    std::uint32_t m_nQuality = 0;
};

class CDlgBoxInput : public CInputDialog {
public:
    explicit CDlgBoxInput(QWidget* parent = nullptr);
    double m_dMinX = 0, m_dMaxX = 0, m_dMinY = 0, m_dMaxY = 0, m_dMinZ = 0, m_dMaxZ = 0;
};

class CDlgCoord : public CInputDialog {
public:
    explicit CDlgCoord(QWidget* parent = nullptr) : CDlgCoord(359, parent) {}
    // Template 359 "Coordinates", 373 "Vector Input" or 374 "Occurrence".
    CDlgCoord(int templateId, QWidget* parent);
    double m_dX = 0, m_dY = 0, m_dZ = 0;
};

class CDlgCylinderInput : public CInputDialog {
public:
    explicit CDlgCylinderInput(QWidget* parent = nullptr);
    double m_dX1 = 0, m_dY1 = 0, m_dZ1 = 0, m_dX2 = 0, m_dY2 = 0, m_dZ2 = 0, m_dInner = 0, m_dOuter = 0;
};

class CDlgNoInput : public CInputDialog {
public:
    explicit CDlgNoInput(QWidget* parent = nullptr);
    void Prepare() override;
    int m_iKind = 2;  // 2 elements: the face/node field is disabled
    std::uint32_t m_nElem = 0, m_nLocal = 0;
    QLineEdit* m_pLocal = nullptr;
    QLabel* m_pLocalLabel = nullptr;
};

class CDlgVideoSettings : public CInputDialog {
public:
    // rateOnly: the frame rate alone (a script's recording without a rate).
    explicit CDlgVideoSettings(QWidget* parent = nullptr, bool rateOnly = false);
    int m_iHideExcavated = 0;
    double m_dFrameRate = 30.0;
    std::uint64_t m_nEndFrame = 0;
    std::uint32_t m_nStartFrame = 0;
};

}  // namespace gui
