/*
 * Prints selections as text, combines them as sets and moves them to and from two binary stream
 * formats. The set operators reduce each entry to an integer key and look it up in a map built
 * from the left operand. Both formats share the same little-endian helpers and entry list but
 * arrange kind, name and entries differently, so each reader must follow its own writer field by
 * field. The readers gather everything in locals and assign the members last.
 */
#include "runtime/model/selections.h"

#include <cstdio>
#include <istream>
#include <map>
#include <ostream>
#include <vector>

#include "runtime/model/model_host.h"

const CGuid CSelections::mstc_oGuid = {
    {0xD4, 0xEE, 0xD1, 0xA1, 0x6F, 0x52, 0x2C, 0x40, 0xBE, 0x06, 0x87, 0xD9, 0x28, 0x64, 0xEE, 0x1C}};

namespace {

void PutU32(std::ostream& out, std::uint32_t v) {
    // Lowest byte first, whatever the host's byte order: 0x01020304 is written as 04 03 02 01.
    const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
    out.write(b, 4);
}

bool GetU32(std::istream& in, std::uint32_t& v) {
    unsigned char b[4];
    if (!in.read(reinterpret_cast<char*>(b), 4)) return false;
    // Each byte is widened before the shift; as a plain int, a top byte of 0x80 or more would not
    // fit after shifting by 24.
    v = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
        std::uint32_t(b[3]) << 24;
    return true;
}

void PutU8(std::ostream& out, std::uint8_t v) {
    out.put(static_cast<char>(v));
}

bool GetU8(std::istream& in, std::uint8_t& v) {
    char c;
    if (!in.get(c)) return false;
    v = static_cast<std::uint8_t>(c);
    return true;
}

// Writes field by field, so no struct padding reaches the stream: a list of n entries takes 4 + 5n
// bytes.
void PutEntries(std::ostream& out, const CNodePosArray& entries) {
    PutU32(out, static_cast<std::uint32_t>(entries.size()));
    for (const CNodePos& e : entries) {
        PutU32(out, e.m_uElem);
        PutU8(out, static_cast<std::uint8_t>(e.m_cLocal));
    }
}

// Reads a count and that many entries. The entries are gathered as they arrive, so a damaged
// count cannot make us allocate more than the stream holds.
bool GetEntries(std::istream& in, std::vector<CNodePos>& entries) {
    std::uint32_t n = 0;
    if (!GetU32(in, n)) return false;
    entries.clear();
    // This caps only the initial reservation. Longer lists still load, with the vector growing as
    // entries arrive.
    entries.reserve(n < 65536u ? n : 65536u);
    for (std::uint32_t i = 0; i < n; ++i) {
        CNodePos e;
        std::uint8_t local = 0;
        if (!GetU32(in, e.m_uElem) || !GetU8(in, local)) return false;
        // Restores the sign that was dropped on writing: byte 255 becomes -1 again.
        e.m_cLocal = static_cast<std::int8_t>(local);
        entries.push_back(e);
    }
    return true;
}

const char* KindWord(CSelections::ESelType type) {
    switch (type) {
        case CSelections::SEL_NODES:
            return "<Nodes>";
        case CSelections::SEL_FACES:
            return "<Faces>";
        case CSelections::SEL_ELEMS:
            return "<Elems>";
        default:
            return "";
    }
}

// Set-algebra key: ascending key order is ascending element, then ascending local number taken
// as an unsigned byte. 64 bits wide, so every 32-bit element index has its own keys.
std::uint64_t EntryKey(const CNodePos& e) {
    // Element 2 with local 3 gives 2 * 256 + 3 = 515. Local -1 counts as 255 and gives 767, still
    // below 768, the first key of element 3. Without the cast to an unsigned byte, a negative
    // local would overwrite the element bits.
    return (std::uint64_t(e.m_uElem) << 8) | static_cast<std::uint8_t>(e.m_cLocal);
}

// Key of each entry of a, mapped to the position of its first entry.
std::map<std::uint64_t, std::size_t> FirstPositions(const CNodePosArray& a) {
    std::map<std::uint64_t, std::size_t> positions;
    // emplace leaves an existing key alone, which is what keeps the first position when entries
    // repeat.
    for (std::size_t i = 0; i < a.size(); ++i) positions.emplace(EntryKey(a[i]), i);
    return positions;
}

}  // namespace

int CSelections::GetDetail(std::string& text) const {
    char line[96];
    std::snprintf(line, sizeof line, "CSelections%s[%lld]:\r\n", KindWord(m_eType),
                  static_cast<long long>(size()));
    text = line;
    for (const CNodePos& e : *this) {
        // An entry whose element was never set holds 0xFFFFFFFF and is printed as -1.
        const int elem = static_cast<int>(e.m_uElem);
        const int local = e.m_cLocal;
        switch (m_eType) {
            case SEL_NODES:
                std::snprintf(line, sizeof line, "Elem %d, Node #%d\r\n", elem, local);
                break;
            case SEL_FACES:
                std::snprintf(line, sizeof line, "Elem %d, Face #%d\r\n", elem, local);
                break;
            case SEL_ELEMS:
                std::snprintf(line, sizeof line, "Elem %d\r\n", elem);
                break;
            default:
                line[0] = '\0';
                break;
        }
        text += line;
    }
    text += "End listing.";
    return 0;
}

int CSelections::GetBref(std::string& text) const {
    char line[64];
    std::snprintf(line, sizeof line, "CSelections%s[%lld]", KindWord(m_eType),
                  static_cast<long long>(size()));
    text = line;
    return 0;
}

int CSelections::Copy(const CQarnObject& other) {
    // The GUID comparison must precede the cast, which does no check of its own. A foreign object
    // gives 1 and leaves this selection as it was.
    if (!(other.GetGuid() == mstc_oGuid)) return 1;
    const auto& sel = static_cast<const CSelections&>(other);
    if (&sel != this) {
        // Kind and entries are taken over; the name of the target stays.
        m_eType = sel.m_eType;
        static_cast<CNodePosArray&>(*this) = sel;
    }
    return 0;
}

CSelections CSelections::operator+(const CSelections& other) const {
    if (m_eType != other.m_eType) {
        DemV::ModelOutputText("CSelections +: different types.\n");
        return *this;
    }
    const auto positions = FirstPositions(*this);
    // Starts as a full copy of the left operand, including its name, order and repeats. Right
    // entries missing from the left follow in their own order; the map is not updated meanwhile,
    // so repeats among them stay.
    CSelections result(*this);
    for (const CNodePos& e : other)
        if (!positions.count(EntryKey(e))) result.push_back(e);
    return result;
}

CSelections CSelections::operator-(const CSelections& other) const {
    if (m_eType != other.m_eType) {
        DemV::ModelOutputText("CSelections -: different types.\n");
        return *this;
    }
    auto positions = FirstPositions(*this);
    for (const CNodePos& e : other) positions.erase(EntryKey(e));
    CSelections result(m_eType);
    result.reserve(positions.size());
    // Walking the map yields ascending key order with repeats merged: (3,0), (1,0), (1,0) minus
    // (3,0) leaves a single (1,0). The result carries no name.
    for (const auto& [key, pos] : positions) result.push_back((*this)[pos]);
    return result;
}

CSelections CSelections::operator*(const CSelections& other) const {
    if (m_eType != other.m_eType) {
        DemV::ModelOutputText("CSelections *: different types.\n");
        return *this;
    }
    const auto positions = FirstPositions(*this);
    CSelections result(m_eType);
    // The right operand sets the order and the repeats: elements 1, 2, 3 times 3, 1, 3 gives 3, 1,
    // 3.
    for (const CNodePos& e : other) {
        const auto it = positions.find(EntryKey(e));
        if (it != positions.end()) result.push_back((*this)[it->second]);
    }
    return result;
}

// Layout: entries, a flag of 1, the kind, a closing zero byte. The result is 0 regardless of the
// stream's state, so the caller has to check the stream.
int CSelections::Write(std::ostream& out) const {
    PutEntries(out, *this);
    PutU8(out, 1);
    PutU32(out, static_cast<std::uint32_t>(m_eType));
    PutU8(out, 0);
    return 0;
}

int CSelections::Read(std::istream& in) {
    std::vector<CNodePos> entries;
    std::uint8_t flag = 0;
    if (!GetEntries(in, entries) || !GetU8(in, flag)) return 101;
    // Preset with the current kind, because a record whose flag is 0 carries none and must leave
    // it unchanged.
    std::uint32_t type = static_cast<std::uint32_t>(m_eType);
    if (flag) {
        std::uint8_t end = 0;
        if (!GetU32(in, type) || !GetU8(in, end)) return 101;
    }
    assign(entries.begin(), entries.end());
    m_eType = static_cast<ESelType>(static_cast<std::int32_t>(type));
    return 0;
}

int CSelections::Dump(std::ostream& out) const {
    PutU32(out, static_cast<std::uint32_t>(m_eType));
    // The length is stored in a single byte, so a longer name is cut to its first 255 bytes.
    const std::size_t length = m_strName.size() > 255 ? 255 : m_strName.size();
    PutU8(out, static_cast<std::uint8_t>(length));
    out.write(m_strName.data(), static_cast<std::streamsize>(length));
    PutEntries(out, *this);
    PutU8(out, 0);
    return 0;
}

int CSelections::Restore(std::istream& in) {
    std::uint32_t type = 0;
    std::uint8_t length = 0;
    if (!GetU32(in, type) || !GetU8(in, length)) return 101;
    std::string name(length, '\0');
    if (length && !in.read(name.data(), length)) return 101;
    std::vector<CNodePos> entries;
    std::uint8_t end = 0;
    if (!GetEntries(in, entries) || !GetU8(in, end)) return 101;
    // Assigned only after the closing byte has been read. Going through a signed 32-bit value
    // turns a stored 0xFFFFFFFF back into SEL_NONE.
    m_eType = static_cast<ESelType>(static_cast<std::int32_t>(type));
    m_strName = std::move(name);
    assign(entries.begin(), entries.end());
    return 0;
}
