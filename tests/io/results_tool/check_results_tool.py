#!/usr/bin/env python3
"""Runs a console script, then tools/tovrix_results.py on what it wrote; the PNG is read back
with PIL and each .vtu (from the Tecplot result, the GiD post files and the result pair) with
VTK's XML reader, its values checked against those the console's getters printed.

usage: check_results_tool.py CONSOLE SCRIPT TOOL FOLDER [MODULES_SCRIPT]

MODULES_SCRIPT, a run whose GiD mesh holds blocks, a rigid face and a bar, is converted too."""
import re
import shutil
import subprocess
import sys
from pathlib import Path

import vtk
from PIL import Image


def fail(text):
    print("FAIL:", text)
    sys.exit(1)


def run(args, cwd, expect=0):
    p = subprocess.run(args, cwd=cwd, capture_output=True, text=True, timeout=120)
    if p.returncode != expect:
        fail("%s exited with %d, not %d:\n%s%s" % (args, p.returncode, expect, p.stdout, p.stderr))
    return p.stdout + p.stderr


def main():
    console, script, tool, folder = sys.argv[1], sys.argv[2], sys.argv[3], Path(sys.argv[4])
    modules = sys.argv[5] if len(sys.argv) > 5 else None
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    out = run([console, script], folder)
    m = re.search(r"top settlement ([-+0-9.eE]+)", out)
    if not m:
        fail("the script printed no settlement:\n" + out)
    settlement = float(m.group(1))
    printed = {}
    for key in ("top velocity", "middle stress"):
        m = re.search(key + r" ([-+0-9.eE]+)", out)
        if not m:
            fail("the script printed no %s:\n%s" % (key, out))
        printed[key] = float(m.group(1))
    m = re.search(r"cycle ([0-9]+) time ([-+0-9.eE]+)", out)
    if not m:
        fail("the script printed no cycle and time:\n" + out)
    cycle, clock = int(m.group(1)), float(m.group(2))
    python = sys.executable

    # The history plot: an 800 x 500 image with the monitor's curve in the first line colour.
    run([python, tool, "history", "Result/MonitorInfo.dat", "history.png", "zdis"], folder)
    image = Image.open(folder / "history.png").convert("RGB")
    if image.size != (800, 500):
        fail("the plot is %dx%d, not 800x500" % image.size)
    curve = sum(1 for p in image.getdata() if abs(p[0] - 0x1F) < 40 and abs(p[1] - 0x77) < 40 and abs(p[2] - 0xB4) < 40)
    if curve < 200:
        fail("the plot shows no curve (%d pixels of its colour)" % curve)
    # A column the file does not hold, and a file that is not a history, are refused.
    err = run([python, tool, "history", "Result/MonitorInfo.dat", "x.png", "nosuch"], folder, expect=1)
    if "no monitor column 'nosuch'" not in err:
        fail("unexpected refusal text: " + err)
    err = run([python, tool, "history", "Result/UnbalRatio.dat", "x.png"], folder, expect=1)
    if "monitor header" not in err:
        fail("unexpected refusal text: " + err)

    # The newest Tecplot result (cycle 1000) as a .vtu: the column's 20 nodes and 4 hexahedra,
    # and the top's settlement as the kernel held it at the end (single precision in the file).
    run([python, tool, "vtu", "Result", "column.vtu"], folder)
    reader = vtk.vtkXMLUnstructuredGridReader()
    reader.SetFileName(str(folder / "column.vtu"))
    reader.Update()
    grid = reader.GetOutput()
    if grid.GetNumberOfPoints() != 20 or grid.GetNumberOfCells() != 4:
        fail("the .vtu holds %d nodes and %d cells, not 20 and 4" % (grid.GetNumberOfPoints(), grid.GetNumberOfCells()))
    if any(grid.GetCellType(i) != vtk.VTK_HEXAHEDRON for i in range(4)):
        fail("the cells are not hexahedra")
    zdisp = grid.GetPointData().GetArray("ZDISP")
    if zdisp is None:
        fail("the .vtu has no ZDISP field")
    top = [i for i in range(20) if abs(grid.GetPoint(i)[2] - 4.0) < 1e-6]
    if len(top) != 4:
        fail("%d nodes at the top, not 4" % len(top))
    for i in top:
        if abs(zdisp.GetValue(i) - settlement) > 1e-6 * abs(settlement):
            fail("ZDISP %g at the top, the kernel held %g" % (zdisp.GetValue(i), settlement))
    err = run([python, tool, "vtu", "no_such_folder", "x.vtu"], folder, expect=1)
    if "no tec_<cycle>.dat" not in err:
        fail("unexpected refusal text: " + err)

    # The GiD post files: the mesh and the newest step of the results (printed with 13 decimals).
    out = run([python, tool, "gid", "Result/Dyna_To_GiD.post.msh", "gid.vtu"], folder)
    if "step %d of Dyna_To_GiD.post.res" % cycle not in out:
        fail("the GiD conversion did not take the newest step %d: %s" % (cycle, out))
    grid = read_vtu(folder / "gid.vtu", 20, 4)
    check_nodes(grid, "Disp", 2, 4.0, settlement, 1e-12)
    check_nodes(grid, "Stress", 2, 2.0, printed["middle stress"], 1e-9 * abs(printed["middle stress"]))
    groups = grid.GetCellData().GetArray("Group")
    if groups is None or any(groups.GetValue(i) != 1 for i in range(4)):
        fail("the GiD grid does not carry the elements' group 1")
    # Mesh blocks of the other modules after the blocks, as the kernel numbers them on: particles
    # (spheres) and a rigid face (a quadrilateral mesh block of its own nodes) are converted, a
    # type no reader knows is skipped and named, and the pair takes only the block elements.
    mesh = (folder / "Result/Dyna_To_GiD.post.msh").read_text()
    (folder / "mixed.msh").write_text(
        mesh + 'MESH "Sph1" dimension 3 ElemType Sphere Nnode 1\nCoordinates\n21 0.5 0.5 5\n22 0.5 0.5 6\n'
        'end coordinates\nElements\n 5 21 0.5 7 \n 6 22 0.5 7 \nend elements\n'
        'MESH "Qua4" dimension 3 ElemType Quadrilateral Nnode 4\nCoordinates\n23 -1 -1 0\n24 2 -1 0\n'
        '25 2 2 0\n26 -1 2 0\nend coordinates\nElements\n7 23 24 25 26 9\nend elements\n'
        'MESH "Odd" dimension 3 ElemType Hexagon Nnode 6\nCoordinates\nend coordinates\nElements\n'
        '8 1 2 3 4 5 6 1\nend elements\n')
    out = run([python, tool, "gid", "mixed.msh", "Result/Dyna_To_GiD.post.res", "mixed.vtu"], folder)
    if "mesh blocks skipped: Odd (Hexagon)" not in out:
        fail("the unknown mesh block was not named: " + out)
    reader = vtk.vtkXMLUnstructuredGridReader()
    reader.SetFileName(str(folder / "mixed.vtu"))
    reader.Update()
    grid = reader.GetOutput()
    if grid.GetNumberOfPoints() != 26 or grid.GetNumberOfCells() != 7:
        fail("the mixed mesh gave %d nodes and %d cells" % (grid.GetNumberOfPoints(), grid.GetNumberOfCells()))
    if grid.GetCellType(4) != vtk.VTK_VERTEX or grid.GetCellType(6) != vtk.VTK_QUAD:
        fail("the particles and the rigid face did not keep their cell types")
    if grid.GetCellData().GetArray("Group").GetValue(5) != 7 or grid.GetCellData().GetArray("Group").GetValue(6) != 9:
        fail("the particles' and the face's groups were not kept")
    run([python, tool, "pair", "temprslt.uvr", "mixed.msh", "pair.vtu"], folder)
    grid = read_vtu(folder / "pair.vtu", 20, 4)
    check_nodes(grid, "Displace", 2, 4.0, settlement, 1e-12 * abs(settlement))

    # A results file written after the mesh of another run, and a mesh file that is not one.
    (folder / "broken.msh").write_text('MESH "Hex8" dimension 3 ElemType Hexahedra Nnode 8\nCoordinates\n1 0 0 0\n'
                                       'end coordinates\nElements\n1 1 2 3 4 5 6 7 8 1\nend elements\n')
    err = run([python, tool, "gid", "broken.msh", "x.vtu"], folder, expect=1)
    if "names node 2, which has no coordinates" not in err:
        fail("unexpected refusal text: " + err)

    # The newest step of the result pair, on the GiD mesh and on the Tecplot result: nodal
    # values (one per element node, averaged) and the step as the kernel held them, in double.
    for geometry in ("Result/Dyna_To_GiD.post.msh", "Result/tec_%d.dat" % cycle, "Result"):
        out = run([python, tool, "pair", "temprslt.uvr", geometry, "pair.vtu"], folder)
        if "step %d (the newest of 10)" % cycle not in out:
            fail("the pair conversion did not take the newest of the 10 steps: " + out)
        grid = read_vtu(folder / "pair.vtu", 20, 4)
        check_nodes(grid, "Displace", 2, 4.0, settlement, 1e-12 * abs(settlement))
        check_nodes(grid, "Velocity", 2, 4.0, printed["top velocity"], 1e-12 * abs(printed["top velocity"]) + 1e-30)
        check_nodes(grid, "Stress", 2, 2.0, printed["middle stress"], 1e-9 * abs(printed["middle stress"]))
        names = grid.GetPointData().GetArray("Stress")
        if [names.GetComponentName(c) for c in range(6)] != ["Sx", "Sy", "Sz", "Txy", "Tyz", "Txz"]:
            fail("the pair's Stress lost its component names")
        if grid.GetCellData().GetArray("Availability") is None:
            fail("the pair's used flag is not cell data")
        fields = grid.GetFieldData()
        if fields.GetArray("Step").GetValue(0) != cycle or abs(fields.GetArray("Time").GetValue(0) - clock) > 1e-12:
            fail("the pair's step and time are not those of the run")
    # The index file alone names the pair too; a pair whose data file lacks the header, and a
    # geometry of another element count, are refused.
    run([python, tool, "pair", "temprslt.uvi", "Result", "pair.vtu"], folder)
    (folder / "bad.uvr").write_bytes(b"NotAPair 1.0" + bytes(100))
    err = run([python, tool, "pair", "bad.uvr", "Result", "x.vtu"], folder, expect=1)
    if "is not a result pair" not in err:
        fail("unexpected refusal text: " + err)
    (folder / "six.msh").write_text(
        'MESH "Hex8" dimension 3 ElemType Hexahedra Nnode 8\nCoordinates\n'
        + "".join("%d %d %d %d\n" % (i + 1, i % 2, (i // 2) % 2, i // 4) for i in range(8))
        + "end coordinates\nElements\n9 1 2 4 3 5 6 8 7 1\nend elements\n")
    err = run([python, tool, "pair", "temprslt.uvr", "six.msh", "x.vtu"], folder, expect=1)
    if "do not fit them" not in err:
        fail("unexpected refusal text: " + err)

    # Histories as the file holds them: '#' comment lines, a header repeated when a monitor was
    # added, a static run whose time stays 0 (plotted against the cycle).
    (folder / "static.dat").write_text(
        "# column 3: block zdis node 5\niter\ttime_now\tzdis\n10\t0\t-1\n20\t0\t-2\n"
        "# column 3: block zdis node 5\n# column 4: block xdis node 5\niter\ttime_now\tzdis\txdis\n"
        "30\t0\t-3\t0.5\n40\t0\t-4\t0.25\n")
    out = run([python, tool, "history", "static.dat", "static.png"], folder)
    if "4 rows, 2 columns plotted against iter" not in out:
        fail("the static history was not plotted against the cycle: " + out)
    out = run([python, tool, "history", "Result/MonitorInfo.dat", "moving.png"], folder)
    if "plotted against time_now" not in out:
        fail("the dynamic history was not plotted against the time: " + out)
    if modules:
        check_modules_run(console, modules, tool, folder / "modules")
    print("results tool ok: settlement %g, %d curve pixels" % (settlement, curve))


def check_modules_run(console, script, tool, folder):
    """The GiD files of a run with blocks, a rigid face and a bar as the kernel writes them: every
    mesh block converted, the bar nodes' displacement that of the console's getter; the pair on
    that mesh takes the two bricks only."""
    folder.mkdir(parents=True)
    out = run([console, script], folder)
    values = {}
    for key in ("top settlement", "bolt head settlement"):
        m = re.search(key + r" ([-+0-9.eE]+)", out)
        if not m:
            fail("the modules script printed no %s:\n%s" % (key, out))
        values[key] = float(m.group(1))
    python = sys.executable
    out = run([python, tool, "gid", "Result/Dyna_To_GiD.post.msh", "gid.vtu"], folder)
    if "skipped" in out:
        fail("a mesh block of the kernel's own writer was skipped: " + out)
    reader = vtk.vtkXMLUnstructuredGridReader()
    reader.SetFileName(str(folder / "gid.vtu"))
    reader.Update()
    grid = reader.GetOutput()
    types = [grid.GetCellType(i) for i in range(grid.GetNumberOfCells())]
    if types != [vtk.VTK_HEXAHEDRON] * 2 + [vtk.VTK_QUAD] + [vtk.VTK_LINE] * 4:
        fail("the modules' mesh gave the cells %s" % types)
    disp = grid.GetPointData().GetArray("Disp")
    head = [i for i in range(grid.GetNumberOfPoints()) if abs(grid.GetPoint(i)[2] - 1.8) < 1e-9]
    if len(head) != 1 or abs(disp.GetComponent(head[0], 2) - values["bolt head settlement"]) > 1e-12:
        fail("the bolt head's displacement is not the console's %g" % values["bolt head settlement"])
    run([python, tool, "pair", "temprslt.uvr", "Result", "pair.vtu"], folder)
    grid = read_vtu(folder / "pair.vtu", 12, 2)
    corner = [i for i in range(12) if max(abs(a - b) for a, b in zip(grid.GetPoint(i), (0, 0, 2))) < 1e-9]
    got = grid.GetPointData().GetArray("Displace").GetComponent(corner[0], 2) if len(corner) == 1 else None
    if got is None or abs(got - values["top settlement"]) > 1e-12 * abs(values["top settlement"]):
        fail("the pair's settlement at (0, 0, 2) is %s, the console's %g" % (got, values["top settlement"]))


def read_vtu(path, points, cells):
    reader = vtk.vtkXMLUnstructuredGridReader()
    reader.SetFileName(str(path))
    reader.Update()
    grid = reader.GetOutput()
    if grid.GetNumberOfPoints() != points or grid.GetNumberOfCells() != cells:
        fail("%s holds %d nodes and %d cells, not %d and %d" % (path.name, grid.GetNumberOfPoints(),
                                                              grid.GetNumberOfCells(), points, cells))
    if any(grid.GetCellType(i) != vtk.VTK_HEXAHEDRON for i in range(cells)):
        fail("the cells of %s are not hexahedra" % path.name)
    return grid


def check_nodes(grid, name, component, z, expected, tolerance):
    """Component of the point array name at the four nodes at height z equals expected."""
    array = grid.GetPointData().GetArray(name)
    if array is None:
        fail("no point array %s" % name)
    nodes = [i for i in range(grid.GetNumberOfPoints()) if abs(grid.GetPoint(i)[2] - z) < 1e-9]
    if len(nodes) != 4:
        fail("%d nodes at z = %g, not 4" % (len(nodes), z))
    for i in nodes:
        got = array.GetComponent(i, component)
        if not abs(got - expected) <= tolerance:
            fail("%s[%d] is %.17g at z = %g; the console printed %.17g" % (name, component, got, z, expected))


if __name__ == "__main__":
    main()
