/*
 * Builds the vertex, colour and texture buffers in the document's display records from the model
 * and its results, and tells the registered views about changes. A model change refreshes the work
 * areas and the frame edges, then goes either to BuildModel or, when results are shown, to
 * GenPrimRst for a step in memory or GenPrimUvr for one read back from file. Those two wrap their
 * data as CStepValues and share BuildResult; all paths fill the buffers through Build. Raw values
 * first travel in the texture coordinates and are scaled to the colour range afterwards. Nested
 * calls take the model draw lock and m_csResult again, so both must allow one thread to hold them
 * repeatedly.
 */
#include "runtime/display/doc_display.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "runtime/display/colour_maps.h"
#include "runtime/display/prim_walk.h"
#include "runtime/document/binary_io.h"
#include "runtime/document/dynamic_result.h"
#include "runtime/document/korvan_doc.h"
#include "runtime/document/result_server.h"

namespace {

// Variables of one frame of the model's result stream, each a component: per element the
// variable's stored values ('c' bytes as signed 8-bit numbers); a variable of one value per
// element gives every node that value.
class CMsrValues : public CStepValues {
public:
    // Reads the variables in the order given, so the position in the list becomes the component
    // number: {0, 1, 2} makes variable 1 component 1. After a false return the object may hold
    // some of the variables and must not be used.
    bool Load(DemV::ZOzi& model, std::uint64_t step, std::initializer_list<int> vars) {
        m_count = model.m_aElems.size();
        m_vars.clear();
        std::vector<std::uint32_t> nodes;
        for (int var : vars) {
            Var v;
            if (var < 0 || !ReadMsrVariable(model, step, var, v.values, nodes)) return false;
            v.per = MsrValueCount(model, var);
            // The step has to hold a full set of values for each element of the model, because Get
            // indexes by element without a check of its own.
            if (v.per == 0 || v.values.size() / v.per < m_count) return false;
            // The bytes arrive as 0 to 255 and are folded to signed numbers: 200 becomes -56, 127
            // stays 127.
            if (static_cast<std::size_t>(var) < model.m_aMsrVarTypes.size() &&
                model.m_aMsrVarTypes[static_cast<std::size_t>(var)] == 'c')
                for (double& x : v.values)
                    if (x > 127) x -= 256;
            m_vars.push_back(std::move(v));
        }
        return true;
    }
    bool Has(std::uint64_t elem) const override { return elem < m_count; }
    // This is the count of the first variable. The others may have a different one, which Get
    // allows for by using each variable's own count.
    int PerElem() const override { return m_vars.empty() ? 1 : static_cast<int>(m_vars[0].per); }
    int CompCount() const override { return static_cast<int>(m_vars.size()); }
    // The caller checks the element with Has first; component and slot are checked here and give
    // 0.0 when out of range. With 8 values per element, element 3 and slot 2 read value 3 * 8 + 2
    // = 26.
    double Get(std::uint64_t elem, int comp, int slot) const override {
        if (comp < 0 || static_cast<std::size_t>(comp) >= m_vars.size() || slot < 0) return 0.0;
        const Var& v = m_vars[static_cast<std::size_t>(comp)];
        const std::uint32_t at = v.per == 1 ? 0 : static_cast<std::uint32_t>(slot);
        return at < v.per ? v.values[elem * v.per + at] : 0.0;
    }
    // The values are held as doubles, so there are no raw record bytes to point at.
    const std::uint8_t* Bytes(std::uint64_t) const override { return nullptr; }

private:
    struct Var {
        std::vector<double> values;
        std::uint32_t per = 1;
    };
    std::vector<Var> m_vars;
    std::uint64_t m_count = 0;
};

// A variable of a snapshot in memory: its records read in place.
class CMemoryValues : public CStepValues {
public:
    // Record 0 decides whether the variable is valid and gives the layout assumed for all its
    // records. The set is not owned: it must outlive this object, which GenPrimRst ensures by
    // holding m_csResult until the build is done.
    CMemoryValues(const UniRst::CVarSet* set, int var) : m_set(set), m_var(static_cast<std::uint64_t>(var)) {
        const UniRst::CBaseVar* first = set ? set->GetRecord(m_var, 0) : nullptr;
        m_ok = first && first->IsValid();
        if (m_ok) {
            m_perElem = first->GetPerElemCount();
            m_comps = first->GetCompCount();
            m_count = set->GetRecordCount(m_var);
        }
    }
    bool Valid() const { return m_ok; }
    bool Has(std::uint64_t elem) const override { return m_ok && elem < m_count; }
    int PerElem() const override { return m_perElem; }
    int CompCount() const override { return m_comps; }
    // Has must be true for the element before this or Bytes is called, since the record pointer is
    // used without a test.
    double Get(std::uint64_t elem, int comp, int slot) const override {
        if (comp >= m_comps || slot >= m_perElem) return 0.0;
        return m_set->GetRecord(m_var, elem)->GetDouble(comp, slot);
    }
    const std::uint8_t* Bytes(std::uint64_t elem) const override {
        return static_cast<const std::uint8_t*>(m_set->GetRecord(m_var, elem)->GetData());
    }

private:
    const UniRst::CVarSet* m_set;
    std::uint64_t m_var;
    bool m_ok = false;
    int m_perElem = 1, m_comps = 0;
    std::uint64_t m_count = 0;
};

// A variable of a step read back from the file pair: its block of value bytes.
class CFileValues : public CStepValues {
public:
    // Copies the whole value block of one variable into memory, so the later reads by Get need no
    // file access. After a false return the object must not be used, as its fields may already
    // describe a block that was not read.
    bool Load(UniRst::CUniResultSvr& server, int var, std::uint64_t elems) {
        const auto& vars = server.GetStepVars();
        if (var < 0 || static_cast<std::size_t>(var) >= vars.size()) return false;
        const UniRst::StepVarDesc& d = vars[static_cast<std::size_t>(var)];
        if (d.nCompCount == 0 || d.nPerElem == 0 || !KnownType(d.nValueType, d.nValueSize)) return false;
        m_type = d.nValueType;
        m_size = d.nValueSize;
        m_comps = d.nCompCount;
        m_perElem = d.nPerElem;
        // For 6 components of 8 doubles this is 6 * 8 * 8 = 384 bytes. The checks above rule out a
        // zero factor, so the division by m_record that follows is defined.
        m_record = static_cast<std::size_t>(m_comps) * m_perElem * m_size;
        // The block must hold one record per element of the model; its size is checked before allocating.
        if (d.nDataLength / m_record < elems) return false;
        try {
            m_data.resize(static_cast<std::size_t>(elems) * m_record);
        } catch (const std::bad_alloc&) {
            return false;
        }
        m_count = elems;
        // A model without elements needs no bytes, so the server is not asked and the load
        // succeeds.
        return elems == 0 || server.ReadStepValues(var, 0, elems, m_data.data());
    }
    bool Has(std::uint64_t elem) const override { return elem < m_count; }
    int PerElem() const override { return m_perElem; }
    int CompCount() const override { return m_comps; }
    double Get(std::uint64_t elem, int comp, int slot) const override {
        if (comp >= m_comps || slot >= m_perElem) return 0.0;
        // A record holds all slots of component 0, then all of component 1, and so on. With 8
        // slots of 4-byte floats, component 2 and slot 3 start at (2 * 8 + 3) * 4 = 76 bytes into
        // the record. The numbers are copied out with memcpy because the buffer is plain bytes.
        const std::uint8_t* p =
            m_data.data() + elem * m_record + (static_cast<std::size_t>(comp) * m_perElem + slot) * m_size;
        switch (m_type) {
            case UniRst::VT_R8: {
                double v;
                std::memcpy(&v, p, 8);
                return v;
            }
            case UniRst::VT_R4: {
                float v;
                std::memcpy(&v, p, 4);
                return v;
            }
            case UniRst::VT_I1:
                return static_cast<std::int8_t>(*p);
            // Load accepts no type beyond those in KnownType, so what arrives here is VT_UI1 or
            // VT_BOOL: one unsigned byte.
            default:
                return *p;
        }
    }
    const std::uint8_t* Bytes(std::uint64_t elem) const override { return m_data.data() + elem * m_record; }

private:
    static bool KnownType(std::uint16_t type, std::uint8_t size) {
        return (type == UniRst::VT_R8 && size == 8) || (type == UniRst::VT_R4 && size == 4) ||
               ((type == UniRst::VT_I1 || type == UniRst::VT_UI1 || type == UniRst::VT_BOOL) && size == 1);
    }
    std::vector<std::uint8_t> m_data;
    std::uint16_t m_type = 0;
    std::size_t m_size = 0, m_record = 0;
    int m_comps = 0, m_perElem = 1;
    std::uint64_t m_count = 0;
};

// Makes the buffers fit the counts of the first walk. A buffer whose count is unchanged keeps its
// arrays and is simply refilled, unless regen forces a new allocation. This has to run between the
// counting walk and the filling walk.
void SizeBuffers(CDisplayRecords& d, const primwalk::Cursors& count, bool regen, bool splitSegments) {
    if (regen || d.m_oFacePrims.m_nPrimCount != count.nTris || !d.m_oFacePrims.m_pVertices)
        d.m_oFacePrims.Allocate(count.nTris, PRIM_TRIANGLES, 1, 20, 1, 4);
    if (regen || d.m_oBarPrims.m_nPrimCount != count.nBars || !d.m_oBarPrims.m_pVertices)
        d.m_oBarPrims.Allocate(count.nBars, PRIM_LINES, 1, 20, 1, 4);
    if (splitSegments && (regen || d.m_oSegPrims.m_nPrimCount != count.nSegs || !d.m_oSegPrims.m_pVertices))
        d.m_oSegPrims.Allocate(count.nSegs, PRIM_LINES, 1, 20, 1, 4);
    // Without separate segments the buffer is emptied, so that edges of an earlier result build
    // are not drawn again.
    if (!splitSegments) d.m_oSegPrims.Allocate(0, PRIM_LINES, 1, 20, 1, 4);
    if (regen || d.m_oParticlePrims.m_nCount != count.nParticles)
        d.m_oParticlePrims.Allocate(count.nParticles);
}

float LimitTex(double t) {
    float f = static_cast<float>(t);
    if (f > 0.9999f) f = 0.9999f;
    if (f < 0.00001f) f = 0.00001f;
    return f;
}

}  // namespace

CDocDisplay::CDocDisplay(CKorvanDoc& doc) : m_doc(doc) {}

// The document is cleared of this part just when it still points here; a part that has taken its
// place stays registered.
CDocDisplay::~CDocDisplay() {
    if (m_doc.GetDisplayPart() == this) m_doc.SetDisplayPart(nullptr);
}

// A null or already registered view is ignored. A result build that was put off for lack of views
// is done before the view joins the list, so the buffers are filled by the time it can be asked to
// draw.
void CDocDisplay::AddView(IDisplayView* view) {
    if (!view || std::find(m_vViews.begin(), m_vViews.end(), view) != m_vViews.end()) return;
    if (m_iPendingResult >= 0) BuildResultPrims(m_iPendingResult == 1);
    m_vViews.push_back(view);
}

void CDocDisplay::RemoveView(IDisplayView* view) {
    m_vViews.erase(std::remove(m_vViews.begin(), m_vViews.end(), view), m_vViews.end());
}

// The loop runs over m_vViews itself, so a view must not add or remove views from within
// OnDocUpdate.
void CDocDisplay::UpdateAllViews(int hint) {
    for (IDisplayView* v : m_vViews) v->OnDocUpdate(hint);
}

void CDocDisplay::RedrawModel() {
    // Held over all redraws, so that the model and its buffers are not rebuilt by another holder
    // of this lock halfway through the views.
    DemV::CModelDrawLock lock(m_doc.m_dem);
    for (IDisplayView* v : m_vViews) v->Redraw();
}

void CDocDisplay::FitView() {
    const CDisplayRecords& d = m_doc.m_oDisplay;
    // The order is minimum and maximum per axis: x, x, y, y, z, z.
    const double box[6] = {d.m_vSceneMin[0], d.m_vSceneMax[0], d.m_vSceneMin[1],
                           d.m_vSceneMax[1], d.m_vSceneMin[2], d.m_vSceneMax[2]};
    for (IDisplayView* v : m_vViews) v->FitScene(box);
}

void CDocDisplay::UpdateMatInfo() {
    DemV::ZOzi& model = m_doc.m_dem;
    // After a document was read its material information is that of the file: kept, while it
    // still has one entry per group.
    if (m_doc.m_bMatInfoLoaded && model.m_aMatInfo.size() == model.m_aGroups.size())
        m_doc.UpdateMatColor();
    else
        m_doc.UpdateMatInfo();
    // The flag covers one call. The next model change computes the material information anew, even
    // if the group count is still the same.
    m_doc.m_bMatInfoLoaded = false;
}

// Brings everything drawn up to a changed model. The order matters: material information and
// display settings first, then the work areas in m_pAux, which GenPrimFrm and the later builds
// read, then the frame, and last the faces or results.
void CDocDisplay::OnModelChanged() {
    UpdateMatInfo();
    m_doc.ApplyDisplaySettings();
    DemV::ZOzi& model = m_doc.m_dem;
    DemV::CModelDrawLock lock(model);
    if (!model.m_pAux) model.m_pAux = std::make_unique<DemV::ZOziAux>();
    model.FindIdenticalNodes(*model.m_pAux);
    model.FindIdenticalFacesByGrp(*model.m_pAux);
    GenPrimFrm();
    UpdateAllViews(1);
    // Results are drawn when a show mode is selected and the server has at least one step;
    // otherwise the plain model is drawn.
    if (m_doc.DispState().m_iShowMode != 0 && m_doc.m_pResultSvr && m_doc.m_pResultSvr->GetStepCount() > 0) {
        std::lock_guard result(m_doc.m_pResultSvr->m_csResult);
        GenResultPrims(false);
    } else {
        GenPrim(true);
    }
}

// With m_bDeferWithoutViews set and no view present, just the source is remembered: 1 for the
// file, 0 for memory. A later request overwrites an earlier one, so one build at most is waiting,
// and AddView carries it out.
void CDocDisplay::GenResultPrims(bool fromFile) {
    if (m_bDeferWithoutViews && m_vViews.empty()) {
        m_iPendingResult = fromFile ? 1 : 0;
        return;
    }
    BuildResultPrims(fromFile);
}

void CDocDisplay::BuildResultPrims(bool fromFile) {
    // A shown step that has left memory and was read back from the file pair is drawn from
    // there, whoever asks for the build (the first picture of a view, a model change).
    if (!fromFile)
        if (UniRst::CUniResultSvr* server = m_doc.m_pResultSvr) {
            std::lock_guard result(server->m_csResult);
            const std::int64_t shown = m_doc.DispState().m_nShownStep;
            // Both conditions are needed: a step still in memory is drawn from there, and one that
            // was not read back has no file data to draw, so GenPrimRst then picks its substitute.
            fromFile = !server->GetSnapshot(shown) && server->IsReadBack(shown);
        }
    if (fromFile)
        GenPrimUvr(true);
    else
        GenPrimRst(true);
}

void CDocDisplay::ReportBuildErrors() {
    char text[128];
    if (m_nPolyErrors) {
        std::snprintf(text, sizeof text, "GenPrim err #2100 nPoly < 3 (%d faces)\n", m_nPolyErrors);
        m_doc.OutputText(text);
    }
    if (m_nEdgeCutErrors) {
        std::snprintf(text, sizeof text, "GenPrim err #2123 nEdgeCut < 3 or > 6 (%d elements)\n",
                      m_nEdgeCutErrors);
        m_doc.OutputText(text);
    }
}

// Builds the outline edges of the element faces and the box of the undeformed model. A first pass
// counts the edges so that the buffer is allocated once; the second writes them and grows the box.
// An element with a node number outside the model is left out of both.
void CDocDisplay::GenPrimFrm() {
    DemV::ZOzi& model = m_doc.m_dem;
    CDisplayRecords& d = m_doc.m_oDisplay;
    primwalk::Box box;
    const std::size_t nodeCount = model.m_aNodes.size();
    const std::vector<std::uint8_t>* hidden = model.m_pAux ? &model.m_pAux->m_aHiddenFace : nullptr;
    // Bit f set means that face f is hidden and gets no edges. An element without a mask has all
    // its faces outlined.
    auto identMask = [&](std::size_t e) -> std::uint8_t {
        return hidden && e < hidden->size() ? (*hidden)[e] : 0;
    };
    auto nodesOk = [&](DemV::CVirtualElem* elem) {
        for (unsigned k = 0; k < elem->GetNodeCount(); ++k)
            if (elem->GetNode()[k] >= nodeCount) return false;
        return true;
    };
    std::int64_t count = 0;
    for (std::size_t e = 0; e < model.m_aElems.size(); ++e) {
        DemV::CVirtualElem* elem = model.m_aElems[e];
        if (!elem || elem->GetDim() == 0 || !nodesOk(elem)) continue;
        // The mask is one byte, so faces beyond the eighth have no bit and are left out. A face of
        // n vertices adds n edges: a brick of six quadrilaterals with none hidden counts 24.
        for (unsigned f = 0; f < elem->GetFaceCount() && f < 8; ++f)
            if (!(identMask(e) & (1u << f))) count += elem->GetFaceVertexCount(static_cast<int>(f));
    }
    // Each edge takes 6 floats and the float count must fit an int. A larger model gets an empty
    // frame buffer, while the box is still computed below.
    if (count > std::numeric_limits<int>::max() / 6) count = 0;
    d.m_oFramePrims.Allocate(static_cast<int>(count), PRIM_LINES, 0, 1, 1, 0);
    // When the allocation gave no vertices the capacity is 0: no edge is written, but the loop
    // still runs for the sake of the box.
    const std::int64_t capacity = d.m_oFramePrims.m_pVertices ? d.m_oFramePrims.m_nVertFloats : 0;
    std::int64_t at = 0;
    for (std::size_t e = 0; e < model.m_aElems.size(); ++e) {
        DemV::CVirtualElem* elem = model.m_aElems[e];
        if (!elem || !nodesOk(elem)) continue;
        const unsigned* nodes = elem->GetNode();
        // An element of dimension 0 is taken as a CElemPar. It has no edges, but each of its nodes
        // widens the box by the radius there: a node at x = 2 with radius 0.5 covers 1.5 to 2.5.
        if (elem->GetDim() == 0) {
            auto* par = static_cast<DemV::CElemPar*>(elem);
            for (unsigned k = 0; k < elem->GetNodeCount(); ++k) {
                const auto& x = model.m_aNodes[nodes[k]];
                const double r = par->GetRadius(static_cast<int>(k));
                box.Grow({x.x - r, x.y - r, x.z - r});
                box.Grow({x.x + r, x.y + r, x.z + r});
            }
            continue;
        }
        for (unsigned f = 0; f < elem->GetFaceCount() && f < 8; ++f) {
            if (identMask(e) & (1u << f)) continue;
            const int v = static_cast<int>(elem->GetFaceVertexCount(static_cast<int>(f)));
            const int* fn = elem->GetFaceNodes(static_cast<int>(f));
            if (!fn) continue;
            for (int h = 0; h < v; ++h) {
                if (at + 6 > capacity) break;
                for (int end = 0; end < 2; ++end) {
                    // The remainder closes the outline: in a face of 4 vertices the edge h = 3
                    // joins vertex 3 to vertex 0.
                    const auto& x = model.m_aNodes[nodes[fn[(h + end) % v]]];
                    d.m_oFramePrims.m_pVertices[at++] = static_cast<float>(x.x);
                    d.m_oFramePrims.m_pVertices[at++] = static_cast<float>(x.y);
                    d.m_oFramePrims.m_pVertices[at++] = static_cast<float>(x.z);
                }
            }
        }
        for (unsigned k = 0; k < elem->GetVertexCount() && k < elem->GetNodeCount(); ++k) {
            const auto& x = model.m_aNodes[nodes[k]];
            box.Grow({x.x, x.y, x.z});
        }
    }
    if (d.m_oFramePrims.m_pNormals)
        for (std::int64_t i = 0; i < capacity; i += 3) {
            d.m_oFramePrims.m_pNormals[i] = d.m_oFramePrims.m_pNormals[i + 1] = 0;
            d.m_oFramePrims.m_pNormals[i + 2] = 1;
        }
    // Faces for which GetFaceNodes gives null were counted in the first pass but not written, so
    // the buffer is cut to the edges really stored, 6 floats each.
    d.m_oFramePrims.Truncate(static_cast<int>(at / 6));
    for (int k = 0; k < 3; ++k) {
        d.m_vModelMin[k] = box.lo[k];
        d.m_vModelMax[k] = box.hi[k];
        d.m_vModelCentre[k] = (box.lo[k] + box.hi[k]) / 2;
    }
    // NaN marks a section point that has not been placed yet; it starts at the model's centre. A
    // point placed earlier is kept.
    if (model.m_pAux && std::isnan(model.m_pAux->m_ptSection[0]))
        for (int k = 0; k < 3; ++k) model.m_pAux->m_ptSection[k] = d.m_vModelCentre[k];
}

// Deriving from primwalk::Input lets Build hand its argument straight to primwalk::Walk.
struct CDocDisplay::BuildInput : primwalk::Input {};

namespace {

// The contact states of frame step of the open stream: after the element records, two 8-byte
// values and one state byte per contact. A section that the file does not hold whole leaves the
// states as they were; false then.
bool ReadContactStates(DemV::ZOzi& model, std::uint64_t step, CDynResultRecord& record) {
    std::uint64_t size = 0;
    if (!model.m_pMsrFile || step >= model.m_nMsrFrames || !UniRst::bin::FileSize(model.m_pMsrFile, size))
        return false;
    // The states lie behind the element records. With 1000 elements of 100 value bytes the offset
    // is 24 + 1000 * (100 + 4) = 104024 bytes from the start of the frame.
    const std::uint64_t at =
        MsrFramePosition(model, step) + 24 + model.m_nMsrElems * (std::uint64_t(model.m_nMsrElemBytes) + 4);
    if (record.m_aCloneBuffer.size() != record.m_nCloneCount) return false;
    UniRst::bin::Reader r(model.m_pMsrFile, at, size);
    // The read goes into a separate buffer that replaces the old one once everything has arrived;
    // this is what keeps the earlier states after a short read.
    std::vector<std::uint8_t> states(record.m_aCloneBuffer.size());
    std::uint64_t first = 0, second = 0;
    if (!r.U64(first) || !r.U64(second) || (!states.empty() && !r.Raw(states.data(), states.size())))
        return false;
    record.m_aCloneBuffer = std::move(states);
    return true;
}

}  // namespace

// Fills the face, bar, segment and particle buffers in two walks over the same input: the first
// counts, the second writes. Between them SizeBuffers makes room, so both walks must see the same
// model, masks and options. The caller holds the model draw lock throughout.
void CDocDisplay::Build(const BuildInput& in, bool bRegen) {
    DemV::ZOzi& model = m_doc.m_dem;
    CDisplayRecords& d = m_doc.m_oDisplay;
    m_nPolyErrors = m_nEdgeCutErrors = 0;
    if (!model.m_pAux) model.m_pAux = std::make_unique<DemV::ZOziAux>();
    DemV::ZOziAux& aux = *model.m_pAux;
    // Work areas made for another element count are rebuilt before they are read.
    if (aux.m_aElemShow.size() != model.m_aElems.size()) {
        model.FindIdenticalNodes(aux);
        model.FindIdenticalFacesByGrp(aux);
        bRegen = true;
    }
    // The drawn faces and the section cut are worked out again on request, or when the work areas
    // had to be remade. Otherwise the masks of the previous build are reused and just the buffers
    // are refilled.
    if (bRegen) {
        model.GenFacesByDifGrp(aux);
        // The faces of broken contacts join the drawn ones before the cut clears those of the
        // elements cut away.
        if (in.crackFaces)
            for (std::size_t e = 0; e < in.crackFaces->size() && e < aux.m_aDrawFace.size(); ++e)
                aux.m_aDrawFace[e] |= (*in.crackFaces)[e];
        model.FindElemCut(aux);
    }
    primwalk::Cursors cursors;
    cursors.Reset(d, in.resultMode);
    primwalk::Box box;
    primwalk::Errors errors;
    cursors.counting = true;
    primwalk::Walk(in, cursors, box, errors);
    SizeBuffers(d, cursors, bRegen, in.resultMode);
    // A second set of cursors is prepared after SizeBuffers, because that call may have replaced
    // the arrays of d.
    primwalk::Cursors fill;
    fill.Reset(d, in.resultMode);
    fill.counting = false;
    primwalk::Walk(in, fill, box, errors);
    // What the filling walk wrote decides the final size, so no unwritten entries are left at the
    // end of a buffer.
    d.m_oFacePrims.Truncate(fill.nTris);
    d.m_oBarPrims.Truncate(fill.nBars);
    if (in.resultMode) d.m_oSegPrims.Truncate(fill.nSegs);
    d.m_oParticlePrims.m_nCount = std::min(d.m_oParticlePrims.m_nCount, fill.nParticles);
    for (int k = 0; k < 3; ++k) {
        d.m_vSceneMin[k] = box.lo[k];
        d.m_vSceneMax[k] = box.hi[k];
    }
    // Normals are derived from the vertices, so this waits until the faces are filled and cut to
    // size.
    d.m_oFacePrims.ComputeFlatNormals();
    m_nPolyErrors = errors.poly;
    m_nEdgeCutErrors = errors.edgeCut;
    ReportBuildErrors();
}

// Draws the model and takes a new contour range from the values. Views are asked to fit the scene
// when automatic fitting is on.
void CDocDisplay::GenPrim(bool bRegen) {
    BuildModel(bRegen, true);
    if (m_doc.DispState().m_bAutoFit) UpdateAllViews(17);
}

// Unlike GenPrim, it lets the caller keep the stored contour range, which holds the colours
// comparable from step to step, and it tells the views without asking them to fit.
void CDocDisplay::GenDynResultPrim(bool bRegen, bool bTakeRange) {
    BuildModel(bRegen, bTakeRange);
    UpdateAllViews(0);
}

// Builds the model, with contours and displacements when a step of the open result stream is
// shown. Values that cannot be read do not stop the build: a message goes out and the model is
// drawn without them.
void CDocDisplay::BuildModel(bool bRegen, bool bTakeRange) {
    m_iPendingResult = -1;  // the primitives a waiting result build would have made are replaced
    CDisplayRecords& d = m_doc.m_oDisplay;
    CDispDocState& state = m_doc.DispState();
    DemV::ZOzi& model = m_doc.m_dem;
    DemV::CModelDrawLock lock(model);
    BuildInput in;
    in.model = &model;
    in.groupColors = &d.m_pGroupColors;
    // The shown step of an open result stream: the shown variable as contours, the shape
    // displaced by variables 0 to 2 times the display scale.
    const bool stream = model.m_pMsrFile && state.m_nShownStep >= 0 &&
                        static_cast<std::uint64_t>(state.m_nShownStep) < model.m_nMsrFrames;
    const bool contour = stream && state.m_iShowMode == 1;
    const bool deformed = stream && (state.m_dDispScale != 0 || d.m_dLastDispScale != 0);
    CMsrValues shown, disp;
    const std::uint64_t step = stream ? static_cast<std::uint64_t>(state.m_nShownStep) : 0;
    const int var = state.m_iShownVar;
    // The loaders are declared outside these conditions because the input keeps pointers to them,
    // so they have to live until Build returns.
    in.values = contour && shown.Load(model, step, {var});
    in.deformed = deformed && state.m_dDispScale != 0 && disp.Load(model, step, {0, 1, 2});
    if ((contour && !in.values) || (deformed && state.m_dDispScale != 0 && !in.deformed))
        m_doc.OutputText("Step " + std::to_string(step) +
                         " of the result stream cannot be read: it is shown without its values.\n");
    in.shown = in.values ? &shown : nullptr;
    in.disp = in.deformed ? &disp : nullptr;
    in.scale = in.deformed ? state.m_dDispScale : 0.0;
    in.resultMode = in.values;
    d.m_dLastDispScale = state.m_dDispScale;
    // Fractures of a stream that carries contact states: the faces on both sides of every
    // contact whose state in the shown step is not 0, where the side's group is shown.
    std::vector<std::uint8_t> cracks;
    if (stream && d.m_bShowFractures && m_doc.m_oDynResult.m_nCloneFlag != 0 &&
        ReadContactStates(model, step, m_doc.m_oDynResult)) {
        // One byte per element with one bit per face, the same layout as m_aDrawFace, into which
        // Build merges it.
        cracks.assign(model.m_aElems.size(), 0);
        const std::vector<std::uint8_t>& states = m_doc.m_oDynResult.m_aCloneBuffer;
        // An element without a valid group number counts as shown; a null element does not. The
        // index is not checked here, so the test of e against the size of cracks must come first.
        auto groupShown = [&](std::uint32_t e) {
            const DemV::CVirtualElem* elem = model.m_aElems[e];
            const int g = elem ? elem->GetGroupNo() : -1;
            return elem && (g < 0 || static_cast<std::size_t>(g) >= model.m_aGroups.size() ||
                            model.m_aGroups[static_cast<std::size_t>(g)].m_bShow != 0);
        };
        // Both sides of a contact are marked. Several contacts may name the same element, so the
        // bits are combined: faces 1 and 3 of an element give 2 | 8 = 10.
        for (std::size_t i = 0; i < states.size() && i < model.m_aContacts.size(); ++i) {
            const DemV::CSimpleContact* c = model.m_aContacts[i];
            if (!c || states[i] == 0) continue;
            const std::pair<std::uint32_t, std::uint8_t> sides[2] = {{c->m_nElem1, c->m_nFace1},
                                                                     {c->m_nElem2, c->m_nFace2}};
            for (const auto& [e, f] : sides)
                if (e < cracks.size() && f < 8 && groupShown(e))
                    cracks[e] |= static_cast<std::uint8_t>(1u << f);
        }
        in.crackFaces = &cracks;
    }
    // Texture coordinates come and go with the contours: the buffers are sized again.
    Build(in, bRegen || stream);
    CPrimitiveBuffer& faces = d.m_oFacePrims;
    faces.m_iValueSrc = 0;
    // Without contours the range keeps its start: the largest value of the stream's width.
    const bool wide = model.m_nMsrValueSize > 4;
    if (!in.values) {
        faces.m_dValMin = wide ? std::numeric_limits<double>::max() : kFloatMax;
        faces.m_dValMax = -faces.m_dValMin;
        return;
    }
    const double extreme = wide ? std::numeric_limits<double>::max() : kFloatMax;
    // At this point the texture coordinates still hold the raw values of the shown variable, so
    // their extremes are the range of the step.
    double lo = extreme, hi = -extreme;
    for (int i = 0; faces.m_pTexCoords && i < faces.m_nVertCount; ++i) {
        lo = std::min(lo, static_cast<double>(faces.m_pTexCoords[i]));
        hi = std::max(hi, static_cast<double>(faces.m_pTexCoords[i]));
    }
    // A constant field has no width to divide by. With scale 1 each of its values gives 0, which
    // LimitTex lifts to 0.00001.
    double scale = hi > lo ? 1 / (hi - lo) : 1;
    if (static_cast<std::size_t>(var) < model.m_aMsrVarRanges.size()) {
        DemV::CColorRange& range = model.m_aMsrVarRanges[static_cast<std::size_t>(var)];
        // A range the user set in the tree serves this build, or every build while it is fixed.
        if (d.m_bUserRange) {
            lo = range.m_dShowMin;
            hi = range.m_dShowMax;
            scale = range.m_dScale;
            if (!d.m_bFixRange) d.m_bUserRange = false;
        } else if (bTakeRange) {
            // The range is stored twice, as the values found and as the values to show, so a later
            // build with bTakeRange false can reuse it.
            range = {lo, hi, lo, hi, scale};
        } else {
            lo = range.m_dShowMin;
            hi = range.m_dShowMax;
            scale = range.m_dScale;
        }
    }
    // With lo = 10 and hi = 30 the scale is 0.05: a value of 20 becomes 0.5, and 30 becomes 1 and
    // is held at 0.9999. Under a stored or user range, values outside it end at the nearest limit.
    for (int i = 0; faces.m_pTexCoords && i < faces.m_nVertCount; ++i)
        faces.m_pTexCoords[i] = LimitTex((faces.m_pTexCoords[i] - static_cast<float>(lo)) * scale);
    for (int i = 0; d.m_oBarPrims.m_pTexCoords && i < d.m_oBarPrims.m_nVertCount; ++i)
        d.m_oBarPrims.m_pTexCoords[i] =
            LimitTex((d.m_oBarPrims.m_pTexCoords[i] - static_cast<float>(lo)) * scale);
    faces.m_dValMin = lo;
    faces.m_dValMax = hi;
    d.m_oLegend.SetRange(lo, hi, d.m_oLegend.m_nIntervals);
    const std::string name = static_cast<std::size_t>(var) < model.m_aMsrVarNames.size()
                                 ? model.m_aMsrVarNames[static_cast<std::size_t>(var)]
                                 : std::string();
    char title[512];
    std::snprintf(title, sizeof title, "%s, Step: %lld", name.c_str(),
                  static_cast<long long>(state.m_nShownStep));
    d.m_strTitle = title;
}

// Enlarges the drawn faces and frame edges without touching the model. Both buffers are rebuilt
// from the model before they are multiplied, so factors do not add up: calling with 2 twice draws
// at twice the size, not four times.
int CDocDisplay::ScalePrims(double factor) {
    CDisplayRecords& d = m_doc.m_oDisplay;
    {
        DemV::CModelDrawLock lock(m_doc.m_dem);
        GenPrim(false);
        for (int i = 0; i < d.m_oFacePrims.m_nVertFloats; ++i)
            d.m_oFacePrims.m_pVertices[i] = static_cast<float>(factor * d.m_oFacePrims.m_pVertices[i]);
        GenPrimFrm();
        for (int i = 0; i < d.m_oFramePrims.m_nVertFloats; ++i)
            d.m_oFramePrims.m_pVertices[i] = static_cast<float>(factor * d.m_oFramePrims.m_pVertices[i]);
    }
    // The rebuilds above set these boxes from unscaled coordinates, so they are multiplied once to
    // match the enlarged drawing.
    for (int k = 0; k < 3; ++k) {
        d.m_vModelMin[k] *= factor;
        d.m_vModelMax[k] *= factor;
        d.m_vSceneMin[k] *= factor;
        d.m_vSceneMax[k] *= factor;
        d.m_vModelCentre[k] *= factor;
    }
    UpdateAllViews(1);
    // Sent after the boxes are scaled; a fit requested by GenPrim inside the block still saw the
    // unscaled scene.
    UpdateAllViews(17);
    return 0;
}

// Draws one result step, whatever its source. A null set means that the step was read back from
// file, and the server must then exist. Null shown, disp or used switches off contours,
// deformation or the used filter. Both callers hold m_csResult, which guards the range tables
// changed here.
void CDocDisplay::BuildResult(const UniRst::CVarSet* set, const CStepValues* shown, const CStepValues* disp,
                              const CStepValues* used, int comp, std::int64_t step, double time, bool bRegen,
                              bool itemMissing) {
    m_iPendingResult = -1;
    CDisplayRecords& d = m_doc.m_oDisplay;
    CDispDocState& state = m_doc.DispState();
    UniRst::CUniResultSvr* server = m_doc.m_pResultSvr;
    DemV::CModelDrawLock lock(m_doc.m_dem);
    BuildInput in;
    in.model = &m_doc.m_dem;
    in.groupColors = &d.m_pGroupColors;
    in.resultMode = true;
    in.linesNeedMask = true;
    // Without a displacement variable the shape stays undeformed whatever the scale says.
    in.deformed = state.m_dDispScale != 0 && disp;
    in.scale = in.deformed ? state.m_dDispScale : 0.0;
    in.values = state.m_iShowMode == 1 && shown;
    in.shown = shown;
    in.comp = comp;
    in.disp = disp;
    in.used = d.m_bUsedOnly ? used : nullptr;
    in.storedStep = set == nullptr;
    in.particleScale = state.m_dParticleScale;
    d.m_dLastDispScale = state.m_dDispScale;
    // The used filter changes which elements are drawn at every step.
    Build(in, bRegen || in.used);
    const bool missing = itemMissing && state.m_iShowMode == 1;
    if (missing) {
        // The shown item is not one of this step's: nothing is drawn for it (another variable
        // at the same place would be taken for it).
        d.m_oFacePrims.Truncate(0);
        d.m_oBarPrims.Truncate(0);
        d.m_oSegPrims.Truncate(0);
        d.m_oParticlePrims.m_nCount = 0;
    }

    // Start values turned inside out, so the first number scanned replaces both.
    double lo = kFloatMax, hi = -kFloatMax;
    if (in.values) {
        // A NaN fails both comparisons, so it does not disturb the range.
        auto scan = [&](const float* t, std::int64_t n) {
            for (std::int64_t i = 0; i < n; ++i) {
                const double v = t[i];
                if (v < lo) lo = v;
                if (v > hi) hi = v;
            }
        };
        // Faces, bars and particles share one range, so the same colour means the same value on
        // all three. Segments are left out because their coordinates are on a fixed scale of 0 to
        // 255.
        if (d.m_oFacePrims.m_pTexCoords) scan(d.m_oFacePrims.m_pTexCoords, d.m_oFacePrims.m_nVertCount);
        if (d.m_oBarPrims.m_pTexCoords) scan(d.m_oBarPrims.m_pTexCoords, d.m_oBarPrims.m_nVertCount);
        scan(d.m_oParticlePrims.m_pValues.get(), d.m_oParticlePrims.m_nCount);
        double scale = 1;
        // Three cases: a constant field uses scale 1, a normal range its reciprocal width, and a
        // build in which nothing was scanned, with lo still above hi, falls back to 0 and 0.
        if (hi - lo == 0)
            scale = 1;
        else if (lo < hi)
            scale = 1 / (hi - lo);
        else
            lo = hi = 0;
        // Legend range of the shown variable and component.
        const auto& vars = set ? set->GetColumnVars() : server->GetColumnVars();
        const auto& comps = set ? set->GetColumnComps() : server->GetColumnComps();
        const int item = state.m_iShownVar;
        if (server && item >= 0 && static_cast<std::size_t>(item) < vars.size() &&
            static_cast<std::size_t>(item) < comps.size()) {
            const std::size_t v = static_cast<std::size_t>(vars[static_cast<std::size_t>(item)]);
            const std::size_t c = static_cast<std::size_t>(comps[static_cast<std::size_t>(item)]);
            // The size tests cover m_vRangeMin and m_vRangeLock; the other range tables are
            // indexed on the strength of them, so all must be kept in the same shape.
            if (v < server->m_vRangeMin.size() && c < server->m_vRangeMin[v].size() &&
                v < server->m_vRangeLock.size() && c < server->m_vRangeLock[v].size()) {
                const bool locked = server->m_vRangeLock[v][c] != 0;
                const bool set1 = server->m_vRangeUser[v][c] != 0;
                // A range set by the user and locked holds for every step. One set but not locked
                // serves this build and is then released. In the remaining case, also when locked
                // but not set, the range is taken from this step.
                if (locked && set1) {
                    // The seen extremes widen over the steps in memory; a stored step read back
                    // leaves them as they were.
                    if (set) {
                        server->m_vDataMin[v][c] = std::min(server->m_vDataMin[v][c], lo);
                        server->m_vDataMax[v][c] = std::max(server->m_vDataMax[v][c], hi);
                    }
                    lo = server->m_vRangeMin[v][c];
                    hi = server->m_vRangeMax[v][c];
                    scale = server->m_vRangeScale[v][c];
                } else if (set1) {
                    lo = server->m_vRangeMin[v][c];
                    hi = server->m_vRangeMax[v][c];
                    scale = server->m_vRangeScale[v][c];
                    // With the flag cleared, the next build takes its range from the data again.
                    server->m_vRangeUser[v][c] = 0;
                } else {
                    server->m_vRangeMin[v][c] = server->m_vDataMin[v][c] = lo;
                    server->m_vRangeMax[v][c] = server->m_vDataMax[v][c] = hi;
                    server->m_vRangeScale[v][c] = scale;
                }
            }
        }
        auto normalise = [&](float* t, std::int64_t n) {
            for (std::int64_t i = 0; i < n; ++i) t[i] = LimitTex((t[i] - static_cast<float>(lo)) * scale);
        };
        if (d.m_oFacePrims.m_pTexCoords) normalise(d.m_oFacePrims.m_pTexCoords, d.m_oFacePrims.m_nVertCount);
        if (d.m_oBarPrims.m_pTexCoords) normalise(d.m_oBarPrims.m_pTexCoords, d.m_oBarPrims.m_nVertCount);
        // Segments carry numbers from 0 to 255 that do not depend on the variable's range: 51
        // becomes 0.2.
        if (d.m_oSegPrims.m_pTexCoords)
            for (int i = 0; i < d.m_oSegPrims.m_nVertCount; ++i)
                d.m_oSegPrims.m_pTexCoords[i] = LimitTex(d.m_oSegPrims.m_pTexCoords[i] / 255.0);
        const CColorTable map = GetColorMap(d.m_iColorMap);
        CPointSpriteBuffer& pb = d.m_oParticlePrims;
        // Particles get their colour here and not through a texture coordinate. An unknown map has
        // no entries, in which case they keep the colours from the walk.
        for (int i = 0; map.entries && i < pb.m_nCount; ++i) {
            double t = (pb.m_pValues[i] - lo) * scale;
            // NaN is replaced before the clamp, because converting it to an index would be
            // undefined. It takes the first colour of the map.
            t = std::clamp(std::isnan(t) ? 0.0 : t, 0.0, 1.0);
            // With 1024 entries t = 0.5 gives entry 511, and t = 1 gives 1023, the last. The loop
            // below writes red, green and blue and leaves the fourth byte as it was.
            const int at = static_cast<int>(t * (map.entries - 1));
            for (int k = 0; k < 3; ++k) pb.m_pRGBA[4 * i + k] = map.rgb[3 * at + k];
        }
    }
    d.m_oFacePrims.m_iValueSrc = 0;
    d.m_oFacePrims.m_dValMin = lo;
    d.m_oFacePrims.m_dValMax = hi;
    d.m_oLegend.SetRange(lo, hi, d.m_oLegend.m_nIntervals);
    char title[512];
    std::string name = "";
    if (shown && set) {
        const auto& vars = set->GetColumnVars();
        const int item = state.m_iShownVar;
        if (item >= 0 && static_cast<std::size_t>(item) < vars.size()) {
            // The first record stands for the whole variable here, as in CMemoryValues.
            const UniRst::CBaseVar* rec = set->GetRecord(static_cast<std::uint64_t>(vars[item]), 0);
            if (rec) name = rec->GetCompName(comp);
        }
    } else if (shown && server) {
        const auto& vars = server->GetColumnVars();
        const auto& descs = server->GetStepVars();
        const int item = state.m_iShownVar;
        if (item >= 0 && static_cast<std::size_t>(item) < vars.size()) {
            const auto v = static_cast<std::size_t>(vars[item]);
            if (v < descs.size() && static_cast<std::size_t>(comp) < descs[v].vCompNames.size())
                name = descs[v].vCompNames[static_cast<std::size_t>(comp)];
        }
    }
    if (missing) {
        const std::string& was = d.m_strShownItemName;
        std::snprintf(title, sizeof title, "%s not in this step, Step: %lld, Time: %g",
                      was.empty() ? "The shown item" : was.c_str(), static_cast<long long>(step), time);
        // Cleared after SetRange, so that a step without the item shows no scale beside the empty
        // picture.
        d.m_oLegend.m_saLabels.clear();
    } else {
        // Remembered so that a later step without this item can still name it in the title. An
        // empty name does not overwrite the last good one.
        if (shown && !name.empty()) d.m_strShownItemName = name;
        std::snprintf(title, sizeof title, "%s, Step: %lld, Time: %g", name.c_str(),
                      static_cast<long long>(step), time);
    }
    d.m_strTitle = title;
    if (state.m_bAutoFit) UpdateAllViews(17);
}

// Draws a step held in memory. If the shown step is not there the newest one takes its place, and
// the title then carries that step's number; with no snapshot at all the plain model is drawn.
void CDocDisplay::GenPrimRst(bool bRegen) {
    UniRst::CUniResultSvr* server = m_doc.m_pResultSvr;
    if (!server) return;
    std::lock_guard result(server->m_csResult);
    CDispDocState& state = m_doc.DispState();
    UniRst::CVarSet* set = server->GetSnapshot(state.m_nShownStep);
    if (!set) set = server->GetNewestSnapshot();
    if (!set) {
        GenPrim(bRegen);
        return;
    }
    const auto& vars = set->GetColumnVars();
    const auto& comps = set->GetColumnComps();
    const int item = state.m_iShownVar;
    std::unique_ptr<CMemoryValues> shown;
    int comp = 0;
    const bool has = item >= 0 && static_cast<std::size_t>(item) < vars.size() &&
                     static_cast<std::size_t>(item) < comps.size();
    if (has) {
        shown = std::make_unique<CMemoryValues>(set, vars[static_cast<std::size_t>(item)]);
        comp = comps[static_cast<std::size_t>(item)];
        // A column whose first record is unusable is drawn without contours. It is not reported as
        // an absent item, since has stays true.
        if (!shown->Valid()) shown.reset();
    }
    CMemoryValues disp(set, set->GetDispVar());
    CMemoryValues used(set, set->GetUsedVar());
    // The last argument separates an item that this step lacks from a negative item, which means
    // that none is selected.
    BuildResult(set, shown.get(), disp.Valid() ? &disp : nullptr, used.Valid() ? &used : nullptr, comp,
                static_cast<std::int64_t>(set->GetStep()), set->GetTime(), bRegen, !has && item >= 0);
}

// Draws the step that the server has read back from file. The values are loaded before anything is
// built, so a failure to load the shown variable leaves the present picture in place.
void CDocDisplay::GenPrimUvr(bool bRegen) {
    UniRst::CUniResultSvr* server = m_doc.m_pResultSvr;
    if (!server) return;
    std::lock_guard result(server->m_csResult);
    CDispDocState& state = m_doc.DispState();
    const std::uint64_t elems = m_doc.m_dem.m_aElems.size();
    const auto& vars = server->GetColumnVars();
    const auto& comps = server->GetColumnComps();
    const int item = state.m_iShownVar;
    std::unique_ptr<CFileValues> shown;
    int comp = 0;
    const bool has = item >= 0 && static_cast<std::size_t>(item) < vars.size() &&
                     static_cast<std::size_t>(item) < comps.size();
    if (has) {
        shown = std::make_unique<CFileValues>();
        comp = comps[static_cast<std::size_t>(item)];
        if (!shown->Load(*server, vars[static_cast<std::size_t>(item)], elems)) {
            m_doc.OutputText("The result step cannot be read back from the result file.\n");
            return;  // a short or inconsistent step is refused; nothing drawn changes
        }
    }
    CFileValues disp, used;
    // Displacements and the used flags are optional: if either cannot be loaded the step is still
    // drawn, undeformed or unfiltered.
    const bool hasDisp = server->GetReadDispVar() >= 0 && disp.Load(*server, server->GetReadDispVar(), elems);
    const bool hasUsed = server->GetReadUsedVar() >= 0 && used.Load(*server, server->GetReadUsedVar(), elems);
    BuildResult(nullptr, shown.get(), hasDisp ? &disp : nullptr, hasUsed ? &used : nullptr, comp,
                static_cast<std::int64_t>(server->GetReadStep()), server->GetReadTime(), bRegen,
                !has && item >= 0);
}

// Turns the lines, polygons and points added to the document into buffers. A set is rebuilt when
// its dirty flag is up, under its own lock, and the flag is lowered before the lock is released.
// The box gathers what was rebuilt in this call.
void CDocDisplay::GenDrawLines() {
    CDisplayRecords& d = m_doc.m_oDisplay;
    primwalk::Box box;
    bool changed = false;
    auto growF = [&box](float x, float y, float z) { box.Grow({double(x), double(y), double(z)}); };
    auto putColour = [](CPrimitiveBuffer& b, std::size_t v, std::uint8_t r, std::uint8_t g, std::uint8_t bl) {
        b.m_pColors[3 * v] = r;
        b.m_pColors[3 * v + 1] = g;
        b.m_pColors[3 * v + 2] = bl;
    };
    auto putVertex = [](CPrimitiveBuffer& b, std::size_t v, float x, float y, float z) {
        b.m_pVertices[3 * v] = x;
        b.m_pVertices[3 * v + 1] = y;
        b.m_pVertices[3 * v + 2] = z;
        // A placeholder normal along z; the polygons have theirs replaced by ComputeFlatNormals.
        b.m_pNormals[3 * v] = b.m_pNormals[3 * v + 1] = 0;
        b.m_pNormals[3 * v + 2] = 1;
    };
    if (d.m_pDrawLines->m_bDirty) {
        CDrawLineSet& set = *d.m_pDrawLines;
        std::lock_guard lock(set.m_csLock);
        CPrimitiveBuffer& b = d.m_oDrawLinePrims;
        const std::uint64_t n = set.m_lstItems.GetCount();
        // A line needs 6 floats and the total must fit an int. Too many lines or a failed
        // allocation give an empty buffer, and the test against m_nVertCount then ends the loop at
        // once.
        if (n > static_cast<std::uint64_t>(std::numeric_limits<int>::max() / 6) ||
            b.Allocate(static_cast<int>(n), PRIM_LINES, 0, 0, 0, 3) != 0)
            b.Allocate(0, PRIM_LINES, 0, 0, 0, 3);
        std::size_t v = 0;
        for (const CDrawLine& l : set.m_lstItems) {
            if (v + 2 > static_cast<std::size_t>(b.m_nVertCount)) break;
            putVertex(b, v, l.x0, l.y0, l.z0);
            putColour(b, v++, l.r, l.g, l.b);
            putVertex(b, v, l.x1, l.y1, l.z1);
            putColour(b, v++, l.r, l.g, l.b);
            growF(l.x0, l.y0, l.z0);
            growF(l.x1, l.y1, l.z1);
        }
        set.m_bDirty = false;
        changed = true;
    }
    if (d.m_pDrawPolygons->m_bDirty) {
        CDrawPolygonSet& set = *d.m_pDrawPolygons;
        std::lock_guard lock(set.m_csLock);
        CPrimitiveBuffer& b = d.m_oDrawPolygonPrims;
        std::uint64_t tris = 0;
        // This condition must match the one in the filling loop, or the buffer size would not fit
        // what is written.
        for (const CDrawPolygon& p : set.m_lstItems)
            if (p.GetVertexCount() >= 3 && !p.m_vColors.empty()) tris += p.GetVertexCount() - 2;
        if (tris > static_cast<std::uint64_t>(std::numeric_limits<int>::max() / 9) ||
            b.Allocate(static_cast<int>(tris), PRIM_TRIANGLES, 0, 0, 0, 3) != 0)
            b.Allocate(0, PRIM_TRIANGLES, 0, 0, 0, 3);
        std::size_t v = 0;
        for (const CDrawPolygon& p : set.m_lstItems) {
            const std::size_t n = p.GetVertexCount();
            if (n < 3 || p.m_vColors.empty()) continue;  // cannot be triangulated
            const float* x = p.m_vVertices.data();
            for (std::size_t j = 0; j < n; ++j) growF(x[3 * j], x[3 * j + 1], x[3 * j + 2]);
            // A fan around vertex 0: five vertices give the n - 2 = 3 triangles (0, 1, 2), (0, 2,
            // 3) and (0, 3, 4). The shape is drawn as meant when each corner can be joined to
            // vertex 0 inside the polygon, as in a convex one.
            for (std::size_t k = 2; k < n; ++k) {
                if (v + 3 > static_cast<std::size_t>(b.m_nVertCount)) break;
                for (std::size_t j : {std::size_t{0}, k - 1, k}) {
                    putVertex(b, v, x[3 * j], x[3 * j + 1], x[3 * j + 2]);
                    // Red is in the lowest byte: 0x00FF8040 gives red 64, green 128 and blue 255.
                    const std::uint32_t c = p.GetVertexColor(j);
                    putColour(b, v++, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
                }
            }
        }
        b.ComputeFlatNormals();
        set.m_bDirty = false;
        changed = true;
    }
    if (d.m_pDrawPoints->m_bDirty) {
        CDrawPointSet& set = *d.m_pDrawPoints;
        std::lock_guard lock(set.m_csLock);
        CPrimitiveBuffer& b = d.m_oDrawPointPrims;
        const std::uint64_t n = set.m_lstItems.GetCount();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<int>::max() / 3) ||
            b.Allocate(static_cast<int>(n), PRIM_POINTS, 0, 0, 0, 3) != 0)
            b.Allocate(0, PRIM_POINTS, 0, 0, 0, 3);
        std::size_t v = 0;
        for (const CDrawPoint& p : set.m_lstItems) {
            if (v + 1 > static_cast<std::size_t>(b.m_nVertCount)) break;
            growF(p.x, p.y, p.z);
            putVertex(b, v, p.x, p.y, p.z);
            putColour(b, v++, p.r, p.g, p.b);
        }
        // A single point would leave a box without size, so it is widened along x: a point at x =
        // 5 gets 4 to 6.
        if (box.lo[0] == box.hi[0] && box.lo[1] == box.hi[1] && box.lo[2] == box.hi[2]) {
            box.lo[0] -= 1.0;
            box.hi[0] += 1.0;
        }
        set.m_bDirty = false;
        changed = true;
    }
    // With no set rebuilt the box is still in its initial state and must not reach the scene
    // limits.
    if (!changed) return;
    for (int k = 0; k < 3; ++k) {
        // The limits are widened here and not narrowed, so removing a line does not shrink them;
        // GenPrimFrm and Build set them afresh. The centre follows the widened model box.
        d.m_vModelMin[k] = std::min(d.m_vModelMin[k], box.lo[k]);
        d.m_vModelMax[k] = std::max(d.m_vModelMax[k], box.hi[k]);
        d.m_vSceneMin[k] = std::min(d.m_vSceneMin[k], box.lo[k]);
        d.m_vSceneMax[k] = std::max(d.m_vSceneMax[k], box.hi[k]);
        d.m_vModelCentre[k] = (d.m_vModelMin[k] + d.m_vModelMax[k]) / 2;
    }
    DemV::ZOzi& model = m_doc.m_dem;
    if (model.m_pAux && std::isnan(model.m_pAux->m_ptSection[0]))
        for (int k = 0; k < 3; ++k) model.m_pAux->m_ptSection[k] = d.m_vModelCentre[k];
}
