/*
 * Draws the document into a framebuffer of its own under an EGL context without a surface, and
 * reads the pixels back for image files and video frames. Create sets up display, context,
 * framebuffer and renderer in that order and then registers the view for updates; Resize replaces
 * the framebuffer. Work on the context is bracketed by MakeCurrent and Release, which WithContext
 * pairs. WithContext must not be nested: the inner Release would leave the outer closure without a
 * context.
 */
#include "runtime/display/offscreen_view.h"

#include <cstring>

#include "runtime/display/gl_api.h"
#include "runtime/display/gl_extensions.h"
#include "runtime/display/graphics_libs.h"
#include "runtime/display/image_writers.h"
#include "runtime/display/result_video.h"
#include "runtime/document/korvan_doc.h"
#include "runtime/document/result_server.h"

// Defined here so that the header needs no EGL types. The framebuffer belongs to the context and
// has to be destroyed while that context is current.
struct COffscreenModelView::Egl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    CGlFramebuffer framebuffer;
};

COffscreenModelView::COffscreenModelView(CDocDisplay& display) : m_display(display) {}

COffscreenModelView::~COffscreenModelView() {
    // Leaves the display first, so that no update reaches a view that is being taken down.
    m_display.RemoveView(this);
    if (!m_pEgl) return;
    if (MakeCurrent()) {
        m_pEgl->framebuffer.Destroy();
        Release();
    }
    eglDestroyContext(m_pEgl->display, m_pEgl->context);
    // The display is shared by every view of the process: it is not terminated here.
    eglReleaseThread();
}

bool COffscreenModelView::MakeCurrent() {
    if (!m_pEgl) return false;
    if (!eglMakeCurrent(m_pEgl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_pEgl->context)) {
        m_strError = "The view's GL context cannot be made current on this thread.";
        return false;
    }
    // There is no window surface to draw on, so our framebuffer must be bound before any drawing
    // or reading. During Create fbo is still 0 and the binding is skipped.
    if (m_pEgl->framebuffer.fbo) m_pEgl->framebuffer.Bind();
    return true;
}

void COffscreenModelView::Release() {
    // A context can be current on one thread at a time; letting go of it here allows another
    // thread to take it for the next operation.
    if (m_pEgl) eglMakeCurrent(m_pEgl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

bool COffscreenModelView::Create(int width, int height) {
    // Create and Resize call each other without looping: Create hands over when m_pEgl is set,
    // Resize when it is not. A second Create therefore does not register the view twice.
    if (m_pEgl) return Resize(width, height);
    if (!LoadGraphicsLibs(GraphicsLibs::Egl, &m_strError) || !LoadGraphicsLibs(GraphicsLibs::Gl, &m_strError))
        return false;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // Kept in a local until the context exists, so a failure before that leaves m_pEgl null and a
    // later Create starts from the beginning.
    auto egl = std::make_unique<Egl>();
    if (getPlatformDisplay)
        egl->display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (egl->display == EGL_NO_DISPLAY || !eglInitialize(egl->display, &major, &minor)) {
        m_strError = "No surfaceless EGL display: headless images need Mesa's EGL.";
        return false;
    }
    // Decides which kind of context eglCreateContext makes on this thread, so it has to come
    // before that call.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        m_strError = "EGL offers no desktop OpenGL.";
        eglTerminate(egl->display);
        return false;
    }
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    eglChooseConfig(egl->display, configAttribs, &config, 1, &configs);
    const EGLint contextAttribs[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    // When no config matches, a null config is passed, which EGL accepts where it supports
    // contexts without a config.
    egl->context = eglCreateContext(egl->display, configs ? config : nullptr, EGL_NO_CONTEXT, contextAttribs);
    if (egl->context == EGL_NO_CONTEXT) {
        m_strError = "No compatibility OpenGL context from EGL.";
        eglTerminate(egl->display);
        return false;
    }
    m_pEgl = std::move(egl);
    // MakeCurrent works on m_pEgl, hence the move just before. The entry points, the framebuffer
    // and the renderer's setup all need the context current.
    if (!MakeCurrent()) return false;
    if (!LoadGlExtensions()) {
        Release();
        m_strError = "The OpenGL entry points of the view are missing.";
        return false;
    }
    if (!m_pEgl->framebuffer.Create(width, height)) {
        Release();
        m_strError = "The view's framebuffer cannot be made.";
        return false;
    }
    m_iWidth = width;
    m_iHeight = height;
    m_oRenderer.OnCreateGL();
    m_oRenderer.OnSizeGL(width, height);
    Release();
    m_display.AddView(this);
    return true;
}

bool COffscreenModelView::EnsureContext() {
    return m_pEgl || Create(kDefaultWidth, kDefaultHeight);
}

bool COffscreenModelView::Resize(int width, int height) {
    if (!m_pEgl) return Create(width, height);
    if (!MakeCurrent()) return false;
    const bool ok = m_pEgl->framebuffer.Create(width, height);
    // The stored size and the renderer change only once the new framebuffer exists.
    if (ok) {
        m_iWidth = width;
        m_iHeight = height;
        m_oRenderer.OnSizeGL(width, height);
    } else {
        m_strError = "The view's framebuffer cannot be made.";
    }
    Release();
    return ok;
}

std::string COffscreenModelView::GetProfile() {
    std::string text;
    WithContext([&] {
        // Starts at 0 because a failed query leaves it untouched; such a context then reads as
        // Compatibility.
        GLint mask = 0;
        glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &mask);
        glGetError();  // a context before 3.2 knows no profile mask
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        text = (mask & GL_CONTEXT_CORE_PROFILE_BIT) ? "Core" : "Compatibility";
        text += std::string(" ") + (version ? version : "");
    });
    return text;
}

unsigned COffscreenModelView::Render() {
    // The context must exist before WithContext, which does not create it. A result of 0 also
    // covers the case where no frame could be drawn.
    if (!EnsureContext()) return 0;
    unsigned error = 0;
    WithContext([&] { error = m_oRenderer.DrawFrame(m_display.Doc()); });
    return error;
}

std::vector<unsigned char> COffscreenModelView::ReadRgb() {
    std::vector<unsigned char> top;
    WithContext([&] {
        const int w = m_iWidth, h = m_iHeight;
        std::vector<unsigned char> rows(static_cast<std::size_t>(w) * h * 3);
        // Rows are packed without padding to match the buffer: at a width of 5 a row is 15 bytes,
        // while an alignment of 4 would write 16 and run past the end.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        // glReadPixels gives the bottom row first.
        top.resize(rows.size());
        const std::size_t stride = static_cast<std::size_t>(w) * 3;
        // Copies the rows in reverse: with h = 600, row 0 of the result comes from row 599 of the
        // read.
        for (int r = 0; r < h; ++r)
            std::memcpy(&top[static_cast<std::size_t>(r) * stride],
                        &rows[static_cast<std::size_t>(h - 1 - r) * stride], stride);
    });
    return top;
}

int COffscreenModelView::DrawImage(const std::string& path, const std::string& ext, int quality) {
    const int kind = ImageKindOfExtension(ext);
    // Tested before anything is created or drawn, so an unknown extension costs no context.
    if (kind == 0) return 2;
    if (!EnsureContext() || m_iWidth <= 0 || m_iHeight <= 0) {
        m_strError = "The view has no area to write.";
        return 1;
    }
    Render();
    if (kind == 1) {
        const std::vector<unsigned char> rgb = ReadRgb();
        return WriteJpegFile(path, rgb.data(), static_cast<unsigned>(m_iWidth),
                             static_cast<unsigned>(m_iHeight), true, quality, &m_strError)
                   ? 0
                   : 1;
    }
    // Kinds other than 1 go to TIFF. Unlike the JPEG path, the rows are handed over as read,
    // bottom row first.
    std::vector<unsigned char> rgba(static_cast<std::size_t>(m_iWidth) * m_iHeight * 4);
    WithContext([&] {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, m_iWidth, m_iHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
    });
    // The alpha left by drawing is no part of the picture, so every pixel is made opaque.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return WriteTiffFile(path.c_str(), rgba.data(), m_iWidth, m_iHeight, 1, nullptr, &m_strError) ? 0 : 1;
}

int COffscreenModelView::RecordResultVideo(const std::string& path, double fps, std::int64_t first,
                                           std::int64_t last) {
    if (!EnsureContext()) return 1;
    CResultVideo video;
    video.m_strPath = path;
    video.m_dFrameRate = fps;
    // A negative first means step 0. A negative last becomes the largest 64-bit value, so no step
    // number lies beyond it.
    video.m_nFirst = static_cast<std::uint64_t>(first < 0 ? 0 : first);
    video.m_nLast = last < 0 ? ~0ull : static_cast<std::uint64_t>(last);
    video.m_fnFrame = [this](unsigned char* frame, int width, int height, std::string&) {
        Render();
        WithContext([&] {
            // Frame rows are padded to 4 bytes and come bottom row first, in blue, green, red
            // order.
            glPixelStorei(GL_PACK_ALIGNMENT, 4);
            glReadPixels(0, 0, width, height, GL_BGR, GL_UNSIGNED_BYTE, frame);
        });
        return true;
    };
    return RecordResultSteps(m_display.Doc(), m_iWidth, m_iHeight, video, m_strError);
}

void COffscreenModelView::OnDocUpdate(int hint) {
    WithContext([&] { m_oRenderer.OnUpdate(m_display.Doc(), hint); });
}

void COffscreenModelView::FitScene(const double box[6]) {
    WithContext([&] {
        m_oRenderer.SetSceneBox(box[0], box[1], box[2], box[3], box[4], box[5]);
        m_oRenderer.ResetSceneBox();
    });
}
