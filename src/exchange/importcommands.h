#pragma once
// Bringing in the browser's Favorites folder and bookmark HTML files.
#include "exchange/bookmarkwriter.h"

#include <QString>
#include <functional>

namespace varnelo {

class Tjxqmr_main;

// Runs an import with the hourglass and a progress dialog titled `title`; a cancel is told
// with the number of rows kept, at the window's corner plus (dx, dy).
ImportOutcome RunImport(Tjxqmr_main& window, const QString& title, int dx, int dy,
                        const std::function<ImportOutcome(const ImportProgress&)>& work);

class ImportCommands {
public:
    explicit ImportCommands(Tjxqmr_main& window) : w_(window) {}

    // Stores every shortcut file of the Favorites folder for `user`; false when it stopped on an error.
    bool ImportFavorites(const QString& user, bool showSuccess);
    void ImportBookmarksfromIEFavorites1Click();
    // Stores the links of the file for `user`; false when it stopped on an error.
    bool ImportBookmarkHtml(const QString& file, const QString& user, bool showSuccess);
    void ImportBookmarksfromIEB1Click();

    // Where the Favorites folder is kept: registry key and value name.
    static const QString kShellFoldersKey;
    static const QString kFavoritesValue;

private:
    // The folder from the registry, or the one the person chooses (then kept there); empty when cancelled.
    QString FavoritesFolder();
    bool ImportFavoritesFrom(const QString& folder, const QString& user, bool showSuccess);

    Tjxqmr_main& w_;
};

}  // namespace varnelo
