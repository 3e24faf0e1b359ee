// The blocks module's blocks of the state dump: every node in Node_List order, then every live
// element in Elem_List order, at the field widths of the dump layout.
#pragma once

#include <cstdint>

struct BlockElement;

// Bytes of one node under the pore-seepage and heat switches, and of one live element.
uint64_t Node_Dump_Bytes(bool pore, bool heat);
uint64_t Element_Dump_Bytes(const BlockElement* elem);
// Bytes of one node's working values (the trailer's share) under the same switches.
uint64_t Node_Working_Bytes(bool pore, bool heat);
