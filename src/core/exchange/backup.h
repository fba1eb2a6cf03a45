#pragma once
// Every user's data in one ZIP archive: the databases ("*.mdb"), "myini.ini" and "search.ini"
// of the program folder, packed under their bare names, and unpacked over them again.
#include "core/common/result.h"

#include <QString>
#include <QStringList>

namespace varnelo {

// The archive comment that marks a backup; nothing else identifies one.
inline constexpr auto kBackupComment = "new_my_bookmark";

// Bare names of the program folder's files a backup holds, sorted: every "*.mdb" (letter case
// of the extension ignored), "search.ini" and "myini.ini". Subfolders are not searched.
QStringList BackupFileNames(const QString& programFolder);

// Packs those files into `archive` with deflate at level 9 and the backup comment. An existing
// ZIP archive keeps its other entries; entries of the same names are replaced. A database is
// packed from a consistent copy that holds everything committed, also what still sits in its
// write-ahead log, and never with the log itself. On failure the archive is left as it was;
// the program folder is never changed.
Status CreateBackup(const QString& programFolder, const QString& archive);

// Whether `archive` is a readable ZIP archive whose comment is the backup comment, letter for
// letter.
bool IsBackupArchive(const QString& archive);

// How far a restore lets an archive expand: a small entry that unpacks to gigabytes is refused
// before it fills the disk.
struct RestoreLimits {
    qint64 maxEntryBytes = qint64(2) << 30;  // 2 GiB per entry
    qint64 maxTotalBytes = qint64(4) << 30;  // 4 GiB for the whole archive
};

enum class RestoreResult { Restored, InvalidArchive, Failed };

struct RestoreOutcome {
    RestoreResult result = RestoreResult::Failed;
    QString message;       // why, when not restored
    QStringList restored;  // bare names written into the program folder
    QStringList skipped;   // entry names left out: folders, unsafe names, database scratch files and
                           // anything no backup writes
};

// Removes the staged copies a restore killed halfway left in the folder (hidden files of the
// size of what they held), those older than this program; gives how many. Files a restore had
// set aside stay: they may be the only copy of what it was replacing.
int RemoveStaleStagedFiles(const QString& programFolder);

// Unpacks the entries a backup writes (databases "*.mdb", "search.ini", "myini.ini", as plain
// files) into the program folder under their bare file names; every other entry is left out and
// named, and an archive with nothing to restore fails.
// An archive without the backup comment changes nothing (InvalidArchive). Every entry is
// unpacked and checked (sizes, checksums, and "database.mdb" as a usable bookmark database;
// any other "*.mdb" is restored as a plain file) before any file is replaced; the files
// are then swapped in one by one, and a failure puts back every file already replaced. So the
// program folder ends either wholly restored or as it was.
//
// The caller must have closed its own connection to the databases: a database still in use by
// another connection is not replaced.
RestoreOutcome RestoreBackup(const QString& programFolder, const QString& archive, const RestoreLimits& limits = {});

// The name an entry is restored under: its last path component ("/" and "\" both separate).
// Empty for an entry that must not be restored: a folder, "", "." or "..".
QString BareEntryName(const QString& entryName);

}  // namespace varnelo
