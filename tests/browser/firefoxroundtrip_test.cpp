// The HTML export as a real Firefox ESR reads it: a fresh profile imports the exported file at its
// first start, and its places database must hold the same categories, subcategories, titles and
// addresses as the store.
#include "core/exchange/exportfile.h"
#include "core/store/storefixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// The only user this test stores rows under; ExportRows reads back the rows of this same user, so
// stored_ and the export describe the same set.
const QString kUser = QStringLiteral("ann");

// A pre-signed download link, as storage services hand out: well over 2,000 characters.
QString SignedAddress()
{
    // Target length of the address; the loop below stops exactly on it.
    constexpr int kLength = 2300;
    QString address = QStringLiteral("https://downloads.example.com/annual.pdf?X-Amz-Expires=3600&X-Amz-Signature=");
    for (int i = 0; address.size() < kLength; ++i)
        address += i % 7 == 6 && address.size() + 3 <= kLength ? QStringLiteral("%2F") : QString::number(i * 7919 % 16, 16);
    return address;
}

// "category / subcategory / title / address" for every link, as read back; a link or folder in
// any other place in the tree shows up as a line of its own kind and so fails the comparison.
using TreeLines = QStringList;

// Joins the parts with " / " and escapes nothing. The lines stay apart only because no name or
// address in this test contains " / " itself.
QString TreeLine(const QStringList& parts)
{
    return parts.join(QStringLiteral(" / "));
}

// Fixture that records every row twice: once in the store through StoreFixture, and once as an
// expected tree line in stored_. work_ holds the profile, the home folder and the database copies.
class FirefoxRoundTrip : public StoreFixture {
protected:
    void add(const QString& category, const QString& subcategory, const QString& title, const QString& address)
    {
        Row r;
        r.user = kUser;
        r.category = category;
        r.subcategory = subcategory;
        r.title = title;
        r.address = address;
        // Stores the row first, so stored_ only lists rows that were handed to the store.
        StoreFixture::add(r);
        // Lines are appended in call order. The test sorts this list before comparing it with the
        // export, so the store's own order does not matter there.
        stored_ << TreeLine({category, subcategory, title, address});
    }

    // Copies places.sqlite and its write-ahead log: Firefox holds the database locked while it runs.
    QString copyOfPlaces(const QString& profile) const
    {
        // A new uuid-named folder for each call, so a second copy never lands on the files of an
        // earlier one.
        const QString copy = work_.path() + QStringLiteral("/copy-") + QUuid::createUuid().toString(QUuid::Id128);
        QDir().mkpath(copy);
        // The empty suffix copies the main file and "-wal" copies the log. SQLite keeps recent
        // commits in the log until a checkpoint, so a copy without it could lack the imported
        // bookmarks.
        for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
            const QString source = profile + QStringLiteral("/places.sqlite") + suffix;
            if (QFile::exists(source))
                QFile::copy(source, copy + QStringLiteral("/places.sqlite") + suffix);
        }
        // The path is returned even when nothing was copied; readPlaces then finds no file and
        // leaves links at -1.
        return copy + QStringLiteral("/places.sqlite");
    }

    // The links under the bookmarks menu, with their folders, and the number of links anywhere.
    struct Places {
        // One TreeLine per item under the bookmarks menu, in Firefox's position order.
        TreeLines tree;
        // Stays -1 when the file is missing, cannot be opened or the count query fails; the test
        // treats a negative count as "no readable database".
        int links = -1;  // -1: not readable yet
    };

    // Opens the file under a uuid connection name so it never collides with another connection.
    // The inner block destroys the QSqlDatabase and the queries before removeDatabase runs, as Qt
    // requires for a connection that is to be removed.
    static Places readPlaces(const QString& file)
    {
        Places out;
        if (!QFile::exists(file))
            return out;
        const QString name = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            if (db.open()) {
                QSqlQuery count(db);
                // Counts every bookmark row that points at a place, in any folder, leaving out
                // "place:" query entries. Folders have no fk, so the inner join already drops
                // them.
                if (count.exec(QStringLiteral("select count(*) from moz_bookmarks b join moz_places p on p.id = b.fk "
                                              "where p.url not like 'place:%'"))
                    && count.next())
                    out.links = count.value(0).toInt();
                // The tree is read even when the count failed, so the comparison of trees still
                // reports what was found.
                out.tree = menuTree(db);
            }
        }
        QSqlDatabase::removeDatabase(name);
        return out;
    }

    // Walks three levels below the menu root: categories, then subcategories, then links. Each
    // item found at an unexpected level or of an unexpected kind becomes a line that cannot match
    // a stored one.
    static TreeLines menuTree(const QSqlDatabase& db)
    {
        TreeLines lines;
        // Returns {id, type, title, url} for each direct child of parent, sorted by position. The
        // left join with coalesce gives folders an empty url and untitled items an empty title,
        // instead of nulls.
        const auto children = [&db](const QVariant& parent) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("select b.id, b.type, coalesce(b.title, ''), coalesce(p.url, '') "
                                     "from moz_bookmarks b left join moz_places p on p.id = b.fk "
                                     "where b.parent = ? order by b.position"));
            q.addBindValue(parent);
            QList<QVariantList> out;
            if (q.exec())
                while (q.next())
                    out.append({q.value(0), q.value(1), q.value(2), q.value(3)});
            return out;
        };
        // The moz_bookmarks type value this walk treats as a link; every other type is described
        // as a folder.
        constexpr int kLink = 1;
        const auto describe = [](const QVariantList& item, const QStringList& path) {
            QStringList parts = path;
            parts << item.at(2).toString();
            if (item.at(1).toInt() == kLink)
                parts << item.at(3).toString();
            else
                parts.prepend(QStringLiteral("(folder)"));
            return TreeLine(parts);
        };
        QSqlQuery menu(db);
        // The menu root is looked up by its fixed guid. Without it the tree stays empty and the
        // tree comparison fails.
        if (!menu.exec(QStringLiteral("select id from moz_bookmarks where guid = 'menu________'")) || !menu.next())
            return lines;
        // First level: links placed straight in the menu are marked "(in the menu)" and skipped,
        // because the export is expected to put them in category folders.
        for (const QVariantList& category : children(menu.value(0))) {
            if (category.at(1).toInt() == kLink) {
                lines << describe(category, {QStringLiteral("(in the menu)")});
                continue;
            }
            // Second level: a link directly inside a category gets "(in a category)" and the
            // category title in front, so it cannot pass for a subcategory line.
            for (const QVariantList& subcategory : children(category.at(0))) {
                if (subcategory.at(1).toInt() == kLink) {
                    lines << describe(subcategory, {QStringLiteral("(in a category)"), category.at(2).toString()});
                    continue;
                }
                // Third level: each child is described with the category and subcategory titles as
                // its path. A folder here still gets the "(folder)" prefix.
                for (const QVariantList& link : children(subcategory.at(0)))
                    lines << describe(link, {category.at(2).toString(), subcategory.at(2).toString()});
            }
        }
        return lines;
    }

    // Expected lines in the order add() was called.
    TreeLines stored_;
    // Temporary root for the profile, the home folder and the copies of the database.
    QTemporaryDir work_;
};

TEST_F(FirefoxRoundTrip, FirefoxImportsTheExportIntoTheSameFoldersTitlesAndAddresses)
{
    // Only the real browser is tried. Without it the test fails, because a skip could pass
    // unnoticed.
    const QString firefox = QStandardPaths::findExecutable(QStringLiteral("firefox-esr"));
    ASSERT_FALSE(firefox.isEmpty()) << "firefox-esr is not installed: this test needs the real browser "
                                       "(scripts/install-deps.sh, run by `make test`, installs it)";

    // Names and titles with &, <, >, double quotes and apostrophes, so the HTML escaping has to
    // survive the browser's parser.
    const QString tom = QStringLiteral("Tom & Jerry's <Shows> \"Best\"");
    add(tom, QStringLiteral("Cartoons & <Classics>"), QStringLiteral("Tom & Jerry: \"The Night\" <1941> it's"),
        QStringLiteral("https://cartoons.example/watch?id=1941&lang=en&t=0"));
    // A javascript: address whose text holds <, >, && and quotes, stored under the same category
    // and subcategory as the link above.
    add(tom, QStringLiteral("Cartoons & <Classics>"), QStringLiteral("Bookmarklet: \"quoted\" & <tagged>"),
        QStringLiteral("javascript:(function(){alert(\"a < b && c > d\");})();"));
    // The address of about 2,300 characters, under a second subcategory of the same category.
    add(tom, QStringLiteral("It's \"quoted\""), QStringLiteral("Signed download link"), SignedAddress());
    // Hebrew, Arabic and Japanese names and titles, including an en dash and an em dash, check
    // that text outside ASCII comes back unchanged.
    add(QStringLiteral("世界のニュース"), QStringLiteral("עברית ועربية"), QStringLiteral("הארץ – חדשות"),
        QStringLiteral("https://www.haaretz.co.il/"));
    add(QStringLiteral("世界のニュース"), QStringLiteral("עברית ועربية"), QStringLiteral("الجزيرة نت"),
        QStringLiteral("https://www.aljazeera.net/"));
    add(QStringLiteral("世界のニュース"), QStringLiteral("日本語"), QStringLiteral("東京新聞 — 最新ニュース"),
        QStringLiteral("https://www.tokyo-np.co.jp/"));

    ASSERT_TRUE(work_.isValid());
    const QString profile = work_.path() + QStringLiteral("/profile");
    const QString home = work_.path() + QStringLiteral("/home");
    ASSERT_TRUE(QDir().mkpath(profile) && QDir().mkpath(home));
    const QString bookmarks = profile + QStringLiteral("/bookmarks.html");
    // These rows are written to the file, and later they also give the expected order of the menu
    // tree.
    const Result<RowTable> rows = ExportRows(db, kUser, {});
    ASSERT_TRUE(rows.ok()) << rows.message().toStdString();
    ASSERT_TRUE(ExportHtml(rows.value(), bookmarks).ok());

    // A fresh profile imports browser.bookmarks.file at its first start when told to.
    TestEnvironment::writeFile(profile + QStringLiteral("/user.js"),
                               QString(QStringLiteral("user_pref(\"browser.places.importBookmarksHTML\", true);\n"
                                                      "user_pref(\"browser.bookmarks.file\", \"")
                                       + bookmarks + QStringLiteral("\");\n"))
                                   .toUtf8());

    QProcess browser;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A fresh HOME keeps the browser away from the real user's settings and profiles.
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("MOZ_HEADLESS"), QStringLiteral("1"));
    browser.setProcessEnvironment(environment);
    // Standard output and standard error are merged, so a single readAll gives all of the
    // browser's messages for the failure text.
    browser.setProcessChannelMode(QProcess::MergedChannels);
    // --no-remote stops the start from handing over to a browser that is already running.
    // --profile points at the prepared folder, whose user.js asks for the import.
    browser.start(firefox, {QStringLiteral("--headless"), QStringLiteral("--no-remote"), QStringLiteral("--profile"),
                            profile, QStringLiteral("about:blank")});
    ASSERT_TRUE(browser.waitForStarted(30000)) << browser.errorString().toStdString();

    // Firefox turns the import preference off once the import has ended, and writes its
    // preferences soon after; Firefox ending early is a failure of its own.
    const QString preferences = profile + QStringLiteral("/prefs.js");
    // Tells from prefs.js whether the import preference has been written back as false, the sign
    // that the import has ended.
    const auto imported = [&preferences] {
        return TestEnvironment::readFile(preferences)
            .contains("user_pref(\"browser.places.importBookmarksHTML\", false);");
    };
    // Two minutes in all, measured from here.
    const QDeadlineTimer deadline(120000);
    bool exitedEarly = false;
    // Polls every 250 ms. If waitForFinished returns true, the browser has exited before the
    // import was seen, which is recorded and ends the wait.
    while (!imported() && !deadline.hasExpired())
        if (browser.waitForFinished(250)) {
            exitedEarly = true;
            break;
        }
    // Read once more after the loop, so an import that ended during the last wait still counts.
    const bool done = imported();
    // The database is read while Firefox still runs, from a copy, and before terminate, so the
    // browser's shutdown work cannot change what is read.
    const Places places = readPlaces(copyOfPlaces(profile));
    // A polite stop first; kill follows only if the process is still alive after 15 seconds.
    browser.terminate();
    if (!browser.waitForFinished(15000)) {
        browser.kill();
        browser.waitForFinished(5000);
    }
    // Read after the exit so the failure messages below hold all that the browser printed.
    const QByteArray output = browser.readAll();
    ASSERT_FALSE(exitedEarly) << "Firefox ended before importing:\n" << output.toStdString();
    ASSERT_TRUE(done) << "Firefox did not finish importing in two minutes:\n" << output.toStdString();
    // Checked after the import checks, so a timeout is reported as a timeout and not as an
    // unreadable database.
    ASSERT_GE(places.links, 0) << "Firefox wrote no readable places database:\n" << output.toStdString();

    // The menu holds one folder per category, each holding one folder per subcategory with its
    // links, in the order of the file: the export's rows, which are the stored ones.
    TreeLines exported;
    // Rebuilds the expected lines from the exported rows in their own order, which is the order
    // the file lists them in.
    for (int r = 0; r < rows.value().rowCount(); ++r) {
        const BookmarkFields f = BookmarkFieldsAt(rows.value(), r);
        exported << TreeLine({f.category, f.subcategory, f.title, f.address});
    }
    TreeLines sortedExported = exported;
    TreeLines sortedStored = stored_;
    sortedExported.sort();
    sortedStored.sort();
    // The sorted lists must be equal, so the export holds exactly the stored rows, duplicates
    // included. Only then is its order used as the reference for the tree.
    ASSERT_EQ(sortedExported, sortedStored);
    // Compared unsorted: the tree must follow the file's order. On failure the exported file is
    // printed for comparison.
    EXPECT_EQ(places.tree.join(u'\n'), exported.join(u'\n')) << "exported file:\n"
                                                             << TestEnvironment::readFile(bookmarks).toStdString();
    // The count covers links in every folder, so a link placed outside the menu, or one left out,
    // also makes this fail.
    EXPECT_EQ(places.links, static_cast<int>(stored_.size()));
}

}  // namespace
