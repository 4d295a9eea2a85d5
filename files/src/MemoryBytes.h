#pragma once

#include <trefoilknots/files/ByteProducer.h>

#include <cstddef>

namespace trefoil {

// Bytes already in memory, handed over in one piece: what the writers' plain byte calls write.
// The bytes stay the caller's and must outlive the object.
class MemoryBytes : public ByteProducer {
public:
    MemoryBytes(const unsigned char* bytes, std::size_t size) : data(bytes), length(size) {}

    std::optional<std::uint64_t> size() const override { return length; }
    bool produce(ByteSink& sink) const override;

private:
    const unsigned char* data;
    std::size_t length;
};

} // namespace trefoil
