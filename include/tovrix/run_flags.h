// Bits of the document's run-control word. The word is a std::atomic<int> owned by the
// model document; the engine, every script handler and the kernel's stop poll test it.
#pragma once

#include <cstdint>

namespace tovrix {

inline constexpr int RUNFLAG_BREAK = static_cast<int>(0x80000000u);  // bit 31: stop the running script
inline constexpr int RUNFLAG_SKIP = 0x40000000;                      // bit 30: with bit 31, skip quietly
inline constexpr int RUNFLAG_PAUSED = 0x20000000;                    // bit 29: engine waits for resume

}  // namespace tovrix
