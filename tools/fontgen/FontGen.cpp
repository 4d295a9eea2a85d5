// fontgen: renders the built-in font's glyph sheet and descriptor from a TrueType font.
//
//   fontgen FONT.ttf OUTPUT.cpp [SHEET.pgm]
//
// Renders ids 32-126 and 160-255 (Latin-1, the same code points in Unicode) at 16 pixels in
// monochrome, trims each bitmap to its ink, packs the rectangles into a 256 x 80 sheet and
// writes fntCourier20 and bitmapCourier20 as C++ source. The optional PGM is the sheet for
// looking at. Exits non-zero, writing nothing, if any glyph breaks the layout the overlay
// relies on (advance 10, ink inside the 20-pixel line) or the glyphs do not fit.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int SHEET_WIDTH = 256;
constexpr int SHEET_HEIGHT = 80;
constexpr int PIXEL_SIZE = 16;
constexpr int LINE_HEIGHT = 20;
constexpr int BASE = 15;
constexpr int ADVANCE = 10;

struct Glyph {
    int id = 0;
    int width = 0;
    int height = 0;
    int xoffset = 0;
    int yoffset = 0;
    std::vector<unsigned char> ink; // width x height, 0 or 255, top row first
    int x = 0;                      // place in the sheet, set by the packer
    int y = 0;
};

bool renderGlyph(FT_Face face, int id, Glyph& glyph) {
    if (FT_Load_Char(face, static_cast<FT_ULong>(id), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO)) {
        std::cerr << "glyph " << id << ": FreeType cannot render it\n";
        return false;
    }
    const FT_GlyphSlot slot = face->glyph;
    if (slot->advance.x != ADVANCE * 64) {
        std::cerr << "glyph " << id << ": advance " << slot->advance.x / 64.0 << ", not " << ADVANCE
                  << "\n";
        return false;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    const int rows = static_cast<int>(bitmap.rows);
    const int cols = static_cast<int>(bitmap.width);
    auto inked = [&](int r, int c) {
        const unsigned char byte = bitmap.buffer[r * bitmap.pitch + c / 8];
        return (byte & (0x80 >> (c % 8))) != 0;
    };
    // The ink's bounding box; FreeType's box can carry blank rows or columns.
    int top = rows, bottom = -1, left = cols, right = -1;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (inked(r, c)) {
                top = std::min(top, r);
                bottom = std::max(bottom, r);
                left = std::min(left, c);
                right = std::max(right, c);
            }
        }
    }
    glyph.id = id;
    if (bottom < 0) {
        // No ink (the spaces): one empty pixel, so the rectangle is a real one in the sheet.
        glyph.width = 1;
        glyph.height = 1;
        glyph.xoffset = 0;
        glyph.yoffset = BASE;
        glyph.ink.assign(1, 0);
        return true;
    }
    glyph.width = right - left + 1;
    glyph.height = bottom - top + 1;
    glyph.xoffset = slot->bitmap_left + left;
    glyph.yoffset = BASE - slot->bitmap_top + top;
    if (glyph.yoffset < 0 || glyph.yoffset + glyph.height > LINE_HEIGHT || glyph.xoffset < -1 ||
        glyph.xoffset + glyph.width > ADVANCE + 1) {
        std::cerr << "glyph " << id << ": ink outside the text line\n";
        return false;
    }
    glyph.ink.resize(static_cast<size_t>(glyph.width * glyph.height));
    for (int r = 0; r < glyph.height; ++r) {
        for (int c = 0; c < glyph.width; ++c) {
            glyph.ink[static_cast<size_t>(r * glyph.width + c)] =
                inked(top + r, left + c) ? 255 : 0;
        }
    }
    return true;
}

// Skyline packing, tallest glyphs first: each glyph goes where its top lands highest, leftmost
// on ties. A glyph is packed as if it were gap pixels wider and taller, in a sheet that much
// larger, so the gaps lie between glyphs and never past the sheet's right or bottom edge.
bool pack(std::vector<Glyph>& glyphs, int gapX, int gapY) {
    std::vector<Glyph*> order;
    for (Glyph& g : glyphs) {
        order.push_back(&g);
    }
    std::stable_sort(order.begin(), order.end(), [](const Glyph* a, const Glyph* b) {
        return a->height != b->height ? a->height > b->height : a->width > b->width;
    });
    const int width = SHEET_WIDTH + gapX;
    const int height = SHEET_HEIGHT + gapY;
    std::vector<int> skyline(static_cast<size_t>(width), 0);
    for (Glyph* g : order) {
        const int w = g->width + gapX;
        const int h = g->height + gapY;
        int bestX = -1, bestY = height;
        for (int x = 0; x + w <= width; ++x) {
            const int y = *std::max_element(skyline.begin() + x, skyline.begin() + x + w);
            if (y < bestY) {
                bestX = x;
                bestY = y;
            }
        }
        if (bestX < 0 || bestY + h > height) {
            return false;
        }
        g->x = bestX;
        g->y = bestY;
        std::fill(skyline.begin() + bestX, skyline.begin() + bestX + w, bestY + h);
    }
    return true;
}

std::string quoted(const std::string& line) {
    std::string out = "\"";
    for (char c : line) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\\n\"";
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: fontgen FONT.ttf OUTPUT.cpp [SHEET.pgm]\n";
        return 2;
    }
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) || FT_New_Face(library, argv[1], 0, &face) ||
        FT_Set_Pixel_Sizes(face, 0, PIXEL_SIZE)) {
        std::cerr << "cannot open " << argv[1] << " at " << PIXEL_SIZE << " pixels\n";
        return 1;
    }
    std::vector<Glyph> glyphs;
    for (int id = 32; id <= 255; ++id) {
        if (id > 126 && id < 160) {
            continue;
        }
        Glyph glyph;
        if (!renderGlyph(face, id, glyph)) {
            return 1;
        }
        glyphs.push_back(glyph);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    // Gaps keep scaled-down text from blending neighbours; take the most that still fits.
    const int gaps[][2] = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};
    bool packed = false;
    for (const auto& gap : gaps) {
        if (pack(glyphs, gap[0], gap[1])) {
            std::cerr << "packed with a gap of " << gap[0] << " column(s) and " << gap[1]
                      << " row(s)\n";
            packed = true;
            break;
        }
    }
    if (!packed) {
        std::cerr << "the glyphs do not fit into " << SHEET_WIDTH << " x " << SHEET_HEIGHT << "\n";
        return 1;
    }

    std::vector<unsigned char> sheet(SHEET_WIDTH * SHEET_HEIGHT, 0);
    for (const Glyph& g : glyphs) {
        for (int r = 0; r < g.height; ++r) {
            for (int c = 0; c < g.width; ++c) {
                sheet[static_cast<size_t>((g.y + r) * SHEET_WIDTH + g.x + c)] =
                    g.ink[static_cast<size_t>(r * g.width + c)];
            }
        }
    }

    std::vector<std::string> lines = {
        "",
        "info face=\"Courier New\" size=20 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 "
        "smooth=0 aa=1 padding=0,0,0,0 spacing=1,1 outline=0",
        "common lineHeight=20 base=15 scaleW=256 scaleH=80 pages=1 packed=0 alphaChnl=1 "
        "redChnl=0 greenChnl=0 blueChnl=0",
        "page id=0 data=\"bitmapCourier20\"",
        "chars count=" + std::to_string(glyphs.size()),
    };
    for (const Glyph& g : glyphs) {
        std::ostringstream line;
        line << "char id=" << g.id << " x=" << g.x << " y=" << g.y << " width=" << g.width
             << " height=" << g.height << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset
             << " xadvance=" << ADVANCE << " page=0 chnl=15";
        lines.push_back(line.str());
    }

    std::ostringstream out;
    out << "// Generated by tools/fontgen from Liberation Mono Regular at " << PIXEL_SIZE
        << " pixels, monochrome.\n"
           "// The font is under the SIL Open Font License 1.1: text/LiberationMono-LICENSE.txt.\n"
           "// Do not edit; tools/fontgen/README.md says how to regenerate.\n\n"
           "#include <trefoilknots/text/BuiltInFont.h>\n\n"
           "namespace trefoil {\n\n"
           "const char fntCourier20[] =\n";
    for (size_t i = 0; i < lines.size(); ++i) {
        out << "    " << quoted(lines[i]) << (i + 1 == lines.size() ? ";\n\n" : "\n");
    }
    out << "const unsigned char bitmapCourier20[" << SHEET_WIDTH * SHEET_HEIGHT << "] = {\n";
    for (int row = 0; row < SHEET_HEIGHT; ++row) {
        for (int col = 0; col < SHEET_WIDTH; col += 16) {
            out << "   ";
            for (int k = 0; k < 16; ++k) {
                out << ' '
                    << static_cast<int>(sheet[static_cast<size_t>(row * SHEET_WIDTH + col + k)])
                    << ',';
            }
            out << "\n";
        }
    }
    out << "};\n\n} // namespace trefoil\n";

    std::ofstream file(argv[2], std::ios::binary);
    file << out.str();
    if (!file) {
        std::cerr << "cannot write " << argv[2] << "\n";
        return 1;
    }
    if (argc == 4) {
        std::ofstream pgm(argv[3], std::ios::binary);
        pgm << "P5\n" << SHEET_WIDTH << " " << SHEET_HEIGHT << "\n255\n";
        pgm.write(reinterpret_cast<const char*>(sheet.data()),
                  static_cast<std::streamsize>(sheet.size()));
        if (!pgm) {
            std::cerr << "cannot write " << argv[3] << "\n";
            return 1;
        }
    }
    return 0;
}
