#include "core/exchange/htmlimport.h"

#include "core/store/storefixture.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <cctype>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace varnelo;
using namespace varnelo::test;

namespace {

QString Indent(int spaces)
{
    return QString(spaces, u' ');
}

HtmlLink At(const QString& category, const QString& subcategory, const QString& title)
{
    return {category, subcategory, title, QString(QStringLiteral("http://") + title + u'/'), {}};
}

// A case's description as a test name: letters and digits only.
std::string TestName(std::string name)
{
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

const QString kOrdinary = QStringLiteral("Ordinary");
const QString kOften = QStringLiteral("Often");

QList<HtmlLink> LinksOf(const QString& document)
{
    return ParseBookmarkHtml(document).links;
}

// A browser's export: every nesting level indented further, one element per line.
const QString kBrowserExport =
    QStringLiteral("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                   "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
                   "<TITLE>Bookmarks</TITLE>\n"
                   "<H1>Bookmarks</H1>\n"
                   "<DL><p>\n"
                   "    <DT><A HREF=\"http://first/\" ADD_DATE=\"1\">first</A>\n"
                   "    <DT><H3 ADD_DATE=\"1\" LAST_MODIFIED=\"2\">Links</H3>\n"
                   "    <DL><p>\n"
                   "        <DT><A HREF=\"http://links/\" ADD_DATE=\"1\">links</A>\n"
                   "        <DT><H3 ADD_DATE=\"1\">Tools</H3>\n"
                   "        <DL><p>\n"
                   "            <DT><A HREF=\"http://tools/\" ADD_DATE=\"1\">tools</A>\n"
                   "            <DT><H3 ADD_DATE=\"1\">Dev</H3>\n"
                   "            <DL><p>\n"
                   "                <DT><H3 ADD_DATE=\"1\">Deeper</H3>\n"
                   "                <DL><p>\n"
                   "                    <DT><A HREF=\"http://deep/\" ADD_DATE=\"1\">deep</A>\n"
                   "                </DL><p>\n"
                   "                <DT><A HREF=\"http://dev/\" ADD_DATE=\"1\">dev</A>\n"
                   "            </DL><p>\n"
                   "        </DL><p>\n"
                   "        <DT><A HREF=\"http://afterTools/\" ADD_DATE=\"1\">afterTools</A>\n"
                   "        <DT><H3 ADD_DATE=\"1\">Empty</H3>\n"
                   "        <DL><p>\n"
                   "        </DL><p>\n"
                   "        <DT><A HREF=\"http://afterEmpty/\" ADD_DATE=\"1\">afterEmpty</A>\n"
                   "    </DL><p>\n"
                   "    <DT><A HREF=\"http://between/\" ADD_DATE=\"1\">between</A>\n"
                   "    <DT><H3 ADD_DATE=\"1\">News</H3>\n"
                   "    <DL><p>\n"
                   "        <DT><H3 ADD_DATE=\"1\">Daily</H3>\n"
                   "        <DL><p>\n"
                   "            <DT><A HREF=\"http://daily/\" ADD_DATE=\"1\">daily</A>\n"
                   "        </DL><p>\n"
                   "    </DL><p>\n"
                   "    <DT><A HREF=\"http://last/\" ADD_DATE=\"1\">last</A>\n"
                   "</DL><p>\n");

const QList<HtmlLink> kBrowserExportLinks = {
    At(kOrdinary, kOften, QStringLiteral("first")),
    At(QStringLiteral("Links"), kOften, QStringLiteral("links")),
    At(QStringLiteral("Links"), QStringLiteral("Tools"), QStringLiteral("tools")),
    // Deeper folders fold into their second-level folder.
    At(QStringLiteral("Links"), QStringLiteral("Tools"), QStringLiteral("deep")),
    At(QStringLiteral("Links"), QStringLiteral("Tools"), QStringLiteral("dev")),
    // After the end of a subfolder's list, the folder around it again.
    At(QStringLiteral("Links"), kOften, QStringLiteral("afterTools")),
    At(QStringLiteral("Links"), kOften, QStringLiteral("afterEmpty")),
    At(kOrdinary, kOften, QStringLiteral("between")),
    At(QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("daily")),
    At(kOrdinary, kOften, QStringLiteral("last")),
};

// The same document written the ways real files are: the nesting comes from the list tags alone.
struct Layout {
    const char* name;
    std::function<QString(QString)> rewrite;
};

void PrintTo(const Layout& l, std::ostream* out)
{
    *out << l.name;
}

class HtmlLayoutTest : public ::testing::TestWithParam<Layout> {};

TEST_P(HtmlLayoutTest, NestingFollowsTheListTags)
{
    EXPECT_EQ(LinksOf(GetParam().rewrite(kBrowserExport)), kBrowserExportLinks);
}

QString Replaced(QString text, const QRegularExpression& pattern, const QString& with)
{
    return text.replace(pattern, with);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, HtmlLayoutTest,
    ::testing::Values(
        Layout{"indented", [](QString d) { return d; }},
        Layout{"not indented",
               [](QString d) { return Replaced(d, QRegularExpression(QStringLiteral("\n +")), QStringLiteral("\n")); }},
        Layout{"one line", [](QString d) { return d.remove(u'\n'); }},
        Layout{"CR LF", [](QString d) { return d.replace(u'\n', QStringLiteral("\r\n")); }},
        Layout{"lower case",
               [](QString d) {
                   for (const char* tag : {"<DT>", "<DL>", "</DL>", "<H3", "</H3>", "<A HREF", "</A>", "ADD_DATE"})
                       d.replace(QLatin1StringView(tag), QString::fromLatin1(tag).toLower());
                   return d;
               }},
        Layout{"tag ends after a blank",  // as Internet Explorer 11 writes them
               [](QString d) { return d.replace(QStringLiteral("\">"), QStringLiteral("\" >")); }},
        Layout{"single quotes", [](QString d) { return d.replace(u'"', u'\''); }},
        Layout{"elements split across lines",
               [](QString d) {
                   return d.replace(QStringLiteral(" ADD_DATE"), QStringLiteral("\n      ADD_DATE"))
                       .replace(QStringLiteral("\">"), QStringLiteral("\">\n  "))
                       .replace(QStringLiteral("</A>"), QStringLiteral("\n</A>"));
               }},
        Layout{"byte order mark", [](QString d) { return QString(QChar(0xFEFF) + d); }}),
    [](const ::testing::TestParamInfo<Layout>& info) { return TestName(info.param.name); });

TEST(HtmlParseTest, FolderNamesAreDecodedAndUnnamedFoldersTakeTheDefaults)
{
    const QList<HtmlLink> links = LinksOf(
        QStringLiteral("<DL><p><DT><H3 FOLDED ADD_DATE=\"1\">Tom &amp; Jerry&#39;s &lt;3</H3><DL><p>"
                       "<DT><H3></H3><DL><p><DT><A HREF=\"http://a/\">a</A></DL><p>"
                       "<DT><H3>\n   Caf&eacute;\n   &#x1F600;\n</H3><DL><p><DT><A HREF=\"http://b/\">b</A></DL><p>"
                       "</DL><p><DT><H3> </H3><DL><p><DT><A HREF=\"http://c/\">c</A></DL><p></DL><p>"));
    ASSERT_EQ(links.size(), 3);
    EXPECT_EQ(links[0].category, QStringLiteral("Tom & Jerry's <3"));
    EXPECT_EQ(links[0].subcategory, kOften);
    EXPECT_EQ(links[1].subcategory, QStringLiteral("Café 😀"));
    EXPECT_EQ(links[2].category, kOrdinary);
}

struct LinkCase {
    const char* name;
    QString element;
    QString title;
    QString address;
    QString description = {};
};

void PrintTo(const LinkCase& c, std::ostream* out)
{
    *out << c.name;
}

class HtmlLinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(HtmlLinkTest, TakesTitleAddressAndDescription)
{
    const LinkCase& c = GetParam();
    const ParsedBookmarkHtml parsed =
        ParseBookmarkHtml(QString(QStringLiteral("<DL><p>\n") + c.element + QStringLiteral("\n</DL><p>\n")));
    ASSERT_EQ(parsed.links.size(), 1);
    EXPECT_EQ(parsed.links[0].title, c.title);
    EXPECT_EQ(parsed.links[0].address, c.address);
    EXPECT_EQ(parsed.links[0].description, c.description);
    EXPECT_EQ(parsed.links[0].category, kOrdinary);
    EXPECT_EQ(parsed.skipped.total(), 0);
}

const QString kLongTitle = QString(400, u'T');
const QString kLongAddress = QString(QStringLiteral("https://a.example/?sig=") + QString(3000, u'x'));

INSTANTIATE_TEST_SUITE_P(
    Links, HtmlLinkTest,
    ::testing::Values(
        LinkCase{"plain",
                 QStringLiteral("<DT><A HREF=\"http://a.com/x?y=1\" ADD_DATE=\"1\" LAST_VISIT=\"2\">Title</A>"),
                 QStringLiteral("Title"), QStringLiteral("http://a.com/x?y=1")},
        LinkCase{
            "references decoded",
            QStringLiteral("<DT><A HREF=\"http://a/?p=1&amp;q=2\" ADD_DATE=\"1\">A &amp; B &lt;C&gt; &quot;D&quot; "
                           "&#39;E&#x27; &eacute;&Eacute; &#128512;</A>"),
            QStringLiteral("A & B <C> \"D\" 'E' éÉ 😀"), QStringLiteral("http://a/?p=1&q=2")},
        LinkCase{"unknown or open references kept",
                 QStringLiteral("<DT><A HREF=\"http://a/?x=1&copy=2&y;\">&nosuch; &amp &#xZZ;</A>"),
                 QStringLiteral("&nosuch; &amp &#xZZ;"), QStringLiteral("http://a/?x=1&copy=2&y;")},
        LinkCase{"no character for the number", QStringLiteral("<DT><A HREF=\"http://a/\">&#0;&#xD800;&#99999999;</A>"),
                 QStringLiteral("\uFFFD\uFFFD\uFFFD"), QStringLiteral("http://a/")},
        LinkCase{"trimmed", QStringLiteral("<DT><A HREF=\" http://a \" ADD_DATE=\"1\">  T  </A>"), QStringLiteral("T"),
                 QStringLiteral("http://a")},
        LinkCase{
            "any script",
            QStringLiteral("<DT><A HREF=\"http://日本.jp/\">日本語 – עברית العربية 👩‍💻</A>"),
            QStringLiteral("日本語 – עברית العربية 👩‍💻"), QStringLiteral("http://日本.jp/")},
        LinkCase{"no ADD_DATE", QStringLiteral("<DT><A HREF=\"http://a/\">T</A>"), QStringLiteral("T"),
                 QStringLiteral("http://a/")},
        LinkCase{"attributes in any order and case",
                 QStringLiteral("<dt><a add_date=\"1\" Icon=\"data:x\" href=\"http://a/\" tags=\"x,y\">T</a>"),
                 QStringLiteral("T"), QStringLiteral("http://a/")},
        LinkCase{"unquoted address", QStringLiteral("<DT><A HREF=http://a/ ADD_DATE=1>T</A>"), QStringLiteral("T"),
                 QStringLiteral("http://a/")},
        LinkCase{"bookmarklet with > and quotes",
                 QStringLiteral("<DT><A HREF=\"javascript:if(1>0){alert('a &amp; b')}\">Let's go</A>"),
                 QStringLiteral("Let's go"), QStringLiteral("javascript:if(1>0){alert('a & b')}")},
        LinkCase{"untitled takes its address", QStringLiteral("<DT><A HREF=\"http://a/\" ADD_DATE=\"1\"></A>"),
                 QStringLiteral("http://a/"), QStringLiteral("http://a/")},
        LinkCase{"unclosed element ends at the next item", QStringLiteral("<DT><A HREF=\"http://a/\">Title\n<DT>"),
                 QStringLiteral("Title"), QStringLiteral("http://a/")},
        LinkCase{"tags a title spells out stay text", QStringLiteral("<DT><A HREF=\"http://a/\">a <b>bold</b></A>"),
                 QStringLiteral("a <b>bold</b>"), QStringLiteral("http://a/")},
        LinkCase{"a lone < is text", QStringLiteral("<DT><A HREF=\"http://a/\">1 < 2</A>"), QStringLiteral("1 < 2"),
                 QStringLiteral("http://a/")},
        LinkCase{"any length",
                 QString(QStringLiteral("<DT><A HREF=\"") + kLongAddress + QStringLiteral("\">") + kLongTitle
                         + QStringLiteral("</A>")),
                 kLongTitle, kLongAddress},
        LinkCase{"description", QStringLiteral("<DT><A HREF=\"http://a/\">T</A>\n<DD>Fish &amp; chips\n   daily"),
                 QStringLiteral("T"), QStringLiteral("http://a/"), QStringLiteral("Fish & chips daily")},
        LinkCase{"description closed", QStringLiteral("<DT><A HREF=\"http://a/\">T</A><DD>About</DD>"),
                 QStringLiteral("T"), QStringLiteral("http://a/"), QStringLiteral("About")}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return TestName(info.param.name); });

TEST(HtmlParseTest, LinksWithoutAnAddressAndSavedSearchesAreSkippedAndCounted)
{
    const ParsedBookmarkHtml parsed = ParseBookmarkHtml(
        QStringLiteral("<DL><p>\n"
                       "<DT><A HREF=\"place:sort=8&amp;maxResults=10\">Most Visited</A>\n"
                       "<DT><A HREF=\"\">empty</A>\n"
                       "<DT><A ADD_DATE=\"1\">none</A>\n"
                       "<DT><A HREF=\"  \">blank</A>\n"
                       "<DT><A HREF=\"http://kept/\">kept</A>\n"
                       "<DT><A HREF=\"PLACE:folder=TOOLBAR\">query</A>\n"
                       "<DT><H3>Folder</H3>\n<DD>A folder's description is not a link's\n<DL><p>\n</DL><p>\n"
                       "</DL>"));
    EXPECT_EQ(parsed.links,
              (QList<HtmlLink>{{kOrdinary, kOften, QStringLiteral("kept"), QStringLiteral("http://kept/")}}));
    EXPECT_EQ(parsed.links.value(0).line, 6);
    EXPECT_EQ(parsed.skipped.withoutAddress, 3);
    EXPECT_EQ(parsed.skipped.queries, 2);
}

class HtmlImportTest : public StoreFixture {
protected:
    QString file(const QString& name) const { return env.root() + name; }

    QString write(const QString& document, const QString& name = QStringLiteral("bookmarks.htm"))
    {
        const QString path = file(name);
        TestEnvironment::writeFile(path, document.toUtf8());
        return path;
    }
    QString write(const QStringList& lines, const QString& name = QStringLiteral("bookmarks.htm"))
    {
        return write(QString(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")), name);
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

TEST_F(HtmlImportTest, StoresEachLinkForTheTrimmedUserWithItsDescription)
{
    const QString path = write(QStringLiteral("<DL><p>\n"
                                              "<DT><H3>Links</H3>\n<DL><p>\n"
                                              "<DT><A HREF=\"http://one/\" ADD_DATE=\"1\">one</A>\n"
                                              "<DD>the first\n"
                                              "<DT><H3>Tools</H3>\n<DL><p>\n"
                                              "<DT><A HREF=\"http://two/\">two</A>\n"
                                              "<DT><A>no address</A>\n"
                                              "</DL><p>\n</DL><p>\n</DL><p>\n"));
    const QString before = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const ImportOutcome out = ImportBookmarkHtml(db, path, QStringLiteral("  O'Brien "));
    const QString after = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    ASSERT_TRUE(out.status.ok()) << out.status.message().toStdString();
    EXPECT_EQ(out.stored, 2);
    EXPECT_EQ(out.skipped.withoutAddress, 1);
    EXPECT_FALSE(out.cancelled);
    EXPECT_FALSE(out.unreadable);
    EXPECT_EQ(ImportCounts(out), QStringLiteral("2 bookmarks were stored. 1 link was skipped: 1 without an address."));
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("Links|Often|one|http://one/"),
                                   QStringLiteral("Links|Tools|two|http://two/")}));

    const auto stored =
        db.fetch(QStringLiteral("select user, mylevel, mytime, number, bz, yndz, yncheck, ynright, other "
                                "from my_address order by id"),
                 {});
    ASSERT_TRUE(stored.ok()) << stored.message().toStdString();
    for (int r = 0; r < stored->rowCount(); ++r) {
        EXPECT_EQ(stored->value(r, 0).toString(), QStringLiteral("O'Brien"));
        EXPECT_EQ(stored->value(r, 1).toString(), QStringLiteral("A"));
        const QString time = stored->value(r, 2).toString();
        EXPECT_TRUE(before <= time && time <= after) << time.toStdString();
        EXPECT_TRUE(stored->isNull(r, 3));  // never visited
        EXPECT_EQ(stored->value(r, 5).toInt(), 0);
        EXPECT_EQ(stored->value(r, 6).toInt(), 0);
        EXPECT_EQ(stored->value(r, 7).toInt(), 0);
        EXPECT_TRUE(stored->isNull(r, 8));
    }
    EXPECT_EQ(stored->value(0, 4).toString(), QStringLiteral("the first"));
    EXPECT_TRUE(stored->isNull(1, 4));  // no description: the column stays unset
}

// The file is read a block at a time: tags, comments and characters cut by a block's end read as
// the same document held whole does.
TEST_F(HtmlImportTest, AFileReadInBlocksStoresWhatTheWholeDocumentHolds)
{
    QString document = QStringLiteral("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n");
    for (int n = 0; document.size() < 1200 * 1000; ++n) {
        if (n % 50 == 0)
            document += QStringLiteral("<DT><H3 ADD_DATE=\"1\">Folder é%1</H3>\n<DL><p>\n").arg(n);
        document +=
            QStringLiteral("<!-- %1 -->\n<DT><A HREF=\"http://h%2.example/%3\" ICON=\"data:%4\">Title 日%2</A>\n"
                           "<DD>Described %5\n")
                .arg(QString(n % 17, u'-'))
                .arg(n)
                .arg(QString(n % 29, u'p'))
                .arg(QString(n % 41, u'i'))
                .arg(QString(n % 13, u'é'));
        if (n % 50 == 49)
            document += QStringLiteral("</DL><p>\n");
    }
    const ParsedBookmarkHtml whole = ParseBookmarkHtml(document);
    ASSERT_GT(whole.links.size(), 1000);
    QStringList expected;
    for (const HtmlLink& l : whole.links)
        expected << QString(l.category + u'|' + l.subcategory + u'|' + l.title + u'|' + l.address);

    const ImportOutcome out = ImportBookmarkHtml(db, write(document), QStringLiteral("ann"));
    ASSERT_TRUE(out.status.ok()) << out.status.message().toStdString();
    EXPECT_EQ(out.stored, whole.links.size());
    EXPECT_EQ(rows(), expected);
}

TEST_F(HtmlImportTest, ImportingTwiceStoresEveryLinkTwice)
{
    const QString path =
        write(QStringLiteral("<DT><A HREF=\"http://one/\">one</A><DT><A HREF=\"http://two/\">two</A>"));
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
    const QString path = write(QStringLiteral("<DT><A HREF=\"http://one/\">one</A>"));
    const ImportOutcome out =
        ImportBookmarkHtml(db, QString(QStringLiteral("  ") + path + QStringLiteral(" ")), QStringLiteral("ann"));
    EXPECT_TRUE(out.status.ok()) << out.status.message().toStdString();
    EXPECT_EQ(out.stored, 1);
}

TEST_F(HtmlImportTest, MalformedFilesStoreWhatTheirLinksSay)
{
    const QByteArray link = "<DT><A HREF=\"http://ok/\" ADD_DATE=\"1\">ok</A>";
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList expected;
        int skipped;
    };
    const QString ok = QStringLiteral("Ordinary|Often|ok|http://ok/");
    const QList<Case> cases = {
        {"binary", QByteArray("\x00\x01\xFF\xFE<DT><\x00\x80\r\x9F", 13) + "\n" + link, {ok}, 0},
        {"Latin-1",
         "<DT><A HREF=\"http://caf\xE9/\" ADD_DATE=\"1\">Caf\xE9</A>\n",
         {QStringLiteral("Ordinary|Often|Café|http://café/")},
         0},
        {"UTF-8 with a byte order mark",
         "\xEF\xBB\xBF<DT><A HREF=\"http://ok/\">\xC3\xA9t\xC3\xA9</A>",
         {QStringLiteral("Ordinary|Often|été|http://ok/")},
         0},
        {"megabyte line",
         QByteArray(qsizetype{3} * 1024 * 1024, 'a') + "<DT><A HRE\">" + QByteArray(qsizetype{1024} * 1024, 'b') + "\n"
             + link,
         {ok},
         1},
        {"quote never closed", link + "\r\n<DT><A HREF=\"http://cut", {ok}, 1},
        {"lists closed too often", "</DL></DL><DT><H3>F</H3></DL>" + link, {ok}, 0},
        {"lists never closed",
         "<DL><DT><H3>F</H3><DL><DT><H3>S</H3><DL>" + link,
         {QStringLiteral("F|S|ok|http://ok/")},
         0},
        {"nothing to import", "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n</DL>", {}, 0},
        {"empty", "", {}, 0},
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
        EXPECT_EQ(out.skipped.total(), c.skipped);
        EXPECT_EQ(rows(), c.expected);
    }
}

// The shape the export dialog wrote before it escaped anything: such files still read back into
// the names they were written from.
TEST_F(HtmlImportTest, AnOlderExportReadsBackIntoItsCategories)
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
