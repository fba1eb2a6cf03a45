#pragma once
// The engine floor: a statement run straight through the SQLite C API with the connection's
// settings, the least any way of fetching its rows can cost.
#include <benchmark/benchmark.h>

#include <QString>
#include <QVariantMap>

namespace varnelo::bench {

// Times opening `statement` on the database `file`: prepare, bind by name, step every row and
// read every column. Sets the "rows" counter.
void RunFloor(benchmark::State& state, const QString& file, const QString& statement, const QVariantMap& parameters);

}  // namespace varnelo::bench
