// The category editor opened from the tool menu over a real window and database: its lists,
// renames that merge, deletions, a whole subcategory cut or copied, every box, and what the
// window shows afterwards.
#include "gui/dialogs/categoryeditordialog.h"

#include "gui/app/mainwindow.h"
#include "support/bookmarkrow.h"
#include "support/windowfixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <algorithm>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// Tests that drive the category editor through the main window's tool action, against a database
// that SetUp seeds with five of ann's bookmarks in three categories and one of bob's. runEditor
// queues a scripted answer for the editor and runs the test's clicks inside it while it is up. It
// then closes the editor and checks that it opened once and was destroyed. Before each run it
// stores a fresh marker category straight into the database, so windowShowedChanges tells whether
// the window rebuilt its tabs afterwards. answerName and script.answerMessage queue replies in the
// order the editor raises its name dialog and boxes; expectBox checks recorded boxes by index, and
// places reads ann's rows back.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// Collects the item texts in list order, so comparing with a QStringList checks the order as well
// as the entries.
QStringList Entries(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Gives an empty string when no item is current, so a list with nothing chosen never matches a
// real name.
QString Chosen(const QListWidget* list)
{
    return list->currentItem() ? list->currentItem()->text() : QString();
}

// Clicks the entry of this text as a person would.
void ClickEntry(QListWidget* list, const QString& text)
{
    // An exact match must hit one item only: a missing or repeated text fails here instead of
    // clicking the wrong entry.
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    // The click goes to the viewport at the item's centre, so the selection changes through mouse
    // handling as a person's click would.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    // Being an ASSERT inside a void helper, a failure returns from this helper only; the test goes
    // on and reports it.
    ASSERT_EQ(Chosen(list), text);
}

// main_ stays null until the first runEditor enters ann's session; db is a separate connection
// used to seed rows and read them back.
class CategoryEditorTest : public WindowFixture {
protected:
    void SetUp() override
    {
        // The environment is installed first because the database file opened next is the one it
        // provides.
        env.install();
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
        ASSERT_TRUE(db.execute(S("insert into dl_table values ('ann', '')")).ok());
        // News gets two subcategories and Art one, while Tom's has a single subcategory holding
        // two bookmarks; the quote and apostrophe put quoting to work.
        add(S("News"), S("Daily"), S("n1"));
        add(S("News"), S("Weekly"), S("n2"));
        add(S("Tom's"), S("Work \"best\""), S("t1"));
        add(S("Tom's"), S("Work \"best\""), S("t2"));
        add(S("Art"), S("Museums"), S("a1"));
        // Bob's row shares ann's News/Daily, but places() reads user='ann' only, so it never shows
        // in those counts.
        AddBookmark(db, {S("bob"), S("News"), S("Daily"), S("bob's"), S("http://b")});
    }

    // The address is derived from the title by AddressOf, so each seeded row gets its own address.
    qint64 add(const QString& category, const QString& subcategory, const QString& title)
    {
        return AddBookmark(db, {S("ann"), category, subcategory, title, AddressOf(title)});
    }

    // Opens the editor from the tool menu and acts inside it while it is up; gives whether the
    // window's tabs were built anew afterwards.
    void runEditor(const std::function<void(CategoryEditorDialog&)>& act)
    {
        // The first call enters ann's session and keeps the window; any later call reuses it.
        MainWindow& w = main_ ? *main_ : enterSession(S("ann"));
        main_ = &w;
        // A row stored behind the window's back shows only when the window fills its tabs again.
        marker_ = S("Zz marker ") + QString::number(++markers_);
        add(marker_, S("m"), S("m"));
        QPointer<CategoryEditorDialog> shown;
        // The handler runs while the editor is modal: the test's actions happen inside it, then
        // Close is clicked and the dialog's own result code is handed back.
        script.answerDialog([&](QDialog* d) {
            auto* dialog = qobject_cast<CategoryEditorDialog*>(d);
            EXPECT_NE(dialog, nullptr) << "expected the category editor";
            // When some other dialog shows up, it is rejected so that the failed expectation above
            // is reported without dereferencing null.
            if (!dialog)
                return static_cast<int>(QDialog::Rejected);
            // A QPointer turns null once the dialog is deleted, which is what the check after the
            // trigger relies on.
            shown = dialog;
            act(*dialog);
            dialog->closeButton->click();
            return dialog->result();
        });
        // The checks below assume the editor was opened, answered and closed within this call.
        ToolActionOf(w, "categoryEditorAction")->trigger();
        // script.dialogs records the object name of each dialog shown, so exactly one entry means
        // the editor came up once.
        EXPECT_EQ(std::count(script.dialogs.begin(), script.dialogs.end(), S("categoryEditorDialog")), 1);
        EXPECT_TRUE(shown.isNull()) << "the dialog is destroyed once closed";
    }

    QStringList tabs()
    {
        QStringList out;
        // Tab texts are the category names, so the marker category appears among them only after a
        // rebuild.
        CategoryTabs* t = CategoryTabsOf(*main_);
        for (int i = 0; i < t->count(); ++i)
            out << t->tabText(i);
        return out;
    }
    // The marker row was written behind the window's back, so finding its tab means the window
    // reloaded after the editor closed.
    bool windowShowedChanges() { return tabs().contains(marker_); }

    // Answers the one-line input dialog with this text (Ok) or cancels it.
    void answerName(const QString& expectedCaption, const QString& expectedName, const std::optional<QString>& typed)
    {
        // Captures by value because the handler runs later, after answerName has returned.
        script.answerDialog([=](QDialog* d) {
            auto* nameDialog = qobject_cast<NameInputDialog*>(d);
            EXPECT_NE(nameDialog, nullptr);
            if (!nameDialog)
                return static_cast<int>(QDialog::Rejected);
            EXPECT_EQ(nameDialog->windowTitle(), expectedCaption);
            EXPECT_EQ(nameDialog->nameEdit->text(), expectedName);
            // With no text, the caption and prefilled name are still checked and the dialog is
            // then cancelled.
            if (!typed)
                return static_cast<int>(QDialog::Rejected);
            // The text is set as given, spaces included, so the editor's own trimming is what gets
            // tested.
            nameDialog->nameEdit->setText(*typed);
            return static_cast<int>(QDialog::Accepted);
        });
    }

    // The box's expected corner: x from the main window's (or the dialog's) left, y from the dialog's top.
    QPoint boxAt(const QDialog& d, int dx, int dy, bool fromDialog = false)
    {
        // For example, boxAt(d, 15, 40) with the main window's left edge at 300 and the dialog's
        // top at 170 gives (315, 210).
        return {(fromDialog ? d.frameGeometry().left() : main_->frameGeometry().left()) + dx,
                d.frameGeometry().top() + dy};
    }

    void expectBox(size_t index, const QString& text, MessageKind kind, QMessageBox::StandardButtons buttons, QPoint at)
    {
        // The box must already have been recorded; a lower count fails the helper before the box
        // is read.
        ASSERT_GT(script.boxes.size(), index);
        const RecordedBox& box = script.boxes.at(index);
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.kind, kind);
        EXPECT_EQ(box.buttons, buttons);
        EXPECT_EQ(box.position, at);
    }

    QStringList places()
    {
        // Rows come in id order, and the marker categories are left out; each entry reads
        // title=category/subcategory, e.g. "n1=News/Daily".
        const Result<RowTable> rows = db.fetch(
            S("select name, main_name, child_name from my_address where user='ann' and main_name not like 'Zz%' "
              "order by id"),
            {});
        QStringList out;
        // A failed fetch yields an empty list rather than reading a bad result.
        for (int r = 0; rows.ok() && r < rows->rowCount(); ++r)
            out << rows->value(r, 0).toString() + u'=' + rows->value(r, 1).toString() + u'/'
                       + rows->value(r, 2).toString();
        return out;
    }

    Connection db;
    MainWindow* main_ = nullptr;
    QString marker_;
    // Counts markers so each runEditor call stores a differently named one.
    int markers_ = 0;
};

TEST_F(CategoryEditorTest, ShowsTheCategoriesAndTheChosenOnesSubcategoriesAndLeavesTheWindowWhenNothingChanged)
{
    runEditor([this](CategoryEditorDialog& d) {
        EXPECT_EQ(d.windowTitle(), S("Edit Bookmark Category"));
        const QRect main = main_->frameGeometry();
        // The expected position is 70 below the main window's top, centred to within one pixel to
        // allow for rounding of odd widths.
        EXPECT_EQ(d.frameGeometry().top(), main.top() + 70);
        EXPECT_LE(std::abs(d.frameGeometry().center().x() - main.center().x()), 1);
        EXPECT_EQ(Entries(d.categoryList), (QStringList{S("Art"), S("News"), S("Tom's"), marker_}));
        // On opening, the first category is chosen and its subcategories fill the right-hand list.
        EXPECT_EQ(Chosen(d.categoryList), S("Art"));
        EXPECT_EQ(Entries(d.subcategoryList), QStringList{S("Museums")});
        ClickEntry(d.categoryList, S("News"));
        // Weekly is expected before Daily, the reverse of the seeding order, and the first entry
        // becomes current.
        EXPECT_EQ(Entries(d.subcategoryList), (QStringList{S("Weekly"), S("Daily")}));
        EXPECT_EQ(Chosen(d.subcategoryList), S("Weekly"));
        EXPECT_FALSE(d.pasteSubcategoryButton->isEnabled());
        EXPECT_FALSE(d.pasteAction->isEnabled());
        EXPECT_TRUE(d.closeButton->isDefault());
        // The two trailing spaces are part of the expected caption and are compared exactly.
        EXPECT_EQ(d.renameCategoryButton->text(), S("Rename Category  "));
        // A cut alone changes nothing yet.
        d.cutSubcategoryButton->click();
        EXPECT_TRUE(d.pasteSubcategoryButton->isEnabled());
        EXPECT_TRUE(d.pasteAction->isEnabled());
    });
    // With no change made, the window did not rebuild, so the marker tab stays absent.
    EXPECT_FALSE(windowShowedChanges());
    EXPECT_TRUE(script.boxes.empty());
}

TEST_F(CategoryEditorTest, RenamingOntoAnotherCategoryAsksAndMergesOnOk)
{
    // Art gets its own Daily, so merging it into News tests that the two same-named subcategories
    // become one.
    add(S("Art"), S("Daily"), S("a2"));
    runEditor([this](CategoryEditorDialog& d) {
        // Cancel leaves both.
        answerName(S("Rename Category"), S("Art"), S(" news "));
        script.answerMessage(QMessageBox::Cancel);
        d.renameCategoryButton->click();
        expectBox(0, S("Category already exists\rDo you want merge?"), MessageKind::Warning,
                  QMessageBox::Ok | QMessageBox::Cancel, boxAt(d, 15, 40));
        // Cancel on the merge question leaves all four categories in place.
        EXPECT_EQ(Entries(d.categoryList).size(), 4);

        answerName(S("Rename Category"), S("Art"), S(" News "));
        script.answerMessage(QMessageBox::Ok);
        d.renameCategoryButton->click();
        // Two boxes in all: one merge question for each attempt.
        EXPECT_EQ(script.boxes.size(), 2u);
        // One category with the subcategories of both; the two "Daily" are one.
        EXPECT_EQ(Entries(d.categoryList), (QStringList{S("News"), S("Tom's"), marker_}));
        EXPECT_EQ(Chosen(d.categoryList), S("News"));
        EXPECT_EQ(Entries(d.subcategoryList), (QStringList{S("Weekly"), S("Museums"), S("Daily")}));
    });
    // The merge reloaded the window: News remains as a tab and Art is gone.
    EXPECT_TRUE(windowShowedChanges());
    EXPECT_TRUE(tabs().contains(S("News")));
    EXPECT_FALSE(tabs().contains(S("Art")));
}

TEST_F(CategoryEditorTest, RenamingOnlyInLetterCaseAsksTooAndThenRenames)
{
    runEditor([this](CategoryEditorDialog& d) {
        ClickEntry(d.categoryList, S("Tom's"));
        // Only the letter case differs from the current name, and the editor still raises one
        // question before renaming.
        answerName(S("Rename Category"), S("Tom's"), S("TOM'S"));
        script.answerMessage(QMessageBox::Ok);
        d.renameCategoryButton->click();
        ASSERT_EQ(script.boxes.size(), 1u);
        EXPECT_EQ(Chosen(d.categoryList), S("TOM'S"));
        EXPECT_EQ(Entries(d.subcategoryList), QStringList{S("Work \"best\"")});
    });
    // Both of the category's rows, t1 and t2, carry the new name in the database.
    EXPECT_EQ(places().filter(S("TOM'S/")).size(), 2);
    EXPECT_TRUE(windowShowedChanges());
}

TEST_F(CategoryEditorTest, TheSameNameBlanksOrCancelChangeNothing)
{
    runEditor([this](CategoryEditorDialog& d) {
        // The cases are cancel, the same name padded with spaces, blanks only, and an unchanged
        // subcategory name; none raises a box or changes a row.
        answerName(S("Rename Category"), S("Art"), std::nullopt);
        d.renameCategoryButton->click();
        answerName(S("Rename Category"), S("Art"), S("  Art "));
        d.renameCategoryButton->click();
        answerName(S("Rename Category"), S("Art"), S("   "));
        d.renameCategoryButton->click();
        answerName(S("Rename Subcategory"), S("Museums"), S("Museums"));
        d.renameSubcategoryButton->click();
    });
    EXPECT_TRUE(script.boxes.empty());
    EXPECT_FALSE(windowShowedChanges());
    EXPECT_EQ(places().size(), 5);
}

TEST_F(CategoryEditorTest, RenamingASubcategoryOntoASiblingAsksAndMerges)
{
    runEditor([this](CategoryEditorDialog& d) {
        ClickEntry(d.categoryList, S("News"));
        ClickEntry(d.subcategoryList, S("Daily"));
        // WEEKLY matches the sibling Weekly apart from case, so the merge question comes up.
        answerName(S("Rename Subcategory"), S("Daily"), S("WEEKLY"));
        script.answerMessage(QMessageBox::Ok);
        d.renameSubcategoryButton->click();
        expectBox(0, S("Subcategory already exists\rDo you want merge?"), MessageKind::Warning,
                  QMessageBox::Ok | QMessageBox::Cancel, boxAt(d, 15, 40));
        EXPECT_EQ(Chosen(d.categoryList), S("News"));
        // After Ok, both spellings are listed and the renamed one is current, with n1 moved to
        // News/WEEKLY.
        EXPECT_EQ(Entries(d.subcategoryList), (QStringList{S("Weekly"), S("WEEKLY")}));
        EXPECT_EQ(Chosen(d.subcategoryList), S("WEEKLY"));
    });
    EXPECT_TRUE(places().contains(S("n1=News/WEEKLY")));
    EXPECT_TRUE(windowShowedChanges());
}

TEST_F(CategoryEditorTest, DeletingTheLastSubcategoryRemovesItsCategoryAndChoosesTheFirst)
{
    runEditor([this](CategoryEditorDialog& d) {
        ClickEntry(d.categoryList, S("Tom's"));
        // No on the first question leaves Tom's in place and still chosen.
        script.answerMessage(QMessageBox::No);
        d.deleteSubcategoryButton->click();
        expectBox(0, S("   Do you want delete this \r\rsubcategory and its bookmarks"), MessageKind::Warning,
                  QMessageBox::Yes | QMessageBox::No, boxAt(d, 5, 60));
        EXPECT_EQ(Chosen(d.categoryList), S("Tom's"));

        script.answerMessage(QMessageBox::Yes);
        d.deleteSubcategoryButton->click();
        // Deleting Tom's only subcategory removes the category as well, and the first remaining
        // category becomes current.
        EXPECT_EQ(Entries(d.categoryList), (QStringList{S("Art"), S("News"), marker_}));
        EXPECT_EQ(Chosen(d.categoryList), S("Art"));
        EXPECT_EQ(Entries(d.subcategoryList), QStringList{S("Museums")});

        script.answerMessage(QMessageBox::Yes);
        d.deleteCategoryButton->click();
        // Index 2 because the two subcategory questions came first.
        expectBox(2, S(" Do you want delete this\rcategory and its bookmarks"), MessageKind::Warning,
                  QMessageBox::Yes | QMessageBox::No, boxAt(d, 5, 60));
        EXPECT_EQ(Entries(d.categoryList), (QStringList{S("News"), marker_}));
    });
    // Three beeps, one for each of the three questions shown.
    EXPECT_EQ(script.beeps, 3);
    // Only ann's two News rows are left, since both Tom's and Art went with their bookmarks.
    EXPECT_EQ(places(), (QStringList{S("n1=News/Daily"), S("n2=News/Weekly")}));
    EXPECT_TRUE(windowShowedChanges());
    EXPECT_FALSE(tabs().contains(S("Tom's")));
    EXPECT_FALSE(tabs().contains(S("Art")));
}

TEST_F(CategoryEditorTest, PastingOntoTheSourceCategoryIsRefused)
{
    runEditor([this](CategoryEditorDialog& d) {
        ClickEntry(d.categoryList, S("Tom's"));
        d.copySubcategoryButton->click();
        // The default answer closes the error box, which offers only Ok.
        script.answerMessage();
        d.pasteSubcategoryButton->click();
        // This box's x is measured from the dialog's left, not the main window's.
        expectBox(0, S("Can not paste on original category"), MessageKind::Error, QMessageBox::Ok,
                  boxAt(d, 5, 80, true));
    });
    EXPECT_EQ(places().size(), 5);
    EXPECT_FALSE(windowShowedChanges());
}

TEST_F(CategoryEditorTest, CutThenPasteMovesTheWholeSubcategoryOnce)
{
    runEditor([this](CategoryEditorDialog& d) {
        ClickEntry(d.categoryList, S("Tom's"));
        d.cutSubcategoryButton->click();
        ClickEntry(d.categoryList, S("News"));
        script.answerMessage(QMessageBox::Yes);
        d.pasteSubcategoryButton->click();
        // The box names the source and target in capitals; its x is 2 left of the dialog's left
        // edge.
        expectBox(0, S("Do you want paste TOM'S->WORK \"BEST\" which is just cut to NEWS"), MessageKind::Warning,
                  QMessageBox::Yes | QMessageBox::No, boxAt(d, -2, 50, true));
        EXPECT_EQ(Entries(d.categoryList), (QStringList{S("Art"), S("News"), marker_}));
        EXPECT_EQ(Chosen(d.categoryList), S("News"));
        // The moved subcategory is listed first in News.
        EXPECT_EQ(Entries(d.subcategoryList), (QStringList{S("Work \"best\""), S("Weekly"), S("Daily")}));
        // Again from the context menu: the source is empty now.
        ClickEntry(d.categoryList, S("Art"));
        script.answerMessage(QMessageBox::Yes);
        d.pasteAction->trigger();
        EXPECT_EQ(Entries(d.subcategoryList), QStringList{S("Museums")});
    });
    // Both of Tom's rows, t1 and t2, now sit under News.
    EXPECT_EQ(places().filter(S("News/Work \"best\"")).size(), 2);
    EXPECT_TRUE(windowShowedChanges());
}

TEST_F(CategoryEditorTest, CopyPastedTwiceGivesEveryBookmarkTwiceWithAllItsFields)
{
    // A row with every field set, so the copies can be checked field by field.
    Row full{S("ann"), S("Tom's"), S("Work \"best\""), S("full"), S("http://full")};
    full.rating = S("AAA");
    full.visits = 12;
    full.time = S("2023-12-31 23:59:59");
    full.subscribed = true;
    full.marked = true;
    full.description = S("first line\r\nsecond line");
    AddBookmark(db, full);
    runEditor([this](CategoryEditorDialog& d) {
        ClickEntry(d.categoryList, S("Tom's"));
        d.copyAction->trigger();
        ClickEntry(d.categoryList, S("Art"));
        script.answerMessage(QMessageBox::Yes);
        // Two answers are queued, one for each paste's question.
        script.answerMessage(QMessageBox::Yes);
        d.pasteSubcategoryButton->click();
        d.pasteSubcategoryButton->click();
        EXPECT_EQ(script.boxes.at(0).text, S("Do you want paste TOM'S->WORK \"BEST\" which is just copied to ART"));
        EXPECT_EQ(Chosen(d.categoryList), S("Art"));
        // Both pastes land in one "Work \"best\"" entry under Art.
        EXPECT_EQ(Entries(d.subcategoryList), (QStringList{S("Work \"best\""), S("Museums")}));
    });
    // Rating, visits, time, description and both flags are read back for each copy of the full
    // row.
    const Result<RowTable> copies =
        db.fetch(S("select mylevel, number, mytime, bz, yndz, yncheck from my_address where main_name='Art' and "
                   "name='full'"),
                 {});
    ASSERT_EQ(copies->rowCount(), 2);
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(copies->value(r, 0).toString(), S("AAA"));
        EXPECT_EQ(copies->value(r, 1).toInt(), 12);
        EXPECT_EQ(copies->value(r, 2).toString(), S("2023-12-31 23:59:59"));
        EXPECT_EQ(copies->value(r, 3).toString(), S("first line\r\nsecond line"));
        EXPECT_EQ(copies->value(r, 4).toInt(), 1);
        EXPECT_EQ(copies->value(r, 5).toInt(), 1);
    }
    // Tom's keeps t1, t2 and full.
    EXPECT_EQ(places().filter(S("=Tom's/")).size(), 3) << "the source stays as it was";
    // Six rows: the three source rows pasted twice.
    EXPECT_EQ(places().filter(S("=Art/Work")).size(), 6);
    EXPECT_TRUE(windowShowedChanges());
}

TEST_F(CategoryEditorTest, AnsweringNoStillRefreshesTheWindowButChangesNothing)
{
    runEditor([this](CategoryEditorDialog& d) {
        // With no click, the copy takes the category and subcategory chosen on opening.
        d.copySubcategoryButton->click();  // Art/Museums
        ClickEntry(d.categoryList, S("News"));
        script.answerMessage(QMessageBox::No);
        d.pasteSubcategoryButton->click();
    });
    EXPECT_EQ(places().size(), 5);
    // Answering No still makes the window rebuild, though no row changes.
    EXPECT_TRUE(windowShowedChanges());
}

TEST_F(CategoryEditorTest, ARefusedStatementIsReportedAndLeavesListsAndWindowAsTheyWere)
{
    runEditor([this](CategoryEditorDialog& d) {
        // A copy refused part way, as by a full disk, leaves nothing of it behind.
        ASSERT_TRUE(db.execute(S("create trigger refuse before insert on my_address when new.name = 't2' "
                                 "begin select raise(abort, 'the disk is full'); end"))
                        .ok());
        ClickEntry(d.categoryList, S("Tom's"));
        d.copySubcategoryButton->click();
        ClickEntry(d.categoryList, S("News"));
        script.answerMessage(QMessageBox::Yes);
        // The second answer closes the error box that reports the failure.
        script.answerMessage();
        d.pasteSubcategoryButton->click();
        ASSERT_EQ(script.boxes.size(), 2u);
        // The error text includes the database's own message.
        EXPECT_TRUE(script.boxes.at(1).text.contains(S("the disk is full"))) << script.boxes.at(1).text.toStdString();
        EXPECT_EQ(script.boxes.at(1).kind, MessageKind::Error);
        // The News list stays as it was.
        EXPECT_EQ(Entries(d.subcategoryList), (QStringList{S("Weekly"), S("Daily")}));
    });
    EXPECT_EQ(places().size(), 5);
    // The window is not rebuilt after the failed paste.
    EXPECT_FALSE(windowShowedChanges());
}

}  // namespace
