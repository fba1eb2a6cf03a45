/*
 * Runs the user dialogs and keeps the session's user box and login settings in step with them.
 * Each command builds a fresh UserAccounts over the database and the program folder's settings.
 * manageUsers refills the box and restores the selection afterwards. runNewUserWizard creates the
 * account before running the chosen first import, and newUserFromMenu follows it with a switch to
 * the new user.
 */
#include "gui/commands/usercommands.h"

#include "core/accounts/useraccounts.h"
#include "core/exchange/browserprofiles.h"
#include "core/platform/launcher.h"
#include "core/platform/programfolder.h"
#include "core/platform/registry.h"
#include "gui/commands/commandcontext.h"
#include "gui/commands/importcommands.h"
#include "gui/dialogs/dialoghost.h"
#include "gui/dialogs/newuserwizard.h"
#include "gui/dialogs/userdialog.h"
#include "gui/mainwindow/sessioncontroller.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>

namespace varnelo {

UserAccounts UserCommands::accounts() const
{
    return UserAccounts(c_.db(), ProgramFolder(c_.session().programFolder()).settings());
}

void UserCommands::manageUsers()
{
    SessionController& session = c_.session();
    // The logged-in user is read before the dialog so that the same entry can be selected again in
    // the refilled box.
    const QString remembered = session.currentUser();
    UserAccounts users = accounts();
    bool ownChanged = false;
    bool ownAutoLogin = false;
    {
        // The dialog lives only in this block, so it is gone before the user box is refilled.
        UserDialog dialog(c_.dialogs(), users, remembered, &c_.window());
        c_.dialogs().showModalDialog(&dialog);
        if (dialog.ownPassword)
            session.setPassword(*dialog.ownPassword);
        ownChanged = dialog.ownAutoLogin.has_value();
        // An empty ownAutoLogin means the dialog left the setting alone, and then the session's
        // current value is written back unchanged.
        ownAutoLogin = dialog.ownAutoLogin.value_or(false);
    }
    session.fillUserBox();
    session.selectUserEntry(remembered);
    // The menu's "Next Auto Login" shows the choice saved for the logged-in user.
    session.setAutoLogin(ownChanged ? ownAutoLogin : session.autoLogin());
}

void UserCommands::openFavoritesFolder() const
{
    QString folder =
        c_.registry().readString(ImportCommands::kShellFoldersKey, ImportCommands::kFavoritesValue).value_or(QString());
    // The registry's Favorites path is used only when it names an existing folder. Otherwise the
    // Favorites folder under the home directory is tried, and with neither there is a beep and
    // nothing opens.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::home().filePath(QStringLiteral("Favorites"));
    if (!QFileInfo(folder).isDir()) {
        c_.dialogs().beep();
        return;
    }
    c_.launcher().openDefault(folder);
}

QString UserCommands::runNewUserWizard()
{
    UserAccounts users = accounts();
    NewUserWizard wizard(c_.dialogs(), users, &c_.window());
    wizard.openFavoritesFolder = [this] { openFavoritesFolder(); };
    // The wizard imports from the default profile of each browser, when there is one.
    const QStringList firefox = FindFirefoxProfiles(QDir::homePath());
    const QStringList chromium = FindChromiumProfiles(QDir::homePath());
    wizard.setBrowsersFound(!firefox.isEmpty(), !chromium.isEmpty());
    c_.dialogs().showModalDialog(&wizard);
    if (!wizard.finished())
        return {};

    const QString name = wizard.userName();
    const AccountEntry entry{name, wizard.password(), wizard.password(), wizard.autoLogin()};
    // A failed add shows the error and ends with an empty name, the same result as a cancel.
    if (const Status st = users.add(entry); !st.ok()) {
        c_.dialogs().handleError(st.message());
        return {};
    }
    // The user exists from here on, whatever the import says.
    ImportCommands imports(c_);
    switch (wizard.importChoice()) {
    case WizardImport::FavoritesFolder: imports.ImportFavorites(name, false); break;
    case WizardImport::BookmarkHtml: imports.ImportBookmarkHtml(wizard.htmlFile(), name, false); break;
    // first() needs a non-empty list; whether each list had entries was passed to the wizard
    // through setBrowsersFound.
    case WizardImport::Firefox: imports.ImportFirefoxProfile(firefox.first(), name, false); break;
    case WizardImport::Chromium: imports.ImportChromiumProfile(chromium.first(), name, false); break;
    case WizardImport::None: break;
    }
    return name;
}

void UserCommands::newUserFromMenu()
{
    SessionController& session = c_.session();
    // The box's text is kept so that a cancelled or failed wizard leaves the same entry selected.
    const QString remembered = session.userBox()->currentText();
    const QString created = runNewUserWizard();
    if (created.isEmpty()) {
        session.selectUserEntry(remembered);
        return;
    }
    // The box is refilled before selecting, since the new user is not in it yet.
    session.fillUserBox();
    session.selectUserEntry(created);
    session.switchUser();
}

}  // namespace varnelo
