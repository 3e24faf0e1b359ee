// Blast holes: the gas pressure of each segment from its Landau source (arrival from the nearest
// ignition point, ramp over the crossing time, isentrope, CJ cap, leakage, switch-off), and its
// load on the host elements ("BlastHole1") or on the lining elements ("BlastHole2") with the
// widening of the hole.
#include "kernel/bars/bar_blast.h"

#include <algorithm>
#include <cmath>

#include "kernel/bars/bar_host.h"
#include "kernel/bars/bars.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/explosive_models.h"
#include "kernel/core/host_output.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "kernel/setup/material_tables.h"
#include "platform/numbers.h"

namespace {

void Zero_Forces(BarElement& bar) {
    for (BarSegment& s : bar.Segments) s.LocalForce[0] = s.LocalForce[1] = s.LocalForce[2] = 0.0;
}

}  // namespace

// Refills each segment's LocalForce from the current time and the hole's widening.
// Bar_BlastHole_Coupling turns those values into nodal forces and writes HoleExpansion, which the
// next call here reads for the gas volume.
void Bar_BlastHole_Pressure(BarElement& bar) {
    const LandauSource* S = Table_Entry(LandauSource_Table, bar.LandauMatNo);
    if (!S) {
        // Without a valid source the hole applies no pressure.
        Zero_Forces(bar);
        // The flag limits the message to one per bar, while the forces are zeroed on every call.
        if (!bar.SourceWarned) {
            bar.SourceWarned = 1;
            Kernel_MessageBox(tovrix::FormatC(
                "Blast hole %d has no valid Landau source (number %d); it applies no pressure.\n", bar.BarID,
                bar.LandauMatNo));
        }
        return;
    }
    // Until the source begins, the reference follows the current expansion; afterwards it stays
    // put, so wa and wb below count only widening since the start.
    if (S->BeginTime > Time_Now)
        for (BarNode& n : bar.Nodes) n.HoleExpansion0 = n.HoleExpansion;
    const double speed = If_Use_Indi_Deto_Vel == 1 ? Indi_Deto_Vel : S->D;
    const LandauConstants c{S->Density, S->D, S->Q, S->Gama1, S->Gama2};
    bool spent = false;
    for (int32_t k = 0; k < bar.TotalSeg; ++k) {
        const BarNode& a = bar.Nodes[static_cast<std::size_t>(k)];
        const BarNode& b = bar.Nodes[static_cast<std::size_t>(k) + 1];
        BarSegment& s = bar.Segments[static_cast<std::size_t>(k)];
        double mid[3];
        for (int j = 0; j < 3; ++j) mid[j] = (a.Coord[j] + b.Coord[j]) / 2;
        const double ta = Detonation_Arrival_Time(mid, S->FirePos.data(), S->FirePos.size() / 3, speed);
        const double l = Distance3(a.Coord, b.Coord);
        double p = 0.0;
        // This test comes first, so a segment the front has not reached is never taken as spent,
        // even after LastTime has run out.
        if (S->BeginTime + ta >= Time_Now) {
            p = 0.0;
        } else if (S->BeginTime + S->LastTime >= Time_Now) {
            const double V0 = s.SectionArea * s.Length;
            const double wa = a.HoleExpansion - a.HoleExpansion0, wb = b.HoleExpansion - b.HoleExpansion0;
            double V;
            if (bar.Type == Bar_BlastHole1) {
                // For this type HoleExpansion is a volumetric strain: 0.02 and 0.04 at the two
                // ends give V = 1.03 V0.
                V = V0 * (1.0 + 0.5 * (wa + wb));
            } else {
                const double r0 = std::sqrt(s.SectionArea / Pi);
                // Here HoleExpansion is a radial displacement, and the coupling keeps a segment's
                // widening at its first node, so wa alone is used. The maximum stops an inward
                // movement from shrinking the volume below the initial one.
                V = std::max(s.SectionArea, Pi * (r0 + wa) * (r0 + wa)) * s.Length;
            }
            // A hole crushed to no volume keeps the detonation pressure of its initial volume.
            if (!(V > 0.0)) V = V0;
            const double burnt = Time_Now - S->BeginTime - ta;
            p = V0 > 0.0 ? Landau_Eos_Pressure(c, V0, V) : 0.0;
            // The pressure grows linearly while the front crosses the segment: with l = 0.5 and D
            // = 5000 it is halfway at burnt = 0.00005 and full at 0.0001.
            p *= std::min(1.0, burnt * S->D / l);
            // The cap acts after the ramp and before leakage, so leakage reduces the capped value.
            p = std::min(p, S->PCJ);
            if (S->IfLeak == 1) p *= Gas_Leak_Factor(burnt, S->CharTime, S->CharIndex);
        } else {
            spent = true;
        }
        // All three components hold the same negated pressure, not a force; the coupling reads
        // component 0 and multiplies by area itself.
        s.LocalForce[0] = s.LocalForce[1] = s.LocalForce[2] = -p;
    }
    // One spent segment switches off the whole bar, including segments the front has not reached
    // yet.
    if (spent) bar.Model = BarModel_None;
}

// Needs the LocalForce values of Bar_BlastHole_Pressure. The first type loads all faces of the
// host elements; the other pushes on node pairs of the listed lining elements and measures their
// movement.
void Bar_BlastHole_Coupling(BarElement& bar) {
    if (bar.Type == Bar_BlastHole1) {
        // Nodes grouped by host, groups in the order of their first nodes.
        std::vector<std::pair<int32_t, std::vector<int32_t>>> groups;
        for (int32_t k = 0; k < bar.TotalNode; ++k) {
            BarNode& n = bar.Nodes[static_cast<std::size_t>(k)];
            const BlockElement* e = Bar_Host_Element(n.RelaElem);
            // A node without a host adds no load and keeps its last HoleExpansion.
            if (!e) continue;
            n.HoleExpansion = e->Strain[0] + e->Strain[1] + e->Strain[2];
            auto it = std::find_if(groups.begin(), groups.end(),
                                   [&](const auto& g) { return g.first == n.RelaElem; });
            if (it == groups.end()) it = groups.insert(groups.end(), {n.RelaElem, {}});
            it->second.push_back(k);
        }
        for (const auto& [id, nodes] : groups) {
            // Only numbers whose lookup succeeded above were grouped, so the result is used
            // without a null test.
            BlockElement* e = Bar_Host_Element(id);
            double p = 0.0, a = 0.0;
            for (int32_t j : nodes) {
                const BarSegment& s0 = bar.Segments[static_cast<std::size_t>(j > 0 ? j - 1 : 0)];
                const BarSegment& s1 = bar.Segments[static_cast<std::size_t>(Bar_Node_Segment(bar, j))];
                // An end node takes the values of its one adjoining segment; an inner node takes
                // the mean of two.
                const bool end = j == 0 || j == bar.TotalNode - 1;
                const BarSegment& only = j == 0 ? s1 : s0;
                p += end ? only.LocalForce[0] : (s0.LocalForce[0] + s1.LocalForce[0]) / 2;
                a += end ? only.SectionArea : (s0.SectionArea + s1.SectionArea) / 2;
            }
            // Averaging, not summing, keeps the load independent of how many bar nodes lie in one
            // element.
            p /= static_cast<double>(nodes.size());
            a /= static_cast<double>(nodes.size());
            const double h = e->Is2D() ? std::sqrt(e->Volume) : std::cbrt(e->Volume);
            const double D = std::sqrt(4.0 * a / Pi);
            // Pressure fades from hole size to element size: D = 0.05, h = 0.2 and a ratio of 2
            // give 0.0625. An element smaller than the hole gets the full pressure, and D = 0
            // gives none.
            const double P = (D > 0.0 ? std::pow(D / std::max(h, D), BlastPAttenRatio) : 0.0) * p;
            for (int32_t f = 0; f < e->TotalFace; ++f) {
                const ElemFace& face = e->Faces[f];
                const double share = face.Area() / face.NodeCount * P;
                for (int32_t v = 0; v < face.NodeCount; ++v)
                    for (int j = 0; j < 3; ++j)
                        e->Nodes[face.Nodes[v]]->InternalForce()[j] += share * face.Normal()[j];
            }
        }
        return;
    }
    for (int32_t k = 0; k < bar.TotalSeg; ++k) {
        BarSegment& s = bar.Segments[static_cast<std::size_t>(k)];
        BarNode& nk = bar.Nodes[static_cast<std::size_t>(k)];
        BarNode& nk1 = bar.Nodes[static_cast<std::size_t>(k) + 1];
        const std::size_t n = s.HoleElems.size();
        double sum = 0.0;
        if (n > 0) {
            const double w = std::max(0.0, nk.HoleExpansion - nk.HoleExpansion0);
            const double r0 = std::sqrt(s.SectionArea / Pi);
            // The wall force of the segment, pressure times circumference times length, is split
            // equally over its n entries. The radius uses the widening from the previous call, as
            // HoleExpansion is overwritten only after this loop.
            const double P = s.LocalForce[0] * 2 * Pi * (r0 + w) * s.Length / static_cast<double>(n);
            for (const BarHoleElem& h : s.HoleElems) {
                BlockElement* e = Bar_Host_Element(h.Elem + 1);
                // A skipped entry still counts in n, so its share is not passed on to the others.
                if (!e || h.A >= e->TotalVertex || h.B >= e->TotalVertex) continue;
                double c[3] = {0, 0, 0}, t[3], r[3], q[3], rho[3];
                for (int32_t i = 0; i < e->TotalVertex; ++i)
                    for (int j = 0; j < 3; ++j) c[j] += e->Nodes[i]->Coord0[j] / e->TotalVertex;
                for (int j = 0; j < 3; ++j) {
                    t[j] = nk1.Coord[j] - nk.Coord[j];
                    r[j] = c[j] - nk.Coord[j];
                }
                // The load is applied along rho and the widening measured along it, so both use
                // one direction per element.
                Plane_Normal_And_Tangent(t, r, q, rho);
                BlockNode* na = e->Nodes[h.A];
                BlockNode* nb = e->Nodes[h.B];
                double mean[3];
                for (int j = 0; j < 3; ++j) {
                    na->InternalForce()[j] += P / 2 * rho[j];
                    nb->InternalForce()[j] += P / 2 * rho[j];
                    mean[j] = (na->Displace()[j] + nb->Displace()[j]) / 2;
                }
                sum += Dot3(mean, rho);
            }
        }
        // A segment without lining elements has not widened.
        nk.HoleExpansion = n > 0 ? sum / static_cast<double>(n) : 0.0;
        // The last node starts no segment, so it copies the widening of the final one.
        if (k == bar.TotalSeg - 1) nk1.HoleExpansion = nk.HoleExpansion;
    }
}
