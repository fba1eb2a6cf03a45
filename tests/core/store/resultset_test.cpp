/*
 * Tests a ResultSet that sits on an open Connection and reads, edits and appends rows of a
 * statement, plus how Connection::open treats missing, foreign and valid files. The fixture adds
 * three bookmarks, and openAll shows the order of calls a set needs: setStatement, then
 * setParameter, then open. Edits go through setValue and are then either written by post or
 * dropped by cancel. Some tests watch the set's signals with QSignalSpy to check when connected
 * controls are told of moves and new rows.
 */
#include "core/store/resultset.h"

#include "core/search/listqueries.h"
#include "storefixture.h"
#include "support/refusal.h"

#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// Each test starts with three rows for user ann, titled one, two and three, in that order. Later
// queries by id=2 and the appended id 4 rely on them getting ids 1, 2 and 3.
class ResultSetTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        for (const char* t : {"one", "two", "three"})
            add({QStringLiteral("ann"), QStringLiteral("c"), QStringLiteral("s"), QString::fromLatin1(t),
                 QStringLiteral("http://") + QString::fromLatin1(t)});
    }

    // The :user placeholder is bound by setParameter before open. Ordering by id makes a walk
    // follow insertion order. EXPECT_TRUE is used because gtest allows ASSERT_* only in functions
    // that return void.
    std::unique_ptr<ResultSet> openAll()
    {
        auto set = std::make_unique<ResultSet>(db, TableInfo::bookmarks());
        set->setStatement(QStringLiteral("select * from my_address where user=:user order by id"));
        set->setParameter(QStringLiteral("user"), QStringLiteral("ann"));
        EXPECT_TRUE(set->open().ok());
        return set;
    }
};

// recNo counts from 1, so three rows give 1, 2, 3. eof turns true only after next moves past the
// last row.
TEST_F(ResultSetTest, WalksRowsWithCountAndOneBasedNumber)
{
    auto set = openAll();
    EXPECT_EQ(set->recordCount(), 3);
    QStringList seen;
    QList<int> numbers;
    for (set->first(); !set->eof(); set->next()) {
        seen << set->text(QStringLiteral("NAME"));  // column names ignore case
        numbers << set->recNo();
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
    EXPECT_EQ(numbers, (QList<int>{1, 2, 3}));
}

// Row one was added without number, mytime or yndz, so those read as 0, an invalid date and false.
// value() still shows the null itself, and an unknown column reads as an empty string rather than
// failing.
TEST_F(ResultSetTest, MissingValuesReadAsEmptyZeroAndFalse)
{
    auto set = openAll();
    EXPECT_EQ(set->integer(QStringLiteral("number")), 0);
    EXPECT_TRUE(set->value(QStringLiteral("number")).isNull());
    EXPECT_FALSE(set->dateTime(QStringLiteral("mytime")).isValid());
    EXPECT_FALSE(set->boolean(QStringLiteral("yndz")));
    EXPECT_EQ(set->text(QStringLiteral("no_such_column")), QString());
}

// The apostrophe in zwei's checks that text reaches the engine intact. A second set opened from
// the engine proves post wrote the file and not just the set's copy.
TEST_F(ResultSetTest, EditPostsToTheEngineAndCancelRestores)
{
    auto set = openAll();
    set->next();
    ASSERT_TRUE(set->edit().ok());
    set->setValue(QStringLiteral("name"), QStringLiteral("zwei's"));
    set->setValue(QStringLiteral("mytime"), QDateTime(QDate(2026, 5, 1), QTime(7, 8, 9)));
    set->setValue(QStringLiteral("yndz"), true);
    ASSERT_TRUE(set->post().ok());
    EXPECT_EQ(set->text(QStringLiteral("name")), QStringLiteral("zwei's"));

    auto again = openAll();
    again->next();
    EXPECT_EQ(again->text(QStringLiteral("name")), QStringLiteral("zwei's"));
    EXPECT_EQ(again->dateTime(QStringLiteral("mytime")), QDateTime(QDate(2026, 5, 1), QTime(7, 8, 9)));
    EXPECT_TRUE(again->boolean(QStringLiteral("yndz")));

    // cancel drops the pending change in the set, and the query by id=2 confirms it never reached
    // the file.
    again->setValue(QStringLiteral("name"), QStringLiteral("dropped"));
    again->cancel();
    EXPECT_EQ(again->text(QStringLiteral("name")), QStringLiteral("zwei's"));
    EXPECT_EQ(column(QStringLiteral("select name from my_address where id=2"), QStringLiteral("name")),
              QStringList{QStringLiteral("zwei's")});
}

// post makes the appended row current as the fourth, with id 4 after ids 1 to 3. The Cyrillic
// title checks that non-Latin text is stored, and by the time post returns rowAppended has fired
// exactly once.
TEST_F(ResultSetTest, AppendAssignsIdAndMakesTheNewRowCurrent)
{
    auto set = openAll();
    QSignalSpy appended(set.get(), &ResultSet::rowAppended);
    set->append();
    set->setValue(QStringLiteral("user"), QStringLiteral("ann"));
    set->setValue(QStringLiteral("main_name"), QStringLiteral("c"));
    set->setValue(QStringLiteral("child_name"), QStringLiteral("s"));
    set->setValue(QStringLiteral("name"), QStringLiteral("четыре"));
    set->setValue(QStringLiteral("address"), QStringLiteral("http://4"));
    ASSERT_TRUE(set->post().ok());
    EXPECT_EQ(appended.count(), 1);
    EXPECT_EQ(set->recordCount(), 4);
    EXPECT_EQ(set->recNo(), 4);
    EXPECT_EQ(set->integer(QStringLiteral("id")), 4);
    EXPECT_EQ(column(QStringLiteral("select name from my_address where id=4"), QStringLiteral("name")),
              QStringList{QStringLiteral("четыре")});
}

// With the refusal planted in the file, the engine rejects a row titled kRefusedTitle with
// kRefusalMessage. An empty required name fails first with a message naming the column. After both
// failures, cancel leaves three rows in the set and in the file.
TEST_F(ResultSetTest, PostRefusesEmptyRequiredColumnsAndWhatTheEngineRefuses)
{
    PlantRefusal(env.databaseFile());
    auto set = openAll();
    set->append();
    set->setValue(QStringLiteral("user"), QStringLiteral("ann"));
    set->setValue(QStringLiteral("main_name"), QStringLiteral("c"));
    set->setValue(QStringLiteral("child_name"), QStringLiteral("s"));
    set->setValue(QStringLiteral("name"), QString());
    set->setValue(QStringLiteral("address"), QStringLiteral("http://x"));
    const Status empty = set->post();
    EXPECT_FALSE(empty.ok());
    EXPECT_TRUE(empty.message().contains(QStringLiteral("name")));
    set->setValue(QStringLiteral("name"), kRefusedTitle);
    const Status refused = set->post();
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.message().contains(kRefusalMessage)) << refused.message().toStdString();
    set->cancel();
    EXPECT_EQ(set->recordCount(), 3);
    EXPECT_EQ(column(QStringLiteral("select count(*) as n from my_address"), QStringLiteral("n")),
              QStringList{QStringLiteral("3")});
}

// locate matches every listed column against a whole value. A failed locate leaves the current row
// where it was, and a bookmark taken on row 2 leads back to it after moving to the last row.
TEST_F(ResultSetTest, LocateAndBookmarksFindRowsAgain)
{
    auto set = openAll();
    EXPECT_TRUE(set->locate({QStringLiteral("name"), QStringLiteral("address")},
                            {QStringLiteral("two"), QStringLiteral("http://two")}));
    EXPECT_EQ(set->recNo(), 2);
    EXPECT_FALSE(set->locate({QStringLiteral("name")}, {QStringLiteral("tw")}));  // whole values only
    EXPECT_EQ(set->recNo(), 2);
    const ResultSet::Bookmark mark = set->bookmark();
    set->last();
    EXPECT_EQ(set->recNo(), 3);
    EXPECT_TRUE(set->gotoBookmark(mark));
    EXPECT_EQ(set->text(QStringLiteral("name")), QStringLiteral("two"));
}

// While controls are disabled, a full walk emits no recordChanged. enableControls emits one, and
// after that each move emits again.
TEST_F(ResultSetTest, SuspendedControlsHearOfTheWalkOnceAtTheEnd)
{
    auto set = openAll();
    QSignalSpy changes(set.get(), &ResultSet::recordChanged);
    set->disableControls();
    for (set->first(); !set->eof(); set->next()) {
    }
    EXPECT_EQ(changes.count(), 0);
    set->enableControls();
    EXPECT_EQ(changes.count(), 1);
    set->first();
    EXPECT_EQ(changes.count(), 2);
}

// The set is never opened here, so FillListFromColumn opens it itself. It replaces the list's old
// content with the column's values, here only the one user row, and leaves the set open with
// controls enabled.
TEST_F(ResultSetTest, FillListFromColumnLeavesTheSetOpen)
{
    ResultSet users(db, TableInfo::users());
    users.setStatement(QStringLiteral("select qmruser, qmrpassword from dl_table"));
    QStringList list{QStringLiteral("stale")};
    ASSERT_TRUE(FillListFromColumn(list, users, QStringLiteral("qmruser")).ok());
    EXPECT_EQ(list, QStringList{QStringLiteral("ADMINISTER")});
    EXPECT_TRUE(users.isOpen());
    EXPECT_FALSE(users.controlsDisabled());
}

// dl_table has no key column, so post must find the row by its values. The doubled quote stores
// O'Hara, and only that row's password changes while ADMINISTER's stays empty.
TEST_F(ResultSetTest, UsersWithoutKeyColumnAreEditedByTheirValues)
{
    ASSERT_TRUE(
        db.execute(QStringLiteral("insert into dl_table (qmruser, qmrpassword) values ('O''Hara', 'pw')")).ok());
    ResultSet users(db, TableInfo::users());
    users.setStatement(QStringLiteral("select qmruser, qmrpassword from dl_table"));
    ASSERT_TRUE(users.open().ok());
    ASSERT_TRUE(users.locate({QStringLiteral("qmruser"), QStringLiteral("qmrpassword")},
                             {QStringLiteral("O'Hara"), QStringLiteral("pw")}));
    users.setValue(QStringLiteral("qmrpassword"), QStringLiteral("new"));
    ASSERT_TRUE(users.post().ok());
    EXPECT_EQ(column(QStringLiteral("select qmrpassword from dl_table where qmruser='O''Hara'"),
                     QStringLiteral("qmrpassword")),
              QStringList{QStringLiteral("new")});
    EXPECT_EQ(column(QStringLiteral("select qmrpassword from dl_table where qmruser='ADMINISTER'"),
                     QStringLiteral("qmrpassword")),
              QStringList{QString()});
}

TEST_F(ResultSetTest, RejectedStatementIsAnErrorAndLeavesTheSetClosed)
{
    ResultSet set(db);
    set.setStatement(QStringLiteral("select * from no_such_table"));
    const Status st = set.open();
    EXPECT_FALSE(st.ok());
    EXPECT_TRUE(st.message().contains(QStringLiteral("no_such_table")));
    EXPECT_FALSE(set.isOpen());
}

// Files that are not a bookmark database are reported and never changed.
TEST(ConnectionOpen, RefusesMissingAndForeignFilesWithoutTouchingThem)
{
    // A missing file is reported and is not created by the attempt. The explicit length 42 keeps
    // the embedded zero byte and the text after it, so all 42 bytes are compared after the failed
    // open.
    TestEnvironment env;
    Connection db;
    const Status missing = db.open(env.root() + QStringLiteral("nothing.mdb"));
    EXPECT_FALSE(missing.ok());
    EXPECT_FALSE(QFile::exists(env.root() + QStringLiteral("nothing.mdb")));

    const QString foreign = env.root() + QStringLiteral("database.mdb");
    const QByteArray text("Standard Jet DB\0 this is not what we read", 42);
    TestEnvironment::writeFile(foreign, text);
    const Status st = db.open(foreign);
    EXPECT_FALSE(st.ok());
    EXPECT_TRUE(st.message().contains(QStringLiteral("cannot be opened"))) << st.message().toStdString();
    EXPECT_EQ(TestEnvironment::readFile(foreign), text);
    EXPECT_FALSE(db.isOpen());
}

TEST(ConnectionOpen, OpensInWriteAheadModeAndTwiceIsOnce)
{
    TestEnvironment env;
    env.install();
    Connection db;
    ASSERT_TRUE(db.open(env.databaseFile()).ok());
    // Opening the same file again on an open connection also returns ok, and journal_mode then
    // reads wal.
    ASSERT_TRUE(db.open(env.databaseFile()).ok());
    ResultSet mode(db);
    mode.setStatement(QStringLiteral("pragma journal_mode"));
    ASSERT_TRUE(mode.open().ok());
    EXPECT_EQ(mode.text(QStringLiteral("journal_mode")), QStringLiteral("wal"));
}

}  // namespace
