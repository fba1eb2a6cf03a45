// Rebuilding the tray menu for 20 categories of 10 subcategories of 25 bookmarks ("TrayMenu/ours")
// against running the same statements straight through the engine, reading what the menu shows
// and building no menu ("/floor").
#include "core/platform/launcher.h"
#include "core/platform/registry.h"
#include "core/search/listqueries.h"
#include "core/settings/usersettings.h"
#include "core/store/connection.h"
#include "core/store/sqltext.h"
#include "gui/app/mainwindow.h"
#include "gui/dialogs/desktopinteraction.h"
#include "gui/mainwindow/traycontroller.h"

#include <benchmark/benchmark.h>

#include <QMenu>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <functional>
#include <memory>

namespace varnelo::bench {
namespace {

// 20 × 10 × 25 = 5,000 rows are inserted, 25 bookmarks in each of the 200 subcategories.
constexpr int kCategories = 20, kSubcategories = 10, kBookmarks = 25;
// The owner of every inserted row and the user both benchmarks query for.
const QString kUser = QStringLiteral("ADMINISTER");

// Nothing is ever opened from a benchmark.
class QuietLauncher : public Launcher {
public:
    // Each override reports success without opening anything; a browser lookup always answers
    // "/bin/true".
    bool openDefault(const QString&) override { return true; }
    bool startProgram(const QString&, const QStringList&) override { return true; }
    QString findBrowser(const QString&) override { return QStringLiteral("/bin/true"); }
    int sendMail(const MailRequest&) override { return 0; }
};

// Members are destroyed in reverse order, so the window goes before the registry, launcher and
// interaction it was handed, and the folder `dir` goes last. `tray` only points at one of the
// window's children and owns nothing.
struct TrayFixture {
    QTemporaryDir dir;
    DesktopInteraction interaction;
    QuietLauncher launcher;
    std::unique_ptr<Registry> registry;
    std::unique_ptr<MainWindow> window;
    TrayController* tray = nullptr;

    TrayFixture()
    {
        const QString folder = dir.path() + QStringLiteral("/program/");
        registry = std::make_unique<Registry>(dir.path() + QStringLiteral("/registry.reg"));
        MainServices services{folder, &interaction, &launcher, registry.get()};
        window = std::make_unique<MainWindow>(services);
        QSqlDatabase db = window->commandContext().db().database();
        // One transaction around all 5,000 inserts, so they commit once instead of once per row.
        db.transaction();
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("insert into my_address (user, main_name, child_name, name, address, mylevel) "
                                      "values (:u, :c, :s, :n, :a, :r)"));
        for (int c = 0; c < kCategories; ++c)
            for (int s = 0; s < kSubcategories; ++s)
                for (int b = 0; b < kBookmarks; ++b) {
                    insert.bindValue(QStringLiteral(":u"), kUser);
                    insert.bindValue(QStringLiteral(":c"), QStringLiteral("Category %1").arg(c));
                    insert.bindValue(QStringLiteral(":s"), QStringLiteral("Subcategory %1").arg(s));
                    insert.bindValue(QStringLiteral(":n"), QStringLiteral("A bookmark with a title %1").arg(b));
                    insert.bindValue(QStringLiteral(":a"), QStringLiteral("https://site%1.example/%2").arg(b).arg(s));
                    insert.bindValue(QStringLiteral(":r"), QStringLiteral("AA"));
                    insert.exec();
                }
        db.commit();
        tray = window->findChild<TrayController*>();
    }
};

TrayFixture& Fixture()
{
    // A function-local static, built on the first call and shared by both benchmarks, so the rows
    // are inserted only once per process.
    static TrayFixture fixture;
    return fixture;
}

void Ours(benchmark::State& state)
{
    TrayFixture& f = Fixture();
    Connection& db = f.window->commandContext().db();
    // Default view settings; Floor reads the same default `trayEntries`, so both benchmarks stop
    // at the same number of entries per subcategory.
    const ViewSettings view;
    for (auto _ : state) {
        // Each iteration rebuilds the whole menu. The first failure ends the run with its message.
        if (const Status st = f.tray->rebuild(db, kUser, SortSetting{}, {view.trayEntries, view.trayTitleWidth});
            !st.ok()) {
            state.SkipWithError(st.message().toStdString().c_str());
            return;
        }
    }
    // Counted once, from the menu left by the last rebuild: every top-level submenu except the
    // search results is a category, and the entries in its subcategory submenus are summed.
    int entries = 0;
    for (QAction* category : f.tray->menu()->actions())
        if (category->menu() && category->menu() != f.tray->searchResultMenu())
            for (QAction* sub : category->menu()->actions())
                entries += static_cast<int>(sub->menu()->actions().size());
    state.counters["rows"] = entries;
}

// Runs `statement` with its parameters bound by name and hands over at most `maxRows` rows (all
// of them when negative), each column read as the menu reads it.
void Step(sqlite3* handle, const QString& statement, const QVariantMap& parameters, int maxRows,
          const std::function<void(sqlite3_stmt*)>& row)
{
    // A failed prepare aborts the whole process rather than skipping the benchmark.
    const QByteArray text = sql::ApplyDialect(statement).toUtf8();
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(handle, text.constData(), static_cast<int>(text.size()), &prepared, nullptr) != SQLITE_OK)
        std::abort();
    // A name missing from `parameters` is bound as empty text. SQLITE_TRANSIENT makes SQLite copy
    // `value`, which goes away at the end of this loop body.
    for (const QString& name : sql::ParameterNames(statement)) {
        const QByteArray value = parameters.value(name).toString().toUtf8();
        sqlite3_bind_text(prepared, sqlite3_bind_parameter_index(prepared, (u':' + name).toUtf8().constData()),
                          value.constData(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    }
    // The limit is tested before stepping, so no row past `maxRows` is fetched; with `maxRows` 0,
    // nothing is stepped at all.
    for (int read = 0; (maxRows < 0 || read < maxRows) && sqlite3_step(prepared) == SQLITE_ROW; ++read)
        row(prepared);
    sqlite3_finalize(prepared);
}

// Reads the text first and then its byte count, so the length matches the converted text.
QString Text(sqlite3_stmt* row, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row, column)),
                             sqlite3_column_bytes(row, column));
}

// A linear search by column name, done again for every row; -1 when no column has that name.
int Column(sqlite3_stmt* row, const char* name)
{
    for (int i = 0; i < sqlite3_column_count(row); ++i)
        if (qstrcmp(sqlite3_column_name(row, i), name) == 0)
            return i;
    return -1;
}

// The same statements, one per category and subcategory, with the rows the menu shows read.
void Floor(benchmark::State& state)
{
    int rows = 0;
    const int entries = ViewSettings{}.trayEntries;
    for (auto _ : state) {
        // Reset on every iteration, so the counter reports a single full pass.
        rows = 0;
        sqlite3* handle = Fixture().window->commandContext().db().nativeHandle();
        // The per-subcategory statement is built once per iteration and reused for all 200
        // category and subcategory pairs.
        const QString work = TraySubcategoryStatement(kUser, SortSetting{});
        QStringList categories;
        Step(handle, CategoryListStatement(), {{QStringLiteral("user"), kUser}}, -1,
             [&](sqlite3_stmt* row) { categories << Text(row, Column(row, "main_name")); });
        for (const QString& category : std::as_const(categories)) {
            QStringList subcategories;
            Step(handle, SubcategoryListStatement(),
                 {{QStringLiteral("user"), kUser}, {QStringLiteral("main_name"), category}}, -1,
                 [&](sqlite3_stmt* row) { subcategories << Text(row, Column(row, "child_name")); });
            for (const QString& subcategory : std::as_const(subcategories))
                Step(handle, work,
                     {{QStringLiteral("main_name"), category}, {QStringLiteral("child_name"), subcategory}}, entries,
                     [&](sqlite3_stmt* row) {
                         // Keeps the compiler from dropping reads whose results are never used.
                         benchmark::DoNotOptimize(sqlite3_column_int64(row, Column(row, "id")));
                         benchmark::DoNotOptimize(Text(row, Column(row, "name")));
                         benchmark::DoNotOptimize(Text(row, Column(row, "mylevel")));
                         ++rows;
                     });
        }
    }
    state.counters["rows"] = rows;
}

// Runs during static initialisation, before main; the bool exists only to trigger the lambda.
[[maybe_unused]] const bool registered = [] {
    benchmark::RegisterBenchmark("TrayMenu/ours", Ours)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("TrayMenu/floor", Floor)->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
}  // namespace varnelo::bench
