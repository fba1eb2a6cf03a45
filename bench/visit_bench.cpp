// Counting one visit over a 100,000-row database: the result set reads the counter of its
// current row, edits it, sets counter and time and posts, each post its own commit ("ours"),
// against the bare engine preparing and running the same one-row update in autocommit
// ("floor"), which is the least a stored visit can cost.
#include "generator.h"

#include "core/search/listqueries.h"
#include "core/store/connection.h"
#include "core/store/resultset.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <QDateTime>

#include <ctime>

namespace varnelo::bench {
namespace {

constexpr int kRows = 100'000;

// The main window's list of one subcategory of the user holding most rows.
void OpenSubcategoryList(ResultSet& list)
{
    BuildListQuery(list, ViewMode::Subcategory, UserName(0), SortSetting(), {});
    list.setParameter(QStringLiteral("user"), UserName(0));
    list.setParameter(QStringLiteral("main_name"), CategoryName(0));
    list.setParameter(QStringLiteral("child_name"), SubcategoryName(0));
}

// Opens the list on the generated database at its first row; false (and the benchmark
// skipped) when that fails.
bool OpenFirstRow(benchmark::State& state, Connection& connection, ResultSet& list)
{
    if (const Status st = connection.open(GeneratedDatabase(kRows)); !st.ok()) {
        state.SkipWithError(qPrintable(st.message()));
        return false;
    }
    OpenSubcategoryList(list);
    if (const Status st = list.open(); !st.ok() || list.isEmpty()) {
        state.SkipWithError(st.ok() ? "the subcategory is empty" : qPrintable(st.message()));
        return false;
    }
    return true;
}

void VisitOurs(benchmark::State& state)
{
    Connection connection;
    ResultSet list(connection, TableInfo::bookmarks());
    if (!OpenFirstRow(state, connection, list))
        return;
    const QString number = QStringLiteral("number");
    const QString mytime = QStringLiteral("mytime");
    for (auto _ : state) {
        Status st = list.edit();
        if (st.ok()) {
            list.setValue(number, list.integer(number) + 1);
            list.setValue(mytime, QDateTime::currentDateTime());
            st = list.post();
        }
        if (!st.ok()) {
            state.SkipWithError(qPrintable(st.message()));
            break;
        }
    }
    state.counters["rows"] = 1;  // one row stored per visit
}

bool Run(sqlite3* db, const char* statement)
{
    return sqlite3_exec(db, statement, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void VisitFloor(benchmark::State& state)
{
    // The same row as ours: the first of the same list.
    sqlite3_int64 id = 0, visits = 0;
    {
        Connection connection;
        ResultSet list(connection, TableInfo::bookmarks());
        if (!OpenFirstRow(state, connection, list))
            return;
        id = list.integer(QStringLiteral("id"));
        visits = list.integer(QStringLiteral("number"));
    }

    sqlite3* db = nullptr;
    // The connection's settings, so that only the way of storing differs.
    if (sqlite3_open_v2(GeneratedDatabase(kRows).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
        || !Run(db, "pragma journal_mode=wal") || !Run(db, "pragma synchronous=normal")) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    const char* text = "update my_address set number=?, mytime=? where id=?";
    for (auto _ : state) {
        char time[32];
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        const size_t length = std::strftime(time, sizeof time, "%Y-%m-%d %H:%M:%S", &local);

        sqlite3_stmt* update = nullptr;
        bool ok = sqlite3_prepare_v2(db, text, -1, &update, nullptr) == SQLITE_OK;
        if (ok) {
            sqlite3_bind_int64(update, 1, ++visits);
            sqlite3_bind_text(update, 2, time, static_cast<int>(length), SQLITE_TRANSIENT);
            sqlite3_bind_int64(update, 3, id);
            ok = sqlite3_step(update) == SQLITE_DONE && sqlite3_changes(db) == 1;
        }
        sqlite3_finalize(update);
        if (!ok) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
    }
    state.counters["rows"] = 1;
    sqlite3_close(db);
}

// Registered before main runs, as the library's own BENCHMARK macro does.
[[maybe_unused]] const bool registered = [] {
    benchmark::RegisterBenchmark("Visit/ours", VisitOurs)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Visit/floor", VisitFloor)->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
}  // namespace varnelo::bench
