/*
 * Loads shared libraries from a folder through CPluginSet and checks which are kept, in what
 * order, and what is reported. A plug-in that loads appends its functions and objects to lists
 * that CJsOutputWnd shares across the process, so records left by one test would be seen by the
 * next. The tests that keep plug-ins therefore empty both lists, and do so before UnloadAll.
 */
#include "scripthost/plugins.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "scripthost/output_pane.h"

namespace {

bool HasFunction(const char16_t* name) {
    const auto& funcs = CJsOutputWnd::GetGlobalFuncsRef();
    return std::any_of(funcs.begin(), funcs.end(), [&](const CFuncInfo& f) { return f.m_strName == name; });
}

TEST(Plugins, LoadsTpqFilesInNameOrderAndDropsARefusedOne) {
    CPluginSet plugins;
    IKernelCommon common;
    std::vector<std::string> reports;
    // A plug-in that refuses by returning 0 is dropped without a report; the callback hears of
    // libraries that cannot be used.
    const int loaded = plugins.LoadFolder(TOVRIX_PLUGIN_TEST_DIR, &common,
                                          [&](const std::string& t) { reports.push_back(t); });
    EXPECT_TRUE(reports.empty());
    // The folder holds the test plug-ins and their console only; the refused one is not kept.
    EXPECT_EQ(loaded, 2);
    std::vector<std::string> names;
    for (const auto& plugin : plugins.Plugins())
        names.push_back(std::filesystem::path(plugin->m_strPath).filename().string());
    EXPECT_EQ(names, std::vector<std::string>({"test_plugin_a.tpq", "test_plugin_b.tpq"}));
    EXPECT_TRUE(HasFunction(u"testAdd"));
    EXPECT_FALSE(HasFunction(u"testRefused"));
    const auto& objects = CJsOutputWnd::GetMemberFuncsRef();
    // The refused plug-in adds a "testplug" too, so 2 instead of 3 proves that its object record
    // was taken out.
    EXPECT_EQ(std::count_if(objects.begin(), objects.end(),
                            [](const CObjInfo& o) { return o.m_strName == u"testplug"; }),
              2);  // A's and B's "testplug"
    // The records hold callbacks into the libraries, so they go while the code is still loaded.
    CJsOutputWnd::GetGlobalFuncsRef().clear();
    CJsOutputWnd::GetMemberFuncsRef().clear();
    plugins.UnloadAll();
}

TEST(Plugins, ALibraryWithoutTheEntryIsReportedAndNotKept) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("tovrix_plugins_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Two ways to fail: a real library without the entry, and a text file that is no library.
    // Reports follow name order, so broken.tpq is first.
    fs::copy_file(TOVRIX_NO_ENTRY_LIB, dir / "plain.tpq", fs::copy_options::overwrite_existing);
    { std::ofstream(dir / "broken.tpq") << "not a library"; }
    CPluginSet plugins;
    IKernelCommon common;
    std::vector<std::string> reports;
    EXPECT_EQ(plugins.LoadFolder(dir.string(), &common, [&](const std::string& t) { reports.push_back(t); }),
              0);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[0].find("broken.tpq"), std::string::npos);
    EXPECT_NE(reports[1].find("has no InitJsInterface"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace

namespace {

TEST(Plugins, TheProductsPluginsLoadInTheirFixedOrderThenTheOthersByName) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("tovrix_plugin_order_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path source = fs::path(TOVRIX_PLUGIN_TEST_DIR) / "test_plugin_a.tpq";
    // One library under six names, copied in an order that is neither the expected one nor sorted.
    for (const char* name : {"zeta.tpq", "granel.tpq", "odrel.tpq", "alpha.tpq", "pellun.tpq", "vistal.tpq"})
        fs::copy_file(source, dir / name, fs::copy_options::overwrite_existing);
    CPluginSet plugins;
    IKernelCommon common;
    EXPECT_EQ(plugins.LoadFolder(dir.string(), &common, nullptr), 6);
    std::vector<std::string> names;
    for (const auto& plugin : plugins.Plugins())
        names.push_back(std::filesystem::path(plugin->m_strPath).filename().string());
    // By name alone granel.tpq would be second; here it follows vistal.tpq, and only alpha.tpq and
    // zeta.tpq are sorted.
    EXPECT_EQ(names, (std::vector<std::string>{"pellun.tpq", "odrel.tpq", "vistal.tpq", "granel.tpq",
                                               "alpha.tpq", "zeta.tpq"}));
    CJsOutputWnd::GetGlobalFuncsRef().clear();
    CJsOutputWnd::GetMemberFuncsRef().clear();
    plugins.UnloadAll();
    fs::remove_all(dir);
}

}  // namespace
