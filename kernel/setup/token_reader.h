// Free-format reading of a whole text file: white-space separated tokens and locale-independent
// numbers, read as formatted input reads them. Used by the readers of the stratum list, the
// surface-grid file and the water-table polyline.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/input_file.h"
#include "platform/numbers.h"

namespace kelmor_files {

// Reads the whole file into text, without a leading UTF-8 byte order mark; false when it
// cannot be opened or read.
inline bool Read_Whole_File(const std::string& path, std::string& text) {
    if (!tovrix::ReadInputFile(path, tovrix::kTextFileBound, text)) return false;
    tovrix::DropUtf8Mark(text);
    return true;
}

// As with formatted input, the end of the text or a token that is not a number stops the
// reading: it and every later read give 0 (numbers) or an empty text. Malformed() tells the
// second case from the first.
class TokenReader {
public:
    explicit TokenReader(std::string text) : text_(std::move(text)) {}

    bool Failed() const { return failed_; }
    bool Malformed() const { return malformed_; }

    std::string_view Token() {
        if (failed_) return {};
        while (pos_ < text_.size() && Is_Space(text_[pos_])) ++pos_;
        const size_t start = pos_;
        while (pos_ < text_.size() && !Is_Space(text_[pos_])) ++pos_;
        if (start == pos_) failed_ = true;  // end of file
        return std::string_view(text_).substr(start, pos_ - start);
    }

    // Skips the rest of the current line, its line end included.
    void Skip_Line() {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
        if (pos_ < text_.size()) ++pos_;
    }

    double Real() {
        double v = 0.0;
        return Number([&](size_t& pos) { return tovrix::ScanDouble(text_, pos, v); }) ? v : 0.0;
    }

    int32_t Integer() {
        int32_t v = 0;
        return Number([&](size_t& pos) { return tovrix::ScanInt32(text_, pos, v); }) ? v : 0;
    }

private:
    static bool Is_Space(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    }
    // One "%d" or "%lf" conversion: false at the end of the text (Failed) or at a token that
    // does not begin with a number (also Malformed).
    template <class Scan>
    bool Number(Scan scan) {
        if (failed_) return false;
        while (pos_ < text_.size() && Is_Space(text_[pos_])) ++pos_;
        if (pos_ == text_.size()) {
            failed_ = true;
            return false;
        }
        if (!scan(pos_)) {
            failed_ = malformed_ = true;
            return false;
        }
        return true;
    }

    std::string text_;
    size_t pos_ = 0;
    bool failed_ = false;
    bool malformed_ = false;
};

}  // namespace kelmor_files
