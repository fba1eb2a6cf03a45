/*
 * Checks the failure log: LogFailure writes one line to standard error and appends a time-stamped
 * copy to a file under the XDG state folder, which the fixture's TestEnvironment places in a
 * scratch folder. The tests read that file back, check its permissions, and change HOME and
 * XDG_STATE_HOME to see where the file goes and what happens when it cannot be made.
 */
#include "core/common/log.h"
#include "support/environment.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace varnelo;
using namespace varnelo::test;

namespace {

class Log : public ::testing::Test {
protected:
    QString logFile() const { return env.stateFolder() + QStringLiteral("varnelo/varnelo.log"); }
    TestEnvironment env;  // $XDG_STATE_HOME is the test's own state folder
};

TEST_F(Log, TheLineLandsInTheStateFolderAndOnStderr)
{
    EXPECT_EQ(LogFile(), logFile());
    testing::internal::CaptureStderr();
    LogFailure(QStringLiteral("Backup Bookmarks fails"), QStringLiteral("disk full\nfor now"));
    const std::string err = testing::internal::GetCapturedStderr();
    // The newline inside the reason became a space, so one failure fills one line.
    EXPECT_EQ(err, "varnelo: Backup Bookmarks fails: disk full for now\n");

    const QString text = QString::fromUtf8(TestEnvironment::readFile(logFile()));
    ASSERT_TRUE(text.endsWith(QStringLiteral(" Backup Bookmarks fails: disk full for now\n"))) << text.toStdString();
    // A time stamp first: "yyyy-MM-ddThh:mm:ss".
    EXPECT_TRUE(QDateTime::fromString(text.section(u' ', 0, 0), Qt::ISODate).isValid()) << text.toStdString();
}

TEST_F(Log, AppendsAndKeepsTheFileAndFolderPrivate)
{
    testing::internal::CaptureStderr();
    LogFailure(QStringLiteral("one"), QStringLiteral("a"));
    // An empty reason is written as a fixed phrase.
    LogFailure(QStringLiteral("two"), QString());
    testing::internal::GetCapturedStderr();
    const QStringList lines = QString::fromUtf8(TestEnvironment::readFile(logFile())).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" one: a")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" two: no reason was given")));
    // For the file's owner, Qt's user bits mirror the owner bits, so this asks for owner read and
    // write and nothing else.
    EXPECT_EQ(QFileInfo(logFile()).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    // 0x0077 masks Qt's group and other bits; the log's folder may have none of them.
    EXPECT_EQ(QFileInfo(env.stateFolder() + QStringLiteral("varnelo")).permissions() & 0x0077, 0);
}

TEST_F(Log, AnUnwritableFolderFailsNothing)
{
    // The state folder lies below a plain file: nothing can be created there, not even as root.
    TestEnvironment::writeFile(env.root() + QStringLiteral("plain"), "x");
    qputenv("XDG_STATE_HOME", QFile::encodeName(env.root() + QStringLiteral("plain/state")));
    testing::internal::CaptureStderr();
    LogFailure(QStringLiteral("Import bookmarks fails"), QStringLiteral("unreadable"));
    // Standard error still gets the line when the log file cannot be made.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "varnelo: Import bookmarks fails: unreadable\n");
    EXPECT_FALSE(QFileInfo::exists(env.root() + QStringLiteral("plain/state")));
}

TEST_F(Log, WithoutAStateHomeTheLogLivesInTheHomeFolder)
{
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(env.root() + QStringLiteral("home")));
    // An empty XDG_STATE_HOME counts as unset, so the default below HOME applies.
    qputenv("XDG_STATE_HOME", "");
    EXPECT_EQ(LogFile(), env.root() + QStringLiteral("home/.local/state/varnelo/varnelo.log"));
    // The EXPECT above does not end the test, so HOME is put back even when that check fails.
    qputenv("HOME", home);
}

}  // namespace
