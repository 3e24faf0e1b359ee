// Structured grid generators of `kelmor`.
#include "bindings/solver/kelmor_methods.h"
#include "kernel/setup/mesh_generators.h"

using namespace bkit;

namespace kelmor {

// The generators share one pattern: sizes are read as doubles, divisions and group as integers,
// and a kernel result of -1 is turned into an error. Any other result counts as success. Ranges
// such as a zero length are not tested in these handlers.
BKIT_HANDLER(GenBrick2D) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({5}, "Usage: kelmor.GenBrick2D(<fLengthX, fLengthY, iNoX, iNoY, iGroup>);\n"))
        return nullptr;
    double lx = 0, ly = 0;
    int32_t nx = 0, ny = 0, group = 0;
    if (!call.Read({Num(0, "fLengthX", lx), Num(1, "fLengthY", ly), Int1(2, "iNoX", nx), Int1(3, "iNoY", ny),
                    Int1(4, "iGroup", group)}))
        return nullptr;
    if (GenBrick2DKernel(lx, ly, nx, ny, group) == -1)
        return FailWithReason("Fail to generate brick 2d.\r\n");
    return nullptr;
}

BKIT_HANDLER(GenBrick3D) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({7},
                    "Usage: kelmor.GenBrick3D(<fLengthX, fLengthY, fLengthZ, iNoX, iNoY, iNoZ, iGroup>);\n"))
        return nullptr;
    double lx = 0, ly = 0, lz = 0;
    int32_t nx = 0, ny = 0, nz = 0, group = 0;
    if (!call.Read({Num(0, "fLengthX", lx), Num(1, "fLengthY", ly), Num(2, "fLengthZ", lz),
                    Int1(3, "iNoX", nx), Int1(4, "iNoY", ny), Int1(5, "iNoZ", nz), Int1(6, "iGroup", group)}))
        return nullptr;
    // Lengths come first in x, y, z order, then the divisions in the same order, then the group.
    // The four integers would compile in any order, so this line has to follow the kernel's
    // parameters exactly.
    if (GenBrick3DKernel(lx, ly, lz, nx, ny, nz, group) == -1)
        return FailWithReason("Fail to generate brick 3d.\r\n");
    return nullptr;
}

// Inner radius goes before outer, and radial divisions before those around the circle. The radii
// are not compared here, so a reversed pair reaches the kernel as typed.
BKIT_HANDLER(GenCircle) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({5}, "Usage: kelmor.GenCircle(<fRadIn, fRadOut, iNoRad, iNoCir, iGroup>);\n"))
        return nullptr;
    double radIn = 0, radOut = 0;
    int32_t nRad = 0, nCir = 0, group = 0;
    if (!call.Read({Num(0, "fRadIn", radIn), Num(1, "fRadOut", radOut), Int1(2, "iNoRad", nRad),
                    Int1(3, "iNoCir", nCir), Int1(4, "iGroup", group)}))
        return nullptr;
    if (GenCircleKernel(radIn, radOut, nRad, nCir, group) == -1)
        return FailWithReason("Fail to generate circle.\r\n");
    return nullptr;
}

BKIT_HANDLER(GenCylinder) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({7},
                    "Usage: kelmor.GenCylinder(<fRadIn, fRadOut, fHeight, iNoRad, iNoCir, iNoH, iGroup>);\n"))
        return nullptr;
    double radIn = 0, radOut = 0, height = 0;
    int32_t nRad = 0, nCir = 0, nH = 0, group = 0;
    if (!call.Read({Num(0, "fRadIn", radIn), Num(1, "fRadOut", radOut), Num(2, "fHeight", height),
                    Int1(3, "iNoRad", nRad), Int1(4, "iNoCir", nCir), Int1(5, "iNoH", nH),
                    Int1(6, "iGroup", group)}))
        return nullptr;
    // Height follows the two radii, and its division count follows the radial and circular ones.
    // That puts the group at position 6 here, against 4 in GenCircle.
    if (GenCylinderKernel(radIn, radOut, height, nRad, nCir, nH, group) == -1)
        return FailWithReason("Fail to generate cylinder.\r\n");
    return nullptr;
}

}  // namespace kelmor
