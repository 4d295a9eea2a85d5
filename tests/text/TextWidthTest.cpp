#include <trefoilknots/text/BitmapFont.h>
#include <trefoilknots/text/BuiltInFont.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

using namespace trefoil;

// Widths need no GL: they come from the parsed tables alone.

TEST(TextWidthTest, NothingLoadedMeasuresZero) {
    BitmapFont font;
    const char* const texts[] = {"", "Hello", "\xE9\xFF", nullptr};
    for (const char* text : texts) {
        EXPECT_EQ(font.getTextWidth(text), 0);
    }
}

TEST(TextWidthTest, BuiltInFontAdvancesTenPerGlyph) {
    BitmapFont font;
    font.parseDescriptor(fntCourier20);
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
        EXPECT_EQ(font.getTextWidth(c.text.c_str()), c.width);
    }
}

TEST(TextWidthTest, ScaleRoundsHalfUpOnlyOnX) {
    BitmapFont font;
    font.parseDescriptor(fntCourier20);
    font.setScale(1.5f, 3.0f);
    EXPECT_EQ(font.getTextWidth("abc"), 45); // 30 * 1.5 + 0.5 = 45.5, truncated
    font.setScale(1.25f, 0.0f);
    EXPECT_EQ(font.getTextWidth("abc"), 38); // 37.5 + 0.5
    font.setAngle(90.0f);
    EXPECT_EQ(font.getTextWidth("abc"), 38);
    font.setScale(Vector2(-1.0f, 1.0f));
    EXPECT_EQ(font.getTextWidth("abc"), -29); // -30 + 0.5 truncates toward zero
    font.setScale(NAN, 1.0f);
    EXPECT_EQ(font.getTextWidth("abc"), 0);
    font.setScale(1e30f, 1.0f);
    EXPECT_EQ(font.getTextWidth("abc"), INT_MAX);
}

TEST(TextWidthTest, KerningAndMissingGlyphsAddUp) {
    BitmapFont font;
    font.parseDescriptor("char id=65 xadvance=10\nchar id=86 xadvance=9\n"
                         "kerning first=65 second=86 amount=-2\n"
                         "kerning first=0 second=86 amount=4\n"
                         "kerning first=66 second=65 amount=3\n");
    EXPECT_EQ(font.getTextWidth("AV"), 17);
    EXPECT_EQ(font.getTextWidth("VA"), 23);  // first byte pairs with previous id 0
    EXPECT_EQ(font.getTextWidth("BA"), 13);  // B has no glyph but still kerns
    EXPECT_EQ(font.getTextWidth("AAV"), 27); // only the last pair kerns
    // Looking things up adds nothing to the tables.
    EXPECT_EQ(font.getChars().size(), 2u);
    EXPECT_EQ(font.getKernings().size(), 3u);
}

TEST(TextWidthTest, LongTextDoesNotOverflowThePen) {
    BitmapFont font;
    font.parseDescriptor("char id=65 xadvance=32767\n");
    const std::string text(70000, 'A'); // 2.29e9 pixels, beyond 32-bit signed
    EXPECT_EQ(font.getTextWidth(text.c_str()), INT_MAX);
}
