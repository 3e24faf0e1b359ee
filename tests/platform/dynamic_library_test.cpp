/*
 * Exercises a shared library wrapper: opening by absolute path, symbol lookup, the error text and
 * the move that hands an open library to another object.
 */
#include "platform/dynamic_library.h"

#include <gtest/gtest.h>

namespace {

TEST(DynamicLibrary, LoadsOnlyByAbsolutePath) {
    tovrix::DynamicLibrary lib;
    // The system loader could find this bare name through its search path, yet Open refuses it.
    EXPECT_FALSE(lib.Open("libm.so.6"));
    EXPECT_NE(lib.Error().find("not an absolute path"), std::string::npos);
    EXPECT_FALSE(lib.Open("/nonexistent/libnothing.so"));
    EXPECT_FALSE(lib.IsOpen());
}

TEST(DynamicLibrary, FindsSymbolsOfALoadedLibrary) {
    tovrix::DynamicLibrary lib;
    const char* candidates[] = {"/lib/x86_64-linux-gnu/libm.so.6", "/usr/lib/x86_64-linux-gnu/libm.so.6",
                                "/lib64/libm.so.6"};
    bool opened = false;
    for (const char* path : candidates)
        if (lib.Open(path)) {
            opened = true;
            break;
        }
    if (!opened) GTEST_SKIP() << "no libm at a known path";
    EXPECT_NE(lib.Symbol("cos"), nullptr);
    EXPECT_EQ(lib.Symbol("no_such_symbol_here"), nullptr);
    tovrix::DynamicLibrary moved = std::move(lib);
    // The move empties the source, leaving one owner of the open library.
    EXPECT_FALSE(lib.IsOpen());
    EXPECT_TRUE(moved.IsOpen());
}

}  // namespace
