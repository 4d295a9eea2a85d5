/*
 * Packs bytes into base64url text behind a fixed prefix, and unpacks them again. The encoder takes
 * three bytes at a time and spells them as four characters; the decoder feeds one character at a
 * time into a small bit store and writes a byte whenever eight bits are held. Both use the same
 * alphabet, the decoder through a reverse table made from it. Decoded text goes to the caller
 * last, after the checks, so a refused fragment leaves it unchanged.
 */
#include <trefoilknots/lesson/LessonAddress.h>

#include <trefoilknots/lesson/LessonDocument.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>

namespace trefoil {

namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr int NOT_IN_ALPHABET = -1;

std::array<int, 256> alphabetValues() {
    std::array<int, 256> values{};
    values.fill(NOT_IN_ALPHABET);
    for (int i = 0; i < 64; ++i) {
        values[static_cast<unsigned char>(ALPHABET[i])] = i;
    }
    return values;
}

// A character of a hostile fragment as the message shows it: printable ASCII as itself, any
// other byte by its value, so that the message stays one readable line.
std::string shown(unsigned char c) {
    if (c >= 0x20 && c < 0x7f) {
        return std::string("'") + static_cast<char>(c) + "'";
    }
    constexpr char hex[] = "0123456789ABCDEF";
    return std::string("byte 0x") + hex[c >> 4] + hex[c & 15];
}

} // namespace

std::string LessonAddress::fragment(std::string_view text) {
    std::string out(PREFIX);
    // The quotient is 4/3 of the size rounded up, the exact unpadded length: 1 byte gives 2
    // characters, 2 give 3, 3 give 4.
    out.reserve(PREFIX.size() + (text.size() * 4 + 2) / 3);
    std::size_t i = 0;
    for (; i + 3 <= text.size(); i += 3) {
        const std::uint32_t bits =
            static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])) << 16 |
            static_cast<std::uint32_t>(static_cast<unsigned char>(text[i + 1])) << 8 |
            static_cast<unsigned char>(text[i + 2]);
        out += ALPHABET[bits >> 18];
        out += ALPHABET[(bits >> 12) & 63];
        out += ALPHABET[(bits >> 6) & 63];
        out += ALPHABET[bits & 63];
    }
    const std::size_t left = text.size() - i;
    if (left > 0) {
        // The absent bytes count as zero bits, and only characters that carry real bits are
        // written: "M" (0x4D) becomes "TQ", values 19 and 16.
        std::uint32_t bits = static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])) << 16;
        if (left == 2) {
            bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(text[i + 1])) << 8;
        }
        out += ALPHABET[bits >> 18];
        out += ALPHABET[(bits >> 12) & 63];
        if (left == 2) {
            out += ALPHABET[(bits >> 6) & 63];
        }
    }
    return out;
}

bool LessonAddress::text(std::string_view fragment, std::string& text, std::string& error) {
    if (fragment.substr(0, PREFIX.size()) != PREFIX) {
        error = "it holds no lesson (it does not begin with \"" + std::string(PREFIX) + "\")";
        return false;
    }
    const std::string_view code = fragment.substr(PREFIX.size());
    // Every 4 characters are 3 bytes, a last 2 or 3 are 1 or 2 (a single one is none, refused
    // below, after any character that is wrong).
    const std::size_t bytes = code.size() / 4 * 3 + (code.size() % 4 > 1 ? code.size() % 4 - 1 : 0);
    // The largest text is 349525 groups of three bytes and one more, so 1398102 characters still
    // pass and 1398103 are refused.
    if (bytes > LessonDocument::MAX_TEXT_BYTES) {
        error = "larger than " + std::to_string(LessonDocument::MAX_TEXT_BYTES) + " bytes";
        return false;
    }
    static const std::array<int, 256> values = alphabetValues();
    std::string out;
    out.reserve(bytes);
    std::uint32_t bits = 0;
    int held = 0;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(code[i]);
        const int value = values[c];
        if (value == NOT_IN_ALPHABET) {
            // The position counts from 1 and includes the prefix, so the first character after it
            // is number 8.
            error = "at character " + std::to_string(PREFIX.size() + i + 1) + ": " + shown(c) +
                    " is not in base64url";
            return false;
        }
        bits = (bits << 6 | static_cast<std::uint32_t>(value)) & 0xffffff;
        held += 6;
        // At most 6 bits wait between characters. For "TW", 19 and 22 make 12 bits; the upper 8
        // give 77, "M", and 4 stay for the next byte.
        if (held >= 8) {
            held -= 8;
            out += static_cast<char>((bits >> held) & 0xff);
        }
    }
    if (code.size() % 4 == 1) {
        error = "1 character too many for base64url";
        return false;
    }
    text = std::move(out);
    return true;
}

} // namespace trefoil
