/*
 * Drives the delete, mark, subscribe and select-all commands of the bookmark window through its
 * buttons, grid menu and command object, then checks the message boxes the fixture's script
 * recorded, the rows the grid lists and the rows left in the database. Each test seeds rows with
 * add or addRows before enter opens ann's session sorted by title ascending, so row numbers follow
 * alphabetical titles. choose builds selections with real mouse clicks, so the grid's own
 * selection and current row decide what the commands act on. listed reads what the view shows and
 * stored reads the table, so comparing them shows whether view and storage agree.
 */
#include "app/bookmarkgrid.h"
#include "app/categorytabs.h"
#include "app/filemain.h"
#include "app/gridmenu.h"
#include "app/subcategorybar.h"
#include "editing/bookmarkcommands.h"
#include "search/fiel_query.h"
#include "store/resultset.h"
#include "support/bookmarkrow.h"
#include "support/windowfixture.h"

#include <QTest>
#include <QToolButton>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// Per-bookmark flags for add; both default to false, so an empty brace list gives an unflagged
// row.
struct Flags {
    bool marked = false;
    bool subscribed = false;
};

// Holds a Connection of its own, opened in SetUp on the environment's database file, used to seed
// rows before the window opens and to read them back after a command.
class Commands : public WindowFixture {
protected:
    void SetUp() override
    {
        // The installation must exist before its database file can be opened; a failed open is a
        // fatal failure in SetUp, so the test body does not run.
        env.install();
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
    }

    void add(const QString& category, const QString& sub, const QString& title, Flags flags = {},
             const QString& user = QStringLiteral("ann"))
    {
        // The address comes from the title through AddressOf and the rating is empty; two calls
        // with the same title but different users give two stored rows.
        AddBookmark(db, {.user = user,
                         .category = category,
                         .subcategory = sub,
                         .title = title,
                         .address = AddressOf(title),
                         .rating = QString(),
                         .subscribed = flags.subscribed,
                         .marked = flags.marked});
    }

    void addRows(const QStringList& titles)
    {
        // Every title goes into category C, subcategory S, so one view lists them all and their
        // row numbers are their alphabetical positions.
        for (const QString& t : titles)
            add(QStringLiteral("C"), QStringLiteral("S"), t);
    }

    // The session's first view, listed by title so that row numbers are known.
    Tjxqmr_main& enter()
    {
        return enterSession(QStringLiteral("ann"), [](Tjxqmr_main& w) {
            // Sorting by name ascending is set in the callback, so the first view already lists
            // titles A to Z and row 0 is the alphabetically first title.
            w.sort = {QStringLiteral("name"), QStringLiteral("asc")};
        });
    }

    static QStringList listed(const Tjxqmr_main& w)
    {
        QStringList out;
        // Reads the Title column of each row the result set holds, through the grid's model, so it
        // reflects the view and not the table.
        for (int row = 0; row < w.urlQuery->recordCount(); ++row)
            out << w.myDBGrid->model()->index(row, UrlQueryModel::Title).data().toString();
        return out;
    }

    static QStringList tabs(const Tjxqmr_main& w)
    {
        QStringList out;
        for (int i = 0; i < w.Tab95->count(); ++i)
            out << w.Tab95->tabText(i);
        return out;
    }

    // Titles in the database whose condition holds, A to Z.
    QStringList stored(const QString& condition = QStringLiteral("1=1"))
    {
        ResultSet set(db);
        // The condition is concatenated into the where clause, so callers pass SQL such as
        // user='bob' or yncheck<>0; ordering by name then user keeps equal titles of different
        // users in a fixed order.
        set.setStatement(QStringLiteral("select name from my_address where ") + condition
                         + QStringLiteral(" order by name, user"));
        // EXPECT rather than ASSERT because the method returns a value; a failed open leaves the
        // list empty, and the caller's comparison then fails as well.
        EXPECT_TRUE(set.open().ok());
        QStringList out;
        for (set.first(); !set.eof(); set.next())
            out << set.text(QStringLiteral("name"));
        return out;
    }

    static void click(Tjxqmr_main& w, int row, Qt::KeyboardModifiers modifiers = {})
    {
        // Clicks the centre of the row's Title cell in the viewport, so the selection goes through
        // the view's own mouse handling and Ctrl adds rows instead of replacing them.
        const QRect r = w.myDBGrid->visualRect(w.myDBGrid->model()->index(row, UrlQueryModel::Title));
        QTest::mouseClick(w.myDBGrid->viewport(), Qt::LeftButton, modifiers, r.center());
    }

    // A plain click on the first row, Ctrl+clicks on the others: the last one becomes current.
    static void choose(Tjxqmr_main& w, const QList<int>& rows)
    {
        click(w, rows.first());
        for (qsizetype i = 1; i < rows.size(); ++i)
            click(w, rows[i], Qt::ControlModifier);
    }

    // Turns an offset from the window frame's top-left corner into screen coordinates for checking
    // where message boxes were placed; offsets may be negative.
    static QPoint at(const Tjxqmr_main& w, int dx, int dy) { return w.frameGeometry().topLeft() + QPoint(dx, dy); }

    Connection db;
};

TEST_F(Commands, DeleteRemovesExactlyTheSelectedRowsAfterOneQuestion)
{
    addRows({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e")});
    // Bob's "b" is stored but never listed, because the session is ann's.
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("b"), {},
        QStringLiteral("bob"));  // same title, other user
    Tjxqmr_main& w = enter();
    // Rows 1, 2 and 4 are b, c and e; Ctrl+clicking row 4 last makes it current.
    choose(w, {1, 2, 4});
    ASSERT_EQ(w.myDBGrid->selectedRowNumbers(), (QList<int>{1, 2, 4}));
    ASSERT_EQ(w.urlQuery->currentRow(), 4);

    // The Yes answer is queued before the click because the question is answered from the script
    // when it appears; one box must cover all three rows.
    script.answerMessage(QMessageBox::Yes);
    w.jxdel->click();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, QStringLiteral("Do you want delete the 3 bookmarks?"));
    EXPECT_EQ(script.boxes[0].kind, MessageKind::Warning);
    EXPECT_EQ(script.boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
    // The question sits 2 pixels left of and 70 below the frame's top-left corner.
    EXPECT_EQ(script.boxes[0].position, at(w, -2, 70));
    EXPECT_EQ(script.beeps, 1);
    EXPECT_EQ(listed(w), (QStringList{QStringLiteral("a"), QStringLiteral("d")}));
    // Ann's b, c and e are gone; the remaining "b" is bob's, which shows that rows are deleted as
    // listed rows and not by title.
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")}));
    EXPECT_EQ(stored(QStringLiteral("user='bob'")), QStringList{QStringLiteral("b")});
    // After the delete no row is left selected.
    EXPECT_TRUE(w.myDBGrid->selectedRowNumbers().isEmpty());
}

// The two selection states that count as no choice of rows in the parameterised delete test.
enum class Chosen { Nothing, AnotherSingleRow };

// Gives the parameterised test readable parameter names in gtest output.
void PrintTo(Chosen c, std::ostream* out)
{
    *out << (c == Chosen::Nothing ? "nothing selected" : "another single row selected");
}

class CommandsDeleteCurrent : public Commands, public ::testing::WithParamInterface<Chosen> {};

// A single selected row is not a choice of rows: the current row is what goes.
TEST_P(CommandsDeleteCurrent, WithoutAMultiSelectionTheCurrentRowGoes)
{
    addRows({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
    Tjxqmr_main& w = enter();
    // Row 2 ("c") is made current through the result set, not by a click, so the grid selection is
    // set separately below.
    w.urlQuery->moveTo(2);
    QItemSelectionModel* selection = w.myDBGrid->selectionModel();
    // Nothing clears the selection; AnotherSingleRow selects only row 0, a row other than the
    // current one.
    if (GetParam() == Chosen::Nothing)
        selection->clearSelection();
    else
        selection->select(w.myDBGrid->model()->index(0, 0),
                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ASSERT_EQ(w.urlQuery->currentRow(), 2);

    script.answerMessage(QMessageBox::Yes);
    w.gridMenu->grid_del->trigger();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, QStringLiteral("Do you want delete the 1 bookmarks?"));
    // "c", the current row, is deleted and "a" stays, even when "a" was the single selected row.
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")}));
    EXPECT_EQ(listed(w), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")}));
}

INSTANTIATE_TEST_SUITE_P(CommandsCases, CommandsDeleteCurrent,
                         ::testing::Values(Chosen::Nothing, Chosen::AnotherSingleRow));

TEST_F(Commands, AnsweringNoDeletesNothingAndTheWindowStaysOnTop)
{
    addRows({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    Tjxqmr_main& w = enter();
    w.SetAlwaysOnTop(true);
    choose(w, {0, 2});

    script.answerMessage(QMessageBox::No);
    // The command is called directly instead of through the button, with rows 0 and 2 chosen and
    // the window kept on top.
    w.commands->jxdelClick();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, QStringLiteral("Do you want delete the 2 bookmarks?"));
    EXPECT_FALSE(script.boxes[0].ownerTopmost);  // the question is not hidden behind the window
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(listed(w).size(), 3);
    // Answering No also leaves the choice of rows 0 and 2 as it was.
    EXPECT_EQ(w.myDBGrid->selectedRowNumbers(), (QList<int>{0, 2}));
}

TEST_F(Commands, EmptyingASubcategoryOrCategoryBuildsTheTabsAnew)
{
    add(QStringLiteral("Alpha"), QStringLiteral("x"), QStringLiteral("a1"));
    add(QStringLiteral("Beta"), QStringLiteral("p"), QStringLiteral("p1"));
    add(QStringLiteral("Beta"), QStringLiteral("q"), QStringLiteral("q1"));
    Tjxqmr_main& w = enter();
    // Tab 1 is Beta; its second subcategory button shows q, which lists only q1.
    w.Tab95->setCurrentIndex(1);
    QTest::mouseClick(w.PageScroller1->button(1), Qt::LeftButton);
    ASSERT_EQ(listed(w), QStringList{QStringLiteral("q1")});

    // The subcategory is gone, the category stays; the first category is shown.
    script.answerMessage(QMessageBox::Yes);
    w.commands->jxdelClick();
    EXPECT_EQ(tabs(w), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    EXPECT_EQ(w.Tab95->currentIndex(), 0);
    EXPECT_EQ(listed(w), QStringList{QStringLiteral("a1")});

    // The category's last row takes its tab with it.
    w.Tab95->setCurrentIndex(1);
    ASSERT_EQ(listed(w), QStringList{QStringLiteral("p1")});
    script.answerMessage(QMessageBox::Yes);
    w.commands->jxdelClick();
    EXPECT_EQ(tabs(w), QStringList{QStringLiteral("Alpha")});
    EXPECT_EQ(w.Tab95->currentIndex(), 0);
    EXPECT_EQ(listed(w), QStringList{QStringLiteral("a1")});
    // The grid stays visible after the tabs have been rebuilt.
    EXPECT_TRUE(w.myDBGrid->isVisible());
}

TEST_F(Commands, DeletingAWholeSearchResultRemovesItsTab)
{
    add(QStringLiteral("Alpha"), QStringLiteral("x"), QStringLiteral("kept"));
    add(QStringLiteral("Alpha"), QStringLiteral("x"), QStringLiteral("m1"), {true, false});
    add(QStringLiteral("Beta"), QStringLiteral("y"), QStringLiteral("m2"), {true, false});
    Tjxqmr_main& w = enter();
    // A special search for marked bookmarks; AddResultTab returns the new result tab's index,
    // which is made current, listing m1 and m2 from two categories.
    w.myquery->searchKind = SearchKind::Special;
    w.myquery->inputs.special = SpecialChoice::Marked;
    w.Tab95->setCurrentIndex(w.AddResultTab());
    ASSERT_EQ(listed(w).size(), 2);

    w.commands->SelectAll1Click();
    script.answerMessage(QMessageBox::Yes);
    w.commands->jxdelClick();
    EXPECT_EQ(script.boxes.back().text, QStringLiteral("Do you want delete the 2 bookmarks?"));
    // -1 means no result tab is left; Beta goes too, because its only bookmark m2 was deleted.
    EXPECT_EQ(w.ResultTabIndex(), -1);
    EXPECT_EQ(tabs(w), QStringList{QStringLiteral("Alpha")});
    EXPECT_EQ(listed(w), QStringList{QStringLiteral("kept")});
    EXPECT_EQ(stored(), QStringList{QStringLiteral("kept")});
}

TEST_F(Commands, DeletingTheLastBookmarkOfAllLeavesNoTabs)
{
    addRows({QStringLiteral("only")});
    Tjxqmr_main& w = enter();
    script.answerMessage(QMessageBox::Yes);
    w.commands->jxdelClick();
    EXPECT_EQ(w.Tab95->count(), 0);
    // With no bookmark left there are no tabs, the title shows the no-bookmark text and the delete
    // button is disabled.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("V2.06    No bookmark"));
    EXPECT_FALSE(w.jxdel->isEnabled());
    EXPECT_TRUE(stored().isEmpty());
}

// column is the database column of the flag, action points to the GridMenu action that toggles it,
// and shown is the model's reader of the same flag per row, so one test body covers marking and
// subscribing.
struct FlagCase {
    const char* column;
    QAction* GridMenu::*action;
    bool (UrlQueryModel::*shown)(int) const;
};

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
    // Row b gets the flag under test and the other flag cleared: {isMark, !isMark} is marked=true,
    // subscribed=false for yncheck and the reverse for yndz.
    const bool isMark = column == u"yncheck";
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("a"));
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("b"), {isMark, !isMark});
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("c"));
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("d"));
    Tjxqmr_main& w = enter();
    choose(w, {0, 1, 2});  // "c", unflagged, is current
    // Gives the condition "yncheck<>0" or "yndz<>0" for stored.
    const QString flagged = column + QStringLiteral("<>0");

    (w.gridMenu->*c.action)->trigger();
    // "c" was current and unflagged, so all three chosen rows become flagged, "b" included, while
    // "d" outside the choice stays as it was.
    EXPECT_EQ(stored(flagged), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    UrlQueryModel* model = w.myDBGrid->bookmarkModel();
    EXPECT_TRUE((model->*c.shown)(0) && (model->*c.shown)(1) && (model->*c.shown)(2));
    EXPECT_FALSE((model->*c.shown)(3));
    EXPECT_EQ(w.urlQuery->currentRow(), 2);
    EXPECT_EQ(w.myDBGrid->selectedRowNumbers(), (QList<int>{0, 1, 2}));  // the choice stays for the next command

    // Now the current row is flagged: the same command takes the flag off all of them.
    (w.gridMenu->*c.action)->trigger();
    // The second run clears the flag on all three rows, "b" included.
    EXPECT_TRUE(stored(flagged).isEmpty());
    EXPECT_FALSE((model->*c.shown)(1));
    // Neither run asks a question.
    EXPECT_TRUE(script.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(CommandsCases, CommandsFlag,
                         ::testing::Values(FlagCase{"yncheck", &GridMenu::grid_marker, &UrlQueryModel::rowMarked},
                                           FlagCase{"yndz", &GridMenu::grid_dz, &UrlQueryModel::rowSubscribed}));

TEST_F(Commands, AFailedStoreStopsAtThatRow)
{
    addRows({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    Tjxqmr_main& w = enter();
    choose(w, {0, 1, 2});
    ASSERT_TRUE(db.execute(QStringLiteral("delete from my_address where name='b'")).ok());  // behind the list's back

    // Ok answers the error box; the rows are stored in order, so "a" is stored, "b" fails because
    // its table row is gone, and the command stops there.
    script.answerMessage(QMessageBox::Ok);
    w.gridMenu->grid_marker->trigger();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].kind, MessageKind::Error);
    EXPECT_TRUE(script.boxes[0].text.contains(QStringLiteral("could not be stored")));
    EXPECT_EQ(stored(QStringLiteral("yncheck<>0")), QStringList{QStringLiteral("a")});  // "c" was never reached
    // The failing row stays current, the result set is back in Browse state and "b" is not shown
    // as marked.
    EXPECT_EQ(w.urlQuery->currentRow(), 1);
    EXPECT_EQ(w.urlQuery->state(), ResultSet::State::Browse);
    EXPECT_FALSE(w.myDBGrid->bookmarkModel()->rowMarked(1));
}

TEST_F(Commands, SelectAllChoosesEveryRowAndKeepsTheCurrentOne)
{
    addRows({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e")});
    Tjxqmr_main& w = enter();
    w.urlQuery->moveTo(3);
    int moves = 0;
    // Counts recordChanged signals while select-all runs.
    QObject::connect(w.urlQuery, &ResultSet::recordChanged, [&] { ++moves; });

    w.gridMenu->SelectAll1->trigger();
    EXPECT_EQ(w.myDBGrid->selectedRowNumbers(), (QList<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(w.urlQuery->currentRow(), 3);
    EXPECT_EQ(w.myDBGrid->currentIndex().row(), 3);
    EXPECT_LE(moves, 1);  // the view hears of it once, not row by row
    // Screen updates and data controls are switched back on after the selection is built.
    EXPECT_TRUE(w.myDBGrid->updatesEnabled());
    EXPECT_FALSE(w.urlQuery->controlsDisabled());
    // ActedOnRows gives the rows a command would act on: all five here.
    EXPECT_EQ(w.commands->ActedOnRows(), (QList<int>{0, 1, 2, 3, 4}));
}

TEST_F(Commands, OnAClosedListNothingHappens)
{
    addRows({QStringLiteral("a")});
    Tjxqmr_main& w = enter();
    // With the result set closed there is nothing to act on: each command returns without asking,
    // beeping or writing.
    w.urlQuery->close();
    EXPECT_TRUE(w.commands->ActedOnRows().isEmpty());
    w.commands->jxdelClick();
    w.commands->grid_markerClick();
    w.commands->grid_dzClick();
    w.commands->SelectAll1Click();
    EXPECT_TRUE(script.boxes.empty());
    EXPECT_EQ(script.beeps, 0);
    EXPECT_EQ(stored(), QStringList{QStringLiteral("a")});
    EXPECT_TRUE(stored(QStringLiteral("yncheck<>0 or yndz<>0")).isEmpty());
}

}  // namespace
