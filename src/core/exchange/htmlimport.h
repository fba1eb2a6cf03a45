#pragma once
// Bookmark HTML files as browsers export them: folder lines and link lines, nested by indentation.
#include "core/common/result.h"
#include "core/exchange/bookmarkwriter.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace varnelo {

class Connection;

struct HtmlLink {
    QString category;
    QString subcategory;
    QString title;
    QString address;

    bool operator==(const HtmlLink&) const = default;
};

// The links of the file's lines, each with the category and subcategory it falls under.
QList<HtmlLink> ParseBookmarkHtml(const QStringList& lines);

// Reads the file and stores its links as new bookmarks of `user` (trimmed), rating "A", the
// time of the import, in one transaction kept up to the first refused row. An unreadable file
// sets `unreadable` and stores nothing.
ImportOutcome ImportBookmarkHtml(Connection& db, const QString& file, const QString& user,
                                 const ImportProgress& progress = {});

}  // namespace varnelo
