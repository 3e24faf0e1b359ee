// Plot requests: one named quantity of the kernel's model written into the host's universal
// plot variable, one value per node slot of the host elements of its plot type, and committed
// as a result step. Engine thread only.
#pragma once

#include <string>

// 0 when a step was committed; -1 after a message when the type, the quantity or a boundary
// number is refused (records written before a refusal keep their new values).
int Plot_Info_To_Host(std::string type, std::string name, int component);
