#include "core/store/connection.h"

#include "core/store/storefixture.h"

#include <gtest/gtest.h>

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

}  // namespace
