// The explicit return of the kernel library to its load state. dlclose may not unload the
// library, so the document close calls this in place of an unload.
#pragma once

// Frees every record (clear-all), returns every module and setting to its load values and
// forgets the host binding: afterwards the kernel is as just loaded and unbound. Engine thread
// only, never while a cycle loop runs.
extern "C" void Kelmor_ResetToLoadState();
