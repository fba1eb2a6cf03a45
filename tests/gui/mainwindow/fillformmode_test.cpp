/*
 * Checks the main window's fill-form mode, which a grid-menu command switches on and off: on, the
 * window narrows, drops its category tabs, subcategory bar, top panel and rating column, and stays
 * on top; off, it gets them back. SetUp seeds a database with user ann and six bookmarks across
 * three categories, and each test enters a session, toggles, and checks widgets, sizes, the
 * bookmark dialog's locked fields and the settings written on exit. toggle emits the menu's
 * aboutToShow before triggering, so the menu refreshes its entries first, then settle runs pending
 * events before anything is checked.
 */
#include "gui/mainwindow/fillformmode.h"

#include "core/platform/inifile.h"
#include "support/bookmarkrow.h"
#include "support/windowfixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace varnelo;
using namespace varnelo::test;

namespace {

class FillForm : public WindowFixture {
protected:
    // Every category holds the same two titles, "name" and "phone", so switching tabs changes only
    // which category the list reads, not its titles.
    void SetUp() override
    {
        env.install();
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
        ASSERT_TRUE(db.execute(QStringLiteral("insert into dl_table (qmruser, qmrpassword) values ('ann', '')")).ok());
        for (const char* category : {"Forms", "News", "Work"})
            for (const char* title : {"name", "phone"})
                AddBookmark(db, {.user = QStringLiteral("ann"),
                                 .category = QString::fromLatin1(category),
                                 .subcategory = QStringLiteral("General"),
                                 .title = QString::fromLatin1(title),
                                 .address = QStringLiteral("text to type")});
    }

    static void toggle(MainWindow& w)
    {
        emit GridMenuOf(w)->aboutToShow();
        GridMenuOf(w)->fillFormAction->trigger();
        settle();
    }

    // Tab captions in display order, for comparing the whole tab row after a restore.
    static QStringList tabs(const MainWindow& w)
    {
        QStringList out;
        for (int i = 0; i < CategoryTabsOf(w)->count(); ++i)
            out << CategoryTabsOf(w)->tabText(i);
        return out;
    }

    static bool alwaysOnTop(const MainWindow& w) { return ToolActionOf(w, "alwaysOnTopAction")->isChecked(); }

    Connection db;
};

// The rows are taken before the switch so the test can show the grid keeps the same rows in both
// modes.
TEST_F(FillForm, OnAndOffRestoresTabsBarsRatingColumnAndSizeExactly)
{
    MainWindow& w = enterSession(QStringLiteral("ann"));
    CategoryTabsOf(w)->setCurrentIndex(1);
    w.resize(400, 450);
    settle();
    const QStringList rows = ListedTitles(w);

    toggle(w);
    // Made by the switch, so a bookmark added from the narrow window goes where the grid is.
    BookmarkDialog* bookmarkDialog = PartOf<BookmarkDialog>(w, "bookmarkDialog");
    EXPECT_EQ(CategoryTabsOf(w)->count(), 0);
    EXPECT_FALSE(SubcategoryBarOf(w)->isVisible());
    EXPECT_FALSE(PartOf<QWidget>(w, "topPanel")->isVisible());
    EXPECT_TRUE(BookmarkGridOf(w)->isColumnHidden(BookmarkTableModel::Rating));
    EXPECT_TRUE(BookmarkGridOf(w)->isVisible());
    EXPECT_EQ(ListedTitles(w), rows);  // the grid keeps its rows
    // Only the width changes, to 100; the height of 450 is kept.
    EXPECT_EQ(w.size(), QSize(100, 450));
    EXPECT_TRUE(alwaysOnTop(w));
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(bookmarkDialog->categoryBox->isEnabled());
    EXPECT_FALSE(bookmarkDialog->subcategoryBox->isEnabled());
    EXPECT_FALSE(bookmarkDialog->addCategoryButton->isEnabled());
    EXPECT_FALSE(bookmarkDialog->addSubcategoryButton->isEnabled());
    emit GridMenuOf(w)->aboutToShow();
    EXPECT_EQ(GridMenuOf(w)->fillFormAction->text(), QStringLiteral("Restore Noraml Window"));

    toggle(w);
    EXPECT_EQ(tabs(w), (QStringList{QStringLiteral("Forms"), QStringLiteral("News"), QStringLiteral("Work")}));
    // Index 1 ("News"), chosen before the switch, is selected again once the tabs come back.
    EXPECT_EQ(CategoryTabsOf(w)->currentIndex(), 1);
    EXPECT_TRUE(SubcategoryBarOf(w)->isVisible());
    EXPECT_TRUE(PartOf<QWidget>(w, "topPanel")->isVisible());
    EXPECT_FALSE(BookmarkGridOf(w)->isColumnHidden(BookmarkTableModel::Rating));
    EXPECT_EQ(ListedTitles(w), rows);
    EXPECT_EQ(w.size(), QSize(400, 450));
    EXPECT_TRUE(alwaysOnTop(w));  // stays on
    EXPECT_TRUE(bookmarkDialog->categoryBox->isEnabled());
    EXPECT_TRUE(bookmarkDialog->addSubcategoryButton->isEnabled());
    emit GridMenuOf(w)->aboutToShow();
    EXPECT_EQ(GridMenuOf(w)->fillFormAction->text(), QStringLiteral("Fill Form Window"));

    // Choosing a tab afterwards lists that category, as before.
    CategoryTabsOf(w)->setCurrentIndex(2);
    // The list follows the newly chosen tab, so its category field reads "Work" for index 2.
    EXPECT_EQ(BookmarkListOf(w)->text(QStringLiteral("main_name")), QStringLiteral("Work"));
}

TEST_F(FillForm, ARatingColumnHiddenInThePreferencesStaysHidden)
{
    // The rating column is hidden through the view settings before the first switch; restoring the
    // window must not show it again.
    MainWindow& w = enterSession(QStringLiteral("ann"), [](MainWindow& m) {
        m.library().view().ratingVisible = false;
        m.applyViewSettings();
    });
    toggle(w);
    toggle(w);
    EXPECT_TRUE(BookmarkGridOf(w)->isColumnHidden(BookmarkTableModel::Rating));
}

TEST_F(FillForm, TheSearchResultTabKeepsTheBarHiddenAfterwards)
{
    MainWindow& w = enterSession(QStringLiteral("ann"));
    // The scripted answer searches for "phone", which each of the three categories holds once, so
    // the result tab lists 3 rows.
    script.answerDialog([](QDialog* d) {
        auto* search = qobject_cast<SearchDialog*>(d);
        EXPECT_NE(search, nullptr) << "expected the search dialog";
        if (!search)
            return int(QDialog::Rejected);
        search->keywordBox->setEditText(QStringLiteral("phone"));
        QTest::mouseClick(search->searchButton, Qt::LeftButton);
        return search->result();
    });
    PartOf<QToolButton>(w, "searchButton")->click();
    // The rest of the test relies on the result tab being selected, so it stops here if it is not.
    ASSERT_TRUE(w.library().resultTabSelected());
    toggle(w);
    toggle(w);
    EXPECT_TRUE(w.library().resultTabSelected());
    // After restoring, the result tab is still the selected one, and a result tab has no
    // subcategory bar to show.
    EXPECT_FALSE(SubcategoryBarOf(w)->isVisible());
    EXPECT_EQ(BookmarkListOf(w)->recordCount(), 3);
}

TEST_F(FillForm, TheWidthThePersonGivesItIsKeptAcrossARestart)
{
    TestEnvironment::writeFile(env.settingsFile(), "[common]\nlast user=ann\n");
    answerLogin(QString());
    MainWindow& w = showWindow();
    // The normal width is 380 and the narrow width is set to 180 by resizing while narrow; the
    // toggles that follow show that each mode keeps its own width.
    w.resize(380, 420);
    settle();
    toggle(w);
    w.resize(180, 420);
    settle();
    toggle(w);
    EXPECT_EQ(w.width(), 380);
    toggle(w);
    EXPECT_EQ(w.width(), 180);
    // Exit from the narrow window: the normal size is what is saved.
    PartOf<QToolButton>(w, "exitButton")->click();
    ASSERT_TRUE(w.ended());
    const IniFile saved = IniFile::load(env.settingsFile()).value();
    // The narrow width is stored in the common section and the normal width under the user's own
    // section as main.w.
    EXPECT_EQ(saved.readString(QStringLiteral("common"), QStringLiteral("form window width")), QStringLiteral("180"));
    EXPECT_EQ(saved.readString(QStringLiteral("ann"), QStringLiteral("main.w")), QStringLiteral("380"));
    destroyWindow();

    answerLogin(QString());
    MainWindow& again = showWindow();
    EXPECT_EQ(again.width(), 380);
    EXPECT_EQ(CategoryTabsOf(again)->count(), 3);  // off at every start
    toggle(again);
    EXPECT_EQ(again.width(), 180);
}

TEST_F(FillForm, AddingABookmarkReturnsToTheNormalWindowFirst)
{
    MainWindow& w = enterSession(QStringLiteral("ann"));
    toggle(w);
    // Set inside the dialog callback, so it records the window as it was while the dialog was
    // open: tabs back and the category box enabled.
    bool normalWhenAsked = false;
    script.answerDialog([&](QDialog* d) {
        auto* dialog = qobject_cast<BookmarkDialog*>(d);
        normalWhenAsked = dialog && CategoryTabsOf(w)->count() == 3 && dialog->categoryBox->isEnabled();
        return int(QDialog::Rejected);
    });
    GridMenuOf(w)->addBookmarkAction->trigger();
    EXPECT_TRUE(normalWhenAsked);
    EXPECT_TRUE(PartOf<QWidget>(w, "topPanel")->isVisible());
}

// A command that shows the views anew (here an edit) leaves the narrow window narrow; returning shows
// the tabs as that command left them.
TEST_F(FillForm, AnEditInTheNarrowWindowKeepsItNarrow)
{
    MainWindow& w = enterSession(QStringLiteral("ann"));
    CategoryTabsOf(w)->setCurrentIndex(1);
    toggle(w);
    script.answerDialog([](QDialog* d) {
        auto* dialog = qobject_cast<BookmarkDialog*>(d);
        EXPECT_NE(dialog, nullptr) << "expected the bookmark dialog";
        if (!dialog)
            return int(QDialog::Rejected);
        dialog->titleEdit->setText(QStringLiteral("renamed"));
        QTest::mouseClick(dialog->saveButton, Qt::LeftButton);
        return dialog->result();
    });
    // The scripted dialog renames the selected row and saves it, which makes the views show
    // themselves again.
    GridMenuOf(w)->editAction->trigger();
    settle();
    EXPECT_FALSE(CategoryTabsOf(w)->isVisible());
    EXPECT_FALSE(SubcategoryBarOf(w)->isVisible());
    EXPECT_FALSE(PartOf<QWidget>(w, "topPanel")->isVisible());
    // Still the narrow width of 100 after the edit.
    EXPECT_EQ(w.width(), 100);
    EXPECT_TRUE(ListedTitles(w).contains(QStringLiteral("renamed")));

    toggle(w);
    EXPECT_TRUE(CategoryTabsOf(w)->isVisible());
    EXPECT_EQ(CategoryTabsOf(w)->count(), 3);
    // "News" is the tab selected at index 1 before the switch.
    EXPECT_EQ(CategoryTabsOf(w)->tabText(CategoryTabsOf(w)->currentIndex()), QStringLiteral("News"));
    EXPECT_TRUE(SubcategoryBarOf(w)->isVisible());
}

}  // namespace
