#pragma once
// The user table: who may log in with which password.
#include "core/common/result.h"

#include <QString>
#include <QStringList>

namespace varnelo {

class Connection;

// True when the user table holds this user with this password (a missing password is empty).
Result<bool> PasswordMatches(Connection& db, const QString& user, const QString& password);

// The user names in the table's order.
Result<QStringList> UserNames(Connection& db);

}  // namespace varnelo
