/*
 * Tests the one-line text form of a bookmark. FormatBookmarkLine writes twelve fields, each
 * followed by " <|> ", and ends the line with a carriage return. ParseBookmarkLine splits a line
 * back into raw field texts, and FieldsFromLine turns those into typed fields through the same
 * checks that ParseFlag, ParseVisitCount and ParseVisitTime apply one value at a time. Round trips
 * pin down what the text form loses: line breaks, surrounding whitespace, milliseconds and bare
 * separators inside values. Parameter tables fix which flag, count and time texts are accepted.
 */
#include "core/exchange/textformat.h"

#include "support/environment.h"

#include <gtest/gtest.h>

using namespace varnelo;

namespace {

// Every field gets a non-default value, so a field that is dropped or swapped in a round trip
// shows up in the comparison. The title carries an apostrophe and a non-ASCII letter.
BookmarkFields Sample()
{
    BookmarkFields f;
    f.category = QStringLiteral("Work");
    f.subcategory = QStringLiteral("Tools");
    f.rating = QStringLiteral("A");
    f.title = QStringLiteral("It's Zürich");
    f.address = QStringLiteral("http://example.com/a?b=1");
    f.visits = 42;
    f.visited = QDateTime(QDate(2023, 4, 5), QTime(13, 7, 9));
    f.description = QStringLiteral("first");
    f.subscribed = true;
    f.marked = false;
    f.ynright = true;
    f.other = QStringLiteral("x");
    return f;
}

// Flags are written as True and False. The twelfth field is still followed by a separator before
// the "\r", and empty fields write nothing, which leaves two spaces between separators.
TEST(BookmarkLine, FormatsTwelveSeparatedFieldsEndingInCr)
{
    EXPECT_EQ(FormatBookmarkLine(Sample()),
              QStringLiteral("Work <|> Tools <|> A <|> It's Zürich <|> http://example.com/a?b=1 <|> 42 <|> "
                             "2023-04-05 13:07:09 <|> first <|> True <|> False <|> True <|> x <|> \r"));
    EXPECT_EQ(FormatBookmarkLine(BookmarkFields{}),
              QStringLiteral(" <|>  <|>  <|>  <|>  <|>  <|>  <|>  <|>  <|>  <|>  <|>  <|> \r"));
}

// Reading back trims the title from "  padded\t" to "padded", removes line breaks without
// replacing them ("one\r\ntwo\nthree" becomes "onetwothree") and loses the 850 ms.
TEST(BookmarkLine, RoundTripsThroughText)
{
    BookmarkFields f = Sample();
    f.title = QStringLiteral("  padded\t");
    f.description = QStringLiteral("one\r\ntwo\nthree");
    f.visited = QDateTime(QDate(2023, 4, 5), QTime(13, 7, 9, 850));
    const QString line = FormatBookmarkLine(f);
    // Exactly one "\r" and no "\n" means the description's breaks are gone and only the line
    // terminator is left.
    EXPECT_EQ(line.count(u'\r'), 1);
    EXPECT_FALSE(line.contains(u'\n'));

    const auto back = FieldsFromLine(line);
    ASSERT_TRUE(back.ok()) << back.message().toStdString();
    BookmarkFields expected = f;
    expected.title = QStringLiteral("padded");
    expected.description = QStringLiteral("onetwothree");
    expected.visited = QDateTime(QDate(2023, 4, 5), QTime(13, 7, 9));
    EXPECT_EQ(*back, expected);

    // Empty values stay empty, not zero or false.
    const auto empty = FieldsFromLine(FormatBookmarkLine(BookmarkFields{}));
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(*empty, BookmarkFields{});
}

// A title brought in from a browser may hold the separator; the line must still read back whole.
TEST(BookmarkLine, ASeparatorInsideAValueIsWrittenSpacedAndReadsBack)
{
    // Each separator inside a value is written spaced as "< | >", so "b<|>c" reads back as "b< |
    // >c" rather than as the original text.
    BookmarkFields f = Sample();
    f.title = QStringLiteral("a <|> b<|>c");
    f.address = QStringLiteral("http://x/?q=<|>");
    f.description = QStringLiteral("<|>");
    const auto back = FieldsFromLine(FormatBookmarkLine(f));
    ASSERT_TRUE(back.ok()) << back.message().toStdString();
    BookmarkFields expected = Sample();
    expected.title = QStringLiteral("a < | > b< | >c");
    expected.address = QStringLiteral("http://x/?q=< | >");
    expected.description = QStringLiteral("< | >");
    EXPECT_EQ(*back, expected);
}

TEST(BookmarkLine, MidnightIsWrittenAsTheDateAlone)
{
    BookmarkFields f = Sample();
    f.visited = QDateTime(QDate(2020, 2, 29), QTime(0, 0));
    const auto fields = ParseBookmarkLine(FormatBookmarkLine(f));
    // Field 6 is the visit time. At 00:00:00 only the date is written, and parsing that date gives
    // midnight again.
    EXPECT_EQ(fields[6], QStringLiteral("2020-02-29"));
    const auto back = FieldsFromLine(FormatBookmarkLine(f));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->visited, f.visited);
}

TEST(BookmarkLine, DropsTheCharacterBeforeEachSeparator)
{
    // One character before each separator is dropped, which is normally the space of " <|> ". So
    // "abc" yields "ab" and "xy" yields "x".
    auto fields = ParseBookmarkLine(QStringLiteral("abc<|><|>xy<|>"));
    EXPECT_EQ(fields[0], QStringLiteral("ab"));
    EXPECT_EQ(fields[1], QString());  // separator at the very start
    EXPECT_EQ(fields[2], QStringLiteral("x"));
    // One space is dropped and the rest is trimmed at both ends, while the inner double space
    // survives.
    fields = ParseBookmarkLine(QStringLiteral("  a  b   <|>"));
    EXPECT_EQ(fields[0], QStringLiteral("a  b"));
}

TEST(BookmarkLine, MissingSeparatorsLeaveTheRestEmpty)
{
    // "trailing text" has no separator after it, so it is not a field, and fields 3 to 11 stay
    // empty.
    const auto fields = ParseBookmarkLine(QStringLiteral("one <|> two <|> three <|> trailing text"));
    EXPECT_EQ(fields[0], QStringLiteral("one"));
    EXPECT_EQ(fields[1], QStringLiteral("two"));
    EXPECT_EQ(fields[2], QStringLiteral("three"));
    for (int i = 3; i < kBookmarkLineFields; ++i)
        EXPECT_TRUE(fields[i].isEmpty()) << i;
}

TEST(BookmarkLine, IgnoresTextAfterTheTwelfthSeparator)
{
    QString line;
    // With thirteen numbered values, field 11 holds "12" and "13" is discarded.
    for (int i = 1; i <= 13; ++i)
        line += QString::number(i) + QStringLiteral(" <|> ");
    const auto fields = ParseBookmarkLine(line);
    EXPECT_EQ(fields[11], QStringLiteral("12"));
}

// ok says whether parsing succeeds. value is the expected result, and it has no value for empty
// text.
struct FlagCase {
    const char* text;
    bool ok;
    std::optional<bool> value;
};

class FlagText : public ::testing::TestWithParam<FlagCase> {};

// Any non-empty leading part of "true" or "false" parses, regardless of case ("t", "Tr", "fa",
// "FALSE"). Empty text gives no value. "truex", other words and digits fail with a message.
TEST_P(FlagText, ConvertsLeadingPartsOfTrueAndFalse)
{
    const auto result = ParseFlag(QString::fromUtf8(GetParam().text));
    ASSERT_EQ(result.ok(), GetParam().ok) << GetParam().text;
    if (result.ok())
        EXPECT_EQ(*result, GetParam().value) << GetParam().text;
    else
        EXPECT_FALSE(result.message().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(BookmarkLine, FlagText,
                         ::testing::Values(FlagCase{"t", true, true}, FlagCase{"FALSE", true, false},
                                           FlagCase{"", true, std::nullopt}, FlagCase{"yes", false, std::nullopt},
                                           FlagCase{"Tr", true, true}, FlagCase{"fa", true, false},
                                           FlagCase{"True", true, true}, FlagCase{"truex", false, std::nullopt},
                                           FlagCase{"0", false, std::nullopt}));

struct ValueCase {
    const char* text;
    bool ok;
};

class VisitCountText : public ::testing::TestWithParam<ValueCase> {};

TEST_P(VisitCountText, AcceptsOnlyWholeDecimalNumbers)
{
    EXPECT_EQ(ParseVisitCount(QString::fromUtf8(GetParam().text)).ok(), GetParam().ok) << GetParam().text;
}

// An optional sign and empty text are accepted. Decimals, a lone sign, trailing letters and a
// twenty-digit number are refused.
INSTANTIATE_TEST_SUITE_P(BookmarkLine, VisitCountText,
                         ::testing::Values(ValueCase{"12", true}, ValueCase{"-3", true}, ValueCase{"+7", true},
                                           ValueCase{"", true}, ValueCase{"12a", false}, ValueCase{"1.5", false},
                                           ValueCase{"-", false}, ValueCase{"99999999999999999999", false}));

class VisitTimeText : public ::testing::TestWithParam<ValueCase> {};

TEST_P(VisitTimeText, AcceptsDateWithOptionalClock)
{
    EXPECT_EQ(ParseVisitTime(QString::fromUtf8(GetParam().text)).ok(), GetParam().ok) << GetParam().text;
}

// The date must be a real day written as four, two and two digits. A time, if present, must follow
// exactly one space and include seconds.
INSTANTIATE_TEST_SUITE_P(BookmarkLine, VisitTimeText,
                         ::testing::Values(ValueCase{"2024-01-31", true}, ValueCase{"2024-01-31 23:59:59", true},
                                           ValueCase{"", true}, ValueCase{"2024-02-30", false},
                                           ValueCase{"2024-1-5", false}, ValueCase{"2024-01-31 24:00:00", false},
                                           ValueCase{"2024-01-31  10:00:00", false},
                                           ValueCase{"2024-01-31 10:00", false}, ValueCase{"31/01/2024", false}));

TEST(BookmarkLine, ParsesVisitTimeValues)
{
    // The first dereference unwraps the result and the second unwraps the optional value inside
    // it.
    EXPECT_EQ(**ParseVisitTime(QStringLiteral("2024-01-31 08:05:06")), QDateTime(QDate(2024, 1, 31), QTime(8, 5, 6)));
    EXPECT_EQ(**ParseVisitCount(QStringLiteral("-12")), -12);
}

TEST(BookmarkLine, BadFieldFailsTheWholeLine)
{
    // Field 5, the visit count, holds "12a", and the failure message quotes that text. In the
    // second line, field 8 holds "yes", which is no flag.
    const auto result =
        FieldsFromLine(QStringLiteral("c <|> s <|> A <|> t <|> a <|> 12a <|> <|> <|> <|> <|> <|> <|> "));
    ASSERT_FALSE(result.ok());
    EXPECT_TRUE(result.message().contains(QStringLiteral("12a"))) << result.message().toStdString();
    EXPECT_FALSE(FieldsFromLine(QStringLiteral("c <|> s <|> A <|> t <|> a <|>  <|>  <|>  <|> yes <|> ")).ok());
}

}  // namespace
