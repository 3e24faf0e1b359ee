#!/usr/bin/env python3
"""The kernel's rooms include only rooms below them (rooms of one level may use each other).

Usage: check_rooms.py SOURCE_ROOT. Prints each include that runs upward, with its file and line,
and exits 1 when there is one (or when a folder of kernel/ has no level here).
"""
import pathlib
import re
import sys

# Bottom to top. A new room joins a level here and in README's "Layout".
LEVELS = [
    ["core"],
    ["blocks"],
    ["setup", "contacts", "conditions", "output"],
    ["particles"],
    ["seepage", "bars", "mpm", "rigidfaces", "gas"],
    ["hostlink"],
    ["solver"],
]
LEVEL = {room: n for n, rooms in enumerate(LEVELS) for room in rooms}
INCLUDE = re.compile(r'^\s*#\s*include\s*"kernel/([A-Za-z0-9_]+)/[^"]+"')


def main(root):
    kernel = pathlib.Path(root) / "kernel"
    faults = []
    for folder in sorted(p for p in kernel.iterdir() if p.is_dir()):
        room = folder.name
        if room not in LEVEL:
            faults.append(f"kernel/{room}/: a room without a level in tests/kernel/check_rooms.py")
            continue
        for source in sorted(folder.iterdir()):
            if source.suffix not in (".h", ".cpp"):
                continue
            lines = source.read_text(encoding="utf-8", errors="replace").splitlines()
            for number, line in enumerate(lines, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1)
                if target not in LEVEL:
                    faults.append(f"kernel/{room}/{source.name}:{number}: includes kernel/{target}/, "
                                  "a room without a level")
                elif LEVEL[target] > LEVEL[room]:
                    faults.append(f"kernel/{room}/{source.name}:{number}: includes "
                                  f"{line.split(chr(34))[1]}, a room above {room}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s) against the order of the kernel's rooms")
        return 1
    print("the kernel's rooms include only rooms below them")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
