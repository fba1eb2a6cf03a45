// Imports straight from a browser's own store: Firefox's places.sqlite as Firefox ESR made it and
// a Chromium profile's Bookmarks file (tests/data/browsers/README.md), with the browsers' roots
// see-through; what a second import skips; and the files that cannot be read.
#include "core/exchange/browserprofiles.h"
#include "core/exchange/chromiumbookmarks.h"
#include "core/exchange/firefoxbookmarks.h"

#include "core/store/storefixture.h"
#include "support/refusal.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace varnelo;
using namespace varnelo::test;

namespace {

QString DataFile(const QString& name)
{
    return QStringLiteral(VARNELO_TEST_DATA "/browsers/") + name;
}

// Splits each line on tabs with no escape handling. EXPECT is used because ASSERT cannot return
// from a function with a value; if the file does not open, the list comes back empty.
QList<QStringList> Expected(const QString& file)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    QList<QStringList> out;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts))
        out << line.split(u'\t');
    return out;
}

class ProfileImport : public StoreFixture {
protected:
    // Along the way, checks that every stored row belongs to "ann" at level "A". Only category,
    // subcategory, title and address are returned for comparison. If the fetch fails, the
    // rows.ok() condition stops the loop and an empty list is returned.
    QList<QStringList> stored()
    {
        const auto rows = db.fetch(
            QStringLiteral("select main_name, child_name, name, address, user, mylevel from my_address order by id"),
            {});
        EXPECT_TRUE(rows.ok()) << rows.message().toStdString();
        QList<QStringList> out;
        for (int r = 0; rows.ok() && r < rows->rowCount(); ++r) {
            EXPECT_EQ(rows->value(r, 4).toString(), QStringLiteral("ann"));
            EXPECT_EQ(rows->value(r, 5).toString(), QStringLiteral("A"));
            out << QStringList{rows->value(r, 0).toString(), rows->value(r, 1).toString(), rows->value(r, 2).toString(),
                               rows->value(r, 3).toString()};
        }
        return out;
    }
    // A profile folder of the test's own holding a copy of the Firefox fixture.
    QString firefoxProfile()
    {
        const QString folder = env.root() + QStringLiteral("ff-profile");
        QDir().mkpath(folder);
        // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
        QFile::remove(folder + QStringLiteral("/places.sqlite"));
        EXPECT_TRUE(QFile::copy(DataFile(QStringLiteral("firefox-profile/places.sqlite")),
                                folder + QStringLiteral("/places.sqlite")));
        // Makes the copy readable and writable by its owner whatever mode it arrived with, so
        // SQLite can open it and create the write-ahead log beside it.
        QFile::setPermissions(folder + QStringLiteral("/places.sqlite"), QFile::ReadOwner | QFile::WriteOwner);
        return folder;
    }
    // An unreadable profile must set the flag, explain itself with the given words and leave the
    // table empty.
    void expectUnreadable(const ImportOutcome& out, const QString& words)
    {
        EXPECT_TRUE(out.unreadable);
        EXPECT_TRUE(out.status.message().contains(words)) << out.status.message().toStdString();
        EXPECT_EQ(out.stored, 0);
        EXPECT_TRUE(stored().isEmpty());
    }
};

TEST_F(ProfileImport, FirefoxPlacesMadeByFirefoxLandWhereTheBrowserHadThem)
{
    // The user name is passed padded with spaces, while stored() expects exactly "ann", so the
    // import trims it.
    const ImportOutcome out =
        ImportFirefoxBookmarks(db, DataFile(QStringLiteral("firefox-profile")), QStringLiteral(" ann "));
    ASSERT_TRUE(out.status.ok()) << out.status.message().toStdString();
    const QList<QStringList> expected = Expected(DataFile(QStringLiteral("firefox-profile/expected.tsv")));
    EXPECT_EQ(out.stored, expected.size());
    EXPECT_EQ(out.skipped.queries, 2);  // "Most Visited" and "Recent Tags"
    EXPECT_EQ(stored(), expected);
}

TEST_F(ProfileImport, ChromiumBookmarksLandWhereTheBrowserHadThemAndASecondImportStoresNoCopy)
{
    const QString profile = DataFile(QStringLiteral("chromium-profile/Default"));
    const ImportOutcome first = ImportChromiumBookmarks(db, profile, QStringLiteral("ann"));
    ASSERT_TRUE(first.status.ok()) << first.status.message().toStdString();
    const QList<QStringList> expected = Expected(DataFile(QStringLiteral("chromium-profile/expected.tsv")));
    EXPECT_EQ(stored(), expected);
    // Bookmarks under Chromium's mobile root are imported like those under the other roots.
    EXPECT_TRUE(expected.contains(QStringList{QStringLiteral("Mobile bookmarks"), QStringLiteral("Often"),
                                              QStringLiteral("Read on the phone"),
                                              QStringLiteral("https://mobile.example/article")}));

    // One bookmark moved elsewhere by the user is his own business: it comes again.
    ASSERT_TRUE(db.execute(QStringLiteral("update my_address set child_name='Mine' where id=1")).ok());
    const ImportOutcome again = ImportChromiumBookmarks(db, profile, QStringLiteral("ann"));
    ASSERT_TRUE(again.status.ok());
    // Only the row moved to "Mine" no longer matches what the profile has, so the subcategory
    // counts when deciding whether a bookmark is already stored. That one bookmark is stored again
    // and every other one is skipped.
    EXPECT_EQ(again.stored, 1);
    EXPECT_EQ(again.skipped.alreadyStored, expected.size() - 1);
    // The summary text reports the skip count followed by " already stored".
    EXPECT_TRUE(ImportCounts(again).contains(QString::number(expected.size() - 1) + QStringLiteral(" already stored")))
        << ImportCounts(again).toStdString();
}

TEST_F(ProfileImport, ALockedPlacesFileWithAnUnfoldedLogIsReadFromACopyAndLeftAlone)
{
    const QString profile = firefoxProfile();
    const QString live = profile + QStringLiteral("/places.sqlite");
    // A running Firefox: a new bookmark still in the write-ahead log, the file locked exclusively.
    sqlite3* firefox = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(live).constData(), &firefox), SQLITE_OK);
    // wal_autocheckpoint=0 keeps the inserts in the -wal file instead of folding them into
    // places.sqlite. Exclusive locking mode plus the open exclusive transaction keep the database
    // locked while the import runs.
    for (const char* statement :
         {"pragma wal_autocheckpoint=0", "pragma locking_mode=exclusive",
          "insert into moz_places(id, url, guid, url_hash) values (9999, 'https://in-the-log.example/', "
          "'inthelog0001', 0)",
          "insert into moz_bookmarks(type, fk, parent, position, title, guid) values (1, 9999, 6, 0, 'In the log', "
          "'inthelog0002')",
          // A tag: a folder under the tags root holding the same page again.
          "insert into moz_bookmarks(id, type, parent, position, title, guid) values (9000, 2, 4, 0, 'mytag', "
          "'tagfolder001')",
          "insert into moz_bookmarks(type, fk, parent, position, title, guid) values (1, 9999, 9000, 0, NULL, "
          "'tagentry0001')",
          "begin exclusive"})
        ASSERT_EQ(sqlite3_exec(firefox, statement, nullptr, nullptr, nullptr), SQLITE_OK)
            << statement << ": " << sqlite3_errmsg(firefox);
    // The log file existing shows the new rows live only in it.
    ASSERT_TRUE(QFile::exists(live + QStringLiteral("-wal")));
    // Byte snapshots of the database and its log; comparing them afterwards proves the import
    // neither checkpointed nor wrote into the live files.
    const QByteArray before = TestEnvironment::readFile(live);
    const QByteArray logBefore = TestEnvironment::readFile(live + QStringLiteral("-wal"));

    // The import has to succeed although Firefox's connection still holds the exclusive lock.
    const ImportOutcome out = ImportFirefoxBookmarks(db, profile, QStringLiteral("ann"));
    ASSERT_TRUE(out.status.ok()) << out.status.message().toStdString();
    // The mobile root is a root like the others.
    EXPECT_TRUE(
        stored().contains(QStringList{QStringLiteral("Mobile Bookmarks"), QStringLiteral("Often"),
                                      QStringLiteral("In the log"), QStringLiteral("https://in-the-log.example/")}));
    // The tag folder and its entry must not turn into a category of their own.
    for (const QStringList& row : stored())
        EXPECT_NE(row.first(), QStringLiteral("mytag"));
    EXPECT_EQ(TestEnvironment::readFile(live), before);
    EXPECT_EQ(TestEnvironment::readFile(live + QStringLiteral("-wal")), logBefore);
    // Ending the still-open exclusive transaction releases the lock before the connection closes.
    sqlite3_exec(firefox, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(firefox);
}

TEST_F(ProfileImport, UnreadableProfilesSayWhyAndStoreNothing)
{
    expectUnreadable(ImportFirefoxBookmarks(db, env.root() + QStringLiteral("nowhere"), QStringLiteral("ann")),
                     QStringLiteral("does not exist"));
    expectUnreadable(ImportChromiumBookmarks(db, env.root() + QStringLiteral("nowhere"), QStringLiteral("ann")),
                     QStringLiteral("does not exist"));
    const QString empty = env.root() + QStringLiteral("empty");
    QDir().mkpath(empty);
    // Each importer names the file it looked for and did not find in an existing folder.
    expectUnreadable(ImportFirefoxBookmarks(db, empty, QStringLiteral("ann")), QStringLiteral("has no places.sqlite"));
    expectUnreadable(ImportChromiumBookmarks(db, empty, QStringLiteral("ann")), QStringLiteral("has no Bookmarks"));

    const QString profile = firefoxProfile();
    // 4096 bytes of text in place of the database; the message must carry SQLite's own "file is
    // not a database" reason.
    TestEnvironment::writeFile(profile + QStringLiteral("/places.sqlite"), QByteArray(4096, 'x'));
    expectUnreadable(ImportFirefoxBookmarks(db, profile, QStringLiteral("ann")),
                     QStringLiteral("places.sqlite cannot be read: file is not a database"));

    // A newer Firefox that keeps its bookmarks in other tables.
    QFile::remove(profile + QStringLiteral("/places.sqlite"));
    {
        sqlite3* newer = nullptr;
        // A database with no bookmark tables the importer knows but with user_version 999 checks
        // that the refusal quotes the schema version it found.
        ASSERT_EQ(sqlite3_open(QFile::encodeName(profile + QStringLiteral("/places.sqlite")).constData(), &newer),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(newer, "create table moz_items(id, parent); pragma user_version=999", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);
        sqlite3_close(newer);
    }
    expectUnreadable(ImportFirefoxBookmarks(db, profile, QStringLiteral("ann")), QStringLiteral("(schema 999)"));

    const QString chromium = env.root() + QStringLiteral("chromium");
    QDir().mkpath(chromium);
    const QByteArray whole = TestEnvironment::readFile(DataFile(QStringLiteral("chromium-profile/Default/Bookmarks")));
    // Cutting the Bookmarks file in half leaves JSON that does not parse as a whole.
    TestEnvironment::writeFile(chromium + QStringLiteral("/Bookmarks"), whole.left(whole.size() / 2));
    expectUnreadable(ImportChromiumBookmarks(db, chromium, QStringLiteral("ann")), QStringLiteral("no complete JSON"));
}

TEST_F(ProfileImport, ARefusedRowKeepsTheRowsBeforeIt)
{
    // From here on the store is expected to refuse the row titled "REFUSED", as the assertions
    // below show.
    PlantRefusal(env.databaseFile());
    const QByteArray json = R"({"roots": {"bookmark_bar": {"name": "Bookmarks bar", "type": "folder", "children": [
        {"type": "url", "name": "first", "url": "https://1.example/"},
        {"type": "url", "name": "REFUSED", "url": "https://2.example/"},
        {"type": "url", "name": "third", "url": "https://3.example/"}]}}})";
    const Result<QList<BrowserRoot>> roots = ParseChromiumBookmarks(json);
    ASSERT_TRUE(roots.ok()) << roots.message().toStdString();
    // Parsing, flattening and storing are called directly on inline JSON, without any profile
    // file.
    const ImportOutcome out = StoreBrowserLinks(db, QStringLiteral("ann"), FlattenBrowserRoots(*roots));
    EXPECT_FALSE(out.status.ok());
    // Storing stops at the refused second row, so the third is never written, while the first row
    // stays stored.
    EXPECT_EQ(out.stored, 1);
    EXPECT_TRUE(ImportStoppedMessage(out).contains(QStringLiteral("refused")))
        << ImportStoppedMessage(out).toStdString();
    EXPECT_EQ(stored().size(), 1);
}

TEST(BrowserProfiles, AreFoundWithTheDefaultFirst)
{
    TestEnvironment env;
    const QString home = env.root() + QStringLiteral("home");
    const QString firefox = home + QStringLiteral("/.mozilla/firefox");
    for (const char* folder : {"aaa.old", "bbb.default", "ccc.default-esr"})
        QDir().mkpath(firefox + u'/' + QLatin1StringView(folder));
    QDir().mkpath(home + QStringLiteral("/elsewhere/ddd"));
    // The Install section's Default points at ccc.default-esr, so it comes first, followed by the
    // Default=1 profile. Profile3's folder does not exist, and Profile4 gives an absolute path
    // because IsRelative=0.
    TestEnvironment::writeFile(firefox + QStringLiteral("/profiles.ini"),
                               QByteArray("[Profile0]\nName=old\nIsRelative=1\nPath=aaa.old\n\n"
                                          "[Profile1]\nName=default\nIsRelative=1\nPath=bbb.default\nDefault=1\n\n"
                                          "[Profile2]\nName=esr\nIsRelative=1\nPath=ccc.default-esr\n\n"
                                          "[Profile3]\nName=gone\nIsRelative=1\nPath=gone\n\n"
                                          "[Profile4]\nName=abs\nIsRelative=0\nPath=")
                                   + (home + QStringLiteral("/elsewhere/ddd")).toUtf8()
                                   + "\n\n[Install4F96D1932A9F858E]\nDefault=ccc.default-esr\nLocked=1\n");
    // After the two defaults, the others come in their profiles.ini order; the missing "gone"
    // folder is left out.
    EXPECT_EQ(FindFirefoxProfiles(home),
              (QStringList{firefox + QStringLiteral("/ccc.default-esr"), firefox + QStringLiteral("/bbb.default"),
                           firefox + QStringLiteral("/aaa.old"), home + QStringLiteral("/elsewhere/ddd")}));

    const QString chromium = home + QStringLiteral("/.config/chromium");
    const QString brave = home + QStringLiteral("/.config/BraveSoftware/Brave-Browser");
    // A profile is a folder holding a Bookmarks file, under both the Chromium and the Brave config
    // folders. The Crashpad folder has no such file and must not be listed.
    for (const QString folder : {chromium + QStringLiteral("/Default"), chromium + QStringLiteral("/Profile 1"),
                                 brave + QStringLiteral("/Default")}) {
        QDir().mkpath(folder);
        TestEnvironment::writeFile(folder + QStringLiteral("/Bookmarks"), "{}");
    }
    QDir().mkpath(chromium + QStringLiteral("/Crashpad"));
    EXPECT_EQ(FindChromiumProfiles(home),
              (QStringList{chromium + QStringLiteral("/Default"), chromium + QStringLiteral("/Profile 1"),
                           brave + QStringLiteral("/Default")}));
}

}  // namespace
