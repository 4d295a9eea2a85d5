/*
 * Feeds short font descriptors to FontDescriptor::parse and compares the metrics, glyph table and
 * kerning table with expected values. A table pairs each text with a lambda of expectations, and
 * one test runs every row with both kinds of line end, calling parse and then computeTexCoords
 * before the lambda reads the font. The other tests look at a second parse on the same font, at a
 * font that has parsed nothing, and at number saturation value by value.
 */
#include <trefoilknots/text/FontDescriptor.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using namespace trefoil;

namespace {

using Check = std::function<void(const FontDescriptor&)>;

// The check receives a font that has been parsed and has its texture coordinates computed, so a
// row may read texLeft and the like directly. The name ends up in the failure trace.
struct ParseCase {
    const char* name;
    const char* descriptor;
    Check check;
};

// Looks the id up with find, so a missing glyph gives null and a row can assert its presence
// first. The pointer leads into the font's own table and must not be kept across another parse of
// that font.
const FontChar* glyphOf(const FontDescriptor& font, int16_t id) {
    const auto found = font.getChars().find(id);
    return found == font.getChars().end() ? nullptr : &found->second;
}

std::string withCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            // The CR is added ahead of the LF, which is then appended like any other character:
            // "char id=1\n" grows from 10 to 11 bytes.
            out += '\r';
        }
        out += c;
    }
    return out;
}

// Each descriptor is parsed on a fresh font, once with LF and once with CR LF line ends; both
// must pass the same check.
const ParseCase PARSE_CASES[] = {
    {"blank, whitespace-only and indented lines",
     "\n\n   \n\t \n  common lineHeight=20 base=15\n"
     "\tchars count=3\n \t char id=65 x=1\n",
     [](const FontDescriptor& f) {
         // The tags stand behind two spaces, a tab, or a mix of both, so these values arrive only
         // if indentation is skipped before the tag is compared.
         EXPECT_EQ(f.getLineHeight(), 20);
         EXPECT_EQ(f.getBase(), 15);
         // The count is the number written on the chars line, not a tally: it reads 3 although a
         // single char line follows.
         EXPECT_EQ(f.getCharCount(), 3);
         ASSERT_NE(glyphOf(f, 65), nullptr);
         EXPECT_EQ(glyphOf(f, 65)->x, 1);
         EXPECT_EQ(f.getChars().size(), 1u);
     }},
    {"kernings line skipped, kerning line stored",
     "kernings count=1 first=1 second=1 amount=9\nkerning first=65 second=86 amount=-2\n",
     [](const FontDescriptor& f) {
         // The kernings line carries first, second and amount too, so matching tags by prefix
         // would store a second pair, {1, 1}.
         ASSERT_EQ(f.getKernings().size(), 1u);
         EXPECT_EQ(f.getKernings().at({65, 86}), -2);
     }},
    {"kerning without second goes under second 0; without amount adds nothing",
     "kerning first=65 amount=3\nkerning first=1 second=2\n",
     [](const FontDescriptor& f) {
         // The pair {1, 2} has no amount and must leave no entry behind, not even one holding 0.
         ASSERT_EQ(f.getKernings().size(), 1u);
         EXPECT_EQ(f.getKernings().at({65, 0}), 3);
     }},
    {"first and second start at 0 on every line; the later pair wins",
     "kerning first=7 second=8 amount=1\nkerning amount=4\nkerning first=7 second=8 amount=5\n",
     [](const FontDescriptor& f) {
         // The middle line names no pair. If 7 and 8 carried over from the line before, its 4
         // would land on {7, 8} and the size would be 1.
         EXPECT_EQ(f.getKernings().size(), 2u);
         EXPECT_EQ(f.getKernings().at({7, 8}), 5);
         EXPECT_EQ(f.getKernings().at({0, 0}), 4);
     }},
    {"keys and tags match case and length exactly",
     "common lineheight=20 base=15 scaleW2=9 Base=3\nChar id=1\ncharx id=2\nCOMMON base=4\n"
     "chars2 count=5\nchar ID=3 id=4 X=5 chnl=15 foo=9 count=7\n",
     [](const FontDescriptor& f) {
         EXPECT_EQ(f.getLineHeight(), 0);
         // Base=3 and the COMMON line both come after base=15, and neither may overwrite it.
         EXPECT_EQ(f.getBase(), 15);
         EXPECT_EQ(f.getScaleW(), 0);
         // Neither count=5 under the tag chars2 nor count=7 on a char line may reach the font's
         // character count.
         EXPECT_EQ(f.getCharCount(), 0);
         ASSERT_EQ(f.getChars().size(), 1u);
         ASSERT_NE(glyphOf(f, 4), nullptr);
         EXPECT_EQ(glyphOf(f, 4)->x, 0);
     }},
    {"keys before id go to glyph 0", "char x=5 id=7 x=9\n",
     [](const FontDescriptor& f) {
         // Keys apply from left to right: x=5 is stored while the current id is still 0, then id=7
         // switches the glyph and x=9 goes there.
         ASSERT_EQ(f.getChars().size(), 2u);
         EXPECT_EQ(glyphOf(f, 0)->x, 5);
         EXPECT_EQ(glyphOf(f, 7)->x, 9);
     }},
    {"the current id starts at 0 on every line", "char id=7 x=9\nchar y=3\n",
     [](const FontDescriptor& f) {
         EXPECT_EQ(glyphOf(f, 7)->x, 9);
         EXPECT_EQ(glyphOf(f, 7)->y, 0);
         ASSERT_NE(glyphOf(f, 0), nullptr);
         EXPECT_EQ(glyphOf(f, 0)->y, 3);
     }},
    {"a repeated id resets the glyph; the later line wins", "char id=5 x=1 y=2\nchar id=5 x=3\n",
     [](const FontDescriptor& f) {
         // The second id=5 starts the glyph afresh, so y=2 from the first line is gone.
         EXPECT_EQ(glyphOf(f, 5)->x, 3);
         EXPECT_EQ(glyphOf(f, 5)->y, 0);
     }},
    {"every field of a char line",
     "char id=65 x=95 y=40 width=10 height=11 xoffset=-1 yoffset=5 xadvance=12 page=2 chnl=15\n",
     [](const FontDescriptor& f) {
         // The eight stored values all differ, so a key written to the wrong field would show.
         const FontChar* g = glyphOf(f, 65);
         ASSERT_NE(g, nullptr);
         EXPECT_EQ(g->x, 95);
         EXPECT_EQ(g->y, 40);
         EXPECT_EQ(g->width, 10);
         EXPECT_EQ(g->height, 11);
         EXPECT_EQ(g->xoffset, -1);
         EXPECT_EQ(g->yoffset, 5);
         EXPECT_EQ(g->xadvance, 12);
         EXPECT_EQ(g->page, 2);
     }},
    {"ids beyond 255 and beyond 16 bits",
     "char id=300 xoffset=-1\nchar id=40000 x=1\nchar id=-99999 x=2\n",
     [](const FontDescriptor& f) {
         // An id cut to 8 bits would turn 300 into 44. Ids past 16 bits clamp like other numbers:
         // 40000 becomes 32767, where wrapping would give -25536.
         EXPECT_EQ(glyphOf(f, 300)->xoffset, -1);
         EXPECT_EQ(glyphOf(f, 32767)->x, 1);
         EXPECT_EQ(glyphOf(f, -32768)->x, 2);
     }},
    {"numbers saturate to 16 bits, however many digits",
     "char id=1 x=32767 y=32768 width=-32768 height=-32769 xoffset=99999999999999999999999 "
     "yoffset=-99999999999999999999999\n",
     [](const FontDescriptor& f) {
         const FontChar* g = glyphOf(f, 1);
         EXPECT_EQ(g->x, 32767);
         EXPECT_EQ(g->y, 32767);
         EXPECT_EQ(g->width, -32768);
         EXPECT_EQ(g->height, -32768);
         EXPECT_EQ(g->xoffset, 32767);
         EXPECT_EQ(g->yoffset, -32768);
     }},
    {"numbers stop at the first non-digit",
     "char id=2 width=12px height=12.5 x=0x1F y=+7 xadvance=abc xoffset=- yoffset=3-4\n",
     [](const FontDescriptor& f) {
         const FontChar* g = glyphOf(f, 2);
         // The number ends at the first character that cannot continue it: 12.5 reads 12 without
         // rounding, 0x1F reads 0 because x is no digit, and 3-4 reads 3. A lone minus or a word
         // has no digits and reads 0.
         EXPECT_EQ(g->width, 12);
         EXPECT_EQ(g->height, 12);
         EXPECT_EQ(g->x, 0);
         EXPECT_EQ(g->y, 7);
         EXPECT_EQ(g->xadvance, 0);
         EXPECT_EQ(g->xoffset, 0);
         EXPECT_EQ(g->yoffset, 3);
     }},
    {"a key without a value reads 0, never the number before it",
     "char id=9 y=3 x = 5 width=\ncommon base=15 lineHeight\n",
     [](const FontDescriptor& f) {
         const FontChar* g = glyphOf(f, 9);
         EXPECT_EQ(g->y, 3);
         // Spaces split "x = 5" into three tokens, so x has no value of its own and must read
         // neither the 5 after it nor the 3 before it.
         EXPECT_EQ(g->x, 0);
         EXPECT_EQ(g->width, 0);
         EXPECT_EQ(f.getChars().size(), 1u); // "=" and "5" matched nothing
         EXPECT_EQ(f.getBase(), 15);
         EXPECT_EQ(f.getLineHeight(), 0);
     }},
    {"extra equals signs", "char id=6 x=5=7 =y=4 width==8\n",
     [](const FontDescriptor& f) {
         // A second equals sign ends the number in x=5=7, while a leading or doubled one is
         // skipped, so =y=4 sets y and width==8 gives 8.
         const FontChar* g = glyphOf(f, 6);
         EXPECT_EQ(g->x, 5);
         EXPECT_EQ(g->y, 4);
         EXPECT_EQ(g->width, 8);
     }},
    {"only char lines: texture coordinates in sheet pixels",
     "char id=65 x=95 y=40 width=10 height=10\n",
     [](const FontDescriptor& f) {
         // Without a common line the texel size stays 1, so the right edge is simply 95 + 10 =
         // 105.
         EXPECT_EQ(f.getTexelWidth(), 1.0f);
         EXPECT_EQ(f.getTexelHeight(), 1.0f);
         const FontChar* g = glyphOf(f, 65);
         EXPECT_EQ(g->texLeft, 95.0f);
         EXPECT_EQ(g->texTop, 40.0f);
         EXPECT_EQ(g->texRight, 105.0f);
         EXPECT_EQ(g->texBottom, 50.0f);
     }},
    {"texture coordinates multiply by the stored reciprocal",
     "common scaleW=256 scaleH=80\nchar id=65 x=95 y=40 width=10 height=10\n"
     "char id=66 x=3 y=7 width=1 height=1\n",
     [](const FontDescriptor& f) {
         EXPECT_EQ(f.getTexelWidth(), 1.0f / 256.0f);
         EXPECT_EQ(f.getTexelHeight(), 1.0f / 80.0f);
         for (int16_t id : {65, 66}) {
             const FontChar* g = glyphOf(f, id);
             // These comparisons are exact, so the expected value must repeat the same steps: add
             // as integers, convert to float, multiply by the texel size. Dividing by 80 instead
             // could differ in the last bit, as 1/80 has no exact binary form.
             EXPECT_EQ(g->texLeft, static_cast<float>(g->x) * f.getTexelWidth());
             EXPECT_EQ(g->texTop, static_cast<float>(g->y) * f.getTexelHeight());
             EXPECT_EQ(g->texRight, static_cast<float>(g->x + g->width) * f.getTexelWidth());
             EXPECT_EQ(g->texBottom, static_cast<float>(g->y + g->height) * f.getTexelHeight());
         }
         EXPECT_FLOAT_EQ(glyphOf(f, 65)->texBottom, 50.0f / 80.0f);
     }},
    {"scaleW 0 makes the texel width infinite", "common scaleW=0 scaleH=80\nchar id=1 x=4 y=8\n",
     [](const FontDescriptor& f) {
         EXPECT_EQ(f.getScaleW(), 0);
         EXPECT_TRUE(std::isinf(f.getTexelWidth()));
         // x is 4 here because 0 times infinity would be NaN, not infinity. The height is
         // unaffected: 8 / 80 = 0.1.
         EXPECT_TRUE(std::isinf(glyphOf(f, 1)->texLeft));
         EXPECT_FLOAT_EQ(glyphOf(f, 1)->texTop, 0.1f);
     }},
};

} // namespace

TEST(DescriptorParseTest, TableOfDescriptorsWithLfAndCrLf) {
    for (const ParseCase& c : PARSE_CASES) {
        for (bool crlf : {false, true}) {
            // The expectations sit in shared lambdas, so the trace is what tells which row and
            // line end failed.
            SCOPED_TRACE(std::string(c.name) + (crlf ? " (CR LF)" : " (LF)"));
            const std::string text = crlf ? withCrLf(c.descriptor) : std::string(c.descriptor);
            FontDescriptor font;
            font.parse(text.c_str());
            font.computeTexCoords();
            c.check(font);
        }
    }
}

// A second parse empties the glyph and kerning tables but changes only the metrics its text names.
// Line height 20 and scaleW 256 survive, while base and scaleH take the new values.
TEST(DescriptorParseTest, NewLoadClearsTablesButKeepsUnnamedMetrics) {
    FontDescriptor font;
    font.parse("common lineHeight=20 base=15 scaleW=256 scaleH=80\nchars count=2\n"
               "char id=65 x=1\nkerning first=65 second=66 amount=1\n");
    font.parse("common base=12 scaleH=40\nchar id=66 x=2\n");
    font.computeTexCoords();
    EXPECT_EQ(font.getLineHeight(), 20);
    EXPECT_EQ(font.getBase(), 12);
    EXPECT_EQ(font.getScaleW(), 256);
    EXPECT_EQ(font.getTexelWidth(), 1.0f / 256.0f);
    EXPECT_EQ(font.getScaleH(), 40);
    EXPECT_EQ(font.getTexelHeight(), 1.0f / 40.0f);
    // Still the 2 of the first text, since the second has no chars line, although the table now
    // holds one glyph.
    EXPECT_EQ(font.getCharCount(), 2);
    EXPECT_EQ(font.getChars().size(), 1u);
    EXPECT_EQ(font.getChars().count(66), 1u);
    EXPECT_TRUE(font.getKernings().empty());
}

TEST(DescriptorParseTest, FreshFontHasDocumentedMetrics) {
    FontDescriptor font;
    EXPECT_EQ(font.getLineHeight(), 0);
    EXPECT_EQ(font.getBase(), 0);
    EXPECT_EQ(font.getScaleW(), 0);
    EXPECT_EQ(font.getScaleH(), 0);
    EXPECT_EQ(font.getTexelWidth(), 1.0f);
    EXPECT_EQ(font.getTexelHeight(), 1.0f);
    EXPECT_EQ(font.getCharCount(), 0);
    EXPECT_TRUE(font.getChars().empty());
    EXPECT_TRUE(font.getKernings().empty());
}

TEST(DescriptorParseTest, EmptyDescriptorOnlyClearsTables) {
    FontDescriptor font;
    font.parse("common base=7\nchar id=1\n");
    font.parse("");
    EXPECT_TRUE(font.getChars().empty());
    EXPECT_EQ(font.getBase(), 7);
}

// Numbers far past 16 bits saturate wherever a narrower sum would have wrapped to a small value:
// past 16 bits (65536 + 5 would read 5), 32 bits and 64 bits; and those in between read exact.
TEST(DescriptorParseTest, NumbersSaturateWhereverASumWouldWrap) {
    const struct {
        const char* text;
        int16_t value;
    } cases[] = {
        {"0", 0},
        {"12345", 12345},
        {"-12345", -12345},
        {"32766", 32766},
        {"-32767", -32767},
        {"65536", 32767},
        {"65541", 32767},
        {"-65541", -32768},
        {"100000", 32767},
        {"100001", 32767},
        {"4294967296", 32767},
        {"4294967301", 32767},
        {"-4294967301", -32768},
        {"18446744073709551621", 32767},
        {"-18446744073709551621", -32768},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FontDescriptor font;
        font.parse(("char id=7 x=" + std::string(c.text) + "\n").c_str());
        // Asserted first because at() throws when the glyph is missing.
        ASSERT_EQ(font.getChars().count(7), 1u);
        EXPECT_EQ(font.getChars().at(7).x, c.value);
    }
}
