/*
 * Tests for turning a folder of .url shortcut files into stored bookmarks. CollectShortcutFiles
 * walks the folder. ShortcutBookmark maps each file's place under the folder to a category,
 * subcategory and title, and ShortcutAddress reads its URL. ImportFavorites combines these and
 * writes rows into the fixture's database. The fixtures build real trees in a temporary place,
 * with symlinks, FIFOs and folders named like shortcuts, so the walk and the reads meet entries
 * that cannot be opened normally.
 */
#include "core/exchange/favorites.h"

#include "core/store/storefixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace varnelo;
using namespace varnelo::test;

namespace {

QByteArray Shortcut(const QByteArray& url)
{
    return "[DEFAULT]\r\nBASEURL=http://base/\r\n[InternetShortcut]\r\nURL=" + url + "\r\nIconIndex=0\r\n";
}

// ASSERT inside a void helper returns only from the helper, so the calling test goes on after a
// failed link and fails later on what it finds.
void Symlink(const QString& target, const QString& link)
{
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0)
        << link.toStdString();
}

void Fifo(const QString& path)
{
    // mkfifo does not create missing parents, so they are made first. A FIFO named .url is an
    // entry that a plain open-and-read would wait on.
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
}

// A Favorites folder in a temporary place.
class FavoritesTree : public ::testing::Test {
protected:
    QString folder() const { return env.root() + QStringLiteral("Favorites"); }
    QString path(const QString& relative) const { return QString(folder() + u'/' + relative); }

    void add(const QString& relative, const QByteArray& bytes = Shortcut("http://example.com/"))
    {
        TestEnvironment::writeFile(path(relative), bytes);
    }

    // The collected files relative to the folder, in the order found.
    QStringList collected() const
    {
        // Each found path must lie under the folder. EXPECT, not ASSERT, lets an outside path be
        // reported and still trimmed. For example, "<root>Favorites/A/a1.url" becomes "A/a1.url".
        // Paths reached through a linked folder keep the link's name, as in "Outside/e.url".
        QStringList out;
        for (const QString& file : CollectShortcutFiles(folder())) {
            EXPECT_TRUE(file.startsWith(folder() + u'/')) << file.toStdString();
            out << file.mid(folder().size() + 1);
        }
        return out;
    }

    TestEnvironment env;
};

struct PlaceCase {
    QString relative;
    QString category, subcategory, title;
};

// Gives gtest the relative path to show for a failing case in place of raw bytes.
void PrintTo(const PlaceCase& c, std::ostream* out)
{
    *out << c.relative.toStdString();
}

class ShortcutPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(ShortcutPlaceTest, MapsFoldersToCategoryAndSubcategory)
{
    const PlaceCase& c = GetParam();
    // The folder need not exist for the mapping; with or without a final slash it maps alike.
    for (const QString& folder :
         {QStringLiteral("/nonexistent/Favorites"), QStringLiteral("/nonexistent/Favorites/")}) {
        // The mapping works from names alone, so the file is never read and the address falls back
        // to the bare scheme.
        const BookmarkFields f =
            ShortcutBookmark(folder, QString(QStringLiteral("/nonexistent/Favorites/") + c.relative));
        EXPECT_EQ(f.category, c.category);
        EXPECT_EQ(f.subcategory, c.subcategory);
        EXPECT_EQ(f.title, c.title);
        EXPECT_EQ(f.address, QStringLiteral("http://"));
        // Every mapped place gets rating "A", whatever its folder.
        EXPECT_EQ(f.rating, QStringLiteral("A"));
    }
}

const QString kOrdinary = QStringLiteral("Ordinary");
const QString kOften = QStringLiteral("Often");

// Top-level files get Ordinary/Often and a single folder gives its name plus Often. Folders below
// the second level fold into the second. Only a top-level "Search Result" in exactly that case
// becomes "Query Result". The title drops the extension in any letter case but keeps inner dots,
// as in "a.b".
INSTANTIATE_TEST_SUITE_P(
    Favorites, ShortcutPlaceTest,
    ::testing::Values(
        PlaceCase{QStringLiteral("News.url"), kOrdinary, kOften, QStringLiteral("News")},
        PlaceCase{QStringLiteral("Links/Docs.url"), QStringLiteral("Links"), kOften, QStringLiteral("Docs")},
        PlaceCase{QStringLiteral("Links/Tools/Grep.url"), QStringLiteral("Links"), QStringLiteral("Tools"),
                  QStringLiteral("Grep")},
        PlaceCase{QStringLiteral("Links/Tools/Dev/gdb.url"), QStringLiteral("Links"), QStringLiteral("Tools"),
                  QStringLiteral("gdb")},
        PlaceCase{QStringLiteral("Links/Tools/Dev/More/x.url"), QStringLiteral("Links"), QStringLiteral("Tools"),
                  QStringLiteral("x")},
        PlaceCase{QStringLiteral("Search Result/q.url"), QStringLiteral("Query Result"), kOften, QStringLiteral("q")},
        PlaceCase{QStringLiteral("Search Result/Sub/q.url"), QStringLiteral("Query Result"), QStringLiteral("Sub"),
                  QStringLiteral("q")},
        PlaceCase{QStringLiteral("Links/Search Result/q.url"), QStringLiteral("Links"), QStringLiteral("Search Result"),
                  QStringLiteral("q")},
        PlaceCase{QStringLiteral("search result/q.url"), QStringLiteral("search result"), kOften, QStringLiteral("q")},
        PlaceCase{QStringLiteral("a.b.url"), kOrdinary, kOften, QStringLiteral("a.b")},
        PlaceCase{QStringLiteral("Mixed/Case.URL"), QStringLiteral("Mixed"), kOften, QStringLiteral("Case")},
        PlaceCase{QStringLiteral("Tom & Jerry/O'Neil's/Straße 日本.url"), QStringLiteral("Tom & Jerry"),
                  QStringLiteral("O'Neil's"), QStringLiteral("Straße 日本")}));

class ShortcutAddressTest : public FavoritesTree {};

TEST_F(ShortcutAddressTest, ReadsTheUrlOfTheShortcutSection)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QString address;
    };
    const QString fallback = QStringLiteral("http://");
    const QList<Case> cases = {
        {"shortcut", Shortcut("http://a/?x=1&y=2"), QStringLiteral("http://a/?x=1&y=2")},
        {"any letter case", "[internetshortcut]\nurl=http://c/\n", QStringLiteral("http://c/")},
        {"no final line end", "[InternetShortcut]\nURL=http://e/", QStringLiteral("http://e/")},
        {"Latin-1", "[InternetShortcut]\nURL=http://caf\xE9/\n", QStringLiteral("http://café/")},
        {"UTF-8", "[InternetShortcut]\nURL=http://caf\xC3\xA9/\n", QStringLiteral("http://café/")},
        {"other section only", "[Other]\nURL=http://d/\n", fallback},
        {"no URL key", "[InternetShortcut]\nIconIndex=1\n", fallback},
        {"empty file", "", fallback},
        {"binary", QByteArray("\x00\xFF[Internet\x00\x01URL=", 17), fallback},
        // A CR inside a line ends the address there rather than carrying the next key into it.
        {"stray CR", "[InternetShortcut]\nURL=http://f/ \rIconIndex=0\n", QStringLiteral("http://f/")},
        {"CR right after the equals sign", "[InternetShortcut]\r\nURL=\rIconIndex=0\r\n", fallback},
        {"CR right after the equals sign, LF file", "[InternetShortcut]\nURL= \rIconIndex=0\n", fallback},
        {"empty URL", "[InternetShortcut]\nURL=\n", fallback},
    };
    // Every case rewrites the same s.url, and SCOPED_TRACE names the case in any failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        add(QStringLiteral("s.url"), c.bytes);
        EXPECT_EQ(ShortcutAddress(path(QStringLiteral("s.url"))), c.address);
    }
}

// An absent file, a folder, a FIFO and a dangling link, all named .url, each yield the bare scheme
// instead of an error.
TEST_F(ShortcutAddressTest, WhatCannotBeReadGivesTheBareScheme)
{
    // A folder whose name ends in .url is an entry ShortcutAddress cannot read as a file.
    QDir().mkpath(path(QStringLiteral("folder.url")));
    Fifo(path(QStringLiteral("pipe.url")));
    Symlink(path(QStringLiteral("gone")), path(QStringLiteral("dangling.url")));
    for (const char* name : {"absent.url", "folder.url", "pipe.url", "dangling.url"}) {
        // Reading the pipe would block for ever.
        EXPECT_EQ(ShortcutAddress(path(QLatin1StringView(name))), QStringLiteral("http://")) << name;
    }
}

class CollectTest : public FavoritesTree {};

TEST_F(CollectTest, FilesOfAFolderComeBeforeItsSubfoldersDepthFirst)
{
    add(QStringLiteral("r1.url"));
    add(QStringLiteral("r2.url"));
    add(QStringLiteral("A/a1.url"));
    add(QStringLiteral("A/B/b1.url"));
    add(QStringLiteral("C/categoryBox.url"));
    // Within a folder the file system's own order, as it lists them.
    const auto listed = [this](const QString& relative, QDir::Filters kind) {
        return QDir(path(relative)).entryList(kind | QDir::NoDotAndDotDot, QDir::Unsorted);
    };
    // The root's files come first, then each subfolder in listing order. A's own file precedes the
    // contents of its subfolder B. ASSERT_EQ guards that the listings found r1, r2, A's two files
    // and C's one.
    QStringList expected = listed(QString(), QDir::Files);
    for (const QString& sub : listed(QString(), QDir::Dirs)) {
        if (sub == QStringLiteral("A"))
            expected << QStringLiteral("A/a1.url") << QStringLiteral("A/B/b1.url");
        else
            expected << QStringLiteral("C/categoryBox.url");
    }
    ASSERT_EQ(expected.size(), 5);
    EXPECT_EQ(collected(), expected);
}

TEST_F(CollectTest, TakesShortcutFilesOnlyAndPassesOverDotNames)
{
    // Kept: the .url ending in any letter case, an owner- and group-read-only file, a dangling
    // link, a FIFO and a file inside a folder named folder.url. Passed over: other endings, "url"
    // with no dot, names starting with a dot, and all that a dot folder holds.
    add(QStringLiteral("UPPER.URL"));
    add(QStringLiteral("x.Url"));
    add(QStringLiteral("ro.url"));
    ASSERT_TRUE(QFile::setPermissions(path(QStringLiteral("ro.url")), QFile::ReadOwner | QFile::ReadGroup));
    add(QStringLiteral("notes.txt"));
    add(QStringLiteral("url"));
    add(QStringLiteral("x.url.bak"));
    add(QStringLiteral(".hidden.url"));  // on this system a hidden file is one whose name begins with a dot
    add(QStringLiteral(".dot/inside.url"));
    add(QStringLiteral("folder.url/in.url"));  // a folder named like a shortcut is a folder
    Symlink(path(QStringLiteral("gone")), path(QStringLiteral("dangling.url")));
    Fifo(path(QStringLiteral("pipe.url")));
    const QStringList found = collected();
    EXPECT_EQ(QSet<QString>(found.begin(), found.end()),
              (QSet<QString>{QStringLiteral("UPPER.URL"), QStringLiteral("x.Url"), QStringLiteral("ro.url"),
                             QStringLiteral("dangling.url"), QStringLiteral("pipe.url"),
                             QStringLiteral("folder.url/in.url")}));
    // The set comparison hides duplicates, so the count of six checks that no file was taken
    // twice.
    EXPECT_EQ(found.size(), 6);
}

TEST_F(CollectTest, LinkedFoldersAreFollowedAndALoopIsWalkedOnce)
{
    add(QStringLiteral("r.url"));
    add(QStringLiteral("A/a.url"));
    // "up" leads back to the Favorites folder and "here" back to A, so both close loops. "self"
    // points at itself, and "Outside" reaches a tree beyond the folder.
    Symlink(QStringLiteral(".."), path(QStringLiteral("A/up")));
    Symlink(QStringLiteral("."), path(QStringLiteral("A/here")));
    Symlink(path(QStringLiteral("A/self")), path(QStringLiteral("A/self")));  // resolves to nothing
    TestEnvironment::writeFile(env.root() + QStringLiteral("Elsewhere/e.url"), Shortcut("http://e/"));
    Symlink(env.root() + QStringLiteral("Elsewhere"), path(QStringLiteral("Outside")));
    const QStringList found = collected();
    EXPECT_EQ(QSet<QString>(found.begin(), found.end()),
              (QSet<QString>{QStringLiteral("r.url"), QStringLiteral("A/a.url"), QStringLiteral("Outside/e.url")}));
    // Three results prove each looped folder is walked once and the outside folder once.
    EXPECT_EQ(found.size(), 3);
}

TEST_F(CollectTest, AMissingFolderGivesNothing)
{
    EXPECT_TRUE(CollectShortcutFiles(folder()).isEmpty());
    // An empty path gives nothing, as does a folder that does not exist.
    EXPECT_TRUE(CollectShortcutFiles(QString()).isEmpty());
}

class FavoritesImportTest : public StoreFixture {
protected:
    QString folder() const { return env.root() + QStringLiteral("Favorites"); }

    void add(const QString& relative, const QByteArray& bytes = Shortcut("http://example.com/"))
    {
        TestEnvironment::writeFile(QString(folder() + u'/' + relative), bytes);
    }

    // category|subcategory|title|address of every row, sorted: the walk keeps the file system's order.
    QStringList rows()
    {
        // Joins the four columns with '|' so a whole row compares as one string.
        QStringList out =
            column(QStringLiteral("select main_name || '|' || child_name || '|' || name || '|' || address "
                                  "as r from my_address"),
                   QStringLiteral("r"));
        out.sort();
        return out;
    }
};

// The dot-named file is skipped, so three rows are stored. The shortcut with no URL key is still
// stored, with the bare scheme as its address.
TEST_F(FavoritesImportTest, StoresOneRowPerShortcut)
{
    add(QStringLiteral("News.url"), Shortcut("http://news/"));
    add(QStringLiteral("Links/Tools/Dev/gdb.url"), Shortcut("http://gdb/"));
    add(QStringLiteral("Search Result/q.url"), "[InternetShortcut]\r\n");
    add(QStringLiteral(".secret.url"));
    // Both stamps use the stored text format, so plain string comparison orders them. Stamps are
    // taken to the second, so a row's time falls between them.
    const QString before = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const ImportOutcome out = ImportFavorites(db, folder(), QStringLiteral("O'Brien"));
    const QString after = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    ASSERT_TRUE(out.status.ok()) << out.status.message().toStdString();
    EXPECT_EQ(out.stored, 3);
    EXPECT_FALSE(out.unreadable);
    const QStringList expected = {QStringLiteral("Links|Tools|gdb|http://gdb/"),
                                  QStringLiteral("Ordinary|Often|News|http://news/"),
                                  QStringLiteral("Query Result|Often|q|http://")};
    EXPECT_EQ(rows(), expected);

    const auto stored =
        db.fetch(QStringLiteral("select user, mylevel, mytime, number, yndz, yncheck from my_address"), {});
    ASSERT_TRUE(stored.ok()) << stored.message().toStdString();
    // Columns follow the select: user, mylevel, mytime, number, yndz, yncheck. The user name is
    // stored as given, apostrophe included.
    for (int r = 0; r < stored->rowCount(); ++r) {
        EXPECT_EQ(stored->value(r, 0).toString(), QStringLiteral("O'Brien"));
        EXPECT_EQ(stored->value(r, 1).toString(), QStringLiteral("A"));
        const QString time = stored->value(r, 2).toString();
        EXPECT_TRUE(before <= time && time <= after) << time.toStdString();
        EXPECT_TRUE(stored->isNull(r, 3));
        EXPECT_EQ(stored->value(r, 4).toInt(), 0);
        EXPECT_EQ(stored->value(r, 5).toInt(), 0);
    }

    // No shortcut is compared with what is stored: a second run doubles every row.
    const ImportOutcome again = ImportFavorites(db, folder(), QStringLiteral("O'Brien"));
    ASSERT_TRUE(again.status.ok());
    EXPECT_EQ(again.stored, 3);
    // Each expected row appears twice; sorting matches the sorted result of rows().
    QStringList doubled = expected + expected;
    doubled.sort();
    EXPECT_EQ(rows(), doubled);
}

TEST_F(FavoritesImportTest, ASingleShortcutIsImported)
{
    add(QStringLiteral("Only.url"), Shortcut("http://only/"));
    const ImportOutcome out = ImportFavorites(db, folder(), QStringLiteral("ann"));
    ASSERT_TRUE(out.status.ok());
    EXPECT_EQ(out.stored, 1);
    EXPECT_EQ(rows(), QStringList{QStringLiteral("Ordinary|Often|Only|http://only/")});
}

TEST_F(FavoritesImportTest, AFolderWithoutShortcutsStoresNothing)
{
    add(QStringLiteral("readme.txt"));
    const ImportOutcome out = ImportFavorites(db, folder(), QStringLiteral("ann"));
    EXPECT_TRUE(out.status.ok());
    EXPECT_FALSE(out.unreadable);
    EXPECT_EQ(out.stored, 0);
}

TEST_F(FavoritesImportTest, AMissingFolderIsUnreadable)
{
    add(QStringLiteral("x.url"));
    // An empty path, a subfolder that does not exist and a path naming a file each count as
    // unreadable, with a failed status and nothing stored.
    for (const QString& missing :
         {QString(), QString(folder() + QStringLiteral("/none")), QString(folder() + QStringLiteral("/x.url"))}) {
        const ImportOutcome out = ImportFavorites(db, missing, QStringLiteral("ann"));
        EXPECT_TRUE(out.unreadable) << missing.toStdString();
        EXPECT_FALSE(out.status.ok());
        EXPECT_EQ(out.stored, 0);
    }
    // The shortcut beside the folder was never imported, so the table stays empty after all three
    // attempts.
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(FavoritesImportTest, UnreadableShortcutsAndLinkLoopsStillImport)
{
    add(QStringLiteral("Links/ok.url"), Shortcut("http://ok/"));
    Fifo(QString(folder() + QStringLiteral("/Links/pipe.url")));
    Symlink(QString(folder() + QStringLiteral("/gone")), QString(folder() + QStringLiteral("/Links/dangling.url")));
    // Back links to the Favorites folder itself, a loop through Links.
    Symlink(folder(), QString(folder() + QStringLiteral("/Links/Back")));
    const ImportOutcome out = ImportFavorites(db, folder(), QStringLiteral("ann"));
    ASSERT_TRUE(out.status.ok()) << out.status.message().toStdString();
    // Each of the three shortcuts under Links appears once despite the loop. The FIFO and the
    // dangling link are stored with the bare scheme, and the status stays ok.
    EXPECT_EQ(rows(),
              (QStringList{QStringLiteral("Links|Often|dangling|http://"), QStringLiteral("Links|Often|ok|http://ok/"),
                           QStringLiteral("Links|Often|pipe|http://")}));
}

}  // namespace
