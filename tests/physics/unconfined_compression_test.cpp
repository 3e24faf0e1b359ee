// Unconfined compression of a Mohr-Coulomb sample driven by a platen velocity: the axial
// stress rises elastically and levels off at the uniaxial compressive strength
// 2 c cos(phi) / (1 - sin(phi)).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "block_mesh.h"

namespace {

TEST(UnconfinedCompression, MohrCoulombPeakIsTheCompressiveStrength) {
    const double c = 1e6, phi = 30.0;
    const double rad = phi * M_PI / 180.0;
    const double ucs = 2 * c * std::cos(rad) / (1 - std::sin(rad));
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        ResetSettingsToLoad();
        physmesh::Use_Test_Threads();
        Iter_Now = 0;
        Solid_Cal_Mode = mode;
        If_Virtural_Mass = 0;
        Time_Step = 2e-4;
        const double width = 1.0, height = 2.0;
        auto mesh = physmesh::Box(1, 1, 2, 1.0);
        testmesh::MeshBuilder::Elastic(1e9, 0.25, 2000, Model_MC);
        for (BlockElement* e : Elem_Vector) {
            e->Cohesion = e->MatCold().Cohesion0 = c;
            e->FrictionAngle = e->MatCold().FrictionAngle0 = phi;
            e->DilationAngle = e->MatCold().DilationAngle0 = 0.0;
            e->Tension = e->MatCold().Tension0 = 1e6;
        }
        // Rollers on x = 0, y = 0 and the base; the top platen moves down.
        const double v = 2e-3;
        std::vector<BlockNode*> top;
        for (BlockNode* n : Node_Vector) {
            if (n->Coord0[0] < 1e-9) n->IfFixVel()[0] = 1;
            if (n->Coord0[1] < 1e-9) n->IfFixVel()[1] = 1;
            if (n->Coord0[2] < 1e-9) n->IfFixVel()[2] = 1;
            if (n->Coord0[2] > height - 1e-9) {
                n->IfFixVel()[2] = 1;
                n->FixedVel()[2] = -v;
                top.push_back(n);
            }
        }
        const double peakStrain = ucs / 1e9;
        const int cycles = static_cast<int>(2.0 * peakStrain * height / (v * Time_Step));
        double peak = 0.0, last = 0.0;
        for (int k = 0; k < cycles; ++k) {
            physmesh::Cycle();
            double force = 0.0;
            for (BlockNode* n : top) force += n->InternalForceShow()[2];
            last = -force / (width * width);
            peak = std::max(peak, last);
        }
        EXPECT_NEAR(peak, ucs, 0.02 * ucs);
        EXPECT_NEAR(last, ucs, 0.02 * ucs);  // perfectly plastic: the strength holds
        for (BlockElement* e : Elem_Vector) EXPECT_TRUE(e->State == 2 || e->State == 8) << e->State;
        mesh.reset();
    }
    ResetSettingsToLoad();
}

}  // namespace
