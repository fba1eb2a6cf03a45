#pragma once
// Adding, renaming and deleting users and changing their passwords: the user table, the users'
// bookmarks and their sections of the settings file, kept in step. The user dialog, the new-user
// wizard and the command line all work through this.
#include "core/common/result.h"

#include <QString>
#include <QStringList>

namespace varnelo {

class Connection;

// The most characters the user table holds in a name or a password (its columns' check).
inline constexpr int kAccountFieldLength = 20;

// Why an entry cannot be saved. The dialogs have a message for each; the command line its own.
enum class AccountRefusal {
    None,
    EmptyName,
    EmptyPassword,
    ConfirmationDiffers,
    NameTooLong,  // the user table holds names and passwords of up to 20 characters
    PasswordTooLong,
    NameTaken,           // another user has the name, whatever the letter case
    AdministratorFixed,  // the administrator is never renamed nor deleted
    UnknownUser,
};

// The words of a refusal for the log and the command line.
QString AccountRefusalText(AccountRefusal refusal, const QString& name);

// A user's entry as a person types it: name and password are taken without the blanks around them.
struct AccountEntry {
    QString name;
    QString password;
    QString confirmation;
    bool autoLogin = false;
};

// The first check of an entry: a name, a password, and the password confirmed.
AccountRefusal CheckEntry(const AccountEntry& entry);

// True when one of the names equals `name` ignoring letter case (names stored trimmed), apart
// from the entry `except`, which may be the name being renamed.
bool NameTaken(const QStringList& names, const QString& name, const QString& except = QString());

class UserAccounts {
public:
    UserAccounts(Connection& db, QString settingsFile);

    // The user names in the table's order.
    Result<QStringList> names() const;
    // The password the user table holds for the user; an error when there is no such user.
    Result<QString> password(const QString& name) const;
    // The user's "auto" of the settings file (false when missing).
    Result<bool> autoLogin(const QString& name) const;

    // Adds the user and writes "auto" (and, when on, the scrambled "password") to his section.
    // A refusal leaves everything as it was and is told in `refusal` when given.
    Status add(const AccountEntry& entry, AccountRefusal* refusal = nullptr);
    // Gives the user `oldName` the entry's name and password; his bookmarks follow the name. The
    // rows change in one transaction; the settings file is written once they are committed. The
    // old section stays as it is; the new name's section gets "auto" (and "password").
    Status update(const QString& oldName, const AccountEntry& entry, AccountRefusal* refusal = nullptr);
    // Removes the user row and his bookmarks in one transaction, then his settings section.
    Status remove(const QString& name, AccountRefusal* refusal = nullptr);
    // A new password for the user; the stored auto-login password follows when auto login is on.
    Status setPassword(const QString& name, const QString& password, AccountRefusal* refusal = nullptr);

private:
    Status writeAutoLogin(const QString& name, const QString& password, bool autoLogin) const;
    Status refuse(AccountRefusal why, const QString& name, AccountRefusal* refusal) const;
    Status inTransaction(const QStringList& statements, const QList<QVariantMap>& parameters);

    Connection& db_;
    QString settingsFile_;
};

}  // namespace varnelo
