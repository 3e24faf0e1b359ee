// The runtime part of the model document file: display settings, the document's stage names,
// interface materials and contact sets, then the model stream, then the particle scale. A load
// reads everything into a new state first and applies it only when all of it was read, so a
// refused file leaves the open document as it was.
#include <algorithm>
#include <istream>
#include <ostream>
#include <utility>

#include "runtime/document/korvan_doc.h"
#include "runtime/model/model_host.h"
#include "runtime/model/stream_io.h"

namespace {

// Counted in bytes. SaveDoc cuts a longer note to this length, and ReadSettings takes the note
// back without a limit of its own.
constexpr std::size_t kNoteLimit = 1023;

// The document's messages (111, 138) in the host's language; the model's own for 106 and 113.
std::string DocString(int id) {
    switch (id) {
        case 111:
            // The document's message 111 borrows the model's text 106, so a file of version 0 or 1
            // is refused in the same words as a damaged one.
            return DemV::ModelString(106);
        case 138:
            return DemV::Tr("Unidentified file format.", "无法识别的文件格式。");
        default:
            return DemV::ModelString(id);
    }
}

// Everything LoadDoc takes from the file, applied together.
struct CLoadedDoc {
    int m_iShowMode = 0;
    bool m_bShowFrame = false, m_bShowBoundary = true, m_bShowFractures = false, m_bHideExcavated = true;
    int m_iColorMode = 0, m_iTransparency = 0, m_iFrameColorMode = 1, m_iSelDrawMode = 0, m_iRenderMode = 1;
    std::uint32_t m_crUniform = 0, m_crFrame = 0;
    std::int32_t m_aiReserved[2] = {0, -1};
    std::int32_t m_iShownVar = 0;
    std::int64_t m_nShownStep = -1;
    double m_dDispScale = 1.0;
    std::string m_strDocNote;
    double m_vSceneMax[3] = {}, m_vSceneMin[3] = {};
    std::vector<std::string> m_astrStages;
    std::vector<CKorvanDoc::CInterMaterialEntry> m_aInterMaterials;
    std::vector<CKorvanDoc::CContactSet> m_aContactSets;
    bool m_bContactsPending = false;
    // Tells a scale read from the file apart from the default of 1.0; without it LoadDoc would
    // overwrite the open document's scale when the file carries none.
    bool m_bHasParticleScale = false;
    double m_dParticleScale = 1.0;
};

// Reads through a fixed 32-bit local, so the file layout doesn't depend on the size of int and v
// keeps its value when the read fails.
bool ReadInt(DemV::CStreamIn& in, int& v) {
    std::int32_t i = 0;
    if (!in.I32(i)) return false;
    v = i;
    return true;
}

// Any nonzero byte counts as true, not just the 1 that SaveDoc writes.
bool ReadFlag(DemV::CStreamIn& in, bool& v) {
    std::uint8_t b = 0;
    if (!in.U8(b)) return false;
    v = b != 0;
    return true;
}

// Fields 3 to 25: the settings up to their end byte.
bool ReadSettings(DemV::CStreamIn& in, CLoadedDoc& d) {
    // Both are read only to keep the position: the first is dropped, and the run flags are not
    // taken over because LoadDoc resets them to 0.
    std::int32_t ignored = 0, runFlags = 0, colour = 0;
    std::uint8_t bits = 0;
    // The chain is evaluated left to right and stops at the first failure, so its order is the
    // file layout. It must match the writes in SaveDoc one for one; a field added or moved in one
    // place shifts everything behind it in the other.
    if (!in.I32(ignored) || !in.I32(runFlags) || !ReadInt(in, d.m_iShowMode) ||
        !ReadFlag(in, d.m_bShowFrame) || !in.U8(bits) || !ReadFlag(in, d.m_bHideExcavated) ||
        !in.I32(colour) || !in.U32(d.m_crUniform) || !ReadInt(in, d.m_iFrameColorMode) ||
        !in.U32(d.m_crFrame) || !ReadInt(in, d.m_iSelDrawMode) || !in.I32(d.m_aiReserved[0]) ||
        !in.I32(d.m_aiReserved[1]) || !ReadInt(in, d.m_iRenderMode) || !in.I32(d.m_iShownVar) ||
        !in.I64(d.m_nShownStep) || !in.F64(d.m_dDispScale) || !in.Text(d.m_strDocNote) || !in.Skip(48) ||
        !in.F64s(d.m_vSceneMax, 3) || !in.F64s(d.m_vSceneMin, 3))
        return false;
    // Bit 0 is the boundary and bit 1 the fractures: a byte of 2 hides the boundary and shows the
    // fractures.
    d.m_bShowBoundary = bits & 1;
    d.m_bShowFractures = (bits >> 1) & 1;
    // The low two bits hold the colour mode and the rest the transparency. 203 is 50 * 4 + 3,
    // which gives mode 3 and transparency 50.
    d.m_iColorMode = colour & 3;
    d.m_iTransparency = colour >> 2;
    return in.End();
}

bool ReadInterMaterial(DemV::CStreamIn& in, CKorvanDoc::CInterMaterialEntry& e) {
    // The material reads from the underlying stream itself, so Resync has to come before the
    // reader's next field. The two material numbers are stored behind the material, not in it, and
    // two end bytes close the entry.
    return in.U8(e.m_bFlag) && in.Text(e.m_strName) && e.m_oMaterial.Read(in.Stream()) == 0 && in.Resync() &&
           in.I32(e.m_oMaterial.m_iMat1) && in.I32(e.m_oMaterial.m_iMat2) && in.End() && in.End();
}

bool ReadContactSet(DemV::CStreamIn& in, CKorvanDoc::CContactSet& c) {
    std::uint32_t n = 0;
    // Each face takes 4 bytes, the item size passed with the count; the count is checked before
    // the list is sized from it.
    if (!in.Text(c.m_strName) || !in.U8(c.m_cKind) || !in.I32(c.m_iGroupA) || !in.I32(c.m_iGroupB) ||
        !in.Count(n, 4))
        return false;
    c.m_aFaces.resize(n);
    for (std::uint32_t& f : c.m_aFaces)
        if (!in.U32(f)) return false;
    return in.End();
}

// Field 26. False on damage; silent is set where the refusal has no message of its own.
bool ReadRecords(DemV::CStreamIn& in, CLoadedDoc& d, bool& silent) {
    std::uint8_t legacy = 0, marker = 0;
    std::uint32_t n = 0;
    // The legacy byte matters only when the marker further down is 0. SaveDoc writes 0 here.
    if (!in.U8(legacy) || !in.Count(n, 4)) return false;
    d.m_astrStages.resize(n);
    for (std::string& name : d.m_astrStages)
        if (!in.Text(name)) return false;
    // The last 10 bytes of the smallest entry are the two 4-byte material numbers and the two end
    // bytes that ReadInterMaterial expects.
    if (!in.Count(n, 4 + 1 + 51 + 10)) return false;
    d.m_aInterMaterials.resize(n);
    for (CKorvanDoc::CInterMaterialEntry& e : d.m_aInterMaterials)
        if (!ReadInterMaterial(in, e)) return false;
    if (!in.U8(marker)) return false;
    // Marker 0 means that no contact set list follows, nor an end byte. A file with the legacy
    // byte set then gets one set of kind 0 between group 0 and group 0 in place of the list.
    if (marker == 0) {
        if (legacy) {
            CKorvanDoc::CContactSet full;
            full.m_strName = "Full-discrete";
            full.m_cKind = 0;
            full.m_iGroupA = full.m_iGroupB = 0;
            d.m_aContactSets.push_back(full);
        }
        return true;
    }
    // SaveDoc writes 1 for contacts already applied and 3 for pending ones: 3 >> 1 is 1, 1 >> 1 is
    // 0.
    d.m_bContactsPending = (marker >> 1) == 1;
    // The smallest contact set has 18 bytes: 4 for the name, 1 for the kind, 12 for the two groups
    // and the face count, and 1 end byte.
    if (!in.Count(n, 4 + 1 + 12 + 1)) return false;
    d.m_aContactSets.resize(n);
    for (CKorvanDoc::CContactSet& c : d.m_aContactSets)
        if (!ReadContactSet(in, c)) {
            silent = in.Ok();  // a bad end byte of a contact set has no message
            return false;
        }
    return in.End();
}

}  // namespace

// Writes the fields in the order in which LoadDoc, ReadSettings and ReadRecords take them. The
// result is 1 whatever the state of the stream, so a failed write shows only in the stream itself.
int CKorvanDoc::SaveDoc(std::ostream& stream) {
    DemV::CStreamOut out(stream);
    // LoadDoc accepts only version 2 followed by 0. The second zero below already belongs to the
    // settings, where ReadSettings drops it.
    out.I32(2);
    out.I32(0);
    out.I32(0);
    out.I32(m_iRunFlags.load());
    out.I32(m_oDisp.m_iShowMode);
    out.U8(m_oDisp.m_bShowFrame ? 1 : 0);
    out.U8(static_cast<std::uint8_t>((m_oDisp.m_bShowBoundary ? 1 : 0) | (m_bShowFractures ? 2 : 0)));
    out.U8(m_oDisp.m_bHideExcavated ? 1 : 0);
    // The shift binds tighter than the bitwise or. The mode must stay within 0 to 3, or its higher
    // bits would run into the transparency.
    out.I32(m_iTransparency << 2 | m_iColorMode);
    out.U32(m_crUniform);
    out.I32(m_iFrameColorMode);
    out.U32(m_crFrame);
    out.I32(m_iSelDrawMode);
    out.I32(m_aiReserved[0]);
    out.I32(m_aiReserved[1]);
    out.I32(m_oDisp.m_iRenderMode);
    out.I32(m_oDisp.m_iShownVar);
    // A step of -1 is stored with all 64 bits set and comes back as -1 through the signed read.
    out.U64(static_cast<std::uint64_t>(m_oDisp.m_nShownStep));
    out.F64(m_oDisp.m_dDispScale);
    out.Text(m_strDocNote.substr(0, kNoteLimit));
    // Filler that ReadSettings skips; the two lengths must stay equal.
    out.Zeros(48);
    out.F64s(m_vSceneMax, 3);
    out.F64s(m_vSceneMin, 3);
    out.U8(0);

    // The legacy byte. The marker written below is 1 or 3, so a load of this file never consults
    // it.
    out.U8(0);
    out.Count(m_astrStages.size());
    for (const std::string& name : m_astrStages) out.Text(name);
    out.Count(m_aInterMaterials.size());
    for (const CInterMaterialEntry& e : m_aInterMaterials) {
        out.U8(e.m_bFlag);
        out.Text(e.m_strName);
        e.m_oMaterial.Write(stream);
        out.I32(e.m_oMaterial.m_iMat1);
        out.I32(e.m_oMaterial.m_iMat2);
        out.U8(0);
        out.U8(0);
    }
    out.U8(static_cast<std::uint8_t>(1 + 2 * (m_bContactsPending ? 1 : 0)));
    out.Count(m_aContactSets.size());
    for (const CContactSet& c : m_aContactSets) {
        out.Text(c.m_strName);
        out.U8(c.m_cKind);
        out.I32(c.m_iGroupA);
        out.I32(c.m_iGroupB);
        out.Count(c.m_aFaces.size());
        for (std::uint32_t f : c.m_aFaces) out.U32(f);
        out.U8(0);
    }
    out.U8(0);

    {
        // The lock covers only the writing of the model, so that it is not changed halfway through
        // its stream.
        DemV::CModelDrawLock lock(m_dem);
        m_dem.Write(stream);
    }
    // Announces the particle scale. A file with 0 here ends at this byte, and the scale of the
    // open document then stays.
    out.U8(1);
    out.F64(m_oDisp.m_dParticleScale);
    out.U8(0);
    return 1;
}

// Returns 0 when everything was read and applied. Up to the swap of the models nothing of the open
// document changes, apart from the static default tag, which is put back on each refusal.
int CKorvanDoc::LoadDoc(std::istream& stream) {
    DemV::CStreamIn in(stream);
    auto refuse = [this](int message, int result) {
        ShowMessage(DocString(message), "", tovrix::MB_OK);
        return result;
    };
    std::int32_t version = 0, reserved = 0;
    // A stream too short for a version gets the same refusal as versions 0 and 1; a version other
    // than 2 is refused below as an unknown format.
    if (!in.I32(version) || version == 0 || version == 1) return refuse(111, 1);
    if (!in.I32(reserved) || version != 2 || reserved != 0) return refuse(138, 402);

    CLoadedDoc d;
    if (!ReadSettings(in, d)) return refuse(106, 403);
    bool silent = false;
    if (!ReadRecords(in, d, silent)) return silent ? 101 : refuse(106, 101);

    // The model goes into a model of its own; the default tag of the open one comes back on refusal.
    const int defaultTag = DemV::CVirtualElem::m_iDefaultTag;
    auto model = std::make_unique<DemV::ZOzi>();
    const int result = model->Read(version, stream);
    if (result != 0) DemV::CVirtualElem::m_iDefaultTag = defaultTag;
    if (result == 1) return refuse(113, 1);
    if (result != 0) return refuse(106, result);
    std::uint8_t tail = 0;
    // The model has read from the stream directly, so the reader must catch up before it takes the
    // closing byte.
    bool tailOk = in.Resync() && in.U8(tail);
    if (tailOk && tail) {
        tailOk = in.F64(d.m_dParticleScale) && in.End();
        d.m_bHasParticleScale = true;
    }
    // The tag is static, shared by the open model and the new one. The loaded value is set aside
    // and the old one restored before the tail is judged, so a refusal there leaves it unchanged
    // too.
    const int loadedTag = DemV::CVirtualElem::m_iDefaultTag;
    DemV::CVirtualElem::m_iDefaultTag = defaultTag;
    if (!tailOk) return refuse(106, 403);

    {
        // Only the swap needs the lock. Afterwards the local model holds the former content, which
        // is destroyed after the lock has been released.
        DemV::CModelWriteLock lock(m_dem);
        m_dem.SwapModel(*model);
    }
    model.reset();
    DemV::CVirtualElem::m_iDefaultTag = loadedTag;

    m_iRunFlags.store(0);
    m_oDisp.m_iShowMode = d.m_iShowMode;
    m_oDisp.m_bShowFrame = d.m_bShowFrame;
    m_oDisp.m_bShowBoundary = d.m_bShowBoundary;
    m_oDisp.m_bHideExcavated = d.m_bHideExcavated;
    m_oDisp.m_iRenderMode = d.m_iRenderMode;
    m_oDisp.m_iShownVar = d.m_iShownVar;
    m_oDisp.m_nShownStep = d.m_nShownStep;
    m_oDisp.m_dDispScale = d.m_dDispScale;
    if (d.m_bHasParticleScale) m_oDisp.m_dParticleScale = d.m_dParticleScale;
    m_bShowFractures = d.m_bShowFractures;
    m_iColorMode = d.m_iColorMode;
    m_iTransparency = d.m_iTransparency;
    m_crUniform = d.m_crUniform;
    m_iFrameColorMode = d.m_iFrameColorMode;
    m_crFrame = d.m_crFrame;
    m_iSelDrawMode = d.m_iSelDrawMode;
    m_aiReserved[0] = d.m_aiReserved[0];
    m_aiReserved[1] = d.m_aiReserved[1];
    m_strDocNote = std::move(d.m_strDocNote);
    std::copy(d.m_vSceneMax, d.m_vSceneMax + 3, m_vSceneMax);
    std::copy(d.m_vSceneMin, d.m_vSceneMin + 3, m_vSceneMin);
    m_astrStages = std::move(d.m_astrStages);
    m_aInterMaterials = std::move(d.m_aInterMaterials);
    m_aContactSets = std::move(d.m_aContactSets);
    m_bContactsPending = d.m_bContactsPending;
    // Show mode 1 needs an open result stream; without one the document falls back to mode 0.
    if (!m_dem.m_pMsrFile && m_oDisp.m_iShowMode == 1) m_oDisp.m_iShowMode = 0;
    ApplyDisplaySettings();
    // The colours read with the model (users' colours and opacities) are the groups' own; the
    // model change that the shell signals after reading keeps them.
    UpdateMatColor();
    m_bMatInfoLoaded = true;
    if (!m_dem.m_aElems.empty()) UpdateAllViews(1);
    return 0;
}
