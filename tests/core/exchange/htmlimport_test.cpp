#include "core/exchange/htmlimport.h"

#include "core/store/storefixture.h"

#include <QDateTime>
#include <QFile>
#include <cctype>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace varnelo;
using namespace varnelo::test;

namespace {

QString Indent(int spaces)
{
    return QString(spaces, u' ');
}

// Lines as a browser writes them: one element per line, nesting shown by indentation.
QString Folder(int indent, const QString& title)
{
    return QString(Indent(indent) + QStringLiteral("<DT><H3 ADD_DATE=\"1\" LAST_MODIFIED=\"2\">") + title
                   + QStringLiteral("</H3>"));
}

QString Link(int indent, const QString& title)
{
    return QString(Indent(indent) + QStringLiteral("<DT><A HREF=\"http://") + title
                   + QStringLiteral("/\" ADD_DATE=\"3\" LAST_VISIT=\"4\">") + title + QStringLiteral("</A>"));
}

HtmlLink At(const QString& category, const QString& subcategory, const QString& title)
{
    return {category, subcategory, title, QString(QStringLiteral("http://") + title + u'/')};
}

const QString kOrdinary = QStringLiteral("Ordinary");
const QString kOften = QStringLiteral("Often");

QStringList Header()
{
    return {QStringLiteral("<!DOCTYPE NETSCAPE-Bookmark-file-1>"), QStringLiteral("<TITLE>Bookmarks</TITLE>"),
            QStringLiteral("<H1>Bookmarks</H1>"), QStringLiteral("<DL><p>")};
}

TEST(HtmlParseTest, BrowserExportNestsByIndentation)
{
    const QStringList lines = Header()
                              + QStringList{
                                  Link(4, QStringLiteral("first")),
                                  Folder(4, QStringLiteral("Links")),
                                  QStringLiteral("    <DL><p>"),
                                  Link(8, QStringLiteral("links")),
                                  Folder(8, QStringLiteral("Tools")),
                                  QStringLiteral("        <DL><p>"),
                                  Link(12, QStringLiteral("tools")),
                                  Folder(12, QStringLiteral("Dev")),
                                  QStringLiteral("            <DL><p>"),
                                  Link(16, QStringLiteral("dev")),
                                  QStringLiteral("            </DL><p>"),
                                  QStringLiteral("        </DL><p>"),
                                  Link(8, QStringLiteral("afterTools")),
                                  QStringLiteral("    </DL><p>"),
                                  Folder(4, QStringLiteral("News")),
                                  Link(8, QStringLiteral("news")),
                                  Folder(8, QStringLiteral("Daily")),
                                  Link(12, QStringLiteral("daily")),
                                  Link(4, QStringLiteral("top")),
                                  Link(12, QStringLiteral("stillTop")),
                                  Folder(4, QStringLiteral("Mail")),
                                  Link(8, QStringLiteral("mail")),
                                  QStringLiteral("</DL><p>"),
                              };
    const QList<HtmlLink> expected = {
        At(kOrdinary, kOften, QStringLiteral("first")),
        At(QStringLiteral("Links"), kOften, QStringLiteral("links")),
        At(QStringLiteral("Links"), QStringLiteral("Tools"), QStringLiteral("tools")),
        // Deeper folders go to their second-level ancestor.
        At(QStringLiteral("Links"), QStringLiteral("Tools"), QStringLiteral("dev")),
        // The end of a list is not seen: still the last subfolder.
        At(QStringLiteral("Links"), QStringLiteral("Tools"), QStringLiteral("afterTools")),
        At(QStringLiteral("News"), kOften, QStringLiteral("news")),
        At(QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("daily")),
        // A link beside the top-level folders returns to the defaults, until the next top-level folder.
        At(kOrdinary, kOften, QStringLiteral("top")),
        At(kOrdinary, kOften, QStringLiteral("stillTop")),
        At(QStringLiteral("Mail"), kOften, QStringLiteral("mail")),
    };
    EXPECT_EQ(ParseBookmarkHtml(lines), expected);
}

TEST(HtmlParseTest, LevelColumnsComeFromTheFirstFolderLines)
{
    const QStringList lines = {
        Folder(6, QStringLiteral("A")),                                        // level 1 is column 7
        Link(10, QStringLiteral("a1")), Folder(2, QStringLiteral("Shallow")),  // neither level: changes nothing
        Link(10, QStringLiteral("a2")),
        Folder(12, QStringLiteral("S")),  // first further indented: level 2 is column 13
        Link(14, QStringLiteral("saveButton")), Folder(9, QStringLiteral("Between")),
        Folder(16, QStringLiteral("Deeper")), Link(14, QStringLiteral("s2")), Folder(6, QStringLiteral("B")),
        Link(20, QStringLiteral("b1")), Link(6, QStringLiteral("top")),
        Folder(12, QStringLiteral("T")),  // a second-level folder with no top-level folder above it
        Link(14, QStringLiteral("t1")),
        // Markers count from the line's first character, whatever stands before them; a tab is one.
        QString(QStringLiteral("<p>   ") + Folder(0, QStringLiteral("C"))), Link(10, QStringLiteral("c0")),
        QString(QStringLiteral("\t\t\t\t\t\t") + Link(0, QStringLiteral("categoryBox"))),  // column 7: top level
    };
    const QList<HtmlLink> expected = {
        At(QStringLiteral("A"), kOften, QStringLiteral("a1")),
        At(QStringLiteral("A"), kOften, QStringLiteral("a2")),
        At(QStringLiteral("A"), QStringLiteral("S"), QStringLiteral("saveButton")),
        At(QStringLiteral("A"), QStringLiteral("S"), QStringLiteral("s2")),
        At(QStringLiteral("B"), kOften, QStringLiteral("b1")),
        At(kOrdinary, kOften, QStringLiteral("top")),
        At(kOrdinary, QStringLiteral("T"), QStringLiteral("t1")),
        At(QStringLiteral("C"), kOften, QStringLiteral("c0")),
        At(kOrdinary, kOften, QStringLiteral("categoryBox")),
    };
    EXPECT_EQ(ParseBookmarkHtml(lines), expected);
}

TEST(HtmlParseTest, LowerCaseTagsAreNotRecognised)
{
    const QStringList lines = {
        QStringLiteral("<dt><h3 ADD_DATE=\"1\">Lower</h3>"),
        QStringLiteral("<DT><h3 ADD_DATE=\"1\">Mixed</H3>"),
        QStringLiteral("<dt><a href=\"http://a/\" add_date=\"1\">lower</a>"),
        QStringLiteral("<DT><A href=\"http://b/\" ADD_DATE=\"1\">mixed</A>"),
        QStringLiteral("<DT><a HREF=\"http://c/\" ADD_DATE=\"1\">mixed</A>"),
        Link(0, QStringLiteral("upper")),
    };
    EXPECT_EQ(ParseBookmarkHtml(lines), QList<HtmlLink>{At(kOrdinary, kOften, QStringLiteral("upper"))});
}

TEST(HtmlParseTest, FolderTitlesAreTakenVerbatim)
{
    const QList<HtmlLink> links = ParseBookmarkHtml({
        QStringLiteral("<DT><H3 FOLDED ADD_DATE=\"1\">Tom &amp; Jerry's </H3>"),
        Link(4, QStringLiteral("a")),
        QStringLiteral("<DT><H3>No tag end</H3>"),  // no quote before the ">": no title
        Link(4, QStringLiteral("b")),
    });
    ASSERT_EQ(links.size(), 2);
    EXPECT_EQ(links[0].category, QStringLiteral("Tom &amp; Jerry's "));
    EXPECT_EQ(links[1].category, QString());
}

struct LinkCase {
    const char* name;
    QString line;
    QString title;
    QString address;
};

void PrintTo(const LinkCase& c, std::ostream* out)
{
    *out << c.name;
}

class HtmlLinkLineTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(HtmlLinkLineTest, TakesTitleAndAddress)
{
    const LinkCase& c = GetParam();
    const QList<HtmlLink> links = ParseBookmarkHtml({c.line});
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0].title, c.title);
    EXPECT_EQ(links[0].address, c.address);
    EXPECT_EQ(links[0].category, kOrdinary);
}

INSTANTIATE_TEST_SUITE_P(
    HtmlLines, HtmlLinkLineTest,
    ::testing::Values(
        LinkCase{"plain",
                 QStringLiteral("  <DT><A HREF=\"http://a.com/x?y=1\" ADD_DATE=\"1\" LAST_VISIT=\"2\">Title</A>"),
                 QStringLiteral("Title"), QStringLiteral("http://a.com/x?y=1")},
        LinkCase{"escapes kept",
                 QStringLiteral("<DT><A HREF=\"http://a/?p=1&amp;q=2\" ADD_DATE=\"1\">A &amp; B &lt;C&gt;</A>"),
                 QStringLiteral("A &amp; B &lt;C&gt;"), QStringLiteral("http://a/?p=1&amp;q=2")},
        LinkCase{"not trimmed", QStringLiteral("<DT><A HREF=\" http://a \" ADD_DATE=\"1\"> T </A>"),
                 QStringLiteral(" T "), QStringLiteral(" http://a ")},
        LinkCase{"any script", QStringLiteral("<DT><A HREF=\"http://日本.jp/\" ADD_DATE=\"1\">日本語 – Ελληνικά</A>"),
                 QStringLiteral("日本語 – Ελληνικά"), QStringLiteral("http://日本.jp/")},
        LinkCase{"no ADD_DATE", QStringLiteral("<DT><A HREF=\"http://a/\">T</A>"), QStringLiteral("T"), QString()},
        LinkCase{"unquoted address", QStringLiteral("<DT><A HREF=http://a/ ADD_DATE=\"1\">T</A>"), QStringLiteral("T"),
                 QString()},
        LinkCase{"no tag end", QStringLiteral("<DT><A HREF='http://a/' ADD_DATE='1'>T</A>"), QString(), QString()},
        LinkCase{"empty element", QStringLiteral("<DT><A HREF=\"http://a/\" ADD_DATE=\"1\">"), QString(),
                 QStringLiteral("http://a/")},
        LinkCase{"unclosed element", QStringLiteral("<DT><A HREF=\"http://a/\" ADD_DATE=\"1\">Title"),
                 QStringLiteral("T"), QStringLiteral("http://a/")},
        LinkCase{"stops mid-line", QStringLiteral("<DT><A HREF=\"http://a"), QString(), QString()},
        LinkCase{"bare marker", QStringLiteral("<DT><A HREF"), QString(), QString()},
        LinkCase{"ADD_DATE before the address", QStringLiteral("ADD_DATE=<DT><A HREF=\"http://a/\" X=\"1\">T</A>"),
                 QStringLiteral("T"), QString()}),
    [](const ::testing::TestParamInfo<LinkCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

class HtmlImportTest : public StoreFixture {
protected:
    QString file(const QString& name) const { return env.root() + name; }

    QString write(const QStringList& lines, const QString& name = QStringLiteral("bookmarks.htm"))
    {
        const QString path = file(name);
        TestEnvironment::writeFile(path, QString(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        return path;
    }

    // category|subcategory|title|address of every row, in the order stored.
    QStringList rows()
    {
        return column(QStringLiteral("select main_name || '|' || child_name || '|' || name || '|' || address as r "
                                     "from my_address order by id"),
                      QStringLiteral("r"));
    }

    int count()
    {
        return column(QStringLiteral("select count(*) as n from my_address"), QStringLiteral("n")).value(0).toInt();
    }
};

TEST_F(HtmlImportTest, StoresEachLinkForTheTrimmedUser)
{
    const QString path = write(Header()
                               + QStringList{Folder(4, QStringLiteral("Links")), Link(8, QStringLiteral("one")),
                                             Folder(8, QStringLiteral("Tools")), Link(12, QStringLiteral("two")),
                                             QStringLiteral("<DT><A HREF=\"http://x/\">no date</A>")});
    const QString before = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const ImportOutcome out = ImportBookmarkHtml(db, path, QStringLiteral("  O'Brien "));
    const QString after = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    ASSERT_TRUE(out.status.ok()) << out.status.message().toStdString();
    EXPECT_EQ(out.stored, 3);
    EXPECT_FALSE(out.cancelled);
    EXPECT_FALSE(out.unreadable);
    EXPECT_EQ(rows(),
              (QStringList{QStringLiteral("Links|Often|one|http://one/"), QStringLiteral("Links|Tools|two|http://two/"),
                           // Without ADD_DATE the address is empty text, which the table takes.
                           QStringLiteral("Links|Tools|no date|")}));

    const auto stored =
        db.fetch(QStringLiteral("select user, mylevel, mytime, number, bz, yndz, yncheck, ynright, other "
                                "from my_address"),
                 {});
    ASSERT_TRUE(stored.ok()) << stored.message().toStdString();
    for (int r = 0; r < stored->rowCount(); ++r) {
        EXPECT_EQ(stored->value(r, 0).toString(), QStringLiteral("O'Brien"));
        EXPECT_EQ(stored->value(r, 1).toString(), QStringLiteral("A"));
        const QString time = stored->value(r, 2).toString();
        EXPECT_TRUE(before <= time && time <= after) << time.toStdString();
        EXPECT_TRUE(stored->isNull(r, 3));  // never visited
        EXPECT_TRUE(stored->isNull(r, 4));
        EXPECT_EQ(stored->value(r, 5).toInt(), 0);
        EXPECT_EQ(stored->value(r, 6).toInt(), 0);
        EXPECT_EQ(stored->value(r, 7).toInt(), 0);
        EXPECT_TRUE(stored->isNull(r, 8));
    }
}

TEST_F(HtmlImportTest, ImportingTwiceStoresEveryLinkTwice)
{
    const QString path = write({Link(4, QStringLiteral("one")), Link(4, QStringLiteral("two"))});
    ASSERT_TRUE(ImportBookmarkHtml(db, path, QStringLiteral("ann")).status.ok());
    const ImportOutcome again = ImportBookmarkHtml(db, path, QStringLiteral("ann"));
    ASSERT_TRUE(again.status.ok());
    EXPECT_EQ(again.stored, 2);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("Ordinary|Often|one|http://one/"),
                                   QStringLiteral("Ordinary|Often|two|http://two/"),
                                   QStringLiteral("Ordinary|Often|one|http://one/"),
                                   QStringLiteral("Ordinary|Often|two|http://two/")}));
}

TEST_F(HtmlImportTest, UnreadableSourcesStoreNothing)
{
    const QString fifo = file(QStringLiteral("pipe.htm"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {file(QStringLiteral("absent.htm")), env.root(), fifo}) {
        const ImportOutcome out = ImportBookmarkHtml(db, path, QStringLiteral("ann"));  // must not block on the pipe
        EXPECT_TRUE(out.unreadable) << path.toStdString();
        EXPECT_FALSE(out.status.ok());
        EXPECT_EQ(out.stored, 0);
    }
    EXPECT_EQ(count(), 0);
}

TEST_F(HtmlImportTest, ATypedNameMayCarryBlanks)
{
    const QString path = write({Link(4, QStringLiteral("one"))});
    const ImportOutcome out =
        ImportBookmarkHtml(db, QString(QStringLiteral("  ") + path + QStringLiteral(" ")), QStringLiteral("ann"));
    EXPECT_TRUE(out.status.ok()) << out.status.message().toStdString();
    EXPECT_EQ(out.stored, 1);
}

TEST_F(HtmlImportTest, MalformedFilesStoreWhatTheirLinkLinesSay)
{
    const QByteArray link = "<DT><A HREF=\"http://ok/\" ADD_DATE=\"1\">ok</A>";
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList expected;
    };
    const QString ok = QStringLiteral("Ordinary|Often|ok|http://ok/");
    const QList<Case> cases = {
        {"binary", QByteArray("\x00\x01\xFF\xFE<DT><\x00\x80\r\x9F", 13) + "\n" + link, {ok}},
        {"Latin-1",
         "<DT><A HREF=\"http://caf\xE9/\" ADD_DATE=\"1\">Caf\xE9</A>\n",
         {QStringLiteral("Ordinary|Often|Café|http://café/")}},
        {"megabyte line",
         QByteArray(qsizetype{3} * 1024 * 1024, 'a') + "<DT><A HRE\">" + QByteArray(qsizetype{1024} * 1024, 'b') + "\n"
             + link,
         {ok}},
        {"no final line end", "<H1>B</H1>\r\n" + link, {ok}},
        {"stops mid-line", link + "\r\n<DT><A HREF=\"http://cut", {ok, QStringLiteral("Ordinary|Often||")}},
        {"nothing to import", "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n</DL>", {}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db.execute(QStringLiteral("delete from my_address")).ok());
        const QString path = file(QStringLiteral("malformed.htm"));
        TestEnvironment::writeFile(path, c.bytes);
        const ImportOutcome out = ImportBookmarkHtml(db, path, QStringLiteral("ann"));
        EXPECT_TRUE(out.status.ok()) << out.status.message().toStdString();
        EXPECT_FALSE(out.unreadable);
        EXPECT_EQ(out.stored, c.expected.size());
        EXPECT_EQ(rows(), c.expected);
    }
}

// The shape the export dialog writes: categories at column 4, subcategories at column 6, links
// at 7 spaces, or 8 after a change of subcategory.
TEST_F(HtmlImportTest, ExportedFileReadsBackIntoItsCategories)
{
    const auto heading = [](int spaces, const QString& name, const char* date) {
        return QString(Indent(spaces) + QStringLiteral("<DT><H3 FOLDED ADD_DATE=\"") + QLatin1StringView(date)
                       + QStringLiteral("\">") + name + QStringLiteral("</H3>"));
    };
    const auto link = [](int spaces, const QString& title, const QString& address) {
        return QString(
            Indent(spaces) + QStringLiteral("<DT><A HREF=\"") + address
            + QStringLiteral("\" ADD_DATE=\"958094422\" LAST_VISIT=\"958060800\" LAST_MODIFIED=\"958094424\">") + title
            + QStringLiteral("</A>"));
    };
    const QStringList lines = {
        QStringLiteral("<!DOCTYPE NETSCAPE-Bookmark-file-1>"),
        QStringLiteral("<!-- This is an automatically generated file."),
        QStringLiteral("It will be read and overwritten."),
        QStringLiteral("Do Not Edit! -->"),
        QStringLiteral("<TITLE>Bookmarks</TITLE>"),
        QStringLiteral("<H1>Bookmarks</H1>"),
        QStringLiteral("<DL><p>"),
        heading(3, QStringLiteral("Tom & Jerry"), "954385228"),
        QStringLiteral("   <DL><p>"),
        heading(5, QStringLiteral("O'Neil"), "958094392"),
        QStringLiteral("     <DL><p>"),
        link(7, QStringLiteral("a <b>"), QStringLiteral("http://a/?x=1&y=2")),
        link(7, QStringLiteral("b"), QStringLiteral("http://b/")),
        QStringLiteral("      </DL><p>"),
        heading(5, QStringLiteral("Second"), "958094392"),
        QStringLiteral("     <DL><p>"),
        link(8, QStringLiteral("c"), QStringLiteral("http://c/")),
        QStringLiteral("     </DL><p>"),
        QStringLiteral("   </DL><p>"),
        heading(3, QStringLiteral("Zed"), "954385228"),
        QStringLiteral("   <DL><p>"),
        heading(5, QStringLiteral("Often"), "958094392"),
        QStringLiteral("     <DL><p>"),
        link(7, QStringLiteral("d"), QStringLiteral("mailto:d@example.com")),
        QStringLiteral("       </DL><p>"),
        QStringLiteral("   </DL><p>"),
        QStringLiteral("</DL><p>"),
    };
    const ImportOutcome out = ImportBookmarkHtml(db, write(lines), QStringLiteral("ann"));
    ASSERT_TRUE(out.status.ok()) << out.status.message().toStdString();
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("Tom & Jerry|O'Neil|a <b>|http://a/?x=1&y=2"),
                                   QStringLiteral("Tom & Jerry|O'Neil|b|http://b/"),
                                   QStringLiteral("Tom & Jerry|Second|c|http://c/"),
                                   QStringLiteral("Zed|Often|d|mailto:d@example.com")}));
}

}  // namespace
