// The material laws of the material points and the update of one particle by its model code.
// Tensors are six doubles xx, yy, zz, xy, yz, xz (tensor shear strains, tension positive); L is
// the displacement-increment gradient, nine doubles row-major. The laws read the settings and
// the material tables, write only the tensors they are handed and the particle they name, and
// run on the workers of the stress pass.
#pragma once

#include <cstdint>

#include "kernel/mpm/mpm_solver.h"

struct Ball;

// Elastic increment with the Jaumann spin of L; strain += de.
void MPM_Law_Elastic(const double L[9], const double de[6], double strain[6], double stress[6],
                     const MPMMaterialBlock& m);
// Newtonian viscous stress 2V dev(de)/dt (shear 2V de/dt) when V > 0, then the elastic increment.
void MPM_Law_ElasticViscous(const double L[9], const double de[6], double strain[6], double stress[6],
                            double viscous[6], const MPMMaterialBlock& m);
// Plastic corrections of the stress after the elastic trial; plastic strain += the elastic
// strain of the stress drop.
void MPM_Law_DP(double stress[6], double plasticStrain[6], const MPMMaterialBlock& m);
void MPM_Law_MC(double stress[6], double plasticStrain[6], const MPMMaterialBlock& m);
void MPM_Law_SoftenMC(double stress[6], double plasticStrain[6], const MPMMaterialBlock& m);

// Explosive and gas laws of particle p (pressure only).
void MPM_Law_JWL(const double de[6], Ball& p);
void MPM_Law_Landau(const double de[6], Ball& p);
void MPM_Law_Air(const double de[6], Ball& p);
// Strength laws with an equation of state.
void MPM_Law_JC(const double de[6], Ball& p);
void MPM_Law_JH2(const double de[6], Ball& p);
void MPM_Law_HJC(const double de[6], Ball& p);
// Tensile damage laws.
void MPM_Law_TCK_KUS(const double L[9], const double de[6], Ball& p);
void MPM_Law_Young(const double L[9], const double de[6], Ball& p);

// Volumes of a particle: the geometric one at its radius, and Mass / Density.
double MPM_Initial_Volume(const Ball& p);
double MPM_Current_Volume(const Ball& p);
// Time at which the front of the source of an explosive particle (JWLMatNo for code 8,
// LandauMatNo for 10) reaches it; 1e20 / speed without ignition points.
double MPM_Arrival_Time(const Ball& p, int32_t model);

// The material block of a particle in modes 1 and 2.
MPMMaterialBlock MPM_Particle_Block(const Ball& p);
// Runs the law of the particle's model code and the failure test. viscous receives the
// particle's viscous stress. Returns false when the user law is needed and not loaded
// (nothing else is done).
bool MPM_Update_Particle_Material(const MPMSolver& s, const double L[9], const double de[6], int32_t index,
                                  double viscous[6]);
