/*
 * Finds particles through the cells of the shared ParticleCellGrid and averages contact forces
 * into a stress. The cell query only narrows the choice, so the stress routine passes it the box
 * around the measuring region and then tests the centres itself. Numbers in the list count from 1,
 * while Balls and NeighbourID count from 0.
 */
#include "kernel/particles/particle_queries.h"

#include <algorithm>
#include <cmath>

#include "kernel/contacts/cell_grid.h"
#include "kernel/core/settings.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_cells.h"
#include "kernel/particles/pp_forces.h"

extern "C" {

int API_GetPotentialParticle(const double lo[3], const double hi[3], std::vector<int32_t>* list) {
    list->clear();
    const CellGrid& g = ParticleCellGrid;
    if (g.Cells.empty()) return 0;
    int32_t a[3], b[3];
    for (int k = 0; k < 3; ++k) {
        const int32_t n = g.CellNum[k];
        // A flat axis has no extent to divide into cells, so layer 0 serves whatever the box says.
        if (std::fabs(g.MaxCoord[k] - g.MinCoord[k]) < 1e-6) {
            a[k] = b[k] = 0;
        } else if (Contact_Search_Method == 1) {
            a[k] = Particle_Cell_Index(g, k, lo[k]) - 1;
            b[k] = Particle_Cell_Index(g, k, hi[k]) + 1;
        } else {
            a[k] = Particle_Cell_Index(g, k, lo[k] - 2.0 * Contact_Detect_Tol);
            b[k] = Particle_Cell_Index(g, k, hi[k] + 2.0 * Contact_Detect_Tol);
        }
        if (a[k] >= n || b[k] < 0) return 0;
        // With 10 cells, a margin that gives -1..10 is cut back to 0..9.
        a[k] = std::max(a[k], 0);
        b[k] = std::min(b[k], n - 1);
    }
    // A particle registered in several cells is listed once; a repeat would count its contacts
    // twice in the stress.
    std::vector<uint8_t> listed(Balls.size(), 0);
    for (int32_t x = a[0]; x <= b[0]; ++x)
        for (int32_t y = a[1]; y <= b[1]; ++y)
            for (int32_t z = a[2]; z <= b[2]; ++z)
                for (const int32_t i : g.Cells[x][y][z].ParticleIds)
                    if (Ball_Is_Live(Balls[i]) && !listed[i]) {
                        listed[i] = 1;
                        list->push_back(i + 1);
                    }
    return 0;
}

int GetStatisticStress(const double c[3], double R, double out[6]) {
    Settle_PP_Records();
    if (Balls.empty()) return 0;
    for (int k = 0; k < 6; ++k) out[k] = 0.0;
    const double V = Balls[0].Type == 2 ? 4.0 / 3.0 * Pi * R * R * R : Pi * R * R;
    const double lo[3] = {c[0] - R, c[1] - R, c[2] - R}, hi[3] = {c[0] + R, c[1] + R, c[2] + R};
    std::vector<int32_t> candidates;
    API_GetPotentialParticle(lo, hi, &candidates);
    for (const int32_t number : candidates) {
        const Ball& p = Balls[number - 1];
        // Centre strictly inside, neighbour strictly outside: a crossing contact is counted once,
        // from its inner particle.
        if (!(Distance3(p.Centroid, c) < R)) continue;
        for (const PPContact& contact : p.PP()) {
            if (!(Distance3(Balls[contact.NeighbourID].Centroid, c) > R)) continue;
            // The branch vector to the contact point, on p's surface towards the outside neighbour.
            const double* n = contact.LocalCoordSystem + 6;
            double r[3];
            for (int k = 0; k < 3; ++k) r[k] = p.Centroid[k] - p.Rad * n[k] - c[k];
            if (!(Dot3(r, r) > 0.0)) continue;
            // F is the force p exerts on the outside neighbour (the record holds the force on p).
            double S[3][3];
            // Compression comes out negative: with r = (1,0,0) and a force of -10 on p along x, xx
            // gains -10 / V.
            for (int m = 0; m < 3; ++m)
                for (int j = 0; j < 3; ++j) S[m][j] = -r[m] * -contact.GlobalForce[j] / V;
            out[0] += S[0][0];
            out[1] += S[1][1];
            out[2] += S[2][2];
            // Branch and force need not be parallel, so the two shear terms are averaged to keep
            // the tensor symmetric.
            out[3] += 0.5 * (S[0][1] + S[1][0]);
            out[4] += 0.5 * (S[1][2] + S[2][1]);
            out[5] += 0.5 * (S[0][2] + S[2][0]);
        }
    }
    return 0;
}

}  // extern "C"
