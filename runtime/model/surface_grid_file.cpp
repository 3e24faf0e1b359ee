/*
 * Turns surface-grid text into a SurfaceGrid and back. Reading loads the whole file, then moves a
 * single cursor forward through it; its failure flag is never reset, so several reads can share
 * one check. Writing builds the complete text in memory before the file is opened for output by a
 * single fwrite.
 */
#include "runtime/model/surface_grid_file.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "platform/input_file.h"
#include "platform/numbers.h"
#include "platform/output_file.h"

namespace {

// White-space separated words and numbers as formatted input reads them: the end of the text or
// a word that is not a number stops the reading, and every later read fails.
class GridTokens {
public:
    explicit GridTokens(std::string text) : text_(std::move(text)) {}
    bool Failed() const { return failed_; }

    // The view points into text_, so it must not outlive this object; at the end of the text it is
    // empty.
    std::string_view Word() {
        Blanks();
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !IsSpace(text_[pos_])) ++pos_;
        if (start == pos_) failed_ = true;
        return std::string_view(text_).substr(start, pos_ - start);
    }
    void SkipLine() {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
        if (pos_ < text_.size()) ++pos_;
    }
    // The 0.0 returned on failure looks like a real value, so callers have to test Failed() before
    // using it.
    double Real() {
        double v = 0.0;
        if (!Ready() || !tovrix::ScanDouble(text_, pos_, v)) failed_ = true;
        return failed_ ? 0.0 : v;
    }
    int32_t Integer() {
        int32_t v = 0;
        if (!Ready() || !tovrix::ScanInt32(text_, pos_, v)) failed_ = true;
        return failed_ ? 0 : v;
    }

private:
    static bool IsSpace(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    }
    void Blanks() {
        while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
    }
    bool Ready() {
        if (failed_) return false;
        Blanks();
        if (pos_ == text_.size()) failed_ = true;
        return !failed_;
    }
    std::string text_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

// printf's "%15.10e" in the C locale.
void AppendReal(std::string& out, double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 10);
    const std::size_t n = static_cast<std::size_t>(r.ptr - buf);
    // A finite value already takes 16 characters or more (1.5 gives 1.5000000000e+00), so only inf
    // and nan get padded.
    if (n < 15) out.append(15 - n, ' ');
    out.append(buf, n);
}

void AppendInt(std::string& out, int32_t v) {
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

}  // namespace

SurfaceGridRead Read_Surface_Grid_File(const std::string& path, bool restOfFirstLine, SurfaceGrid& grid) {
    grid = SurfaceGrid{};
    std::string text;
    if (!tovrix::ReadInputFile(path, tovrix::kTextFileBound, text)) return SurfaceGridRead::NotOpened;
    tovrix::DropUtf8Mark(text);
    GridTokens in(std::move(text));
    if (in.Word() != "QarnGrid") return SurfaceGridRead::NotQarnGrid;
    if (!restOfFirstLine) in.SkipLine();
    grid.nx = in.Integer();
    grid.ny = in.Integer();
    grid.dx = in.Real();
    grid.dy = in.Real();
    if (in.Failed()) return SurfaceGridRead::NoHeader;
    // The product is taken in 64 bits: 50000 by 50000 would overflow int32_t. A zero or negative
    // count reads no points and still ends as Done.
    const int64_t count = grid.nx > 0 && grid.ny > 0 ? int64_t{grid.nx} * grid.ny : 0;
    for (int64_t k = 0; k < count; ++k) {
        SurfaceGridPoint p;
        p.x = in.Real();
        p.y = in.Real();
        p.z = in.Real();
        // A point cut short is dropped whole: 17 numbers for a 3 by 2 grid leave five points. The
        // result is still Done, so only Complete() tells.
        if (in.Failed()) break;
        grid.points.push_back(p);
    }
    return SurfaceGridRead::Done;
}

std::string Surface_Grid_Text(const SurfaceGrid& grid) {
    std::string out = "QarnGrid\n";
    // Three non-negative reals, two tabs and the newline usually take 51 characters; minus signs
    // can exceed the estimate, and the string then grows.
    out.reserve(out.size() + 52 * grid.points.size() + 64);
    AppendInt(out, grid.nx);
    out += '\t';
    AppendInt(out, grid.ny);
    out += '\t';
    AppendReal(out, grid.dx);
    out += '\t';
    AppendReal(out, grid.dy);
    out += '\n';
    for (const SurfaceGridPoint& p : grid.points) {
        AppendReal(out, p.x);
        out += '\t';
        AppendReal(out, p.y);
        out += '\t';
        AppendReal(out, p.z);
        out += '\n';
    }
    return out;
}

bool Write_Surface_Grid_File(const std::string& path, const SurfaceGrid& grid) {
    std::FILE* f = tovrix::OpenOutputStream(path, "wb");
    if (!f) return false;
    const std::string text = Surface_Grid_Text(grid);
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose stands first so that the file is closed even after a short write; it also flushes, so
    // its failure means lost data.
    if (std::fclose(f) == 0 && written) return true;
    std::remove(path.c_str());  // never left cut
    return false;
}
