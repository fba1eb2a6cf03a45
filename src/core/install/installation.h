#pragma once
// The first start in a program folder lays out a fresh installation there.
#include "core/common/result.h"

#include <QString>
#include <QStringList>

namespace varnelo {

// The files an installation lays beside the database, from the program's own resources.
QStringList InstallationFiles();

// Creates the folder when missing, the database with its tables and the administrator when
// "database.mdb" is missing, and every installation file that is missing. Nothing that
// exists is overwritten.
Status LayOutInstallation(const QString& programFolder);

// Lays the help pages that are missing into the folder (made when missing); pages that exist,
// perhaps changed by the person, stay.
Status LayOutHelp(const QString& helpFolder);

}  // namespace varnelo
