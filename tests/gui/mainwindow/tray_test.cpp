/*
 * Checks the tray menu a MainWindow builds from one user's bookmark rows. The Tray fixture writes
 * rows straight into the my_address table, enters a session for ann and calls buildTrayMenu, and
 * each test then reads the menu back through its actions. Rows must be added before enter(), since
 * the menu reflects the table only when it is built; a later change, such as a new title width,
 * shows only after buildTrayMenu runs again. Captions are compared as shown text, with each
 * separator read as a dash.
 */
#include "gui/app/mainwindow.h"

#include "core/bookmarks/traytree.h"
#include "core/store/resultset.h"
#include "gui/mainwindow/traycontroller.h"
#include "support/windowfixture.h"

#include <QMenu>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// Adds a direct Connection to the window's database, so tests can seed and inspect rows outside
// the window.
class Tray : public WindowFixture {
protected:
    void SetUp() override
    {
        env.install();
        // The ASSERT stops the test before any row is added if the database cannot be opened.
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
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

    MainWindow& enter()
    {
        // The menu is built explicitly once the session starts; rows added after this are not seen
        // until buildTrayMenu is called again.
        MainWindow& w = enterSession(QStringLiteral("ann"));
        w.buildTrayMenu();
        return w;
    }

    static QMenu* trayMenu(const MainWindow& w) { return w.findChild<QMenu*>(QStringLiteral("trayMenu")); }

    // Reaches the result submenu through the controller object named trayController rather than
    // through the tray menu's actions.
    static QMenu* searchResult(const MainWindow& w)
    {
        return w.findChild<TrayController*>(QStringLiteral("trayController"))->searchResultMenu();
    }

    // Reads a menu's entries in order, with a separator as "-", so separator positions are checked
    // along with the captions.
    static QStringList captions(const QMenu* menu)
    {
        QStringList out;
        for (const QAction* a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }

    Connection db;
};

TEST_F(Tray, UserWithoutBookmarksHasAnEmptyMenu)
{
    MainWindow& w = enter();
    EXPECT_TRUE(PartOf<QMenu>(w, "trayMenu")->actions().isEmpty());
}

TEST_F(Tray, CategoriesDescendAboveTheEightFixedEntries)
{
    // Inserted in neither ascending nor descending order, so the expected list proves the menu
    // sorts categories descending: Work, R&D, News, Blogs.
    for (const char* c : {"Blogs", "News", "Work", "R&D"})
        add(QString::fromLatin1(c), QStringLiteral("s"), QStringLiteral("t"));
    add(QStringLiteral("News"), QStringLiteral("a"), QStringLiteral("t2"));
    MainWindow& w = enter();
    // R&D is expected as R&&D because a single ampersand in a QAction text marks the next letter
    // as a shortcut. The eight fixed entries are the two separators and the six commands around
    // them.
    EXPECT_EQ(
        captions(PartOf<QMenu>(w, "trayMenu")),
        (QStringList{QStringLiteral("Work"), QStringLiteral("R&&D"), QStringLiteral("News"), QStringLiteral("Blogs"),
                     QStringLiteral("-"), QStringLiteral("Search Result"), QStringLiteral("Search Bookmark"),
                     QStringLiteral("Browse Bookmarks Marked"), QStringLiteral("Browse Bookmarks Subscribed"),
                     QStringLiteral("-"), QStringLiteral("Hide Main Window"), QStringLiteral("Exit")}));
    // News is the third entry, and its subcategories also come descending, s before a.
    const QMenu* news = PartOf<QMenu>(w, "trayMenu")->actions().at(2)->menu();
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(captions(news), (QStringList{QStringLiteral("s"), QStringLiteral("a")}));
    EXPECT_TRUE(TraySearchResultOf(w)->actions().isEmpty());
}

TEST_F(Tray, SubcategoryShowsTheFirstEntriesInTheUsersOrderCutToWidth)
{
    // 25 rows in one subcategory, only the last rated AAA, show both the cap of 20 entries and
    // that rating outranks insertion order.
    for (int i = 0; i < 25; ++i)
        add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("title %1").arg(i, 2, 10, QLatin1Char('0')),
            i == 24 ? "AAA" : "A");
    add(QStringLiteral("C"), QStringLiteral("T"), QStringLiteral("abcdefghijklmnopqrstuvwxyz0123"), "AA");
    MainWindow& w = enter();
    const QMenu* category = PartOf<QMenu>(w, "trayMenu")->actions().at(0)->menu();
    // Subcategory T sorts before S, so S is the second submenu.
    const QMenu* s = category->actions().at(1)->menu();
    ASSERT_EQ(s->actions().size(), 20);
    EXPECT_EQ(s->actions().at(0)->text(), QStringLiteral("AAA title 24"));  // by rating, highest first
    EXPECT_EQ(s->actions().at(1)->text(), QStringLiteral("A   title 00"));

    // Worked: at width 15 the prefix "AA  " (rating padded to three, then a space) takes 4
    // characters, leaving 11 of the 30-character title, hence abcdefghijk.
    w.library().view().trayTitleWidth = 15;
    w.buildTrayMenu();
    const QMenu* t = PartOf<QMenu>(w, "trayMenu")->actions().at(0)->menu()->actions().at(0)->menu();
    EXPECT_EQ(t->actions().at(0)->text(), QStringLiteral("AA  abcdefghijk"));
    EXPECT_EQ(TrayResultCaption(QStringLiteral("A"), QStringLiteral("x"), 40), QStringLiteral("A   x"));
    // With an empty rating the result caption keeps only the separating space, while the bookmark
    // caption still pads to three spaces plus one.
    EXPECT_EQ(TrayResultCaption(QString(), QStringLiteral("x"), 40), QStringLiteral(" x"));
    EXPECT_EQ(TrayBookmarkCaption(QString(), QStringLiteral("x"), 40), QStringLiteral("    x"));
}

TEST_F(Tray, ClickingABookmarkCountsAVisitAndAGoneOneOpensNothing)
{
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("page"));
    MainWindow& w = enter();
    QAction* entry = PartOf<QMenu>(w, "trayMenu")->actions().at(0)->menu()->actions().at(0)->menu()->actions().at(0);
    // Triggering the entry launches its address once and leaves the row's number column at 1.
    entry->trigger();
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].arguments, QStringList{QStringLiteral("https://page")});
    ResultSet visits(db);
    visits.setStatement(QStringLiteral("select number from my_address"));
    ASSERT_TRUE(visits.open().ok());
    EXPECT_EQ(visits.integer(QStringLiteral("number")), 1);

    // With the row deleted, triggering the same action launches nothing more.
    ASSERT_TRUE(db.execute(QStringLiteral("delete from my_address")).ok());
    entry->trigger();
    EXPECT_EQ(launcher.launches.size(), 1u);
}

TEST_F(Tray, ResultSubmenuAndTheHideShowEntryFollowTheWindow)
{
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("one"), "AA");
    MainWindow& w = enter();
    // The result caption uses the same rating padding: AA, two spaces, then the title.
    w.fillTraySearchResult();
    EXPECT_EQ(captions(TraySearchResultOf(w)), QStringList{QStringLiteral("AA  one")});

    w.setWindowShown(true);
    // The hide/show caption is set when the menu is about to show, so the signal is emitted by
    // hand. That entry is second from last, above Exit, and carries an & access key once set.
    emit PartOf<QMenu>(w, "trayMenu")->aboutToShow();
    EXPECT_EQ(PartOf<QMenu>(w, "trayMenu")->actions().at(PartOf<QMenu>(w, "trayMenu")->actions().size() - 2)->text(),
              QStringLiteral("&Hide Main Window"));
    // sendToTray clears windowShown, and the next aboutToShow turns the caption to Show.
    w.sendToTray();
    EXPECT_FALSE(w.windowShown());
    emit PartOf<QMenu>(w, "trayMenu")->aboutToShow();
    EXPECT_EQ(PartOf<QMenu>(w, "trayMenu")->actions().at(PartOf<QMenu>(w, "trayMenu")->actions().size() - 2)->text(),
              QStringLiteral("&Show Main Window"));
    w.toggleMainWindow();
    EXPECT_TRUE(w.windowShown());
    EXPECT_TRUE(w.isVisible());
}

TEST_F(Tray, TheHideShowAndExitEntriesReachTheWindow)
{
    add(QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("one"));
    MainWindow& w = enter();
    w.setWindowShown(true);
    // Matches captions with & removed, since the hide/show entry carries an access key once the
    // menu has been shown.
    const auto entry = [&w](const QString& caption) {
        for (QAction* a : trayMenu(w)->actions())
            if (a->text().remove(u'&') == caption)
                return a;
        return static_cast<QAction*>(nullptr);
    };
    ASSERT_NE(entry(QStringLiteral("Hide Main Window")), nullptr);
    entry(QStringLiteral("Hide Main Window"))->trigger();
    EXPECT_FALSE(w.windowShown());
    // Without this signal the caption would still read Hide, and the Show entry would not be
    // found.
    emit trayMenu(w)->aboutToShow();
    ASSERT_NE(entry(QStringLiteral("Show Main Window")), nullptr);
    entry(QStringLiteral("Show Main Window"))->trigger();
    EXPECT_TRUE(w.windowShown());
    EXPECT_TRUE(w.isVisible());

    entry(QStringLiteral("Exit"))->trigger();
    EXPECT_TRUE(w.ended());
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
