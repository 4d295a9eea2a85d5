// The safe writer on Windows: whole files or nothing, what the target was kept, refusals that
// change nothing, nothing left behind, UTF-8 names.
#include <trefoilknots/files/SafeFileWriter.h>

#include "tests/files/windows/WindowsFiles.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include <windows.h>

using namespace trefoil;
using windows_files::fromUtf8;
using windows_files::utf8;
namespace fs = std::filesystem;
using Step = FileResult::Step;
using Bytes = TestFolder::Bytes;

namespace {

// CR LF, Ctrl-Z, NUL and high bytes: text mode would change or cut every one of them.
const Bytes fresh = {'N', '\r', '\n', 0x1a, 0, 0xff, '\n', 'w'};
const Bytes old(1000, 'o');

class SafeFileWriterTest : public testing::Test {
protected:
    TestFolder scratch{"writer"};
    const fs::path& folder = scratch.path();

    static FileResult write(const fs::path& path, const Bytes& bytes) {
        return SafeFileWriter::write(utf8(path).c_str(), bytes.data(), bytes.size());
    }
    // The names in the folder, as UTF-16: nothing may be left beside the target.
    std::vector<std::wstring> names() const {
        std::vector<std::wstring> found;
        for (const auto& entry : fs::directory_iterator(folder)) {
            found.push_back(entry.path().filename().wstring());
        }
        std::sort(found.begin(), found.end());
        return found;
    }
};

TEST_F(SafeFileWriterTest, WritesAndReplacesWholeFilesLeavingNothingElse) {
    const fs::path file = folder / "mesh.stl";
    ASSERT_TRUE(write(file, fresh));
    EXPECT_EQ(TestFolder::readFile(file), fresh);

    TestFolder::writeFile(file, old);
    ASSERT_TRUE(write(file, fresh)) << "a longer old file";
    EXPECT_EQ(TestFolder::readFile(file), fresh);
    ASSERT_TRUE(write(file, {}));
    EXPECT_EQ(fs::file_size(file), 0u);
    EXPECT_EQ(names(), std::vector<std::wstring>{L"mesh.stl"});
}

TEST_F(SafeFileWriterTest, NamesAreUtf8WhateverTheCodePage) {
    for (const std::string name : {"Zöpfe €.stl", "\xf0\x9d\x84\x9e clef.png", "日本.glb"}) {
        SCOPED_TRACE(name);
        const fs::path file = folder / fromUtf8(name);
        ASSERT_TRUE(write(file, fresh));
        EXPECT_EQ(TestFolder::readFile(file), fresh);
        fs::remove(file);
    }
    EXPECT_TRUE(names().empty());
}

// The replacement keeps the old file's attributes; a file with a second name is written in
// place, so both names see the new bytes.
TEST_F(SafeFileWriterTest, KeepsWhatTheTargetWas) {
    const fs::path hidden = folder / "hidden.png";
    TestFolder::writeFile(hidden, old);
    ASSERT_TRUE(SetFileAttributesW(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(write(hidden, fresh));
    EXPECT_EQ(TestFolder::readFile(hidden), fresh);
    EXPECT_TRUE(GetFileAttributesW(hidden.c_str()) & FILE_ATTRIBUTE_HIDDEN);

    const fs::path first = folder / "first.png";
    const fs::path second = folder / "second.png";
    TestFolder::writeFile(first, old);
    ASSERT_TRUE(CreateHardLinkW(second.c_str(), first.c_str(), nullptr));
    ASSERT_TRUE(write(second, fresh));
    EXPECT_EQ(TestFolder::readFile(first), fresh);
    EXPECT_EQ(TestFolder::readFile(second), fresh);

    // The null device, named in the device namespace, takes the bytes where it is, as
    // /dev/null does; as a plain name it is refused (WindowsFileNameTest).
    EXPECT_TRUE(SafeFileWriter::write("\\\\.\\NUL", fresh.data(), fresh.size()));
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"first.png", L"hidden.png", L"second.png"}));
}

// Each refusal changes nothing and creates nothing.
TEST_F(SafeFileWriterTest, RefusalsChangeNothing) {
    const fs::path readOnly = folder / "read-only.png";
    TestFolder::writeFile(readOnly, old);
    ASSERT_TRUE(SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    const fs::path exclusive = folder / "exclusive.png";
    TestFolder::writeFile(exclusive, old);
    // Another program's handle that shares nothing.
    const HANDLE holder = CreateFileW(exclusive.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    fs::create_directory(folder / "folder.png");
    const std::vector<std::wstring> before = names();

    struct Case {
        const char* what;
        std::string path;
        Step step;
        int error;
    } cases[] = {
        {"a read-only file", utf8(readOnly), Step::Open, EACCES},
        {"a file held open without sharing", utf8(exclusive), Step::Open, EBUSY},
        {"a folder", utf8(folder / "folder.png"), Step::Open, EISDIR},
        {"a missing folder", utf8(folder / "missing" / "x.png"), Step::OpenFolder, ENOENT},
        {"a name ending in a separator", utf8(folder) + "\\", Step::Arguments, EISDIR},
        {"a name that is not UTF-8", utf8(folder) + "\\\xff\xfe.png", Step::Arguments, EINVAL},
        {"an empty name", "", Step::Arguments, EINVAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FileResult got = SafeFileWriter::write(c.path.c_str(), fresh.data(), fresh.size());
        EXPECT_EQ(got.step(), c.step) << FileResult::stepName(got.step());
        EXPECT_EQ(got.error(), c.error) << got.errorText();
        EXPECT_EQ(names(), before);
    }
    EXPECT_EQ(SafeFileWriter::write(nullptr, fresh.data(), 1).step(), Step::Arguments);
    CloseHandle(holder);
    EXPECT_EQ(TestFolder::readFile(exclusive), old);
    SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(TestFolder::readFile(readOnly), old);
}

// A file that may be written but not replaced (another program has it open without sharing its
// deletion, as an editor or a viewer may): the new file is written, the replace fails, and the
// new file is removed again. The old file keeps its bytes.
TEST_F(SafeFileWriterTest, AFailedReplaceLeavesTheOldFileAndNothingElse) {
    const fs::path file = folder / "viewed.png";
    TestFolder::writeFile(file, old);
    const HANDLE viewer =
        CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(viewer, INVALID_HANDLE_VALUE);
    const FileResult got = write(file, fresh);
    CloseHandle(viewer);
    EXPECT_EQ(got.step(), Step::Publish) << FileResult::stepName(got.step());
    // Windows itself says "access denied"; the writer tells it from a real refusal.
    EXPECT_EQ(got.error(), EBUSY) << got.errorText();
    EXPECT_EQ(TestFolder::readFile(file), old);
    EXPECT_EQ(names(), std::vector<std::wstring>{L"viewed.png"});
}

// The \\?\ form of an absolute path, which the wide calls take past the old 260-character
// limit whatever the system's settings.
std::wstring longForm(const fs::path& path) {
    return L"\\\\?\\" + fs::path(path).make_preferred().wstring();
}

// A path past the old 260-character limit of the Win32 calls, through folders of 100
// characters: replacing a file there, of one name or of two, works as creating it does.
TEST_F(SafeFileWriterTest, LongPathsAreReplacedAsTheyAreCreated) {
    fs::path deep = fs::absolute(folder);
    for (int i = 0; i < 3; ++i) {
        deep /= std::wstring(100, static_cast<wchar_t>(L'a' + i));
        ASSERT_TRUE(CreateDirectoryW(longForm(deep).c_str(), nullptr));
    }
    const fs::path file = deep / "mesh.stl";
    ASSERT_GT(file.wstring().size(), 300u);
    ASSERT_TRUE(write(file, old)) << "created";
    const FileResult replaced = write(file, fresh);
    EXPECT_TRUE(replaced) << FileResult::stepName(replaced.step()) << ": " << replaced.errorText();
    EXPECT_EQ(TestFolder::readFile(longForm(file)), fresh);

    const fs::path twin = deep / "twin.stl";
    ASSERT_TRUE(CreateHardLinkW(longForm(twin).c_str(), longForm(file).c_str(), nullptr));
    const FileResult inPlace = write(twin, old);
    EXPECT_TRUE(inPlace) << FileResult::stepName(inPlace.step()) << ": " << inPlace.errorText();
    EXPECT_EQ(TestFolder::readFile(longForm(file)), old);

    // The folder's own removal cannot reach that deep.
    EXPECT_TRUE(DeleteFileW(longForm(twin).c_str()));
    EXPECT_TRUE(DeleteFileW(longForm(file).c_str()));
    for (; deep != fs::absolute(folder); deep = deep.parent_path()) {
        EXPECT_TRUE(RemoveDirectoryW(longForm(deep).c_str()));
    }
}

// Another program's handle on the file, by the sharing it allows: whether it keeps us from
// opening the file for writing or from replacing it, the refusal says the file is in use by
// another program, and the file keeps its bytes with nothing left beside it. A file of two names
// is written in place, which a handle that shares writing allows.
TEST_F(SafeFileWriterTest, AFileInUseSaysSo) {
    const DWORD readWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;
    const struct {
        const char* what;
        DWORD access, share;
        bool twoNames, written;
    } cases[] = {
        {"read, sharing nothing", GENERIC_READ, 0, false, false},
        {"read, sharing reading", GENERIC_READ, FILE_SHARE_READ, false, false},
        {"read, sharing reading and deleting", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
         false, false},
        {"read, sharing reading and writing", GENERIC_READ, readWrite, false, false},
        {"write, sharing reading and writing", GENERIC_WRITE, readWrite, false, false},
        // A file open elsewhere is not replaced even where its deletion is shared.
        {"read, sharing everything", GENERIC_READ, readWrite | FILE_SHARE_DELETE, false, false},
        {"two names, read, sharing reading", GENERIC_READ, FILE_SHARE_READ, true, false},
        {"two names, read, sharing reading and writing", GENERIC_READ, readWrite, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = folder / "held.png";
        const fs::path twin = folder / "twin.png";
        TestFolder::writeFile(file, old);
        std::vector<std::wstring> expected = {L"held.png"};
        if (c.twoNames) {
            ASSERT_TRUE(CreateHardLinkW(twin.c_str(), file.c_str(), nullptr));
            expected.push_back(L"twin.png");
        }
        const HANDLE holder = CreateFileW(file.c_str(), c.access, c.share, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        const FileResult got = write(file, fresh);
        CloseHandle(holder);
        if (c.written) {
            EXPECT_TRUE(got) << FileResult::stepName(got.step()) << ": " << got.errorText();
        } else {
            EXPECT_EQ(got.error(), EBUSY) << FileResult::stepName(got.step());
            EXPECT_EQ(got.errorText(), "In use by another program");
        }
        EXPECT_EQ(TestFolder::readFile(file), c.written ? fresh : old);
        EXPECT_EQ(names(), expected);
        fs::remove(file);
        fs::remove(twin);
    }
}

} // namespace
