/*
 * Builds and installs the native messaging host manifests that browsers read to start
 * varnelo-host, and registers the fixed browser menu entries. Both manifests share manifestBase's
 * name, description, absolute host path and stdio type. The Chromium one adds the allowed
 * extension origin, the Firefox one the add-on id. Registration writes the menu entries first,
 * then a manifest into each Chromium-family folder and the Firefox folder. Unregistration removes
 * the entries and deletes any manifest present. Both stop at the first failure and leave earlier
 * steps done.
 */
#include "core/install/browserregistration.h"

#include "core/common/atomicfile.h"
#include "core/platform/browsermenu.h"
#include "core/platform/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace varnelo {
namespace {

// The folder must end with a separator, as the ones built below do, since the name is joined by
// plain concatenation: home/.mozilla/native-messaging-hosts/org.varnelo.host.json.
QString manifestFile(const QString& folder)
{
    return QString(folder + kNativeHostName + QStringLiteral(".json"));
}

QJsonObject manifestBase(const QString& hostExecutable)
{
    // absoluteFilePath resolves a relative host path against the current directory now, so the
    // manifest always holds a full path.
    return {{QStringLiteral("name"), kNativeHostName},
            {QStringLiteral("description"), QStringLiteral("Varnelo: adds pages to your bookmarks and fills forms")},
            {QStringLiteral("path"), QFileInfo(hostExecutable).absoluteFilePath()},
            {QStringLiteral("type"), QStringLiteral("stdio")}};
}

Status writeManifest(const QString& folder, const QByteArray& manifest)
{
    // mkpath also succeeds when the folder already exists, so an existing host folder is reused.
    if (!QDir().mkpath(folder))
        return makeError(QStringLiteral("Unable to create the folder \"%1\".").arg(folder));
    return WriteFileAtomically(manifestFile(folder), manifest, NewFileAccess::Default);
}

}  // namespace

QString HostExecutableIn(const QString& executableFolder)
{
    return QDir(executableFolder).absoluteFilePath(QStringLiteral("varnelo-host"));
}

QStringList ChromiumHostFolders(const QString& home)
{
    // A relative home is made absolute, so every folder built from it is a full path.
    const QString h = QDir(home).absolutePath();
    return {h + QStringLiteral("/.config/chromium/NativeMessagingHosts/"),
            h + QStringLiteral("/.config/google-chrome/NativeMessagingHosts/"),
            h + QStringLiteral("/.config/BraveSoftware/Brave-Browser/NativeMessagingHosts/")};
}

QString FirefoxHostFolder(const QString& home)
{
    return QDir(home).absolutePath() + QStringLiteral("/.mozilla/native-messaging-hosts/");
}

QByteArray ChromiumHostManifest(const QString& hostExecutable)
{
    QJsonObject manifest = manifestBase(hostExecutable);
    manifest.insert(QStringLiteral("allowed_origins"),
                    QJsonArray{QString(QStringLiteral("chrome-extension://") + kChromiumExtensionId + u'/')});
    return QJsonDocument(manifest).toJson(QJsonDocument::Indented);
}

QByteArray FirefoxHostManifest(const QString& hostExecutable)
{
    QJsonObject manifest = manifestBase(hostExecutable);
    manifest.insert(QStringLiteral("allowed_extensions"), QJsonArray{QString(kFirefoxAddonId)});
    return QJsonDocument(manifest).toJson(QJsonDocument::Indented);
}

Status RegisterBrowserMenuEntries(Registry& registry, const QString& programFolder, const QString& home,
                                  const QString& hostExecutable)
{
    if (Status st = BrowserMenu(registry, programFolder).registerFixedEntries(); !st.ok())
        return st;
    // A failure in any folder stops registration; the menu entries and the folders already written
    // stay as they are.
    for (const QString& folder : ChromiumHostFolders(home))
        if (Status st = writeManifest(folder, ChromiumHostManifest(hostExecutable)); !st.ok())
            return st;
    return writeManifest(FirefoxHostFolder(home), FirefoxHostManifest(hostExecutable));
}

Status UnregisterBrowserMenuEntries(Registry& registry, const QString& programFolder, const QString& home)
{
    // If the menu entries cannot be removed, no manifest is touched.
    if (Status st = BrowserMenu(registry, programFolder).removeFixedEntries(); !st.ok())
        return st;
    QStringList folders = ChromiumHostFolders(home);
    folders << FirefoxHostFolder(home);
    for (const QString& folder : folders) {
        const QString file = manifestFile(folder);
        // A manifest that is absent counts as removed, so unregistering twice succeeds; the
        // folders themselves are left in place.
        if (QFileInfo::exists(file) && !QFile::remove(file))
            return makeError(QStringLiteral("Unable to delete \"%1\".").arg(file));
    }
    return {};
}

}  // namespace varnelo
