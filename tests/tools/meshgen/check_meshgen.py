#!/usr/bin/python3
"""Runs meshgen as a user would, and reads its files back with readers written elsewhere.

check_meshgen.py CHECK --meshgen PATH --dump PATH [--node-modules DIR]
CHECK: cli (exit statuses and messages), assimp (counts, every format), gltf (the glTF
validator), meshio (positions and faces of OBJ, PLY and STL). What each file must hold comes
from mesh_dump, which builds the same mesh with the same class and writes out the class's own
lists.
"""
import argparse
import os
import re
import resource
import struct
import subprocess
import sys
import tempfile

# meshgen arguments: the program's knots and torus, and the switches that change the layout.
CASES = [
    ["knot"],
    ["knot", "--flat", "--sectors", "60", "--sides", "6"],
    ["knot", "--leaves", "2", "--transform", "--up", "x", "--tube", "0.3"],
    ["knot", "--leaves", "5", "--up", "y", "--inside-out"],
    ["torus"],
    ["torus", "--flat", "--up", "y", "--inside-out", "--sectors", "12", "--sides", "5"],
]
# Small meshes whose flat normals a fixed cut-off in the normalisation once left about 3e-7
# long, which the glTF validator counts as errors. Not for assimp, whose own distance tolerances
# join and split vertices of meshes this small.
SMALL_CASES = [
    ["knot", "--flat", "--major", "0.01", "--minor", "0.005", "--tube", "0.002"],
    ["knot", "--flat", "--tube", "1e-6", "--sectors", "36"],
    ["torus", "--flat", "--major", "1e-3"],
]

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def read_dump(path):
    with open(path, "rb") as f:
        data = f.read()
    vertex_count, index_count = struct.unpack_from("<II", data, 0)
    positions = struct.unpack_from("<%df" % (3 * vertex_count), data, 8)
    indices = struct.unpack_from("<%dI" % index_count, data, 8 + 12 * vertex_count)
    return {
        "vertices": vertex_count,
        "triangles": index_count // 3,
        "positions": [positions[3 * i:3 * i + 3] for i in range(vertex_count)],
        "faces": [indices[3 * t:3 * t + 3] for t in range(index_count // 3)],
    }


def export(args, case, extension, folder):
    name = os.path.join(folder, "_".join(a.strip("-") for a in case) + extension)
    run = subprocess.run(args.runner + [args.meshgen] + case + ["-o", name], capture_output=True, text=True)
    if run.returncode != 0:
        fail("meshgen %s -o %s exited %d: %s" % (" ".join(case), name, run.returncode, run.stderr))
        return None, None
    dump = name + ".dump"
    subprocess.run(args.runner + [args.dump, dump] + case + ["-o", name], check=True)
    return name, read_dump(dump)


def check_cli(args, folder):
    def run(*arguments, cwd=None):
        return subprocess.run(args.runner + [args.meshgen] + list(arguments), capture_output=True, text=True,
                              cwd=cwd)

    helped = run("--help")
    if helped.returncode != 0 or not helped.stdout.startswith("Usage: meshgen knot|torus"):
        fail("--help: exit %d, %r" % (helped.returncode, helped.stdout[:80]))
    if "watertight" not in helped.stdout or helped.stderr:
        fail("--help says nothing of the STL's watertightness, or writes to standard error")
    # What it says of writing the file is this system's: Windows has no FIFOs or symbolic links
    # a user meets, and refuses device names.
    want, unwanted = ("NUL, COM0-9", "FIFO") if args.windows else ("FIFO", "NUL, COM0-9")
    if want not in helped.stdout or unwanted in helped.stdout:
        fail("--help speaks of another system's files: want %r, not %r" % (want, unwanted))

    target = os.path.join(folder, "out.obj")
    for wrong in (["knot", "--leaves", "1", "-o", target], ["cube", "-o", target],
                  ["knot", "-o", os.path.join(folder, "out.xyz")], []):
        result = run(*wrong)
        if result.returncode != 2 or result.stdout or not re.fullmatch(r"meshgen: [^\n]+\n", result.stderr):
            fail("%s: exit %d, want 2 and one line on standard error, got %r"
                 % (wrong, result.returncode, result.stderr))
    if os.listdir(folder):
        fail("usage errors left files behind: %s" % os.listdir(folder))

    written = run("knot", "-o", target)
    want = "meshgen: wrote '%s': trefoil knot, 3439 vertices, 6480 triangles\n" % target
    if written.returncode != 0 or written.stdout != want or written.stderr:
        fail("a plain export: exit %d, %r, %r" % (written.returncode, written.stdout, written.stderr))

    # A file that cannot be written: a missing folder, and a name taken by a folder (the
    # replace itself fails). Nothing may be left beside it.
    blocked = os.path.join(folder, "taken.stl")
    os.mkdir(blocked)
    for path, reason in ((os.path.join(folder, "missing", "out.stl"), "No such file or directory"),
                         (blocked, "Is a directory")):
        before = sorted(os.listdir(folder))
        result = run("torus", "-o", path)
        if result.returncode != 1 or result.stderr != "meshgen: cannot write '%s': %s\n" % (path, reason):
            fail("writing %s: exit %d, %r" % (path, result.returncode, result.stderr))
        if sorted(os.listdir(folder)) != before or os.listdir(blocked):
            fail("a failed write to %s left files: %s" % (path, sorted(os.listdir(folder))))

    check_device_names(args, folder, run)
    check_sizes(args, folder, run)


def check_device_names(args, folder, run):
    """Names Windows keeps for devices: meshgen.exe refuses them as a file it cannot write and
    leaves nothing anywhere (the bytes would go to a device); elsewhere they are plain files."""
    names = ["aux.stl", "nul.stl", "NUL.obj", "com1.stl", "Lpt9.glb", "con.tar.ply",
             os.path.join(folder, "nul.ply")]
    if args.windows:
        names.append("C:\\work\\nul.ply")
    for name in names:
        before = sorted(os.listdir(folder))
        result = run("torus", "--sectors", "3", "--sides", "2", "-o", name, cwd=folder)
        if args.windows:
            want = "meshgen: cannot write '%s': Windows reserves this name for a device\n" % name
            if result.returncode != 1 or result.stdout or result.stderr != want:
                fail("%s: exit %d, %r, %r" % (name, result.returncode, result.stdout, result.stderr))
            if sorted(os.listdir(folder)) != before:
                fail("refusing %s left files: %s" % (name, sorted(os.listdir(folder))))
        else:
            path = os.path.join(folder, name)
            if result.returncode != 0 or not os.path.isfile(path):
                fail("%s is a plain name here: exit %d, %r" % (name, result.returncode, result.stderr))
            else:
                os.remove(path)


def compare_assimp(name, mesh):
    """The counts assimp reads from file `name` against those of the class's mesh (a dump)."""
    stl = name.lower().endswith(".stl")
    # STL has corners, not vertices: read it raw, three corners per triangle. The other
    # formats are read as a program would, which joins nothing that differs.
    command = ["assimp", "info", name] + (["-r"] if stl else [])
    out = subprocess.run(command, capture_output=True, text=True).stdout
    got = {key: int(value) for key, value in re.findall(r"^(Vertices|Faces):\s+(\d+)", out, re.M)}
    want = {"Vertices": 3 * mesh["triangles"] if stl else mesh["vertices"],
            "Faces": mesh["triangles"]}
    if got != want:
        fail("assimp info %s: %s, the class has %s" % (name, got, want))


def check_sizes(args, folder, run):
    # Sizes whose mesh would not be finite: a usage error that names the bound, and no file.
    for wrong, bound in ((["knot", "--major", "1e21"], "at most 1e+18"),
                         (["knot", "--major", "1e30", "--minor", "5e29", "--tube", "2e29"], "at most 1e+18"),
                         (["torus", "--minor", "1e-7"], "at least 5e-07"),
                         (["knot", "--sectors", "1000001", "--sides", "4"], "at most 4000000")):
        path = os.path.join(folder, "refused.obj")
        result = run(*(wrong + ["-o", path]))
        if result.returncode != 2 or bound not in result.stderr or os.path.exists(path):
            fail("%s: exit %d, %r, want 2 naming the bound '%s'" % (wrong, result.returncode, result.stderr, bound))

    # Curves sampled coarsely for their many leaves, at the default radii and at huge ones,
    # where sliding the tube's rings along the curve once grew coordinates past the largest
    # floats: written, every coordinate finite and within R + r + 2t.
    for case, reach in ((["knot", "--leaves", "18", "--sectors", "39"], 1 + 0.5 + 2 * 0.2),
                        (["knot", "--leaves", "92", "--sectors", "175", "--sides", "9", "--major", "1e9",
                          "--minor", "5e8", "--tube", "2e8"], 1e9 + 5e8 + 2 * 2e8),
                        (["knot", "--leaves", "20", "--sectors", "43", "--flat"], 1 + 0.5 + 2 * 0.2)):
        path = os.path.join(folder, "coarse.obj")
        result = run(*(case + ["-o", path]))
        if result.returncode != 0:
            fail("%s: exit %d, %r" % (case, result.returncode, result.stderr))
            continue
        with open(path) as f:
            coordinates = [float(x) for line in f if line.startswith("v ") for x in line.split()[1:4]]
        outside = [x for x in coordinates if not abs(x) <= reach * (1 + 1e-5)]
        if not coordinates or outside:
            fail("%s: %d of %d coordinates not finite or past %g, e.g. %s"
                 % (case, len(outside), len(coordinates), reach, outside[:3]))
        os.remove(path)

    if args.sanitized:
        # The sanitizer's allocator reserves terabytes of address space at start and ends the
        # program on a failed allocation instead of throwing, and its red zones change the
        # peak: both checks below are for the optimised build, which the test command runs too.
        print("memory checks: optimised build only")
        return
    if args.runner:
        # An address-space limit and a peak measured on the runner (Wine) are the runner's own.
        print("memory checks: this machine's own build only")
        return

    # An allocation failure is a message and status 1, not an abort: a mesh of 4 million quads
    # (about 800 MB) under a 300 MB address space.
    path = os.path.join(folder, "big.stl")
    limit = 300 << 20
    result = subprocess.run([args.meshgen, "knot", "--sectors", "1000000", "--sides", "4", "-o", path],
                            capture_output=True, text=True,
                            preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_AS, (limit, limit)))
    want = "meshgen: not enough memory for this mesh; '%s' was not written\n" % path
    if result.returncode != 1 or result.stderr != want or os.path.exists(path):
        fail("out of memory: exit %d, %r, want 1 and %r" % (result.returncode, result.stderr, want))

    # The memory bound --help states, 3.5 GB for 4,000,000 quads, scaled to a sixteenth of the
    # quads and measured on the largest format, a flat knot's OBJ; 20 MB for the program itself.
    path = os.path.join(folder, "peak.obj")
    child = subprocess.Popen([args.meshgen, "knot", "--flat", "--sectors", "25000", "--sides", "10",
                              "-o", path], stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    peak, allowed = usage.ru_maxrss * 1024, 3.5e9 / 16 + 20e6
    print("peak of a flat OBJ of 250,000 quads: %.0f MB (allowed %.0f MB)" % (peak / 1e6, allowed / 1e6))
    if child.returncode != 0 or peak > allowed:
        fail("a flat OBJ of 250,000 quads: exit %d, peak %.0f MB, over %.0f MB"
             % (child.returncode, peak / 1e6, allowed / 1e6))
    os.remove(path)


def check_assimp(args, folder):
    for case in CASES:
        for extension in (".obj", ".ply", ".stl", ".glb"):
            name, mesh = export(args, case, extension, folder)
            if not name:
                continue
            compare_assimp(name, mesh)


def check_gltf(args, folder):
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "validate_gltf.js")
    for case in CASES + SMALL_CASES:
        name, _ = export(args, case, ".glb", folder)
        if not name:
            continue
        run = subprocess.run(["node", script, args.node_modules, name], capture_output=True, text=True)
        print(run.stdout, end="")
        if run.returncode != 0:
            fail("the glTF validator refused %s: %s%s" % (name, run.stdout, run.stderr))


def compare_meshio(name, mesh):
    """Positions and faces meshio reads from OBJ, PLY or STL file `name` against the class's."""
    import meshio
    import numpy

    read = meshio.read(name)
    triangles = numpy.concatenate([c.data for c in read.cells if c.type == "triangle"])
    points = numpy.asarray(read.points, dtype=numpy.float64)[:, :3]
    positions = numpy.asarray(mesh["positions"], dtype=numpy.float64)
    faces = numpy.asarray(mesh["faces"], dtype=numpy.int64)
    if len(triangles) != len(faces):
        fail("meshio %s: %d triangles, the class has %d" % (name, len(triangles), len(faces)))
        return
    if name.lower().endswith(".stl"):
        # The reader merges equal positions: compare corner by corner instead.
        error = numpy.abs(points[triangles] - positions[faces]).max()
    else:
        if len(points) != len(positions) or not numpy.array_equal(triangles, faces):
            fail("meshio %s: %d points and its faces differ from the class's %d"
                 % (name, len(points), len(positions)))
            return
        error = numpy.abs(points - positions).max()
    if not error <= 1e-6:
        fail("meshio %s: positions differ from the class's by %g" % (name, error))


def check_meshio(args, folder):
    for case in CASES + SMALL_CASES:
        for extension in (".obj", ".ply", ".stl"):
            name, mesh = export(args, case, extension, folder)
            if not name:
                continue
            compare_meshio(name, mesh)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("check", choices=["cli", "assimp", "gltf", "meshio"])
    parser.add_argument("--meshgen", required=True)
    parser.add_argument("--dump", required=True)
    # What runs the two programs when they are not this machine's own (Wine, for the Windows
    # build): one word per --runner, in order.
    parser.add_argument("--runner", action="append", default=[])
    parser.add_argument("--windows", action="store_true", help="meshgen is the Windows program")
    parser.add_argument("--node-modules")
    parser.add_argument("--sanitized", action="store_true", help="meshgen is built with the sanitizers")
    args = parser.parse_args()
    if args.check == "gltf" and not os.path.isdir(os.path.join(args.node_modules or "", "gltf-validator")):
        print("FAIL: no gltf-validator in %s; scripts/install-node-tools.sh installs it" % args.node_modules)
        return 1
    with tempfile.TemporaryDirectory() as folder:
        checks = {"cli": check_cli, "assimp": check_assimp, "gltf": check_gltf, "meshio": check_meshio}
        checks[args.check](args, folder)
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
