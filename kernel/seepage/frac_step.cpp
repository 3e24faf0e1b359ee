// The fracture-seepage step: the time-table pass with its servo, the four pressure passes, the
// element discharge by the cubic law, the pressure on the block faces with the aperture from
// their opening, the exchange with pore seepage and the kill by displacement, and the one-pass
// exports. Node sums of the element passes are logged per thread and added in loop order.
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/core/divergence.h"
#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/ordered_sums.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "kernel/core/vector_math.h"
#include "kernel/seepage/frac_seepage.h"
#include "kernel/seepage/pore_seepage.h"
#include "kernel/seepage/seepage_growth.h"
#include "platform/numbers.h"

namespace {

// Additions into shared nodes from the element loops, applied in loop order after each loop.
kelmor::Ordered_Value_Adds Frac_Adds;

// Has to run before the parallel loop, since it prepares a log for each thread that may take part.
// Every Begin_Adds needs its Apply after the loop; until then the targets hold their old values.
inline void Begin_Adds() {
    Frac_Adds.Begin(omp_get_max_threads());
}
// Logs the address and the amount instead of adding at once, so the target must not move before
// Apply. The static schedule of the loops gives each thread one contiguous block of elements in
// thread order, which is what allows replay in element order.
inline void Shared_Add(double& target, double v) {
    Frac_Adds.Add(omp_get_thread_num(), &target, v);
}

double Mean_Bulk(const FracSeepageModel& m, const FracSeepageNode& n) {
    // A node without elements gets 0, which avoids dividing by the empty count and leaves it
    // without stiffness.
    if (n.NeighborElemID.empty()) return 0.0;
    double k = 0.0;
    for (int32_t e : n.NeighborElemID) k += m.Elems[static_cast<std::size_t>(e)].FBulk;
    return k / static_cast<double>(n.NeighborElemID.size());
}

// Discharge is collected by the element passes of one step and consumed by the pressure pass of
// the next, so it may be cleared only after a pressure pass has used it. Clearing it elsewhere
// would lose flow.
void Clear_Flow(FracSeepageNode& n) {
    n.Discharge = 0.0;
    n.FVelocity[0] = n.FVelocity[1] = n.FVelocity[2] = 0.0;
}

// The error of a pass from the pressure sum P and the change sum D; divergence stops the run.
void Finish_Pass(FracSeepageModel& m, double P, double D, bool floorP) {
    // The two forms differ when the pressures are almost zero. With P = 0 and D = 0.5 the floored
    // form gives 0.5 / 1e-6 = 5e5, so the steady sweeps go on; the other form gives 0.
    if (floorP)
        m.SeepageError = D / std::max(P, 1e-6);
    else
        m.SeepageError = P < 1e-6 ? 0.0 : D / P;
    FracSeepage_Unbal_Ratio = m.SeepageError;
    // NaN fails ordinary comparisons, so it needs its own test beside the range.
    if (m.SeepageError > 1e20 || m.SeepageError < 0.0 || std::isnan(m.SeepageError)) {
        Kernel_Report_Divergence();
    }
}

// The references of the liquid (modes 1 and 4) and of the gas pressure passes.
Seepage_Growth Frac_Liquid_Growth, Frac_Gas_Growth;

// The node values after a pressure pass: pressure, saturation and stored fluid finite, the largest
// pressure and prescribed pressure, and in a liquid the largest bulk modulus of the used elements.
Seepage_Extent Frac_Extent(const FracSeepageModel& m, bool gas) {
    double largest = 0.0, fixed = 0.0, scale = 0.0;
    bool finite = true;
    for (const FracSeepageNode& n : m.Nodes) {
        const double p = std::fabs(n.FracP);
        // A non-finite value only clears the flag. NaN also fails the comparison below, so it
        // cannot become the largest pressure.
        if (!std::isfinite(p) || !std::isfinite(n.Sat) || !std::isfinite(n.FluidContent)) finite = false;
        if (p > largest) largest = p;
        if (n.IfFixPP && std::fabs(n.FixedPP) > fixed) fixed = std::fabs(n.FixedPP);
    }
    // The gas pass does not use the bulk modulus, so its scale stays 0.
    if (!gas)
        for (const FracSeepageElem& e : m.Elems)
            if (e.IfUsed && std::isfinite(e.FBulk) && e.FBulk > scale) scale = e.FBulk;
    return {largest, fixed, scale, finite};
}

// One ordered pass over the nodes: body(n, part) adds to the pressure and change sums that
// Finish_Pass turns into the pass's error; then the growth of its values.
template <class Body>
void Node_Pass(FracSeepageModel& m, bool floorP, Body&& body) {
    double PD[2] = {0.0, 0.0};
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(m.Nodes.size());
    kelmor::Ordered_Static_Sums(static_cast<long>(count), true, PD, [&](long each, double* part) {
        const std::ptrdiff_t i = each;
        body(m.Nodes[static_cast<std::size_t>(i)], part);
    });
    const double P = PD[0], D = PD[1];
    Finish_Pass(m, P, D, floorP);
    const bool gas = m.FS_Seepage_Mode == 2;
    const auto pressure = [](std::size_t i, const void* nodes) {
        return static_cast<const FracSeepageNode*>(nodes)[i].FracP;
    };
    // The slurry front of mode 4 moves its pressures by its search, not by diffusion: only the
    // size rules hold there.
    const std::size_t diffusing = m.FS_Seepage_Mode == 4 ? 0 : m.Nodes.size();
    if (Seepage_Grown(gas ? Frac_Gas_Growth : Frac_Liquid_Growth, Frac_Extent(m, gas), diffusing, pressure,
                      m.Nodes.data()))
        Kernel_Report_Divergence();
}

// Saturation update of modes 1 and 4 from the net outflow u and the fracture volumes.
void Update_Saturation(const FracSeepageModel& m, FracSeepageNode& n, double u, double V, double Vlast) {
    // Both forms divide by V, so the caller must have checked that it is positive. The incremental
    // form also accounts for the volume change: saturation 0.5, Vlast = 2, V = 1 and no flow give
    // an increase of 0.5, because the same fluid now fills half the space. The result may exceed
    // 1; the pressure passes read that as full.
    if (m.FS_Cal_Incremental) {
        n.DeltaSat = (Vlast - V) * n.Sat / V - Time_Step * u / V;
        n.Sat += n.DeltaSat;
        n.FluidContent -= Time_Step * u;
    } else {
        n.FluidContent -= Time_Step * u;
        n.Sat = n.FluidContent / V;
    }
}

double Relative_K(double s) {
    return Relative_Permeability(s);
}

// B(xi) = 1 - 3 xi + 4 xi^3 with xi = min(tau / |G|, w / 2) / w.
double Bingham_Factor(double tau, double gradient, double w) {
    // The gradient must be positive, as it divides. tau = 100, gradient 1e6 and w = 0.001 give xi
    // = 0.1 and a factor of 1 - 0.3 + 0.004 = 0.704. The cap at w / 2 holds xi at 0.5, where the
    // factor is 0 and flow stops.
    const double xi = std::min(tau / gradient, w / 2.0) / w;
    return 1.0 - 3.0 * xi + 4.0 * xi * xi * xi;
}

// The free flag of a block face for the solid interaction: a joint, broken or boundary face.
bool Face_Free(const ElemFace& f) {
    return f.IfFree || f.IfBroken || f.NeighborElem == nullptr;
}

// One spring that has broken, or that is marked as a real joint, is enough to make the face
// active. Null slots are passed over.
bool Face_Active(const ElemFace& f) {
    for (int32_t k = 0; k < f.NodeCount; ++k) {
        const ContactSpring* s = f.Springs()[k];
        if (s && (s->BrokenIter >= 0 || s->RealJointFlag == 1)) return true;
    }
    return false;
}

// Reports once that elements refer to block elements that are gone.
void Check_Stale(FracSeepageModel& m) {
    if (m.StaleReported) return;
    // A reference that was never set has a null Elem and means simply that there is no neighbour.
    // It is stale only when Elem is set and Block_Of still finds nothing.
    for (const FracSeepageElem& e : m.Elems)
        if ((e.RelaElem1.Elem && !FracSeepageModel::Block_Of(e.RelaElem1)) ||
            (e.RelaElem2.Elem && !FracSeepageModel::Block_Of(e.RelaElem2))) {
            m.StaleReported = true;
            Kernel_InfoBox(
                "Warning! Fracture seepage elements refer to block elements that no longer exist; their "
                "coupling "
                "with the blocks is skipped.");
            return;
        }
}

// Scratch buffers kept between calls to save reallocation. The steady and the slurry pass share
// g_pressureA, and each refills it before reading, so nothing carries over.
std::vector<double> g_pressureA, g_pressureB, g_satCopy;

}  // namespace

int FracSeepageModel::CalDynaBound() {
    if (!Servo.IfOn) {
        for (FluidDynaBound& b : DynaBoundList) {
            double v;
            // When the table yields no value for the present time the condition is skipped, and a
            // pressure fixed earlier remains fixed at its last value.
            if (!Dyna_Bound_Value(b, Time_Now, &v)) continue;
            if (b.BoundType == 1) {
                for (int32_t id : b.NodeList) {
                    FracSeepageNode& n = Nodes[static_cast<std::size_t>(id)];
                    double p = v + b.Grad[0] * n.Coord[0] + b.Grad[1] * n.Coord[1] + b.Grad[2] * n.Coord[2];
                    if (p < 0.0) p = 0.0;
                    n.IfFixPP = true;
                    n.FixedPP = n.FracP = p;
                }
            } else if (b.BoundType == 2) {
                for (int32_t e : b.ElemList) {
                    const FracSeepageElem& el = Elems[static_cast<std::size_t>(e)];
                    // Volume split evenly over the element's nodes, the same rule as for the
                    // constant flux condition.
                    const double share = el.Volume / static_cast<double>(el.NodeID.size());
                    for (int32_t id : el.NodeID) {
                        FracSeepageNode& n = Nodes[static_cast<std::size_t>(id)];
                        // Discharge counts outflow as positive, and the pressure pass takes
                        // Time_Step times the net outflow from the stored fluid. Subtracting here
                        // therefore makes a positive table value an inflow.
                        n.Discharge -=
                            (v + b.Grad[0] * n.Coord[0] + b.Grad[1] * n.Coord[1] + b.Grad[2] * n.Coord[2]) *
                            share;
                    }
                }
            } else {
                for (int32_t id : b.NodeList) {
                    FracSeepageNode& n = Nodes[static_cast<std::size_t>(id)];
                    n.Discharge -=
                        v + b.Grad[0] * n.Coord[0] + b.Grad[1] * n.Coord[1] + b.Grad[2] * n.Coord[2];
                }
            }
        }
        return 0;
    }
    // Servo: steer each condition's value towards the target.
    const int32_t interval = std::max<int32_t>(Servo.Interval, 1);
    // A changed interval no longer fits the ring of past volumes, so it restarts from zeros. Until
    // a slot has been written once, the rate computed from it counts the whole present volume as
    // gained.
    if (Servo.VolumeHistory.size() != static_cast<std::size_t>(interval))
        Servo.VolumeHistory.assign(static_cast<std::size_t>(interval), 0.0);
    double S = 0.0;
    for (const FracSeepageNode& n : Nodes) S += Node_Width(n) * n.NodeVolume * std::clamp(n.Sat, 0.0, 1.0);
    // The slot holds the volume of interval steps ago: with interval 100, iteration 250 reads slot
    // 50, written at iteration 150. The second modulo keeps the index valid for a negative
    // counter, so -3 becomes 97.
    const std::size_t k = static_cast<std::size_t>(((Iter_Now % interval) + interval) % interval);
    const double rate = (S - Servo.VolumeHistory[k]) / (interval * Time_Step);
    const double maxValue = Servo.MaxValue, step = Servo.Step, target = Servo.Target, cutOff = Servo.CutOff;
    for (FluidDynaBound& b : DynaBoundList) {
        double measured = 0.0;
        // A pressure condition is steered by the growth rate of the total fluid volume, and the
        // other two kinds by the mean pressure at their own nodes.
        if (b.BoundType == 1) {
            measured = rate;
        } else {
            double sum = 0.0;
            std::size_t count = 0;
            if (b.BoundType == 2) {
                // A node shared by several listed elements is counted once for each of them, so it
                // weighs more in the mean.
                for (int32_t e : b.ElemList)
                    for (int32_t id : Elems[static_cast<std::size_t>(e)].NodeID) {
                        sum += Nodes[static_cast<std::size_t>(id)].FracP;
                        ++count;
                    }
            } else {
                for (int32_t id : b.NodeList) {
                    sum += Nodes[static_cast<std::size_t>(id)].FracP;
                    ++count;
                }
            }
            measured = count ? sum / static_cast<double>(count) : 0.0;
        }
        // ServoValue persists between steps, so the value climbs or falls by one step at a time
        // within 0 to MaxValue: 95 with step 10 and maximum 100 becomes 100. A measurement equal
        // to the target leaves it alone.
        double c = b.ServoValue;
        if (target > measured)
            c = std::min(c + step, maxValue);
        else if (target < measured)
            c = std::max(c - step, 0.0);
        // Comes after the stepping, so that exceeding the cut-off overrides it and shuts the
        // condition off at once.
        if (measured > cutOff) c = 0.0;
        b.ServoValue = c;
        // With the servo on, the condition's time table and gradient are not used; the one steered
        // value applies to all its nodes.
        if (b.BoundType == 1) {
            for (int32_t id : b.NodeList) {
                FracSeepageNode& n = Nodes[static_cast<std::size_t>(id)];
                n.IfFixPP = true;
                n.FixedPP = n.FracP = c;
            }
        } else if (b.BoundType == 2) {
            for (int32_t e : b.ElemList) {
                const FracSeepageElem& el = Elems[static_cast<std::size_t>(e)];
                for (int32_t id : el.NodeID)
                    Nodes[static_cast<std::size_t>(id)].Discharge -=
                        c * el.Volume / static_cast<double>(el.NodeID.size());
            }
        } else {
            for (int32_t id : b.NodeList) Nodes[static_cast<std::size_t>(id)].Discharge -= c;
        }
    }
    // Written last because the rate above needed the old entry of this slot.
    Servo.VolumeHistory[k] = S;
    return 0;
}

int FracSeepageModel::CalPressureLiquid() {
    Node_Pass(*this, false, [&](FracSeepageNode& n, double* part) {
        // Net outflow: what the element passes collected, less the prescribed flux and source,
        // which are inflows when positive.
        const double u = n.Discharge - n.FluxBound - n.SourceBound;
        const double V = Node_Width(n) * n.NodeVolume;
        const double Vlast = Node_Width_Last(n) * n.NodeVolume;
        // A node without fracture volume holds no fluid.
        if (!(V > 0.0)) {
            // Volume divides in the steps below, so such a node is skipped. Its flow is still
            // cleared, otherwise it would pile up over the steps.
            Clear_Flow(n);
            return;
        }
        // Must come before the branches, since they decide by the new saturation whether the node
        // carries pressure.
        Update_Saturation(*this, n, u, V, Vlast);
        if (n.IfFixPP) {
            n.FracP = n.FixedPP;
            if (n.FracP > 0.0) n.Sat = 1.0;
        } else if (n.Sat >= 1.0) {
            const double K = Mean_Bulk(*this, n);
            if (FS_Cal_Incremental) {
                // Closing of the fracture and inflow both raise the pressure through the bulk
                // modulus. With no volume change, V = 1, K = 2e9, u = -0.001 and a step of 0.001,
                // the pressure gains 2e9 * 1e-6 = 2000.
                n.DeltaFracP = -(V - Vlast) * K / V - K * u * Time_Step / V;
                n.FracP += n.DeltaFracP;
            } else {
                const double old = n.FracP;
                // The total form takes the pressure from the excess of stored fluid over fracture
                // volume: content 1.001 in V = 1 with K = 2e9 gives 2e6.
                n.FracP = (n.FluidContent - V) * K / V;
                n.DeltaFracP = n.FracP - old;
            }
            // A full node cannot go into suction; its lowest pressure is 0, the same as in a
            // partly filled node.
            if (n.FracP < 0.0) n.FracP = 0.0;
        } else {
            n.FracP = 0.0;
        }
        Clear_Flow(n);
        part[0] += std::fabs(n.FracP);
        part[1] += std::fabs(n.DeltaFracP);
    });
    return 0;
}

int FracSeepageModel::CalPressureGas() {
    Node_Pass(*this, false, [&](FracSeepageNode& n, double* part) {
        n.Sat = 1.0;
        const double V = Node_Width(n) * n.NodeVolume;
        // Nodes with fixed pressure keep their stored mass and density and stay out of the error
        // sums.
        if (n.IfFixPP) {
            n.FracP = n.FixedPP;
        } else if (V > 0.0) {
            n.FluidContent -= Time_Step * (n.Discharge - n.FluxBound - n.SourceBound);
            // The old density has to be saved before the node's is overwritten, as the pressure
            // law needs their ratio. With FS_Gas_Index = 2 a density ratio of 1.1 multiplies the
            // pressure by 1.21. The law is multiplicative, so a pressure of 0 stays 0; a density
            // that is not positive also gives 0.
            const double rhoOld = n.FDensity;
            const double rho = n.FluidContent / V;
            n.FDensity = rho;
            const double pOld = n.FracP;
            n.FracP = rho > 0.0 && rhoOld > 0.0 ? std::pow(rho / rhoOld, FS_Gas_Index) * pOld : 0.0;
            part[0] += std::fabs(n.FracP);
            part[1] += std::fabs(n.FracP - pOld);
        }
        Clear_Flow(n);
    });
    return 0;
}

int FracSeepageModel::CalSteadyFlow() {
    const std::size_t count = Nodes.size();
    // Jacobi sweeps over two pressure buffers: each sweep reads the one before, so the pressures
    // do not depend on the thread count (sweeping in place has the same fixed point).
    g_pressureA.resize(count);
    g_pressureB.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        g_pressureA[i] = Nodes[i].IfFixPP ? Nodes[i].FixedPP : Nodes[i].FracP;
    int iter = 0;
    bool converged = false;
    while (true) {
        const std::vector<double>& old = g_pressureA;
        std::vector<double>& now = g_pressureB;
        double PD[2] = {0.0, 0.0};
        kelmor::Ordered_Static_Sums(
            static_cast<long>(static_cast<std::ptrdiff_t>(count)), true, PD, [&](long each, double* part) {
                const std::ptrdiff_t ii = each;
                const std::size_t i = static_cast<std::size_t>(ii);
                const FracSeepageNode& n = Nodes[i];
                if (n.IfFixPP) {
                    now[i] = n.FixedPP;
                    return;
                }
                double sum = 0.0;
                int k = 0;
                for (int32_t e : n.NeighborElemID) {
                    const FracSeepageElem& el = Elems[static_cast<std::size_t>(e)];
                    const std::size_t nn = el.NodeID.size();
                    for (std::size_t a = 0; a < nn; ++a) {
                        // Walks the edges of the element and keeps the far end of those that touch
                        // node i. In a quadrilateral 4, 7, 9, 2 node 7 finds 4 and 9, but not the
                        // opposite node 2.
                        const int32_t x = el.NodeID[a], y = el.NodeID[(a + 1) % nn];
                        int32_t j = -1;
                        if (x == static_cast<int32_t>(i) && y != x) j = y;
                        if (y == static_cast<int32_t>(i) && x != y) j = x;
                        if (j < 0) continue;
                        const FracSeepageNode& o = Nodes[static_cast<std::size_t>(j)];
                        const double d[3] = {o.Coord[0] - n.Coord[0], o.Coord[1] - n.Coord[1],
                                             o.Coord[2] - n.Coord[2]};
                        // The neighbour's pressure is carried over hydrostatically. For a
                        // neighbour 1 higher, gravity (0, 0, -10) and density 1000, the dot
                        // product is -10, so 10000 is added to its pressure.
                        sum += old[static_cast<std::size_t>(j)] - o.FDensity * Dot3(Gravity, d);
                        ++k;
                    }
                    for (int32_t p : el.PipeID) {
                        const FracSeepagePipe& pipe = Pipes[static_cast<std::size_t>(p)];
                        // A pipe joins two elements, and the one that is not e is the partner. Its
                        // mean node pressure counts as one more neighbour, placed at its centroid.
                        const FracSeepageElem& o =
                            Elems[static_cast<std::size_t>(pipe.ElemID1 == e ? pipe.ElemID2 : pipe.ElemID1)];
                        double mean = 0.0;
                        for (int32_t id : o.NodeID) mean += old[static_cast<std::size_t>(id)];
                        mean /= static_cast<double>(o.NodeID.size());
                        const double d[3] = {o.Centroid[0] - n.Coord[0], o.Centroid[1] - n.Coord[1],
                                             o.Centroid[2] - n.Coord[2]};
                        sum += mean - o.FDensity * Dot3(Gravity, d);
                        ++k;
                    }
                }
                // The new pressure is the plain mean of the neighbours' contributions. A node
                // without neighbours, or with a mean that is not positive, keeps its old value.
                now[i] = k > 0 && sum / k > 0.0 ? sum / k : old[i];
                part[0] += std::fabs(now[i]);
                part[1] += std::fabs(now[i] - old[i]);
            });
        const double P = PD[0], D = PD[1];
        // After the swap g_pressureA holds the newest sweep, which the next sweep and the final
        // copy to the nodes rely on.
        g_pressureA.swap(g_pressureB);
        Finish_Pass(*this, P, D, true);
        ++iter;
        if (iter % 1000 == 0)
            Set_String_To_Host(tovrix::FormatC("Steady flow, iter = %d; error = %5.5e.", iter, SeepageError));
        if (JUDGE_IF_STOP_KERNEL()) Stop_Cal = 1;
        // Written as a negation so that a NaN error also ends the loop; Finish_Pass has already
        // reported it as divergence.
        if (!(SeepageError > 1e-10)) converged = true;
        if (converged || Stop_Cal || iter >= Frac_Steady_Max_Sweeps) break;
    }
    // The steady state is taken as fully saturated, whatever saturation the nodes had. The nodes
    // were untouched during the sweeps, so a stopped or unconverged run also hands over its last
    // pressures.
    for (std::size_t i = 0; i < count; ++i) {
        Nodes[i].Sat = 1.0;
        Nodes[i].FracP = g_pressureA[i];
        Clear_Flow(Nodes[i]);
    }
    Set_String_To_Host(tovrix::FormatC("Steady flow, iter = %d; error = %5.5e.", iter, SeepageError));
    if (!converged && !Stop_Cal)
        Set_String_To_Host(tovrix::FormatC(
            "The steady flow of the fracture seepage model did not converge in %d sweeps.", iter));
    return 0;
}

int FracSeepageModel::CalSlurryDiffusion() {
    const std::size_t count = Nodes.size();
    std::vector<double>& Pc = g_pressureA;
    std::vector<double>& Sc = g_satCopy;
    Pc.resize(count);
    Sc.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The pass below writes pressure and saturation of its own node while other threads look
        // at neighbours, so neighbours are read from these copies. Fixed nodes enter as full and
        // can thus feed the front.
        Pc[i] = Nodes[i].IfFixPP ? Nodes[i].FixedPP : Nodes[i].FracP;
        Sc[i] = Nodes[i].IfFixPP ? 1.0 : Nodes[i].Sat;
    }
    Node_Pass(*this, true, [&](FracSeepageNode& n, double* part) {
        // The index comes from the node's address, so the reference must be an element of Nodes
        // and not a copy.
        const std::size_t i = static_cast<std::size_t>(&n - Nodes.data());
        const double u = n.Discharge - n.FluxBound - n.SourceBound;
        const double w = Node_Width(n);
        const double V = w * n.NodeVolume;
        if (V > 0.0) Update_Saturation(*this, n, u, V, Node_Width_Last(n) * n.NodeVolume);
        if (n.IfFixPP) {
            n.FracP = n.FixedPP;
            n.Sat = n.FracP > 0.0 ? 1.0 : 0.0;
        } else if (n.Sat >= 1.0) {
            // An injected node gets its pressure from excess saturation, capped at 1e8: with a
            // bulk modulus of 2e9, saturation 1.01 gives 2e7, while 1.1 would give 2e8 and is cut
            // to 1e8.
            if (std::fabs(n.FluxBound) > 0.0 || std::fabs(n.SourceBound) > 0.0) {
                n.FracP = std::min(Mean_Bulk(*this, n) * (n.Sat - 1.0), 1e8);
            } else {
                double best = -1e20, I = 0.0, E = 0.0, tau = 0.0;
                auto Consider = [&](double q, double satOk, const double* at) {
                    // A candidate must push harder than this node's old pressure and be full
                    // itself. The negated comparisons reject NaN too.
                    if (!(q > Pc[i]) || !(satOk >= 1.0)) return;
                    const double d = std::max(Distance3(n.Coord, at), 1e-20);
                    // The steepest gradient wins, not the highest pressure: 500 at distance 1
                    // beats 900 at distance 3.
                    if (q / d > best) best = q / d, I = q, E = d;
                };
                for (int32_t e : n.NeighborElemID) {
                    const FracSeepageElem& el = Elems[static_cast<std::size_t>(e)];
                    // Adds up to the mean yield strength of the elements around the node, which is
                    // complete only after the loop over neighbours.
                    tau += el.Strength / static_cast<double>(n.NeighborElemID.size());
                    for (int32_t j : el.NodeID) {
                        if (j == static_cast<int32_t>(i)) continue;
                        const FracSeepageNode& o = Nodes[static_cast<std::size_t>(j)];
                        const double d[3] = {o.Coord[0] - n.Coord[0], o.Coord[1] - n.Coord[1],
                                             o.Coord[2] - n.Coord[2]};
                        Consider(Pc[static_cast<std::size_t>(j)] - o.FDensity * Dot3(Gravity, d),
                                 Sc[static_cast<std::size_t>(j)], o.Coord);
                    }
                    for (int32_t p : el.PipeID) {
                        const FracSeepagePipe& pipe = Pipes[static_cast<std::size_t>(p)];
                        const FracSeepageElem& o =
                            Elems[static_cast<std::size_t>(pipe.ElemID1 == e ? pipe.ElemID2 : pipe.ElemID1)];
                        double mp = 0.0, ms = 0.0;
                        for (int32_t id : o.NodeID) {
                            mp += Pc[static_cast<std::size_t>(id)] / static_cast<double>(o.NodeID.size());
                            ms += Sc[static_cast<std::size_t>(id)] / static_cast<double>(o.NodeID.size());
                        }
                        const double d[3] = {o.Centroid[0] - n.Coord[0], o.Centroid[1] - n.Coord[1],
                                             o.Centroid[2] - n.Coord[2]};
                        Consider(mp - o.FDensity * Dot3(Gravity, d), ms, o.Centroid);
                    }
                }
                // The pressure arriving from the chosen neighbour is reduced by the yield drop 2 *
                // tau * E / w. I = 1e5, tau = 10, E = 0.5 and w = 0.001 lose 1e4 and leave 9e4. If
                // nothing positive is left, the front does not advance and the old pressure stays.
                if (I > 0.0 && E > 0.0 && w > 0.0) {
                    const double p = I - 2.0 * tau * E / w;
                    if (p > 0.0) n.FracP = p;
                }
            }
        } else {
            n.FracP = 0.0;
        }
        // The change is measured against the copy, because the node's own old pressure has been
        // overwritten by now.
        part[1] += std::fabs(n.FracP - Pc[i]);
        part[0] += std::fabs(n.FracP);
        Clear_Flow(n);
    });
    return 0;
}

int FracSeepageModel::CalPressure() {
    switch (FS_Seepage_Mode) {
        case 1:
            return CalPressureLiquid();
        case 2:
            return CalPressureGas();
        case 3:
            return CalSteadyFlow();
        case 4:
            return CalSlurryDiffusion();
        default:
            return 0;
    }
}

int FracSeepageModel::CalLineElemDischarge(std::size_t e) {
    const bool bingham = Liquid_Seepage_Law == 2;
    const bool gas = FS_Seepage_Mode == 2;
    const bool jets = !JetProps.empty();
    FracSeepageElem& el = Elems[e];
    auto Node = [&](int32_t j) -> FracSeepageNode& { return Nodes[static_cast<std::size_t>(j)]; };
    FracSeepageNode& a = Node(el.NodeID[0]);
    FracSeepageNode& b = Node(el.NodeID[1]);
    // Saturation may pass 1 in the pressure passes, so it is clamped before it enters the
    // permeability and the fluid weight.
    const double s = std::clamp((a.Sat + b.Sat) / 2.0, 0.0, 1.0);
    const double d[3] = {b.Coord[0] - a.Coord[0], b.Coord[1] - a.Coord[1], b.Coord[2] - a.Coord[2]};
    // For a line element Volume serves as the length that turns the pressure difference into a
    // gradient. The gravity part is scaled by saturation, so a partly filled element weighs less.
    const double G = (b.FracP - a.FracP - el.FDensity * s * Dot3(Gravity, d)) / el.Volume;
    double v = -Relative_K(s) * el.KCoeff * G;
    // The factor divides by the gradient, so a zero gradient must be skipped; v is 0 there anyway.
    if (bingham && G != 0.0) v *= Bingham_Factor(el.Strength, std::fabs(G), el.CWidth);
    // Used as the direction of flow, so it has to point from the first node to the second for the
    // velocity vector to agree with the sign of v.
    const double* t = el.EdgeNormal[0];
    for (int i = 0; i < 3; ++i) el.FVelocity[i] = v * t[i];
    for (FracSeepageNode* n : {&a, &b}) {
        const double share = 1.0 / static_cast<double>(n->NeighborElemID.size());
        for (int i = 0; i < 3; ++i) Shared_Add(n->FVelocity[i], v * t[i] * share);
    }
    double q = v * el.CWidth;
    if (gas) {
        // The density is refreshed after the gradient has used the previous one. Multiplying q by
        // it turns the flow into a mass, which is what FluidContent holds in the gas mode.
        el.FDensity = (a.FDensity + b.FDensity) / 2.0;
        q *= el.FDensity;
    }
    // What leaves the first node enters the second with the same amount, so the element neither
    // creates nor loses fluid.
    Shared_Add(a.Discharge, q);
    Shared_Add(b.Discharge, -q);
    if (jets && !gas) {
        const double carried = q * el.ElemCharTime * Time_Step;
        Shared_Add(a.CharTimeVolume, carried);
        Shared_Add(b.CharTimeVolume, -carried);
    }
    return 0;
}

int FracSeepageModel::CalSurfElemDischarge(std::size_t e) {
    const bool bingham = Liquid_Seepage_Law == 2;
    const bool gas = FS_Seepage_Mode == 2;
    const bool jets = !JetProps.empty();
    FracSeepageElem& el = Elems[e];
    auto Node = [&](int32_t j) -> FracSeepageNode& { return Nodes[static_cast<std::size_t>(j)]; };
    // The triangles of a quadrilateral cover it twice, so sums over them are halved; a triangle
    // covers itself once.
    const double q = el.NodeID.size() == 4 ? 2.0 : 1.0;
    double V[3] = {};
    double F[4] = {};
    for (const FracSeepageSubTri& tri : el.SubTriangles) {
        const int32_t c[3] = {tri.Corner[0], tri.Corner[1], tri.Corner[2]};
        double s = 0.0;
        for (int32_t k : c) s += Node(el.NodeID[static_cast<std::size_t>(k)]).Sat / 3.0;
        s = std::clamp(s, 0.0, 1.0);
        const double K = Relative_K(s) * el.KCoeff;
        double grad[3] = {};
        for (int side = 0; side < 3; ++side) {
            const FracSeepageNode& ni = Node(el.NodeID[static_cast<std::size_t>(c[side])]);
            const FracSeepageNode& nj = Node(el.NodeID[static_cast<std::size_t>(c[(side + 1) % 3])]);
            const double L = Distance3(ni.Coord, nj.Coord);
            for (int x = 0; x < 3; ++x) {
                const double phiI = ni.FracP - el.FDensity * s * Gravity[x] * ni.Coord[x];
                const double phiJ = nj.FracP - el.FDensity * s * Gravity[x] * nj.Coord[x];
                // Green-Gauss gradient: for each edge the mean potential of its two ends times the
                // edge normal and length, divided by area. The area is the whole element's, which
                // the factor own corrects for the node flows.
                grad[x] += (phiI + phiJ) * 0.5 * tri.Normal[side][x] * L / el.Volume;
            }
        }
        double v[3] = {-K * grad[0], -K * grad[1], -K * grad[2]};
        if (bingham) {
            // The gradient for the yield test is estimated from the highest and lowest corner
            // pressures over the distance between those corners. With equal pressures there is no
            // pair to divide by, and the factor is left out.
            double hi = -1e20, lo = 1e20;
            const double *pHi = nullptr, *pLo = nullptr;
            for (int32_t k : c) {
                const FracSeepageNode& nk = Node(el.NodeID[static_cast<std::size_t>(k)]);
                if (nk.FracP > hi) hi = nk.FracP, pHi = nk.Coord;
                if (nk.FracP < lo) lo = nk.FracP, pLo = nk.Coord;
            }
            const double Dd = pHi && pLo ? Distance3(pHi, pLo) : 0.0;
            if (Dd > 0.0 && (hi - lo) / Dd > 0.0) {
                const double B = Bingham_Factor(el.Strength, (hi - lo) / Dd, el.CWidth);
                for (double& x : v) x *= B;
            }
        }
        for (int x = 0; x < 3; ++x) V[x] += v[x] / q;
        // The gradient above is taken over the whole element, which weights the element
        // velocity by the triangle's share of the area; the node flows need the triangle's
        // own gradient (each pair of triangles of a quadrilateral covers it once).
        const double own = el.NodeID.size() == 4 ? (tri.Area > 0.0 ? el.Volume / tri.Area : 0.0) : 1.0;
        for (int side = 0; side < 3; ++side) {
            const int32_t i = c[side], j = c[(side + 1) % 3];
            const FracSeepageNode& ni = Node(el.NodeID[static_cast<std::size_t>(i)]);
            const FracSeepageNode& nj = Node(el.NodeID[static_cast<std::size_t>(j)]);
            // Each edge's flow is split equally between its two ends. The outward normals of a
            // closed triangle weighted by edge length add up to zero, so the node flows of one
            // triangle cancel in sum and fluid is kept.
            const double flow =
                Distance3(ni.Coord, nj.Coord) * 0.5 * el.CWidth * Dot3(v, tri.Normal[side]) * own / q;
            F[i] -= flow;
            F[j] -= flow;
        }
    }
    std::copy_n(V, 3, el.FVelocity);
    if (gas) {
        double rho = 0.0;
        for (int32_t id : el.NodeID) rho += Node(id).FDensity / static_cast<double>(el.NodeID.size());
        el.FDensity = rho;
    }
    for (std::size_t k = 0; k < el.NodeID.size(); ++k) {
        FracSeepageNode& n = Node(el.NodeID[k]);
        Shared_Add(n.Discharge, gas ? F[k] * el.FDensity : F[k]);
        if (jets && !gas) Shared_Add(n.CharTimeVolume, F[k] * el.ElemCharTime * Time_Step);
        for (int x = 0; x < 3; ++x) Shared_Add(n.FVelocity[x], V[x] / static_cast<double>(el.NodeID.size()));
    }
    return 0;
}

// Every element that carries flow, a line or a surface, on the threads of the loop; the node
// additions are applied in element order after it.
int FracSeepageModel::CalElemDischargeByDarcyLaw() {
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(Elems.size());
    Begin_Adds();
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (std::ptrdiff_t ee = 0; ee < count; ++ee) {
        const FracSeepageElem& el = Elems[static_cast<std::size_t>(ee)];
        // Elements that are out of use, or not open beyond FS_CirInject_Width, carry no flow; the
        // negated test leaves out a NaN width as well. The node count must be tested here because
        // both routines below rely on it.
        if (!el.IfUsed || !(el.CWidth > FS_CirInject_Width) || el.NodeID.size() < 2) continue;
        if (el.NodeID.size() == 2)
            CalLineElemDischarge(static_cast<std::size_t>(ee));
        else
            CalSurfElemDischarge(static_cast<std::size_t>(ee));
    }
    // Without this the logged flows would never reach the nodes, and the next pressure pass would
    // see no exchange between them.
    Frac_Adds.Apply();
    return 0;
}

int FracSeepageModel::CalMechanicalInteraction() {
    // Done before the threads start, so the message comes from a single thread.
    Check_Stale(*this);
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(Elems.size());
    Begin_Adds();
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (std::ptrdiff_t ee = 0; ee < count; ++ee) {
        FracSeepageElem& el = Elems[static_cast<std::size_t>(ee)];
        if (!el.IfUsed) continue;
        BlockElement* S1 = Block_Of(el.RelaElem1);
        BlockElement* S2 = Block_Of(el.RelaElem2);
        bool active = true;
        auto Load = [&](BlockElement* S, const ElemFace& F, bool second) {
            for (std::size_t k = 0; k < el.NodeID.size(); ++k) {
                FracSeepageNode& n = Nodes[static_cast<std::size_t>(el.NodeID[k])];
                // The first face lists its nodes in the element's own order, while the second
                // needs the stored mapping. Slots outside the face are skipped.
                const int32_t slot = second ? el.RelaFace2NodeOrder[k] : static_cast<int32_t>(k);
                if (slot < 0 || slot >= F.NodeCount) continue;
                // For these two models the coupling runs the other way: the block prescribes the
                // fluid pressure as minus its first stress component and receives no force from
                // it.
                if (S->Model == 9 || S->Model == 10) {
                    n.IfFixPP = true;
                    n.FixedPP = -S->Stress[0];
                    continue;
                }
                BlockNode* b = S->Nodes[F.Nodes[slot]];
                const double* normal = F.Normal();
                for (int i = 0; i < 3; ++i)
                    Shared_Add(b->InternalForce()[i], F.NodeArea()[slot] * n.FracP * normal[i]);
            }
        };
        const ElemFace* F1 = S1 && el.RelaElemFaceID1 >= 0 && el.RelaElemFaceID1 < S1->TotalFace
                                 ? &S1->Faces[el.RelaElemFaceID1]
                                 : nullptr;
        if (F1 && Face_Free(*F1)) {
            // With FS_Frac_Start_Cal on, fluid presses only on faces that are broken or real
            // joints; with it off, active stays true and each free face is loaded.
            if (FS_Frac_Start_Cal) active = Face_Active(*F1);
            if (active) Load(S1, *F1, false);
        }
        // With a block on one side only, the first face has been loaded, but there is no opposite
        // face to measure an opening from. The aperture then stays as it is.
        if (!S2 || el.RelaElemFaceID2 < 0 || el.RelaElemFaceID2 >= S2->TotalFace) continue;
        const ElemFace& F2 = S2->Faces[el.RelaElemFaceID2];
        if (!Face_Free(F2) || el.RelaFace2NodeOrder.size() != el.NodeID.size()) continue;
        if (FS_Frac_Start_Cal) active = Face_Active(F2);
        if (active) Load(S2, F2, true);
        if (!active || !F1) continue;
        double d1[3] = {}, d2[3] = {};
        for (int32_t k = 0; k < F1->NodeCount; ++k) {
            const ContactSpring* s = F1->Springs()[k];
            // Only nodes with a broken spring contribute, yet the sum is divided by the face's
            // full node count. Two broken nodes out of four moving 4e-5 each give 2e-5, so a
            // partly broken face opens less.
            if (s && s->BrokenIter >= 0)
                for (int i = 0; i < 3; ++i) d1[i] += S1->Nodes[F1->Nodes[k]]->DeltDisp()[i] / F1->NodeCount;
        }
        for (int32_t k = 0; k < F2.NodeCount; ++k) {
            const ContactSpring* s = F2.Springs()[k];
            if (s && s->BrokenIter >= 0)
                for (int i = 0; i < 3; ++i) d2[i] += S2->Nodes[F2.Nodes[k]]->DeltDisp()[i] / F2.NodeCount;
        }
        const double diff[3] = {d1[0] - d2[0], d1[1] - d2[1], d1[2] - d2[2]};
        // Saved before the change, because the liquid and slurry passes compare present and last
        // volume to find how much the fracture squeezed its fluid.
        el.CWidthLast = el.CWidth;
        // Only the relative motion along the second face's normal changes the width; sliding does
        // not. d1 = 2e-5 and d2 = -1e-5 along that normal widen it by 3e-5.
        el.CWidth += Dot3(F2.Normal(), diff);
        if (el.CWidth < FS_MinWid) el.CWidth = FS_MinWid;
        // The lower limit also holds for the stored width, but the upper limit FS_MaxWid caps just
        // the permeability. A fracture can open further while its KCoeff stays at the capped
        // value.
        const double w = std::clamp(el.CWidth, FS_MinWid, FS_MaxWid);
        // Scales from the initial pair and not from the last step, so rounding does not build up.
        // Twice the initial width gives four times KCoeffIni. CWidthIni divides, hence the test.
        if (el.CWidthIni > 0.0) el.KCoeff = el.KCoeffIni * (w / el.CWidthIni) * (w / el.CWidthIni);
    }
    Frac_Adds.Apply();
    return 0;
}

int FracSeepageModel::CalPoreSeepageInteraction() {
    if (!Config_PoreSeepage) return 0;
    Check_Stale(*this);
    const bool gas = FS_Seepage_Mode == 2;
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(Elems.size());
    Begin_Adds();
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (std::ptrdiff_t ee = 0; ee < count; ++ee) {
        const FracSeepageElem& el = Elems[static_cast<std::size_t>(ee)];
        if (!el.IfUsed || el.NodeID.empty()) continue;
        double pf = 0.0, sf = 0.0, rf = 0.0;
        for (int32_t id : el.NodeID) {
            const FracSeepageNode& n = Nodes[static_cast<std::size_t>(id)];
            pf += n.FracP, sf += n.Sat, rf += n.FDensity;
        }
        const double nn = static_cast<double>(el.NodeID.size());
        pf /= nn, sf /= nn, rf /= nn;
        // A partly filled fracture exerts no pressure on the pores, and the same rule is applied
        // to the block's pore pressure below.
        if (sf < 1.0 || rf < 0.0) pf = 0.0;
        auto Side = [&](BlockElement* S, int32_t faceId, bool second) {
            if (!S || faceId < 0 || faceId >= S->TotalFace) return;
            if (second && el.RelaFace2NodeOrder.size() != el.NodeID.size()) return;
            const ElemFace& F = S->Faces[faceId];
            double ps = 0.0, ks = 0.0, rs = 0.0, ss = 0.0;
            for (int32_t v = 0; v < S->TotalVertex; ++v) {
                const BlockNode* b = S->Nodes[v];
                // Leaves before anything is logged, so a block that lacks pore data at one vertex
                // exchanges nothing at all instead of a one-sided part.
                if (!b->PoreData) return;
                ps += b->PoreP(), ks += b->PoreData->KCoeff1, rs += b->PoreData->FDensity,
                    ss += b->PoreData->Sat;
            }
            const double nv = static_cast<double>(S->TotalVertex);
            ps /= nv, ks /= nv, rs /= nv, ss /= nv;
            if (ss < 1.0) ps = 0.0;
            const double d[3] = {F.Centroid()[0] - S->Centroid[0], F.Centroid()[1] - S->Centroid[1],
                                 F.Centroid()[2] - S->Centroid[2]};
            // Distance from the block's centre to the face, measured along the face normal; it is
            // the path over which the pressure difference acts. It divides below, so 0 is turned
            // away.
            const double h = std::fabs(Dot3(d, F.Normal()));
            if (!(h > 0.0)) return;
            // Positive when the fracture has the higher pressure, which is outflow from the
            // fracture. ps = 1e5, pf = 3e5, ks = 1e-10 and h = 0.5 give 2e5 * 1e-10 / 0.5 = 4e-5.
            const double B = -(ps - pf) * ks / h;
            for (std::size_t k = 0; k < el.NodeID.size(); ++k) {
                const int32_t slot = second ? el.RelaFace2NodeOrder[k] : static_cast<int32_t>(k);
                if (slot < 0 || slot >= F.NodeCount) continue;
                BlockNode* b = S->Nodes[F.Nodes[slot]];
                const double phi = b->PoreData->Porosity;
                // Share of the face that is open pore, derived from the volume porosity: a square
                // root in two dimensions, a power of 2/3 in three. Porosity 0.25 gives 0.5 in two
                // dimensions; 0.125 gives 0.25 in three.
                const double a = S->Is2D() ? std::sqrt(phi) : std::cbrt(phi * phi);
                const double move = B * F.NodeArea()[slot] * a;
                // The fracture node gains what the pore node loses, open share included (the
                // pore side taken without it would not keep the fluid).
                Shared_Add(Nodes[static_cast<std::size_t>(el.NodeID[k])].Discharge, gas ? move * rs : move);
                // The pore side is always booked as mass, hence the density rs. The fracture side
                // is booked as mass only for gas and as volume for a liquid, in line with its
                // stored content.
                Shared_Add(b->PoreData->Discharge, -move * rs);
            }
        };
        Side(Block_Of(el.RelaElem1), el.RelaElemFaceID1, false);
        // The second side is taken only while the first block still exists, so losing the first
        // block ends the exchange on both sides.
        if (Block_Of(el.RelaElem1)) Side(Block_Of(el.RelaElem2), el.RelaElemFaceID2, true);
    }
    Frac_Adds.Apply();
    return 0;
}

int FracSeepageModel::KillElemByDisp() {
    for (FracSeepageElem& el : Elems) {
        if (!el.IfUsed) continue;
        const BlockElement* S1 = Block_Of(el.RelaElem1);
        if (!S1 || el.RelaElemFaceID1 < 0 || el.RelaElemFaceID1 >= S1->TotalFace) continue;
        // Compares the element's stored centroid with the present centroid of the block face it
        // lies on, so it measures how far the face has moved away from the element.
        if (!(Distance3(el.Centroid, S1->Faces[el.RelaElemFaceID1].Centroid()) > SeepElem_Kill_Disp))
            continue;
        el.IfUsed = false;
        // The nodes are drained by fixing their pressure at 0. Nodes shared with elements still in
        // use are fixed as well and act there as outlets.
        for (int32_t id : el.NodeID) {
            FracSeepageNode& n = Nodes[static_cast<std::size_t>(id)];
            n.IfFixPP = true;
            n.FixedPP = n.FracP = 0.0;
        }
    }
    return 0;
}

int FracSeepageModel::CalStep() {
    // The order matters. Time-table flows go into Discharge, which the pressure pass consumes and
    // clears, so they must come first. The element pass then refills Discharge from the new
    // pressures for the next step. The mechanical coupling loads the blocks with those pressures
    // and changes the apertures, and the kill by displacement runs last.
    if (!DynaBoundList.empty()) CalDynaBound();
    if (!JetBoreHoleProps.empty()) CalJetBoreHoles();
    CalPressure();
    CalElemDischargeByDarcyLaw();
    if (!Pipes.empty()) CalPipeDischarge();
    if (FS_Solid_Interaction) CalMechanicalInteraction();
    if (FS_PoreS_Interaction) CalPoreSeepageInteraction();
    if (!JetProps.empty()) CalJetConvection();
    if (!LvRongSections.empty()) CalLvRongValues();
    if (Large_Displace && FS_Solid_Interaction) KillElemByDisp();
    return 0;
}

extern "C" {

int API_FracSP_Solver() {
    FracSeepageModel& m = Frac_Model();
    // The solver quietly does nothing when the model is off, its calculation is disabled or it has
    // no elements, so it can be called at each step unconditionally.
    if (m.Config_FracSeepage && m.FracSeepage_Cal && !m.Elems.empty()) m.CalStep();
    return 0;
}
int API_FracSP_CalDynaBound() {
    if (!Frac_Model().DynaBoundList.empty()) Frac_Model().CalDynaBound();
    return 0;
}
// Uses up and clears the collected Discharge. A host that drives the passes one by one has to
// apply the time-table conditions before this call and the element discharge after it, as CalStep
// does; a second call in a row sees no element flow.
int API_FracSP_CalPressure() {
    return Frac_Model().CalPressure();
}
int API_FracSP_CalElemDischargeByDarcyLaw() {
    return Frac_Model().CalElemDischargeByDarcyLaw();
}
int API_FracSP_CalMechanicalInteraction() {
    return Frac_Model().CalMechanicalInteraction();
}
int API_FracSP_CalPoreSeepageInteraction() {
    return Frac_Model().CalPoreSeepageInteraction();
}

}  // extern "C"
