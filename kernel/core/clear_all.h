// Clear-all: returns the kernel to an empty model without unloading the library.
#pragma once

// Runs the steps of clear-all in their fixed order (kelmor::ClearSlot): frees every element,
// node and spring, empties the module containers, unloads the user-law library, closes the
// result stream and resets the settings. The host binding and the output mode stay. Engine
// thread only, never while a cycle loop runs. Returns 0.
extern "C" int delete_all_dynamic_memory();
