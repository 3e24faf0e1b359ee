// Single values of nodes, elements, element faces and interface springs, read and written by
// name, and the fast node interface for coupling programs. Items are 1-based positions in
// Node_Vector, Elem_Vector and Spring_Vector; components are 1-based. Value names are matched
// in full (case-sensitive); a name outside a vocabulary, an item or a component out of range
// shows a message box and returns -1 with nothing changed. Everything runs on the engine thread
// between calculation cycles.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/core/value_names.h"

struct BlockElement;

extern "C" {

int GetNodeValue(int64_t node, const char* name, int32_t comp, double* out);
int SetNodeValue(int64_t node, const char* name, int32_t comp, double value);
int GetElementValue(int64_t element, const char* name, int32_t comp, double* out);
// Material setters renew the element's share in its nodes' mass and stiffness sums; `Model`
// goes through the model assignment.
int SetElementValue(int64_t element, const char* name, int32_t comp, double value);
int GetElementFaceValue(int64_t element, int32_t face, const char* name, int32_t comp, double* out);
int GetSpringValue(int64_t spring, const char* name, int32_t comp, double* out);
int SetSpringValue(int64_t spring, const char* name, int32_t comp, double value);

// Node fields by index 1 to 25 (Displace ... DeltStrain). The getter resizes out to the field's
// size and fills it; the setter stores values only when their count is the field's size. A node
// or index out of range changes nothing. Both return 0.
int Stoneva_GetNodeValueFast(int32_t node, uint32_t index, std::vector<double>& out);
int Stoneva_SetNodeValueFast(int32_t node, uint32_t index, std::vector<double> values);
// No element fields are exposed: both do nothing and return 0.
int Stoneva_GetElemValueFast();
int Stoneva_SetElemValueFast(int32_t unused1, int32_t unused2, std::vector<double> values);

}  // extern "C"

std::vector<ValueNameInfo> Node_Value_Names();
std::vector<ValueNameInfo> Elem_Value_Names();
std::vector<ValueNameInfo> Face_Value_Names();
std::vector<ValueNameInfo> Spring_Value_Names();

// Takes one element's share out of its nodes' Mass and VMass with the old density, bulk and
// shear (when all three are above 0) and puts it back with the current ones (when all three
// are above 0, also setting each node's GravityForce to Gravity times its Mass). The stiffness
// share is divided by the square of the element's smallest node-to-opposite-face distance.
void Elem_Update_Node_Mass_Stiffness(BlockElement* elem, double oldDensity, double oldBulk, double oldShear);

// Statistical rock-mass parameter c (1..39) of the element at 0-based position index of
// Elem_Vector: the hook StaRock_Element_Param of the statistical rock-mass model; false when the
// element has no record.
