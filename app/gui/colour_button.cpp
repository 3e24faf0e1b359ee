/*
 * Builds a tool button whose drop-down panel offers an automatic colour, a grid of palette colours
 * and a colour dialog. A click leads to one of the pick methods, and a pick that goes through ends
 * in Picked, which closes the popup, stores the choice, redraws the icon and then reports the
 * colour. Setting a colour from code stores and redraws in the same way but makes no report.
 */
#include "app/gui/colour_button.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "app/gui/gui_strings.h"
#include "app/gui/tree_images.h"

namespace gui {

namespace {

constexpr int kColumns = 10;

// Red sits in the low byte: 0x00FF8000 gives red 0, green 128 and blue 255.
QColor ColourOf(std::uint32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

std::uint32_t BgrOf(const QColor& c) {
    return static_cast<std::uint32_t>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

QIcon SwatchIcon(std::uint32_t bgr, QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(ColourOf(bgr));
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    // The outline reaches one pixel beyond the size passed, so a 16-pixel swatch passes 15 to keep
    // its border inside.
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return QIcon(pixmap);
}

}  // namespace

const std::vector<std::uint32_t>& CColourButton::Palette() {
    static const std::vector<std::uint32_t> palette = [] {
        std::vector<std::uint32_t> p;
        // The table's bytes run blue, green, red, so the third goes to the low byte: {1, 2, 3}
        // becomes 0x00010203, whose red is 3.
        for (const std::uint8_t* c : kGroupColors)
            p.push_back(static_cast<std::uint32_t>(c[2] | (c[1] << 8) | (c[0] << 16)));
        return p;
    }();
    return palette;
}

CColourButton::CColourButton(std::uint32_t automatic, QWidget* parent)
    : QToolButton(parent), m_pPopup(new QMenu(this)), m_crAutomatic(automatic), m_crColour(automatic) {
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setText("Pick...");
    setIconSize(QSize(32, 14));
    // The argument is the dialog's starting colour and, on success, its result; cancelling yields
    // an invalid QColor and leaves it untouched. A replacement must be callable, because PickOther
    // does not test it.
    m_fnAskOther = [this](std::uint32_t& colour) {
        const QColor c = QColorDialog::getColor(ColourOf(colour), this, Str(127));
        if (!c.isValid()) return false;
        colour = BgrOf(c);
        return true;
    };

    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* automaticButton = new QPushButton(SwatchIcon(automatic, QSize(14, 14)), Str(126));
    automaticButton->setObjectName("Automatic");
    automaticButton->setFlat(true);
    layout->addWidget(automaticButton);
    connect(automaticButton, &QPushButton::clicked, this, [this] { PickAutomatic(); });
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    const std::vector<std::uint32_t>& palette = Palette();
    for (int i = 0; i < static_cast<int>(palette.size()); ++i) {
        auto* cell = new QToolButton;
        cell->setObjectName(QString("Palette%1").arg(i));
        cell->setAutoRaise(true);
        cell->setIcon(SwatchIcon(palette[static_cast<std::size_t>(i)], QSize(16, 16)));
        cell->setIconSize(QSize(16, 16));
        // Fills row by row: entry 23 goes to row 2, column 3.
        grid->addWidget(cell, i / kColumns, i % kColumns);
        connect(cell, &QToolButton::clicked, this, [this, i] { PickPalette(i); });
    }
    layout->addLayout(grid);
    auto* other = new QPushButton(Str(127) + "...");
    other->setObjectName("Other");
    other->setFlat(true);
    layout->addWidget(other);
    connect(other, &QPushButton::clicked, this, [this] { PickOther(); });
    auto* action = new QWidgetAction(m_pPopup);
    // The action takes ownership of the panel, which has no parent until here.
    action->setDefaultWidget(panel);
    m_pPopup->addAction(action);
    setMenu(m_pPopup);
    Show();
}

void CColourButton::SetColour(std::uint32_t colour) {
    m_crColour = colour & 0xFFFFFF;
    m_bAutomatic = false;
    Show();
}

void CColourButton::SetAutomatic() {
    m_bAutomatic = true;
    Show();
}

void CColourButton::Picked(std::uint32_t colour, bool automatic) {
    m_pPopup->close();
    if (automatic)
        SetAutomatic();
    else
        SetColour(colour);
    // Called last, so the handler already finds the new colour and state in the getters.
    if (m_fnPicked) m_fnPicked(Colour());
}

void CColourButton::PickPalette(int i) {
    const std::vector<std::uint32_t>& palette = Palette();
    if (i < 0 || i >= static_cast<int>(palette.size())) return;
    Picked(palette[static_cast<std::size_t>(i)], false);
}

void CColourButton::PickAutomatic() {
    Picked(m_crAutomatic, true);
}

void CColourButton::PickOther() {
    m_pPopup->close();
    std::uint32_t colour = Colour();
    if (!m_fnAskOther(colour)) return;  // cancelled: nothing changes
    Picked(colour, false);
}

void CColourButton::Show() {
    setIcon(SwatchIcon(Colour(), iconSize()));
}

}  // namespace gui
