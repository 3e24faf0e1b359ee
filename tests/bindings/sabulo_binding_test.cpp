// The `sabulo` object in a running engine: the run-control test before the arguments, a break
// during a random packing, and what the methods hand to the particle kernel.
#include <chrono>
#include <string>
#include <thread>

#include "binding_engine.h"
#include "bindings/kit/binding_kit.h"
#include "kernel/particles/ball.h"
#include "runtime/model/elements.h"
#include "tovrix/run_flags.h"

namespace {

const std::string kBreak = "bindingTestSetRunFlags(-2147483648);";
const std::string kSkip = "bindingTestSetRunFlags(-2147483648 | 0x40000000), ";

class Sabulo : public BindingTest {};

TEST_F(Sabulo, BreakAndSkipComeBeforeTheArguments) {
    ASSERT_TRUE(engine.Run("sabulo.SingleCreate(1, 1, 0.1, 0, 0, 0);"));
    EXPECT_EQ(engine.ErrorOf(kBreak + "sabulo.SetModel()"), "Script broken by user.\r\n");
    EXPECT_EQ(engine.ValueOf(kSkip + "sabulo.SingleCreate(1, 1, 0.1, 1, 0, 0)"), "undefined");
    EXPECT_NE(engine.Output().find("Script skipped by user.\r\n"), std::string::npos);
    EXPECT_EQ(Balls.size(), 1u);
    EXPECT_EQ(engine.m_host.flags.load(), 0);
    EXPECT_EQ(engine.ValueOf("sabulo.GetParticleValue(1, 'Rad')"), "0.1");
}

TEST_F(Sabulo, ABreakDuringRandomPackingStopsAtTheNextAttempt) {
    // Only this packing's progress counts (the pane holds the earlier tests' lines too). A unit
    // square keeps the cell grid small, so the sanitizer build reaches the thousandth particle soon.
    const std::size_t start = engine.Output().size();
    std::thread requester([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (engine.Output().find("Particle 1000 is created", start) == std::string::npos &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        engine.m_host.flags.fetch_or(tovrix::RUNFLAG_BREAK);
    });
    const std::string message =
        engine.ErrorOf("sabulo.CreateByCoord(200000, 1, 1, 0.001, 0.001, 0, [0, 1], [0, 1], 0)");
    requester.join();
    EXPECT_EQ(message, "Script broken by user.\n");
    EXPECT_GE(Balls.size(), 1000u);
    EXPECT_LT(Balls.size(), 20000u);
    // The next packing runs in full: the stop left by the break does not end it.
    const std::size_t before = Balls.size();
    ASSERT_TRUE(engine.Run("sabulo.CreateByCoord(10, 2, 1, 0.001, 0.001, 0, [20, 21], [0, 1], 0);"));
    EXPECT_EQ(Balls.size(), before + 10);
}

TEST_F(Sabulo, ListsAndFormsReachTheKernel) {
    ASSERT_TRUE(
        engine.Run("sabulo.RegularCreateByCoord(3, 2, 0.5, 0, 1, 0, 1, 0, 1);"
                   "sabulo.SetMatByCoord(2000, 1e8, 0.25, 0, 0, 30, 0.7, 0, [0, 2], 5, [0, 2]);"));
    ASSERT_EQ(Balls.size(), 8u);
    // After creation the document's model holds the particle run: eight particles, one element.
    EXPECT_EQ(engine.m_document.m_dem.m_aNodes.size(), 8u);
    ASSERT_EQ(engine.m_document.m_dem.m_aElems.size(), 1u);
    EXPECT_NE(dynamic_cast<DemV::CElemPar8*>(engine.m_document.m_dem.m_aElems[0]), nullptr);
    // The y list [5] reads 5..0: no particle lies in it.
    for (const Ball& b : Balls) EXPECT_EQ(b.Cold().Density, -1.0);
    ASSERT_TRUE(
        engine.Run("sabulo.SetMat(2000, 1e8, 0.25, 0, 0, 30, 0.7, 0, 3);"
                   "sabulo.SetMat('Kn', 5e7, 3, 3); sabulo.FixVByGroup('yz', 2, 4, 3);"
                   "sabulo.InitCondByGroup('velocity', '1, 2', 3, 3);"));
    for (const Ball& b : Balls) {
        EXPECT_EQ(b.Cold().Density, 2000.0);
        EXPECT_EQ(b.Kn, 5e7);
        EXPECT_EQ(b.IfFixVel[0], 0);
        EXPECT_EQ(b.IfFixVel[1], 1);
        EXPECT_EQ(b.FixedVel[2], 2.0);
        EXPECT_EQ(b.Velocity[1], 2.0);
        EXPECT_EQ(b.Velocity[2], 0.0);
    }
    EXPECT_NEAR(std::stod(engine.ValueOf("sabulo.GetParticleValue(1, 'FrictionAngle')")), 30.0, 1e-12);
    EXPECT_EQ(engine.ValueOf("sabulo.GetPPContactValue(1, 1, 'NeighbourID')"), "2");
}

// The file dialog that Import opens without a path: its filter and extension follow the file
// type; a confirmed path is read and a cancelled dialog reads nothing and returns undefined.
struct DialogSeen {
    std::string filter, extension, answer;
    bool confirm = false;
};
DialogSeen g_dialog;

bool Answer_Dialog(const bkit::PathChoice& choice, const std::string&, std::string& path) {
    g_dialog.filter = choice.filter;
    g_dialog.extension = choice.extension;
    path = g_dialog.answer;
    return g_dialog.confirm;
}

void Set_Dialog(bkit::FileDialogFn dialog) {
    for (const auto& plugin : BindingEngine::Get().m_plugins.Plugins())
        if (auto set =
                reinterpret_cast<void (*)(bkit::FileDialogFn)>(plugin->m_lib.Symbol("Bkit_SetFileDialog")))
            set(dialog);
}

TEST_F(Sabulo, ImportWithoutAPathAsksForTheFile) {
    const std::string file = ::testing::TempDir() + "dialog_particles.dat";
    ASSERT_TRUE(engine.Run("sabulo.SingleCreate(4, 1, 0.25, 1, 2, 0); sabulo.Export('" + file + "');"));
    ASSERT_TRUE(engine.Restart());
    Set_Dialog(&Answer_Dialog);
    g_dialog = {};
    g_dialog.answer = file;
    EXPECT_EQ(engine.ValueOf("sabulo.Import('gid')"), "undefined");
    EXPECT_EQ(g_dialog.filter, "GiD Mesh File (*.msh)|*.msh|All Files (*.*)|*.*||");
    EXPECT_EQ(g_dialog.extension, "msh");
    EXPECT_TRUE(Balls.empty());
    g_dialog.confirm = true;
    EXPECT_EQ(engine.ValueOf("sabulo.Import(1)"), "true");
    EXPECT_EQ(g_dialog.filter, "Sabulo File (*.dat)|*.dat|All Files (*.*)|*.*||");
    EXPECT_EQ(g_dialog.extension, "dat");
    Set_Dialog(nullptr);
    ASSERT_EQ(Balls.size(), 1u);
    EXPECT_EQ(engine.ValueOf("sabulo.GetParticleValue(1, 'Rad')"), "0.25");
    EXPECT_EQ(engine.ValueOf("sabulo.GetParticleValue(1, 'Group')"), "4");
}

}  // namespace
