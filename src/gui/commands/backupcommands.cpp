#include "gui/commands/backupcommands.h"

#include "core/accounts/administrator.h"
#include "core/common/log.h"
#include "core/exchange/backup.h"
#include "core/platform/inifile.h"
#include "core/platform/programfolder.h"
#include "core/settings/commonsettings.h"
#include "core/store/connection.h"
#include "core/store/resultset.h"
#include "gui/commands/commandcontext.h"
#include "gui/dialogs/dialoghost.h"
#include "gui/dialogs/searchdialog.h"
#include "gui/mainwindow/libraryview.h"
#include "gui/mainwindow/sessioncontroller.h"
#include "gui/widgets/commandguard.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QToolButton>

namespace varnelo {
namespace {

const QString kZipFilter = QStringLiteral("ZIP file (*.zip)");

// No connection may hold the database while its file is packed or replaced: the connection
// and the two lists on it are closed, and opened again afterwards, also when the command
// stops with an error.
class ConnectionPause {
public:
    explicit ConnectionPause(const CommandContext& w)
        : c_(w), listOpen_(w.library().bookmarkList()->isOpen()), categoriesOpen_(w.library().categoryList()->isOpen()),
          row_(w.library().bookmarkList()->currentRow())
    {
        c_.library().bookmarkList()->close();
        c_.library().categoryList()->close();
        c_.db().close();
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
        if (Status st = c_.db().open(ProgramFolder(c_.session().programFolder()).database()); !st.ok())
            return st;
        if (categoriesOpen_) {
            if (Status st = c_.library().categoryList()->open(); !st.ok())
                return st;
        }
        if (listOpen_) {
            if (Status st = c_.library().bookmarkList()->open(); !st.ok())
                return st;
            if (row_ > 0)
                c_.library().bookmarkList()->moveTo(row_);
        }
        return {};
    }

private:
    const CommandContext& c_;
    bool listOpen_;
    bool categoriesOpen_;
    int row_;
    bool resumed_ = false;
};

// Runs `work` with the hourglass and the connection closed, and says in `reopened` whether the
// connection and its lists came back.
template <class Work>
auto WhilePaused(const CommandContext& w, Status& reopened, Work work)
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

QString BackupCommands::startFolder() const
{
    const QString remembered = c_.session().common().backupRestorePath;
    return !remembered.isEmpty() && QFileInfo(remembered).isDir() ? remembered : QDir::homePath();
}

Status BackupCommands::rememberFolder(const QString& archive)
{
    c_.session().common().backupRestorePath = FolderOf(archive);
    // Only this key changes: the other common settings in the file stay as they are (after a
    // restore they are the restored ones).
    Result<IniFile> loaded = IniFile::load(ProgramFolder(c_.session().programFolder()).settings());
    if (!loaded.ok())
        return loaded.error();
    IniFile ini = std::move(loaded).value();
    CommonSettings stored = CommonSettings::read(ini);
    stored.backupRestorePath = c_.session().common().backupRestorePath;
    stored.write(ini);
    return ini.save();
}

void BackupCommands::backupAllUsers()
{
    FileRequest request;
    request.title = QStringLiteral("Backup all users' bookmarks and settings to ZIP file");
    request.folder = startFolder();
    request.filter = kZipFilter;
    request.defaultSuffix = QStringLiteral("zip");
    // The save kind of dialog: it lets a new file name be typed, which an open dialog refuses.
    QString archive = c_.dialogs().chooseSaveFile(request);
    if (archive.isEmpty())
        return;
    if (QFileInfo(archive).suffix().isEmpty() && !QFileInfo::exists(archive))
        archive += QStringLiteral(".zip");

    Status reopened;
    const Status packed =
        WhilePaused(c_, reopened, [&] { return CreateBackup(c_.session().programFolder(), archive); });
    Status remembered;
    if (packed.ok()) {
        remembered = rememberFolder(archive);
        c_.dialogs().showMessageAt(QStringLiteral("Backup Bookmarks succeeds"), MessageKind::Information, 10, 20);
    } else {
        LogFailure(QStringLiteral("Backup Bookmarks fails"), packed.message());
        c_.dialogs().showMessageAt(QStringLiteral("Backup Bookmarks fails"), MessageKind::Error, 10, 20);
    }
    Check(reopened);
    Check(remembered);
}

void BackupCommands::restoreAllUsers()
{
    if (!isAdministrator(c_.session().currentUser())) {
        c_.dialogs().showMessageAt(QStringLiteral("Only Administer can execute \r  this Restore Operation"),
                                   MessageKind::Error, 10, 40);
        return;
    }
    FileRequest request;
    request.title = QStringLiteral("Restore all users' bookmarks and settings from ZIP file");
    request.folder = startFolder();
    request.filter = kZipFilter;
    request.defaultSuffix = QStringLiteral("zip");
    const QString archive = c_.dialogs().chooseOpenFile(request);
    if (archive.isEmpty())
        return;

    Status reopened;
    const RestoreOutcome outcome =
        WhilePaused(c_, reopened, [&] { return RestoreBackup(c_.session().programFolder(), archive); });
    Status remembered;
    switch (outcome.result) {
    case RestoreResult::Restored:
        remembered = rememberFolder(archive);
        // The restored common settings replace the ones in memory, or the next save would
        // write the old ones over them.
        if (Result<IniFile> ini = IniFile::load(ProgramFolder(c_.session().programFolder()).settings()); ini.ok())
            c_.session().common() = CommonSettings::read(ini.value());
        // The engines listed in the search dialog come from the restored file too.
        if (outcome.restored.contains(ProgramFolder::kSearchEngines))
            c_.searchDialog()->loadEngines(ProgramFolder(c_.session().programFolder()).searchEngines());
        // What the archive held besides a backup's own files is named, so nothing is left out unseen.
        c_.dialogs().showMessageAt(
            outcome.skipped.isEmpty()
                ? QStringLiteral("Restore Bookmarks succeeds")
                : QString(QStringLiteral("Restore Bookmarks succeeds\n\nNot restored, as no backup writes them: ")
                          + outcome.skipped.join(QStringLiteral(", "))),
            MessageKind::Information, 5, 20);
        break;
    case RestoreResult::InvalidArchive:
        c_.dialogs().showMessageAt(QStringLiteral("Invalid backup file"), MessageKind::Error, 10, 20);
        break;
    case RestoreResult::Failed:
        LogFailure(QStringLiteral("Restore bookmarks fails!"), outcome.message);
        c_.dialogs().showMessageAt(QString(QStringLiteral("Restore bookmarks fails!\n\n") + outcome.message),
                                   MessageKind::Error, 10, 20);
        break;
    }
    if (!reopened.ok())
        c_.dialogs().handleError(reopened.message());
    // The user is taken up again from the data now in the folder, without first writing the
    // session's settings over the restored ones.
    c_.session().reloadSession(true);
    Check(remembered);
}

}  // namespace varnelo
