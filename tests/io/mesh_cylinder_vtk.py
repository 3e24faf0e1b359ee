#!/usr/bin/env python3
"""The hollow cylinder made by the meshing plug-in, downloaded by the kernel and written as a
Tecplot file, read back with VTK's Tecplot reader.

usage: mesh_cylinder_vtk.py CONSOLE SCRIPT FOLDER

Runs the script in a fresh folder, reads Result/tec_1.dat and checks 64 hexahedra whose cell
sizes (VTK's cell-size filter) are all positive and sum to the area of the 64-gon annulus
between radii 1 and 2 times the height 1: 96 sin(pi / 32). The file holds seven significant
digits per coordinate ("%15.6e"), which bounds the agreement at 1e-6 relative."""
import math
import shutil
import subprocess
import sys
from pathlib import Path

import vtk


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
    if grid.GetNumberOfCells() != 64:
        fail("%d cells instead of 64" % grid.GetNumberOfCells())
    for i in range(64):
        if grid.GetCellType(i) != vtk.VTK_HEXAHEDRON:
            fail("cell %d is of VTK type %d" % (i, grid.GetCellType(i)))
    sizes = vtk.vtkCellSizeFilter()
    sizes.SetInputData(grid)
    sizes.SetComputeVolume(True)
    sizes.Update()
    volumes = sizes.GetOutput().GetCellData().GetArray("Volume")
    values = [volumes.GetValue(i) for i in range(volumes.GetNumberOfTuples())]
    if min(values) <= 0:
        fail("a cell of size %g" % min(values))
    expected = 96 * math.sin(math.pi / 32)
    total = sum(values)
    if abs(total - expected) > 1e-6 * expected:
        fail("total %.17g instead of %.17g" % (total, expected))
    print("64 positive hexahedra, total %.15g" % total)


main()
