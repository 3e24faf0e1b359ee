// The particle field table against the record and the engines that walk it: every member of the
// record is a row or is held elsewhere (a member added without its row fails), every dump row
// comes back from a saved state, every named row is read and written by name, and every monitor
// row answers its keys.
#include "kernel/particles/ball_fields.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "../core/kernel_fixture.h"
#include "../core/record_members.h"
#include "kernel/core/value_lists.h"
#include "kernel/output/monitors.h"
#include "kernel/particles/particle_monitors.h"
#include "kernel/particles/particle_props.h"
#include "kernel/solver/state_files.h"

namespace {

namespace fs = std::filesystem;

using record_members::Scalars;

// A member of the record: where it is, its bytes and its scalars; held elsewhere when it is no
// row of the table (the reason given).
struct Member {
    const char* name;
    void* (*at)(Ball&);
    std::size_t bytes;
    std::size_t scalars;
    bool cold;
    const char* elsewhere = nullptr;
};

#define HOT(m, ...)                                                                          \
    Member {                                                                                 \
#m, [](Ball & b) -> void* { return &b.m; }, sizeof(Ball::m),                         \
                                                 std::max < std::size_t>                     \
                                                     (std::extent_v <decltype(Ball::m)>, 1), \
                                                 false, ##__VA_ARGS__                        \
    }
#define COLD(m, ...)                                                                                    \
    Member {                                                                                            \
#m, [](Ball & b) -> void* { return &b.Cold().m; }, sizeof(BallCold::m),                         \
                                                        std::max < std::size_t>                         \
                                                            (std::extent_v <decltype(BallCold::m)>, 1), \
                                                        true, ##__VA_ARGS__                             \
    }

constexpr const char* Lists = "a contact list, dumped record by record after the fields";

// Every member of Ball and BallCold. A member added to either record changes its scalar count
// and fails the test until it is listed here, and then until it has its row.
const Member Members[] = {
    HOT(Centroid),
    HOT(Rad),
    HOT(Model),
    HOT(Type),
    HOT(Velocity),
    HOT(DeltDisp),
    HOT(Mass),
    HOT(VMass),
    HOT(ViscDamp),
    HOT(LocalDamp),
    HOT(SearchDisp),
    HOT(PPContacts_, Lists),
    HOT(InternalForce),
    HOT(FailType),
    HOT(IfFixVel),
    HOT(IfFixRotaVel),
    HOT(FromBlock),
    HOT(Gravity),
    HOT(AppliedForce),
    HOT(Acceleration),
    HOT(Displace),
    HOT(InternalForceShow),
    HOT(InertiaFactor),
    HOT(RotaVel),
    HOT(Moment),
    HOT(AppliedMoment),
    HOT(MomentShow),
    HOT(RotaDisp),
    HOT(PFContacts, Lists),
    HOT(PBContacts, Lists),
    HOT(PBNContacts, Lists),
    HOT(PBEContacts, Lists),
    HOT(Kn),
    HOT(Kt),
    HOT(FrictionAngle),
    HOT(Cohesion),
    HOT(Tension),
    HOT(Young),
    HOT(Poisson),
    HOT(In_I),
    HOT(FixedVel),
    HOT(FixedRotaVel),
    HOT(Group),
    HOT(IfNoReflection),
    HOT(IfShow),
    HOT(ColdPart, "the holder of the cold part, whose members are listed below"),
    COLD(Centroid0),
    COLD(AccumDisp),
    COLD(Density),
    COLD(Stress),
    COLD(Strain),
    COLD(OutOfRangeCounted),
    COLD(ShapeType),
    COLD(WindwardArea),
    COLD(ShapeFactor),
    COLD(ContState),
    COLD(ContAux),
    COLD(ContHistory),
    COLD(BulkModulus),
    COLD(ShearModulus),
    COLD(Viscosity),
    COLD(PcmmModel),
    COLD(JCMatNo),
    COLD(MGMatNo),
    COLD(AirMatNo),
    COLD(JWLMatNo),
    COLD(LandauMatNo),
    COLD(JH2MatNo),
    COLD(TCKUSMatNo),
    COLD(HJCMatNo),
    COLD(PcmmElements, Lists),
};

#undef HOT
#undef COLD

std::size_t Kind_Bytes(BallFieldKind k) {
    return k == BallFieldKind::F64 ? 8 : k == BallFieldKind::I32 ? 4 : 1;
}

const BallField* Row_At(Ball& b, const void* address) {
    for (const BallField& f : Ball_Field_Table())
        if (f.at(b) == address) return &f;
    return nullptr;
}

TEST(BallFields, EveryMemberOfTheRecordIsARowOrHeldElsewhere) {
    std::size_t hot = 0, cold = 0;
    for (const Member& m : Members) (m.cold ? cold : hot) += m.scalars;
    ASSERT_EQ(hot, Scalars<Ball>()) << "a member of Ball is not listed";
    ASSERT_EQ(cold, Scalars<BallCold>()) << "a member of BallCold is not listed";

    Ball b;
    std::set<const BallField*> matched;
    for (const Member& m : Members) {
        SCOPED_TRACE(m.name);
        const BallField* f = Row_At(b, m.at(b));
        if (m.elsewhere) {
            EXPECT_EQ(f, nullptr) << "held elsewhere and a row as well";
            continue;
        }
        ASSERT_NE(f, nullptr) << "no row of the table reaches it";
        EXPECT_EQ(static_cast<std::size_t>(f->width) * Kind_Bytes(f->kind), m.bytes)
            << "the row covers part of it";
        EXPECT_EQ(static_cast<std::size_t>(f->width), m.scalars);
        EXPECT_TRUE(matched.insert(f).second) << "two members on one row";
        // What the next cycle reads comes back from a saved state.
        EXPECT_TRUE(f->uses & (Field_Dump | Field_Extras)) << "not saved";
    }
    EXPECT_EQ(matched.size(), Ball_Field_Table().size()) << "a row reaches no member";
    std::set<std::string> names;
    for (const BallField& f : Ball_Field_Table()) EXPECT_TRUE(names.insert(f.name).second) << f.name;
}

class BallFieldEngines : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        testing::internal::CaptureStdout();
        Bind();
        testing::internal::GetCapturedStdout();
        dir = fs::temp_directory_path() / ("tovrix_ball_fields_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        const double a[3] = {0, 0, 0}, c[3] = {1, 0, 0};
        Balls.push_back(Ball_Make(a, 0.1, 2, 1));
        Balls.push_back(Ball_Make(c, 0.1, 2, 1));
    }
    void TearDown() override {
        fs::remove_all(dir);
        FreshKernel::TearDown();
    }
    // Every component of every row of a particle from a seed; flags 1 below seed 5, else 0.
    static void Fill(Ball& b, double seed) {
        int k = 0;
        for (const BallField& f : Ball_Field_Table())
            for (int32_t c = 0; c < f.width; ++c, ++k)
                f.Write(b, c, f.kind == BallFieldKind::U8 ? (seed < 5.0 ? 1.0 : 0.0) : seed + 0.25 * k);
    }
    int Save(const char* name) {
        testing::internal::CaptureStdout();
        const int r = save((dir / name).c_str());
        testing::internal::GetCapturedStdout();
        return r;
    }
    int Restore(const char* name) {
        testing::internal::CaptureStdout();
        const int r = restore((dir / name).c_str());
        testing::internal::GetCapturedStdout();
        return r;
    }
    fs::path dir;
};

// Each row written with its own values comes back from the dump; the extras row as well, in
// its block.
TEST_F(BallFieldEngines, EveryDumpRowComesBackFromASavedState) {
    Fill(Balls[1], 3.0);
    const Ball saved = Balls[1];
    ASSERT_EQ(Save("fields.sav"), 0);
    Fill(Balls[1], 7.0);
    // The restore takes only the particles the model was built with (those not made from blocks);
    // the store it makes holds no mark until the extras block gives it back.
    Balls[1].FromBlock = 1;
    ASSERT_EQ(Restore("fields.sav"), 0);
    ASSERT_EQ(Balls.size(), 2u);
    Ball expected = saved;
    for (const BallField& f : Ball_Field_Table()) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(f.uses & (Field_Dump | Field_Extras));
        for (int32_t c = 0; c < f.width; ++c) EXPECT_EQ(f.Read(Balls[1], c), f.Read(expected, c)) << c;
    }
}

// A value of a row that a write by name takes, in its range.
double Named_Value(const BallField& f, int32_t c) {
    if (f.kind == BallFieldKind::U8) return 1.0;
    if (std::strcmp(f.name, "Type") == 0) return 1.0;  // the record is a sphere
    if (f.kind == BallFieldKind::I32) return 3.0 + c;
    switch (f.range) {
        case ValueRange::Poisson:
            return 0.2;
        case ValueRange::Fraction:
            return 0.5;
        case ValueRange::Angle:
            return 30.0;
        default:
            return 0.3 + 0.1 * c;
    }
}

// Every named row is read by name as the record holds it (an angle from its tangent) and, when
// written by name, holds what was written; a name read only is refused for writing.
TEST_F(BallFieldEngines, EveryNamedRowIsReadAndWrittenByName) {
    int named = 0;
    for (const BallField& f : Ball_Field_Table()) {
        if (!(f.uses & Field_Get)) continue;
        SCOPED_TRACE(f.name);
        ++named;
        Ball& b = Balls[0];
        for (int32_t c = 0; c < f.width; ++c) {
            double v = -1.0;
            if (f.uses & Field_Set) {
                const double written = Named_Value(f, c);
                ASSERT_EQ(SetParticleValue(1, f.name, c + 1, written), 0) << c;
                const double held =
                    (f.uses & Field_Degrees) ? std::tan(written * std::acos(-1.0) / 180.0) : written;
                EXPECT_DOUBLE_EQ(f.Read(b, c), held) << c;
                ASSERT_EQ(GetParticleValue(1, f.name, c + 1, &v), 0) << c;
                EXPECT_DOUBLE_EQ(v, written) << c;
            } else {
                f.F64(b)[c] = 4.5;
                ASSERT_EQ(GetParticleValue(1, f.name, c + 1, &v), 0) << c;
                EXPECT_EQ(v, 4.5);
                testing::internal::CaptureStdout();
                EXPECT_EQ(SetParticleValue(1, f.name, c + 1, 1.0), -1);
                testing::internal::GetCapturedStdout();
                EXPECT_EQ(f.Read(b, c), 4.5);
            }
        }
    }
    EXPECT_GT(named, 0);
    // The names listed for the script reference are the table's named rows and the formed ones.
    for (const ValueNameInfo& n : Particle_Value_Names()) {
        const BallField* f = Find_Ball_Field(n.name);
        if (!f) continue;
        EXPECT_TRUE(f->uses & Field_Get) << n.name;
        EXPECT_EQ(n.settable, (f->uses & Field_Set) != 0) << n.name;
        EXPECT_EQ(n.components, f->width) << n.name;
    }
}

// Every monitor key of a row reads its component (a rotation in degrees), the magnitude key the
// length, and every key is one the monitors take.
TEST_F(BallFieldEngines, EveryMonitorRowAnswersItsKeys) {
    Ball& b = Balls[0];
    for (const BallField& f : Ball_Field_Table()) {
        const std::vector<std::string> keys = Ball_Field_Monitor_Keys(f);
        if (keys.empty()) continue;
        SCOPED_TRACE(f.name);
        double* v = f.F64(b);
        for (int32_t c = 0; c < f.width; ++c) v[c] = 1.0 + c;
        for (std::size_t k = 0; k < keys.size(); ++k) {
            EXPECT_TRUE(Is_Particle_Monitor_Keyword(keys[k])) << keys[k];
            double expected = 0.0;
            if (static_cast<int32_t>(k) < f.width)
                expected =
                    (f.monitor == BallFieldMonitor::Degrees ? 180.0 / std::acos(-1.0) : 1.0) * (1.0 + k);
            else
                expected = std::sqrt(1.0 + 4.0 + 9.0);
            EXPECT_DOUBLE_EQ(Ball_Get_Monitor_Value(keys[k], 0), expected) << keys[k];
        }
    }
}

}  // namespace
