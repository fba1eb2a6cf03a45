#pragma once
// The administrator: the one user every installation starts with, who alone may restore all
// users. Header-only, so that the store (which creates the first user) and the settings (whose
// default last user it is) can name it without linking the accounts.
#include <QLatin1StringView>
#include <QString>

namespace varnelo {

inline constexpr QLatin1StringView kAdministrator{"ADMINISTER"};

// The administrator whatever the case the name is written in.
inline bool isAdministrator(const QString& user)
{
    return user.toUpper() == kAdministrator;
}

}  // namespace varnelo
