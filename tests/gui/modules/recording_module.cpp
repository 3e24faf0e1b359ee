// A UI module for the tests: answers code 10 with its id and appends every code it receives,
// one per line, to the file named by TOVRIX_UI_RECORD.
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int Notify(int code, void* argument, void* out) {
    if (code == 10 && out) {
        const unsigned char id[16] = {0x31, 0xEC, 0xB7, 0xFF, 0x47, 0x8B, 0xCB, 0x42,
                                      0x9B, 0x9C, 0xE0, 0xBF, 0x8C, 0x22, 0x2E, 0x99};
        std::memcpy(out, id, sizeof id);
    }
    if (const char* path = std::getenv("TOVRIX_UI_RECORD")) {
        if (std::FILE* f = std::fopen(path, "a")) {
            std::fprintf(f, "%d\n", code);
            std::fclose(f);
        }
    }
    return 0;
}
