#include "kernel/particles/particle_monitors.h"

#include <cmath>

#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/modules.h"
#include "kernel/core/ordered_sums.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/value_names.h"
#include "kernel/core/vector_math.h"
#include "kernel/output/region_monitors.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/ball_fields.h"
#include "kernel/particles/particle_stress.h"
#include "kernel/particles/pp_forces.h"
#include "platform/numbers.h"

namespace {

double Length(const double* v) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// The monitor keys of a field row: its keys, component by component, then the magnitude.
bool Field_Key(const std::string& key, const BallField& f, Ball& b, double* out) {
    if (f.monitor == BallFieldMonitor::None) return false;
    const std::vector<std::string> keys = Ball_Field_Monitor_Keys(f);
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (key != keys[k]) continue;
        if (f.uses & Field_Settle) Settle_Particle_Stress();
        const double* v = f.F64(b);
        if (static_cast<int32_t>(k) == f.width)
            *out = Length(v);
        else
            *out = (f.monitor == BallFieldMonitor::Degrees ? 180.0 / Pi : 1.0) * v[k];
        return true;
    }
    return false;
}

// The "pa_" keys that are no field of the record, formed from the fields.
const char* const Derived_Keys[] = {"pa_shear_strain",     "pa_bulk_strain", "pa_pcmm_pressure",
                                    "pa_pcmm_temperature", "pa_pcmm_energy", "pa_in_angle",
                                    "pa_kinetic_energy"};

// Bulk and shear measures of a plastic strain: ev = xx + yy + zz and
// sqrt((xx - ev/3)^2 + (yy - ev/3)^2 + (zz - ev/3)^2 + 2 (xy^2 + yz^2 + zx^2)).
double Plastic_Bulk(const double* p) {
    return p[0] + p[1] + p[2];
}

double Plastic_Shear(const double* p) {
    const double m = Plastic_Bulk(p) / 3.0;
    return std::sqrt((p[0] - m) * (p[0] - m) + (p[1] - m) * (p[1] - m) + (p[2] - m) * (p[2] - m) +
                     2.0 * (p[3] * p[3] + p[4] * p[4] + p[5] * p[5]));
}

double Unknown(const std::string& key) {
    Kernel_MessageBox(tovrix::FormatC(
        Kernel_Tr("sabulo has no monitor quantity %s!", "sabulo没有 %s 这样的监测内容!"), key.c_str()));
    Stop_Cal = 1;
    return 0.0;
}

}  // namespace

double Ball_Get_Monitor_Value(const std::string& key, int32_t i) {
    if (i < 0 || static_cast<std::size_t>(i) >= Balls.size()) return Unknown(key);
    Ball& b = Balls[static_cast<std::size_t>(i)];
    double v = 0.0;
    for (const BallField& f : Ball_Field_Table())
        if (Field_Key(key, f, b, &v)) return v;
    Settle_Particle_Stress();
    if (key == "pa_bulk_strain" || key == "pa_shear_strain") {
        const bool bulk = key == "pa_bulk_strain";
        if (Particle_Cal_Type == 1) return b.Cold().Strain[bulk ? 0 : 1];
        if (Particle_Cal_Type != 2 && Particle_Cal_Type != 4) return 0.0;
        // The continuum modes: the particle's plastic strain, nothing under the linear law.
        if (b.Cold().PcmmModel < 2) return 0.0;
        return bulk ? Plastic_Bulk(b.Cold().ContState) : Plastic_Shear(b.Cold().ContState);
    }
    // The three state values of the Johnson-Cook continuum law under their own names: pressure,
    // temperature rise and internal energy (the first three model state values).
    if (key == "pa_pcmm_pressure") return b.Cold().ContHistory[0];
    if (key == "pa_pcmm_temperature") return b.Cold().ContHistory[1];
    if (key == "pa_pcmm_energy") return b.Cold().ContHistory[2];
    if (key == "pa_in_angle") {
        const double s = Length(b.Velocity);
        return s > 0.0 ? std::acos(std::fabs(b.Velocity[1] / s)) * 180.0 / Pi : 0.0;
    }
    if (key == "pa_kinetic_energy") return 0.5 * b.Mass * Length(b.Velocity) * Length(b.Velocity);
    return Unknown(key);
}

std::vector<std::string_view> Ball_Monitor_Words() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> all;
        for (const BallField& f : Ball_Field_Table())
            for (std::string& k : Ball_Field_Monitor_Keys(f)) all.push_back(std::move(k));
        for (const char* k : Derived_Keys) all.emplace_back(k);
        return all;
    }();
    return std::vector<std::string_view>(keys.begin(), keys.end());
}

double Ball_Get_Region_Hist_Value(const HistRegion& r) {
    const long count = static_cast<long>(Balls.size());
    const int32_t low = values::Trunc_Int32(r.Values[0]), high = values::Trunc_Int32(r.Values[1]);
    double sums[3] = {};  // weight, weighted sum, plain sum
    kelmor::Ordered_Static_Sums(count, count > Particle_Parallel_Min, sums, [&](long i, double* part) {
        const Ball& b = Balls[static_cast<std::size_t>(i)];
        if (!Ball_Is_Live(b)) return;
        bool inside = false;
        if (r.RegionType == 3)
            inside = b.Group >= low && b.Group <= high;
        else if (r.RegionType == 1 || r.RegionType == 2)
            inside = HistRegion_Contains(r, r.CoordType == 1 ? b.Cold().Centroid0 : b.Centroid);
        if (!inside) return;
        const double v = Ball_Get_Monitor_Value(r.Quantity, static_cast<int32_t>(i));
        const double w = b.Type == 1 ? Pi * b.Rad * b.Rad : 4.0 / 3.0 * Pi * b.Rad * b.Rad * b.Rad;
        part[0] += w;
        part[1] += w * v;
        part[2] += v;
    });
    return r.ValueType == 1 && sums[0] > 0.0 ? sums[1] / sums[0] : sums[2];
}

double Ball_Get_Global_Value(const std::string& key) {
    Settle_PP_Records();
    // Failures of the bonded contacts within the last Monitor_Iter cycles, by kind; each pair
    // counts once in each of its two particles' lists. A failure is stamped with the Iter_Now of
    // its cycle, and a row is read after Iter_Now has moved on: the row at Iter_Now counts the
    // cycles Iter_Now - Monitor_Iter to Iter_Now - 1, so rows at every Monitor_Iter cycles count
    // each failure once.
    const int32_t interval = Monitor_Iter > 1 ? Monitor_Iter : 1;
    int kind = -1;
    if (key == "gv_ball_failure_num") kind = 0;
    if (key == "gv_ball_tensile_failure_num") kind = 1;
    if (key == "gv_ball_shear_failure_num") kind = 2;
    double sum = 0.0;
    for (const Ball& b : Balls)
        for (const PPContact& c : b.PP()) {
            if (c.IfIniContact != 1) continue;
            if (kind >= 0) {
                const int64_t s = c.InitialFailureIter;
                if (s < 0 || s >= Iter_Now || s < static_cast<int64_t>(Iter_Now) - interval) continue;
                if (kind == 0 || c.InitialFailureType == kind) sum += 1.0;
            } else if (key == "gv_ball_tensile_damage") {
                sum += c.DamageT;
            } else if (key == "gv_ball_shear_damage") {
                sum += c.DamageS;
            } else if (key == "gv_ball_combined_damage") {
                sum += 1.0 - (1.0 - c.DamageS) * (1.0 - c.DamageT);
            }
        }
    return sum;
}

extern "C" {

void Ball_Set_ShapeFactor_By_Group(double value, int32_t groupLow, int32_t groupHigh) {
    for (Ball& b : Balls)
        if (b.Group >= groupLow && b.Group <= groupHigh) b.Cold().ShapeFactor = value;
}

void Ball_Set_Show_By_Value(uint8_t flag, const char* keyword, double low, double high, int32_t groupLow,
                            int32_t groupHigh) {
    const std::string key = keyword ? keyword : "";
    bool refused = false;
    for (Ball& b : Balls) {
        if (b.Group < groupLow || b.Group > groupHigh) continue;
        if (key != "kinetic_energy") {
            refused = true;
            continue;
        }
        const double E = 0.5 * b.Mass * Length(b.Velocity) * Length(b.Velocity);
        if (low <= E && E <= high) b.IfShow = flag;
    }
    // One message for the whole group range.
    if (refused) {
        static const char* const Texts[2] = {
            "Particles shown by value: there is no keyword %s! Please check.",
            "颗粒按照某一个量的取值隐藏显示，没有%s这样的关键词! 请检查"};
        Kernel_MessageBox(tovrix::FormatC(Texts[Kernel_Language()], key.c_str()));
        Stop_Cal = 1;
    }
}

}  // extern "C"

namespace {
double Hook_Value(int32_t i, const std::string& key) {
    return Ball_Get_Monitor_Value(key, i);
}
}  // namespace

KELMOR_MODULE(particle_monitors) {
    modules.SetHook<kelmor::Hook::Particle_Monitor_Value>(&Hook_Value);
    modules.SetHook<kelmor::Hook::Particle_Region_Value>(&Ball_Get_Region_Hist_Value);
    modules.SetHook<kelmor::Hook::Particle_Global_Value>(&Ball_Get_Global_Value);
    modules.SetHook<kelmor::Hook::Particle_Monitor_Words>(&Ball_Monitor_Words);
}
