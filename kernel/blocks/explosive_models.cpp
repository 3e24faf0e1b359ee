#include "kernel/blocks/explosive_models.h"

#include <algorithm>
#include <cmath>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/law_table.h"
#include "kernel/blocks/material_records.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/blocks/node_motion.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"

double Detonation_Arrival_Time(const double point[3], const double* firePos, std::size_t count,
                               double speed) {
    double least2 = 1e40;  // (1e20)^2
    for (std::size_t k = 0; k < count; ++k) {
        const double* q = firePos + 3 * k;
        const double dx = point[0] - q[0], dy = point[1] - q[1], dz = point[2] - q[2];
        least2 = std::min(least2, dx * dx + dy * dy + dz * dz);
    }
    return std::sqrt(least2) / speed;
}

double Burn_Length(double volume, bool planar) {
    return planar ? std::sqrt(volume) : std::cbrt(volume);
}

double Burn_Fraction(double detonationSpeed, double timeSinceArrival, double length) {
    return std::min(1.0, 2.0 * detonationSpeed * timeSinceArrival / (3.0 * length));
}

double Gas_Leak_Factor(double timeSinceArrival, double charTime, double charIndex) {
    return std::exp(-std::pow(timeSinceArrival / charTime, charIndex));
}

double Landau_Eos_Pressure(const LandauConstants& c, double v0, double v) {
    const double g1 = c.Gama1, g2 = c.Gama2;
    const double A = c.Density * c.D * c.D / (2.0 * (g1 + 1.0));
    const double w = g1 == g2 ? 1e10 : (g2 - 1.0) / (g1 - g2);
    const double B = std::pow(std::fabs((g1 - 1.0) * c.Q * c.Density / A - 1.0) * w, g1 / (g1 - 1.0));
    const double vk = std::pow(B, -1.0 / g1) * v0;
    return v <= vk ? A * std::pow(v0 / v, g1) : B * A * std::pow(vk / v, g2);
}

double JWL_Eos_Pressure(const JWLConstants& c, double v) {
    return c.A * (1.0 - c.Omiga / (c.R1 * v)) * std::exp(-c.R1 * v) +
           c.B * (1.0 - c.Omiga / (c.R2 * v)) * std::exp(-c.R2 * v) + c.Omiga * c.E0 / v;
}

double Air_Pressure(double p0, double gama, double v0, double v) {
    return p0 * std::pow(v0 / v, gama);
}

namespace {

// The point's current volume (area in 2-D): the moved geometry's under large displacement, and
// V0 (1 + ev) in small displacement, ev the volumetric strain (in-plane in 2-D) after this
// step's increment.
double Current_Volume(const StressPoint& p) {
    if (Large_Displace) return p.Volume;
    const int axes = p.Elem->Is2D() ? 2 : 3;
    double ev = 0.0;
    for (int i = 0; i < axes; ++i) ev += p.Strain[i] + p.DeltStrain[i];
    return p.Volume0 * (1.0 + ev);
}

// An isotropic pressure (compression positive) as the point's stress; strain += de.
void Set_Pressure(StressPoint& p, double pressure) {
    for (int i = 0; i < 3; ++i) p.Stress[i] = -pressure;
    for (int i = 3; i < 6; ++i) p.Stress[i] = 0.0;
    for (int i = 0; i < 6; ++i) p.Strain[i] += p.DeltStrain[i];
}

// The burn of a charge whose front has arrived: the pressure of the source's law scaled by the
// burn fraction, capped at P_CJ, then the leakage. Before the front the point is left to the
// elastic step and the Mohr-Coulomb correction.
template <class Source, class Eos>
void Detonate(StressPoint& p, const Source* s, Eos eos) {
    if (!s) return;
    const BlockElement* e = p.Elem;
    const double speed = If_Use_Indi_Deto_Vel == 1 ? Indi_Deto_Vel : s->D;
    const double ta = Detonation_Arrival_Time(e->Centroid, s->FirePos.data(), s->FirePos.size() / 3, speed);
    if (Time_Now <= ta + s->BeginTime) return;
    const double burnt = Time_Now - s->BeginTime - ta;
    const double volume = Current_Volume(p);
    const double fraction = Burn_Fraction(s->D, burnt, Burn_Length(volume, e->Is2D()));
    double pressure = std::min(eos(*s, p.Volume0, volume) * fraction, s->PCJ);
    if (s->IfLeak == 1)
        pressure *= Gas_Leak_Factor(Time_Now - (ta + s->BeginTime), s->CharTime, s->CharIndex);
    Set_Pressure(p, pressure);
    p.Handled = true;
}

[[gnu::always_inline]] inline void Landau_Detonate(StressPoint& p) {
    Detonate(p, Table_Entry(LandauSource_Table, Elem_Cold(p.Elem).LandauMatNo),
             [](const LandauSource& s, double v0, double v) {
                 return Landau_Eos_Pressure({s.Density, s.D, s.Q, s.Gama1, s.Gama2}, v0, v);
             });
}

[[gnu::always_inline]] inline void JWL_Detonate(StressPoint& p) {
    Detonate(p, Table_Entry(JWLSource_Table, Elem_Cold(p.Elem).JWLMatNo),
             [](const JWLSource& s, double v0, double v) {
                 return JWL_Eos_Pressure({s.A, s.B, s.R1, s.R2, s.Omiga, s.E0}, v / v0);
             });
}

// One sub-cell (SubCell >= 0) or the whole element: the point carries the volumes and strains
// of either, so both share the body above.
[[gnu::always_inline]] inline void Landau_Pressure_SubCell(StressPoint& p) {
    Landau_Detonate(p);
}
[[gnu::always_inline]] inline void Landau_Pressure_Elem(StressPoint& p) {
    Landau_Detonate(p);
}
[[gnu::always_inline]] inline void JWL_Pressure_SubCell(StressPoint& p) {
    JWL_Detonate(p);
}
[[gnu::always_inline]] inline void JWL_Pressure_Elem(StressPoint& p) {
    JWL_Detonate(p);
}

// The law slots: the sub-cell or the element update by the point.
void Landau_Pressure(StressPoint& p) {
    if (p.SubCell >= 0)
        Landau_Pressure_SubCell(p);
    else
        Landau_Pressure_Elem(p);
}

void JWL_Pressure(StressPoint& p) {
    if (p.SubCell >= 0)
        JWL_Pressure_SubCell(p);
    else
        JWL_Pressure_Elem(p);
}

void Air_Stress_Update(StressPoint& p) {
    const AirMat* m = Table_Entry(AirMat_Table, Elem_Cold(p.Elem).AirMatNo);
    if (!m) return;
    Set_Pressure(p, Air_Pressure(m->P0, m->Gama, p.Volume0, Current_Volume(p)));
}

template <class Source>
bool Burnt_Out(const std::vector<Source>& table, int32_t number) {
    const Source* s = Table_Entry(table, number);
    return s && Time_Now > s->BeginTime + s->LastTime;
}

}  // namespace

bool Remove_Burnt_Explosive_Elems() {
    bool removed = false;
    if (LandauSource_Table.empty() && JWLSource_Table.empty()) return false;
    Settle_Nodal_Averages();  // element use and adjacency change below
    for (BlockElement* e : Elem_Vector) {
        if (e->IfUsed != 1) continue;
        const bool burnt = (e->Model == 9 && Burnt_Out(LandauSource_Table, Elem_Cold(e).LandauMatNo)) ||
                           (e->Model == 10 && Burnt_Out(JWLSource_Table, Elem_Cold(e).JWLMatNo));
        if (!burnt) continue;
        Elem_Add_Mass_And_Gravity_To_Nodes(0, e);
        removed = true;
    }
    return removed;
}

KELMOR_MODULE(explosives) {
    Register_Constitutive_Law_Slot(Model_Landau, &Landau_Pressure);
    Register_Constitutive_Law_Slot(Model_JWL, &JWL_Pressure);
    Register_Constitutive_Law_Slot(Model_Air, &Air_Stress_Update);
    modules.SetHook<kelmor::Hook::Remove_Burnt_Explosive_Elems>(&Remove_Burnt_Explosive_Elems);
}
