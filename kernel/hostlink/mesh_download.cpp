/*
 * Turns the elements of the host model into kernel objects. Get_Mesh_From_Host sorts them by tag
 * into five lists while it holds both model locks, then hands each list to its downloader: blocks,
 * rigid faces, bars, fracture seepage and last particles. Blocks are staged and validated before
 * they are committed, and a failure there stops the other kinds. Group numbers come from
 * Host_Group_Number, and group names that are not numbers are kept in Host_Group_Names. At the end
 * the mesh is uploaded again unless results are published.
 */
#include "kernel/hostlink/mesh_download.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "kernel/bars/bar_host.h"
#include "kernel/bars/bars.h"
#include "kernel/blocks/block_element.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/core/message_table.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "kernel/hostlink/host_link.h"
#include "kernel/hostlink/mesh_upload.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_cells.h"
#include "kernel/particles/pb_contacts.h"
#include "kernel/particles/pcmm_elements.h"
#include "kernel/particles/pp_detection.h"
#include "kernel/rigidfaces/pf_contacts.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "kernel/seepage/frac_seepage.h"
#include "kernel/setup/mesh_staging.h"
#include "platform/numbers.h"
#include "runtime/model/model.h"
#include "tovrix/element_type_codes.h"

namespace kelmor {
namespace {

// The values index the array of five lists in Get_Mesh_From_Host, so a new kind needs a larger
// array there.
enum DownloadKind { KindSolid, KindParticle, KindBar, KindRigidFace, KindFracSeepage };

struct TagRule {
    const char* tag;  // null: any other name
    DownloadKind kind;
    // Runtime type codes, as GetType returns them, that the kind accepts; an element with the tag
    // but another type is reported and skipped.
    std::vector<int> classes;
    const char* kindName;
};

// The download tags, compared without regard to case.
const TagRule kTagRules[] = {
    {"fracsp", KindFracSeepage, {3, 4, 5}, "FSElem"},
    {"rdface", KindRigidFace, {3, 4, 5}, "RigidFace"},
    {"blot", KindBar, {5}, "Bar"},
    {"cable", KindBar, {5}, "Bar"},
    {"pile", KindBar, {5}, "Bar"},
    {"BlastHole1", KindBar, {5}, "Bar"},
    {"BlastHole2", KindBar, {5}, "Bar"},
    {"Par2D", KindParticle, {6, 7, 8, 9, 10, 11, 12, 13}, "Particle"},
    {"Par3D", KindParticle, {6, 7, 8, 9, 10, 11, 12, 13}, "Particle"},
    {nullptr, KindSolid, {0, 1, 2, 3, 4, 20}, "SolidElem"},
};

// Both texts must end together, so "Par2" does not match "Par2D". The casts matter because tolower
// is undefined for negative char values, which bytes of non-ASCII names can give.
bool SameNoCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

// The first matching row wins, so the row with the null tag must stay last. An element without a
// valid tag index keeps an empty name, matches none of the named rows and is treated as a solid.
const TagRule& RuleOf(DemV::ZOzi& model, const DemV::CVirtualElem& elem) {
    std::string name;
    if (elem.m_iTag >= 0 && static_cast<std::size_t>(elem.m_iTag) < model.GetTagCount())
        name = model.GetTagInfo(elem.m_iTag).m_strName;
    for (const TagRule& rule : kTagRules)
        if (!rule.tag || SameNoCase(name, rule.tag)) return rule;
    // Not reached while the table ends in the null tag, which accepts any name.
    return kTagRules[std::size(kTagRules) - 1];
}

// False, with the reason, when the staged mesh does not hold (a coordinate that is no number).
bool Get_Solid_Mesh_From_Host(DemV::ZOzi& model, const std::vector<std::size_t>& elems, std::string& reason) {
    // Only nodes that a listed solid uses are staged; nodes of bars or particles alone stay out of
    // the block mesh.
    std::vector<char> used(model.m_aNodes.size(), 0);
    for (std::size_t e : elems) {
        DemV::CVirtualElem& elem = *model.m_aElems[e];
        for (unsigned k = 0; k < elem.GetNodeCount(); ++k) used[elem.GetNode()[k]] = 1;
    }
    StagedMesh mesh;
    for (std::size_t n = 0; n < used.size(); ++n) {
        if (!used[n]) continue;
        StagedNode node;
        // The id is the host position plus one, so ids can have gaps but elements need no
        // translation table: if only nodes 0 and 2 are used, their ids are 1 and 3, and an
        // element's node index 2 becomes id 3 below.
        node.Id = static_cast<int32_t>(n + 1);
        node.Coord[0] = model.m_aNodes[n].x;
        node.Coord[1] = model.m_aNodes[n].y;
        node.Coord[2] = model.m_aNodes[n].z;
        mesh.Nodes.push_back(node);
    }
    std::vector<int> reportTypes;
    for (std::size_t j = 0; j < elems.size(); ++j) {
        DemV::CVirtualElem& elem = *model.m_aElems[elems[j]];
        StagedElement staged;
        // Unlike node ids, element ids run without gaps in list order: host elements 0 and 4
        // become 1 and 2.
        staged.Id = static_cast<int32_t>(j + 1);
        staged.Type = tovrix::KernelFromRuntime(elem.GetType());
        staged.Group = Host_Group_Number(elem.GetGroupNo());
        staged.NodeCount = static_cast<int32_t>(elem.GetNodeCount());
        for (unsigned k = 0; k < elem.GetNodeCount(); ++k)
            staged.NodeIds[k] = static_cast<int32_t>(elem.GetNode()[k] + 1);
        mesh.Elements.push_back(staged);
    }
    // One count line for every type that occurs, in the report's order.
    for (int32_t type :
         {ElemType_Triangle, ElemType_Quad, ElemType_Tet, ElemType_Wedge, ElemType_Pyramid, ElemType_Hex}) {
        // Types are looked up in the staged elements, already converted to kernel codes, so that a
        // type without elements gets no line.
        bool present = false;
        for (const StagedElement& e : mesh.Elements) present = present || e.Type == type;
        if (present) reportTypes.push_back(Report_Entry_Of_Type(type));
    }
    // Nothing has reached the kernel's block arrays from here yet, so a refused mesh leaves them
    // as they were and the caller only has to show the reason.
    if (!Validate_Staged_Mesh(mesh, reason)) return false;
    Commit_Staged_Mesh(mesh, reportTypes);
    return true;
}

void Get_RigidFace_Mesh_From_Host(DemV::ZOzi& model, const std::vector<std::size_t>& elems) {
    for (std::size_t e : elems) {
        DemV::CVirtualElem& elem = *model.m_aElems[e];
        // Vertices are copied in the element's own node order; faces that share a host node each
        // get their own copy of its coordinates.
        std::vector<Vec3> vertices;
        for (unsigned k = 0; k < elem.GetNodeCount(); ++k) {
            const auto& p = model.m_aNodes[elem.GetNode()[k]];
            vertices.push_back({p.x, p.y, p.z});
        }
        // The flag is up only while a face is added; the search cells are renewed by the single
        // call after the loop instead of for each face.
        Rigid_Face_Set.DeferCellRenew = 1;
        // The tag rule lets types 3, 4 and 5 through: type 5 gives 1, types 3 and 4 give 2.
        RigidFace_Add_Face(Rigid_Face_Set, elem.GetType() == 5 ? 1 : 2, Host_Group_Number(elem.GetGroupNo()),
                           vertices);
        Rigid_Face_Set.DeferCellRenew = 0;
    }
    RigidFace_Renew_Search_Cells(Rigid_Face_Set);
    Message_Buffer += tovrix::FormatC(Kernel_Text(Msg_RigidFaces_Generated), static_cast<int>(elems.size()));
    Message_Buffer += "\r\n";
}

// The listed elements become the particle array, the i-th element particle i (reused from the
// front of the array when present): first radius and first node, disc for "Par2D", group by
// the group rule from the first node's group entry. Then the cell maps and the initial contacts.
void Get_Particle_Mesh_From_Host(DemV::ZOzi& model, const std::vector<std::size_t>& elems) {
    // A shorter list drops the particles past its end, and the records kept in front retain every
    // field the loop does not set: with 10 particles present and 4 elements listed, particles 0 to
    // 3 are reused and the rest go.
    Balls.resize(elems.size());
    ++Particle_Store_Epoch;
    double size = 0.0, smallest = HUGE_VAL;
    for (std::size_t i = 0; i < elems.size(); ++i) {
        auto* par = dynamic_cast<DemV::CElemPar*>(model.m_aElems[elems[i]]);
        if (!par) continue;  // the tag rule admits particle classes only
        DemV::CElemPar& elem = *par;
        Ball& b = Balls[i];
        b.Model = 1;
        std::string tag;
        if (elem.m_iTag >= 0 && static_cast<std::size_t>(elem.m_iTag) < model.GetTagCount())
            tag = model.GetTagInfo(elem.m_iTag).m_strName;
        b.Type = SameNoCase(tag, "Par2D") ? 1 : 2;
        b.Rad = elem.GetRadius(0);
        b.Group = Host_Group_Number(elem.GetNodeGrpNo(0));
        const auto& p = model.m_aNodes[elem.GetNode()[0]];
        // The reference and the current centroid start at the same point, also for a reused record
        // that had moved.
        b.Cold().Centroid0[0] = b.Centroid[0] = p.x;
        b.Cold().Centroid0[1] = b.Centroid[1] = p.y;
        b.Cold().Centroid0[2] = b.Centroid[2] = p.z;
        // The maximum is only raised here, so a larger diameter known from before stays in force.
        if (2.0 * b.Rad > Max_Particle_Diameter) Max_Particle_Diameter = 2.0 * b.Rad;
        // Discs add their area and spheres their volume to the total shown in the message: a
        // radius of 0.5 adds about 0.785 as a disc and 0.524 as a sphere.
        size += b.Type == 1 ? Pi * b.Rad * b.Rad : 4.0 / 3.0 * Pi * b.Rad * b.Rad * b.Rad;
        smallest = std::min(smallest, b.Rad);
    }
    // The automatic tolerance is only ever lowered, to 1% of the smallest radius: with a smallest
    // radius of 0.2 a tolerance of 0.005 becomes 0.002, while one of 0.001 stays.
    if (If_ContTol_Auto_C == 1 && !elems.empty())
        Contact_Detect_Tol = std::min(Contact_Detect_Tol, 0.01 * smallest);
    ResetElemCellKernel();
    DEM_Cell_Mapping();
    // Type 2 builds the PCMM contacts and elements in place of the particle-particle contacts; the
    // block and face searches below run in both cases.
    if (Particle_Cal_Type == 2) {
        Ball_PCMM_Find_Initial_Contact();
        Ball_PCMM_Renew_Elements();
    } else {
        DEM_Find_Initial_PP_Contact();
    }
    DEM_Find_PB_Contact_Initial();
    RigidFace_Find_PF_Contact(Rigid_Face_Set);
    Message_Buffer +=
        tovrix::FormatC(Kernel_Text(Msg_Particles_Generated), static_cast<int>(elems.size()), size);
}

// An empty name stands for a missing or out-of-range tag index.
std::string Tag_Name(DemV::ZOzi& model, const DemV::CVirtualElem& elem) {
    if (elem.m_iTag >= 0 && static_cast<std::size_t>(elem.m_iTag) < model.GetTagCount())
        return model.GetTagInfo(elem.m_iTag).m_strName;
    return {};
}

// One bar of one segment per listed element, after the bars present, of the type its tag names;
// bars meeting at one runtime node are joined. An element whose two nodes coincide gives no bar.
void Get_Bar_Mesh_From_Host(DemV::ZOzi& model, const std::vector<std::size_t>& elems) {
    // New bars go behind those present, so the bar made from the current element has index first +
    // made.
    const int32_t first = static_cast<int32_t>(BarList.size());
    // Two parallel lists for each shared node: the bars that meet there and which end of each, 0
    // for the first and 1 for the last. With 3 bars present, elements on nodes (7, 8) and (8, 9)
    // become bars 3 and 4, and node 8 gets bars {3, 4} with positions {1, 0}.
    std::vector<std::vector<int32_t>> bars, positions;
    // Maps a runtime node to its place in those lists; SIZE_MAX means no bar has used it yet.
    std::vector<std::size_t> slot(model.m_aNodes.size(), SIZE_MAX);
    int made = 0;
    for (std::size_t e : elems) {
        DemV::CVirtualElem& elem = *model.m_aElems[e];
        const auto& a = model.m_aNodes[elem.GetNode()[0]];
        const auto& b = model.m_aNodes[elem.GetNode()[1]];
        // The test compares coordinates, not node numbers, so two different nodes at the same
        // point count as zero length too. Skipping before made is raised keeps the new bar indices
        // without gaps.
        if (a.x == b.x && a.y == b.y && a.z == b.z) {
            Message_Buffer += tovrix::FormatC("Element %d is a bar of zero length and is not downloaded.\r\n",
                                              static_cast<int>(e + 1));
            continue;
        }
        BarElement bar;
        bar.Model = BarModel_Linear;
        bar.Type = Bar_Type_Code(Tag_Name(model, elem).c_str(), true);
        bar.TotalSeg = 1;
        bar.TotalNode = 2;
        bar.Group = Host_Group_Number(elem.GetGroupNo());
        bar.Segments.resize(1);
        bar.Nodes.resize(2);
        bar.FirstCoord[0] = a.x, bar.FirstCoord[1] = a.y, bar.FirstCoord[2] = a.z;
        bar.LastCoord[0] = b.x, bar.LastCoord[1] = b.y, bar.LastCoord[2] = b.z;
        BarList.push_back(std::move(bar));
        for (int32_t k = 0; k < 2; ++k) {
            std::size_t& s = slot[elem.GetNode()[k]];
            if (s == SIZE_MAX) {
                s = bars.size();
                bars.emplace_back();
                positions.emplace_back();
            }
            bars[s].push_back(first + made);
            positions[s].push_back(k);
        }
        ++made;
    }
    // Marks where the new bars begin; the setup loop below starts there and leaves the earlier
    // bars alone.
    BarCountBefore = BarCount;
    BarCount = static_cast<int32_t>(BarList.size());
    // The lists hold positions in BarList, so the joining waits until all new bars are in it.
    Bar_Connect_Shared_Nodes(bars, positions);
    {
        // The inner block limits the batch's life to the setup loop, so it ends before the message
        // is composed.
        const Bar_Setup_Batch batch;
        for (int32_t i = BarCountBefore; i < BarCount; ++i) Bar_Setup_After_Create(i);
    }
    Message_Buffer += tovrix::FormatC(Kernel_Text(Msg_Bars_Generated), made);
    Message_Buffer += "\r\n";
}

// The listed elements become the fracture-seepage network (records at the front reused), its
// nodes the runtime nodes they use in ascending runtime order.
void Get_FracSeepage_Mesh_From_Host(DemV::ZOzi& model, const std::vector<std::size_t>& elems) {
    FracSeepageModel& m = Frac_Model();
    // Holds -1 for an unused node and 0 as a mere mark for a used one; the loop over the nodes
    // then replaces the mark with the node's number in the network. If nodes 2 and 5 are used,
    // they become 0 and 1.
    std::vector<int32_t> index(model.m_aNodes.size(), -1);
    for (std::size_t e : elems) {
        DemV::CVirtualElem& elem = *model.m_aElems[e];
        for (unsigned k = 0; k < elem.GetNodeCount(); ++k) index[elem.GetNode()[k]] = 0;
    }
    // Nodes and elements are built aside because the old records in m are still read for reuse;
    // clearing the network earlier would lose them.
    std::vector<FracSeepageNode> nodes;
    for (std::size_t n = 0; n < index.size(); ++n) {
        if (index[n] < 0) continue;
        index[n] = static_cast<int32_t>(nodes.size());
        FracSeepageNode node = nodes.size() < m.Nodes.size() ? m.Nodes[nodes.size()] : FracSeepageNode();
        // A reused record still lists neighbours from the network that is being replaced.
        node.NeighborElemID.clear();
        node.Coord[0] = model.m_aNodes[n].x;
        node.Coord[1] = model.m_aNodes[n].y;
        node.Coord[2] = model.m_aNodes[n].z;
        nodes.push_back(std::move(node));
    }
    std::vector<FracSeepageElem> list;
    for (std::size_t j = 0; j < elems.size(); ++j) {
        DemV::CVirtualElem& elem = *model.m_aElems[elems[j]];
        // A reused record keeps everything but its group and node list, which are overwritten
        // here.
        FracSeepageElem el = j < m.Elems.size() ? m.Elems[j] : FracSeepageElem();
        el.Group = Host_Group_Number(elem.GetGroupNo());
        el.NodeID.resize(elem.GetNodeCount());
        for (unsigned k = 0; k < elem.GetNodeCount(); ++k) el.NodeID[k] = index[elem.GetNode()[k]];
        list.push_back(std::move(el));
    }
    // Taken now because list is moved from below.
    const int count = static_cast<int>(list.size());
    // The grid is replaced in place, not through Frac_Replace_Grid: its upload would rebuild the
    // runtime elements that the particle downloader still reads; the download uploads once at
    // its end.
    m.ClearNetwork();
    m.StaleReported = false;
    m.Nodes = std::move(nodes);
    m.Elems = std::move(list);
    m.BuildGridTopology();
    Message_Buffer += tovrix::FormatC(Kernel_Text(Msg_FracSeepage_Generated), count);
    Message_Buffer += "\r\n";
}

}  // namespace

// Keyed by kernel group number. Callers get the map itself, so Get_Mesh_From_Host fills it and
// Reset_Host_Link_State empties it through this reference.
std::map<int32_t, std::string>& Host_Group_Names() {
    static std::map<int32_t, std::string> names;
    return names;
}

// A group whose name is a number keeps that number, any other gets its position plus one: "12" at
// position 0 gives 12, "rock" at position 2 gives 3. An index outside the group list also gives g
// + 1, so -1 becomes 0. No lock is taken here; the callers in the download hold m_cs2.
int Host_Group_Number(int g) {
    if (Host_Model && g >= 0 && static_cast<std::size_t>(g) < Host_Model->m_aGroups.size()) {
        const std::string& name = Host_Model->m_aGroups[static_cast<std::size_t>(g)].m_strName;
        if (Is_Digit_String(name)) return name.empty() ? 0 : std::atoi(name.c_str());
    }
    return g + 1;
}

}  // namespace kelmor

int Get_Mesh_From_Host() {
    using namespace kelmor;
    DemV::ZOzi* model = Host_Model;
    if (!model || model->m_aElems.empty()) {
        Kernel_MessageBox("There is no element in Tovrix platform for downloading to kernel.");
        return -1;
    }
    // Stays Nothing until a downloader has run; Invalid, once set, is not overwritten because each
    // later step tests for it.
    enum { Done, Nothing, SolidsExist, Invalid } outcome = Nothing;
    std::string reason;
    {
        // The node lock comes before the element lock, the same order as in Append_Bars_To_Host;
        // taking them the other way round could deadlock. Both are released at the end of the
        // block, before any message box opens.
        std::lock_guard first(model->m_cs1);
        std::lock_guard second(model->m_cs2);
        // The lists hold host element positions, not pointers, so the downloaders can look the
        // elements up and report them by number.
        std::vector<std::size_t> lists[5];
        for (std::size_t i = 0; i < model->m_aElems.size(); ++i) {
            DemV::CVirtualElem* elem = model->m_aElems[i];
            // Empty slots are passed over without a message, and they still count in the element
            // numbers reported.
            if (!elem) continue;
            const TagRule& rule = RuleOf(*model, *elem);
            bool fits = false;
            for (int c : rule.classes) fits = fits || c == elem->GetType();
            // An element that names a node the model does not hold cannot be downloaded either.
            for (unsigned k = 0; fits && k < elem->GetNodeCount(); ++k)
                fits = elem->GetNode()[k] < model->m_aNodes.size();
            if (!fits) {
                Message_Buffer += tovrix::FormatC("Element %d doesn't match element type \"%s\"\r\n",
                                                  static_cast<int>(i + 1), rule.kindName);
                continue;
            }
            lists[rule.kind].push_back(i);
        }
        // Existing blocks refuse the whole download, not just its solids. A host model with no
        // solid elements may still add bars, faces or particles to a kernel that has blocks.
        if (!lists[KindSolid].empty() && !Elem_Vector.empty()) {
            outcome = SolidsExist;
        } else {
            if (!lists[KindSolid].empty())
                outcome = Get_Solid_Mesh_From_Host(*model, lists[KindSolid], reason) ? Done : Invalid;
            if (outcome != Invalid && !lists[KindRigidFace].empty()) {
                Get_RigidFace_Mesh_From_Host(*model, lists[KindRigidFace]);
                outcome = Done;
            }
            if (outcome != Invalid && !lists[KindBar].empty()) {
                Get_Bar_Mesh_From_Host(*model, lists[KindBar]);
                outcome = Done;
            }
            if (outcome != Invalid && !lists[KindFracSeepage].empty()) {
                Get_FracSeepage_Mesh_From_Host(*model, lists[KindFracSeepage]);
                outcome = Done;
            }
            // After the faces, so that the particle-face search finds them.
            if (outcome != Invalid && !lists[KindParticle].empty()) {
                Get_Particle_Mesh_From_Host(*model, lists[KindParticle]);
                outcome = Done;
            }
        }
    }
    if (outcome == Done) {
        // The names go back with the groups when the mesh is put to the host.
        std::lock_guard lock(model->m_cs2);
        // All groups of the model are visited, used by a downloaded element or not. Digit names
        // are left out since the number already carries them; "rock" at position 2 is stored under
        // 3.
        for (std::size_t g = 0; g < model->m_aGroups.size(); ++g) {
            const std::string& name = model->m_aGroups[g].m_strName;
            if (!Is_Digit_String(name)) Host_Group_Names()[Host_Group_Number(static_cast<int>(g))] = name;
        }
    }
    // Sends the collected lines, such as those about mismatched elements, on every outcome and
    // ahead of the boxes below.
    Flush_Message_To_Host();
    switch (outcome) {
        case SolidsExist:
            Kernel_MessageBox(
                "Block elements have been created already. Please create a new project or clear the block "
                "information first.");
            return -1;
        case Invalid:
            Kernel_MessageBox("Error! The mesh of the Tovrix platform cannot be downloaded: " + reason + ".");
            return -1;
        case Nothing:
            Kernel_MessageBox("There are no valid elements in Tovrix platform for downloading to kernel.");
            return -1;
        case Done:
            break;
    }
    // With results published, no upload is made here and the host keeps its mesh as it is.
    if (!ResultsPublished) Set_Mesh_To_Host();
    Message_Buffer += Kernel_Text(Msg_Elements_Loaded);
    Message_Buffer += "\r\n";
    Flush_Message_To_Host();
    return 0;
}
