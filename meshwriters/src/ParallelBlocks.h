#pragma once

#include "LittleEndianBytes.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <future>
#include <vector>

namespace trefoil {

// Puts items 0 .. count - 1 into `out` in order, each formatted by put(item, buffer). With more
// than one thread, blocks of items are formatted side by side, each into memory of its own,
// and put in order as they are done: at most 2 * threads blocks of 8192 items are held at once
// (about a megabyte each for OBJ's longest lines), so the memory stays bounded whatever the
// count. Used where encoding costs more than writing: the disk would otherwise wait for it.
template <class Put>
void putInBlocks(LittleEndianBytes& out, std::size_t count, unsigned threads, Put put) {
    if (threads <= 1) {
        for (std::size_t i = 0; i < count && !out.failed(); ++i)
            put(i, out);
        return;
    }
    constexpr std::size_t BLOCK = 8192;
    auto formatBlock = [&put, count](std::size_t first) {
        std::vector<unsigned char> bytes;
        // Room for a block of the longest items (OBJ's face lines) without regrowing.
        bytes.reserve(BLOCK * 64);
        class Append : public ByteSink {
        public:
            explicit Append(std::vector<unsigned char>& target) : to(target) {}
            bool put(const unsigned char* piece, std::size_t size) override {
                to.insert(to.end(), piece, piece + size);
                return true;
            }

        private:
            std::vector<unsigned char>& to;
        } sink(bytes);
        LittleEndianBytes block(sink);
        if (!block.allocated())
            throw std::bad_alloc();
        for (std::size_t i = first; i < std::min(count, first + BLOCK); ++i)
            put(i, block);
        (void)block.finish();
        return bytes;
    };
    std::deque<std::future<std::vector<unsigned char>>> pending;
    std::size_t next = 0;
    while ((next < count || !pending.empty()) && !out.failed()) {
        while (next < count && pending.size() < 2 * std::size_t{threads}) {
            pending.push_back(std::async(std::launch::async, formatBlock, next));
            next += BLOCK;
        }
        const std::vector<unsigned char> bytes = pending.front().get();
        pending.pop_front();
        out.putPiece(bytes.data(), bytes.size());
    }
    // A refused piece: what is still being formatted is waited for and dropped.
    for (auto& block : pending)
        block.wait();
}

} // namespace trefoil
