/*
 * Reads and writes the installation-wide settings in one fixed section of an IniFile, starting
 * from the struct's defaults. Writing is split in two: write stores every field except
 * alwaysOnTop, which writeAlwaysOnTop stores on its own call.
 */
#include "core/settings/commonsettings.h"

namespace varnelo {
namespace {
// Built once from the Latin-1 section name and shared by every read and write below.
const QString common = QString::fromLatin1(kCommonSection);
}

CommonSettings CommonSettings::read(const IniFile& ini)
{
    CommonSettings s;
    // Each read passes the field's default as the fallback, so an absent key keeps it, e.g.
    // ieBookmarksNumber stays 10.
    s.lastUser = ini.readString(common, QStringLiteral("last user"), s.lastUser);
    s.alwaysOnTop = ini.readBool(common, QStringLiteral("AlwaysOnTop"), s.alwaysOnTop);
    s.existIcon = ini.readBool(common, QStringLiteral("exist icon"), s.existIcon);
    s.ieBookmarksNumber = ini.readInteger(common, QStringLiteral("IE bookmarks number"), s.ieBookmarksNumber);
    s.addIcon = ini.readBool(common, QStringLiteral("add icon"), s.addIcon);
    s.lastDirectory = ini.readString(common, QStringLiteral("last directory"), s.lastDirectory);
    s.backupRestorePath = ini.readString(common, QStringLiteral("mybackuprestorepath"), s.backupRestorePath);
    s.formWindowWidth = ini.readInteger(common, QStringLiteral("form window width"), s.formWindowWidth);
    s.browser = ini.readString(common, QStringLiteral("browser"), s.browser);
    return s;
}

void CommonSettings::write(IniFile& ini) const
{
    ini.writeString(common, QStringLiteral("last user"), lastUser);
    ini.writeBool(common, QStringLiteral("exist icon"), existIcon);
    ini.writeInteger(common, QStringLiteral("IE bookmarks number"), ieBookmarksNumber);
    ini.writeBool(common, QStringLiteral("add icon"), addIcon);
    ini.writeString(common, QStringLiteral("last directory"), lastDirectory);
    ini.writeString(common, QStringLiteral("mybackuprestorepath"), backupRestorePath);
    ini.writeInteger(common, QStringLiteral("form window width"), formWindowWidth);
    ini.writeString(common, QStringLiteral("browser"), browser);
}

void CommonSettings::writeAlwaysOnTop(IniFile& ini) const
{
    // Touches only this key, so calling it alone leaves the rest of the section as it is.
    ini.writeBool(common, QStringLiteral("AlwaysOnTop"), alwaysOnTop);
}

}  // namespace varnelo
