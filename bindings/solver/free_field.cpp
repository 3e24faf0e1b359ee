// Free-field boundaries and their 3-D corner columns.
#include "kernel/conditions/free_field.h"

#include <string>

#include "bindings/solver/kelmor_methods.h"

using namespace bkit;

namespace kelmor {

// The direction is handed over as text and the two bounds as read; this handler neither matches
// the name against a list nor orders low and up.
BKIT_HANDLER(SetFreeFieldBound) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, "Usage: kelmor.SetFreeFieldBound(DirName,fLow, fUp);\n"))
        return nullptr;
    std::string dir;
    double low, up;
    if (!call.Read({Str(0, "Invalid DirName argument.\r\n", dir), Num(1, "fLow", low), Num(2, "fUp", up)}))
        return nullptr;
    FreeFieldGridGenerate(dir.c_str(), low, up);
    return nullptr;
}

// Count({0}) refuses any argument. The command passes nothing on, so the kernel function works
// from its own state.
BKIT_HANDLER(SetFreeFieldBound3DColumn) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: kelmor.SetFreeFieldBound3DColumn();\n")) return nullptr;
    FreeFieldGrid_3D_ColumnGenerate();
    return nullptr;
}

}  // namespace kelmor
