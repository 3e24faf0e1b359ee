// The `mesh` script object: each handler reads its arguments in order, makes one call into the
// mesh store and turns the store's result into a script result or exception.
#include "meshing/script/mesh_methods.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "meshing/geometry/geo_model.h"
#include "meshing/gmsh/gmsh_bridge.h"
#include "meshing/mesh/mesh_store.h"
#include "meshing/script/handler_kit.h"
#include "meshing/script/mesh_edit_methods.h"
#include "platform/ascii_case.h"
#include "runtime/model/model_host.h"

using GeoMesh::MeshStore;
using mkit::Call;
using mkit::Fail;
using mkit::IntResult;

namespace {

// The host's file-open dialog, null until Retiva_SetFileDialog stores one. AskMeshOpenFile is the
// single place that calls it, and it treats null the same way as a dialog that returned false. The
// handlers that can run without a file path depend on it: GenSurfMesh, GenMeshByGmsh and Import.
MeshFileDialogFn gDialog = nullptr;

// The generator's result: -1 raises the failure text, anything else is the number result.
JsValueRef Generated(int result, const char* failText) {
    // Only -1 counts as failure here. A result of 0, or of -2, would reach the script as an
    // ordinary number, so a store method passed through this helper has to report failure as
    // exactly -1.
    return result == -1 ? Fail(failText) : IntResult(result);
}

// On false the refusal has already been made, so callers return nullptr at once and must not call
// Fail again. On true, `type` is 2 or 3, which is the range the particle generators are called
// with.
bool ParticleType(const Call& call, int i, int& type) {
    if (!call.Int(i, "iType", type)) return false;
    if (type == 2 || type == 3) return true;
    Fail("iType should only be 2(\"2D\") or 3(\"3D\").\r\n");
    return false;
}

// The corner array: exactly `commas` commas, then the values as atof reads them.
bool Corners(const Call& call, int i, int count, const char* countText, GeoMesh::double3* out) {
    std::string text;
    if (!call.Str(i, "invalid afCoord argument.\n", text)) return false;
    // `count` points of three values need 3 * count - 1 separators: 8 commas for a triangle, 11
    // for a quad, 23 for a hex. The test has to come before the copy below, which indexes up to
    // v[3 * count - 1]. It counts commas only and says nothing about the text between them.
    if (std::count(text.begin(), text.end(), ',') != 3 * count - 1) {
        Fail(countText);
        return false;
    }
    const std::vector<double> v = mkit::ReadAllFields(text);
    // The values run point by point, x, y, z. With "0,0,0,1,0,0,..." the second point, k = 1,
    // takes v[3], v[4] and v[5] and becomes {1, 0, 0}.
    for (int k = 0; k < count; ++k) out[k] = {v[3 * k], v[3 * k + 1], v[3 * k + 2]};
    return true;
}

MKIT_HANDLER(GetValue) {
    Call call(argv, argc);
    // The count test runs before an argument is read, so the indexes used below exist: index 0 is
    // there for both permitted counts, and index 1 is touched only when Size() is 2. The other
    // handlers with optional arguments follow the same pattern.
    if (!call.Enter() || !call.Count({1, 2}, "Usage: mesh.GetValue(sName <,iflag>);\n")) return nullptr;
    std::string name;
    int flag = 1;
    if (!call.Str(0, "invalid sName argument.\n", name)) return nullptr;
    if (call.Size() == 2 && !call.Int(1, "iflag", flag)) return nullptr;
    double value = 0;
    // Status and value travel separately: the return code reports failure and `value` is filled by
    // reference. A stored value of -1 is therefore returned normally and is not mistaken for an
    // error.
    if (MeshStore().GetValue(name.c_str(), value, 1) == -1) return Fail("Failed to get value.\r\n");
    return mkit::DoubleResult(value);
}

MKIT_HANDLER(SetValue) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({2, 3}, "Usage: mesh.SetValue(sName, fValue <,iflag>);\n"))
        return nullptr;
    std::string name;
    double value;
    int flag = 1;
    if (!call.Str(0, "invalid sName argument.\n", name) || !call.Num(1, "fValue", value)) return nullptr;
    if (call.Size() == 3 && !call.Int(2, "iflag", flag)) return nullptr;
    const int result = MeshStore().SetValue(name.c_str(), value, 1);
    return result == -1 ? Fail("Failed to set value.\r\n") : IntResult(result);
}

MKIT_HANDLER(Clear) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: mesh.Clear();\n")) return nullptr;
    // No failure test is made: whatever number the store returns, negative or not, becomes the
    // script's result.
    return IntResult(MeshStore().Clear());
}

MKIT_HANDLER(GetMesh) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: mesh.GetMesh();\n")) return nullptr;
    return IntResult(MeshStore().GetMesh());
}

MKIT_HANDLER(SetGroup) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({1}, "Usage: mesh.SetGroup(<sName>);\n")) return nullptr;
    std::string name;
    if (!call.Str(0, "invalid sName argument.\n", name)) return nullptr;
    // The store's number is handed on untested, so a -1 here shows up as a return value and not as
    // an exception, unlike in the Gen handlers. SetTag and GetMesh behave the same way.
    return IntResult(MeshStore().SetGroup(name.c_str()));
}

MKIT_HANDLER(SetTag) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({1}, "Usage: mesh.SetTag(<sName>);\n")) return nullptr;
    std::string name;
    if (!call.Str(0, "invalid sName argument.\n", name)) return nullptr;
    return IntResult(MeshStore().SetTag(name.c_str()));
}

MKIT_HANDLER(GenParRandomByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {12},
            "Usage: mesh.GenParRandomByCoord(iTotalNo, iType, sGroup, sRandomType, fpara1, fpara2, fx1, "
            "fx2, fy1, fy2, fz1, fz2);\n"))
        return nullptr;
    int total, type;
    if (!call.Int(0, "iTotalNo", total)) return nullptr;
    // Range checks sit between the reads, so the leftmost bad argument decides the exception. A
    // call with iTotalNo 0 and iType 5 is refused for iTotalNo. Moving a check changes which
    // message a script sees.
    if (total <= 0) return Fail("iTotalNo should be larger than 0.\r\n");
    if (!ParticleType(call, 1, type)) return nullptr;
    std::string group, pattern;
    if (!call.RawStr(2, "Invalid sGroup argument\r\n", group) ||
        !call.RawStr(3, "Invalid sRandomType argument\r\n", pattern))
        return nullptr;
    // The comparison is exact and case-sensitive: "Uniform" is refused. The keywords of
    // GenSurfMesh, Import and Export ignore case instead.
    if (pattern != "uniform" && pattern != "normal" && pattern != "weibull")
        return Fail("Error! Only \"uniform\", \"normal\", \"weibull\" are valid for random pattern.\r\n");
    double v[8];
    if (!call.Nums(4, {"fpara1", "fpara2", "fx1", "fx2", "fy1", "fy2", "fz1", "fz2"}, v)) return nullptr;
    // v holds arguments 4 to 11 in order. The first two go to the store as the pattern's
    // parameters, and the other six are regrouped into one pair per axis: fx1 and fx2 are v[2] and
    // v[3], fz1 and fz2 are v[6] and v[7].
    const double xr[2] = {v[2], v[3]}, yr[2] = {v[4], v[5]}, zr[2] = {v[6], v[7]};
    return Generated(
        MeshStore().GenRandomParticleByCoord(total, type, group, pattern, v[0], v[1], xr, yr, zr),
        "Failed to create random particles.\r\n");
}

MKIT_HANDLER(GenParRegularByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({9},
                    "Usage: mesh.GenParRegularByCoord(iType, sGroup, frad, fx1, fx2, fy1, fy2, fz1, fz2);\n"))
        return nullptr;
    int type;
    std::string group;
    double v[7];
    if (!ParticleType(call, 0, type) || !call.RawStr(1, "Invalid sGroup argument\r\n", group) ||
        !call.Nums(2, {"frad", "fx1", "fx2", "fy1", "fy2", "fz1", "fz2"}, v))
        return nullptr;
    // With frad in v[0], the axis pairs start at v[1], one place earlier than in
    // GenParRandomByCoord, which has two leading parameters.
    const double xr[2] = {v[1], v[2]}, yr[2] = {v[3], v[4]}, zr[2] = {v[5], v[6]};
    return Generated(MeshStore().GenRegularParticleByCoord(type, group, v[0], xr, yr, zr),
                     "Failed to create regular particles.\r\n");
}

MKIT_HANDLER(GenParSingle) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({6}, "Usage: mesh.GenParSingle(iType, sGroup, frad, fx, fy, fz);\n"))
        return nullptr;
    int type;
    std::string group;
    double v[4];
    if (!ParticleType(call, 0, type) || !call.RawStr(1, "Invalid sGroup argument\r\n", group) ||
        !call.Nums(2, {"frad", "fx", "fy", "fz"}, v))
        return nullptr;
    return Generated(MeshStore().GenParticleSingle(type, group, v[0], v[1], v[2], v[3]),
                     "Failed to create single particle.\r\n");
}

MKIT_HANDLER(GenParLine) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({10},
                    "Usage: mesh.GenParLine(iType, sGroup, iTotalNo, frad, fx1, fy1, fz1, fx2, fy2, fz2);\n"))
        return nullptr;
    int type, total;
    std::string group;
    double v[7];
    if (!ParticleType(call, 0, type) || !call.RawStr(1, "Invalid sGroup argument\r\n", group) ||
        !call.Int(2, "iTotalNo", total) ||
        !call.Nums(3, {"frad", "fx1", "fy1", "fz1", "fx2", "fy2", "fz2"}, v))
        return nullptr;
    // Both end points are passed as pointers into the one array: v + 1 is fx1, fy1, fz1 and v + 4
    // is fx2, fy2, fz2. Reordering the names in the Nums call above would silently shift them.
    return Generated(MeshStore().GenParticleLine(type, group, total, v[0], v + 1, v + 4),
                     "Failed to create line particles.\r\n");
}

MKIT_HANDLER(GenParCircle) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({11},
                    "Usage: mesh.GenParCircle(iType, sGroup, TotalNo, BallRad, CircleRad, CenterX, CenterY, "
                    "CenterZ, NormalX, NormalY, NormalZ);\n"))
        return nullptr;
    int type, total;
    std::string group;
    if (!ParticleType(call, 0, type) || !call.RawStr(1, "Invalid sGroup argument\r\n", group) ||
        !call.Int(2, "TotalNo", total))
        return nullptr;
    // The count is checked before the eight numbers are read, so a bad TotalNo is reported ahead
    // of a bad radius or normal.
    if (total <= 0) return Fail("TotalNo should be larger than 0.\r\n");
    double v[8];
    if (!call.Nums(
            3, {"BallRad", "CircleRad", "CenterX", "CenterY", "CenterZ", "NormalX", "NormalY", "NormalZ"}, v))
        return nullptr;
    // v starts at argument 3, so the centre (arguments 5 to 7) begins at v + 2 and the normal
    // (arguments 8 to 10) at v + 5.
    return Generated(MeshStore().GenCircularParticle(type, group, total, v[0], v[1], v + 2, v + 5),
                     "Failed to create circular particles.\r\n");
}

MKIT_HANDLER(GenBar) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({8}, "Usage: mesh.GenBar( <sGroup, fx1, fy1, fz1, fx2, fy2, fz2, iNo > );\n"))
        return nullptr;
    std::string group;
    double v[6];
    if (!call.RawStr(0, "Invalid sGroup argument\r\n", group) ||
        !call.Nums(1, {"fx1", "fy1", "fz1", "fx2", "fy2", "fz2"}, v))
        return nullptr;
    const double d = std::sqrt((v[3] - v[0]) * (v[3] - v[0]) + (v[4] - v[1]) * (v[4] - v[1]) +
                               (v[5] - v[2]) * (v[5] - v[2]));
    // Written as !(d > 0) so that a NaN length is refused together with zero. Two ends at (1, 2,
    // 3) give d = 0. Ends so close that the squared differences underflow to zero are refused as
    // well.
    if (!(d > 0)) return Fail("When creating bars, two points with same coord, please check.");
    int count;
    // iNo is the last argument but is read only after the length test, so coincident end points
    // are reported before a bad iNo.
    if (!call.Int(7, "iNo", count)) return nullptr;
    if (count < 1) return Fail("\"iNo\" in Bar should be greater than zero, please check.");
    return Generated(MeshStore().GenBar(group, v, v + 3, count), "Failed to create Bar.\r\n");
}

MKIT_HANDLER(GenBrick2D) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({5, 7}, "Usage: mesh.GenBrick2D(sGroup, fLX, fLY, iNX, iNY [, fOriginX, fOriginY]);\n"))
        return nullptr;
    std::string group;
    double l[2];
    if (!call.RawStr(0, "Invalid sGroup argument\r\n", group) || !call.Nums(1, {"fLX", "fLY"}, l))
        return nullptr;
    // !(x > 0) refuses zero, negative numbers and NaN in one test; x <= 0 would let NaN through.
    // The size and ratio checks of the other generators use the same form for this reason.
    if (!(l[0] > 0) || !(l[1] > 0))
        return Fail(" \"LengthX\" and \"fLengthY\" in Brick2D should be greater than zero, please check.");
    int nx, ny;
    if (!call.Int(3, "iNX", nx) || !call.Int(4, "iNY", ny)) return nullptr;
    if (nx < 1 || ny < 1)
        return Fail("\"iNX\", and \"iNY\" in Brick2D should be greater than zero, please check.");
    // The origin stays at (0, 0) for a five-argument call. Count admits 5 or 7 but not 6, so a
    // script gives both origin values or neither.
    double origin[2] = {0, 0};
    if (call.Size() == 7 && !call.Nums(5, {"fOriginX", "fOriginY"}, origin)) return nullptr;
    return Generated(MeshStore().GenBrick2D(group, l[0], l[1], nx, ny, origin),
                     "Failed to create brick2D.\r\n");
}

MKIT_HANDLER(GenBrick3D) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({7, 10},
                    "Usage: mesh.GenBrick3D(sGroup, fLX, fLY, fLZ, iNX, iNY, iNZ [, fOriginX, fOriginY, "
                    "fOriginZ]);\n"))
        return nullptr;
    std::string group;
    double l[3];
    if (!call.RawStr(0, "Invalid sGroup argument\r\n", group) || !call.Nums(1, {"fLX", "fLY", "fLZ"}, l))
        return nullptr;
    if (!(l[0] > 0) || !(l[1] > 0) || !(l[2] > 0))
        return Fail(
            " \"fLengthX\",  \"fLengthY\" and \"fLengthZ\" in Brick3D should be greater than zero, please "
            "check.");
    int nx, ny, nz;
    if (!call.Int(4, "iNX", nx) || !call.Int(5, "iNY", ny) || !call.Int(6, "iNZ", nz)) return nullptr;
    if (nx < 1 || ny < 1 || nz < 1)
        return Fail("\"iNoX\", \"iNoY\" and \"iNoZ\" in Brick3D should be greater than zero, please check.");
    double origin[3] = {0, 0, 0};
    // The three origin values occupy indexes 7 to 9, which exist only in the ten-argument form.
    // With seven arguments the zeros above are used.
    if (call.Size() == 10 && !call.Nums(7, {"fOriginX", "fOriginY", "fOriginZ"}, origin)) return nullptr;
    return Generated(MeshStore().GenBrick3D(group, l[0], l[1], l[2], nx, ny, nz, origin),
                     "Failed to create brick3D.\r\n");
}

// GenQuad and GenTri: sGroup, corners, iNX, iNY [, fRatioX, fRatioY].
JsValueRef MappedSurface(JsValueRef* argv, unsigned short argc, bool quad) {
    Call call(argv, argc);
    // GenQuad and GenTri share this body. `quad` selects the usage text, the number of corners,
    // the messages and the store call; the argument positions and the order of checks are the same
    // for both.
    const char* usage = quad ? "Usage: mesh.GenQuad(sGroup, afCoord[4][3], iNX, iNY [, fRatioX, fRatioY]);\n"
                             : "Usage: mesh.GenTri(sGroup, afCoord[3][3], iNX, iNY [, fRatioX, fRatioY]);\n";
    if (!call.Enter() || !call.Count({4, 6}, usage)) return nullptr;
    std::string group;
    // Sized for the quad. For a triangle Corners fills only the first three entries, so nothing on
    // that path may rely on corners[3].
    GeoMesh::double3 corners[4];
    if (!call.RawStr(0, "Invalid sGroup argument\r\n", group) ||
        !Corners(
            call, 1, quad ? 4 : 3,
            quad
                ? "Error! The number of points to create quad is less than 4 or each point doesn't contain 3 "
                  "component."
                : "Error! The number of points to create tri is less than 3 or each point doesn't contain 3 "
                  "component.",
            corners))
        return nullptr;
    int nx, ny;
    if (!call.Int(2, "iNX", nx) || !call.Int(3, "iNY", ny)) return nullptr;
    if (nx < 1 || ny < 1)
        return Fail(quad ? "\"iNX\", \"iNY\" in Quad should be greater than zero, please check."
                         : "\"iNX\", \"iNY\" in Tri should be greater than zero, please check.");
    // Ratios of 1 stand in for the four-argument form. Count refuses five arguments, so one ratio
    // cannot be given without the other.
    double r[2] = {1, 1};
    if (call.Size() == 6) {
        if (!call.Nums(4, {"fRatioX", "fRatioY"}, r)) return nullptr;
        if (!(r[0] > 0) || !(r[1] > 0))
            return Fail(quad ? "\"fRatioX\", \"fRatioY\" in Quad should be greater than zero, please check."
                             : "\"fRatioX\", \"fRatioY\" in Tri should be greater than zero, please check.");
    }
    if (quad)
        return Generated(MeshStore().GenQuad(group, corners, nx, ny, r[0], r[1]),
                         "Failed to create Quad.\r\n");
    return Generated(MeshStore().GenTri(group, corners, nx, ny, r[0], r[1]), "Failed to create Tri.\r\n");
}

MKIT_HANDLER(GenQuad) {
    return MappedSurface(argv, argc, true);
}

MKIT_HANDLER(GenTri) {
    return MappedSurface(argv, argc, false);
}

MKIT_HANDLER(GenParaMesh2D) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {4, 5, 7},
            "Usage: mesh.GenParaMesh2D(sGroup, iLineLoopID, iNX, iNY [, aiSegNo [,fRatioX, fRatioY] ]);\n"))
        return nullptr;
    std::string group;
    int loop, nx, ny;
    if (!call.RawStr(0, "Invalid sGroup argument\r\n", group) || !call.Int(1, "iLineLoopID", loop))
        return nullptr;
    const CGeoModel& geo = GeoModel();
    // Loop IDs start at 1: with three loops in the model, 1 to 3 are accepted and ID 3 reads
    // m_vLineLoops[2]. This test must stay ahead of the `loop - 1` index below, which would
    // otherwise run outside the vector.
    if (loop < 1 || loop > static_cast<int>(geo.m_vLineLoops.size()))
        return Fail("\"LineLoopID\", doesn't exist.");
    if (!call.Int(2, "iNX", nx) || !call.Int(3, "iNY", ny)) return nullptr;
    if (nx < 1 || ny < 1) return Fail("\"iNX\", \"iNY\" in Quad should be greater than zero, please check.");
    const long long lines = static_cast<long long>(geo.m_vLineLoops[loop - 1].m_vLineID.size());
    // How many consecutive entries of the line loop form each side is given by this list: it ends
    // up with three or four numbers, either from aiSegNo or filled in as ones.
    std::vector<int> seg;
    if (call.Size() >= 5) {
        std::string text;
        if (!call.Str(4, "invalid aiSegNo argument.\n", text)) return nullptr;
        const auto commas = std::count(text.begin(), text.end(), ',');
        // Two or three commas mean three or four numbers, one for each side of the mapped area.
        // "2,1,1,1" describes a four-sided area whose first side is made of two lines.
        if (commas != 2 && commas != 3) return Fail("Error! The segement of a lineloop should be 3 or 4.");
        seg = mkit::ReadAllIntFields(text);
        // Summed in 64 bits so that large entries cannot overflow an int before the comparison
        // with `lines`, which has the same type.
        long long sum = 0;
        for (int s : seg) {
            if (s == 0) return Fail("Error! The SegNo in a segment are zero.");
            sum += s;
        }
        // The segments have to account for the loop's full line count: "2,1,1,1" sums to 5 and
        // fits a loop of five lines, while a loop of four lines refuses it.
        if (sum != lines)
            return Fail("Error! The total line number should equal to the number in the lineloop.");
    } else if (lines == 3 || lines == 4) {
        // Reached only in the four-argument form. Each line becomes a side of its own, so a loop
        // of three lines gives {1, 1, 1}. A loop with another number of lines cannot be divided
        // without aiSegNo and is refused below.
        seg.assign(static_cast<std::size_t>(lines), 1);
    } else {
        return Fail(
            "Error! The line loop should own 3 or 4 lines, or the line loop should be divided into 3 or 4 "
            "segments.");
    }
    double r[2] = {1, 1};
    // The ratios come after aiSegNo, so a script that wants them must also give the segment list,
    // even for a loop of three or four lines.
    if (call.Size() == 7) {
        if (!call.Nums(5, {"fRatioX", "fRatioY"}, r)) return nullptr;
        if (!(r[0] > 0) || !(r[1] > 0))
            return Fail("\"fRatioX\", \"fRatioY\" in Quad should be greater than zero, please check.");
    }
    // The store receives the ID as the script gave it, counted from 1, and not the index used
    // above. The ratios come before the segment list here, the reverse of the script's argument
    // order.
    return Generated(MeshStore().GenParaMesh2D(group, loop, nx, ny, r[0], r[1], seg),
                     "Failed to create CurvedQuad.\r\n");
}

MKIT_HANDLER(GenHex) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {5, 8},
            "Usage: mesh.GenHex(sGroup, afCoord[8][3], iNX, iNY, iNZ [, fRatioX, fRatioY, fRatioZ]);\n"))
        return nullptr;
    std::string group;
    GeoMesh::double3 corners[8];
    if (!call.RawStr(0, "Invalid sGroup argument\r\n", group) ||
        !Corners(call, 1, 8,
                 "Error! The number of points to create hex is less than 8 or each point doesn't contain 3 "
                 "component.",
                 corners))
        return nullptr;
    int nx, ny, nz;
    if (!call.Int(2, "iNX", nx) || !call.Int(3, "iNY", ny) || !call.Int(4, "iNZ", nz)) return nullptr;
    if (nx < 1 || ny < 1 || nz < 1)
        return Fail("\"iNX\", \"iNY\" and \"iNZ\" in Hex should be greater than zero, please check.");
    double r[3] = {1, 1, 1};
    // Three ratios or none: eight arguments put them at indexes 5 to 7, and with five arguments
    // the ones above are kept.
    if (call.Size() == 8) {
        if (!call.Nums(5, {"fRatioX", "fRatioY", "fRatioZ"}, r)) return nullptr;
        if (!(r[0] > 0) || !(r[1] > 0) || !(r[2] > 0))
            return Fail(
                "\"fRatioX\", \"fRatioY\" and \"fRatioZ\" in Hex should be greater than zero, please check.");
    }
    return Generated(MeshStore().GenHex(group, corners, nx, ny, nz, r[0], r[1], r[2]),
                     "Failed to create Hex.\r\n");
}

MKIT_HANDLER(GenCircle) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({5, 8, 11, 13},
                    "Usage: mesh.GenCircle(sGroup, fRadIn, fRadOut, iNoRad, iNoCir [,fX, fY, fZ [, "
                    "fnx, fny, fnz [,Deg1, Deg2]] ]);\n"))
        return nullptr;
    std::string group;
    double rad[2];
    if (!call.RawStr(0, "Invalid sGroup argument\r\n", group) || !call.Nums(1, {"fRadIn", "fRadOut"}, rad))
        return nullptr;
    if (rad[1] < 0) return Fail("\"fRadOut\" in Circle should be greater than zero, please check.");
    int nRad, nCir;
    if (!call.Int(3, "iNoRad", nRad) || !call.Int(4, "iNoCir", nCir)) return nullptr;
    if (nRad < 1 || nCir < 1)
        return Fail("\"iNoRad\", \"iNoCir\"  in Circle should be greater than zero, please check.");
    // The defaults describe a full turn about the z axis at the origin. The optional groups nest
    // in a fixed order, centre at indexes 5 to 7, normal at 8 to 10 and angles at 11 and 12, so a
    // script that gives angles must also give centre and normal.
    double centre[3] = {0, 0, 0}, normal[3] = {0, 0, 1}, deg[2] = {0, 360};
    if (call.Size() >= 8 && !call.Nums(5, {"fX", "fY", "fZ"}, centre)) return nullptr;
    if (call.Size() >= 11) {
        if (!call.Nums(8, {"fnx", "fny", "fnz"}, normal)) return nullptr;
        // Only an exact zero vector is refused. The normal is passed on as given, without being
        // scaled to unit length here.
        if (normal[0] == 0 && normal[1] == 0 && normal[2] == 0)
            return Fail("All components of normal vector of Circle are zero, please check.");
    }
    if (call.Size() == 13) {
        if (!call.Nums(11, {"Deg1", "Deg2"}, deg)) return nullptr;
        // The difference is taken as an absolute value, so the angles may be given in falling
        // order. From 90 to -270 is a span of 360 and passes, as does the default full circle;
        // from 0 to 361 is refused.
        if (std::fabs(deg[1] - deg[0]) > 360)
            return Fail("The minus of begining and end angle of circle should be less than 360 degree.");
    }
    return Generated(MeshStore().GenCircle(group, rad[0], rad[1], nRad, nCir, centre, normal, deg),
                     "Failed to create Circle.\r\n");
}

MKIT_HANDLER(GenCylinder) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({12, 14},
                    "Usage: mesh.GenCylinder(sGroup, fRadIn, fRadOut, fx1, fy1, fz1, fx2, fy2, fz2, iNoRad, "
                    "iNoCir, iNoH [,Deg1, Deg2]);\n"))
        return nullptr;
    std::string group;
    double radIn, radOut, p[6];
    if (!call.RawStr(0, "Invalid sGroup argument\r\n", group) || !call.Num(1, "fRadIn", radIn) ||
        !call.Num(2, "fRadOut", radOut))
        return nullptr;
    if (radOut < 0) return Fail("\"fRadOut\" in cylinder should be greater than zero, please check.");
    if (!call.Nums(3, {"fx1", "fy1", "fz1", "fx2", "fy2", "fz2"}, p)) return nullptr;
    // The ends are compared exactly and are refused only when all three coordinates agree. Ends
    // that differ in z alone are accepted.
    if (p[0] == p[3] && p[1] == p[4] && p[2] == p[5])
        return Fail("Error. Two end points to create cylinder with same position.");
    int nRad, nCir, nH;
    if (!call.Int(9, "iNoRad", nRad) || !call.Int(10, "iNoCir", nCir) || !call.Int(11, "iNoH", nH))
        return nullptr;
    if (nRad < 1 || nCir < 1 || nH < 1)
        return Fail(
            "\"iNoRad\", \"iNoCir\" and \"iNoH\" in cylinder should be greater than zero, please check.");
    // A full turn unless both angles are given; Count refuses 13 arguments, so a single angle
    // cannot arrive.
    double deg[2] = {0, 360};
    if (call.Size() == 14) {
        if (!call.Nums(12, {"Deg1", "Deg2"}, deg)) return nullptr;
        if (std::fabs(deg[1] - deg[0]) > 360)
            return Fail("The minus of begining and end angle of cylinder should be less than 360 degree.");
    }
    // p is the first end point and p + 3 the second, both taken from the six numbers read in one
    // Nums call.
    return Generated(MeshStore().GenCylinder(group, radIn, radOut, p, p + 3, nRad, nCir, nH, deg),
                     "Failed to create cylinder.\r\n");
}

MKIT_HANDLER(GenSurfMesh) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({4, 5, 6, 7},
                    "Usage: mesh.GenSurfMesh(sGroup, sFileName, iNX, iNY [, sType  [, sMethod [, "
                    "strExpGridFile]]]);\n"))
        return nullptr;
    std::string group, file;
    if (!call.RawStr(0, "Invalid sGroup argument\r\n", group) ||
        !call.RawStr(1, "Invalid sFileName argument\r\n", file))
        return nullptr;
    // An empty sFileName asks the user for a file. If the dialog is cancelled or none is
    // installed, the handler returns nullptr without calling Fail. The question comes before iNX
    // and iNY are read, so errors in those appear only after a file has been chosen.
    if (file.empty() &&
        !AskMeshOpenFile("txt", "TxtFile (*.txt)|*.txt|DataFile (*.dat)|*.dat|All Files (*.*)|*.*||", file))
        return nullptr;
    int nx, ny;
    if (!call.Int(2, "iNX", nx) || !call.Int(3, "iNY", ny)) return nullptr;
    if (nx < 1 || ny < 1)
        return Fail("\"iNX\", \"iNY\"in surf mesh should be greater than zero, please check.");
    // Codes handed to the store: type 1 is "quad" and 2 is "tri"; method 1 is "invdist1", 2 is
    // "invdist2" and 3 is "kriging". A call without these words therefore means quads with
    // "invdist1".
    int type = 1, method = 1;
    std::string word, grid;
    if (call.Size() >= 5) {
        if (!call.RawStr(4, "Invalid sType argument\r\n", word)) return nullptr;
        if (tovrix::EqualNoCase(word, "tri"))
            type = 2;
        else if (tovrix::EqualNoCase(word, "quad"))
            type = 1;
        else
            return Fail("\"sType\" for creating surf mesh could only be \"tri\" or \"quad\". \r\n");
    }
    if (call.Size() >= 6) {
        // `word` is reused for the method name; the element type has already been turned into its
        // code by now.
        if (!call.RawStr(5, "Invalid sType argument\r\n", word)) return nullptr;
        if (tovrix::EqualNoCase(word, "invdist1"))
            method = 1;
        else if (tovrix::EqualNoCase(word, "invdist2"))
            method = 2;
        else if (tovrix::EqualNoCase(word, "kriging"))
            method = 3;
        else
            return Fail(
                "\"sType\" for creating surf mesh could only be \"kriging\", \"invdist1\" or \"invdist2\". "
                "\r\n");
    }
    if (call.Size() == 7 && !call.RawStr(6, "Invalid strExpGridFile argument\r\n", grid)) return nullptr;
    // The separate flag tells the store whether a seventh argument was present, which keeps an
    // empty grid file name distinct from an omitted one.
    return Generated(MeshStore().GenSurfMesh(group, file, nx, ny, type, method, call.Size() == 7, grid),
                     "Failed to create surf mesh.\r\n");
}

MKIT_HANDLER(GenMesh) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({1}, "Usage: mesh.GenMesh(fSize);\n")) return nullptr;
    double size = 0;
    if (!call.Num(0, "fSize", size)) return nullptr;
    if (!(size > 0)) return Fail("fSize should be larger than 0\r\n");
    // NaN, zero and negative sizes have already failed the test above, so what is left for this
    // check is positive infinity.
    if (!std::isfinite(size))
        return Fail(DemV::Tr("fSize should be a finite number\r\n", "fSize应为有限数\r\n"));
    const int result = MeshStore().GenMesh(size);
    // Every negative result is a failure here, not just -1, which is why this handler does not go
    // through Generated.
    if (result < 0) return Fail("Failed to generate mesh.\r\n");
    JsValueRef value = IntResult(result);
    // Called only once the store has succeeded; a failed generation returns earlier and does not
    // reach it.
    GeoModel().DrawClear();
    return value;
}

MKIT_HANDLER(GenMeshByGmsh) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({1, 2}, "Usage: mesh.GenMeshByGmsh(iDim <,sFileName>);\n"))
        return nullptr;
    int dim = 0;
    if (!call.Int(0, "iDim", dim)) return nullptr;
    // The digits name the dimensions to be meshed and must stand in rising order without repeats:
    // 13 and 123 are accepted, 31, 321 and 22 are not.
    if (dim != 1 && dim != 2 && dim != 3 && dim != 12 && dim != 13 && dim != 23 && dim != 123)
        return Fail("Error. Dim ID should be 1, 2, 3, 12, 13, 23 or 123, when generating mesh by Gmsh!\n");
    std::string base = "QARN";
    if (call.Size() == 2 && !call.RawStr(1, "invalid sFileName argument\r\n", base)) return nullptr;
    // An empty string means the mesher was not found. In that case the user is told and asked for
    // the program, and the chosen path goes into the same variable, so the store call below need
    // not know where it came from.
    std::string program = gmshbridge::FindMesher();
    if (program.empty()) {
        ShowErrorMessage(DemV::Tr("\"gmsh\" cannot be found on the search path; please give its file path!",
                                  "无法在指定路径下找到\"gmsh\"，请指定文件路径！"));
        // The second test covers a dialog that returned true but left the path empty. Giving up
        // here raises an exception, while a cancelled dialog in GenSurfMesh or Import ends with a
        // plain nullptr.
        if (!AskMeshOpenFile("", "Gmsh Software (gmsh)|gmsh|All Files (*.*)|*.*||", program) ||
            program.empty())
            return Fail("Couldn't find \"gmsh\". Please check!");
    }
    // The store's number is used only to detect failure; on success the script receives true, not
    // a count.
    if (MeshStore().GenMeshByGmsh(dim, program, base) < 0) return Fail("Failed to generate mesh.\r\n");
    JsValueRef value = nullptr;
    if (JsBoolToBoolean(true, &value) != JsNoError) return Fail("Failed to convert return value.\r\n");
    GeoModel().DrawClear();
    return value;
}

// The import types: keyword, default extension and dialog filter, by code 1..10.
struct ImportType {
    const char* keyword;
    const char* extension;
    // Pairs of label and pattern separated by single bars, with a double bar at the end.
    const char* filter;
};
// The position in this table is the type code less one, so the rows must keep the same order as
// the keyword list that Import gives to FileType. "gmsh" is the sixth keyword, gets code 6 and
// uses row 5 here. A new type needs a row here, a keyword there and a higher upper limit.
const ImportType kImportTypes[] = {
    {"patran", "out", "Patran File (*.out)|*.out|All Files (*.*)|*.*||"},
    {"ansys", "dat", "ANSYS Qarn File (*.dat)|*.dat|All Files (*.*)|*.*||"},
    {"flac3d", "flac3d", "FLAC3D File (*.flac3d)|*.flac3d|All Files (*.*)|*.*||"},
    {"gid", "msh", "GiD Mesh File (*.msh)|*.msh|All Files (*.*)|*.*||"},
    {"ABAQUS", "inp", "ABAQUS File (*.inp)|*.inp|All Files (*.*)|*.*||"},
    {"Gmsh", "msh", "Gmsh File (*.msh)|*.msh|All Files (*.*)|*.*||"},
    {"Midas", "fpn", "Midas File (*.fpn)|*.fpn|All Files (*.*)|*.*||"},
    {"STL", "stl", "STL File (*.stl)|*.stl|All Files (*.*)|*.*||"},
    {"Sabulo", "Sabulo", "Sabulo File (*.dat)|*.dat|All Files (*.*)|*.*||"},
    {"LSDyna", "LSDyna", "LSDyna File (*.k)|*.k|All Files (*.*)|*.*||"},
};

std::string Lowered(std::string s) {
    // Changes only the ASCII letters A to Z, whatever the locale, and leaves the bytes of
    // multi-byte characters alone. The string is taken by value, so the caller's text keeps its
    // case.
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// A type argument: a number truncated toward zero within [low, high], or an unconverted string
// matched without regard to case against `keywords` (code = position + 1). 0 after the refusal.
int FileType(const Call& call, int low, int high, const char* numberText, const char* wordText,
             std::initializer_list<const char*> keywords) {
    // The kind of the script value decides the path. A number is treated as a code; a string has
    // to be one of the keywords, so the text "3" is refused even where the number 3 is valid.
    if (call.IsNumber(0)) {
        double v = 0;
        if (!call.NumT(0, numberText, v)) return 0;
        const double t = std::trunc(v);
        // Truncation comes first, so with limits 1 and 10 a value of 10.9 becomes 10 and passes,
        // while 0.9 becomes 0 and is refused. NaN fails both comparisons and is refused too, which
        // leaves the cast below with values that fit an int.
        if (!(t >= low && t <= high)) {
            Fail(numberText);
            return 0;
        }
        return static_cast<int>(t);
    }
    std::string word;
    if (!call.RawStr(0, "Invalid FileType argument\r\n", word)) return 0;
    // Counting starts at 1 because 0 is kept for refusals. In Import's list "GID" matches the
    // fourth keyword and returns 4.
    int code = 0;
    for (const char* k : keywords) {
        ++code;
        if (Lowered(word) == Lowered(k)) return code;
    }
    Fail(wordText);
    return 0;
}

MKIT_HANDLER(Import) {
    Call call(argv, argc);
    if (!call.Enter()) return nullptr;
    if (call.Size() == 0) return Fail("Usage: mesh.Import(FileType[, FilePath]);\r\n");
    const int type = FileType(
        call, 1, 10,
        "Invalid FileType argument, should be 1-10, or one of \"patran\", \"ansys\", \"flac3d\", \"gid\", "
        "\"ABAQUS\", \"Midas\", \"Gmsh\" , \"STL\"\xEF\xBC\x8C \"Sabulo\"or \"LSDyna\"\r\n",
        "Invalid FileType argument, should be 1-10, or one of \"patran\", \"ansys\", \"flac3d\", \"gid\", "
        "\"ABAQUS\", \"Midas\", \"Gmsh\" , \"STL\" , \"LSDyna\" or \"Sabulo\"\r\n",
        {"patran", "ansys", "flac3d", "gid", "ABAQUS", "Gmsh", "Midas", "STL", "Sabulo", "LSDyna"});
    // FileType has already made the refusal, and since the lower limit is 1, a valid type cannot
    // be mistaken for it.
    if (type == 0) return nullptr;
    std::string path;
    if (call.Size() == 2 && !call.RawStr(1, "invalid filename argument\r\n", path)) return nullptr;
    // An omitted path and an empty one are handled alike: both open the dialog.
    if (path.empty()) {
        // FileType admits 1 to 10 and the table has ten rows, so the index stays within 0 to 9.
        // Raising the limit without adding a row would read past the end.
        const ImportType& t = kImportTypes[type - 1];
        if (!AskMeshOpenFile(t.extension, t.filter, path) || path.empty()) return nullptr;
    }
    // The result is not tested, so a script has to inspect the number itself to learn whether the
    // import worked.
    return IntResult(MeshStore().ImportGrid(type, path.c_str()));
}

MKIT_HANDLER(Export) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({2}, "Usage: mesh.Export(FileType, FileName);\r\n")) return nullptr;
    const char* typeText =
        "Invalid FileType argument, should be 1 to 2, or one of \"ansyskelmor\" or \"sabulo\"\r\n";
    // Code 1 is "ansyskelmor" and 2 is "sabulo", following the order of the list; the choice of
    // store call below depends on that order. One text serves for a bad number and for an unknown
    // word.
    const int type = FileType(call, 1, 2, typeText, typeText, {"ansyskelmor", "sabulo"});
    if (type == 0) return nullptr;
    std::string path;
    if (!call.RawStr(1, "invalid filename argument\r\n", path)) return nullptr;
    const int result = type == 1 ? MeshStore().ExportGridToAnsysKelmor(path.c_str())
                                 : MeshStore().ExportGridToSabulo(path.c_str());
    // A file that cannot be created gives -1; otherwise the method has no result.
    return result < 0 ? IntResult(result) : nullptr;
}

}  // namespace

void Retiva_SetFileDialog(MeshFileDialogFn dialog) {
    // There is a single slot: a second call replaces the first dialog, and passing null removes
    // it.
    gDialog = dialog;
}

bool AskMeshOpenFile(const char* extension, const char* filter, std::string& path) {
    // Cleared before anything else, so that with no dialog installed the caller gets an empty path
    // and not its earlier text.
    path.clear();
    // The null test comes first and short-circuits, so a missing dialog yields false without being
    // called.
    return gDialog && gDialog(extension, filter, path);
}

// The methods that exist so far, in the object's registration order.
const CFuncInfo kMeshMethods[] = {
    {u"GetValue", GetValue},
    {u"SetValue", SetValue},
    {u"Clear", Clear},
    {u"GenMesh", GenMesh},
    {u"GenMeshByGmsh", GenMeshByGmsh},
    {u"GenParRandomByCoord", GenParRandomByCoord},
    {u"GenParRegularByCoord", GenParRegularByCoord},
    {u"GenParSingle", GenParSingle},
    {u"GenParLine", GenParLine},
    {u"GenParCircle", GenParCircle},
    {u"GenBar", GenBar},
    {u"GenBrick2D", GenBrick2D},
    {u"GenBrick3D", GenBrick3D},
    {u"GenQuad", GenQuad},
    {u"GenTri", GenTri},
    {u"GenParaMesh2D", GenParaMesh2D},
    {u"GenHex", GenHex},
    {u"GenCircle", GenCircle},
    {u"GenCylinder", GenCylinder},
    {u"GenSurfMesh", GenSurfMesh},
    {u"SetGroup", SetGroup},
    {u"SetTag", SetTag},
    {u"GetMesh", GetMesh},
    {u"Import", Import},
    {u"Export", Export},
    {u"Merge", meshedit::Merge},
    {u"Delete", meshedit::Delete},
    {u"SetGroupByStratum", meshedit::SetGroupByStratum},
    {u"SetGroupByImage", meshedit::SetGroupByImage},
    {u"SetGroupByImage2", meshedit::SetGroupByImage2},
    {u"Extract", meshedit::Extract},
    {u"Split", meshedit::Split},
    {u"Refine", meshedit::Refine},
};
// Computed from the table, so adding or removing a row needs no second edit. It relies on the
// array's full type and therefore has to stay in the same file as the table's definition.
const std::size_t kMeshMethodCount = sizeof(kMeshMethods) / sizeof(kMeshMethods[0]);
