/*
 * Tests three search helpers: the keyword history, the check of keyword search inputs, and the
 * list of web search engines kept in an ini file. KeywordHistory.add() trims the text, ignores
 * blanks and entries already held in any letter case, and puts new text first. entries() keeps
 * everything, while stored() gives the five most recent. KeywordSearchProblem returns an empty
 * string or the message to show. The Engines fixture installs an environment and works on the
 * search engine file of its program folder.
 */
#include "core/platform/programfolder.h"
#include "core/search/keywordhistory.h"
#include "core/search/searchcriteria.h"
#include "core/search/websearchengines.h"
#include "support/environment.h"

#include <gtest/gtest.h>

using namespace varnelo;
using namespace varnelo::test;

namespace {

struct AddCase {
    const char* name;
    const char* text;
    bool added;
    QStringList after;
};

class KeywordHistoryAdd : public ::testing::TestWithParam<AddCase> {};

// The history starts as "red car", "News"; the text is searched for.
TEST_P(KeywordHistoryAdd, PutsANewTextFirstAndLeavesAKnownOneWhereItIs)
{
    KeywordHistory history({QStringLiteral("red car"), QStringLiteral("News")});
    // add() reports whether the history changed.
    EXPECT_EQ(history.add(QString::fromUtf8(GetParam().text)), GetParam().added);
    EXPECT_EQ(history.entries(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeywordHistoryAdd,
    ::testing::Values(
        AddCase{"New", "blue", true, {QStringLiteral("blue"), QStringLiteral("red car"), QStringLiteral("News")}},
        AddCase{
            "Trimmed", "  blue  ", true, {QStringLiteral("blue"), QStringLiteral("red car"), QStringLiteral("News")}},
        AddCase{"KnownInOtherCase", "news", false, {QStringLiteral("red car"), QStringLiteral("News")}},
        AddCase{"KnownWithBlanks", " red car ", false, {QStringLiteral("red car"), QStringLiteral("News")}},
        AddCase{"Blank", "   ", false, {QStringLiteral("red car"), QStringLiteral("News")}}),
    [](const ::testing::TestParamInfo<AddCase>& info) { return std::string(info.param.name); });

TEST(KeywordHistory, TheSettingsKeepTheFiveMostRecent)
{
    KeywordHistory history;
    for (const char* word : {"a", "b", "c", "d", "e", "f", "g"})
        EXPECT_TRUE(history.add(QString::fromLatin1(word)));
    EXPECT_EQ(history.entries().size(), 7);
    // All seven stay in entries(), but stored() keeps only the newest five, g back to c.
    EXPECT_EQ(history.stored(), (QStringList{QStringLiteral("g"), QStringLiteral("f"), QStringLiteral("e"),
                                             QStringLiteral("d"), QStringLiteral("c")}));
    EXPECT_EQ(KeywordHistory({QStringLiteral("x")}).stored(), QStringList{QStringLiteral("x")});
}

struct ProblemCase {
    const char* name;
    const char* keywords;
    bool title, content, description;
    const char* problem;
};

class KeywordSearch : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(KeywordSearch, NeedsAFieldAndWords)
{
    SearchInputs in;
    in.keywords = QString::fromUtf8(GetParam().keywords);
    in.inTitle = GetParam().title;
    in.inContent = GetParam().content;
    in.inDescription = GetParam().description;
    // A missing field is reported before missing words, and blanks including a tab count as no
    // words.
    EXPECT_EQ(KeywordSearchProblem(in), QString::fromUtf8(GetParam().problem));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeywordSearch,
    ::testing::Values(ProblemCase{"Fine", "red", true, false, false, ""},
                      ProblemCase{"OnlyDescription", "red", false, false, true, ""},
                      ProblemCase{"NoField", "red", false, false, false, "Please select range to search"},
                      ProblemCase{"NoFieldBeforeNoWords", "", false, false, false, "Please select range to search"},
                      ProblemCase{"Blanks", " \t ", true, true, true, "Please input text to search"}),
    [](const ::testing::TestParamInfo<ProblemCase>& info) { return std::string(info.param.name); });

class Engines : public ::testing::Test {
protected:
    void SetUp() override { env.install(); }
    QString file() const { return ProgramFolder(env.programFolder()).searchEngines(); }
    TestEnvironment env;
};

TEST_F(Engines, ReadsTheEnginesOfTheFileInItsOrder)
{
    TestEnvironment::writeFile(file(), "[sum total]\ncount=2\n\n[engine1]\ntitle=Second\nstring1=https://b/?q=\n"
                                       "string2=&x=1\nselected=true\n\n[engine0]\ntitle=First\nstring1=https://a/"
                                       "?q=\nselected=false\n\n[engine2]\ntitle=Beyond the count\n");
    const Result<QList<WebSearchEngine>> engines = WebSearchEngines::load(file());
    ASSERT_TRUE(engines.ok()) << engines.message().toStdString();
    ASSERT_EQ(engines->size(), 2);
    EXPECT_EQ(engines->at(0).title, QStringLiteral("First"));
    EXPECT_FALSE(engines->at(0).selected);
    EXPECT_EQ(engines->at(1).title, QStringLiteral("Second"));
    EXPECT_TRUE(engines->at(1).selected);
    EXPECT_EQ(engines->at(1).addressFor(QStringLiteral("red car")), QStringLiteral("https://b/?q=red car&x=1"));
}

TEST_F(Engines, ACountBeyondTheFileIsHeldToItsSections)
{
    TestEnvironment::writeFile(file(), "[sum total]\ncount=2000000000\n\n[engine0]\ntitle=Only\n");
    const Result<QList<WebSearchEngine>> engines = WebSearchEngines::load(file());
    ASSERT_TRUE(engines.ok()) << engines.message().toStdString();
    // A count far beyond the sections present is limited, so the huge number yields at most two
    // entries and no failure.
    ASSERT_LE(engines->size(), 2);
    EXPECT_EQ(engines->at(0).title, QStringLiteral("Only"));

    TestEnvironment::writeFile(file(), "[sum total]\ncount=-5\n");
    // A negative count gives an empty list.
    EXPECT_TRUE(WebSearchEngines::load(file())->isEmpty());
}

TEST_F(Engines, TheInstalledFileListsEngines)
{
    const Result<QList<WebSearchEngine>> engines = WebSearchEngines::load(file());
    ASSERT_TRUE(engines.ok());
    EXPECT_FALSE(engines->isEmpty());
    EXPECT_FALSE(engines->at(0).title.isEmpty());
}

TEST_F(Engines, WritesEachSelectionBackAndKeepsTheOtherKeys)
{
    const Result<QList<WebSearchEngine>> before = WebSearchEngines::load(file());
    ASSERT_TRUE(before.ok());
    QList<bool> flipped;
    for (const WebSearchEngine& e : *before)
        flipped << !e.selected;
    // saveSelection takes one flag per engine in the order load() returns them.
    ASSERT_TRUE(WebSearchEngines::saveSelection(file(), flipped).ok());
    const Result<QList<WebSearchEngine>> after = WebSearchEngines::load(file());
    ASSERT_TRUE(after.ok());
    ASSERT_EQ(after->size(), before->size());
    for (int i = 0; i < after->size(); ++i) {
        EXPECT_EQ(after->at(i).selected, flipped.at(i));
        EXPECT_EQ(after->at(i).title, before->at(i).title);
        EXPECT_EQ(after->at(i).addressBefore, before->at(i).addressBefore);
        EXPECT_EQ(after->at(i).addressAfter, before->at(i).addressAfter);
    }
}

TEST_F(Engines, AMissingFileListsNoneAndAnUnreadableOneIsAnError)
{
    const Result<QList<WebSearchEngine>> none = WebSearchEngines::load(env.root() + QStringLiteral("none.ini"));
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none->isEmpty());
    // Reading a folder fails where a missing file merely gives an empty list; saving to a folder
    // fails as well.
    EXPECT_FALSE(WebSearchEngines::load(env.programFolder()).ok());  // a folder cannot be read as a file
    EXPECT_FALSE(WebSearchEngines::saveSelection(env.programFolder(), {true}).ok());
}

}  // namespace
