#!/usr/bin/env python3
"""Reads back the files that result_stream.js writes and prints one line per finding.

frames FILE       "FILE frames N steps S1,S2,... layout ok" (or "layout bad"): the header's count,
                  the frames' steps, and whether the file holds exactly the frames it counts
same A B          "A B: N frames equal, stages X/Y" when the headers past the count and every
                  frame past its stage field match, else "A B differ ..."
rdisp DUMP        "rdisp element K: rux LO..HI" for each element of the RDispShow category of a
                  result.dump file
gap PICTURE       "PICTURE runs N gap G": the runs of columns holding model colours (left of
                  the legend, below the title strip) and the widest gap between two runs as a
                  share of the whole extent, to 0.05
title A B         "A B title same" or "A B title differs": the title strip next to the logo
"""
import struct
import sys

from PIL import Image  # Debian python3-pil


def stream(path):
    data = open(path, "rb").read()
    length, count = struct.unpack_from("<qq", data, 0)
    size = struct.unpack_from("<q", data, 56)[0]
    return data, length, count, size


def frames(path):
    data, length, count, size = stream(path)
    steps = [struct.unpack_from("<q", data, length + k * size + 4)[0] for k in range(count)]
    ok = len(data) == length + count * size
    print("%s frames %d steps %s layout %s" % (path, count, ",".join(map(str, steps)), "ok" if ok else "bad"))


def same(a, b):
    da, la, ca, sa = stream(a)
    db, lb, cb, sb = stream(b)
    if da[16:la] != db[16:lb] or ca != cb or sa != sb:
        print("%s %s differ in the header" % (a, b))
        return
    for k in range(ca):
        fa = da[la + k * sa:la + (k + 1) * sa]
        fb = db[lb + k * sb:lb + (k + 1) * sb]
        if len(fa) != sa or fa[4:] != fb[4:]:
            print("%s %s differ at frame %d" % (a, b, k))
            return
    stages = lambda d, l, s, c: ",".join(sorted({str(struct.unpack_from("<i", d, l + k * s)[0]) for k in range(c)}))
    print("%s %s: %d frames equal, stages %s/%s" % (a, b, ca, stages(da, la, sa, ca), stages(db, lb, sb, cb)))


def rdisp(path):
    lines = open(path).read().split("\n")
    at = None
    for i, line in enumerate(lines):
        if line.startswith("Category") and line.endswith(": RDispShow"):
            at = i + 2
    if at is None:
        print("%s has no RDispShow" % path)
        return
    k = 1
    for line in lines[at:]:
        if not line.startswith("\t"):
            break
        values = [float(v) for v in line.split("\t")[1:]]
        rux = values[0::3]
        print("rdisp element %d: rux %g..%g" % (k, min(rux), max(rux)))
        k += 1


def saturated(c):
    return max(c) - min(c) > 120


def legend_left(px, w, h):
    for x in range(w - 1, w // 2, -1):
        if sum(1 for y in range(h) if saturated(px[x, y])) > h // 2:
            while x > 0 and sum(1 for y in range(h) if saturated(px[x, y])) > h // 4:
                x -= 1
            return x - 40
    return w


def gap(path):
    image = Image.open(path).convert("RGB")
    w, h = image.size
    px = image.load()
    right = legend_left(px, w, h)
    columns = [any(saturated(px[x, y]) for y in range(64, h - 170, 2)) for x in range(0, right)]
    runs, start = [], None
    for x, on in enumerate(columns + [False]):
        if on and start is None:
            start = x
        elif not on and start is not None:
            if x - start > 3:
                runs.append((start, x))
            start = None
    widest = max([runs[i + 1][0] - runs[i][1] for i in range(len(runs) - 1)] or [0])
    extent = runs[-1][1] - runs[0][0] if runs else 1
    print("%s runs %d gap %.2f" % (path, len(runs), round(20.0 * widest / extent) / 20.0))


def title(a, b):
    ia = Image.open(a).convert("RGB")
    ib = Image.open(b).convert("RGB")
    w, _ = ia.size
    pa, pb = ia.load(), ib.load()
    differ = sum(1 for y in range(0, 64) for x in range(0, w // 2)
                 if max(abs(u - v) for u, v in zip(pa[x, y], pb[x, y])) > 80)
    print("%s %s title %s" % (a, b, "differs" if differ >= 5 else "same"))


def main(args):
    what = args[0]
    if what == "frames":
        frames(args[1])
    elif what == "same":
        same(args[1], args[2])
    elif what == "rdisp":
        rdisp(args[1])
    elif what == "gap":
        gap(args[1])
    elif what == "title":
        title(args[1], args[2])


if __name__ == "__main__":
    main(sys.argv[1:])
