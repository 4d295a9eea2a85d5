/*
 * Encodes a small tetrahedron as OBJ, PLY, STL and GLB and takes the results apart by hand, so the
 * layouts are checked without a reader from the library. Each test holds a Tetrahedron, hands its
 * view to encoded() and compares what comes back with the mesh's own arrays. u32 and f32 rebuild
 * little-endian numbers from the binary formats, while OBJ is parsed as text. The view only
 * borrows the arrays, so the mesh has to outlive the calls that use it. The GLB size limit is
 * tested by arithmetic and by a view that claims too many indices.
 */
#include <trefoilknots/meshwriters/GlbEncoder.h>
#include <trefoilknots/meshwriters/ObjEncoder.h>
#include <trefoilknots/meshwriters/PlyEncoder.h>
#include <trefoilknots/meshwriters/StlEncoder.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace trefoil;

namespace {

// A tetrahedron with awkward numbers: floats that print long, a negative zero, a tiny value.
// Its triangles wind counter-clockwise seen from outside, so every face normal points away from
// the centroid.
struct Tetrahedron {
    // Four vertices of three floats: (0.1, -0, 1e-8), (1/3, 0, 0), (0, 2.5, 0) and (0, 0, -7). The
    // -0 is why positions are compared by their bits.
    std::vector<float> positions = {0.1f, -0.0f, 1e-8f, 1.0f / 3.0f, 0, 0, 0, 2.5f, 0, 0, 0, -7};
    std::vector<float> normals = {0, 0, 1, 1, 0, 0, 0, 1, 0, -0.6f, 0, -0.8f};
    std::vector<float> texCoords = {0, 0, 1, 0, 0.25f, 1, 0.7f, 0.3f};
    // Each of the six edges is run once in either direction, as 0-1 in the first face and 1-0 in
    // the second, so the surface is closed and wound consistently. Swapping two corners of a face
    // would turn its normal inward.
    std::vector<unsigned int> indices = {0, 1, 2, 0, 3, 1, 1, 3, 2, 2, 3, 0};

    // Points into this object's vectors without copying them, so a view goes stale once one of
    // them is reassigned or resized.
    MeshView view() const {
        MeshView v;
        v.positions = positions.data();
        v.normals = normals.data();
        v.texCoords = texCoords.data();
        v.vertexCount = 4;
        v.indices = indices.data();
        v.indexCount = (unsigned int)indices.size();
        return v;
    }
};

// Little-endian: B0 00 00 00 gives 176. The top byte is cast before its shift because it would
// otherwise be promoted to int, where 0x80 or more shifted by 24 does not fit. Nothing checks the
// range, so offset + 3 must lie inside the bytes.
std::uint32_t u32(const std::vector<unsigned char>& bytes, std::size_t offset) {
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
           (std::uint32_t)bytes[offset + 3] << 24;
}

float f32(const std::vector<unsigned char>& bytes, std::size_t offset) {
    const std::uint32_t bits = u32(bytes, offset);
    float value;
    // Copying the bits keeps the exact float, the sign of a zero included, and avoids reading an
    // integer through a float pointer.
    std::memcpy(&value, &bits, 4);
    return value;
}

// Stricter than ==, which takes -0 and 0 for equal.
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, 4) == 0;
}

// The whole file in memory, which must be written.
std::vector<unsigned char> encoded(MeshFormat format, const MeshView& view,
                                   const std::string& name = "mesh") {
    MeshWriteOptions options;
    options.generator = "test writer";
    options.name = name;
    std::vector<unsigned char> bytes;
    const MeshResult result = encodeMesh(format, view, options, bytes);
    // EXPECT and not ASSERT, since GoogleTest's fatal assertions work only in functions that
    // return void. After a failure the caller still gets whatever bytes there are.
    EXPECT_TRUE(result.ok()) << result.message();
    EXPECT_EQ(result.count(), bytes.size());
    return bytes;
}

TEST(ObjEncoderTest, ReadsBackToTheSameFloatsAndOneBasedFaces) {
    const Tetrahedron mesh;
    const std::vector<unsigned char> bytes = encoded(MeshFormat::Obj, mesh.view());
    std::istringstream text(std::string(bytes.begin(), bytes.end()));
    std::vector<float> v, vt, vn;
    std::vector<unsigned int> faces;
    std::string line;
    while (std::getline(text, line)) {
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        // The tag picks the list that the rest of the line is appended to; faces and comments pick
        // none and are handled below.
        std::vector<float>* list = tag == "v"    ? &v
                                   : tag == "vt" ? &vt
                                   : tag == "vn" ? &vn
                                                 : nullptr;
        if (list) {
            std::string number;
            while (words >> number)
                list->push_back(std::stof(number));
        } else if (tag == "f") {
            std::string corner;
            while (words >> corner) {
                unsigned int p, t, n;
                char slash1, slash2;
                std::istringstream(corner) >> p >> slash1 >> t >> slash2 >> n;
                // The mesh has one index per corner for all three lists, so a corner repeats the
                // same number, as "1/1/1" for vertex 0.
                EXPECT_EQ(p, t) << corner;
                EXPECT_EQ(p, n) << corner;
                // OBJ counts from 1 and the mesh from 0.
                faces.push_back(p - 1);
            }
        } else {
            // Whatever is not data has to be a comment. An empty line leaves the tag empty and
            // fails here too.
            EXPECT_EQ(tag, "#") << line;
        }
    }
    // Fatal on a mismatch, because the loop below indexes the mesh's positions by the size of the
    // list read back.
    ASSERT_EQ(v.size(), mesh.positions.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        EXPECT_TRUE(sameBits(v[i], mesh.positions[i])) << i << ": " << v[i];
    // Plain equality will do for these two lists, which hold no negative zero.
    EXPECT_EQ(vt, mesh.texCoords);
    EXPECT_EQ(vn, mesh.normals);
    EXPECT_EQ(faces, mesh.indices);
}

TEST(PlyEncoderTest, HeaderThenLittleEndianRecords) {
    const Tetrahedron mesh;
    const std::vector<unsigned char> bytes = encoded(MeshFormat::Ply, mesh.view());
    const std::string all(bytes.begin(), bytes.end());
    const std::string end = "end_header\n";
    // The first byte after the header, where the binary records start.
    const std::size_t body = all.find(end) + end.size();
    const std::string header = all.substr(0, body);
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(header.rfind("ply\nformat binary_little_endian 1.0\n", 0), 0u);
    // The long piece runs from x to the face element, so it fixes the order of the properties and
    // rules out any other between them.
    for (const char* line : {"element vertex 4\n", "element face 4\n",
                             "property float x\nproperty float y\nproperty float z\n"
                             "property float nx\nproperty float ny\nproperty float nz\n"
                             "property float s\nproperty float t\nelement face",
                             "property list uchar uint vertex_indices\nend_header\n"})
        EXPECT_NE(header.find(line), std::string::npos) << line;

    // A vertex takes 12 + 12 + 8 = 32 bytes and a face 1 + 3 * 4 = 13, so the body is 128 + 52 =
    // 180 bytes. Checking this first keeps the reads below in range.
    ASSERT_EQ(bytes.size(), body + 4 * 32 + 4 * 13);
    for (unsigned int i = 0; i < 4; ++i) {
        const std::size_t record = body + 32 * i;
        for (int c = 0; c < 3; ++c) {
            EXPECT_TRUE(sameBits(f32(bytes, record + 4 * c), mesh.positions[3 * i + c]));
            EXPECT_TRUE(sameBits(f32(bytes, record + 12 + 4 * c), mesh.normals[3 * i + c]));
        }
        EXPECT_EQ(f32(bytes, record + 24), mesh.texCoords[2 * i]);
        EXPECT_EQ(f32(bytes, record + 28), mesh.texCoords[2 * i + 1]);
    }
    for (unsigned int t = 0; t < 4; ++t) {
        const std::size_t record = body + 4 * 32 + 13 * t;
        // Each face starts with its corner count in a single byte, which puts its indices at
        // offsets 1, 5 and 9.
        EXPECT_EQ(bytes[record], 3);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(u32(bytes, record + 1 + 4 * k), mesh.indices[3 * t + k]);
    }
}

TEST(StlEncoderTest, TrianglesInWindingOrderWithOutwardUnitNormals) {
    const Tetrahedron mesh;
    const std::vector<unsigned char> bytes = encoded(MeshFormat::Stl, mesh.view());
    // An 80-byte header and a 4-byte count, then 50 bytes per triangle: a normal and three corners
    // of 12 bytes each, and 2 bytes of attribute count. Four triangles make 284 bytes.
    ASSERT_EQ(bytes.size(), 84u + 4 * 50);
    // Text STL files open with "solid", so a binary one that did the same could be taken for text.
    EXPECT_NE(std::string(bytes.begin(), bytes.begin() + 5), "solid");
    EXPECT_EQ(u32(bytes, 80), 4u);
    // The mean of the four vertices lies strictly inside the tetrahedron, which makes it a
    // reference point for what is outward.
    float centroid[3] = {};
    for (unsigned int i = 0; i < 4; ++i)
        for (int c = 0; c < 3; ++c)
            centroid[c] += mesh.positions[3 * i + c] / 4;
    for (unsigned int t = 0; t < 4; ++t) {
        const std::size_t record = 84 + 50 * t;
        float normal[3], length = 0, outward = 0;
        for (int c = 0; c < 3; ++c) {
            normal[c] = f32(bytes, record + 4 * c);
            length += normal[c] * normal[c];
        }
        for (int k = 0; k < 3; ++k)
            for (int c = 0; c < 3; ++c) {
                const float written = f32(bytes, record + 12 + 12 * k + 4 * c);
                EXPECT_TRUE(sameBits(written, mesh.positions[3 * mesh.indices[3 * t + k] + c]));
                // Sums the normal's dot product with the way from the centroid to each corner. All
                // three corners lie in the face's plane, so the sum is three times the centroid's
                // distance from it, positive when the normal points out.
                outward += normal[c] * (written - centroid[c]);
            }
        // Up to here length holds the squared length.
        EXPECT_NEAR(std::sqrt(length), 1.0f, 1e-6f) << t;
        EXPECT_GT(outward, 0.0f) << t;
        EXPECT_EQ(bytes[record + 48], 0);
        EXPECT_EQ(bytes[record + 49], 0);
    }
}

// A triangle with no area of its own faces where its vertices do; zero only when they face
// nowhere.
TEST(StlEncoderTest, DegenerateTriangleGetsItsVerticesNormal) {
    Tetrahedron mesh;
    // Two corners coincide, so the cross product of the edges is zero and gives no direction.
    mesh.indices = {0, 1, 1};
    std::vector<unsigned char> bytes = encoded(MeshFormat::Stl, mesh.view());
    ASSERT_EQ(bytes.size(), 84u + 50);
    // (0, 0, 1) + 2 (1, 0, 0), normalised.
    EXPECT_FLOAT_EQ(f32(bytes, 84), 2 / std::sqrt(5.0f));
    EXPECT_EQ(f32(bytes, 88), 0.0f);
    EXPECT_FLOAT_EQ(f32(bytes, 92), 1 / std::sqrt(5.0f));

    mesh.indices = {1, 1, 1};
    // Element 3 is the x of vertex 1's normal (1, 0, 0), so the normal becomes zero and the
    // vertices have no direction to offer either.
    mesh.normals[3] = 0;
    bytes = encoded(MeshFormat::Stl, mesh.view());
    ASSERT_EQ(bytes.size(), 84u + 50);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(f32(bytes, 84 + 4 * c), 0.0f);
}

TEST(GlbEncoderTest, ChunksAlignedAndBinaryInTheOrderTheJsonStates) {
    const Tetrahedron mesh;
    const std::vector<unsigned char> bytes =
        encoded(MeshFormat::Glb, mesh.view(), "a \"quoted\" name");
    // The least a file can hold: a 12-byte header and two chunk headers of 8 bytes. The fixed
    // offsets read below stay inside it.
    ASSERT_GE(bytes.size(), 28u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "glTF");
    EXPECT_EQ(u32(bytes, 4), 2u);
    EXPECT_EQ(u32(bytes, 8), bytes.size());

    const std::uint32_t jsonLength = u32(bytes, 12);
    EXPECT_EQ(jsonLength % 4, 0u);
    EXPECT_EQ(std::string(bytes.begin() + 16, bytes.begin() + 20), "JSON");
    const std::string json(bytes.begin() + 20, bytes.begin() + 20 + jsonLength);
    // The BIN chunk's own header starts right after the JSON text, which starts at 20.
    const std::size_t bin = 20 + jsonLength;
    // Four vertices take 12 + 12 + 8 bytes each and four triangles 12 bytes of indices each, 176
    // in all. That is already a multiple of 4, so no padding follows.
    ASSERT_EQ(bytes.size(), bin + 8 + 4 * (12 + 12 + 8 + 12));
    EXPECT_EQ(u32(bytes, bin), 4u * (12 + 12 + 8 + 12));
    EXPECT_EQ(std::string(bytes.begin() + bin + 4, bytes.begin() + bin + 8),
              std::string("BIN\0", 4));

    for (const char* piece :
         {"\"version\":\"2.0\"", "\"generator\":\"test writer\"", "\"name\":\"a _quoted_ name\"",
          "\"POSITION\":0,\"NORMAL\":1,\"TEXCOORD_0\":2", "\"indices\":3", "\"material\":0",
          "\"componentType\":5125,\"count\":12,\"type\":\"SCALAR\"",
          // Exact bounds, in the shortest form of each float widened to double; -0 is kept.
          "\"min\":[0,-0,-7],\"max\":[0.3333333432674408,2.5,9.99999993922529e-09]",
          "\"byteOffset\":0,\"byteLength\":48", "\"byteOffset\":48,\"byteLength\":48",
          "\"byteOffset\":96,\"byteLength\":32", "\"byteOffset\":128,\"byteLength\":48",
          "\"buffers\":[{\"byteLength\":176}]"})
        EXPECT_NE(json.find(piece), std::string::npos) << piece << " in " << json;
    // After the last brace there may be only spaces, the padding that brings the JSON to a
    // multiple of 4.
    EXPECT_EQ(json.find_last_not_of(' '), json.rfind('}'));

    // Past the BIN chunk header. Positions start at 0 from here, normals at 48, texture
    // coordinates at 96 and indices at 128, as the byteOffset values above say.
    const std::size_t data = bin + 8;
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_TRUE(sameBits(f32(bytes, data + 4 * i), mesh.positions[i]));
        EXPECT_EQ(f32(bytes, data + 48 + 4 * i), mesh.normals[i]);
        EXPECT_EQ(u32(bytes, data + 128 + 4 * i), mesh.indices[i]);
    }
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(f32(bytes, data + 96 + 4 * i), mesh.texCoords[i]);
}

// The 32-bit lengths: the size is counted in 64 bits and a file over 4 GiB is refused before
// any length is written, shown without a 4 GiB buffer.
TEST(GlbEncoderTest, RefusesAFileItsLengthsCannotHold) {
    const Tetrahedron mesh;
    const std::vector<unsigned char> bytes = encoded(MeshFormat::Glb, mesh.view(), "t");
    // The first argument is the JSON length, read from the file itself, so the formula is held
    // against a real file.
    EXPECT_EQ(GlbEncoder::fileSize(u32(bytes, 12), 4, 12), bytes.size());
    // One byte of JSON is padded to 4: 12 + 8 + 4 + 8 = 32.
    EXPECT_EQ(GlbEncoder::fileSize(1, 0, 0), 12u + 8 + 4 + 8);

    // A smooth torus of 1,200,000 sectors and 64 sides: 4.3 GB, whose length would wrap.
    const std::uint64_t vertices = 1200001ull * 65, indices = 6ull * 1200000 * 64;
    // 78,000,065 vertices of 32 bytes and 460,800,000 indices of 4 make 4,339,202,080 bytes before
    // the JSON and headers, above 4,294,967,295.
    EXPECT_GT(GlbEncoder::fileSize(1000, vertices, indices), GlbEncoder::MOST_BYTES);
    // The largest file: exactly 2^32 - 1 bytes cannot be reached with 4-byte padding; 2^32 - 4
    // can, and one index more cannot.
    const std::uint64_t fits = (GlbEncoder::MOST_BYTES - 3 - 12 - 8 - 4 - 8) / 4;
    // fits is 1,073,741,815, which gives 32 + 4 * fits = 4,294,967,292 bytes; one index more gives
    // 4,294,967,296.
    EXPECT_LE(GlbEncoder::fileSize(4, 0, fits), GlbEncoder::MOST_BYTES);
    EXPECT_GT(GlbEncoder::fileSize(4, 0, fits + 1), GlbEncoder::MOST_BYTES);

    // The encoder checks before it reads a single index: a view that claims 2^32 - 1 of them
    // (over a list of 12) is refused, not read past, with the length it would need.
    MeshView huge = mesh.view();
    // This count is a multiple of 3, so the view is not turned down for a partial triangle before
    // its size is looked at.
    huge.indexCount = 0xFFFFFFFFu;
    std::vector<unsigned char> none;
    const MeshResult refused = encodeMesh(MeshFormat::Glb, huge, {}, none);
    EXPECT_EQ(refused.error(), MeshResult::Error::TooLarge);
    EXPECT_EQ(refused.message(), "a GLB file holds at most 4294967295 bytes, and this mesh needs " +
                                     std::to_string(refused.count()));
    // On this refusal count() is the length the file would have needed, not a number of bytes
    // written.
    EXPECT_GT(refused.count(), GlbEncoder::MOST_BYTES);
    EXPECT_TRUE(none.empty());
}

} // namespace
