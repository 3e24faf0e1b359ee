// State dump of the contacts: the broken-face log and the active springs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "kernel/contacts/contact_spring.h"
#include "kernel/contacts/joint_model.h"
#include "kernel/core/modules.h"
#include "kernel/core/state_dump.h"
#include "kernel/solver/state_files.h"
#include "kernel/state_file_check.h"

namespace {

namespace fs = std::filesystem;

// Every dumped field of one spring (no padding, so that images compare bytewise).
struct SpringImage {
    double refRel[3], local[3], force[3], material[7], integrity[2], weights[4], udm[6];
    double rdWeights[3], rdForce[3], rdFrame[9];
    int32_t model, brokenNow, brokenIter, brokenInit, crackIter, targetId, targetFace;
    int32_t inContact, rdContact, rdFacet, rdNext, rdFace, rdState, spare;

    static SpringImage Of(const ContactSpring& s) {
        SpringImage m{};
        m.model = s.Model;
        m.brokenNow = s.BrokenTypeNow;
        m.brokenIter = s.BrokenIter;
        m.brokenInit = s.BrokenTypeInit;
        m.crackIter = s.CrackIter;
        m.inContact = s.InContact;
        m.targetId = s.TargetElem ? s.TargetElem->Id : 0;
        m.targetFace = s.TargetFace;
        std::copy(s.RefRelDisp, s.RefRelDisp + 3, m.refRel);
        m.local[0] = s.ShearDisp1;
        m.local[1] = s.ShearDisp2;
        m.local[2] = s.NormalDisp;
        std::copy(s.Force, s.Force + 3, m.force);
        const double material[7] = {s.Kn,      s.Ks,          s.Friction,    s.Cohesion,
                                    s.Tension, s.FracEnergyI, s.FracEnergyII};
        std::copy(material, material + 7, m.material);
        m.integrity[0] = s.Jssdm ? s.Jssdm->NormalIntegrity : -1.0;
        m.integrity[1] = s.Jssdm ? s.Jssdm->ShearIntegrity : -1.0;
        std::copy(s.Weights, s.Weights + 4, m.weights);
        std::copy(s.UdmP, s.UdmP + 6, m.udm);
        m.rdContact = s.RdContact;
        std::copy(s.RdWeights, s.RdWeights + 3, m.rdWeights);
        std::copy(s.RdForce, s.RdForce + 3, m.rdForce);
        std::copy(s.RdFrame, s.RdFrame + 9, m.rdFrame);
        m.rdFacet = s.RdFacet;
        m.rdNext = s.RdFacetNext;
        m.rdFace = s.RdFace;
        m.rdState = s.RdState;
        return m;
    }
    bool operator==(const SpringImage& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};

static_assert(sizeof(SpringImage) == 43 * 8 + 14 * 4, "padding in SpringImage");

std::vector<SpringImage> Images() {
    std::vector<SpringImage> all;
    for (const ContactSpring* s = Spring_List.first; s; s = s->Next) all.push_back(SpringImage::Of(*s));
    return all;
}

// Distinct values in every dumped field of spring k; its target is the face `face` of `target`.
void Fill(ContactSpring* s, int k, BlockElement* target, int32_t face) {
    const double b = 10.0 * (k + 1);
    s->Model = 1 + k % 11;
    s->BrokenTypeNow = k % 4;
    s->BrokenIter = 100 + k;
    s->BrokenTypeInit = (k + 1) % 4;
    s->CrackIter = 200 + k;
    for (int i = 0; i < 3; ++i) {
        s->RefRelDisp[i] = b + 0.1 * i;
        s->Force[i] = -b - 0.2 * i;
        s->RdWeights[i] = b + 0.3 * i;
        s->RdForce[i] = b + 0.4 * i;
    }
    s->ShearDisp1 = b + 0.5;
    s->ShearDisp2 = b + 0.6;
    s->NormalDisp = -b - 0.7;
    s->Kn = b * 1e9;
    s->Ks = b * 5e8;
    s->Friction = 0.01 * b;
    s->Cohesion = b * 1e3;
    s->Tension = b * 2e3;
    s->FracEnergyI = b + 0.8;
    s->FracEnergyII = b + 0.9;
    if (s->Jssdm) {
        s->Jssdm->NormalIntegrity = 0.5 + 0.01 * k;
        s->Jssdm->ShearIntegrity = 0.25 + 0.01 * k;
    }
    s->InContact = 1;
    s->TargetElem = target;
    s->TargetFace = face;
    for (int i = 0; i < 4; ++i) s->Weights[i] = 0.25 + 0.01 * i + 0.001 * k;
    for (int i = 0; i < 6; ++i) s->UdmP[i] = b + i;
    for (int i = 0; i < 9; ++i) s->RdFrame[i] = b + 0.01 * i;
    s->RdContact = 1;
    s->RdFacet = k;
    s->RdFacetNext = k + 1;
    s->RdFace = 2 * k;
    s->RdState = k % 3;
}

class ContactDump : public JointModel {
protected:
    void SetUp() override {
        JointModel::SetUp();
        path_ = (fs::temp_directory_path() / ("tovrix_contact_dump_" + std::to_string(::getpid()) + ".sav"))
                    .string();
        If_Rep_Mat_When_Rest = 1;
        Config_JSSDM = 1;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove(path_, ec);
        Config_JSSDM = 0;
        JointModel::TearDown();
    }

    // Two unit cubes side by side along x, elastic, with nothing broken.
    static void Pair() {
        Brick(2, 1, 1, 2, 1, 1);
        Elastic_Blocks(1e9, 0.25, 2000.0);
        Dynamic(1e-4);
    }
    static BlockElement* First() { return Elem_List.first; }
    static BlockElement* Second() { return Elem_List.first->Next; }
    static int32_t Face_Toward(const BlockElement* e, double nx) {
        for (int32_t f = 0; f < e->TotalFace; ++f)
            if (std::fabs(e->Faces[f].Frame()[2][0] - nx) < 1e-9) return f;
        return -1;
    }

    // The facing faces of the pair broken at run time, every spring filled with values of its own.
    static void Break_Between() {
        BlockElement *a = First(), *b = Second();
        const int32_t fa = Face_Toward(a, 1.0), fb = Face_Toward(b, -1.0);
        BreakElementFace(a, fa);
        BreakElementFace(b, fb);
        int k = 0;
        for (ContactSpring* s = Spring_List.first; s; s = s->Next, ++k)
            s->Elem == a ? Fill(s, k, b, fb) : Fill(s, k, a, fa);
    }

    std::vector<char> Bytes() const {
        std::ifstream in(path_, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    }
    void Write(const std::vector<char>& bytes) const {
        std::ofstream(path_, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
    }

    std::string path_;
};

// Layout of one spring record with the joint-damage values and a target; the blocks after the
// springs in a model without bars, particles, links, transfer faces and gas.
constexpr std::size_t Spring_Record = 4 + 4 + 1 + 3 * 24 + 7 * 8 + 3 * 4 + 2 * 8 + (4 + 4 + 32) + 152 + 48;
constexpr std::size_t Tail = 4 + 8 + 8 + 4;

TEST_F(ContactDump, BrokenFacesBreakAgainInAFreshModelAndGetTheirSpringsBack) {
    Pair();
    Break_Between();
    ASSERT_EQ(Total_Spring_Num, 8);
    const std::vector<SpringImage> saved = Images();
    const std::vector<int32_t> log = BrokenFaceElems;
    ASSERT_EQ(save(path_.c_str()), 0);
    // The spring block holds the eight records, closed by the empty blocks of the other modules.
    const std::vector<char> bytes = Bytes();
    ASSERT_GT(bytes.size(), 8 * Spring_Record + Tail);

    kelmor::Kernel_Modules().RunClearAll();
    Config_JSSDM = 1;
    Pair();
    ASSERT_EQ(Total_Spring_Num, 0);
    ASSERT_EQ(restore(path_.c_str()), 0);

    EXPECT_EQ(Total_Spring_Num, 8);
    EXPECT_EQ(Spring_Vector.size(), 8u);
    EXPECT_EQ(First()->Faces[Face_Toward(First(), 1.0)].IfBroken, 1);
    EXPECT_EQ(Second()->Faces[Face_Toward(Second(), -1.0)].IfFree, 1);
    EXPECT_EQ(First()->IfFaceBroken, 1);
    const std::vector<SpringImage> restored = Images();
    ASSERT_EQ(restored.size(), saved.size());
    for (std::size_t k = 0; k < saved.size(); ++k) EXPECT_TRUE(restored[k] == saved[k]) << "spring " << k + 1;
    // Both faces are logged, once as read and once more as broken again.
    EXPECT_EQ(BrokenFaceElems.size(), 2 * log.size());
}

TEST_F(ContactDump, RestoreIntoTheSavedModelBreaksNothingNewAndResetsTheSprings) {
    Pair();
    Break_Between();
    const std::vector<SpringImage> saved = Images();
    ASSERT_EQ(save(path_.c_str()), 0);
    const std::size_t logSize = BrokenFaceElems.size();
    int k = 0;
    for (ContactSpring* s = Spring_List.first; s; s = s->Next) Fill(s, 50 + k++, nullptr, -1);
    for (ContactSpring* s = Spring_List.first; s; s = s->Next) s->InContact = 0;

    ASSERT_EQ(restore(path_.c_str()), 0);
    EXPECT_EQ(Total_Spring_Num, 8);
    EXPECT_EQ(BrokenFaceElems.size(), logSize);  // the faces are open: nothing is broken again
    const std::vector<SpringImage> restored = Images();
    for (std::size_t i = 0; i < saved.size(); ++i) EXPECT_TRUE(restored[i] == saved[i]) << "spring " << i + 1;
}

TEST_F(ContactDump, MaterialOfTheSpringsIsKeptUnlessReplacementIsOn) {
    Pair();
    Break_Between();
    const std::vector<SpringImage> saved = Images();
    ASSERT_EQ(save(path_.c_str()), 0);
    for (ContactSpring* s = Spring_List.first; s; s = s->Next) {
        s->Kn = s->Cohesion = s->FracEnergyII = 7.0;
        s->Force[0] = 9.0;
    }
    If_Rep_Mat_When_Rest = 0;
    ASSERT_EQ(restore(path_.c_str()), 0);
    int k = 0;
    for (ContactSpring* s = Spring_List.first; s; s = s->Next, ++k) {
        EXPECT_EQ(s->Kn, 7.0);
        EXPECT_EQ(s->Cohesion, 7.0);
        EXPECT_EQ(s->FracEnergyII, 7.0);
        EXPECT_EQ(s->Ks, saved[k].material[1]);  // never changed, still the saved value
        EXPECT_EQ(s->Force[0], saved[k].force[0]);
    }
}

// Files whose contact blocks do not fit are refused and change nothing; a target that is not
// in the model leaves the spring's target as it was.
TEST_F(ContactDump, DamagedContactBlocksAreRefusedAndUnknownTargetsKeepTheOldOne) {
    Pair();
    Break_Between();
    ASSERT_EQ(save(path_.c_str()), 0);
    // Without the check of the file's contents the damage reaches the contact blocks.
    const std::vector<char> good = state_file_check::Without_Check(Bytes());
    ASSERT_FALSE(good.empty());
    const std::size_t springs = good.size() - Tail - 8 * Spring_Record;
    const std::size_t log = springs - 4 - 2 * 8;  // the count and two pairs
    const auto put32 = [](std::vector<char>& b, std::size_t at, int32_t v) { std::memcpy(&b[at], &v, 4); };

    struct Case {
        const char* what;
        void (*damage)(std::vector<char>&, std::size_t log, std::size_t springs);
    };
    const Case cases[] = {
        {"unknown interface model",
         [](std::vector<char>& b, std::size_t, std::size_t at) {
             const int32_t v = 99;
             std::memcpy(&b[at + 3 * Spring_Record], &v, 4);
         }},
        {"negative broken-face count",
         [](std::vector<char>& b, std::size_t at, std::size_t) {
             const int32_t v = -1;
             std::memcpy(&b[at], &v, 4);
         }},
        {"spring block cut short",
         [](std::vector<char>& b, std::size_t, std::size_t) { b.resize(b.size() - 100); }},
        {"one more broken face than the springs hold",
         [](std::vector<char>& b, std::size_t at, std::size_t) {
             const int32_t v = 3;  // a third pair, read from the first spring record
             std::memcpy(&b[at], &v, 4);
         }},
    };
    const std::vector<SpringImage> before = Images();
    for (const Case& c : cases) {
        std::vector<char> bytes = good;
        c.damage(bytes, log, springs);
        Write(bytes);
        EXPECT_EQ(restore(path_.c_str()), -1) << c.what;
        EXPECT_TRUE(Images() == before) << c.what;
        EXPECT_EQ(Total_Spring_Num, 8) << c.what;
    }

    // Spring 1's target id beyond the model, spring 2's face beyond its target's faces.
    std::vector<char> bytes = good;
    const std::size_t target = 4 + 4 + 1 + 3 * 24 + 7 * 8 + 3 * 4 + 2 * 8;
    put32(bytes, springs + target, Total_Block_Num + 5);
    put32(bytes, springs + Spring_Record + target + 4, 99);
    Write(bytes);
    ContactSpring* s1 = Spring_List.first;
    ContactSpring* s2 = s1->Next;
    s1->InContact = 0;
    s1->TargetElem = nullptr;
    s1->TargetFace = -1;
    BlockElement* oldTarget = s2->TargetElem;
    const int32_t oldFace = s2->TargetFace;
    ASSERT_EQ(restore(path_.c_str()), 0);
    EXPECT_EQ(s1->TargetElem, nullptr);
    EXPECT_EQ(s1->InContact, 0);  // no target to act on
    EXPECT_EQ(s2->TargetElem, oldTarget);
    EXPECT_EQ(s2->TargetFace, oldFace);
    EXPECT_EQ(s2->InContact, 1);
}

// Damage anywhere in the contact blocks: each restore is refused with nothing changed, or taken;
// a taken one leaves no spring in contact without a target face that exists.
TEST_F(ContactDump, RandomDamageInTheContactBlocksNeverLeavesABadContact) {
    Pair();
    Break_Between();
    ASSERT_EQ(save(path_.c_str()), 0);
    const std::vector<char> good = state_file_check::Without_Check(Bytes());
    ASSERT_FALSE(good.empty());
    const std::size_t from = good.size() - Tail - 8 * Spring_Record - 4 - 2 * 8, to = good.size() - Tail;
    std::mt19937 random(12345);
    for (int round = 0; round < 200; ++round) {
        std::vector<char> bytes = good;
        for (int k = 0; k < 3; ++k) bytes[from + random() % (to - from)] = static_cast<char>(random() & 0xff);
        Write(bytes);
        const std::vector<SpringImage> before = Images();
        const int32_t springs = Total_Spring_Num;
        if (restore(path_.c_str()) != 0) {
            EXPECT_TRUE(Images() == before) << "round " << round;
            EXPECT_EQ(Total_Spring_Num, springs) << "round " << round;
            continue;
        }
        for (const ContactSpring* s = Spring_List.first; s; s = s->Next) {
            if (s->InContact != 1) continue;
            ASSERT_NE(s->TargetElem, nullptr) << "round " << round;
            EXPECT_GE(s->TargetFace, 0) << "round " << round;
            EXPECT_LT(s->TargetFace, s->TargetElem->TotalFace) << "round " << round;
        }
    }
}

}  // namespace
