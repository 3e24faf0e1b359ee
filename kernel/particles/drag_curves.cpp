// The built-in drag curves and the one lookup over point lists.
#include "kernel/particles/drag_curves.h"

#include <cmath>
#include <cstddef>
#include <iterator>

#include "kernel/particles/flight_setup.h"

namespace {

// One point of a built-in curve: X is the Mach or Reynolds number, C the coefficient there. Keep
// the points of a curve in ascending X, because the lookup takes the first and the last as its
// ends.
struct CurvePoint {
    double X;
    double C;
};

constexpr CurvePoint Ball_Mach[] = {
    {0.03534, 0.50859}, {0.21612, 0.51355}, {0.37533, 0.53929}, {0.53439, 0.57542}, {0.6509, 0.6116},
    {0.7567, 0.65298},  {0.85178, 0.69957}, {0.9575, 0.74615},  {1.05251, 0.79793}, {1.12639, 0.83936},
    {1.20027, 0.88078}, {1.27423, 0.91702}, {1.33762, 0.94808}, {1.44371, 0.9687},  {1.54994, 0.97894},
    {1.66704, 0.9736},  {1.7735, 0.96827},  {1.86932, 0.96296}, {1.96507, 0.96283}, {2.07152, 0.95751},
    {2.16734, 0.95219}, {2.26309, 0.95207}, {2.38011, 0.95192}, {2.48657, 0.94659}, {2.59303, 0.94126},
    {2.72069, 0.94109}, {2.84836, 0.94093}, {2.98673, 0.93556}, {3.12503, 0.93538}, {3.30603, 0.92476},
    {3.45497, 0.92457}, {3.59334, 0.9192},  {3.73172, 0.91383}, {3.89144, 0.90324}, {4.04038, 0.90305},
    {4.18932, 0.90285},
};

constexpr CurvePoint Cube_Mach[] = {
    {0.57069, 1.01655}, {0.69776, 1.0579},  {0.8037, 1.08891},  {0.93085, 1.12508}, {1.0153, 1.17168},
    {1.11053, 1.20789}, {1.19497, 1.25449}, {1.29013, 1.29589}, {1.37457, 1.34249}, {1.45909, 1.38391},
    {1.55425, 1.42531}, {1.63892, 1.45634}, {1.74501, 1.47696}, {1.8726, 1.48199},  {1.98962, 1.48183},
    {2.1492, 1.48163},  {2.29836, 1.46586}, {2.4156, 1.45014},  {2.54341, 1.43959}, {2.67122, 1.42905},
    {2.82038, 1.41328}, {2.94819, 1.40274}, {3.08671, 1.38698}, {3.21459, 1.37125}, {3.35311, 1.3555},
    {3.49156, 1.34494}, {3.64065, 1.33436}, {3.78973, 1.32379}, {3.94938, 1.31839},
};

constexpr CurvePoint Cylinder_Mach[] = {
    {0.36826, 1.03757}, {0.46379, 1.05302}, {0.60179, 1.0736},  {0.70774, 1.1046},  {0.82417, 1.14598},
    {0.96173, 1.1977},  {1.06724, 1.25985}, {1.18345, 1.31679}, {1.25718, 1.3686},  {1.3417, 1.41001},
    {1.41544, 1.46182}, {1.51067, 1.49803}, {1.60597, 1.52904}, {1.73334, 1.54964}, {1.86107, 1.54428},
    {1.97847, 1.51818}, {2.09564, 1.50765}, {2.21295, 1.48673}, {2.31956, 1.47102}, {2.46872, 1.45526},
    {2.64994, 1.42907}, {2.82031, 1.41847}, {3.01217, 1.39227}, {3.15061, 1.38171}, {3.33154, 1.37629},
    {3.50183, 1.37087}, {3.65092, 1.3603},  {3.79986, 1.36011}, {3.9488, 1.35991},
};

constexpr CurvePoint Prism_Mach[] = {
    {0.21888, 1.06891}, {0.31419, 1.09992}, {0.39893, 1.12577}, {0.49416, 1.16197}, {0.58946, 1.19299},
    {0.68462, 1.23439}, {0.77978, 1.27579}, {0.86444, 1.30682}, {0.9596, 1.34822},  {1.04419, 1.38444},
    {1.118, 1.43106},   {1.20252, 1.47247}, {1.28704, 1.51389}, {1.37148, 1.56049}, {1.45607, 1.59671},
    {1.57251, 1.63808}, {1.71059, 1.65348}, {1.88095, 1.64287}, {2.03011, 1.62711}, {2.18998, 1.60614},
    {2.37128, 1.57476}, {2.54186, 1.54859}, {2.74436, 1.52238}, {2.8936, 1.50142},  {3.04283, 1.48047},
    {3.22391, 1.46466}, {3.3837, 1.44888},  {3.54358, 1.42791}, {3.68202, 1.41735}, {3.927, 1.39627},
};

// Interpolation is linear in the Reynolds number itself, not in its logarithm: halfway from 1 to 2
// the result is 19, between 24 and 14.
constexpr CurvePoint Sphere_Reynolds[] = {
    {0.1, 240},    {0.2, 120},    {0.4, 60},      {0.6, 40},     {0.8, 28},      {1, 24},
    {2, 14},       {4, 8},        {6, 6.1},       {8, 5.4},      {10, 4.4},      {20, 2.8},
    {40, 1.8},     {60, 1.3},     {80, 1.15},     {100, 1},      {200, 0.8},     {400, 0.6},
    {600, 0.56},   {800, 0.48},   {1000, 0.44},   {2000, 0.4},   {4000, 0.4},    {6000, 0.4},
    {8000, 0.4},   {10000, 0.4},  {20000, 0.44},  {40000, 0.44}, {60000, 0.48},  {80000, 0.48},
    {100000, 0.4}, {200000, 0.4}, {400000, 0.08}, {600000, 0.1}, {800000, 0.13}, {1000000, 0.16},
};

// The lookup over n points with abscissa x(i) and value c(i).
template <class X, class C>
double Lookup(std::size_t n, X x, C c, double arg, DragStatus& status) {
    status = DragStatus::Ok;
    // An empty list gives 0 with status Ok. The test must stay ahead of x(0) and of n - 1, which
    // would wrap round for n = 0.
    if (n == 0) return 0.0;
    if (arg < x(0)) return c(0);
    if (arg > x(n - 1)) return c(n - 1);
    if (n == 1) return c(0);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // An inner point belongs to the interval below it, and with it ends the search. The
        // negated form makes an argument that is not a number skip each interval.
        if (!(x(i) <= arg && arg <= x(i + 1))) continue;
        // Example on the ball curve at Mach 0.6: the points 0.53439 and 0.6509 enclose it, the
        // fraction is 0.06561 / 0.11651 = 0.563, and the result is 0.57542 + 0.563 * 0.03618 =
        // 0.5958.
        const double span = x(i + 1) - x(i);
        // Two equal speeds: the lower point's coefficient.
        const double v = span > 0.0 ? c(i) + (c(i + 1) - c(i)) * (arg - x(i)) / span : c(i);
        // The built-in points are all positive, so this status can come only from the user table.
        if (v < 0.0) status = DragStatus::Negative;
        return v;
    }
    // Here the argument is neither below the first abscissa nor above the last, so some interval
    // holds it unless a value is not a number.
    status = DragStatus::Failed;
    return 0.0;
}

// N comes from the array itself, so a point added to a curve needs no count changed elsewhere.
template <std::size_t N>
double Curve(const CurvePoint (&points)[N], double arg, DragStatus& status) {
    return Lookup(
        N, [&](std::size_t i) { return points[i].X; }, [&](std::size_t i) { return points[i].C; }, arg,
        status);
}

}  // namespace

double Ball_Drag_Coeff_By_Mach(double mach, int32_t shape, DragStatus& status) {
    status = DragStatus::Ok;
    // Zero and negative shape numbers share the ball curve with shape 1.
    if (shape <= 1) return Curve(Ball_Mach, mach, status);
    if (shape == 2) return Curve(Cube_Mach, mach, status);
    if (shape == 3) return Curve(Cylinder_Mach, mach, status);
    if (shape == 4) return Curve(Prism_Mach, mach, status);
    // A shape above 4 has no curve and gives 0 with status Ok.
    return 0.0;
}

double Ball_Drag_Coeff_By_Reynolds(double reynolds, DragStatus& status) {
    return Curve(Sphere_Reynolds, reynolds, status);
}

double Ball_Drag_Coeff_By_User_Table(double speed, DragStatus& status) {
    // The table is read in place, with neither copy nor lock, so it must not change while lookups
    // run on other threads.
    const std::vector<DragTablePoint>& t = Fly_Drag_Table;
    return Lookup(
        t.size(), [&](std::size_t i) { return t[i].Speed; }, [&](std::size_t i) { return t[i].Coeff; }, speed,
        status);
}
