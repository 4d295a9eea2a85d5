#pragma once

#include <trefoilknots/files/ByteProducer.h>
#include <trefoilknots/files/FileResult.h>

#include <cstdint>

namespace trefoil {

// The exact length a producer will put, for a file that must be reserved before it is written:
// told in advance (size()), or counted in a first run that writes nothing. Fails with Produce,
// ECANCELED when that run stops.
FileResult producedLength(const ByteProducer& content, std::uint64_t& length);

} // namespace trefoil
