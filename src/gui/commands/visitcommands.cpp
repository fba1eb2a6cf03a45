/*
 * Opens bookmark addresses through the launcher, either with the system's default handler or with
 * the browser path set in the session. Counting goes through visitRow, which records a visit on
 * the list's current row before opening. launchAddress opens without counting and serves the bulk
 * commands for selected, marked and subscribed rows. In both, isMailAddress sends mail addresses,
 * prefixed by mailTarget, to the default handler.
 */
#include "gui/commands/visitcommands.h"

#include "core/bookmarks/bookmarkstore.h"
#include "core/platform/launcher.h"
#include "core/store/connection.h"
#include "core/store/resultset.h"
#include "core/store/schema.h"
#include "core/store/sqltext.h"
#include "gui/commands/bookmarkcommands.h"
#include "gui/commands/commandcontext.h"
#include "gui/dialogs/dialoghost.h"
#include "gui/mainwindow/libraryview.h"
#include "gui/mainwindow/sessioncontroller.h"
#include "gui/widgets/commandguard.h"
#include "gui/widgets/subcategorybar.h"

#include <QAction>
#include <QDateTime>
#include <QMenu>
#include <QToolButton>

namespace varnelo {

bool VisitCommands::isMailAddress(const QString& address)
{
    if (!address.contains(u'@'))
        return false;
    const QString head = address.trimmed().left(4).toUpper();
    return head != u"HTTP" && head != u"FILE";
}

QString VisitCommands::mailTarget(const QString& address)
{
    // The prefix test ignores case and leading spaces, and a matching address is returned
    // untrimmed: "Mailto:a@b" stays as it is, while "a@b" becomes "mailto:a@b".
    if (address.trimmed().startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive))
        return address;
    return QStringLiteral("mailto:") + address;
}

void VisitCommands::shellOpen(const QString& target)
{
    launcher_.openDefault(target);
}

void VisitCommands::startBrowser(const QString& address)
{
    // With no browser set, the default handler opens the address, so asking for a new window makes
    // no difference then.
    if (c_.session().browserPath().isEmpty()) {
        launcher_.openDefault(address);
        return;
    }
    launcher_.startProgram(c_.session().browserPath(), {address});
}

void VisitCommands::visitBookmark(bool newWindow)
{
    visitRow(*c_.library().bookmarkList(), newWindow);
}

void VisitCommands::visitRow(ResultSet& list, bool newWindow)
{
    // A closed or empty list opens nothing and counts nothing.
    if (!list.isOpen() || list.isEmpty())
        return;
    const QString address = list.text(schema::bookmark::kAddress).trimmed();

    // The visit is stored first: a visit that cannot be counted opens nothing.
    Check(BookmarkStore(c_.db()).recordVisit(list, QDateTime::currentDateTime()));

    // Mail addresses go to the default handler whatever newWindow says.
    if (isMailAddress(address)) {
        shellOpen(mailTarget(address));
        return;
    }
    if (newWindow)
        startBrowser(address);
    else
        shellOpen(address);
}

void VisitCommands::launchAddress(const QString& address)
{
    if (isMailAddress(address))
        shellOpen(mailTarget(address));
    else
        startBrowser(address);
}

void VisitCommands::openFlagged(Flag kind)
{
    const bool marked = kind == Flag::Marked;
    const QString word = marked ? QStringLiteral(" marked") : QStringLiteral(" subscribed");
    // The leading space in word lets it follow the question text and the error message directly.
    const QString column = marked ? schema::bookmark::kMarked : schema::bookmark::kSubscribed;

    const QMessageBox::StandardButton answer =
        c_.dialogs().showMessageAt(QStringLiteral("Do you want browse all sites") + word + u'?', MessageKind::Warning,
                                   -2, 70, QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;

    // The shared scratch list is closed before it takes the new statement.
    ResultSet& query = *c_.library().scratchList();
    query.close();
    query.setStatement(sql::FlaggedAddressesStatement(c_.session().currentUser(), column));
    Check(query.open());
    if (query.isEmpty()) {
        query.close();
        c_.dialogs().showMessageAt(QStringLiteral("You cannot execute this function\r if no site has been") + word,
                                   MessageKind::Error, -5, 50);
        return;
    }
    // The addresses are read out first: opening them may take a while and needs no open query.
    QStringList addresses;
    const Status read = FillListFromColumn(addresses, query, schema::bookmark::kAddress);
    // The query is closed before the read's status is checked.
    query.close();
    Check(read);
    for (const QString& address : addresses)
        launchAddress(address);
}

void VisitCommands::openCurrent()
{
    // The context's newBrowserWindow setting decides where the current row opens.
    visitBookmark(c_.newBrowserWindow());
}

void VisitCommands::openInNewBrowser()
{
    visitBookmark(true);
}

void VisitCommands::openInCurrentBrowser()
{
    visitBookmark(false);
}

void VisitCommands::openSelected()
{
    const ResultSet& list = *c_.library().bookmarkList();
    c_.bookmarkCommands()->forEachActedOnRow([&] {
        // Selected rows are opened with their address as stored, untrimmed, and no visit is
        // counted for them.
        launchAddress(list.text(schema::bookmark::kAddress));
        return true;
    });
}

void VisitCommands::openSubcategory()
{
    ResultSet& list = *c_.library().bookmarkList();
    if (!list.isOpen() || list.isEmpty())
        return;
    QString question;
    if (c_.library().resultTabSelected()) {
        question = QStringLiteral("Do you want browse all sites in Search Result");
    } else {
        const QToolButton* pressed = c_.library().subcategoryBar()->leftmostPressed();
        // Outside the result tab, the question needs a pressed subcategory button; with none,
        // nothing happens.
        if (!pressed)
            return;
        question = QStringLiteral("Do you want browse all sites in ")
                   + c_.library().subcategoryBar()->caption(pressed).trimmed().toUpper()
                   + QStringLiteral(" subcategory?");
    }

    // The guard is held until the method returns, so it covers both the question and the opening
    // of every row.
    const DialogHost::TopmostLifted lifted(c_.dialogs());
    c_.dialogs().beep();
    const QMessageBox::StandardButton answer =
        c_.dialogs().showMessageAt(question, MessageKind::Warning, -2, 70, QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes) {
        // Each in a window of its own, whatever the new-window setting says: they all stay open.
        for (list.first(); !list.eof(); list.next())
            visitBookmark(true);
    }
}

void VisitCommands::openMarked()
{
    openFlagged(Flag::Marked);
}

void VisitCommands::openSubscribed()
{
    openFlagged(Flag::Subscribed);
}

}  // namespace varnelo
