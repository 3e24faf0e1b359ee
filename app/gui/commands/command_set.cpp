/*
 * Binds the rows of the command table to the window's actions, running a row's handler on trigger
 * and working out enabled and checked states again when the frame signals a change. Handlers and
 * rules get one shared context, which looks up the document and view anew at each call.
 */
#include "app/gui/commands/command_set.h"

#include <QAction>

#include "app/gui/document/tovrix_doc.h"
#include "app/gui/frame/main_frame.h"
#include "app/gui/views/model_frame.h"
#include "app/gui/views/model_view.h"

CTovrixDoc* CCommandContext::Doc() const {
    return frame.Document();
}

CModelView* CCommandContext::View() const {
    return frame.ModelFrame() ? frame.ModelFrame()->ModelView() : nullptr;
}

bool CCommandContext::Running() const {
    return !frame.Pane().IsRunEnabled();
}

std::int64_t CCommandContext::Steps() const {
    return Doc() ? Doc()->StepCount() : 0;
}

bool CCommandContext::HasElements() const {
    return Doc() && Doc()->HasElements();
}

CCommand::CCommand(const CommandRow& row, CCommandContext& context, QAction* action)
    : QObject(action), m_rRow(row), m_rContext(context), m_pAction(action) {
    if (row.flags & CommandRow::Checkable) action->setCheckable(true);
    if (row.run)
        connect(
            action, &QAction::triggered, this, [this](bool checked) { m_rRow.run(m_rContext, checked); },
            (row.flags & CommandRow::Queued) ? Qt::QueuedConnection : Qt::AutoConnection);
    Refresh();
}

void CCommand::Refresh() {
    // Without a rule, a command is enabled exactly when it has a handler.
    const bool enabled = m_rRow.enabled ? m_rRow.enabled(m_rContext) : m_rRow.run != nullptr;
    if (m_pAction->isEnabled() != enabled) m_pAction->setEnabled(enabled);
    if (m_rRow.checked) {
        const bool checked = m_rRow.checked(m_rContext);
        // setChecked emits toggled, not triggered, so following the state does not run the
        // handler.
        if (m_pAction->isChecked() != checked) m_pAction->setChecked(checked);
    }
}

CCommandSet::CCommandSet(IShell& shell, CMainFrame& frame) : QObject(&frame), m_oContext{shell, frame} {
    for (const CommandRow& row : CommandTable())
        if (QAction* action = frame.Action(row.id))
            m_apCommands.push_back(new CCommand(row, m_oContext, action));
    connect(&frame, &CMainFrame::commandStatesChanged, this, [this] { Refresh(); });
    Refresh();
}

void CCommandSet::Refresh() {
    // A command is a child of its action, so its QPointer turns null when the action is deleted
    // and the entry is skipped.
    for (const QPointer<CCommand>& command : m_apCommands)
        if (command) command->Refresh();
}
