// The result stream reader (".msr") on arbitrary bytes. Input layout: one byte with the model's
// element count (its low two bits), then the stream. Each frame head and variable of an accepted
// stream is read back as the display reads it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "runtime/document/dynamic_result.h"
#include "runtime/document/korvan_doc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const std::string path = tovrix_fuzz::InputPath("stream.msr");
    if (!tovrix_fuzz::WriteInput(path, data + 1, size - 1)) return 0;
    CKorvanDoc doc;
    doc.m_fnMessageBox = [](const std::string&, const std::string&, int) { return 0; };
    doc.m_dem.m_aElems.resize(data[0] & 3);  // empty entries: the reader only counts them
    if (doc.ImportDynamicResult(path.c_str()) == 0) {
        DemV::ZOzi& m = doc.m_dem;
        std::vector<double> values;
        std::vector<std::uint32_t> nodes;
        for (std::uint64_t s = 0; s < m.m_nMsrFrames && s < 4; ++s) {
            CMsrFrameHead head;
            ReadMsrFrameHead(m, s, head);
            for (int v = 0; v < static_cast<int>(m.m_aMsrVarTypes.size()); ++v)
                ReadMsrVariable(m, s, v, values, nodes);
        }
    }
    doc.m_dem.m_aElems.clear();
    return 0;
}
