// Names that Windows would turn into a device or into another name: both writers refuse them
// before opening anything, and names that only look like them are written as usual.
#include <trefoilknots/files/NewFile.h>
#include <trefoilknots/files/SafeFileWriter.h>

#include "tests/files/windows/WindowsFiles.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace trefoil;
using windows_files::fromUtf8;
using windows_files::utf8;
namespace fs = std::filesystem;
using Step = FileResult::Step;

namespace {

// The second test reads these bytes back; the refused names must leave no file to hold them.
const TestFolder::Bytes bytes = {'s', 'o', 'l', 'i', 'd'};

class WindowsFileNameTest : public testing::Test {
protected:
    TestFolder scratch{"names"};
    // Bound through scratch.path(), so scratch has to stay declared above it: members are
    // initialised in that order.
    const fs::path& folder = scratch.path();

    // Bare file names in sorted order, since directory_iterator promises none. Comparing the whole
    // list shows a missing file, an extra one, and one that landed under a changed name.
    std::vector<fs::path> entries() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder)) {
            found.push_back(entry.path().filename());
        }
        std::sort(found.begin(), found.end());
        return found;
    }
};

TEST_F(WindowsFileNameTest, DeviceNamesAndNamesEndingInADotOrSpaceAreRefusedByBothWriters) {
    const std::string in = utf8(folder) + "\\";
    // The part before the first dot or colon decides, in either case and without its trailing
    // spaces: "prn.tar.gz" is refused as prn, "nul .txt" as nul, "aux:stream" as aux. A
    // superscript one counts as a port digit. The end of the name goes first: "nul." is expected
    // as NameEnd, not DeviceName.
    const struct Case {
        std::string path;
        Step step;
    } cases[] = {
        {"aux.stl", Step::DeviceName},
        {"nul.stl", Step::DeviceName},
        {"NUL.obj", Step::DeviceName},
        {"com1.stl", Step::DeviceName},
        {in + "nul.ply", Step::DeviceName},
        {"C:\\work\\nul.ply", Step::DeviceName},
        {in + "Con", Step::DeviceName},
        {in + "prn.tar.gz", Step::DeviceName},
        {in + "cOm0.glb", Step::DeviceName},
        {in + "LPT9.png", Step::DeviceName},
        {in + "lpt\u00b9.png", Step::DeviceName},
        {in + "nul .txt", Step::DeviceName},
        {in + "aux:stream", Step::DeviceName},
        {utf8(folder) + "/conout$.obj", Step::DeviceName},
        {"C:conin$", Step::DeviceName},
        {in + "knot.stl.", Step::NameEnd},
        {in + "knot.stl ", Step::NameEnd},
        {in + "nul.", Step::NameEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const FileResult written =
            SafeFileWriter::write(c.path.c_str(), bytes.data(), bytes.size());
        EXPECT_EQ(written.step(), c.step) << FileResult::stepName(written.step());
        // No system error goes with these refusals, so the text checked next has to come from the
        // step alone.
        EXPECT_EQ(written.error(), 0);
        EXPECT_EQ(written.errorText(), c.step == Step::DeviceName
                                           ? "Windows reserves this name for a device"
                                           : "Windows does not keep a dot or space at the end "
                                             "of a name");
        EXPECT_EQ(
            FileResult::stepName(written.step()),
            std::string(c.step == Step::DeviceName ? "check the name" : "check the name's end"));
        const FileResult created = NewFile::create(c.path.c_str());
        EXPECT_EQ(created.step(), c.step) << FileResult::stepName(created.step());
        // Looked at after both calls, so a file left in the folder by either writer fails the
        // case.
        EXPECT_EQ(entries(), std::vector<fs::path>{}) << "nothing is created";
    }
}

TEST_F(WindowsFileNameTest, NamesThatOnlyLookLikeThemAreWritten) {
    // Near misses, one rule each: "com10" has a digit too many, "knot.nul" has the device name as
    // its extension, ".stl" has nothing before the dot, and "knot. stl" has its dot and space
    // inside the name, not at its end.
    const char* const names[] = {"console.stl",   "nul_.stl", "com10.stl",  "lpt.stl",
                                 "auxiliary.obj", "knot.nul", "my con.stl", "com1x.stl",
                                 "com\u2074.stl", ".stl",     "knot. stl",  "nul-1.ply"};
    std::vector<fs::path> want;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const fs::path file = folder / fromUtf8(name);
        ASSERT_TRUE(SafeFileWriter::write(utf8(file).c_str(), bytes.data(), bytes.size()));
        EXPECT_EQ(TestFolder::readFile(file), bytes);
        // A name of its own for the second writer, as the first has already taken the plain one:
        // "nul_.stl" is joined by "new nul_.stl". The 12 names thus leave 24 entries.
        const fs::path claimed = folder / fromUtf8(std::string("new ") + name);
        EXPECT_TRUE(NewFile::create(utf8(claimed).c_str()));
        want.push_back(file.filename());
        want.push_back(claimed.filename());
    }
    // Same ordering as entries(), so the two lists can be compared element by element.
    std::sort(want.begin(), want.end());
    EXPECT_EQ(entries(), want) << "each under exactly its own name";
}

} // namespace
