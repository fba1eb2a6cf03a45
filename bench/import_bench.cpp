// Imports of 100,000 bookmarks into an empty database: reading, splitting and storing a bookmark
// HTML file or a text file ("ours") against the bare engine inserting the same rows, already
// split and encoded, with one prepared statement in one transaction ("floor"). Also the time of
// 10,000 shortcut files in folders, and of the command-line search over 100,000 rows as a whole
// process against the engine running its statement.
#include "floor.h"
#include "generator.h"
#include "importrun.h"

#include "core/exchange/favorites.h"
#include "core/exchange/htmlimport.h"
#include "core/exchange/textformat.h"
#include "core/exchange/textimport.h"
#include "core/search/listqueries.h"
#include "core/store/connection.h"
#include "core/store/sqltext.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace varnelo::bench {
namespace {

// Divides evenly into 20 × 10 = 200 subcategories of 500 links each.
constexpr int kRows = 100'000;

struct Link {
    QString category, subcategory, title, address;
};

// The links grouped by category and subcategory, as a browser export orders them.
const std::vector<Link>& Links()
{
    // Built once per process; perSub is 100,000 / 200 = 500, so the loops yield exactly kRows
    // links.
    static const std::vector<Link> links = [] {
        std::vector<Link> out;
        out.reserve(kRows);
        const int perSub = kRows / (kCategories * kSubcategories);
        for (int c = 0; c < kCategories; ++c)
            for (int s = 0; s < kSubcategories; ++s)
                for (int i = 0; i < perSub; ++i) {
                    const int n = static_cast<int>(out.size());
                    out.push_back({CategoryName(c), SubcategoryName(s),
                                   QString(VocabularyWord(n % 97) + u' ' + VocabularyWord((n / 7) % 113) + u' '
                                           + QString::number(n)),
                                   QStringLiteral("https://%1.example.org/%2/page%3.html")
                                       .arg(VocabularyWord(n % 53))
                                       .arg(n % 1000)
                                       .arg(n)});
                }
        return out;
    }();
    return links;
}

QString HtmlFile()
{
    // The Netscape export format nests a DL list for each category and subcategory; this relies on
    // Links() being grouped, or folders would repeat.
    static const QString file = [] {
        QByteArray out = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n<DL><p>\n";
        QString category, subcategory;
        for (const Link& l : Links()) {
            // A new category closes both the open subcategory list and the category list, and
            // clears the subcategory so the next link opens a new one even under a repeated name.
            if (l.category != category) {
                if (!category.isEmpty())
                    out += "        </DL><p>\n    </DL><p>\n";
                out += "    <DT><H3 ADD_DATE=\"1700000000\">" + l.category.toUtf8() + "</H3>\n    <DL><p>\n";
                category = l.category;
                subcategory.clear();
            }
            if (l.subcategory != subcategory) {
                if (!subcategory.isEmpty())
                    out += "        </DL><p>\n";
                out += "        <DT><H3 ADD_DATE=\"1700000000\">" + l.subcategory.toUtf8() + "</H3>\n        <DL><p>\n";
                subcategory = l.subcategory;
            }
            out += "            <DT><A HREF=\"" + l.address.toUtf8()
                   + "\" ADD_DATE=\"1700000000\" ICON=\"data:image/png;base64,iVBORw0KGgo=\">" + l.title.toUtf8()
                   + "</A>\n";
        }
        // Closes the last subcategory, its category and the root list.
        out += "        </DL><p>\n    </DL><p>\n</DL><p>\n";
        const QString f = ScratchFolder().filePath(QStringLiteral("bookmarks.html"));
        QFile file(f);
        // The file is written once per process into the scratch folder and reused by every
        // iteration.
        if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size())
            Abort(QStringLiteral("unable to write the bookmark HTML file"));
        return f;
    }();
    return file;
}

// The other fields are derived from n; for n = 30: 30 visits, visited 2023-07-03 06:30:30,
// description word 30, neither subscribed (30 % 9 is 3) nor marked (30 % 13 is 4).
BookmarkFields TextFields(const Link& l, int n)
{
    BookmarkFields f;
    f.category = l.category;
    f.subcategory = l.subcategory;
    f.rating = QStringLiteral("AAA");
    f.title = l.title;
    f.address = l.address;
    f.visits = n % 40;
    f.visited = QDateTime(QDate(2023, 1 + n % 12, 1 + n % 28), QTime(n % 24, n % 60, n % 60));
    f.description = VocabularyWord(n % 89);
    f.subscribed = n % 9 == 0;
    f.marked = n % 13 == 0;
    f.ynright = false;
    return f;
}

QString TextFile()
{
    static const QString file = [] {
        QStringList lines;
        lines.reserve(kRows);
        int n = 0;
        for (const Link& l : Links())
            lines << FormatBookmarkLine(TextFields(l, n++));
        const QString f = ScratchFolder().filePath(QStringLiteral("bookmarks.txt"));
        if (const Status st = WriteBookmarkLines(f, lines); !st.ok())
            Abort(st.message());
        return f;
    }();
    return file;
}

// RunInsertFloor binds by position, so these seven values must follow the parameter order of the
// statement they go with. The time is taken once, so every row shares it.
std::vector<InsertRow> LinkRows()
{
    const QByteArray now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8();
    std::vector<InsertRow> rows;
    rows.reserve(kRows);
    for (const Link& l : Links())
        rows.push_back({UserName(0).toUtf8(), l.category.toUtf8(), l.subcategory.toUtf8(), l.title.toUtf8(),
                        l.address.toUtf8(), QByteArray("A"), now});
    return rows;
}

// The thirteen values mirror TextFields; the final default QByteArray is null and so binds NULL.
// visits, visited, subscribed and marked are dereferenced because TextFields sets them all.
std::vector<InsertRow> TextRows()
{
    std::vector<InsertRow> rows;
    rows.reserve(kRows);
    int n = 0;
    for (const Link& l : Links()) {
        const BookmarkFields f = TextFields(l, n++);
        rows.push_back({UserName(0).toUtf8(), f.category.toUtf8(), f.subcategory.toUtf8(), f.rating.toUtf8(),
                        f.title.toUtf8(), f.address.toUtf8(), QByteArray::number(*f.visits),
                        f.visited->toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8(), f.description.toUtf8(),
                        QByteArray(*f.subscribed ? "1" : "0"), QByteArray(*f.marked ? "1" : "0"), QByteArray("0"),
                        QByteArray()});
    }
    return rows;
}

void HtmlOurs(benchmark::State& state)
{
    const QString file = HtmlFile();
    ImportOurs(state, [&](Connection& db) { return ImportBookmarkHtml(db, file, UserName(0)); });
}

void HtmlFloor(benchmark::State& state)
{
    // The rows are built before RunInsertFloor starts, so their encoding stays out of the timing.
    RunInsertFloor(state, sql::BookmarkInsertStatement(false), LinkRows());
}

void TextOurs(benchmark::State& state)
{
    const QString file = TextFile();
    ImportOurs(state, [&](Connection& db) {
        return ImportBookmarkFile(db, file, ImportTarget{UserName(0), std::nullopt, std::nullopt});
    });
}

void TextFloor(benchmark::State& state)
{
    RunInsertFloor(state, sql::BookmarkInsertStatement(true), TextRows());
}

// 20 folders of 10 subfolders of 50 shortcut files.
QString FavoritesFolder()
{
    // 20 × 10 × 50 = 10,000 files; n counts across all folders, so each name "<word> <n>.url" is
    // unique, and the body uses CRLF line ends.
    static const QString folder = [] {
        const QString root = ScratchFolder().filePath(QStringLiteral("Favorites"));
        int n = 0;
        for (int c = 0; c < kCategories; ++c)
            for (int s = 0; s < kSubcategories; ++s) {
                const QString dir = QStringLiteral("%1/%2/%3").arg(root, CategoryName(c), SubcategoryName(s));
                if (!QDir().mkpath(dir))
                    Abort(QString(QStringLiteral("unable to make ") + dir));
                for (int i = 0; i < 50; ++i, ++n) {
                    QFile f(QStringLiteral("%1/%2 %3.url").arg(dir, VocabularyWord(n % 97)).arg(n));
                    const QByteArray body = "[InternetShortcut]\r\nURL=https://" + VocabularyWord(n % 53).toUtf8()
                                            + ".example.org/" + QByteArray::number(n) + "\r\n";
                    if (!f.open(QIODevice::WriteOnly) || f.write(body) != body.size())
                        Abort(QStringLiteral("unable to write a shortcut file"));
                }
            }
        return root;
    }();
    return folder;
}

void FavoritesOurs(benchmark::State& state)
{
    const QString folder = FavoritesFolder();
    ImportOurs(state, [&](Connection& db) { return ImportFavorites(db, folder, UserName(0)); });
}

// A program folder over the generated 100,000 rows, with user0 able to log in.
QString SearchProgramFolder()
{
    // Copies only the main file, which works because generation ends with a truncating checkpoint.
    // The added dl_table row lets user0 log in with the password "pw" that the command-line run
    // passes in its environment.
    static const QString folder = [] {
        const QString dir = ScratchFolder().filePath(QStringLiteral("program/"));
        QDir().mkpath(dir);
        if (!QFile::copy(GeneratedDatabase(kRows), dir + QStringLiteral("database.mdb")))
            Abort(QStringLiteral("unable to copy the generated database"));
        Connection db;
        if (Status st = db.open(dir + QStringLiteral("database.mdb")); !st.ok())
            Abort(st.message());
        if (Status st = db.execute(QStringLiteral("insert into dl_table values ('%1', 'pw')").arg(UserName(0)));
            !st.ok())
            Abort(st.message());
        return dir;
    }();
    return folder;
}

SearchInputs SearchWords()
{
    SearchInputs inputs;
    // Words of ranks 2 and 20, the same two that CliSearchOurs passes on the command line, so both
    // sides run one search.
    inputs.keywords = VocabularyWord(2) + u' ' + VocabularyWord(20);
    return inputs;
}

void CliSearchOurs(benchmark::State& state)
{
    const QString folder = SearchProgramFolder();
    const QStringList arguments{QStringLiteral("--folder"), folder,
                                QStringLiteral("--user"),   UserName(0),
                                QStringLiteral("search"),   VocabularyWord(2),
                                VocabularyWord(20)};
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VARNELO_PASSWORD"), QStringLiteral("pw"));
    qint64 lines = 0;
    for (auto _ : state) {
        QProcess cli;
        cli.setProcessEnvironment(environment);
        // Process start, login and output are all inside the timing; VARNELO_CLI_EXECUTABLE must
        // name the program at build time.
        cli.start(QStringLiteral(VARNELO_CLI_EXECUTABLE), arguments);
        QByteArray out;
        // Output is drained as it arrives so the child never blocks on a full pipe; the wait ends
        // once no more can arrive, and the read after the finish collects the remainder.
        while (cli.waitForReadyRead(-1))
            out += cli.readAllStandardOutput();
        cli.waitForFinished(-1);
        out += cli.readAllStandardOutput();
        if (cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0) {
            state.SkipWithError(cli.readAllStandardError().constData());
            break;
        }
        // The counter is the number of output lines from the last run.
        lines = out.count('\n');
    }
    state.counters["rows"] = static_cast<double>(lines);
}

void CliSearchFloor(benchmark::State& state)
{
    // Runs the same keyword statement on the copied file with no bindings.
    RunFloor(state, SearchProgramFolder() + QStringLiteral("database.mdb"),
             ListStatement(ViewMode::Keyword, UserName(0), SortSetting{}, SearchWords()), {});
}

// Each import iteration reads and stores a whole file, so the counts are fixed small; the floor of
// the command-line search lets the library choose its own.
BENCHMARK(HtmlOurs)->Name("HtmlImport100k/ours")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(HtmlFloor)->Name("HtmlImport100k/floor")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(TextOurs)->Name("TextImport100k/ours")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(TextFloor)->Name("TextImport100k/floor")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FavoritesOurs)->Name("FavoritesImport10k/ours")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(CliSearchOurs)->Name("CliSearch100k/ours")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(CliSearchFloor)->Name("CliSearch100k/floor")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varnelo::bench
