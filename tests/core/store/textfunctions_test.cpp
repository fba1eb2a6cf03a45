#include "core/store/textfunctions.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace {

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
    EXPECT_TRUE(like("100!%", "100%", U'!'));
    EXPECT_FALSE(like("100!%", "1000", U'!'));
    EXPECT_TRUE(like("%!_x%", "a_xb", U'!'));
    EXPECT_FALSE(like("%!_x%", "abxb", U'!'));
}

}  // namespace
