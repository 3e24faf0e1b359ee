/*
 * Checks the binary result stream byte by byte, the mesh file beside it, and the rebuilding of a
 * stream from saved states. Tests write through MsrFile_Open, MsrFile_AppendFrame and
 * MsrFile_Close, or let step do so with Msr_Out on, and load the file into a StreamReader.
 * Read_Header has to decode it first, because its length and frame size tell Read_Frame where a
 * frame begins. The decoding uses its own offsets, so a change in the written layout shows up
 * here. RebuiltStream runs a short solve that leaves both a stream and state dumps, and checks
 * MsrFile_BuildFromSavedStates against them.
 */
#include "kernel/output/result_stream.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "kernel/blocks/nodal_averages.h"
#include "kernel/core/modules.h"
#include "kernel/output/output_fixture.h"
#include "kernel/solver/solve_drivers.h"
#include "platform/numbers.h"
#include "tests/common/file_size_limit.h"

namespace {

// An independent reader of the stream layout: little-endian fields at fixed offsets.
struct StreamReader {
    std::string bytes;
    size_t pos = 0;

    // Builds the number from the last byte down to the first, so the result does not depend on the
    // byte order of the machine: the bytes 03 01 give 1 * 256 + 3 = 259. n may be at most 8.
    // Reading past the end throws through at(), so a file cut short fails the test instead of
    // yielding junk.
    uint64_t Raw(size_t at, int n) const {
        uint64_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes.at(at + size_t(i)));
        return v;
    }
    int64_t I64(size_t at) const { return static_cast<int64_t>(Raw(at, 8)); }
    // The cast to the narrow signed type brings back the sign, which Raw leaves as a plain bit
    // pattern.
    int32_t I32(size_t at) const { return static_cast<int32_t>(Raw(at, 4)); }
    int16_t I16(size_t at) const { return static_cast<int16_t>(Raw(at, 2)); }
    double F64(size_t at) const {
        const uint64_t u = Raw(at, 8);
        double d;
        // Copies the bit pattern into the double; converting the integer would change the value.
        std::memcpy(&d, &u, 8);
        return d;
    }
};

struct Header {
    int64_t length, frames, elements, frameSize;
    std::string magic;
    int32_t floatBytes, valuesPer, variables, elementBytes, contactFlag;
    int64_t contactCount;
    std::vector<std::string> names;
};

Header Read_Header(const StreamReader& r) {
    Header h{};
    h.length = r.I64(0);
    h.frames = r.I64(8);
    h.magic = r.bytes.substr(16, 16);
    h.floatBytes = r.I32(32);
    // The fields are packed without padding: this 64-bit count starts at 36, right behind a 32-bit
    // field. Copying the bytes over the Header struct would therefore not work.
    h.elements = r.I64(36);
    h.valuesPer = r.I32(44);
    h.variables = r.I32(48);
    h.elementBytes = r.I32(52);
    h.frameSize = r.I64(56);
    h.contactFlag = r.I32(64);
    h.contactCount = r.I64(68);
    // The fixed part ends behind the contact count: 68 + 8 = 76.
    size_t at = 76;
    for (int32_t v = 0; v < h.variables; ++v) {
        // An entry is one zero byte, a 16-bit name length and the name without a terminator.
        // EXPECT is used because ASSERT cannot stand in a function that returns a value.
        EXPECT_EQ(r.bytes.at(at), 0) << "value count byte";
        const int16_t len = r.I16(at + 1);
        h.names.push_back(r.bytes.substr(at + 3, size_t(len)));
        at += 3 + size_t(len);
    }
    EXPECT_EQ(static_cast<int64_t>(at), h.length) << "the variable table ends where the first frame begins";
    return h;
}

struct Frame {
    int32_t stage;
    int64_t step;
    double time;
    std::vector<int32_t> slots;
    std::vector<std::vector<double>> values;  // per element, 17 x 8
};

// A frame begins with 24 bytes: stage (4), step (8), time (8) and a 32-bit zero. The element
// records follow in order.
Frame Read_Frame(const StreamReader& r, const Header& h, int64_t k) {
    // All frames have the same size, so frame k is found without reading those before it: with two
    // elements the third starts at 197 + 2 * 2208 = 4613.
    const size_t base = size_t(h.length + k * h.frameSize);
    Frame f{r.I32(base), r.I64(base + 4), r.F64(base + 12), {}, {}};
    EXPECT_EQ(r.I32(base + 20), 0);
    for (int64_t e = 0; e < h.elements; ++e) {
        // A record is a 32-bit slot count and 17 variables with 8 doubles each: 4 + 17 * 8 * 8 =
        // 1092. It has this size whatever the element's shape.
        const size_t rec = base + 24 + size_t(e) * 1092;
        f.slots.push_back(r.I32(rec));
        std::vector<double> v(136);
        for (int i = 0; i < 136; ++i) v[size_t(i)] = r.F64(rec + 4 + size_t(i) * 8);
        f.values.push_back(v);
    }
    return f;
}

class ResultStream : public OutputKernel {
protected:
    // A missing file gives an empty reader, on which the first field read throws.
    StreamReader Stream(const char* name = "Result/StonevaResult.msr") const {
        return StreamReader{Read(folder / name)};
    }
};

// Variable v, slot j of an element record.
double Slot(const Frame& f, size_t elem, int v, int j) {
    // The eight slots of a variable lie side by side: variable 3, slot 6 is value 3 * 8 + 6 = 30.
    return f.values[elem][size_t(v * 8 + j)];
}

TEST_F(ResultStream, HeaderAndFramesHaveTheStoredLayout) {
    Tet_And_Hex();
    Mark_Nodes();
    MsrFile_Open();
    const int frames = 3;
    for (int k = 0; k < frames; ++k) {
        Iter_Now = 100 * (k + 1);
        Time_Now = 0.25 * (k + 1);
        MsrFile_AppendFrame();
    }
    // Read while the stream is still open, so the frames and their count must have reached the
    // file after each append and not only on closing.
    const StreamReader r = Stream();
    const Header h = Read_Header(r);
    // 76 bytes of fixed fields, 17 entries with 3 bytes before the name, and 70 letters of names:
    // 76 + 51 + 70 = 197.
    EXPECT_EQ(h.length, 197);
    EXPECT_EQ(h.magic, "ZoziRslt    1.03");
    EXPECT_EQ(h.floatBytes, 8);
    EXPECT_EQ(h.elements, 2);
    EXPECT_EQ(h.valuesPer, 8);
    EXPECT_EQ(h.variables, 17);
    EXPECT_EQ(h.elementBytes, 1088);
    EXPECT_EQ(h.frameSize, 1092 * 2 + 24);
    EXPECT_EQ(h.contactFlag, 0);
    EXPECT_EQ(h.contactCount, 0);
    EXPECT_EQ(h.names, (std::vector<std::string>{"fUx", "fUy", "fUz", "fSx", "fSy", "fSz", "fTxy", "fTyz",
                                                 "fTzx", "fSnx", "fSny", "fSnz", "fTnxy", "fTnyz", "fTnzx",
                                                 "fDamage", "fState"}));
    // The count is rewritten after every frame; the file holds exactly the frames it counts.
    EXPECT_EQ(h.frames, frames);
    // 197 + 3 * 2208 = 6821 bytes, with nothing behind the last frame.
    EXPECT_EQ(static_cast<int64_t>(r.bytes.size()), 197 + frames * h.frameSize);

    for (int k = 0; k < frames; ++k) {
        const Frame f = Read_Frame(r, h, k);
        EXPECT_EQ(f.stage, 0);
        EXPECT_EQ(f.step, 100 * (k + 1));
        EXPECT_EQ(f.time, 0.25 * (k + 1));
        // The tetrahedron fills four slots and the hexahedron eight.
        ASSERT_EQ(f.slots, (std::vector<int32_t>{4, 8}));
        size_t e = 0;
        for (const BlockElement* elem = Elem_List.first; elem; elem = elem->Next, ++e) {
            for (int j = 0; j < 8; ++j) {
                if (j >= f.slots[e]) {
                    for (int v = 0; v < 17; ++v)
                        EXPECT_EQ(Slot(f, e, v, j), 0.0) << "slot past the node count";
                    continue;
                }
                const BlockNode* n = elem->Nodes[j];
                // The doubles are stored without rounding, so the comparisons are exact.
                for (int i = 0; i < 3; ++i) EXPECT_EQ(Slot(f, e, i, j), n->Displace()[i]);
                for (int i = 0; i < 6; ++i) EXPECT_EQ(Slot(f, e, 3 + i, j), Node_Averages(n).Stress[i]);
                for (int i = 0; i < 6; ++i) EXPECT_EQ(Slot(f, e, 9 + i, j), Node_Averages(n).Strain[i]);
                // Variables 15 and 16 are fDamage and fState, both 0 for an intact element.
                EXPECT_EQ(Slot(f, e, 15, j), 0.0);
                EXPECT_EQ(Slot(f, e, 16, j), 0.0);
            }
        }
    }
    MsrFile_Close();
}

TEST_F(ResultStream, PlanarElementsRepeatTheirSlotsAsOneLayerPrism) {
    mesh.Node(0, 0);
    mesh.Node(1, 0);
    mesh.Node(0, 1);
    mesh.Node(1, 1);
    mesh.Element(ElemType_Triangle, {1, 2, 3});
    mesh.Element(ElemType_Quad, {1, 2, 4, 3});
    mesh.Finish();
    Elastic_Material();
    Mark_Nodes();
    MsrFile_Open();
    MsrFile_AppendFrame();
    const StreamReader r = Stream();
    const Header h = Read_Header(r);
    const Frame f = Read_Frame(r, h, 0);
    // The triangle becomes a prism with six slots, the quadrilateral a brick with eight.
    ASSERT_EQ(f.slots, (std::vector<int32_t>{6, 8}));
    for (int v = 0; v < 17; ++v) {
        // The upper layer repeats the lower one: slot 3 equals slot 0, slot 4 equals slot 1.
        for (int j = 0; j < 3; ++j) EXPECT_EQ(Slot(f, 0, v, j + 3), Slot(f, 0, v, j));
        // The two slots a prism does not use stay 0.
        EXPECT_EQ(Slot(f, 0, v, 6), 0.0);
        EXPECT_EQ(Slot(f, 0, v, 7), 0.0);
        for (int j = 0; j < 4; ++j) EXPECT_EQ(Slot(f, 1, v, j + 4), Slot(f, 1, v, j));
    }
    MsrFile_Close();
}

TEST_F(ResultStream, DamageFromCohesionAndTension) {
    One_Hex();
    BlockElement* e = Elem_List.first;
    // Each pair is a current strength and its assigned value. The third row gives 1 - 0.5 / 1 =
    // 0.5 although the tension is whole. With no tension assigned, a state other than 0 counts as
    // full damage, as the second row shows.
    struct Case {
        double c, c0, t, t0;
        int32_t state;
        double damage;
    } cases[] = {
        {1, 1, 0, 0, 0, 0.0},    // no assigned tension, not failed
        {1, 1, 0, 0, 4, 1.0},    // no assigned tension, failed before
        {0.5, 1, 2, 2, 0, 0.5},  // half the cohesion
        {3, 1, 2, 2, 0, 0.0},    // above the assigned values: clamped
        {0, 1, 0, 2, 0, 1.0},    // nothing left
    };
    for (const Case& c : cases) {
        e->Cohesion = c.c, e->MatCold().Cohesion0 = c.c0, e->Tension = c.t, e->MatCold().Tension0 = c.t0,
        e->State = c.state;
        EXPECT_DOUBLE_EQ(Msr_Element_Damage(e), c.damage) << c.c << " " << c.t0 << " " << c.state;
    }
}

TEST_F(ResultStream, ExtrudedMeshFileOfAPlanarModel) {
    mesh.Node(0, 0);
    mesh.Node(2, 0);
    mesh.Node(0, 2);
    mesh.Node(2, 2);
    mesh.Element(ElemType_Quad, {1, 2, 4, 3});
    mesh.Element(ElemType_Triangle, {2, 4, 3});
    mesh.Finish();
    WriteMsrMeshFile();
    const auto lines = Lines(Read(folder / "Result" / "StonevaMesh.dat"));
    // One row of counts, the four nodes written once for each of the two layers, and two elements.
    ASSERT_EQ(lines.size(), 1u + 8u + 2u);
    EXPECT_EQ(lines[0], "8\t2");
    // Layer thickness: the square root of the first element's area (4).
    EXPECT_EQ(lines[5], "5\t0.0000000000e+00\t0.0000000000e+00\t2.0000000000e+00");
    const BlockElement* quad = Elem_List.first;
    const int32_t* q = quad->NodeIds;
    // A node of the upper layer has the number of the one below it plus the planar node count,
    // here 4.
    EXPECT_EQ(lines[9], tovrix::FormatC("1\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d", q[0], q[1], q[2], q[3],
                                        q[0] + 4, q[1] + 4, q[2] + 4, q[3] + 4, quad->Group));
    const BlockElement* tri = quad->Next;
    const int32_t* t = tri->NodeIds;
    // The triangle is written as a brick with eight node columns; its last upper node stands three
    // times to fill them.
    EXPECT_EQ(lines[10], tovrix::FormatC("2\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d", t[0], t[1], t[2], t[0] + 4,
                                         t[1] + 4, t[2] + 4, t[2] + 4, t[2] + 4, tri->Group));
}

TEST_F(ResultStream, AStreamThatCannotBeCreatedIsReportedAndSkipped) {
    One_Hex();
    // Two folder levels are missing, so there is no place to put the file.
    Work_Path = (folder / "missing" / "deeper").string();
    MsrFile_Open();
    EXPECT_EQ(Msr_Result_File.file, nullptr);
    EXPECT_NE(Messages().find("cannot be opened"), std::string::npos) << Messages();
    MsrFile_AppendFrame();  // nothing to write into, no crash
    MsrFile_Close();
}

TEST_F(ResultStream, SolvesAppendOneFramePerOutputAndClearAllStartsAnew) {
    One_Hex();
    Mechanic_Cal = 0;  // the cycles run without moving the model
    Msr_Out = 1;
    Output_Interval = 10;
    ASSERT_EQ(step(25), 0);  // outputs at 10, 20 and the last cycle 25
    ASSERT_EQ(step(5), 0);   // a second solve appends: 30
    {
        const StreamReader r = Stream();
        const Header h = Read_Header(r);
        // The second solve goes on with the open stream; had it started a new one, the count would
        // be 1.
        ASSERT_EQ(h.frames, 4);
        ASSERT_EQ(static_cast<int64_t>(r.bytes.size()), 197 + 4 * h.frameSize);
        std::vector<int64_t> steps;
        for (int k = 0; k < 4; ++k) steps.push_back(Read_Frame(r, h, k).step);
        EXPECT_EQ(steps, (std::vector<int64_t>{10, 20, 25, 30}));
        // The last frame was written at the end of the solve, so it carries the present time to
        // the last bit.
        EXPECT_EQ(Read_Frame(r, h, 3).time, Time_Now);
    }
    // The 3-D mesh beside the stream: counts, eight node rows, the hexahedron's row.
    const std::vector<std::string> mesh = Lines(Read(folder / "Result" / "StonevaMesh.dat"));
    ASSERT_EQ(mesh.size(), 10u);
    EXPECT_EQ(mesh[0], "8\t1");
    // rfind with position 0 tests only the start of the row, which leaves the group number behind
    // the nodes open.
    EXPECT_EQ(mesh[9].rfind("1\t1\t2\t3\t4\t5\t6\t7\t8\t", 0), 0u) << mesh[9];
    EXPECT_NE(Msr_Result_File.file, nullptr);
    // The clear-all closes the stream itself; the test does not call MsrFile_Close.
    kelmor::Kernel_Modules().RunClearAll();
    EXPECT_EQ(Msr_Result_File.file, nullptr);
}

TEST_F(ResultStream, AStreamSwitchedOnAfterTheFirstSolveStartsWithTheNextSolve) {
    One_Hex();
    Mechanic_Cal = 0;
    Output_Interval = 10;
    // The first solve runs with Msr_Out off and must not create the file.
    ASSERT_EQ(step(10), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "Result" / "StonevaResult.msr"));
    Msr_Out = 1;
    ASSERT_EQ(step(20), 0);
    ASSERT_EQ(step(10), 0);
    {
        const StreamReader r = Stream();
        const Header h = Read_Header(r);
        // The solve of 20 cycles gives the frames 20 and 30, the next one 40. Step 10 lies before
        // the stream and is missing.
        ASSERT_EQ(h.frames, 3);
        EXPECT_EQ(static_cast<int64_t>(r.bytes.size()), 197 + 3 * h.frameSize);
        std::vector<int64_t> steps;
        for (int k = 0; k < 3; ++k) steps.push_back(Read_Frame(r, h, k).step);
        EXPECT_EQ(steps, (std::vector<int64_t>{20, 30, 40}));
        EXPECT_EQ(Lines(Read(folder / "Result" / "StonevaMesh.dat")).size(), 10u);
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "StonevaResult.msr"));
    EXPECT_FALSE(std::filesystem::exists(folder / "StonevaMesh.dat"));
    // After the clear-all the next model's stream starts with its first solve that has it on.
    kelmor::Kernel_Modules().RunClearAll();
    testmesh::MeshBuilder next;  // the fixture's builder still lists the freed model
    const double x[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                            {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (const auto& p : x) next.Node(p[0], p[1], p[2]);
    next.Element(ElemType_Hex, {1, 2, 3, 4, 5, 6, 7, 8});
    next.Finish();
    Elastic_Material();
    Mechanic_Cal = 0;
    Output_Interval = 10;
    Msr_Out = 0;
    // The same order as for the first model: one solve without the stream, then one with it.
    ASSERT_EQ(step(10), 0);
    Msr_Out = 1;
    ASSERT_EQ(step(10), 0);
    // The count is 1 and not 4, so the new model does not append to the three frames of the old
    // one.
    EXPECT_EQ(Read_Header(Stream()).frames, 1);
}

// A run writing its stream and state dumps every 10 cycles: a tetrahedron and a hexahedron set
// moving apart at node velocities that stretch them, so that strains and stresses grow; the
// hexahedron with a reduced cohesion and a failure state.
class RebuiltStream : public ResultStream {
protected:
    void Run(int32_t cycles) {
        Tet_And_Hex();
        // The second element is the hexahedron. A quarter of its assigned cohesion of 1e6 is left,
        // which makes a damage of 0.75.
        elem_state_ = Elem_List.first->Next;
        elem_state_->Cohesion = 0.25e6;
        // The speed grows with the coordinate, so the bodies stretch instead of only shifting, and
        // the factor 1 + i makes the three directions differ.
        for (BlockNode* n = Node_List.first; n; n = n->Next)
            for (int i = 0; i < 3; ++i) n->Velocity()[i] = 1e-2 * n->Coord()[i] * (1 + i);
        Msr_Out = 1;
        // Each output also leaves a state dump named after its step, such as Result/10.sav, which
        // the rebuild reads later.
        SaveFile_Out = 1;
        Output_Interval = 10;
        Time_Step = 1e-5;
        // A failure here leaves only Run; the test that called it goes on.
        ASSERT_EQ(step(cycles), 0);
        MsrFile_Close();
    }
    BlockElement* elem_state_ = nullptr;
};

TEST_F(RebuiltStream, FramesRebuiltFromTheSavedStatesEqualTheFramesOfTheRun) {
    Run(30);
    const StreamReader run = Stream();

    // The model of the call is put back afterwards.
    Node_List.first->Displace()[0] = 42.0;
    // No saved state holds this step or the displacement 42, so finding both again proves that the
    // model was put back and not left at step 30.
    Iter_Now = 777;
    // First step, interval and number of states: 10, 20 and 30 are read.
    EXPECT_EQ(MsrFile_BuildFromSavedStates(10, 10, 3), 0);
    EXPECT_EQ(Node_List.first->Displace()[0], 42.0);
    EXPECT_EQ(Iter_Now, 777);
    // The text names where the stream was written: the run's Result folder.
    EXPECT_NE(Messages().find("/Result/ZoziToQarn.msr\" has been created"), std::string::npos) << Messages();
    const StreamReader rebuilt = Stream("Result/ZoziToQarn.msr");
    const Header a = Read_Header(run), b = Read_Header(rebuilt);
    ASSERT_EQ(a.frames, 3);
    ASSERT_EQ(b.frames, 3);
    ASSERT_EQ(run.bytes.size(), rebuilt.bytes.size());
    // Starts at byte 16, behind the length and the frame count.
    EXPECT_EQ(run.bytes.substr(16, size_t(a.length) - 16), rebuilt.bytes.substr(16, size_t(b.length) - 16))
        << "the header past the count";
    for (int k = 0; k < 3; ++k) {
        const size_t at = size_t(a.length + k * a.frameSize);
        EXPECT_EQ(Read_Frame(run, a, k).stage, 0);
        EXPECT_EQ(Read_Frame(rebuilt, b, k).stage, 1);
        // Leaves out the first four bytes, the stage, which is 0 in a stream of the run and 1 in a
        // rebuilt one. Everything else has to agree to the last bit.
        EXPECT_EQ(run.bytes.substr(at + 4, size_t(a.frameSize) - 4),
                  rebuilt.bytes.substr(at + 4, size_t(a.frameSize) - 4))
            << "frame " << k;
    }
    // The frames carry the motion: displacements and stresses that grow from frame to frame, and
    // the damage 1 - c/c0 of the hexahedron.
    const Frame first = Read_Frame(rebuilt, b, 0), last = Read_Frame(rebuilt, b, 2);
    EXPECT_EQ(last.step, 30);
    // Element 1 is the hexahedron, variable 0 its x displacement, and slot 6 its corner at (3, 1,
    // 1), away from the planes through the origin where a velocity component is 0.
    EXPECT_GT(std::abs(Slot(last, 1, 0, 6)), std::abs(Slot(first, 1, 0, 6)));
    EXPECT_NE(Slot(last, 1, 3, 6), 0.0);
    EXPECT_DOUBLE_EQ(Slot(last, 1, 15, 0), 0.75);
}

// A rebuild that stops (a missing state) leaves the complete stream an earlier call wrote.
TEST_F(RebuiltStream, AMissingStateStopsTheRebuildAndKeepsTheEarlierStream) {
    // Leaves the states 10 and 20; the second rebuild below also asks for 30 and fails on it.
    Run(20);
    ASSERT_EQ(MsrFile_BuildFromSavedStates(10, 10, 2), 0);
    const std::string earlier = Stream("Result/ZoziToQarn.msr").bytes;
    ASSERT_EQ(Read_Header(Stream("Result/ZoziToQarn.msr")).frames, 2);
    // Drops the success message of the first rebuild, which would spoil the check that none is
    // shown.
    host.ClearRecords();
    EXPECT_EQ(MsrFile_BuildFromSavedStates(10, 10, 3), -1);
    EXPECT_NE(Messages().find("Result/30.sav failed"), std::string::npos) << Messages();
    EXPECT_EQ(Messages().find("has been created"), std::string::npos) << Messages();
    EXPECT_EQ(Stream("Result/ZoziToQarn.msr").bytes, earlier);
    // No temporary file of the stopped rebuild may stay beside the stream.
    for (const auto& entry : std::filesystem::directory_iterator(folder / "Result"))
        EXPECT_EQ(entry.path().filename().string().find(".tovrix-"), std::string::npos) << entry.path();
}

// The rebuilt stream is a file of the run's own Result folder: a link planted under its name is
// replaced, its target kept; nothing is written in the working folder.
TEST_F(RebuiltStream, ALinkUnderTheRebuiltNameIsReplacedNotWrittenThrough) {
    Run(10);
    const std::filesystem::path victim = folder / "victim.txt";
    { std::ofstream(victim) << "kept"; }
    std::filesystem::create_symlink(victim, folder / "Result" / "ZoziToQarn.msr");
    ASSERT_EQ(MsrFile_BuildFromSavedStates(10, 10, 1), 0);
    EXPECT_EQ(Read(victim), "kept");
    // Looks at the entry itself without following it, so a link left in place would be noticed.
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "Result" / "ZoziToQarn.msr"));
    EXPECT_EQ(Read_Header(Stream("Result/ZoziToQarn.msr")).frames, 1);
    EXPECT_FALSE(std::filesystem::exists(folder / "ZoziToQarn.msr"));
}

// The model cannot be put back when its dump is gone: an error that names the step the model
// stays at, no stream, no word of success.
TEST_F(RebuiltStream, AModelThatCannotBePutBackIsAnErrorNamingItsState) {
    Run(30);
    Iter_Now = 777;
    // The lambda captures nothing, so the real hook is kept in a static variable that it can
    // reach.
    static kelmor::HookFn<kelmor::Hook::Output_Restore> restore = nullptr;
    restore = kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::Output_Restore>(
        [](const char* path) -> int {
            // Deletes the replay's dump of the caller's model right before it is to be restored.
            // The numbered states pass through unchanged, so reading them works and only putting
            // the model back fails.
            if (std::string(path).find("tovrix-replay-") != std::string::npos) ::unlink(path);
            return restore(path);
        });
    const int result = MsrFile_BuildFromSavedStates(10, 10, 3);
    // Put back before the first check, so that no failure leaves the replaced hook to later tests.
    kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::Output_Restore>(restore);
    EXPECT_EQ(result, -1);
    // The model stays at the last state that was read; the 777 of the caller is lost.
    EXPECT_EQ(Iter_Now, 30);
    EXPECT_NE(Messages().find("could not be put back after the saved states were read: it stays at the state "
                              "of step 30"),
              std::string::npos)
        << Messages();
    EXPECT_EQ(Messages().find("has been created"), std::string::npos) << Messages();
    EXPECT_FALSE(std::filesystem::exists(folder / "Result" / "ZoziToQarn.msr"));
}

// A replay dump of a process that is gone (killed during a replay) is removed by the next
// replay; dumps of live processes and files of other names stay.
TEST_F(RebuiltStream, StaleReplayDumpsOfDeadProcessesAreRemoved) {
    Run(10);
    const std::filesystem::path tmp = folder / "tmp";
    std::filesystem::create_directory(tmp);
    // The child exits at once, and waiting for it frees its process id, which gives an id that
    // belonged to a real process but no longer names a running one.
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ASSERT_GT(dead, 0);
    ::waitpid(dead, nullptr, 0);
    const std::string gone = "tovrix-replay-" + std::to_string(dead) + "-AbCdEf";
    // The name of a temporary file made while saving such a dump; the process id stands in it
    // twice.
    const std::string goneSave = gone + ".tovrix-" + std::to_string(dead) + "-GhIjKl";
    const std::string live = "tovrix-replay-1-AbCdEf";  // init lives
    // Carries no process id behind the prefix, so it cannot be tied to a dead process and has to
    // stay.
    const std::string other = "tovrix-replay-XyZ123";
    for (const std::string& name : {gone, goneSave, live, other}) std::ofstream(tmp / name) << "dump";
    const char* was = std::getenv("TMPDIR");
    // Copied, because the pointer from getenv may become invalid once setenv changes the variable.
    const std::string kept = was ? was : "";
    ::setenv("TMPDIR", tmp.c_str(), 1);
    // The environment is set back right after this call and before the checks, so a failed one
    // cannot leave TMPDIR changed.
    const int result = MsrFile_BuildFromSavedStates(10, 10, 1);
    if (was)
        ::setenv("TMPDIR", kept.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_EQ(result, 0) << Messages();
    EXPECT_FALSE(std::filesystem::exists(tmp / gone));
    EXPECT_FALSE(std::filesystem::exists(tmp / goneSave));
    EXPECT_TRUE(std::filesystem::exists(tmp / live));
    EXPECT_TRUE(std::filesystem::exists(tmp / other));
    std::size_t left = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(tmp)) ++left;
    // The two files left are the dump of the live process and the one with the other name.
    EXPECT_EQ(left, 2u) << "the replay's own dump is removed";
}

// An interval or a number below 1 is refused, and the stream an earlier call wrote is kept.
TEST_F(RebuiltStream, AnEmptySeriesIsRefusedAndKeepsTheEarlierStream) {
    Run(30);
    ASSERT_EQ(MsrFile_BuildFromSavedStates(10, 10, 3), 0);
    const std::string earlier = Stream("Result/ZoziToQarn.msr").bytes;
    // Zero and a negative value for each of the two, with the other one valid.
    for (const auto& [interval, number] : {std::pair{0, 3}, {10, 0}, {-10, 3}, {10, -1}}) {
        host.ClearRecords();
        EXPECT_EQ(MsrFile_BuildFromSavedStates(10, interval, number), -1) << interval << " " << number;
        EXPECT_NE(Messages().find("should both be at least 1; now they are"), std::string::npos)
            << Messages();
        EXPECT_EQ(Messages().find("has been created"), std::string::npos) << Messages();
        EXPECT_EQ(Stream("Result/ZoziToQarn.msr").bytes, earlier);
    }
}

TEST_F(RebuiltStream, NoFileNoFramesAndNoCompletionWhenTheStreamCannotBeCreated) {
    Run(10);
    // A folder cannot be replaced by the finished file as a link can.
    std::filesystem::create_directories(folder / "Result" /
                                        "ZoziToQarn.msr");  // a folder in the file's place
    EXPECT_EQ(MsrFile_BuildFromSavedStates(10, 10, 1), -1);
    EXPECT_NE(Messages().find("cannot be opened"), std::string::npos) << Messages();
    EXPECT_EQ(Messages().find("has been created"), std::string::npos) << Messages();
}

}  // namespace

namespace {

TEST_F(ResultStream, AFullDiskClosesTheStreamWithAMessage) {
    One_Hex();
    // The limit of 0 bytes lets the file be created but no header be written, so the message
    // speaks of writing and not of opening.
    FileSizeLimit limit(0);
    MsrFile_Open();
    EXPECT_EQ(Msr_Result_File.file, nullptr);
    EXPECT_NE(Messages().find("cannot be written; it is closed"), std::string::npos) << Messages();
    // With the stream closed, appending a frame has to do nothing.
    MsrFile_AppendFrame();
}

}  // namespace
