/*
 * Copies the kernel's model into the host model: block elements, fracture-seepage grid, rigid
 * faces, bars, links, fracture edges, particles and gas grid. Set_Mesh_To_Host empties the host
 * model under its write lock, then fills nodes, elements and groups in that order, since block
 * elements are checked against the node array and groups are written into finished elements. Each
 * kind forms one contiguous run of host elements; HostRunCount keeps the run lengths and
 * Host_Run_First turns them into starting rows. Node order, run order and the counting functions
 * must stay in step, because positions are worked out from counts and stored nowhere.
 */
#include "kernel/hostlink/mesh_upload.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/contacts/groups.h"
#include "kernel/core/message_table.h"
#include "kernel/core/module_settings.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/gas/shock_wave_solver.h"
#include "kernel/hostlink/host_link.h"
#include "kernel/hostlink/mesh_download.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "kernel/seepage/frac_seepage.h"
#include "kernel/setup/mesh_import.h"
#include "runtime/document/disp_ctrl.h"
#include "runtime/document/notify_channel.h"
#include "runtime/model/elements.h"
#include "runtime/model/model.h"

namespace kelmor {

namespace {

// Tag names of the runs (message-table entries).
constexpr int kRunTagText[Host_Run_Kinds] = {Msg_Tag_SolidElem, Msg_Tag_FSElem,   Msg_Tag_RigidFace,
                                             Msg_Tag_Bar,       Msg_Tag_LinkElem, Msg_Tag_FractureFlag,
                                             Msg_Tag_Particle,  Msg_Tag_ShockWave};

// Set while Set_Mesh_To_Host holds the sections: nested calls defer their message box and
// their change notice until the sections are released.
bool g_inMeshUpload = false;
// Text of a refusal met during an upload; Set_Mesh_To_Host empties it at the start and again once
// the box has been shown.
std::string g_deferredRefusal;

// Without a host tree there is nobody to tell and the notice is dropped.
void NotifyHostModelChanged() {
    if (Host_Tree) Host_Tree->NotifyExtCall(NotifyModelChanged, 0);
}

// Nodes alone do not count as a mesh: a refused upload leaves its nodes behind but no elements.
bool HostHasMesh() {
    return Host_Model && !Host_Model->m_aNodes.empty() && !Host_Model->m_aElems.empty();
}

// Shows a refusal now, or after the upload's sections are released. An upload follows the
// command that changed the model, which is done: the box says that the view lacks the mesh, and
// dyna.PutMesh, the one command that is the upload, raises by its result.
void Refuse(const char* text) {
    if (g_inMeshUpload)
        g_deferredRefusal = text;
    else
        Kernel_InfoBox(text);
}

template <class E>
E* NewElem() {
    return new E();
}

// Vertices are counted face by face and not merged, so a corner shared by two faces counts twice,
// just as Set_Node_To_Host writes it twice.
uint64_t Rigid_Face_Vertex_Count() {
    uint64_t n = 0;
    for (const RigidFace& f : Rigid_Face_Set.Faces) n += f.Vertices.size();
    return n;
}

uint64_t Rigid_Face_Run_Count() {
    uint64_t n = 0;
    for (const RigidFace& f : Rigid_Face_Set.Faces) n += Rigid_Face_Host_Rows(f);
    return n;
}

// The runtime element of a kernel block type; null for a type the host cannot show.
DemV::CElem* NewSolidElem(int32_t typeCode) {
    // The caller compares the node count of the returned element with the record's TotalVertex, so
    // a new case must return a class whose node count and node order match the kernel type.
    switch (typeCode) {
        case 3:
            return NewElem<DemV::CElemTri3>();
        case 4:
            return NewElem<DemV::CElemQuad4>();
        case 5:
            return NewElem<DemV::CElemTet4>();
        case 7:
            return NewElem<DemV::CElemWedge6>();
        case 8:
            return NewElem<DemV::CElemHex8>();
        case 6:
            // The meshing plug-in's class, when the plug-in is loaded; otherwise refused.
            return static_cast<DemV::CElem*>(DemV::CVirtualElem::Create(20));
        default:
            return nullptr;
    }
}

// Sizes the fracture-flag run before it is filled. The skip of rigid elements, the face test and
// the edge count must be the same here, in the fill loop of Set_Element_To_Host and in
// Set_Group_To_Host, or later rows shift.
uint64_t CountFractureFlags(uint64_t solid) {
    if (!Fracture_Flags_On()) return 0;
    uint64_t count = 0;
    for (uint64_t r = 0; r < solid; ++r) {
        const BlockElement* e = Elem_Vector[r];
        if (e->IfRigid) continue;
        for (int f = 0; f < e->TotalFace; ++f)
            if (Is_Fracture_Flag_Face(e, f)) count += static_cast<uint64_t>(Fracture_Flag_Edges(e, f));
    }
    return count;
}

// Group of a gas host element: 2 when most corners (3 of 4, 5 of 8) are solid, else 3 when as
// many hold a burnable cloud, else 1.
int32_t Gas_Host_Group(uint64_t r) {
    int64_t corners[8];
    const int n = Gas_Host_Corners(r, corners);
    int solid = 0, cloud = 0;
    for (int c = 0; c < n; ++c) {
        const GasCell& cell = ShockWave.Cells[static_cast<std::size_t>(corners[c])];
        // Each comparison adds 0 or 1, so a corner can count as solid, as cloud, as both or as
        // neither.
        solid += cell.Solid == 1;
        cloud += cell.GasType > 0.999;
    }
    // Solid is tested first and a tie falls to plain gas: a quadrilateral with 2 solid and 2 cloud
    // corners gets group 1, one with 3 solid corners gets group 2.
    const int most = n == 4 ? 3 : 5;
    return solid >= most ? 2 : (cloud >= most ? 3 : 1);
}

}  // namespace

// Number of host elements one face takes. A polygon of more than four vertices is fanned into n -
// 2 triangles, so 6 vertices give 4 rows; a face with fewer than two vertices gives none. The run
// length and the group pass both rest on this number.
uint64_t Rigid_Face_Host_Rows(const RigidFace& face) {
    const uint64_t n = face.Vertices.size();
    return n < 2 ? 0 : n <= 4 ? 1 : n - 2;
}

// Sum of the lengths of the runs before this one. With lengths 10, 4, 0 and 6, run 3 starts at row
// 14; an empty run starts where the next one does. Passing Host_Run_Kinds gives the total. The
// result is meaningful only after Set_Element_To_Host has set the counts.
uint64_t Host_Run_First(int run) {
    uint64_t first = 0;
    for (int i = 0; i < run && i < Host_Run_Kinds; ++i) first += HostRunCount[i];
    return first;
}

uint64_t Host_Run_Total() {
    return Host_Run_First(Host_Run_Kinds);
}

uint64_t Solid_Run_Count() {
    return Elem_Vector.size();
}

// The first element decides for the whole model: types below 5 always show their fracture edges,
// the others only when Config_Crack_Show is 1. An empty list ends the test before the element is
// read.
bool Fracture_Flags_On() {
    return Elem_List.first && (Config_Crack_Show == 1 || Elem_List.first->ElemType < 5);
}

// A free, unbroken face that still has a spring. The node count is tested before the first spring
// is read, so a face without nodes never reaches Springs().
bool Is_Fracture_Flag_Face(const BlockElement* elem, int face) {
    const ElemFace& f = elem->Faces[face];
    return f.IfFree && !f.IfBroken && f.NodeCount > 0 && f.Springs()[0] != nullptr;
}

// Edges in the outline of a face. A two-node face is a single segment, and closing its loop would
// draw the same segment twice; a four-node face gives 4.
int Fracture_Flag_Edges(const BlockElement* elem, int face) {
    const int n = elem->Faces[face].NodeCount;
    return n == 2 ? 1 : n;
}

// Host elements of the gas grid: one quadrilateral (2-D) or hexahedron (3-D) over each 2 x 2
// (x 2) block of neighbouring cell centres.
uint64_t Gas_Host_Elements() {
    const ShockWaveSolver& s = ShockWave;
    if (s.Cells.empty()) return 0;
    // Cell centres are the corners, so each direction has one element fewer than cells: 5 by 4
    // cells give 4 * 3 = 12. The clamp at zero keeps a direction without cells from turning into a
    // huge unsigned factor, and one cell in a direction gives no elements at all.
    uint64_t count = 1;
    for (int a = 0; a < (s.Dim == 3 ? 3 : 2); ++a)
        count *= static_cast<uint64_t>(std::max(s.DivNo[a] - 1, 0));
    return count;
}

// The corner cells of gas host element r, in the element's node order; returns their count.
int Gas_Host_Corners(uint64_t r, int64_t corners[8]) {
    const ShockWaveSolver& s = ShockWave;
    const int64_t ex = s.DivNo[0] - 1, ey = s.DivNo[1] - 1;
    // Unpacks r with the first direction running fastest. With 5 by 4 cells, ex = 4 and ey = 3, so
    // r = 6 gives i = 2, j = 1, k = 0. r must be below Gas_Host_Elements(); that count is zero
    // whenever ex or ey is zero, so a loop bounded by it never divides by zero here.
    const int64_t i = static_cast<int64_t>(r) % ex, j = static_cast<int64_t>(r) / ex % ey,
                  k = static_cast<int64_t>(r) / (ex * ey);
    const int layers = s.Dim == 3 ? 2 : 1;
    for (int l = 0; l < layers; ++l) {
        // Each layer goes round its four cells in a ring, and the second layer repeats the ring
        // one cell higher in slots 4 to 7. In 2-D only the first four slots are written, so the
        // caller must use the returned count.
        int64_t* c = corners + 4 * l;
        const int32_t kk = static_cast<int32_t>(k + l), ii = static_cast<int32_t>(i),
                      jj = static_cast<int32_t>(j);
        c[0] = s.Index(ii, jj, kk);
        c[1] = s.Index(ii + 1, jj, kk);
        c[2] = s.Index(ii + 1, jj + 1, kk);
        c[3] = s.Index(ii, jj + 1, kk);
    }
    return 4 * layers;
}

// Builds one bar or link element from record i. The record numbers its nodes from zero within its
// own list, and offset moves them to where that list starts in the host node array. The group is
// read but not kept, as Set_Group_To_Host asks for it again. The caller takes ownership of the
// element.
DemV::CElemBar2* Host_Two_Node_Element(bool (*record)(uint64_t, uint64_t*, uint8_t*, int32_t*), uint64_t i,
                                       uint64_t offset) {
    uint64_t n[2] = {0, 0};
    uint8_t live = 0;
    int32_t group = 0;
    record(i, n, &live, &group);
    auto* bar = new DemV::CElemBar2();
    bar->m_bLive = live;
    bar->GetNode(0) = static_cast<unsigned>(offset + n[0]);
    bar->GetNode(1) = static_cast<unsigned>(offset + n[1]);
    return bar;
}

}  // namespace kelmor

using namespace kelmor;

// Code that calls the upload through the hook table reaches these two functions; the rest are
// called directly.
KELMOR_MODULE(mesh_upload) {
    modules.SetHook<kelmor::Hook::Set_Mesh_To_Host>(&Set_Mesh_To_Host);
    modules.SetHook<kelmor::Hook::Set_Group_To_Host>(&Set_Group_To_Host);
}

// Replaces the whole host mesh. Returns 0 also when host output is off or there is no host model,
// and -1 only when an element was refused, after the user has seen why.
int Set_Mesh_To_Host() {
    if (HostOutputMode != 1 || !Host_Model) return 0;
    int result = 0;
    {
        // Held from the first release to the last group, so that nobody who takes the model's lock
        // sees a half-filled mesh. The steps called below lock their sections again, which works
        // because those mutexes are recursive and the thread is the same.
        DemV::CModelWriteLock lock(*Host_Model);
        g_inMeshUpload = true;
        g_deferredRefusal.clear();
        Host_Model->ReleaseContacts();
        Host_Model->ReleaseElements();
        Host_Model->m_aNodes.Clear();
        Host_Model->m_aGroups.Clear();
        HostRunCount[RunSolid] = Solid_Run_Count();
        Set_Node_To_Host();
        // A refusal skips the groups: the element array is empty by then and there is nothing to
        // give a group to.
        if (Set_Element_To_Host() == -1) {
            result = -1;
        } else {
            Set_Group_To_Host();
            Host_Model->ReleaseContacts();
        }
        g_inMeshUpload = false;
    }
    // Messages and notices only after the sections are released: a message box waits for
    // the GUI thread, which takes the same sections to draw.
    if (result == -1) {
        Kernel_InfoBox(g_deferredRefusal);
        g_deferredRefusal.clear();
        return -1;
    }
    // Set_Group_To_Host kept its own notice back while the upload flag was set, so this one notice
    // stands for the whole upload.
    if (HostHasMesh()) NotifyHostModelChanged();
    return 0;
}

// Lays down the node order on which every offset in Set_Element_To_Host rests. A new kind of node
// must be added to the size, to the fill order and to the offsets of all kinds that follow it.
int Set_Node_To_Host() {
    if (!Host_Model) return 0;
    std::lock_guard<std::recursive_mutex> lock(Host_Model->m_cs1);
    DemV::CNodeArray& nodes = Host_Model->m_aNodes;
    nodes.Clear();
    // Block nodes, the fracture-seepage nodes, the rigid-face vertices face by face, the bar nodes
    // bar by bar, one node per particle at its reference centre, then the gas cells' centres.
    const uint64_t particles = Particle_Record_Count();
    const std::vector<FracSeepageNode>& fracNodes = Frac_Model().Nodes;
    const uint64_t vertices = Rigid_Face_Vertex_Count();
    const uint64_t barNodes = kelmor::Call_Hook<kelmor::Hook::Bar_Node_Record_Count>();
    // A grid too thin to form an element sends no nodes either; otherwise each cell gives one
    // node, so a cell index plus the start of the gas nodes is a host node index.
    const uint64_t gasCells = Gas_Host_Elements() > 0 ? ShockWave.Cells.size() : 0;
    // The array is sized once and then filled by position, with t running through the kinds. With
    // 100 block nodes, 20 seepage nodes and 8 rigid-face vertices, the bar nodes start at index
    // 128.
    nodes.SetSize(Node_Vector.size() + fracNodes.size() + vertices + barNodes + particles + gasCells);
    for (std::size_t i = 0; i < Node_Vector.size(); ++i) {
        const BlockNode* n = Node_Vector[i];
        // Block nodes are sent at Coord0 and not at a displaced position.
        nodes[i] = real3<double>{n->Coord0[0], n->Coord0[1], n->Coord0[2]};
    }
    uint64_t t = Node_Vector.size();
    for (const FracSeepageNode& n : fracNodes) nodes[t++] = real3<double>{n.Coord[0], n.Coord[1], n.Coord[2]};
    for (const RigidFace& f : Rigid_Face_Set.Faces)
        for (const Vec3& v : f.Vertices) nodes[t++] = real3<double>{v[0], v[1], v[2]};
    for (uint64_t b = 0; b < barNodes; ++b) {
        double c[3] = {0, 0, 0};
        kelmor::Call_Hook<kelmor::Hook::Bar_Node_Coord>(b, c);
        nodes[t++] = real3<double>{c[0], c[1], c[2]};
    }
    for (uint64_t p = 0; p < particles; ++p) {
        double c[3] = {0, 0, 0}, r = 0.0;
        int32_t group = 0;
        // Only the centre is wanted here; the radius is fetched again with the particle elements,
        // and the group with both the elements and the groups.
        kelmor::Call_Hook<kelmor::Hook::Particle_Host_Record>(p, c, &r, &group);
        nodes[t++] = real3<double>{c[0], c[1], c[2]};
    }
    for (uint64_t g = 0; g < gasCells; ++g) {
        const double* c = ShockWave.Cells[g].Coord;
        nodes[t++] = real3<double>{c[0], c[1], c[2]};
    }
    return 0;
}

// Builds all element runs from the node array as it stands, so Set_Node_To_Host must have run on
// the same model first. Returns -1 after a refusal, with no elements left in the host model.
int Set_Element_To_Host() {
    if (!Host_Model) return 0;
    // Kept until the lock below is released, because outside a full upload Refuse opens its
    // message box at once.
    const char* refusal = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(Host_Model->m_cs2);
        DemV::ZOzi& model = *Host_Model;
        model.ReleaseElements();

        const uint64_t solid = Solid_Run_Count();
        // All counts are set before the first element is made: the start of a run is the sum of
        // the counts before it, and the array is sized from their total.
        for (uint64_t& c : HostRunCount) c = 0;
        HostRunCount[RunSolid] = solid;
        HostRunCount[RunFracSeepage] = Frac_Model().Elems.size();
        HostRunCount[RunRigidFace] = Rigid_Face_Run_Count();
        HostRunCount[RunBarSegment] =
            static_cast<uint64_t>(kelmor::Call_Hook<kelmor::Hook::CellGrid_Bar_Count>());
        HostRunCount[RunLink] = kelmor::Call_Hook<kelmor::Hook::Link_Record_Count>();
        HostRunCount[RunFractureFlag] = CountFractureFlags(solid);
        // Rounded up so that a last, partly filled element gets its row: with 8 per element, 17
        // particles give (17 + 7) / 8 = 3.
        HostRunCount[RunParticle] =
            (Particle_Record_Count() + ParticlesPerHostElement - 1) / ParticlesPerHostElement;
        HostRunCount[RunShockWave] = Gas_Host_Elements();
        const uint64_t total = Host_Run_Total();
        // Rows start out null and are filled by position. A run that writes fewer or more elements
        // than it counted leaves null rows or runs into its neighbour.
        model.m_aElems.assign(total, nullptr);

        const uint64_t nodeCount = model.m_aNodes.size();
        auto nodeIndex = [nodeCount](int32_t id) {
            // Kernel node id n is host node n-1; an id outside the uploaded nodes is refused.
            return (id >= 1 && static_cast<uint64_t>(id) <= nodeCount) ? static_cast<unsigned>(id - 1) : ~0u;
        };

        uint64_t row = 0;
        // Elements get no tag of their own here; the default tag is switched before each run that
        // has elements.
        if (solid) model.SetDefaultTag(Kernel_Text(kRunTagText[RunSolid]));
        for (uint64_t r = 0; r < solid && !refusal; ++r) {
            const BlockElement* e = Elem_Vector[r];
            // Owned here until it enters the array, so an element refused for its type or for a
            // node id is freed on the way out.
            std::unique_ptr<DemV::CElem> elem(NewSolidElem(e->ElemType));
            // A null element, an unknown type or a class whose node count differs from the
            // record's all end the upload with the same message.
            if (!elem || static_cast<int32_t>(elem->GetNodeCount()) != e->TotalVertex) {
                refusal = "Solid element type error.";
                break;
            }
            elem->m_bLive = e->IfUsed;
            for (int32_t k = 0; k < e->TotalVertex; ++k) {
                const unsigned n = nodeIndex(e->NodeIds[k]);
                if (n == ~0u) {
                    refusal = "Solid element type error.";
                    break;
                }
                elem->GetNode(k) = n;
            }
            // The break above leaves only the vertex loop, so the refusal is tested again before
            // the element is handed over; the loop condition then ends the run.
            if (!refusal) model.m_aElems[row++] = elem.release();
        }

        if (!refusal && HostRunCount[RunFracSeepage]) {
            row = Host_Run_First(RunFracSeepage);
            model.SetDefaultTag(Kernel_Text(kRunTagText[RunFracSeepage]));
            // Seepage elements number their nodes from zero, unlike block elements, so their
            // indices are only shifted by the block nodes: with 100 of those, NodeID 0 is host
            // node 100.
            const unsigned first = static_cast<unsigned>(Node_Vector.size());
            for (const FracSeepageElem& e : Frac_Model().Elems) {
                // The number of nodes alone picks the class: 2, 3 or 4; any other number refuses
                // the whole upload.
                DemV::CElem* elem = e.NodeID.size() == 2   ? static_cast<DemV::CElem*>(new DemV::CElemBar2())
                                    : e.NodeID.size() == 3 ? static_cast<DemV::CElem*>(new DemV::CElemTri3())
                                    : e.NodeID.size() == 4 ? static_cast<DemV::CElem*>(new DemV::CElemQuad4())
                                                           : nullptr;
                if (!elem) {
                    refusal = "Fracture seepage element type error.";
                    break;
                }
                elem->m_bLive = e.IfUsed;
                for (std::size_t k = 0; k < e.NodeID.size(); ++k)
                    elem->GetNode(static_cast<int>(k)) = first + static_cast<unsigned>(e.NodeID[k]);
                model.m_aElems[row++] = elem;
            }
        }
        // The rigid-face run: a segment (or a polygon of two vertices) one two-node element, a
        // triangle or quadrilateral as it is, a larger polygon fanned from its first vertex.
        if (!refusal && HostRunCount[RunRigidFace]) {
            row = Host_Run_First(RunRigidFace);
            model.SetDefaultTag(Kernel_Text(kRunTagText[RunRigidFace]));
            // Host index of the current face's first vertex; the rigid-face vertices follow the
            // block and seepage nodes.
            unsigned t = static_cast<unsigned>(Node_Vector.size() + Frac_Model().Nodes.size());
            for (const RigidFace& f : Rigid_Face_Set.Faces) {
                const unsigned n = static_cast<unsigned>(f.Vertices.size());
                // A face whose Model is 0 is still uploaded, but marked as not live.
                const bool live = f.Model != 0;
                auto add = [&](DemV::CElem* elem, std::initializer_list<unsigned> corners) {
                    elem->m_bLive = live;
                    unsigned k = 0;
                    for (unsigned c : corners) elem->GetNode(k++) = c;
                    model.m_aElems[row++] = elem;
                };
                // In the fan at the end, six vertices give the triangles (0,1,2), (0,2,3), (0,3,4)
                // and (0,4,5) counted from t. Its bound is written k + 2 < n because n is unsigned
                // and n - 2 would wrap for a face with fewer than two vertices.
                if (n >= 2 && (f.Type != 2 || n == 2))
                    add(new DemV::CElemBar2(), {t, t + 1});
                else if (n == 3)
                    add(new DemV::CElemTri3(), {t, t + 1, t + 2});
                else if (n == 4)
                    add(new DemV::CElemQuad4(), {t, t + 1, t + 2, t + 3});
                else
                    for (unsigned k = 0; k + 2 < n; ++k)
                        add(new DemV::CElemTri3(), {t, t + k + 1, t + k + 2});
                // Moves on even when the face gave no element, since a lone vertex still has its
                // node in the array.
                t += n;
            }
        }
        // Bar segments over the bar nodes, which follow the rigid-face vertices; links over block
        // nodes.
        const uint64_t barNodeFirst =
            Node_Vector.size() + Frac_Model().Nodes.size() + Rigid_Face_Vertex_Count();
        // Fills one run of two-node elements; bars and links differ only in the record function,
        // the run and the node offset.
        auto twoNodeRun = [&](int run, bool (*record)(uint64_t, uint64_t*, uint8_t*, int32_t*),
                              uint64_t offset) {
            if (refusal || !HostRunCount[run] || !record) return;
            row = Host_Run_First(run);
            model.SetDefaultTag(Kernel_Text(kRunTagText[run]));
            for (uint64_t i = 0; i < HostRunCount[run]; ++i)
                model.m_aElems[row++] = Host_Two_Node_Element(record, i, offset);
        };
        const auto& hooks = kelmor::Kernel_Modules();
        twoNodeRun(RunBarSegment, hooks.GetHook<kelmor::Hook::Bar_Host_Segment>(), barNodeFirst);
        // Link records index the block nodes from zero, and those open the host array, so no shift
        // is needed.
        twoNodeRun(RunLink, hooks.GetHook<kelmor::Hook::Link_Host_Record>(), 0);

        if (!refusal && HostRunCount[RunFractureFlag]) {
            row = Host_Run_First(RunFractureFlag);
            model.SetDefaultTag(Kernel_Text(kRunTagText[RunFractureFlag]));
            // Same walk and same tests as CountFractureFlags, which sized this run.
            for (uint64_t r = 0; r < solid; ++r) {
                const BlockElement* e = Elem_Vector[r];
                if (e->IfRigid) continue;
                for (int f = 0; f < e->TotalFace; ++f) {
                    if (!Is_Fracture_Flag_Face(e, f)) continue;
                    const ElemFace& face = e->Faces[f];
                    const int edges = Fracture_Flag_Edges(e, f);
                    for (int k = 0; k < edges; ++k) {
                        auto* seg = new DemV::CElemSeg2();
                        seg->m_bLive = e->IfUsed;
                        // A face lists corners of its element, NodeIds turns a corner into a node
                        // id, and nodeIndex turns that into a host index.
                        seg->m_nNode[0] = nodeIndex(e->NodeIds[face.Nodes[k]]);
                        // The remainder closes the outline: on a four-node face, edge 3 joins
                        // corner 3 to corner 0.
                        seg->m_nNode[1] = nodeIndex(e->NodeIds[face.Nodes[(k + 1) % face.NodeCount]]);
                        model.m_aElems[row++] = seg;
                    }
                }
            }
        }
        // The particle run: eight particles a host element, the remainder in the last one; the
        // particle nodes follow the block nodes.
        if (!refusal && HostRunCount[RunParticle]) {
            row = Host_Run_First(RunParticle);
            model.SetDefaultTag(Kernel_Text(kRunTagText[RunParticle]));
            const uint64_t particles = Particle_Record_Count();
            const uint64_t blockNodes = Node_Vector.size() + Frac_Model().Nodes.size() +
                                        Rigid_Face_Vertex_Count() +
                                        kelmor::Call_Hook<kelmor::Hook::Bar_Node_Record_Count>();
            // With 19 particles the elements start at 0, 8 and 16 and hold 8, 8 and 3.
            for (uint64_t first = 0; first < particles; first += ParticlesPerHostElement) {
                const int count =
                    static_cast<int>(std::min<uint64_t>(ParticlesPerHostElement, particles - first));
                DemV::CElemPar* elem = count == 8 ? static_cast<DemV::CElemPar*>(new DemV::CElemPar8())
                                                  : new DemV::CElemParN(count);
                for (int k = 0; k < count; ++k) {
                    double c[3], r = 0.0;
                    int32_t group = 0;
                    kelmor::Call_Hook<kelmor::Hook::Particle_Host_Record>(first + k, c, &r, &group);
                    elem->GetNode(k) = static_cast<unsigned>(blockNodes + first + k);
                    elem->GetRadius()[k] = r;
                    // This is the kernel's group number. Set_Group_To_Host later overwrites it
                    // with the index of the host group, so the groups must be set after every
                    // element upload.
                    elem->GetNodeGrpNo()[k] = group;
                }
                model.m_aElems[row++] = elem;
            }
        }
        // The gas run: its nodes follow the particle nodes, one per cell.
        if (!refusal && HostRunCount[RunShockWave]) {
            row = Host_Run_First(RunShockWave);
            model.SetDefaultTag(Kernel_Text(kRunTagText[RunShockWave]));
            // Start of the gas nodes, the sum of everything Set_Node_To_Host writes before them;
            // the corner cell indices are added to it.
            const uint64_t first =
                Node_Vector.size() + Frac_Model().Nodes.size() + Rigid_Face_Vertex_Count() +
                kelmor::Call_Hook<kelmor::Hook::Bar_Node_Record_Count>() + Particle_Record_Count();
            for (uint64_t r = 0; r < HostRunCount[RunShockWave]; ++r) {
                int64_t corners[8];
                const int n = Gas_Host_Corners(r, corners);
                DemV::CElem* elem =
                    n == 4 ? static_cast<DemV::CElem*>(new DemV::CElemQuad4()) : new DemV::CElemHex8();
                elem->m_bLive = 1;
                for (int k = 0; k < n; ++k) elem->GetNode(k) = static_cast<unsigned>(first + corners[k]);
                model.m_aElems[row++] = elem;
            }
        }
        if (refusal) {
            // No reader may meet an empty entry: the refused upload leaves no elements.
            model.ReleaseElements();
            // With a total of zero, a later Set_Group_To_Host returns at once.
            for (uint64_t& c : HostRunCount) c = 0;
        }
    }
    if (refusal) {
        Refuse(refusal);
        return -1;
    }
    return 0;
}

// Rebuilds the host's groups from the kernel's group numbers and points each element at its group.
// It can be called alone after groups have changed, without a new upload, and does nothing when no
// elements were uploaded.
int Set_Group_To_Host() {
    if (HostOutputMode != 1 || !Host_Model || Host_Run_Total() == 0) return 0;
    {
        std::lock_guard<std::recursive_mutex> lock(Host_Model->m_cs2);
        DemV::ZOzi& model = *Host_Model;
        // The element array must still hold the runs of the last upload; another component
        // may have replaced the mesh since.
        if (model.m_aElems.size() != Host_Run_Total()) return 0;
        model.m_aGroups.Clear();

        std::vector<int32_t> distinct;         // L: group numbers in the order first met
        // Filled in run order, so position i belongs to host row i. It stops before the particle
        // run; particles and gas elements have lists of their own below.
        std::vector<std::size_t> entryOfElem;  // position in L per host element
        entryOfElem.reserve(model.m_aElems.size());
        std::unordered_map<int32_t, std::size_t> positionOf;
        // Returns the position of a group number and adds the number only when it is new: groups
        // 5, 2, 5 give positions 0, 1, 0 and the list 5, 2.
        auto entry = [&distinct, &positionOf](int32_t group) {
            const auto [it, added] = positionOf.emplace(group, distinct.size());
            if (added) distinct.push_back(group);
            return it->second;
        };
        const uint64_t solid = HostRunCount[RunSolid];
        for (uint64_t r = 0; r < solid; ++r) entryOfElem.push_back(entry(Elem_Vector[r]->Group));
        if (HostRunCount[RunFracSeepage])
            for (const FracSeepageElem& e : Frac_Model().Elems) entryOfElem.push_back(entry(e.Group));
        for (const RigidFace& f : Rigid_Face_Set.Faces) {
            const uint64_t rows = Rigid_Face_Host_Rows(f);
            // A face without host elements must not add its group, or the host would list a group
            // with no member from it.
            if (rows == 0) continue;
            const std::size_t g = entry(f.Group);
            // Each triangle of a fanned face gets the face's group.
            for (uint64_t k = 0; k < rows; ++k) entryOfElem.push_back(g);
        }
        // Bars come before links, as in the element array.
        for (int run : {static_cast<int>(RunBarSegment), static_cast<int>(RunLink)}) {
            const auto record = run == RunBarSegment
                                    ? kelmor::Kernel_Modules().GetHook<kelmor::Hook::Bar_Host_Segment>()
                                    : kelmor::Kernel_Modules().GetHook<kelmor::Hook::Link_Host_Record>();
            for (uint64_t i = 0; i < HostRunCount[run] && record; ++i) {
                uint64_t n[2];
                uint8_t live;
                int32_t group = 0;
                record(i, n, &live, &group);
                entryOfElem.push_back(entry(group));
            }
        }
        if (HostRunCount[RunFractureFlag]) {
            for (uint64_t r = 0; r < solid; ++r) {
                const BlockElement* e = Elem_Vector[r];
                if (e->IfRigid) continue;
                for (int f = 0; f < e->TotalFace; ++f) {
                    if (!Is_Fracture_Flag_Face(e, f)) continue;
                    // A fracture edge takes the group of the block element it lies on, once for
                    // each edge.
                    const std::size_t g = entry(e->Group);
                    for (int k = 0; k < Fracture_Flag_Edges(e, f); ++k) entryOfElem.push_back(g);
                }
            }
        }

        // Every particle's group, in particle order; the particle elements keep one group
        // index per particle.
        std::vector<std::size_t> particleEntries;
        if (HostRunCount[RunParticle]) {
            const uint64_t particles = Particle_Record_Count();
            particleEntries.reserve(particles);
            for (uint64_t p = 0; p < particles; ++p) {
                double c[3] = {0, 0, 0}, r = 0.0;
                int32_t group = 0;
                kelmor::Call_Hook<kelmor::Hook::Particle_Host_Record>(p, c, &r, &group);
                particleEntries.push_back(entry(group));
            }
        }

        // The gas run's groups (plain gas 1, solid 2, burnable cloud 3), set after the sort.
        std::vector<std::size_t> gasEntries;
        for (uint64_t r = 0; r < HostRunCount[RunShockWave]; ++r)
            gasEntries.push_back(entry(Gas_Host_Group(r)));

        // Sorted position of every entry: ascending numbers (they are distinct).
        std::vector<std::size_t> order(distinct.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&distinct](std::size_t a, std::size_t b) { return distinct[a] < distinct[b]; });
        std::vector<std::size_t> sorted(distinct.size());
        std::vector<int32_t> numbers(distinct.size());
        // Turns the sort round so that a first-met position gives the sorted one. For the list 5,
        // 2 the order is 1, 0; sorted becomes 1, 0 and numbers 2, 5, so elements of group 5 get
        // index 1.
        for (std::size_t pos = 0; pos < order.size(); ++pos) {
            sorted[order[pos]] = pos;
            numbers[pos] = distinct[order[pos]];
        }
        model.m_aGroups.SetSize(distinct.size());
        for (std::size_t k = 0; k < numbers.size(); ++k) {
            DemV::CGroupSet& g = model.m_aGroups[k];
            // The id keeps the kernel's number, while elements refer to the group by its index in
            // this array.
            g.m_iId = numbers[k];
            g.m_iMat = 0;
            // A group without a recorded name is named by its digits, which Host_Group_Number can
            // read back as the same number.
            const auto named = Host_Group_Names().find(numbers[k]);
            g.m_strName = named != Host_Group_Names().end() ? named->second : std::to_string(numbers[k]);
        }
        for (std::size_t i = 0; i < entryOfElem.size() && i < model.m_aElems.size(); ++i) {
            // The cast gives null for an empty row or another kind of object, which is then left
            // as it is.
            if (auto* elem = dynamic_cast<DemV::CElem*>(model.m_aElems[i]))
                elem->m_iGroup = static_cast<int>(sorted[entryOfElem[i]]);
        }
        // Runs on across the elements: with eight to an element, the ninth particle's group goes
        // into the first slot of the second element.
        std::size_t particle = 0;
        for (uint64_t r = 0; r < HostRunCount[RunParticle]; ++r) {
            auto* elem = dynamic_cast<DemV::CElemPar*>(model.m_aElems[Host_Run_First(RunParticle) + r]);
            if (!elem) continue;
            int* groups = elem->GetNodeGrpNo();
            for (unsigned k = 0; k < elem->GetNodeCount() && particle < particleEntries.size(); ++k)
                groups[k] = static_cast<int>(sorted[particleEntries[particle++]]);
        }
        const uint64_t gasRow = Host_Run_First(RunShockWave);
        for (std::size_t r = 0; r < gasEntries.size(); ++r)
            if (auto* elem = dynamic_cast<DemV::CElem*>(model.m_aElems[gasRow + r]))
                elem->m_iGroup = static_cast<int>(sorted[gasEntries[r]]);
    }
    // Sent only after the section is released, and left to Set_Mesh_To_Host when this call is part
    // of an upload.
    if (!g_inMeshUpload && HostHasMesh()) NotifyHostModelChanged();
    return 0;
}

// Renames each host group that bears the old name and records the new name for its kernel group,
// so that the next Set_Group_To_Host uses it again. The change notice goes out even when no group
// matched.
int Reset_Group_Name_To_Host(std::string oldName, std::string newName) {
    if (HostOutputMode != 1 || !Host_Model) return 0;
    {
        std::lock_guard<std::recursive_mutex> lock(Host_Model->m_cs2);
        for (std::size_t k = 0; k < Host_Model->m_aGroups.size(); ++k) {
            DemV::CGroupSet& g = Host_Model->m_aGroups[k];
            if (g.m_strName != oldName) continue;
            // Must come before the name is changed, because the number is read from the current
            // name: a group at index 0 named "5" is kernel group 5, but once it is called "rock"
            // the lookup would give 1.
            Host_Group_Names()[Host_Group_Number(static_cast<int>(k))] = newName;
            g.m_strName = newName;
        }
    }
    NotifyHostModelChanged();
    return 0;
}

// Only drops the contacts held by the host model; none are sent, and the result is 0 with or
// without a host.
int Set_Contact_To_Host() {
    if (Host_Model) Host_Model->ReleaseContacts();
    return 0;
}
