/*
 * Builds the one mesh a parsed command describes and encodes it into the bytes of the chosen
 * format. The constructor fills either the knot or the torus, and the other methods tell the shape
 * by whether the knot is present.
 */
#include "meshgen/MeshExport.h"

#include <trefoilknots/meshwriters/GlbEncoder.h>
#include <trefoilknots/meshwriters/ObjEncoder.h>
#include <trefoilknots/meshwriters/PlyEncoder.h>
#include <trefoilknots/meshwriters/StlEncoder.h>

namespace trefoil {

// Checks no ranges itself and relies on parse() having accepted the command.
MeshExport::MeshExport(const CommandLine& command) : format(command.format) {
    if (command.shape == CommandLine::Shape::Knot) {
        knot.emplace(command.majorRadius, command.minorRadius, command.tubeRadius,
                     command.leavesCount, command.sectorCount, command.sideCount, !command.flat,
                     command.upAxis, command.transform ? 1 : 0);
        if (command.insideOut)
            knot->reverseNormals();
    } else {
        torus.emplace(command.majorRadius, command.minorRadius, command.sectorCount,
                      command.sideCount, !command.flat, command.upAxis);
        if (command.insideOut)
            torus->reverseNormals();
    }
}

MeshView MeshExport::view() const {
    // The view refers to the mesh held here, so it must not outlive this object.
    return knot ? MeshView::of(*knot) : MeshView::of(*torus);
}

std::string MeshExport::name() const {
    return knot ? "trefoil knot" : "torus";
}

std::vector<unsigned char> MeshExport::encode() const {
    switch (format) {
    case CommandLine::Format::Obj:
        return ObjEncoder::encode(view());
    case CommandLine::Format::Ply:
        return PlyEncoder::encode(view());
    case CommandLine::Format::Stl:
        return StlEncoder::encode(view());
    case CommandLine::Format::Glb:
        // Only this encoder is passed the mesh's name.
        return GlbEncoder::encode(view(), name());
    }
    // Reached only if `format` holds none of the four values; the result is then empty.
    return {};
}

} // namespace trefoil
