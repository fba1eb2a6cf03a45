/*
 * Tests CreateBackup, RestoreBackup, IsBackupArchive and BareEntryName against a scratch program
 * folder that the StoreFixture base fills with a database, settings files and an open connection
 * `db`. Helpers read archives back with libzip, take byte-for-byte snapshots of the folder, and
 * build other, old, foreign or damaged databases to pack. Most restore tests close `db` first,
 * since a restore into a folder whose database is still open must fail. Many compare a snapshot
 * taken before a call with one taken after it, to prove a failed restore changed nothing.
 * Parameterised suites run one check over wrong archive comments and over a table of bad archives,
 * and FullDisk lowers the file size limit to act like a full disk.
 */
#include "core/exchange/backup.h"

#include "core/store/sqltext.h"
#include "core/store/storefixture.h"
#include "support/olddatabase.h"
#include "support/ziparchive.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <zip.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// What ReadArchive found: `readable` is false when libzip cannot open the file, and every other
// field then stays empty.
struct ArchiveContents {
    bool readable = false;
    QByteArray comment;
    QStringList names;  // in archive order
    // The compression method of each entry, in the same order as `names`.
    QList<int> methods;
    // Entry bytes by name; of two entries with the same name, only the later one's bytes are kept.
    QMap<QString, QByteArray> data;
};

ArchiveContents ReadArchive(const QString& path)
{
    ArchiveContents out;
    int code = 0;
    // ZIP_CHECKCONS has libzip check the archive's consistency when opening it, so a damaged
    // directory makes the open fail.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!z)
        return out;
    out.readable = true;
    int length = 0;
    if (const char* comment = zip_get_archive_comment(z, &length, ZIP_FL_ENC_RAW))
        out.comment = QByteArray(comment, length);
    // Reads every entry whole; a short read is recorded as a test failure, but the loop goes on.
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
        const QString name = QString::fromUtf8(st.name);
        out.names << name;
        out.methods << st.comp_method;
        // Sized from the uncompressed size in the entry's stat, so zip_fread must fill it exactly.
        QByteArray bytes(static_cast<qsizetype>(st.size), Qt::Uninitialized);
        zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        EXPECT_EQ(zip_fread(f, bytes.data(), st.size), static_cast<zip_int64_t>(st.size));
        zip_fclose(f);
        out.data.insert(name, bytes);
    }
    // zip_discard closes the archive without writing anything back.
    zip_discard(z);
    return out;
}

// Every file and folder of a folder with its bytes, hidden ones included: two snapshots are
// equal only when nothing was changed, added or left behind.
QMap<QString, QByteArray> Snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    // Only the folder's own entries are listed: a subfolder is stored as the marker "<folder>", so
    // changes inside it are not seen.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& info : entries)
        files.insert(info.fileName(),
                     info.isDir() ? QByteArray("<folder>") : TestEnvironment::readFile(info.filePath()));
    return files;
}

QByteArray Incompressible(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The fixed seed gives the same bytes on every run, and random bytes do not shrink when
    // deflated, so an archive holding them is about as large as the data.
    QRandomGenerator generator(42);
    for (char& c : bytes)
        c = static_cast<char>(generator.bounded(256));
    return bytes;
}

// A database file with its own bookmark rows, as another installation would have it.
QByteArray OtherDatabase(const QString& scratchFolder, const QString& title)
{
    // The title is part of the file name, so each call gets a file of its own in the scratch
    // folder.
    const QString file = scratchFolder + QStringLiteral("other-") + title + QStringLiteral(".mdb");
    EXPECT_TRUE(CreateDatabase(file).ok());
    {
        // The block confines the connection to the insert; the file is read only after the block
        // has ended.
        Connection other;
        EXPECT_TRUE(other.open(file).ok());
        // The row belongs to user ADMINISTER and carries the given title, which tells a restored
        // copy apart from the fixture's row.
        EXPECT_TRUE(other
                        .execute(QStringLiteral("insert into my_address (user, main_name, child_name, name, address) "
                                                "values ('ADMINISTER', 'Other', 'Sub', :t, 'http://other')"),
                                 {{QStringLiteral("t"), title}})
                        .ok());
    }
    return TestEnvironment::readFile(file);
}

// Each test starts with one bookmark titled "Tom's page" and a settings file naming ann as the
// last user. Most tests check that title to see which database the folder holds.
class Backup : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        add({QStringLiteral("ann"), QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("Tom's page"),
             QStringLiteral("http://t")});
        TestEnvironment::writeFile(env.settingsFile(), "[common]\r\nlast user=ann\r\n");
    }

    QString program() const { return env.programFolder(); }
    // The archive lies outside the program folder, so it never shows up in the folder's snapshots.
    QString archive() const { return env.root() + QStringLiteral("backup.zip"); }

    // The folder as a restore finds it: no connection holds the database.
    QMap<QString, QByteArray> closedSnapshot()
    {
        // Closing first lets a restore go ahead; the snapshot then shows the files with no
        // connection open.
        db.close();
        return Snapshot(program());
    }

    QStringList titles()
    {
        // Reopens the connection that closedSnapshot or a test closed, so the titles come from the
        // database now in the folder.
        if (!db.isOpen()) {
            EXPECT_TRUE(db.open(env.databaseFile()).ok());
        }
        return column(QStringLiteral("select name from my_address order by id"), QStringLiteral("name"));
    }
};

TEST_F(Backup, HoldsTheFolderFilesUnderBareNamesDeflatedWithTheComment)
{
    // An upper-case extension is still packed, while a text file and a file in a subfolder are
    // not.
    TestEnvironment::writeFile(program() + QStringLiteral("extra.MDB"), "not a database, packed as it is");
    TestEnvironment::writeFile(program() + QStringLiteral("notes.txt"), "left out");
    TestEnvironment::writeFile(program() + QStringLiteral("sub/inner.mdb"), "subfolders are not searched");
    // The row added above sits in the write-ahead log of the open connection.
    ASSERT_TRUE(QFileInfo::exists(env.databaseFile() + QStringLiteral("-wal")));

    const Status st = CreateBackup(program(), archive());
    ASSERT_TRUE(st.ok()) << st.message().toStdString();
    const ArchiveContents zip = ReadArchive(archive());
    ASSERT_TRUE(zip.readable);
    EXPECT_EQ(zip.comment, QByteArray("new_my_bookmark"));
    // Besides the .mdb files, the settings file and the search file are packed, in this order.
    EXPECT_EQ(zip.names, (QStringList{QStringLiteral("database.mdb"), QStringLiteral("extra.MDB"),
                                      QStringLiteral("myini.ini"), QStringLiteral("search.ini")}));
    for (int method : zip.methods)
        EXPECT_EQ(method, ZIP_CM_DEFLATE);
    EXPECT_EQ(zip.data.value(QStringLiteral("extra.MDB")), QByteArray("not a database, packed as it is"));
    EXPECT_EQ(zip.data.value(QStringLiteral("myini.ini")), TestEnvironment::readFile(env.settingsFile()));
    EXPECT_TRUE(IsBackupArchive(archive()));

    // The packed database holds the committed row and needs no log beside it.
    const QByteArray packed = zip.data.value(QStringLiteral("database.mdb"));
    ASSERT_GE(packed.size(), 100);
    // In an SQLite header, byte 18 is the file format write version: 1 for a rollback journal, 2
    // for write-ahead logging.
    EXPECT_EQ(packed[18], 1) << "the packed database must not be in write-ahead-log mode";
    const QString unpacked = env.root() + QStringLiteral("unpacked.mdb");
    TestEnvironment::writeFile(unpacked, packed);
    Connection copy;
    ASSERT_TRUE(copy.open(unpacked).ok());
    const Result<RowTable> rows = copy.fetch(QStringLiteral("select name from my_address"), {});
    ASSERT_TRUE(rows.ok());
    // The one row is there, though the committed insert was still only in the -wal file when the
    // backup began.
    EXPECT_EQ(rows->rowCount(), 1);
}

TEST_F(Backup, IntoAnExistingArchiveReplacesItsEntriesAndKeepsTheOthers)
{
    WriteArchive(archive(),
                 {{QStringLiteral("database.mdb"), "old"},
                  {QStringLiteral("keep.txt"), "kept"},
                  {QStringLiteral("myini.ini"), "old settings"}},
                 "someone else's comment");
    ASSERT_TRUE(CreateBackup(program(), archive()).ok());
    // A second backup must replace the entries the first one wrote, not add duplicates beside
    // them.
    ASSERT_TRUE(CreateBackup(program(), archive()).ok());

    const ArchiveContents zip = ReadArchive(archive());
    QStringList names = zip.names;
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("database.mdb"), QStringLiteral("keep.txt"),
                                  QStringLiteral("myini.ini"), QStringLiteral("search.ini")}));
    // An entry the backup does not write stays in the archive unchanged.
    EXPECT_EQ(zip.data.value(QStringLiteral("keep.txt")), QByteArray("kept"));
    EXPECT_EQ(zip.data.value(QStringLiteral("myini.ini")), TestEnvironment::readFile(env.settingsFile()));
    EXPECT_TRUE(zip.data.value(QStringLiteral("database.mdb")).startsWith(QByteArray("SQLite format 3")));
    // The foreign comment is replaced with the backup's own.
    EXPECT_EQ(zip.comment, QByteArray("new_my_bookmark"));
}

TEST_F(Backup, AFailedBackupLeavesTheTargetAsItWas)
{
    // Not a ZIP archive: it is not overwritten.
    const QString text = env.root() + QStringLiteral("letter.zip");
    TestEnvironment::writeFile(text, "Dear Ann,");
    // The file exists but is no ZIP archive, so the backup refuses and leaves its bytes alone.
    Status st = CreateBackup(program(), text);
    EXPECT_FALSE(st.ok());
    EXPECT_TRUE(st.message().contains(QStringLiteral("not a ZIP archive"))) << st.message().toStdString();
    EXPECT_EQ(TestEnvironment::readFile(text), QByteArray("Dear Ann,"));

    // A folder that does not exist, and a folder in place of the archive.
    EXPECT_FALSE(CreateBackup(program(), env.root() + QStringLiteral("missing/backup.zip")).ok());
    // The missing folder is not created along the way.
    EXPECT_FALSE(QFileInfo::exists(env.root() + QStringLiteral("missing")));
    QDir().mkpath(env.root() + QStringLiteral("folder.zip"));
    EXPECT_FALSE(CreateBackup(program(), env.root() + QStringLiteral("folder.zip")).ok());

    // A folder with nothing to pack gives no empty "backup".
    const QString empty = env.root() + QStringLiteral("empty/");
    QDir().mkpath(empty);
    // The empty folder has no file to pack, so the backup fails and leaves no archive at the
    // target.
    EXPECT_FALSE(CreateBackup(empty, archive()).ok());
    EXPECT_FALSE(QFileInfo::exists(archive()));
}

TEST_F(Backup, RestoreBringsBackEveryEntryUnderItsBareName)
{
    ASSERT_TRUE(CreateBackup(program(), archive()).ok());
    {
        // The archive may hold more than a backup writes, also inside folders.
        int code = 0;
        // Flags 0 edit the backup in place; the buffer is static because libzip reads it only at
        // zip_close, and sizeof minus one leaves out the terminating zero.
        zip_t* z = zip_open(QFile::encodeName(archive()).constData(), 0, &code);
        ASSERT_NE(z, nullptr);
        static const char readme[] = "read me";
        zip_file_add(z, "docs/readme.txt", zip_source_buffer(z, readme, sizeof readme - 1, 0), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    const QByteArray settings = TestEnvironment::readFile(env.settingsFile());
    const QByteArray engines = TestEnvironment::readFile(program() + QStringLiteral("search.ini"));
    // Everything the backup holds is then changed, so each restored file can be told apart from
    // what came after it.
    ASSERT_TRUE(db.execute(QStringLiteral("delete from my_address")).ok());
    add({QStringLiteral("ann"), QStringLiteral("Later"), QStringLiteral("Sub"), QStringLiteral("added later"),
         QStringLiteral("http://later")});
    TestEnvironment::writeFile(env.settingsFile(), "[common]\r\nlast user=bob\r\n");
    TestEnvironment::writeFile(program() + QStringLiteral("search.ini"), "[changed]\r\n");
    db.close();
    // A stale index file of the old database must not meet the restored one.
    TestEnvironment::writeFile(env.databaseFile() + QStringLiteral("-shm"), "stale");

    const RestoreOutcome outcome = RestoreBackup(program(), archive());
    ASSERT_EQ(outcome.result, RestoreResult::Restored) << outcome.message.toStdString();
    EXPECT_EQ(outcome.restored,
              (QStringList{QStringLiteral("database.mdb"), QStringLiteral("myini.ini"), QStringLiteral("search.ini")}));
    // Only what a backup writes comes back.
    EXPECT_EQ(outcome.skipped, QStringList{QStringLiteral("docs/readme.txt")});
    // The row added after the backup is gone and the original title is back.
    EXPECT_EQ(titles(), QStringList{QStringLiteral("Tom's page")});
    EXPECT_EQ(TestEnvironment::readFile(env.settingsFile()), settings);
    EXPECT_EQ(TestEnvironment::readFile(program() + QStringLiteral("search.ini")), engines);
    EXPECT_FALSE(QFileInfo::exists(program() + QStringLiteral("readme.txt")));
    db.close();
    // Hidden files are listed too, so staged .varnelo- files left by the restore would show up
    // here.
    const QStringList left = QDir(program()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_FALSE(left.contains(QStringLiteral("database.mdb-shm")));
    for (const QString& name : left)
        EXPECT_FALSE(name.startsWith(QStringLiteral(".varnelo-"))) << name.toStdString();
}

// A backup from before the schema version restores as it is and is brought up to date when opened.
TEST_F(Backup, AnOldBackupRestoresAndIsBroughtUpToDateOnOpening)
{
    const QString old = env.root() + QStringLiteral("old.mdb");
    // The id is fixed at 5, so the id of the next row shows whether numbering goes on from the
    // restored data.
    WriteOldDatabase(old, {QStringLiteral("insert into my_address (id, user, main_name, child_name, name, address) "
                                          "values (5, 'ann', 'Old', 'Sub', 'from the old backup', 'http://old')")});
    // The archive holds only the old database, under the comment a backup writes.
    WriteArchive(archive(), {{QStringLiteral("database.mdb"), TestEnvironment::readFile(old)}}, "new_my_bookmark");
    db.close();

    const RestoreOutcome outcome = RestoreBackup(program(), archive());
    ASSERT_EQ(outcome.result, RestoreResult::Restored) << outcome.message.toStdString();
    EXPECT_EQ(titles(), QStringList{QStringLiteral("from the old backup")});
    // Opening it through titles() has raised the restored file to the current schema version.
    EXPECT_EQ(db.fetch(sql::SchemaVersionStatement(), {})->value(0, 0).toInt(), sql::CurrentSchemaVersion());
    add({QStringLiteral("ann"), QStringLiteral("Old"), QStringLiteral("Sub"), QString(300, u'n'),
         QStringLiteral("http://new")});
    // The new row gets id 6, right after the restored 5.
    EXPECT_EQ(column(QStringLiteral("select id from my_address order by id"), QStringLiteral("id")),
              (QStringList{QStringLiteral("5"), QStringLiteral("6")}));
}

TEST_F(Backup, RestoresItsOwnBackupOfAFolderWithAnotherMdbFileThatIsNoDatabase)
{
    // An old file of another program that only shares the extension.
    const QByteArray oldFile("Standard Jet DB, from an earlier program");
    TestEnvironment::writeFile(program() + QStringLiteral("old.mdb"), oldFile);
    // The backup packs this .mdb file, though it is no database.
    ASSERT_TRUE(CreateBackup(program(), archive()).ok());
    ASSERT_TRUE(db.execute(QStringLiteral("delete from my_address")).ok());
    TestEnvironment::writeFile(program() + QStringLiteral("old.mdb"), "changed since");
    db.close();

    const RestoreOutcome outcome = RestoreBackup(program(), archive());
    ASSERT_EQ(outcome.result, RestoreResult::Restored) << outcome.message.toStdString();
    // It comes back byte for byte beside the restored database.
    EXPECT_TRUE(outcome.restored.contains(QStringLiteral("old.mdb")));
    EXPECT_EQ(TestEnvironment::readFile(program() + QStringLiteral("old.mdb")), oldFile);
    EXPECT_EQ(titles(), QStringList{QStringLiteral("Tom's page")});
}

TEST_F(Backup, EntryNamesAreReducedToTheirLastPartAndNothingIsWrittenOutside)
{
    db.close();
    // Each name tries to climb out of the program folder or names no file: a parent step, an
    // absolute path, a Windows path, a folder entry, dot entries and a database log.
    WriteArchive(archive(),
                 {{QStringLiteral("../search.ini"), "1"},
                  {QStringLiteral("/etc/myini.ini"), "2"},
                  {QStringLiteral("c:\\windows\\old.mdb"), "3"},
                  {QStringLiteral("folder/"), ""},
                  {QStringLiteral(".."), "4"},
                  {QStringLiteral("a/."), "5"},
                  {QStringLiteral("database.mdb-wal"), "a log of some other database"}},
                 "new_my_bookmark");
    const RestoreOutcome outcome = RestoreBackup(program(), archive());
    ASSERT_EQ(outcome.result, RestoreResult::Restored) << outcome.message.toStdString();
    // The first three keep only their last part and land in the program folder, in archive order.
    EXPECT_EQ(outcome.restored,
              (QStringList{QStringLiteral("search.ini"), QStringLiteral("myini.ini"), QStringLiteral("old.mdb")}));
    // Names whose last part is empty, ".." or "." are skipped, and so is the log, which must not
    // meet the restored database.
    EXPECT_EQ(outcome.skipped, (QStringList{QStringLiteral("folder/"), QStringLiteral(".."), QStringLiteral("a/."),
                                            QStringLiteral("database.mdb-wal")}));
    EXPECT_EQ(TestEnvironment::readFile(program() + QStringLiteral("search.ini")), QByteArray("1"));
    // Nothing was written one folder up, where "../" pointed.
    EXPECT_FALSE(QFileInfo::exists(env.root() + QStringLiteral("search.ini")));
    EXPECT_FALSE(QFileInfo::exists(env.databaseFile() + QStringLiteral("-wal")));
    EXPECT_EQ(titles(), QStringList{QStringLiteral("Tom's page")});

    // Backslashes count as separators too.
    EXPECT_EQ(BareEntryName(QStringLiteral("a\\b/c.ini")), QStringLiteral("c.ini"));
    EXPECT_EQ(BareEntryName(QStringLiteral("a/..")), QString());
    EXPECT_EQ(BareEntryName(QString()), QString());
}

// A crafted archive with the right comment must not plant a program, a shell's start file, a
// page the program serves or the folder's lock, nor a link in place of a file.
TEST_F(Backup, OnlyWhatABackupWritesIsRestoredAndEveryOtherEntryIsNamed)
{
    // None of these names is among the files the backups in these tests pack: no .mdb file and
    // neither settings file.
    const std::vector<Entry> planted = {{QStringLiteral("varnelo-cli"), "#!/bin/sh\necho owned\n"},
                                        {QStringLiteral(".bashrc"), "echo owned\n"},
                                        {QStringLiteral("addurl.htm"), "<script>owned()</script>"},
                                        {QStringLiteral(".varnelo.lock"), "0"}};
    const QStringList plantedNames = {QStringLiteral("varnelo-cli"), QStringLiteral(".bashrc"),
                                      QStringLiteral("addurl.htm"), QStringLiteral(".varnelo.lock")};
    std::vector<Entry> withSettings = planted;
    withSettings.push_back({QStringLiteral("myini.ini"), QByteArray("[common]\r\nlast user=mallory\r\n")});
    WriteArchive(archive(), withSettings, "new_my_bookmark");
    // Taken with `db` closed, so the restore can go ahead and each planted name can be compared
    // with its state before.
    const auto untouched = closedSnapshot();

    RestoreOutcome outcome = RestoreBackup(program(), archive());
    ASSERT_EQ(outcome.result, RestoreResult::Restored) << outcome.message.toStdString();
    EXPECT_EQ(outcome.restored, QStringList{QStringLiteral("myini.ini")});
    EXPECT_EQ(outcome.skipped, plantedNames);
    for (const QString& name : plantedNames)  // absent, or as they were (the lock is the folder's own)
        EXPECT_EQ(Snapshot(program()).value(name), untouched.value(name)) << name.toStdString();

    // Nothing restorable at all: said so, and nothing changes.
    WriteArchive(archive(), planted, "new_my_bookmark");
    {
        // A link named like the database points elsewhere; it is no file of a backup.
        int code = 0;
        // Reopens the new archive to add a symbolic-link entry; libzip writes it at zip_close.
        zip_t* z = zip_open(QFile::encodeName(archive()).constData(), 0, &code);
        ASSERT_NE(z, nullptr);
        static const char target[] = "/etc/passwd";
        const zip_int64_t index =
            zip_file_add(z, "database.mdb", zip_source_buffer(z, target, sizeof target - 1, 0), 0);
        ASSERT_GE(index, 0);
        // The upper 16 bits of the external attributes hold the Unix mode, here a link with all
        // permissions, so the entry's data is read as the link's target.
        ASSERT_EQ(zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                                   static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16),
                  0);
        ASSERT_EQ(zip_close(z), 0);
    }
    const auto before = closedSnapshot();
    outcome = RestoreBackup(program(), archive());
    // With every entry skipped, the restore fails instead of reporting an empty success.
    EXPECT_EQ(outcome.result, RestoreResult::Failed);
    EXPECT_TRUE(outcome.message.contains(QStringLiteral("holds nothing to restore"))) << outcome.message.toStdString();
    // No file of the folder changed, the settings and the database included.
    EXPECT_EQ(Snapshot(program()), before);
    EXPECT_EQ(titles(), QStringList{QStringLiteral("Tom's page")});
}

TEST_F(Backup, TheArchiveOnlyItsOwnerMayRead)
{
    ASSERT_TRUE(CreateBackup(program(), archive()).ok());
    // 0x7077 keeps Qt's owner, group and other bits and drops the user bits; only owner read and
    // write may remain.
    EXPECT_EQ(QFileInfo(archive()).permissions() & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(Backup, AStagedFileARestoreKilledHalfwayLeftIsRemovedByTheNextRestore)
{
    ASSERT_TRUE(CreateBackup(program(), archive()).ok());
    db.close();
    // Three leftovers: two files named like a restore's staged copies and one named like a file
    // that was set aside.
    const QString left = program() + QStringLiteral(".varnelo-restore-AbC123");
    const QString running = program() + QStringLiteral(".varnelo-restore-XyZ789");
    const QString setAside = program() + QStringLiteral(".varnelo-replaced-Old456");
    for (const QString& file : {left, running, setAside})
        TestEnvironment::writeFile(file, QByteArray(4096, 'x'));
    // Written before this program was loaded, as by a run that was killed.
    for (const QString& file : {left, setAside}) {
        QFile f(file);
        // setFileTime needs an open file, hence the ReadWrite open.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    }

    const RestoreOutcome outcome = RestoreBackup(program(), archive());
    ASSERT_EQ(outcome.result, RestoreResult::Restored) << outcome.message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_TRUE(QFileInfo::exists(running));   // may belong to a restore running now
    EXPECT_TRUE(QFileInfo::exists(setAside));  // may be the only copy of what was replaced
}

// --- the comment ------------------------------------------------------------------------------

class BackupComment : public Backup, public ::testing::WithParamInterface<const char*> {};

TEST_P(BackupComment, AnyOtherCommentMakesTheArchiveInvalidAndChangesNothing)
{
    // A null parameter gives a null QByteArray, an archive with no comment at all. The other
    // parameters differ from the backup's comment by case, by a trailing space, by a missing
    // letter, or entirely.
    WriteArchive(archive(), {{QStringLiteral("myini.ini"), "[common]\r\nlast user=mallory\r\n"}},
                 GetParam() ? QByteArray(GetParam()) : QByteArray());
    const auto before = closedSnapshot();
    // IsBackupArchive and RestoreBackup must both turn the archive down.
    EXPECT_FALSE(IsBackupArchive(archive()));
    const RestoreOutcome outcome = RestoreBackup(program(), archive());
    // A wrong comment gives InvalidArchive, a result apart from the Failed that a readable but bad
    // backup gets.
    EXPECT_EQ(outcome.result, RestoreResult::InvalidArchive);
    EXPECT_TRUE(outcome.restored.isEmpty());
    EXPECT_EQ(Snapshot(program()), before);
}

INSTANTIATE_TEST_SUITE_P(Comments, BackupComment,
                         ::testing::Values(nullptr, "", "New_my_bookmark", "new_my_bookmark ", "new_my_bookmar",
                                           "bookmarks"));

// --- bad archives -------------------------------------------------------------------------------

struct BadArchive {
    const char* name;
    // Writes the archive; gets the scratch folder for what it needs.
    std::function<void(const QString& archive, const QString& scratch)> write;
    // Limits passed to RestoreBackup; most cases leave them default-constructed.
    RestoreLimits limits;
    const char* reason;  // a part of the message
};

// Prints a case by its name instead of its raw bytes.
void PrintTo(const BadArchive& c, std::ostream* out)
{
    *out << c.name;
}

class BackupBadArchive : public Backup, public ::testing::WithParamInterface<BadArchive> {};

TEST_P(BackupBadArchive, FailsClearlyAndLeavesTheFolderAsItWas)
{
    // An ASSERT inside `write` only leaves the lambda, so a fatal failure there is checked for
    // before the restore runs.
    GetParam().write(archive(), env.root());
    if (HasFatalFailure())
        return;
    const auto before = closedSnapshot();
    const RestoreOutcome outcome = RestoreBackup(program(), archive(), GetParam().limits);
    EXPECT_EQ(outcome.result, RestoreResult::Failed);
    EXPECT_TRUE(outcome.message.contains(QString::fromUtf8(GetParam().reason))) << outcome.message.toStdString();
    EXPECT_TRUE(outcome.restored.isEmpty());
    EXPECT_EQ(Snapshot(program()), before);
    // Every failure must leave each file as it was and the fixture's title in the database.
    EXPECT_EQ(titles(), QStringList{QStringLiteral("Tom's page")});
}

// Settings that differ from the fixture's, so a restore that went too far would show in the
// snapshot.
const QByteArray kNewSettings("[common]\r\nlast user=mallory\r\n");

BadArchive Truncated()
{
    return {"Truncated",
            [](const QString& a, const QString&) {
                WriteArchive(a,
                             {{QStringLiteral("myini.ini"), kNewSettings},
                              {QStringLiteral("big.mdb"), Incompressible(64 * 1024)}},
                             "new_my_bookmark");
                QFile f(a);
                // Half the file is cut off, and with it the central directory at the end of the
                // archive.
                ASSERT_TRUE(f.resize(f.size() / 2));
            },
            {},
            "cannot be read"};
}

BadArchive DamagedEntry()
{
    return {"DamagedEntry",
            [](const QString& a, const QString&) {
                WriteArchive(a,
                             {{QStringLiteral("myini.ini"), kNewSettings},
                              {QStringLiteral("big.mdb"), Incompressible(64 * 1024)}},
                             "new_my_bookmark");
                QFile f(a);
                ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                const qint64 middle = f.size() / 2;  // inside the big entry's data
                f.seek(middle);
                const char byte = f.read(1).at(0);
                f.seek(middle);
                // Inverts one byte of entry data while the directory stays whole, so the archive
                // opens and only reading that entry can fail.
                f.write(QByteArray(1, static_cast<char>(~byte)));
            },
            {},
            "damaged"};
}

BadArchive NotADatabase()
{
    return {"NotADatabase",
            [](const QString& a, const QString&) {
                WriteArchive(a,
                             {{QStringLiteral("myini.ini"), kNewSettings},
                              {QStringLiteral("database.mdb"), "garbage where the bookmarks should be"}},
                             "new_my_bookmark");
            },
            {},
            "not a database"};
}

BadArchive DamagedDatabase()
{
    return {"DamagedDatabase",
            [](const QString& a, const QString& scratch) {
                QByteArray broken = OtherDatabase(scratch, QStringLiteral("broken"));
                // Bytes 0 to 99 are SQLite's file header, so the file still starts like a database
                // although no page can be used.
                for (qsizetype i = 100; i < broken.size(); ++i)
                    broken[i] = static_cast<char>(0x5A);  // header kept, every page overwritten
                WriteArchive(a, {{QStringLiteral("myini.ini"), kNewSettings}, {QStringLiteral("database.mdb"), broken}},
                             "new_my_bookmark");
            },
            {},
            "cannot be used"};
}

BadArchive ForeignDatabase()
{
    return {"ForeignDatabase",
            [](const QString& a, const QString& scratch) {
                const QString file = scratch + QStringLiteral("foreign.db");
                {
                    // Qt's own SQLite driver, under a named connection, makes a valid database
                    // that has no bookmark table.
                    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
                    db.setDatabaseName(file);
                    ASSERT_TRUE(db.open());
                    QSqlQuery(db).exec(QStringLiteral("create table photos (id integer)"));
                    db.close();
                }
                // The handle's block has already ended, as Qt needs before removeDatabase drops a
                // connection without a warning.
                QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
                WriteArchive(a, {{QStringLiteral("database.mdb"), TestEnvironment::readFile(file)}}, "new_my_bookmark");
            },
            {},
            "no bookmark tables"};
}

// A newer program's database would leave a folder this version cannot open.
BadArchive NewerDatabase()
{
    return {"NewerDatabase",
            [](const QString& a, const QString& scratch) {
                const QString file = scratch + QStringLiteral("newer.mdb");
                ASSERT_TRUE(CreateDatabase(file).ok());
                // The expected message names schema 99, the value set in user_version here.
                ExecuteRaw(file, {QStringLiteral("pragma user_version = 99")});
                WriteArchive(a,
                             {{QStringLiteral("myini.ini"), kNewSettings},
                              {QStringLiteral("database.mdb"), TestEnvironment::readFile(file)}},
                             "new_my_bookmark");
            },
            {},
            "made by a newer version of Varnelo (schema 99"};
}

BadArchive Bomb()
{
    return {"Bomb",
            [](const QString& a, const QString&) {
                // 8 << 20 zero bytes, 8 MiB, deflate to a tiny entry but unpack far above the 1
                // MiB that comes first in the limits below.
                WriteArchive(a,
                             {{QStringLiteral("myini.ini"), kNewSettings},
                              {QStringLiteral("zeros.mdb"), QByteArray(8 << 20, '\0')}},
                             "new_my_bookmark");
            },
            {1 << 20, 4 << 20},
            "allowed for one entry"};
}

BadArchive TooMuchInAll()
{
    return {"TooMuchInAll",
            [](const QString& a, const QString&) {
                // Each entry holds 600 << 10 = 614400 bytes, below 1 << 20 = 1048576, but the two
                // together make 1228800 and go over the total.
                WriteArchive(a,
                             {{QStringLiteral("a.mdb"), QByteArray(600 << 10, 'a')},
                              {QStringLiteral("b.mdb"), QByteArray(600 << 10, 'b')}},
                             "new_my_bookmark");
            },
            {1 << 20, 1 << 20},
            "bytes allowed"};
}

BadArchive NotAnArchive()
{
    // Plain text that holds the comment string is still no archive.
    return {"NotAnArchive",
            [](const QString& a, const QString&) { TestEnvironment::writeFile(a, "just text, new_my_bookmark"); },
            {},
            "cannot be read"};
}

// Each bad-archive case runs as a test of its own, named after the case.
INSTANTIATE_TEST_SUITE_P(Archives, BackupBadArchive,
                         ::testing::Values(Truncated(), DamagedEntry(), NotADatabase(), DamagedDatabase(),
                                           ForeignDatabase(), NewerDatabase(), Bomb(), TooMuchInAll(), NotAnArchive()),
                         [](const auto& info) { return std::string(info.param.name); });

// --- failures after files were replaced ----------------------------------------------------------

TEST_F(Backup, AFileThatCannotBeReplacedPutsBackEveryFileReplacedBefore)
{
    // The database and the settings are replaced first; a folder stands where the last entry goes.
    WriteArchive(archive(),
                 {{QStringLiteral("database.mdb"), OtherDatabase(env.root(), QStringLiteral("restored"))},
                  {QStringLiteral("myini.ini"), kNewSettings},
                  {QStringLiteral("new.mdb"), "a file that did not exist"},
                  {QStringLiteral("blocked.mdb"), "cannot replace a folder"}},
                 "new_my_bookmark");
    // A file inside makes blocked.mdb a non-empty folder that the last entry cannot replace, so
    // the restore fails after the earlier entries were written; the snapshot check needs all of
    // them undone, and new.mdb removed.
    TestEnvironment::writeFile(program() + QStringLiteral("blocked.mdb/inside.txt"), "x");
    const auto before = closedSnapshot();

    const RestoreOutcome outcome = RestoreBackup(program(), archive());
    EXPECT_EQ(outcome.result, RestoreResult::Failed);
    EXPECT_TRUE(outcome.message.contains(QStringLiteral("is a folder"))) << outcome.message.toStdString();
    EXPECT_EQ(Snapshot(program()), before);
    EXPECT_EQ(titles(), QStringList{QStringLiteral("Tom's page")});
}

TEST_F(Backup, ADatabaseStillInUseIsNotReplaced)
{
    ASSERT_TRUE(CreateBackup(program(), archive()).ok());
    // A row added after the backup, which a restore that went through would drop.
    add({QStringLiteral("ann"), QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("kept"),
         QStringLiteral("http://k")});
    const QByteArray settings = TestEnvironment::readFile(env.settingsFile());

    const RestoreOutcome outcome = RestoreBackup(program(), archive());  // `db` is still open
    EXPECT_EQ(outcome.result, RestoreResult::Failed);
    EXPECT_TRUE(outcome.message.contains(QStringLiteral("in use"))) << outcome.message.toStdString();
    // Both rows remain, and so does the settings file.
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("Tom's page"), QStringLiteral("kept")}));
    EXPECT_EQ(TestEnvironment::readFile(env.settingsFile()), settings);
}

// A database file its owner made read-only, in a folder that can be written, is replaced: also
// when a program that did not close it left changes in its log, and also after a program read it.
TEST_F(Backup, ADatabaseFileThatIsReadOnlyInAWritableFolderIsReplaced)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only files";
    ASSERT_TRUE(CreateBackup(program(), archive()).ok());
    // Each pass reopens `db`, adds a row after the backup and ends with `db` closed.
    for (const bool logLeftBehind : {false, true}) {
        SCOPED_TRACE(logLeftBehind ? "a log left behind" : "closed and read");
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
        add({QStringLiteral("ann"), QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("after the backup"),
             QStringLiteral("http://a")});
        const QString left = env.root() + QStringLiteral("left/");
        if (logLeftBehind) {  // the file and its log as a killed program leaves them
            ASSERT_TRUE(QDir().mkpath(left));
            // Copies taken while the connection is open hold the new row in the -wal file.
            for (const QString& suffix : {QString(), QStringLiteral("-wal")})
                ASSERT_TRUE(QFile::copy(env.databaseFile() + suffix, left + QStringLiteral("database.mdb") + suffix));
        }
        db.close();
        if (logLeftBehind) {
            // The copies replace whatever closing left, giving a database with an uncheckpointed
            // log beside it.
            for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
                QFile::remove(env.databaseFile() + suffix);
                ASSERT_TRUE(QFile::rename(left + QStringLiteral("database.mdb") + suffix, env.databaseFile() + suffix));
            }
        }
        // Only the owner may read and nobody may write the file itself, while the folder stays
        // writable.
        ASSERT_TRUE(QFile::setPermissions(env.databaseFile(), QFileDevice::ReadOwner));
        if (!logLeftBehind) {
            Connection reader;
            // This connection opens the file read-only, as its permissions allow, and ends with
            // the block, before the restore.
            ASSERT_TRUE(reader.open(env.databaseFile()).ok());
            EXPECT_TRUE(reader.isReadOnly());
        }

        const RestoreOutcome outcome = RestoreBackup(program(), archive());
        ASSERT_EQ(outcome.result, RestoreResult::Restored) << outcome.message.toStdString();
        // The restored file is writable again and the old log is gone, so the row added after the
        // backup cannot come back.
        EXPECT_TRUE(QFileInfo(env.databaseFile()).isWritable());
        EXPECT_FALSE(QFileInfo::exists(env.databaseFile() + QStringLiteral("-wal")));
        EXPECT_EQ(titles(), QStringList{QStringLiteral("Tom's page")});
        db.close();
    }
}

}  // namespace

namespace {

// A disk that fills up: as long as it lives, a write past `bytes` in any file fails the way a
// full disk fails it (the signal that would end the process is ignored).
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes)
    {
        // The current limits and the SIGXFSZ handler are saved so the destructor can put both
        // back.
        getrlimit(RLIMIT_FSIZE, &saved_);
        // Without this, a write past the limit would end the test process; with the signal
        // ignored, the write fails with EFBIG instead.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Only the soft limit changes, so the destructor can raise it again.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST_F(Backup, AFullDiskFailsBackupAndRestoreAndChangesNothing)
{
    ASSERT_TRUE(CreateBackup(program(), archive()).ok());
    // The archive's bytes before the failing backup, to compare with what is there after it.
    const QByteArray packed = TestEnvironment::readFile(archive());
    add({QStringLiteral("ann"), QStringLiteral("Later"), QStringLiteral("Sub"), QStringLiteral("added later"),
         QStringLiteral("http://later")});
    const auto before = closedSnapshot();
    const qint64 database = QFileInfo(env.databaseFile()).size();
    // A database above 4096 bytes ensures that copying it crosses the limit.
    ASSERT_GT(database, 4096);

    // The copy of the database to pack does not fit: the archive stays as it was.
    {
        // While `full` lives, the limit covers every file this process writes.
        const FullDisk full(4096);
        EXPECT_FALSE(CreateBackup(program(), archive()).ok());
    }
    EXPECT_EQ(TestEnvironment::readFile(archive()), packed);

    // The unpacked database does not fit: every file stays as it was.
    RestoreOutcome outcome;
    {
        const FullDisk full(4096);
        outcome = RestoreBackup(program(), archive());
    }
    EXPECT_EQ(outcome.result, RestoreResult::Failed);
    EXPECT_FALSE(outcome.message.isEmpty());
    // Opening the database for its copy may leave an empty log and its index behind when the disk
    // is full; the engine takes them up again, so only the files themselves are compared.
    QMap<QString, QByteArray> after = Snapshot(program());
    after.remove(QStringLiteral("database.mdb-wal"));
    after.remove(QStringLiteral("database.mdb-shm"));
    EXPECT_EQ(after, before);
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("Tom's page"), QStringLiteral("added later")}));
}

}  // namespace
