// Kernel values that hold a NaN with a payload (a user law's result, a state file's bytes) read
// by a script: the script sees the language's NaN, on the kernel's road and after a restore.
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <string>

#include "binding_engine.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/state.h"

namespace {

using PayloadNaN = BindingTest;

// Payloads that the engine would read as an int32, a boolean and an object pointer.
const std::uint64_t kPayloads[] = {0xFFF8800000000005ull, 0xFFFA000000000001ull, 0xFFFE000000001000ull};

TEST_F(PayloadNaN, NodeValuesReadAsNaN) {
    ASSERT_TRUE(engine.Run("kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);"));
    ASSERT_GE(Node_Vector.size(), 2u);
    const std::string sav =
        (std::filesystem::temp_directory_path() / ("payload_nan_" + std::to_string(::getpid()) + ".sav"))
            .string();
    const std::string check =
        "[1, 2, 3].map(function (c) { var v = kelmor.GetNodeValue(2, 'Velocity', c);"
        " return typeof v + ' ' + isNaN(v) + ' ' + (v !== v); }).join('|')";
    const std::string expected = "number true true|number true true|number true true";
    for (int c = 0; c < 3; ++c) Node_Vector[1]->Velocity()[c] = std::bit_cast<double>(kPayloads[c]);
    EXPECT_EQ(engine.ValueOf(check), expected);

    ASSERT_TRUE(engine.Run("dyna.Save('" + sav + "');"));
    for (int c = 0; c < 3; ++c) Node_Vector[1]->Velocity()[c] = 0.0;
    ASSERT_TRUE(engine.Run("dyna.Restore('" + sav + "');"));
    ASSERT_GE(Node_Vector.size(), 2u);
    // The file kept the bits.
    ASSERT_EQ(std::bit_cast<std::uint64_t>(Node_Vector[1]->Velocity()[2]), kPayloads[2]);
    EXPECT_EQ(engine.ValueOf(check), expected);
    EXPECT_TRUE(engine.m_host.messages.empty());
    std::filesystem::remove(sav);
}

}  // namespace
