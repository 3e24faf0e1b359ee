// Bars in contact with block nodes (Bar_Couple_Type 2): the bar cell grid and the node contact
// tables. The grid's entries name bars and segments by position and are valid until the next
// rebuild; clear-all empties the grid and the tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kernel/bars/bar_records.h"

struct ElemFace;
class NodeStepSums;

struct BarCellEntry {
    int32_t Bar = 0;
    int32_t Seg = 0;
};

struct BarCellGridData {
    double UpperCorner[3] = {-1e50, -1e50, -1e50};
    double LowerCorner[3] = {1e50, 1e50, 1e50};
    int32_t CellNum[3] = {0, 0, 0};
    std::vector<std::vector<BarCellEntry>> Cells;  // (CellNum[1] * iz + iy) * CellNum[0] + ix
};

extern BarCellGridData BarCellGrid;
extern double MinSegLength;
extern double MaxSegLength;
// Per block node (node id - 1): on an exposed face, contact radius, contact stiffness.
extern std::vector<uint8_t> ContactNodeFlag;
extern std::vector<double> ContactNodeLength;
extern std::vector<double> ContactNodeStiffness;

std::size_t Bar_Cell_Number(int32_t ix, int32_t iy, int32_t iz);
// The grid cell index of coordinate x on axis a, before clamping (±1e9 far outside, -1e9 for NaN).
int32_t Bar_Axis_Index(int a, double x);
// The cells that a search around a point visits. Search method 1: the point's cell and the cells
// around it; false when the point's cell lies outside the grid on an axis. Other methods: the cells
// of the box centre ± reach, clamped to the grid; false only when the box lies wholly outside it.
// A box that overhangs the grid by more than a cell still meets the segments inside it: a large
// particle, element or contact radius beside a finely divided bar is not left without contact.
bool Bar_Search_Cells(const double centre[3], double reach, int32_t lo[3], int32_t hi[3]);
// Method 2 with a box given by its corners.
bool Bar_Box_Cells(const double low[3], const double high[3], int32_t lo[3], int32_t hi[3]);
// Each segment listed in the cells lo..hi (a segment listed in several cells comes once per
// cell), with its bar's entry and end nodes.
template <class Visit>
void For_Cell_Segments(const int32_t lo[3], const int32_t hi[3], Visit&& visit) {
    const BarCellGridData& g = BarCellGrid;
    for (int32_t x = lo[0]; x <= hi[0]; ++x)
        for (int32_t y = lo[1]; y <= hi[1]; ++y)
            for (int32_t z = lo[2]; z <= hi[2]; ++z)
                for (const BarCellEntry& entry : g.Cells[Bar_Cell_Number(x, y, z)]) {
                    if (entry.Bar >= static_cast<int32_t>(BarList.size())) continue;
                    BarElement& bar = BarList[static_cast<std::size_t>(entry.Bar)];
                    if (entry.Seg + 1 >= static_cast<int32_t>(bar.Nodes.size())) continue;
                    visit(entry, bar.Nodes[static_cast<std::size_t>(entry.Seg)],
                          bar.Nodes[static_cast<std::size_t>(entry.Seg) + 1]);
                }
}
// Adds share * F to a bar node's internal force and to each node joined to it.
void Bar_Node_Add_Force(BarNode& n, double share, const double F[3]);
void Bar_CellMapping();
void Bar_CellGrid_Clear();
// A face that bars may touch: its neighbour is switched off, or it has no springs, or one of
// them is broken through or out of contact.
bool Bar_Face_Exposed(const ElemFace& face);
void Bar_Block_Contact_Prepare();
void Bar_Block_Node_Contact();
// The penalty force F on a node at p (radius h, stiffness k) from the segment A-B, pushing the
// node away from the line, and the share of it that A takes; false without contact.
bool Bar_Node_Segment_Force(const double p[3], double h, double k, const double A[3], const double B[3],
                            double F[3], double* shareA);
// The stiffness of the contacts with block nodes, for the time step: into `block` at the block
// nodes a bar may meet, and into `barRows` (by bar position and node, sized to the bars) at the
// bar nodes. The contacts made now count, and at least one of the stiffest block node nearby
// through each segment of a bar node.
void Bar_Contact_Step_Sums(NodeStepSums* block, std::vector<std::vector<double>>* barRows);
