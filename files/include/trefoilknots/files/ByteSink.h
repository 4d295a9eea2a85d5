#pragma once

#include <trefoilknots/files/Export.h>

#include <cstddef>

namespace trefoil {

// Where a producer of bytes puts them, piece by piece, in order (see ByteProducer). The pieces
// are the producer's: a sink copies or writes what it keeps before put returns.
class TREFOILKNOTS_FILES_EXPORT ByteSink {
public:
    virtual ~ByteSink() = default;

    // Takes `size` bytes from `bytes` (which may be null when size is 0). Returns false when it
    // cannot take them (a failed write): the producer stops there and puts nothing more.
    [[nodiscard]] virtual bool put(const unsigned char* bytes, std::size_t size) = 0;
};

} // namespace trefoil
