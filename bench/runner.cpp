#include "runner.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace varnelo::bench {
namespace {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colour only on a terminal, so logs and pipes stay readable.
    explicit RatioReporter(bool color) : ConsoleReporter(color ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            // With repetitions the median stands for the benchmark; otherwise its one run.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            Result& r = results_[run.run_name.function_name];
            if (r.fromMedian && !median)
                continue;
            r.fromMedian = median;
            r.ms = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
            if (const auto rows = run.counters.find("rows"); rows != run.counters.end())
                r.rows = rows->second.value;
        }
    }

    void printRatios() const
    {
        std::printf("\n%-24s %9s %12s %12s %7s\n", "benchmark", "rows", "ours (ms)", "floor (ms)", "ratio");
        for (const auto& [name, ours] : results_) {  // by name: interleaving shuffles the run order
            const auto slash = name.rfind("/ours");
            if (slash == std::string::npos || slash + 5 != name.size())
                continue;
            const std::string base = name.substr(0, slash);
            const auto floor = results_.find(base + "/floor");
            if (floor == results_.end())
                continue;
            std::printf("%-24s %9.0f %12.3f %12.3f %7.2f%s\n", base.c_str(), ours.rows, ours.ms, floor->second.ms,
                        ours.ms / floor->second.ms, ours.rows == floor->second.rows ? "" : "  (row counts differ!)");
        }
    }

private:
    struct Result {
        double ms = 0;
        double rows = 0;
        bool fromMedian = false;
    };
    std::map<std::string, Result> results_;
};

}  // namespace

int RunBenchmarks(int argc, char** argv)
{
    // Shared machines drift by tens of percent between runs: by default every benchmark runs
    // several times, interleaved with the others, and the table pairs medians. Flags given on
    // the command line come later and so override these.
    std::vector<char*> args = {argv[0], const_cast<char*>("--benchmark_repetitions=5"),
                               const_cast<char*>("--benchmark_enable_random_interleaving=true"),
                               const_cast<char*>("--benchmark_display_aggregates_only=true")};
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    RatioReporter reporter(isatty(fileno(stdout)) != 0);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}

}  // namespace varnelo::bench
