#include "tests/image/PngSamples.h"

#include <cstdlib>
#include <cstring>

namespace trefoil {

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

Bytes PngSamples::zlib(const Bytes& bytes) {
    unsigned char* z = nullptr;
    std::size_t zSize = 0;
    const unsigned error = lodepng_zlib_compress(&z, &zSize, bytes.data(), bytes.size(),
                                                 &lodepng_default_compress_settings);
    Bytes stream;
    if (!error) {
        stream.assign(z, z + zSize);
    }
    std::free(z);
    return stream;
}

Bytes PngSamples::withPixelStream(unsigned width, unsigned height, LodePNGColorType type,
                                  unsigned bitDepth, const Bytes& zlibStream) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    putBigEndian(ihdr, width);
    putBigEndian(ihdr, height);
    // Deflate, no filter, no interlace.
    ihdr.insert(ihdr.end(),
                {static_cast<unsigned char>(bitDepth), static_cast<unsigned char>(type), 0, 0, 0});
    for (const Bytes& c : {chunk("IHDR", ihdr), chunk("IDAT", zlibStream), chunk("IEND", {})}) {
        out.insert(out.end(), c.begin(), c.end());
    }
    return out;
}

Bytes PngSamples::headerOnly(unsigned width, unsigned height, LodePNGColorType type,
                             unsigned bitDepth) {
    return withPixelStream(width, height, type, bitDepth, zlib({0}));
}

Bytes PngSamples::afterHeader(const Bytes& file, const Bytes& chunk) {
    const std::size_t headerEnd = 8 + 25; // signature, then IHDR's 13 bytes in a chunk
    Bytes out = file;
    if (out.size() >= headerEnd) {
        out.insert(out.begin() + headerEnd, chunk.begin(), chunk.end());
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

    // Our one size limit, 256 MiB of RGBA, checked on the header: any shape within it passes,
    // one row more is refused, and the file's own bit depth does not count.
    ok("16385 wide", encodeRgba(Bytes(16385 * 4, 9), 16385, 1), 16385, 1, Bytes(16385 * 4, 9));
    ok("16385 high", encodeRgba(Bytes(16385 * 4, 9), 1, 16385), 1, 16385, Bytes(16385 * 4, 9));
    // The largest accepted header gets past the limit to the codec, which then finds the tiny
    // pixel stream too short for it.
    fails("16384 x 4096, header only", headerOnly(16384, 4096), 91);
    fails("16384 x 4097", headerOnly(16384, 4097), 1000);
    fails("8192 x 8193", headerOnly(8192, 8193), 1000);
    fails("16000 x 16000", headerOnly(16000, 16000), 1000);
    fails("16384 x 16384 1-bit grey", headerOnly(16384, 16384, LCT_GREY, 1), 1000);
    // Its RGBA bytes, 2^64, wrap to 0 in 64-bit arithmetic.
    fails("2^31 x 2^31", headerOnly(1u << 31, 1u << 31), 1000);
    // Any shape up to the limit, none past it: one row or one column, to the pixel; products
    // whose pixels (2^32) or bytes (2^32, 2^34) wrap to 0 in 32 bits; sizes in between.
    fails("2^26 x 1, header only", headerOnly(1u << 26, 1), 91);
    fails("1 x 2^26, header only", headerOnly(1, 1u << 26), 91);
    fails("2^26 + 1 x 1", headerOnly((1u << 26) + 1, 1), 1000);
    fails("1 x 2^26 + 1", headerOnly(1, (1u << 26) + 1), 1000);
    fails("2^30 x 1: 2^32 bytes", headerOnly(1u << 30, 1), 1000);
    fails("1 x 2^30: 2^32 bytes", headerOnly(1, 1u << 30), 1000);
    fails("65536 x 65536: 2^32 pixels", headerOnly(65536, 65536), 1000);
    fails("2^31 - 1 x 2^31 - 1", headerOnly((1u << 31) - 1, (1u << 31) - 1), 1000);
    fails("12000 x 5000, header only", headerOnly(12000, 5000), 91);
    fails("9000 x 8000", headerOnly(9000, 8000), 1000);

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
    ok("unknown ancillary chunk", afterHeader(good, chunk("quIt", {1, 2, 3})), 32, 32,
       noise(32 * 32 * 4, 11));
    fails("unknown critical chunk", afterHeader(good, chunk("QUIT", {1, 2, 3})), 69);

    // The pixel stream must inflate to exactly the filtered rows the header implies: 2 rows of
    // a filter byte and 3 x 3 bytes of RGB here.
    const Bytes rows = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    ok("hand-made pixel stream", withPixelStream(3, 2, LCT_RGB, 8, zlib(rows)), 3, 2,
       {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 9, 8, 7, 255, 15, 13, 11, 255, 18, 15, 12, 255});
    fails("pixel stream one byte short",
          withPixelStream(3, 2, LCT_RGB, 8, zlib(Bytes(rows.begin(), rows.end() - 1))), 91);
    Bytes longer = rows;
    longer.push_back(0);
    fails("pixel stream one byte long", withPixelStream(3, 2, LCT_RGB, 8, zlib(longer)), 91);
    fails("pixel stream a megabyte long", withPixelStream(1, 1, LCT_RGBA, 8, zlib(Bytes(1 << 20))),
          91);
    // A broken stream gets LodePNG's own number for what is wrong with it.
    fails("empty pixel stream", withPixelStream(3, 2, LCT_RGB, 8, {}), 53); // no zlib header
    Bytes badAdler = zlib(rows);
    badAdler.back() ^= 1;
    fails("bad Adler-32", withPixelStream(3, 2, LCT_RGB, 8, badAdler), 58);
    Bytes badBlock = zlib(rows);
    badBlock[2] = 0xFF; // block type 3, which does not exist
    fails("invalid deflate block", withPixelStream(3, 2, LCT_RGB, 8, badBlock), 20);

    // Text and colour-profile chunks are compressed too. Text is never inflated, so a broken
    // stream in it goes unnoticed; a colour profile is inflated (apart from the pixels) and
    // checked.
    const std::string comment = "made for the decoder's tests";
    Bytes zText = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
    const Bytes zComment = zlib(Bytes(comment.begin(), comment.end()));
    zText.insert(zText.end(), zComment.begin(), zComment.end());
    Bytes iccp = {'p', 'r', 'o', 'f', 'i', 'l', 'e', 0, 0};
    const Bytes zProfile = zlib(noise(300, 5));
    iccp.insert(iccp.end(), zProfile.begin(), zProfile.end());
    ok("compressed text and profile",
       afterHeader(afterHeader(good, chunk("zTXt", zText)), chunk("iCCP", iccp)), 32, 32,
       noise(32 * 32 * 4, 11));
    Bytes badText = zText;
    badText[11] = 0xFF; // block type 3 in the text's stream
    ok("corrupt compressed text", afterHeader(good, chunk("zTXt", badText)), 32, 32,
       noise(32 * 32 * 4, 11));
    Bytes badProfile = iccp;
    badProfile[11] = 0xFF;
    fails("corrupt colour profile", afterHeader(good, chunk("iCCP", badProfile)), 20);
    return cases;
}

} // namespace trefoil
