#pragma once
// Firefox's bookmarks, read from the profile's places.sqlite. The database is copied first (with
// its write-ahead log) and only the copy is opened, so a running Firefox is neither blocked nor
// harmed, and a lock it holds does not stop the import.
#include "core/common/result.h"
#include "core/exchange/browsertree.h"

#include <QString>

namespace varnelo {

class Connection;

// The roots of the profile's bookmarks in Firefox's order, named as Firefox shows them
// ("Bookmarks Menu", "Bookmarks Toolbar", "Other Bookmarks", "Mobile Bookmarks"); the tags root
// holds no bookmarks and is left out. An error says why the file cannot be read: a missing
// profile or file, a file that is no database, one whose tables this program does not know.
Result<QList<BrowserRoot>> ReadFirefoxBookmarks(const QString& profileFolder);

// Reads the profile's bookmarks and stores them for `user` as StoreBrowserLinks does. A profile
// that cannot be read sets `unreadable` and stores nothing.
ImportOutcome ImportFirefoxBookmarks(Connection& db, const QString& profileFolder, const QString& user,
                                     const ImportProgress& progress = {});

}  // namespace varnelo
