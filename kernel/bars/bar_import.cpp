// Two-node line elements of a Patran neutral file, an ANSYS element list, a GiD mesh or a Midas
// text become one-segment bars, linked where they share a mesh node. A file is read whole and
// checked before any bar is added: a file that cannot be opened, ends early, names a node that
// it does not define, gives a coordinate that is no finite number or holds another element type
// adds nothing.
#include <strings.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kernel/bars/bar_host.h"
#include "kernel/bars/bars.h"
#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/modules.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "kernel/setup/token_reader.h"
#include "platform/numbers.h"

namespace {

// Node holds the file's own node numbers, not indices; Commit resolves them. Group stays 1 where
// the format gives none.
struct LineElem {
    int32_t Node[2] = {};
    int32_t Group = 1;
};

// The readers fill only this, and the bar list is first touched in Commit, so a reader may give up
// halfway with nothing to undo. A node number that occurs twice keeps its last coordinates.
struct StagedBars {
    std::unordered_map<int32_t, std::array<double, 3>> Nodes;
    std::vector<LineElem> Elems;
    // A Midas "LINE" named a node that no "NODE" before it defined.
    bool NodeAfterLine = false;
};

// The header counts of a file bound what it may hold before anything is reserved.
constexpr int32_t kMaxCount = 50000000;

bool Count_Ok(int32_t n) {
    return n >= 0 && n <= kMaxCount;
}

// Two counts, then per node a number and three reals, then per element ten integers, of which the
// second and third are the end nodes and the last the group: 7 11 12 0 0 0 0 0 0 3 joins nodes 11
// and 12 in group 3.
bool Bar_Mesh_Import_Ansys(kelmor_files::TokenReader& in, StagedBars& out) {
    const int32_t nodes = in.Integer(), elems = in.Integer();
    if (in.Failed() || !Count_Ok(nodes) || !Count_Ok(elems)) return false;
    for (int32_t i = 0; i < nodes; ++i) {
        const int32_t id = in.Integer();
        // Braces evaluate their items from left to right, so the three reads arrive as x, y, z; as
        // arguments of a plain function call their order would not be fixed.
        std::array<double, 3> c{in.Real(), in.Real(), in.Real()};
        if (in.Failed()) return false;
        out.Nodes[id] = c;
    }
    for (int32_t e = 0; e < elems; ++e) {
        int32_t v[10];
        for (int32_t& x : v) x = in.Integer();
        if (in.Failed()) return false;
        out.Elems.push_back({{v[1], v[2]}, v[9]});
    }
    return true;
}

// Of the five header integers the second must be 1, and the fourth and fifth are the node and
// element counts. Node rows hold eight integers, the first being the node number, and then three
// reals.
bool Bar_Mesh_Import_GiD(kelmor_files::TokenReader& in, StagedBars& out, bool& mismatch) {
    int32_t h[5];
    for (int32_t& x : h) x = in.Integer();
    if (in.Failed()) return false;
    if (h[1] != 1) {
        // Lets the caller tell a wrong element type from a file that is cut short, as both return
        // false.
        mismatch = true;
        return false;
    }
    if (!Count_Ok(h[3]) || !Count_Ok(h[4])) return false;
    for (int32_t i = 0; i < h[3]; ++i) {
        int32_t v[8];
        for (int32_t& x : v) x = in.Integer();
        std::array<double, 3> c{in.Real(), in.Real(), in.Real()};
        if (in.Failed()) return false;
        out.Nodes[v[0]] = c;
    }
    // One integer stands between the nodes and the elements. It has to be consumed, or each value
    // of the element rows would be read one place off.
    in.Integer();
    for (int32_t e = 0; e < h[4]; ++e) {
        int32_t v[8];
        for (int32_t& x : v) x = in.Integer();
        const int32_t a = in.Integer(), b = in.Integer();
        if (in.Failed()) return false;
        // The seventh integer of the row is the group; the end nodes are the two integers after
        // the first eight.
        out.Elems.push_back({{a, b}, v[6]});
    }
    return true;
}

// There are no counts here: words are read until the text runs out, and those that are neither
// keyword are passed over. Running out between entries is the normal end, unless the reader
// reports malformed text; running out inside an entry is a failure.
bool Bar_Mesh_Import_Midas(kelmor_files::TokenReader& in, StagedBars& out) {
    for (;;) {
        const std::string_view t = in.Token();
        if (in.Failed()) return !in.Malformed();
        if (t == "NODE") {
            // One token is read and dropped before each value, here and in the lines below.
            in.Token();
            const int32_t id = in.Integer();
            std::array<double, 3> c{};
            for (double& x : c) {
                in.Token();
                x = in.Real();
            }
            if (in.Failed()) return false;
            out.Nodes[id] = c;
        } else if (t == "LINE") {
            int32_t v[4];
            for (int32_t& x : v) {
                in.Token();
                x = in.Integer();
            }
            if (in.Failed()) return false;
            // The file is read in order: a node must be defined before a line names it.
            if (!out.Nodes.count(v[2]) || !out.Nodes.count(v[3])) out.NodeAfterLine = true;
            // The line is staged even when a node is missing; the flag alone later refuses the
            // file. The second value is the group, the third and fourth are the ends: 4 2 10 11
            // joins nodes 10 and 11 in group 2.
            out.Elems.push_back({{v[2], v[3]}, v[1]});
        }
    }
}

// Fixed columns of a Patran card: 8-column integers after a 2-column packet type (header cards)
// or from column 0 (data cards), 16-column reals.
bool Column(std::string_view line, std::size_t start, std::size_t width, std::string_view& out) {
    // A line may be shorter than the card, since trailing blanks are often dropped; a column past
    // its end counts as absent, like a blank one.
    if (start >= line.size()) return false;
    // substr stops at the end of the line, so a last field narrower than its column is still read.
    out = line.substr(start, width);
    while (!out.empty() && out.front() == ' ') out.remove_prefix(1);
    while (!out.empty() && out.back() == ' ') out.remove_suffix(1);
    return !out.empty();
}

bool Int_Column(std::string_view line, std::size_t start, int32_t& v) {
    std::string_view f;
    long long x = 0;
    // The number is parsed wide and checked before it is narrowed, so 3000000000 is refused
    // instead of wrapping to a negative value. On failure v keeps what it had.
    if (!Column(line, start, 8, f) || !tovrix::ParseInt(f, x) || x < INT32_MIN || x > INT32_MAX) return false;
    v = static_cast<int32_t>(x);
    return true;
}

bool Real_Column(std::string_view line, std::size_t start, double& v) {
    std::string_view f;
    return Column(line, start, 16, f) && tovrix::ParseDouble(f, v);
}

// Expects packet 25, then packet 26 with the counts, then node and element packets in any order
// until both counts are met. An element may come before its nodes, as numbers are resolved only in
// Commit.
bool Bar_Mesh_Import_Patran(const std::string& text, StagedBars& out, int32_t mismatch[2]) {
    std::vector<std::string_view> lines;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        // The lines are views into text, which must therefore stay unchanged while they are in
        // use.
        std::string_view line(text.data() + pos, end - pos);
        // Files with CR LF line ends leave a CR here that would spoil the last field of the card.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        pos = end + 1;
    }
    std::size_t at = 0;
    auto take = [&](std::string_view& line) {
        if (at >= lines.size()) return false;
        line = lines[at++];
        return true;
    };
    std::string_view card, data;
    int32_t type = 0, f[5] = {};
    auto header = [&]() {
        if (!take(card) || !Int_Column(card, 0, type)) return false;
        for (int k = 0; k < 5; ++k) {
            // A blank field reads as 0, not as the previous card's value; a field that is filled
            // but holds no integer fails the card.
            f[k] = 0;
            std::string_view field;
            // Field k starts at column 2 + 8k, so the node count f[3] lies in columns 26 to 33,
            // counted from 0.
            if (Column(card, 2 + 8 * static_cast<std::size_t>(k), 8, field) &&
                !Int_Column(card, 2 + 8 * static_cast<std::size_t>(k), f[k]))
                return false;
        }
        return true;
    };
    if (!header() || type != 25 || !take(data)) return false;
    if (!header() || type != 26) return false;
    const int32_t nodes = f[3], elems = f[4];
    if (!Count_Ok(nodes) || !Count_Ok(elems) || !take(data)) return false;
    int32_t readNodes = 0, readElems = 0;
    while (readNodes < nodes || readElems < elems) {
        if (!header()) return false;
        if (type == 1) {
            std::array<double, 3> c{};
            if (!take(data)) return false;
            for (int a = 0; a < 3; ++a)
                if (!Real_Column(data, 16 * static_cast<std::size_t>(a), c[a])) return false;
            // A node packet has a second data card, read only to get past it; left unread, it
            // would be taken for the next header.
            if (!take(data)) return false;
            out.Nodes[f[0]] = c;
            ++readNodes;
        } else if (type == 2) {
            int32_t count = 0, a = 0, b = 0;
            if (!take(data) || !Int_Column(data, 0, count)) return false;
            // The shape in the header and the node count on the data card must both say two nodes;
            // the pair is handed back for the caller's message.
            if (f[1] != 2 || count != 2) {
                mismatch[0] = f[1];
                mismatch[1] = count;
                return false;
            }
            if (!take(data) || !Int_Column(data, 0, a) || !Int_Column(data, 8, b)) return false;
            out.Elems.push_back({{a, b}, 1});
            ++readElems;
        } else if (type == 99) {
            // The end packet came before the announced nodes and elements were all read, so the
            // file is incomplete.
            return false;
        } else {
            // Another packet: skip its data cards.
            for (int32_t k = 0; k < f[2]; ++k)
                if (!take(data)) return false;
        }
    }
    return true;
}

// Adds the staged elements as bars: all or none.
int Commit(const StagedBars& staged, int32_t type) {
    // This loop checks the whole file before the first bar is added, which makes the import all or
    // nothing. The codes are -2 for an unknown node, -3 for zero length and -4 for a coordinate
    // that is not finite.
    for (const LineElem& e : staged.Elems) {
        const auto a = staged.Nodes.find(e.Node[0]), b = staged.Nodes.find(e.Node[1]);
        if (a == staged.Nodes.end() || b == staged.Nodes.end()) return -2;
        // Must come before the length test: a distance that is NaN compares false with <= 0.0 and
        // would slip through there.
        for (const auto* node : {&a->second, &b->second})
            for (double c : *node)
                if (!std::isfinite(c)) return -4;
        // This catches an element that names one node twice, and also two different nodes at the
        // same place.
        if (Distance3(a->second.data(), b->second.data()) <= 0.0) return -3;
    }
    const int32_t first = static_cast<int32_t>(BarList.size());
    // Maps a mesh node to its place in bars and positions, which run in parallel: the bars that
    // meet there and which end of each does, 0 or 1. With first = 5, elements 10-11 and 11-12 give
    // node 11 the bars {5, 6} and the ends {1, 0}.
    std::unordered_map<int32_t, std::size_t> slot;
    std::vector<std::vector<int32_t>> bars, positions;
    for (std::size_t e = 0; e < staged.Elems.size(); ++e) {
        const LineElem& le = staged.Elems[e];
        BarElement bar;
        bar.Model = BarModel_Linear;
        bar.Type = type;
        bar.TotalSeg = 1;
        bar.TotalNode = 2;
        bar.Group = le.Group;
        bar.Segments.resize(1);
        bar.Nodes.resize(2);
        const auto& c0 = staged.Nodes.at(le.Node[0]);
        const auto& c1 = staged.Nodes.at(le.Node[1]);
        for (int j = 0; j < 3; ++j) {
            bar.FirstCoord[j] = c0[j];
            bar.LastCoord[j] = c1[j];
        }
        BarList.push_back(std::move(bar));
        for (int32_t k = 0; k < 2; ++k) {
            // For a node already seen, try_emplace leaves the stored place alone and returns it;
            // only a new node gets the next free place and its two empty lists.
            const auto [it, added] = slot.try_emplace(le.Node[k], bars.size());
            if (added) {
                bars.emplace_back();
                positions.emplace_back();
            }
            bars[it->second].push_back(first + static_cast<int32_t>(e));
            positions[it->second].push_back(k);
        }
    }
    // The old count has to be saved before BarCount changes, as the set-up loop below starts from
    // it.
    BarCountBefore = BarCount;
    BarCount = static_cast<int32_t>(BarList.size());
    Bar_Connect_Shared_Nodes(bars, positions);
    {
        // One batch over all the new bars has each block element checked once for the import, not
        // once per bar; the braces end it right after the loop.
        const Bar_Setup_Batch batch;
        for (int32_t i = BarCountBefore; i < BarCount; ++i) Bar_Setup_After_Create(i);
    }
    Message_Buffer += tovrix::FormatC(Kernel_Text(Msg_Bars_Generated), static_cast<int>(staged.Elems.size()));
    Message_Buffer += "\r\n";
    Flush_Message_To_Host();
    return 0;
}

}  // namespace

// Returns 0 when the bars were added and -1 for each refusal. The two words are checked before the
// file is opened, so a misspelt one is reported without reading it.
extern "C" int AnchorImport(const char* format, const char* type, const char* path) {
    const int32_t code = Bar_Type_Code(type, true);
    if (code == 0) {
        Kernel_MessageBox(tovrix::FormatC(
            Kernel_Tr("Error!\nThe bar types are: blot, cable, pile, BlastHole1, BlastHole2; now it is %s\n",
                      "错误!\n杆件类型包括：blot、cable、pile、BlastHole1、BlastHole2，现在写成了%s\n"),
            type ? type : ""));
        return -1;
    }
    // The order is tied to the reader numbers used below: 0 is patran, 1 ansys, 2 gid and 3 midas.
    const char* const formats[] = {"patran", "ansys", "gid", "midas"};
    int32_t reader = -1;
    for (int32_t k = 0; k < 4; ++k)
        if (format && strcasecmp(format, formats[k]) == 0) reader = k;
    if (reader < 0) {
        Kernel_MessageBox(tovrix::FormatC(
            Kernel_Tr("Error!\nWrong import type of the bar mesh; the supported import types are: Patran, "
                      "Ansys, GiD, Midas!\nNow the import type is %s\n",
                      "错误!\n杆件网格导入类型出错，目前支持的导入类型包括：Patran、Ansys、GiD、Midas!"
                      "\n现在的导入类型为%s\n"),
            format ? format : ""));
        return -1;
    }
    std::string text;
    if (!path || !kelmor_files::Read_Whole_File(path, text)) {
        // Among the refusals in this function, only an unreadable file also sets Stop_Cal.
        Stop_Cal = 1;
        Kernel_MessageBox(tovrix::FormatC("Couldn't open file \"%s\", please check!\n", path ? path : ""));
        return -1;
    }
    StagedBars staged;
    bool ok = false, gidMismatch = false;
    int32_t patranMismatch[2] = {-1, -1};
    // Patran cards depend on column positions, so that reader gets the raw text; the other formats
    // are read token by token.
    if (reader == 0) {
        ok = Bar_Mesh_Import_Patran(text, staged, patranMismatch);
    } else {
        // The text is moved into the reader and must not be used after this.
        kelmor_files::TokenReader in(std::move(text));
        ok = reader == 1   ? Bar_Mesh_Import_Ansys(in, staged)
             : reader == 2 ? Bar_Mesh_Import_GiD(in, staged, gidMismatch)
                           : Bar_Mesh_Import_Midas(in, staged);
    }
    // A file that cannot be read whole as two-node line elements is refused (-1) with nothing
    // added, rather than reported as read with part of it kept.
    if (patranMismatch[0] != -1) {
        Kernel_MessageBox(tovrix::FormatC(
            "Type mismatch occurs when importing bar elements from Patran, Nshape = %d, TotalVertices = %d!",
            patranMismatch[0], patranMismatch[1]));
        return -1;
    }
    if (gidMismatch) {
        Kernel_MessageBox("Type mismatch occurs when importing bar elements from GiD!");
        return -1;
    }
    // A failed read outranks a node named too early, and either one keeps Commit from running.
    const int result = !ok ? -1 : staged.NodeAfterLine ? -2 : Commit(staged, code);
    if (result == -4) {
        Kernel_MessageBox(tovrix::FormatC(
            Kernel_Tr("Bar import refused: \"%s\" holds a coordinate that is no finite number.\n",
                      "杆件导入被拒绝：\"%s\"含有不是有限数的坐标。\n"),
            path));
        return -1;
    }
    if (result != 0) {
        Kernel_MessageBox(tovrix::FormatC(
            result == -2   ? "Bar import refused: \"%s\" names a node that it does not define.\n"
            : result == -3 ? "Bar import refused: \"%s\" holds a line element of zero length.\n"
                           : "Bar import refused: \"%s\" is truncated or malformed.\n",
            path));
        return -1;
    }
    // Reached only once the bars are in the list and set up.
    kelmor::Call_Hook<kelmor::Hook::Set_Mesh_To_Host>();
    return 0;
}
