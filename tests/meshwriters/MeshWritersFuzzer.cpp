// libFuzzer target: every mesh writer given a hostile view, and its output read back by a reader
// of this file's own, which knows the formats only as their layouts are documented. The input
// makes a small mesh: byte 0 chooses the seam grid's layout (none, shared, per quad) and corner
// order, bytes 1 and 2 its rows and columns (or, without a grid, the vertex count), byte 3
// whether the mesh has normals and texture coordinates, then come the floats of the positions,
// normals and texture coordinates, bit for bit (NaN and infinity included), then one byte per
// index, as it is (so past the vertices too), as many as the input has left (so partial
// triangles and no triangles too). A view that breaks what MeshView requires must be refused
// with the reason this file finds for itself, and nothing written; any other must give files
// that hold the counts and the numbers given, and the STL each corner at its seam
// representative's position.
#include <trefoilknots/math/Vector3.h>
#include <trefoilknots/meshwriters/GlbEncoder.h>
#include <trefoilknots/meshwriters/MeshFormat.h>
#include <trefoilknots/meshwriters/MeshResult.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace trefoil;

namespace {

// Aborts so that libFuzzer records the input as a crash. Unlike assert, it stays in builds that
// define NDEBUG.
void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "mesh writers fuzzer: %s\n", what);
        std::abort();
    }
}

bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, 4) == 0;
}

// OBJ text loses NaN payloads and signs: any NaN reads back as a NaN.
bool sameValue(float a, float b) {
    // Infinities and negative zeros still have to match bit for bit; only NaNs are let off.
    return sameBits(a, b) || (std::isnan(a) && std::isnan(b));
}

float f32(const std::vector<unsigned char>& bytes, std::size_t at) {
    // Tested before the bytes are touched, so a file that is too short is reported and not read
    // past its end.
    check(at + 4 <= bytes.size(), "a float past the end of the file");
    std::uint32_t bits = 0;
    // Little-endian: starting from the last byte, each step moves what is already read up by eight
    // bits.
    for (int i = 3; i >= 0; --i)
        bits = bits << 8 | bytes[at + i];
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

std::uint32_t u32(const std::vector<unsigned char>& bytes, std::size_t at) {
    check(at + 4 <= bytes.size(), "a number past the end of the file");
    // Each byte is widened before its shift, since a promoted int could not hold a top byte of
    // 0x80 or more.
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
           std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
}

// Owns the lists behind the view, and is also what the readers compare the files with.
struct Mesh {
    std::vector<float> positions, normals, texCoords;
    std::vector<unsigned int> indices;
    // The layout the readers expect. It can differ from the one in the view given to the writers,
    // as the mismatched inputs show.
    MeshView::SeamGrid grid;
    // The lists are filled whatever these say; they only decide whether the view passes them or a
    // null pointer.
    bool hasNormals = true, hasTexCoords = true;

    unsigned int vertexCount() const { return (unsigned int)positions.size() / 3; }
    MeshView view() const {
        MeshView v;
        v.positions = positions.data();
        v.normals = hasNormals ? normals.data() : nullptr;
        v.texCoords = hasTexCoords ? texCoords.data() : nullptr;
        v.vertexCount = vertexCount();
        v.indices = indices.data();
        v.indexCount = (unsigned int)indices.size();
        v.seams = grid;
        return v;
    }
};

// The grid point of vertex v, as MeshView documents the layouts.
std::pair<unsigned, unsigned> gridPoint(const MeshView::SeamGrid& grid, unsigned int v) {
    using Layout = MeshView::SeamGrid::Layout;
    // Needs rows and columns of at least 1, as it divides by them; the fuzzer makes both 1 to 6.
    unsigned int r = 0, c = 0;
    if (grid.layout == Layout::Shared) {
        // A row holds one vertex more than it has columns, the last repeating the first. With
        // three columns vertex 7 is row 1, column 3, which wraps to column 0, the point of vertex
        // 4.
        r = v / (grid.columns + 1);
        c = v % (grid.columns + 1);
    } else {
        // Four vertices per quad: corner 0 is the quad's own grid point and corner 3 the one
        // diagonally across. Corners 1 and 2 are one step along a row or a column, and rowSecond
        // says which comes first.
        const unsigned int quad = v / 4, corner = v % 4;
        r = quad / grid.columns;
        c = quad % grid.columns;
        const bool nextRow =
            corner == 3 || (corner == 1 && grid.rowSecond) || (corner == 2 && !grid.rowSecond);
        const bool nextColumn =
            corner == 3 || (corner == 1 && !grid.rowSecond) || (corner == 2 && grid.rowSecond);
        r += nextRow;
        // With two columns and rowSecond off, vertex 5 is corner 1 of quad 1, so it moves from
        // column 1 to column 2 and wraps to 0, where vertex 0 is.
        c += nextColumn;
    }
    // Both directions wrap, so the last row also joins the first.
    return {r % grid.rows, c % grid.columns};
}

// The lowest vertex at the same grid point, by search rather than by the welder's table.
unsigned int representative(const Mesh& mesh, unsigned int v) {
    if (mesh.grid.layout == MeshView::SeamGrid::Layout::None)
        return v;
    // Searching upwards makes the first match the lowest vertex. The cost grows with the square of
    // the mesh, which is bearable because a grid here has at most 144 vertices.
    for (unsigned int u = 0; u < v; ++u)
        if (gridPoint(mesh.grid, u) == gridPoint(mesh.grid, v))
            return u;
    return v;
}

// Goes through the text line by line and counts the lines of each kind. A count is also the index
// of the next element expected, so the order of the lines is checked along with their values.
void readObj(const Mesh& mesh, const std::vector<unsigned char>& bytes) {
    const std::string text(bytes.begin(), bytes.end());
    const unsigned int n = mesh.vertexCount();
    std::size_t at = 0;
    // Lines seen so far of the kinds v, vt, vn and f, in that order.
    unsigned int lines[4] = {0, 0, 0, 0};
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        // The last line needs its line end too, which is how a text cut short shows up.
        check(end != std::string::npos, "an OBJ line without its end");
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.starts_with("#"))
            continue;
        const char* p = line.c_str();
        // Reads count numbers from p on and moves p past them. p is captured by reference, so each
        // branch below first steps it over the tag to the space before the first number.
        auto floats = [&](int count, const float* want, const char* what) {
            for (int i = 0; i < count; ++i) {
                char* after = nullptr;
                check(*p == ' ', what);
                const float value = std::strtof(p + 1, &after);
                // strtof leaves after at its start when it finds no number. The value must come
                // back exactly, so the text needs enough digits for every float.
                check(after != p + 1 && sameValue(value, want[i]), what);
                p = after;
            }
            // Nothing may follow the last number.
            check(*p == '\0', what);
        };
        if (line.starts_with("v ")) {
            // Tested before the count is used as an index into the list.
            check(lines[0] < n, "too many OBJ positions");
            p += 1;
            floats(3, &mesh.positions[3 * lines[0]++], "an OBJ position that differs");
        } else if (line.starts_with("vt ")) {
            check(lines[1] < n, "too many OBJ texture coordinates");
            p += 2;
            // The list is filled even when the view withheld it, so the index is in range; lines
            // that should not be there are caught by the counts at the end.
            floats(2, &mesh.texCoords[2 * lines[1]++], "an OBJ texture coordinate that differs");
        } else if (line.starts_with("vn ")) {
            check(lines[2] < n, "too many OBJ normals");
            p += 2;
            floats(3, &mesh.normals[3 * lines[2]++], "an OBJ normal that differs");
        } else if (line.starts_with("f ")) {
            const unsigned int t = lines[3]++;
            check(3 * t + 2 < mesh.indices.size(), "too many OBJ faces");
            // Each corner is "a", "a/a", "a//a" or "a/a/a", by the lists the mesh has.
            std::size_t from = 1;
            // from stands on the space before a corner. For the last corner find returns npos, and
            // the minimum turns that into the end of the line.
            for (int k = 0; k < 3; ++k) {
                check(from < line.size() && line[from] == ' ', "an OBJ face that does not read");
                const std::size_t to = std::min(line.find(' ', from + 1), line.size());
                const std::string corner = line.substr(from + 1, to - from - 1);
                from = to;
                const std::string number = std::to_string(mesh.indices[3 * t + k] + 1ul);
                // For index 4 the corner is "5/5/5" with both lists, "5//5" with normals only,
                // "5/5" with texture coordinates only and "5" with neither.
                const std::string expected = number +
                                             (mesh.hasTexCoords ? "/" + number
                                              : mesh.hasNormals ? "/"
                                                                : "") +
                                             (mesh.hasNormals ? "/" + number : "");
                check(corner == expected, "an OBJ face that differs");
            }
            check(from == line.size(), "an OBJ face with more than three corners");
        } else {
            check(false, "an OBJ line of no known kind");
        }
    }
    // The branches only refuse lines in excess, so missing ones are found here, as are lines for a
    // list the mesh does not have.
    check(lines[0] == n && lines[1] == (mesh.hasTexCoords ? n : 0) &&
              lines[2] == (mesh.hasNormals ? n : 0) && 3 * lines[3] == mesh.indices.size(),
          "OBJ counts that differ");
}

void readPly(const Mesh& mesh, const std::vector<unsigned char>& bytes) {
    const std::string text(bytes.begin(), bytes.end());
    const std::size_t end = text.find("end_header\n");
    check(text.starts_with("ply\nformat binary_little_endian 1.0\n") && end != std::string::npos,
          "a PLY header that does not read");
    const std::string header = text.substr(0, end);
    const unsigned int n = mesh.vertexCount(), triangles = (unsigned int)mesh.indices.size() / 3;
    // The line end in the pattern matters: without it a count of 12 would also match 120.
    check(header.find("element vertex " + std::to_string(n) + "\n") != std::string::npos &&
              header.find("element face " + std::to_string(triangles) + "\n") != std::string::npos,
          "PLY counts that differ");
    // Each property has to be there exactly when its list is, so both a missing and a surplus one
    // fail.
    check((header.find("property float nx\n") != std::string::npos) == mesh.hasNormals &&
              (header.find("property float s\n") != std::string::npos) == mesh.hasTexCoords,
          "PLY properties that differ from the lists");
    std::size_t at = end + 11;
    // Texture coordinates follow the normals, or take their place at 12 when there are none. A
    // record is 12, 20, 24 or 32 bytes.
    const std::size_t normalsAt = 12, texAt = 12 + (mesh.hasNormals ? 12 : 0);
    const std::size_t record = texAt + (mesh.hasTexCoords ? 8 : 0);
    // With the exact length settled here, the loops below end at the last byte. The 64-bit
    // constant keeps the product from wrapping.
    check(bytes.size() == at + record * n + 13ull * triangles, "a PLY of the wrong length");
    // Each round compares one component of all three lists. Texture coordinates have only two, so
    // i == 2 passes over them.
    for (unsigned int v = 0; v < n; ++v, at += record)
        for (int i = 0; i < 3; ++i)
            check(sameBits(f32(bytes, at + 4 * i), mesh.positions[3 * v + i]) &&
                      (!mesh.hasNormals ||
                       sameBits(f32(bytes, at + normalsAt + 4 * i), mesh.normals[3 * v + i])) &&
                      (i == 2 || !mesh.hasTexCoords ||
                       sameBits(f32(bytes, at + texAt + 4 * i), mesh.texCoords[2 * v + i])),
                  "a PLY vertex that differs");
    for (unsigned int t = 0; t < triangles; ++t, at += 13) {
        // The corner count takes one byte, so the three indices start at offset 1 and the next
        // face 13 bytes on.
        check(bytes[at] == 3, "a PLY face of other than three corners");
        for (int k = 0; k < 3; ++k)
            check(u32(bytes, at + 1 + 4 * k) == mesh.indices[3 * t + k], "a PLY face that differs");
    }
}

void readStl(const Mesh& mesh, const std::vector<unsigned char>& bytes) {
    const unsigned int triangles = (unsigned int)mesh.indices.size() / 3;
    // The length comes first, so the count at byte 80 is read only from a file known to hold it.
    check(bytes.size() == 84 + 50ull * triangles && u32(bytes, 80) == triangles &&
              std::memcmp(bytes.data(), "solid", 5) != 0,
          "an STL of the wrong length or count");
    for (unsigned int t = 0; t < triangles; ++t) {
        const std::size_t at = 84 + 50ull * t;
        bool finite = true;
        for (int k = 0; k < 3; ++k) {
            // Corners that share a seam point are all written at the position of the lowest vertex
            // there, so that the seams close exactly.
            const unsigned int v = representative(mesh, mesh.indices[3 * t + k]);
            for (int i = 0; i < 3; ++i) {
                check(sameBits(f32(bytes, at + 12 + 12 * k + 4 * i), mesh.positions[3 * v + i]),
                      "an STL corner away from its representative");
                // The normals looked at are those of the corner's own vertex, not of its
                // representative. One that is not finite lifts the demand on the written normal's
                // length.
                finite = finite && std::isfinite(mesh.positions[3 * v + i]) &&
                         (!mesh.hasNormals ||
                          std::isfinite(mesh.normals[3 * mesh.indices[3 * t + k] + i]));
            }
        }
        const Vector3 normal(f32(bytes, at), f32(bytes, at + 4), f32(bytes, at + 8));
        const float length = normal.length();
        if (finite)
            check(length == 0.0f || std::fabs(length - 1.0f) < 1e-5f,
                  "an STL normal neither unit nor zero");
        check(bytes[at + 48] == 0 && bytes[at + 49] == 0, "an STL attribute count not zero");
    }
}

// The number after `key` in the JSON, which must be there.
double jsonNumber(const std::string& json, const std::string& key, std::size_t from = 0) {
    // A plain text search from the given place. strtod stops at the first character that is no
    // part of a number, so the comma or brace after the value needs no care.
    const std::size_t at = json.find(key, from);
    check(at != std::string::npos, "a GLB JSON without a key it needs");
    return std::strtod(json.c_str() + at + key.size(), nullptr);
}

void readGlb(const Mesh& mesh, const std::vector<unsigned char>& bytes) {
    const unsigned int n = mesh.vertexCount(), indices = (unsigned int)mesh.indices.size();
    // The size is tested first, so the fixed offsets after it are known to be in range.
    check(bytes.size() >= 28 && u32(bytes, 0) == 0x46546C67 && u32(bytes, 4) == 2 &&
              u32(bytes, 8) == bytes.size() && u32(bytes, 16) == 0x4E4F534A,
          "a GLB header that does not read");
    const std::uint32_t jsonLength = u32(bytes, 12);
    // Added up in 64 bits so that a huge length cannot wrap into a small one. The last 8 bytes are
    // the BIN chunk's header, which is read next.
    check(jsonLength % 4 == 0 && 20ull + jsonLength + 8 <= bytes.size(), "a GLB JSON chunk");
    const std::string json(bytes.begin() + 20, bytes.begin() + 20 + jsonLength);
    const std::size_t bin = 20 + jsonLength;
    // Bytes taken by each optional list, zero when the mesh lacks it. The offsets of the lists
    // behind it are built from these.
    const std::uint64_t normalBytes = mesh.hasNormals ? 12ull * n : 0;
    const std::uint64_t texBytes = mesh.hasTexCoords ? 8ull * n : 0;
    const std::uint64_t binBytes = 12ull * n + normalBytes + texBytes + 4ull * indices;
    // Rounds up to the next multiple of 4. Every part already is one, so 176 stays 176.
    check(u32(bytes, bin + 4) == 0x004E4942 && u32(bytes, bin) == (binBytes + 3) / 4 * 4 &&
              bytes.size() == bin + 8 + u32(bytes, bin),
          "a GLB BIN chunk of the wrong length");
    // The size formula used for the limit has to agree with the length really written, for each
    // combination of lists.
    check(GlbEncoder::fileSize(jsonLength, n, indices, mesh.hasNormals, mesh.hasTexCoords) ==
              bytes.size(),
          "a GLB longer than fileSize says");

    // Accessors in order: POSITION, NORMAL and TEXCOORD_0 where the mesh has them, indices.
    const std::size_t accessors = json.find("\"accessors\":[");
    std::size_t at = accessors;
    // One expected count per accessor, in file order: a mesh without normals has n, n and the
    // index count.
    std::vector<double> counts = {double(n)};
    if (mesh.hasNormals)
        counts.push_back(n);
    if (mesh.hasTexCoords)
        counts.push_back(n);
    counts.push_back(indices);
    for (const double count : counts) {
        at = json.find("\"count\":", at);
        check(at != std::string::npos && jsonNumber(json, "\"count\":", at) == count,
              "a GLB accessor count that differs");
        // Steps off the key just found, so the next search finds the following accessor's and not
        // the same one again.
        ++at;
    }
    const MeshView::Box box = mesh.view().bounds();
    for (int c = 0; c < 3; ++c) {
        // The first bounds after the accessors begin are taken for those of the positions.
        const std::size_t low = json.find("\"min\":[", accessors);
        const std::size_t high = json.find("\"max\":[", accessors);
        check(low != std::string::npos && high != std::string::npos, "GLB bounds missing");
        // 7 is the length of the key with its colon and bracket, so p stands on the first number.
        const char* p = json.c_str() + low + 7;
        const char* q = json.c_str() + high + 7;
        // Skips one comma for each component before c.
        for (int skip = 0; skip < c; ++skip) {
            p = std::strchr(p, ',') + 1;
            q = std::strchr(q, ',') + 1;
        }
        // The JSON holds the floats widened to double, so narrowing them again gives the original
        // exactly.
        check((float)std::strtod(p, nullptr) == box.low[c] &&
                  (float)std::strtod(q, nullptr) == box.high[c],
              "GLB bounds that differ from the positions'");
    }
    const std::size_t data = bin + 8;
    // The lists lie one after another, each whole: positions, normals, texture coordinates,
    // indices. Normals therefore start 12 bytes per vertex in, and only if the mesh has them.
    for (unsigned int i = 0; i < 3 * n; ++i)
        check(sameBits(f32(bytes, data + 4 * i), mesh.positions[i]) &&
                  (!mesh.hasNormals ||
                   sameBits(f32(bytes, data + 12ull * n + 4 * i), mesh.normals[i])),
              "a GLB position or normal that differs");
    for (unsigned int i = 0; mesh.hasTexCoords && i < 2 * n; ++i)
        check(sameBits(f32(bytes, data + 12ull * n + normalBytes + 4 * i), mesh.texCoords[i]),
              "a GLB texture coordinate that differs");
    const std::uint64_t indicesAt = data + 12ull * n + normalBytes + texBytes;
    for (unsigned int i = 0; i < indices; ++i)
        check(u32(bytes, indicesAt + 4 * i) == mesh.indices[i], "a GLB index that differs");
}

// What the writers must say of the mesh, found here from MeshView's own words.
MeshResult::Error expectedError(const Mesh& mesh) {
    using Error = MeshResult::Error;
    // The order of the tests is part of what is expected, because a mesh can break several rules
    // at once. Four indices and a NaN position must be reported as a partial triangle.
    if (mesh.indices.empty())
        return Error::NoTriangles;
    if (mesh.indices.size() % 3 != 0)
        return Error::PartialTriangle;
    for (const unsigned int index : mesh.indices)
        if (index >= mesh.vertexCount())
            return Error::IndexOutOfRange;
    // Looks at every position, also of vertices that no triangle uses.
    for (const float p : mesh.positions)
        if (!std::isfinite(p))
            return Error::NonFinitePosition;
    return Error::None;
}

std::vector<unsigned char> written(MeshFormat format, const MeshView& view,
                                   MeshResult::Error expected, const char* name) {
    MeshWriteOptions options;
    options.name = name;
    std::vector<unsigned char> bytes;
    const MeshResult result = encodeMesh(format, view, options, bytes);
    check(result.error() == expected, "a mesh refused for another reason, or not refused");
    // On success the count is the length of the bytes, and on a refusal they must still be empty,
    // as they were before the call.
    check(result.ok() ? result.count() == bytes.size() : bytes.empty(),
          "bytes that differ from what the result says");
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    // Four bytes choose the shape of the mesh; a shorter input makes none.
    if (size < 4)
        return 0;
    using Layout = MeshView::SeamGrid::Layout;
    Mesh mesh;
    // The remainder picks the layout, while single bits of the same byte pick the corner order and
    // the mismatch.
    const unsigned int layout = bytes[0] % 3;
    mesh.grid.layout = layout == 0 ? Layout::None : layout == 1 ? Layout::Shared : Layout::PerQuad;
    mesh.grid.rowSecond = (bytes[0] & 4) != 0;
    // From 1 to 6, never 0, because gridPoint divides by the columns and takes remainders by both.
    mesh.grid.rows = 1 + bytes[1] % 6;
    mesh.grid.columns = 1 + bytes[2] % 6;
    // A set bit takes the list away, so a zero byte gives a mesh with both.
    mesh.hasNormals = (bytes[3] & 1) == 0;
    mesh.hasTexCoords = (bytes[3] & 2) == 0;
    // A count that does not match the grid must weld nothing: some inputs try one.
    const bool mismatched = layout != 0 && (bytes[0] & 0x78) == 0x08;
    // A grid fixes its vertex count: 2 rows and 3 columns need 3 * 4 = 12 shared vertices or 4 * 2
    // * 3 = 24 per quad. Without a grid there are 1 to 64.
    unsigned int n = mesh.grid.layout == Layout::Shared
                         ? (mesh.grid.rows + 1) * (mesh.grid.columns + 1)
                     : mesh.grid.layout == Layout::PerQuad ? 4 * mesh.grid.rows * mesh.grid.columns
                                                           : 1 + bytes[1] % 64;
    // A single surplus vertex is enough to make the count disagree with the grid.
    if (mismatched)
        ++n;

    std::size_t at = 4;
    // Takes four bytes, the first as the highest, so 3F 80 00 00 is 1. Past the end of the input
    // it supplies zeros, so a short input still fills the lists.
    auto nextFloat = [&] {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits = bits << 8 | (at < size ? bytes[at++] : 0);
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    };
    for (unsigned int i = 0; i < 3 * n; ++i)
        mesh.positions.push_back(nextFloat());
    // Read even when the mesh is to have no normals, so that the flags do not move the bytes that
    // follow.
    for (unsigned int i = 0; i < 3 * n; ++i)
        mesh.normals.push_back(nextFloat());
    for (unsigned int i = 0; i < 2 * n; ++i)
        mesh.texCoords.push_back(nextFloat());
    // Indices start after 4 + 32 * n bytes, at byte 36 for a single vertex. Each is one byte, 0 to
    // 255, and at most 768 are taken.
    while (at < size && mesh.indices.size() < 3 * 256)
        mesh.indices.push_back(bytes[at++]);
    // Done after n is fixed, since the vertex count above depends on the layout.
    if (mismatched)
        mesh.grid.layout = Layout::None; // what the reader must expect: no weld

    // Gives the writers back the layout that the mesh no longer states, with a vertex count that
    // does not fit it. The view points into the mesh's lists, so these must not change from here
    // on.
    const MeshView view = [&] {
        MeshView v = mesh.view();
        if (mismatched)
            v.seams.layout = layout == 1 ? Layout::Shared : Layout::PerQuad;
        return v;
    }();
    // Found once, as all four formats must refuse the mesh for the same reason.
    const MeshResult::Error expected = expectedError(mesh);
    const std::vector<unsigned char> obj = written(MeshFormat::Obj, view, expected, "fuzz");
    const std::vector<unsigned char> ply = written(MeshFormat::Ply, view, expected, "fuzz");
    const std::vector<unsigned char> stl = written(MeshFormat::Stl, view, expected, "fuzz");
    const std::vector<unsigned char> glb =
        written(MeshFormat::Glb, view, expected, "fuzz \"name\"");
    // The refusals are already checked in written(). The readers below index the positions through
    // the indices, so they need a mesh that was accepted.
    if (expected != MeshResult::Error::None)
        return 0;
    readObj(mesh, obj);
    readPly(mesh, ply);
    readStl(mesh, stl);
    readGlb(mesh, glb);
    return 0;
}
