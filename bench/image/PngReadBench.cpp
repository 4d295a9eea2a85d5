// Question: what does Png::read cost for the program's grid texture (4096 x 512), beside the
// codec it wraps and beside libpng? Png::read is the figure; the baselines in the same run are
// LodePNG decoding from memory (the codec alone), LodePNG loading the file and decoding
// (what Png::read adds: our size checks, the header inspection and the copy into its vector)
// and libpng's simplified API reading the same file into RGBA.
// Read the ratios Png_Read / each baseline from one run.
#include "image/Png.h"

#include <benchmark/benchmark.h>
#include <lodepng.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const char* const GRID = GRID_IMAGE_PATH;
constexpr std::size_t GRID_BYTES = 4096 * 512 * 4;

void checkSize(benchmark::State& state, unsigned w, unsigned h) {
    if (std::size_t{w} * h * 4 != GRID_BYTES) {
        state.SkipWithError("the grid image did not decode to 4096 x 512");
    }
}

void Png_Read(benchmark::State& state) {
    for (auto _ : state) {
        Png png;
        if (!png.read(GRID)) {
            state.SkipWithError(png.getErrorMessage().c_str());
            break;
        }
        benchmark::DoNotOptimize(png.getData());
        checkSize(state, png.getWidth(), png.getHeight());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * GRID_BYTES);
}

void LodePng_DecodeFromMemory(benchmark::State& state) {
    unsigned char* file = nullptr;
    std::size_t fileSize = 0;
    if (lodepng_load_file(&file, &fileSize, GRID) != 0) {
        state.SkipWithError("cannot load the grid image");
        return;
    }
    for (auto _ : state) {
        unsigned char* pixels = nullptr;
        unsigned w = 0, h = 0;
        const unsigned error = lodepng_decode32(&pixels, &w, &h, file, fileSize);
        benchmark::DoNotOptimize(pixels);
        std::free(pixels);
        if (error) {
            state.SkipWithError(lodepng_error_text(error));
            break;
        }
        checkSize(state, w, h);
    }
    std::free(file);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * GRID_BYTES);
}

void LodePng_LoadFileAndDecode(benchmark::State& state) {
    for (auto _ : state) {
        unsigned char* pixels = nullptr;
        unsigned w = 0, h = 0;
        const unsigned error = lodepng_decode32_file(&pixels, &w, &h, GRID);
        benchmark::DoNotOptimize(pixels);
        std::free(pixels);
        if (error) {
            state.SkipWithError(lodepng_error_text(error));
            break;
        }
        checkSize(state, w, h);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * GRID_BYTES);
}

void LibPng_ReadFile(benchmark::State& state) {
    for (auto _ : state) {
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, GRID)) {
            state.SkipWithError(image.message);
            break;
        }
        image.format = PNG_FORMAT_RGBA;
        // Allocated per read, like the decoders above.
        std::vector<unsigned char> out(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) {
            state.SkipWithError(image.message);
            png_image_free(&image);
            break;
        }
        benchmark::DoNotOptimize(out.data());
        checkSize(state, image.width, image.height);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * GRID_BYTES);
}

} // namespace

BENCHMARK(Png_Read)->Unit(benchmark::kMillisecond);
BENCHMARK(LodePng_DecodeFromMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(LodePng_LoadFileAndDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(LibPng_ReadFile)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
