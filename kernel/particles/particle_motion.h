// Particle motion: explicit central differences with local damping, the unbalance ratio, the
// divergence stop and the travel since the last contact search. The motion has diverged when
// the ratio is not finite or above 1e30, or when a particle free to move went farther than its
// radius in one step that is above the particles' stable step: a run on a stable step never
// does that, and contacts are lost beyond it. One static parallel loop; each
// iteration writes its own particle, the sums are a reduction.
#pragma once

// A solve reports the divergence of its particles once: the pre-check of every solve resets it.
void Particle_Divergence_Reset();

extern "C" {
// Translation only.
void DEM_Cal_Movement();
// Translation and rotation.
void DEM_Cal_Movement_Rotation();
// Translation in one serial pass in particle order, driven by InternalForce alone taken with its
// own sign (Gravity and AppliedForce only enter the external sum) over the (virtual) mass; the
// ratio is U / max(E, 1e-6). InternalForceShow and the moments are left alone; no step calls
// it. 0, or after a divergence (the stop of the parallel update) the answer of its message box.
int DEM_Cal_Movement_Serial();
}
