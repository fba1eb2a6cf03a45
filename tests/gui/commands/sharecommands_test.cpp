// Handing bookmarks to other programs: the clipboard forms, the e-mail with its exchange file
// and the exact xdg-email arguments, and the window as a drop target that takes nothing.
#include "core/store/resultset.h"
#include "gui/app/mainwindow.h"
#include "gui/widgets/bookmarkgrid.h"
#include "gui/widgets/gridmenu.h"
#include "support/bookmarkrow.h"
#include "support/windowfixture.h"

#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// The fixed opening of the --body argument. The mail test appends one "title:  address\n" line per
// mailed bookmark to it, in list order. The single-row test checks only the tail, which is the
// last of these three newlines followed by its one line.
const QString kBodyStart = QStringLiteral(
    "    Bookmarks you want are as following. If you have Varnelo installed (if not, please visit "
    "https://varnelo.org and download it),you can import bookmarks by following steps. firstly save the attachment "
    "of the email as a file,then open Import & Export menu,select Import from AscII Text File option,select file "
    "that you have just saved,and finally Click Execute button.\n\n\n");

// Each test installs a fresh environment and opens its own connection to the same database file.
// That way rows written with add() are already stored when enter() builds the window, so the order
// is SetUp, then add, then enter.
class Share : public WindowFixture {
protected:
    void SetUp() override
    {
        env.install();
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
    }

    void add(const QString& title, const QString& address)
    {
        // Every row belongs to user "ann", category C and subcategory S, so all of them appear in
        // the one list the session shows. The exchange-file checks compare only a prefix that ends
        // after the address, so the two-line description is never compared.
        AddBookmark(db, {.user = QStringLiteral("ann"),
                         .category = QStringLiteral("C"),
                         .subcategory = QStringLiteral("S"),
                         .title = title,
                         .address = address,
                         .description = QStringLiteral("line one\nline two")});
    }

    // Sorting by name ascending makes row indices follow title order. For example, "a <b> & \"c\""
    // is row 0 and "z other" is row 1, and the tests click rows by these indices.
    MainWindow& enter()
    {
        return enterSession(QStringLiteral("ann"), [](MainWindow& w) {
            w.library().useSort({QStringLiteral("name"), QStringLiteral("asc")});
        });
    }

    // Clicks the centre of the row's Title cell in the grid viewport. With Qt::ControlModifier the
    // row is added to the selection and becomes current, without clearing the rows already
    // selected.
    static void click(MainWindow& w, int row, Qt::KeyboardModifiers modifiers = {})
    {
        const QRect r =
            BookmarkGridOf(w)->visualRect(BookmarkGridOf(w)->model()->index(row, BookmarkTableModel::Title));
        QTest::mouseClick(BookmarkGridOf(w)->viewport(), Qt::LeftButton, modifiers, r.center());
    }

    // The file name is appended directly to programFolder(); the mail tests expect the command to
    // write exactly this path.
    QString exchangeFile() const { return env.programFolder() + QStringLiteral("exchange_bookmark.txt"); }
    QStringList exchangeLines() const
    {
        // Splitting on CRLF with SkipEmptyParts means the trailing terminator adds no empty entry,
        // so the list size equals the number of records.
        return QString::fromUtf8(TestEnvironment::readFile(exchangeFile()))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    Connection db;
};

// entry is the objectName of the grid-menu QAction, found with findChild; expected is the exact
// clipboard text, in UTF-8.
struct ClipboardCase {
    const char* entry;
    const char* expected;
};

// Lets gtest label each parameter by its action name rather than by the struct's bytes.
void PrintTo(const ClipboardCase& c, std::ostream* out)
{
    *out << c.entry;
}

class ShareClipboard : public Share, public ::testing::WithParamInterface<ClipboardCase> {};

// The current row goes, whatever else is selected, and nothing in it is escaped.
TEST_P(ShareClipboard, TheCurrentBookmarkGoesToTheClipboardInTheChosenForm)
{
    // The title and address hold <, >, & and double quotes, so any escaping the copy did would
    // show up in the clipboard text.
    add(QStringLiteral("a <b> & \"c\""), QStringLiteral("http://x.example/?q=1&r=\"2\""));
    add(QStringLiteral("z other"), QStringLiteral("http://other"));
    MainWindow& w = enter();
    // Pre-filling the clipboard means a command that wrote nothing fails the comparison instead of
    // matching leftover text.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // Click row 1, then Ctrl-click row 0: both rows are selected and row 0 is current. Only row
    // 0's text is expected.
    click(w, 1);
    click(w, 0, Qt::ControlModifier);
    ASSERT_EQ(BookmarkListOf(w)->currentRow(), 0);

    GridMenuOf(w)->findChild<QAction*>(QString::fromLatin1(GetParam().entry))->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(GetParam().expected));
}

// The title/address form joins the two with four spaces. The HTML form puts the raw address inside
// the href quotes and the raw title as link text, so its inner quotes appear verbatim.
INSTANTIATE_TEST_SUITE_P(
    ShareCases, ShareClipboard,
    ::testing::Values(ClipboardCase{"copyAddressAction", "http://x.example/?q=1&r=\"2\""},
                      ClipboardCase{"copyTitleAddressAction", "a <b> & \"c\"    http://x.example/?q=1&r=\"2\""},
                      ClipboardCase{"copyHtmlLinkAction",
                                    "<a href=\"http://x.example/?q=1&r=\"2\"\">a <b> & \"c\"</a>"}));

TEST_F(Share, EmailingThreeBookmarksWritesThemAndHandsTheMessageToXdgEmail)
{
    // Sorted by title the rows are one (0), skipped (1), three (2) and "two <i>" (3). Clicking 0
    // and then Ctrl-clicking 2 and 3 selects everything but "skipped".
    add(QStringLiteral("one"), QStringLiteral("http://1"));
    add(QStringLiteral("skipped"), QStringLiteral("http://s"));
    add(QStringLiteral("three"), QStringLiteral("http://3"));
    add(QStringLiteral("two <i>"), QStringLiteral("http://2/?a=1&b=2"));
    // The file starts with one earlier line. The three lines read back afterwards show that the
    // mail rewrites the file instead of appending to it.
    TestEnvironment::writeFile(exchangeFile(), "an earlier mail\r\n");
    MainWindow& w = enter();
    click(w, 0);
    click(w, 2, Qt::ControlModifier);
    click(w, 3, Qt::ControlModifier);

    GridMenuOf(w)->emailAction->trigger();
    EXPECT_TRUE(script.boxes.empty());
    const QStringList lines = exchangeLines();
    ASSERT_EQ(lines.size(), 3);
    // Records use " <|> " between fields and keep "<i>" and "&" unescaped. Only the part up to the
    // address is compared.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("C <|> S <|> A <|> one <|> http://1 <|> ")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("C <|> S <|> A <|> two <i> <|> http://2/?a=1&b=2 <|> ")));
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].program, QStringLiteral("xdg-email"));
    // The argument order is fixed: --utf8, then --subject and its text, --body and its text,
    // --attach and the exchange path, and the recipient last. Each body line is "title:  address"
    // with two spaces.
    EXPECT_EQ(
        launcher.launches[0].arguments,
        (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"),
                     QStringLiteral("Hi! Here are the bookmarks you want"), QStringLiteral("--body"),
                     kBodyStart + QStringLiteral("one:  http://1\nthree:  http://3\ntwo <i>:  http://2/?a=1&b=2\n"),
                     QStringLiteral("--attach"), exchangeFile(), QStringLiteral("your.friend@example.com")}));
}

TEST_F(Share, WithOneRowSelectedAndAnotherCurrentTheCurrentOneIsMailed)
{
    add(QStringLiteral("a"), QStringLiteral("http://a"));
    add(QStringLiteral("b"), QStringLiteral("http://b"));
    MainWindow& w = enter();
    // moveTo(1) makes "b" current. The ClearAndSelect that follows selects only row 0, and it
    // leaves the current row at 1, as the assertion checks.
    BookmarkListOf(w)->moveTo(1);
    BookmarkGridOf(w)->selectionModel()->select(BookmarkGridOf(w)->model()->index(0, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ASSERT_EQ(BookmarkListOf(w)->currentRow(), 1);
    GridMenuOf(w)->emailAction->trigger();
    ASSERT_EQ(exchangeLines().size(), 1);
    EXPECT_TRUE(exchangeLines()[0].contains(QStringLiteral(" <|> b <|> http://b <|> ")));
    ASSERT_EQ(launcher.launches.size(), 1u);
    // Index 4 is the --body text, by the order the previous test pins down. Its tail shows that
    // only the current row, not the selected one, went into the mail.
    EXPECT_TRUE(launcher.launches[0].arguments.value(4).endsWith(QStringLiteral("\n\n\nb:  http://b\n")));
}

TEST_F(Share, WhenNoMailProgramStartsTheUserIsTold)
{
    add(QStringLiteral("a"), QStringLiteral("http://a"));
    MainWindow& w = enter();
    launcher.mailStatus = 3;  // xdg-email: no mail program found
    // Queues the answer for the one box the failed launch shows; without it the box would have no
    // scripted reply.
    script.answerMessage();
    GridMenuOf(w)->emailAction->trigger();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text,
              QStringLiteral("No mail program could be started. The bookmarks are in ") + exchangeFile());
    EXPECT_EQ(script.boxes[0].kind, MessageKind::Error);
    // The error box sits 5 right and 80 down from the window frame's top-left corner.
    EXPECT_EQ(script.boxes[0].position, w.frameGeometry().topLeft() + QPoint(5, 80));
    // The exchange file is written before the launch fails and is left in place, which is why the
    // message can point the user to it.
    EXPECT_EQ(exchangeLines().size(), 1);
}

// Tests run as root, whom file modes do not stop: a folder where the file belongs refuses the
// write as a read-only program folder would.
TEST_F(Share, AnExchangeFileThatCannotBeWrittenStopsTheMailWithTheReason)
{
    add(QStringLiteral("a"), QStringLiteral("http://a"));
    MainWindow& w = enter();
    // mkpath makes a directory at the exchange file's own path, so opening that path as a file for
    // writing fails.
    ASSERT_TRUE(QDir().mkpath(exchangeFile()));
    script.answerMessage();
    GridMenuOf(w)->emailAction->trigger();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].kind, MessageKind::Error);
    EXPECT_TRUE(script.boxes[0].text.contains(QStringLiteral("exchange_bookmark.txt")))
        << script.boxes[0].text.toStdString();
    // The write failure ends the command before xdg-email is started.
    EXPECT_TRUE(launcher.launches.empty());
}

// Dragging rows out is the only way bookmarks travel by drag: whatever is dropped on the
// window is refused and changes nothing.
TEST_F(Share, TheWindowTakesNoDrop)
{
    add(QStringLiteral("a"), QStringLiteral("http://a"));
    MainWindow& w = enter();
    // The window does accept drag events at all. The refusal therefore comes from how it answers
    // them, not from drops being switched off.
    EXPECT_TRUE(w.acceptDrops());
    QMimeData data;
    data.setText(QStringLiteral("http://dropped.example"));
    const QPoint inside = w.rect().center();
    // From here on, this local variable hides the fixture's enter() for the rest of the test.
    QDragEnterEvent enter(inside, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&w, &enter);
    EXPECT_TRUE(enter.isAccepted());
    // The enter event is accepted but its drop action is set to IgnoreAction. The move and drop
    // events that follow are both left unaccepted.
    EXPECT_EQ(enter.dropAction(), Qt::IgnoreAction);
    QDragMoveEvent move(inside, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&w, &move);
    EXPECT_FALSE(move.isAccepted());
    QDropEvent drop(QPointF(inside), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&w, &drop);
    EXPECT_FALSE(drop.isAccepted());
    // The record count stays at the one row added, so the dropped text created no bookmark.
    EXPECT_EQ(BookmarkListOf(w)->recordCount(), 1);
}

}  // namespace
