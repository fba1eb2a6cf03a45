#pragma once
// The user table: who may log in with which password.
#include "core/accounts/administrator.h"
#include "core/common/result.h"

#include <QString>
#include <QStringList>

namespace varnelo {

class Connection;

// True when the user table holds this user with this password (a missing password is empty).
Result<bool> PasswordMatches(Connection& db, const QString& user, const QString& password);

// The password as the user table compares it: what was typed, without the blanks around it.
QString TypedPassword(const QString& typed);

// The login check of the window and the command line: the typed password, trimmed, against
// the user table. False for an unknown user or a wrong password; an error when the table
// cannot be read.
Result<bool> CheckLogin(Connection& db, const QString& user, const QString& typedPassword);

// The user names in the table's order.
Result<QStringList> UserNames(Connection& db);

}  // namespace varnelo
