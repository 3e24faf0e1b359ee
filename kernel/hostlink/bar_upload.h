// The bars made since the last mesh upload, appended to the host model (hook Append_Bars_To_Host).
// Engine thread only.
#pragma once

// Appends the bar nodes and segments the host model lacks when nothing follows the bar run
// (no links, fracture flags, particles or gas cells, no results published since the upload) and
// their groups are known; asks for the model view's rebuild at the end of the command. Else
// the whole upload (Set_Mesh_To_Host). 0 done or not bound, -1 refused.
int Append_Bars_To_Host();
