// Bookmark files written by real browsers (and after the layouts of those that cannot run here)
// import into the categories, subcategories, titles, addresses and descriptions that were put
// into the browser. How the files were made: tests/data/browsers/README.md.
#include "core/exchange/htmlimport.h"

#include "core/store/storefixture.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// One browser file under test, with how many links the import should report as skipped for lacking
// an address and how many as query places.
struct BrowserFile {
    const char* name;
    int skippedWithoutAddress;
    int skippedQueries;
};

// Lets gtest print the file name for a failing parameter instead of the struct's raw bytes.
void PrintTo(const BrowserFile& f, std::ostream* out)
{
    *out << f.name;
}

QString DataFile(const QString& name)
{
    // VARNELO_TEST_DATA is a string literal, so it joins the folder suffix at compile time.
    return QStringLiteral(VARNELO_TEST_DATA "/browsers/") + name;
}

// One expected row: its five fields tab-separated, with "\t", "\n" and "\\" escaped.
QStringList ExpectedFields(const QString& line)
{
    // Starting with one empty field puts text before the first tab into field 0. For example,
    // "a<TAB>b\tc" gives ["a", "b<TAB>c"], and "\\" gives one backslash. A backslash that ends the
    // line has no next character and is kept as it is.
    QStringList fields{QString()};
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == u'\t') {
            fields << QString();
        } else if (c == u'\\' && i + 1 < line.size()) {
            const QChar e = line.at(++i);
            fields.last() += e == u't' ? QChar(u'\t') : e == u'n' ? QChar(u'\n') : e;
        } else {
            fields.last() += c;
        }
    }
    return fields;
}

class BrowserFileTest : public StoreFixture, public ::testing::WithParamInterface<BrowserFile> {};

TEST_P(BrowserFileTest, ImportsEveryLinkWhereTheBrowserHadIt)
{
    const QString file = DataFile(QString::fromLatin1(GetParam().name));
    QFile expectedFile(file + QStringLiteral(".expected.tsv"));
    ASSERT_TRUE(expectedFile.open(QIODevice::ReadOnly)) << expectedFile.fileName().toStdString();
    QList<QStringList> expected;
    for (const QString& line : QString::fromUtf8(expectedFile.readAll()).split(u'\n', Qt::SkipEmptyParts))
        expected << ExpectedFields(line);

    // Rows are stored under user "ann"; the expected file holds only the five checked columns.
    const ImportOutcome out = ImportBookmarkHtml(db, file, QStringLiteral("ann"));
    ASSERT_TRUE(out.status.ok()) << ImportStoppedMessage(out).toStdString();
    EXPECT_EQ(out.stored, expected.size());
    EXPECT_EQ(out.skipped.withoutAddress, GetParam().skippedWithoutAddress);
    EXPECT_EQ(out.skipped.queries, GetParam().skippedQueries);

    // Ordering by id compares the rows in the order they were imported, position by position
    // against the expected file.
    const auto rows =
        db.fetch(QStringLiteral("select main_name, child_name, name, address, bz from my_address order by id"), {});
    ASSERT_TRUE(rows.ok()) << rows.message().toStdString();
    ASSERT_EQ(rows->rowCount(), expected.size());
    for (int r = 0; r < rows->rowCount(); ++r) {
        QStringList stored;
        for (int c = 0; c < 5; ++c)
            stored << rows->value(r, c).toString();
        EXPECT_EQ(stored, expected.at(r)) << "row " << r + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Browsers, BrowserFileTest,
                         ::testing::Values(BrowserFile{"firefox-esr.html", 0, 2}, BrowserFile{"chromium.html", 0, 0},
                                           BrowserFile{"ie11.htm", 0, 0}, BrowserFile{"safari.html", 0, 0},
                                           BrowserFile{"bookmarking-service.html", 1, 0}),
                         [](const ::testing::TestParamInfo<BrowserFile>& info) {
                             // gtest test names allow only letters, digits and underscores, so
                             // "firefox-esr.html" becomes "firefox_esr_html". The cast to unsigned
                             // char keeps isalnum defined for non-ASCII bytes.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

}  // namespace
