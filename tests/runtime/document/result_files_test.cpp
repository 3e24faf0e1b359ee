/*
 * Checks the pair of result files, the .uvr data file and its .uvi index, from writing through
 * reading back to refusal. The fixture fills a working set, commits each step and saves; the tests
 * then import the pair into a second server, over a model of the same or another size, or damage
 * its bytes first. The index gives the start of each record, and the tests compute their positions
 * in the data file from it. A named document's pair has to be saved before EndWriteFile, which
 * otherwise drops it. The later tests cover reading during writing, repeated saves, stale files
 * and copies.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "fake_document.h"
#include "runtime/model/model_host.h"

namespace {

using Vec3 = UniRst::TVar<3, 8, double, 31, 1>;
using Ux = UniRst::TVar<2, 1, double, 32, 1>;
using Used = UniRst::TVar<1, 1, char, 33, 1>;
using Temps = UniRst::TVar<2, 2, float, 34, 1>;

// The names belong to the variable type, not to one variable, so a static object can set them
// once, before the first test runs.
struct Names {
    Names() {
        Vec3::SetNames("Displace", {"Ux", "Uy", "Uz"});
        Ux::SetNames("Ux", {"a", "bb"});
        Used::SetNames("Availability", {"Used"});
        Temps::SetNames("Heat", {"T", "q"});
    }
};
const Names kNames;

constexpr std::uint64_t kElems = 10;
constexpr int kSteps = 3;

double Expected(int step, std::uint64_t e, int c, int s) {
    return step * 1000.0 + e * 10.0 + c + 0.125 * s;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
// Reads eight bytes as a little-endian number, starting from the highest byte. The cast to
// unsigned char matters for bytes from 0x80 up, which a signed char would widen to negative
// numbers and so set the bits above.
std::uint64_t U64At(const std::string& b, std::size_t pos) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[pos + i]);
    return v;
}

// Writes a pair of kSteps steps with a displacement, a used flag and a float variable.
class ResultFiles : public ::testing::Test {
protected:
    void SetUp() override {
        FakeDocument doc(kElems, dir.File("run.qvx"));
        IKernelCommon common;
        common.m_pHost = &host;
        UniRst::CUniResultSvr server(&doc, &common);
        doc.server = &server;
        UniRst::CVarSet& w = *server.GetWorkSet();
        Vec3 v;
        Used u;
        Temps t;
        // The order of these calls fixes the indices 0, 1 and 2 that GetRecord and, after an
        // import, ReadStepValues take.
        w.AllocElemVar(v, UniRst::CVarSet::VarDisplacement);
        w.AllocElemVar(u, UniRst::CVarSet::VarUsedFlag);
        w.AllocElemVar(t, UniRst::CVarSet::VarOrdinary);
        for (int step = 0; step < kSteps; ++step) {
            for (std::uint64_t e = 0; e < kElems; ++e) {
                auto* d = static_cast<Vec3*>(w.GetRecord(0, e));
                for (int c = 0; c < 3; ++c)
                    for (int s = 0; s < 8; ++s) d->Value(c, s) = Expected(step, e, c, s);
                static_cast<Used*>(w.GetRecord(1, e))->Value(0, 0) = static_cast<char>((e + step) % 2);
                auto* h = static_cast<Temps*>(w.GetRecord(2, e));
                for (int c = 0; c < 2; ++c)
                    for (int s = 0; s < 2; ++s) h->Value(c, s) = static_cast<float>(Expected(step, e, c, s));
            }
            // Stage 2 and step numbers 50 to 52 differ from the indices 0 to 2, so a mix-up of
            // number and index shows.
            w.CommitBuffer(2, 50 + step, 0.25 * step);
        }
        // Saving comes before EndWriteFile, because a named document's pair that is closed unsaved
        // is deleted.
        EXPECT_TRUE(SaveResults(server, doc.path));
        w.EndWriteFile();
        uvr = dir.File("run.uvr");
        uvi = dir.File("run.uvi");
    }

    // A store over a model of the given size with one committed variable, to see what a refusal keeps.
    struct Target {
        explicit Target(std::uint64_t elems, FakeHost& host) : doc(elems) {
            common.m_pHost = &host;
            server = std::make_unique<UniRst::CUniResultSvr>(&doc, &common);
            doc.server = server.get();
            // One variable in the working set tells the outcomes apart: a refused import leaves
            // the size at 1, an accepted one empties the set.
            Ux proto;
            server->GetWorkSet()->AllocElemVar(proto, UniRst::CVarSet::VarOrdinary);
        }
        FakeDocument doc;
        IKernelCommon common;
        std::unique_ptr<UniRst::CUniResultSvr> server;
    };

    TempDir dir;
    FakeHost host;
    std::string uvr, uvi;
};

TEST_F(ResultFiles, IndexFileHasTheSizeOfItsLayout) {
    std::string index = ReadAll(uvi);
    const std::size_t header = 12, offset = 8, count = 8, trailer = 12;
    ASSERT_EQ(index.size(), header + kSteps * offset + count + trailer);
    EXPECT_EQ(index.substr(0, 12), "QarnUvr 1.00");
    EXPECT_EQ(index.substr(index.size() - 12), "QarnUvr 1.00");
    // The count stands before the 12-byte trailer, so it starts 20 bytes from the end. The first
    // record follows the 12-byte header of the data file.
    EXPECT_EQ(U64At(index, index.size() - 20), static_cast<std::uint64_t>(kSteps));
    EXPECT_EQ(U64At(index, 12), 12u);
    // Each record length leads to the next record; the last ends the data file.
    std::string data = ReadAll(uvr);
    for (int s = 0; s < kSteps; ++s) {
        std::uint64_t at = U64At(index, 12 + 8 * s);
        std::uint64_t next = s + 1 < kSteps ? U64At(index, 12 + 8 * (s + 1)) : data.size();
        // A record starts with its own length, and that length includes the field itself;
        // otherwise the sum would fall 8 bytes short of the next record.
        EXPECT_EQ(U64At(data, at), next - at);
    }
}

TEST_F(ResultFiles, EveryStepReadsBackEqual) {
    FakeDocument doc(kElems);
    IKernelCommon common;
    common.m_pHost = &host;
    UniRst::CUniResultSvr server(&doc, &common);
    doc.server = &server;
    ASSERT_EQ(server.GetWorkSet()->ImportUvrFile(uvr), 0);
    EXPECT_EQ(server.GetStepCount(), kSteps);
    EXPECT_EQ(server.GetNewestStep(), kSteps - 1);
    EXPECT_EQ(doc.state.m_nShownStep, 0);
    for (int step = 0; step < kSteps; ++step) {
        ASSERT_EQ(server.SetCurDrawingStep(step), 0);
        EXPECT_EQ(server.GetReadStage(), 2u);
        EXPECT_EQ(server.GetReadStep(), 50u + step);
        EXPECT_EQ(server.GetReadTime(), 0.25 * step);
        EXPECT_EQ(server.GetReadDispVar(), 0);
        EXPECT_EQ(server.GetReadUsedVar(), 1);
        const auto& vars = server.GetStepVars();
        ASSERT_EQ(vars.size(), 3u);
        EXPECT_EQ(vars[0].sName, "Displace");
        EXPECT_EQ(vars[0].vCompNames, (std::vector<std::string>{"Ux", "Uy", "Uz"}));
        EXPECT_EQ(vars[0].nValueType, 5);
        EXPECT_EQ(vars[1].nValueType, 16);
        EXPECT_EQ(vars[2].nValueType, 4);
        EXPECT_EQ(vars[2].nPerElem, 2);
        EXPECT_EQ(vars[0].nDataLength, kElems * 3 * 8 * 8);
        std::vector<double> disp(kElems * 24);
        std::vector<char> used(kElems);
        std::vector<float> heat(kElems * 4);
        ASSERT_TRUE(server.ReadStepValues(0, 0, kElems, disp.data()));
        ASSERT_TRUE(server.ReadStepValues(1, 0, kElems, used.data()));
        ASSERT_TRUE(server.ReadStepValues(2, 0, kElems, heat.data()));
        for (std::uint64_t e = 0; e < kElems; ++e) {
            // Values lie by element, then component, then sample: component 1, sample 3 of element
            // 2 is at 2 * 24 + 8 + 3 = 59.
            for (int c = 0; c < 3; ++c)
                for (int s = 0; s < 8; ++s) EXPECT_EQ(disp[e * 24 + c * 8 + s], Expected(step, e, c, s));
            EXPECT_EQ(used[e], static_cast<char>((e + step) % 2));
            for (int c = 0; c < 2; ++c)
                for (int s = 0; s < 2; ++s)
                    EXPECT_EQ(heat[e * 4 + c * 2 + s], static_cast<float>(Expected(step, e, c, s)));
        }
    }
    // One column for each component, holding the index of its variable: three for the
    // displacement, one for the flag, two for the heat. The 8 values per component do not add
    // columns.
    std::vector<std::int16_t> columnVars{0, 0, 0, 1, 2, 2};
    EXPECT_EQ(server.GetColumnVars(), columnVars);
    EXPECT_EQ(server.m_vRangeMin.size(), 3u);
}

TEST_F(ResultFiles, DescriptorAndDataLengthOfASmallVariable) {
    FakeDocument doc(10, dir.File("small.qvx"));
    UniRst::CUniResultSvr server(&doc, nullptr);
    doc.server = &server;
    Ux proto;
    server.GetWorkSet()->AllocElemVar(proto, UniRst::CVarSet::VarOrdinary);
    server.GetWorkSet()->CommitBuffer(0, 0, 0.0);
    ASSERT_TRUE(SaveResults(server, doc.path));
    server.GetWorkSet()->EndWriteFile();
    std::string data = ReadAll(dir.File("small.uvr"));
    const std::size_t head = 8 + 4 + 8 + 8 + 2 + 8 + 2 + 2 + 32;
    // The descriptor is 22 bytes: texts are stored as a length byte and their characters, so "Ux"
    // takes 1 + 2, "a" takes 1 + 1 and "bb" takes 1 + 2. 10 elements with 2 doubles add 160 bytes,
    // and the file has 12 + 74 + 22 + 160 = 268.
    const std::size_t desc = 1 + 2 + 8 + 2 + 1 + 1 + 2 + (1 + 1) + (1 + 2);
    ASSERT_EQ(data.size(), 12 + head + desc + 160);
    std::size_t at = 12 + head;
    EXPECT_EQ(data[at], 2);
    EXPECT_EQ(data.substr(at + 1, 2), "Ux");
    EXPECT_EQ(U64At(data, at + 3), 160u);
    EXPECT_EQ(U64At(data, 12), head + desc + 160);
}

TEST_F(ResultFiles, NamesOfThePair) {
    FakeDocument doc(1, "");
    UniRst::CUniResultSvr server(&doc, nullptr);
    struct Case {
        const char* given;
        const char* data;
        const char* index;
    } cases[] = {{"results.dat", "results.dat.uvr", "results.dat.uvi"}, {"CAPS.UVR", "CAPS.UVR", "CAPS.uvi"}};
    for (const Case& c : cases) {
        // A name given here is used directly, without ".unsaved", and its files stay after
        // EndWriteFile although nothing was saved. ".UVR" is recognised in capitals; another
        // extension is kept and the new one added behind it.
        server.GetWorkSet()->BeginWriteFile(dir.File(c.given).c_str());
        server.GetWorkSet()->EndWriteFile();
        EXPECT_TRUE(std::filesystem::exists(dir.File(c.data))) << c.given;
        EXPECT_TRUE(std::filesystem::exists(dir.File(c.index))) << c.given;
    }
    // A named document's pair is written apart until the document is saved; unsaved, it goes.
    doc.path = dir.File("a.qvx");
    server.GetWorkSet()->BeginWriteFile(nullptr);
    EXPECT_TRUE(std::filesystem::exists(dir.File("a.uvr.unsaved")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("a.uvi.unsaved")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("a.uvr")));
    server.GetWorkSet()->EndWriteFile();
    EXPECT_FALSE(std::filesystem::exists(dir.File("a.uvr.unsaved")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("a.uvi.unsaved")));
    server.GetWorkSet()->BeginWriteFile(nullptr);
    ASSERT_TRUE(SaveResults(server, doc.path));
    server.GetWorkSet()->EndWriteFile();
    EXPECT_TRUE(std::filesystem::exists(dir.File("a.uvr")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("a.uvi")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("a.uvr.unsaved")));
    // A document without a path writes its temprslt pair into the current directory, so the test
    // moves into its own folder for that part and goes back before the checks.
    auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path);
    doc.path.clear();
    server.GetWorkSet()->BeginWriteFile(nullptr);
    server.GetWorkSet()->EndWriteFile();
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(std::filesystem::exists(dir.File("temprslt.uvr")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("temprslt.uvi")));
}

// A document's pair: only a final ".qvx" (any case) goes; every other name keeps all of itself.
TEST_F(ResultFiles, PairOfADocumentKeepsAllButQvx) {
    struct Case {
        const char* document;
        const char* data;
    } cases[] = {
        {"model.qvx", "model.uvr"},     {"MODEL.QvX", "MODEL.uvr"},         {"model", "model.uvr"},
        {"model.dat", "model.dat.uvr"}, {"sub.d/xy", "sub.d/xy.uvr"},       {"a.qvx.qvx", "a.qvx.uvr"},
        {"x.qvxz", "x.qvxz.uvr"},       {"/w/.qvx/m.qvx", "/w/.qvx/m.uvr"}, {"", ""}};
    // A single ".qvx" is taken off the end, so "a.qvx.qvx" keeps one, a folder named ".qvx" is
    // left alone, and an empty path gives an empty result.
    for (const Case& c : cases) EXPECT_EQ(UniRst::ResultPairPath(c.document), c.data) << c.document;
    FakeDocument doc(1, "");
    UniRst::CUniResultSvr server(&doc, nullptr);
    for (const char* name : {"m", "model.dat"}) {
        doc.path = dir.File(name);
        server.GetWorkSet()->BeginWriteFile(nullptr);
        EXPECT_TRUE(SaveResults(server, doc.path)) << name;
        server.GetWorkSet()->EndWriteFile();
        EXPECT_TRUE(std::filesystem::exists(dir.File(std::string(name) + ".uvr"))) << name;
        EXPECT_TRUE(std::filesystem::exists(dir.File(std::string(name) + ".uvi"))) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File(".uvr")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("model.uvr")));
}

TEST_F(ResultFiles, ImportByIndexNameAndOtherExtensions) {
    Target t(kElems, host);
    // Neither a foreign extension nor a missing pair may touch the store, so the allocated
    // variable is still there until the import by index name succeeds.
    EXPECT_EQ(t.server->GetWorkSet()->ImportUvrFile(dir.File("run.txt")), 1);
    EXPECT_EQ(t.server->GetWorkSet()->ImportUvrFile(dir.File("missing.uvr")), 1);
    EXPECT_EQ(t.server->GetWorkSet()->GetSize(), 1u);
    EXPECT_EQ(t.server->GetWorkSet()->ImportUvrFile(uvi), 0);
    EXPECT_EQ(t.server->GetStepCount(), kSteps);
    EXPECT_EQ(t.server->GetWorkSet()->GetSize(), 0u);
}

TEST_F(ResultFiles, PairWithAPipeDeviceOrFolderIsRefusedAtOnce) {
    Target t(kElems, host);
    const std::string pipe = dir.File("pipe.uvr");
    // Opening a pipe for reading normally blocks until a writer comes, and /dev/zero never ends,
    // so neither may be opened and read like a file.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.File("zero.uvr"));
    std::filesystem::create_directory(dir.File("folder.uvr"));
    // Each one gets a valid index file, so that the refusal must come from the data file.
    for (const char* stem : {"pipe", "zero", "folder"})
        std::filesystem::copy_file(uvi, dir.File(std::string(stem) + ".uvi"));
    alarm(20);  // a regression that blocks on the pipe ends the program instead of hanging it
    for (const char* name : {"pipe.uvr", "zero.uvr", "folder.uvr"}) {
        EXPECT_EQ(t.server->GetWorkSet()->ImportUvrFile(dir.File(name)), 1) << name;
        EXPECT_EQ(t.server->GetFileError(), "the result files cannot be opened") << name;
        EXPECT_EQ(t.server->GetWorkSet()->GetSize(), 1u) << name;
    }
    // Cancels the timer; left running, its signal would end the program in a later test.
    alarm(0);
}

TEST_F(ResultFiles, PairOfAnotherModelIsRefusedAndChangesNothing) {
    Target t(kElems + 1, host);
    // A step of its own gives the store something to lose: after the refusal the step, the
    // variable and the snapshot must still be there.
    t.server->GetWorkSet()->CommitBuffer(0, 7, 0.0);
    // 161 marks a whole pair that belongs to another model, here one element fewer, and sets it
    // apart from 1 for files that cannot be read.
    EXPECT_EQ(t.server->GetWorkSet()->ImportUvrFile(uvr), 161);
    ASSERT_FALSE(host.boxes.empty());
    EXPECT_EQ(host.boxes.back(), "The result file does not match the model.");
    EXPECT_EQ(t.server->GetStepCount(), 1);
    EXPECT_EQ(t.server->GetWorkSet()->GetSize(), 1u);
    EXPECT_EQ(t.server->GetSnapshotCount(), 1u);
    // The Chinese interface shows the string in Chinese.
    DemV::ModelHost().m_iLanguage = 1;
    EXPECT_EQ(t.server->GetWorkSet()->ImportUvrFile(uvr), 161);
    // The language is shared by the whole program, so it goes back to 0 for the tests that follow.
    DemV::ModelHost().m_iLanguage = 0;
    EXPECT_EQ(host.boxes.back(), "结果文件与模型不匹配。");
}

// Every truncation of either file, and corrupted fields, are refused without touching the store.
TEST_F(ResultFiles, TruncatedAndCorruptedPairsAreRefused) {
    const std::string data = ReadAll(uvr), index = ReadAll(uvi);
    const std::string badUvr = dir.File("bad.uvr"), badUvi = dir.File("bad.uvi");
    Target t(kElems, host);
    t.server->GetWorkSet()->CommitBuffer(0, 7, 0.0);
    // Both files are written anew for each case, so a case cannot inherit the damage of the one
    // before. A refusal returns 1, leaves a file error and keeps the one step and one variable of
    // the target.
    auto expectRefused = [&](const std::string& d, const std::string& i, const std::string& what) {
        WriteAll(badUvr, d);
        WriteAll(badUvi, i);
        int rc = t.server->GetWorkSet()->ImportUvrFile(badUvr);
        EXPECT_EQ(rc, 1) << what;
        EXPECT_FALSE(t.server->GetFileError().empty()) << what;
        EXPECT_EQ(t.server->GetStepCount(), 1) << what;
        EXPECT_EQ(t.server->GetWorkSet()->GetSize(), 1u) << what;
    };
    // Step 0 is checked at the import, so cutting the data file inside it is refused.
    std::uint64_t step1 = U64At(index, 20);
    for (std::size_t n = 0; n < step1; n += 7)
        expectRefused(data.substr(0, n), index, "data cut at " + std::to_string(n));
    // An index cut after a whole entry is a pair that was never closed: it reads back the steps
    // whose records it names; every other cut is refused.
    for (std::size_t n = 0; n < index.size(); ++n) {
        // The header takes 12 bytes and each offset 8, so n = 20, 28 and 36 end after one, two and
        // three offsets. At 44 the count, and at 52 also the first part of the trailer, stand
        // where further offsets would be; they name no record, and the result stays at 3 steps.
        if (n >= 20 && (n - 12) % 8 == 0) {
            WriteAll(badUvr, data);
            WriteAll(badUvi, index.substr(0, n));
            // An accepted import changes the store, so each of these cuts gets a fresh one and the
            // shared target keeps its single step.
            Target fresh(kElems, host);
            EXPECT_EQ(fresh.server->GetWorkSet()->ImportUvrFile(badUvr), 0) << "index cut at " << n;
            EXPECT_EQ(fresh.server->GetStepCount(), std::min<std::int64_t>((n - 12) / 8, kSteps)) << n;
            continue;
        }
        expectRefused(data, index.substr(0, n), "index cut at " + std::to_string(n));
    }

    struct Patch {
        const char* what;
        bool inIndex;
        std::size_t pos;
        std::string bytes;
    };
    // Positions follow the layout checked by the tests above: the first record comes after the
    // 12-byte header, and its first descriptor, that of "Displace", 74 bytes later. With 1 length
    // byte and 8 characters its data length is at desc + 9.
    const std::size_t rec = 12, desc = rec + 74;
    // The texts with zero bytes are given their length, because a plain literal would end at the
    // first zero.
    const Patch patches[] = {
        {"data header", false, 0, "X"},
        {"index header", true, 3, "X"},
        {"index trailer", true, index.size() - 1, "X"},
        {"step count", true, index.size() - 20, std::string("\x02", 1)},
        {"step offset past the end", true, 12, std::string("\xff\xff\xff\x7f", 4)},
        {"record length", false, rec, std::string("\x05\0\0\0\0\0\0\0", 8)},
        {"record length past the end", false, rec + 6, std::string("\x01", 1)},
        {"variable count", false, rec + 28, std::string("\xff\xff", 2)},
        {"element count", false, rec + 30, std::string("\xff\xff\xff\xff\xff\xff\xff\x0f", 8)},
        {"used-flag index", false, rec + 38, std::string("\x09\0", 2)},
        {"name length", false, desc, std::string("\xff", 1)},
        {"data length", false, desc + 9, std::string("\x01", 1)},
        {"value type", false, desc + 17, std::string("\x04", 1)},
        {"value size", false, desc + 19, std::string("\x03", 1)},
        {"component count", false, desc + 20, std::string("\xfe", 1)},
        {"values per element", false, desc + 21, std::string("\x07", 1)},
    };
    for (const Patch& p : patches) {
        // The damage goes into copies and replaces bytes one for one, so the file sizes stay right
        // and the changed field alone must give the pair away.
        std::string d = data, i = index;
        std::string& target = p.inIndex ? i : d;
        target.replace(p.pos, p.bytes.size(), p.bytes);
        expectRefused(d, i, p.what);
    }
}

// A run that ended before it closed its pair (a crash, a kill) leaves offsets without the count:
// the steps whose records are complete read back, a record cut short is left out.
TEST_F(ResultFiles, PairNeverClosedReadsTheStepsWrittenSoFar) {
    const std::string data = ReadAll(uvr), index = ReadAll(uvi);
    const std::string open = index.substr(0, index.size() - 20);
    const std::string lastCut = data.substr(0, U64At(index, 12 + 8 * (kSteps - 1)) + 30);
    struct Case {
        const char* what;
        std::string data, index;
        std::int64_t steps;
    } cases[] = {
        {"every record complete", data, open, kSteps},
        {"last record cut", lastCut, open, kSteps - 1},
        {"last offset written, its record not begun", data.substr(0, U64At(index, 12 + 8 * (kSteps - 1))),
         open, kSteps - 1},
    };
    const std::string u = dir.File("open.uvr"), i = dir.File("open.uvi");
    for (const Case& c : cases) {
        WriteAll(u, c.data);
        WriteAll(i, c.index);
        Target t(kElems, host);
        ASSERT_EQ(t.server->GetWorkSet()->ImportUvrFile(u), 0) << c.what << ": " << t.server->GetFileError();
        EXPECT_EQ(t.server->GetStepCount(), c.steps) << c.what;
        // The last complete step must be readable and be the right one: 3 steps end with number
        // 52, 2 steps with 51.
        EXPECT_EQ(t.server->ReadStepInfo(c.steps - 1), 0) << c.what;
        EXPECT_EQ(t.server->GetReadStep(), 50u + static_cast<std::uint64_t>(c.steps) - 1) << c.what;
    }
}

TEST_F(ResultFiles, DamagedLaterStepIsRefusedWhenShown) {
    std::string data = ReadAll(uvr);
    std::string index = ReadAll(uvi);
    // The index stays whole and still counts 3 steps; the third record is cut after 40 bytes. The
    // import checks the first step, so this damage comes to light when the step is shown.
    WriteAll(uvr, data.substr(0, U64At(index, 12 + 8 * 2) + 40));
    FakeDocument doc(kElems);
    IKernelCommon common;
    common.m_pHost = &host;
    UniRst::CUniResultSvr server(&doc, &common);
    doc.server = &server;
    ASSERT_EQ(server.GetWorkSet()->ImportUvrFile(uvr), 0);
    ASSERT_EQ(server.SetCurDrawingStep(1), 0);
    EXPECT_EQ(server.SetCurDrawingStep(2), 1);
    // A step that cannot be read leaves the one before it on show: still index 1, number 51.
    EXPECT_EQ(doc.state.m_nShownStep, 1);
    EXPECT_EQ(server.GetReadStep(), 51u);
    ASSERT_FALSE(host.boxes.empty());
    EXPECT_NE(host.boxes.back().find("damaged"), std::string::npos);
}

TEST_F(ResultFiles, CommitAfterImportStartsANewPair) {
    const std::string before = ReadAll(uvr);
    FakeDocument doc(kElems, dir.File("next.qvx"));
    UniRst::CUniResultSvr server(&doc, nullptr);
    doc.server = &server;
    ASSERT_EQ(server.GetWorkSet()->ImportUvrFile(uvr), 0);
    Ux proto;
    // The import has emptied the working set, so the variable has to be allocated before the
    // commit.
    server.GetWorkSet()->AllocElemVar(proto, UniRst::CVarSet::VarOrdinary);
    server.GetWorkSet()->CommitBuffer(0, 9, 1.0);
    EXPECT_EQ(server.GetStepCount(), 1);
    EXPECT_EQ(server.GetNewestStep(), 0);
    ASSERT_TRUE(SaveResults(server, doc.path));
    server.GetWorkSet()->EndWriteFile();
    EXPECT_EQ(std::filesystem::file_size(dir.File("next.uvi")), 12u + 8 + 8 + 12);
    EXPECT_EQ(ReadAll(uvr), before);  // the imported pair is left as it was
    EXPECT_EQ(std::filesystem::file_size(uvi), 12u + kSteps * 8 + 8 + 12);
}

}  // namespace

namespace {

// The GUI thread reads older steps back while the engine thread keeps appending new ones.
TEST(ResultFilesConcurrency, ReadingBackWhileStepsAreWritten) {
    TempDir dir;
    FakeDocument doc(6, dir.File("live.qvx"));
    UniRst::CUniResultSvr server(&doc, nullptr);
    doc.server = &server;
    Ux proto;
    server.GetWorkSet()->AllocElemVar(proto, UniRst::CVarSet::VarOrdinary);
    constexpr int kCommits = 60;
    std::atomic<int> committed{0};
    std::thread engine([&] {
        UniRst::CVarSet& w = *server.GetWorkSet();
        for (int step = 0; step < kCommits; ++step) {
            for (std::uint64_t e = 0; e < 6; ++e)
                for (int c = 0; c < 2; ++c)
                    static_cast<Ux*>(w.GetRecord(0, e))->Value(c, 0) = step * 100.0 + e * 2 + c;
            w.CommitBuffer(0, static_cast<std::uint64_t>(step), step);
            // Raised after CommitBuffer has returned, so the reader asks for steps that are
            // already stored.
            committed = step + 1;
        }
    });
    int checked = 0;
    while (committed < kCommits || checked < 20) {
        int have = committed;
        if (have < 3) {
            std::this_thread::yield();
            continue;
        }
        // Walks round the older steps and leaves out the newest: with 10 committed steps, checked
        // % 9 gives 0 to 8. The guard above also keeps the divisor from being 0.
        std::int64_t step = checked % (have - 1);
        if (server.SetCurDrawingStep(step) != 0) {
            ADD_FAILURE() << "step " << step << " not shown";
            break;
        }
        // A shown step need not have been read from the file; the values are compared when the one
        // read is the one asked for.
        if (server.GetReadStep() == static_cast<std::uint64_t>(step)) {
            double values[12];
            ASSERT_TRUE(server.ReadStepValues(0, 0, 6, values));
            // With 2 components per element, e * 2 + c is the position in the array itself, so
            // value i is step * 100 + i.
            for (int i = 0; i < 12; ++i) ASSERT_EQ(values[i], step * 100.0 + i);
        }
        ++checked;
    }
    engine.join();
    ASSERT_TRUE(SaveResults(server, doc.path));
    server.GetWorkSet()->EndWriteFile();
    EXPECT_EQ(std::filesystem::file_size(dir.File("live.uvi")), 12u + kCommits * 8 + 8 + 12);
    FakeDocument again(6);
    UniRst::CUniResultSvr reader(&again, nullptr);
    again.server = &reader;
    ASSERT_EQ(reader.GetWorkSet()->ImportUvrFile(dir.File("live.uvr")), 0);
    for (int step = 1; step < kCommits; step += 7) {
        ASSERT_EQ(reader.SetCurDrawingStep(step), 0);
        double values[12];
        ASSERT_TRUE(reader.ReadStepValues(0, 0, 6, values));
        for (int i = 0; i < 12; ++i) EXPECT_EQ(values[i], step * 100.0 + i);
    }
}

}  // namespace

namespace {

TEST(ResultFilesTypes, BooleanVariableIsRecordedAsUnsignedByte) {
    using Flag = UniRst::TVar<1, 1, bool, 35, 1>;
    Flag::SetNames("Open", {"Flag"});
    TempDir dir;
    FakeDocument doc(3, dir.File("bool.qvx"));
    UniRst::CUniResultSvr server(&doc, nullptr);
    doc.server = &server;
    Flag proto;
    server.GetWorkSet()->AllocElemVar(proto, UniRst::CVarSet::VarOrdinary);
    static_cast<Flag*>(server.GetWorkSet()->GetRecord(0, 1))->Value(0, 0) = true;
    server.GetWorkSet()->CommitBuffer(0, 0, 0.0);
    ASSERT_TRUE(SaveResults(server, doc.path));
    server.GetWorkSet()->EndWriteFile();
    FakeDocument again(3);
    UniRst::CUniResultSvr reader(&again, nullptr);
    again.server = &reader;
    ASSERT_EQ(reader.GetWorkSet()->ImportUvrFile(dir.File("bool.uvi")), 0);
    ASSERT_EQ(reader.GetStepVars().size(), 1u);
    // A bool has its own code, 17, where a char variable has 16, though both take one byte.
    EXPECT_EQ(reader.GetStepVars()[0].nValueType, 17);
    unsigned char flags[3];
    ASSERT_TRUE(reader.ReadStepValues(0, 0, 3, flags));
    EXPECT_EQ(flags[0], 0);
    EXPECT_EQ(flags[1], 1);
}

}  // namespace

namespace {

// Saved with its document, a pair stays as it was saved: the steps that follow go to a copy
// written apart, which the next save puts in place.
TEST(ResultFilesSaved, ThePairSavedStaysWhileTheNextStepsGoToACopy) {
    TempDir dir;
    FakeDocument doc(4, dir.File("m.qvx"));
    UniRst::CUniResultSvr server(&doc, nullptr);
    doc.server = &server;
    Ux proto;
    UniRst::CVarSet& w = *server.GetWorkSet();
    w.AllocElemVar(proto, UniRst::CVarSet::VarOrdinary);
    auto commit = [&](int step) {
        for (std::uint64_t e = 0; e < 4; ++e)
            static_cast<Ux*>(w.GetRecord(0, e))->Value(1, 0) = step * 10.0 + e;
        w.CommitBuffer(0, static_cast<std::uint64_t>(step), step);
    };
    commit(0);
    commit(1);
    ASSERT_TRUE(SaveResults(server, doc.path));
    const std::string data = ReadAll(dir.File("m.uvr")), index = ReadAll(dir.File("m.uvi"));
    EXPECT_EQ(index.size(), 12u + 2 * 8 + 8 + 12);
    commit(2);
    EXPECT_TRUE(ReadAll(dir.File("m.uvr")) == data);
    EXPECT_TRUE(ReadAll(dir.File("m.uvi")) == index);
    // The copy is still open, so it has 12 + 24 bytes and no count or trailer yet.
    EXPECT_EQ(std::filesystem::file_size(dir.File("m.uvi.unsaved")), 12u + 3 * 8);
    // Every step reads back from the copy, the saved ones and the new one.
    for (int step : {0, 2, 1}) {
        ASSERT_EQ(server.SetCurDrawingStep(step), 0) << step;
        if (server.IsReadBack(step)) {
            double values[8];
            ASSERT_TRUE(server.ReadStepValues(0, 0, 4, values));
            // Index 5 is component 1 of element 2, as 2 * 2 + 1 = 5, so the value is step * 10 +
            // 2.
            EXPECT_EQ(values[5], step * 10.0 + 2) << step;
        }
    }
    // The second save puts the copy in the place of the saved pair: three offsets now, and 12 + 24
    // + 8 + 12 = 56 bytes.
    ASSERT_TRUE(SaveResults(server, doc.path));
    EXPECT_FALSE(std::filesystem::exists(dir.File("m.uvr.unsaved")));
    EXPECT_EQ(std::filesystem::file_size(dir.File("m.uvi")), 12u + 3 * 8 + 8 + 12);
    server.GetWorkSet()->EndWriteFile();
    FakeDocument again(4);
    UniRst::CUniResultSvr reader(&again, nullptr);
    again.server = &reader;
    ASSERT_EQ(reader.GetWorkSet()->ImportUvrFile(dir.File("m.uvr")), 0);
    EXPECT_EQ(reader.GetStepCount(), 3);
}

// The unsaved pairs a killed run left beside a document go at its next open; a pair that a run
// still holds, a link, and files of other names stay.
TEST(ResultFilesSaved, StaleUnsavedPairsGoOnlyWhenNoRunHoldsThem) {
    TempDir dir;
    for (const char* name : {"m.uvr.unsaved", "m.uvi.unsaved-2", "m.uvi.unsaved", "m.uvr.unsaved-x",
                             "n.uvr.unsaved", "m.uvr", "victim"})
        WriteAll(dir.File(name), name);
    std::filesystem::create_symlink(dir.File("victim"), dir.File("m.uvr.unsaved-3"));
    // A flock lock belongs to the open file, not to the process, so a second open of the same file
    // in this program is refused the lock just as another run's would be.
    const int held = ::open(dir.File("m.uvi.unsaved").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    UniRst::RemoveStaleUnsavedPairs(dir.File("m.qvx"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("m.uvr.unsaved")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("m.uvi.unsaved-2")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("m.uvi.unsaved"))) << "held by a run";
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("m.uvr.unsaved-3")));
    for (const char* name : {"m.uvr.unsaved-x", "n.uvr.unsaved", "m.uvr", "victim"})
        EXPECT_EQ(ReadAll(dir.File(name)), name) << name;
    ::close(held);
}

}  // namespace

namespace {

// Saved under another name, a pair saved with the first document is copied and stays as it was
// for that one; unsaved steps saved onto another file system are copied there, and no file of
// them stays behind.
TEST(ResultFilesSaved, APairOfAnotherDocumentIsCopiedAndUnsavedStepsMoveAcrossFileSystems) {
    TempDir dir;
    FakeDocument doc(3, dir.File("a.qvx"));
    UniRst::CUniResultSvr server(&doc, nullptr);
    doc.server = &server;
    Ux proto;
    server.GetWorkSet()->AllocElemVar(proto, UniRst::CVarSet::VarOrdinary);
    server.GetWorkSet()->CommitBuffer(0, 1, 0.0);
    ASSERT_TRUE(SaveResults(server, doc.path));
    const std::string data = ReadAll(dir.File("a.uvr")), index = ReadAll(dir.File("a.uvi"));
    // The document still has the path of a at this point, so the server has to tell from the name
    // given that the pair belongs elsewhere and must be copied, not moved.
    ASSERT_TRUE(SaveResults(server, dir.File("b.qvx")));
    doc.path = dir.File("b.qvx");
    EXPECT_TRUE(ReadAll(dir.File("b.uvr")) == data);
    EXPECT_TRUE(ReadAll(dir.File("b.uvi")) == index);
    server.GetWorkSet()->CommitBuffer(0, 2, 0.0);  // goes on from b's pair
    EXPECT_TRUE(ReadAll(dir.File("a.uvi")) == index);
    EXPECT_TRUE(ReadAll(dir.File("b.uvi")) == index);
    EXPECT_TRUE(std::filesystem::exists(dir.File("b.uvi.unsaved")));

    struct stat here {
    }, there{};
    // A rename cannot cross file systems, so the move to the far folder needs a copy and a delete;
    // with the same device number that path would not be taken, and the test skips.
    if (::stat(dir.path.c_str(), &here) != 0 || ::stat("/dev/shm", &there) != 0 ||
        here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    std::string pattern = "/dev/shm/tovrix-saved-XXXXXX";
    const std::filesystem::path other = mkdtemp(pattern.data());
    const std::string far = (other / "c.qvx").string();
    ASSERT_TRUE(SaveResults(server, far));
    EXPECT_FALSE(std::filesystem::exists(dir.File("b.uvr.unsaved")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("b.uvi.unsaved")));
    // Both steps arrive, the saved and the unsaved: 12 + 16 + 8 + 12 = 48 bytes.
    EXPECT_EQ(std::filesystem::file_size(other / "c.uvi"), 12u + 2 * 8 + 8 + 12);
    server.GetWorkSet()->EndWriteFile();
    FakeDocument again(3);
    UniRst::CUniResultSvr reader(&again, nullptr);
    again.server = &reader;
    EXPECT_EQ(reader.GetWorkSet()->ImportUvrFile((other / "c.uvr").string()), 0);
    EXPECT_EQ(reader.GetStepCount(), 2);
    std::filesystem::remove_all(other);
}

}  // namespace
