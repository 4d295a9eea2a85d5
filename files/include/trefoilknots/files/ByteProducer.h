#pragma once

#include <trefoilknots/files/Export.h>

#include <trefoilknots/files/ByteSink.h>

#include <cstdint>
#include <optional>

namespace trefoil {

// The contents of a file made as they are written, instead of held whole in memory first (see
// SafeFileWriter::write). produce may be called more than once, and must then give the same
// bytes each time: a writer that has to know the length before it starts, and was not told it,
// counts them in a first call.
class TREFOILKNOTS_FILES_EXPORT ByteProducer {
public:
    virtual ~ByteProducer() = default;

    // The exact number of bytes produce will put, where known in advance; nothing otherwise.
    virtual std::optional<std::uint64_t> size() const = 0;

    // Puts every byte into `sink`, in order, and returns true; or stops at the first piece the
    // sink refuses, or at a failure of its own, and returns false.
    [[nodiscard]] virtual bool produce(ByteSink& sink) const = 0;
};

} // namespace trefoil
