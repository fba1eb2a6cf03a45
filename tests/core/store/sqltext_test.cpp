/*
 * Checks the text helpers that build SQL statements: quoting literals, turning a leading top
 * clause into a trailing limit, collecting named parameters, and generating insert and update
 * statements. Each test compares a helper's output with an exact expected string, so any change of
 * spacing or case in a helper shows up here.
 */
#include "core/store/sqltext.h"

#include <gtest/gtest.h>

using namespace varnelo::sql;

TEST(QuoteText, DoublesEveryApostropheInsideSingleQuotes)
{
    EXPECT_EQ(QuoteText(QStringLiteral("Tom's")), QStringLiteral("'Tom''s'"));
    // Each of the two apostrophes is doubled to give four, and the enclosing pair brings the total
    // to six.
    EXPECT_EQ(QuoteText(QStringLiteral("''")), QStringLiteral("''''''"));
    // A null QString still yields an empty quoted literal, not an empty result.
    EXPECT_EQ(QuoteText(QString()), QStringLiteral("''"));
    EXPECT_EQ(QuoteText(QStringLiteral("北京 \"x\"")), QStringLiteral("'北京 \"x\"'"));
}

struct DialectCase {
    const char* in;
    const char* out;
};

class Dialect : public ::testing::TestWithParam<DialectCase> {};

TEST_P(Dialect, RewritesOnlyTheLeadingTopClause)
{
    EXPECT_EQ(ApplyDialect(QString::fromUtf8(GetParam().in)), QString::fromUtf8(GetParam().out));
}

// In the last two cases "top n *" sits inside a string literal or in an update, and the text must
// come back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Statements, Dialect,
    ::testing::Values(DialectCase{"select top 5 * from my_address where (user='a') order by mytime desc",
                                  "select * from my_address where (user='a') order by mytime desc limit 5"},
                      DialectCase{"SELECT TOP 200 * from t", "SELECT * from t limit 200"},
                      DialectCase{"select * from my_address where (name like '%top 5 *%')",
                                  "select * from my_address where (name like '%top 5 *%')"},
                      DialectCase{"update my_address set name='select top 1 *'",
                                  "update my_address set name='select top 1 *'"}));

TEST(ParameterNames, FindsNamesOutsideLiteralsOnce)
{
    // ":user" appears twice but is listed once, in order of first appearance, and ':fake' is
    // skipped because it lies inside quotes.
    EXPECT_EQ(ParameterNames(QStringLiteral(
                  "select * from t where (user=:user ) and (main_name=:main_name) and x=':fake' and y=:user")),
              (QStringList{QStringLiteral("user"), QStringLiteral("main_name")}));
    // The doubled apostrophe keeps the literal open, so ":not" is still inside it.
    EXPECT_EQ(ParameterNames(QStringLiteral("select 'it''s :not' , :yes")), QStringList{QStringLiteral("yes")});
}

TEST(RowStatements, NameColumnsAndKeys)
{
    EXPECT_EQ(InsertStatement(QStringLiteral("dl_table"), {QStringLiteral("qmruser"), QStringLiteral("qmrpassword")}),
              QStringLiteral("insert into dl_table (qmruser, qmrpassword) values (:qmruser, :qmrpassword)"));
    // Key columns bind under a "key_" prefix, which keeps them apart from parameters of the same
    // name in the set list.
    EXPECT_EQ(UpdateStatement(QStringLiteral("my_address"), {QStringLiteral("name")}, {QStringLiteral("id")}),
              QStringLiteral("update my_address set name=:name where id=:key_id"));
}
