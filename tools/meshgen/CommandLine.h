#pragma once

#include <trefoilknots/geometry/MeshView.h>
#include <trefoilknots/geometry/Torus.h>
#include <trefoilknots/geometry/TrefoilKnot.h>
#include <trefoilknots/meshwriters/MeshFormat.h>

#include <optional>
#include <string>

namespace trefoil {

// The exporter's command line:
//   meshgen knot|torus [--major R] [--minor r] [--tube t] [--leaves L] [--sectors n]
//                      [--sides m] [--flat] [--transform] [--up x|y|z] [--inside-out] -o FILE
// The shape comes first; options follow in any order, each value as the next argument, a
// repeated option's last value counting. Ranges and defaults are the mesh classes' own (radii
// > 0; a knot has at least 2 leaves, 18 sectors and 2 sides, a torus at least 3 sectors and 2
// sides); a value the class would raise or ignore is refused rather than changed. --tube,
// --leaves and --transform are for the knot only. The format comes from FILE's extension, in
// any case. Sizes are refused where the mesh would not be finite or would not fit in memory: at
// most 4,000,000 quads, the radii's sum at most the mesh class's MOST_EXTENT and the tube's
// radius (a torus's minor radius) at least LEAST_TUBE_SHARE of it.
class CommandLine {
public:
    enum class Shape { Knot, Torus };
    using Format = MeshFormat;

    // Never fails: a usage error leaves its one-line description in `error`, and --help anywhere
    // sets `help` (and leaves `error` empty) whatever else is on the line. argv[0] is skipped.
    static CommandLine parse(int argc, const char* const* argv);
    // The text --help prints.
    static const char* usage();

    // The mesh a valid command line names, built by its class (and turned inside out when
    // asked). Throws std::bad_alloc when it does not fit in memory.
    class Mesh {
    public:
        explicit Mesh(const CommandLine& command);
        // Into the mesh held by this object: valid while it lives.
        MeshView view() const;
        // "trefoil knot" or "torus", the name a format can store.
        std::string name() const;
        // What the mesh breaks of the promise made for every file written, "" when nothing:
        // every coordinate finite and no further from the origin along any axis than the
        // tube's reach, R + r + 2t for a knot and R + r for a torus (up to rounding), and
        // every normal of unit length.
        std::string fault() const;

    private:
        float reach = 0.0f;
        std::optional<TrefoilKnot> knot;
        std::optional<Torus> torus;
    };

    bool help = false;
    std::string error;

    Shape shape = Shape::Knot;
    float majorRadius = TrefoilKnot::DEFAULT_MAJOR_RADIUS;
    float minorRadius = TrefoilKnot::DEFAULT_MINOR_RADIUS;
    float tubeRadius = TrefoilKnot::DEFAULT_TUBE_RADIUS;
    int leavesCount = TrefoilKnot::DEFAULT_LEAVES;
    int sectorCount = TrefoilKnot::DEFAULT_SECTORS;
    int sideCount = TrefoilKnot::DEFAULT_SIDES;
    bool flat = false;
    bool transform = false;
    int upAxis = 3; // 1 = X, 2 = Y, 3 = Z
    bool insideOut = false;
    std::string output;
    Format format = Format::Obj;
};

} // namespace trefoil
