// Bars in contact with block nodes (Bar_Couple_Type 2): the bar cell grid and the node contact
// tables. The grid's entries name bars and segments by position and are valid until the next
// rebuild; clear-all empties the grid and the tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct ElemFace;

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
