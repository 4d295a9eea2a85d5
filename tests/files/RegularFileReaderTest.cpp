#include <trefoilknots/files/RegularFileReader.h>

#include "tests/files/ExpectedResult.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace trefoil;

namespace fs = std::filesystem;
using Bytes = TestFolder::Bytes;
using Step = FileResult::Step;

namespace {

class RegularFileReaderTest : public testing::Test {
protected:
    TestFolder scratch{"reader_test"};
    const fs::path& folder = scratch.path();
};

Bytes bytesOf(const RegularFileReader::Contents& contents) {
    return Bytes(contents.bytes.get(), contents.bytes.get() + contents.size);
}

} // namespace

TEST_F(RegularFileReaderTest, ReadsWholeFilesUpToTheLimit) {
    Bytes varied(70000); // more than one read of a pipe-sized chunk
    for (std::size_t i = 0; i < varied.size(); ++i) {
        varied[i] = static_cast<unsigned char>(i * 31 + i / 256);
    }
    TestFolder::writeFile(folder / "file", varied);
    TestFolder::writeFile(folder / "empty", {});

    const auto whole = RegularFileReader::read((folder / "file").c_str(), varied.size());
    EXPECT_TRUE(whole.result.ok()) << whole.result.errorText();
    EXPECT_EQ(bytesOf(whole), varied);

    const auto empty = RegularFileReader::read((folder / "empty").c_str(), 0);
    EXPECT_TRUE(empty.result.ok());
    EXPECT_EQ(empty.size, 0u);

    // The largest limit there is: no sum with it wraps.
    const auto unlimited = RegularFileReader::read((folder / "file").c_str(), SIZE_MAX);
    EXPECT_TRUE(unlimited.result.ok()) << unlimited.result.errorText();
    EXPECT_EQ(bytesOf(unlimited), varied);

    // One byte over the caller's limit, far over it (a sparse file of 2^40 bytes), and past a
    // limit of 0: refused before anything is read or allocated.
    TestFolder::writeFile(folder / "sparse", {1});
    fs::resize_file(folder / "sparse", std::uintmax_t{1} << 40);
    const struct {
        const char* name;
        std::size_t limit;
    } overs[] = {{"file", varied.size() - 1},
                 {"sparse", 1u << 20},
                 // (the largest limit there is where a size_t has 32 bits)
                 {"sparse", static_cast<std::size_t>(
                                std::min<std::uintmax_t>((std::uintmax_t{1} << 40) - 1, SIZE_MAX))},
                 {"file", 0}};
    for (const auto& o : overs) {
        SCOPED_TRACE(testing::Message() << o.name << " with a limit of " << o.limit);
        const auto over = RegularFileReader::read((folder / o.name).c_str(), o.limit);
        EXPECT_EQ(over.result.step(), Step::TooLarge);
        EXPECT_EQ(over.result.errorText(), "File too large");
        EXPECT_EQ(over.bytes, nullptr);
        EXPECT_EQ(over.size, 0u);
    }
}

// Everything that is not a regular file is refused at once: a FIFO (with or without a writer),
// a folder, an endless device, a socket. Each is read in a child that is killed if it blocks.
TEST_F(RegularFileReaderTest, RefusesWhatIsNotARegularFile) {
    const fs::path fifo = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path fed = folder / "fed";
    ASSERT_EQ(::mkfifo(fed.c_str(), 0600), 0);
    const int writer = ::open(fed.c_str(), O_RDWR | O_NONBLOCK); // a writer that never closes
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "bytes", 5), 5);

    const fs::path socketFile = folder / "socket";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketFile.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    const struct {
        const char* what;
        std::string path;
        Step step;
        int error;
        const char* text;
    } cases[] = {
        {"a FIFO without a writer", fifo, Step::NotRegular, 0, "Not a regular file"},
        {"a FIFO with a writer and bytes in it", fed, Step::NotRegular, 0, "Not a regular file"},
        {"a folder", folder, Step::NotRegular, 0, "Not a regular file"},
        {"an endless device", "/dev/zero", Step::NotRegular, 0, "Not a regular file"},
        // A socket cannot even be opened as a file.
        {"a socket", socketFile, Step::Open, ENXIO, "No such device or address"},
        {"a missing file", (folder / "missing").string(), Step::Open, ENOENT,
         "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChildProcess::Options options;
        options.timeout = std::chrono::seconds(5);
        const ChildProcess::Result result = ChildProcess::run(
            [&] {
                const auto contents = RegularFileReader::read(c.path.c_str(), 1 << 20);
                const int status = expectedResult(contents.result, c.step, c.error, c.text);
                return status == 0 && (contents.bytes || contents.size != 0) ? 1 : status;
            },
            options);
        EXPECT_FALSE(result.timedOut) << "the read blocked";
        EXPECT_TRUE(result.exitedWith(0)) << "wait status " << result.status;
    }
    ::close(writer);
    ::close(listener);

    const auto unnamed = RegularFileReader::read(nullptr, 1);
    EXPECT_EQ(unnamed.result.step(), Step::Arguments);
    EXPECT_EQ(unnamed.result.error(), EINVAL);
}
