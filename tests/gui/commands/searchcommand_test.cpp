/*
 * Tests the bookmark search command end to end through a logged-in main window. Each test seeds
 * bookmark rows through its own database connection and logs a session in with enter(). It
 * registers a scripted answer for the search dialog, and any message box, before pressing the
 * window's search button; the press shows the dialog and the queued callback then drives it.
 * Afterwards the tests read back the listed titles, category tabs, message boxes, browser launches
 * and the context's last search. Two parameterised suites cover input the dialog refuses and
 * searches that find nothing.
 */
#include "gui/commands/searchcommand.h"

#include "core/platform/inifile.h"
#include "core/store/resultset.h"
#include "gui/app/mainwindow.h"
#include "gui/dialogs/searchdialog.h"
#include "gui/mainwindow/traycontroller.h"
#include "gui/widgets/bookmarkgrid.h"
#include "gui/widgets/categorytabs.h"
#include "gui/widgets/subcategorybar.h"
#include "support/bookmarkrow.h"
#include "support/searchini.h"
#include "support/windowfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// Tab indices of the search dialog as passed to pages->setCurrentIndex; the last test checks the
// tab texts in this same order.
enum Page { Local = 0, Global = 1, Duplication = 2, Other = 3 };

// One bookmark to seed; the defaults put it in "News"/"Daily" owned by "ann", so a row given only
// a title lands in the logged-in user's first category.
struct Row {
    QString category = QStringLiteral("News");
    QString sub = QStringLiteral("Daily");
    QString title;
    QString address;
    QString description;
    QVariant visits;
    QString user = QStringLiteral("ann");
};

// Scripted answers receive a plain QDialog; on any other dialog this records a non-fatal failure
// and returns null, which answerKeywords turns into a rejection.
SearchDialog* asQuery(QDialog* d)
{
    auto* q = qobject_cast<SearchDialog*>(d);
    EXPECT_NE(q, nullptr) << "expected the search dialog";
    return q;
}

class Search : public WindowFixture {
protected:
    // The environment is installed first because it supplies the database file; the inserted
    // ann/pw row is the account enter() logs in with, and either failure stops the test.
    void SetUp() override
    {
        env.install();
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
        const QVariantMap user{{QStringLiteral("u"), QStringLiteral("ann")},
                               {QStringLiteral("p"), QStringLiteral("pw")}};
        ASSERT_TRUE(
            db.execute(QStringLiteral("insert into dl_table (qmruser, qmrpassword) values (:u, :p)"), user).ok());
    }

    // Maps a Row onto AddBookmark's fields; the stored address is built by AddressOf from both the
    // title and the given address.
    void add(const Row& r)
    {
        AddBookmark(db, {.user = r.user,
                         .category = r.category,
                         .subcategory = r.sub,
                         .title = r.title,
                         .address = AddressOf(r.title, r.address),
                         .visits = r.visits,
                         .description = r.description});
    }

    // Each title becomes a default Row, so all of them share ann's "News"/"Daily" subcategory.
    void addTitled(std::initializer_list<const char*> titles)
    {
        for (const char* t : titles)
            add({.title = QString::fromUtf8(t)});
    }

    // A session logged in through the user box, showing its first category and the tray menu,
    // with the dialog's boxes placed as the window places them: main window left + 10, dialog top + 15.
    MainWindow& enter()
    {
        MainWindow& w = logIn(QStringLiteral("ann"), QStringLiteral("pw"));
        // Replaces the dialog's error hook so error boxes appear at x 10 and y equal to the
        // dialog's offset below the window plus 15; SearchRefusal checks a box at window left +
        // 10, dialog top + 15.
        w.commandContext().searchDialog()->showError = [&w](const QString& text) {
            w.dialogs().showMessageAt(text, MessageKind::Error, 10,
                                      w.commandContext().searchDialog()->frameGeometry().top() - w.frameGeometry().top()
                                          + 15);
        };
        return w;
    }

    // Presses the window's search button.
    static void runSearch(MainWindow& w) { QTest::mouseClick(PartOf<QToolButton>(w, "searchButton"), Qt::LeftButton); }

    // Types into the "Local" page and presses "&Search".
    void answerKeywords(const QString& text)
    {
        // The text is captured by value because the callback runs later, during runSearch, after
        // this function has returned.
        script.answerDialog([text](QDialog* d) {
            SearchDialog* q = asQuery(d);
            if (!q)
                return static_cast<int>(QDialog::Rejected);
            q->keywordBox->setEditText(text);
            QTest::mouseClick(q->searchButton, Qt::LeftButton);
            return q->result();
        });
    }

    void searchKeywords(MainWindow& w, const QString& text)
    {
        // The answer must be queued before the press, since the press shows the dialog at once.
        answerKeywords(text);
        runSearch(w);
    }

    static QStringList listed(const MainWindow& w)
    {
        QStringList out;
        // The row count comes from the bookmark list and each title from the grid model's Title
        // column at that row.
        for (int row = 0; row < BookmarkListOf(w)->recordCount(); ++row)
            out << BookmarkGridOf(w)->model()->index(row, BookmarkTableModel::Title).data().toString();
        return out;
    }

    // Used where a search's result order is not what the test checks.
    static QStringList sorted(QStringList list)
    {
        list.sort();
        return list;
    }

    static QStringList tabs(const MainWindow& w)
    {
        QStringList out;
        for (int i = 0; i < CategoryTabsOf(w)->count(); ++i)
            out << CategoryTabsOf(w)->tabText(i);
        return out;
    }

    static QAction* traySearchEntry(const MainWindow& w)
    {
        const QList<QAction*> entries = PartOf<QMenu>(w, "trayMenu")->actions();
        // Takes the sixth action from the end of the tray menu; the first test asserts the menu
        // holds 10 actions and that this one reads "Search Bookmark".
        return entries.at(entries.size() - 6);
    }

    // A connection of the test's own, used to seed rows and to change the password underneath the
    // running window.
    Connection db;
};

// --- local searches ---------------------------------------------------------------------------

TEST_F(Search, KeywordsFindRowsHavingEveryWordAndShowThemInTheResultTab)
{
    // For "red car": "Red Car Club" matches by title, "Cars" by address, "Garage" by description
    // and "red car elsewhere" from the Work category; "Red bike" lacks car, "Blue car" lacks red
    // and bob's row belongs to another user.
    add({.title = QStringLiteral("Red Car Club")});
    add({.title = QStringLiteral("Cars"), .address = QStringLiteral("http://red.example/car")});
    add({.title = QStringLiteral("Garage"), .description = QStringLiteral("a RED sports car")});
    add({.title = QStringLiteral("Red bike")});
    add({.title = QStringLiteral("Blue car")});
    add({.category = QStringLiteral("Work"), .title = QStringLiteral("red car elsewhere")});
    add({.title = QStringLiteral("red car of bob"), .user = QStringLiteral("bob")});
    MainWindow& w = enter();
    // Turning always-on-top on lets the test see that the window drops it while the dialog is up
    // and has it again afterwards.
    ToolActionOf(w, "alwaysOnTopAction")->trigger();
    ASSERT_EQ(tabs(w), (QStringList{QStringLiteral("News"), QStringLiteral("Work")}));
    ASSERT_EQ(PartOf<QMenu>(w, "trayMenu")->actions().size(), 10);
    QAction* trayEntry = traySearchEntry(w);
    ASSERT_EQ(trayEntry->text(), QStringLiteral("Search Bookmark"));

    // Each flag starts opposite to its expected value, so a callback that never runs fails the
    // checks below.
    bool shownWhileUp = false, buttonOffWhileUp = true, trayOffWhileUp = true;
    script.answerDialog([&](QDialog* d) {
        shownWhileUp = w.dialogs().dialogShown();
        buttonOffWhileUp = !PartOf<QToolButton>(w, "searchButton")->isEnabled();
        trayOffWhileUp = !trayEntry->isEnabled();
        SearchDialog* q = asQuery(d);
        // Extra spaces around and between the words still yield rows having both words.
        q->keywordBox->setEditText(QStringLiteral("  red   car "));
        QTest::mouseClick(q->searchButton, Qt::LeftButton);
        return q->result();
    });
    runSearch(w);

    EXPECT_TRUE(shownWhileUp);
    EXPECT_TRUE(buttonOffWhileUp);
    EXPECT_TRUE(trayOffWhileUp);
    ASSERT_EQ(script.dialogOwnerTopmost.size(), 1u);
    EXPECT_FALSE(script.dialogOwnerTopmost[0]);  // the dialog is not hidden behind the window
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(w.dialogs().dialogShown());
    EXPECT_TRUE(PartOf<QToolButton>(w, "searchButton")->isEnabled());
    EXPECT_TRUE(trayEntry->isEnabled());

    EXPECT_EQ(w.commandContext().lastSearch().kind, SearchKind::Keyword);
    EXPECT_EQ(sorted(listed(w)), (QStringList{QStringLiteral("Cars"), QStringLiteral("Garage"),
                                              QStringLiteral("Red Car Club"), QStringLiteral("red car elsewhere")}));
    // The result tab is appended after the category tabs and selected; the title's "/4" and the
    // tray's four entries match the four hits.
    EXPECT_EQ(tabs(w), (QStringList{QStringLiteral("News"), QStringLiteral("Work"), QStringLiteral("Search Result")}));
    EXPECT_EQ(CategoryTabsOf(w)->currentIndex(), 2);
    EXPECT_FALSE(SubcategoryBarOf(w)->isVisible());
    EXPECT_TRUE(BookmarkGridOf(w)->isVisible());
    EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral("/4 in SEARCH RESULT"))) << w.windowTitle().toStdString();
    EXPECT_EQ(TraySearchResultOf(w)->actions().size(), 4);

    // A second hit reuses the tab, and selects it again from a category.
    {
        // The blocker switches to the Work tab without running the window's tab-change handlers.
        const QSignalBlocker quiet(CategoryTabsOf(w));
        CategoryTabsOf(w)->setCurrentIndex(1);
    }
    searchKeywords(w, QStringLiteral("bike"));
    EXPECT_EQ(tabs(w), (QStringList{QStringLiteral("News"), QStringLiteral("Work"), QStringLiteral("Search Result")}));
    EXPECT_EQ(CategoryTabsOf(w)->currentIndex(), 2);
    EXPECT_EQ(listed(w), QStringList{QStringLiteral("Red bike")});
}

TEST_F(Search, NothingHappensWithoutAValidPassword)
{
    addTitled({"one"});
    MainWindow& w = enter();
    // The password changed since the login: the session's no longer opens the dialog.
    ASSERT_TRUE(db.execute(QStringLiteral("update dl_table set qmrpassword='new' where qmruser='ann'")).ok());
    ASSERT_TRUE(PartOf<QToolButton>(w, "searchButton")->isEnabled());
    runSearch(w);  // a shown dialog would fail here: none is scripted
    // No dialog was shown, since a shown dialog would have been recorded in script.dialogs.
    EXPECT_TRUE(script.dialogs.empty());
    EXPECT_TRUE(PartOf<QToolButton>(w, "searchButton")->isEnabled());
}

// One refused input: name gives the test its name, page is the tab shown, prepare fills the
// controls and message is the expected error text.
struct Refusal {
    const char* name;
    Page page;
    std::function<void(SearchDialog*)> prepare;
    const char* message;
};

class SearchRefusal : public Search, public ::testing::WithParamInterface<Refusal> {};

// The dialog stays up after the box; leaving it with "Cl&ose" then searches nothing.
TEST_P(SearchRefusal, ShowsAnErrorBoxAndKeepsTheDialog)
{
    addTitled({"red car"});
    MainWindow& w = enter();
    // The list's statement is saved so the test can show that a refused search leaves the list's
    // query untouched.
    const QString statementBefore = BookmarkListOf(w)->statement();
    QRect dialogFrame;
    bool stillUp = false;
    // Queues the answer for the single error box the refusal raises.
    script.answerMessage();
    script.answerDialog([&](QDialog* d) {
        SearchDialog* q = asQuery(d);
        q->pages->setCurrentIndex(GetParam().page);
        GetParam().prepare(q);
        QTest::mouseClick(q->searchButton, Qt::LeftButton);
        // Read right after the refused search and before Close, to prove the dialog stayed up.
        stillUp = q->isVisible();
        dialogFrame = q->frameGeometry();
        QTest::mouseClick(q->closeButton, Qt::LeftButton);
        return q->result();
    });
    runSearch(w);

    EXPECT_TRUE(stillUp);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, QString::fromLatin1(GetParam().message));
    EXPECT_EQ(script.boxes[0].kind, MessageKind::Error);
    // Matches the placement set in enter(): window left + 10, dialog frame top + 15.
    EXPECT_EQ(script.boxes[0].position, QPoint(w.frameGeometry().left() + 10, dialogFrame.top() + 15));
    EXPECT_TRUE(PartOf<SearchDialog>(w, "searchDialog")->cancelled);
    EXPECT_EQ(BookmarkListOf(w)->statement(), statementBefore);
    EXPECT_EQ(w.library().resultTabIndex(), -1);
    EXPECT_TRUE(launcher.launches.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Search, SearchRefusal,
    ::testing::Values(Refusal{"NoWhereBoxChecked", Local,
                              [](SearchDialog* q) {
                                  // Unchecking title, content and description leaves no range to
                                  // search in.
                                  q->keywordBox->setEditText(QStringLiteral("red"));
                                  for (QCheckBox* b : {q->titleBox, q->contentBox, q->descriptionBox})
                                      b->setChecked(false);
                              },
                              "Please select range to search"},
                      // The range is checked first: with no box and no text the range is named.
                      Refusal{"NoWhereBoxAndNoText", Local,
                              [](SearchDialog* q) {
                                  q->keywordBox->setEditText(QString());
                                  for (QCheckBox* b : {q->titleBox, q->contentBox, q->descriptionBox})
                                      b->setChecked(false);
                              },
                              "Please select range to search"},
                      Refusal{"BlankKeywords", Local,
                              [](SearchDialog* q) { q->keywordBox->setEditText(QStringLiteral("   ")); },
                              "Please input text to search"},
                      Refusal{"BlankWebText", Global,
                              [](SearchDialog* q) { q->webWordsEdit->setText(QStringLiteral("  ")); },
                              "Please input text to search"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(Search, KeywordHistoryTakesNewTextFirstAndNoCaseVariantTwice)
{
    addTitled({"alpha", "beta", "gamma"});
    MainWindow& w = enter();
    // The history is set directly on the context before any search runs.
    w.commandContext().lastSearch().keywordHistory = {QStringLiteral("Alpha"), QStringLiteral("beta")};

    // "BETA" equals "beta" ignoring case, so the history keeps its order and length, while the
    // last inputs keep the text exactly as typed.
    searchKeywords(w, QStringLiteral("BETA"));
    EXPECT_EQ(w.commandContext().lastSearch().keywordHistory,
              (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta")}));
    EXPECT_EQ(w.commandContext().lastSearch().inputs.keywords, QStringLiteral("BETA"));

    // "  gamma " is trimmed to "gamma" and goes to the front of the history.
    searchKeywords(w, QStringLiteral("  gamma "));
    EXPECT_EQ(w.commandContext().lastSearch().keywordHistory,
              (QStringList{QStringLiteral("gamma"), QStringLiteral("Alpha"), QStringLiteral("beta")}));
    EXPECT_EQ(listed(w), QStringList{QStringLiteral("gamma")});

    // The next show offers the history and the last text.
    QStringList offered;
    QString shownText;
    script.answerDialog([&](QDialog* d) {
        SearchDialog* q = asQuery(d);
        for (int i = 0; i < q->keywordBox->count(); ++i)
            offered << q->keywordBox->itemText(i);
        shownText = q->keywordBox->currentText();
        QTest::mouseClick(q->closeButton, Qt::LeftButton);
        return q->result();
    });
    runSearch(w);
    EXPECT_EQ(offered, w.commandContext().lastSearch().keywordHistory);
    // The box shows the last text with its spaces, not the trimmed history entry.
    EXPECT_EQ(shownText, QStringLiteral("  gamma "));
}

// The bool says whether the result tab is already selected before the search that finds nothing.
class SearchWithoutHits : public Search, public ::testing::WithParamInterface<bool> {};

TEST_P(SearchWithoutHits, KeepsThePreviousListAndTab)
{
    const bool fromResultTab = GetParam();
    addTitled({"red car", "blue car", "green bike"});
    add({.sub = QStringLiteral("Weekly"), .title = QStringLiteral("weekly car")});
    MainWindow& w = enter();
    // A search for "car" first puts the window on the result tab; otherwise it stays on the first
    // category.
    if (fromResultTab)
        searchKeywords(w, QStringLiteral("car"));
    const QStringList tabsBefore = tabs(w);
    const int tabBefore = CategoryTabsOf(w)->currentIndex();
    const QString statementBefore = BookmarkListOf(w)->statement();
    // The child_name parameter is saved together with the statement so the test can show the
    // list's query was not rebound.
    const QVariant childBefore = BookmarkListOf(w)->parameter(QStringLiteral("child_name"));
    const QStringList rowsBefore = listed(w);
    ASSERT_FALSE(rowsBefore.isEmpty());
    EXPECT_EQ(w.library().resultTabSelected(), fromResultTab);

    script.answerMessage();
    searchKeywords(w, QStringLiteral("zebra"));

    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, QStringLiteral("No bookmarks satisfy query conditions"));
    EXPECT_EQ(script.boxes[0].kind, MessageKind::Information);
    // The "nothing found" box sits at the window's top left + (-4, 65), unlike error boxes, which
    // are placed relative to the dialog.
    EXPECT_EQ(script.boxes[0].position, w.frameGeometry().topLeft() + QPoint(-4, 65));
    EXPECT_EQ(tabs(w), tabsBefore);
    EXPECT_EQ(CategoryTabsOf(w)->currentIndex(), tabBefore);
    EXPECT_EQ(BookmarkListOf(w)->statement(), statementBefore);
    EXPECT_EQ(BookmarkListOf(w)->parameter(QStringLiteral("child_name")), childBefore);
    EXPECT_TRUE(BookmarkListOf(w)->isOpen());
    EXPECT_EQ(listed(w), rowsBefore);
}

INSTANTIATE_TEST_SUITE_P(Search, SearchWithoutHits, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? std::string("FromResultTab") : std::string("FromCategory");
});

TEST_F(Search, VisitedAtLeastThreeTimesListsMostVisitedFirst)
{
    int n = 0;
    // Titles v0 to v5 get visits 1, 3, 7, no value, 2 and 4; ">= 3" keeps v1 (3), v2 (7) and v5
    // (4), listed by visits as v2, v5, v1, and v3 with no value is not listed.
    for (const QVariant visits : {QVariant(1), QVariant(3), QVariant(7), QVariant(), QVariant(2), QVariant(4)})
        add({.title = QStringLiteral("v") + QString::number(n++), .visits = visits});
    MainWindow& w = enter();
    script.answerDialog([](QDialog* d) {
        SearchDialog* q = asQuery(d);
        q->pages->setCurrentIndex(Other);
        q->visitedButton->setChecked(true);
        // The comparison is chosen by its text, so the test does not depend on the order of the
        // combo box's items.
        q->visitComparisonBox->setCurrentIndex(q->visitComparisonBox->findText(QStringLiteral(">=")));
        q->visitCountBox->setValue(3);
        QTest::mouseClick(q->searchButton, Qt::LeftButton);
        return q->result();
    });
    runSearch(w);
    EXPECT_EQ(w.commandContext().lastSearch().kind, SearchKind::Special);
    EXPECT_EQ(w.commandContext().lastSearch().inputs.special, SpecialChoice::VisitTimes);
    EXPECT_EQ(listed(w), (QStringList{QStringLiteral("v2"), QStringLiteral("v5"), QStringLiteral("v1")}));
    EXPECT_TRUE(w.library().resultTabSelected());
}

TEST_F(Search, DuplicationByContentListsBookmarksSharingAnAddress)
{
    add({.title = QStringLiteral("one"), .address = QStringLiteral("http://same")});
    add({.sub = QStringLiteral("Other"), .title = QStringLiteral("two"), .address = QStringLiteral("http://same")});
    add({.title = QStringLiteral("one"), .address = QStringLiteral("http://unique")});
    MainWindow& w = enter();
    script.answerDialog([](QDialog* d) {
        SearchDialog* q = asQuery(d);
        q->pages->setCurrentIndex(Duplication);
        q->byAddressButton->setChecked(true);
        QTest::mouseClick(q->searchButton, Qt::LeftButton);
        return q->result();
    });
    runSearch(w);
    EXPECT_EQ(w.commandContext().lastSearch().kind, SearchKind::Duplicates);
    EXPECT_EQ(w.commandContext().lastSearch().inputs.duplicateBy, DuplicateBy::Address);
    EXPECT_EQ(sorted(listed(w)), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
}

// Escape leaves the dialog up; Close cancels the search, yet the last search's inputs still take
// what the controls show, such as the keywords "red" and content left unchecked.
TEST_F(Search, CloseCancelsButKeepsWhatTheControlsShow)
{
    addTitled({"red car"});
    MainWindow& w = enter();
    const QString statementBefore = BookmarkListOf(w)->statement();
    bool upAfterEscape = false;
    script.answerDialog([&](QDialog* d) {
        SearchDialog* q = asQuery(d);
        q->keywordBox->setEditText(QStringLiteral("red"));
        q->contentBox->setChecked(false);
        QTest::keyClick(q, Qt::Key_Escape);
        upAfterEscape = q->isVisible();
        QTest::mouseClick(q->closeButton, Qt::LeftButton);
        return q->result();
    });
    runSearch(w);
    EXPECT_TRUE(upAfterEscape);
    EXPECT_TRUE(PartOf<SearchDialog>(w, "searchDialog")->cancelled);
    EXPECT_EQ(w.commandContext().lastSearch().kind, SearchKind::Duplicates);  // unchanged
    EXPECT_EQ(w.commandContext().lastSearch().inputs.keywords, QStringLiteral("red"));
    EXPECT_FALSE(w.commandContext().lastSearch().inputs.inContent);
    EXPECT_EQ(BookmarkListOf(w)->statement(), statementBefore);
    EXPECT_EQ(w.library().resultTabIndex(), -1);
    EXPECT_FALSE(w.dialogs().dialogShown());
}

// --- the web search ----------------------------------------------------------------------------

TEST_F(Search, WebSearchOpensEveryCheckedEngineInOrderWithTheTextAsTyped)
{
    addTitled({"red car"});
    // The engine file is written and then loaded into the context's dialog, which exists only once
    // the window has logged in.
    env.writeFile(env.programFolder() + QStringLiteral("search.ini"), kThreeEnginesSearchIni);
    MainWindow& w = enter();
    w.commandContext().searchDialog()->loadEngines(env.programFolder() + QStringLiteral("search.ini"));
    const QString statementBefore = BookmarkListOf(w)->statement();
    script.answerDialog([](QDialog* d) {
        SearchDialog* q = asQuery(d);
        q->pages->setCurrentIndex(Global);
        // The text is trimmed at both ends but inner spaces and "&" reach each launched address as
        // typed.
        q->webWordsEdit->setText(QStringLiteral("  red  car & co "));
        QTest::mouseClick(q->searchButton, Qt::LeftButton);
        return q->result();
    });
    runSearch(w);

    EXPECT_TRUE(PartOf<SearchDialog>(w, "searchDialog")->globalSearch);
    // Each launch runs the session's browser with one address; the list's statement and the
    // missing result tab show that no local search ran.
    ASSERT_EQ(launcher.launches.size(), 2u);
    EXPECT_EQ(launcher.launches[0].program, w.session().browserPath());
    EXPECT_EQ(launcher.launches[0].arguments, QStringList{QStringLiteral("https://a.example/?q=red  car & co")});
    EXPECT_EQ(launcher.launches[1].arguments,
              QStringList{QStringLiteral("https://c.example/s?q=red  car & co&lang=en")});
    EXPECT_EQ(BookmarkListOf(w)->statement(), statementBefore);
    EXPECT_EQ(w.library().resultTabIndex(), -1);
}

// --- the dialog itself ------------------------------------------------------------------------

TEST_F(Search, EveryShowCopiesTheCriteriaIntoTheControls)
{
    addTitled({"red car"});
    MainWindow& w = enter();
    SearchDialog& q = *w.commandContext().searchDialog();
    // The criteria are set through the dialog before it is shown; the callback then checks the
    // controls copy them, while the page shown is still Local, not the page of the Special kind.
    q.lastSearch().kind = SearchKind::Special;
    q.lastSearch().inputs.special = SpecialChoice::Marked;
    q.lastSearch().inputs.inTitle = false;
    q.lastSearch().inputs.duplicateBy = DuplicateBy::Address;
    q.lastSearch().inputs.recentCount = 12;
    q.lastSearch().inputs.visitOperator = QStringLiteral("<=");
    q.lastSearch().inputs.visitCount = 7;
    q.lastSearch().displayAfterLogin = true;

    script.answerDialog([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Search Bookmark"));
        EXPECT_EQ(q.pages->currentIndex(), Local);
        EXPECT_FALSE(q.titleBox->isChecked());
        EXPECT_TRUE(q.contentBox->isChecked());
        EXPECT_TRUE(q.byAddressButton->isChecked());
        EXPECT_TRUE(q.markedButton->isChecked());
        // The show-after-login box shows the stored value but is disabled for the Marked choice;
        // it is enabled again once Recent has been chosen, as the second show checks.
        EXPECT_FALSE(q.showAfterLoginBox->isEnabled());
        EXPECT_TRUE(q.showAfterLoginBox->isChecked());
        EXPECT_EQ(q.recentCountBox->value(), 12);
        EXPECT_EQ(q.visitComparisonBox->currentText(), QStringLiteral("<="));
        EXPECT_EQ(q.visitCountBox->value(), 7);
        // Recent from the "Other" page; the page shown on the next show is "Local" again.
        q.pages->setCurrentIndex(Other);
        q.recentButton->setChecked(true);
        q.recentCountBox->setValue(3);
        QTest::mouseClick(q.searchButton, Qt::LeftButton);
        return q.result();
    });
    runSearch(w);
    EXPECT_EQ(q.lastSearch().kind, SearchKind::Recent);
    EXPECT_EQ(q.lastSearch().inputs.recentCount, 3);
    EXPECT_TRUE(q.lastSearch().displayAfterLogin);
    EXPECT_TRUE(w.library().resultTabSelected());

    // On the next show the page is back to Local even though the search ran from Other, while the
    // Recent choice is kept.
    script.answerDialog([&](QDialog*) {
        EXPECT_EQ(q.pages->currentIndex(), Local);
        EXPECT_TRUE(q.recentButton->isChecked());
        EXPECT_TRUE(q.showAfterLoginBox->isEnabled());
        QTest::mouseClick(q.closeButton, Qt::LeftButton);
        return q.result();
    });
    runSearch(w);
}

// The dialog as a person sees it, over the window and 44 pixels below its top.
// With VARNELO_SHOTS set to a folder, the picture is written there for a look.
TEST_F(Search, DialogShowsItsFourPagesAtItsFixedSizeOverTheWindow)
{
    addTitled({"red car"});
    MainWindow& w = enter();
    // Moving the window fixes a known origin so the dialog's offset below it can be checked.
    w.move(200, 100);
    env.writeFile(env.programFolder() + QStringLiteral("search.ini"), kThreeEnginesSearchIni);
    w.commandContext().searchDialog()->loadEngines(env.programFolder() + QStringLiteral("search.ini"));
    w.commandContext().lastSearch().keywordHistory = {QStringLiteral("red car"), QStringLiteral("news")};
    w.commandContext().lastSearch().inputs.keywords = QStringLiteral("red car");
    script.answerDialog([&](QDialog* d) {
        SearchDialog* q = asQuery(d);
        settle();
        EXPECT_EQ(q->size(), QSize(309, 230));
        EXPECT_EQ(q->frameGeometry().top(), w.frameGeometry().top() + 44);
        // Masking the three hints checks that the title bar has no close button while the
        // customised title stays.
        EXPECT_EQ(q->windowFlags() & (Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
                  Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        QStringList pages;
        for (int i = 0; i < q->pages->count(); ++i)
            pages << q->pages->tabText(i);
        EXPECT_EQ(pages, (QStringList{QStringLiteral("Local"), QStringLiteral("Global"), QStringLiteral("Duplication"),
                                      QStringLiteral("Other")}));
        EXPECT_TRUE(q->searchButton->isDefault());
        EXPECT_EQ(q->focusWidget(), q->keywordBox);
        // Every control of the page fits inside the fixed size.
        for (QWidget* c : q->findChildren<QWidget*>()) {
            if (c->isVisible())
                EXPECT_TRUE(q->rect().contains(QRect(c->mapTo(q, QPoint(0, 0)), c->size())))
                    << c->metaObject()->className();
        }
        // Without this variable no pictures are written and the test only checks the layout.
        const QString shots = qEnvironmentVariable("VARNELO_SHOTS");
        if (!shots.isEmpty()) {
            q->grab().save(shots + QStringLiteral("/search.png"));
            // Each extra picture switches to that page first and settles before grabbing it.
            for (const auto& [page, name] : {std::pair{Global, "global"}, std::pair{Other, "other"}}) {
                q->pages->setCurrentIndex(page);
                settle();
                q->grab().save(shots + QStringLiteral("/search-") + QString::fromLatin1(name) + QStringLiteral(".png"));
            }
        }
        QTest::mouseClick(q->closeButton, Qt::LeftButton);
        return q->result();
    });
    runSearch(w);
}

}  // namespace
