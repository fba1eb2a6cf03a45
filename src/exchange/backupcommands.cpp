#include "exchange/backupcommands.h"

#include "app/application.h"
#include "app/filemain.h"
#include "app/settings.h"
#include "exchange/backup.h"
#include "platform/inifile.h"
#include "search/fiel_query.h"
#include "store/resultset.h"

#include <QDir>
#include <QFileInfo>

namespace varnelo {
namespace {

const QString kZipFilter = QStringLiteral("ZIP file (*.zip)");

// No connection may hold the database while its file is packed or replaced: the connection
// and the two lists on it are closed, and opened again afterwards, also when the command
// stops with an error.
class ConnectionPause {
public:
    explicit ConnectionPause(Tjxqmr_main& w)
        : w_(w), listOpen_(w.urlQuery->isOpen()), categoriesOpen_(w.mainQuery->isOpen()), row_(w.urlQuery->currentRow())
    {
        w_.urlQuery->close();
        w_.mainQuery->close();
        w_.A1.close();
    }
    ~ConnectionPause()
    {
        if (!resumed_)
            (void)resume();
    }
    ConnectionPause(const ConnectionPause&) = delete;
    ConnectionPause& operator=(const ConnectionPause&) = delete;

    // The connection and the lists as they were, positioned on the same row.
    Status resume()
    {
        resumed_ = true;
        if (Status st = w_.A1.open(w_.programFolder + QStringLiteral("database.mdb")); !st.ok())
            return st;
        if (categoriesOpen_) {
            if (Status st = w_.mainQuery->open(); !st.ok())
                return st;
        }
        if (listOpen_) {
            if (Status st = w_.urlQuery->open(); !st.ok())
                return st;
            if (row_ > 0)
                w_.urlQuery->moveTo(row_);
        }
        return {};
    }

private:
    Tjxqmr_main& w_;
    bool listOpen_;
    bool categoriesOpen_;
    int row_;
    bool resumed_ = false;
};

// Runs `work` with the hourglass and the connection closed, and says in `reopened` whether the
// connection and its lists came back.
template <class Work>
auto WhilePaused(Tjxqmr_main& w, Status& reopened, Work work)
{
    const BusyCursor busy;
    ConnectionPause pause(w);
    auto result = work();
    reopened = pause.resume();
    return result;
}

QString FolderOf(const QString& file)
{
    QString folder = QFileInfo(file).absolutePath();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

}  // namespace

QString BackupCommands::StartFolder() const
{
    const QString remembered = w_.common.backupRestorePath;
    return !remembered.isEmpty() && QFileInfo(remembered).isDir() ? remembered : QDir::homePath();
}

Status BackupCommands::RememberFolder(const QString& archive)
{
    w_.common.backupRestorePath = FolderOf(archive);
    // Only this key changes: the other common settings in the file stay as they are (after a
    // restore they are the restored ones).
    Result<IniFile> loaded = IniFile::load(w_.programFolder + QString::fromLatin1(kSettingsFile));
    if (!loaded.ok())
        return loaded.error();
    IniFile ini = std::move(loaded).value();
    CommonSettings stored = CommonSettings::read(ini);
    stored.backupRestorePath = w_.common.backupRestorePath;
    stored.write(ini);
    return ini.save();
}

void BackupCommands::BackupAllUsersBookmarksandSettingtoFile1Click()
{
    FileRequest request;
    request.title = QStringLiteral("Backup all users' bookmarks and settings to ZIP file");
    request.folder = StartFolder();
    request.filter = kZipFilter;
    request.defaultSuffix = QStringLiteral("zip");
    // The save kind of dialog: it lets a new file name be typed, which an open dialog refuses.
    QString archive = w_.ChooseSaveFile(request);
    if (archive.isEmpty())
        return;
    if (QFileInfo(archive).suffix().isEmpty() && !QFileInfo::exists(archive))
        archive += QStringLiteral(".zip");

    Status reopened;
    const Status packed = WhilePaused(w_, reopened, [&] { return CreateBackup(w_.programFolder, archive); });
    Status remembered;
    if (packed.ok()) {
        remembered = RememberFolder(archive);
        w_.ShowMessageAt(QStringLiteral("Backup Bookmarks succeeds"), MessageKind::Information, 10, 20);
    } else {
        w_.ShowMessageAt(QStringLiteral("Backup Bookmarks fails"), MessageKind::Error, 10, 20);
    }
    Check(reopened);
    Check(remembered);
}

void BackupCommands::menu_restoreClick()
{
    if (w_.currentUser.toUpper() != QStringLiteral("ADMINISTER")) {
        w_.ShowMessageAt(QStringLiteral("Only Administer can execute \r  this Restore Operation"), MessageKind::Error,
                         10, 40);
        return;
    }
    FileRequest request;
    request.title = QStringLiteral("Restore all users' bookmarks and settings from ZIP file");
    request.folder = StartFolder();
    request.filter = kZipFilter;
    request.defaultSuffix = QStringLiteral("zip");
    const QString archive = w_.ChooseOpenFile(request);
    if (archive.isEmpty())
        return;

    Status reopened;
    const RestoreOutcome outcome = WhilePaused(w_, reopened, [&] { return RestoreBackup(w_.programFolder, archive); });
    Status remembered;
    switch (outcome.result) {
    case RestoreResult::Restored:
        remembered = RememberFolder(archive);
        // The restored common settings replace the ones in memory, or the next save would
        // write the old ones over them.
        if (Result<IniFile> ini = IniFile::load(w_.programFolder + QString::fromLatin1(kSettingsFile)); ini.ok())
            w_.common = CommonSettings::read(ini.value());
        // The engines listed in the search dialog come from the restored file too.
        if (outcome.restored.contains(QStringLiteral("search.ini")))
            w_.myquery->LoadEngines(w_.programFolder + QStringLiteral("search.ini"));
        w_.ShowMessageAt(QStringLiteral("Restore Bookmarks succeeds"), MessageKind::Information, 5, 20);
        break;
    case RestoreResult::InvalidArchive:
        w_.ShowMessageAt(QStringLiteral("Invalid backup file"), MessageKind::Error, 10, 20);
        break;
    case RestoreResult::Failed:
        w_.ShowMessageAt(QStringLiteral("Restore bookmarks fails!"), MessageKind::Error, 10, 20);
        break;
    }
    if (!reopened.ok())
        w_.HandleError(reopened.message());
    // The user is taken up again from the data now in the folder, without first writing the
    // session's settings over the restored ones.
    w_.ReloadSession(true);
    Check(remembered);
}

}  // namespace varnelo
