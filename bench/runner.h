#pragma once
// Runs the registered benchmarks and then sets every "X/ours" beside its "X/floor", so the cost
// above the engine reads at a glance. Shared by the benchmark programs.

namespace varnelo::bench {

// Flags given on the command line override the defaults; returns the exit code for main.
int RunBenchmarks(int argc, char** argv);

}  // namespace varnelo::bench
