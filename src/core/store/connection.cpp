/*
 * Wraps one uniquely named Qt SQL connection to a database file. open() checks the file and picks
 * read-only or writable access, installs a polling busy handler, refuses newer schemas, migrates
 * older ones in one transaction, then switches to the write-ahead log and registers the text
 * functions. fetch calls run on the raw SQLite handle with cached prepared statements when the
 * driver provides one, and through QSqlQuery otherwise; execute always uses QSqlQuery.
 * CreateDatabase builds a new file with the schema and an administrator user.
 */
#include "core/store/connection.h"

#include "core/store/enginefailure.h"
#include "core/store/preparedstatements.h"
#include "core/store/schema.h"
#include "core/store/sqltext.h"
#include "core/store/textfunctions.h"

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <QVariant>
#include <sqlite3.h>

namespace varnelo {

// Passed to the engine as the busy handler's context. It lives as long as the Connection, and the
// handler reads it on every retry.
struct Connection::WriteWait {
    std::function<void()> observer;
    QElapsedTimer waited;
    int limitMilliseconds = Connection::kWriteWaitMilliseconds;
};

namespace {

// Numbers both the "db#" connections and CreateDatabase's temporary "create#" ones, so no two
// names collide in Qt's connection registry.
QAtomicInt connectionCounter;

// A bulk writer leaves the lock free only for a moment between two batches: the lock is tried
// every few milliseconds rather than at the engine's own growing intervals.
constexpr int kLockPollMilliseconds = 4;

// On attempt 0 the timer starts and the observer is told once per wait. Returning 0 gives up, and
// the statement fails as busy; returning 1 retries after a 4 ms sleep. For example, a 2000 ms
// limit means roughly 500 polls. The limit is read on every attempt.
int WaitForOtherWriter(void* context, int attempt)
{
    auto* wait = static_cast<Connection::WriteWait*>(context);
    if (attempt == 0) {
        wait->waited.start();
        if (wait->observer)
            wait->observer();
    }
    if (wait->waited.elapsed() >= wait->limitMilliseconds)
        return 0;
    sqlite3_sleep(kLockPollMilliseconds);
    return 1;
}

// The engine's reason for a failed statement, in words where a person can act on it.
QString FailureText(const QSqlError& error, const QString& engineText)
{
    // The native error code is text; only when it parses as a number is it put into words,
    // otherwise the engine's text is returned as it is.
    bool isCode = false;
    const int code = error.nativeErrorCode().toInt(&isCode);
    return isCode ? WriteFailureInWords(code, engineText) : engineText;
}

QString engineMessage(const QSqlError& error)
{
    // The engine's own text is preferred, and the driver's text is the fallback when that is
    // empty.
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    return text;
}

Status runPragma(QSqlDatabase& db, const QString& statement, const QString& expect = QString())
{
    QSqlQuery q(db);
    if (!q.exec(statement))
        return makeError(engineMessage(q.lastError()));
    // The first column of the first row is compared case-insensitively; with no expected value
    // only the statement's success is checked.
    if (!expect.isEmpty() && (!q.next() || q.value(0).toString().compare(expect, Qt::CaseInsensitive) != 0))
        return makeError(QStringLiteral("The database could not be switched to %1 mode.").arg(expect));
    return {};
}

// Runs one statement with the driver and leaves nothing open behind it.
Status runStatement(QSqlDatabase& db, const QString& statement)
{
    // The query is destroyed on return, which ends the statement.
    QSqlQuery q(db);
    if (!q.exec(statement))
        return makeError(engineMessage(q.lastError()));
    return {};
}

// The first column of the first row as a number.
Result<int> readNumber(QSqlDatabase& db, const QString& statement)
{
    QSqlQuery q(db);
    if (!q.exec(statement))
        return makeError(engineMessage(q.lastError()));
    // An empty result is reported with the statement's own text; a value that is not a number
    // reads as 0.
    if (!q.next())
        return makeError(q.lastError().isValid() ? engineMessage(q.lastError())
                                                 : QStringLiteral("\"%1\" gave no answer.").arg(statement));
    return q.value(0).toInt();
}

// Runs the steps from the database's version up to the current one in one transaction: a step
// that fails takes back every one before it, so the file stays as it was.
Status migrate(QSqlDatabase& db)
{
    // Taking the write lock first: another program that got there before has done the work.
    if (Status st = runStatement(db, QStringLiteral("begin immediate")); !st.ok())
        return st;
    // The version is read only after the write lock is held, so a migration another program has
    // already finished is seen here and skipped.
    auto steps = [&db]() -> Status {
        const Result<int> version = readNumber(db, sql::SchemaVersionStatement());
        if (!version.ok())
            return version.error();
        if (version.value() >= sql::CurrentSchemaVersion())
            return {};
        // A database without the bookmark table is none of ours and is left alone.
        const Result<int> bookmarks = readNumber(db, sql::TableExistsStatement(schema::bookmark::kTable));
        if (!bookmarks.ok())
            return bookmarks.error();
        // Nothing is written, not even the version, so the commit that follows is empty.
        if (bookmarks.value() == 0)
            return {};
        // Migrations at or below the stored version are skipped. For example, with version 3 and
        // current 5, the steps for 4 and 5 run.
        for (const sql::Migration& migration : sql::Migrations()) {
            if (migration.version <= version.value())
                continue;
            for (const QString& statement : migration.statements)
                if (Status st = runStatement(db, statement); !st.ok())
                    return st;
        }
        return runStatement(db, sql::SetSchemaVersionStatement(sql::CurrentSchemaVersion()));
    };
    Status st = steps();
    if (st.ok())
        st = runStatement(db, QStringLiteral("commit"));
    // A failed commit also rolls back; the rollback's own result is ignored so the first error is
    // the one returned.
    if (!st.ok())
        (void)runStatement(db, QStringLiteral("rollback"));
    return st;
}

// Only a driver whose handle's type name is "sqlite3*" gives a handle; any other yields null,
// which sends fetches down the generic path.
sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.data());
}

// Bool and every integer type bind as 64-bit integers, and floats bind as doubles. Anything else
// binds as its string form, copied by the engine because of SQLITE_TRANSIENT.
int bindValue(sqlite3_stmt* statement, int index, const QVariant& value)
{
    if (value.isNull())
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return sqlite3_bind_double(statement, index, value.toDouble());
    default: {
        const QByteArray utf8 = value.toString().toUtf8();
        return sqlite3_bind_text(statement, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    }
    }
}

// Where the wanted columns stand among the statement's; every column when none is named.
Result<QList<int>> ColumnsRead(const QStringList& names, const QStringList& wanted)
{
    // The requested order is kept and a name may repeat. An unknown name fails the whole fetch.
    QList<int> read;
    if (wanted.isEmpty()) {
        for (int i = 0; i < names.size(); ++i)
            read << i;
        return read;
    }
    for (const QString& column : wanted) {
        const int i = static_cast<int>(names.indexOf(column));
        if (i < 0)
            return makeError(QStringLiteral("The statement gives no column \"%1\".").arg(column));
        read << i;
    }
    return read;
}

// Straight through the engine: the rows go from its buffers into the table without a copy
// in between, which is most of what a list costs to open.
Result<RowTable> fetchSqlite(sqlite3* handle, PreparedStatements& prepared, const QString& text,
                             const QVariantMap& parameters, int maxRows, const QStringList& onlyColumns)
{
    const QByteArray utf8 = text.toUtf8();
    int prepareResult = SQLITE_OK;
    // Statements are cached by their UTF-8 text. GiveBack returns the statement to the cache on
    // every exit, errors included.
    sqlite3_stmt* statement = prepared.take(handle, utf8, prepareResult);
    if (!statement)
        return makeError(QString::fromUtf8(sqlite3_errmsg(handle)));
    struct GiveBack {
        PreparedStatements& kept;
        const QByteArray& text;
        sqlite3_stmt* s;
        ~GiveBack() { kept.giveBack(text, s); }
    } giveBack{prepared, utf8, statement};

    for (const QString& name : sql::ParameterNames(text)) {
        // A parameter the map lacks binds as null, and a name the engine does not find (index 0)
        // is skipped.
        const int index = sqlite3_bind_parameter_index(statement, (u':' + name).toUtf8().constData());
        if (index > 0 && bindValue(statement, index, parameters.value(name)) != SQLITE_OK)
            return makeError(QString::fromUtf8(sqlite3_errmsg(handle)));
    }

    QStringList names;
    for (int i = 0; i < sqlite3_column_count(statement); ++i)
        names << QString::fromUtf8(sqlite3_column_name(statement, i));
    const Result<QList<int>> read = ColumnsRead(names, onlyColumns);
    if (!read)
        return read.error();
    // Columns are named as the caller asked, or as the statement names them when nothing was asked
    // for.
    RowTable rows(onlyColumns.isEmpty() ? names : onlyColumns);
    int rc = SQLITE_DONE;
    // The row limit is checked before stepping, so with maxRows 2 only two steps run. 0 reads
    // nothing and a negative limit reads every row.
    for (int count = 0; (maxRows < 0 || count < maxRows) && (rc = sqlite3_step(statement)) == SQLITE_ROW; ++count) {
        for (const int i : *read) {
            // The type is taken cell by cell; text and any other type are added as the engine's
            // bytes.
            switch (sqlite3_column_type(statement, i)) {
            case SQLITE_INTEGER: rows.addInteger(sqlite3_column_int64(statement, i)); break;
            case SQLITE_FLOAT: rows.addReal(sqlite3_column_double(statement, i)); break;
            case SQLITE_NULL: rows.addNull(); break;
            default: {
                const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                rows.addText(bytes, sqlite3_column_bytes(statement, i));
            }
            }
        }
    }
    // Stopping at the row limit leaves SQLITE_ROW, which is not an error.
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        return makeError(QString::fromUtf8(sqlite3_errmsg(handle)));
    return rows;
}

// Binds the statement's own parameters; names it does not use are left out.
void bindNamed(QSqlQuery& q, const QString& text, const QVariantMap& parameters)
{
    // The names come from the statement's text; a name the map lacks binds a null value.
    for (const QString& name : sql::ParameterNames(text))
        q.bindValue(u':' + name, parameters.value(name));
}

Result<RowTable> fetchGeneric(const QSqlDatabase& db, const QString& text, const QVariantMap& parameters, int maxRows,
                              const QStringList& onlyColumns)
{
    QSqlQuery q(db);
    // Forward-only, so the driver does not keep rows already read.
    q.setForwardOnly(true);
    if (!q.prepare(text))
        return makeError(engineMessage(q.lastError()));
    bindNamed(q, text, parameters);
    if (!q.exec())
        return makeError(engineMessage(q.lastError()));
    const QSqlRecord record = q.record();
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    const Result<QList<int>> read = ColumnsRead(names, onlyColumns);
    if (!read)
        return read.error();
    RowTable rows(onlyColumns.isEmpty() ? names : onlyColumns);
    for (int count = 0; (maxRows < 0 || count < maxRows) && q.next(); ++count)
        for (const int i : *read)
            rows.addValue(q.value(i));
    // q.next() also returns false on an error, which is told apart from the end of the rows here.
    if (q.lastError().isValid())
        return makeError(engineMessage(q.lastError()));
    return rows;
}

}  // namespace

Result<RowTable> Connection::fetch(const QString& statement, const QVariantMap& parameters) const
{
    // -1 means no row limit.
    return fetch(statement, parameters, -1);
}

Result<RowTable> Connection::fetch(const QString& statement, const QVariantMap& parameters, int maxRows) const
{
    return fetchColumns(statement, parameters, {}, maxRows);
}

Result<RowTable> Connection::fetchColumns(const QString& statement, const QVariantMap& parameters,
                                          const QStringList& columns, int maxRows) const
{
    if (!isOpen())
        return makeError(QStringLiteral("The database is not open."));
    const QSqlDatabase db = database();
    // The dialect is applied first, so the parameter names are read from the text that actually
    // runs.
    const QString text = sql::ApplyDialect(statement);
    if (sqlite3* handle = sqliteHandle(db))
        return fetchSqlite(handle, *prepared_, text, parameters, maxRows, columns);
    return fetchGeneric(db, text, parameters, maxRows, columns);
}

// Only the connection's name is fixed here; nothing is registered or opened until open().
Connection::Connection()
    : name_(QStringLiteral("db#") + QString::number(connectionCounter.fetchAndAddRelaxed(1))),
      prepared_(std::make_unique<PreparedStatements>()), wait_(std::make_unique<WriteWait>())
{
}

void Connection::setWaitObserver(std::function<void()> observer)
{
    // Called at the start of each wait for another writer, on the thread that runs the statement.
    wait_->observer = std::move(observer);
}

QString Connection::unfinishedLogMessage(const QString& databaseFile)
{
    return QStringLiteral("The database \"%1\" holds changes that a program which did not close it left in \"%1-wal\", "
                          "and they cannot be read where the database cannot be written. Open the database once "
                          "where it can be written (the program folder and the file writable), then try again.")
        .arg(databaseFile);
}

// Takes effect at once, even for a wait in progress, since the handler reads the limit on every
// attempt.
void Connection::setWriteWaitMilliseconds(int milliseconds)
{
    wait_->limitMilliseconds = milliseconds;
}

int Connection::writeWaitMilliseconds() const
{
    return wait_->limitMilliseconds;
}

Connection::~Connection()
{
    close();
}

sqlite3* Connection::nativeHandle() const
{
    return sqliteHandle(database());
}

QSqlDatabase Connection::database() const
{
    // false keeps Qt from opening the connection as a side effect of looking it up.
    return QSqlDatabase::database(name_, false);
}

bool Connection::isOpen() const
{
    // The name must be registered first, since close() removes it.
    return QSqlDatabase::contains(name_) && database().isOpen();
}

Status Connection::registerTextFunctions(QSqlDatabase& db)
{
    sqlite3* raw = sqliteHandle(db);
    // Without a SQLite handle this reports success and registers nothing.
    if (!raw)
        return {};  // another engine folds case on its own
    if (RegisterTextFunctions(raw) != SQLITE_OK)
        return makeError(QStringLiteral("The text functions could not be registered with the database."));
    return {};
}

namespace {

// A file address the engine opens with the given query: `mode=ro` reads beside a writer, and
// `immutable=1` reads where not even the engine's shared-memory file can be made.
QString ReadOnlyAddress(const QString& file, const QString& query)
{
    // The file is turned into an encoded file URL; the engine reads it as a URL only with
    // QSQLITE_OPEN_URI.
    return QString(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded) + u'?' + query);
}

}  // namespace

Status Connection::open(const QString& databaseFile, Access access)
{
    // An open connection returns success even when a different file is asked for.
    if (isOpen())
        return {};
    const QFileInfo info(databaseFile);
    if (!info.exists())
        return makeError(QStringLiteral("The database file \"%1\" does not exist.").arg(info.absoluteFilePath()));
    if (!info.isFile() || !info.isReadable())
        return makeError(QStringLiteral("The database file \"%1\" cannot be read.").arg(info.absoluteFilePath()));
    // The folder is checked too, because the engine creates its journal files beside the database.
    const bool readOnly =
        access == Access::ReadOnly || !info.isWritable() || !QFileInfo(info.absolutePath()).isWritable();

    // A name already registered after a failed open is reused rather than added again.
    QSqlDatabase db =
        QSqlDatabase::contains(name_) ? database() : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    const QString waiting = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kWriteWaitMilliseconds);
    auto openAs = [&](const QString& query) -> Status {
        if (query.isEmpty()) {
            db.setDatabaseName(info.absoluteFilePath());
            db.setConnectOptions(waiting);
        } else {
            db.setDatabaseName(ReadOnlyAddress(info.absoluteFilePath(), query));
            db.setConnectOptions(waiting + QStringLiteral(";QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        }
        if (!db.open())
            return makeError(engineMessage(db.lastError()));
        // Installing a busy handler replaces the QSQLITE_BUSY_TIMEOUT set in the options, so waits
        // follow WaitForOtherWriter.
        if (sqlite3* handle = sqliteHandle(db))
            sqlite3_busy_handler(handle, &WaitForOtherWriter, wait_.get());
        // The first read is where a file that is not a database shows itself.
        return runPragma(db, QStringLiteral("select count(*) from sqlite_master"));
    };
    // The order of tries is read-only ("mode=ro") first, then "immutable=1" only if that fails and
    // no log holds changes; writable access is tried once.
    Status st = openAs(readOnly ? QStringLiteral("mode=ro") : QString());
    if (!st.ok() && readOnly) {
        db.close();
        // `immutable=1` reads the file alone: changes that a program which did not close the
        // database left in its write-ahead log would be missing without a word.
        const QFileInfo log(info.absoluteFilePath() + QStringLiteral("-wal"));
        if (log.exists() && log.size() > 0)
            return makeError(unfinishedLogMessage(info.absoluteFilePath()));
        st = openAs(QStringLiteral("immutable=1"));
    }
    // Returns the plain error only when nothing opened; a file that opened but failed its first
    // read falls through to the wrapped error below.
    if (!st.ok() && !db.isOpen())
        return st;
    const Result<int> version = st.ok() ? readNumber(db, sql::SchemaVersionStatement()) : Result<int>(st.error());
    if (!version.ok())
        st = version.error();
    // A newer program's database is refused before anything, the journal mode too, is written.
    if (st.ok() && version.value() > sql::CurrentSchemaVersion()) {
        db.close();
        return makeError(QStringLiteral("The database \"%1\" was made by a newer version of Varnelo (schema %2; "
                                        "this version knows up to %3).")
                             .arg(info.absoluteFilePath())
                             .arg(version.value())
                             .arg(sql::CurrentSchemaVersion()));
    }
    // A read-only file cannot be migrated, so an older schema is refused rather than read.
    if (st.ok() && readOnly && version.value() < sql::CurrentSchemaVersion())
        st = makeError(QString(readOnlyMessage()
                               + QStringLiteral(", and the database needs to be brought up to "
                                                "this version's schema")));
    // The migration runs before the switch to the write-ahead log: a failed one then leaves the
    // file byte for byte as it was.
    if (st.ok() && version.value() < sql::CurrentSchemaVersion()) {
        if (Status migrated = migrate(db); !migrated.ok()) {
            db.close();
            return makeError(QStringLiteral("The database \"%1\" could not be brought up to schema %2 and was left "
                                            "as it was: %3")
                                 .arg(info.absoluteFilePath())
                                 .arg(sql::CurrentSchemaVersion())
                                 .arg(migrated.message()));
        }
    }
    if (st.ok() && !readOnly)
        st = runPragma(db, QStringLiteral("pragma journal_mode=wal"), QStringLiteral("wal"));
    if (st.ok() && !readOnly)
        st = runPragma(db, QStringLiteral("pragma synchronous=normal"));
    if (st.ok())
        st = registerTextFunctions(db);
    if (!st.ok()) {
        db.close();
        return makeError(
            QStringLiteral("The database \"%1\" cannot be opened: %2").arg(info.absoluteFilePath(), st.message()));
    }
    // The file and access are recorded only after every step succeeded.
    file_ = info.absoluteFilePath();
    readOnly_ = readOnly;
    return {};
}

void Connection::close()
{
    if (!QSqlDatabase::contains(name_))
        return;
    // Cached statements are finalized before the handle closes, since the engine refuses to close
    // a handle with statements still open.
    prepared_->clear();
    {
        // The copy is scoped so that no QSqlDatabase object is still alive when the name is
        // removed.
        QSqlDatabase db = database();
        db.close();
    }
    QSqlDatabase::removeDatabase(name_);
    readOnly_ = false;
}

Status Connection::execute(const QString& statement)
{
    return execute(statement, {});
}

Status Connection::execute(const QString& statement, const QVariantMap& parameters)
{
    if (!isOpen())
        return makeError(QStringLiteral("The database is not open."));
    QSqlQuery q(database());
    const QString text = sql::ApplyDialect(statement);
    // Failures are put into words through the engine's native code where it gives one.
    if (!q.prepare(text))
        return makeError(FailureText(q.lastError(), engineMessage(q.lastError())));
    bindNamed(q, text, parameters);
    if (!q.exec())
        return makeError(FailureText(q.lastError(), engineMessage(q.lastError())));
    return {};
}

Status CreateDatabase(const QString& file)
{
    // An existing file, whatever it holds, is left untouched and counts as success.
    if (QFileInfo::exists(file))
        return {};
    const QString name = QStringLiteral("create#") + QString::number(connectionCounter.fetchAndAddRelaxed(1));
    Status result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (!db.open()) {
            result = makeError(engineMessage(db.lastError()));
        } else {
            QSqlQuery q(db);
            // Each step runs only if every step before it succeeded, and everything is in one
            // transaction. The administrator gets an empty password.
            bool ok = db.transaction();
            for (const QString& statement : sql::SchemaStatements())
                ok = ok && q.exec(statement);
            ok = ok && q.exec(sql::SetSchemaVersionStatement(sql::CurrentSchemaVersion()));
            ok = ok && q.prepare(sql::InsertUserStatement());
            if (ok) {
                q.bindValue(u':' + schema::user::kName, QString(schema::user::kAdministrator));
                q.bindValue(u':' + schema::user::kPassword, QString(QLatin1String("")));
                ok = q.exec();
            }
            ok = ok && db.commit();
            if (!ok)
                result = makeError(engineMessage(q.lastError().isValid() ? q.lastError() : db.lastError()));
            // The query is finished before the close so that no statement remains open on the
            // handle.
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!result.ok())
        QFile::remove(file);  // a half-made database must not pass for an installation
    else                      // passwords and bookmarks are nobody else's; the engine's journal files take this mode
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return result.ok() ? result
                       : Status(makeError(
                           QStringLiteral("The database \"%1\" could not be created: %2").arg(file, result.message())));
}

}  // namespace varnelo
