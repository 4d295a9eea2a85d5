// png_diff A.png B.png [WIDTHxHEIGHT+X+Y]: prints how many pixels differ in colour plus how many
// differ in opacity between two pictures of the same size, inside the rectangle if one is given
// (clipped to the pictures, as ImageMagick crops). A picture without alpha counts as opaque. For
// the end-to-end tests, which compare hundreds of window shots a run: it counts what
// ImageMagick's `compare -metric AE` counts on each picture's colour beside its opacity, in
// a process of its own instead of three. Exits 0 after printing, 1 when a picture cannot be
// read or the sizes differ, 2 on a bad command line.
#include <trefoilknots/image/Png.h>

#include <algorithm>
#include <cstdio>

namespace {

struct Rectangle {
    int width = 0, height = 0, x = 0, y = 0;
};

bool parseRectangle(const char* text, Rectangle& r) {
    char end = 0;
    return std::sscanf(text, "%dx%d+%d+%d%c", &r.width, &r.height, &r.x, &r.y, &end) == 4 &&
           r.width >= 0 && r.height >= 0 && r.x >= 0 && r.y >= 0;
}

bool readPicture(const char* fileName, trefoil::Png& png) {
    if (png.read(fileName))
        return true;
    std::fprintf(stderr, "png_diff: %s: %s\n", fileName, png.getErrorMessage().c_str());
    return false;
}

} // namespace

int main(int argc, char** argv) {
    Rectangle region;
    if ((argc != 3 && argc != 4) || (argc == 4 && !parseRectangle(argv[3], region))) {
        std::fprintf(stderr, "usage: png_diff A.png B.png [WIDTHxHEIGHT+X+Y]\n");
        return 2;
    }
    trefoil::Png a, b;
    if (!readPicture(argv[1], a) || !readPicture(argv[2], b))
        return 1;
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight()) {
        std::fprintf(stderr, "png_diff: %s is %dx%d, %s is %dx%d\n", argv[1], a.getWidth(),
                     a.getHeight(), argv[2], b.getWidth(), b.getHeight());
        return 1;
    }
    if (argc == 3)
        region = {a.getWidth(), a.getHeight(), 0, 0};
    const int x0 = std::min(region.x, a.getWidth()), y0 = std::min(region.y, a.getHeight());
    const int x1 = std::min(a.getWidth(), x0 + region.width);
    const int y1 = std::min(a.getHeight(), y0 + region.height);

    // Both are read as 8-bit RGBA.
    long long colour = 0, opacity = 0;
    for (int y = y0; y < y1; ++y) {
        const unsigned char* p =
            a.getData() + (static_cast<std::size_t>(y) * a.getWidth() + x0) * 4;
        const unsigned char* q =
            b.getData() + (static_cast<std::size_t>(y) * b.getWidth() + x0) * 4;
        for (int x = x0; x < x1; ++x, p += 4, q += 4) {
            colour += p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
            opacity += p[3] != q[3];
        }
    }
    std::printf("%lld\n", colour + opacity);
    return 0;
}
