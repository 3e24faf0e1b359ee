/*
 * Writes pixel rows from memory to JPEG or TIFF files. Each writer checks its arguments, loads its
 * library, opens the output and then hands over one row at a time. The load must come before any
 * library call, since the library names used here are macros that go through the loaded table.
 * Fatal libjpeg errors come back by longjmp and libtiff errors by return value; when writing the
 * rows fails, the partial file is removed.
 */
#include "runtime/display/image_writers.h"

#include <fcntl.h>
#include <setjmp.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/output_file.h"
#include "runtime/display/graphics_libs.h"
#include "runtime/display/image_api.h"

namespace {

// The base must stay the first member: libjpeg keeps only a pointer to it, and OnJpegFatal casts
// that pointer back to the whole struct.
struct JpegError {
    jpeg_error_mgr base;
    jmp_buf jump;
    // JMSG_LENGTH_MAX is the buffer size that libjpeg's format_message expects.
    char message[JMSG_LENGTH_MAX];
};

// The library's fatal error: keep its text and return to the writer, never into the library.
void OnJpegFatal(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, err->message);
    // The jump runs no destructors, so no C++ object that needs one may be created between the
    // setjmp and the library calls.
    longjmp(err->jump, 1);
}

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

}  // namespace

bool WriteJpegFile(const std::string& path, const unsigned char* data, unsigned width, unsigned height,
                   bool bColor, int nQuality, std::string* error) {
    if (!data || width == 0 || height == 0) {
        SetError(error, "no image to write");
        return false;
    }
    if (!LoadGraphicsLibs(GraphicsLibs::Jpeg, error)) return false;
    std::vector<unsigned char> grey;
    if (!bColor) {
        grey.resize(static_cast<std::size_t>(width) * height);
        // The weights add up to 1, so the result fits a byte. The fraction is dropped, not
        // rounded: pure green gives 0.587 * 255 = 149.685, stored as 149.
        for (std::size_t i = 0; i < grey.size(); ++i)
            grey[i] = static_cast<unsigned char>(
                static_cast<int>(0.299 * data[3 * i] + 0.587 * data[3 * i + 1] + 0.114 * data[3 * i + 2]));
    }
    // Opened only after the grey copy exists, so running out of memory there leaves no file
    // behind.
    std::FILE* file = tovrix::OpenOutputStream(path, "wb");
    if (!file) {
        char text[1100];
        // A very long path is cut to fit the buffer.
        std::snprintf(text, sizeof text, "JpegFile :\nCan't open %s\n", path.c_str());
        SetError(error, text);
        return false;
    }
    // Everything the jump may skip lives outside this frame's automatic variables or is volatile.
    jpeg_compress_struct info;
    JpegError err;
    // jpeg_std_error fills in the default handlers, so error_exit has to be replaced after it.
    // Both come before jpeg_create_compress, which can itself report a fatal error.
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = OnJpegFatal;
    err.message[0] = 0;
    // Returns 0 when first called; a fatal error in any library call below lands here again with
    // 1.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        std::fclose(file);
        std::remove(path.c_str());  // a cut picture is not left behind
        SetError(error, std::string("JPEG Fatal Error: ") + err.message);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = width;
    info.image_height = height;
    info.input_components = bColor ? 3 : 1;
    info.in_color_space = bColor ? JCS_RGB : JCS_GRAYSCALE;
    // The defaults depend on in_color_space, so the input fields are set before this and the
    // quality after it.
    jpeg_set_defaults(&info);
    // libjpeg clamps the quality to 1 to 100, and TRUE keeps the quantisation tables within
    // baseline JPEG.
    jpeg_set_quality(&info, nQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // Rows have no padding: a width of 100 means 300 bytes a row in colour and 100 in grey.
    const std::size_t stride = bColor ? static_cast<std::size_t>(width) * 3 : width;
    const unsigned char* rows = bColor ? data : grey.data();
    // jpeg_write_scanlines advances next_scanline, which is what ends the loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rows + info.next_scanline * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Buffered data may fail to reach the disk only now, for instance when it is full, so both the
    // flush and the close are checked. The close runs even after a failed flush.
    const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
    const int closed = std::fclose(file);
    if (!flushed || closed != 0) {
        // Read before std::remove, which may change errno.
        const int reason = errno;
        std::remove(path.c_str());
        SetError(error, "JpegFile :\nCan't write " + path + ": " + tovrix::FileErrorText(reason) + "\n");
        return false;
    }
    return true;
}

int WriteTiffFile(const char* path, const unsigned char* rgba, int width, int height, unsigned compression,
                  const CTiffParams* params, std::string* error) {
    if (!path || !rgba || width <= 0 || height <= 0) {
        SetError(error, "no image to write");
        return 0;
    }
    if (!LoadGraphicsLibs(GraphicsLibs::Tiff, error)) return 0;
    // Library warnings and errors go to our caller, not to the terminal.
    TIFFSetErrorHandler(nullptr);
    // A null handler silences the library for the whole process; the caller learns of a failure
    // from the texts set below.
    TIFFSetWarningHandler(nullptr);
    // Opened through the checked open, so that no pipe or device is written; TIFFClose closes it.
    const int fd = tovrix::OpenOutputFile(path, O_RDWR | O_CREAT | O_TRUNC);
    TIFF* tif = fd >= 0 ? TIFFFdOpen(fd, path, "w") : nullptr;
    // The descriptor is closed by hand only when TIFFFdOpen failed to take it over.
    if (!tif && fd >= 0) ::close(fd);
    if (!tif) {
        SetError(error, std::string("Could not open ") + path + " for writing\n");
        return 0;
    }
    const CTiffParams p = params ? *params : CTiffParams();
    // The values pass through a variable argument list without type checks, so each cast has to
    // match the type libtiff reads for that tag.
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(height));
    TIFFSetField(tif, TIFFTAG_COMPRESSION, static_cast<std::uint16_t>(compression));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, p.bitsPerSample);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, p.samplesPerPixel);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(p.rowsPerStrip));
    TIFFSetField(tif, TIFFTAG_FILLORDER, p.fillOrder);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, p.planarConfig);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<float>(p.xResolution));
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<float>(p.yResolution));
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, p.resolutionUnit);
    // The fourth sample is alpha, not associated with the colour.
    const std::uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
    if (p.samplesPerPixel == 4) TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    // Rows are taken as 4 bytes per pixel and each becomes its own strip, which agrees with the
    // defaults of CTiffParams; other params have to describe the same layout.
    const tmsize_t rowBytes = static_cast<tmsize_t>(width) * 4;
    bool ok = true;
    for (int r = 0; r < height && ok; ++r) {
        // Turns the picture over: with height 3, strip 0 takes source row 2 and strip 2 takes
        // source row 0.
        void* row = const_cast<unsigned char*>(rgba + static_cast<std::size_t>(height - 1 - r) * rowBytes);
        ok = TIFFWriteEncodedStrip(tif, static_cast<std::uint32_t>(r), row, rowBytes) == rowBytes;
    }
    TIFFClose(tif);
    if (!ok) {
        std::remove(path);  // a cut picture is not left behind
        SetError(error, std::string("Could not write ") + path + "\n");
        return 0;
    }
    return 1;
}

int ImageKindOfExtension(const std::string& ext) {
    std::string e;
    // Lowers ASCII letters only, so the result does not depend on the locale.
    for (char c : ext) e += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // One leading dot is dropped, so ".JPG" and "jpg" both give 1; an empty extension gives 0.
    if (!e.empty() && e[0] == '.') e.erase(0, 1);
    if (e == "jpg" || e == "jpeg") return 1;
    if (e == "tif" || e == "tiff") return 2;
    return 0;
}
