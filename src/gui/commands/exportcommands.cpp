/*
 * Opens the export dialog modally. The dialog gets functions instead of values, so it reads the
 * current user and the backup-restore path only when it needs them.
 */
#include "gui/commands/exportcommands.h"

#include "gui/commands/commandcontext.h"
#include "gui/dialogs/dialoghost.h"
#include "gui/dialogs/exportdialog.h"
#include "gui/mainwindow/sessioncontroller.h"

namespace varnelo {

void ExportCommands::openExportDialog()
{
    SessionController& session = c_.session();
    ExportDialog dialog(
        c_.dialogs(), c_.db(), [&session] { return session.currentUser(); },
        [&session] { return session.common().backupRestorePath; });
    c_.dialogs().showModalDialog(&dialog);
}

}  // namespace varnelo
