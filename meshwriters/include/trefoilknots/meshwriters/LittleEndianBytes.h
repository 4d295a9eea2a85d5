#pragma once

#include <trefoilknots/math/FloatBits.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace trefoil {

// A growing byte buffer for the binary mesh formats, which all store their numbers little
// endian whatever the machine's own order: each value is written byte by byte, low byte first.
class LittleEndianBytes {
public:
    void putU8(std::uint8_t value) { bytes.push_back(value); }
    void putU16(std::uint16_t value) {
        putU8(static_cast<std::uint8_t>(value));
        putU8(static_cast<std::uint8_t>(value >> 8));
    }
    void putU32(std::uint32_t value) {
        putU16(static_cast<std::uint16_t>(value));
        putU16(static_cast<std::uint16_t>(value >> 16));
    }
    // IEEE 754 single precision, as every one of the formats stores floats.
    void putF32(float value) { putU32(floatBits(value)); }
    void putText(std::string_view text) { bytes.insert(bytes.end(), text.begin(), text.end()); }
    // Appends `fill` until the size is a multiple of `alignment`.
    void padTo(std::size_t alignment, std::uint8_t fill) {
        while (bytes.size() % alignment != 0)
            putU8(fill);
    }
    // Overwrites four bytes already written, for sizes known only at the end.
    void patchU32(std::size_t offset, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
    }

    std::size_t size() const { return bytes.size(); }
    void reserve(std::size_t size) { bytes.reserve(size); }
    std::vector<unsigned char> take() { return std::move(bytes); }

private:
    std::vector<unsigned char> bytes;
};

} // namespace trefoil
