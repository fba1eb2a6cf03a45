#pragma once
// Where the browsers of this desktop keep their profiles, the default one first.
#include <QString>
#include <QStringList>

namespace varnelo {

// The Firefox profile folders named by profiles.ini under ~/.mozilla/firefox/ and
// ~/.config/mozilla/firefox/: the default profile first (the installation's default, else the one
// marked Default=1), then the others in the file's order. Only folders that exist are given.
QStringList FindFirefoxProfiles(const QString& home);

// The profile folders holding a "Bookmarks" file under ~/.config/chromium/,
// ~/.config/google-chrome/ and ~/.config/BraveSoftware/Brave-Browser/: "Default" first in each.
QStringList FindChromiumProfiles(const QString& home);

}  // namespace varnelo
