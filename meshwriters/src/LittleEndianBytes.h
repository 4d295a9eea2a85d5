#pragma once

#include <trefoilknots/files/ByteSink.h>
#include <trefoilknots/math/FloatBits.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

namespace trefoil {

// The mesh formats' output: a fixed buffer that goes to a sink whenever it fills, so that a file
// of any size costs the same few hundred kilobytes. The binary formats store their numbers
// little endian whatever the machine's own order: each value is put low byte first.
//
// After the sink refuses a piece, nothing more reaches it: the encoders ask failed() in their
// loops and stop.
class LittleEndianBytes {
public:
    static constexpr std::size_t CAPACITY = std::size_t(256) * 1024;

    explicit LittleEndianBytes(ByteSink& sink)
        : target(sink), buffer(new (std::nothrow) unsigned char[CAPACITY]) {}

    // Whether the buffer could be had; nothing may be put otherwise.
    bool allocated() const { return buffer != nullptr; }

    void putU8(std::uint8_t value) { *room(1) = value; }
    void putU16(std::uint16_t value) {
        unsigned char* at = room(2);
        at[0] = static_cast<unsigned char>(value);
        at[1] = static_cast<unsigned char>(value >> 8);
    }
    void putU32(std::uint32_t value) {
        unsigned char* at = room(4);
        for (int i = 0; i < 4; ++i)
            at[i] = static_cast<unsigned char>(value >> (8 * i));
    }
    // IEEE 754 single precision, as every one of the formats stores floats.
    void putF32(float value) { putU32(floatBits(value)); }
    void putText(std::string_view text) {
        while (!text.empty()) {
            const std::size_t piece = std::min(text.size(), CAPACITY);
            std::memcpy(room(piece), text.data(), piece);
            text.remove_prefix(piece);
        }
    }
    // Appends `fill` until the count is a multiple of `alignment`.
    void padTo(std::size_t alignment, std::uint8_t fill) {
        while (count() % alignment != 0)
            putU8(fill);
    }

    // Bytes made elsewhere, handed to the sink as they are after what was put before them,
    // without a copy into the buffer.
    void putPiece(const unsigned char* bytes, std::size_t size) {
        flush();
        if (!refused && size > 0 && !target.put(bytes, size))
            refused = true;
        flushed += size;
    }

    // Room for `size` bytes (at most CAPACITY) at the end, for text formatted in place; it
    // counts as put. Give back what went unused with unput().
    unsigned char* room(std::size_t size) {
        if (used + size > CAPACITY)
            flush();
        unsigned char* at = buffer.get() + used;
        used += size;
        return at;
    }
    void unput(std::size_t size) { used -= size; }

    // Everything put so far goes to the sink. False when the sink refused any piece.
    bool finish() {
        flush();
        return !refused;
    }
    bool failed() const { return refused; }
    // Bytes put so far, whether they reached the sink yet or not.
    std::uint64_t count() const { return flushed + used; }

private:
    void flush() {
        if (!refused && used > 0 && !target.put(buffer.get(), used))
            refused = true;
        flushed += used;
        used = 0;
    }

    ByteSink& target;
    std::unique_ptr<unsigned char[]> buffer;
    std::size_t used = 0;
    std::uint64_t flushed = 0;
    bool refused = false;
};

} // namespace trefoil
