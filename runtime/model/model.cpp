/*
 * Manages the lifetime of the model's elements and contacts, its tag table and its calculation
 * stages. Changes to the elements funnel through NoteElementsChanged, which draws a fresh mesh
 * generation and ends the open result stream. Tags live in an array and a name map that have to
 * stay in step, while the default tag is a static of CVirtualElem, shared by all models. The locks
 * are left to the caller.
 */
#include "runtime/model/model.h"

#include <atomic>
#include <stdexcept>

#include "runtime/model/model_host.h"

namespace DemV {

std::uint64_t NextMeshGeneration() {
    // The counter is incremented before it is returned, so the first number is 1 and 0 stays free
    // to mean that no mesh was written yet.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

ZOzi::ZOzi()
    : m_pTags(std::make_unique<CTagArray>()), m_pTagMap(std::make_unique<std::map<std::string, int>>()) {
    CVirtualElem::m_iDefaultTag = 0;
}

ZOzi::~ZOzi() {
    m_pTagMap.reset();
    m_pTags.reset();
    ReleaseElements();
    ReleaseContacts();
    m_pAux.reset();
    // The host may already point to another model, whose pointer must survive this destructor.
    if (ModelHost().m_pModel == this) ModelHost().m_pModel = nullptr;
}

void ZOzi::ReleaseElements() {
    for (CVirtualElem* elem : m_aElems) delete elem;
    m_aElems.Clear();
    NoteElementsChanged();
}

void ZOzi::NoteElementsChanged() {
    m_uMeshGeneration = NextMeshGeneration();
    // A result stream holds the frames of the elements it was imported for: it ends with them.
    if (m_pMsrFile) {
        std::fclose(m_pMsrFile);
        // Nulling the pointer keeps a second call, such as the destructor's after an earlier
        // release, from closing the same file twice.
        m_pMsrFile = nullptr;
        m_nMsrFrames = 0;
    }
}

void ZOzi::ReleaseContacts() {
    for (CSimpleContact* contact : m_aContacts) delete contact;
    m_aContacts.Clear();
}

void ZOzi::ReleaseJoins() {
    ReleaseContacts();
    m_aNodeGroups.clear();
    m_aSprFGroups.clear();
    m_nMaxCloneGroup = 0;
}

int ZOzi::FindOrAppendTag(const std::string& name) {
    const auto it = m_pTagMap->find(name);
    if (it != m_pTagMap->end()) return it->second;
    CTagInfo tag;
    // Taken before the append, so the index equals the tag's position: with two tags stored, a new
    // name gets 2.
    tag.m_iIndex = static_cast<int>(m_pTags->size());
    tag.m_strName = name;
    m_pTags->Add(tag);
    m_pTagMap->emplace(name, tag.m_iIndex);
    return tag.m_iIndex;
}

int ZOzi::SetDefaultTag(const char* name) {
    return SetTag(name);
}

int ZOzi::SetTag(const char* name) {
    const int index = FindOrAppendTag(name ? name : ModelString(107));
    const int previous = CVirtualElem::m_iDefaultTag;
    CVirtualElem::m_iDefaultTag = index;
    return previous;
}

int ZOzi::AddTag(const char* name) {
    return FindOrAppendTag(name ? name : ModelString(107));
}

int ZOzi::GetTagIndex() const {
    return CVirtualElem::m_iDefaultTag;
}

int ZOzi::GetTagIndex(const char* name) const {
    if (!name) return -1;
    const auto it = m_pTagMap->find(name);
    return it == m_pTagMap->end() ? -1 : it->second;
}

CTagInfo& ZOzi::GetTagInfo(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_pTags->size())
        throw std::out_of_range("Tag index exceeds upper bound.");
    return (*m_pTags)[static_cast<std::size_t>(index)];
}

CTagInfo& ZOzi::GetTagInfo(const char* name) {
    const int index = GetTagIndex(name);
    // A null name arrives here as index -1; the substitute text keeps a null pointer out of the
    // string concatenation.
    if (index < 0) throw std::out_of_range(std::string("Unknown tag name: ") + (name ? name : "(null)"));
    return GetTagInfo(index);
}

void ZOzi::AddStage(unsigned first, unsigned steps, double time, double ratio, bool flag) {
    CCalcStage stage;
    stage.m_oCtrl.m_nFirst = first;
    stage.m_oCtrl.m_nMaxSteps = steps;
    stage.m_oCtrl.m_dMaxTime = time;
    stage.m_oCtrl.m_dRatio = ratio;
    stage.m_oCtrl.m_bFlag = flag ? 1 : 0;
    m_aStages.push_back(std::move(stage));
}

void ZOzi::AddStage(int first, int steps, double time, double ratio, bool flag) {
    // The casts select the unsigned overload; without them this call would resolve to itself and
    // recurse endlessly.
    AddStage(static_cast<unsigned>(first), static_cast<unsigned>(steps), time, ratio, flag);
}

void ZOzi::AddStage(unsigned steps, double ratio, bool flag) {
    AddStage(0u, steps, 1.0e37, ratio, flag);
}

void ZOzi::AddStage(int steps, double ratio, bool flag) {
    AddStage(static_cast<unsigned>(steps), ratio, flag);
}

// The type of the first argument picks the limit: 100 means steps, 100.0 means time. Here the step
// count is set to the 32-bit maximum.
void ZOzi::AddStage(double time, double ratio, bool flag) {
    AddStage(0u, 4294967295u, time, ratio, flag);
}

void ZOzi::DeleteStage(int i) {
    if (i >= 0 && static_cast<std::size_t>(i) < m_aStages.size()) m_aStages.erase(m_aStages.begin() + i);
}

std::string ZOzi::GetSniffPath() const {
    const std::size_t n = m_strMsrPath.size();
    // Cuts four characters whatever they are: "run.msr" gives "run.snf", while the shorter "ab"
    // gives "ab.snf".
    return (n >= 4 ? m_strMsrPath.substr(0, n - 4) : m_strMsrPath) + ".snf";
}

int& ModelLockDepth() {
    thread_local int depth = 0;
    return depth;
}

}  // namespace DemV
