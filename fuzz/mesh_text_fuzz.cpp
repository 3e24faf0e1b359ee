// The mesh readers on arbitrary text: the first byte picks the format, the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "kernel/setup/mesh_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    int32_t fileType = 1 + data[0] % 7;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    StagedMesh mesh;
    std::string reason;
    Parse_Mesh_Text(fileType, text, mesh, reason);
    return 0;
}
