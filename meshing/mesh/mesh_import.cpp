// Mesh import into the mesh store on the shared mesh file parsers: the parser reads the file's
// records, this file maps node numbers through a table, turns the records into store elements
// and groups, and changes the store only once the whole file was accepted.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "meshing/mesh/mesh_store.h"
#include "platform/input_file.h"
#include "platform/numbers.h"
#include "runtime/model/mesh_text_parsers.h"

namespace GeoMesh {

namespace {

using tovrix::FormatC;

// Nodes and elements of one file, made aside; group names stand per element.
struct ImportBatch {
    std::vector<MeshNode> nodes;
    std::vector<MeshElem> elems;
    std::vector<std::string> groups;
};

bool ReadWhole(const char* file, std::string& text) {
    if (tovrix::ReadInputFile(file ? file : "", tovrix::kMeshFileBound, text)) return true;
    ShowErrorMessage(FormatC("Couldn't open file \"%s\", please check!\n", file ? file : ""));
    return false;
}

// Appends the batch, rebuilds the search grid when IfMerge is on and pushes the store when
// `push` and IfMeshShowAuto.
void Commit(CMeshing& m, ImportBatch& batch, bool push) {
    const int base = static_cast<int>(m.m_vNodes.size());
    m.m_vNodes.reserve(m.m_vNodes.size() + batch.nodes.size());
    for (MeshNode& n : batch.nodes) m.m_vNodes.push_back(std::move(n));
    m.m_vElems.reserve(m.m_vElems.size() + batch.elems.size());
    for (std::size_t i = 0; i < batch.elems.size(); ++i) {
        MeshElem& e = batch.elems[i];
        for (int& n : e.nodes) n += base;
        e.group = m.GroupIndex(batch.groups[i]);
        e.tag = m.m_iCurTag;
        m.m_vElems.push_back(std::move(e));
    }
    m.MarkChanged();
    if (m.IfMerge) m.FormNodeArrayForSearch();
    if (push && m.IfMeshShowAuto) m.SetMeshToHost();
}

// The store type of a Gmsh element code; 0 when the store has none.
int GmshType(int32_t code) {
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

// An ANSYS element row's shape from its eight node numbers: zeros dropped and runs of equal
// neighbours reduced to one; ELEM_NONE for a pattern of no shape.
int AnsysShape(const int64_t p[8], std::vector<int64_t>& nodes) {
    int zeros = 0, repeats = 0;
    nodes.assign(1, p[0]);
    for (int k = 1; k < 8; ++k) {
        if (p[k] == 0) {
            ++zeros;
        } else if (p[k] == p[k - 1]) {
            ++repeats;
        } else {
            nodes.push_back(p[k]);
        }
    }
    struct Row {
        int r, z, type;
    };
    static const Row kRows[] = {{0, 0, ELEM_HEX},      {0, 4, ELEM_QUAD},  {0, 6, ELEM_BAR},
                                {1, 4, ELEM_TRIANGLE}, {2, 0, ELEM_WEDGE}, {3, 0, ELEM_PYRAMID},
                                {4, 0, ELEM_TET}};
    for (const Row& row : kRows)
        if (row.r == repeats && row.z == zeros)
            return static_cast<int>(nodes.size()) == ElemNodeCount(row.type) ? row.type : ELEM_NONE;
    return ELEM_NONE;
}

}  // namespace

int CMeshing::ImportGrid(int type, const char* file) {
    switch (type) {
        case 1:
            return ImportGridFromPatran(file);
        case 2:
            return ImportGridFromAnsys(file);
        case 6:
            return ImportGridFromGmsh(file);
        default:
            break;
    }
    if (type < 1 || type > 10) return 0;
    // A format whose reader is not in the store yet is refused rather than read as empty.
    ShowErrorMessage(FormatC("Error! Mesh files of type %d cannot be imported yet.\n", type));
    return -1;
}

int CMeshing::ImportGridFromGmsh(const char* file) {
    std::string text;
    if (!ReadWhole(file, text)) return -1;
    std::vector<StagedNode> nodes;
    std::vector<GmshElementRecord> records;
    std::string reason;
    if (!Parse_Gmsh_Records(text, nodes, records, reason)) {
        ShowErrorMessage(FormatC("Error! The Gmsh file \"%s\" cannot be read: %s.\n", file, reason.c_str()));
        return -1;
    }
    ImportBatch batch;
    std::unordered_map<int32_t, int> index;
    index.reserve(nodes.size());
    batch.nodes.reserve(nodes.size());
    for (const StagedNode& n : nodes) {
        if (!index.emplace(n.Id, static_cast<int>(batch.nodes.size())).second) {
            ShowErrorMessage(
                FormatC("Error! Node %d is defined twice in the Gmsh file (line %d).\n", n.Id, n.Line));
            return -1;
        }
        MeshNode& node = batch.nodes.emplace_back();
        node.x = n.Coord[0], node.y = n.Coord[1], node.z = n.Coord[2];
    }
    batch.elems.reserve(records.size());
    batch.groups.reserve(records.size());
    for (const GmshElementRecord& r : records) {
        const int type = GmshType(r.Code);
        if (type == 0) {
            ShowErrorMessage(
                "When importing from Gmsh, Only \"MASSPOINT\", \"BAR\", \"TRI\", \"QUAD\", \"TET\", "
                "\"WEDGE\", "
                "\"HEX\" are allowed!");
            return -1;
        }
        MeshElem& e = batch.elems.emplace_back();
        e.type = type;
        for (int32_t id : r.NodeIds) {
            const auto it = index.find(id);
            if (it == index.end()) {
                ShowErrorMessage(FormatC(
                    "Error! Element node %d of the Gmsh file (line %d) is not defined.\n", id, r.Line));
                return -1;
            }
            e.nodes.push_back(it->second);
        }
        batch.groups.push_back(std::to_string(r.TagCount > 0 ? r.FirstTag : 0));
    }
    const bool push = !batch.nodes.empty() && !batch.elems.empty();
    Commit(*this, batch, push);
    return 0;
}

int CMeshing::ImportGridFromAnsys(const char* file) {
    std::string text;
    if (!ReadWhole(file, text)) return -1;
    std::vector<NumberedNode> nodes;
    std::vector<AnsysElementRow> rows;
    std::string reason;
    if (!Parse_Ansys_Rows(text, false, nodes, rows, reason)) {
        ShowErrorMessage(FormatC("Error! The ANSYS file \"%s\" cannot be read: %s.\n", file, reason.c_str()));
        return -1;
    }
    ImportBatch batch;
    std::unordered_map<int64_t, int> index;
    index.reserve(nodes.size());
    batch.nodes.reserve(nodes.size());
    for (const NumberedNode& n : nodes) {
        // A number given again names the later node, as the number table of the format does.
        index[n.Number] = static_cast<int>(batch.nodes.size());
        MeshNode& node = batch.nodes.emplace_back();
        node.x = n.Coord[0], node.y = n.Coord[1], node.z = n.Coord[2];
    }
    std::vector<int64_t> ids;
    for (const AnsysElementRow& row : rows) {
        const int type = AnsysShape(row.NodeIds, ids);
        if (type == ELEM_NONE) {
            ShowErrorMessage("Error! Element type in ANSYS is invalid.\n");
            return -1;
        }
        MeshElem& e = batch.elems.emplace_back();
        e.type = type;
        for (int64_t id : ids) {
            const auto it = index.find(id);
            if (it == index.end()) {
                ShowErrorMessage(FormatC("Error! Node %lld of ANSYS element %lld is not defined.\n",
                                         static_cast<long long>(id), static_cast<long long>(row.Number)));
                return -1;
            }
            e.nodes.push_back(it->second);
        }
        batch.groups.push_back(std::to_string(row.Group));
    }
    const bool push = !nodes.empty() && !rows.empty();
    Commit(*this, batch, push);
    return 0;
}

int CMeshing::ImportGridFromPatran(const char* file) {
    std::string text;
    if (!ReadWhole(file, text)) return -1;
    StagedMesh mesh;
    std::string reason;
    if (!Parse_Patran_Records(text, mesh, reason)) {
        ShowErrorMessage(
            FormatC("Error! The Patran file \"%s\" cannot be read: %s.\n", file, reason.c_str()));
        return -1;
    }
    ImportBatch batch;
    std::unordered_map<int32_t, int> index;
    for (const StagedNode& n : mesh.Nodes) {
        index[n.Id] = static_cast<int>(batch.nodes.size());
        MeshNode& node = batch.nodes.emplace_back();
        node.x = n.Coord[0], node.y = n.Coord[1], node.z = n.Coord[2];
    }
    static const int kShapes[] = {ELEM_NONE, ELEM_NONE,    ELEM_BAR,   ELEM_TRIANGLE, ELEM_QUAD,
                                  ELEM_TET,  ELEM_PYRAMID, ELEM_WEDGE, ELEM_HEX};
    for (const StagedElement& s : mesh.Elements) {
        const int type = s.Type >= 0 && s.Type <= 8 ? kShapes[s.Type] : ELEM_NONE;
        if (type == ELEM_NONE || s.NodeCount < ElemNodeCount(type)) {
            ShowErrorMessage(FormatC("Error! Element type %d in Patran is invalid.\n", s.Type));
            return -1;
        }
        MeshElem& e = batch.elems.emplace_back();
        e.type = type;
        for (int k = 0; k < ElemNodeCount(type); ++k) {
            const auto it = index.find(s.NodeIds[k]);
            if (it == index.end()) {
                ShowErrorMessage(
                    FormatC("Error! Node %d of Patran element %d is not defined.\n", s.NodeIds[k], s.Id));
                return -1;
            }
            e.nodes.push_back(it->second);
        }
        batch.groups.emplace_back();
    }
    const bool push = !batch.nodes.empty() && !batch.elems.empty();
    // Elements of no named component keep group index 0, named "Group1" in an empty list.
    const std::string group0 = m_vGroupNames.empty() ? "Group1" : m_vGroupNames[0];
    for (std::string& g : batch.groups) g = group0;
    Commit(*this, batch, push);
    return 0;
}

}  // namespace GeoMesh
