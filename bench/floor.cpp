/*
 * Measures the least a statement or a bulk insert can cost when run straight through the SQLite C
 * API, so the program's own paths have a floor to be compared with. RunFloor opens the file with
 * the connection's journal mode, sync level and text functions, then hands each iteration to
 * FetchAll, which prepares, binds by name, steps and reads every column. RunInsertFloor copies a
 * fresh empty database before each iteration with timing paused, then inserts all rows by position
 * through one statement in one transaction. EmptyDatabase builds its template once per process,
 * while FreshEmptyDatabase reuses a single target path, so each call replaces the previous copy.
 */
#include "floor.h"

#include "generator.h"

#include "core/store/connection.h"
#include "core/store/sqltext.h"
#include "core/store/textfunctions.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace varnelo::bench {
namespace {

// Reports success only for SQLITE_OK; callers read the reason afterwards through sqlite3_errmsg.
bool Run(sqlite3* db, const char* statement)
{
    return sqlite3_exec(db, statement, nullptr, nullptr, nullptr) == SQLITE_OK;
}

using Bindings = std::vector<std::pair<QByteArray, QByteArray>>;  // ":name", value

// One opening on the bare engine, reading every column the way a fetch must.
// Returns the row count, or -1 with the engine's error.
sqlite3_int64 FetchAll(sqlite3* db, const QByteArray& text, const Bindings& bindings)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &stmt, nullptr) != SQLITE_OK)
        return -1;
    // SQLITE_STATIC means the engine keeps pointers into the caller's byte arrays, so `bindings`
    // must outlive every step of this statement, which it does because RunFloor holds them for the
    // whole run.
    for (const auto& [name, value] : bindings)
        sqlite3_bind_text(stmt, sqlite3_bind_parameter_index(stmt, name.constData()), value.constData(),
                          static_cast<int>(value.size()), SQLITE_STATIC);
    const int columns = sqlite3_column_count(stmt);
    sqlite3_int64 rows = 0;
    // Each read is folded into this sum so that no column fetch is dead code.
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
                // Adding the last byte forces the text pointer to be dereferenced and not just
                // obtained; an empty string adds 0 and is never read past.
                touched += n + (n ? s[n - 1] : 0);
                break;
            }
            case SQLITE_BLOB:
                // Fetching the pointer makes the engine materialise the blob even though only its
                // length is added.
                sqlite3_column_blob(stmt, i);
                touched += sqlite3_column_bytes(stmt, i);
                break;
            default: break;
            }
        }
    }
    benchmark::DoNotOptimize(touched);
    sqlite3_finalize(stmt);
    // rc holds the first step result that was not a row; only SQLITE_DONE means every row was
    // read, so an error part-way gives -1 even after some rows.
    return rc == SQLITE_DONE ? rows : -1;
}

}  // namespace

void RunFloor(benchmark::State& state, const QString& file, const QString& statement, const QVariantMap& parameters)
{
    sqlite3* db = nullptr;
    // The same engine settings, like and collation as the connection, so only the fetching differs.
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
        || !Run(db, "pragma journal_mode=wal") || !Run(db, "pragma synchronous=normal")
        || RegisterTextFunctions(db) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    // Each parameter is bound as text under its key with ':' prepended, so the key "user" fills
    // ":user" in the statement.
    const QByteArray text = sql::ApplyDialect(statement).toUtf8();
    Bindings bindings;
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        bindings.emplace_back(':' + it.key().toUtf8(), it.value().toString().toUtf8());

    sqlite3_int64 rows = 0;
    // Preparing inside every iteration keeps the prepare cost in the timing, as each opening would
    // pay it.
    for (auto _ : state) {
        rows = FetchAll(db, text, bindings);
        if (rows < 0) {
            // The message is taken before the handle is closed, while it still describes the
            // failed step.
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
    }
    // Takes the count from the last iteration; it stays 0 if the state runs none.
    state.counters["rows"] = static_cast<double>(rows);
    sqlite3_close(db);
}

namespace {

QString EmptyDatabase()
{
    // The static is initialised once per process, so the schema is created a single time and later
    // calls copy the same file.
    static const QString file = [] {
        const QString f = ScratchFolder().filePath(QStringLiteral("empty.mdb"));
        if (const Status st = CreateDatabase(f); !st.ok())
            Abort(st.message());
        return f;
    }();
    return file;
}

}  // namespace

QString FreshEmptyDatabase()
{
    const QString target = ScratchFolder().filePath(QStringLiteral("target.mdb"));
    // QFile::copy does not overwrite, so the old target goes first; its WAL and shared-memory
    // files go too, or a leftover log could be applied to the fresh copy.
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(target + QLatin1String(suffix));
    if (!QFile::copy(EmptyDatabase(), target))
        Abort(QStringLiteral("unable to copy the empty database"));
    return target;
}

void RunInsertFloor(benchmark::State& state, const QString& statement, const std::vector<InsertRow>& rows)
{
    const QByteArray text = statement.toUtf8();
    for (auto _ : state) {
        // Copying and opening the file are kept out of the timing; only the inserts and the commit
        // count.
        state.PauseTiming();
        const QString file = FreshEmptyDatabase();
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
            || sqlite3_exec(db, "pragma journal_mode=wal", nullptr, nullptr, nullptr) != SQLITE_OK
            || sqlite3_exec(db, "pragma synchronous=normal", nullptr, nullptr, nullptr) != SQLITE_OK)
            Abort(QString::fromUtf8(sqlite3_errmsg(db)));
        state.ResumeTiming();

        sqlite3_stmt* stmt = nullptr;
        // All rows share one transaction, so the log is synced at the commit rather than once per
        // row.
        sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &stmt, nullptr);
        for (const InsertRow& row : rows) {
            for (size_t i = 0; i < row.size(); ++i) {
                // Parameters are numbered from 1, so row[0] fills ?1; a null array binds NULL,
                // while an empty non-null one binds empty text. SQLITE_TRANSIENT makes the engine
                // copy each value.
                const int index = static_cast<int>(i) + 1;
                if (row[i].isNull())
                    sqlite3_bind_null(stmt, index);
                else
                    sqlite3_bind_text(stmt, index, row[i].constData(), static_cast<int>(row[i].size()),
                                      SQLITE_TRANSIENT);
            }
            // A failed row stops this iteration's insert loop; the statement is still finalised
            // and the commit still runs below.
            if (sqlite3_step(stmt) != SQLITE_DONE) {
                state.SkipWithError(sqlite3_errmsg(db));
                break;
            }
            // Reset makes the statement reusable; the next row rebinds every index it has.
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);

        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    // Reports the size of the input, not a count of rows the engine confirmed.
    state.counters["rows"] = static_cast<double>(rows.size());
}

}  // namespace varnelo::bench
