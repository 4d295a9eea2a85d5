// Question: how fast is Png::read on the program's grid texture (4096 x 512, 8-bit RGB) beside
// the other PNG decoders at hand, each reading the same file into 8-bit RGBA in the same
// binary: stb_image, libspng, libpng's simplified API and LodePNG on its own (the codec Png
// wraps, with its own inflate and colour conversion)? Read the ratios Png_Read / each baseline
// from one run. Before timing, every decoder's pixels are checked against LodePNG's.
//
// Two figures each, because the program decodes the image once, at start-up:
//  - warm (the plain names): decode after decode in one process, so every buffer comes from
//    memory the allocator already holds and the pages are mapped;
//  - cold (the _Cold names): each decode is the first of a fresh process, started for it from
//    this same binary (exec of /proc/self/exe with --cold NAME), so every buffer is memory
//    new to the process, page faults and all, as in the program. The child times its one
//    decode and reports the time; starting it is not timed.
#include <trefoilknots/image/Png.h>

#include <benchmark/benchmark.h>
#include <lodepng.h>
#include <png.h>
#include <spng.h>
#include <stb/stb_image.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace trefoil;

namespace {

const char* const GRID = GRID_IMAGE_PATH;
constexpr unsigned GRID_WIDTH = 4096;
constexpr unsigned GRID_HEIGHT = 512;
constexpr std::size_t GRID_BYTES = std::size_t{GRID_WIDTH} * GRID_HEIGHT * 4;

using Pixels = std::vector<unsigned char>;

// Each decoder reads the whole file and gives its RGBA pixels, or an empty vector on failure.
// The copy into the vector is outside the timed loops below, which time the decoders' own
// calls only.

bool pngRead(Pixels* out) {
    Png png;
    if (!png.read(GRID) || png.getDataSize() != GRID_BYTES) {
        return false;
    }
    benchmark::DoNotOptimize(png.getData());
    if (out) {
        out->assign(png.getData(), png.getData() + png.getDataSize());
    }
    return true;
}

bool stbLoad(Pixels* out) {
    int w = 0;
    int h = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(GRID, &w, &h, &channels, 4);
    const bool ok = pixels && std::size_t(w) * h * 4 == GRID_BYTES;
    benchmark::DoNotOptimize(pixels);
    if (ok && out) {
        out->assign(pixels, pixels + GRID_BYTES);
    }
    stbi_image_free(pixels);
    return ok;
}

bool spngDecode(Pixels* out) {
    std::FILE* file = std::fopen(GRID, "rb");
    if (!file) {
        return false;
    }
    spng_ctx* context = spng_ctx_new(0);
    bool ok = context && spng_set_png_file(context, file) == 0;
    std::size_t size = 0;
    ok = ok && spng_decoded_image_size(context, SPNG_FMT_RGBA8, &size) == 0 && size == GRID_BYTES;
    // Allocated per read, like the other decoders' buffers.
    unsigned char* pixels = ok ? static_cast<unsigned char*>(std::malloc(size)) : nullptr;
    ok = pixels && spng_decode_image(context, pixels, size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) == 0;
    benchmark::DoNotOptimize(pixels);
    if (ok && out) {
        out->assign(pixels, pixels + size);
    }
    std::free(pixels);
    spng_ctx_free(context);
    std::fclose(file);
    return ok;
}

bool libpngRead(Pixels* out) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, GRID)) {
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    const std::size_t size = PNG_IMAGE_SIZE(image);
    unsigned char* pixels =
        size == GRID_BYTES ? static_cast<unsigned char*>(std::malloc(size)) : nullptr;
    const bool ok = pixels && png_image_finish_read(&image, nullptr, pixels, 0, nullptr);
    if (!ok) {
        png_image_free(&image);
    }
    benchmark::DoNotOptimize(pixels);
    if (ok && out) {
        out->assign(pixels, pixels + size);
    }
    std::free(pixels);
    return ok;
}

bool lodepngDecodeFile(Pixels* out) {
    unsigned char* pixels = nullptr;
    unsigned w = 0;
    unsigned h = 0;
    const bool ok =
        lodepng_decode32_file(&pixels, &w, &h, GRID) == 0 && std::size_t{w} * h * 4 == GRID_BYTES;
    benchmark::DoNotOptimize(pixels);
    if (ok && out) {
        out->assign(pixels, pixels + GRID_BYTES);
    }
    std::free(pixels);
    return ok;
}

void run(benchmark::State& state, bool (*decoder)(Pixels*)) {
    for (auto _ : state) {
        if (!decoder(nullptr)) {
            state.SkipWithError("the grid image did not decode to 4096 x 512");
            break;
        }
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * GRID_BYTES);
}

struct Decoder {
    const char* name;
    bool (*decode)(Pixels*);
};
const Decoder DECODERS[] = {{"Png::read", pngRead},
                            {"stb_image", stbLoad},
                            {"libspng", spngDecode},
                            {"libpng", libpngRead}};

const Decoder* findDecoder(const char* name) {
    for (const Decoder& d : DECODERS) {
        if (std::strcmp(d.name, name) == 0) {
            return &d;
        }
    }
    return nullptr;
}

// The child's side of a cold figure: one decode, its time in nanoseconds on standard output.
int decodeOnceCold(const char* name) {
    const Decoder* decoder = findDecoder(name);
    if (!decoder) {
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const bool ok = decoder->decode(nullptr);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    if (!ok) {
        return 1;
    }
    std::printf("%lld\n",
                (long long)std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
    return 0;
}

// One decode in a fresh process; its time in seconds, or a negative number on failure.
double timeInAFreshProcess(const char* name) {
    int out[2];
    if (::pipe(out) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char self[] = "/proc/self/exe";
    char flag[] = "--cold";
    std::string decoder = name;
    char* argv[] = {self, flag, decoder.data(), nullptr};
    pid_t child = -1;
    const int spawned = posix_spawn(&child, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    char buffer[64];
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, std::size_t(got));
    }
    ::close(out[0]);
    int status = 0;
    if (spawned != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0 || text.empty()) {
        return -1;
    }
    return std::strtod(text.c_str(), nullptr) * 1e-9;
}

void runCold(benchmark::State& state, const char* name) {
    for (auto _ : state) {
        const double seconds = timeInAFreshProcess(name);
        if (seconds < 0) {
            state.SkipWithError("the decode in a fresh process failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * GRID_BYTES);
}

} // namespace

BENCHMARK_CAPTURE(run, Png_Read, pngRead)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, StbImage_Load, stbLoad)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, Spng_Decode, spngDecode)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, LibPng_SimplifiedRead, libpngRead)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, LodePng_DecodeFile, lodepngDecodeFile)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runCold, Png_Read_Cold, "Png::read")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runCold, StbImage_Load_Cold, "stb_image")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--cold") == 0) {
        return decodeOnceCold(argv[2]);
    }
    Pixels reference;
    if (!lodepngDecodeFile(&reference)) {
        std::fprintf(stderr, "LodePNG cannot decode %s\n", GRID);
        return 1;
    }
    for (const Decoder& d : DECODERS) {
        Pixels pixels;
        if (!d.decode(&pixels) || pixels != reference) {
            std::fprintf(stderr, "%s does not give LodePNG's pixels for %s\n", d.name, GRID);
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
