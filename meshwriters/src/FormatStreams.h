#pragma once

#include "LittleEndianBytes.h"

#include <trefoilknots/geometry/MeshView.h>
#include <trefoilknots/meshwriters/MeshWriteOptions.h>

#include <cstdint>
#include <string>

// Each format's bytes, for a mesh already checked (see MeshEncoding): what comes before the
// first byte (a header whose length depends on the mesh, GLB's JSON), the file's length where it
// is known, and the streaming of the whole file into a buffer. Defined beside each format's
// encoder.
namespace trefoil::formats {

// Text as the formats can hold it on one line and between quotes: '"', '\\' and control
// characters become '_'.
std::string plainText(const std::string& text);

void obj(const MeshView& mesh, const MeshWriteOptions& options, LittleEndianBytes& out);

std::string plyHeader(const MeshView& mesh, const MeshWriteOptions& options);
std::uint64_t plySize(const MeshView& mesh, const std::string& header);
void ply(const MeshView& mesh, const std::string& header, LittleEndianBytes& out);

std::uint64_t stlSize(const MeshView& mesh);
void stl(const MeshView& mesh, const MeshWriteOptions& options, LittleEndianBytes& out);

// Throws std::bad_alloc like any string.
std::string glbJson(const MeshView& mesh, const MeshWriteOptions& options);
void glb(const MeshView& mesh, const std::string& json, LittleEndianBytes& out);

} // namespace trefoil::formats
