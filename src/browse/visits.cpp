/*
 * Opens bookmarks from the main window's lists. VisitRow first counts a visit on the list's
 * current row: it raises "number" by one, stamps "mytime" and posts the edit. Only then does it
 * hand the address on. Addresses that IsMailAddress accepts go to the desktop's default handler as
 * mailto targets. Other addresses go either to the configured browser program, for a new window,
 * or to the default handler. The menu handlers at the end choose which rows to visit and whether
 * to ask first; BrowseFlagged and the selection command open addresses through LaunchAddress
 * without counting.
 */
#include "browse/visits.h"

#include "app/application.h"
#include "app/filemain.h"
#include "app/subcategorybar.h"
#include "editing/bookmarkcommands.h"
#include "platform/launcher.h"
#include "store/resultset.h"
#include "store/sqltext.h"

#include <QAction>
#include <QDateTime>
#include <QToolButton>

namespace varnelo {

bool Visits::IsMailAddress(const QString& address)
{
    if (!address.contains(u'@'))
        return false;
    const QString head = address.trimmed().left(4).toUpper();
    return head != u"HTTP" && head != u"FILE";
}

QString Visits::MailTarget(const QString& address)
{
    // The test ignores case and leading blanks, but the address is returned as given. "MAILTO:a@b"
    // stays as it is; "a@b" becomes "mailto:a@b".
    if (address.trimmed().startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive))
        return address;
    return QStringLiteral("mailto:") + address;
}

void Visits::ShellOpen(const QString& target)
{
    launcher_.openDefault(target);
}

void Visits::StartBrowser(const QString& address)
{
    // With no browser program set, the address goes to the default handler, so a new window is
    // then up to that handler.
    if (w_.browserPath.isEmpty()) {
        launcher_.openDefault(address);
        return;
    }
    // The address is the one element of the argument list, so spaces or quotes in it are never
    // parsed as part of a command line.
    launcher_.startProgram(w_.browserPath, {address});
}

void Visits::VisitBookmark(bool newWindow)
{
    // Works on urlQuery's current row, so urlQuery must be set before any visit command runs.
    VisitRow(*w_.urlQuery, newWindow);
}

void Visits::VisitRow(ResultSet& list, bool newWindow)
{
    // A closed or empty list has no current row, so nothing is stored and nothing is opened.
    if (!list.isOpen() || list.isEmpty())
        return;
    // The address is read before the edit, trimmed of surrounding blanks, and that is what is
    // opened.
    const QString address = list.text(QStringLiteral("address")).trimmed();

    // The visit is stored first: a visit that cannot be counted opens nothing.
    Check(list.edit());
    // The count is read and written on the same row in edit mode; a row with 7 visits gets 8.
    list.setValue(QStringLiteral("number"), list.integer(QStringLiteral("number")) + 1);
    list.setValue(QStringLiteral("mytime"), QDateTime::currentDateTime());
    const Status stored = list.post();
    // A failed post leaves the row in edit state; cancelling drops the pending changes before the
    // failure goes to Check.
    if (!stored.ok())
        list.cancel();
    Check(stored);

    // Mail addresses ignore newWindow and always go to the default handler as mailto targets.
    if (IsMailAddress(address)) {
        ShellOpen(MailTarget(address));
        return;
    }
    if (newWindow)
        StartBrowser(address);
    else
        ShellOpen(address);
}

void Visits::LaunchAddress(const QString& address)
{
    // Unlike VisitRow, a web address here always goes through StartBrowser, and no row is edited
    // or posted.
    if (IsMailAddress(address))
        ShellOpen(MailTarget(address));
    else
        StartBrowser(address);
}

void Visits::BrowseFlagged(Flag kind)
{
    // The kind chooses both the word used in the messages and the column queried: "yncheck" for
    // marked, "yndz" for subscribed.
    const bool marked = kind == Flag::Marked;
    const QString word = marked ? QStringLiteral(" marked") : QStringLiteral(" subscribed");
    const QString column = marked ? QStringLiteral("yncheck") : QStringLiteral("yndz");

    const QMessageBox::StandardButton answer =
        w_.ShowMessageAt(QStringLiteral("Do you want browse all sites") + word + u'?', MessageKind::Warning, -2, 70,
                         QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;

    // updateQuery is shared. It is closed so that a new statement can be set, and it is closed
    // again on every path after opening.
    ResultSet& query = *w_.updateQuery;
    query.close();
    query.setStatement(sql::FlaggedAddressesStatement(w_.currentUser, column));
    Check(query.open());
    if (query.isEmpty()) {
        query.close();
        w_.ShowMessageAt(QStringLiteral("You cannot execute this function\r if no site has been") + word,
                         MessageKind::Error, -5, 50);
        return;
    }
    // The addresses are read out first: opening them may take a while and needs no open query.
    QStringList addresses;
    // The status of the read is kept until the query has been closed, so the query is closed even
    // when the read fails.
    const Status read = FillListFromColumn(addresses, query, QStringLiteral("address"));
    query.close();
    Check(read);
    for (const QString& address : addresses)
        LaunchAddress(address);
}

void Visits::myDBGridDblClick()
{
    // A double-click follows the new-window check item of the menu.
    VisitBookmark(w_.menu_isnewwindow->isChecked());
}

void Visits::Browsebookmarkinnewbrowser1Click()
{
    VisitBookmark(true);
}

void Visits::Browsebookmarkincurrentbrowser1Click()
{
    VisitBookmark(false);
}

void Visits::Browseallbookmarksselected1Click()
{
    // The callback reads the address from urlQuery's current row each time it is called and always
    // returns true; which rows those are is up to ForEachActedOnRow.
    const ResultSet& list = *w_.urlQuery;
    w_.commands->ForEachActedOnRow([&] {
        LaunchAddress(list.text(QStringLiteral("address")));
        return true;
    });
}

void Visits::Browseallbookmarksinthesubcategory2Click()
{
    ResultSet& list = *w_.urlQuery;
    if (!list.isOpen() || list.isEmpty())
        return;
    QString question;
    // On the search result tab the question names the result. Otherwise it names the caption of
    // the leftmost pressed subcategory button, upper-cased. With no button pressed, the command
    // does nothing.
    if (w_.ResultTabSelected()) {
        question = QStringLiteral("Do you want browse all sites in Search Result");
    } else {
        const QToolButton* pressed = w_.PageScroller1->leftmostPressed();
        if (!pressed)
            return;
        question = QStringLiteral("Do you want browse all sites in ")
                   + w_.PageScroller1->caption(pressed).trimmed().toUpper() + QStringLiteral(" subcategory?");
    }

    // The TopmostLifted object lives until the method returns, so it spans the beep, the question
    // and every visit.
    const Tjxqmr_main::TopmostLifted lifted(w_);
    w_.interaction().beep();
    const QMessageBox::StandardButton answer =
        w_.ShowMessageAt(question, MessageKind::Warning, -2, 70, QMessageBox::Yes | QMessageBox::No);
    // Each row from first to eof is counted and opened through VisitBookmark, which reads
    // urlQuery's current row, the same list this loop walks.
    if (answer == QMessageBox::Yes) {
        // Each in a window of its own, whatever the new-window setting says: they all stay open.
        for (list.first(); !list.eof(); list.next())
            VisitBookmark(true);
    }
}

void Visits::BrowseBookmarksMarked1Click()
{
    BrowseFlagged(Flag::Marked);
}

void Visits::dz_menuClick()
{
    BrowseFlagged(Flag::Subscribed);
}

}  // namespace varnelo
