// Node motion of the block mechanics: one explicit step with local damping, the solid
// unbalance ratio and divergence stop; the node bounding box; and the switch of one element
// between no model and a model with the update of its nodes.
#pragma once

#include <cstdint>
#include <vector>

struct BlockElement;
struct BlockNode;

// Moves every node by one step (after the free-field force equalisation) and writes
// Solid_Unbal_Ratio; a diverging ratio shows the divergence message and sets Stop_Cal and
// Cal_Converge_State -1; with Auto_Creep_Time the time step is halved or doubled. The node
// loop runs on the workers above Node_Motion_Parallel_Min nodes.
void Cal_Node_Movement();
inline constexpr long Node_Motion_Parallel_Min = 2048;

// The stiffness sum of a node whose sum was never built (elements given moduli directly): the
// shares (K + 4/3 G) / h^2 x node weight of its live modelled elements.
double Node_Stiffness_From_Elements(const BlockNode* n);

// Each live modelled element's share (K + 4/3 G) / h^2 before its node weight, formed once for a
// pass over many nodes (one critical height an element, not one for each of its nodes' elements).
// Found by the element's Id; an element that its Id does not find forms its own share.
struct Elem_Stiffness_Shares {
    std::vector<const BlockElement*> Elems;  // Elem_List, in order
    std::vector<double> Shares;              // of Elems[i]; 0 where the sum skips the element
    std::vector<int32_t> Slot_By_Id;         // Id -> i, -1 where no element has the Id
    // The share of a live modelled element.
    double Of(const BlockElement* e) const;
};
// Forms the shares of Elem_List on the team.
void Form_Elem_Stiffness_Shares(Elem_Stiffness_Shares& shares);
// Node_Stiffness_From_Elements, the same sum in the same order, from the shares formed.
double Node_Stiffness_From_Shares(const BlockNode* n, const Elem_Stiffness_Shares& shares);

// Replaces the InternalForce of the tied nodes of one free-field column element by their mean:
// quadrilateral (0,3) (1,2); wedge (0,3) (1,4) (2,5); hexahedron (0,4) (1,5) (2,6) (3,7), or
// with fourNode {0,1,4,5} and {2,3,6,7}. Other types are left alone.
void FreeField_Column_Equalize_Forces(BlockElement* column, bool fourNode);

// When Bounding_Box is on, sets Node_Bound_Box_Min / _Max from every node (Coord0) and the
// other modules' points, widened by Bounding_Box_Scale times the diagonal. Returns 0.
int Set_Node_Bounding_Box();

// Switches the element's Model to modelCode and adds or removes its share in its nodes.
void Elem_Add_Mass_And_Gravity_To_Nodes(int32_t modelCode, BlockElement* elem);

// Other modules' parts are hooks of the registry: the boundary conditions' walk over their
// free-field columns (FreeField_Equalize_All_Columns, calls the routine above), the extension of
// the node bounding box by particles, rigid-face vertices and bar nodes (BoundingBox_Extend_By_*)
// and switching the fracture-seepage element laid on a face on or off with its element
// (FracSeepage_Set_Face_Element_Used), and the reset of a spring's contact and damage state when
// its element loses its model (Spring_Reset_Contact_And_Damage).
