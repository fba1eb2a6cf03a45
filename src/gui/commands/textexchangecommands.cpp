/*
 * Moves bookmarks between plain text files and the database. Imports pick a file and build an
 * ImportTarget from the current user and, when asked, the shown category and subcategory. They
 * then run ImportBookmarkFile under RunImport and reopen an open bookmark list so that new rows
 * show. Export turns each acted-on row into fields with FieldsFromRow, formats each as one line
 * and writes all lines to the chosen file.
 */
#include "gui/commands/textexchangecommands.h"

#include "core/common/log.h"
#include "core/exchange/textformat.h"
#include "core/exchange/textimport.h"
#include "core/store/connection.h"
#include "core/store/resultset.h"
#include "core/store/schema.h"
#include "gui/commands/bookmarkcommands.h"
#include "gui/commands/commandcontext.h"
#include "gui/commands/importcommands.h"
#include "gui/dialogs/dialoghost.h"
#include "gui/mainwindow/libraryview.h"
#include "gui/mainwindow/sessioncontroller.h"
#include "gui/widgets/categorytabs.h"
#include "gui/widgets/commandguard.h"
#include "gui/widgets/subcategorybar.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace varnelo {
namespace {

const QString kFilter = QStringLiteral("Text file (*.txt)");

// Keeps a NULL flag column apart from false: NULL gives an empty optional rather than a false
// value.
std::optional<bool> flagOf(const ResultSet& row, const QString& column)
{
    return row.value(column).isNull() ? std::nullopt : std::optional<bool>(row.boolean(column));
}

}  // namespace

// Text columns are copied as they are. Visits and visited stay unset when their column is NULL,
// and the three flags go through flagOf, so unset values stay apart from zero or false.
BookmarkFields FieldsFromRow(const ResultSet& row)
{
    BookmarkFields f;
    f.category = row.text(schema::bookmark::kCategory);
    f.subcategory = row.text(schema::bookmark::kSubcategory);
    f.rating = row.text(schema::bookmark::kRating);
    f.title = row.text(schema::bookmark::kTitle);
    f.address = row.text(schema::bookmark::kAddress);
    if (!row.value(schema::bookmark::kVisits).isNull())
        f.visits = row.integer(schema::bookmark::kVisits);
    if (!row.value(schema::bookmark::kVisited).isNull())
        f.visited = row.dateTime(schema::bookmark::kVisited);
    f.description = row.text(schema::bookmark::kDescription);
    f.subscribed = flagOf(row, schema::bookmark::kSubscribed);
    f.marked = flagOf(row, schema::bookmark::kMarked);
    f.ynright = flagOf(row, schema::bookmark::kRight);
    f.other = row.text(schema::bookmark::kOther);
    return f;
}

void TextExchangeCommands::importTextFile(bool toCurrentSubcategory)
{
    // Without the flag, category and subcategory stay empty optionals, which leaves the placing to
    // the lines of the file.
    ImportTarget target{c_.session().currentUser(), std::nullopt, std::nullopt};
    if (toCurrentSubcategory) {
        target.category = c_.library().categoryTabs()->tabText(c_.library().categoryTabs()->currentIndex()).trimmed();
        const QToolButton* pressed = c_.library().subcategoryBar()->leftmostPressed();
        // With no subcategory button pressed, the subcategory is an empty string: it is set, not
        // an empty optional.
        target.subcategory = pressed ? c_.library().subcategoryBar()->caption(pressed).trimmed() : QString();
    }
    FileRequest request;
    request.title = toCurrentSubcategory ? QStringLiteral("Import bookmarks from text to current subcategory")
                                         : QStringLiteral("Import bookmarks from ASCII text file");
    request.filter = kFilter;
    request.defaultSuffix = QStringLiteral("txt");
    const QString file = c_.dialogs().chooseOpenFile(request);
    // A cancelled file choice returns before anything is imported or reopened.
    if (file.isEmpty())
        return;

    const ImportOutcome outcome = RunImport(c_, request.title, 10, 20, [&](const ImportProgress& progress) {
        return ImportBookmarkFile(c_.db(), file, target, progress);
    });
    // An unreadable file is logged and reported as a failure; every other outcome is handed to
    // TellImportEnd.
    if (outcome.unreadable) {
        LogFailure(QStringLiteral("Import bookmarks fails"), outcome.status.message());
        c_.dialogs().showMessageAt(QStringLiteral("Import bookmarks fails"), MessageKind::Error, 10, 20);
    } else {
        TellImportEnd(c_, outcome, QStringLiteral("Import bookmarks succeeds"), QPoint(10, 20), QPoint(10, 20));
    }
    // Rows imported into the shown subcategory appear at once.
    if (c_.library().bookmarkList()->isOpen()) {
        // Closing and opening again runs the list's query anew, so the reopened list includes the
        // imported rows.
        c_.library().bookmarkList()->close();
        Check(c_.library().bookmarkList()->open());
    }
}

void TextExchangeCommands::importText()
{
    importTextFile(false);
    // New categories appear once the session is entered again; also after a cancel or a failure.
    c_.session().reloadSession(false);
}

void TextExchangeCommands::importTextHere()
{
    importTextFile(true);
}

void TextExchangeCommands::exportSelected()
{
    FileRequest request;
    request.title = QStringLiteral("Export bookmarks selected to text file");
    request.filter = kFilter;
    request.defaultSuffix = QStringLiteral("txt");
    const QString file = c_.dialogs().chooseSaveFile(request);
    // The file is asked for first; with no file, or with a closed or empty list, nothing is
    // written.
    if (file.isEmpty() || !c_.library().bookmarkList()->isOpen() || c_.library().bookmarkList()->isEmpty())
        return;
    QStringList lines;
    // The lambda takes no row and reads the bookmark list's current row, so it relies on
    // forEachActedOnRow putting that list on each acted-on row in turn; the lines follow that
    // order.
    c_.bookmarkCommands()->forEachActedOnRow([this, &lines] {
        lines << FormatBookmarkLine(FieldsFromRow(*c_.library().bookmarkList()));
        return true;
    });
    Check(WriteBookmarkLines(file, lines));
}

}  // namespace varnelo
