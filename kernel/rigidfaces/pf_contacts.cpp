/*
 * Contact records live in each particle's PFContacts list. The search appends a record for a
 * nearby face, the renewal refreshes its weights and frame or erases it, and the force pass turns
 * the particle's step motion relative to the face into a stored force. DEM_Find_PF_Contact renews
 * before it searches, so a pair dropped by the renewal can come back in the same call with a fresh
 * record. The loops run over particles and read the face set without writing it. GlobalForce in a
 * record carries over from step to step, and both the next force pass and the energy sum start
 * from it.
 */
#include "kernel/rigidfaces/pf_contacts.h"

#include <cmath>
#include <limits>

#include "kernel/core/parallel_failure.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_stress.h"
#include "kernel/particles/pp_laws.h"
#include "kernel/particles/wall_contacts.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "kernel/rigidfaces/rigid_face_contacts.h"
#include "kernel/rigidfaces/rigid_face_monitors.h"

namespace {

// Condition of the OpenMP loops below: when a team does not pay for this many particles, the loop
// runs on the calling thread alone.
bool Parallel(std::size_t count) {
    return kelmor::Team_Pays(static_cast<long>(count), kelmor::Team_Medium_Items);
}

// Signed distance of c from the face plane along the face normal.
double Plane_Offset(const RigidFace& f, const double c[3]) {
    // The frame's rows are t1, t2 and n, so offset 6 is the normal. The result is a length only
    // because n is a unit vector; on a degenerate face with a zero normal it is 0 for every point.
    const double d[3] = {c[0] - f.Centroid[0], c[1] - f.Centroid[1], c[2] - f.Centroid[2]};
    return Dot3(d, f.LocalCoordSystem + 6);
}

// The face's frame turned to the side of c.
void Side_Frame(const RigidFace& f, const double c[3], double L[9]) {
    // The turned normal points from the face towards c, and a centre exactly on the plane counts
    // as the positive side. All three rows change sign together, so the frame is left-handed on
    // the negative side; components taken along its rows still rebuild the same vector.
    const double sigma = Plane_Offset(f, c) < 0.0 ? -1.0 : 1.0;
    for (int k = 0; k < 9; ++k) L[k] = sigma * f.LocalCoordSystem[k];
}

// Moves vertex k towards the centroid by the fraction Shrunken_Ratio. With a ratio of 0.01, a
// vertex at 10 and the centroid at 0, the point lies at 9.9. Search, renewal and Contact_Distance
// must all use this point, or a record would be judged against another place than the one it was
// made for.
void Shrunk_Vertex(const RigidFace& f, std::size_t k, double s[3]) {
    const double rho = Shrunken_Ratio;
    for (int a = 0; a < 3; ++a) s[a] = (1.0 - rho) * f.Vertices[k][a] + rho * f.Centroid[a];
}

// Distance of c from the line A B and the foot's distances from A and B.
struct EdgeFoot {
    double D, dA, dB, L;
};
// The line is not cut at A and B, so callers compare dA + dB with L to see whether the foot lies
// between them. With L = 2 and a foot 0.5 beyond B, dA + dB is 2.5 + 0.5 = 3, which is 0.5 of L
// too much; between the ends the sum equals L.
EdgeFoot Edge_Foot(const double A[3], const double B[3], const double c[3]) {
    double e[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
    const double L = std::sqrt(Dot3(e, e));
    EdgeFoot r{1e300, 0.0, 0.0, L};
    // The huge D makes the reach tests of the search and the renewal reject the edge before they
    // divide by L. The negated comparison catches a NaN length too.
    if (!(L > 0.0)) return r;
    for (double& x : e) x /= L;
    const double d[3] = {c[0] - A[0], c[1] - A[1], c[2] - A[2]};
    const double t = Dot3(d, e);
    double perp[3];
    for (int a = 0; a < 3; ++a) perp[a] = d[a] - t * e[a];
    r.D = std::sqrt(Dot3(perp, perp));
    double S[3];
    for (int a = 0; a < 3; ++a) S[a] = A[a] + t * e[a];
    r.dA = Distance3(S, A);
    r.dB = Distance3(S, B);
    return r;
}

// The face contact of c with face f when its centre projects into it within reach.
bool Face_Contact(const RigidFaceSet& set, std::size_t f, const double c[3], double reach, PFContact& rec) {
    // rec is written only after every test has passed, so a failed call leaves an existing record
    // as it was. The plane distance comes first because it is the cheapest test.
    const RigidFace& face = set.Faces[f];
    const double off = Plane_Offset(face, c);
    if (std::fabs(off) > reach) return false;
    const double* n = face.LocalCoordSystem + 6;
    const double q[3] = {c[0] - off * n[0], c[1] - off * n[1], c[2] - off * n[2]};
    // This test goes before the weights because RigidFace_Interpolation_Weights shows a message
    // when no fan triangle holds the point, which would otherwise happen for every near miss.
    if (!RigidFace_Point_In_Face(set, f, q)) return false;
    double w[3] = {0.0, 0.0, 0.0};
    int32_t pair[2] = {0, 1};
    if (RigidFace_Interpolation_Weights(set, q, f, w, pair) != 0) return false;
    for (int k = 0; k < 3; ++k) rec.WeightValue[k] = w[k];
    rec.NodeLocalID[0] = pair[0];
    rec.NodeLocalID[1] = pair[1];
    return true;
}

// Visits the grid cells around the particle and tries each listed face as a face contact first,
// then, if the advanced search is on, as a vertex contact, then as an edge contact. The first kind
// that fits decides ContactType (1, 2 or 3).
void Search_Particle(RigidFaceSet& set, Ball& b) {
    if (!Ball_Is_Live(b)) return;
    const double* c = b.Centroid;
    const double r = b.Rad, reach = Contact_Detect_Tol + r;
    int32_t first[3], last[3];
    for (int a = 0; a < 3; ++a) {
        const int32_t n = set.CellCount[a];
        // An axis on which the search box is flat, such as z for segments lying in one plane, has
        // no width to divide, so cell 0 is used.
        if (std::fabs(set.SearchBoxMax[a] - set.SearchBoxMin[a]) < 1e-12 && Contact_Search_Method != 1) {
            first[a] = last[a] = 0;
            continue;
        }
        // Method 1 takes the cell of the centre and one neighbour on each side, whatever the
        // radius. The other methods take the cells covered by the particle widened by delta, plus
        // one more on each side.
        if (Contact_Search_Method == 1) {
            const int32_t i = RigidFace_Cell_Coord(set, a, c[a]);
            first[a] = i - 1;
            // A coordinate far outside the grid may be the largest int32_t, where adding 1 would
            // overflow.
            last[a] = i == std::numeric_limits<int32_t>::max() ? i : i + 1;
        } else {
            const double delta = 2.0 * (Particle_Cal_Type == 2 ? PCMM_Elem_Tol : Contact_Detect_Tol);
            first[a] = RigidFace_Cell_Coord(set, a, c[a] - r - delta) - 1;
            const int32_t hi = RigidFace_Cell_Coord(set, a, c[a] + r + delta);
            last[a] = hi == std::numeric_limits<int32_t>::max() ? hi : hi + 1;
        }
        // A range that starts at -1 or ends at n is cut back to the grid; one that reaches further
        // out ends the search for this particle. With n = 5 and method 1, centre cell 4 gives 3 to
        // 5, cut to 3 to 4, while centre cell 5 gives 4 to 6 and returns. After these tests the
        // indices meet the precondition of RigidFace_Cell.
        if (first[a] == -1) first[a] = 0;
        if (first[a] < -1 || first[a] >= n) return;
        if (last[a] == n) last[a] = n - 1;
        if (last[a] > n || last[a] < 0) return;
    }
    for (int32_t ix = first[0]; ix <= last[0]; ++ix)
        for (int32_t iy = first[1]; iy <= last[1]; ++iy)
            for (int32_t iz = first[2]; iz <= last[2]; ++iz)
                for (int32_t fi : RigidFace_Cell(set, ix, iy, iz)) {
                    // A face can be listed in several of the visited cells, and it may have a
                    // record from an earlier step. Checking the list keeps one record per face and
                    // preserves the stored force of the old one; records pushed during this call
                    // count as well.
                    bool held = false;
                    for (const PFContact& rec : b.PFContacts) held = held || rec.NeighbourID == fi;
                    const RigidFace& face = set.Faces[static_cast<std::size_t>(fi)];
                    if (held || face.Model <= 0) continue;
                    PFContact rec;
                    int32_t type = 0;
                    const std::size_t m = face.Vertices.size();
                    if (Face_Contact(set, static_cast<std::size_t>(fi), c, reach, rec)) {
                        type = 1;
                    } else if (If_Search_PBContact_Adavance == 1) {
                        // Only the nearest shrunk vertex is tried; on equal distances the lower
                        // index stays, because the comparison is strict.
                        double best = 1e20;
                        std::size_t nearest = 0;
                        for (std::size_t k = 0; k < m; ++k) {
                            double s[3];
                            Shrunk_Vertex(face, k, s);
                            const double d = Distance3(s, c);
                            if (d < best) {
                                best = d;
                                nearest = k;
                            }
                        }
                        if (m > 0 && best <= reach) {
                            type = 2;
                            rec.WeightValue[0] = 1.0;
                            rec.NodeLocalID[0] = static_cast<int32_t>(nearest);
                            rec.NodeLocalID[1] = static_cast<int32_t>((nearest + 1) % m);
                        } else if (b.Type == 2 && face.Type == 2) {
                            // The first edge within reach wins, not the nearest. The 0.001 bound
                            // lets the foot lie up to 0.0005 of the edge length beyond an end,
                            // since an overshoot counts twice in dA + dB.
                            for (std::size_t k = 0; k < m; ++k) {
                                double A[3], B[3];
                                Shrunk_Vertex(face, k, A);
                                Shrunk_Vertex(face, (k + 1) % m, B);
                                const EdgeFoot e = Edge_Foot(A, B, c);
                                if (e.D > reach || std::fabs((e.dA + e.dB - e.L) / e.L) > 0.001) continue;
                                type = 3;
                                // Each end is weighted by the foot's distance from the other end:
                                // with dA = 1 and dB = 3, A gets 0.75 and B gets 0.25.
                                rec.WeightValue[0] = e.dB / (e.dA + e.dB);
                                rec.WeightValue[1] = e.dA / (e.dA + e.dB);
                                rec.NodeLocalID[0] = static_cast<int32_t>(k);
                                rec.NodeLocalID[1] = static_cast<int32_t>((k + 1) % m);
                                break;
                            }
                        }
                    }
                    if (type == 0) continue;
                    rec.NeighbourID = fi;
                    rec.IfIniContact = set.FirstPFSearchPending == 1 ? 1 : 0;
                    rec.ContactType = type;
                    Side_Frame(face, c, rec.LocalCoordSystem);
                    b.PFContacts.push_back(rec);
                }
}

// Stiffness and strengths of a contact: the particle's, the face's, the global ones.
WallMaterial Material(const Ball& b, const RigidFace& f) {
    WallMaterial m{b.Kn, b.Kt, b.Cohesion, b.Tension, b.FrictionAngle};
    Rigid_Face_Material(f, m.Kn, m.Kt, m.Cohesion, m.Tension, m.TanFriction);
    return m;
}

// An initial contact with a bond strength; one without acts as an ordinary contact.
bool Bonded(const PFContact& rec, const WallMaterial& m) {
    return rec.IfIniContact == 1 && Bond_Has_Strength(m.Cohesion, m.Tension);
}

// False when the record is to be removed.
bool Renew_Record(const RigidFaceSet& set, const Ball& b, PFContact& rec) {
    // The tests run from cheapest to dearest, and a record whose face index is out of range must
    // be refused before the face is read.
    if (!Ball_Is_Live(b)) return false;
    if (rec.NeighbourID < 0 || static_cast<std::size_t>(rec.NeighbourID) >= set.Faces.size()) return false;
    const std::size_t f = static_cast<std::size_t>(rec.NeighbourID);
    const RigidFace& face = set.Faces[f];
    if (face.Model == 0) return false;
    // An initial contact that still has its bond returns before any distance test, so it is kept
    // however far the particle has moved, with the weights and frame it already had.
    if (rec.InitialFailureType <= 0 && rec.IfIniContact == 1 && Bonded(rec, Material(b, face))) return true;
    const double* c = b.Centroid;
    const double reach = Contact_Detect_Tol + b.Rad;
    const std::size_t m = face.Vertices.size();
    auto vertex_ok = [m](int32_t k) { return k >= 0 && static_cast<std::size_t>(k) < m; };
    // A vertex or edge record whose particle now projects into the face becomes a face record;
    // its normal force restarts from the overlap with the face plane, its shear force is kept.
    if (rec.ContactType != 1 && Face_Contact(set, f, c, reach, rec)) {
        rec.ContactType = 1;
        const double* n = face.LocalCoordSystem + 6;
        // The sign of n does not matter here, since fn changes sign with it. With a force of (3,
        // 0, 10) and n = (0, 0, 1), fn is 10 and (3, 0, 0) remains.
        const double fn = Dot3(rec.GlobalForce, n);
        for (int a = 0; a < 3; ++a) rec.GlobalForce[a] -= fn * n[a];
    }
    switch (rec.ContactType) {
        case 1:
            if (!Face_Contact(set, f, c, reach, rec)) return false;
            break;
        case 2: {
            if (!vertex_ok(rec.NodeLocalID[0])) return false;
            double s[3];
            Shrunk_Vertex(face, static_cast<std::size_t>(rec.NodeLocalID[0]), s);
            if (Distance3(c, s) > reach) return false;
            break;
        }
        case 3: {
            if (!vertex_ok(rec.NodeLocalID[0]) || !vertex_ok(rec.NodeLocalID[1])) return false;
            double A[3], B[3];
            Shrunk_Vertex(face, static_cast<std::size_t>(rec.NodeLocalID[0]), A);
            Shrunk_Vertex(face, static_cast<std::size_t>(rec.NodeLocalID[1]), B);
            const EdgeFoot e = Edge_Foot(A, B, c);
            // Both limits are wider than in the search, which stops at Contact_Detect_Tol + Rad
            // and 0.001, so an edge contact near the limit is not made and dropped in turn. With
            // Rad = 1 and a tolerance of 0.01 it is made up to 1.01 and kept up to 1.02.
            if (e.D > 2.0 * Contact_Detect_Tol + b.Rad || std::fabs((e.dA + e.dB - e.L) / e.L) > 0.002)
                return false;
            rec.WeightValue[0] = e.dB / (e.dA + e.dB);
            rec.WeightValue[1] = e.dA / (e.dA + e.dB);
            rec.WeightValue[2] = 0.0;
            break;
        }
        // A record of another type is kept with its weights and frame untouched.
        default:
            return true;
    }
    Side_Frame(face, c, rec.LocalCoordSystem);
    return true;
}

// Distance of c from the contacted face plane, vertex or edge (the points the search uses).
double Contact_Distance(const RigidFace& face, const PFContact& rec, const double c[3]) {
    // A vertex or edge record falls back to the plane distance when a node number is out of range
    // or the edge has no length.
    const std::size_t m = face.Vertices.size();
    auto vertex = [m](int32_t k) { return k >= 0 && static_cast<std::size_t>(k) < m; };
    if (rec.ContactType == 2 && vertex(rec.NodeLocalID[0])) {
        double s[3];
        Shrunk_Vertex(face, static_cast<std::size_t>(rec.NodeLocalID[0]), s);
        return Distance3(c, s);
    }
    if (rec.ContactType == 3 && vertex(rec.NodeLocalID[0]) && vertex(rec.NodeLocalID[1])) {
        double A[3], B[3];
        Shrunk_Vertex(face, static_cast<std::size_t>(rec.NodeLocalID[0]), A);
        Shrunk_Vertex(face, static_cast<std::size_t>(rec.NodeLocalID[1]), B);
        const EdgeFoot e = Edge_Foot(A, B, c);
        if (e.L > 0.0) return e.D;
    }
    return std::fabs(Plane_Offset(face, c));
}

// Forces_Of multiplies face velocities by this length and subtracts them from the particle's step
// displacement, so it has to be the step over which that displacement was made.
double Step_Length() {
    return If_Virtural_Mass == 1 ? Virtural_Step : Time_Step;
}

// Velocity of the face at the contact point.
void Face_Point_Velocity(const RigidFaceSet& set, const RigidFace& f, const PFContact& rec, double v[3]) {
    // A segment uses vertices 0 and 1 directly, a polygon the two vertices named by NodeLocalID
    // plus the mean of all vertices. As the centroid is that mean, the third weight belongs to the
    // centroid. With weights 0.5, 0.25, 0.25 and velocities 4, 0 and mean 2, the result is 2 + 0 +
    // 0.5 = 2.5.
    v[0] = v[1] = v[2] = 0.0;
    const std::size_t m = f.VertexVelocity.size();
    if (set.HasMotion == 1 && m > 0) {
        const double* w = rec.WeightValue;
        if (f.Type == 1 && m >= 2) {
            for (int a = 0; a < 3; ++a) v[a] = w[0] * f.VertexVelocity[0][a] + w[1] * f.VertexVelocity[1][a];
        } else if (f.Type == 2) {
            const std::size_t i = static_cast<std::size_t>(rec.NodeLocalID[0]) % m;
            const std::size_t j = static_cast<std::size_t>(rec.NodeLocalID[1]) % m;
            double mean[3] = {0.0, 0.0, 0.0};
            for (const Vec3& u : f.VertexVelocity)
                for (int a = 0; a < 3; ++a) mean[a] += u[a] / static_cast<double>(m);
            for (int a = 0; a < 3; ++a)
                v[a] = w[0] * f.VertexVelocity[i][a] + w[1] * f.VertexVelocity[j][a] + w[2] * mean[a];
        }
    }
    // The belt speed is added even when no vertex moves, so a resting face can still drag
    // particles.
    if (set.HasBelt == 1)
        for (int a = 0; a < 3; ++a) v[a] += f.BeltVel[a];
}

// The law on record k of particle i: force on the particle with damping into F.
void PF_Law(Ball* balls, int32_t i, PFContact& rec, const RigidFace& face, WallLaw law, const double dU[3],
            const double dV[3], double F[3]) {
    // The stored force is kept in global axes and brought into the current frame each step,
    // because the renewal may have changed the frame. There, components 0 and 1 are shear and 2 is
    // normal.
    Ball& b = balls[i];
    const WallMaterial mat = Material(b, face);
    const double* L = rec.LocalCoordSystem;
    for (int a = 0; a < 3; ++a) rec.GlobalDisp[a] += dU[a];
    double du[3], f[3];
    Contact_Frame_Step(L, dU, rec.GlobalForce, mat.Kt, du, f);
    const bool bonded = Bonded(rec, mat);
    double overlap;
    // In total mode the normal force is rebuilt from the overlap with the face plane, for all
    // contact types. In incremental mode it continues from the stored value, and the overlap is
    // measured to the contacted plane, vertex or edge. A radius of 1 and a distance of 0.9 give an
    // overlap of 0.1.
    if (If_Particle_NForce_Incremental == 0) {
        overlap = b.Rad - std::fabs(Plane_Offset(face, b.Centroid));
        f[2] = Total_Normal_Force(overlap, mat.Kn, bonded);
    } else {
        overlap = b.Rad - Contact_Distance(face, rec, b.Centroid);
        f[2] = Incremental_Normal_Force(f[2], du[2], overlap, mat.Kn, bonded);
    }
    // Nor shear while apart on the linear law, which has no strength rule to take it to 0.
    if (law == WallLaw::Linear && !bonded && !(overlap > 0.0)) f[0] = f[1] = 0.0;
    // The strength rule must follow the normal force, because the Mohr-Coulomb shear limit depends
    // on it.
    if (law != WallLaw::Linear)
        Wall_Contact_Strength(b, law, mat, Wall_Failure_Of(rec), law == WallLaw::Brittle, f);
    // The dashpot acts while the particle touches the face or on an intact bonded contact.
    const bool intact = bonded && rec.FailType == 0 && rec.InitialFailureType == 0;
    // GlobalForce is what the next step starts from, while F is used for this step only. The -1
    // stands where a second particle's index would be, as the other side is a face.
    Contact_Frame_Close(balls, i, -1, L, f, dV, mat.Kt, mat.Kn, b.ViscDamp, intact || overlap > 0.0,
                        rec.GlobalForce, F);
}

void DEM_PF_Law_Linear(Ball* balls, int32_t i, PFContact& rec, const RigidFace& face, const double dU[3],
                       const double dV[3], double F[3]) {
    PF_Law(balls, i, rec, face, WallLaw::Linear, dU, dV, F);
}

void DEM_PF_Law_BrittleMC(Ball* balls, int32_t i, PFContact& rec, const RigidFace& face, const double dU[3],
                          const double dV[3], double F[3]) {
    PF_Law(balls, i, rec, face, WallLaw::Brittle, dU, dV, F);
}

void DEM_PF_Law_IdealMC(Ball* balls, int32_t i, PFContact& rec, const RigidFace& face, const double dU[3],
                        const double dV[3], double F[3]) {
    PF_Law(balls, i, rec, face, WallLaw::Ideal, dU, dV, F);
}

void Forces_Of(RigidFaceSet& set, Ball* balls, int32_t i, double t) {
    Ball& b = balls[i];
    if (!Ball_Is_Live(b)) return;
    const bool rolling = If_Particle_Cal_Rolling == 1;
    for (PFContact& rec : b.PFContacts) {
        // Records that fail these two tests give no force here and are removed when the renewal
        // reaches them.
        if (rec.NeighbourID < 0 || static_cast<std::size_t>(rec.NeighbourID) >= set.Faces.size()) continue;
        const RigidFace& face = set.Faces[static_cast<std::size_t>(rec.NeighbourID)];
        if (face.Model == 0) continue;
        const double* n = rec.LocalCoordSystem + 6;
        double vf[3], dU[3], dV[3], F[3] = {0.0, 0.0, 0.0};
        Face_Point_Velocity(set, face, rec, vf);
        for (int a = 0; a < 3; ++a) {
            // Only motion relative to the face loads the contact: a displacement of 0.003 against
            // a face moving at 2 over a step of 0.001 leaves 0.001.
            dU[a] = b.DeltDisp[a] - t * vf[a];
            dV[a] = b.Velocity[a] - vf[a];
        }
        if (rolling) {
            double w[3];
            // The contact point lies at -Rad * n from the centre, so the spin moves it by -t * Rad
            // * (RotaVel x n), hence the minus sign.
            Cross3(b.RotaVel, n, w);
            for (int a = 0; a < 3; ++a) dU[a] -= t * b.Rad * w[a];
        }
        WallLaw law;
        // A model without a wall law skips the contact and leaves its stored force unchanged.
        if (!Wall_Law_Of(If_Contact_Use_GlobMat == 1 ? GlobMat_Model : b.Model, law)) continue;
        if (law == WallLaw::Linear)
            DEM_PF_Law_Linear(balls, i, rec, face, dU, dV, F);
        else if (law == WallLaw::Brittle)
            DEM_PF_Law_BrittleMC(balls, i, rec, face, dU, dV, F);
        else
            DEM_PF_Law_IdealMC(balls, i, rec, face, dU, dV, F);
        // F acts on the particle, whereas InternalForce is kept with the opposite sign, so it is
        // subtracted; the moment below follows the same rule.
        for (int a = 0; a < 3; ++a) b.InternalForce[a] -= F[a];
        if (!rolling) continue;
        double m[3];
        Contact_Rolling_Moment(rec.LocalCoordSystem, F, rec.GlobalForce, b.Rad, m);
        for (int a = 0; a < 3; ++a) b.Moment[a] -= m[a];
    }
}

}  // namespace

int RigidFace_Find_PF_Contact(RigidFaceSet& set) {
    if (set.Faces.empty() || set.SearchCells.empty()) return 0;
    const long count = static_cast<long>(Balls.size());
    Ball* balls = Balls.data();
    // Memory running out on a worker ends the search after the region, the records made so far
    // kept; std::bad_alloc goes on to the caller.
    kelmor::ParallelFailure failure;
#pragma omp parallel for schedule(static) if (Parallel(Balls.size())) num_threads(kelmor::Team_Most())
    for (long i = 0; i < count; ++i) {
        // An exception must not leave an OpenMP region, as that would end the program. Guard holds
        // it back and Rethrow passes it on after the loop.
        failure.Guard([&] { Search_Particle(set, balls[i]); });
    }
    failure.Rethrow();
    return 0;
}

int RigidFace_Update_PF_Contact(RigidFaceSet& set) {
    const long count = static_cast<long>(Balls.size());
    Ball* balls = Balls.data();
#pragma omp parallel for schedule(static) if (Parallel(Balls.size())) num_threads(kelmor::Team_Most())
    for (long i = 0; i < count; ++i) {
        // With records A, B and C and A removed, B moves to place 0 while k goes on to 1, so C is
        // visited next and B waits.
        Ball& b = balls[i];
        // The index advances after a removal too: the record moved into the freed place waits
        // for the next renewal.
        for (std::size_t k = 0; k < b.PFContacts.size(); ++k)
            if (!Renew_Record(set, b, b.PFContacts[k]))
                b.PFContacts.erase(b.PFContacts.begin() + static_cast<long>(k));
    }
    return 0;
}

// Sums fn^2 / (2 Kn) and fs^2 / (2 Kt) over the records. A force of (3, 0, 4) with n along z, Kn =
// 8 and Kt = 9 gives 16 / 16 + 9 / 18 = 1.5. A caller must test for -1 before adding the result to
// other energies.
double RigidFace_Particle_Energy() {
    const RigidFaceSet& set = Rigid_Face_Set;
    if (set.HasMotion == 1 || set.HasBelt == 1) return -1.0;
    double sum = 0.0;
    for (const Ball& b : Balls) {
        if (!Ball_Is_Live(b)) continue;
        for (const PFContact& rec : b.PFContacts) {
            if (rec.NeighbourID < 0 || static_cast<std::size_t>(rec.NeighbourID) >= set.Faces.size())
                continue;
            const RigidFace& face = set.Faces[static_cast<std::size_t>(rec.NeighbourID)];
            if (face.Model == 0) continue;
            const WallMaterial mat = Material(b, face);
            const double* n = rec.LocalCoordSystem + 6;
            const double* F = rec.GlobalForce;
            const double fn = F[0] * n[0] + F[1] * n[1] + F[2] * n[2];
            // This is the squared shear force. Rounding can make it slightly negative when the
            // force is almost purely normal, hence the fs > 0 test below.
            const double fs = F[0] * F[0] + F[1] * F[1] + F[2] * F[2] - fn * fn;
            if (mat.Kn > 0.0) sum += 0.5 * fn * fn / mat.Kn;
            if (mat.Kt > 0.0 && fs > 0.0) sum += 0.5 * fs / mat.Kt;
        }
    }
    return sum;
}

extern "C" {

void DEM_Find_PF_Contact() {
    RigidFaceSet& set = Rigid_Face_Set;
    if (Balls.empty() || set.Faces.empty()) return;
    Settle_Particle_Stress();
    // Cleared before the search, so the records made below are ordinary ones. Initial records come
    // from a call of RigidFace_Find_PF_Contact made while the flag is still 1.
    set.FirstPFSearchPending = 0;
    RigidFace_Update_PF_Contact(set);
    RigidFace_Find_PF_Contact(set);
}

void DEM_Cal_PF_Contact() {
    RigidFaceSet& set = Rigid_Face_Set;
    if (Balls.empty() || set.Faces.empty()) return;
    Settle_Particle_Stress();
    // The monitor sums are built from the records' forces, which the loop below is about to
    // change.
    RigidFace_Monitor_Sums_Stale();
    const int32_t count = static_cast<int32_t>(Balls.size());
    Ball* balls = Balls.data();
    const double t = Step_Length();
#pragma omp parallel for schedule(static) if (Parallel(Balls.size())) num_threads(kelmor::Team_Most())
    for (int32_t i = 0; i < count; ++i) Forces_Of(set, balls, i, t);
}

// Like the other particle phases, nothing while the particle calculation is off.
int32_t API_DEM_Find_PF_Contact() {
    if (If_Cal_Particle == 1) DEM_Find_PF_Contact();
    return 0;
}

int32_t API_DEM_Cal_PF_Contact() {
    if (If_Cal_Particle == 1) DEM_Cal_PF_Contact();
    return 0;
}

}  // extern "C"
