#pragma once
// Bookmark database files as the program finds them, reached around its connection: the
// connection would bring an old one up to date on opening, which is what the tests look at.
#include <QString>
#include <QStringList>
#include <QVariant>

namespace varnelo::test {

// A bookmark database as versions before the schema version laid it out: the bookmark texts
// checked against the lengths an earlier engine needed, the administrator, and version 0. The
// statements then run on it.
void WriteOldDatabase(const QString& file, const QStringList& statements = {});

// Runs the statements on the file as they are, in one connection that is closed again.
void ExecuteRaw(const QString& file, const QStringList& statements);

// The first column of the first row of the statement; null when there is no row.
QVariant QueryRaw(const QString& file, const QString& statement);

}  // namespace varnelo::test
