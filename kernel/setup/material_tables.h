// Definition and binding exports of the numbered material tables of the dynamic and special
// constitutive models (the tables and their records: kernel/blocks/material_records.h).
//
// Each table is a growable array owned by the kernel for the whole load of the library. Entry
// N sits at position N; position 0 exists once the table has grown and keeps the default
// record (all zeros). A definition of N beyond the end grows the table to N + 1 default
// records; nothing shrinks a table but the clear-all (JH2, TCK-KUS, HJC, MR; the settings
// reset empties the creep table) and the reset to load values (all of them). Elements hold
// only entry numbers (-1 none), so growing a table never leaves an element pointing at freed
// memory; definitions and bindings must not run while a cycle reads the tables.
//
// The ubiquitous-joint table UbiJointMat_Table and its record belong to the constitutive
// models (kernel/blocks/constitutive_models.h); its setter and binder are here.
#pragma once

#include <cstdint>

#include "kernel/blocks/material_records.h"

// False, with the message, for a material number above Max_Mat_Number.
bool Mat_Number_Fits(int32_t number);

// Clear-all step: releases the JWL, Landau, JH2, TCK-KUS, HJC and MR tables.
void Release_Cleared_Material_Tables();
// Reset to load values: every table of this file empty.
void Reset_Material_Tables_To_Load();

// Definitions. N < 1 shows "Mat number should not less than 1" and changes nothing; so does a
// zero normal or a parameter count other than the model's, with their own messages. The
// int-returning ones give 0, or -1 on a refusal.
extern "C" {

int Set_Creep_Prop(int32_t number, double maxwellViscosity, double maxwellShear, double kelvinViscosity,
                   double kelvinShear);
void Set_Block_TransIso_Prop(int32_t number, double e1, double u1, double e2, double u2, double nx, double ny,
                             double nz);
void Set_Block_Joint_Prop(int32_t number, double friction, double cohesion, double tension, double nx,
                          double ny, double nz);
void Set_Air_State_Prop(int32_t number, double density, double p0, double gama);
// firePos: pointCount points of three doubles. Without points "Fire position does not correctly
// been set." is shown after the scalar values are stored; the points, the burn window and the
// leakage stay as they were.
void Set_JWL_Blast_Source(int32_t number, double density, double e0, double a, double b, double r1, double r2,
                          double omiga, double pcj, double d, const double* firePos, int32_t pointCount,
                          double beginTime, double lastTime);
void Set_LangDao_Blast_Source(int32_t number, double density, double d, double q, double gama1, double gama2,
                              double pcj, const double* firePos, int32_t pointCount, double beginTime,
                              double lastTime);
// Gas leakage on, with its two parameters, for the existing sources numbered within the id range
// (either order; a negative bound names none). A negative parameter is refused: -1.
int Set_JWL_Leakage_Mat(double charTime, double charIndex, int32_t idLow, int32_t idUp);
int Set_LangDao_Leakage_Mat(double charTime, double charIndex, int32_t idLow, int32_t idUp);
void Set_Johnson_Cook_Prop(int32_t number, double a, double b, double n, double c, double m, double tb,
                           double tm, double hc, double chr, uint8_t ifChangeTemp);
void Set_Mie_Grueisen_Prop(int32_t number, double density, double c, double lamuda, double gama, double a);
// values: count numbers E, Mu, K2, K3, SgmHel, PreHel, A, N, B, M, C, T, D1, D2, Beta, SMax, Eps0.
void Set_JH2_Prop(int32_t number, const double* values, int32_t count);
// values: count numbers in the field order of HJCMat.
void Set_HJC_Prop(int32_t number, const double* values, int32_t count);
void Set_TCK_KUS_Prop(int32_t number, double kic, double limStrRatio, double k, double m, double sita);
// values: count numbers in the field order of MRMat.
int Set_MR_Prop(int32_t number, const double* values, int32_t count);
// values: count numbers in the field order of SatRockMat.
int Set_SatRock_Prop(int32_t number, const double* values, int32_t count);

// Bindings: every live element with groupLow <= Group <= groupUp, whatever its model, gets
// the entry number. A number outside 1 <= N < table size shows "Mat number should not less
// than 1 or larger than the maximal mat number" and no element changes.
void Block_JWL_Blast_Prop_Attach(int32_t number, int32_t groupLow, int32_t groupUp);
void Block_LangDao_Blast_Prop_Attach(int32_t number, int32_t groupLow, int32_t groupUp);
void Creep_Prop_Attach(int32_t number, int32_t groupLow, int32_t groupUp);
void Block_TransIso_Prop_Attach(int32_t number, int32_t groupLow, int32_t groupUp);
// Appends the number to UbiJointMatNos and a state 0 to JointSetStates.
int Block_Joint_Prop_Attach(int32_t number, int32_t groupLow, int32_t groupUp);
void Block_Air_State_Prop_Attach(int32_t number, int32_t groupLow, int32_t groupUp);
void Block_Johnson_Cook_Prop_Attach(int32_t number, int32_t groupLow, int32_t groupUp);
void Block_Mie_Grueisen_Prop_Attach(int32_t number, int32_t groupLow, int32_t groupUp);
void Block_JH2_Prop_Attach(int32_t number, int32_t groupLow, int32_t groupUp);
void Block_HJC_Prop_Attach(int32_t number, int32_t groupLow, int32_t groupUp);
void Block_TCK_KUS_Prop_Attach(int32_t number, int32_t groupLow, int32_t groupUp);
int Block_MR_Prop_Attach(int32_t number, int32_t groupLow, int32_t groupUp);
int Block_SatRock_Prop_Attach(int32_t number, int32_t groupLow, int32_t groupUp);

}  // extern "C"
