/*
 * Holds free element faces with linear springs whose force is stiffness per area times node area
 * times displacement. The three Apply functions differ in how they pick faces, and all end in
 * Append_Record, which stores them as positions in Elem_Vector with a face number. Each cycle
 * CalSpringBoundKernel applies the active records, and Add_Spring_Bound_Node_Stiffness reports the
 * matching stiffness per node. Records add up, so a face held by two active ones gets both
 * stiffnesses.
 */
#include "kernel/conditions/spring_bounds.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/node_step_sums.h"
#include "kernel/blocks/node_sums.h"
#include "kernel/conditions/condition_regions.h"
#include "kernel/conditions/current_selection.h"
#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/ordered_sums.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "kernel/core/vector_math.h"

// The id of a record is its position plus 1. Records are appended or dropped all together, so an
// id stays valid until the table is emptied.
std::deque<SpringBound> SpringBoundTable;

namespace {

// Appends a record for the collected faces (none: nothing); returns the table length.
int Append_Record(int type, const double k[3], SpringBound& faces) {
    // The caller's face lists are moved into the table and must not be used afterwards. With no
    // faces the length comes back unchanged, so a caller can tell a new record only by comparing
    // it with the length before.
    if (!faces.ElemIndex.empty()) {
        faces.Type = type;
        for (int c = 0; c < 3; ++c) faces.UnitStiff[c] = k[c];
        faces.Active = 1;
        SpringBoundTable.push_back(std::move(faces));
    }
    return static_cast<int>(SpringBoundTable.size());
}

// Every element of Elem_Vector in order, each face in face order, kept when it qualifies and
// lies in the region.
template <class InRegion>
int Collect_And_Append(int type, const double k[3], InRegion inRegion) {
    SpringBound faces;
    for (std::size_t i = 0; i < Elem_Vector.size(); ++i) {
        const BlockElement* e = Elem_Vector[i];
        if (!e) continue;
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            const ElemFace& face = e->Faces[f];
            // The centroid alone decides, so a face that merely reaches into the region is left
            // out.
            if (!conditions::Face_Is_Free_Unjoined(face) || !inRegion(face.Centroid())) continue;
            faces.ElemIndex.push_back(static_cast<int32_t>(i));
            faces.FaceIndex.push_back(f);
        }
    }
    return Append_Record(type, k, faces);
}

// The face of a record entry, or null when the element vector no longer holds it.
const ElemFace* Record_Face(const SpringBound& r, std::size_t i, BlockElement** elem) {
    const int32_t pos = r.ElemIndex[i];
    // Positions are checked at each use because Elem_Vector may have changed since the record was
    // made. The elem output is set only when a face is returned, so callers test the result first.
    if (pos < 0 || static_cast<std::size_t>(pos) >= Elem_Vector.size()) return nullptr;
    BlockElement* e = Elem_Vector[static_cast<std::size_t>(pos)];
    const int32_t f = r.FaceIndex[i];
    if (!e || f < 0 || f >= e->TotalFace) return nullptr;
    *elem = e;
    return &e->Faces[f];
}

// The spring forces of the workers, added in thread order after each record's loop.
kelmor::Ordered_Node_Adds Bound_Adds;

void Apply_Record(const SpringBound& r) {
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(r.ElemIndex.size());
    const double* k = r.UnitStiff;
    // Type 1 takes the stiffnesses along the global axes; any other value takes them along the
    // face's own axes.
    const bool global = r.Type == 1;
    // Neighbouring faces share nodes, so the workers collect into separate buffers, and Apply adds
    // them once the loop has ended.
    Bound_Adds.Begin(omp_get_max_threads());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        BlockElement* e = nullptr;
        const ElemFace* face = Record_Face(r, static_cast<std::size_t>(i), &e);
        if (!face) continue;
        for (int32_t n = 0; n < face->NodeCount; ++n) {
            BlockNode* node = e->Nodes[face->Nodes[n]];
            const double A = face->NodeArea()[n];
            const double* u = node->Displace();
            double Q[3];
            if (global) {
                // The force follows from the total displacement and needs no history: a stiffness
                // of 1e6, an area of 0.25 and a displacement of 0.002 give 500.
                for (int c = 0; c < 3; ++c) Q[c] = k[c] * A * u[c];
            } else {
                const double* R = &face->Frame()[0][0];
                double w[3], q[3];
                // The displacement is turned into face axes, scaled there and turned back with the
                // transposed frame. With stiffness in the third component alone, the face is held
                // along its normal and can slide freely.
                Mat3_Mul_Vec(R, u, w);
                for (int c = 0; c < 3; ++c) q[c] = k[c] * A * w[c];
                Mat3T_Mul_Vec(R, q, Q);
            }
            Bound_Adds.Add(omp_get_thread_num(), node, Q);
        }
    }
    Bound_Adds.Apply();
}

// Drops the int result, giving the step the same void form as the other cycle steps.
void Cycle_Step() {
    CalSpringBoundKernel();
}

void Empty_Spring_Bounds() {
    std::deque<SpringBound>().swap(SpringBoundTable);
}

}  // namespace

extern "C" int ApplySpringBoundByCoord(int type, const double k[3], const double x[2], const double y[2],
                                       const double z[2]) {
    const double lo[3] = {x[0], y[0], z[0]}, up[3] = {x[1], y[1], z[1]};
    return Collect_And_Append(type, k,
                              [&](const double* c) { return conditions::In_Box_Inclusive(c, lo, up); });
}

extern "C" int ApplySpringBoundByPlane(int type, const double k[3], const double origin[3], double normal[3],
                                       double tolerance) {
    // Normalising makes the tolerance a real distance: for a normal of (0, 0, 2) a centroid 0.03
    // off the plane would otherwise measure 0.06. The caller's array is changed by this.
    Normalize3(normal);
    return Collect_And_Append(type, k, [&](const double* c) {
        return conditions::Near_Plane_Strict(c, normal, origin, tolerance);
    });
}

extern "C" int ApplySpringBoundBySel(int type, const double k[3]) {
    SelectionCopy sel;
    if (!Take_Current_Selection(sel)) return -1;
    if (sel.Type != Selection_Faces) {
        Kernel_MessageBox("Only \"face\" selection type is valid, please check!");
        return -1;
    }
    SpringBound faces;
    for (const SelectionEntry& s : sel.Entries) {
        // Entries that no longer match an element, or whose face does not qualify, are skipped
        // without a message; if none remain, no record is added.
        if (s.Elem >= Elem_Vector.size()) continue;
        const BlockElement* e = Elem_Vector[s.Elem];
        const int32_t f = s.Local;
        if (!e || f < 0 || f >= e->TotalFace || !conditions::Face_Is_Free_Unjoined(e->Faces[f])) continue;
        faces.ElemIndex.push_back(static_cast<int32_t>(s.Elem));
        faces.FaceIndex.push_back(f);
    }
    return Append_Record(type, k, faces);
}

extern "C" int SetSpringBoundStateKernel(int state, int low, int high) {
    if (high < low) return 0;
    // The range is cut to existing ids: -3 to 100 with 4 records sets 1 to 4. A reversed range
    // changes nothing and still returns 0.
    const long long first = std::max<long long>(low, 1);
    const long long last = std::min<long long>(high, static_cast<long long>(SpringBoundTable.size()));
    for (long long id = first; id <= last; ++id)
        SpringBoundTable[static_cast<std::size_t>(id - 1)].Active = state != 0 ? 1 : 0;
    return 0;
}

extern "C" int CalSpringBoundKernel() {
    for (const SpringBound& r : SpringBoundTable)
        if (r.Active == 1) Apply_Record(r);
    return 0;
}

void Add_Spring_Bound_Node_Stiffness(NodeStepSums& sums) {
    for (const SpringBound& r : SpringBoundTable) {
        if (r.Active != 1) continue;
        // The largest component bounds the stiffness in any direction, so the face frame is not
        // needed for either type. Stiffnesses of 1e5, 1e5 and 1e6 on an area of 0.25 add 2.5e5 to
        // the node.
        const double k =
            std::max({std::fabs(r.UnitStiff[0]), std::fabs(r.UnitStiff[1]), std::fabs(r.UnitStiff[2])});
        for (std::size_t i = 0; i < r.ElemIndex.size(); ++i) {
            BlockElement* e = nullptr;
            const ElemFace* face = Record_Face(r, i, &e);
            // The same activity test and face lookup as in the force step keep the reported
            // stiffness in line with the forces applied.
            if (!face) continue;
            for (int32_t n = 0; n < face->NodeCount; ++n)
                if (const BlockNode* node = e->Nodes[face->Nodes[n]])
                    sums.AddStiffness(node, k * std::fabs(face->NodeArea()[n]));
        }
    }
}

KELMOR_MODULE(spring_bounds) {
    modules.AddLoadReset("spring_bounds", &Empty_Spring_Bounds);
    modules.SetCycleStep(kelmor::CycleSlot::SpringBounds, &Cycle_Step);
    modules.SetClearStep(kelmor::ClearSlot::SpringBounds, &Empty_Spring_Bounds);
}
