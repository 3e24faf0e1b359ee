// The numbered material tables that the dynamic and special constitutive models read, and their
// records. Owned by the kernel for the whole load of the library; written by the definitions and
// emptied by the clear steps of kernel/setup/material_tables.h. Entry N sits at position N.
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
