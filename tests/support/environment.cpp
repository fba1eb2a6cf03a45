/*
 * Gives a test its own folders and restores the process environment afterwards. The constructor
 * saves six variables, creates the config, runtime, data and home folders under its temporary
 * directory, and points the XDG variables and HOME at them with VARNELO_HOME removed. The
 * destructor puts each saved value back. install lays out a program folder, and readFile and
 * writeFile are plain file helpers.
 */
#include "support/environment.h"

#include "core/install/installation.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace varnelo::test {

// A variable that is not set reads as a null array, and the destructor relies on that to tell it
// apart.
TestEnvironment::TestEnvironment()
    : savedConfig_(qgetenv("XDG_CONFIG_HOME")), savedRuntime_(qgetenv("XDG_RUNTIME_DIR")),
      savedData_(qgetenv("XDG_DATA_HOME")), savedHome_(qgetenv("VARNELO_HOME")), savedState_(qgetenv("XDG_STATE_HOME")),
      savedUserHome_(qgetenv("HOME"))
{
    QDir().mkpath(root() + QStringLiteral("config"));
    QDir().mkpath(runtimeFolder());
    QDir().mkpath(root() + QStringLiteral("data"));
    QDir().mkpath(homeFolder());
    // The runtime folder is made owner-only, the mode the XDG base directory rules ask of a
    // runtime folder.
    QFile::setPermissions(runtimeFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root() + QStringLiteral("config")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root() + QStringLiteral("data")));
    // Removed, so a value from the surrounding environment cannot carry into the test.
    qunsetenv("VARNELO_HOME");
    qputenv("XDG_STATE_HOME", QFile::encodeName(stateFolder()));
    // The browsers' profiles and host manifests are looked for under the home folder.
    qputenv("HOME", QFile::encodeName(homeFolder()));
}

TestEnvironment::~TestEnvironment()
{
    // A null saved value means the variable was not set, so it is removed rather than set to
    // empty.
    auto restore = [](const char* name, const QByteArray& value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    restore("XDG_CONFIG_HOME", savedConfig_);
    restore("XDG_RUNTIME_DIR", savedRuntime_);
    restore("XDG_DATA_HOME", savedData_);
    restore("VARNELO_HOME", savedHome_);
    restore("XDG_STATE_HOME", savedState_);
    restore("HOME", savedUserHome_);
}

void TestEnvironment::install() const
{
    const Status st = LayOutInstallation(programFolder());
    ASSERT_TRUE(st.ok()) << st.message().toStdString();
}

QByteArray TestEnvironment::readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestEnvironment::writeFile(const QString& path, const QByteArray& bytes)
{
    // Parent folders are created first. The ASSERT leaves only this helper, not the calling test.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

}  // namespace varnelo::test
