#pragma once
// The administrator: the one user every installation starts with, who alone may restore all
// users. The name itself belongs to the user table's first row.
#include "core/store/schema.h"

#include <QLatin1StringView>
#include <QString>

namespace varnelo {

inline constexpr QLatin1StringView kAdministrator = schema::user::kAdministrator;

// The administrator whatever the case the name is written in.
inline bool isAdministrator(const QString& user)
{
    return user.toUpper() == kAdministrator;
}

}  // namespace varnelo
