#include "core/exchange/favorites.h"

#include "core/exchange/bookmarkwriter.h"
#include "core/platform/inifile.h"
#include "core/store/connection.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace varnelo {

namespace {

// A shortcut is a few lines of text; anything far larger is not one and is not read whole.
constexpr qint64 kLargestShortcut = qint64{4} * 1024 * 1024;

QString DefaultAddress()
{
    return QStringLiteral("http://");
}

bool IsShortcutName(const QString& name)
{
    return name.endsWith(QStringView(u".url"), Qt::CaseInsensitive);
}

QString Join(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? QString(folder + name) : QString(folder + u'/' + name);
}

// One spelling of the folder for the walk and for the mapping, so that paths found by the one
// always lie under the folder for the other.
QString CleanFolder(const QString& folder)
{
    return QDir::cleanPath(folder);
}

}  // namespace

QStringList CollectShortcutFiles(const QString& favoritesFolder)
{
    QStringList found;
    const QString root = CleanFolder(favoritesFolder);
    if (root.isEmpty())
        return found;
    // Folders still to walk, the next one last. A list of our own rather than recursion, so
    // that no depth of nesting can exhaust the stack.
    QStringList pending{root};
    // Canonical paths of the folders walked: a link back up the tree is walked only once.
    QSet<QString> walked;
    while (!pending.isEmpty()) {
        const QString folder = pending.takeLast();
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (canonical.isEmpty() || walked.contains(canonical))
            continue;
        walked.insert(canonical);

        // "System" brings pipes, sockets and dangling links along: named like a shortcut they
        // count as unreadable shortcuts. A folder that cannot be listed gives nothing.
        const QFileInfoList entries = QDir(folder).entryInfoList(
            QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
        QStringList subfolders;
        for (const QFileInfo& entry : entries) {
            const QString name = entry.fileName();
            if (name.startsWith(u'.'))
                continue;
            if (entry.isDir())
                subfolders << Join(folder, name);
            else if (IsShortcutName(name))
                found << Join(folder, name);
        }
        // Depth first: the first subfolder, with everything below it, before the second.
        for (qsizetype i = subfolders.size() - 1; i >= 0; --i)
            pending << subfolders.at(i);
    }
    return found;
}

QString ShortcutAddress(const QString& file)
{
    // Only a plain file is opened: a pipe would block the reader, a device never end.
    const QFileInfo info(file);
    if (!info.isFile() || info.size() > kLargestShortcut)
        return DefaultAddress();
    const Result<IniFile> ini = IniFile::load(file);
    if (!ini)
        return DefaultAddress();
    // The reader ends a value at a line break, so a stray CR cannot carry the next keys in.
    const QString address =
        ini->value(QStringLiteral("InternetShortcut"), QStringLiteral("URL")).value_or(QString()).trimmed();
    return address.isEmpty() ? DefaultAddress() : address;
}

BookmarkFields ShortcutBookmark(const QString& favoritesFolder, const QString& file)
{
    const QString root = CleanFolder(favoritesFolder);
    const QString path = QDir::cleanPath(file);
    const QString prefix = root.endsWith(u'/') ? root : QString(root + u'/');
    const QString fileName = path.mid(path.lastIndexOf(u'/') + 1);
    // A file outside the folder has no place in it and counts as lying directly in it.
    const QString relative = !root.isEmpty() && path.startsWith(prefix) ? path.mid(prefix.size()) : fileName;

    BookmarkFields f;
    f.category = QStringLiteral("Ordinary");
    f.subcategory = QStringLiteral("Often");
    const qsizetype first = relative.indexOf(u'/');
    if (first >= 0) {
        f.category = relative.left(first);
        // The search results' pseudo-category cannot hold bookmarks of its own.
        if (f.category == QStringLiteral("Search Result"))
            f.category = QStringLiteral("Query Result");
        const qsizetype second = relative.indexOf(u'/', first + 1);
        if (second >= 0)
            f.subcategory = relative.mid(first + 1, second - first - 1);
    }
    const qsizetype dot = fileName.lastIndexOf(u'.');
    f.title = dot >= 0 ? fileName.left(dot) : fileName;
    f.address = ShortcutAddress(path);
    f.rating = QStringLiteral("A");
    f.visited = QDateTime::currentDateTime();
    return f;
}

ImportOutcome ImportFavorites(Connection& db, const QString& favoritesFolder, const QString& user,
                              const ImportProgress& progress)
{
    ImportOutcome out;
    const QFileInfo folder(favoritesFolder);
    if (favoritesFolder.isEmpty() || !folder.isDir() || !folder.isReadable()) {
        out.unreadable = true;
        out.status = makeError(QString(QStringLiteral("Unable to read ") + favoritesFolder));
        return out;
    }
    // The whole tree is known before the first row is stored.
    const QStringList files = CollectShortcutFiles(favoritesFolder);
    if (files.isEmpty())
        return out;

    BookmarkWriter writer(db, WrittenColumns::Link);
    if (Status st = writer.begin(); !st.ok()) {
        out.status = st;
        return out;
    }
    Status failure;
    SkippedLinks skipped;
    for (const QString& file : files) {
        BookmarkFields bookmark = ShortcutBookmark(favoritesFolder, file);
        if (!TakeAsBookmark(bookmark.title, bookmark.address, skipped))
            continue;
        if (Status st = writer.add(user, bookmark); !st.ok()) {
            failure = makeError(QString(QStringLiteral("the shortcut ") + QDir::toNativeSeparators(file)
                                        + QStringLiteral(" could not be stored: ") + st.message()));
            break;
        }
        if (!writer.goOn(progress))
            break;
    }
    out = writer.finish(failure);
    out.skipped = skipped;
    return out;
}

}  // namespace varnelo
