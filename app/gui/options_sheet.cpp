/*
 * Builds the options dialog and carries the settings from the profile through members and controls
 * and back. Fill reads the profile, keeps a copy of the values as read and sets the controls. OK
 * runs FromControls, which brings the controls' state into the members, and Store then compares
 * the members with those copies to decide what to write. Fill therefore has to run before Store.
 * Nothing before Store writes to the profile, so a cancelled sheet leaves it as it was.
 */
#include "app/gui/options_sheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cstdlib>

#include "app/gui/colour_button.h"
#include "app/gui/gui_strings.h"

namespace gui {

namespace {

// Captions are chosen while the sheet is built, so an open sheet keeps its language.
QString Tr(const char* english, const char* chinese) {
    return Language() == 1 ? QString::fromUtf8(chinese) : QString(english);
}

}  // namespace

// The default 17850 gives 17850 / 255 = 70, shown as "70%".
QString AlphaText(int stored) {
    return QString::asprintf("%g%%", stored / 255.0);
}

// strtod stops at the percent sign, so "70%" and "70" both give 70 * 255 = 17850. A text with no
// leading number gives 0.
int AlphaValue(const QString& text) {
    return static_cast<int>(std::strtod(text.toLatin1().constData(), nullptr) * 255);
}

// Only builds the controls and their connections; the profile's values appear with Fill. The
// layouts and tabs hand each widget to a Qt parent, so the sheet deletes them all with itself.
COptionsSheet::COptionsSheet(QWidget* parent) : QDialog(parent) {
    setObjectName("OptionsSheet");
    // The caption of string 32793 ("Options\nOptions"), the part before the line break.
    setWindowTitle(Tr("Options", "选项"));
    m_fnMessage = [this](const QString& t) { QMessageBox::information(this, Str(57344), t); };
    auto* top = new QVBoxLayout(this);
    auto* tabs = new QTabWidget;
    tabs->setObjectName("OptionsTabs");
    top->addWidget(tabs);

    auto* system = new QWidget;
    auto* sys = new QVBoxLayout(system);
    auto* folder = new QGroupBox(Tr("Default Working Folder", "默认工作目录"));
    auto* folderRow = new QHBoxLayout(folder);
    m_pWorkDir = new QLineEdit;
    m_pWorkDir->setReadOnly(true);
    m_pWorkDir->setObjectName("WorkDir");
    auto* select = new QPushButton(Tr("Select...", "选择..."));
    folderRow->addWidget(m_pWorkDir);
    folderRow->addWidget(select);
    connect(select, &QPushButton::clicked, this, [this] {
        const QString dir = QFileDialog::getExistingDirectory(this, Str(103), m_pWorkDir->text());
        // A cancelled folder dialog returns an empty string, and the old folder stays.
        if (!dir.isEmpty()) m_pWorkDir->setText(dir);
    });
    sys->addWidget(folder);
    auto* running = new QGroupBox(Tr("Running", "运行"));
    auto* runRow = new QVBoxLayout(running);
    m_pDebug = new QCheckBox(Tr("Enable &Debugging", "启用调试(&D)"));
    m_pDebug->setObjectName("EnableDebug");
    runRow->addWidget(m_pDebug);
    sys->addWidget(running);
    sys->addStretch();
    tabs->addTab(system, Tr("System", "系统"));

    auto* view = new QWidget;
    auto* viewLayout = new QVBoxLayout(view);
    auto* global = new QGroupBox(Tr("Global", "全局"));
    auto* globalForm = new QFormLayout(global);
    auto* legend = new QGroupBox(Tr("Legend", "色带"));
    auto* legendForm = new QFormLayout(legend);
    // The order is shared with Fill, FromControls and Store: even indexes are backgrounds, odd
    // ones fonts, and the first two belong to the global group, the last two to the legend.
    std::uint32_t* colours[4] = {&m_crBack, &m_crFont, &m_crLegendBk, &m_crLegendFont};
    const char* names[4] = {"BackColor", "FontColor", "LegendBkColor", "LegendFontColor"};
    // Hidden, so the legend's colours stay enabled.
    m_pUseGlobal = new QCheckBox(Tr("Use global configuration", "采用全局颜色配置"));
    m_pUseGlobal->setObjectName("UseGlobal");
    m_pUseGlobal->setVisible(false);
    legendForm->addRow(m_pUseGlobal);
    connect(m_pUseGlobal, &QCheckBox::toggled, this, [this] { OnUseGlobal(); });
    for (int i = 0; i < 4; ++i) {
        // Automatic: black for the backgrounds, white for the fonts.
        m_apColour[i] = new CColourButton(i % 2 == 0 ? 0 : 0xFFFFFF);
        m_apColour[i]->setObjectName(names[i]);
        auto* label = new QLabel(i % 2 == 0 ? Tr("Background:", "背景色:") : Tr("Font:", "文本色:"));
        (i < 2 ? globalForm : legendForm)->addRow(label, m_apColour[i]);
        if (i >= 2) m_apLegendLabel[i - 2] = label;
        // The lambda copies the array of pointers, not the colours, so it still reaches the
        // members after the constructor's local array is gone.
        m_apColour[i]->m_fnPicked = [colours, i](std::uint32_t colour) { *colours[i] = colour; };
    }
    m_pAlpha = new QComboBox;
    m_pAlpha->setObjectName("Alpha");
    m_pAlpha->setEditable(true);
    m_pAlpha->addItems({"0", "10%", "20%", "30%", "40%", "50%", "60%", "70%", "80%", "90%", "100%"});
    legendForm->addRow(Tr("Alpha:", "不透明度:"), m_pAlpha);
    auto* mesh = new QGroupBox(Tr("Mesh Frame", "网格线"));
    auto* meshRow = new QVBoxLayout(mesh);
    m_apMesh[0] = new QRadioButton(Tr("Show entire mesh", "显示整体网格"));
    m_apMesh[1] = new QRadioButton(Tr("Show visible mesh(deformable)", "显示局部网格(可变形)"));
    meshRow->addWidget(m_apMesh[0]);
    meshRow->addWidget(m_apMesh[1]);
    viewLayout->addWidget(global);
    viewLayout->addWidget(legend);
    viewLayout->addWidget(mesh);
    tabs->addTab(view, Tr("Model View", "模型显示"));

    auto* script = new QWidget;
    auto* scriptForm = new QFormLayout(script);
    auto* font = new QPushButton("Pick...");
    font->setObjectName("ScriptFont");
    scriptForm->addRow(Tr("Font:", "文本字体:"), font);
    connect(font, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, m_lfScript, this);
        if (!ok) return;
        m_lfScript = f;
        // Set by any accepted font dialog, even when the same font was picked again; Store goes by
        // this flag and compares no fonts.
        m_bFontChanged = true;
    });
    tabs->addTab(script, Tr("Script", "脚本"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // Must come before accept, so that the members are current once the caller sees the dialog
        // closed.
        FromControls();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    top->addWidget(buttons);
}

void COptionsSheet::Fill(QSettings& profile, const QFont& scriptFont) {
    // A missing key gives an empty folder, which Store does not write back.
    m_strWorkDir = profile.value("System/WorkDir").toString();
    m_bEnableDebug = m_iReadDebug = profile.value("System/EnableDebug", 0).toInt();
    std::uint32_t* colours[4] = {&m_crBack, &m_crFont, &m_crLegendBk, &m_crLegendFont};
    const char* keys[4] = {"BackColor", "FontColor", "LegendBkColor", "LegendFontColor"};
    // The same black and white as the buttons' automatic colours.
    const std::uint32_t defaults[4] = {0, 0xFFFFFF, 0, 0xFFFFFF};
    for (int i = 0; i < 4; ++i) {
        *colours[i] = m_acrRead[i] = profile.value(QString("ModelView/") + keys[i], defaults[i]).toUInt();
        m_apColour[i]->SetColour(*colours[i]);
    }
    m_iMeshFrmType = m_iReadMesh = profile.value("ModelView/MeshFrmType", 0).toInt();
    m_iReadAlpha = profile.value("ModelView/LegendAlpha", 17850).toInt();
    m_strAlpha = AlphaText(m_iReadAlpha);
    m_lfScript = scriptFont;
    m_bFontChanged = false;
    m_pWorkDir->setText(m_strWorkDir);
    m_pDebug->setChecked(m_bEnableDebug != 0);
    m_pAlpha->setEditText(m_strAlpha);
    // Values other than 1 select the first button; a stored 2 would come back from the controls as
    // 0 and be written as a change.
    m_apMesh[m_iMeshFrmType == 1 ? 1 : 0]->setChecked(true);
    m_pUseGlobal->setChecked(m_bUseGlobal != 0);
    // setChecked emits toggled only when the state changes, so the legend's controls are brought
    // in line here in every case.
    OnUseGlobal();
}

void COptionsSheet::OnUseGlobal() {
    const bool own = !m_pUseGlobal->isChecked();
    for (QLabel* label : m_apLegendLabel) label->setEnabled(own);
    m_apColour[2]->setEnabled(own);
    m_apColour[3]->setEnabled(own);
}

// Reads the colours from the buttons again, so the members match what the sheet shows at OK.
void COptionsSheet::FromControls() {
    m_strWorkDir = m_pWorkDir->text();
    m_bEnableDebug = m_pDebug->isChecked() ? 1 : 0;
    m_strAlpha = m_pAlpha->currentText();
    m_iMeshFrmType = m_apMesh[1]->isChecked() ? 1 : 0;
    m_bUseGlobal = m_pUseGlobal->isChecked() ? 1 : 0;
    std::uint32_t* colours[4] = {&m_crBack, &m_crFont, &m_crLegendBk, &m_crLegendFont};
    for (int i = 0; i < 4; ++i) *colours[i] = m_apColour[i]->Colour();
}

// The bits add up: a changed colour and a new script font return 1 | 2 = 3. A new working folder
// sets no bit.
int COptionsSheet::Store(QSettings& profile) {
    int done = 0;
    if (m_bEnableDebug != m_iReadDebug) {
        profile.setValue("System/EnableDebug", m_bEnableDebug);
        // Runs before the remaining settings are written. A replacement must be callable, since an
        // empty std::function throws.
        m_fnMessage(Str(104));
        done |= 4;
    }
    if (!m_strWorkDir.isEmpty()) {
        profile.setValue("System/WorkDir", m_strWorkDir);
        // The process's current directory follows the folder at each Store, even when the folder
        // did not change.
        QDir::setCurrent(m_strWorkDir);
        profile.setValue("System/EnableDebug", m_bEnableDebug);
    }
    // Compared as a number, not as text: "70%" edited to "70.0" is still 17850 and counts as
    // unchanged.
    const int alpha = AlphaValue(m_strAlpha);
    const std::uint32_t colours[4] = {m_crBack, m_crFont, m_crLegendBk, m_crLegendFont};
    const char* keys[4] = {"BackColor", "FontColor", "LegendBkColor", "LegendFontColor"};
    for (int i = 0; i < 4; ++i)
        if (colours[i] != m_acrRead[i]) {
            profile.setValue(QString("ModelView/") + keys[i], colours[i]);
            done |= 1;
        }
    if (alpha != m_iReadAlpha) {
        profile.setValue("ModelView/LegendAlpha", alpha);
        done |= 1;
    }
    if (m_iMeshFrmType != m_iReadMesh) {
        profile.setValue("ModelView/MeshFrmType", m_iMeshFrmType);
        done |= 1;
    }
    if (m_bFontChanged) {
        profile.setValue("ScriptView/FontType", m_lfScript.toString());
        done |= 2;
    }
    // Flushes the values before returning, so they are written out by the time the caller acts on
    // the bits.
    profile.sync();
    return done;
}

}  // namespace gui
