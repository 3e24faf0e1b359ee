// Small jointed block models for the contact tests: a generated brick of hexahedra, groups by
// box, interfaces marked and rebuilt by the kernel's own operations, elastic blocks with lumped
// masses, and one explicit cycle (element forces, contact forces, node motion) without damping.
#pragma once

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/element_forces.h"
#include "kernel/blocks/node_motion.h"
#include "kernel/conditions/gravity.h"
#include "kernel/contacts/contact_force_step.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/contacts/groups.h"
#include "kernel/contacts/interface_models.h"
#include "kernel/contacts/interfaces.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/setup/mesh_generators.h"
#include "kernel/setup/setup_fixture.h"

class JointModel : public SetupKernel {
protected:
    void SetUp() override {
        SetupKernel::SetUp();
        omp_threads_ = omp_get_max_threads();
        omp_set_num_threads(2);
    }

    // A brick lx x ly x lz of nx x ny x nz hexahedra in group 1.
    void TearDown() override {
        omp_set_num_threads(omp_threads_);
        SetupKernel::TearDown();
    }

    static void Brick(double lx, double ly, double lz, int nx, int ny, int nz) {
        ASSERT_EQ(GenBrick3DKernel(lx, ly, lz, nx, ny, nz, 1), 0);
    }

    // Elements whose centroid lies in the box get the group.
    static void Group_Box(int32_t group, double x0, double x1, double y0, double y1, double z0, double z1) {
        const double xr[2] = {x0, x1}, yr[2] = {y0, y1}, zr[2] = {z0, z1};
        Group_3(group, xr, yr, zr);
    }

    // Elastic blocks (model 1) with lumped masses; called after the interface rebuild, which
    // resets the node state.
    static void Elastic_Blocks(double young, double poisson, double density) {
        for (BlockNode* n = Node_List.first; n; n = n->Next) n->Mass() = 0.0;
        for (BlockElement* e = Elem_List.first; e; e = e->Next) {
            if (e->IfUsed != 1) continue;
            e->Young = young;
            e->Poisson = poisson;
            e->Density = density;
            e->Bulk = e->MatCold().Bulk0 = young / (3.0 * (1.0 - 2.0 * poisson));
            e->Shear = e->MatCold().Shear0 = young / (2.0 * (1.0 + poisson));
            e->Cohesion = e->Tension = 1e20;
            e->FrictionAngle = 45.0;
            e->Model = 1;
            for (int32_t i = 0; i < e->TotalVertex; ++i) e->Nodes[i]->Mass() += density * e->NodeWeight[i];
        }
        for (BlockNode* n = Node_List.first; n; n = n->Next) n->LocalDamp() = 0.0;
    }

    // Real dynamics: true masses, no damping, fixed time step.
    static void Dynamic(double dt) {
        If_Virtural_Mass = 0;
        Time_Step = dt;
    }

    static void Cycle() {
        Cal_Block_Force();
        CalContactForceKernel();
        Cal_Node_Movement();
        ++Iter_Now;
    }

    // Nodes of the elements of a group.
    static std::vector<BlockNode*> Group_Nodes(int32_t group) {
        std::vector<BlockNode*> nodes;
        for (BlockElement* e = Elem_List.first; e; e = e->Next) {
            if (e->Group != group) continue;
            for (int32_t i = 0; i < e->TotalVertex; ++i) {
                bool seen = false;
                for (BlockNode* n : nodes) seen = seen || n == e->Nodes[i];
                if (!seen) nodes.push_back(e->Nodes[i]);
            }
        }
        return nodes;
    }

    static void Fix(const std::vector<BlockNode*>& nodes) {
        for (BlockNode* n : nodes)
            for (int j = 0; j < 3; ++j) {
                n->IfFixVel()[j] = 1;
                n->FixedVel()[j] = 0.0;
            }
    }

    // Mass-weighted mean of one velocity component over the nodes.
    static double Mean_Velocity(const std::vector<BlockNode*>& nodes, int axis) {
        double mv = 0.0, m = 0.0;
        for (const BlockNode* n : nodes) {
            mv += n->Mass() * n->Velocity()[axis];
            m += n->Mass();
        }
        return mv / m;
    }

    // Two unit cubes stacked along z (group 1 below, group 2 above), jointed between them,
    // elastic, with the interface model and material on every spring.
    void Stacked_Pair(int32_t model, const JointMaterial& m) {
        Brick(1, 1, 2, 1, 1, 2);
        Group_Box(2, 0, 1, 0, 1, 1, 2);
        joint_face_3(1, 2);
        Update_Mesh_After_Joint_Cutting();
        Elastic_Blocks(1e9, 0.25, 2000.0);
        jmodel(model);
        jprop(m);
        Dynamic(1e-4);
    }

    // Two unit cubes side by side along x (group 1 below x = 1, group 2 above), jointed between
    // them and on every boundary face, elastic; the interface keeps its default law.
    static void Jointed_Side_Pair() {
        Brick(2, 1, 1, 2, 1, 1);
        Group_Box(2, 1, 2, 0, 1, 0, 1);
        joint_face_3(1, 1);
        joint_face_3(2, 2);
        Update_Mesh_After_Joint_Cutting();
        Elastic_Blocks(1e9, 0.25, 2000);
    }

    // Total force of the interface on the blocks of a group: its own springs' forces and the
    // reactions of the other side's springs.
    static void Interface_Force_On(int32_t group, double out[3]) {
        out[0] = out[1] = out[2] = 0.0;
        for (ContactSpring* s = Spring_List.first; s; s = s->Next) {
            if (s->InContact != 1) continue;
            const double sign = s->Elem->Group == group ? 1.0 : -1.0;
            for (int k = 0; k < 3; ++k) out[k] += sign * s->Force[k];
        }
    }

    static int Count_Springs() {
        int n = 0;
        for (ContactSpring* s = Spring_List.first; s; s = s->Next) ++n;
        return n;
    }

    int omp_threads_;
};
