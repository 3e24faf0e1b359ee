// The LS-DYNA keyword reader of the mesh store, comma-separated form: lines end at CR, LF or
// CRLF; "*KEYWORD" may follow comment lines; node, solid, shell and beam blocks; node numbers
// through a table, elements shaped by their distinct node numbers.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "meshing/mesh/mesh_import_batch.h"
#include "platform/numbers.h"

namespace GeoMesh {

namespace {

using tovrix::FormatC;

// Lines ended by CR, LF or CRLF.
std::vector<std::string_view> Lines(std::string_view text) {
    // The views point into text, so text must outlive them. Blank lines are kept as empty entries,
    // so an index plus one is the file's line number.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        // Steps over the LF of a CRLF pair, which would otherwise add an empty line and shift the
        // line numbers in later messages.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Keeps a last line that has no line end; a file that does end with one gets no extra empty
    // line.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

enum class Block { None, Node, Solid, Shell, Beam };

// An element line held until the whole file is read. The ids are still file node numbers, since an
// element block may stand before the nodes it uses.
struct Pending {
    int type = ELEM_NONE;
    std::uint64_t group = 0;
    long long number = 0;
    int ids[8] = {};
};

}  // namespace

// Appends to pieces without clearing it and drops empty pieces: "a,,b" split at "," adds "a" and
// "b".
int CMeshing::SplitString(const std::string& text, const std::string& separator,
                          std::vector<std::string>& pieces) {
    // An empty separator is found at every start without moving it on, so the loop below would not
    // end.
    if (separator.empty()) {
        if (!text.empty()) pieces.push_back(text);
        return 0;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        const std::string piece =
            text.substr(start, at == std::string::npos ? std::string::npos : at - start);
        if (!piece.empty()) pieces.push_back(piece);
        if (at == std::string::npos) break;
        start = at + separator.size();
    }
    return 0;
}

// Reads in two passes: the lines fill the batch's nodes and the pending elements, then node
// numbers are resolved to batch indices. Each refusal returns -1 before CommitBatch, so the store
// is still as it was.
int CMeshing::ImportGridFromLSDyna(const char* file) {
    std::string text;
    if (!ReadMeshFile(file, text)) return -1;
    const std::vector<std::string_view> lines = Lines(text);
    std::size_t li = 0;
    auto formatError = [] {
        ShowErrorMessage("LSDyna grid file format error.");
        return -1;
    };
    while (li < lines.size()) {
        const std::string_view t = TrimBlanks(lines[li++]);
        // Accepts the bare keyword or one followed by a blank and options; "*KEYWORDS" does not
        // match. li already stands on the line after it.
        if (EqualNoCase(t, "*KEYWORD") || (t.size() > 8 && EqualNoCase(t.substr(0, 9), "*KEYWORD "))) break;
        if (li == lines.size()) return formatError();
    }
    // A file without lines never enters the loop above, so it is refused here.
    if (lines.empty()) return formatError();
    ImportBatch batch;
    NodeTable table;
    std::vector<Pending> pending;
    Block block = Block::None;
    long long fileElements = 0;
    for (; li < lines.size(); ++li) {
        const std::string_view line = TrimBlanks(lines[li]);
        if (block != Block::None) {
            if (line.empty() || line.front() == '$') continue;
            // The line that ends a block is itself a keyword, so it goes on to the test below
            // instead of being skipped.
            if (line.front() == '*') block = Block::None;
        }
        if (block == Block::None) {
            // An unknown keyword leaves block at None, so its data lines also end up here and are
            // passed over until a known keyword comes.
            const std::string_view word = TrimBlanks(line.substr(0, line.find(',')));
            if (EqualNoCase(word, "*NODE"))
                block = Block::Node;
            else if (EqualNoCase(word, "*ELEMENT_SOLID"))
                block = Block::Solid;
            else if (EqualNoCase(word, "*ELEMENT_SHELL"))
                block = Block::Shell;
            else if (EqualNoCase(word, "*ELEMENT_BEAM"))
                block = Block::Beam;
            continue;
        }
        const std::vector<std::string_view> f = CommaFields(line);
        // A missing or empty field counts as 0 and succeeds; only a field with text that is no
        // integer fails.
        auto number = [&](std::size_t k, long long& v) {
            return k >= f.size() || f[k].empty() ? (v = 0, true) : tovrix::ParseInt(f[k], v);
        };
        if (block == Block::Node) {
            // Every field is read, the last one too: "5,1.0,2.0,3.0" is the node at z = 3, not 0.
            // A line of one field names no node and refuses the file.
            long long id = 0;
            double c[3] = {0, 0, 0};
            // Empty or absent coordinates stay 0, and fields after the fourth are not read.
            bool ok = f.size() >= 2 && !f[0].empty() && number(0, id);
            for (std::size_t k = 1; ok && k < 4; ++k)
                if (k < f.size() && !f[k].empty()) ok = tovrix::ParseDouble(f[k], c[k - 1]);
            if (!ok)
                return RefuseMeshFile(
                    "LSDyna", file,
                    FormatC("node line %zu does not hold a node number and its coordinates", li + 1));
            table.Add(id, batch.AddNode(c[0], c[1], c[2]));
            continue;
        }
        long long v[10] = {};
        // Element number, part number and at most eight nodes; further fields are ignored.
        const std::size_t count = std::min<std::size_t>(f.size(), 10);
        bool ok = count >= 3;
        for (std::size_t k = 0; ok && k < count; ++k) ok = number(k, v[k]);
        if (!ok)
            return RefuseMeshFile("LSDyna", file, FormatC("element line %zu does not hold integers", li + 1));
        ++fileElements;
        // Node numbers in order of first appearance, without zeros and negatives. A tetrahedron
        // padded as 10,11,12,13,13,13,13,13 gives 10 11 12 13.
        std::vector<long long> distinct;
        for (std::size_t k = 2; k < count; ++k)
            if (v[k] >= 1 && std::find(distinct.begin(), distinct.end(), v[k]) == distinct.end())
                distinct.push_back(v[k]);
        Pending p;
        p.number = v[0];
        // The name is made from the parsed number, so "2" and "02" fall into the same group.
        p.group = batch.Group(std::to_string(v[1]));
        const long long* n = v + 2;
        const std::size_t slots = count - 2;
        std::vector<long long> ids;
        if (block == Block::Solid) {
            if (distinct.size() == 4) {
                p.type = ELEM_TET, ids = distinct;
            } else if (distinct.size() == 8) {
                p.type = ELEM_HEX, ids = distinct;
            } else if (distinct.size() == 5 && slots >= 8 && n[4] == n[5] && n[5] == n[6] && n[6] == n[7]) {
                // Five distinct numbers with the last four slots equal leave n1 to n4 all
                // different, so distinct already is base, then apex.
                p.type = ELEM_PYRAMID, ids = distinct;  // base n1..n4, apex n5
            } else if (distinct.size() == 6 && slots >= 8 && n[4] == n[5] && n[6] == n[7]) {
                // Slots 1,2,3,4,5,5,6,6 become 1 2 5 4 3 6: triangles 1 2 5 and 4 3 6, joined by
                // the edges 1-4, 2-3 and 5-6. The plain order of distinct would pair the wrong
                // nodes.
                p.type = ELEM_WEDGE,
                ids = {n[0], n[1], n[4], n[3], n[2], n[6]};  // triangles n1 n2 n5, n4 n3 n7
            }
        } else if (block == Block::Shell) {
            // A triangle may repeat a node to fill the fourth slot; any other count of distinct
            // nodes leaves the type at ELEM_NONE.
            if (distinct.size() == 3) p.type = ELEM_TRIANGLE, ids = distinct;
            if (distinct.size() == 4) p.type = ELEM_QUAD, ids = distinct;
        } else if (distinct.size() >= 2 && n[0] >= 1 && n[1] >= 1 && n[0] != n[1]) {
            // Only the first two nodes make the bar; a third one is not taken as an end.
            p.type = ELEM_BAR, ids = {n[0], n[1]};
        }
        if (p.type == ELEM_NONE) {
            // The number shown is the element's place among the file's element lines, counted from
            // 1, not its own number in the file.
            ShowErrorMessage(
                FormatC("Unsupported shape found while importing LSDyna mesh: elem = %lld\n", fileElements));
            return -1;
        }
        for (std::size_t k = 0; k < ids.size(); ++k)
            p.ids[k] = static_cast<int>(std::clamp<long long>(ids[k], -1, INT32_MAX));
        // A number too large for int becomes -1 and is reported as undefined below. A bare cast
        // could turn 4294967297 into 1 and pick another node.
        for (std::size_t k = 0; k < ids.size(); ++k)
            if (ids[k] > INT32_MAX) p.ids[k] = -1;
        pending.push_back(p);
    }
    // The message counts on from the store: with 10 elements there, the file's second element is
    // reported as 12.
    const long long before = static_cast<long long>(m_vElems.size());
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const Pending& p = pending[i];
        MeshElem& e = batch.AddElem(p.type, p.group);
        e.nodes.resize(static_cast<std::size_t>(ElemNodeCount(p.type)));
        for (std::size_t k = 0; k < e.nodes.size(); ++k) {
            const int index = p.ids[k] < 1 ? -1 : table.Find(p.ids[k]);
            if (index < 0) {
                ShowErrorMessage(FormatC("Element node id error in LSDyna Mesh. elem = %lld\n",
                                         before + static_cast<long long>(i) + 1));
                return -1;
            }
            e.nodes[k] = index;
        }
    }
    // Both checks must come before the commit, which changes the store. The first to fail ends the
    // test, so only one message appears.
    if (RefuseUnlessFinite(batch, "LSDyna", file) != 0 || RefuseIfEmpty(batch, "LSDyna", file) != 0)
        return -1;
    // A file of nodes alone is still added to the store, but not pushed.
    CommitBatch(*this, batch, !pending.empty());
    return 0;
}

}  // namespace GeoMesh
