#include <trefoilknots/text/FontDescriptor.h>

#include <trefoilknots/text/Tokenizer.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>

namespace trefoil {

namespace {

// Decimal with an optional sign; stops at the first other character. Accumulation stops
// growing once it is past the 16-bit range, so any number of digits saturates cleanly.
int16_t readNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::strchr(DEFAULT_DELIMITER, text[i]) != nullptr &&
           text[i] != '\0') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value <= 100000) {
            value = value * 10 + (text[i] - '0');
        }
    }
    if (negative) {
        value = -value;
    }
    if (value < INT16_MIN) {
        return INT16_MIN;
    }
    if (value > INT16_MAX) {
        return INT16_MAX;
    }
    return static_cast<int16_t>(value);
}

} // namespace

void FontDescriptor::parse(const char* descriptor) {
    kernings.clear();
    chars.clear();
    if (descriptor == nullptr) {
        return;
    }
    Tokenizer lines(descriptor, "\n");
    Tokenizer words;
    for (std::string line = lines.next(); !line.empty(); line = lines.next()) {
        // The carriage return of a CR LF line end is whitespace here, so both ends read alike.
        words.set(line, DEFAULT_DELIMITER);
        const std::string tag = words.next();
        if (tag == "common") {
            parseCommon(words);
        } else if (tag == "chars") {
            parseChars(words);
        } else if (tag == "char") {
            parseChar(words);
        } else if (tag == "kerning") {
            parseKerning(words);
        }
        // "info", "page", "kernings" and anything unknown carry nothing we use.
    }
}

void FontDescriptor::parseKeyValue(const std::string& token, std::string& key,
                                   int16_t& number) const {
    Tokenizer parts(token, "=");
    key = parts.next();
    const std::string value = parts.next();
    // A key without a value reads 0, so it never inherits the number of the key before it.
    number = value.empty() ? 0 : readNumber(value);
}

void FontDescriptor::parseCommon(Tokenizer& line) {
    std::string key;
    int16_t n = 0;
    for (std::string token = line.next(); !token.empty(); token = line.next()) {
        parseKeyValue(token, key, n);
        if (key == "lineHeight") {
            lineHeight = n;
        } else if (key == "base") {
            base = n;
        } else if (key == "scaleW") {
            scaleW = n;
            texelWidth = 1.0f / static_cast<float>(n);
        } else if (key == "scaleH") {
            scaleH = n;
            texelHeight = 1.0f / static_cast<float>(n);
        }
    }
}

void FontDescriptor::parseChars(Tokenizer& line) {
    std::string key;
    int16_t n = 0;
    for (std::string token = line.next(); !token.empty(); token = line.next()) {
        parseKeyValue(token, key, n);
        if (key == "count") {
            charCount = n;
        }
    }
}

void FontDescriptor::parseChar(Tokenizer& line) {
    std::string key;
    int16_t n = 0;
    // Keys before "id" go to glyph 0.
    int16_t id = 0;
    for (std::string token = line.next(); !token.empty(); token = line.next()) {
        parseKeyValue(token, key, n);
        if (key == "id") {
            id = n;
            chars[id] = FontChar{};
        } else if (key == "x") {
            chars[id].x = n;
        } else if (key == "y") {
            chars[id].y = n;
        } else if (key == "width") {
            chars[id].width = n;
        } else if (key == "height") {
            chars[id].height = n;
        } else if (key == "xoffset") {
            chars[id].xoffset = n;
        } else if (key == "yoffset") {
            chars[id].yoffset = n;
        } else if (key == "xadvance") {
            chars[id].xadvance = n;
        } else if (key == "page") {
            chars[id].page = n;
        }
    }
}

void FontDescriptor::parseKerning(Tokenizer& line) {
    std::string key;
    int16_t n = 0;
    int16_t first = 0;
    int16_t second = 0;
    for (std::string token = line.next(); !token.empty(); token = line.next()) {
        parseKeyValue(token, key, n);
        if (key == "first") {
            first = n;
        } else if (key == "second") {
            second = n;
        } else if (key == "amount") {
            kernings[KerningPair(first, second)] = n;
        }
    }
}

void FontDescriptor::computeTexCoords() {
    for (auto& [id, glyph] : chars) {
        // Multiplying by the stored reciprocal (not dividing by the sheet size) defines the
        // values, so they match bit for bit whatever the sheet size.
        glyph.texLeft = static_cast<float>(glyph.x) * texelWidth;
        glyph.texTop = static_cast<float>(glyph.y) * texelHeight;
        glyph.texRight = static_cast<float>(glyph.x + glyph.width) * texelWidth;
        glyph.texBottom = static_cast<float>(glyph.y + glyph.height) * texelHeight;
    }
}

int FontDescriptor::textWidth(const char* text, float scaleX) const {
    if (text == nullptr) {
        return 0;
    }
    return scaledWidth(walkText(text, [](long long, const FontChar&) {}), scaleX);
}

int FontDescriptor::scaledWidth(long long pen, float scaleX) {
    const float width = static_cast<float>(pen) * scaleX + 0.5f;
    // The conversion truncates toward zero; out-of-range and NaN widths saturate instead of
    // being undefined.
    if (std::isnan(width)) {
        return 0;
    }
    if (width >= 2147483648.0f) {
        return INT_MAX;
    }
    if (width <= -2147483648.0f) {
        return INT_MIN;
    }
    return static_cast<int>(width);
}

} // namespace trefoil
