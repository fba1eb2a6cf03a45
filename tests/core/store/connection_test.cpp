#include "core/store/connection.h"

#include "core/store/storefixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <limits>
#include <unistd.h>

using namespace varnelo;
using namespace varnelo::test;

namespace {

const QString kTitlesOfSubcategory =
    QStringLiteral("select name from my_address where (user=:user) and (child_name=:child_name) order by name desc");

struct LimitCase {
    int maxRows;
    const char* titles;  // in the order read, separated by blanks
};

// Five rows of one subcategory, one of another: a limited fetch reads the first rows of the
// statement's own order and no more, with its parameters bound as in a full one.
class FetchLimitTest : public StoreFixture, public ::testing::WithParamInterface<LimitCase> {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        for (const QString& title :
             {QStringLiteral("b"), QStringLiteral("e"), QStringLiteral("a"), QStringLiteral("d"), QStringLiteral("c")})
            add({QStringLiteral("ann"), QStringLiteral("c"), QStringLiteral("s"), title, QStringLiteral("x.example")});
        add({QStringLiteral("ann"), QStringLiteral("c"), QStringLiteral("t"), QStringLiteral("z"),
             QStringLiteral("x.example")});
    }
};

TEST_P(FetchLimitTest, ReadsTheFirstRowsInTheStatementsOrder)
{
    const Result<RowTable> rows =
        db.fetch(kTitlesOfSubcategory,
                 {{QStringLiteral("user"), QStringLiteral("ann")}, {QStringLiteral("child_name"), QStringLiteral("s")}},
                 GetParam().maxRows);
    ASSERT_TRUE(rows.ok()) << rows.message().toStdString();
    QStringList titles;
    for (int r = 0; r < rows->rowCount(); ++r)
        titles << rows->value(r, 0).toString();
    EXPECT_EQ(titles, QString::fromLatin1(GetParam().titles).split(u' ', Qt::SkipEmptyParts));
    EXPECT_EQ(rows->columns(), QStringList{QStringLiteral("name")});  // known even when no row is read
}

INSTANTIATE_TEST_SUITE_P(Limits, FetchLimitTest,
                         ::testing::Values(LimitCase{-1, "e d c b a"}, LimitCase{0, ""}, LimitCase{1, "e"},
                                           LimitCase{3, "e d c"}, LimitCase{5, "e d c b a"},
                                           LimitCase{100, "e d c b a"}));

class FetchTest : public StoreFixture {};

// A statement stopped early leaves nothing behind: the connection writes and reads on.
TEST_F(FetchTest, AStoppedReadLeavesTheConnectionFree)
{
    for (int i = 0; i < 3; ++i)
        add({QStringLiteral("ann"), QStringLiteral("c"), QStringLiteral("s"), QString::number(i),
             QStringLiteral("x.example")});
    ASSERT_EQ(db.fetch(QStringLiteral("select * from my_address"), {}, 1)->rowCount(), 1);
    ASSERT_TRUE(db.execute(QStringLiteral("drop index if exists no_such_index")).ok());
    ASSERT_TRUE(db.execute(QStringLiteral("delete from my_address")).ok());
    EXPECT_EQ(db.fetch(QStringLiteral("select count(*) from my_address"), {}, 1)->value(0, 0).toInt(), 0);
}

TEST_F(FetchTest, AFaultyStatementIsAnErrorWhateverTheLimit)
{
    for (int limit : {-1, 0, 5}) {
        const Result<RowTable> rows = db.fetch(QStringLiteral("select title from nowhere"), {}, limit);
        ASSERT_FALSE(rows.ok());
        EXPECT_TRUE(rows.message().contains(QStringLiteral("nowhere"))) << rows.message().toStdString();
    }
}

// A statement is parsed once and kept for its next run: each run binds its own values, reads from
// the first row again, and sees what was written in between.
TEST_F(FetchTest, AKeptStatementRunsAfreshEachTime)
{
    add({QStringLiteral("ann"), QStringLiteral("c"), QStringLiteral("s"), QStringLiteral("a"),
         QStringLiteral("x.example")});
    add({QStringLiteral("bob"), QStringLiteral("c"), QStringLiteral("t"), QStringLiteral("b"),
         QStringLiteral("x.example")});
    const auto titlesOf = [&](const char* user, const char* subcategory, int limit) {
        const Result<RowTable> rows = db.fetch(kTitlesOfSubcategory,
                                               {{QStringLiteral("user"), QString::fromLatin1(user)},
                                                {QStringLiteral("child_name"), QString::fromLatin1(subcategory)}},
                                               limit);
        EXPECT_TRUE(rows.ok()) << rows.message().toStdString();
        QStringList titles;
        for (int r = 0; rows.ok() && r < rows->rowCount(); ++r)
            titles << rows->value(r, 0).toString();
        return titles;
    };
    EXPECT_EQ(titlesOf("ann", "s", 1), QStringList{QStringLiteral("a")});
    EXPECT_EQ(titlesOf("bob", "t", -1), QStringList{QStringLiteral("b")});
    add({QStringLiteral("ann"), QStringLiteral("c"), QStringLiteral("s"), QStringLiteral("z"),
         QStringLiteral("x.example")});
    EXPECT_EQ(titlesOf("ann", "s", -1), (QStringList{QStringLiteral("z"), QStringLiteral("a")}));
    // A missing value binds as null, not as the one of the run before.
    EXPECT_TRUE(db.fetch(kTitlesOfSubcategory, {{QStringLiteral("user"), QStringLiteral("ann")}})->isEmpty());

    // Statements kept past a change of the table's layout run against the new one.
    ASSERT_TRUE(db.execute(QStringLiteral("create index my_address_extra on my_address (name)")).ok());
    EXPECT_EQ(titlesOf("ann", "s", 1), QStringList{QStringLiteral("z")});
}

// Kept statements must not hold the database open: it closes, its file can be replaced and opened
// again, and the statements of the closed one are never run on the new one.
TEST_F(FetchTest, KeptStatementsLetTheDatabaseCloseAndOpenAnew)
{
    add({QStringLiteral("ann"), QStringLiteral("c"), QStringLiteral("s"), QStringLiteral("a"),
         QStringLiteral("x.example")});
    const QString count = QStringLiteral("select count(*) from my_address");
    ASSERT_EQ(db.fetch(count, {})->value(0, 0).toInt(), 1);
    db.close();
    ASSERT_FALSE(db.isOpen());
    ASSERT_TRUE(QFile::remove(env.databaseFile()));
    ASSERT_TRUE(CreateDatabase(env.databaseFile()).ok());
    ASSERT_TRUE(db.open(env.databaseFile()).ok());
    EXPECT_EQ(db.fetch(count, {})->value(0, 0).toInt(), 0);
}

// Only the named columns leave the engine, in the order named; a name the statement lacks is an
// error rather than an empty column.
TEST_F(FetchTest, FetchingColumnsKeepsOnlyThoseNamed)
{
    add({QStringLiteral("ann"), QStringLiteral("c"), QStringLiteral("s"), QStringLiteral("a"),
         QStringLiteral("x.example")});
    const Result<RowTable> rows =
        db.fetchColumns(QStringLiteral("select * from my_address"), {}, {QStringLiteral("name"), QStringLiteral("id")});
    ASSERT_TRUE(rows.ok()) << rows.message().toStdString();
    EXPECT_EQ(rows->columns(), (QStringList{QStringLiteral("name"), QStringLiteral("id")}));
    ASSERT_EQ(rows->rowCount(), 1);
    EXPECT_EQ(rows->value(0, 0).toString(), QStringLiteral("a"));
    EXPECT_GT(rows->value(0, 1).toLongLong(), 0);

    const Result<RowTable> missing =
        db.fetchColumns(QStringLiteral("select name from my_address"), {}, {QStringLiteral("address")});
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(missing.message().contains(QStringLiteral("\"address\""))) << missing.message().toStdString();
}

// A run that fails on the way leaves the statement fit for the next run.
TEST_F(FetchTest, AFailedRunDoesNotSpoilTheNextOne)
{
    const QString strict = QStringLiteral("select abs(:v)");
    ASSERT_EQ(db.fetch(strict, {{QStringLiteral("v"), -3}})->value(0, 0).toInt(), 3);
    // abs() of the smallest integer overflows: the step fails.
    EXPECT_FALSE(db.fetch(strict, {{QStringLiteral("v"), std::numeric_limits<qint64>::min()}}).ok());
    EXPECT_EQ(db.fetch(strict, {{QStringLiteral("v"), -4}})->value(0, 0).toInt(), 4);
}

}  // namespace

namespace {

// A database that cannot be written is read as ever; every write is refused in words and the
// file is left as it was.
class ReadOnlyDatabaseTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        add({QStringLiteral("ann"), QStringLiteral("c"), QStringLiteral("s"), QStringLiteral("kept"),
             QStringLiteral("http://kept/")});
        db.close();  // the write-ahead log is folded into the file, as after the program ends
    }

    void expectReadOnly(Connection& readOnly)
    {
        EXPECT_TRUE(readOnly.isReadOnly());
        const Result<RowTable> rows = readOnly.fetch(QStringLiteral("select name from my_address"), {});
        ASSERT_TRUE(rows.ok()) << rows.message().toStdString();
        ASSERT_EQ(rows->rowCount(), 1);
        EXPECT_EQ(rows->value(0, 0).toString(), QStringLiteral("kept"));
        const Status written = readOnly.execute(QStringLiteral("update my_address set name = 'changed'"));
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(written.message(), QStringLiteral("The program folder cannot be written; the change was not saved."));
    }
};

TEST_F(ReadOnlyDatabaseTest, OpenedReadOnlyItIsReadAndRefusesWrites)
{
    const QByteArray before = TestEnvironment::readFile(env.databaseFile());
    Connection readOnly;
    const Status opened = readOnly.open(env.databaseFile(), Connection::Access::ReadOnly);
    ASSERT_TRUE(opened.ok()) << opened.message().toStdString();
    expectReadOnly(readOnly);
    readOnly.close();
    EXPECT_EQ(TestEnvironment::readFile(env.databaseFile()), before);

    Connection writable;
    ASSERT_TRUE(writable.open(env.databaseFile()).ok());
    EXPECT_FALSE(writable.isReadOnly());
}

TEST_F(ReadOnlyDatabaseTest, AFolderThatCannotBeWrittenIsOpenedReadOnly)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    const QString folder = env.programFolder();
    const QFileDevice::Permissions was = QFile::permissions(folder);
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    Connection readOnly;
    const Status opened = readOnly.open(env.databaseFile());
    ASSERT_TRUE(opened.ok()) << opened.message().toStdString();
    expectReadOnly(readOnly);
    readOnly.close();
    QFile::setPermissions(folder, was);
}

// A program that ended without closing the database left its last change in the log. Where the
// folder cannot be written the log is read with the file, or the database is refused in words;
// it is never shown without that change.
TEST_F(ReadOnlyDatabaseTest, ALogLeftBehindIsNeverSkippedInAFolderThatCannotBeWritten)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    struct Case {
        const char* folder;
        bool withSharedMemory;
    };
    for (const Case c : {Case{"crashed", false}, Case{"crashed-with-shm", true}}) {
        SCOPED_TRACE(c.folder);
        const QString folder = env.root() + QString::fromLatin1(c.folder) + u'/';
        ASSERT_TRUE(QDir().mkpath(folder));
        Connection writer;
        ASSERT_TRUE(writer.open(env.databaseFile()).ok());
        AddBookmark(writer, {QStringLiteral("ann"), QStringLiteral("c"), QStringLiteral("s"),
                             QStringLiteral("in the log"), QStringLiteral("http://log/")});
        QStringList suffixes = {QString(), QStringLiteral("-wal")};
        if (c.withSharedMemory)
            suffixes << QStringLiteral("-shm");
        for (const QString& suffix : suffixes)
            ASSERT_TRUE(QFile::copy(env.databaseFile() + suffix, folder + QStringLiteral("database.mdb") + suffix));
        ASSERT_TRUE(writer.execute(QStringLiteral("delete from my_address where name = 'in the log'")).ok());
        writer.close();
        ASSERT_GT(QFileInfo(folder + QStringLiteral("database.mdb-wal")).size(), 0);
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));

        Connection readOnly;
        const QString file = folder + QStringLiteral("database.mdb");
        const Status opened = readOnly.open(file);
        if (opened.ok()) {
            EXPECT_TRUE(readOnly.isReadOnly());
            const Result<RowTable> rows =
                readOnly.fetch(QStringLiteral("select name from my_address order by name"), {});
            ASSERT_TRUE(rows.ok()) << rows.message().toStdString();
            ASSERT_EQ(rows->rowCount(), 2);
            EXPECT_EQ(rows->value(0, 0).toString(), QStringLiteral("in the log"));
        } else {
            EXPECT_EQ(opened.message(), Connection::unfinishedLogMessage(file));
        }
        // Without the engine's shared memory the log cannot be read here: refused.
        EXPECT_TRUE(c.withSharedMemory || !opened.ok());
        readOnly.close();
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

}  // namespace
