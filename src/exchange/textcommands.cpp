/*
 * Commands that move bookmarks between the database and plain text files. FieldsFromRow maps one
 * result-set row to BookmarkFields, and the export formats it as a line. ImportTextFile asks for a
 * file and runs ImportBookmarkFile under RunImport. It stores rows either as the file gives them
 * or into the shown tab and subcategory, then reopens the bookmark list so the grid shows them.
 * The export writes one line for each row the grid command acts on.
 */
#include "exchange/textcommands.h"

#include "app/application.h"
#include "app/categorytabs.h"
#include "app/filemain.h"
#include "app/subcategorybar.h"
#include "editing/bookmarkcommands.h"
#include "exchange/importcommands.h"
#include "exchange/textformat.h"
#include "exchange/textimport.h"
#include "store/resultset.h"

#include <QToolButton>

namespace varnelo {
namespace {

const QString kFilter = QStringLiteral("Text file (*.txt)");

// A null column gives nullopt, so an unset flag stays distinct from false when it is written out.
std::optional<bool> flagOf(const ResultSet& row, const QString& column)
{
    return row.value(column).isNull() ? std::nullopt : std::optional<bool>(row.boolean(column));
}

}  // namespace

BookmarkFields FieldsFromRow(const ResultSet& row)
{
    BookmarkFields f;
    f.category = row.text(QStringLiteral("main_name"));
    f.subcategory = row.text(QStringLiteral("child_name"));
    f.rating = row.text(QStringLiteral("mylevel"));
    f.title = row.text(QStringLiteral("name"));
    f.address = row.text(QStringLiteral("address"));
    // A null visit count or visit time leaves the field unset instead of storing zero or an empty
    // date.
    if (!row.value(QStringLiteral("number")).isNull())
        f.visits = row.integer(QStringLiteral("number"));
    if (!row.value(QStringLiteral("mytime")).isNull())
        f.visited = row.dateTime(QStringLiteral("mytime"));
    f.description = row.text(QStringLiteral("bz"));
    f.subscribed = flagOf(row, QStringLiteral("yndz"));
    f.marked = flagOf(row, QStringLiteral("yncheck"));
    f.ynright = flagOf(row, QStringLiteral("ynright"));
    f.other = row.text(QStringLiteral("other"));
    return f;
}

void TextExchangeCommands::ImportTextFile(bool toCurrentSubcategory)
{
    // For a whole-file import the target names only the user; category and subcategory stay unset.
    ImportTarget target{w_.currentUser, std::nullopt, std::nullopt};
    if (toCurrentSubcategory) {
        target.category = w_.Tab95->tabText(w_.Tab95->currentIndex()).trimmed();
        const QToolButton* pressed = w_.PageScroller1->leftmostPressed();
        // With no subcategory button pressed the subcategory is an empty string, which is set, not
        // unset.
        target.subcategory = pressed ? w_.PageScroller1->caption(pressed).trimmed() : QString();
    }
    FileRequest request;
    request.title = toCurrentSubcategory ? QStringLiteral("Import bookmarks from text to current subcategory")
                                         : QStringLiteral("Import bookmarks from ASCII text file");
    request.filter = kFilter;
    request.defaultSuffix = QStringLiteral("txt");
    const QString file = w_.ChooseOpenFile(request);
    if (file.isEmpty())
        return;

    const ImportOutcome outcome = RunImport(w_, request.title, 10, 20, [&](const ImportProgress& progress) {
        return ImportBookmarkFile(w_.A1, file, target, progress);
    });
    // A cancel has been told by RunImport already.
    if (!outcome.cancelled) {
        if (outcome.status.ok())
            w_.ShowMessageAt(QStringLiteral("Import bookmarks succeeds"), MessageKind::Information, 10, 20);
        else
            w_.ShowMessageAt(QStringLiteral("Import bookmarks fails"), MessageKind::Error, 10, 20);
    }
    // Rows imported into the shown subcategory appear at once.
    if (w_.urlQuery->isOpen()) {
        w_.urlQuery->close();
        Check(w_.urlQuery->open());
    }
}

void TextExchangeCommands::ImportfromASCIITextFile1Click()
{
    ImportTextFile(false);
    // New categories appear once the session is entered again; also after a cancel or a failure.
    w_.ReloadSession(false);
}

void TextExchangeCommands::menu_importClick()
{
    ImportTextFile(true);
}

void TextExchangeCommands::Exportbookmarksselectedtotextfile1Click()
{
    FileRequest request;
    request.title = QStringLiteral("Export bookmarks selected to text file");
    request.filter = kFilter;
    request.defaultSuffix = QStringLiteral("txt");
    const QString file = w_.ChooseSaveFile(request);
    // The file is asked for before the list is checked, so with a closed or empty list the chosen
    // file is simply not written.
    if (file.isEmpty() || !w_.urlQuery->isOpen() || w_.urlQuery->isEmpty())
        return;
    QStringList lines;
    // ForEachActedOnRow moves the list's current row, so FieldsFromRow reads each acted-on row in
    // turn. Returning true visits all of them.
    w_.commands->ForEachActedOnRow([this, &lines] {
        lines << FormatBookmarkLine(FieldsFromRow(*w_.urlQuery));
        return true;
    });
    // Check receives the write status, so a failed write does not pass silently.
    Check(WriteBookmarkLines(file, lines));
}

}  // namespace varnelo
