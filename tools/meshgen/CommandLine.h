#pragma once

#include <string>

namespace trefoil {

// The exporter's command line:
//   meshgen knot|torus [--major R] [--minor r] [--tube t] [--leaves L] [--sectors n]
//                      [--sides m] [--flat] [--transform] [--up x|y|z] [--inside-out] -o FILE
// The shape comes first; options follow in any order, each value as the next argument, a
// repeated option's last value counting. Ranges are the mesh classes' own (radii > 0; a knot
// has at least 2 leaves, 18 sectors and 2 sides, a torus at least 3 sectors and 2 sides); a
// value the class would raise or ignore is refused rather than changed. --tube, --leaves and
// --transform are for the knot only. The format comes from FILE's extension, in any case.
class CommandLine {
public:
    enum class Shape { Knot, Torus };
    enum class Format { Obj, Ply, Stl, Glb };

    // Never fails: a usage error leaves its one-line description in `error`, and --help anywhere
    // sets `help` (and leaves `error` empty) whatever else is on the line. argv[0] is skipped.
    static CommandLine parse(int argc, const char* const* argv);
    // The text --help prints.
    static const char* usage();

    bool help = false;
    std::string error;

    Shape shape = Shape::Knot;
    float majorRadius = 1.0f;
    float minorRadius = 0.5f;
    float tubeRadius = 0.2f;
    int leavesCount = 3;
    int sectorCount = 180;
    int sideCount = 18;
    bool flat = false;
    bool transform = false;
    int upAxis = 3; // 1 = X, 2 = Y, 3 = Z
    bool insideOut = false;
    std::string output;
    Format format = Format::Obj;
};

} // namespace trefoil
