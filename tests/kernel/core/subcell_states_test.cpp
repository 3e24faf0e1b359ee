// Sub-cell model and user states exist only where a law or a restore leaves one nonzero: the
// cycles of elastic and Mohr-Coulomb models keep none, a law that keeps states gets them from
// its first nonzero write, and a dump gives them back so that the run goes on as if never saved.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/law_table.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/state_dump.h"
#include "kernel/solver/state_files.h"
#include "kernel_fixture.h"
#include "physics/block_mesh.h"

namespace {

namespace fs = std::filesystem;

std::vector<char> Read_File(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

int Elements_With_States() {
    int n = 0;
    for (const BlockElement* e = Elem_List.first; e; e = e->Next) n += Has_SubCell_States(e) ? 1 : 0;
    return n;
}

// A law with memory: elastic, with the stress relaxed by the accumulated absolute volumetric
// strain increment (ModelState[0]); it counts its updates in UserState[2] and writes nothing
// while the point has not been strained.
void Law_With_Memory(StressPoint& p) {
    Elastic_Step(p.L, p.DeltStrain, p.DeltStress, p.Strain, p.Stress, p.Elem);
    const double dv = p.DeltStrain[0] + p.DeltStrain[1] + p.DeltStrain[2];
    if (dv == 0.0 && p.ModelState[0] == 0.0) return;
    p.ModelState[0] += std::fabs(dv);
    p.UserState[2] += 1.0;
    const double relax = 1.0 / (1.0 + 1e3 * p.ModelState[0]);
    for (int i = 0; i < 6; ++i) p.Stress[i] *= relax;
}

class SubCellStates : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        testing::internal::CaptureStdout();
        Bind();
        testing::internal::GetCapturedStdout();
        dir = fs::temp_directory_path() / ("tovrix_subcell_states_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        threads = omp_get_max_threads();
        omp_set_num_threads(1);
        Time_Step = 1e-4;
        If_Virtural_Mass = 0;
    }
    void TearDown() override {
        Replace_Constitutive_Law_Slot_For_Test(Model_Custom, nullptr);
        omp_set_num_threads(threads);
        mesh.reset();
        fs::remove_all(dir);
        FreshKernel::TearDown();
    }

    // A box of hexahedra (or tetrahedra) on a fixed base under gravity, of the given model.
    void Make_Box(int model, bool tets = false) {
        mesh.reset();
        mesh = physmesh::Box(2, 2, 2, 1.0, tets);
        testmesh::MeshBuilder::Elastic(1e8, 0.25, 2000.0, model);
        for (BlockElement* e = Elem_List.first; e; e = e->Next) {
            e->Cohesion = e->MatCold().Cohesion0 = 10.0;
            e->Tension = e->MatCold().Tension0 = 1.0;
            e->FrictionAngle = e->MatCold().FrictionAngle0 = 30.0;
        }
        for (BlockNode* n : Node_Vector) {
            if (n->Coord0[2] < 1e-9) n->IfFixVel()[0] = n->IfFixVel()[1] = n->IfFixVel()[2] = 1;
            n->GravityForce()[2] = -9.81 * n->Mass();
            n->LocalDamp() = 0.8;
        }
        Iter_Now = 0;
        Time_Now = 0;
    }
    void Cycles(int n) {
        for (int i = 0; i < n; ++i) physmesh::Cycle();
    }
    std::vector<char> Dump(const char* name) {
        EXPECT_EQ(save((dir / name).c_str()), 0);
        return Read_File(dir / name);
    }
    int Restore(const char* name) {
        testing::internal::CaptureStdout();
        const int r = restore((dir / name).c_str());
        testing::internal::GetCapturedStdout();
        return r;
    }

    fs::path dir;
    int threads = 1;
    std::unique_ptr<testmesh::MeshBuilder> mesh;
};

// Elastic and Mohr-Coulomb boxes (the latter yielding) hold no state arrays after their cycles,
// nor after a save and restore of their zero states.
TEST_F(SubCellStates, ElasticAndMohrCoulombCyclesKeepNone) {
    struct Case {
        int model;
        bool tets;
    };
    for (Case c :
         {Case{Model_Linear, false}, Case{Model_Linear, true}, Case{Model_MC, false}, Case{Model_MC, true}}) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << " tets " << c.tets);
        Make_Box(c.model, c.tets);
        Cycles(30);
        if (c.model == Model_MC) {
            int yielded = 0;
            for (const BlockElement* e = Elem_List.first; e; e = e->Next) yielded += e->State != 0 ? 1 : 0;
            EXPECT_GT(yielded, 0);
        }
        EXPECT_EQ(Elements_With_States(), 0);
        for (const BlockElement* e = Elem_List.first; e; e = e->Next)
            for (int k = 0; k < 6; ++k) {
                EXPECT_EQ(e->ModelStateMean[k], 0.0);
                EXPECT_EQ(SubCell_User_State(e, e->TotalSubCell - 1)[k], 0.0);
            }
        Dump("zero.sav");
        ASSERT_EQ(Restore("zero.sav"), 0);
        Cycles(2);
        EXPECT_EQ(Elements_With_States(), 0);
    }
}

// A law's first nonzero state, in one sub-cell of one element, makes that element's states; the
// other sub-cells read zeros and the element shows the mean.
TEST_F(SubCellStates, FirstNonzeroWriteMakesTheElementsStates) {
    Make_Box(Model_Custom);
    BlockElement* target = Elem_List.first->Next;
    static BlockElement* Target;
    Target = target;
    Replace_Constitutive_Law_Slot_For_Test(Model_Custom, [](StressPoint& p) {
        Elastic_Step(p.L, p.DeltStrain, p.DeltStress, p.Strain, p.Stress, p.Elem);
        EXPECT_EQ(p.UserState[1],
                  p.Elem == Target && p.SubCell == 3 && Iter_Now > 3 ? 0.5 * (Iter_Now - 3) : 0.0);
        if (p.Elem == Target && p.SubCell == 3 && Iter_Now >= 3) p.UserState[1] += 0.5;
    });
    Cycles(3);
    EXPECT_EQ(Elements_With_States(), 0);
    Cycles(3);
    EXPECT_EQ(Elements_With_States(), 1);
    ASSERT_TRUE(Has_SubCell_States(target));
    for (int32_t s = 0; s < target->TotalSubCell; ++s) {
        EXPECT_EQ(SubCell_User_State(target, s)[1], s == 3 ? 1.5 : 0.0) << s;
        EXPECT_EQ(SubCell_Model_State(target, s)[1], 0.0) << s;
    }
    EXPECT_EQ(target->UserDefElemValue[1], 1.5 / target->TotalSubCell);
}

// A model whose law keeps states, saved part-way: the restored run repeats the cycles of the run
// that went straight on, to the last bit, whether the states are restored into elements that
// hold them or into a fresh model that holds none.
TEST_F(SubCellStates, RestoredStatesContinueAsTheUnsavedRun) {
    for (bool fresh : {false, true}) {
        SCOPED_TRACE(fresh);
        Make_Box(Model_Custom);
        Replace_Constitutive_Law_Slot_For_Test(Model_Custom, &Law_With_Memory);
        Cycles(20);
        ASSERT_GT(Elements_With_States(), 0);
        Dump("at20.sav");
        Cycles(30);
        const std::vector<char> straight = Dump("straight.sav");
        std::vector<double> accel;
        for (BlockNode* n = Node_List.first; n; n = n->Next)
            accel.insert(accel.end(), n->Acceleration(), n->Acceleration() + 3);

        if (fresh) {
            Make_Box(Model_Custom);
            ASSERT_EQ(Elements_With_States(), 0);
        }
        ASSERT_EQ(Restore("at20.sav"), 0);
        EXPECT_GT(Elements_With_States(), 0);
        Cycles(30);
        EXPECT_TRUE(Dump("again.sav") == straight);
        std::vector<double> again;
        for (BlockNode* n = Node_List.first; n; n = n->Next)
            again.insert(again.end(), n->Acceleration(), n->Acceleration() + 3);
        EXPECT_EQ(again, accel);
    }
}

}  // namespace
