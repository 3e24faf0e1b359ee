// The ABAQUS input reader of the mesh store: node and element blocks read word by word, in parts
// with an assembly of instances (IfContainPart 1) or as one flat list (0). Node numbers go
// through a table per part (per file when flat); instances move a part's nodes or add moved
// copies of it.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "meshing/geometry/geo_math.h"
#include "meshing/mesh/mesh_import_batch.h"
#include "platform/blank_words.h"
#include "platform/numbers.h"

namespace GeoMesh {

namespace {

using tovrix::FormatC;

// The words of the file with its line steps: the rest of a line, the next data line, the line
// number.
class Words : public tovrix::BlankWords {
public:
    using BlankWords::BlankWords;
    // The rest of the current line; the position moves to the next line's start.
    std::string_view RestOfLine() {
        std::string_view rest;
        Line(rest);
        return rest;
    }
    // The next data line: a line that does not start with "*" (blank lines passed over).
    bool DataLine(std::string_view& line) {
        // A keyword line is left unread by setting the position back, so that Read meets the
        // keyword as its next word. Leading blanks are ignored for the test, while the line is
        // handed out untrimmed.
        while (pos_ < text_.size()) {
            const std::size_t save = pos_;
            const std::string_view l = RestOfLine();
            const std::string_view t = TrimBlanks(l);
            if (t.empty()) continue;
            if (t.front() == '*') {
                pos_ = save;
                return false;
            }
            line = l;
            return true;
        }
        return false;
    }
    std::size_t LineNumber() const {
        std::size_t n = 1;
        for (std::size_t i = 0; i < pos_ && i < text_.size(); ++i) n += text_[i] == '\n';
        return n;
    }
};

// firstNode and endNode bound a half-open range of batch nodes, and firstNode stays -1 until the
// part's first node list. elements holds batch element positions of the part as read, without the
// copies made for instances. instances counts the placements done so far and decides whether the
// next one moves or copies.
struct AbaqusPart {
    std::string name;
    int firstNode = -1;
    int endNode = -1;
    std::vector<int> elements;
    int instances = 0;
};

// Thrown to leave the nested block readers in one step. An empty text means that the message was
// already shown.
struct Refusal {
    std::string text;  // shown as it stands
};

[[noreturn]] void Refuse(const char* file, const std::string& reason) {
    throw Refusal{FormatC("Error! The ABAQUS file \"%s\" cannot be read: %s.\n", file, reason.c_str())};
}

// Compares the whole name without regard to case. Several ABAQUS names share one store type, and a
// name outside the table gives ELEM_NONE, which ElementBlock turns into a refusal.
int AbaqusType(std::string_view type) {
    static const std::pair<const char*, int> kTypes[] = {
        {"C3D8", ELEM_HEX},      {"C3D8R", ELEM_HEX},    {"C3D6", ELEM_WEDGE},    {"C3D4", ELEM_TET},
        {"C2D3", ELEM_TRIANGLE}, {"S3R", ELEM_TRIANGLE}, {"CPS3", ELEM_TRIANGLE}, {"CPE3", ELEM_TRIANGLE},
        {"C2D4", ELEM_QUAD},     {"C2D4R", ELEM_QUAD},   {"S4R", ELEM_QUAD},      {"CPS4", ELEM_QUAD},
        {"CPS4R", ELEM_QUAD},    {"CPE4", ELEM_QUAD},    {"CPE4R", ELEM_QUAD}};
    for (const auto& [name, t] : kTypes)
        if (EqualNoCase(type, name)) return t;
    return ELEM_NONE;
}

// "part=Block-1" gives "Block-1"; a word without "=" gives "Default".
std::string AfterEquals(std::string_view word) {
    const std::size_t eq = word.find('=');
    return eq == std::string_view::npos ? "Default" : std::string(word.substr(eq + 1));
}

// Walks the words of the file and collects everything in its own batch. The mesh store is held
// const and asked just for IfContainPart, so a refusal at any point leaves the store as it was.
// The file name is kept as a pointer and must outlive the reader.
class AbaqusReader {
public:
    AbaqusReader(const CMeshing& m, const char* file, std::string_view text)
        : m_(m), file_(file), in_(text) {}

    ImportBatch batch;
    std::vector<AbaqusPart> parts;
    // Count what was read from data lines; the copies made for instances are left out.
    long long fileNodes = 0, fileElems = 0;
    bool sawPart = false;

    void Read() {
        const bool flat = !m_.IfContainPart;
        std::string_view w;
        int inPart = -1;
        while (in_.Next(w)) {
            // Outside a part, part mode reacts to nothing but "*Part," and "*Instance,"; other
            // words are passed over, node and element blocks included. In flat mode this branch is
            // skipped, so instances move nothing.
            if (!flat && inPart < 0) {
                if (EqualNoCase(w, "*Part,")) {
                    sawPart = true;
                    std::string_view name;
                    AbaqusPart p;
                    p.name = in_.Next(name) ? AfterEquals(name) : "Default";
                    parts.push_back(std::move(p));
                    inPart = static_cast<int>(parts.size()) - 1;
                    // Node numbers are local to a part: two parts may both have a node 1. The
                    // fresh table keeps elements of this part from reaching nodes of the one
                    // before.
                    table_ = NodeTable();
                    in_.RestOfLine();
                } else if (EqualNoCase(w, "*Instance,")) {
                    Instance();
                }
                continue;
            }
            if (EqualNoCase(w, "*Node")) {
                NodeBlock(inPart >= 0 ? &parts[static_cast<std::size_t>(inPart)] : nullptr);
            } else if (EqualNoCase(w, "*ELEMENT,") || w.substr(0, 5) == "*ELEM") {
                ElementBlock(inPart >= 0 ? &parts[static_cast<std::size_t>(inPart)] : nullptr);
            } else if (inPart >= 0 && EqualNoCase(w, "*End")) {
                // "*End Part" arrives as two words; the first closes the part and the second
                // matches no keyword.
                inPart = -1;
            }
            // Moves the end of the range along after each word of the part. Instances are handled
            // outside parts, so nothing else adds nodes in between and several node blocks of one
            // part form one unbroken range.
            if (inPart >= 0)
                parts[static_cast<std::size_t>(inPart)].endNode = static_cast<int>(batch.nodes.size());
        }
    }

private:
    double Real(std::string_view field, const char* what) {
        double v = 0;
        // Infinities and NaN are refused here, while the line is still known, so they reach
        // neither the batch nor the instance arithmetic.
        if (!tovrix::ParseDouble(field, v) || !std::isfinite(v))
            Refuse(file_, FormatC("%s is not a number (line %zu)", what, in_.LineNumber() - 1));
        return v;
    }
    long long Int(std::string_view field, const char* what) {
        long long v = 0;
        if (!tovrix::ParseInt(field, v))
            Refuse(file_, FormatC("%s is not an integer (line %zu)", what, in_.LineNumber() - 1));
        return v;
    }

    void NodeBlock(AbaqusPart* part) {
        const std::string_view rest = in_.RestOfLine();
        // The range runs from "A" to "z" in ASCII. It turns away keywords such as "*Node Output",
        // whose second word is still in the rest of the line. The lines that follow are then
        // passed over word by word in Read.
        for (char c : rest)
            if (c >= 65 && c <= 122) return;  // options with words: not a node list
        if (part && part->firstNode < 0) part->firstNode = static_cast<int>(batch.nodes.size());
        std::string_view line;
        while (in_.DataLine(line)) {
            const std::vector<std::string_view> f = CommaFields(line);
            // Three values are a number with x and y, and z becomes 0. Values after the fourth are
            // ignored.
            const bool twoD = f.size() == 3;
            if (f.size() < 3)
                Refuse(file_, FormatC("a node line holds too few values (line %zu)", in_.LineNumber() - 1));
            const long long number = Int(f[0], "a node number");
            const double x = Real(f[1], "a node coordinate"), y = Real(f[2], "a node coordinate");
            const double z = twoD ? 0.0 : Real(f[3], "a node coordinate");
            // A number given twice leads to the later node, while the earlier one stays in the
            // batch.
            table_.Add(number, batch.AddNode(x, y, z));
            ++fileNodes;
        }
    }

    void ElementBlock(AbaqusPart* part) {
        const std::string_view rest = in_.RestOfLine();
        std::string type;
        // The type is what follows the first "=", up to a comma, without blanks: " type=C3D8R,
        // elset=A" gives "C3D8R". With no "=" the type is empty and the block is refused.
        const std::size_t eq = rest.find('=');
        if (eq != std::string_view::npos)
            for (std::size_t i = eq + 1; i < rest.size() && rest[i] != ','; ++i)
                if (!tovrix::IsBlankChar(rest[i])) type += rest[i];
        const int t = AbaqusType(type);
        if (t == ELEM_NONE)
            throw Refusal{FormatC(
                "When importing from ABAQUS, element type \"%s\" is invalid, please check!\n", type.c_str())};
        ++blocks_;
        // Groups are named by a counter that runs over the whole file, so blocks of different
        // parts never share a group, even when their types agree.
        const std::uint64_t group = batch.Group(std::to_string(blocks_));
        const int count = ElemNodeCount(t);
        std::string_view line;
        while (in_.DataLine(line)) {
            const std::vector<std::string_view> f = CommaFields(line);
            // One field for the element number and count for its nodes; fields beyond those are
            // ignored.
            if (static_cast<int>(f.size()) < count + 1)
                Refuse(file_, FormatC("an element line holds too few node numbers (line %zu)",
                                      in_.LineNumber() - 1));
            const long long number = Int(f[0], "an element number");
            MeshElem& e = batch.AddElem(t, group);
            e.nodes.resize(static_cast<std::size_t>(count));
            for (int k = 0; k < count; ++k) {
                const long long id = Int(f[static_cast<std::size_t>(k) + 1], "an element node number");
                // Looks among the nodes read so far, so a part's nodes must come before the
                // elements that use them.
                const int index = table_.Find(id);
                if (index < 0) {
                    RefuseNodeNumber("ABAQUS", id, number);
                    throw Refusal{};
                }
                e.nodes[static_cast<std::size_t>(k)] = index;
            }
            if (part) part->elements.push_back(static_cast<int>(batch.elems.size()) - 1);
            ++fileElems;
        }
    }

    void Instance() {
        std::string_view skip, partWord;
        // In "*Instance, name=A-1, part=A" the keyword is already consumed; skip takes "name=A-1,"
        // and partWord "part=A".
        if (!in_.Next(skip) || !in_.Next(partWord)) return;
        const std::string name = AfterEquals(partWord);
        in_.RestOfLine();
        // The first data line is a translation. The second gives two points on the rotation axis
        // and an angle in degrees.
        double move[3] = {0, 0, 0}, rot[7] = {0, 0, 0, 0, 0, 0, 0};
        int lines = 0;
        std::string_view line;
        while (in_.DataLine(line)) {
            const std::vector<std::string_view> f = CommaFields(line);
            if (lines == 0) {
                if (f.size() < 3) Refuse(file_, "an instance translation holds too few values");
                for (int k = 0; k < 3; ++k)
                    move[k] = Real(f[static_cast<std::size_t>(k)], "an instance translation");
            } else if (lines == 1) {
                if (f.size() < 7) Refuse(file_, "an instance rotation holds too few values");
                for (int k = 0; k < 7; ++k)
                    rot[k] = Real(f[static_cast<std::size_t>(k)], "an instance rotation");
            }
            ++lines;  // further lines before the next keyword are passed over
        }
        if (lines == 0) return;
        AbaqusPart* part = nullptr;
        for (AbaqusPart& p : parts)
            if (p.name == name) {
                part = &p;
                break;
            }
        if (!part || part->firstNode < 0) return;  // no such part, or a part without nodes
        int first = part->firstNode, end = part->endNode;
        // The first placement moves the part's own nodes, so a part used once is not doubled. Each
        // later one adds a full copy of nodes and elements and moves that.
        if (part->instances > 0) {
            const int newFirst = static_cast<int>(batch.nodes.size());
            for (int i = part->firstNode; i < part->endNode; ++i) {
                const MeshNode n = batch.nodes[static_cast<std::size_t>(i)];
                batch.AddNode(n.x, n.y, n.z);
            }
            // Copies of nodes that earlier instances moved keep the part's own coordinates.
            for (int i = 0; i < part->endNode - part->firstNode; ++i) {
                const std::size_t k = static_cast<std::size_t>(part->firstNode + i);
                MeshNode& c = batch.nodes[static_cast<std::size_t>(newFirst + i)];
                c.x = original_[k][0], c.y = original_[k][1], c.z = original_[k][2];
            }
            const std::size_t count = part->elements.size();
            for (std::size_t i = 0; i < count; ++i) {
                // Copied by value because AddElem may move the element storage while src is still
                // needed.
                const MeshElem src = batch.elems[static_cast<std::size_t>(part->elements[i])];
                MeshElem& e = batch.AddElem(src.type, src.group);
                e.radius = src.radius;
                e.nodes = src.nodes;
                // Shifts the node positions from the part's range to the copy's. With firstNode 8
                // and newFirst 20 the shift is 12, so node 9 becomes 21.
                for (int& n : e.nodes) n += newFirst - part->firstNode;
            }
            first = newFirst;
            end = newFirst + (part->endNode - part->firstNode);
        } else {
            // Must come before the move below, since later copies take their coordinates from what
            // is saved here.
            KeepOriginal(*part);
        }
        // The translation is applied before the rotation, and the axis points are used as given,
        // without being translated.
        for (int i = first; i < end; ++i) {
            MeshNode& n = batch.nodes[static_cast<std::size_t>(i)];
            n.x += move[0], n.y += move[1], n.z += move[2];
        }
        const double* a = rot;
        const double axis[3] = {rot[3] - rot[0], rot[4] - rot[1], rot[5] - rot[2]};
        const double length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
        // The length test guards the divisions below: two equal axis points give no direction, and
        // the rotation is left out.
        if (lines >= 2 && rot[6] != 0 && length > 0) {
            const double theta = rot[6] / 180 * 3.141592653589793;
            for (int i = first; i < end; ++i) {
                MeshNode& n = batch.nodes[static_cast<std::size_t>(i)];
                // The node is taken relative to the first axis point, turned, and put back. With
                // axis points (1,0,0) and (1,0,1) and 180 degrees, node (2,0,0) gives v (1,0,0),
                // turned to (-1,0,0), and lands on (0,0,0).
                const double v[3] = {n.x - a[0], n.y - a[1], n.z - a[2]};
                double r[3];
                RotateAboutAxis(theta, axis[0] / length, axis[1] / length, axis[2] / length, v, r);
                n.x = a[0] + r[0], n.y = a[1] + r[1], n.z = a[2] + r[2];
            }
        }
        ++part->instances;
    }

    // The coordinates as read, before the first instance moves them (the part's own copy).
    void KeepOriginal(const AbaqusPart& part) {
        // Indexed by batch node position, like batch.nodes. Entries of other parts keep what they
        // have; new ones are zero until the first instance of their part fills them.
        if (original_.size() < batch.nodes.size()) original_.resize(batch.nodes.size());
        for (int i = part.firstNode; i < part.endNode; ++i) {
            const MeshNode& n = batch.nodes[static_cast<std::size_t>(i)];
            original_[static_cast<std::size_t>(i)] = {n.x, n.y, n.z};
        }
    }

    const CMeshing& m_;
    const char* file_;
    Words in_;
    // Numbers of the current part, or of the whole file when flat, mapped to batch node positions.
    NodeTable table_;
    int blocks_ = 0;
    std::vector<std::array<double, 3>> original_;
};

}  // namespace

int CMeshing::ImportGridFromAbaqus(const char* file) {
    std::string text;
    if (!ReadMeshFile(file, text)) return -1;
    AbaqusReader reader(*this, file ? file : "", text);
    try {
        // Just Refusal is caught here; a std::bad_alloc passes on to ImportGrid, which reports it.
        reader.Read();
    } catch (const Refusal& r) {
        if (!r.text.empty()) ShowErrorMessage(r.text);
        return -1;
    }
    if (IfContainPart && !reader.sawPart) {
        PrintMessage(
            FormatC("The ABAQUS file \"%s\" holds no \"*Part,\" keyword: nothing is imported while "
                    "IfContainPart is 1.\n",
                    file ? file : ""));
        // Without a "*Part," word, part mode adds nothing to the batch. Returning here keeps
        // RefuseIfEmpty from showing a second message for the same file.
        if (reader.batch.nodes.empty() && reader.batch.elems.empty()) return -1;
    }
    if (RefuseIfEmpty(reader.batch, "ABAQUS", file) != 0) return -1;
    CommitBatch(*this, reader.batch, reader.fileNodes > 0 && reader.fileElems > 0);
    return 0;
}

}  // namespace GeoMesh
