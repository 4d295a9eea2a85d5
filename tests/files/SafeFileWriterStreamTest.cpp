// The writer fed by a producer instead of bytes in memory: the same file, whole or not at all,
// whether the producer says its size or not, and whether the file is replaced or written in
// place.
#include <trefoilknots/files/SafeFileWriter.h>

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

using namespace trefoil;

namespace fs = std::filesystem;
using Bytes = TestFolder::Bytes;

namespace {

// Bytes put in pieces of `piece`, saying their size or not; stops (as a producer whose own
// encoding failed) after `stopAfter` pieces when that is set. Counts its runs.
class PiecesProducer : public ByteProducer {
public:
    PiecesProducer(const Bytes& bytes, std::size_t piece, bool tellsSize, int stopAfter = -1)
        : all(bytes), pieceSize(piece), sized(tellsSize), stop(stopAfter) {}

    std::optional<std::uint64_t> size() const override {
        return sized ? std::optional<std::uint64_t>(all.size()) : std::nullopt;
    }

    bool produce(ByteSink& sink) const override {
        ++runs;
        int pieces = 0;
        for (std::size_t at = 0; at < all.size(); at += pieceSize) {
            if (pieces++ == stop)
                return false;
            if (!sink.put(all.data() + at, std::min(pieceSize, all.size() - at)))
                return false;
        }
        return true;
    }

    mutable int runs = 0;

private:
    const Bytes& all;
    std::size_t pieceSize;
    bool sized;
    int stop;
};

Bytes pattern(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + i / 251);
    return bytes;
}

class SafeFileWriterStreamTest : public testing::Test {
protected:
    TestFolder scratch{"stream_test"};
    const fs::path& folder = scratch.path();
};

} // namespace

// A new file, a replaced one and one written in place (a second link keeps it in place), each
// with a producer that tells its size and one that does not: the whole new contents, and only
// the in-place one without a size runs the producer twice (to count, then to write).
TEST_F(SafeFileWriterStreamTest, WritesWhatIsProducedEveryWay) {
    const Bytes old = pattern(300000);
    const Bytes fresh = pattern(200003);
    for (const char* where : {"new", "replaced", "in place"}) {
        for (const bool sized : {true, false}) {
            SCOPED_TRACE(std::string(where) + (sized ? ", sized" : ", unsized"));
            const fs::path target = folder / "target";
            const fs::path link = folder / "link";
            fs::remove(target);
            fs::remove(link);
            if (std::string(where) != "new")
                TestFolder::writeFile(target, old);
            if (std::string(where) == "in place")
                fs::create_hard_link(target, link);
            const PiecesProducer content(fresh, 4096, sized);
            EXPECT_TRUE(SafeFileWriter::write(target.c_str(), content).ok());
            EXPECT_EQ(TestFolder::readFile(target), fresh);
            const bool inPlace = std::string(where) == "in place";
            EXPECT_EQ(content.runs, inPlace && !sized ? 2 : 1);
            if (inPlace) {
                EXPECT_EQ(TestFolder::readFile(link), fresh) << "the link was parted";
            }
            EXPECT_EQ(TestFolder::entries(folder).size(), inPlace ? 2u : 1u);
        }
    }
}

// A producer that stops part-way on its own account (Produce, ECANCELED) leaves the old file
// whole and nothing beside it. In place, the counting run stops before any old byte changes.
TEST_F(SafeFileWriterStreamTest, AStoppedProducerLeavesTheOldFile) {
    const Bytes old = pattern(5000);
    const Bytes fresh = pattern(100000);
    const fs::path target = folder / "target";
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "replaced");
        fs::remove_all(folder / "link");
        TestFolder::writeFile(target, old);
        if (inPlace)
            fs::create_hard_link(target, folder / "link");
        const PiecesProducer stops(fresh, 1000, false, 10);
        const FileResult result = SafeFileWriter::write(target.c_str(), stops);
        EXPECT_EQ(result.step(), FileResult::Step::Produce);
        EXPECT_EQ(result.error(), ECANCELED);
        EXPECT_EQ(TestFolder::readFile(target), old);
        EXPECT_EQ(TestFolder::entries(folder).size(), inPlace ? 2u : 1u);
    }
}

// A piece the file refuses ends the producer there, and the write fails with the file's reason:
// /dev/full refuses every write with ENOSPC.
TEST_F(SafeFileWriterStreamTest, ARefusedPieceIsTheWriteFailure) {
    const Bytes fresh = pattern(100000);
    const PiecesProducer content(fresh, 1000, true);
    const FileResult result = SafeFileWriter::write("/dev/full", content);
    EXPECT_EQ(result.step(), FileResult::Step::Write);
    EXPECT_EQ(result.error(), ENOSPC);
    EXPECT_EQ(content.runs, 1);
}
