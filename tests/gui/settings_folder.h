// The settings folder of a test case: the program under test and the programs it starts keep
// their settings there. Qt reads the settings path from the environment once per process, so
// a case after the first one in a program sets Qt's path as well.
#pragma once

#include <stdlib.h>

#include <QSettings>
#include <QString>
#include <filesystem>

inline void UseSettingsFolder(const std::filesystem::path& folder) {
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    const QString path = QString::fromStdString(folder.string());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
}
