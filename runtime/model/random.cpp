#include "runtime/model/random.h"

#include <ctime>
#include <mutex>

namespace {

// PCG32 (permuted 64-bit linear congruential generator); the draw is its top 15 bits.
constexpr uint64_t Multiplier = 6364136223846793005ULL;
constexpr uint64_t Increment = 1442695040888963407ULL;

constexpr uint64_t Seeded_State(uint32_t seed) {
    // The state after seeding: one step from 0, the seed added, one more step.
    return (Increment + seed) * Multiplier + Increment;
}

std::mutex Random_Mutex;
uint64_t Random_State = Seeded_State(1);

uint32_t Next32() {
    const uint64_t old = Random_State;
    Random_State = old * Multiplier + Increment;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

void Seed(uint32_t seed) {
    Random_State = Seeded_State(seed);
}

}  // namespace

void Kernel_Srand(uint32_t seed) {
    std::lock_guard lock(Random_Mutex);
    Seed(seed);
}

void Kernel_Srand_From_Clock() {
    Kernel_Srand(static_cast<uint32_t>(std::time(nullptr)));
}

int Kernel_Rand() {
    std::lock_guard lock(Random_Mutex);
    return static_cast<int>(Next32() >> 17u);
}

double Kernel_Rand_Unit() {
    return static_cast<double>(Kernel_Rand()) / Kernel_Rand_Max;
}
