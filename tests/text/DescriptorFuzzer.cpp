// libFuzzer target: any descriptor text must parse without a crash, leak or undefined
// behaviour, and CR LF line ends must read exactly like LF ones.

#include <trefoilknots/text/FontDescriptor.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace trefoil;

namespace {

bool sameGlyph(const FontChar& a, const FontChar& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
           a.xoffset == b.xoffset && a.yoffset == b.yoffset && a.xadvance == b.xadvance &&
           a.page == b.page;
}

bool sameFont(const FontDescriptor& a, const FontDescriptor& b) {
    if (a.getLineHeight() != b.getLineHeight() || a.getBase() != b.getBase() ||
        a.getScaleW() != b.getScaleW() || a.getScaleH() != b.getScaleH() ||
        a.getCharCount() != b.getCharCount() || a.getKernings() != b.getKernings() ||
        a.getChars().size() != b.getChars().size()) {
        return false;
    }
    auto other = b.getChars().begin();
    for (const auto& [id, glyph] : a.getChars()) {
        if (id != other->first || !sameGlyph(glyph, other->second)) {
            return false;
        }
        ++other;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The parser reads NUL-terminated text, so the input ends at its first NUL.
    const std::string text(reinterpret_cast<const char*>(data), size);
    FontDescriptor font;
    font.parse(text.c_str());
    font.computeTexCoords();
    // The input doubles as a string to measure against the tables it produced.
    (void)font.textWidth(text.c_str(), 1.5f);

    std::string crlf;
    for (char c : std::string(text.c_str())) {
        if (c == '\n') {
            crlf += '\r';
        }
        crlf += c;
    }
    FontDescriptor other;
    other.parse(crlf.c_str());
    if (!sameFont(font, other)) {
        std::abort();
    }
    return 0;
}
