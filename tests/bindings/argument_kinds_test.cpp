// The argument kinds the kit gained for the extension objects, read in a running engine: numbers
// or words, file paths (without a GUI an empty path's dialog answers cancelled), pair tables and
// identifiers.
#include <string>
#include <utility>
#include <vector>

#include "binding_engine.h"

namespace {

class ArgumentKinds : public BindingTest {};

TEST_F(ArgumentKinds, EachKindReadsItsValuesAndRefusesTheRest) {
    const std::vector<std::pair<std::string, std::string>> values = {
        {"bindingTestReadKind(0, 2)", "2"},
        {"bindingTestReadKind(0, 1.9)", "1"},  // truncated toward zero
        {"bindingTestReadKind(0, 'HIGH')", "2"},
        {"bindingTestReadKind(0, 'low')", "1"},
        {"bindingTestReadKind(1, 'a/b.txt')", "a/b.txt"},
        {"bindingTestReadKind(1, '')", "cancelled"},
        {"bindingTestReadKind(2, [[0, 1], [10, 2]])", "0.000000:1.000000;10.000000:2.000000;"},
        {"bindingTestReadKind(2, '0,1,5,6')", "0.000000:1.000000;5.000000:6.000000;"},
        {"bindingTestReadKind(3, -1)", "-1"},
    };
    for (const auto& [expression, value] : values) EXPECT_EQ(engine.ValueOf(expression), value) << expression;
    const std::vector<std::pair<std::string, std::string>> refusals = {
        {"bindingTestReadKind(0, 3)", "bad"},
        {"bindingTestReadKind(0, 0.5)", "bad"},
        {"bindingTestReadKind(0, 'middle')", "bad"},
        {"bindingTestReadKind(0, NaN)", "bad"},
        {"bindingTestReadKind(1, 5)", "bad"},
        {"bindingTestReadKind(2, [[0, 1]])", "short"},
        {"bindingTestReadKind(2, Symbol())", "bad"},
        {"bindingTestReadKind(3, 2.5)", "invalid iNode argument.\r\n"},
        {"bindingTestReadKind(3, '1')", "invalid iNode argument.\r\n"},
    };
    for (const auto& [expression, text] : refusals) EXPECT_EQ(engine.ErrorOf(expression), text) << expression;
}

}  // namespace
