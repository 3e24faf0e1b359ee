#!/usr/bin/python3
"""Looks at a run's result files without the GUI.

usage:
  tovrix_results.py history HISTORY.dat OUT.png [COLUMN ...]
      Plots the columns of a monitor history (Result/MonitorInfo.dat: one row per recorded
      cycle under a header "iter time_now <monitor> ...") to a PNG. The rows are plotted
      against the time when the file's time column moves, else (a static run, whose time
      stays 0) against the cycle. Lines starting with '#' are skipped; a header row repeated
      further down (monitors added during the run) starts new columns from there on. Without
      COLUMN every monitor column is plotted; a name held by several columns plots each.
  tovrix_results.py vtu RESULT_FOLDER OUT.vtu
      Converts the newest Tecplot result of the folder (tec_<cycle>.dat, written while the
      setting "Tecplot_Out 1" is on) to a VTK XML unstructured grid that ParaView opens, with
      every nodal field of the file; a folder without one but with the GiD post files is
      converted as by "gid".
  tovrix_results.py gid MESH.post.msh [RESULTS.post.res] OUT.vtu
      Converts a GiD post mesh (Result/Dyna_To_GiD.post.msh, "GiD_Out 1") and the newest step
      of its results file (default: the .res beside it) to a .vtu: every mesh block of a known
      element type (the block elements first, then those of the other modules), the nodal
      results as point data, the group as cell data.
  tovrix_results.py pair RESULT.uvr GEOMETRY OUT.vtu
      Converts the newest step of a result pair (MODEL.uvr/.uvi or temprslt.uvr/.uvi, the
      per-element result variables a run publishes while "Auto_Put_Data_To_Host" is 1) to a
      .vtu. The pair holds no geometry: its first rows are the block elements in the kernel's
      element order, which GEOMETRY gives - the GiD post mesh (.msh; element id k is row k) or
      a Tecplot result (.dat, cells in file order) of the same run, or a Result folder holding
      one. A .qvx model document is not read. Variables of one value per element become cell
      data, those of one value per element node (slot s = local node s) point data, averaged
      over the elements sharing a node; the rows after the block elements (bars, particles,
      rigid faces, ... of the run) are left out. The column elements of free-field boundaries
      are not in the pair: they stand last in the GiD mesh and Tecplot result, and take rows of
      the other modules there, so a run with free-field boundaries needs a geometry without them.

Needs Debian's python3-vtk9 and python3-matplotlib: runs on the system /usr/bin/python3 that
scripts/install-deps.sh provides them for."""
import math
import re
import struct
import sys
from pathlib import Path


def fail(text):
    sys.stderr.write("tovrix_results: " + text + "\n")
    sys.exit(1)


# ---------------------------------------------------------------------------------------------
# Monitor history


def read_history(path):
    """The column names and the rows of a monitor history file, each row a dict of column index
    to value. A header row repeated further down renames the columns from there on."""
    try:
        lines = Path(path).read_text(encoding="utf-8", errors="replace").splitlines()
    except OSError as e:
        fail("%s cannot be read: %s" % (path, e.strerror))
    names, columns, rows = None, [], []  # columns: the column of each field under the current header
    for number, line in enumerate(lines, start=1):
        if line.lstrip().startswith("#"):  # the column lines above a header row
            continue
        fields = line.split()
        if not fields:
            continue
        if fields[:2] == ["iter", "time_now"]:
            if names is None:
                names, columns = list(fields), list(range(len(fields)))
                continue
            # A repeated header: the j-th column of a name is the j-th column of that name so
            # far; a name beyond those starts a new column.
            columns, seen = [], {}
            for name in fields:
                j = seen.get(name, 0)
                seen[name] = j + 1
                same = [c for c, n in enumerate(names) if n == name]
                if j < len(same):
                    columns.append(same[j])
                else:
                    names.append(name)
                    columns.append(len(names) - 1)
            continue
        if names is None:
            fail("%s does not start with the monitor header \"iter time_now ...\"" % path)
        try:
            values = [float(v) for v in fields]
        except ValueError:
            fail("%s line %d is not a row of numbers" % (path, number))
        if len(values) != len(columns):
            fail("%s line %d has %d values for %d columns" % (path, number, len(values), len(columns)))
        rows.append(dict(zip(columns, values)))
    if names is None:
        fail("%s does not start with the monitor header \"iter time_now ...\"" % path)
    if not rows:
        fail("%s holds no recorded cycle" % path)
    return names, rows


def plot_history(history, png, wanted):
    import matplotlib

    matplotlib.use("Agg")  # no display needed
    import matplotlib.pyplot as plt

    names, rows = read_history(history)
    monitors = list(range(2, len(names)))
    if wanted:
        for c in wanted:
            if c not in names[2:]:
                fail("no monitor column %r in %s (columns: %s)" % (c, history, " ".join(names[2:]) or "none"))
        picked = [k for k in monitors if names[k] in wanted]
    else:
        picked = monitors
    moving = any(r.get(1, 0.0) != 0.0 for r in rows)
    axis = 1 if moving else 0
    figure, axes = plt.subplots(figsize=(8, 5), dpi=100)
    for k in picked:
        same = [j for j in monitors if names[j] == names[k]]
        label = names[k] if len(same) == 1 else "%s (%d)" % (names[k], same.index(k) + 1)
        points = [(r[axis], r[k]) for r in rows if k in r]
        axes.plot([p[0] for p in points], [p[1] for p in points], label=label)
    axes.set_xlabel("time_now (s)" if moving else "iter (cycle)")
    axes.set_title(Path(history).name)
    axes.grid(True)
    if picked:
        axes.legend()
    figure.tight_layout()
    figure.savefig(png)
    print("%s: %d rows, %d columns plotted against %s" % (png, len(rows), len(picked),
                                                          "time_now" if moving else "iter"))


# ---------------------------------------------------------------------------------------------
# Tecplot


def newest_tecplot(folder):
    files = []
    for f in Path(folder).glob("tec_*.dat"):
        m = re.fullmatch(r"tec_(\d+)\.dat", f.name)
        if m:
            files.append((int(m.group(1)), f))
    return max(files)[1] if files else None


def read_tecplot(source):
    import vtk

    reader = vtk.vtkTecplotReader()
    reader.SetFileName(str(source))
    reader.Update()
    blocks = reader.GetOutput()
    if blocks is None or blocks.GetNumberOfBlocks() < 1 or blocks.GetBlock(0) is None:
        fail("%s holds no zone VTK can read" % source)
    return blocks.GetBlock(0)


def write_vtu(grid, vtu, what):
    import vtk

    writer = vtk.vtkXMLUnstructuredGridWriter()
    writer.SetFileName(str(vtu))
    writer.SetInputData(grid)
    if writer.Write() != 1:
        fail("%s could not be written" % vtu)
    print("%s: from %s, %d nodes, %d elements" % (vtu, what, grid.GetNumberOfPoints(), grid.GetNumberOfCells()))


def folder_to_vtu(folder, vtu):
    source = newest_tecplot(folder)
    if source is not None:
        write_vtu(read_tecplot(source), vtu, source.name)
        return
    mesh = Path(folder) / "Dyna_To_GiD.post.msh"
    if mesh.is_file():
        gid_to_vtu(mesh, None, vtu)
        return
    fail("no tec_<cycle>.dat in %s (set \"Tecplot_Out 1\" before the run) and no GiD post files" % folder)


# ---------------------------------------------------------------------------------------------
# GiD post files

# GiD element type -> (VTK cell type, corner count); element lines with more nodes are quadratic
# and keep their corners.
GID_TYPES = {
    "hexahedra": (12, 8),
    "prism": (13, 6),
    "pyramid": (14, 5),
    "tetrahedra": (10, 4),
    "quadrilateral": (9, 4),
    "triangle": (5, 3),
    "linear": (3, 2),
    "line": (3, 2),
    "point": (1, 1),
    "sphere": (1, 1),
    "circle": (1, 1),
}
# The element types of block elements.
SOLID_TYPES = {"hexahedra", "prism", "pyramid", "tetrahedra", "quadrilateral", "triangle"}


class GiDMesh:
    def __init__(self):
        self.coords = {}  # node id -> (x, y, z)
        self.cells = []  # (mesh block, element id, vtk type, node ids, group)
        self.meshes = []  # (name, element type, whether it brought coordinates) per mesh block
        self.skipped = []  # mesh blocks of an unknown type

    def block_meshes(self):
        """The mesh blocks of the block elements: the first one when it is of a solid type, and
        those after it of a solid type that bring no coordinates of their own (the kernel writes
        the block elements first, a new mesh block at each change of type; every other module's
        mesh starts with its own coordinates, links are lines)."""
        blocks = set()
        for k, (_, kind, coords) in enumerate(self.meshes):
            if kind not in SOLID_TYPES or (k > 0 and coords):
                break
            blocks.add(k)
        return blocks


def read_gid_mesh(path):
    try:
        lines = Path(path).read_text(encoding="utf-8", errors="replace").splitlines()
    except OSError as e:
        fail("%s cannot be read: %s" % (path, e.strerror))
    mesh = GiDMesh()
    name, kind, section = None, None, None
    header = re.compile(r'^\s*mesh\s+(?:"([^"]*)"|(\S+))?(.*)$', re.I)
    for number, raw in enumerate(lines, start=1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        word = line.split()[0].lower()
        m = header.match(line)
        if word == "mesh" and m:
            name = m.group(1) if m.group(1) is not None else (m.group(2) or "")
            t = re.search(r"elemtype\s+(\S+)", m.group(3), re.I)
            n = re.search(r"nnode\s+(\d+)", m.group(3), re.I)
            if not t or not n:
                fail("%s line %d: a MESH line without ElemType and Nnode" % (path, number))
            mesh.meshes.append([name, t.group(1).lower(), False])
            kind = GID_TYPES.get(t.group(1).lower())
            if kind is None or int(n.group(1)) < kind[1]:
                mesh.skipped.append("%s (%s)" % (name, t.group(1)))
                kind = None
            section = None
            continue
        if word in ("coordinates", "elements"):
            section = word
            continue
        if word == "end":
            section = None
            continue
        if section is None:
            continue
        fields = line.split()
        try:
            if section == "coordinates":
                xyz = [float(v) for v in fields[1:4]] + [0.0] * (4 - len(fields))
                mesh.coords[int(fields[0])] = tuple(xyz[:3])
                if mesh.meshes:
                    mesh.meshes[-1][2] = True
            elif kind is not None:
                vtk_type, corners = kind
                ids = [int(v) for v in fields[1:1 + corners]]
                if len(ids) < corners:
                    fail("%s line %d: an element of %d nodes in a mesh of %d" % (path, number, len(ids), corners))
                rest = fields[1 + corners:]
                group = int(rest[-1]) if rest and len(rest) != 0 and rest[-1].lstrip("-").isdigit() else 0
                mesh.cells.append((len(mesh.meshes) - 1, int(fields[0]), vtk_type, ids, group))
        except ValueError:
            fail("%s line %d is not a line of numbers" % (path, number))
    if not mesh.cells:
        fail("%s holds no elements of a known type" % path)
    for _, _, _, ids, _ in mesh.cells:
        for i in ids:
            if i not in mesh.coords:
                fail("%s: an element names node %d, which has no coordinates" % (path, i))
    return mesh


def read_gid_results(path):
    """{name: (kind, {node id: values})} of the newest step of a GiD post results file, and the
    step; results on Gauss points are left out."""
    try:
        lines = Path(path).read_text(encoding="utf-8", errors="replace").splitlines()
    except OSError as e:
        fail("%s cannot be read: %s" % (path, e.strerror))
    if not lines or not lines[0].lower().startswith("gid post results file"):
        fail("%s does not start with \"GiD Post Results File 1.0\"" % path)
    blocks, current = [], None
    head = re.compile(r'^\s*result\s+"([^"]*)"\s+"[^"]*"\s+(\S+)\s+(\S+)\s+(\S+)', re.I)
    for number, raw in enumerate(lines[1:], start=2):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        low = line.lower()
        m = head.match(line)
        if m:
            try:
                step = float(m.group(2))
            except ValueError:
                fail("%s line %d: the step %r is not a number" % (path, number, m.group(2)))
            current = [m.group(1), step, m.group(3), m.group(4).lower(), {}, False]
            continue
        if current is None:
            continue
        if low == "values":
            current[5] = True
            continue
        if low == "end values":
            if current[3] == "onnodes":
                blocks.append(current)
            current = None
            continue
        if current[5]:
            fields = line.split()
            try:
                current[4][int(fields[0])] = [float(v) for v in fields[1:]]
            except ValueError:
                fail("%s line %d is not a line of numbers" % (path, number))
    if not blocks:
        return None, {}
    newest = max(b[1] for b in blocks)
    return newest, {b[0]: (b[2], b[4]) for b in blocks if b[1] == newest}


def gid_grid(mesh):
    import vtk

    grid = vtk.vtkUnstructuredGrid()
    points = vtk.vtkPoints()
    points.SetDataTypeToDouble()
    order = sorted(mesh.coords)
    index = {}
    for k, node in enumerate(order):
        index[node] = k
        points.InsertNextPoint(*mesh.coords[node])
    grid.SetPoints(points)
    group = vtk.vtkIntArray()
    group.SetName("Group")
    element = vtk.vtkIntArray()
    element.SetName("ElementId")
    for _, eid, vtk_type, ids, g in mesh.cells:
        cell = vtk.vtkIdList()
        for i in ids:
            cell.InsertNextId(index[i])
        grid.InsertNextCell(vtk_type, cell)
        group.InsertNextValue(g)
        element.InsertNextValue(eid)
    grid.GetCellData().AddArray(group)
    grid.GetCellData().AddArray(element)
    return grid, order


def gid_to_vtu(mesh_path, results_path, vtu):
    import vtk

    mesh_path = Path(mesh_path)
    if results_path is None:
        candidate = mesh_path.with_name(re.sub(r"\.msh$", ".res", mesh_path.name, flags=re.I))
        results_path = candidate if candidate != mesh_path and candidate.is_file() else None
    mesh = read_gid_mesh(mesh_path)
    grid, order = gid_grid(mesh)
    what = mesh_path.name
    if results_path is not None:
        step, results = read_gid_results(results_path)
        for name, (kind, values) in results.items():
            width = max([len(v) for v in values.values()] + [1])
            array = vtk.vtkDoubleArray()
            array.SetName(name)
            array.SetNumberOfComponents(width)
            for node in order:
                v = values.get(node)
                row = (v + [0.0] * width)[:width] if v is not None else [math.nan] * width
                array.InsertNextTuple(row)
            grid.GetPointData().AddArray(array)
        if step is not None:
            Field(grid, "Step", step)
            what += " and step %g of %s" % (step, Path(results_path).name)
    if mesh.skipped:
        what += " (mesh blocks skipped: %s)" % ", ".join(mesh.skipped)
    write_vtu(grid, vtu, what)


def Field(grid, name, value):
    import vtk

    array = vtk.vtkDoubleArray()
    array.SetName(name)
    array.InsertNextValue(value)
    grid.GetFieldData().AddArray(array)


# ---------------------------------------------------------------------------------------------
# Result pair

UVR_HEADER = b"QarnUvr 1.00"
VALUE_FORMATS = {4: "f", 5: "d", 16: "b", 17: "B"}


class Reader:
    def __init__(self, data, at, path):
        self.data, self.at, self.path = data, at, path

    def take(self, fmt):
        size = struct.calcsize(fmt)
        if self.at + size > len(self.data):
            fail("%s ends inside a step record" % self.path)
        values = struct.unpack_from(fmt, self.data, self.at)
        self.at += size
        return values if len(values) > 1 else values[0]

    def text(self):
        n = self.take("<B")
        if self.at + n > len(self.data):
            fail("%s ends inside a step record" % self.path)
        t = self.data[self.at:self.at + n].decode("latin-1")
        self.at += n
        return t


def newest_record(uvr):
    """The position of the newest complete step record of the data file: from the index file
    when it was closed, else by walking the records from the first."""
    uvr = Path(uvr)
    if uvr.suffix.lower() == ".uvi":
        uvr = uvr.with_suffix(uvr.suffix[:-1] + ("r" if uvr.suffix[-1] == "i" else "R"))
    try:
        data = uvr.read_bytes()
    except OSError as e:
        fail("%s cannot be read: %s" % (uvr, e.strerror))
    if data[:12] != UVR_HEADER:
        fail("%s is not a result pair (no header \"QarnUvr 1.00\")" % uvr)
    index = uvr.with_name(uvr.name[:-4] + (".uvi" if uvr.name[-4:].islower() else ".UVI"))
    offsets = []
    try:
        idx = index.read_bytes()
    except OSError:
        idx = b""
    if len(idx) >= 32 and idx[:12] == UVR_HEADER and idx[-12:] == UVR_HEADER:
        count = struct.unpack_from("<Q", idx, len(idx) - 20)[0]
        if 12 + 8 * count + 20 == len(idx):
            offsets = [struct.unpack_from("<Q", idx, 12 + 8 * k)[0] for k in range(count)]
    if not offsets:  # an index never closed (a run still going): follow the record lengths
        at = 12
        while at + 8 <= len(data):
            length = struct.unpack_from("<Q", data, at)[0]
            if length == 0 or at + length > len(data):
                break
            offsets.append(at)
            at += length
    if not offsets:
        fail("%s holds no complete step" % uvr)
    return data, offsets[-1], len(offsets), uvr


def read_newest_step(uvr):
    data, at, count, uvr = newest_record(uvr)
    r = Reader(data, at, uvr)
    r.take("<Q")  # record length
    stage, step, time, nvars, elems, used, disp = r.take("<IQdHQhh")
    r.at += 32
    variables = []
    for _ in range(nvars):
        name = r.text()
        length, vtype, vsize, comps, per = r.take("<QHBBH")
        names = [r.text() for _ in range(comps)]
        if vtype not in VALUE_FORMATS or struct.calcsize(VALUE_FORMATS[vtype]) != vsize:
            fail("%s: variable %s has values of type %d and size %d, which no reader knows" % (uvr, name, vtype, vsize))
        if length != elems * comps * per * vsize:
            fail("%s: variable %s holds %d bytes, not %d elements x %d x %d x %d" % (uvr, name, length, elems, comps,
                                                                               per, vsize))
        variables.append([name, vtype, comps, per, names, length])
    for v in variables:
        if r.at + v[5] > len(data):
            fail("%s ends inside the values of %s" % (uvr, v[0]))
        v.append(struct.unpack_from("<%d%s" % (elems * v[2] * v[3], VALUE_FORMATS[v[1]]), data, r.at))
        r.at += v[5]
    return {"stage": stage, "step": step, "time": time, "elements": elems, "used": used, "disp": disp,
            "variables": variables, "steps": count, "path": uvr}


def pair_geometry(geometry):
    """(vtk grid, the host row of each cell) of the block elements of the run."""
    path = Path(geometry)
    if path.is_dir():
        mesh = path / "Dyna_To_GiD.post.msh"
        tec = newest_tecplot(path)
        if mesh.is_file():
            path = mesh
        elif tec is not None:
            path = tec
        else:
            fail("%s holds neither the GiD post mesh nor a tec_<cycle>.dat to take the geometry from" % geometry)
    if path.suffix.lower() == ".msh":
        mesh = read_gid_mesh(path)
        blocks = mesh.block_meshes()
        mesh.cells = [c for c in mesh.cells if c[0] in blocks]
        if not mesh.cells:
            fail("%s holds no block elements" % path)
        used = {i for c in mesh.cells for i in c[3]}
        mesh.coords = {i: xyz for i, xyz in mesh.coords.items() if i in used}
        grid, _ = gid_grid(mesh)
        return grid, [c[1] - 1 for c in mesh.cells], path.name
    if path.suffix.lower() == ".dat":
        grid = read_tecplot(path)
        return grid, list(range(grid.GetNumberOfCells())), path.name
    fail("%s is neither a GiD post mesh (.msh) nor a Tecplot result (.dat)" % geometry)


def pair_to_vtu(uvr, geometry, vtu):
    import vtk

    step = read_newest_step(uvr)
    grid, rows, source = pair_geometry(geometry)
    elems = step["elements"]
    if not rows or max(rows) >= elems or min(rows) < 0:
        fail("%s holds %d element rows; the geometry of %s has %d block elements that do not fit them"
             % (step["path"], elems, source, len(rows)))
    points = grid.GetNumberOfPoints()
    for k, (name, vtype, comps, per, names, _, values) in enumerate(step["variables"]):
        array = vtk.vtkDoubleArray()
        array.SetName(name)
        array.SetNumberOfComponents(comps)
        for c, n in enumerate(names):
            array.SetComponentName(c, n)
        stride = comps * per
        if per == 1 or k == step["used"]:
            # one value per element (the used flag: that of the element's first node)
            for row in rows:
                base = row * stride
                array.InsertNextTuple([values[base + c * per] for c in range(comps)])
            grid.GetCellData().AddArray(array)
            continue
        sums = [[0.0] * comps for _ in range(points)]
        counts = [0] * points
        for cell, row in enumerate(rows):
            ids = grid.GetCell(cell).GetPointIds()
            base = row * stride
            for s in range(min(per, ids.GetNumberOfIds())):
                p = ids.GetId(s)
                counts[p] += 1
                for c in range(comps):
                    sums[p][c] += values[base + c * per + s]
        for p in range(points):
            array.InsertNextTuple([v / counts[p] for v in sums[p]] if counts[p] else [math.nan] * comps)
        grid.GetPointData().AddArray(array)
    Field(grid, "Step", step["step"])
    Field(grid, "Stage", step["stage"])
    Field(grid, "Time", step["time"])
    left = elems - len(rows)
    write_vtu(grid, vtu, "step %d (the newest of %d) of %s on the geometry of %s%s"
              % (step["step"], step["steps"], Path(step["path"]).name, source,
                 ", %d rows of other modules left out" % left if left else ""))


def main(argv):
    if len(argv) >= 3 and argv[0] == "history":
        plot_history(argv[1], argv[2], argv[3:])
    elif len(argv) == 3 and argv[0] == "vtu":
        folder_to_vtu(argv[1], argv[2])
    elif len(argv) in (3, 4) and argv[0] == "gid":
        gid_to_vtu(argv[1], argv[2] if len(argv) == 4 else None, argv[-1])
    elif len(argv) == 4 and argv[0] == "pair":
        pair_to_vtu(argv[1], argv[2], argv[3])
    else:
        sys.stderr.write(__doc__)
        sys.exit(2)


if __name__ == "__main__":
    main(sys.argv[1:])
