#include "kernel/core/accepted_names.h"

#include <algorithm>
#include <numeric>

#include "kernel/core/message_table.h"
#include "platform/numbers.h"

namespace {

// Vocabularies up to this size are listed whole.
constexpr std::size_t Whole_List_Limit = 40;
// The nearest names shown of a longer one.
constexpr std::size_t Nearest_Shown = 8;

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The letters of a given name that the nearest-name search compares: a name longer than any
// accepted one by far is far from all of them, and its tail changes no ranking that matters.
constexpr std::size_t Compared_Length = 256;

// Edit distance, letters compared without case.
std::size_t Distance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            const std::size_t change = diagonal + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1);
            row[j] = std::min({above + 1, row[j - 1] + 1, change});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string Joined(const std::vector<std::string_view>& names) {
    std::string text;
    for (std::string_view name : names) {
        if (!text.empty()) text += ", ";
        text += name;
    }
    return text;
}

}  // namespace

std::string Accepted_Names(const std::vector<std::string_view>& names, std::string_view given) {
    if (names.empty()) return {};
    if (names.size() <= Whole_List_Limit)
        return Kernel_Tr("\nAccepted names: ", "\n可用的名称：") + Joined(names);
    std::vector<std::size_t> order(names.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::vector<std::size_t> distance(names.size());
    const std::string_view compared = given.substr(0, Compared_Length);
    for (std::size_t i = 0; i < names.size(); ++i) distance[i] = Distance(compared, names[i]);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return distance[a] < distance[b]; });
    std::vector<std::string_view> nearest;
    for (std::size_t k = 0; k < Nearest_Shown && k < order.size(); ++k) nearest.push_back(names[order[k]]);
    return tovrix::FormatC(
        Kernel_Tr("\nNearest accepted names: %s (%zu names in all; docs/scripting.md lists them)",
                  "\n最接近的可用名称：%s（共%zu个名称，docs/scripting.md中列出全部）"),
        Joined(nearest).c_str(), names.size());
}
