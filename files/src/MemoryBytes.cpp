/*
 * Passes the sink's answer on unchanged; size 0 still makes one put.
 */
#include "MemoryBytes.h"

namespace trefoil {

bool MemoryBytes::produce(ByteSink& sink) const {
    return sink.put(data, length);
}

} // namespace trefoil
