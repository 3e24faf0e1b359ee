// The bar node and segment field tables against their records and the bar block of the state
// dump: every member is a row or a list, every row says whether the dump keeps it and why not,
// and every dump and working row of a bolt and a pile comes back from a saved state.
#include "kernel/bars/bar_fields.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <type_traits>

#include "../core/kernel_fixture.h"
#include "../core/record_members.h"
#include "kernel/bars/bars.h"
#include "kernel/core/state_dump.h"
#include "kernel/core/value_lists.h"
#include "kernel/output/monitors.h"
#include "kernel/setup/mesh_generators.h"
#include "kernel/solver/state_files.h"

namespace {

namespace fs = std::filesystem;
using record_members::Scalars;

template <class Record>
struct Member {
    const char* name;
    void* (*at)(Record&);
    std::size_t bytes;
    std::size_t scalars;
    bool list = false;  // a list of records of its own
};

#define MEMBER(T, m, ...)                                                                                 \
    Member<T> {                                                                                           \
#m, [](T & r) -> void* { return &r.m; }, sizeof(T::m),                                            \
                                              std::max < std::size_t>(std::extent_v <decltype(T::m)>, 1), \
                                              ##__VA_ARGS__                                               \
    }

// Every member of BarElement, BarNode and BarSegment. A member added to either record changes its scalar
// count and fails the test until it is listed here, and then until it has its row.
const Member<BarElement> Bar_Members[] = {
    MEMBER(BarElement, BarID),          MEMBER(BarElement, Model),       MEMBER(BarElement, Type),
    MEMBER(BarElement, FirstCoord),     MEMBER(BarElement, LastCoord),   MEMBER(BarElement, TotalSeg),
    MEMBER(BarElement, TotalNode),      MEMBER(BarElement, Group),       MEMBER(BarElement, Nodes, true),
    MEMBER(BarElement, Segments, true), MEMBER(BarElement, LandauMatNo), MEMBER(BarElement, SourceWarned),
    MEMBER(BarElement, HostsSought),
};
const Member<BarNode> Node_Members[] = {
    MEMBER(BarNode, Mass),          MEMBER(BarNode, VMass),          MEMBER(BarNode, VMassExtra),
    MEMBER(BarNode, Coord0),        MEMBER(BarNode, Coord),          MEMBER(BarNode, Acceleration),
    MEMBER(BarNode, Velocity),      MEMBER(BarNode, Displace),       MEMBER(BarNode, DeltDisp),
    MEMBER(BarNode, InternalForce), MEMBER(BarNode, IfApplyForce),   MEMBER(BarNode, IfFixVel),
    MEMBER(BarNode, AppliedForce),  MEMBER(BarNode, FixedVel),       MEMBER(BarNode, InternalMoment),
    MEMBER(BarNode, RotaAcc),       MEMBER(BarNode, RotaVel),        MEMBER(BarNode, DeltRotaDisp),
    MEMBER(BarNode, RotaDisp),      MEMBER(BarNode, IfFixRotaVel),   MEMBER(BarNode, FixedRotaVel),
    MEMBER(BarNode, IfApplyMoment), MEMBER(BarNode, AppliedMoment),  MEMBER(BarNode, PreTension),
    MEMBER(BarNode, RelaElem),      MEMBER(BarNode, ElemRatio),      MEMBER(BarNode, GrLocalForce),
    MEMBER(BarNode, BoundParticle), MEMBER(BarNode, GroutFailType),  MEMBER(BarNode, JunctionNodes, true),
    MEMBER(BarNode, HoleExpansion), MEMBER(BarNode, HoleExpansion0), MEMBER(BarNode, UnbalancedForce),
    MEMBER(BarNode, OwnForce),      MEMBER(BarNode, OwnMoment),
};
const Member<BarSegment> Segment_Members[] = {
    MEMBER(BarSegment, Length),       MEMBER(BarSegment, LocalDir),
    MEMBER(BarSegment, Stiffness),    MEMBER(BarSegment, SegForce),
    MEMBER(BarSegment, GlobalMoment), MEMBER(BarSegment, LocalForce),
    MEMBER(BarSegment, LocalMoment),  MEMBER(BarSegment, PlasticStrain),
    MEMBER(BarSegment, FailType),     MEMBER(BarSegment, HoleElems, true),
    MEMBER(BarSegment, SectionArea),  MEMBER(BarSegment, Density),
    MEMBER(BarSegment, Young),        MEMBER(BarSegment, Poisson),
    MEMBER(BarSegment, Tension),      MEMBER(BarSegment, Compression),
    MEMBER(BarSegment, GrCohesion),   MEMBER(BarSegment, GrFrictionAngle),
    MEMBER(BarSegment, GrStiffness),  MEMBER(BarSegment, LocalDamp),
    MEMBER(BarSegment, StiffDamp),    MEMBER(BarSegment, MomIneArea),
    MEMBER(BarSegment, Width),        MEMBER(BarSegment, MomIneRota),
    MEMBER(BarSegment, Mass),         MEMBER(BarSegment, VMass),
    MEMBER(BarSegment, GForce),       MEMBER(BarSegment, CMoment),
};

#undef MEMBER

constexpr uint16_t Kept_Or_Why_Not =
    Field_Dump | Field_Working | Field_Extras | Field_Setup | Field_Scratch | Field_Unsaved;

// The rows the next cycle reads that no dump keeps (a restored run starts them anew): named here
// so that another one is a decision, not a slip. Only whether a message was shown.
const std::set<std::string> Unsaved = {"SourceWarned"};

template <class Record, std::size_t N>
void Expect_Table_Covers(std::span<const RecordField<Record>> table, const Member<Record> (&members)[N]) {
    std::size_t scalars = 0;
    for (const Member<Record>& m : members) scalars += m.scalars;
    ASSERT_EQ(scalars, Scalars<Record>()) << "a member of the record is not listed";
    Record r{};
    std::set<const RecordField<Record>*> matched;
    for (const Member<Record>& m : members) {
        SCOPED_TRACE(m.name);
        const RecordField<Record>* row = nullptr;
        for (const RecordField<Record>& f : table)
            if (f.at(r) == m.at(r)) row = &f;
        if (m.list) {
            EXPECT_EQ(row, nullptr);
            continue;
        }
        ASSERT_NE(row, nullptr) << "no row of the table reaches it";
        const std::size_t size = row->kind == FieldKind::F64 ? 8 : row->kind == FieldKind::I32 ? 4 : 1;
        EXPECT_EQ(static_cast<std::size_t>(row->width) * size, m.bytes) << "the row covers part of it";
        EXPECT_TRUE(matched.insert(row).second) << "two members on one row";
        EXPECT_TRUE(row->uses & Kept_Or_Why_Not) << "neither kept nor said why not";
        EXPECT_EQ((row->uses & Field_Unsaved) != 0, Unsaved.count(row->name) == 1);
    }
    EXPECT_EQ(matched.size(), table.size()) << "a row reaches no member";
}

TEST(BarFields, EveryMemberOfTheBarNodeAndSegmentIsARowOrAList) {
    Expect_Table_Covers(Bar_Field_Table(), Bar_Members);
    Expect_Table_Covers(Bar_Node_Field_Table(), Node_Members);
    Expect_Table_Covers(Bar_Segment_Field_Table(), Segment_Members);
}

// Every monitor key of a node or segment row reads its component of the node, or of the segment
// the node belongs to, and is a key the bar monitors take.
TEST(BarFields, EveryMonitorRowAnswersItsKeys) {
    BarNode n;
    BarSegment s;
    auto check = [&](const auto& table, auto& record, double base) {
        for (const auto& f : table) {
            if (f.monitor == FieldMonitor::None) continue;
            SCOPED_TRACE(f.name);
            for (int32_t c = 0; c < f.width; ++c) f.F64(record)[c] = base + c;
            const std::vector<std::string> keys = Field_Monitor_Keys(f.monitor, f.monitorStem, f.width, "a_");
            ASSERT_EQ(keys.size(), static_cast<std::size_t>(f.width));
            for (std::size_t k = 0; k < keys.size(); ++k) {
                EXPECT_TRUE(Is_Bar_Monitor_Keyword(keys[k])) << keys[k];
                double v = -1.0;
                ASSERT_TRUE(Bar_Field_Monitor_Value(n, s, keys[k], &v)) << keys[k];
                EXPECT_EQ(v, base + static_cast<double>(k)) << keys[k];
            }
            base += 10.0;
        }
    };
    check(Bar_Node_Field_Table(), n, 1.0);
    check(Bar_Segment_Field_Table(), s, 100.0);
    double v = 0.0;
    EXPECT_FALSE(Bar_Field_Monitor_Value(n, s, "a_magvel", &v));
}

template <class Record>
std::vector<std::string> Block_Names(std::span<const RecordField<Record>> table, uint16_t block) {
    std::vector<std::string> names;
    for (const RecordField<Record>* f : Block_Rows(table, block)) names.emplace_back(f->name);
    return names;
}

// The tables follow the values by name; the dump blocks and the monitor keys keep the order of
// the files written before, whatever order the rows have.
TEST(BarFields, TheDumpBlocksAndMonitorKeysKeepTheFilesOrder) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(Block_Names(Bar_Segment_Field_Table(), Field_Dump),
              (Names{"SegForce", "FailType", "GlobalMoment", "LocalForce", "LocalMoment"}));
    EXPECT_EQ(Block_Names(Bar_Node_Field_Table(), Field_Dump),
              (Names{"Coord", "Displace", "DeltDisp", "Velocity", "GrLocalForce", "GroutFailType",
                     "ElemRatio", "RelaElemID", "RotaVel", "RotaDisp"}));
    EXPECT_EQ(Block_Names(Bar_Node_Field_Table(), Field_Working), (Names{"DeltRotaDisp"}));
    EXPECT_EQ(Block_Names(Bar_Field_Table(), Field_Extras), (Names{"Model"}));
    EXPECT_EQ(Block_Names(Bar_Segment_Field_Table(), Field_Extras), (Names{"PlasticStrain"}));
    EXPECT_EQ(Block_Names(Bar_Node_Field_Table(), Field_Extras), (Names{"HoleExpansion", "HoleExpansion0"}));
    const std::vector<std::string_view> words = Bar_Monitor_Words();
    EXPECT_EQ(
        Names(words.begin(), words.end()),
        (Names{"a_xdis",         "a_ydis",         "a_zdis",         "a_xvel",          "a_yvel",
               "a_zvel",         "a_xrot",         "a_yrot",         "a_zrot",          "a_xacc",
               "a_yacc",         "a_zacc",         "a_xforce",       "a_yforce",        "a_zforce",
               "a_shear_force1", "a_shear_force2", "a_normal_force", "a_shear_moment1", "a_shear_moment2",
               "a_normal_moment"}));
}

class BarFieldDump : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        testing::internal::CaptureStdout();
        Bind();
        testing::internal::GetCapturedStdout();
        dir = fs::temp_directory_path() / ("tovrix_bar_fields_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        FreshKernel::TearDown();
    }
    // Every dump and working row of every node and segment from a seed; hosts none.
    template <class Record>
    static void Fill(std::span<const RecordField<Record>> table, Record& r, double seed) {
        int k = 0;
        for (const RecordField<Record>& f : table)
            for (int32_t c = 0; c < f.width; ++c, ++k)
                if (f.uses & (Field_Dump | Field_Working | Field_Extras))
                    f.Write(r, c, (f.uses & Field_Host) ? -1.0 : seed + 0.25 * k);
    }
    static void Fill_All(double seed) {
        for (BarElement& bar : BarList) {
            // A bar's model is 0 to 2.
            for (const BarField& f : Bar_Field_Table())
                if (f.uses & Field_Extras) f.Write(bar, 0, static_cast<int32_t>(seed) % 3);
            for (BarSegment& s : bar.Segments) Fill(Bar_Segment_Field_Table(), s, seed);
            for (BarNode& n : bar.Nodes) Fill(Bar_Node_Field_Table(), n, seed);
        }
    }
    int Quiet(int (*fn)(const char*), const char* name) {
        testing::internal::CaptureStdout();
        const int r = fn((dir / name).c_str());
        testing::internal::GetCapturedStdout();
        return r;
    }
    fs::path dir;
};

// A bolt keeps its dump and extras rows, a pile its pile and working rows as well; a bolt's pile
// rows are not in the file (the bolt keeps what it holds when the state is restored).
TEST_F(BarFieldDump, EveryDumpRowOfABoltAndAPileComesBack) {
    const double a[3] = {0.3, 0.5, 0.5}, b[3] = {3.3, 0.5, 0.5};
    ASSERT_EQ(AnchorCreatByTwoCoords("blot", a, b, 3), 0);
    ASSERT_EQ(AnchorCreatByTwoCoords("pile", a, b, 2), 0);
    ASSERT_EQ(BarList[1].Type, Bar_Pile);
    Fill_All(3.0);
    const std::vector<BarElement> saved = BarList;
    ASSERT_EQ(Quiet(&save, "bars.sav"), 0);
    Fill_All(7.0);
    const std::vector<BarElement> changed = BarList;
    ASSERT_EQ(Quiet(&restore, "bars.sav"), 0);
    for (std::size_t i = 0; i < BarList.size(); ++i) {
        const bool pile = BarList[i].Type == Bar_Pile;
        auto expect = [&](const auto& table, const auto& now, const auto& before, const auto& after) {
            for (const auto& f : table) {
                if (!(f.uses & (Field_Dump | Field_Working | Field_Extras))) continue;
                SCOPED_TRACE(f.name);
                const bool kept = !(f.uses & Field_Pile) || pile;
                for (int32_t c = 0; c < f.width; ++c)
                    EXPECT_EQ(f.Read(now, c), kept ? f.Read(before, c) : f.Read(after, c)) << i << " " << c;
            }
        };
        expect(Bar_Field_Table(), BarList[i], saved[i], changed[i]);
        for (std::size_t k = 0; k < BarList[i].Segments.size(); ++k)
            expect(Bar_Segment_Field_Table(), BarList[i].Segments[k], saved[i].Segments[k],
                   changed[i].Segments[k]);
        for (std::size_t k = 0; k < BarList[i].Nodes.size(); ++k)
            expect(Bar_Node_Field_Table(), BarList[i].Nodes[k], saved[i].Nodes[k], changed[i].Nodes[k]);
    }
}

// A file of an earlier build, without the bar extras section (made here by cutting the section out
// of a file and giving it its check again), restores the segments' and nodes' extras rows at zero
// and leaves the bars' own as they are; the other rows as saved. A file of other bars is refused
// and changes nothing.
TEST_F(BarFieldDump, ExtrasOfAFileWithoutThemComeBackAsZeros) {
    const double a[3] = {0.3, 0.5, 0.5}, b[3] = {3.3, 0.5, 0.5};
    ASSERT_EQ(AnchorCreatByTwoCoords("blot", a, b, 3), 0);
    Fill_All(4.0);
    const std::vector<BarElement> saved = BarList;
    ASSERT_EQ(Quiet(&save, "full.sav"), 0);
    std::vector<unsigned char> data;
    {
        std::ifstream in(dir / "full.sav", std::ios::binary);
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The file ends with its extras (frame: count, tag), the build's mark (16 bytes) and its check (24).
    ASSERT_GT(data.size(), 56u);
    const std::size_t body = data.size() - 40;
    ASSERT_EQ(std::memcmp(&data[body - 8], kelmor::Bar_Extras_Tag, 8), 0);
    const uint64_t extras = kelmor::Decode_LE<uint64_t>(&data[body - 16]);
    std::vector<unsigned char> cut(data.begin(), data.begin() + static_cast<long>(body - 16 - extras));
    cut.insert(cut.end(), data.begin() + static_cast<long>(body),
               data.begin() + static_cast<long>(body + 16));
    const uint64_t crc = kelmor::Crc64(0, cut.data(), cut.size());
    unsigned char tail[24];
    kelmor::Encode_LE<uint64_t>(crc, tail);
    std::memcpy(tail + 8, &data[data.size() - 16], 16);
    cut.insert(cut.end(), tail, tail + 24);
    {
        std::ofstream out(dir / "earlier.sav", std::ios::binary);
        out.write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
    }
    Fill_All(5.0);
    const int32_t model = BarList[0].Model;
    ASSERT_EQ(Quiet(&restore, "earlier.sav"), 0);
    const BarElement& bar = BarList[0];
    EXPECT_EQ(bar.Model, model);
    for (std::size_t k = 0; k < bar.Segments.size(); ++k)
        for (const BarSegmentField& f : Bar_Segment_Field_Table())
            for (int32_t c = 0; c < f.width; ++c) {
                const double want = (f.uses & Field_Extras) ? 0.0 : f.Read(saved[0].Segments[k], c);
                if (f.uses & (Field_Dump | Field_Extras))
                    EXPECT_EQ(f.Read(bar.Segments[k], c), want) << f.name;
            }
    for (std::size_t k = 0; k < bar.Nodes.size(); ++k)
        for (const BarNodeField& f : Bar_Node_Field_Table())
            for (int32_t c = 0; c < f.width; ++c) {
                const double want = (f.uses & Field_Extras) ? 0.0 : f.Read(saved[0].Nodes[k], c);
                if ((f.uses & (Field_Dump | Field_Extras)) && !(f.uses & Field_Pile))
                    EXPECT_EQ(f.Read(bar.Nodes[k], c), want) << f.name;
            }
    Fill_All(5.0);
    const double kept = BarList[0].Segments[0].PlasticStrain[0];
    ASSERT_EQ(AnchorCreatByTwoCoords("blot", a, b, 2), 0);
    EXPECT_NE(Quiet(&restore, "full.sav"), 0);
    EXPECT_EQ(BarList[0].Segments[0].PlasticStrain[0], kept);
}

// A value of a row that a write by name takes.
double Named_Value(FieldKind kind) {
    return kind == FieldKind::F64 ? 0.25 : 1.0;
}

// The bar node and segment values by name are the named rows of the tables (and "GlobalForce",
// formed from SegForce): each named row reads the row's member, and, when it is written by name,
// writes it (but "LocalForce", whose write sets the compression-positive SegForce that the next
// cycle turns into it, and the host element, read while it stands and written as a position in
// the element list, which bar_setup_test covers). Every row read by name is a name.
TEST_F(BarFieldDump, EveryNamedRowIsReadAndWrittenByItsName) {
    const double a[3] = {0.3, 0.5, 0.5}, b[3] = {3.3, 0.5, 0.5};
    ASSERT_EQ(AnchorCreatByTwoCoords("blot", a, b, 3), 0);
    auto check = [](const auto& table, const std::vector<ValueNameInfo>& names, auto& record, auto get,
                    auto set) {
        int named = 0;
        for (const auto& f : table)
            for (const ValueNameInfo& n : names) {
                if (std::string(n.name) != f.name) continue;
                SCOPED_TRACE(f.name);
                ++named;
                EXPECT_TRUE(f.uses & Field_Get);
                EXPECT_EQ(n.settable, (f.uses & Field_Set) != 0);
                if (f.uses & Field_Host) continue;
                EXPECT_EQ(n.components, f.width);
                for (int32_t c = 0; c < f.width; ++c) {
                    f.Write(record, c, 3.0 + c);
                    double v = -1.0;
                    ASSERT_EQ(get(f.name, c + 1, &v), 0);
                    EXPECT_EQ(v, f.Read(record, c)) << c;
                    if (!n.settable || std::string(f.name) == "LocalForce") continue;
                    ASSERT_EQ(set(f.name, c + 1, Named_Value(f.kind)), 0) << c;
                    EXPECT_EQ(f.Read(record, c), Named_Value(f.kind)) << c;
                }
            }
        int rows = 0;
        for (const auto& f : table) rows += (f.uses & Field_Get) ? 1 : 0;
        EXPECT_EQ(named, rows);
    };
    testing::internal::CaptureStdout();
    check(
        Bar_Segment_Field_Table(), BarSeg_Value_Names(), BarList[0].Segments[1],
        [](const char* n, int32_t c, double* v) { return GetBarSegValue(1, 2, n, c, v); },
        [](const char* n, int32_t c, double v) { return SetBarSegValue(1, 2, n, c, v); });
    check(
        Bar_Node_Field_Table(), BarNode_Value_Names(), BarList[0].Nodes[2],
        [](const char* n, int32_t c, double* v) { return GetBarNodalValue(1, 3, n, c, v); },
        [](const char* n, int32_t c, double v) { return SetBarNodalValue(1, 3, n, c, v); });
    BarSegment& s = BarList[0].Segments[1];
    s.LocalForce[2] = 1.0;
    ASSERT_EQ(SetBarSegValue(1, 2, "LocalForce", 3, 5.0), 0);
    EXPECT_EQ(s.SegForce[2], 5.0);
    EXPECT_EQ(s.LocalForce[2], 1.0);
    testing::internal::GetCapturedStdout();
}

}  // namespace
