/*
 * Takes the producer's own size, or else adds up the pieces of a trial run: puts of 100 and 28
 * bytes give 128.
 */
#include "ProducedLength.h"

#include <cerrno>

namespace trefoil {

namespace {

class CountingSink : public ByteSink {
public:
    bool put(const unsigned char*, std::size_t size) override {
        count += size;
        return true;
    }
    std::uint64_t count = 0;
};

} // namespace

FileResult producedLength(const ByteProducer& content, std::uint64_t& length) {
    // Tests the optional, not the number, so a told length of 0 skips the counting run.
    if (const std::optional<std::uint64_t> told = content.size()) {
        length = *told;
        return {};
    }
    CountingSink counter;
    if (!content.produce(counter)) {
        return {FileResult::Step::Produce, ECANCELED};
    }
    length = counter.count;
    return {};
}

} // namespace trefoil
