/*
 * Checks the built-in font's data on three levels: the descriptor text itself, the values parsed
 * from it, and the pixels of the sheet. The fixture parses the text afresh for each test and then
 * computes the texture coordinates, which need the parsed rectangles and sheet size. The tests
 * also hold the levels against each other, so an edit to the text or the sheet alone is likely to
 * fail here. The pixel tests of the drawing code lean on the same facts: an advance of 10, no
 * kerning, and coverage of 0 or 255.
 */
#include <trefoilknots/text/BuiltInFont.h>
#include <trefoilknots/text/FontDescriptor.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace trefoil;

namespace {

class BuiltInFontTest : public testing::Test {
protected:
    void SetUp() override {
        font.parse(fntCourier20);
        font.computeTexCoords();
    }
    FontDescriptor font;
};

// 95 ids and 96 ids, which gives the 191 that the header promises.
std::set<int16_t> expectedIds() {
    std::set<int16_t> ids;
    for (int id = 32; id <= 126; ++id) {
        ids.insert(static_cast<int16_t>(id));
    }
    for (int id = 160; id <= 255; ++id) {
        ids.insert(static_cast<int16_t>(id));
    }
    return ids;
}

} // namespace

TEST_F(BuiltInFontTest, DescriptorHeaderIsTheProgramsOwn) {
    const std::string text = fntCourier20;
    EXPECT_EQ(text.find('\r'), std::string::npos);
    // Compared byte for byte, the leading newline included; that newline belongs to the text, so
    // the header does not start at "info".
    const std::string header =
        "\n"
        "info face=\"Courier New\" size=20 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 "
        "smooth=0 aa=1 padding=0,0,0,0 spacing=1,1 outline=0\n"
        "common lineHeight=20 base=15 scaleW=256 scaleH=80 pages=1 packed=0 alphaChnl=1 "
        "redChnl=0 greenChnl=0 blueChnl=0\n"
        "page id=0 data=\"bitmapCourier20\"\n"
        "chars count=191\n";
    EXPECT_EQ(text.substr(0, header.size()), header);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    // Everything after the header is char lines, one per glyph, in ascending id order.
    std::size_t start = header.size();
    int lines = 0;
    int previousId = -1;
    // start sits just after a newline on each pass. A last line without its newline fails the
    // assertion instead of being skipped.
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        const std::string line = text.substr(start, end - start);
        int id = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "char id=%d ", &id), 1) << line;
        // Strictly rising ids also rule out duplicates, which a map keyed by id would hide after
        // parsing.
        EXPECT_GT(id, previousId) << line;
        EXPECT_NE(line.find(" xadvance=10 page=0 chnl=15"), std::string::npos) << line;
        previousId = id;
        ++lines;
        start = end + 1;
    }
    EXPECT_EQ(lines, 191);
}

TEST_F(BuiltInFontTest, Metrics) {
    EXPECT_EQ(font.getLineHeight(), 20);
    EXPECT_EQ(font.getBase(), 15);
    EXPECT_EQ(font.getScaleW(), BUILT_IN_SHEET_WIDTH);
    EXPECT_EQ(font.getScaleH(), BUILT_IN_SHEET_HEIGHT);
    EXPECT_EQ(font.getCharCount(), 191);
    EXPECT_EQ(font.getChars().size(), 191u);
    EXPECT_TRUE(font.getKernings().empty());
}

TEST_F(BuiltInFontTest, GlyphIdsAreExactlyPrintableAsciiAndLatin1) {
    std::set<int16_t> ids;
    for (const auto& entry : font.getChars()) {
        ids.insert(entry.first);
    }
    EXPECT_EQ(ids, expectedIds());
}

TEST_F(BuiltInFontTest, EveryGlyphIsMonospacedAndInsideSheetAndLine) {
    for (const auto& [id, g] : font.getChars()) {
        SCOPED_TRACE("glyph " + std::to_string(id));
        EXPECT_EQ(g.xadvance, 10);
        EXPECT_EQ(g.page, 0);
        EXPECT_GE(g.width, 1);
        EXPECT_GE(g.height, 1);
        EXPECT_GE(g.x, 0);
        EXPECT_GE(g.y, 0);
        // The right and bottom edges are exclusive, so x + width may equal 256.
        EXPECT_LE(g.x + g.width, BUILT_IN_SHEET_WIDTH);
        EXPECT_LE(g.y + g.height, BUILT_IN_SHEET_HEIGHT);
        // The ink stays inside the 20-pixel line, so overlay lines never collide.
        EXPECT_GE(g.yoffset, 0);
        EXPECT_LE(g.yoffset + g.height, font.getLineHeight());
    }
}

TEST_F(BuiltInFontTest, RectanglesDoNotOverlapAndOnlyBlanksLackInk) {
    // Holds the id of the glyph that claimed each pixel, or -1 for a free one, so a clash can name
    // both glyphs.
    std::vector<int> owner(BUILT_IN_SHEET_WIDTH * BUILT_IN_SHEET_HEIGHT, -1);
    for (const auto& [id, g] : font.getChars()) {
        SCOPED_TRACE("glyph " + std::to_string(id));
        int ink = 0;
        for (int r = g.y; r < g.y + g.height; ++r) {
            for (int c = g.x; c < g.x + g.width; ++c) {
                const int i = r * BUILT_IN_SHEET_WIDTH + c;
                EXPECT_EQ(owner[i], -1) << "shares pixel " << c << "," << r << " with " << owner[i];
                owner[i] = id;
                ink += bitmapCourier20[i] != 0;
            }
        }
        // The space and the no-break space have a rectangle, as the other glyphs do, but nothing
        // in it.
        if (id == 32 || id == 160) {
            EXPECT_EQ(ink, 0);
        } else {
            EXPECT_GT(ink, 0);
        }
    }
    // No ink outside the rectangles: every sheet pixel that shows belongs to a glyph.
    for (std::size_t i = 0; i < owner.size(); ++i) {
        if (owner[i] == -1) {
            // Stops at the first stray pixel, as thousands could follow.
            ASSERT_EQ(bitmapCourier20[i], 0) << "stray ink at pixel " << i;
        }
    }
}

TEST_F(BuiltInFontTest, BitmapIsCoverageZeroOrFull) {
    // 256 * 80 pixels at one byte each.
    static_assert(sizeof(bitmapCourier20) == 20480);
    int ink = 0;
    for (unsigned char value : bitmapCourier20) {
        ASSERT_TRUE(value == 0 || value == 255) << int(value);
        ink += value == 255;
    }
    EXPECT_GT(ink, 0);
}

TEST_F(BuiltInFontTest, GlyphTexCoordsComeFromItsOwnCharLine) {
    // The newline ties the match to the start of a line, and the space after 65 keeps longer ids
    // from matching.
    const char* line = std::strstr(fntCourier20, "\nchar id=65 ");
    ASSERT_NE(line, nullptr);
    int id = 0, x = 0, y = 0, width = 0, height = 0;
    ASSERT_EQ(std::sscanf(line, "\nchar id=%d x=%d y=%d width=%d height=%d", &id, &x, &y, &width,
                          &height),
              5);
    const FontChar& g = font.getChars().at(65);
    EXPECT_EQ(g.x, x);
    EXPECT_EQ(g.y, y);
    EXPECT_EQ(g.width, width);
    EXPECT_EQ(g.height, height);
    // The comparison is exact, so the expected value multiplies by the reciprocal. 1/80 has no
    // exact float, and dividing by 80 instead could differ in the last bit.
    EXPECT_EQ(g.texLeft, static_cast<float>(x) * (1.0f / 256.0f));
    EXPECT_EQ(g.texTop, static_cast<float>(y) * (1.0f / 80.0f));
    EXPECT_EQ(g.texRight, static_cast<float>(x + width) * (1.0f / 256.0f));
    EXPECT_EQ(g.texBottom, static_cast<float>(y + height) * (1.0f / 80.0f));
}
