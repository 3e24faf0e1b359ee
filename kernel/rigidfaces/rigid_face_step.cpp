// The rigid-face step: per-step conditions, vertex motion, geometry and search cells; and the
// module's registration in the kernel's lifecycle slots.
#include <cmath>

#include "kernel/blocks/node_motion.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/contacts/contact_force_step.h"
#include "kernel/contacts/edge_contacts.h"
#include "kernel/contacts/interfaces.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "kernel/core/vector_math.h"
#include "kernel/rigidfaces/block_contact_search.h"
#include "kernel/rigidfaces/pf_contacts.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "kernel/rigidfaces/rigid_face_contacts.h"
#include "kernel/rigidfaces/rigid_face_monitors.h"
#include "kernel/rigidfaces/rigid_face_time_step.h"

// Each turn of the parallel loop moves the vertices of its own face, then renews that face's
// geometry from the new positions. The search cells are left to the caller.
void RigidFace_Move_Faces(double dt, RigidFaceSet& set) {
    const long count = static_cast<long>(set.Faces.size());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (long i = 0; i < count; ++i) {
        RigidFace& f = set.Faces[static_cast<std::size_t>(i)];
        for (std::size_t k = 0; k < f.Vertices.size(); ++k)
            for (int a = 0; a < 3; ++a) {
                // Displacement and position take the same increment, so both stay in step: at dt =
                // 0.01 a velocity of 2 adds 0.02 to each.
                f.VertexDisplacement[k][a] += dt * f.VertexVelocity[k][a];
                f.Vertices[k][a] += dt * f.VertexVelocity[k][a];
            }
        RigidFace_Update_Geometry(set, static_cast<std::size_t>(i));
    }
}

// Conditions run one after another in list order, with only the faces in parallel. Where two of
// them cover the same face, the later one wins, because velocities are replaced and not added.
int RigidFace_Apply_Radial_Conditions(RigidFaceSet& set) {
    const long count = static_cast<long>(set.Faces.size());
    for (const RadialVelocityCondition& rc : set.RadialConditions) {
        if (rc.Kind == -1) continue;
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
        for (long i = 0; i < count; ++i) {
            RigidFace& f = set.Faces[static_cast<std::size_t>(i)];
            if (f.Group < rc.GroupLow || f.Group > rc.GroupHigh || f.Model == 0) continue;
            const double* a = rc.Direction;
            for (std::size_t k = 0; k < f.Vertices.size(); ++k) {
                // u starts at zero and is kept for a vertex closer than 1e-6 to the axis or
                // origin, where no outward direction can be formed.
                double d[3], u[3] = {0.0, 0.0, 0.0};
                for (int j = 0; j < 3; ++j) d[j] = f.Vertices[k][j] - rc.Origin[j];
                const double len = std::sqrt(Dot3(d, d));
                if (rc.Kind == 1) {
                    // Along the vertex's own perpendicular from the axis, on both sides of the origin.
                    const double p = Dot3(d, a);
                    // Direction has to be a unit vector for this to be the perpendicular. With the
                    // axis along z and d = (3, 4, 7), h = (3, 4, 0) and hl = 5; a Speed of 10
                    // gives (6, 8, 0).
                    double h[3] = {d[0] - p * a[0], d[1] - p * a[1], d[2] - p * a[2]};
                    const double hl = std::sqrt(Dot3(h, h));
                    if (hl >= 1e-6)
                        for (int j = 0; j < 3; ++j) u[j] = rc.Speed * h[j] / hl;
                } else if (rc.Kind == 2) {
                    // Kind 2 pushes straight away from the origin: d = (0, 3, 4) at Speed 10 gives
                    // (0, 6, 8).
                    if (len >= 1e-6)
                        for (int j = 0; j < 3; ++j) u[j] = rc.Speed * d[j] / len;
                }
                for (int j = 0; j < 3; ++j) f.VertexVelocity[k][j] = u[j];
            }
        }
    }
    return 0;
}

// The order matters: the servo and then the radial conditions act before the faces move, so the
// motion uses this step's velocities, and the search cells are renewed last, from the moved
// vertices.
int RigidFace_Solver(RigidFaceSet& set) {
    const double dt = If_Virtural_Mass == 1 ? Virtural_Step : Time_Step;
    RigidFace_Servo_Control(set, dt);
    RigidFace_Apply_Radial_Conditions(set);
    RigidFace_Move_Faces(dt, set);
    RigidFace_Renew_Search_Cells(set);
    return 0;
}

namespace {

// HasMotion must be 1 for a step to move anything; velocities stored without it have no effect
// here.
bool Faces_Move() {
    return Rigid_Face_Set.HasMotion == 1 && !Rigid_Face_Set.Faces.empty();
}

// Registered beside Cycle_Step and does not ask for motion, because the look for springless blocks
// concerns standing faces too.
bool Faces_Present() {
    return !Rigid_Face_Set.Faces.empty();
}

// The faces' motion, then, at the contact renewals until it has warned once, the look for blocks
// without springs that a face meets.
void Cycle_Step() {
    if (Faces_Move()) RigidFace_Solver(Rigid_Face_Set);
    // An interval of 0 would divide by zero in the remainder, and iteration 0 would pass it at
    // once. With an interval of 100 the look comes at 100, 200 and so on.
    if (Renew_Interval > 0 && Iter_Now > 0 && Iter_Now % Renew_Interval == 0)
        RigidFace_Warn_Springless_Blocks(Rigid_Face_Set);
}

int Face_Count() {
    return static_cast<int>(Rigid_Face_Set.Faces.size());
}

// Only widens the box handed in, so the caller must have set it to something meaningful first.
void Extend_Box(double lower[3], double upper[3]) {
    for (const RigidFace& f : Rigid_Face_Set.Faces)
        for (const Vec3& v : f.Vertices)
            for (int a = 0; a < 3; ++a) {
                if (v[a] < lower[a]) lower[a] = v[a];
                if (v[a] > upper[a]) upper[a] = v[a];
            }
}

}  // namespace

// Moves the faces by one step on request, without the look for springless blocks; the result is 0
// whether or not they moved.
extern "C" int32_t API_RigidFace_Solver() {
    if (Faces_Move()) RigidFace_Solver(Rigid_Face_Set);
    return 0;
}

// This is how other modules reach the rigid faces: through slots and hooks, without including
// these headers. Functions that take a set are wrapped in lambdas where the hook's signature has
// none, and the wrappers bind them to the global Rigid_Face_Set.
KELMOR_MODULE(rigidfaces) {
    modules.AddLoadReset("rigid faces", &RigidFace_Reset_To_Load);
    modules.SetClearStep(kelmor::ClearSlot::RigidFaces, &RigidFace_Clear_All);
    modules.SetCycleStep(kelmor::CycleSlot::RigidFaces, &Cycle_Step, &Faces_Present);
    modules.SetHook<kelmor::Hook::RigidFace_Record_Count>(
        []() -> uint64_t { return Rigid_Face_Set.Faces.size(); });
    modules.SetHook<kelmor::Hook::CellGrid_RigidFace_Count>(&Face_Count);
    modules.SetHook<kelmor::Hook::BoundingBox_Extend_By_RigidFaces>(&Extend_Box);
    modules.SetHook<kelmor::Hook::RigidFace_Servo_Control>(&RigidFace_Servo_Control);
    modules.SetHook<kelmor::Hook::DEM_Find_PF_Contact>(&DEM_Find_PF_Contact);
    modules.SetHook<kelmor::Hook::DEM_Cal_PF_Contact>(&DEM_Cal_PF_Contact);
    modules.SetHook<kelmor::Hook::RigidFace_Particle_Energy>(&RigidFace_Particle_Energy);
    modules.SetHook<kelmor::Hook::RigidFace_Find_PF_Contact>(
        [] { RigidFace_Find_PF_Contact(Rigid_Face_Set); });
    modules.SetHook<kelmor::Hook::RigidFace_Monitor_Key_Kind>(&RigidFace_Monitor_Key_Kind);
    modules.SetHook<kelmor::Hook::RigidFace_Monitor_Words>(&RigidFace_Monitor_Words);
    modules.SetHook<kelmor::Hook::RigidFace_Monitor_Value>(
        [](int32_t low, int32_t high, int32_t local, const std::string& key) {
            return RigidFace_Get_Monitor_Value(Rigid_Face_Set, low, high, local, key);
        });
    modules.SetHook<kelmor::Hook::Contact_Step_Rigid_Faces>(&CalRigidFaceContactStep);
    modules.SetHook<kelmor::Hook::CalRdEdgeContactForce>(&CalRdEdgeContactForce);
    modules.SetHook<kelmor::Hook::Interface_Rebuild_Rigid_Faces>(&RigidFace_Interface_Rebuild);
    modules.SetHook<kelmor::Hook::TimeStep_RigidFace_Node_Sums>(&RigidFace_Node_Step_Sums);
}
