// The view's bitmap font: 96 glyphs (characters 32 to 127) of a 5 x 7 cell compiled into the
// program, drawn at twice their size, so images never depend on installed fonts.
#pragma once

#include <cstdint>

// Rows of a glyph, top first; bit 4 is the leftmost pixel.
const std::uint8_t* GlyphRows(char c);

inline constexpr int kGlyphRows = 7;
inline constexpr int kGlyphScale = 2;
inline constexpr int kGlyphAdvance = 6 * kGlyphScale;  // pixels from one character to the next

// Creates 96 display lists (one per character, each a glBitmap) in the current context; returns
// the first list or 0. The lists belong to that context.
unsigned CreateFontLists();
