#include "kernel/contacts/contact_force_step.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kernel/contacts/contact_laws.h"
#include "kernel/contacts/contact_search.h"
#include "kernel/contacts/joint_model.h"
#include "kernel/core/team_size.h"

namespace {

class ForceStep : public JointModel {
protected:
    void SetUp() override {
        JointModel::SetUp();
        Stacked_Pair(1, JointMaterial{1e10, 1e10, 30.0, 1e5, 1e5});
        lower = Elem_List.first;
        upper = lower->Next;
    }
    BlockElement* lower = nullptr;
    BlockElement* upper = nullptr;
};

// Equal and opposite: the own node takes -F, the target nodes +w F.
TEST_F(ForceStep, SpringForcesActOnBothSidesAndSumToZero) {
    for (BlockNode* n : Group_Nodes(2)) n->DeltDisp()[2] = -1e-6;  // closing
    CalContactForceKernel();
    double total[3] = {0, 0, 0}, upperZ = 0.0;
    for (BlockNode* n : Node_Vector)
        for (int k = 0; k < 3; ++k) total[k] += n->InternalForce()[k];
    for (BlockNode* n : Group_Nodes(2)) upperZ -= n->InternalForce()[2];  // -ForceSum is the applied force
    for (double t : total) EXPECT_NEAR(t, 0.0, 1e-6);
    // 8 springs of 1e10 x 0.25 x 0.5 each, closed by 1e-6: the upper block is pushed up.
    EXPECT_NEAR(upperZ, 8 * 1.25e9 * 1e-6, 1e-3);
}

// The block mechanics clear the springs of an element that drops out through the contacts
// module's hooks: a kill by the out-of-range box zeroes their force state and keeps their
// contact; switching the element's model off also ends their contact and resets their reference.
TEST_F(ForceStep, AnElementThatDropsOutClearsItsSprings) {
    std::vector<ContactSpring*> own;
    for (ContactSpring* s : Spring_Vector)
        if (s->Elem == upper) own.push_back(s);
    ASSERT_EQ(own.size(), 4u);
    const auto load = [&] {
        for (BlockNode* n : Group_Nodes(2)) n->DeltDisp()[2] = -1e-6;  // closing
        CalContactForceKernel();
        for (ContactSpring* s : own) {
            ASSERT_EQ(s->InContact, 1);
            ASSERT_NE(s->Force[2], 0.0);
            ASSERT_NE(s->NormalDisp, 0.0);
            s->RefRelDisp[0] = 1e-3;
        }
    };

    load();
    Elem_Out_Kill = 1;
    const double lowerOnly[6] = {-1, 2, -1, 2, -1, 1};  // the upper centroid lies outside
    for (int i = 0; i < 6; ++i) Elem_Out_Box[i] = lowerOnly[i];
    Elem_Out_Inside = 0;
    Cal_Block_Force();
    ASSERT_EQ(upper->Model, Model_None);
    EXPECT_EQ(lower->Model, 1);
    for (ContactSpring* s : own) {
        EXPECT_EQ(s->Force[0], 0.0);
        EXPECT_EQ(s->Force[2], 0.0);
        EXPECT_EQ(s->NormalDisp, 0.0);
        EXPECT_EQ(s->InContact, 1);
        EXPECT_EQ(s->RefRelDisp[0], 1e-3);
    }

    Elem_Out_Kill = 0;
    upper->Model = 1;
    load();
    Elem_Add_Mass_And_Gravity_To_Nodes(0, upper);
    EXPECT_EQ(upper->Model, Model_None);
    for (ContactSpring* s : own) {
        EXPECT_EQ(s->Force[2], 0.0);
        EXPECT_EQ(s->NormalDisp, 0.0);
        EXPECT_EQ(s->InContact, 0);
        EXPECT_EQ(s->TargetElem, nullptr);
        EXPECT_EQ(s->RefRelDisp[0], 0.0);
    }
}

TEST_F(ForceStep, NulledTargetEndsContactExceptHydroSupport) {
    ContactSpring* hydro = nullptr;
    for (ContactSpring* s : Spring_Vector)
        if (s->Elem == lower) {
            s->Model = 20;
            hydro = s;
            break;
        }
    upper->Model = 0;
    CalContactForceKernel();
    for (ContactSpring* s : Spring_Vector) {
        if (s == hydro) {
            EXPECT_EQ(s->InContact, 1);
        } else if (s->Elem == lower) {
            EXPECT_EQ(s->InContact, 0);
        }
        EXPECT_EQ(s->Force[2], 0.0);
        EXPECT_EQ(s->NormalDisp, 0.0);
    }
}

TEST_F(ForceStep, SiblingsWithEqualNormalsBothKeepTheirContact) {
    ContactSpring* a = Spring_Vector[0];
    ContactSpring* b = Spring_Vector[1];
    a->SiblingCount = b->SiblingCount = 1;
    a->Siblings[0] = b;
    b->Siblings[0] = a;
    b->TargetElem = a->TargetElem;
    b->TargetFace = a->TargetFace;
    DropSiblingContacts();
    EXPECT_EQ(a->InContact, 1);
    EXPECT_EQ(b->InContact, 1);
}

TEST_F(ForceStep, IntactSpringIsNeverReleasedFailedOneIsAfterHalfTolerance) {
    ContactSpring* s = nullptr;
    for (ContactSpring* c : Spring_Vector)
        if (c->Elem == upper) s = c;
    ASSERT_NE(s, nullptr);
    s->Node->Displace()[0] = 1.0;  // slid far
    ReleaseSeparatedSpringContacts();
    EXPECT_EQ(s->InContact, 1);
    s->BrokenTypeNow = 2;
    s->Cohesion = 0.0;
    s->Node->Displace()[0] = 0.4 * Contact_Detect_Tol;
    ReleaseSeparatedSpringContacts();
    EXPECT_EQ(s->InContact, 1);
    s->Node->Displace()[0] = 0.6 * Contact_Detect_Tol;
    ReleaseSeparatedSpringContacts();
    EXPECT_DOUBLE_EQ(s->RefRelDisp[0], 0.6 * Contact_Detect_Tol);
    EXPECT_EQ(s->InContact, 1);  // rebound at once to its previous target, which still faces it
    EXPECT_EQ(s->TargetElem, lower);
}

TEST_F(ForceStep, WaterPressurePushesOpenJointNodesIntoTheirElements) {
    SimpleFSI = 1;
    const double surface[3] = {0, 0, 3}, below[3] = {0, 0, -1};
    for (int k = 0; k < 3; ++k) {
        SimpleFSI_PointA[k] = surface[k];
        SimpleFSI_PointB[k] = below[k];
    }
    SimpleFSI_Dir[0] = SimpleFSI_Dir[1] = 0.0;
    SimpleFSI_Dir[2] = 1.0;
    for (ContactSpring* s : Spring_Vector) s->InContact = 0;
    CalJointWaterPressure();
    for (ContactSpring* s : Spring_Vector) EXPECT_EQ(s->Cohesion, 0.0);
    // Depth 2 at the joint z = 1; p = 9800 h A along each face's outward normal, summed over
    // the face's nodes (area shares sum to the unit face area).
    double up = 0.0, down = 0.0;
    for (BlockNode* n : Group_Nodes(2))
        if (n->Coord0[2] < 1.5) up += n->InternalForce()[2];
    for (BlockNode* n : Group_Nodes(1))
        if (n->Coord0[2] > 0.5) down += n->InternalForce()[2];
    EXPECT_NEAR(up, -9800.0 * 2.0 * 1.0, 1e-6);  // own normal of the upper block's face is -z
    EXPECT_NEAR(down, 9800.0 * 2.0 * 1.0, 1e-6);
}

// A fully jointed brick under a displacement-increment field large enough to break some
// springs, with springs out of contact and a rigid element. The force list is shared out over
// the team and node sums are atomic only on more than one thread: every team size must give
// the same spring states and, up to the order of the node additions, the same node forces.
class JointedBrickForces : public JointModel {
protected:
    struct SpringState {
        double Force[3], Shear1, Shear2, Normal, Cohesion, Tension;
        int32_t TypeNow, TypeInit, BrokenIter, CrackIter;
        int8_t InContact;
        BlockElement* Target;
        int32_t TargetFace;
        double Weights[4];
    };

    void SetUp() override {
        JointModel::SetUp();
        Build();
    }

    void Build() {
        Brick(4, 3, 3, 4, 3, 3);
        If_Find_Contact_OBT = 1;
        joint_face_groupLU(1, 1);
        Update_Mesh_After_Joint_Cutting();
        Elastic_Blocks(1e9, 0.25, 2000.0);
        jmodel(2);
        jprop(JointMaterial{1e10, 1e10, 30.0, 1e4, 1e4});
        Iter_Now = 7;
        // Each node of a joint moves on its own, so the joints open, close and slide.
        for (BlockNode* n : Node_Vector)
            for (int k = 0; k < 3; ++k) n->DeltDisp()[k] = 2e-6 * std::sin(0.37 * n->Id + 1.1 * k);
        for (std::size_t i = 0; i < Spring_Vector.size(); i += 7) {
            Spring_Vector[i]->InContact = 0;
            Spring_Vector[i]->ShearDisp1 = Spring_Vector[i]->NormalDisp = 1e-3;
        }
        rigid = Elem_Vector[5];
        rigid->IfRigid = 1;
        for (ContactSpring* s : Spring_Vector)
            if (s->Elem == rigid) s->NormalDisp = 2e-3;
        before = Save();
    }

    static std::vector<SpringState> Save() {
        std::vector<SpringState> out;
        for (const ContactSpring* s : Spring_Vector) {
            SpringState v;
            for (int k = 0; k < 3; ++k) v.Force[k] = s->Force[k];
            v.Shear1 = s->ShearDisp1;
            v.Shear2 = s->ShearDisp2;
            v.Normal = s->NormalDisp;
            v.Cohesion = s->Cohesion;
            v.Tension = s->Tension;
            v.TypeNow = s->BrokenTypeNow;
            v.TypeInit = s->BrokenTypeInit;
            v.BrokenIter = s->BrokenIter;
            v.CrackIter = s->CrackIter;
            v.InContact = s->InContact;
            v.Target = s->TargetElem;
            v.TargetFace = s->TargetFace;
            for (int j = 0; j < 4; ++j) v.Weights[j] = s->Weights[j];
            out.push_back(v);
        }
        return out;
    }

    void Restore() const {
        for (std::size_t i = 0; i < Spring_Vector.size(); ++i) {
            ContactSpring* s = Spring_Vector[i];
            const SpringState& v = before[i];
            for (int k = 0; k < 3; ++k) s->Force[k] = v.Force[k];
            s->ShearDisp1 = v.Shear1;
            s->ShearDisp2 = v.Shear2;
            s->NormalDisp = v.Normal;
            s->Cohesion = v.Cohesion;
            s->Tension = v.Tension;
            s->BrokenTypeNow = v.TypeNow;
            s->BrokenTypeInit = v.TypeInit;
            s->BrokenIter = v.BrokenIter;
            s->CrackIter = v.CrackIter;
            s->InContact = v.InContact;
            s->TargetElem = v.Target;
            s->TargetFace = v.TargetFace;
            for (int j = 0; j < 4; ++j) s->Weights[j] = v.Weights[j];
        }
        for (BlockNode* n : Node_Vector)
            n->InternalForce()[0] = n->InternalForce()[1] = n->InternalForce()[2] = 0.0;
    }

    static std::vector<double> Node_Forces() {
        std::vector<double> out;
        for (const BlockNode* n : Node_Vector)
            out.insert(out.end(), n->InternalForce(), n->InternalForce() + 3);
        return out;
    }

    // The spring states as one thread left them and its node forces up to the order of the
    // node additions.
    static void Expect_Results_Of_One_Thread(const std::vector<SpringState>& one,
                                             const std::vector<double>& oneNodes) {
        const std::vector<SpringState> many = Save();
        ASSERT_EQ(many.size(), one.size());
        for (std::size_t i = 0; i < many.size(); ++i) {
            for (int k = 0; k < 3; ++k) EXPECT_EQ(many[i].Force[k], one[i].Force[k]);
            EXPECT_EQ(many[i].Shear1, one[i].Shear1);
            EXPECT_EQ(many[i].Shear2, one[i].Shear2);
            EXPECT_EQ(many[i].Normal, one[i].Normal);
            EXPECT_EQ(many[i].Tension, one[i].Tension);
            EXPECT_EQ(many[i].TypeNow, one[i].TypeNow);
            EXPECT_EQ(many[i].BrokenIter, one[i].BrokenIter);
            EXPECT_EQ(many[i].InContact, one[i].InContact);
        }
        double largest = 0.0;
        for (double f : oneNodes) largest = std::max(largest, std::fabs(f));
        const std::vector<double> nodes = Node_Forces();
        ASSERT_EQ(nodes.size(), oneNodes.size());
        for (std::size_t i = 0; i < nodes.size(); ++i) EXPECT_NEAR(nodes[i], oneNodes[i], 1e-12 * largest);
    }

    BlockElement* rigid = nullptr;
    std::vector<SpringState> before;
};

TEST_F(JointedBrickForces, EveryTeamSizeGivesTheSameSpringStatesAndNodeForces) {
    omp_set_num_threads(1);
    CalContactForceKernel();
    const std::vector<SpringState> one = Save();
    const std::vector<double> oneNodes = Node_Forces();
    int failed = 0, listed = 0;
    double largest = 0.0;
    for (std::size_t i = 0; i < one.size(); ++i) {
        const ContactSpring* s = Spring_Vector[i];
        const bool inList = before[i].InContact == 1 && s->Elem != rigid;
        listed += inList;
        failed += one[i].BrokenIter == Iter_Now;
        if (!inList) {  // left out of the list: displacements cleared, force kept
            EXPECT_EQ(one[i].Shear1, 0.0);
            EXPECT_EQ(one[i].Normal, 0.0);
            EXPECT_EQ(one[i].Force[2], before[i].Force[2]);
        }
    }
    for (double f : oneNodes) largest = std::max(largest, std::fabs(f));
    ASSERT_GT(failed, 0);       // the field breaks some springs ...
    ASSERT_LT(failed, listed);  // ... not all
    ASSERT_GT(largest, 0.0);
    for (int threads : {2, 3, 7}) {
        SCOPED_TRACE(threads);
        Restore();
        omp_set_num_threads(threads);
        CalContactForceKernel();
        Expect_Results_Of_One_Thread(one, oneNodes);
    }
}

// The force loop over the step's own force list (in contact, not on a rigid element) gives
// the listed springs and the nodes what the step gives, on one thread and on a team.
TEST_F(JointedBrickForces, ForceLoopOverTheStepsListGivesTheStepsForces) {
    omp_set_num_threads(1);
    CalContactForceKernel();
    const std::vector<SpringState> step = Save();
    const std::vector<double> stepNodes = Node_Forces();
    std::vector<int32_t> list;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i].InContact == 1 && Spring_Vector[i]->Elem != rigid)
            list.push_back(static_cast<int32_t>(i));
    ASSERT_GT(list.size(), 16u);  // longer than the loads ahead
    double largest = 0.0;
    for (double f : stepNodes) largest = std::max(largest, std::fabs(f));
    for (int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        Restore();
        omp_set_num_threads(threads);
        CalSpringForceLoop(list);
        const std::vector<SpringState> got = Save();
        for (int32_t i : list) {
            for (int k = 0; k < 3; ++k) EXPECT_EQ(got[i].Force[k], step[i].Force[k]);
            EXPECT_EQ(got[i].Normal, step[i].Normal);
            EXPECT_EQ(got[i].BrokenIter, step[i].BrokenIter);
        }
        const std::vector<double> nodes = Node_Forces();
        for (std::size_t i = 0; i < nodes.size(); ++i) EXPECT_NEAR(nodes[i], stepNodes[i], 1e-12 * largest);
    }
}

// Changes to the springs between cycles. A team first runs the saved springs, then the
// changed ones twice; each cycle must give what one thread gives on the changed springs.
struct SpringChange {
    const char* Name;
    void (*Apply)(const BlockElement* rigid);
};

// The springs of the force list in the saved state.
std::vector<ContactSpring*> Listed(const BlockElement* rigid) {
    std::vector<ContactSpring*> out;
    for (ContactSpring* s : Spring_Vector)
        if (s->Active == 1 && s->InContact == 1 && s->Elem != rigid) out.push_back(s);
    return out;
}

const SpringChange Spring_Changes[] = {
    {"Unchanged", [](const BlockElement*) {}},
    // Springs spread over every thread's share act on the target face of the first one.
    {"SpringsAcrossTheListTakeOneTargetFace",
     [](const BlockElement* rigid) {
         const std::vector<ContactSpring*> list = Listed(rigid);
         const ContactSpring* first = list.front();
         const std::size_t step = list.size() / 9;
         for (std::size_t i = step; i < list.size(); i += step) {
             list[i]->TargetElem = first->TargetElem;
             list[i]->TargetFace = first->TargetFace;
             for (int j = 0; j < 4; ++j) list[i]->Weights[j] = first->Weights[j];
         }
     }},
    // The weight passes to the next node of the same target face.
    {"TargetWeightsMoveToAnotherFaceNode",
     [](const BlockElement* rigid) {
         const std::vector<ContactSpring*> list = Listed(rigid);
         for (std::size_t i = 0; i < list.size(); i += 5) {
             double* w = list[i]->Weights;
             const int n = list[i]->TargetElem->Faces[list[i]->TargetFace].NodeCount;
             const double first = w[0];
             for (int j = 0; j + 1 < n; ++j) w[j] = w[j + 1];
             w[n - 1] = first;
         }
     }},
    {"SomeSpringsLeaveContact",
     [](const BlockElement* rigid) {
         const std::vector<ContactSpring*> list = Listed(rigid);
         for (std::size_t i = 3; i < list.size(); i += 11) list[i]->InContact = 0;
     }},
};

class JointedBrickChanges : public JointedBrickForces, public ::testing::WithParamInterface<SpringChange> {};

TEST_P(JointedBrickChanges, TeamsGiveWhatOneThreadGives) {
    const SpringChange& change = GetParam();
    Restore();
    change.Apply(rigid);
    omp_set_num_threads(1);
    CalContactForceKernel();
    const std::vector<SpringState> one = Save();
    const std::vector<double> oneNodes = Node_Forces();
    for (int threads : {3, 7}) {
        SCOPED_TRACE(threads);
        Restore();
        omp_set_num_threads(threads);
        CalContactForceKernel();
        for (int cycle = 0; cycle < 2; ++cycle) {
            SCOPED_TRACE(cycle);
            Restore();
            change.Apply(rigid);
            CalContactForceKernel();
            Expect_Results_Of_One_Thread(one, oneNodes);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, JointedBrickChanges, ::testing::ValuesIn(Spring_Changes),
                         [](const ::testing::TestParamInfo<SpringChange>& info) {
                             return std::string(info.param.Name);
                         });

// A user interface law that counts its calls per spring and per thread and holds up thread 0
// at its first call: the other threads must take over thread 0's share of the force list, and
// every spring must still get exactly one force.
struct Held_Up_Law {
    static inline std::unique_ptr<std::atomic<int>[]> Calls;
    static inline std::atomic<int> Thread_Calls[64];
    static inline std::atomic<bool> Held{false};

    static bool Law(int32_t id, const double*, double acc[3], const bool*, const double* area, const double*,
                    double force[3], int32_t* type, bool*, double*) {
        Calls[static_cast<std::size_t>(id)].fetch_add(1);
        const int t = omp_get_thread_num();
        Thread_Calls[t].fetch_add(1);
        if (t == 0 && omp_get_num_threads() > 1 && !Held.exchange(true))
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        for (int k = 0; k < 3; ++k) force[k] = -1e9 * acc[k] * *area;
        *type = 0;
        return true;
    }
};

TEST_F(JointedBrickForces, AHeldUpThreadsShareIsTakenByTheOthersAndEverySpringGetsOneForce) {
    int32_t largestId = 0;
    for (ContactSpring* s : Spring_Vector) {
        s->Model = 1024;
        largestId = std::max(largestId, s->Id);
    }
    Held_Up_Law::Calls.reset(new std::atomic<int>[static_cast<std::size_t>(largestId) + 1]);
    const auto clear = [&] {
        for (int32_t i = 0; i <= largestId; ++i) Held_Up_Law::Calls[static_cast<std::size_t>(i)] = 0;
        for (std::atomic<int>& c : Held_Up_Law::Thread_Calls) c = 0;
        Held_Up_Law::Held = false;
    };
    const UserInterfaceLawFn loadedLaw = Replace_Interface_Law_Slot_For_Test(&Held_Up_Law::Law);
    // A few hundred springs: below the team threshold of a run, so the test lowers it.
    struct Lowered {
        Lowered() { kelmor::Team_Threshold_Divisor = 16; }
        ~Lowered() { kelmor::Team_Threshold_Divisor = 1; }
    } lowered;
    omp_set_num_threads(1);
    clear();
    CalContactForceKernel();
    const std::vector<SpringState> one = Save();
    const std::vector<double> oneNodes = Node_Forces();
    int listed = 0;
    for (std::size_t i = 0; i < Spring_Vector.size(); ++i)
        listed += before[i].InContact == 1 && Spring_Vector[i]->Elem != rigid;
    ASSERT_GT(listed, 200);
    for (int threads : {3, 4}) {
        SCOPED_TRACE(threads);
        Restore();
        omp_set_num_threads(threads);
        clear();
        CalContactForceKernel();
        for (std::size_t i = 0; i < Spring_Vector.size(); ++i) {
            const ContactSpring* s = Spring_Vector[i];
            const bool inList = before[i].InContact == 1 && s->Elem != rigid;
            EXPECT_EQ(Held_Up_Law::Calls[static_cast<std::size_t>(s->Id)].load(), inList ? 1 : 0)
                << "spring " << i;
        }
        // Thread 0 slept through its first spring; the others took most of its part.
        EXPECT_LT(Held_Up_Law::Thread_Calls[0].load(), listed / threads);
        Expect_Results_Of_One_Thread(one, oneNodes);
    }
    Replace_Interface_Law_Slot_For_Test(loadedLaw);
}

// On a busy machine the team is smaller than the thread count (the free cores): its threads walk
// the parts of the whole count between them, every spring gets one force, from no thread beyond
// the team, and the results are those of one thread.
TEST_F(JointedBrickForces, ATeamCappedByTheFreeCoresWalksEveryPartAndGivesWhatOneThreadGives) {
    int32_t largestId = 0;
    for (ContactSpring* s : Spring_Vector) {
        s->Model = 1024;
        largestId = std::max(largestId, s->Id);
    }
    Held_Up_Law::Calls.reset(new std::atomic<int>[static_cast<std::size_t>(largestId) + 1]);
    const auto clear = [&] {
        for (int32_t i = 0; i <= largestId; ++i) Held_Up_Law::Calls[static_cast<std::size_t>(i)] = 0;
        for (std::atomic<int>& c : Held_Up_Law::Thread_Calls) c = 0;
        Held_Up_Law::Held = true;  // nobody held up
    };
    const UserInterfaceLawFn loadedLaw = Replace_Interface_Law_Slot_For_Test(&Held_Up_Law::Law);
    struct Lowered {
        Lowered() { kelmor::Team_Threshold_Divisor = 16; }
        ~Lowered() {
            kelmor::Team_Threshold_Divisor = 1;
            kelmor::Team_Free_Threads = kelmor::Team_Unlimited;
        }
    } lowered;
    omp_set_num_threads(1);
    clear();
    CalContactForceKernel();
    const std::vector<SpringState> one = Save();
    const std::vector<double> oneNodes = Node_Forces();
    for (int free : {2, 3}) {
        SCOPED_TRACE(free);
        kelmor::Team_Free_Threads = free;
        for (int cycle = 0; cycle < 2; ++cycle) {  // the slot map is built in the first
            SCOPED_TRACE(cycle);
            Restore();
            omp_set_num_threads(5);
            clear();
            CalContactForceKernel();
            for (std::size_t i = 0; i < Spring_Vector.size(); ++i) {
                const ContactSpring* s = Spring_Vector[i];
                const bool inList = before[i].InContact == 1 && s->Elem != rigid;
                EXPECT_EQ(Held_Up_Law::Calls[static_cast<std::size_t>(s->Id)].load(), inList ? 1 : 0)
                    << "spring " << i;
            }
            for (int t = free; t < 5; ++t)
                EXPECT_EQ(Held_Up_Law::Thread_Calls[t].load(), 0) << "thread " << t;
            Expect_Results_Of_One_Thread(one, oneNodes);
        }
    }
    Replace_Interface_Law_Slot_For_Test(loadedLaw);
}

// The same model built again has new springs and nodes but the same force list.
TEST_F(JointedBrickForces, ATeamGivesWhatOneThreadGivesOnTheModelBuiltAgain) {
    omp_set_num_threads(1);
    CalContactForceKernel();
    const std::vector<SpringState> one = Save();
    const std::vector<double> oneNodes = Node_Forces();
    Restore();
    omp_set_num_threads(3);
    CalContactForceKernel();
    TearDown();
    JointModel::SetUp();
    for (int i = 0; i < 5; ++i) BlockNode_New();  // the new nodes take other records than the old ones
    Build();
    omp_set_num_threads(3);
    CalContactForceKernel();
    Expect_Results_Of_One_Thread(one, oneNodes);
}

// Spring_Vector changes between team cycles (springs leave it, come back, change places); teams
// walk it in a kept spatial order that is renewed some cycles after a change. Every team cycle,
// before and after the renewal, must give what one thread gives on the changed vector.
struct VectorChange {
    const char* Name;
    std::vector<ContactSpring*> (*Make)(const std::vector<ContactSpring*>& all);
};

const VectorChange Vector_Changes[] = {
    {"EveryFifthSpringLeaves",
     [](const std::vector<ContactSpring*>& all) {
         std::vector<ContactSpring*> out;
         for (std::size_t i = 0; i < all.size(); ++i)
             if (i % 5 != 2) out.push_back(all[i]);
         return out;
     }},
    {"AllSpringsBack", [](const std::vector<ContactSpring*>& all) { return all; }},
    {"SameSpringsReversed",
     [](const std::vector<ContactSpring*>& all) {
         return std::vector<ContactSpring*>(all.rbegin(), all.rend());
     }},
    {"FirstHalfOnly",
     [](const std::vector<ContactSpring*>& all) {
         const auto half = static_cast<std::ptrdiff_t>(all.size() / 2);
         return std::vector<ContactSpring*>(all.begin(), all.begin() + half);
     }},
};

TEST_F(JointedBrickForces, TeamsFollowSpringVectorChangesBeforeAndAfterTheOrderIsRenewed) {
    const std::vector<ContactSpring*> all = Spring_Vector;
    omp_set_num_threads(3);
    CalContactForceKernel();  // the order of the whole vector
    for (const VectorChange& change : Vector_Changes) {
        SCOPED_TRACE(change.Name);
        const std::vector<ContactSpring*> changed = change.Make(all);
        Spring_Vector = all;
        Restore();
        Spring_Vector = changed;
        omp_set_num_threads(1);
        CalContactForceKernel();
        const std::vector<SpringState> one = Save();
        const std::vector<double> oneNodes = Node_Forces();
        omp_set_num_threads(3);
        for (long cycle = 0; cycle < Spring_Order_Renew_Interval + 2; ++cycle) {
            Spring_Vector = all;
            Restore();
            Spring_Vector = changed;
            CalContactForceKernel();
            if (cycle < 2 || cycle + 3 > Spring_Order_Renew_Interval) {
                SCOPED_TRACE(cycle);
                Expect_Results_Of_One_Thread(one, oneNodes);
            }
        }
    }
    Spring_Vector = all;
}
}  // namespace
