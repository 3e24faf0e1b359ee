/*
 * Gives a group number to the balls that a geometric figure, a number range or a random draw picks
 * out. Most operations hand a test to one shared loop, which writes the group and then publishes;
 * the number range, the table and the random split loop over the store themselves and must publish
 * on their own. The tests are of two kinds: one looks at the ball's own centre, the other asks
 * whether one of its intact bonds crosses the figure. Balls that are not picked keep the group
 * they had.
 */
#include "kernel/particles/particle_groups.h"

#include <algorithm>
#include <cmath>

#include "kernel/core/geometry_tests.h"
#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/named_tables.h"
#include "kernel/core/random.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_contact_props.h"
#include "kernel/particles/particle_regions.h"
#include "kernel/setup/random_values.h"
#include "platform/numbers.h"

namespace {

void Publish() {
    kelmor::Call_Hook<kelmor::Hook::Set_Group_To_Host>();
}

// Group of every particle that passes test(particle).
template <class Test>
void Set_Where(int32_t group, Test test) {
    for (Ball& b : Balls)
        if (test(b)) b.Group = group;
    // Once after the loop, and also when no ball passed the test.
    Publish();
}

// Whether a particle holds a bonded contact for which test(owner, neighbour) holds.
template <class Test>
bool Bonded_Across(const Ball& b, Test test) {
    // The test receives the owner first and the neighbour second, and the first bond that passes
    // ends the search. Contacts whose IfIniContact is not 1 do not count, so a broken bond no
    // longer marks its balls.
    for (const PPContact& c : b.PP())
        if (c.IfIniContact == 1 && test(b, Balls[c.NeighbourID])) return true;
    return false;
}

void Normalise_In_Place(double* n) {
    double u[3];
    // A vector that cannot be scaled is left as it was; callers then ask Non_Zero, so a zero
    // normal picks no ball.
    if (!Ball_Unit_Vector(n, u)) return;
    for (int k = 0; k < 3; ++k) n[k] = u[k];
}

bool Non_Zero(const double* n) {
    return n[0] != 0.0 || n[1] != 0.0 || n[2] != 0.0;
}

// A centre on the segment P..Q, or within tol of its line with the foot inside the segment.
bool Near_Segment(const double* c, const double* P, const double* Q, double tol) {
    const double dP = Distance3(c, P), dQ = Distance3(c, Q), l = Distance3(P, Q);
    // Taken whatever tol is, even 0. This also settles a centre that coincides with P or Q, for
    // which w or the distance to one end is zero.
    if (std::fabs(dP + dQ - l) < 1e-12) return true;
    double d[3], w[3], e1[3], wu[3], x[3], nrm[3], m[3];
    for (int k = 0; k < 3; ++k) {
        d[k] = P[k] - Q[k];
        w[k] = c[k] - P[k];
    }
    if (!Ball_Unit_Vector(d, e1) || !Ball_Unit_Vector(w, wu)) return false;
    Cross3(e1, wu, x);
    if (!Ball_Unit_Vector(x, nrm)) return false;  // on the line, outside the segment
    // The part of c - P square to the line gives m. The plane through P with normal m holds the
    // line, and c - P has no part along nrm, so the distance of c from that plane is its distance
    // from the line.
    Cross3(nrm, e1, x);
    if (!Ball_Unit_Vector(x, m)) return false;
    const double s = Dot3(wu, m) < 0.0 ? -1.0 : 1.0;
    const double frame[9] = {s * nrm[0], s * nrm[1], s * nrm[2], s * e1[0], s * e1[1],
                             s * e1[2],  s * m[0],   s * m[1],   s * m[2]};
    if (!(Point_Plane_Distance(c, P, frame + 6) < tol)) return false;
    double F[3];
    Project_Point_To_Plane(c, P, frame, F);
    // A foot inside the segment has F-P plus F-Q equal to l; one that lies t beyond an end adds
    // 2t. With l = 10 the sum may reach 10.01, so the foot may lie 0.005 past an end. Needs l
    // above 0, which the caller checks.
    return std::fabs((Distance3(F, P) + Distance3(F, Q) - l) / l) <= 0.001;
}

}  // namespace

extern "C" {

int Ball_Set_Group(int32_t group, const double x[2], const double y[2], const double z[2]) {
    Set_Where(group, [&](const Ball& b) { return Ball_In_Box(b, x, y, z); });
    return 0;
}

int Ball_Set_Group_Cylinder(int32_t group, double x0, double y0, double z0, double x1, double y1, double z1,
                            double fRad1, double fRad2) {
    const double p1[3] = {x0, y0, z0}, p2[3] = {x1, y1, z1};
    Set_Where(group, [&](const Ball& b) { return Ball_In_Cylinder(b, p1, p2, fRad1, fRad2); });
    return 0;
}

int Ball_Set_Group_By_ID(int32_t group, int32_t id1, int32_t id2) {
    // Clamped to the store, so 0..3 sets the first three balls and a reversed range sets none. The
    // index is store number minus 1.
    const int64_t lo = std::max<int64_t>(id1, 1), hi = std::min<int64_t>(id2, Balls.size());
    for (int64_t n = lo; n <= hi; ++n) Balls[n - 1].Group = group;
    Publish();
    return 0;
}

int Ball_Set_Group_By_Table(int32_t group, const char* table) {
    const NamedTable* t = Find_Named_Table(table);
    if (!t) return -1;  // the lookup showed the message
    const std::size_t m = t->Points.size();
    double xmin = 1e20, xmax = -1e20, ymin = 1e20, ymax = -1e20;
    for (const auto& p : t->Points) {
        xmin = std::min(xmin, p[0]);
        xmax = std::max(xmax, p[0]);
        ymin = std::min(ymin, p[1]);
        ymax = std::max(ymax, p[1]);
    }
    // Twice the diagonal of the bounding box: starting from a centre inside the box, a step of L
    // in x ends beyond xmax, hence outside the polygon.
    const double L = 2.0 * std::sqrt((xmax - xmin) * (xmax - xmin) + (ymax - ymin) * (ymax - ymin));
    Cut_Polygon polygon;
    polygon.Prepare(*t);
    // Seeded from the clock, so the ray slopes differ from run to run.
    Kernel_Srand_From_Clock();
    for (Ball& b : Balls) {
        if (b.Type != 1) {
            // Spheres are not tested for lying inside: they are marked when the line between two
            // bonded centres crosses the prepared polygon.
            if (Bonded_Across(
                    b, [&](const Ball& p, const Ball& q) { return polygon.Crossed(p.Centroid, q.Centroid); }))
                b.Group = group;
            continue;
        }
        const double* c = b.Centroid;
        // Centres outside the bounding box are settled here without drawing a random number.
        if (m < 2 || c[0] < xmin || c[0] > xmax || c[1] < ymin || c[1] > ymax) continue;
        // The random slope makes it unlikely that the ray meets a corner, where two edges join and
        // the count could be off by one.
        const double s = random_value_generator("uniform", -100.0, 100.0);
        const double from[2] = {c[0], c[1]}, to[2] = {c[0] + L, c[1] + s * L};
        int crossings = 0;
        for (std::size_t k = 0; k < m; ++k) {
            const auto& a = t->Points[k];
            // The remainder closes the polygon: with 4 points the last edge runs from point 3 to
            // point 0, so the table need not repeat its first point.
            const auto& e = t->Points[(k + 1) % m];
            const double p1[2] = {a[0], a[1]}, p2[2] = {e[0], e[1]};
            double x[2], wa[2], wb[2];
            if (Segment_Intersect_2D(from, to, p1, p2, x, wa, wb)) ++crossings;
        }
        // An odd count means inside: from the middle of a square the ray leaves once, while in a
        // notch of a concave outline it crosses twice or not at all.
        if (crossings % 2 == 1) b.Group = group;
    }
    Publish();
    return 0;
}

}  // extern "C"

void Ball_Set_Group_Plane(int32_t group, double normal[3], const double origin[3], double tol) {
    Normalise_In_Place(normal);
    const bool ok = Non_Zero(normal);
    Set_Where(group,
              [&](const Ball& b) { return ok && Point_Plane_Distance(b.Centroid, origin, normal) <= tol; });
}

void Ball_Set_Group_Plane(int32_t group, double normal[3], const double origin[3]) {
    Normalise_In_Place(normal);
    const bool ok = Non_Zero(normal);
    Set_Where(group, [&](const Ball& b) {
        return ok && Bonded_Across(b, [&](const Ball& p, const Ball& q) {
                   return Ball_Pair_Straddles_Plane(p.Centroid, q.Centroid, normal, origin);
               });
    });
}

void Ball_Set_Group_Line(int32_t group, const double P[3], const double Q[3], double tol) {
    // The length check keeps Near_Segment from dividing by zero when P and Q coincide.
    Set_Where(group,
              [&](const Ball& b) { return Distance3(P, Q) > 0.0 && Near_Segment(b.Centroid, P, Q, tol); });
}

void Ball_Set_Group_Line(int32_t group, const double P[3], const double Q[3]) {
    Set_Where(group, [&](const Ball& b) {
        return Bonded_Across(b, [&](const Ball& p, const Ball& q) {
            return Ball_Pair_Crosses_Segment(p.Centroid, q.Centroid, P, Q);
        });
    });
}

void Ball_Set_Group_Circle(int32_t group, double normal[3], const double centre[3], double rad) {
    Normalise_In_Place(normal);
    const bool ok = Non_Zero(normal);
    Set_Where(group, [&](const Ball& b) {
        if (!ok) return false;
        if (b.Type == 1) {
            double d[3];
            for (int k = 0; k < 3; ++k) d[k] = b.Centroid[k] - centre[k];
            return rad >= std::sqrt(Dot3(d, d)) - Dot3(normal, d);
        }
        // The bond must straddle the plane, and the midpoint of the two centres, not the point of
        // crossing, must lie within rad of the centre.
        return Bonded_Across(b, [&](const Ball& p, const Ball& q) {
            double mid[3];
            for (int k = 0; k < 3; ++k) mid[k] = 0.5 * (p.Centroid[k] + q.Centroid[k]);
            return Ball_Pair_Straddles_Plane(p.Centroid, q.Centroid, normal, centre) &&
                   Distance3(mid, centre) <= rad;
        });
    });
}

int Ball_Group_Random(int32_t total, std::vector<double> fractions, int32_t mainGroup) {
    // Testing total < 1 first keeps a negative count from turning into a huge unsigned one in the
    // comparison.
    if (total < 1 || static_cast<std::size_t>(total) > fractions.size()) {
        Kernel_MessageBox(tovrix::FormatC(
            "Error! The random group count %d should be 1 to the number of fractions given (%d).", total,
            static_cast<int>(fractions.size())));
        return -1;
    }
    // Running sums with bound[0] = 0: fractions 0.2, 0.3, 0.5 give 0, 0.2, 0.5, 1, and a draw of
    // 0.35 falls to i = 2.
    std::vector<double> bound(total + 1, 0.0);
    for (int32_t i = 1; i <= total; ++i) bound[i] = bound[i - 1] + fractions[i - 1];
    // A warning, not a refusal: the particles are divided by the fractions given.
    if (std::fabs(bound[total] - 1.0) > 1e-6)
        Kernel_InfoBox(tovrix::FormatC(
            Kernel_Tr("The percentages of the random groups do not add up to 1; now the sum is %15.6e\n",
                      "随机组的百分含量之和不等于1，现在为%15.6e\n"),
            bound[total]));
    // Taken over the whole store before a group changes, so the new numbers cannot meet one in
    // use. Starting from 0 keeps them at 1 or above even when the groups present are negative.
    int32_t gmax = 0;
    for (const Ball& b : Balls) gmax = std::max(gmax, b.Group);
    Kernel_Srand_From_Clock();
    for (Ball& b : Balls) {
        if (b.Group != mainGroup) continue;
        const double u = Kernel_Rand_Unit();
        // A draw above the last bound matches nothing and the ball stays in mainGroup: with
        // fractions 0.3 and 0.3 this happens to a draw of 0.8. Since a draw is made per ball, the
        // resulting counts only approach the fractions.
        for (int32_t i = 1; i <= total; ++i)
            if (bound[i - 1] <= u && u <= bound[i]) {
                b.Group = gmax + i;
                break;
            }
    }
    Publish();
    return 0;
}
