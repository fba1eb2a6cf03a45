// Imports of 100,000 bookmarks straight from a browser's own store: a Firefox places.sqlite (the
// real fixture made by Firefox ESR, grown with Firefox's own tables moz_places and moz_bookmarks)
// and a Chromium Bookmarks file in Chromium's JSON, against the bare engine inserting the same
// rows, already split and encoded, with one prepared statement in one transaction ("floor").
#include "floor.h"
#include "generator.h"
#include "importrun.h"

#include "core/exchange/chromiumbookmarks.h"
#include "core/exchange/firefoxbookmarks.h"
#include "core/store/connection.h"
#include "core/store/sqltext.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace varnelo::bench {
namespace {

// This is the link count every import and the floor are built around.
constexpr int kLinks = 100'000;
// The division truncates, so if kLinks is not a multiple of kCategories * kSubcategories the trees
// hold slightly fewer than kLinks links. With the 20 folders and 10 subfolders named below, it is
// 500.
constexpr int kPerSubcategory = kLinks / (kCategories * kSubcategories);

// The trailing number keeps every title unique. For n = 100 the words are VocabularyWord(3) and
// VocabularyWord(14), followed by "100".
QString Title(int n)
{
    return QString(VocabularyWord(n % 97) + u' ' + VocabularyWord((n / 7) % 113) + u' ' + QString::number(n));
}

// For n = 1234 this gives VocabularyWord(15) as the host part, 234 as the folder and
// page1234.html, so every address is unique.
QString Address(int n)
{
    return QStringLiteral("https://%1.example.org/%2/page%3.html").arg(VocabularyWord(n % 53)).arg(n % 1000).arg(n);
}

// Any engine error while building a fixture aborts with the engine's own message.
void Exec(sqlite3* db, const char* statement)
{
    if (sqlite3_exec(db, statement, nullptr, nullptr, nullptr) != SQLITE_OK)
        Abort(QString::fromUtf8(sqlite3_errmsg(db)));
}

// Firefox's profile with 20 folders in the bookmarks menu, 10 subfolders each, 500 links in each.
QString FirefoxProfile()
{
    // The profile is built once per process by copying the fixture and filling it directly through
    // the engine.
    static const QString folder = [] {
        const QString profile = ScratchFolder().filePath(QStringLiteral("firefox-profile"));
        QDir().mkpath(profile);
        const QString places = profile + QStringLiteral("/places.sqlite");
        if (!QFile::copy(QStringLiteral(VARNELO_TEST_DATA "/browsers/firefox-profile/places.sqlite"), places))
            Abort(QStringLiteral("unable to copy the Firefox fixture"));
        // The copy is made writable by the owner before it is opened for changes.
        QFile::setPermissions(places, QFile::ReadOwner | QFile::WriteOwner);
        sqlite3* db = nullptr;
        if (sqlite3_open(QFile::encodeName(places).constData(), &db) != SQLITE_OK)
            Abort(QStringLiteral("unable to open the Firefox fixture"));
        // Only type 2 entries whose parent is 0 or 1 survive; this file uses type 2 for folders
        // and type 1 for links. The generated tree then hangs below parent 2.
        Exec(db, "delete from moz_bookmarks where type <> 2 or parent not in (0, 1)");
        Exec(db, "begin");
        sqlite3_stmt* place = nullptr;
        sqlite3_stmt* entry = nullptr;
        sqlite3_prepare_v2(db, "insert into moz_places(id, url, title, guid, url_hash) values (?, ?, ?, ?, 0)", -1,
                           &place, nullptr);
        sqlite3_prepare_v2(db,
                           "insert into moz_bookmarks(id, type, fk, parent, position, title, guid, dateAdded, "
                           "lastModified) values (?, ?, ?, ?, ?, ?, ?, 1700000000000000, 1700000000000000)",
                           -1, &entry, nullptr);
        // New bookmark entries are numbered upward from 1000.
        qint64 nextId = 1000;
        // add writes one moz_bookmarks row and returns its id, so a folder's id can become its
        // children's parent. An fk of 0 stores null, which folders use. The guid is the id
        // left-padded with 'g' to 12 characters, for example 1000 becomes gggggggg1000.
        const auto add = [&](int type, qint64 fk, qint64 parent, int position, const QString& title) {
            const qint64 id = nextId++;
            const QByteArray t = title.toUtf8();
            const QByteArray guid = QByteArray::number(id).rightJustified(12, 'g');
            sqlite3_bind_int64(entry, 1, id);
            sqlite3_bind_int(entry, 2, type);
            if (fk > 0)
                sqlite3_bind_int64(entry, 3, fk);
            else
                sqlite3_bind_null(entry, 3);
            sqlite3_bind_int64(entry, 4, parent);
            sqlite3_bind_int(entry, 5, position);
            sqlite3_bind_text(entry, 6, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(entry, 7, guid.constData(), int(guid.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(entry) != SQLITE_DONE)
                Abort(QString::fromUtf8(sqlite3_errmsg(db)));
            sqlite3_reset(entry);
            return id;
        };
        int n = 0;
        for (int c = 0; c < kCategories; ++c) {
            // Categories sit under parent 2 at positions 0 to kCategories-1, and subcategories
            // under their category at positions 0 to kSubcategories-1.
            const qint64 category = add(2, 0, 2, c, CategoryName(c));
            for (int s = 0; s < kSubcategories; ++s) {
                const qint64 subcategory = add(2, 0, category, s, SubcategoryName(s));
                for (int i = 0; i < kPerSubcategory; ++i, ++n) {
                    const QByteArray url = Address(n).toUtf8();
                    // Place guids are padded with 'p' instead of 'g', so a place and a bookmark
                    // entry can never share a guid.
                    const QByteArray guid = QByteArray::number(n).rightJustified(12, 'p');
                    // Place ids start at 100000 + n, and the bookmark added just after points its
                    // fk at that id. The title is stored only on the bookmark, and the place's
                    // title is left null.
                    sqlite3_bind_int64(place, 1, 100000 + n);
                    sqlite3_bind_text(place, 2, url.constData(), int(url.size()), SQLITE_TRANSIENT);
                    sqlite3_bind_null(place, 3);
                    sqlite3_bind_text(place, 4, guid.constData(), int(guid.size()), SQLITE_TRANSIENT);
                    if (sqlite3_step(place) != SQLITE_DONE)
                        Abort(QString::fromUtf8(sqlite3_errmsg(db)));
                    sqlite3_reset(place);
                    add(1, 100000 + n, subcategory, i, Title(n));
                }
            }
        }
        // Both statements are finalized before the commit and close.
        sqlite3_finalize(place);
        sqlite3_finalize(entry);
        Exec(db, "commit");
        sqlite3_close(db);
        return profile;
    }();
    return folder;
}

// A Chromium profile folder whose Bookmarks file holds the same tree in the bookmarks bar.
QString ChromiumProfile()
{
    // The profile is built once per process as a Bookmarks JSON file holding the same titles,
    // addresses and tree shape as the Firefox profile.
    static const QString folder = [] {
        const QString profile = ScratchFolder().filePath(QStringLiteral("chromium-profile"));
        QDir().mkpath(profile);
        // Numbering starts at 4 because the three roots below take ids 1, 2 and 3.
        int id = 4;
        // Each node gets the next id. Its guid ends in that id zero-padded to 12 digits, for
        // example id 4 ends in 000000000004, which keeps every guid unique.
        const auto node = [&id](const QString& name) {
            return QJsonObject{
                {QStringLiteral("date_added"), QStringLiteral("13350000000000000")},
                {QStringLiteral("guid"), QStringLiteral("00000000-0000-4000-8000-%1").arg(id, 12, 10, QChar(u'0'))},
                {QStringLiteral("id"), QString::number(id++)},
                {QStringLiteral("name"), name}};
        };
        QJsonArray categories;
        int n = 0;
        for (int c = 0; c < kCategories; ++c) {
            QJsonArray subcategories;
            for (int s = 0; s < kSubcategories; ++s) {
                QJsonArray links;
                // node() is called for the links before their subfolder and category, so children
                // carry smaller ids than their parents. Every id is still distinct.
                for (int i = 0; i < kPerSubcategory; ++i, ++n) {
                    QJsonObject link = node(Title(n));
                    link.insert(QStringLiteral("type"), QStringLiteral("url"));
                    link.insert(QStringLiteral("url"), Address(n));
                    links.append(link);
                }
                QJsonObject sub = node(SubcategoryName(s));
                sub.insert(QStringLiteral("type"), QStringLiteral("folder"));
                sub.insert(QStringLiteral("children"), links);
                subcategories.append(sub);
            }
            QJsonObject category = node(CategoryName(c));
            category.insert(QStringLiteral("type"), QStringLiteral("folder"));
            category.insert(QStringLiteral("children"), subcategories);
            categories.append(category);
        }
        const auto root = [](const QString& name, const QString& guid, int rootId, const QJsonArray& children) {
            return QJsonObject{{QStringLiteral("children"), children},
                               {QStringLiteral("date_added"), QStringLiteral("13350000000000000")},
                               {QStringLiteral("guid"), guid},
                               {QStringLiteral("id"), QString::number(rootId)},
                               {QStringLiteral("name"), name},
                               {QStringLiteral("type"), QStringLiteral("folder")}};
        };
        // The whole tree goes in the bookmarks bar, while the other two roots are left empty.
        const QJsonObject roots{
            {QStringLiteral("bookmark_bar"),
             root(QStringLiteral("Bookmarks bar"), QStringLiteral("0bc5d13f-2cba-5d74-951f-3f233fe6c908"), 1,
                  categories)},
            {QStringLiteral("other"),
             root(QStringLiteral("Other bookmarks"), QStringLiteral("82b081ec-3dd3-529c-8475-ab6c344590dd"), 2, {})},
            {QStringLiteral("synced"),
             root(QStringLiteral("Mobile bookmarks"), QStringLiteral("4cf2e351-0e85-532b-bb37-df045d8f8d0f"), 3, {})}};
        const QJsonObject document{{QStringLiteral("checksum"), QStringLiteral("00000000000000000000000000000000")},
                                   {QStringLiteral("roots"), roots},
                                   {QStringLiteral("version"), 1}};
        QFile file(profile + QStringLiteral("/Bookmarks"));
        const QByteArray bytes = QJsonDocument(document).toJson(QJsonDocument::Indented);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            Abort(QStringLiteral("unable to write the Bookmarks file"));
        return profile;
    }();
    return folder;
}

// The profile is built before ImportOurs receives the state, and the lambda imports it for user 0
// into the connection ImportOurs provides.
void FirefoxOurs(benchmark::State& state)
{
    const QString profile = FirefoxProfile();
    ImportOurs(state, [&](Connection& db) { return ImportFirefoxBookmarks(db, profile, UserName(0)); });
}

void ChromiumOurs(benchmark::State& state)
{
    const QString profile = ChromiumProfile();
    ImportOurs(state, [&](Connection& db) { return ImportChromiumBookmarks(db, profile, UserName(0)); });
}

// Every row carries the same user, the category and subcategory names and the same title and
// address that the imports read. The fixed "A" field and one timestamp, taken once, complete each
// row.
void LinkFloor(benchmark::State& state)
{
    const QByteArray now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8();
    std::vector<InsertRow> rows;
    // All kLinks rows are built in full, in tree order, before RunInsertFloor receives the state.
    rows.reserve(kLinks);
    int n = 0;
    for (int c = 0; c < kCategories; ++c)
        for (int s = 0; s < kSubcategories; ++s)
            for (int i = 0; i < kPerSubcategory; ++i, ++n)
                rows.push_back({UserName(0).toUtf8(), CategoryName(c).toUtf8(), SubcategoryName(s).toUtf8(),
                                Title(n).toUtf8(), Address(n).toUtf8(), QByteArray("A"), now});
    RunInsertFloor(state, sql::BookmarkInsertStatement(false), rows);
}

// The two imports and the floor each run exactly three rounds.
BENCHMARK(FirefoxOurs)->Name("FirefoxImport100k/ours")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ChromiumOurs)->Name("ChromiumImport100k/ours")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LinkFloor)->Name("BrowserImport100k/floor")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace varnelo::bench
