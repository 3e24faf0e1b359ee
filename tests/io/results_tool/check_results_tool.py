#!/usr/bin/env python3
"""Runs a console script, then tools/tovrix_results.py on what it wrote; the PNG is read back
with PIL and the .vtu with VTK's XML reader.

usage: check_results_tool.py CONSOLE SCRIPT TOOL FOLDER"""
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
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    out = run([console, script], folder)
    m = re.search(r"top settlement ([-+0-9.eE]+)", out)
    if not m:
        fail("the script printed no settlement:\n" + out)
    settlement = float(m.group(1))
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
    print("results tool ok: settlement %g, %d curve pixels" % (settlement, curve))


if __name__ == "__main__":
    main()
