// The PCMM material models: the stress update of one triangle in one step, by the owning
// particle's model code (PcmmModel): 1 linear, 2 DP, 3 MC, 4 SoftenMC, 5 ViscMC, 6 Fluid, 7 JC
// with Mie-Grueneisen pressure, 8 JWL, 9 Air, 15 Young; any other code leaves the new stress and
// strain at zero. Called on the worker that owns the particle; writes only its triangle and
// particle (a JWL end is reported through switchOff).
#pragma once

#include <cstdint>

struct PCMMElement;

struct PcmmModelCall {
    int32_t a = 0, b = 0, c = 0;  // owner and the two neighbours
    PCMMElement* e = nullptr;
    const double* dEps = nullptr;    // strain increment, 6
    const double (*G)[3] = nullptr;  // displacement-increment gradient
    const double* sOld = nullptr;    // the triangle's stress
    double* sNew = nullptr;          // zero on entry
    const double* eOld = nullptr;    // the triangle's strain
    double* eNew = nullptr;          // zero on entry
    int* ShearFailCount = nullptr;
    int* TensionFailCount = nullptr;
    double A = 0.0;  // current area
    int n = 1;       // triangles of the owner
    uint8_t* switchOff = nullptr;
};

void PCMM_Model_Update(int32_t code, const PcmmModelCall& call);

// The Drucker-Prager cone of DP_Model_Option for friction angle phi (radians) and cohesion c.
void PCMM_DP_Cone(double phi, double c, double& qphi, double& kphi);
