// The element list file (the kernel's ANSYS list text): a counts line "nodes elements", node rows
// "number x y z" and element rows "number n1..n8 group", each shape written in a degenerate
// eight-slot form. The one pattern decoder and the one row writer of the format, shared by the
// kernel's mesh import and export and the meshing plug-in's reader and writer.
#pragma once

#include <cstdint>
#include <string>

namespace tovrix {

enum class ListShape { None, Bar, Triangle, Quad, Tet, Pyramid, Wedge, Hex };

// Node count of a shape; 0 for None.
int ListShapeNodes(ListShape shape);

// The shape of eight slots as written: the first number always stays; each later one is a zero
// (dropped), a repeat of the one before (dropped) or a kept node. Repeats R and zeros Z give:
// 0/0 hexahedron, 2/0 wedge, 3/0 pyramid, 4/0 tetrahedron, 0/4 quadrilateral, 1/4 triangle,
// 0/6 bar. The kept numbers go to `kept` in order; None for any other pattern.
ListShape DecodeElementListSlots(const int64_t slots[8], int64_t kept[8]);

// The eight slots of a shape's nodes (as many as the shape has): planar shapes pad with 0,
// solids repeat their last node, a triangle repeats its third. False for None.
bool ElementListSlots(ListShape shape, const int64_t* nodes, int64_t slots[8]);

// The lines of the file, with their line feeds, in the format's own layout.
std::string ElementListHeader(int64_t nodes, int64_t elements);
std::string ElementListNode(int64_t number, double x, double y, double z);
std::string ElementListRow(int64_t number, const int64_t slots[8], int64_t group);

}  // namespace tovrix
