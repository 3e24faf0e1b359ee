// Simple hydraulic fracturing: numbered conditions that press fluid into the model's cracks.
// A pressure loading presses every crack spring with a pressure that falls off with the distance
// from an injection point; a flow loading compares the volume injected so far with the volume of
// the open cracks and presses the faces whose springs are all cracks. A crack spring is active,
// has its node in the XYZ_Range box and has broken completely or is a pre-existing joint.
// CalSimpleHydrFracBound adds the forces to the nodes' InternalForce once per cycle, before node
// motion, while at least one condition exists.
//
// Ownership: the list owns its records; it lives from the first definition to the clear-all,
// which releases it. It is not part of the state dump. Setters run on the engine thread between
// calculations.
#pragma once

#include <cstdint>
#include <vector>

struct ContactSpring;

struct SimpleHydrFrac {
    double fCentX = 0.0;  // injection point (pressure loading)
    double fCentY = 0.0;
    double fCentZ = 0.0;
    int32_t iBoundType = 1;  // 1 pressure loading, 2 flow loading
    double fBoundV1 = 0.0;   // pressure at the injection point, or injection rate
    double fBoundV2 = 0.0;   // pressure decrease per unit distance, or pressure scale
    double InjectedVolume = 0.0;
    uint8_t bIfCal = 0;       // 1 the condition acts
    double HoleRadius = 0.0;  // full pressure within it (pressure loading)
};

// Highest condition number: a list sized by a larger one would outgrow memory.
inline constexpr int32_t Hydro_Frac_Condition_Max = 1000000;

// Condition n is record n - 1.
extern std::vector<SimpleHydrFrac> SimpleHydrFrac_List;

// The spring takes fluid (the qualification of the step).
bool Is_Hydro_Frac_Crack(const ContactSpring* s);

extern "C" {

// Defines condition idNo (from 1): loading type 1 or 2, its two positive values, the injection
// point and the switch (the low byte of ifCal). Keeps the hole radius and the injected volume.
// 0, or -1 after a message (nothing changed).
int SetSimpleHydrFracPramSuper(int32_t idNo, int32_t boundType, double fBoundV1, double fBoundV2,
                               const double fCent[3], int32_t ifCal);
// Defines condition idNo as a pressure loading with a hole radius. 0, or -1 after a message.
int SetSimpleHydrFracPram(int32_t idNo, double fPressure, const double fCent[3], double fHoleRadius,
                          double fDecay, int32_t ifCal);

// Per-cycle step: the acting conditions in list order.
void CalSimpleHydrFracBound();

}  // extern "C"
