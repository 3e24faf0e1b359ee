// Numbered material tables of the dynamic and special constitutive models, with their
// definition and binding exports.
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

#include <cstddef>
#include <cstdint>
#include <vector>

// Creep (Burgers) material, model code 5.
struct CreepMat {
    double MaxwellV = 0.0;  // Maxwell viscosity
    double MaxwellG = 0.0;  // Maxwell shear modulus
    double KelvinV = 0.0;   // Kelvin viscosity
    double KelvinG = 0.0;   // Kelvin shear modulus
};

// Transversely isotropic elasticity, model code 8: the normal pair E1, Mu1, the transverse
// pair E2, Mu2 and the frame rows t1, t2, n of the isotropy plane.
struct TransIsoMat {
    double E1 = 0.0;
    double E2 = 0.0;
    double Mu1 = 0.0;
    double Mu2 = 0.0;
    double Frame[3][3] = {};
};

// Detonation source of the Landau explosive, model code 9: density, detonation velocity D, heat
// of explosion Q, the two adiabatic exponents, Chapman-Jouguet pressure, the burn window, the
// ignition points (x, y, z each) and the gas leakage (flag, characteristic time and index).
struct LandauSource {
    double Density = 0.0, D = 0.0, Q = 0.0, Gama1 = 0.0, Gama2 = 0.0, PCJ = 0.0;
    double BeginTime = 0.0, LastTime = 0.0;
    std::vector<double> FirePos;  // three per point
    uint8_t IfLeak = 0;
    double CharTime = 1.0, CharIndex = 1.0;
};

// Detonation source of the JWL explosive, model code 10.
struct JWLSource {
    double Density = 0.0, E0 = 0.0, A = 0.0, B = 0.0, R1 = 0.0, R2 = 0.0, Omiga = 0.0, PCJ = 0.0, D = 0.0;
    double BeginTime = 0.0, LastTime = 0.0;
    std::vector<double> FirePos;  // three per point
    uint8_t IfLeak = 0;
    double CharTime = 1.0, CharIndex = 1.0;
};

// Ideal-gas air, model code 12.
struct AirMat {
    double Density = 0.0;
    double P0 = 0.0;    // initial pressure
    double Gama = 0.0;  // adiabatic exponent
};

// Johnson-Cook strength, read with a Mie-Grueneisen entry by model code 6.
struct JCMat {
    double A = 0.0, B = 0.0, n = 0.0, C = 0.0, m = 0.0;
    double Tb = 0.0, Tm = 0.0, Hc = 0.0, Chr = 0.0;
    uint8_t IfChangeTemp = 0;
};

// Mie-Grueneisen equation of state, model code 6.
struct MGMat {
    double Density = 0.0;
    double C = 0.0;
    double Lamuda = 0.0;  // slope s
    double Gama = 0.0;    // gamma0
    double a = 0.0;
};

// JH2 ceramic model, model code 15. G and K1 follow from E and Mu at definition.
struct JH2Mat {
    double Reserved = 0.0;
    double E = 0.0, Mu = 0.0, G = 0.0;
    double SgmHel = 0.0, PreHel = 0.0;
    double A = 0.0, N = 0.0, B = 0.0, M = 0.0, C = 0.0;
    double Eps0 = 0.0;  // reference strain rate
    double T = 0.0, D1 = 0.0, D2 = 0.0;
    double K1 = 0.0, K2 = 0.0, K3 = 0.0;
    double Beta = 0.0, SMax = 0.0;
};

// HJC concrete model, model code 14.
struct HJCMat {
    double ComS = 0.0;  // compressive strength
    double A = 0.0, B = 0.0, n = 0.0, C = 0.0, Smax = 0.0, G = 0.0;
    double D1 = 0.0, D2 = 0.0, Efmin = 0.0;
    double Pcrsh = 0.0, Ucrsh = 0.0;
    double K1 = 0.0, K2 = 0.0, K3 = 0.0;
    double Plock = 0.0, Ulock = 0.0;
    double T = 0.0;
};

// TCK and KUS rock damage models, codes 16 and 17.
struct TCKUSMat {
    double KIC = 0.0, LimStrRatio = 0.0, k = 0.0, m = 0.0, Sita = 0.0;
};

// Mooney-Rivlin hyperelasticity, model code 19.
struct MRMat {
    double C10 = 0.0, C01 = 0.0, C11 = 0.0, C20 = 0.0, C02 = 0.0, C21 = 0.0, C12 = 0.0, C30 = 0.0, C03 = 0.0;
    double D = 0.0;                 // volumetric coefficient
    double StrainRatioCoeff = 0.0;  // strain-rate coefficient
};

// Saturated rock, model code 21: twenty-five parameters in definition order.
struct SatRockMat {
    double Gs = 0.0;
    double Beta_s1 = 0.0, Beta_s2 = 0.0, Beta_s3 = 0.0;
    double Beta_f1 = 0.0, Beta_f2 = 0.0, Beta_f3 = 0.0;
    double Poisson = 0.0, Porosity0 = 0.0, WaterFai0 = 0.0, Biot = 0.0;
    double md = 0.0, af = 0.0, tf = 0.0;
    double aq = 0.0, bq = 0.0, cq = 0.0;
    double ap = 0.0, bp = 0.0, cp = 0.0;
    double k = 0.0, n1 = 0.0, n2 = 0.0, Dc = 0.0, CriPlaStrain = 0.0;
};

// Entry number of a table as the laws read it: null unless 1 <= number < table size.
template <class T>
const T* Table_Entry(const std::vector<T>& table, int32_t number) {
    return number >= 1 && static_cast<std::size_t>(number) < table.size()
               ? &table[static_cast<std::size_t>(number)]
               : nullptr;
}

inline constexpr int32_t JH2_Param_Count = 17;
inline constexpr int32_t HJC_Param_Count = 18;
inline constexpr int32_t MR_Param_Count = 11;
inline constexpr int32_t SatRock_Param_Count = 25;
// Highest entry number a definition accepts.
inline constexpr int32_t Max_Mat_Number = 100000;

extern std::vector<LandauSource> LandauSource_Table;
extern std::vector<JWLSource> JWLSource_Table;
extern std::vector<CreepMat> CreepMat_Table;
extern std::vector<TransIsoMat> TransIsoMat_Table;
extern std::vector<AirMat> AirMat_Table;
extern std::vector<JCMat> JCMat_Table;
extern std::vector<MGMat> MGMat_Table;
extern std::vector<JH2Mat> JH2Mat_Table;
extern std::vector<HJCMat> HJCMat_Table;
extern std::vector<TCKUSMat> TCKUSMat_Table;
extern std::vector<MRMat> MRMat_Table;
extern std::vector<SatRockMat> SatRockMat_Table;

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
