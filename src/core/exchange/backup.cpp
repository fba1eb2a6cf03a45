#include "core/exchange/backup.h"

#include "core/platform/programfolder.h"
#include "core/store/schema.h"
#include "core/store/sqltext.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace varnelo {
namespace {

const QByteArray kSqliteHeader("SQLite format 3\0", 16);
const QString kBookmarkDatabase = ProgramFolder::kDatabase;
// Hidden names for the files a restore works with; none of them ends in ".mdb" or ".ini", so
// a backup never packs one that a failed run left behind.
const QString kStagedPrefix = QStringLiteral(".varnelo-restore-");
const QString kAsidePrefix = QStringLiteral(".varnelo-replaced-");
// When this program was loaded: a staged file older than that was left by a run that ended.
const QDateTime kProgramLoaded = QDateTime::currentDateTimeUtc();

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

QString systemMessage(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool IsDatabaseName(const QString& name)
{
    return name.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive);
}

// The engine's companions of a database file. They belong to the file they sit beside, so
// none is ever packed or unpacked: beside another database they would damage it.
const QStringList& CompanionSuffixes()
{
    static const QStringList suffixes{QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};
    return suffixes;
}

bool IsCompanionName(const QString& name)
{
    for (const QString& suffix : CompanionSuffixes())
        if (name.endsWith(suffix, Qt::CaseInsensitive))
            return true;
    return false;
}

bool Exists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool HasSqliteHeader(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(kSqliteHeader.size()) == kSqliteHeader;
}

QString UniqueName(const QDir& folder, const QString& prefix)
{
    for (;;) {
        const QString path = folder.filePath(prefix + QString::number(QRandomGenerator::global()->generate64(), 36));
        if (!Exists(path))
            return path;
    }
}

// --- the database engine ------------------------------------------------------------------------

class SqliteFile {
public:
    SqliteFile() = default;
    ~SqliteFile() { close(); }
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    Status open(const QString& path, int flags)
    {
        close();
        if (sqlite3_open_v2(nativePath(path).constData(), &db_, flags, nullptr) != SQLITE_OK) {
            const Status failed = makeError(message());
            close();
            return failed;
        }
        sqlite3_busy_timeout(db_, 5000);
        return {};
    }

    // Closing the last connection folds the write-ahead log into the file and removes it.
    void close()
    {
        if (db_)
            sqlite3_close(db_);
        db_ = nullptr;
    }

    sqlite3* handle() const { return db_; }
    QString message() const { return db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory"); }

    // The first column of the first row, or empty text when there is no row.
    Result<QString> text(const char* statement) const
    {
        sqlite3_stmt* prepared = nullptr;
        if (sqlite3_prepare_v2(db_, statement, -1, &prepared, nullptr) != SQLITE_OK)
            return makeError(message());
        const int rc = sqlite3_step(prepared);
        QString value;
        if (rc == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(prepared, 0)));
        const QString failure = (rc == SQLITE_ROW || rc == SQLITE_DONE) ? QString() : message();
        sqlite3_finalize(prepared);
        if (!failure.isNull())
            return makeError(failure);
        return value;
    }

private:
    sqlite3* db_ = nullptr;
};

void RemoveCompanions(const QString& databaseFile)
{
    for (const QString& suffix : CompanionSuffixes())
        QFile::remove(databaseFile + suffix);
}

// A copy of the database as committed, write-ahead log included, that stands on its own.
Status SnapshotDatabase(const QString& source, const QString& copy)
{
    SqliteFile from;
    // Read-write lets the engine finish what a crash left behind; a read-only file still copies.
    // Where not even the engine's shared-memory file can be made, the file is read as it stands.
    const QFileInfo info(source);
    if (info.isWritable() && QFileInfo(info.absolutePath()).isWritable()) {
        if (!from.open(source, SQLITE_OPEN_READWRITE).ok()) {
            if (Status st = from.open(source, SQLITE_OPEN_READONLY); !st.ok())
                return st;
        }
    } else {
        const QString address = QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded);
        const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        if (!from.open(address + QStringLiteral("?mode=ro"), flags).ok()
            || !from.text("select count(*) from sqlite_master").ok()) {
            if (Status st = from.open(address + QStringLiteral("?immutable=1"), flags); !st.ok())
                return st;
        }
    }
    SqliteFile to;
    if (Status st = to.open(copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE); !st.ok())
        return st;
    sqlite3_backup* backup = sqlite3_backup_init(to.handle(), "main", from.handle(), "main");
    if (!backup)
        return makeError(to.message());
    int rc;
    int waits = 0;
    do {
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(50);
    } while ((rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && ++waits < 200);
    const int finished = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        return makeError(QString::fromUtf8(sqlite3_errstr(finished != SQLITE_OK ? finished : rc)));
    // The packed file must not expect a log beside it.
    if (Result<QString> mode = to.text("pragma journal_mode=delete"); !mode.ok())
        return mode.error();
    to.close();
    RemoveCompanions(copy);
    return {};
}

// Whether an unpacked bookmark database can be used: the engine's own check and its two tables.
Status CheckDatabase(const QString& file)
{
    if (!HasSqliteHeader(file))
        return makeError(QStringLiteral("it is not a database"));
    Status result;
    {
        SqliteFile db;
        result = db.open(file, SQLITE_OPEN_READWRITE);
        if (result.ok()) {
            const Result<QString> check = db.text("pragma quick_check");
            if (!check.ok())
                result = check.error();
            else if (check.value() != QStringLiteral("ok"))
                result = makeError(check.value());
        }
        if (result.ok()) {
            const QByteArray bookmarkTables =
                QString(QStringLiteral("select count(*) from sqlite_master where type='table' and name in ('")
                        + schema::bookmark::kTable + QStringLiteral("', '") + schema::user::kTable
                        + QStringLiteral("')"))
                    .toUtf8();
            const Result<QString> tables = db.text(bookmarkTables.constData());
            if (!tables.ok())
                result = tables.error();
            else if (tables.value() != QStringLiteral("2"))
                result = makeError(QStringLiteral("it holds no bookmark tables"));
        }
        // An older schema is brought up to date when the program opens it; a newer one this
        // program could not open, and it must not replace a database that works.
        if (result.ok()) {
            const Result<QString> version = db.text(sql::SchemaVersionStatement().toUtf8().constData());
            if (!version.ok())
                result = version.error();
            else if (version.value().toInt() > sql::CurrentSchemaVersion())
                result = makeError(QStringLiteral("it was made by a newer version of Varnelo (schema %1; this "
                                                  "version knows up to %2)")
                                       .arg(version.value())
                                       .arg(sql::CurrentSchemaVersion()));
        }
    }
    RemoveCompanions(file);
    return result;
}

// Before a database is moved aside it must hold everything: its log is folded in (or a
// transaction a crash left unfinished rolled back). A log that stays belongs to a connection
// still open, and a file in use is not replaced.
Status SettleDatabase(const QString& file)
{
    if (!Exists(file + QStringLiteral("-wal")) && !Exists(file + QStringLiteral("-journal")))
        return {};
    if (!HasSqliteHeader(file))
        return {};  // not a database of ours: its companions go with it once it is replaced
    // A file its owner made read-only is replaced all the same (the folder can be written), but
    // the log can only be folded into it while it and its companions (which the engine makes
    // with the file's mode) can be written: they are, for that moment.
    std::vector<std::pair<QString, QFileDevice::Permissions>> madeWritable;
    for (const QString& suffix :
         QStringList{QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        const QString path = file + suffix;
        if (!Exists(path) || QFileInfo(path).isWritable())
            continue;
        const QFileDevice::Permissions mode = QFile::permissions(path);
        if (QFile::setPermissions(path, mode | QFileDevice::WriteOwner))
            madeWritable.emplace_back(path, mode);
    }
    const auto putModesBack = [&] {
        for (const auto& [path, mode] : madeWritable)
            if (Exists(path))
                QFile::setPermissions(path, mode);
    };
    if (!QFileInfo(file).isWritable()) {
        putModesBack();
        return makeError(QStringLiteral("The database \"%1\" is read-only and cannot be made writable, so the changes "
                                        "a program left beside it cannot be written into it before it is replaced. "
                                        "Make the file writable, then try again.")
                             .arg(file));
    }
    {
        SqliteFile db;
        if (Status st = db.open(file, SQLITE_OPEN_READWRITE); !st.ok()) {
            putModesBack();
            return makeError(QStringLiteral("The database \"%1\" cannot be opened: %2").arg(file, st.message()));
        }
        (void)db.text("select count(*) from sqlite_master");
        (void)db.text("pragma wal_checkpoint(truncate)");
    }
    putModesBack();
    if (Exists(file + QStringLiteral("-wal")))
        return makeError(QStringLiteral("The database \"%1\" is in use by another program.").arg(file));
    return {};
}

// --- archives -----------------------------------------------------------------------------------

// An archive handle that is discarded unless it was closed on purpose: an archive that
// failed half-way is never written.
class ZipArchive {
public:
    ZipArchive(const QString& path, int flags) { archive_ = zip_open(nativePath(path).constData(), flags, &code_); }
    ~ZipArchive()
    {
        if (archive_)
            zip_discard(archive_);
    }
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    zip_t* handle() const { return archive_; }
    int openCode() const { return code_; }
    QString openMessage() const
    {
        zip_error_t error;
        zip_error_init_with_code(&error, code_);
        const QString text = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        return text;
    }
    QString message() const { return QString::fromUtf8(zip_strerror(archive_)); }

    Status close()
    {
        if (zip_close(archive_) != 0)
            return makeError(message());
        archive_ = nullptr;
        return {};
    }

    bool hasBackupComment() const
    {
        int length = 0;
        const char* comment = zip_get_archive_comment(archive_, &length, ZIP_FL_ENC_RAW);
        return comment && QByteArray(comment, length) == QByteArray(kBackupComment);
    }

private:
    zip_t* archive_ = nullptr;
    int code_ = 0;
};

struct PlannedEntry {
    zip_uint64_t index;
    QString name;  // as the archive gives it
    QString bare;  // as it is restored
    qint64 size;
};

Status Unpack(const ZipArchive& archive, const PlannedEntry& entry, QFile& out, const RestoreLimits& limits)
{
    zip_file_t* in = zip_fopen_index(archive.handle(), entry.index, 0);
    if (!in)
        return makeError(QStringLiteral("The entry \"%1\" cannot be read: %2").arg(entry.name, archive.message()));
    struct Closer {
        zip_file_t* file;
        ~Closer() { zip_fclose(file); }
    } closer{in};

    QByteArray buffer(1 << 16, Qt::Uninitialized);
    qint64 written = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(in, buffer.data(), static_cast<zip_uint64_t>(buffer.size()));
        if (n < 0)
            return makeError(QStringLiteral("The entry \"%1\" is damaged: %2")
                                 .arg(entry.name, QString::fromUtf8(zip_file_strerror(in))));
        if (n == 0)
            break;
        written += n;
        // The directory's sizes may lie: stop at what it promised, and never pass the limit.
        if (written > entry.size || written > limits.maxEntryBytes)
            return makeError(QStringLiteral("The entry \"%1\" unpacks to more than the %2 bytes the archive gives "
                                            "for it.")
                                 .arg(entry.name)
                                 .arg(entry.size));
        if (out.write(buffer.constData(), n) != n)
            return makeError(QStringLiteral("Unable to write to %1: %2").arg(out.fileName(), out.errorString()));
    }
    if (written != entry.size)
        return makeError(QStringLiteral("The entry \"%1\" is shorter than the archive says.").arg(entry.name));
    // On the disk before it replaces anything.
    if (!out.flush() || ::fsync(out.handle()) != 0)
        return makeError(QStringLiteral("Unable to write to %1: %2").arg(out.fileName(), out.errorString()));
    out.close();
    return {};
}

// Unpacked files not (yet) moved into place; whatever is left is removed at the end.
class StagedFiles {
public:
    ~StagedFiles()
    {
        for (const QString& path : paths_)
            if (!path.isEmpty())
                QFile::remove(path);
    }
    void add(const QString& path) { paths_ << path; }
    const QString& at(qsizetype i) const { return paths_.at(i); }
    void release(qsizetype i) { paths_[i].clear(); }

private:
    QStringList paths_;
};

struct Replacement {
    QString target;
    QString aside;  // the old file, kept until every file is in place; empty when there was none
};

Status ReplaceFile(const QDir& folder, const QString& staged, const QString& target, std::vector<Replacement>& done)
{
    const QFileInfo old(target);
    Replacement step{target, {}};
    bool linked = false;
    if (old.exists() || old.isSymLink()) {
        if (old.isDir() && !old.isSymLink())
            return makeError(QStringLiteral("\"%1\" is a folder and cannot be replaced.").arg(target));
        // A folder shared with a group stays shared; a file made read-only comes back writable
        // for its owner, or the program could never save into what it restored.
        if (!old.isSymLink())
            QFile::setPermissions(staged, old.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        step.aside = UniqueName(folder, kAsidePrefix);
        // A second name keeps the old file in place until the new one takes over at once;
        // where the file system has no such names, the old file is moved aside instead.
        linked = ::link(nativePath(target).constData(), nativePath(step.aside).constData()) == 0;
        if (!linked && std::rename(nativePath(target).constData(), nativePath(step.aside).constData()) != 0)
            return makeError(QStringLiteral("\"%1\" cannot be replaced: %2").arg(target, systemMessage(errno)));
    }
    if (std::rename(nativePath(staged).constData(), nativePath(target).constData()) != 0) {
        const QString reason = systemMessage(errno);
        if (linked)
            ::unlink(nativePath(step.aside).constData());
        else if (!step.aside.isEmpty())
            std::rename(nativePath(step.aside).constData(), nativePath(target).constData());
        return makeError(QStringLiteral("\"%1\" cannot be replaced: %2").arg(target, reason));
    }
    done.push_back(step);
    return {};
}

// Puts back every file replaced so far; says which ones could not be.
QString RollBack(const std::vector<Replacement>& done)
{
    QStringList lost;
    // Reverse iterators rather than a reversed view: clang 14 (the fuzz build) rejects the view.
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
        const Replacement& replaced = *it;
        const bool back =
            replaced.aside.isEmpty()
                ? ::unlink(nativePath(replaced.target).constData()) == 0
                : std::rename(nativePath(replaced.aside).constData(), nativePath(replaced.target).constData()) == 0;
        if (!back)
            lost << (replaced.aside.isEmpty() ? replaced.target
                                              : QStringLiteral("%1 (kept as %2)").arg(replaced.target, replaced.aside));
    }
    return lost.join(QStringLiteral(", "));
}

RestoreOutcome Failed(RestoreOutcome outcome, const QString& message)
{
    outcome.result = RestoreResult::Failed;
    outcome.message = message;
    outcome.restored.clear();
    return outcome;
}

}  // namespace

QString BareEntryName(const QString& entryName)
{
    const qsizetype cut = std::max(entryName.lastIndexOf(u'/'), entryName.lastIndexOf(u'\\'));
    const QString bare = entryName.mid(cut + 1);
    if (bare.isEmpty() || bare == QStringLiteral(".") || bare == QStringLiteral(".."))
        return {};
    return bare;
}

namespace {

// Only the kinds of file a backup writes come back: anything else in an archive (a program, a
// shell's start file, the folder's lock) could run or break something once in the folder.
bool IsRestorableName(const QString& bare)
{
    return IsDatabaseName(bare) || bare == ProgramFolder::kSearchEngines || bare == ProgramFolder::kSettings;
}

// Whether the entry says it is something other than a plain file (a link, a device); entries
// from systems that keep no Unix mode count as plain files.
bool IsSpecialEntry(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0 || system != ZIP_OPSYS_UNIX)
        return false;
    const zip_uint32_t mode = attributes >> 16;
    return (mode & S_IFMT) != 0 && (mode & S_IFMT) != S_IFREG;
}

}  // namespace

QStringList BackupFileNames(const QString& programFolder)
{
    QStringList names;
    const QFileInfoList files =
        QDir(programFolder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& file : files) {
        const QString name = file.fileName();
        if (IsDatabaseName(name) || name == ProgramFolder::kSearchEngines || name == ProgramFolder::kSettings)
            names << name;
    }
    return names;
}

Status CreateBackup(const QString& programFolder, const QString& archive)
{
    const QDir folder(programFolder);
    const QStringList names = BackupFileNames(programFolder);
    // An archive without entries is no backup (and the ZIP library would not even write it).
    if (names.isEmpty())
        return makeError(QStringLiteral("The folder \"%1\" holds nothing to back up.").arg(folder.absolutePath()));
    if (QFileInfo(archive).isDir())
        return makeError(QStringLiteral("\"%1\" is a folder, not an archive.").arg(archive));
    QTemporaryDir scratch;  // the database copies live until the archive is written
    if (!scratch.isValid())
        return makeError(QStringLiteral("No room for the database copies: %1").arg(scratch.errorString()));

    ZipArchive zip(archive, ZIP_CREATE);
    if (!zip.handle()) {
        if (zip.openCode() == ZIP_ER_NOZIP)
            return makeError(QStringLiteral("\"%1\" exists and is not a ZIP archive.").arg(archive));
        return makeError(QStringLiteral("The archive \"%1\" cannot be opened: %2").arg(archive, zip.openMessage()));
    }
    for (const QString& name : names) {
        QString source = folder.filePath(name);
        if (IsDatabaseName(name) && HasSqliteHeader(source)) {
            const QString copy = scratch.filePath(name);
            if (Status st = SnapshotDatabase(source, copy); !st.ok())
                return makeError(QStringLiteral("The database \"%1\" cannot be copied: %2").arg(source, st.message()));
            source = copy;
        }
        // An unreadable file shows now, not half-way through writing the archive.
        if (QFile probe(source); !probe.open(QIODevice::ReadOnly))
            return makeError(QStringLiteral("\"%1\" cannot be read: %2").arg(source, probe.errorString()));
        zip_source_t* data = zip_source_file(zip.handle(), nativePath(source).constData(), 0, -1);
        if (!data)
            return makeError(QStringLiteral("\"%1\" cannot be packed: %2").arg(source, zip.message()));
        const QByteArray entry = name.toUtf8();
        const zip_int64_t index =
            zip_file_add(zip.handle(), entry.constData(), data, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(data);
            return makeError(QStringLiteral("\"%1\" cannot be packed: %2").arg(source, zip.message()));
        }
        if (zip_set_file_compression(zip.handle(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9) != 0)
            return makeError(QStringLiteral("\"%1\" cannot be packed: %2").arg(source, zip.message()));
    }
    const QByteArray comment(kBackupComment);
    if (zip_set_archive_comment(zip.handle(), comment.constData(), static_cast<zip_uint16_t>(comment.size())) != 0)
        return makeError(QStringLiteral("The archive \"%1\" cannot be marked: %2").arg(archive, zip.message()));
    // The library writes a temporary file and renames it over the archive: a failure here
    // leaves the old archive as it was.
    if (Status st = zip.close(); !st.ok())
        return makeError(QStringLiteral("The archive \"%1\" cannot be written: %2").arg(archive, st.message()));
    // A backup holds every user's passwords: only its owner may read it.
    if (!QFile::setPermissions(archive, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return makeError(QStringLiteral("The archive \"%1\" cannot be made private.").arg(archive));
    return {};
}

bool IsBackupArchive(const QString& archive)
{
    const ZipArchive zip(archive, ZIP_RDONLY);
    return zip.handle() && zip.hasBackupComment();
}

int RemoveStaleStagedFiles(const QString& programFolder)
{
    int removed = 0;
    const QFileInfoList staged =
        QDir(programFolder)
            .entryInfoList({kStagedPrefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& file : staged) {
        // A newer one may belong to a restore running now in another program.
        if (file.lastModified() < kProgramLoaded && QFile::remove(file.filePath()))
            ++removed;
    }
    return removed;
}

RestoreOutcome RestoreBackup(const QString& programFolder, const QString& archive, const RestoreLimits& limits)
{
    RestoreOutcome outcome;
    RemoveStaleStagedFiles(programFolder);
    const QDir folder(programFolder);
    ZipArchive zip(archive, ZIP_RDONLY);
    if (!zip.handle())
        return Failed(outcome, QStringLiteral("The archive \"%1\" cannot be read: %2").arg(archive, zip.openMessage()));
    if (!zip.hasBackupComment()) {
        outcome.result = RestoreResult::InvalidArchive;
        outcome.message = QStringLiteral("\"%1\" is not a backup: its comment is not \"%2\".")
                              .arg(archive, QString::fromLatin1(kBackupComment));
        return outcome;
    }

    // What to unpack, from the directory alone.
    std::vector<PlannedEntry> plan;
    const zip_int64_t count = zip_get_num_entries(zip.handle(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(zip.handle(), static_cast<zip_uint64_t>(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
            return Failed(outcome, QStringLiteral("The archive \"%1\" is damaged: %2").arg(archive, zip.message()));
        const QString name = QString::fromUtf8(stat.name);
        const QString bare = BareEntryName(name);
        if (bare.isEmpty() || IsCompanionName(bare) || !IsRestorableName(bare)
            || IsSpecialEntry(zip.handle(), static_cast<zip_uint64_t>(i))) {
            outcome.skipped << name;
            continue;
        }
        if (!(stat.valid & ZIP_STAT_SIZE))
            return Failed(outcome, QStringLiteral("The entry \"%1\" gives no size.").arg(name));
        if (stat.size > static_cast<zip_uint64_t>(limits.maxEntryBytes))
            return Failed(outcome, QStringLiteral("The entry \"%1\" would unpack to %2 bytes, more than the %3 "
                                                  "bytes allowed for one entry.")
                                       .arg(name)
                                       .arg(stat.size)
                                       .arg(limits.maxEntryBytes));
        // A later entry of the same bare name wins, as unpacking one after the other would have it.
        std::erase_if(plan, [&bare](const PlannedEntry& e) { return e.bare == bare; });
        plan.push_back({static_cast<zip_uint64_t>(i), name, bare, static_cast<qint64>(stat.size)});
    }
    if (plan.empty())
        return Failed(outcome, QStringLiteral("The archive \"%1\" holds nothing to restore.").arg(archive));
    qint64 total = 0;
    for (const PlannedEntry& entry : plan)
        total += entry.size;
    if (total > limits.maxTotalBytes)
        return Failed(outcome, QStringLiteral("The archive would unpack to %1 bytes, more than the %2 bytes allowed.")
                                   .arg(total)
                                   .arg(limits.maxTotalBytes));
    const QStorageInfo storage(folder.absolutePath());
    if (storage.isValid() && storage.bytesAvailable() >= 0 && total > storage.bytesAvailable())
        return Failed(outcome, QStringLiteral("The archive needs %1 bytes, but only %2 bytes are free in \"%3\".")
                                   .arg(total)
                                   .arg(storage.bytesAvailable())
                                   .arg(folder.absolutePath()));

    // Everything is unpacked and checked before anything is replaced.
    StagedFiles staged;
    for (const PlannedEntry& entry : plan) {
        QFile out(UniqueName(folder, kStagedPrefix));
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return Failed(outcome, QStringLiteral("Unable to write to %1: %2").arg(out.fileName(), out.errorString()));
        staged.add(out.fileName());
        if (Status st = Unpack(zip, entry, out, limits); !st.ok())
            return Failed(outcome, st.message());
        // Only the bookmark database must be usable; any other "*.mdb" is the user's own file
        // (an old copy, another program's data) and comes back byte for byte like the rest.
        if (entry.bare == kBookmarkDatabase) {
            if (Status st = CheckDatabase(out.fileName()); !st.ok())
                return Failed(outcome, QStringLiteral("The database \"%1\" in the archive cannot be used: %2")
                                           .arg(entry.name, st.message()));
        }
    }
    for (const PlannedEntry& entry : plan) {
        if (IsDatabaseName(entry.bare)) {
            if (Status st = SettleDatabase(folder.filePath(entry.bare)); !st.ok())
                return Failed(outcome, st.message());
        }
    }

    // The swap: a file that cannot be replaced puts back every one replaced before it.
    std::vector<Replacement> done;
    for (qsizetype i = 0; i < static_cast<qsizetype>(plan.size()); ++i) {
        const QString target = folder.filePath(plan[i].bare);
        if (Status st = ReplaceFile(folder, staged.at(i), target, done); !st.ok()) {
            const QString lost = RollBack(done);
            QString message = st.message();
            if (!lost.isEmpty())
                message += QStringLiteral(" These files could not be put back: %1.").arg(lost);
            return Failed(outcome, message);
        }
        staged.release(i);
    }
    for (const Replacement& step : done)
        if (!step.aside.isEmpty())
            QFile::remove(step.aside);
    for (const PlannedEntry& entry : plan) {
        if (IsDatabaseName(entry.bare))
            RemoveCompanions(folder.filePath(entry.bare));  // they belonged to the file replaced
        outcome.restored << entry.bare;
    }
    outcome.result = RestoreResult::Restored;
    return outcome;
}

}  // namespace varnelo
