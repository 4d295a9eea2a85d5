#pragma once

#include <cstdint>
#include <cstring>

namespace trefoil {

// The IEEE 754 single-precision bits of a float and back, as std::bit_cast would give them.
// Copied through memcpy, which compilers turn into a plain move: it works under C++17 and with
// standard libraries that have no std::bit_cast yet.
inline std::uint32_t floatBits(float value) {
    static_assert(sizeof(float) == sizeof(std::uint32_t), "floats are 32 bits");
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline float floatFromBits(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace trefoil
