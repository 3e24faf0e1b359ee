// The result-pair import on arbitrary bytes. Input layout: one byte with the model's element
// count, two bytes (little-endian) with the index file's length, the index file, the data file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fake_document.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const std::uint64_t elems = data[0];
    const size_t indexLength = data[1] | (size_t{data[2]} << 8);
    if (indexLength > size - 3) return 0;
    static const std::string base = tovrix_fuzz::InputPath("pair");
    if (!tovrix_fuzz::WriteInput(base + ".uvi", data + 3, indexLength) ||
        !tovrix_fuzz::WriteInput(base + ".uvr", data + 3 + indexLength, size - 3 - indexLength))
        return 0;
    FakeHost host;
    FakeDocument doc(elems);
    IKernelCommon common;
    common.m_pHost = &host;
    UniRst::CUniResultSvr server(&doc, &common);
    doc.server = &server;
    server.GetWorkSet()->ImportUvrFile(base + ".uvr");
    return 0;
}
