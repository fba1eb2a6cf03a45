/*
 * Tests the backup and restore actions against a real window, with two users, ann and ADMINISTER,
 * who have three News bookmarks each. The script answers file dialogs, message boxes and logins in
 * the order they are queued, and it records each file request and box, including where each box
 * stood. The tests cover who may restore and what a backup writes and remembers. They also check
 * that a good restore reloads and logs in from the restored settings, and that a restore which is
 * invalid or fails partway leaves database, settings and window as they were. expectWorking is the
 * shared check that the window is back on its connection, list and tabs.
 */
#include "core/exchange/backup.h"
#include "core/platform/inifile.h"
#include "core/settings/usersettings.h"
#include "core/store/resultset.h"
#include "gui/app/mainwindow.h"
#include "gui/widgets/categorytabs.h"
#include "support/windowfixture.h"
#include "support/ziparchive.h"

#include <QDir>
#include <QFile>
#include <optional>
#include <zip.h>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// The refusal text is compared as it stands, \r and spacing included.
const QString kOnlyAdministrator = QStringLiteral("Only Administer can execute \r  this Restore Operation");
// The administrator's bookmarks as the fixture lays them out.
const QStringList kOriginal{QStringLiteral("News/one"), QStringLiteral("News/two"), QStringLiteral("News/three")};

class BackupCommandsTest : public WindowFixture {
protected:
    void SetUp() override
    {
        env.install();
        Connection db;
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
        ASSERT_TRUE(db.execute(QStringLiteral("insert into dl_table values ('ann', ''), ('administer', '')")).ok());
        // Six rows whose ids alternate between the two users for each title, so ordering one
        // user's rows by id gives one, two, three.
        for (const char* title : {"one", "two", "three"})
            for (const char* user : {"ann", "ADMINISTER"})
                ASSERT_TRUE(db.execute(QStringLiteral("insert into my_address (user, main_name, child_name, name, "
                                                      "address, mylevel) values ('%1', 'News', 'Daily', '%2', "
                                                      "'http://%2', 'A')")
                                           .arg(QString::fromLatin1(user), QString::fromLatin1(title)))
                                .ok());
        // The folder the file dialogs are answered with must exist beforehand.
        QDir().mkpath(saves());
    }

    QString saves() const { return env.root() + QStringLiteral("saves/"); }

    // Read through a connection of its own, closed at once: a restore must find the database free.
    QStringList titles(const QString& user = QStringLiteral("ADMINISTER"))
    {
        Connection db;
        EXPECT_TRUE(db.open(env.databaseFile()).ok());
        // Ordered by id, so the list follows insertion order; if the query fails, the failure is
        // recorded and the list is empty.
        const Result<RowTable> rows =
            db.fetch(QStringLiteral("select main_name || '/' || name as t from my_address where user=:u order by id"),
                     {{QStringLiteral("u"), user}});
        EXPECT_TRUE(rows.ok()) << rows.message().toStdString();
        QStringList out;
        for (int r = 0; rows.ok() && r < rows->rowCount(); ++r)
            out << rows->value(r, 0).toString();
        return out;
    }

    // Only autoLogin is set on default user settings; the section is written and the file saved to
    // disk at once.
    void writeUserSettings(const QString& user, bool autoLogin)
    {
        Result<IniFile> ini = IniFile::load(env.settingsFile());
        ASSERT_TRUE(ini.ok());
        UserSettings s;
        s.autoLogin = autoLogin;
        ASSERT_TRUE(WriteUserSettings(ini.value(), user, s).ok());
        ASSERT_TRUE(ini.value().save().ok());
    }

    QString storedSetting(const QString& section, const QString& key)
    {
        Result<IniFile> ini = IniFile::load(env.settingsFile());
        EXPECT_TRUE(ini.ok());
        // Read back from the file on disk, not from the session; empty when the file cannot be
        // loaded.
        return ini.ok() ? ini.value().readString(section, key) : QString();
    }

    // A fresh database with one ADMINISTER bookmark under Other/Sub, used as an archive entry. The
    // inner scope ends the connection before the file's bytes are read.
    QByteArray otherDatabase()
    {
        const QString file = env.root() + QStringLiteral("other.mdb");
        EXPECT_TRUE(CreateDatabase(file).ok());
        {
            Connection other;
            EXPECT_TRUE(other.open(file).ok());
            EXPECT_TRUE(other
                            .execute(QStringLiteral("insert into my_address (user, main_name, child_name, name, "
                                                    "address) values ('ADMINISTER', 'Other', 'Sub', 'other', "
                                                    "'http://o')"))
                            .ok());
        }
        return TestEnvironment::readFile(file);
    }

    QStringList tabs(const MainWindow& w) const
    {
        QStringList out;
        for (int i = 0; i < CategoryTabsOf(w)->count(); ++i)
            out << CategoryTabsOf(w)->tabText(i).trimmed();
        return out;
    }

    // `corner`: the window's corner when the box was up (a login afterwards may move the window).
    void expectBox(size_t index, const QString& text, MessageKind kind, QPoint offset,
                   std::optional<QPoint> corner = std::nullopt)
    {
        ASSERT_GT(script.boxes.size(), index);
        EXPECT_EQ(script.boxes[index].text, text);
        EXPECT_EQ(script.boxes[index].kind, kind);
        // The box must stand at the corner plus the offset; the corner defaults to where the
        // window is now. For example, a corner at (100, 50) with offset {10, 20} puts the box at
        // (110, 70).
        EXPECT_EQ(script.boxes[index].position, corner.value_or(window().frameGeometry().topLeft()) + offset);
    }

    // The window works on the database again: connection, list and tabs are back.
    void expectWorking(MainWindow& w)
    {
        EXPECT_TRUE(w.commandContext().db().isOpen());
        EXPECT_TRUE(w.session().loggedIn());
        EXPECT_TRUE(BookmarkListOf(w)->isOpen());
        // 3 is the logged-in user's own bookmarks; each user has three.
        EXPECT_EQ(BookmarkListOf(w)->recordCount(), 3);
        EXPECT_EQ(tabs(w), QStringList{QStringLiteral("News")});
    }
};

// --- who may restore ------------------------------------------------------------------------------

class RestoreUser : public BackupCommandsTest, public ::testing::WithParamInterface<const char*> {};

// Runs for ADMINISTER, administer and ann. The name is compared in upper case, so both spellings
// of the administrator get the file dialog, which an empty answer cancels, while ann gets one
// error box and no file dialog.
TEST_P(RestoreUser, OnlyTheAdministratorInAnyLetterCaseGetsTheDialog)
{
    const QString user = QString::fromLatin1(GetParam());
    MainWindow& w = enterSession(user);
    const bool administrator = user.toUpper() == QStringLiteral("ADMINISTER");
    if (administrator)
        script.answerFile(QString());  // cancelled: nothing more happens
    else
        script.answerMessage();
    ToolActionOf(w, "restoreAction")->trigger();
    if (administrator) {
        EXPECT_TRUE(script.boxes.empty());
        ASSERT_EQ(script.fileRequests.size(), 1u);
        EXPECT_EQ(script.fileRequests[0].title,
                  QStringLiteral("Restore all users' bookmarks and settings from ZIP file"));
    } else {
        EXPECT_TRUE(script.fileRequests.empty());
        ASSERT_EQ(script.boxes.size(), 1u);
        expectBox(0, kOnlyAdministrator, MessageKind::Error, {10, 40});
    }
    // The administrator's bookmarks are unchanged in every case.
    EXPECT_EQ(titles(), kOriginal);
}

INSTANTIATE_TEST_SUITE_P(Users, RestoreUser, ::testing::Values("ADMINISTER", "administer", "ann"));

// --- backup ---------------------------------------------------------------------------------------

TEST_F(BackupCommandsTest, CancellingEitherDialogSaysNothingAndKeepsTheConnection)
{
    // Both file dialogs are cancelled by empty answers. Neither one shows a box, and the database
    // file stays byte for byte the same.
    MainWindow& w = enterSession(QStringLiteral("ADMINISTER"));
    const QByteArray database = TestEnvironment::readFile(env.databaseFile());
    script.answerFile(QString());
    script.answerFile(QString());
    ToolActionOf(w, "backupAction")->trigger();
    ToolActionOf(w, "restoreAction")->trigger();
    EXPECT_TRUE(script.boxes.empty());
    ASSERT_EQ(script.fileRequests.size(), 2u);
    EXPECT_EQ(script.fileRequests[0].title, QStringLiteral("Backup all users' bookmarks and settings to ZIP file"));
    for (const FileRequest& r : script.fileRequests) {
        EXPECT_EQ(r.folder, QDir::homePath());  // the stored "c:\" is no folder here
        EXPECT_EQ(r.filter, QStringLiteral("ZIP file (*.zip)"));
        EXPECT_EQ(r.defaultSuffix, QStringLiteral("zip"));
        EXPECT_TRUE(r.fileName.isEmpty());
    }
    expectWorking(w);
    EXPECT_EQ(TestEnvironment::readFile(env.databaseFile()), database);
}

TEST_F(BackupCommandsTest, BackupWritesTheArchiveAndRemembersItsFolder)
{
    MainWindow& w = enterSession(QStringLiteral("ann"));
    BookmarkListOf(w)->moveTo(1);
    // The answered name has no extension; the dialog's default suffix gives all.zip.
    script.answerFile(saves() + QStringLiteral("all"));  // typed without the extension
    script.answerMessage();
    ToolActionOf(w, "backupAction")->trigger();

    ASSERT_EQ(script.boxes.size(), 1u);
    expectBox(0, QStringLiteral("Backup Bookmarks succeeds"), MessageKind::Information, {10, 20});
    EXPECT_TRUE(IsBackupArchive(saves() + QStringLiteral("all.zip")));
    // The folder is remembered both in the session and in the settings file on disk.
    EXPECT_EQ(w.session().common().backupRestorePath, saves());
    EXPECT_EQ(storedSetting(QStringLiteral("common"), QStringLiteral("mybackuprestorepath")), saves());
    expectWorking(w);
    // Row 1 was current before the backup and still is afterwards.
    EXPECT_EQ(BookmarkListOf(w)->currentRow(), 1);  // the list shows what it showed before

    script.answerFile(QString());
    ToolActionOf(w, "backupAction")->trigger();
    ASSERT_EQ(script.fileRequests.size(), 2u);
    // The next backup dialog opens in the folder that was remembered.
    EXPECT_EQ(script.fileRequests[1].folder, saves());
}

// The chosen file already exists as plain text and is not an archive; the backup fails, leaves the
// file as it was, and does not remember the folder.
TEST_F(BackupCommandsTest, AFailedBackupSaysSoAndTheWindowKeepsWorking)
{
    MainWindow& w = enterSession(QStringLiteral("ann"));
    const QString letter = saves() + QStringLiteral("letter.zip");
    TestEnvironment::writeFile(letter, "Dear Ann,");
    script.answerFile(letter);
    script.answerMessage();
    ToolActionOf(w, "backupAction")->trigger();

    ASSERT_EQ(script.boxes.size(), 1u);
    expectBox(0, QStringLiteral("Backup Bookmarks fails"), MessageKind::Error, {10, 20});
    EXPECT_EQ(TestEnvironment::readFile(letter), QByteArray("Dear Ann,"));
    EXPECT_EQ(w.session().common().backupRestorePath, QStringLiteral("c:\\"));
    expectWorking(w);
}

// --- restore --------------------------------------------------------------------------------------

TEST_F(BackupCommandsTest, AnArchiveWithoutTheCommentIsInvalidAndChangesNothing)
{
    MainWindow& w = enterSession(QStringLiteral("ADMINISTER"));
    const QString archive = saves() + QStringLiteral("other.zip");
    // The empty third argument writes the archive without a comment, which makes it invalid even
    // though its entries are usable.
    WriteArchive(archive, {{QStringLiteral("database.mdb"), otherDatabase()}}, QByteArray());
    script.answerFile(archive);
    script.answerMessage();
    answerLogin(QString());  // the session is taken up again
    // Taken before the action, since the login that follows may move the window.
    const QPoint corner = w.frameGeometry().topLeft();
    ToolActionOf(w, "restoreAction")->trigger();

    expectBox(0, QStringLiteral("Invalid backup file"), MessageKind::Error, {10, 20}, corner);
    EXPECT_EQ(titles(), kOriginal);
    EXPECT_EQ(w.session().common().backupRestorePath, QStringLiteral("c:\\"));
    expectWorking(w);
}

// A backup is taken while ADMINISTER has auto login on; then the data and settings are changed.
// Restoring that backup must bring back both the rows and the auto-login setting, and must log in
// without a login dialog being answered.
TEST_F(BackupCommandsTest, RestoreLogsTheUserInAgainFromTheRestoredData)
{
    writeUserSettings(QStringLiteral("ADMINISTER"), true);  // what the backup holds: auto login
    MainWindow& w = enterSession(QStringLiteral("ADMINISTER"));
    const QString archive = saves() + QStringLiteral("all.zip");
    script.answerFile(archive);
    script.answerMessage();
    ToolActionOf(w, "backupAction")->trigger();
    ASSERT_TRUE(IsBackupArchive(archive));

    // Afterwards the data changes, and the settings no longer log the administrator in alone.
    {
        Connection db;
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
        ASSERT_TRUE(db.execute(QStringLiteral("update my_address set main_name='Gone'")).ok());
    }
    writeUserSettings(QStringLiteral("ADMINISTER"), false);
    // The tabs are refilled so the changed category shows before the restore.
    w.library().fillCategoryTabs();
    ASSERT_EQ(tabs(w), QStringList{QStringLiteral("Gone")});

    // No login dialog is answered: the restored settings log the user in, and the session's
    // own settings were not written over them first.
    script.answerFile(archive);
    script.answerMessage();
    const QPoint corner = w.frameGeometry().topLeft();
    const qint64 packedNumber = w.session().common().ieBookmarksNumber;
    // Changed only in memory; after the restore the value packed in the archive is back, showing
    // that the session took up the restored common settings.
    w.session().common().ieBookmarksNumber = packedNumber + 77;  // held in memory only, never in the archive
    ToolActionOf(w, "restoreAction")->trigger();

    ASSERT_EQ(script.boxes.size(), 2u);
    expectBox(1, QStringLiteral("Restore Bookmarks succeeds"), MessageKind::Information, {5, 20}, corner);
    EXPECT_EQ(titles(), kOriginal);
    // ann's rows come back too, since the archive holds every user's data.
    EXPECT_EQ(titles(QStringLiteral("ann")).size(), 3);
    expectWorking(w);
    EXPECT_TRUE(w.session().autoLogin());
    EXPECT_EQ(storedSetting(QStringLiteral("ADMINISTER"), QStringLiteral("auto")), QStringLiteral("1"));
    EXPECT_EQ(w.session().common().backupRestorePath, saves());
    EXPECT_EQ(storedSetting(QStringLiteral("common"), QStringLiteral("mybackuprestorepath")), saves());
    // The restored common settings are the ones the next save writes back.
    EXPECT_EQ(w.session().common().ieBookmarksNumber, packedNumber);
}

// Archives that fail only after their first entries were unpacked (or put in place).
struct FailingArchive {
    const char* name;
    bool databaseFirst;   // the database entry comes before the settings
    bool blockingFolder;  // a folder stands where the last entry goes
    // The database entry holds a valid header and nothing after it.
    bool brokenDatabase;
};

// Lets gtest print a case by its name instead of by its bytes.
void PrintTo(const FailingArchive& c, std::ostream* out)
{
    *out << c.name;
}

class RestoreFailure : public BackupCommandsTest, public ::testing::WithParamInterface<FailingArchive> {};

// Each case is an archive that is valid by its comment but fails after some entries have been
// handled. The error box must give a reason, and the database, the settings file and any folder in
// the way must stay as they were, with the window working again.
TEST_P(RestoreFailure, ARestoreThatFailsHalfwayLeavesTheDataUsable)
{
    const FailingArchive& c = GetParam();
    writeUserSettings(QStringLiteral("ADMINISTER"), false);
    MainWindow& w = enterSession(QStringLiteral("ADMINISTER"));
    const QByteArray settings = TestEnvironment::readFile(env.settingsFile());
    const QByteArray restoredSettings("[ADMINISTER]\r\nauto=1\r\n");
    // The explicit length 33 keeps the embedded NUL and the bytes after it: 15 for "SQLite format
    // 3", 1 for the NUL and 17 for the rest.
    const QByteArray database =
        c.brokenDatabase ? QByteArray("SQLite format 3\0 and then nothing", 33) : otherDatabase();
    std::vector<Entry> entries;
    if (c.databaseFirst)
        entries.push_back({QStringLiteral("database.mdb"), database});
    entries.push_back({QStringLiteral("myini.ini"), restoredSettings});
    if (!c.databaseFirst)
        entries.push_back({QStringLiteral("database.mdb"), database});
    // A folder named old.mdb, with a file in it, stands in the program folder, so putting the last
    // entry in place fails after the earlier ones.
    if (c.blockingFolder) {
        entries.push_back({QStringLiteral("old.mdb"), "in place of a folder"});
        TestEnvironment::writeFile(env.programFolder() + QStringLiteral("old.mdb/page.htm"), "<p>help</p>");
    }
    const QString archive = saves() + QStringLiteral("failing.zip");
    // The comment given here makes the archive pass the validity check, unlike the empty one
    // above.
    WriteArchive(archive, entries, "new_my_bookmark");

    script.answerFile(archive);
    script.answerMessage();
    // The settings on disk still have auto login off, so the session taken up again asks for the
    // password.
    answerLogin(QString());  // the unchanged settings still ask for the password
    const QPoint corner = w.frameGeometry().topLeft();
    ToolActionOf(w, "restoreAction")->trigger();

    ASSERT_EQ(script.boxes.size(), 1u);
    // The box says why, after the words it always had.
    const QString text = script.boxes[0].text;
    // The fixed opening is 26 characters, so a length over 30 means at least five characters of
    // reason follow it.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Restore bookmarks fails!\n\n")) && text.size() > 30)
        << text.toStdString();
    expectBox(0, text, MessageKind::Error, {10, 20}, corner);
    EXPECT_EQ(titles(), kOriginal);
    // Byte for byte the settings from before, although the archive's settings entry, with auto
    // login on, was among the entries handled.
    EXPECT_EQ(TestEnvironment::readFile(env.settingsFile()), settings);
    // The file inside the folder that stood in the way survives; in the case without that folder
    // no such file exists, so the expected read is empty.
    EXPECT_EQ(TestEnvironment::readFile(env.programFolder() + QStringLiteral("old.mdb/page.htm")),
              c.blockingFolder ? QByteArray("<p>help</p>") : QByteArray());
    EXPECT_EQ(w.session().common().backupRestorePath, QStringLiteral("c:\\"));
    expectWorking(w);
}

// Two cases: settings, then database, then the blocked entry; and settings, then a broken
// database. Each is named by its name field.
INSTANTIATE_TEST_SUITE_P(Archives, RestoreFailure,
                         ::testing::Values(FailingArchive{"FolderInTheWay", true, true, false},
                                           FailingArchive{"BrokenDatabase", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
