/*
 * Turns the outcome of a mesh write into text for a reader: an empty string on success, otherwise
 * one sentence chosen by the kind of failure. The stored number means something different for each
 * kind, such as a vertex count, an index or a byte count.
 */
#include <trefoilknots/meshwriters/MeshResult.h>

#include <trefoilknots/meshwriters/GlbEncoder.h>

namespace trefoil {

std::string MeshResult::message() const {
    const std::string n = std::to_string(number);
    switch (failure) {
    case Error::None:
        return {};
    case Error::NoTriangles:
        return "the mesh has no triangles";
    case Error::MissingPositions:
        return "the mesh has " + n + " vertices but no positions";
    case Error::MissingIndices:
        return "the mesh has " + n + " indices but no index list";
    case Error::PartialTriangle:
        return "the index count " + n + " is not a multiple of 3";
    case Error::IndexOutOfRange:
        return "index " + n + " at place " + std::to_string(place) +
               " is not below the vertex count";
    case Error::NonFinitePosition:
        return "vertex " + std::to_string(place) + " has a position that is not finite";
    case Error::TooLarge:
        return "a GLB file holds at most " + std::to_string(GlbEncoder::MOST_BYTES) +
               " bytes, and this mesh needs " + n;
    case Error::OutOfMemory:
        return "not enough memory";
    case Error::Output:
        return "the output refused the bytes";
    case Error::File:
        return std::string(FileResult::stepName(fileResult.step())) + ": " + fileResult.errorText();
    }
    // With no default label, compilers can warn about an enumerator that lacks a case; a value
    // matching no case ends up here.
    return "unknown error";
}

} // namespace trefoil
