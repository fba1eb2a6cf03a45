/*
 * Runs DecodeUtf8OrLatin1 over a table of named byte strings, each with the text it must give. In
 * these cases, valid UTF-8 sequences decode as UTF-8. Each byte of an invalid, overlong,
 * surrogate, out-of-range or cut-short sequence becomes one Latin-1 character, without spoiling
 * the valid text around it.
 */
#include "core/common/textdecoding.h"

#include <gtest/gtest.h>

using namespace varnelo;

namespace {

struct DecodingCase {
    const char* name;
    QByteArray bytes;
    QString text;
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const DecodingCase& c, std::ostream* out)
{
    *out << c.name;
}

class TextDecoding : public ::testing::TestWithParam<DecodingCase> {};

// One stray byte must not turn the rest of a UTF-8 file into Latin-1 look-alikes.
TEST_P(TextDecoding, KeepsValidUtf8AndReadsOnlyStrayBytesAsLatin1)
{
    EXPECT_EQ(DecodeUtf8OrLatin1(GetParam().bytes), GetParam().text);
}

// The name generator puts each case's name into its test's name, so a failure names the input that
// broke.
INSTANTIATE_TEST_SUITE_P(
    Bytes, TextDecoding,
    ::testing::Values(
        DecodingCase{"Utf8", "Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80", QStringLiteral("Café 日本 😀")},
        DecodingCase{"OneLatin1Byte", "Caf\xC3\xA9 \xE9t\xE9 na\xC3\xAFve", QStringLiteral("Café été naïve")},
        DecodingCase{"StrayContinuation",
                     "a\x80"
                     "b",
                     QStringLiteral("a\u0080b")},
        DecodingCase{"Overlong", "\xC0\xAF", QStringLiteral("À¯")},
        DecodingCase{"Surrogate", "\xED\xA0\x80", QStringLiteral("í\u00A0\u0080")},
        DecodingCase{"PastTheLastCharacter", "\xF4\x90\x80\x80", QStringLiteral("ô\u0090\u0080\u0080")},
        DecodingCase{"CutShortAtTheEnd", "ok \xE6\x97", QStringLiteral("ok æ\u0097")},
        DecodingCase{"CutShortBeforeText", "\xE6\x97x \xC3\xA9", QStringLiteral("æ\u0097x é")},
        DecodingCase{"Empty", "", QString()}),
    [](const ::testing::TestParamInfo<DecodingCase>& info) { return std::string(info.param.name); });

}  // namespace
