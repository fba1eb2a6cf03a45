/*
 * Each Connection owns one named Qt SQLite connection, with its name taken from a shared atomic
 * counter. open checks the file, opens it with a busy timeout, proves it is a database by a first
 * read, switches to WAL with normal sync and registers case-folding text functions, closing again
 * if any step fails. execute rewrites a statement for the dialect and binds named parameters from
 * a map. CreateDatabase builds a new file with schema and initial user in one transaction,
 * deleting it on failure.
 */
#include "store/connection.h"

#include "store/sqltext.h"
#include "store/textfunctions.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <sqlite3.h>

namespace varnelo {
namespace {

// Shared by Connection and CreateDatabase, so names never repeat: the first Connection is A1#0,
// and a CreateDatabase call after it uses create#1.
QAtomicInt connectionCounter;

QString engineMessage(const QSqlError& error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    return text;
}

// With expect set, the first row's first column must equal it without regard to case; journal_mode
// answers with the mode in force, so any other mode fails.
Status runPragma(QSqlDatabase& db, const QString& statement, const QString& expect = QString())
{
    QSqlQuery q(db);
    if (!q.exec(statement))
        return makeError(engineMessage(q.lastError()));
    if (!expect.isEmpty() && (!q.next() || q.value(0).toString().compare(expect, Qt::CaseInsensitive) != 0))
        return makeError(QStringLiteral("The database could not be switched to %1 mode.").arg(expect));
    return {};
}

}  // namespace

Connection::Connection()
    : name_(QStringLiteral("A1#") + QString::number(connectionCounter.fetchAndAddRelaxed(1)))
{
}

Connection::~Connection()
{
    close();
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(name_, false);
}

bool Connection::isOpen() const
{
    // The registry is checked first, so a Connection that was never opened, or was closed, counts
    // as closed.
    return QSqlDatabase::contains(name_) && database().isOpen();
}

Status Connection::registerTextFunctions(QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return {};  // another engine folds case on its own
    // The handle's type name was checked before this cast; data() points at the sqlite3 pointer
    // itself, hence the double indirection.
    auto* raw = *static_cast<sqlite3* const*>(handle.data());
    if (!raw || RegisterFoldingLike(raw) != SQLITE_OK)
        return makeError(QStringLiteral("The text functions could not be registered with the database."));
    return {};
}

Status Connection::open(const QString& databaseFile)
{
    // An open Connection returns success at once, even when another path is passed.
    if (isOpen())
        return {};
    const QFileInfo info(databaseFile);
    if (!info.exists())
        return makeError(QStringLiteral("The database file \"%1\" does not exist.").arg(info.absoluteFilePath()));
    if (!info.isFile() || !info.isReadable())
        return makeError(QStringLiteral("The database file \"%1\" cannot be read.").arg(info.absoluteFilePath()));

    // A failed open leaves the name registered, so a retry reuses it instead of adding it twice.
    QSqlDatabase db = QSqlDatabase::contains(name_) ? database()
                                                     : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db.setDatabaseName(info.absoluteFilePath());
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        return makeError(engineMessage(db.lastError()));

    // The first read is where a file that is not a database shows itself.
    Status st = runPragma(db, QStringLiteral("select count(*) from sqlite_master"));
    if (st.ok())
        st = runPragma(db, QStringLiteral("pragma journal_mode=wal"), QStringLiteral("wal"));
    if (st.ok())
        st = runPragma(db, QStringLiteral("pragma synchronous=normal"));
    if (st.ok())
        st = registerTextFunctions(db);
    // The handle is closed but the name stays registered until close or the destructor removes it.
    if (!st.ok()) {
        db.close();
        return makeError(QStringLiteral("The database \"%1\" cannot be opened: %2")
                             .arg(info.absoluteFilePath(), st.message()));
    }
    file_ = info.absoluteFilePath();
    return {};
}

// The copy lives in its own block so it is destroyed before removeDatabase; Qt warns when a
// removed connection still has live handles.
void Connection::close()
{
    if (!QSqlDatabase::contains(name_))
        return;
    {
        QSqlDatabase db = database();
        db.close();
    }
    QSqlDatabase::removeDatabase(name_);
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
    if (!q.prepare(text))
        return makeError(engineMessage(q.lastError()));
    // Names come from the rewritten text; a name missing from the map binds an invalid QVariant,
    // which Qt binds as NULL.
    for (const QString& name : sql::ParameterNames(text))
        q.bindValue(u':' + name, parameters.value(name));
    if (!q.exec())
        return makeError(engineMessage(q.lastError()));
    return {};
}

Status CreateDatabase(const QString& file)
{
    // An existing file, database or not, is left untouched and reported as success.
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
            bool ok = db.transaction();
            // Once ok is false, the && chain skips every later statement, the prepare and the
            // commit.
            for (const QString& statement : sql::SchemaStatements())
                ok = ok && q.exec(statement);
            ok = ok && q.prepare(sql::InsertUserStatement());
            if (ok) {
                q.bindValue(QStringLiteral(":qmruser"), QStringLiteral("ADMINISTER"));
                q.bindValue(QStringLiteral(":qmrpassword"), QString(QLatin1String("")));
                ok = q.exec();
            }
            ok = ok && db.commit();
            // The query's error is preferred when it has one, otherwise the database's, as for a
            // failed transaction or commit.
            if (!ok)
                result = makeError(engineMessage(q.lastError().isValid() ? q.lastError() : db.lastError()));
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!result.ok())
        QFile::remove(file);  // a half-made database must not pass for an installation
    return result.ok() ? result
                       : Status(makeError(QStringLiteral("The database \"%1\" could not be created: %2")
                                              .arg(file, result.message())));
}

}  // namespace varnelo
