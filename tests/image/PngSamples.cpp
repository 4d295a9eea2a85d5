#include "tests/image/PngSamples.h"

#include <cstdlib>
#include <cstring>

namespace {

using Bytes = PngSamples::Bytes;

void putBigEndian(Bytes& out, unsigned value) {
    out.push_back(static_cast<unsigned char>(value >> 24));
    out.push_back(static_cast<unsigned char>(value >> 16));
    out.push_back(static_cast<unsigned char>(value >> 8));
    out.push_back(static_cast<unsigned char>(value));
}

const char* const NO_ERROR_TEXT = "No error.";

} // namespace

PngSamples::Bytes PngSamples::noise(std::size_t count, unsigned seed) {
    Bytes out(count);
    for (auto& b : out) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<unsigned char>(seed >> 16);
    }
    return out;
}

Bytes PngSamples::encode(const Bytes& raw, unsigned width, unsigned height, LodePNGColorType type,
                         unsigned bitDepth, bool interlaced, const Palette* palette,
                         const unsigned* key) {
    LodePNGState state;
    lodepng_state_init(&state);
    state.encoder.auto_convert = 0;
    state.info_png.interlace_method = interlaced ? 1 : 0;
    for (LodePNGColorMode* mode : {&state.info_raw, &state.info_png.color}) {
        mode->colortype = type;
        mode->bitdepth = bitDepth;
        if (palette) {
            for (std::size_t i = 0; i + 3 < palette->rgba.size(); i += 4) {
                lodepng_palette_add(mode, palette->rgba[i], palette->rgba[i + 1],
                                    palette->rgba[i + 2], palette->rgba[i + 3]);
            }
        }
        if (key) {
            mode->key_defined = 1;
            mode->key_r = key[0];
            mode->key_g = key[1];
            mode->key_b = key[2];
        }
    }
    unsigned char* out = nullptr;
    std::size_t size = 0;
    const unsigned error = lodepng_encode(&out, &size, raw.data(), width, height, &state);
    lodepng_state_cleanup(&state);
    Bytes bytes;
    if (!error) {
        bytes.assign(out, out + size);
    }
    std::free(out);
    return bytes; // empty on failure: the test using it then fails loudly
}

Bytes PngSamples::encodeRgba(const Bytes& rgba, unsigned width, unsigned height) {
    return encode(rgba, width, height, LCT_RGBA, 8);
}

Bytes PngSamples::chunk(const char* type, const Bytes& data) {
    Bytes out;
    putBigEndian(out, static_cast<unsigned>(data.size()));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian(out, lodepng_crc32(out.data() + 4, data.size() + 4));
    return out;
}

Bytes PngSamples::headerOnly(unsigned width, unsigned height) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    putBigEndian(ihdr, width);
    putBigEndian(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, deflate, no filter, no interlace
    const Bytes one = {0};
    unsigned char* z = nullptr;
    std::size_t zSize = 0;
    lodepng_zlib_compress(&z, &zSize, one.data(), one.size(), &lodepng_default_compress_settings);
    const Bytes idat(z, z + zSize);
    std::free(z);
    for (const Bytes& c : {chunk("IHDR", ihdr), chunk("IDAT", idat), chunk("IEND", {})}) {
        out.insert(out.end(), c.begin(), c.end());
    }
    return out;
}

std::string PngSamples::decodeFailure(unsigned code) {
    return "Failed to decode PNG file [code:" + std::to_string(code) + "].";
}

std::vector<PngSamples::DecodeCase> PngSamples::decodeCases() {
    std::vector<DecodeCase> cases;
    auto ok = [&](std::string name, Bytes bytes, int w, int h, Bytes rgba) {
        cases.push_back({std::move(name), std::move(bytes), NO_ERROR_TEXT, w, h, std::move(rgba)});
    };
    auto fails = [&](std::string name, Bytes bytes, unsigned code) {
        cases.push_back({std::move(name), std::move(bytes), decodeFailure(code), 0, 0, {}});
    };

    ok("grey8", encode({10, 200}, 2, 1, LCT_GREY, 8), 2, 1, {10, 10, 10, 255, 200, 200, 200, 255});
    ok("grey1", encode({0xB0}, 4, 1, LCT_GREY, 1), 4, 1,
       {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255});
    // 2-bit and 4-bit samples scale to the full 8-bit range.
    ok("grey2", encode({0x1B}, 4, 1, LCT_GREY, 2), 4, 1,
       {0, 0, 0, 255, 85, 85, 85, 255, 170, 170, 170, 255, 255, 255, 255, 255});
    ok("grey4", encode({0x07, 0xF0}, 3, 1, LCT_GREY, 4), 3, 1,
       {0, 0, 0, 255, 119, 119, 119, 255, 255, 255, 255, 255});
    ok("grey16", encode({0x12, 0x34, 0xAB, 0xCD}, 2, 1, LCT_GREY, 16), 2, 1,
       {0x12, 0x12, 0x12, 255, 0xAB, 0xAB, 0xAB, 255});
    const unsigned greyKey[3] = {10, 10, 10};
    ok("grey8 with tRNS", encode({10, 200}, 2, 1, LCT_GREY, 8, false, nullptr, greyKey), 2, 1,
       {10, 10, 10, 0, 200, 200, 200, 255});
    ok("grey+alpha8", encode({50, 128, 250, 0}, 2, 1, LCT_GREY_ALPHA, 8), 2, 1,
       {50, 50, 50, 128, 250, 250, 250, 0});
    ok("grey+alpha16", encode({0x50, 1, 0x80, 2}, 1, 1, LCT_GREY_ALPHA, 16), 1, 1,
       {0x50, 0x50, 0x50, 0x80});
    const Palette opaque{{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255}};
    ok("palette8", encode({2, 0, 1}, 3, 1, LCT_PALETTE, 8, false, &opaque), 3, 1,
       {0, 0, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255});
    const Palette translucent{{255, 0, 0, 0, 0, 255, 0, 128, 0, 0, 255, 255}};
    ok("palette8 with tRNS", encode({2, 0, 1}, 3, 1, LCT_PALETTE, 8, false, &translucent), 3, 1,
       {0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 128});
    ok("palette4 with tRNS", encode({0x21, 0x00}, 3, 1, LCT_PALETTE, 4, false, &translucent), 3, 1,
       {0, 0, 255, 255, 0, 255, 0, 128, 255, 0, 0, 0});
    ok("rgb8", encode({1, 2, 3, 4, 5, 6}, 2, 1, LCT_RGB, 8), 2, 1, {1, 2, 3, 255, 4, 5, 6, 255});
    const unsigned rgbKey[3] = {1, 2, 3};
    ok("rgb8 with tRNS", encode({1, 2, 3, 4, 5, 6}, 2, 1, LCT_RGB, 8, false, nullptr, rgbKey), 2, 1,
       {1, 2, 3, 0, 4, 5, 6, 255});
    ok("rgb16", encode({0x11, 0x22, 0x33, 0x44, 0x55, 0x66}, 1, 1, LCT_RGB, 16), 1, 1,
       {0x11, 0x33, 0x55, 255});
    ok("rgba16", encode({0x11, 0, 0x22, 0, 0x33, 0, 0x44, 0xFF}, 1, 1, LCT_RGBA, 16), 1, 1,
       {0x11, 0x22, 0x33, 0x44});
    // Two rows, so that a flipped image would show.
    ok("rgba8 two rows", encodeRgba({1, 2, 3, 4, 5, 6, 7, 8}, 1, 2), 1, 2,
       {1, 2, 3, 4, 5, 6, 7, 8});
    // Adam7 needs at least 8 x 8 pixels to use all seven passes; 9 x 9 makes them uneven.
    const Bytes adam = noise(9 * 9 * 4, 7);
    ok("interlaced rgba8", encode(adam, 9, 9, LCT_RGBA, 8, true), 9, 9, adam);
    const Bytes adamGrey = noise(11 * 10, 3);
    Bytes adamGreyRgba;
    for (unsigned char g : adamGrey) {
        adamGreyRgba.insert(adamGreyRgba.end(), {g, g, g, 255});
    }
    ok("interlaced grey8", encode(adamGrey, 11, 10, LCT_GREY, 8, true), 11, 10, adamGreyRgba);

    // Our own size limits, checked on the header: the edges pass, one pixel more is refused.
    ok("16384 wide", encodeRgba(Bytes(16384 * 4, 9), 16384, 1), 16384, 1, {});
    ok("16384 high", encodeRgba(Bytes(16384 * 4, 9), 1, 16384), 1, 16384, {});
    fails("16385 wide", headerOnly(16385, 1), 1000);
    fails("16385 high", headerOnly(1, 16385), 1000);
    fails("16000 x 16000", headerOnly(16000, 16000), 1000);
    // Within both dimension limits, one row over 256 MiB of RGBA.
    fails("8192 x 8193", headerOnly(8192, 8193), 1000);

    // The codec's own numbers.
    const Bytes good = encodeRgba(noise(32 * 32 * 4, 11), 32, 32);
    Bytes text(64, 'x');
    std::memcpy(text.data(), "This is a text file, not a PNG image.", 38);
    fails("not a PNG", text, 28); // wrong signature
    Bytes badSignature = good;
    badSignature[1] = 'Q';
    fails("bad signature", badSignature, 28);
    fails("truncated header", Bytes(good.begin(), good.begin() + 20), 27); // too small for IHDR
    // Cut inside IDAT, the codec inflates what there is and misses the end of the stream.
    fails("truncated in IDAT", Bytes(good.begin(), good.begin() + good.size() / 2), 64);
    fails("truncated after IHDR", Bytes(good.begin(), good.begin() + 40), 30); // chunk cut off
    fails("no IEND", Bytes(good.begin(), good.end() - 12), 30);
    Bytes badHeaderCrc = good;
    badHeaderCrc[29] ^= 1; // first CRC byte of IHDR
    fails("bad IHDR CRC", badHeaderCrc, 57);
    Bytes badDataCrc = good;
    badDataCrc[good.size() - 13] ^= 1; // last CRC byte of IDAT, just before IEND
    fails("bad IDAT CRC", badDataCrc, 57);
    fails("zero width", headerOnly(0, 4), 93);
    // Ancillary chunks the codec does not know are skipped; an unknown critical one is not.
    Bytes withChunk(good.begin(), good.begin() + 33);
    const Bytes privateChunk = chunk("quIt", {1, 2, 3});
    withChunk.insert(withChunk.end(), privateChunk.begin(), privateChunk.end());
    withChunk.insert(withChunk.end(), good.begin() + 33, good.end());
    ok("unknown ancillary chunk", withChunk, 32, 32, noise(32 * 32 * 4, 11));
    Bytes withCritical(good.begin(), good.begin() + 33);
    const Bytes criticalChunk = chunk("QUIT", {1, 2, 3});
    withCritical.insert(withCritical.end(), criticalChunk.begin(), criticalChunk.end());
    withCritical.insert(withCritical.end(), good.begin() + 33, good.end());
    fails("unknown critical chunk", withCritical, 69);
    return cases;
}
