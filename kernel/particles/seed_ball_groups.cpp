/*
 * Splits one group of block elements into random clumps: temporary spheres are scattered over it,
 * and the elements around each node that a sphere covers take a group number tied to that sphere.
 * The group's nodes are boxed first, then the shared particle store and its cell grid are filled,
 * then the grid is searched node by node. The store is emptied at the end, so the model's own
 * particles do not survive a completed run.
 */
#include "kernel/particles/seed_ball_groups.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/contacts/groups.h"
#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_cells.h"
#include "kernel/particles/particle_creation.h"
#include "kernel/particles/particle_stress.h"
#include "kernel/setup/mesh_import.h"

void random_block_group_2(double radMin, double radMax, double embed, int32_t count, int32_t mainGroup) {
    if (!std::isfinite(radMin) || !std::isfinite(radMax) || !std::isfinite(embed)) {
        Kernel_MessageBox("Error! The radii and the embed value of the seed balls should be finite numbers.");
        return;
    }
    double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    bool any = false;
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1 || e->Group != mainGroup) continue;
        any = true;
        for (int32_t i = 0; i < e->TotalVertex; ++i)
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], e->Nodes[i]->Coord()[a]);
                hi[a] = std::max(hi[a], e->Nodes[i]->Coord()[a]);
            }
    }
    if (!any) return;
    // Widened by the largest radius so that a seed centred just outside the group can still cover
    // its border nodes.
    const double x[2] = {lo[0] - radMax, hi[0] + radMax}, y[2] = {lo[1] - radMax, hi[1] + radMax},
                 z[2] = {lo[2] - radMax, hi[2] + radMax};
    const int32_t type = Elem_List.first && Elem_Type_Is_2D(Elem_List.first->ElemType) ? 1 : 2;
    // Refused seeds change nothing: the particles the model already holds are no seeds.
    if (Ball_Creat_Random_In_Box(count, 1, type, radMin, radMax, embed, x, y, z) != 0) return;
    if (Balls.empty()) return;

    // Built before any group changes: the search below rewrites Group, after which an element
    // could no longer be found by mainGroup. Slot 0 stays empty, as ids count from 1.
    std::vector<std::vector<BlockElement*>> byNode(static_cast<std::size_t>(std::max(Total_Node_Num, 0)) + 1);
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1 || e->Group != mainGroup) continue;
        for (int32_t i = 0; i < e->TotalVertex; ++i) {
            const int32_t id = e->Nodes[i]->Id;
            if (id >= 1 && static_cast<std::size_t>(id) < byNode.size())
                byNode[static_cast<std::size_t>(id)].push_back(e);
        }
    }
    // Particle p gives group B + p, so one number is needed per held particle. With 7 as the
    // largest group, B is 8 and particle 3 gives 11. If the numbers do not fit, groups stay as
    // they are but the seeds still go.
    if (New_Groups_Fit(static_cast<int64_t>(Balls.size()))) {
        const int32_t B = Largest_Group() + 1;
        const CellGrid& g = ParticleCellGrid;
        for (BlockNode* n = Node_List.first; n; n = n->Next) {
            if (n->Id < 1 || static_cast<std::size_t>(n->Id) >= byNode.size()) continue;
            const std::vector<BlockElement*>& list = byNode[static_cast<std::size_t>(n->Id)];
            if (list.empty()) continue;
            int32_t from[3], to[3];
            bool outside = false;
            for (int a = 0; a < 3; ++a) {
                const int32_t c = Particle_Cell_Index(g, a, n->Coord()[a]);
                from[a] = std::max(c - 1, 0);
                to[a] = std::min(c + 1, g.CellNum[a] - 1);
                // With 10 cells on an axis, a node at index 11 gets from 10 and to 9: an empty
                // range, so it is skipped.
                outside = outside || from[a] > to[a];
            }
            if (outside) continue;
            for (int32_t i = from[0]; i <= to[0]; ++i)
                for (int32_t j = from[1]; j <= to[1]; ++j)
                    for (int32_t k = from[2]; k <= to[2]; ++k)
                        for (int32_t p : g.Cells[i][j][k].ParticleIds) {
                            const Ball& b = Balls[static_cast<std::size_t>(p)];
                            const double d[3] = {n->Coord()[0] - b.Centroid[0], n->Coord()[1] - b.Centroid[1],
                                                 n->Coord()[2] - b.Centroid[2]};
                            // A node on the surface counts as inside. Later hits overwrite earlier
                            // ones, so the last covering seed visited decides an element's group.
                            if (b.Rad * b.Rad >= Dot3(d, d))
                                for (BlockElement* e : list) e->Group = B + p;
                        }
        }
        Renew_Group_List();
    }
    // The seeds go, with every particle held before; the cell grid keeps the seed box's extent
    // and cell size but lists no particle.
    std::vector<Ball>().swap(Balls);
    ++Particle_Store_Epoch;
    Drop_Pending_Particle_Stress();
    // The ids index Balls, now empty, so none may stay behind.
    for (auto& plane : ParticleCellGrid.Cells)
        for (auto& row : plane)
            for (auto& cell : row) std::vector<int32_t>().swap(cell.ParticleIds);
    kelmor::Call_Hook<kelmor::Hook::Set_Group_To_Host>();
}
