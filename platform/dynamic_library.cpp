#include "platform/dynamic_library.h"

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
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
        m_pHandle = std::exchange(other.m_pHandle, nullptr);
        m_strPath = std::move(other.m_strPath);
        m_strError = std::move(other.m_strError);
    }
    return *this;
}

bool DynamicLibrary::Open(const std::string& absolutePath) {
    Close();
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
    if (!m_pHandle) return nullptr;
    return dlsym(m_pHandle, name);
}

bool LoadsInChildProcess(const std::string& path, unsigned timeoutSeconds) {
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        // Only async-signal-safe calls besides the load itself; no exit handlers, no flushing.
        ::signal(SIGALRM, SIG_DFL);  // the time limit ends the child even where the parent ignores it
        ::alarm(timeoutSeconds);
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ::_exit(handle ? 0 : 1);
    }
    int status = 0;
    pid_t done;
    do {
        done = ::waitpid(child, &status, 0);
    } while (done < 0 && errno == EINTR);
    return done == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tovrix
