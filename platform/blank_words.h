// Blank-separated words of a text, read in order. The blanks are space, tab, CR, LF, VT and FF.
// The text is viewed, not copied: it must outlive the reader.
#pragma once

#include <cstddef>
#include <string_view>

namespace tovrix {

inline bool IsBlankChar(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The text without the blanks at both ends.
inline std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlankChar(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlankChar(s.back())) s.remove_suffix(1);
    return s;
}

// The word at or after `pos`, the blanks before it passed over, `pos` moved past it; false (pos at
// the end) when none is left.
inline bool NextWord(std::string_view text, std::size_t& pos, std::string_view& word) {
    while (pos < text.size() && IsBlankChar(text[pos])) ++pos;
    if (pos >= text.size()) return false;
    const std::size_t start = pos;
    while (pos < text.size() && !IsBlankChar(text[pos])) ++pos;
    word = text.substr(start, pos - start);
    return true;
}

class BlankWords {
public:
    explicit BlankWords(std::string_view text) : text_(text) {}

    // The next word, the blanks before it passed over; false at the end of the text.
    bool Next(std::string_view& word) { return NextWord(text_, pos_, word); }
    // The rest of the current line without its "\n" or "\r\n"; the position moves to the next
    // line's start. False (and an empty line) at the end of the text.
    bool Line(std::string_view& line) {
        const bool more = pos_ < text_.size();
        std::size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) end = text_.size();
        line = text_.substr(pos_, end - pos_);
        pos_ = end < text_.size() ? end + 1 : end;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return more;
    }
    // Bytes not read yet.
    std::size_t Remaining() const { return text_.size() - pos_; }

protected:
    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace tovrix
