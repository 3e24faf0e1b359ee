// The fragment-flight step: flight of the active fragments, landing, glue targets, rigid faces
// and the recording of penetration hits.
#include "kernel/particles/fragment_flight.h"

#include <omp.h>

#include <cmath>

#include "kernel/core/divergence.h"
#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/module_settings.h"
#include "kernel/core/modules.h"
#include "kernel/core/ordered_sums.h"
#include "kernel/core/parallel_failure.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_parts.h"
#include "kernel/core/team_size.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/drag_curves.h"
#include "kernel/particles/flight_setup.h"
#include "platform/numbers.h"

namespace {

std::vector<int32_t> Flying;  // kept between steps for its memory

struct TargetFind {
    int32_t Target;
    PeneTargetHit Hit;
};
std::vector<std::vector<TargetFind>> Found;  // per thread, kept for its memory

void Stop(Ball& b) {
    b.IfFixVel[0] = b.IfFixVel[1] = b.IfFixVel[2] = 1;
}

// The drag coefficient of a fragment at speed s; a failed lookup gives no drag, and so does a
// coefficient below 0, which would push the fragment along its flight.
double Drag_Coefficient(const Ball& b, double s, double sums[4]) {
    DragStatus status = DragStatus::Ok;
    double cd = 0.0;
    switch (Fly_Drag_Type) {
        case 1:
            cd = Fly_Drag_Para;
            break;
        case 2:
            cd = Ball_Drag_Coeff_By_Mach(s / Fly_Drag_Para, b.Cold().ShapeType, status);
            break;
        case 3:
            cd = Ball_Drag_Coeff_By_Reynolds(Fly_Air_Density * s * 2.0 * b.Rad / Fly_Drag_Para, status);
            break;
        case 4:
            cd = Ball_Drag_Coeff_By_User_Table(s, status);
            break;
        default:
            cd = 0.0;
    }
    if (status == DragStatus::Negative) {
        sums[2] += 1.0;
        cd = 0.0;
    }
    if (status == DragStatus::Failed) {
        sums[3] += 1.0;
        cd = 0.0;
    }
    return cd;
}

}  // namespace

void DEM_PFLY_Cal_Flight(int32_t i, double sums[4], Fragment_Sticker stick) {
    Ball& b = Balls[static_cast<std::size_t>(i)];
    const double t = Time_Step;
    const double A = Flight_Drag_Area(b);
    const double s = std::sqrt(b.Velocity[0] * b.Velocity[0] + b.Velocity[1] * b.Velocity[1] +
                               b.Velocity[2] * b.Velocity[2]);
    double D[3] = {0, 0, 0};
    if (s > 0.0 && A != 0.0) {
        const double cd = Drag_Coefficient(b, s, sums);
        const double magnitude = cd * 0.5 * Fly_Air_Density * s * s * A;
        for (int k = 0; k < 3; ++k) D[k] = -magnitude * b.Velocity[k] / s;
    }
    for (int k = 0; k < 3; ++k) {
        if (b.IfFixVel[k] != 0) continue;
        const double external = b.Gravity[k] + b.AppliedForce[k];
        const double f = external + D[k];
        sums[0] += std::fabs(f);
        sums[1] += std::fabs(external);
        b.Acceleration[k] = f / b.Mass;
        b.Velocity[k] += t * b.Acceleration[k];
        b.DeltDisp[k] = t * b.Velocity[k];
        b.Displace[k] += b.DeltDisp[k];
        b.Centroid[k] += b.DeltDisp[k];
    }
    if (Fly_Ground_Height > b.Centroid[1]) {
        Stop(b);
        b.Centroid[1] = Fly_Ground_Height;
        b.Displace[1] = b.Centroid[1] - b.Cold().Centroid0[1];
    }
    for (const GlueTargetPlate& g : GlueTargetPlates)
        if (Flight_In_Target(g, b.Centroid)) {
            Stop(b);
            break;
        }
    if (stick) stick(i);
}

extern "C" {

void DEM_PFLY_Collect_Active() {
    Flying.clear();
    const int32_t count = static_cast<int32_t>(Balls.size());
    for (int32_t i = 0; i < count; ++i) {
        const Ball& b = Balls[static_cast<std::size_t>(i)];
        if (Ball_Is_Live(b) && b.IfFixVel[0] == 0) Flying.push_back(i);
    }
    double sums[4] = {0, 0, 0, 0};
    const long n = static_cast<long>(Flying.size());
    // The rigid faces' sticking, looked up once for the pass: none without faces.
    const Fragment_Sticker stick =
        RigidFace_Record_Count() > 0
            ? kelmor::Kernel_Modules().GetHook<kelmor::Hook::RigidFace_Stick_Fragment>()
            : nullptr;
    kelmor::Ordered_Static_Sums(n, n > Particle_Parallel_Min, sums, [stick](long k, double* partial) {
        DEM_PFLY_Cal_Flight(Flying[k], partial, stick);
    });
    // Lookups are reported once per pass, here on the engine thread.
    if (sums[2] > 0.0)
        Kernel_MessageBox(
            Kernel_Tr(Fly_Drag_Type == 4 ? Drag_Table_Negative_Text : Drag_Curve_Negative_Text));
    if (sums[3] > 0.0)
        Kernel_MessageBox(
            Kernel_Tr(Fly_Drag_Type == 4 ? Drag_Table_Negative_Text : Drag_Curve_Negative_Text));
    const double ratio = sums[1] < 1e-6 ? (count > 0 ? sums[0] / count : 0.0) : sums[0] / sums[1];
    Particle_Unbal_Ratio = ratio;
    if (ratio > 1e30 || ratio < 0.0 || std::isnan(ratio)) {
        Kernel_Report_Divergence();
    }
}

void DEM_PFLY_Record_Target_Hits() {
    if (PeneTargetPlates.empty()) return;
    Flight_Sync_Store();
    const int32_t count = static_cast<int32_t>(Balls.size());
    const int32_t targets = static_cast<int32_t>(PeneTargetPlates.size());
    for (PeneTargetPlate& t : PeneTargetPlates)
        if (t.Recorded.size() < Balls.size()) t.Recorded.resize(Balls.size(), 0);
    // One pass over the particles tests every target; each thread keeps what it found in index
    // order, and the threads' finds are appended in thread order: each target's hits come in
    // particle order, whatever the thread count, and cost nothing per hit already recorded.
    const int most = kelmor::Team_Size(static_cast<long>(count), kelmor::Team_Medium_Items);
    if (Found.size() < static_cast<std::size_t>(most)) Found.resize(static_cast<std::size_t>(most));
    int team = 1;
    // Memory running out on a worker ends the loop after the region; std::bad_alloc goes on to
    // the caller (no exception may leave the region).
    kelmor::ParallelFailure failure;
#pragma omp parallel num_threads(most)
    {
        const int threads = omp_get_num_threads(), t = omp_get_thread_num();
        if (t == 0) team = threads;
        long begin, end;
        kelmor::Static_Part(count, threads, t, &begin, &end);
        std::vector<TargetFind>& found = Found[static_cast<std::size_t>(t)];
        found.clear();
        for (long i = begin; i < end; ++i) {
            if (failure.Failed()) continue;
            try {
                const Ball& b = Balls[static_cast<std::size_t>(i)];
                if (!Ball_Is_Live(b)) continue;
                for (int32_t k = 0; k < targets; ++k) {
                    const PeneTargetPlate& target = PeneTargetPlates[static_cast<std::size_t>(k)];
                    if (target.Recorded[static_cast<std::size_t>(i)] != 0 ||
                        !Flight_In_Target(target, b.Centroid))
                        continue;
                    PeneTargetHit h;
                    h.miID = static_cast<int32_t>(i);
                    h.miGroup = b.Group;
                    for (int a = 0; a < 3; ++a) {
                        h.mfCoord0[a] = b.Cold().Centroid0[a];
                        h.mfCoordNew[a] = b.Centroid[a];
                    }
                    h.mfMagVel = std::sqrt(b.Velocity[0] * b.Velocity[0] + b.Velocity[1] * b.Velocity[1] +
                                           b.Velocity[2] * b.Velocity[2]);
                    // A fragment at rest has no direction: its angle is 0.
                    h.mfInAngle = h.mfMagVel > 0.0 ? std::asin(b.Velocity[1] / h.mfMagVel) * 180.0 / Pi : 0.0;
                    h.mfMass = b.Mass;
                    found.push_back({k, h});
                }
            } catch (...) {
                failure.Capture();
            }
        }
    }
    failure.Rethrow();
    for (int t = 0; t < team; ++t)
        for (const TargetFind& f : Found[static_cast<std::size_t>(t)]) {
            PeneTargetPlate& target = PeneTargetPlates[static_cast<std::size_t>(f.Target)];
            target.Recorded[static_cast<std::size_t>(f.Hit.miID)] = 1;
            target.Hits.push_back(f.Hit);
        }
}

}  // extern "C"

int Flight_Pre_Check() {
    for (std::size_t i = 0; i < Balls.size(); ++i) {
        const Ball& b = Balls[i];
        if (!Ball_Is_Live(b) || b.Mass > 0.0) continue;
        Kernel_MessageBox(tovrix::FormatC(
            "Error! The mass of fragment %d has not been set; please set the fragment mass first.",
            static_cast<int>(i + 1)));
        return -1;
    }
    return 0;
}
