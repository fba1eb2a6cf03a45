/*
 * Drives the add and edit bookmark dialogs of Tjxqmr_main, answering each dialog with a scripted
 * callback. Each test seeds rows into my_address through its own Connection and enters a session.
 * It then queues a callback with script.answerDialog, calls jxaddClick or jxeditClick, and checks
 * the window, the current row of urlQuery and the stored rows. Callbacks run while their dialog is
 * shown, so they are queued before the call that opens it. Nested one-line dialogs for new
 * category and subcategory names are queued from inside the bookmark callback, just before the
 * click that opens them.
 */
#include "editing/add.h"

#include "app/categorytabs.h"
#include "app/filemain.h"
#include "app/subcategorybar.h"
#include "editing/diag.h"
#include "search/fiel_query.h"
#include "store/resultset.h"
#include "support/windowfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// The fixture's own Connection, opened on the environment's database file, seeds rows and counts
// them independently of the window.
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
        ASSERT_TRUE(db.execute(QStringLiteral("insert into my_address (user, main_name, child_name, name, address, "
                                              "mylevel) values (:u, :c, :s, :t, :a, 'A')"),
                               values)
                        .ok());
    }

    Tjxqmr_main& enter(const QString& user = QStringLiteral("ann")) { return enterSession(user); }

    // Answers the next one-line dialog with a text.
    void answerName(const QString& text, const char* expectedCaption)
    {
        // Checks the caption and that Edit1 starts empty, types the text, and returns Accepted
        // without clicking anything. A dialog of any other type gets 0, which is
        // QDialog::Rejected.
        script.answerDialog([text, expectedCaption](QDialog* d) {
            auto* diag = qobject_cast<Tmydiag*>(d);
            EXPECT_NE(diag, nullptr);
            if (!diag)
                return 0;
            EXPECT_EQ(diag->windowTitle(), QString::fromLatin1(expectedCaption));
            EXPECT_TRUE(diag->Edit1->text().isEmpty());
            diag->Edit1->setText(text);
            return static_cast<int>(QDialog::Accepted);
        });
    }

    // Answers the bookmark dialog: `fill` types into it, then Save is pressed.
    void answerBookmark(std::function<void(Tmyaddedit*)> fill, bool save = true)
    {
        // Returns dialog->result() after the click, so the reported outcome is whatever the dialog
        // set in response to that click.
        script.answerDialog([fill, save](QDialog* d) {
            auto* dialog = qobject_cast<Tmyaddedit*>(d);
            EXPECT_NE(dialog, nullptr);
            if (!dialog)
                return 0;
            fill(dialog);
            QTest::mouseClick(save ? dialog->s1 : dialog->cancelButton, Qt::LeftButton);
            return dialog->result();
        });
    }

    // The where text is appended as it stands, so callers quote their own literals and double
    // apostrophes, as in 'Tom''s'.
    static int countRows(Connection& db, const QString& where)
    {
        ResultSet n(db);
        n.setStatement(QStringLiteral("select count(*) as n from my_address where ") + where);
        EXPECT_TRUE(n.open().ok());
        return static_cast<int>(n.integer(QStringLiteral("n")));
    }

    Connection db;
};

TEST_F(AddEdit, AddPresetsTheTabAndTheCurrentRowsSubcategoryAndShowsTheNewRow)
{
    // The window starts on row "a", so the preset subcategory must be Daily, while both of News's
    // subcategories are listed.
    add(QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("a"));
    add(QStringLiteral("News"), QStringLiteral("Weekly"), QStringLiteral("w"));
    Tjxqmr_main& w = enter();
    answerBookmark([&w](Tmyaddedit* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Add Bookmark   User:ann"));
        EXPECT_EQ(d->s1->text(), QStringLiteral("&Add"));
        EXPECT_EQ(d->c1->currentText(), QStringLiteral("News"));
        EXPECT_EQ(d->c2->currentText(), QStringLiteral("Daily"));
        EXPECT_EQ(d->c2->count(), 2);
        EXPECT_EQ(d->c3->currentText(), QStringLiteral("A"));
        EXPECT_EQ(d->focusWidget(), d->d1);
        EXPECT_EQ(d->size(), QSize(397, 289));
        EXPECT_EQ(d->frameGeometry().top(), w.frameGeometry().top() + 40);
        // Keystrokes containing an apostrophe and double quotes check that the title is stored
        // exactly as typed.
        QTest::keyClicks(d->d1, QStringLiteral("Tom's \"page\""));
        d->DBRichEdit1->setPlainText(QStringLiteral("https://example.org/ö"));
    });
    w.jxaddClick();
    ASSERT_TRUE(w.myaddedit->saved);
    EXPECT_FALSE(w.myaddedit->moved);
    EXPECT_EQ(w.urlQuery->text(QStringLiteral("name")), QStringLiteral("Tom's \"page\""));
    EXPECT_EQ(w.urlQuery->text(QStringLiteral("child_name")), QStringLiteral("Daily"));
    // Besides the typed title, the new row must carry level A, yndz 0, and null number and mytime.
    EXPECT_EQ(countRows(db, QStringLiteral("user='ann' and name='Tom''s \"page\"' and mylevel='A' and yndz=0 and "
                                           "number is null and mytime is null")),
              1);
    EXPECT_TRUE(w.rememberedCategory.isEmpty());
    EXPECT_TRUE(w.jxadd->isEnabled());
}

TEST_F(AddEdit, AddFromTheResultTabPresetsNoCategoryAndThenShowsTheChosenOne)
{
    add(QStringLiteral("Art"), QStringLiteral("x"), QStringLiteral("a"));
    add(QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("d"));
    Tjxqmr_main& w = enter();
    // With a recent search shown on the result tab, the dialog must open with no category chosen
    // and an empty subcategory list.
    w.myquery->searchKind = SearchKind::Recent;
    w.Tab95->setCurrentIndex(w.AddResultTab());
    answerBookmark([](Tmyaddedit* d) {
        EXPECT_EQ(d->c1->currentIndex(), -1);
        EXPECT_EQ(d->c2->count(), 0);
        d->c1->setCurrentIndex(d->c1->findText(QStringLiteral("News")));
        // c1Change is called by hand after the index is set, and the popup is closed before the
        // text is read.
        d->c1Change();
        d->c2->hidePopup();
        EXPECT_EQ(d->c2->currentText(), QStringLiteral("Daily"));
        d->d1->setText(QStringLiteral("new"));
        d->DBRichEdit1->setPlainText(QStringLiteral("http://new"));
    });
    w.jxaddClick();
    // The row was saved into a category other than the one on screen, so moved is set and the
    // window switches to the News tab, keeping the result tab.
    EXPECT_TRUE(w.myaddedit->moved);
    EXPECT_EQ(w.Tab95->tabText(w.Tab95->currentIndex()), QStringLiteral("News"));
    EXPECT_EQ(w.urlQuery->text(QStringLiteral("name")), QStringLiteral("new"));
    EXPECT_GE(w.ResultTabIndex(), 0);  // the result tab stays
}

TEST_F(AddEdit, FirstBookmarkOfANewUserMakesItsCategoryAndSubcategory)
{
    // A user with no rows starts with no category tabs at all.
    Tjxqmr_main& w = enter(QStringLiteral("newbie"));
    ASSERT_EQ(w.windowTitle(), QStringLiteral("V2.06    No bookmark"));
    answerBookmark([this](Tmyaddedit* d) {
        EXPECT_EQ(d->c1->count(), 0);
        EXPECT_EQ(d->c2->count(), 0);
        answerName(QStringLiteral("  Search Result "), "Add Category");
        QTest::mouseClick(d->addCategory, Qt::LeftButton);
        EXPECT_EQ(d->c1->count(), 0);  // the result tab's name is refused
        // The all-lowercase spelling is accepted after the spaced one was refused, so the refusal
        // does not ignore case.
        answerName(QStringLiteral("search result"), "Add Category");
        QTest::mouseClick(d->addCategory, Qt::LeftButton);
        EXPECT_EQ(d->c1->currentText(), QStringLiteral("search result"));
        answerName(QStringLiteral("Bits & Bytes"), "Add Subcategory");
        QTest::mouseClick(d->addSubcategory, Qt::LeftButton);
        EXPECT_EQ(d->c2->currentText(), QStringLiteral("Bits & Bytes"));
        d->d1->setText(QStringLiteral("first"));
        d->DBRichEdit1->setPlainText(QStringLiteral("http://first"));
    });
    w.jxaddClick();
    EXPECT_TRUE(w.myaddedit->newCategory);
    // The new category becomes the only tab and no result tab exists; the expected button caption
    // ends in a space after the subcategory name.
    ASSERT_EQ(w.Tab95->count(), 1);
    EXPECT_EQ(w.Tab95->tabText(0), QStringLiteral("search result"));
    EXPECT_EQ(w.ResultTabIndex(), -1);
    EXPECT_EQ(w.PageScroller1->caption(w.PageScroller1->button(0)), QStringLiteral("Bits & Bytes "));
    EXPECT_EQ(w.urlQuery->text(QStringLiteral("name")), QStringLiteral("first"));
}

TEST_F(AddEdit, AnExistingCategoryTypedInOtherLettersIsTheExistingOne)
{
    add(QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("a"));
    Tjxqmr_main& w = enter();
    answerBookmark([this](Tmyaddedit* d) {
        // Typing NEWS selects the existing News entry at index 0 instead of adding a new spelling,
        // and the subcategory list is cleared, so Daily has to be added again.
        answerName(QStringLiteral("NEWS"), "Add Category");
        QTest::mouseClick(d->addCategory, Qt::LeftButton);
        EXPECT_EQ(d->c1->count(), 2);
        EXPECT_EQ(d->c1->currentIndex(), 0);
        EXPECT_EQ(d->c1->currentText(), QStringLiteral("News"));
        EXPECT_EQ(d->c2->count(), 0);  // the subcategory list is emptied
        answerName(QStringLiteral("Daily"), "Add Subcategory");
        QTest::mouseClick(d->addSubcategory, Qt::LeftButton);
        d->d1->setText(QStringLiteral("b"));
        d->DBRichEdit1->setPlainText(QStringLiteral("http://b"));
    });
    w.jxaddClick();
    EXPECT_FALSE(w.myaddedit->newCategory);
    // Both rows carry the same exact spelling, which shows that no second category was created.
    EXPECT_EQ(countRows(db, QStringLiteral("main_name='News' and child_name='Daily'")), 2);
}

struct MissingCase {
    const char* name;
    const char* title;
    const char* content;
    bool dropSubcategory;
};

// One instance runs per missing value: title, content, or subcategory.
class SaveWithSomethingMissing : public AddEdit, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(SaveWithSomethingMissing, KeepsTheDialogOpenWithEverythingTyped)
{
    add(QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("a"));
    Tjxqmr_main& w = enter();
    const MissingCase c = GetParam();
    script.answerDialog([this, c](QDialog* d) {
        auto* dialog = static_cast<Tmyaddedit*>(d);
        dialog->d1->setText(QString::fromUtf8(c.title));
        dialog->DBRichEdit1->setPlainText(QString::fromUtf8(c.content));
        dialog->DBRichEdit2->setPlainText(QStringLiteral("kept"));
        if (c.dropSubcategory)
            dialog->c2->setCurrentIndex(-1);
        // The message answer is queued before pressing save, because the refusal message appears
        // during that click. The dialog must then stay open and unsaved, with the note text kept.
        script.answerMessage();
        QTest::mouseClick(dialog->s1, Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(dialog->saved);
        EXPECT_EQ(dialog->DBRichEdit2->toPlainText(), QStringLiteral("kept"));
        QTest::mouseClick(dialog->cancelButton, Qt::LeftButton);
        return dialog->result();
    });
    w.jxaddClick();
    // Exactly one message is shown, with fixed text, placed at a fixed offset from the window's
    // top-left corner.
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text,
              QStringLiteral("Bookmark can not be saved before filling in\r\r Category,Subcategory,"
                             "Title and Content!"));
    EXPECT_EQ(script.boxes[0].position, w.frameGeometry().topLeft() + QPoint(15, 100));
    // Only the seeded row exists, so nothing was stored by the refused attempt.
    EXPECT_EQ(countRows(db, QStringLiteral("1=1")), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveWithSomethingMissing,
                         ::testing::Values(MissingCase{"Title", "", "http://x", false},
                                           MissingCase{"Content", "t", "", false},
                                           MissingCase{"Subcategory", "t", "http://x", true}),
                         [](const ::testing::TestParamInfo<MissingCase>& info) {
                             // Each instance is named after its missing value.
                             return std::string(info.param.name);
                         });

TEST_F(AddEdit, CancelReturnsToTheRowThatWasCurrentAndClearsThePendingPage)
{
    for (const char* t : {"one", "two", "three"})
        add(QStringLiteral("News"), QStringLiteral("Daily"), QString::fromLatin1(t));
    Tjxqmr_main& w = enter();
    // Row 1 is made current, and the pending title and address are expected to prefill the dialog.
    w.urlQuery->moveTo(1);
    const QString current = w.urlQuery->text(QStringLiteral("name"));
    w.pendingTitle = QStringLiteral("Handed in");
    w.pendingAddress = QStringLiteral("https://handed.example/");
    answerBookmark(
        [](Tmyaddedit* d) {
            EXPECT_EQ(d->d1->text(), QStringLiteral("Handed in"));
            EXPECT_EQ(d->DBRichEdit1->toPlainText(), QStringLiteral("https://handed.example/"));
        },
        false);
    w.jxaddClick();
    // After the cancel, the same row is current, no row was added, and both pending fields are
    // cleared.
    EXPECT_EQ(w.urlQuery->text(QStringLiteral("name")), current);
    EXPECT_EQ(w.urlQuery->recordCount(), 3);
    EXPECT_TRUE(w.pendingTitle.isEmpty());
    EXPECT_TRUE(w.pendingAddress.isEmpty());
    EXPECT_EQ(countRows(db, QStringLiteral("1=1")), 3);
}

TEST_F(AddEdit, TheTitleTakesAtMostOneHundredCharacters)
{
    add(QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("a"));
    Tjxqmr_main& w = enter();
    answerBookmark(
        [](Tmyaddedit* d) {
            // Typing 101 characters must leave exactly 100; the dialog is then cancelled, so
            // nothing is stored.
            QTest::keyClicks(d->d1, QString(101, u'x'));
            EXPECT_EQ(d->d1->text().size(), 100);
        },
        false);
    w.jxaddClick();
}

TEST_F(AddEdit, EditingTheLastRowIntoAnotherSubcategoryRebuildsTheTabs)
{
    // Art holds a single row, and the window opens on it. Moving that row to News empties Art, so
    // the tabs are rebuilt with News alone.
    add(QStringLiteral("Art"), QStringLiteral("Old"), QStringLiteral("only"));
    add(QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("d"));
    Tjxqmr_main& w = enter();
    ASSERT_EQ(w.Tab95->tabText(0), QStringLiteral("Art"));
    answerBookmark([](Tmyaddedit* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Edit Bookmark   User:ann"));
        EXPECT_EQ(d->s1->text(), QStringLiteral("Sa&ve"));
        EXPECT_EQ(d->d1->text(), QStringLiteral("only"));
        d->c1->setCurrentIndex(d->c1->findText(QStringLiteral("News")));
        d->c1Change();
        d->c2->hidePopup();
    });
    w.jxeditClick();
    EXPECT_TRUE(w.myaddedit->moved);
    EXPECT_EQ(w.Tab95->count(), 1);  // "Art" is gone with its last bookmark
    EXPECT_EQ(w.Tab95->tabText(w.Tab95->currentIndex()), QStringLiteral("News"));
    EXPECT_EQ(w.urlQuery->text(QStringLiteral("name")), QStringLiteral("only"));
    // Editing stays enabled after the rebuild.
    EXPECT_TRUE(w.jxedit->isEnabled());
}

TEST_F(AddEdit, EditInPlaceStoresTheChangesAndStaysOnTheRow)
{
    for (const char* t : {"one", "two"})
        add(QStringLiteral("News"), QStringLiteral("Daily"), QString::fromLatin1(t));
    Tjxqmr_main& w = enter();
    w.urlQuery->moveTo(1);
    answerBookmark([](Tmyaddedit* d) {
        d->d1->setText(QStringLiteral("zwei"));
        // Index 2 is expected to be stored as level AAA.
        d->c3->setCurrentIndex(2);
        d->DBCheckBox2->setChecked(true);
        d->DBRichEdit2->setPlainText(QStringLiteral("描述"));
    });
    w.jxeditClick();
    EXPECT_FALSE(w.myaddedit->moved);
    EXPECT_EQ(w.urlQuery->text(QStringLiteral("name")), QStringLiteral("zwei"));
    // The row is found by all four changed values, including the non-Latin note text.
    EXPECT_EQ(countRows(db, QStringLiteral("name='zwei' and mylevel='AAA' and yncheck=1 and bz='描述'")), 1);

    // Cancelling an edit stores nothing.
    answerBookmark([](Tmyaddedit* d) { d->d1->setText(QStringLiteral("dropped")); }, false);
    // Cancelling an edit leaves both the stored row and the window's current row unchanged.
    w.jxeditClick();
    EXPECT_EQ(countRows(db, QStringLiteral("name='dropped'")), 0);
    EXPECT_EQ(w.urlQuery->text(QStringLiteral("name")), QStringLiteral("zwei"));
}

TEST_F(AddEdit, NothingHappensWhileLoggedOffOrAnotherDialogIsOpen)
{
    Tjxqmr_main& w = enter();
    // Two guards are exercised: commands disabled, and dialogShown set. Neither click may open a
    // dialog, which the empty script.dialogs confirms.
    w.SetCommandsEnabled(false);
    w.jxaddClick();
    w.SetCommandsEnabled(true);
    w.dialogShown = true;
    w.jxaddClick();
    EXPECT_TRUE(script.dialogs.empty());
}

}  // namespace
