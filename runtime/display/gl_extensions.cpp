/*
 * Draws particles as lit discs with a GLSL point-sprite program and manages an offscreen
 * framebuffer. LoadGlExtensions has to run first, because the rest calls through pointers that it
 * fills; several functions test one such pointer and back out or skip a step when it is null. The
 * handle from CreateSpriteProgram goes to DrawPointSprites on each draw. The framebuffer keeps its
 * GL names in its fields with 0 for none, so Destroy can clean up a half-built object, and Create
 * relies on that when it fails.
 */
#include "runtime/display/gl_extensions.h"

#include <cstdio>

#include "runtime/display/gl_api.h"
#include "runtime/display/graphics_libs.h"

namespace {

// The particle's size arrives in the x of its texture coordinate and acts as a radius under an
// orthographic projection. With size 0.5, a viewport 800 wide and a matrix entry of 0.1 the sprite
// is 40 pixels across, which is also what a length of 1.0 covers. There is no division by w, so
// distance does not shrink it.
const char* const kSpriteVertex =
    "uniform float pointRadius;\n"
    "uniform float pointScale;\n"
    "uniform float densityScale;\n"
    "uniform float densityOffset;\n"
    "void main()\n"
    "{\n"
    "    gl_PointSize = gl_MultiTexCoord0.x * pointScale * gl_ProjectionMatrix[0][0];\n"
    "    gl_Position = gl_ModelViewProjectionMatrix * vec4(gl_Vertex.xyz, 1.0);\n"
    "    gl_FrontColor = gl_Color;\n"
    "}\n";

// Rebuilds a sphere normal from the position inside the sprite. The centre (0.5, 0.5) maps to (0,
// 0), giving N.z = 1; the corner (0, 0) maps to (-1, 1), whose squared length 2 is discarded. The
// discard also keeps the square root's argument from going negative.
const char* const kSpriteFragment =
    "void main()\n"
    "{\n"
    "    const vec3 lightDir = vec3(-0.192450089729875, 0.96225044864937627, 0.192450089729875);\n"
    "    vec3 N;\n"
    "    N.xy = gl_TexCoord[0].xy * vec2(2.0, -2.0) + vec2(-1.0, 1.0);\n"
    "    float mag = dot(N.xy, N.xy);\n"
    "    if (mag > 1.0) discard;\n"
    "    N.z = sqrt(1.0 - mag);\n"
    "    float diffuse = max(0.0, dot(lightDir, N)) + 0.3;\n"
    "    gl_FragColor = gl_Color * diffuse;\n"
    "}\n";

}  // namespace

bool LoadGlExtensions() {
    if (!LoadGraphicsLibs(GraphicsLibs::Gl)) return false;
    // Must be set before glewInit: it makes GLEW look up entry points even when the driver does
    // not advertise them.
    glewExperimental = GL_TRUE;
    glewInit();
    return glCreateShader && glShaderSource && glCompileShader && glCreateProgram && glAttachShader &&
           glLinkProgram && glGetProgramiv && glUseProgram && glGetUniformLocation && glUniform1f &&
           glGenFramebuffers && glBindFramebuffer && glGenRenderbuffers && glRenderbufferStorage &&
           glFramebufferRenderbuffer && glCheckFramebufferStatus;
}

unsigned CreateShaderProgram(const char* vertexText, const char* fragmentText) {
    if (!glCreateShader) return 0;
    const GLuint vs = glCreateShader(GL_VERTEX_SHADER);
    const GLuint fs = glCreateShader(GL_FRAGMENT_SHADER);
    glShaderSource(vs, 1, &vertexText, nullptr);
    glShaderSource(fs, 1, &fragmentText, nullptr);
    // Compile results are not read one by one: a shader that failed to compile makes the link fail
    // too, so the link status below covers both.
    glCompileShader(vs);
    glCompileShader(fs);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        // The log is cut to 255 characters plus the terminator.
        char log[256] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        std::printf("Failed to link program:\n%s\n", log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

unsigned CreateSpriteProgram() {
    return CreateShaderProgram(kSpriteVertex, kSpriteFragment);
}

void DrawPointSprites(const CPointSpriteBuffer& b, unsigned program, bool rgba) {
    if (b.m_nCount <= 0) return;
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_POINT_SPRITE);
    // Replaces the texture coordinate across each sprite with 0 to 1 for the fragment shader. The
    // vertex shader still reads the size from the coordinate array.
    glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_TRUE);
    // Without this GL ignores the gl_PointSize that the vertex shader writes.
    glEnable(GL_VERTEX_PROGRAM_POINT_SIZE);
    if (glUseProgram) glUseProgram(program);
    glVertexPointer(3, GL_FLOAT, 0, b.m_pPositions.get());
    if (rgba)
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, b.m_pRGBA.get());
    else
        glColorPointer(3, GL_UNSIGNED_BYTE, 0, b.m_pRGB.get());
    glTexCoordPointer(1, GL_FLOAT, 0, b.m_pSizes.get());
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // glUniform1f acts on the program in use, so this has to follow glUseProgram. Element 2 of the
    // viewport is its width in pixels.
    if (program && glGetUniformLocation)
        glUniform1f(glGetUniformLocation(program, "pointScale"), static_cast<float>(viewport[2]));
    glDrawArrays(GL_POINTS, 0, b.m_nCount);
    if (glUseProgram) glUseProgram(0);
}

// Any earlier buffers are released first, so calling this again resizes the framebuffer, and a
// refused size leaves it empty.
bool CGlFramebuffer::Create(int w, int h) {
    Destroy();
    if (w <= 0 || h <= 0 || !glGenFramebuffers) return false;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Destroy();
        return false;
    }
    // Stored only after the completeness check, so a non-zero size means a usable framebuffer.
    width = w;
    height = h;
    Bind();
    return true;
}

// Needs a successful Create: with fbo 0 this binds the default framebuffer, which has no
// GL_COLOR_ATTACHMENT0.
void CGlFramebuffer::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
}

void CGlFramebuffer::Destroy() {
    // The pointer is null until GLEW is loaded, and no GL names can exist before that.
    if (!glDeleteFramebuffers) return;
    if (fbo) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (depth) glDeleteRenderbuffers(1, &depth);
    if (colour) glDeleteRenderbuffers(1, &colour);
    if (fbo) glDeleteFramebuffers(1, &fbo);
    // Zeroing the names makes a second Destroy harmless.
    fbo = colour = depth = 0;
    width = height = 0;
}
