// The main window's commands: each a small object on its QAction with its handler and the rules
// of its state (enabled, checked), made from one row of the command table (command_table.cpp).
// The states are read again whenever the window says they may have changed (the document's
// signals, the run state, the focus), never on a timer. GUI thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class CMainFrame;
class CModelView;
class CTovrixDoc;
class IShell;

// What a command's handler and rules see.
struct CCommandContext {
    IShell& shell;
    CMainFrame& frame;

    CTovrixDoc* Doc() const;
    CModelView* View() const;  // the open model's view, or null
    // A command (a script, a solve) runs in the engine.
    bool Running() const;
    std::int64_t Steps() const;
    bool HasElements() const;
};

struct CommandRow {
    enum Flags : unsigned {
        Queued = 1,     // runs once the menu or button that asked for it is done with its event
        Checkable = 2,  // the action carries a check mark (set by `checked`, or by the person)
    };
    int id;
    // Null: the command shows and follows its rule, and does nothing yet.
    std::function<void(CCommandContext&, bool checked)> run;
    std::function<bool(const CCommandContext&)> enabled;  // null: always enabled
    std::function<bool(const CCommandContext&)> checked;  // null: the mark is the person's
    unsigned flags = 0;
};

// Every command of the main window, in the order of the menus.
const std::vector<CommandRow>& CommandTable();

class CCommand : public QObject {
public:
    // A child of its action: it goes with it.
    CCommand(const CommandRow& row, CCommandContext& context, QAction* action);
    void Refresh();
    int Id() const { return m_rRow.id; }

private:
    const CommandRow& m_rRow;
    CCommandContext& m_rContext;
    QAction* m_pAction;
};

class CCommandSet : public QObject {
public:
    // Puts each row of the table on the frame's action of its id, and follows the frame's
    // command-state signal.
    CCommandSet(IShell& shell, CMainFrame& frame);
    void Refresh();
    const CCommandContext& Context() const { return m_oContext; }

private:
    CCommandContext m_oContext;
    std::vector<QPointer<CCommand>> m_apCommands;
};
