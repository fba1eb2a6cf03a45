/*
 * Checks how the main window shows a user's bookmarks: category tabs, the subcategory bar, the
 * bookmark grid, the empty-collection hint, the tray menu, the search-result tab, sorting, the
 * window title used as a status line, grid hints, row colours, dragging and the grid's context
 * menu. The Views fixture opens the test database in SetUp; add inserts one bookmark with defaults
 * (user ann, rating "A") so a test names only what it varies, and tabs, bar and listed read back
 * tab captions, bar captions and grid titles. Rows are mostly added before a session is entered;
 * data changed later is picked up only after fillCategoryTabs and selectRememberedCategory, or
 * showSubcategory, read it again.
 */
#include "core/store/resultset.h"
#include "gui/app/mainwindow.h"
#include "gui/dialogs/nameinputdialog.h"
#include "gui/dialogs/searchdialog.h"
#include "gui/widgets/bookmarkgrid.h"
#include "gui/widgets/categorytabs.h"
#include "gui/widgets/emptylibraryhint.h"
#include "gui/widgets/gridmenu.h"
#include "gui/widgets/subcategorybar.h"
#include "gui/widgets/viewlook.h"
#include "support/bookmarkrow.h"
#include "support/windowfixture.h"

#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// Given in brace order as {marked, subscribed}; e.g. {true, false} is a marked row that is not
// subscribed.
struct Mark {
    bool marked = false;
    bool subscribed = false;
};

class Views : public WindowFixture {
protected:
    void SetUp() override
    {
        env.install();
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
    }

    // Rating defaults to "A" and user to ann; the address goes through AddressOf along with the
    // title, and visits stays an empty QVariant unless a count is given.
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
    MainWindow& enter(const QString& user = QStringLiteral("ann")) { return enterSession(user); }

    static QStringList tabs(const MainWindow& w)
    {
        QStringList out;
        for (int i = 0; i < CategoryTabsOf(w)->count(); ++i)
            out << CategoryTabsOf(w)->tabText(i);
        return out;
    }

    // Captions, not button texts, so an "&" appears once; every caption ends with a space, as the
    // expected lists show.
    static QStringList bar(const MainWindow& w)
    {
        QStringList out;
        for (int i = 0; i < SubcategoryBarOf(w)->count(); ++i)
            out << SubcategoryBarOf(w)->caption(SubcategoryBarOf(w)->button(i));
        return out;
    }

    // Reads the Title column for as many rows as the list reports, so it relies on the grid's
    // model and the list agreeing on the row count.
    static QStringList listed(const MainWindow& w)
    {
        QStringList out;
        for (int row = 0; row < BookmarkListOf(w)->recordCount(); ++row)
            out << BookmarkGridOf(w)->model()->index(row, BookmarkTableModel::Title).data().toString();
        return out;
    }

    Connection db;
};

// Tabs come out in ascending order regardless of insertion order, bob's "Zed" is left out, and the
// first tab ("Home") is selected, so only "x1" is listed.
TEST_F(Views, TabsAscendAndTheBarReadsAToZWithTheFirstPressed)
{
    add(QStringLiteral("Work"), QStringLiteral("b"), QStringLiteral("b1"));
    add(QStringLiteral("Work"), QStringLiteral("a"), QStringLiteral("a1"));
    add(QStringLiteral("Work"), QStringLiteral("c"), QStringLiteral("categoryBox"));
    add(QStringLiteral("Home"), QStringLiteral("x"), QStringLiteral("x1"));
    add(QStringLiteral("Tom & Jerry"), QStringLiteral("R&D"), QStringLiteral("t1"));
    add(QStringLiteral("Zed"), QStringLiteral("z"), QStringLiteral("other user's"), {}, QStringLiteral("A"), {},
        QStringLiteral("bob"));
    MainWindow& w = enter();
    EXPECT_EQ(tabs(w), (QStringList{QStringLiteral("Home"), QStringLiteral("Tom & Jerry"), QStringLiteral("Work")}));
    EXPECT_EQ(CategoryTabsOf(w)->currentIndex(), 0);
    EXPECT_EQ(listed(w), QStringList{QStringLiteral("x1")});

    CategoryTabsOf(w)->setCurrentIndex(2);  // as a click does
    // Bar buttons read a to z and the first one is pressed, so only its title "a1" is listed.
    EXPECT_EQ(bar(w), (QStringList{QStringLiteral("a "), QStringLiteral("b "), QStringLiteral("c ")}));
    EXPECT_TRUE(SubcategoryBarOf(w)->button(0)->isChecked());
    EXPECT_EQ(listed(w), QStringList{QStringLiteral("a1")});
    EXPECT_TRUE(SubcategoryBarOf(w)->isVisible());
    EXPECT_TRUE(BookmarkGridOf(w)->isVisible());

    // Captions made from data show "&" as itself.
    CategoryTabsOf(w)->setCurrentIndex(1);
    // A button's text doubles the "&" so it shows as itself rather than marking a keyboard
    // shortcut, while caption() gives back the plain name.
    EXPECT_EQ(CategoryTabsOf(w)->tabButton(1)->text(), QStringLiteral("Tom && Jerry"));
    EXPECT_EQ(SubcategoryBarOf(w)->button(0)->text(), QStringLiteral("R&&D "));

    // A click on another button shows that subcategory; exactly one stays pressed.
    CategoryTabsOf(w)->setCurrentIndex(2);
    // Button 2 is "c", whose only title is "categoryBox".
    QTest::mouseClick(SubcategoryBarOf(w)->button(2), Qt::LeftButton);
    EXPECT_EQ(listed(w), QStringList{QStringLiteral("categoryBox")});
    EXPECT_FALSE(SubcategoryBarOf(w)->button(0)->isChecked());
    EXPECT_EQ(SubcategoryBarOf(w)->leftmostPressed(), SubcategoryBarOf(w)->button(2));
}

TEST_F(Views, UserWithoutBookmarksSeesNoTabsBarOrGrid)
{
    MainWindow& w = enter(QStringLiteral("nobody"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("V2.06    No bookmark"));
    EXPECT_EQ(CategoryTabsOf(w)->count(), 0);
    EXPECT_FALSE(SubcategoryBarOf(w)->isVisible());
    EXPECT_FALSE(BookmarkGridOf(w)->isVisible());
}

// The first login of a new user leaves no blank grey window: one line says what to do, and
// its links run the add command and offer the imports.
TEST_F(Views, AnEmptyCollectionOffersAddingAndImporting)
{
    MainWindow& w = enter(QStringLiteral("nobody"));
    settle();
    auto* hint = PartOf<EmptyLibraryHint>(w, "emptyLibraryHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->text().contains(QStringLiteral("add a bookmark")));

    script.answerDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("bookmarkDialog"));
        return static_cast<int>(QDialog::Rejected);
    });
    // Emitting linkActivated stands in for a click on the add link; the scripted answer rejects
    // the bookmark dialog, and script.dialogs proves it was the only dialog shown.
    emit hint->linkActivated(QString::fromLatin1(EmptyLibraryHint::kAddLink));
    EXPECT_EQ(script.dialogs, std::vector<QString>{QStringLiteral("bookmarkDialog")});

    // The import link pops up a menu holding the HTML import entry; it is found by scanning the
    // action's associated objects for a visible menu, then hidden so it does not linger.
    emit hint->linkActivated(QString::fromLatin1(EmptyLibraryHint::kImportLink));
    QAction* importHtml = ToolActionOf(w, "importHtmlAction");
    ASSERT_NE(importHtml, nullptr);
    QMenu* offered = nullptr;
    for (QObject* o : importHtml->associatedObjects())
        if (auto* m = qobject_cast<QMenu*>(o); m && m->isVisible())
            offered = m;
    ASSERT_NE(offered, nullptr) << "the import entries are offered";
    EXPECT_TRUE(importHtml->isEnabled());
    offered->hide();

    // Once there are bookmarks the grid takes the hint's place; logged off, neither shows.
    add(QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("Paper"), {}, QStringLiteral("A"), {},
        QStringLiteral("nobody"));
    // The new row reaches the view only through this refill and reselection.
    w.library().fillCategoryTabs();
    w.library().selectRememberedCategory();
    EXPECT_FALSE(hint->isVisible());
    EXPECT_TRUE(BookmarkGridOf(w)->isVisible());
    // After clear, which leaves nobody logged in, the hint stays hidden too.
    w.library().clear();
    EXPECT_FALSE(hint->isVisible());
}

// With a hundred categories the tabs take a few rows and scroll; the grid keeps at least half
// the window, the window stays on the screen, and a tab chosen far down scrolls into sight.
TEST_F(Views, AHundredCategoriesLeaveTheGridHalfTheWindow)
{
    // The number is padded to three digits, e.g. "Category 007 Linux & Open Source", so text order
    // equals index order and index 99 is the last tab.
    for (int i = 0; i < 100; ++i)
        add(QStringLiteral("Category %1 Linux & Open Source").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Sub"),
            QStringLiteral("Title %1").arg(i));
    MainWindow& w = enter();
    settle();
    CategoryTabs* tabs = CategoryTabsOf(w);
    ASSERT_EQ(tabs->count(), 100);
    EXPECT_GE(BookmarkGridOf(w)->height(), w.height() / 2);
    EXPECT_LE(w.height(), w.screen()->availableGeometry().height());
    // The tab area may be at most kShownRows rows tall, counting each button's height plus 4
    // pixels per row, plus 4 more.
    EXPECT_LE(tabs->height(), CategoryTabs::kShownRows * (tabs->tabButton(0)->height() + 4) + 4);
    EXPECT_TRUE(SubcategoryBarOf(w)->isVisible());

    // Maps the button's top-left into the tab area's coordinates and checks that the whole button
    // lies inside the area's visible rectangle, so a button scrolled out of sight counts as not
    // shown.
    auto shown = [tabs](int index) {
        QToolButton* b = tabs->tabButton(index);
        const QRect onTabs(b->mapTo(tabs, QPoint(0, 0)), b->size());
        return tabs->rect().contains(onTabs);
    };
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(99));
    // A click on the button itself, rather than setCurrentIndex, must both select the category and
    // scroll its button into sight.
    tabs->tabButton(99)->click();
    EXPECT_EQ(tabs->currentIndex(), 99);
    EXPECT_TRUE(shown(99));
    EXPECT_EQ(listed(w), QStringList{QStringLiteral("Title 99")});

    // A window made taller than the screen is held to the screen.
    w.resize(w.width(), w.screen()->availableGeometry().height() * 2);
    EXPECT_LE(w.height(), w.screen()->availableGeometry().height());
}

// The title column, the last one shown, reaches the grid's right edge in a wide window.
TEST_F(Views, TheLastShownColumnFillsTheGridsWidth)
{
    add(QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("A title long enough to want more room"));
    MainWindow& w = enter();
    w.resize(760, 409);
    settle();
    BookmarkGrid* grid = BookmarkGridOf(w);
    QHeaderView* columns = grid->horizontalHeader();
    // Start plus width of the title column equal to the viewport's width means no gap is left at
    // the grid's right edge.
    EXPECT_EQ(columns->sectionViewportPosition(BookmarkTableModel::Title)
                  + columns->sectionSize(BookmarkTableModel::Title),
              grid->viewport()->width());
}

// A Hebrew or Arabic title reads from the right: it stands at the right of its cell, a Latin
// one at the left.
TEST_F(Views, RightToLeftTitlesStandAtTheRightOfTheirCell)
{
    add(QStringLiteral("World"), QStringLiteral("Wikis"), QStringLiteral("ויקיפדיה העברית"));
    add(QStringLiteral("World"), QStringLiteral("Wikis"), QStringLiteral("Wikipedia"));
    MainWindow& w = enter();
    w.resize(760, 409);
    settle();
    BookmarkGrid* grid = BookmarkGridOf(w);
    grid->clearSelection();
    settle();
    // Selection is cleared before grabbing so no highlight colours the cells being sampled.
    const QImage shown = grid->viewport()->grab().toImage();
    // Where in its cell the row's title begins, as a share of the cell's width.
    auto textStart = [&](const QString& title) {
        const int row = static_cast<int>(listed(w).indexOf(title));
        const QRect cell = grid->visualRect(grid->model()->index(row, BookmarkTableModel::Title));
        const QColor background = shown.pixelColor(cell.right() - 1, cell.center().y());
        for (int x = cell.left(); x < cell.right(); ++x)
            for (int y = cell.top() + 2; y < cell.bottom() - 2; ++y)
                if (shown.pixelColor(x, y) != background)
                    return double(x - cell.left()) / cell.width();
        return 1.0;
    };
    // Above 0.5 means the Hebrew text begins in the right half of its cell.
    EXPECT_GT(textStart(QStringLiteral("ויקיפדיה העברית")), 0.5);
    EXPECT_LT(textStart(QStringLiteral("Wikipedia")), 0.2);
}

TEST_F(Views, RememberedPlaceIsSelectedOnceAndThenForgotten)
{
    for (const char* t : {"one", "two", "three"})
        add(QStringLiteral("News"), QStringLiteral("Daily"), QString::fromLatin1(t));
    add(QStringLiteral("News"), QStringLiteral("Weekly"), QStringLiteral("w"));
    add(QStringLiteral("Art"), QStringLiteral("x"), QStringLiteral("x"));
    // The remembered place is filled in before enterSessionOf, because entering the session is
    // what selects it.
    MainWindow& w = createWindow();
    w.skipFirstStart();
    w.show();
    // Spaces around the name and a different letter case still find "News" while it is the only
    // match.
    w.library().remembered().category = QStringLiteral(" news ");
    w.library().remembered().subcategory = QStringLiteral("Daily");
    w.library().remembered().title = QStringLiteral("two");
    w.library().remembered().address = QStringLiteral("http://two");
    w.session().enterSessionOf(QStringLiteral("ann"));
    EXPECT_EQ(CategoryTabsOf(w)->tabText(CategoryTabsOf(w)->currentIndex()), QStringLiteral("News"));
    EXPECT_EQ(SubcategoryBarOf(w)->caption(SubcategoryBarOf(w)->leftmostPressed()), QStringLiteral("Daily "));
    EXPECT_EQ(BookmarkListOf(w)->text(QStringLiteral("name")), QStringLiteral("two"));
    EXPECT_EQ(BookmarkGridOf(w)->currentIndex().row(), BookmarkListOf(w)->currentRow());
    // Cleared once used, so a later refill does not jump back to that place.
    EXPECT_TRUE(w.library().remembered().category.isEmpty());
    EXPECT_TRUE(w.library().remembered().subcategory.isEmpty());

    // A remembered category that is gone selects the first tab.
    w.library().remembered().category = QStringLiteral("Gone");
    w.library().fillCategoryTabs();
    w.library().selectRememberedCategory();
    EXPECT_EQ(CategoryTabsOf(w)->currentIndex(), 0);

    // Names that differ only in letter case are two categories: the exact one is found first.
    add(QStringLiteral("news"), QStringLiteral("Daily"), QStringLiteral("lower"));
    w.library().fillCategoryTabs();
    ASSERT_EQ(tabs(w), (QStringList{QStringLiteral("Art"), QStringLiteral("News"), QStringLiteral("news")}));
    w.library().remembered().category = QStringLiteral("news");
    w.library().selectRememberedCategory();
    EXPECT_EQ(CategoryTabsOf(w)->currentIndex(), 2);
    w.library().remembered().category = QStringLiteral("NEWS");
    w.library().selectRememberedCategory();
    // "NEWS" matches neither name exactly, so it selects "News" at index 1, the first of the two
    // that match when letter case is ignored.
    EXPECT_EQ(CategoryTabsOf(w)->currentIndex(), 1);
}

// Every list of names reads alphabetically, case and accents aside: not "News" before "apps",
// nor "Écoles" after "zebra".
TEST_F(Views, TabsBarTrayAndTitleSortReadAlphabetically)
{
    const QStringList names = {QStringLiteral("News"),  QStringLiteral("apps"),   QStringLiteral("Écoles"),
                               QStringLiteral("zebra"), QStringLiteral("Zürich"), QStringLiteral("ábc"),
                               QStringLiteral("Abc")};
    const QStringList sorted = {QStringLiteral("Abc"),    QStringLiteral("ábc"),  QStringLiteral("apps"),
                                QStringLiteral("Écoles"), QStringLiteral("News"), QStringLiteral("zebra"),
                                QStringLiteral("Zürich")};
    QStringList descending = sorted;
    std::reverse(descending.begin(), descending.end());
    const QString filler = QStringLiteral("0");  // sorts before every letter
    for (const QString& name : names) {
        add(name, filler, filler);                                // a category of each name
        add(QStringLiteral("Abc"), name, filler);                 // a subcategory of each name
        add(QStringLiteral("Abc"), QStringLiteral("Abc"), name);  // a title of each name
    }
    // logIn goes through the login itself, which needs a row for ann in dl_table.
    ASSERT_TRUE(db.execute(QStringLiteral("insert into dl_table values ('ann', '')")).ok());
    MainWindow& w = logIn(QStringLiteral("ann"));  // a login draws the tray too
    EXPECT_EQ(tabs(w), sorted);
    // The first tab, "Abc", is selected; its bar holds the filler subcategory (from the "Abc"
    // category row added in the loop) followed by every name, each caption ending in a space.
    QStringList captions{filler + u' '};
    for (const QString& name : sorted)
        captions << name + u' ';
    EXPECT_EQ(bar(w), captions);

    // The tray lists categories and subcategories from the last name up, titles in the user's
    // order (by rating, then by title).
    const auto texts = [](const QMenu* menu) {
        QStringList out;
        for (const QAction* a : menu->actions())
            out << a->text();
        return out;
    };
    const QMenu* tray = PartOf<QMenu>(w, "trayMenu");
    ASSERT_GT(tray->actions().size(), sorted.size());
    EXPECT_EQ(texts(tray).mid(0, sorted.size()), descending);
    // Entry sorted.size() - 1 is "Abc", the last name in descending order, and its submenu holds
    // that category's subcategories.
    const QMenu* abc = tray->actions().at(sorted.size() - 1)->menu();
    ASSERT_NE(abc, nullptr);
    ASSERT_EQ(texts(abc), descending + QStringList{filler});
    QStringList trayTitles;
    // Entry sorted.size() - 1 of the submenu is subcategory "Abc", whose titles are the filler
    // plus every name; each caption has four characters before the title, dropped by mid(4).
    for (const QString& caption : texts(abc->actions().at(sorted.size() - 1)->menu()))
        trayTitles << caption.mid(4);
    // All ratings are "A", so the by-title order decides and the filler comes first.
    EXPECT_EQ(trayTitles, QStringList{filler} + sorted);

    // Button 0 is the filler subcategory, so button 1 is "Abc".
    QTest::mouseClick(SubcategoryBarOf(w)->button(1), Qt::LeftButton);  // "Abc"
    GridMenuOf(w)->sortByTitleAction->trigger();
    GridMenuOf(w)->ascendingAction->trigger();
    EXPECT_EQ(listed(w), QStringList{filler} + sorted);
    GridMenuOf(w)->descendingAction->trigger();
    EXPECT_EQ(listed(w), descending + QStringList{filler});
}

TEST_F(Views, RenamingOntoAnotherSubcategoryMergesThemAndTouchesNothingElse)
{
    // The apostrophes in the names have to survive the SQL the rename runs; the query below
    // doubles the quote to match them.
    add(QStringLiteral("O'Reilly"), QStringLiteral("it's"), QStringLiteral("1"));
    add(QStringLiteral("O'Reilly"), QStringLiteral("Books"), QStringLiteral("2"));
    add(QStringLiteral("Other"), QStringLiteral("it's"), QStringLiteral("3"));
    add(QStringLiteral("O'Reilly"), QStringLiteral("it's"), QStringLiteral("4"), {}, QStringLiteral("A"), {},
        QStringLiteral("bob"));
    MainWindow& w = enter();
    ASSERT_EQ(CategoryTabsOf(w)->tabText(0), QStringLiteral("O'Reilly"));
    ASSERT_EQ(bar(w), (QStringList{QStringLiteral("Books "), QStringLiteral("it's ")}));

    QToolButton* itsButton = SubcategoryBarOf(w)->button(1);
    script.answerDialog([](QDialog* d) {
        auto* diag = static_cast<NameInputDialog*>(d);
        EXPECT_EQ(diag->windowTitle(), QStringLiteral("Rename Subcategory"));
        EXPECT_EQ(diag->nameEdit->text(), QStringLiteral("it's"));
        // The padded name is taken as "Books", an existing subcategory, so the two subcategories
        // merge.
        diag->nameEdit->setText(QStringLiteral("  Books "));
        return static_cast<int>(QDialog::Accepted);
    });
    QTest::mouseClick(itsButton, Qt::RightButton);
    // The pressed button's caption changes at once; only the refill below turns the two buttons
    // into one holding both rows.
    EXPECT_EQ(SubcategoryBarOf(w)->caption(itsButton), QStringLiteral("Books "));

    w.library().fillCategoryTabs();
    w.library().selectRememberedCategory();
    EXPECT_EQ(bar(w), QStringList{QStringLiteral("Books ")});
    EXPECT_EQ(listed(w).size(), 2);
    ResultSet others(db);
    others.setStatement(QStringLiteral("select count(*) as n from my_address where child_name='it''s'"));
    ASSERT_TRUE(others.open().ok());
    EXPECT_EQ(others.integer(QStringLiteral("n")), 2);  // the other category and the other user
}

// The text typed into the rename dialog and the result the dialog returns.
struct RenameCase {
    const char* typed;
    int accepted;
};

class RenameThatChangesNothing : public Views, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(RenameThatChangesNothing, LeavesNameAndRowsAsTheyWere)
{
    add(QStringLiteral("C"), QStringLiteral("News"), QStringLiteral("1"));
    MainWindow& w = enter();
    const RenameCase c = GetParam();
    script.answerDialog([c](QDialog* d) {
        static_cast<NameInputDialog*>(d)->nameEdit->setText(QString::fromUtf8(c.typed));
        return c.accepted;
    });
    QTest::mouseClick(SubcategoryBarOf(w)->button(0), Qt::RightButton);
    EXPECT_EQ(bar(w), QStringList{QStringLiteral("News ")});
    w.library().fillCategoryTabs();
    w.library().selectRememberedCategory();
    EXPECT_EQ(bar(w), QStringList{QStringLiteral("News ")});
}

// A blank name, a change of letter case only, and a rejected dialog: each leaves the bar reading
// "News " both right after the rename and after a refill.
INSTANTIATE_TEST_SUITE_P(Cases, RenameThatChangesNothing,
                         ::testing::Values(RenameCase{"   ", QDialog::Accepted}, RenameCase{"NEWS", QDialog::Accepted},
                                           RenameCase{"Sport", QDialog::Rejected}));

TEST_F(Views, ACategoryCalledSearchResultIsAnOrdinaryCategory)
{
    // A real category with the result tab's name; resultTabIndex of -1 shows it is not taken for
    // the result tab.
    add(QStringLiteral("Search Result"), QStringLiteral("kept"), QStringLiteral("reachable"));
    add(QStringLiteral("Zoo"), QStringLiteral("z"), QStringLiteral("zebra"), {}, QStringLiteral("A"), {true, false});
    MainWindow& w = enter();
    EXPECT_EQ(tabs(w).first(), QStringLiteral("Search Result"));
    EXPECT_EQ(w.library().resultTabIndex(), -1);
    EXPECT_TRUE(SubcategoryBarOf(w)->isVisible());
    EXPECT_EQ(listed(w), QStringList{QStringLiteral("reachable")});

    // The real result tab stands after it and shows the last search.
    w.commandContext().lastSearch().kind = SearchKind::Special;
    w.commandContext().lastSearch().inputs.special = SpecialChoice::Marked;
    const int result = w.library().addResultTab();
    EXPECT_EQ(result, 2);
    CategoryTabsOf(w)->setCurrentIndex(result);
    EXPECT_FALSE(SubcategoryBarOf(w)->isVisible());
    EXPECT_EQ(listed(w), QStringList{QStringLiteral("zebra")});
    EXPECT_EQ(w.windowTitle(), QStringLiteral("V2.06  Current/Total: 1/1 in SEARCH RESULT"));

    // Another tab keeps the result tab; closing it while a category shows keeps that category.
    CategoryTabsOf(w)->setCurrentIndex(1);
    EXPECT_EQ(w.library().resultTabIndex(), 2);
    // The close command from the grid menu; the tool action is used further down, so both paths
    // are covered.
    GridMenuOf(w)->closeResultAction->trigger();
    EXPECT_EQ(w.library().resultTabIndex(), -1);
    EXPECT_EQ(CategoryTabsOf(w)->currentIndex(), 1);
    EXPECT_EQ(listed(w), QStringList{QStringLiteral("zebra")});

    // Closing the selected result tab goes back to the first category.
    CategoryTabsOf(w)->setCurrentIndex(w.library().addResultTab());
    ToolActionOf(w, "closeResultAction")->trigger();
    EXPECT_EQ(CategoryTabsOf(w)->currentIndex(), 0);
    EXPECT_EQ(listed(w), QStringList{QStringLiteral("reachable")});
}

TEST_F(Views, StatusLineCountsRowsOfTheSubcategoryInUpperCase)
{
    for (int i = 1; i <= 12; ++i)
        add(QStringLiteral("C"), QStringLiteral("News é"), QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0')));
    MainWindow& w = enter();
    // moveTo takes a zero-based row, so row 2 shows as 3 of 12.
    BookmarkListOf(w)->moveTo(2);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("V2.06  Current/Total: 3/12 in NEWS é"));
    EXPECT_EQ(BookmarkGridOf(w)->currentIndex().row(), 2);
    // A click in the grid moves the list and the status line with it.
    const QRect row5 = BookmarkGridOf(w)->visualRect(BookmarkGridOf(w)->model()->index(4, BookmarkTableModel::Title));
    // The click lands on the centre of row 4's title cell, which is record 5 counting from one.
    QTest::mouseClick(BookmarkGridOf(w)->viewport(), Qt::LeftButton, {}, row5.center());
    EXPECT_EQ(BookmarkListOf(w)->recNo(), 5);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("V2.06  Current/Total: 5/12 in NEWS é"));
    EXPECT_TRUE(PartOf<QToolButton>(w, "deleteButton")->isEnabled());
    EXPECT_TRUE(PartOf<QToolButton>(w, "editButton")->isEnabled());
    EXPECT_TRUE(PartOf<QToolButton>(w, "searchButton")->isEnabled());
    EXPECT_TRUE(ToolActionOf(w, "categoryEditorAction")->isEnabled());
    EXPECT_TRUE(GridMenuOf(w)->subscribeAction->isEnabled());
    EXPECT_TRUE(GridMenuOf(w)->deleteAction->isEnabled());
}

TEST_F(Views, EmptyListDisablesItsCommandsAndKeepsTheCaption)
{
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("only"));
    MainWindow& w = enter();
    const QString caption = w.windowTitle();
    // The rows are deleted behind the window's back; showSubcategory reads again and finds none,
    // yet the caption stays as it was.
    ASSERT_TRUE(db.execute(QStringLiteral("delete from my_address")).ok());
    w.library().showSubcategory();
    EXPECT_EQ(BookmarkListOf(w)->recordCount(), 0);
    EXPECT_EQ(w.windowTitle(), caption);
    for (QToolButton* b : {PartOf<QToolButton>(w, "deleteButton"), PartOf<QToolButton>(w, "editButton"),
                           PartOf<QToolButton>(w, "searchButton")})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(ToolActionOf(w, "categoryEditorAction")->isEnabled());
    EXPECT_FALSE(GridMenuOf(w)->subscribeAction->isEnabled());
    EXPECT_FALSE(GridMenuOf(w)->editAction->isEnabled());
    EXPECT_TRUE(GridMenuOf(w)->addBookmarkAction->isEnabled());
}

TEST_F(Views, HintShowsAddressDescriptionAndCounters)
{
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("http://a"), QStringLiteral("A"),
        {}, QStringLiteral("ann"), QStringLiteral("  "));
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("b"), QStringLiteral("http://b"), QStringLiteral("A"),
        {}, QStringLiteral("ann"), QStringLiteral(" good one "), 7);
    MainWindow& w = enter();
    // With note hints off, the hint is only the address.
    EXPECT_EQ(w.library().gridHint(), QStringLiteral("http://a"));
    w.library().view().showNoteHint = true;
    // Moving off the row and back makes the grid build its hint again with the new setting.
    BookmarkListOf(w)->moveTo(0);
    BookmarkListOf(w)->moveTo(1);
    // The lines are separated by "\r": address, trimmed description, then the counters for
    // current/total and visit count; row a below has a blank description, so that line is left
    // out, and no visit count, so NO is followed by nothing.
    EXPECT_EQ(w.library().gridHint(), QStringLiteral("http://b\rgood one\rDouble-click it to browse, C/T:2/2, NO:7\r"
                                                     "Ctrl+click to select multi-bookmraks"));
    BookmarkListOf(w)->moveTo(0);
    EXPECT_EQ(w.library().gridHint(), QStringLiteral("http://a\rDouble-click it to browse, C/T:1/2, NO:\r"
                                                     "Ctrl+click to select multi-bookmraks"));
    // The tooltip holds the three-line hint of row a, so it has two line breaks.
    EXPECT_EQ(BookmarkGridOf(w)->toolTip().count(u'\n'), 2);
}

TEST_F(Views, MarkedAndSubscribedRowsTakeTheirColours)
{
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("1 plain"), {}, QStringLiteral("AAA"));
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("2 marked"), {}, QStringLiteral("AA"), {true, false});
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("3 both"), {}, QStringLiteral("A"), {true, true});
    MainWindow& w = enter();
    // The colours take effect in the grid only once applyViewSettings runs.
    w.library().view().markColour = 0x000000FFu;
    w.library().view().subscribeColour = 0x00008000u;
    w.applyViewSettings();
    const QAbstractItemModel* m = BookmarkGridOf(w)->model();
    EXPECT_EQ(m->index(0, BookmarkTableModel::Title).data().toString(), QStringLiteral("1 plain"));
    // A plain row's rating uses the rating font's colour, a marked row's title the mark colour,
    // and a row both marked and subscribed shows the subscribe colour in its rating.
    EXPECT_EQ(m->index(0, BookmarkTableModel::Rating).data(Qt::ForegroundRole).value<QColor>(),
              ColorFromValue(w.library().view().ratingFont.colour));
    EXPECT_EQ(m->index(1, BookmarkTableModel::Title).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(m->index(2, BookmarkTableModel::Rating).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 128, 0));
}

TEST_F(Views, GridShowsRatingAndTitleColumnsByDefault)
{
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("t"));
    MainWindow& w = enter();
    EXPECT_FALSE(BookmarkGridOf(w)->isColumnHidden(BookmarkTableModel::Rating));
    EXPECT_FALSE(BookmarkGridOf(w)->isColumnHidden(BookmarkTableModel::Title));
    EXPECT_TRUE(BookmarkGridOf(w)->isColumnHidden(BookmarkTableModel::Content));
    EXPECT_TRUE(BookmarkGridOf(w)->isColumnHidden(BookmarkTableModel::Description));
    EXPECT_EQ(BookmarkGridOf(w)->columnWidth(BookmarkTableModel::Rating), 40);
    // The title, the last column shown, takes at least its width and the rest of the grid.
    EXPECT_GE(BookmarkGridOf(w)->columnWidth(BookmarkTableModel::Title), 250);
    // The title column takes whatever width the 40-pixel rating column leaves in the viewport.
    EXPECT_EQ(BookmarkGridOf(w)->columnWidth(BookmarkTableModel::Rating)
                  + BookmarkGridOf(w)->columnWidth(BookmarkTableModel::Title),
              BookmarkGridOf(w)->viewport()->width());
    EXPECT_FALSE(BookmarkGridOf(w)->horizontalHeader()->isVisible());
    EXPECT_FALSE(BookmarkGridOf(w)->verticalHeader()->isVisible());
    EXPECT_EQ(BookmarkGridOf(w)->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(BookmarkGridOf(w)->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Spacing 0, 1 and 2 give font pixel sizes 19, 16 and 14; the settings are applied again after
    // each change.
    const int heights[] = {19, 16, 14};
    for (int spacing : {0, 1, 2}) {
        w.library().view().rowSpacing = spacing;
        w.applyViewSettings();
        EXPECT_EQ(BookmarkGridOf(w)->font().pixelSize(), heights[spacing]);
    }
}

TEST_F(Views, DragStartsOnlyAfterTenPixelsAndOnlyWithAnAddress)
{
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("t"), QStringLiteral("https://example.org/ä?q=1"));
    MainWindow& w = enter();
    QStringList dragged;
    QPoint hotSpot;
    Qt::DropActions allowed;
    // Replacing runDrag keeps a real drag loop from starting; it records the dragged text, hot
    // spot and allowed actions and reports a copy.
    BookmarkGridOf(w)->runDrag = [&](QDrag* drag, Qt::DropActions actions) {
        dragged << drag->mimeData()->text();
        hotSpot = drag->hotSpot();
        allowed = actions;
        return Qt::CopyAction;
    };
    const QPoint start =
        BookmarkGridOf(w)->visualRect(BookmarkGridOf(w)->model()->index(0, BookmarkTableModel::Title)).center();
    QTest::mousePress(BookmarkGridOf(w)->viewport(), Qt::LeftButton, {}, start);
    // A move of 9 on each axis starts nothing, so the ten-pixel rule does not go by the diagonal
    // distance.
    QMouseEvent nine(QEvent::MouseMove, start + QPoint(9, 9),
                     BookmarkGridOf(w)->viewport()->mapToGlobal(start + QPoint(9, 9)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(BookmarkGridOf(w)->viewport(), &nine);
    EXPECT_TRUE(dragged.isEmpty());
    // With Ctrl held, a move of 12 still starts no drag.
    QMouseEvent withCtrl(QEvent::MouseMove, start + QPoint(0, 12), BookmarkGridOf(w)->viewport()->mapToGlobal(start),
                         Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    QCoreApplication::sendEvent(BookmarkGridOf(w)->viewport(), &withCtrl);
    EXPECT_TRUE(dragged.isEmpty());
    // A move of 10 along one axis starts the drag, carrying the address as text, a hot spot of
    // (16, 16) and copy as the only allowed action.
    QMouseEvent ten(QEvent::MouseMove, start + QPoint(-10, 0), BookmarkGridOf(w)->viewport()->mapToGlobal(start),
                    Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(BookmarkGridOf(w)->viewport(), &ten);
    EXPECT_EQ(dragged, QStringList{QStringLiteral("https://example.org/ä?q=1")});
    EXPECT_EQ(hotSpot, QPoint(16, 16));
    EXPECT_EQ(allowed, Qt::DropActions(Qt::CopyAction));
    QTest::mouseRelease(BookmarkGridOf(w)->viewport(), Qt::LeftButton, {}, start);

    // Without an address nothing is dragged.
    BookmarkListOf(w)->close();
    QTest::mousePress(BookmarkGridOf(w)->viewport(), Qt::LeftButton, {}, start);
    QCoreApplication::sendEvent(BookmarkGridOf(w)->viewport(), &ten);
    EXPECT_EQ(dragged.size(), 1);
}

TEST_F(Views, SortingReordersACategoryButNotAFixedOrderResult)
{
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("b"), {}, QStringLiteral("A"));
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("a"), {}, QStringLiteral("A"));
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("c"), {}, QStringLiteral("AAA"));
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("b"), QStringLiteral("http://b2"),
        QStringLiteral("AA"));
    MainWindow& w = enter();
    // By default the highest rating comes first and equal ratings go by title: "c" (AAA), the "b"
    // rated AA, then "a" and the other "b" (both A).
    EXPECT_EQ(listed(w),
              (QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b")}));
    GridMenuOf(w)->sortByTitleAction->trigger();
    GridMenuOf(w)->ascendingAction->trigger();
    EXPECT_EQ(w.library().sort().field, QStringLiteral("name"));
    EXPECT_EQ(w.library().sort().order, QStringLiteral("asc"));
    EXPECT_EQ(listed(w),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b"), QStringLiteral("c")}));
    // After sorting, the current record is the first one.
    EXPECT_EQ(BookmarkListOf(w)->recNo(), 1);

    // A duplicates search lists the two "b" rows in a fixed order that the sort commands leave
    // alone, while the menu still checks the chosen field and order.
    w.commandContext().lastSearch().kind = SearchKind::Duplicates;
    CategoryTabsOf(w)->setCurrentIndex(w.library().addResultTab());
    const QStringList fixed = listed(w);
    EXPECT_EQ(fixed, (QStringList{QStringLiteral("b"), QStringLiteral("b")}));
    GridMenuOf(w)->sortByVisitsAction->trigger();
    GridMenuOf(w)->descendingAction->trigger();
    EXPECT_EQ(listed(w), fixed);
    emit GridMenuOf(w)->aboutToShow();
    EXPECT_TRUE(GridMenuOf(w)->sortByVisitsAction->isChecked());
    EXPECT_FALSE(GridMenuOf(w)->sortByVisitsAction->icon().isNull());
    EXPECT_TRUE(GridMenuOf(w)->descendingAction->isChecked());
    EXPECT_FALSE(GridMenuOf(w)->sortByTitleAction->isChecked());
    EXPECT_TRUE(GridMenuOf(w)->sortByTitleAction->icon().isNull());
}

TEST_F(Views, TheRatingEntrySortsByRatingAgain)
{
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("x"), {}, QStringLiteral("AAA"));
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("y"), {}, QStringLiteral("A"));
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("z"), {}, QStringLiteral("AA"));
    MainWindow& w = enter();
    GridMenuOf(w)->ascendingAction->trigger();
    GridMenuOf(w)->sortByTitleAction->trigger();
    // Ascending is chosen first and then the title field, so the titles read x, y, z.
    ASSERT_EQ(listed(w), (QStringList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}));
    GridMenuOf(w)->sortByRatingAction->trigger();
    EXPECT_EQ(w.library().sort().field, QStringLiteral("mylevel"));
    // The ascending order is kept, so ratings go A, AA, AAA, which is y, z, x.
    EXPECT_EQ(listed(w), (QStringList{QStringLiteral("y"), QStringLiteral("z"), QStringLiteral("x")}));
}

TEST_F(Views, GridMenuHasEveryItemAndFollowsTheRowAndMode)
{
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("m"), {}, QStringLiteral("A"), {true, true});
    MainWindow& w = enter();
    QStringList top;
    for (QAction* a : GridMenuOf(w)->actions())
        top << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // Separators are read as "-"; the spacing and ampersands inside the texts are part of what is
    // checked.
    EXPECT_EQ(
        top, (QStringList{QStringLiteral("Browse Bookmark"), QStringLiteral("Sort Bookmarks by"),
                          QStringLiteral("&Close Search Result"), QStringLiteral("-"), QStringLiteral("&Add  Bookmark"),
                          QStringLiteral("&Del  Bookmarks"), QStringLiteral("&Edit Bookmark"), QStringLiteral("-"),
                          QStringLiteral("Mark  Bookmarks"), QStringLiteral("Sites Subscribe"), QStringLiteral("-"),
                          QStringLiteral("C&ut  Bookmarks"), QStringLiteral("C&opy Bookmarks"),
                          QStringLiteral("&Paste Bookmarks"), QStringLiteral("S&elect All Bookmark"),
                          QStringLiteral("-"), QStringLiteral("Utility  Tools"), QStringLiteral("Always On Top"),
                          QStringLiteral("Show Filling Form Window")}));
    QStringList sortItems;
    for (QAction* a : GridMenuOf(w)->sortMenuAction->menu()->actions())
        sortItems << (a->isSeparator() ? QStringLiteral("-") : a->text() + u'=' + a->data().toString());
    // Each sort entry shows its data value after "=".
    EXPECT_EQ(sortItems, (QStringList{QStringLiteral("Website Rating=31"), QStringLiteral("Title (Alphabetical)=32"),
                                      QStringLiteral("Times Website Visited=33"), QStringLiteral("-"),
                                      QStringLiteral("Ascending=34"), QStringLiteral("Descending=35")}));

    emit GridMenuOf(w)->aboutToShow();
    // The only row is both marked and subscribed, so both entries offer to undo.
    EXPECT_EQ(GridMenuOf(w)->subscribeAction->text(), QStringLiteral("U&nsubscribe to Sites"));
    EXPECT_EQ(GridMenuOf(w)->markAction->text(), QStringLiteral("Und&o Mark Bookmarks"));
    EXPECT_EQ(GridMenuOf(w)->fillFormAction->text(), QStringLiteral("Fill Form Window"));
    EXPECT_FALSE(GridMenuOf(w)->alwaysOnTopAction->isVisible());
    EXPECT_FALSE(GridMenuOf(w)->closeResultAction->isVisible());
    EXPECT_TRUE(GridMenuOf(w)->pasteAction->isVisible());
    EXPECT_FALSE(GridMenuOf(w)->pasteAction->isEnabled());
    EXPECT_TRUE(GridMenuOf(w)->importTextHereAction->isEnabled());
    EXPECT_TRUE(GridMenuOf(w)->sortByRatingAction->isChecked());
    EXPECT_TRUE(GridMenuOf(w)->descendingAction->isChecked());

    GridMenuOf(w)->fillFormAction->trigger();
    // Cut fills the paste buffer, yet fill-form mode hides paste, as the checks below show.
    GridMenuOf(w)->cutAction->trigger();  // something to paste
    emit GridMenuOf(w)->aboutToShow();
    EXPECT_EQ(GridMenuOf(w)->fillFormAction->text(), QStringLiteral("Restore Noraml Window"));
    EXPECT_TRUE(GridMenuOf(w)->alwaysOnTopAction->isVisible());
    EXPECT_FALSE(GridMenuOf(w)->browseMenuAction->isVisible());
    EXPECT_FALSE(GridMenuOf(w)->cutAction->isVisible());
    EXPECT_FALSE(GridMenuOf(w)->pasteAction->isVisible());
    EXPECT_FALSE(GridMenuOf(w)->importTextHereAction->isEnabled());

    // The fill-form window stays on top; the grid's "Always On Top" is the twin of the tool menu's.
    EXPECT_TRUE(GridMenuOf(w)->alwaysOnTopAction->isChecked());
    // Triggering the grid menu's entry unchecks both it and the tool menu's entry.
    GridMenuOf(w)->alwaysOnTopAction->trigger();
    EXPECT_FALSE(ToolActionOf(w, "alwaysOnTopAction")->isChecked());
    EXPECT_FALSE(GridMenuOf(w)->alwaysOnTopAction->isChecked());
}

}  // namespace

namespace {

// The whole window as a person sees it: tabs on top, the bar below them, then the grid.
// With VARNELO_SHOTS set to a folder, the picture is written there for a look.
TEST_F(Views, TabsBarAndGridStandInOrderAndFillTheWindow)
{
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
    MainWindow& w = createWindow();
    w.skipFirstStart();
    // The remembered place makes the session open on News / Daily with "Weather" current.
    w.library().remembered().category = QStringLiteral("News");
    w.library().remembered().subcategory = QStringLiteral("Daily");
    w.library().remembered().title = QStringLiteral("Weather");
    w.library().remembered().address = QStringLiteral("http://Weather");
    w.resize(318, 409);
    w.show();
    w.session().enterSessionOf(QStringLiteral("ann"));
    settle();

    // Seven tabs do not fit on one row of a 318-pixel window, so the tab area is taller than a
    // single row.
    EXPECT_GT(CategoryTabsOf(w)->height(), CategoryTabsOf(w)->tabButton(0)->height() + 4);  // seven tabs wrap onto rows
    EXPECT_LT(CategoryTabsOf(w)->geometry().bottom(), SubcategoryBarOf(w)->geometry().top());
    EXPECT_LT(SubcategoryBarOf(w)->geometry().bottom(), BookmarkGridOf(w)->geometry().top());
    // The grid reaches the bottom of the layout's contents, so nothing is left empty below it.
    EXPECT_EQ(BookmarkGridOf(w)->geometry().bottom(), w.layout()->contentsRect().bottom());
    // Daily lists AAA, AA, AA and then A, so "Weather", rated A, is record 4 of 4.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("V2.06  Current/Total: 4/4 in DAILY"));

    // The picture is written only when the variable is set; otherwise the test only checks the
    // layout.
    const QString shots = qEnvironmentVariable("VARNELO_SHOTS");
    if (!shots.isEmpty())
        w.grab().save(shots + QStringLiteral("/session.png"));
}

}  // namespace
