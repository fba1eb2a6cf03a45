/*
 * Tests the browser shortcut menu editor and the grid action that turns the current bookmark into
 * a form-fill entry. Each test seeds one bookmark for "ann" and enters the session. It then either
 * opens the editor from the tool menu with a scripted callback or triggers the grid action.
 * Afterwards it reads the stored entries back through a fresh BrowserMenu on the same registry and
 * program folder. The editor switches between list mode, where Add and Delete are enabled, and
 * entry mode, where Save, Cancel and the fields are enabled.
 */
#include "gui/dialogs/browsermenueditordialog.h"

#include "core/platform/browsermenu.h"
#include "support/bookmarkrow.h"
#include "support/windowfixture.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// Returns the list's item texts in row order.
QStringList Names(const QListWidget* list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

class BrowserMenuEditor : public WindowFixture {
protected:
    void SetUp() override
    {
        env.install();
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
        // The title holds quotes and Chinese characters, and its address is a mail address. The
        // grid test turns this bookmark into an entry name and content.
        AddBookmark(db, {QStringLiteral("ann"), QStringLiteral("News"), QStringLiteral("Daily"),
                         QStringLiteral("My \"mail\" 北京"), QStringLiteral("me@example.org")});
    }

    // Builds a new BrowserMenu on each call, so every read sees what the editor or grid action
    // wrote.
    BrowserMenu menu() { return BrowserMenu(*registry, env.programFolder()); }

    // Opens the editor from the tool menu; `work` drives it as a person does.
    void inEditor(MainWindow& w, std::function<void(BrowserMenuEditorDialog&)> work)
    {
        // Always reports Accepted. If the dialog is not the editor, the test is marked failed and
        // work is skipped.
        script.answerDialog([work](QDialog* d) {
            auto* editor = qobject_cast<BrowserMenuEditorDialog*>(d);
            EXPECT_NE(editor, nullptr) << "expected the browser menu editor";
            if (editor)
                work(*editor);
            return static_cast<int>(QDialog::Accepted);
        });
        ToolActionOf(w, "browserMenuEditorAction")->trigger();
    }

    Connection db;
};

TEST_F(BrowserMenuEditor, AddsAFormFillEntryInEntryModeAndRefusesABlankOne)
{
    // The window's first start has registered the fixed entries.
    MainWindow& w = enterSession(QStringLiteral("ann"));
    // The answer is queued for the refusal box the first Save raises.
    script.answerMessage();
    inEditor(w, [&](BrowserMenuEditorDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit Browser Shortcut Menu"));
        const QRect main = w.frameGeometry();
        EXPECT_EQ(d.frameGeometry().top(), main.top() + 64);
        EXPECT_LE(std::abs(d.frameGeometry().center().x() - main.center().x()), 1);
        EXPECT_EQ(Names(d.entryList),
                  (QStringList{QStringLiteral("Add bookmark to Varnelo"), QStringLiteral("Add link to Varnelo")}));
        EXPECT_EQ(d.entryList->currentRow(), 0);
        // List mode.
        EXPECT_TRUE(d.addButton->isEnabled() && d.deleteButton->isEnabled());
        EXPECT_FALSE(d.saveButton->isEnabled() || d.cancelButton->isEnabled() || d.nameEdit->isEnabled()
                     || d.contentEdit->isEnabled() || d.nameLabel->isEnabled() || d.contentLabel->isEnabled());

        QTest::mouseClick(d.addButton, Qt::LeftButton);
        EXPECT_FALSE(d.addButton->isEnabled() || d.deleteButton->isEnabled());
        EXPECT_TRUE(d.saveButton->isEnabled() && d.cancelButton->isEnabled() && d.nameEdit->isEnabled()
                    && d.contentEdit->isEnabled() && d.nameLabel->isEnabled() && d.contentLabel->isEnabled());
        // The name is typed padded with spaces, yet it is listed and stored as "sign".
        QTest::keyClicks(d.nameEdit, QStringLiteral("  sign  "));
        QTest::mouseClick(d.saveButton, Qt::LeftButton);  // no content: refused, entry mode stays
        ASSERT_EQ(script.boxes.size(), 1u);
        EXPECT_EQ(script.boxes[0].text, QStringLiteral("Name or Content can not be blank!"));
        EXPECT_EQ(script.boxes[0].kind, MessageKind::Error);
        // The error box sits 5 pixels right of and 20 pixels below the editor's top-left.
        EXPECT_EQ(script.boxes[0].position, d.frameGeometry().topLeft() + QPoint(5, 20));
        EXPECT_TRUE(d.saveButton->isEnabled());

        // Quotes and markup in the content must come back verbatim from formFillContent.
        d.contentEdit->setText(QStringLiteral("Regards, \"Ann\" </script><b>"));
        QTest::mouseClick(d.saveButton, Qt::LeftButton);
        EXPECT_EQ(Names(d.entryList), (QStringList{QStringLiteral("Add bookmark to Varnelo"),
                                                   QStringLiteral("Add link to Varnelo"), QStringLiteral("sign")}));
        EXPECT_EQ(d.entryList->currentItem()->text(), QStringLiteral("sign"));
        EXPECT_TRUE(d.addButton->isEnabled());
        EXPECT_TRUE(d.nameEdit->text().isEmpty() && d.contentEdit->text().isEmpty());

        // Cancel leaves entry mode and forgets what was typed.
        QTest::mouseClick(d.addButton, Qt::LeftButton);
        QTest::keyClicks(d.nameEdit, QStringLiteral("half"));
        QTest::mouseClick(d.cancelButton, Qt::LeftButton);
        EXPECT_TRUE(d.nameEdit->text().isEmpty());
        EXPECT_TRUE(d.addButton->isEnabled());
    });
    EXPECT_EQ(menu().formFillContent(QStringLiteral("sign")).value(), QStringLiteral("Regards, \"Ann\" </script><b>"));
}

TEST_F(BrowserMenuEditor, DeletesTheChosenEntryOnlyAfterYes)
{
    MainWindow& w = enterSession(QStringLiteral("ann"));
    ASSERT_TRUE(menu().writeFormFillEntry(QStringLiteral("first"), QStringLiteral("1")).ok());
    ASSERT_TRUE(menu().writeFormFillEntry(QStringLiteral("second"), QStringLiteral("2")).ok());
    // Three answers in order: No for the first delete, which keeps the list, then Yes for each of
    // the next two.
    script.answerMessage(QMessageBox::No);
    script.answerMessage(QMessageBox::Yes);
    script.answerMessage(QMessageBox::Yes);
    inEditor(w, [&](BrowserMenuEditorDialog& d) {
        const QStringList before = Names(d.entryList);
        ASSERT_EQ(before, (QStringList{QStringLiteral("Add bookmark to Varnelo"), QStringLiteral("Add link to Varnelo"),
                                       QStringLiteral("first"), QStringLiteral("second")}));
        // Row 3 is "second". The first attempt is declined and leaves the list as it was.
        d.entryList->setCurrentRow(3);
        QTest::mouseClick(d.deleteButton, Qt::LeftButton);
        EXPECT_EQ(Names(d.entryList), before);
        ASSERT_EQ(script.boxes.size(), 1u);
        EXPECT_EQ(script.boxes[0].text, QStringLiteral("Do you want delete the browser shortcut menu?"));
        EXPECT_EQ(script.boxes[0].kind, MessageKind::Warning);
        EXPECT_EQ(script.boxes[0].position, d.frameGeometry().topLeft() + QPoint(-2, 70));
        d.entryList->setCurrentRow(3);
        QTest::mouseClick(d.deleteButton, Qt::LeftButton);
        EXPECT_EQ(Names(d.entryList), before.mid(0, 3));
        // A fixed entry loses its key alone: the installation's page stays.
        d.entryList->setCurrentRow(1);
        QTest::mouseClick(d.deleteButton, Qt::LeftButton);
        EXPECT_EQ(Names(d.entryList),
                  (QStringList{QStringLiteral("Add bookmark to Varnelo"), QStringLiteral("first")}));
    });
    // Only the deleted user entry loses its page file; "first" keeps its page.
    EXPECT_FALSE(QFile::exists(menu().pageFile(QStringLiteral("second"))));
    EXPECT_TRUE(QFile::exists(menu().pageFile(QStringLiteral("first"))));
    EXPECT_TRUE(QFile::exists(env.programFolder() + QStringLiteral("addurl.htm")));
}

TEST_F(BrowserMenuEditor, TheGridMenuMakesAnEntryOfTheCurrentBookmarkAndReplacesOneOfTheSameName)
{
    MainWindow& w = enterSession(QStringLiteral("ann"));
    // An entry with the bookmark's title already exists. The grid action replaces it, so one entry
    // remains with the bookmark's address as content and no message box is shown.
    ASSERT_TRUE(menu().writeFormFillEntry(QStringLiteral("My \"mail\" 北京"), QStringLiteral("old")).ok());
    GridMenu* grid = GridMenuOf(w);
    EXPECT_EQ(grid->addToBrowserMenuAction->text(), QStringLiteral("Add Bookmark to Browser Shortcut Menu"));
    grid->addToBrowserMenuAction->trigger();
    EXPECT_EQ(menu().entryNames().filter(QStringLiteral("mail")), QStringList{QStringLiteral("My \"mail\" 北京")});
    EXPECT_EQ(menu().formFillContent(QStringLiteral("My \"mail\" 北京")).value(), QStringLiteral("me@example.org"));
    EXPECT_TRUE(script.boxes.empty());
}

}  // namespace
