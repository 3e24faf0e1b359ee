// The height of one block element and what follows from it: its critical time step, which the time
// step, the creep laws and the scaling read, and its stiffness share in the nodes' virtual masses.
#pragma once

#include <cstdint>
#include <memory>

struct BlockElement;

// The element height of the time step: the smallest distance from a node of the element
// (current coordinates) to the plane of a face that does not contain that node; 1e20 for an
// element without nodes.
double Elem_Critical_Height(const BlockElement* elem);

// The largest modulus of the element's law: the P-wave modulus 4/3 Shear + Bulk, the intact one
// for the damage laws (which step on the intact moduli), and a bound of the largest eigenvalue of
// the tensor of the transversely isotropic laws (models 8 and 13, from their material).
double Elem_Step_Modulus(const BlockElement* elem);

// Critical step of one element: h / sqrt(Elem_Step_Modulus / Density); not a number when the
// density or the modulus is not above 0 (unset material, or an element of no mass).
double Elem_Critical_Step(const BlockElement* elem);
// The same for the element's height given (Elem_Critical_Height, formed earlier).
double Elem_Critical_Step_At(const BlockElement* elem, double height);

// The stiffness share (4/3 Shear + Bulk) / h^2 of the element's current moduli.
double Elem_Stiffness_Per_Volume(const BlockElement* elem, double height);

// Row sums of the absolute entries of the element's elastic stiffness K (the operator of the
// force pass in Solid_Cal_Mode: each sub-cell's or the whole element's constant strain, times
// ForceFactor, with the tensor of the element's law) for the rows of local node `local`:
// rows[a] = sum over j, b of |K(local a, j b)|, leaving out the columns of fixed velocities (no
// unknown there). By Gershgorin these bound the element's share of the largest eigenvalue of the
// nodes' system. False (rows untouched) for an element without valid moduli.
bool Elem_Stiffness_Row_Sums(const BlockElement* elem, int32_t local, double rows[3]);

// The stiffness of the element shapes one caller formed lately (see Elem_Stiffness_Node_Row_Sums):
// one for each thread that forms row sums, never shared.
struct RowSumMemo;
struct RowSumMemoDeleter {
    void operator()(RowSumMemo* memo) const;
};
using RowSumMemoPtr = std::unique_ptr<RowSumMemo, RowSumMemoDeleter>;
RowSumMemoPtr Make_Row_Sum_Memo();

// The same for every local node at once (rows[i] those of node i, Max_Elem_Vertex entries), the
// element's geometry formed once: the same bits as Elem_Stiffness_Row_Sums node by node. With a
// memo, an element whose stiffness is formed from the very same inputs (edges, nodes and law, bit
// for bit) as one of the last few takes it from the memo: the elements of a structured mesh.
bool Elem_Stiffness_Node_Row_Sums(const BlockElement* elem, double rows[][3], RowSumMemo* memo = nullptr);
