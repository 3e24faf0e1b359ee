/*
 * Shows the open windows in a list and runs the activate, save or close callback of the selected
 * ones. Fill() asks the supplied function for the entries and rebuilds the list from them, so a
 * list row is also the index into m_aEntries. Each selection change passes through
 * UpdateButtons(), which enables the buttons that fit the number of selected rows.
 */
#include "app/gui/windows_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/gui/gui_strings.h"

namespace gui {

CDlgWindows::CDlgWindows(std::function<std::vector<WindowEntry>()> entries, QWidget* parent)
    : QDialog(parent), m_fnEntries(std::move(entries)) {
    setObjectName("WindowsDialog");
    setWindowTitle(Str(10210));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* label = new QLabel(Str(10215), this);
    m_pList = new QListWidget(this);
    m_pList->setObjectName("WindowList");
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    label->setBuddy(m_pList);
    left->addWidget(label);
    left->addWidget(m_pList);
    layout->addLayout(left, 1);
    auto* buttons = new QVBoxLayout;
    // The text number also names the button: 10213 gives "WindowsButton10213".
    auto button = [&](int text, void (CDlgWindows::*handler)()) {
        auto* b = new QPushButton(Str(text), this);
        b->setObjectName(QString("WindowsButton%1").arg(text));
        connect(b, &QPushButton::clicked, this, handler);
        buttons->addWidget(b);
        return b;
    };
    m_pActivate = button(10211, &CDlgWindows::OnActivate);
    m_pOk = new QPushButton(Str(10212), this);
    m_pOk->setObjectName("WindowsButton10212");
    m_pOk->setDefault(true);
    // Accepts even when OnActivate() did nothing, as with no row or several rows selected.
    connect(m_pOk, &QPushButton::clicked, this, [this] {
        OnActivate();
        accept();
    });
    buttons->addWidget(m_pOk);
    m_pSave = button(10213, &CDlgWindows::OnSave);
    m_pClose = button(10214, &CDlgWindows::OnCloseWindows);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(m_pList, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(m_pList, &QListWidget::itemDoubleClicked, this, [this] {
        OnActivate();
        accept();
    });
    // Comes after the buttons are made, because UpdateButtons() dereferences them.
    Fill();
    resize(420, 260);
}

void CDlgWindows::Fill() {
    m_aEntries = m_fnEntries();
    m_pList->clear();
    for (const WindowEntry& entry : m_aEntries) m_pList->addItem(entry.title);
    // The first row starts selected; with an empty list Activate, Save and Close are disabled and
    // OK stays enabled.
    if (m_pList->count() > 0) m_pList->setCurrentRow(0);
    UpdateButtons();
}

void CDlgWindows::UpdateButtons() {
    const int selected = static_cast<int>(m_pList->selectedItems().size());
    // One window is activated; several may be saved or closed at once.
    m_pActivate->setEnabled(selected == 1);
    m_pSave->setEnabled(selected > 0);
    m_pClose->setEnabled(selected > 0);
}

void CDlgWindows::OnActivate() {
    const int row = m_pList->currentRow();
    // Needs exactly one selected row, since the OK button and a double click get here without the
    // check that disables Activate.
    if (m_pList->selectedItems().size() != 1 || row < 0 || row >= static_cast<int>(m_aEntries.size())) return;
    if (m_aEntries[static_cast<std::size_t>(row)].activate)
        m_aEntries[static_cast<std::size_t>(row)].activate();
}

// Saves in list order; entries without a save callback are skipped, and a false result does not
// stop the rest.
void CDlgWindows::OnSave() {
    for (int row = 0; row < m_pList->count(); ++row)
        if (m_pList->item(row)->isSelected() && m_aEntries[static_cast<std::size_t>(row)].save)
            m_aEntries[static_cast<std::size_t>(row)].save();
}

void CDlgWindows::OnCloseWindows() {
    // The callbacks are copied before the first one runs, so closing windows does not depend on
    // the list or m_aEntries.
    std::vector<std::function<bool()>> closes;
    for (int row = 0; row < m_pList->count(); ++row)
        if (m_pList->item(row)->isSelected() && m_aEntries[static_cast<std::size_t>(row)].close)
            closes.push_back(m_aEntries[static_cast<std::size_t>(row)].close);
    // Each asks its own save question; a refused one stays listed.
    for (const auto& close : closes) close();
    // Asks for the entries again, which also moves the selection back to the first row.
    Fill();
}

}  // namespace gui
