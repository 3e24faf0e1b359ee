"""Writes the geometry import fixtures of geo_import.js into the current folder: DXF drawings by
python3-ezdxf, a unit cube as text and binary STL, two unit blocks sharing a face as a block
geometry file, and cut or hostile copies."""
import math
import struct

import ezdxf


def drawing(name, add):
    doc = ezdxf.new('R2010')
    add(doc.modelspace())
    doc.saveas(name)


drawing('arcs.dxf', lambda m: [m.add_arc((0, 0, 0), 1, 350, 10), m.add_arc((5, 0, 0), 1, 0, 270),
                               m.add_arc((10, 0, 0), 1, 0, 135), m.add_arc((15, 0, 0), 1, 0, 134)])
drawing('circle.dxf', lambda m: m.add_circle((0, 0, 2), 1.5))
drawing('closed.dxf', lambda m: setattr(
    m.add_lwpolyline([(0, 0), (2, 0), (2, 1), (0, 1)], dxfattribs={'elevation': 3.0}).dxf, 'flags', 129))
drawing('ellipse.dxf', lambda m: m.add_ellipse((0, 0, 0), (2, 0, 0), 0.5, 0, 2 * math.pi))
with open('arcs.dxf', 'rb') as f:
    whole = f.read()
with open('cut.dxf', 'wb') as f:
    f.write(whole[:len(whole) // 2])
with open('hostile.dxf', 'w') as f:
    f.write('0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n2000000000\n10\n0\n20\n0\n0\nENDSEC\n0\nEOF\n')

v = [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0), (0, 0, 1), (1, 0, 1), (1, 1, 1), (0, 1, 1)]
quads = [((0, 3, 2, 1), (0, 0, -1)), ((4, 5, 6, 7), (0, 0, 1)), ((0, 1, 5, 4), (0, -1, 0)),
         ((1, 2, 6, 5), (1, 0, 0)), ((2, 3, 7, 6), (0, 1, 0)), ((3, 0, 4, 7), (-1, 0, 0))]
facets = [(n, [v[q[a]], v[q[b]], v[q[c]]]) for q, n in quads for a, b, c in ((0, 1, 2), (0, 2, 3))]
with open('cube.stl', 'w') as f:
    f.write('solid cube\n')
    for n, corners in facets:
        f.write('facet normal %g %g %g\n outer loop\n' % n)
        for c in corners:
            f.write('  vertex %g %g %g\n' % c)
        f.write(' endloop\nendfacet\n')
    f.write('endsolid cube\n')
binary = b'solid but binary'.ljust(80, b' ') + struct.pack('<I', len(facets))
for n, corners in facets:
    binary += struct.pack('<12f', *n, *[x for c in corners for x in c]) + b'\0\0'
with open('cube_binary.stl', 'wb') as f:
    f.write(binary)
with open('cut.stl', 'wb') as f:
    f.write(binary[:-10])

points = [(i % 3, (i // 3) % 2, i // 6) for i in range(12)]
faces = '4 0 3 2 1\n4 4 5 6 7\n4 0 1 5 4\n4 1 2 6 5\n4 2 3 7 6\n4 3 0 4 7\n'
text = 'Block3D two blocks\n12\n' + ''.join('%d %d %d\n' % p for p in points) + '2\n'
text += '7 8 6\n0 1 4 3 6 7 10 9\n' + faces + '8 8 6\n1 2 5 4 7 8 11 10\n' + faces
with open('two.blk3d_geo', 'w') as f:
    f.write(text)
with open('outside.blk3d_geo', 'w') as f:
    f.write(text.replace('1 2 5 4 7 8 11 10', '1 2 5 4 7 8 11 12'))
with open('negative.blk3d_geo', 'w') as f:
    f.write(text.replace('8 8 6', '8 -8 6'))
