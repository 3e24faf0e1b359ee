// Lost output: a result file that could not be written. The flag lives in the shared runtime,
// one for kernel, document and console; the console ends with status 2 when it is set. Each
// file is reported once. Safe from any thread.
#pragma once

#include <string>

namespace tovrix {

// Records that output to `path` was lost. True the first time for this path: the caller then
// shows its message naming the file and the reason; later failures stay quiet.
bool NoteLostOutput(const std::string& path);

// True once any output was lost in this process.
bool OutputWasLost();

}  // namespace tovrix
