// Opening the bookmark lists through the result set ("ours") against the same statement run
// straight through SQLite ("floor"), which is the least any way of fetching the rows can cost.
#include "generator.h"

#include "store/connection.h"
#include "store/listqueries.h"
#include "store/resultset.h"
#include "store/sqltext.h"
#include "store/textfunctions.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QByteArray>
#include <QVariantMap>

#include <string>
#include <utility>
#include <vector>

namespace varnelo::bench {
namespace {

constexpr int kRows = 100'000;

struct ListCase {
    std::string name;
    QString statement;
    QVariantMap parameters;
};

std::vector<ListCase> Cases()
{
    const QString user = UserName(0);  // the user holding most rows
    const SortSetting sort;             // the default order, by rating
    const QVariantMap subcategory = {{QStringLiteral("user"), user},
                                     {QStringLiteral("main_name"), CategoryName(0)},
                                     {QStringLiteral("child_name"), SubcategoryName(0)}};
    SearchInputs keyword;
    // A common word and a rarer one: together they hit a few percent of the user's rows.
    keyword.keywords = VocabularyWord(2) + u' ' + VocabularyWord(20);
    SearchInputs recent;
    recent.recentCount = 200;
    SearchInputs byTitle;
    byTitle.duplicateBy = DuplicateBy::Title;
    SearchInputs byAddress;
    byAddress.duplicateBy = DuplicateBy::Address;

    return {
        {"SubcategoryBookmarks", ListStatement(ViewMode::Subcategory, user, sort, {}), subcategory},
        {"Categories", CategoryListStatement(), {{QStringLiteral("user"), user}}},
        {"Subcategories", SubcategoryListStatement(),
         {{QStringLiteral("user"), user}, {QStringLiteral("main_name"), CategoryName(0)}}},
        {"Keyword", ListStatement(ViewMode::Keyword, user, sort, keyword), {}},
        {"Recent200", ListStatement(ViewMode::Recent, user, sort, recent), {}},
        {"DuplicatesByTitle", ListStatement(ViewMode::Duplicates, user, sort, byTitle), {}},
        {"DuplicatesByAddress", ListStatement(ViewMode::Duplicates, user, sort, byAddress), {}},
    };
}

void Ours(benchmark::State& state, const ListCase& c)
{
    Connection connection;
    if (const Status st = connection.open(GeneratedDatabase(kRows)); !st.ok()) {
        state.SkipWithError(qPrintable(st.message()));
        return;
    }
    ResultSet set(connection);
    int rows = 0;
    for (auto _ : state) {
        set.setStatement(c.statement);
        for (auto it = c.parameters.cbegin(); it != c.parameters.cend(); ++it)
            set.setParameter(it.key(), it.value());
        if (const Status st = set.open(); !st.ok()) {
            state.SkipWithError(qPrintable(st.message()));
            break;
        }
        rows = set.recordCount();
        set.close();
    }
    state.counters["rows"] = rows;
}

bool Run(sqlite3* db, const char* statement)
{
    return sqlite3_exec(db, statement, nullptr, nullptr, nullptr) == SQLITE_OK;
}

using Bindings = std::vector<std::pair<QByteArray, QByteArray>>;  // ":name", value

// One opening on the bare engine: prepare, bind by name, step every row and read every
// column the way a fetch must. Returns the row count, or -1 with the engine's error.
sqlite3_int64 FetchAll(sqlite3* db, const QByteArray& text, const Bindings& bindings)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &stmt, nullptr) != SQLITE_OK)
        return -1;
    for (const auto& [name, value] : bindings)
        sqlite3_bind_text(stmt, sqlite3_bind_parameter_index(stmt, name.constData()), value.constData(),
                          static_cast<int>(value.size()), SQLITE_STATIC);
    const int columns = sqlite3_column_count(stmt);
    sqlite3_int64 rows = 0;
    sqlite3_int64 touched = 0;  // keeps every read alive
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        ++rows;
        for (int i = 0; i < columns; ++i) {
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_INTEGER: touched += sqlite3_column_int64(stmt, i); break;
            case SQLITE_FLOAT: touched += static_cast<sqlite3_int64>(sqlite3_column_double(stmt, i)); break;
            case SQLITE_TEXT: {
                const unsigned char* s = sqlite3_column_text(stmt, i);
                const int n = sqlite3_column_bytes(stmt, i);
                touched += n + (n ? s[n - 1] : 0);
                break;
            }
            case SQLITE_BLOB:
                sqlite3_column_blob(stmt, i);
                touched += sqlite3_column_bytes(stmt, i);
                break;
            default: break;
            }
        }
    }
    benchmark::DoNotOptimize(touched);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? rows : -1;
}

void Floor(benchmark::State& state, const ListCase& c)
{
    sqlite3* db = nullptr;
    const QByteArray file = GeneratedDatabase(kRows).toUtf8();
    // The same engine settings and the same like as the connection, so only the fetching differs.
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
        || !Run(db, "pragma journal_mode=wal") || !Run(db, "pragma synchronous=normal")
        || RegisterFoldingLike(db) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    const QByteArray text = sql::ApplyDialect(c.statement).toUtf8();
    Bindings bindings;
    for (auto it = c.parameters.cbegin(); it != c.parameters.cend(); ++it)
        bindings.emplace_back(':' + it.key().toUtf8(), it.value().toString().toUtf8());

    sqlite3_int64 rows = 0;
    for (auto _ : state) {
        rows = FetchAll(db, text, bindings);
        if (rows < 0) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
    }
    state.counters["rows"] = static_cast<double>(rows);
    sqlite3_close(db);
}

// Registered before main runs, as the library's own BENCHMARK macro does.
[[maybe_unused]] const bool registered = [] {
    for (const ListCase& c : Cases()) {
        benchmark::RegisterBenchmark((c.name + "/ours").c_str(), Ours, c)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((c.name + "/floor").c_str(), Floor, c)->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
}  // namespace varnelo::bench
