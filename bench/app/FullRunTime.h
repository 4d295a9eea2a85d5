#pragma once

#include <benchmark/benchmark.h>

namespace trefoil {

// The minimum time or the iterations a benchmark is given in a full run, which a command line
// that asks for a time of its own (--benchmark_min_time=S, as the test command's short smoke
// runs do) replaces: a time or count fixed on a benchmark would otherwise override the command
// line's. Benchmarks that need it are registered from main through minTime() or iterations(),
// after this is made from the untouched argv.
class FullRunTime {
public:
    // Reads argv as given to main, before benchmark::Initialize takes its flags out.
    FullRunTime(int argc, char** argv);
    // The benchmark with `seconds` as its minimum time, unless the command line set one, which
    // then holds for it as for every other benchmark.
    benchmark::internal::Benchmark* minTime(benchmark::internal::Benchmark* benchmark,
                                            double seconds) const;
    // The benchmark run untimed for `seconds` before it is measured, unless the command line
    // set a minimum time (a smoke run wants no warm-up).
    benchmark::internal::Benchmark* warmUp(benchmark::internal::Benchmark* benchmark,
                                           double seconds) const;
    // The benchmark run `count` times, unless the command line set a minimum time.
    benchmark::internal::Benchmark* iterations(benchmark::internal::Benchmark* benchmark,
                                               benchmark::IterationCount count) const;

private:
    bool commandLineSetsTime = false;
};

} // namespace trefoil
