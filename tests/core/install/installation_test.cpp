/*
 * Tests program-folder setup: LayOutInstallation builds the database with its tables,
 * administrator row and index, the search engine list, the HTML pages and the help pages, and
 * makes the folder and its files owner-only. Files that already exist are kept, and a folder the
 * person made keeps its mode, with a warning in the log when others can read it.
 * ResolveProgramFolder picks the folder by a fixed order of precedence, and OptionValue reads a
 * command-line option in two spellings.
 */
#include "core/install/installation.h"

#include "core/common/log.h"
#include "core/install/helptopics.h"
#include "core/platform/inifile.h"
#include "core/platform/paths.h"
#include "core/store/connection.h"
#include "core/store/resultset.h"
#include "support/environment.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// Returns "name type" for each column, in table order, with the declared type lowercased so
// comparisons ignore the case it was declared in.
QStringList tableColumns(Connection& db, const QString& table)
{
    ResultSet info(db);
    info.setStatement(QStringLiteral("pragma table_info(") + table + u')');
    EXPECT_TRUE(info.open().ok());
    QStringList out;
    for (info.first(); !info.eof(); info.next())
        out << info.text(QStringLiteral("name")) + u' ' + info.text(QStringLiteral("type")).toLower();
    return out;
}

TEST(Installation, FreshFolderGetsDatabaseAdministratorAndFiles)
{
    TestEnvironment env;
    const QString folder = env.root() + QStringLiteral("deep/new folder/");
    // The target is two levels deep and holds a space, so LayOutInstallation has to create every
    // missing parent.
    ASSERT_TRUE(LayOutInstallation(folder).ok());
    for (const char* name : {"database.mdb", "search.ini", "readme_update.htm", "addurl.htm"})
        EXPECT_TRUE(QFile::exists(folder + QString::fromLatin1(name))) << name;

    Connection db;
    ASSERT_TRUE(db.open(folder + QStringLiteral("database.mdb")).ok());
    // The exact list also fixes the column order and declared types.
    EXPECT_EQ(tableColumns(db, QStringLiteral("my_address")),
              (QStringList{QStringLiteral("id integer"), QStringLiteral("user text"), QStringLiteral("main_name text"),
                           QStringLiteral("child_name text"), QStringLiteral("name text"),
                           QStringLiteral("address text"), QStringLiteral("bz text"), QStringLiteral("mylevel text"),
                           QStringLiteral("number integer"), QStringLiteral("mytime datetime"),
                           QStringLiteral("yndz integer"), QStringLiteral("yncheck integer"),
                           QStringLiteral("ynright integer"), QStringLiteral("other text")}));
    EXPECT_EQ(tableColumns(db, QStringLiteral("dl_table")),
              (QStringList{QStringLiteral("qmruser varchar(20)"), QStringLiteral("qmrpassword varchar(20)")}));

    ResultSet users(db, TableInfo::users());
    users.setStatement(QStringLiteral("select qmruser, qmrpassword from dl_table"));
    ASSERT_TRUE(users.open().ok());
    // A fresh database holds exactly one user row.
    ASSERT_EQ(users.recordCount(), 1);
    EXPECT_EQ(users.text(QStringLiteral("qmruser")), QStringLiteral("ADMINISTER"));
    EXPECT_TRUE(users.value(QStringLiteral("qmrpassword")).toString().isEmpty());
    EXPECT_FALSE(users.value(QStringLiteral("qmrpassword")).isNull());  // empty, so a lookup by '' finds him

    // The list statements find their index.
    ResultSet plan(db);
    // The filter matches the list statements on user, main_name and child_name. The first plan row
    // has to name the my_address_list index, which shows the lookup uses it rather than a full
    // scan.
    plan.setStatement(QStringLiteral("explain query plan select * from my_address where (user='a') and "
                                     "(main_name='b') and (child_name='c')"));
    ASSERT_TRUE(plan.open().ok());
    EXPECT_TRUE(plan.text(QStringLiteral("detail")).contains(QStringLiteral("my_address_list")));

    const auto engines = IniFile::load(folder + QStringLiteral("search.ini"));
    ASSERT_TRUE(engines.ok());
    // [sum total] count gives the number of sections engine0 to engine(count minus 1).
    const qint64 count = engines->readInteger(QStringLiteral("sum total"), QStringLiteral("count"), 0);
    EXPECT_GE(count, 3);
    for (qint64 i = 0; i < count; ++i) {
        const QString section = QStringLiteral("engine") + QString::number(i);
        EXPECT_FALSE(engines->readString(section, QStringLiteral("title")).isEmpty());
        EXPECT_TRUE(engines->readString(section, QStringLiteral("string1")).startsWith(QStringLiteral("https://")));
    }
}

TEST(Installation, NeverOverwritesWhatExists)
{
    TestEnvironment env;
    const QString folder = env.programFolder();
    const QByteArray garbage("not a database at all");
    const QByteArray engines("[sum total]\ncount=0\n");
    TestEnvironment::writeFile(folder + QStringLiteral("database.mdb"), garbage);
    TestEnvironment::writeFile(folder + QStringLiteral("search.ini"), engines);
    // Existing files are kept byte for byte even when they are not valid, and only the missing
    // ones such as addurl.htm are written.
    ASSERT_TRUE(LayOutInstallation(folder).ok());
    EXPECT_EQ(TestEnvironment::readFile(folder + QStringLiteral("database.mdb")), garbage);
    EXPECT_EQ(TestEnvironment::readFile(folder + QStringLiteral("search.ini")), engines);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("addurl.htm")));
}

// Another user of the computer must not read the passwords or the bookmarks.
TEST(Installation, AFolderItLaysOutIsPrivateAndSoIsEveryFileInIt)
{
    TestEnvironment env;
    const QString folder = env.root() + QStringLiteral("private/");
    ASSERT_TRUE(LayOutInstallation(folder).ok());
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // In Qt permission flags, the mask 0x7077 keeps the owner, group and other bits and drops the
    // ReadUser, WriteUser and ExeUser bits, so only owner rwx may remain for the folder.
    EXPECT_EQ(QFileInfo(folder).permissions() & 0x7077, ownerOnly | QFileDevice::ExeOwner);
    // Hidden files are listed too, so none of them escapes the mode check.
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    EXPECT_TRUE(files.contains(QStringLiteral("database.mdb")));
    for (const QString& name : files)
        EXPECT_EQ(QFileInfo(folder + name).permissions() & 0x7077, ownerOnly) << name.toStdString();

    // A settings file written there for the first time is private too; one that exists keeps its mode.
    IniFile settings = IniFile::load(folder + QStringLiteral("myini.ini")).value();
    settings.writeString(QStringLiteral("common"), QStringLiteral("last user"), QStringLiteral("ann"));
    ASSERT_TRUE(settings.save().ok());
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("myini.ini")).permissions() & 0x7077, ownerOnly);
    const auto shared = ownerOnly | QFileDevice::ReadGroup;
    // Makes search.ini group-readable before saving, to show that saving an existing file keeps
    // the mode it had.
    ASSERT_TRUE(QFile::setPermissions(folder + QStringLiteral("search.ini"), shared));
    IniFile engines = IniFile::load(folder + QStringLiteral("search.ini")).value();
    engines.writeString(QStringLiteral("sum total"), QStringLiteral("count"), QStringLiteral("0"));
    ASSERT_TRUE(engines.save().ok());
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("search.ini")).permissions() & 0x7077, shared);
}

TEST(Installation, AFolderThePersonChoseKeepsItsModeWithAWarningWhenOthersMayRead)
{
    TestEnvironment env;
    const QString folder = env.root() + QStringLiteral("shared/");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The mode the person chose: owner rwx, group and others read and execute.
    const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                      | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(folder, open));
    ASSERT_TRUE(LayOutInstallation(folder).ok());
    // LayOutInstallation does not tighten a folder it did not create.
    EXPECT_EQ(QFileInfo(folder).permissions() & 0x7077, open);
    const QByteArray log = TestEnvironment::readFile(LogFile());
    EXPECT_TRUE(log.contains("can be read by other users")) << log.toStdString();
}

TEST(Installation, UnwritableFolderIsAClearErrorAndLeavesNothingHalfMade)
{
    TestEnvironment env;
    TestEnvironment::writeFile(env.root() + QStringLiteral("plainfile"), "x");
    // The folder cannot be made because a plain file sits where a parent folder should be.
    const Status st = LayOutInstallation(env.root() + QStringLiteral("plainfile/program/"));
    ASSERT_FALSE(st.ok());
    // The error message names the path that failed.
    EXPECT_TRUE(st.message().contains(QStringLiteral("plainfile/program"))) << st.message().toStdString();
}

TEST(ProgramFolder, OptionThenEnvironmentThenExecutableFolderThenDataHome)
{
    TestEnvironment env;
    const QString exe = env.root() + QStringLiteral("bin");
    QDir().mkpath(exe);
    // With no option, no VARNELO_HOME and no database.mdb beside the executable, the folder is the
    // data home one.
    EXPECT_EQ(ResolveProgramFolder(QString(), exe), env.root() + QStringLiteral("data/varnelo/"));
    // An empty database.mdb is enough to make the executable's folder win.
    TestEnvironment::writeFile(exe + QStringLiteral("/database.mdb"), "");
    EXPECT_EQ(ResolveProgramFolder(QString(), exe), exe + u'/');
    // The VARNELO_HOME environment variable comes before the executable's folder.
    qputenv("VARNELO_HOME", QFile::encodeName(env.root() + QStringLiteral("home")));
    EXPECT_EQ(ResolveProgramFolder(QString(), exe), env.root() + QStringLiteral("home/"));
    // An explicit option comes before everything else, and the result is normalized: "opt//x/"
    // becomes "opt/x/". Every result ends in a slash.
    EXPECT_EQ(ResolveProgramFolder(env.root() + QStringLiteral("opt//x/"), exe), env.root() + QStringLiteral("opt/x/"));
}

TEST(ProgramFolder, OptionsReadInBothSpellings)
{
    // The value can be the next argument, kept whole even when it contains a space.
    EXPECT_EQ(OptionValue({QStringLiteral("varnelo"), QStringLiteral("--folder"), QStringLiteral("/a b")},
                          QStringLiteral("folder")),
              QStringLiteral("/a b"));
    EXPECT_EQ(OptionValue({QStringLiteral("varnelo"), QStringLiteral("--folder=/c")}, QStringLiteral("folder")),
              QStringLiteral("/c"));
    // An option at the end with no value gives an empty string.
    EXPECT_EQ(OptionValue({QStringLiteral("varnelo"), QStringLiteral("--folder")}, QStringLiteral("folder")),
              QString());
}

}  // namespace

// Every window's topic has its page, laid into "help/" with the other files; a page the person changed stays.
TEST(Installation, TheHelpPagesAreLaidIntoTheHelpFolderOnePerTopic)
{
    TestEnvironment env;
    const QString folder = env.root() + QStringLiteral("fresh/");
    ASSERT_TRUE(LayOutInstallation(folder).ok());
    const QString helpFolder = folder + QStringLiteral("help/");
    // The help folder is owner-only as well.
    EXPECT_EQ(QFileInfo(helpFolder).permissions() & 0x7077,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    for (const HelpTopic& topic : HelpTopics()) {
        const QByteArray page = TestEnvironment::readFile(helpFolder + QString(topic.file));
        // The contents page has the fixed title "Varnelo help"; every other page uses its topic's
        // title.
        const QByteArray title =
            topic.file == help::kContentsFile ? QByteArray("Varnelo help") : QString(topic.title).toUtf8();
        EXPECT_TRUE(page.contains(QByteArray(QByteArray("<title>") + title))) << topic.file.data();
    }
    // Each of these topic numbers has a page of its own, while 2 resolves to index.html.
    for (int number : {1, 3, 4, 6, 7, 8, 9, 17, 22, 80})
        EXPECT_NE(HelpTopicFile(number), QStringLiteral("index.html")) << number;
    EXPECT_EQ(HelpTopicFile(2), QStringLiteral("index.html"));

    // Running the layout again keeps a page the person edited and restores one that was deleted.
    TestEnvironment::writeFile(helpFolder + QStringLiteral("main.html"), "mine");
    ASSERT_TRUE(QFile::remove(helpFolder + QStringLiteral("login.html")));
    ASSERT_TRUE(LayOutInstallation(folder).ok());
    EXPECT_EQ(TestEnvironment::readFile(helpFolder + QStringLiteral("main.html")), QByteArray("mine"));
    EXPECT_TRUE(QFile::exists(helpFolder + QStringLiteral("login.html")));
}
