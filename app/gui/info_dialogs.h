// The node and element information dialogs: a table of the picked node occurrences (or of every
// node of the picked elements) with the element, local node, model node and coordinates, and
// the chosen variables of the open result stream at the shown step; the column chooser and the
// time history of up to 20 cells over every frame. Numbers follow the "DataOutFmt" settings.
// Created on the stack of the view's command; GUI thread.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/model/selections.h"

class CKorvanDoc;
class QPushButton;
class QSettings;
class QTableWidget;

namespace gui {

// The printf conversion of "FloatType", "FloatCap" and "FloatPrecis" (precision clamped to
// 0..17, 0 meaning 6); empty for a type other than 0, 1 and 2.
std::string NumberFormat(int type, int cap, int precision);
std::string NumberFormat(QSettings& profile);
// A number in that conversion; empty for an empty conversion.
QString FormatNumber(const std::string& format, double value);

// One value of the open result stream: variable var of element elem at local node local of
// frame; false when there is no stream or the frame or variable is not in it.
bool ReadStreamValue(CKorvanDoc& doc, std::uint64_t frame, int var, std::uint32_t elem, int local,
                     double& value, bool& isByte);

class CDlgInfo : public QDialog {
public:
    enum Kind { kNodal, kElem };
    // message: shows the dialog's messages (a message box when empty); tests pass their own.
    CDlgInfo(CKorvanDoc& doc, const CSelections& selection, Kind kind, QWidget* parent = nullptr,
             std::function<void(const QString&)> message = {});

    // Refills the table from the column choice.
    void Fill(bool warn);
    // The column chooser; true when it ended with OK (and the table was refilled).
    bool OnColumns();
    // The time history of the selected cells; false after string 151.
    bool OnTimeHistory();

    QTableWidget* m_pGrid = nullptr;
    QPushButton* m_pColumns = nullptr;
    QPushButton* m_pHistory = nullptr;
    std::array<int, 64> m_aColumnShown{};
    std::vector<int> m_aColumnKind;  // -6 element ... -1 z, v >= 0 variable v
    std::string m_strNumFmt;
    // Message boxes (strings 150 and 151); tests replace it.
    std::function<void(const QString&)> m_fnMessage;
    // Runs a child dialog (the chooser, the history); tests replace it to look inside.
    std::function<int(QDialog&)> m_fnExec;

private:
    CKorvanDoc& m_rDoc;
    const CSelections& m_rSel;
    Kind m_eKind;
};

}  // namespace gui
