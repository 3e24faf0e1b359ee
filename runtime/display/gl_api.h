// The OpenGL, GLU, GLEW and EGL functions of the display, called through tables that
// LoadGraphicsLibs fills (runtime/display/graphics_libs.h): the libraries are not linked, so that
// a process that draws nothing never loads them. Include this header in place of the GL, GLU,
// GLEW and EGL headers. Before the libraries are loaded a GL, GLU or EGL call does nothing and
// returns zero, and GLEW's entry points read null, as without a context. A GL function that is
// not listed here is left undefined, which the link refuses.
#pragma once

// GLEW's extension entry points are read from the library's own variables.
#define GLEW_GET_FUN(x) (*korvan_graphics::glew.x)
#include <GL/glew.h>
// glew.h first.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/glu.h>

#include <type_traits>

// clang-format off
#define KORVAN_GL_FUNCTIONS(X) \
    X(glBegin) X(glBindTexture) X(glBitmap) X(glBlendFunc) X(glCallLists) X(glClear) X(glClearColor) \
    X(glColor3f) X(glColor3ub) X(glColor4d) X(glColor4ub) X(glColorMask) X(glColorPointer) \
    X(glCullFace) X(glDepthFunc) X(glDepthMask) X(glDisable) X(glDisableClientState) X(glDrawArrays) \
    X(glDrawBuffer) X(glDrawPixels) X(glEnable) X(glEnableClientState) X(glEnd) X(glEndList) \
    X(glGenLists) X(glGenTextures) X(glGetDoublev) X(glGetError) X(glGetFloatv) X(glGetIntegerv) \
    X(glGetString) X(glHint) X(glIsEnabled) X(glLightModeli) X(glLightfv) X(glLineWidth) \
    X(glListBase) X(glLoadIdentity) X(glMaterialfv) X(glMatrixMode) X(glMultMatrixf) X(glNewList) \
    X(glNormalPointer) X(glOrtho) X(glPixelStorei) X(glPointSize) X(glPolygonMode) \
    X(glPolygonOffset) X(glPopAttrib) X(glPopMatrix) X(glPushAttrib) X(glPushMatrix) \
    X(glRasterPos2d) X(glRasterPos3d) X(glReadBuffer) X(glReadPixels) X(glRotated) X(glScaled) \
    X(glTexCoord1d) X(glTexCoordPointer) X(glTexEnvi) X(glTexImage1D) X(glTexParameteri) \
    X(glTranslated) X(glVertex2d) X(glVertexPointer) X(glViewport)
#define KORVAN_GLU_FUNCTIONS(X) \
    X(gluErrorString) X(gluUnProject)
#define KORVAN_EGL_FUNCTIONS(X) \
    X(eglBindAPI) X(eglChooseConfig) X(eglCreateContext) X(eglDestroyContext) X(eglGetProcAddress) \
    X(eglInitialize) X(eglMakeCurrent) X(eglReleaseThread) X(eglTerminate)
#define KORVAN_GLEW_POINTERS(X) \
    X(__glewAttachShader) X(__glewBindFramebuffer) X(__glewBindRenderbuffer) \
    X(__glewCheckFramebufferStatus) X(__glewCompileShader) X(__glewCreateProgram) \
    X(__glewCreateShader) X(__glewDeleteFramebuffers) X(__glewDeleteProgram) \
    X(__glewDeleteRenderbuffers) X(__glewFramebufferRenderbuffer) X(__glewGenFramebuffers) \
    X(__glewGenRenderbuffers) X(__glewGetProgramInfoLog) X(__glewGetProgramiv) \
    X(__glewGetUniformLocation) X(__glewLinkProgram) X(__glewRenderbufferStorage) \
    X(__glewShaderSource) X(__glewUniform1f) X(__glewUseProgram)
// clang-format on

namespace korvan_graphics {

// What an entry does until its library is loaded: nothing, returning zero.
template <class F>
struct Idle;
template <class R, class... A>
struct Idle<R (*)(A...)> {
    static R Call(A...) {
        if constexpr (!std::is_void_v<R>) return R{};
    }
};
// The place an entry-point variable reads until GLEW is loaded.
template <class P>
inline P kNoEntry = nullptr;
inline GLboolean kNoFlag = GL_FALSE;

#define KORVAN_FUNCTION(name) decltype(&::name) name = &Idle<decltype(&::name)>::Call;
#define KORVAN_POINTER(name) decltype(::name)* name = &kNoEntry<decltype(::name)>;
struct GlFunctions {
    KORVAN_GL_FUNCTIONS(KORVAN_FUNCTION)
    KORVAN_GLU_FUNCTIONS(KORVAN_FUNCTION)
};
struct EglFunctions {
    KORVAN_EGL_FUNCTIONS(KORVAN_FUNCTION)
};
// GLEW's initialisation, its switch for the entry points of extensions, and the addresses of
// the entry-point variables it fills.
struct GlewEntries {
    decltype(&::glewInit) glewInit = &Idle<decltype(&::glewInit)>::Call;
    GLboolean* glewExperimental = &kNoFlag;
    KORVAN_GLEW_POINTERS(KORVAN_POINTER)
};
#undef KORVAN_FUNCTION
#undef KORVAN_POINTER

extern GlFunctions gl;
extern EglFunctions egl;
extern GlewEntries glew;

}  // namespace korvan_graphics

// The loader (graphics_libs.cpp) sees the tables only.
#ifndef KORVAN_GRAPHICS_TABLES_ONLY
// clang-format off
#define glBegin (korvan_graphics::gl.glBegin)
#define glBindTexture (korvan_graphics::gl.glBindTexture)
#define glBitmap (korvan_graphics::gl.glBitmap)
#define glBlendFunc (korvan_graphics::gl.glBlendFunc)
#define glCallLists (korvan_graphics::gl.glCallLists)
#define glClear (korvan_graphics::gl.glClear)
#define glClearColor (korvan_graphics::gl.glClearColor)
#define glColor3f (korvan_graphics::gl.glColor3f)
#define glColor3ub (korvan_graphics::gl.glColor3ub)
#define glColor4d (korvan_graphics::gl.glColor4d)
#define glColor4ub (korvan_graphics::gl.glColor4ub)
#define glColorMask (korvan_graphics::gl.glColorMask)
#define glColorPointer (korvan_graphics::gl.glColorPointer)
#define glCullFace (korvan_graphics::gl.glCullFace)
#define glDepthFunc (korvan_graphics::gl.glDepthFunc)
#define glDepthMask (korvan_graphics::gl.glDepthMask)
#define glDisable (korvan_graphics::gl.glDisable)
#define glDisableClientState (korvan_graphics::gl.glDisableClientState)
#define glDrawArrays (korvan_graphics::gl.glDrawArrays)
#define glDrawBuffer (korvan_graphics::gl.glDrawBuffer)
#define glDrawPixels (korvan_graphics::gl.glDrawPixels)
#define glEnable (korvan_graphics::gl.glEnable)
#define glEnableClientState (korvan_graphics::gl.glEnableClientState)
#define glEnd (korvan_graphics::gl.glEnd)
#define glEndList (korvan_graphics::gl.glEndList)
#define glGenLists (korvan_graphics::gl.glGenLists)
#define glGenTextures (korvan_graphics::gl.glGenTextures)
#define glGetDoublev (korvan_graphics::gl.glGetDoublev)
#define glGetError (korvan_graphics::gl.glGetError)
#define glGetFloatv (korvan_graphics::gl.glGetFloatv)
#define glGetIntegerv (korvan_graphics::gl.glGetIntegerv)
#define glGetString (korvan_graphics::gl.glGetString)
#define glHint (korvan_graphics::gl.glHint)
#define glIsEnabled (korvan_graphics::gl.glIsEnabled)
#define glLightModeli (korvan_graphics::gl.glLightModeli)
#define glLightfv (korvan_graphics::gl.glLightfv)
#define glLineWidth (korvan_graphics::gl.glLineWidth)
#define glListBase (korvan_graphics::gl.glListBase)
#define glLoadIdentity (korvan_graphics::gl.glLoadIdentity)
#define glMaterialfv (korvan_graphics::gl.glMaterialfv)
#define glMatrixMode (korvan_graphics::gl.glMatrixMode)
#define glMultMatrixf (korvan_graphics::gl.glMultMatrixf)
#define glNewList (korvan_graphics::gl.glNewList)
#define glNormalPointer (korvan_graphics::gl.glNormalPointer)
#define glOrtho (korvan_graphics::gl.glOrtho)
#define glPixelStorei (korvan_graphics::gl.glPixelStorei)
#define glPointSize (korvan_graphics::gl.glPointSize)
#define glPolygonMode (korvan_graphics::gl.glPolygonMode)
#define glPolygonOffset (korvan_graphics::gl.glPolygonOffset)
#define glPopAttrib (korvan_graphics::gl.glPopAttrib)
#define glPopMatrix (korvan_graphics::gl.glPopMatrix)
#define glPushAttrib (korvan_graphics::gl.glPushAttrib)
#define glPushMatrix (korvan_graphics::gl.glPushMatrix)
#define glRasterPos2d (korvan_graphics::gl.glRasterPos2d)
#define glRasterPos3d (korvan_graphics::gl.glRasterPos3d)
#define glReadBuffer (korvan_graphics::gl.glReadBuffer)
#define glReadPixels (korvan_graphics::gl.glReadPixels)
#define glRotated (korvan_graphics::gl.glRotated)
#define glScaled (korvan_graphics::gl.glScaled)
#define glTexCoord1d (korvan_graphics::gl.glTexCoord1d)
#define glTexCoordPointer (korvan_graphics::gl.glTexCoordPointer)
#define glTexEnvi (korvan_graphics::gl.glTexEnvi)
#define glTexImage1D (korvan_graphics::gl.glTexImage1D)
#define glTexParameteri (korvan_graphics::gl.glTexParameteri)
#define glTranslated (korvan_graphics::gl.glTranslated)
#define glVertex2d (korvan_graphics::gl.glVertex2d)
#define glVertexPointer (korvan_graphics::gl.glVertexPointer)
#define glViewport (korvan_graphics::gl.glViewport)
#define gluErrorString (korvan_graphics::gl.gluErrorString)
#define gluUnProject (korvan_graphics::gl.gluUnProject)
#define eglBindAPI (korvan_graphics::egl.eglBindAPI)
#define eglChooseConfig (korvan_graphics::egl.eglChooseConfig)
#define eglCreateContext (korvan_graphics::egl.eglCreateContext)
#define eglDestroyContext (korvan_graphics::egl.eglDestroyContext)
#define eglGetProcAddress (korvan_graphics::egl.eglGetProcAddress)
#define eglInitialize (korvan_graphics::egl.eglInitialize)
#define eglMakeCurrent (korvan_graphics::egl.eglMakeCurrent)
#define eglReleaseThread (korvan_graphics::egl.eglReleaseThread)
#define eglTerminate (korvan_graphics::egl.eglTerminate)
#define glewInit (korvan_graphics::glew.glewInit)
#define glewExperimental (*korvan_graphics::glew.glewExperimental)
// clang-format on
#endif
