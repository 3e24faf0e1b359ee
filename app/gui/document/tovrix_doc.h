// CTovrixDoc: the shell's model document. A CKorvanDoc with the session of its plug-ins and
// engine, its display part (the model view draws its buffers), the display calls of the tree and
// the notification channel, the group and tag visibility, and the Task commands on the run-control word.
// It knows no window: what changes is told through its notifier, to which the views, the tree and
// the frame subscribe. Created by the application when a model opens, deleted when it closes; GUI thread.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

#include "app/gui/ui_records.h"
#include "app/shell/document_session.h"
#include "runtime/display/doc_display.h"
#include "runtime/document/korvan_doc.h"

class CJsOutputWnd;

// What a document tells its windows. Emitted on the GUI thread, after the change is made.
class CDocNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // The model itself changed (elements, groups, an import).
    void modelChanged();
    // The tree's group and tag lists are to be built anew from the model.
    void groupsChanged();
    // The selection changed.
    void selectionChanged();
    // The number of stored steps may have changed (a step published, results imported or cleared).
    void stepsChanged();
    // A step is shown.
    void stepShown(qint64 step);
    // The result items or what they show changed: the tree reads them again.
    void resultsChanged();
    // Pause, skip or break was asked or let go.
    void runFlagsChanged();
    // A change was made (true) or the document was opened or saved (false).
    void modified(bool modified);
    void titleChanged(const QString& title);
    // The view is asked to look along a direction (0 front, 1 top, 2 left, 3 iso 1, 4 iso 2),
    // to start its interactive pick (-1 asks for the kind), or to read the background colour again.
    void viewDirectionAsked(int direction);
    void pickAsked(int selKind);
    void backColourChanged();
    // What the view shows was generated anew (a section set or ended, a result item chosen).
    void displayChanged();
    // The document is going: whatever draws its buffers lets them go now.
    void closing();
};

class CTovrixDoc : public CKorvanDoc {
public:
    CTovrixDoc();
    ~CTovrixDoc() override;

    CDocNotifier& Notifier() { return m_oNotifier; }
    // The output pane whose command box the Pause command holds; null without one.
    void SetRunControl(CJsOutputWnd* pane) { m_pRunControl = pane; }
    CDocumentSession& Session() { return m_oSession; }
    // Records of the document file whose UI module is not installed; written back unchanged.
    std::vector<gui::UiModuleRecord> m_aKeptUiRecords;
    // The display part: the document's primitive buffers and the views that draw them.
    CDocDisplay& Display() { return *m_pDisplay; }

    // IDispDocument: display work, forwarded to the frame's views.
    void UpdateAllViews(int hint) override;
    void OnModelChanged() override;
    void OnSelectionChanged(const std::uint8_t* colour) override;
    void FitView() override;
    void UpdateStepCombo(std::int64_t step) override;
    void GenResultPrims(bool fromFile) override;
    void RegenShownPrims() override;
    // The shown step again after a result item, a scale or a visibility change, from where the
    // step lives: the result stream (source 0), or the result store's snapshot queue or result
    // file (source 1); the model's faces with the stream's step while neither holds one.
    void RefreshFromResultStore();
    void ShowResultChange();
    void ViewDirection(int direction) { emit m_oNotifier.viewDirectionAsked(direction); }
    // Code 10: the model view's interactive pick (-1 asks for the kind).
    void DoSelPick(int selKind) override { emit m_oNotifier.pickAsked(selKind); }

    // Group and tag lists of the tree, rebuilt from the model (the tree asks CollectGroupTree).
    void RebuildGroupTree() { emit m_oNotifier.groupsChanged(); }
    void ToggleGroup(int group);
    void ToggleTag(int tag);
    QColor GroupColor(int group) const;
    void SetGroupColor(int group, const QColor& colour);
    void RebuildGroupItems() override { RebuildGroupTree(); }
    // Model Visibility Settings (double click on the tree's "Model"): colour mode, unified
    // colour, transparency (the dialog's 0-3) and fractures, shown at once.
    void SetModelColour(int colourMode, std::uint32_t colour, int transparency, bool fractures);

    // The modified flag: set by a model change, a selection change, a finished pick or section;
    // cleared when the document is opened or saved. Closing asks the save question while set.
    void SetModifiedFlag(bool modified = true) override {
        m_bModified = modified;
        emit m_oNotifier.modified(modified);
    }
    bool IsModified() const { return m_bModified; }

    // Result steps: the count of the current result source and showing one step.
    std::int64_t StepCount() const;
    void ShowStep(std::int64_t step);
    void OnTimeStepSlider(int position) { ShowStep(position); }

    // File > Import > Qarn Result: ".msr" opens a result stream (result source 0), ".uvr" or
    // ".uvi" imports the result file pair into the result store (source 1), any case; another
    // extension is refused with string 138. 0 when imported.
    int OnImportResult(const QString& path);
    // After the result store took a file pair: the tree lists its items and the newest step is
    // shown, as after File > Import.
    void ShowImportedSteps();
    // File > Import > Ansys Mesh (32774; ".qdat" files in their own form), Gmsh Mesh (32777),
    // GiD Mesh (32776) and Qarn Particle File (32817): the file replaces the model's mesh, the
    // display is rebuilt and the document's title becomes the file's. The Ansys and Gmsh
    // imports show "File format error." when they read no element. The import's result.
    int OnImportMesh(int command, const QString& path);
    // The title: the file's name without folder and extension, "Untitled" without a file.
    QString Title() const;
    void SetTitle(const QString& title);
    // The file name the result import offers: the document's path (or title) as ".uvr".
    QString ResultFileName() const;

    // Task commands.
    void OnPauseContinue();
    void OnJumpNext();
    void OnCancelTask();
    // A command ended: the break and skip it may have asked for are done with.
    void OnCalcDone() override;
    // The kernel took a break or skip off the run-control word (engine thread).
    void RunFlagsCleared() override;
    bool IsPaused() const { return (m_iRunFlags.load() & tovrix::RUNFLAG_PAUSED) != 0; }
    bool IsSkipRequested() const;
    bool IsBreakRequested() const;
    bool HasElements() const { return GetModelElemCount() > 0; }

private:
    void ResumeFromPause();
    void ReleaseRunButton();

    CDocNotifier m_oNotifier;
    CJsOutputWnd* m_pRunControl = nullptr;
    CDocumentSession m_oSession;
    std::unique_ptr<CDocDisplay> m_pDisplay;
    bool m_bPauseHoldsButton = false;
    bool m_bModified = false;
    QString m_strTitle;
};
