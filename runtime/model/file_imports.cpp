// The runtime model's imports of ANSYS qdat texts, ANSYS element lists, Patran neutral files,
// GiD text meshes and particle files on the shared parsers: the parser checks the file's
// syntax, this file the model's shape, group and numbering rules. Every import builds the new
// records aside and changes the model only after the whole file was accepted; node numbers of
// the file reach the elements through a table, so no number indexes an array.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/blank_words.h"
#include "platform/input_file.h"
#include "platform/numbers.h"
#include "runtime/model/elements.h"
#include "runtime/model/mesh_text_parsers.h"
#include "runtime/model/model.h"
#include "runtime/model/model_host.h"
#include "runtime/model/particle_file.h"

namespace DemV {

namespace {

// Result for a refused mesh file and for one that yields no element. The values 1 and 2 report
// shape trouble; the model text import also returns 1 when its opening lines do not match, and the
// particle import returns 1 for its failures.
constexpr int kFormatError = 402;
constexpr const char* kReadIn = "%d elements, %d nodes readin.\n";
// GiD material numbers become group indices; beyond this bound a file is refused.
constexpr int32_t kMaxGidMaterial = 100000;

// The model's records of one import, made aside.
struct ModelImport {
    // Element node indices are positions in this vector, and stay valid because Commit copies it
    // in the same order.
    std::vector<real3<double>> nodes;
    std::vector<CGroupSet> groups;
    // Owned here until Commit releases them to the model, so an import that returns early frees
    // what it made.
    std::vector<std::unique_ptr<CVirtualElem>> elems;
    // Summed in 64 bits; Commit clamps it to the model's 32-bit field.
    std::int64_t elemNodes = 0;
    // Starts above the node count of the elements made here, so the first Count replaces it.
    std::int32_t minElemNodes = 32768;
    std::int32_t maxElemNodes = 0;

    // A node shared by elements counts once for each: two hexahedra with a common face add 16, not
    // 12.
    void Count(const CVirtualElem& e) {
        const auto n = static_cast<std::int32_t>(const_cast<CVirtualElem&>(e).GetNodeCount());
        elemNodes += n;
        minElemNodes = std::min(minElemNodes, n);
        maxElemNodes = std::max(maxElemNodes, n);
    }
    // Takes a block or shell element of group `group` (live).
    void Keep(std::unique_ptr<CElem> e, int group) {
        // The group must already be an index into the model's group array as it stands after
        // Commit, not the number from the file. Nothing checks it here.
        e->m_iGroup = group;
        e->m_bLive = 1;
        // Counted before the move, which leaves e empty.
        Count(*e);
        elems.push_back(std::move(e));
    }
};

// Chooses whether the model's element-node total is set to the import's own sum or has that sum
// added to it.
enum class Totals { Replace, Add };
// With Append the former groups keep their places, so the import must number its own from the old
// group count on; GroupTable's `first` serves this.
enum class Groups { Replace, Append };

// Puts the import into the model under the writer's lock. Contacts, node groups and spring-force
// groups name elements of the former mesh and go with it. aux null: a fresh work area of the
// model's own. Particles get an empty work area sized to the elements, the others their faces.
void Commit(ZOzi& model, ModelImport& built, ZOziAux* aux, Totals totals, Groups groups, bool particles) {
    // ImportText already holds this lock when it calls Commit, so the lock has to allow a second
    // hold by the same thread.
    CModelWriteLock lock(model);
    // The former elements go before the pushes below, which append to the element array.
    model.ReleaseElements();
    model.ReleaseJoins();
    model.m_aNodes.assign(built.nodes.begin(), built.nodes.end());
    if (groups == Groups::Replace) model.m_aGroups.clear();
    for (CGroupSet& g : built.groups) model.m_aGroups.push_back(std::move(g));
    // Room is taken before the loop, because a pointer that has been released has no owner until
    // the push has stored it.
    model.m_aElems.reserve(built.elems.size());
    // Ownership passes to the model here; the vector keeps its size but holds null pointers.
    for (std::unique_ptr<CVirtualElem>& e : built.elems) model.m_aElems.push_back(e.release());
    // Add uses the total that stands in the model after the releases above: if that is 100, one
    // imported hexahedron makes 108. The sum is clamped to INT32_MAX instead of wrapping.
    const std::int64_t total = (totals == Totals::Add ? model.m_nElemNodes : 0) + built.elemNodes;
    model.m_nElemNodes = static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX));
    model.m_nMinElemNodes = built.minElemNodes;
    model.m_nMaxElemNodes = built.maxElemNodes;
    if (!aux) {
        model.m_pAux = std::make_unique<ZOziAux>();
        // From here both cases work through aux, whether the area is the caller's or the model's.
        aux = model.m_pAux.get();
    }
    if (particles) {
        const std::size_t n = model.m_aElems.size();
        // One empty incidence list for each node. Particle elements report no faces, so the face
        // list is just cleared.
        aux->m_aNodeElems.assign(model.m_aNodes.size(), CNodePosArray());
        aux->m_aFaces.clear();
        // Each of these six arrays gets one zero per element, the node-side array included.
        for (auto* v : {&aux->m_aHiddenFace, &aux->m_aDrawFace, &aux->m_aElemFlag, &aux->m_aElemShow,
                        &aux->m_aNodeSide, &aux->m_aElemCut})
            v->assign(n, 0);
        // Leaves before the searches for shared nodes and faces, which only the other meshes need.
        return;
    }
    // Both searches get nothing but the work area as argument, so the new nodes, groups and
    // elements have to be in the model by now.
    model.FindIdenticalNodes(*aux);
    model.FindIdenticalFacesByGrp(*aux);
}

// Groups numbered by the file, in order of first appearance, named by their number.
class GroupTable {
public:
    // `first` is the number of groups that will stand before these in the model: with 3 kept
    // groups the first new one gets index 3.
    explicit GroupTable(std::vector<CGroupSet>& groups, int first = 0) : m_groups(groups), m_first(first) {}
    // Returns the index of a known number or makes its group. The numbers 7, 2, 7 with first 0
    // give 0, 1, 0.
    int Index(std::int32_t number) {
        auto it = m_index.find(number);
        if (it != m_index.end()) return it->second;
        CGroupSet g;
        g.m_iId = number;
        // The files read through this table supply a group number only, so the material index
        // stays -1; ReadMaterials sets a real one.
        g.m_iMat = -1;
        g.m_strName = tovrix::FormatC("%d", number);
        // Taken before the push, while the size is still the position of the new group.
        const int index = m_first + static_cast<int>(m_groups.size());
        m_groups.push_back(std::move(g));
        m_index.emplace(number, index);
        return index;
    }

private:
    // A reference to the import's own list, which has to outlive the table.
    std::vector<CGroupSet>& m_groups;
    int m_first;
    std::unordered_map<std::int32_t, int> m_index;
};

// File node numbers to node indices; a number given twice maps to its later node.
class NodeTable {
public:
    // False for a negative number.
    bool Add(std::int64_t number, const double* coord, std::vector<real3<double>>& nodes) {
        if (number < 0) return false;
        // The size before the push is the index of the node about to be stored. If number 5 comes
        // first and third, it ends up at index 2; the node at index 0 stays in the list, so the
        // indices of the others do not shift.
        m_index[number] = static_cast<unsigned>(nodes.size());
        nodes.push_back(real3<double>{coord[0], coord[1], coord[2]});
        return true;
    }
    // False for a number that no node record defined.
    bool Find(std::int64_t number, unsigned& index) const {
        // On failure the caller's index is left untouched.
        auto it = m_index.find(number);
        if (it == m_index.end()) return false;
        index = it->second;
        return true;
    }

private:
    // Hashed, so sparse numbering costs one entry per node: a lone node 1000000 needs no million
    // slots.
    std::unordered_map<std::int64_t, unsigned> m_index;
};

// The caller takes ownership. Five corners, a pyramid, give null like other unlisted counts, and
// the callers decide whether that skips the row or ends the import.
CElem* NewSolid(unsigned corners) {
    switch (corners) {
        case 4:
            return new CElemTet4();
        case 6:
            return new CElemWedge6();
        case 8:
            return new CElemHex8();
        default:
            return nullptr;
    }
}

// The whole file without a leading UTF-8 byte order mark.
bool ReadText(const char* path, std::string& text) {
    // The null test comes first, so ReadInputFile is not called without a path.
    if (!path || !tovrix::ReadInputFile(path, tovrix::kMeshFileBound, text)) return false;
    tovrix::DropUtf8Mark(text);
    return true;
}

// Sets the nodes of e from the file numbers; false when one is not in the table.
bool SetNodes(CVirtualElem& e, const std::int64_t* numbers, unsigned count, const NodeTable& table) {
    // Count must not exceed the node count of e, because GetNode indexes a fixed array unchecked.
    // Callers choose the element class by the same count. On failure e is left partly filled, and
    // the callers give up the import.
    for (unsigned i = 0; i < count; ++i)
        if (!table.Find(numbers[i], e.GetNode(static_cast<int>(i)))) return false;
    return true;
}

// Keeps the first number and every later one that differs from the one kept last; zeros are
// dropped when dropZeros is set (and reported through sawZero).
unsigned Collapse(const std::int64_t* row, unsigned count, bool dropZeros, std::int64_t* kept,
                  bool& sawZero) {
    // Turns a degenerate brick row into its real corners: 1 2 3 3 5 6 7 7 becomes 1 2 3 5 6 7, a
    // wedge, and 1 2 3 3 4 4 4 4 becomes 1 2 3 4, a tetrahedron. The kept array needs room for
    // `count` numbers.
    unsigned k = 0;
    sawZero = false;
    for (unsigned p = 0; p < count; ++p) {
        // A dropped zero does not separate its neighbours: 5 0 5 gives a single 5.
        if (dropZeros && row[p] == 0) {
            sawZero = true;
            continue;
        }
        // Only the number kept last is compared, so one that returns after a different number is
        // kept again. The test of k guards the read of kept[k - 1].
        if (k == 0 || row[p] != kept[k - 1]) kept[k++] = row[p];
    }
    return k;
}

// ImportQdat reads rows of these types as shells with four node slots; a row of another type goes
// to NewSolid with all eight.
bool IsAnsysShell(std::int32_t type) {
    return type == 41 || type == 57 || type == 99 || type == 131 || type == 181 || type == 281;
}

// What the row's element step gives: keep its element, pass the row over, or end the import with
// the result 1.
enum class RowStep { Keep, Skip, Stop };
// Makes the element of one row (its nodes collapsed into kept[0..k)) at 1-based `position`.
using RowElement = std::function<RowStep(const AnsysElementRow& r, int position, std::int64_t kept[8],
                                         unsigned& k, std::unique_ptr<CElem>& e)>;

// The ANSYS element list or qdat import: the rows read, the nodes through the number table, then
// each row's element from `make` with its nodes and group, in order.
int ImportAnsysRows(ZOzi& model, const char* path, ZOziAux* aux, bool qdat, const RowElement& make) {
    std::string text, reason;
    std::vector<NumberedNode> nodes;
    std::vector<AnsysElementRow> rows;
    ModelImport built;
    try {
        if (!ReadText(path, text) || !Parse_Ansys_Rows(text, qdat, nodes, rows, reason)) return kFormatError;
        NodeTable table;
        // The nodes are all entered before the first row is handled, since SetNodes refuses a
        // number that is not yet in the table.
        for (const NumberedNode& n : nodes)
            if (!table.Add(n.Number, n.Coord, built.nodes)) return kFormatError;
        // Indices start at 0 because this import replaces the model's groups.
        GroupTable groups(built.groups);
        for (const AnsysElementRow& r : rows) {
            std::int64_t kept[8];
            unsigned k = 0;
            std::unique_ptr<CElem> e;
            // The position counts the elements kept so far, not the rows read: after a skipped row
            // the next one gets the same position again.
            const RowStep step = make(r, static_cast<int>(built.elems.size()) + 1, kept, k, e);
            // The elements made so far are freed with `built`.
            if (step == RowStep::Stop) return 1;
            if (step == RowStep::Skip) continue;
            if (!SetNodes(*e, kept, k, table)) return kFormatError;
            // The group is looked up only for rows that are kept, so a number seen only in skipped
            // rows makes no group.
            built.Keep(std::move(e), groups.Index(r.Group));
        }
    } catch (const std::bad_alloc&) {
        // Memory running out counts as a refused file. The model has not been touched at this
        // point, since Commit runs after the try block.
        return kFormatError;
    }
    // An import without elements is refused here, so it does not wipe the present mesh.
    if (built.elems.empty()) return kFormatError;
    Commit(model, built, aux, Totals::Replace, Groups::Replace, false);
    return 0;
}

int ImportQdat(ZOzi& model, const char* path, ZOziAux* aux) {
    return ImportAnsysRows(
        model, path, aux, true,
        [](const AnsysElementRow& r, int position, std::int64_t kept[8], unsigned& k,
           std::unique_ptr<CElem>& e) {
            const bool shell = IsAnsysShell(r.TypeNumber);
            bool zero = false;
            // Zeros are not dropped in this format: a 0 counts as a node number and has to be in
            // the node table. For a shell only the first four slots are looked at, so 1 2 3 3
            // gives three nodes and a triangle.
            k = Collapse(r.NodeIds, shell ? 4 : 8, false, kept, zero);
            if (shell) {
                if (k == 3) e = std::make_unique<CElemTri3>();
                if (k == 4) e = std::make_unique<CElemQuad4>();
                if (!e) {
                    ModelOutputText(tovrix::FormatC("Unsupported shape found while importing Ansys mesh: "
                                                    "elem = %d, TotalVertices = %d\n",
                                                    position, static_cast<int>(k))
                                        .c_str());
                    // An odd shell ends the whole import with result 1, whereas an odd solid below
                    // is reported and passed over.
                    return RowStep::Stop;
                }
            } else {
                e.reset(NewSolid(k));
                // Reached, for example, by a row that collapses to five nodes, as NewSolid makes
                // solids of 4, 6 and 8 only.
                if (!e) {
                    ModelOutputText(tovrix::FormatC("Unsupported shape found while importing Ansys mesh: "
                                                    "elem = %d, name = %d, TotalVertices = %d\n",
                                                    position, r.TypeNumber, static_cast<int>(k))
                                        .c_str());
                    return RowStep::Skip;
                }
            }
            return RowStep::Keep;
        });
}

int ImportAnsysList(ZOzi& model, const char* path, ZOziAux* aux) {
    return ImportAnsysRows(model, path, aux, false,
                           [](const AnsysElementRow& r, int position, std::int64_t kept[8], unsigned& k,
                              std::unique_ptr<CElem>& e) {
                               bool planar = false;
                               k = Collapse(r.NodeIds, 8, true, kept, planar);
                               // Four nodes are ambiguous, and the zeros decide: 1 2 3 4 0 0 0 0
                               // is a quadrilateral, while 1 2 3 3 4 4 4 4 has no zeros and is a
                               // tetrahedron.
                               if (k == 4 && planar)
                                   e = std::make_unique<CElemQuad4>();
                               else
                                   e.reset(NewSolid(k));
                               // Three distinct nodes also end here, since this format has no
                               // triangle branch.
                               if (!e) {
                                   const std::string message = tovrix::FormatC(
                                       "Unsupported shape found while importing Ansys mesh: elem = %d, "
                                       "TotalVertices = %d\n",
                                       position, static_cast<int>(k));
                                   ModelMessageBox(message.c_str());
                                   ModelOutputText(message.c_str());
                                   return RowStep::Stop;
                               }
                               return RowStep::Keep;
                           });
}

int ImportPatran(ZOzi& model, const char* path, ZOziAux* aux, int group) {
    std::string text, reason;
    StagedMesh mesh;
    ModelImport built;
    try {
        if (!ReadText(path, text) || !Parse_Patran_Records(text, mesh, reason)) return kFormatError;
        NodeTable table;
        for (const StagedNode& n : mesh.Nodes)
            if (!table.Add(n.Id, n.Coord, built.nodes)) return kFormatError;
        // The whole mesh goes into one group. The caller's number is its id and name, while the
        // elements refer to it by index 0.
        CGroupSet g;
        g.m_iId = group;
        g.m_iMat = -1;
        g.m_strName = tovrix::FormatC("%d", group);
        built.groups.push_back(std::move(g));
        for (const StagedElement& s : mesh.Elements) {
            const int position = static_cast<int>(built.elems.size()) + 1;
            // These shape codes are the Patran codes of the tetrahedron, wedge and hexahedron
            // topologies; 0 marks a shape this import does not take, shells and bars included.
            const int need = s.Type == 5 ? 4 : s.Type == 7 ? 6 : s.Type == 8 ? 8 : 0;
            if (need == 0) {
                const std::string message = tovrix::FormatC(
                    "Unsupported shape found while importing Ansys mesh: elem = %d, shape = %d\n", position,
                    s.Type);
                ModelMessageBox(message.c_str());
                ModelOutputText(message.c_str());
                return 1;
            }
            // No collapsing here: a brick record with repeated corners still has to list eight
            // nodes. The mismatch has its own result, 2, and goes to standard output instead of a
            // message box.
            if (s.NodeCount != need) {
                std::printf(
                    "vertex count does not match shape while importing patran mesh: elem = %d, shape = %d, "
                    "vertex "
                    "count = %d\n",
                    position, s.Type, s.NodeCount);
                std::fflush(stdout);
                return 2;
            }
            // Not null, as `need` is 4, 6 or 8 by now.
            std::unique_ptr<CElem> e(NewSolid(static_cast<unsigned>(need)));
            for (int i = 0; i < need; ++i)
                if (!table.Find(s.NodeIds[i], e->GetNode(i))) return kFormatError;
            built.Keep(std::move(e), 0);
        }
    } catch (const std::bad_alloc&) {
        return kFormatError;
    }
    if (built.elems.empty()) return kFormatError;
    Commit(model, built, aux, Totals::Replace, Groups::Replace, false);
    return 0;
}

// Node count alone settles 3, 6 and 8. Four nodes mean a quadrilateral if the block's type word
// starts with q in either case, otherwise a tetrahedron. ImportGid uses the result without a null
// test, so it relies on blocks whose count is 0, 3, 4, 6 or 8.
CElem* NewGidElem(int nodes, const std::string& word) {
    if (nodes == 3) return new CElemTri3();
    if (nodes == 6) return new CElemWedge6();
    if (nodes == 8) return new CElemHex8();
    if (nodes == 4)
        return word.size() > 0 && (word[0] == 'q' || word[0] == 'Q') ? static_cast<CElem*>(new CElemQuad4())
                                                                     : new CElemTet4();
    return nullptr;
}

int ImportGid(ZOzi& model, const char* path, ZOziAux* aux) {
    std::string text, reason;
    GidMeshText mesh;
    GidMeshFailure failure = GidMeshFailure::None;
    ModelImport built;
    // Shows and logs the message and hands back the error code, so a failing step can write
    // `return refuse()`.
    auto refuse = [] {
        ModelMessageBox("Error importing mesh.\n");
        ModelOutputText("Error importing mesh.\n");
        return kFormatError;
    };
    try {
        if (!ReadText(path, text)) return refuse();
        // A failure over a node number returns the code quietly; the other failures are announced.
        if (!Parse_Gid_Mesh_Blocks(text, mesh, failure, reason))
            return failure == GidMeshFailure::NodeNumber ? kFormatError : refuse();
        NodeTable table;
        for (const NumberedNode& n : mesh.Nodes)
            if (!table.Add(n.Number, n.Coord, built.nodes)) return refuse();
        // Group 0 always exists and takes the elements with material 0, so in this import the
        // material number itself is the group index.
        CGroupSet fallback;
        fallback.m_iId = 0;
        fallback.m_iMat = -1;
        fallback.m_strName = "Default Mat";
        built.groups.push_back(fallback);
        for (const GidMeshBlock& block : mesh.Blocks) {
            // A block with no usable node count ends the reading of blocks. Elements of earlier
            // blocks are kept, and the import still succeeds if there are some.
            if (block.Nodes == 0) {
                std::printf(
                    "Unsupported shape found while importing Ansys mesh: elem = %d, total nodes = %d\n",
                    static_cast<int>(built.elems.size()) + 1, block.HeaderNodes);
                std::fflush(stdout);
                break;
            }
            for (const GidElementRow& row : block.Elements) {
                std::unique_ptr<CElem> e(NewGidElem(block.Nodes, block.TypeWord));
                // The count comes from the row, so each row must hold as many nodes as the element
                // class made for the block.
                if (!SetNodes(*e, row.NodeIds.data(), static_cast<unsigned>(row.NodeIds.size()), table))
                    return refuse();
                const std::int32_t m = row.Material;
                // Tested before the resize, so a large number in the file cannot ask for that many
                // groups.
                if (m > kMaxGidMaterial) return refuse();
                // Material 5 as the first one grows the list from 1 to 6 entries. Groups 1 to 4
                // stay unnamed placeholders until an element uses them.
                if (m > 0 && static_cast<std::size_t>(m) >= built.groups.size()) built.groups.resize(m + 1);
                // An empty name marks a group not set up yet, so this runs once per material.
                if (m > 0 && built.groups[m].m_strName.empty()) {
                    built.groups[m].m_iId = m;
                    built.groups[m].m_iMat = -1;
                    built.groups[m].m_strName = tovrix::FormatC("Mat %d", m);
                }
                built.Keep(std::move(e), m);
            }
        }
    } catch (const std::bad_alloc&) {
        return refuse();
    }
    if (built.elems.empty()) return kFormatError;
    const int count = static_cast<int>(built.elems.size());
    // Unlike the ANSYS and Patran imports, this one adds to the model's element-node total.
    Commit(model, built, aux, Totals::Add, Groups::Replace, false);
    ModelOutputText(tovrix::FormatC(kReadIn, count, model.m_nElemNodes).c_str());
    return 0;
}

// Blank-separated tokens of a model text after its first four lines; a token never spans a line.
class TextTokens : public tovrix::BlankWords {
public:
    using BlankWords::BlankWords;
    // The rest of the current line as it stands (from the blank after the last token).
    std::string_view RestOfLine() {
        // Stops at the line feed without passing it; the next word search skips it like a blank.
        // For "MATNAME steel" the result is " steel", with its leading blank.
        std::size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) end = text_.size();
        std::string_view rest = text_.substr(pos_, end - pos_);
        // Drops the carriage return of a CRLF line end.
        if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
        pos_ = end;
        return rest;
    }
    bool Skip() {
        std::string_view w;
        return Next(w);
    }
    // False both at the end of the text and for a word that is not a number.
    bool Real(double& v) {
        std::string_view w;
        return Next(w) && tovrix::ParseDouble(w, v);
    }
    bool Integer(long long& v) {
        std::string_view w;
        return Next(w) && tovrix::ParseInt(w, v);
    }
    // A count of records that take at least `width` bytes each in the rest of the text.
    bool Count(std::uint64_t& n, std::size_t width) {
        long long v = 0;
        // A negative count is refused before the cast, which would turn it into a huge unsigned
        // number.
        if (!Integer(v) || v < 0) return false;
        n = static_cast<std::uint64_t>(v);
        // Callers size arrays by the count, so it is held to what the text could contain. With 80
        // bytes left and width 8 at most 11 records pass; the extra one allows for a last record
        // without a trailing blank and for rounding down.
        return n <= Remaining() / width + 1;
    }
    // The label is skipped unread, so the order of the values alone tells what they are.
    bool Labelled(double& v) { return Skip() && Real(v); }
    bool Labelled(long long& v) { return Skip() && Integer(v); }
};

// Local face of each GiD face number (position f - 1) by element kind.
constexpr std::int8_t kGidHexFaces[] = {0, 3, 4, 2, 5, 1};
constexpr std::int8_t kGidTetFaces[] = {0, 2, 3, 1};
// The last face, 5, is local face 1, the top triangle 3-4-5.
constexpr std::int8_t kGidPrismFaces[] = {0, 2, 3, 4, 1};

// Everything a model text sets besides the mesh, made aside.
struct ModelTextImport {
    bool flag = false;
    double gravity[3] = {};
    std::vector<CMaterialInfo> matInfo;
    std::vector<CBulkMaterial> mats;
    std::vector<CCalcStage> stages;
    std::vector<CConstrainSet> constrains;
    std::vector<CLoadSet> forces, pressures;
};

// Fills three parallel lists indexed by material number, with 0 as the default, so an element's
// group number finds its group, name and properties alike. The caller has already bounded `count`.
bool ReadMaterials(TextTokens& t, std::uint64_t count, ModelImport& built, ModelTextImport& text) {
    built.groups.assign(count + 1, CGroupSet());
    text.matInfo.assign(count + 1, CMaterialInfo());
    text.mats.assign(count + 1, CBulkMaterial());
    built.groups[0].m_strName = "default";
    built.groups[0].m_iId = 0;
    built.groups[0].m_iMat = 0;
    text.matInfo[0].m_strName = "default";
    // The text has no word for damping, so both values are zeroed in each record, the default
    // included.
    for (CBulkMaterial& m : text.mats) m.m_dDampM = m.m_dDampK = 0.0;
    for (std::uint64_t m = 1; m <= count; ++m) {
        CBulkMaterial& mat = text.mats[m];
        // Reads words until ENDMAT. A text that ends before it is refused.
        for (;;) {
            std::string_view word;
            if (!t.Next(word)) return false;
            if (word == "ENDMAT") break;
            if (word == "MATNAME") {
                // Copied out of the text view, as both records keep the name.
                const std::string name(t.RestOfLine());
                built.groups[m].m_strName = name;
                built.groups[m].m_iId = static_cast<std::int32_t>(m);
                built.groups[m].m_iMat = static_cast<std::int32_t>(m);
                text.matInfo[m].m_strName = name;
                continue;
            }
            long long unused = 0;
            double value = 0.0;
            // Every word other than MATNAME and ENDMAT must bring an integer and a real. They are
            // read even for an unknown word, which keeps the token stream in step; its value is
            // then ignored.
            if (!t.Integer(unused) || !t.Real(value)) return false;
            if (word == "EX") mat.m_dE = value;
            if (word == "NUXY") mat.m_dNu = value;
            if (word == "DENS") mat.m_dDensity = value;
            if (word == "COH") mat.m_dCohesion = value;
            if (word == "FRICA") mat.m_dFriction = value;
            if (word == "TENS") mat.m_dTension = value;
            if (word == "DILAT") mat.m_dExtraValue = value;
        }
    }
    return true;
}

// For stage 1 of 3 this gives 0 and 2; with a single stage the list is empty. Each set read for a
// stage stores this list, so it names the stages the set was not read for.
std::vector<std::int32_t> OtherStages(std::size_t stage, std::size_t count) {
    std::vector<std::int32_t> others;
    for (std::size_t k = 0; k < count; ++k)
        if (k != stage) others.push_back(static_cast<std::int32_t>(k));
    return others;
}

// A node is selected through its uses: one entry of element and local node for each element that
// holds it. A node shared by four elements adds four entries, an unused one none.
void AddNodeEntries(CSelections& sel, const std::vector<CNodePosArray>& incidence, unsigned node) {
    for (const CNodePos& p : incidence[node]) sel.push_back(p);
}

// One stage's control values and lines; its new sets go after those of the model and the
// earlier stages (numbered through `before`).
bool ReadStage(TextTokens& t, std::size_t s, const NodeTable& table, const ModelImport& built,
               const std::vector<CNodePosArray>& incidence, const std::size_t before[3],
               ModelTextImport& text) {
    CCalcCtrl& c = text.stages[s].m_oCtrl;
    long long flag = 0, steps = 0, third = 0, low = 0;
    double fourth = 0, fifth = 0;
    // Six labelled values in fixed order. The two that become counts or limits may not be
    // negative, since the step number is cast to unsigned below.
    if (!t.Labelled(flag) || !t.Labelled(steps) || !t.Labelled(third) || !t.Labelled(fourth) ||
        !t.Labelled(fifth) || !t.Labelled(low) || steps < 0 || third < 0)
        return false;
    c.m_bOpt2 = flag != 0;
    c.m_nMaxSteps = static_cast<std::uint64_t>(steps);
    c.m_dRatio = static_cast<double>(third);
    c.m_dMaxTime = fourth;
    c.m_dCtrlValue = fifth;
    // Keeps the low byte only: 258 becomes 2.
    c.m_cSubKind = static_cast<std::uint8_t>(low & 0xFF);
    const std::vector<std::int32_t> others = OtherStages(s, text.stages.size());
    // Reads a node number and turns it into an index; an undefined number refuses the whole file.
    auto node = [&](unsigned& index) {
        long long number = 0;
        return t.Integer(number) && table.Find(number, index);
    };

    std::uint64_t n = 0;
    // One word stands before this first count; the force and pressure counts below follow
    // directly. Width 16 is eight one-character fields, each with a separator.
    if (!t.Skip() || !t.Count(n, 16)) return false;
    // Local to the stage, so equal flags in two stages give two sets.
    std::unordered_map<int, std::size_t> byKey;
    for (std::uint64_t i = 0; i < n; ++i) {
        unsigned index = 0;
        long long f[3], value = 0;
        double v[3];
        // The range test comes before the cast to 32 bits.
        if (!node(index) || !t.Integer(f[0]) || !t.Integer(f[1]) || !t.Integer(f[2]) || !t.Real(v[0]) ||
            !t.Real(v[1]) || !t.Real(v[2]) || !t.Integer(value) || value < 0 || value > UINT32_MAX)
            return false;
        // One bit per fixed direction: flags 1 0 1 give 1 + 4 = 5. A stage thus makes at most
        // eight sets.
        const int key = (f[0] != 0 ? 1 : 0) | (f[1] != 0 ? 2 : 0) | (f[2] != 0 ? 4 : 0);
        auto it = byKey.find(key);
        if (it == byKey.end()) {
            CConstrainSet set;
            // Numbering goes on over the model's sets and those of earlier stages: with 2 in the
            // model and 1 already read, the next is "Constrain 4".
            set.m_strName = tovrix::FormatC("Constrain %zu", before[0] + text.constrains.size() + 1);
            set.m_oSel.m_eType = CSelections::SEL_NODES;
            for (int k = 0; k < 3; ++k) {
                // Flags, velocities and value are those of the line that opens the set.
                set.m_bFixed[k] = f[k] != 0;
                set.m_dVel[k] = v[k];
            }
            set.m_nValue = static_cast<std::uint32_t>(value);
            set.m_aStages = others;
            // The position is recorded before the push, while the size still equals the new set's
            // index.
            it = byKey.emplace(key, text.constrains.size()).first;
            text.constrains.push_back(std::move(set));
        }
        AddNodeEntries(text.constrains[it->second].m_oSel, incidence, index);
    }

    if (!t.Count(n, 8)) return false;
    std::vector<std::size_t> forceSets;  // of this stage
    for (std::uint64_t i = 0; i < n; ++i) {
        unsigned index = 0;
        double v[3];
        if (!node(index) || !t.Real(v[0]) || !t.Real(v[1]) || !t.Real(v[2])) return false;
        // The list size stands for "no set yet", and is also the index the new set will get.
        std::size_t found = text.forces.size();
        for (std::size_t k : forceSets) {
            const double* w = text.forces[k].m_dValue;
            // Exact comparison: nodes share a set if their three components parse to identical
            // numbers.
            if (w[0] == v[0] && w[1] == v[1] && w[2] == v[2]) found = k;
        }
        if (found == text.forces.size()) {
            CLoadSet set;
            set.m_strName = tovrix::FormatC("Force %zu", before[1] + text.forces.size() + 1);
            set.m_oSel.m_eType = CSelections::SEL_NODES;
            for (int k = 0; k < 3; ++k) set.m_dValue[k] = v[k];
            set.m_aStages = others;
            // Stored one line ahead of the push that creates the set at this index.
            forceSets.push_back(found);
            text.forces.push_back(std::move(set));
        }
        AddNodeEntries(text.forces[found].m_oSel, incidence, index);
    }

    if (!t.Count(n, 6)) return false;
    std::vector<std::size_t> pressureSets;
    for (std::uint64_t i = 0; i < n; ++i) {
        long long elem = 0, face = 0;
        double p = 0;
        if (!t.Integer(elem) || !t.Integer(face) || !t.Real(p)) return false;
        // The element is given by its 1-based position in the file. One out of range is passed
        // over, not refused; the rest of the line has already been read, so the next entry starts
        // in the right place.
        if (elem < 1 || static_cast<unsigned long long>(elem) > built.elems.size()) continue;
        const CVirtualElem& e = *built.elems[static_cast<std::size_t>(elem - 1)];
        const std::int8_t* faces = nullptr;
        long long faceCount = 0;
        // Node count identifies the shape here because ImportText makes solids only; four nodes
        // cannot be a quadrilateral.
        switch (const_cast<CVirtualElem&>(e).GetNodeCount()) {
            case 8:
                faces = kGidHexFaces, faceCount = 6;
                break;
            case 4:
                faces = kGidTetFaces, faceCount = 4;
                break;
            case 6:
                faces = kGidPrismFaces, faceCount = 5;
                break;
        }
        // A face number the shape does not have drops just this entry.
        if (!faces || face < 1 || face > faceCount) continue;
        std::size_t found = text.pressures.size();
        for (std::size_t k : pressureSets)
            if (text.pressures[k].m_dValue[0] == p) found = k;
        // Opens a set for a pressure value new to this stage; later faces with the same value join
        // it.
        if (found == text.pressures.size()) {
            CLoadSet set;
            set.m_strName = tovrix::FormatC("Pressure %zu", before[2] + text.pressures.size() + 1);
            set.m_oSel.m_eType = CSelections::SEL_FACES;
            set.m_dValue[0] = p;
            set.m_bPressure = 1;
            set.m_aStages = others;
            pressureSets.push_back(found);
            text.pressures.push_back(std::move(set));
        }
        // Element 3, GiD face 2 of a hexahedron is stored as element index 2, local face 3.
        text.pressures[found].m_oSel.push_back(
            CNodePos(static_cast<std::uint32_t>(elem - 1), faces[static_cast<std::size_t>(face - 1)]));
    }
    return true;
}

int ImportText(ZOzi& model, const char* path, ZOziAux* aux, bool& flag) {
    std::string text;
    if (!ReadText(path, text)) return 1;
    TextTokens t(text);
    std::string_view line;
    // Both lines must match exactly. A mismatch returns 1 without a message; once they are passed,
    // a parse failure is announced and returns the format error.
    if (!t.Line(line) || line != "GiD Interface for QARN" || !t.Line(line) || line != "2.00") return 1;
    auto refuse = [] {
        ModelMessageBox("Error importing mesh.\n");
        ModelOutputText("Error importing mesh.\n");
        return kFormatError;
    };
    ModelImport built;
    ModelTextImport read;
    try {
        // The third and fourth lines are passed over unread.
        if (!t.Line(line) || !t.Line(line)) return refuse();
        long long header = 0, unused = 0;
        // After the labelled header value two words are skipped, then the three gravity components
        // follow, each behind a label.
        if (!t.Labelled(header) || !t.Skip() || !t.Skip() || !t.Labelled(read.gravity[0]) ||
            !t.Labelled(read.gravity[1]) || !t.Labelled(read.gravity[2]))
            return refuse();
        read.flag = header != 0;
        std::uint64_t mats = 0, nodes = 0, elems = 0;
        // Two limits apply to the material count: the length of the text and the fixed bound,
        // since three lists are sized by it before any material is read.
        if (!t.Count(mats, 7) || mats > static_cast<std::uint64_t>(kMaxGidMaterial) ||
            !ReadMaterials(t, mats, built, read))
            return refuse();
        // Width 14 is the shortest element, a tetrahedron: number, shape, group and four nodes,
        // each one character and a separator.
        if (!t.Count(nodes, 8) || !t.Count(elems, 14) || !t.Integer(unused)) return refuse();
        NodeTable table;
        built.nodes.reserve(nodes);
        for (std::uint64_t i = 0; i < nodes; ++i) {
            long long number = 0;
            double c[3];
            if (!t.Integer(number) || !t.Real(c[0]) || !t.Real(c[1]) || !t.Real(c[2]) ||
                !table.Add(number, c, built.nodes))
                return refuse();
        }
        built.elems.reserve(elems);
        for (std::uint64_t i = 0; i < elems; ++i) {
            long long number = 0, shape = 0, group = 0;
            if (!t.Integer(number) || !t.Integer(shape) || !t.Integer(group)) return refuse();
            std::unique_ptr<CElem> e;
            // The shape codes 0, 1 and 2 equal the type codes of the three solids; another code
            // leaves e null and is refused below.
            if (shape == 0) e = std::make_unique<CElemHex8>();
            if (shape == 1) e = std::make_unique<CElemTet4>();
            if (shape == 2) e = std::make_unique<CElemWedge6>();
            // A group equal to `mats` is valid, as ReadMaterials made mats + 1 groups.
            if (!e || group < 0 || static_cast<unsigned long long>(group) > mats) return refuse();
            // A number out of sequence is only printed. The element keeps its position, which is
            // what pressure entries count by.
            if (number != static_cast<long long>(i + 1)) {
                std::printf("Error importing Gid mesh: elem num not equal; elem = %zu, shape = %d\n",
                            static_cast<std::size_t>(i + 1), static_cast<int>(shape));
                std::fflush(stdout);
            }
            for (unsigned k = 0; k < e->GetNodeCount(); ++k) {
                long long id = 0;
                if (!t.Integer(id) || !table.Find(id, e->GetNode(static_cast<int>(k)))) return refuse();
            }
            built.Keep(std::move(e), static_cast<std::int32_t>(group));
        }
        // Node incidence in element order, as the topology work area will list it.
        std::vector<CNodePosArray> incidence(built.nodes.size());
        for (std::size_t i = 0; i < built.elems.size(); ++i) {
            CVirtualElem& e = *built.elems[i];
            for (unsigned k = 0; k < e.GetNodeCount(); ++k)
                incidence[e.GetNode(static_cast<int>(k))].push_back(
                    CNodePos(static_cast<std::uint32_t>(i), static_cast<std::int8_t>(k)));
        }
        std::uint64_t stages = 0;
        if (!t.Count(stages, 12)) return refuse();
        // Sized before the first stage is read: ReadStage lists the other stages from the full
        // count and keeps a reference to its own.
        read.stages.resize(stages);
        // The model's sets stay, and the new ones are named and placed after them.
        const std::size_t before[3] = {model.m_aConstrainSets.size(), model.m_aForceSets.size(),
                                       model.m_aPressureSets.size()};
        for (std::size_t s = 0; s < read.stages.size(); ++s)
            if (!ReadStage(t, s, table, built, incidence, before, read)) return refuse();
    } catch (const std::bad_alloc&) {
        return refuse();
    }
    if (built.elems.empty()) return kFormatError;
    // Held across Commit and the assignments below, so mesh, materials, stages and sets change
    // under one hold of the lock.
    CModelWriteLock lock(model);
    Commit(model, built, aux, Totals::Add, Groups::Replace, false);
    for (int k = 0; k < 3; ++k) model.m_dGravity[k] = read.gravity[k];
    // Materials and stages replace those of the model, while the sets below are appended.
    model.m_aMatInfo.assign(read.matInfo.begin(), read.matInfo.end());
    model.m_aMats.assign(read.mats.begin(), read.mats.end());
    model.m_aStages.clear();
    for (CCalcStage& s : read.stages) model.m_aStages.push_back(std::move(s));
    for (CConstrainSet& c : read.constrains) model.m_aConstrainSets.push_back(std::move(c));
    for (CLoadSet& f : read.forces) model.m_aForceSets.push_back(std::move(f));
    for (CLoadSet& p : read.pressures) model.m_aPressureSets.push_back(std::move(p));
    // Set on success only; on a failure the caller's value is unchanged.
    flag = read.flag;
    return 0;
}

}  // namespace

// Without a work area Commit makes a fresh one for the model. The overload taking `aux` fills the
// caller's instead and leaves the model's own in place.
int ZOzi::ImportAnsysQdat(const char* path) {
    return ImportQdat(*this, path, nullptr);
}

int ZOzi::ImportAnsysQdat(const char* path, ZOziAux& aux) {
    return ImportQdat(*this, path, &aux);
}

int ZOzi::ImportAnsysMesh(const char* path) {
    return ImportAnsysList(*this, path, nullptr);
}

int ZOzi::ImportAnsysMesh(const char* path, ZOziAux& aux) {
    return ImportAnsysList(*this, path, &aux);
}

int ZOzi::ImportPatranMesh(const char* path, int group) {
    return ImportPatran(*this, path, nullptr, group);
}

int ZOzi::ImportPatranMesh(const char* path, ZOziAux& aux, int group) {
    return ImportPatran(*this, path, &aux, group);
}

int ZOzi::ImportGidMesh(const char* path) {
    return ImportGid(*this, path, nullptr);
}

int ZOzi::ImportGidMesh(const char* path, ZOziAux& aux) {
    return ImportGid(*this, path, &aux);
}

int ZOzi::ImportModelText(const char* path, bool& flag) {
    return ImportText(*this, path, nullptr, flag);
}

int ZOzi::ImportModelText(const char* path, ZOziAux& aux, bool& flag) {
    return ImportText(*this, path, &aux, flag);
}

int ZOzi::ImportParFile(const char* path) {
    std::string text, reason;
    std::vector<tovrix::ParticleFileRecord> records;
    ModelImport built;
    // Stays -1 unless a particular record is at fault, which tells a bad record from an unknown
    // format.
    int32_t failed = -1;
    // The literal is 14 characters long; a shorter text simply compares unequal.
    const bool headed = ReadText(path, text) && text.compare(0, 14, "Total Ball No ") == 0;
    const bool parsed = headed && tovrix::ParseParticleFile(text, records, reason, &failed);
    if (!headed || (!parsed && failed < 0)) {
        ModelOutputText("Unknown format.");
        return 1;
    }
    if (parsed)
        for (std::size_t i = 0; i < records.size(); ++i)
            if (records[i].Number != static_cast<int32_t>(i) + 1) {
                failed = static_cast<int32_t>(i);
                break;
            }
    if (!parsed || failed >= 0) {
        // A record among the whole runs of eight fails quietly, one of the rest with a message.
        int32_t count = 0;
        // Just behind the 14 characters of the heading, where the ball count stands.
        std::size_t p = 14;
        tovrix::ScanInt32(text, p, count);
        // With 20 balls the whole runs cover 20 / 8 * 8 = 16 records: a fault in records 0 to 15
        // stays quiet, one in 16 to 19 shows the message.
        if (failed >= count / 8 * 8) ModelMessageBox("Unknown format.");
        return 1;
    }
    try {
        // The model's groups are kept, so new ones are numbered behind them; this goes with
        // Groups::Append in the Commit call.
        const int first = static_cast<int>(m_aGroups.size());
        GroupTable groups(built.groups, first);
        const std::size_t n = records.size();
        built.nodes.reserve(n);
        // Runs of eight and one element of the rest; a count that is a multiple of 8 makes no
        // remainder element, as a particle element holds 1 to 8 particles.
        for (std::size_t start = 0; start < n; start += 8) {
            // 20 particles make elements of 8, 8 and 4.
            const std::size_t count = std::min<std::size_t>(8, n - start);
            std::unique_ptr<CElemPar> e;
            if (count == 8)
                e = std::make_unique<CElemPar8>();
            else
                e = std::make_unique<CElemParN>(static_cast<int>(count));
            for (std::size_t k = 0; k < count; ++k) {
                const tovrix::ParticleFileRecord& r = records[start + k];
                // Each particle gets a node of its own, whose index is the size before the push
                // below.
                e->GetNode(static_cast<int>(k)) = static_cast<unsigned>(built.nodes.size());
                e->GetRadius()[k] = r.Rad;
                // Groups belong to the single particles, so one element may mix several.
                e->GetNodeGrpNo()[k] = groups.Index(r.Group);
                built.nodes.push_back(real3<double>{r.Centre[0], r.Centre[1], r.Centre[2]});
            }
            // Counted directly, as Keep takes only block and shell elements with a group of their
            // own.
            built.Count(*e);
            built.elems.push_back(std::move(e));
        }
    } catch (const std::bad_alloc&) {
        ModelOutputText("Unknown format.");
        return 1;
    }
    // Reuses the model's work area if there is one; a null pointer makes Commit create it.
    Commit(*this, built, m_pAux.get(), Totals::Replace, Groups::Append, true);
    const int count = static_cast<int>(records.size());
    ModelOutputText(tovrix::FormatC(kReadIn, count, count).c_str());
    return 0;
}

}  // namespace DemV
