#include "core/store/resultset.h"
#include "gui/app/mainwindow.h"
#include "gui/commands/visitcommands.h"
#include "gui/dialogs/searchdialog.h"
#include "gui/widgets/bookmarkgrid.h"
#include "gui/widgets/categorytabs.h"
#include "gui/widgets/gridmenu.h"
#include "gui/widgets/pictures.h"
#include "gui/widgets/subcategorybar.h"
#include "support/bookmarkrow.h"
#include "support/windowfixture.h"

#include <QAction>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <utility>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// enter() sets this as the session's browser path, so a launch through the browser appears with
// this program name.
const QString kBrowser = QStringLiteral("/opt/browser/bin/browser");
const QString kOpen = QStringLiteral("open");  // what the recording launcher calls the default action

// The members are initialised by position in tests, in this order: title, address, marked,
// subscribed, user, category, sub. Omitted trailing members keep these defaults.
struct Row {
    QString title;
    QString address;
    bool marked = false;
    bool subscribed = false;
    QString user = QStringLiteral("ann");
    QString category = QStringLiteral("C");
    QString sub = QStringLiteral("S");
};

class VisitCommandsTest : public WindowFixture {
protected:
    void SetUp() override
    {
        env.install();
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
    }

    void add(const Row& r)
    {
        // The rating is always left empty; only the flags, the owner and the placement vary
        // between rows.
        AddBookmark(db, {.user = r.user,
                         .category = r.category,
                         .subcategory = r.sub,
                         .title = r.title,
                         .address = r.address,
                         .rating = QString(),
                         .subscribed = r.subscribed,
                         .marked = r.marked});
    }

    // The session's first view, listed by title so that row numbers are known.
    MainWindow& enter(const QString& user = QStringLiteral("ann"))
    {
        // The callback runs while the session is being entered, so the browser path and the title
        // sort are in place before the test does anything.
        MainWindow& w = enterSession(user, [](MainWindow& w) {
            w.session().setBrowserPath(kBrowser);
            w.library().useSort({QStringLiteral("name"), QStringLiteral("asc")});
        });
        return w;
    }

    // The visit counter and time as stored for the title; a counter never set reads -1.
    std::pair<qint64, QString> visitOf(const QString& title)
    {
        ResultSet set(db);
        // coalesce turns a never-set counter into -1. The timestamp comes back as stored text.
        set.setStatement(QStringLiteral("select coalesce(number, -1) as n, mytime from my_address where name=:name"));
        set.setParameter(QStringLiteral("name"), title);
        EXPECT_TRUE(set.open().ok());
        // Exactly one row must carry the title, so titles are unique within each test.
        EXPECT_EQ(set.recordCount(), 1);
        return {set.integer(QStringLiteral("n")), set.text(QStringLiteral("mytime"))};
    }

    // Double-clicks the centre of the row's Title cell, which is the gesture tested as a single
    // visit.
    void doubleClick(MainWindow& w, int row)
    {
        const QRect r =
            BookmarkGridOf(w)->visualRect(BookmarkGridOf(w)->model()->index(row, BookmarkTableModel::Title));
        QTest::mouseDClick(BookmarkGridOf(w)->viewport(), Qt::LeftButton, {}, r.center());
    }

    // Positions of message boxes are checked relative to the frame's top-left corner; at(w, -2,
    // 70), for example, is 2 left of it and 70 below.
    static QPoint at(const MainWindow& w, int dx, int dy) { return w.frameGeometry().topLeft() + QPoint(dx, dy); }

    // Each launch as the program followed by its arguments.
    QList<QStringList> launched() const { return launchesOf(launcher); }

    static QList<QStringList> launchesOf(const RecordingLauncher& l)
    {
        QList<QStringList> out;
        for (const Launch& launch : l.launches)
            out << (QStringList{launch.program} + launch.arguments);
        return out;
    }

    Connection db;
};

QStringList browser(const QString& address)
{
    return {kBrowser, address};
}

QStringList opened(const QString& target)
{
    return {kOpen, target};
}

// --- visiting one bookmark -------------------------------------------------------------------

class VisitsWindowSetting : public VisitCommandsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(VisitsWindowSetting, DoubleClickCountsTheVisitAndFollowsTheNewWindowSetting)
{
    // The parameter is the state of the "new window" tool entry. When it is on, the browser
    // program is used; when it is off, the desktop default action is.
    const bool newWindow = GetParam();
    add({QStringLiteral("a"), QStringLiteral("http://a.example/")});
    // Sorted by title this is row 1. It is stored with outer spaces and an inner space, and the
    // launch receives it trimmed with the inner space kept.
    add({QStringLiteral("b"), QStringLiteral("  https://b.example/x y  ")});
    MainWindow& w = enter();
    SetMenuCheck(ToolActionOf(w, "newWindowAction"), newWindow);
    // The format sorts in time order as text, so the stored time can be bounded with string
    // comparisons from before and after the click.
    const QString before = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));

    doubleClick(w, 1);
    EXPECT_EQ(visitOf(QStringLiteral("b")).first, 1);
    // Only the clicked row is counted; "a" keeps its unset counter.
    EXPECT_EQ(visitOf(QStringLiteral("a")).first, -1);
    const QString time = visitOf(QStringLiteral("b")).second;
    EXPECT_GE(time, before);
    EXPECT_LE(time, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    // The list's current row shows the new count, so it was reread after the store.
    EXPECT_EQ(BookmarkListOf(w)->integer(QStringLiteral("number")), 1);  // the list shows the stored row

    doubleClick(w, 1);
    EXPECT_EQ(visitOf(QStringLiteral("b")).first, 2);
    const QStringList expected =
        newWindow ? browser(QStringLiteral("https://b.example/x y")) : opened(QStringLiteral("https://b.example/x y"));
    EXPECT_EQ(launched(), (QList<QStringList>{expected, expected}));
    EXPECT_TRUE(script.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(VisitsCases, VisitsWindowSetting, ::testing::Bool());

// The tool menu's "new browser" entry acts like a double-click and follows the setting; its
// "current browser" entry never asks for a new window, whatever the setting.
TEST_P(VisitsWindowSetting, ToolMenuEntriesFollowTheSettingOrStayInTheCurrentWindow)
{
    const bool newWindow = GetParam();
    add({QStringLiteral("a"), QStringLiteral("http://a.example/")});
    MainWindow& w = enter();
    SetMenuCheck(ToolActionOf(w, "newWindowAction"), newWindow);

    // "new browser" follows the setting; "current browser" always uses the default action. Each
    // one counts a visit, giving a total of 2.
    ToolActionOf(w, "openInNewBrowserAction")->trigger();
    ToolActionOf(w, "openInCurrentBrowserAction")->trigger();
    EXPECT_EQ(visitOf(QStringLiteral("a")).first, 2);
    const QStringList followed =
        newWindow ? browser(QStringLiteral("http://a.example/")) : opened(QStringLiteral("http://a.example/"));
    EXPECT_EQ(launched(), (QList<QStringList>{followed, opened(QStringLiteral("http://a.example/"))}));
    EXPECT_TRUE(script.boxes.empty());
}

TEST_F(VisitCommandsTest, MenuCommandsChooseTheWindowWhateverTheSetting)
{
    add({QStringLiteral("a"), QStringLiteral("http://a")});
    MainWindow& w = enter();
    // The setting is flipped opposite to each grid-menu command. The command, not the setting,
    // decides between the browser and the default action.
    SetMenuCheck(ToolActionOf(w, "newWindowAction"), false);
    GridMenuOf(w)->openInNewBrowserAction->trigger();
    SetMenuCheck(ToolActionOf(w, "newWindowAction"), true);
    GridMenuOf(w)->openInCurrentBrowserAction->trigger();
    EXPECT_EQ(launched(),
              (QList<QStringList>{browser(QStringLiteral("http://a")), opened(QStringLiteral("http://a"))}));
    EXPECT_EQ(visitOf(QStringLiteral("a")).first, 2);
}

TEST_F(VisitCommandsTest, WithoutABrowserPathTheDesktopOpensTheNewWindow)
{
    add({QStringLiteral("a"), QStringLiteral("http://a")});
    MainWindow& w = enter();
    // With an empty browser path, the "new browser" command falls back to the desktop default
    // action.
    w.session().setBrowserPath(QString());
    GridMenuOf(w)->openInNewBrowserAction->trigger();
    EXPECT_EQ(launched(), QList<QStringList>{opened(QStringLiteral("http://a"))});
}

// Reads the stored counter at the moment the address is handed over.
class ProbeLauncher : public RecordingLauncher {
public:
    std::function<void()> onLaunch;
    bool openDefault(const QString& target) override
    {
        onLaunch();
        return RecordingLauncher::openDefault(target);
    }
    bool startProgram(const QString& program, const QStringList& arguments) override
    {
        onLaunch();
        return RecordingLauncher::startProgram(program, arguments);
    }
};

TEST_F(VisitCommandsTest, TheVisitIsStoredBeforeTheAddressIsOpened)
{
    add({QStringLiteral("a"), QStringLiteral("http://a")});
    add({QStringLiteral("m"), QStringLiteral("m@example.org")});
    ProbeLauncher probe;
    // The window must be built after the probe is installed so that it launches through the probe.
    // That is also why the fixture's launcher records nothing.
    windowLauncher = &probe;
    MainWindow& w = enter();
    QList<qint64> seen;
    // The title is read from the list's current row at the moment of the launch. That row is "a"
    // for the first command and "m" after moveTo(1).
    probe.onLaunch = [&] { seen << visitOf(BookmarkListOf(w)->text(QStringLiteral("name"))).first; };
    GridMenuOf(w)->openInNewBrowserAction->trigger();
    BookmarkListOf(w)->moveTo(1);
    GridMenuOf(w)->openInCurrentBrowserAction->trigger();
    // Each bookmark's counter already reads 1 when its launch starts.
    EXPECT_EQ(seen, (QList<qint64>{1, 1}));
    EXPECT_EQ(launchesOf(probe), (QList<QStringList>{browser(QStringLiteral("http://a")),
                                                     opened(QStringLiteral("mailto:m@example.org"))}));
    EXPECT_TRUE(launched().empty());
    destroyWindow();  // before the probe it was handed goes
}

TEST_F(VisitCommandsTest, AVisitThatCannotBeStoredOpensNothing)
{
    add({QStringLiteral("a"), QStringLiteral("http://a")});
    MainWindow& w = enter();
    // The row is gone while the list still shows it, so storing the visit cannot succeed.
    ASSERT_TRUE(db.execute(QStringLiteral("delete from my_address")).ok());  // behind the list's back
    script.answerMessage(QMessageBox::Ok);
    GridMenuOf(w)->openInNewBrowserAction->trigger();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].kind, MessageKind::Error);
    EXPECT_TRUE(launched().empty());
    // An error box and no launch follow, and the list is back in Browse state rather than left
    // mid-edit.
    EXPECT_EQ(BookmarkListOf(w)->state(), ResultSet::State::Browse);
}

struct AddressCase {
    const char* stored;
    bool toBrowser;      // false: the desktop's default action
    const char* target;  // what arrives there
};

void PrintTo(const AddressCase& c, std::ostream* out)
{
    *out << '"' << c.stored << '"';
}

class VisitsAddress : public VisitCommandsTest, public ::testing::WithParamInterface<AddressCase> {};

// With "Browse In New Window" on: mail goes to the mail program, everything else to the browser.
TEST_P(VisitsAddress, GoesWhereItsKindSays)
{
    // The "new window" setting is on, so any address not sent as mail goes to the browser program.
    const AddressCase c = GetParam();
    add({QStringLiteral("t"), QString::fromUtf8(c.stored)});
    MainWindow& w = enter();
    SetMenuCheck(ToolActionOf(w, "newWindowAction"), true);
    doubleClick(w, 0);
    const QString target = QString::fromUtf8(c.target);
    EXPECT_EQ(launched(), QList<QStringList>{c.toBrowser ? browser(target) : opened(target)});
    EXPECT_EQ(visitOf(QStringLiteral("t")).first, 1);
}

INSTANTIATE_TEST_SUITE_P(
    VisitsCases, VisitsAddress,
    ::testing::Values(AddressCase{"x@y", false, "mailto:x@y"}, AddressCase{"  x@y.org \t", false, "mailto:x@y.org"},
                      AddressCase{"MailTo:x@y", false, "MailTo:x@y"}, AddressCase{" mailto:x@y", false, "mailto:x@y"},
                      AddressCase{"http://a@b", true, "http://a@b"}, AddressCase{"HTTPS://u@b/", true, "HTTPS://u@b/"},
                      AddressCase{"file:///tmp/a@b", true, "file:///tmp/a@b"},
                      AddressCase{"  http://trimmed/  ", true, "http://trimmed/"}));

// The desktop's handler takes text without a scheme for a file and opens nothing, while the
// visit is counted: it is handed a web address instead.
TEST_F(VisitCommandsTest, AnAddressWithoutASchemeOpensAsAWebAddress)
{
    add({QStringLiteral("a"), QStringLiteral("www.example.com")});
    add({QStringLiteral("b"), QStringLiteral("localhost:8080/x")});
    MainWindow& w = enter();
    SetMenuCheck(ToolActionOf(w, "newWindowAction"), false);
    doubleClick(w, 0);
    doubleClick(w, 1);
    EXPECT_EQ(launched(), (QList<QStringList>{opened(QStringLiteral("http://www.example.com")),
                                              opened(QStringLiteral("http://localhost:8080/x"))}));
    EXPECT_EQ(visitOf(QStringLiteral("a")).first, 1);
    EXPECT_EQ(visitOf(QStringLiteral("b")).first, 1);
}

TEST(VisitsRules, MailAddressesAndTheirTarget)
{
    // The expectations show that any address with an @ is mail unless it starts with an http or
    // file scheme. That check ignores letter case and leading spaces, and an address without an @
    // is not mail.
    EXPECT_TRUE(varnelo::VisitCommands::isMailAddress(QStringLiteral("x@y")));
    EXPECT_TRUE(varnelo::VisitCommands::isMailAddress(
        QStringLiteral("ftp://u@host")));  // only web and file addresses are exempt
    EXPECT_FALSE(varnelo::VisitCommands::isMailAddress(QStringLiteral(" Http://u@host")));
    EXPECT_FALSE(varnelo::VisitCommands::isMailAddress(QStringLiteral("FiLe://u@host")));
    EXPECT_FALSE(varnelo::VisitCommands::isMailAddress(QStringLiteral("example.org")));
    // mailTarget does not trim its input: the spaces stay around the address, and a leading space
    // does not stop an existing MAILTO: prefix from being recognised.
    EXPECT_EQ(varnelo::VisitCommands::mailTarget(QStringLiteral(" x@y ")), QStringLiteral("mailto: x@y "));
    EXPECT_EQ(varnelo::VisitCommands::mailTarget(QStringLiteral(" MAILTO:x@y")), QStringLiteral(" MAILTO:x@y"));
}

// --- browsing several --------------------------------------------------------------------------

TEST_F(VisitCommandsTest, BrowseAllSelectedHandsEachAddressOverWholeAndUncounted)
{
    // Titles t0 to t7 sort in list order, so row i holds addresses[i]. The addresses carry spaces,
    // quotes, shell metacharacters, a newline and non-ASCII text.
    const QStringList addresses = {
        QStringLiteral("  http://padded/  "),
        QStringLiteral("http://x/a b?q=\"quoted\"&r='single'"),
        QStringLiteral("http://x/;ls;|cat /etc/passwd"),
        QStringLiteral("$(rm -rf ~)"),
        QStringLiteral("`reboot` && echo hi"),
        QStringLiteral("http://x/line\nbreak"),
        QStringLiteral("https://例え.jp/ä?ü=€"),
        QStringLiteral("m@example.org"),
    };
    for (int i = 0; i < addresses.size(); ++i)
        add({QStringLiteral("t%1").arg(i), addresses[i]});
    MainWindow& w = enter();
    // Even with the setting off, every web address goes to the browser program.
    SetMenuCheck(ToolActionOf(w, "newWindowAction"), false);  // browsing several always takes new windows
    GridMenuOf(w)->selectAllAction->trigger();
    ToolActionOf(w, "openSelectedAction")->trigger();

    QList<QStringList> expected;
    // Each web address arrives untrimmed and unaltered as a single argument. Only the last, mail,
    // address goes to the default action as mailto:.
    for (const QString& a : addresses.first(addresses.size() - 1))
        expected << browser(a);
    expected << opened(QStringLiteral("mailto:m@example.org"));
    EXPECT_EQ(launched(), expected);
    for (int i = 0; i < addresses.size(); ++i)
        EXPECT_EQ(visitOf(QStringLiteral("t%1").arg(i)).first, -1);
    // After the run the current row is the last one opened, index 7.
    EXPECT_EQ(BookmarkListOf(w)->currentRow(), addresses.size() - 1);
}

TEST_F(VisitCommandsTest, BrowseAllSelectedWithoutAChoiceTakesTheCurrentRow)
{
    add({QStringLiteral("a"), QStringLiteral("http://a")});
    add({QStringLiteral("b"), QStringLiteral("http://b")});
    MainWindow& w = enter();
    BookmarkListOf(w)->moveTo(1);
    // The only selected row is also the current one. Its address goes to the browser program and
    // nothing else is opened.
    BookmarkGridOf(w)->selectionModel()->select(BookmarkGridOf(w)->model()->index(1, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    GridMenuOf(w)->openSelectedAction->trigger();
    EXPECT_EQ(launched(), QList<QStringList>{browser(QStringLiteral("http://b"))});
}

TEST_F(VisitCommandsTest, BrowseAllInTheSubcategoryCountsEveryRowInANewWindow)
{
    // Three rows share the subcategory "Café news"; "other" sits in Other and is not in the list
    // shown.
    add({QStringLiteral("a"), QStringLiteral(" http://a "), false, false, QStringLiteral("ann"), QStringLiteral("C"),
         QStringLiteral("Café news")});
    add({QStringLiteral("b"), QStringLiteral("b@example.org"), false, false, QStringLiteral("ann"), QStringLiteral("C"),
         QStringLiteral("Café news")});
    add({QStringLiteral("c"), QStringLiteral("http://c"), false, false, QStringLiteral("ann"), QStringLiteral("C"),
         QStringLiteral("Café news")});
    add({QStringLiteral("other"), QStringLiteral("http://other"), false, false, QStringLiteral("ann"),
         QStringLiteral("C"), QStringLiteral("Other")});
    MainWindow& w = enter();
    ASSERT_EQ(BookmarkListOf(w)->recordCount(), 3);
    SetMenuCheck(ToolActionOf(w, "newWindowAction"), false);
    // The current row is moved to the middle, yet all three rows open from the top, in list order.
    BookmarkListOf(w)->moveTo(1);

    // Answering Yes to the warning lets the subcategory open.
    script.answerMessage(QMessageBox::Yes);
    GridMenuOf(w)->openSubcategoryAction->trigger();
    ASSERT_EQ(script.boxes.size(), 1u);
    // The question names the subcategory upper-cased, comes with one beep, and sits at at(w, -2,
    // 70).
    EXPECT_EQ(script.boxes[0].text, QStringLiteral("Do you want browse all sites in CAFÉ NEWS subcategory?"));
    EXPECT_EQ(script.boxes[0].kind, MessageKind::Warning);
    EXPECT_EQ(script.boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(script.boxes[0].position, at(w, -2, 70));
    EXPECT_EQ(script.beeps, 1);
    // Addresses are trimmed here, unlike when the selection is opened, and every row in the
    // subcategory is counted once.
    EXPECT_EQ(launched(),
              (QList<QStringList>{browser(QStringLiteral("http://a")), opened(QStringLiteral("mailto:b@example.org")),
                                  browser(QStringLiteral("http://c"))}));
    for (const char* t : {"a", "b", "c"})
        EXPECT_EQ(visitOf(QString::fromLatin1(t)).first, 1) << t;
    EXPECT_EQ(visitOf(QStringLiteral("other")).first, -1);
}

TEST_F(VisitCommandsTest, BrowseAllInASearchResultAsksWithoutASubcategoryAndNoOpensNothing)
{
    add({QStringLiteral("a"), QStringLiteral("http://a"), true});
    add({QStringLiteral("b"), QStringLiteral("http://b")});
    MainWindow& w = enter();
    // The last search is set to the special "marked" choice, and a result tab is added and shown.
    // Its list holds the one marked row.
    w.commandContext().lastSearch().kind = SearchKind::Special;
    w.commandContext().lastSearch().inputs.special = SpecialChoice::Marked;
    CategoryTabsOf(w)->setCurrentIndex(w.library().addResultTab());
    ASSERT_EQ(BookmarkListOf(w)->recordCount(), 1);

    script.answerMessage(QMessageBox::No);
    ToolActionOf(w, "openSubcategoryAction")->trigger();
    ASSERT_EQ(script.boxes.size(), 1u);
    // A search result has no subcategory, so the question names "Search Result" and ends without a
    // question mark.
    EXPECT_EQ(script.boxes[0].text, QStringLiteral("Do you want browse all sites in Search Result"));
    EXPECT_TRUE(launched().empty());
    EXPECT_EQ(visitOf(QStringLiteral("a")).first, -1);
}

struct FlagCase {
    // The same objectName is looked up in the tool menu or the grid menu, depending on inGridMenu.
    const char* action;  // the entry of that name in the tool menu or the grid menu
    bool inGridMenu;
    bool marked;  // false: subscribed
    // It begins with a space and is spliced after "sites" in the question and after "been" in the
    // error text.
    const char* word;
};

QAction* EntryOf(const MainWindow& w, const FlagCase& c)
{
    return c.inGridMenu ? GridMenuOf(w)->findChild<QAction*>(QString::fromLatin1(c.action)) : ToolActionOf(w, c.action);
}

void PrintTo(const FlagCase& c, std::ostream* out)
{
    *out << c.word << (c.inGridMenu ? " from the grid menu" : " from the tool menu");
}

class VisitsFlagged : public VisitCommandsTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(VisitsFlagged, OpensTheUsersFlaggedSitesUncounted)
{
    const FlagCase c = GetParam();
    const QString user = QStringLiteral("d'Artagnan");  // the name travels inside the statement
    // "one" and "two" are flagged for this user in categories A and B, so the command reaches
    // across categories. "plain" is not flagged, and bob's flagged row belongs to another user.
    add({QStringLiteral("one"), QStringLiteral(" http://one "), c.marked, !c.marked, user, QStringLiteral("A")});
    add({QStringLiteral("two"), QStringLiteral("two@example.org"), c.marked, !c.marked, user, QStringLiteral("B")});
    add({QStringLiteral("plain"), QStringLiteral("http://plain"), false, false, user});
    add({QStringLiteral("theirs"), QStringLiteral("http://theirs"), true, true, QStringLiteral("bob")});
    MainWindow& w = enter(user);

    script.answerMessage(QMessageBox::Yes);
    EntryOf(w, c)->trigger();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text,
              QStringLiteral("Do you want browse all sites") + QString::fromLatin1(c.word) + u'?');
    EXPECT_EQ(script.boxes[0].position, at(w, -2, 70));
    EXPECT_EQ(script.boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(script.beeps, 0);
    QList<QStringList> got = launched();
    // The launch order is not part of the contract, so the launches are sorted by target before
    // they are compared.
    std::sort(got.begin(), got.end(), [](const QStringList& a, const QStringList& b) { return a.at(1) < b.at(1); });
    // Addresses arrive untrimmed, mail still becomes mailto:, no visit is counted and no beep is
    // made.
    EXPECT_EQ(got, (QList<QStringList>{browser(QStringLiteral(" http://one ")),
                                       opened(QStringLiteral("mailto:two@example.org"))}));
    EXPECT_EQ(visitOf(QStringLiteral("one")).first, -1);
    // The scratch list the command uses is closed again once it finishes.
    EXPECT_FALSE(ScratchListOf(w)->isOpen());
}

TEST_P(VisitsFlagged, WithNothingFlaggedSaysSoAndOpensNothing)
{
    const FlagCase c = GetParam();
    add({QStringLiteral("plain"), QStringLiteral("http://plain")});
    // The only flagged row is bob's, so ann has nothing flagged.
    add({QStringLiteral("theirs"), QStringLiteral("http://theirs"), true, true, QStringLiteral("bob")});
    MainWindow& w = enter();

    // The first answer accepts the question. The second dismisses the error box, which says
    // nothing is flagged and sits at at(w, -5, 50).
    script.answerMessage(QMessageBox::Yes);
    script.answerMessage(QMessageBox::Ok);
    EntryOf(w, c)->trigger();
    ASSERT_EQ(script.boxes.size(), 2u);
    EXPECT_EQ(script.boxes[1].text,
              QStringLiteral("You cannot execute this function\r if no site has been") + QString::fromLatin1(c.word));
    EXPECT_EQ(script.boxes[1].kind, MessageKind::Error);
    EXPECT_EQ(script.boxes[1].buttons, QMessageBox::Ok);
    EXPECT_EQ(script.boxes[1].position, at(w, -5, 50));
    EXPECT_TRUE(launched().empty());
}

TEST_P(VisitsFlagged, AnsweringNoOpensNothing)
{
    const FlagCase c = GetParam();
    add({QStringLiteral("f"), QStringLiteral("http://f"), true, true});
    MainWindow& w = enter();
    // Answering No ends the command after the question: one box is shown and nothing is launched.
    script.answerMessage(QMessageBox::No);
    EntryOf(w, c)->trigger();
    EXPECT_EQ(script.boxes.size(), 1u);
    EXPECT_TRUE(launched().empty());
}

// Each entry is tried from both the tool menu and the grid menu, with the same words.
INSTANTIATE_TEST_SUITE_P(VisitsCases, VisitsFlagged,
                         ::testing::Values(FlagCase{"openMarkedAction", false, true, " marked"},
                                           FlagCase{"openSubscribedAction", false, false, " subscribed"},
                                           FlagCase{"openMarkedAction", true, true, " marked"},
                                           FlagCase{"openSubscribedAction", true, false, " subscribed"}));

}  // namespace
