// Node gravity forces from the node masses and the Gravity setting.
#pragma once

extern "C" {

// For every node: IfApplyForce = 1, GravityForce = m Gravity with m the node Mass (plus the pore
// water NodeVolume x density x porosity x saturation while Config_PoreSeepage is on); nodes
// without an element get 0. Replaces, never adds, so it can be called again after a change.
void Apply_Gravity();

}  // extern "C"
