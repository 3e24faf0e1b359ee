// A solve bound to a model document: the steps published at every output interval are read
// back from the result file pair beside the document, and a break request made through the
// document's run-control word ends the running solve within one cycle.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "kernel/core/modules.h"
#include "kernel/hostlink/document_fixture.h"
#include "kernel/hostlink/host_link.h"
#include "kernel/hostlink/mesh_upload.h"
#include "kernel/hostlink/result_publication.h"
#include "runtime/model/elements.h"

namespace {

// The values of every variable of one published step, record by record without the heads.
struct PublishedStep {
    std::uint64_t step = 0;
    std::vector<std::string> names;
    std::vector<std::vector<unsigned char>> values;
};

class DocumentRun : public BoundDocument {
protected:
    void SetUp() override {
        BoundDocument::SetUp();
        current = this;
        published.clear();
    }
    void TearDown() override {
        current = nullptr;
        BoundDocument::TearDown();
    }

    // The periodic output as the output module does it, recording what was published.
    static void PublishAndRecord() {
        if (!Auto_Put_Data_To_Host) return;
        Set_ResultData_To_Host();
        UniRst::CVarSet* set = current->WorkSet();
        PublishedStep rec;
        rec.step = static_cast<std::uint64_t>(Iter_Now);
        for (std::uint64_t i = 0; i < set->GetSize(); ++i) {
            const UniRst::CBaseVar* v = set->GetVar(i);
            rec.names.push_back(v->GetName());
            const std::size_t bytes =
                std::size_t(v->GetCompCount()) * v->GetPerElemCount() * v->GetValueSize();
            std::vector<unsigned char> data(bytes * set->GetRecordCount(i));
            for (std::uint64_t e = 0; e < set->GetRecordCount(i); ++e)
                std::memcpy(data.data() + e * bytes, set->GetRecord(i, e)->GetData(), bytes);
            rec.values.push_back(std::move(data));
        }
        current->published.push_back(std::move(rec));
    }

    // A 3 x 2 block model moving down at 1 m/s, uploaded to the document.
    void MovingBlocks() {
        Hexes(3, 2);
        for (BlockNode* n : Node_Vector) n->Velocity()[1] = -1.0;
        If_Virtural_Mass = 0;  // real masses and time step
        ASSERT_EQ(Set_Mesh_To_Host(), 0);
        kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::OutputResultAtInterval>(&PublishAndRecord);
    }

    static inline DocumentRun* current = nullptr;
    std::vector<PublishedStep> published;
};

TEST_F(DocumentRun, EveryPublishedStepReadsBackFromTheResultFilesBesideTheDocument) {
    MovingBlocks();
    Output_Interval = 5;
    ASSERT_EQ(step(20), 0) << output << (boxes.empty() ? "" : boxes.front());
    ASSERT_EQ(published.size(), 4u) << Iter_Now << output << (boxes.empty() ? "" : boxes.front());
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    // Saved, the document's steps go beside it; the reset then closes the pair.
    std::string why;
    ASSERT_TRUE(doc->m_pResultSvr->StagePair(doc->GetDocPath(), why) && doc->m_pResultSvr->PlacePair(why))
        << why;
    doc->ResetRstSvr();

    const std::string uvr = (folder / "model.uvr").string();
    ASSERT_TRUE(std::filesystem::exists(folder / "model.uvi"));
    CKorvanDoc reader;
    for (int i = 0; i < 6; ++i) reader.m_dem.m_aElems.push_back(new DemV::CElemQuad4());
    reader.m_fnMessageBox = [this](const std::string& text, const std::string&, int) {
        boxes.push_back(text);
        return tovrix::ID_OK;
    };
    UniRst::CUniResultSvr& server = *reader.m_pResultSvr;
    ASSERT_EQ(server.GetWorkSet()->ImportUvrFile(uvr), 0) << server.GetFileError();
    ASSERT_EQ(server.GetStepCount(), 4);
    for (int s = 0; s < 4; ++s) {
        SCOPED_TRACE(s);
        const PublishedStep& want = published[s];
        ASSERT_EQ(server.SetCurDrawingStep(s), 0);
        EXPECT_EQ(server.GetReadStep(), want.step);
        EXPECT_EQ(server.GetReadStage(), 0u);
        const auto& vars = server.GetStepVars();
        ASSERT_EQ(vars.size(), want.names.size());
        for (std::size_t v = 0; v < vars.size(); ++v) {
            EXPECT_EQ(vars[v].sName, want.names[v]);
            std::vector<unsigned char> got(want.values[v].size());
            ASSERT_TRUE(server.ReadStepValues(static_cast<int>(v), 0, 6, got.data()));
            EXPECT_TRUE(got == want.values[v]) << want.names[v];
        }
    }
    // The blocks moved: the last step carries a downward displacement.
    double uy = 0.0;
    std::memcpy(&uy, published.back().values[0].data() + 8 * sizeof(double), sizeof(double));
    EXPECT_LT(uy, 0.0);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// The first step of a model is published at the end of its solve; after it the end of a solve
// notes its step, the next solve forms a noted step before it moves the model, and the step is
// formed under the noted cycle and time when asked. A step at an output interval is published
// at once.
TEST_F(DocumentRun, ASolveEndStepIsFormedWhenAskedOrByTheNextSolve) {
    Hexes(3, 2);
    for (BlockNode* n : Node_Vector) n->Velocity()[1] = -1.0;
    If_Virtural_Mass = 0;
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    const UniRst::CUniResultSvr& server = *doc->m_pResultSvr;
    Output_Interval = 100;

    ASSERT_EQ(step(3), 0);
    EXPECT_EQ(server.GetStepCount(), 1);
    EXPECT_FALSE(Result_Step_Pending());
    ASSERT_EQ(step(2), 0);
    EXPECT_EQ(server.GetStepCount(), 1);
    EXPECT_TRUE(Result_Step_Pending());
    ASSERT_EQ(step(2), 0);
    EXPECT_EQ(server.GetStepCount(), 2);  // the step of the solve before, at its cycle
    EXPECT_EQ(WorkSet()->GetStep(), 5u);
    EXPECT_TRUE(Result_Step_Pending());
    const double time = Time_Now;

    EXPECT_EQ(Publish_Pending_Result_Step(), 0);
    EXPECT_EQ(server.GetStepCount(), 3);
    EXPECT_EQ(WorkSet()->GetStep(), 7u);
    EXPECT_EQ(WorkSet()->GetTime(), time);
    EXPECT_EQ(Publish_Pending_Result_Step(), 0);
    EXPECT_EQ(server.GetStepCount(), 3);

    ASSERT_EQ(step(93), 0);  // ends on the interval
    EXPECT_EQ(server.GetStepCount(), 4);
    EXPECT_FALSE(Result_Step_Pending());

    ASSERT_EQ(step(1), 0);
    EXPECT_TRUE(Result_Step_Pending());
    Reset_Host_Link_State();  // clear-all forgets it with the results
    EXPECT_FALSE(Result_Step_Pending());
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(DocumentRun, ABreakRequestStopsTheRunningSolveWithinOneCycle) {
    MovingBlocks();
    Output_Interval = 1;
    Auto_Put_Data_To_Host = 0;  // keep the run light: the hook only counts
    static std::atomic<int> cycles{0};
    static std::atomic<int> cyclesSeeingBreak{0};
    static std::atomic<int>* flags = nullptr;
    cycles = 0;
    cyclesSeeingBreak = 0;
    flags = &doc->m_iRunFlags;
    kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::OutputResultAtInterval>([] {
        ++cycles;
        if (flags->load() & tovrix::RUNFLAG_BREAK) ++cyclesSeeingBreak;
    });

    int result = -2;
    std::thread engine([&] { result = step(100000000); });
    while (cycles.load() < 3) std::this_thread::yield();
    doc->RequestBreak();
    engine.join();

    EXPECT_EQ(result, 0);
    EXPECT_LE(cyclesSeeingBreak.load(), 1);  // at most the cycle during which it arrived
    EXPECT_LT(Iter_Now, 100000000);
    EXPECT_EQ(Iter_Now, cycles.load());
    EXPECT_EQ(errors, std::vector<std::string>{"Script broken by user.\n"});
    EXPECT_EQ(doc->m_iRunFlags.load() & (tovrix::RUNFLAG_BREAK | tovrix::RUNFLAG_SKIP), 0);
}

TEST_F(DocumentRun, ASkipRequestStopsQuietlyAndAPausedSolveWaitsForTheResumeEvent) {
    MovingBlocks();
    Output_Interval = 1;
    Auto_Put_Data_To_Host = 0;
    static std::atomic<int> cycles{0};
    cycles = 0;
    kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::OutputResultAtInterval>([] { ++cycles; });

    std::thread engine([&] { step(100000000); });
    while (cycles.load() < 2) std::this_thread::yield();
    doc->RequestPause();
    const int paused = cycles.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LE(cycles.load(), paused + 1);  // the poll of the current cycle holds the run
    doc->RequestSkip();
    doc->Continue();
    engine.join();

    EXPECT_TRUE(errors.empty());
    EXPECT_NE(output.find("Script skipped by user.\r\n"), std::string::npos);
    EXPECT_EQ(doc->m_iRunFlags.load(), 0);
}

}  // namespace
