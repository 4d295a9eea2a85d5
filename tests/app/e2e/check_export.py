#!/usr/bin/python3
"""check_export.py DUMP FILE...: reads mesh files the program exported back with the readers of
the mesh writers' own tests (assimp for every format, meshio for OBJ, PLY and STL) and compares
them with DUMP, the class's own lists of the same mesh as mesh_dump writes them."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                                "meshgen"))
import check_meshgen  # noqa: E402


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    mesh = check_meshgen.read_dump(sys.argv[1])
    for name in sys.argv[2:]:
        check_meshgen.compare_assimp(name, mesh)
        if not name.lower().endswith(".glb"):
            check_meshgen.compare_meshio(name, mesh)
    for name in sys.argv[2:]:
        print("read back: %s" % os.path.basename(name))
    return 1 if check_meshgen.failures else 0


if __name__ == "__main__":
    sys.exit(main())
