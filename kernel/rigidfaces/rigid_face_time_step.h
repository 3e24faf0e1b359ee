// What the contacts of blocks with rigid faces add at block nodes for the time step.
#pragma once

class NodeStepSums;

// The stiffness and dashpots of the spring, vertex and edge contacts with rigid faces, by
// Block_Rdface_Contact_Scheme; the module's TimeStep_RigidFace_Node_Sums hook.
void RigidFace_Node_Step_Sums(NodeStepSums& sums);
