// E-mailing bookmarks: the exchange file the receiver imports and the message around it.
#include "core/exchange/bookmarkmail.h"

#include "support/environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// Every field gets a value and only title and address vary, so comparing a bookmark read back with
// operator== also checks the date, visit count and the three flags.
BookmarkFields Bookmark(const QString& title, const QString& address)
{
    BookmarkFields f;
    f.category = QStringLiteral("News");
    f.subcategory = QStringLiteral("Daily");
    f.rating = QStringLiteral("AA");
    f.title = title;
    f.address = address;
    f.visits = 4;
    f.visited = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9));
    f.description = QStringLiteral("about it");
    f.subscribed = true;
    f.marked = false;
    f.ynright = false;
    return f;
}

TEST(BookmarkMail, TheFileHoldsOneLinePerBookmarkThatReadsBackAndIsAttached)
{
    TestEnvironment env;
    QDir().mkpath(env.programFolder());
    const QString file = env.programFolder() + QStringLiteral("exchange_bookmark.txt");
    // The file already holds an older mail's line, yet exactly three lines are expected
    // afterwards, so PrepareBookmarkMail must replace the file rather than append to it.
    TestEnvironment::writeFile(file, "an older mail's bookmarks\r\n");
    // The apostrophe, angle brackets, non-Latin letters and an address with "?" and "&" must all
    // survive being written as a line and parsed back unchanged.
    const QList<BookmarkFields> chosen{Bookmark(QStringLiteral("Tom's <b>"), QStringLiteral("http://a/?x=1&y=2")),
                                       Bookmark(QStringLiteral("Два"), QStringLiteral("http://b")),
                                       Bookmark(QStringLiteral("three"), QStringLiteral("c.example"))};

    const Result<MailRequest> mail = PrepareBookmarkMail(chosen, file);
    ASSERT_TRUE(mail.ok()) << mail.message().toStdString();
    // Lines end in CRLF; SkipEmptyParts drops the empty piece that follows the last terminator, so
    // three bookmarks give exactly three entries.
    const QStringList lines =
        QString::fromUtf8(TestEnvironment::readFile(file)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const Result<BookmarkFields> back = FieldsFromLine(lines[i]);
        ASSERT_TRUE(back.ok()) << back.message().toStdString();
        // The lines are written in the same order as the chosen list.
        EXPECT_EQ(*back, chosen[i]);
    }

    EXPECT_EQ(mail->to, QStringLiteral("your.friend@example.com"));
    EXPECT_EQ(mail->subject, QStringLiteral("Hi! Here are the bookmarks you want"));
    EXPECT_EQ(mail->attachments, QStringList{file});
    EXPECT_TRUE(mail->body.startsWith(QStringLiteral("    Bookmarks you want are as following. If you have Varnelo "
                                                     "installed (if not, please visit https://varnelo.org and "
                                                     "download it),you can import bookmarks by following steps.")));
    // The body ends with one "title:  address" line per bookmark (two spaces after the colon) in
    // the chosen order, with the text left unescaped.
    EXPECT_TRUE(mail->body.endsWith(QStringLiteral("and finally Click Execute button.\n\n\n"
                                                   "Tom's <b>:  http://a/?x=1&y=2\n"
                                                   "Два:  http://b\n"
                                                   "three:  c.example\n")))
        << mail->body.toStdString();
}

// Tests run as root, whom file modes do not stop: a folder where the file belongs refuses the
// write as a read-only program folder would.
TEST(BookmarkMail, AnUnwritableExchangeFileGivesTheReasonAndNoMessage)
{
    TestEnvironment env;
    const QString file = env.programFolder() + QStringLiteral("exchange_bookmark.txt");
    // mkpath on the file's own path makes a directory with the file's name, so opening it for
    // writing fails.
    QDir().mkpath(file);
    const Result<MailRequest> mail =
        PrepareBookmarkMail({Bookmark(QStringLiteral("t"), QStringLiteral("http://t"))}, file);
    ASSERT_FALSE(mail.ok());
    EXPECT_FALSE(mail.message().isEmpty());
    // The failed call leaves whatever stands at the path in place.
    EXPECT_TRUE(QFileInfo(file).isDir());
}

}  // namespace
