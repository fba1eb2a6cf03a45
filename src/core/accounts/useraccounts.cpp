/*
 * Keeps three stores in step for each user: the user-table row, the user's bookmarks, and the
 * user's section of an INI settings file. Every changing method checks first, with CheckEntry, the
 * list of names and NameTaken. A refusal goes through refuse and writes nothing. Database rows
 * change first; the settings file is loaded and saved only after they succeed, so an error from
 * the file comes back with the rows already changed. When more than one statement is needed, the
 * statements run in one transaction through inTransaction.
 */
#include "core/accounts/useraccounts.h"

#include "core/accounts/accounts.h"
#include "core/accounts/administrator.h"
#include "core/platform/inifile.h"
#include "core/settings/scramble.h"
#include "core/store/connection.h"
#include "core/store/schema.h"
#include "core/store/sqltext.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QVariantMap>

namespace varnelo {

namespace {

namespace U = schema::user;

const QString kAutoKey = QStringLiteral("auto");
const QString kPasswordKey = QStringLiteral("password");

// Puts the name in double quotes for messages, so ada becomes "ada".
QString Quoted(const QString& name)
{
    return QString(u'"' + name + u'"');
}

}  // namespace

QString AccountRefusalText(AccountRefusal refusal, const QString& name)
{
    switch (refusal) {
    case AccountRefusal::None: return {};
    case AccountRefusal::EmptyName: return QStringLiteral("The user name is empty.");
    case AccountRefusal::EmptyPassword: return QStringLiteral("The password is empty.");
    case AccountRefusal::ConfirmationDiffers: return QStringLiteral("The confirmation differs from the password.");
    case AccountRefusal::NameTooLong:
        return QString(QStringLiteral("A user name holds at most ") + QString::number(kAccountFieldLength)
                       + QStringLiteral(" characters."));
    case AccountRefusal::PasswordTooLong:
        return QString(QStringLiteral("A password holds at most ") + QString::number(kAccountFieldLength)
                       + QStringLiteral(" characters."));
    case AccountRefusal::NameTaken:
        return QString(QStringLiteral("A user named ") + Quoted(name)
                       + QStringLiteral(" exists already (letter case is not told apart)."));
    case AccountRefusal::AdministratorFixed:
        return QString(QString(kAdministrator) + QStringLiteral(" can not be renamed or deleted."));
    case AccountRefusal::UnknownUser: return QString(QStringLiteral("There is no user ") + Quoted(name) + u'.');
    }
    // Reached only for a value outside the listed enumerators, such as one produced by a cast.
    return {};
}

// The order of the checks decides which refusal is reported: an entry with an empty name and an
// empty password reports EmptyName. Every test uses trimmed text, so "pw " confirms "pw", and a
// name of 20 characters with blanks around it still fits kAccountFieldLength.
AccountRefusal CheckEntry(const AccountEntry& entry)
{
    if (entry.name.trimmed().isEmpty())
        return AccountRefusal::EmptyName;
    if (entry.password.trimmed().isEmpty())
        return AccountRefusal::EmptyPassword;
    if (entry.password.trimmed() != entry.confirmation.trimmed())
        return AccountRefusal::ConfirmationDiffers;
    if (entry.name.trimmed().size() > kAccountFieldLength)
        return AccountRefusal::NameTooLong;
    if (entry.password.trimmed().size() > kAccountFieldLength)
        return AccountRefusal::PasswordTooLong;
    return AccountRefusal::None;
}

// The entry `except` is skipped only on an exact match. A null `except` skips nothing. With names
// {"Ada", "bob"}, " ADA" is taken; with except "Ada" it is not, which lets a user keep his own
// name or change only its letter case.
bool NameTaken(const QStringList& names, const QString& name, const QString& except)
{
    const QString wanted = name.trimmed();
    for (const QString& n : names) {
        if (!except.isNull() && n == except)
            continue;
        if (n.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

UserAccounts::UserAccounts(Connection& db, QString settingsFile) : db_(db), settingsFile_(std::move(settingsFile)) {}

Result<QStringList> UserAccounts::names() const
{
    return UserNames(db_);
}

// Scans every fetched row for an exact, case-sensitive match in the first column and returns the
// second column. The name is not trimmed here.
Result<QString> UserAccounts::password(const QString& name) const
{
    const Result<RowTable> rows = db_.fetch(sql::UsersStatement(), {});
    if (!rows)
        return rows.error();
    for (int r = 0; r < rows->rowCount(); ++r)
        if (rows->value(r, 0).toString() == name)
            return rows->value(r, 1).toString();
    return makeError(AccountRefusalText(AccountRefusal::UnknownUser, name));
}

// A missing key reads as false, but a settings file that cannot be loaded is an error.
Result<bool> UserAccounts::autoLogin(const QString& name) const
{
    const Result<IniFile> ini = IniFile::load(settingsFile_);
    if (!ini)
        return ini.error();
    return ini->readBool(name, kAutoKey, false);
}

// `refusal` may be null, so a caller that only needs the message can omit it.
Status UserAccounts::refuse(AccountRefusal why, const QString& name, AccountRefusal* refusal) const
{
    if (refusal)
        *refusal = why;
    return makeError(AccountRefusalText(why, name));
}

// The whole file is loaded, changed and saved again, so other keys and sections survive. The
// scrambled password is made from the password together with the user's name.
Status UserAccounts::writeAutoLogin(const QString& name, const QString& password, bool autoLogin) const
{
    Result<IniFile> loaded = IniFile::load(settingsFile_);
    if (!loaded)
        return loaded.error();
    IniFile ini = std::move(loaded).value();
    ini.writeBool(name, kAutoKey, autoLogin);
    // Without auto login an earlier stored password stays; it is read only while "auto" is on.
    if (autoLogin) {
        const Result<QString> stored = ScrambleText(password, name, true);
        if (!stored)
            return stored.error();
        ini.writeString(name, kPasswordKey, *stored);
    }
    return ini.save();
}

// parameters.value(i) gives an empty map when fewer maps than statements are passed. The first
// failing statement rolls everything back, so later statements never run. A failed commit is also
// rolled back, and the driver's error text is reported.
Status UserAccounts::inTransaction(const QStringList& statements, const QList<QVariantMap>& parameters)
{
    QSqlDatabase database = db_.database();
    if (!database.transaction())
        return makeError(QStringLiteral("The change cannot begin: the database is busy or not open."));
    for (qsizetype i = 0; i < statements.size(); ++i) {
        if (Status st = db_.execute(statements[i], parameters.value(i)); !st.ok()) {
            database.rollback();
            return st;
        }
    }
    if (!database.commit()) {
        const QString reason = database.lastError().text();
        database.rollback();
        return makeError(QString(QStringLiteral("The change cannot be committed: ") + reason));
    }
    return {};
}

// Runs a single insert without a transaction; the duplicate check ignores letter case because
// NameTaken does.
Status UserAccounts::add(const AccountEntry& entry, AccountRefusal* refusal)
{
    const QString name = entry.name.trimmed();
    if (AccountRefusal why = CheckEntry(entry); why != AccountRefusal::None)
        return refuse(why, name, refusal);
    const Result<QStringList> existing = names();
    if (!existing)
        return existing.error();
    if (NameTaken(*existing, name))
        return refuse(AccountRefusal::NameTaken, name, refusal);
    const QString password = entry.password.trimmed();
    if (Status st = db_.execute(sql::InsertUserStatement(), {{U::kName, name}, {U::kPassword, password}}); !st.ok())
        return st;
    return writeAutoLogin(name, password, entry.autoLogin);
}

// oldName must match a stored name exactly, since contains() is case-sensitive. Keeping the
// administrator's name while changing only the password passes. A rename of the administrator,
// even in letter case alone, is refused because name != oldName compares exactly.
Status UserAccounts::update(const QString& oldName, const AccountEntry& entry, AccountRefusal* refusal)
{
    const QString name = entry.name.trimmed();
    if (AccountRefusal why = CheckEntry(entry); why != AccountRefusal::None)
        return refuse(why, name, refusal);
    const Result<QStringList> existing = names();
    if (!existing)
        return existing.error();
    if (!existing->contains(oldName))
        return refuse(AccountRefusal::UnknownUser, oldName, refusal);
    if (name != oldName && isAdministrator(oldName))
        return refuse(AccountRefusal::AdministratorFixed, oldName, refusal);
    if (NameTaken(*existing, name, oldName))
        return refuse(AccountRefusal::NameTaken, name, refusal);

    const QString password = entry.password.trimmed();
    QStringList statements{sql::UpdateUserStatement()};
    QList<QVariantMap> parameters{
        {{U::kName, name}, {U::kPassword, password}, {QStringLiteral("key_") + U::kName, oldName}}};
    if (name != oldName) {
        statements << sql::MoveUserBookmarksStatement(oldName, name);
        // The bookmark move statement already carries both names, so it gets an empty parameter
        // map.
        parameters << QVariantMap();
    }
    if (Status st = inTransaction(statements, parameters); !st.ok())
        return st;
    return writeAutoLogin(name, password, entry.autoLogin);
}

Status UserAccounts::remove(const QString& name, AccountRefusal* refusal)
{
    // Checked before reading the table, so the administrator is refused even when the names cannot
    // be read.
    if (isAdministrator(name))
        return refuse(AccountRefusal::AdministratorFixed, name, refusal);
    const Result<QStringList> existing = names();
    if (!existing)
        return existing.error();
    if (!existing->contains(name))
        return refuse(AccountRefusal::UnknownUser, name, refusal);
    if (Status st = inTransaction({sql::DeleteUserStatement(), sql::DeleteUserBookmarksStatement(name)},
                                  {{{U::kName, name}}, {}});
        !st.ok())
        return st;
    Result<IniFile> loaded = IniFile::load(settingsFile_);
    if (!loaded)
        return loaded.error();
    IniFile ini = std::move(loaded).value();
    // Without a section the file is left unsaved, and a user who never had settings is still
    // removed.
    if (!ini.hasSection(name))
        return {};
    ini.eraseSection(name);
    return ini.save();
}

// Applies the same trim and limits as CheckEntry, but has no confirmation to compare.
Status UserAccounts::setPassword(const QString& name, const QString& password, AccountRefusal* refusal)
{
    const QString typed = password.trimmed();
    if (typed.isEmpty())
        return refuse(AccountRefusal::EmptyPassword, name, refusal);
    if (typed.size() > kAccountFieldLength)
        return refuse(AccountRefusal::PasswordTooLong, name, refusal);
    const Result<QStringList> existing = names();
    if (!existing)
        return existing.error();
    if (!existing->contains(name))
        return refuse(AccountRefusal::UnknownUser, name, refusal);
    if (Status st = db_.execute(sql::SetUserPasswordStatement(), {{U::kName, name}, {U::kPassword, typed}}); !st.ok())
        return st;
    const Result<bool> autoOn = autoLogin(name);
    if (!autoOn)
        return autoOn.error();
    // A stored auto-login password that no longer matches would only bring up the login dialog.
    return *autoOn ? writeAutoLogin(name, typed, true) : Status();
}

}  // namespace varnelo
