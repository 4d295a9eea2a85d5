#include <trefoilknots/meshwriters/SeamWelder.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

namespace trefoil {

namespace {

struct Cell {
    std::int64_t x, y, z;
    bool operator==(const Cell&) const = default;
};

struct CellHash {
    std::size_t operator()(const Cell& c) const {
        const std::uint64_t h = static_cast<std::uint64_t>(c.x) * 0x9E3779B97F4A7C15ull ^
                                static_cast<std::uint64_t>(c.y) * 0xC2B2AE3D27D4EB4Full ^
                                static_cast<std::uint64_t>(c.z) * 0x165667B19E3779F9ull;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

} // namespace

std::vector<unsigned int> SeamWelder::representatives(const float* positions, unsigned int count,
                                                      float tolerance) {
    std::vector<unsigned int> result(count);
    for (unsigned int i = 0; i < count; ++i)
        result[i] = i;
    if (!(tolerance > 0.0f))
        return result;

    // Cells as wide as the tolerance: a point's copies lie in its own cell or a neighbouring one.
    auto cellOf = [tolerance](const float* p) {
        return Cell{static_cast<std::int64_t>(std::floor(p[0] / tolerance)),
                    static_cast<std::int64_t>(std::floor(p[1] / tolerance)),
                    static_cast<std::int64_t>(std::floor(p[2] / tolerance))};
    };
    std::unordered_map<Cell, std::vector<unsigned int>, CellHash> cells;
    cells.reserve(count);
    for (unsigned int i = 0; i < count; ++i) {
        const float* p = positions + 3 * i;
        const Cell home = cellOf(p);
        unsigned int best = i;
        for (std::int64_t dx = -1; dx <= 1; ++dx)
            for (std::int64_t dy = -1; dy <= 1; ++dy)
                for (std::int64_t dz = -1; dz <= 1; ++dz) {
                    const auto found = cells.find({home.x + dx, home.y + dy, home.z + dz});
                    if (found == cells.end())
                        continue;
                    for (unsigned int j : found->second) {
                        const float* q = positions + 3 * j;
                        if (std::fabs(p[0] - q[0]) <= tolerance &&
                            std::fabs(p[1] - q[1]) <= tolerance &&
                            std::fabs(p[2] - q[2]) <= tolerance)
                            best = std::min(best, result[j]);
                    }
                }
        result[i] = best;
        cells[home].push_back(i);
    }
    return result;
}

float SeamWelder::toleranceFor(const MeshView& mesh) {
    const MeshView::Box box = mesh.bounds();
    const float extent =
        std::max({box.high[0] - box.low[0], box.high[1] - box.low[1], box.high[2] - box.low[2]});

    float shortestEdge = std::numeric_limits<float>::infinity();
    for (unsigned int t = 0; t < mesh.triangleCount(); ++t)
        for (int corner = 0; corner < 3; ++corner) {
            const float length = (mesh.position(mesh.indices[3 * t + corner]) -
                                  mesh.position(mesh.indices[3 * t + (corner + 1) % 3]))
                                     .length();
            if (length > 0.0f)
                shortestEdge = std::min(shortestEdge, length);
        }
    if (shortestEdge == std::numeric_limits<float>::infinity())
        return 0.0f;
    return std::min(1e-5f * extent, 0.25f * shortestEdge);
}

} // namespace trefoil
