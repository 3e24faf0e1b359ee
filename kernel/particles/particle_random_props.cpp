// Random material values of particles and the binding of particles to dynamic-material
// table entries.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/core/host_output.h"
#include "kernel/core/random.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_props.h"
#include "kernel/particles/pp_laws.h"
#include "kernel/setup/material_tables.h"
#include "kernel/setup/random_values.h"
#include "platform/numbers.h"

namespace {

// Shared body of the binders: checks the number against the table, then writes it through the
// member pointer into the cold data of each particle whose group lies in groupL..groupU, both ends
// included. A refused number leaves the particles as they were.
template <class T>
int Attach(const std::vector<T>& table, int32_t number, int32_t groupL, int32_t groupU,
           int32_t BallCold::*field) {
    // Entry 0 cannot be bound, so a table of size 4 accepts 1 to 3. Testing for less than 1 first
    // keeps a negative number from turning into a huge size_t in the cast.
    if (number < 1 || static_cast<std::size_t>(number) >= table.size()) {
        Kernel_MessageBox("Mat number should not less than 1 or larger than the maximal mat number");
        return -1;
    }
    for (Ball& b : Balls)
        if (b.Group >= groupL && b.Group <= groupU) b.Cold().*field = number;
    return 0;
}

}  // namespace

extern "C" {

// Works in two passes over the store: the first draws a value for each selected particle, the
// second stores it and re-derives what depends on it. A law that fails on any draw therefore
// returns before a particle has changed.
int Ball_Random_Prop(const char* name, const char* law, double p1, double p2, int32_t groupL,
                     int32_t groupU) {
    static const char* const kNames[] = {"density", "young", "poisson", "cohesion", "tension", "friction"};
    bool known = false;
    for (const char* k : kNames) known = known || std::strcmp(name, k) == 0;
    if (!known) {
        Stop_Cal = 1;
        Kernel_MessageBox(
            tovrix::FormatC("Error. When randomizing particle material properties, only \"density\", "
                            "\"young\", \"poisson\", \"cohesion\", \"tension\", \"friction\" are "
                            "allowed. Now, the type is \"%s\".\n",
                            name));
        return -1;
    }
    // The law and its parameters are tried once before anything is stored.
    Kernel_Srand_From_Clock();
    std::vector<double> values;
    for (const Ball& b : Balls) {
        if (b.Group < groupL || b.Group > groupU) continue;
        double v = 0.0;
        if (Random_Positive_Value(law, p1, p2, &v) != 0) return -1;
        values.push_back(v);
    }
    const std::string n = name;
    std::size_t k = 0;
    for (Ball& b : Balls) {
        if (b.Group < groupL || b.Group > groupU) continue;
        // Both passes use the same group test in the same order, which keeps k in step with the
        // particle its value was drawn for.
        const double v = values[k++];
        const double r = b.Rad;
        if (n == "density") {
            b.Cold().Density = v;
            b.Mass = b.Type == 1 ? Pi * r * r * v : 4.0 / 3.0 * Pi * r * r * r * v;
            // The gravity force is stored per particle, so it has to follow the new mass.
            for (int c = 0; c < 3; ++c) b.Gravity[c] = Gravity[c] * b.Mass;
        } else if (n == "young") {
            b.Young = v;
            const double a = b.Type == 2 ? Pi * r * r : 2.0 * r;
            // For a disc a / r is 2, so Kn = 2 v whatever the radius; a sphere of radius 0.5 gets
            // about 1.57 v.
            b.Kn = a * v / r;
            // A Poisson value of 0.25 gives Kt = Kn / 2.5.
            b.Kt = b.Kn / (2.0 * (1.0 + b.Poisson));
            b.VMass = b.Kn * (If_Particle_Cal_Rolling == 1 ? 2.5 : 1.0);
        } else if (n == "poisson") {
            b.Poisson = v;
            // Kn does not depend on the Poisson value, so only Kt is renewed here.
            b.Kt = b.Kn / (2.0 * (1.0 + v));
        } else if (n == "cohesion") {
            b.Cohesion = v;
        } else if (n == "tension") {
            b.Tension = v;
        } else {
            // Drawn in degrees but kept as the tangent: 30 becomes about 0.577.
            b.FrictionAngle = std::tan(v * Pi / 180.0);
        }
    }
    // Done after the whole loop because a bond takes its values from both of its particles;
    // refreshing earlier could mix a new value with a neighbour's old one.
    Renew_PP_Law_Values();
    Ball_Refresh_Bonds();
    return 0;
}

// In this and the following binders the table sets the accepted range and the field receives the
// number, so the two must belong to the same material.
int Ball_JWL_Blast_Prop_Attach(int32_t number, int32_t groupL, int32_t groupU) {
    return Attach(JWLSource_Table, number, groupL, groupU, &BallCold::JWLMatNo);
}
int Ball_LangDao_Blast_Prop_Attach(int32_t number, int32_t groupL, int32_t groupU) {
    return Attach(LandauSource_Table, number, groupL, groupU, &BallCold::LandauMatNo);
}
int Ball_Johnson_Cook_Prop_Attach(int32_t number, int32_t groupL, int32_t groupU) {
    return Attach(JCMat_Table, number, groupL, groupU, &BallCold::JCMatNo);
}
int Ball_Mie_Grueisen_Prop_Attach(int32_t number, int32_t groupL, int32_t groupU) {
    return Attach(MGMat_Table, number, groupL, groupU, &BallCold::MGMatNo);
}
int Ball_JH2_Prop_Attach(int32_t number, int32_t groupL, int32_t groupU) {
    return Attach(JH2Mat_Table, number, groupL, groupU, &BallCold::JH2MatNo);
}
int Ball_Air_State_Prop_Attach(int32_t number, int32_t groupL, int32_t groupU) {
    return Attach(AirMat_Table, number, groupL, groupU, &BallCold::AirMatNo);
}
int Ball_HJC_Prop_Attach(int32_t number, int32_t groupL, int32_t groupU) {
    return Attach(HJCMat_Table, number, groupL, groupU, &BallCold::HJCMatNo);
}
int Ball_TCK_KUS_Prop_Attach(int32_t number, int32_t groupL, int32_t groupU) {
    return Attach(TCKUSMat_Table, number, groupL, groupU, &BallCold::TCKUSMatNo);
}

}  // extern "C"
