/*
 * Shares bookmarks. copyToClipboard puts the current row's title and address on the system
 * clipboard in the chosen form. emailBookmarks gathers the fields of every row acted on, prepares
 * a mail with the program folder's exchange file and asks the launcher to send it. Both do nothing
 * on a closed or empty list.
 */
#include "gui/commands/sharecommands.h"

#include "core/common/log.h"
#include "core/exchange/bookmarkmail.h"
#include "core/platform/launcher.h"
#include "core/platform/programfolder.h"
#include "core/store/resultset.h"
#include "core/store/schema.h"
#include "gui/commands/bookmarkcommands.h"
#include "gui/commands/commandcontext.h"
#include "gui/commands/textexchangecommands.h"
#include "gui/dialogs/dialoghost.h"
#include "gui/mainwindow/libraryview.h"
#include "gui/mainwindow/sessioncontroller.h"
#include "gui/widgets/commandguard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace varnelo {
namespace {

bool HasRows(const ResultSet& list)
{
    return list.isOpen() && !list.isEmpty();
}

}  // namespace

void ShareCommands::copyToClipboard(ClipboardForm form)
{
    // Only the row the list stands on is copied, not every row acted on.
    const ResultSet& list = *c_.library().bookmarkList();
    if (!HasRows(list))
        return;
    QGuiApplication::clipboard()->setText(
        ClipboardText(form, list.text(schema::bookmark::kTitle), list.text(schema::bookmark::kAddress)));
}

void ShareCommands::emailBookmarks()
{
    const ResultSet& list = *c_.library().bookmarkList();
    if (!HasRows(list))
        return;
    QList<BookmarkFields> chosen;
    c_.bookmarkCommands()->forEachActedOnRow([&] {
        chosen << FieldsFromRow(list);
        return true;
    });
    const QString file = ProgramFolder(c_.session().programFolder()).exchangeFile();
    // Without the file there is nothing to attach: no mail is started.
    const MailRequest mail = Check(PrepareBookmarkMail(chosen, file));
    // Any non-zero status from sendMail counts as a failure. The log names the mail program and
    // the status, and the person is told the path of the file that holds the bookmarks.
    if (const int status = c_.launcher().sendMail(mail); status != 0) {
        LogFailure(QStringLiteral("No mail program could be started"),
                   kMailProgram + QStringLiteral(" gave ") + QString::number(status));
        c_.dialogs().showMessageAt(QStringLiteral("No mail program could be started. The bookmarks are in ") + file,
                                   MessageKind::Error, 5, 80);
    }
}

}  // namespace varnelo
