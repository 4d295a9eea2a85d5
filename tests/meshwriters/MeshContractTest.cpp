// What the writers do with views that break MeshView's requirements, with the lists it leaves
// optional, with the caller's generator, and how their bytes reach a sink and a file.
#include <trefoilknots/meshwriters/GlbEncoder.h>
#include <trefoilknots/meshwriters/MeshFormat.h>

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

using namespace trefoil;

namespace {

// The formats that the loops below run over; one left out here would go untested by them.
constexpr MeshFormat FORMATS[] = {MeshFormat::Obj, MeshFormat::Ply, MeshFormat::Stl,
                                  MeshFormat::Glb};

// Two triangles of a unit square.
struct Square {
    std::vector<float> positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    std::vector<float> normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    std::vector<float> texCoords = {0, 0, 1, 0, 1, 1, 0, 1};
    // Vertex 3 is used only at place 5, the last, so a view that claims three vertices fails
    // exactly there.
    std::vector<unsigned int> indices = {0, 1, 2, 0, 2, 3};

    // Borrows the vectors. Tests change the returned view, not the square, to break one
    // requirement at a time.
    MeshView view() const {
        MeshView v;
        v.positions = positions.data();
        v.normals = normals.data();
        v.texCoords = texCoords.data();
        v.vertexCount = 4;
        v.indices = indices.data();
        v.indexCount = 6;
        return v;
    }
};

// Built from a range and not from a C string, so zero bytes in the binary formats do not end the
// text early.
std::string text(const std::vector<unsigned char>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// For views that should be accepted: a refusal is reported with its message, and the test goes on
// with the bytes it got.
std::vector<unsigned char> encoded(MeshFormat format, const MeshView& view,
                                   const MeshWriteOptions& options = {}) {
    std::vector<unsigned char> bytes;
    const MeshResult result = encodeMesh(format, view, options, bytes);
    EXPECT_TRUE(result.ok()) << result.message();
    return bytes;
}

// GoogleTest builds a new fixture for each test, so each has a scratch object of its own.
class MeshContractTest : public testing::Test {
protected:
    TestFolder scratch{"mesh_contract"};
};

} // namespace

// Each broken requirement, in every format: refused with what is wrong, nothing put into the
// bytes, no file created and an existing one left as it was, with nothing beside it.
TEST_F(MeshContractTest, BrokenViewsAreRefusedBeforeAnyByte) {
    const Square square;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> notFinite = square.positions, infinite = square.positions;
    // Element 7 is 3 * 2 + 1, the y of vertex 2, and element 11 below is 3 * 3 + 2, the z of
    // vertex 3. The expected messages name those vertices.
    notFinite[7] = nan;
    infinite[11] = -inf;
    // With four vertices 4 is the first index out of range, and it stands at place 4, counting
    // from 0.
    const std::vector<unsigned int> pastTheEnd = {0, 1, 2, 0, 4, 3};
    using Error = MeshResult::Error;
    // One row per broken requirement. The lambdas capture nothing so that they convert to plain
    // function pointers, and a replacement list therefore comes in through data, which each lambda
    // casts back to its type.
    const struct {
        const char* what;
        void (*change)(MeshView&, const void*);
        const void* data;
        Error error;
        const char* message;
    } cases[] = {
        {"empty", [](MeshView& v, const void*) { v.indexCount = 0; }, nullptr, Error::NoTriangles,
         "the mesh has no triangles"},
        {"no vertices or indices at all", [](MeshView& v, const void*) { v = MeshView(); }, nullptr,
         Error::NoTriangles, "the mesh has no triangles"},
        {"a partial triangle", [](MeshView& v, const void*) { v.indexCount = 5; }, nullptr,
         Error::PartialTriangle, "the index count 5 is not a multiple of 3"},
        {"no positions", [](MeshView& v, const void*) { v.positions = nullptr; }, nullptr,
         Error::MissingPositions, "the mesh has 4 vertices but no positions"},
        {"no index list", [](MeshView& v, const void*) { v.indices = nullptr; }, nullptr,
         Error::MissingIndices, "the mesh has 6 indices but no index list"},
        {"an index past the vertices",
         [](MeshView& v, const void* d) { v.indices = static_cast<const unsigned*>(d); },
         pastTheEnd.data(), Error::IndexOutOfRange,
         "index 4 at place 4 is not below the vertex count"},
        {"one vertex fewer than the indices need",
         [](MeshView& v, const void*) { v.vertexCount = 3; }, nullptr, Error::IndexOutOfRange,
         "index 3 at place 5 is not below the vertex count"},
        {"a NaN position",
         [](MeshView& v, const void* d) { v.positions = static_cast<const float*>(d); },
         notFinite.data(), Error::NonFinitePosition, "vertex 2 has a position that is not finite"},
        {"an infinite position",
         [](MeshView& v, const void* d) { v.positions = static_cast<const float*>(d); },
         infinite.data(), Error::NonFinitePosition, "vertex 3 has a position that is not finite"},
    };
    const std::filesystem::path old = scratch.path() / "old.mesh";
    const std::filesystem::path fresh = scratch.path() / "new.mesh";
    const TestFolder::Bytes oldBytes = {'o', 'l', 'd'};
    // Written before the loop, so every refused write in it has an existing file to leave alone.
    TestFolder::writeFile(old, oldBytes);
    for (const auto& c : cases) {
        // Each case starts from an unbroken view, so the changes do not add up.
        MeshView view = square.view();
        c.change(view, c.data);
        for (const MeshFormat format : FORMATS) {
            SCOPED_TRACE(std::string(c.what) + ", format " + std::to_string(int(format)));
            // Starts with one known byte, which tells bytes left untouched from bytes that were
            // cleared.
            std::vector<unsigned char> bytes = {7};
            const MeshResult result = encodeMesh(format, view, {}, bytes);
            EXPECT_EQ(result.error(), c.error);
            EXPECT_EQ(result.message(), c.message);
            EXPECT_EQ(bytes, std::vector<unsigned char>{7});
            // This path has no file, the next call's has one: the first must not create it and the
            // second must not replace it.
            EXPECT_EQ(writeMeshFile(fresh.c_str(), format, view).error(), c.error);
            EXPECT_EQ(writeMeshFile(old.c_str(), format, view).error(), c.error);
            EXPECT_EQ(TestFolder::readFile(old), oldBytes);
            // The listing would show new.mesh, or a temporary file left beside the old one.
            EXPECT_EQ(TestFolder::entries(scratch.path()), std::vector<std::string>{"old.mesh"});
        }
        // The check on its own gives the same reason as the writers, with no format involved.
        EXPECT_EQ(checkMesh(view).error(), c.error) << c.what;
    }
    // The unchanged square passes, so each refusal above comes from the one change made.
    EXPECT_TRUE(checkMesh(square.view()).ok());
}

// Without normals, texture coordinates or both, each format leaves out what the mesh lacks and
// keeps the rest where it was.
TEST(MeshOptionalListsTest, FormatsLeaveOutWhatTheMeshLacks) {
    const Square square;
    // A bit mask of what is missing: 1 is the normals, 2 the texture coordinates and 3 both.
    for (const int lacks : {1, 2, 3}) {
        SCOPED_TRACE(lacks);
        MeshView view = square.view();
        const bool normals = (lacks & 1) == 0, texCoords = (lacks & 2) == 0;
        if (!normals)
            view.normals = nullptr;
        if (!texCoords)
            view.texCoords = nullptr;

        const std::string obj = text(encoded(MeshFormat::Obj, view));
        EXPECT_EQ(obj.find("\nvn "), normals ? obj.find("\nvn ") : std::string::npos);
        EXPECT_EQ(obj.find("\nvt ") != std::string::npos, texCoords);
        // A corner is position/texture/normal. Without texture coordinates the two slashes stay,
        // since "1/1" would be read as a texture index.
        const char* face = normals && texCoords ? "\nf 1/1/1 2/2/2 3/3/3\n"
                           : normals            ? "\nf 1//1 2//2 3//3\n"
                           : texCoords          ? "\nf 1/1 2/2 3/3\n"
                                                : "\nf 1 2 3\n";
        EXPECT_NE(obj.find(face), std::string::npos) << obj;

        const std::vector<unsigned char> ply = encoded(MeshFormat::Ply, view);
        const std::string plyText = text(ply);
        // 11 is the length of "end_header" and its line end.
        const std::size_t body = plyText.find("end_header\n") + 11;
        EXPECT_EQ(plyText.find("property float nx") != std::string::npos, normals);
        EXPECT_EQ(plyText.find("property float s") != std::string::npos, texCoords);
        // A position is 12 bytes, so the record is 20 bytes without normals, 24 without texture
        // coordinates and 12 without both.
        const std::size_t record = 12 + (normals ? 12 : 0) + (texCoords ? 8 : 0);
        EXPECT_EQ(ply.size(), body + 4 * record + 2 * 13);

        // STL keeps no per-vertex lists: the same file either way.
        EXPECT_EQ(encoded(MeshFormat::Stl, view), encoded(MeshFormat::Stl, square.view()));

        const std::vector<unsigned char> glb = encoded(MeshFormat::Glb, view);
        // The JSON starts at byte 20 and its length at byte 12. Two bytes of that length are
        // enough while the JSON is shorter than 65,536 bytes.
        const std::string json = text(glb).substr(20, glb[12] | glb[13] << 8);
        // Accessors are numbered without gaps, so a missing list moves the later ones down.
        // Without normals TEXCOORD_0 is 1 and the indices are 2; without both the indices are 1.
        // The two bools add as 0 or 1.
        const std::string attributes =
            std::string("\"attributes\":{\"POSITION\":0") + (normals ? ",\"NORMAL\":1" : "") +
            (texCoords ? normals ? ",\"TEXCOORD_0\":2" : ",\"TEXCOORD_0\":1" : "") +
            "},\"indices\":" + std::to_string(1 + normals + texCoords);
        EXPECT_NE(json.find(attributes), std::string::npos) << json;
        // json was cut by the chunk's length, so its size already includes the padding.
        EXPECT_EQ(glb.size(), GlbEncoder::fileSize(json.size(), 4, 6, normals, texCoords));
    }
}

// The generator is the caller's, in each format's place for it, made safe for one quoted line;
// empty leaves it out.
TEST(MeshGeneratorTest, TheCallersWordsWhereTheFormatKeepsThem) {
    const Square square;
    MeshWriteOptions options;
    // Both quotes and the line break turn into underscores; the closing quote and the break stand
    // together, hence the two in a row.
    options.generator = "my \"tool\"\n2.0";
    const std::string safe = "my _tool__2.0";
    EXPECT_EQ(text(encoded(MeshFormat::Obj, square.view(), options))
                  .rfind("# " + safe + ": 4 vertices, 2 triangles\n", 0),
              0u);
    EXPECT_NE(
        text(encoded(MeshFormat::Ply, square.view(), options)).find("\ncomment " + safe + "\n"),
        std::string::npos);
    // The fixed words take 22 characters and the cleaned generator 13, so 45 zero bytes fill the
    // header up to 80.
    EXPECT_EQ(text(encoded(MeshFormat::Stl, square.view(), options)).substr(0, 80),
              ("binary STL written by " + safe).append(80 - 22 - safe.size(), '\0'));
    EXPECT_NE(text(encoded(MeshFormat::Glb, square.view(), options))
                  .find("\"asset\":{\"version\":\"2.0\",\"generator\":\"" + safe + "\"}"),
              std::string::npos);

    options.generator.clear();
    EXPECT_EQ(text(encoded(MeshFormat::Obj, square.view(), options)).rfind("# 4 vertices", 0), 0u);
    EXPECT_EQ(text(encoded(MeshFormat::Ply, square.view(), options)).find("comment"),
              std::string::npos);
    // The eleventh byte is zero: with no generator the words end after "STL", without "written
    // by".
    EXPECT_EQ(text(encoded(MeshFormat::Stl, square.view(), options)).substr(0, 11),
              std::string("binary STL\0", 11));
    EXPECT_NE(text(encoded(MeshFormat::Glb, square.view(), options))
                  .find("\"asset\":{\"version\":\"2.0\"}"),
              std::string::npos);
    // A long one is cut to STL's 80 bytes.
    options.generator = std::string(200, 'g');
    // The size shows that the 200 characters did not push the count and the triangles out of
    // place.
    EXPECT_EQ(encoded(MeshFormat::Stl, square.view(), options).size(), 84u + 2 * 50);
}

namespace {

// Keeps every piece it is given, and refuses the one numbered `refuse` (counting from 0).
class PiecesSink : public ByteSink {
public:
    // The default of -1 matches no number of pieces, so such a sink takes everything.
    explicit PiecesSink(int refuseAt = -1) : refuse(refuseAt) {}
    bool put(const unsigned char* bytes, std::size_t size) override {
        // The number of pieces kept so far is the number of the piece being offered.
        if (int(pieces.size()) == refuse)
            return false;
        // Makes a copy, so what is kept does not depend on the writer's buffer after the call.
        pieces.emplace_back(bytes, bytes + size);
        return true;
    }
    std::vector<std::vector<unsigned char>> pieces;

private:
    int refuse;
};

// A mesh whose files are some megabytes: 200 x 200 quads.
struct Grid {
    std::vector<float> positions, normals, texCoords;
    std::vector<unsigned int> indices;
    Grid() {
        // Vertices along a side, one more than the quads: 40,401 vertices and 80,000 triangles in
        // all.
        const unsigned int side = 201;
        for (unsigned int r = 0; r < side; ++r)
            for (unsigned int c = 0; c < side; ++c) {
                positions.insert(positions.end(), {r / 7.0f, c / 3.0f, float(r * c) / 1e3f});
                normals.insert(normals.end(), {0, 0, 1});
                texCoords.insert(texCoords.end(), {r / 200.0f, c / 200.0f});
            }
        for (unsigned int r = 0; r + 1 < side; ++r)
            for (unsigned int c = 0; c + 1 < side; ++c) {
                const unsigned int a = r * side + c;
                // Two triangles per quad, split from a + 1 to a + side. The first quad gives 0, 1,
                // 201 and 1, 202, 201.
                indices.insert(indices.end(), {a, a + 1, a + side, a + 1, a + side + 1, a + side});
            }
    }
    MeshView view() const {
        // The values follow the order in which MeshView declares its members, so a reordering
        // there has to be repeated here. The last braces leave the seams at their default.
        return MeshView{positions.data(),
                        normals.data(),
                        texCoords.data(),
                        unsigned(positions.size() / 3),
                        indices.data(),
                        unsigned(indices.size()),
                        {}};
    }
};

} // namespace

// The bytes reach the sink in bounded pieces, together the same file as in memory; a refused
// piece ends the writing there (Output) with nothing more put.
TEST(MeshStreamTest, BoundedPiecesAndAStopAtTheFirstRefusal) {
    const Grid grid;
    for (const MeshFormat format : FORMATS) {
        SCOPED_TRACE(int(format));
        // The reference: the same mesh encoded into memory in one go.
        const std::vector<unsigned char> whole = encoded(format, grid.view());
        PiecesSink sink;
        const MeshResult result = writeMesh(format, grid.view(), {}, sink);
        ASSERT_TRUE(result.ok()) << result.message();
        EXPECT_EQ(result.count(), whole.size());
        std::vector<unsigned char> joined;
        for (const auto& piece : sink.pieces) {
            // Bounds every piece at 262,144 bytes. The STL alone is 84 + 50 * 80,000 = 4,000,084
            // bytes, so it needs at least 16 of them.
            EXPECT_LE(piece.size(), 256u * 1024);
            joined.insert(joined.end(), piece.begin(), piece.end());
        }
        EXPECT_EQ(joined, whole);
        // Also makes sure that the refusal of piece 1 below falls inside the file and not at its
        // end.
        EXPECT_GT(sink.pieces.size(), 2u);

        // Takes piece 0 and refuses piece 1, so exactly one is kept.
        PiecesSink refusing(1);
        EXPECT_EQ(writeMesh(format, grid.view(), {}, refusing).error(), MeshResult::Error::Output);
        EXPECT_EQ(refusing.pieces.size(), 1u);
    }
}

// Encoding on several threads gives the same bytes, and still stops at a refused piece.
TEST(MeshStreamTest, ThreadsChangeNoByte) {
    const Grid grid; // more vertices and triangles than one block holds
    MeshWriteOptions several;
    // Only the thread count differs from the default options, so any difference in the bytes would
    // come from sharing out the work.
    several.threads = 4;
    for (const MeshFormat format : FORMATS) {
        SCOPED_TRACE(int(format));
        EXPECT_EQ(encoded(format, grid.view(), several), encoded(format, grid.view()));
        // Refuses the fourth piece. The three kept before it show that pieces were put one after
        // another up to there.
        PiecesSink refusing(3);
        EXPECT_EQ(writeMesh(format, grid.view(), several, refusing).error(),
                  MeshResult::Error::Output);
        EXPECT_EQ(refusing.pieces.size(), 3u);
    }
}

// A file the writer cannot write is the file's failure, with its step and reason; the same mesh
// then goes to a file whole.
TEST_F(MeshContractTest, FileFailuresAndAWholeFile) {
    const Grid grid;
    // On Linux /dev/full can be opened, but each write to it fails for want of space, so the
    // failure comes at the write and not at the opening.
    const MeshResult full = writeMeshFile("/dev/full", MeshFormat::Stl, grid.view());
    EXPECT_EQ(full.error(), MeshResult::Error::File);
    EXPECT_EQ(full.file().step(), FileResult::Step::Write);
    // The failed step, then the system's own text for the error.
    EXPECT_EQ(full.message(), "write: No space left on device");
    const MeshResult missing = writeMeshFile((scratch.path() / "no/such/folder.stl").c_str(),
                                             MeshFormat::Stl, grid.view());
    // The folders in the path do not exist, so the failure comes before there is a file to write
    // to.
    EXPECT_EQ(missing.file().step(), FileResult::Step::OpenFolder);

    const std::filesystem::path file = scratch.path() / "grid.obj";
    const MeshResult written = writeMeshFile(file.c_str(), MeshFormat::Obj, grid.view());
    ASSERT_TRUE(written.ok()) << written.message();
    // The file must match the in-memory encoding byte for byte, and the count its size on disk.
    EXPECT_EQ(TestFolder::readFile(file), encoded(MeshFormat::Obj, grid.view()));
    EXPECT_EQ(written.count(), std::filesystem::file_size(file));
}
