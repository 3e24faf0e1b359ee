// Exports: the mesh of a set of groups in the ANSYS list text form.
#include <string>
#include <string_view>
#include <vector>

#include "bindings/solver/kelmor_methods.h"
#include "kernel/setup/mesh_export.h"

using namespace bkit;

namespace kelmor {

BKIT_HANDLER(ExportGridByGroup) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({1}, "Usage: kelmor.ExportGridByGroup(aGroup);\n")) return nullptr;
    std::string text;
    if (!call.Read(Txt(0, "invalid afFire_Pos[3] argument.\n", text))) return nullptr;
    // Every comma-separated piece is one group, read as atoi reads; duplicates stay.
    std::vector<int32_t> groups;
    std::string_view rest = text;
    for (;;) {
        const std::size_t comma = rest.find(',');
        groups.push_back(ReadLeadingInteger(rest.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    print_block_grid_by_group(groups);
    return nullptr;
}

}  // namespace kelmor
