#pragma once
// Backing up every user's data into a ZIP archive and restoring it.
#include "common/result.h"

#include <QString>

namespace varnelo {

class Tjxqmr_main;

class BackupCommands {
public:
    explicit BackupCommands(Tjxqmr_main& window) : w_(window) {}
    void BackupAllUsersBookmarksandSettingtoFile1Click();
    void menu_restoreClick();

private:
    // Where the file dialogs open: the folder of the last archive, or the home folder while
    // that folder does not exist (as on a first start, where it is still "c:\").
    QString StartFolder() const;
    // Remembers the archive's folder, in memory and in the settings file at once.
    Status RememberFolder(const QString& archive);

    Tjxqmr_main& w_;
};

}  // namespace varnelo
