/*
 * Checks the tray menu that TrayController keeps for a logged-in MainWindow, driving it as a user
 * would. A login draws the menu, buttons are clicked through QTest, and scripted dialog and
 * message answers stand in for the user. Bookmark rows are written straight into my_address before
 * the login that must see them. The tests cover the menu's order, captions and commands, and
 * drawing in idle time: rebuildInIdleTime adds the categories over event-loop turns while
 * drawing() is true. Opening the menu, a synchronous rebuild, a new drawing or a failure each
 * settle what is finally shown.
 */
#include "gui/app/mainwindow.h"

#include "core/bookmarks/traytree.h"
#include "core/store/resultset.h"
#include "gui/mainwindow/traycontroller.h"
#include "gui/widgets/titlestrip.h"
#include "support/windowfixture.h"

#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace varnelo;
using namespace varnelo::test;

namespace {

class Tray : public WindowFixture {
protected:
    void SetUp() override
    {
        env.install();
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
        // Before any login, ann gets a dl_table row whose second column is empty.
        ASSERT_TRUE(db.execute(QStringLiteral("insert into dl_table values ('ann', '')")).ok());
    }

    void add(const QString& category, const QString& sub, const QString& title, const char* rating = "A")
    {
        const QVariantMap values{{QStringLiteral("c"), category},
                                 {QStringLiteral("s"), sub},
                                 {QStringLiteral("t"), title},
                                 {QStringLiteral("r"), QString::fromLatin1(rating)},
                                 {QStringLiteral("a"), QString(QStringLiteral("https://") + title)}};
        ASSERT_TRUE(db.execute(QStringLiteral("insert into my_address (user, main_name, child_name, name, address, "
                                              "mylevel) values ('ann', :c, :s, :t, :a, :r)"),
                               values)
                        .ok());
    }

    // A login draws the tray menu.
    MainWindow& enter() { return logIn(QStringLiteral("ann")); }

    // Finds the menu by object name, so every helper below fails on a null pointer if no menu
    // named trayMenu exists.
    static QMenu* trayMenu(const MainWindow& w) { return w.findChild<QMenu*>(QStringLiteral("trayMenu")); }

    // The tray menu's entry of that caption, read without its shortcut mark.
    static QAction* entry(const MainWindow& w, const QString& caption)
    {
        for (QAction* a : trayMenu(w)->actions())
            if (a->text().remove(u'&') == caption)
                return a;
        return nullptr;
    }

    static QStringList captions(const QMenu* menu)
    {
        QStringList out;
        // Separators read as "-" so their places are compared along with the captions.
        for (const QAction* a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }

    // The whole menu as a person would walk it: every caption, submenus indented below theirs.
    static QStringList walk(const QMenu* menu, const QString& indent = {})
    {
        QStringList out;
        for (const QAction* a : menu->actions()) {
            // Without the access key the hide/show entry gains when the menu opens.
            out << indent + (a->isSeparator() ? QStringLiteral("-") : QString(a->text()).remove(u'&'));
            if (a->menu())
                out << walk(a->menu(), indent + QStringLiteral("  "));
        }
        return out;
    }

    // Three categories of two subcategories, so that drawing a category at a time has steps.
    void addThreeCategories()
    {
        // Makes twelve rows, 3 categories × 2 subcategories × 2 titles, each title unique, such as
        // "Beta two y".
        for (const char* category : {"Alpha", "Beta", "Gamma"})
            for (const char* sub : {"one", "two"})
                for (const char* title : {"x", "y"})
                    add(QString::fromLatin1(category), QString::fromLatin1(sub),
                        QStringLiteral("%1 %2 %3")
                            .arg(QLatin1String(category), QLatin1String(sub), QLatin1String(title)));
    }

    // Shares the window's database file, so seeding, inspecting or renaming tables here is seen by
    // the window.
    Connection db;
};

TEST_F(Tray, UserWithoutBookmarksHasAnEmptyMenu)
{
    MainWindow& w = enter();
    EXPECT_TRUE(PartOf<QMenu>(w, "trayMenu")->actions().isEmpty());
}

TEST_F(Tray, CategoriesDescendAboveTheEightFixedEntries)
{
    // Inserted out of order, so the expected list shows categories sorted descending, with R&D's
    // ampersand doubled to show literally.
    for (const char* c : {"Blogs", "News", "Work", "R&D"})
        add(QString::fromLatin1(c), QStringLiteral("s"), QStringLiteral("t"));
    add(QStringLiteral("News"), QStringLiteral("a"), QStringLiteral("t2"));
    MainWindow& w = enter();
    EXPECT_EQ(
        captions(PartOf<QMenu>(w, "trayMenu")),
        (QStringList{QStringLiteral("Work"), QStringLiteral("R&&D"), QStringLiteral("News"), QStringLiteral("Blogs"),
                     QStringLiteral("-"), QStringLiteral("Search Result"), QStringLiteral("Search Bookmark"),
                     QStringLiteral("Browse Bookmarks Marked"), QStringLiteral("Browse Bookmarks Subscribed"),
                     QStringLiteral("-"), QStringLiteral("Hide Main Window"), QStringLiteral("Exit")}));
    // The third entry is News, whose subcategories also run descending.
    const QMenu* news = PartOf<QMenu>(w, "trayMenu")->actions().at(2)->menu();
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(captions(news), (QStringList{QStringLiteral("s"), QStringLiteral("a")}));
    EXPECT_TRUE(TraySearchResultOf(w)->actions().isEmpty());
}

TEST_F(Tray, SubcategoryShowsTheFirstEntriesInTheUsersOrderCutToWidth)
{
    // Only the last of 25 rows is rated AAA, so the submenu shows both its cap of 20 and that
    // rating comes before insertion order.
    for (int i = 0; i < 25; ++i)
        add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("title %1").arg(i, 2, 10, QLatin1Char('0')),
            i == 24 ? "AAA" : "A");
    add(QStringLiteral("C"), QStringLiteral("T"), QStringLiteral("abcdefghijklmnopqrstuvwxyz0123"), "AA");
    MainWindow& w = enter();
    const QMenu* category = PartOf<QMenu>(w, "trayMenu")->actions().at(0)->menu();
    // T sorts before S, so S is the category's second submenu.
    const QMenu* s = category->actions().at(1)->menu();
    ASSERT_EQ(s->actions().size(), 20);
    EXPECT_EQ(s->actions().at(0)->text(), QStringLiteral("AAA title 24"));  // by rating, highest first
    EXPECT_EQ(s->actions().at(1)->text(), QStringLiteral("A   title 00"));

    w.library().view().trayTitleWidth = 15;
    pickUser(QStringLiteral("ann"));  // the next login draws the menu at the new width
    const QMenu* t = PartOf<QMenu>(w, "trayMenu")->actions().at(0)->menu()->actions().at(0)->menu();
    // Worked: "AA  " takes 4 of the 15 characters, leaving 11 of the title.
    EXPECT_EQ(t->actions().at(0)->text(), QStringLiteral("AA  abcdefghijk"));
    EXPECT_EQ(TrayResultCaption(QStringLiteral("A"), QStringLiteral("x"), 40), QStringLiteral("A   x"));
    // An empty rating leaves the result caption a single space before the title, but the bookmark
    // caption pads it to four.
    EXPECT_EQ(TrayResultCaption(QString(), QStringLiteral("x"), 40), QStringLiteral(" x"));
    EXPECT_EQ(TrayBookmarkCaption(QString(), QStringLiteral("x"), 40), QStringLiteral("    x"));
}

TEST_F(Tray, ClickingABookmarkCountsAVisitAndAGoneOneOpensNothing)
{
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("page"));
    MainWindow& w = enter();
    QAction* page = PartOf<QMenu>(w, "trayMenu")->actions().at(0)->menu()->actions().at(0)->menu()->actions().at(0);
    // One trigger launches the row's address and sets its number column to 1.
    page->trigger();
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].arguments, QStringList{QStringLiteral("https://page")});
    ResultSet visits(db);
    visits.setStatement(QStringLiteral("select number from my_address"));
    ASSERT_TRUE(visits.open().ok());
    EXPECT_EQ(visits.integer(QStringLiteral("number")), 1);

    // Once the row is gone, the same action launches nothing.
    ASSERT_TRUE(db.execute(QStringLiteral("delete from my_address")).ok());
    page->trigger();
    EXPECT_EQ(launcher.launches.size(), 1u);
}

TEST_F(Tray, ResultSubmenuAndTheHideShowEntryFollowTheWindow)
{
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("one"), "AA");
    MainWindow& w = enter();
    // The answer is registered before the toolbar click opens the dialog; it types one and
    // searches, filling the result submenu.
    script.answerDialog([](QDialog* d) {
        auto* search = qobject_cast<SearchDialog*>(d);
        EXPECT_NE(search, nullptr) << "expected the search dialog";
        if (!search)
            return static_cast<int>(QDialog::Rejected);
        search->keywordBox->setEditText(QStringLiteral("one"));
        QTest::mouseClick(search->searchButton, Qt::LeftButton);
        return search->result();
    });
    QTest::mouseClick(PartOf<QToolButton>(w, "searchButton"), Qt::LeftButton);
    EXPECT_EQ(captions(TraySearchResultOf(w)), QStringList{QStringLiteral("AA  one")});

    w.setWindowShown(true);
    emit PartOf<QMenu>(w, "trayMenu")->aboutToShow();
    EXPECT_EQ(PartOf<QMenu>(w, "trayMenu")->actions().at(PartOf<QMenu>(w, "trayMenu")->actions().size() - 2)->text(),
              QStringLiteral("&Hide Main Window"));
    // The title strip's tool button hides the window to the tray, clearing windowShown.
    QTest::mouseClick(w.findChild<TitleStrip*>()->findChild<QToolButton*>(), Qt::LeftButton);
    EXPECT_FALSE(w.windowShown());
    emit PartOf<QMenu>(w, "trayMenu")->aboutToShow();
    EXPECT_EQ(PartOf<QMenu>(w, "trayMenu")->actions().at(PartOf<QMenu>(w, "trayMenu")->actions().size() - 2)->text(),
              QStringLiteral("&Show Main Window"));
    ASSERT_NE(entry(w, QStringLiteral("Show Main Window")), nullptr);
    // The Show entry is found only after the aboutToShow above has changed the caption.
    entry(w, QStringLiteral("Show Main Window"))->trigger();
    EXPECT_TRUE(w.windowShown());
    EXPECT_TRUE(w.isVisible());
}

TEST_F(Tray, AfterLoginTheResultSubmenuHoldsRecentVisitsOnlyWhenTheirTabIsShown)
{
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("never"));
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("unseen"));
    // No row carries a visit time yet, so the login opens no result tab and leaves the tray's
    // result submenu empty.
    TestEnvironment::writeFile(env.settingsFile(), "[ann]\nlast record=1\n");
    MainWindow& w = enter();
    ASSERT_EQ(w.library().resultTabIndex(), -1);
    EXPECT_EQ(BookmarkListOf(w)->recordCount(), 2);  // the first subcategory is shown instead
    EXPECT_TRUE(TraySearchResultOf(w)->actions().isEmpty());

    // Once one row has a visit time, the next login selects the result tab, and the submenu lists
    // both rows with the timed one first.
    ASSERT_TRUE(
        db.execute(QStringLiteral("update my_address set mytime='2026-12-01 10:00:00' where name='unseen'")).ok());
    pickUser(QStringLiteral("ann"));
    ASSERT_TRUE(w.library().resultTabSelected());
    EXPECT_EQ(captions(TraySearchResultOf(w)),
              (QStringList{QStringLiteral("A   unseen"), QStringLiteral("A   never")}));
}

TEST_F(Tray, TheSearchAndBrowseEntriesReachTheirCommands)
{
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("one"));
    MainWindow& w = enter();
    bool searchShown = false;
    // searchShown records that the scripted answer met the search dialog, which it closes with its
    // close button.
    script.answerDialog([&searchShown](QDialog* d) {
        auto* search = qobject_cast<SearchDialog*>(d);
        searchShown = search != nullptr;
        if (search)
            QTest::mouseClick(search->closeButton, Qt::LeftButton);
        return search ? search->result() : static_cast<int>(QDialog::Rejected);
    });
    entry(w, QStringLiteral("Search Bookmark"))->trigger();
    EXPECT_TRUE(searchShown);

    // Each browse entry asks first; answering No twice must leave exactly two boxes and no
    // launches.
    script.answerMessage(QMessageBox::No);
    entry(w, QStringLiteral("Browse Bookmarks Marked"))->trigger();
    script.answerMessage(QMessageBox::No);
    entry(w, QStringLiteral("Browse Bookmarks Subscribed"))->trigger();
    ASSERT_EQ(script.boxes.size(), 2u);
    EXPECT_EQ(script.boxes[0].text, QStringLiteral("Do you want browse all sites marked?"));
    EXPECT_EQ(script.boxes[1].text, QStringLiteral("Do you want browse all sites subscribed?"));
    EXPECT_TRUE(launcher.launches.empty());
}

// Drawn a category a turn of the event loop, the menu ends as the menu drawn at once, whether it is
// left to finish or opened before it has; a drawing started anew replaces the unfinished one.
TEST_F(Tray, AMenuDrawnInIdleTimeIsTheMenuDrawnAtOnce)
{
    addThreeCategories();
    MainWindow& w = enter();
    const QStringList whole = walk(trayMenu(w));
    // Worked: 3 category lines, plus 3 × 2 subcategory lines each followed by its 2 titles (18
    // lines), plus the 8 fixed entries, gives 29.
    ASSERT_EQ(whole.size(), 3 + 3 * 2 * 3 + 8);
    auto* tray = w.findChild<TrayController*>();
    ASSERT_NE(tray, nullptr);
    Connection& store = w.commandContext().db();
    // Uses the store, sort and limits the login used, so the idle drawing can be compared with the
    // whole menu.
    const TrayTree::Limits limits{w.library().view().trayEntries, w.library().view().trayTitleWidth};

    tray->rebuildInIdleTime(store, QStringLiteral("ann"), w.library().sort(), limits);
    // The call returns before any category is drawn, so only the fixed entries exist yet.
    EXPECT_TRUE(tray->drawing());
    EXPECT_EQ(walk(trayMenu(w)), whole.mid(whole.size() - 8));  // the fixed entries, the result submenu empty
    ASSERT_NE(TraySearchResultOf(w), nullptr);
    // Opening the menu finishes the pending drawing at once, so the menu shown is never partial.
    emit trayMenu(w)->aboutToShow();
    EXPECT_FALSE(tray->drawing());
    EXPECT_EQ(walk(trayMenu(w)), whole);

    tray->rebuildInIdleTime(store, QStringLiteral("ann"), w.library().sort(), limits);
    // Capped at 20 turns, far more than three categories need, so a drawing that never ends fails
    // the test instead of hanging it.
    for (int turn = 0; turn < 20 && tray->drawing(); ++turn)
        settle(1);
    EXPECT_FALSE(tray->drawing());
    EXPECT_EQ(walk(trayMenu(w)), whole);

    tray->rebuildInIdleTime(store, QStringLiteral("ann"), w.library().sort(), limits);
    settle(1);
    // One idle turn in, a synchronous rebuild replaces the pending drawing; the three later turns
    // would expose any leftover step adding categories twice.
    ASSERT_TRUE(tray->rebuild(store, QStringLiteral("ann"), w.library().sort(), limits).ok());
    settle(3);
    EXPECT_FALSE(tray->drawing());
    EXPECT_EQ(walk(trayMenu(w)), whole);

    // Nobody's bookmarks: an empty menu at once, nothing left to draw.
    tray->rebuildInIdleTime(store, QStringLiteral("nobody"), w.library().sort(), limits);
    EXPECT_FALSE(tray->drawing());
    EXPECT_TRUE(trayMenu(w)->actions().isEmpty());
}

// The database failing halfway: the menu is cleared rather than left half drawn, and the box says why.
TEST_F(Tray, AFailureWhileDrawingInIdleTimeClearsTheMenuAndSaysWhy)
{
    addThreeCategories();
    MainWindow& w = enter();
    auto* tray = w.findChild<TrayController*>();
    tray->rebuildInIdleTime(w.commandContext().db(), QStringLiteral("ann"), w.library().sort(),
                            {w.library().view().trayEntries, w.library().view().trayTitleWidth});
    // The table is renamed while the drawing is still pending, so a later step fails against the
    // store.
    ASSERT_TRUE(db.execute(QStringLiteral("alter table my_address rename to gone")).ok());
    // The answer is queued before the turns run because the failure is reported through a message
    // box.
    script.answerMessage();
    for (int turn = 0; turn < 20 && tray->drawing(); ++turn)
        settle(1);
    EXPECT_FALSE(tray->drawing());
    EXPECT_TRUE(trayMenu(w)->actions().isEmpty());
    ASSERT_EQ(script.boxes.size(), 1u);
    // The box names the missing table, and its text is printed if the check fails.
    EXPECT_TRUE(script.boxes[0].text.contains(QStringLiteral("my_address"))) << script.boxes[0].text.toStdString();
}

// The first login of a start: the window comes first, the tray menu follows while the program
// waits for input, and it is the menu a login draws.
TEST_F(Tray, TheFirstAutomaticLoginDrawsTheMenuAfterTheWindow)
{
    addThreeCategories();
    // The reference menu comes from a normal login; the window is then destroyed, so the next one
    // starts from the settings alone.
    const QStringList whole = walk(trayMenu(enter()));
    destroyWindow();
    // Settings make ann the last user, with automatic login and an empty password.
    TestEnvironment::writeFile(env.settingsFile(), "[common]\nlast user=ann\n[ann]\nauto=1\npassword=\n");
    MainWindow& w = showWindow();
    ASSERT_TRUE(w.session().loggedIn());
    auto* tray = w.findChild<TrayController*>();
    // The menu may still be drawing after the window shows, so the test waits for drawing() to
    // clear before comparing.
    for (int turn = 0; turn < 20 && tray->drawing(); ++turn)
        settle(1);
    EXPECT_EQ(walk(trayMenu(w)), whole);
}

TEST_F(Tray, TheHideShowAndExitEntriesReachTheWindow)
{
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("one"));
    MainWindow& w = enter();
    // Marking the window shown makes the hide/show entry read Hide.
    w.setWindowShown(true);
    ASSERT_NE(entry(w, QStringLiteral("Hide Main Window")), nullptr);
    entry(w, QStringLiteral("Hide Main Window"))->trigger();
    EXPECT_FALSE(w.windowShown());
    emit trayMenu(w)->aboutToShow();
    ASSERT_NE(entry(w, QStringLiteral("Show Main Window")), nullptr);
    entry(w, QStringLiteral("Show Main Window"))->trigger();
    EXPECT_TRUE(w.windowShown());
    EXPECT_TRUE(w.isVisible());

    // Exit ends the window's run and leaves it hidden.
    entry(w, QStringLiteral("Exit"))->trigger();
    EXPECT_TRUE(w.ended());
    EXPECT_FALSE(w.isVisible());
}

// A second start (or a page handed in to be added) brings the window back from the tray: from then on
// it counts as shown.
TEST_F(Tray, AWindowBroughtForwardFromTheTrayCountsAsShown)
{
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("one"));
    MainWindow& w = enter();
    w.setWindowShown(true);
    entry(w, QStringLiteral("Hide Main Window"))->trigger();
    ASSERT_FALSE(w.windowShown());
    w.bringForward();  // what the instance channel's raise request calls
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.windowShown());
    // After bringForward the window counts as shown, so opening the menu offers Hide again.
    emit trayMenu(w)->aboutToShow();
    EXPECT_NE(entry(w, QStringLiteral("Hide Main Window")), nullptr);
}

}  // namespace
