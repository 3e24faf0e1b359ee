// A RIFF AVI writer for the model view's videos: one 'vids' stream of uncompressed 24-bit frames
// (BI_RGB, rows bottom first, blue, green, red), every frame a key frame, an idx1 index, the frame
// counts patched on close. One recording per object: configure, Open, AddFrame, Close. The file
// stays below 1 GiB (the AVI 1.0 limit): a frame that would pass it is refused with a message and
// the frames written stay readable.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct CBitmapInfoHeader {
    std::uint32_t biSize = 0;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;
    std::uint16_t biPlanes = 0;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = 0;
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;
};

class CAviRecorder {
public:
    static constexpr std::uint64_t kFileLimit = 1ull << 30;

    CAviRecorder() = default;
    ~CAviRecorder();
    CAviRecorder(const CAviRecorder&) = delete;
    CAviRecorder& operator=(const CAviRecorder&) = delete;

    void SetRate(std::uint32_t framesPer1000s) { m_dwRate = framesPer1000s; }
    // Frame format of a view of the given client size: each rounded down to a multiple of 4.
    void SetBitmapHeader(int viewWidth, int viewHeight);
    const CBitmapInfoHeader* GetBitmapHeader() const { return &m_bih; }
    // ".avi" is appended when the name does not contain "avi".
    void SetFileName(const std::string& name);
    const std::string& GetFileName() const { return m_strFileName; }
    // 0 when the file is open for frames; non-zero with GetLastError telling why.
    int Open();
    // Appends one frame of biSizeImage bytes; 0 done, negative on failure (the recording ends).
    int AddFrame(const void* bits);
    // Writes the index and the counts; 0 done. Safe to call twice.
    int Close();
    const std::string& GetLastError() const { return m_strStatus; }
    std::int32_t GetFrameCount() const { return m_lFrame; }

private:
    std::string m_strFileName = "Untitled.avi";
    std::uint32_t m_dwRate = 30000;
    CBitmapInfoHeader m_bih;
    std::string m_strStatus;
    std::int32_t m_lFrame = 0;
    std::FILE* m_pFile = nullptr;
    std::uint64_t m_nMoviStart = 0;  // offset of the 'movi' list type
    std::uint64_t m_nSize = 0;       // bytes written so far
    std::vector<std::uint32_t> m_vOffsets;
    bool m_bFailed = false;
};
