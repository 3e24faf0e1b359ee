// Element matrices of the linear triangle and tetrahedron (closed forms, no allocation, safe in the
// parallel element loops), of the four-node quadrilateral and eight-node hexahedron by 2x2(x2) Gauss
// points, the strain of a linear tetrahedron and the isotropic elastic stress. Outputs are flat
// row-major arrays; degrees of freedom run node by node, x, y (, z) within a node. Degenerate
// elements are not tested for: zero areas or volumes give non-numbers.
// Isotropic D over (xx, yy, zz, xy, yz, zx) with engineering shear: lambda + 2G on the first three
// diagonal places, lambda between them, G on the last three diagonal places.
#pragma once

// 6x6 plane-stress stiffness of the constant-strain triangle, unit thickness, from the x and y of the
// three points. For plane strain pass nu / (1 - nu) and E / (1 - nu^2).
void Tri3_Stiffness_Matrix(double* out, const double* P0, const double* P1, const double* P2, double nu,
                           double E);

// 12x12 stiffness of the linear tetrahedron, V B^T D B with the signed volume V of the node order:
// a negative order flips the sign of every entry, so pass the nodes in positive order.
void Tet4_Stiffness_Matrix(double* out, double x1, double y1, double z1, double x2, double y2, double z2,
                           double x3, double y3, double z3, double x4, double y4, double z4, double nu,
                           double E);

// 4x4 M_ij = integral of Ni Nj over the quadrilateral; corners = x1, y1, ..., x4, y4 mapping to
// (-1, -1), (1, -1), (1, 1), (-1, 1).
void Quad4_Mass_Matrix_Gauss2x2(const double* corners, double* out);

// Hexahedron nodes (x, y, z each) with natural coordinates 1 (-1,-1,-1), 2 (1,-1,-1), 3 (1,-1,1),
// 4 (-1,-1,1), 5 (-1,1,-1), 6 (1,1,-1), 7 (1,1,1), 8 (-1,1,1): nodes 1-4 on eta = -1, 5-8 on eta = 1.
// 24x24 isotropic elastic stiffness.
void Hex8_Stiffness_Matrix_Gauss2x2x2(const double* coords, double E, double nu, double* out);
// 24x24 consistent mass matrix; entries coupling different directions are 0.
void Hex8_Mass_Matrix_Gauss2x2x2(const double* coords, double rho, double* out);

// Strain (xx, yy, zz, xy, yz, zx; shear as tensor components, half the engineering shear) of the
// linear displacement field through four nodes' displacements.
void Tet4_Strain_From_Displacements(const double* coords, const double* displacements, double* strain);

// stress = D strain; the shear components are multiplied by G, so they are taken as engineering
// shear strains.
void Iso_Elastic_Stress_From_Strain(const double* strain, double E, double nu, double* stress);

// Builds the stiffness matrix of every sub-cell of every live element from the element's Young and
// Poisson and the nodes' current coordinates, replacing the one stored before: 6x6 plane-strain
// triangles below type 5, 12x12 tetrahedra otherwise; vertices in the order of the sub-cell's
// first face (triangles: its two nodes, then the opposite one; tetrahedra: its three nodes
// reversed, then the opposite one). Engine thread, between runs.
extern "C" void Cal_Element_StiffnessMatrix();
