// The particle step of the cycle (DEM_Solver) by Particle_Cal_Type, its single phases for
// scripts (API_*), the out-of-range check, the run pre-check and the time-step term.
#pragma once

extern "C" {
// One particle step; the cycle runs it while If_Cal_Particle is 1.
void DEM_Solver();
// Switches off (or counts) the live particles outside (or inside) the Particle_Out_Kill box.
void DEM_Check_Out_Of_Range();

// Single phases; each does nothing unless If_Cal_Particle is 1. The two with a number result
// return Particle_Unbal_Ratio, the others 0.
double API_ParticleSolver();
double API_DEM_Cal_Movement();
int API_DEM_CellMapping();
int API_DEM_PostProcess();
int API_DEM_Find_ContactAll();
int API_DEM_Find_PP_Contact();
int API_DEM_Cal_PP_Contact();
int API_DEM_Cal_Rotation_Spring();
}

// The run pre-check of the particles: 0, or -1 with a message naming the first particle whose
// mass, stiffness or local damping was never set, or for a calculation type not built.
int Particle_Pre_Check();
// The critical time step of the live particles: for each, 0.9 sqrt(Mass / Kn) (divided by 2.5
// with rolling) and 0.9 times the step its present contacts allow together (their normal and
// shear stiffness against its mass, with rolling their shear and bonds' moment stiffness against
// its rotational inertia); step is lowered by it.
double Particle_Time_Step_Term(double step);
// The same bound with the masses the motion uses (VMass when virtualMass), whether or not the
// particles are switched on.
double Particle_Stable_Step(double step, bool virtualMass);
// After a contact search in a run: lowers a Time_Step that the kernel computed (Cal_TimeStep) to
// the particles' bound for their contacts now, saying so once a run; a hand-set step stays.
void Renew_Particle_Time_Step();
