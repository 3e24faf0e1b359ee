#!/usr/bin/env python3
"""Pieces made by the sweeps and transforms of the selected mesh, downloaded by the kernel and
written as a Tecplot file, read back with VTK's Tecplot reader.

usage: mesh_sweeps_vtk.py CONSOLE SCRIPT FOLDER

Runs the script in a fresh folder, reads Result/tec_1.dat, takes each cell's size from VTK's
cell-size filter and sorts the cells into the script's six pieces by their centres. Every cell
must be positive and each piece must hold its count and its volume from the formulas:
  ring of a 1 x 1 section from radius 1 to 2, 36 steps       36 sin(10 deg) * 3/2
  z = x + y over the unit square projected onto z = 5       5 - 1
  unit block zoomed by 2                                    8
  unit column scaled from 1 to 2 along its height           7/3
  1 x 1 x 2 block and its mirror image                      2 and 2
  unit square swept along a straight path of length 5       5 in 3 layers
The file holds seven significant digits per coordinate ("%15.6e") on coordinates of at most 5,
an error of 2.5e-6 per coordinate on elements at least 0.25 across: the volumes agree within
3e-5 relative."""
import math
import shutil
import subprocess
import sys
from pathlib import Path

import vtk

PIECES = [
    # name, test of the centre, cells, volume
    ("ring", lambda x, y, z: abs(x) < 2.1 and abs(y) < 2.1, 36, 54 * math.sin(math.pi / 18)),
    ("projection", lambda x, y, z: 3 < x < 4 and 0 < y < 1, 4, 4.0),
    ("zoom", lambda x, y, z: -5 < x < -3 and -1 < y < 1, 1, 8.0),
    ("column", lambda x, y, z: -1 < x < 1 and -5.6 < y < -3.4, 4, 7.0 / 3),
    ("mirror", lambda x, y, z: 2 < x < 4 and 3 < y < 4, 2, 4.0),
    ("path", lambda x, y, z: -0.5 < x < 0.5 and 4 < y < 5, 3, 5.0),
]


def fail(text):
    print("FAIL:", text)
    sys.exit(1)


def main():
    console, script, folder = sys.argv[1], sys.argv[2], Path(sys.argv[3])
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    subprocess.run([console, script], cwd=folder, check=True, stdout=subprocess.DEVNULL, timeout=100)
    reader = vtk.vtkTecplotReader()
    reader.SetFileName(str(folder / "Result" / "tec_1.dat"))
    reader.Update()
    blocks = reader.GetOutput()
    if blocks.GetNumberOfBlocks() < 1:
        fail("no zone")
    grid = blocks.GetBlock(0)
    sizes = vtk.vtkCellSizeFilter()
    sizes.SetInputData(grid)
    sizes.SetComputeVolume(True)
    sizes.Update()
    volumes = sizes.GetOutput().GetCellData().GetArray("Volume")
    centres = vtk.vtkCellCenters()
    centres.SetInputData(grid)
    centres.Update()
    points = centres.GetOutput().GetPoints()
    found = {name: [] for name, _, _, _ in PIECES}
    for i in range(grid.GetNumberOfCells()):
        if grid.GetCellType(i) != vtk.VTK_HEXAHEDRON:
            fail("cell %d is of VTK type %d" % (i, grid.GetCellType(i)))
        v = volumes.GetValue(i)
        if v <= 0:
            fail("cell %d has the size %g" % (i, v))
        x, y, z = points.GetPoint(i)
        owners = [name for name, inside, _, _ in PIECES if inside(x, y, z)]
        if len(owners) != 1:
            fail("cell %d at (%g, %g, %g) lies in %s" % (i, x, y, z, owners or "no piece"))
        found[owners[0]].append(v)
    for name, _, count, volume in PIECES:
        cells = found[name]
        if len(cells) != count:
            fail("%s: %d cells instead of %d" % (name, len(cells), count))
        if abs(sum(cells) - volume) > 3e-5 * volume:
            fail("%s: volume %.10g instead of %.10g" % (name, sum(cells), volume))
    if abs(found["mirror"][0] - found["mirror"][1]) > 3e-5 * 2:
        fail("the mirror image differs from its source: %s" % found["mirror"])
    print("%d positive hexahedra in six pieces of the expected volumes" % grid.GetNumberOfCells())


main()
