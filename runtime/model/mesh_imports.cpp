// Mesh imports of the runtime model on the shared mesh file parsers: the parser checks the
// file's syntax, this file the model's acceptance and group rules, and the model changes only
// after the whole file was read.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/input_file.h"
#include "platform/numbers.h"
#include "runtime/model/elements.h"
#include "runtime/model/mesh_text_parsers.h"
#include "runtime/model/model.h"
#include "runtime/model/model_host.h"

namespace DemV {

namespace {

constexpr tovrix::TextPair kGmshFormatText = {"The mesh format is wrong.", "网格格式不对。"};

enum class GmshKinds { Mix, Planar, Solid };

bool Keeps(GmshKinds kinds, int32_t type) {
    const bool planar = type == ElemType_Triangle || type == ElemType_Quad;
    switch (kinds) {
        case GmshKinds::Planar:
            return planar;
        case GmshKinds::Solid:
            return !planar;
        default:
            return true;
    }
}

CElem* NewGmshElem(int32_t type) {
    switch (type) {
        case ElemType_Triangle:
            return new CElemTri3();
        case ElemType_Quad:
            return new CElemQuad4();
        case ElemType_Tet:
            return new CElemTet4();
        case ElemType_Hex:
            return new CElemHex8();
        case ElemType_Wedge:
            return new CElemWedge6();
        default:
            return nullptr;
    }
}

// The section lines in file order must be those of the format, each line exactly its word:
// "$MeshFormat", "$EndMeshFormat", optionally "$PhysicalNames" and "$EndPhysicalNames", then
// "$Nodes", "$EndNodes", "$Elements". Lines end in "\n" or "\r\n".
bool GmshSectionsInOrder(std::string_view text) {
    std::vector<std::string_view> sections;
    bool first = true;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (first && line != "$MeshFormat") return false;
        first = false;
        if (!line.empty() && line.front() == '$') sections.push_back(line);
        start = end + 1;
        if (sections.size() == 7 || (sections.size() == 5 && sections[2] == "$Nodes")) break;
    }
    static const std::vector<std::string_view> plain = {"$MeshFormat", "$EndMeshFormat", "$Nodes",
                                                        "$EndNodes", "$Elements"};
    static const std::vector<std::string_view> named = {
        "$MeshFormat", "$EndMeshFormat", "$PhysicalNames", "$EndPhysicalNames",
        "$Nodes",      "$EndNodes",      "$Elements"};
    return sections == plain || sections == named;
}

// The model's records of one import, made aside.
struct GmshImport {
    std::vector<real3<double>> nodes;
    std::vector<CGroupSet> groups;
    std::vector<std::unique_ptr<CElem>> elems;
    std::int64_t elemNodes = 0;
    std::int32_t maxElemNodes = 0;
};

bool BuildGmshImport(const StagedMesh& mesh, GmshKinds kinds, GmshImport& out) {
    // Node numbers map to the file's node order; a number given twice or an element node that
    // the file does not define refuses the file.
    std::unordered_map<int32_t, unsigned> index;
    index.reserve(mesh.Nodes.size());
    out.nodes.reserve(mesh.Nodes.size());
    for (const StagedNode& n : mesh.Nodes) {
        if (!index.emplace(n.Id, static_cast<unsigned>(out.nodes.size())).second) return false;
        if (!std::isfinite(n.Coord[0]) || !std::isfinite(n.Coord[1]) || !std::isfinite(n.Coord[2]))
            return false;
        out.nodes.push_back(real3<double>{n.Coord[0], n.Coord[1], n.Coord[2]});
    }

    // Groups: the named physical tags in ascending order (a repeated tag keeps its first name);
    // without names, the tags in order of first appearance named by their number. A tag outside
    // the table (no name given for it) appends a record named by its number.
    std::map<int32_t, std::string> names;
    for (const StagedPhysicalName& p : mesh.PhysicalNames) names.emplace(p.Tag, p.Name);
    std::unordered_map<int32_t, int> groupOf;
    auto addGroup = [&](int32_t tag, std::string name) {
        CGroupSet g;
        g.m_iId = tag;
        g.m_iMat = -1;
        g.m_strName = std::move(name);
        groupOf[tag] = static_cast<int>(out.groups.size());
        out.groups.push_back(std::move(g));
    };
    for (const auto& [tag, name] : names) addGroup(tag, name);

    for (const StagedElement& e : mesh.Elements) {
        if (!Keeps(kinds, e.Type)) continue;
        std::unique_ptr<CElem> elem(NewGmshElem(e.Type));
        if (!elem || static_cast<int32_t>(elem->GetNodeCount()) != e.NodeCount) return false;
        for (int32_t k = 0; k < e.NodeCount; ++k) {
            auto it = index.find(e.NodeIds[k]);
            if (it == index.end()) return false;
            elem->GetNode(k) = it->second;
        }
        auto g = groupOf.find(e.Tag);
        if (g == groupOf.end()) {
            addGroup(e.Tag, tovrix::FormatC("%d", e.Tag));
            g = groupOf.find(e.Tag);
        }
        elem->m_iGroup = g->second;
        elem->m_bLive = 1;
        out.elemNodes += e.NodeCount;
        out.maxElemNodes = std::max(out.maxElemNodes, e.NodeCount);
        out.elems.push_back(std::move(elem));
    }
    return true;
}

int ImportGmshFile(ZOzi& model, const char* path, GmshKinds kinds) {
    const std::string name = path ? path : "";
    auto refuse = [&] {
        ModelMessageBox(tovrix::Pick_Text(ModelHost().m_iLanguage, kGmshFormatText));
        ModelOutputText(
            (std::string(tovrix::Pick_Text(ModelHost().m_iLanguage, kGmshFormatText)) + "\r\n").c_str());
        return 1;
    };
    std::string text;
    if (!tovrix::ReadInputFile(name, tovrix::kMeshFileBound, text)) return refuse();
    tovrix::DropUtf8Mark(text);
    GmshImport built;
    try {
        if (!GmshSectionsInOrder(text)) return refuse();
        StagedMesh mesh;
        std::string reason;
        if (!Parse_Mesh_Text(6, text, mesh, reason)) return refuse();
        if (!BuildGmshImport(mesh, kinds, built)) return refuse();
    } catch (const std::bad_alloc&) {
        return refuse();
    }

    {
        CModelWriteLock lock(model);
        model.ReleaseElements();
        // Contacts and node groups name elements of the former mesh.
        model.ReleaseJoins();
        model.m_aNodes.assign(built.nodes.begin(), built.nodes.end());
        model.m_aGroups.assign(built.groups.begin(), built.groups.end());
        model.m_aElems.reserve(built.elems.size());
        for (std::unique_ptr<CElem>& e : built.elems) model.m_aElems.push_back(e.release());
        model.m_nElemNodes = static_cast<std::int32_t>(
            std::min<std::int64_t>(model.m_nElemNodes + built.elemNodes, INT32_MAX));
        model.m_nMaxElemNodes = std::max(model.m_nMaxElemNodes, built.maxElemNodes);
        if (!model.m_pAux) model.m_pAux = std::make_unique<ZOziAux>();
        model.FindIdenticalNodes(*model.m_pAux);
        model.FindIdenticalFacesByGrp(*model.m_pAux);
    }
    return 0;
}

}  // namespace

int ZOzi::ImportGmsh(const char* path) {
    m_pAux = std::make_unique<ZOziAux>();
    return ImportGmshMix(path);
}

int ZOzi::ImportGmshMix(const char* path) {
    return ImportGmshFile(*this, path, GmshKinds::Mix);
}

int ZOzi::ImportGmsh2D(const char* path) {
    return ImportGmshFile(*this, path, GmshKinds::Planar);
}

int ZOzi::ImportGmsh3D(const char* path) {
    return ImportGmshFile(*this, path, GmshKinds::Solid);
}

}  // namespace DemV
