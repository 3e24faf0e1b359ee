/*
 * Stores toolbar layouts in the settings, reads them back merged with the defaults, and lets the
 * user edit them in a dialog. The dialog works on its own copy, m_aLayouts: an edit changes the
 * copy first and then rebuilds the lists from it. Rows of the two lists are used directly as
 * indexes into the layouts and their entries, so lists and data must stay in the same order. Id 0
 * stands for a separator throughout. Built-in toolbars can hide their own buttons but not lose
 * them, while user toolbars can be changed freely and deleted.
 */
#include "app/gui/toolbar_customize.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>
#include <algorithm>

#include "app/gui/gui_strings.h"

namespace gui {

namespace {

constexpr char kGroup[] = "Workspace/Toolbars";

// The command's text without its mnemonic and shortcut.
QString CommandText(QAction* action, int id) {
    // "&Open\tCtrl+O" becomes "Open". An id without an action shows its number, so its row can
    // still be recognised.
    QString text = action ? action->text() : QString::number(id);
    text.remove('&');
    const qsizetype tab = text.indexOf('\t');
    return tab < 0 ? text : text.left(tab);
}

}  // namespace

void SaveToolbarLayouts(QSettings& profile, const std::vector<ToolbarLayout>& layouts) {
    // Clears the old state first, or the keys of a deleted toolbar would stay behind. It comes
    // before beginGroup because keys inside a group are relative to it.
    profile.remove(kGroup);
    profile.beginGroup(kGroup);
    QStringList users;
    for (const ToolbarLayout& layout : layouts) {
        if (layout.user) users << layout.name;
        QStringList items;
        // A shown button 57600 is written as "57600:1", and a hidden one with user image 2 as
        // "57600:0:2". A negative image means none and leaves the third part out.
        for (const ToolbarEntry& e : layout.entries)
            items << (e.image >= 0 ? QString("%1:%2:%3").arg(e.id).arg(e.shown ? 1 : 0).arg(e.image)
                                   : QString("%1:%2").arg(e.id).arg(e.shown ? 1 : 0));
        profile.setValue(layout.name + "/Items", items.join(','));
        profile.setValue(layout.name + "/Caption", layout.caption);
    }
    // The names of the user toolbars are listed here, since the loader finds them by this list.
    // They are joined by commas and so must not contain one.
    profile.setValue("User", users.join(','));
    profile.endGroup();
    profile.sync();
}

std::vector<ToolbarLayout> LoadToolbarLayouts(QSettings& profile, const std::vector<ToolbarLayout>& defaults,
                                              const std::function<bool(int)>& known) {
    profile.beginGroup(kGroup);
    // Reads one toolbar's list and leaves out alone when nothing is stored. "57600:0:2" gives a
    // hidden button with image 2. An item with a wrong number of parts or a bad id is skipped, and
    // the rest of the list still counts.
    auto readItems = [&](const QString& name, std::vector<ToolbarEntry>& out) {
        const QString stored = profile.value(name + "/Items").toString();
        if (stored.isEmpty()) return false;
        std::vector<ToolbarEntry> entries;
        for (const QString& item : stored.split(',', Qt::SkipEmptyParts)) {
            const QStringList parts = item.split(':');
            bool ok = parts.size() == 2 || parts.size() == 3;
            const int id = ok ? parts[0].toInt(&ok) : 0;
            // Drops commands the application does not have. Separators pass without being asked
            // for, as 0 is no command.
            if (!ok || (id != 0 && !known(id))) continue;
            bool imageOk = true;
            const int image = parts.size() == 3 ? parts[2].toInt(&imageOk) : -1;
            // Any second part other than "0" means shown. An unreadable or negative image becomes
            // -1, which keeps the button and loses just its picture.
            entries.push_back({id, parts[1] != "0", imageOk && image >= 0 ? image : -1});
        }
        out = std::move(entries);
        return true;
    };
    std::vector<ToolbarLayout> layouts = defaults;
    for (ToolbarLayout& layout : layouts) {
        std::vector<ToolbarEntry> stored;
        // With nothing stored, the default entries stay as they are.
        if (!readItems(layout.name, stored)) continue;
        // Every default button stays reachable: one the stored list lacks comes back hidden.
        for (const ToolbarEntry& d : layout.entries)
            if (d.id != 0 && std::none_of(stored.begin(), stored.end(),
                                          [&](const ToolbarEntry& e) { return e.id == d.id; }))
                stored.push_back({d.id, false});
        // Assigned after the loop above, which still reads the default entries from layout.
        layout.entries = std::move(stored);
    }
    const QStringList users = profile.value("User").toString().split(',', Qt::SkipEmptyParts);
    for (const QString& name : users) {
        // Counted again for each name because layouts grows in this loop, so a stored list that is
        // too long stops at the limit.
        if (static_cast<int>(std::count_if(layouts.begin(), layouts.end(), [](const ToolbarLayout& l) {
                return l.user;
            })) >= kMaxUserToolbars)
            break;
        // A user toolbar can't take the name of one already in the list, which would make two
        // layouts share the same keys. A name listed twice is used once.
        if (!name.startsWith("User") || std::any_of(layouts.begin(), layouts.end(),
                                                    [&](const ToolbarLayout& l) { return l.name == name; }))
            continue;
        ToolbarLayout layout;
        layout.name = name;
        layout.user = true;
        layout.caption = profile.value(name + "/Caption", name).toString();
        // The result is not needed: a user toolbar without stored items is kept as an empty one.
        readItems(name, layout.entries);
        layouts.push_back(std::move(layout));
    }
    profile.endGroup();
    return layouts;
}

CDlgCustomizeToolbars::CDlgCustomizeToolbars(std::vector<ToolbarLayout> layouts,
                                             std::vector<ToolbarLayout> defaults, std::vector<int> commands,
                                             std::function<QAction*(int)> command, QWidget* parent)
    : QDialog(parent),
      m_aLayouts(std::move(layouts)),
      m_aDefaults(std::move(defaults)),
      m_aCommands(std::move(commands)),
      m_fnCommand(std::move(command)) {
    setObjectName("CustomizeToolbars");
    setWindowTitle(Str(10100));
    m_pBars = new QListWidget(this);
    m_pBars->setObjectName("ToolbarList");
    m_pButtons = new QListWidget(this);
    m_pButtons->setObjectName("ButtonList");
    m_pCommands = new QComboBox(this);
    m_pCommands->setObjectName("CommandBox");
    // The first choice is the separator, with the id 0 that AddCommand then inserts.
    m_pCommands->addItem(Str(10110), 0);
    for (int id : m_aCommands) {
        QAction* action = m_fnCommand(id);
        m_pCommands->addItem(action ? action->icon() : QIcon(), CommandText(action, id), id);
    }
    auto button = [this](int text, const char* name) {
        auto* b = new QPushButton(Str(text), this);
        b->setObjectName(name);
        // Keeps Enter from pressing one of these buttons, which a dialog would otherwise make its
        // default.
        b->setAutoDefault(false);
        return b;
    };
    m_pUp = button(10103, "MoveUp");
    m_pDown = button(10104, "MoveDown");
    m_pNew = button(10105, "NewToolbar");
    m_pDelete = button(10106, "DeleteToolbar");
    m_pReset = button(10107, "ResetToolbar");
    m_pAdd = button(10108, "AddCommand");
    m_pRemove = button(10109, "RemoveButton");

    auto* left = new QVBoxLayout;
    auto label = [this](int text, QWidget* buddy) {
        auto* l = new QLabel(Str(text), this);
        l->setBuddy(buddy);
        return l;
    };
    left->addWidget(label(10101, m_pBars));
    left->addWidget(m_pBars);
    auto* barButtons = new QHBoxLayout;
    barButtons->addWidget(m_pNew);
    barButtons->addWidget(m_pDelete);
    barButtons->addWidget(m_pReset);
    left->addLayout(barButtons);
    auto* middle = new QVBoxLayout;
    middle->addWidget(label(10102, m_pButtons));
    middle->addWidget(m_pButtons);
    auto* add = new QHBoxLayout;
    add->addWidget(label(10113, m_pCommands));
    add->addWidget(m_pCommands, 1);
    add->addWidget(m_pAdd);
    middle->addLayout(add);
    m_pImage = new QComboBox(this);
    m_pImage->setObjectName("ImageBox");
    // The value -1 means the command's own icon. This item stays first when SetUserImages refills
    // the box.
    m_pImage->addItem(Str(10115), -1);
    auto* image = new QHBoxLayout;
    image->addWidget(label(10114, m_pImage));
    image->addWidget(m_pImage, 1);
    middle->addLayout(image);
    // activated is sent for the user's choice and not when UpdateButtons sets the index, so
    // showing an entry's image does not write it back.
    connect(m_pImage, &QComboBox::activated, this, [this] {
        ToolbarLayout* bar = Current();
        const int row = m_pButtons->currentRow();
        if (!bar || !bar->user || row < 0 || row >= static_cast<int>(bar->entries.size())) return;
        bar->entries[static_cast<std::size_t>(row)].image = m_pImage->currentData().toInt();
        FillButtons();
    });
    auto* right = new QVBoxLayout;
    right->addSpacing(20);
    right->addWidget(m_pUp);
    right->addWidget(m_pDown);
    right->addWidget(m_pRemove);
    right->addStretch();
    auto* lists = new QHBoxLayout;
    lists->addLayout(left, 2);
    lists->addLayout(middle, 3);
    lists->addLayout(right);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addWidget(box);

    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pBars, &QListWidget::currentRowChanged, this, [this] { FillButtons(); });
    connect(m_pButtons, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    // Takes over the check mark as the shown state. Filling the list sends this signal as well,
    // and m_bFilling keeps those changes out of the data.
    connect(m_pButtons, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        ToolbarLayout* bar = Current();
        const int row = m_pButtons->row(item);
        if (m_bFilling || !bar || row < 0 || row >= static_cast<int>(bar->entries.size())) return;
        bar->entries[static_cast<std::size_t>(row)].shown = item->checkState() == Qt::Checked;
    });
    connect(m_pUp, &QPushButton::clicked, this, [this] { MoveUp(); });
    connect(m_pDown, &QPushButton::clicked, this, [this] { MoveDown(); });
    connect(m_pDelete, &QPushButton::clicked, this, [this] { DeleteToolbar(); });
    connect(m_pReset, &QPushButton::clicked, this, [this] { ResetToolbar(); });
    connect(m_pAdd, &QPushButton::clicked, this, [this] { AddCommand(); });
    connect(m_pRemove, &QPushButton::clicked, this, [this] { RemoveButton(); });
    connect(m_pNew, &QPushButton::clicked, this, [this] {
        int users = 0;
        // With two user toolbars the suggested caption carries the number 3.
        for (const ToolbarLayout& l : m_aLayouts) users += l.user ? 1 : 0;
        bool ok = false;
        const QString caption = QInputDialog::getText(this, Str(10105).remove('&').remove("..."), Str(10111),
                                                      QLineEdit::Normal, Str(10112).arg(users + 1), &ok);
        if (ok && !caption.trimmed().isEmpty()) NewToolbar(caption.trimmed());
    });
    // Comes after the connections and after the widgets that FillButtons and UpdateButtons use.
    FillBars();
    resize(640, 420);
}

// The pointer goes into m_aLayouts, so adding or erasing a layout makes it invalid. It is null
// when no row is selected.
ToolbarLayout* CDlgCustomizeToolbars::Current() {
    const int row = m_pBars->currentRow();
    return row >= 0 && row < static_cast<int>(m_aLayouts.size()) ? &m_aLayouts[static_cast<std::size_t>(row)]
                                                                 : nullptr;
}

void CDlgCustomizeToolbars::FillBars() {
    // Read before clear, which loses the current row.
    const int row = std::max(0, m_pBars->currentRow());
    m_pBars->clear();
    for (const ToolbarLayout& l : m_aLayouts) m_pBars->addItem(l.caption);
    // Keeps the same row where possible. After deleting the last of four, row 3 becomes 2. With no
    // layouts the row is -1, and Current gives null.
    m_pBars->setCurrentRow(std::min(row, static_cast<int>(m_aLayouts.size()) - 1));
    FillButtons();
}

void CDlgCustomizeToolbars::FillButtons() {
    // Creating the items below sends itemChanged, which must not be taken for the user's clicks.
    m_bFilling = true;
    const int row = m_pButtons->currentRow();
    m_pButtons->clear();
    if (ToolbarLayout* bar = Current())
        for (const ToolbarEntry& e : bar->entries) {
            QAction* action = e.id ? m_fnCommand(e.id) : nullptr;
            // An image number may be beyond the images at hand, for example before SetUserImages
            // was called. The button then shows its command's icon, and the entry keeps its
            // number.
            const bool own = e.image >= 0 && e.image < static_cast<int>(m_aUserImages.size());
            auto* item = new QListWidgetItem(own      ? m_aUserImages[static_cast<std::size_t>(e.image)]
                                             : action ? action->icon()
                                                      : QIcon(),
                                             e.id ? CommandText(action, e.id) : Str(10110), m_pButtons);
            item->setData(Qt::UserRole, e.id);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(e.shown ? Qt::Checked : Qt::Unchecked);
        }
    // The old row is kept or cut to the last one. With no row before, it stays -1.
    m_pButtons->setCurrentRow(std::min(row, m_pButtons->count() - 1));
    m_bFilling = false;
    UpdateButtons();
}

void CDlgCustomizeToolbars::UpdateButtons() {
    ToolbarLayout* bar = Current();
    const int row = m_pButtons->currentRow();
    const int count = bar ? static_cast<int>(bar->entries.size()) : 0;
    // The first row can't go up and the last can't go down. With no selection the row is -1, and
    // both are off.
    m_pUp->setEnabled(row > 0);
    m_pDown->setEnabled(row >= 0 && row + 1 < count);
    // Delete and Reset exclude each other: a user toolbar has no default to return to, and a
    // built-in one can't be deleted.
    m_pDelete->setEnabled(bar && bar->user);
    m_pReset->setEnabled(bar && !bar->user);
    int users = 0;
    for (const ToolbarLayout& l : m_aLayouts) users += l.user ? 1 : 0;
    m_pNew->setEnabled(users < kMaxUserToolbars);
    m_pRemove->setEnabled(bar && row >= 0 && row < count &&
                          Removable(*bar, bar->entries[static_cast<std::size_t>(row)].id));
    m_pAdd->setEnabled(bar != nullptr);
    // A button of a user toolbar may show a user image.
    const bool imaged = bar && bar->user && row >= 0 && row < count && !m_aUserImages.empty() &&
                        bar->entries[static_cast<std::size_t>(row)].id != 0;
    m_pImage->setEnabled(imaged);
    if (imaged) {
        // An image that is not in the box selects the first item, the command's own icon, without
        // changing the entry.
        const int at = m_pImage->findData(bar->entries[static_cast<std::size_t>(row)].image);
        m_pImage->setCurrentIndex(at < 0 ? 0 : at);
    }
    // This function runs many times, and Qt::UniqueConnection keeps one connection instead of
    // adding another at each call. Qt can compare member functions for this but not lambdas.
    connect(m_pCommands, &QComboBox::currentIndexChanged, this, &CDlgCustomizeToolbars::UpdateButtons,
            Qt::UniqueConnection);
}

bool CDlgCustomizeToolbars::Removable(const ToolbarLayout& bar, int id) const {
    // A built-in toolbar keeps its own buttons (they are hidden instead, and Reset brings its
    // layout back); separators and added commands come and go.
    if (bar.user || id == 0) return true;
    // If the default of toolbar X holds 57600, that button stays in X, while a command the user
    // added to X can be taken out again.
    for (const ToolbarLayout& d : m_aDefaults)
        if (d.name == bar.name)
            return std::none_of(d.entries.begin(), d.entries.end(),
                                [id](const ToolbarEntry& e) { return e.id == id; });
    return true;
}

void CDlgCustomizeToolbars::Move(int by) {
    ToolbarLayout* bar = Current();
    const int row = m_pButtons->currentRow();
    const int to = row + by;
    // Both rows must exist: moving row 0 up gives -1 and does nothing.
    if (!bar || row < 0 || to < 0 || to >= static_cast<int>(bar->entries.size())) return;
    std::swap(bar->entries[static_cast<std::size_t>(row)], bar->entries[static_cast<std::size_t>(to)]);
    FillButtons();
    // FillButtons restores the old row, so the selection is moved on to let repeated clicks carry
    // the same button further.
    m_pButtons->setCurrentRow(to);
}

void CDlgCustomizeToolbars::MoveUp() {
    Move(-1);
}

void CDlgCustomizeToolbars::MoveDown() {
    Move(1);
}

void CDlgCustomizeToolbars::NewToolbar(const QString& caption) {
    std::vector<QString> taken;
    int users = 0;
    for (const ToolbarLayout& l : m_aLayouts) {
        taken.push_back(l.name);
        users += l.user ? 1 : 0;
    }
    // Checked here as well as by the disabled button, so a direct call keeps the limit too.
    if (users >= kMaxUserToolbars) return;
    ToolbarLayout layout;
    layout.user = true;
    layout.caption = caption;
    // Takes the lowest free name: with User1 and User3 present the new one is User2. The name is
    // the key in the settings and has to be unique, while the caption is what the user sees.
    for (int k = 1; k <= kMaxUserToolbars; ++k) {
        const QString name = QString("User%1").arg(k);
        if (std::find(taken.begin(), taken.end(), name) == taken.end()) {
            layout.name = name;
            break;
        }
    }
    m_aLayouts.push_back(std::move(layout));
    FillBars();
    // FillBars keeps the old row, so the new toolbar at the end is selected afterwards.
    m_pBars->setCurrentRow(static_cast<int>(m_aLayouts.size()) - 1);
}

void CDlgCustomizeToolbars::DeleteToolbar() {
    ToolbarLayout* bar = Current();
    if (!bar || !bar->user) return;
    // A toolbar from Current means the row is valid. After the erase, bar must not be used any
    // more.
    m_aLayouts.erase(m_aLayouts.begin() + m_pBars->currentRow());
    FillBars();
}

void CDlgCustomizeToolbars::ResetToolbar() {
    ToolbarLayout* bar = Current();
    if (!bar || bar->user) return;
    // Copies the entries from the defaults, which undoes order, hiding and additions together. The
    // caption stays.
    for (const ToolbarLayout& d : m_aDefaults)
        if (d.name == bar->name) bar->entries = d.entries;
    FillButtons();
}

void CDlgCustomizeToolbars::AddCommand() {
    ToolbarLayout* bar = Current();
    const int id = m_pCommands->currentData().toInt();
    if (!bar) return;
    const int row = m_pButtons->currentRow();
    // Inserts after the selected button, or at the end when none is selected. With row 2 selected
    // the new entry gets row 3.
    const auto at = row < 0 ? bar->entries.end() : bar->entries.begin() + row + 1;
    // Worked out before the insertion, which makes the iterator invalid.
    const int inserted = static_cast<int>(at - bar->entries.begin());
    bar->entries.insert(at, {id, true});
    FillButtons();
    m_pButtons->setCurrentRow(inserted);
}

void CDlgCustomizeToolbars::SetUserImages(std::vector<QIcon> images) {
    m_aUserImages = std::move(images);
    while (m_pImage->count() > 1) m_pImage->removeItem(1);
    // The stored number counts from 0 and is the index into m_aUserImages; the label counts from
    // 1.
    for (std::size_t k = 0; k < m_aUserImages.size(); ++k)
        m_pImage->addItem(m_aUserImages[k], Str(10116).arg(k + 1), static_cast<int>(k));
    // Redraws the buttons with the new icons and, through UpdateButtons, turns the image box on or
    // off.
    FillButtons();
}

void CDlgCustomizeToolbars::RemoveButton() {
    ToolbarLayout* bar = Current();
    const int row = m_pButtons->currentRow();
    if (!bar || row < 0 || row >= static_cast<int>(bar->entries.size())) return;
    // The rule for built-in buttons is checked again here, so it holds even when this is called
    // without the button.
    if (!Removable(*bar, bar->entries[static_cast<std::size_t>(row)].id)) return;
    bar->entries.erase(bar->entries.begin() + row);
    FillButtons();
}

}  // namespace gui
