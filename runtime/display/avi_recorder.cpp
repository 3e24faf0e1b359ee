/*
 * Writes uncompressed 24-bit frames to an AVI file in three stages: Open writes a 224-byte header
 * with placeholder sizes, AddFrame appends a chunk and notes its offset, and Close adds the index
 * and patches the sizes. The bitmap header, file name and rate must be set before Open; the bitmap
 * header must then stay as it is until Close, since AddFrame and Close take the frame size from
 * it.
 */
#include "runtime/display/avi_recorder.h"

#include <cerrno>
#include <cstring>

#include "platform/output_file.h"

namespace {

// Lowest byte first, whatever the byte order of the machine.
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutTag(std::vector<std::uint8_t>& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}

// Header layout: fixed offsets of the fields patched on close.
constexpr std::size_t kRiffSize = 4;
// Twelve bytes of RIFF header, 12 of LIST and hdrl, 8 of avih and four 32-bit fields come first:
// 12 + 12 + 8 + 16 = 48. A field added or moved in Open shifts these offsets.
constexpr std::size_t kTotalFrames = 48;
constexpr std::size_t kStreamLength = 140;
constexpr std::size_t kMoviSize = 216;

}  // namespace

CAviRecorder::~CAviRecorder() {
    Close();
}

void CAviRecorder::SetBitmapHeader(int viewWidth, int viewHeight) {
    m_bih = CBitmapInfoHeader();
    m_bih.biSize = 40;
    // Rounded down to a multiple of four, so 643 by 482 gives 640 by 480. Rows of 640 * 3 = 1920
    // bytes then need no padding; a side under 4 becomes 0, which Open refuses.
    m_bih.biWidth = viewWidth > 0 ? viewWidth / 4 * 4 : 0;
    m_bih.biHeight = viewHeight > 0 ? viewHeight / 4 * 4 : 0;
    m_bih.biPlanes = 1;
    m_bih.biBitCount = 24;
    m_bih.biCompression = 0;
    m_bih.biSizeImage = static_cast<std::uint32_t>((m_bih.biWidth * 24 + 31) / 32 * 4) *
                        static_cast<std::uint32_t>(m_bih.biHeight);
}

void CAviRecorder::SetFileName(const std::string& name) {
    m_strFileName = name;
    if (name.find("avi") == std::string::npos) m_strFileName += ".avi";
}

int CAviRecorder::Open() {
    // Set before Close, so that a message about completing the earlier file is kept.
    m_strStatus = "Ok";
    Close();
    if (m_bih.biWidth <= 0 || m_bih.biHeight <= 0) {
        m_strStatus = "AVI Stream creation failed. The view has no area.";
        return 1;
    }
    m_pFile = tovrix::OpenOutputStream(m_strFileName, "wb");
    if (!m_pFile) {
        m_strStatus = "AVI Engine failed to initialize. Check filename " + m_strFileName + ". " +
                      tovrix::FileErrorText(errno);
        return 1;
    }
    const std::uint32_t w = static_cast<std::uint32_t>(m_bih.biWidth);
    const std::uint32_t h = static_cast<std::uint32_t>(m_bih.biHeight);
    std::vector<std::uint8_t> b;
    PutTag(b, "RIFF");
    Put32(b, 0);  // patched
    PutTag(b, "AVI ");
    PutTag(b, "LIST");
    Put32(b, 192);  // hdrl: 4 + avih 64 + strl 124
    PutTag(b, "hdrl");
    PutTag(b, "avih");
    Put32(b, 56);
    // m_dwRate counts frames per 1000 seconds: 25000 means 25 a second and gives 40000 here.
    Put32(b, m_dwRate ? static_cast<std::uint32_t>(1000000000ull / m_dwRate) : 0);  // microseconds per frame
    Put32(b, 0);                                                                    // max bytes per second
    Put32(b, 0);                                                                    // padding granularity
    Put32(b, 0x10);                                                                 // has index
    Put32(b, 0);                                                                    // total frames: patched
    Put32(b, 0);                                                                    // initial frames
    Put32(b, 1);                                                                    // streams
    Put32(b, m_bih.biSizeImage);                                                    // suggested buffer
    Put32(b, w);
    Put32(b, h);
    for (int i = 0; i < 4; ++i) Put32(b, 0);
    PutTag(b, "LIST");
    Put32(b, 116);  // strl: 4 + strh 64 + strf 48
    PutTag(b, "strl");
    PutTag(b, "strh");
    Put32(b, 56);
    PutTag(b, "vids");
    Put32(b, 0);  // handler
    Put32(b, 0);  // flags
    Put16(b, 0);  // priority
    Put16(b, 0);  // language
    Put32(b, 0);  // initial frames
    Put32(b, 1000);
    Put32(b, m_dwRate);
    Put32(b, 0);  // start
    Put32(b, 0);  // length: patched
    Put32(b, m_bih.biSizeImage);
    Put32(b, 0xFFFFFFFFu);  // quality: default
    Put32(b, 0);            // sample size
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, static_cast<std::uint16_t>(w));
    Put16(b, static_cast<std::uint16_t>(h));
    PutTag(b, "strf");
    Put32(b, 40);
    Put32(b, m_bih.biSize);
    Put32(b, w);
    Put32(b, h);
    Put16(b, m_bih.biPlanes);
    Put16(b, m_bih.biBitCount);
    Put32(b, m_bih.biCompression);
    Put32(b, m_bih.biSizeImage);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    PutTag(b, "LIST");
    Put32(b, 4);  // movi size: patched
    PutTag(b, "movi");
    // Position of the "movi" tag (220), the origin of the offsets in the index.
    m_nMoviStart = b.size() - 4;
    if (std::fwrite(b.data(), 1, b.size(), m_pFile) != b.size()) {
        m_strStatus = "AVI Stream creation failed. " + std::string(tovrix::FileErrorText(errno));
        std::fclose(m_pFile);
        m_pFile = nullptr;
        return 1;
    }
    m_nSize = b.size();
    m_lFrame = 0;
    m_vOffsets.clear();
    m_bFailed = false;
    return 0;
}

// bits must hold biSizeImage bytes, rows bottom-up as the positive height in the header says.
// m_lFrame also counts the refused and failed frames; m_vOffsets has only those written in full,
// and Close takes its counts from it.
int CAviRecorder::AddFrame(const void* bits) {
    if (!m_pFile || m_bFailed) {
        m_strStatus = "The video file is not open for frames.";
        ++m_lFrame;
        return -1;
    }
    const std::uint32_t size = m_bih.biSizeImage;
    // Room for this chunk, the index of every frame and the counts.
    const std::uint64_t after = m_nSize + 8 + size + 8 + 16ull * (m_vOffsets.size() + 1);
    // Nothing of this frame has been written yet and m_bFailed stays unset, so Close finishes the
    // file as usual.
    if (after > kFileLimit) {
        m_strStatus =
            "The video stops before it passes 1 GiB (the AVI 1.0 limit); the frames recorded are kept.";
        ++m_lFrame;
        return -1;
    }
    std::vector<std::uint8_t> head;
    PutTag(head, "00db");
    Put32(head, size);
    const std::uint64_t at = m_nSize;
    const bool ok =
        std::fwrite(head.data(), 1, 8, m_pFile) == 8 && std::fwrite(bits, 1, size, m_pFile) == size;
    ++m_lFrame;
    if (!ok) {
        m_strStatus =
            "A video frame could not be written to " + m_strFileName + ": " + tovrix::FileErrorText(errno);
        m_bFailed = true;
        return -1;
    }
    // Advanced only after both writes, so that it marks the end of the last complete frame, where
    // Close puts the index. The size is a multiple of four, so the chunk needs no pad byte.
    m_nSize += 8 + size;
    // The first frame starts at 224, so its offset is 224 - 220 = 4.
    m_vOffsets.push_back(static_cast<std::uint32_t>(at - m_nMoviStart));
    return 0;
}

int CAviRecorder::Close() {
    if (!m_pFile) return 0;
    // When a frame write failed, the file ends after the last frame written in full.
    if (m_bFailed) std::fseek(m_pFile, static_cast<long>(m_nSize), SEEK_SET);
    std::vector<std::uint8_t> idx;
    PutTag(idx, "idx1");
    Put32(idx, static_cast<std::uint32_t>(16 * m_vOffsets.size()));
    for (std::uint32_t off : m_vOffsets) {
        PutTag(idx, "00db");
        Put32(idx, 0x10);  // key frame
        Put32(idx, off);
        Put32(idx, m_bih.biSizeImage);
    }
    bool ok = std::fwrite(idx.data(), 1, idx.size(), m_pFile) == idx.size();
    const std::uint64_t total = m_nSize + idx.size();
    // Once a step has failed, ok skips the remaining patches.
    auto patch = [&](std::size_t offset, std::uint32_t value) {
        std::uint8_t v[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                             static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
        ok = ok && std::fseek(m_pFile, static_cast<long>(offset), SEEK_SET) == 0 &&
             std::fwrite(v, 1, 4, m_pFile) == 4;
    };
    const auto frames = static_cast<std::uint32_t>(m_vOffsets.size());
    // With one 640 by 480 frame m_nSize is 224 + 8 + 921600 = 921832 and the index 24 bytes, so
    // the RIFF size is 921848 and the movi size 921612.
    patch(kRiffSize, static_cast<std::uint32_t>(total - 8));
    patch(kTotalFrames, frames);
    patch(kStreamLength, frames);
    patch(kMoviSize, static_cast<std::uint32_t>(m_nSize - m_nMoviStart));
    // fclose stands first so that it runs even when ok is already false; it also flushes, so a
    // late write error shows up here.
    ok = std::fclose(m_pFile) == 0 && ok;
    m_pFile = nullptr;
    if (!ok) {
        m_strStatus = "The video file " + m_strFileName + " could not be completed.";
        return 1;
    }
    return 0;
}
