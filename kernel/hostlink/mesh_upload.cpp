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
#include "kernel/hostlink/host_link.h"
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
std::string g_deferredRefusal;

void NotifyHostModelChanged() {
    if (Host_Tree) Host_Tree->NotifyExtCall(NotifyModelChanged, 0);
}

bool HostHasMesh() {
    return Host_Model && !Host_Model->m_aNodes.empty() && !Host_Model->m_aElems.empty();
}

// Shows a refusal now, or after the upload's sections are released.
void Refuse(const char* text) {
    if (g_inMeshUpload)
        g_deferredRefusal = text;
    else
        Kernel_MessageBox(text);
}

template <class E>
E* NewElem() {
    return new E();
}

// The runtime element of a kernel block type; null for a type the host cannot show.
DemV::CElem* NewSolidElem(int32_t typeCode) {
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
        default:
            return nullptr;  // pyramids need the meshing plug-in's class, not present here
    }
}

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

}  // namespace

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

bool Fracture_Flags_On() {
    return Elem_List.first && (Config_Crack_Show == 1 || Elem_List.first->ElemType < 5);
}

bool Is_Fracture_Flag_Face(const BlockElement* elem, int face) {
    const ElemFace& f = elem->Faces[face];
    return f.IfFree && f.NodeCount > 0 && f.Springs[0] != nullptr;
}

int Fracture_Flag_Edges(const BlockElement* elem, int face) {
    const int n = elem->Faces[face].NodeCount;
    return n == 2 ? 1 : n;
}

}  // namespace kelmor

using namespace kelmor;

KELMOR_MODULE(mesh_upload) {
    modules.SetHook<kelmor::Hook::Set_Mesh_To_Host>(&Set_Mesh_To_Host);
    modules.SetHook<kelmor::Hook::Set_Group_To_Host>(&Set_Group_To_Host);
}

int Set_Mesh_To_Host() {
    if (HostOutputMode != 1 || !Host_Model) return 0;
    int result = 0;
    {
        DemV::CModelWriteLock lock(*Host_Model);
        g_inMeshUpload = true;
        g_deferredRefusal.clear();
        Host_Model->ReleaseContacts();
        Host_Model->ReleaseElements();
        Host_Model->m_aNodes.Clear();
        Host_Model->m_aGroups.Clear();
        HostRunCount[RunSolid] = Solid_Run_Count();
        Set_Node_To_Host();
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
        Kernel_MessageBox(g_deferredRefusal);
        g_deferredRefusal.clear();
        return -1;
    }
    if (HostHasMesh()) NotifyHostModelChanged();
    return 0;
}

int Set_Node_To_Host() {
    if (!Host_Model) return 0;
    std::lock_guard<std::recursive_mutex> lock(Host_Model->m_cs1);
    DemV::CNodeArray& nodes = Host_Model->m_aNodes;
    nodes.Clear();
    // Block nodes, the fracture-seepage nodes, then one node per particle at its reference
    // centre; the rigid-face, bar and gas node runs belong to modules this kernel does not hold yet.
    const uint64_t particles = Particle_Record_Count();
    const std::vector<FracSeepageNode>& fracNodes = Frac_Model().Nodes;
    const std::size_t beforeParticles = Node_Vector.size() + fracNodes.size();
    nodes.SetSize(beforeParticles + particles);
    for (std::size_t i = 0; i < Node_Vector.size(); ++i) {
        const BlockNode* n = Node_Vector[i];
        nodes[i] = real3<double>{n->Coord0[0], n->Coord0[1], n->Coord0[2]};
    }
    for (std::size_t i = 0; i < fracNodes.size(); ++i) {
        const double* c = fracNodes[i].Coord;
        nodes[Node_Vector.size() + i] = real3<double>{c[0], c[1], c[2]};
    }
    for (uint64_t p = 0; p < particles; ++p) {
        double c[3] = {0, 0, 0}, r = 0.0;
        int32_t group = 0;
        kelmor::Call_Hook<kelmor::Hook::Particle_Host_Record>(p, c, &r, &group);
        nodes[beforeParticles + p] = real3<double>{c[0], c[1], c[2]};
    }
    return 0;
}

int Set_Element_To_Host() {
    if (!Host_Model) return 0;
    const char* refusal = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(Host_Model->m_cs2);
        DemV::ZOzi& model = *Host_Model;
        model.ReleaseElements();

        const uint64_t solid = Solid_Run_Count();
        for (uint64_t& c : HostRunCount) c = 0;
        HostRunCount[RunSolid] = solid;
        HostRunCount[RunFracSeepage] = Frac_Model().Elems.size();
        HostRunCount[RunFractureFlag] = CountFractureFlags(solid);
        HostRunCount[RunParticle] =
            (Particle_Record_Count() + ParticlesPerHostElement - 1) / ParticlesPerHostElement;
        const uint64_t total = Host_Run_Total();
        model.m_aElems.assign(total, nullptr);

        const uint64_t nodeCount = model.m_aNodes.size();
        auto nodeIndex = [nodeCount](int32_t id) {
            // Kernel node id n is host node n-1; an id outside the uploaded nodes is refused.
            return (id >= 1 && static_cast<uint64_t>(id) <= nodeCount) ? static_cast<unsigned>(id - 1) : ~0u;
        };

        uint64_t row = 0;
        if (solid) model.SetDefaultTag(Kernel_Text(kRunTagText[RunSolid]));
        for (uint64_t r = 0; r < solid && !refusal; ++r) {
            const BlockElement* e = Elem_Vector[r];
            std::unique_ptr<DemV::CElem> elem(NewSolidElem(e->ElemType));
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
            if (!refusal) model.m_aElems[row++] = elem.release();
        }

        if (!refusal && HostRunCount[RunFracSeepage]) {
            row = Host_Run_First(RunFracSeepage);
            model.SetDefaultTag(Kernel_Text(kRunTagText[RunFracSeepage]));
            const unsigned first = static_cast<unsigned>(Node_Vector.size());
            for (const FracSeepageElem& e : Frac_Model().Elems) {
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
        if (!refusal && HostRunCount[RunFractureFlag]) {
            row = Host_Run_First(RunFractureFlag);
            model.SetDefaultTag(Kernel_Text(kRunTagText[RunFractureFlag]));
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
                        seg->m_nNode[0] = nodeIndex(e->NodeIds[face.Nodes[k]]);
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
            const uint64_t blockNodes = Node_Vector.size() + Frac_Model().Nodes.size();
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
                    elem->GetNodeGrpNo()[k] = group;
                }
                model.m_aElems[row++] = elem;
            }
        }
        if (refusal) {
            // No reader may meet an empty entry: the refused upload leaves no elements.
            model.ReleaseElements();
            for (uint64_t& c : HostRunCount) c = 0;
        }
    }
    if (refusal) {
        Refuse(refusal);
        return -1;
    }
    return 0;
}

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
        std::vector<std::size_t> entryOfElem;  // position in L per host element
        entryOfElem.reserve(model.m_aElems.size());
        std::unordered_map<int32_t, std::size_t> positionOf;
        auto entry = [&distinct, &positionOf](int32_t group) {
            const auto [it, added] = positionOf.emplace(group, distinct.size());
            if (added) distinct.push_back(group);
            return it->second;
        };
        const uint64_t solid = HostRunCount[RunSolid];
        for (uint64_t r = 0; r < solid; ++r) entryOfElem.push_back(entry(Elem_Vector[r]->Group));
        if (HostRunCount[RunFracSeepage])
            for (const FracSeepageElem& e : Frac_Model().Elems) entryOfElem.push_back(entry(e.Group));
        if (HostRunCount[RunFractureFlag]) {
            for (uint64_t r = 0; r < solid; ++r) {
                const BlockElement* e = Elem_Vector[r];
                if (e->IfRigid) continue;
                for (int f = 0; f < e->TotalFace; ++f) {
                    if (!Is_Fracture_Flag_Face(e, f)) continue;
                    const std::size_t g = entry(e->Group);
                    for (int k = 0; k < Fracture_Flag_Edges(e, f); ++k) entryOfElem.push_back(g);
                }
            }
        }

        // Sorted position of every entry: ascending numbers (they are distinct).
        std::vector<std::size_t> order(distinct.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&distinct](std::size_t a, std::size_t b) { return distinct[a] < distinct[b]; });
        std::vector<std::size_t> sorted(distinct.size());
        std::vector<int32_t> numbers(distinct.size());
        for (std::size_t pos = 0; pos < order.size(); ++pos) {
            sorted[order[pos]] = pos;
            numbers[pos] = distinct[order[pos]];
        }
        model.m_aGroups.SetSize(distinct.size());
        for (std::size_t k = 0; k < numbers.size(); ++k) {
            DemV::CGroupSet& g = model.m_aGroups[k];
            g.m_iId = numbers[k];
            g.m_iMat = 0;
            g.m_strName = std::to_string(numbers[k]);
        }
        for (std::size_t i = 0; i < entryOfElem.size() && i < model.m_aElems.size(); ++i) {
            if (auto* elem = dynamic_cast<DemV::CElem*>(model.m_aElems[i]))
                elem->m_iGroup = static_cast<int>(sorted[entryOfElem[i]]);
        }
    }
    if (!g_inMeshUpload && HostHasMesh()) NotifyHostModelChanged();
    return 0;
}

int Reset_Group_Name_To_Host(std::string oldName, std::string newName) {
    if (HostOutputMode != 1 || !Host_Model) return 0;
    {
        std::lock_guard<std::recursive_mutex> lock(Host_Model->m_cs2);
        for (DemV::CGroupSet& g : Host_Model->m_aGroups)
            if (g.m_strName == oldName) g.m_strName = newName;
    }
    NotifyHostModelChanged();
    return 0;
}

int Set_Contact_To_Host() {
    if (Host_Model) Host_Model->ReleaseContacts();
    return 0;
}
