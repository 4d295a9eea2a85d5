"""compare_stl.py A B: binary STL files A and B (the Linux and the Windows meshgen's) hold the
same header, the same triangles in the same order with the same attribute bytes, positions
within POSITION_TOLERANCE and facet normals within NORMAL_TOLERANCE of each other. Exit status 0
when they do, 1 otherwise; either way the largest differences are printed.

The two C runtimes' sine and cosine differ in their last bits. A position takes that as it is
(measured at 720 x 48, the README's example: at most 1.5e-6, positions being up to 1.7); a facet
normal is the normalised cross product of two short edges of a small triangle, which magnifies
it (at most 8.1e-5 there). The tolerances are twice what was measured."""
import struct
import sys

POSITION_TOLERANCE = 3e-6
NORMAL_TOLERANCE = 1.6e-4


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 84:
        sys.exit("%s: %d bytes, shorter than an STL header" % (path, len(data)))
    (count,) = struct.unpack_from("<I", data, 80)
    if len(data) != 84 + 50 * count:
        sys.exit("%s: %d bytes for %d triangles" % (path, len(data), count))
    triangles = [struct.unpack_from("<12f", data, 84 + 50 * i) for i in range(count)]
    attributes = [data[84 + 50 * i + 48:84 + 50 * i + 50] for i in range(count)]
    return data[:80], triangles, attributes


def main():
    (header_a, a, attributes_a), (header_b, b, attributes_b) = (read(path) for path in sys.argv[1:3])
    if header_a != header_b:
        sys.exit("the headers differ: %r against %r" % (header_a, header_b))
    if len(a) != len(b):
        sys.exit("%d triangles against %d" % (len(a), len(b)))
    if not a:
        sys.exit("no triangles")
    if attributes_a != attributes_b:
        sys.exit("the attribute bytes differ")
    normals = max(abs(x - y) for ta, tb in zip(a, b) for x, y in zip(ta[:3], tb[:3]))
    positions = max(abs(x - y) for ta, tb in zip(a, b) for x, y in zip(ta[3:], tb[3:]))
    print("%d triangles; largest difference of a position %g, of a normal %g"
          % (len(a), positions, normals))
    if positions > POSITION_TOLERANCE or normals > NORMAL_TOLERANCE:
        sys.exit("beyond %g for positions or %g for normals" % (POSITION_TOLERANCE, NORMAL_TOLERANCE))


main()
