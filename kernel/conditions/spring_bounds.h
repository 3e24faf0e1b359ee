// Spring boundaries: free element faces held elastically instead of fixed. Every node of a face
// of an active record is pulled back towards its starting position by the unit stiffness times
// the node's share of the face area times its total displacement, along the global axes
// (type 1) or along the face's local frame t1, t2, n (any other type). CalSpringBoundKernel adds
// these forces to InternalForce once per cycle, after the air-blast boundary and before the
// transfer faces.
//
// Ownership: the table owns its records; a record holds element positions in Elem_Vector and
// face numbers, fixed when it is made (later splitting or removal does not update them). Records
// live from their setter to the clear-all, which empties the table; they are not dumped.
#pragma once

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

struct BlockNode;
class NodeStepSums;

struct SpringBound {
    int32_t Type = 1;                // 1 global axes, 2 the face's local axes
    double UnitStiff[3] = {};        // stiffness per unit area, k1 k2 k3
    uint8_t Active = 1;              // 0: switched off, faces kept
    std::vector<int32_t> ElemIndex;  // element position in Elem_Vector, per face
    std::vector<int32_t> FaceIndex;  // face number in that element, per face
};

// The records in creation order; a record's id is its position plus 1.
extern std::deque<SpringBound> SpringBoundTable;

extern "C" {

// Each setter collects the free faces without a linked interface spring of every element in
// Elem_Vector (live or not) that lie in its region, and appends one active record when it found
// any. The result is the table length after the call.
// Face centroid in [x0, x1] x [y0, y1] x [z0, z1], bounds inclusive, pairs not sorted.
int ApplySpringBoundByCoord(int type, const double k[3], const double x[2], const double y[2],
                            const double z[2]);
// normal is made a unit vector in place; then |(centroid - origin) . normal| < tolerance.
int ApplySpringBoundByPlane(int type, const double k[3], const double origin[3], double normal[3],
                            double tolerance);
// The faces of the current face selection, in selection order; -1 after the message box when
// the selection is of another type (or there is none).
int ApplySpringBoundBySel(int type, const double k[3]);
// Switches the records low..high on (state not 0) or off; ids outside 1..length are skipped and
// nothing happens when high < low. Returns 0.
int SetSpringBoundStateKernel(int state, int low, int high);
// Adds the spring forces of the active records to the nodes' InternalForce. Returns 0.
int CalSpringBoundKernel();

}  // extern "C"

// Adds to sums the stiffness the active records put on each node: per face, the largest unit
// stiffness times the node's area share (a bound of the record's 3 x 3 stiffness in either
// direction mode), summed over the faces.
void Add_Spring_Bound_Node_Stiffness(NodeStepSums& sums);
