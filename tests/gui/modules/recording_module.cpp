// A UI module for the tests: answers code 10 with its id and appends every code it receives,
// one per line, to the file named by TOVRIX_UI_RECORD. It keeps data in the document: code 1
// answers 1, code 4 writes "recorded" to the stream, code 3 reads eight bytes and appends them
// to the file named by TOVRIX_UI_DATA.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <ostream>

extern "C" int Notify(int code, void* argument, void* out) {
    (void)argument;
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
    if (code == 1) return 1;
    if (code == 4 && out) static_cast<std::ostream*>(out)->write("recorded", 8);
    if (code == 3 && out) {
        char data[8] = {};
        static_cast<std::istream*>(out)->read(data, 8);
        if (const char* path = std::getenv("TOVRIX_UI_DATA"))
            if (std::FILE* f = std::fopen(path, "a")) {
                std::fwrite(data, 1, static_cast<std::size_t>(static_cast<std::istream*>(out)->gcount()), f);
                std::fclose(f);
            }
    }
    return 0;
}
