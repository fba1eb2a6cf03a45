/*
 * Imports bookmarks from the Favorites folder, bookmark HTML files and Firefox or Chromium
 * profiles, all in the same pattern. A menu command picks the source and the current user. An
 * Import method then runs the store's importer through RunImport, under a busy cursor and a
 * progress report. The ending is told through TellImportEnd or a message of its own for unreadable
 * sources. Each menu command then reloads the session, so rows stored before a stop or a cancel
 * are shown. The Favorites folder path is read from the registry, and written back there after the
 * person chooses one.
 */
#include "gui/commands/importcommands.h"

#include "core/common/log.h"
#include "core/exchange/browserprofiles.h"
#include "core/exchange/chromiumbookmarks.h"
#include "core/exchange/favorites.h"
#include "core/exchange/firefoxbookmarks.h"
#include "core/exchange/htmlimport.h"
#include "core/platform/registry.h"
#include "core/store/connection.h"
#include "core/store/resultset.h"
#include "gui/commands/commandcontext.h"
#include "gui/dialogs/dialoghost.h"
#include "gui/mainwindow/libraryview.h"
#include "gui/mainwindow/sessioncontroller.h"
#include "gui/widgets/commandguard.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QToolButton>

namespace varnelo {

// The registry key and value name under which the Favorites folder is looked up, and stored once
// the person has chosen one.
const QString ImportCommands::kShellFoldersKey =
    QStringLiteral("software\\microsoft\\windows\\currentversion\\explorer\\shell folders");
const QString ImportCommands::kFavoritesValue = QStringLiteral("Favorites");

// The busy cursor and the progress report live only in the inner block. Both are gone before any
// cancel message appears.
ImportOutcome RunImport(const CommandContext& window, const QString& title, int dx, int dy,
                        const std::function<ImportOutcome(const ImportProgress&)>& work)
{
    ImportOutcome outcome;
    {
        const BusyCursor busy;
        const std::unique_ptr<ProgressReport> report =
            window.dialogs().startProgress(title, QStringLiteral("%1 bookmarks stored"));
        // For each count of stored rows the importer passes, the report is updated, and its answer
        // goes back to the importer.
        outcome = work([&report](int stored) { return report->update(stored); });
    }
    // For example, a cancel after 37 stored rows shows "Import cancelled: 37 bookmarks were
    // stored" at the window's corner plus (dx, dy).
    if (outcome.cancelled)
        window.dialogs().showMessageAt(QStringLiteral("Import cancelled: %1 bookmarks were stored").arg(outcome.stored),
                                       MessageKind::Information, dx, dy);
    return outcome;
}

// A failed status is checked first and returns false. A cancel with an ok status returns true and
// shows nothing here, since RunImport has told it already. An empty successText also keeps a
// success silent.
bool TellImportEnd(const CommandContext& window, const ImportOutcome& outcome, const QString& successText,
                   QPoint successAt, QPoint stoppedAt)
{
    if (!outcome.status.ok()) {
        // The same text is logged and shown, so the log and the message agree.
        const QString message = ImportStoppedMessage(outcome);
        LogFailure(QStringLiteral("Import Bookmarks"), message);
        window.dialogs().showMessageAt(message, MessageKind::Error, stoppedAt.x(), stoppedAt.y());
        return false;
    }
    // The success text, a blank line, then ImportCounts of the stored and skipped links, all in
    // one box.
    if (!outcome.cancelled && !successText.isEmpty())
        window.dialogs().showMessageAt(QString(successText + QStringLiteral("\n\n") + ImportCounts(outcome)),
                                       MessageKind::Information, successAt.x(), successAt.y());
    return true;
}

// The registry value is used only when it names an existing directory; a missing or stale path
// falls through to asking the person.
QString ImportCommands::FavoritesFolder()
{
    const QString stored = c_.registry().readString(kShellFoldersKey, kFavoritesValue).value_or(QString());
    if (!stored.isEmpty() && QFileInfo(stored).isDir())
        return stored;
    // No browser here keeps the folder for us: ask once and remember the answer.
    FileRequest request;
    request.title = QStringLiteral("Choose the Favorites folder to import");
    const QString favourites = QDir::home().filePath(QStringLiteral("Favorites"));
    // The chooser opens in a Favorites folder under home when one exists, otherwise in the home
    // folder itself.
    request.folder = QFileInfo(favourites).isDir() ? favourites : QDir::homePath();
    const QString chosen = c_.dialogs().chooseFolder(request);
    // An empty choice means the chooser was cancelled; nothing is written to the registry then.
    if (chosen.isEmpty())
        return {};
    // Failing to remember only means being asked again next time.
    (void)c_.registry().writeString(kShellFoldersKey, kFavoritesValue, chosen);
    return chosen;
}

bool ImportCommands::ImportFavorites(const QString& user, bool showSuccess)
{
    const QString folder = FavoritesFolder();
    // A cancelled folder choice counts as success: nothing was imported and nothing failed, so
    // true is returned.
    return folder.isEmpty() || ImportFavoritesFrom(folder, user, showSuccess);
}

bool ImportCommands::ImportFavoritesFrom(const QString& folder, const QString& user, bool showSuccess)
{
    const ImportOutcome outcome =
        RunImport(c_, QStringLiteral("Import from Favorites Folder"), 10, 30, [&](const ImportProgress& progress) {
            return varnelo::ImportFavorites(c_.db(), folder, user, progress);
        });
    // For an unreadable folder the person sees only a short message; the detailed status goes to
    // the log.
    if (outcome.unreadable) {
        LogFailure(QStringLiteral("Import Bookmarks fails"), outcome.status.message());
        c_.dialogs().showMessageAt(QStringLiteral("Import Bookmarks fails"), MessageKind::Error, 10, 30);
        return false;
    }
    // A folder with no shortcut files gives stored 0 and skipped 0. Then the person is told no
    // shortcut files were found, instead of a success with zero counts. This happens only when
    // showSuccess is set.
    if (outcome.status.ok() && !outcome.cancelled && showSuccess && outcome.stored == 0
        && outcome.skipped.total() == 0) {
        c_.dialogs().showMessageAt(
            QString(QStringLiteral("No Internet shortcut files were found in ") + QDir::toNativeSeparators(folder)),
            MessageKind::Information, 10, 30);
        return true;
    }
    return TellImportEnd(c_, outcome, showSuccess ? QStringLiteral("Import Bookmarks succeeds") : QString(),
                         QPoint(10, 30), QPoint(10, 30));
}

// Any answer but Yes ends the command before a folder is looked up.
void ImportCommands::importFromFavorites()
{
    if (c_.dialogs().showMessageAt(QStringLiteral("Do you want import bookmarks from Favorites folder?"),
                                   MessageKind::Information, -2, 70, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // Without a folder nothing changed: the session stays as it is.
    const QString folder = FavoritesFolder();
    if (folder.isEmpty())
        return;
    // The result is not used here; every outcome has been told already by the import.
    ImportFavoritesFrom(folder, c_.session().currentUser(), true);
    // Also after a failure: the rows stored before it are shown.
    c_.session().reloadSession(false);
}

bool ImportCommands::ImportBookmarkHtml(const QString& file, const QString& user, bool showSuccess)
{
    const ImportOutcome outcome =
        RunImport(c_, QStringLiteral("Import from Bookmark HTML File"), 10, 30, [&](const ImportProgress& progress) {
            // The file name is trimmed before the importer opens it.
            return varnelo::ImportBookmarkHtml(c_.db(), file.trimmed(), user, progress);
        });
    if (outcome.unreadable) {
        LogFailure(QStringLiteral("Import bookmarks fails"), outcome.status.message());
        c_.dialogs().showMessageAt(QStringLiteral("Import bookmarks fails"), MessageKind::Error, 10, 20);
        return true;
    }
    return TellImportEnd(c_, outcome, showSuccess ? QStringLiteral("Import Bookmarks succeeds ") : QString(),
                         QPoint(10, 30), QPoint(5, 55));
}

void ImportCommands::importFromHtml()
{
    FileRequest request;
    request.title = QStringLiteral("Import bookmark from Bookmark HTML file");
    // Browsers here name their exports ".html"; both endings are offered.
    request.filter = QStringLiteral("Bookmark HTML file (*.html *.htm)");
    request.defaultSuffix = QStringLiteral("htm");
    const QString file = c_.dialogs().chooseOpenFile(request);
    // An empty name means the file dialog was cancelled; the session is not reloaded then.
    if (file.isEmpty())
        return;
    ImportBookmarkHtml(file, c_.session().currentUser(), true);
    // Also after a stop: the rows stored before it are shown at once.
    c_.session().reloadSession(false);
}

// --- the browsers' own stores -------------------------------------------------------------------

QString ImportCommands::ChooseProfile(const QStringList& found, const QString& browserFolder, const QString& title)
{
    // A single profile found is used without asking. With none, the chooser starts in the
    // browser's usual folder under home; with several, it starts at the first one found. Either
    // way it falls back to home when that folder does not exist.
    if (found.size() == 1)
        return found.first();
    FileRequest request;
    request.title = title;
    request.folder = found.isEmpty() ? QDir::home().filePath(browserFolder) : found.first();
    if (!QFileInfo(request.folder).isDir())
        request.folder = QDir::homePath();
    return c_.dialogs().chooseFolder(request);
}

// Unlike the Favorites import, the message for an unreadable profile carries the status text under
// the short line.
bool ImportCommands::TellBrowserImport(const ImportOutcome& outcome, bool showSuccess)
{
    if (outcome.unreadable) {
        LogFailure(QStringLiteral("Import Bookmarks fails"), outcome.status.message());
        c_.dialogs().showMessageAt(QString(QStringLiteral("Import Bookmarks fails\n\n") + outcome.status.message()),
                                   MessageKind::Error, 10, 30);
        return false;
    }
    return TellImportEnd(c_, outcome, showSuccess ? QStringLiteral("Import Bookmarks succeeds") : QString(),
                         QPoint(10, 30), QPoint(10, 30));
}

// The Firefox and Chromium imports differ only in the importer and the title; both end in
// TellBrowserImport.
bool ImportCommands::ImportFirefoxProfile(const QString& profile, const QString& user, bool showSuccess)
{
    const ImportOutcome outcome =
        RunImport(c_, QStringLiteral("Import from Firefox Bookmarks"), 10, 30, [&](const ImportProgress& progress) {
            return ImportFirefoxBookmarks(c_.db(), profile, user, progress);
        });
    return TellBrowserImport(outcome, showSuccess);
}

bool ImportCommands::ImportChromiumProfile(const QString& profile, const QString& user, bool showSuccess)
{
    const ImportOutcome outcome = RunImport(
        c_, QStringLiteral("Import from Chromium or Chrome Bookmarks"), 10, 30,
        [&](const ImportProgress& progress) { return ImportChromiumBookmarks(c_.db(), profile, user, progress); });
    return TellBrowserImport(outcome, showSuccess);
}

void ImportCommands::importFromFirefox()
{
    // The profiles are searched for under the home folder; their list decides whether the person
    // is asked.
    const QString profile = ChooseProfile(FindFirefoxProfiles(QDir::homePath()), QStringLiteral(".mozilla/firefox"),
                                          QStringLiteral("Choose the Firefox profile to import"));
    if (profile.isEmpty())
        return;
    ImportFirefoxProfile(profile, c_.session().currentUser(), true);
    // Also after a stop: the rows stored before it are shown.
    c_.session().reloadSession(false);
}

void ImportCommands::importFromChromium()
{
    const QString profile = ChooseProfile(FindChromiumProfiles(QDir::homePath()), QStringLiteral(".config/chromium"),
                                          QStringLiteral("Choose the Chromium or Chrome profile to import"));
    if (profile.isEmpty())
        return;
    ImportChromiumProfile(profile, c_.session().currentUser(), true);
    // As with Firefox, the session is reloaded even after a stop, so the rows stored before it are
    // shown.
    c_.session().reloadSession(false);
}

}  // namespace varnelo
