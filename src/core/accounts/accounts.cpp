/*
 * Answers login and user-list questions from the user table, each time through a ResultSet that
 * the caller owns and OpenUsers opens on the users statement. CheckLogin trims the typed password
 * before PasswordMatches compares the name and password pair.
 */
#include "core/accounts/accounts.h"

#include "core/store/connection.h"
#include "core/store/resultset.h"
#include "core/store/schema.h"
#include "core/store/sqltext.h"

namespace varnelo {

namespace {

// Opens the caller's ResultSet in place; the pointer it returns is only as valid as that object.
Result<ResultSet*> OpenUsers(ResultSet& users)
{
    users.setStatement(sql::UsersStatement());
    if (Status st = users.open(); !st.ok())
        return st.error();
    return &users;
}

}  // namespace

Result<bool> PasswordMatches(Connection& db, const QString& user, const QString& password)
{
    ResultSet users(db, TableInfo::users());
    if (Result<ResultSet*> open = OpenUsers(users); !open)
        return open.error();
    return users.locate({schema::user::kName, schema::user::kPassword}, {user, password});
}

QString TypedPassword(const QString& typed)
{
    // UserAccounts stores passwords trimmed, so a login typed as " secret " is compared as
    // "secret".
    return typed.trimmed();
}

Result<bool> CheckLogin(Connection& db, const QString& user, const QString& typedPassword)
{
    return PasswordMatches(db, user, TypedPassword(typedPassword));
}

Result<QStringList> UserNames(Connection& db)
{
    ResultSet users(db, TableInfo::users());
    if (Result<ResultSet*> open = OpenUsers(users); !open)
        return open.error();
    QStringList names;
    for (users.first(); !users.eof(); users.next())
        names << users.text(schema::user::kName);
    return names;
}

}  // namespace varnelo
