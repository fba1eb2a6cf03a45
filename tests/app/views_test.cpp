/*
 * Exercises the main bookmark window's views against a freshly installed database: the category
 * tabs, the subcategory bar, the grid, the status line in the window title, hints, row colours,
 * dragging, sorting and the grid's context menu. The Views fixture seeds rows through add() before
 * a window is entered, because the tests expect the window to read the database when it is built
 * and to re-read it only when they call it again. Most tests log in through enter(). Others build
 * the window by hand, set the remembered place and then call FillCategoryTabs followed by
 * SelectRememberedCategory, which is the order those tests rely on. Small helpers turn tabs, bar
 * buttons and grid rows into string lists so whole views can be compared at once.
 */
#include "app/bookmarkgrid.h"
#include "app/categorytabs.h"
#include "app/filemain.h"
#include "app/gridmenu.h"
#include "app/subcategorybar.h"
#include "app/viewsettings.h"
#include "editing/diag.h"
#include "search/fiel_query.h"
#include "store/resultset.h"
#include "support/bookmarkrow.h"
#include "support/windowfixture.h"

#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QToolButton>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// Passed to add() in field order {marked, subscribed}, so {true, false} marks a row without
// subscribing to it.
struct Mark {
    bool marked = false;
    bool subscribed = false;
};

// Fixture shared by every test here; its db connection writes and checks rows directly, apart from
// the window.
class Views : public WindowFixture {
protected:
    // The database must exist before it can be opened, so install comes first; a failed open ends
    // the test at once.
    void SetUp() override
    {
        env.install();
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
    }

    void add(const QString& category, const QString& sub, const QString& title, const QString& address = QString(),
             const QString& rating = QStringLiteral("A"), Mark mark = {}, const QString& user = QStringLiteral("ann"),
             const QString& description = QString(), QVariant visits = {})
    {
        AddBookmark(db, {.user = user,
                         .category = category,
                         .subcategory = sub,
                         .title = title,
                         .address = AddressOf(title, address),
                         .rating = rating,
                         .visits = visits,
                         .subscribed = mark.subscribed,
                         .marked = mark.marked,
                         .description = description});
    }

    // The session's first view, as a login shows it.
    Tjxqmr_main& enter(const QString& user = QStringLiteral("ann")) { return enterSession(user); }

    // Tab captions in display order, which the tests expect to be ascending by category.
    static QStringList tabs(const Tjxqmr_main& w)
    {
        QStringList out;
        for (int i = 0; i < w.Tab95->count(); ++i)
            out << w.Tab95->tabText(i);
        return out;
    }

    // Uses caption() rather than the button text: captions keep "&" as typed and end in a trailing
    // space, e.g. "a ".
    static QStringList bar(const Tjxqmr_main& w)
    {
        QStringList out;
        for (int i = 0; i < w.PageScroller1->count(); ++i)
            out << w.PageScroller1->caption(w.PageScroller1->button(i));
        return out;
    }

    // Counts rows through urlQuery but reads titles from the grid's model, so a mismatch between
    // query and grid shows up in the result.
    static QStringList listed(const Tjxqmr_main& w)
    {
        QStringList out;
        for (int row = 0; row < w.urlQuery->recordCount(); ++row)
            out << w.myDBGrid->model()->index(row, UrlQueryModel::Title).data().toString();
        return out;
    }

    // Separate connection to the installed database file, opened in SetUp.
    Connection db;
};

// Rows are added out of order, one category holds "&" characters, and one row belongs to bob,
// whose category must not appear for ann.
TEST_F(Views, TabsAscendAndTheBarReadsAToZWithTheFirstPressed)
{
    add(QStringLiteral("Work"), QStringLiteral("b"), QStringLiteral("b1"));
    add(QStringLiteral("Work"), QStringLiteral("a"), QStringLiteral("a1"));
    add(QStringLiteral("Work"), QStringLiteral("c"), QStringLiteral("c1"));
    add(QStringLiteral("Home"), QStringLiteral("x"), QStringLiteral("x1"));
    add(QStringLiteral("Tom & Jerry"), QStringLiteral("R&D"), QStringLiteral("t1"));
    add(QStringLiteral("Zed"), QStringLiteral("z"), QStringLiteral("other user's"), {}, QStringLiteral("A"), {},
        QStringLiteral("bob"));
    Tjxqmr_main& w = enter();
    // Only ann's three categories appear, sorted; the first is selected and lists Home's single
    // row.
    EXPECT_EQ(tabs(w), (QStringList{QStringLiteral("Home"), QStringLiteral("Tom & Jerry"), QStringLiteral("Work")}));
    EXPECT_EQ(w.Tab95->currentIndex(), 0);
    EXPECT_EQ(listed(w), QStringList{QStringLiteral("x1")});

    // Changing the index runs the same handling as a click on the tab.
    w.Tab95->setCurrentIndex(2);  // as a click does
    // Work's subcategories were added as b, a, c and come back sorted, with the first button
    // pressed and its rows listed.
    EXPECT_EQ(bar(w), (QStringList{QStringLiteral("a "), QStringLiteral("b "), QStringLiteral("c ")}));
    EXPECT_TRUE(w.PageScroller1->button(0)->isChecked());
    EXPECT_EQ(listed(w), QStringList{QStringLiteral("a1")});
    EXPECT_TRUE(w.PageScroller1->isVisible());
    EXPECT_TRUE(w.myDBGrid->isVisible());

    // Captions made from data show "&" as itself.
    w.Tab95->setCurrentIndex(1);
    // The text is doubled to "&&" so Qt draws a literal "&" instead of treating the next letter as
    // a shortcut.
    EXPECT_EQ(w.Tab95->tabButton(1)->text(), QStringLiteral("Tom && Jerry"));
    EXPECT_EQ(w.PageScroller1->button(0)->text(), QStringLiteral("R&&D "));

    // A click on another button shows that subcategory; exactly one stays pressed.
    w.Tab95->setCurrentIndex(2);
    // Button 2 is "c " in the sorted bar.
    QTest::mouseClick(w.PageScroller1->button(2), Qt::LeftButton);
    EXPECT_EQ(listed(w), QStringList{QStringLiteral("c1")});
    EXPECT_FALSE(w.PageScroller1->button(0)->isChecked());
    // Button 0 has been released, so the leftmost pressed button is the clicked one.
    EXPECT_EQ(w.PageScroller1->leftmostPressed(), w.PageScroller1->button(2));
}

// "nobody" owns no rows, so the title reports that and the bar and grid stay hidden.
TEST_F(Views, UserWithoutBookmarksSeesNoTabsBarOrGrid)
{
    Tjxqmr_main& w = enter(QStringLiteral("nobody"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("V2.06    No bookmark"));
    EXPECT_EQ(w.Tab95->count(), 0);
    EXPECT_FALSE(w.PageScroller1->isVisible());
    EXPECT_FALSE(w.myDBGrid->isVisible());
}

// News holds two subcategories, so the test can tell whether the remembered one, Daily, is chosen
// rather than the first.
TEST_F(Views, RememberedPlaceIsSelectedOnceAndThenForgotten)
{
    for (const char* t : {"one", "two", "three"})
        add(QStringLiteral("News"), QStringLiteral("Daily"), QString::fromLatin1(t));
    add(QStringLiteral("News"), QStringLiteral("Weekly"), QStringLiteral("w"));
    add(QStringLiteral("Art"), QStringLiteral("x"), QStringLiteral("x"));
    // Built by hand instead of with enter() so the remembered place can be set before the tabs are
    // filled.
    Tjxqmr_main& w = createWindow();
    w.initialised = true;
    w.show();
    w.currentUser = QStringLiteral("ann");
    // Spaces and lower case still match the "News" tab, as the first check below shows.
    w.rememberedCategory = QStringLiteral(" news ");
    w.rememberedSubcategory = QStringLiteral("Daily");
    w.rememberedTitle = QStringLiteral("two");
    w.rememberedAddress = QStringLiteral("http://two");
    w.FillCategoryTabs();
    // Must follow FillCategoryTabs, since it looks the name up among the tabs just filled.
    w.SelectRememberedCategory();
    EXPECT_EQ(w.Tab95->tabText(w.Tab95->currentIndex()), QStringLiteral("News"));
    EXPECT_EQ(w.PageScroller1->caption(w.PageScroller1->leftmostPressed()), QStringLiteral("Daily "));
    // The current row moves to the remembered title, and the grid's current row follows it.
    EXPECT_EQ(w.urlQuery->text(QStringLiteral("name")), QStringLiteral("two"));
    EXPECT_EQ(w.myDBGrid->currentIndex().row(), w.urlQuery->currentRow());
    // The remembered names are cleared after one use, so later refills no longer jump back to
    // them.
    EXPECT_TRUE(w.rememberedCategory.isEmpty());
    EXPECT_TRUE(w.rememberedSubcategory.isEmpty());

    // A remembered category that is gone selects the first tab.
    w.rememberedCategory = QStringLiteral("Gone");
    w.FillCategoryTabs();
    w.SelectRememberedCategory();
    EXPECT_EQ(w.Tab95->currentIndex(), 0);
}

// Apostrophes in the names check that they reach the database intact; rows 3 and 4 share the
// subcategory name but sit in another category or belong to another user.
TEST_F(Views, RenamingOntoAnotherSubcategoryMergesThemAndTouchesNothingElse)
{
    add(QStringLiteral("O'Reilly"), QStringLiteral("it's"), QStringLiteral("1"));
    add(QStringLiteral("O'Reilly"), QStringLiteral("Books"), QStringLiteral("2"));
    add(QStringLiteral("Other"), QStringLiteral("it's"), QStringLiteral("3"));
    add(QStringLiteral("O'Reilly"), QStringLiteral("it's"), QStringLiteral("4"), {}, QStringLiteral("A"), {},
        QStringLiteral("bob"));
    Tjxqmr_main& w = enter();
    ASSERT_EQ(w.Tab95->tabText(0), QStringLiteral("O'Reilly"));
    // "Books " sorts before "it's ", so the button for "it's" is index 1.
    ASSERT_EQ(bar(w), (QStringList{QStringLiteral("Books "), QStringLiteral("it's ")}));

    QToolButton* itsButton = w.PageScroller1->button(1);
    // Scripts the next modal dialog: checks its title and prefilled name, types "Books" with
    // surrounding spaces and accepts.
    script.answerDialog([](QDialog* d) {
        auto* diag = static_cast<Tmydiag*>(d);
        EXPECT_EQ(diag->windowTitle(), QStringLiteral("Rename Subcategory"));
        EXPECT_EQ(diag->Edit1->text(), QStringLiteral("it's"));
        diag->Edit1->setText(QStringLiteral("  Books "));
        return static_cast<int>(QDialog::Accepted);
    });
    // A right click on a bar button opens the rename dialog.
    QTest::mouseClick(itsButton, Qt::RightButton);
    // The caption changes at once, trimmed and with the bar's trailing space, before any refill.
    EXPECT_EQ(w.PageScroller1->caption(itsButton), QStringLiteral("Books "));

    // After a refill the two subcategories have merged into one button and both of ann's O'Reilly
    // rows are listed under it.
    w.FillCategoryTabs();
    w.SelectRememberedCategory();
    EXPECT_EQ(bar(w), QStringList{QStringLiteral("Books ")});
    EXPECT_EQ(listed(w).size(), 2);
    ResultSet others(db);
    // 'it''s' is SQL quoting for it's; the count of 2 is the "Other" category row and bob's row,
    // both left alone.
    others.setStatement(QStringLiteral("select count(*) as n from my_address where child_name='it''s'"));
    ASSERT_TRUE(others.open().ok());
    EXPECT_EQ(others.integer(QStringLiteral("n")), 2);  // the other category and the other user
}

// One rename attempt: the text typed into the dialog and the result the dialog returns.
struct RenameCase {
    const char* typed;
    int accepted;
};

class RenameThatChangesNothing : public Views, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(RenameThatChangesNothing, LeavesNameAndRowsAsTheyWere)
{
    add(QStringLiteral("C"), QStringLiteral("News"), QStringLiteral("1"));
    Tjxqmr_main& w = enter();
    const RenameCase c = GetParam();
    // The case is captured by value because the lambda runs later, while the dialog is open.
    script.answerDialog([c](QDialog* d) {
        static_cast<Tmydiag*>(d)->Edit1->setText(QString::fromUtf8(c.typed));
        return c.accepted;
    });
    // Called directly with the only bar button instead of through a right click.
    w.RenameSubcategory(w.PageScroller1->button(0));
    // Checked both before and after a refill, so neither the button nor the stored rows changed.
    EXPECT_EQ(bar(w), QStringList{QStringLiteral("News ")});
    w.FillCategoryTabs();
    w.SelectRememberedCategory();
    EXPECT_EQ(bar(w), QStringList{QStringLiteral("News ")});
}

// Only spaces, a name differing only in case, and a real new name that is cancelled.
INSTANTIATE_TEST_SUITE_P(Cases, RenameThatChangesNothing,
                         ::testing::Values(RenameCase{"   ", QDialog::Accepted}, RenameCase{"NEWS", QDialog::Accepted},
                                           RenameCase{"Sport", QDialog::Rejected}));

// A category whose name matches the search result tab's caption must still behave as a category.
TEST_F(Views, ACategoryCalledSearchResultIsAnOrdinaryCategory)
{
    add(QStringLiteral("Search Result"), QStringLiteral("kept"), QStringLiteral("reachable"));
    // Marked, so the Marked search below finds exactly this row.
    add(QStringLiteral("Zoo"), QStringLiteral("z"), QStringLiteral("zebra"), {}, QStringLiteral("A"), {true, false});
    Tjxqmr_main& w = enter();
    EXPECT_EQ(tabs(w).first(), QStringLiteral("Search Result"));
    // -1 means no result tab exists, so the "Search Result" tab is not taken for one.
    EXPECT_EQ(w.ResultTabIndex(), -1);
    EXPECT_TRUE(w.PageScroller1->isVisible());
    EXPECT_EQ(listed(w), QStringList{QStringLiteral("reachable")});

    // The real result tab stands after it and shows the last search.
    w.myquery->searchKind = SearchKind::Special;
    w.myquery->inputs.special = SpecialChoice::Marked;
    const int result = w.AddResultTab();
    // Index 2 places the result tab after both category tabs.
    EXPECT_EQ(result, 2);
    w.Tab95->setCurrentIndex(result);
    // The result tab has no subcategories, so the bar is hidden and the title names the result
    // instead.
    EXPECT_FALSE(w.PageScroller1->isVisible());
    EXPECT_EQ(listed(w), QStringList{QStringLiteral("zebra")});
    EXPECT_EQ(w.windowTitle(), QStringLiteral("V2.06  Current/Total: 1/1 in SEARCH RESULT"));

    // Another tab keeps the result tab; closing it while a category shows keeps that category.
    w.Tab95->setCurrentIndex(1);
    EXPECT_EQ(w.ResultTabIndex(), 2);
    w.CloseSearchResulr1Click();
    EXPECT_EQ(w.ResultTabIndex(), -1);
    // Zoo, at index 1, stays selected and keeps listing its only row, zebra.
    EXPECT_EQ(w.Tab95->currentIndex(), 1);
    EXPECT_EQ(listed(w), QStringList{QStringLiteral("zebra")});

    // Closing the selected result tab goes back to the first category.
    w.Tab95->setCurrentIndex(w.AddResultTab());
    w.CloseSearchResulr1Click();
    EXPECT_EQ(w.Tab95->currentIndex(), 0);
    EXPECT_EQ(listed(w), QStringList{QStringLiteral("reachable")});
}

// Zero-padded titles t01 to t12 keep the text order the same as the number order.
TEST_F(Views, StatusLineCountsRowsOfTheSubcategoryInUpperCase)
{
    for (int i = 1; i <= 12; ++i)
        add(QStringLiteral("C"), QStringLiteral("News é"), QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0')));
    Tjxqmr_main& w = enter();
    // moveTo counts from 0, the title from 1: row 2 reads "3/12". The subcategory "News é" becomes
    // "NEWS é": the expected title keeps "é" in lower case.
    w.urlQuery->moveTo(2);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("V2.06  Current/Total: 3/12 in NEWS é"));
    EXPECT_EQ(w.myDBGrid->currentIndex().row(), 2);
    // A click in the grid moves the list and the status line with it.
    const QRect row5 = w.myDBGrid->visualRect(w.myDBGrid->model()->index(4, UrlQueryModel::Title));
    QTest::mouseClick(w.myDBGrid->viewport(), Qt::LeftButton, {}, row5.center());
    EXPECT_EQ(w.urlQuery->recNo(), 5);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("V2.06  Current/Total: 5/12 in NEWS é"));
    // With rows listed, the row commands on the toolbar and in the grid menu are enabled.
    EXPECT_TRUE(w.jxdel->isEnabled());
    EXPECT_TRUE(w.jxedit->isEnabled());
    EXPECT_TRUE(w.jxquery->isEnabled());
    EXPECT_TRUE(w.fl_menu->isEnabled());
    EXPECT_TRUE(w.gridMenu->grid_dz->isEnabled());
    EXPECT_TRUE(w.gridMenu->grid_del->isEnabled());
}

TEST_F(Views, EmptyListDisablesItsCommandsAndKeepsTheCaption)
{
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("only"));
    Tjxqmr_main& w = enter();
    const QString caption = w.windowTitle();
    // Removes every row behind the window's back so that ShowSubcategory re-reads an empty list.
    ASSERT_TRUE(db.execute(QStringLiteral("delete from my_address")).ok());
    w.ShowSubcategory();
    EXPECT_EQ(w.urlQuery->recordCount(), 0);
    // The title is not replaced when nothing is listed.
    EXPECT_EQ(w.windowTitle(), caption);
    for (QToolButton* b : {w.jxdel, w.jxedit, w.jxquery})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(w.fl_menu->isEnabled());
    EXPECT_FALSE(w.gridMenu->grid_dz->isEnabled());
    EXPECT_FALSE(w.gridMenu->grid_edit->isEnabled());
    // Adding stays possible on an empty list; commands that need a row are disabled.
    EXPECT_TRUE(w.gridMenu->grid_add->isEnabled());
}

TEST_F(Views, HintShowsAddressDescriptionAndCounters)
{
    // A description of only spaces, which the hint below leaves out.
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("http://a"), QStringLiteral("A"),
        {}, QStringLiteral("ann"), QStringLiteral("  "));
    // Description with surrounding spaces and a visit count of 7, both shown in the hint.
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("b"), QStringLiteral("http://b"), QStringLiteral("A"),
        {}, QStringLiteral("ann"), QStringLiteral(" good one "), 7);
    Tjxqmr_main& w = enter();
    // With note hints off the hint holds only the address.
    EXPECT_EQ(w.gridHint, QStringLiteral("http://a"));
    w.view.showNoteHint = true;
    w.urlQuery->moveTo(0);
    w.urlQuery->moveTo(1);
    // Lines are joined with "\r": address, trimmed description, position C/T and visits NO, then
    // the Ctrl+click line.
    EXPECT_EQ(w.gridHint, QStringLiteral("http://b\rgood one\rDouble-click it to browse, C/T:2/2, NO:7\r"
                                         "Ctrl+click to select multi-bookmraks"));
    w.urlQuery->moveTo(0);
    // Row 0 has no description line, and its null visit count leaves "NO:" empty.
    EXPECT_EQ(w.gridHint, QStringLiteral("http://a\rDouble-click it to browse, C/T:1/2, NO:\r"
                                         "Ctrl+click to select multi-bookmraks"));
    // The row-0 hint holds two "\r" separators, and the tooltip holds two line breaks.
    EXPECT_EQ(w.myDBGrid->toolTip().count(u'\n'), 2);
}

TEST_F(Views, MarkedAndSubscribedRowsTakeTheirColours)
{
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("1 plain"), {}, QStringLiteral("AAA"));
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("2 marked"), {}, QStringLiteral("AA"), {true, false});
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("3 both"), {}, QStringLiteral("A"), {true, true});
    Tjxqmr_main& w = enter();
    // The expected colours show the low byte read as red: 0x000000FF gives red and 0x00008000
    // gives (0, 128, 0).
    w.view.markColour = 0x000000FFu;
    w.view.subscribeColour = 0x00008000u;
    w.ApplyViewSettings();
    const QAbstractItemModel* m = w.myDBGrid->model();
    EXPECT_EQ(m->index(0, UrlQueryModel::Title).data().toString(), QStringLiteral("1 plain"));
    // An unmarked row's rating uses the rating font colour.
    EXPECT_EQ(m->index(0, UrlQueryModel::Rating).data(Qt::ForegroundRole).value<QColor>(),
              ColorFromValue(w.view.ratingFont.colour));
    // A marked row's title takes the mark colour.
    EXPECT_EQ(m->index(1, UrlQueryModel::Title).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    // A row both marked and subscribed shows the subscribe colour in its rating column.
    EXPECT_EQ(m->index(2, UrlQueryModel::Rating).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 128, 0));
}

// Only rating and title are visible, with fixed widths, no headers, whole-row selection and no
// editing.
TEST_F(Views, GridShowsRatingAndTitleColumnsByDefault)
{
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("t"));
    Tjxqmr_main& w = enter();
    EXPECT_FALSE(w.myDBGrid->isColumnHidden(UrlQueryModel::Rating));
    EXPECT_FALSE(w.myDBGrid->isColumnHidden(UrlQueryModel::Title));
    EXPECT_TRUE(w.myDBGrid->isColumnHidden(UrlQueryModel::Content));
    EXPECT_TRUE(w.myDBGrid->isColumnHidden(UrlQueryModel::Description));
    EXPECT_EQ(w.myDBGrid->columnWidth(UrlQueryModel::Rating), 40);
    EXPECT_EQ(w.myDBGrid->columnWidth(UrlQueryModel::Title), 250);
    EXPECT_FALSE(w.myDBGrid->horizontalHeader()->isVisible());
    EXPECT_FALSE(w.myDBGrid->verticalHeader()->isVisible());
    EXPECT_EQ(w.myDBGrid->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(w.myDBGrid->editTriggers(), QAbstractItemView::NoEditTriggers);
    // rowSpacing 0, 1 and 2 give font pixel sizes 19, 16 and 14; the array is indexed by spacing.
    const int heights[] = {19, 16, 14};
    for (int spacing : {0, 1, 2}) {
        w.view.rowSpacing = spacing;
        w.ApplyViewSettings();
        EXPECT_EQ(w.myDBGrid->font().pixelSize(), heights[spacing]);
    }
}

// The address holds a non-ASCII letter and a query string to check it is dragged unchanged.
TEST_F(Views, DragStartsOnlyAfterTenPixelsAndOnlyWithAnAddress)
{
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("t"), QStringLiteral("https://example.org/ä?q=1"));
    Tjxqmr_main& w = enter();
    QStringList dragged;
    QPoint hotSpot;
    Qt::DropActions allowed;
    // Replaces the real drag loop with a recorder that returns a copy at once, so no drag session
    // runs.
    w.myDBGrid->runDrag = [&](QDrag* drag, Qt::DropActions actions) {
        dragged << drag->mimeData()->text();
        hotSpot = drag->hotSpot();
        allowed = actions;
        return Qt::CopyAction;
    };
    const QPoint start = w.myDBGrid->visualRect(w.myDBGrid->model()->index(0, UrlQueryModel::Title)).center();
    QTest::mousePress(w.myDBGrid->viewport(), Qt::LeftButton, {}, start);
    // 9 pixels on each axis stays below the threshold even though the diagonal passes 10.
    QMouseEvent nine(QEvent::MouseMove, start + QPoint(9, 9), w.myDBGrid->viewport()->mapToGlobal(start + QPoint(9, 9)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.myDBGrid->viewport(), &nine);
    EXPECT_TRUE(dragged.isEmpty());
    // 12 pixels with Ctrl held starts no drag.
    QMouseEvent withCtrl(QEvent::MouseMove, start + QPoint(0, 12), w.myDBGrid->viewport()->mapToGlobal(start),
                         Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    QCoreApplication::sendEvent(w.myDBGrid->viewport(), &withCtrl);
    EXPECT_TRUE(dragged.isEmpty());
    QMouseEvent ten(QEvent::MouseMove, start + QPoint(-10, 0), w.myDBGrid->viewport()->mapToGlobal(start), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.myDBGrid->viewport(), &ten);
    // 10 pixels on one axis starts a drag whose text is the address, with hot spot (16, 16) and
    // copying as the only action.
    EXPECT_EQ(dragged, QStringList{QStringLiteral("https://example.org/ä?q=1")});
    EXPECT_EQ(hotSpot, QPoint(16, 16));
    EXPECT_EQ(allowed, Qt::DropActions(Qt::CopyAction));
    QTest::mouseRelease(w.myDBGrid->viewport(), Qt::LeftButton, {}, start);

    // Without an address nothing is dragged.
    w.urlQuery->close();
    QTest::mousePress(w.myDBGrid->viewport(), Qt::LeftButton, {}, start);
    QCoreApplication::sendEvent(w.myDBGrid->viewport(), &ten);
    EXPECT_EQ(dragged.size(), 1);
}

TEST_F(Views, SortingReordersACategoryButNotAFixedOrderResult)
{
    // Two rows share the title "b", so the sorts have ties to handle.
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("b"), {}, QStringLiteral("A"));
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("a"), {}, QStringLiteral("A"));
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("c"), {}, QStringLiteral("AAA"));
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("b"), QStringLiteral("http://b2"),
        QStringLiteral("AA"));
    Tjxqmr_main& w = enter();
    EXPECT_EQ(listed(w),
              (QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b")}));
    // The field is chosen first and the order second; both are kept in w.sort.
    w.gridMenu->title->trigger();
    w.gridMenu->asc->trigger();
    EXPECT_EQ(w.sort.field, QStringLiteral("name"));
    EXPECT_EQ(w.sort.order, QStringLiteral("asc"));
    EXPECT_EQ(listed(w),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b"), QStringLiteral("c")}));
    // After resorting, the current row is back at the first record.
    EXPECT_EQ(w.urlQuery->recNo(), 1);

    // The duplicate search lists the two rows titled "b".
    w.myquery->searchKind = SearchKind::Duplicates;
    w.Tab95->setCurrentIndex(w.AddResultTab());
    const QStringList fixed = listed(w);
    EXPECT_EQ(fixed, (QStringList{QStringLiteral("b"), QStringLiteral("b")}));
    // Choosing a new sort on this result leaves its rows in place, yet the menu still records the
    // choice: the chosen field is checked and carries an icon, the others carry none.
    w.gridMenu->times->trigger();
    w.gridMenu->desc->trigger();
    EXPECT_EQ(listed(w), fixed);
    emit w.gridMenu->aboutToShow();
    EXPECT_TRUE(w.gridMenu->times->isChecked());
    EXPECT_FALSE(w.gridMenu->times->icon().isNull());
    EXPECT_TRUE(w.gridMenu->desc->isChecked());
    EXPECT_FALSE(w.gridMenu->title->isChecked());
    EXPECT_TRUE(w.gridMenu->title->icon().isNull());
}

// One marked and subscribed row lets the check below see the menu texts change to their undo
// forms.
TEST_F(Views, GridMenuHasEveryItemAndFollowsTheRowAndMode)
{
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("m"), {}, QStringLiteral("A"), {true, true});
    Tjxqmr_main& w = enter();
    QStringList top;
    // Separators become "-", other items "objectName|text", so order and captions are checked
    // together.
    for (QAction* a : w.gridMenu->actions())
        top << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + u'|' + a->text());
    EXPECT_EQ(
        top,
        (QStringList{QStringLiteral("grid_Browse|Browse Bookmark"), QStringLiteral("Sortby|Sort Bookmarks by"),
                     QStringLiteral("CloseSearchResult1|&Close Search Result"), QStringLiteral("-"),
                     QStringLiteral("grid_add|&Add  Bookmark"), QStringLiteral("grid_del|&Del  Bookmarks"),
                     QStringLiteral("grid_edit|&Edit Bookmark"), QStringLiteral("-"),
                     QStringLiteral("grid_marker|Mark  Bookmarks"), QStringLiteral("grid_dz|Sites Subscribe"),
                     QStringLiteral("-"), QStringLiteral("CutBookmark1|C&ut  Bookmarks"),
                     QStringLiteral("CopyBookmark1|C&opy Bookmarks"), QStringLiteral("PasteBookmark1|&Paste Bookmarks"),
                     QStringLiteral("SelectAll1|S&elect All Bookmark"), QStringLiteral("-"),
                     QStringLiteral("UtilitiesTools1|Utility  Tools"), QStringLiteral("grid_top|Always On Top"),
                     QStringLiteral("fill_menu|Show Filling Form Window")}));
    QStringList sortItems;
    // Each sort item carries a data value, checked together with its text.
    for (QAction* a : w.gridMenu->Sortby->menu()->actions())
        sortItems << (a->isSeparator() ? QStringLiteral("-") : a->text() + u'=' + a->data().toString());
    EXPECT_EQ(sortItems, (QStringList{QStringLiteral("Website Rating=31"), QStringLiteral("Title (Alphabetical)=32"),
                                      QStringLiteral("Times Website Visited=33"), QStringLiteral("-"),
                                      QStringLiteral("Ascending=34"), QStringLiteral("Descending=35")}));

    // The menu updates its items only when it is about to show.
    emit w.gridMenu->aboutToShow();
    EXPECT_EQ(w.gridMenu->grid_dz->text(), QStringLiteral("U&nsubscribe to Sites"));
    EXPECT_EQ(w.gridMenu->grid_marker->text(), QStringLiteral("Und&o Mark Bookmarks"));
    EXPECT_EQ(w.gridMenu->fill_menu->text(), QStringLiteral("Fill Form Window"));
    // In normal mode: Always On Top is hidden, Close Search Result is hidden while no result tab
    // exists, and Paste is shown but disabled while the paste buffer is empty.
    EXPECT_FALSE(w.gridMenu->grid_top->isVisible());
    EXPECT_FALSE(w.gridMenu->CloseSearchResult1->isVisible());
    EXPECT_TRUE(w.gridMenu->PasteBookmark1->isVisible());
    EXPECT_FALSE(w.gridMenu->PasteBookmark1->isEnabled());
    EXPECT_TRUE(w.gridMenu->menu_import->isEnabled());
    EXPECT_TRUE(w.gridMenu->rating->isChecked());
    EXPECT_TRUE(w.gridMenu->desc->isChecked());

    // Fill-form mode and a non-empty paste buffer change which items are shown.
    w.fillFormMode = true;
    w.pasteBuffer << 1;
    emit w.gridMenu->aboutToShow();
    EXPECT_EQ(w.gridMenu->fill_menu->text(), QStringLiteral("Restore Noraml Window"));
    EXPECT_TRUE(w.gridMenu->grid_top->isVisible());
    EXPECT_FALSE(w.gridMenu->grid_Browse->isVisible());
    EXPECT_FALSE(w.gridMenu->CutBookmark1->isVisible());
    EXPECT_FALSE(w.gridMenu->PasteBookmark1->isVisible());
    EXPECT_FALSE(w.gridMenu->menu_import->isEnabled());

    // The grid's "Always On Top" is the twin of the tool menu's.
    w.gridMenu->grid_top->trigger();
    EXPECT_TRUE(w.set_top->isChecked());
    EXPECT_TRUE(w.gridMenu->grid_top->isChecked());
}

}  // namespace

namespace {

// The whole window as a person sees it: tabs on top, the bar below them, then the grid.
// With VARNELO_SHOTS set to a folder, the picture is written there for a look.
TEST_F(Views, TabsBarAndGridStandInOrderAndFillTheWindow)
{
    // Seven categories with one row each make enough tabs to wrap; News also gets Daily, Sport and
    // Tech.
    for (const char* c : {"News", "Shopping", "Tom & Jerry", "Travel", "Work", "Music", "Science"})
        add(QString::fromLatin1(c), QStringLiteral("General"), QStringLiteral("Front page"));
    add(QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("The Morning Paper"), {},
        QStringLiteral("AAA"));
    add(QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("City Gazette (marked)"), {},
        QStringLiteral("AA"), {true, false});
    add(QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("World Report (subscribed)"), {},
        QStringLiteral("AA"), {false, true});
    add(QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("Weather"), {}, QStringLiteral("A"));
    add(QStringLiteral("News"), QStringLiteral("Sport"), QStringLiteral("Football"));
    add(QStringLiteral("News"), QStringLiteral("Tech"), QStringLiteral("Kernel News"));
    // Built by hand so it can be resized before it is shown and opened on the remembered place.
    Tjxqmr_main& w = createWindow();
    w.initialised = true;
    w.rememberedCategory = QStringLiteral("News");
    w.rememberedSubcategory = QStringLiteral("Daily");
    w.rememberedTitle = QStringLiteral("Weather");
    w.rememberedAddress = QStringLiteral("http://Weather");
    w.resize(318, 409);
    w.show();
    w.currentUser = QStringLiteral("ann");
    w.SetCommandsEnabled(true);
    w.FillCategoryTabs();
    w.SelectRememberedCategory();
    // Lets the pending layout and paint events run before geometry is measured.
    settle();

    // Taller than one tab button plus 4 pixels means the tabs wrapped onto more than one row.
    EXPECT_GT(w.Tab95->height(), w.Tab95->tabButton(0)->height() + 4);  // seven tabs wrap onto rows
    EXPECT_LT(w.Tab95->geometry().bottom(), w.PageScroller1->geometry().top());
    EXPECT_LT(w.PageScroller1->geometry().bottom(), w.myDBGrid->geometry().top());
    // The grid takes the rest of the window, down to the bottom of the layout's contents.
    EXPECT_EQ(w.myDBGrid->geometry().bottom(), w.layout()->contentsRect().bottom());
    // Weather, the remembered title, is the fourth of Daily's four rows.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("V2.06  Current/Total: 4/4 in DAILY"));

    // The screenshot is written only when the variable names a folder.
    const QString shots = qEnvironmentVariable("VARNELO_SHOTS");
    if (!shots.isEmpty())
        w.grab().save(shots + QStringLiteral("/session.png"));
}

}  // namespace
