#pragma once

#include <trefoilknots/text/Export.h>

#include <trefoilknots/text/FontChar.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace trefoil {

class Tokenizer;

// A bitmap font's descriptor (the BMFont text form) read into metrics, a glyph table and a
// kerning table, and the pen walk over a text that measuring and drawing share. Plain CPU code:
// no OpenGL, no allocation but the tables'.
//
// Before any parse: every metric 0, texel sizes 1.0, both tables empty. A parse clears the
// tables and sets only the metrics the descriptor names; the others keep their values. The
// parse never fails: unknown tags and keys are skipped, numbers are decimal with an optional
// sign, stop at the first other character, read 0 without digits (or without a value) and
// saturate to 16 bits.
class TREFOILKNOTS_TEXT_EXPORT FontDescriptor {
public:
    using KerningPair = std::pair<int16_t, int16_t>; // (first, second)

    // Reads the NUL-terminated descriptor (null reads as empty), LF or CR LF line ends. Texture
    // coordinates are left for computeTexCoords.
    void parse(const char* descriptor);
    // Fills every glyph's texture coordinates: its rectangle times the texel sizes.
    void computeTexCoords();

    // Calls visit(pen, glyph) for every byte of the NUL-terminated text, with the pen (in font
    // pixels, from the string origin) after the pair's kerning and before the glyph's advance;
    // returns the pen after the last byte. Bytes are glyph ids 0-255 (read as unsigned); a byte
    // without a glyph is an all-zero glyph and still kerns with its neighbours. The text must
    // not be null.
    template <typename Visit> long long walkText(const char* text, Visit&& visit) const;

    // The advance width of the text (all advances and kerning, not the ink) times scaleX, plus
    // 0.5, truncated toward zero; 0 for null or empty text or a NaN result, saturated to the
    // range of int.
    int textWidth(const char* text, float scaleX) const;
    // The same rounding of a pen that walkText returned.
    static int scaledWidth(long long pen, float scaleX);

    int16_t getLineHeight() const { return lineHeight; }
    int16_t getBase() const { return base; }
    int16_t getScaleW() const { return scaleW; }
    int16_t getScaleH() const { return scaleH; }
    float getTexelWidth() const { return texelWidth; }
    float getTexelHeight() const { return texelHeight; }
    int16_t getCharCount() const { return charCount; }
    const std::map<int16_t, FontChar>& getChars() const { return chars; }
    const std::map<KerningPair, int16_t>& getKernings() const { return kernings; }

private:
    void parseKeyValue(const std::string& token, std::string& key, int16_t& number) const;
    void parseCommon(Tokenizer& line);
    void parseChars(Tokenizer& line);
    void parseChar(Tokenizer& line);
    void parseKerning(Tokenizer& line);

    int16_t lineHeight = 0;
    int16_t base = 0;
    int16_t scaleW = 0;
    int16_t scaleH = 0;
    float texelWidth = 1.0f;
    float texelHeight = 1.0f;
    int16_t charCount = 0;
    std::map<int16_t, FontChar> chars;
    std::map<KerningPair, int16_t> kernings;
};

template <typename Visit>
long long FontDescriptor::walkText(const char* text, Visit&& visit) const {
    // What a byte without an entry in the glyph table draws and advances: nothing.
    static constexpr FontChar NO_GLYPH{};
    // 64 bits: a long text of wide advances cannot overflow the pen.
    long long pen = 0;
    int16_t previous = 0;
    // Unsigned bytes, so 160-255 reach their glyphs.
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        const int16_t id = *p;
        const auto glyph = chars.find(id);
        const FontChar& fontChar = glyph != chars.end() ? glyph->second : NO_GLYPH;
        if (!kernings.empty()) {
            const auto kerning = kernings.find(KerningPair(previous, id));
            if (kerning != kernings.end()) {
                pen += kerning->second;
            }
        }
        visit(pen, fontChar);
        pen += fontChar.xadvance;
        previous = id;
    }
    return pen;
}

} // namespace trefoil
