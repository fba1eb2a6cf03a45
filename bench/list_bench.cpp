// Opening the bookmark lists through the result set ("ours") against the same statement run
// straight through SQLite ("floor"), which is the least any way of fetching the rows can cost.
#include "floor.h"
#include "generator.h"

#include "core/search/listqueries.h"
#include "core/store/connection.h"
#include "core/store/resultset.h"

#include <benchmark/benchmark.h>

#include <QVariantMap>

#include <string>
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
    const SortSetting sort;            // the default order, by rating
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
        {"Subcategories",
         SubcategoryListStatement(),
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

void Floor(benchmark::State& state, const ListCase& c)
{
    RunFloor(state, GeneratedDatabase(kRows), c.statement, c.parameters);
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
