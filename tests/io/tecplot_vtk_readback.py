#!/usr/bin/env python3
"""Reads the kernel's Tecplot block file back with VTK's Tecplot reader.

usage: tecplot_vtk_readback.py WRITER FOLDER 3d|2d

Runs the fixture writer, then checks against the kernel's own values (expected.txt): node
count, element count, node coordinates, the XDISP and SXX fields, and a positive measure for
every cell (volume in 3-D, area in 2-D)."""
import shutil
import subprocess
import sys
from pathlib import Path

import vtk


def fail(text):
    print("FAIL:", text)
    sys.exit(1)


def values(array):
    if array is None:
        fail("a field is missing")
    return [array.GetValue(i) for i in range(array.GetNumberOfTuples())]


def main():
    writer, folder, dim = sys.argv[1], Path(sys.argv[2]), sys.argv[3]
    shutil.rmtree(folder, ignore_errors=True)
    subprocess.run([writer, str(folder), dim], check=True, stdout=subprocess.DEVNULL)

    expected = {"node": []}
    volumes = []
    for line in (folder / "expected.txt").read_text().splitlines():
        parts = line.split()
        if parts[0] == "node":
            expected["node"].append([float(v) for v in parts[1:]])
        elif parts[0] == "volume":
            volumes.append(float(parts[1]))
        elif parts[0] == "types":
            expected["types"] = [int(v) for v in parts[1:]]
        else:
            expected[parts[0]] = int(parts[1])

    reader = vtk.vtkTecplotReader()
    reader.SetFileName(str(folder / "Result" / "tec_7.dat"))
    reader.Update()
    blocks = reader.GetOutput()
    if blocks.GetNumberOfBlocks() != 1:
        fail("expected one zone, got %d" % blocks.GetNumberOfBlocks())
    grid = blocks.GetBlock(0)
    if grid.GetNumberOfPoints() != expected["nodes"]:
        fail("node count %d, kernel %d" % (grid.GetNumberOfPoints(), expected["nodes"]))
    if grid.GetNumberOfCells() != expected["elements"]:
        fail("element count %d, kernel %d" % (grid.GetNumberOfCells(), expected["elements"]))

    points = [grid.GetPoint(i) for i in range(grid.GetNumberOfPoints())]
    xdisp = values(grid.GetPointData().GetArray("XDISP"))
    sxx = values(grid.GetPointData().GetArray("SXX"))
    for i, (nid, x, y, z, dx, s) in enumerate(expected["node"]):
        for got, want in zip(points[i], (x, y, z)):
            if abs(got - want) > 1e-6 * max(1.0, abs(want)):
                fail("node %d coordinate %g, kernel %g" % (nid, got, want))
        # "%15.6e" keeps 7 significant digits
        if abs(xdisp[i] - dx) > 1e-6 * abs(dx) + 1e-12:
            fail("node %d XDISP %g, kernel %g" % (nid, xdisp[i], dx))
        if abs(sxx[i] - s) > 1e-6 * abs(s) + 1e-12:
            fail("node %d SXX %g, kernel %g" % (nid, sxx[i], s))

    sizes = vtk.vtkCellSizeFilter()
    sizes.SetInputData(grid)
    sizes.Update()
    name = "Volume" if dim == "3d" else "Area"
    measure = values(sizes.GetOutput().GetCellData().GetArray(name))
    for k, (got, want, code) in enumerate(zip(measure, volumes, expected["types"])):
        if not got > 0.0:
            fail("cell %d (type code %d) has %s %g" % (k + 1, code, name.lower(), got))
        if abs(got - want) > 1e-6 * want:
            fail("cell %d (type code %d) %s %g, kernel %g" % (k + 1, code, name.lower(), got, want))
    print("read back %d nodes, %d cells; XDISP, SXX and cell %ss agree" %
          (len(points), len(measure), name.lower()))


if __name__ == "__main__":
    main()
