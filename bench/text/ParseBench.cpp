// Question: what does the descriptor parse, with its copying tokenizer and map inserts, cost
// over the least any parser of this text must do? Both benchmarks walk the built-in descriptor;
// the baseline only splits it into lines and whitespace tokens with std::string_view and
// touches each token's length. The ratio of the two is the figure to watch.

#include <trefoilknots/text/BuiltInFont.h>
#include <trefoilknots/text/FontDescriptor.h>

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string_view>

using namespace trefoil;

namespace {

void parseBuiltInDescriptor(benchmark::State& state) {
    FontDescriptor font;
    for (auto _ : state) {
        font.parse(fntCourier20);
        font.computeTexCoords();
        benchmark::DoNotOptimize(font.getChars().size());
    }
    state.SetBytesProcessed(static_cast<long>(state.iterations()) *
                            static_cast<long>(std::string_view(fntCourier20).size()));
}

void splitBuiltInDescriptor(benchmark::State& state) {
    constexpr std::string_view whitespace = " \t\v\n\r\f";
    const std::string_view text = fntCourier20;
    for (auto _ : state) {
        std::size_t tokens = 0;
        std::size_t lineStart = 0;
        while (lineStart < text.size()) {
            std::size_t lineEnd = text.find('\n', lineStart);
            if (lineEnd == std::string_view::npos) {
                lineEnd = text.size();
            }
            const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
            std::size_t pos = line.find_first_not_of(whitespace);
            while (pos != std::string_view::npos) {
                const std::size_t end = line.find_first_of(whitespace, pos);
                const std::string_view token =
                    line.substr(pos, end == std::string_view::npos ? end : end - pos);
                tokens += token.size();
                pos = end == std::string_view::npos ? end : line.find_first_not_of(whitespace, end);
            }
            lineStart = lineEnd + 1;
        }
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(static_cast<long>(state.iterations()) * static_cast<long>(text.size()));
}

} // namespace

BENCHMARK(parseBuiltInDescriptor);
BENCHMARK(splitBuiltInDescriptor);
BENCHMARK_MAIN();
