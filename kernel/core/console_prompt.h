// Console prompt of the kernel's stand-alone runs.
#pragma once

// Prints "If continue, please press keyword: y\n" on standard output, then reads standard input up to
// and including the first 'y', or to its end.
void Wait_For_Key_Y();
