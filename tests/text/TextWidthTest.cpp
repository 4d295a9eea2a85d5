#include <trefoilknots/text/BuiltInFont.h>
#include <trefoilknots/text/FontDescriptor.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

using namespace trefoil;

// Widths need no GL: they come from the parsed tables alone. (That BitmapFont measures at its
// own horizontal scale is tested with the renderer.)

TEST(TextWidthTest, NothingLoadedMeasuresZero) {
    FontDescriptor font;
    const char* const texts[] = {"", "Hello", "\xE9\xFF", nullptr};
    for (const char* text : texts) {
        EXPECT_EQ(font.textWidth(text, 1.0f), 0);
    }
}

TEST(TextWidthTest, BuiltInFontAdvancesTenPerGlyph) {
    FontDescriptor font;
    font.parse(fntCourier20);
    std::string printable;
    for (int c = 32; c <= 126; ++c) {
        printable += static_cast<char>(c);
    }
    std::string latin1;
    for (int c = 160; c <= 255; ++c) {
        latin1 += static_cast<char>(c);
    }
    struct Case {
        std::string text;
        int width;
    };
    const Case cases[] = {
        {"", 0},
        {"A", 10},
        {printable, 950},
        {latin1, 960},  // bytes 160-255 are glyphs, not negative ids
        {"ab\ncd", 40}, // a line feed has no glyph: no advance, no line break
        {"\x01\x7F\x80\x9F", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(font.textWidth(c.text.c_str(), 1.0f), c.width);
    }
}

TEST(TextWidthTest, ScaleRoundsHalfUp) {
    FontDescriptor font;
    font.parse(fntCourier20);
    EXPECT_EQ(font.textWidth("abc", 1.5f), 45);   // 30 * 1.5 + 0.5 = 45.5, truncated
    EXPECT_EQ(font.textWidth("abc", 1.25f), 38);  // 37.5 + 0.5
    EXPECT_EQ(font.textWidth("abc", -1.0f), -29); // -30 + 0.5 truncates toward zero
    EXPECT_EQ(font.textWidth("abc", NAN), 0);
    EXPECT_EQ(font.textWidth("abc", 1e30f), INT_MAX);
    EXPECT_EQ(font.textWidth("abc", -1e30f), INT_MIN);
}

TEST(TextWidthTest, KerningAndMissingGlyphsAddUp) {
    FontDescriptor font;
    font.parse("char id=65 xadvance=10\nchar id=86 xadvance=9\n"
               "kerning first=65 second=86 amount=-2\n"
               "kerning first=0 second=86 amount=4\n"
               "kerning first=66 second=65 amount=3\n");
    EXPECT_EQ(font.textWidth("AV", 1.0f), 17);
    EXPECT_EQ(font.textWidth("VA", 1.0f), 23);  // first byte pairs with previous id 0
    EXPECT_EQ(font.textWidth("BA", 1.0f), 13);  // B has no glyph but still kerns
    EXPECT_EQ(font.textWidth("AAV", 1.0f), 27); // only the last pair kerns
    // Looking things up adds nothing to the tables.
    EXPECT_EQ(font.getChars().size(), 2u);
    EXPECT_EQ(font.getKernings().size(), 3u);
}

TEST(TextWidthTest, LongTextDoesNotOverflowThePen) {
    FontDescriptor font;
    font.parse("char id=65 xadvance=32767\n");
    const std::string text(70000, 'A'); // 2.29e9 pixels, beyond 32-bit signed
    EXPECT_EQ(font.textWidth(text.c_str(), 1.0f), INT_MAX);
}

// A pen past the range of int either way saturates; one just inside it is kept.
TEST(TextWidthTest, PensPastTheRangeOfIntSaturate) {
    const struct {
        long long pen;
        float scale;
        int width;
    } cases[] = {
        {0, 1, 0},
        {3, 0.5f, 2},
        {-3, 1, -2},
        {2147483520, 1, 2147483520}, // 2^31 - 128, the float below 2^31
        {-2147483520, 1, -2147483520},
        {2147483647, 1, INT_MAX}, // rounds to 2^31 as a float
        {-2147483648LL, 1, INT_MIN},
        {1LL << 40, 1, INT_MAX},
        {LLONG_MAX, 1, INT_MAX},
        {LLONG_MIN, 1, INT_MIN},
        {1LL << 40, 1e-9f, 1100},
        {1, INFINITY, INT_MAX},
        {-1, INFINITY, INT_MIN},
        {0, INFINITY, 0}, // NaN
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pen << " at " << c.scale);
        EXPECT_EQ(FontDescriptor::scaledWidth(c.pen, c.scale), c.width);
    }
    // A long text whose kerning pulls the pen back: far below the range of int.
    FontDescriptor font;
    font.parse("char id=65 xadvance=0\nkerning first=65 second=65 amount=-32768\n");
    const std::string text(70000, 'A');
    EXPECT_EQ(font.textWidth(text.c_str(), 1.0f), INT_MIN);
}
