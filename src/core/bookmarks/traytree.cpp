/*
 * Builds the tray menu's data. build drives a TrayTreeReader, calling start and then readNext
 * until atEnd, appends each category it returns, and gives up on the first error. readResults
 * fills the result entries from a ResultSet the caller has already run. Both caption helpers cut
 * the joined text to `width` characters.
 */
#include "core/bookmarks/traytree.h"

#include "core/bookmarks/traytreereader.h"

#include "core/store/resultset.h"

#include <algorithm>

namespace varnelo {

QString TrayBookmarkCaption(const QString& rating, const QString& title, int width)
{
    // Example: rating "A" is padded to "A   ", so with title "News" the caption is "A   News". A
    // rating of four or more characters gets no padding.
    QString caption = rating.trimmed();
    if (caption.size() < 4)
        caption += QString(4 - caption.size(), u' ');
    return QString(caption + title).left(width);
}

QString TrayResultCaption(const QString& rating, const QString& title, int width)
{
    const QString r = rating.trimmed();
    // A one-place rating gets two pad spaces and a two-place rating gets one, each followed by the
    // separating space. So "A" gives "A   News" and "ABC" gives "ABC News".
    const QString pad = r.size() == 1 ? QStringLiteral("  ") : r.size() == 2 ? QStringLiteral(" ") : QString();
    return QString(r + pad + u' ' + title).left(width);
}

Result<TrayTree> TrayTree::build(Connection& db, const QString& user, const SortSetting& sort, Limits limits)
{
    TrayTree tree;
    TrayTreeReader reader(db, user, sort, limits);
    // The tree built so far is dropped, and only the reader's error is returned.
    if (Status st = reader.start(); !st.ok())
        return st.error();
    while (!reader.atEnd()) {
        Result<Category> category = reader.readNext();
        if (!category)
            return category.error();
        tree.categories_.append(std::move(category).value());
    }
    return tree;
}

void TrayTree::readResults(ResultSet& list, Limits limits)
{
    results_.clear();
    list.disableControls();
    // At most limits.entries rows are read. Controls stay disabled until the walk has returned to
    // the first row.
    const int shown = std::min(limits.entries, list.recordCount());
    for (int row = 0; row < shown; ++row) {
        list.moveTo(row);
        results_.append({list.integer(QStringLiteral("id")),
                         TrayResultCaption(list.text(QStringLiteral("mylevel")), list.text(QStringLiteral("name")),
                                           limits.titleWidth)});
    }
    list.first();
    list.enableControls();
}

}  // namespace varnelo
