"""compare_stl.py A B: binary STL files A and B hold the same triangles, in the same order, with
positions and normals within 1e-5 of each other. Exit status 0 when they do, 1 otherwise."""
import struct
import sys

TOLERANCE = 1e-5


def triangles(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 84:
        sys.exit("%s: %d bytes, shorter than an STL header" % (path, len(data)))
    (count,) = struct.unpack_from("<I", data, 80)
    if len(data) != 84 + 50 * count:
        sys.exit("%s: %d bytes for %d triangles" % (path, len(data), count))
    return [struct.unpack_from("<12f", data, 84 + 50 * i) for i in range(count)]


def main():
    a, b = (triangles(path) for path in sys.argv[1:3])
    if len(a) != len(b):
        sys.exit("%d triangles against %d" % (len(a), len(b)))
    if not a:
        sys.exit("no triangles")
    worst = max(abs(x - y) for ta, tb in zip(a, b) for x, y in zip(ta, tb))
    if worst > TOLERANCE:
        sys.exit("a position or normal differs by %g" % worst)
    print("ok: %d triangles, largest difference %g" % (len(a), worst))


main()
