#include "exchange/backupcommands.h"

namespace varnelo {

void BackupCommands::BackupAllUsersBookmarksandSettingtoFile1Click() {}
void BackupCommands::menu_restoreClick() {}

}  // namespace varnelo
