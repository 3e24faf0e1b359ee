// The selection sheets of the model view: an optional object-type page and the selection page
// (group filters, New/Add/Subtract/Intersect, Box Pick, the four dialog picks, the report). The
// sheet is a non-modal tool window beside the view, so the user picks in the view while it is
// open; Run() waits for it in an event loop of its own. The view's pick state is reset when the
// sheet goes. GUI thread.
#pragma once

#include <QDialog>
#include <functional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class CModelView;

namespace gui {

class CSelectionSheet : public QDialog {
public:
    // typePage: the wizard's first page asks for nodes, faces or elements.
    CSelectionSheet(CModelView* view, const QString& caption, bool typePage, QWidget* parent = nullptr);
    ~CSelectionSheet() override;

    // Shows the sheet and waits until it is finished: QDialog::Accepted or Rejected.
    int Run();
    // How many sheets wait in Run() now (their loops lie below whatever the GUI thread runs).
    static int Running();
    // The page buttons.
    void OnBoxPick();
    void OnBoxInput();
    void OnCylinderInput();
    void OnNearCoord();
    void OnByElemNo();
    void OnHideThis();
    void OnNext();
    void OnBack();
    // Finish or OK: refused with string 61447 while nothing is picked.
    void OnFinish();

    QButtonGroup* m_pType = nullptr;  // 0 nodes, 1 faces, 2 elements
    QButtonGroup* m_pOp = nullptr;    // 0 New, 1 Add, 2 Subtract, 3 Intersect
    QComboBox* m_pMain = nullptr;
    QComboBox* m_pSecond = nullptr;
    QPlainTextEdit* m_pReport = nullptr;
    QStackedWidget* m_pPages = nullptr;
    QPushButton *m_pBack = nullptr, *m_pNext = nullptr, *m_pFinish = nullptr;
    // The refusal message; tests replace it.
    std::function<void(const QString&)> m_fnMessage;

private:
    void ShowSelectionPage();
    void SaveControls();
    CModelView* m_pView;
    bool m_bTypePage;
    static int s_iRunning;
};

}  // namespace gui
