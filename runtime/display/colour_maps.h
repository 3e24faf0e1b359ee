// The colour tables of the contour display: five colour maps and the index colours, (red, green,
// blue) triples, built once per process on first use and never changed.
#pragma once

#include <cstdint>

struct CColorTable {
    const std::uint8_t* rgb;  // 3 bytes per entry
    int entries;
};

// Colour map 0 linear rainbow (1024), 1 rounded rainbow (1024), 2 banded rainbow (16), 3 grey ramp
// (256), 4 banded grey (16); any other index gives a table of no entries.
CColorTable GetColorMap(int map);
// 256 index colours: 0 and 1 black, 2 white, 3 red, 4 green, 5 blue, 6 yellow, 7 cyan, 8 magenta.
CColorTable GetIndexColors();
