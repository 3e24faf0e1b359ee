// A program that drives the gas grid through the kernel's exports right after the library is
// loaded, with no reset: in gamma model 2 the default explosive (density 1630, detonation
// velocity 6930, heat 4.5e6, gammas 3 and 4/3) gives 4/3 below its transition pressure
// pm ((g1 - 1) Q rho / pm - 1) (g2 - 1) / (g1 - g2))^(g1 / (g1 - 1)), pm = rho D^2 / (2 (g1 + 1)),
// and 3 from it on, as after a clear-all; and every default of the solver holds from load with
// the bits it has after a clear-all. Exit status 0, or 1 after a line for each difference.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/core/clear_all.h"
#include "kernel/core/settings.h"
#include "kernel/gas/gas_exports.h"
#include "kernel/gas/shock_wave_solver.h"

namespace {

constexpr int Cells = 4;

// The solver's defaults: its named values, its SK_ settings and its explosive record.
std::vector<double> Defaults() {
    std::vector<double> all;
    for (const char* name : {"IterNow", "TimeNow", "TimeStep", "OutputStep", "HistStep", "Gama", "BoundCond",
                             "DivNo", "Length", "DeltL", "TimeFactor", "IsAutoTime", "ParaNo"}) {
        std::vector<double> v;
        ShockWave_Get_Para(name, v);
        all.insert(all.end(), v.begin(), v.end());
    }
    for (const char* key : {"SK_Gama", "SK_IfCal", "SK_IfSolidCouple", "SK_IfRenewSolid",
                            "SK_SolidRenewInterval", "SK_BkGrdDens", "SK_BkGrdPres", "SK_GasModel", "SK_ActT",
                            "SK_HeatQ", "SK_ActGama", "SK_MolMass", "SK_GamaMode"}) {
        double v = NAN;
        GetGlobalValue(key, 1, &v);
        all.push_back(v);
    }
    const LandauGas& g = ShockWave.Landau;
    all.insert(all.end(), {ShockWave.Settings.SK_GasConst, g.Dens, g.DetVel, g.Heat, g.Gama1, g.Gama2,
                           g.TransPres, ShockWave.UnbalRatio, static_cast<double>(ShockWave.Dim)});
    return all;
}

// Gamma of four cells at 1.01e5 Pa, 0.99 and 1.01 times the transition pressure, and 1e10 Pa.
bool Gammas(double p, double out[Cells]) {
    const double lengths[3] = {4, 1, 0}, origin[3] = {0, 0, 0};
    const int32_t counts[3] = {Cells, 1, 1};
    if (GenerateGrid(2, lengths, counts, origin) != 0 || SetGlobalValue("SK_GamaMode 2") != 0) return false;
    const double pressures[Cells] = {1.01e5, 0.99 * p, 1.01 * p, 1e10};
    for (int i = 0; i < Cells; ++i)
        if (SetVal("Pressure", i + 1, 1, pressures[i]) != 0 || GetVal("Gama", i + 1, 1, &out[i]) != 0)
            return false;
    return true;
}

}  // namespace

int main() {
    const double rho = 1630.0, D = 6930.0, Q = 4.5e6, g1 = 3.0, g2 = 4.0 / 3.0;
    const double pm = rho * D * D / (2.0 * (g1 + 1.0));
    const double p =
        pm * std::pow(((g1 - 1.0) * Q * rho / pm - 1.0) * (g2 - 1.0) / (g1 - g2), g1 / (g1 - 1.0));
    const double expected[Cells] = {g2, g2, g1, g1};
    const std::vector<double> loaded = Defaults();
    double atLoad[Cells], afterClear[Cells];
    if (!Gammas(p, atLoad)) {
        std::printf("gas gamma at load: a call was refused\n");
        return 1;
    }
    delete_all_dynamic_memory();
    const std::vector<double> cleared = Defaults();
    if (!Gammas(p, afterClear)) {
        std::printf("gas gamma after a clear: a call was refused\n");
        return 1;
    }
    int faults = 0;
    for (int i = 0; i < Cells; ++i) {
        if (atLoad[i] != expected[i] || afterClear[i] != atLoad[i]) {
            std::printf("cell %d: gamma %.17g at load, %.17g after a clear, %.17g expected\n", i + 1,
                        atLoad[i], afterClear[i], expected[i]);
            ++faults;
        }
    }
    if (loaded.size() != cleared.size()) {
        std::printf("%zu defaults at load, %zu after a clear\n", loaded.size(), cleared.size());
        ++faults;
    } else {
        for (std::size_t i = 0; i < loaded.size(); ++i)
            if (std::memcmp(&loaded[i], &cleared[i], sizeof(double)) != 0) {
                std::printf("default %zu: %.17g at load, %.17g after a clear\n", i, loaded[i], cleared[i]);
                ++faults;
            }
    }
    if (faults == 0) std::printf("gas defaults at load ok (transition pressure %.17g)\n", p);
    return faults == 0 ? 0 : 1;
}
