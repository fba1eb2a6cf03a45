#pragma once
// What the browsers need to find the program: the two fixed entries of the browser menu and,
// for each browser, the manifest of varnelo-host, the native messaging host through which the
// extension reaches the running program.
#include "core/common/result.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringList>

namespace varnelo {

class Registry;

// The host's name as browsers know it, and the extension allowed to start it: Chromium's id
// follows from the public key in extension/key.txt (the first 32 hex digits of the SHA-256 of
// the key, 0-f written a-p); Firefox's is the add-on id of the manifest.
constexpr QLatin1StringView kNativeHostName{"org.varnelo.host"};
constexpr QLatin1StringView kChromiumExtensionId{"bgaeakcofccgehpdmphklnkjkdfblgig"};
constexpr QLatin1StringView kFirefoxAddonId{"varnelo@varnelo.org"};

// The user's host folders of Chromium, Google Chrome and Brave below `home`.
QStringList ChromiumHostFolders(const QString& home);
// The user's host folder of Firefox below `home`.
QString FirefoxHostFolder(const QString& home);
QByteArray ChromiumHostManifest(const QString& hostExecutable);
QByteArray FirefoxHostManifest(const QString& hostExecutable);

// varnelo-host as installed beside the program in `executableFolder`.
QString HostExecutableIn(const QString& executableFolder);

// Writes the fixed menu entries for `programFolder` and the host manifests below `home`, each
// pointing at `hostExecutable`.
Status RegisterBrowserMenuEntries(Registry& registry, const QString& programFolder, const QString& home,
                                  const QString& hostExecutable);
// Removes what RegisterBrowserMenuEntries wrote; the person's form-fill entries stay.
Status UnregisterBrowserMenuEntries(Registry& registry, const QString& programFolder, const QString& home);

}  // namespace varnelo
