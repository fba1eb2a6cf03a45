#include "core/exchange/exportfile.h"

#include "core/exchange/htmlimport.h"
#include "core/exchange/textimport.h"
#include "core/store/sqltext.h"
#include "core/store/storefixture.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

using namespace varnelo;
using namespace varnelo::test;

namespace {

const QString kHeader = QStringLiteral("<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n"
                                       "<!-- This is an automatically generated file.\r\n"
                                       "It will be read and overwritten.\r\n"
                                       "Do Not Edit! -->\r\n"
                                       "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\r\n"
                                       "<TITLE>Bookmarks</TITLE>\r\n"
                                       "<H1>Bookmarks</H1>\r\n"
                                       "<DL><p>\r\n");

QString categoryHeading(const QString& name)
{
    return QString(QStringLiteral("   <DT><H3 FOLDED ADD_DATE=\"954385228\">") + name + QStringLiteral("</H3>\r\n"));
}

QString subcategoryHeading(const QString& name)
{
    return QString(QStringLiteral("     <DT><H3 FOLDED ADD_DATE=\"958094392\">") + name + QStringLiteral("</H3>\r\n"));
}

QString link(int spaces, const QString& address, const QString& title)
{
    return QString(QString(spaces, u' ') + QStringLiteral("<DT><A HREF=\"") + address
                   + QStringLiteral("\" ADD_DATE=\"958094422\" LAST_VISIT=\"958060800\" LAST_MODIFIED=\"958094424\">")
                   + title + QStringLiteral("</A>\r\n"));
}

class ExportFile : public StoreFixture {
protected:
    qint64 add(const QString& user, const QString& category, const QString& subcategory, const QString& title,
               const QString& address = {})
    {
        Row r;
        r.user = user;
        r.category = category;
        r.subcategory = subcategory;
        r.title = title;
        r.address = address.isEmpty() ? QString(QStringLiteral("http://") + title) : address;
        return StoreFixture::add(r);
    }

    RowTable rows(const QString& user, const QList<ExportChoice>& choices = {})
    {
        Result<RowTable> r = ExportRows(db, user, choices);
        EXPECT_TRUE(r.ok()) << r.message().toStdString();
        return r.ok() ? r.value() : RowTable();
    }

    static QStringList titles(const RowTable& table)
    {
        QStringList out;
        const int name = static_cast<int>(table.columns().indexOf(QStringLiteral("name")));
        for (int r = 0; r < table.rowCount(); ++r)
            out << table.value(r, name).toString();
        return out;
    }

    QString path(const QString& name) const { return env.root() + name; }
};

// --- the choices and their entries -------------------------------------------------------------

TEST_F(ExportFile, ChoicesAreTheUsersDistinctPairsSortedAndTheirEntriesLineUp)
{
    add(QStringLiteral("ann"), QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("a"));
    add(QStringLiteral("ann"), QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("b"));
    add(QStringLiteral("ann"), QStringLiteral(" Art "), QStringLiteral("Museums"), QStringLiteral("c"));
    add(QStringLiteral("ann"), QStringLiteral("News"), QStringLiteral("Blogs"), QStringLiteral("d"));
    add(QStringLiteral("bob"), QStringLiteral("Photography"), QStringLiteral("Gear"), QStringLiteral("e"));

    const Result<QList<ExportChoice>> choices = ExportChoices(db, QStringLiteral("ann"));
    ASSERT_TRUE(choices.ok()) << choices.message().toStdString();
    const QList<ExportChoice> expected{{QStringLiteral(" Art "), QStringLiteral("Museums")},
                                       {QStringLiteral("News"), QStringLiteral("Blogs")},
                                       {QStringLiteral("News"), QStringLiteral("Daily")}};
    EXPECT_EQ(choices.value(), expected);

    // The width is that of the longest trimmed category of this user; bob's longer one does not count.
    const int width = ExportCategoryWidth(choices.value());
    EXPECT_EQ(width, 4);
    EXPECT_EQ(ExportEntry(choices.value().at(0), width), QStringLiteral("Art |Museums"));
    EXPECT_EQ(ExportEntry(choices.value().at(1), width), QStringLiteral("News|Blogs"));
}

TEST_F(ExportFile, AUserWithoutBookmarksHasNoChoices)
{
    add(QStringLiteral("bob"), QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("a"));
    const Result<QList<ExportChoice>> choices = ExportChoices(db, QStringLiteral("ann"));
    ASSERT_TRUE(choices.ok());
    EXPECT_TRUE(choices.value().isEmpty());
    EXPECT_EQ(ExportCategoryWidth(choices.value()), 0);
}

struct EntryCase {
    const char* entry;
    bool parses;
    const char* category;
    const char* subcategory;
};

class ExportEntryParse : public ::testing::TestWithParam<EntryCase> {};

TEST_P(ExportEntryParse, GivesTheTrimmedPartsAroundTheFirstBar)
{
    const EntryCase& c = GetParam();
    const std::optional<ExportChoice> choice = ParseExportEntry(QString::fromUtf8(c.entry));
    ASSERT_EQ(choice.has_value(), c.parses);
    if (!c.parses)
        return;
    EXPECT_EQ(choice->category, QString::fromUtf8(c.category));
    EXPECT_EQ(choice->subcategory, QString::fromUtf8(c.subcategory));
}

INSTANTIATE_TEST_SUITE_P(Entries, ExportEntryParse,
                         ::testing::Values(EntryCase{"Art     |Museums", true, "Art", "Museums"},
                                           EntryCase{"  News|  Daily  ", true, "News", "Daily"},
                                           EntryCase{"A|B|C", true, "A", "B|C"}, EntryCase{"|Daily", true, "", "Daily"},
                                           EntryCase{"Tom's \"best\"|it's", true, "Tom's \"best\"", "it's"},
                                           EntryCase{"No bar here", false, "", ""}));

TEST_F(ExportFile, EveryEntryParsesBackToItsTrimmedPair)
{
    const QList<ExportChoice> choices{{QStringLiteral("Tom's"), QStringLiteral("Daily")},
                                      {QStringLiteral("Photography"), QStringLiteral("\"Gear\"")}};
    const int width = ExportCategoryWidth(choices);
    for (const ExportChoice& c : choices)
        EXPECT_EQ(ParseExportEntry(ExportEntry(c, width)), std::optional<ExportChoice>(c));
}

// --- the rows ----------------------------------------------------------------------------------

TEST_F(ExportFile, NoChoiceGivesAllTheUsersRowsOrderedByCategoryThenSubcategory)
{
    add(QStringLiteral("ann"), QStringLiteral("Work"), QStringLiteral("Mail"), QStringLiteral("w1"));
    add(QStringLiteral("ann"), QStringLiteral("Art"), QStringLiteral("Museums"), QStringLiteral("a1"));
    add(QStringLiteral("bob"), QStringLiteral("Art"), QStringLiteral("Museums"), QStringLiteral("bob's"));
    add(QStringLiteral("ann"), QStringLiteral("Work"), QStringLiteral("Docs"), QStringLiteral("w2"));
    add(QStringLiteral("ann"), QStringLiteral("Art"), QStringLiteral("Galleries"), QStringLiteral("a2"));
    add(QStringLiteral("ann"), QStringLiteral("Work"), QStringLiteral("Mail"), QStringLiteral("w3"));

    EXPECT_EQ(titles(rows(QStringLiteral("ann"))),
              (QStringList{QStringLiteral("a2"), QStringLiteral("a1"), QStringLiteral("w2"), QStringLiteral("w1"),
                           QStringLiteral("w3")}));
    EXPECT_TRUE(rows(QStringLiteral("nobody")).isEmpty());
}

TEST_F(ExportFile, ChoicesWithApostrophesAndQuotesSelectExactlyTheirRows)
{
    add(QStringLiteral("o'neil"), QStringLiteral("Tom's"), QStringLiteral("\"Best\" of"), QStringLiteral("wanted"));
    add(QStringLiteral("o'neil"), QStringLiteral("Tom's"), QStringLiteral("Other"), QStringLiteral("not chosen"));
    add(QStringLiteral("o'neil"), QStringLiteral("Tom"), QStringLiteral("\"Best\" of"), QStringLiteral("other cat"));
    add(QStringLiteral("o'neil"), QStringLiteral("x' or '1'='1"), QStringLiteral("y"), QStringLiteral("odd one"));
    add(QStringLiteral("ann"), QStringLiteral("Tom's"), QStringLiteral("\"Best\" of"), QStringLiteral("ann's"));

    EXPECT_EQ(titles(rows(QStringLiteral("o'neil"), {{QStringLiteral("Tom's"), QStringLiteral("\"Best\" of")}})),
              QStringList{QStringLiteral("wanted")});
    EXPECT_EQ(titles(rows(QStringLiteral("o'neil"), {{QStringLiteral("x' or '1'='1"), QStringLiteral("y")},
                                                     {QStringLiteral("Tom"), QStringLiteral("\"Best\" of")}})),
              (QStringList{QStringLiteral("other cat"), QStringLiteral("odd one")}));
    // Names match letter for letter.
    EXPECT_TRUE(rows(QStringLiteral("o'neil"), {{QStringLiteral("tom's"), QStringLiteral("\"best\" of")}}).isEmpty());
}

TEST_F(ExportFile, OverAThousandChoicesStayWithinWhatTheEngineTakes)
{
    add(QStringLiteral("ann"), QStringLiteral("C7"), QStringLiteral("S7"), QStringLiteral("seven"));
    add(QStringLiteral("ann"), QStringLiteral("C1099"), QStringLiteral("S1099"), QStringLiteral("last"));
    add(QStringLiteral("ann"), QStringLiteral("C9"), QStringLiteral("Other"), QStringLiteral("not chosen"));
    // A flat chain of more than a thousand "or" terms is what the engine refuses.
    QList<ExportChoice> many;
    for (int i = 0; i < 1100; ++i)
        many.append({QString(u'C' + QString::number(i)), QString(u'S' + QString::number(i))});
    EXPECT_EQ(titles(rows(QStringLiteral("ann"), many)),
              (QStringList{QStringLiteral("last"), QStringLiteral("seven")}));
}

// --- the HTML file -------------------------------------------------------------------------------

TEST_F(ExportFile, HtmlOfOneSubcategoryIsExactlyTheHeaderOneHeadingEachAndTheLinks)
{
    add(QStringLiteral("ann"), QStringLiteral("  News & \"Views\" "), QStringLiteral(" <Daily>"),
        QStringLiteral(" Tom & Jerry <1> "), QStringLiteral(" http://a.example/?x=1&y=\"2\" "));
    add(QStringLiteral("ann"), QStringLiteral("  News & \"Views\" "), QStringLiteral(" <Daily>"),
        QStringLiteral("Second"), QStringLiteral("http://b.example/"));
    const QString file = path(QStringLiteral("out.htm"));
    ASSERT_TRUE(ExportHtml(rows(QStringLiteral("ann")), file).ok());

    // What a browser would read as markup is escaped.
    const QString expected = kHeader + categoryHeading(QStringLiteral("News &amp; &quot;Views&quot;"))
                             + QStringLiteral("   <DL><p>\r\n") + subcategoryHeading(QStringLiteral("&lt;Daily&gt;"))
                             + QStringLiteral("     <DL><p>\r\n")
                             + link(7, QStringLiteral("http://a.example/?x=1&amp;y=&quot;2&quot;"),
                                    QStringLiteral("Tom &amp; Jerry &lt;1&gt;"))
                             + link(7, QStringLiteral("http://b.example/"), QStringLiteral("Second"))
                             + QStringLiteral("       </DL><p>\r\n   </DL><p>\r\n</DL><p>\r\n");
    EXPECT_EQ(TestEnvironment::readFile(file), expected.toUtf8());
}

TEST_F(ExportFile, HtmlOfTwoSubcategoriesIndentsOnlyTheFirstLinkAfterTheChangeByEight)
{
    add(QStringLiteral("ann"), QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("titleEdit"));
    add(QStringLiteral("ann"), QStringLiteral("News"), QStringLiteral("Weekly"), QStringLiteral("w1"));
    add(QStringLiteral("ann"), QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("d2"));
    add(QStringLiteral("ann"), QStringLiteral("News"), QStringLiteral("Weekly"), QStringLiteral("w2"));

    const QString expected = kHeader + categoryHeading(QStringLiteral("News")) + QStringLiteral("   <DL><p>\r\n")
                             + subcategoryHeading(QStringLiteral("Daily")) + QStringLiteral("     <DL><p>\r\n")
                             + link(7, QStringLiteral("http://titleEdit"), QStringLiteral("titleEdit"))
                             + link(7, QStringLiteral("http://d2"), QStringLiteral("d2"))
                             + QStringLiteral("      </DL><p>\r\n") + subcategoryHeading(QStringLiteral("Weekly"))
                             + QStringLiteral("     <DL><p>\r\n")
                             + link(8, QStringLiteral("http://w1"), QStringLiteral("w1"))
                             + link(7, QStringLiteral("http://w2"), QStringLiteral("w2"))
                             + QStringLiteral("       </DL><p>\r\n   </DL><p>\r\n</DL><p>\r\n");
    EXPECT_EQ(BookmarkHtmlDocument(rows(QStringLiteral("ann"))), expected);
}

TEST_F(ExportFile, HtmlStartsANewCategoryAndSeparatesNamesThatDifferInCaseOnly)
{
    add(QStringLiteral("ann"), QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("n1"));
    add(QStringLiteral("ann"), QStringLiteral("news"), QStringLiteral("Daily"), QStringLiteral("n2"));
    const QString closeAndOpen = QStringLiteral("     </DL><p>\r\n   </DL><p>\r\n");
    const QString expected = kHeader + categoryHeading(QStringLiteral("News")) + QStringLiteral("   <DL><p>\r\n")
                             + subcategoryHeading(QStringLiteral("Daily")) + QStringLiteral("     <DL><p>\r\n")
                             + link(7, QStringLiteral("http://n1"), QStringLiteral("n1")) + closeAndOpen
                             + categoryHeading(QStringLiteral("news")) + QStringLiteral("   <DL><p>\r\n")
                             + subcategoryHeading(QStringLiteral("Daily")) + QStringLiteral("     <DL><p>\r\n")
                             + link(7, QStringLiteral("http://n2"), QStringLiteral("n2"))
                             + QStringLiteral("       </DL><p>\r\n   </DL><p>\r\n</DL><p>\r\n");
    EXPECT_EQ(BookmarkHtmlDocument(rows(QStringLiteral("ann"))), expected);
}

TEST_F(ExportFile, HtmlKeepsEveryElementOnOneLineAndNothingToNestStaysBalanced)
{
    add(QStringLiteral("ann"), QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("two\r\nlines"));
    const QString doc = BookmarkHtmlDocument(rows(QStringLiteral("ann")));
    EXPECT_TRUE(doc.contains(QStringLiteral(">twolines</A>\r\n"))) << doc.toStdString();
    EXPECT_EQ(BookmarkHtmlDocument(RowTable()), QString(kHeader + QStringLiteral("</DL><p>\r\n")));
}

TEST_F(ExportFile, HtmlWritesADescriptionAsADdLineAfterItsLinkAndReadsItBack)
{
    Row r;
    r.user = QStringLiteral("ann");
    r.category = QStringLiteral("News");
    r.subcategory = QStringLiteral("Daily");
    r.title = QStringLiteral("Paper");
    r.address = QStringLiteral("http://paper/");
    r.description = QStringLiteral("Fish & <chips>\r\nevery day");
    StoreFixture::add(r);
    const QString doc = BookmarkHtmlDocument(rows(QStringLiteral("ann")));
    EXPECT_TRUE(doc.contains(QString(link(7, QStringLiteral("http://paper/"), QStringLiteral("Paper"))
                                     + QStringLiteral("       <DD>Fish &amp; &lt;chips&gt; every day\r\n"))))
        << doc.toStdString();

    const QString file = path(QStringLiteral("described.htm"));
    ASSERT_TRUE(ExportHtml(rows(QStringLiteral("ann")), file).ok());
    ASSERT_TRUE(ImportBookmarkHtml(db, file, QStringLiteral("bob")).status.ok());
    EXPECT_EQ(column(QStringLiteral("select bz from my_address where user='bob'"), QStringLiteral("bz")),
              QStringList{QStringLiteral("Fish & <chips> every day")});
}

TEST_F(ExportFile, HtmlWrittenIsReadBackByTheHtmlImportIntoTheSameNames)
{
    add(QStringLiteral("ann"), QStringLiteral("Art"), QStringLiteral("Museums"), QStringLiteral("Tom & Jerry's"));
    add(QStringLiteral("ann"), QStringLiteral("Art"), QStringLiteral("Galleries"), QStringLiteral("g1"));
    add(QStringLiteral("ann"), QStringLiteral("Art"), QStringLiteral("Galleries"), QStringLiteral("g2"));
    add(QStringLiteral("ann"), QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("<b>old</b>"));
    add(QStringLiteral("ann"), QStringLiteral("\"Q\" &amp; <A>"), QStringLiteral("日本 עברית"),
        QStringLiteral("x &lt; y"), QStringLiteral("javascript:alert(\"1 > 0\")"));
    const QString file = path(QStringLiteral("round.htm"));
    ASSERT_TRUE(ExportHtml(rows(QStringLiteral("ann")), file).ok());

    const ImportOutcome outcome = ImportBookmarkHtml(db, file, QStringLiteral("bob"));
    ASSERT_TRUE(outcome.status.ok()) << outcome.status.message().toStdString();
    EXPECT_EQ(outcome.stored, 5);
    const QString back = QStringLiteral("select * from my_address where user='bob' order by id");
    const QString odd = QStringLiteral("\"Q\" &amp; <A>");
    EXPECT_EQ(column(back, QStringLiteral("main_name")), (QStringList{odd, QStringLiteral("Art"), QStringLiteral("Art"),
                                                                      QStringLiteral("Art"), QStringLiteral("News")}));
    EXPECT_EQ(column(back, QStringLiteral("child_name")),
              (QStringList{QStringLiteral("日本 עברית"), QStringLiteral("Galleries"), QStringLiteral("Galleries"),
                           QStringLiteral("Museums"), QStringLiteral("Daily")}));
    EXPECT_EQ(column(back, QStringLiteral("name")),
              (QStringList{QStringLiteral("x &lt; y"), QStringLiteral("g1"), QStringLiteral("g2"),
                           QStringLiteral("Tom & Jerry's"), QStringLiteral("<b>old</b>")}));
    EXPECT_EQ(column(back, QStringLiteral("address")),
              (QStringList{QStringLiteral("javascript:alert(\"1 > 0\")"), QStringLiteral("http://g1"),
                           QStringLiteral("http://g2"), QStringLiteral("http://Tom & Jerry's"),
                           QStringLiteral("http://<b>old</b>")}));
}

// --- the text file -------------------------------------------------------------------------------

TEST_F(ExportFile, TextWrittenIsReadBackByTheTextImportIntoEqualRows)
{
    Row full;
    full.user = QStringLiteral("ann");
    full.category = QStringLiteral("Tom's");
    full.subcategory = QStringLiteral("\"Daily\"");
    full.title = QStringLiteral("A & <b>");
    full.address = QStringLiteral("http://a.example/?q=1&r=2");
    full.rating = QStringLiteral("AAA");
    full.visits = 4;
    full.time = QStringLiteral("2024-02-03 14:05:09");
    full.subscribed = true;
    full.description = QStringLiteral("first line");
    StoreFixture::add(full);
    add(QStringLiteral("ann"), QStringLiteral("Art"), QStringLiteral("Museums"), QStringLiteral("never visited"));
    add(QStringLiteral("ann"), QStringLiteral("Zoo"), QStringLiteral("Keepers"), QStringLiteral("not chosen"));

    const QList<ExportChoice> chosen{{QStringLiteral("Tom's"), QStringLiteral("\"Daily\"")},
                                     {QStringLiteral("Art"), QStringLiteral("Museums")}};
    const RowTable written = rows(QStringLiteral("ann"), chosen);
    const QString file = path(QStringLiteral("out.txt"));
    ASSERT_TRUE(ExportText(written, file).ok());
    EXPECT_EQ(TestEnvironment::readFile(file).count("\r\r\n"), 2);

    const Result<QStringList> lines = ReadTextLines(file);
    ASSERT_TRUE(lines.ok());
    const ImportOutcome outcome = ImportBookmarkLines(db, lines.value(), ImportTarget{QStringLiteral("bob"), {}, {}});
    ASSERT_TRUE(outcome.status.ok()) << outcome.status.message().toStdString();
    const RowTable back = rows(QStringLiteral("bob"));
    ASSERT_EQ(back.rowCount(), written.rowCount());
    for (int r = 0; r < back.rowCount(); ++r)
        EXPECT_EQ(BookmarkFieldsAt(back, r), BookmarkFieldsAt(written, r)) << "row " << r;
    EXPECT_EQ(BookmarkFieldsAt(back, 1).visited, QDateTime(QDate(2024, 2, 3), QTime(14, 5, 9)));
}

// --- failures ------------------------------------------------------------------------------------

TEST_F(ExportFile, APlaceThatCannotBeWrittenFailsForBothKinds)
{
    add(QStringLiteral("ann"), QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("a"));
    const RowTable table = rows(QStringLiteral("ann"));
    // A file standing where a folder should be stops even the superuser.
    const QString notAFolder = path(QStringLiteral("plain"));
    TestEnvironment::writeFile(notAFolder, "x");
    EXPECT_FALSE(ExportText(table, notAFolder + QStringLiteral("/out.txt")).ok());
    EXPECT_FALSE(ExportHtml(table, notAFolder + QStringLiteral("/out.htm")).ok());
    EXPECT_FALSE(ExportHtml(table, path(QStringLiteral("no/such/folder.htm"))).ok());
}

TEST_F(ExportFile, AReadOnlyFolderFailsAndKeepsTheOldFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    add(QStringLiteral("ann"), QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("a"));
    const QString folder = path(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString txt = folder + QStringLiteral("/old.txt");
    const QString htm = folder + QStringLiteral("/old.htm");
    TestEnvironment::writeFile(txt, "kept");
    TestEnvironment::writeFile(htm, "kept");
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const RowTable table = rows(QStringLiteral("ann"));
    EXPECT_FALSE(ExportText(table, txt).ok());
    EXPECT_FALSE(ExportHtml(table, htm).ok());
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(TestEnvironment::readFile(txt), QByteArray("kept"));
    EXPECT_EQ(TestEnvironment::readFile(htm), QByteArray("kept"));
}

}  // namespace
