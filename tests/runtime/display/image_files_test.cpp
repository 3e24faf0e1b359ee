// JPEG, TIFF and AVI files read back by third-party readers (python3-pil, tiffinfo, ffprobe).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/display/avi_recorder.h"
#include "runtime/display/image_writers.h"

namespace {

// Writes JPEG, TIFF and AVI files into the temporary directory and has command-line tools read
// them back, so the tests judge the file itself as well as the writer's return value. Shell runs a
// tool and returns its output with stderr mixed in. It does not report the exit status, so a tool
// that fails shows up as text that does not match. The tests put a marked row or pixel at one edge
// of the buffer, because a picture of one colour would look the same upside down.
std::string Shell(const std::string& command) {
    std::string out;
    if (std::FILE* p = popen((command + " 2>&1").c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

std::string Temp(const std::string& name) {
    // The same name gives the same path on each call, so a test can name its file again after the
    // writer has closed it.
    return (std::filesystem::temp_directory_path() / ("tovrix_draw_" + name)).string();
}

// The red band sits in the first buffer rows and must come back at the top. If the rows were
// flipped, (150, 2) would come from buffer row 197, which is blue, and the check on r0 would fail.
TEST(ImageFiles, JpegKeepsItsSizeAndTopRow) {
    const unsigned w = 301, h = 200;
    std::vector<unsigned char> rgb(3 * w * h, 0);
    for (unsigned x = 0; x < w; ++x)  // the top 16 rows red (one block row), the rest blue
        for (unsigned y = 0; y < h; ++y) rgb[3 * (y * w + x) + (y < 16 ? 0 : 2)] = 255;
    const std::string path = Temp("size.jpg");
    std::string error;
    ASSERT_TRUE(WriteJpegFile(path, rgb.data(), w, h, true, 90, &error)) << error;
    const std::string out = Shell("/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + path +
                                  "'); print(im.size, im.getpixel((150, 2)), im.getpixel((150, 100)))\"");
    ASSERT_NE(out.find("(301, 200)"), std::string::npos) << out;
    int r0, g0, b0, r1, g1, b1;
    // The pattern has to match from the first character, so a warning printed ahead of the size
    // gives fewer than six conversions.
    ASSERT_EQ(std::sscanf(out.c_str(), "(301, 200) (%d, %d, %d) (%d, %d, %d)", &r0, &g0, &b0, &r1, &g1, &b1),
              6)
        << out;
    // JPEG is lossy, so the colours are held to bounds and not to exact values.
    EXPECT_GT(r0, 200);
    EXPECT_LT(b0, 80);
    EXPECT_GT(b1, 200);
    EXPECT_LT(r1, 40);
}

// Each failure must come back as false, with the process still running. The grey image at the end
// also shows that the writer still works after a fatal error inside the library.
TEST(ImageFiles, JpegFailuresReturnToTheCaller) {
    std::string error;
    unsigned char px[3] = {1, 2, 3};
    EXPECT_FALSE(WriteJpegFile("/nonexistent-dir/x.jpg", px, 1, 1, true, 90, &error));
    EXPECT_EQ(error, "JpegFile :\nCan't open /nonexistent-dir/x.jpg\n");
    EXPECT_FALSE(WriteJpegFile(Temp("zero.jpg"), px, 0, 1, true, 90, &error));
    // A size the library refuses is a fatal error inside it: the writer returns with its text.
    std::vector<unsigned char> row(3 * 70000, 0);
    // A JPEG header stores width and height in 16 bits, so 70000 is beyond the 65535 it can hold.
    EXPECT_FALSE(WriteJpegFile(Temp("wide.jpg"), row.data(), 70000, 1, true, 90, &error));
    EXPECT_NE(error.find("JPEG Fatal Error"), std::string::npos) << error;
    // Grey output from colour input.
    EXPECT_TRUE(WriteJpegFile(Temp("grey.jpg"), px, 1, 1, false, 50, &error));
}

// The buffer runs bottom-up here, the reverse of the JPEG test. Only its last row has green 200,
// so that value at y = 0 of the file proves the order.
TEST(ImageFiles, TiffHasFourSamplesUnassociatedAlpha150DpiAndTheTopRowFirst) {
    const int w = 301, h = 200;
    std::vector<unsigned char> rgba(4 * w * h, 0);
    for (int i = 0; i < w * h; ++i) {
        rgba[4 * i] = 10;
        rgba[4 * i + 1] = 20;
        rgba[4 * i + 2] = 30;
        rgba[4 * i + 3] = 255;
    }
    for (int x = 0; x < w; ++x) rgba[4 * ((h - 1) * w + x) + 1] = 200;  // last buffer row: the top row
    const std::string path = Temp("view.tif");
    std::string error;
    // The result is 1 on success and 0 on failure, an int where the JPEG writer returns a bool.
    ASSERT_EQ(WriteTiffFile(path.c_str(), rgba.data(), w, h, 1, nullptr, &error), 1) << error;
    const std::string info = Shell("tiffinfo " + path);
    EXPECT_NE(info.find("Image Width: 301 Image Length: 200"), std::string::npos) << info;
    EXPECT_NE(info.find("Samples/Pixel: 4"), std::string::npos) << info;
    EXPECT_NE(info.find("Extra Samples: 1<unassoc-alpha>"), std::string::npos) << info;
    EXPECT_NE(info.find("Resolution: 150, 150 pixels/inch"), std::string::npos) << info;
    EXPECT_NE(info.find("Rows/Strip: 1"), std::string::npos) << info;
    const std::string px = Shell("/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + path +
                                 "'); print(im.mode, im.getpixel((5, 100)), im.getpixel((5, 0)))\"");
    // Exact equality is possible because the samples come back unchanged. Row 100 shows the plain
    // fill and row 0 the marked row.
    EXPECT_EQ(px, "RGBA (10, 20, 30, 255) (10, 200, 30, 255)\n");
    EXPECT_EQ(WriteTiffFile("/nonexistent-dir/x.tif", rgba.data(), w, h, 1, nullptr, &error), 0);
    EXPECT_EQ(error, "Could not open /nonexistent-dir/x.tif for writing\n");
}

// The kinds are 1 for JPEG, 2 for TIFF and 0 for an extension that is neither. One case carries a
// leading dot, which is accepted too.
TEST(ImageFiles, ExtensionsInAnyCase) {
    for (const char* e : {"jpg", "JPG", "Jpeg", ".jpeg"}) EXPECT_EQ(ImageKindOfExtension(e), 1) << e;
    for (const char* e : {"tif", "TIFF", "Tif"}) EXPECT_EQ(ImageKindOfExtension(e), 2) << e;
    EXPECT_EQ(ImageKindOfExtension("png"), 0);
}

TEST(ImageFiles, AviOfEightFramesReadsBackAsRawBgr) {
    CAviRecorder avi;
    // The rate is given in thousandths of a frame per second: 15.0 * 1000 + 0.5 is cut to 15000,
    // which ffprobe reports as 15/1. The added 0.5 rounds to the nearest integer.
    avi.SetRate(static_cast<std::uint32_t>(15.0 * 1000 + 0.5));
    // The header rounds the size down, 803 x 601 to 800 x 600, so the frame buffer must be sized
    // from the header and not from the numbers passed in.
    avi.SetBitmapHeader(803, 601);
    EXPECT_EQ(avi.GetBitmapHeader()->biWidth, 800);
    EXPECT_EQ(avi.GetBitmapHeader()->biHeight, 600);
    avi.SetFileName(Temp("video"));
    EXPECT_EQ(avi.GetFileName(), Temp("video") + ".avi");
    ASSERT_EQ(avi.Open(), 0) << avi.GetLastError();
    const std::uint32_t size = avi.GetBitmapHeader()->biSizeImage;
    std::vector<unsigned char> frame(size);
    for (int f = 0; f < 8; ++f) {
        // Rows of a bitmap are padded to a multiple of 4 bytes. 800 * 3 = 2400 already is one, so
        // the loop can step through the whole buffer pixel by pixel.
        for (std::uint32_t i = 0; i < size; i += 3) {
            // Blue rises from 0 in frame 0 to 210 in frame 7, so a pixel also tells which frame
            // was read.
            frame[i] = static_cast<unsigned char>(30 * f);  // blue
            frame[i + 1] = 20;
            frame[i + 2] = 10;  // red
        }
        // Bottom-up rows: the last row is the top of the picture; its first pixel is white.
        unsigned char* top = frame.data() + size - 800 * 3;
        top[0] = top[1] = top[2] = 255;
        ASSERT_EQ(avi.AddFrame(frame.data()), 0);
    }
    ASSERT_EQ(avi.Close(), 0);
    const std::string path = Temp("video.avi");
    const std::string probe = Shell(
        "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
        "stream=codec_name,pix_fmt,width,height,r_frame_rate,nb_read_frames -of default=nw=1 " +
        path);
    EXPECT_NE(probe.find("codec_name=rawvideo"), std::string::npos) << probe;
    EXPECT_NE(probe.find("pix_fmt=bgr24"), std::string::npos) << probe;
    EXPECT_NE(probe.find("width=800"), std::string::npos) << probe;
    EXPECT_NE(probe.find("height=600"), std::string::npos) << probe;
    EXPECT_NE(probe.find("r_frame_rate=15/1"), std::string::npos) << probe;
    // With -count_frames ffprobe decodes the stream and counts, so this does not rest on a frame
    // count in the file's header.
    EXPECT_NE(probe.find("nb_read_frames=8"), std::string::npos) << probe;
    const std::string png = Temp("frame0.png");
    Shell("ffmpeg -v error -y -i " + path + " -frames:v 1 " + png);
    const std::string px = Shell("/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + png +
                                 "').convert('RGB'); print(im.getpixel((0, 0)), im.getpixel((1, 1)))\"");
    // Blue 0 identifies frame 0, and the white pixel at (0, 0) shows that the last buffer row
    // became the top.
    EXPECT_EQ(px, "(255, 255, 255) (10, 20, 0)\n");
}

TEST(ImageFiles, AviStopsBeforeOneGibibyteAndKeepsItsFrames) {
    CAviRecorder avi;
    avi.SetBitmapHeader(4000, 4000);  // 48 MB a frame: the limit comes at the 22nd
    avi.SetFileName(Temp("big.avi"));
    ASSERT_EQ(avi.Open(), 0);
    std::vector<unsigned char> frame(avi.GetBitmapHeader()->biSizeImage, 7);
    int written = 0;
    while (avi.AddFrame(frame.data()) == 0) ++written;
    // 22 frames take 1,056,000,000 bytes, below 1 GiB (1,073,741,824); a 23rd would bring them to
    // 1,104,000,000.
    EXPECT_EQ(written, 22);
    EXPECT_NE(avi.GetLastError().find("1 GiB"), std::string::npos);
    // The refused frame must not spoil the file: Close still succeeds and ffprobe then counts the
    // 22 frames.
    ASSERT_EQ(avi.Close(), 0);
    EXPECT_LT(std::filesystem::file_size(Temp("big.avi")), CAviRecorder::kFileLimit);
    const std::string probe = Shell(
        "ffprobe -v error -count_frames -show_entries stream=nb_read_frames "
        "-of default=nw=1 " +
        Temp("big.avi"));
    EXPECT_EQ(probe, "nb_read_frames=22\n");
    std::filesystem::remove(Temp("big.avi"));
}

}  // namespace
