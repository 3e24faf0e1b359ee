// Toolbar customisation: the layout of each toolbar (its buttons in order, each shown or
// hidden), user toolbars, the Customize dialog that edits them, and their keeping in the
// settings under Workspace/Toolbars (so Reset Layout forgets them too). GUI thread.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QComboBox;
class QListWidget;
class QPushButton;
class QSettings;

namespace gui {

// One button of a toolbar: a command id (0 a separator), whether it is shown, and the user image
// it shows instead of the command's own (-1 none; user toolbars only).
struct ToolbarEntry {
    int id = 0;
    bool shown = true;
    int image = -1;
    bool operator==(const ToolbarEntry&) const = default;
};

struct ToolbarLayout {
    QString name;     // object name of the toolbar ("Standard", "ResultSteps", "User1", ...)
    QString caption;  // its title
    bool user = false;
    std::vector<ToolbarEntry> entries;
    bool operator==(const ToolbarLayout&) const = default;
};

// User toolbars take the names User1 to User10 (the ten ids a frame allows).
constexpr int kMaxUserToolbars = 10;

// Writes every layout; reads them back over the built-in defaults (a built-in toolbar keeps its
// default layout while nothing is stored for it; stored ids it does not know are dropped).
void SaveToolbarLayouts(QSettings& profile, const std::vector<ToolbarLayout>& layouts);
std::vector<ToolbarLayout> LoadToolbarLayouts(QSettings& profile, const std::vector<ToolbarLayout>& defaults,
                                              const std::function<bool(int id)>& known);

// The Customize dialog over a copy of the layouts. command(id) gives the action of a command
// (its text and icon); commands lists what the Add box offers for user toolbars.
class CDlgCustomizeToolbars : public QDialog {
public:
    CDlgCustomizeToolbars(std::vector<ToolbarLayout> layouts, std::vector<ToolbarLayout> defaults,
                          std::vector<int> commands, std::function<QAction*(int id)> command,
                          QWidget* parent = nullptr);
    const std::vector<ToolbarLayout>& Layouts() const { return m_aLayouts; }
    // The user images (16 x 16) a button of a user toolbar may show.
    void SetUserImages(std::vector<QIcon> images);
    QComboBox* ImageBox() const { return m_pImage; }

    QListWidget* ToolbarList() const { return m_pBars; }
    QListWidget* ButtonList() const { return m_pButtons; }
    QComboBox* CommandBox() const { return m_pCommands; }
    // The dialog's actions, as its buttons run them.
    void MoveUp();
    void MoveDown();
    void NewToolbar(const QString& caption);
    void DeleteToolbar();
    void ResetToolbar();
    void AddCommand();
    void RemoveButton();

private:
    ToolbarLayout* Current();
    void FillBars();
    void FillButtons();
    void UpdateButtons();
    void Move(int by);
    bool Removable(const ToolbarLayout& bar, int id) const;

    std::vector<ToolbarLayout> m_aLayouts, m_aDefaults;
    std::vector<int> m_aCommands;
    std::function<QAction*(int)> m_fnCommand;
    QListWidget* m_pBars = nullptr;
    QListWidget* m_pButtons = nullptr;
    QComboBox* m_pCommands = nullptr;
    QComboBox* m_pImage = nullptr;
    std::vector<QIcon> m_aUserImages;
    QPushButton *m_pUp = nullptr, *m_pDown = nullptr, *m_pNew = nullptr, *m_pDelete = nullptr,
                *m_pReset = nullptr, *m_pAdd = nullptr, *m_pRemove = nullptr;
    bool m_bFilling = false;
};

}  // namespace gui
