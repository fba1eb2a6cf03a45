#include "core/store/bulkstatement.h"

#include "core/store/connection.h"
#include "core/store/enginefailure.h"
#include "core/store/sqltext.h"

#include <QByteArray>
#include <sqlite3.h>

namespace varnelo {

struct BulkStatement::Native {
    sqlite3* handle = nullptr;
    sqlite3_stmt* statement = nullptr;
    bool inTransaction = false;
    QByteArray scratch;
};

BulkStatement::BulkStatement(Connection& db) : native_(new Native), db_(db) {}

BulkStatement::~BulkStatement()
{
    (void)commit();
    delete native_;
}

Status BulkStatement::prepare(const QString& statement)
{
    native_->handle = db_.nativeHandle();
    if (!native_->handle)
        return makeError(QStringLiteral("The database is not open"));
    if (sqlite3_exec(native_->handle, "begin", nullptr, nullptr, nullptr) != SQLITE_OK)
        return makeError(QString::fromUtf8(sqlite3_errmsg(native_->handle)));
    native_->inTransaction = true;
    const QByteArray utf8 = sql::ApplyDialect(statement).toUtf8();
    if (sqlite3_prepare_v2(native_->handle, utf8.constData(), static_cast<int>(utf8.size()), &native_->statement,
                           nullptr)
        != SQLITE_OK)
        return makeError(QString::fromUtf8(sqlite3_errmsg(native_->handle)));
    return {};
}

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
    const int rc = sqlite3_step(native_->statement);
    Status result;
    if (rc != SQLITE_DONE)
        result = makeError(EngineFailureInWords(rc, QString::fromUtf8(sqlite3_errmsg(native_->handle))));
    sqlite3_reset(native_->statement);
    sqlite3_clear_bindings(native_->statement);
    return result;
}

Status BulkStatement::commit()
{
    if (native_->statement) {
        sqlite3_finalize(native_->statement);
        native_->statement = nullptr;
    }
    if (!native_->inTransaction)
        return {};
    native_->inTransaction = false;
    const int rc = sqlite3_exec(native_->handle, "commit", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        return {};
    const QString reason = EngineFailureInWords(rc, QString::fromUtf8(sqlite3_errmsg(native_->handle)));
    sqlite3_exec(native_->handle, "rollback", nullptr, nullptr, nullptr);
    return makeError(reason);
}

}  // namespace varnelo
