// Initial conditions written once into the model state, with a value V + G X that varies
// linearly in space: node "velocity", "displace" and pore pressure "fpp"; element and
// sub-cell "stress" (normal components, then the interface springs follow) and "tstress"
// (shear components). Also the stress reset of elements and interface springs, and the reset
// of the failure records that starts a new stage. Engine thread, between runs.
#pragma once

// Box: nodes with an element whose Coord0 lies in the box (evaluated at Coord0), elements with
// a model whose centroid does; each (low, up) pair is sorted; the axis letters are not used.
void initial(const char* type, double Vx, double Vy, double Vz, const char* gradLabel, const double grad[9],
             const char* regionLabel, char axis1, double low1, double up1, char axis2, double low2,
             double up2, char axis3, double low3, double up3);
// Group range: live elements with a model and group in [groupLow, groupUp] and their nodes
// (evaluated at Coord0).
void initial(const char* type, double Vx, double Vy, double Vz, const double grad[9], int groupLow,
             int groupUp);

// Sub-cell stresses of live elements with a model: inside the cylinder (by centroid), all, or
// one group; the forces of the springs on the interface faces of those elements become 0.
void Clear_Stress(double x1, double y1, double z1, double x2, double y2, double z2, double r1, double r2);
void Clear_Stress();
void Clear_Stress(int group);

extern "C" {

// The current selection: node types at Coord (element sets: "displace" at Coord0).
// 0 done, -1 refused.
int initial_by_sel(const char* type, double Vx, double Vy, double Vz, const double grad[9]);

// Failure state, first-failure step and plastic strain of live elements, failure records and
// shear (and, without Contact_Cal_Quantity, normal) relative displacements of active springs.
void Initial_Block_State();

}  // extern "C"
