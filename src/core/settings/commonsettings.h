#pragma once
// The installation-wide settings: the section "common" of "myini.ini".
#include "core/common/result.h"
#include "core/platform/inifile.h"
#include "core/store/schema.h"

#include <QString>

namespace varnelo {

inline constexpr auto kCommonSection = "common";

struct CommonSettings {
    QString lastUser = schema::user::kAdministrator;
    bool alwaysOnTop = false;
    bool existIcon = true;
    qint64 ieBookmarksNumber = 10;
    bool addIcon = true;
    QString lastDirectory;
    QString backupRestorePath = QStringLiteral("c:\\");
    qint64 formWindowWidth = 100;
    QString browser;

    // In the order the program reads them; a missing key gives its default.
    static CommonSettings read(const IniFile& ini);
    // Every key but "AlwaysOnTop", which a save writes last of all.
    void write(IniFile& ini) const;
    void writeAlwaysOnTop(IniFile& ini) const;
};

}  // namespace varnelo
