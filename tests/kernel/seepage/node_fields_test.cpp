// The field tables of the pore-seepage and heat node records: every member of a record has its
// field (a member added to the record and left out fails), every dumped field comes back from a
// state file, every named field is read and written by name, and every monitor keyword of the
// tables gives the node monitor's value.
#include "kernel/blocks/node_fields.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "../core/kernel_fixture.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/record_fields.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/output/monitors.h"
#include "kernel/seepage/heat_conduction.h"
#include "kernel/seepage/pore_seepage.h"
#include "kernel/setup/mesh_generators.h"
#include "kernel/solver/state_files.h"

namespace {

// The bytes a record's construction writes: the members, not the padding. Built twice over two
// fillings, so that a member whose first value matches one filling is still seen.
template <class R>
std::vector<bool> Member_Bytes() {
    std::vector<bool> member(sizeof(R), false);
    for (const unsigned char fill : {0x5A, 0xA5}) {
        alignas(R) unsigned char storage[sizeof(R)];
        std::memset(storage, fill, sizeof(R));
        R* r = new (storage) R;
        for (std::size_t b = 0; b < sizeof(R); ++b)
            if (storage[b] != fill) member[b] = true;
        r->~R();
    }
    return member;
}

template <class R>
using Row = RecordField<R, BlockNode>;

std::size_t Row_Bytes(const FieldKind k, int32_t width) {
    return static_cast<std::size_t>(width) * (k == FieldKind::F64 ? 8 : k == FieldKind::I32 ? 4 : 1);
}

// What a member is to the next cycle: dumped (node block or working values), made by the set-up
// commands, or formed anew before it is read. A member byte in no row, or a row in none of these,
// fails.
constexpr uint16_t Member_Uses = Field_Dump | Field_Working | Field_Setup | Field_Scratch;

// Every member byte of the record lies in exactly one row and every row with a member says what
// it is to a restart (the checked list: a member added to the record and left out of its table
// fails); a row with no member is a value by name formed by get; the rows of a dump block are one
// double each at places 1..n of their own.
template <class R>
void Expect_Table_Covers_Record(std::span<const Row<R>> table) {
    alignas(R) unsigned char storage[sizeof(R)];
    R* r = new (storage) R;
    std::vector<int> owners(sizeof(R), 0);
    std::vector<std::string> names(sizeof(R));
    for (const Row<R>& f : table) {
        if (!f.at) {
            EXPECT_EQ(f.uses & Member_Uses, 0) << f.name;
            EXPECT_TRUE(f.Gets() && f.get) << f.name;
            continue;
        }
        const uint16_t what = f.uses & Member_Uses;
        EXPECT_TRUE(what == Field_Dump || what == Field_Working || what == Field_Setup ||
                    what == Field_Scratch)
            << f.name << ": one of dump, working values, set-up, formed each cycle";
        const auto* p = static_cast<const unsigned char*>(f.at(*r));
        ASSERT_GE(p, storage) << f.name;
        const std::size_t first = static_cast<std::size_t>(p - storage), bytes = Row_Bytes(f.kind, f.width);
        ASSERT_LE(first + bytes, sizeof(R)) << f.name;
        for (std::size_t b = first; b < first + bytes; ++b) {
            ++owners[b];
            names[b] += std::string(f.name) + " ";
        }
    }
    const std::vector<bool> member = Member_Bytes<R>();
    for (std::size_t b = 0; b < sizeof(R); ++b) {
        if (member[b]) {
            EXPECT_EQ(owners[b], 1) << "byte " << b << " of the record: fields " << names[b];
        }
        EXPECT_LE(owners[b], 1) << "byte " << b << ": fields " << names[b];
    }
    r->~R();
    for (const uint16_t block : {Field_Dump, Field_Working}) {
        std::vector<int> places;
        for (const Row<R>& f : table)
            if (f.uses & block) {
                EXPECT_TRUE(f.kind == FieldKind::F64 && f.width == 1) << f.name;
                places.push_back(f.place);
            }
        std::sort(places.begin(), places.end());
        for (std::size_t k = 0; k < places.size(); ++k) EXPECT_EQ(places[k], static_cast<int>(k) + 1);
    }
    for (const Row<R>& f : table) {
        if (!(f.uses & (Field_Dump | Field_Working))) {
            EXPECT_EQ(f.place, 0) << f.name;
        }
    }
}

TEST(NodeFieldTables, EveryMemberOfTheRecordsHasOneField) {
    Expect_Table_Covers_Record(Pore_Node_Fields());
    Expect_Table_Covers_Record(Heat_Node_Fields());
}

// The monitor keywords in the order the refusals list them.
TEST(NodeFieldTables, MonitorKeywordsKeepTheirOrder) {
    EXPECT_EQ(Pore_Monitor_Words(),
              (std::vector<std::string_view>{"satruation", "porosity", "fxvel", "fyvel", "fzvel", "magfvel",
                                             "discharge", "fdensity"}));
    EXPECT_EQ(Heat_Monitor_Words(), (std::vector<std::string_view>{"temperature", "heat_xvel", "heat_yvel",
                                                                   "heat_zvel", "heat_magvel"}));
}

// A brick of eight nodes with pore seepage (Biot) and heat on.
class NodeFields : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        Bind();
        for (const char* s :
             {"Config_PoreSeepage 1", "PoreSeepage_Cal 1", "If_Biot_Cal 1", "Config_Heat 1", "Heat_Cal 1"})
            ASSERT_EQ(SetGlobalValue(s), 0) << s;
        ASSERT_EQ(GenBrick3DKernel(1, 1, 1, 1, 1, 1, 1), 0);
        for (BlockNode* n : Node_Vector) ASSERT_TRUE(n->PoreData && n->HeatData);
        dir_ = std::filesystem::path(::testing::TempDir()) / ("node_fields_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        FreshKernel::TearDown();
    }
    std::filesystem::path dir_;
};

// A value of its own for every dumped field of every node.
double Mark(std::size_t node, int field) {
    return 1000.0 * static_cast<double>(node + 1) + field + 0.25;
}

// fn(field, k) for every field of a dump block, k the field's own mark number.
template <class R, class Fn>
void For_Dumped(std::span<const Row<R>> table, int first, Fn&& fn) {
    int k = first;
    for (const Row<R>& f : table) {
        ++k;
        if (f.uses & (Field_Dump | Field_Working)) fn(f, k);
    }
}

TEST_F(NodeFields, EveryDumpedFieldComesBackFromTheStateFile) {
    const auto mark = [](double shift) {
        for (std::size_t i = 0; i < Node_Vector.size(); ++i) {
            BlockNode& n = *Node_Vector[i];
            For_Dumped(Pore_Node_Fields(), 0,
                       [&](const PoreNodeField& f, int k) { *f.F64(*n.PoreData) = Mark(i, k) + shift; });
            For_Dumped(Heat_Node_Fields(), 100,
                       [&](const HeatNodeField& f, int k) { *f.F64(*n.HeatData) = Mark(i, k) + shift; });
        }
    };
    mark(0.0);
    const std::string path = (dir_ / "fields.sav").string();
    ASSERT_EQ(save(path.c_str()), 0);
    mark(0.5);
    ASSERT_EQ(restore(path.c_str()), 0);
    for (std::size_t i = 0; i < Node_Vector.size(); ++i) {
        const BlockNode& n = *Node_Vector[i];
        For_Dumped(Pore_Node_Fields(), 0, [&](const PoreNodeField& f, int k) {
            EXPECT_EQ(*f.F64(*n.PoreData), Mark(i, k)) << "node " << i << " " << f.name;
        });
        For_Dumped(Heat_Node_Fields(), 100, [&](const HeatNodeField& f, int k) {
            EXPECT_EQ(*f.F64(*n.HeatData), Mark(i, k)) << "node " << i << " " << f.name;
        });
    }
}

// Set by name, every writable field reads back by name what was written (a flag reads 1) and
// holds it in its member; a readable field reads what its accessor gives; a member without a
// value name is refused by name.
template <class R>
void Expect_Named_Access(std::span<const Row<R>> table, R* BlockNode::*record,
                         int (*get)(int, const char*, double*), int (*set)(int, const char*, double)) {
    BlockNode& n = *Node_Vector[1];
    for (const Row<R>& f : table) {
        double v = -1.0;
        if (!f.Gets()) {
            EXPECT_EQ(get(2, f.name, &v), -1) << f.name;
            EXPECT_EQ(set(2, f.name, 0.25), -1) << f.name;
            continue;
        }
        if (f.Sets()) {
            ASSERT_EQ(set(2, f.name, 0.25), 0) << f.name;
            const bool flag = f.kind == FieldKind::U8;
            ASSERT_EQ(get(2, f.name, &v), 0) << f.name;
            EXPECT_EQ(v, flag ? 1.0 : 0.25) << f.name;
            if (f.at && !flag) {
                EXPECT_EQ(*static_cast<double*>(f.at(*(n.*record))), 0.25) << f.name;
            }
        } else {
            ASSERT_EQ(get(2, f.name, &v), 0) << f.name;
            EXPECT_EQ(v, f.Value(n, *(n.*record))) << f.name;
            EXPECT_EQ(set(2, f.name, 0.25), -1) << f.name;
        }
    }
}

TEST_F(NodeFields, EveryNamedFieldIsReadAndWrittenByName) {
    Expect_Named_Access(Pore_Node_Fields(), &BlockNode::PoreData, &GetPoreSeepageNodeValue,
                        &SetPoreSeepageNodeValue);
    Expect_Named_Access(Heat_Node_Fields(), &BlockNode::HeatData, &GetThermalNodeValue, &SetThermalNodeValue);
    // Written by name, the porosity is the reference porosity too.
    ASSERT_EQ(SetPoreSeepageNodeValue(2, "Porosity", 0.3), 0);
    EXPECT_EQ(Node_Vector[1]->PoreData->Porosity0, 0.3);
}

// Each keyword of the tables gives the node monitor's value, bit for bit, over saturations below,
// in and above [0, 1] and with and without a permeability.
TEST_F(NodeFields, EveryMonitorKeywordGivesTheNodeMonitorsValue) {
    struct Case {
        double sat, k;
    };
    for (const Case c : {Case{-0.5, 1e-8}, Case{0.4, 1e-8}, Case{1.3, 1e-8}, Case{0.4, 0.0}}) {
        for (std::size_t i = 0; i < Node_Vector.size(); ++i) {
            NodePoreData& d = *Node_Vector[i]->PoreData;
            NodeHeatData& h = *Node_Vector[i]->HeatData;
            const double s = 0.1 * static_cast<double>(i + 1);
            d.Sat = c.sat;
            d.KCoeff1 = d.KCoeff2 = d.KCoeff3 = c.k;
            d.FXVel = 1.0 + s, d.FYVel = -2.0 * s, d.FZVel = 3.0 / 7.0 + s;
            d.Porosity = 0.2 + s, d.Discharge = -s, d.FDensity = 990.0 + s;
            h.Temp = 20.0 + s, h.HXVel = 0.3 * s, h.HYVel = 1.0 / 3.0, h.HZVel = -s;
        }
        for (const BlockNode* n : Node_Vector) {
            for (const PoreNodeField& f : Pore_Node_Fields()) {
                if (f.monitor == FieldMonitor::None) continue;
                double v = 0.0;
                ASSERT_TRUE(Pore_Node_Watch(*n, f.monitorStem, v));
                EXPECT_TRUE(Is_Pore_Monitor_Keyword(f.monitorStem)) << f.monitorStem;
                EXPECT_EQ(v, Block_Get_Monitor_Value(f.monitorStem, n)) << f.monitorStem << " sat " << c.sat;
                EXPECT_EQ(v, f.Watched(*n, *n->PoreData)) << f.monitorStem;
            }
            for (const HeatNodeField& f : Heat_Node_Fields()) {
                if (f.monitor == FieldMonitor::None) continue;
                double v = 0.0;
                ASSERT_TRUE(Heat_Node_Watch(*n, f.monitorStem, v));
                EXPECT_TRUE(Is_Heat_Monitor_Keyword(f.monitorStem)) << f.monitorStem;
                EXPECT_EQ(v, Block_Get_Monitor_Value(f.monitorStem, n)) << f.monitorStem;
                EXPECT_EQ(v, f.Watched(*n, *n->HeatData)) << f.monitorStem;
            }
        }
    }
    double v = 0.0;
    EXPECT_FALSE(Pore_Node_Watch(*Node_Vector[0], "temperature", v));
    EXPECT_FALSE(Heat_Node_Watch(*Node_Vector[0], "fxvel", v));
}

}  // namespace
