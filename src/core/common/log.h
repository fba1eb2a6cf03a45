#pragma once
// A small log of failures: what failed and why, for the cases where a box only says "... fails".
// One line goes to stderr; the same line, with a time stamp, is appended to the log file.
#include <QString>

namespace varnelo {

// The log file: $XDG_STATE_HOME/varnelo/varnelo.log, or ~/.local/state/varnelo/varnelo.log when
// XDG_STATE_HOME is unset or empty.
QString LogFile();

// Logs a failure: `context` says what was being done ("Backup Bookmarks"), `reason` is what the
// core returned. The log's folder is created private (0700) and the file (0600) when missing.
// A log that cannot be written is left out silently: logging never fails the program.
void LogFailure(const QString& context, const QString& reason);
// Logs an event worth tracing afterwards that is no failure (a page a client handed in to add),
// in the same form.
void LogEvent(const QString& context, const QString& what);

}  // namespace varnelo
