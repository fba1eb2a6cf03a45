/*
 * Runs one prepared statement for many rows directly on the connection's engine handle. Each step
 * opens a "begin immediate" transaction if none is open, runs the row, and commits once the batch
 * reaches the connection's WriteBatch row count or age; it then sleeps so a waiting writer can
 * take the lock. All state lives in Native and is shared by every step. The statement must be
 * prepared before binding or stepping; commit(), which the destructor also calls, finalizes it and
 * commits the open batch.
 */
#include "core/store/bulkstatement.h"

#include "core/store/connection.h"
#include "core/store/enginefailure.h"
#include "core/store/sqltext.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QThread>
#include <sqlite3.h>

namespace varnelo {

namespace {

// After a batch the lock stays free this long, so that a writer waiting for it (polling every
// few milliseconds) gets in before the next batch.
constexpr unsigned long kHandOverMilliseconds = 12;

// Combines the engine's result code with the handle's latest message, so it must be called before
// another engine call replaces that message.
Status EngineError(sqlite3* handle, int rc)
{
    return makeError(EngineFailureInWords(rc, QString::fromUtf8(sqlite3_errmsg(handle))));
}

}  // namespace

// The handle is the connection's and is only borrowed. The statement is owned here until commit()
// finalizes it. scratch holds the UTF-8 of the text bound last.
struct BulkStatement::Native {
    sqlite3* handle = nullptr;
    sqlite3_stmt* statement = nullptr;
    bool inTransaction = false;
    int rowsInBatch = 0;
    int committedRows = 0;
    QElapsedTimer batchAge;
    QByteArray scratch;

    // Resets the row count and restarts the age timer, so a batch's age is measured from its own
    // begin.
    Status beginBatch()
    {
        // Immediate: the lock is waited for here, where the wait handler applies, and never
        // refused halfway through a batch.
        const int rc = sqlite3_exec(handle, "begin immediate", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return EngineError(handle, rc);
        inTransaction = true;
        rowsInBatch = 0;
        batchAge.start();
        return {};
    }

    // With no batch open this returns success, so calling commit() twice, or after a failure, is
    // harmless.
    Status commitBatch()
    {
        if (!inTransaction)
            return {};
        // Cleared before the commit is tried, so a failed commit is never retried and the next
        // step begins a fresh batch.
        inTransaction = false;
        const int rc = sqlite3_exec(handle, "commit", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            committedRows += rowsInBatch;
            rowsInBatch = 0;
            return {};
        }
        // The message is taken before the rollback overwrites it. The failed batch's rows are
        // dropped and committedRows stays as it was.
        const Status failed = EngineError(handle, rc);
        sqlite3_exec(handle, "rollback", nullptr, nullptr, nullptr);
        rowsInBatch = 0;
        return failed;
    }
};

// Nothing touches the database until prepare().
BulkStatement::BulkStatement(Connection& db) : native_(new Native), db_(db) {}

BulkStatement::~BulkStatement()
{
    (void)commit();
    delete native_;
}

Status BulkStatement::prepare(const QString& statement)
{
    // Read at prepare time; it is null when the connection is closed or is not backed by SQLite.
    native_->handle = db_.nativeHandle();
    if (!native_->handle)
        return makeError(QStringLiteral("The database is not open"));
    const QByteArray utf8 = sql::ApplyDialect(statement).toUtf8();
    if (sqlite3_prepare_v2(native_->handle, utf8.constData(), static_cast<int>(utf8.size()), &native_->statement,
                           nullptr)
        != SQLITE_OK)
        return makeError(QString::fromUtf8(sqlite3_errmsg(native_->handle)));
    return {};
}

// Without a prepared statement every bind is silently ignored.
void BulkStatement::bindText(int index, const QString& value)
{
    if (!native_->statement)
        return;
    native_->scratch = value.toUtf8();
    sqlite3_bind_text(native_->statement, index, native_->scratch.constData(),
                      static_cast<int>(native_->scratch.size()), SQLITE_TRANSIENT);
}

void BulkStatement::bindInteger(int index, qint64 value)
{
    if (native_->statement)
        sqlite3_bind_int64(native_->statement, index, value);
}

void BulkStatement::bindNull(int index)
{
    if (native_->statement)
        sqlite3_bind_null(native_->statement, index);
}

Status BulkStatement::step()
{
    if (!native_->statement)
        return makeError(QStringLiteral("The statement is not prepared"));
    if (!native_->inTransaction) {
        if (Status st = native_->beginBatch(); !st.ok()) {
            // Clears the bindings so the next row does not inherit this row's values.
            sqlite3_clear_bindings(native_->statement);
            return st;
        }
    }
    const int rc = sqlite3_step(native_->statement);
    Status result;
    // Only SQLITE_DONE counts as success, so a statement that yields a row is reported as a
    // failure.
    if (rc != SQLITE_DONE)
        result = EngineError(native_->handle, rc);
    // Reset and cleared on both paths, so the statement is ready for the next row even after an
    // error.
    sqlite3_reset(native_->statement);
    sqlite3_clear_bindings(native_->statement);
    if (!result.ok()) {
        // A full disk or a failed write takes back the whole batch with the row: what is open
        // then is no transaction, and the batch's rows are not stored.
        if (sqlite3_get_autocommit(native_->handle) != 0) {
            // If the engine still has a transaction open, the batch stays pending and its earlier
            // rows can still be committed.
            native_->inTransaction = false;
            native_->rowsInBatch = 0;
        }
        return result;
    }
    ++native_->rowsInBatch;
    const WriteBatch batch = db_.writeBatch();
    // For example, with WriteBatch rows 500 and milliseconds 2000, the 500th row commits, or an
    // earlier row does if 2 s have passed since the batch began.
    if (native_->rowsInBatch >= batch.rows || native_->batchAge.elapsed() >= batch.milliseconds) {
        if (Status st = native_->commitBatch(); !st.ok())
            return st;
        // The sleep follows only a successful commit.
        QThread::msleep(kHandOverMilliseconds);
    }
    return {};
}

int BulkStatement::committed() const
{
    // Rows in a batch not yet committed are not counted.
    return native_->committedRows;
}

Status BulkStatement::commit()
{
    if (native_->statement) {
        // Finalizing ends the statement, so another prepare() is needed before more rows can be
        // stepped.
        sqlite3_finalize(native_->statement);
        native_->statement = nullptr;
    }
    return native_->commitBatch();
}

}  // namespace varnelo
