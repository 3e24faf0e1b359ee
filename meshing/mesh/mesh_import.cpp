// Mesh import into the mesh store on the shared mesh file parsers: the parser reads the file's
// records, this file maps node numbers through a table, turns the records into store elements
// and groups, and changes the store only once the whole file was accepted.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "meshing/mesh/mesh_import_batch.h"
#include "platform/input_file.h"
#include "platform/numbers.h"
#include "runtime/model/element_list_file.h"
#include "runtime/model/mesh_text_parsers.h"

namespace GeoMesh {

using tovrix::FormatC;

// Searches from the newest name back, so a name used again soon after it was added is found in a
// few steps. An unknown name is appended, and equal names share one index. The result counts
// within the batch; CommitBatch translates it to the store's own index.
std::uint64_t ImportBatch::Group(std::string_view name) {
    for (std::size_t i = groupNames.size(); i-- > 0;)
        if (groupNames[i] == name) return i;
    groupNames.emplace_back(name);
    return groupNames.size() - 1;
}

// Returns the node's zero-based position in the batch. Element node lists hold these positions
// until CommitBatch shifts them.
int ImportBatch::AddNode(double x, double y, double z) {
    MeshNode& n = nodes.emplace_back();
    n.x = x, n.y = y, n.z = z;
    return static_cast<int>(nodes.size() - 1);
}

// The reference points into elems, so a further AddElem can leave it dangling: fill the element
// before adding the next one.
MeshElem& ImportBatch::AddElem(int type, std::uint64_t group) {
    MeshElem& e = elems.emplace_back();
    e.type = type;
    e.group = group;
    return e;
}

// Maps each number to its position in the list, so callers must list the numbers in the order of
// the batch items they stand for. With unique set, the first number met again ends the build: its
// later position goes to repeat and the table stays partly filled. Without it, a later entry
// replaces the earlier one.
bool NodeTable::Build(const std::vector<std::int64_t>& numbers, bool unique, std::size_t* repeat) {
    dense_ = false;
    slots_.clear();
    map_.clear();
    if (numbers.empty()) {
        dense_ = true;
        return true;
    }
    const auto [lo, hi] = std::minmax_element(numbers.begin(), numbers.end());
    // A range within a few times the count is held densely (the usual 1..n numbering).
    const unsigned long long range =
        static_cast<unsigned long long>(*hi) - static_cast<unsigned long long>(*lo);
    // The range is an unsigned difference, so numbers at both ends of the 64-bit range do not
    // overflow it. Numbers 5, 7 and 9 give range 4, below 4 * 3 + 1024 = 1036: five slots from
    // low_ 5, with 7 in slot 2. Numbers 1 and 1000000 give 999999 against 1032 and go to the map.
    if (range < 4ULL * numbers.size() + 1024) {
        dense_ = true;
        low_ = *lo;
        // One slot more than the range, because both ends are held. The value -1 marks a number
        // that is not in the table.
        slots_.assign(static_cast<std::size_t>(range) + 1, -1);
    } else {
        map_.reserve(numbers.size());
    }
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (unique && Find(numbers[i]) >= 0) {
            if (repeat) *repeat = i;
            return false;
        }
        Add(numbers[i], static_cast<int>(i));
    }
    return true;
}

// Accepts numbers in any order after or without Build, and a number added again takes the new
// index. The ABAQUS reader fills its table through this method alone, one node line at a time.
void NodeTable::Add(std::int64_t number, int index) {
    if (dense_ && number - low_ >= 0 && number - low_ < static_cast<std::int64_t>(slots_.size())) {
        slots_[static_cast<std::size_t>(number - low_)] = index;
        return;
    }
    if (dense_) {
        // A number outside the dense range: move what is held to the map.
        for (std::size_t k = 0; k < slots_.size(); ++k)
            if (slots_[k] >= 0) map_[low_ + static_cast<std::int64_t>(k)] = slots_[k];
        // The slots are cleared only after their entries were copied, slot k standing for number
        // low_ + k. With dense_ off, later numbers go straight to the map until the next Build.
        slots_.clear();
        dense_ = false;
    }
    map_[number] = index;
}

// A null file name is treated as an empty one. On failure the message has already been shown, so
// callers just return -1.
bool ReadMeshFile(const char* file, std::string& text, bool dropTextMark) {
    if (tovrix::ReadInputFile(file ? file : "", tovrix::kMeshFileBound, text)) {
        if (dropTextMark) tovrix::DropUtf8Mark(text);
        return true;
    }
    ShowErrorMessage(FormatC("Couldn't open file \"%s\", please check!\n", file ? file : ""));
    return false;
}

// Returns -1 so that an importer can show the message and leave in one return statement. Here
// format is the name of the file format put into the message, not a printf pattern.
int RefuseMeshFile(const char* format, const char* file, const std::string& reason) {
    ShowErrorMessage(
        FormatC("Error! The %s file \"%s\" cannot be read: %s.\n", format, file ? file : "", reason.c_str()));
    return -1;
}

int RefuseNodeNumber(const char* format, long long node, long long elem) {
    ShowErrorMessage(
        FormatC("Error! Node %lld of element %lld in the %s file is not defined.\n", node, elem, format));
    return -1;
}

// Has to run before CommitBatch, while a refusal still costs nothing but the batch. The number in
// the message is the node's one-based position in the batch, which can differ from its number in
// the file.
int RefuseUnlessFinite(const ImportBatch& batch, const char* format, const char* file) {
    for (std::size_t i = 0; i < batch.nodes.size(); ++i) {
        const MeshNode& n = batch.nodes[i];
        if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z))
            return RefuseMeshFile(format, file,
                                  FormatC("a coordinate of node %zu is not a finite number", i + 1));
    }
    return 0;
}

// A file with nodes alone or elements alone passes; it takes both lists being empty to refuse it.
int RefuseIfEmpty(const ImportBatch& batch, const char* format, const char* file) {
    if (!batch.nodes.empty() || !batch.elems.empty()) return 0;
    return RefuseMeshFile(format, file, "it holds no node and no element");
}

// Appends the batch to the store and leaves the batch empty. Callers finish their checks first,
// because nothing here can refuse the data or undo a part of the work.
void CommitBatch(CMeshing& m, ImportBatch& batch, bool push) {
    // Taken before any node is appended: it is the shift from batch positions to store positions.
    // With 100 nodes in the store, batch node 0 becomes store node 100.
    const int base = static_cast<int>(m.m_vNodes.size());
    // Elements of no named group take index 0; in an empty list it is named "Group1" before the
    // file's own names, so that they never join the first of those.
    if (batch.groupOneRule && m.m_vGroupNames.empty()) {
        for (const MeshElem& e : batch.elems)
            if (e.group == ImportBatch::kGroupZero) {
                m.m_vGroupNames.emplace_back("Group1");
                break;
            }
    }
    // Translation from batch group index to store group index, filled for each batch name,
    // including names that no element uses.
    std::vector<std::uint64_t> storeGroup(batch.groupNames.size());
    for (std::size_t i = 0; i < batch.groupNames.size(); ++i)
        storeGroup[i] = m.GroupIndex(batch.groupNames[i]);
    m.m_vNodes.reserve(m.m_vNodes.size() + batch.nodes.size());
    for (MeshNode& n : batch.nodes) m.m_vNodes.push_back(std::move(n));
    m.m_vElems.reserve(m.m_vElems.size() + batch.elems.size());
    for (MeshElem& e : batch.elems) {
        for (int& n : e.nodes) n += base;
        // kGroupZero is a marker and not a position in storeGroup, so it has to be tested before
        // the lookup.
        e.group = e.group == ImportBatch::kGroupZero ? 0 : storeGroup[e.group];
        e.tag = m.m_iCurTag;
        m.m_vElems.push_back(std::move(e));
    }
    m.MarkChanged();
    // The nodes and elements were moved from, so the batch is reset as a whole, its groupOneRule
    // included.
    batch = ImportBatch();
    // Runs after the append, so that the search array is formed with the new nodes in the store.
    if (m.IfMerge) m.FormNodeArrayForSearch();
    if (push && m.IfMeshShowAuto) m.SetMeshToHost();
}

namespace {

// The store type of a Gmsh element code; 0 when the store has none.
int GmshType(int32_t code) {
    // These are Gmsh's own element codes. A code without a case, such as 7 for the five-node
    // pyramid, gives 0, and the importer then refuses the whole file.
    switch (code) {
        case 15:
            return ELEM_MASS_POINT;
        case 1:
            return ELEM_BAR;
        case 2:
            return ELEM_TRIANGLE;
        case 3:
            return ELEM_QUAD;
        case 4:
            return ELEM_TET;
        case 5:
            return ELEM_HEX;
        case 6:
            return ELEM_WEDGE;
        default:
            return 0;
    }
}

int StoreTypeOf(tovrix::ListShape shape) {
    // Indexed by the value of the shape, so the order of the entries must follow the order of
    // tovrix::ListShape.
    static const int kTypes[] = {ELEM_NONE, ELEM_BAR,     ELEM_TRIANGLE, ELEM_QUAD,
                                 ELEM_TET,  ELEM_PYRAMID, ELEM_WEDGE,    ELEM_HEX};
    return kTypes[static_cast<int>(shape)];
}

// Node indices of `count` file numbers through the table; false after the message.
template <class Id>
bool MapNodes(const NodeTable& table, const Id* ids, int count, MeshElem& e, const char* format,
              long long elem) {
    // ids must hold at least count numbers. When one is unknown, the element stays in the batch
    // half filled; that does no harm as long as the caller returns without committing.
    e.nodes.resize(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const int index = table.Find(static_cast<std::int64_t>(ids[k]));
        if (index < 0) {
            RefuseNodeNumber(format, static_cast<long long>(ids[k]), elem);
            return false;
        }
        e.nodes[static_cast<std::size_t>(k)] = index;
    }
    return true;
}

// The staged nodes into the batch and their table; false after the message when `unique` and a
// number repeats.
bool TakeNodes(const std::vector<StagedNode>& nodes, bool unique, const char* format, ImportBatch& batch,
               NodeTable& table) {
    std::vector<std::int64_t> numbers;
    numbers.reserve(nodes.size());
    batch.nodes.reserve(nodes.size());
    for (const StagedNode& n : nodes) {
        // Number and node are added in step, so position i in numbers is also batch node i. This
        // holds only when the batch has no nodes on entry. When repeats are allowed, both nodes
        // stay in the batch and the number leads to the later one.
        numbers.push_back(n.Id);
        batch.AddNode(n.Coord[0], n.Coord[1], n.Coord[2]);
    }
    std::size_t repeat = 0;
    if (table.Build(numbers, unique, &repeat)) return true;
    ShowErrorMessage(FormatC("Error! Node %d is defined twice in the %s file (line %d).\n", nodes[repeat].Id,
                             format, nodes[repeat].Line));
    return false;
}

std::string Decimal(long long v) {
    return std::to_string(v);
}

}  // namespace

int CMeshing::ImportGrid(int type, const char* file) {
    using Reader = int (CMeshing::*)(const char*);
    static constexpr Reader kReaders[] = {&CMeshing::ImportGridFromPatran, &CMeshing::ImportGridFromAnsys,
                                          &CMeshing::ImportGridFromFlac3D, &CMeshing::ImportGridFromGiD,
                                          &CMeshing::ImportGridFromAbaqus, &CMeshing::ImportGridFromGmsh,
                                          &CMeshing::ImportGridFromMidas,  &CMeshing::ImportGridFromSTL,
                                          &CMeshing::ImportGridFromSabulo, &CMeshing::ImportGridFromLSDyna};
    // A type outside 1 to 10 returns 0 without reading anything. Types count from one and the
    // table from zero: type 6 picks kReaders[5], the Gmsh reader. Reordering the table changes
    // what the callers' type numbers mean.
    if (type < 1 || type > 10) return 0;
    try {
        // The readers may let std::bad_alloc escape; it is turned into a message and -1 here.
        // Calling a reader directly goes without this.
        return (this->*kReaders[type - 1])(file);
    } catch (const std::bad_alloc&) {
        return RefuseMeshFile("mesh", file, "there is not enough memory for its records");
    }
}

int CMeshing::ImportGridFromGmsh(const char* file) {
    std::string text;
    if (!ReadMeshFile(file, text)) return -1;
    std::vector<StagedNode> nodes;
    std::vector<GmshElementRecord> records;
    std::string reason;
    if (!Parse_Gmsh_Records(text, nodes, records, reason)) return RefuseMeshFile("Gmsh", file, reason);
    // Nodes without an element section: a file cut after its nodes.
    if (!nodes.empty() && text.find("$Elements") == std::string::npos)
        return RefuseMeshFile("Gmsh", file, "the file ends before its $Elements section");
    ImportBatch batch;
    NodeTable table;
    if (!TakeNodes(nodes, true, "Gmsh", batch, table)) return -1;
    batch.elems.reserve(records.size());
    std::int64_t lastTag = 0;
    std::uint64_t lastGroup = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const GmshElementRecord& r = records[i];
        const int type = GmshType(r.Code);
        if (type == 0) {
            ShowErrorMessage(
                "When importing from Gmsh, Only \"MASSPOINT\", \"BAR\", \"TRI\", \"QUAD\", \"TET\", "
                "\"WEDGE\", "
                "\"HEX\" are allowed!");
            return -1;
        }
        const std::int64_t tag = r.TagCount > 0 ? r.FirstTag : 0;
        // Runs of elements with the same tag reuse lastGroup and skip the name search. The test
        // for i == 0 is needed because lastTag starts at 0: a first element with tag 0 would
        // otherwise never enter group "0". Elements without tags join that group too.
        if (i == 0 || tag != lastTag) lastGroup = batch.Group(Decimal(tag)), lastTag = tag;
        MeshElem& e = batch.AddElem(type, lastGroup);
        // Gmsh elements are reported by their one-based position among the records, not by a
        // number from the file.
        if (!MapNodes(table, r.NodeIds.data(), static_cast<int>(r.NodeIds.size()), e, "Gmsh",
                      static_cast<long long>(i + 1)))
            return -1;
    }
    if (RefuseUnlessFinite(batch, "Gmsh", file) != 0 || RefuseIfEmpty(batch, "Gmsh", file) != 0) return -1;
    // The last argument asks for the mesh to be shown, which is done only for a file that brought
    // both nodes and elements.
    CommitBatch(*this, batch, !nodes.empty() && !records.empty());
    return 0;
}

int CMeshing::ImportGridFromAnsys(const char* file) {
    std::string text;
    if (!ReadMeshFile(file, text)) return -1;
    std::vector<NumberedNode> nodes;
    std::vector<AnsysElementRow> rows;
    std::string reason;
    if (!Parse_Ansys_Rows(text, false, nodes, rows, reason)) return RefuseMeshFile("ANSYS", file, reason);
    ImportBatch batch;
    NodeTable table;
    std::vector<std::int64_t> numbers;
    numbers.reserve(nodes.size());
    for (const NumberedNode& n : nodes) {
        numbers.push_back(n.Number);
        batch.AddNode(n.Coord[0], n.Coord[1], n.Coord[2]);
    }
    // A number given again names the later node, as the number table of the format does.
    table.Build(numbers, false);
    // Receives the node numbers that the slot decoder keeps for the shape it recognised. MapNodes
    // reads the first ElemNodeCount(type) of them, so the array must hold the largest shape, the
    // eight-node hexahedron.
    int64_t kept[8];
    for (const AnsysElementRow& row : rows) {
        const int type = StoreTypeOf(tovrix::DecodeElementListSlots(row.NodeIds, kept));
        if (type == ELEM_NONE) {
            ShowErrorMessage("Error! Element type in ANSYS is invalid.\n");
            return -1;
        }
        MeshElem& e = batch.AddElem(type, batch.Group(Decimal(row.Group)));
        if (!MapNodes(table, kept, ElemNodeCount(type), e, "ANSYS", static_cast<long long>(row.Number)))
            return -1;
    }
    if (RefuseUnlessFinite(batch, "ANSYS", file) != 0 || RefuseIfEmpty(batch, "ANSYS", file) != 0) return -1;
    CommitBatch(*this, batch, !nodes.empty() && !rows.empty());
    return 0;
}

int CMeshing::ImportGridFromPatran(const char* file) {
    std::string text;
    if (!ReadMeshFile(file, text)) return -1;
    StagedMesh mesh;
    std::string reason;
    if (!Parse_Patran_Records(text, mesh, reason)) return RefuseMeshFile("Patran", file, reason);
    ImportBatch batch;
    batch.groupOneRule = true;
    NodeTable table;
    if (!TakeNodes(mesh.Nodes, false, "Patran", batch, table)) return -1;
    // Indexed by the Patran shape code: 2 is a bar, 5 a tetrahedron, 8 a hexahedron. Codes 0 and 1
    // have no store type and are refused like codes outside the table.
    static const int kShapes[] = {ELEM_NONE, ELEM_NONE,    ELEM_BAR,   ELEM_TRIANGLE, ELEM_QUAD,
                                  ELEM_TET,  ELEM_PYRAMID, ELEM_WEDGE, ELEM_HEX};
    for (const StagedElement& s : mesh.Elements) {
        const int type = s.Type >= 0 && s.Type <= 8 ? kShapes[s.Type] : ELEM_NONE;
        // An element may list more nodes than its store type takes; just the leading ones are
        // mapped, so a tetrahedron given with ten nodes keeps its first four. With fewer nodes
        // than needed it is refused.
        if (type == ELEM_NONE || s.NodeCount < ElemNodeCount(type)) {
            ShowErrorMessage(FormatC("Error! Element type %d in Patran is invalid.\n", s.Type));
            return -1;
        }
        // A group number of zero or below means no named group. Such elements get kGroupZero and
        // fall under the "Group1" rule of CommitBatch.
        MeshElem& e =
            batch.AddElem(type, s.Group > 0 ? batch.Group(Decimal(s.Group)) : ImportBatch::kGroupZero);
        if (!MapNodes(table, s.NodeIds, ElemNodeCount(type), e, "Patran", s.Id)) return -1;
    }
    if (RefuseUnlessFinite(batch, "Patran", file) != 0 || RefuseIfEmpty(batch, "Patran", file) != 0)
        return -1;
    CommitBatch(*this, batch, !mesh.Nodes.empty() && !mesh.Elements.empty());
    return 0;
}

int CMeshing::ImportGridFromGiD(const char* file) {
    std::string text;
    if (!ReadMeshFile(file, text)) return -1;
    GidRecordMesh mesh;
    std::string reason;
    if (!Parse_Gid_Records(text, mesh, reason)) return RefuseMeshFile("GiD", file, reason);
    ImportBatch batch;
    NodeTable table;
    if (!TakeNodes(mesh.Nodes, false, "GiD", batch, table)) return -1;
    // Indexed directly by the record's code, so an entry's position is its meaning and codes must
    // stay within 0 to 10.
    static const int kTypes[] = {ELEM_NONE,    ELEM_BAR,         ELEM_TRIANGLE,   ELEM_QUAD,
                                 ELEM_TET,     ELEM_HEX,         ELEM_WEDGE,      ELEM_NONE,
                                 ELEM_PYRAMID, ELEM_PARTICLE_3D, ELEM_PARTICLE_2D};
    for (const GidRecordElement& r : mesh.Elements) {
        MeshElem& e = batch.AddElem(kTypes[r.Code], batch.Group(Decimal(r.Group)));
        e.radius = r.Radius;
        if (!MapNodes(table, r.NodeIds.data(), static_cast<int>(r.NodeIds.size()), e, "GiD", r.Number))
            return -1;
    }
    // Tested after the loop, so an undefined node in the elements read before the stop is reported
    // first. Both ways end in -1 with the store unchanged.
    if (mesh.StopCode != 0) {
        ShowErrorMessage(FormatC(mesh.StopInFirstBlock
                                     ? "Error! Element type with id %d in GiD is invalid.\n"
                                     : "Error! Element type with id %d in GiD format is invalid.\n",
                                 mesh.StopCode));
        return -1;
    }
    if (RefuseUnlessFinite(batch, "GiD", file) != 0 || RefuseIfEmpty(batch, "GiD", file) != 0) return -1;
    CommitBatch(*this, batch, !mesh.Elements.empty() && !mesh.Nodes.empty());
    return 0;
}

int CMeshing::ImportGridFromFlac3D(const char* file) {
    std::string text;
    if (!ReadMeshFile(file, text)) return -1;
    Flac3dRecords records;
    std::string reason;
    if (!Parse_Flac3d_Records(text, true, records, reason)) return RefuseMeshFile("FLAC3D", file, reason);
    if (!records.BadShape.empty()) {
        ShowErrorMessage(
            FormatC("Error! Element type \"%s\" in Flac3D is invalid.\n", records.BadShape.c_str()));
        return -1;
    }
    // order[k] is the position in the file's point list of the store's node k. For a B8 zone with
    // points 11 to 18, the store element gets 13, 11, 12, 15, 16, 14, 17, 18. Shorter shapes leave
    // the tail of order unused. The words must cover each shape that the parser passes on without
    // setting BadShape.
    struct Shape {
        const char* word;
        int type;
        int order[8];
    };
    static const Shape kShapes[] = {
        {"B8", ELEM_HEX, {2, 0, 1, 4, 5, 3, 6, 7}},
        {"W6", ELEM_WEDGE, {0, 1, 3, 2, 4, 5}},
        {"P5", ELEM_PYRAMID, {0, 1, 4, 2, 3}},
        {"T4", ELEM_TET, {0, 1, 2, 3}},
    };
    ImportBatch batch;
    batch.groupOneRule = true;
    NodeTable table;
    if (!TakeNodes(records.Points, false, "FLAC3D", batch, table)) return -1;
    NodeTable zones;  // zone number to batch element
    std::vector<std::int64_t> zoneNumbers;
    std::vector<std::int64_t> zoneMax;  // the largest zone number among the first k zones
    std::int64_t top = 0;
    for (const Flac3dZoneRecord& z : records.Zones) {
        const Shape* shape = nullptr;
        for (const Shape& sh : kShapes)
            if (z.Shape == sh.word) shape = &sh;
        int32_t points[8];
        for (int k = 0; k < ElemNodeCount(shape->type); ++k)
            points[k] = z.Points[static_cast<std::size_t>(shape->order[k])];
        MeshElem& e = batch.AddElem(shape->type, ImportBatch::kGroupZero);
        if (!MapNodes(table, points, ElemNodeCount(shape->type), e, "FLAC3D", z.Number)) return -1;
        // One number is added per batch element, so a position in zoneNumbers is also an element's
        // position in the batch. The table built from it below depends on that.
        zoneNumbers.push_back(z.Number);
        top = std::max<std::int64_t>(top, z.Number);
        zoneMax.push_back(top);
    }
    zones.Build(zoneNumbers, false);
    for (const Flac3dGroupRecord& g : records.Groups) {
        // A group reaches just the zones that precede it in the file. For zones numbered 1, 2, 5,
        // 3, zoneMax is 1, 2, 5, 5; a group with ZonesBefore 2 gets largest 2. With no zone before
        // it, largest is 0 and nothing is assigned.
        const std::int64_t largest = g.ZonesBefore > 0 ? zoneMax[g.ZonesBefore - 1] : 0;
        const std::uint64_t group = batch.Group(g.Name);
        for (int32_t zone : g.Zones) {
            // The first number out of range ends the group's list, and the numbers after it are
            // not looked at. A zone named by several groups ends up in the last one.
            if (zone <= 0 || zone > largest) break;
            const int at = zones.Find(zone);
            // A zone number no zone defined names nothing.
            if (at >= 0) batch.elems[static_cast<std::size_t>(at)].group = group;
        }
    }
    if (RefuseUnlessFinite(batch, "FLAC3D", file) != 0 || RefuseIfEmpty(batch, "FLAC3D", file) != 0)
        return -1;
    CommitBatch(*this, batch, !records.Zones.empty() && !records.Points.empty());
    return 0;
}

int CMeshing::ImportGridFromMidas(const char* file) {
    std::string text;
    if (!ReadMeshFile(file, text)) return -1;
    std::vector<StagedNode> nodes;
    std::vector<MidasElementRecord> records;
    std::string reason;
    if (!Parse_Midas_Records(text, nodes, records, reason)) return RefuseMeshFile("Midas", file, reason);
    // Indexed by the record's Kind, so the entries must keep the order of that enumeration.
    static const int kTypes[] = {ELEM_BAR,     ELEM_TRIANGLE, ELEM_QUAD, ELEM_TET,
                                 ELEM_PYRAMID, ELEM_WEDGE,    ELEM_HEX};
    ImportBatch batch;
    batch.groupOneRule = true;
    NodeTable table;
    if (!TakeNodes(nodes, false, "Midas", batch, table)) return -1;
    for (const MidasElementRecord& r : records) {
        // The property number becomes the group name in decimal, so elements of property 3 go to
        // group "3".
        MeshElem& e = batch.AddElem(kTypes[static_cast<int>(r.Kind)], batch.Group(Decimal(r.Property)));
        if (!MapNodes(table, r.NodeIds.data(), static_cast<int>(r.NodeIds.size()), e, "Midas", r.Number))
            return -1;
    }
    if (RefuseUnlessFinite(batch, "Midas", file) != 0 || RefuseIfEmpty(batch, "Midas", file) != 0) return -1;
    CommitBatch(*this, batch, !records.empty() && !nodes.empty());
    return 0;
}

}  // namespace GeoMesh
