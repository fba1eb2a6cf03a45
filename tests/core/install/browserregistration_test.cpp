/*
 * Tests the browser integration setup. The Chromium extension id constant has to match the id
 * derived from the key file in the source tree. RegisterBrowserMenuEntries writes two menu entries
 * plus a native-messaging manifest in each browser's host folder, each naming the host program and
 * the one extension it allows. UnregisterBrowserMenuEntries removes these entries and manifests
 * but leaves entries the person added.
 */
#include "core/install/browserregistration.h"

#include "core/platform/browsermenu.h"
#include "core/platform/registry.h"
#include "support/environment.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// A missing or unparsable file gives an empty object, so the later checks fail on their values
// instead of crashing.
QJsonObject ReadJson(const QString& path)
{
    return QJsonDocument::fromJson(TestEnvironment::readFile(path)).object();
}

// The id Chromium gives an extension whose manifest holds this key.
QString ChromiumIdOf(const QByteArray& base64Key)
{
    // The key file's text is trimmed, so a trailing newline does not change the decoded key, and
    // is then hashed with SHA-256 and hex-encoded.
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromBase64(base64Key.trimmed()), QCryptographicHash::Sha256).toHex();
    QString id;
    // Only the first 32 hex digits are used. Each digit maps to a letter from a to p, so a digest
    // starting "3b" gives "dl".
    for (int i = 0; i < 32; ++i)
        id += QChar(u'a' + QByteArray(1, digest[i]).toInt(nullptr, 16));
    return id;
}

TEST(ExtensionIds, TheChromiumIdIsTheOneTheKeyInTheTreeGives)
{
    // The path is joined at compile time from the VARNELO_SOURCE_DIR macro.
    const QByteArray key = TestEnvironment::readFile(QStringLiteral(VARNELO_SOURCE_DIR "/extension/key.txt"));
    ASSERT_FALSE(key.isEmpty());
    EXPECT_EQ(ChromiumIdOf(key), QString(kChromiumExtensionId));
}

TEST(BrowserRegistration, WritesTheFixedEntriesAndEachBrowsersManifestAndRemovesThemAgain)
{
    TestEnvironment env;
    env.install();
    Registry registry(env.registryFile());
    const QString host = env.root() + QStringLiteral("bin/varnelo-host");
    ASSERT_TRUE(RegisterBrowserMenuEntries(registry, env.programFolder(), env.homeFolder(), host).ok());

    // Exactly these two entries, in this order, and nothing else.
    EXPECT_EQ(BrowserMenu(registry, env.programFolder()).entryNames(),
              (QStringList{QStringLiteral("Add bookmark to Varnelo"), QStringLiteral("Add link to Varnelo")}));
    const QString home = env.homeFolder();
    for (const char* folder : {".config/chromium/NativeMessagingHosts/", ".config/google-chrome/NativeMessagingHosts/",
                               ".config/BraveSoftware/Brave-Browser/NativeMessagingHosts/"}) {
        const QJsonObject manifest =
            ReadJson(home + QLatin1StringView(folder) + QStringLiteral("org.varnelo.host.json"));
        EXPECT_EQ(manifest.value(QStringLiteral("name")).toString(), QStringLiteral("org.varnelo.host")) << folder;
        EXPECT_EQ(manifest.value(QStringLiteral("path")).toString(), host);
        EXPECT_EQ(manifest.value(QStringLiteral("type")).toString(), QStringLiteral("stdio"));
        // Each of these manifests allows only the one extension origin.
        EXPECT_EQ(manifest.value(QStringLiteral("allowed_origins")).toArray(),
                  (QJsonArray{QStringLiteral("chrome-extension://bgaeakcofccgehpdmphklnkjkdfblgig/")}));
        // Each manifest holds only the allow-list key of its own browser family; the manifest
        // under .mozilla is checked the other way round below.
        EXPECT_FALSE(manifest.contains(QStringLiteral("allowed_extensions")));
    }
    const QJsonObject firefox =
        ReadJson(home + QStringLiteral(".mozilla/native-messaging-hosts/org.varnelo.host.json"));
    EXPECT_EQ(firefox.value(QStringLiteral("path")).toString(), host);
    EXPECT_EQ(firefox.value(QStringLiteral("allowed_extensions")).toArray(),
              QJsonArray{QStringLiteral("varnelo@varnelo.org")});
    EXPECT_FALSE(firefox.contains(QStringLiteral("allowed_origins")));

    // The person's own entries outlive an unregistration.
    ASSERT_TRUE(BrowserMenu(registry, env.programFolder())
                    .writeFormFillEntry(QStringLiteral("mail"), QStringLiteral("a@b"))
                    .ok());
    ASSERT_TRUE(UnregisterBrowserMenuEntries(registry, env.programFolder(), home).ok());
    // Only the person's form-fill entry is left after unregistration.
    EXPECT_EQ(BrowserMenu(registry, env.programFolder()).entryNames(), QStringList{QStringLiteral("mail")});
    // Checks the folders that the registration code itself returns, so the check follows those
    // paths if they change.
    const QStringList folders = ChromiumHostFolders(home) << FirefoxHostFolder(home);
    for (const QString& folder : folders)
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("org.varnelo.host.json"))) << folder.toStdString();
}

}  // namespace
