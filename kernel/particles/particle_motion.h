// Particle motion: explicit central differences with local damping, the unbalance ratio, the
// divergence stop and the travel since the last contact search. One static parallel loop; each
// iteration writes its own particle, the sums are a reduction.
#pragma once

extern "C" {
// Translation only.
void DEM_Cal_Movement();
// Translation and rotation.
void DEM_Cal_Movement_Rotation();
}
