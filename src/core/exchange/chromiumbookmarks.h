#pragma once
// Chromium's bookmarks (also Chrome's and Brave's): the "Bookmarks" JSON file of a profile folder.
#include "core/common/result.h"
#include "core/exchange/browsertree.h"

#include <QByteArray>
#include <QString>

namespace varnelo {

class Connection;

// The roots "bookmark_bar", "other" and "synced" in that order, each named by its "name" field
// ("Bookmarks bar", "Other bookmarks", "Mobile bookmarks"). An error says why the text is no
// Chromium bookmark file, with the place where the JSON breaks off.
Result<QList<BrowserRoot>> ParseChromiumBookmarks(const QByteArray& json);

// The profile folder's "Bookmarks" file, read and parsed; a missing folder or file is an error.
Result<QList<BrowserRoot>> ReadChromiumBookmarks(const QString& profileFolder);

// Reads the profile's bookmarks and stores them for `user` as StoreBrowserLinks does. A profile
// that cannot be read sets `unreadable` and stores nothing.
ImportOutcome ImportChromiumBookmarks(Connection& db, const QString& profileFolder, const QString& user,
                                      const ImportProgress& progress = {});

}  // namespace varnelo
