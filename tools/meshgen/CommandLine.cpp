/*
 * Turns the arguments into a checked CommandLine, then builds the mesh it describes and tests the
 * result. Parsing looks for --help first, then reads the shape, whose defaults must be in place
 * before the options overwrite them, and checks limits that join several values only after the
 * last option. The option table drives the loop: each entry names the field to set through a
 * member pointer, so one piece of code serves the options of a kind. The first failure ends
 * parsing with a message in `error`. Mesh takes the accepted values as they are and keeps the
 * reach that fault() later measures coordinates against.
 */
#include "meshgen/CommandLine.h"

#include "meshgen/WritingHelp.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace trefoil {

namespace {

// The memory bound: a flat OBJ, the largest of the formats, peaks at about 800 bytes per quad
// (the mesh's lists, then the text), so this many quads stay within about 3.5 GB. Far below the
// 32-bit index lists' own bound, 6 indices per quad.
constexpr long long MOST_QUADS = 4000000;
// Quoted in both the help and the error message, and tied to MOST_QUADS: 4,000,000 quads at about
// 800 bytes come to 3.2 GB, just under this figure. Change the two together.
constexpr const char* MEMORY_BOUND = "3.5 GB";

// What an option takes and where it goes. Counts carry their least value for each shape.
struct Option {
    // A Flag stands alone; the other kinds take the next argument as their value.
    enum class Kind { Radius, Count, Flag, Axis, File };
    std::string_view name;
    Kind kind;
    // Of the three member pointers, the one matching `kind` must be set, because parse() applies
    // it to the command without a null test. Axis and File use none: parse() stores their values
    // itself.
    float CommandLine::*radius = nullptr;
    int CommandLine::*count = nullptr;
    bool CommandLine::*flag = nullptr;
    // Read for a Count only. A knotOnly option can leave the torus value at 0, since it is refused
    // for a torus before its least value is looked up.
    int leastForKnot = 0;
    int leastForTorus = 0;
    bool knotOnly = false;
};

using Kind = Option::Kind;
// Entries are filled by position, so a new field placed in the middle of Option would shift the
// values here. Trailing fields left out keep the defaults given in the struct.
const Option OPTIONS[] = {
    {"--major", Kind::Radius, &CommandLine::majorRadius},
    {"--minor", Kind::Radius, &CommandLine::minorRadius},
    {"--tube", Kind::Radius, &CommandLine::tubeRadius, nullptr, nullptr, 0, 0, true},
    {"--leaves", Kind::Count, nullptr, &CommandLine::leavesCount, nullptr,
     TrefoilKnot::LEAST_LEAVES, 0, true},
    {"--sectors", Kind::Count, nullptr, &CommandLine::sectorCount, nullptr,
     TrefoilKnot::LEAST_SECTORS, Torus::LEAST_SECTORS},
    {"--sides", Kind::Count, nullptr, &CommandLine::sideCount, nullptr, TrefoilKnot::LEAST_SIDES,
     Torus::LEAST_SIDES},
    {"--flat", Kind::Flag, nullptr, nullptr, &CommandLine::flat},
    {"--transform", Kind::Flag, nullptr, nullptr, &CommandLine::transform, 0, 0, true},
    {"--inside-out", Kind::Flag, nullptr, nullptr, &CommandLine::insideOut},
    {"--up", Kind::Axis},
    {"-o", Kind::File},
};

// Matches the whole name, so neither a shortened name nor "--major=2" is found. The result points
// into the constant table and stays valid; null means no such option.
const Option* findOption(std::string_view name) {
    for (const Option& option : OPTIONS)
        if (option.name == name)
            return &option;
    return nullptr;
}

// Accepts text only when strtof consumes it to the end. An empty text needs its own test, as its
// end is already the terminator; errno catches overflow, and isfinite catches a spelled-out "inf"
// or "nan", which sets no errno. `value` is written even on failure.
bool parseFloat(const char* text, float& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtof(text, &end);
    return *text != '\0' && *end == '\0' && errno == 0 && std::isfinite(value);
}

// Unlike parseFloat, leaves `value` alone on failure. The INT_MIN and INT_MAX tests matter where
// long is wider than int: 3000000000 parses there without an error but would not survive the cast.
bool parseInt(const char* text, int& value) {
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || errno != 0 || parsed < INT_MIN || parsed > INT_MAX)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

// The shortest text that reads back to the same float, as the defaults are shown.
std::string shown(float value) {
    char text[32];
    // to_chars writes no terminator, so the string is built from the start and the returned end.
    // 32 characters are ample for the shortest form of a float, hence no error check. 0.2f gives
    // "0.2", where std::to_string would give "0.200000".
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// With overloads for float and int only, a long long argument would be ambiguous, which is why the
// help text casts MOST_QUADS to int.
std::string shown(int value) {
    return std::to_string(value);
}

std::string usageText() {
    using Knot = TrefoilKnot;
    // Defaults and limits are spliced in from the mesh classes' constants, so the help follows
    // them when they change. Each + needs a std::string on one side; two neighbouring literals are
    // joined without it.
    return "Usage: meshgen knot|torus [options] -o FILE\n"
           "Builds a trefoil knot or a torus mesh and writes it to FILE.\n"
           "\n"
           "Options (defaults in brackets):\n"
           "  --major R      major radius, > 0 [" +
           shown(Knot::DEFAULT_MAJOR_RADIUS) +
           "]\n"
           "  --minor r      minor radius, > 0 [" +
           shown(Knot::DEFAULT_MINOR_RADIUS) +
           "]\n"
           "  --tube t       knot only: tube radius, > 0 [" +
           shown(Knot::DEFAULT_TUBE_RADIUS) +
           "]\n"
           "  --leaves L     knot only: number of leaves, at least " +
           shown(Knot::LEAST_LEAVES) + " [" + shown(Knot::DEFAULT_LEAVES) +
           "]\n"
           "  --sectors n    segments along the curve, at least " +
           shown(Knot::LEAST_SECTORS) + " for a knot [" + shown(Knot::DEFAULT_SECTORS) +
           "],\n"
           "                 around the axis, at least " +
           shown(Torus::LEAST_SECTORS) + " for a torus [" + shown(Torus::DEFAULT_SECTORS) +
           "]\n"
           "  --sides m      segments around the tube, at least " +
           shown(Knot::LEAST_SIDES) + " [" + shown(Knot::DEFAULT_SIDES) +
           "]\n"
           "  --flat         flat shading: four vertices per quad with its face normal\n"
           "                 [smooth: shared vertices with vertex normals]\n"
           "  --transform    knot only: orient the rings by the Transform tube mode\n"
           "                 [Project]\n"
           "  --up x|y|z     the axis the mesh's own Z axis is turned onto [z]\n"
           "  --inside-out   reverse the normals and the winding\n"
           "  -o FILE        the file to write (what a failure leaves: see below)\n"
           "  --help         show this text\n"
           "\n"
           "Sizes: --sectors times --sides at most " +
           shown((int)MOST_QUADS) + ", so that the mesh and its file fit in about\n" +
           MEMORY_BOUND +
           " of memory; a knot's --major + --minor + --tube (a torus's --major + --minor)\n"
           "at most " +
           shown(TrefoilKnot::MOST_EXTENT) +
           ", so that every coordinate and its square stay finite; a knot's\n"
           "--tube (a torus's --minor) at least " +
           shown(TrefoilKnot::LEAST_TUBE_SHARE) +
           " of that sum, so that every normal has\n"
           "a direction.\n"
           "\n"
           "The format comes from the extension of FILE:\n"
           "  .obj  Wavefront OBJ: positions, normals, texture coordinates, 1-based faces\n"
           "  .ply  PLY, binary little endian, with normals and texture coordinates\n"
           "  .stl  binary STL, one face normal per triangle\n"
           "  .glb  glTF 2.0 binary: positions, normals, texture coordinates, 32-bit indices\n"
           "        and a material; glTF viewers take Y as up, so use --up y there\n"
           "\n"
           "A knot's STL (at least 3 sides) is watertight once equal positions are merged: every\n"
           "edge is shared by exactly two triangles, the triangles are consistently oriented\n"
           "and the enclosed volume is positive (negative with --inside-out). Not where the tube\n"
           "meets itself: a planar curve, such as 2 leaves with equal radii, collapses onto\n"
           "itself, and many leaves (or a tube thick next to the radii) make it cross itself.\n"
           "\n" +
           writingFileHelp() +
           "\n"
           "Exit status: 0 when the file was written, 2 on a usage error, 1 when the mesh did\n"
           "not fit in memory or the file could not be written (with the reason, e.g. \"File\n"
           "too large\").\n";
}

} // namespace

const char* CommandLine::usage() {
    // Built on the first call and kept until the program ends, so the returned pointer stays
    // valid.
    static const std::string text = usageText();
    return text.c_str();
}

CommandLine CommandLine::parse(int argc, const char* const* argv) {
    CommandLine command;
    // Runs before anything can fail, so --help wins over a bad shape or option, and even counts
    // where it stands as another option's value, as in "-o --help".
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0) {
            command.help = true;
            return command;
        }

    // Returns a copy of the command holding whatever was read so far, so the other fields mean
    // nothing once `error` is set.
    auto fail = [&command](std::string message) {
        command.error = std::move(message);
        return command;
    };
    if (argc < 2)
        return fail("missing the shape: knot or torus");
    const std::string_view shape = argv[1];
    if (shape == "torus") {
        // The fields start out with the knot's defaults, so only a torus replaces them. Doing it
        // after the option loop would wipe out the user's values.
        command.shape = Shape::Torus;
        command.majorRadius = Torus::DEFAULT_MAJOR_RADIUS;
        command.minorRadius = Torus::DEFAULT_MINOR_RADIUS;
        command.sectorCount = Torus::DEFAULT_SECTORS;
        command.sideCount = Torus::DEFAULT_SIDES;
    } else if (shape != "knot") {
        return fail("unknown shape '" + std::string(shape) + "': expected knot or torus");
    }
    const bool knot = command.shape == Shape::Knot;

    for (int i = 2; i < argc; ++i) {
        const std::string name = argv[i];
        const Option* option = findOption(name);
        if (!option)
            return fail((name.starts_with("-") ? "unknown option '" : "unexpected argument '") +
                        name + "'");
        // Tested before the value is read, so a torus given --leaves hears that the option does
        // not apply, not that its number is bad.
        if (option->knotOnly && !knot)
            return fail(name + " applies to a knot only");
        if (option->kind == Kind::Flag) {
            command.*option->flag = true;
            continue;
        }
        if (i + 1 >= argc)
            return fail(name + " needs a value");
        // Takes the next argument whatever it looks like: "--major -1" reaches the range check
        // instead of being an unknown option, and "-o --flat" names a file "--flat".
        const char* value = argv[++i];
        const std::string got = std::string(", got '") + value + "'";

        switch (option->kind) {
        case Kind::Radius: {
            float& radius = command.*option->radius;
            if (!parseFloat(value, radius) || !(radius > 0.0f))
                return fail(name + " must be a number greater than 0" + got);
            break;
        }
        case Kind::Count: {
            const int least = knot ? option->leastForKnot : option->leastForTorus;
            int& count = command.*option->count;
            if (!parseInt(value, count) || count < least)
                return fail(name + " must be a whole number of at least " + std::to_string(least) +
                            got);
            break;
        }
        case Kind::Axis: {
            const std::string_view axis = value;
            if (axis != "x" && axis != "y" && axis != "z")
                return fail("--up must be x, y or z" + got);
            // The numbering the mesh constructors are given: "x" is 1, "y" is 2 and "z" is 3.
            command.upAxis = axis == "x" ? 1 : axis == "y" ? 2 : 3;
            break;
        }
        case Kind::File:
            command.output = value;
            break;
        // Not reached, since flags were handled above; it keeps the switch complete over Kind.
        case Kind::Flag:
            break;
        }
    }

    // Checked after the loop because either count may come from a default or a later option. The
    // product is taken in long long: 100000 by 100000 is 10,000,000,000, too much for an int. 2000
    // by 2000 just passes.
    if (static_cast<long long>(command.sectorCount) * command.sideCount > MOST_QUADS)
        return fail("--sectors times --sides must be at most " + std::to_string(MOST_QUADS) +
                    ", so that the mesh and its file fit in about " + MEMORY_BOUND + " of memory");
    // The mesh class's own finite range decides; the two bounds only choose the message.
    const float R = command.majorRadius, r = command.minorRadius, t = command.tubeRadius;
    if (knot ? !TrefoilKnot::inFiniteRange(R, r, t) : !Torus::inFiniteRange(R, r)) {
        const double extent = knot ? TrefoilKnot::extentOf(R, r, t) : Torus::extentOf(R, r);
        const char* sum = knot ? "--major + --minor + --tube" : "--major + --minor";
        const float mostExtent = knot ? TrefoilKnot::MOST_EXTENT : Torus::MOST_EXTENT;
        // A sum that is too large is reported first; otherwise the tube must be too thin for the
        // radii.
        if (extent > mostExtent)
            return fail(std::string(sum) + " must be at most " + shown(mostExtent) +
                        ", so that every coordinate stays finite");
        const float leastShare = knot ? TrefoilKnot::LEAST_TUBE_SHARE : Torus::LEAST_TUBE_SHARE;
        return fail(std::string(knot ? "--tube" : "--minor") + " must be at least " +
                    shown(leastShare) + " times " + sum + ", so that every normal has a direction");
    }
    if (command.output.empty())
        return fail("missing -o FILE");
    const std::optional<MeshFormat> format = formatFromFileName(command.output);
    if (!format)
        return fail("cannot tell the format of '" + command.output + "': the extension must be " +
                    meshFormatExtensions());
    command.format = *format;
    return command;
}

CommandLine::Mesh::Mesh(const CommandLine& command) {
    if (command.shape == Shape::Knot) {
        // Smooth shading is the constructor's flag, hence the negated `flat`.
        knot.emplace(command.majorRadius, command.minorRadius, command.tubeRadius,
                     command.leavesCount, command.sectorCount, command.sideCount, !command.flat,
                     command.upAxis, command.transform ? 1 : 0);
        if (command.insideOut)
            knot->reverseNormals();
        // A Project-mode ring reaches up to MOST_RING_STRETCH tube radii from the curve, whose
        // coordinates stay within R + r.
        reach = (float)((double)command.majorRadius + command.minorRadius +
                        (double)TrefoilKnot::MOST_RING_STRETCH * command.tubeRadius);
    } else {
        torus.emplace(command.majorRadius, command.minorRadius, command.sectorCount,
                      command.sideCount, !command.flat, command.upAxis);
        if (command.insideOut)
            torus->reverseNormals();
        // A torus extends furthest at its outer equator, R + r: radii 1 and 0.5 give 1.5. Adding
        // in double leaves a single rounding to float.
        reach = (float)((double)command.majorRadius + command.minorRadius);
    }
}

MeshView CommandLine::Mesh::view() const {
    // Exactly one of the two optionals was filled by the constructor, so an empty `knot` means the
    // torus is there.
    return knot ? MeshView::of(*knot) : MeshView::of(*torus);
}

std::string CommandLine::Mesh::name() const {
    return knot ? "trefoil knot" : "torus";
}

std::string CommandLine::Mesh::fault() const {
    const MeshView mesh = view();
    // A few float steps of slack for the rounding of the coordinates themselves.
    const float most = reach * (1.0f + 1e-5f);
    // Positions are packed as x, y, z, so this visits each coordinate by itself. The bound is per
    // axis, not a distance from the origin: with a reach of 1.5, a coordinate may go up to about
    // 1.500015.
    for (unsigned int i = 0; i < 3 * mesh.vertexCount; ++i) {
        if (!std::isfinite(mesh.positions[i]))
            return "a coordinate is not finite";
        if (!(std::fabs(mesh.positions[i]) <= most))
            return "a coordinate lies past the tube's reach";
    }
    for (unsigned int v = 0; v < mesh.vertexCount; ++v) {
        const float* n = mesh.normals + 3 * v;
        // Written as a negated "less than" so that a NaN length counts as a fault too. A zero
        // normal is off by 1 and fails.
        if (!(std::fabs(Vector3(n[0], n[1], n[2]).length() - 1.0f) < 1e-5f))
            return "a normal is not of unit length";
    }
    return "";
}

} // namespace trefoil
