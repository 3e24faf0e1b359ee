// Transversely isotropic elasticity of models 8 (TransIso) and 13 (TransJoint): the elastic
// increment in the material frame (rows t1, t2, n; the local z axis is the axis of symmetry),
// E1 and nu1 in the plane of isotropy, E2 and nu2 along the axis.
#pragma once

// The local stiffness constants.
struct TransIsoStiffness {
    double C11, C12, C13, C33, G12, G13;
};
TransIsoStiffness TransIso_Stiffness(double e1, double nu1, double e2, double nu2);

// One step: dsig = the increment of de in the frame, rotated back, plus the rotation terms of
// L on the stress before the step when largeDisplace; strain += de; stress += dsig.
void TransIso_Stress_Law(const TransIsoStiffness& c, const double frame[9], const double L[9],
                         const double de[6], double dsig[6], double strain[6], double stress[6],
                         bool largeDisplace);
