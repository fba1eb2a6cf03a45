/*
 * Tests a case-folding LIKE matcher that works on UTF-8 bytes, and an alphabetical comparison that
 * folds case and accents and then breaks ties by the exact characters. The plain tests call the
 * two functions directly. The fixture tests insert categories through a Connection and read them
 * back through the fixture's column helper, checking that the database orders names exactly as the
 * program's own sort does. The last test closes the connection and reopens the file with bare
 * sqlite3 calls to confirm that the schema names no collation and that the file can still be
 * queried and checked.
 */
#include "core/store/textfunctions.h"

#include "core/search/listqueries.h"
#include "core/store/sqltext.h"
#include "core/store/storefixture.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// Wraps the matcher's pointer-and-length interface; the lengths passed are UTF-8 byte counts cast
// to int.
bool like(const char* pattern, const char* text, char32_t escape = 0)
{
    const QByteArray p = QByteArray(pattern), t = QByteArray(text);
    return varnelo::FoldingLikeMatch(p.constData(), static_cast<int>(p.size()), t.constData(),
                                     static_cast<int>(t.size()), escape);
}

struct LikeCase {
    const char* pattern;
    const char* text;
    bool match;
};

class FoldingLike : public ::testing::TestWithParam<LikeCase> {};

TEST_P(FoldingLike, MatchesAsLikeIgnoringCaseInEveryScript)
{
    EXPECT_EQ(like(GetParam().pattern, GetParam().text), GetParam().match)
        << GetParam().pattern << " ~ " << GetParam().text;
}

// "%%" matches the empty text while "%x%" does not, and "%ab%ab%" needs two separate occurrences.
// é is two UTF-8 bytes, yet a single "_" must match it, so the matcher has to step by characters
// rather than by bytes.
INSTANTIATE_TEST_SUITE_P(Cases, FoldingLike,
                         ::testing::Values(LikeCase{"%paper%", "Newspaper", true},
                                           LikeCase{"%PAPER%", "newspaper", true}, LikeCase{"%paper%", "pape", false},
                                           LikeCase{"%%", "", true}, LikeCase{"%x%", "", false},
                                           LikeCase{"a_c", "abc", true}, LikeCase{"a_c", "abbc", false},
                                           LikeCase{"a%c", "abbbc", true}, LikeCase{"a%c", "abbbd", false},
                                           LikeCase{"%ab%ab%", "xxabyyab", true}, LikeCase{"%ab%ab%", "xxab", false},
                                           LikeCase{"%müller%", "Herr MÜLLER", true},
                                           LikeCase{"%ΑΘΗΝΑ%", "αθηνα news", true}, LikeCase{"%北京%", "去北京", true},
                                           LikeCase{"%北京%", "去南京", false}, LikeCase{"_", "é", true},
                                           LikeCase{"%o'b%", "O'Brien", true}, LikeCase{"%ÉCOLE%", "une école", true}));

TEST(FoldingLikeEscape, EscapedWildcardsAreLiteral)
{
    // With ! as the escape, "!%" matches only a literal percent sign, so "100%" matches and "1000"
    // does not.
    EXPECT_TRUE(like("100!%", "100%", U'!'));
    EXPECT_FALSE(like("100!%", "1000", U'!'));
    // An escaped underscore works the same way: "a_xb" contains "_x", but "abxb" contains only
    // "bx".
    EXPECT_TRUE(like("%!_x%", "a_xb", U'!'));
    EXPECT_FALSE(like("%!_x%", "abxb", U'!'));
}

// --- the alphabetical order ---------------------------------------------------------------------

QStringList Alphabetically(QStringList names)
{
    // Sorts with the program's comparison, so an expected order can be produced from any input
    // order.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return CompareAlphabetically(a, b) < 0; });
    return names;
}

TEST(AlphabeticalOrder, IgnoresCaseAndAccentsAndBreaksTiesByTheExactCharacters)
{
    // The empty name comes first. "Abc", "abc" and "ábc" fold alike and are ordered only by the
    // exact tie-break. Because the folded "abc" is less than "apps", all three precede it, and
    // "Écoles" falls among the e's.
    const QStringList sorted = {QString(),
                                QStringLiteral("Abc"),
                                QStringLiteral("abc"),
                                QStringLiteral("ábc"),
                                QStringLiteral("apps"),
                                QStringLiteral("Écoles"),
                                QStringLiteral("News"),
                                QStringLiteral("news"),
                                QStringLiteral("Straße"),
                                QStringLiteral("zebra"),
                                QStringLiteral("Zürich")};
    // Reversing the list and swapping two entries produces an input that is out of order at many
    // positions.
    QStringList shuffled = sorted;
    std::reverse(shuffled.begin(), shuffled.end());
    std::swap(shuffled[2], shuffled[7]);
    EXPECT_EQ(Alphabetically(shuffled), sorted);
    EXPECT_EQ(CompareAlphabetically(QStringLiteral("News"), QStringLiteral("News")), 0);
    // Where the folded letters are equal, the tie-break puts the plain e before the accented one.
    EXPECT_LT(CompareAlphabetically(QStringLiteral("e"), QStringLiteral("é")), 0);
    EXPECT_GT(CompareAlphabetically(QStringLiteral("é"), QStringLiteral("e")), 0);
    // Precomposed and combining accents fold to the same letters; only the exact tie-break tells them apart.
    EXPECT_NE(CompareAlphabetically(QStringLiteral("e\u0301"), QStringLiteral("\u00e9")), 0);
    // The combining form folds to a plain e, which sorts before "ef". Compared by raw code units,
    // U+0301 is greater than 'f', and the result would be reversed.
    EXPECT_LT(CompareAlphabetically(QStringLiteral("e\u0301"), QStringLiteral("ef")), 0);
}

// Each category is stored in main_name, child_name and name of a row for user ann.
class AlphabeticalCollation : public StoreFixture {
protected:
    void addCategory(const QString& category)
    {
        // One map entry supplies all three uses of :c.
        ASSERT_TRUE(db.execute(QStringLiteral("insert into my_address (user, main_name, child_name, name, address) "
                                              "values ('ann', :c, :c, :c, 'http://x')"),
                               {{QStringLiteral("c"), category}})
                        .ok());
    }
};

// The engine's order and the order of lists sorted in the program must be one order, or a list
// filled from the database and then sorted in place would move its entries.
TEST_F(AlphabeticalCollation, TheEngineSortsAsTheProgramDoesForAnyMixOfNames)
{
    // The alphabet mixes case pairs, precomposed accents, ß, a CJK character, a space, an
    // underscore and a digit, so random names exercise the folding rules and produce many folded
    // ties.
    const QList<QChar> letters = {u'a',      u'A', u'b', u'B', u'e', u'E',      u'\u00e9', u'\u00c9',
                                  u'\u00fc', u'z', u' ', u'_', u'1', u'\u00df', u'\u4e2d'};
    // The fixed seed makes the 300 draws, and therefore any failure, repeatable.
    QRandomGenerator random(7);
    QStringList names;
    for (int i = 0; i < 300; ++i) {
        QString name;
        // bounded(4) returns 0 to 3, so each name has 1 to 4 characters.
        for (int n = 1 + static_cast<int>(random.bounded(4)); n > 0; --n)
            name += letters.at(static_cast<qsizetype>(random.bounded(static_cast<quint32>(letters.size()))));
        // Duplicates are skipped, so the expected list has exactly one entry per inserted row.
        if (!names.contains(name))
            names << name;
    }
    // All inserts run inside one transaction and are committed together rather than one at a time.
    ASSERT_TRUE(db.execute(QStringLiteral("begin")).ok());
    for (const QString& name : names)
        addCategory(name);
    ASSERT_TRUE(db.execute(QStringLiteral("commit")).ok());

    EXPECT_EQ(
        column(CategoryListStatement(), QStringLiteral("main_name"), {{QStringLiteral("user"), QStringLiteral("ann")}}),
        Alphabetically(names));
    QStringList descending = Alphabetically(names);
    std::reverse(descending.begin(), descending.end());
    // The descending order must be the exact reverse of the ascending one. That only holds if the
    // engine never treats two distinct names as equal, because tied names could come back in any
    // order.
    EXPECT_EQ(column(QStringLiteral("select main_name from my_address order by ")
                         + sql::Alphabetical(QStringLiteral("main_name")) + QStringLiteral(" desc"),
                     QStringLiteral("main_name")),
              descending);
}

TEST_F(AlphabeticalCollation, EqualityStaysExactAndTheFileNeedsNoCollationToBeRead)
{
    for (const char* name : {"News", "news", "Écoles", "ecoles"})
        addCategory(QString::fromUtf8(name));
    // Equality still compares exactly, so 'news' finds only "news" and not "News".
    EXPECT_EQ(
        column(QStringLiteral("select main_name from my_address where main_name='news'"), QStringLiteral("main_name")),
        QStringList{QStringLiteral("news")});
    // "ecoles" and "Écoles" fold alike, and the tie-break puts the unaccented one first; "News"
    // precedes "news" on the exact characters.
    EXPECT_EQ(
        column(CategoryListStatement(), QStringLiteral("main_name"), {{QStringLiteral("user"), QStringLiteral("ann")}}),
        (QStringList{QStringLiteral("ecoles"), QStringLiteral("Écoles"), QStringLiteral("News"),
                     QStringLiteral("news")}));
    // The program's connection is closed before the file is opened read-only through the bare
    // library.
    db.close();

    // A connection that knows nothing of the program, as the sqlite3 tool opens the file.
    sqlite3* plain = nullptr;
    ASSERT_EQ(sqlite3_open_v2(env.databaseFile().toUtf8().constData(), &plain, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    // A count of zero means no table or index in the schema depends on a collation that a bare
    // connection would lack.
    ASSERT_EQ(sqlite3_prepare_v2(plain, "select count(*) from sqlite_master where sql like '%collate%'", -1, &statement,
                                 nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(statement, 0), 0);
    sqlite3_finalize(statement);
    // Ordering by main_name under the default collation must still run and return all four rows.
    ASSERT_EQ(sqlite3_prepare_v2(plain, "select main_name from my_address order by main_name", -1, &statement, nullptr),
              SQLITE_OK);
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW)
        ++rows;
    EXPECT_EQ(rows, 4);
    sqlite3_finalize(statement);
    EXPECT_EQ(sqlite3_exec(plain, "pragma integrity_check", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(plain);
}

}  // namespace
