/*
 * Lays out a program folder from resources built into the program. It creates the folder with
 * owner-only permissions, creates the database when it is missing, copies each missing top-level
 * file from ":/install", and finally copies the help pages into the folder's help folder. Existing
 * files are never overwritten, so running it on every start only fills in what is missing. Each
 * copy is written through WriteFileAtomically. The first failure stops the layout and is returned,
 * and the steps already done stay done.
 */
#include "core/install/installation.h"

#include "core/common/atomicfile.h"
#include "core/common/log.h"
#include "core/install/helptopics.h"
#include "core/platform/programfolder.h"
#include "core/store/connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

static void initialiseDataResources()
{
    // Registers the resource collection named "data"; the resources under ":/install" are listed
    // only after this call.
    Q_INIT_RESOURCE(data);  // outside any namespace, as the macro requires
}

namespace varnelo {
namespace {

Status copyResource(const QString& name, const QString& target)
{
    // The name may carry a subfolder ("help/x.html"), which is read from ":/install/help/".
    QFile source(QStringLiteral(":/install/") + name);
    if (!source.open(QIODevice::ReadOnly))
        return makeError(QStringLiteral("The installation file \"%1\" is missing from the program.").arg(name));
    // The whole resource is read into memory and written in one go.
    return WriteFileAtomically(target, source.readAll());
}

}  // namespace

QStringList InstallationFiles()
{
    // Each public entry point registers the resources itself, so either one works when it is the
    // first to be called.
    initialiseDataResources();
    // QDir::Files leaves out the "help" subfolder, which LayOutHelp handles. The names are sorted,
    // so the copy order is fixed.
    return QDir(QStringLiteral(":/install")).entryList(QDir::Files, QDir::Name);
}

Status LayOutInstallation(const QString& programFolder)
{
    QDir folder(programFolder);
    if (!folder.exists()) {
        // mkpath also creates any missing parent folders. The owner-only permissions are set only
        // on a folder created here.
        if (!QDir().mkpath(programFolder))
            return makeError(QStringLiteral("Unable to create the program folder %1").arg(programFolder));
        // The folder holds every user's passwords and bookmarks: nobody else may look in.
        QFile::setPermissions(programFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    } else if (QFileInfo(programFolder).permissions() & (QFileDevice::ReadOther | QFileDevice::ExeOther)) {
        // A folder the person chose is theirs to share; they are told, not overruled.
        LogFailure(QStringLiteral("Program folder"),
                   QStringLiteral("%1 can be read by other users of this computer").arg(folder.absolutePath()));
    }

    const QString database = folder.filePath(ProgramFolder::kDatabase);
    // An existing database file is kept as it is; only a missing one is created.
    if (!QFileInfo::exists(database)) {
        Status st = CreateDatabase(database);
        if (!st.ok())
            return st;
    }
    for (const QString& name : InstallationFiles()) {
        const QString target = folder.filePath(name);
        // A file that exists is skipped even when its content differs from the resource.
        if (QFileInfo::exists(target))
            continue;
        Status st = copyResource(name, target);
        if (!st.ok())
            return st;
    }
    // The help comes last; its folder name comes from ProgramFolder.
    return LayOutHelp(folder.filePath(ProgramFolder::kHelp));
}

Status LayOutHelp(const QString& helpFolder)
{
    initialiseDataResources();
    if (!QFileInfo::exists(helpFolder)) {
        if (!QDir().mkpath(helpFolder))
            return makeError(QStringLiteral("Unable to create the help folder %1").arg(helpFolder));
        QFile::setPermissions(helpFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // The same resources as ":/install/help/", so each name listed here is found by copyResource
    // once "help/" is put in front of it.
    const QDir pages{QString(help::kResourceFolder)};
    for (const QString& name : pages.entryList(QDir::Files, QDir::Name)) {
        const QString target = QDir(helpFolder).filePath(name);
        if (QFileInfo::exists(target))
            continue;
        Status st = copyResource(QStringLiteral("help/") + name, target);
        if (!st.ok())
            return st;
    }
    return {};
}

}  // namespace varnelo
