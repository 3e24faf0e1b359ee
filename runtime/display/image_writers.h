// Image files of the model view. Both writers report failure to the caller with the reason in
// *error (when given); they never end the process and show nothing themselves.
#pragma once

#include <cstdint>
#include <string>

// rows of width x 3 bytes red, green, blue, top row first (colour), or grey values made here
// when bColor is false. True when the file was written.
bool WriteJpegFile(const std::string& path, const unsigned char* data, unsigned width, unsigned height,
                   bool bColor, int nQuality, std::string* error = nullptr);

// The eight layout tags of a TIFF (16-bit values).
struct CTiffParams {
    std::uint16_t bitsPerSample = 8, samplesPerPixel = 4, rowsPerStrip = 1, fillOrder = 1, planarConfig = 1;
    std::uint16_t xResolution = 150, yResolution = 150, resolutionUnit = 2;
};

// rgba rows of width x 4 bytes, bottom row first (as read from OpenGL); the file starts with the
// top row. 1 when written, 0 when the file would not open or a strip would not write.
int WriteTiffFile(const char* path, const unsigned char* rgba, int width, int height, unsigned compression,
                  const CTiffParams* params = nullptr, std::string* error = nullptr);

// Case-insensitive image kind of an extension: 1 JPEG ("jpg", "jpeg"), 2 TIFF ("tif", "tiff"), 0 other.
int ImageKindOfExtension(const std::string& ext);
