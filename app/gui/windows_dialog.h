// The "Windows" dialog (Window > Windows..., command 131): the open windows of the program (the
// model window and each script editor) listed by title; the selected ones are activated, saved
// or closed. GUI thread.
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

class QListWidget;
class QPushButton;

namespace gui {

struct WindowEntry {
    QString title;
    std::function<void()> activate;
    std::function<bool()> save;   // false when nothing was written
    std::function<bool()> close;  // false when the window stayed open
};

class CDlgWindows : public QDialog {
public:
    // entries() lists the windows as they are now; it is asked again after each close.
    CDlgWindows(std::function<std::vector<WindowEntry>()> entries, QWidget* parent = nullptr);
    QListWidget* List() const { return m_pList; }
    void OnActivate();
    void OnSave();
    void OnCloseWindows();

private:
    void Fill();
    void UpdateButtons();
    std::function<std::vector<WindowEntry>()> m_fnEntries;
    std::vector<WindowEntry> m_aEntries;
    QListWidget* m_pList = nullptr;
    QPushButton *m_pActivate = nullptr, *m_pOk = nullptr, *m_pSave = nullptr, *m_pClose = nullptr;
};

}  // namespace gui
