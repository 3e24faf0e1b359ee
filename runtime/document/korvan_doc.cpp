/*
 * Sets up and tears down the records the document shares with the runtime, and carries edits of
 * materials, stages and selections into the model, the display records and the tree. Model edits
 * here run under the model's write lock; SetMaterial and UpdateMatInfo release it before they
 * rebuild the tree, whose entries are gathered under that same lock. Interface materials wait in
 * the document until ApplyMaterials copies them over. Display requests are handed to the display
 * part and do nothing while there is none. Pausing joins a flag in the run-control word with an
 * event, and both must change in a fixed order.
 */
#include "runtime/document/korvan_doc.h"

#include <algorithm>
#include <cstdio>

#include "runtime/document/disp_ctrl.h"
#include "runtime/document/output_window.h"
#include "runtime/document/result_server.h"
#include "runtime/model/model_host.h"
#include "runtime/model/topology.h"

namespace {

// A plain function, since MakeCurrent stores its address in the model host. It carries no
// document, so it must not depend on which one is current.
void ModelOutput(const char* text) {
    OutputTextWnd(text);
}

}  // namespace

// The records keep raw pointers to this document, so it must stay at one address for its whole
// life. They are filled in before the result server is created, because that receives m_oCommon.
CKorvanDoc::CKorvanDoc() {
    m_oCommon.m_pDoc = this;
    m_oCommon.m_pHost = this;
    m_aSelPrim[0].m_pDoc = m_aSelPrim[1].m_pDoc = this;
    m_dem.m_pAux = std::make_unique<DemV::ZOziAux>();

    // The "default" set gets index 0, which is also the initial m_iCurSel, so a new document has a
    // valid current selection from the start. The name map must give the same index as the array.
    CSelections selection(CSelections::SEL_NODES);
    selection.m_strName = "default";
    m_aSelections.Add(selection);
    m_mapSelIndex["default"] = 0;
    m_oDisp.m_bAutoFit = true;

    m_pResultSvr = new UniRst::CUniResultSvr(this, &m_oCommon);
    m_oIndividual.m_pVarSet = m_pResultSvr->GetWorkSet();
}

CKorvanDoc::~CKorvanDoc() {
    // Another document may have become current since, so the host's pointers are cleared only
    // where they still point here.
    if (DemV::ModelHost().m_pModel == &m_dem) DemV::ModelHost().m_pModel = nullptr;
    if (DemV::ModelHost().m_pHost == this) {
        // The language goes with the document: later texts of the runtime read the load one.
        DemV::ModelHost().m_pHost = nullptr;
        DemV::ModelHost().m_iLanguage = 0;
    }
    // Deleted in the destructor's body, while the model and the common record given to the server
    // still exist; members are destroyed only after the body ends.
    delete m_pResultSvr;  // closes the result file pair
    m_pResultSvr = nullptr;
    m_oIndividual.m_pVarSet = nullptr;
}

void CKorvanDoc::MakeCurrent() {
    DemV::CModelHost& host = DemV::ModelHost();
    host.m_pModel = &m_dem;
    host.m_pfnOutputText = &ModelOutput;
    host.m_pHost = this;
    host.m_iLanguage = m_oCommon.m_iLanguage;
}

void CKorvanDoc::ResetRstSvr() {
    // Held over both the reset and the new pointer, so that no other holder of this lock finds
    // m_pVarSet still naming the set from before the reset.
    std::lock_guard lock(m_pResultSvr->m_csResult);
    m_pResultSvr->Reset();
    // Plug-ins that kept the old set read the new one from their individual record.
    m_oIndividual.m_pVarSet = m_pResultSvr->GetWorkSet();
}

bool CKorvanDoc::CopyCurrentSelection(CSelections& out) {
    std::lock_guard lock(m_csSelections);
    // The sign is tested first: -1 cast to unsigned would become a huge index. With one set, index
    // 0 passes, while 1 and -1 return false.
    if (m_iCurSel < 0 || static_cast<std::uint64_t>(m_iCurSel) >= m_aSelections.size()) return false;
    out = m_aSelections[static_cast<std::uint64_t>(m_iCurSel)];
    return true;
}

void CKorvanDoc::AddMaterial(const char* name, int kind, const DemV::CBulkMaterial& material) {
    DemV::CModelWriteLock lock(m_dem);
    // The new index is the count of material information entries, and the bulk list is sized to
    // match, so one number addresses both. With three entries present the group gets m_iMat 3 and
    // m_aMats becomes four long.
    const std::size_t index = m_dem.m_aMatInfo.size();
    DemV::CGroupSet group;
    group.m_strName = name ? name : "";
    group.m_iId = kind;
    group.m_iMat = static_cast<std::int32_t>(index);
    m_dem.m_aGroups.push_back(std::move(group));
    m_dem.m_aMats.resize(index + 1);
    m_dem.m_aMats[index] = material;
    DemV::CMaterialInfo info;
    info.m_strName = name ? name : "";
    m_dem.m_aMatInfo.push_back(info);
}

namespace {

// Material information colour (0x00BBGGRR) of palette entry i mod 40.
std::uint32_t PaletteColor(std::size_t i) {
    // Palette bytes are stored blue, green, red, so the third becomes the low byte: 0x10, 0x20,
    // 0x30 give 0x00102030. Colours repeat after 40 entries, so entry 41 looks like entry 1.
    const std::uint8_t* c = st_aColors[i % 40];
    return static_cast<std::uint32_t>(c[2]) | static_cast<std::uint32_t>(c[1]) << 8 |
           static_cast<std::uint32_t>(c[0]) << 16;
}

// The opacity of an entry never given one: the palette's alpha 0x33, times 100.
constexpr std::uint16_t kPaletteOpacity = 0x33 * 100;

// The four display bytes (blue, green, red, alpha) of material information entry i.
void MatInfoBytes(const DemV::CMaterialInfo& info, std::size_t i, std::uint8_t* quad) {
    // A user colour has red in its low byte. Opacity 5100 gives alpha 51 (0x33) and 25500 gives
    // 255; the cap keeps larger 16-bit values from wrapping in the byte, as 30000 would give 300.
    if (info.m_bCustomColor) {
        const std::uint32_t c = info.m_dwColor;
        SetRgbQuad(quad, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF,
                   static_cast<std::uint8_t>(std::min(info.m_wOpacity / 100, 255)));
    } else {
        const std::uint8_t* c = st_aColors[i % 40];
        SetRgbQuad(quad, c[2], c[1], c[0], 0x33);
    }
}

}  // namespace

void CKorvanDoc::SetMaterial(std::uint64_t index, const char* name, bool userColor, unsigned long color,
                             unsigned short opacity, int, const DemV::CBulkMaterial& material) {
    {
        // The block ends the lock before RebuildGroupItems, which reaches CollectGroupTree and
        // takes the write lock there itself.
        DemV::CModelWriteLock lock(m_dem);
        if (index >= m_dem.m_aGroups.size()) return;
        const std::size_t i = static_cast<std::size_t>(index);
        // Both lists only grow here, and they do so before the reference to the entry is taken, as
        // a resize could leave it dangling.
        if (m_dem.m_aMatInfo.size() <= i) m_dem.m_aMatInfo.resize(i + 1);
        if (m_dem.m_aMats.size() <= i) m_dem.m_aMats.resize(i + 1);
        DemV::CMaterialInfo& info = m_dem.m_aMatInfo[i];
        info.m_strName = name ? name : "";
        info.m_bCustomColor = userColor ? 1 : 0;
        info.m_dwColor = static_cast<std::uint32_t>(color);
        info.m_wOpacity = opacity;
        m_dem.m_aMats[i] = material;
        std::vector<std::uint8_t>& colors = m_oDisplay.m_pGroupColors;
        // Four bytes per group, sized for all groups at once. With five groups the buffer has at
        // least 20 bytes, and index 2 writes bytes 8 to 11.
        if (colors.size() < 4 * m_dem.m_aGroups.size()) colors.resize(4 * m_dem.m_aGroups.size(), 0);
        MatInfoBytes(info, i, &colors[4 * i]);
    }
    RebuildGroupItems();
}

void CKorvanDoc::UpdateMatInfo() {
    {
        DemV::CModelWriteLock lock(m_dem);
        const std::size_t n = m_dem.m_aGroups.size();
        // The old length is kept because the loop gives the palette opacity only to entries added
        // by the resize; earlier ones keep their opacity.
        const std::size_t had = m_dem.m_aMatInfo.size();
        m_dem.m_aMatInfo.resize(n);
        m_dem.m_aMats.resize(n);
        std::vector<std::uint8_t>& colors = m_oDisplay.m_pGroupColors;
        colors.assign(4 * n, 0);
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint8_t* c = st_aColors[i % 40];
            SetRgbQuad(&colors[4 * i], c[2], c[1], c[0], 0x33);
            DemV::CMaterialInfo& info = m_dem.m_aMatInfo[i];
            // The top byte carries the alpha 0x33 here, so readers that want only the colour must
            // mask it off, as GroupDisplayColor does.
            info.m_dwColor = PaletteColor(i) | 0x33u << 24;
            if (i >= had) info.m_wOpacity = kPaletteOpacity;
            DemV::CGroupSet& group = m_dem.m_aGroups[i];
            group.m_iMat = static_cast<std::int32_t>(i);
            char text[64];
            // Only the short prefix goes through the fixed buffer; the group name is joined as a
            // string, so its length does not matter. Group "rock" at index 0 becomes mat #1:
            // "rock".
            std::snprintf(text, sizeof text, "mat #%d: \"", static_cast<int>(i + 1));
            info.m_strName = text + group.m_strName + "\"";
        }
    }
    RebuildGroupItems();
}

void CKorvanDoc::UpdateMatColor() {
    DemV::CModelWriteLock lock(m_dem);
    const std::size_t n = m_dem.m_aMatInfo.size();
    std::vector<std::uint8_t>& colors = m_oDisplay.m_pGroupColors;
    // Sized to the longer of the two lists, so both loops stay inside it: three entries and five
    // groups give 20 bytes, the last eight filled from the palette.
    colors.assign(4 * std::max(n, m_dem.m_aGroups.size()), 0);
    for (std::size_t i = 0; i < n; ++i) MatInfoBytes(m_dem.m_aMatInfo[i], i, &colors[4 * i]);
    // Groups past the material information (none after UpdateMatInfo) keep the palette's.
    for (std::size_t i = n; i < m_dem.m_aGroups.size(); ++i) {
        const std::uint8_t* c = st_aColors[i % 40];
        SetRgbQuad(&colors[4 * i], c[2], c[1], c[0], 0x33);
    }
}

bool CKorvanDoc::SetGroupUserColor(int group, std::uint32_t color) {
    DemV::CModelWriteLock lock(m_dem);
    if (group < 0 || static_cast<std::size_t>(group) >= m_dem.m_aGroups.size()) return false;
    const std::size_t g = static_cast<std::size_t>(group);
    if (m_dem.m_aMatInfo.size() <= g) m_dem.m_aMatInfo.resize(g + 1);
    DemV::CMaterialInfo& info = m_dem.m_aMatInfo[g];
    info.m_bCustomColor = 1;
    // The entry keeps the colour without its top byte, while the display bytes take that byte as
    // alpha. So 0x00FF8000 shows red 0, green 128, blue 255, alpha 0. The stored opacity is
    // untouched, and UpdateMatColor later derives the alpha from it.
    info.m_dwColor = color & 0xFFFFFF;
    std::vector<std::uint8_t>& colors = m_oDisplay.m_pGroupColors;
    if (colors.size() < 4 * m_dem.m_aGroups.size()) colors.resize(4 * m_dem.m_aGroups.size(), 0);
    SetRgbQuad(&colors[4 * g], color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF,
               static_cast<std::uint8_t>(color >> 24));
    return true;
}

std::uint32_t CKorvanDoc::GroupDisplayColor(int group) const {
    // A negative group counts as group 0, and a group without material information falls back to
    // the palette, so there is an answer for every number.
    if (group < 0) group = 0;
    const std::size_t g = static_cast<std::size_t>(group);
    if (g < m_dem.m_aMatInfo.size()) return m_dem.m_aMatInfo[g].m_dwColor & 0xFFFFFF;
    return PaletteColor(g);
}

void CKorvanDoc::RebuildGroupItems() {
    CDispCtrl* tree = m_oCommon.m_pDispCtrl;
    if (!tree) return;
    std::vector<CTreeVisEntry> groups, tags;
    CollectGroupTree(groups, tags);
    tree->CreateGrpTree(groups, tags);
}

void CKorvanDoc::ApplyDisplaySettings() {
    CDisplayRecords& d = m_oDisplay;
    d.m_iModelColorMode = m_iColorMode;
    d.m_crModelColor = m_crUniform;
    // The document keeps "Transparent" as 8; the view numbers the dialog's choices 0 to 3.
    d.m_iTransparency = m_iTransparency == 8 ? 3 : m_iTransparency;
    d.m_bShowFractures = m_bShowFractures ? 1 : 0;
    d.m_iFrameColorMode = m_iFrameColorMode;
    d.m_crFrameColor = m_crFrame;
    // Linear, quadric and contour rendering are the colour maps 0, 1 and 2.
    const int mode = m_oDisp.m_iRenderMode;
    // A render mode outside 0 to 2 falls back to map 1.
    d.m_iColorMap = mode >= 0 && mode <= 2 ? mode : 1;
}

void CKorvanDoc::AddInterMaterial(const char* name, int materialA, int materialB,
                                  const DemV::CBulkMaterial& material) {
    CInterMaterialEntry entry;
    entry.m_strName = name ? name : "";
    // The cast assigns the CBulkMaterial part alone. The two material numbers are set after it, so
    // the copy cannot overwrite them.
    static_cast<DemV::CBulkMaterial&>(entry.m_oMaterial) = material;
    entry.m_oMaterial.m_iMat1 = materialA;
    entry.m_oMaterial.m_iMat2 = materialB;
    m_aInterMaterials.push_back(std::move(entry));
}

void CKorvanDoc::SetInterMaterial(std::uint64_t index, const char* name, int materialA, int materialB,
                                  const DemV::CBulkMaterial& material) {
    if (index >= m_aInterMaterials.size()) return;
    CInterMaterialEntry& entry = m_aInterMaterials[index];
    entry.m_strName = name ? name : "";
    static_cast<DemV::CBulkMaterial&>(entry.m_oMaterial) = material;
    entry.m_oMaterial.m_iMat1 = materialA;
    entry.m_oMaterial.m_iMat2 = materialB;
}

void CKorvanDoc::ApplyMaterials() {
    DemV::CModelWriteLock lock(m_dem);
    // Clearing first makes repeated calls give the same list instead of duplicates; an empty
    // document list leaves the model with no interface materials.
    m_dem.m_aIntMats.Clear();
    for (const CInterMaterialEntry& entry : m_aInterMaterials) m_dem.m_aIntMats.Add(entry.m_oMaterial);
}

void CKorvanDoc::AddStage(const char* name, const DemV::CCalcCtrl& control, const CStatumStressData& stress) {
    // The name goes to the document and the blocks to the model, so both lists must grow together
    // for an index to mean the same stage in each.
    m_astrStages.emplace_back(name ? name : "");
    DemV::CModelWriteLock lock(m_dem);
    m_dem.m_aStages.emplace_back();
    m_dem.m_aStages.back().m_oCtrl = control;
    m_dem.m_aStages.back().m_oStrata = stress;
}

void CKorvanDoc::OnSelectionChanged(const std::uint8_t* colour) {
    // The colour is taken before the selection is looked up, so it stays set even when no current
    // set exists and the markers are left as they were.
    if (colour) std::copy(colour, colour + 4, m_pSelPrim->m_aColor);
    CSelections selection;
    // Working on a copy lets the selection lock go before the draw lock is taken, so the two are
    // never held together here.
    if (!CopyCurrentSelection(selection)) return;
    DemV::CModelDrawLock lock(m_dem);
    if (selection.m_eType == CSelections::SEL_INTERFACES) {
        // A channel holds element entries, never an interface index list: it gets no markers.
        const std::vector<std::uint32_t> none;
        m_pSelPrim->GenPrims(selection.m_eType, &none);
        return;
    }
    m_pSelPrim->GenPrims(selection.m_eType, &selection);
}

std::int64_t CKorvanDoc::AddPluginGroup(const char* name) {
    m_astrPluginGroups.emplace_back(name ? name : "");
    return static_cast<std::int64_t>(m_astrPluginGroups.size()) - 1;
}

std::int64_t CKorvanDoc::AddPlugin(std::int64_t group, void* module, const char* text, const char* text2,
                                   const char* text3) {
    CPluginEntry entry;
    entry.m_nGroup = group;
    entry.m_hModule = module;
    entry.m_strText = text ? text : "";
    entry.m_strText2 = text2 ? text2 : "";
    entry.m_strText3 = text3 ? text3 : "";
    m_aPlugins.push_back(std::move(entry));
    return static_cast<std::int64_t>(m_aPlugins.size()) - 1;
}

void CKorvanDoc::RequestPause() {
    // The event is reset before the bit is set. The other way round, a waiter could see the pause
    // while the event was still signalled and spin instead of sleeping.
    m_hResumeEvent.Reset();
    m_iRunFlags.fetch_or(tovrix::RUNFLAG_PAUSED);
}

void CKorvanDoc::Continue() {
    // The bit is cleared before the event is set, so a woken waiter finds the pause over and
    // leaves its loop.
    m_iRunFlags.fetch_and(~tovrix::RUNFLAG_PAUSED);
    m_hResumeEvent.Set();
}

std::uint64_t CKorvanDoc::GetModelElemCount() const {
    return m_dem.m_aElems.size();
}

std::uint64_t CKorvanDoc::GetModelNodeCount() const {
    return m_dem.m_aNodes.size();
}

int CKorvanDoc::ShowMessage(const std::string& text, const std::string& caption, int buttons) {
    if (m_fnMessageBox) return m_fnMessageBox(text, caption, buttons);
    return MessageToStderr(text, caption, buttons);
}

int CKorvanDoc::MessageToStderr(const std::string& text, const std::string& caption, int buttons) {
    // Nothing here waits for a user: the text is flushed at once and the answer follows from the
    // buttons alone.
    if (caption.empty())
        std::fprintf(stderr, "%s\n", text.c_str());
    else
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    return tovrix::DefaultMessageAnswer(buttons);
}

void CKorvanDoc::OutputText(const std::string& text) {
    OutputTextWnd(text);
}

void CKorvanDoc::RaiseScriptError(const std::string& text) {
    if (m_fnRaiseScriptError)
        m_fnRaiseScriptError(text);
    else
        OutputTextWnd(text);
}

void CKorvanDoc::WaitWhilePaused() {
    // Only the pause bit is tested, so a break requested during a pause does not by itself end the
    // wait.
    while (m_iRunFlags.load(std::memory_order_acquire) & tovrix::RUNFLAG_PAUSED) {
        m_hResumeEvent.Wait(100);  // re-test: a pause may end without the event in between
    }
}

void CKorvanDoc::UpdateAllViews(int hint) {
    if (m_pDisplayPart) m_pDisplayPart->UpdateAllViews(hint);
}

void CKorvanDoc::CollectGroupTree(std::vector<CTreeVisEntry>& groups, std::vector<CTreeVisEntry>& tags) {
    // A write lock although this mostly reads, because AddTag may change the model. Entries are
    // appended, so the caller passes empty lists to get just the current ones.
    DemV::CModelWriteLock lock(m_dem);
    if (!m_dem.m_aElems.empty() && (!m_dem.m_pTags || m_dem.m_pTags->size() == 0)) m_dem.AddTag(nullptr);
    for (const DemV::CGroupSet& g : m_dem.m_aGroups) groups.push_back({g.m_strName, g.m_bShow != 0});
    if (m_dem.m_pTags)
        for (std::size_t i = 0; i < m_dem.m_pTags->size(); ++i) {
            const DemV::CTagInfo& t = (*m_dem.m_pTags)[i];
            tags.push_back({t.m_strName, t.m_bShow != 0});
        }
}

void CKorvanDoc::GenResultPrimsAndRedraw(bool fromFile) {
    if (m_pResultSvr) {
        std::lock_guard lock(m_pResultSvr->m_csResult);
        // The qualified call bypasses an override in a derived document and goes straight to the
        // display part.
        CKorvanDoc::GenResultPrims(fromFile);
    } else {
        CKorvanDoc::GenResultPrims(fromFile);
    }
    // Called after the result lock's block has ended, so this function does not hold its own lock
    // during the redraw.
    CKorvanDoc::UpdateAllViews(0);
}

void CKorvanDoc::OnModelChanged() {
    if (m_pDisplayPart) m_pDisplayPart->OnModelChanged();
}

void CKorvanDoc::RedrawModel() {
    if (m_pDisplayPart) m_pDisplayPart->RedrawModel();
}

void CKorvanDoc::GenDrawLines() {
    if (m_pDisplayPart) m_pDisplayPart->GenDrawLines();
}

void CKorvanDoc::FitView() {
    if (m_pDisplayPart) m_pDisplayPart->FitView();
}

void CKorvanDoc::GenResultPrims(bool fromFile) {
    if (m_pDisplayPart) m_pDisplayPart->GenResultPrims(fromFile);
}

void ResetDocumentResults(IKernelCommon* common) {
    if (!common) return;
    // The tree is preferred, and with neither tree nor document nothing happens. As the call
    // waits, the caller must not hold a lock that the GUI thread needs to finish the reset, or
    // both would stall.
    if (common->m_pDispCtrl)
        common->m_pDispCtrl->NotifyExtCall(NotifyResetResults | NotifyWaitFlag, 0);
    else if (common->m_pDoc)
        common->m_pDoc->ResetRstSvr();
}
