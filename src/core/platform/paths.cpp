/*
 * Works out the folders the program uses and reads one command-line option. ResolveProgramFolder
 * tries the explicit option, then an environment variable, then the executable's folder, then the
 * per-user data location. RuntimeFolder prefers the runtime directory. Every folder result passes
 * through WithTrailingSlash, so callers can append file names directly.
 */
#include "core/platform/paths.h"

#include "core/platform/programfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <unistd.h>

namespace varnelo {

QString WithTrailingSlash(const QString& folder)
{
    // Relative paths are made absolute against the working folder, then "." and ".." are resolved
    // and doubled slashes removed; e.g. "cfg//a/.." in /w gives "/w/cfg/".
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

QString ResolveProgramFolder(const QString& folderOption, const QString& executableFolder)
{
    if (!folderOption.isEmpty())
        return WithTrailingSlash(folderOption);
    const QString home = qEnvironmentVariable("VARNELO_HOME");
    if (!home.isEmpty())
        return WithTrailingSlash(home);
    // The executable's folder wins only when the database file already exists in it.
    if (!executableFolder.isEmpty() && QFileInfo::exists(QDir(executableFolder).filePath(ProgramFolder::kDatabase)))
        return WithTrailingSlash(executableFolder);
    return WithTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                             + QStringLiteral("/varnelo"));
}

QString RuntimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return WithTrailingSlash(runtime + QStringLiteral("/varnelo"));
    // The user id keeps each user's folder apart inside the shared temporary folder.
    return WithTrailingSlash(QDir::tempPath() + QStringLiteral("/varnelo-") + QString::number(::getuid()));
}

QString OptionValue(const QStringList& arguments, const QString& name)
{
    const QString flag = QStringLiteral("--") + name;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        // A bare flag as the last argument is passed over; the first match in either form wins,
        // and no match gives an empty string.
        if (a == flag && i + 1 < arguments.size())
            return arguments.at(i + 1);
        if (a.startsWith(flag + u'='))
            return a.mid(flag.size() + 1);
    }
    return {};
}

}  // namespace varnelo
