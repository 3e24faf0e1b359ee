// Tools > Options...: the System, Model View and Script pages over the settings of the profile
// (working folder, debugging, the model view's colours, legend opacity and mesh frame, the
// script font). The caller fills the members, runs the sheet and stores them after OK with
// Store. GUI thread.
#pragma once

#include <QDialog>
#include <QFont>
#include <cstdint>
#include <functional>

class QCheckBox;
class QLabel;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSettings;

namespace gui {

class CColourButton;

// The opacity text of a stored LegendAlpha ("%g%%" of value / 255) and the stored value of a
// text (its leading number times 255, truncated toward zero).
QString AlphaText(int stored);
int AlphaValue(const QString& text);

class COptionsSheet : public QDialog {
public:
    explicit COptionsSheet(QWidget* parent = nullptr);

    // Members from the profile, into the controls.
    void Fill(QSettings& profile, const QFont& scriptFont);
    // After OK: writes what changed. Returns bit 1 when the model view's values changed (hint
    // 2 to the model views), bit 2 when the script font changed (hint 2 to the editors), bit 4
    // when string 104 was shown.
    int Store(QSettings& profile);

    QString m_strWorkDir;
    int m_bEnableDebug = 0;
    std::uint32_t m_crBack = 0, m_crFont = 0xFFFFFF, m_crLegendBk = 0, m_crLegendFont = 0xFFFFFF;
    int m_iMeshFrmType = 0;
    QString m_strAlpha;
    int m_bUseGlobal = 0;
    bool m_bFontChanged = false;
    QFont m_lfScript;

    QLineEdit* m_pWorkDir = nullptr;
    QCheckBox* m_pDebug = nullptr;
    QComboBox* m_pAlpha = nullptr;
    QRadioButton* m_apMesh[2] = {};
    // Background, font, legend background, legend font.
    CColourButton* m_apColour[4] = {};
    // The legend's "Use global configuration" box, hidden; while checked the legend's colour
    // labels and buttons are disabled.
    QCheckBox* m_pUseGlobal = nullptr;
    QLabel* m_apLegendLabel[2] = {};
    void OnUseGlobal();
    // The message of string 104; tests replace it.
    std::function<void(const QString&)> m_fnMessage;

private:
    void FromControls();
    int m_iReadDebug = 0;
    std::uint32_t m_acrRead[4] = {};
    int m_iReadAlpha = 0, m_iReadMesh = 0;
};

}  // namespace gui
