/*
 * Lets a minimum time on the command line win over values fixed in code: the constructor scans the
 * arguments once, and each setter then applies its value or returns the benchmark untouched, so
 * calls chain either way.
 */
#include "bench/app/FullRunTime.h"

#include <string_view>

namespace trefoil {

FullRunTime::FullRunTime(int argc, char** argv) {
    // The library's own spellings: --benchmark_min_time=S and --benchmark_min_time S.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // The '=' belongs to the prefix so that a longer flag starting with the same letters does
        // not match; --benchmark_min_time=0.01 does.
        if (argument == "--benchmark_min_time" || argument.starts_with("--benchmark_min_time=")) {
            commandLineSetsTime = true;
        }
    }
}

benchmark::internal::Benchmark* FullRunTime::minTime(benchmark::internal::Benchmark* benchmark,
                                                     double seconds) const {
    return commandLineSetsTime ? benchmark : benchmark->MinTime(seconds);
}

benchmark::internal::Benchmark* FullRunTime::warmUp(benchmark::internal::Benchmark* benchmark,
                                                    double seconds) const {
    return commandLineSetsTime ? benchmark : benchmark->MinWarmUpTime(seconds);
}

benchmark::internal::Benchmark* FullRunTime::iterations(benchmark::internal::Benchmark* benchmark,
                                                        benchmark::IterationCount count) const {
    return commandLineSetsTime ? benchmark : benchmark->Iterations(count);
}

} // namespace trefoil
