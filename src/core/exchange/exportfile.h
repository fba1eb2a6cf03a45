#pragma once
// Writing a user's bookmarks out: which subcategories to write, the rows they hold, and the
// two kinds of file, an exchange text file and a bookmark HTML file.
#include "core/common/result.h"
#include "core/exchange/textformat.h"
#include "core/store/rowtable.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace varnelo {

class Connection;

// One subcategory of one category, as stored.
struct ExportChoice {
    QString category;
    QString subcategory;

    bool operator==(const ExportChoice&) const = default;
};

// The distinct pairs of category and subcategory of the user's bookmarks, sorted.
Result<QList<ExportChoice>> ExportChoices(const Connection& db, const QString& user);

// The length of the longest trimmed category among the choices.
int ExportCategoryWidth(const QList<ExportChoice>& choices);

// A list entry: the trimmed category padded with spaces to `categoryWidth`, "|", the subcategory.
// In a fixed-pitch font the bars of one list line up.
QString ExportEntry(const ExportChoice& choice, int categoryWidth);

// The trimmed parts of an entry before and after its first "|"; nothing without a "|".
std::optional<ExportChoice> ParseExportEntry(const QString& entry);

// The user's bookmarks in the chosen subcategories, or all of them when `choices` is empty,
// ordered by category, then subcategory.
Result<RowTable> ExportRows(const Connection& db, const QString& user, const QList<ExportChoice>& choices);

// The text-line fields of one row of a bookmark table (columns of my_address by name).
BookmarkFields BookmarkFieldsAt(const RowTable& rows, int row);

// One bookmark line per row, in row order; the file is replaced only once all is written.
Status ExportText(const RowTable& rows, const QString& path);

// The bookmark HTML document of the rows (ordered by category and subcategory), with CR LF
// after every line.
QString BookmarkHtmlDocument(const RowTable& rows);

// Writes BookmarkHtmlDocument as UTF-8; the file is replaced only once all is written.
Status ExportHtml(const RowTable& rows, const QString& path);

}  // namespace varnelo
