/*
 * Checks TrayTree::build, which reads one user's bookmarks into categories, subcategories and
 * bookmarks with captions. It also checks readResults, which fills the results from an open
 * ResultSet. The fixture adds rows for ann with rating "A" unless told otherwise. build records a
 * failure and returns an empty tree, so a test goes on to its checks. Limits act as a count
 * followed by a caption width: {20, 15} keeps 20 entries with captions of 15 characters. The
 * flattening helpers turn names and captions into lists for comparison.
 */
#include "core/bookmarks/traytree.h"

#include "core/store/storefixture.h"

#include <gtest/gtest.h>

using namespace varnelo;
using namespace varnelo::test;

namespace {

class TrayTreeTest : public StoreFixture {
protected:
    qint64 add(const QString& category, const QString& subcategory, const QString& title,
               const QString& rating = QStringLiteral("A"), const QString& user = QStringLiteral("ann"))
    {
        return StoreFixture::add(
            {user, category, subcategory, title, QString(QStringLiteral("http://") + title), rating});
    }

    // A failed build is recorded by the EXPECT, and a default TrayTree is returned so the test can
    // go on.
    TrayTree build(TrayTree::Limits limits = {}, const SortSetting& sort = {})
    {
        Result<TrayTree> tree = TrayTree::build(db, QStringLiteral("ann"), sort, limits);
        EXPECT_TRUE(tree.ok()) << tree.message().toStdString();
        return tree.ok() ? std::move(tree).value() : TrayTree();
    }

    static QStringList names(const QList<TrayTree::Category>& categories)
    {
        QStringList out;
        for (const TrayTree::Category& c : categories)
            out << c.name;
        return out;
    }

    static QStringList names(const QList<TrayTree::Subcategory>& subcategories)
    {
        QStringList out;
        for (const TrayTree::Subcategory& s : subcategories)
            out << s.name;
        return out;
    }

    static QStringList captions(const QList<TrayTree::Bookmark>& bookmarks)
    {
        QStringList out;
        for (const TrayTree::Bookmark& b : bookmarks)
            out << b.caption;
        return out;
    }
};

// Categories come in descending name order: Work, R&D, News, Blogs. News lists its subcategories
// as z, s, a. bob's Elsewhere never appears, and results stay empty until readResults is called.
TEST_F(TrayTreeTest, CategoriesComeLastNameFirstWithTheirSubcategoriesDescending)
{
    for (const QString& category :
         {QStringLiteral("Blogs"), QStringLiteral("News"), QStringLiteral("Work"), QStringLiteral("R&D")})
        add(category, QStringLiteral("s"), QStringLiteral("t"));
    add(QStringLiteral("News"), QStringLiteral("a"), QStringLiteral("t2"));
    add(QStringLiteral("News"), QStringLiteral("z"), QStringLiteral("t3"));
    add(QStringLiteral("Elsewhere"), QStringLiteral("s"), QStringLiteral("bob's"), QStringLiteral("A"),
        QStringLiteral("bob"));

    const TrayTree tree = build();
    EXPECT_FALSE(tree.isEmpty());
    // Names as stored: escaping for a menu is the menu's business.
    EXPECT_EQ(names(tree.categories()), (QStringList{QStringLiteral("Work"), QStringLiteral("R&D"),
                                                     QStringLiteral("News"), QStringLiteral("Blogs")}));
    EXPECT_EQ(names(tree.categories().at(2).subcategories),
              (QStringList{QStringLiteral("z"), QStringLiteral("s"), QStringLiteral("a")}));
    EXPECT_TRUE(tree.results().isEmpty());
}

TEST_F(TrayTreeTest, EachSubcategoryShowsItsFirstEntriesInTheUsersOrder)
{
    QList<qint64> ids;
    // Titles are padded to two digits, such as "title 07", so ordering by title matches numeric
    // order. Only entry 24 is rated AAA.
    for (int i = 0; i < 25; ++i)
        ids << add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("title %1").arg(i, 2, 10, QLatin1Char('0')),
                   i == 24 ? QStringLiteral("AAA") : QStringLiteral("A"));

    const TrayTree byRating = build();
    const QList<TrayTree::Bookmark>& shown = byRating.categories().at(0).subcategories.at(0).bookmarks;
    // The default limits show 20 entries. Sorted by rating descending, title 24 comes first,
    // followed by titles 00 to 18 in title order.
    ASSERT_EQ(shown.size(), 20);
    EXPECT_EQ(shown.at(0).caption, QStringLiteral("AAA title 24"));  // by rating, highest first, then by title
    EXPECT_EQ(shown.at(0).id, ids.at(24));
    EXPECT_EQ(shown.at(1).caption, QStringLiteral("A   title 00"));
    EXPECT_EQ(shown.at(1).id, ids.at(0));
    EXPECT_EQ(shown.at(19).caption, QStringLiteral("A   title 18"));

    // The limits {3, 40} keep three entries. Sorting by name descending gives titles 24, 23 and
    // 22.
    const TrayTree byTitle = build({3, 40}, SortSetting{QStringLiteral("name"), QStringLiteral("desc")});
    EXPECT_EQ(
        captions(byTitle.categories().at(0).subcategories.at(0).bookmarks),
        (QStringList{QStringLiteral("AAA title 24"), QStringLiteral("A   title 23"), QStringLiteral("A   title 22")}));
}

TEST_F(TrayTreeTest, CaptionsAreCutToTheTitleWidth)
{
    add(QStringLiteral("C"), QStringLiteral("T"), QStringLiteral("abcdefghijklmnopqrstuvwxyz0123"),
        QStringLiteral("AA"));
    // With width 15, the caption is the rating padded to four places, "AA  ", plus the first 11
    // letters of the title. A width of 0 gives an empty caption.
    EXPECT_EQ(build({20, 15}).categories().at(0).subcategories.at(0).bookmarks.at(0).caption,
              QStringLiteral("AA  abcdefghijk"));
    EXPECT_EQ(build({20, 0}).categories().at(0).subcategories.at(0).bookmarks.at(0).caption, QString());

    // The rating is trimmed and padded: four places in a subcategory, one less in the result.
    struct Case {
        QString rating, bookmark, result;
    };
    for (const Case& c : {Case{QString(), QStringLiteral("    x"), QStringLiteral(" x")},
                          Case{QStringLiteral(" A "), QStringLiteral("A   x"), QStringLiteral("A   x")},
                          Case{QStringLiteral("AA"), QStringLiteral("AA  x"), QStringLiteral("AA  x")},
                          Case{QStringLiteral("AAA"), QStringLiteral("AAA x"), QStringLiteral("AAA x")},
                          Case{QStringLiteral("AAAA"), QStringLiteral("AAAAx"), QStringLiteral("AAAA x")}}) {
        // The bookmark caption always gives the rating four places, so "AAAA" runs straight into
        // the title. The result caption differs from it only for an empty rating (" x") and a
        // four-letter rating ("AAAA x").
        EXPECT_EQ(TrayBookmarkCaption(c.rating, QStringLiteral("x"), 40), c.bookmark) << c.rating.toStdString();
        EXPECT_EQ(TrayResultCaption(c.rating, QStringLiteral("x"), 40), c.result) << c.rating.toStdString();
    }
}

TEST_F(TrayTreeTest, AUserWithoutBookmarksHasAnEmptyTree)
{
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("bob's"), QStringLiteral("A"), QStringLiteral("bob"));
    const TrayTree tree = build();
    EXPECT_TRUE(tree.isEmpty());
    EXPECT_TRUE(tree.categories().isEmpty());

    // A default-constructed Connection is never opened, so build must fail on it.
    Connection closed;
    const Result<TrayTree> failed = TrayTree::build(closed, QStringLiteral("ann"), {}, {});
    EXPECT_FALSE(failed.ok());
}

// The list shows five rows newest first, and its cursor starts on row 3.
TEST_F(TrayTreeTest, ResultsAreTheListsFirstRowsAndTheListEndsOnItsFirstRow)
{
    for (int i = 0; i < 5; ++i)
        add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("r%1").arg(i), QStringLiteral("AA"));
    ResultSet list(db);
    list.setStatement(QStringLiteral("select * from my_address order by id desc"));
    ASSERT_TRUE(list.open().ok());
    list.moveTo(3);

    TrayTree tree = build();
    // The limits {3, 5} give three results of width 5: four places of rating plus one letter, "AA
    // r".
    tree.readResults(list, {3, 5});
    EXPECT_EQ(captions(tree.results()),
              (QStringList{QStringLiteral("AA  r"), QStringLiteral("AA  r"), QStringLiteral("AA  r")}));
    // Only five rows exist, so a count of 10 yields all five, r4 down to r0. The first result's id
    // matches the list row the cursor returns to. The cursor ends on row 0, and controls are
    // enabled again.
    tree.readResults(list, {10, 40});
    EXPECT_EQ(captions(tree.results()),
              (QStringList{QStringLiteral("AA  r4"), QStringLiteral("AA  r3"), QStringLiteral("AA  r2"),
                           QStringLiteral("AA  r1"), QStringLiteral("AA  r0")}));
    EXPECT_EQ(tree.results().at(0).id, list.integer(QStringLiteral("id")));
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_FALSE(list.controlsDisabled());
}

}  // namespace
