// The real launcher's mail path, with a stand-in xdg-email on PATH that records its arguments
// one per line and answers with a chosen exit status: no mail program is ever started.
#include "core/platform/desktoplauncher.h"

#include "support/environment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// The fixture makes its own bin folder the only entry on PATH, so the launcher can find just the
// xdg-email script written there, and no other mail program.
class MailLauncher : public ::testing::Test {
protected:
    void SetUp() override
    {
        // PATH is saved before it is replaced and put back in TearDown, so later tests see the
        // usual search path.
        savedPath_ = qgetenv("PATH");
        QDir().mkpath(bin());
        qputenv("PATH", bin().toUtf8());
    }
    void TearDown() override { qputenv("PATH", savedPath_); }

    QString bin() const { return env.root() + QStringLiteral("bin"); }
    QString recorded() const { return env.root() + QStringLiteral("arguments"); }
    // Writes a shell script that prints each argument it gets on its own line into the arguments
    // file and then exits with the given status; owner execute permission is needed for it to
    // start.
    void placeMailProgram(int exitStatus)
    {
        const QString script = bin() + QStringLiteral("/xdg-email");
        TestEnvironment::writeFile(script,
                                   QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > "
                                                  "'%1'\nexit %2\n")
                                       .arg(recorded())
                                       .arg(exitStatus)
                                       .toUtf8());
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    TestEnvironment env;

private:
    QByteArray savedPath_;
};

TEST_F(MailLauncher, HandsEveryValueAsOneArgumentAndGivesTheExitStatus)
{
    MailRequest mail;
    mail.to = QStringLiteral("your.friend@example.com");
    // Quotes, a semicolon and a $( ) that a shell would expand; getting them back word for word
    // shows that each value arrives as one argument, never split or expanded.
    mail.subject = QStringLiteral("Hi! Here's \"it\"; $(true)");
    mail.body = QStringLiteral("    two words");
    mail.attachments << QStringLiteral("/tmp/a file.txt");
    // Running with both 0 and 3 shows that sendMail returns the program's own exit status, not
    // only success or failure.
    for (int status : {0, 3}) {
        placeMailProgram(status);
        EXPECT_EQ(DesktopLauncher().sendMail(mail), status);
        EXPECT_EQ(QString::fromUtf8(TestEnvironment::readFile(recorded())),
                  QStringLiteral("--utf8\n--subject\nHi! Here's \"it\"; $(true)\n--body\n    two words\n--attach\n"
                                 "/tmp/a file.txt\nyour.friend@example.com\n"));
    }
}

TEST_F(MailLauncher, WithoutXdgEmailNothingStarts)
{
    // No script is placed, so xdg-email cannot be found on the narrowed PATH and sendMail returns
    // -1, even for an empty request.
    EXPECT_EQ(DesktopLauncher().sendMail({}), -1);
}

}  // namespace
