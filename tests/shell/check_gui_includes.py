#!/usr/bin/env python3
"""The GUI's units include each other without a circle, and its layers include only downward.

A unit is a header with its sources, x.h and x.cpp, together with the files x_*.h and x_*.cpp of
the same folder (a part of x split off: the model view's navigation, picking and pages). Unit A uses unit B when a file of A includes "app/gui/.../b.h". The units of one circle
are printed, with an include of each step, and the check exits 1 when there is one.

Usage: check_gui_includes.py SOURCE_ROOT [--graph]   (--graph prints every unit's uses as well)
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"(app/gui/[^"]+)\.h"')
# The layers of app/gui, bottom to top: a folder never uses one above it (the document knows no
# view, the views no frame, the frame not its commands).
LAYERS = ["app/gui/document", "app/gui/views", "app/gui/frame", "app/gui/commands"]


def layer(unit):
    folder = unit.rsplit("/", 1)[0]
    return LAYERS.index(folder) if folder in LAYERS else None


def units(gui, root):
    """Each source and header of app/gui with the unit it belongs to (a path without suffix)."""
    files = sorted(p for p in gui.rglob("*") if p.suffix in (".h", ".cpp"))
    headers = {p.with_suffix("") for p in files if p.suffix == ".h"}
    owner = {}
    for path in files:
        stem = path.with_suffix("")
        unit = stem
        # x_part belongs to x when x.h is there (the shortest such x: x_a_b joins x, not x_a).
        parts = stem.name.split("_")
        for n in range(1, len(parts)):
            candidate = stem.with_name("_".join(parts[:n]))
            if candidate in headers:
                unit = candidate
                break
        owner[path] = unit.relative_to(root).as_posix()
    return owner


def graph(root):
    gui = root / "app" / "gui"
    owner = units(gui, root)
    known = set(owner.values())
    uses = {u: {} for u in known}
    for path, unit in owner.items():
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if m and m.group(1) in known and m.group(1) != unit:
                where = f"{path.relative_to(root).as_posix()}:{number}"
                uses[unit].setdefault(m.group(1), where)
    return uses


def circles(uses):
    """The strongly connected sets of more than one unit (Tarjan), each sorted."""
    index, low, stack, on, found = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(uses[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    sys.setrecursionlimit(10000)
    for v in sorted(uses):
        if v not in index:
            visit(v)
    return found


def main(argv):
    root = pathlib.Path(argv[1] if len(argv) > 1 else ".")
    uses = graph(root)
    if "--graph" in argv:
        for unit in sorted(uses):
            print(f"{unit} -> {' '.join(sorted(uses[unit])) or '-'}")
    found = circles(uses)
    upward = [(unit, target, where) for unit in sorted(uses) for target, where in sorted(uses[unit].items())
              if layer(unit) is not None and layer(target) is not None and layer(target) > layer(unit)]
    for unit, target, where in upward:
        print(f"{unit} uses {target}, a layer above it ({where})")
    for group in found:
        print("a circle of includes: " + ", ".join(group))
        members = set(group)
        for unit in group:
            for target, where in sorted(uses[unit].items()):
                if target in members:
                    print(f"  {unit} -> {target}  ({where})")
    if found or upward:
        print(f"{len(found)} circle(s) of includes and {len(upward)} upward include(s) in app/gui")
        return 1
    print(f"{len(uses)} units of app/gui, no circle of includes")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
