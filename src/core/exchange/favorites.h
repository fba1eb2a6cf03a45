#pragma once
// Internet shortcut files (".url") under a Favorites folder, one bookmark each.
#include "core/common/result.h"
#include "core/exchange/bookmarkwriter.h"

#include <QString>
#include <QStringList>

namespace varnelo {

class Connection;

// Every shortcut file below the folder, depth first: a folder's files before its subfolders.
// Names beginning with a dot are passed over; a folder reached twice (a link loop) is walked once.
QStringList CollectShortcutFiles(const QString& favoritesFolder);

// The "URL" value of the "InternetShortcut" section, or "http://" when missing or unreadable.
QString ShortcutAddress(const QString& file);

// The bookmark a shortcut file becomes: category and subcategory from its place below the
// folder, the title from its name, rating "A", the time now.
BookmarkFields ShortcutBookmark(const QString& favoritesFolder, const QString& file);

// Collects all files first, then stores one row per file in one transaction kept up to the
// first refused row. A folder that does not exist sets `unreadable`.
ImportOutcome ImportFavorites(Connection& db, const QString& favoritesFolder, const QString& user,
                              const ImportProgress& progress = {});

}  // namespace varnelo
