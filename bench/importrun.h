#pragma once
// Timing one of our imports: each run into a fresh empty database, opened and closed outside the
// timing. Sets the "rows" counter to what the import stored.
#include "floor.h"
#include "generator.h"

#include "core/exchange/importoutcome.h"
#include "core/store/connection.h"

#include <benchmark/benchmark.h>

namespace varnelo::bench {

template <class Import>
void ImportOurs(benchmark::State& state, Import import)
{
    int stored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Connection db;
        if (const Status st = db.open(FreshEmptyDatabase()); !st.ok())
            Abort(st.message());
        state.ResumeTiming();
        const ImportOutcome outcome = import(db);
        if (!outcome.status.ok() || outcome.unreadable) {
            state.SkipWithError(qPrintable(outcome.status.message()));
            break;
        }
        stored = outcome.stored;
        state.PauseTiming();
        db.close();
        state.ResumeTiming();
    }
    state.counters["rows"] = stored;
}

}  // namespace varnelo::bench
