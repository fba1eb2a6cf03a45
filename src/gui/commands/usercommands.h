#pragma once
// The user management dialog and the new-user wizard, from the Tools menu and the first start.
#include <QString>

namespace varnelo {

class CommandContext;
class UserAccounts;

class UserCommands {
public:
    explicit UserCommands(const CommandContext& context) : c_(context) {}

    // "User  Management": the dialog, then the user box filled again with the logged-in user
    // selected, and what the dialog changed of his own entry taken into the session.
    void manageUsers();
    // "Wizard For New User": a finished wizard switches to the new user (logged in at once when
    // he chose auto login); a cancelled one leaves the user box as it was.
    void newUserFromMenu();
    // Runs the wizard, creates the user and runs his first import; gives his name, or nothing
    // when the wizard was cancelled or the user could not be created.
    QString runNewUserWizard();

private:
    UserAccounts accounts() const;
    void openFavoritesFolder() const;

    const CommandContext& c_;
};

}  // namespace varnelo
