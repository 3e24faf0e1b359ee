// A colour button of the options sheet: a button that drops down a palette of 10 columns with an
// automatic entry (string 126, its own fixed colour) above and an entry for other colours
// (string 127, a colour dialog) below. Colours are 0x00BBGGRR. GUI thread.
#pragma once

#include <QToolButton>
#include <cstdint>
#include <functional>
#include <vector>

class QMenu;

namespace gui {

class CColourButton : public QToolButton {
public:
    CColourButton(std::uint32_t automatic, QWidget* parent = nullptr);

    // The colour shown; setting it clears the automatic state unless it is the automatic entry.
    void SetColour(std::uint32_t colour);
    void SetAutomatic();
    std::uint32_t Colour() const { return m_bAutomatic ? m_crAutomatic : m_crColour; }
    bool IsAutomatic() const { return m_bAutomatic; }
    std::uint32_t AutomaticColour() const { return m_crAutomatic; }
    // The palette's colours, row by row.
    static const std::vector<std::uint32_t>& Palette();
    QMenu* Popup() const { return m_pPopup; }
    // Picks palette entry i (as a click on its cell does), the automatic entry or "Other".
    void PickPalette(int i);
    void PickAutomatic();
    void PickOther();

    // Called after every pick with the colour taken.
    std::function<void(std::uint32_t)> m_fnPicked;
    // The colour dialog of "Other"; false when cancelled. Tests replace it.
    std::function<bool(std::uint32_t& colour)> m_fnAskOther;

private:
    void Show();
    void Picked(std::uint32_t colour, bool automatic);
    QMenu* m_pPopup;
    std::uint32_t m_crAutomatic;
    std::uint32_t m_crColour;
    bool m_bAutomatic = false;
};

}  // namespace gui
