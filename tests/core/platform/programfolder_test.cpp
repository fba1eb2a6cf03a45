/*
 * Checks that ProgramFolder forms each file path by appending a fixed file name to the folder
 * string exactly as given, with one parameterized case for each getter. It also checks that these
 * names match the files a TestEnvironment installation lays out.
 */
#include "core/install/installation.h"
#include "core/platform/programfolder.h"
#include "support/environment.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace varnelo;
using namespace varnelo::test;

namespace {

struct FileCase {
    // A pointer to a const getter of ProgramFolder, called through .* so that one test body covers
    // every file name.
    QString (ProgramFolder::*getter)() const;
    const char* name;
};

class ProgramFolderFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(ProgramFolderFile, JoinsTheFolderAndTheName)
{
    const ProgramFolder folder(QStringLiteral("/opt/varnelo/"));
    EXPECT_EQ((folder.*GetParam().getter)(), QStringLiteral("/opt/varnelo/") + QString::fromLatin1(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Files, ProgramFolderFile,
                         ::testing::Values(FileCase{&ProgramFolder::database, "database.mdb"},
                                           FileCase{&ProgramFolder::settings, "myini.ini"},
                                           FileCase{&ProgramFolder::searchEngines, "search.ini"},
                                           FileCase{&ProgramFolder::readme, "readme_update.htm"},
                                           FileCase{&ProgramFolder::addPage, "addurl.htm"},
                                           FileCase{&ProgramFolder::exchangeFile, "exchange_bookmark.txt"},
                                           FileCase{&ProgramFolder::resultFile, "result.ini"},
                                           FileCase{&ProgramFolder::helpFolder, "help/"}));

TEST(ProgramFolder, KeepsThePathAsGiven)
{
    // No separator is added: "rel" becomes "reldatabase.mdb". A default-constructed folder has an
    // empty path.
    EXPECT_EQ(ProgramFolder(QStringLiteral("rel")).database(), QStringLiteral("reldatabase.mdb"));
    EXPECT_EQ(ProgramFolder().path(), QString());
}

// The names are the files a fresh installation lays out.
TEST(ProgramFolder, NamesTheFilesOfAFreshInstallation)
{
    TestEnvironment env;
    env.install();
    const ProgramFolder folder(env.programFolder());
    EXPECT_EQ(folder.database(), env.databaseFile());
    EXPECT_EQ(folder.settings(), env.settingsFile());
    // After install, these four files must exist at the paths the getters return.
    for (const QString& file : {folder.database(), folder.searchEngines(), folder.readme(), folder.addPage()})
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
}

}  // namespace
