// The JPEG and TIFF functions of the image writers, called through tables that LoadGraphicsLibs
// fills (runtime/display/graphics_libs.h): the libraries are not linked, so that a process that
// writes no image never loads them. Include this header in place of jpeglib.h and tiffio.h; load
// the library before the first call.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
// jpeglib.h needs FILE first.
#include <jpeglib.h>
#include <tiffio.h>

// clang-format off
#define KORVAN_JPEG_FUNCTIONS(X) \
    X(jpeg_CreateCompress) X(jpeg_destroy_compress) X(jpeg_finish_compress) X(jpeg_set_defaults) \
    X(jpeg_set_quality) X(jpeg_start_compress) X(jpeg_std_error) X(jpeg_stdio_dest) \
    X(jpeg_write_scanlines)
#define KORVAN_TIFF_FUNCTIONS(X) \
    X(TIFFClose) X(TIFFFdOpen) X(TIFFSetErrorHandler) X(TIFFSetWarningHandler) X(TIFFVSetField) \
    X(TIFFWriteEncodedStrip)
// clang-format on

namespace korvan_graphics {

#define KORVAN_FUNCTION(name) decltype(&::name) name = nullptr;
struct JpegFunctions {
    KORVAN_JPEG_FUNCTIONS(KORVAN_FUNCTION)
};
struct TiffFunctions {
    KORVAN_TIFF_FUNCTIONS(KORVAN_FUNCTION)
};
#undef KORVAN_FUNCTION

extern JpegFunctions jpeg;
extern TiffFunctions tiff;

// TIFFSetField through the library's TIFFVSetField, as the library's own does.
inline int TiffSetField(TIFF* tif, std::uint32_t tag, ...) {
    va_list args;
    va_start(args, tag);
    const int done = tiff.TIFFVSetField(tif, tag, args);
    va_end(args);
    return done;
}

}  // namespace korvan_graphics

// The loader (graphics_libs.cpp) sees the tables only.
#ifndef KORVAN_GRAPHICS_TABLES_ONLY
// clang-format off
#define jpeg_CreateCompress (korvan_graphics::jpeg.jpeg_CreateCompress)
#define jpeg_destroy_compress (korvan_graphics::jpeg.jpeg_destroy_compress)
#define jpeg_finish_compress (korvan_graphics::jpeg.jpeg_finish_compress)
#define jpeg_set_defaults (korvan_graphics::jpeg.jpeg_set_defaults)
#define jpeg_set_quality (korvan_graphics::jpeg.jpeg_set_quality)
#define jpeg_start_compress (korvan_graphics::jpeg.jpeg_start_compress)
#define jpeg_std_error (korvan_graphics::jpeg.jpeg_std_error)
#define jpeg_stdio_dest (korvan_graphics::jpeg.jpeg_stdio_dest)
#define jpeg_write_scanlines (korvan_graphics::jpeg.jpeg_write_scanlines)
#define TIFFClose (korvan_graphics::tiff.TIFFClose)
#define TIFFFdOpen (korvan_graphics::tiff.TIFFFdOpen)
#define TIFFSetErrorHandler (korvan_graphics::tiff.TIFFSetErrorHandler)
#define TIFFSetWarningHandler (korvan_graphics::tiff.TIFFSetWarningHandler)
#define TIFFWriteEncodedStrip (korvan_graphics::tiff.TIFFWriteEncodedStrip)
#define TIFFSetField korvan_graphics::TiffSetField
// clang-format on
#endif
