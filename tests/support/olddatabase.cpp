/*
 * Reaches test database files through Qt's SQLite driver directly instead of the program's
 * connection. WithRawConnection opens the file under a connection name used only once, hands it to
 * a callback and removes the connection afterwards. ExecuteRaw and QueryRaw both build on it.
 * WriteOldDatabase runs the fixed schema, index and administrator statements through ExecuteRaw,
 * followed by the caller's own statements.
 */
#include "support/olddatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace varnelo::test {
namespace {

// Opens the file in a connection of its own for the duration of `work`.
template <class Work>
void WithRawConnection(const QString& file, Work work)
{
    // The counter gives every connection a new name, raw#1, raw#2 and so on, so addDatabase never
    // replaces a connection that is still registered.
    static int counter = 0;
    const QString name = QStringLiteral("raw#") + QString::number(++counter);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        // EXPECT rather than ASSERT, so work still runs after a failed open and its own checks
        // report the failures.
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        work(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

}  // namespace

void ExecuteRaw(const QString& file, const QStringList& statements)
{
    WithRawConnection(file, [&statements](QSqlDatabase& db) {
        // Each statement gets its own query, and a failing one is reported while the rest still
        // run.
        for (const QString& statement : statements) {
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(statement)) << q.lastError().text().toStdString() << "\n" << statement.toStdString();
        }
    });
}

QVariant QueryRaw(const QString& file, const QString& statement)
{
    QVariant value;
    WithRawConnection(file, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(statement)) << q.lastError().text().toStdString() << "\n" << statement.toStdString();
        // Only the first column of the first row is kept, and with no row the value stays a null
        // QVariant.
        if (q.next())
            value = q.value(0);
    });
    return value;
}

// The caller's statements run after the fixed list, so they find the tables and the administrator
// row already there. Running this on an existing file keeps its tables through "if not exists",
// but the insert adds one more administrator row each time.
void WriteOldDatabase(const QString& file, const QStringList& statements)
{
    // The statement texts of those versions, letter for letter.
    ExecuteRaw(file,
               QStringList{
                   QStringLiteral(
                       "create table if not exists my_address (id integer primary key autoincrement, user varchar(20) "
                       "not null check (length(user) <= 20), main_name varchar(60) not null check (length(main_name) "
                       "<= 60), child_name varchar(50) not null check (length(child_name) <= 50), name varchar(100) "
                       "not null check (length(name) <= 100), address varchar(200) not null check (length(address) "
                       "<= 200), bz varchar(80) check (length(bz) <= 80), mylevel varchar(20) check (length(mylevel) "
                       "<= 20), number integer, mytime datetime, yndz integer default 0, yncheck integer default 0, "
                       "ynright integer default 0, other varchar(20) check (length(other) <= 20))"),
                   QStringLiteral("create table if not exists dl_table (qmruser varchar(20) check (length(qmruser) <= "
                                  "20), qmrpassword varchar(20) check (length(qmrpassword) <= 20))"),
                   QStringLiteral("create index if not exists my_address_list on my_address (user, main_name, "
                                  "child_name)"),
                   QStringLiteral("create index if not exists my_address_name on my_address (user, name)"),
                   QStringLiteral("create index if not exists my_address_address on my_address (user, address)"),
                   QStringLiteral("create index if not exists my_address_time on my_address (user, mytime)"),
                   QStringLiteral("insert into dl_table (qmruser, qmrpassword) values ('ADMINISTER', '')"),
               } + statements);
}

}  // namespace varnelo::test
