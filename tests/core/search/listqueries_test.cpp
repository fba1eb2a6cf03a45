/*
 * Tests the SQL text the list views build over the my_address bookmark table, then runs those
 * statements against a real database. StatementText compares ListStatement's output character for
 * character with an expected string for each view mode, sort and set of search inputs, and
 * FixedStatements does the same for statements built without inputs. ListQueries fills a store
 * with bookmarks for "ann" and "bob"; its titles() builds a statement into a ResultSet with
 * BuildListQuery, binds user, category and subcategory, and reads the titles in row order.
 * KeywordLiterals adds titles holding "%", "_" and backslashes to check that typed characters are
 * matched literally.
 */
#include "core/search/listqueries.h"

#include "core/store/sqltext.h"
#include "core/store/storefixture.h"

#include <gtest/gtest.h>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// Builds a sort setting from a field name and an order, both plain ASCII literals.
SortSetting sortBy(const char* field, const char* order)
{
    return {QString::fromLatin1(field), QString::fromLatin1(order)};
}

// name becomes the test's name through the lambda that ends the instantiation; expected is
// compared character for character.
struct TextCase {
    const char* name;
    ViewMode mode;
    SortSetting sort;
    SearchInputs inputs;
    const char* expected;
};

// The flags map to columns as the expected texts show: title to name, content to address,
// description to bz.
SearchInputs keywords(const char* text, bool title = true, bool content = true, bool description = true)
{
    SearchInputs in;
    in.keywords = QString::fromUtf8(text);
    in.inTitle = title;
    in.inContent = content;
    in.inDescription = description;
    return in;
}

SearchInputs duplicates(DuplicateBy by)
{
    SearchInputs in;
    in.duplicateBy = by;
    return in;
}

SearchInputs recent(int n)
{
    SearchInputs in;
    in.recentCount = n;
    return in;
}

// Defaults to the ">" operator with a count of 0; only the VisitTimes choice uses them.
SearchInputs special(SpecialChoice choice, const char* op = ">", qint64 count = 0)
{
    SearchInputs in;
    in.special = choice;
    in.visitOperator = QString::fromLatin1(op);
    in.visitCount = count;
    return in;
}

class StatementText : public ::testing::TestWithParam<TextCase> {};

TEST_P(StatementText, IsWrittenCharacterForCharacter)
{
    const TextCase& c = GetParam();
    // The user "Tom's" checks quoting: statements that write the user into their text show
    // 'Tom''s', while the Subcategory statement binds :user instead.
    EXPECT_EQ(ListStatement(c.mode, QStringLiteral("Tom's"), c.sort, c.inputs), QString::fromUtf8(c.expected));
}

// Patterns the strings pin down: a rating sort adds a title tiebreak; each keyword gives one OR
// group across the checked columns and the groups are joined by AND; runs of blanks give no empty
// word; the escape clause appears only in the case with "%" or "_"; duplicates, recent and visit
// counts keep their own order whatever the sort; recent uses "top 5"; an unknown sort field or
// order falls back to "mylevel desc".
INSTANTIATE_TEST_SUITE_P(
    Modes, StatementText,
    ::testing::Values(
        TextCase{
            "SubcategoryByRating",
            ViewMode::Subcategory,
            sortBy("mylevel", "desc"),
            {},
            "select * from my_address where (user=:user ) and (main_name=:main_name)  and (child_name=:child_name) "
            " order by mylevel desc, name collate alphabetical"},
        TextCase{
            "SubcategoryByTitle",
            ViewMode::Subcategory,
            sortBy("name", "asc"),
            {},
            "select * from my_address where (user=:user ) and (main_name=:main_name)  and (child_name=:child_name) "
            " order by name collate alphabetical asc"},
        TextCase{"KeywordTwoSpaces", ViewMode::Keyword, sortBy("number", "desc"), keywords("news  sport"),
                 "select * from my_address where (user='Tom''s') and (((name like '%news%') or (address like "
                 "'%news%') or (bz like '%news%')) and ((name like '%sport%') or (address like '%sport%') or (bz like "
                 "'%sport%'))) order by number desc"},
        TextCase{"KeywordApostrophe", ViewMode::Keyword, sortBy("name", "asc"),
                 keywords(" o'neil ", true, false, false),
                 "select * from my_address where (user='Tom''s') and (((name like '%o''neil%'))) order by name "
                 "collate alphabetical asc"},
        TextCase{"KeywordNoTitleThreeWords", ViewMode::Keyword, sortBy("mylevel", "desc"),
                 keywords("a b c", false, true, true),
                 "select * from my_address where (user='Tom''s') and (((address like '%a%') or (bz like '%a%')) and "
                 "((address like '%b%') or (bz like '%b%')) and ((address like '%c%') or (bz like '%c%'))) order by "
                 "mylevel desc"},
        // A "%" or "_" the user typed is escaped, and so is the escape character beside them.
        TextCase{"KeywordWildcardsAreEscaped", ViewMode::Keyword, sortBy("name", "asc"),
                 keywords("50% a\\_b", true, false, false),
                 "select * from my_address where (user='Tom''s') and (((name like '%50\\%%' escape '\\')) and ((name "
                 "like '%a\\\\\\_b%' escape '\\'))) order by name collate alphabetical asc"},
        TextCase{"DuplicateTitles", ViewMode::Duplicates, sortBy("name", "asc"), duplicates(DuplicateBy::Title),
                 "select * from my_address where (user='Tom''s') and (name in (select name from my_address where "
                 "user='Tom''s' group by name having (count(name)>1) )) order by name collate alphabetical"},
        TextCase{"DuplicateAddresses", ViewMode::Duplicates, sortBy("name", "asc"), duplicates(DuplicateBy::Address),
                 "select * from my_address where (user='Tom''s') and (address in (select address from my_address  "
                 "where user='Tom''s' group by address having (count(address)>1) )) order by address"},
        TextCase{"Recent", ViewMode::Recent, sortBy("name", "asc"), recent(5),
                 "select top 5 * from my_address where (user='Tom''s') order by mytime desc"},
        TextCase{"Subscribed", ViewMode::Special, sortBy("name", "desc"), special(SpecialChoice::Subscribed),
                 "select * from my_address where (user='Tom''s') and (yndz=True)  order by name collate "
                 "alphabetical desc"},
        TextCase{"Marked", ViewMode::Special, sortBy("mylevel", "asc"), special(SpecialChoice::Marked),
                 "select * from my_address where (user='Tom''s') and (yncheck=True)  order by mylevel asc"},
        TextCase{"VisitTimes", ViewMode::Special, sortBy("name", "asc"), special(SpecialChoice::VisitTimes, ">=", 10),
                 "select * from my_address where (user='Tom''s') and (number>=10) order by number desc"},
        // A hand-edited sort cannot smuggle words into a statement.
        TextCase{"ForeignSortWords", ViewMode::Special, sortBy("name; drop table x", "sideways"),
                 special(SpecialChoice::Subscribed),
                 "select * from my_address where (user='Tom''s') and (yndz=True)  order by mylevel desc"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(FixedStatements, AreWrittenCharacterForCharacter)
{
    // Three of these bind :user; TraySubcategoryStatement writes the user into the text, doubling
    // an apostrophe ("a'b" becomes 'a''b'). The spacing differs between the two tray sorts, and
    // the exact comparison holds both.
    EXPECT_EQ(CategoryListStatement(),
              QStringLiteral("select distinct user ,main_name from my_address\nwhere user=:user order by main_name "
                             "collate alphabetical"));
    EXPECT_EQ(
        SubcategoryListStatement(),
        QStringLiteral("select distinct child_name ,user ,main_name from my_address\n"
                       "where (user=:user) and (main_name=:main_name) order by child_name collate alphabetical desc"));
    EXPECT_EQ(InitialUrlStatement(), QStringLiteral("select * from my_address\n"
                                                    "where (user=:user) and (main_name=:main_name) \n"
                                                    "       and (child_name=:child_name)\n"
                                                    "       order by mylevel"));
    EXPECT_EQ(TraySubcategoryStatement(QStringLiteral("a'b"), sortBy("mylevel", "asc")),
              QStringLiteral("select * from my_address where (user='a''b') and (main_name=:main_name)  and "
                             "(child_name=:child_name)  order by mylevel asc, name collate alphabetical"));
    EXPECT_EQ(TraySubcategoryStatement(QStringLiteral("ab"), sortBy("number", "desc")),
              QStringLiteral("select * from my_address where (user='ab') and (main_name=:main_name) and "
                             "(child_name=:child_name) order by number desc"));
}

TEST(ViewModes, FollowTheKindOfTheLastSearch)
{
    // Each search kind maps to the view mode of the same name.
    EXPECT_EQ(ViewModeFor(SearchKind::Duplicates), ViewMode::Duplicates);
    EXPECT_EQ(ViewModeFor(SearchKind::Keyword), ViewMode::Keyword);
    EXPECT_EQ(ViewModeFor(SearchKind::Recent), ViewMode::Recent);
    EXPECT_EQ(ViewModeFor(SearchKind::Special), ViewMode::Special);
}

// The statements run against a real database and list what a person expects.
class ListQueries : public StoreFixture {
protected:
    void SetUp() override
    {
        // Under ann, News/Daily holds Newspaper (A, 3 visits), Beta (AAA, 10 visits, subscribed),
        // Alpha (AAA, never visited, marked) and Gamma (AA, 1 visit, same address as Beta);
        // News/Weekly holds O'Brien's sport (2 visits). A second "Alpha" sits under ann's "Tom's"
        // category and a third belongs to bob.
        StoreFixture::SetUp();
        const QString u = QStringLiteral("ann");
        add({u, QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("Newspaper"),
             QStringLiteral("http://paper.example"), QStringLiteral("A"), 3, QStringLiteral("2026-01-03 10:00:00")});
        add({u, QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("Beta"),
             QStringLiteral("http://b.example"), QStringLiteral("AAA"), 10, QStringLiteral("2026-01-05 10:00:00"),
             true});
        add({u,
             QStringLiteral("News"),
             QStringLiteral("Daily"),
             QStringLiteral("Alpha"),
             QStringLiteral("http://a.example"),
             QStringLiteral("AAA"),
             {},
             {},
             false,
             true});
        add({u, QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("Gamma"),
             QStringLiteral("http://b.example"), QStringLiteral("AA"), 1, QStringLiteral("2026-01-04 10:00:00")});
        add({u, QStringLiteral("News"), QStringLiteral("Weekly"), QStringLiteral("O'Brien's sport"),
             QStringLiteral("http://o.example"), QStringLiteral("A"), 2, QStringLiteral("2026-01-01 10:00:00")});
        add({u, QStringLiteral("Tom's"), QStringLiteral("x"), QStringLiteral("Alpha"),
             QStringLiteral("http://z.example"), QStringLiteral("A")});
        add({QStringLiteral("bob"), QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("Alpha"),
             QStringLiteral("http://a.example")});
    }

    // The user is passed to BuildListQuery and also bound as :user; News/Daily is the pair the
    // Subcategory statement looks up.
    QStringList titles(ViewMode mode, const SearchInputs& in, const SortSetting& sort = {})
    {
        ResultSet set(db, TableInfo::bookmarks());
        BuildListQuery(set, mode, QStringLiteral("ann"), sort, in);
        set.setParameter(QStringLiteral("user"), QStringLiteral("ann"));
        set.setParameter(QStringLiteral("main_name"), QStringLiteral("News"));
        set.setParameter(QStringLiteral("child_name"), QStringLiteral("Daily"));
        const Status st = set.open();
        EXPECT_TRUE(st.ok()) << st.message().toStdString();
        QStringList out;
        for (set.first(); !set.eof(); set.next())
            out << set.text(QStringLiteral("name"));
        return out;
    }
};

TEST_F(ListQueries, RatingSortsDescendingWithTitlesAscendingWithinARating)
{
    // Default sort: rating descending with titles ascending inside a rating, so Alpha and Beta
    // (AAA) precede Gamma (AA), then Newspaper (A).
    EXPECT_EQ(titles(ViewMode::Subcategory, {}), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta"),
                                                              QStringLiteral("Gamma"), QStringLiteral("Newspaper")}));
    // Beta has the most visits (10), so it leads a descending visit sort.
    EXPECT_EQ(titles(ViewMode::Subcategory, {}, sortBy("number", "desc")).first(), QStringLiteral("Beta"));
    EXPECT_EQ(titles(ViewMode::Subcategory, {}, sortBy("name", "desc")).first(), QStringLiteral("Newspaper"));
}

TEST_F(ListQueries, KeywordsMatchInsideColumnsWithoutRegardToCase)
{
    EXPECT_EQ(titles(ViewMode::Keyword, keywords("PAPER")), QStringList{QStringLiteral("Newspaper")});
    EXPECT_EQ(titles(ViewMode::Keyword, keywords("o'brien")), QStringList{QStringLiteral("O'Brien's sport")});
    // Every word must occur, each in any checked column.
    EXPECT_EQ(titles(ViewMode::Keyword, keywords("b.example Gam")), QStringList{QStringLiteral("Gamma")});
    // No bookmark here has "paper" in its description, so searching only that column finds
    // nothing.
    EXPECT_TRUE(titles(ViewMode::Keyword, keywords("paper", false, false, true)).isEmpty());
}

struct LiteralCase {
    const char* name;
    const char* keyword;
    QStringList found;
};

// The seven titles go under Shop/x; keyword mode filters by user alone, so they are found despite
// titles() binding News/Daily.
class KeywordLiterals : public ListQueries, public ::testing::WithParamInterface<LiteralCase> {
protected:
    void SetUp() override
    {
        ListQueries::SetUp();
        for (const char* title : {"50% off", "500 offers", "a_b", "axb", "C:\\temp_1", "C:\\tempx1", "100%"})
            add({QStringLiteral("ann"), QStringLiteral("Shop"), QStringLiteral("x"), QString::fromUtf8(title),
                 QStringLiteral("http://shop.example")});
    }
};

// The user's "%" and "_" are characters to find, never wildcards.
TEST_P(KeywordLiterals, MatchOnlyTheCharactersTyped)
{
    QStringList found = titles(ViewMode::Keyword, keywords(GetParam().keyword, true, false, false));
    // Sorted so the comparison does not depend on the statement's rating order.
    found.sort();
    EXPECT_EQ(found, GetParam().found);
}

// Each case has a near miss: "500 offers" would match "50%" and "axb" would match "a_b" if the
// characters were wildcards; "0%" matches "100%" and "50% off" but not "500 offers"; "\temp_"
// excludes "C:\tempx1"; "c:\temp" matches both paths regardless of case.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeywordLiterals,
    ::testing::Values(LiteralCase{"Percent", "50%", {QStringLiteral("50% off")}},
                      LiteralCase{"Underscore", "a_b", {QStringLiteral("a_b")}},
                      LiteralCase{"PercentAtTheEnd", "0%", {QStringLiteral("100%"), QStringLiteral("50% off")}},
                      LiteralCase{"BackslashBesideAnUnderscore", "\\temp_", {QStringLiteral("C:\\temp_1")}},
                      LiteralCase{
                          "BackslashAlone", "c:\\temp", {QStringLiteral("C:\\temp_1"), QStringLiteral("C:\\tempx1")}}),
    [](const ::testing::TestParamInfo<LiteralCase>& info) { return std::string(info.param.name); });

TEST_F(ListQueries, DuplicatesListEveryMemberGrouped)
{
    // Both of ann's "Alpha" rows count although they are in different categories; bob's "Alpha" is
    // another user's and is not listed.
    EXPECT_EQ(titles(ViewMode::Duplicates, duplicates(DuplicateBy::Title)),
              (QStringList{QStringLiteral("Alpha"), QStringLiteral("Alpha")}));
    const QStringList byAddress = titles(ViewMode::Duplicates, duplicates(DuplicateBy::Address));
    EXPECT_EQ(byAddress.size(), 2);
    EXPECT_TRUE(byAddress.contains(QStringLiteral("Beta")) && byAddress.contains(QStringLiteral("Gamma")));
}

TEST_F(ListQueries, RecentListsNewestFirstAndAllWhenNIsLarger)
{
    // Newest times first: Beta (2026-01-05), then Gamma (2026-01-04).
    EXPECT_EQ(titles(ViewMode::Recent, recent(2)), (QStringList{QStringLiteral("Beta"), QStringLiteral("Gamma")}));
    // All six of ann's bookmarks are listed, including the two without a visit time.
    EXPECT_EQ(titles(ViewMode::Recent, recent(200)).size(), 6);
}

TEST_F(ListQueries, SpecialViewsSelectFlagsAndCounts)
{
    EXPECT_EQ(titles(ViewMode::Special, special(SpecialChoice::Subscribed)), QStringList{QStringLiteral("Beta")});
    EXPECT_EQ(titles(ViewMode::Special, special(SpecialChoice::Marked)), QStringList{QStringLiteral("Alpha")});
    // Listed by visit count descending, 10, 3, 2; Alpha's count is unset and it does not appear.
    EXPECT_EQ(titles(ViewMode::Special, special(SpecialChoice::VisitTimes, ">=", 2)),
              (QStringList{QStringLiteral("Beta"), QStringLiteral("Newspaper"), QStringLiteral("O'Brien's sport")}));
    // A fixed order stays whatever the user's sort.
    EXPECT_EQ(titles(ViewMode::Special, special(SpecialChoice::VisitTimes, "<", 3), sortBy("name", "asc")),
              (QStringList{QStringLiteral("O'Brien's sport"), QStringLiteral("Gamma")}));
}

TEST_F(ListQueries, CategoryAndSubcategoryListsAreDistinctAndOrdered)
{
    // Categories come from the bookmarks themselves, each listed once in alphabetical order.
    EXPECT_EQ(
        column(CategoryListStatement(), QStringLiteral("main_name"), {{QStringLiteral("user"), QStringLiteral("ann")}}),
        (QStringList{QStringLiteral("News"), QStringLiteral("Tom's")}));
    // Subcategories are listed in descending order, so Weekly precedes Daily.
    EXPECT_EQ(column(SubcategoryListStatement(), QStringLiteral("child_name"),
                     {{QStringLiteral("user"), QStringLiteral("ann")},
                      {QStringLiteral("main_name"), QStringLiteral("News")}}),
              (QStringList{QStringLiteral("Weekly"), QStringLiteral("Daily")}));
    EXPECT_EQ(column(TraySubcategoryStatement(QStringLiteral("ann"), {}), QStringLiteral("name"),
                     {{QStringLiteral("main_name"), QStringLiteral("Tom's")},
                      {QStringLiteral("child_name"), QStringLiteral("x")}}),
              QStringList{QStringLiteral("Alpha")});
}

TEST_F(ListQueries, InitialStatementOpensEmptyAndCanTakeANewRow)
{
    ResultSet set(db, TableInfo::bookmarks());
    // Without bound values the statement matches nothing, yet the set can still append and post a
    // row.
    PrepareInitialUrlQuery(set);
    ASSERT_TRUE(set.open().ok());
    EXPECT_EQ(set.recordCount(), 0);
    set.append();
    set.setValue(QStringLiteral("user"), QStringLiteral("cy"));
    set.setValue(QStringLiteral("main_name"), QStringLiteral("c"));
    set.setValue(QStringLiteral("child_name"), QStringLiteral("s"));
    set.setValue(QStringLiteral("name"), QStringLiteral("t"));
    set.setValue(QStringLiteral("address"), QStringLiteral("http://t"));
    ASSERT_TRUE(set.post().ok());
    // The posted row's category shows up at once for its user "cy".
    EXPECT_EQ(
        column(CategoryListStatement(), QStringLiteral("main_name"), {{QStringLiteral("user"), QStringLiteral("cy")}}),
        QStringList{QStringLiteral("c")});
}

TEST_F(ListQueries, RemovingTheLastBookmarkRemovesItsSubcategoryAndCategory)
{
    // Deleting the one bookmark in ann's "Tom's" category makes that category vanish, since
    // categories exist only through bookmarks.
    ASSERT_TRUE(db.execute(QStringLiteral("delete from my_address where user='ann' and main_name='Tom''s'")).ok());
    EXPECT_EQ(
        column(CategoryListStatement(), QStringLiteral("main_name"), {{QStringLiteral("user"), QStringLiteral("ann")}}),
        QStringList{QStringLiteral("News")});
    // Only the rows named were touched.
    EXPECT_EQ(
        column(CategoryListStatement(), QStringLiteral("main_name"), {{QStringLiteral("user"), QStringLiteral("bob")}}),
        QStringList{QStringLiteral("News")});
}

}  // namespace
