#!/usr/bin/env python3
"""Looks at a run's result files without the GUI.

usage:
  tovrix_results.py history HISTORY.dat OUT.png [COLUMN ...]
      Plots the columns of a monitor history (Result/MonitorInfo.dat: one row per recorded
      cycle, a header "iter time_now <monitor> ...") against time to a PNG. Without COLUMN
      every monitor column is plotted.
  tovrix_results.py vtu RESULT_FOLDER OUT.vtu
      Converts the newest Tecplot result of the folder (tec_<cycle>.dat, written while the
      setting "Tecplot_Out 1" is on) to a VTK XML unstructured grid that ParaView opens, with
      every nodal field of the file.

Needs Debian's python3-vtk9 and python3-matplotlib (run it with /usr/bin/python3)."""
import re
import sys
from pathlib import Path


def fail(text):
    sys.stderr.write("tovrix_results: " + text + "\n")
    sys.exit(1)


def read_history(path):
    """The header names and the numeric rows of a monitor history file."""
    lines = Path(path).read_text(encoding="utf-8", errors="replace").splitlines()
    lines = [l for l in lines if not l.startswith("#")]  # the column lines above a header row
    if not lines:
        fail("%s is empty" % path)
    names = lines[0].split()
    if names[:2] != ["iter", "time_now"]:
        fail("%s does not start with the monitor header \"iter time_now ...\"" % path)
    rows = []
    for number, line in enumerate(lines[1:], start=2):
        fields = line.split()
        if not fields:
            continue
        try:
            row = [float(v) for v in fields]
        except ValueError:
            fail("%s line %d is not a row of numbers" % (path, number))
        if len(row) != len(names):
            fail("%s line %d has %d values for %d columns" % (path, number, len(row), len(names)))
        rows.append(row)
    if not rows:
        fail("%s holds no recorded cycle" % path)
    return names, rows


def plot_history(history, png, columns):
    import matplotlib

    matplotlib.use("Agg")  # no display needed
    import matplotlib.pyplot as plt

    names, rows = read_history(history)
    wanted = columns or names[2:]
    for c in wanted:
        if c not in names[2:]:
            fail("no monitor column %r in %s (columns: %s)" % (c, history, " ".join(names[2:]) or "none"))
    time = [r[1] for r in rows]
    figure, axes = plt.subplots(figsize=(8, 5), dpi=100)
    for c in wanted:
        k = names.index(c)
        axes.plot(time, [r[k] for r in rows], label=c)
    axes.set_xlabel("time_now")
    axes.set_title(Path(history).name)
    axes.grid(True)
    if wanted:
        axes.legend()
    figure.tight_layout()
    figure.savefig(png)
    print("%s: %d cycles, %d columns plotted" % (png, len(rows), len(wanted)))


def newest_tecplot(folder):
    files = []
    for f in Path(folder).glob("tec_*.dat"):
        m = re.fullmatch(r"tec_(\d+)\.dat", f.name)
        if m:
            files.append((int(m.group(1)), f))
    if not files:
        fail("no tec_<cycle>.dat in %s (set \"Tecplot_Out 1\" before the run)" % folder)
    return max(files)[1]


def tecplot_to_vtu(folder, vtu):
    import vtk

    source = newest_tecplot(folder)
    reader = vtk.vtkTecplotReader()
    reader.SetFileName(str(source))
    reader.Update()
    blocks = reader.GetOutput()
    if blocks is None or blocks.GetNumberOfBlocks() < 1 or blocks.GetBlock(0) is None:
        fail("%s holds no zone VTK can read" % source)
    grid = blocks.GetBlock(0)
    writer = vtk.vtkXMLUnstructuredGridWriter()
    writer.SetFileName(str(vtu))
    writer.SetInputData(grid)
    if writer.Write() != 1:
        fail("%s could not be written" % vtu)
    print("%s: from %s, %d nodes, %d elements" % (vtu, source.name, grid.GetNumberOfPoints(),
                                                  grid.GetNumberOfCells()))


def main(argv):
    if len(argv) >= 3 and argv[0] == "history":
        plot_history(argv[1], argv[2], argv[3:])
    elif len(argv) == 3 and argv[0] == "vtu":
        tecplot_to_vtu(argv[1], argv[2])
    else:
        sys.stderr.write(__doc__)
        sys.exit(2)


if __name__ == "__main__":
    main(sys.argv[1:])
