#!/usr/bin/env python3
"""Reads back the pictures that console_display.js writes and prints one line per finding.

geometry A B      "B shows the geometry" when B has at least 100 blue line pixels more than A
titles A B        "A B titles same" when the title strips of the two pictures match to within
                  JPEG noise, else "A B titles differ"
contours FILE     "FILE contours N bands, labels inside": the colours of the model (left of the
                  legend) matched against the legend's colour bar, counted in ten bands of it, and
                  the legend's labels found inside the picture (white text clear of its right edge)
"""
import sys

from PIL import Image  # Debian python3-pil


def blue_lines(path):
    image = Image.open(path).convert("RGB")
    return sum(1 for r, g, b in image.getdata() if b > 120 and r < 80 and g < 80)


def contours(path):
    image = Image.open(path).convert("RGB")
    w, h = image.size
    px = image.load()
    # The legend's colour bar: the right-most column whose pixels are mostly saturated colours
    # over half the height (the bar is a strip of the colour map, blue at the bottom).
    def saturated(c):
        return max(c) - min(c) > 120
    bar_x = None
    for x in range(w - 1, w // 2, -1):
        if sum(1 for y in range(h) if saturated(px[x, y])) > h // 2:
            bar_x = x
            break
    if bar_x is None:
        return "%s no legend bar" % path
    rows = [y for y in range(h) if saturated(px[bar_x, y])]
    top, bottom = rows[0], rows[-1]
    bar = [px[bar_x, y] for y in range(bottom, top - 1, -1)]  # low values first
    # The legend box's left frame: the first bright column left of the bar.
    middle = (top + bottom) // 2
    box_left = bar_x
    while box_left > 0 and saturated(px[box_left, middle]):
        box_left -= 1
    while box_left > 0 and max(px[box_left, middle]) < 200:
        box_left -= 1
    counts = [0] * 10
    step = max(1, len(bar) // 100)
    samples = bar[::step]
    nearest = {}
    # Every second pixel of every second row: each band's count is a quarter of its area.
    for y in range(0, h, 2):
        for x in range(0, box_left - 2, 2):
            # Not the logo and title strip at the top, nor the axes at the bottom left.
            if y < 64 or (x < 170 and y > h - 170):
                continue
            c = px[x, y]
            if not saturated(c):
                continue
            if c not in nearest:
                best = min(range(len(samples)), key=lambda k: sum((a - b) ** 2 for a, b in zip(samples[k], c)))
                close = sum((a - b) ** 2 for a, b in zip(samples[best], c)) < 3 * 40 ** 2
                nearest[c] = min(9, best * 10 // len(samples)) if close else -1
            if nearest[c] >= 0:
                counts[nearest[c]] += 1
    bands = sum(1 for n in counts if n >= 12)
    # The labels: white text right of the bar, left of the box's right frame line, and that
    # line inside the picture.
    span = bottom - top + 1
    white = {x: sum(1 for y in range(top, bottom + 1) if min(px[x, y]) > 200) for x in range(bar_x + 1, w)}
    frames = [x for x, n in white.items() if n > 0.8 * span]
    text = [x for x, n in white.items() if 0 < n < 0.5 * span]
    inside = bool(frames) and bool(text) and max(text) < max(frames) <= w - 2
    return "%s contours %d bands, labels %s" % (path, bands, "inside" if inside else "clipped")


def title_strip(path):
    # The title line right of the logo, above the model.
    image = Image.open(path).convert("L")
    w = image.size[0]
    return list(image.crop((140, 0, w // 2, 36)).getdata())


def main(args):
    if args[0] == "geometry":
        more = blue_lines(args[2]) - blue_lines(args[1])
        print("%s %s" % (args[2], "shows the geometry" if more >= 100 else "adds %d line pixels" % more))
    elif args[0] == "titles":
        a, b = title_strip(args[1]), title_strip(args[2])
        # A changed digit turns dozens of pixels from dark to white; JPEG noise moves none so far.
        changed = sum(1 for x, y in zip(a, b) if abs(x - y) > 100)
        print("%s %s titles %s" % (args[1], args[2], "same" if len(a) == len(b) and changed < 8 else "differ"))
    elif args[0] == "contours":
        print(contours(args[1]))


if __name__ == "__main__":
    main(sys.argv[1:])
