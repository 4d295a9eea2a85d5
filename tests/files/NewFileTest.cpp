/*
 * Checks that NewFile::create makes an empty file only under a free name, and otherwise reports
 * the failed step and its errno value. The paths lie in a scratch folder and are passed as UTF-8
 * bytes.
 */
#include <trefoilknots/files/NewFile.h>

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

using namespace trefoil;
namespace fs = std::filesystem;
using Step = FileResult::Step;

namespace {

// u8string() gives UTF-8 whatever the system's narrow encoding; its char8_t units are copied into
// the plain chars create takes.
std::string utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// A name is taken once: the second create fails and leaves what the first made, as it leaves
// anything else that has the name.
TEST(NewFileTest, TakesANameOnlyWhenNothingHasIt) {
    TestFolder scratch("new_file");
    const fs::path file = scratch.path() / "knots-001.png";
    ASSERT_TRUE(NewFile::create(utf8(file).c_str()));
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(fs::file_size(file), 0u);

    // The file gets bytes first, since truncating an empty one would go unnoticed.
    TestFolder::writeFile(file, {'o', 'l', 'd'});
    fs::create_directory(scratch.path() / "folder.png");
    for (const fs::path& taken : {file, scratch.path() / "folder.png"}) {
        SCOPED_TRACE(utf8(taken));
        const FileResult again = NewFile::create(utf8(taken).c_str());
        EXPECT_EQ(again.step(), Step::Open);
        EXPECT_EQ(again.error(), EEXIST);
    }
    EXPECT_EQ(TestFolder::readFile(file), (TestFolder::Bytes{'o', 'l', 'd'}));

    // A missing parent folder is an error of opening; it is not created.
    const FileResult missing = NewFile::create(utf8(scratch.path() / "missing" / "x.png").c_str());
    EXPECT_EQ(missing.step(), Step::Open);
    EXPECT_EQ(missing.error(), ENOENT);
    EXPECT_EQ(NewFile::create(nullptr).step(), Step::Arguments);
    EXPECT_EQ(NewFile::create("").step(), Step::Arguments);

    // Names are UTF-8 on every system.
    const std::string name = "Knötchen €.png";
    // Built from char8_t, the path is decoded as UTF-8, not in the system's code page.
    const fs::path wide = scratch.path() / fs::path(std::u8string(name.begin(), name.end()));
    EXPECT_TRUE(NewFile::create(utf8(wide).c_str()));
    EXPECT_TRUE(fs::exists(wide));
}

} // namespace
