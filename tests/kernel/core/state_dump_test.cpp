/*
 * Checks the binary state dump from both sides: save must write a file of the expected layout, and
 * restore must either bring that state back or refuse the file and leave the model alone. The
 * fixture builds a small box mesh in the kernel's global lists, and the tests move it with Fill or
 * Cycles, dump it, change it and restore. Most comparisons are between whole dumps as bytes, so a
 * field the dump leaves out has to be compared in memory. The size constants follow the file
 * layout and also give the offsets at which the refusal tests damage a file, so a layout change
 * must be made there first. Restores are judged by return code, host messages and a dump taken
 * before the attempt.
 */
#include "kernel/core/state_dump.h"

#include <gtest/gtest.h>
#include <omp.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/solver/state_files.h"
#include "kernel/state_file_check.h"
#include "kernel_fixture.h"
#include "physics/block_mesh.h"

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<char>;

// A file that cannot be opened gives an empty vector, the same as an empty file, so callers that
// care check the size or contents.
Bytes Read_File(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is closed at the end of the statement, so the bytes are on file before the
// caller restores from it. An existing file of that name is replaced.
void Write_File(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

// Sizes from the dump layout: int8 1, int32 4, int64 8, double 8, vec3 24, tensor6 48.
constexpr uint64_t Header_Size = 8 + 4 + 8;
constexpr uint64_t Node_Size =
    6 * 24 + 8 + 8 + 24 + 24;  // Coord0 .. UnbalancedForce, PoreP, Temp0, DeltDisp, NodeVec5
// 104 bytes, the thirteen doubles that Fill sets in a node's pore data.
constexpr uint64_t Node_Pore_Size = 8 + 24 + 2 * 8 + 8 + 8 + 3 * 8 + 8 + 8;
constexpr uint64_t Node_Heat_Size = 8 + 24;
// The size depends on the element's face and sub-cell counts. With six faces it is 588 bytes plus
// 192 for each sub-cell. The last four terms, 108 bytes, are the model code, one double and two
// arrays of six; the refusal tests count back over them to find the model code.
uint64_t Element_Size(const BlockElement* e) {
    return 3 * 48 + 4 + 4 + 20 * 8 + 24 + 24 * uint64_t(e->TotalFace) + 4 * 48 * uint64_t(e->TotalSubCell) +
           4 + 8 + 6 * 8 + 6 * 8;
}
// Broken faces, particles, links, transfer faces and gas of a model that has none of them.
constexpr uint64_t Empty_Tail_Size = 4 + 4 + 8 + 8 + 4;

class StateDump : public FreshKernel {
protected:
    // Binding happens under a stdout capture and the host records are cleared afterwards, so each
    // test starts with no messages of the setup in its counts.
    void SetUp() override {
        FreshKernel::SetUp();
        testing::internal::CaptureStdout();
        Bind(tovrix::LANG_CHINESE);  // the refusals checked here are the Chinese texts
        testing::internal::GetCapturedStdout();
        host.ClearRecords();
        // The process id keeps test processes running side by side out of each other's folder.
        dir = fs::temp_directory_path() / ("tovrix_state_dump_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        Time_Step = 1e-4;
        If_Virtural_Mass = 0;
    }
    // The mesh goes first, while the base fixture is still set up.
    void TearDown() override {
        mesh.reset();
        fs::remove_all(dir);
        FreshKernel::TearDown();
    }

    // An elastic box of hexahedra on a fixed base under gravity.
    void Make_Box(int nx, int ny, int nz) {
        // The old box is destroyed before the new one is built; the assignment alone would build
        // the new one while the old one still exists.
        mesh.reset();
        mesh = physmesh::Box(nx, ny, nz, 1.0);
        testmesh::MeshBuilder::Elastic(1e8, 0.25, 2000.0);
        for (BlockNode* n : Node_Vector) {
            if (n->Coord0[2] < 1e-9) n->IfFixVel()[0] = n->IfFixVel()[1] = n->IfFixVel()[2] = 1;
            n->GravityForce()[2] = -9.81 * n->Mass();
            n->LocalDamp() = 0.8;
        }
    }

    // Every dumped field set from a seed; element tensors are their sub-cells' means, as the
    // restore renews them.
    void Fill(double seed) {
        double v = seed;
        // A deterministic sequence, so equal seeds give equal models. From seed 3 the first value
        // is 3 * 1.618... + 0.1234567 - 500, about -495.022; values stay between -1500 and 500.
        auto next = [&v] { return v = std::fmod(v * 1.618033988749895 + 0.1234567, 1000.0) - 500.0; };
        auto fill = [&](double* p, int n) {
            for (int i = 0; i < n; ++i) p[i] = next();
        };
        // Seed 3 gives step 10 and seed 11 gives step 18; the round trip test relies on the 10.
        Iter_Now = static_cast<int32_t>(seed) + 7;
        Time_Now = next();
        for (BlockNode* n = Node_List.first; n; n = n->Next) {
            for (double* p : {n->Coord0, n->Coord(), n->Displace(), n->Velocity(), n->InternalForceShow(),
                              n->UnbalancedForce(), n->DeltDisp(), n->NodeVec5})
                fill(p, 3);
            n->PoreP() = next();
            n->Temp0 = next();
            // Pore and heat values are set just for nodes that have these blocks, so a test that
            // wants them covered must create them before calling Fill.
            if (n->PoreData) {
                NodePoreData& p = *n->PoreData;
                for (double* f :
                     {&p.Sat, &p.FXVel, &p.FYVel, &p.FZVel, &p.VolStrain, &p.VolStrainLast, &p.Discharge,
                      &p.FDensity, &p.KCoeff1, &p.KCoeff2, &p.KCoeff3, &p.Porosity, &p.SatDurTime})
                    *f = next();
            }
            if (n->HeatData) {
                for (double* f :
                     {&n->HeatData->Temp, &n->HeatData->HXVel, &n->HeatData->HYVel, &n->HeatData->HZVel})
                    *f = next();
            }
        }
        for (BlockElement* e = Elem_List.first; e; e = e->Next) {
            // Cleared because the sub-cell values are added up here before the division below.
            for (int i = 0; i < 6; ++i) e->Stress[i] = e->Strain[i] = 0.0;
            for (int s = 0; s < e->TotalSubCell; ++s) {
                ElemSubCell& c = e->SubCells[s];
                for (double* p :
                     {c.Strain, c.Stress, Ensure_SubCell_Model_State(e, s), Ensure_SubCell_User_State(e, s)})
                    fill(p, 6);
                for (int i = 0; i < 6; ++i) {
                    e->Strain[i] += c.Strain[i];
                    e->Stress[i] += c.Stress[i];
                }
            }
            // The round trip compares bytes, so these means must come out exactly as the restore
            // computes them. A stored value that is not the mean would show up as a difference.
            for (int i = 0; i < 6; ++i) {
                e->Strain[i] /= e->TotalSubCell;
                e->Stress[i] /= e->TotalSubCell;
            }
            fill(e->PlasticStrain, 6);
            // The remainder must differ between the seeds a test uses: 3 gives 3 and 11 gives 2,
            // while 3 and 12 would give the same state.
            e->State = static_cast<int32_t>(seed) % 9;
            e->FailIter = static_cast<int32_t>(seed) * 3;
            for (double* f : {&e->Young,
                              &e->Poisson,
                              &e->Density,
                              &e->Cohesion,
                              &e->FrictionAngle,
                              &e->DilationAngle,
                              &e->Tension,
                              &e->Bulk,
                              &e->Shear,
                              &e->MatCold().Tension0,
                              &e->MatCold().Cohesion0,
                              &e->MatCold().FrictionAngle0,
                              &e->MatCold().DilationAngle0,
                              &e->MatCold().Bulk0,
                              &e->MatCold().Shear0,
                              &e->RayleighDampK,
                              &e->RayleighDampM,
                              &e->MatCold().KCoeff[0],
                              &e->MatCold().KCoeff[1],
                              &e->MatCold().KCoeff[2],
                              &e->ForceFactor})
                *f = next();
            fill(e->Centroid, 3);
            for (int f = 0; f < e->TotalFace; ++f) fill(e->Faces[f].Mut().Centroid, 3);
            fill(e->UserDefElemValue, 6);
            fill(e->ModelStateMean, 6);
        }
    }

    // Uses EXPECT because a fatal assertion needs a function returning void. After a failed save
    // the test goes on with whatever the file holds.
    Bytes Dump(const char* name = "now.sav") {
        EXPECT_EQ(save((dir / name).c_str()), 0);
        return Read_File(dir / name);
    }
    // Hides what the restore prints, while the host's records stay available to the caller. It
    // cannot be called inside another stdout capture, since gtest allows one at a time.
    int Restore(const fs::path& path) {
        testing::internal::CaptureStdout();
        const int r = restore(path.c_str());
        testing::internal::GetCapturedStdout();
        return r;
    }
    void Cycles(int n) {
        for (int i = 0; i < n; ++i) physmesh::Cycle();
    }

    fs::path dir;
    std::unique_ptr<testmesh::MeshBuilder> mesh;
};

TEST_F(StateDump, HexMeshWithoutSpringsHasTheSizeOfItsLayout) {
    struct Case {
        uint8_t pore, heat;
    };
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{0, 1}, Case{1, 1}}) {
        Make_Box(3, 2, 2);
        // The expected size follows these two switches alone; this test creates no pore or heat
        // data on the nodes itself. With both on, a node takes 208 + 104 + 32 = 344 bytes, plus 40
        // in the trailer.
        Config_PoreSeepage = c.pore;
        Config_Heat = c.heat;
        uint64_t expected = Header_Size + Empty_Tail_Size, nodes = 0;
        for (BlockNode* n = Node_List.first; n; n = n->Next, ++nodes)
            expected += Node_Size + (c.pore ? Node_Pore_Size : 0) + (c.heat ? Node_Heat_Size : 0);
        // The trailer of working values: two per node for pore seepage, three for heat, their
        // byte count and the tag.
        const uint64_t working = nodes * 8 * ((c.pore ? 2 : 0) + (c.heat ? 3 : 0));
        // The extra 16 bytes are the count and the tag, 8 each. With both switches off the trailer
        // is missing entirely, not written with a zero count.
        const uint64_t trailer = working > 0 ? working + 16 : 0;
        expected += trailer;
        for (BlockElement* e = Elem_List.first; e; e = e->Next) {
            ASSERT_EQ(e->TotalFace, 6);
            expected += Element_Size(e);
        }
        // The blocks and sections, then the check of all of them.
        const Bytes sealed = Dump();
        ASSERT_TRUE(state_file_check::Has_Valid_Check(sealed)) << int(c.pore) << int(c.heat);
        // The layout sizes do not include the check, so it is taken off before the comparison.
        const Bytes file = state_file_check::Without_Check(sealed);
        EXPECT_EQ(file.size(), expected) << int(c.pore) << int(c.heat);

        // Header and tail fields, little-endian.
        ASSERT_GE(file.size(), Header_Size + Empty_Tail_Size);
        int64_t version = 0;
        // The cast to uint8_t matters: where char is signed, a byte of 0x80 or more would be
        // sign-extended and set all the higher bits.
        for (int i = 0; i < 8; ++i) version |= int64_t(uint8_t(file[i])) << (8 * i);
        EXPECT_EQ(version, 2019040300001LL);
        // The tail ends where the trailer starts, so its 28 bytes are found by counting back from
        // there.
        const auto tail = file.end() - static_cast<std::ptrdiff_t>(trailer);
        EXPECT_TRUE(std::all_of(tail - Empty_Tail_Size, tail, [](char b) { return b == 0; }));
        if (trailer > 0) {
            EXPECT_TRUE(std::equal(file.end() - 8, file.end(), kelmor::Working_Values_Tag_Checked));
            uint64_t count = 0;
            for (int i = 0; i < 8; ++i) count |= uint64_t(uint8_t(file[file.size() - 16 + i])) << (8 * i);
            EXPECT_EQ(count, working);
        }
    }
}

TEST_F(StateDump, RoundTripRestoresEveryDumpedField) {
    for (uint8_t config : {0, 1}) {
        Make_Box(2, 1, 1);
        Config_PoreSeepage = Config_Heat = config;
        // Without these blocks Fill would skip the pore and heat values and the second pass would
        // not test them.
        if (config)
            for (BlockNode* n = Node_List.first; n; n = n->Next) {
                n->PoreData = new NodePoreData;
                n->HeatData = new NodeHeatData;
            }
        Fill(3.0);
        const Bytes saved = Dump("first.sav");
        Fill(11.0);
        // Shows that the second Fill really changed the dumped state. Otherwise a restore that
        // does nothing would pass the comparison below.
        ASSERT_NE(Dump("second.sav"), saved);
        host.ClearRecords();
        ASSERT_EQ(Restore(dir / "first.sav"), 0);
        EXPECT_TRUE(host.Messages().empty());
        const Bytes again = Dump("again.sav");
        // Must be fatal: std::mismatch below reads as many bytes from saved as again holds.
        ASSERT_EQ(again.size(), saved.size());
        // Comparing the offset of the first difference with the size makes a failure print the
        // position, which the layout sizes turn into a field.
        const auto diff = std::mismatch(again.begin(), again.end(), saved.begin());
        EXPECT_EQ(diff.first - again.begin(), static_cast<std::ptrdiff_t>(again.size()))
            << "first difference, config " << int(config);
        EXPECT_EQ(Iter_Now, 10);
    }
}

// The host's output is compared whole, so any further line from the restore fails the test. The
// records are cleared after the dump for that reason.
TEST_F(StateDump, RestoreReportsTheOpenedFile) {
    Make_Box(1, 1, 1);
    Dump();
    host.ClearRecords();
    ASSERT_EQ(Restore(dir / "now.sav"), 0);
    EXPECT_EQ(host.Output(), "成功打开save文件  " + (dir / "now.sav").string() + "\n\r\n");
}

TEST_F(StateDump, MaterialIsKeptUnlessReplacementIsOn) {
    Make_Box(1, 1, 1);
    BlockElement* e = Elem_List.first;
    e->Cohesion = 1e6;
    e->Stress[0] = 0;
    Cycles(5);
    Dump();
    // Taken right after the dump, so it is the velocity the file holds. It must come back even
    // while the material is kept, which shows that the switch holds back the material and not the
    // motion.
    const double savedVelocity = Node_List.last->Velocity()[2];
    e->Cohesion = 2e6;
    Cycles(5);
    If_Rep_Mat_When_Rest = 0;
    ASSERT_EQ(Restore(dir / "now.sav"), 0);
    EXPECT_EQ(e->Cohesion, 2e6);
    EXPECT_EQ(Node_List.last->Velocity()[2], savedVelocity);
    // The same file is restored again; now the saved 1e6 replaces the 2e6.
    If_Rep_Mat_When_Rest = 1;
    ASSERT_EQ(Restore(dir / "now.sav"), 0);
    EXPECT_EQ(e->Cohesion, 1e6);
}

TEST_F(StateDump, SavedModelCodeMovesTheNodeShares) {
    Make_Box(2, 1, 1);
    BlockElement* e = Elem_List.first;
    BlockNode* n = e->Nodes[0];
    const double volume = n->NodeVolume;
    // Code 0 takes the element's share out of its nodes before the dump, and code 1 below puts it
    // back. The restore then has to take the share out again, not just set the code.
    Elem_Add_Mass_And_Gravity_To_Nodes(0, e);
    Dump();
    Elem_Add_Mass_And_Gravity_To_Nodes(1, e);
    // The starting point must be the full volume, or the last check could pass with a restore that
    // leaves the node shares alone.
    ASSERT_DOUBLE_EQ(n->NodeVolume, volume);
    ASSERT_EQ(Restore(dir / "now.sav"), 0);
    EXPECT_EQ(e->Model, 0);
    EXPECT_DOUBLE_EQ(n->NodeVolume, volume - e->NodeWeight[0]);
}

// Save, run on, restore and run the same cycles again: the same state to the last bit on one
// thread, in small and in large displacement.
TEST_F(StateDump, CyclesAfterRestoreRepeatTheCyclesAfterSave) {
    const int threads = omp_get_max_threads();
    // With several threads, floating-point sums may be added in a different order from run to run,
    // and the results would not match to the last bit.
    omp_set_num_threads(1);
    for (uint8_t large : {0, 1}) {
        Make_Box(2, 2, 3);
        Large_Displace = large;
        // The first pass leaves the step at 100, so the second must start from 0 again for the
        // check of step 40 to hold.
        Iter_Now = 0;
        Time_Now = 0;
        Cycles(40);
        Dump("at40.sav");
        Cycles(60);
        const Bytes straight = Dump("straight.sav");
        // Accelerations are not part of the dump, so comparing files would miss a difference in
        // them. They are collected from the nodes instead.
        std::vector<double> straightAccel;
        for (BlockNode* n = Node_List.first; n; n = n->Next)
            straightAccel.insert(straightAccel.end(), n->Acceleration(), n->Acceleration() + 3);
        ASSERT_EQ(Restore(dir / "at40.sav"), 0);
        EXPECT_EQ(Iter_Now, 40);
        Cycles(60);
        EXPECT_TRUE(Dump("again.sav") == straight) << "large displacement " << int(large);
        std::vector<double> accel;
        for (BlockNode* n = Node_List.first; n; n = n->Next)
            accel.insert(accel.end(), n->Acceleration(), n->Acceleration() + 3);
        EXPECT_EQ(accel, straightAccel);
        // Guards against a model that never moved, for which the comparisons above would prove
        // nothing.
        EXPECT_GT(std::fabs(Node_List.last->Displace()[2]), 0.0);
    }
    omp_set_num_threads(threads);
}

// Restored sub-cell states of an elastic model (whose own cycle never writes them) give the
// element means of the next cycle, as the states of a fresh model give zero means.
TEST_F(StateDump, RestoredSubCellStatesGiveTheElementMeansOfTheNextCycle) {
    Make_Box(2, 1, 1);
    Fill(3.0);
    Dump();
    // A new box, so the filled states exist just in the file until the restore below.
    Make_Box(2, 1, 1);
    // A value the cycle has to overwrite: reading 0 afterwards shows that the means were computed
    // and not merely left untouched.
    for (BlockElement* e = Elem_List.first; e; e = e->Next) e->UserDefElemValue[0] = 7.0;
    physmesh::Cycle();
    for (BlockElement* e = Elem_List.first; e; e = e->Next) EXPECT_EQ(e->UserDefElemValue[0], 0.0);

    ASSERT_EQ(Restore(dir / "now.sav"), 0);
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        e->Model = Model_Linear;
        // Cleared so that the means compared below come from the cycle and not from the restore.
        for (double& v : e->UserDefElemValue) v = 0.0;
        for (double& v : e->ModelStateMean) v = 0.0;
    }
    physmesh::Cycle();
    for (BlockElement* e = Elem_List.first; e; e = e->Next)
        for (int i = 0; i < 6; ++i) {
            double user = 0.0, model = 0.0;
            for (int s = 0; s < e->TotalSubCell; ++s) {
                user += SubCell_User_State(e, s)[i];
                model += SubCell_Model_State(e, s)[i];
            }
            // The tolerance is relative to the sum over the sub-cells; a sum of exactly zero
            // demands a mean of exactly zero.
            EXPECT_NEAR(e->UserDefElemValue[i], user / e->TotalSubCell, 1e-12 * std::fabs(user)) << i;
            EXPECT_NEAR(e->ModelStateMean[i], model / e->TotalSubCell, 1e-12 * std::fabs(model)) << i;
        }
}

TEST_F(StateDump, FilesThatDoNotFitAreRefusedAndChangeNothing) {
    Make_Box(2, 1, 1);
    Cycles(10);
    // The blocks as a file without the check of its contents has them, so that each case reaches
    // the block that refuses it.
    const Bytes good = state_file_check::Without_Check(Dump("good.sav"));
    ASSERT_FALSE(good.empty());
    const BlockElement* first = Elem_List.first;
    const uint64_t nodes = Total_Node_Num;
    // Holds with pore seepage and heat off, as here; either one would add bytes to each node.
    const uint64_t elemStart = Header_Size + nodes * Node_Size;
    // The first element in the list is the first in the file, and its model code lies 108 bytes
    // before its end.
    const uint64_t modelOffset = elemStart + Element_Size(first) - 4 - 8 - 48 - 48;
    // There is no trailer in this model, so the tail ends the file. From its start, broken faces
    // are at 0, particles at 4, links at 8, transfer faces at 16 and gas cells at 24, which is
    // four bytes before the end.
    const uint64_t tail = good.size() - Empty_Tail_Size;

    // Returns a changed copy, low byte first, and good stays intact for the next case. The shift
    // is done on the unsigned value: -5 becomes FB FF FF FF. An offset past the end throws through
    // at().
    auto with_i32 = [&](uint64_t at, int32_t v) {
        Bytes b = good;
        for (int i = 0; i < 4; ++i) b.at(at + i) = char(uint32_t(v) >> (8 * i));
        return b;
    };
    auto with_i64 = [&](uint64_t at, int64_t v) {
        Bytes b = good;
        for (int i = 0; i < 8; ++i) b.at(at + i) = char(uint64_t(v) >> (8 * i));
        return b;
    };
    auto truncated = [&](uint64_t n) { return Bytes(good.begin(), good.begin() + n); };
    Bytes longer = good;
    longer.push_back(0);
    Bytes gasCells = with_i32(good.size() - 4, 2);

    // The version is at byte 0, the step at 8 and the time at 12, so a cut at 10 bytes ends inside
    // the step.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"header only in part", truncated(10)},
        {"ends in the nodes", truncated(Header_Size + Node_Size / 2)},
        {"ends in the elements", truncated(elemStart + 100)},
        {"ends before the tail", truncated(tail)},
        {"one byte short", truncated(good.size() - 1)},
        {"one byte more", longer},
        {"other version", with_i64(0, 2019040300003LL)},
        {"negative step", with_i32(8, -5)},
        {"unknown element model", with_i32(modelOffset, 77)},
        {"broken faces listed", with_i32(tail, 3)},
        {"negative broken faces", with_i32(tail, -1)},
        {"particles", with_i32(tail + 4, 1)},
        {"huge particle count", with_i32(tail + 4, 0x7fffffff)},
        {"links", with_i64(tail + 8, 1)},
        {"transfer faces", with_i64(tail + 16, -4)},
        {"gas cells without their bytes", gasCells},
    };
    // Corrupt dumps are read into a model that has moved on since.
    Cycles(3);
    // Taken three cycles after good.sav, so even a partly applied file would make the later dumps
    // differ.
    const Bytes before = Dump("before.sav");
    const int32_t iter = Iter_Now;
    for (const auto& c : cases) {
        Write_File(dir / "bad.sav", c.bytes);
        host.ClearRecords();
        EXPECT_EQ(Restore(dir / "bad.sav"), -1) << c.name;
        const auto messages = host.Messages();
        // Fatal because messages[0] is read next. Exactly one message is wanted, so a refusal
        // reported twice also fails.
        ASSERT_EQ(messages.size(), 1u) << c.name;
        EXPECT_NE(messages[0].text.find("与当前模型不符"), std::string::npos) << messages[0].text;
        EXPECT_EQ(Iter_Now, iter) << c.name;
        EXPECT_TRUE(Dump("after.sav") == before) << c.name;
    }

    // Gas cells of another grid (here: none) do not fit either, even with all their bytes.
    Bytes gas = with_i32(good.size() - 4, 1);
    // One cell takes 15 doubles, 120 bytes. With them present the file is long enough, and the
    // refusal must come from the cell count itself.
    gas.resize(gas.size() + 15 * 8, 0);
    Write_File(dir / "gas.sav", gas);
    host.ClearRecords();
    EXPECT_EQ(Restore(dir / "gas.sav"), -1);
    const auto messages = host.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find("the file holds 1 gas cells, the gas grid 0"), std::string::npos)
        << messages[0].text;
    EXPECT_EQ(Iter_Now, iter);
    EXPECT_TRUE(Dump("after.sav") == before);
}

// A file written now whose bytes changed after the save: a flipped bit in any block, a value
// turned into NaN, a damaged check, a lost or added byte. Each is refused with one message and
// changes nothing; the intact file and the file without its check (as earlier builds wrote it)
// restore.
TEST_F(StateDump, DamagedFilesAreRefusedAndChangeNothing) {
    Make_Box(2, 1, 1);
    Cycles(10);
    const Bytes good = Dump("good.sav");
    ASSERT_TRUE(state_file_check::Has_Valid_Check(good));
    // The check is the last section of the file: the checksum at its start, the count 8 bytes in.
    // The byte before it is the last one of the blocks.
    const uint64_t check = good.size() - state_file_check::Section_Bytes;
    const uint64_t elemStart = Header_Size + uint64_t(Total_Node_Num) * Node_Size;

    // XOR with one set bit always changes the byte, whatever it held.
    auto flipped = [&](uint64_t at, unsigned char bit) {
        Bytes b = good;
        b.at(at) = char(uint8_t(b.at(at)) ^ bit);
        return b;
    };
    // Writes the bit pattern of a quiet NaN, low byte first, over the double that starts at this
    // offset.
    auto with_nan = [&](uint64_t at) {
        Bytes b = good;
        const uint64_t nan = 0x7ff8000000000000ULL;
        for (int i = 0; i < 8; ++i) b.at(at + i) = char(nan >> (8 * i));
        return b;
    };
    // Byte 100 lies inside the first node, so one byte added or lost there shifts everything after
    // it.
    Bytes added = good;
    added.insert(added.begin() + 100, char(0));
    Bytes lost = good;
    lost.erase(lost.begin() + 100);
    // Velocity is the fourth vector of a node, after Coord0, Coord and Displace, hence the offset
    // 3 * 24. An element starts with its tensors, so elemStart is already a stress value.
    const struct {
        const char* name;
        Bytes bytes;
        bool damaged;  // refused as damaged (else as a file that does not fit)
    } cases[] = {
        {"step", flipped(8, 0x01), true},
        {"time", flipped(12, 0x80), true},
        {"node coordinate", flipped(Header_Size + 5, 0x10), true},
        {"node velocity NaN", with_nan(Header_Size + 3 * 24), true},
        {"element stress NaN", with_nan(elemStart), true},
        {"element model", flipped(elemStart + Element_Size(Elem_List.first) - 4 - 8 - 48 - 48, 0x02), true},
        {"last block byte", flipped(check - 1, 0x01), true},
        {"checksum", flipped(check, 0x01), true},
        {"check count", flipped(check + 8, 0x01), true},
        {"byte added", added, true},
        {"byte lost", lost, true},
    };
    Cycles(3);
    const Bytes before = Dump("before.sav");
    const int32_t iter = Iter_Now;
    for (const auto& c : cases) {
        Write_File(dir / "bad.sav", c.bytes);
        host.ClearRecords();
        EXPECT_EQ(Restore(dir / "bad.sav"), -1) << c.name;
        const auto messages = host.Messages();
        ASSERT_EQ(messages.size(), 1u) << c.name;
        EXPECT_NE(messages[0].text.find(c.damaged ? "已损坏" : "与当前模型不符"), std::string::npos)
            << c.name << ": " << messages[0].text;
        EXPECT_EQ(Iter_Now, iter) << c.name;
        EXPECT_TRUE(Dump("after.sav") == before) << c.name;
    }

    // The intact file restores, and so does the same file without its check.
    for (const Bytes& intact : {good, state_file_check::Without_Check(good)}) {
        Write_File(dir / "intact.sav", intact);
        host.ClearRecords();
        ASSERT_EQ(Restore(dir / "intact.sav"), 0);
        EXPECT_TRUE(host.Messages().empty());
        EXPECT_EQ(Iter_Now, 10);
        // Equal to good in both passes: the new dump carries a check even when the file it was
        // restored from had none.
        EXPECT_TRUE(Dump("again.sav") == good);
        // Moves the model off step 10, so the second file has something to undo. Without it, a
        // restore that does nothing would pass.
        Cycles(3);
    }
}

// A file written now carries its check: cut anywhere (by its check, by its mark and check, in
// its blocks) or with any one bit of its mark or check flipped, it is refused and the model stays
// as it was.
TEST_F(StateDump, EveryCutAndEveryFlipOfTheCheckIsRefused) {
    Make_Box(1, 1, 1);
    Cycles(5);
    const Bytes good = Dump("good.sav");
    ASSERT_TRUE(state_file_check::Has_Valid_Check(good));
    std::vector<Bytes> cases;
    // The cuts come first, so a case index below good.size() is also the length of the cut. The
    // failure text below depends on this order.
    for (std::size_t n = 0; n < good.size(); ++n) cases.emplace_back(good.begin(), good.begin() + n);
    const std::size_t region = state_file_check::Mark_Bytes + state_file_check::Section_Bytes;
    // One case for each bit, lowest first. Bit 13 in a failure text is bit 5 of the second byte of
    // the region.
    for (std::size_t at = good.size() - region; at < good.size(); ++at)
        for (int bit = 0; bit < 8; ++bit) {
            Bytes b = good;
            b[at] = char(uint8_t(b[at]) ^ (1u << bit));
            cases.push_back(std::move(b));
        }
    Cycles(2);
    const Bytes before = Dump("before.sav");
    const int32_t iter = Iter_Now;
    // What a restore would write first: the clock, the nodes' motion and the element stresses.
    auto state = [] {
        std::vector<double> values{Time_Now};
        for (BlockNode* n = Node_List.first; n; n = n->Next)
            for (double* p : {n->Coord(), n->Displace(), n->Velocity()})
                values.insert(values.end(), p, p + 3);
        for (BlockElement* e = Elem_List.first; e; e = e->Next)
            values.insert(values.end(), e->Stress, e->Stress + 6);
        return values;
    };
    // Comparing these values in memory spares a full dump for each case; one dump after the loop
    // covers the remaining fields.
    const std::vector<double> held = state();
    std::string failure;
    testing::internal::CaptureStdout();  // once: each restore reports the file it opened
    // Stops at the first failure, since later cases would be compared with a model that has
    // already changed.
    for (std::size_t k = 0; k < cases.size() && failure.empty(); ++k) {
        Write_File(dir / "bad.sav", cases[k]);
        host.ClearRecords();
        // Called directly, because Restore would start a second capture inside the running one.
        const int rc = restore((dir / "bad.sav").c_str());
        if (rc != -1 || host.Messages().size() != 1u || Iter_Now != iter || state() != held)
            failure = k < good.size() ? "cut to " + std::to_string(k) + " bytes"
                                      : "bit " + std::to_string(k - good.size()) + " of the check flipped";
    }
    // The capture ends before the result is checked; a failure reported inside the loop would have
    // been swallowed with the rest of the output.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(failure, "") << "restored or changed the model";
    EXPECT_TRUE(Dump("after.sav") == before);
}

TEST_F(StateDump, ContentCheckIsTheStandardCrc64) {
    // The check value of the ECMA-182 CRC-64 in its reflected form (as xz uses it), whole and in
    // two pieces.
    const unsigned char text[] = "123456789";
    EXPECT_EQ(kelmor::Crc64(0, text, 9), 0x995DC9BBDF1939FAULL);
    // Passing the first result as the starting value continues the sum, so data checked in pieces
    // gives the same value as in one go.
    EXPECT_EQ(kelmor::Crc64(kelmor::Crc64(0, text, 4), text + 4, 5), 0x995DC9BBDF1939FAULL);
    EXPECT_EQ(kelmor::Crc64(0, text, 0), 0u);
}

// A missing file is said to be missing; a folder (or a device) is said to be no regular file.
TEST_F(StateDump, MissingFileIsReported) {
    Make_Box(1, 1, 1);
    // Both texts are compared in full, path and punctuation included. The second case passes the
    // test folder itself, which exists but is no file.
    const std::pair<fs::path, std::string> cases[] = {
        {dir / "none.sav", "错误!!!!!  " + (dir / "none.sav").string() + "文件不存在，请检查！\n"},
        {dir, "错误!!!!!  状态文件" + dir.string() + "无法打开：Not a regular file。\n"}};
    for (const auto& [path, text] : cases) {
        host.ClearRecords();
        EXPECT_EQ(Restore(path), -1);
        ASSERT_EQ(host.Messages().size(), 1u);
        EXPECT_EQ(host.Messages()[0].text, text);
    }
}

TEST_F(StateDump, FailedSaveIsReportedAndKeepsTheEarlierFile) {
    Make_Box(2, 2, 2);
    const Bytes earlier = Dump("kept.sav");
    // Changes the state, so that a save which did replace kept.sav would be noticed below.
    Cycles(2);

    host.ClearRecords();
    // The parent folders do not exist, and save is expected to fail and not to create them.
    EXPECT_EQ(save((dir / "no" / "such" / "folder.sav").c_str()), -1);
    EXPECT_EQ(host.Messages().size(), 1u);

    // A write that fails part-way: the file size limit stops the dump after 1000 bytes.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default this signal ends the process. Ignored, it leaves the write to fail with an error
    // that save can report.
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // The soft limit alone is lowered, so it can be raised again without privileges. The header
    // and five nodes already take 20 + 5 * 208 = 1060 bytes, so this dump cannot fit.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    host.ClearRecords();
    const int result = save((dir / "kept.sav").c_str());
    // The limit applies to any file the process writes, so it and the signal handler are put back
    // before the checks, which may fail and leave the test early.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(result, -1);
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_NE(host.Messages()[0].text.find("无法写入"), std::string::npos);
    EXPECT_EQ(Read_File(dir / "kept.sav"), earlier);
    // The folder was created for this test, so the one entry left must be kept.sav; a temporary
    // file left behind by the failed save would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()),
              1);  // no partial file left
}

}  // namespace
