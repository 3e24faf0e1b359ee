/*
 * Opens the graphics and image libraries at run time and fills global tables of function pointers
 * from them. LoadGraphicsLibs picks one loader per group under a single mutex. The loader opens
 * its libraries, fills a local table through Finder, and copies it to the global one only when
 * each name was found, so a failed load can be tried again. Calls through the tables take no lock,
 * so a caller needs a true result for its group first.
 */
#include "runtime/display/graphics_libs.h"

#include <dlfcn.h>

#include <mutex>

#include "platform/numbers.h"
// The tables without the names that call through them.
#define KORVAN_GRAPHICS_TABLES_ONLY
#include "runtime/display/gl_api.h"
#include "runtime/display/image_api.h"
#include "runtime/model/model_host.h"

namespace korvan_graphics {

GlFunctions gl;
EglFunctions egl;
GlewEntries glew;
// The pointers in the jpeg and tiff tables start as null, so a call made before a successful load
// would go through a null pointer.
JpegFunctions jpeg;
TiffFunctions tiff;

}  // namespace korvan_graphics

namespace {

std::mutex gLoadLock;
// Indexed by the value of GraphicsLibs, from Gl at 0 to Tiff at 3. A new enumerator needs a larger
// array as well as its own case in the switch.
bool gLoaded[4] = {};

// Always returns false, so a caller can report and fail in one statement. Both translations take
// the soname first and the reason second, and must keep that order.
bool Refuse(std::string* error, const char* soname, const std::string& why) {
    if (error)
        *error =
            tovrix::FormatC(DemV::Tr("The graphics library %s cannot be loaded: %s. Nothing was drawn or "
                                     "written.",
                                     "无法加载图形库%s：%s。未绘制或写入任何内容。"),
                            soname, why.c_str());
    return false;
}

// A library stays open even when its load fails for want of a function: the GL stack's
// libraries are not made to be unloaded, and an unused one changes nothing.
bool Open(void*& handle, const char* soname, std::string* error) {
    // RTLD_NOW resolves the library's own symbols here, so a missing dependency fails the load and
    // not some later call. RTLD_LOCAL keeps its names out of the lookup of other libraries.
    handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (handle) return true;
    const char* why = dlerror();
    // dlerror may return null, and a std::string cannot be built from that.
    return Refuse(error, soname, why ? why : "");
}

// Finds every name of a table; the first one missing refuses the load.
struct Finder {
    void* handle;
    const char* soname;
    std::string* error;
    bool ok = true;
    template <class T>
    void operator()(T& slot, const char* name) {
        // Once a name is missing the rest are skipped, so the message keeps naming the first one.
        if (!ok) return;
        dlerror();
        void* address = dlsym(handle, name);
        if (!address) {
            ok = Refuse(error, soname, std::string("no ") + name);
            return;
        }
        // The type comes from the table's slot. Nothing checks it against the library, so the
        // headers compiled against must match the library that is loaded.
        slot = reinterpret_cast<T>(address);
    }
};

bool LoadGl(std::string* error) {
    void* openGl = nullptr;
    void* glu = nullptr;
    void* glewLibrary = nullptr;
    // The libraries are opened in this order and the first failure stops the chain, so the error
    // text belongs to that one.
    if (!Open(openGl, KORVAN_SONAME_OPENGL, error) || !Open(glu, KORVAN_SONAME_GLU, error) ||
        !Open(glewLibrary, KORVAN_SONAME_GLEW, error))
        return false;
    // These locals hide the global tables of the same name, which is why the final copies spell
    // out the namespace.
    korvan_graphics::GlFunctions gl;
    korvan_graphics::GlewEntries glew;
    Finder inGl{openGl, KORVAN_SONAME_OPENGL, error};
#define KORVAN_FIND(name) inGl(gl.name, #name);
    KORVAN_GL_FUNCTIONS(KORVAN_FIND)
#undef KORVAN_FIND
    if (!inGl.ok) return false;
    // GLU functions share the gl table but are looked up in their own library.
    Finder inGlu{glu, KORVAN_SONAME_GLU, error};
#define KORVAN_FIND(name) inGlu(gl.name, #name);
    KORVAN_GLU_FUNCTIONS(KORVAN_FIND)
#undef KORVAN_FIND
    if (!inGlu.ok) return false;
    // GLEW's entry points are its variables: their addresses are kept, and glewInit fills them.
    Finder inGlew{glewLibrary, KORVAN_SONAME_GLEW, error};
#define KORVAN_FIND(name) inGlew(glew.name, #name);
    KORVAN_FIND(glewInit)
    KORVAN_FIND(glewExperimental)
    KORVAN_GLEW_POINTERS(KORVAN_FIND)
#undef KORVAN_FIND
    if (!inGlew.ok) return false;
    // Reached only when all three libraries gave every name, so the two tables change together.
    korvan_graphics::gl = gl;
    korvan_graphics::glew = glew;
    return true;
}

bool LoadEgl(std::string* error) {
    void* library = nullptr;
    if (!Open(library, KORVAN_SONAME_EGL, error)) return false;
    korvan_graphics::EglFunctions egl;
    Finder find{library, KORVAN_SONAME_EGL, error};
#define KORVAN_FIND(name) find(egl.name, #name);
    KORVAN_EGL_FUNCTIONS(KORVAN_FIND)
#undef KORVAN_FIND
    if (!find.ok) return false;
    korvan_graphics::egl = egl;
    return true;
}

bool LoadJpeg(std::string* error) {
    void* library = nullptr;
    if (!Open(library, KORVAN_SONAME_JPEG, error)) return false;
    korvan_graphics::JpegFunctions jpeg;
    Finder find{library, KORVAN_SONAME_JPEG, error};
// The list macro applies this to each name: jpeg_std_error becomes find(jpeg.jpeg_std_error,
// "jpeg_std_error"). A name added to the list in image_api.h thus gets its slot and its lookup
// together.
#define KORVAN_FIND(name) find(jpeg.name, #name);
    KORVAN_JPEG_FUNCTIONS(KORVAN_FIND)
#undef KORVAN_FIND
    if (!find.ok) return false;
    korvan_graphics::jpeg = jpeg;
    return true;
}

bool LoadTiff(std::string* error) {
    void* library = nullptr;
    if (!Open(library, KORVAN_SONAME_TIFF, error)) return false;
    korvan_graphics::TiffFunctions tiff;
    Finder find{library, KORVAN_SONAME_TIFF, error};
#define KORVAN_FIND(name) find(tiff.name, #name);
    // TIFFSetField is not in this list, because TiffSetField reaches the library through
    // TIFFVSetField.
    KORVAN_TIFF_FUNCTIONS(KORVAN_FIND)
#undef KORVAN_FIND
    if (!find.ok) return false;
    korvan_graphics::tiff = tiff;
    return true;
}

}  // namespace

bool LoadGraphicsLibs(GraphicsLibs which, std::string* error) {
    const int index = static_cast<int>(which);
    // Held for the whole load, so a second thread asking for the same group waits and then finds
    // the flag set.
    std::lock_guard<std::mutex> hold(gLoadLock);
    if (gLoaded[index]) return true;
    switch (which) {
        case GraphicsLibs::Gl:
            gLoaded[index] = LoadGl(error);
            break;
        case GraphicsLibs::Egl:
            gLoaded[index] = LoadEgl(error);
            break;
        case GraphicsLibs::Jpeg:
            gLoaded[index] = LoadJpeg(error);
            break;
        case GraphicsLibs::Tiff:
            gLoaded[index] = LoadTiff(error);
            break;
    }
    // After a failure the flag is still false, which is what lets a later call try again.
    return gLoaded[index];
}
