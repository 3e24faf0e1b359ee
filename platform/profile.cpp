/*
 * Looks up one integer by scanning the INI file from its start on each call; nothing is cached, so
 * a change on disk counts at the next call.
 */
#include "platform/profile.h"

#include <cstdlib>
#include <fstream>

#include "platform/numbers.h"

namespace tovrix {

namespace {

std::string Trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string ProfilePath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    // A variable set to the empty string counts as unset.
    if (config && *config) {
        folder = config;
    } else {
        const char* home = std::getenv("HOME");
        folder = std::string(home ? home : "") + "/.config";
    }
    return folder + "/Qarnworks/Tovrix.ini";
}

int ReadProfileInt(const std::string& section, const std::string& key, int fallback) {
    std::ifstream in(ProfilePath());
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[') {
            // A lone "[" fails the back() test first, so size() - 2 is never taken of a
            // one-character line.
            inSection = line.back() == ']' && line.substr(1, line.size() - 2) == section;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inSection || equals == std::string::npos || Trim(line.substr(0, equals)) != key) continue;
        // The first match decides: a bad or out-of-range value gives fallback even if the key
        // appears again later.
        long long value = 0;
        if (!ParseInt(Trim(line.substr(equals + 1)), value) || value < -2147483648LL || value > 2147483647LL)
            return fallback;
        return static_cast<int>(value);
    }
    return fallback;
}

}  // namespace tovrix
