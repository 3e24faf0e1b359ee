// Model items by position: the element, node, interface spring or element face nearest to a
// point, and the elements registered in the block contact cell grid around a box or in one
// cell. Only Stoneva_ResetElemCell changes anything (the grid registration). All run on the
// engine thread between calculation cycles.
#pragma once

#include <cstdint>
#include <vector>

extern "C" {

// Nearest eligible item by a single walk over the dense vector, ties to the earlier item. They
// return -1 with *id untouched when the vector is empty, and 0 otherwise; *id is written only
// when an eligible item exists, so callers preset it.
// Elements: IfUsed 1 and a model, measured to the Centroid.
int GetElementIDNearCoord(double x, double y, double z, int32_t* id);
// Nodes with at least one neighbour element (NeighborElemCount above 0), measured to the
// current Coord.
int GetNodeIDNearCoord(double x, double y, double z, int32_t* id);
// Active springs with a model, measured to the point Shrunken_Ratio of the way from the own
// node to the own face's centroid.
int GetSpringIDNearCoord(double x, double y, double z, int32_t* id);
// The 1-based index of the nearest face (by face centroid) of the element at 1-based position
// element of Elem_Vector. -1 with *face untouched when the model has no element, or when that
// position names no element, a dead one or one without a model.
int GetFaceIDNearCoord(int32_t element, double x, double y, double z, int32_t* face);

// *ids becomes the ids of the elements with a model registered in the grid cells around the
// box, each once, in the order found. Returns 0.
int Stoneva_GetPotentialElem(const double lower[3], const double upper[3], std::vector<int32_t>* ids);
// Appends the ids of the elements registered in cell (i, j, k), each index clamped into the
// grid; nothing while the grid or the model is empty. Returns 0.
int Stoneva_GetElemIdInCell(int32_t i, int32_t j, int32_t k, std::vector<int32_t>* ids);
// Re-registers every element in the grid by Contact_Search_Method. Returns 0.
int Stoneva_ResetElemCell();
// The grid's corners and cell counts. Returns 0.
int Stoneva_GetCellInfo(double lower[3], double upper[3], int32_t cells[3]);
// The cell holding the point, clamped into the grid: per axis (x - lower) / (upper - lower)
// times (cells - 1), truncated; 0 on an axis that is flat or has no cells. Returns 0.
int Stoneva_GetCellIDNearCoord(double x, double y, double z, int32_t cell[3]);

}  // extern "C"
