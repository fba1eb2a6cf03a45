#pragma once
// Bookmark text files: reading their lines, storing them as bookmarks and writing them.
#include "core/common/result.h"
#include "core/exchange/bookmarkwriter.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace varnelo {

class Connection;

struct ImportTarget {
    QString user;
    // When set, these replace the category and subcategory of every line.
    std::optional<QString> category, subcategory;
};

// Stores each non-blank line as a new bookmark of target.user, committed in batches. The rows
// before a failing line are kept and the status carries its error; a progress answer of false
// keeps what was stored and stops without error.
ImportOutcome ImportBookmarkLines(Connection& db, const QStringList& lines, const ImportTarget& target,
                                  const ImportProgress& progress = {});

// Reads the file a block at a time and stores its lines as ImportBookmarkLines does; an
// unreadable file sets `unreadable` and stores nothing.
ImportOutcome ImportBookmarkFile(Connection& db, const QString& path, const ImportTarget& target,
                                 const ImportProgress& progress = {});

// The text of a plain file (never a pipe or device) without a byte order mark: UTF-8, with
// each byte that belongs to no valid UTF-8 sequence read as Latin-1.
Result<QString> ReadPlainTextFile(const QString& path);

// The lines of a text file read as ReadPlainTextFile does; CR, LF and CR LF each end a line.
Result<QStringList> ReadTextLines(const QString& path);

// Replaces the file with the bytes only once all of them are written.
Status WriteWholeFile(const QString& path, const QByteArray& bytes);

// Writes the lines as UTF-8, each followed by CR LF, replacing the file only when all is written.
Status WriteBookmarkLines(const QString& path, const QStringList& lines);

}  // namespace varnelo
