// Particle-block contact records, held in three lists of each particle (face, node, edge).
// The searches of pb_contacts append them, its renewals remove them and its force passes update
// them. They name block elements and nodes by id (Elem_Id_Vector, Node_Vector position id - 1)
// and are valid for the block arrays of one generation (Block_Arrays_Generation): the passes
// drop every list when the arrays were rebuilt since the contacts were made.
#pragma once

#include <cstdint>

// A particle centre projecting onto an outer face of an element.
struct PBContact {
    double GlobalForce[3] = {0, 0, 0};     // elastic force on the particle, global axes, no damping
    int32_t NeighbourID = 0;               // the element's id
    int32_t NeighbourFaceID = 0;           // the face's index in the element's face table, from 0
    double WeightValue[4] = {0, 0, 0, 0};  // weights of the contact point on the face nodes
    int32_t FailType = 0;                  // 0 intact, 1 tension, 2 shear
    uint8_t IfIniContact = 0;              // 1: bonded initial contact
    int32_t InitialFailureType = 0;
    int32_t InitialFailureIter = -1;
    double GlobalDisp[3] = {0, 0, 0};  // accumulated relative displacement, global axes
    // The overlap a particle made from a block was found in: its rest overlap, from which the
    // normal force counts (0 for every other particle).
    double RestOverlap = 0.0;
};

// A particle reaching a corner node.
struct PBNContact {
    double GlobalForce[3] = {0, 0, 0};
    double LocalCoordSystem[9] = {};  // rows t1, t2, n; n from the node to the particle centre
    int32_t Node = 0;                 // the node's id
};

// A sphere reaching an edge of an outer face.
struct PBEContact {
    double GlobalForce[3] = {0, 0, 0};
    double LocalCoordSystem[9] = {};  // third row: from the edge line to the particle centre
    double WeightValue[2] = {0, 0};   // weights of NodeA and NodeB, summing to 1
    int32_t NodeA = 0;                // node ids, in the face's node order
    int32_t NodeB = 0;
};
