// Constitutive-model assignment: the model setters choose live elements by a selection and
// give each the model code through Set_Element_Model, which excavates an element (code 0:
// its weight and volume leave its nodes, its stress and failure history are cleared) or
// re-activates it (its weight and volume come back).
//
// Everything here runs on the engine thread between solves and works on the global element
// list in list order. The setters store any code they are given; the script binding refuses
// names outside the model list.
#pragma once

#include <cstdint>
#include <vector>

struct BlockElement;

// Gives one live element a model code (an element that is not live is left alone). Switching a modelled
// element to 0 withdraws its share from its nodes; switching a null element to a non-zero code puts it back.
// A re-activation that follows its excavation with the element's density and gravity unchanged, and with the
// node sums not changed by anything else in between, gives the nodes back their gravity force and volume bit
// for bit (nested excavations unwind the same way). Any other change of code only stores the code.
void Set_Element_Model(BlockElement* elem, int32_t code);

// The live elements, in list order, whose Centroid lies inside the x-y polygon of the named
// table (its points in order, the last joined to the first): a ray of random slope from the
// centroid crosses an odd number of edges. Only centroids within the bounding rectangle of the
// points are tested. Seeds the kernel generator from the clock. False, after the message box,
// when no table has the name (exact, case-sensitive). Shared with the group setter by table.
bool Point_In_Table_Polygon(const char* tableName, std::vector<BlockElement*>& inside);

// Forgets the excavation records (clear-all and the reset to load values).
void Forget_Excavation_Records();

extern "C" {

// Every live element.
void model_1(int32_t code);
// Live elements with groupLow <= Group <= groupUp.
void model_2(int32_t groupLow, int32_t groupUp, int32_t code);
// Live elements of one group.
void model_3(int32_t group, int32_t code);
// Live elements whose Centroid lies in the closed box. Returns 0.
int model_4(int32_t code, double x0, double x1, double y0, double y1, double z0, double z1);
// Live elements whose Centroid lies in the hollow cylinder around the axis (x0, y0, z0) -
// (x1, y1, z1) with inner radius min(rad1, rad2) and outer radius rad2.
void model_5(int32_t code, double x0, double y0, double z0, double x1, double y1, double z1, double rad1,
             double rad2);
// Live elements of the group range that the plane through origin with this normal cuts: at
// least one node (current coordinates) on each side, a node on the plane counting on both.
void model_6(const double normal[3], const double origin[3], int32_t groupLow, int32_t groupUp, int32_t code);
// Live elements of the group range whose Centroid lies in the box given as {low, up} pairs.
// Returns 0.
int model_by_Group_Coord(int32_t code, int32_t groupLow, int32_t groupUp, const double xRange[2],
                         const double yRange[2], const double zRange[2]);

// Live elements inside the named table's polygon. Returns 0, or -1 when no table has the name.
int model_Table(const char* tableName, int32_t code);

}  // extern "C"
