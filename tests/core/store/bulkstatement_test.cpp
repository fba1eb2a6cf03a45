/*
 * Checks BulkStatement, which runs one prepared insert many times on a Connection inside a
 * transaction of its own. A test prepares kInsert, binds values by 1-based position, calls step
 * once per row and ends with commit. committed() counts rows already committed, and setWriteBatch
 * on the connection makes it commit whenever a batch fills. committedTitles reads through a second
 * connection, so it sees only committed rows. Misuse and engine failures come back as Status
 * messages.
 */
#include "core/store/bulkstatement.h"
#include "core/store/connection.h"

#include "core/store/storefixture.h"
#include "support/refusal.h"

#include <gtest/gtest.h>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// Seven placeholders; bindRow fills only the first five, leaving bz and number to each test.
const QString kInsert = QStringLiteral(
    "insert into my_address (user, main_name, child_name, name, address, bz, number) values (?, ?, ?, ?, ?, ?, ?)");

class BulkStatementTest : public StoreFixture {
protected:
    // Binds a row that the table accepts unless `title` is the refused one.
    static void bindRow(BulkStatement& bulk, const QString& title)
    {
        bulk.bindText(1, QStringLiteral("ann"));
        bulk.bindText(2, QStringLiteral("c"));
        bulk.bindText(3, QStringLiteral("s"));
        bulk.bindText(4, title);
        bulk.bindText(5, QString(QStringLiteral("http://") + title));
    }

    // The titles as a second connection sees them: only what was committed.
    QStringList committedTitles()
    {
        // A separate Connection on the same file cannot see db's open transaction, which is what
        // limits the view to committed rows.
        Connection other;
        EXPECT_TRUE(other.open(env.databaseFile()).ok());
        const auto rows = other.fetch(QStringLiteral("select name from my_address order by id"), {});
        EXPECT_TRUE(rows.ok()) << rows.message().toStdString();
        QStringList out;
        // Stops quietly if the query failed, since that failure is already recorded above.
        for (int r = 0; rows.ok() && r < rows->rowCount(); ++r)
            out << rows->value(r, 0).toString();
        return out;
    }
};

TEST_F(BulkStatementTest, BindsTextIntegerAndNullAsTheyAre)
{
    BulkStatement bulk(db);
    ASSERT_TRUE(bulk.prepare(kInsert).ok());
    // Several texts in one row: each must be kept by the engine, not only the last one bound.
    bulk.bindText(1, QStringLiteral("O'Brien"));
    bulk.bindText(2, QStringLiteral("日本語 – Ελληνικά"));
    bulk.bindText(3, QStringLiteral("Straße"));
    bulk.bindText(4, QStringLiteral("t"));
    bulk.bindText(5, QStringLiteral("http://a/?p=1&q=2"));
    // An empty but non-null QString, which the row must keep as an empty text rather than null.
    bulk.bindText(6, QString(QLatin1String("")));
    // 2^40 does not fit in 32 bits, so the check shows the full 64-bit value arrives and is stored
    // as an integer.
    bulk.bindInteger(7, Q_INT64_C(1) << 40);
    ASSERT_TRUE(bulk.step().ok());
    // The second row rebinds 1 to 5 and nulls 6 and 7, so no value of the first row carries over.
    bindRow(bulk, QStringLiteral("u"));
    bulk.bindNull(6);
    bulk.bindNull(7);
    ASSERT_TRUE(bulk.step().ok());
    ASSERT_TRUE(bulk.commit().ok());

    const auto rows =
        db.fetch(QStringLiteral("select user, main_name, child_name, address, bz, number, typeof(number) as kind from "
                                "my_address order by id"),
                 {});
    ASSERT_TRUE(rows.ok()) << rows.message().toStdString();
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(rows->value(0, 0).toString(), QStringLiteral("O'Brien"));
    EXPECT_EQ(rows->value(0, 1).toString(), QStringLiteral("日本語 – Ελληνικά"));
    EXPECT_EQ(rows->value(0, 2).toString(), QStringLiteral("Straße"));
    EXPECT_EQ(rows->value(0, 3).toString(), QStringLiteral("http://a/?p=1&q=2"));
    EXPECT_FALSE(rows->isNull(0, 4));  // an empty text stays a text
    EXPECT_EQ(rows->value(0, 4).toString(), QString());
    EXPECT_EQ(rows->value(0, 5).toLongLong(), Q_INT64_C(1) << 40);
    EXPECT_EQ(rows->value(0, 6).toString(), QStringLiteral("integer"));
    EXPECT_TRUE(rows->isNull(1, 4));
    EXPECT_TRUE(rows->isNull(1, 5));
}

TEST_F(BulkStatementTest, RowsAreSeenByOthersOnlyOnceCommittedOrTheStatementEnds)
{
    {
        BulkStatement bulk(db);
        ASSERT_TRUE(bulk.prepare(kInsert).ok());
        for (const QString& title : {QStringLiteral("one"), QStringLiteral("two")}) {
            bindRow(bulk, title);
            ASSERT_TRUE(bulk.step().ok());
        }
        // Before commit the other connection sees neither of the two rows already stepped.
        EXPECT_TRUE(committedTitles().isEmpty());
        ASSERT_TRUE(bulk.commit().ok());
        EXPECT_EQ(committedTitles(), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    }
    {
        BulkStatement bulk(db);
        ASSERT_TRUE(bulk.prepare(kInsert).ok());
        bindRow(bulk, QStringLiteral("three"));
        ASSERT_TRUE(bulk.step().ok());
    }  // never committed by hand: the end of the statement keeps the row
    EXPECT_EQ(committedTitles(), (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
}

TEST_F(BulkStatementTest, ARefusedRowIsAnErrorAndKeepsTheRowsBeforeIt)
{
    // Makes the database refuse a row titled kRefusedTitle, failing it with kRefusalMessage.
    PlantRefusal(env.databaseFile());
    BulkStatement bulk(db);
    ASSERT_TRUE(bulk.prepare(kInsert).ok());
    bindRow(bulk, QStringLiteral("one"));
    ASSERT_TRUE(bulk.step().ok());
    bindRow(bulk, kRefusedTitle);
    const Status refused = bulk.step();
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.message().contains(kRefusalMessage)) << refused.message().toStdString();
    // The values were cleared with the refused row: a row without its required texts is refused too.
    const Status unbound = bulk.step();
    EXPECT_FALSE(unbound.ok());
    bindRow(bulk, QStringLiteral("three"));
    EXPECT_TRUE(bulk.step().ok());
    ASSERT_TRUE(bulk.commit().ok());
    // Only the refused row is missing; the row before it was not rolled back.
    EXPECT_EQ(committedTitles(), (QStringList{QStringLiteral("one"), QStringLiteral("three")}));
}

// After a commit the same BulkStatement can be prepared again for a new run.
TEST_F(BulkStatementTest, OneStatementServesSeveralRunsInTurn)
{
    BulkStatement bulk(db);
    for (const QString& title : {QStringLiteral("first run"), QStringLiteral("second run")}) {
        ASSERT_TRUE(bulk.prepare(kInsert).ok());
        bindRow(bulk, title);
        ASSERT_TRUE(bulk.step().ok());
        ASSERT_TRUE(bulk.commit().ok());
        EXPECT_EQ(committedTitles().last(), title);
    }
    EXPECT_TRUE(bulk.commit().ok());  // nothing open: committing again changes nothing
    EXPECT_EQ(committedTitles().size(), 2);
    // The connection is free for ordinary statements afterwards.
    EXPECT_TRUE(db.execute(QStringLiteral("delete from my_address")).ok());
    EXPECT_TRUE(committedTitles().isEmpty());
}

TEST_F(BulkStatementTest, MisuseIsReportedNotCrashed)
{
    {
        BulkStatement bulk(db);
        bindRow(bulk, QStringLiteral("ignored"));  // nothing prepared: binding does nothing
        const Status st = bulk.step();
        ASSERT_FALSE(st.ok());
        EXPECT_EQ(st.message(), QStringLiteral("The statement is not prepared"));
        // Committing with nothing prepared reports success.
        EXPECT_TRUE(bulk.commit().ok());
    }
    {
        BulkStatement bulk(db);
        const Status st = bulk.prepare(QStringLiteral("insert into no_such_table values (?)"));
        ASSERT_FALSE(st.ok());
        EXPECT_TRUE(st.message().contains(QStringLiteral("no_such_table"))) << st.message().toStdString();
        EXPECT_FALSE(bulk.step().ok());
    }
    // The failed preparation left no transaction open behind it.
    EXPECT_TRUE(db.execute(QStringLiteral("begin")).ok());
    EXPECT_TRUE(db.execute(QStringLiteral("commit")).ok());

    // A Connection that was never opened.
    Connection closed;
    BulkStatement bulk(closed);
    const Status st = bulk.prepare(kInsert);
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.message(), QStringLiteral("The database is not open"));
    EXPECT_TRUE(committedTitles().isEmpty());
}

TEST_F(BulkStatementTest, AFullBatchIsCommittedAsItFills)
{
    // Commit after every two rows.
    db.setWriteBatch({2, 1000 * 60});
    BulkStatement bulk(db);
    ASSERT_TRUE(bulk.prepare(kInsert).ok());
    for (const QString& title : {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}) {
        bindRow(bulk, title);
        ASSERT_TRUE(bulk.step().ok());
    }
    // The first full batch of two is committed; the third row waits for the explicit commit.
    EXPECT_EQ(bulk.committed(), 2);
    EXPECT_EQ(committedTitles(), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    ASSERT_TRUE(bulk.commit().ok());
    EXPECT_EQ(bulk.committed(), 3);
}

TEST_F(BulkStatementTest, AFullDiskSaysSoAndKeepsTheBatchesBeforeIt)
{
    db.setWriteBatch({3, 1000 * 60});
    // The engine's page limit stands in for a full disk: it fails the same way.
    ASSERT_TRUE(db.fetch(QStringLiteral("pragma max_page_count = 40"), {}).ok());
    BulkStatement bulk(db);
    ASSERT_TRUE(bulk.prepare(kInsert).ok());
    Status failure;
    int n = 0;
    // Rows of about 2000 characters reach the 40-page limit long before 1000 rows; the cap only
    // keeps the loop finite.
    for (; n < 1000 && failure.ok(); ++n) {
        bindRow(bulk, QString(QStringLiteral("%1 ").arg(n) + QString(2000, u'x')));
        failure = bulk.step();
    }
    ASSERT_FALSE(failure.ok()) << "the page limit was never reached";
    EXPECT_EQ(failure.message(), QStringLiteral("the disk is full"));
    EXPECT_GT(bulk.committed(), 0);
    // Only whole batches of three were committed before the failure, so the count is a positive
    // multiple of 3.
    EXPECT_EQ(bulk.committed() % 3, 0);
    // What is left open is committed without a complaint about a transaction that is gone.
    const Status ended = bulk.commit();
    EXPECT_TRUE(ended.ok() || ended.message() == QStringLiteral("the disk is full")) << ended.message().toStdString();
    // Whatever the final commit did, the counter must agree with what another connection sees.
    EXPECT_EQ(committedTitles().size(), bulk.committed());
}

}  // namespace
