// Single-element force probes: the nodal forces of one element for a displacement block the
// caller gives (x, y, z of each element node in node order, 24 values), by a linear elastic
// finite-volume kernel or by the sub-cells' stored stiffness matrices (Cal_Element_StiffnessMatrix).
// Both add into the nodes' InternalForce as the force pass does. Engine thread.
#pragma once

struct BlockElement;

// Finite-volume kernels: strain of the given displacements, isotropic elastic stress on it (the
// element's model is not consulted), forces on the faces. Return 0.
int Elem_Force_FVM_Tri(BlockElement* elem, const double* disp);
int Elem_Force_FVM_Tet(BlockElement* elem, const double* disp);
int Elem_Force_FVM_Whole(BlockElement* elem, const double* disp);
// Stored matrix times the displacements of its vertices, per sub-cell; a sub-cell without a
// matrix adds nothing.
void Elem_Force_StiffMatrix_Tri(BlockElement* elem, const double* disp);
void Elem_Force_StiffMatrix_Tet(BlockElement* elem, const double* disp);

extern "C" {
// id is the 1-based position in Elem_Vector: -1 outside it, else 0. A dead or rigid element is
// left alone; with model 0 the FVM probe zeroes its strains and stresses and the matrix probe
// leaves it alone.
int Stoneva_CalEachElemForceByFVM(int id, const double* disp);
int Stoneva_CalEachElemForceByStiffMatrix(int id, const double* disp);
}
