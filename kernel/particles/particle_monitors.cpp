#include "kernel/particles/particle_monitors.h"

#include <cmath>

#include "kernel/core/modules.h"
#include "kernel/core/ordered_sums.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/value_names.h"
#include "kernel/hostlink/host_link.h"
#include "kernel/output/region_monitors.h"
#include "kernel/particles/ball.h"
#include "platform/numbers.h"

namespace {

constexpr double Pi = 3.141592653589793;

double Length(const double* v) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// An axis letter's value of a vector key "pa_<x|y|z|mag><name>".
bool Vector_Key(const std::string& key, const char* name, const double* v, double scale, bool mag,
                double* out) {
    const std::string n = name;
    for (int a = 0; a < 3; ++a)
        if (key == std::string("pa_") + "xyz"[a] + n) {
            *out = scale * v[a];
            return true;
        }
    if (mag && key == "pa_mag" + n) {
        *out = Length(v);
        return true;
    }
    return false;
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
    const Ball& b = Balls[static_cast<std::size_t>(i)];
    double v = 0.0;
    if (Vector_Key(key, "acc", b.Acceleration, 1.0, true, &v) ||
        Vector_Key(key, "vel", b.Velocity, 1.0, true, &v) ||
        Vector_Key(key, "dis", b.Displace, 1.0, true, &v) ||
        Vector_Key(key, "force", b.InternalForceShow, 1.0, true, &v) ||
        Vector_Key(key, "moment", b.MomentShow, 1.0, false, &v) ||
        Vector_Key(key, "rodis", b.RotaDisp, 180.0 / Pi, false, &v))
        return v;
    static const char* const stress[6] = {"pa_sxx", "pa_syy", "pa_szz", "pa_sxy", "pa_syz", "pa_szx"};
    static const char* const strain[6] = {"pa_soxx", "pa_soyy", "pa_sozz", "pa_soxy", "pa_soyz", "pa_sozx"};
    for (int k = 0; k < 6; ++k) {
        if (key == stress[k]) return b.Stress[k];
        if (key == strain[k]) return b.Strain[k];
    }
    if (key == "pa_bulk_strain") return Particle_Cal_Type == 1 ? b.Strain[0] : 0.0;
    if (key == "pa_shear_strain") return Particle_Cal_Type == 1 ? b.Strain[1] : 0.0;
    if (key == "pa_in_angle") {
        const double s = Length(b.Velocity);
        return s > 0.0 ? std::acos(std::fabs(b.Velocity[1] / s)) * 180.0 / Pi : 0.0;
    }
    if (key == "pa_kinetic_energy") return 0.5 * b.Mass * Length(b.Velocity) * Length(b.Velocity);
    return Unknown(key);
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
            inside = HistRegion_Contains(r, r.CoordType == 1 ? b.Centroid0 : b.Centroid);
        if (!inside) return;
        const double v = Ball_Get_Monitor_Value(r.Quantity, static_cast<int32_t>(i));
        const double w = b.Type == 1 ? Pi * b.Rad * b.Rad : 4.0 / 3.0 * Pi * b.Rad * b.Rad * b.Rad;
        part[0] += w;
        part[1] += w * v;
        part[2] += v;
    });
    return r.ValueType == 1 && sums[0] > 0.0 ? sums[1] / sums[0] : sums[2];
}

namespace {
double Hook_Value(int32_t i, const std::string& key) {
    return Ball_Get_Monitor_Value(key, i);
}
}  // namespace

KELMOR_MODULE(particle_monitors) {
    modules.SetHook<kelmor::Hook::Particle_Monitor_Value>(&Hook_Value);
    modules.SetHook<kelmor::Hook::Particle_Region_Value>(&Ball_Get_Region_Hist_Value);
}
