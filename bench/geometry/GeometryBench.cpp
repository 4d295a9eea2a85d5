// Question: is rebuilding both knots on the N key close to the least such a rebuild can cost?
// The floor is a plain loop that writes output arrays of the same sizes as the two knots'
// lists (positions, normals, texture coordinates, interleaved records, triangle and line
// indices) and makes as many single-precision sine and cosine calls as the builders do: five
// per curve sample, two per cross-section point and two per twisted ring. The goal is a
// rebuild in at most 2.5 times the floor, from a builder that reads as its algorithm;
// RebuildOverFloor reports that ratio, timing the two alternately in one run so that both see
// the same machine state.
// LeavesKeyPath times the whole N key of the running program: both rebuilds plus the upload of
// every mesh into a real window's buffers (hidden, under Xvfb), to show what the upload adds.

#include "tests/support/GlWindow.h"
#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/Input.h>
#include <trefoilknots/app/SceneRenderer.h>
#include <trefoilknots/geometry/TrefoilKnot.h>

#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>
#include <glad/gl.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <vector>

using namespace trefoil;

namespace {

struct MeshSize {
    int sectors;
    int sides;
    bool smooth;
};
// The application's knots.
constexpr MeshSize SMOOTH_KNOT{180, 18, true};
constexpr MeshSize FLAT_KNOT{60, 6, false};

// Output arrays of one knot's sizes, allocated once like the knot's reused lists.
struct FloorArrays {
    explicit FloorArrays(MeshSize size) : size(size) {
        const std::size_t n = size.sectors, m = size.sides;
        const std::size_t vertexCount = size.smooth ? (n + 1) * (m + 1) : 4 * n * m;
        vertices.resize(3 * vertexCount);
        normals.resize(3 * vertexCount);
        texCoords.resize(2 * vertexCount);
        interleaved.resize(8 * vertexCount);
        indices.resize(6 * n * m);
        lineIndices.resize(4 * n * m);
    }

    void write() {
        const int n = size.sectors, m = size.sides;
        const int calls = 5 * (n + 1) + 2 * (m + 1) + 2 * (n - 1);
        float angle = 0.0f, sum = 0.0f;
        for (int i = 0; i < calls; ++i) {
            angle += 0.0123f;
            sum += (i & 1) ? std::sin(angle) : std::cos(angle);
        }
        const std::size_t vertexCount = vertices.size() / 3;
        for (std::size_t i = 0; i < vertexCount; ++i) {
            const float f = (float)i + sum;
            vertices[3 * i] = f;
            vertices[3 * i + 1] = f;
            vertices[3 * i + 2] = f;
            normals[3 * i] = -f;
            normals[3 * i + 1] = -f;
            normals[3 * i + 2] = -f;
            texCoords[2 * i] = f;
            texCoords[2 * i + 1] = f;
            float* record = &interleaved[8 * i];
            for (int c = 0; c < 8; ++c)
                record[c] = f;
        }
        for (std::size_t i = 0; i < indices.size(); ++i)
            indices[i] = (unsigned int)i;
        for (std::size_t i = 0; i < lineIndices.size(); ++i)
            lineIndices[i] = (unsigned int)i;
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(normals.data());
        benchmark::DoNotOptimize(texCoords.data());
        benchmark::DoNotOptimize(interleaved.data());
        benchmark::DoNotOptimize(indices.data());
        benchmark::DoNotOptimize(lineIndices.data());
        benchmark::ClobberMemory();
    }

    MeshSize size;
    std::vector<float> vertices, normals, texCoords, interleaved;
    std::vector<unsigned int> indices, lineIndices;
};

TrefoilKnot makeKnot(MeshSize size) {
    return TrefoilKnot(1, 0.5f, 0.2f, 3, size.sectors, size.sides, size.smooth, 3, 0);
}

// What the N key does to the meshes: both knots rebuilt with a new leaves count (alternating,
// so that every call really rebuilds).
struct KnotPair {
    TrefoilKnot smooth = makeKnot(SMOOTH_KNOT);
    TrefoilKnot flat = makeKnot(FLAT_KNOT);
    int leaves = 3;

    void rebuild() {
        leaves = leaves == 3 ? 4 : 3;
        smooth.setLeavesCount(leaves);
        flat.setLeavesCount(leaves);
        benchmark::DoNotOptimize(smooth.getInterleavedVertices());
        benchmark::DoNotOptimize(flat.getInterleavedVertices());
        benchmark::ClobberMemory();
    }
};

struct FloorPair {
    FloorArrays smooth{SMOOTH_KNOT};
    FloorArrays flat{FLAT_KNOT};
    void write() {
        smooth.write();
        flat.write();
    }
};

void RebuildBothKnots(benchmark::State& state) {
    KnotPair knots;
    for (auto _ : state)
        knots.rebuild();
}
BENCHMARK(RebuildBothKnots);

void Floor(benchmark::State& state) {
    FloorPair floor;
    for (auto _ : state)
        floor.write();
}
BENCHMARK(Floor);

void RebuildOverFloor(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    KnotPair knots;
    FloorPair floor;
    Clock::duration rebuildTime{}, floorTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        knots.rebuild();
        const auto t1 = Clock::now();
        floor.write();
        const auto t2 = Clock::now();
        rebuildTime += t1 - t0;
        floorTime += t2 - t1;
    }
    state.counters["ratio"] =
        floorTime.count() > 0 ? (double)rebuildTime.count() / (double)floorTime.count() : 0.0;
}
BENCHMARK(RebuildOverFloor);

// The window and the scene's GL objects, made once for the whole run. Made per run instead, a
// window that fails to open in one repetition only leaves that repetition with no iterations,
// and Google Benchmark aborts when it sums up repetitions of different iteration counts.
struct Scene {
    GlWindow window;
    Scene() {
        if (!window.ok())
            return;
        appState.window = window.get();
        buildSceneShader();
        uploadMeshes();
    }
};

void LeavesKeyPath(benchmark::State& state) {
    static Scene scene;
    if (!scene.window.ok()) {
        state.SkipWithError(scene.window.error().c_str());
        return;
    }
    for (auto _ : state) {
        onKey(appState.window, GLFW_KEY_N, 0, GLFW_PRESS, 0);
        glFinish(); // the upload is done once the driver holds the data
    }
}
BENCHMARK(LeavesKeyPath);

} // namespace
