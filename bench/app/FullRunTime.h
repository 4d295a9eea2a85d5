#pragma once

#include <benchmark/benchmark.h>

namespace trefoil {

// The minimum time a benchmark is given in a full run, which a command line that asks for its
// own (--benchmark_min_time=S, as the test command's short smoke runs do) replaces: a time fixed
// on a benchmark would otherwise override the command line's. Benchmarks that need it are
// registered from main through apply(), after this is made from the untouched argv.
class FullRunTime {
public:
    // Reads argv as given to main, before benchmark::Initialize takes its flags out.
    FullRunTime(int argc, char** argv);
    // The benchmark with `seconds` as its minimum time, unless the command line set one, which
    // then holds for it as for every other benchmark.
    benchmark::internal::Benchmark* apply(benchmark::internal::Benchmark* benchmark,
                                          double seconds) const;

private:
    bool commandLineSetsTime = false;
};

} // namespace trefoil
