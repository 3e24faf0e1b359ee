/*
 * Supplies the material, law choice, area and strength limit for particle contacts with walls,
 * working on a local force whose third component is normal and positive in compression.
 */
#include "kernel/particles/wall_contacts.h"

#include <cmath>

#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"

void Global_Contact_Material(double& Kn, double& Kt, double& cohesion, double& tension, double& tanFriction) {
    // Otherwise the caller's Kn and Kt stay as passed in; the strengths are replaced either way.
    if (If_Stiff_Use_Set_Value == 1) {
        Kn = GlobMat_Kn;
        Kt = GlobMat_Kt;
    }
    cohesion = GlobMat_Cohesion;
    tension = GlobMat_Tension;
    tanFriction = GlobMat_TanFriction;
}

namespace {}  // namespace

bool Wall_Law_Of(int32_t code, WallLaw& law) {
    switch (code) {
        case PModel_Linear:
            law = WallLaw::Linear;
            return true;
        case PModel_BrittleMC:
            law = WallLaw::Brittle;
            return true;
        case PModel_IdealMC:
        case PModel_SSMC:
        case PModel_Damage:
        case PModel_Hertz:
        case PModel_Custom:
            law = WallLaw::Ideal;
            return true;
        default:
            return false;
    }
}

double Wall_Contact_Area(const Ball& b) {
    return b.Type == 2 ? Pi * (2.0 * b.Rad) * (2.0 * b.Rad) / 4.0 : 2.0 * b.Rad;
}

void Wall_Contact_Strength(Ball& b, WallLaw law, const WallMaterial& m, WallFailure c, bool reset,
                           double f[3]) {
    const double A = Wall_Contact_Area(b);
    // An ideal bond keeps its strengths after failing; under another law the first recorded
    // failure ends them for good.
    const bool bonded = c.Initial && (law == WallLaw::Ideal || c.InitialFailureType <= 0);
    const double T = bonded ? m.Tension : 0.0, C = bonded ? m.Cohesion : 0.0;
    if (reset) c.FailType = 0;
    bool shear = true;
    if (-f[2] > A * T) {
        c.FailType = 1;
        b.FailType = 1;
        if (law == WallLaw::Brittle) {
            f[0] = f[1] = f[2] = 0.0;
            shear = false;
        } else {
            f[2] = -A * T;
        }
    }
    if (shear) {
        const double S = std::sqrt(f[0] * f[0] + f[1] * f[1]);
        // Friction adds only under compression. With A 2, C 10, normal force 30 and TanFriction
        // 0.5 the limit is 35, so a shear of 50 is scaled by 0.7.
        const double limit = A * C + (f[2] >= 0.0 ? f[2] * m.TanFriction : 0.0);
        if (S > limit) {
            const double scale = S > 0.0 ? limit / S : 0.0;
            f[0] *= scale;
            f[1] *= scale;
            // Replaces a 1 set by the tension cut above when an ideal contact fails both ways.
            c.FailType = 2;
            b.FailType = 1;
        }
        if (limit == 0.0) f[0] = f[1] = 0.0;
    }
    // Written once: a nonzero type blocks later failures from changing the type or its iteration.
    if (c.InitialFailureType == 0 && c.FailType > 0) {
        c.InitialFailureType = c.FailType;
        c.InitialFailureIter = Iter_Now;
    }
}
