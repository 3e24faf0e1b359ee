#!/usr/bin/env python3
"""The runtime model's Gmsh import on files written by gmsh itself and by meshio.

A .geo with two boxes in physical volumes 1 and 5 is meshed by gmsh in format 2; meshio reads
that file and writes it again in its own ASCII format-2 writer. Each file is imported by
doc.ImpGmsh3D in the console and downloaded to the kernel; the node and tetrahedron counts and
the tetrahedra per physical group must be those the file states, counted here independently.
A file whose first line carries a blank after the section word is refused and changes nothing.
"""
import os
import re
import subprocess
import sys

console, data, work = sys.argv[1], sys.argv[2], sys.argv[3]
os.makedirs(work, exist_ok=True)
os.chdir(work)


def counts_of(path):
    """Nodes, tetrahedra and tetrahedra per physical tag, from the file's own sections."""
    with open(path) as f:
        lines = [line.rstrip("\r\n") for line in f]
    nodes = int(lines[lines.index("$Nodes") + 1])
    at = lines.index("$Elements")
    per_tag = {}
    for row in lines[at + 2 : at + 2 + int(lines[at + 1])]:
        fields = row.split()
        if int(fields[1]) == 4:
            tag = int(fields[3])
            per_tag[tag] = per_tag.get(tag, 0) + 1
    return nodes, sum(per_tag.values()), per_tag


def imported(path):
    script = os.path.join(work, "run_import.js")
    with open(script, "w") as f:
        f.write("var MESH_FILE = %r;\n" % path)
        f.write(open(os.path.join(data, "import_check.js")).read())
    out = subprocess.run([console, script], capture_output=True, text=True, timeout=120)
    match = re.search(r"IMPORTED nodes=(\d+) elements=(\d+) groups=(\S*)", out.stdout)
    if out.returncode != 0 or not match:
        sys.exit("console run failed on %s:\n%s\n%s" % (path, out.stdout, out.stderr))
    groups = {int(k): int(v) for k, v in (g.split(":") for g in match.group(3).split(",") if g)}
    return int(match.group(1)), int(match.group(2)), groups, out


subprocess.run(["gmsh", "-3", "-format", "msh2", "-v", "0", os.path.join(data, "two_boxes.geo"),
                "-o", "by_gmsh.msh"], check=True)
import meshio  # noqa: E402  (Debian python3-meshio)

mesh = meshio.read("by_gmsh.msh")
meshio.write("by_meshio.msh", mesh, file_format="gmsh22", binary=False)

failures = []
for name in ("by_gmsh.msh", "by_meshio.msh"):
    nodes, tets, per_tag = counts_of(name)
    got_nodes, got_tets, got_groups, _ = imported(os.path.abspath(name))
    if sorted(per_tag) != [1, 5]:
        failures.append("%s: the file's physical tags are %s, not 1 and 5" % (name, sorted(per_tag)))
    if (got_nodes, got_tets, got_groups) != (nodes, tets, per_tag):
        failures.append("%s: imported %d nodes, %d tetrahedra, groups %s; the file has %d, %d, %s"
                        % (name, got_nodes, got_tets, got_groups, nodes, tets, per_tag))

# A blank after the first section word: refused with the format message, nothing imported.
with open("by_gmsh.msh") as f:
    text = f.read()
with open("blank_header.msh", "w") as f:
    f.write(text.replace("$MeshFormat\n", "$MeshFormat \n", 1))
script = os.path.join(work, "run_blank.js")
with open(script, "w") as f:
    f.write('doc.ImpGmsh3D(%r);\nprint("ELEMENTS " + dyna.GetValue("Total_Block_Num"));\n'
            'try { dyna.GetMesh(); } catch (e) {}\nprint("AFTER " + dyna.GetValue("Total_Block_Num"));\n'
            % os.path.abspath("blank_header.msh"))
out = subprocess.run([console, script], capture_output=True, text=True, timeout=120)
if "The mesh format is wrong." not in out.stdout + out.stderr or "AFTER 0" not in out.stdout:
    failures.append("the damaged header was not refused:\n" + out.stdout + out.stderr)

if failures:
    sys.exit("\n".join(failures))
print("gmsh and meshio files imported with their counts and groups")
