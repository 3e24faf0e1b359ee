// The store written into the runtime model and read back from it. Groups keep their positions
// (runtime group number i + 1 for group index i, each element carrying its 0-based index); tags
// are matched by name both ways; an element of no group (-1) is kNoGroup in the store.
#include <string>

#include "meshing/mesh/mesh_store.h"
#include "meshing/mesh/pyramid.h"
#include "platform/numbers.h"
#include "runtime/document/disp_ctrl.h"
#include "runtime/document/notify_channel.h"
#include "runtime/model/model.h"
#include "runtime/model/model_host.h"
#include "tovrix/kernel_common.h"

namespace GeoMesh {

namespace {

// The mass point and both particle types share one runtime class, which is why GetMesh has to work
// out the particle dimension again. Callers must rule out other types first, since those give a
// null pointer.
DemV::CVirtualElem* NewRuntimeElem(int type) {
    switch (type) {
        case ELEM_MASS_POINT:
        case ELEM_PARTICLE_2D:
        case ELEM_PARTICLE_3D:
            return new DemV::CElemPar1();
        case ELEM_BAR:
            return new DemV::CElemBar2();
        case ELEM_TRIANGLE:
            return new DemV::CElemTri3();
        case ELEM_QUAD:
            return new DemV::CElemQuad4();
        case ELEM_TET:
            return new DemV::CElemTet4();
        case ELEM_WEDGE:
            return new DemV::CElemWedge6();
        case ELEM_PYRAMID:
            return new DemV::CUdePyra5();
        case ELEM_HEX:
            return new DemV::CElemHex8();
        default:
            return nullptr;
    }
}

// Store type of a runtime code that the download reads; 0 for any other.
int StoreTypeOf(signed char code) {
    // Particles have no case here; GetMesh recognises them by class. A result of 0 for a
    // non-particle makes the whole download fail.
    switch (code) {
        case 0:
            return ELEM_HEX;
        case 1:
            return ELEM_TET;
        case 2:
            return ELEM_WEDGE;
        case 3:
            return ELEM_TRIANGLE;
        case 4:
            return ELEM_QUAD;
        case 5:
            return ELEM_BAR;
        case 20:
            return ELEM_PYRAMID;
        default:
            return 0;
    }
}

// With three groups, index 2 stays 2 while 3 or anything larger becomes -1, the runtime's mark for
// no group.
int RuntimeGroup(std::uint64_t group, std::size_t groupCount) {
    return group < groupCount ? static_cast<int>(group) : -1;
}

}  // namespace

// Checks the whole store, then replaces the model's contents under the write lock, and reports
// only after the lock is released. Returns 0 when there is no model to write to and -1 when an
// element is refused.
int CMeshing::SetMeshToHost() {
    if (!m_pModel) return 0;
    // Refused before the model is touched, so it stays a valid model.
    for (const MeshElem& e : m_vElems) {
        // The writing loop relies on this check: the type indexes counts, selects a non-null
        // runtime element and fixes how many node slots are filled. The range test comes first, so
        // ElemNodeCount is asked only about known types.
        bool valid = e.type >= ELEM_MASS_POINT && e.type <= ELEM_HEX &&
                     static_cast<int>(e.nodes.size()) == ElemNodeCount(e.type);
        // The sign is tested before the cast, which would turn a negative index into a huge
        // unsigned one.
        for (int n : e.nodes) valid = valid && n >= 0 && static_cast<std::size_t>(n) < m_vNodes.size();
        if (!valid) {
            ShowErrorMessage("Solid element type error.");
            return -1;
        }
    }
    DemV::ZOzi& model = *m_pModel;
    // Indexed directly by element type, 1 to 10; slot 0 stays unused.
    std::uint64_t counts[11] = {};
    int tagOverflows = 0;
    {
        DemV::CModelWriteLock lock(model);
        model.ReleaseContacts();
        model.ReleaseElements();
        model.m_aNodes.Clear();
        model.m_aGroups.Clear();
        std::vector<unsigned> tagMap;
        // A store without elements still writes its nodes, but leaves the model's group list empty
        // and adds no tags.
        if (!m_vElems.empty()) {
            model.m_aGroups.SetSize(m_vGroupNames.size());
            for (std::size_t i = 0; i < m_vGroupNames.size(); ++i) {
                model.m_aGroups[i].m_iId = static_cast<int>(i + 1);
                model.m_aGroups[i].m_iMat = 0;
                model.m_aGroups[i].m_strName = m_vGroupNames[i];
            }
            // Entry i of tagMap holds the model's number for store tag i, so the two sides may
            // number the same names differently.
            for (const std::string& name : m_vTagNames)
                tagMap.push_back(static_cast<unsigned>(model.AddTag(name.c_str())));
        }
        model.m_aNodes.SetSize(m_vNodes.size());
        for (std::size_t i = 0; i < m_vNodes.size(); ++i)
            model.m_aNodes[i] = {m_vNodes[i].x, m_vNodes[i].y, m_vNodes[i].z};
        model.m_aElems.reserve(m_vElems.size());
        const std::size_t groups = m_vGroupNames.size();
        for (const MeshElem& e : m_vElems) {
            DemV::CVirtualElem* elem = NewRuntimeElem(e.type);
            ++counts[e.type];
            // This comparison depends on the mass point and the two particle types being numbered
            // before all others.
            if (e.type <= ELEM_PARTICLE_3D) {
                auto* par = static_cast<DemV::CElemPar1*>(elem);
                par->m_nNode[0] = static_cast<unsigned>(e.nodes[0]);
                par->m_iNodeGrp[0] = RuntimeGroup(e.group, groups);
                // A mass point takes the common MassPointSize; its own stored radius is not
                // written.
                par->m_dRadius[0] = e.type == ELEM_MASS_POINT ? MassPointSize : e.radius;
            } else {
                unsigned* nodes = elem->GetNode();
                for (std::size_t k = 0; k < e.nodes.size(); ++k) nodes[k] = static_cast<unsigned>(e.nodes[k]);
                static_cast<DemV::CElem*>(elem)->m_iGroup = RuntimeGroup(e.group, groups);
            }
            model.m_aElems.Add(elem);
            // Without tag names the element keeps the tag it was constructed with, and nothing is
            // counted as an overflow.
            if (!tagMap.empty()) {
                if (e.tag < tagMap.size())
                    elem->m_iTag = static_cast<int>(tagMap[e.tag]);
                else
                    ++tagOverflows;
            }
        }
        // Model and store now carry the same number. GetMesh later compares m_uGeneration with
        // m_uSyncedGeneration to tell whether the store holds unwritten changes.
        model.m_uMeshGeneration = m_uGeneration;
        m_uSyncedGeneration = m_uGeneration;
    }
    // One line for each element whose tag index lies beyond the tag names.
    for (int i = 0; i < tagOverflows; ++i) PrintMessage("Tag index exceeds upper bound.\r\n");
    // Sent after the block above has closed, so the write lock is no longer held by this function
    // during the notification.
    if (m_pCommon && m_pCommon->m_pDispCtrl) m_pCommon->m_pDispCtrl->NotifyExtCall(NotifyModelChanged, 0);
    PrintMessage(tovrix::FormatC("The model own %d nodes and %d elements\n",
                                 static_cast<int>(m_vNodes.size()), static_cast<int>(m_vElems.size())));
    if (m_vElems.empty()) return 0;
    std::string line = "The number of each type of element:\t";
    // Both particle types share a row: 3 of type 2 and 4 of type 3 print as 7 particles. Rows with
    // a zero count are skipped.
    const struct {
        std::uint64_t count;
        const char* text;
    } parts[] = {
        {counts[1], "%d Mass points\t"},
        {counts[2] + counts[3], "%d particles\t"},
        {counts[4], "%d bars\t"},
        {counts[5], "%d triangular elements\t"},
        {counts[6], "%d quadrilateral elements\t"},
        {counts[7], "%d tetrahedron elements\t"},
        {counts[8], "%d wedge elements\t"},
        {counts[9], "%d pyramid elements\t"},
        {counts[10], "%d hexahedral elements\t"},
    };
    for (const auto& p : parts)
        if (p.count > 0) line += tovrix::FormatC(p.text, static_cast<int>(p.count));
    PrintMessage(line + "\n");
    return 0;
}

// Copies the model into local lists in two locked passes, nodes and groups first and elements
// second, and swaps them into the store only when every element was understood. Returns -1 with
// the store unchanged when the model is missing, has no elements or holds an unknown one.
int CMeshing::GetMesh() {
    if (!m_pModel || m_pModel->m_aElems.empty()) {
        ShowErrorMessage("There are no valid element in Tovrix platform for downloading.");
        return -1;
    }
    DemV::ZOzi& model = *m_pModel;
    // Downloaded apart: a failure leaves the store as it was.
    std::vector<MeshNode> nodes;
    std::vector<MeshElem> elems;
    std::vector<std::string> groups;
    // Starts from the store's own names so that existing tag indices, m_iCurTag among them, keep
    // their meaning; names new to the store are appended.
    std::vector<std::string> tags = m_vTagNames;
    std::uint64_t generation = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(model.m_cs1);
        generation = model.m_uMeshGeneration;
        groups.reserve(model.m_aGroups.size());
        for (const DemV::CGroupSet& g : model.m_aGroups) groups.push_back(g.m_strName);
        nodes.resize(model.m_aNodes.size());
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            nodes[i].x = model.m_aNodes[i].x;
            nodes[i].y = model.m_aNodes[i].y;
            nodes[i].z = model.m_aNodes[i].z;
        }
    }
    // Particles come back as particles, one store element each (a runtime element may hold up to
    // eight); the runtime keeps no dimension, so they are discs when the model lies in one plane
    // z = const and holds no solid of three dimensions, else spheres.
    bool planar = true;
    {
        std::lock_guard<std::recursive_mutex> lock(model.m_cs1);
        // Compares z exactly, without a tolerance, so the slightest difference makes the particles
        // spheres. With fewer than two nodes the model counts as planar.
        for (std::size_t i = 1; i < nodes.size() && planar; ++i) planar = nodes[i].z == nodes[0].z;
    }
    bool failed = false;
    {
        std::lock_guard<std::recursive_mutex> lock(model.m_cs2);
        // Needs its own pass before the conversion, since a solid late in the list also decides
        // the type of particles that come earlier.
        for (const DemV::CVirtualElem* src : model.m_aElems) {
            const int type = src ? StoreTypeOf(src->GetType()) : 0;
            if (type == ELEM_TET || type == ELEM_WEDGE || type == ELEM_PYRAMID || type == ELEM_HEX)
                planar = false;
        }
        elems.reserve(model.m_aElems.size());
        // Caches the store index for each runtime tag, with -1 for not looked up yet, so the name
        // search runs once per tag and not once per element.
        std::vector<long long> tagIndex(model.GetTagCount(), -1);
        for (std::size_t j = 0; j < model.m_aElems.size() && !failed; ++j) {
            DemV::CVirtualElem* src = model.m_aElems[j];
            // The cast of a null entry gives null, so such an entry ends up with type 0 and fails
            // the download.
            auto* par = dynamic_cast<DemV::CElemPar*>(src);
            const int type = par   ? (planar ? ELEM_PARTICLE_2D : ELEM_PARTICLE_3D)
                             : src ? StoreTypeOf(src->GetType())
                                   : 0;
            if (type == 0) {
                failed = true;
                break;
            }
            // A particle element with 3 nodes met when 10 elements are stored fills slots 10 to
            // 12; any other element takes one slot.
            const std::size_t first = elems.size();
            const unsigned count = par ? par->GetNodeCount() : 1;
            elems.resize(first + count);
            for (unsigned k = 0; k < count && par; ++k) {
                MeshElem& p = elems[first + k];
                p.type = type;
                const int group = par->GetNodeGrpNo(static_cast<int>(k));
                p.group = group >= 0 ? static_cast<std::uint64_t>(group) : kNoGroup;
                p.radius = par->GetRadius(static_cast<int>(k));
                p.nodes.assign(1, static_cast<int>(par->GetNode()[k]));
            }
            // Taken after the resize, which could have moved the elements. For particles the type
            // and group set below repeat what slot 0 already has.
            MeshElem& e = elems[first];
            e.type = type;
            const int group = par ? par->GetNodeGrpNo(0) : src->GetGroupNo();
            e.group = group >= 0 ? static_cast<std::uint64_t>(group) : kNoGroup;
            const int tag = src->m_iTag;
            if (tag >= 0 && static_cast<std::size_t>(tag) < tagIndex.size()) {
                if (tagIndex[tag] < 0) {
                    const std::string name = model.GetTagInfo(tag).m_strName;
                    // If no name matches, k stops at tags.size(), which is the index the appended
                    // name receives: with two names known, a third gets index 2.
                    std::size_t k = 0;
                    while (k < tags.size() && tags[k] != name) ++k;
                    if (k == tags.size()) tags.push_back(name);
                    tagIndex[tag] = static_cast<long long>(k);
                }
                e.tag = static_cast<std::uint64_t>(tagIndex[tag]);
            } else {
                // A runtime tag outside the model's tag range falls back to the store's current
                // tag.
                e.tag = m_iCurTag;
            }
            // The runtime keeps one tag for the whole particle element, so its other particles
            // copy the first one's.
            for (unsigned k = 1; k < count; ++k) elems[first + k].tag = e.tag;
            if (par) continue;
            const int n = ElemNodeCount(type);
            const unsigned* from = src->GetNode();
            e.nodes.resize(n);
            for (int k = 0; k < n; ++k) e.nodes[k] = static_cast<int>(from[k]);
        }
    }
    if (failed) {
        ShowErrorMessage("Solid element type error.");
        return -1;
    }
    // Must come before the swaps, while the members still hold the old counts and the locals the
    // new ones.
    if (m_uGeneration != m_uSyncedGeneration && (!m_vNodes.empty() || !m_vElems.empty()))
        PrintMessage(tovrix::FormatC(
            DemV::Tr(
                "Warning! The mesh store held changes never written into the model (%d nodes, %d elements); "
                "mesh.GetMesh has replaced them by the model's mesh (%d nodes, %d elements).\n",
                "警告! 网格库中有从未写入模型的修改(%d个节点，%d个单元)；mesh.GetMesh已用模型的网格"
                "(%d个节点，%d个单元)替换了它们。\n"),
            static_cast<int>(m_vNodes.size()), static_cast<int>(m_vElems.size()),
            static_cast<int>(nodes.size()), static_cast<int>(elems.size())));
    m_vNodes.swap(nodes);
    m_vElems.swap(elems);
    m_vGroupNames.swap(groups);
    m_vTagNames.swap(tags);
    // Set before the optional write-back, so that SetMeshToHost returns the same generation to the
    // model and the store counts as unchanged.
    m_uGeneration = generation;
    m_uSyncedGeneration = generation;
    if (IfMeshShowAuto) SetMeshToHost();
    return 0;
}

}  // namespace GeoMesh
