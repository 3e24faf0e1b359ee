/*
 * Wraps dlopen, dlsym and dlclose in an owning object, and adds two checks on libraries that may
 * be damaged. The child-process trial load can run before Open, and IsInLibraryCode can test an
 * address that a lookup returned before it is called.
 */
#include "platform/dynamic_library.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <utility>

namespace tovrix {

DynamicLibrary::~DynamicLibrary() {
    Close();
}

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : m_pHandle(std::exchange(other.m_pHandle, nullptr)),
      m_strPath(std::move(other.m_strPath)),
      m_strError(std::move(other.m_strError)) {}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
    if (this != &other) {
        Close();
        // Emptying other keeps its destructor from closing the handle that now belongs to this
        // object.
        m_pHandle = std::exchange(other.m_pHandle, nullptr);
        m_strPath = std::move(other.m_strPath);
        m_strError = std::move(other.m_strError);
    }
    return *this;
}

bool DynamicLibrary::Open(const std::string& absolutePath) {
    Close();
    // Close drops the handle and the path but keeps the error text, so the old text is cleared
    // separately.
    m_strError.clear();
    if (absolutePath.empty() || absolutePath[0] != '/') {
        m_strError = "not an absolute path: " + absolutePath;
        return false;
    }
    m_pHandle = dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_pHandle) {
        const char* text = dlerror();
        m_strError = text ? text : "cannot load " + absolutePath;
        return false;
    }
    m_strPath = absolutePath;
    return true;
}

void DynamicLibrary::Close() {
    if (m_pHandle) dlclose(m_pHandle);
    m_pHandle = nullptr;
    m_strPath.clear();
}

void* DynamicLibrary::Symbol(const char* name) const {
    // A null handle must not reach dlsym, where glibc takes it as RTLD_DEFAULT and searches the
    // libraries already loaded globally.
    if (!m_pHandle) return nullptr;
    return dlsym(m_pHandle, name);
}

namespace {

struct CodeSearch {
    const link_map* map;
    uintptr_t address;
    bool inside;
};

int Search_Object(dl_phdr_info* info, size_t, void* data) {
    auto* search = static_cast<CodeSearch*>(data);
    // Load address and name must both match the link map. Returning 0 goes on to the next object,
    // while the 1 at the end stops the iteration.
    if (info->dlpi_addr != search->map->l_addr || !info->dlpi_name || !search->map->l_name ||
        std::strcmp(info->dlpi_name, search->map->l_name) != 0)
        return 0;
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
        const uintptr_t start = info->dlpi_addr + segment.p_vaddr;
        // Comparing with start first keeps the subtraction from wrapping. With start 0x1000 and
        // p_memsz 0x200, 0x11FF is inside and 0x1200 is not.
        if (search->address >= start && search->address - start < segment.p_memsz) search->inside = true;
    }
    return 1;
}

}  // namespace

bool IsInLibraryCode(void* handle, const void* address) {
    link_map* map = nullptr;
    if (!handle || !address || ::dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) return false;
    CodeSearch search{map, reinterpret_cast<uintptr_t>(address), false};
    ::dl_iterate_phdr(&Search_Object, &search);
    return search.inside;
}

bool LoadsInChildProcess(const std::string& path, const std::vector<std::string>& symbols,
                         unsigned timeoutSeconds) {
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        // Only async-signal-safe calls besides the loader's own; no exit handlers, no flushing.
        ::signal(SIGALRM, SIG_DFL);  // the time limit ends the child even where the parent ignores it
        ::alarm(timeoutSeconds);
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) ::_exit(1);
        for (const std::string& symbol : symbols) ::dlsym(handle, symbol.c_str());
        ::_exit(::dlclose(handle) == 0 ? 0 : 1);
    }
    int status = 0;
    pid_t done;
    do {
        // A signal handled in the parent can interrupt the wait; without the retry the child would
        // stay unreaped and its result would be lost.
        done = ::waitpid(child, &status, 0);
    } while (done < 0 && errno == EINTR);
    // A child ended by a signal, SIGALRM included, has no exit status, so WIFEXITED is tested
    // before WEXITSTATUS.
    return done == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tovrix
