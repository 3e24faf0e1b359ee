// Time-history loads: a prescribed node velocity, a node force or a face traction that follows
// a damped sine, a two-point line or a sampled table of the calculation time. Each setter
// appends one record to the table of its quantity; CalDynaBoundKernel evaluates every record
// at Time_Now once per cycle (after the element forces, before node motion): forces are
// subtracted from the nodes' InternalForce for that cycle only, velocities are written into
// FixedVel / IfFixVel.
//
// Ownership: the three tables own their records; a record owns its target lists and samples
// and points at the model's nodes and elements, which it does not own. Records live from their
// setter to the clear-all, which empties the tables; they are not part of the state dump.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BlockElement;
struct BlockNode;

// Capacity of a record's file name (with its terminating zero).
inline constexpr std::size_t Dyna_File_Name_Size = 500;

struct TimeSample {
    double Time = 0.0;
    double Value = 0.0;
};

// The time function shared by both record kinds. Exactly one form flag is 1.
struct DynaFunction {
    uint8_t IsSine = 0;
    double fKesai = 0.0;  // damping ratio of the sine, decaying on the phase angle
    double fAmp = 0.0;
    double fCycle = 0.0;     // period
    double fIniPhase = 0.0;  // radians
    double fBegTime = 0.0;
    double fFinTime = 0.0;
    uint8_t IsLine = 0;
    double fT0 = 0.0;
    double fT1 = 0.0;
    double fV0 = 0.0;
    double fV1 = 0.0;
    uint8_t IsFile = 0;
    std::string fname;  // at most Dyna_File_Name_Size - 1 bytes
    int32_t SampleCount = 0;
    std::vector<TimeSample> Samples;
};

// A time-history load on nodes ("velocity" and "force").
struct DynaBound : DynaFunction {
    double coeff[3] = {};
    std::vector<BlockNode*> Nodes;
    int32_t NodeCount = 0;
    uint8_t if_set = 0;  // velocity: 1 fixes all three components; force: not used
};

// A time-history load on element faces ("face_force").
struct DynaFaceBound : DynaFunction {
    double coeff[3] = {};
    std::vector<BlockElement*> Elems;
    std::vector<int32_t> FaceIds;
    int32_t FaceCount = 0;
    uint8_t if_set = 0;  // not 0: the traction acts along each face's outward normal
};

// The three tables; a record's number is its position from 1.
extern std::vector<DynaBound> DynaVelBounds;
extern std::vector<DynaBound> DynaForceBounds;
extern std::vector<DynaFaceBound> DynaFaceBounds;
extern int32_t DynaVelBoundCount;
extern int32_t DynaForceBoundCount;
extern int32_t DynaFaceBoundCount;

// Value of a sine or line form at t; false while the form is inactive. Not for the file form.
bool Dyna_Sine_Value(const DynaFunction& f, double t, double* value);
bool Dyna_Line_Value(const DynaFunction& f, double t, double* value);
// Position k of the first sample pair with t_k <= t < t_k+1 at or after `from`, or -1.
int32_t Dyna_File_Pair(const DynaFunction& f, double t, int32_t from = 0);

// Reads a time-history file: the sample count, then that many time and value pairs, separated
// by white space. Returns an empty text with the samples in `out`, or the refusal text (file
// not readable, count missing or negative, fewer samples than the count, a token that is not
// a number); `out` is left alone on refusal.
std::string Read_Time_History_File(const std::string& path, std::vector<TimeSample>& out);

extern "C" {

// Applies every time-history record at Time_Now: face forces, then forces, then velocities,
// each table in creation order.
void CalDynaBoundKernel();

}  // extern "C"
