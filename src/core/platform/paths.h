#pragma once
// Where the program's files live on this machine.
#include <QString>
#include <QStringList>

namespace varnelo {

// The program folder, always ending in "/": `--folder DIR`, else $VARNELO_HOME, else the
// executable's folder when it holds database.mdb, else $XDG_DATA_HOME/varnelo/.
QString ResolveProgramFolder(const QString& folderOption, const QString& executableFolder);

// The folder for the per-user instance socket: $XDG_RUNTIME_DIR/varnelo/, else a private
// folder in the temporary folder named after the user id.
QString RuntimeFolder();

// Appends "/" when missing and makes the path absolute.
QString WithTrailingSlash(const QString& folder);

// Value of "--name VALUE" or "--name=VALUE" among the arguments.
QString OptionValue(const QStringList& arguments, const QString& name);

}  // namespace varnelo
