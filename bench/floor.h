#pragma once
// The engine floor: a statement run straight through the SQLite C API with the connection's
// settings, the least any way of fetching its rows can cost.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <vector>

namespace varnelo::bench {

// Times opening `statement` on the database `file`: prepare, bind by name, step every row and
// read every column. Sets the "rows" counter.
void RunFloor(benchmark::State& state, const QString& file, const QString& statement, const QVariantMap& parameters);

// An empty bookmark database with its indexes, copied afresh (the same scratch file each time).
QString FreshEmptyDatabase();

using InsertRow = std::vector<QByteArray>;  // one value per parameter; a null array binds NULL

// The floor of an import: the rows inserted into a fresh empty database through one prepared
// statement in one transaction, already split and encoded. Sets the "rows" counter.
void RunInsertFloor(benchmark::State& state, const QString& statement, const std::vector<InsertRow>& rows);

}  // namespace varnelo::bench
