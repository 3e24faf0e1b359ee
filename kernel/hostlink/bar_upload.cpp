// The bars made since the last mesh upload, appended to the host model's bar run: the nodes and
// segments a whole upload would give them, without rebuilding the rest of the host model.
#include "kernel/hostlink/bar_upload.h"

#include <mutex>

#include "kernel/bars/bars.h"
#include "kernel/core/message_table.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/hostlink/host_link.h"
#include "kernel/hostlink/mesh_upload.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "kernel/seepage/frac_seepage.h"
#include "runtime/document/disp_ctrl.h"
#include "runtime/document/notify_channel.h"
#include "runtime/model/elements.h"
#include "runtime/model/model.h"

namespace {

using kelmor::Hook;

// The cycle count and time of the last whole upload made here: a cycle since may have changed
// what the host shows of the blocks and bars.
bool g_uploaded = false;
int32_t g_uploadIter = 0;
double g_uploadTime = 0.0;

// The host node of bar node 0: after the block nodes, the fracture-seepage nodes and the
// rigid-face vertices.
uint64_t Bar_Node_First() {
    uint64_t n = Node_Vector.size() + Frac_Model().Nodes.size();
    for (const RigidFace& f : Rigid_Face_Set.Faces) n += f.Vertices.size();
    return n;
}

// The host group position of a kernel group number, or -1 when the host has no such group.
int Host_Group_Position(const DemV::ZOzi& model, int32_t group) {
    for (std::size_t k = 0; k < model.m_aGroups.size(); ++k)
        if (model.m_aGroups[k].m_iId == group) return static_cast<int>(k);
    return -1;
}

// True when the host model holds the runs a whole upload would give it, less the bar segments
// and nodes beyond the uploaded ones, and nothing follows the bar run: every run after it is
// empty and stays so; no cycle ran and no results were published since the host was current,
// and the bars it holds have not changed.
bool Appendable(const DemV::ZOzi& model, uint64_t barNodes, uint64_t barSegments) {
    using namespace kelmor;
    const bool noCycles = (g_uploaded && Iter_Now == g_uploadIter && Time_Now == g_uploadTime) ||
                          (Iter_Now == 0 && Time_Now == 0.0);
    const uint64_t first = Bar_Node_First();
    const bool noBarsYet = HostRunCount[RunBarSegment] == 0 && model.m_aNodes.size() == first;
    if (!noCycles || ResultsPublished || (Bar_Host_Changed && !noBarsYet)) return false;
    for (int run : {static_cast<int>(RunLink), static_cast<int>(RunFractureFlag),
                    static_cast<int>(RunParticle), static_cast<int>(RunShockWave)})
        if (HostRunCount[run] != 0) return false;
    if (Call_Hook<Hook::Link_Record_Count>() != 0 || Particle_Record_Count() != 0 ||
        Gas_Host_Elements() != 0 || Fracture_Flags_On())
        return false;
    uint64_t rigidRows = 0;
    for (const RigidFace& f : Rigid_Face_Set.Faces) rigidRows += Rigid_Face_Host_Rows(f);
    if (HostRunCount[RunSolid] != Solid_Run_Count() ||
        HostRunCount[RunFracSeepage] != Frac_Model().Elems.size() || HostRunCount[RunRigidFace] != rigidRows)
        return false;
    if (model.m_aElems.size() != Host_Run_Total() || HostRunCount[RunBarSegment] > barSegments) return false;
    return model.m_aNodes.size() >= first && model.m_aNodes.size() - first <= barNodes;
}

}  // namespace

int Append_Bars_To_Host() {
    if (HostOutputMode != 1 || !Host_Model) return 0;
    using namespace kelmor;
    const uint64_t barNodes = Call_Hook<Hook::Bar_Node_Record_Count>();
    const uint64_t barSegments = static_cast<uint64_t>(Call_Hook<Hook::CellGrid_Bar_Count>());
    const auto record = Kernel_Modules().GetHook<Hook::Bar_Host_Segment>();
    bool appended = false;
    {
        DemV::CModelWriteLock lock(*Host_Model);
        DemV::ZOzi& model = *Host_Model;
        if (record && Appendable(model, barNodes, barSegments)) {
            const uint64_t first = Bar_Node_First();
            const uint64_t fromNode = model.m_aNodes.size() - first;
            const uint64_t fromSegment = HostRunCount[RunBarSegment];
            // The new segments must use the new nodes only, and their groups must be known.
            bool fits = true;
            std::vector<int> groups;
            groups.reserve(barSegments - fromSegment);
            for (uint64_t i = fromSegment; i < barSegments && fits; ++i) {
                uint64_t n[2] = {0, 0};
                uint8_t live = 0;
                int32_t group = 0;
                fits = record(i, n, &live, &group) && n[0] >= fromNode && n[1] >= fromNode &&
                       n[0] < barNodes && n[1] < barNodes;
                const int position = fits ? Host_Group_Position(model, group) : -1;
                fits = fits && position >= 0;
                groups.push_back(position);
            }
            if (fits) {
                std::lock_guard<std::recursive_mutex> nodesLock(model.m_cs1);
                std::lock_guard<std::recursive_mutex> elemsLock(model.m_cs2);
                for (uint64_t b = fromNode; b < barNodes; ++b) {
                    double c[3] = {0, 0, 0};
                    Call_Hook<Hook::Bar_Node_Coord>(b, c);
                    model.m_aNodes.push_back(real3<double>{c[0], c[1], c[2]});
                }
                model.SetDefaultTag(Kernel_Text(Msg_Tag_Bar));
                for (uint64_t i = fromSegment; i < barSegments; ++i) {
                    DemV::CElemBar2* bar = Host_Two_Node_Element(record, i, first);
                    bar->m_iGroup = groups[i - fromSegment];
                    model.m_aElems.push_back(bar);
                }
                HostRunCount[RunBarSegment] = barSegments;
                model.ReleaseContacts();
                model.NoteElementsChanged();
                appended = true;
                g_uploaded = true;
                g_uploadIter = Iter_Now;
                g_uploadTime = Time_Now;
                Bar_Host_Changed = false;
            }
        }
    }
    if (!appended) {
        const int result = Set_Mesh_To_Host();
        g_uploaded = result == 0;
        g_uploadIter = Iter_Now;
        g_uploadTime = Time_Now;
        Bar_Host_Changed = false;
        return result;
    }
    // The view is rebuilt once for the changes of a command, not for each bar.
    if (Host_Tree) Host_Tree->NotifyExtCall(NotifyModelChangedLater, 0);
    return 0;
}

namespace {

void Forget_Upload() {
    g_uploaded = false;
    g_uploadIter = 0;
    g_uploadTime = 0.0;
}

}  // namespace

KELMOR_MODULE(bar_upload) {
    modules.AddLoadReset("bar_upload", &Forget_Upload);
    modules.SetHook<kelmor::Hook::Append_Bars_To_Host>(&Append_Bars_To_Host);
}
