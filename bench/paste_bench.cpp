// Pasting 10,000 cut or copied bookmarks in a 100,000-row database: the bookmark store moving
// them (cut) or adding copies of them (copy) into another subcategory, in one transaction
// ("ours"), against the bare engine running the same statement text in one transaction
// ("floor"). The copies are removed again outside the timing, so every round starts alike.
#include "generator.h"

#include "core/bookmarks/bookmarkstore.h"
#include "core/store/connection.h"
#include "core/store/sqltext.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>

namespace varnelo::bench {
namespace {

constexpr int kRows = 100'000;
constexpr int kPasted = 10'000;

// A fresh copy of the generated database for each run: the runs change it, and run in any order.
QString FreshPasteDatabase()
{
    const QString f = ScratchFolder().filePath(QStringLiteral("paste.mdb"));
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(f + QLatin1String(suffix));
    if (!QFile::copy(GeneratedDatabase(kRows), f))
        Abort(QStringLiteral("unable to copy the generated database"));
    return f;
}

// The first kPasted rows of the user holding most rows, as a cut or copy would remember them.
QList<qint64> PastedIds(const QString& file)
{
    Connection connection;
    if (const Status st = connection.open(file); !st.ok())
        Abort(st.message());
    const Result<RowTable> rows =
        connection.fetch(QStringLiteral("select id from my_address where user=:user order by id limit %1").arg(kPasted),
                         {{QStringLiteral("user"), UserName(0)}});
    if (!rows.ok() || rows->rowCount() != kPasted)
        Abort(QStringLiteral("the generated database has too few rows"));
    QList<qint64> out;
    for (int r = 0; r < rows->rowCount(); ++r)
        out << rows->value(r, 0).toLongLong();
    return out;
}

// Each round pastes into the other of two subcategories, so a cut always moves every row.
QString Target(qint64 round)
{
    return round % 2 ? QStringLiteral("Pasted A") : QStringLiteral("Pasted B");
}

const QString kTargetCategory = QStringLiteral("Pasted");
const char* const kRemoveCopies = "delete from my_address where main_name='Pasted'";

bool Run(sqlite3* db, const char* statement)
{
    return sqlite3_exec(db, statement, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void RemoveCopies(benchmark::State& state, Connection& connection)
{
    state.PauseTiming();
    if (const Status st = connection.execute(QString::fromLatin1(kRemoveCopies)); !st.ok())
        state.SkipWithError(qPrintable(st.message()));
    state.ResumeTiming();
}

void PasteOurs(benchmark::State& state, bool copy)
{
    const QString file = FreshPasteDatabase();
    const QList<qint64> ids = PastedIds(file);
    Connection connection;
    if (const Status st = connection.open(file); !st.ok()) {
        state.SkipWithError(qPrintable(st.message()));
        return;
    }
    BookmarkStore store(connection);
    qint64 round = 0;
    for (auto _ : state) {
        const QString target = Target(round++);
        const Result<int> pasted = copy ? store.copyBookmarks(UserName(0), ids, kTargetCategory, target)
                                        : store.moveBookmarks(UserName(0), ids, kTargetCategory, target);
        if (!pasted.ok() || *pasted != kPasted) {
            state.SkipWithError(pasted.ok() ? "not every row was pasted" : qPrintable(pasted.message()));
            break;
        }
        if (copy)
            RemoveCopies(state, connection);
    }
    state.counters["rows"] = kPasted;
}

void PasteFloor(benchmark::State& state, bool copy)
{
    const QString file = FreshPasteDatabase();
    const QList<qint64> ids = PastedIds(file);
    const QByteArray text = (copy ? sql::CopyBookmarksStatement(ids) : sql::MoveBookmarksStatement(ids)).toUtf8();
    const QByteArray user = UserName(0).toUtf8();
    const QByteArray category = kTargetCategory.toUtf8();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
        || !Run(db, "pragma journal_mode=wal") || !Run(db, "pragma synchronous=normal")) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    qint64 round = 0;
    for (auto _ : state) {
        const QByteArray target = Target(round++).toUtf8();
        sqlite3_stmt* stmt = nullptr;
        bool ok =
            Run(db, "begin")
            && sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &stmt, nullptr) == SQLITE_OK;
        if (ok) {
            sqlite3_bind_text(stmt, sqlite3_bind_parameter_index(stmt, ":user"), user.constData(),
                              static_cast<int>(user.size()), SQLITE_STATIC);
            sqlite3_bind_text(stmt, sqlite3_bind_parameter_index(stmt, ":main_name"), category.constData(),
                              static_cast<int>(category.size()), SQLITE_STATIC);
            sqlite3_bind_text(stmt, sqlite3_bind_parameter_index(stmt, ":child_name"), target.constData(),
                              static_cast<int>(target.size()), SQLITE_STATIC);
            ok = sqlite3_step(stmt) == SQLITE_DONE && sqlite3_changes(db) == kPasted;
        }
        sqlite3_finalize(stmt);
        ok = ok && Run(db, "commit");
        if (!ok) {
            state.SkipWithError(sqlite3_errmsg(db));
            Run(db, "rollback");
            break;
        }
        if (copy) {
            state.PauseTiming();
            Run(db, kRemoveCopies);
            state.ResumeTiming();
        }
    }
    state.counters["rows"] = kPasted;
    sqlite3_close(db);
}

// Registered before main runs, as the library's own BENCHMARK macro does.
[[maybe_unused]] const bool registered = [] {
    benchmark::RegisterBenchmark("PasteCut/ours", PasteOurs, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PasteCut/floor", PasteFloor, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PasteCopy/ours", PasteOurs, true)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PasteCopy/floor", PasteFloor, true)->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
}  // namespace varnelo::bench
