/*
 * Loads element faces with the pressure of an explosion in air. SetShockWaveBound picks the faces
 * once and stores their positions. In each cycle CalShockWaveBoundKernel passes every started,
 * non-empty record to Apply_Record, which evaluates the pulse per face and gathers node forces by
 * thread before adding them. Both the load reset and the clear step empty the shared table.
 */
#include "kernel/conditions/air_blast.h"

#include <omp.h>

#include <cmath>
#include <cstddef>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/node_sums.h"
#include "kernel/conditions/condition_regions.h"
#include "kernel/core/modules.h"
#include "kernel/core/ordered_sums.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "kernel/core/vector_math.h"

std::deque<ShockWaveBound> ShockWaveBoundTable;

namespace {

// e . n with e the unit vector from the face centroid to the charge; *R the distance.
double Incidence(const ElemFace& face, const double centre[3], double* R) {
    double e[3] = {centre[0] - face.Centroid()[0], centre[1] - face.Centroid()[1],
                   centre[2] - face.Centroid()[2]};
    *R = std::sqrt(Dot3(e, e));
    // A centroid exactly at the charge gives 0 / 0; the NaN then fails the callers' "> 0.0" tests,
    // so such a face is neither selected nor loaded.
    for (int c = 0; c < 3; ++c) e[c] /= *R;
    return Dot3(e, face.Normal());
}

// The face forces of the workers, added in thread order after each record's loop.
kelmor::Ordered_Node_Adds Blast_Adds;

void Apply_Record(const ShockWaveBound& r, double t) {
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(r.ElemIndex.size());
    const std::size_t elems = Elem_Vector.size();
    // Blast_Adds is shared by all records, so Begin, the parallel loop and Apply must finish for
    // one record before the next starts. Workers write only under their own thread number, because
    // neighbouring faces can share nodes.
    Blast_Adds.Begin(omp_get_max_threads());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        const int32_t pos = r.ElemIndex[static_cast<std::size_t>(i)];
        // Positions were stored when the record was made, so the element and face are checked
        // again here. Whether the face is still free is not tested again.
        if (pos < 0 || static_cast<std::size_t>(pos) >= elems) continue;
        BlockElement* e = Elem_Vector[static_cast<std::size_t>(pos)];
        const int32_t f = r.FaceIndex[static_cast<std::size_t>(i)];
        if (!e || e->IfUsed != 1 || e->Model == 0 || f < 0 || f >= e->TotalFace) continue;
        const ElemFace& face = e->Faces[f];
        double R;
        const double cosTheta = Incidence(face, r.Centre, &R);
        const double p = Blast_Pressure(Blast_Pulse(r.Mass, R, r.SoundVel), r.ExpIndex, t);
        if (!(cosTheta > 0.0) || p == 0.0) continue;
        // Scales the pressure by incidence: nearly p for a grazing face, 1.5 p at cosTheta 0.5 and
        // 2 p for a face looking straight at the charge.
        const double faceP = (1.0 + cosTheta) * p;
        const double* n = face.Normal();
        for (int32_t k = 0; k < face.NodeCount; ++k) {
            const double q = faceP * face.NodeArea()[k];
            const double F[3] = {q * n[0], q * n[1], q * n[2]};
            Blast_Adds.Add(omp_get_thread_num(), e->Nodes[face.Nodes[k]], F);
        }
    }
    Blast_Adds.Apply();
}

void Cycle_Step() {
    CalShockWaveBoundKernel();
}

}  // namespace

BlastPulse Blast_Pulse(double W, double R, double c) {
    BlastPulse b;
    // For W = 8 and R = 4, Z is 2 and the second branch gives a peak of (0.038 + 0.06375 +
    // 0.08125) * 1e6 = 183000 Pa.
    const double Z = R / std::cbrt(W);
    if (Z <= 1.0)
        b.Peak = (0.084 / Z + 0.27 / (Z * Z) + 0.7 / (Z * Z * Z)) * 1e6;
    else
        b.Peak = (0.076 / Z + 0.255 / (Z * Z) + 0.65 / (Z * Z * Z)) * 1e6;
    b.Arrival = 0.34 * std::pow(R, 1.4) * std::pow(W, -0.2) / c;
    b.Duration = 5e-4 * std::pow(Z, 0.72) * std::pow(W, 0.4);
    b.Rise = 0.0019 * std::pow(Z, 1.3);
    // Keeps the rise short against the decay. In the example W = 8, R = 4 the formula gives about
    // 4.7 ms against a duration of 1.9 ms, so the rise is cut to about 0.63 ms.
    if (b.Rise > b.Duration / 3.0) b.Rise = b.Duration / 3.0;
    return b;
}

double Blast_Pressure(const BlastPulse& b, double alpha, double t) {
    if (!(b.Arrival < t && t < b.Arrival + b.Rise + b.Duration)) return 0.0;
    // Rise cannot be zero here: t is already known to be greater than Arrival, so this branch
    // needs a positive Rise.
    if (t <= b.Arrival + b.Rise) return (t - b.Arrival) * b.Peak / b.Rise;
    // s runs from 0 at the peak towards 1 at the end, where the factor (1 - s) brings the pressure
    // to zero whatever alpha is. With alpha 1 and s 0.5 the result is about 0.30 of the peak.
    const double s = (t - b.Arrival - b.Rise) / b.Duration;
    return b.Peak * (1.0 - s) * std::exp(-alpha * s);
}

void Clear_Shock_Wave_Bounds() {
    std::deque<ShockWaveBound>().swap(ShockWaveBoundTable);
}

extern "C" int SetShockWaveBound(double tntMass, const double pos[3], double detoTime, double soundVel,
                                 double expIndex, const double x[2], const double y[2], const double z[2]) {
    ShockWaveBound& r = ShockWaveBoundTable.emplace_back();
    r.Mass = tntMass;
    for (int c = 0; c < 3; ++c) r.Centre[c] = pos[c];
    r.BeginTime = detoTime;
    r.SoundVel = soundVel;
    r.ExpIndex = expIndex;
    const double lo[3] = {x[0], y[0], z[0]}, up[3] = {x[1], y[1], z[1]};
    // The selection is made only here, so faces that become free later do not join the record.
    for (std::size_t i = 0; i < Elem_Vector.size(); ++i) {
        const BlockElement* e = Elem_Vector[i];
        if (!e || e->IfUsed != 1 || e->Model == 0) continue;
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            const ElemFace& face = e->Faces[f];
            if (!conditions::In_Box_Inclusive(face.Centroid(), lo, up) ||
                !conditions::Face_Is_Free_Unjoined(face))
                continue;
            double R;
            if (!(Incidence(face, r.Centre, &R) > 0.0)) continue;
            r.ElemIndex.push_back(static_cast<int32_t>(i));
            r.FaceIndex.push_back(f);
        }
    }
    return 0;
}

extern "C" int CalShockWaveBoundKernel() {
    const double now = Time_Now;
    // Each record gets time counted from its own detonation, so charges with different BeginTime
    // values can act in the same cycle.
    for (const ShockWaveBound& r : ShockWaveBoundTable)
        if (now > r.BeginTime && !r.ElemIndex.empty()) Apply_Record(r, now - r.BeginTime);
    return 0;
}

KELMOR_MODULE(air_blast) {
    modules.AddLoadReset("air_blast", &Clear_Shock_Wave_Bounds);
    modules.SetCycleStep(kelmor::CycleSlot::ShockWaveBounds, &Cycle_Step);
    modules.SetClearStep(kelmor::ClearSlot::ShockWaveBounds, &Clear_Shock_Wave_Bounds);
}
