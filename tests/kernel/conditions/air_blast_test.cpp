// The air-blast boundary: which faces a record takes (free, unjoined, live with a model, in the
// box, facing the charge), and the face pressure of the cycle step in time and incidence. The
// model is one unit hexahedron (x, y, z 0..1); its top face centroid is (0.5, 0.5, 1).
#include "kernel/conditions/air_blast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "../core/kernel_fixture.h"
#include "condition_mesh.h"
#include "kernel/blocks/contact_spring.h"
#include "kernel/core/state.h"
#include "kernel/solver/solve_drivers.h"

namespace {

using testmesh::MeshBuilder;

class AirBlast : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        testmesh::Hex_Grid(mesh, 1, 1, 1);
        testmesh::Finish_Elastic(mesh);
    }
    void TearDown() override {
        for (BlockElement* e : Elem_Vector)
            for (int f = 0; f < e->TotalFace; ++f) e->Faces[f].Mut().Springs[0] = nullptr;
        FreshKernel::TearDown();
    }
    // The outward normals of the faces of the last record, as axis letters with a sign.
    static std::set<std::string> Faces() {
        std::set<std::string> out;
        const ShockWaveBound& r = ShockWaveBoundTable.back();
        for (std::size_t i = 0; i < r.ElemIndex.size(); ++i) {
            const double* n =
                Elem_Vector[static_cast<std::size_t>(r.ElemIndex[i])]->Faces[r.FaceIndex[i]].Normal();
            for (int a = 0; a < 3; ++a)
                if (std::fabs(n[a]) > 0.5) out.insert(std::string(n[a] > 0 ? "+" : "-") + "xyz"[a]);
        }
        return out;
    }
    static int Face_Along(int axis, double sign) {
        const BlockElement* e = Elem_Vector[0];
        for (int f = 0; f < e->TotalFace; ++f)
            if (e->Faces[f].Normal()[axis] * sign > 0.5) return f;
        return -1;
    }
    // The blast force on node 5 (0, 0, 1) at time t, as the node receives it (minus InternalForce).
    static double Push_Z(double t) {
        for (BlockNode* n : Node_Vector)
            for (double& f : n->InternalForce()) f = 0.0;
        Time_Now = t;
        EXPECT_EQ(CalShockWaveBoundKernel(), 0);
        return -Node_Vector[4]->InternalForce()[2];
    }

    MeshBuilder mesh;
    const double all[2] = {-1, 2};
};

TEST_F(AirBlast, RecordTakesTheFreeFacesThatFaceTheCharge) {
    struct Case {
        const char* name;
        double pos[3];
        double z[2];
        std::set<std::string> faces;
    };
    const Case cases[] = {
        {"charge above: the top only", {0.5, 0.5, 5}, {-1, 2}, {"+z"}},
        {"charge above and to the side", {5, 0.5, 5}, {-1, 2}, {"+z", "+x"}},
        {"charge level with the face centroids of the sides", {0.5, -3, 0.5}, {-1, 2}, {"-y"}},
        {"box bound on the top centroid", {0.5, 0.5, 5}, {1, 1}, {"+z"}},
        {"box short of the top", {0.5, 0.5, 5}, {-1, 0.999}, {}},
        {"charge inside the block: faces point away", {0.5, 0.5, 0.5}, {-1, 2}, {}},
        {"unsorted pair selects nothing", {0.5, 0.5, 5}, {2, -1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = ShockWaveBoundTable.size();
        EXPECT_EQ(SetShockWaveBound(2.0, c.pos, 0.1, 300.0, 1.5, all, all, c.z), 0);
        ASSERT_EQ(ShockWaveBoundTable.size(), before + 1) << "appended even when empty";
        EXPECT_EQ(Faces(), c.faces);
    }
    const ShockWaveBound& r = ShockWaveBoundTable.back();
    EXPECT_EQ(r.Mass, 2.0);
    EXPECT_EQ(r.BeginTime, 0.1);
    EXPECT_EQ(r.SoundVel, 300.0);
    EXPECT_EQ(r.ExpIndex, 1.5);
    EXPECT_EQ(r.Centre[2], 5.0);
}

TEST_F(AirBlast, GluedJoinedDeadAndModelFreeFacesAreNotTaken) {
    const double pos[3] = {0.5, 0.5, 5};
    BlockElement* e = Elem_Vector[0];
    ElemFace& top = e->Faces[Face_Along(2, 1.0)];
    ContactSpring spring{};
    spring.InContact = 1;
    top.Mut().Springs[0] = &spring;
    SetShockWaveBound(1.0, pos, 0.0, 340.0, 1.0, all, all, all);
    EXPECT_TRUE(Faces().empty()) << "a linked interface spring";
    spring.InContact = 0;
    SetShockWaveBound(1.0, pos, 0.0, 340.0, 1.0, all, all, all);
    EXPECT_EQ(Faces(), std::set<std::string>{"+z"}) << "an unlinked one";
    top.Mut().Springs[0] = nullptr;

    BlockElement other{};
    top.NeighborElem = &other;
    top.NeighborFace = 0;
    SetShockWaveBound(1.0, pos, 0.0, 340.0, 1.0, all, all, all);
    EXPECT_TRUE(Faces().empty()) << "a glued face";
    top.NeighborElem = nullptr;
    top.NeighborFace = -1;

    e->Model = 0;
    SetShockWaveBound(1.0, pos, 0.0, 340.0, 1.0, all, all, all);
    EXPECT_TRUE(Faces().empty()) << "no model";
    e->Model = 1;
    e->IfUsed = 0;
    SetShockWaveBound(1.0, pos, 0.0, 340.0, 1.0, all, all, all);
    EXPECT_TRUE(Faces().empty()) << "dead element";
    e->IfUsed = 1;
}

TEST_F(AirBlast, PressureRisesAndDecaysInsideTheArrivalWindowOnly) {
    // W = 1 kg at R = 1 m above the top (Z = 1, first law): Pm = (0.084 + 0.27 + 0.7) MPa,
    // ta = 0.34 / 340 = 1 ms, T = 0.5 ms and tr = T / 3 (0.0019 is larger). Normal incidence
    // doubles the pressure; node 5 holds a quarter of the unit face.
    const double pos[3] = {0.5, 0.5, 2};
    const double t0 = 0.01, Pm = 1.054e6, ta = 1e-3, T = 5e-4, tr = T / 3, alpha = 0.7;
    SetShockWaveBound(1.0, pos, t0, 340.0, alpha, all, all, all);
    const double scale = 2.0 * 0.25;
    struct Case {
        const char* name;
        double t;  // after the detonation
        double pressure;
    };
    const Case cases[] = {
        {"before the detonation", -0.005, 0.0},
        {"at the detonation", 0.0, 0.0},
        {"before the arrival", 0.9e-3, 0.0},
        {"half way up", ta + tr / 2, Pm / 2},
        {"peak", ta + tr, Pm},
        {"half way down", ta + tr + T / 2, Pm * 0.5 * std::exp(-alpha * 0.5)},
        {"nearly over", ta + tr + 0.99 * T, Pm * 0.01 * std::exp(-alpha * 0.99)},
        {"after the window", 1.7e-3, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Downwards, into the body.
        EXPECT_NEAR(Push_Z(t0 + c.t), -scale * c.pressure, 1e-6 * Pm);
    }
    EXPECT_EQ(Node_Vector[4]->InternalForce()[0], 0.0);
    // The single phase of the solver runs the same step from its cycle slot.
    for (double& f : Node_Vector[4]->InternalForce()) f = 0.0;
    Time_Now = t0 + ta + tr;
    EXPECT_EQ(Stoneva_CalShockWaveBound(), 0);
    EXPECT_NEAR(Node_Vector[4]->InternalForce()[2], scale * Pm, 1e-6 * Pm);
}

TEST_F(AirBlast, ObliqueIncidenceAndFacesTurnedAway) {
    // The charge 1 m from the top centroid at 36.87 degrees from the normal: cos = 0.8.
    const double pos[3] = {0.5 + 0.6, 0.5, 1.8};
    SetShockWaveBound(1.0, pos, 0.0, 340.0, 1.0, all, all, all);
    ASSERT_EQ(Faces(), (std::set<std::string>{"+z", "+x"}));
    const double Pm = 1.054e6, ta = 1e-3, tr = 5e-4 / 3;
    // The +x face lies farther away: its front arrives later, so only the top acts at the peak.
    const double pushTop = Push_Z(ta + tr);
    EXPECT_NEAR(pushTop, -1.8 * Pm * 0.25, 1e-6 * Pm);
    // A face that has turned away from the charge since is not loaded.
    double* n = Elem_Vector[0]->Faces[Face_Along(2, 1.0)].Mut().Frame[2];
    n[2] = -1.0;
    EXPECT_EQ(Push_Z(ta + tr), 0.0);
    n[2] = 1.0;
    // A dead element's faces are skipped.
    Elem_Vector[0]->IfUsed = 0;
    EXPECT_EQ(Push_Z(ta + tr), 0.0);
    Elem_Vector[0]->IfUsed = 1;
}

TEST_F(AirBlast, SecondLawBeyondUnitScaledDistance) {
    // W = 1000 kg at R = 20 m: Z = 2, Pm = (0.038 + 0.06375 + 0.08125) MPa.
    const BlastPulse b = Blast_Pulse(1000.0, 20.0, 340.0);
    EXPECT_NEAR(b.Peak, 1.83e5, 1e-6 * 1.83e5);
    EXPECT_NEAR(b.Arrival, 0.34 * std::pow(20.0, 1.4) / std::pow(1000.0, 0.2) / 340.0, 1e-15);
    EXPECT_NEAR(b.Duration, 5e-4 * std::pow(2.0, 0.72) * std::pow(1000.0, 0.4), 1e-15);
    EXPECT_NEAR(b.Rise, b.Duration / 3.0, 1e-15) << "0.0019 Z^1.3 = 4.7 ms is above T / 3 = 4.4 ms";
    const BlastPulse near = Blast_Pulse(1000.0, 5.0, 340.0);  // Z = 0.5
    EXPECT_NEAR(near.Rise, 0.0019 * std::pow(0.5, 1.3), 1e-15) << "below T / 3 here";
    EXPECT_NEAR(near.Peak, (0.084 / 0.5 + 0.27 / 0.25 + 0.7 / 0.125) * 1e6, 1e-9 * near.Peak);
}

}  // namespace
