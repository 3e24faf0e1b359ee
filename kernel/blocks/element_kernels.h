// Nodal forces of one element for a displacement field that the caller gives (three doubles
// per element node, local node order), added to the nodes' InternalForce as the force pass
// adds its own: by a finite-volume kernel (an isotropic elastic stress from the total strain of
// the displacements, integrated over the faces; the element's model is not consulted) or by
// the stored sub-cell stiffness matrices of Cal_Element_StiffnessMatrix. The per-cycle force
// pass never uses them. Engine thread; they allocate nothing.
#pragma once

struct BlockElement;

// FVM over triangular or tetrahedral sub-cells: the sub-cells' strain and stress, the element's
// means and DeltStrain, the node forces times ForceFactor. Return 0.
int Elem_Force_FVM_Tri(BlockElement* elem, const double* disp);
int Elem_Force_FVM_Tet(BlockElement* elem, const double* disp);
// FVM over the whole element's faces: its DeltStrain, Strain and Stress and the node forces.
int Elem_Force_FVM_Whole(BlockElement* elem, const double* disp);

// f = K u of every sub-cell with a stored matrix, over SubCellSets; no strain or stress.
void Elem_Force_StiffMatrix_Tri(BlockElement* elem, const double* disp);
void Elem_Force_StiffMatrix_Tet(BlockElement* elem, const double* disp);

extern "C" {
// The element at 1-based position id of Elem_Vector: -1 when id is outside the vector, else 0.
// A live, non-rigid element of model 0 has its strain and stress cleared; any other model
// renews its geometry under large displacement, runs the FVM kernel of Solid_Cal_Mode and the
// out-of-range test.
int Stoneva_CalEachElemForceByFVM(int id, const double* disp);
// As above for a live, non-rigid element with a model: the stiffness-matrix force only.
int Stoneva_CalEachElemForceByStiffMatrix(int id, const double* disp);
}
