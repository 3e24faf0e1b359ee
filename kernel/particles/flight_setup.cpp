// Fragment-flight set-up: parameters, user drag table, targets, shapes, shell measures and the
// natural fragmentation of shell elements.
#include "kernel/particles/flight_setup.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "kernel/blocks/block_element.h"
#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/modules.h"
#include "kernel/core/random.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_stress.h"
#include "platform/input_file.h"
#include "platform/numbers.h"

// The initial values of these parameters are written out again in Flight_Reset_To_Load. Change
// both places together, or a reload will start from other values than the first start.
double Fly_Air_Density = 1.1691;
double Fly_Ground_Height = 0.5;
int32_t Fly_Drag_Type = 1;
double Fly_Drag_Para = 1.8e-05;
std::vector<DragTablePoint> Fly_Drag_Table;
std::vector<PeneTargetPlate> PeneTargetPlates;
std::vector<GlueTargetPlate> GlueTargetPlates;

namespace {

// The Particle_Store_Epoch that the recorded hits belong to. Flight_Sync_Store compares it with
// the current one to tell whether the hits still refer to existing store indices.
uint64_t Hits_Epoch = 0;

void Flight_Reset_To_Load() {
    Fly_Air_Density = 1.1691;
    Fly_Ground_Height = 0.5;
    Fly_Drag_Type = 1;
    Fly_Drag_Para = 1.8e-05;
    // Swapping with an empty temporary gives the memory back as well; clear() would keep the
    // capacity.
    std::vector<DragTablePoint>().swap(Fly_Drag_Table);
    std::vector<PeneTargetPlate>().swap(PeneTargetPlates);
    std::vector<GlueTargetPlate>().swap(GlueTargetPlates);
    // The target lists are empty now, so the current epoch is adopted and the next
    // Flight_Sync_Store finds nothing to drop.
    Hits_Epoch = Particle_Store_Epoch;
}

TargetCylinder Cylinder(const double centre[3], double frad, double fHLow, double fHUp) {
    TargetCylinder t;
    for (int a = 0; a < 3; ++a) t.Center[a] = centre[a];
    t.Rad = frad;
    t.HLow = fHLow;
    t.HUp = fHUp;
    return t;
}

// Accepts null entries, so it has to be asked before Takes_Part, which dereferences the element.
bool Element_Live(const BlockElement* e) {
    return e != nullptr && e->IfUsed == 1;
}

// Without useEnds the end points are not read. An element is judged by its centroid alone, so one
// that straddles an end plane is taken or left as a whole.
bool Takes_Part(const BlockElement* e, const double* e1, const double* e2, bool useEnds) {
    return !useEnds || Flight_Between_Ends(e->Centroid, e1, e2);
}

// Whitespace-separated numbers read as "%lf" would read them.
bool Read_Double(const std::string& text, std::size_t& pos, double& out) {
    return tovrix::ScanDouble(text, pos, out);
}

}  // namespace

// Hits and Recorded are keyed by store index, which means nothing once the store has been
// replaced. Only these two are dropped; the cylinders themselves stay. With an unchanged epoch the
// call costs one comparison.
void Flight_Sync_Store() {
    if (Hits_Epoch == Particle_Store_Epoch) return;
    for (PeneTargetPlate& t : PeneTargetPlates) {
        std::vector<PeneTargetHit>().swap(t.Hits);
        // Emptied together with Hits: a flag left at 1 would claim a hit that is no longer in the
        // list.
        std::vector<uint8_t>().swap(t.Recorded);
    }
    Hits_Epoch = Particle_Store_Epoch;
}

// The distance is measured in the x-z plane, from the axis to the centre, and compared with the
// radius. It tests the wall and not the inside: with Rad 5, offsets dx = 3 and dz = 4 give h = 5
// and match, while a centre well inside does not.
bool Flight_In_Target(const TargetCylinder& t, const double c[3]) {
    const double dx = c[0] - t.Center[0], dz = c[2] - t.Center[2];
    const double h = std::sqrt(dx * dx + dz * dz);
    return FlyPar_Target_Tol > std::fabs(h - t.Rad) && t.HLow <= c[1] && c[1] <= t.HUp;
}

// WindwardArea counts only for a ShapeType of 1 or more; Ball_Set_ShapePara and
// Ball_Fragments_Shape_Correct fill it in. For a disc the result is the diameter, an area per unit
// thickness.
double Flight_Drag_Area(const Ball& b) {
    if (b.Cold().ShapeType == -1) return b.Type == 2 ? Pi * b.Rad * b.Rad : 2.0 * b.Rad;
    if (b.Cold().ShapeType < 1) return 0.0;
    return b.Cold().WindwardArea;
}

// Compares the directions from both ends to c with the axis e1 - e2; between the planes they point
// opposite ways along it. With e1 = (10,0,0), e2 = (0,0,0) and c = (4,3,0), p1 is about -0.89 and
// p2 is 0.8, so the product is negative and c is inside. For c = (12,0,0) both are 1 and c is
// outside. The distance from the axis does not matter.
bool Flight_Between_Ends(const double c[3], const double e1[3], const double e2[3]) {
    double d1[3], d2[3], ax[3];
    for (int a = 0; a < 3; ++a) {
        d1[a] = c[a] - e1[a];
        d2[a] = c[a] - e2[a];
        ax[a] = e1[a] - e2[a];
    }
    const double l1 = std::sqrt(d1[0] * d1[0] + d1[1] * d1[1] + d1[2] * d1[2]);
    const double l2 = std::sqrt(d2[0] * d2[0] + d2[1] * d2[1] + d2[2] * d2[2]);
    const double la = std::sqrt(ax[0] * ax[0] + ax[1] * ax[1] + ax[2] * ax[2]);
    // A centre exactly on an end point has no direction to normalise; it counts as inside, which
    // also avoids the division by zero below.
    if (l1 == 0.0 || l2 == 0.0) return true;
    double p1 = 0.0, p2 = 0.0;
    for (int a = 0; a < 3; ++a) {
        p1 += d1[a] / l1 * ax[a] / la;
        p2 += d2[a] / l2 * ax[a] / la;
    }
    return p2 * p1 <= 0.0;
}

namespace {

// N0 exp(-sqrt(m / mu)), the Mott number of fragments heavier than m.
double Mott_Number(int32_t N0, double mu, double m) {
    return N0 * std::exp(-std::sqrt(m / mu));
}

// Strict: a count equal to the limit is still accepted.
bool Too_Many(int64_t count) {
    return count > Fragment_Count_Limit;
}

}  // namespace

// Walks mass intervals upward from m0 and gives each the truncated difference of the Mott numbers
// at its ends, at the middle mass and with the radius of a sphere of density rho. With N0 = 1000,
// mu = 1, m0 = 0, dm = 1 and M = 401, interval 0 to 1 gives 632 fragments of mass 0.5, using 316.
// Interval 1 to 2 would give 124 of mass 1.5, which exceeds M, so the remaining 85 is cut to 56
// fragments.
std::vector<FragmentClass> Mott_Classes(double M, double rho, int32_t N0, double mu, double m0, double dm,
                                        bool* tooMany) {
    std::vector<FragmentClass> classes;
    // The negated comparisons also reject NaN. A finite M and a positive dm are needed for the
    // walk to end, since it stops once hi passes M. This return leaves *tooMany unwritten, so the
    // caller has to initialise it.
    if (!(M > 0.0) || !std::isfinite(M) || !(mu > 0.0) || !(dm > 0.0) || !(rho > 0.0)) return classes;
    double C = 0.0;
    int64_t count = 0;
    // a and b are the boundary indices of the current interval, kept as doubles because b can jump
    // far ahead. a moves only after an interval that held fragments.
    for (double a = 0, b = 1;; ++b) {
        const double lo = m0 + a * dm, hi = m0 + b * dm;
        const double mid = 0.5 * (lo + hi);
        const double r = std::cbrt(3.0 * mid / (4.0 * Pi * rho));
        const double nLo = Mott_Number(N0, mu, lo);
        // Fewer than one fragment between lo and the last possible upper boundary: no class can form.
        if (nLo - Mott_Number(N0, mu, M + dm) < 1.0) break;
        const double P = std::trunc(nLo - Mott_Number(N0, mu, hi));
        bool end = false;
        if (P > 0.0) {
            // An exact fit goes to the else branch, which, rounding aside, yields the same P
            // fragments and ends the walk.
            if (M > P * mid + C) {
                classes.push_back({static_cast<int64_t>(P), mid, r});
                C += P * mid;
                count += static_cast<int64_t>(P);
            } else {
                if (M - C > 0.0) {
                    // Truncated, so the classes do not exceed M; a rest smaller than one fragment
                    // is left unassigned.
                    const double X = std::trunc((M - C) / mid);
                    if (X > 0.0) classes.push_back({static_cast<int64_t>(X), mid, r});
                    count += static_cast<int64_t>(X);
                }
                end = true;
            }
            a = b;
        } else {
            // Empty intervals merge into the next: jump close to the first upper boundary at which
            // the interval holds one fragment, N(hi) <= N(lo) - 1 (the boundaries passed hold none).
            const double want = mu * std::pow(std::log(N0 / (nLo - 1.0)), 2.0);
            // Stops short on purpose. If the quotient is 57.3, next is 55 and the loop's ++b makes
            // it 56; boundaries 56 and 57 are tried before 58, the first one past the wanted mass.
            // The margin keeps rounding from skipping a boundary that already holds a fragment.
            const double next = std::floor((want - m0) / dm) - 2.0;
            // Only ever forward: when the estimate is not ahead of b, the plain ++b still widens
            // the interval.
            if (next > b) b = next;
        }
        if (end || hi > M || Too_Many(count)) break;
    }
    if (tooMany) *tooMany = Too_Many(count);
    // A partial list is not handed out. The flag tells this empty result from one where no class
    // could form.
    if (Too_Many(count)) classes.clear();
    return classes;
}

// Here the count of a class is the Mott number at its own mass, not a difference over an interval.
// With N0 = 1000, mu = 1, m0 = 1, dm = 1 and M = 600, mass 1 gives 367 fragments; mass 2 would
// give 243, but only 233 of mass is left, so 116 are made.
std::vector<FragmentClass> Mott_Classes_Single(double M, double rho, int32_t N0, double mu, double m0,
                                               double dm, bool* tooMany) {
    std::vector<FragmentClass> classes;
    // m0 must be positive here because the first class has exactly that mass; at 0 it would have
    // neither mass nor radius.
    if (!(M > 0.0) || !std::isfinite(M) || !(mu > 0.0) || !(dm > 0.0) || !(rho > 0.0) || !(m0 > 0.0))
        return classes;
    double C = 0.0;
    int64_t count = 0;
    for (double i = 0;; ++i) {
        const double m = m0 + i * dm;
        const double r = std::cbrt(3.0 * m / (4.0 * Pi * rho));
        const double P = std::trunc(Mott_Number(N0, mu, m));
        // The Mott number falls as the mass grows, so no later mass can reach one fragment either.
        if (P < 1.0) break;
        if (M > P * m + C) {
            classes.push_back({static_cast<int64_t>(P), m, r});
            C += P * m;
            count += static_cast<int64_t>(P);
        } else {
            if (M - C > 0.0) {
                const double X = std::trunc((M - C) / m);
                if (X > 0.0) classes.push_back({static_cast<int64_t>(X), m, r});
                count += static_cast<int64_t>(X);
            }
            break;
        }
        if (Too_Many(count)) break;
    }
    if (tooMany) *tooMany = Too_Many(count);
    if (Too_Many(count)) classes.clear();
    return classes;
}

namespace {

// Places the classes' fragments in random cubes of side 0.8 s inside the chosen elements, then
// reports and shows them.
void Place_Fragments(const std::vector<BlockElement*>& chosen, double V,
                     const std::vector<FragmentClass>& classes) {
    // The new particles start at this index; the reported count and size cover only them.
    const std::size_t p0 = Balls.size();
    Kernel_Srand_From_Clock();
    const std::size_t n = chosen.size();
    for (const FragmentClass& k : classes) {
        if (n == 0) break;
        for (int64_t f = 0; f < k.Count; ++f) {
            // Each element is equally likely, whatever its volume.
            std::size_t index = static_cast<std::size_t>(Kernel_Rand_Unit() * static_cast<double>(n));
            // Guards against a random value of 1, or a product rounded up to n, indexing past the
            // end.
            if (index >= n) index = n - 1;
            const BlockElement* e = chosen[index];
            const bool solid = e->ElemType > 4;
            // For the element types up to 4, Volume is treated as an area, so the side is its
            // square root.
            const double s = solid ? std::cbrt(e->Volume) : std::sqrt(e->Volume);
            double c[3];
            // Uniform within 0.4 s on either side of the centroid: with s = 2 and a centroid
            // coordinate of 10, from 9.2 to 10.8.
            for (int a = 0; a < 3; ++a) c[a] = Kernel_Rand_Unit() * 0.8 * s + (e->Centroid[a] - 0.4 * s);
            // The fragment takes over the element's group, so later calls by group range, such as
            // Ball_Set_ShapePara, can reach it.
            Ball b = Ball_Make(c, k.Rad, solid ? 2 : 1, e->Group);
            for (int a = 0; a < 3; ++a) b.Centroid[a] = b.Cold().Centroid0[a] = c[a];
            // Set from the class, so that the placed masses add up to the class total for discs
            // too.
            b.Mass = k.Mass;
            Balls.push_back(std::move(b));
            if (2.0 * k.Rad > Max_Particle_Diameter) Max_Particle_Diameter = 2.0 * k.Rad;
        }
    }
    double size = 0.0;
    for (std::size_t i = p0; i < Balls.size(); ++i) size += Ball_Size(Balls[i]);
    Set_String_To_Host(tovrix::FormatC("The total element volume is %f", V));
    Message_Buffer +=
        tovrix::FormatC(Kernel_Text(Msg_Particles_Generated), static_cast<int>(Balls.size() - p0), size);
    Flush_Message_To_Host();
    kelmor::Call_Hook<kelmor::Hook::Set_Mesh_To_Host>();
}

// The live elements of the group range between the end planes, and their volume sum.
std::vector<BlockElement*> Shell_Elements(int32_t low, int32_t up, const double* e1, const double* e2,
                                          bool useEnds, double& V) {
    std::vector<BlockElement*> chosen;
    V = 0.0;
    for (BlockElement* e : Elem_Vector) {
        // Element_Live comes first because the entry may be null. Both group bounds are inclusive.
        if (!Element_Live(e) || e->Group < low || e->Group > up || !Takes_Part(e, e1, e2, useEnds)) continue;
        chosen.push_back(e);
        V += e->Volume;
    }
    return chosen;
}

// Places the classes, or refuses a shell mass that is not finite or classes beyond the limit.
int Fragment_Shell(const std::vector<BlockElement*>& chosen, double V, double M,
                   const std::vector<FragmentClass>& classes, bool tooMany) {
    // A mass that is not finite gives an empty class list; without this check the call would
    // return 0 with nothing placed.
    if (!std::isfinite(M)) {
        Kernel_MessageBox("Error. The shell mass of the natural fragmentation is not a finite number.");
        return -1;
    }
    if (tooMany) {
        Kernel_MessageBox(tovrix::FormatC(
            "Error. The natural fragmentation would create more than %lld fragments; please check the Mott "
            "parameters.",
            static_cast<long long>(Fragment_Count_Limit)));
        return -1;
    }
    Place_Fragments(chosen, V, classes);
    return 0;
}

}  // namespace

extern "C" {

// The values are stored unchecked, and a user table loaded earlier stays in place.
int Ball_Set_AirResistPra(double fDensity, double fHeight, int32_t iDragCoeffType, double GenPara) {
    Fly_Air_Density = fDensity;
    Fly_Ground_Height = fHeight;
    Fly_Drag_Type = iDragCoeffType;
    Fly_Drag_Para = GenPara;
    return 0;
}

int Ball_Set_AirResistPraByUdfFILE(double fDensity, double fHeight, int32_t iDragCoeffType,
                                   const char* path) {
    // A file that is refused changes nothing, the flight parameters included.
    std::string text;
    if (!tovrix::ReadInputFile(path ? path : "", tovrix::kTextFileBound, text)) {
        Kernel_MessageBox("Failed to open Udf resist coefficient file.");
        return -1;
    }
    std::size_t pos = 0;
    int32_t n = 0;
    // An unreadable count is treated as 0 and so refused by the next check.
    if (!tovrix::ScanInt32(text, pos, n)) n = 0;
    if (n < 1) {
        Kernel_MessageBox("The data of resist coefficient is less than 1");
        return -1;
    }
    // Parsed into a temporary: a file with fewer readable pairs than its count is refused whole.
    std::vector<DragTablePoint> table;
    // pos carries on from the count through all pairs. i is the number of complete pairs so far: a
    // count of 5 followed by seven numbers fails at i = 3 and is reported as 3 of 5. Anything
    // after the announced pairs is not read.
    for (int32_t i = 0; i < n; ++i) {
        DragTablePoint p;
        if (!Read_Double(text, pos, p.Speed) || !Read_Double(text, pos, p.Coeff)) {
            Kernel_MessageBox(tovrix::FormatC(
                "The resist coefficient file holds %d readable pairs of the %d it announces; the table is "
                "unchanged.",
                static_cast<int>(i), static_cast<int>(n)));
            return -1;
        }
        // A coefficient below 0 would push a fragment along its flight.
        if (p.Coeff < 0.0) {
            Kernel_MessageBox(tovrix::FormatC(
                "The resist coefficient file gives the coefficient %g, below 0, at the speed %g; the "
                "table is unchanged.",
                p.Coeff, p.Speed));
            return -1;
        }
        table.push_back(p);
    }
    // The first change to shared state; every refusal has returned before this point.
    Fly_Drag_Table.swap(table);
    Fly_Air_Density = fDensity;
    // Stored as given: loading a table does not itself select type 4, the caller has to pass it.
    Fly_Drag_Type = iDragCoeffType;
    Fly_Drag_Para = 0.0;
    Fly_Ground_Height = fHeight;
    return 0;
}

int Ball_Set_PeneCircleTargetPlate(const double centre[3], double frad, double fHLow, double fHUp) {
    PeneTargetPlate t;
    // Assigns only the cylinder part; the hit list and flags of the new target start empty. Each
    // call appends, so repeating one gives a second target with its own hits.
    static_cast<TargetCylinder&>(t) = Cylinder(centre, frad, fHLow, fHUp);
    PeneTargetPlates.push_back(std::move(t));
    return 0;
}

int Ball_Set_GluePlate(const double centre[3], double frad, double fHLow, double fHUp) {
    GlueTargetPlates.push_back(Cylinder(centre, frad, fHLow, fHUp));
    return 0;
}

int Ball_Set_ShapePara(int32_t iShape, double fEquiR, double fMass, double fEquiArea, int32_t iGrpL,
                       int32_t iGrpU) {
    // Called while the particles still hold their old radius and mass, which the loop overwrites.
    Settle_Particle_Stress();
    for (Ball& b : Balls) {
        if (b.Group < iGrpL || b.Group > iGrpU) continue;
        b.Cold().ShapeType = iShape;
        b.Rad = fEquiR;
        b.Mass = fMass;
        b.Cold().WindwardArea = fEquiArea;
        // The particle's Gravity is a force, the global acceleration times its mass, so it has to
        // follow the new mass.
        for (int a = 0; a < 3; ++a) b.Gravity[a] = Gravity[a] * fMass;
    }
    return 0;
}

// Scales a box with the proportions L1 : L2 : L3 to the volume of the particle's sphere and takes
// a quarter of its surface, the mean projected area of a convex body. Only the ratios matter: 1,
// 1, 1 and 2, 2, 2 both give about 3.90 for Rad = 1, against 3.14 for the sphere. It applies to
// every particle in the store, whatever its group, and the three lengths must not be zero.
int Ball_Fragments_Shape_Correct(double L1, double L2, double L3, int32_t iShape) {
    for (Ball& b : Balls) {
        b.Cold().ShapeType = iShape;
        const double V = 4.0 / 3.0 * Pi * b.Rad * b.Rad * b.Rad;
        const double k = std::cbrt(V / (L1 * L2 * L3));
        const double a = k * L1, c2 = k * L2, c3 = k * L3;
        b.Cold().WindwardArea = (2.0 * a * c2 + 2.0 * c2 * c3 + 2.0 * c3 * a) / 4.0;
    }
    return 0;
}

// Only the volume sum is used here; the element list is discarded. -1 marks a range without
// volume, so the caller has to test for it before using the mass.
double Ball_Cal_Shell_Mass(double fShellDens, int32_t iShellGrpL, int32_t iShellGrpU, const double afEnd1[3],
                           const double afEnd2[3], bool useEnds) {
    double V = 0.0;
    Shell_Elements(iShellGrpL, iShellGrpU, afEnd1, afEnd2, useEnds, V);
    if (V > 0.0) return V * fShellDens;
    Kernel_MessageBox("Error. When computing shell mass, the volume of shell equals zero, please check.");
    return -1.0;
}

// Every live element outside the charge group counts as shell, so other materials between the ends
// enter the shell volume. fDensRatio is charge density over shell density: charge volume 2, shell
// volume 4 and a ratio of 0.2 give 0.1.
double Ball_Cal_Charge_Ratio(double fDensRatio, int32_t iChargeGrp, const double afEnd1[3],
                             const double afEnd2[3], bool useEnds) {
    double Vc = 0.0, Vs = 0.0;
    for (const BlockElement* e : Elem_Vector) {
        if (!Element_Live(e) || !Takes_Part(e, afEnd1, afEnd2, useEnds)) continue;
        (e->Group == iChargeGrp ? Vc : Vs) += e->Volume;
    }
    if (Vc > 0.0 && Vs > 0.0) return Vc * fDensRatio / Vs;
    Kernel_MessageBox(
        "Error. When computing charge ratio, the volume of charge or shell equals zero, please check.");
    return -1.0;
}

// fDensity serves twice: it turns the element volume into the mass to distribute, and it sets the
// fragment radius for each class mass. A range without elements gives mass 0, hence no classes and
// no fragments, and still returns 0.
int Ball_Gen_Nature_Fragments(double fDensity, int32_t iAverNo, double fMu, double fBegMass, double fMassStep,
                              int32_t iGrpLow, int32_t iGrpUp, const double afEnd1[3], const double afEnd2[3],
                              bool useEnds) {
    double V = 0.0;
    const std::vector<BlockElement*> chosen = Shell_Elements(iGrpLow, iGrpUp, afEnd1, afEnd2, useEnds, V);
    bool tooMany = false;
    const double M = V * fDensity;
    return Fragment_Shell(chosen, V, M,
                          Mott_Classes(M, fDensity, iAverNo, fMu, fBegMass, fMassStep, &tooMany), tooMany);
}

int Ball_Gen_Nature_Fragments_1(double fDensity, int32_t iAverNo, double fMu, double fBegMass,
                                double fMassStep, int32_t levels, int32_t iGrpLow, int32_t iGrpUp,
                                const double afEnd1[3], const double afEnd2[3], bool useEnds) {
    (void)levels;
    double V = 0.0;
    const std::vector<BlockElement*> chosen = Shell_Elements(iGrpLow, iGrpUp, afEnd1, afEnd2, useEnds, V);
    bool tooMany = false;
    const double M = V * fDensity;
    return Fragment_Shell(
        chosen, V, M, Mott_Classes_Single(M, fDensity, iAverNo, fMu, fBegMass, fMassStep, &tooMany), tooMany);
}

}  // extern "C"

// Registers the reset to run at load. A new flight parameter or list has to be added to
// Flight_Reset_To_Load, or it will carry over from one load to the next.
KELMOR_MODULE(fragment_flight_setup) {
    modules.AddLoadReset("fragment flight", &Flight_Reset_To_Load);
}
