"""Reads the GiD post mesh and results files that the kernel writes and checks them against the
counts of the model: one MESH section per run of one element kind, nodes and elements numbered
block nodes, particles, rigid-face vertices, bar nodes, fracture-seepage nodes (elements the same
with links last), and per output step the 18 node results with one row per node of each source
that the result names.

usage: gid_post_read.py MSH RES N E P R F B S FN Q L HEAT PORE
Prints the sections and row counts it found, then "gid files read back" when everything holds
(the lines are matched by the script's test case); a failed check prints "gid check failed: ...".
"""
import re
import sys

NAMES = ["Disp", "Vel", "Acc", "Stress", "Strain", "RotaDis", "RotaVel", "Bulk_Plastic_Strain",
         "Shear_Plastic_Strain", "FailureType", "Temperature", "FPressure", "FVel", "FSat", "FracWidth",
         "Force", "Moment", "UserResult"]
WIDTH = {"Scalar": 1, "Vector": 3, "Matrix": 6}


def fail(text):
    print("gid check failed: " + text)
    sys.exit(1)


def read_mesh(path):
    sections = []
    state = None
    header = re.compile(r'^MESH "(\w+)" dimension 3 ElemType (\w+) Nnode (\d+)$')
    with open(path) as f:
        lines = f.read().split("\n")
    if lines[:2] != ["#mesh of a table", "# color 127 127 0"]:
        fail("mesh file header " + repr(lines[:2]))
    for line in lines[2:]:
        if not line or line.startswith("#"):
            continue
        m = header.match(line)
        if m:
            sections.append({"name": m.group(1), "type": m.group(2), "nnode": int(m.group(3)),
                             "coords": {}, "elements": []})
            state = None
        elif line in ("Coordinates", "Elements"):
            state = line
        elif line in ("end coordinates", "end elements"):
            state = None
        elif state == "Coordinates":
            v = line.split()
            sections[-1]["coords"][int(v[0])] = tuple(float(x) for x in v[1:4])
        elif state == "Elements":
            v = line.split()
            sec = sections[-1]
            if sec["name"] in ("Cir1", "Sph1"):
                # number, node, radius, group
                if len(v) != 4:
                    fail("particle line " + repr(line))
                sec["elements"].append((int(v[0]), [int(v[1])], float(v[2])))
            else:
                if len(v) != sec["nnode"] + 2:
                    fail("element line of %s: %r" % (sec["name"], line))
                sec["elements"].append((int(v[0]), [int(x) for x in v[1:-1]], int(v[-1])))
        else:
            fail("line outside a section: " + repr(line))
    return sections


def read_results(path):
    with open(path) as f:
        lines = f.read().split("\n")
    if lines[0] != "GiD Post Results File 1.0":
        fail("results header " + repr(lines[0]))
    header = re.compile(r'^Result "(\w+)" "Dyna" (-?\d+) (Scalar|Vector|Matrix) OnNodes "location1"$')
    blocks = []
    i = 1
    while i < len(lines):
        line = lines[i]
        i += 1
        if not line:
            continue
        m = header.match(line)
        if not m:
            fail("expected a result header: " + repr(line))
        if lines[i] != "Values":
            fail("no Values line after " + line)
        i += 1
        rows = []
        while lines[i] != "End Values":
            v = lines[i].split()
            if len(v) != 1 + WIDTH[m.group(3)]:
                fail("row of %s: %r" % (m.group(1), lines[i]))
            rows.append((int(v[0]), [float(x) for x in v[1:]]))
            i += 1
        i += 1
        blocks.append({"name": m.group(1), "step": int(m.group(2)), "type": m.group(3), "rows": rows})
    return blocks


def main():
    msh, res = sys.argv[1], sys.argv[2]
    N, E, P, R, F, B, S, FN, Q, L, heat, pore = (int(x) for x in sys.argv[3:15])
    sections = read_mesh(msh)
    nodes = {}
    elements = {}
    for sec in sections:
        for n in sec["coords"]:
            if n in nodes:
                fail("node %d written twice" % n)
            nodes[n] = sec["name"]
        for e in sec["elements"]:
            if e[0] in elements:
                fail("element %d written twice" % e[0])
            elements[e[0]] = sec["name"]
            for n in e[1]:
                if n not in nodes:
                    fail("element %d names node %d outside the coordinates" % (e[0], n))
    print("gid mesh: " + " ".join("%s(%d,%d)" % (s["name"], len(s["coords"]), len(s["elements"]))
                                  for s in sections))
    # Node and element numbers of each source.
    node_runs = [("block", N), ("particle", P), ("vertex", R), ("bar", B), ("fracture", FN)]
    elem_runs = [("block", E), ("particle", P), ("face", F), ("bar", S), ("fracture", Q), ("link", L)]
    first = 1
    for name, count in node_runs:
        got = sum(1 for n in nodes if first <= n < first + count)
        if got != count:
            fail("%d %s nodes numbered %d..%d, expected %d" % (got, name, first, first + count - 1, count))
        first += count
    if len(nodes) != first - 1:
        fail("%d nodes written, expected %d" % (len(nodes), first - 1))
    first = 1
    for name, count in elem_runs:
        got = sum(1 for e in elements if first <= e < first + count)
        if got != count:
            fail("%d %s elements numbered %d..%d, expected %d" % (got, name, first, first + count - 1, count))
        first += count
    if len(elements) != first - 1:
        fail("%d elements written, expected %d" % (len(elements), first - 1))
    print("gid numbering: nodes %d, elements %d" % (len(nodes), len(elements)))

    blocks = read_results(res)
    if len(blocks) == 0 or len(blocks) % 18:
        fail("%d result blocks" % len(blocks))
    fnodes = FN if Q > 0 else 0
    rows = {"Disp": N + P + R + B, "Vel": N + P + R + B, "Acc": N + P + B, "Stress": N + P, "Strain": N,
            "RotaDis": P + B, "RotaVel": P + B, "Bulk_Plastic_Strain": N, "Shear_Plastic_Strain": N,
            "FailureType": P + B + 2 * L, "Temperature": N if heat else 0, "FPressure": N + fnodes,
            "FVel": (N if pore else 0) + fnodes, "FSat": (N if pore else 0) + fnodes, "FracWidth": fnodes,
            "Force": B + 2 * L, "Moment": B, "UserResult": N + fnodes}
    steps = []
    for k, b in enumerate(blocks):
        if b["name"] != NAMES[k % 18]:
            fail("block %d is %s, expected %s" % (k, b["name"], NAMES[k % 18]))
        if k % 18 == 0:
            steps.append(b["step"])
        elif b["step"] != steps[-1]:
            fail("%s of step %d carries step %d" % (b["name"], steps[-1], b["step"]))
        if len(b["rows"]) != rows[b["name"]]:
            fail("%s of step %d has %d rows, expected %d" % (b["name"], b["step"], len(b["rows"]),
                                                              rows[b["name"]]))
        for n, _ in b["rows"]:
            if n not in nodes:
                fail("%s row of node %d outside the mesh" % (b["name"], n))
    print("gid results: steps " + ",".join(str(s) for s in steps) + ", rows " +
          " ".join("%s=%d" % (n, rows[n]) for n in NAMES))
    print("gid files read back")


main()
