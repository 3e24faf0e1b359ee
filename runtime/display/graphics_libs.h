// The picture and image libraries (OpenGL, GLU, GLEW, EGL, libjpeg, libtiff) are not linked: the
// first operation that draws or writes an image loads what it needs by soname, local to this
// library, and fills the tables of gl_api.h and image_api.h. A process that draws nothing (a
// console script without pictures) never maps them.
#pragma once

#include <string>

enum class GraphicsLibs {
    Gl,    // OpenGL, GLU and GLEW
    Egl,   // EGL, for the offscreen view
    Jpeg,  // libjpeg
    Tiff,  // libtiff
};

// Loads the libraries of `which` and finds the functions called here, once for the process (any
// thread; a later call answers at once). False when a library cannot be loaded or lacks one of
// the functions: *error (when given) then holds the message in the host's language, the tables
// stay as they were, and a later call tries again.
bool LoadGraphicsLibs(GraphicsLibs which, std::string* error = nullptr);
