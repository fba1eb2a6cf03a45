/*
 * Builds the user management dialog and drives its browse and entry modes. The constructor lays
 * out a tool bar, the user list and the entry fields, and connects each button and list change,
 * through Guarded, to a private handler. onActivated refills the list from the accounts (every
 * name for the administrator, only the logged-in user otherwise), selects the logged-in user and
 * loads his fields; it runs on show, on each activation, and after messages, saves and deletions.
 * setBrowseMode switches which controls take input, and adding_ tells save whether to add a user
 * or update the selected one.
 */
#include "gui/dialogs/userdialog.h"

#include "core/accounts/administrator.h"
#include "core/accounts/useraccounts.h"
#include "gui/dialogs/dialoghost.h"
#include "gui/dialogs/dialoglayout.h"
#include "gui/widgets/commandguard.h"
#include "gui/widgets/pictures.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace varnelo {

namespace {

// Makes a flat 24 by 24 pixel tool button with an icon from the platform style; the object name
// lets the button be found by name.
QToolButton* ToolButton(QWidget* parent, const char* name, const QString& hint, QStyle::StandardPixmap icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    return button;
}

// Password fields hide their input and share the name field's length limit kAccountFieldLength.
QLineEdit* PasswordField(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(kAccountFieldLength);
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // every character as "*"
    return edit;
}

}  // namespace

// CustomizeWindowHint with only WindowTitleHint gives a title bar without the system buttons, so
// with the empty reject the Close button is the dialog's own way out.
UserDialog::UserDialog(DialogHost& host, UserAccounts& accounts, const QString& currentUser, QWidget* mainWindow)
    : QDialog(mainWindow,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      host_(host), accounts_(accounts), mainWindow_(mainWindow), currentUser_(currentUser)
{
    setObjectName(QStringLiteral("userDialog"));
    setProperty(DialogHost::kHelpTopicProperty, 7);
    setWindowTitle(QStringLiteral("User Management"));

    auto* bar = new QHBoxLayout;
    bar->setSpacing(2);
    addButton = ToolButton(this, "addButton", QStringLiteral("Add  User "), QStyle::SP_FileDialogNewFolder);
    deleteButton = ToolButton(this, "deleteButton", QStringLiteral("Delete  User"), QStyle::SP_TrashIcon);
    editButton = ToolButton(this, "editButton", QStringLiteral("Edit  User"), QStyle::SP_FileDialogDetailedView);
    saveButton = ToolButton(this, "saveButton", QStringLiteral("Save"), QStyle::SP_DialogSaveButton);
    cancelButton = ToolButton(this, "cancelButton", QStringLiteral("Cancel"), QStyle::SP_DialogCancelButton);
    closeButton = ToolButton(this, "closeButton", QStringLiteral("Close"), QStyle::SP_DialogCloseButton);
    // The close button is kept out of this loop and added after the stretch, so it sits alone at
    // the right end of the bar.
    for (QToolButton* b : {addButton, deleteButton, editButton, saveButton, cancelButton})
        bar->addWidget(b);
    bar->addStretch(1);
    bar->addWidget(closeButton);

    auto* listLabel = new QLabel(QStringLiteral("Users List"), this);
    userList = new QListWidget(this);
    userList->setObjectName(QStringLiteral("userList"));
    userList->setToolTip(QStringLiteral("Left-click it to select user"));
    listLabel->setBuddy(userList);
    auto* left = new QVBoxLayout;
    left->addWidget(listLabel);
    left->addWidget(userList, 1);

    nameEdit = new QLineEdit(this);
    nameEdit->setObjectName(QStringLiteral("nameEdit"));
    nameEdit->setMaxLength(kAccountFieldLength);
    passwordEdit = PasswordField(this, "passwordEdit");
    confirmEdit = PasswordField(this, "confirmEdit");
    autoLoginBox = new QCheckBox(QStringLiteral("Save auto login"), this);
    autoLoginBox->setObjectName(QStringLiteral("autoLoginBox"));
    auto* right = new QVBoxLayout;
    // Each label is made the buddy of its field and stacked above it.
    for (const auto& [label, field] :
         {std::pair{QStringLiteral("User Name"), nameEdit}, std::pair{QStringLiteral("Input password"), passwordEdit},
          std::pair{QStringLiteral("Confirm password"), confirmEdit}}) {
        auto* l = new QLabel(label, this);
        l->setBuddy(field);
        right->addWidget(l);
        right->addWidget(field);
    }
    right->addWidget(autoLoginBox);
    right->addStretch(1);

    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 8);
    layout->addLayout(bar);
    layout->addLayout(body, 1);
    // The size is fixed after the layouts are set, so the layout has to fit 360 by 240 pixels.
    setFixedSize(360, 240);

    // At first only the browse controls take input.
    for (QWidget* w :
         std::initializer_list<QWidget*>{nameEdit, passwordEdit, confirmEdit, autoLoginBox, saveButton, cancelButton})
        w->setEnabled(false);

    // Refills and reselections elsewhere block the list's signals, so this fires only when the
    // current row changes otherwise, such as on a click.
    connect(userList, &QListWidget::currentRowChanged, this, Guarded([this] { loadSelectedUser(); }));
    connect(addButton, &QToolButton::clicked, this, Guarded(this, &UserDialog::startAdding));
    connect(editButton, &QToolButton::clicked, this, Guarded(this, &UserDialog::startEditing));
    connect(deleteButton, &QToolButton::clicked, this, Guarded(this, &UserDialog::deleteSelected));
    connect(saveButton, &QToolButton::clicked, this, Guarded(this, &UserDialog::save));
    connect(cancelButton, &QToolButton::clicked, this, Guarded(this, &UserDialog::cancelEntry));
    // Close is connected without Guarded and accepts the dialog.
    connect(closeButton, &QToolButton::clicked, this, &QDialog::accept);
}

void UserDialog::reject() {}

void UserDialog::showEvent(QShowEvent* event)
{
    // The dialog is placed before the base show, and onActivated runs after it so the first show
    // already lists users.
    PlaceOverMainWindow(this, mainWindow_, 64);
    QDialog::showEvent(event);
    onActivated();
}

void UserDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // ActivationChange comes both when the dialog gains and when it loses focus; isActiveWindow
    // keeps only the gain, so returning from another window reloads the list.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Guarded(this, &UserDialog::onActivated)();
}

bool UserDialog::currentIsAdministrator() const
{
    return isAdministrator(currentUser_);
}

QString UserDialog::selectedName() const
{
    // The current entry: a click makes it current before it selects it.
    const QListWidgetItem* item = userList->currentItem();
    return item ? item->text() : QString();
}

void UserDialog::selectName(const QString& name)
{
    // The blocker keeps this reselection from calling loadSelectedUser; callers load the fields
    // themselves. Clearing first means a name not in the list leaves no current row, so
    // selectedName then returns an empty string.
    const QSignalBlocker quiet(userList);
    userList->clearSelection();
    userList->setCurrentRow(-1);
    const QList<QListWidgetItem*> found = userList->findItems(name, Qt::MatchExactly);
    if (!found.isEmpty()) {
        userList->setCurrentItem(found.first());
        found.first()->setSelected(true);
    }
}

void UserDialog::onActivated()
{
    addButton->setEnabled(currentIsAdministrator());
    deleteButton->setEnabled(currentIsAdministrator());
    QStringList names;
    if (currentIsAdministrator()) {
        const Result<QStringList> all = accounts_.names();
        // On failure the list keeps its old entries and the fields are not reloaded.
        if (!all) {
            host_.handleError(all.message());
            return;
        }
        names = *all;
    } else {
        names << currentUser_;
    }
    {
        const QSignalBlocker quiet(userList);
        userList->clear();
        userList->addItems(names);
    }
    // For a non-administrator the list holds just his name, so this always selects it; for the
    // administrator it selects his own entry among all names.
    selectName(currentUser_);
    loadSelectedUser();
}

void UserDialog::loadSelectedUser()
{
    const QString name = selectedName();
    // With no current row, as after startAdding, the fields keep what they hold.
    if (name.isEmpty())
        return;
    nameEdit->setText(name);
    const Result<QString> password = accounts_.password(name);
    // A failed lookup shows an empty password; the confirmation copies the password so both fields
    // match until the user edits one.
    passwordEdit->setText(password ? *password : QString());
    confirmEdit->setText(passwordEdit->text());
    const Result<bool> autoLogin = accounts_.autoLogin(name);
    autoLoginBox->setChecked(autoLogin && *autoLogin);
    // In entry mode the fields may now show another user: his name is as fixed as it was.
    if (!browsing_ && nameEdit->isEnabled() && !adding_ && isAdministrator(nameEdit->text()))
        nameEdit->setEnabled(false);
}

void UserDialog::setBrowseMode(bool browse)
{
    // browsing_ is read by loadSelectedUser to tell entry mode from browse mode.
    browsing_ = browse;
    for (QWidget* w : std::initializer_list<QWidget*>{userList, addButton, deleteButton, editButton, closeButton})
        w->setEnabled(browse);
    for (QWidget* w :
         std::initializer_list<QWidget*>{saveButton, cancelButton, nameEdit, passwordEdit, confirmEdit, autoLoginBox})
        w->setEnabled(!browse);
    // Other users never change a name; the administrator's never changes.
    if (nameEdit->isEnabled() && !currentIsAdministrator())
        nameEdit->setEnabled(false);
    // adding_ must be set before this call, as startAdding and startEditing do, or this check
    // follows the previous mode.
    if (nameEdit->isEnabled() && !adding_ && isAdministrator(nameEdit->text()))
        nameEdit->setEnabled(false);
    // addButton was just enabled exactly when browse is true, so this test picks the title and
    // tool tips by mode.
    if (addButton->isEnabled()) {
        setWindowTitle(QStringLiteral("User Mangement"));
    } else if (adding_) {
        saveButton->setToolTip(QStringLiteral("Save new user"));
        cancelButton->setToolTip(QStringLiteral("Cancel new user"));
        setWindowTitle(QStringLiteral("Add a new user"));
    } else {
        saveButton->setToolTip(QStringLiteral("Save user modification"));
        cancelButton->setToolTip(QStringLiteral("Cancel user modification"));
        setWindowTitle(QStringLiteral("Edit the user"));
    }
    // The loop above enables add and delete for every user in browse mode; here a
    // non-administrator loses them again.
    if (addButton->isEnabled() && !currentIsAdministrator()) {
        addButton->setEnabled(false);
        deleteButton->setEnabled(false);
    }
}

// adding_ is set before setBrowseMode so the name field stays editable for a new name. The
// selection is dropped under a blocker so loadSelectedUser does not refill the fields, which are
// then cleared; the auto-login check is left as it was.
void UserDialog::startAdding()
{
    adding_ = true;
    setBrowseMode(false);
    {
        const QSignalBlocker quiet(userList);
        userList->clearSelection();
        userList->setCurrentRow(-1);
    }
    nameEdit->clear();
    passwordEdit->clear();
    confirmEdit->clear();
}

// Editing keeps the loaded fields, which belong to the current list entry; save later updates that
// entry.
void UserDialog::startEditing()
{
    adding_ = false;
    setBrowseMode(false);
}

void UserDialog::cancelEntry()
{
    setBrowseMode(true);
    // After a cancelled add no row is current; the administrator entry is then selected when it is
    // listed, else the fields stay as they are.
    if (selectedName().isEmpty() && !userList->findItems(QString(kAdministrator), Qt::MatchExactly).isEmpty())
        selectName(QString(kAdministrator));
    loadSelectedUser();
}

void UserDialog::tell(const QString& text, int dx)
{
    // The vertical offset is the dialog's top relative to the main window's plus 30: a dialog top
    // at 300 under a window top at 100 gives 230.
    host_.showMessageAt(text, MessageKind::Error, dx, frameGeometry().top() - mainWindow_->frameGeometry().top() + 30);
    onActivated();
}

void UserDialog::save()
{
    // The entry keeps the raw field text; the trimmed name is used only for messages and for
    // reselecting the saved user.
    const AccountEntry entry{nameEdit->text(), passwordEdit->text(), confirmEdit->text(), autoLoginBox->isChecked()};
    const QString name = entry.name.trimmed();
    // Refusals are checked before the accounts are touched; each one shows its message through
    // tell, which reloads the fields, and the dialog stays in entry mode.
    AccountRefusal refusal = CheckEntry(entry);
    switch (refusal) {
    case AccountRefusal::EmptyName: tell(QStringLiteral("Username can not be Null,Retry")); return;
    case AccountRefusal::EmptyPassword: tell(QStringLiteral("Password can not be Null,Retry")); return;
    case AccountRefusal::ConfirmationDiffers:
        tell(QStringLiteral("The confirmation password is not correct,Retry"), 3);
        return;
    case AccountRefusal::NameTooLong:
    case AccountRefusal::PasswordTooLong: tell(AccountRefusalText(refusal, name)); return;
    default: break;
    }

    // The current list entry names the account being edited, so a rename works: with "anna"
    // selected and "anne" typed, update receives "anna" and the entry holding "anne".
    const QString edited = selectedName().trimmed();
    const Status saved = adding_ ? accounts_.add(entry, &refusal) : accounts_.update(edited, entry, &refusal);
    // NameTaken is tested before the status, so a duplicate name is reported to the user as a
    // retry message instead of through handleError.
    if (refusal == AccountRefusal::NameTaken) {
        tell(QStringLiteral("Username already exists,Retry"));
        return;
    }
    if (!saved.ok()) {
        host_.handleError(saved.message());
        onActivated();
        return;
    }
    onActivated();
    // An added user's values are not recorded in ownPassword or ownAutoLogin.
    if (adding_) {
        selectName(name);
        loadSelectedUser();
        setBrowseMode(true);
        return;
    }
    selectName(name);
    loadSelectedUser();
    // A non-administrator's list holds only himself, so any save by him is his own entry; the
    // administrator's own entry carries the administrator name.
    if (!currentIsAdministrator() || isAdministrator(name)) {
        ownPassword = entry.password.trimmed();
        ownAutoLogin = entry.autoLogin;
    }
    setBrowseMode(true);
}

void UserDialog::deleteSelected()
{
    const QString name = selectedName().trimmed();
    // With no user selected the delete does nothing, not even a message.
    if (name.isEmpty())
        return;
    if (isAdministrator(name)) {
        tell(QStringLiteral("ADMINISTER can not be deleted"));
        return;
    }
    // Same offset as tell uses, so the question appears where the error messages do.
    const int dy = frameGeometry().top() - mainWindow_->frameGeometry().top() + 30;
    const QMessageBox::StandardButton answer =
        host_.showMessageAt(QStringLiteral("Do you want delete this username\r\r     and his bookmarks?"),
                            MessageKind::Warning, 5, dy, QMessageBox::Yes | QMessageBox::No);
    // Any answer but Yes, including closing the box, reloads without deleting.
    if (answer != QMessageBox::Yes) {
        onActivated();
        return;
    }
    // The list is reloaded after both a failed and a successful removal.
    if (const Status st = accounts_.remove(name); !st.ok())
        host_.handleError(st.message());
    onActivated();
}

}  // namespace varnelo
