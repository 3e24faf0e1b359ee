// sel.dump and sel.restore: the whole channel list in the file "QARN Sel Dump 1.0000", written
// and read field by field, little-endian. A restore reads the whole file into a new list first
// and swaps it in only when every field, count and index checked out.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>

#include "bindings/runtime/selection_channels.h"
#include "platform/input_file.h"
#include "platform/output_file.h"
#include "runtime/document/korvan_doc.h"
#include "runtime/document/notify_channel.h"

namespace vistal {

namespace {

constexpr char kHeader[] = "QARN Sel Dump 1.0000";
constexpr std::size_t kHeaderSize = sizeof kHeader - 1;  // 20, no terminator

void PutU8(std::ostream& out, std::uint8_t v) {
    out.put(static_cast<char>(v));
}
void PutLe(std::ostream& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) PutU8(out, static_cast<std::uint8_t>(v >> (8 * i)));
}
bool GetLe(std::istream& in, std::uint64_t& v, int bytes) {
    unsigned char b[8];
    if (!in.read(reinterpret_cast<char*>(b), bytes)) return false;
    v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(b[i]) << (8 * i);
    return true;
}

// The path argument; without one (or an empty one) the file dialog asks for it: a save dialog
// for the dump, an open dialog for the restore. False with nothing raised when the dialog is
// cancelled (without a window it always is), false after raising for a non-string.
bool PathOf(const bkit::Call& call, bool save, std::string& path) {
    if (call.Size() > 0 && !call.Read(bkit::Str(0, "Invalid strPath argument", path))) return false;
    if (!path.empty()) return true;
    bkit::PathChoice choice;
    choice.filter = "Binary Files (*.bin)|*.bin|All Files (*.*)|*.*||";
    choice.extension = "bin";
    choice.save = save;
    return bkit::AskFilePath(choice, path) && !path.empty();
}

// An entry that names an element of the model and, for nodes and faces, one of its locals.
bool EntryFits(const DemV::ZOzi& model, CSelections::ESelType type, const CNodePos& e) {
    if (type == CSelections::SEL_INTERFACES) return true;  // interface indices of the view
    if (e.m_uElem >= model.m_aElems.size() || !model.m_aElems[e.m_uElem]) return false;
    const DemV::CVirtualElem& elem = *model.m_aElems[e.m_uElem];
    const int local = e.m_cLocal;
    switch (type) {
        case CSelections::SEL_NODES:
            return local >= 0 && static_cast<unsigned>(local) < elem.GetNodeCount();
        case CSelections::SEL_FACES:
            return local >= 0 && static_cast<unsigned>(local) < elem.GetFaceCount();
        case CSelections::SEL_ELEMS:
            return true;
        default:
            return false;
    }
}

constexpr const char* kReadError = "Error reading dump file.";

}  // namespace

namespace sel {

BKIT_HANDLER(dump) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !Doc()) return nullptr;
    std::string path;
    if (!PathOf(call, true, path)) return nullptr;
    CKorvanDoc* doc = Doc();
    std::ostringstream out(std::ios::binary);
    {
        std::lock_guard lock(doc->m_csSelections);
        out.write(kHeader, kHeaderSize);
        PutLe(out, doc->m_dem.m_aNodes.size(), 4);
        PutLe(out, doc->m_dem.m_aElems.size(), 4);
        PutU8(out, 1);
        PutLe(out, doc->m_aSelections.size(), 2);
        for (std::size_t k = 0; k < doc->m_aSelections.size(); ++k) {
            PutLe(out, k, 2);
            doc->m_aSelections[k].Dump(out);
        }
        PutLe(out, static_cast<std::uint32_t>(doc->m_iCurSel), 4);
        PutU8(out, 0);
    }
    std::FILE* file = tovrix::OpenOutputStream(path, "wb");
    if (!file) return bkit::Fail(tovrix::WithLinkReason("Failed to open file for writing.", errno));
    const std::string bytes = out.str();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    CloseDumpFile(file, path);
    return nullptr;
}

BKIT_HANDLER(restore) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !Doc()) return nullptr;
    std::string path;
    if (!PathOf(call, false, path)) return nullptr;
    std::string bytes;
    if (!tovrix::ReadInputFile(path, tovrix::kBinaryFileBound, bytes))
        return bkit::Fail("Failed to open file for reading.");
    std::istringstream in(bytes, std::ios::binary);
    char header[kHeaderSize];
    if (!in.read(header, kHeaderSize)) return bkit::Fail(kReadError);
    if (std::memcmp(header, kHeader, kHeaderSize) != 0)
        return bkit::Fail("The file is not a valid selection dump file.");
    CKorvanDoc* doc = Doc();
    const DemV::ZOzi& model = doc->m_dem;
    std::uint64_t nodes = 0, elems = 0, replace = 0, count = 0;
    if (!GetLe(in, nodes, 4)) return bkit::Fail(kReadError);
    if (nodes != model.m_aNodes.size()) return bkit::Fail("The opening dump file does not match the mesh.");
    if (!GetLe(in, elems, 4)) return bkit::Fail(kReadError);
    if (elems != model.m_aElems.size()) return bkit::Fail("The opening dump file does not match the mesh.");
    if (!GetLe(in, replace, 1) || !GetLe(in, count, 2)) return bkit::Fail(kReadError);

    std::unique_lock lock(doc->m_csSelections);
    // The list the records fill: the present channels kept only when the file holds more and
    // does not replace them, else one "default" channel of type nodes.
    DemV::CSelArray channels;
    if (!replace && count > doc->m_aSelections.size()) channels = doc->m_aSelections;
    if (count > channels.size()) {
        channels.resize(count);
    } else {
        channels.clear();
        CSelections first(CSelections::SEL_NODES);
        first.m_strName = "default";
        channels.Add(first);
    }
    for (std::uint64_t r = 0; r < count; ++r) {
        std::uint64_t k = 0;
        if (!GetLe(in, k, 2) || k >= count) return bkit::Fail(kReadError);
        CSelections record;
        if (record.Restore(in) != 0) return bkit::Fail(kReadError);
        for (const CNodePos& e : record)
            if (!EntryFits(model, record.m_eType, e)) return bkit::Fail(kReadError);
        channels[k] = std::move(record);
    }
    std::uint64_t current = 0, end = 0;
    if (!GetLe(in, current, 4) || !GetLe(in, end, 1)) return bkit::Fail(kReadError);

    std::map<std::string, int> names;
    for (std::size_t i = 0; i < channels.size(); ++i) names[channels[i].m_strName] = static_cast<int>(i);
    const auto stored = static_cast<std::int32_t>(static_cast<std::uint32_t>(current));
    int cur = stored == -1 ? doc->m_iCurSel : stored;
    if (cur < 0 || static_cast<std::size_t>(cur) >= channels.size()) cur = 0;
    doc->m_aSelections.swap(channels);
    doc->m_mapSelIndex.swap(names);
    doc->m_iCurSel = cur;
    lock.unlock();
    RetireChannelReferences();
    Notify(NotifySelection, 0);
    return nullptr;
}

}  // namespace sel

}  // namespace vistal
