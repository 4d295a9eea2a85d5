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
    def run(*arguments):
        return subprocess.run(args.runner + [args.meshgen] + list(arguments), capture_output=True, text=True)

    helped = run("--help")
    if helped.returncode != 0 or not helped.stdout.startswith("Usage: meshgen knot|torus"):
        fail("--help: exit %d, %r" % (helped.returncode, helped.stdout[:80]))
    if "watertight" not in helped.stdout or helped.stderr:
        fail("--help says nothing of the STL's watertightness, or writes to standard error")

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


def check_assimp(args, folder):
    for case in CASES:
        for extension in (".obj", ".ply", ".stl", ".glb"):
            name, mesh = export(args, case, extension, folder)
            if not name:
                continue
            compare_assimp(name, mesh)


def check_gltf(args, folder):
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "validate_gltf.js")
    for case in CASES:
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
    for case in CASES:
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
    parser.add_argument("--node-modules")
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
