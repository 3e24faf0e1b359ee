/*
 * Turns a plot request into one number per element corner in the host's property buffer, then
 * commits the buffer as a plot step. Plot_Info_To_Host checks the type and its switch, wraps the
 * buffer in SolidSlots and hands it to one filler: value readers for elements, nodes, faces and
 * springs, or a boundary marker. Buffer row i stands for Elem_Vector[i], so the mesh must have
 * been uploaded in that order. A filler that returns -1 stops the commit, though slots it has
 * already written keep their new values.
 */
#include "kernel/hostlink/plot_requests.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/conditions/air_blast.h"
#include "kernel/conditions/time_history_loads.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/core/model_values.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/hostlink/host_link.h"
#include "kernel/hostlink/mesh_upload.h"
#include "kernel/hostlink/result_publication.h"
#include "platform/numbers.h"

using namespace kelmor;

namespace {

// The plot types in the order they are compared.
const char* const kPlotTypes[] = {"Elem",      "Node",       "PoreSeepage", "HeatCond",       "ElemFace",
                                  "Interface", "RdFaceElem", "DynaBound",   "ShockWaveBound", "Particle",
                                  "Bar",       "BarElem",    "BarNode",     "Link",           "FSElem",
                                  "FSNode",    "TranFace",   "SkWave"};

// The solid run's host records: host element i is kernel element i, slot s its s-th node.
struct SolidSlots {
    UnivPropVar* buffer;
    uint64_t rows;
    // Steps by whole records to row elem and returns a reference, so callers can assign, add or
    // pass the slot's address to a reader. Nothing is range-checked here: elem must be below
    // Count() and slot below 8.
    double& At(std::size_t elem, int slot) {
        return reinterpret_cast<UnivPropVar*>(reinterpret_cast<unsigned char*>(buffer) +
                                              elem * sizeof(UnivPropVar))
            ->Value(0, slot);
    }
    // The smallest of three sizes, so a row is valid in the buffer, in the uploaded solid run and
    // in Elem_Vector at once. With 100 rows, 80 uploaded solids and 90 kernel elements it gives
    // 80, and the last ten elements are left out.
    std::size_t Count() const {
        return static_cast<std::size_t>(
            std::min<uint64_t>({rows, HostRunCount[RunSolid], static_cast<uint64_t>(Elem_Vector.size())}));
    }
    // Clears eight slots per solid row, also those past an element's own vertex count. Rows after
    // the solid run stay untouched.
    void Zero() {
        for (std::size_t i = 0; i < Count(); ++i)
            for (int s = 0; s < 8; ++s) At(i, s) = 0.0;
    }
};

// Weight of one face value at a node: 0.5 for planar elements (two edges per node), 1/3 else.
double FaceWeight(const BlockElement* e) {
    // The weight is fixed by element type, not by how many faces really contributed. A quad corner
    // between edges with values 3 and 5 gets 0.5 * 3 + 0.5 * 5 = 4; if the second edge is skipped
    // it gets 1.5, not 3.
    return e->ElemType <= 4 ? 0.5 : 1.0 / 3.0;
}

// Boundary membership of "DynaBound": 1 in the slots of the boundary's nodes (every element)
// or of its faces' nodes (the face's own element only).
int Plot_DynaBound(SolidSlots& slots, const std::string& name, int n) {
    // Clearing comes before the name and number are checked, so a refused request also leaves the
    // solid rows at 0. The FaceForce branch depends on it, as it writes only the slots it hits.
    slots.Zero();
    if (name == "Velocity" || name == "Force") {
        const bool velocity = name == "Velocity";
        const std::vector<DynaBound>& bounds = velocity ? DynaVelBounds : DynaForceBounds;
        const int32_t count = velocity ? DynaVelBoundCount : DynaForceBoundCount;
        // n counts from 1. It is held against both the counter and the vector's size, so bounds[n
        // - 1] below is a valid entry.
        if (n < 1 || n > count || static_cast<std::size_t>(n) > bounds.size()) {
            Kernel_MessageBox(velocity ? "动态速度边界的ID号小于1或超过了最大ID号，请检查!"
                                       : "动态节点力边界的ID号小于1或超过了最大ID号，请检查!");
            return -1;
        }
        // One flag per node id, with an extra entry so that ids from 1 to Total_Node_Num index it
        // directly. Marking by id first spares a search of the boundary's node list for each
        // element corner.
        std::vector<char> marked(static_cast<std::size_t>(Total_Node_Num) + 1, 0);
        for (const BlockNode* node : bounds[static_cast<std::size_t>(n - 1)].Nodes)
            if (node && node->Id >= 1 && node->Id <= Total_Node_Num)
                marked[static_cast<std::size_t>(node->Id)] = 1;
        // The test goes by node id, so a boundary node shared by four elements shows 1 in all four
        // of their rows.
        for (std::size_t i = 0; i < slots.Count(); ++i) {
            const BlockElement* e = Elem_Vector[i];
            for (int s = 0; s < e->TotalVertex && s < 8; ++s) {
                const int32_t id = e->Nodes[s]->Id;
                slots.At(i, s) =
                    id >= 1 && id <= Total_Node_Num && marked[static_cast<std::size_t>(id)] ? 1.0 : 0.0;
            }
        }
        return 0;
    }
    if (name == "FaceForce") {
        if (n < 1 || n > DynaFaceBoundCount || static_cast<std::size_t>(n) > DynaFaceBounds.size()) {
            Kernel_MessageBox("动态面力边界的ID号小于1或超过了最大ID号，请检查!");
            return -1;
        }
        const DynaFaceBound& bound = DynaFaceBounds[static_cast<std::size_t>(n - 1)];
        // Elems and FaceIds are parallel lists; the loop ends with the shorter one.
        for (std::size_t k = 0; k < bound.Elems.size() && k < bound.FaceIds.size(); ++k) {
            const BlockElement* e = bound.Elems[k];
            // Element ids count from 1 in Elem_Vector order, so the row is Id - 1. Elements
            // outside the filled rows are passed over.
            if (!e || e->Id < 1 || static_cast<std::size_t>(e->Id) > slots.Count()) continue;
            const int32_t f = bound.FaceIds[k];
            if (f < 0 || f >= e->TotalFace) continue;
            const ElemFace& face = e->Faces[f];
            // A face stores its corners as local node positions, which serve directly as slot
            // numbers. The 1 is assigned, not added, so a corner shared by two loaded faces still
            // reads 1.
            for (int p = 0; p < face.NodeCount; ++p)
                if (face.Nodes[p] >= 0 && face.Nodes[p] < 8)
                    slots.At(static_cast<std::size_t>(e->Id - 1), face.Nodes[p]) = 1.0;
        }
        return 0;
    }
    Kernel_MessageBox(tovrix::FormatC("不存在%s这样的动态边界供绘制!", name.c_str()));
    return -1;
}

// A shock-wave boundary quantity in the slots of its faces' nodes; a later boundary wins.
int Plot_ShockWaveBound(SolidSlots& slots, const std::string& name) {
    slots.Zero();
    // The name selects a reader once, ahead of the loops. The pointer stays null for an unknown
    // name, which is how the refusal below is recognised.
    double (*quantity)(const ShockWaveBound&) = nullptr;
    if (name == "IfSet")
        quantity = [](const ShockWaveBound&) { return 1.0; };
    else if (name == "Mass")
        quantity = [](const ShockWaveBound& b) { return b.Mass; };
    else if (name == "BeginTime")
        quantity = [](const ShockWaveBound& b) { return b.BeginTime; };
    else if (name == "ExpIndex")
        quantity = [](const ShockWaveBound& b) { return b.ExpIndex; };
    else if (name == "SoundVel")
        quantity = [](const ShockWaveBound& b) { return b.SoundVel; };
    if (!quantity) {
        Kernel_MessageBox(tovrix::FormatC("不存在%s这样的冲击波边界供绘制!", name.c_str()));
        return -1;
    }
    for (const ShockWaveBound& b : ShockWaveBoundTable) {
        for (std::size_t k = 0; k < b.ElemIndex.size() && k < b.FaceIndex.size(); ++k) {
            // ElemIndex counts from 0 and is itself the row, unlike the element ids used for face
            // forces, which need 1 taken off.
            const int32_t elem = b.ElemIndex[k];
            if (elem < 0 || static_cast<std::size_t>(elem) >= slots.Count()) continue;
            const BlockElement* e = Elem_Vector[static_cast<std::size_t>(elem)];
            if (b.FaceIndex[k] < 0 || b.FaceIndex[k] >= e->TotalFace) continue;
            const ElemFace& face = e->Faces[b.FaceIndex[k]];
            for (int p = 0; p < face.NodeCount; ++p)
                if (face.Nodes[p] >= 0 && face.Nodes[p] < 8)
                    slots.At(static_cast<std::size_t>(elem), face.Nodes[p]) = quantity(b);
        }
    }
    return 0;
}

// Fills the solid run for the element-wise types; -1 as soon as a reader refuses.
int Fill_Solid(SolidSlots& slots, const std::string& type, const char* name, int component) {
    // Rows are filled in order and a refusal returns at once, so the rows before the refused one
    // already hold the new quantity.
    for (std::size_t i = 0; i < slots.Count(); ++i) {
        const BlockElement* e = Elem_Vector[i];
        const int64_t number = static_cast<int64_t>(i) + 1;
        const int nodes = std::min<int>(e->TotalVertex, 8);
        if (type == "Elem") {
            double v = 0.0;
            if (GetElementValue(number, name, component, &v) != 0) return -1;
            for (int s = 0; s < nodes; ++s) slots.At(i, s) = v;
        } else if (type == "Node") {
            // The reader writes straight into the slot. A node shared by several elements is read
            // again for each of them, since every row keeps its own copy.
            for (int s = 0; s < nodes; ++s)
                if (GetNodeValue(e->Nodes[s]->Id, name, component, &slots.At(i, s)) != 0) return -1;
        } else if (type == "TranFace") {
            // This kernel holds no transfer faces: every node slot is 0.
            for (int s = 0; s < 8; ++s) slots.At(i, s) = 0.0;
        } else {  // "ElemFace" and "Interface": weighted sums of the face (spring) values at each node
            // The slots must start at 0 because the face values are added up below. It also means
            // rigid elements, skipped next for "Interface", show 0.
            for (int s = 0; s < 8; ++s) slots.At(i, s) = 0.0;
            const bool springs = type == "Interface";
            if (springs && e->IfRigid) continue;
            const double w = FaceWeight(e);
            for (int32_t f = 0; f < e->TotalFace; ++f) {
                const ElemFace& face = e->Faces[f];
                // For springs, only faces with IfFree equal to 1 and at least one node contribute.
                if (springs && (face.IfFree != 1 || face.NodeCount < 1)) continue;
                double v = 0.0;
                // A face value is read once and shared by all corners of that face; for springs, v
                // is read afresh at each corner instead. The reader takes element and face numbers
                // counted from 1.
                if (!springs && GetElementFaceValue(number, f + 1, name, component, &v) != 0) return -1;
                for (int p = 0; p < face.NodeCount; ++p) {
                    if (face.Nodes[p] < 0 || face.Nodes[p] >= 8) continue;
                    if (springs) {
                        if (!face.Springs[p]) continue;
                        if (GetSpringValue(face.Springs[p]->Id, name, component, &v) != 0) return -1;
                    }
                    slots.At(i, face.Nodes[p]) += w * v;
                }
            }
        }
    }
    return 0;
}

}  // namespace

// Returns 0 when the request is accepted, also with no buffer bound, and -1 after a refusal. Type
// names must match exactly, including case.
int Plot_Info_To_Host(std::string type, std::string name, int component) {
    UnivPropVar* buffer = Host_UnivProp_Buffer();
    bool known = false;
    for (const char* t : kPlotTypes) known = known || type == t;
    if (!known) {
        Kernel_MessageBox(tovrix::FormatC("没有%s这样的绘制类型供显示!", type.c_str()));
        return -1;
    }
    // The switches are tested before the buffer is looked at, so a request for a module that is
    // off is refused even when no host is bound.
    if (type == "PoreSeepage" && Config_PoreSeepage != 1) {
        Kernel_MessageBox("Error! Pore seepage model option \"Config_PoreSeepage\" should be opened first.");
        return -1;
    }
    if (type == "HeatCond" && Config_Heat != 1) {
        Kernel_MessageBox("热传导开关Config_Heat未打开!");
        return -1;
    }
    // Zero rows without a buffer make Count() 0, so the fill loops would have nothing to visit.
    SolidSlots slots{buffer, buffer ? Host_Result_Buffers.UnivPropRows : 0};
    int result = 0;
    if (!buffer) {
        result = 0;  // not bound: nothing to fill
    } else if (type == "Elem" || type == "Node" || type == "ElemFace" || type == "Interface" ||
               type == "TranFace") {
        result = Fill_Solid(slots, type, name.c_str(), component);
    } else if (type == "DynaBound") {
        result = Plot_DynaBound(slots, name, component);
    } else if (type == "ShockWaveBound") {
        result = Plot_ShockWaveBound(slots, name);
    } else if (type == "PoreSeepage" || type == "HeatCond") {
        // Switched on, but the seepage and heat modules are not part of this kernel.
        Kernel_MessageBox("Error! \"" + type +
                          "\" values are not available: the module is not part of this kernel.");
        result = -1;
    }
    // The rigid-face, particle, bar, link, fracture-seepage and gas runs are empty in this
    // kernel's uploads: nothing is written for their types.
    if (result != 0) return -1;
    // Reached only with result 0, so a partly filled buffer is not committed as a step. A known
    // type without a branch above also arrives here and commits.
    if (buffer) Commit_Plot_Step(name.c_str());
    return 0;
}
