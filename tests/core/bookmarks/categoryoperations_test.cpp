// Categories and subcategories changed as wholes: renames that merge, deletions, and a whole
// subcategory moved or copied into another category, always for one user only.
#include "core/bookmarks/bookmarkstore.h"
#include "core/store/storefixture.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// Converts a UTF-8 literal, so names such as " Ünï " and "l'été" reach the database unchanged.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

class CategoryOperations : public StoreFixture {
protected:
    // The base SetUp runs first so db is ready. ann gets four rows, one of them under a category
    // containing quotes, a percent sign and an underscore, with a subcategory padded by blanks.
    // bob's News/Daily row shows that operations on ann's rows never reach another user.
    void SetUp() override
    {
        StoreFixture::SetUp();
        put(S("ann"), S("News"), S("Daily"), S("n1"));
        put(S("ann"), S("News"), S("Weekly"), S("n2"));
        put(S("ann"), S("it's \"odd\" 50%_"), S(" Ünï "), S("odd"));
        put(S("ann"), S("Work"), S("Daily"), S("w1"));
        put(S("bob"), S("News"), S("Daily"), S("bob's"));
    }

    void put(const QString& user, const QString& category, const QString& subcategory, const QString& title)
    {
        // The address comes from the fixture's AddressOf for the title.
        add({user, category, subcategory, title, AddressOf(title)});
    }

    // Title -> "category/subcategory" of every row of the user, in id order.
    QStringList places(const QString& user = S("ann"))
    {
        // Each row becomes "title=category/subcategory", for example "n1=News/Daily". The loop
        // checks rows.ok(), so a failed fetch gives an empty list after the EXPECT has recorded
        // the failure.
        const Result<RowTable> rows = db.fetch(
            S("select name, main_name, child_name from my_address where user=:u order by id"), {{S("u"), user}});
        EXPECT_TRUE(rows.ok()) << rows.message().toStdString();
        QStringList out;
        for (int r = 0; rows.ok() && r < rows->rowCount(); ++r)
            out << rows->value(r, 0).toString() + u'=' + rows->value(r, 1).toString() + u'/'
                       + rows->value(r, 2).toString();
        return out;
    }

    // A trigger that refuses a new row with this title, as a full disk would part way through.
    void refuseInsertOf(const QString& title)
    {
        // The title is placed between single quotes as written, so it must contain no quote; the
        // only caller passes "refused". Rows with other titles still insert, so a copy fails part
        // way through.
        ASSERT_TRUE(db.execute(S("create trigger refuse before insert on my_address when new.name = ") + u'\'' + title
                               + S("' begin select raise(abort, 'the disk is full'); end"))
                        .ok());
    }

    BookmarkStore store{db};
};

// Expects categories in the order apps, it's…, News, Work, so letter case does not decide the
// order. News subcategories come back as Weekly, Daily, Ärger. Looking up "news" finds nothing
// because matching is exact.
TEST_F(CategoryOperations, ListsCategoriesAlphabeticallyAndSubcategoriesInReverse)
{
    put(S("ann"), S("apps"), S("x"), S("t"));
    put(S("ann"), S("News"), S("Ärger"), S("t"));
    EXPECT_EQ(store.categories(S("ann")).value(),
              (QStringList{S("apps"), S("it's \"odd\" 50%_"), S("News"), S("Work")}));
    EXPECT_EQ(store.subcategories(S("ann"), S("News")).value(), (QStringList{S("Weekly"), S("Daily"), S("Ärger")}));
    EXPECT_TRUE(store.subcategories(S("ann"), S("news")).value().isEmpty()) << "names match exactly";
}

TEST_F(CategoryOperations, RenamingOntoAnotherCategoryMergesItAndItsSubcategories)
{
    // The new name "  News " is trimmed, and 1 is the count of rows changed. w1 joins n1 under
    // News/Daily, so News still lists just Weekly and Daily.
    EXPECT_EQ(store.renameCategory(S("ann"), S("Work"), S("  News ")).value(), 1);
    EXPECT_EQ(places(), (QStringList{S("n1=News/Daily"), S("n2=News/Weekly"), S("odd=it's \"odd\" 50%_/ Ünï "),
                                     S("w1=News/Daily")}));
    EXPECT_EQ(store.subcategories(S("ann"), S("News")).value(), (QStringList{S("Weekly"), S("Daily")}));
    EXPECT_EQ(places(S("bob")), QStringList{S("bob's=News/Daily")});
}

TEST_F(CategoryOperations, RenamesInLetterCaseAndNamesWithQuotesAndWildcards)
{
    // A change of letter case alone renames both News rows. Names with quotes rename as written.
    EXPECT_EQ(store.renameCategory(S("ann"), S("News"), S("NEWS")).value(), 2);
    EXPECT_EQ(store.renameCategory(S("ann"), S("it's \"odd\" 50%_"), S("l'été")).value(), 1);
    EXPECT_EQ(store.categories(S("ann")).value(), (QStringList{S("l'été"), S("NEWS"), S("Work")}));
    // "%" and "_" are no wildcards here: "N_WS" names nothing.
    EXPECT_EQ(store.renameCategory(S("ann"), S("N_WS"), S("x")).value(), 0);
    EXPECT_EQ(store.renameCategory(S("ann"), S("%"), S("x")).value(), 0);
    // A name of blanks only trims to nothing and is refused, and the category list stays as it
    // was.
    const Result<int> empty = store.renameCategory(S("ann"), S("Work"), S("   "));
    ASSERT_FALSE(empty.ok());
    EXPECT_EQ(store.categories(S("ann")).value(), (QStringList{S("l'été"), S("NEWS"), S("Work")}));
}

TEST_F(CategoryOperations, DeletesACategoryOrOneSubcategoryOfTheUserOnly)
{
    // Each call returns the number of rows deleted. "Ünï" without its blanks matches nothing, so
    // the stored " Ünï " must be given exactly. Deleting News then removes only n2, which is left.
    EXPECT_EQ(store.deleteSubcategory(S("ann"), S("News"), S("Daily")).value(), 1);
    EXPECT_EQ(store.deleteSubcategory(S("ann"), S("it's \"odd\" 50%_"), S("Ünï")).value(), 0) << "blanks count";
    EXPECT_EQ(store.deleteSubcategory(S("ann"), S("it's \"odd\" 50%_"), S(" Ünï ")).value(), 1);
    EXPECT_EQ(store.deleteCategory(S("ann"), S("News")).value(), 1);
    EXPECT_EQ(places(), QStringList{S("w1=Work/Daily")});
    EXPECT_EQ(places(S("bob")), QStringList{S("bob's=News/Daily")});
}

TEST_F(CategoryOperations, MovingASubcategoryKeepsItsIdsAndMergesWithOneOfTheSameName)
{
    const Result<RowTable> before = db.fetch(S("select id from my_address where name='n1'"), {});
    // The target " Work " is trimmed. Work already has Daily from w1, so n1 merges into it, and
    // the later fetch shows n1 keeps its id.
    EXPECT_EQ(store.moveSubcategory(S("ann"), S("News"), S("Daily"), S(" Work ")).value(), 1);
    EXPECT_EQ(store.subcategories(S("ann"), S("Work")).value(), QStringList{S("Daily")});
    const Result<RowTable> after = db.fetch(S("select id from my_address where main_name='Work' and name='n1'"), {});
    ASSERT_EQ(after->rowCount(), 1);
    EXPECT_EQ(after->value(0, 0), before->value(0, 0));
    // The same source again finds nothing left to move.
    EXPECT_EQ(store.moveSubcategory(S("ann"), S("News"), S("Daily"), S("Work")).value(), 0);
    EXPECT_EQ(places(S("bob")), QStringList{S("bob's=News/Daily")});
}

TEST_F(CategoryOperations, RefusesTheSubcategorysOwnCategoryAsTarget)
{
    // The target is refused whether the category is written plainly or padded with blanks, with
    // the same message for a move and an error for a copy. A blank-only target is refused as well,
    // and all four of ann's rows remain.
    for (const QString& target : {S("News"), S(" News ")}) {
        const Result<int> moved = store.moveSubcategory(S("ann"), S("News"), S("Daily"), target);
        ASSERT_FALSE(moved.ok());
        EXPECT_EQ(moved.message(), S("Can not paste on original category"));
        EXPECT_FALSE(store.copySubcategory(S("ann"), S("News"), S("Daily"), target).ok());
    }
    EXPECT_FALSE(store.moveSubcategory(S("ann"), S("News"), S("Daily"), S("  ")).ok());
    EXPECT_EQ(places().size(), 4);
}

TEST_F(CategoryOperations, CopiesKeepEveryColumnOfEachBookmark)
{
    // Every column is set: blanks in the title, CRLF and LF in the description, a rating, visits,
    // time and both flags. ynright and other are then set by SQL.
    Row full{S("ann"), S("Tools"), S("Kept"), S(" spaced title "), S("http://a")};
    full.rating = S("AAA");
    full.visits = 7;
    full.time = S("2024-02-29 23:59:58");
    full.subscribed = true;
    full.marked = true;
    full.description = S(" line one\r\nline two\n ");
    const qint64 sourceId = add(full);
    ASSERT_TRUE(db.execute(S("update my_address set ynright=1, other='x' where id=:id"), {{S("id"), sourceId}}).ok());
    put(S("ann"), S("Tools"), S("Kept"), S("second"));

    // Each copy returns 2 for the two rows of Tools/Kept, so Work/Kept ends with 4 copies. Copying
    // twice duplicates rows rather than merging them.
    EXPECT_EQ(store.copySubcategory(S("ann"), S("Tools"), S("Kept"), S("Work")).value(), 2);
    EXPECT_EQ(store.copySubcategory(S("ann"), S("Tools"), S("Kept"), S("Work")).value(), 2);

    const QString columns = S("user, child_name, name, address, bz, mylevel, number, mytime, yndz, yncheck, ynright, "
                              "other");
    const Result<RowTable> source =
        db.fetch(S("select ") + columns + S(" from my_address where main_name='Tools' order by id"), {});
    const Result<RowTable> copies = db.fetch(
        S("select id, ") + columns + S(" from my_address where main_name='Work' and child_name='Kept' order by id"),
        {});
    ASSERT_EQ(source->rowCount(), 2);
    ASSERT_EQ(copies->rowCount(), 4);
    QSet<qint64> ids{sourceId};
    // Copies in id order alternate between the first and second source rows, so copy r is compared
    // with source row r % 2 on every column except id and main_name. The id set holds the full
    // row's id plus each copy's id.
    for (int r = 0; r < copies->rowCount(); ++r) {
        ids.insert(copies->value(r, 0).toLongLong());
        for (int c = 0; c < source->columnCount(); ++c)
            EXPECT_EQ(copies->value(r, c + 1), source->value(r % 2, c)) << r << " " << c;
    }
    EXPECT_EQ(ids.size(), 5) << "every copy gets a new id";
}

TEST_F(CategoryOperations, ACopyThatIsRefusedPartWayLeavesNothingCopied)
{
    // News/Daily now holds n1, second and refused, and the trigger aborts the third insert.
    // Afterwards Work still lists only its own Daily, and ann has 6 rows: the 4 from SetUp plus
    // the 2 added here. So the inserts made before the refusal were undone as well.
    put(S("ann"), S("News"), S("Daily"), S("second"));
    put(S("ann"), S("News"), S("Daily"), S("refused"));
    refuseInsertOf(S("refused"));
    const Result<int> copied = store.copySubcategory(S("ann"), S("News"), S("Daily"), S("Work"));
    ASSERT_FALSE(copied.ok());
    EXPECT_TRUE(copied.message().contains(S("the disk is full"))) << copied.message().toStdString();
    EXPECT_EQ(store.subcategories(S("ann"), S("Work")).value(), QStringList{S("Daily")});
    EXPECT_EQ(places().size(), 6);
}

}  // namespace
