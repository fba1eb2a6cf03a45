#pragma once
// Backing up every user's data into a ZIP archive and restoring it.
#include "core/common/result.h"

#include <QString>

namespace varnelo {

class CommandContext;

class BackupCommands {
public:
    explicit BackupCommands(const CommandContext& context) : c_(context) {}
    void backupAllUsers();
    void restoreAllUsers();

private:
    // Where the file dialogs open: the folder of the last archive, or the home folder while
    // that folder does not exist (as on a first start, where it is still "c:\").
    QString startFolder() const;
    // Remembers the archive's folder, in memory and in the settings file at once.
    Status rememberFolder(const QString& archive);

    const CommandContext& c_;
};

}  // namespace varnelo
