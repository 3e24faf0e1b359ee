// The reader of the older layout of the model file (the writer is ZOzi::OutputModelV, whose
// files this reader does not read).
#pragma once

#include <istream>

namespace DemV {

class ZOzi;
class CStreamIn;
class CCalcStage;

// Reads a model file of the older layout into the model: materials, nodes, hexahedra,
// tetrahedra and wedges, node groups, contacts, spring-force groups and stages. 0 read; 101 for
// a file that is cut short, asks for a count width of 8, holds another element type or names a
// node, element, contact or pair it does not hold; the model is then unchanged.
int InputModelV(ZOzi& model, std::istream& in);

// One stage record of the model stream.
bool ReadStageRecord(CStreamIn& in, CCalcStage& stage);

}  // namespace DemV
