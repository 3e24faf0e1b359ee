/*
 * Imports a dynamic result stream, reads single frames and variables from it, and decides how the
 * shown step is drawn. An import opens the file, checks its header against the loaded model and
 * stores the variable table and sizes in the model; the frame readers compute their file positions
 * from these, so they work only after a successful import. Frame data stays in the file and is
 * read on demand. Drawing goes either through this stream or through the result server, depending
 * on the display's result source. A step can also be shown in its calculation stage, where groups
 * and elements are hidden or shown before the primitives are built.
 */
#include "runtime/document/dynamic_result.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/input_file.h"
#include "runtime/document/binary_io.h"
#include "runtime/document/disp_ctrl.h"
#include "runtime/document/korvan_doc.h"
#include "runtime/document/output_window.h"
#include "runtime/document/result_server.h"
#include "runtime/model/model_host.h"

namespace {

constexpr char kMsrMagic[] = "ZoziRslt";
constexpr char kVersionCurrent[] = "    1.03";
constexpr char kVersionOlder[] = "    1.02";
// Stage (4), step (8), time (8) and an unused word (4), as ReadMsrFrameHead reads them.
constexpr std::uint64_t kFrameHeadBytes = 24;
// The limit includes the type letter, which leaves 1023 bytes for the name proper.
constexpr int kNameLimit = 1024;

// The library's strings 117, 161, 162 and 163 in the host's language.
const char* DynString(int id) {
    switch (id) {
        case 117:
            return DemV::Tr("Result file format error. Please check the type-id before the variable name.",
                            "结果文件格式错误。请检查变量名前的类型标识。");
        case 161:
            return DemV::Tr(UniRst::kResultMismatchText, UniRst::kResultMismatchTextZh);
        case 162:
            return DemV::Tr("The result has 0 step-record.", "结果中没有步记录。");
        default:
            return DemV::Tr("Failed to load the result file.", "加载结果文件失败。");
    }
}

// Clearing the pointer makes a second call harmless: GenDynResult closes the stream on some
// refusals and ImportDynamicResult then does so again.
void CloseStream(DemV::ZOzi& model) {
    if (model.m_pMsrFile) std::fclose(model.m_pMsrFile);
    model.m_pMsrFile = nullptr;
}

// Bytes between the start of one element's record and the next.
std::uint64_t ElementStride(const DemV::ZOzi& model) {
    // The 4 extra bytes are the number in front of each element's values, which ReadMsrVariable
    // returns in nodes. Widening first keeps the sum from wrapping at 32 bits.
    return std::uint64_t(model.m_nMsrElemBytes) + 4;
}

// Bytes of one value: 1 for type 'c', otherwise the stream's own real size of 4 or 8. The caller
// must have checked var.
std::uint64_t UnitSize(const DemV::ZOzi& model, int var) {
    return model.m_aMsrVarTypes[static_cast<std::size_t>(var)] == 'c' ? 1 : model.m_nMsrValueSize;
}

}  // namespace

std::uint64_t MsrFramePosition(const DemV::ZOzi& model, std::uint64_t step) {
    // A frame size of 0, as in streams of the older version, means tightly packed frames. With 10
    // elements of 20 bytes a frame takes 10 * 24 + 24 = 264 bytes, so behind a header of 100 bytes
    // step 2 starts at 628.
    const std::uint64_t frame = model.m_nMsrFrameSize
                                    ? model.m_nMsrFrameSize
                                    : model.m_nMsrElems * ElementStride(model) + kFrameHeadBytes;
    return model.m_nMsrHeaderLen + step * frame;
}

std::uint32_t MsrValueCount(const DemV::ZOzi& model, int var) {
    if (var < 0 || static_cast<std::size_t>(var) >= model.m_aMsrVarCounts.size()) return 0;
    const std::uint8_t n = model.m_aMsrVarCounts[static_cast<std::size_t>(var)];
    // A count of 0 in the table stands for the stream's common number of values per element. An
    // index outside the table gives 0 above.
    return n ? n : model.m_nMsrValuesPerElem;
}

// False without a stream, for a step beyond the last frame or when the file ends within the head;
// head may then be partly filled.
bool ReadMsrFrameHead(DemV::ZOzi& model, std::uint64_t step, CMsrFrameHead& head) {
    std::uint64_t size = 0;
    if (!model.m_pMsrFile || step >= model.m_nMsrFrames || !UniRst::bin::FileSize(model.m_pMsrFile, size))
        return false;
    const std::uint64_t at = MsrFramePosition(model, step);
    UniRst::bin::Reader r(model.m_pMsrFile, at, size);
    std::uint32_t zero = 0;
    return r.U32(head.m_nStage) && r.U64(head.m_nStep) && r.F64(head.m_dTime) && r.U32(zero);
}

// Gathers one variable of one step over all elements by jumping from record to record. On false
// the two lists may already be resized and partly filled, so callers must not use them.
bool ReadMsrVariable(DemV::ZOzi& model, std::uint64_t step, int var, std::vector<double>& values,
                     std::vector<std::uint32_t>& nodes) {
    std::uint64_t size = 0;
    if (!model.m_pMsrFile || step >= model.m_nMsrFrames || var < 0 ||
        static_cast<std::size_t>(var) >= model.m_aMsrVarTypes.size() ||
        !UniRst::bin::FileSize(model.m_pMsrFile, size))
        return false;
    const std::uint64_t count = MsrValueCount(model, var);
    const std::uint64_t unit = UnitSize(model, var);
    const std::uint64_t start = MsrFramePosition(model, step) + kFrameHeadBytes;
    const std::uint64_t stride = ElementStride(model);
    // Dividing avoids an overflow that multiplying the element count could cause, and testing
    // start first keeps the unsigned difference from wrapping. With 100 bytes left and a stride of
    // 24, 4 elements fit and 5 are refused.
    if (start > size || model.m_nMsrElems > (size - start) / stride) return false;
    values.assign(model.m_nMsrElems * count, 0.0);
    nodes.assign(model.m_nMsrElems, 0);
    std::vector<unsigned char> raw(count * unit);
    for (std::uint64_t e = 0; e < model.m_nMsrElems; ++e) {
        UniRst::bin::Reader r(model.m_pMsrFile, start + e * stride, size);
        // The variable's offset counts from behind the element's leading number, so that number
        // has to be read first.
        if (!r.U32(nodes[e]) || !r.Skip(model.m_aMsrVarOffsets[static_cast<std::size_t>(var)]) ||
            !r.Raw(raw.data(), raw.size()))
            return false;
        for (std::uint64_t k = 0; k < count; ++k) {
            const unsigned char* p = raw.data() + k * unit;
            double v = 0;
            // Type 'c' is widened as an unsigned byte, 0 to 255. The real types are copied out
            // with memcpy because the raw bytes need not be aligned for them.
            if (unit == 1) {
                v = p[0];
            } else if (unit == 4) {
                float f;
                std::memcpy(&f, p, 4);
                v = f;
            } else {
                std::memcpy(&v, p, 8);
            }
            // The values of one element lie together: with 3 values per element, value 1 of
            // element 2 is at index 7.
            values[e * count + k] = v;
        }
    }
    return true;
}

// Returns 0 on success, 1 without a message when the file cannot be opened, and otherwise the code
// from GenDynResult after telling the user. The previous stream is closed in every case, so a
// failed import leaves none open.
int CKorvanDoc::ImportDynamicResult(const char* path) {
    DemV::ZOzi& model = m_dem;
    m_strDynResultPath = path ? path : "";
    model.m_strMsrPath = m_strDynResultPath;
    CloseStream(model);
    // Stays false until the header has been accepted; ShowStreamFrame and RegenShownPrims don't
    // use the stream before that.
    m_oDisp.m_bDynStreamOpen = false;
    model.m_pMsrFile = tovrix::OpenInputStream(m_strDynResultPath, tovrix::kBinaryFileBound);
    if (!model.m_pMsrFile) return 1;
    const int result = GenDynResult();
    if (result == 0) {
        m_oDisp.m_bDynStreamOpen = true;
        return 0;
    }
    const char* text = DynString(result == 2 ? 161 : result == 4 ? 162 : 163);
    ShowMessage(text, "", tovrix::MB_OK);
    OutputText(std::string(text) + "\r\n");
    CloseStream(model);
    return result;
}

void CKorvanDoc::ShowImportedStream() {
    DemV::ZOzi& m = m_dem;
    if (!m.m_pMsrFile || !m_oDisp.m_bDynStreamOpen || m.m_nMsrFrames == 0) return;
    // Must be set before the call at the end, since ShowStreamFrame does nothing for another
    // result source.
    m_oDisp.m_iResultSource = 0;
    const int vars = static_cast<int>(m.m_aMsrVarNames.size());
    int var = m_oDisp.m_iShownVar;
    // The variable shown last may not exist in the new stream; the first one then takes its place.
    if (var < 0 || var >= vars) var = 0;
    // With a result tree the choice goes through the tree; without one the display settings are
    // set directly.
    if (CDispCtrl* tree = m_oCommon.m_pDispCtrl) {
        tree->FillTreeResult(m.m_aMsrVarNames, this);
        tree->SetShowResult(this, var);
    } else {
        m_oDisp.m_iShowMode = 1;
        m_oDisp.m_iShownVar = var;
    }
    m_oDisp.m_nShownStep = -1;  // the frame is shown anew, whatever was shown before
    ShowStreamFrame(static_cast<std::int64_t>(m.m_nMsrFrames) - 1);
}

void CKorvanDoc::ShowStreamFrame(std::int64_t step) {
    DemV::ZOzi& m = m_dem;
    if (m_oDisp.m_iResultSource != 0 || !m.m_pMsrFile || !m_oDisp.m_bDynStreamOpen || m.m_nMsrFrames == 0)
        return;
    const auto last = static_cast<std::int64_t>(m.m_nMsrFrames) - 1;
    // A step outside the stream shows the nearest frame: with 10 frames, -5 becomes 0 and 99
    // becomes 9.
    step = std::clamp<std::int64_t>(step, 0, last);
    SetDynResultEx(static_cast<std::uint64_t>(step), m_oDisp.m_iShownVar, false, false, 0, nullptr);
    UpdateStepCombo(step);
}

// Reads and checks the header from the start of the file. Results: 0 accepted, 1 unreadable or
// inconsistent, 2 too short or not matching the model, 3 wrong magic, 4 no frames, 5 unknown
// version. Not every refusal closes the stream here; ImportDynamicResult does that for all of
// them.
int CKorvanDoc::GenDynResult() {
    DemV::ZOzi& m = m_dem;
    std::uint64_t size = 0;
    if (!m.m_pMsrFile || !UniRst::bin::FileSize(m.m_pMsrFile, size)) return 1;
    UniRst::bin::Reader r(m.m_pMsrFile, 0, size);
    std::uint64_t headerLength = 0, frames = 0;
    if (!r.U64(headerLength) || !r.U64(frames)) return 2;
    // Eight characters are read into nine zeroed bytes, so the last one ends the string for
    // strcmp.
    char magic[9] = {}, version[9] = {};
    if (!r.Raw(magic, 8) || !r.Raw(version, 8) || std::strcmp(magic, kMsrMagic) != 0) {
        CloseStream(m);
        return 3;
    }
    const bool current = std::strcmp(version, kVersionCurrent) == 0;
    if (!current && std::strcmp(version, kVersionOlder) != 0) {
        ShowMessage("Wrong dynamic file version.", "", tovrix::MB_OK);
        CloseStream(m);
        return 5;
    }
    if (frames == 0) {
        CloseStream(m);
        return 4;
    }
    std::uint32_t valueSize = 0, perElem = 0, vars = 0, elemBytes = 0, cloneFlag = 0;
    std::uint64_t elems = 0, frameSize = 0, cloneCount = 0;
    if (!r.U32(valueSize) || !r.U64(elems) || !r.U32(perElem) || !r.U32(vars) || !r.U32(elemBytes)) return 2;
    // The older version lacks these three fields. They keep their zeros, which means packed frames
    // and no clone data.
    if (current && (!r.U64(frameSize) || !r.U32(cloneFlag) || !r.U64(cloneCount))) return 2;
    // Results are matched to elements by position, so the stream fits only a model with the same
    // number of elements.
    if (elems != m.m_aElems.size()) {
        CloseStream(m);
        return 2;
    }
    // One clone entry is one byte of the stream: a count beyond the file's length is no count.
    if (cloneCount > size) return 1;
    // Applying the pending contacts may change the model's contacts, so it must come before the
    // comparison of the counts below. Its result is not needed: 128 only says that nothing was
    // pending, and the comparison decides.
    if (cloneFlag) ApplyCloneNodesAndContacts();
    if (cloneFlag && cloneCount != m.m_aContacts.size()) {
        CloseStream(m);
        return 2;
    }
    // A real value is a float or a double; a table longer than the file is no result stream.
    if ((valueSize != 4 && valueSize != 8) || std::uint64_t(vars) * 4 > r.Left()) return 1;

    // From here on the model's tables are replaced in place. If a later entry is refused they stay
    // partly filled, but the import then closes the stream and the frame readers refuse to work
    // without one.
    m.m_aMsrVarNames.clear();
    m.m_aMsrVarTypes.clear();
    m.m_aMsrVarCounts.clear();
    m.m_aMsrVarOffsets.clear();
    m.m_aMsrVarRanges.clear();
    std::uint64_t offset = 0;
    for (std::uint32_t i = 0; i < vars; ++i) {
        std::uint8_t count = 0;
        std::int16_t length = 0;
        if (!r.U8(count) || !r.I16(length)) return 1;
        // The length includes the type letter, so 1 means an empty name; the upper limit bounds
        // the string created next.
        if (length < 1 || length > kNameLimit) return 1;
        std::string name(static_cast<std::size_t>(length), '\0');
        if (!r.Raw(name.data(), name.size())) return 1;
        const char type = name[0];
        if (type != 'f' && type != 'c') {
            ShowMessage(DynString(117), "", tovrix::MB_OK);
            return 1;
        }
        // Offsets are 16-bit and every variable must lie inside an element's values.
        const std::uint64_t unit = type == 'c' ? 1 : valueSize;
        // Three floats take 12 bytes. A count of 0 for type 'c' with 6 values per element takes 6.
        const std::uint64_t bytes = (count ? count : perElem) * unit;
        // Testing the offset first keeps the cast to 16 bits below from losing bits. With 20 bytes
        // per element, variables of 12 and 8 bytes fit, and one more byte is refused.
        if (offset > std::numeric_limits<std::uint16_t>::max() || offset + bytes > elemBytes) return 1;
        m.m_aMsrVarCounts.push_back(count);
        m.m_aMsrVarTypes.push_back(type);
        m.m_aMsrVarNames.push_back(name.substr(1));
        m.m_aMsrVarRanges.emplace_back();
        m.m_aMsrVarOffsets.push_back(static_cast<std::uint16_t>(offset));
        offset += bytes;
    }
    // Frames start after the table and are at least as long as their elements.
    const std::uint64_t minFrame = elems * (std::uint64_t(elemBytes) + 4) + kFrameHeadBytes;
    if (headerLength < r.Pos() || (frameSize != 0 && frameSize < minFrame)) return 1;

    // No refusal follows, so the sizes used for frame positions change together, after the whole
    // header has passed.
    std::memcpy(m.m_szMsrVersion, version, 8);
    m.m_nMsrHeaderLen = headerLength;
    m.m_nMsrFrames = frames;
    m.m_nMsrValueSize = valueSize;
    m.m_nMsrElems = elems;
    m.m_nMsrValuesPerElem = perElem;
    m.m_nMsrVars = vars;
    m.m_nMsrElemBytes = elemBytes;
    m.m_nMsrFrameSize = frameSize;
    m_oDynResult.m_nCloneFlag = cloneFlag;
    m_oDynResult.m_nCloneCount = cloneCount;
    // A buffer that already has the right size keeps its bytes; any other is replaced by zeros.
    if (m_oDynResult.m_aCloneBuffer.size() != cloneCount) m_oDynResult.m_aCloneBuffer.assign(cloneCount, 0);
    return 0;
}

// Hands the document's contact sets to the model once. Returns 128 when they are not pending,
// otherwise the model's result.
int CKorvanDoc::ApplyCloneNodesAndContacts() {
    if (!m_bContactsPending) return 128;
    std::vector<DemV::CContactChoice> sets;
    for (const CContactSet& c : m_aContactSets) {
        DemV::CContactChoice choice;
        choice.m_cKind = c.m_cKind;
        choice.m_iGroupA = c.m_iGroupA;
        choice.m_iGroupB = c.m_iGroupB;
        choice.m_aFaces = c.m_aFaces;
        sets.push_back(std::move(choice));
    }
    int result = 0;
    {
        DemV::CModelWriteLock lock(m_dem);
        result = m_dem.ApplyCloneNodesAndContacts(sets);
    }
    // Cleared only on success, so after a failure the sets stay pending and a later call tries
    // again.
    if (result == 0) m_bContactsPending = false;
    return result;
}

// Draws from the imported stream for source 0 and from the result server for source 1. When the
// chosen source has nothing to show, the plain model is drawn.
void CKorvanDoc::SetDynResult(std::uint64_t step, int column, bool hide, bool regenerate, int stageFlag) {
    if (m_oDisp.m_iResultSource == 0) {
        if (!m_dem.m_pMsrFile) {
            GenPrim(regenerate);
            return;
        }
        m_oDisp.m_bHideExcavated = hide;
        if (!hide) {
            SetDynResultEx(step, column, false, regenerate, stageFlag, nullptr);
            return;
        }
        std::vector<bool> shown;
        // The stage view overwrites the groups' visibility. It is noted here and put back after
        // drawing, so the user's own choice survives.
        for (const DemV::CGroupSet& g : m_dem.m_aGroups) shown.push_back(g.m_bShow != 0);
        SetDynResultEx(step, column, true, regenerate, stageFlag, &shown);
        for (std::size_t g = 0; g < shown.size() && g < m_dem.m_aGroups.size(); ++g)
            m_dem.m_aGroups[g].m_bShow = shown[g] ? 1 : 0;
        return;
    }
    if (m_oDisp.m_iResultSource != 1) return;
    if (!m_pResultSvr || m_pResultSvr->GetStepCount() == 0) {
        GenPrim(regenerate);
        return;
    }
    std::lock_guard lock(m_pResultSvr->m_csResult);
    // A step of -1 turns into a huge unsigned number, so the comparison with the step count
    // refuses it too.
    const auto shownStep = static_cast<std::uint64_t>(m_oDisp.m_nShownStep);
    if (shownStep >= static_cast<std::uint64_t>(m_pResultSvr->GetStepCount()) || !m_pDisplayPart) return;
    // This is the step just before the queued ones. With newest step 20 and 5 snapshots it is 15:
    // steps 16 to 20 are drawn with false, and 15 or earlier with true, provided the result file
    // is open.
    const std::int64_t oldestQueued =
        m_pResultSvr->GetNewestStep() - static_cast<std::int64_t>(m_pResultSvr->GetSnapshotCount());
    if (m_oDisp.m_nShownStep > oldestQueued)
        m_pDisplayPart->GenResultPrims(false);
    else if (m_pResultSvr->IsFileOpen())
        m_pDisplayPart->GenResultPrims(true);
}

void CKorvanDoc::RegenShownPrims() {
    if (m_oDisp.m_iShowMode != 0 && m_oDisp.m_iResultSource == 1 && m_pResultSvr &&
        m_pResultSvr->GetStepCount() > 0) {
        // The server's results must not change while primitives are built from them, so its lock
        // is held for the whole call.
        std::lock_guard lock(m_pResultSvr->m_csResult);
        GenResultPrims(false);
    } else if (m_oDisp.m_bDynStreamOpen && m_oDisp.m_nShownStep >= 0) {
        SetDynResultEx(static_cast<std::uint64_t>(m_oDisp.m_nShownStep), m_oDisp.m_iShownVar, false, true, 1,
                       nullptr);
    } else {
        GenPrim(true);
    }
}

// Records the step and variable as shown, then draws. Without stageFlag just the primitives are
// built; with it, the groups and elements are first set up for the frame's calculation stage. The
// unnamed parameter is not used.
void CKorvanDoc::SetDynResultEx(std::uint64_t step, int column, bool stageFlag, bool regenerate, int,
                                const std::vector<bool>* groupVisibility) {
    m_oDisp.m_nShownStep = static_cast<std::int64_t>(step);
    m_oDisp.m_iShownVar = column;
    if (!stageFlag) {
        // Primitives left from a stage view don't fit the plain view, so they are rebuilt even if
        // the caller did not ask for it.
        if (m_bStageShown) {
            m_bStageShown = false;
            GenPrim(true);
        } else {
            GenPrim(regenerate);
        }
        return;
    }
    CMsrFrameHead head;
    DemV::ZOzi& m = m_dem;
    // When the head cannot be read or names an unknown stage, the visibility stays as it is and
    // the drawing below still takes place.
    if (ReadMsrFrameHead(m, step, head) && head.m_nStage < m.m_aStages.size()) {
        DemV::CModelWriteLock lock(m);
        const DemV::CCalcStage& stage = m.m_aStages[head.m_nStage];
        if (!m.m_pAux) m.m_pAux = std::make_unique<DemV::ZOziAux>();
        DemV::ZOziAux& aux = *m.m_pAux;
        // Only grows; new entries start at 0, not cut, and earlier marks are kept.
        if (aux.m_aElemFlag.size() < m.m_aElems.size()) aux.m_aElemFlag.resize(m.m_aElems.size(), 0);
        bool anyCut = false;
        // Marks (or clears) every element of the group whose nodes all lie on the plane's side
        // d >= n . x, then hides (or shows) the group.
        auto apply = [&](const std::vector<std::int32_t>& groups, const std::vector<std::uint8_t>& flags,
                         const std::vector<DemV::CStageData>& planes, bool add) {
            for (std::size_t i = 0; i < groups.size(); ++i) {
                const int group = groups[i];
                if (i < flags.size() && flags[i] && i < planes.size()) {
                    anyCut = true;
                    const DemV::CStageData& p = planes[i];
                    // The normal is scaled to length 1, so p[0] is a true distance along it. For
                    // normal (0, 0, 2) and p[0] = 5, elements with all nodes at z <= 5 are
                    // affected.
                    const double length = std::sqrt(p[1] * p[1] + p[2] * p[2] + p[3] * p[3]);
                    const double nx = p[1] / length, ny = p[2] / length, nz = p[3] / length;
                    for (std::size_t e = 0; e < m.m_aElems.size(); ++e) {
                        DemV::CVirtualElem* elem = m.m_aElems[e];
                        if (!elem || elem->GetDim() == 0 || elem->GetGroupNo() != group) continue;
                        bool inside = true;
                        for (unsigned k = 0; k < elem->GetNodeCount() && inside; ++k) {
                            const unsigned n = elem->GetNode()[k];
                            // A node number outside the model is passed over and does not affect
                            // the test.
                            if (n >= m.m_aNodes.size()) continue;
                            const auto& x = m.m_aNodes[n];
                            inside = nx * x.x + ny * x.y + nz * x.z <= p[0];
                        }
                        // 1 marks the element as cut, 0 brings it back.
                        if (inside) aux.m_aElemFlag[e] = add ? 0 : 1;
                    }
                }
                if (group < 0 || static_cast<std::size_t>(group) >= m.m_aGroups.size()) continue;
                // A group being added follows the visibility the caller passed in, so one the user
                // had hidden stays hidden. Without that list, or beyond its end, it is shown.
                std::uint8_t shown = 0;
                if (add)
                    shown = groupVisibility && static_cast<std::size_t>(group) < groupVisibility->size()
                                ? (*groupVisibility)[static_cast<std::size_t>(group)]
                                : 1;
                m.m_aGroups[static_cast<std::size_t>(group)].m_bShow = shown;
            }
        };
        // Removal runs before adding, so a group in both lists takes its final visibility from the
        // second call.
        apply(stage.m_aIdx, stage.m_aIdxFlag, stage.m_aIdxData, false);
        apply(stage.m_aMatIdx, stage.m_aMatFlag, stage.m_aMatData, true);
        // The face data depends on the element marks, so it is refreshed only if a plane was
        // applied, and still under the write lock.
        if (anyCut) m.RefreshIdenticalFacesByVisibility(aux);
    }
    // Makes the next call without stageFlag rebuild the primitives.
    m_bStageShown = true;
    GenPrim(true);
}
