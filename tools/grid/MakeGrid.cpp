// make_grid OUTPUT [WIDTH HEIGHT]
// Draws the grid texture of the textured knot and writes it as an RGBA PNG (4096 x 512 by
// default). The long side runs along the tube, the short side around it.
//
// What it is for: on the knot the picture has to show which way the texture runs and where it
// wraps. So every 64 x 64 cell is labelled with its column number and row letter (mirrored or
// upside-down labels show a flipped coordinate), the colour walks through the hues from red
// along the tube without returning to red (the jump marks the seam along the tube), the cells
// form a light/dark checker (the stretching shows), and the first column and the first row are
// edged with strong bars (the seams are easy to find).
#include <trefoilknots/files/SafeFileWriter.h>
#include <trefoilknots/image/Png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace trefoil;

namespace {

constexpr int CELL = 64;
constexpr int FINE = 16;
constexpr int GLYPH_SCALE = 4;
constexpr int ARROW_SCALE = 3;

struct Rgb {
    unsigned char r, g, b;
};

// A 3 x 5 pixel font of our own: digits and the row letters A to H.
// Each row is a bit pattern read from its most significant bit.
constexpr unsigned char GLYPHS[][5] = {
    {7, 5, 5, 5, 7}, // 0
    {2, 6, 2, 2, 7}, // 1
    {7, 1, 7, 4, 7}, // 2
    {7, 1, 3, 1, 7}, // 3
    {5, 5, 7, 1, 1}, // 4
    {7, 4, 7, 1, 7}, // 5
    {7, 4, 7, 5, 7}, // 6
    {7, 1, 2, 2, 2}, // 7
    {7, 5, 7, 5, 7}, // 8
    {7, 5, 7, 1, 7}, // 9
    {2, 5, 7, 5, 5}, // A
    {6, 5, 6, 5, 6}, // B
    {3, 4, 4, 4, 3}, // C
    {6, 5, 5, 5, 6}, // D
    {7, 4, 6, 4, 7}, // E
    {7, 4, 6, 4, 4}, // F
    {3, 4, 5, 5, 3}, // G
    {5, 5, 7, 5, 5}, // H
};
constexpr int LETTER_A = 10;
// Points towards growing s (to the right in the image), 9 x 7.
constexpr unsigned short ARROW[7] = {0x010, 0x018, 0x01C, 0x1FE, 0x01C, 0x018, 0x010};

class Canvas {
public:
    Canvas(int w, int h) : width(w), height(h), pixels(std::size_t(w) * h * 4, 255) {}

    void set(int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return;
        }
        unsigned char* p = &pixels[(std::size_t(y) * width + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = 255;
    }

    void fill(int x0, int y0, int w, int h, Rgb c) {
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                set(x, y, c);
            }
        }
    }

    template <typename Row>
    void pattern(int x0, int y0, const Row* rows, int rowCount, int bits, int scale, Rgb c) {
        for (int row = 0; row < rowCount; ++row) {
            for (int bit = 0; bit < bits; ++bit) {
                if (rows[row] & (1u << (bits - 1 - bit))) {
                    fill(x0 + bit * scale, y0 + row * scale, scale, scale, c);
                }
            }
        }
    }

    // Returns the x after the glyph and its gap.
    int glyph(int x0, int y0, int index, Rgb c) {
        pattern(x0, y0, GLYPHS[index], 5, 3, GLYPH_SCALE, c);
        return x0 + 4 * GLYPH_SCALE;
    }

    const int width;
    const int height;
    std::vector<unsigned char> pixels;
};

Rgb fromHsv(float hueDegrees, float saturation, float value) {
    const float c = value * saturation;
    const float h = hueDegrees / 60.0f;
    const float x = c * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f));
    float r = 0, g = 0, b = 0;
    if (h < 1) {
        r = c, g = x;
    } else if (h < 2) {
        r = x, g = c;
    } else if (h < 3) {
        g = c, b = x;
    } else if (h < 4) {
        g = x, b = c;
    } else if (h < 5) {
        r = x, b = c;
    } else {
        r = c, b = x;
    }
    const float m = value - c;
    auto byte = [](float v) { return static_cast<unsigned char>(std::lround(v * 255.0f)); };
    return {byte(r + m), byte(g + m), byte(b + m)};
}

Rgb darker(Rgb c, float factor) {
    auto scale = [factor](unsigned char v) {
        return static_cast<unsigned char>(std::lround(v * factor));
    };
    return {scale(c.r), scale(c.g), scale(c.b)};
}

void draw(Canvas& canvas) {
    const int columns = (canvas.width + CELL - 1) / CELL;
    const int rows = (canvas.height + CELL - 1) / CELL;
    const Rgb ink{30, 30, 40};
    const Rgb majorLine{40, 40, 50};

    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Red at the start of the tube, round to violet at its end: no hue repeats.
            const float hue = 300.0f * column / std::max(1, columns - 1);
            const bool dark = (row + column) % 2 == 1;
            const Rgb base = fromHsv(hue, dark ? 0.45f : 0.30f, dark ? 0.85f : 0.98f);
            const Rgb fine = darker(base, 0.72f);
            const int x0 = column * CELL;
            const int y0 = row * CELL;
            for (int y = y0; y < y0 + CELL; ++y) {
                for (int x = x0; x < x0 + CELL; ++x) {
                    const bool onFine = (x % FINE == 0) || (y % FINE == 0);
                    canvas.set(x, y, onFine ? fine : base);
                }
            }
            // Labels: column number, then row letter, in the top left of the cell; the arrow
            // along s below them, each on a plate of the plain cell colour so that the fine lines
            // do not cut through the glyphs.
            const int labelWidth = (column >= 10 ? 3 : 2) * 4 * GLYPH_SCALE + 2 - GLYPH_SCALE;
            canvas.fill(x0 + 5, y0 + 5, labelWidth + 6, 5 * GLYPH_SCALE + 6, base);
            canvas.fill(x0 + 5, y0 + 5 + 6 * GLYPH_SCALE, 9 * ARROW_SCALE + 6, 7 * ARROW_SCALE + 6,
                        base);
            int x = x0 + 8;
            const int y = y0 + 8;
            if (column >= 10) {
                x = canvas.glyph(x, y, column / 10 % 10, ink);
            }
            x = canvas.glyph(x, y, column % 10, ink);
            canvas.glyph(x + 2, y, LETTER_A + row % 8, ink);
            canvas.pattern(x0 + 8, y0 + 8 + 6 * GLYPH_SCALE, ARROW, 7, 9, ARROW_SCALE, ink);
        }
    }
    // Major lines two pixels wide, centred on the cell borders (so they tile across the seam).
    for (int x = 0; x < canvas.width; x += CELL) {
        canvas.fill(x - 1, 0, 2, canvas.height, majorLine);
    }
    canvas.fill(canvas.width - 1, 0, 1, canvas.height, majorLine);
    for (int y = 0; y < canvas.height; y += CELL) {
        canvas.fill(0, y - 1, canvas.width, 2, majorLine);
    }
    canvas.fill(0, canvas.height - 1, canvas.width, 1, majorLine);
    // Seam markers: a red bar at the start of s, a yellow one at the start of t.
    canvas.fill(1, 0, 4, canvas.height, {220, 20, 20});
    canvas.fill(0, 1, canvas.width, 4, {240, 200, 0});
}

} // namespace

int main(int argc, char** argv) {
    // Over `ulimit -f` the save then fails with a reason instead of killing us half-way.
    SafeFileWriter::ignoreFileSizeSignal();
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s OUTPUT.png [WIDTH HEIGHT]\n", argv[0]);
        return 2;
    }
    int width = 4096;
    int height = 512;
    if (argc == 4) {
        width = std::atoi(argv[2]);
        height = std::atoi(argv[3]);
        if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
            std::fprintf(stderr, "%s: size out of range\n", argv[0]);
            return 2;
        }
    }
    Canvas canvas(width, height);
    draw(canvas);
    Png png;
    if (!png.save(argv[1], width, height, 4, canvas.pixels.data())) {
        if (png.getFileError().empty()) {
            std::fprintf(stderr, "%s: %s\n", argv[0], png.getErrorMessage().c_str());
        } else {
            std::fprintf(stderr, "%s: %s (%s)\n", argv[0], png.getErrorMessage().c_str(),
                         png.getFileError().c_str());
        }
        return 1;
    }
    return 0;
}
