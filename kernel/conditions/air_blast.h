// The air-blast (shock-wave) boundary: free faces facing a TNT charge detonated in air receive,
// from the arrival of the shock front, an overpressure that rises linearly to its peak and then
// decays exponentially; peak, arrival time, rise time and positive-phase duration follow
// empirical laws of the scaled distance Z = R / W^(1/3) (kilograms, metres, seconds, pascals).
// CalShockWaveBoundKernel adds the face forces to InternalForce once per cycle, after the
// time-history loads and before the spring boundaries.
//
// Ownership: the table owns its records; a record holds element positions in Elem_Vector and
// face numbers, fixed when it is made. Records live from SetShockWaveBound to the clear-all;
// they are not dumped.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

struct ShockWaveBound {
    std::vector<int32_t> ElemIndex;  // element position in Elem_Vector, per loaded face
    std::vector<int32_t> FaceIndex;  // face number in that element, per loaded face
    double Mass = 0.0;               // TNT equivalent W (kg)
    double SoundVel = 340.0;         // sound velocity of the air (m/s)
    double ExpIndex = 1.0;           // decay exponent after the peak
    double BeginTime = 0.0;          // detonation time on the calculation clock (s)
    double Centre[3] = {};           // charge position
};

// The records in creation order.
extern std::deque<ShockWaveBound> ShockWaveBoundTable;

// The pressure history of one face: peak overpressure, arrival time, rise time and duration.
struct BlastPulse {
    double Peak = 0.0;
    double Arrival = 0.0;
    double Rise = 0.0;
    double Duration = 0.0;
};

// The pulse of a charge of mass W (kg) at distance R (m), sound velocity c (m/s).
BlastPulse Blast_Pulse(double W, double R, double c);
// Overpressure at time t after the detonation; 0 outside ta < t < ta + tr + T.
double Blast_Pressure(const BlastPulse& pulse, double alpha, double t);

// Empties the table.
void Clear_Shock_Wave_Bounds();

extern "C" {

// Appends one record (even when no face qualifies) holding the free faces without a linked
// interface spring of the live elements with a model whose centroid lies in
// [x0, x1] x [y0, y1] x [z0, z1] (inclusive, pairs not sorted) and whose outward normal points
// towards the charge at pos. Arguments are not checked. Returns 0.
int SetShockWaveBound(double tntMass, const double pos[3], double detoTime, double soundVel, double expIndex,
                      const double x[2], const double y[2], const double z[2]);
// Loads the faces of every record once Time_Now has passed its BeginTime. Returns 0.
int CalShockWaveBoundKernel();

}  // extern "C"
