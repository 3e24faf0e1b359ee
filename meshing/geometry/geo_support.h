// Small routines that the geometry store and the mesh code of the meshing plug-in share: the two
// ways of reporting to the user, random values by distribution name, vector and angle helpers,
// the plug-in's three- and four-double records and the plane tests of line intersection,
// automatic surfaces and deletion by bound.
#pragma once

#include <string>
#include <vector>

struct IKernelCommon;

// The host record the reporting routines and the display use; null until the plug-in is loaded
// (then reports go to stderr).
void SetGeoHost(IKernelCommon* common);
IKernelCommon* GeoHost();

// True once the user asked the running script to break (bit 31 of the run-control word, set by
// Stop and by the console's SIGINT and SIGTERM): a long import or generator then returns at once.
// The first time it raises "Script broken by user." (or prints "Script skipped by user." for a
// skip) and clears the bits, as the kernel's stop poll does; it then stays true until
// GeoStopReset (each handler's entry). Waits here while the script is paused. Engine thread.
bool GeoStopRequested();
void GeoStopReset();

// Appends the text to the host's output window.
int PrintMessage(std::string text);
// Shows the text in a modal box with one OK button (in the console: a printed line).
int ShowErrorMessage(std::string text);
// The texts of the boxes shown since the last take or forget, each on its own line: a script
// handler's failure names them.
std::string TakeShownErrors();
void ForgetShownErrors();

// While one lives (they nest), only the first ShowErrorMessage of the operation shows its box; the
// following ones are counted and reported in one output line when the outermost one ends.
// `Own` always shows: an operation's own refusal after creator refusals.
class ErrorBoxBatch {
public:
    ErrorBoxBatch();
    ~ErrorBoxBatch();
    ErrorBoxBatch(const ErrorBoxBatch&) = delete;
    ErrorBoxBatch& operator=(const ErrorBoxBatch&) = delete;
    static void Own(const std::string& text);
};

// A value drawn from "uniform" (p1, p2 the range), "normal" (mean p1, deviation p2) or "weibull"
// (shape p1, scale p2), from the project's 15-bit generator; -1.0 after a message for any other name.
double GetRandomValue(const std::string& name, double p1, double p2);
// True when the name is one of the three distributions GetRandomValue knows.
bool IsRandomPattern(const std::string& name);

bool IsAllDigits(std::string text);
// Divides the vector by its length in place; returns the former length.
double NormalizeVector(double v[3]);
// The angle of (x, y) from +x, in [0, 2 pi); 0 at the origin.
double PolarAngle(double x, double y);

// Writes the unit normal back and the frame (e1, e2, n) as three rows.
int GetFrameFromNormal(double normal[3], double frame[9]);

namespace GeoMesh {

struct double3 {
    double x = 0, y = 0, z = 0;
    // 1 gives y, 2 z, any other index x.
    double& operator[](int i) { return i == 1 ? y : (i == 2 ? z : x); }
};

struct double4 {
    double x = 0, y = 0, z = 0, w = 0;
    double& operator[](int i) { return i == 1 ? y : (i == 2 ? z : (i == 3 ? w : x)); }
};

}  // namespace GeoMesh

// Segments P1-P2 and Q1-Q2 in the XY plane: true when they cross at a point strictly inside
// both; then X is the crossing and F, G are (share of the segment beyond X, share before X).
bool IntersectSegments2D(const double P1[2], const double P2[2], const double Q1[2], const double Q2[2],
                         double X[2], double F[2], double G[2]);
// Even-odd crossing test of (px, py) against the closed polygon (xs, ys).
bool IsPointInPolygon2D(double px, double py, std::vector<double> xs, std::vector<double> ys);

// One free straight line during line intersection: its point coordinates, its kind and its
// crossings (x, y, z, distance from its first point).
struct LineCutRecord {
    std::vector<GeoMesh::double3> m_vPoints;
    int m_iKind = 1;
    std::vector<GeoMesh::double4> m_vCuts;
};
