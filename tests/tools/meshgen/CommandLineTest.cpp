/*
 * Runs meshgen's command line parser on argument lists and checks either the options it fills in
 * or the exact error text. A parse reports failure through its error string, and an empty one
 * means success, so the tests look at it alongside or ahead of the fields. Size and radius limits
 * are approached from both sides: one test holds values that must pass, the error table values
 * just beyond them. No mesh is built here, which keeps even the largest sizes cheap.
 */
#include "meshgen/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace trefoil;

namespace {

// Puts the program's name in front, as main would receive it, so an empty list becomes a count of
// 1. The list is taken by value because it is changed. Unlike main's argv, the array has no null
// pointer after its last entry, so parse has only the count to go by.
CommandLine parse(std::vector<const char*> args) {
    args.insert(args.begin(), "meshgen");
    return CommandLine::parse(static_cast<int>(args.size()), args.data());
}

TEST(CommandLineTest, DefaultsAreTheProgramsMeshes) {
    // The output file is given even when testing defaults, because leaving out -o is an error.
    const CommandLine knot = parse({"knot", "-o", "a.obj"});
    ASSERT_EQ(knot.error, "");
    EXPECT_EQ(knot.shape, CommandLine::Shape::Knot);
    EXPECT_EQ(knot.majorRadius, 1.0f);
    EXPECT_EQ(knot.minorRadius, 0.5f);
    EXPECT_EQ(knot.tubeRadius, 0.2f);
    EXPECT_EQ(knot.leavesCount, 3);
    EXPECT_EQ(knot.sectorCount, 180);
    EXPECT_EQ(knot.sideCount, 18);
    EXPECT_FALSE(knot.flat);
    EXPECT_FALSE(knot.transform);
    // Axes are numbered from 1: the next test gets 1 for x and 2 for y.
    EXPECT_EQ(knot.upAxis, 3);
    EXPECT_FALSE(knot.insideOut);
    EXPECT_EQ(knot.output, "a.obj");

    const CommandLine torus = parse({"torus", "-o", "a.obj"});
    ASSERT_EQ(torus.error, "");
    EXPECT_EQ(torus.shape, CommandLine::Shape::Torus);
    EXPECT_EQ(torus.majorRadius, 1.0f);
    EXPECT_EQ(torus.minorRadius, 0.5f);
    // The default sector count depends on the shape: 36 for a torus against 180 for a knot, while
    // both have 18 sides.
    EXPECT_EQ(torus.sectorCount, 36);
    EXPECT_EQ(torus.sideCount, 18);
}

// Every option gets a value other than its default, so one that was parsed but not stored would
// show. The radii 2.5, 0.75 and 0.125 are exact in binary, which allows plain equality.
TEST(CommandLineTest, EveryOptionReachesItsField) {
    const CommandLine c =
        parse({"knot",  "--major",       "2.5",         "--minor",   "0.75", "--tube",
               "0.125", "--leaves",      "5",           "--sectors", "18",   "--sides",
               "2",     "--flat",        "--transform", "--up",      "x",    "--inside-out",
               "-o",    "dir.v2/out.stl"});
    ASSERT_EQ(c.error, "");
    EXPECT_EQ(c.majorRadius, 2.5f);
    EXPECT_EQ(c.minorRadius, 0.75f);
    EXPECT_EQ(c.tubeRadius, 0.125f);
    EXPECT_EQ(c.leavesCount, 5);
    // 18 sectors and 2 sides are also the least a knot accepts.
    EXPECT_EQ(c.sectorCount, 18);
    EXPECT_EQ(c.sideCount, 2);
    EXPECT_TRUE(c.flat);
    EXPECT_TRUE(c.transform);
    EXPECT_EQ(c.upAxis, 1);
    EXPECT_TRUE(c.insideOut);
    // The format follows the .stl at the end; the dot in the directory name plays no part.
    EXPECT_EQ(c.format, CommandLine::Format::Stl);

    EXPECT_EQ(parse({"knot", "--up", "y", "-o", "a.obj"}).upAxis, 2);
    // When an option is repeated, the last value wins.
    EXPECT_EQ(parse({"knot", "--up", "z", "--up", "x", "-o", "a.obj"}).upAxis, 1);
    // The torus's least sector count is its own, below the knot's.
    EXPECT_EQ(parse({"torus", "--sectors", "3", "-o", "a.obj"}).sectorCount, 3);
}

TEST(CommandLineTest, FormatComesFromTheExtension) {
    // Letter case is ignored, and only the part after the last dot counts, so c.tar.Ply is a PLY
    // file.
    const struct {
        const char* file;
        CommandLine::Format format;
    } cases[] = {
        {"m.obj", CommandLine::Format::Obj}, {"m.ply", CommandLine::Format::Ply},
        {"m.stl", CommandLine::Format::Stl}, {"m.glb", CommandLine::Format::Glb},
        {"M.GLB", CommandLine::Format::Glb}, {"a.b/c.tar.Ply", CommandLine::Format::Ply},
    };
    for (const auto& c : cases) {
        const CommandLine command = parse({"knot", "-o", c.file});
        EXPECT_EQ(command.error, "") << c.file;
        EXPECT_EQ(command.format, c.format) << c.file;
    }
}

// The bounds themselves are accepted.
TEST(CommandLineTest, SizesUpToTheBoundsAreAccepted) {
    // Several rows land exactly on a limit. 1000000 x 4, 2000000 x 2, 2000 x 2000 and 20000 x 200
    // all make 4000000 quads, and 5e17 + 3e17 + 2e17 makes 1e18. The thin tubes sit just above
    // theirs: with the default radii a knot's tube must be at least 5e-7 x 1.500001, about 7.5e-7,
    // so 1e-6 passes.
    for (const auto& args : std::vector<std::vector<const char*>>{
             {"knot", "--sectors", "1000000", "--sides", "4", "-o", "a.stl"},
             {"knot", "--sectors", "400000", "--sides", "3", "-o", "a.stl"},
             {"torus", "--sectors", "2000000", "--sides", "2", "-o", "a.stl"},
             {"knot", "--sectors", "2000", "--sides", "2000", "-o", "a.stl"},
             {"knot", "--sectors", "20000", "--sides", "200", "-o", "a.stl"},
             {"knot", "--major", "5e17", "--minor", "3e17", "--tube", "2e17", "-o", "a.stl"},
             {"torus", "--major", "5e17", "--minor", "5e17", "-o", "a.stl"},
             {"knot", "--tube", "1e-6", "-o", "a.stl"},
             {"torus", "--minor", "6e-7", "-o", "a.stl"},
             {"torus", "--major", "3e10", "--minor", "1.5e10", "-o", "a.stl"},
         })
        EXPECT_EQ(parse(args).error, "") << args[1] << " " << args[2];
}

TEST(CommandLineTest, HelpWinsOverEverything) {
    // The last list has an unknown shape and too few sectors ahead of --help, so an error met
    // earlier must not stop the search for help or leave its message behind.
    for (const auto& args : std::vector<std::vector<const char*>>{
             {"--help"}, {"knot", "--help"}, {"cube", "--sectors", "1", "--help"}}) {
        const CommandLine command = parse(args);
        EXPECT_TRUE(command.help);
        EXPECT_EQ(command.error, "");
    }
    EXPECT_FALSE(parse({"knot", "-o", "a.obj"}).help);
    const std::string usage = CommandLine::usage();
    EXPECT_NE(usage.find("meshgen knot|torus"), std::string::npos);
    EXPECT_NE(usage.find("watertight"), std::string::npos);
}

// Messages are compared in full, so a change of wording or of a limit in the parser has to be
// repeated here.
TEST(CommandLineTest, UsageErrorsSayWhatWasWrong) {
    // Shared by the rows whose sectors times sides exceed 4000000.
    const char* const PRODUCT_BOUND = "--sectors times --sides must be at most 4000000, so that "
                                      "the mesh and its file fit in about 3.5 GB of memory";
    // Some rows turn on number ranges. 1e-60 is too small for a float and becomes 0, hence
    // "greater than 0". 2147483647 fits an int and fails only on the product, whereas 2147483648
    // does not fit and is refused as a whole number. A tube of 7e-7 falls short of the 7.5e-7 that
    // the default radii demand. The row with a lone --major lacks an output file as well, which
    // shows that an option's own error is reported before the missing -o.
    const struct {
        std::vector<const char*> args;
        const char* error;
    } cases[] = {
        {{}, "missing the shape: knot or torus"},
        {{"cube", "-o", "a.obj"}, "unknown shape 'cube': expected knot or torus"},
        {{"knot"}, "missing -o FILE"},
        {{"knot", "-o"}, "-o needs a value"},
        {{"knot", "--major"}, "--major needs a value"},
        {{"knot", "--colour", "red", "-o", "a.obj"}, "unknown option '--colour'"},
        {{"knot", "extra", "-o", "a.obj"}, "unexpected argument 'extra'"},
        {{"knot", "--major", "0", "-o", "a.obj"},
         "--major must be a number greater than 0, got '0'"},
        {{"knot", "--minor", "-1", "-o", "a.obj"},
         "--minor must be a number greater than 0, got '-1'"},
        {{"knot", "--tube", "wide", "-o", "a.obj"},
         "--tube must be a number greater than 0, got 'wide'"},
        {{"knot", "--tube", "nan", "-o", "a.obj"},
         "--tube must be a number greater than 0, got 'nan'"},
        {{"knot", "--major", "inf", "-o", "a.obj"},
         "--major must be a number greater than 0, got 'inf'"},
        {{"knot", "--major", "1e-60", "-o", "a.obj"},
         "--major must be a number greater than 0, got '1e-60'"},
        {{"knot", "--leaves", "1", "-o", "a.obj"},
         "--leaves must be a whole number of at least 2, got '1'"},
        {{"knot", "--leaves", "2.5", "-o", "a.obj"},
         "--leaves must be a whole number of at least 2, got '2.5'"},
        {{"knot", "--sectors", "17", "-o", "a.obj"},
         "--sectors must be a whole number of at least 18, got '17'"},
        {{"knot", "--sectors", "99999999999", "-o", "a.obj"},
         "--sectors must be a whole number of at least 18, got '99999999999'"},
        {{"torus", "--sectors", "2", "-o", "a.obj"},
         "--sectors must be a whole number of at least 3, got '2'"},
        {{"torus", "--sides", "1", "-o", "a.obj"},
         "--sides must be a whole number of at least 2, got '1'"},
        {{"knot", "--up", "w", "-o", "a.obj"}, "--up must be x, y or z, got 'w'"},
        {{"knot", "--up", "X", "-o", "a.obj"}, "--up must be x, y or z, got 'X'"},
        {{"torus", "--tube", "0.1", "-o", "a.obj"}, "--tube applies to a knot only"},
        {{"torus", "--leaves", "4", "-o", "a.obj"}, "--leaves applies to a knot only"},
        {{"torus", "--transform", "-o", "a.obj"}, "--transform applies to a knot only"},
        {{"knot", "--sectors", "100000", "--sides", "100000", "-o", "a.obj"}, PRODUCT_BOUND},
        {{"torus", "--sectors", "1000001", "--sides", "4", "-o", "a.obj"}, PRODUCT_BOUND},
        // Products one past the bound, in between, and where they wrap in 32 bits: to 0 (2^32),
        // to a negative number (2^32 - 2), or past 64 bits' half (2^62).
        {{"torus", "--sectors", "2000001", "--sides", "2", "-o", "a.obj"}, PRODUCT_BOUND},
        {{"knot", "--sectors", "20001", "--sides", "200", "-o", "a.obj"}, PRODUCT_BOUND},
        {{"knot", "--sectors", "65536", "--sides", "65536", "-o", "a.obj"}, PRODUCT_BOUND},
        {{"knot", "--sectors", "1073741824", "--sides", "4", "-o", "a.obj"}, PRODUCT_BOUND},
        {{"torus", "--sectors", "2147483647", "--sides", "2", "-o", "a.obj"}, PRODUCT_BOUND},
        {{"torus", "--sectors", "2147483647", "--sides", "2147483647", "-o", "a.obj"},
         PRODUCT_BOUND},
        {{"knot", "--sides", "2147483648", "-o", "a.obj"},
         "--sides must be a whole number of at least 2, got '2147483648'"},
        {{"knot", "--sectors", "-2147483648", "-o", "a.obj"},
         "--sectors must be a whole number of at least 18, got '-2147483648'"},
        {{"knot", "--major", "1e21", "-o", "a.obj"},
         "--major + --minor + --tube must be at most 1e+18, so that every coordinate stays "
         "finite"},
        {{"knot", "--major", "1e30", "--minor", "5e29", "--tube", "2e29", "-o", "a.obj"},
         "--major + --minor + --tube must be at most 1e+18, so that every coordinate stays "
         "finite"},
        // Each radius below the bound, their sum above it.
        {{"knot", "--major", "6e17", "--minor", "3e17", "--tube", "2e17", "-o", "a.obj"},
         "--major + --minor + --tube must be at most 1e+18, so that every coordinate stays "
         "finite"},
        // A sum that overflows in single precision.
        {{"torus", "--major", "3e38", "--minor", "3e38", "-o", "a.obj"},
         "--major + --minor must be at most 1e+18, so that every coordinate stays finite"},
        {{"knot", "--tube", "7e-7", "-o", "a.obj"},
         "--tube must be at least 5e-07 times --major + --minor + --tube, so that every normal "
         "has a direction"},
        {{"torus", "--minor", "4e-7", "-o", "a.obj"},
         "--minor must be at least 5e-07 times --major + --minor, so that every normal has a "
         "direction"},
        {{"knot", "-o", "mesh.fbx"},
         "cannot tell the format of 'mesh.fbx': the extension must be .obj, .ply, .stl or .glb"},
        {{"knot", "-o", "dir.obj/mesh"},
         "cannot tell the format of 'dir.obj/mesh': the extension must be .obj, .ply, .stl or "
         ".glb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const CommandLine command = parse(c.args);
        // error is a std::string, so this compares the text and not the pointers.
        EXPECT_EQ(command.error, c.error);
        // A refused command line must not pass for a request for help.
        EXPECT_FALSE(command.help);
    }
}

} // namespace
