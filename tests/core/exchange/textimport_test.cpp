/*
 * Tests that bookmark lines, whose columns are separated by " <|> ", go into the my_address table
 * with the right values, and that files are read and written with the expected encodings and line
 * ends. Each test either passes lines straight to ImportBookmarkLines or writes bytes to a file
 * and goes through ReadTextLines or ImportBookmarkFile, then checks the ImportOutcome and the
 * stored rows. StoreFixture supplies the database, the temporary folder and the column query
 * helper. The parameterized suite at the end feeds malformed files through the same
 * read-then-import path.
 */
#include "core/exchange/textimport.h"

#include "core/exchange/textformat.h"
#include "core/store/storefixture.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace varnelo;
using namespace varnelo::test;

namespace {

QString Line(const QString& category, const QString& subcategory, const QString& title, const QString& extra = {})
{
    return QString(category + QStringLiteral(" <|> ") + subcategory + QStringLiteral(" <|> A <|> ") + title
                   + QStringLiteral(" <|> http://") + title + QStringLiteral(" <|> ") + extra);
}

class ImportTest : public StoreFixture {
protected:
    QStringList titles()
    {
        // Ordering by id returns titles in the order the import stored them, so tests can compare
        // whole lists.
        return column(QStringLiteral("select name from my_address order by id"), QStringLiteral("name"));
    }

    // root() is joined directly, so names are given without a leading separator.
    QString file(const QString& name) const { return env.root() + name; }

    // The two nullopt members are the category and subcategory overrides that
    // TargetCategoryAndSubcategoryReplaceTheLines sets; without them each line keeps its own.
    // gtest builds a new fixture for each test, so a test's changes to target stay in that test.
    ImportTarget target{QStringLiteral("ann"), std::nullopt, std::nullopt};
};

TEST_F(ImportTest, StoresEveryColumnOfALine)
{
    // Each text value carries quotes or non-ASCII characters, so a round trip through
    // FormatBookmarkLine and the import would show any escaping or encoding loss.
    BookmarkFields f;
    f.category = QStringLiteral("Café");
    f.subcategory = QStringLiteral("O'Brien's");
    f.rating = QStringLiteral("B");
    f.title = QStringLiteral("日本語 'quoted'");
    f.address = QStringLiteral("http://example.com/?q='x'");
    f.visits = 7;
    f.visited = QDateTime(QDate(2022, 12, 31), QTime(23, 1, 2));
    f.description = QStringLiteral("desc");
    f.subscribed = true;
    f.marked = false;
    f.ynright = true;
    f.other = QStringLiteral("o");
    // The line is made by the formatter that writes export files, so this checks that writer and
    // importer agree column for column.
    const ImportOutcome out = ImportBookmarkLines(db, {FormatBookmarkLine(f)}, target);
    ASSERT_TRUE(out.status.ok()) << out.status.message().toStdString();
    EXPECT_EQ(out.stored, 1);

    // The select order fixes the index of each column in expected below.
    const auto rows =
        db.fetch(QStringLiteral("select user, main_name, child_name, mylevel, name, address, number, mytime, bz, yndz, "
                                "yncheck, ynright, other from my_address"),
                 {});
    ASSERT_TRUE(rows.ok()) << rows.message().toStdString();
    ASSERT_EQ(rows->rowCount(), 1);
    // The booleans come back as 1 and 0, the visit count as text, and the time as "yyyy-MM-dd
    // hh:mm:ss". The order also shows the mapping: rating to mylevel, description to bz,
    // subscribed to yndz, marked to yncheck.
    const QStringList expected = {QStringLiteral("ann"),
                                  f.category,
                                  f.subcategory,
                                  f.rating,
                                  f.title,
                                  f.address,
                                  QStringLiteral("7"),
                                  QStringLiteral("2022-12-31 23:01:02"),
                                  f.description,
                                  QStringLiteral("1"),
                                  QStringLiteral("0"),
                                  QStringLiteral("1"),
                                  f.other};
    // Streaming c names the failing column index in the message.
    for (int c = 0; c < expected.size(); ++c)
        EXPECT_EQ(rows->value(0, c).toString(), expected[c]) << c;
}

// A named pipe, a folder and a missing path all have to come back as unreadable with the same
// message and no rows stored.
TEST_F(ImportTest, SourcesThatAreNoPlainFileAreRefusedWithoutWaiting)
{
    const QString fifo = file(QStringLiteral("pipe.txt"));
    // Opening a FIFO for reading blocks until a writer opens it, so the import has to test the
    // file type before it opens the file.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {fifo, env.root(), file(QStringLiteral("absent.txt"))}) {
        const ImportOutcome out = ImportBookmarkFile(db, path, target);  // must not block on the pipe
        EXPECT_TRUE(out.unreadable) << path.toStdString();
        EXPECT_EQ(out.status.message(), QString(QStringLiteral("Unable to read ") + path));
        EXPECT_EQ(out.stored, 0);
    }
}

TEST_F(ImportTest, OneStrayByteInAUtf8FileDamagesNoOtherCharacter)
{
    const QString path = file(QStringLiteral("mixed.txt"));
    // The title holds a valid two-byte UTF-8 sequence and two single bytes that are not valid
    // UTF-8. The expected title shows the pair read as one character and each stray byte read on
    // its own.
    TestEnvironment::writeFile(path, "C <|> S <|> A <|> Caf\xC3\xA9 \xE9t\xE9 <|> http://c <|>\r\n");
    const ImportOutcome out = ImportBookmarkFile(db, path, target);
    ASSERT_TRUE(out.status.ok()) << out.status.message().toStdString();
    EXPECT_EQ(titles(), QStringList{QStringLiteral("Café été")});
}

TEST_F(ImportTest, EmptyValuesAreStoredAsNullOrEmptyText)
{
    // The line has no rating and nothing after the address column.
    const ImportOutcome out = ImportBookmarkLines(db, {QStringLiteral("c <|> s <|> <|> t <|> http://a <|>")}, target);
    ASSERT_TRUE(out.status.ok()) << out.status.message().toStdString();
    EXPECT_EQ(out.stored, 1);
    // Columns the line leaves out (number, mytime, other) become NULL, while rating and
    // description become empty text. A query on one row checks all of these at once.
    EXPECT_EQ(column(QStringLiteral("select count(*) as n from my_address where name='t' and mylevel='' and "
                                    "number is null and mytime is null and other is null and bz=''"),
                     QStringLiteral("n")),
              QStringList{QStringLiteral("1")});
}

TEST_F(ImportTest, ALineWithoutAnAddressIsSkippedAndOneWithoutATitleIsTitledWithItsAddress)
{
    // In order: a full line; a line that ends after the rating; a line with a blank title; a line
    // with a blank address. Lines two and four are skipped, and line three gets its address as its
    // title.
    const ImportOutcome out =
        ImportBookmarkLines(db,
                            {QStringLiteral("c <|> s <|> A <|> t <|> http://a <|>"), QStringLiteral("c <|> s <|> <|>"),
                             QStringLiteral("c <|> s <|> A <|>  <|> http://untitled <|>"),
                             QStringLiteral("c <|> s <|> A <|> no address <|>  <|>")},
                            target);
    EXPECT_TRUE(out.status.ok()) << out.status.message().toStdString();
    EXPECT_EQ(out.stored, 2);
    EXPECT_EQ(out.skipped.withoutAddress, 2);
    EXPECT_EQ(
        column(QStringLiteral("select name || '|' || address as r from my_address order by id"), QStringLiteral("r")),
        (QStringList{QStringLiteral("t|http://a"), QStringLiteral("http://untitled|http://untitled")}));
}

TEST_F(ImportTest, ALineWithoutACategoryStopsTheImportAtItsLine)
{
    // The second line has a blank category.
    const ImportOutcome out = ImportBookmarkLines(
        db,
        {QStringLiteral("c <|> s <|> A <|> t <|> http://a <|>"), QStringLiteral(" <|> s <|> A <|> u <|> http://b <|>")},
        target);
    EXPECT_FALSE(out.status.ok());
    // stoppedAtLine counts from 1, so it is the number of the bad line itself.
    EXPECT_EQ(out.stoppedAtLine, 2);
    EXPECT_EQ(ImportStoppedMessage(out),
              QStringLiteral("The import stopped at line 2: the line names no category or no subcategory. 1 bookmark "
                             "was stored before it."));
    EXPECT_EQ(out.stored, 1);
}

TEST_F(ImportTest, TargetCategoryAndSubcategoryReplaceTheLines)
{
    // Only the category is overridden here, so the first row keeps the line's subcategory "s". The
    // second import overrides both, which gives "New/s" and then "New/Sub".
    target.category = QStringLiteral("New");
    ImportOutcome out =
        ImportBookmarkLines(db, {Line(QStringLiteral("c"), QStringLiteral("s"), QStringLiteral("one"))}, target);
    ASSERT_TRUE(out.status.ok());
    target.subcategory = QStringLiteral("Sub");
    out = ImportBookmarkLines(db, {Line(QStringLiteral("c"), QStringLiteral("s"), QStringLiteral("two"))}, target);
    ASSERT_TRUE(out.status.ok());
    const QString q = QStringLiteral("select main_name || '/' || child_name as path from my_address order by id");
    EXPECT_EQ(column(q, QStringLiteral("path")), (QStringList{QStringLiteral("New/s"), QStringLiteral("New/Sub")}));
}

TEST_F(ImportTest, BlankLinesStoreNothing)
{
    const ImportOutcome out =
        ImportBookmarkLines(db, {QString(), QStringLiteral("   "), QStringLiteral("\t\r")}, target);
    EXPECT_TRUE(out.status.ok());
    EXPECT_EQ(out.stored, 0);
    EXPECT_TRUE(titles().isEmpty());
}

TEST_F(ImportTest, WrittenFileReadsBackAndImports)
{
    BookmarkFields a;
    a.category = QStringLiteral("c");
    a.subcategory = QStringLiteral("s");
    a.title = QStringLiteral("Grüße l'été");
    a.address = QStringLiteral("http://a");
    BookmarkFields b = a;
    b.title = QStringLiteral("second");
    const QString path = file(QStringLiteral("out.txt"));
    ASSERT_TRUE(WriteBookmarkLines(path, {FormatBookmarkLine(a), FormatBookmarkLine(b)}).ok());

    const QByteArray bytes = TestEnvironment::readFile(path);
    // The writer adds no UTF-8 byte order mark.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    // Every formatted line ends with an empty column (" <|> "), and every written line ends with
    // CR CR LF.
    EXPECT_TRUE(bytes.endsWith(" <|> \r\r\n"));
    EXPECT_EQ(bytes.count("\r\r\n"), 2);

    const auto lines = ReadTextLines(path);
    ASSERT_TRUE(lines.ok()) << lines.message().toStdString();
    EXPECT_EQ(lines->size(), 4);  // each CR CR LF ends a line and an empty one
    // The empty lines that CR CR LF produces are blank, so the import stores only the two
    // bookmarks.
    const ImportOutcome out = ImportBookmarkLines(db, *lines, target);
    ASSERT_TRUE(out.status.ok()) << out.status.message().toStdString();
    EXPECT_EQ(out.stored, 2);
    EXPECT_EQ(titles(), (QStringList{a.title, b.title}));
}

TEST_F(ImportTest, ReadsEachKindOfLineEnd)
{
    const QString path = file(QStringLiteral("mixed.txt"));
    // CR, LF and CRLF each end one line. The "\n\n" after d gives one empty line, and the final
    // "e" with no line end is still a line.
    TestEnvironment::writeFile(path, "a\rb\nc\r\nd\n\ne");
    const auto lines = ReadTextLines(path);
    ASSERT_TRUE(lines.ok());
    EXPECT_EQ(*lines, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                                   QString(), QStringLiteral("e")}));

    // A CR as the very last byte, after other lines: it ends the last line and nothing more.
    TestEnvironment::writeFile(path, "a\r\nb\r");
    // With "b\r" at the end, a CR at end of file is not taken as the start of a CRLF that needs a
    // further empty line.
    EXPECT_EQ(*ReadTextLines(path), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST_F(ImportTest, FallsBackToLatin1WhenNotUtf8)
{
    const QString path = file(QStringLiteral("latin.txt"));
    // None of the non-ASCII bytes here forms valid UTF-8, so each one reads as the Latin-1
    // character of that byte value.
    TestEnvironment::writeFile(path, "caf\xE9 <|> \xFF\x80\r\nplain");
    const auto lines = ReadTextLines(path);
    ASSERT_TRUE(lines.ok());
    EXPECT_EQ(*lines, (QStringList{QStringLiteral("café <|> ÿ\u0080"), QStringLiteral("plain")}));
    // Converting back to Latin-1 gives the same bytes, so the fallback loses nothing.
    EXPECT_EQ(lines->first().toLatin1(), QByteArray("caf\xE9 <|> \xFF\x80"));

    // A leading UTF-8 byte order mark is dropped, and the rest reads as UTF-8.
    TestEnvironment::writeFile(path, "\xEF\xBB\xBF"
                                     "caf\xC3\xA9");
    EXPECT_EQ(*ReadTextLines(path), QStringList{QStringLiteral("café")});
}

// The file is read a block at a time: a line end or a character cut by a block's end reads as
// one in the middle of a block.
TEST_F(ImportTest, LinesAndCharactersCutByTheReadingBlocksReadWhole)
{
    const QString path = file(QStringLiteral("long.txt"));
    QByteArray bytes;
    QStringList expected;
    // Builds a file of at least 400 KiB, so reading takes many blocks.
    for (int n = 0; bytes.size() < 400 * 1024; ++n) {
        // Lengths that put CR, LF and the bytes of "é" and "日" on every offset of a block's end.
        const QString line = QString(QString(n % 61 + 1, u'x') + QStringLiteral("é日") + QString::number(n));
        // Line ends cycle CRLF, CR, LF with n, so n = 0 gives "xé日0\r\n" and n = 1 gives
        // "xxé日1\r".
        bytes += line.toUtf8() + (n % 3 == 0 ? "\r\n" : n % 3 == 1 ? "\r" : "\n");
        expected << line;
    }
    TestEnvironment::writeFile(path, bytes);
    const auto lines = ReadTextLines(path);
    ASSERT_TRUE(lines.ok());
    EXPECT_EQ(*lines, expected);
}

TEST_F(ImportTest, MissingFilesAndUnwritablePathsAreErrors)
{
    // A missing file is an error for the plain reader too, not just for the import.
    EXPECT_FALSE(ReadTextLines(file(QStringLiteral("absent.txt"))).ok());
    const QString path = file(QStringLiteral("no/such/folder/out.txt"));
    // The writer does not create missing folders, so a path under an absent folder fails.
    const Status st = WriteBookmarkLines(path, {QStringLiteral("x")});
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.message(), QString(QStringLiteral("Unable to write to ") + path));
}

}  // namespace

namespace {

// Files as they arrive from elsewhere: whatever their shape, the rows before the first bad line
// are stored whole and nothing after it.
struct MalformedFile {
    // Used as the test name suffix by the lambda at the end of the instantiation.
    const char* name;
    QByteArray bytes;
    // The number of rows the import must report and that must be in the table.
    int stored;
    // Whether the import status is expected to be ok.
    bool ok;
};

class MalformedTextFile : public ImportTest, public ::testing::WithParamInterface<MalformedFile> {};

TEST_P(MalformedTextFile, StoresTheWholeLinesBeforeTheFirstBadOne)
{
    const QString path = file(QStringLiteral("in.txt"));
    TestEnvironment::writeFile(path, GetParam().bytes);
    const Result<QStringList> lines = ReadTextLines(path);
    // Every case has to read without error; only the import may fail.
    ASSERT_TRUE(lines.ok());
    const ImportOutcome out = ImportBookmarkLines(db, lines.value(), target);
    EXPECT_EQ(out.status.ok(), GetParam().ok) << out.status.message().toStdString();
    EXPECT_EQ(out.stored, GetParam().stored);
    // Counting the table rows as well checks that out.stored matches what was really written.
    EXPECT_EQ(titles().size(), GetParam().stored);
}

// Fixed bytes from a fixed formula, so the Binary case is the same on every run.
QByteArray Binary()
{
    QByteArray bytes;
    for (int i = 0; i < 4096; ++i)
        bytes += static_cast<char>((i * 7919) & 0xFF);
    return bytes;
}

// SeparatorInAValue has an extra " <|> " inside the title, which moves every later value one
// column to the right; that import fails with nothing stored. StopsInTheMiddleOfALine stores its
// complete first line and skips the cut one, and still ends ok.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedTextFile,
    ::testing::Values(
        MalformedFile{"NoFinalLineEnd",
                      "C <|> S <|> A <|> one <|> http://1 <|>\r\r\nC <|> S <|> A <|> two <|> http://2 <|>", 2, true},
        // A line cut before its address is no bookmark: it is skipped, not stored.
        MalformedFile{"StopsInTheMiddleOfALine", "C <|> S <|> A <|> one <|> http://1 <|>\r\r\nC <|> S <|> A", 1, true},
        MalformedFile{"Binary", Binary(), 0, true},  // no line holds an address: all skipped
        // Titles take any length: a line of a megabyte is stored whole.
        MalformedFile{"LineOfAMegabyte",
                      "C <|> S <|> A <|> one <|> http://1 <|>\r\nC <|> S <|> A <|> " + QByteArray(1 << 20, 'm')
                          + " <|> http://2 <|>\r\n",
                      2, true},
        MalformedFile{"SeparatorInAValue", "C <|> S <|> A <|> a <|> b <|> http://x <|> 5 <|>\r\n", 0, false},
        MalformedFile{"Latin1Text", "C <|> S <|> A <|> caf\xe9 <|> http://c <|>\n", 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
