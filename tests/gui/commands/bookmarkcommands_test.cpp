/*
 * Exercises the bookmark grid's delete, mark, subscribe and select-all commands through a real
 * main window, against a database each test fills first. The Commands fixture opens its own
 * connection to the same database file, adds rows, enters the session with a title sort so row
 * numbers are known, and picks rows with real mouse clicks. Each test then reads back both the
 * stored table and the titles the window lists. Message-box answers are queued on script before a
 * command runs, and every box shown is recorded there for checking. Two parameterized suites cover
 * deleting the current row under two selection states, and both flag columns.
 */
#include "core/store/resultset.h"
#include "gui/app/mainwindow.h"
#include "gui/commands/bookmarkcommands.h"
#include "gui/dialogs/searchdialog.h"
#include "gui/widgets/bookmarkgrid.h"
#include "gui/widgets/categorytabs.h"
#include "gui/widgets/gridmenu.h"
#include "gui/widgets/subcategorybar.h"
#include "support/bookmarkrow.h"
#include "support/windowfixture.h"

#include <QTest>
#include <QToolButton>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// Which flags a new row starts with; both are off unless a test sets them.
struct Flags {
    bool marked = false;
    bool subscribed = false;
};

class Commands : public WindowFixture {
protected:
    void SetUp() override
    {
        // The connection below opens the file that env names, so the environment is installed
        // first.
        env.install();
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
    }

    // Stores one bookmark for user, "ann" unless given, with its address derived from the title
    // and an empty rating. The Flags go into the subscribed and marked fields unchanged.
    void add(const QString& category, const QString& sub, const QString& title, Flags flags = {},
             const QString& user = QStringLiteral("ann"))
    {
        AddBookmark(db, {.user = user,
                         .category = category,
                         .subcategory = sub,
                         .title = title,
                         .address = AddressOf(title),
                         .rating = QString(),
                         .subscribed = flags.subscribed,
                         .marked = flags.marked});
    }

    // Puts every title in category C, subcategory S, so the first view lists them all and a row
    // number equals the title's place in A-to-Z order.
    void addRows(const QStringList& titles)
    {
        for (const QString& t : titles)
            add(QStringLiteral("C"), QStringLiteral("S"), t);
    }

    // The session's first view, listed by title so that row numbers are known.
    MainWindow& enter()
    {
        return enterSession(QStringLiteral("ann"), [](MainWindow& w) {
            w.library().useSort({QStringLiteral("name"), QStringLiteral("asc")});
        });
    }

    // Texts of all category tabs, in tab index order.
    static QStringList tabs(const MainWindow& w)
    {
        QStringList out;
        for (int i = 0; i < CategoryTabsOf(w)->count(); ++i)
            out << CategoryTabsOf(w)->tabText(i);
        return out;
    }

    // Titles in the database whose condition holds, A to Z.
    QStringList stored(const QString& condition = QStringLiteral("1=1"))
    {
        ResultSet set(db);
        // The condition is pasted into the SQL as it stands, so callers pass fixed literals such
        // as "user='bob'". Ordering by name and then user keeps two rows with the same title in a
        // fixed order.
        set.setStatement(QStringLiteral("select name from my_address where ") + condition
                         + QStringLiteral(" order by name, user"));
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // that return void.
        EXPECT_TRUE(set.open().ok());
        QStringList out;
        for (set.first(); !set.eof(); set.next())
            out << set.text(QStringLiteral("name"));
        return out;
    }

    static void click(MainWindow& w, int row, Qt::KeyboardModifiers modifiers = {})
    {
        // Clicks the centre of the row's Title cell on the viewport, where the view receives mouse
        // events, so the grid's own selection handling runs.
        const QRect r =
            BookmarkGridOf(w)->visualRect(BookmarkGridOf(w)->model()->index(row, BookmarkTableModel::Title));
        QTest::mouseClick(BookmarkGridOf(w)->viewport(), Qt::LeftButton, modifiers, r.center());
    }

    // A plain click on the first row, Ctrl+clicks on the others: the last one becomes current.
    static void choose(MainWindow& w, const QList<int>& rows)
    {
        // rows must not be empty, because first() on an empty list is undefined.
        click(w, rows.first());
        for (qsizetype i = 1; i < rows.size(); ++i)
            click(w, rows[i], Qt::ControlModifier);
    }

    // A point relative to the window frame's top-left corner, used to check where message boxes
    // appeared; at(w, -2, 70) is 2 px left of and 70 px below that corner.
    static QPoint at(const MainWindow& w, int dx, int dy) { return w.frameGeometry().topLeft() + QPoint(dx, dy); }

    // The test's own connection, separate from the one the window reaches through
    // commandContext().db().
    Connection db;
};

TEST_F(Commands, DeleteRemovesExactlyTheSelectedRowsAfterOneQuestion)
{
    // Rows 0 to 4 are a to e. Bob's extra "b" is not in ann's view, so it shows whether the delete
    // removes rows or titles.
    addRows({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e")});
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("b"), {},
        QStringLiteral("bob"));  // same title, other user
    MainWindow& w = enter();
    // Rows 1, 2 and 4 are b, c and e; row 4 becomes current because it is Ctrl+clicked last.
    choose(w, {1, 2, 4});
    ASSERT_EQ(BookmarkGridOf(w)->selectedRowNumbers(), (QList<int>{1, 2, 4}));
    ASSERT_EQ(BookmarkListOf(w)->currentRow(), 4);

    // The answer is queued before the click, because the question is asked while the click is
    // being handled.
    script.answerMessage(QMessageBox::Yes);
    PartOf<QToolButton>(w, "deleteButton")->click();
    ASSERT_EQ(script.boxes.size(), 1u);
    // The count is the number of chosen rows. The same wording is kept for a single row, as the
    // parameterized test shows.
    EXPECT_EQ(script.boxes[0].text, QStringLiteral("Do you want delete the 3 bookmarks?"));
    EXPECT_EQ(script.boxes[0].kind, MessageKind::Warning);
    EXPECT_EQ(script.boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(script.boxes[0].position, at(w, -2, 70));
    // One beep goes with the warning box.
    EXPECT_EQ(script.beeps, 1);
    EXPECT_EQ(ListedTitles(w), (QStringList{QStringLiteral("a"), QStringLiteral("d")}));
    // Ann's b, c and e are gone. Bob's "b" survives, so rows are matched by more than their title.
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")}));
    EXPECT_EQ(stored(QStringLiteral("user='bob'")), QStringList{QStringLiteral("b")});
    // The choice is cleared once its rows are gone.
    EXPECT_TRUE(BookmarkGridOf(w)->selectedRowNumbers().isEmpty());
}

// The two selection states under which the delete takes only the current row.
enum class Chosen { Nothing, AnotherSingleRow };

// Gives gtest a readable name for the parameter in test names and failure output.
void PrintTo(Chosen c, std::ostream* out)
{
    *out << (c == Chosen::Nothing ? "nothing selected" : "another single row selected");
}

class CommandsDeleteCurrent : public Commands, public ::testing::WithParamInterface<Chosen> {};

// A single selected row is not a choice of rows: the current row is what goes.
TEST_P(CommandsDeleteCurrent, WithoutAMultiSelectionTheCurrentRowGoes)
{
    addRows({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
    MainWindow& w = enter();
    // "c" becomes current. The selection is then either emptied or set to row 0 alone, and the
    // current row must still be 2.
    BookmarkListOf(w)->moveTo(2);
    QItemSelectionModel* selection = BookmarkGridOf(w)->selectionModel();
    if (GetParam() == Chosen::Nothing)
        selection->clearSelection();
    else
        selection->select(BookmarkGridOf(w)->model()->index(0, 0),
                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ASSERT_EQ(BookmarkListOf(w)->currentRow(), 2);

    script.answerMessage(QMessageBox::Yes);
    GridMenuOf(w)->deleteAction->trigger();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, QStringLiteral("Do you want delete the 1 bookmarks?"));
    // "c", the current row, is deleted, not the selected "a".
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")}));
    EXPECT_EQ(ListedTitles(w), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")}));
}

INSTANTIATE_TEST_SUITE_P(CommandsCases, CommandsDeleteCurrent,
                         ::testing::Values(Chosen::Nothing, Chosen::AnotherSingleRow));

TEST_F(Commands, AnsweringNoDeletesNothingAndTheWindowStaysOnTop)
{
    addRows({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    MainWindow& w = enter();
    // Makes the window stay on top before the question is asked.
    ToolActionOf(w, "alwaysOnTopAction")->trigger();
    choose(w, {0, 2});

    script.answerMessage(QMessageBox::No);
    PartOf<QToolButton>(w, "deleteButton")->click();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, QStringLiteral("Do you want delete the 2 bookmarks?"));
    // ownerTopmost records whether the box's owner was topmost while the box was up.
    EXPECT_FALSE(script.boxes[0].ownerTopmost);  // the question is not hidden behind the window
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(ListedTitles(w).size(), 3);
    // A No leaves the choice as it was, ready for another command.
    EXPECT_EQ(BookmarkGridOf(w)->selectedRowNumbers(), (QList<int>{0, 2}));
}

TEST_F(Commands, EmptyingASubcategoryOrCategoryBuildsTheTabsAnew)
{
    add(QStringLiteral("Alpha"), QStringLiteral("x"), QStringLiteral("a1"));
    add(QStringLiteral("Beta"), QStringLiteral("p"), QStringLiteral("p1"));
    add(QStringLiteral("Beta"), QStringLiteral("q"), QStringLiteral("q1"));
    MainWindow& w = enter();
    // Tab 1 is Beta. Its subcategory button 1 shows only q1, as the ASSERT confirms.
    CategoryTabsOf(w)->setCurrentIndex(1);
    QTest::mouseClick(SubcategoryBarOf(w)->button(1), Qt::LeftButton);
    ASSERT_EQ(ListedTitles(w), QStringList{QStringLiteral("q1")});

    // The subcategory is gone, the category stays; the first category is shown.
    script.answerMessage(QMessageBox::Yes);
    // Deleting q1 empties subcategory q, but Beta still holds p1.
    GridMenuOf(w)->deleteAction->trigger();
    EXPECT_EQ(tabs(w), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    EXPECT_EQ(CategoryTabsOf(w)->currentIndex(), 0);
    EXPECT_EQ(ListedTitles(w), QStringList{QStringLiteral("a1")});

    // The category's last row takes its tab with it.
    CategoryTabsOf(w)->setCurrentIndex(1);
    ASSERT_EQ(ListedTitles(w), QStringList{QStringLiteral("p1")});
    script.answerMessage(QMessageBox::Yes);
    // This time the button is pressed with a real mouse click rather than click(), so both ways
    // into the delete are covered.
    QTest::mouseClick(PartOf<QToolButton>(w, "deleteButton"), Qt::LeftButton);
    EXPECT_EQ(tabs(w), QStringList{QStringLiteral("Alpha")});
    EXPECT_EQ(CategoryTabsOf(w)->currentIndex(), 0);
    EXPECT_EQ(ListedTitles(w), QStringList{QStringLiteral("a1")});
    // The grid stays visible after its tab vanishes.
    EXPECT_TRUE(BookmarkGridOf(w)->isVisible());
}

TEST_F(Commands, DeletingAWholeSearchResultRemovesItsTab)
{
    add(QStringLiteral("Alpha"), QStringLiteral("x"), QStringLiteral("kept"));
    // {true, false}: the row is marked but not subscribed.
    add(QStringLiteral("Alpha"), QStringLiteral("x"), QStringLiteral("m1"), {true, false});
    add(QStringLiteral("Beta"), QStringLiteral("y"), QStringLiteral("m2"), {true, false});
    MainWindow& w = enter();
    // Sets up the last search as a Special search for marked rows. addResultTab returns the new
    // tab's index, which is made current. m1 and m2 are listed from two categories.
    w.commandContext().lastSearch().kind = SearchKind::Special;
    w.commandContext().lastSearch().inputs.special = SpecialChoice::Marked;
    CategoryTabsOf(w)->setCurrentIndex(w.library().addResultTab());
    ASSERT_EQ(ListedTitles(w).size(), 2);

    GridMenuOf(w)->selectAllAction->trigger();
    script.answerMessage(QMessageBox::Yes);
    PartOf<QToolButton>(w, "deleteButton")->click();
    EXPECT_EQ(script.boxes.back().text, QStringLiteral("Do you want delete the 2 bookmarks?"));
    // -1 means no result tab is left. Beta goes as well, because m2 was its only row.
    EXPECT_EQ(w.library().resultTabIndex(), -1);
    EXPECT_EQ(tabs(w), QStringList{QStringLiteral("Alpha")});
    EXPECT_EQ(ListedTitles(w), QStringList{QStringLiteral("kept")});
    EXPECT_EQ(stored(), QStringList{QStringLiteral("kept")});
}

TEST_F(Commands, DeletingTheLastBookmarkOfAllLeavesNoTabs)
{
    addRows({QStringLiteral("only")});
    MainWindow& w = enter();
    script.answerMessage(QMessageBox::Yes);
    GridMenuOf(w)->deleteAction->trigger();
    EXPECT_EQ(CategoryTabsOf(w)->count(), 0);
    // With no rows left, the window title says so and the delete button is switched off.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("V2.06    No bookmark"));
    EXPECT_FALSE(PartOf<QToolButton>(w, "deleteButton")->isEnabled());
    EXPECT_TRUE(stored().isEmpty());
}

// Column name in my_address, a pointer to the GridMenu action and a pointer to the model's flag
// getter. Member pointers let one test body drive both the mark and the subscribe commands.
struct FlagCase {
    const char* column;
    QAction* GridMenu::*action;
    bool (BookmarkTableModel::*shown)(int) const;
};

// Names each case by its column.
void PrintTo(const FlagCase& c, std::ostream* out)
{
    *out << c.column;
}

class CommandsFlag : public Commands, public ::testing::WithParamInterface<FlagCase> {};

// The current row decides the new value; every chosen row takes it, whatever its own was.
TEST_P(CommandsFlag, CurrentRowDecidesForEveryChosenRow)
{
    const FlagCase c = GetParam();
    const QString column = QString::fromLatin1(c.column);
    // For the yncheck case "b" starts marked; for the yndz case it starts subscribed. Either way
    // "b" already holds the flag under test.
    const bool isMark = column == u"yncheck";
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("a"));
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("b"), {isMark, !isMark});
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("c"));
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("d"));
    MainWindow& w = enter();
    // Chooses a, b and c. "c" is current and lacks the flag, so the first trigger sets the flag on
    // all three, including "b", which already had it.
    choose(w, {0, 1, 2});  // "c", unflagged, is current
    // For example "yncheck<>0", which selects the rows whose flag under test is set.
    const QString flagged = column + QStringLiteral("<>0");

    (GridMenuOf(w)->*c.action)->trigger();
    EXPECT_EQ(stored(flagged), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    BookmarkTableModel* model = BookmarkGridOf(w)->bookmarkModel();
    EXPECT_TRUE((model->*c.shown)(0) && (model->*c.shown)(1) && (model->*c.shown)(2));
    // "d" was not chosen and stays off.
    EXPECT_FALSE((model->*c.shown)(3));
    EXPECT_EQ(BookmarkListOf(w)->currentRow(), 2);
    EXPECT_EQ(BookmarkGridOf(w)->selectedRowNumbers(), (QList<int>{0, 1, 2}));  // the choice stays for the next command

    // Now the current row is flagged: the same command takes the flag off all of them.
    (GridMenuOf(w)->*c.action)->trigger();
    EXPECT_TRUE(stored(flagged).isEmpty());
    EXPECT_FALSE((model->*c.shown)(1));
    // Flag commands ask nothing.
    EXPECT_TRUE(script.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(CommandsCases, CommandsFlag,
                         ::testing::Values(FlagCase{"yncheck", &GridMenu::markAction, &BookmarkTableModel::rowMarked},
                                           FlagCase{"yndz", &GridMenu::subscribeAction,
                                                    &BookmarkTableModel::rowSubscribed}));

TEST_F(Commands, AFailedStoreStopsAtThatRow)
{
    addRows({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    MainWindow& w = enter();
    choose(w, {0, 1, 2});
    // "b" is still listed at row 1, but storing it fails because its record is gone.
    ASSERT_TRUE(db.execute(QStringLiteral("delete from my_address where name='b'")).ok());  // behind the list's back

    // Ok answers the error box the failed store raises.
    script.answerMessage(QMessageBox::Ok);
    GridMenuOf(w)->markAction->trigger();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].kind, MessageKind::Error);
    EXPECT_TRUE(script.boxes[0].text.contains(QStringLiteral("could not be stored")));
    // The chosen rows are stored in order: "a" succeeds, "b" fails and stops the walk.
    EXPECT_EQ(stored(QStringLiteral("yncheck<>0")), QStringList{QStringLiteral("a")});  // "c" was never reached
    // The list is left on the failed row, back in Browse state, and that row is not shown as
    // marked.
    EXPECT_EQ(BookmarkListOf(w)->currentRow(), 1);
    EXPECT_EQ(BookmarkListOf(w)->state(), ResultSet::State::Browse);
    EXPECT_FALSE(BookmarkGridOf(w)->bookmarkModel()->rowMarked(1));
}

// Another program holds the write lock: the mark waits for it with the busy cursor (the wait is
// shortened here), then says in words what happened; once the other program has finished,
// neither its rows nor the person's next mark are lost.
TEST_F(Commands, AMarkWhileAnotherProgramWritesSaysSoAndLosesNothing)
{
    addRows({QStringLiteral("a"), QStringLiteral("b")});
    MainWindow& w = enter();
    // Cuts the window's wait for the write lock to 50 ms, so the test does not sit out the usual
    // wait.
    w.commandContext().db().setWriteWaitMilliseconds(50);
    // "begin immediate" takes the write lock on the test's connection. The insert that follows
    // runs inside that open transaction.
    ASSERT_TRUE(db.execute(QStringLiteral("begin immediate")).ok());
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("imported"));
    choose(w, {0});

    script.answerMessage(QMessageBox::Ok);
    GridMenuOf(w)->markAction->trigger();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].kind, MessageKind::Error);
    EXPECT_TRUE(script.boxes[0].text.contains(QStringLiteral(
        "Another program is writing to the database; the change was not saved. Try again when it has finished.")))
        << script.boxes[0].text.toStdString();
    // When the command returns, the wait cursor is still set. It is removed only once pending
    // events run in settle().
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    settle();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(BookmarkGridOf(w)->bookmarkModel()->rowMarked(0));

    // The commit releases the lock and keeps "imported". The same mark then succeeds without
    // another box.
    ASSERT_TRUE(db.execute(QStringLiteral("commit")).ok());
    GridMenuOf(w)->markAction->trigger();
    EXPECT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(stored(QStringLiteral("yncheck<>0")), QStringList{QStringLiteral("a")});
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("imported")}));
    EXPECT_TRUE(BookmarkGridOf(w)->bookmarkModel()->rowMarked(0));
}

TEST_F(Commands, SelectAllChoosesEveryRowAndKeepsTheCurrentOne)
{
    addRows({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e")});
    MainWindow& w = enter();
    BookmarkListOf(w)->moveTo(3);
    int moves = 0;
    // Counts record changes from here on, so the select-all below is measured alone.
    QObject::connect(BookmarkListOf(w), &ResultSet::recordChanged, [&] { ++moves; });

    GridMenuOf(w)->selectAllAction->trigger();
    EXPECT_EQ(BookmarkGridOf(w)->selectedRowNumbers(), (QList<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(BookmarkListOf(w)->currentRow(), 3);
    EXPECT_EQ(BookmarkGridOf(w)->currentIndex().row(), 3);
    // Once at most, however many rows are selected.
    EXPECT_LE(moves, 1);  // the view hears of it once, not row by row
    EXPECT_TRUE(BookmarkGridOf(w)->updatesEnabled());
    EXPECT_FALSE(BookmarkListOf(w)->controlsDisabled());
    // A fresh BookmarkCommands over the same context reports all five rows, so the rows it acts on
    // are read from the window's current choice.
    EXPECT_EQ(BookmarkCommands(w.commandContext()).actedOnRows(), (QList<int>{0, 1, 2, 3, 4}));
}

TEST_F(Commands, OnAClosedListNothingHappens)
{
    addRows({QStringLiteral("a")});
    MainWindow& w = enter();
    BookmarkListOf(w)->close();
    // With the list closed, no rows are acted on.
    EXPECT_TRUE(BookmarkCommands(w.commandContext()).actedOnRows().isEmpty());
    // What a person can still reach: the button and every entry of the grid menu.
    PartOf<QToolButton>(w, "deleteButton")->click();
    for (QAction* entry : {GridMenuOf(w)->deleteAction, GridMenuOf(w)->markAction, GridMenuOf(w)->subscribeAction,
                           GridMenuOf(w)->selectAllAction})
        entry->trigger();
    EXPECT_TRUE(script.boxes.empty());
    EXPECT_EQ(script.beeps, 0);
    EXPECT_EQ(stored(), QStringList{QStringLiteral("a")});
    // Neither flag column was set on the one row.
    EXPECT_TRUE(stored(QStringLiteral("yncheck<>0 or yndz<>0")).isEmpty());
}

}  // namespace
