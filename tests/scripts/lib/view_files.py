#!/usr/bin/env python3
"""Reads back the files that runtime_view.js writes and prints one line per finding.

size FILE            "FILE WxH" of an image read with PIL
same A B             "A B same" when the two images match to within JPEG noise, else "differ"
corner FILE          "FILE corner R,G,B" of the top-left pixel, each rounded to tens
point A B            "B adds a point" when B has a small group of near-white pixels more than A
video FILE           "FILE rate R frames N" from ffprobe
mesh FILE N E        "FILE mesh ok" when the dump's tables hold N nodes and E elements of 8 nodes
exists FILE          "FILE exists" or "FILE absent"
bytes FILE           "FILE holds N bytes"
half FULL CUT        "CUT keeps the upper half" or "... lower half" when CUT has half the coloured
                     (particle) pixels of FULL right of the axes (x from 160), centred above or
                     below those of FULL
framed FILE          "FILE framed" when the model's saturated blue, left of the legend, has equal
                     margins above and below and a margin at the left, else its margins
ratio FILE           "FILE width/height R" of the box of the model's red pixels right of the axes
                     (x from 160), R to two places
"""
import os
import subprocess
import sys

from PIL import Image  # Debian python3-pil


def pixels(path):
    image = Image.open(path).convert("RGB")
    return image, list(image.getdata())


def main(args):
    what = args[0]
    if what == "size":
        image = Image.open(args[1])
        print("%s %dx%d" % (args[1], image.size[0], image.size[1]))
    elif what == "same":
        (a, pa), (b, pb) = pixels(args[1]), pixels(args[2])
        diff = sum(abs(x - y) for p, q in zip(pa, pb) for x, y in zip(p, q)) / (3.0 * max(1, len(pa)))
        print("%s %s %s" % (args[1], args[2], "same" if a.size == b.size and diff < 1.0 else "differ"))
    elif what == "corner":
        _, p = pixels(args[1])
        print("%s corner %s" % (args[1], ",".join(str(int(round(c / 10.0)) * 10) for c in p[0])))
    elif what == "point":
        counts = [sum(1 for c in pixels(path)[1] if min(c) > 200) for path in args[1:3]]
        more = counts[1] - counts[0]
        print("%s %s" % (args[2], "adds a point" if 9 <= more <= 60 else "adds %d white pixels" % more))
    elif what == "video":
        out = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-count_frames",
                              "-show_entries", "stream=r_frame_rate,nb_read_frames", "-of", "csv=p=0",
                              args[1]], capture_output=True, text=True)
        rate, frames = (out.stdout.strip().split(",") + ["", ""])[:2]
        print("%s rate %s frames %s" % (args[1], rate, frames))
    elif what == "mesh":
        nodes, elems = int(args[2]), int(args[3])
        with open(args[1]) as f:
            lines = f.read().split("\n")
        ok = lines[0] == "nNodes = %d" % nodes and lines[1] == "iNode\tx\ty\tz"
        for i in range(nodes):
            fields = lines[2 + i].split("\t")
            ok = ok and len(fields) == 4 and int(fields[0]) == i
            [float(v) for v in fields[1:]]
        at = 2 + nodes
        ok = ok and lines[at] == "nElems = %d" % elems and lines[at + 1] == "iElem\tnNodes\tiNode1\tiNode2\t..."
        used, corners = set(), []
        for k in range(elems):
            fields = [int(v) for v in lines[at + 2 + k].split("\t")]
            ok = ok and fields[0] == k and fields[1] == 8 and len(fields) == 10
            ok = ok and all(0 <= n < nodes for n in fields[2:]) and len(set(fields[2:])) == 8
            used.update(fields[2:])
            corners.append(set(fields[2:]))
        ok = ok and len(used) == nodes and lines[at + 2 + elems] == ""
        # Side by side, two hexahedra share the four nodes of one face.
        ok = ok and (elems != 2 or len(corners[0] & corners[1]) == 4)
        print("%s mesh %s" % (args[1], "ok" if ok else "wrong"))
    elif what == "half":
        def green(path):
            image, p = pixels(path)
            w = image.size[0]
            ys = [i // w for i, (r, g, b) in enumerate(p)
                  if i % w >= 160 and max(r, g, b) > 100 and min(r, g, b) < 80]
            return len(ys), sum(ys) / max(1, len(ys))
        (n0, y0), (n1, y1) = green(args[1]), green(args[2])
        ratio = n1 / max(1, n0)
        if 0.4 < ratio < 0.6:
            print("%s keeps the %s half" % (args[2], "upper" if y1 < y0 else "lower"))
        else:
            print("%s keeps %.2f of the particles" % (args[2], ratio))
    elif what == "ratio":
        image, p = pixels(args[1])
        w = image.size[0]
        at = [(i % w, i // w) for i, (r, g, b) in enumerate(p) if r > 150 and g < 60 and b < 60 and i % w >= 160]
        if not at:
            print("%s shows no model" % args[1])
        else:
            xs, ys = [a[0] for a in at], [a[1] for a in at]
            ratio = (max(xs) - min(xs) + 1) / (max(ys) - min(ys) + 1)
            print("%s width/height %.2f" % (args[1], ratio))
    elif what == "framed":
        image, p = pixels(args[1])
        w, h = image.size
        rows, cols = [], []
        for y in range(h):
            for x in range(int(0.6 * w)):
                r, g, b = p[y * w + x]
                if b > 150 and r < 60 and g < 60:
                    rows.append(y)
                    cols.append(x)
        if not rows:
            print("%s shows no model" % args[1])
        else:
            top, bottom, left = min(rows), h - 1 - max(rows), min(cols)
            ok = top > 10 and abs(top - bottom) <= 3 and left > 10
            print("%s %s" % (args[1], "framed" if ok else "not framed: top %d bottom %d left %d" % (top, bottom, left)))
    elif what == "bytes":
        print("%s holds %d bytes" % (args[1], os.path.getsize(args[1])))
    elif what == "exists":
        print("%s %s" % (args[1], "exists" if os.path.exists(args[1]) else "absent"))


if __name__ == "__main__":
    main(sys.argv[1:])
