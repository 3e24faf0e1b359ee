// Mesh file parsers, one per format: the text of a file becomes a staged mesh and nothing else
// changes. The kernel's mesh import and the runtime model's imports share them.
#include "runtime/model/mesh_text_parsers.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/blank_words.h"
#include "platform/numbers.h"
#include "runtime/model/element_list_file.h"
#include "runtime/model/model_host.h"
#include "tovrix/element_type_codes.h"

namespace {

// Free-format reading of words and numbers over the whole text. A number must end at white
// space, at the end of the text or, where allowed, at a comma.
class Scanner {
public:
    // Holds a view and no copy, so the text must outlive the scanner and each word taken from it.
    explicit Scanner(std::string_view text) : text_(text) {}

    // Place of the next unread character. It is public because callers also set it: Read_Patran
    // starts the scanner in the middle of the text, and the zone group loop puts it back after a
    // failed read.
    std::size_t pos = 0;
    // Set for Midas text, where "12," must read as 12 with the comma left for the next Word call.
    // While it is off, a number that runs into a comma is refused.
    bool commaEnds = false;

    // Line breaks are stepped over together with other blanks, so a record may be spread over
    // several lines in the free formats.
    void SkipSpace() {
        while (pos < text_.size() && tovrix::IsBlankChar(text_[pos])) ++pos;
    }
    bool AtEnd() {
        SkipSpace();
        return pos >= text_.size();
    }
    bool Word(std::string_view& w) { return tovrix::NextWord(text_, pos, w); }
    // Works on a copy of the position and moves pos only when the number is read and ends
    // properly. After a failure such as "12abc" the word is still unread, so the message can name
    // its line.
    bool Int(int32_t& v) {
        std::size_t p = pos;
        if (!tovrix::ScanInt32(text_, p, v) || !Ends(p)) return false;
        pos = p;
        return true;
    }
    // Cuts out the whole word up to the next blank and lets ParseInt judge it, so commaEnds has no
    // effect here. Unlike Int, a failed call has already moved pos over the leading blanks.
    bool Int64(int64_t& v) {
        SkipSpace();
        std::size_t p = pos;
        while (p < text_.size() && !tovrix::IsBlankChar(text_[p])) ++p;
        long long x = 0;
        if (p == pos || !tovrix::ParseInt(text_.substr(pos, p - pos), x)) return false;
        v = x;
        pos = p;
        return true;
    }
    bool Real(double& v) {
        std::size_t p = pos;
        if (!tovrix::ScanDouble(text_, p, v) || !Ends(p)) return false;
        pos = p;
        return true;
    }
    // A text between double quotes on the current line (blanks allowed inside).
    bool Quoted(std::string& out) {
        SkipSpace();
        if (pos >= text_.size() || text_[pos] != '"') return false;
        const std::size_t end = text_.find('"', pos + 1);
        // The closing quote must come before the next line break, or an unclosed name would
        // swallow text up to a quote on some later line. With no line break left, find gives npos,
        // which is not less than end, and the name is accepted.
        if (end == std::string_view::npos || text_.find('\n', pos) < end) return false;
        out.assign(text_.substr(pos + 1, end - pos - 1));
        // Steps past the closing quote. An empty pair of quotes is accepted and gives an empty
        // text.
        pos = end + 1;
        return true;
    }
    // Leaves pos on the first character of the next line, or at the end of the text. Called at the
    // start of a line it drops that whole line, so callers must know whether they still stand on
    // the line they want to leave.
    void SkipLine() {
        while (pos < text_.size() && text_[pos] != '\n') ++pos;
        if (pos < text_.size()) ++pos;
    }
    // 1-based line of the current position, for messages; counted on from the last call.
    int Line() const {
        // pos can be set from outside, so it is capped at the text size before it is used as a
        // limit for indexing.
        const std::size_t to = pos < text_.size() ? pos : text_.size();
        // Counts only the line breaks between the last asked position and this one. Asking for the
        // line of each record therefore costs one pass over the text in all, not one pass per
        // record.
        for (; lineAt_ < to; ++lineAt_)
            if (text_[lineAt_] == '\n') ++line_;
        // Takes line breaks off again when pos was moved back. The test looks at the character
        // before lineAt_, the same one that the forward loop counted.
        for (; lineAt_ > to; --lineAt_)
            if (text_[lineAt_ - 1] == '\n') --line_;
        return line_;
    }
    // The line of the next word: where a record starts.
    int32_t Record_Line() {
        // After a number, pos stands right behind it, usually still on the old line. Without
        // skipping the blanks first, a record would get the line of the record before it.
        SkipSpace();
        return Line();
    }

private:
    bool Ends(std::size_t p) const {
        return p >= text_.size() || tovrix::IsBlankChar(text_[p]) || (commaEnds && text_[p] == ',');
    }
    std::string_view text_;
    // Both counters are mutable so that Line can be called through the const Scanner that Fail_At
    // takes. They belong together: line_ is 1 plus the line breaks before lineAt_.
    mutable std::size_t lineAt_ = 0;
    mutable int line_ = 1;
};

// Gives views into the text, without line breaks and without a carriage return before them. Empty
// lines are kept, so index + 1 is the line number in the file. A final line break adds no extra
// line: "a\r\nb\n" gives "a" and "b".
std::vector<std::string_view> Split_Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Carries the reason from deep inside a parser to the entry point that called it. The entry points
// catch this type alone, so any other exception, such as a failed allocation, goes on to their
// caller.
struct ParseFailure {
    std::string reason;
};

[[noreturn]] void Fail(const std::string& reason) {
    throw ParseFailure{reason};
}

// The line is that of pos at the moment of the call. Where a record has been read to its end, this
// is the record's last line and not its first.
[[noreturn]] void Fail_At(const Scanner& s, const std::string& what) {
    Fail(tovrix::FormatC("%s (line %d)", what.c_str(), s.Line()));
}

// The failure of a value that could not be read: the end of the file, or `what` + `isNot`.
[[noreturn]] void Fail_Value(Scanner& s, const char* what, const char* isNot) {
    // AtEnd skips blanks before the line is worked out, so the message names the line of the word
    // that does not read and not the line on which the last good value ended.
    Fail_At(s, s.AtEnd() ? std::string("the file ends before ") + what : std::string(what) + isNot);
}

// Returns a value or throws, so the parsers can read a record straight through without testing
// each field.
int32_t Need_Int(Scanner& s, const char* what) {
    int32_t v = 0;
    if (!s.Int(v)) Fail_Value(s, what, " is not an integer");
    return v;
}

double Need_Real(Scanner& s, const char* what) {
    double v = 0.0;
    if (!s.Real(v)) Fail_Value(s, what, " is not a number");
    return v;
}

int64_t Need_Int64(Scanner& s, const char* what) {
    int64_t v = 0;
    if (!s.Int64(v)) Fail_Value(s, what, " is not an integer");
    return v;
}

// Zero is a valid count and gives an empty section; the loops that follow then do not run.
int32_t Need_Count(Scanner& s, const char* what) {
    const int32_t n = Need_Int(s, what);
    if (n < 0) Fail_At(s, std::string(what) + " is negative");
    return n;
}

// A linear search in the element type table. A type that no row lists gives 0, and an element made
// with it has no nodes until a caller sets the count.
int32_t Node_Count_Of(int32_t type) {
    for (const tovrix::ElementTypeRow& row : tovrix::kElementTypeTable)
        if (row.kernel == type) return row.nodes;
    return 0;
}

// Fills in what follows from the type. The line and the node numbers are left to the caller, which
// must write NodeCount entries of NodeIds.
StagedElement Make_Element(int32_t id, int32_t type, int32_t group) {
    StagedElement e;
    e.Id = id;
    e.Type = type;
    e.Group = group;
    e.NodeCount = Node_Count_Of(type);
    return e;
}

// ---- ANSYS list ------------------------------------------------------------------------------

// Degenerate eight-node rows through the element list's one decoder; the kernel has no bars.
bool Ansys_Shape(const int32_t row[8], StagedElement& e) {
    // The decoder works on 64-bit numbers, so the row is widened first and the kept numbers are
    // narrowed again below.
    int64_t slots[8], kept[8];
    for (int k = 0; k < 8; ++k) slots[k] = row[k];
    int32_t type = 0;
    // A row always has eight slots, and smaller shapes repeat numbers in them. The decoder finds
    // the shape and puts the node numbers to keep at the front of kept, of which the first
    // NodeCount are copied.
    switch (tovrix::DecodeElementListSlots(slots, kept)) {
        case tovrix::ListShape::Hex:
            type = ElemType_Hex;
            break;
        case tovrix::ListShape::Wedge:
            type = ElemType_Wedge;
            break;
        case tovrix::ListShape::Pyramid:
            type = ElemType_Pyramid;
            break;
        case tovrix::ListShape::Tet:
            type = ElemType_Tet;
            break;
        case tovrix::ListShape::Quad:
            type = ElemType_Quad;
            break;
        case tovrix::ListShape::Triangle:
            type = ElemType_Triangle;
            break;
        // Bars and rows without a shape end here before e is changed, and Parse_Ansys turns the
        // false into a failure that names the element.
        default:
            return false;
    }
    e.Type = type;
    e.NodeCount = Node_Count_Of(type);
    for (int i = 0; i < e.NodeCount; ++i) e.NodeIds[i] = static_cast<int32_t>(kept[i]);
    return true;
}

// Strict reading for the kernel: two counts, the node rows, the element rows, then nothing but
// blanks. Nodes and elements go into the mesh as they are read, so a failure leaves the rows
// before it there.
void Parse_Ansys(std::string_view text, StagedMesh& mesh) {
    Scanner s(text);
    const int32_t nodes = Need_Count(s, "the node count");
    const int32_t elems = Need_Count(s, "the element count");
    // A count larger than the rows present needs no check of its own: the first value that is not
    // there fails in Need_Int.
    for (int32_t i = 0; i < nodes; ++i) {
        StagedNode n;
        n.Line = s.Record_Line();
        n.Id = Need_Int(s, "a node number");
        for (double& c : n.Coord) c = Need_Real(s, "a node coordinate");
        mesh.Nodes.push_back(n);
    }
    for (int32_t i = 0; i < elems; ++i) {
        // The line is taken before the row is read, because a row may run over several lines and
        // the messages should point at its start.
        const int32_t line = s.Record_Line();
        const int32_t id = Need_Int(s, "an element number");
        int32_t row[8];
        for (int32_t& v : row) v = Need_Int(s, "an element node number");
        // The group is the last number of the row, so this read must come after the eight node
        // numbers. Type 0 is a placeholder until Ansys_Shape has looked at the row.
        StagedElement e = Make_Element(id, 0, Need_Int(s, "an element group"));
        e.Line = line;
        if (!Ansys_Shape(row, e))
            Fail_At(s, tovrix::FormatC("the node numbers of element %d fit no element shape", id));
        mesh.Elements.push_back(e);
    }
    // Blank lines at the end are accepted. Anything else means that the header counted too few
    // rows, or that the columns are not the expected ones.
    if (!s.AtEnd()) Fail_At(s, "the file holds more rows than its header counts");
}

// The rows of the ANSYS element list and of the qdat text, as written.
void Read_Ansys_Rows(std::string_view text, bool qdat, std::vector<NumberedNode>& nodes,
                     std::vector<AnsysElementRow>& rows) {
    // Keeps all eight slots of a row undecoded and the numbers in 64 bits. Text after the last
    // counted row is not looked at, unlike in Parse_Ansys.
    Scanner s(text);
    if (qdat) {
        std::string_view mark, version;
        if (!s.Word(mark) || !s.Word(version) || mark != "ANSYS-QARN" || version != "1.1")
            Fail("the file does not begin with the words ANSYS-QARN 1.1");
    }
    const int64_t nodeCount = Need_Int64(s, "the node count");
    const int64_t rowCount = Need_Int64(s, "the element count");
    // A node takes at least 8 characters and an element row at least 20: the counts must fit.
    const std::size_t left = text.size() - std::min(text.size(), s.pos);
    // Each count is tested by itself before memory is reserved for it, so a tiny file cannot ask
    // for a huge block. With 160 characters left, at most 20 nodes and at most 8 element rows are
    // accepted.
    if (nodeCount < 0 || rowCount < 0 || static_cast<uint64_t>(nodeCount) > left / 8 ||
        static_cast<uint64_t>(rowCount) > left / 20)
        Fail_At(s, "the counts do not fit what the file holds");
    nodes.reserve(static_cast<std::size_t>(nodeCount));
    rows.reserve(static_cast<std::size_t>(rowCount));
    for (int64_t i = 0; i < nodeCount; ++i) {
        NumberedNode n;
        n.Number = Need_Int64(s, "a node number");
        for (double& c : n.Coord) c = Need_Real(s, "a node coordinate");
        nodes.push_back(n);
    }
    for (int64_t i = 0; i < rowCount; ++i) {
        AnsysElementRow r;
        r.Number = Need_Int64(s, "an element number");
        if (qdat) {
            // Read and dropped, but it has to be there and be an integer, or the type number after
            // it would be taken from the wrong column.
            Need_Int(s, "the second number of an element row");
            r.TypeNumber = Need_Int(s, "an element type number");
        }
        for (int64_t& v : r.NodeIds) v = Need_Int64(s, "an element node number");
        r.Group = Need_Int(s, "an element group");
        rows.push_back(r);
    }
}

// ---- GiD mesh text ---------------------------------------------------------------------------

void Gid_Record_Block(Scanner& s, GidRecordMesh& mesh, int32_t code, int32_t count, bool first) {
    const int32_t nodes = Gid_Record_Nodes(code);
    // A kind with no known node count cannot be read, as the length of its rows is unknown. A
    // block that counts no rows passes whatever its code is.
    if (count > 0 && nodes == 0) {
        // This ends the block without a failure: the elements read so far stay, and the caller
        // decides what the code means. Parse_Gid makes it a failure.
        mesh.StopCode = code;
        mesh.StopInFirstBlock = first;
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        int32_t head[8];
        GidRecordElement e;
        e.Line = s.Record_Line();
        // Each row begins with eight integers, of which the first is the element number and the
        // seventh the group. The others are read to get past them.
        for (int32_t& v : head) v = Need_Int(s, "an element row");
        e.Number = head[0];
        e.Code = code;
        e.Group = head[6];
        // Particles carry one node and a radius in place of a list of nodes. For code 10 three
        // more numbers follow, which are dropped but must be read so that the next row starts in
        // the right place.
        if (code == 9 || code == 10) {
            e.NodeIds.push_back(Need_Int(s, "a particle node number"));
            e.Radius = Need_Real(s, "a particle radius");
            if (code == 10)
                for (int k = 0; k < 3; ++k) Need_Real(s, "a circle normal");
        } else {
            e.NodeIds.resize(static_cast<std::size_t>(nodes));
            for (int32_t& id : e.NodeIds) id = Need_Int(s, "an element node number");
        }
        mesh.Elements.push_back(std::move(e));
    }
}

void Read_Gid_Records(std::string_view text, GidRecordMesh& mesh) {
    Scanner s(text);
    int32_t head[5];
    // Of the five numbers, the second is the kind code of the first element block, the fourth the
    // node count and the fifth the number of rows in that first block.
    for (int32_t& v : head) v = Need_Int(s, "the header");
    if (head[3] < 0 || head[4] < 0) Fail_At(s, "a count of the header is negative");
    // A node record takes at least 22 characters: the count must fit the file.
    if (static_cast<uint64_t>(head[3]) > (text.size() - std::min(text.size(), s.pos)) / 22)
        Fail_At(s, "the node count does not fit what the file holds");
    mesh.Nodes.reserve(static_cast<std::size_t>(head[3]));
    for (int32_t i = 0; i < head[3]; ++i) {
        StagedNode n;
        // Eight integers stand before the coordinates of each node, and the node number is the
        // first. The rest are read only to reach the coordinates.
        int32_t row[8];
        n.Line = s.Record_Line();
        for (int32_t& v : row) v = Need_Int(s, "a node row");
        n.Id = row[0];
        for (double& c : n.Coord) c = Need_Real(s, "a node coordinate");
        mesh.Nodes.push_back(n);
    }
    // One integer stands between the nodes and the first block. Its value is not used.
    Need_Int(s, "the first element block");
    Gid_Record_Block(s, mesh, head[1], head[4], true);
    // The first block is described by the file header; later ones bring a header of their own. The
    // loop ends with the text or when a block has stored a stop code.
    while (mesh.StopCode == 0 && !s.AtEnd()) {
        Need_Int(s, "a block separator");
        // The file may end right after a separator, so the end is tested again before a block
        // header is demanded.
        if (s.AtEnd()) break;
        int32_t block[5];
        for (int32_t& v : block) v = Need_Int(s, "an element block header");
        // The extra integer and the rows are there only for a block with a positive code and a
        // positive count. After an empty block the next number read is again a separator.
        if (block[1] > 0 && block[4] > 0) {
            Need_Int(s, "an element block");
            Gid_Record_Block(s, mesh, block[1], block[4], false);
        }
    }
}

// Codes without a shape for the kernel give 0, among them 1, 9 and 10, although Gid_Record_Block
// can read their rows.
int32_t Gid_Type(int32_t kind) {
    switch (kind) {
        case 2:
            return ElemType_Triangle;
        case 3:
            return ElemType_Quad;
        case 4:
            return ElemType_Tet;
        case 5:
            return ElemType_Hex;
        case 6:
            return ElemType_Wedge;
        case 8:
            return ElemType_Pyramid;
        default:
            return 0;
    }
}

// Reads the whole file into records first and then translates them. A bar or a particle is
// therefore read without trouble and refused here, with the line of its row.
void Parse_Gid(std::string_view text, StagedMesh& mesh) {
    GidRecordMesh records;
    Read_Gid_Records(text, records);
    mesh.Nodes = std::move(records.Nodes);
    for (const GidRecordElement& r : records.Elements) {
        const int32_t type = Gid_Type(r.Code);
        if (type == 0)
            Fail(tovrix::FormatC("the element kind code %d has no element shape (line %d)", r.Code, r.Line));
        StagedElement e = Make_Element(r.Number, type, r.Group);
        e.Line = r.Line;
        // The record holds as many nodes as Gid_Record_Nodes gives for its code, and this loop
        // runs to the count of the element type table. The two must agree for each code that
        // Gid_Type accepts, or the index leaves the vector.
        for (int32_t k = 0; k < e.NodeCount; ++k) e.NodeIds[k] = r.NodeIds[static_cast<std::size_t>(k)];
        mesh.Elements.push_back(e);
    }
    // Comes after the loop, so an element that has no shape is reported before the block at which
    // reading stopped.
    if (records.StopCode != 0)
        Fail(tovrix::FormatC("the element kind code %d has no element shape", records.StopCode));
}

// ---- ABAQUS input ----------------------------------------------------------------------------

int32_t Abaqus_Type(std::string_view word) {
    // In "*ELEMENT, TYPE=C3D8, ELSET=A" the type word still has its comma, which must go before
    // the comparison. The whole word is compared, so C3D8R does not pass as C3D8 by its beginning;
    // the table lists both, each as a hex.
    if (!word.empty() && word.back() == ',') word.remove_suffix(1);
    static const std::pair<const char*, int32_t> types[] = {
        {"TYPE=C3D8", ElemType_Hex},      {"TYPE=C3D8R", ElemType_Hex},     {"TYPE=C3D6", ElemType_Wedge},
        {"TYPE=C3D4", ElemType_Tet},      {"TYPE=C2D3", ElemType_Triangle}, {"TYPE=S3R", ElemType_Triangle},
        {"TYPE=CPS3", ElemType_Triangle}, {"TYPE=CPE3", ElemType_Triangle}, {"TYPE=C2D4", ElemType_Quad},
        {"TYPE=C2D4R", ElemType_Quad},    {"TYPE=S4R", ElemType_Quad},      {"TYPE=CPS4", ElemType_Quad},
        {"TYPE=CPS4R", ElemType_Quad},    {"TYPE=CPE4", ElemType_Quad},     {"TYPE=CPE4R", ElemType_Quad},
    };
    for (const auto& [name, type] : types)
        if (tovrix::EqualNoCase(word, name)) return type;
    return 0;
}

// A data block ends at such a line. Blanks before the star do not matter.
bool Starts_Keyword(std::string_view line) {
    line = tovrix::TrimBlanks(line);
    return !line.empty() && line.front() == '*';
}

// The words are views into the same text as the line and stay usable as long as that text does.
std::vector<std::string_view> Words_Of(std::string_view line) {
    std::vector<std::string_view> words;
    Scanner s(line);
    std::string_view w;
    while (s.Word(w)) words.push_back(w);
    return words;
}

// Numbers of one data line, separated by commas and blanks.
bool Comma_Numbers(std::string_view line, std::vector<std::string_view>& out) {
    // The list is emptied first, so a caller can use one vector for all lines. A run of commas and
    // blanks counts as one separator: "1,,2" gives two fields and no empty one between them.
    out.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (tovrix::IsBlankChar(line[i]) || line[i] == ',')) ++i;
        if (i >= line.size()) break;
        const std::size_t start = i;
        while (i < line.size() && !tovrix::IsBlankChar(line[i]) && line[i] != ',') ++i;
        out.push_back(line.substr(start, i - start));
    }
    return true;
}

// Goes by lines. A keyword line starts a block, and the block's loop leaves li on the line that
// ended it, so that the outer loop sees that line as a possible keyword. Lines that start no known
// block are passed over.
void Parse_Abaqus(std::string_view text, StagedMesh& mesh) {
    const std::vector<std::string_view> lines = Split_Lines(text);
    std::vector<std::string_view> fields;
    int32_t blocks = 0;
    std::size_t li = 0;
    auto where = [&](std::size_t line) { return tovrix::FormatC(" (line %zu)", line + 1); };
    while (li < lines.size()) {
        const std::vector<std::string_view> words = Words_Of(lines[li]);
        bool handled = false;
        // The keyword is looked for among all words of the line and must match as a whole, for
        // "*element," with its comma. The search ends with the first match, because li and the
        // line it belongs to have then moved on.
        for (std::size_t w = 0; w < words.size() && !handled; ++w) {
            if (tovrix::EqualNoCase(words[w], "*node")) {
                handled = true;
                for (++li; li < lines.size() && !Starts_Keyword(lines[li]); ++li) {
                    if (tovrix::TrimBlanks(lines[li]).empty()) continue;
                    std::size_t commas = 0;
                    for (char c : lines[li]) commas += c == ',';
                    Comma_Numbers(lines[li], fields);
                    // Two commas mean a node in the plane: "7, 1.5, 2.0" wants three fields and
                    // keeps z at 0. Other lines must hold the number and three coordinates. The
                    // commas are counted apart because Comma_Numbers drops them.
                    const std::size_t want = commas == 2 ? 3 : 4;
                    StagedNode n;
                    double coord[3] = {0.0, 0.0, 0.0};
                    // Each later test runs only while ok holds, so fields is not indexed before
                    // its size is known to be right. The range is tested in 64 bits, before the
                    // cast to 32.
                    bool ok = fields.size() == want;
                    long long id = 0;
                    ok = ok && tovrix::ParseInt(fields[0], id) && id >= INT32_MIN && id <= INT32_MAX;
                    for (std::size_t k = 1; ok && k < want; ++k)
                        ok = tovrix::ParseDouble(fields[k], coord[k - 1]);
                    if (!ok) Fail("a node line does not hold a node number and its coordinates" + where(li));
                    n.Id = static_cast<int32_t>(id);
                    n.Line = static_cast<int32_t>(li + 1);
                    for (int a = 0; a < 3; ++a) n.Coord[a] = coord[a];
                    mesh.Nodes.push_back(n);
                }
            } else if (tovrix::EqualNoCase(words[w], "*element,")) {
                handled = true;
                // The type must be the word directly after "*element,". If the line ends there,
                // the word is empty and matches no type.
                const std::string_view typeWord = w + 1 < words.size() ? words[w + 1] : std::string_view();
                const int32_t type = Abaqus_Type(typeWord);
                if (type == 0) {
                    // An unknown type is no failure: the notice is set and reading ends with a
                    // normal return. Parse_Mesh_Text then gives true with what was read up to
                    // here, so a caller has to look at Notice too.
                    mesh.Notice = tovrix::FormatC(DemV::Tr("There is no element type %s, please check!",
                                                           "没有%s这样的单元类型，请检查!"),
                                                  std::string(typeWord).c_str());
                    return;
                }
                // Blocks are counted from 1 and the count is the group of their elements, since
                // the rows themselves carry none.
                ++blocks;
                // The element number comes before the nodes, so a hex needs 9 numbers and a
                // triangle 4.
                const int32_t need = Node_Count_Of(type) + 1;
                // No step in the loop head: the body moves li itself, as one row may use up
                // several lines.
                for (++li; li < lines.size() && !Starts_Keyword(lines[li]);) {
                    if (tovrix::TrimBlanks(lines[li]).empty()) {
                        ++li;
                        continue;
                    }
                    const std::size_t first = li;
                    // Views into the text, not into fields, so they stay valid when fields is
                    // cleared for the next line.
                    std::vector<std::string_view> values;
                    // A row may go on over further lines while its line ends in a comma.
                    while (true) {
                        Comma_Numbers(lines[li], fields);
                        values.insert(values.end(), fields.begin(), fields.end());
                        const std::string_view t = tovrix::TrimBlanks(lines[li]);
                        ++li;
                        // li already points at the next line here, while t is the line just read.
                        // A hex row "1, 11, 12, 13, 14," has 5 of its 9 numbers and goes on; with
                        // the ninth it ends even if a comma follows. The end of the file must be
                        // tested before lines[li].
                        if (static_cast<int32_t>(values.size()) >= need || t.empty() || t.back() != ',' ||
                            li >= lines.size() || Starts_Keyword(lines[li]))
                            break;
                    }
                    // Too few and too many numbers both fail, with the line on which the row
                    // began.
                    if (static_cast<int32_t>(values.size()) != need)
                        Fail(tovrix::FormatC("an element line holds %zu numbers where its type needs %d",
                                             values.size(), need) +
                             where(first));
                    StagedElement e = Make_Element(0, type, blocks);
                    e.Line = static_cast<int32_t>(first + 1);
                    for (int32_t k = 0; k < need; ++k) {
                        long long v = 0;
                        if (!tovrix::ParseInt(values[static_cast<std::size_t>(k)], v) || v < INT32_MIN ||
                            v > INT32_MAX)
                            Fail("an element line holds a field that is not an integer" + where(first));
                        if (k == 0)
                            e.Id = static_cast<int32_t>(v);
                        else
                            e.NodeIds[k - 1] = static_cast<int32_t>(v);
                    }
                    mesh.Elements.push_back(e);
                }
            }
        }
        // A handled block has already moved li past its own lines. Stepping again would lose the
        // keyword line that ended it.
        if (!handled) ++li;
    }
}

// ---- Midas neutral file ----------------------------------------------------------------------

void Read_Midas_Records(std::string_view text, std::vector<StagedNode>& nodes,
                        std::vector<MidasElementRecord>& elements) {
    static const std::pair<const char*, MidasKind> keywords[] = {
        {"LINE", MidasKind::Line},   {"TRIA", MidasKind::Tria},   {"RECT", MidasKind::Rect},
        {"TETRA", MidasKind::Tetra}, {"PYRAM", MidasKind::Pyram}, {"PRISM", MidasKind::Prism},
        {"HEXA", MidasKind::Hexa},
    };
    Scanner s(text);
    // Lets a number end at a comma, as in "1, 0.5". The comma is not consumed and is left for
    // separator.
    s.commaEnds = true;
    std::string_view w;
    // Takes one word, whatever it is, and checks only that there is one. In "1, 0.5" the integer
    // read stops at the comma, this takes the comma as a word, and the real read then starts at
    // 0.5.
    auto separator = [&]() {
        std::string_view sep;
        if (!s.Word(sep)) Fail_At(s, "the file ends inside a record");
    };
    while (s.Word(w)) {
        if (w == "NODE") {
            StagedNode n;
            // The keyword has just been read, so pos is still on its line. Record_Line would skip
            // blanks first and could land on a later line.
            n.Line = s.Line();
            separator();
            n.Id = Need_Int(s, "a node number");
            for (double& c : n.Coord) {
                separator();
                c = Need_Real(s, "a node coordinate");
            }
            nodes.push_back(n);
            continue;
        }
        // Keywords are compared in exact case and as whole words. A word that matches none is
        // passed over, and with it the parts of the file that hold neither nodes nor elements.
        for (const auto& [name, kind] : keywords) {
            if (w != name) continue;
            MidasElementRecord e;
            e.Kind = kind;
            e.Line = s.Line();
            separator();
            e.Number = Need_Int(s, "an element number");
            separator();
            e.Property = Need_Int(s, "an element property number");
            // The count must be fixed first, because the loop below reads as many separator and
            // number pairs as the vector has entries.
            e.NodeIds.resize(static_cast<std::size_t>(Midas_Kind_Nodes(kind)));
            for (int32_t& id : e.NodeIds) {
                separator();
                id = Need_Int(s, "an element node number");
            }
            elements.push_back(std::move(e));
            break;
        }
    }
}

void Parse_Midas(std::string_view text, StagedMesh& mesh) {
    // Indexed by the value of MidasKind, like the table in Midas_Kind_Nodes. A change in the order
    // of that enum has to be made in both.
    static const int32_t kTypes[] = {
        0, ElemType_Triangle, ElemType_Quad, ElemType_Tet, ElemType_Pyramid, ElemType_Wedge, ElemType_Hex};
    // The nodes go straight into the mesh, while the elements pass through records because their
    // kinds still have to be translated. The property number becomes the group.
    std::vector<MidasElementRecord> records;
    Read_Midas_Records(text, mesh.Nodes, records);
    for (const MidasElementRecord& r : records) {
        const int32_t type = kTypes[static_cast<int>(r.Kind)];
        if (type == 0) continue;  // the kernel has no bars
        StagedElement e = Make_Element(r.Number, type, r.Property);
        e.Line = r.Line;
        for (int32_t k = 0; k < e.NodeCount; ++k) e.NodeIds[k] = r.NodeIds[static_cast<std::size_t>(k)];
        mesh.Elements.push_back(e);
    }
}

// ---- Gmsh format 2 ---------------------------------------------------------------------------

int32_t Gmsh_Type(int32_t code) {
    switch (code) {
        case 2:
            return ElemType_Triangle;
        case 3:
            return ElemType_Quad;
        case 4:
            return ElemType_Tet;
        case 5:
            return ElemType_Hex;
        case 6:
            return ElemType_Wedge;
        default:
            return 0;
    }
}

// Called after a section has been read by its count. If the count was too small, the next word is
// the start of another row and not the end marker. A count that is too large fails earlier, when a
// number is wanted and the marker is found.
void Expect_Word(Scanner& s, const char* word, const char* what) {
    std::string_view w;
    if (!s.Word(w) || w != word) Fail_At(s, what);
}

// Node count of a Gmsh element type: 0 when not known.
int32_t Gmsh_Node_Count(int32_t code) {
    switch (code) {
        case 15:
            return 1;
        case 1:
            return 2;
        case 2:
            return 3;
        case 3:
        case 4:
            return 4;
        case 7:
            return 5;
        case 6:
            return 6;
        case 5:
            return 8;
        default:
            return 0;
    }
}

// The sections of a Gmsh format 2 file in file order; physical names when `names` is given.
void Scan_Gmsh(std::string_view text, std::vector<StagedNode>& nodes,
               std::vector<GmshElementRecord>& elements, std::vector<StagedPhysicalName>* names) {
    // Each known section is read by its count. Other words are passed over one at a time, which
    // also carries the scanner through unknown sections, and through the physical names when names
    // is null.
    Scanner s(text);
    std::string_view w;
    while (s.Word(w)) {
        if (w == "$MeshFormat") {
            std::string_view version;
            if (!s.Word(version)) Fail_At(s, "the file ends inside $MeshFormat");
            const int32_t fileType = Need_Int(s, "the file type of $MeshFormat");
            // Only the first character is tested, so "2.2" passes and "4.1" fails.
            if (version.empty() || version[0] != '2') Fail_At(s, "only the mesh format 2 is read");
            if (fileType != 0) Fail_At(s, "only ASCII mesh files are read");
        } else if (w == "$PhysicalNames" && names) {
            const int32_t count = Need_Count(s, "the physical name count");
            for (int32_t i = 0; i < count; ++i) {
                // The dimension is not kept, so names are told apart by their tag alone.
                Need_Int(s, "a physical dimension");
                StagedPhysicalName name;
                name.Tag = Need_Int(s, "a physical tag");
                if (!s.Quoted(name.Name)) Fail_At(s, "a physical name is not between double quotes");
                names->push_back(std::move(name));
            }
            Expect_Word(s, "$EndPhysicalNames",
                        "the $PhysicalNames section does not hold as many names as its count");
        } else if (w == "$Nodes") {
            const int32_t count = Need_Count(s, "the node count");
            for (int32_t i = 0; i < count; ++i) {
                StagedNode n;
                n.Line = s.Record_Line();
                n.Id = Need_Int(s, "a node number");
                for (double& c : n.Coord) c = Need_Real(s, "a node coordinate");
                nodes.push_back(n);
            }
            Expect_Word(s, "$EndNodes", "the $Nodes section does not hold as many nodes as its count");
        } else if (w == "$Elements") {
            const int32_t count = Need_Count(s, "the element count");
            for (int32_t i = 0; i < count; ++i) {
                GmshElementRecord e;
                e.Line = s.Record_Line();
                // Read and dropped: the record has no number, and Parse_Gmsh gives new ones.
                Need_Int(s, "an element number");
                e.Code = Need_Int(s, "an element type");
                e.TagCount = Need_Count(s, "a tag count");
                // All tags must be read to reach the node numbers, though only the first is kept.
                for (int32_t t = 0; t < e.TagCount; ++t) {
                    const int32_t tag = Need_Int(s, "an element tag");
                    if (t == 0) e.FirstTag = tag;
                }
                const int32_t n = Gmsh_Node_Count(e.Code);
                // Without a node count the end of the row cannot be found by counting, so the rest
                // of the line is dropped. This relies on the row ending with its line.
                if (n == 0) {
                    s.SkipLine();
                } else {
                    e.NodeIds.resize(static_cast<std::size_t>(n));
                    for (int32_t& id : e.NodeIds) id = Need_Int(s, "an element node number");
                }
                // Rows of unknown types are stored as well, with no nodes, so elements has one
                // entry for each counted row.
                elements.push_back(std::move(e));
            }
            Expect_Word(s, "$EndElements",
                        "the $Elements section does not hold as many elements as its count");
        }
    }
}

void Parse_Gmsh(std::string_view text, StagedMesh& mesh) {
    std::vector<GmshElementRecord> records;
    Scan_Gmsh(text, mesh.Nodes, records, &mesh.PhysicalNames);
    for (const GmshElementRecord& r : records) {
        const int32_t type = Gmsh_Type(r.Code);
        if (type == 0) continue;
        // The first tag is the group if it is at least 1. Tags 7 and 3 give group 7; a first tag
        // of 0, or no tag, gives group 1. The tag as written is kept apart in Tag.
        const int32_t group = r.TagCount > 0 && r.FirstTag >= 1 ? r.FirstTag : 1;
        // The number is taken before the push, so the elements that are kept count 1, 2, 3 without
        // gaps even where rows between them were left out.
        StagedElement e = Make_Element(static_cast<int32_t>(mesh.Elements.size()) + 1, type, group);
        e.Tag = r.TagCount > 0 ? r.FirstTag : 0;
        for (int32_t k = 0; k < e.NodeCount; ++k) e.NodeIds[k] = r.NodeIds[static_cast<std::size_t>(k)];
        mesh.Elements.push_back(e);
    }
}

// ---- Patran neutral file ---------------------------------------------------------------------

struct PatranCard {
    // Packet type from the first two columns. It says how the fields are meant: in the summary
    // packet Field[3] and Field[4] are the node and element counts, in an element packet Field[0]
    // is the number and Field[1] the shape.
    int32_t Type = 0;
    int32_t Field[8] = {};  // ID, IV, KC, N1..N5
};

// Reads a number by its columns, since numbers in such a card may touch each other without a blank
// between them. substr cuts the width at the end of the line, so a short last field still reads;
// the start is tested first because substr throws when it lies beyond the end.
bool Column_Int(std::string_view line, std::size_t start, std::size_t width, int32_t& v) {
    if (start >= line.size()) return false;
    long long x = 0;
    if (!tovrix::ParseInt(tovrix::TrimBlanks(line.substr(start, width)), x) || x < INT32_MIN || x > INT32_MAX)
        return false;
    v = static_cast<int32_t>(x);
    return true;
}

bool Column_Real(std::string_view line, std::size_t start, std::size_t width, double& v) {
    if (start >= line.size()) return false;
    return tovrix::ParseDouble(tovrix::TrimBlanks(line.substr(start, width)), v);
}

class PatranLines {
public:
    // Both members look into the caller's text, which must stay in place while the cards are read.
    explicit PatranLines(std::string_view text) : text_(text), lines_(Split_Lines(text)) {}
    std::size_t index = 0;  // the next card
    bool More() const { return index < lines_.size(); }
    std::string_view Take(const char* what) {
        if (index >= lines_.size()) Fail(std::string("the file ends before ") + what);
        // After this step index is also the 1-based line of the card just taken. The messages and
        // the stored node lines use it that way.
        return lines_[index++];
    }
    PatranCard Header(const char* what) {
        const std::string_view line = Take(what);
        PatranCard card;
        bool ok = Column_Int(line, 0, 2, card.Type);
        // Fields missing at the end of a short card read as 0.
        for (int k = 0; ok && k < 8; ++k) {
            // The fields follow the two columns of the type, eight columns each: Field[0] starts
            // at column 2 and Field[3] at 2 + 24 = 26.
            const std::size_t start = 2 + 8 * static_cast<std::size_t>(k);
            if (start >= line.size()) break;
            // A blank field in the middle of the card keeps its 0 too and is no error.
            if (tovrix::TrimBlanks(line.substr(start, 8)).empty()) continue;
            ok = Column_Int(line, start, 8, card.Field[k]);
        }
        if (!ok)
            Fail(tovrix::FormatC("the header card of %s is not a packet header (line %zu)", what, index));
        return card;
    }
    // Byte offset of the start of the next card.
    std::size_t Offset() const {
        // Found by walking the line breaks again, as the split lines no longer hold them or the
        // carriage returns. For "ab\ncd\n" and index 1 the offset is 3, the place of the c.
        std::size_t offset = 0;
        for (std::size_t i = 0; i < index && offset < text_.size(); ++i) {
            const std::size_t end = text_.find('\n', offset);
            offset = end == std::string_view::npos ? text_.size() : end + 1;
        }
        return offset;
    }

private:
    std::string_view text_;
    std::vector<std::string_view> lines_;
};

// With anyShape off, shapes outside the kernel's list fail, elements start in group 1, and a
// component that names an undefined element fails. With it on, shape codes are kept as written,
// elements start in group 0, and such component entries are passed over.
void Read_Patran(std::string_view text, StagedMesh& mesh, bool anyShape) {
    PatranLines in(text);
    PatranCard card = in.Header("the title packet");
    if (card.Type != 25) Fail("the file does not begin with the title packet 25");
    in.Take("the title card");
    card = in.Header("the summary packet");
    if (card.Type != 26) Fail(tovrix::FormatC("the summary packet 26 is missing (line %zu)", in.index));
    const int32_t nodes = card.Field[3];
    const int32_t elems = card.Field[4];
    if (nodes < 0 || elems < 0) Fail("a count of the summary packet is negative");
    in.Take("the summary card");

    // Each node takes three cards: the header, the coordinates, and one whose content is not used
    // but which must be there.
    for (int32_t i = 0; i < nodes; ++i) {
        card = in.Header("a node packet");
        if (card.Type != 1)
            Fail(tovrix::FormatC("node packet %d of %d is missing (line %zu)", i + 1, nodes, in.index));
        StagedNode n;
        n.Id = card.Field[0];
        // Set right after the header was taken, so it is the line of the header card.
        n.Line = static_cast<int32_t>(in.index);
        const std::string_view coords = in.Take("the node coordinates");
        // Three columns of 16 characters, at 0, 16 and 32.
        for (int a = 0; a < 3; ++a)
            if (!Column_Real(coords, 16 * static_cast<std::size_t>(a), 16, n.Coord[a]))
                Fail(
                    tovrix::FormatC("the coordinates of node %d are not numbers (line %zu)", n.Id, in.index));
        in.Take("the node's second card");
        mesh.Nodes.push_back(n);
    }

    // Leads from an element number to its place in mesh.Elements. It stores positions and not
    // pointers, because the vector may move its elements while it grows.
    std::unordered_map<int32_t, std::size_t> byNumber;
    for (int32_t i = 0; i < elems; ++i) {
        card = in.Header("an element packet");
        if (card.Type != 2)
            Fail(tovrix::FormatC("element packet %d of %d is missing (line %zu)", i + 1, elems, in.index));
        const int32_t id = card.Field[0];
        const int32_t shape = card.Field[1];
        const std::string_view first = in.Take("the element card");
        int32_t count = 0;
        // Must come before the loop below, which uses this count to index NodeIds. Zero is
        // accepted and then no card of node numbers is read.
        if (!Column_Int(first, 0, 8, count) || count < 0 || count > Max_Elem_Vertex)
            Fail(tovrix::FormatC("element %d has no valid node count (line %zu)", id, in.index));
        // The shape code in the file is compared with the kernel's own type codes and used as the
        // type without translation.
        if (!anyShape && shape != ElemType_Triangle && shape != ElemType_Quad && shape != ElemType_Tet &&
            shape != ElemType_Wedge && shape != ElemType_Hex)
            Fail(tovrix::FormatC("element %d has the shape code %d, which the kernel does not read", id,
                                 shape));
        StagedElement e = Make_Element(id, shape, 1);
        e.Type = shape;
        // The count on the card replaces the one that Make_Element took from the type table, so
        // the element holds as many nodes as the file lists.
        e.NodeCount = count;
        // Two cards have been taken since the packet began, so one less than index is the line of
        // its header.
        e.Line = static_cast<int32_t>(in.index - 1);
        std::string_view line;
        // Starting at 80 makes the first pass fetch a card. With 12 nodes, cards are taken at k =
        // 0 and k = 10.
        std::size_t column = 80;  // ten numbers per card
        for (int32_t k = 0; k < count; ++k) {
            if (column >= 80) {
                line = in.Take("the element's node numbers");
                column = 0;
            }
            if (!Column_Int(line, column, 8, e.NodeIds[k]))
                Fail(tovrix::FormatC("a node number of element %d is not an integer (line %zu)", id,
                                     in.index));
            column += 8;
        }
        if (anyShape) e.Group = 0;  // as written: 0 until a component names the element
        // If a number occurs twice, both elements stay in the mesh and the later one is found when
        // a component names it.
        byNumber[id] = mesh.Elements.size();
        mesh.Elements.push_back(e);
    }

    // Named components: their numbers become the groups of the elements they list first.
    if (!in.More()) return;
    card = in.Header("the next packet");
    // Components are optional: a file that ends here or goes on with another packet keeps the
    // groups set above.
    if (card.Type != 21) return;
    in.Take("the component name");
    // The pairs are free-format from here on.
    const std::size_t offset = in.Offset();
    // The scanner gets the whole text and then a start offset, not just the rest of the text, so
    // the lines in its messages count from the start of the file.
    Scanner s(text);
    s.pos = offset;
    // Components are numbered by their order in the file, from 1. Their names are not kept.
    int32_t component = 1;
    while (!s.AtEnd()) {
        // Entries are pairs of an entity type and a number. The types 31, 99 and 21 are tested
        // before the second number is read, because they begin a packet header and not a pair.
        int32_t type = 0;
        if (!s.Int(type)) Fail_At(s, "a component entry is not an integer");
        if (type == 31 || type == 99) return;
        if (type == 21) {
            ++component;
            s.SkipLine();  // the rest of the header card
            s.SkipSpace();
            s.SkipLine();  // the name card
            continue;
        }
        const int32_t number = Need_Int(s, "a component entity number");
        // Only these entity types are looked up among the elements. A pair of another type is
        // dropped, and as its number has been read already, the next pair starts in the right
        // place.
        if (type == 7 || type == 8 || type == 9 || type == 11 || type == 12) {
            auto it = byNumber.find(number);
            if (it == byNumber.end()) {
                if (anyShape) continue;  // as written: an element no packet defined is passed over
                Fail_At(s, tovrix::FormatC("component %d names element %d, which the file does not define",
                                           component, number));
            }
            StagedElement& e = mesh.Elements[it->second];
            // Here the last component that names an element wins. In the kernel's reading only an
            // element still in group 1 takes a new number, so one listed by components 2 and 3
            // stays in 2.
            if (anyShape)
                e.Group = component;
            else if (e.Group == 1)
                e.Group = component;
        }
    }
}

void Parse_Patran(std::string_view text, StagedMesh& mesh) {
    Read_Patran(text, mesh, false);
}

// ---- GiD text mesh of MESH blocks ------------------------------------------------------------

struct GidFailure {
    // The kind lets the caller tell a broken section from a node number that does not read,
    // without looking at the text of the reason.
    GidMeshFailure kind;
    std::string reason;
};

// Takes the 0-based line index and writes it 1-based. When the file has ended, the index is the
// number of lines and the message names the line after the last.
[[noreturn]] void Gid_Fail(GidMeshFailure kind, std::size_t line, const char* what) {
    throw GidFailure{kind, tovrix::FormatC("%s (line %zu)", what, line + 1)};
}

// A result of 0 is no failure: Read_Gid_Mesh records the block without elements and stops there.
int32_t Gid_Type_Nodes(std::string_view word) {
    static const std::pair<const char*, int32_t> types[] = {
        {"Triangle", 3}, {"Quadrilateral", 4}, {"Hexahedra", 8}, {"Tetrahedra", 4}, {"Prism", 6}};
    for (const auto& [name, nodes] : types)
        if (tovrix::EqualNoCase(word, name)) return nodes;
    return 0;
}

// A line of words compared without regard to case: "end coordinates" also as "END   Coordinates".
bool Is_Words(std::string_view line, std::initializer_list<const char*> words) {
    const std::vector<std::string_view> have = Words_Of(line);
    // The number of words must match as well, so a line with anything after the expected words is
    // refused.
    if (have.size() != words.size()) return false;
    std::size_t i = 0;
    for (const char* w : words)
        if (!tovrix::EqualNoCase(have[i++], w)) return false;
    return true;
}

bool Skippable(std::string_view line) {
    const std::string_view t = tovrix::TrimBlanks(line);
    return t.empty() || t.front() == '#';
}

// Reads block after block. A line that is no block header ends reading without a failure, so text
// after the last block does no harm; failures come only from inside a block whose header was
// accepted.
void Read_Gid_Mesh(std::string_view text, GidMeshText& mesh) {
    const std::vector<std::string_view> lines = Split_Lines(text);
    std::size_t li = 0;
    auto skip = [&] {
        while (li < lines.size() && Skippable(lines[li])) ++li;
    };
    // Steps over blank and comment lines, demands the given words and leaves li on the line after
    // them.
    auto expect = [&](std::initializer_list<const char*> words, const char* what) {
        skip();
        if (li >= lines.size() || !Is_Words(lines[li], words)) Gid_Fail(GidMeshFailure::Section, li, what);
        ++li;
    };
    while (true) {
        skip();
        if (li >= lines.size()) return;
        // MESH name dimension d ElemType word Nnode n; the name may be quoted with blanks inside.
        std::vector<std::string_view> words = Words_Of(lines[li]);
        // The header is found from the word dimension and not by fixed positions, since a quoted
        // name with blanks falls apart into several words. In MESH "a b" dimension 3 ElemType
        // Hexahedra Nnode 8 it is word 3 of 9, and the three pairs from there reach exactly to the
        // end.
        std::size_t at = 0;
        while (at < words.size() && !tovrix::EqualNoCase(words[at], "dimension")) ++at;
        if (words.empty() || !tovrix::EqualNoCase(words[0], "MESH") || at + 5 >= words.size() + 0 ||
            !tovrix::EqualNoCase(words[at + 2], "ElemType") || !tovrix::EqualNoCase(words[at + 4], "Nnode") ||
            at + 6 != words.size())
            return;  // no block header: reading ends
        long long headerNodes = 0, dimension = 0;
        // The dimension only has to be an integer; its value is not stored.
        if (!tovrix::ParseInt(words[at + 1], dimension) || !tovrix::ParseInt(words[at + 5], headerNodes) ||
            headerNodes < INT32_MIN || headerNodes > INT32_MAX)
            return;
        ++li;
        GidMeshBlock block;
        block.TypeWord = std::string(words[at + 3]);
        block.HeaderNodes = static_cast<int32_t>(headerNodes);
        // The node count that governs the rows comes from the type word. The header's own number
        // is kept beside it for the caller and is not compared here.
        block.Nodes = Gid_Type_Nodes(words[at + 3]);
        expect({"Coordinates"}, "the line Coordinates is missing");
        skip();
        // Runs as long as lines hold exactly a number and three coordinates. The first other line
        // must be the end line, so a malformed row is reported as a missing "end coordinates".
        for (; li < lines.size(); ++li) {
            std::vector<std::string_view> f = Words_Of(lines[li]);
            NumberedNode n;
            long long number = 0;
            if (f.size() != 4 || !tovrix::ParseInt(f[0], number) || !tovrix::ParseDouble(f[1], n.Coord[0]) ||
                !tovrix::ParseDouble(f[2], n.Coord[1]) || !tovrix::ParseDouble(f[3], n.Coord[2]))
                break;
            n.Number = number;
            // The nodes of all blocks go into one list, while the elements stay with their block.
            mesh.Nodes.push_back(n);
        }
        if (li >= lines.size() || !Is_Words(lines[li], {"end", "coordinates"}))
            Gid_Fail(GidMeshFailure::Section, li, "the line end coordinates is missing");
        ++li;
        expect({"elements"}, "the line elements is missing");
        skip();
        if (block.Nodes == 0) {
            mesh.Blocks.push_back(std::move(block));
            return;  // a type without a shape ends reading
        }
        for (;; ++li) {
            if (li >= lines.size())
                Gid_Fail(GidMeshFailure::Section, li, "the file ends inside the elements");
            std::vector<std::string_view> f = Words_Of(lines[li]);
            long long number = 0;
            // A line that does not start with an integer ends the rows and must then be the end
            // line. Blank and comment lines are not skipped between the rows.
            if (f.empty() || !tovrix::ParseInt(f[0], number)) {
                if (!Is_Words(lines[li], {"end", "elements"}))
                    Gid_Fail(GidMeshFailure::Section, li, "the line end elements is missing");
                ++li;
                break;
            }
            GidElementRow row;
            row.Number = number;
            // The element number and its nodes. A triangle needs 4 words, and a row of 5 has a
            // material number at its end; 3 or 6 words fail.
            const std::size_t need = static_cast<std::size_t>(block.Nodes) + 1;
            for (std::size_t k = 1; k < need; ++k) {
                long long id = 0;
                if (k >= f.size() || !tovrix::ParseInt(f[k], id))
                    Gid_Fail(GidMeshFailure::NodeNumber, li, "an element node number does not read");
                row.NodeIds.push_back(id);
            }
            if (f.size() == need + 1) {
                long long material = 0;
                // Material numbers must be zero or more and fit in 32 bits, whereas node and
                // element numbers are kept in 64.
                if (!tovrix::ParseInt(f[need], material) || material < 0 || material > INT32_MAX)
                    Gid_Fail(GidMeshFailure::Section, li, "the material number of an element does not read");
                row.Material = static_cast<int32_t>(material);
            } else if (f.size() != need) {
                Gid_Fail(GidMeshFailure::Section, li, "an element row holds more numbers than its type");
            }
            block.Elements.push_back(std::move(row));
        }
        mesh.Blocks.push_back(std::move(block));
    }
}

// ---- FLAC3D grid -----------------------------------------------------------------------------

int32_t Flac3d_Shape_Points(std::string_view shape) {
    // The names are compared in exact case. Each name listed here must also be in the shape table
    // of Parse_Flac3d.
    if (shape == "B8") return 8;
    if (shape == "W6") return 6;
    if (shape == "P5") return 5;
    if (shape == "T4") return 4;
    return 0;
}

// The flag picks what counts as a comment: with it, only a star standing alone as a word; without
// it, any word that begins with a star. Words that start no known record are passed over.
void Read_Flac3d_Records(std::string_view text, bool starAloneSkipsLine, Flac3dRecords& records) {
    Scanner s(text);
    std::string_view w;
    while (s.Word(w)) {
        if (starAloneSkipsLine ? w == "*" : w.front() == '*') {
            s.SkipLine();
        } else if (w == "G") {
            StagedNode n;
            n.Line = s.Line();
            n.Id = Need_Int(s, "a gridpoint number");
            for (double& c : n.Coord) c = Need_Real(s, "a gridpoint coordinate");
            records.Points.push_back(n);
        } else if (w == "Z") {
            Flac3dZoneRecord z;
            z.Line = s.Line();
            std::string_view shapeWord;
            if (!s.Word(shapeWord)) Fail_At(s, "the file ends inside a zone");
            z.Shape = std::string(shapeWord);
            const int32_t points = Flac3d_Shape_Points(shapeWord);
            if (points == 0) {
                // Ends reading without a failure and keeps the records before it. The caller has
                // to look at BadShape, as Parse_Flac3d does.
                records.BadShape = z.Shape;
                return;
            }
            z.Number = Need_Int(s, "a zone number");
            z.Points.resize(static_cast<std::size_t>(points));
            for (int32_t& p : z.Points) p = Need_Int(s, "a zone gridpoint number");
            records.Zones.push_back(std::move(z));
        } else if (w == "ZGROUP") {
            Flac3dGroupRecord g;
            std::string_view name;
            if (!s.Word(name)) Fail_At(s, "the file ends before a group name");
            g.Name = std::string(name);
            // Tells where the group stood among the zones, which the two separate lists would
            // otherwise lose.
            g.ZonesBefore = records.Zones.size();
            // The rest of the line must go before the zone numbers are read, or words after the
            // name would end the list at once.
            s.SkipLine();
            while (true) {
                const std::size_t before = s.pos;
                int32_t zone = 0;
                // The list has no count and ends at the first word that is not an integer, usually
                // the next keyword. That word stays unread for the outer loop.
                if (!s.Int(zone)) {
                    s.pos = before;
                    break;
                }
                // A number equal to the one before it also ends the list. From 5 6 6 7 the group
                // gets 5 and 6; the outer loop then passes over the 7 as an unknown word.
                if (!g.Zones.empty() && zone == g.Zones.back()) break;
                g.Zones.push_back(zone);
            }
            records.Groups.push_back(std::move(g));
        }
    }
}

void Parse_Flac3d(std::string_view text, StagedMesh& mesh) {
    struct Shape {
        const char* word;
        int32_t type;
        // Entry k says which zone point becomes node k of the element. For W6 the entries are 0,
        // 1, 3, 2, 4, 5, so points 2 and 3 change places.
        int32_t order[8];
    };
    static const Shape shapes[] = {
        {"B8", ElemType_Hex, {2, 0, 1, 4, 5, 3, 6, 7}},
        {"W6", ElemType_Wedge, {0, 1, 3, 2, 4, 5}},
        {"P5", ElemType_Pyramid, {0, 1, 4, 2, 3}},
        {"T4", ElemType_Tet, {0, 1, 2, 3}},
    };
    Flac3dRecords records;
    Read_Flac3d_Records(text, false, records);
    // Must come before the zones are translated. From here on each zone has one of the four shapes
    // in the table, so the search below finds an entry and shape is not null when it is used.
    if (!records.BadShape.empty())
        Fail(tovrix::FormatC("the zone shape \"%s\" is not read", records.BadShape.c_str()));
    mesh.Nodes = std::move(records.Points);
    for (const Flac3dZoneRecord& z : records.Zones) {
        const Shape* shape = nullptr;
        for (const Shape& sh : shapes)
            if (z.Shape == sh.word) shape = &sh;
        // Zones that no group names keep group 1.
        StagedElement e = Make_Element(z.Number, shape->type, 1);
        e.Line = z.Line;
        for (int32_t k = 0; k < e.NodeCount; ++k)
            e.NodeIds[k] = z.Points[static_cast<std::size_t>(shape->order[k])];
        mesh.Elements.push_back(e);
    }
    std::vector<std::pair<int32_t, int32_t>> groupOf;  // (zone number, group) in file order
    int32_t namedGroups = 0;
    for (const Flac3dGroupRecord& g : records.Groups) {
        int32_t group = 0;
        std::size_t p = 0;
        // A group name that reads as a number is used as the group number. Other names, and the
        // number 0, are numbered by their order: "rock", "7", "sand" give 1, 7 and 2.
        if (!tovrix::ScanInt32(g.Name, p, group)) group = 0;
        if (group == 0) group = ++namedGroups;
        for (int32_t zone : g.Zones) groupOf.emplace_back(zone, group);
    }
    std::unordered_map<int32_t, std::size_t> byNumber;
    for (std::size_t i = 0; i < mesh.Elements.size(); ++i) byNumber[mesh.Elements[i].Id] = i;
    // Groups are applied in file order, so a zone listed in two groups ends up in the later one.
    for (const auto& [zone, group] : groupOf) {
        auto it = byNumber.find(zone);
        if (it == byNumber.end())
            Fail(tovrix::FormatC("a group names zone %d, which the file does not define", zone));
        mesh.Elements[it->second].Group = group;
    }
}

}  // namespace

// A false return always sets the reason. The mesh may then hold the nodes and elements read before
// the failure, so the caller should use it only after a true return.
bool Parse_Mesh_Text(int32_t fileType, std::string_view text, StagedMesh& mesh, std::string& reason) {
    // By file type 1 .. 7.
    using Parser = void (*)(std::string_view, StagedMesh&);
    // The position in this table is the file type less one: Patran is 1, Ansys 2 and Midas 7.
    // Changing the order changes the meaning of the numbers that callers pass.
    static constexpr Parser parsers[] = {Parse_Patran, Parse_Ansys, Parse_Flac3d, Parse_Gid,
                                         Parse_Abaqus, Parse_Gmsh,  Parse_Midas};
    // Tested before the table is indexed; the upper limit follows the size of the table.
    if (fileType < 1 || fileType > static_cast<int32_t>(std::size(parsers))) {
        reason = "the file type is not listed";
        return false;
    }
    try {
        parsers[fileType - 1](text, mesh);
    } catch (const ParseFailure& failure) {
        reason = failure.reason;
        return false;
    }
    return true;
}

// Gives the rows undecoded, in contrast to file type 2 of Parse_Mesh_Text. On failure both vectors
// keep what was read before it.
bool Parse_Ansys_Rows(std::string_view text, bool qdat, std::vector<NumberedNode>& nodes,
                      std::vector<AnsysElementRow>& rows, std::string& reason) {
    try {
        Read_Ansys_Rows(text, qdat, nodes, rows);
    } catch (const ParseFailure& failure) {
        reason = failure.reason;
        return false;
    }
    return true;
}

// The same reader as for file type 1, but with shape codes as written and with group 0 for
// elements that no component lists.
bool Parse_Patran_Records(std::string_view text, StagedMesh& mesh, std::string& reason) {
    try {
        Read_Patran(text, mesh, true);
    } catch (const ParseFailure& failure) {
        reason = failure.reason;
        return false;
    }
    return true;
}

bool Parse_Gid_Mesh_Blocks(std::string_view text, GidMeshText& mesh, GidMeshFailure& failure,
                           std::string& reason) {
    // Set first, so that it holds None after success whatever the caller passed in. Success also
    // covers a text whose first line is no block header; the mesh is then left unchanged.
    failure = GidMeshFailure::None;
    try {
        Read_Gid_Mesh(text, mesh);
    } catch (const GidFailure& f) {
        failure = f.kind;
        reason = f.reason;
        return false;
    }
    return true;
}

bool Parse_Gmsh_Records(std::string_view text, std::vector<StagedNode>& nodes,
                        std::vector<GmshElementRecord>& elements, std::string& reason) {
    try {
        // Null for the names makes the scan pass over that section. The records keep rows of
        // unknown types, with an empty node list.
        Scan_Gmsh(text, nodes, elements, nullptr);
    } catch (const ParseFailure& failure) {
        reason = failure.reason;
        return false;
    }
    return true;
}

// Indexed by the kind code. Codes 0 and 7 and those outside 0 to 10 give 0, which Gid_Record_Block
// takes as a kind it cannot read; the two particle codes 9 and 10 have one node each.
int32_t Gid_Record_Nodes(int32_t code) {
    static const int32_t kNodes[] = {0, 2, 3, 4, 4, 8, 6, 0, 5, 1, 1};
    return code >= 0 && code <= 10 ? kNodes[code] : 0;
}

// A true return does not mean that all blocks were read: a kind without a node count ends reading
// early and is reported in StopCode and StopInFirstBlock.
bool Parse_Gid_Records(std::string_view text, GidRecordMesh& mesh, std::string& reason) {
    try {
        Read_Gid_Records(text, mesh);
    } catch (const ParseFailure& failure) {
        reason = failure.reason;
        return false;
    }
    return true;
}

int32_t Midas_Kind_Nodes(MidasKind kind) {
    // One entry for each kind, in the order of the enum and with no range check, so only the seven
    // listed kinds may be passed.
    static const int32_t kNodes[] = {2, 3, 4, 4, 5, 6, 8};
    return kNodes[static_cast<int>(kind)];
}

// Bars are kept in these records, with two nodes, while Parse_Midas leaves them out of the mesh.
bool Parse_Midas_Records(std::string_view text, std::vector<StagedNode>& nodes,
                         std::vector<MidasElementRecord>& elements, std::string& reason) {
    try {
        Read_Midas_Records(text, nodes, elements);
    } catch (const ParseFailure& failure) {
        reason = failure.reason;
        return false;
    }
    return true;
}

// Returns true also when an unknown zone shape ended reading; the caller must test BadShape to
// notice it.
bool Parse_Flac3d_Records(std::string_view text, bool starAloneSkipsLine, Flac3dRecords& records,
                          std::string& reason) {
    try {
        Read_Flac3d_Records(text, starAloneSkipsLine, records);
    } catch (const ParseFailure& failure) {
        reason = failure.reason;
        return false;
    }
    return true;
}
