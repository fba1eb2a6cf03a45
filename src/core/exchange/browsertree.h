#pragma once
// A browser's own bookmark tree (Firefox's places, Chromium's Bookmarks file) and how it becomes
// categories and subcategories: the browser's roots are see-through. A folder lying in a root is
// a category and its subfolders subcategories, deeper folders folding into their subcategory; a
// category's own links go to "Often", links lying directly in a root to a category named after
// the root, subcategory "Often".
#include "core/exchange/bookmarkwriter.h"
#include "core/exchange/importoutcome.h"

#include <QList>
#include <QString>

namespace varnelo {

class Connection;

struct BrowserNode {
    enum class Kind { Link, Folder, Other };  // Other: separators and whatever is no bookmark
    Kind kind = Kind::Other;
    QString title;
    QString address;
    QList<BrowserNode> children;
};

struct BrowserRoot {
    QString name;
    QList<BrowserNode> children;
};

struct BrowserLink {
    QString category;
    QString subcategory;
    QString title;
    QString address;

    bool operator==(const BrowserLink&) const = default;
};

struct BrowserLinks {
    QList<BrowserLink> links;
    SkippedLinks skipped;  // links without an address and saved searches ("place:")
};

// Every link of the roots, root by root in the browser's order, each folder's entries in order.
BrowserLinks FlattenBrowserRoots(const QList<BrowserRoot>& roots);

// Stores the links for `user` (trimmed) as new bookmarks, rating "A", the time of the import,
// in one transaction kept up to the first refused row. A link whose category, subcategory and
// address the user has already is not stored again and is counted as skipped.
ImportOutcome StoreBrowserLinks(Connection& db, const QString& user, const BrowserLinks& links,
                                const ImportProgress& progress = {});
// The same for the roots read from a browser's file; a file that could not be read is an
// unreadable import with the reason.
ImportOutcome StoreBrowserRoots(Connection& db, const QString& user, const Result<QList<BrowserRoot>>& roots,
                                const ImportProgress& progress = {});

}  // namespace varnelo
