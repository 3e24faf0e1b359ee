// What the view needs beyond OpenGL 1.1, loaded through GLEW (kept in its own source file: glew.h
// must come before every other GL header). Call with a context current.
#pragma once

#include "runtime/document/display_records.h"

// Loads the entry points; true when the ones used here are present (not glewInit's code, which
// is 4 under EGL although the functions load).
bool LoadGlExtensions();
// The point-sprite program; 0 when it cannot be linked ("Failed to link program:\n%s\n" printed).
unsigned CreateShaderProgram(const char* vertexText, const char* fragmentText);
unsigned CreateSpriteProgram();
// Draws the particles as lit discs with the colours of m_pRGB (rgba false) or m_pRGBA.
void DrawPointSprites(const CPointSpriteBuffer& buffer, unsigned program, bool rgba);

// A framebuffer with colour and depth render buffers of the given size, bound for drawing and
// reading; false when it cannot be made.
struct CGlFramebuffer {
    unsigned fbo = 0, colour = 0, depth = 0;
    int width = 0, height = 0;
    bool Create(int w, int h);
    void Bind() const;
    void Destroy();
};
