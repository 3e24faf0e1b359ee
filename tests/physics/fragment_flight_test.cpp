// Fragment flight against the analytic trajectories: ballistic flight without drag, the fall of
// a sphere with a constant drag coefficient and the horizontal deceleration by drag alone, the
// incidence angle of a penetration hit, the glue target, and the shell measures and natural
// fragmentation of a ring of hexahedra.
#include "kernel/particles/fragment_flight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "kernel/particles/flight_setup.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "physics/block_mesh.h"
#include "physics/particle_fixture.h"

namespace {

constexpr double Pi = 3.141592653589793;
constexpr double G = 9.8;

// One fragment of mass m and drag area A (0: no drag) at p with velocity v, in a flight of step dt.
int Fragment(const double p[3], const double v[3], double m, double A, double dt) {
    partfix::Reset();
    Gravity[1] = -G;
    Particle_Cal_Type = 3;
    Time_Step = dt;
    const int i = partfix::Add(2, 0.05, p[0], p[1], p[2]);
    Ball_Set_ShapePara(1, 0.05, m, A, 1, 1);
    for (int a = 0; a < 3; ++a) Balls[i].Velocity[a] = v[a];
    return i;
}

// Cycles until the fragment stops; returns the flight time and keeps the highest y.
double Fly_Until_Landed(int i, double& apex, int limit) {
    apex = Balls[i].Centroid[1];
    int n = 0;
    while (Balls[i].IfFixVel[0] == 0 && n < limit) {
        partfix::Cycle();
        ++n;
        apex = std::max(apex, Balls[i].Centroid[1]);
    }
    return n * Time_Step;
}

TEST(FragmentFlight, WithoutDragLandsAtTheBallisticRange) {
    struct Case {
        double y0, speed, angleDeg, time, range, apex;
    };
    const Case cases[] = {
        // Horizontal from 10 m above the ground y = 0.5: t = sqrt(2 h / g).
        {10.5, 10.0, 0.0, std::sqrt(2.0 * 10.0 / G), 10.0 * std::sqrt(2.0 * 10.0 / G), 10.5},
        // 45 degrees from the ground: t = 2 v sin / g, range v^2 / g, apex v^2 sin^2 / (2 g).
        {0.5, 100.0, 45.0, 2.0 * 100.0 * std::sin(Pi / 4) / G, 100.0 * 100.0 / G,
         0.5 + 100.0 * 100.0 * 0.5 / (2.0 * G)},
    };
    for (const Case& c : cases) {
        const double dt = 1e-3;
        const double a = c.angleDeg * Pi / 180.0;
        const double p[3] = {0.0, c.y0, 0.0}, v[3] = {c.speed * std::cos(a), c.speed * std::sin(a), 0.0};
        const int i = Fragment(p, v, 2.0, 0.0, dt);
        double apex = 0.0;
        const double t = Fly_Until_Landed(i, apex, 100000);
        EXPECT_NEAR(t, c.time, dt) << c.speed;
        EXPECT_NEAR(Balls[i].Centroid[0], c.range, v[0] * dt) << c.speed;
        EXPECT_NEAR(apex, c.apex, std::max(v[1], G * c.time) * dt) << c.speed;
        EXPECT_EQ(Balls[i].Centroid[1], 0.5);
        EXPECT_EQ(Balls[i].IfFixVel[1], 1);
        EXPECT_DOUBLE_EQ(Balls[i].Displace[1], 0.5 - c.y0);
    }
    // Landed: the ratio falls to 0.
    partfix::Cycle();
    EXPECT_EQ(Particle_Unbal_Ratio, 0.0);
}

TEST(FragmentFlight, SphereFallingWithConstantDragApproachesTerminalSpeed) {
    const double r = 0.05, rho = 2700.0, m = 4.0 / 3.0 * Pi * r * r * r * rho, A = Pi * r * r;
    const double p[3] = {0.0, 2000.0, 0.0}, v[3] = {0.0, 0.0, 0.0};
    const int i = Fragment(p, v, m, A, 1e-4);
    Ball_Set_AirResistPra(1.1691, 0.5, 1, 0.47);
    const double vt = std::sqrt(2.0 * m * G / (1.1691 * 0.47 * A));
    EXPECT_NEAR(vt, 80.13, 0.01);
    partfix::Cycle(50000);
    const double t = 5.0;
    const double speed = vt * std::tanh(G * t / vt);
    const double fall = vt * vt / G * std::log(std::cosh(G * t / vt));
    EXPECT_NEAR(speed, 43.69, 0.01);
    EXPECT_NEAR(fall, 115.55, 0.01);
    EXPECT_NEAR(-Balls[i].Velocity[1], speed, 0.005 * speed);
    EXPECT_NEAR(2000.0 - Balls[i].Centroid[1], fall, 0.005 * fall);
}

TEST(FragmentFlight, HorizontalDragAloneFollowsTheQuadraticLaw) {
    const double m = 1.5, A = 0.01, cd = 0.8, v0 = 300.0;
    const double p[3] = {0.0, 100.0, 0.0}, v[3] = {v0, 0.0, 0.0};
    const int i = Fragment(p, v, m, A, 1e-4);
    Gravity[1] = 0.0;
    Ball_Set_ShapePara(1, 0.05, m, A, 1, 1);
    Ball_Set_AirResistPra(1.1691, 0.5, 1, cd);
    const double k = 1.1691 * cd * A / (2.0 * m);
    partfix::Cycle(20000);
    const double t = 2.0, want = v0 / (1.0 + k * v0 * t);
    EXPECT_NEAR(Balls[i].Velocity[0], want, 1e-3 * want);
    EXPECT_NEAR(Balls[i].Centroid[0], std::log(1.0 + k * v0 * t) / k, 1e-3 * std::log(1.0 + k * v0 * t) / k);
    EXPECT_EQ(Balls[i].Velocity[1], 0.0);
}

TEST(FragmentFlight, PenetrationTargetRecordsAHitOnceWithItsIncidenceAngle) {
    const double p[3] = {0.0, 100.0, 0.0}, v[3] = {100.0, 10.0, 0.0};
    const int i = Fragment(p, v, 0.2, 0.0, 1e-3);
    Gravity[1] = 0.0;
    Ball_Set_ShapePara(1, 0.05, 0.2, 0.0, 1, 1);
    const double c[3] = {0.0, 0.0, 0.0};
    Ball_Set_PeneCircleTargetPlate(c, 5.0, 0.0, 1000.0);
    Ball_Set_PeneCircleTargetPlate(c, 50.0, 0.0, 101.0);  // below the fragment at x = 50
    partfix::Cycle(1000);
    ASSERT_EQ(PeneTargetPlates[0].Hits.size(), 1u);
    EXPECT_TRUE(PeneTargetPlates[1].Hits.empty());
    const PeneTargetHit& h = PeneTargetPlates[0].Hits[0];
    EXPECT_EQ(h.miID, i);
    EXPECT_NEAR(h.mfInAngle, std::asin(10.0 / std::sqrt(10100.0)) * 180.0 / Pi, 1e-4);
    EXPECT_NEAR(h.mfInAngle, 5.7106, 1e-4);
    EXPECT_NEAR(h.mfMagVel, std::sqrt(10100.0), 1e-9);
    EXPECT_LT(std::fabs(std::hypot(h.mfCoordNew[0], h.mfCoordNew[2]) - 5.0), FlyPar_Target_Tol);
    // A clear empties the hits with the store; the targets stay.
    kelmor::Kernel_Modules().RunClearAll();
    Flight_Sync_Store();
    EXPECT_EQ(PeneTargetPlates.size(), 2u);
    EXPECT_TRUE(PeneTargetPlates[0].Hits.empty());
}

TEST(FragmentFlight, GlueTargetStopsTheFragmentAtItsWall) {
    const double p[3] = {0.0, 10.0, 0.0}, v[3] = {50.0, 0.0, 0.0};
    const int i = Fragment(p, v, 0.2, 0.0, 1e-3);
    Gravity[1] = 0.0;
    Ball_Set_ShapePara(1, 0.05, 0.2, 0.0, 1, 1);
    const double c[3] = {0.0, 0.0, 0.0};
    Ball_Set_GluePlate(c, 20.0, 0.0, 20.0);
    partfix::Cycle(2000);
    EXPECT_EQ(Balls[i].IfFixVel[0], 1);
    EXPECT_LT(std::fabs(Balls[i].Centroid[0] - 20.0), FlyPar_Target_Tol);
    EXPECT_EQ(Balls[i].Velocity[0], 50.0);
}

TEST(FragmentFlight, FragmentSticksToARigidFaceWithItsCentreOnThePlane) {
    const double p[3] = {0.3, 10.0, -0.2}, v[3] = {0.0, -20.0, 0.0};
    const int i = Fragment(p, v, 0.2, 0.0, 1e-3);
    // A horizontal square at y = 5 (normal along y), wider than the fragment's path.
    RigidFace_Add_Face(Rigid_Face_Set, 2, 1, {{-2, 5, -2}, {-2, 5, 2}, {2, 5, 2}, {2, 5, -2}});
    partfix::Cycle(1000);
    EXPECT_EQ(Balls[i].IfFixVel[1], 1);
    EXPECT_NEAR(Balls[i].Centroid[1], 5.0, 1e-12);
    EXPECT_EQ(Balls[i].Centroid[0], 0.3);
    EXPECT_DOUBLE_EQ(Balls[i].Displace[1], -5.0);
    RigidFace_Clear_All();
}

TEST(FragmentFlight, ShapeCorrectionOfAUnitRatioGivesTheEqualVolumeCube) {
    partfix::Reset();
    const double r = 0.02;
    partfix::Add(2, r, 0, 0, 0, 4);
    partfix::Add(1, 2 * r, 1, 0, 0, 9);
    Balls[0].Mass = 3.0;
    Ball_Fragments_Shape_Correct(1.0, 1.0, 1.0, 4);
    const double side = std::cbrt(4.0 * Pi / 3.0);
    EXPECT_NEAR(side, 1.611992, 1e-6);
    for (int k = 0; k < 2; ++k) {
        const double rad = Balls[k].Rad;
        EXPECT_EQ(Balls[k].Cold().ShapeType, 4);
        EXPECT_NEAR(Balls[k].Cold().WindwardArea / (rad * rad), 3.897777, 1e-6);
        EXPECT_NEAR(Balls[k].Cold().WindwardArea, 1.5 * side * side * rad * rad, 1e-15);
    }
    EXPECT_EQ(Balls[0].Mass, 3.0);
    // Only the proportions count: (2, 2, 2) gives the same area.
    Ball_Fragments_Shape_Correct(2.0, 2.0, 2.0, 2);
    EXPECT_NEAR(Balls[0].Cold().WindwardArea / (r * r), 3.897777, 1e-6);
}

// A ring of n x 2 hexahedra about the y axis, radii R1 to R2, length L, group 1; a core of
// group 2 inside it.
std::unique_ptr<testmesh::MeshBuilder> Ring(int n, double R1, double R2, double L) {
    auto mesh = std::make_unique<testmesh::MeshBuilder>();
    const double radii[3] = {R1, 0.5 * (R1 + R2), R2};
    auto id = [&](int s, int j, int k) { return 1 + (s % n) + n * (j + 3 * k); };
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 3; ++j)
            for (int s = 0; s < n; ++s)
                mesh->Node(radii[j] * std::cos(2 * Pi * s / n), k * L, radii[j] * std::sin(2 * Pi * s / n));
    for (int s = 0; s < n; ++s)
        for (int j = 0; j < 2; ++j)
            mesh->Element(ElemType_Hex, {id(s, j, 0), id(s + 1, j, 0), id(s + 1, j + 1, 0), id(s, j + 1, 0),
                                         id(s, j, 1), id(s + 1, j, 1), id(s + 1, j + 1, 1), id(s, j + 1, 1)});
    mesh->Finish();
    for (BlockElement* e : Elem_Vector) e->Group = 1;
    return mesh;
}

TEST(FragmentFlight, ShellMassOfARingMeshAndTheChargeRatio) {
    partfix::Reset();
    const double R1 = 0.05, R2 = 0.06, L = 0.2, rho = 7800.0;
    auto mesh = Ring(64, R1, R2, L);
    const double exact = rho * Pi * (R2 * R2 - R1 * R1) * L;
    const double none[3] = {0, 0, 0};
    const double mass = Ball_Cal_Shell_Mass(rho, 1, 1, none, none, false);
    EXPECT_NEAR(mass, exact, 0.005 * exact);
    EXPECT_LE(mass, exact);
    // End planes across the middle of the length keep nothing; planes around all of it keep all.
    const double e1[3] = {0, -1, 0}, e2[3] = {0, 1, 0};
    EXPECT_DOUBLE_EQ(Ball_Cal_Shell_Mass(rho, 1, 1, e1, e2, true), mass);
    const double f1[3] = {0, 0.15, 0}, f2[3] = {0, 1, 0};
    EXPECT_EQ(Ball_Cal_Shell_Mass(rho, 1, 1, f1, f2, true), -1.0);
    EXPECT_EQ(Ball_Cal_Shell_Mass(rho, 3, 5, none, none, false), -1.0);
    // The outer layer as charge: the density ratio times the volume ratio of the two annuli (the
    // polygon factor cancels).
    int k = 0;
    for (BlockElement* e : Elem_Vector) e->Group = (k++ % 2 == 0) ? 1 : 2;
    const double Rm = 0.5 * (R1 + R2);
    EXPECT_NEAR(Ball_Cal_Charge_Ratio(0.2, 2, none, none, false),
                0.2 * (R2 * R2 - Rm * Rm) / (Rm * Rm - R1 * R1), 1e-12);
    EXPECT_EQ(Ball_Cal_Charge_Ratio(0.2, 7, none, none, false), -1.0);
}

TEST(FragmentFlight, MottClassesFollowTheirRules) {
    // N0 100, mu 1, m0 0.1, dm 0.1: the first class holds trunc(100 (e^-sqrt(0.1) - e^-sqrt(0.2))) = 8.
    const std::vector<FragmentClass> k = Mott_Classes(50.0, 7800.0, 100, 1.0, 0.1, 0.1);
    ASSERT_FALSE(k.empty());
    EXPECT_EQ(k[0].Count, 8);
    EXPECT_DOUBLE_EQ(k[0].Mass, 0.15);
    EXPECT_NEAR(k[0].Rad, std::cbrt(3.0 * 0.15 / (4.0 * Pi * 7800.0)), 1e-15);
    // A small shell: the placed mass stays at or below it, the count under the Mott number above m0.
    for (double M : {0.5, 3.0, 50.0, 500.0}) {
        double placed = 0.0;
        int64_t count = 0;
        for (const FragmentClass& c : Mott_Classes(M, 7800.0, 100, 1.0, 0.1, 0.1)) {
            placed += c.Count * c.Mass;
            count += c.Count;
        }
        EXPECT_LE(placed, M) << M;
        EXPECT_LE(count, 100.0 * std::exp(-std::sqrt(0.1))) << M;
    }
    const std::vector<FragmentClass> s = Mott_Classes_Single(50.0, 7800.0, 100, 1.0, 0.1, 0.1);
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s[0].Count, static_cast<int64_t>(100.0 * std::exp(-std::sqrt(0.1))));
    EXPECT_DOUBLE_EQ(s[0].Mass, 0.1);
}

// The class rule step by step, each interval of width dm in turn.
std::vector<FragmentClass> Classes_By_Steps(double M, double rho, int N0, double mu, double m0, double dm) {
    std::vector<FragmentClass> out;
    double C = 0.0;
    for (long a = 0, b = 1;; ++b) {
        const double lo = m0 + a * dm, hi = m0 + b * dm, mid = 0.5 * (lo + hi);
        const double P = std::trunc(N0 * std::exp(-std::sqrt(lo / mu)) - N0 * std::exp(-std::sqrt(hi / mu)));
        bool end = false;
        if (P > 0) {
            if (M > P * mid + C) {
                out.push_back({static_cast<int64_t>(P), mid, std::cbrt(3.0 * mid / (4.0 * Pi * rho))});
                C += P * mid;
            } else {
                const double X = M - C > 0 ? std::trunc((M - C) / mid) : 0.0;
                if (X > 0)
                    out.push_back({static_cast<int64_t>(X), mid, std::cbrt(3.0 * mid / (4.0 * Pi * rho))});
                end = true;
            }
            a = b;
        }
        if (end || hi > M) break;
    }
    return out;
}

TEST(FragmentFlight, MergedMottIntervalsMatchTheStepByStepRule) {
    struct Case {
        double M;
        int N0;
        double mu, m0, dm;
    };
    // Few fragments against many narrow steps: most intervals are empty and merge.
    const Case cases[] = {{5.0, 3, 0.5, 0.01, 0.001},
                          {20.0, 12, 2.0, 0.05, 0.002},
                          {2.0, 400, 0.002, 0.0005, 0.0005},
                          {100.0, 2, 10.0, 0.1, 0.01}};
    for (const Case& c : cases) {
        const std::vector<FragmentClass> want = Classes_By_Steps(c.M, 7800.0, c.N0, c.mu, c.m0, c.dm);
        const std::vector<FragmentClass> got = Mott_Classes(c.M, 7800.0, c.N0, c.mu, c.m0, c.dm);
        ASSERT_EQ(got.size(), want.size()) << c.N0;
        for (std::size_t k = 0; k < got.size(); ++k) {
            EXPECT_EQ(got[k].Count, want[k].Count) << c.N0 << " " << k;
            EXPECT_NEAR(got[k].Mass, want[k].Mass, 1e-12 * want[k].Mass) << c.N0 << " " << k;
        }
    }
}

TEST(FragmentFlight, NaturalFragmentationPlacesFragmentsInsideTheShell) {
    partfix::Reset();
    const double R1 = 0.05, R2 = 0.06, L = 0.2, rho = 7800.0;
    auto mesh = Ring(64, R1, R2, L);
    const double none[3] = {0, 0, 0};
    const double M = Ball_Cal_Shell_Mass(rho, 1, 1, none, none, false);
    // mu comparable to the shell mass over the count, so that classes form.
    const int32_t N0 = 400;
    const double mu = 0.002, m0 = 0.0005, dm = 0.0005;
    Ball_Gen_Nature_Fragments(rho, N0, mu, m0, dm, 1, 1, none, none, false);
    ASSERT_FALSE(Balls.empty());
    double placed = 0.0;
    for (const Ball& b : Balls) {
        placed += b.Mass;
        EXPECT_EQ(b.Type, 2);
        EXPECT_EQ(b.Group, 1);
        const double rr = std::hypot(b.Centroid[0], b.Centroid[2]);
        // Inside a cube of 0.8 s about an element centroid, s the cube root of its volume.
        EXPECT_GT(rr, R1 - 0.01);
        EXPECT_LT(rr, R2 + 0.01);
        EXPECT_GE(b.Centroid[1], -0.1 * L);
        EXPECT_LE(b.Centroid[1], 1.1 * L);
        EXPECT_EQ(b.Cold().Centroid0[1], b.Centroid[1]);
    }
    EXPECT_LE(placed, M);
    EXPECT_LE(static_cast<double>(Balls.size()), N0 * std::exp(-std::sqrt(m0 / mu)));
}

}  // namespace
