// The user management dialog opened from the tool menu over a real window, database and
// settings file: what each user sees, every message with its place, and what the window takes
// over when the dialog closes.
#include "gui/dialogs/userdialog.h"

#include "core/accounts/useraccounts.h"
#include "core/platform/inifile.h"
#include "support/bookmarkrow.h"
#include "support/windowfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// Converts a UTF-8 literal, so names such as "Zoë O'Neil" keep their letters.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// Collects the texts of all list entries in display order.
QStringList Entries(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Requires exactly one exact match and clicks the centre of its row with the mouse, so the dialog
// reacts as it would to a real click.
void ClickEntry(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

// Finds the field by object name; a missing field fails the test.
void Type(QDialog* d, const char* field, const QString& text)
{
    QLineEdit* edit = d->findChild<QLineEdit*>(QString::fromLatin1(field));
    ASSERT_NE(edit, nullptr) << field;
    edit->setText(text);
}

// A disabled button fails the test, instead of the click silently doing nothing.
void Click(QDialog* d, const char* button)
{
    QToolButton* b = d->findChild<QToolButton*>(QString::fromLatin1(button));
    ASSERT_NE(b, nullptr) << button;
    ASSERT_TRUE(b->isEnabled()) << button;
    b->click();
}

class UserDialogTest : public WindowFixture {
protected:
    void SetUp() override
    {
        env.install();
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
    }
    // The password doubles as its confirmation.
    void addUser(const QString& name, const QString& password, bool autoLogin = false)
    {
        const Status st = accounts.add({name, password, password, autoLogin});
        ASSERT_TRUE(st.ok()) << st.message().toStdString();
    }
    // Opens the dialog from the tool menu; `script` works it and closes it.
    void manageUsers(const std::function<void(UserDialog*)>& work)
    {
        script.answerDialog([work](QDialog* d) {
            auto* dialog = qobject_cast<UserDialog*>(d);
            EXPECT_NE(dialog, nullptr);
            if (dialog) {
                work(dialog);
                // Close is clicked only when enabled. In add and edit mode it is disabled, so the
                // handler's work must leave that mode itself.
                if (dialog->closeButton->isEnabled())
                    dialog->closeButton->click();
            }
            return static_cast<int>(d->result());
        });
        ToolActionOf(window(), "userManagementAction")->trigger();
    }
    // Where the dialog's boxes stand: 5 (or 3) right of the window, 30 below the dialog's top.
    QPoint boxPlace(const QDialog* d, int dx = 5)
    {
        return window().frameGeometry().topLeft()
               + QPoint(dx, d->frameGeometry().top() - window().frameGeometry().top() + 30);
    }
    // Lists the owner of every bookmark in id order; a failed query gives an empty list.
    QStringList owners()
    {
        const Result<RowTable> rows = db.fetch(S("select user from my_address order by id"), {});
        QStringList out;
        for (int r = 0; rows.ok() && r < rows->rowCount(); ++r)
            out << rows->value(r, 0).toString();
        return out;
    }

    Connection db;
    UserAccounts accounts{db, env.settingsFile()};
};

TEST_F(UserDialogTest, TheAdministratorAddsAUserWhoThenStandsInTheUserBox)
{
    addUser(S("bob"), S("pw"));
    enterSession(S("ADMINISTER"));
    manageUsers([this](UserDialog* d) {
        EXPECT_EQ(d->windowTitle(), S("User Management"));
        EXPECT_EQ(d->property("helpTopic").toInt(), 7);
        EXPECT_EQ(Entries(d->userList), (QStringList{S("ADMINISTER"), S("bob")}));
        // The dialog opens on the administrator, whose name cannot be edited, with nothing to save
        // yet.
        EXPECT_EQ(d->nameEdit->text(), S("ADMINISTER"));
        EXPECT_FALSE(d->nameEdit->isEnabled());
        EXPECT_FALSE(d->saveButton->isEnabled());
        ClickEntry(d->userList, S("bob"));
        EXPECT_EQ(d->nameEdit->text(), S("bob"));
        // Selecting an entry fills the fields with that user's stored values, password included.
        EXPECT_EQ(d->passwordEdit->text(), S("pw"));

        Click(d, "addButton");
        EXPECT_EQ(d->windowTitle(), S("Add a new user"));
        EXPECT_EQ(d->saveButton->toolTip(), S("Save new user"));
        EXPECT_EQ(d->nameEdit->text(), QString());
        EXPECT_FALSE(d->closeButton->isEnabled());
        // While adding, Close and the list are disabled, so only Save or Cancel leave entry mode.
        EXPECT_FALSE(d->userList->isEnabled());
        // Name and password are stored trimmed. The list shows "Zoë O'Neil", and the password read
        // back is "se cret", equal to the confirmation.
        Type(d, "nameEdit", S("  Zoë O'Neil  "));
        Type(d, "passwordEdit", S(" se cret "));
        Type(d, "confirmEdit", S("se cret"));
        d->autoLoginBox->setChecked(true);
        Click(d, "saveButton");
        EXPECT_EQ(d->windowTitle(), S("User Mangement"));
        EXPECT_EQ(Entries(d->userList), (QStringList{S("ADMINISTER"), S("bob"), S("Zoë O'Neil")}));
        // The new user is added to the list and selected.
        EXPECT_EQ(d->userList->currentItem()->text(), S("Zoë O'Neil"));
        EXPECT_TRUE(d->autoLoginBox->isChecked());
        EXPECT_FALSE(d->saveButton->isEnabled());
    });
    EXPECT_EQ(*accounts.password(S("Zoë O'Neil")), S("se cret"));
    QComboBox* userBox = PartOf<QComboBox>(window(), "userBox");
    // The user box takes over all three names when the dialog closes, but the session stays with
    // the administrator.
    EXPECT_EQ(userBox->count(), 3);
    EXPECT_EQ(userBox->currentText(), S("ADMINISTER"));
}

TEST_F(UserDialogTest, AnotherUserSeesOnlyHimselfAndChangesOnlyHisPasswordAndAutoLogin)
{
    addUser(S("bob"), S("pw"));
    addUser(S("eve"), S("pw"));
    // bob logs in with his password, so the dialog opens in his restricted view.
    enterSession(S("bob"), {}, S("pw"));
    manageUsers([](UserDialog* d) {
        EXPECT_EQ(Entries(d->userList), (QStringList{S("bob")}));
        EXPECT_FALSE(d->addButton->isEnabled());
        EXPECT_FALSE(d->deleteButton->isEnabled());
        Click(d, "editButton");
        EXPECT_EQ(d->windowTitle(), S("Edit the user"));
        EXPECT_EQ(d->cancelButton->toolTip(), S("Cancel user modification"));
        // He cannot rename himself.
        EXPECT_FALSE(d->nameEdit->isEnabled());
        EXPECT_FALSE(d->addButton->isEnabled());
        Type(d, "passwordEdit", S("new"));
        Type(d, "confirmEdit", S("new"));
        d->autoLoginBox->setChecked(true);
        Click(d, "saveButton");
        EXPECT_FALSE(d->addButton->isEnabled());  // browse mode again, still no adding for him
    });
    EXPECT_EQ(*accounts.password(S("bob")), S("new"));
    // On close, the session and the tool menu's auto login action take over the changed password
    // and auto login.
    EXPECT_EQ(window().session().password(), S("new"));
    EXPECT_TRUE(window().session().autoLogin());
    EXPECT_TRUE(ToolActionOf(window(), "autoLoginAction")->isChecked());
    // eve, whom bob cannot see, is untouched.
    EXPECT_EQ(*accounts.names(), (QStringList{S("ADMINISTER"), S("bob"), S("eve")}));
}

// adding picks Add or Edit. dx is the box's offset: 3 for a mismatched confirmation and 5
// otherwise.
struct RefusedEntry {
    const char* label;
    bool adding;
    QString name, password, confirmation;
    QString message;
    int dx;
};

void PrintTo(const RefusedEntry& e, std::ostream* out)
{
    *out << e.label;
}

class RefusedEntries : public UserDialogTest, public ::testing::WithParamInterface<RefusedEntry> {};

// Nothing is stored, the dialog stays in entry mode, and the fields show the stored values again.
TEST_P(RefusedEntries, AreToldAtTheirPlaceAndStoreNothing)
{
    const RefusedEntry& e = GetParam();
    addUser(S("Anna"), S("pw"));
    enterSession(S("ADMINISTER"));
    script.answerMessage();
    manageUsers([this, &e](UserDialog* d) {
        ClickEntry(d->userList, S("Anna"));
        Click(d, e.adding ? "addButton" : "editButton");
        Type(d, "nameEdit", e.name);
        Type(d, "passwordEdit", e.password);
        Type(d, "confirmEdit", e.confirmation);
        Click(d, "saveButton");
        ASSERT_EQ(script.boxes.size(), 1u);
        EXPECT_EQ(script.boxes[0].text, e.message);
        EXPECT_EQ(script.boxes[0].kind, MessageKind::Error);
        EXPECT_EQ(script.boxes[0].position, boxPlace(d, e.dx));
        EXPECT_TRUE(d->saveButton->isEnabled());
        EXPECT_EQ(d->nameEdit->text(), S("ADMINISTER"));
        if (!e.adding)
            EXPECT_FALSE(d->nameEdit->isEnabled());  // the administrator's name is fixed, also now
        Click(d, "cancelButton");
    });
    EXPECT_EQ(*accounts.names(), (QStringList{S("ADMINISTER"), S("Anna")}));
    EXPECT_EQ(*accounts.password(S("Anna")), S("pw"));
}

// The checks ignore case. "ANNA" collides with Anna when adding, and editing the name to
// "administer" collides with ADMINISTER.
INSTANTIATE_TEST_SUITE_P(Entries, RefusedEntries,
                         ::testing::Values(RefusedEntry{"EmptyName", true, S("   "), S("pw"), S("pw"),
                                                        S("Username can not be Null,Retry"), 5},
                                           RefusedEntry{"BlankPassword", true, S("bob"), S("   "), S("   "),
                                                        S("Password can not be Null,Retry"), 5},
                                           RefusedEntry{"Confirmation", true, S("bob"), S("pw"), S("pw2"),
                                                        S("The confirmation password is not correct,Retry"), 3},
                                           RefusedEntry{"CaseDuplicate", true, S("ANNA"), S("pw"), S("pw"),
                                                        S("Username already exists,Retry"), 5},
                                           RefusedEntry{"RenameOntoAnother", false, S("administer"), S("pw"), S("pw"),
                                                        S("Username already exists,Retry"), 5}));

TEST_F(UserDialogTest, RenameMovesExactlyHisBookmarksAndDeleteTakesRowSectionAndBookmarks)
{
    // The second name starts like the first, so the rename must move only the bookmarks whose
    // owner matches exactly.
    addUser(S("O'Brien"), S("pw"), true);
    addUser(S("O'Brien2"), S("pw"));
    AddBookmark(db, {S("O'Brien"), S("c"), S("s"), S("his"), S("http://h")});
    AddBookmark(db, {S("O'Brien2"), S("c"), S("s"), S("other"), S("http://o")});
    enterSession(S("ADMINISTER"));
    // Answers for the two delete questions, in order: No, then Yes.
    script.answerMessage(QMessageBox::No);
    script.answerMessage(QMessageBox::Yes);
    manageUsers([this](UserDialog* d) {
        ClickEntry(d->userList, S("O'Brien"));
        Click(d, "editButton");
        EXPECT_TRUE(d->nameEdit->isEnabled());
        Type(d, "nameEdit", S("O'Brian"));
        d->autoLoginBox->setChecked(false);
        Click(d, "saveButton");
        EXPECT_EQ(Entries(d->userList), (QStringList{S("ADMINISTER"), S("O'Brian"), S("O'Brien2")}));
        // Only the bookmark of the renamed user changed owner.
        EXPECT_EQ(owners(), (QStringList{S("O'Brian"), S("O'Brien2")}));

        ClickEntry(d->userList, S("O'Brian"));
        Click(d, "deleteButton");  // answered No
        // Answered No, nothing is deleted.
        EXPECT_EQ(d->userList->count(), 3);
        ClickEntry(d->userList, S("O'Brian"));
        Click(d, "deleteButton");  // answered Yes
        // Both questions were recorded, and the second is checked in full.
        ASSERT_EQ(script.boxes.size(), 2u);
        EXPECT_EQ(script.boxes[1].text, S("Do you want delete this username\r\r     and his bookmarks?"));
        EXPECT_EQ(script.boxes[1].kind, MessageKind::Warning);
        EXPECT_EQ(script.boxes[1].buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(script.boxes[1].position, boxPlace(d));
        EXPECT_EQ(Entries(d->userList), (QStringList{S("ADMINISTER"), S("O'Brien2")}));
    });
    // Deleting the user removed his bookmark too.
    EXPECT_EQ(owners(), (QStringList{S("O'Brien2")}));
    const IniFile ini = IniFile::load(env.settingsFile()).value();
    // The old name's section stays after the rename, and is not the deleted user's.
    EXPECT_TRUE(ini.hasSection(S("O'Brien")));
    EXPECT_FALSE(ini.hasSection(S("O'Brian")));
}

TEST_F(UserDialogTest, TheAdministratorIsNeverDeletedNorRenamed)
{
    enterSession(S("ADMINISTER"));
    script.answerMessage();
    manageUsers([this](UserDialog* d) {
        // The administrator is selected when the dialog opens, so Delete is refused with a
        // message.
        Click(d, "deleteButton");
        ASSERT_EQ(script.boxes.size(), 1u);
        EXPECT_EQ(script.boxes[0].text, S("ADMINISTER can not be deleted"));
        EXPECT_EQ(script.boxes[0].position, boxPlace(d));
        Click(d, "editButton");
        EXPECT_FALSE(d->nameEdit->isEnabled());
        Type(d, "passwordEdit", S("boss"));
        Type(d, "confirmEdit", S("boss"));
        Click(d, "saveButton");
    });
    // Only the administrator exists, now with the new password, which the session takes over too.
    EXPECT_EQ(*accounts.names(), (QStringList{S("ADMINISTER")}));
    EXPECT_EQ(*accounts.password(S("ADMINISTER")), S("boss"));
    EXPECT_EQ(window().session().password(), S("boss"));
}

}  // namespace
