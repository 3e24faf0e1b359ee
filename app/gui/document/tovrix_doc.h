// CTovrixDoc: the shell's model document. A CKorvanDoc with the session of its plug-ins and
// engine, its display part (the model view draws its buffers), the display calls of the tree and
// the notification channel, the group and tag visibility, and the Task commands on the run-control word.
// Created by the application when a model opens, deleted when it closes; GUI thread.
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>
#include <memory>

#include "app/gui/ui_records.h"
#include "app/shell/document_session.h"
#include "runtime/display/doc_display.h"
#include "runtime/document/korvan_doc.h"

class CMainFrame;
class CModelFrame;

class CTovrixDoc : public CKorvanDoc {
public:
    CTovrixDoc(CMainFrame* mainFrame);
    ~CTovrixDoc() override;

    void SetModelFrame(CModelFrame* frame) { m_pModelFrame = frame; }
    CModelFrame* ModelFrame() const { return m_pModelFrame; }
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
    // The shown step again after a result item, a scale or a visibility change, from where the
    // step lives: the result stream (source 0), or the result store's snapshot queue or result
    // file (source 1); the model's faces with the stream's step while neither holds one.
    void RefreshFromResultStore();
    void ShowResultChange();
    void ViewDirection(int direction);  // 0 front, 1 top, 2 left, 3 iso 1, 4 iso 2
    // Code 10: the model view's interactive pick (-1 asks for the kind).
    void DoSelPick(int selKind) override;

    // Group and tag lists of the tree, rebuilt from the model.
    void RebuildGroupTree();
    void ToggleGroup(int group);
    void ToggleTag(int tag);
    QColor GroupColor(int group) const;
    void SetGroupColor(int group, const QColor& colour);
    void RebuildGroupItems() override { RebuildGroupTree(); }
    // Model Visibility Settings (double click on the tree's "Model"): colour mode, unified
    // colour, transparency and fractures, shown at once.
    void OnViewModelColor();

    // The modified flag: set by a model change, a selection change, a finished pick or section;
    // cleared when the document is opened or saved. Closing asks the save question while set.
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }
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
    bool IsPaused() const { return (m_iRunFlags.load() & tovrix::RUNFLAG_PAUSED) != 0; }
    bool IsSkipRequested() const;
    bool IsBreakRequested() const;
    bool HasElements() const { return GetModelElemCount() > 0; }

private:
    void ResumeFromPause();
    void ReleaseRunButton();

    CMainFrame* m_pMainFrame = nullptr;
    CModelFrame* m_pModelFrame = nullptr;
    CDocumentSession m_oSession;
    std::unique_ptr<CDocDisplay> m_pDisplay;
    bool m_bPauseHoldsButton = false;
    bool m_bModified = false;
    QString m_strTitle;
};
