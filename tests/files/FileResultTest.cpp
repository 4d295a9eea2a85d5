/*
 * Checks the two texts a FileResult gives for a failure: the step's words and the reason. Both
 * tests walk a table, the first one row per step, the second a few pairs of step and errno value.
 * The results are built directly, so no file operation has to fail.
 */
#include <trefoilknots/files/FileResult.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>

using namespace trefoil;

namespace {

// Every step's words, as the programs' messages show them after "Could not write PATH: ": a
// failure must name the step that failed, not its neighbour.
TEST(FileResultTest, EachStepHasItsOwnWords) {
    using Step = FileResult::Step;
    const struct {
        Step step;
        const char* words;
    } steps[] = {
        {Step::None, "none"},
        {Step::Arguments, "check the arguments"},
        {Step::DeviceName, "check the name"},
        {Step::NameEnd, "check the name's end"},
        {Step::FollowLinks, "follow links"},
        {Step::OpenFolder, "open the folder"},
        {Step::Open, "open"},
        {Step::Inspect, "inspect"},
        {Step::NotRegular, "check the file type"},
        {Step::TooLarge, "check the size"},
        {Step::Read, "read"},
        {Step::CreateTemporary, "create the new file"},
        {Step::CopyAttributes, "copy the mode"},
        {Step::Reserve, "reserve space"},
        {Step::Produce, "produce the bytes"},
        {Step::Wait, "write without waiting"},
        {Step::Write, "write"},
        {Step::Truncate, "truncate"},
        {Step::Flush, "flush"},
        {Step::Publish, "replace the old file"},
        {Step::Close, "close"},
    };
    std::set<std::string> seen;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.words);
        EXPECT_EQ(FileResult::stepName(s.step), std::string(s.words));
        seen.insert(FileResult::stepName(s.step));
    }
    // The set drops duplicates, so two steps sharing the same words would leave fewer than 21
    // entries.
    EXPECT_EQ(seen.size(), std::size(steps));
    // Steps count from 0, so 21 rows need Close to be 20. A step inserted before Close makes it 21
    // and fails here until it has a row; Close must stay last.
    EXPECT_EQ(static_cast<int>(Step::Close) + 1, static_cast<int>(std::size(steps)))
        << "a step without a row here";
}

TEST(FileResultTest, TheReasonIsTheSystemsWords) {
    using Step = FileResult::Step;
    // The errno value gives the text except for NotRegular, which has none (0), and Wait, whose
    // own words replace those of EAGAIN.
    const struct {
        FileResult result;
        const char* text;
    } rows[] = {
        {FileResult(), ""},
        {FileResult(Step::Reserve, EFBIG), "File too large"},
        {FileResult(Step::Write, ENOSPC), "No space left on device"},
        {FileResult(Step::NotRegular, 0), "Not a regular file"},
        {FileResult(Step::Open, EACCES), "Permission denied"},
        // strerror's "Resource temporarily unavailable" would tell a user nothing.
        {FileResult(Step::Wait, EAGAIN), "The FIFO or device did not take the bytes at once"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(r.result.errorText(), r.text);
        // An empty text stands for success, which here is the default result alone.
        EXPECT_EQ(r.result.ok(), std::string(r.text).empty());
    }
}

} // namespace
