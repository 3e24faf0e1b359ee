/*
 * Exercises the user law library from loading to release: which files are accepted, how each law
 * call passes its arguments and results, and how commands and the per-cycle kernel function report
 * errors. The fixture binds a recording host, and the tests compare its output and message boxes
 * word for word, so records are cleared before the step under test. Numeric tests pass the moduli
 * through SetUserDefValue and compare the stresses with closed-form elasticity. Loading must come
 * before the law calls and commands, which otherwise report failure. The library, the user values
 * and the kernel switch are global state that the last test follows through both kinds of reset.
 */
#include "kernel/core/user_law.h"

#include <gtest/gtest.h>
#include <omp.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/constitutive_models.h"
#include "kernel/blocks/element_forces.h"
#include "kernel/blocks/law_table.h"
#include "kernel/core/clear_all.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel_fixture.h"
#include "physics/block_mesh.h"

namespace {

// Elastic_Law is built from this string, so it has to stay defined first: strings at namespace
// scope in one file are initialised in order of definition.
const std::string Law_Dir = TOVRIX_USERLAW_DIR;
const std::string Elastic_Law = Law_Dir + "/userlaw_elastic.so";

std::string Without(const std::string& entry) {
    return Law_Dir + "/userlaw_without_" + entry + ".so";
}

class UserLaw : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        testing::internal::CaptureStdout();
        Bind(tovrix::LANG_CHINESE);  // the refusals checked here are the Chinese texts
        testing::internal::GetCapturedStdout();
        // Binding prints a banner to the host; left in the records, it would break the exact
        // comparisons of Output() below.
        host.ClearRecords();
    }
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> out;
        for (const auto& m : host.Messages()) out.push_back(m.text);
        return out;
    }
    // Output and message boxes of one call, with the console echo swallowed.
    template <class F>
    auto Quiet(F&& f) {
        // The callable has to return a value, because it is stored in r; a void call is wrapped
        // with a comma, as with Print_User_Values below. The captured console text is dropped,
        // while the host's own records stay available to the test.
        testing::internal::CaptureStdout();
        auto r = f();
        testing::internal::GetCapturedStdout();
        return r;
    }
    int Load(const std::string& path) {
        return Quiet([&] { return UserDefFunctionLoad(path.c_str()); });
    }
    void RunCycle() { kelmor::Kernel_Modules().RunCycle(false, false); }
};

TEST_F(UserLaw, MissingEntryPointIsRefusedAndNothingIsBound) {
    // The entry picks the library file and shown is the name expected in the message. They differ
    // in the last row, where the message carries the _API ending.
    const struct {
        const char* entry;
        const char* shown;
    } cases[] = {
        {"UserDefFunction_Execute", "UserDefFunction_Execute"},
        {"UserDefKernalFunction", "UserDefKernalFunction"},
        {"UserDef_ElemConstitutiveLaw", "UserDef_ElemConstitutiveLaw"},
        {"UserDef_InterfaceConstitutiveLaw", "UserDef_InterfaceConstitutiveLaw"},
        {"UserDef_ParticleConstitutiveLaw", "UserDef_ParticleConstitutiveLaw"},
        {"UserDef_MPMConstitutiveLaw", "UserDef_MPMConstitutiveLaw"},
        {"UserDefAdvFunction_Execute", "UserDefAdvFunction_Execute_API"},
    };
    for (const auto& c : cases) {
        host.ClearRecords();
        EXPECT_EQ(Load(Without(c.entry)), -1) << c.entry;
        EXPECT_EQ(MessageTexts(),
                  std::vector<std::string>{std::string("动态链接库中") + c.shown +
                                           "的参数与核心模块中的参数不匹配，动态链接库加载失败"});
        EXPECT_FALSE(UserLaw_Loaded());
        double e[6] = {}, s[6] = {}, dp[6], u[6] = {};
        int32_t status = 0, group = 1;
        const double L[9] = {}, de[6] = {};
        // With the library refused, the law call returns false instead of running, which is how a
        // caller learns that no law was applied.
        EXPECT_FALSE(UserLaw_Elem_Call(1, 1.0, L, de, e, &Time_Step, &group, e, s, dp, &status, u));
        EXPECT_EQ(UserDefFunction_Execute("x"), -1);  // no half-bound library answers
    }
    host.ClearRecords();
    EXPECT_EQ(Load(Elastic_Law), 0);  // a refused library leaves the holder free
    EXPECT_TRUE(UserLaw_Loaded());
    EXPECT_EQ(host.Output(), "************动态链接库   " + Elastic_Law + "   加载成功!************\n");
}

TEST_F(UserLaw, SecondLoadKeepsTheFirstLibrary) {
    ASSERT_EQ(Load(Elastic_Law), 0);
    host.ClearRecords();
    // The path does not exist, yet the result is 0: a library already held settles the call before
    // the new file matters. The message names the requested path, not the one that is loaded.
    EXPECT_EQ(Load("/nowhere/other.so"), 0);
    EXPECT_EQ(host.Output(), "************动态链接库   /nowhere/other.so   早已加载成功!************\n");
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(UserLaw, LoadsByExplicitPathOnly) {
    EXPECT_EQ(Load("/nowhere/CustomModel.dll"), -1);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"动态链接库   /nowhere/CustomModel.dll   加载失败!"});
    // A bare name is a file of the current folder, not a library of the loader's search path.
    host.ClearRecords();
    EXPECT_EQ(Load("libm.so.6"), -1);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"动态链接库   libm.so.6   加载失败!"});
    EXPECT_FALSE(UserLaw_Loaded());

    // The current folder belongs to the whole process, so it is put back right after the load and
    // before any check. The same kind of bare name that failed above now succeeds because the file
    // lies in that folder.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(Law_Dir);
    const int loaded = Load("userlaw_elastic.so");
    std::filesystem::current_path(cwd);
    EXPECT_EQ(loaded, 0);
    EXPECT_TRUE(UserLaw_Loaded());
}

TEST_F(UserLaw, FreeOnlyByTheLibraryName) {
    ASSERT_EQ(Load(Elastic_Law), 0);
    host.ClearRecords();
    // The file name used for loading does not release the library; the name CustomModel does, in
    // any of the letter cases tried here and with or without .dll. The result is 0 in all three
    // calls, so the message or output has to tell the outcomes apart.
    EXPECT_EQ(Quiet([] { return UserDefFunctionFree("userlaw_elastic.so"); }), 0);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"暂不包含   userlaw_elastic.so   这样的动态链接库!"});
    EXPECT_TRUE(UserLaw_Loaded());

    host.ClearRecords();
    EXPECT_EQ(Quiet([] { return UserDefFunctionFree("CUSTOMMODEL.dll"); }), 0);
    EXPECT_FALSE(UserLaw_Loaded());
    EXPECT_EQ(Quiet([] { return UserDefFunctionFree("custommodel"); }), 0);
    EXPECT_EQ(host.Output(),
              "************动态链接库   CUSTOMMODEL.dll   卸载成功!************\n"
              "************动态链接库   custommodel   早已卸载!************\n");
    EXPECT_TRUE(MessageTexts().empty());
}

// Incremental Hooke's law through the element law call, against sigma = lambda tr(e) I + 2 G e.
TEST_F(UserLaw, ElementLawCallGivesHookesLaw) {
    ASSERT_EQ(Load(Elastic_Law), 0);
    const double young = 3.0e10, poisson = 0.25;
    const double bulk = young / (3.0 * (1.0 - 2.0 * poisson)), shear = young / (2.0 * (1.0 + poisson));
    // The law reads the bulk modulus first and the shear modulus second. Here they are 2.0e10 and
    // 1.2e10, and lambda below is also 1.2e10.
    const double values[] = {bulk, shear};
    SetUserDefValue(values, 2);

    struct Case {
        const char* name;
        double de[6];
        double expected[6];  // stress after the step from zero
    };
    const double e = 1e-4;
    const double lambda = young * poisson / ((1.0 + poisson) * (1.0 - 2.0 * poisson));
    // Shear entries are tensor strains, hence the factor 2 G: 2 * 1.2e10 * 1e-4 = 2.4e6. Uniaxial
    // strain gives (1.2e10 + 2.4e10) * 1e-4 = 3.6e6 along the axis and 1.2e6 across it.
    const Case cases[] = {
        {"uniaxial strain", {e, 0, 0, 0, 0, 0}, {(lambda + 2 * shear) * e, lambda * e, lambda * e, 0, 0, 0}},
        {"uniaxial stress", {e, -poisson * e, -poisson * e, 0, 0, 0}, {young * e, 0, 0, 0, 0, 0}},
        {"pure shear xy", {0, 0, 0, e, 0, 0}, {0, 0, 0, 2 * shear * e, 0, 0}},
        {"pure shear zx", {0, 0, 0, 0, 0, e}, {0, 0, 0, 0, 0, 2 * shear * e}},
        {"isotropic", {e, e, e, 0, 0, 0}, {3 * bulk * e, 3 * bulk * e, 3 * bulk * e, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        double strain[6] = {}, stress[6] = {}, userState[6] = {};
        // Starting from 9, and the status below from 7, makes the zeros expected after the call
        // meaningful; arrays already at zero would pass even if nothing wrote them.
        double plasticInc[6] = {9, 9, 9, 9, 9, 9};
        int32_t status = 7, group = 3;
        const double L[9] = {}, plastic[6] = {};
        const double dt = 1e-5;
        ASSERT_TRUE(UserLaw_Elem_Call(12, 0.5, L, c.de, plastic, &dt, &group, strain, stress, plasticInc,
                                      &status, userState));
        for (int i = 0; i < 6; ++i) {
            // The tolerance follows the stress scale: 1e-9 * 3e10 * 1e-4 = 3e-3, against stresses
            // of around 1e6.
            EXPECT_NEAR(stress[i], c.expected[i], 1e-9 * young * e) << c.name << " " << i;
            EXPECT_EQ(strain[i], c.de[i]) << c.name;
            EXPECT_EQ(plasticInc[i], 0.0) << c.name;  // zeroed before the call
        }
        EXPECT_EQ(status, 0) << c.name;
        EXPECT_EQ(userState[0], 1.0);  // the law's own state comes back
        // Entries 1 and 2 return the element number 12 and the volume 0.5 given to the call, which
        // shows that both arguments arrive in their places.
        EXPECT_EQ(userState[1], 12.0);
        EXPECT_EQ(userState[2], 0.5);
    }
}

// The element force pass with model 1024 and the test library's Hooke's law gives the stresses
// and node forces of the built-in elastic model under a uniform stretch (no spin), and both
// give the analytic stress.
TEST_F(UserLaw, ModelCustomInTheElementForcePassMatchesTheElasticModel) {
    ASSERT_EQ(Load(Elastic_Law), 0);
    const double young = 1e9, poisson = 0.25;
    const double bulk = young / (3.0 * (1.0 - 2.0 * poisson)), shear = young / (2.0 * (1.0 + poisson));
    const double values[] = {bulk, shear};
    SetUserDefValue(values, 2);
    // The element driver's call point for model 1024, connected to the law call.
    Replace_Constitutive_Law_Slot_For_Test(Model_Custom, [](StressPoint& p) {
        BlockElement* e = p.Elem;
        // A negative SubCell has no entry in the sub-cell geometry, so the volume of the whole
        // element is used and the array is not indexed.
        const double volume = p.SubCell >= 0 ? SubCell_Geoms(e)[p.SubCell].Volume : e->Volume;
        UserLaw_Elem_Call(e->Id, volume, p.L, p.DeltStrain, p.PlasticStrainIn, &Time_Step, &e->Group,
                          p.Strain, p.Stress, p.PlasticStrainOut, &p.Status, p.UserState);
    });
    const double eps[3] = {1e-5, -2e-5, 3e-5};
    std::vector<double> stress[2], forces[2];
    // Run 0 takes the built-in elastic model and run 1 the library law. Each run builds its own
    // mesh, which ends with the loop body, so stresses and forces are copied out before that.
    for (int run = 0; run < 2; ++run) {
        auto mesh = physmesh::Box(2, 1, 1, 1.0);
        testmesh::MeshBuilder::Elastic(young, poisson, 1000.0, run == 0 ? Model_Linear : Model_Custom);
        // Displacement proportional to position, with a separate factor per axis, gives the same
        // diagonal strain everywhere, without shear or rotation.
        for (BlockNode* n : Node_Vector)
            for (int i = 0; i < 3; ++i) n->DeltDisp()[i] = eps[i] * n->Coord0[i];
        Cal_Block_Force();
        for (BlockElement* e : Elem_Vector) stress[run].insert(stress[run].end(), e->Stress, e->Stress + 6);
        for (BlockNode* n : Node_Vector)
            forces[run].insert(forces[run].end(), n->InternalForce(), n->InternalForce() + 3);
    }
    // Done before the ASSERT below, which can leave the test early and would otherwise keep this
    // lambda in the table for later tests.
    Replace_Constitutive_Law_Slot_For_Test(Model_Custom, nullptr);
    EXPECT_EQ(Stop_Cal, 0);
    // lambda and G are both 4e8 and tr is 2e-5, so xx = 8000 + 8e8 * 1e-5 = 16000, yy = 8000 -
    // 16000 = -8000 and zz = 8000 + 24000 = 32000.
    const double lambda = bulk - 2.0 * shear / 3.0, tr = eps[0] + eps[1] + eps[2];
    const double scale = young * 3e-5;
    ASSERT_EQ(stress[0].size(), stress[1].size());
    for (std::size_t i = 0; i < stress[0].size(); ++i) {
        const int c = static_cast<int>(i % 6);
        const double analytic = c < 3 ? lambda * tr + 2.0 * shear * eps[c] : 0.0;
        EXPECT_NEAR(stress[1][i], analytic, 1e-9 * scale) << i;
        // The two models are held together a thousand times more tightly than to the formula: 3e-8
        // here against 3e-5 above.
        EXPECT_NEAR(stress[1][i], stress[0][i], 1e-12 * scale) << i;
    }
    double largest = 0.0;
    for (std::size_t i = 0; i < forces[0].size(); ++i) {
        EXPECT_NEAR(forces[1][i], forces[0][i], 1e-12 * scale) << i;
        largest = std::max(largest, std::fabs(forces[1][i]));
    }
    // Guards against an empty match: two runs with zero forces would agree as well, so at least
    // one component has to exceed 3000.
    EXPECT_GT(largest, 0.1 * scale);
}

TEST_F(UserLaw, LawsRunOnSeveralThreadsAtOnce) {
    ASSERT_EQ(Load(Elastic_Law), 0);
    const double values[] = {2.0e9, 1.0e9};
    SetUserDefValue(values, 2);
    const int n = 4000;
    std::vector<double> stressXX(n);
#pragma omp parallel for num_threads(4) schedule(static)
    // All buffers are local to the iteration and each writes its own stressXX entry, so what the
    // threads share is read-only here, apart from anything inside the law call itself. A different
    // strain per i would expose results mixed between threads.
    for (int i = 0; i < n; ++i) {
        double strain[6] = {}, stress[6] = {}, dp[6], u[6] = {};
        const double de[6] = {1e-6 * i, 0, 0, 0, 0, 0}, L[9] = {}, plastic[6] = {};
        int32_t status = 0, group = 1;
        UserLaw_Elem_Call(i + 1, 1.0, L, de, plastic, &Time_Step, &group, strain, stress, dp, &status, u);
        stressXX[i] = stress[0];
    }
    // Uniaxial strain gives (K + 4/3 G) * strain; for i = 3 that is 3.333e9 * 3e-6 = 1e4. The
    // check waits until the parallel loop is over.
    for (int i = 0; i < n; ++i) ASSERT_DOUBLE_EQ(stressXX[i], (2.0e9 + 4.0 / 3.0 * 1.0e9) * 1e-6 * i) << i;
}

TEST_F(UserLaw, OtherLawCallsReachTheirEntryPoints) {
    double force[3] = {0, 0, 0}, acc[3] = {0, 0, 2}, state[6] = {};
    const double inc[3] = {1, 2, 3}, half = 0.5;
    const bool failed = true;
    bool loss = true;
    int32_t failType = 0;
    // Before any library is loaded the call returns false; the same call returns true after the
    // load.
    EXPECT_FALSE(
        UserLaw_Interface_Call(4, inc, acc, &failed, &half, &Time_Step, force, &failType, &loss, state));
    ASSERT_EQ(Load(Elastic_Law), 0);
    const double values[] = {0, 0, 10};
    SetUserDefValue(values, 3);
    ASSERT_TRUE(
        UserLaw_Interface_Call(4, inc, acc, &failed, &half, &Time_Step, force, &failType, &loss, state));
    // The result equals 10 * 3 * 0.5: the third user value, the third increment and half.
    EXPECT_EQ(force[2], 15.0);
    EXPECT_EQ(failType, 1);
    EXPECT_TRUE(loss);
    EXPECT_EQ(state[0], 4.0);

    const int32_t type = 2, initial = 0;
    const double c1[3] = {3, 0, 0}, c2[3] = {0, 0, 0}, r1 = 1, r2 = 1;
    double pforce[3] = {};
    ASSERT_TRUE(UserLaw_Particle_Call(5, 2, &type, c1, c2, &r1, &r2, inc, inc, &initial, &Time_Step, pforce,
                                      &failType, state));
    EXPECT_EQ(pforce[1], 2.0);
    EXPECT_EQ(state[1], 2.0);

    double a1[1] = {}, damage[3] = {};
    // Null is passed for four of the pointers and the call still succeeds; the first argument,
    // 0.25, comes back in a1.
    ASSERT_TRUE(UserLaw_MPM_Call(0.25, {1, 2, 3}, a1, nullptr, nullptr, nullptr, nullptr, damage));
    EXPECT_EQ(a1[0], 0.25);
    EXPECT_EQ(damage[0], 6.0);
}

TEST_F(UserLaw, KernelFunctionRunsFirstInACycleAndOnlyMinusOneStops) {
    If_Allow_UDF_Kernel = 1;
    // With the switch on but no library, the cycle reports the missing library and sets Stop_Cal,
    // which is why the loop below clears it before each run.
    RunCycle();  // no library
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"CustomModel.dll未成功导入，请检查!"});
    EXPECT_EQ(Stop_Cal, 1);

    ASSERT_EQ(Load(Elastic_Law), 0);
    for (int result : {0, 1, -2, -1}) {
        Stop_Cal = 0;
        host.ClearRecords();
        // The command sets what the kernel function returns in the next cycle, so it has to come
        // before RunCycle. Of the four results, -1 alone raises a message and stops the run; -2
        // passes like 0 and 1.
        ASSERT_EQ(UserDefFunction_Execute("kernel " + std::to_string(result)), 0);
        const double before = Time_Now;
        RunCycle();
        EXPECT_EQ(Time_Now, before + 1.0) << result;  // the function works on the kernel's clock
        if (result == -1) {
            EXPECT_EQ(Stop_Cal, 1);
            EXPECT_EQ(MessageTexts(), std::vector<std::string>{"执行自定义内核函数时出错!!"});
        } else {
            EXPECT_EQ(Stop_Cal, 0) << result;
            EXPECT_TRUE(MessageTexts().empty()) << result;
        }
    }
    If_Allow_UDF_Kernel = 0;
    double calls = 0;
    const double before = Time_Now;
    RunCycle();
    // With the switch off the clock stands still, so the step of 1.0 above came from the user
    // function and not from the cycle.
    EXPECT_EQ(Time_Now, before);
    ASSERT_EQ(UserDefFunction_Execute_Advanced("calls", {}, &calls), 0);
    // One call for each of the four results in the loop; the cycle without a library and the one
    // with the switch off add none.
    EXPECT_EQ(calls, 4.0);
}

TEST_F(UserLaw, Commands) {
    double result = 0;
    EXPECT_EQ(UserDefFunction_Execute("x"), -1);
    EXPECT_EQ(UserDefFunction_Execute_Advanced("sum", {1}, &result), -1);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"CustomModel.dll未成功加载，请检查!",
                                                        "CustomModel.dll未成功加载，请检查!"}));
    // A command without a library stops the calculation, whereas a command that fails inside a
    // loaded library, checked at the end, returns the same -1 but leaves Stop_Cal at 0.
    EXPECT_EQ(Stop_Cal, 1);

    Stop_Cal = 0;
    ASSERT_EQ(Load(Elastic_Law), 0);
    host.ClearRecords();
    EXPECT_EQ(UserDefFunction_Execute("go"), 0);
    EXPECT_EQ(UserDefFunction_Execute_Advanced("sum", {1, 2, 3.5}, &result), 0);
    EXPECT_EQ(result, 6.5);
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(UserDefFunction_Execute("fail"), -1);
    EXPECT_EQ(UserDefFunction_Execute_Advanced("fail", {}, &result), -1);
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{"执行自定义通用函数时出错!!", "执行自定义通用函数时出错!!"}));
    EXPECT_EQ(Stop_Cal, 0);
}

TEST_F(UserLaw, UserValuesOutliveTheLibraryAndClearAllButNotTheLoadReset) {
    const double values[] = {1.5, -2.0};
    SetUserDefValue(values, 2);
    ASSERT_EQ(Load(Elastic_Law), 0);
    If_Allow_UDF_Kernel = 1;
    host.ClearRecords();
    // Clearing the model releases the library and turns the kernel switch off, but keeps the user
    // values.
    delete_all_dynamic_memory();
    EXPECT_FALSE(UserLaw_Loaded());
    EXPECT_TRUE(MessageTexts().empty());  // released without a message
    EXPECT_EQ(If_Allow_UDF_Kernel, 0);
    EXPECT_EQ(User_Values, (std::vector<double>{1.5, -2.0}));

    Quiet([] { return Print_User_Values(), 0; });
    // The records were last cleared before delete_all_dynamic_memory, so this exact match also
    // shows that the release wrote no output. Numbering starts at 1.
    EXPECT_EQ(host.Output(),
              "The user defined values are shown in below.\n"
              "ID:1   Value: 1.500000e+00\n"
              "ID:2   Value: -2.000000e+00\n");
    // A count of zero with a null pointer empties the list.
    SetUserDefValue(nullptr, 0);
    EXPECT_TRUE(User_Values.empty());

    SetUserDefValue(values, 1);
    ASSERT_EQ(Load(Elastic_Law), 0);
    // Unlike the clear above, this reset drops the user values together with the library.
    Kelmor_ResetToLoadState();
    EXPECT_FALSE(UserLaw_Loaded());
    EXPECT_TRUE(User_Values.empty());
}

}  // namespace
