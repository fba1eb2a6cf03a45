/*
 * Finds the bookmark-bearing profile folders of Firefox and of Chromium-based browsers below a
 * home folder. ProfilesOf reads one profiles.ini, puts the installation's default and then the
 * profile marked Default=1 ahead of the rest, and keeps only folders that exist.
 * FindFirefoxProfiles merges the lists of the two Firefox places without repeats.
 * FindChromiumProfiles scans three fixed config folders instead and keeps each subfolder that
 * holds a Bookmarks file.
 */
#include "core/exchange/browserprofiles.h"

#include "core/platform/inifile.h"

#include <QDir>
#include <QFileInfo>

namespace varnelo {

namespace {

// The profiles of one profiles.ini, the default first.
QStringList ProfilesOf(const QString& firefoxFolder)
{
    const QString iniFile = QDir(firefoxFolder).filePath(QStringLiteral("profiles.ini"));
    const Result<IniFile> ini = IniFile::load(iniFile);
    // A profiles.ini that cannot be loaded, or is not a plain file, yields no profiles rather than
    // an error.
    if (!ini || !QFileInfo(iniFile).isFile())
        return {};
    // cleanPath normalises both joined and absolute paths, so one folder written two ways compares
    // equal in the contains() checks below.
    const auto folderOf = [&](const QString& path, bool relative) {
        return QDir::cleanPath(relative ? QDir(firefoxFolder).filePath(path) : path);
    };
    QString installDefault;
    QString markedDefault;
    QStringList all;
    for (const QString& section : ini->sections()) {
        if (section.startsWith(QLatin1StringView("Install"), Qt::CaseInsensitive)) {
            const QString path = ini->readString(section, QStringLiteral("Default"));
            // An installation names its default relative to the folder.
            if (!path.isEmpty() && installDefault.isEmpty())
                installDefault = folderOf(path, !QDir::isAbsolutePath(path));
        } else if (section.startsWith(QLatin1StringView("Profile"), Qt::CaseInsensitive)) {
            const QString path = ini->readString(section, QStringLiteral("Path"));
            if (path.isEmpty())
                continue;
            // A missing IsRelative reads as 1, so only an explicit 0 makes Path absolute.
            const QString folder = folderOf(path, ini->readInteger(section, QStringLiteral("IsRelative"), 1) != 0);
            all << folder;
            if (ini->readInteger(section, QStringLiteral("Default"), 0) == 1 && markedDefault.isEmpty())
                markedDefault = folder;
        }
    }
    QStringList ordered;
    // Example: installDefault x, markedDefault y and all [y, z, x] give [x, y, z]; empty defaults
    // are skipped, and two equal defaults are listed once.
    for (const QString& first : {installDefault, markedDefault})
        if (!first.isEmpty() && !ordered.contains(first))
            ordered << first;
    for (const QString& folder : all)
        if (!ordered.contains(folder))
            ordered << folder;
    // Existence is checked after ordering, so a missing default simply drops out and the next
    // folder moves up.
    QStringList existing;
    for (const QString& folder : ordered)
        if (QFileInfo(folder).isDir())
            existing << folder;
    return existing;
}

}  // namespace

QStringList FindFirefoxProfiles(const QString& home)
{
    QStringList out;
    // A folder found under both places keeps the position from the first place.
    for (const char* place : {".mozilla/firefox", ".config/mozilla/firefox"})
        for (const QString& folder : ProfilesOf(QDir(home).filePath(QLatin1StringView(place))))
            if (!out.contains(folder))
                out << folder;
    return out;
}

QStringList FindChromiumProfiles(const QString& home)
{
    QStringList out;
    for (const char* place : {".config/chromium", ".config/google-chrome", ".config/BraveSoftware/Brave-Browser"}) {
        const QDir browser(QDir(home).filePath(QLatin1StringView(place)));
        // If "Default" is present it moves to the front; otherwise removeOne returns false and the
        // name order stays.
        QStringList names = browser.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        if (names.removeOne(QStringLiteral("Default")))
            names.prepend(QStringLiteral("Default"));
        for (const QString& name : names) {
            const QString folder = browser.filePath(name);
            if (QFileInfo(QDir(folder).filePath(QStringLiteral("Bookmarks"))).isFile())
                out << folder;
        }
    }
    return out;
}

}  // namespace varnelo
