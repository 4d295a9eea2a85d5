#!/usr/bin/env python3
"""include_graph.py APP_DIR: fails when two units of the application include each other, directly
or around a circle. A unit is a header and its source of one name (Frame.h and Frame.cpp, or the
panel's panel/KnotsTab.h and panel/KnotsTab.cpp); it depends on every other unit whose header
either of its files includes, as a public header or as a private one of the sources' folders."""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:<trefoilknots/app/|"(?:\.\./)?(?:\w+/)?)(\w+)\.h[>"]',
                     re.MULTILINE)


def dependencies(app):
    units = {}
    files = list((app / "include" / "trefoilknots" / "app").glob("*.h")) + list(
        (app / "src").rglob("*.cpp")) + list((app / "src").rglob("*.h"))
    for path in files:
        unit = path.stem
        units.setdefault(unit, set()).update(
            name for name in INCLUDE.findall(path.read_text()) if name != unit)
    return units


def find_circle(units):
    """One circle of units as a list that starts and ends with the same unit, or None."""
    state = {}  # unit -> "open" while on the current path, "done" once all its paths are seen
    path = []

    def visit(unit):
        state[unit] = "open"
        path.append(unit)
        for dependency in sorted(units.get(unit, ())):
            if state.get(dependency) == "open":
                return path[path.index(dependency):] + [dependency]
            if dependency not in state:
                circle = visit(dependency)
                if circle:
                    return circle
        path.pop()
        state[unit] = "done"
        return None

    for unit in sorted(units):
        if unit not in state:
            circle = visit(unit)
            if circle:
                return circle
    return None


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    app = pathlib.Path(sys.argv[1])
    units = dependencies(app)
    if len(units) < 2:
        print(f"no units found under {app}", file=sys.stderr)
        return 2
    circle = find_circle(units)
    if circle:
        print("units that include each other: " + " -> ".join(circle))
        return 1
    print(f"{len(units)} units, no circle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
