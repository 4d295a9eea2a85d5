#pragma once

#include "meshgen/CommandLine.h"
#include <trefoilknots/geometry/MeshView.h>
#include <trefoilknots/geometry/Torus.h>
#include <trefoilknots/geometry/TrefoilKnot.h>

#include <optional>
#include <string>
#include <vector>

namespace trefoil {

// The mesh a valid command line asks for, built by its class (and turned inside out when asked),
// and its file contents in the command's format. The command must have parsed without error.
class MeshExport {
public:
    explicit MeshExport(const CommandLine& command);

    // Into the mesh held by this object: valid while it lives.
    MeshView view() const;
    // "trefoil knot" or "torus", the name a format can store.
    std::string name() const;
    // The whole file, in memory.
    std::vector<unsigned char> encode() const;

private:
    CommandLine::Format format;
    std::optional<TrefoilKnot> knot;
    std::optional<Torus> torus;
};

} // namespace trefoil
