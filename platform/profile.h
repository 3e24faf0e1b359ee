// The program's settings file read without Qt: sections and values of the INI file the GUI
// writes ($XDG_CONFIG_HOME/Qarnworks/Tovrix.ini, $HOME/.config when the variable is unset).
#pragma once

#include <string>

namespace tovrix {

std::string ProfilePath();
// The integer value of key in section; fallback when the file, the section or the key is
// missing or the value is not an integer.
int ReadProfileInt(const std::string& section, const std::string& key, int fallback);

}  // namespace tovrix
