/*
 * Drives the bookmark add/edit dialog end to end through the main window. Each test seeds rows
 * into my_address over its own connection, enters a session, queues a scripted answer for the next
 * modal dialog, then clicks the button or menu action that opens it. The queued callback inspects
 * and fills the dialog and presses Save or Cancel, and its return value becomes the dialog's
 * result. When the click returns, the test checks the window's list and tabs and counts rows in
 * the database. Answers must be queued before the click that opens their dialog, in the order the
 * dialogs appear.
 */
#include "gui/dialogs/bookmarkdialog.h"

#include "core/store/resultset.h"
#include "gui/app/mainwindow.h"
#include "gui/dialogs/nameinputdialog.h"
#include "gui/dialogs/searchdialog.h"
#include "gui/widgets/categorytabs.h"
#include "gui/widgets/subcategorybar.h"
#include "support/windowfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// Fixture shared by every add/edit test. SetUp installs the environment before opening db, because
// db opens the database file the environment provides, and add needs db open.
class AddEdit : public WindowFixture {
protected:
    void SetUp() override
    {
        env.install();
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
    }

    void add(const QString& category, const QString& sub, const QString& title,
             const QString& user = QStringLiteral("ann"))
    {
        const QVariantMap values{{QStringLiteral("u"), user},
                                 {QStringLiteral("c"), category},
                                 {QStringLiteral("s"), sub},
                                 {QStringLiteral("t"), title},
                                 {QStringLiteral("a"), QString(QStringLiteral("http://") + title)}};
        // ASSERT_TRUE inside a helper returns only from the helper: a failed insert marks the test
        // failed, but the caller goes on.
        ASSERT_TRUE(db.execute(QStringLiteral("insert into my_address (user, main_name, child_name, name, address, "
                                              "mylevel) values (:u, :c, :s, :t, :a, 'A')"),
                               values)
                        .ok());
    }

    // Opens the main window for the given user through the fixture's session entry.
    MainWindow& enter(const QString& user = QStringLiteral("ann")) { return enterSession(user); }

    // Answers the next one-line dialog with a text.
    void answerName(const QString& text, const char* expectedCaption)
    {
        // The caption pointer is captured by value. Every caller passes a string literal, so the
        // pointer outlives the queued answer. A dialog of another type returns 0, which rejects
        // it.
        script.answerDialog([text, expectedCaption](QDialog* d) {
            auto* diag = qobject_cast<NameInputDialog*>(d);
            EXPECT_NE(diag, nullptr);
            if (!diag)
                return 0;
            EXPECT_EQ(diag->windowTitle(), QString::fromLatin1(expectedCaption));
            // The name field must be empty when the dialog opens, so each name dialog starts blank
            // rather than reusing the last answer.
            EXPECT_TRUE(diag->nameEdit->text().isEmpty());
            diag->nameEdit->setText(text);
            return static_cast<int>(QDialog::Accepted);
        });
    }

    // Answers the bookmark dialog: `fill` types into it, then Save is pressed.
    void answerBookmark(std::function<void(BookmarkDialog*)> fill, bool save = true)
    {
        // fill is copied into the queued answer, so any references it captures must still live
        // when the dialog opens. Here the dialog always opens during a click in the same test
        // body.
        script.answerDialog([fill, save](QDialog* d) {
            auto* dialog = qobject_cast<BookmarkDialog*>(d);
            EXPECT_NE(dialog, nullptr);
            if (!dialog)
                return 0;
            fill(dialog);
            // The real Save or Cancel button is clicked so the dialog runs its own checks. Its own
            // result is passed back rather than a forced Accepted.
            QTest::mouseClick(save ? dialog->saveButton : dialog->cancelButton, Qt::LeftButton);
            return dialog->result();
        });
    }

    // Appends `where` verbatim to a count(*) query and binds each entry of `parameters` to a named
    // placeholder. Tests pass quoted or very long values as parameters instead of inlining them.
    // Returns the "n" column as an int.
    static int countRows(Connection& db, const QString& where, const QVariantMap& parameters = {})
    {
        ResultSet n(db);
        n.setStatement(QStringLiteral("select count(*) as n from my_address where ") + where);
        for (auto it = parameters.begin(); it != parameters.end(); ++it)
            n.setParameter(it.key(), it.value());
        EXPECT_TRUE(n.open().ok());
        return static_cast<int>(n.integer(QStringLiteral("n")));
    }

    // A separate connection to the window's database file. Rows written through it before enter()
    // are present when the session starts, and rows the window stores can be counted afterwards.
    Connection db;
};

// Two subcategories under one tab. The dialog should preset the tab's category and the current
// row's subcategory while offering both.
TEST_F(AddEdit, AddPresetsTheTabAndTheCurrentRowsSubcategoryAndShowsTheNewRow)
{
    add(QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("a"));
    add(QStringLiteral("News"), QStringLiteral("Weekly"), QStringLiteral("w"));
    MainWindow& w = enter();
    answerBookmark([&w](BookmarkDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Add Bookmark   User:ann"));
        EXPECT_EQ(d->saveButton->text(), QStringLiteral("&Add"));
        EXPECT_EQ(d->categoryBox->currentText(), QStringLiteral("News"));
        EXPECT_EQ(d->subcategoryBox->currentText(), QStringLiteral("Daily"));
        EXPECT_EQ(d->subcategoryBox->count(), 2);
        EXPECT_EQ(d->ratingBox->currentText(), QStringLiteral("A"));
        EXPECT_EQ(d->focusWidget(), d->titleEdit);
        // Fixed dialog size, with the dialog's top placed 40 pixels below the main window's top.
        EXPECT_EQ(d->size(), QSize(397, 289));
        EXPECT_EQ(d->frameGeometry().top(), w.frameGeometry().top() + 40);
        // Typed key by key so the quotes pass through the line edit as a user would enter them.
        QTest::keyClicks(d->titleEdit, QStringLiteral("Tom's \"page\""));
        d->addressEdit->setPlainText(QStringLiteral("https://example.org/ö"));
    });
    PartOf<QToolButton>(w, "addButton")->click();
    ASSERT_TRUE(PartOf<BookmarkDialog>(w, "bookmarkDialog")->saved);
    EXPECT_FALSE(PartOf<BookmarkDialog>(w, "bookmarkDialog")->moved);
    EXPECT_EQ(BookmarkListOf(w)->text(QStringLiteral("name")), QStringLiteral("Tom's \"page\""));
    EXPECT_EQ(BookmarkListOf(w)->text(QStringLiteral("child_name")), QStringLiteral("Daily"));
    // The doubled single quote is SQL escaping for "Tom's". The row must also carry the defaults
    // yndz=0 with number and mytime null.
    EXPECT_EQ(countRows(db, QStringLiteral("user='ann' and name='Tom''s \"page\"' and mylevel='A' and yndz=0 and "
                                           "number is null and mytime is null")),
              1);
    // Adding a bookmark leaves the library's remembered category empty.
    EXPECT_TRUE(w.library().remembered().category.isEmpty());
    EXPECT_TRUE(PartOf<QToolButton>(w, "addButton")->isEnabled());
}

TEST_F(AddEdit, AddFromTheResultTabPresetsNoCategoryAndThenShowsTheChosenOne)
{
    add(QStringLiteral("Art"), QStringLiteral("x"), QStringLiteral("a"));
    add(QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("d"));
    MainWindow& w = enter();
    // The result tab is created only after the last search is given a kind, and the tab is made
    // current so the add starts from it.
    w.commandContext().lastSearch().kind = SearchKind::Recent;
    CategoryTabsOf(w)->setCurrentIndex(w.library().addResultTab());
    answerBookmark([](BookmarkDialog* d) {
        // On the result tab no category is preset, so the subcategory list is empty until one is
        // chosen.
        EXPECT_EQ(d->categoryBox->currentIndex(), -1);
        EXPECT_EQ(d->subcategoryBox->count(), 0);
        d->categoryBox->setCurrentIndex(d->categoryBox->findText(QStringLiteral("News")));
        // categoryChanged is called directly after the programmatic selection so the subcategory
        // list is refilled; hidePopup closes that list in case the handler opened it.
        d->categoryChanged();
        d->subcategoryBox->hidePopup();
        EXPECT_EQ(d->subcategoryBox->currentText(), QStringLiteral("Daily"));
        d->titleEdit->setText(QStringLiteral("new"));
        d->addressEdit->setPlainText(QStringLiteral("http://new"));
    });
    PartOf<QToolButton>(w, "addButton")->click();
    // Saving into a category other than the current tab counts as moved, and the window switches
    // to that category's tab.
    EXPECT_TRUE(PartOf<BookmarkDialog>(w, "bookmarkDialog")->moved);
    EXPECT_EQ(CategoryTabsOf(w)->tabText(CategoryTabsOf(w)->currentIndex()), QStringLiteral("News"));
    EXPECT_EQ(BookmarkListOf(w)->text(QStringLiteral("name")), QStringLiteral("new"));
    // A non-negative index shows the result tab survives the switch.
    EXPECT_GE(w.library().resultTabIndex(), 0);  // the result tab stays
}

TEST_F(AddEdit, FirstBookmarkOfANewUserMakesItsCategoryAndSubcategory)
{
    // A user with no rows starts with empty category and subcategory boxes, so both must be
    // created through the name dialog before saving.
    MainWindow& w = enter(QStringLiteral("newbie"));
    ASSERT_EQ(w.windowTitle(), QStringLiteral("V2.06    No bookmark"));
    answerBookmark([this](BookmarkDialog* d) {
        EXPECT_EQ(d->categoryBox->count(), 0);
        EXPECT_EQ(d->subcategoryBox->count(), 0);
        // Each name answer is queued inside the bookmark callback, just before the click that
        // opens its name dialog.
        answerName(QStringLiteral("  Search Result "), "Add Category");
        QTest::mouseClick(d->addCategoryButton, Qt::LeftButton);
        EXPECT_EQ(d->categoryBox->count(), 0);  // the result tab's name is refused
        // The padded, capitalised result-tab name was refused, but this lower-case form is
        // accepted. It becomes an ordinary category, which is why resultTabIndex is -1 afterwards.
        answerName(QStringLiteral("search result"), "Add Category");
        QTest::mouseClick(d->addCategoryButton, Qt::LeftButton);
        EXPECT_EQ(d->categoryBox->currentText(), QStringLiteral("search result"));
        answerName(QStringLiteral("Bits & Bytes"), "Add Subcategory");
        QTest::mouseClick(d->addSubcategoryButton, Qt::LeftButton);
        EXPECT_EQ(d->subcategoryBox->currentText(), QStringLiteral("Bits & Bytes"));
        d->titleEdit->setText(QStringLiteral("first"));
        d->addressEdit->setPlainText(QStringLiteral("http://first"));
    });
    PartOf<QToolButton>(w, "addButton")->click();
    EXPECT_TRUE(PartOf<BookmarkDialog>(w, "bookmarkDialog")->newCategory);
    ASSERT_EQ(CategoryTabsOf(w)->count(), 1);
    EXPECT_EQ(CategoryTabsOf(w)->tabText(0), QStringLiteral("search result"));
    EXPECT_EQ(w.library().resultTabIndex(), -1);
    // The subcategory bar's caption carries a trailing space after the name.
    EXPECT_EQ(SubcategoryBarOf(w)->caption(SubcategoryBarOf(w)->button(0)), QStringLiteral("Bits & Bytes "));
    EXPECT_EQ(BookmarkListOf(w)->text(QStringLiteral("name")), QStringLiteral("first"));
}

TEST_F(AddEdit, AnExistingCategoryTypedInOtherLettersIsTheExistingOne)
{
    add(QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("a"));
    MainWindow& w = enter();
    answerBookmark([this](BookmarkDialog* d) {
        // A name differing only in letter case leaves the existing "News" current at index 0,
        // although the box now counts two entries.
        answerName(QStringLiteral("NEWS"), "Add Category");
        QTest::mouseClick(d->addCategoryButton, Qt::LeftButton);
        EXPECT_EQ(d->categoryBox->count(), 2);
        EXPECT_EQ(d->categoryBox->currentIndex(), 0);
        EXPECT_EQ(d->categoryBox->currentText(), QStringLiteral("News"));
        EXPECT_EQ(d->subcategoryBox->count(), 0);  // the subcategory list is emptied
        answerName(QStringLiteral("Daily"), "Add Subcategory");
        QTest::mouseClick(d->addSubcategoryButton, Qt::LeftButton);
        d->titleEdit->setText(QStringLiteral("b"));
        d->addressEdit->setPlainText(QStringLiteral("http://b"));
    });
    PartOf<QToolButton>(w, "addButton")->click();
    // Saving under the matched category is not a new category, so both rows land in News/Daily.
    EXPECT_FALSE(PartOf<BookmarkDialog>(w, "bookmarkDialog")->newCategory);
    EXPECT_EQ(countRows(db, QStringLiteral("main_name='News' and child_name='Daily'")), 2);
}

// One missing-field case: name becomes the test-name suffix, title and content are typed as UTF-8,
// and dropSubcategory clears the subcategory selection.
struct MissingCase {
    const char* name;
    const char* title;
    const char* content;
    bool dropSubcategory;
};

class SaveWithSomethingMissing : public AddEdit, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(SaveWithSomethingMissing, KeepsTheDialogOpenWithEverythingTyped)
{
    add(QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("a"));
    MainWindow& w = enter();
    const MissingCase c = GetParam();
    // static_cast assumes the first dialog is the bookmark dialog. The message answer is queued
    // before Save so the refusal box is answered and recorded in script.boxes.
    script.answerDialog([this, c](QDialog* d) {
        auto* dialog = static_cast<BookmarkDialog*>(d);
        dialog->titleEdit->setText(QString::fromUtf8(c.title));
        dialog->addressEdit->setPlainText(QString::fromUtf8(c.content));
        dialog->descriptionEdit->setPlainText(QStringLiteral("kept"));
        if (c.dropSubcategory)
            dialog->subcategoryBox->setCurrentIndex(-1);
        script.answerMessage();
        QTest::mouseClick(dialog->saveButton, Qt::LeftButton);
        // A refused save keeps the dialog open with the description still as typed, and the test
        // then cancels it.
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(dialog->saved);
        EXPECT_EQ(dialog->descriptionEdit->toPlainText(), QStringLiteral("kept"));
        QTest::mouseClick(dialog->cancelButton, Qt::LeftButton);
        return dialog->result();
    });
    PartOf<QToolButton>(w, "addButton")->click();
    ASSERT_EQ(script.boxes.size(), 1u);
    // Every case expects the same text: it names all four fields whatever is missing, with "\r\r"
    // as its line break.
    EXPECT_EQ(script.boxes[0].text,
              QStringLiteral("Bookmark can not be saved before filling in\r\r Category,Subcategory,"
                             "Title and Content!"));
    // The refusal box sits 15 pixels right of and 100 pixels below the main window's top-left.
    EXPECT_EQ(script.boxes[0].position, w.frameGeometry().topLeft() + QPoint(15, 100));
    EXPECT_EQ(countRows(db, QStringLiteral("1=1")), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveWithSomethingMissing,
                         ::testing::Values(MissingCase{"Title", "", "http://x", false},
                                           MissingCase{"Content", "t", "", false},
                                           MissingCase{"Subcategory", "t", "http://x", true}),
                         [](const ::testing::TestParamInfo<MissingCase>& info) {
                             // The case name becomes the test-name suffix, so each case needs a
                             // unique name that is a valid identifier.
                             return std::string(info.param.name);
                         });

// A store the database refuses is no missing field: the reason goes to the error box.
TEST_F(AddEdit, ARefusedStoreShowsTheReasonNotAMissingField)
{
    add(QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("a"));
    // The trigger aborts every insert with a fixed message. Title and content are filled and
    // category and subcategory are preset, so the field checks pass and only the database refuses.
    ASSERT_TRUE(db.execute(QStringLiteral("create trigger refuse before insert on my_address begin "
                                          "select raise(abort, 'the disk is full'); end"))
                    .ok());
    MainWindow& w = enter();
    script.answerDialog([this](QDialog* d) {
        auto* dialog = static_cast<BookmarkDialog*>(d);
        dialog->titleEdit->setText(QStringLiteral("t"));
        dialog->addressEdit->setPlainText(QStringLiteral("http://t"));
        script.answerMessage();
        QTest::mouseClick(dialog->saveButton, Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(dialog->saved);
        EXPECT_EQ(dialog->titleEdit->text(), QStringLiteral("t"));
        QTest::mouseClick(dialog->cancelButton, Qt::LeftButton);
        return dialog->result();
    });
    PartOf<QToolButton>(w, "addButton")->click();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_TRUE(script.boxes[0].text.contains(QStringLiteral("the disk is full")))
        << script.boxes[0].text.toStdString();
    // The box shows the database reason instead of the missing-field text.
    EXPECT_FALSE(script.boxes[0].text.contains(QStringLiteral("filling in")));
    EXPECT_EQ(countRows(db, QStringLiteral("1=1")), 1);
}

TEST_F(AddEdit, CancelReturnsToTheRowThatWasCurrentAndClearsThePendingPage)
{
    for (const char* t : {"one", "two", "three"})
        add(QStringLiteral("News"), QStringLiteral("Daily"), QString::fromLatin1(t));
    MainWindow& w = enter();
    // Row 1 of three is "two". It must stay current after the cancelled add.
    BookmarkListOf(w)->moveTo(1);
    const QString current = BookmarkListOf(w)->text(QStringLiteral("name"));
    // A pending title and address in the session prefill the add dialog. Cancelling clears both
    // and stores nothing.
    w.session().pendingTitle = QStringLiteral("Handed in");
    w.session().pendingAddress = QStringLiteral("https://handed.example/");
    answerBookmark(
        [](BookmarkDialog* d) {
            EXPECT_EQ(d->titleEdit->text(), QStringLiteral("Handed in"));
            EXPECT_EQ(d->addressEdit->toPlainText(), QStringLiteral("https://handed.example/"));
        },
        false);
    PartOf<QToolButton>(w, "addButton")->click();
    EXPECT_EQ(BookmarkListOf(w)->text(QStringLiteral("name")), current);
    EXPECT_EQ(BookmarkListOf(w)->recordCount(), 3);
    EXPECT_TRUE(w.session().pendingTitle.isEmpty());
    EXPECT_TRUE(w.session().pendingAddress.isEmpty());
    EXPECT_EQ(countRows(db, QStringLiteral("1=1")), 3);
}

TEST_F(AddEdit, TheTitleTakesAtMostOneHundredCharacters)
{
    add(QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("a"));
    MainWindow& w = enter();
    answerBookmark(
        [](BookmarkDialog* d) {
            // Typing 101 characters leaves 100 because the title field stops at 100.
            QTest::keyClicks(d->titleEdit, QString(101, u'x'));
            EXPECT_EQ(d->titleEdit->text().size(), 100);
        },
        false);
    PartOf<QToolButton>(w, "addButton")->click();
}

// The typing limit never cuts what is stored: a longer title shows whole and is saved as it was.
TEST_F(AddEdit, AStoredTitleLongerThanTheLimitIsShownAndSavedWhole)
{
    const QString title(300, u't');
    // "javascript:" plus 2089 letters makes a 2100-character address, stored directly with a
    // 300-character title, a 500-character description and rating 'AA'.
    const QString address = QStringLiteral("javascript:") + QString(2089, u'a');
    const QString description(500, u'd');
    ASSERT_TRUE(
        db.execute(QStringLiteral("insert into my_address (user, main_name, child_name, name, address, bz, "
                                  "mylevel) values ('ann', 'News', 'Daily', :t, :a, :d, 'AA')"),
                   {{QStringLiteral("t"), title}, {QStringLiteral("a"), address}, {QStringLiteral("d"), description}})
            .ok());
    add(QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("short"));
    MainWindow& w = enter();
    ASSERT_TRUE(BookmarkListOf(w)->locate({QStringLiteral("name")}, {title}));
    answerBookmark([&](BookmarkDialog* d) {
        EXPECT_EQ(d->titleEdit->text(), title);
        EXPECT_EQ(d->addressEdit->toPlainText(), address);
        QTest::keyClick(d->titleEdit, Qt::Key_End);
        // For a title longer than 100, the limit becomes the stored length, so text typed at the
        // end is dropped and the title stays 300 characters.
        QTest::keyClicks(d->titleEdit, QStringLiteral("more"));  // no further than the stored length
        EXPECT_EQ(d->titleEdit->text(), title);
        d->descriptionEdit->moveCursor(QTextCursor::End);
        QTest::keyClicks(d->descriptionEdit, QStringLiteral("!"));
    });
    PartOf<QToolButton>(w, "editButton")->click();
    ASSERT_TRUE(PartOf<BookmarkDialog>(w, "bookmarkDialog")->saved);
    // After the edit, title and address are stored unchanged and the description gains the typed
    // "!".
    EXPECT_EQ(countRows(db, QStringLiteral("name=:t and address=:a and bz=:d"),
                        {{QStringLiteral("t"), title},
                         {QStringLiteral("a"), address},
                         {QStringLiteral("d"), QString(description + u'!')}}),
              1);

    // A shorter title afterwards is held to the limit again.
    ASSERT_TRUE(BookmarkListOf(w)->locate({QStringLiteral("name")}, {QStringLiteral("short")}));
    // On the 5-character "short" row the limit is 100 again: adding 200 letters at the end stops
    // at 100.
    answerBookmark(
        [](BookmarkDialog* d) {
            QTest::keyClick(d->titleEdit, Qt::Key_End);
            QTest::keyClicks(d->titleEdit, QString(200, u'x'));
            EXPECT_EQ(d->titleEdit->text().size(), 100);
        },
        false);
    PartOf<QToolButton>(w, "editButton")->click();
}

// A rating outside "A", "AA" and "AAA" is kept unless the user picks another.
TEST_F(AddEdit, ARatingOutsideTheListIsKeptUntilAnotherIsPicked)
{
    add(QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("one"));
    // 'B+' is not one of the box's entries, so the box shows no selection and displays the stored
    // value as placeholder text.
    ASSERT_TRUE(db.execute(QStringLiteral("update my_address set mylevel='B+'")).ok());
    MainWindow& w = enter();
    answerBookmark([](BookmarkDialog* d) {
        EXPECT_EQ(d->ratingBox->currentIndex(), -1);
        EXPECT_EQ(d->ratingBox->placeholderText(), QStringLiteral("B+"));
        QTest::keyClick(d->titleEdit, Qt::Key_End);
        QTest::keyClicks(d->titleEdit, QStringLiteral(" more"));
    });
    PartOf<QToolButton>(w, "editButton")->click();
    // Saving without touching the rating keeps 'B+'.
    EXPECT_EQ(countRows(db, QStringLiteral("name='one more' and mylevel='B+'")), 1);

    answerBookmark([](BookmarkDialog* d) {
        // From no selection, two Down keys move -1 to 0 ("A"), then to 1 ("AA"), so 'AA' is
        // stored.
        QTest::keyClick(d->ratingBox, Qt::Key_Down);
        QTest::keyClick(d->ratingBox, Qt::Key_Down);
    });
    PartOf<QToolButton>(w, "editButton")->click();
    EXPECT_EQ(countRows(db, QStringLiteral("name='one more' and mylevel='AA'")), 1);
}

TEST_F(AddEdit, EditingTheLastRowIntoAnotherSubcategoryRebuildsTheTabs)
{
    // "Art" has a single row, and it sorts first as tab 0, so moving its only bookmark empties the
    // category.
    add(QStringLiteral("Art"), QStringLiteral("Old"), QStringLiteral("only"));
    add(QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("d"));
    MainWindow& w = enter();
    ASSERT_EQ(CategoryTabsOf(w)->tabText(0), QStringLiteral("Art"));
    answerBookmark([](BookmarkDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Edit Bookmark   User:ann"));
        EXPECT_EQ(d->saveButton->text(), QStringLiteral("Sa&ve"));
        EXPECT_EQ(d->titleEdit->text(), QStringLiteral("only"));
        d->categoryBox->setCurrentIndex(d->categoryBox->findText(QStringLiteral("News")));
        d->categoryChanged();
        d->subcategoryBox->hidePopup();
    });
    PartOf<QToolButton>(w, "editButton")->click();
    EXPECT_TRUE(PartOf<BookmarkDialog>(w, "bookmarkDialog")->moved);
    // The tabs are rebuilt without "Art", the "News" tab becomes current, and the moved row stays
    // current.
    EXPECT_EQ(CategoryTabsOf(w)->count(), 1);  // "Art" is gone with its last bookmark
    EXPECT_EQ(CategoryTabsOf(w)->tabText(CategoryTabsOf(w)->currentIndex()), QStringLiteral("News"));
    EXPECT_EQ(BookmarkListOf(w)->text(QStringLiteral("name")), QStringLiteral("only"));
    EXPECT_TRUE(PartOf<QToolButton>(w, "editButton")->isEnabled());
}

TEST_F(AddEdit, TheGridMenuEntriesOpenTheAddAndEditDialogs)
{
    add(QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("one"));
    MainWindow& w = enter();
    QStringList captions;
    // Two answers are queued because two dialogs open in turn. Both reject, so only their captions
    // are recorded and nothing is stored.
    for (int i = 0; i < 2; ++i)
        script.answerDialog([&captions](QDialog* d) {
            captions << d->windowTitle();
            return static_cast<int>(QDialog::Rejected);
        });
    GridMenuOf(w)->addBookmarkAction->trigger();
    GridMenuOf(w)->editAction->trigger();
    EXPECT_EQ(captions,
              (QStringList{QStringLiteral("Add Bookmark   User:ann"), QStringLiteral("Edit Bookmark   User:ann")}));
    EXPECT_EQ(countRows(db, QStringLiteral("1=1")), 1);
}

TEST_F(AddEdit, EditInPlaceStoresTheChangesAndStaysOnTheRow)
{
    for (const char* t : {"one", "two"})
        add(QStringLiteral("News"), QStringLiteral("Daily"), QString::fromLatin1(t));
    MainWindow& w = enter();
    // Row 1 is "two", edited in place without changing its category.
    BookmarkListOf(w)->moveTo(1);
    answerBookmark([](BookmarkDialog* d) {
        d->titleEdit->setText(QStringLiteral("zwei"));
        // Index 2 of the rating box stores 'AAA', the checked marked box stores yncheck=1, and the
        // description goes to bz.
        d->ratingBox->setCurrentIndex(2);
        d->markedBox->setChecked(true);
        d->descriptionEdit->setPlainText(QStringLiteral("描述"));
    });
    PartOf<QToolButton>(w, "editButton")->click();
    EXPECT_FALSE(PartOf<BookmarkDialog>(w, "bookmarkDialog")->moved);
    EXPECT_EQ(BookmarkListOf(w)->text(QStringLiteral("name")), QStringLiteral("zwei"));
    EXPECT_EQ(countRows(db, QStringLiteral("name='zwei' and mylevel='AAA' and yncheck=1 and bz='描述'")), 1);

    // Cancelling an edit stores nothing.
    answerBookmark([](BookmarkDialog* d) { d->titleEdit->setText(QStringLiteral("dropped")); }, false);
    PartOf<QToolButton>(w, "editButton")->click();
    EXPECT_EQ(countRows(db, QStringLiteral("name='dropped'")), 0);
    EXPECT_EQ(BookmarkListOf(w)->text(QStringLiteral("name")), QStringLiteral("zwei"));
}

TEST_F(AddEdit, NothingHappensWhileLoggedOffOrAnotherDialogIsOpen)
{
    MainWindow& w = enter();
    // With commands disabled, or with another dialog flagged as shown, the add button opens
    // nothing, so no queued answer is needed and script.dialogs stays empty.
    w.setCommandsEnabled(false);
    PartOf<QToolButton>(w, "addButton")->click();
    w.setCommandsEnabled(true);
    w.dialogs().setDialogShown(true);
    PartOf<QToolButton>(w, "addButton")->click();
    EXPECT_TRUE(script.dialogs.empty());
}

// Keyboard use: editing opens with the title unselected, so a first key press adds to it; Tab
// walks the fields in filing order; Esc leaves neither this dialog nor the name dialog.
TEST_F(AddEdit, TheKeyboardWalksTheFieldsInFilingOrderAndEscLeavesNothing)
{
    add(QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("Paper"));
    MainWindow& w = enter();
    QStringList walked;
    bool selectedAtOpen = true;
    bool nameDialogStayed = false;
    script.answerDialog([&](QDialog* d) {
        auto* dialog = qobject_cast<BookmarkDialog*>(d);
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return 0;
        // The dialog is made active and the test waits for it, so key presses travel through real
        // focus handling instead of going straight to a widget.
        QApplication::setActiveWindow(dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        selectedAtOpen = dialog->titleEdit->hasSelectedText();
        EXPECT_EQ(QApplication::focusWidget(), dialog->titleEdit);
        // S lands after "Paper", which shows the title opened unselected with the cursor at its
        // end.
        QTest::keyClick(dialog->titleEdit, Qt::Key_S);
        EXPECT_EQ(dialog->titleEdit->text(), QStringLiteral("Papers"));
        // Twelve Tab presses record the focus order across all twelve fields and buttons.
        for (int i = 0; i < 12; ++i) {
            walked << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // Escape leaves the dialog open. The add-category click then opens the name dialog,
        // answered by the second queued callback, before Cancel closes this one.
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible());
        dialog->addCategoryButton->click();
        dialog->cancelButton->click();
        return dialog->result();
    });
    script.answerDialog([&](QDialog* d) {
        // Escape is pressed on the name dialog too, and it must still be visible before the answer
        // rejects it.
        QTest::keyClick(d, Qt::Key_Escape);
        nameDialogStayed = d->isVisible();
        return static_cast<int>(QDialog::Rejected);
    });
    PartOf<QToolButton>(w, "editButton")->click();
    EXPECT_FALSE(selectedAtOpen);
    EXPECT_EQ(walked, (QStringList{QStringLiteral("titleEdit"), QStringLiteral("categoryBox"),
                                   QStringLiteral("addCategoryButton"), QStringLiteral("subcategoryBox"),
                                   QStringLiteral("addSubcategoryButton"), QStringLiteral("ratingBox"),
                                   QStringLiteral("addressEdit"), QStringLiteral("saveButton"),
                                   QStringLiteral("cancelButton"), QStringLiteral("descriptionEdit"),
                                   QStringLiteral("subscribedBox"), QStringLiteral("markedBox")}));
    EXPECT_TRUE(nameDialogStayed);
}

}  // namespace
