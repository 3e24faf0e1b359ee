// A 64-bit integer mix with full avalanche, for the order-independent keys that tell when a
// model's topology or spring set has changed.
#pragma once

#include <cstdint>

inline uint64_t Mix64(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}
