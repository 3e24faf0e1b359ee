/*
 * Overwrites the parameters of existing bonded contacts, chosen by where the two particles of a
 * contact lie or by their groups. Each entry point builds a test on a pair of particles and passes
 * it to Walk, the one place that changes contacts. Walk goes through the contact records of every
 * particle and skips those not marked as initial contacts. The geometry helpers turn down figures
 * that span no line, plane or polygon, and nothing is then written.
 */
#include "kernel/particles/particle_contact_props.h"

#include <cmath>
#include <string>
#include <vector>

#include "kernel/core/geometry_tests.h"
#include "kernel/core/host_output.h"
#include "kernel/core/named_tables.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/pp_forces.h"
#include "kernel/particles/pp_laws.h"
#include "platform/numbers.h"

namespace {

struct Params {
    double kn, kt, tension, cohesion, friction;
};

// Writes the parameters into every bonded contact whose pair passes the test.
template <class Test>
int Walk(const Params& v, Test test) {
    Forget_PP_Pairs();
    Renew_PP_Law_Values();
    for (Ball& p : Balls)
        for (PPContact& c : p.PP()) {
            if (c.IfIniContact != 1) continue;
            const Ball& q = Balls[c.NeighbourID];
            if (!test(p, q)) continue;
            // The smaller particle sets the contact area: kn = 1e8 with radii 0.5 and 0.8 gives Kn
            // = 1e8 for discs (2 x 0.5) and about 7.85e7 for spheres.
            const double r = std::fmin(p.Rad, q.Rad);
            const double A = p.Type == 2 ? Pi * r * r : 2.0 * r;
            if (v.kn >= 0.0) c.Kn = v.kn * A;
            if (v.kt >= 0.0) c.Kt = v.kt * A;
            if (v.tension >= 0.0) c.Tension = v.tension;
            if (v.cohesion >= 0.0) c.Cohesion = v.cohesion;
            // The tangent is stored, not the angle: 45 degrees becomes 1.
            if (v.friction >= 0.0) c.FrictionAngle = std::tan(v.friction * Pi / 180.0);
        }
    return 0;
}

// A unit copy of a vector; false for the zero vector.
bool Unit(const double* a, double* out) {
    const double l = std::sqrt(Dot3(a, a));
    if (!(l > 0.0)) return false;
    for (int k = 0; k < 3; ++k) out[k] = a[k] / l;
    return true;
}

}  // namespace

bool Ball_Pair_Crosses_Segment(const double* cp, const double* cq, const double* P, const double* Q) {
    double d1[3], d2[3], u[3], v[3], n[3], w[3], t[3];
    for (int k = 0; k < 3; ++k) {
        d1[k] = cp[k] - cq[k];
        d2[k] = P[k] - Q[k];
    }
    // 0.999 is the cosine of about 2.6 degrees; directions closer than that count as parallel,
    // since their cross product would give a poor normal.
    if (!Unit(d1, u) || !Unit(d2, v) || std::fabs(Dot3(u, v)) >= 0.999) return false;
    Cross3(u, v, w);
    if (!Unit(w, n)) return false;
    for (int k = 0; k < 3; ++k) d1[k] = cp[k] - P[k];
    // The component of P to cp along the common normal is the distance between the two lines; the
    // tolerance is absolute, in the model's length unit.
    if (std::fabs(Dot3(n, d1)) > 1e-12) return false;
    Cross3(n, u, w);
    Unit(w, t);
    // With these rows as axes the four points share their third coordinate, so the crossing
    // becomes a test in the plane of the first two.
    const double frame[9] = {u[0], u[1], u[2], t[0], t[1], t[2], n[0], n[1], n[2]};
    double a1[3], a2[3], b1[3], b2[3], x[2], wa[2], wb[2];
    Mat3_Mul_Vec(frame, cp, a1);
    Mat3_Mul_Vec(frame, cq, a2);
    Mat3_Mul_Vec(frame, P, b1);
    Mat3_Mul_Vec(frame, Q, b2);
    return Segment_Intersect_2D(a1, a2, b1, b2, x, wa, wb);
}

bool Ball_Pair_Straddles_Plane(const double* cp, const double* cq, const double n[3],
                               const double origin[3]) {
    double a[3], b[3], ua[3], ub[3];
    for (int k = 0; k < 3; ++k) {
        a[k] = cp[k] - origin[k];
        b[k] = cq[k] - origin[k];
    }
    if (!Unit(a, ua) || !Unit(b, ub)) return false;
    // Scaling to unit length keeps the signs, which are all the product needs; a zero counts as
    // touching the plane.
    return Dot3(n, ua) * Dot3(n, ub) <= 0.0;
}

bool Cut_Polygon::Prepare(const NamedTable& table) {
    // Only the address is kept, so the table must outlive the polygon.
    t = &table;
    // Stays false on the early returns, which makes Crossed answer false.
    valid = false;
    const std::size_t m = table.Points.size();
    if (m < 2) return false;
    for (double& v : C) v = 0.0;
    for (const auto& p : table.Points)
        for (int k = 0; k < 3; ++k) C[k] += p[k] / static_cast<double>(m);
    double d1[3], d2[3], e1[3], e2[3], w[3];
    for (int k = 0; k < 3; ++k) {
        d1[k] = table.Points[0][k] - C[k];
        d2[k] = table.Points[1][k] - C[k];
    }
    if (!Unit(d1, e1) || !Unit(d2, e2)) return false;
    Cross3(e1, e2, w);
    valid = Unit(w, n);
    return valid;
}

bool Cut_Polygon::Crossed(const double* cp, const double* cq) const {
    if (!valid) return false;
    double a[3], b[3], X[3];
    for (int k = 0; k < 3; ++k) {
        a[k] = cp[k] - C[k];
        b[k] = cq[k] - C[k];
    }
    const double R = Dot3(n, a), S = Dot3(n, b);
    // Both centres lie strictly on one side, so the segment does not reach the plane.
    if (R * S > 0.0) return false;
    // The crossing point divides the segment in the ratio of the distances: R = 1 and S = -3 put X
    // a quarter of the way from cp to cq. Two centres in the plane would give 0 / 0, so their
    // midpoint is taken.
    for (int k = 0; k < 3; ++k)
        X[k] = (R == 0.0 && S == 0.0)
                   ? 0.5 * (cp[k] + cq[k])
                   : cp[k] + std::fabs(R) / (std::fabs(R) + std::fabs(S)) * (cq[k] - cp[k]);
    const std::size_t m = t->Points.size();
    for (std::size_t k = 0; k < m; ++k) {
        double coords[3];
        // The wrap back to point 0 closes the polygon. X counts as inside a triangle when its
        // three coordinates add up to 1 within 0.001.
        Triangle_Area_Coords_ByArea(t->Points[k].data(), t->Points[(k + 1) % m].data(), C, X, coords);
        if (coords[0] + coords[1] + coords[2] - 1.0 < 0.001) return true;
    }
    return false;
}

bool Ball_Unit_Vector(const double* a, double* out) {
    return Unit(a, out);
}

extern "C" {

int Ball_Set_Interface_Prop_ByGroup(double kn, double kt, double tension, double cohesion, double friction,
                                    double igroup, double jgroup) {
    return Walk({kn, kt, tension, cohesion, friction}, [&](const Ball& p, const Ball& q) {
        const double gp = p.Group, gq = q.Group;
        if ((gp == igroup && gq == jgroup) || (gp == jgroup && gq == igroup)) return true;
        if (igroup == 0 && jgroup == 0 && gp == gq) return true;
        return igroup == -1 && jgroup == -1 && gp != gq;
    });
}

int Ball_Set_Interface_Prop_ByCoord(double kn, double kt, double tension, double cohesion, double friction,
                                    const double x[2], const double y[2], const double z[2]) {
    return Walk({kn, kt, tension, cohesion, friction}, [&](const Ball& p, const Ball& q) {
        double m[3];
        for (int k = 0; k < 3; ++k) m[k] = 0.5 * (p.Centroid[k] + q.Centroid[k]);
        return m[0] >= x[0] && m[0] <= x[1] && m[1] >= y[0] && m[1] <= y[1] && m[2] >= z[0] && m[2] <= z[1];
    });
}

int Ball_Set_Interface_Prop_ByLine(double kn, double kt, double tension, double cohesion, double friction,
                                   const double P[3], const double Q[3]) {
    return Walk({kn, kt, tension, cohesion, friction}, [&](const Ball& p, const Ball& q) {
        return Ball_Pair_Crosses_Segment(p.Centroid, q.Centroid, P, Q);
    });
}

int Ball_Set_Interface_Prop_ByPlane(double kn, double kt, double tension, double cohesion, double friction,
                                    const double normal[3], const double origin[3]) {
    double n[3];
    // A zero normal ends here, before Walk touches anything.
    if (!Unit(normal, n)) return 0;
    return Walk({kn, kt, tension, cohesion, friction}, [&](const Ball& p, const Ball& q) {
        return Ball_Pair_Straddles_Plane(p.Centroid, q.Centroid, n, origin);
    });
}

int Ball_Set_Interface_Prop_ByTable(double kn, double kt, double tension, double cohesion, double friction,
                                    const char* table) {
    const NamedTable* t = Find_Named_Table(table);
    if (!t) return -1;  // the lookup showed the message
    Cut_Polygon polygon;
    // Prepared once, ahead of the walk, as every contact is tested against the same figure.
    if (!polygon.Prepare(*t)) return 0;
    return Walk({kn, kt, tension, cohesion, friction},
                [&](const Ball& p, const Ball& q) { return polygon.Crossed(p.Centroid, q.Centroid); });
}

}  // extern "C"
