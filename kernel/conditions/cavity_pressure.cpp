/*
 * Presses expanding gas on the walls of blast holes. BlastHoleCavity_SetExplosive arms a cavity by
 * storing its charge and a high pressure; the cycle step then measures the volume, gets the
 * pressure from the law, loads the face nodes and stores both values. The stored pressure decides
 * whether the cavity runs in the next cycle. Faces and Volume0 must be in the record before that
 * step.
 */
#include "kernel/conditions/cavity_pressure.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/geometry_tests.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/vector_math.h"

std::vector<BlastHoleCavity> BlastHoleCavities;

namespace {

// Only lifts the cavity above the ambient threshold. The first step replaces it with the law's
// value before any face is loaded.
constexpr double Explosion_Pressure = 1e10;

// Where the node is now: Coord follows the displacements only under Large_Displace.
inline void Current_Position(const BlockNode* n, double* p) {
    for (int j = 0; j < 3; ++j) p[j] = Large_Displace == 1 ? n->Coord()[j] : n->Coord0[j] + n->Displace()[j];
}

std::size_t Face_Entries(const BlastHoleCavity& c) {
    const std::size_t n = c.FaceCount > 0 ? static_cast<std::size_t>(c.FaceCount) : 0;
    // The shortest of the three lengths bounds every face loop, so a count larger than the lists
    // cannot index past them; a negative count means no faces.
    return std::min({n, c.FaceIds.size(), c.Elems.size()});
}

inline const ElemFace& Face_Of(const BlastHoleCavity& c, std::size_t k) {
    return c.Elems[k]->Faces[c.FaceIds[k]];
}

inline const BlockNode* Face_Node(const BlastHoleCavity& c, std::size_t k, int32_t m) {
    return c.Elems[k]->Nodes[Face_Of(c, k).Nodes[m]];
}

void Empty_Cavities() {
    std::vector<BlastHoleCavity>().swap(BlastHoleCavities);
}

}  // namespace

double BlastHoleCavity_Law(double rho, double D, double Q, double V0, double V) {
    const double P0 = rho * D * D * 0.125;
    // e is the ratio Pk / P0, and rho cancels out of it: e = ((16 Q / D^2 - 1) / 5)^1.5. The base
    // must not be negative, or pow returns NaN. With D = 4000 and Q = 2.25e6, e is 0.25^1.5 =
    // 0.125 and Vk is 2 V0. Both stages give P0 / 8 there, so the pressure is continuous.
    const double e = std::pow((2.0 * rho * Q / P0 - 1.0) * 0.33333333333333326 / 1.6666666666666667, 1.5);
    const double Pk = e * P0;
    const double Vk = V0 * std::pow(1.0 / e, 1.0 / 3.0);
    if (V <= Vk) return P0 * std::pow(V0 / V, 3.0);
    return Pk * std::pow(Vk / V, 4.0 / 3.0);
}

double BlastHoleCavity_Current_Volume(const BlastHoleCavity& c) {
    const std::size_t faces = Face_Entries(c);
    double centre[3] = {0.0, 0.0, 0.0};
    int64_t count = 0;
    for (std::size_t k = 0; k < faces; ++k)
        for (int32_t m = 0; m < Face_Of(c, k).NodeCount; ++m) {
            double p[3];
            Current_Position(Face_Node(c, k, m), p);
            // A node shared by several faces is added once per face, so the centre is a mean
            // weighted by face membership.
            for (int j = 0; j < 3; ++j) centre[j] += p[j];
            ++count;
        }
    if (count == 0) return 0.0;
    for (double& x : centre) x /= static_cast<double>(count);

    double volume = 0.0;
    for (std::size_t k = 0; k < faces; ++k) {
        const int32_t nodes = Face_Of(c, k).NodeCount;
        double p[Max_Face_Node][3];
        for (int32_t m = 0; m < nodes; ++m) Current_Position(Face_Node(c, k, m), p[m]);
        // In a plane model the face is an edge, and its triangle with the centre supplies an area
        // in place of a volume.
        if (c.Elems[k]->Is2D()) {
            double area;
            if (nodes >= 2) volume += Triangle_Area(p[0], p[1], centre, &area);
            continue;
        }
        // The face is fanned about its own mean point, so a quadrilateral contributes four
        // tetrahedra and need not be flat.
        double f[3] = {0.0, 0.0, 0.0};
        for (int32_t m = 0; m < nodes; ++m)
            for (int j = 0; j < 3; ++j) f[j] += p[m][j] / nodes;
        const double toCentre[3] = {centre[0] - f[0], centre[1] - f[1], centre[2] - f[2]};
        for (int32_t m = 0; m < nodes; ++m) {
            const double* a = p[m];
            const double* b = p[(m + 1) % nodes];
            const double fa[3] = {a[0] - f[0], a[1] - f[1], a[2] - f[2]};
            const double fb[3] = {b[0] - f[0], b[1] - f[1], b[2] - f[2]};
            volume += Tet_Volume_From_Vectors(fa, fb, toCentre);
        }
    }
    return volume;
}

extern "C" void BlastHoleCavity_SetExplosive(double rho, double D, double Q, int32_t n) {
    if (n < 1 || static_cast<std::size_t>(n) > BlastHoleCavities.size()) return;
    BlastHoleCavity& c = BlastHoleCavities[static_cast<std::size_t>(n) - 1];
    c.Density = rho;
    c.DetonationVel = D;
    c.ExplosionHeat = Q;
    c.Pressure = Explosion_Pressure;
}

extern "C" void CalBlastHoleCavityPressure() {
    for (BlastHoleCavity& c : BlastHoleCavities) {
        // Tests the pressure of the previous step. The step that falls to ambient or below still
        // applies its load; after that the cavity stays idle until an explosive is set again.
        if (!(c.Pressure > Cavity_Ambient_Pressure)) continue;
        const double V = BlastHoleCavity_Current_Volume(c);
        const double p = BlastHoleCavity_Law(c.Density, c.DetonationVel, c.ExplosionHeat, c.Volume0, V);
        const std::size_t faces = Face_Entries(c);
        for (std::size_t k = 0; k < faces; ++k) {
            const ElemFace& face = Face_Of(c, k);
            const double* normal = face.Normal();
            for (int32_t m = 0; m < face.NodeCount; ++m) {
                BlockNode* node = c.Elems[k]->Nodes[face.Nodes[m]];
                for (int j = 0; j < 3; ++j) node->InternalForce()[j] += normal[j] * p * face.NodeArea()[m];
            }
        }
        c.Pressure = p;
        c.Volume = V;
    }
}

KELMOR_MODULE(cavity_pressure) {
    modules.AddLoadReset("cavity_pressure", &Empty_Cavities);
}
