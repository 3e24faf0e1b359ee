#!/usr/bin/env python3
"""Reads the fragment ground-grid Tecplot file back with VTK's Tecplot reader.

usage: ground_tecplot_vtk_readback.py WRITER FOLDER

Runs the fixture writer, then checks that VTK reads "GroundTarget_Tec.dat" as one unstructured
zone of quadrilaterals with a node per ground cell and (nx - 1)(nz - 1) cells, the nodes at the
cell centres in the ground plane and the surface densities of the cells (expected.txt); and that
"GroundTargetInfo.dat" holds its header and one row per cell."""
import shutil
import subprocess
import sys
from pathlib import Path

import vtk


def fail(text):
    print("FAIL:", text)
    sys.exit(1)


def main():
    writer, folder = sys.argv[1], Path(sys.argv[2])
    shutil.rmtree(folder, ignore_errors=True)
    subprocess.run([writer, str(folder)], check=True)
    lines = (folder / "expected.txt").read_text().splitlines()
    _, nx, nz, hx, hz = lines[0].split()
    nx, nz, hx, hz = int(nx), int(nz), float(hx), float(hz)
    counts = [int(v) for v in lines[1:]]

    reader = vtk.vtkTecplotReader()
    reader.SetFileName(str(folder / "GroundTarget_Tec.dat"))
    reader.Update()
    blocks = reader.GetOutput()
    if blocks.GetNumberOfBlocks() != 1:
        fail("expected one zone, got %d" % blocks.GetNumberOfBlocks())
    grid = blocks.GetBlock(0)
    if not grid.IsA("vtkUnstructuredGrid"):
        fail("the zone is a %s, not an unstructured grid" % grid.GetClassName())
    if grid.GetNumberOfPoints() != nx * nz:
        fail("%d nodes for %d cells" % (grid.GetNumberOfPoints(), nx * nz))
    if grid.GetNumberOfCells() != (nx - 1) * (nz - 1):
        fail("%d quadrilaterals, expected %d" % (grid.GetNumberOfCells(), (nx - 1) * (nz - 1)))
    for c in range(grid.GetNumberOfCells()):
        if grid.GetCellType(c) != vtk.VTK_QUAD:
            fail("cell %d has type %d" % (c, grid.GetCellType(c)))
        area = 0.0
        cell = grid.GetCell(c)
        pts = [grid.GetPoint(cell.GetPointId(k)) for k in range(4)]
        for k in range(4):
            a, b = pts[k], pts[(k + 1) % 4]
            area += a[0] * b[1] - b[0] * a[1]
        if abs(0.5 * area - hx * hz) > 1e-6:
            fail("quadrilateral %d has area %r, expected %r" % (c, 0.5 * area, hx * hz))
    density = grid.GetPointData().GetArray("Surface_Density")
    if density is None:
        fail("no Surface_Density field")
    for j, n in enumerate(counts):
        p = grid.GetPoint(j)
        want = ((j % nx + 0.5) * hx, (j // nx + 0.5) * hz)
        if abs(p[0] - want[0]) > 1e-4 or abs(p[1] - want[1]) > 1e-4:
            fail("node %d at %s, cell centre %s" % (j, p, want))
        if density.GetValue(j) != n:
            fail("surface density of cell %d is %r, expected %d" % (j, density.GetValue(j), n))
    for name in ("Aver_Kinetic_Energy", "Aver_Incident_Angle", "Volume_Density"):
        if grid.GetPointData().GetArray(name) is None:
            fail("no %s field" % name)
    energy = grid.GetPointData().GetArray("Aver_Kinetic_Energy")
    for j, n in enumerate(counts):
        if abs(energy.GetValue(j) - (100.0 if n else 0.0)) > 1e-3:
            fail("mean energy of cell %d is %r" % (j, energy.GetValue(j)))

    dat = (folder / "GroundTargetInfo.dat").read_text(encoding="utf-8").splitlines()
    if dat[0] != "序号\tX坐标\tY坐标\tZ坐标\t面密度\t面平均动能\t面平均落角\t体密度":
        fail("header %r" % dat[0])
    if len(dat) != 1 + nx * nz:
        fail("%d rows for %d cells" % (len(dat) - 1, nx * nz))
    for j, row in enumerate(dat[1:]):
        fields = row.split("\t")
        if len(fields) != 8 or int(fields[0]) != j + 1 or int(fields[4]) != counts[j]:
            fail("row %d: %r" % (j + 1, row))
    print("ground Tecplot read back: %d nodes, %d quadrilaterals" % (nx * nz, (nx - 1) * (nz - 1)))


if __name__ == "__main__":
    main()
