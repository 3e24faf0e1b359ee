// UI modules: optional ".qxk" libraries beside the program that export
// int Notify(int code, void* argument, void* out). They are loaded once at start-up in sorted
// file-name order, asked for their 16-byte id (code 10) and notified in id order; the first of
// two modules with equal ids is kept. They stay loaded until the process ends.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace gui {

enum UiNotifyCode : int {
    UIN_FRAME_CREATED = 0,
    UIN_HAS_DATA = 1,
    UIN_DOC_CLOSING = 2,
    UIN_LOAD_DATA = 3,
    UIN_SAVE_DATA = 4,
    UIN_NEW_DOC = 6,
    UIN_DOC_OPENED = 7,
    UIN_DOC_READY = 8,
    UIN_VIEW_DRAWN = 9,
    UIN_QUERY_ID = 10,
};

typedef int (*UiNotifyFn)(int code, void* argument, void* out);

// Ordered by the first 8 bytes as a little-endian 64-bit number, then the last 8.
struct UiModuleId {
    std::array<std::uint8_t, 16> m_aBytes{};
    bool operator<(const UiModuleId& other) const;
};

struct UiModuleInfo {
    std::string m_strName;  // file title
    std::string m_strDescription;
    UiNotifyFn m_pfnNotify = nullptr;
};

class CUiModules {
public:
    // Loads the "*.qxk" files of the folder; `failed` receives the message of each one that
    // cannot be loaded (string 133 with the file name). Returns the number registered.
    int Load(const std::string& folder, const std::function<void(const std::string&)>& failed);
    int NotifyAll(int code, void* argument, void* out) const;
    const std::map<UiModuleId, UiModuleInfo>& Modules() const { return m_mapUiModules; }

private:
    std::map<UiModuleId, UiModuleInfo> m_mapUiModules;
};

}  // namespace gui
