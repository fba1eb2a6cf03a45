#pragma once
// Bookmark HTML files as browsers write them: nested definition lists in which a folder is an
// <H3> heading followed by its <DL> list, a bookmark an <A> link, optionally followed by a <DD>
// description.
#include "core/common/result.h"
#include "core/exchange/bookmarkwriter.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <memory>
#include <optional>

namespace varnelo {

class Connection;
class TextBlockReader;

struct HtmlLink {
    QString category;
    QString subcategory;
    QString title;
    QString address;
    QString description;
    int line = 0;  // where the link starts in the file, from 1

    bool operator==(const HtmlLink& other) const
    {
        return category == other.category && subcategory == other.subcategory && title == other.title
               && address == other.address && description == other.description;
    }
};

// Reads a whole bookmark file one link at a time. Folders of the first level become categories,
// those of the second level subcategories; links in deeper folders go to their second-level
// folder, links outside every folder to "Ordinary" / "Often", a category's own links to "Often".
// Nesting follows the list tags, so a link after the end of a subfolder belongs to the folder
// around it. Tags and attribute names may be in any case, attributes quoted either way or not at
// all, elements spread over lines or several on one line; character references are decoded.
class BookmarkHtmlReader {
public:
    explicit BookmarkHtmlReader(QStringView document);
    // Reads the file as it goes, a block at a time.
    explicit BookmarkHtmlReader(TextBlockReader& file);
    ~BookmarkHtmlReader();
    BookmarkHtmlReader(const BookmarkHtmlReader&) = delete;
    BookmarkHtmlReader& operator=(const BookmarkHtmlReader&) = delete;

    // The next link to store, or nothing at the end. A link without a title is titled with its
    // address; links without an address and saved searches are skipped and counted.
    std::optional<HtmlLink> next();
    const SkippedLinks& skipped() const;

private:
    struct Scanner;
    std::unique_ptr<Scanner> scanner_;
};

struct ParsedBookmarkHtml {
    QList<HtmlLink> links;
    SkippedLinks skipped;
};

// Every link of the document, in file order.
ParsedBookmarkHtml ParseBookmarkHtml(QStringView document);

// Reads the file a block at a time and stores its links as new bookmarks of `user` (trimmed),
// rating "A", the time of the import, committed in batches and kept up to the first refused row. An unreadable file
// sets `unreadable` and stores nothing.
ImportOutcome ImportBookmarkHtml(Connection& db, const QString& file, const QString& user,
                                 const ImportProgress& progress = {});

}  // namespace varnelo
