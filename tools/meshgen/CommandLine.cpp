#include "meshgen/CommandLine.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace trefoil {

namespace {

// The index lists are 32-bit: 6 indices per quad must stay countable.
constexpr long long MOST_QUADS = 0xFFFFFFFFll / 6;

bool parseFloat(const char* text, float& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtof(text, &end);
    return *text != '\0' && *end == '\0' && errno == 0 && std::isfinite(value);
}

bool parseInt(const char* text, int& value) {
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || errno != 0 || parsed < INT_MIN || parsed > INT_MAX)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

std::string lowerExtension(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    std::string extension = path.substr(dot);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

} // namespace

const char* CommandLine::usage() {
    return "Usage: meshgen knot|torus [options] -o FILE\n"
           "Builds a trefoil knot or a torus mesh and writes it to FILE.\n"
           "\n"
           "Options (defaults in brackets):\n"
           "  --major R      major radius, > 0 [1]\n"
           "  --minor r      minor radius, > 0 [0.5]\n"
           "  --tube t       knot only: tube radius, > 0 [0.2]\n"
           "  --leaves L     knot only: number of leaves, at least 2 [3]\n"
           "  --sectors n    segments along the curve, at least 18 for a knot [180],\n"
           "                 around the axis, at least 3 for a torus [36]\n"
           "  --sides m      segments around the tube, at least 2 [18]\n"
           "  --flat         flat shading: four vertices per quad with its face normal\n"
           "                 [smooth: shared vertices with vertex normals]\n"
           "  --transform    knot only: orient the rings by the Transform tube mode\n"
           "                 [Project]\n"
           "  --up x|y|z     the axis the mesh's own Z axis is turned onto [z]\n"
           "  --inside-out   reverse the normals and the winding\n"
           "  -o FILE        the file to write (what a failure leaves: see below)\n"
           "  --help         show this text\n"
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
           "and the enclosed volume is positive (negative with --inside-out).\n"
           "\n"
           "Writing FILE (a symbolic link is followed, and its target written):\n"
           "  a new file, or a regular file with one link in a folder meshgen may write, is\n"
           "    replaced whole or not at all: a failure leaves the old file, and nothing else;\n"
           "  a file with more than one hard link, or in a folder meshgen may not write, is\n"
           "    written in place, keeping its links: its whole size is reserved first, so a\n"
           "    full disk or a file-size limit fails before any old byte changes, but a later\n"
           "    failure (an I/O error, a kill) leaves it partly written;\n"
           "  a device or a FIFO is written as it is.\n"
           "\n"
           "Exit status: 0 when the file was written, 2 on a usage error, 1 when the file\n"
           "could not be written (with the reason, e.g. \"File too large\").\n";
}

CommandLine CommandLine::parse(int argc, const char* const* argv) {
    CommandLine command;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0) {
            command.help = true;
            return command;
        }

    auto fail = [&command](std::string message) {
        command.error = std::move(message);
        return command;
    };
    if (argc < 2)
        return fail("missing the shape: knot or torus");
    const std::string_view shape = argv[1];
    if (shape == "torus") {
        command.shape = Shape::Torus;
        command.sectorCount = 36;
    } else if (shape != "knot") {
        return fail("unknown shape '" + std::string(shape) + "': expected knot or torus");
    }
    const bool knot = command.shape == Shape::Knot;
    const int leastSectors = knot ? 18 : 3;

    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        const bool knotOnly = option == "--tube" || option == "--leaves" || option == "--transform";
        if (knotOnly && !knot)
            return fail(option + " applies to a knot only");
        if (option == "--flat") {
            command.flat = true;
            continue;
        }
        if (option == "--transform") {
            command.transform = true;
            continue;
        }
        if (option == "--inside-out") {
            command.insideOut = true;
            continue;
        }

        const bool takesValue = option == "--major" || option == "--minor" || option == "--tube" ||
                                option == "--leaves" || option == "--sectors" ||
                                option == "--sides" || option == "--up" || option == "-o";
        if (!takesValue)
            return fail((option.starts_with("-") ? "unknown option '" : "unexpected argument '") +
                        option + "'");
        if (i + 1 >= argc)
            return fail(option + " needs a value");
        const char* value = argv[++i];
        const std::string got = std::string(", got '") + value + "'";

        if (option == "--major" || option == "--minor" || option == "--tube") {
            float& radius = option == "--major"   ? command.majorRadius
                            : option == "--minor" ? command.minorRadius
                                                  : command.tubeRadius;
            if (!parseFloat(value, radius) || !(radius > 0.0f))
                return fail(option + " must be a number greater than 0" + got);
        } else if (option == "--leaves" || option == "--sectors" || option == "--sides") {
            const int least = option == "--leaves" ? 2 : option == "--sectors" ? leastSectors : 2;
            int& count = option == "--leaves"    ? command.leavesCount
                         : option == "--sectors" ? command.sectorCount
                                                 : command.sideCount;
            if (!parseInt(value, count) || count < least)
                return fail(option + " must be a whole number of at least " +
                            std::to_string(least) + got);
        } else if (option == "--up") {
            const std::string_view axis = value;
            if (axis != "x" && axis != "y" && axis != "z")
                return fail("--up must be x, y or z" + got);
            command.upAxis = axis == "x" ? 1 : axis == "y" ? 2 : 3;
        } else {
            command.output = value;
        }
    }

    if (static_cast<long long>(command.sectorCount) * command.sideCount > MOST_QUADS)
        return fail("--sectors times --sides must be at most " + std::to_string(MOST_QUADS) +
                    ", so that the indices can be counted in 32 bits");
    if (command.output.empty())
        return fail("missing -o FILE");
    const std::string extension = lowerExtension(command.output);
    if (extension == ".obj")
        command.format = Format::Obj;
    else if (extension == ".ply")
        command.format = Format::Ply;
    else if (extension == ".stl")
        command.format = Format::Stl;
    else if (extension == ".glb")
        command.format = Format::Glb;
    else
        return fail("cannot tell the format of '" + command.output +
                    "': the extension must be .obj, .ply, .stl or .glb");
    return command;
}

} // namespace trefoil
