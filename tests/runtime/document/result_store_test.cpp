/*
 * Checks how committed steps of element variables are held, shown, written to a .uvr/.uvi pair and
 * read back, and how a graph set keeps its own steps. A test allocates variables in the working
 * set, fills their records and publishes a step, either whole with CommitBuffer or in blocks of
 * rows between BeginBlockedStep and EndBlockedStep. A whole step is shown from the working buffers
 * while it is the newest; an older one is read from the pair by SetCurDrawingStep and then
 * ReadStepValues. Until SaveResults runs, the files carry the suffix .unsaved. The fake document
 * and host count rebuilds and collect messages for the checks.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <iterator>

#include "fake_document.h"

namespace {

using Vec3 = UniRst::TVar<3, 8, double, 21, 1>;
using Scalar = UniRst::TVar<1, 1, double, 22, 1>;
using Used = UniRst::TVar<1, 1, char, 23, 1>;

// The names belong to the variable types, not to single variables, so one call per type serves the
// tests that use it. Their lengths enter the file size worked out in
// StepsOfManyRowBlocksReadBackWhole; a changed name changes that sum.
struct Names {
    Names() {
        Vec3::SetNames("Displace", {"Ux", "Uy", "Uz"});
        Scalar::SetNames("Failure", {"State"});
        Used::SetNames("Availability", {"Used"});
    }
};
// Built during static initialisation, before main runs the first test, so the names are set
// whichever test is picked to run.
const Names kNames;

// Reads in binary so that the bytes can be compared one for one. A path that cannot be opened
// gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A server for an unshared temporary folder and a model of 4 elements. The member order matters:
// doc takes its path from dir, and server, declared last, is destroyed first, while the document,
// common block and host it points to still exist.
class ResultStore : public ::testing::Test {
protected:
    ResultStore() : doc(4, dir.File("model.qvx")) {
        common.m_pHost = &host;
        server = std::make_unique<UniRst::CUniResultSvr>(&doc, &common);
        // The document holds a plain pointer to the server; ownership stays with the unique_ptr.
        doc.server = server.get();
    }
    UniRst::CVarSet& Work() { return *server->GetWorkSet(); }

    TempDir dir;
    FakeHost host;
    IKernelCommon common;
    FakeDocument doc;
    std::unique_ptr<UniRst::CUniResultSvr> server;
};

TEST_F(ResultStore, AllocationCopiesPrototypeIntoEveryRecord) {
    Vec3 proto;
    proto.Value(1, 2) = 4.5;
    UniRst::CBaseVar* buffer = Work().AllocElemVar(proto, UniRst::CVarSet::VarOrdinary);
    ASSERT_EQ(Work().GetRecordCount(0), 4u);
    for (std::uint64_t e = 0; e < 4; ++e) EXPECT_EQ(Work().GetRecord(0, e)->GetDouble(1, 2), 4.5);
    EXPECT_EQ(buffer, Work().GetVar(0));
    // Records are numbered 0 to 3, so index 4 is the first one past the end and gives null.
    EXPECT_EQ(Work().GetRecord(0, 4), nullptr);
    ASSERT_EQ(server->m_vRangeMin.size(), 1u);
    // The range has one entry per component: 3 for Vec3, not the 3 * 8 values of a record.
    EXPECT_EQ(server->m_vRangeMin[0].size(), 3u);
}

// A variable unfit for a role is still given it, with a message. Scalar fails both checks: it has
// one component where a displacement needs 2 or 3, and it holds doubles where a used flag needs
// char.
TEST_F(ResultStore, SpecialVariablesWarnAndTakeTheRole) {
    Scalar one;
    Work().AllocElemVar(one, UniRst::CVarSet::VarDisplacement);
    EXPECT_EQ(Work().GetDispVar(), 0);
    Work().AllocElemVar(one, UniRst::CVarSet::VarUsedFlag);
    EXPECT_EQ(Work().GetUsedVar(), 1);
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[0], "Displacement should be 2D or 3D.\r\n");
    EXPECT_EQ(host.boxes[1], "Used flag should be char or BYTE type.\r\n");
    EXPECT_EQ(host.output, host.boxes[0] + host.boxes[1]);
    // Inserting before both moves their indices up.
    Vec3 v;
    // The last argument is the position to insert at. With the new variable at 0, the displacement
    // goes from 0 to 1 and the used flag from 1 to 2.
    Work().AllocElemVar(v, UniRst::CVarSet::VarOrdinary, 0);
    EXPECT_EQ(Work().GetDispVar(), 1);
    EXPECT_EQ(Work().GetUsedVar(), 2);
}

// DeleteVar returns the count of variables left. An index out of bounds deletes nothing and raises
// a message, so the count stays 3.
TEST_F(ResultStore, DeleteVarKeepsSpecialIndicesRight) {
    Vec3 v;
    Used u;
    Work().AllocElemVar(v, UniRst::CVarSet::VarOrdinary);
    Work().AllocElemVar(v, UniRst::CVarSet::VarOrdinary);
    Work().AllocElemVar(u, UniRst::CVarSet::VarUsedFlag);
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(Work().DeleteVar(5), 3u);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0], "CVarset bound exceeded.\r\n");
    // Deleting variable 1 of three moves the used flag from index 2 to 1. The second delete at
    // index 1 then hits the used flag itself, and its role falls back to -1 with a null buffer.
    EXPECT_EQ(Work().DeleteVar(1), 2u);
    EXPECT_EQ(Work().GetUsedVar(), 1);
    EXPECT_EQ(server->m_vRangeMin.size(), 2u);
    EXPECT_EQ(Work().DeleteVar(1), 1u);
    EXPECT_EQ(Work().GetUsedVar(), -1);
    EXPECT_EQ(Work().GetUsedVarBuffer(), nullptr);
}

TEST_F(ResultStore, CommitBuildsColumnsAndKeepsOnlyNewestSnapshot) {
    Vec3 v;
    Scalar s;
    Work().AllocElemVar(v, UniRst::CVarSet::VarOrdinary);
    auto* scalar = static_cast<Scalar*>(Work().AllocElemVar(s, UniRst::CVarSet::VarOrdinary));
    for (int step = 0; step < 3; ++step) {
        scalar->Value(0, 0) = step * 10.0;
        // The step number given here, 100 to 102, is separate from the index by which the server
        // finds a step, 0 to 2. Index 2 therefore answers with step number 102 below.
        Work().CommitBuffer(1, 100 + step, 0.5 * step);
    }
    // Taken after the last commit and held to the end of the test, so the snapshot pointer is
    // fetched and used under the server's lock.
    std::lock_guard lock(server->m_csResult);
    EXPECT_EQ(server->GetStepCount(), 3);
    EXPECT_EQ(server->GetNewestStep(), 2);
    EXPECT_EQ(server->GetSnapshotCount(), 1u);
    EXPECT_EQ(server->GetSnapshot(1), nullptr);
    UniRst::CVarSet* newest = server->GetSnapshot(2);
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->GetStep(), 102u);
    EXPECT_EQ(newest->GetRecord(1, 0)->GetDouble(0, 0), 20.0);
    // The step is held once: the snapshot shows the working buffers.
    EXPECT_EQ(newest->GetVar(0), Work().GetVar(0));
    EXPECT_EQ(newest->GetVar(1), Work().GetVar(1));
    // One column per component, in variable order: Vec3 gives variable 0 with components 0, 1, 2,
    // and Scalar gives variable 1 with component 0. The 8 values within a Vec3 component add no
    // columns.
    std::vector<std::int16_t> vars{0, 0, 0, 1}, comps{0, 1, 2, 0};
    EXPECT_EQ(server->GetColumnVars(), vars);
    EXPECT_EQ(server->GetColumnComps(), comps);
    // The document is not saved: its steps go apart from its pair.
    EXPECT_TRUE(std::filesystem::exists(dir.File("model.uvr.unsaved")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("model.uvi.unsaved")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("model.uvr")));
}

TEST_F(ResultStore, CommitWithBuffersOfAnotherModelIsRefused) {
    Vec3 v;
    Work().AllocElemVar(v, UniRst::CVarSet::VarOrdinary);
    // The buffers were allocated for 4 elements, and the document now has 6. The commit is refused
    // before a file is opened, so neither a step nor a snapshot nor a pair is left behind.
    doc.elemCount = 6;
    Work().CommitBuffer(0, 1, 0.0);
    EXPECT_EQ(server->GetStepCount(), 0);
    EXPECT_EQ(server->GetSnapshotCount(), 0u);
    EXPECT_EQ(host.boxes.size(), 1u);
    EXPECT_FALSE(server->IsFileOpen());
}

TEST_F(ResultStore, ShowingStepsFromMemoryAndFromFile) {
    Scalar s;
    auto* scalar = static_cast<Scalar*>(Work().AllocElemVar(s, UniRst::CVarSet::VarOrdinary));
    for (int step = 0; step < 3; ++step) {
        for (std::uint64_t e = 0; e < 4; ++e)
            static_cast<Scalar*>(Work().GetRecord(0, e))->Value(0, 0) = step + 0.25 * e;
        Work().CommitBuffer(0, step, step);
    }
    (void)scalar;
    // Index 10 lies past the newest step and is brought back to 2, which is still in memory, so
    // nothing is read from the file.
    EXPECT_EQ(server->SetCurDrawingStep(10), 0);
    EXPECT_EQ(doc.state.m_nShownStep, 2);
    EXPECT_EQ(doc.primsFromMemory, 1);
    // The shown step again: nothing is rebuilt.
    EXPECT_EQ(server->SetCurDrawingStep(2), 0);
    EXPECT_EQ(doc.primsFromMemory, 1);
    EXPECT_EQ(server->SetCurDrawingStep(1), 0);
    EXPECT_EQ(doc.state.m_nShownStep, 1);
    EXPECT_EQ(doc.primsFromFile, 1);
    EXPECT_EQ(server->GetReadStep(), 1u);
    double values[4];
    ASSERT_TRUE(server->ReadStepValues(0, 0, 4, values));
    for (int e = 0; e < 4; ++e) EXPECT_EQ(values[e], 1 + 0.25 * e);
    // Elements 2, 3 and 4 are asked for, but the last one is 3. The read is refused as a whole, as
    // is one for variable 1, which does not exist.
    EXPECT_FALSE(server->ReadStepValues(0, 2, 3, values));
    EXPECT_FALSE(server->ReadStepValues(1, 0, 1, values));
    // A negative step not in memory shows step 0.
    EXPECT_EQ(server->SetCurDrawingStep(-4), 0);
    EXPECT_EQ(doc.state.m_nShownStep, 0);
    EXPECT_EQ(server->GetReadStep(), 0u);
}

// A producer about to write drops the snapshot, and so does every release of a working buffer;
// the step left memory but not the file pair, from which showing it reads it back.
TEST_F(ResultStore, SnapshotGoesBeforeItsBuffersChangeAndTheStepReadsBack) {
    // The lambdas in the table capture nothing, so they convert to plain function pointers and get
    // the server as an argument.
    struct Case {
        const char* what;
        void (*change)(UniRst::CUniResultSvr&);
        bool readBack;  // the committed step is still shown, from the pair
    };
    const Case cases[] = {
        {"update", [](UniRst::CUniResultSvr& s) { s.GetWorkSet()->BeginUpdate(); }, true},
        {"delete", [](UniRst::CUniResultSvr& s) { s.GetWorkSet()->DeleteVar(1); }, true},
        {"reset of the set", [](UniRst::CUniResultSvr& s) { s.GetWorkSet()->Reset(); }, true},
        {"reset of the store", [](UniRst::CUniResultSvr& s) { s.Reset(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one server. Without this reset the variables and steps of the case
        // before would stay, and the new variables would not be 0 and 1.
        server->Reset();
        Scalar s;
        Work().AllocElemVar(s, UniRst::CVarSet::VarOrdinary);
        Work().AllocElemVar(s, UniRst::CVarSet::VarOrdinary);
        for (std::uint64_t e = 0; e < 4; ++e)
            static_cast<Scalar*>(Work().GetRecord(0, e))->Value(0, 0) = 7.0 + e;
        Work().CommitBuffer(0, 5, 1.5);
        ASSERT_EQ(server->GetSnapshotCount(), 1u);
        c.change(*server);
        EXPECT_EQ(server->GetSnapshotCount(), 0u);
        EXPECT_EQ(server->GetNewestSnapshot(), nullptr);
        // Resetting the store drops its steps along with the snapshot, so there is nothing to read
        // back. The other changes touch only the working set.
        if (!c.readBack) {
            EXPECT_EQ(server->GetStepCount(), 0);
            continue;
        }
        // Marks no step as shown. If 0 were left here from the case before, the request for step 0
        // would count as already shown and rebuild nothing.
        doc.state.m_nShownStep = -1;
        const int fromFile = doc.primsFromFile;
        EXPECT_EQ(server->SetCurDrawingStep(0), 0);
        EXPECT_EQ(doc.primsFromFile, fromFile + 1);
        EXPECT_EQ(server->GetReadStep(), 5u);
        double values[4];
        // Variable 0 is still readable after the working set was reset, because the values and
        // their layout come from the pair and not from the working variables.
        ASSERT_TRUE(server->ReadStepValues(0, 0, 4, values));
        for (int e = 0; e < 4; ++e) EXPECT_EQ(values[e], 7.0 + e);
    }
}

// A step larger than one block of rows: every variable's values land at their place in the
// record, and the next step follows the first whole.
TEST(ResultPair, StepsOfManyRowBlocksReadBackWhole) {
    // Gives 8197 elements, which is no multiple of 4096, so a step ends with a short run of 5 rows
    // after the full ones.
    const std::uint64_t elems = 2 * 4096 + 5;
    TempDir dir;
    FakeHost host;
    IKernelCommon common;
    common.m_pHost = &host;
    FakeDocument doc(elems, dir.File("big.qvx"));
    UniRst::CUniResultSvr server(&doc, &common);
    doc.server = &server;
    UniRst::CVarSet& work = *server.GetWorkSet();
    Vec3 v;
    Used u;
    Scalar s;
    work.AllocElemVar(v, UniRst::CVarSet::VarDisplacement);
    work.AllocElemVar(u, UniRst::CVarSet::VarUsedFlag);
    work.AllocElemVar(s, UniRst::CVarSet::VarOrdinary);
    // Step 1, element 5, component 2, position 3 gives 1000000 + 5 + 0.125 * 19 = 1000007.375. The
    // values are multiples of 0.125 that a double holds exactly, so they can be compared without a
    // tolerance.
    auto vecValue = [](int step, std::uint64_t e, int c, int k) {
        return step * 1e6 + e + 0.125 * (8 * c + k);
    };
    for (int step = 0; step < 2; ++step) {
        for (std::uint64_t e = 0; e < elems; ++e) {
            auto* rec = static_cast<Vec3*>(work.GetRecord(0, e));
            for (int c = 0; c < 3; ++c)
                for (int k = 0; k < 8; ++k) rec->Value(c, k) = vecValue(step, e, c, k);
            static_cast<Used*>(work.GetRecord(1, e))->Value(0, 0) = static_cast<char>((e + step) % 3);
            static_cast<Scalar*>(work.GetRecord(2, e))->Value(0, 0) = -(step + 0.5 * e);
        }
        work.CommitBuffer(0, 10 + step, 0.5 * step);
    }
    ASSERT_TRUE(SaveResults(server, doc.path));
    work.EndWriteFile();
    // Header, then per step its head and three descriptors and the values.
    const std::uint64_t values = elems * (24 * 8 + 1 + 8);
    // In each bracket the second term is the length of the variable's name (8, 12 and 7
    // characters), and the last is its component names with one byte more for each: 3 * 3 for Ux,
    // Uy, Uz, 5 for Used, 6 for State. The sum is 74 + 32 + 32 + 28 = 166 bytes per step.
    const std::uint64_t heads = 74 + (1 + 8 + 8 + 2 + 1 + 1 + 2 + 3 * 3) + (1 + 12 + 8 + 2 + 1 + 1 + 2 + 5) +
                                (1 + 7 + 8 + 2 + 1 + 1 + 2 + 6);
    // A row takes 192 + 1 + 8 = 201 bytes, so a step has 8197 * 201 = 1647597 bytes of values and
    // the file 12 + 2 * 1647763 = 3295538.
    EXPECT_EQ(std::filesystem::file_size(dir.File("big.uvr")), 12 + 2 * (heads + values));
    ASSERT_EQ(work.ImportUvrFile(dir.File("big.uvr")), 0);
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step);
        doc.state.m_nShownStep = -1;
        ASSERT_EQ(server.SetCurDrawingStep(step), 0);
        EXPECT_EQ(server.GetReadStep(), 10u + step);
        EXPECT_EQ(server.GetReadDispVar(), 0);
        EXPECT_EQ(server.GetReadUsedVar(), 1);
        std::vector<double> vec(elems * 24), scalar(elems);
        std::vector<char> used(elems);
        ASSERT_TRUE(server.ReadStepValues(0, 0, elems, vec.data()));
        // Values arrive in the variable's own type, so the used flag needs a buffer of char while
        // the other two need double.
        ASSERT_TRUE(server.ReadStepValues(1, 0, elems, used.data()));
        ASSERT_TRUE(server.ReadStepValues(2, 0, elems, scalar.data()));
        // Mismatches are counted and checked once per step. A check for each of the 8197 * 26
        // values could flood the log when a whole block is misplaced.
        std::uint64_t wrong = 0;
        for (std::uint64_t e = 0; e < elems; ++e) {
            for (int c = 0; c < 3; ++c)
                for (int k = 0; k < 8; ++k) wrong += vec[24 * e + 8 * c + k] != vecValue(step, e, c, k);
            wrong += used[e] != static_cast<char>((e + step) % 3);
            wrong += scalar[e] != -(step + 0.5 * e);
        }
        EXPECT_EQ(wrong, 0u);
    }
}

// Steps published in blocks of rows and steps held in memory give the same pair, in any order:
// a record a step does not write keeps its value of the step before (read back from the pair),
// and a variable made since starts with its prototype.
TEST(ResultPair, StepsPublishedInBlocksMatchStepsHeldInMemory) {
    const std::uint64_t elems = 6000;  // the vector variable is large enough to be mapped
    using Later = UniRst::TVar<1, 1, double, 24, 1>;
    // This type is local to the test, so kNames does not cover it.
    Later::SetNames("Later", {"L"});
    // Each store has its own folder, so several stores can use the name model.qvx without meeting
    // each other's files. The owner comes last and is destroyed before the document and host it
    // uses.
    struct Store {
        TempDir dir;
        FakeHost host;
        IKernelCommon common;
        FakeDocument doc;
        std::unique_ptr<UniRst::CUniResultSvr> owner;
        explicit Store(std::uint64_t n) : doc(n, dir.File("model.qvx")) {
            common.m_pHost = &host;
            owner = std::make_unique<UniRst::CUniResultSvr>(&doc, &common);
            doc.server = owner.get();
        }
        UniRst::CUniResultSvr& Server() { return *owner; }
        UniRst::CVarSet& Work() { return *owner->GetWorkSet(); }
    };
    // Step k writes its rows of each variable through the records the set holds.
    auto write = [](UniRst::CVarSet& w, int k, std::uint64_t first, std::uint64_t rows) {
        for (std::uint64_t e = first; e < first + rows; ++e) {
            // The vector is written in full at step 0, for even elements at step 1 and not at step
            // 2. After step 2 an odd element thus still holds its step 0 value and an even one its
            // step 1 value, which tests that old values are carried over.
            if (k != 2 && (k == 0 || e % 2 == 0)) {
                auto* v = static_cast<Vec3*>(w.RecordInMemory(0, e));
                for (int c = 0; c < 3; ++c)
                    for (int q = 0; q < 8; ++q) v->Value(c, q) = 100.0 * k + e + 0.125 * q + c;
            }
            if (k != 2) static_cast<Scalar*>(w.RecordInMemory(1, e))->Value(0, 0) = -1.0 * k - e;
            if (k == 2 && e % 3 == 0) static_cast<Later*>(w.RecordInMemory(3, e))->Value(0, 0) = 0.5 * e;
        }
    };
    auto allocate = [](UniRst::CVarSet& w, int k) {
        if (k == 0) {
            Vec3 v;
            Scalar s;
            Used u;
            // No step writes the used flag, so each record keeps the 1 from this prototype
            // throughout.
            u.Value(0, 0) = 1;
            w.AllocElemVar(v, UniRst::CVarSet::VarDisplacement);
            w.AllocElemVar(s, UniRst::CVarSet::VarOrdinary);
            w.AllocElemVar(u, UniRst::CVarSet::VarUsedFlag);
        } else if (k == 2) {
            Later later;
            later.Value(0, 0) = 9.0;
            w.AllocElemVar(later, UniRst::CVarSet::VarOrdinary);
        }
    };
    auto inMemory = [&](UniRst::CVarSet& w, int k) {
        // Drops the snapshot of the step before, which shares the working buffers, before they are
        // overwritten.
        w.BeginUpdate();
        allocate(w, k);
        write(w, k, 0, elems);
        w.CommitBuffer(0, k, 0.25 * k);
    };
    auto inBlocks = [&](UniRst::CVarSet& w, int k) {
        allocate(w, k);
        // BeginUpdate is not called on this path, since it would make BeginBlockedStep return
        // false. A failed ASSERT here leaves only the lambda, not the whole test.
        ASSERT_TRUE(w.BeginBlockedStep(0, k, 0.25 * k));
        // 6000 rows go out in blocks of 1700, 1700, 1700 and 900, so the last one is short.
        for (std::uint64_t first = 0; first < elems; first += 1700) {
            const std::uint64_t rows = std::min<std::uint64_t>(1700, elems - first);
            // Must come before the writes: rows that the step skips, such as the odd elements at
            // step 1, need their earlier values in place when WriteRows puts the block out.
            w.PrepareRows(first, rows);
            write(w, k, first, rows);
            w.WriteRows(first, rows);
        }
        w.EndBlockedStep();
    };
    Store held(elems);
    for (int k = 0; k < 3; ++k) inMemory(held.Work(), k);
    ASSERT_TRUE(SaveResults(held.Server(), held.doc.path));
    held.Work().EndWriteFile();
    const std::string heldPair = ReadFile(held.dir.File("model.uvr")) + ReadFile(held.dir.File("model.uvi"));

    // Each order switches differently between the two ways: blocks only, memory between blocks,
    // and blocks between memory. The last two make a step of one kind pick up the values left by
    // the other.
    const bool orders[][3] = {{true, true, true}, {true, false, true}, {false, true, false}};
    for (const auto& blocked : orders) {
        SCOPED_TRACE(std::string(blocked[0] ? "B" : "M") + (blocked[1] ? "B" : "M") +
                     (blocked[2] ? "B" : "M"));
        Store store(elems);
        for (int k = 0; k < 3; ++k) {
            if (blocked[k])
                inBlocks(store.Work(), k);
            else
                inMemory(store.Work(), k);
            // A step published in blocks leaves no snapshot, because its records are not kept in
            // memory as a whole.
            EXPECT_EQ(store.Server().GetSnapshotCount(), blocked[k] ? 0u : 1u);
            EXPECT_EQ(store.Server().GetStepCount(), k + 1);
        }
        // The records come back into memory with the newest step's values.
        EXPECT_EQ(static_cast<Later*>(store.Work().GetRecord(3, 4))->Value(0, 0), 9.0);
        // Element 3 was written at step 2 as 0.5 * 3. Element 4, checked above, is no multiple of
        // 3 and keeps the prototype's 9.0.
        EXPECT_EQ(static_cast<Later*>(store.Work().GetRecord(3, 3))->Value(0, 0), 1.5);
        // Element 5999 is odd and was last written at step 0, giving 6001.875; element 5998 is
        // even and has the extra 100 of step 1, giving 6100.875.
        EXPECT_EQ(static_cast<Vec3*>(store.Work().GetRecord(0, 5999))->Value(2, 7), 5999 + 0.875 + 2);
        EXPECT_EQ(static_cast<Vec3*>(store.Work().GetRecord(0, 5998))->Value(2, 7), 100 + 5998 + 0.875 + 2);
        ASSERT_TRUE(SaveResults(store.Server(), store.doc.path));
        store.Work().EndWriteFile();
        // EXPECT_EQ would print both byte strings on a mismatch, and each is over three megabytes
        // long.
        EXPECT_TRUE(ReadFile(store.dir.File("model.uvr")) + ReadFile(store.dir.File("model.uvi")) ==
                    heldPair);
        EXPECT_TRUE(store.host.boxes.empty());
    }

    // A producer's writes since the last commit keep the next step in memory; nothing changes.
    Store store(elems);
    inBlocks(store.Work(), 0);
    store.Work().BeginUpdate();
    EXPECT_FALSE(store.Work().BeginBlockedStep(0, 1, 0.0));
    EXPECT_EQ(store.Server().GetStepCount(), 1);
}

// A block that cannot be written (the file size limit here) is reported once; the rows from it
// on keep the step's values in memory, those before it take the prototype, and no index entry
// names the step.
TEST(ResultPair, ABlockThatCannotBeWrittenKeepsTheRestOfTheStepInMemory) {
    const std::uint64_t elems = 6000;
    TempDir dir;
    FakeHost host;
    IKernelCommon common;
    common.m_pHost = &host;
    FakeDocument doc(elems, dir.File("model.qvx"));
    UniRst::CUniResultSvr server(&doc, &common);
    doc.server = &server;
    UniRst::CVarSet& w = *server.GetWorkSet();
    Vec3 proto;
    // A value that no step writes, so a record that fell back to the prototype can be told from
    // one that kept a step's value.
    proto.Value(0, 0) = -7.0;
    w.AllocElemVar(proto, UniRst::CVarSet::VarOrdinary);
    auto step = [&](int k) {
        ASSERT_TRUE(w.BeginBlockedStep(0, k, 0.0));
        for (std::uint64_t first = 0; first < elems; first += 2000) {
            w.PrepareRows(first, 2000);
            for (std::uint64_t e = first; e < first + 2000; ++e)
                static_cast<Vec3*>(w.RecordInMemory(0, e))->Value(0, 0) = 10.0 * k + e;
            w.WriteRows(first, 2000);
        }
        w.EndBlockedStep();
    };
    // Step 0 goes out whole. The sizes taken after it are the base for the limit set below and for
    // the check that the index does not grow.
    step(0);
    const auto uvr = std::filesystem::file_size(dir.File("model.uvr.unsaved"));
    const auto uvi = std::filesystem::file_size(dir.File("model.uvi.unsaved"));
    // Room for the head and the first block of the next step only.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    rlimit small = saved;
    // A row is 3 * 8 doubles, 192 bytes, so the first block takes 384000 bytes; the other 1000
    // cover the step's head but not a second block. With SIGXFSZ ignored, a write past the limit
    // returns an error instead of ending the process.
    small.rlim_cur = static_cast<rlim_t>(uvr + 1000 + 2000 * 192);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    step(1);
    // The limit holds for the whole process, so it is lifted before the checks and before later
    // tests write larger files.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    // The failed step is still counted, although the index file keeps its size and so cannot lead
    // to it.
    EXPECT_EQ(server.GetStepCount(), 2);
    EXPECT_EQ(server.GetSnapshotCount(), 0u);
    EXPECT_EQ(std::filesystem::file_size(dir.File("model.uvi.unsaved")), uvi);
    // Two blocks stay unwritten, the second and the third, yet there is one message.
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes[0].find("could not be written completely"), std::string::npos) << host.boxes[0];
    EXPECT_EQ(static_cast<Vec3*>(w.GetRecord(0, 0))->Value(0, 0), -7.0);
    EXPECT_EQ(static_cast<Vec3*>(w.GetRecord(0, 1999))->Value(0, 0), -7.0);
    // Row 2000 is the first of the block that failed and keeps 10 * 1 + 2000; row 1999 ended the
    // block already written and shows the prototype.
    EXPECT_EQ(static_cast<Vec3*>(w.GetRecord(0, 2000))->Value(0, 0), 2010.0);
    EXPECT_EQ(static_cast<Vec3*>(w.GetRecord(0, 5999))->Value(0, 0), 6009.0);
    EXPECT_EQ(w.GetRecord(0, 3000)->GetCompCount(), 3);
}

// With no steps the call still returns 0, and the shown step stays at -1.
TEST_F(ResultStore, ShowingWithNothingStoredChangesNothing) {
    EXPECT_EQ(server->SetCurDrawingStep(0), 0);
    EXPECT_EQ(doc.state.m_nShownStep, -1);
    EXPECT_EQ(doc.primsFromFile + doc.primsFromMemory, 0);
}

TEST_F(ResultStore, ResetStartsNumberingAndPairAnew) {
    Scalar s;
    Work().AllocElemVar(s, UniRst::CVarSet::VarOrdinary);
    Work().CommitBuffer(0, 1, 0.0);
    Work().CommitBuffer(0, 2, 0.0);
    server->Reset();
    EXPECT_EQ(server->GetStepCount(), 0);
    EXPECT_FALSE(server->IsFileOpen());
    // The dropped steps were never saved with the document: their pair goes with them.
    EXPECT_FALSE(std::filesystem::exists(dir.File("model.uvi.unsaved")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("model.uvi")));
    Work().AllocElemVar(s, UniRst::CVarSet::VarOrdinary);
    Work().CommitBuffer(0, 3, 0.0);
    // The index starts again at 0, although the step number passed to the commit is 3.
    EXPECT_EQ(server->GetNewestStep(), 0);
    EXPECT_EQ(server->GetStepCount(), 1);
    // The index file has 12 bytes and 8 more per step, so 20 here; the two dropped steps would
    // have made it 36 if they had stayed.
    EXPECT_EQ(std::filesystem::file_size(dir.File("model.uvi.unsaved")), 12u + 8);
    // Saved, the document's pair holds that step, closed.
    ASSERT_TRUE(SaveResults(*server, doc.path));
    EXPECT_EQ(std::filesystem::file_size(dir.File("model.uvi")), 12u + 8 + 8 + 12);
    // Once saved, the pair belongs to the document: this reset leaves its size unchanged, where
    // the one above removed the unsaved files.
    server->Reset();
    EXPECT_EQ(std::filesystem::file_size(dir.File("model.uvi")), 12u + 8 + 8 + 12);
}

}  // namespace

namespace {

// Unlike the result store, a graph set holds its committed steps in memory side by side. The same
// working variable is overwritten between the commits, so step 0 can still show 1.0 only if each
// commit copies the values.
TEST(GraphSet, KeepsACopyOfEveryCommittedStep) {
    using H = UniRst::TVar<1, 1, double, 24, 1>;
    using Other = UniRst::TVar<2, 1, double, 25, 1>;
    FakeDocument doc(2);
    UniRst::CUniResultSvr server(&doc, nullptr);
    UniRst::CGraphSet graph(&server);
    H h;
    Other o;
    auto* var = static_cast<H*>(graph.AllocVar(h));
    ASSERT_NE(var, nullptr);
    EXPECT_EQ(graph.AllocVar(o), nullptr);  // another shape
    EXPECT_EQ(graph.GetElemCount(), 2u);
    var->Value(0, 0) = 1.0;
    graph.CommitBuffer(0, 0, 0.0);
    var->Value(0, 0) = 2.0;
    graph.CommitBuffer(0, 1, 0.1);
    ASSERT_EQ(graph.GetStepCount(), 2u);
    EXPECT_EQ(graph.GetStepVar(0, 0)->GetDouble(0, 0), 1.0);
    EXPECT_EQ(graph.GetStepVar(1, 0)->GetDouble(0, 0), 2.0);
    // Two steps were committed, so index 2 is the first past the end and gives null.
    EXPECT_EQ(graph.GetStepVar(2, 0), nullptr);
}

}  // namespace
