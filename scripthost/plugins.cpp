#include "scripthost/plugins.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "scripthost/output_pane.h"

namespace {

// Opening a document loads these in this order, then the others by file name.
int Load_Rank(const std::string& path) {
    static const char* const kFixed[] = {"pellun", "odrel", "fasmor", "vistal", "retiva", "granel"};
    const std::string stem = std::filesystem::path(path).stem().string();
    for (int k = 0; k < 6; ++k)
        if (stem == kFixed[k]) return k;
    return 6;
}

}  // namespace

int CPluginSet::LoadFolder(const std::string& folder, IKernelCommon* common,
                           const std::function<void(const std::string&)>& report) {
    namespace fs = std::filesystem;
    std::vector<std::string> paths;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".tpq" && it->is_regular_file(error))
            paths.push_back(fs::absolute(it->path(), error).string());
    }
    // Directory order is undefined: the fixed plug-ins first, then the rest by name.
    std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
        const int ra = Load_Rank(a), rb = Load_Rank(b);
        return ra != rb ? ra < rb : a < b;
    });

    auto& funcs = CJsOutputWnd::GetGlobalFuncsRef();
    auto& objects = CJsOutputWnd::GetMemberFuncsRef();
    auto& pre = CJsOutputWnd::GetPreFuncsRef();
    auto& post = CJsOutputWnd::GetPostFuncsRef();
    auto& ends = CJsOutputWnd::GetCommandEndFuncsRef();
    int loaded = 0;
    for (const std::string& path : paths) {
        auto plugin = std::make_unique<Plugin>();
        plugin->m_strPath = path;
        plugin->m_individual.m_pVarSet = m_pVarSet;
        if (!plugin->m_lib.Open(path)) {
            if (report) report("Cannot load plug-in " + path + ": " + plugin->m_lib.Error());
            continue;
        }
        auto init = reinterpret_cast<InitJsInterfaceFn>(plugin->m_lib.Symbol("InitJsInterface"));
        if (!init) {
            if (report) report("Plug-in " + path + " has no InitJsInterface entry.");
            continue;
        }
        // Records of a refused plug-in would point into an unloaded library: drop them.
        const std::size_t nFuncs = funcs.size(), nObjects = objects.size(), nPre = pre.size(),
                          nPost = post.size(), nEnds = ends.size();
        int result = 0;
        try {
            result = init(common, &plugin->m_individual);
        } catch (const std::exception& e) {
            if (report) report("Plug-in " + path + " failed to start: " + e.what());
            result = 0;
        } catch (...) {
            if (report) report("Plug-in " + path + " failed to start.");
            result = 0;
        }
        if (result == 0) {
            funcs.resize(std::min(funcs.size(), nFuncs));
            objects.resize(std::min(objects.size(), nObjects));
            pre.resize(std::min(pre.size(), nPre));
            post.resize(std::min(post.size(), nPost));
            ends.resize(std::min(ends.size(), nEnds));
            continue;  // the library is unloaded with `plugin`
        }
        m_plugins.push_back(std::move(plugin));
        ++loaded;
    }
    return loaded;
}

void CPluginSet::ResetAll() {
    // The kernel is reached through the kernel bindings that link it, the meshing plug-in's
    // stores through that plug-in; reset each library once.
    typedef void (*ResetFn)();
    std::vector<ResetFn> done;
    for (const char* name : {"Kelmor_ResetToLoadState", "Retiva_ResetToLoadState"})
        for (auto& p : m_plugins) {
            auto reset = reinterpret_cast<ResetFn>(p->m_lib.Symbol(name));
            if (reset && std::find(done.begin(), done.end(), reset) == done.end()) {
                reset();
                done.push_back(reset);
            }
        }
}

void CPluginSet::UnloadAll() {
    // Latest first, the reverse of loading.
    while (!m_plugins.empty()) m_plugins.pop_back();
}
