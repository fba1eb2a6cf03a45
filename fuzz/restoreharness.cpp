// A backup archive of any bytes restored over a program folder that holds a real bookmark
// database: nothing is written outside the folder, no staged or set-aside file is left in it, a
// failed restore leaves every byte of the folder as it was, and a restore changes only the files
// it names, all of the kinds a backup writes.
// Input: a first byte whose lowest bit picks raw archive bytes (0) or entries packed into a
// backup archive here (1), each entry as a name length byte, the name, a 16-bit little-endian
// data length and the data; with packed entries, the next bit adds a real database as
// "database.mdb" first, so that restores also get past the database check.
#include "core/exchange/backup.h"
#include "core/store/connection.h"
#include "fuzzsupport.h"
#include "harnesses.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <zip.h>

namespace varnelo::fuzz {
namespace {

struct FileState {
    QByteArray bytes;
    QFile::Permissions permissions;
    bool operator==(const FileState&) const = default;
};

// Every entry below `folder`, hidden ones and folders too, by relative path.
QHash<QString, FileState> Snapshot(const QString& folder)
{
    QHash<QString, FileState> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir base(folder);
    while (it.hasNext()) {
        const QString path = it.next();
        FileState state;
        state.permissions = QFile::permissions(path);
        QFile file(path);
        if (it.fileInfo().isFile() && file.open(QIODevice::ReadOnly))
            state.bytes = file.readAll();
        files.insert(base.relativeFilePath(path), state);
    }
    return files;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    FUZZ_REQUIRE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(), path);
}

// A bookmark database as the program lays it out, made once per process.
const QByteArray& RealDatabase()
{
    static const QByteArray bytes = [] {
        const QString file = ScratchFolder() + QStringLiteral("/template.mdb");
        const Status made = CreateDatabase(file);
        FUZZ_REQUIRE(made.ok(), made.message());
        FUZZ_REQUIRE(!QFile::exists(file + QStringLiteral("-wal")), QStringLiteral("a log beside the template"));
        QFile in(file);
        FUZZ_REQUIRE(in.open(QIODevice::ReadOnly), file);
        const QByteArray all = in.readAll();
        in.close();
        QFile::remove(file);
        return all;
    }();
    return bytes;
}

bool PackEntries(const QString& archive, const std::uint8_t* data, std::size_t size, bool withRealDatabase)
{
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    FUZZ_REQUIRE(zip != nullptr, archive);
    if (withRealDatabase) {
        const QByteArray& database = RealDatabase();
        zip_source_t* source = zip_source_buffer(zip, database.constData(), database.size(), 0);
        FUZZ_REQUIRE(zip_file_add(zip, "database.mdb", source, ZIP_FL_ENC_RAW) >= 0, archive);
    }
    std::size_t at = 0;
    while (at < size) {
        const std::size_t nameLength = data[at++];
        if (at + nameLength + 2 > size)
            break;
        const std::string name(reinterpret_cast<const char*>(data + at), nameLength);
        at += nameLength;
        std::size_t dataLength = data[at] | (std::size_t(data[at + 1]) << 8);
        at += 2;
        dataLength = std::min(dataLength, size - at);
        zip_source_t* source = zip_source_buffer(zip, data + at, dataLength, 0);
        at += dataLength;
        if (zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE) < 0)
            zip_source_free(source);  // a name the library refuses (empty, repeated) is left out
    }
    const std::string comment = kBackupComment;
    zip_set_archive_comment(zip, comment.data(), static_cast<zip_uint16_t>(comment.size()));
    if (zip_close(zip) != 0) {
        zip_discard(zip);
        return false;
    }
    return true;
}

}  // namespace

int FuzzRestore(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QString sandbox = ScratchFolder() + QStringLiteral("/restore");
    QDir(sandbox).removeRecursively();
    const QString folder = sandbox + QStringLiteral("/folder");
    const QString archive = sandbox + QStringLiteral("/backup.zip");
    FUZZ_REQUIRE(QDir().mkpath(folder), folder);
    WriteFile(folder + QStringLiteral("/database.mdb"), RealDatabase());
    WriteFile(folder + QStringLiteral("/myini.ini"), "[Common]\r\nlanguage=1\r\n");
    WriteFile(folder + QStringLiteral("/search.ini"), "[engines]\r\ncount=0\r\n");
    WriteFile(folder + QStringLiteral("/notes.mdb"), "not a database");
    WriteFile(folder + QStringLiteral("/readme.txt"), "kept");

    if (data[0] & 1) {
        if (!PackEntries(archive, data + 1, size - 1, (data[0] & 2) != 0))
            return 0;
    } else {
        WriteFile(archive, QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));
    }
    const QHash<QString, FileState> before = Snapshot(folder);
    // Everything of the process's scratch folder but the program folder: the archive beside it,
    // and whatever a restore might write next to the folder or above it. (The ZIP library writes
    // no file for an archive without entries.)
    const QString folderPrefix = QDir(ScratchFolder()).relativeFilePath(folder);
    const auto outsideOfFolder = [&] {
        QHash<QString, FileState> outside = Snapshot(ScratchFolder());
        outside.removeIf([&](const auto& entry) {
            return entry.key() == folderPrefix || entry.key().startsWith(folderPrefix + u'/');
        });
        return outside;
    };
    const QHash<QString, FileState> outsideBefore = outsideOfFolder();

    const RestoreOutcome outcome = RestoreBackup(folder, archive);

    const QHash<QString, FileState> outsideAfter = outsideOfFolder();
    for (auto it = outsideAfter.cbegin(); it != outsideAfter.cend(); ++it)
        FUZZ_REQUIRE(outsideBefore.contains(it.key()) && outsideBefore.value(it.key()) == it.value(),
                     QStringLiteral("written outside the folder: ") + it.key());
    FUZZ_REQUIRE(outsideAfter.size() == outsideBefore.size(), QStringLiteral("removed outside the folder"));

    const QHash<QString, FileState> after = Snapshot(folder);
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        FUZZ_REQUIRE(!it.key().contains(u'/'), QStringLiteral("a subfolder appeared: ") + it.key());
        FUZZ_REQUIRE(!it.key().startsWith(u'.'), QStringLiteral("left behind: ") + it.key());
    }
    if (outcome.result != RestoreResult::Restored) {
        FUZZ_REQUIRE(after == before, QStringLiteral("a failed restore changed the folder: ") + outcome.message);
        return 0;
    }

    static const QRegularExpression backupName(QStringLiteral("^(.+\\.mdb|search\\.ini|myini\\.ini)$"),
                                               QRegularExpression::CaseInsensitiveOption);
    for (const QString& name : outcome.restored) {
        FUZZ_REQUIRE(backupName.match(name).hasMatch(), QStringLiteral("restored a file no backup writes: ") + name);
        FUZZ_REQUIRE(after.contains(name), QStringLiteral("restored but missing: ") + name);
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key()) == it.value() && before.contains(it.key()))
            continue;
        FUZZ_REQUIRE(outcome.restored.contains(it.key()), QStringLiteral("changed without being named: ") + it.key());
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        FUZZ_REQUIRE(after.contains(it.key()), QStringLiteral("removed: ") + it.key());
    return 0;
}

}  // namespace varnelo::fuzz
