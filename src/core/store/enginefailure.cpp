/*
 * Turns SQLite result codes into words for the person who asked for the change.
 * EngineFailureInWords gives a short phrase for many codes and adds the engine's text only for
 * constraint and unlisted codes. WriteFailureInWords gives a full sentence only for busy, locked,
 * full and read-only failures, and otherwise passes the engine's text through unchanged.
 */
#include "core/store/enginefailure.h"

#include <sqlite3.h>

namespace varnelo {

QString EngineFailureInWords(int resultCode, const QString& engineText)
{
    // Masking to the low byte reduces an extended result code to its primary code, so an extended
    // busy or I/O code lands on the SQLITE_BUSY or SQLITE_IOERR case.
    switch (resultCode & 0xFF) {
    case SQLITE_FULL: return QStringLiteral("the disk is full");
    case SQLITE_READONLY: return QStringLiteral("the database file is read-only");
    // Busy and locked share one phrase because either means another connection holds the lock.
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("another program is writing to the database");
    case SQLITE_IOERR: return QStringLiteral("the database file could not be written");
    case SQLITE_PERM:
    case SQLITE_CANTOPEN: return QStringLiteral("the database file may not be written");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return QStringLiteral("the database file is damaged");
    case SQLITE_TOOBIG: return QStringLiteral("the bookmark is too large for the database");
    case SQLITE_CONSTRAINT: return QString(QStringLiteral("the database refused the bookmark (") + engineText + u')');
    default: return QString(QStringLiteral("the database refused it (") + engineText + u')');
    }
}

QString WriteFailureInWords(int resultCode, const QString& engineText)
{
    // The same masking as above; any code not listed returns the engine's text as it came.
    switch (resultCode & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Another program is writing to the database; the change was not saved. Try again when "
                              "it has finished.");
    case SQLITE_FULL: return QStringLiteral("The disk is full; the change was not saved.");
    case SQLITE_READONLY: return QStringLiteral("The program folder cannot be written; the change was not saved.");
    default: return engineText;
    }
}

}  // namespace varnelo
