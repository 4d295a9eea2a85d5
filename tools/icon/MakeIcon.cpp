// make_icon png SIZE OUTPUT.png
// make_icon ico OUTPUT.ico
// Draws the program's icon: its own trefoil knot (the smooth knot's path, three leaves), as a
// shaded tube seen from the front, on a transparent background. `png` writes one square RGBA
// PNG of SIZE pixels (16 to 1024); `ico` writes a Windows icon holding the sizes Windows asks
// for (16, 24, 32, 48, 64, 128 and 256), each as a PNG, which Windows reads since Vista.
//
// How it is drawn: the tube is the envelope of spheres centred on the path, so each pixel keeps
// the nearest sphere surface over it (a depth buffer), and its normal is that sphere's normal
// there. Where a strand passes over another, the upper one hides it, and a dark rim around each
// strand makes the crossings read even at 16 pixels. Every pixel is the average of 4 x 4
// samples, so edges are smooth and the background stays fully transparent.
#include <trefoilknots/files/SafeFileWriter.h>
#include <trefoilknots/geometry/TrefoilKnot.h>
#include <trefoilknots/image/Png.h>

#include <lodepng.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace trefoil;

namespace {

constexpr int SAMPLES = 4;      // per pixel, along each axis
constexpr float TUBE = 0.3f;    // thicker than the program's 0.2: legible when small
constexpr float MARGIN = 0.04f; // of the icon's side, on each edge
constexpr float RIM = 0.82f;    // where the dark rim begins, as a share of the radius
constexpr int ICO_SIZES[] = {256, 128, 64, 48, 32, 24, 16};

struct Colour {
    float r, g, b;
};

// The knot's centre line, densely: the mesh's path points with steps between them shorter
// than a tenth of the tube's radius, so the spheres' envelope has no visible scallops.
std::vector<Vector3> densePath() {
    const TrefoilKnot knot(1.0f, 0.5f, TUBE, 3, 720, 3, true, 3, 0);
    const std::vector<Vector3>& points = knot.getPathPoints();
    std::vector<Vector3> dense;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector3 a = points[i];
        const Vector3 b = points[(i + 1) % points.size()];
        const Vector3 step = b - a;
        const int parts = std::max(1, static_cast<int>(std::ceil(step.length() / (TUBE * 0.1f))));
        for (int k = 0; k < parts; ++k) {
            dense.push_back(a + step * (static_cast<float>(k) / static_cast<float>(parts)));
        }
    }
    return dense;
}

// A warm gold, lit from the upper left and the front, with a white highlight.
Colour shade(float nx, float ny, float nz, float rim) {
    const Colour base{0.93f, 0.58f, 0.12f};
    const float lx = -0.45f, ly = 0.55f, lz = 0.70f; // unit length
    const float diffuse = std::max(0.0f, nx * lx + ny * ly + nz * lz);
    // Reflection of the light about the normal, against a viewer on +Z.
    const float rz = 2.0f * diffuse * nz - lz;
    const float specular = 0.55f * std::pow(std::max(0.0f, rz), 24.0f);
    const float light = 0.28f + 0.72f * diffuse;
    const float dark = rim; // 1 inside, falling to 0.25 at the very edge
    return {std::min(1.0f, (base.r * light + specular) * dark),
            std::min(1.0f, (base.g * light + specular) * dark),
            std::min(1.0f, (base.b * light + specular) * dark)};
}

std::vector<unsigned char> draw(int size) {
    const int side = size * SAMPLES;
    const float extent = 1.0f + 0.5f + TUBE;
    const float scale = side * (0.5f - MARGIN) / extent; // samples per unit
    std::vector<float> depth(static_cast<std::size_t>(side) * side, -1e30f);
    std::vector<Colour> colour(depth.size(), Colour{0, 0, 0});
    const float radius = TUBE * scale;
    for (const Vector3& centre : densePath()) {
        // Y up in the knot, down in the image.
        const float cx = side * 0.5f + centre.x * scale;
        const float cy = side * 0.5f - centre.y * scale;
        const float cz = centre.z * scale;
        const int x0 = std::max(0, static_cast<int>(cx - radius));
        const int x1 = std::min(side - 1, static_cast<int>(cx + radius) + 1);
        const int y0 = std::max(0, static_cast<int>(cy - radius));
        const int y1 = std::min(side - 1, static_cast<int>(cy + radius) + 1);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float dx = (x + 0.5f - cx) / radius;
                const float dy = (cy - (y + 0.5f)) / radius;
                const float d2 = dx * dx + dy * dy;
                if (d2 >= 1.0f) {
                    continue;
                }
                const float dz = std::sqrt(1.0f - d2);
                const float z = cz + dz * radius;
                const std::size_t at = static_cast<std::size_t>(y) * side + x;
                if (z <= depth[at]) {
                    continue;
                }
                depth[at] = z;
                const float d = std::sqrt(d2);
                const float rim = d < RIM ? 1.0f : 1.0f - 0.75f * (d - RIM) / (1.0f - RIM);
                colour[at] = shade(dx, dy, dz, rim);
            }
        }
    }
    std::vector<unsigned char> rgba(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float r = 0, g = 0, b = 0, covered = 0;
            for (int sy = 0; sy < SAMPLES; ++sy) {
                for (int sx = 0; sx < SAMPLES; ++sx) {
                    const std::size_t at =
                        static_cast<std::size_t>(y * SAMPLES + sy) * side + x * SAMPLES + sx;
                    if (depth[at] > -1e29f) {
                        r += colour[at].r;
                        g += colour[at].g;
                        b += colour[at].b;
                        covered += 1;
                    }
                }
            }
            unsigned char* pixel = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            // Straight alpha: the colour of what is covered, the coverage as opacity.
            const auto byte = [](float v) { return static_cast<unsigned char>(v * 255.0f + 0.5f); };
            pixel[0] = covered > 0 ? byte(r / covered) : 0;
            pixel[1] = covered > 0 ? byte(g / covered) : 0;
            pixel[2] = covered > 0 ? byte(b / covered) : 0;
            pixel[3] = byte(covered / (SAMPLES * SAMPLES));
        }
    }
    return rgba;
}

bool writePng(int size, const char* file) {
    const std::vector<unsigned char> pixels = draw(size);
    Png png;
    if (!png.save(file, size, size, 4, pixels.data())) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", file);
        return false;
    }
    return true;
}

void putLittle(std::vector<unsigned char>& out, unsigned value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

// An icon's PNG must be 8-bit RGBA (Windows refuses the palette PNGs that an encoder may
// choose for an image with few colours), so LodePNG is asked for exactly that.
bool encodeRgba(int size, std::vector<unsigned char>& png) {
    const std::vector<unsigned char> pixels = draw(size);
    lodepng::State state;
    state.encoder.auto_convert = 0;
    state.info_raw.colortype = LCT_RGBA;
    state.info_raw.bitdepth = 8;
    state.info_png.color.colortype = LCT_RGBA;
    state.info_png.color.bitdepth = 8;
    const unsigned error = lodepng::encode(png, pixels, size, size, state);
    if (error != 0) {
        std::fprintf(stderr, "make_icon: %s\n", lodepng_error_text(error));
        return false;
    }
    return true;
}

// ICONDIR, one ICONDIRENTRY per size, then each image.
bool writeIco(const std::string& file) {
    std::vector<std::vector<unsigned char>> images;
    for (int size : ICO_SIZES) {
        images.emplace_back();
        if (!encodeRgba(size, images.back())) {
            return false;
        }
    }
    const unsigned count = static_cast<unsigned>(images.size());
    std::vector<unsigned char> out;
    putLittle(out, 0, 2);     // reserved
    putLittle(out, 1, 2);     // an icon, not a cursor
    putLittle(out, count, 2); // images
    unsigned offset = 6 + 16 * count;
    for (unsigned i = 0; i < count; ++i) {
        const int size = ICO_SIZES[i];
        out.push_back(static_cast<unsigned char>(size >= 256 ? 0 : size)); // 0 means 256
        out.push_back(static_cast<unsigned char>(size >= 256 ? 0 : size));
        out.push_back(0);      // no palette
        out.push_back(0);      // reserved
        putLittle(out, 1, 2);  // colour planes
        putLittle(out, 32, 2); // bits per pixel
        putLittle(out, static_cast<unsigned>(images[i].size()), 4);
        putLittle(out, offset, 4);
        offset += static_cast<unsigned>(images[i].size());
    }
    for (const std::vector<unsigned char>& image : images) {
        out.insert(out.end(), image.begin(), image.end());
    }
    const FileResult written = SafeFileWriter::write(file.c_str(), out.data(), out.size());
    if (!written) {
        std::fprintf(stderr, "make_icon: cannot write %s: %s\n", file.c_str(),
                     written.errorText().c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "png") == 0) {
        const int size = std::atoi(argv[2]);
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "make_icon: SIZE must be 16 to 1024\n");
            return 2;
        }
        return writePng(size, argv[3]) ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "ico") == 0) {
        return writeIco(argv[2]) ? 0 : 1;
    }
    std::fprintf(stderr, "usage: make_icon png SIZE OUTPUT.png | make_icon ico OUTPUT.ico\n");
    return 2;
}
