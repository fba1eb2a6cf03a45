/*
 * Drives the bookmark search dialog, Tmyquery, through SearchCommand on a logged-in Tjxqmr_main,
 * and checks what each search leaves behind: the grid's rows, the Search Result tab, the query
 * statement, message boxes, browser launches and search.ini. The fixture stores the user ann with
 * password pw, and each test adds its bookmark rows before enter() opens the session. The dialog
 * and the message boxes are modal, so each test scripts its answer with script.answerDialog or
 * script.answerMessage before runSearch shows them. The script records the dialogs and boxes it
 * served, and the tests assert on those records afterwards.
 */
#include "search/searchcommand.h"

#include "app/bookmarkgrid.h"
#include "app/categorytabs.h"
#include "app/filemain.h"
#include "app/subcategorybar.h"
#include "platform/inifile.h"
#include "search/fiel_query.h"
#include "store/resultset.h"
#include "support/bookmarkrow.h"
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

// Indexes of the dialog's PageControl1 pages, in the order of the tab texts checked by the last
// test.
enum Page { Local = 0, Global = 1, Duplication = 2, Other = 3 };

// The defaults place a row in News/Daily for ann, so a test names only the fields it cares about.
// An empty visits value gives a row that the visit-count search leaves out.
struct Row {
    QString category = QStringLiteral("News");
    QString sub = QStringLiteral("Daily");
    QString title;
    QString address;
    QString description;
    QVariant visits;
    QString user = QStringLiteral("ann");
};

// On any other dialog this records a test failure and returns null; answerKeywords turns that null
// into a rejected dialog.
Tmyquery* asQuery(QDialog* d)
{
    auto* q = qobject_cast<Tmyquery*>(d);
    EXPECT_NE(q, nullptr) << "expected the search dialog";
    return q;
}

class Search : public WindowFixture {
protected:
    void SetUp() override
    {
        // Each test starts from a freshly installed database holding one user, ann, with password
        // pw, which enter() logs in with.
        env.install();
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
        const QVariantMap user{{QStringLiteral("u"), QStringLiteral("ann")},
                               {QStringLiteral("p"), QStringLiteral("pw")}};
        ASSERT_TRUE(
            db.execute(QStringLiteral("insert into dl_table (qmruser, qmrpassword) values (:u, :p)"), user).ok());
    }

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

    void addTitled(std::initializer_list<const char*> titles)
    {
        for (const char* t : titles)
            add({.title = QString::fromUtf8(t)});
    }

    // A logged-in session showing its first category, with the dialog's boxes placed as the
    // window places them: main window left + 10, dialog top + 15.
    Tjxqmr_main& enter()
    {
        // Tests that need a bad password overwrite userPassword after the session is entered.
        Tjxqmr_main& w =
            enterSession(QStringLiteral("ann"), [](Tjxqmr_main& w) { w.userPassword = QStringLiteral("pw"); });
        // Building the tray menu makes the Search Bookmark entry and the search-result submenu
        // exist for the tests to inspect.
        w.BuildTrayMenu();
        // Error boxes are placed 10 pixels in from the window's left edge and 15 pixels below the
        // dialog's top, with the vertical offset given relative to the window. With the window top
        // at 100 and the dialog top at 144, the offset is 44 + 15 = 59, so the box appears at 159.
        w.myquery->showError = [&w](const QString& text) {
            w.ShowMessageAt(text, MessageKind::Error, 10,
                            w.myquery->frameGeometry().top() - w.frameGeometry().top() + 15);
        };
        return w;
    }

    void runSearch(Tjxqmr_main& w)
    {
        SearchCommand command(w);
        // jxqueryClick runs the whole command: the password check, the modal dialog, and whatever
        // search the dialog asked for.
        command.jxqueryClick();
    }

    // Types into the "Local" page and presses "&Search".
    void answerKeywords(const QString& text)
    {
        // The answer runs while the modal dialog is up, and the dialog's result becomes its exit
        // code. A dialog that is not a Tmyquery is rejected, so nothing is searched.
        script.answerDialog([text](QDialog* d) {
            Tmyquery* q = asQuery(d);
            if (!q)
                return static_cast<int>(QDialog::Rejected);
            q->edit1->setEditText(text);
            QTest::mouseClick(q->Button1, Qt::LeftButton);
            return q->result();
        });
    }

    void searchKeywords(Tjxqmr_main& w, const QString& text)
    {
        answerKeywords(text);
        runSearch(w);
    }

    static QStringList listed(const Tjxqmr_main& w)
    {
        QStringList out;
        // Titles are read through the grid's model, in the order the query returned them.
        for (int row = 0; row < w.urlQuery->recordCount(); ++row)
            out << w.myDBGrid->model()->index(row, UrlQueryModel::Title).data().toString();
        return out;
    }

    static QStringList sorted(QStringList list)
    {
        list.sort();
        return list;
    }

    static QStringList tabs(const Tjxqmr_main& w)
    {
        QStringList out;
        for (int i = 0; i < w.Tab95->count(); ++i)
            out << w.Tab95->tabText(i);
        return out;
    }

    static QAction* traySearchEntry(const Tjxqmr_main& w)
    {
        const QList<QAction*> entries = w.PopupMenu1->actions();
        // Takes the sixth action from the end. With the ten actions the first test asserts, that
        // is index 4, and the test checks its text before relying on it.
        return entries.at(entries.size() - 6);
    }

    Connection db;
};

// --- local searches ---------------------------------------------------------------------------

TEST_F(Search, KeywordsFindRowsHavingEveryWordAndShowThemInTheResultTab)
{
    // A row matches when it has both words, in any letter case, in its title, address or
    // description. Red Car Club matches by title, Cars by address, Garage by description, and the
    // Work row matches because the search spans categories. Red bike and Blue car each lack a
    // word, and bob's row belongs to another user.
    add({.title = QStringLiteral("Red Car Club")});
    add({.title = QStringLiteral("Cars"), .address = QStringLiteral("http://red.example/car")});
    add({.title = QStringLiteral("Garage"), .description = QStringLiteral("a RED sports car")});
    add({.title = QStringLiteral("Red bike")});
    add({.title = QStringLiteral("Blue car")});
    add({.category = QStringLiteral("Work"), .title = QStringLiteral("red car elsewhere")});
    add({.title = QStringLiteral("red car of bob"), .user = QStringLiteral("bob")});
    Tjxqmr_main& w = enter();
    // The window is set on top first so the test can see that flag dropped while the dialog is up
    // and restored afterwards.
    w.SetAlwaysOnTop(true);
    ASSERT_EQ(tabs(w), (QStringList{QStringLiteral("News"), QStringLiteral("Work")}));
    ASSERT_EQ(w.PopupMenu1->actions().size(), 10);
    QAction* trayEntry = traySearchEntry(w);
    ASSERT_EQ(trayEntry->text(), QStringLiteral("Search Bookmark"));

    bool shownWhileUp = false, buttonOffWhileUp = true, trayOffWhileUp = true;
    // These values are read while the dialog is open. The window marks a dialog as shown and
    // disables both the search button and the tray's search entry, so a second search cannot
    // start.
    script.answerDialog([&](QDialog* d) {
        shownWhileUp = w.dialogShown;
        buttonOffWhileUp = !w.jxquery->isEnabled();
        trayOffWhileUp = !trayEntry->isEnabled();
        Tmyquery* q = asQuery(d);
        // Extra spaces around and between the words do not change the two words searched for.
        q->edit1->setEditText(QStringLiteral("  red   car "));
        QTest::mouseClick(q->Button1, Qt::LeftButton);
        return q->result();
    });
    runSearch(w);

    EXPECT_TRUE(shownWhileUp);
    EXPECT_TRUE(buttonOffWhileUp);
    EXPECT_TRUE(trayOffWhileUp);
    ASSERT_EQ(script.dialogOwnerTopmost.size(), 1u);
    EXPECT_FALSE(script.dialogOwnerTopmost[0]);  // the dialog is not hidden behind the window
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(w.dialogShown);
    EXPECT_TRUE(w.jxquery->isEnabled());
    EXPECT_TRUE(trayEntry->isEnabled());

    EXPECT_EQ(w.myquery->searchKind, SearchKind::Keyword);
    EXPECT_EQ(sorted(listed(w)), (QStringList{QStringLiteral("Cars"), QStringLiteral("Garage"),
                                              QStringLiteral("Red Car Club"), QStringLiteral("red car elsewhere")}));
    EXPECT_EQ(tabs(w), (QStringList{QStringLiteral("News"), QStringLiteral("Work"), QStringLiteral("Search Result")}));
    EXPECT_EQ(w.Tab95->currentIndex(), 2);
    EXPECT_FALSE(w.PageScroller1->isVisible());
    EXPECT_TRUE(w.myDBGrid->isVisible());
    // The title ends with the hit count, 4 here, and the tray's result submenu gets one action per
    // hit.
    EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral("/4 in SEARCH RESULT"))) << w.windowTitle().toStdString();
    EXPECT_EQ(w.traySearchResult->actions().size(), 4);

    // A second hit reuses the tab, and selects it again from a category.
    {
        // The tab switch is made with signals blocked, so only the current index changes and the
        // tab's change handlers do not run.
        const QSignalBlocker quiet(w.Tab95);
        w.Tab95->setCurrentIndex(1);
    }
    // The second search finds the Search Result tab already present and selects it again instead
    // of adding another.
    searchKeywords(w, QStringLiteral("bike"));
    EXPECT_EQ(tabs(w), (QStringList{QStringLiteral("News"), QStringLiteral("Work"), QStringLiteral("Search Result")}));
    EXPECT_EQ(w.Tab95->currentIndex(), 2);
    EXPECT_EQ(listed(w), QStringList{QStringLiteral("Red bike")});
}

TEST_F(Search, NothingHappensWithoutAValidPassword)
{
    addTitled({"one"});
    Tjxqmr_main& w = enter();
    w.userPassword = QStringLiteral("wrong");
    runSearch(w);  // a shown dialog would fail here: none is scripted
    EXPECT_TRUE(script.dialogs.empty());
    EXPECT_TRUE(w.jxquery->isEnabled());
}

// name becomes the test name, page is the dialog page selected first, prepare sets up the bad
// input, and message is the expected error text.
struct Refusal {
    const char* name;
    Page page;
    std::function<void(Tmyquery*)> prepare;
    const char* message;
};

class SearchRefusal : public Search, public ::testing::WithParamInterface<Refusal> {};

// The dialog stays up after the box; leaving it with "Cl&ose" then searches nothing.
TEST_P(SearchRefusal, ShowsAnErrorBoxAndKeepsTheDialog)
{
    addTitled({"red car"});
    Tjxqmr_main& w = enter();
    const QString statementBefore = w.urlQuery->statement();
    QRect dialogFrame;
    bool stillUp = false;
    script.answerMessage();
    script.answerDialog([&](QDialog* d) {
        Tmyquery* q = asQuery(d);
        q->PageControl1->setCurrentIndex(GetParam().page);
        GetParam().prepare(q);
        QTest::mouseClick(q->Button1, Qt::LeftButton);
        // The dialog must still be up after the refused Search, so its frame is read then; Button2
        // then closes it.
        stillUp = q->isVisible();
        dialogFrame = q->frameGeometry();
        QTest::mouseClick(q->Button2, Qt::LeftButton);
        return q->result();
    });
    runSearch(w);

    EXPECT_TRUE(stillUp);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, QString::fromLatin1(GetParam().message));
    EXPECT_EQ(script.boxes[0].kind, MessageKind::Error);
    EXPECT_EQ(script.boxes[0].position, QPoint(w.frameGeometry().left() + 10, dialogFrame.top() + 15));
    // Closing after a refusal counts as a cancel: no query runs, no result tab appears and nothing
    // is launched.
    EXPECT_TRUE(w.myquery->cancelled);
    EXPECT_EQ(w.urlQuery->statement(), statementBefore);
    EXPECT_EQ(w.ResultTabIndex(), -1);
    EXPECT_TRUE(launcher.launches.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Search, SearchRefusal,
    ::testing::Values(Refusal{"NoWhereBoxChecked", Local,
                              [](Tmyquery* q) {
                                  q->edit1->setEditText(QStringLiteral("red"));
                                  // All three range boxes are unchecked, which leaves no range to
                                  // search even though text is present.
                                  for (QCheckBox* b : {q->CheckBox1, q->CheckBox2, q->CheckBox4})
                                      b->setChecked(false);
                              },
                              "Please select range to search"},
                      // The range is checked first: with no box and no text the range is named.
                      Refusal{"NoWhereBoxAndNoText", Local,
                              [](Tmyquery* q) {
                                  q->edit1->setEditText(QString());
                                  for (QCheckBox* b : {q->CheckBox1, q->CheckBox2, q->CheckBox4})
                                      b->setChecked(false);
                              },
                              "Please select range to search"},
                      Refusal{"BlankKeywords", Local, [](Tmyquery* q) { q->edit1->setEditText(QStringLiteral("   ")); },
                              "Please input text to search"},
                      Refusal{"BlankWebText", Global, [](Tmyquery* q) { q->Edit2->setText(QStringLiteral("  ")); },
                              "Please input text to search"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(Search, KeywordHistoryTakesNewTextFirstAndNoCaseVariantTwice)
{
    addTitled({"alpha", "beta", "gamma"});
    Tjxqmr_main& w = enter();
    // The history is preset so the test controls its order and letter case.
    w.myquery->keywordHistory = {QStringLiteral("Alpha"), QStringLiteral("beta")};

    // BETA equals the stored beta apart from case, so the history neither gains it nor moves it,
    // while the inputs keep the text exactly as typed.
    searchKeywords(w, QStringLiteral("BETA"));
    EXPECT_EQ(w.myquery->keywordHistory, (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta")}));
    EXPECT_EQ(w.myquery->inputs.keywords, QStringLiteral("BETA"));

    // New text is trimmed and put at the front, ahead of Alpha and beta.
    searchKeywords(w, QStringLiteral("  gamma "));
    EXPECT_EQ(w.myquery->keywordHistory,
              (QStringList{QStringLiteral("gamma"), QStringLiteral("Alpha"), QStringLiteral("beta")}));
    EXPECT_EQ(listed(w), QStringList{QStringLiteral("gamma")});

    // The next show offers the history and the last text.
    QStringList offered;
    QString shownText;
    // This show only inspects the combo box: its items are the history, and its text is the last
    // keywords as typed, untrimmed.
    script.answerDialog([&](QDialog* d) {
        Tmyquery* q = asQuery(d);
        for (int i = 0; i < q->edit1->count(); ++i)
            offered << q->edit1->itemText(i);
        shownText = q->edit1->currentText();
        QTest::mouseClick(q->Button2, Qt::LeftButton);
        return q->result();
    });
    runSearch(w);
    EXPECT_EQ(offered, w.myquery->keywordHistory);
    EXPECT_EQ(shownText, QStringLiteral("  gamma "));
}

class SearchWithoutHits : public Search, public ::testing::WithParamInterface<bool> {};

TEST_P(SearchWithoutHits, KeepsThePreviousListAndTab)
{
    // true runs a matching search first so the Search Result tab is current; false stays on the
    // first category.
    const bool fromResultTab = GetParam();
    addTitled({"red car", "blue car", "green bike"});
    add({.sub = QStringLiteral("Weekly"), .title = QStringLiteral("weekly car")});
    Tjxqmr_main& w = enter();
    if (fromResultTab)
        searchKeywords(w, QStringLiteral("car"));
    const QStringList tabsBefore = tabs(w);
    const int tabBefore = w.Tab95->currentIndex();
    const QString statementBefore = w.urlQuery->statement();
    // The statement, the child_name parameter, the open state and the rows are all captured, so
    // the test shows the failed search left the query itself untouched, not just the tab.
    const QVariant childBefore = w.urlQuery->parameter(QStringLiteral("child_name"));
    const QStringList rowsBefore = listed(w);
    ASSERT_FALSE(rowsBefore.isEmpty());
    EXPECT_EQ(w.ResultTabSelected(), fromResultTab);

    script.answerMessage();
    searchKeywords(w, QStringLiteral("zebra"));

    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, QStringLiteral("No bookmarks satisfy query conditions"));
    EXPECT_EQ(script.boxes[0].kind, MessageKind::Information);
    // The no-hits box is placed relative to the window frame: 4 pixels left of its top-left corner
    // and 65 pixels below it.
    EXPECT_EQ(script.boxes[0].position, w.frameGeometry().topLeft() + QPoint(-4, 65));
    EXPECT_EQ(tabs(w), tabsBefore);
    EXPECT_EQ(w.Tab95->currentIndex(), tabBefore);
    EXPECT_EQ(w.urlQuery->statement(), statementBefore);
    EXPECT_EQ(w.urlQuery->parameter(QStringLiteral("child_name")), childBefore);
    EXPECT_TRUE(w.urlQuery->isOpen());
    EXPECT_EQ(listed(w), rowsBefore);
}

INSTANTIATE_TEST_SUITE_P(Search, SearchWithoutHits, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? std::string("FromResultTab") : std::string("FromCategory");
});

TEST_F(Search, VisitedAtLeastThreeTimesListsMostVisitedFirst)
{
    int n = 0;
    // Visit counts 1, 3, 7, none, 2 and 4 go to rows v0 through v5.
    for (const QVariant visits : {QVariant(1), QVariant(3), QVariant(7), QVariant(), QVariant(2), QVariant(4)})
        add({.title = QStringLiteral("v") + QString::number(n++), .visits = visits});
    Tjxqmr_main& w = enter();
    script.answerDialog([](QDialog* d) {
        Tmyquery* q = asQuery(d);
        q->PageControl1->setCurrentIndex(Other);
        q->RadioButton2->setChecked(true);
        // ">= 3" keeps v1 (3), v2 (7) and v5 (4), and v3 has no count. The rows come most visits
        // first: v2, v5, v1.
        q->ComboBox1->setCurrentIndex(q->ComboBox1->findText(QStringLiteral(">=")));
        q->SpinEdit2->setValue(3);
        QTest::mouseClick(q->Button1, Qt::LeftButton);
        return q->result();
    });
    runSearch(w);
    EXPECT_EQ(w.myquery->searchKind, SearchKind::Special);
    EXPECT_EQ(w.myquery->inputs.special, SpecialChoice::VisitTimes);
    EXPECT_EQ(listed(w), (QStringList{QStringLiteral("v2"), QStringLiteral("v5"), QStringLiteral("v1")}));
    EXPECT_TRUE(w.ResultTabSelected());
}

TEST_F(Search, DuplicationByContentListsBookmarksSharingAnAddress)
{
    // one and two share an address across subcategories, so both are listed. The other "one" has a
    // unique address, which shows that a shared title alone does not count when matching by
    // address.
    add({.title = QStringLiteral("one"), .address = QStringLiteral("http://same")});
    add({.sub = QStringLiteral("Other"), .title = QStringLiteral("two"), .address = QStringLiteral("http://same")});
    add({.title = QStringLiteral("one"), .address = QStringLiteral("http://unique")});
    Tjxqmr_main& w = enter();
    script.answerDialog([](QDialog* d) {
        Tmyquery* q = asQuery(d);
        q->PageControl1->setCurrentIndex(Duplication);
        q->just_address->setChecked(true);
        QTest::mouseClick(q->Button1, Qt::LeftButton);
        return q->result();
    });
    runSearch(w);
    EXPECT_EQ(w.myquery->searchKind, SearchKind::Duplicates);
    EXPECT_EQ(w.myquery->inputs.duplicateBy, DuplicateBy::Address);
    EXPECT_EQ(sorted(listed(w)), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
}

TEST_F(Search, CloseCancelsButKeepsWhatTheControlsShow)
{
    addTitled({"red car"});
    Tjxqmr_main& w = enter();
    const QString statementBefore = w.urlQuery->statement();
    bool upAfterEscape = false;
    script.answerDialog([&](QDialog* d) {
        Tmyquery* q = asQuery(d);
        q->edit1->setEditText(QStringLiteral("red"));
        q->CheckBox2->setChecked(false);
        // Escape leaves this dialog open; only Button2 closes it, as a cancel.
        QTest::keyClick(q, Qt::Key_Escape);
        upAfterEscape = q->isVisible();
        QTest::mouseClick(q->Button2, Qt::LeftButton);
        return q->result();
    });
    runSearch(w);
    EXPECT_TRUE(upAfterEscape);
    EXPECT_TRUE(w.myquery->cancelled);
    EXPECT_EQ(w.myquery->searchKind, SearchKind::Duplicates);  // unchanged
    // Even on cancel, the controls are copied into inputs: the typed keywords, and inContent from
    // the unchecked CheckBox2. The query stays as it was.
    EXPECT_EQ(w.myquery->inputs.keywords, QStringLiteral("red"));
    EXPECT_FALSE(w.myquery->inputs.inContent);
    EXPECT_EQ(w.urlQuery->statement(), statementBefore);
    EXPECT_EQ(w.ResultTabIndex(), -1);
    EXPECT_FALSE(w.dialogShown);
}

// --- the web search ----------------------------------------------------------------------------

const QByteArray kSearchIni = "; engines\n"
                              "[sum total]\ncount=3\nnote=keep me\n\n"
                              "[engine0]\ntitle=Alpha\nstring1=https://a.example/?q=\nstring2=\nselected=true\n\n"
                              "[engine1]\ntitle=Beta\nstring1=https://b.example/?q=\nstring2=\nselected=True\n\n"
                              "[engine2]\ntitle=Gamma\nstring1=https://c.example/s?q=\nstring2=&lang=en\n"
                              "selected=true\nextra=1\n\n"
                              "[other]\nkey=value\n";

TEST_F(Search, WebSearchOpensEveryCheckedEngineInOrderWithTheTextAsTyped)
{
    addTitled({"red car"});
    // The ini checks Alpha and Gamma with lower-case true and Beta with True. It gives Gamma a
    // string2 to append after the text, and it holds keys and sections unrelated to engines.
    env.writeFile(env.programFolder() + QStringLiteral("search.ini"), kSearchIni);
    Tjxqmr_main& w = enter();
    w.myquery->LoadEngines(env.programFolder() + QStringLiteral("search.ini"));
    const QString statementBefore = w.urlQuery->statement();
    script.answerDialog([](QDialog* d) {
        Tmyquery* q = asQuery(d);
        q->PageControl1->setCurrentIndex(Global);
        // Only the outer spaces go; the inner double space and the ampersand stay. Each checked
        // engine opens string1 + text + string2 with no escaping. For Gamma that is its string1,
        // then "red  car & co", then "&lang=en".
        q->Edit2->setText(QStringLiteral("  red  car & co "));
        QTest::mouseClick(q->Button1, Qt::LeftButton);
        return q->result();
    });
    runSearch(w);

    EXPECT_TRUE(w.myquery->globalSearch);
    // Beta is unchecked, so two launches are expected, in ini order, each using the window's
    // browser path.
    ASSERT_EQ(launcher.launches.size(), 2u);
    EXPECT_EQ(launcher.launches[0].program, w.browserPath);
    EXPECT_EQ(launcher.launches[0].arguments, QStringList{QStringLiteral("https://a.example/?q=red  car & co")});
    EXPECT_EQ(launcher.launches[1].arguments,
              QStringList{QStringLiteral("https://c.example/s?q=red  car & co&lang=en")});
    EXPECT_EQ(w.urlQuery->statement(), statementBefore);
    EXPECT_EQ(w.ResultTabIndex(), -1);
}

TEST_F(Search, EngineChecksRoundTripThroughSearchIniKeepingItsOtherKeys)
{
    const QString path = env.programFolder() + QStringLiteral("search.ini");
    env.writeFile(path, kSearchIni);
    QWidget main;
    Tmyquery q(&main);
    q.LoadEngines(path);
    // Loading twice must replace the list, leaving three entries, not six.
    q.LoadEngines(path);  // a second load replaces the entries
    ASSERT_EQ(q.myCheckBox->count(), 3);
    EXPECT_EQ(q.myCheckBox->item(1)->text(), QStringLiteral("Beta"));
    EXPECT_EQ(q.myCheckBox->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(q.myCheckBox->item(1)->checkState(), Qt::Unchecked);  // only "true" in lower case counts
    EXPECT_EQ(q.myCheckBox->item(2)->checkState(), Qt::Checked);
    EXPECT_TRUE(q.myCheckBox->item(0)->flags().testFlag(Qt::ItemIsUserCheckable));

    q.myCheckBox->item(0)->setCheckState(Qt::Unchecked);
    q.myCheckBox->item(1)->setCheckState(Qt::Checked);
    // Saving writes each check back as selected=true or false in its engine section, and leaves
    // every other key, every other section and the leading comment as they were.
    ASSERT_TRUE(q.SaveEngineSelection(path).ok());

    Result<IniFile> ini = IniFile::load(path);
    ASSERT_TRUE(ini.ok());
    EXPECT_EQ(ini->readString(QStringLiteral("engine0"), QStringLiteral("selected")), QStringLiteral("false"));
    EXPECT_EQ(ini->readString(QStringLiteral("engine1"), QStringLiteral("selected")), QStringLiteral("true"));
    EXPECT_EQ(ini->readString(QStringLiteral("engine2"), QStringLiteral("selected")), QStringLiteral("true"));
    EXPECT_EQ(ini->readString(QStringLiteral("engine2"), QStringLiteral("string2")), QStringLiteral("&lang=en"));
    EXPECT_EQ(ini->readString(QStringLiteral("engine2"), QStringLiteral("extra")), QStringLiteral("1"));
    EXPECT_EQ(ini->readString(QStringLiteral("sum total"), QStringLiteral("note")), QStringLiteral("keep me"));
    EXPECT_EQ(ini->readString(QStringLiteral("other"), QStringLiteral("key")), QStringLiteral("value"));
    EXPECT_TRUE(ini->toText().startsWith(QStringLiteral("; engines")));

    Tmyquery reread(&main);
    reread.LoadEngines(path);
    ASSERT_EQ(reread.myCheckBox->count(), 3);
    EXPECT_EQ(reread.myCheckBox->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(reread.myCheckBox->item(1)->checkState(), Qt::Checked);

    Tmyquery missing(&main);
    // A missing file just leaves the list empty.
    missing.LoadEngines(env.programFolder() + QStringLiteral("absent.ini"));
    EXPECT_EQ(missing.myCheckBox->count(), 0);
}

// --- the dialog itself ------------------------------------------------------------------------

TEST_F(Search, OnlyRecentlyAllowsDisplayAfterLogin)
{
    QWidget main;
    Tmyquery q(&main);
    // RadioButton3, the recent search, is checked by default. CheckBox3 is enabled only while
    // RadioButton3 stays checked, and each other radio button disables it.
    EXPECT_TRUE(q.RadioButton3->isChecked());
    EXPECT_TRUE(q.CheckBox3->isEnabled());
    for (QRadioButton* other : {q.RadioButton2, q.RadioButton1, q.RadioButton4}) {
        other->setChecked(true);
        EXPECT_FALSE(q.CheckBox3->isEnabled()) << other->text().toStdString();
        q.RadioButton3->setChecked(true);
        EXPECT_TRUE(q.CheckBox3->isEnabled());
    }
}

TEST_F(Search, EveryShowCopiesTheCriteriaIntoTheControls)
{
    addTitled({"red car"});
    Tjxqmr_main& w = enter();
    Tmyquery& q = *w.myquery;
    // The stored criteria are set directly so the next show can be checked to copy each one into
    // its control. Marked goes to RadioButton4, inTitle to CheckBox1, the address choice to
    // just_address, the counts and operator to the spin boxes and combo box, and displayAfterLogin
    // to CheckBox3.
    q.searchKind = SearchKind::Special;
    q.inputs.special = SpecialChoice::Marked;
    q.inputs.inTitle = false;
    q.inputs.duplicateBy = DuplicateBy::Address;
    q.inputs.recentCount = 12;
    q.inputs.visitOperator = QStringLiteral("<=");
    q.inputs.visitCount = 7;
    q.displayAfterLogin = true;

    script.answerDialog([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Search Bookmark"));
        EXPECT_EQ(q.PageControl1->currentIndex(), Local);
        EXPECT_FALSE(q.CheckBox1->isChecked());
        EXPECT_TRUE(q.CheckBox2->isChecked());
        EXPECT_TRUE(q.just_address->isChecked());
        EXPECT_TRUE(q.RadioButton4->isChecked());
        // CheckBox3 keeps its checked state while disabled, because RadioButton3 is not the chosen
        // button.
        EXPECT_FALSE(q.CheckBox3->isEnabled());
        EXPECT_TRUE(q.CheckBox3->isChecked());
        EXPECT_EQ(q.SpinEdit1->value(), 12);
        EXPECT_EQ(q.ComboBox1->currentText(), QStringLiteral("<="));
        EXPECT_EQ(q.SpinEdit2->value(), 7);
        // Recent from the "Other" page; the page shown on the next show is "Local" again.
        q.PageControl1->setCurrentIndex(Other);
        q.RadioButton3->setChecked(true);
        q.SpinEdit1->setValue(3);
        QTest::mouseClick(q.Button1, Qt::LeftButton);
        return q.result();
    });
    runSearch(w);
    // Choosing RadioButton3 on the Other page makes a recent search that uses the spin box's
    // count.
    EXPECT_EQ(q.searchKind, SearchKind::Recent);
    EXPECT_EQ(q.inputs.recentCount, 3);
    EXPECT_TRUE(q.displayAfterLogin);
    EXPECT_TRUE(w.ResultTabSelected());

    script.answerDialog([&](QDialog*) {
        EXPECT_EQ(q.PageControl1->currentIndex(), Local);
        EXPECT_TRUE(q.RadioButton3->isChecked());
        EXPECT_TRUE(q.CheckBox3->isEnabled());
        QTest::mouseClick(q.Button2, Qt::LeftButton);
        return q.result();
    });
    runSearch(w);
}

// The dialog as a person sees it, over the window and 44 pixels below its top.
// With VARNELO_SHOTS set to a folder, the picture is written there for a look.
TEST_F(Search, DialogShowsItsFourPagesAtItsFixedSizeOverTheWindow)
{
    addTitled({"red car"});
    Tjxqmr_main& w = enter();
    w.move(200, 100);
    env.writeFile(env.programFolder() + QStringLiteral("search.ini"), kSearchIni);
    w.myquery->LoadEngines(env.programFolder() + QStringLiteral("search.ini"));
    w.myquery->keywordHistory = {QStringLiteral("red car"), QStringLiteral("news")};
    w.myquery->inputs.keywords = QStringLiteral("red car");
    script.answerDialog([&](QDialog* d) {
        Tmyquery* q = asQuery(d);
        settle();
        EXPECT_EQ(q->size(), QSize(309, 230));
        EXPECT_EQ(q->frameGeometry().top(), w.frameGeometry().top() + 44);
        // The title bar stays but its close button is removed: of the three hints, only
        // CustomizeWindowHint and WindowTitleHint may be set.
        EXPECT_EQ(q->windowFlags() & (Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
                  Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        QStringList pages;
        for (int i = 0; i < q->PageControl1->count(); ++i)
            pages << q->PageControl1->tabText(i);
        EXPECT_EQ(pages, (QStringList{QStringLiteral("Local"), QStringLiteral("Global"), QStringLiteral("Duplication"),
                                      QStringLiteral("Other")}));
        // Button1 is the default button and the keyword box has focus, so typing and pressing
        // Enter runs a search at once.
        EXPECT_TRUE(q->Button1->isDefault());
        EXPECT_EQ(q->focusWidget(), q->edit1);
        // Every control of the page fits inside the fixed size.
        for (QWidget* c : q->findChildren<QWidget*>()) {
            if (c->isVisible())
                EXPECT_TRUE(q->rect().contains(QRect(c->mapTo(q, QPoint(0, 0)), c->size())))
                    << c->metaObject()->className();
        }
        const QString shots = qEnvironmentVariable("VARNELO_SHOTS");
        if (!shots.isEmpty()) {
            q->grab().save(shots + QStringLiteral("/search.png"));
            // Each extra page is selected and settled before its picture is taken, one file per
            // page.
            for (const auto& [page, name] : {std::pair{Global, "global"}, std::pair{Other, "other"}}) {
                q->PageControl1->setCurrentIndex(page);
                settle();
                q->grab().save(shots + QStringLiteral("/search-") + QString::fromLatin1(name) + QStringLiteral(".png"));
            }
        }
        QTest::mouseClick(q->Button2, Qt::LeftButton);
        return q->result();
    });
    runSearch(w);
}

}  // namespace
