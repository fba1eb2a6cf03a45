#include "core/install/installation.h"

#include "core/platform/programfolder.h"
#include "core/store/connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

static void initialiseDataResources()
{
    Q_INIT_RESOURCE(data);  // outside any namespace, as the macro requires
}

namespace varnelo {
namespace {

Status copyResource(const QString& name, const QString& target)
{
    QFile source(QStringLiteral(":/install/") + name);
    if (!source.open(QIODevice::ReadOnly))
        return makeError(QStringLiteral("The installation file \"%1\" is missing from the program.").arg(name));
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(source.readAll()) < 0 || !out.commit())
        return makeError(QStringLiteral("Unable to write to %1").arg(target));
    return {};
}

}  // namespace

QStringList InstallationFiles()
{
    initialiseDataResources();
    return QDir(QStringLiteral(":/install")).entryList(QDir::Files, QDir::Name);
}

Status LayOutInstallation(const QString& programFolder)
{
    QDir folder(programFolder);
    if (!folder.exists() && !QDir().mkpath(programFolder))
        return makeError(QStringLiteral("Unable to create the program folder %1").arg(programFolder));

    const QString database = folder.filePath(ProgramFolder::kDatabase);
    if (!QFileInfo::exists(database)) {
        Status st = CreateDatabase(database);
        if (!st.ok())
            return st;
    }
    for (const QString& name : InstallationFiles()) {
        const QString target = folder.filePath(name);
        if (QFileInfo::exists(target))
            continue;
        Status st = copyResource(name, target);
        if (!st.ok())
            return st;
    }
    return {};
}

}  // namespace varnelo
