#include "app/gui/ui_modules.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/gui/gui_strings.h"

namespace gui {

namespace {

std::uint64_t Little64(const std::uint8_t* b) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | b[i];
    return v;
}

}  // namespace

bool UiModuleId::operator<(const UiModuleId& other) const {
    const std::uint64_t a = Little64(m_aBytes.data()), b = Little64(other.m_aBytes.data());
    if (a != b) return a < b;
    return Little64(m_aBytes.data() + 8) < Little64(other.m_aBytes.data() + 8);
}

int CUiModules::Load(const std::string& folder, const std::function<void(const std::string&)>& failed) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->path().extension() == ".qxk" && it->is_regular_file(error)) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    int registered = 0;
    for (const fs::path& file : files) {
        void* library = dlopen(fs::absolute(file, error).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            if (failed) failed(Str(133).toStdString() + "(" + file.filename().string() + ")");
            continue;
        }
        auto notify = reinterpret_cast<UiNotifyFn>(dlsym(library, "Notify"));
        if (!notify) {
            dlclose(library);
            continue;
        }
        UiModuleInfo info;
        info.m_strName = file.stem().string();
        info.m_pfnNotify = notify;
        UiModuleId id;
        notify(UIN_QUERY_ID, nullptr, id.m_aBytes.data());
        if (m_mapUiModules.emplace(id, info).second) ++registered;
        // A module is never unloaded, registered or not (it may have started threads).
    }
    return registered;
}

int CUiModules::NotifyAll(int code, void* argument, void* out) const {
    int count = 0;
    for (const auto& [id, info] : m_mapUiModules) {
        info.m_pfnNotify(code, argument, out);
        ++count;
    }
    return count;
}

}  // namespace gui
