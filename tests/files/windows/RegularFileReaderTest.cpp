// The reader on Windows: the bytes as they are on the disk (no text mode), disk files only,
// UTF-8 names, and files that others hold open.
#include <trefoilknots/files/RegularFileReader.h>

#include "tests/files/windows/WindowsFiles.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>

#include <windows.h>

using namespace trefoil;
using windows_files::fromUtf8;
using windows_files::utf8;
namespace fs = std::filesystem;
using Step = FileResult::Step;
using Bytes = TestFolder::Bytes;

namespace {

class RegularFileReaderTest : public testing::Test {
protected:
    TestFolder scratch{"reader"};
    const fs::path& folder = scratch.path();
};

Bytes bytesOf(const RegularFileReader::Contents& contents) {
    return contents.bytes ? Bytes(contents.bytes.get(), contents.bytes.get() + contents.size)
                          : Bytes();
}

// CR LF, a lone LF, Ctrl-Z (the end of a text-mode file), NUL and high bytes: text mode would
// change or cut every one of them.
const Bytes awkward = {'P', '\r', '\n', '\n', 0x1a, 0, 0xff, 0x80, '\r', 'z'};

TEST_F(RegularFileReaderTest, ReadsTheBytesAsTheyAreOnTheDisk) {
    const fs::path file = folder / "awkward.png";
    TestFolder::writeFile(file, awkward);
    const RegularFileReader::Contents whole = RegularFileReader::read(utf8(file).c_str(), 64);
    ASSERT_TRUE(whole.result) << whole.result.errorText();
    EXPECT_EQ(bytesOf(whole), awkward);

    const RegularFileReader::Contents atTheLimit =
        RegularFileReader::read(utf8(file).c_str(), awkward.size());
    EXPECT_TRUE(atTheLimit.result);
    const RegularFileReader::Contents over =
        RegularFileReader::read(utf8(file).c_str(), awkward.size() - 1);
    EXPECT_EQ(over.result.step(), Step::TooLarge);
    EXPECT_EQ(over.result.error(), EFBIG);
    EXPECT_EQ(over.bytes, nullptr);

    const fs::path empty = folder / "empty.png";
    TestFolder::writeFile(empty, {});
    const RegularFileReader::Contents nothing = RegularFileReader::read(utf8(empty).c_str(), 64);
    EXPECT_TRUE(nothing.result);
    EXPECT_EQ(nothing.size, 0u);
}

TEST_F(RegularFileReaderTest, NamesAreUtf8WhateverTheCodePage) {
    // Outside every ANSI code page together, and one outside the 16-bit plane (a surrogate pair).
    for (const std::string name : {"Knötchen €.png", "\xf0\x9d\x84\x9e clef.png", "日本.png"}) {
        SCOPED_TRACE(name);
        TestFolder::writeFile(folder / fromUtf8(name), awkward);
        const RegularFileReader::Contents read =
            RegularFileReader::read(utf8(folder / fromUtf8(name)).c_str(), 64);
        ASSERT_TRUE(read.result) << read.result.errorText();
        EXPECT_EQ(bytesOf(read), awkward);
    }
}

// What is not a disk file could block or never end: refused at once, without a read.
TEST_F(RegularFileReaderTest, RefusesWhatIsNotADiskFile) {
    const std::wstring pipeName =
        L"\\\\.\\pipe\\trefoil-reader-" + std::to_wstring(GetCurrentProcessId());
    // A pipe whose server never writes: a read of it would wait for ever.
    const HANDLE server = CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1,
                                           4096, 4096, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    fs::create_directory(folder / "folder.png");
    struct Case {
        const char* what;
        std::string path;
        Step step;
        int error;
    } cases[] = {
        {"a folder", utf8(folder / "folder.png"), Step::NotRegular, 0},
        {"the null device", "NUL", Step::NotRegular, 0},
        {"a named pipe", utf8(fs::path(pipeName)), Step::NotRegular, 0},
        {"a missing file", utf8(folder / "missing.png"), Step::Open, ENOENT},
        {"a missing folder", utf8(folder / "missing" / "x.png"), Step::Open, ENOENT},
        {"a name that is not UTF-8", utf8(folder) + "\\\xff\xfe.png", Step::Open, EINVAL},
        {"an empty name", "", Step::Open, ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto start = std::chrono::steady_clock::now();
        const RegularFileReader::Contents got = RegularFileReader::read(c.path.c_str(), 1 << 20);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_EQ(got.result.step(), c.step) << FileResult::stepName(got.result.step());
        EXPECT_EQ(got.result.error(), c.error);
        EXPECT_EQ(got.bytes, nullptr);
        EXPECT_EQ(got.size, 0u);
    }
    CloseHandle(server);
    EXPECT_EQ(RegularFileReader::read(nullptr, 1).result.step(), Step::Arguments);
}

// Another program's handle: one that shares reading does not stop us; one that shares nothing
// does, as busy.
TEST_F(RegularFileReaderTest, FilesOthersHoldOpen) {
    const fs::path file = folder / "held.png";
    TestFolder::writeFile(file, awkward);
    for (const DWORD share : {DWORD(FILE_SHARE_READ | FILE_SHARE_WRITE), DWORD(0)}) {
        SCOPED_TRACE(share ? "shared" : "exclusive");
        const HANDLE holder = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, share,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        const RegularFileReader::Contents got = RegularFileReader::read(utf8(file).c_str(), 64);
        if (share) {
            EXPECT_TRUE(got.result) << got.result.errorText();
            EXPECT_EQ(bytesOf(got), awkward);
        } else {
            EXPECT_EQ(got.result.step(), Step::Open);
            EXPECT_EQ(got.result.error(), EBUSY);
        }
        CloseHandle(holder);
    }
}

} // namespace
