/*
 * Writes one named quantity of the model into the host's result variable and publishes it as a
 * plot step. Plot_Info_To_Host checks the request, copies the host records into a draft, lets the
 * filler for the plot type write there, and copies the draft back only when the filler succeeds.
 * Fillers for solid elements write through SolidSlots, where row i is element i; the other types
 * go through RunSlots, whose rows start at their run's first host element and must be walked in
 * the order the mesh was uploaded. Most values come from the by-name getters, and a refusal by one
 * of them ends the whole request.
 */
#include "kernel/solver/plot_requests.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "kernel/bars/bar_records.h"
#include "kernel/bars/bars.h"
#include "kernel/bars/links.h"
#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/conditions/air_blast.h"
#include "kernel/conditions/time_history_loads.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/contacts/transfer_faces.h"
#include "kernel/core/accepted_names.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/gas/gas_values.h"
#include "kernel/gas/shock_wave_solver.h"
#include "kernel/hostlink/host_link.h"
#include "kernel/hostlink/mesh_upload.h"
#include "kernel/hostlink/result_publication.h"
#include "kernel/particles/particle_props.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "kernel/rigidfaces/rigid_face_values.h"
#include "kernel/seepage/frac_seepage.h"
#include "kernel/seepage/heat_conduction.h"
#include "kernel/seepage/pore_seepage.h"
#include "kernel/solver/model_values.h"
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
    // Returns a reference into the buffer without a range check: callers keep elem below Count()
    // and slot below 8.
    double& At(std::size_t elem, int slot) {
        return reinterpret_cast<UnivPropVar*>(reinterpret_cast<unsigned char*>(buffer) +
                                              elem * sizeof(UnivPropVar))
            ->Value(0, slot);
    }
    // The smallest of the three lengths keeps both the buffer and Elem_Vector in range. With 100
    // rows, 80 uploaded solid elements and 90 kernel elements, 80 are filled.
    std::size_t Count() const {
        return static_cast<std::size_t>(
            std::min<uint64_t>({rows, HostRunCount[RunSolid], static_cast<uint64_t>(Elem_Vector.size())}));
    }
    // Clears all eight slots, including those past an element's own vertices, so marks drawn by an
    // earlier request cannot show through.
    void Zero() {
        for (std::size_t i = 0; i < Count(); ++i)
            for (int s = 0; s < 8; ++s) At(i, s) = 0.0;
    }
};

// Host rows of one run of the last upload: row r of the run is host element first + r.
struct RunSlots {
    UnivPropVar* buffer;
    uint64_t rows;
    uint64_t first;
    uint64_t count;
    RunSlots(UnivPropVar* b, uint64_t bufferRows, int run)
        : buffer(b), rows(bufferRows), first(Host_Run_First(run)), count(HostRunCount[run]) {}
    // Slot s of run row r; a row beyond the variable is written nowhere.
    void Set(uint64_t r, int slot, double v) {
        const uint64_t row = first + r;
        // Fillers lean on this test: they walk their whole model and let rows past the run or the
        // variable drop out here, without limits of their own.
        if (r >= count || row >= rows || slot < 0 || slot >= 8) return;
        reinterpret_cast<UnivPropVar*>(reinterpret_cast<unsigned char*>(buffer) + row * sizeof(UnivPropVar))
            ->Value(0, slot) = v;
    }
};

// Weight of one face value at a node: 0.5 for planar elements (two edges per node), 1/3 else.
double FaceWeight(const BlockElement* e) {
    return e->ElemType <= 4 ? 0.5 : 1.0 / 3.0;
}

// Boundary membership of "DynaBound": 1 in the slots of the boundary's nodes (every element)
// or of its faces' nodes (the face's own element only).
int Plot_DynaBound_To_Host(SolidSlots& slots, const std::string& name, int n) {
    // Comes before the name and number are checked. That does no harm on a refusal, as the slots
    // belong to the caller's draft, which is then thrown away.
    slots.Zero();
    if (name == "Velocity" || name == "Force") {
        const bool velocity = name == "Velocity";
        const std::vector<DynaBound>& bounds = velocity ? DynaVelBounds : DynaForceBounds;
        const int32_t count = velocity ? DynaVelBoundCount : DynaForceBoundCount;
        // The boundary number must fit both the stored count and the actual list length, since the
        // list is indexed with it below.
        if (n < 1 || n > count || static_cast<std::size_t>(n) > bounds.size()) {
            Kernel_MessageBox(velocity ? Kernel_Tr("The ID of the dynamic velocity boundary is below 1 or "
                                                   "above the largest ID, please check!",
                                                   "动态速度边界的ID号小于1或超过了最大ID号，请检查!")
                                       : Kernel_Tr("The ID of the dynamic node force boundary is below 1 or "
                                                   "above the largest ID, please check!",
                                                   "动态节点力边界的ID号小于1或超过了最大ID号，请检查!"));
            return -1;
        }
        // One mark per node id, with entry 0 unused, so the boundary's node list is walked once
        // instead of being searched for each slot of each element.
        std::vector<char> marked(static_cast<std::size_t>(Total_Node_Num) + 1, 0);
        for (const BlockNode* node : bounds[static_cast<std::size_t>(n - 1)].Nodes)
            if (node && node->Id >= 1 && node->Id <= Total_Node_Num)
                marked[static_cast<std::size_t>(node->Id)] = 1;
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
            Kernel_MessageBox(Kernel_Tr(
                "The ID of the dynamic face force boundary is below 1 or above the largest ID, please check!",
                "动态面力边界的ID号小于1或超过了最大ID号，请检查!"));
            return -1;
        }
        const DynaFaceBound& bound = DynaFaceBounds[static_cast<std::size_t>(n - 1)];
        // Elements and face numbers are parallel lists; the walk stops at the shorter one, so a
        // face is not paired with a missing entry.
        for (std::size_t k = 0; k < bound.Elems.size() && k < bound.FaceIds.size(); ++k) {
            const BlockElement* e = bound.Elems[k];
            // The element's Id minus 1 serves as its row, so an Id outside 1 to Count() has no row
            // to mark.
            if (!e || e->Id < 1 || static_cast<std::size_t>(e->Id) > slots.Count()) continue;
            const int32_t f = bound.FaceIds[k];
            if (f < 0 || f >= e->TotalFace) continue;
            const ElemFace& face = e->Faces[f];
            // The entries of face.Nodes are vertex positions within the element and so serve
            // directly as slot numbers. Entries of 8 and above have no slot.
            for (int p = 0; p < face.NodeCount; ++p)
                if (face.Nodes[p] < 8) slots.At(static_cast<std::size_t>(e->Id - 1), face.Nodes[p]) = 1.0;
        }
        return 0;
    }
    Kernel_MessageBox(tovrix::FormatC(
        Kernel_Tr("There is no dynamic boundary %s to draw!", "不存在%s这样的动态边界供绘制!"),
        name.c_str()));
    return -1;
}

// A shock-wave boundary quantity in the slots of its faces' nodes; a later boundary wins.
int Plot_ShockWaveBound_To_Host(SolidSlots& slots, const std::string& name) {
    slots.Zero();
    // Chosen once before the walk. It stays null for an unknown name, which is how the refusal
    // below recognises one.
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
        Kernel_MessageBox(tovrix::FormatC(
            Kernel_Tr("There is no shock wave boundary %s to draw!", "不存在%s这样的冲击波边界供绘制!"),
            name.c_str()));
        return -1;
    }
    // Boundaries are drawn in table order by plain assignment: where two with Mass 5 and then 8
    // cover the same face, its slots show 8. Only the face's own element is written, so a
    // neighbour sharing those nodes keeps 0.
    for (const ShockWaveBound& b : ShockWaveBoundTable) {
        for (std::size_t k = 0; k < b.ElemIndex.size() && k < b.FaceIndex.size(); ++k) {
            // This index is 0-based and is the row itself, unlike the 1-based Id used for the
            // dynamic face boundaries.
            const int32_t elem = b.ElemIndex[k];
            if (elem < 0 || static_cast<std::size_t>(elem) >= slots.Count()) continue;
            const BlockElement* e = Elem_Vector[static_cast<std::size_t>(elem)];
            if (b.FaceIndex[k] < 0 || b.FaceIndex[k] >= e->TotalFace) continue;
            const ElemFace& face = e->Faces[b.FaceIndex[k]];
            for (int p = 0; p < face.NodeCount; ++p)
                if (face.Nodes[p] < 8) slots.At(static_cast<std::size_t>(elem), face.Nodes[p]) = quantity(b);
        }
    }
    return 0;
}

// Fills the solid run for the element-wise types; -1 as soon as a reader refuses.
int Fill_Solid(SolidSlots& slots, const std::string& type, const char* name, int component) {
    for (std::size_t i = 0; i < slots.Count(); ++i) {
        const BlockElement* e = Elem_Vector[i];
        // The by-name readers count from 1, while the slots count from 0.
        const int64_t number = static_cast<int64_t>(i) + 1;
        // A host record has eight slots, so further vertices are not shown.
        const int nodes = std::min<int>(e->TotalVertex, 8);
        if (type == "Elem") {
            double v = 0.0;
            // Read once per element and repeated in its vertex slots. Slots past the last vertex
            // are not written here and keep what the copied record held.
            if (GetElementValue(number, name, component, &v) != 0) return -1;
            for (int s = 0; s < nodes; ++s) slots.At(i, s) = v;
        } else if (type == "Node") {
            // The node's Id is passed as its position in Node_Vector, so the two numberings must
            // agree. A node shared by several elements is read again for each of them.
            for (int s = 0; s < nodes; ++s)
                if (GetNodeValue(e->Nodes[s]->Id, name, component, &slots.At(i, s)) != 0) return -1;
        } else {  // "ElemFace" and "Interface": weighted sums of the face (spring) values at each node
            // The face and spring values are added up below, so the slots have to start from 0
            // rather than from the previous plot.
            for (int s = 0; s < 8; ++s) slots.At(i, s) = 0.0;
            const bool springs = type == "Interface";
            // Skipped only after the clearing, so a rigid element shows 0 and not an older value.
            if (springs && e->IfRigid) continue;
            const double w = FaceWeight(e);
            for (int32_t f = 0; f < e->TotalFace; ++f) {
                const ElemFace& face = e->Faces[f];
                // Faces given springs because their neighbour is missing or has no model are left out.
                if (springs && (face.IfFree != 1 || face.IfBroken || face.NodeCount < 1)) continue;
                // For faces this holds one value that is spread to all the face's nodes; for
                // springs it is read anew at each node.
                double v = 0.0;
                // The test on springs comes first, so the face reader is not called at all for an
                // interface plot, whose names belong to another vocabulary.
                if (!springs && GetElementFaceValue(number, f + 1, name, component, &v) != 0) return -1;
                for (int p = 0; p < face.NodeCount; ++p) {
                    if (face.Nodes[p] >= 8) continue;
                    if (springs) {
                        // A face node without a spring adds nothing, and the weight is not
                        // adjusted for it.
                        if (!face.Springs()[p]) continue;
                        if (GetSpringValue(face.Springs()[p]->Id, name, component, &v) != 0) return -1;
                    }
                    // The weights add up to 1 where a node lies on three faces of a solid element,
                    // or two edges of a planar one. Three faces with the value 6 then give 3 * (6
                    // / 3) = 6. A spring plot whose node has only one free face gets just a third
                    // of that spring's value.
                    slots.At(i, face.Nodes[p]) += w * v;
                }
            }
        }
    }
    return 0;
}

// "PoreSeepage" and "HeatCond": as "Node" through the node readers without a component.
int Fill_Node_Reader(SolidSlots& slots, int (*reader)(int, const char*, double*), const char* name) {
    // One loop serves both pore and heat values, since the two readers have the same signature;
    // neither takes a component, so the one in the request has no effect.
    for (std::size_t i = 0; i < slots.Count(); ++i) {
        const BlockElement* e = Elem_Vector[i];
        const int nodes = std::min<int>(e->TotalVertex, 8);
        for (int s = 0; s < nodes; ++s)
            if (reader(e->Nodes[s]->Id, name, &slots.At(i, s)) != 0) return -1;
    }
    return 0;
}

// "TranFace": the value of the transfer face tied to each node (a later face wins), else 0.
int Fill_Transfer_Faces(SolidSlots& slots, const char* name, int component) {
    // Indexed by node id with entry 0 unused. The lower limit of 0 keeps a negative node count
    // from turning into a huge size.
    std::vector<double> byNode(static_cast<std::size_t>(std::max<int64_t>(Total_Node_Num, 0)) + 1, 0.0);
    const std::vector<TransFace>& faces = TransFaceSet.Faces;
    for (std::size_t t = 0; t < faces.size(); ++t) {
        const TransFace& f = faces[t];
        // Faces without a valid element or local node are passed over before their value is read,
        // so they cannot make the request fail.
        if (f.ElemIndex < 0 || static_cast<std::size_t>(f.ElemIndex) >= Elem_Vector.size()) continue;
        const BlockElement* e = Elem_Vector[static_cast<std::size_t>(f.ElemIndex)];
        if (f.NodeLocal < 0 || f.NodeLocal >= e->TotalVertex) continue;
        double v = 0.0;
        if (API_TRFF_GetValue(static_cast<int32_t>(t + 1), name, component, &v) != 0) return -1;
        const int32_t id = e->Nodes[f.NodeLocal]->Id;
        // Plain assignment in list order is what lets the later face win when two are tied to one
        // node.
        if (id >= 1 && id <= Total_Node_Num) byNode[static_cast<std::size_t>(id)] = v;
    }
    // The second pass carries each node's value to every shown element that uses the node, not
    // only to the element the transfer face names. All eight slots are cleared first, so unused
    // ones read 0.
    for (std::size_t i = 0; i < slots.Count(); ++i) {
        const BlockElement* e = Elem_Vector[i];
        for (int s = 0; s < 8; ++s) slots.At(i, s) = 0.0;
        for (int s = 0; s < std::min<int>(e->TotalVertex, 8); ++s) {
            const int32_t id = e->Nodes[s]->Id;
            slots.At(i, s) = id >= 1 && id <= Total_Node_Num ? byNode[static_cast<std::size_t>(id)] : 0.0;
        }
    }
    return 0;
}

// The runs other than the solid one, as the mesh upload laid them out.
int Fill_Run(UnivPropVar* buffer, uint64_t rows, const std::string& type, const char* name, int component) {
    if (type == "FSElem" || type == "FSNode") {
        RunSlots run(buffer, rows, RunFracSeepage);
        const std::vector<FracSeepageElem>& elems = Frac_Model().Elems;
        // Elements past the uploaded run are not read at all, so they cannot cause a refusal.
        for (std::size_t e = 0; e < elems.size() && e < run.count; ++e) {
            const int n = static_cast<int>(std::min<std::size_t>(elems[e].NodeID.size(), 8));
            // For "FSElem" this is read once and repeated in each slot; for "FSNode" it is
            // replaced at every slot.
            double v = 0.0;
            if (type == "FSElem" &&
                GetFracSeepageElemValue(static_cast<int>(e + 1), name, component, &v) != 0)
                return -1;
            for (int s = 0; s < n; ++s) {
                // The element's node list is 0-based while the reader counts from 1, hence the
                // added 1.
                if (type == "FSNode" &&
                    GetFracSeepageNodeValue(elems[e].NodeID[s] + 1, name, component, &v) != 0)
                    return -1;
                run.Set(e, s, v);
            }
        }
    } else if (type == "RdFaceElem") {
        RunSlots run(buffer, rows, RunRigidFace);
        // Runs on across all faces and is never reset, because the uploaded rows lie end to end.
        // Three faces with 1, 0 and 3 rows take rows 0, none, and 1 to 3.
        uint64_t r = 0;
        for (std::size_t f = 0; f < Rigid_Face_Set.Faces.size(); ++f) {
            const RigidFace& face = Rigid_Face_Set.Faces[f];
            const uint64_t hostRows = Rigid_Face_Host_Rows(face);
            // A face without host rows is skipped before its value is read and does not advance r,
            // which keeps later faces on their own rows.
            if (hostRows == 0) continue;
            double v = 0.0;
            if (RigidFaceGetElementValue(static_cast<int32_t>(f + 1), name, component, &v) != 0) return -1;
            const uint64_t n = face.Vertices.size();
            // As uploaded: a segment two slots, a triangle or quadrilateral its corners, a fan triangles.
            const int slotsPerRow = face.Type != 2 || n == 2 ? 2 : n <= 4 ? static_cast<int>(n) : 3;
            // A face split into several rows repeats its one value in each of them, so it shows in
            // a single colour.
            for (uint64_t h = 0; h < hostRows; ++h, ++r)
                for (int s = 0; s < slotsPerRow; ++s) run.Set(r, s, v);
        }
    } else if (type == "Bar" || type == "BarElem" || type == "BarNode") {
        RunSlots run(buffer, rows, RunBarSegment);
        // Counts segments over all bars. With bars of 3 and 2 segments, the second bar starts at
        // row 3; a bar without segments takes no row.
        uint64_t r = 0;
        for (std::size_t b = 0; b < BarList.size(); ++b) {
            const int32_t bar = static_cast<int32_t>(b + 1);
            double v = 0.0;
            // Read once per bar, ahead of its segments, and then repeated in both slots of each
            // segment.
            if (type == "Bar" && GetBarValue(bar, name, component, &v) != 0) return -1;
            for (std::size_t g = 0; g < BarList[b].Segments.size(); ++g, ++r) {
                const int32_t seg = static_cast<int32_t>(g + 1);
                if (type == "BarElem" && GetBarSegValue(bar, seg, name, component, &v) != 0) return -1;
                if (type == "BarNode") {
                    double w = 0.0;
                    // Segment seg runs between bar nodes seg and seg + 1, so a bar of 3 segments
                    // reads nodes 1 to 4 and its inner nodes twice. Both reads are made before
                    // either result is tested.
                    const int a = GetBarNodalValue(bar, seg, name, component, &v);
                    const int c = GetBarNodalValue(bar, seg + 1, name, component, &w);
                    if (a != 0 || c != 0) return -1;
                    run.Set(r, 0, v);
                    run.Set(r, 1, w);
                    continue;
                }
                run.Set(r, 0, v);
                run.Set(r, 1, v);
            }
        }
    } else if (type == "Link") {
        RunSlots run(buffer, rows, RunLink);
        // Bounded by the uploaded run and not by the number of links in the kernel.
        for (uint64_t k = 0; k < run.count; ++k) {
            double v = 0.0;
            if (GetLinkValue(static_cast<int>(k + 1), name, component, &v) != 0) return -1;
            run.Set(k, 0, v);
            run.Set(k, 1, v);
        }
    } else if (type == "Particle") {
        RunSlots run(buffer, rows, RunParticle);
        const uint64_t particles = Particle_Record_Count();
        for (uint64_t p = 0; p < particles; ++p) {
            double v = 0.0;
            if (GetParticleValue(static_cast<int32_t>(p + 1), name, component, &v) != 0) return -1;
            // Particles are packed several to a host element: the quotient is the row and the
            // remainder the slot. With 8 to an element, the particle at 0-based position 19 goes
            // to row 2, slot 3.
            run.Set(p / ParticlesPerHostElement, static_cast<int>(p % ParticlesPerHostElement), v);
        }
    } else if (type == "SkWave") {
        RunSlots run(buffer, rows, RunShockWave);
        const ShockWaveSolver& g = ShockWave;
        // Nothing was uploaded for the wave grid or it has no cells, so the request counts as done
        // with the records unchanged, and the name is not checked.
        if (run.count == 0 || g.Cells.empty()) return 0;
        // The grid cells act as corner points of the drawn elements, so nx by ny cells give (nx -
        // 1) * (ny - 1) elements per layer: 11 by 6 gives 50. Outside three dimensions nz is set
        // to 2 so that the outer loop runs exactly once.
        const int32_t nx = g.DivNo[0], ny = g.DivNo[1], nz = g.Dim == 3 ? g.DivNo[2] : 2;
        const int layers = g.Dim == 3 ? 2 : 1;
        uint64_t r = 0;
        // The row counter moves with the innermost loop, i fastest, then j, then k. Changing the
        // nesting would put values on the wrong host elements.
        for (int32_t k = 0; k + 1 < nz; ++k)
            for (int32_t j = 0; j + 1 < ny; ++j)
                for (int32_t i = 0; i + 1 < nx; ++i, ++r)
                    for (int l = 0; l < layers; ++l) {
                        const int32_t kk = g.Dim == 3 ? k + l : 0;
                        // The corners go round the quadrilateral instead of row by row, so the
                        // third is (i + 1, j + 1) and not (i, j + 1). The indices are 0-based; the
                        // reader gets them plus 1.
                        const int64_t corner[4] = {g.Index(i, j, kk), g.Index(i + 1, j, kk),
                                                   g.Index(i + 1, j + 1, kk), g.Index(i, j + 1, kk)};
                        for (int c = 0; c < 4; ++c) {
                            double v = 0.0;
                            if (ShockWave_Get_Cell_Value(name, static_cast<int32_t>(corner[c] + 1), component,
                                                         &v) != 0)
                                return -1;
                            // The lower layer fills slots 0 to 3 and the upper one 4 to 7: corner
                            // 2 of the upper layer is slot 6. Two-dimensional grids leave slots 4
                            // to 7 as they were.
                            run.Set(r, 4 * l + c, v);
                        }
                    }
    }
    return 0;
}

}  // namespace

// Returns 0 when the step was shown or no host buffer is bound, and -1 after a refusal. The type
// and the model switches are checked before the buffer, so they are reported even without a host.
// The value name is checked only inside the fillers.
int Plot_Info_To_Host(std::string type, std::string name, int component) {
    bool known = false;
    for (const char* t : kPlotTypes) known = known || type == t;
    if (!known) {
        Kernel_MessageBox(
            tovrix::FormatC(Kernel_Tr("There is no plot kind %s to show!", "没有%s这样的绘制类型供显示!"),
                            type.c_str()) +
            Accepted_Names_Of(kPlotTypes, type));
        return -1;
    }
    // Refused up front, before any buffer is touched. The switch must be exactly 1.
    if (type == "PoreSeepage" && Config_PoreSeepage != 1) {
        Kernel_MessageBox("Error! Pore seepage model option \"Config_PoreSeepage\" should be opened first.");
        return -1;
    }
    if (type == "HeatCond" && Config_Heat != 1) {
        Kernel_MessageBox(
            Kernel_Tr("The heat conduction switch Config_Heat is off!", "热传导开关Config_Heat未打开!"));
        return -1;
    }
    UnivPropVar* buffer = Host_UnivProp_Buffer();
    if (!buffer) return 0;  // not bound: nothing to fill
    // The values are formed in a copy of the variable's records: a request that fails half way
    // leaves the shown step and the host's buffers as they were.
    const uint64_t rows = Host_Result_Buffers.UnivPropRows;
    // At least one record is reserved, so the sizes stay above zero even when the variable reports
    // no rows.
    const std::size_t bytes = static_cast<std::size_t>(std::max<uint64_t>(rows, 1)) * sizeof(UnivPropVar);
    // Stands before the copy, so that whatever it brings into the buffer is in the draft as well.
    Load_Host_Result_Rows();
    std::unique_ptr<unsigned char[]> draft(new unsigned char[bytes]);
    // The whole variable is copied, not only the run to be filled, because all of it is written
    // back at the end: rows of other runs and slots a filler skips then keep their values.
    std::memcpy(draft.get(), buffer, bytes);
    auto* work = reinterpret_cast<UnivPropVar*>(draft.get());
    // This view and the pointer passed to Fill_Run both refer to the draft, so no filler reaches
    // the host's memory.
    SolidSlots slots{work, rows};
    int result = 0;
    if (type == "Elem" || type == "Node" || type == "ElemFace" || type == "Interface") {
        result = Fill_Solid(slots, type, name.c_str(), component);
    } else if (type == "TranFace") {
        result = Fill_Transfer_Faces(slots, name.c_str(), component);
    } else if (type == "DynaBound") {
        result = Plot_DynaBound_To_Host(slots, name, component);
    } else if (type == "ShockWaveBound") {
        result = Plot_ShockWaveBound_To_Host(slots, name);
    } else if (type == "PoreSeepage") {
        result = Fill_Node_Reader(slots, &GetPoreSeepageNodeValue, name.c_str());
    } else if (type == "HeatCond") {
        result = Fill_Node_Reader(slots, &GetThermalNodeValue, name.c_str());
    } else {
        result = Fill_Run(work, rows, type, name.c_str(), component);
    }
    // The draft is released here on its own, and as the update has not begun there is nothing to
    // undo.
    if (result != 0) return -1;
    // The copy has to stand between the begin and the commit. Everything that can refuse the
    // request lies before this point, so a begun update is carried through to its commit.
    Begin_Host_Result_Update();
    std::memcpy(static_cast<void*>(buffer), draft.get(), bytes);
    Commit_Plot_Step(name.c_str());
    return 0;
}
