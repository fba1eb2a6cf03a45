#pragma once
// Bringing in the browser's Favorites folder and bookmark HTML files.
#include "core/exchange/bookmarkwriter.h"

#include <QPoint>
#include <QString>
#include <functional>

namespace varnelo {

class CommandContext;

// Runs an import with the hourglass and a progress dialog titled `title`; a cancel is told
// with the number of rows kept, at the window's corner plus (dx, dy).
ImportOutcome RunImport(const CommandContext& window, const QString& title, int dx, int dy,
                        const std::function<ImportOutcome(const ImportProgress&)>& work);

// How an import ended, told at the window's corner plus (dx, dy): a stop in words with the
// number of rows kept (logged too), a success with the counts of stored and skipped links when
// `successText` is given. A cancel has been told by RunImport. False when the import stopped.
bool TellImportEnd(const CommandContext& window, const ImportOutcome& outcome, const QString& successText,
                   QPoint successAt, QPoint stoppedAt);

class ImportCommands {
public:
    explicit ImportCommands(const CommandContext& context) : c_(context) {}

    // Stores every shortcut file of the Favorites folder for `user`; false when it stopped on an error.
    bool ImportFavorites(const QString& user, bool showSuccess);
    void importFromFavorites();
    // Stores the links of the file for `user`; false when it stopped on an error.
    bool ImportBookmarkHtml(const QString& file, const QString& user, bool showSuccess);
    void importFromHtml();

    // The bookmarks of a Firefox or Chromium profile for `user`; false when it stopped on an error.
    bool ImportFirefoxProfile(const QString& profile, const QString& user, bool showSuccess);
    bool ImportChromiumProfile(const QString& profile, const QString& user, bool showSuccess);
    // The browser's only profile, or the one the person chooses among several; empty when cancelled.
    void importFromFirefox();
    void importFromChromium();

    // Where the Favorites folder is kept: registry key and value name.
    static const QString kShellFoldersKey;
    static const QString kFavoritesValue;

private:
    // The folder from the registry, or the one the person chooses (then kept there); empty when cancelled.
    QString FavoritesFolder();
    bool ImportFavoritesFrom(const QString& folder, const QString& user, bool showSuccess);
    QString ChooseProfile(const QStringList& found, const QString& browserFolder, const QString& title);
    bool TellBrowserImport(const ImportOutcome& outcome, bool showSuccess);

    const CommandContext& c_;
};

}  // namespace varnelo
