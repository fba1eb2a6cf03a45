// The category editor's set-wise changes on a 100,000-row database: copying a 10,000-row
// subcategory into another category, moving it there, and renaming a category that holds
// 50,000 of the rows, each through the bookmark store ("ours") against the same statement
// prepared, bound and run bare through the engine in one transaction ("floor").
#include "generator.h"

#include "core/bookmarks/bookmarkstore.h"
#include "core/store/connection.h"
#include "core/store/sqltext.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <QVariantMap>
#include <sqlite3.h>

#include <string>

namespace varnelo::bench {
namespace {

constexpr int kRows = 100'000;
// The subcategory "Big" of the category "Source" holds exactly these rows, all for user0.
constexpr int kSubcategoryRows = 10'000;  // "Source" / "Big"
constexpr int kHalfRows = 50'000;         // the category "Half", spread over ten subcategories

const QString kUser = QStringLiteral("user0");

bool Run(sqlite3* db, const char* statement)
{
    return sqlite3_exec(db, statement, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The database of these benchmarks, built once: user0 holds the big subcategory, the big
// category and 20,000 rows elsewhere; four other users hold the remaining 20,000.
QString CategoryDatabase()
{
    // The layout by row index is as follows. Rows 0–9,999 are Source/Big. Rows 10,000–59,999 are
    // Half split over "Part 0" to "Part 9". Rows 60,000–79,999 are "Category i%20" / "Sub i%10"
    // for user0. Rows 80,000 to 99,999 are the same categories but for user1 to user4 by 1 + i%4.
    // For example, i = 80001 gives user2, Category 1, Sub 1.
    static const QString file = [] {
        const QString path = ScratchFolder().filePath(QStringLiteral("categories.mdb"));
        if (const Status st = CreateDatabase(path); !st.ok())
            Abort(st.message());
        sqlite3* db = nullptr;
        // Each step runs only if the ones before it succeeded, so a failure anywhere skips the
        // rest and aborts after the loop with the engine's message.
        bool ok = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK && Run(db, "begin");
        sqlite3_stmt* insert = nullptr;
        ok = ok
             && sqlite3_prepare_v2(db,
                                   "insert into my_address (user, main_name, child_name, name, address, bz, mylevel, "
                                   "number, mytime, yndz, yncheck) values (?, ?, ?, ?, ?, ?, 'AA', 3, "
                                   "'2024-01-02 03:04:05', 1, 0)",
                                   -1, &insert, nullptr)
                    == SQLITE_OK;
        for (int i = 0; ok && i < kRows; ++i) {
            std::string user = "user0", category, subcategory;
            if (i < kSubcategoryRows) {
                category = "Source";
                subcategory = "Big";
            } else if (i < kSubcategoryRows + kHalfRows) {
                category = "Half";
                subcategory = "Part " + std::to_string(i % 10);
            } else {
                if (i >= kRows - 20'000)
                    user = "user" + std::to_string(1 + i % 4);
                category = "Category " + std::to_string(i % 20);
                subcategory = "Sub " + std::to_string(i % 10);
            }
            const std::string title = "Bookmark number " + std::to_string(i);
            const std::string address = "https://www.example.org/pages/" + std::to_string(i) + "/index.html";
            const std::string description = "A description of bookmark " + std::to_string(i) + "\non two lines";
            int column = 1;
            // The six texts bind to parameters 1–6 in the column order of the insert. mylevel,
            // number, mytime, yndz and yncheck are fixed in the statement text.
            for (const std::string* text : std::initializer_list<const std::string*>{&user, &category, &subcategory,
                                                                                     &title, &address, &description})
                sqlite3_bind_text(insert, column++, text->c_str(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
            // The reset lets the single prepared insert be reused for the next row.
            ok = sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
        }
        sqlite3_finalize(insert);
        ok = ok && Run(db, "commit");
        if (!ok)
            Abort(QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_close(db);
        return path;
    }();
    return file;
}

bool OpenOurs(benchmark::State& state, Connection& connection)
{
    if (const Status st = connection.open(CategoryDatabase()); !st.ok()) {
        state.SkipWithError(qPrintable(st.message()));
        return false;
    }
    return true;
}

// The bare engine with the connection's settings, so that only the way of running differs.
sqlite3* OpenFloor(benchmark::State& state)
{
    // The file is opened without SQLITE_OPEN_CREATE, so a missing file fails here. The handle is
    // closed on every failure path before nullptr is returned.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(CategoryDatabase().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
        || !Run(db, "pragma journal_mode=wal") || !Run(db, "pragma synchronous=normal")) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// One statement of the store's text, its parameters bound by name, in one transaction; gives
// the rows changed, or -1.
int RunBare(sqlite3* db, const QString& statement, const QVariantMap& parameters)
{
    // Every parameter is bound as text. A key with no matching named parameter in the statement
    // gives index 0 and fails the run. On any failure the transaction is rolled back; a commit
    // failure also gives -1.
    if (!Run(db, "begin"))
        return -1;
    sqlite3_stmt* prepared = nullptr;
    bool ok = sqlite3_prepare_v2(db, statement.toUtf8().constData(), -1, &prepared, nullptr) == SQLITE_OK;
    for (auto it = parameters.begin(); ok && it != parameters.end(); ++it) {
        const QByteArray value = it.value().toString().toUtf8();
        // A map key such as "user" is looked up as the parameter ":user".
        const int index = sqlite3_bind_parameter_index(prepared, (u':' + it.key()).toUtf8().constData());
        ok = index > 0
             && sqlite3_bind_text(prepared, index, value.constData(), static_cast<int>(value.size()), SQLITE_TRANSIENT)
                    == SQLITE_OK;
    }
    ok = ok && sqlite3_step(prepared) == SQLITE_DONE;
    sqlite3_finalize(prepared);
    // The change count is taken after finalizing because it still reports the last statement that
    // completed.
    const int changed = sqlite3_changes(db);
    if (!ok) {
        Run(db, "rollback");
        return -1;
    }
    return Run(db, "commit") ? changed : -1;
}

QVariantMap SubcategoryParameters(const QString& from, const QString& to)
{
    // The subcategory is always "Big" for user0; only the source and target category names vary.
    return {{QStringLiteral("user"), kUser},
            {QStringLiteral("category"), from},
            {QStringLiteral("subcategory"), QStringLiteral("Big")},
            {QStringLiteral("target"), to}};
}

// Takes the copies away again, outside the timing, so that every round starts alike.
bool RemoveCopies(benchmark::State& state, Connection& connection)
{
    state.PauseTiming();
    // This removes every row in the category Target. The built database has no such category, so
    // only the round's copies are removed.
    const Status st = connection.execute(QStringLiteral("delete from my_address where main_name='Target'"));
    state.ResumeTiming();
    if (!st.ok())
        state.SkipWithError(qPrintable(st.message()));
    return st.ok();
}

void CopyOurs(benchmark::State& state)
{
    Connection connection;
    if (!OpenOurs(state, connection))
        return;
    BookmarkStore store(connection);
    for (auto _ : state) {
        const Result<int> copied =
            store.copySubcategory(kUser, QStringLiteral("Source"), QStringLiteral("Big"), QStringLiteral("Target"));
        // A count other than exactly 10,000 rows counts as a failure, which also catches a copy
        // that found nothing.
        if (!copied.ok() || copied.value() != kSubcategoryRows) {
            state.SkipWithError(copied.ok() ? "not every row was copied" : qPrintable(copied.message()));
            break;
        }
        if (!RemoveCopies(state, connection))
            break;
    }
    state.counters["rows"] = kSubcategoryRows;
}

void CopyFloor(benchmark::State& state)
{
    // A second connection, through the store, is kept only to remove the copies, while the bare
    // handle does the timed copy.
    Connection cleaner;
    sqlite3* db = OpenFloor(state);
    if (!db || !OpenOurs(state, cleaner))
        return;
    const QString statement = sql::CopySubcategoryStatement();
    const QVariantMap parameters = SubcategoryParameters(QStringLiteral("Source"), QStringLiteral("Target"));
    for (auto _ : state) {
        if (RunBare(db, statement, parameters) != kSubcategoryRows) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        if (!RemoveCopies(state, cleaner))
            break;
    }
    state.counters["rows"] = kSubcategoryRows;
    sqlite3_close(db);
}

// Each round moves the subcategory, or renames the category, back where the round before took it.
void MoveOurs(benchmark::State& state)
{
    Connection connection;
    if (!OpenOurs(state, connection))
        return;
    BookmarkStore store(connection);
    QString from = QStringLiteral("Source"), to = QStringLiteral("Target");
    for (auto _ : state) {
        const Result<int> moved = store.moveSubcategory(kUser, from, QStringLiteral("Big"), to);
        if (!moved.ok() || moved.value() != kSubcategoryRows) {
            state.SkipWithError(moved.ok() ? "not every row was moved" : qPrintable(moved.message()));
            break;
        }
        std::swap(from, to);
    }
    if (from != QStringLiteral("Source"))
        (void)store.moveSubcategory(kUser, from, QStringLiteral("Big"), to);
    state.counters["rows"] = kSubcategoryRows;
}

void MoveFloor(benchmark::State& state)
{
    sqlite3* db = OpenFloor(state);
    if (!db)
        return;
    // The statement text comes from the store's own SQL, so only the way of running it differs
    // from MoveOurs.
    const QString statement = sql::MoveSubcategoryStatement();
    QString from = QStringLiteral("Source"), to = QStringLiteral("Target");
    for (auto _ : state) {
        if (RunBare(db, statement, SubcategoryParameters(from, to)) != kSubcategoryRows) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        std::swap(from, to);
    }
    if (from != QStringLiteral("Source"))
        RunBare(db, statement, SubcategoryParameters(from, to));
    state.counters["rows"] = kSubcategoryRows;
    sqlite3_close(db);
}

void RenameOurs(benchmark::State& state)
{
    Connection connection;
    if (!OpenOurs(state, connection))
        return;
    BookmarkStore store(connection);
    QString from = QStringLiteral("Half"), to = QStringLiteral("Renamed");
    for (auto _ : state) {
        const Result<int> renamed = store.renameCategory(kUser, from, to);
        // A count other than exactly 50,000 rows, all of Half's, counts as a failure.
        if (!renamed.ok() || renamed.value() != kHalfRows) {
            state.SkipWithError(renamed.ok() ? "not every row was renamed" : qPrintable(renamed.message()));
            break;
        }
        std::swap(from, to);
    }
    if (from != QStringLiteral("Half"))
        (void)store.renameCategory(kUser, from, to);
    state.counters["rows"] = kHalfRows;
}

void RenameFloor(benchmark::State& state)
{
    sqlite3* db = OpenFloor(state);
    if (!db)
        return;
    const QString statement = sql::RenameCategoryStatement();
    QString from = QStringLiteral("Half"), to = QStringLiteral("Renamed");
    // The lambda captures from and to by reference, so each call binds the names as swapped by the
    // round before.
    auto parameters = [&] {
        return QVariantMap{
            {QStringLiteral("user"), kUser}, {QStringLiteral("category"), from}, {QStringLiteral("name"), to}};
    };
    for (auto _ : state) {
        if (RunBare(db, statement, parameters()) != kHalfRows) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        std::swap(from, to);
    }
    if (from != QStringLiteral("Half"))
        RunBare(db, statement, parameters());
    state.counters["rows"] = kHalfRows;
    sqlite3_close(db);
}

// Registered before main runs, as the library's own BENCHMARK macro does.
[[maybe_unused]] const bool registered = [] {
    benchmark::RegisterBenchmark("SubcategoryCopy/ours", CopyOurs)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SubcategoryCopy/floor", CopyFloor)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SubcategoryMove/ours", MoveOurs)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SubcategoryMove/floor", MoveFloor)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CategoryRename/ours", RenameOurs)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CategoryRename/floor", RenameFloor)->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
}  // namespace varnelo::bench
