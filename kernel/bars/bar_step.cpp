// The bar step: segment frames, spring and beam forces with the kill test, pre-tension, the
// embedded coupling with host elements through the grout law, and node motion. Passes over bars
// run in parallel and write only their own bar; sums into nodes that other bars or the block
// model share are gathered per node afterwards or scattered in one ordered loop, so a step gives
// the same numbers on any thread count.
#include <omp.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "kernel/bars/bar_blast.h"
#include "kernel/bars/bar_contact.h"
#include "kernel/bars/bar_host.h"
#include "kernel/bars/bars.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/divergence.h"
#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/ordered_sums.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "kernel/core/vector_math.h"

namespace {

// Advances the bars by one explicit step: the displacement increments of the previous motion
// update give segment and grout forces, these gather in InternalForce and InternalMoment, and
// Bar_Move_Nodes turns the sums into new velocities and increments and then zeroes them.
// Bar_Cal_Step fixes the order, with frames and hosts renewed before the forces that use them.
// OwnForce is scratch used twice, first for segment sums and then for grout forces, so the
// coupling may only run once the first use is over. Loops cover the smaller of BarCount and the
// list size, so a count left from a cleared list indexes nothing.
int32_t Bar_Loop_Count() {
    return BarCount < static_cast<int32_t>(BarList.size()) ? BarCount : static_cast<int32_t>(BarList.size());
}

// The indices are used unchecked, so a junction must name a bar and a node that exist.
BarNode& Junction(const BarJunction& j) {
    return BarList[static_cast<std::size_t>(j.Bar)].Nodes[static_cast<std::size_t>(j.Node)];
}

// True for bolts, cables and piles whose model is not none; blast holes and killed bars are not
// moved by Bar_Move_Nodes.
bool Moves(const BarElement& bar) {
    return bar.Model > 0 && bar.Type < Bar_BlastHole1 && bar.Type > 0;
}

void Add3(double* a, const double* b, double s = 1.0) {
    for (int j = 0; j < 3; ++j) a[j] += s * b[j];
}

// Node sums of one bar from its segment terms: node k takes -G of segment k and +G of segment
// k - 1 (piles also their moments).
void Gather_Own(BarElement& bar, bool pile) {
    for (int32_t k = 0; k < bar.TotalNode; ++k) {
        BarNode& n = bar.Nodes[static_cast<std::size_t>(k)];
        // Each segment's G enters once with each sign, so the forces over a whole bar add up to
        // zero. The middle node of two segments gets G0 - G1, which vanishes under uniform
        // tension.
        for (int j = 0; j < 3; ++j) n.OwnForce[j] = n.OwnMoment[j] = 0.0;
        if (k < bar.TotalSeg) {
            const BarSegment& s = bar.Segments[static_cast<std::size_t>(k)];
            for (int j = 0; j < 3; ++j) {
                n.OwnForce[j] -= s.GForce[j];
                // CMoment, the couple of the segment's shear, has the same sign at both ends,
                // while GlobalMoment acts on the two ends in opposite senses.
                if (pile) n.OwnMoment[j] += s.CMoment[j] - s.GlobalMoment[j];
            }
        }
        if (k > 0) {
            const BarSegment& s = bar.Segments[static_cast<std::size_t>(k) - 1];
            for (int j = 0; j < 3; ++j) {
                n.OwnForce[j] += s.GForce[j];
                if (pile) n.OwnMoment[j] += s.CMoment[j] + s.GlobalMoment[j];
            }
        }
    }
}

void Bolt_Forces(BarElement& bar) {
    for (int32_t k = 0; k < bar.TotalSeg; ++k) {
        const BarNode& a = bar.Nodes[static_cast<std::size_t>(k)];
        const BarNode& b = bar.Nodes[static_cast<std::size_t>(k) + 1];
        double v[3], d[3], G[3], H[3];
        // Taken as first node minus second, matching the frame's axis, which points from the later
        // node to the earlier one.
        for (int j = 0; j < 3; ++j) {
            v[j] = a.Velocity[j] - b.Velocity[j];
            d[j] = a.DeltDisp[j] - b.DeltDisp[j];
        }
        BarSegment& s = bar.Segments[static_cast<std::size_t>(k)];
        Bar_Segment_Force_Update(s, v, d, G, H, bar.Model);
        // The damping part H goes to the nodes but is not kept in SegForce, so it does not build
        // up from step to step.
        for (int j = 0; j < 3; ++j) s.GForce[j] = G[j] + H[j];
    }
    // The plastic values are deformations (excess force over stiffness); the limits are strains,
    // so each is taken over the segment's length.
    if (Bar_Kill_Option)
        for (const BarSegment& s : bar.Segments) {
            // With Length 2 and a limit of 0.05 the bar is killed once the summed deformation
            // passes 0.1. One segment is enough to switch off the whole bar.
            if (s.PlasticStrain[0] > Bar_Kill_Strain[0] * s.Length ||
                s.PlasticStrain[1] > Bar_Kill_Strain[1] * s.Length ||
                s.PlasticStrain[2] > Bar_Kill_Strain[1] * s.Length) {
                // The caller still gathers the forces just computed, so joined bars receive them
                // this step; later steps skip the bar.
                bar.Model = BarModel_None;
                break;
            }
        }
}

void Pile_Forces(BarElement& bar) {
    for (int32_t k = 0; k < bar.TotalSeg; ++k) {
        const BarNode& n0 = bar.Nodes[static_cast<std::size_t>(k)];
        const BarNode& n1 = bar.Nodes[static_cast<std::size_t>(k) + 1];
        BarSegment& s = bar.Segments[static_cast<std::size_t>(k)];
        const double* R = s.LocalDir;
        const double* axis = R + 6;
        const double L = s.Length, A = s.SectionArea;
        double c0[3], c1[3], d[3], dl[3], F[3], G[3];
        Cross3(n0.DeltRotaDisp, axis, c0);
        Cross3(n1.DeltRotaDisp, axis, c1);
        // The rotation terms take out the part of the relative displacement that comes from the
        // segment turning. If both nodes turn by the same small r about a common centre, n0 moves
        // by L times (r x axis) relative to n1, and the two halves cancel exactly that, so a rigid
        // turn gives no force.
        for (int j = 0; j < 3; ++j) d[j] = n0.DeltDisp[j] - n1.DeltDisp[j] - L / 2 * (c0[j] + c1[j]);
        Mat3_Mul_Vec(R, d, dl);
        // The force is kept in local axes and updated by increments, so it turns with the segment
        // when the frame is renewed.
        for (int i = 0; i < 3; ++i) F[i] = s.SegForce[i] - s.Stiffness[i] * dl[i];
        for (int i = 0; i < 3; ++i) s.SegForce[i] = F[i];
        s.LocalForce[0] = F[0];
        s.LocalForce[1] = F[1];
        s.LocalForce[2] = -F[2];
        Mat3T_Mul_Vec(R, F, G);
        double dth[3], th[3], M[3];
        for (int j = 0; j < 3; ++j) dth[j] = n0.DeltRotaDisp[j] - n1.DeltRotaDisp[j];
        Mat3_Mul_Vec(R, dth, th);
        // Unlike SegForce, the moment is stored in global axes; it is brought into the present
        // frame for the increment and turned back afterwards.
        Mat3_Mul_Vec(R, s.GlobalMoment, M);
        const double* K = s.Stiffness;
        const double* I = s.MomIneArea;
        // Rotational stiffness is derived from the spring stiffness as K * I / A: K[2] = 600, I[0]
        // = 2 and A = 4 give 300 per radian. Torsion uses the mean of the two shear stiffnesses.
        // Without an area the moment keeps its old value, which avoids a division by zero.
        if (A > 0.0) {
            M[0] -= K[2] * th[0] * I[0] / A;
            M[1] -= K[2] * th[1] * I[1] / A;
            M[2] -= (K[0] + K[1]) * th[2] * I[2] * 0.5 / A;
        }
        Mat3T_Mul_Vec(R, M, s.GlobalMoment);
        s.LocalMoment[0] = M[0];
        s.LocalMoment[1] = M[1];
        s.LocalMoment[2] = -M[2];
        double C[3];
        Cross3(axis, G, C);
        for (int j = 0; j < 3; ++j) {
            // The end forces +G and -G, a length L apart, form a couple; each node takes half of
            // it.
            s.CMoment[j] = L / 2 * C[j];
            s.GForce[j] = G[j];
        }
    }
}

// Host increment at a node: the weighted displacement increments of its host's nodes.
void Host_Increment(const BarNode& n, const BlockElement* e, double u[3]) {
    u[0] = u[1] = u[2] = 0.0;
    for (int32_t i = 0; i < e->TotalVertex && i < 8; ++i) Add3(u, e->Nodes[i]->DeltDisp(), n.ElemRatio[i]);
}

// Adds f to a host's nodes by the node's weights.
void Scatter_To_Host(const BarNode& n, BlockElement* e, const double f[3]) {
    for (int32_t i = 0; i < e->TotalVertex && i < 8; ++i)
        Add3(e->Nodes[i]->InternalForce(), f, n.ElemRatio[i]);
}

}  // namespace

// Takes a trial elastic force from the stored one, cuts it at the strength limits if the model is
// failure, and returns the elastic and damping parts in global axes. The damping part takes no
// part in the strength checks.
void Bar_Segment_Force_Update(BarSegment& s, const double vel[3], const double disp[3], double force[3],
                              double damp[3], int32_t model) {
    const double* R = s.LocalDir;
    double vl[3], dl[3], F[3], D[3];
    Mat3_Mul_Vec(R, vel, vl);
    Mat3_Mul_Vec(R, disp, dl);
    for (int i = 0; i < 3; ++i) {
        F[i] = s.SegForce[i] - s.Stiffness[i] * dl[i];
        D[i] = -s.StiffDamp * vl[i] * s.Stiffness[i];
    }
    if (model == BarModel_Failure) {
        const double A = s.SectionArea;
        // Axial force is positive in compression here, so tension is -F[2]. With A = 2, Tension =
        // 50, stiffness 100 and F[2] = -120, the excess of 20 adds 0.2 to PlasticStrain[0] and
        // F[2] becomes -100.
        if (-F[2] > A * s.Tension) {
            s.FailType = 1;
            s.PlasticStrain[0] += (-F[2] - A * s.Tension) / s.Stiffness[2];
            F[2] = -A * s.Tension;
        }
        if (F[2] > A * s.Compression) {
            s.FailType = 2;
            s.PlasticStrain[1] += (F[2] - A * s.Compression) / s.Stiffness[2];
            F[2] = A * s.Compression;
        }
        // Both shear components are scaled by one factor, which keeps their direction: (3, 4) has
        // S = 5, and a limit of 2.5 makes it (1.5, 2). FailType holds the last check that cut, so
        // shear overwrites an axial code from the same step.
        const double S = std::sqrt(F[0] * F[0] + F[1] * F[1]);
        if (S > A * s.Compression && S > 0.0) {
            s.FailType = 3;
            const double ks = std::sqrt(s.Stiffness[0] * s.Stiffness[0] + s.Stiffness[1] * s.Stiffness[1]);
            if (ks > 0.0) s.PlasticStrain[1] += (S - A * s.Compression) / ks;
            F[0] *= A * s.Compression / S;
            F[1] *= A * s.Compression / S;
        }
    }
    Mat3T_Mul_Vec(R, F, force);
    Mat3T_Mul_Vec(R, D, damp);
    // Stored after the cuts, so the next increment starts from the limit and not from the trial
    // force.
    for (int i = 0; i < 3; ++i) s.SegForce[i] = F[i];
    s.LocalForce[0] = F[0];
    s.LocalForce[1] = F[1];
    s.LocalForce[2] = -F[2];
}

// The mean normal stress over the two directions across the axis, with the sign turned so that
// compression is positive. For S = (-10, -20, -30, 0, 0, 0) and t1, t2 along x and y it is 15; the
// axial stress does not enter. The shear terms are ordered xy, yz, zx.
double Confining_Stress_Around_Axis(const double S[6], const double R[9]) {
    auto tst = [&](const double* t) {
        return S[0] * t[0] * t[0] + S[1] * t[1] * t[1] + S[2] * t[2] * t[2] + 2 * S[3] * t[0] * t[1] +
               2 * S[4] * t[1] * t[2] + 2 * S[5] * t[2] * t[0];
    };
    return -0.5 * (tst(R) + tst(R + 3));
}

// Half of each adjoining segment, so that the nodes share out the bar's length exactly: three
// segments of length 2 give 1, 2, 2 and 1, together 6.
double Bar_Node_Bond_Length(const BarElement& bar, int32_t k) {
    double l = 0.0;
    if (k < bar.TotalSeg) l += bar.Segments[static_cast<std::size_t>(k)].Length / 2;
    if (k > 0) l += bar.Segments[static_cast<std::size_t>(k) - 1].Length / 2;
    return l;
}

// Widths count only when both are positive: 0.2 by 0.3 gives a perimeter of 1. Otherwise, as with
// the default of -1, the perimeter is that of a circle with the same section area.
double Bar_Bond_Area(const BarSegment& seg, double bondLength) {
    const double perimeter = seg.Width[0] > 0.0 && seg.Width[1] > 0.0
                                 ? 2.0 * (seg.Width[0] + seg.Width[1])
                                 : 2.0 * Pi * std::sqrt(seg.SectionArea / Pi);
    return perimeter * bondLength;
}

// d is the node's displacement increment relative to its host. The force accumulates in
// node.GrLocalForce against that slip and is returned in global axes. Calling this twice in a step
// for the same node would count the slip twice.
void Bar_Grout_Force(BarNode& node, const BarSegment& seg, double bondLength, const double d[3],
                     int32_t model, int32_t hostKind, double F[3]) {
    const double area = Bar_Bond_Area(seg, bondLength);
    const double k = seg.GrStiffness * area;
    double u[3];
    Mat3_Mul_Vec(seg.LocalDir, d, u);
    for (int i = 0; i < 3; ++i) node.GrLocalForce[i] -= k * u[i];
    // Only the axial grout force has a limit; the two components across the bar stay elastic under
    // either model.
    if (model == BarModel_Failure) {
        double confining = 0.0;
        if (hostKind == 1) {
            if (const BlockElement* e = Bar_Host_Element(node.RelaElem))
                confining = Confining_Stress_Around_Axis(e->Stress, seg.LocalDir);
        } else if (hostKind == 2) {
            if (const double* stress = Bar_Particle_Stress(node))
                confining = Confining_Stress_Around_Axis(stress, seg.LocalDir);
        }
        // Net tension around the bar counts as no confinement, so it cannot eat into the cohesion
        // part.
        if (confining < 0.0) confining = 0.0;
        // Friction plus cohesion over the bond area: at 45 degrees, confining stress 2, cohesion 1
        // and area 3, the strength is 6 + 3 = 9, and an axial force of -12 is cut to -9.
        double strength =
            std::tan(seg.GrFrictionAngle * Pi / 180.0) * confining * area + seg.GrCohesion * area;
        if (strength < 0.0) strength = 0.0;
        const double axial = node.GrLocalForce[2];
        if (std::fabs(axial) > strength) {
            // A slipped node is searched for again by Bar_Rebind_Elements even though it still has
            // a host.
            node.GroutFailType = 1;
            node.GrLocalForce[2] = axial / std::fabs(axial) * strength;
        }
    }
    Mat3T_Mul_Vec(seg.LocalDir, node.GrLocalForce, F);
}

void Bar_Update_Segment_Frames() {
    const int32_t count = Bar_Loop_Count();
#pragma omp parallel for schedule(static, 1) num_threads(kelmor::Team_Size(count, kelmor::Team_Heavy_Items))
    for (int32_t b = 0; b < count; ++b) {
        BarElement& bar = BarList[static_cast<std::size_t>(b)];
        if (!(bar.Model > 0 && bar.Type < Bar_BlastHole1)) continue;
        for (int32_t k = 0; k < bar.TotalSeg; ++k) {
            double axis[3];
            for (int j = 0; j < 3; ++j)
                axis[j] = bar.Nodes[static_cast<std::size_t>(k)].Coord[j] -
                          bar.Nodes[static_cast<std::size_t>(k) + 1].Coord[j];
            if (!(Dot3(axis, axis) > 0.0)) continue;  // coincident nodes keep their frame
            Make_Local_Frame(axis, bar.Segments[static_cast<std::size_t>(k)].LocalDir);
        }
    }
}

// Forces are added to InternalForce, not assigned, and rely on Bar_Move_Nodes having zeroed it
// after the previous step.
void Bar_Segment_Forces() {
    const int32_t count = Bar_Loop_Count();
#pragma omp parallel for schedule(static, 1) num_threads(kelmor::Team_Size(count, kelmor::Team_Heavy_Items))
    for (int32_t b = 0; b < count; ++b) {
        BarElement& bar = BarList[static_cast<std::size_t>(b)];
        // Cleared before the model check, so that a bar killed earlier passes no old forces on to
        // the bars joined to it.
        for (BarNode& n : bar.Nodes)
            for (int j = 0; j < 3; ++j) n.OwnForce[j] = n.OwnMoment[j] = 0.0;
        if (bar.Model < 1) continue;
        if (bar.Type == Bar_Bolt || bar.Type == Bar_Cable) {
            Bolt_Forces(bar);
            Gather_Own(bar, false);
        } else if (bar.Type == Bar_Pile) {
            Pile_Forces(bar);
            Gather_Own(bar, true);
        } else if (bar.Type == Bar_BlastHole1 || bar.Type == Bar_BlastHole2) {
            Bar_BlastHole_Pressure(bar);
        }
    }
    // Each node takes its own bar's sum and those of the bars joined to it.
#pragma omp parallel for schedule(static, 1) num_threads(kelmor::Team_Size(count, kelmor::Team_Heavy_Items))
    for (int32_t b = 0; b < count; ++b)
        for (BarNode& n : BarList[static_cast<std::size_t>(b)].Nodes) {
            // Reading OwnForce, which this pass leaves unchanged, gives joined nodes the same
            // total whatever the order: own sums of 5 and 3 make 8 at both. Reading InternalForce
            // instead would count forces twice and race with other threads.
            Add3(n.InternalForce, n.OwnForce);
            Add3(n.InternalMoment, n.OwnMoment);
            for (const BarJunction& j : n.JunctionNodes) {
                const BarNode& other = Junction(j);
                Add3(n.InternalForce, other.OwnForce);
                Add3(n.InternalMoment, other.OwnMoment);
            }
        }
}

// Runs serially because it writes to host nodes that other bars may share.
void Bar_Apply_PreTension() {
    const int32_t count = Bar_Loop_Count();
    for (int32_t b = 0; b < count; ++b) {
        BarElement& bar = BarList[static_cast<std::size_t>(b)];
        if (bar.Model <= 0 || bar.Type >= Bar_BlastHole1) continue;
        for (int32_t k = 0; k < bar.TotalNode; ++k) {
            BarNode& n = bar.Nodes[static_cast<std::size_t>(k)];
            if (!(std::fabs(n.PreTension) > 1e-10)) continue;
            const double local[3] = {0.0, 0.0, n.PreTension};
            double p[3];
            // The pre-tension acts along the bar's axis; the last node has no segment of its own
            // and borrows the frame of the one before it.
            Mat3T_Mul_Vec(bar.Segments[static_cast<std::size_t>(Bar_Node_Segment(bar, k))].LocalDir, local,
                          p);
            // The node and its host receive opposite terms, so the pair is in balance. Motion uses
            // applied minus internal force, so subtracting p drives the node along +p.
            Add3(n.InternalForce, p, -1.0);
            if (BlockElement* e = Bar_Host_Element(n.RelaElem)) Scatter_To_Host(n, e, p);
            Bar_Particle_PreTension(n, p);
        }
    }
}

void Bar_Block_Embedded_Coupling() {
    const int32_t count = Bar_Loop_Count();
    // Grout forces per node in parallel (each bar writes its own nodes) ...
#pragma omp parallel for schedule(static, 1) num_threads(kelmor::Team_Size(count, kelmor::Team_Heavy_Items))
    for (int32_t b = 0; b < count; ++b) {
        BarElement& bar = BarList[static_cast<std::size_t>(b)];
        if (bar.Model <= 0 || bar.Type > Bar_Pile || bar.Type < 1) continue;
        for (int32_t k = 0; k < bar.TotalNode; ++k) {
            BarNode& n = bar.Nodes[static_cast<std::size_t>(k)];
            // The segment sums held here were already passed on by Bar_Segment_Forces, so the
            // field is free for the grout force.
            n.OwnForce[0] = n.OwnForce[1] = n.OwnForce[2] = 0.0;
            const BlockElement* e = Bar_Host_Element(n.RelaElem);
            if (!e) continue;
            double u[3], d[3];
            Host_Increment(n, e, u);
            // Only motion relative to the host loads the grout; a node carried along with its
            // element gets no new force.
            for (int j = 0; j < 3; ++j) d[j] = n.DeltDisp[j] - u[j];
            Bar_Grout_Force(n, bar.Segments[static_cast<std::size_t>(Bar_Node_Segment(bar, k))],
                            Bar_Node_Bond_Length(bar, k), d, bar.Model, 1, n.OwnForce);
        }
    }
    // ... then given to the bar nodes, their junctions and the hosts in one ordered loop, with
    // the blast-hole pressures.
    for (int32_t b = 0; b < count; ++b) {
        BarElement& bar = BarList[static_cast<std::size_t>(b)];
        if (bar.Model > 0 && (bar.Type == Bar_BlastHole1 || bar.Type == Bar_BlastHole2)) {
            Bar_BlastHole_Coupling(bar);
            continue;
        }
        if (bar.Model <= 0 || bar.Type > Bar_Pile || bar.Type < 1) continue;
        for (BarNode& n : bar.Nodes) {
            BlockElement* e = Bar_Host_Element(n.RelaElem);
            if (!e) continue;
            // The grout force opposes the slip. Subtracted here it acts on the node as +F, and the
            // host takes the opposite entry below.
            Add3(n.InternalForce, n.OwnForce, -1.0);
            // Joined nodes get the same entry, so coincident nodes keep equal force sums even if
            // only one of them has a host.
            for (const BarJunction& j : n.JunctionNodes) Add3(Junction(j).InternalForce, n.OwnForce, -1.0);
            Scatter_To_Host(n, e, n.OwnForce);
        }
    }
}

// Searches only for nodes whose grout has slipped or that have no host. The result is stored even
// if nothing was found, so a slipped node can lose its host; pre-tensioned nodes keep theirs.
void Bar_Rebind_Elements() {
    if (Total_Block_Num <= 0) return;
    const int32_t count = Bar_Loop_Count();
#pragma omp parallel for schedule(static, 1) num_threads(kelmor::Team_Size(count, kelmor::Team_Heavy_Items))
    for (int32_t b = 0; b < count; ++b) {
        BarElement& bar = BarList[static_cast<std::size_t>(b)];
        if (bar.Model == 0 || bar.Type >= Bar_BlastHole1) continue;
        for (BarNode& n : bar.Nodes) {
            if (n.PreTension != 0.0) continue;
            if (n.GroutFailType == 0 && n.RelaElem >= 0) continue;
            n.RelaElem = Bar_Find_Host_Element(n.Coord, Contact_Detect_Tol);
        }
    }
}

// Looks again at every node without pre-tension, blast holes included, but replaces a host only if
// the search finds one.
void Bar_Rebind_Elements_Serial() {
    if (Total_Block_Num <= 0) return;
    const int32_t count = Bar_Loop_Count();
    for (int32_t b = 0; b < count; ++b) {
        BarElement& bar = BarList[static_cast<std::size_t>(b)];
        if (bar.Model == 0) continue;
        for (BarNode& n : bar.Nodes) {
            if (n.PreTension != 0.0) continue;
            const int32_t found = Bar_Find_Host_Element(n.Coord, 1e-4);
            if (found >= 0) n.RelaElem = found;
        }
    }
}

// Belongs after a rebind, since weights worked out for the previous host do not fit a new one.
void Bar_Update_Element_Weights() {
    const int32_t count = Bar_Loop_Count();
#pragma omp parallel for schedule(static, 1) num_threads(kelmor::Team_Size(count, kelmor::Team_Heavy_Items))
    for (int32_t b = 0; b < count; ++b) {
        BarElement& bar = BarList[static_cast<std::size_t>(b)];
        if (bar.Model == 0 || bar.Type >= Bar_BlastHole1) continue;
        for (BarNode& n : bar.Nodes) Bar_Host_Weights(n, false);
    }
}

// Covers every bar in the count, including blast holes and bars without a model, which the
// parallel version leaves out.
void Bar_Update_Element_Weights_Serial() {
    const int32_t count = Bar_Loop_Count();
    for (int32_t b = 0; b < count; ++b)
        for (BarNode& n : BarList[static_cast<std::size_t>(b)].Nodes) Bar_Host_Weights(n, false);
}

void Bar_Move_Nodes() {
    const int32_t count = Bar_Loop_Count();
    // Resets the ratio so that no value from earlier bars lingers.
    if (count == 0) {
        BarUnbalanceRatio = 0.0;
        return;
    }
    const bool virtualMass = If_Virtural_Mass == 1;
    const double dt = virtualMass ? Virtural_Step : Time_Step;
    double N = 0.0, D = 0.0;
    double sums[2] = {};
    // The motion of one bar's nodes; part: the magnitudes of the unbalanced and of the applied
    // forces and moments of its free axes.
    const auto Bar_Node_Motion = [&](long each, double* part) {
        const int32_t b = static_cast<int32_t>(each);
        BarElement& bar = BarList[static_cast<std::size_t>(b)];
        if (!Moves(bar)) return;
        for (int32_t k = 0; k < bar.TotalNode; ++k) {
            BarNode& n = bar.Nodes[static_cast<std::size_t>(k)];
            const BarSegment& s = bar.Segments[static_cast<std::size_t>(Bar_Node_Segment(bar, k))];
            const double m = virtualMass ? n.VMass + n.VMassExtra : n.Mass;
            const double alpha = s.LocalDamp;
            // Local damping opposes the current motion; an axis at rest is not damped.
            auto accelerate = [&](double f, double v, double mass) {
                // With f = 10 and alpha = 0.8 the net force is 2 while the node moves along f, and
                // 18 while it moves against it.
                double damping = 0.0;
                if (v > 0.0)
                    damping = -alpha * std::fabs(f);
                else if (v < 0.0)
                    damping = alpha * std::fabs(f);
                // Without mass there is no acceleration, so the velocity stays as it was instead
                // of becoming infinite.
                return mass > 0.0 ? (f + damping) / mass : 0.0;
            };
            if (bar.Type == Bar_Pile) {
                double J[3];
                Mat3T_Mul_Vec(s.LocalDir, s.MomIneRota, J);
                for (int i = 0; i < 3; ++i) {
                    // A fixed axis takes its prescribed velocity and stays out of the unbalance
                    // sums, since its reaction is not a lack of equilibrium.
                    if (n.IfFixRotaVel[i]) {
                        n.RotaVel[i] = n.FixedRotaVel[i];
                    } else {
                        const double M = n.AppliedMoment[i] - n.InternalMoment[i];
                        n.RotaAcc[i] = accelerate(M, n.RotaVel[i], std::fabs(J[i]) * m);
                        n.RotaVel[i] += dt * n.RotaAcc[i];
                        part[0] += std::fabs(M);
                        part[1] += std::fabs(n.AppliedMoment[i]);
                    }
                    n.DeltRotaDisp[i] = dt * n.RotaVel[i];
                    n.RotaDisp[i] += n.DeltRotaDisp[i];
                    // Cleared on fixed axes too; otherwise the next step would add its moments to
                    // the old ones.
                    n.InternalMoment[i] = 0.0;
                }
            }
            for (int i = 0; i < 3; ++i) {
                if (n.IfFixVel[i]) {
                    n.Velocity[i] = n.FixedVel[i];
                    n.UnbalancedForce[i] = 0.0;
                } else {
                    const double F = n.AppliedForce[i] - n.InternalForce[i];
                    n.UnbalancedForce[i] = F;
                    n.Acceleration[i] = accelerate(F, n.Velocity[i], m);
                    n.Velocity[i] += dt * n.Acceleration[i];
                    part[0] += std::fabs(F);
                    part[1] += std::fabs(n.AppliedForce[i]);
                }
                // Uses the velocity just updated. DeltDisp is what the next step's segment and
                // grout forces are computed from.
                n.DeltDisp[i] = dt * n.Velocity[i];
                n.Displace[i] += n.DeltDisp[i];
                n.Coord[i] += n.DeltDisp[i];
                n.InternalForce[i] = 0.0;
            }
        }
    };
    kelmor::Ordered_Static_Sums(static_cast<long>(count), true, sums, Bar_Node_Motion);
    N += sums[0];
    D += sums[1];
    // Applied 100 and unbalanced 2 give 0.02. With almost no applied load the plain sum is
    // reported, which avoids dividing by zero; bars loaded only by pre-tension or by their hosts
    // fall in this case.
    BarUnbalanceRatio = D >= 1e-6 ? N / D : N;
    // NaN fails both comparisons, so it needs its own test.
    if (BarUnbalanceRatio > 1e20 || BarUnbalanceRatio < 0.0 || std::isnan(BarUnbalanceRatio)) {
        Kernel_Report_Divergence();
    }
}

void Bar_Cal_Step() {
    if (If_Cal_Bar != 1 || BarList.empty()) return;
    Bar_Host_Changed = true;
    if (Large_Displace == 1) {
        Bar_Update_Segment_Frames();
        // An interval of 0 means every step, and testing it first keeps the modulo from dividing
        // by zero. With 10, hosts are renewed at cycles 0, 10, 20 and so on.
        if (Bar_Couple_Type == 1 && (Renew_Interval == 0 || Iter_Now % Renew_Interval == 0)) {
            // The order matters: stale hosts are dropped first so that the rebind sees those nodes
            // as free, and the weights follow the hosts finally chosen.
            Bar_Drop_Stale_Hosts();
            Bar_Rebind_Elements();
            Bar_Update_Element_Weights();
            Bar_Rebind_Particles();
        }
    }
    // All contributions to InternalForce must be in before Bar_Move_Nodes, which uses and then
    // clears them.
    Bar_Segment_Forces();
    Bar_Apply_PreTension();
    if (Bar_Couple_Type == 1) {
        if (Total_Block_Num > 0) Bar_Block_Embedded_Coupling();
        Bar_Particle_Grout();
    } else if (Bar_Couple_Type == 2) {
        // The mapping is not renewed at cycle 0; after that either interval can trigger it, and a
        // zero interval does so at every step.
        if (Iter_Now != 0 && (Particle_Renew_Interval == 0 || Iter_Now % Particle_Renew_Interval == 0 ||
                              Renew_Interval == 0 || Iter_Now % Renew_Interval == 0))
            Bar_CellMapping();
        Bar_Block_Contact_Prepare();
        Bar_Particle_Contact();
    }
    Bar_Move_Nodes();
}

// One bar step on its own, as a cycle of a run makes it: the virtual masses renewed first (as the
// run preparation does), the cycle counted after it. A diverged state is not stepped on again
// until the next run preparation. 0 when done (or nothing to step), -1 when the bars diverged.
extern "C" int API_BarSolver() {
    if (CalculationStatus == -1 && Stop_Cal == 1) return -1;
    // Comes before the forces, so that bars made before the block elements have hosts for their
    // first step.
    Bar_Embed_Late_Bars();
    if (If_Cal_Bar != 1 || BarList.empty()) return 0;
    Bar_Renew_Virtual_Masses();
    Bar_Cal_Step();
    // At the largest count both counter and time stop advancing, because one more increment would
    // overflow. A step that diverged is still counted.
    if (Iter_Now < std::numeric_limits<int32_t>::max()) {
        Iter_Now += 1;
        Time_Now += Time_Step;
    }
    // The step stopped the run: the divergence sets the stop flag with the state.
    return CalculationStatus == -1 && Stop_Cal == 1 ? -1 : 0;
}
