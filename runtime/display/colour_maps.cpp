/*
 * Computes every table in the constructor of one static object and hands out pointers into it,
 * which callers may keep because the object is neither changed nor freed while the program runs.
 */
#include "runtime/display/colour_maps.h"

namespace {

struct Tables {
    std::uint8_t linear[1024][3];
    std::uint8_t rounded[1024][3];
    std::uint8_t banded[16][3];
    std::uint8_t grey[256][3];
    std::uint8_t bandedGrey[16][3];
    std::uint8_t index[256][3];

    static void Set(std::uint8_t* e, int r, int g, int b) {
        e[0] = static_cast<std::uint8_t>(r);
        e[1] = static_cast<std::uint8_t>(g);
        e[2] = static_cast<std::uint8_t>(b);
    }

    Tables() : index{} {
        for (int i = 0; i < 256; ++i) {
            // The four quarters run from blue through cyan, green and yellow to red, each moving a
            // single channel.
            Set(linear[i], 0, i, 255);
            Set(linear[256 + i], 0, 255, 255 - i);
            Set(linear[512 + i], i, 255, 0);
            Set(linear[768 + i], 255, 255 - i, 0);
            // Squared ramps that share their end points with the linear map: at i = 128 rise is
            // 255 - 63 = 192 and fall is 255 - 64 = 191, against 128 and 127 there.
            const int rise = 255 - (255 - i) * (255 - i) / 255;
            const int fall = 255 - i * i / 255;
            Set(rounded[i], 0, rise, 255);
            Set(rounded[256 + i], 0, 255, fall);
            Set(rounded[512 + i], rise, 255, 0);
            Set(rounded[768 + i], 255, fall, 0);
            Set(grey[i], i, i, i);
        }
        for (int k = 0; k < 16; ++k) {
            // Each band takes the first of its 64 linear entries: band 4 is linear[256], cyan, and
            // band 15 is linear[960], (255, 63, 0), not full red.
            Set(banded[k], linear[64 * k][0], linear[64 * k][1], linear[64 * k][2]);
            Set(bandedGrey[k], 16 * k + 15, 16 * k + 15, 16 * k + 15);
        }
        // The entries not set here stay black through index{}.
        Set(index[2], 255, 255, 255);
        Set(index[3], 255, 0, 0);
        Set(index[4], 0, 255, 0);
        Set(index[5], 0, 0, 255);
        Set(index[6], 255, 255, 0);
        Set(index[7], 0, 255, 255);
        Set(index[8], 255, 0, 255);
    }
};

const Tables& TheTables() {
    static const Tables tables;
    return tables;
}

}  // namespace

CColorTable GetColorMap(int map) {
    const Tables& t = TheTables();
    switch (map) {
        case 0:
            return {&t.linear[0][0], 1024};
        case 1:
            return {&t.rounded[0][0], 1024};
        case 2:
            return {&t.banded[0][0], 16};
        case 3:
            return {&t.grey[0][0], 256};
        case 4:
            return {&t.bandedGrey[0][0], 16};
        default:
            return {nullptr, 0};
    }
}

CColorTable GetIndexColors() {
    return {&TheTables().index[0][0], 256};
}
