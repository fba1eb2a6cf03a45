/*
 * Tests the automation search that answers one user's bookmark list by a numbered kind, and the
 * trimming of JSON answers that are too large. The fixture installs a fresh environment and opens
 * its database before each test. add() stores a bookmark for user "tom" and titles() runs
 * RunAutomationSearch and collects the titles in answer order. The expectations show kind 1 as a
 * keyword search, 2 as subscribed, 3 as marked and 4 as recent. Each list ends with a row whose
 * title is empty. AutomationSearchAnswer and FitAnswer are checked on the JSON fields "ok",
 * "rows", "error" and "truncated".
 */
#include "core/search/automationsearch.h"

#include "core/platform/automationprotocol.h"
#include "support/bookmarkrow.h"
#include "support/environment.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace varnelo;
using namespace varnelo::test;

namespace {

class AutomationSearch : public ::testing::Test {
protected:
    // install() must run before open(), because the database file path comes from the installed
    // environment; the ASSERT ends the test at once if the database cannot be opened.
    void SetUp() override
    {
        env.install();
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
    }
    // Each call stores one bookmark for "tom" under News/Daily, with its address made from the
    // title by AddressOf.
    void add(const QString& title, const QString& rating = QStringLiteral("A"), bool subscribed = false,
             bool marked = false, const QVariant& visited = {})
    {
        Row r{QStringLiteral("tom"), QStringLiteral("News"), QStringLiteral("Daily"), title, AddressOf(title)};
        r.rating = rating;
        r.subscribed = subscribed;
        r.marked = marked;
        r.time = visited;
        // A visit count of 1 goes with a visit time and no count goes with a missing one, so a
        // bookmark added without a time counts as never visited and the recent kind leaves it out.
        if (!visited.isNull())
            r.visits = 1;
        AddBookmark(db, r);
    }
    // Runs the search for "tom" and returns the titles, including the trailing empty one; a failed
    // search records a non-fatal failure with its message and gives an empty list.
    QStringList titles(int kind, const SearchInputs& inputs = {}, const SortSetting& sort = {})
    {
        const Result<QList<FoundBookmark>> found = RunAutomationSearch(db, kind, QStringLiteral("tom"), sort, inputs);
        EXPECT_TRUE(found.ok()) << found.message().toStdString();
        QStringList out;
        if (found.ok())
            for (const FoundBookmark& b : *found)
                out << b.title;
        return out;
    }

    TestEnvironment env;
    Connection db;
};

TEST_F(AutomationSearch, EachKindListsItsBookmarksInTheUsersOrderFollowedByTheEmptyRow)
{
    add(QStringLiteral("red news"), QStringLiteral("A"), true, false, QStringLiteral("2024-01-02 10:00:00"));
    add(QStringLiteral("blue news"), QStringLiteral("AAA"), false, true, QStringLiteral("2024-03-01 10:00:00"));
    add(QStringLiteral("red car"), QStringLiteral("AA"), true, true);
    // The same title for another user, "ann", must not show up: kind 1 below still finds "red
    // news" only once.
    AddBookmark(db, {QStringLiteral("ann"), QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("red news"),
                     QStringLiteral("http://ann")});

    SearchInputs words;
    // The extra blanks and the reversed word order still match only "red news": "blue news" lacks
    // "red" and "red car" lacks "news", so every word has to occur.
    words.keywords = QStringLiteral("  news   red ");
    EXPECT_EQ(titles(1, words), (QStringList{QStringLiteral("red news"), QString()}));
    // The two subscribed bookmarks come back with "red car" (rating AA) before "red news" (rating
    // A) under the default sort.
    EXPECT_EQ(titles(2), (QStringList{QStringLiteral("red car"), QStringLiteral("red news"), QString()}));
    // The two marked bookmarks, here in ascending title order.
    EXPECT_EQ(titles(3, {}, {QStringLiteral("name"), QStringLiteral("asc")}),
              (QStringList{QStringLiteral("blue news"), QStringLiteral("red car"), QString()}));
    SearchInputs recent;
    recent.recentCount = 2;
    // With a count of 2 the newest visits come first: "blue news" (2024-03-01) then "red news"
    // (2024-01-02); "red car" has no visit and is absent.
    EXPECT_EQ(titles(4, recent), (QStringList{QStringLiteral("blue news"), QStringLiteral("red news"), QString()}));
    // Only the fields checked in the search dialog are searched.
    SearchInputs inDescription;
    inDescription.keywords = QStringLiteral("news");
    // Only the description is left to search, and no bookmark matches "news" there, so the answer
    // is just the end row.
    inDescription.inTitle = inDescription.inContent = false;
    EXPECT_EQ(titles(1, inDescription), QStringList{QString()});
}

TEST_F(AutomationSearch, TheRecentListLeavesOutBookmarksNeverVisitedEvenWhenTheCountAsksForMore)
{
    add(QStringLiteral("opened"), QStringLiteral("A"), false, false, QStringLiteral("2024-01-02 10:00:00"));
    // Unlike add(), this sets the visit count and the time independently, so a time can exist
    // without a counted visit.
    const auto put = [&](const QString& title, const QVariant& visits, const QVariant& time) {
        Row r{QStringLiteral("tom"), QStringLiteral("News"), QStringLiteral("Daily"), title, AddressOf(title)};
        r.visits = visits;
        r.time = time;
        AddBookmark(db, r);
    };
    put(QStringLiteral("opened often, long ago"), 3, QStringLiteral("2023-05-05 10:00:00"));
    // An import stamps the time without a visit, later than any visit here.
    put(QStringLiteral("imported"), {}, QStringLiteral("2024-06-01 10:00:00"));
    // A count of 0 with the newest time of all is still left out.
    put(QStringLiteral("counter at 0"), 0, QStringLiteral("2024-06-02 10:00:00"));
    put(QStringLiteral("never touched"), {}, {});
    SearchInputs recent;
    recent.recentCount = 10;
    // Only two of the five bookmarks qualify although ten were asked for, newest first: 2024-01-02
    // before 2023-05-05.
    EXPECT_EQ(titles(4, recent),
              (QStringList{QStringLiteral("opened"), QStringLiteral("opened often, long ago"), QString()}));
    // The other lists still show bookmarks never visited.
    SearchInputs words;
    words.keywords = QStringLiteral("never");
    EXPECT_EQ(titles(1, words), (QStringList{QStringLiteral("never touched"), QString()}));
}

TEST_F(AutomationSearch, AtMostAHundredRowsAreAnsweredThenTheEmptyRow)
{
    for (int i = 0; i < 150; ++i)
        add(QStringLiteral("match %1").arg(i, 3, 10, QChar(u'0')));
    SearchInputs words;
    words.keywords = QStringLiteral("match");
    const QStringList found = titles(1, words, {QStringLiteral("name"), QStringLiteral("asc")});
    // 100 bookmark rows plus the end row; at(99) being "match 099" shows the first hundred in sort
    // order are kept and the other 50 dropped.
    ASSERT_EQ(found.size(), 101);
    EXPECT_EQ(found.first(), QStringLiteral("match 000"));
    EXPECT_EQ(found.at(99), QStringLiteral("match 099"));
    EXPECT_EQ(found.last(), QString());
}

TEST_F(AutomationSearch, AnUnknownKindAndASearchWithoutFieldsAreErrorAnswers)
{
    // Kinds 0, 5, 7 and -1 all fall outside 1 to 4 and must give "ok" false, no "rows" and an
    // error naming the kind.
    for (int kind : {0, 5, 7, -1}) {
        const QJsonObject answer = AutomationSearchAnswer(db, kind, QStringLiteral("tom"), {}, {});
        EXPECT_FALSE(answer.value(QStringLiteral("ok")).toBool()) << kind;
        EXPECT_FALSE(answer.contains(QStringLiteral("rows")));
        EXPECT_TRUE(answer.value(QStringLiteral("error")).toString().contains(QStringLiteral("kind"))) << kind;
    }
    SearchInputs noFields;
    noFields.inTitle = noFields.inContent = noFields.inDescription = false;
    const QJsonObject answer = AutomationSearchAnswer(db, 1, QStringLiteral("tom"), {}, noFields);
    EXPECT_EQ(answer.value(QStringLiteral("error")).toString(), QStringLiteral("Please select range to search"));
    // The empty answer holds a single row of two empty strings, the same end row the lists carry.
    EXPECT_EQ(EmptyAutomationSearchAnswer().value(QStringLiteral("rows")).toArray(),
              (QJsonArray{QJsonArray{QString(), QString()}}));
}

TEST(AutomationAnswers, ALargeAnswerIsCutToFitAndSaysSo)
{
    QJsonArray rows;
    for (int i = 0; i < 100; ++i)
        rows.append(QJsonArray{QStringLiteral("title %1").arg(i), QString(20000, u'x')});
    rows.append(QJsonArray{QString(), QString()});
    const QJsonObject full{{QStringLiteral("ok"), true}, {QStringLiteral("rows"), rows}};
    // Checked first so that the cut below really has something to cut: 100 rows of 20000
    // characters alone exceed 1 << 20 = 1048576 bytes.
    ASSERT_GT(automation::EncodedSize(full), 1 << 20);

    const QJsonObject fitted = automation::FitAnswer(full, 1 << 20);
    EXPECT_LE(automation::EncodedSize(fitted), 1 << 20);
    EXPECT_TRUE(fitted.value(QStringLiteral("truncated")).toBool());
    const QJsonArray kept = fitted.value(QStringLiteral("rows")).toArray();
    EXPECT_EQ(kept.size(), 53);  // 52 rows of about 20 kB fit, then the end row
    // Rows are dropped from the end, so index 51 still holds "title 51", and the end row is put
    // back last after the cut.
    EXPECT_EQ(kept.at(51).toArray().at(0).toString(), QStringLiteral("title 51"));
    EXPECT_EQ(kept.last().toArray(), (QJsonArray{QString(), QString()}));
    // A small answer stays as it is; one that cannot be cut becomes an error.
    EXPECT_EQ(automation::FitAnswer(full, 1 << 22), full);
    // This answer has no "rows" to shorten, so at a 1000-byte limit it can only become an error
    // answer.
    const QJsonObject noRows{{QStringLiteral("ok"), true}, {QStringLiteral("text"), QString(2000, u'y')}};
    EXPECT_FALSE(automation::FitAnswer(noRows, 1000).value(QStringLiteral("ok")).toBool());
}

}  // namespace
