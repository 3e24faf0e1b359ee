// CKorvanDoc: the model document without its windows. One per open model; the shell creates
// it (the GUI shell derives its own class from it) and destroys it when the model closes.
// It owns the shared model m_dem, the result store m_pResultSvr, the named selections, the
// plug-in menu registry, the run-control word m_iRunFlags with its resume event, and the host
// records that plug-ins and the kernel receive. It is the host services of the kernel and the
// plug-ins: message boxes, the output window, the run-control word and script errors.
//
// Threads: the data here belongs to the GUI thread (the console's main thread), except m_dem
// (rewritten on the engine thread under the model's sections), the selection sets (read by the
// engine thread, under m_csSelections), the result store (its own locks) and the run-control
// word (atomic; set by the shell, tested and cleared by the engine thread and the kernel's stop
// poll).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/event.h"
#include "runtime/document/disp_document.h"
#include "runtime/document/display_records.h"
#include "runtime/document/dynamic_result.h"
#include "runtime/document/selection_primitives.h"
#include "runtime/model/model.h"
#include "runtime/model/selections.h"
#include "tovrix/host_services.h"
#include "tovrix/kernel_common.h"

namespace UniRst {
class CUniResultSvr;
}
struct CTreeVisEntry;

class CKorvanDoc : public IDispDocument, public tovrix::IHostServices {
public:
    // An interface material kept with the document until ApplyMaterials copies it to the model.
    struct CInterMaterialEntry {
        std::uint8_t m_bFlag = 0;
        std::string m_strName;
        DemV::CInterMaterial m_oMaterial;
    };

    // A contact set waiting to be applied to the model: kind 0 every face pair a contact, 1 the
    // pairs between different groups, 2 the pairs between group A and group B, 3 the listed faces.
    struct CContactSet {
        std::string m_strName;
        std::uint8_t m_cKind = 255;
        std::int32_t m_iGroupA = -1;
        std::int32_t m_iGroupB = -1;
        std::vector<std::uint32_t> m_aFaces;  // indices into the model's topology face list
    };

    // A plug-in menu entry; the shell numbers m_nCommand when it builds its menu.
    struct CPluginEntry {
        std::int64_t m_nGroup = 0;
        unsigned m_nCommand = 0;
        void* m_hModule = nullptr;
        std::string m_strText, m_strText2, m_strText3;
    };

    CKorvanDoc();
    ~CKorvanDoc() override;
    CKorvanDoc(const CKorvanDoc&) = delete;
    CKorvanDoc& operator=(const CKorvanDoc&) = delete;

    // Makes this the current document of the runtime model (its model, output window and
    // language); the destructor clears it again.
    void MakeCurrent();

    // The path of the document file ("" for a new model); the result file pair is named after it.
    void SetPathName(const std::string& path) { m_strPathName = path; }

    // The runtime part of the document file (document_stream.cpp): settings, document records and
    // the model. SaveDoc returns 1; the caller tests the stream. LoadDoc returns 0 when read and
    // applied; otherwise it has shown the message and the document is unchanged.
    int SaveDoc(std::ostream& out);
    int LoadDoc(std::istream& in);

    // The binary result stream on the model (dynamic_result.cpp). ImportDynamicResult: 0 ready;
    // 1 cannot be opened or a format error, 2 does not fit the model, 3 not a result stream,
    // 4 no frame, 5 a version not supported; after a failure the stream is closed and the user
    // has been told. SetDynResultEx shows a step and, with stageFlag, applies its stage's group
    // removals and additions (with their cut planes) to the model's visibility.
    int ImportDynamicResult(const char* path);
    int GenDynResult();
    // After a successful import: the stream becomes the shown result (result source 0), the
    // tree lists its variables, the shown variable (kept when the stream has it, else the first)
    // is shown as contours and the last frame is shown, as a committed step is.
    void ShowImportedStream();
    // Shows frame step (clamped to the frames) of the open stream with the shown variable.
    // Nothing while no stream is open or the result store is the shown source.
    void ShowStreamFrame(std::int64_t step);
    void SetDynResultEx(std::uint64_t step, int column, bool stageFlag, bool regenerate, int reserved,
                        const std::vector<bool>* groupVisibility);
    // Applies the pending contact sets to the model's clone nodes and contacts: 128 and nothing
    // done while none are pending, else the model's result (0 clears the pending mark).
    int ApplyCloneNodesAndContacts();
    // Shows a result. From the result stream (result source 0): the step and column through
    // SetDynResultEx, with hide the stage's group changes (the groups' own shown flags are put
    // back afterwards), or the model alone while no stream is open. From the result store
    // (source 1): the document's shown step, from the snapshot queue or the result file, under
    // the store's result lock; the model while the store holds no step.
    void SetDynResult(std::uint64_t step, int column, bool hide, bool regenerate, int stageFlag);
    // Rebuilds what the views show after the way of drawing changed (a section, a cut): the shown
    // step of the result store in contours while results are shown, else the model with the open
    // stream's shown frame.
    // Virtual: a shell learns from it that what the view shows changed (a section set or ended).
    virtual void RegenShownPrims();
    // The shell's modified flag (the save question on closing); a document without a shell keeps
    // none.
    virtual void SetModifiedFlag(bool modified = true) { (void)modified; }
    // Converts the result exchange text at textPath into a result stream at streamPath for this
    // model (result_exchange.cpp). 0 when every step was written, 402 otherwise.
    int Gre2Msr(const char* textPath, const char* streamPath);
    // Code 5: the colour (when given) of the current marker set, whose vertices are then rebuilt
    // from the current selection.
    void OnSelectionChanged(const std::uint8_t* colour) override;
    void SwapSelPrim() { std::swap(m_pSelPrim, m_pSelPrimAlt); }

    // Rebuilds the model primitives through the display part.
    virtual void GenPrim(bool regenerate) {
        if (m_pDisplayPart) m_pDisplayPart->GenPrim(regenerate);
    }

    // Empties the result store and makes its new working set the current result set.
    void ResetRstSvr() override;
    virtual void OnCalcDone() override {}

    // Appends a group named name (second field kind) whose material is a copy of material.
    void AddMaterial(const char* name, int kind, const DemV::CBulkMaterial& material);
    // Material information of group index: name, user-colour flag, colour (0x00BBGGRR) and
    // opacity (percent times 255, 0-25500), bulk material index a copy of material; its display
    // colour follows and the tree's groups are rebuilt. The int is not used. The caller passes an
    // index below the group count; a larger one changes nothing.
    void SetMaterial(std::uint64_t index, const char* name, bool userColor, unsigned long color,
                     unsigned short opacity, int reserved, const DemV::CBulkMaterial& material);
    // The material information and the bulk materials sized to the groups, each group its own
    // material, named "mat #%d: \"%s\"", and every colour the palette's (user colours too; the
    // user-colour flag stays); the group colours follow, alpha 0x33. The tree's groups follow.
    void UpdateMatInfo();
    // The group colours from the material information: a user colour with its opacity / 100 as
    // alpha, the palette's otherwise.
    void UpdateMatColor();
    // A colour chosen for group g (0x00BBGGRR): its material information takes it as a user
    // colour and the group's display colour becomes it, alpha 0. False for no such group.
    bool SetGroupUserColor(int group, std::uint32_t color);
    // The colour group g shows (0x00BBGGRR): its material information's, or the palette's.
    std::uint32_t GroupDisplayColor(int group) const;
    // The model-view settings of the document (colour mode, unified colour, transparency,
    // fractures, frame colours and the render mode's colour map) given to the display records.
    void ApplyDisplaySettings();
    // The group and tag items of the tree of m_oCommon again, after the material information
    // changed (the GUI's document also refreshes its tree widget).
    virtual void RebuildGroupItems();
    void AddInterMaterial(const char* name, int materialA, int materialB,
                          const DemV::CBulkMaterial& material);
    // Replaces entry index (its flag stays); an index past the list changes nothing.
    void SetInterMaterial(std::uint64_t index, const char* name, int materialA, int materialB,
                          const DemV::CBulkMaterial& material);
    // Replaces the model's interface materials by the document's, in list order.
    void ApplyMaterials();
    // Appends a calculation stage with copies of the control and stratum-stress blocks.
    void AddStage(const char* name, const DemV::CCalcCtrl& control, const CStatumStressData& stress);

    // A copy of the current selection set m_aSelections[m_iCurSel] under m_csSelections; false,
    // with out untouched, when the current index names no set.
    bool CopyCurrentSelection(CSelections& out);

    std::int64_t AddPluginGroup(const char* name);
    std::int64_t AddPlugin(std::int64_t group, void* module, const char* text, const char* text2,
                           const char* text3);

    // Run control, as the shell's Task commands do it.
    void RequestBreak() { m_iRunFlags.fetch_or(tovrix::RUNFLAG_BREAK); }
    void RequestSkip() { m_iRunFlags.fetch_or(tovrix::RUNFLAG_BREAK | tovrix::RUNFLAG_SKIP); }
    void RequestPause();
    void Continue();

    // IDispDocument
    CDispDocState& DispState() override { return m_oDisp; }
    UniRst::CUniResultSvr* ResultServer() override { return m_pResultSvr; }
    std::uint64_t GetModelElemCount() const override;
    std::uint64_t GetModelNodeCount() const override;
    std::string GetDocPath() const override { return m_strPathName; }
    // Display work goes to the display part when the shell gave one; without it nothing is built.
    void UpdateAllViews(int hint) override;
    void OnModelChanged() override;
    void RedrawModel() override;
    void GenDrawLines() override;
    void FitView() override;
    void GenResultPrims(bool fromFile) override;
    // The entries of the tree's group and tag items, read under the model lock; a model with
    // elements and no tag gets the default tag ("General") first.
    void CollectGroupTree(std::vector<CTreeVisEntry>& groups, std::vector<CTreeVisEntry>& tags);
    // The result primitives built under the result store's section (recursive: a step shown by
    // the store already holds it), then every view redrawn; what the shells' documents do.
    void GenResultPrimsAndRedraw(bool fromFile);
    // The display part (not owned); it must outlive its use or be reset to null first.
    void SetDisplayPart(IDocDisplayPart* part) { m_pDisplayPart = part; }
    IDocDisplayPart* GetDisplayPart() const { return m_pDisplayPart; }

    // IHostServices
    int ShowMessage(const std::string& text, const std::string& caption, int buttons) override;
    // A box without a window: the text (after its caption) on stderr, the buttons' default answer.
    static int MessageToStderr(const std::string& text, const std::string& caption, int buttons);
    void OutputText(const std::string& text) override;
    std::atomic<int>* RunFlags() override { return &m_iRunFlags; }
    void RaiseScriptError(const std::string& text) override;
    // Waits on the resume event while the pause bit is set; holds no lock.
    void WaitWhilePaused() override;

    // How the shell shows message boxes and raises script errors. Without them a message box
    // prints to stderr and answers with its default button; a script error is printed.
    std::function<int(const std::string& text, const std::string& caption, int buttons)> m_fnMessageBox;
    std::function<void(const std::string& text)> m_fnRaiseScriptError;

    // Host records handed to every plug-in (the shell fills the view and tree fields).
    IKernelCommon m_oCommon;
    IKernelIndividual m_oIndividual;

    DemV::ZOzi m_dem;
    UniRst::CUniResultSvr* m_pResultSvr = nullptr;
    std::atomic<int> m_iRunFlags{0};
    tovrix::Event m_hResumeEvent{tovrix::Event::ResetMode::Manual, false};

    CDispDocState m_oDisp;
    // Buffers, legend, drawing sets, colours and boxes of the display (GUI thread; the drawing
    // sets have their own locks).
    CDisplayRecords m_oDisplay;
    // Selection markers: the current set and a spare, both reading this document's model.
    CSelectionPrimitives m_aSelPrim[2];
    CSelectionPrimitives* m_pSelPrim = &m_aSelPrim[0];
    CSelectionPrimitives* m_pSelPrimAlt = &m_aSelPrim[1];
    // The selection sets and the current index: the GUI thread edits them and the engine thread
    // reads them, both under m_csSelections (held for the copy or the edit only).
    std::mutex m_csSelections;
    int m_iCurSel = 0;
    DemV::CSelArray m_aSelections;
    std::map<std::string, int> m_mapSelIndex;
    bool m_bContactsPending = false;
    std::vector<CInterMaterialEntry> m_aInterMaterials;
    std::vector<CContactSet> m_aContactSets;
    CDynResultRecord m_oDynResult;
    std::string m_strDynResultPath;
    bool m_bStageShown = false;  // the shown step has its stage applied
    // Display settings kept in the document file beside those of m_oDisp.
    bool m_bShowFractures = false;
    int m_iColorMode = 0;       // 0 colour by material, 1 unified colour
    int m_iFrameColorMode = 1;  // 0 element colours, 1 m_crFrame
    int m_iTransparency = 0;    // 0 opaque, 1 semitransparent (fast), 2 semitransparent, 8 transparent
    std::uint32_t m_crUniform = 0xC0C0C0;
    std::uint32_t m_crFrame = 0xFFFFFF;
    int m_iSelDrawMode = 0;
    std::int32_t m_aiReserved[2] = {0, -1};
    double m_vSceneMin[3] = {3.4028234663852886e38, 3.4028234663852886e38, 3.4028234663852886e38};
    double m_vSceneMax[3] = {-3.4028234663852886e38, -3.4028234663852886e38, -3.4028234663852886e38};
    std::vector<std::string> m_astrStages;
    std::string m_strDocNote;
    std::vector<std::string> m_astrPluginGroups;
    std::vector<CPluginEntry> m_aPlugins;

    // Set by LoadDoc: the next model change keeps the material information read with the model
    // (its user colours) and takes the group colours from it.
    bool m_bMatInfoLoaded = false;

private:
    std::string m_strPathName;
    IDocDisplayPart* m_pDisplayPart = nullptr;
};

// Empties the document's result store from the engine thread: through the tree on the GUI
// thread (waiting until it is done), or at once when the document has no tree. The next
// committed step then starts a new result set and a new file pair.
void ResetDocumentResults(IKernelCommon* common);
