// Question: how fast is Png::read on the program's grid texture (4096 x 512, 8-bit RGB) beside
// the other PNG decoders at hand, each reading the same file into 8-bit RGBA in the same
// binary: stb_image, libspng, libpng's simplified API and LodePNG on its own (the codec Png
// wraps, with its own inflate and colour conversion)? Read the ratios Png_Read / each baseline
// from one run. Before timing, every decoder's pixels are checked against LodePNG's.
#include <trefoilknots/image/Png.h>

#include <benchmark/benchmark.h>
#include <lodepng.h>
#include <png.h>
#include <spng.h>
#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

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

} // namespace

BENCHMARK_CAPTURE(run, Png_Read, pngRead)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, StbImage_Load, stbLoad)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, Spng_Decode, spngDecode)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, LibPng_SimplifiedRead, libpngRead)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, LodePng_DecodeFile, lodepngDecodeFile)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    const struct {
        const char* name;
        bool (*decoder)(Pixels*);
    } decoders[] = {{"Png::read", pngRead},
                    {"stb_image", stbLoad},
                    {"libspng", spngDecode},
                    {"libpng", libpngRead}};
    Pixels reference;
    if (!lodepngDecodeFile(&reference)) {
        std::fprintf(stderr, "LodePNG cannot decode %s\n", GRID);
        return 1;
    }
    for (const auto& d : decoders) {
        Pixels pixels;
        if (!d.decoder(&pixels) || pixels != reference) {
            std::fprintf(stderr, "%s does not give LodePNG's pixels for %s\n", d.name, GRID);
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
