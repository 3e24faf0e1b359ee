// Static conditions with a value that varies linearly in space, V + G X (G row-major, row i the
// gradient of component i): "velocity" fixes all three velocity components of a node,
// "force" adds a node force, "face_force" adds a traction on loadable faces shared out to the
// face nodes by area. Reactions turn the supports' forces into applied forces. They write
// only node fields that node motion reads every cycle. Engine thread, between runs.
//
// Regions test Coord (nodes) or the face centroid (faces); bounds are inclusive except the
// plane, which is strict; no pair is sorted.
#pragma once

// Overloads share one name (C++ linkage). With ifNormal, "face_force" takes V_z + ... as the
// normal traction (positive pulling) and, while If_Local_Apply is on, the x and y values along
// the reference direction t1 and n x t1.
void apply(const char* type, double Vx, double Vy, double Vz, const double centre[3], double r1, double r2,
           const double grad[9], bool ifNormal);
void apply(const char* type, double Vx, double Vy, double Vz, double x0, double x1, double y0, double y1,
           double z0, double z1, const double grad[9], bool ifNormal);
void apply(const char* type, double Vx, double Vy, double Vz, const double normal[3], const double origin[3],
           const double grad[9], double tolerance, bool ifNormal);
void apply(const char* type, double Vx, double Vy, double Vz, double x1, double y1, double z1, double x2,
           double y2, double z2, double r1, double r2, const double grad[9], bool ifNormal);

extern "C" {

// Every type acts face by face on the nodes of the loadable faces of elements whose group lies
// in [groupLow, groupUp] and whose centroid lies in the box.
void apply_byGrpAndCoord(const char* type, double Vx, double Vy, double Vz, int groupLow, int groupUp,
                         const double xRange[2], const double yRange[2], const double zRange[2],
                         const double grad[9], bool ifNormal);
// The entries of the current selection; values at the node's Coord. 0 done, -1 refused.
int ApplyBySel(const char* type, double Vx, double Vy, double Vz, const double grad[9], bool ifNormal);
// AppliedForce[c] = InternalForceShow[c] - GravityForce[c] for the named components of the
// nodes whose Coord lies in the box; fixity is left alone.
void ApplyReactForceByCoordKernel(const char* direction, double x0, double x1, double y0, double y1,
                                  double z0, double z1);

}  // extern "C"
