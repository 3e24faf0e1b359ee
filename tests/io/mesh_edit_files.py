#!/usr/bin/env python3
"""The mesh edits on files made here: stratum grids and their list, bitmaps written by PIL, and the
kernel's Tecplot file of split and refined meshes read back through VTK.

usage: mesh_edit_files.py CONSOLE FOLDER

Checks (expected values from the geometry):
- a 10 x 10 x 10 block of unit hexahedra regrouped by flat grids at z = 7.5 and 3.2 (listed top
  down): 300 elements in Layer_1, 400 in Layer_2, 300 keep their group;
- truncated grids, bitmaps and lists, a list of 10001 layers and a path of 2000 characters are
  refused, and nothing changes;
- a 24-bit bitmap, black on its left half and white on its right, laid over 10 x 10 unit squares
  gives two groups of 50 with 2 and with 4 bands; a uniform grey picture makes none;
- a unit hexahedron split by table 1 gives five positive tetrahedra of volumes 1/6 (four) and 1/3
  summing to 1; refining one of the two triangles of a unit square gives six triangles on seven
  nodes, areas 1/8 (four) and 1/4 (two), total 1. The Tecplot file holds seven significant digits,
  which bounds the agreement at 1e-6."""
import shutil
import subprocess
import sys
from pathlib import Path

import vtk
from PIL import Image


def fail(text):
    print("FAIL:", text)
    sys.exit(1)


SELECT_ALL = "sel.box(elem, -1e6, 1e6, -1e6, 1e6, -1e6, 1e6);\n"

# Group of every element (by its centre), printed as "groups g1,g2,...".
GROUPS = """
function groups(centres) {
    dyna.Clear();
    dyna.GetMesh();
    var text = centres.map(function (c) {
        return kelmor.GetElemValue(kelmor.GetElemID(c[0], c[1], c[2]), "Group");
    }).join();
    mesh.GetMesh();  // the download rebuilt the model: the store reads it back
    return text;
}
"""

STRATA = GROUPS + """
var centres = [];
for (var k = 0; k < 10; ++k) for (var j = 0; j < 10; ++j) for (var i = 0; i < 10; ++i)
    centres.push([i + 0.5, j + 0.5, k + 0.5]);
mesh.GenBrick3D("b", 10, 10, 10, 10, 10, 10);
""" + SELECT_ALL + """
print("before " + groups(centres));
["cut_list.txt", "short_list.txt", "many_list.txt", "long_list.txt", "word_grid_list.txt"].forEach(function (f) {
    try { mesh.SetGroupByStratum(f); print("accepted " + f); } catch (e) { print("refused " + f); }
});
print("after refusals " + groups(centres));
mesh.SetGroupByStratum("strata.txt");
print("strata " + groups(centres));
"""

IMAGE = GROUPS + """
var centres = [];
for (var j = 0; j < 10; ++j) for (var i = 0; i < 10; ++i) centres.push([i + 0.5, j + 0.5, 0]);
function image(args) {
    mesh.Clear();
    mesh.GenBrick2D("p", 10, 10, 10, 10);
""" + SELECT_ALL + """
    try { mesh.SetGroupByImage.apply(mesh, args); } catch (e) { return "refused"; }
    return groups(centres);
}
print("bands2 " + image([2, "half.bmp"]));
print("bands4 " + image([4, "half.bmp"]));
print("grey " + image([4, "grey.bmp"]));
print("cut " + image([2, "cut.bmp"]));
"""

TECPLOT = """
%s
dyna.GetMesh();
kelmor.SetModel("linear");
kelmor.SetMat(2500, 3e10, 0.25, 3e6, 1e6, 40, 10);
dyna.Set("Tecplot_Out 1");
dyna.Set("Output_Interval 1");
dyna.Solve(1);
"""

SPLIT = 'mesh.GenBrick3D("c", 1, 1, 1, 1, 1, 1);\n' + SELECT_ALL + "mesh.Split(1);\n"
REFINE = 'mesh.GenBrick2D("s", 1, 1, 1, 1);\n' + SELECT_ALL + \
    "mesh.Split(1);\nsel.box(elem, 0.5, 1, 0, 0.5, -1, 1);\nmesh.Refine();\n"


def grid_text(z, nx=11, ny=11):
    lines = ["QarnGrid", "%d\t%d\t%15.10e\t%15.10e" % (nx, ny, 1.0, 1.0)]
    for j in range(ny):
        for i in range(nx):
            lines.append("%15.10e\t%15.10e\t%15.10e" % (i, j, z))
    return "\n".join(lines) + "\n"


def run(console, folder, name, text):
    (folder / name).write_text(text)
    done = subprocess.run([console, name], cwd=folder, capture_output=True, text=True, timeout=100)
    if done.returncode != 0:
        fail("%s ended with %d:\n%s%s" % (name, done.returncode, done.stdout, done.stderr))
    return done.stdout


def line(out, key):
    for l in out.splitlines():
        if l.startswith(key + " "):
            return l[len(key) + 1:]
    fail("no line %r in\n%s" % (key, out))


def check_strata(console, folder):
    (folder / "top.grd").write_text(grid_text(7.5))
    (folder / "mid.grd").write_text(grid_text(3.2))
    (folder / "strata.txt").write_text("2\ntop.grd\nmid.grd\n")
    full = grid_text(1.0)
    (folder / "cut.grd").write_text(full[:len(full) // 2])
    (folder / "word.grd").write_text("QarnGrid\n11 11 one 1\n")
    (folder / "cut_list.txt").write_text("1\ncut.grd\n")
    (folder / "short_list.txt").write_text("3\ntop.grd\nmid.grd\n")
    (folder / "many_list.txt").write_text("10001\ntop.grd\n")
    (folder / "long_list.txt").write_text("1\n" + "a" * 2000 + "\n")
    (folder / "word_grid_list.txt").write_text("1\nword.grd\n")
    out = run(console, folder, "strata.js", STRATA)
    for f in ["cut_list.txt", "short_list.txt", "many_list.txt", "long_list.txt", "word_grid_list.txt"]:
        if "refused " + f not in out:
            fail("%s was not refused" % f)
    before = line(out, "before")
    if line(out, "after refusals") != before:
        fail("a refused list changed groups")
    groups = line(out, "strata").split(",")
    base = before.split(",")[0]
    layers = [groups[100 * k:100 * (k + 1)] for k in range(10)]
    for k, layer in enumerate(layers):
        if len(set(layer)) != 1:
            fail("layer %d holds groups %s" % (k, sorted(set(layer))))
    names = [layer[0] for layer in layers]
    # Centres 0.5 .. 2.5 lie below 3.2, 3.5 .. 6.5 between, 7.5 .. 9.5 at or above 7.5.
    if names[:3] != [base] * 3 or len(set(names[3:7])) != 1 or len(set(names[7:])) != 1 or \
            len({base, names[3], names[7]}) != 3:
        fail("layer groups %s" % names)
    counts = {g: groups.count(g) for g in set(groups)}
    print("strata: Layer_1 %d, Layer_2 %d, kept %d" % (counts[names[7]], counts[names[3]], counts[base]))


def check_image(console, folder):
    half = Image.new("RGB", (100, 100), (255, 255, 255))
    half.paste((0, 0, 0), (0, 0, 50, 100))
    half.save(folder / "half.bmp")
    Image.new("RGB", (40, 40), (128, 128, 128)).save(folder / "grey.bmp")
    data = (folder / "half.bmp").read_bytes()
    (folder / "cut.bmp").write_bytes(data[:len(data) // 2])
    out = run(console, folder, "image.js", IMAGE)
    grey = line(out, "grey").split(",")
    if len(set(grey)) != 1:
        fail("the grey picture regrouped: %s" % sorted(set(grey)))
    for key in ["bands2", "bands4"]:
        groups = line(out, key).split(",")
        left = {groups[10 * j + i] for j in range(10) for i in range(5)}
        right = {groups[10 * j + i] for j in range(10) for i in range(5, 10)}
        if len(left) != 1 or len(right) != 1 or left == right or grey[0] in left | right:
            fail("%s: left %s right %s" % (key, left, right))
    if line(out, "cut") != "refused":
        fail("the truncated bitmap was taken")
    for name in ["BitMapColor.txt", "BitMapHexPixelColor.txt"]:
        first = (folder / name).read_text().splitlines()[0]
        if first != "IdX\tIdY\tRed\tGreen\tBlue\tGray":
            fail("%s begins %r" % (name, first))
    print("image: two groups of 50 with 2 and with 4 bands, none for grey")


def tecplot_cells(console, folder, name, script):
    sub = folder / name
    sub.mkdir()
    run(console, sub, name + ".js", TECPLOT % script)
    reader = vtk.vtkTecplotReader()
    reader.SetFileName(str(sub / "Result" / "tec_1.dat"))
    reader.Update()
    grid = reader.GetOutput().GetBlock(0)
    points = grid.GetPoints()
    cells = []
    for c in range(grid.GetNumberOfCells()):
        ids = grid.GetCell(c).GetPointIds()
        corners = []
        for k in range(ids.GetNumberOfIds()):
            p = ids.GetId(k)
            if p not in corners:
                corners.append(p)
        cells.append([points.GetPoint(p) for p in corners])
    return grid.GetNumberOfPoints(), cells


def tet_volume(a, b, c, d):
    u = [b[i] - a[i] for i in range(3)]
    v = [c[i] - a[i] for i in range(3)]
    w = [d[i] - a[i] for i in range(3)]
    return (u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) +
            u[2] * (v[0] * w[1] - v[1] * w[0])) / 6


def tri_area(a, b, c):
    return ((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])) / 2


def check_tecplot(console, folder):
    nodes, cells = tecplot_cells(console, folder, "split", SPLIT)
    volumes = sorted(tet_volume(*c) for c in cells)
    if nodes != 8 or len(cells) != 5 or any(len(c) != 4 for c in cells):
        fail("split: %d nodes, cells %s" % (nodes, [len(c) for c in cells]))
    for v, want in zip(volumes, [1 / 6] * 4 + [1 / 3]):
        if abs(v - want) > 1e-6:
            fail("split volumes %s" % volumes)
    if abs(sum(volumes) - 1) > 1e-6:
        fail("split total %.17g" % sum(volumes))
    nodes, cells = tecplot_cells(console, folder, "refine", REFINE)
    areas = sorted(tri_area(*c) for c in cells)
    if nodes != 7 or len(cells) != 6 or any(len(c) != 3 for c in cells):
        fail("refine: %d nodes, cells %s" % (nodes, [len(c) for c in cells]))
    for a, want in zip(areas, [1 / 8] * 4 + [1 / 4] * 2):
        if abs(a - want) > 1e-6:
            fail("refined areas %s" % areas)
    print("tecplot: five positive tetrahedra of total %.7f, six triangles of total %.7f" %
          (sum(volumes), sum(areas)))


def main():
    console, folder = sys.argv[1], Path(sys.argv[2])
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    check_strata(console, folder)
    check_image(console, folder)
    check_tecplot(console, folder)
    print("mesh edit files ok")


main()
