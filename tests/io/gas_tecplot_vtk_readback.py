#!/usr/bin/env python3
"""Reads the gas Tecplot point file back with VTK's Tecplot reader.

usage: gas_tecplot_vtk_readback.py WRITER FOLDER 2d|3d

Runs the fixture writer, then checks the header lines byte for byte and that VTK reads a
structured zone of nx x ny (x nz) points whose "Dens", "P" and "Solid" values and positions are
the cells' (expected.txt)."""
import shutil
import subprocess
import sys
from pathlib import Path

import vtk


def fail(text):
    print("FAIL:", text)
    sys.exit(1)


def main():
    writer, folder, dim = sys.argv[1], Path(sys.argv[2]), sys.argv[3]
    shutil.rmtree(folder, ignore_errors=True)
    subprocess.run([writer, str(folder), dim], check=True)
    lines = (folder / "expected.txt").read_text().splitlines()
    nx, ny, nz = (int(v) for v in lines[0].split()[1:])
    cells = [[float(v) for v in l.split()[1:]] for l in lines[1:]]

    header = (folder / "skwave_7.plt").read_bytes().split(b"\n")[:3]
    if dim == "3d":
        want = [b'title="results"', b'variables="X"\t"Y"\t"Z"\t"Dens"\t"U"\t"V"\t"W"\t"P"\t"Solid"\t',
                b"zone\tI = %d\t J = %d \t K = %d \t F = point" % (nx, ny, nz)]
    else:
        want = [b'title="results"', b'variables="X"\t"Y"\t"Dens"\t"U"\t"V"\t"P"\t"Solid"\t',
                b"zone\tI = %d\t J = %d \t F = point" % (nx, ny)]
    if header != want:
        fail("header %r, expected %r" % (header, want))

    reader = vtk.vtkTecplotReader()
    reader.SetFileName(str(folder / "skwave_7.plt"))
    reader.Update()
    blocks = reader.GetOutput()
    if blocks.GetNumberOfBlocks() != 1:
        fail("expected one zone, got %d" % blocks.GetNumberOfBlocks())
    grid = blocks.GetBlock(0)
    if not grid.IsA("vtkStructuredGrid"):
        fail("the zone is a %s, not a structured grid" % grid.GetClassName())
    if list(grid.GetDimensions()) != [nx, ny, nz]:
        fail("dimensions %s, expected %s" % (list(grid.GetDimensions()), [nx, ny, nz]))
    if grid.GetNumberOfPoints() != len(cells):
        fail("%d points for %d cells" % (grid.GetNumberOfPoints(), len(cells)))
    data = grid.GetPointData()
    for name in ("Dens", "P", "Solid"):
        if data.GetArray(name) is None:
            fail("no %s field" % name)
    for i, c in enumerate(cells):
        p = grid.GetPoint(i)
        for a in range(2 if dim == "2d" else 3):
            if abs(p[a] - c[a]) > 1e-9:
                fail("point %d at %s, cell at %s" % (i, p, c[:3]))
        for name, value in (("Dens", c[3]), ("P", c[4]), ("Solid", c[5])):
            got = data.GetArray(name).GetValue(i)
            if abs(got - value) > 1e-9 * max(1.0, abs(value)):
                fail("%s of cell %d is %r, expected %r" % (name, i, got, value))
    print("gas Tecplot %s read back: %d x %d x %d points" % (dim, nx, ny, nz))


if __name__ == "__main__":
    main()
