// Interface models and properties of contact springs: the model code, stiffness, strength,
// fracture energies, softening parameters, pre-existing-joint flag and hydraulic-support
// number, chosen by geometry, groups or the current face selection; reductions, random
// factors and values, and stiffness or strength from the elements on both sides. Every
// operation walks Spring_List on the engine thread and touches only springs with Active 1.
// Overloads have C++ linkage.
#pragma once

#include <cstdint>

// Interface model codes.
enum InterfaceModelCode : int32_t {
    Interface_Linear = 1,
    Interface_BrittleMC = 2,
    Interface_IdealMC = 3,
    Interface_SSMC = 4,
    Interface_SSDM = 5,
    Interface_SRBMC = 6,
    Interface_EPSFM = 7,
    Interface_FracE = 8,
    Interface_ETSFM = 9,
    Interface_IndiFS = 10,
    Interface_RSFM = 11,
    Interface_HydroSupport = 20,
    Interface_Custom = 1024,
};

// The five material values of the jprop family: normal and shear stiffness per unit area,
// friction angle (degrees), cohesion, tensile strength.
struct JointMaterial {
    double Kn, Ks, FrictionAngle, Cohesion, Tension;
};

// Model.
void jmodel(int32_t code);
void jmodel(int32_t lowGroup, int32_t upGroup, int32_t code);
void jmodel(int32_t code, double x0, double x1, double y0, double y1, double z0, double z1);
void jmodel(const double p1[3], const double p2[3], double tolerance, int32_t code);
void jmodel_interface(int32_t g1, int32_t g2, int32_t code);

// Material values.
void jprop(const JointMaterial& m);
void jprop(const JointMaterial& m, double x0, double x1, double y0, double y1, double z0, double z1);
void jprop(const JointMaterial& m, const double normal[3], const double point[3], double tolerance);
void jprop(const JointMaterial& m, int32_t g1, int32_t g2);
void jprop(const JointMaterial& m, double direction[3], double tolerance);
void jprop(const JointMaterial& m, const double xr[2], const double yr[2], const double zr[2],
           double direction[3]);
void jprop(const JointMaterial& m, const double xr[2], const double yr[2], const double zr[2],
           double normal[3], const double point[3], double tolerance);
void jprop(const JointMaterial& m, double normal[3], const double point[3], int32_t side,
           double direction[3]);
void jprop(const JointMaterial& m, double x0, double y0, double z0, double x1, double y1, double z1,
           double r1, double r2);
void jprop(const JointMaterial& m, const double normal[3], const double point[3], double tolerance,
           int32_t group);
void jprop_2CoordDist(const JointMaterial& m, const double p1[3], const double p2[3], double tolerance);
void jprop_2CoordDistFit(const JointMaterial& m, const double s[3], const double e[3]);
void jprop_2CoordDistFit2(const JointMaterial& m, const double s[3], const double e[3]);
int32_t jprop_bysel(const JointMaterial& m, double tensileEnergy, double shearEnergy);
void SetBoundJointProp(double kn, double ks, double frictionAngle, int32_t lowGroup, int32_t upGroup);

// Fracture energies.
void jprop_FractureEnergy(double gt, double gs, int32_t g1, int32_t g2);
void jprop_FractureEnergy(double gt, double gs, const double xr[2], const double yr[2], const double zr[2]);
void jprop_FractureEnergy(double gt, double gs, const double p1[3], const double p2[3], double tolerance);

// Reductions and random values.
void Jprop_Reduction(const char* name, double factor, const double xr[2], const double yr[2],
                     const double zr[2]);
void Jprop_ReductionByGroupInterface(const char* name, double factor, int32_t g1, int32_t g2);
void random_jprop(const char* name, double low, double up);
void random_jprop(const char* name, double low, double up, double x0, double x1, double y0, double y1,
                  double z0, double z1);
void random_jprop_super(const char* name, const char* law, double p1, double p2, int32_t g1, int32_t g2);
void random_jprop_super(const char* name, const char* law, double p1, double p2, const double xr[2],
                        const double yr[2], const double zr[2]);

// From the elements.
void JStiff_Cal_Self(double k);
void JStiff_Cal_Self_By_Group(double k, int32_t g1, int32_t g2);
void Jprop_Cal_Self();
void Jprop_Cal_Self_Coeff(double k);
void Jprop_Cal_Self_By_Group(double k, int32_t g1, int32_t g2);

// Softening parameters: CurveType, RefLength, NormalUltimate, NormalOnset, ShearUltimate,
// ShearOnset, Power, Scale.
struct JssdmParameters {
    int32_t CurveType;
    double RefLength, NormalUltimate, NormalOnset, ShearUltimate, ShearOnset, Power, Scale;
};
void JointStrainDistributionParameter(const JssdmParameters& p, int32_t g1, int32_t g2);
void JointStrainDistributionParameter(const JssdmParameters& p, const double xr[2], const double yr[2],
                                      const double zr[2]);
// Multiplies the four strain limits of the SSDM records by 1 + a (p / K)^n, p the mean
// pressure of the spring's own element and K its bulk modulus; a spring is left as it is when K
// is not above 0 or the factor is not a finite positive number. Selected as the softening
// parameters above. Kernel-internal, not exported.
void Scale_Ssdm_Strains_By_Confinement(double a, double n, int32_t g1, int32_t g2);
void Scale_Ssdm_Strains_By_Confinement(double a, double n, const double xr[2], const double yr[2],
                                       const double zr[2]);

// Pre-existing joints.
void RealJoint(uint8_t flag, int32_t g1, int32_t g2);
void RealJoint(uint8_t flag, double lowAngle, double upAngle);
void RealJoint(uint8_t flag, const double xr[2], const double yr[2], const double zr[2]);
void RealJoint_2CoordDist(uint8_t flag, const double p1[3], const double p2[3], double tolerance);
void RealJoint(uint8_t flag, const double normal[3], const double point[3], double tolerance);
void RealJoint(uint8_t flag, double x0, double y0, double z0, double x1, double y1, double z1, double r1,
               double r2);
void RealJoint(uint8_t flag, const double direction[3], double tolerance);

// Hydraulic support.
void Joint_Hydro_Support_Prop_Attach(int32_t number, int32_t g1, int32_t g2);
void Joint_Hydro_Support_Prop_Attach(int32_t number, const double p1[3], const double p2[3],
                                     double tolerance);

extern "C" {
int Block_Joint_Prop_Attach_ByLine();
int Block_Joint_Prop_Attach_ByCircle();
}
