/*
 * Checks the stored layout: the columns and their order in both tables, the names that older files
 * carry, and the length limits, which bookmarks no longer have while user names keep theirs.
 * OldDatabase builds a file in the older layout and shows that opening it migrates it once. The
 * migration keeps rows, ids, the id counter and any trigger added later. A newer schema, a failed
 * migration and a database without the bookmark table each leave the file byte for byte or table
 * for table as it was.
 */
#include "core/store/schema.h"
#include "core/store/sqltext.h"
#include "storefixture.h"
#include "support/olddatabase.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace varnelo;
using namespace varnelo::test;

namespace {

class Schema : public StoreFixture {
protected:
    QStringList columnsOf(QLatin1StringView table)
    {
        return column(QStringLiteral("pragma table_info(") + table + u')', QStringLiteral("name"));
    }
};

// The database a fresh installation creates has exactly the columns the constants name.
TEST_F(Schema, TheCreatedTablesHaveTheNamedColumnsInOrder)
{
    namespace B = schema::bookmark;
    namespace U = schema::user;
    // QStringList comparison checks order as well as membership.
    EXPECT_EQ(columnsOf(B::kTable),
              (QStringList{B::kId, B::kUser, B::kCategory, B::kSubcategory, B::kTitle, B::kAddress, B::kDescription,
                           B::kRating, B::kVisits, B::kVisited, B::kSubscribed, B::kMarked, B::kRight, B::kOther}));
    EXPECT_EQ(columnsOf(U::kTable), (QStringList{U::kName, U::kPassword}));
}

TEST_F(Schema, TheNamesAreTheDatabaseFileFormat)
{
    // The files of older installations carry these names: they must never change.
    EXPECT_EQ(QString(schema::bookmark::kTable), QStringLiteral("my_address"));
    EXPECT_EQ(QString(schema::bookmark::kCategory), QStringLiteral("main_name"));
    EXPECT_EQ(QString(schema::bookmark::kSubcategory), QStringLiteral("child_name"));
    EXPECT_EQ(QString(schema::user::kTable), QStringLiteral("dl_table"));
    // This is the same statement text the result-set tests use for the users table.
    EXPECT_EQ(sql::UsersStatement(), QStringLiteral("select qmruser, qmrpassword from dl_table"));
}

// Bookmark texts take any length; the user table keeps its limits.
TEST_F(Schema, BookmarkTextsTakeAnyLengthAndUserNamesKeepTheirLimit)
{
    // The address is 11 characters of javascript: plus 2089 of a, 2100 in all as checked below.
    // The title of 300 and the description of 500 must also come back whole.
    Row r{QStringLiteral("ann"), QStringLiteral("News"), QStringLiteral("Daily"), QString(300, u't'),
          QString(QStringLiteral("javascript:") + QString(2089, u'a'))};
    r.description = QString(500, u'd');
    const qint64 id = add(r);
    const QVariantMap key{{QStringLiteral("id"), id}};
    EXPECT_EQ(column(QStringLiteral("select name from my_address where id=:id"), QStringLiteral("name"), key),
              QStringList{r.title});
    EXPECT_EQ(column(QStringLiteral("select address from my_address where id=:id"), QStringLiteral("address"), key),
              QStringList{r.address});
    EXPECT_EQ(column(QStringLiteral("select bz from my_address where id=:id"), QStringLiteral("bz"), key),
              QStringList{r.description});
    EXPECT_EQ(r.address.size(), 2100);

    const QString addUser = sql::InsertUserStatement();
    // A name of 20 characters is accepted and one of 21 refused, so the user limit is 20.
    EXPECT_TRUE(db.execute(addUser, {{QStringLiteral("qmruser"), QString(20, u'u')}}).ok());
    EXPECT_FALSE(db.execute(addUser, {{QStringLiteral("qmruser"), QString(21, u'u')}}).ok());
    // A freshly created database already carries the current schema version.
    EXPECT_EQ(db.fetch(sql::SchemaVersionStatement(), {})->value(0, 0).toInt(), sql::CurrentSchemaVersion());
}

// A database from before the schema version, opened by this version.
class OldDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Ids with gaps, and a last row deleted: the counter is ahead of the highest id.
        WriteOldDatabase(file,
                         {QStringLiteral("insert into my_address (id, user, main_name, child_name, name, address, bz, "
                                         "mylevel, number, mytime, yndz, yncheck, ynright, other) values (3, 'ann', "
                                         "'News', 'Daily', 'Three', 'http://3', 'desc', 'AA', 4, "
                                         "'2026-01-02 10:00:00', 1, 0, 1, 'x')"),
                          QStringLiteral("insert into my_address (id, user, main_name, child_name, name, address) "
                                         "values (7, 'ann', 'News', 'Weekly', 'Seven', 'http://7')"),
                          QStringLiteral("insert into my_address (id, user, main_name, child_name, name, address) "
                                         "values (12, 'bob', 'Art', 'Old', 'Twelve', 'http://12')"),
                          QStringLiteral("insert into my_address (id, user, main_name, child_name, name, address) "
                                         "values (20, 'bob', 'Art', 'Old', 'Gone', 'http://20')"),
                          QStringLiteral("delete from my_address where id = 20")});
    }

    // Joins each row into one line with | between fields, and ifnull turns optional nulls into
    // empty fields. The three flag columns are joined without a separator, so 1, 0, 1 becomes 101.
    // Ordering by id makes the text comparable to before.
    QString everything(Connection& db)
    {
        const auto rows = db.fetch(
            QStringLiteral("select id || '|' || user || '|' || main_name || '|' || child_name || '|' || name || '|' || "
                           "address || '|' || ifnull(bz, '') || '|' || ifnull(mylevel, '') || '|' || "
                           "ifnull(number, '') || '|' || ifnull(mytime, '') || '|' || yndz || yncheck || ynright || "
                           "'|' || ifnull(other, '') from my_address order by id"),
            {});
        EXPECT_TRUE(rows.ok()) << rows.message().toStdString();
        QStringList out;
        for (int i = 0; rows.ok() && i < rows->rowCount(); ++i)
            out << rows->value(i, 0).toString();
        return out.join(u'\n');
    }

    // Lists every table and index from sqlite_master by type, then name, so extra or missing
    // objects show up in one string.
    static QString tablesAndIndexes(Connection& db)
    {
        const auto rows =
            db.fetch(QStringLiteral("select type || ' ' || name from sqlite_master order by type, name"), {});
        QStringList out;
        for (int i = 0; rows.ok() && i < rows->rowCount(); ++i)
            out << rows->value(i, 0).toString();
        return out.join(QStringLiteral(", "));
    }

    TestEnvironment env;
    const QString file = env.root() + QStringLiteral("old.mdb");
    // Rows 7 and 12 were inserted without optional columns. They are expected with empty fields
    // and flags 000, so the flags must read 0 rather than null, because a null would blank the
    // whole concatenated line.
    const QString before = QStringLiteral("3|ann|News|Daily|Three|http://3|desc|AA|4|2026-01-02 10:00:00|101|x\n"
                                          "7|ann|News|Weekly|Seven|http://7|||||000|\n"
                                          "12|bob|Art|Old|Twelve|http://12|||||000|");
};

TEST_F(OldDatabase, OpensOnceMigratedKeepingRowsIdsAndTheCounter)
{
    // The old file limits name to 100 characters, so the 300-character insert succeeding later
    // proves the migration lifted that limit.
    ASSERT_TRUE(QueryRaw(file, QStringLiteral("select sql from sqlite_master where name = 'my_address'"))
                    .toString()
                    .contains(QStringLiteral("check (length(name) <= 100)")));
    const QString longInsert = QStringLiteral("insert into my_address (user, main_name, child_name, name, address) "
                                              "values ('ann', 'News', 'Daily', :t, 'http://long')");
    const QVariantMap longTitle{{QStringLiteral("t"), QString(300, u't')}};

    Connection db;
    const Status opened = db.open(file);
    ASSERT_TRUE(opened.ok()) << opened.message().toStdString();
    EXPECT_EQ(db.fetch(sql::SchemaVersionStatement(), {})->value(0, 0).toInt(), sql::CurrentSchemaVersion());
    EXPECT_EQ(everything(db).toStdString(), before.toStdString());
    // sqlite_sequence exists because the id counter is kept; the old table had to keep it for the
    // next insert to skip deleted ids.
    EXPECT_EQ(tablesAndIndexes(db).toStdString(),
              std::string("index my_address_address, index my_address_list, index "
                          "my_address_name, index my_address_time, table dl_table, table "
                          "my_address, table sqlite_sequence"));
    ASSERT_TRUE(db.execute(longInsert, longTitle).ok());
    // The counter still stands at 20 from the deleted row, so the new row gets 21 rather than 13.
    EXPECT_EQ(db.fetch(QStringLiteral("select max(id) from my_address"), {})->value(0, 0).toInt(), 21);
    EXPECT_FALSE(db.execute(sql::InsertUserStatement(), {{QStringLiteral("qmruser"), QString(21, u'u')}}).ok());
    EXPECT_EQ(db.fetch(sql::UsersStatement(), {})->value(0, 0).toString(), QStringLiteral("ADMINISTER"));
    // A mark the migration would not leave standing: it builds the table anew, triggers and all.
    ASSERT_TRUE(db.execute(QStringLiteral("create trigger mark after delete on my_address begin select 1; end")).ok());
    db.close();

    // The trigger surviving a reopen shows the migrated file is not rebuilt again. The count of 4
    // is the three old rows plus the long-titled one.
    Connection again;
    ASSERT_TRUE(again.open(file).ok());
    EXPECT_EQ(
        again.fetch(QStringLiteral("select count(*) from sqlite_master where name = 'mark'"), {})->value(0, 0).toInt(),
        1);
    EXPECT_EQ(again.fetch(QStringLiteral("select count(*) from my_address"), {})->value(0, 0).toInt(), 4);
}

// Version 99 is above the current one, so open refuses with a message naming both versions. The
// unchanged bytes and the absent -wal file show nothing was written and write-ahead mode was not
// switched on.
TEST_F(OldDatabase, OneFromANewerVersionIsRefusedAndLeftUnchanged)
{
    ExecuteRaw(file, {QStringLiteral("pragma user_version = 99")});
    const QByteArray bytes = TestEnvironment::readFile(file);
    Connection db;
    const Status opened = db.open(file);
    EXPECT_FALSE(opened.ok());
    EXPECT_EQ(opened.message(), QStringLiteral("The database \"%1\" was made by a newer version of Varnelo (schema "
                                               "99; this version knows up to %2).")
                                    .arg(file)
                                    .arg(sql::CurrentSchemaVersion()));
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(TestEnvironment::readFile(file), bytes);
    EXPECT_FALSE(QFile::exists(file + QStringLiteral("-wal")));
}

// A database without the bookmark table is none of the program's: opening it adds nothing.
TEST(ForeignDatabase, IsOpenedWithoutAnyTableAddedOrVersionSet)
{
    TestEnvironment env;
    const QString file = env.root() + QStringLiteral("photos.db");
    // The inner scope destroys the connection before QueryRaw reads the file, so the check sees
    // what the open left behind.
    ExecuteRaw(file, {QStringLiteral("create table photos (id integer)")});
    {
        Connection db;
        ASSERT_TRUE(db.open(file).ok());
    }
    EXPECT_EQ(QueryRaw(file, QStringLiteral("select group_concat(name) from sqlite_master")).toString(),
              QStringLiteral("photos"));
    EXPECT_EQ(QueryRaw(file, sql::SchemaVersionStatement()).toInt(), 0);
}

// A bookmark table the migration cannot copy (one column short) leaves the file as it was.
TEST_F(OldDatabase, AFailedMigrationSaysWhyAndLeavesTheFileAsItWas)
{
    // Dropping other leaves the old table one column short, so copying it into the new layout
    // fails. The message names the missing column, and the file's bytes and user_version 0 show no
    // part of the migration was kept.
    ExecuteRaw(file, {QStringLiteral("alter table my_address drop column other")});
    const QByteArray bytes = TestEnvironment::readFile(file);
    Connection db;
    const Status opened = db.open(file);
    ASSERT_FALSE(opened.ok());
    EXPECT_TRUE(opened.message().startsWith(
        QStringLiteral("The database \"%1\" could not be brought up to schema %2 and was left as it was: ")
            .arg(file)
            .arg(sql::CurrentSchemaVersion())))
        << opened.message().toStdString();
    EXPECT_TRUE(opened.message().contains(QStringLiteral("other"))) << opened.message().toStdString();
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(TestEnvironment::readFile(file), bytes);
    EXPECT_EQ(QueryRaw(file, QStringLiteral("pragma user_version")).toInt(), 0);
}

}  // namespace
