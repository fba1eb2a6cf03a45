#include "core/accounts/accounts.h"

#include "core/store/connection.h"
#include "core/store/resultset.h"

namespace varnelo {

namespace {

Result<ResultSet*> OpenUsers(ResultSet& users)
{
    users.setStatement(QStringLiteral("select qmruser, qmrpassword from dl_table"));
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
    return users.locate({QStringLiteral("qmruser"), QStringLiteral("qmrpassword")}, {user, password});
}

Result<QStringList> UserNames(Connection& db)
{
    ResultSet users(db, TableInfo::users());
    if (Result<ResultSet*> open = OpenUsers(users); !open)
        return open.error();
    QStringList names;
    for (users.first(); !users.eof(); users.next())
        names << users.text(QStringLiteral("qmruser"));
    return names;
}

}  // namespace varnelo
