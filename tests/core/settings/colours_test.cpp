/*
 * Tests turning colour text into a 32-bit value and back. ParseColour accepts a name from the
 * table in any letter case with surrounding blanks, "$" followed by hexadecimal digits, or a
 * signed decimal number. Negative decimals wrap around, so "-1" gives 0xFFFFFFFF. ColourText
 * writes a named value by its exact table spelling and any other as "$" with eight upper-case hex
 * digits. Malformed text fails with a message that quotes it.
 */
#include "core/settings/colours.h"

#include "support/environment.h"

#include <gtest/gtest.h>

using namespace varnelo;

namespace {

struct Named {
    const char* name;
    quint32 value;
};

// Lets gtest print a case by its colour name.
void PrintTo(const Named& c, std::ostream* out)
{
    *out << c.name;
}

// Written out by hand so that a wrong entry in the program's own table shows up here.
const Named kNamed[] = {
    {"clBlack", 0x00000000u},         {"clMaroon", 0x00000080u},
    {"clGreen", 0x00008000u},         {"clOlive", 0x00008080u},
    {"clNavy", 0x00800000u},          {"clPurple", 0x00800080u},
    {"clTeal", 0x00808000u},          {"clGray", 0x00808080u},
    {"clSilver", 0x00C0C0C0u},        {"clRed", 0x000000FFu},
    {"clLime", 0x0000FF00u},          {"clYellow", 0x0000FFFFu},
    {"clBlue", 0x00FF0000u},          {"clFuchsia", 0x00FF00FFu},
    {"clAqua", 0x00FFFF00u},          {"clWhite", 0x00FFFFFFu},
    {"clScrollBar", 0x80000000u},     {"clBackground", 0x80000001u},
    {"clActiveCaption", 0x80000002u}, {"clInactiveCaption", 0x80000003u},
    {"clMenu", 0x80000004u},          {"clWindow", 0x80000005u},
    {"clWindowFrame", 0x80000006u},   {"clMenuText", 0x80000007u},
    {"clWindowText", 0x80000008u},    {"clCaptionText", 0x80000009u},
    {"clActiveBorder", 0x8000000Au},  {"clInactiveBorder", 0x8000000Bu},
    {"clAppWorkSpace", 0x8000000Cu},  {"clHighlight", 0x8000000Du},
    {"clHighlightText", 0x8000000Eu}, {"clBtnFace", 0x8000000Fu},
    {"clBtnShadow", 0x80000010u},     {"clGrayText", 0x80000011u},
    {"clBtnText", 0x80000012u},       {"clInactiveCaptionText", 0x80000013u},
    {"clBtnHighlight", 0x80000014u},  {"cl3DDkShadow", 0x80000015u},
    {"cl3DLight", 0x80000016u},       {"clInfoText", 0x80000017u},
    {"clInfoBk", 0x80000018u},
};
// Holds the table at 41 entries, so a dropped or added row stops the build.
static_assert(std::size(kNamed) == 41);

class NamedColour : public ::testing::TestWithParam<Named> {};

TEST_P(NamedColour, ReadsInAnyCaseAndWritesTheCanonicalName)
{
    const QString name = QString::fromLatin1(GetParam().name);
    // Four spellings of each name: as written, lower case, upper case, and padded with a space and
    // a tab.
    for (const QString& spelling : QStringList{name, name.toLower(), name.toUpper(), u' ' + name + u'\t'}) {
        const Result<quint32> parsed = ParseColour(spelling);
        ASSERT_TRUE(parsed.ok()) << spelling.toStdString() << ": " << parsed.message().toStdString();
        EXPECT_EQ(*parsed, GetParam().value) << spelling.toStdString();
    }
    EXPECT_EQ(ColourText(GetParam().value), name);
}

INSTANTIATE_TEST_SUITE_P(All, NamedColour, ::testing::ValuesIn(kNamed));

TEST(ColourText, LowerCaseNameComesBackCanonical)
{
    const Result<quint32> parsed = ParseColour(QStringLiteral("clwindow"));
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(ColourText(*parsed), QStringLiteral("clWindow"));
}

TEST(ColourText, UnnamedValuesAreEightUpperCaseHexDigits)
{
    // Values are padded to eight digits: 1 becomes "$00000001".
    EXPECT_EQ(ColourText(0x00C0DCC0u), QStringLiteral("$00C0DCC0"));
    EXPECT_EQ(ColourText(0x00000001u), QStringLiteral("$00000001"));
    EXPECT_EQ(ColourText(0x0080FFFFu), QStringLiteral("$0080FFFF"));
    EXPECT_EQ(ColourText(0xFFFFFFFFu), QStringLiteral("$FFFFFFFF"));
    // One past the last desktop colour has no name.
    EXPECT_EQ(ColourText(0x80000019u), QStringLiteral("$80000019"));
}

struct Number {
    const char* text;
    quint32 value;
};

void PrintTo(const Number& n, std::ostream* out)
{
    *out << '"' << n.text << '"';
}

class NumericColour : public ::testing::TestWithParam<Number> {};

TEST_P(NumericColour, Parses)
{
    const Result<quint32> parsed = ParseColour(QString::fromLatin1(GetParam().text));
    ASSERT_TRUE(parsed.ok()) << parsed.message().toStdString();
    EXPECT_EQ(*parsed, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    HexAndDecimal, NumericColour,
    ::testing::Values(Number{"$00C0DCC0", 0x00C0DCC0u}, Number{"$c0dcC0", 0x00C0DCC0u}, Number{"$0", 0u},
                      Number{"$FFFFFFFF", 0xFFFFFFFFu},
                      Number{"$0000000080000005", 0x80000005u},  // leading zeros are not digits that count
                      Number{"12639424", 0x00C0DCC0u}, Number{"0", 0u}, Number{"007", 7u}, Number{"-1", 0xFFFFFFFFu},
                      Number{"-2147483648", 0x80000000u}, Number{"-0", 0u}, Number{"4294967295", 0xFFFFFFFFu},
                      Number{" 255 ", 0xFFu}));

class MalformedColour : public ::testing::TestWithParam<const char*> {};

TEST_P(MalformedColour, IsNotAValidIntegerValue)
{
    const QString text = QString::fromUtf8(GetParam());
    const Result<quint32> parsed = ParseColour(text);
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.message(), u'\'' + text + QStringLiteral("' is not a valid integer value"));
}

// Rejected forms include a sign after "$" or before it, the "0x" prefix, a "+" sign, a fraction,
// names one letter off, nine significant hex digits, and decimals one past either end of the
// range.
INSTANTIATE_TEST_SUITE_P(Texts, MalformedColour,
                         ::testing::Values("blue-ish", "", "clBlu", "clWindows", "cl Red", "clMoneyGreen", "$", "$G0",
                                           "$-1", "-$10", "0x10", "12a", "1 2", "+5", "-", "--1", "1.0", "$100000000",
                                           "$FFFFFFFFF", "4294967296", "-2147483649", "99999999999999999999",
                                           "\xD9\xA3"));  // an Arabic-Indic digit is not a digit here

}  // namespace
