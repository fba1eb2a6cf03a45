#pragma once
// Backing up every user's data into a ZIP archive and restoring it.
#include "core/common/result.h"

#include <QString>

namespace varnelo {

class MainWindow;

class BackupCommands {
public:
    explicit BackupCommands(MainWindow& window) : w_(window) {}
    void backupAllUsers();
    void restoreAllUsers();

private:
    // Where the file dialogs open: the folder of the last archive, or the home folder while
    // that folder does not exist (as on a first start, where it is still "c:\").
    QString startFolder() const;
    // Remembers the archive's folder, in memory and in the settings file at once.
    Status rememberFolder(const QString& archive);

    MainWindow& w_;
};

}  // namespace varnelo
