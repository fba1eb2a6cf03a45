// Moving and copying rows by id: what a paste of cut or copied bookmarks does to the store.
#include "core/bookmarks/bookmarkstore.h"
#include "core/store/storefixture.h"

#include <gtest/gtest.h>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// Every column but the id, as one text per row, in id order.
const QString kEveryColumn = QStringLiteral(
    "user || '|' || main_name || '|' || child_name || '|' || name || '|' || address || '|' || bz || '|' || "
    "coalesce(mylevel, 'null') || '|' || coalesce(number, 'null') || '|' || coalesce(mytime, 'null') || '|' || "
    "yndz || '|' || yncheck || '|' || coalesce(ynright, 'null') || '|' || coalesce(other, 'null')");

// The fixture adds rows through the add helper and reads them back as text through column, using
// the same database as store.
class Moves : public StoreFixture {
protected:
    qint64 put(const QString& title, const QString& sub = QStringLiteral("Daily"),
               const QString& user = QStringLiteral("ann"))
    {
        // Every row goes under category News; the address is derived from the title, and the new
        // id is returned.
        return add({.user = user,
                    .category = QStringLiteral("News"),
                    .subcategory = sub,
                    .title = title,
                    .address = AddressOf(title)});
    }
    // The row every column of which a copy must keep.
    qint64 putRich()
    {
        // This row fills the optional fields with values that are easy to lose: blanks around the
        // title, quotes, percent and underscore in the address, CRLF and LF line breaks with
        // blanks in the description, and a time with seconds.
        const qint64 id = add({.user = QStringLiteral("ann"),
                               .category = QStringLiteral("News"),
                               .subcategory = QStringLiteral("Daily"),
                               .title = QStringLiteral("  Tom's \"page\"  "),
                               .address = QStringLiteral("https://example.org/ä?q=50%_off"),
                               .rating = QStringLiteral("AAA"),
                               .visits = 17,
                               .time = QStringLiteral("2024-02-29 23:59:58"),
                               .subscribed = true,
                               .marked = true,
                               .description = QStringLiteral(" first line\r\nsecond line\n ")});
        // A direct update sets ynright and other, so every column in kEveryColumn holds a value
        // rather than 'null'.
        EXPECT_TRUE(
            db.execute(QStringLiteral("update my_address set ynright=1, other=' kept ' where id=%1").arg(id)).ok());
        return id;
    }
    QStringList rows(const QString& condition, const QString& what = kEveryColumn)
    {
        // The condition and the column expression are pasted into the SQL text as they are, so
        // only strings written in the tests belong here; the result is read from the alias v.
        return column(QStringLiteral("select ") + what + QStringLiteral(" as v from my_address where ") + condition
                          + QStringLiteral(" order by id"),
                      QStringLiteral("v"));
    }
    // store writes through the same connection that rows() reads.
    BookmarkStore store{db};
};

TEST_F(Moves, CutMovesTheRowsWithTheirIdsAndEveryValue)
{
    const qint64 rich = putRich();
    const qint64 plain = put(QStringLiteral("plain"));
    put(QStringLiteral("stays"));
    // kEveryColumn starts with user, main_name and child_name, so replacing "|News|Daily|" in this
    // snapshot changes only the category and subcategory. The ids, the user and every other value
    // are expected to stay the same.
    const QStringList before = rows(QStringLiteral("id in (%1,%2)").arg(rich).arg(plain));

    const Result<int> moved =
        store.moveBookmarks(QStringLiteral("ann"), {rich, plain}, QStringLiteral("Work"), QStringLiteral("Later"));
    ASSERT_TRUE(moved.ok()) << moved.message().toStdString();
    EXPECT_EQ(*moved, 2);
    QStringList expected = before;
    for (QString& row : expected)
        row.replace(QStringLiteral("|News|Daily|"), QStringLiteral("|Work|Later|"));
    EXPECT_EQ(rows(QStringLiteral("id in (%1,%2)").arg(rich).arg(plain)), expected);
    // The row that was not named stays in Daily.
    EXPECT_EQ(rows(QStringLiteral("child_name='Daily'"), QStringLiteral("name")), QStringList{QStringLiteral("stays")});

    // The same buffer pasted again elsewhere moves the same rows again.
    ASSERT_TRUE(
        store.moveBookmarks(QStringLiteral("ann"), {rich, plain}, QStringLiteral("News"), QStringLiteral("Weekly"))
            .ok());
    // The ids survive a move, so the same list still names the same rows when pasted a second
    // time.
    EXPECT_EQ(rows(QStringLiteral("child_name='Weekly'"), QStringLiteral("id")),
              (QStringList{QString::number(rich), QString::number(plain)}));
}

// A faithful copy: line breaks, blanks, rating, count, time to the second, the three flags and
// "other" as they were; the source rows untouched.
TEST_F(Moves, CopyLeavesTheSourceAndAddsFaithfulCopiesWithNewIds)
{
    const qint64 rich = putRich();
    const qint64 plain = put(QStringLiteral("plain"));
    // The condition 1=1 selects every row, which here means just the two sources.
    const QStringList before = rows(QStringLiteral("1=1"));

    const Result<int> copied =
        store.copyBookmarks(QStringLiteral("ann"), {plain, rich}, QStringLiteral("Work"), QStringLiteral("Later"));
    ASSERT_TRUE(copied.ok()) << copied.message().toStdString();
    EXPECT_EQ(*copied, 2);
    EXPECT_EQ(rows(QStringLiteral("id in (%1,%2)").arg(rich).arg(plain)), before);
    QStringList expected = before;
    for (QString& row : expected)
        row.replace(QStringLiteral("|News|Daily|"), QStringLiteral("|Work|Later|"));
    EXPECT_EQ(rows(QStringLiteral("main_name='Work'")), expected);
    const QStringList newIds = rows(QStringLiteral("main_name='Work'"), QStringLiteral("id"));
    ASSERT_EQ(newIds.size(), 2);
    // Copies get ids above every source id.
    EXPECT_GT(newIds[0].toLongLong(), std::max(rich, plain));
}

TEST_F(Moves, CopyIntoItsOwnSubcategoryLeavesTwoEqualRows)
{
    const qint64 id = put(QStringLiteral("twin"));
    // Copying into the source's own subcategory is allowed and makes an exact duplicate apart from
    // the id.
    ASSERT_TRUE(store.copyBookmarks(QStringLiteral("ann"), {id}, QStringLiteral("News"), QStringLiteral("Daily")).ok());
    const QStringList twins = rows(QStringLiteral("1=1"));
    ASSERT_EQ(twins.size(), 2);
    EXPECT_EQ(twins[0], twins[1]);
}

enum class Kind { Cut, Copy };

class MovesOfEitherKind : public Moves, public ::testing::WithParamInterface<Kind> {
protected:
    Result<int> paste(const QList<qint64>& ids, const QString& category = QStringLiteral("Work"),
                      const QString& sub = QStringLiteral("Later"), const QString& user = QStringLiteral("ann"))
    {
        // The parameter picks the operation, so each test below runs once for a cut and once for a
        // copy.
        return GetParam() == Kind::Cut ? store.moveBookmarks(user, ids, category, sub)
                                       : store.copyBookmarks(user, ids, category, sub);
    }
};

// The buffer outlives a change of user and the rows it names may be gone: only the current
// user's rows that still exist reach the target.
TEST_P(MovesOfEitherKind, OnlyTheUsersExistingRowsArePasted)
{
    const qint64 own = put(QStringLiteral("own"));
    const qint64 foreign = put(QStringLiteral("foreign"), QStringLiteral("Daily"), QStringLiteral("bob"));
    const qint64 gone = put(QStringLiteral("gone"));
    // The third row is removed before the paste, so its id stands for a row that no longer exists.
    ASSERT_TRUE(store.remove({gone}).ok());

    const Result<int> pasted = paste({own, foreign, gone});
    ASSERT_TRUE(pasted.ok()) << pasted.message().toStdString();
    // Bob's row and the removed row are skipped without an error; only one row is counted.
    EXPECT_EQ(*pasted, 1);
    EXPECT_EQ(rows(QStringLiteral("main_name='Work'"), QStringLiteral("user || '/' || name")),
              QStringList{QStringLiteral("ann/own")});
    EXPECT_EQ(rows(QStringLiteral("user='bob'"), QStringLiteral("main_name || '/' || child_name")),
              QStringList{QStringLiteral("News/Daily")});

    const Result<int> nothing = paste({gone});
    ASSERT_TRUE(nothing.ok());
    EXPECT_EQ(*nothing, 0);
    // A list with only missing ids, and an empty list, both give ok with a count of 0.
    EXPECT_EQ(*paste({}), 0);
}

// One refused row takes the whole paste back with it, and the reason comes back.
TEST_P(MovesOfEitherKind, ARefusedRowLeavesEveryRowAsItWas)
{
    const qint64 a = put(QStringLiteral("a"));
    const qint64 b = put(QStringLiteral("refuse me"));
    const qint64 c = put(QStringLiteral("c"));
    const QStringList before = rows(QStringLiteral("1=1"));
    // A move changes rows in place and a copy inserts new ones, so the trigger fires on update or
    // on insert. It aborts only for the middle row, with a message expected to reach the result.
    ASSERT_TRUE(db.execute(QStringLiteral("create trigger refuse_one before %1 on my_address when new.name='refuse me' "
                                          "begin select raise(abort, 'the disk is full'); end")
                               .arg(GetParam() == Kind::Cut ? QStringLiteral("update") : QStringLiteral("insert")))
                    .ok());

    const Result<int> pasted = paste({a, b, c});
    ASSERT_FALSE(pasted.ok());
    EXPECT_TRUE(pasted.message().contains(QStringLiteral("the disk is full"))) << pasted.message().toStdString();
    // Row a, pasted before the refused row, is back as it was too.
    EXPECT_EQ(rows(QStringLiteral("1=1")), before);
    // The store is not left inside a transaction: the next write goes through.
    EXPECT_TRUE(paste({a}).ok());
    EXPECT_EQ(rows(QStringLiteral("main_name='Work'"), QStringLiteral("name")), QStringList{QStringLiteral("a")});
}

TEST_P(MovesOfEitherKind, AnEmptyTargetIsRefusedAndChangesNothing)
{
    const qint64 a = put(QStringLiteral("a"));
    const QStringList before = rows(QStringLiteral("1=1"));
    // A missing subcategory is refused with this exact message; a missing category or user is
    // refused as well.
    const Result<int> noSub = paste({a}, QStringLiteral("Work"), QString());
    ASSERT_FALSE(noSub.ok());
    EXPECT_EQ(noSub.message(), QStringLiteral("Field 'child_name' requires a value."));
    EXPECT_FALSE(paste({a}, QString(), QStringLiteral("Later")).ok());
    EXPECT_FALSE(paste({a}, QStringLiteral("Work"), QStringLiteral("Later"), QString()).ok());
    EXPECT_EQ(rows(QStringLiteral("1=1")), before);
}

INSTANTIATE_TEST_SUITE_P(MovesCases, MovesOfEitherKind, ::testing::Values(Kind::Cut, Kind::Copy),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return info.param == Kind::Cut ? "Cut" : "Copy";
                         });

// Target names go in as values: quotes, wildcards, blanks and any script arrive as typed.
class MovesToOddNames : public Moves, public ::testing::WithParamInterface<const char*> {};

TEST_P(MovesToOddNames, TheTargetNameIsStoredAsGiven)
{
    // The same odd text serves as both category and subcategory.
    const QString name = QString::fromUtf8(GetParam());
    const qint64 cut = put(QStringLiteral("cut"));
    const qint64 copied = put(QStringLiteral("copied"));
    ASSERT_TRUE(store.moveBookmarks(QStringLiteral("ann"), {cut}, name, name).ok());
    ASSERT_TRUE(store.copyBookmarks(QStringLiteral("ann"), {copied}, name, name).ok());
    // The name is bound as :n, so the check itself needs no quoting. cut and copied come back in
    // id order.
    EXPECT_EQ(column(QStringLiteral("select name from my_address where main_name=:n and child_name=:n order by id"),
                     QStringLiteral("name"), {{QStringLiteral("n"), name}}),
              (QStringList{QStringLiteral("cut"), QStringLiteral("copied")}));
    // The copy leaves its source in News, while the cut row is gone from it.
    EXPECT_EQ(rows(QStringLiteral("main_name='News'"), QStringLiteral("name")), QStringList{QStringLiteral("copied")});
}

// The last value contains a quote and parenthesis that would end an SQL string literal, followed
// by statement text; it is expected to be stored letter for letter.
INSTANTIATE_TEST_SUITE_P(MovesCases, MovesToOddNames,
                         ::testing::Values("Tom's", "say \"hi\"", "100%_done", "  padded  ", "Новости", "日本語",
                                           "x'); delete from my_address; --"));

}  // namespace
