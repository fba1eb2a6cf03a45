/*
 * Reads the bookmark tree of a Firefox profile. It copies places.sqlite, and its write-ahead log
 * when one exists, into a temporary folder, then opens the copy with SQLite. Every moz_bookmarks
 * row is read, joined to its moz_places address and ordered by parent and position. The rows are
 * grouped by parent id, the row with guid root________ is found, and each folder directly under it
 * except tags becomes a BrowserRoot. NodeOf builds each root's subtree recursively from that
 * grouping. PlacesFile owns the SQLite handle, and open must succeed before rows or schemaVersion
 * is called.
 */
#include "core/exchange/firefoxbookmarks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace varnelo {

namespace {

const QString kPlaces = QStringLiteral("places.sqlite");

// Firefox keeps the roots' own titles short ("menu", "toolbar"); people know them by these names.
QString RootName(const QString& guid, const QString& title)
{
    if (guid == u"menu________")
        return QStringLiteral("Bookmarks Menu");
    if (guid == u"toolbar_____")
        return QStringLiteral("Bookmarks Toolbar");
    if (guid == u"unfiled_____")
        return QStringLiteral("Other Bookmarks");
    if (guid == u"mobile______")
        return QStringLiteral("Mobile Bookmarks");
    return title;
}

// One moz_bookmarks row; address is empty for folders, where the left join finds no moz_places row
// and the column is NULL.
struct PlaceRow {
    qint64 id = 0;
    qint64 parent = 0;
    int type = 0;
    QString title;
    QString address;
    QString guid;
};

// A NULL column gives a null QString. The byte count is taken after sqlite3_column_text so that it
// measures the UTF-8 text that call returned.
QString Text(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(statement, column)) : QString();
}

class PlacesFile {
public:
    // sqlite3_open_v2 usually sets the handle even when opening fails, so it is closed whenever it
    // is set.
    ~PlacesFile()
    {
        if (db_)
            sqlite3_close(db_);
    }

    Status open(const QString& file)
    {
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return failure();
        return {};
    }

    Status failure() const
    {
        return makeError(QString(QStringLiteral("places.sqlite cannot be read: ")
                                 + (db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory"))));
    }

    Result<QList<PlaceRow>> rows()
    {
        // Ordered so that each folder's entries come in Firefox's order.
        static const char* const query = "select b.id, b.parent, b.type, b.title, p.url, b.guid from moz_bookmarks b "
                                         "left join moz_places p on p.id = b.fk order by b.parent, b.position, b.id";
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, query, -1, &statement, nullptr) != SQLITE_OK) {
            const QString reason = QString::fromUtf8(sqlite3_errmsg(db_));
            sqlite3_finalize(statement);
            // Damage to the file is reported like an unreadable file; any other prepare error,
            // such as a missing table or column, is reported with the file's user_version as an
            // unknown layout.
            if (reason.startsWith(QLatin1StringView("file is not a database")) || reason.contains(u"malformed"))
                return failure().error();
            return makeError(QString(QStringLiteral("places.sqlite is not laid out as this program knows it (schema ")
                                     + QString::number(schemaVersion()) + QStringLiteral("): ") + reason));
        }
        QList<PlaceRow> out;
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            PlaceRow r;
            r.id = sqlite3_column_int64(statement, 0);
            r.parent = sqlite3_column_int64(statement, 1);
            r.type = sqlite3_column_int(statement, 2);
            r.title = Text(statement, 3);
            r.address = Text(statement, 4);
            r.guid = Text(statement, 5);
            out.append(std::move(r));
        }
        sqlite3_finalize(statement);
        // Anything but SQLITE_DONE means the read stopped early, so the rows gathered so far are
        // dropped.
        if (rc != SQLITE_DONE)
            return failure().error();
        return out;
    }

    int schemaVersion() const
    {
        sqlite3_stmt* statement = nullptr;
        int version = 0;
        if (sqlite3_prepare_v2(db_, "pragma user_version", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            version = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        return version;
    }

private:
    sqlite3* db_ = nullptr;
};

// Firefox's entry types.
constexpr int kBookmarkType = 1;
constexpr int kFolderType = 2;

// children maps a parent id to indices into rows, kept in query order. Rows of any type other than
// 1 or 2 keep only their title.
BrowserNode NodeOf(const PlaceRow& row, const QHash<qint64, QList<qsizetype>>& children, const QList<PlaceRow>& rows,
                   int depth)
{
    BrowserNode node;
    node.title = row.title;
    if (row.type == kBookmarkType) {
        node.kind = BrowserNode::Kind::Link;
        node.address = row.address;
    } else if (row.type == kFolderType) {
        node.kind = BrowserNode::Kind::Folder;
        // A folder inside itself is no real tree: its depth stays bounded.
        if (depth < 256)
            for (qsizetype child : children.value(row.id))
                node.children.append(NodeOf(rows[child], children, rows, depth + 1));
    }
    return node;
}

}  // namespace

Result<QList<BrowserRoot>> ReadFirefoxBookmarks(const QString& profileFolder)
{
    if (!QFileInfo(profileFolder).isDir())
        return makeError(QString(QStringLiteral("The Firefox profile folder ") + QDir::toNativeSeparators(profileFolder)
                                 + QStringLiteral(" does not exist.")));
    const QString source = QDir(profileFolder).filePath(kPlaces);
    if (!QFileInfo(source).isFile())
        return makeError(QString(QStringLiteral("The Firefox profile ") + QDir::toNativeSeparators(profileFolder)
                                 + QStringLiteral(" has no places.sqlite.")));

    // The live file is only read as bytes; the engine works on a private copy.
    QTemporaryDir copyFolder;
    if (!copyFolder.isValid())
        return makeError(QStringLiteral("No temporary folder for a copy of places.sqlite can be made."));
    const QString copy = copyFolder.filePath(kPlaces);
    if (!QFile::copy(source, copy))
        return makeError(
            QString(QStringLiteral("places.sqlite cannot be copied from ") + QDir::toNativeSeparators(profileFolder)));
    // The log is copied under the matching name so SQLite finds it beside the copy, and changes
    // held only in the log are read too.
    const QString wal = source + QStringLiteral("-wal");
    if (QFileInfo(wal).isFile() && !QFile::copy(wal, copy + QStringLiteral("-wal")))
        return makeError(QString(QStringLiteral("places.sqlite-wal cannot be copied from ")
                                 + QDir::toNativeSeparators(profileFolder)));

    QList<PlaceRow> rows;
    {
        // Scoped so the database is closed before the temporary folder, which was declared
        // earlier, is removed.
        PlacesFile places;
        if (Status st = places.open(copy); !st.ok())
            return st.error();
        Result<QList<PlaceRow>> read = places.rows();
        if (!read)
            return read.error();
        rows = std::move(read).value();
    }

    QHash<qint64, QList<qsizetype>> children;
    qint64 rootId = -1;
    // Example: rows root (id 1, parent 0) and menu (id 2, parent 1) give children {0: [0], 1:
    // [1]}, so menu is found under root id 1.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].guid == u"root________")
            rootId = rows[i].id;
        children[rows[i].parent].append(i);
    }
    if (rootId < 0)
        return makeError(QStringLiteral("places.sqlite holds no bookmark root: it is not a Firefox profile's."));

    QList<BrowserRoot> roots;
    // Only folders directly under the root become roots; anything else placed there is left out.
    for (qsizetype i : children.value(rootId)) {
        const PlaceRow& row = rows[i];
        // Tags are kept as folders of bookmarks that stand elsewhere too.
        if (row.guid == u"tags________" || row.type != kFolderType)
            continue;
        BrowserRoot root;
        root.name = RootName(row.guid, row.title);
        // NodeOf is used for its children only, since the root itself is named by RootName.
        root.children = NodeOf(row, children, rows, 0).children;
        roots.append(std::move(root));
    }
    return roots;
}

ImportOutcome ImportFirefoxBookmarks(Connection& db, const QString& profileFolder, const QString& user,
                                     const ImportProgress& progress)
{
    // A read error is passed on to StoreBrowserRoots inside the Result instead of being handled
    // here.
    return StoreBrowserRoots(db, user, ReadFirefoxBookmarks(profileFolder), progress);
}

}  // namespace varnelo
