// The time-history file reader on arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "kernel/conditions/time_history_loads.h"

// The whole input is the file, with no byte taken for a choice, so empty input is run too, as an
// empty file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = tovrix_fuzz::InputPath("history.txt");
    if (!tovrix_fuzz::WriteInput(path, data, size)) return 0;
    std::vector<TimeSample> samples;
    Read_Time_History_File(path, samples);
    return 0;
}
