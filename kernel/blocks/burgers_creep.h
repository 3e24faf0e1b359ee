// Burgers creep, model code 5: a Maxwell and a Kelvin body in series in the deviatoric part,
// elastic in the volumetric part; the Mohr-Coulomb correction with the creep body's effective
// moduli follows in the law table. The Kelvin strain of each stress point is its state.
#pragma once

// eta_M, G_M, eta_K, G_K after the switches of the element.
struct BurgersModuli {
    double MaxwellV, MaxwellG, KelvinV, KelvinG;
};

// One step of length dt: stress and Kelvin strain from the old ones and the strain increment de
// (strain += de); bulk is the volumetric modulus of the step. a1, a2 receive K + 4G*/3 and
// K - 2G*/3 of the effective shear modulus G* of the step.
void Burgers_Creep_Law(const BurgersModuli& m, double bulk, double dt, const double de[6], double strain[6],
                       double stress[6], double kelvin[6], double& a1, double& a2);

// The time step after a creep cycle: halved while the unbalance ratio exceeds 0.1, doubled
// otherwise, kept between a floor and the upper bound (the elastic critical step of the
// elements; not above 0 or not finite: no upper bound). Unbounded, the doubling of a model at
// rest outgrows the elements' stable step within a few dozen cycles and the run diverges.
double Creep_Time_Step_Next(double step, double unbalanceRatio, double upperBound);
// The least elastic critical step of the live elements with a model; 0 when none has one.
double Creep_Time_Step_Bound();
