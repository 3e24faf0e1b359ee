// A shared library loaded by explicit path (never through the search path). The object owns
// the handle; destroying it unloads the library, so nothing of it may be used afterwards.
#pragma once

#include <string>
#include <vector>

namespace tovrix {

class DynamicLibrary {
public:
    DynamicLibrary() = default;
    ~DynamicLibrary();
    DynamicLibrary(DynamicLibrary&& other) noexcept;
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // Loads the library at an absolute path. False (with Error()) for a relative path or a
    // library that cannot be loaded; a library already open is closed first.
    bool Open(const std::string& absolutePath);
    void Close();
    bool IsOpen() const { return m_pHandle != nullptr; }

    // Address of an exported symbol, or null.
    void* Symbol(const char* name) const;

    const std::string& Path() const { return m_strPath; }
    const std::string& Error() const { return m_strError; }

private:
    void* m_pHandle = nullptr;
    std::string m_strPath;
    std::string m_strError;
};

// True when address lies in an executable loaded segment of the library of handle (dlopen's):
// a symbol whose value was damaged points elsewhere.
bool IsInLibraryCode(void* handle, const void* address);

// Loads the library at path once in a short-lived child process (fork, then dlopen with
// RTLD_NOW, a lookup of each of symbols, dlclose, then exit), so that a damaged library that
// crashes the loader, its constructors, a symbol lookup or its finalisers takes down only the
// child. True when the child loaded and closed it and exited normally within timeoutSeconds; a
// child that dies, fails to load or close it or runs out of time gives false. A symbol that is
// missing is no failure here: the caller looks the symbols up again and reports it.
bool LoadsInChildProcess(const std::string& path, const std::vector<std::string>& symbols = {},
                         unsigned timeoutSeconds = 20);

}  // namespace tovrix
