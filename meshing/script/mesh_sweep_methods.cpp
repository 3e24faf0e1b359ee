// The `mesh` sweep, transform and copy methods: each checks its arguments in order, calls one
// operation of the mesh store on the current selection and hands its result back as a number
// (-1 after the operation's own message box is a number, not an exception).
#include "meshing/script/mesh_sweep_methods.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "meshing/geometry/geo_math.h"
#include "meshing/mesh/mesh_store.h"
#include "meshing/script/handler_kit.h"
#include "platform/numbers.h"
#include "runtime/model/model_host.h"

using GeoMesh::MeshStore;
using mkit::Call;
using mkit::Fail;
using mkit::IntResult;

namespace {

// Shared by Extrude, Copy and Move. Their test compares with exactly 0, so an offset of (0, 0,
// 1e-30) is not refused by it.
const char kAllZero[] = " Error. \"DeltX\", \"DeltY\" and \"DeltZ\" are all zero.\r\n";
const char kSameAxisPoints[] = " Error. Two points own same coord.\r\n";
const char kZoomRatio[] = " Error. Zoom ratio should be larger than zero.\r\n";
// Degrees by which a copy may miss a whole turn and still lie on the elements copied.
constexpr double kTurnTolerance = 1e-6;

// Coordinates, offsets, angles and ratios that place nodes: a NaN or an infinity among them would
// put coordinates that are no numbers into the store and the model, so the call is refused.
bool Finite(std::initializer_list<const double*> arrays, std::initializer_list<int> sizes) {
    // The two lists run in step: the n-th size counts the numbers behind the n-th pointer. {p,
    // &angle} with {6, 1} reads six numbers from p and one from angle. A size larger than its
    // array would read past the end, so both lists must be changed together.
    auto size = sizes.begin();
    for (const double* a : arrays) {
        for (int k = 0; k < *size; ++k)
            if (!std::isfinite(a[k])) {
                Fail(DemV::Tr(
                    " Error. Every coordinate, offset, angle and ratio should be a finite number.\r\n",
                    " 错误。坐标、位移、角度和比例都应为有限数。\r\n"));
                return false;
            }
        ++size;
    }
    return true;
}

// TotalSeg: an integer of at least 1.
bool Layers(const Call& call, int i, int& out) {
    // The number is stored in `out` before its range is tested, so `out` may hold a refused value
    // when the result is false.
    if (!call.Int(i, "TotalSeg", out)) return false;
    if (out >= 1) return true;
    Fail(" Error. When extruding, \"TotalSeg\" should be larger than 0.\r\n");
    return false;
}

// A 0-or-1 flag at argument i when present (default `value`).
bool Flag(const Call& call, int i, const char* name, const char* rangeText, bool& value) {
    // An omitted flag leaves `value` untouched, so the default is whatever the caller put there:
    // true for the erase flags, false for CSFlag.
    if (call.Size() <= i) return true;
    int v = 0;
    if (!call.Int(i, name, v)) return false;
    if (v != 0 && v != 1) {
        Fail(rangeText);
        return false;
    }
    value = v == 1;
    return true;
}

bool EraseFlag(const Call& call, int i, bool& value) {
    return Flag(call, i, "EraseFlag", "EraseFlag could only be 0 or 1.\r\n", value);
}

// The checks run in argument order and the finiteness test comes last. A NaN offset is not equal
// to 0, so it passes the all-zero test and is caught by Finite before the store is called.
MKIT_HANDLER(Extrude) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({4, 5}, "Usage: mesh.Extrude( <deltX, deltY, deltZ, TotalSeg [, EraseFlag]> );\n"))
        return nullptr;
    double d[3];
    if (!call.Nums(0, {"deltX", "deltY", "deltZ"}, d)) return nullptr;
    if (d[0] == 0 && d[1] == 0 && d[2] == 0) return Fail(kAllZero);
    int layers = 0;
    bool erase = true;
    // The || chain stops at the first refusal, so one call reports the layer count before the flag
    // and the flag before a number that is not finite.
    if (!Layers(call, 3, layers) || !EraseFlag(call, 4, erase) || !Finite({d}, {3})) return nullptr;
    return IntResult(MeshStore().ExtrudeMesh(d[0], d[1], d[2], layers, erase));
}

MKIT_HANDLER(RotaExtrude) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {8, 9},
            "Usage: mesh.RotaExtrude( <fx1, fy1, fz1, fx2, fy2, fz2, fAngle, TotalSeg [, EraseFlag]> );\n"))
        return nullptr;
    double p[6], angle;
    if (!call.Nums(0, {"fx1", "fy1", "fz1", "fx2", "fy2", "fz2"}, p)) return nullptr;
    // p holds the two axis points back to back, the second starting at p + 3. If a coordinate is
    // NaN the distance is NaN too and this comparison is false, which leaves the refusal to Finite
    // below.
    if (GeoDistance(p, p + 3) < 1e-50) return Fail(kSameAxisPoints);
    if (!call.Num(6, "fAngle", angle)) return nullptr;
    // The sign is free and a full turn is allowed: -360 and 360 pass, 360.5 and 0 do not. NaN
    // passes both comparisons and is caught by Finite.
    if (std::fabs(angle) < 1e-50 || std::fabs(angle) > 360)
        return Fail(" Error. Angle should shouldn't 0.0 or larger than 360.0.\r\n");
    int layers = 0;
    bool erase = true;
    if (!Layers(call, 7, layers) || !EraseFlag(call, 8, erase) || !Finite({p, &angle}, {6, 1}))
        return nullptr;
    return IntResult(MeshStore().RotaExtrudeMesh(p, p + 3, angle, layers, erase));
}

MKIT_HANDLER(ProjExtrude) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({7, 8},
                    "Usage: mesh.ProjExtrude( <fx, fy, fz, fnx, fny, fnz, TotalSeg [, EraseFlag]> );\n"))
        return nullptr;
    double p[3], n[3];
    if (!call.Nums(0, {"fx", "fy", "fz"}, p) || !call.Nums(3, {"fnx", "fny", "fnz"}, n)) return nullptr;
    if (n[0] == 0 && n[1] == 0 && n[2] == 0)
        return Fail(" Error. The components of unit normal vector are all zero.\r\n");
    // The store gets a normal of length 1: (0, 0, 5) has length 5 and becomes (0, 0, 1). The
    // all-zero test has to come first, since it keeps this division from being 0 / 0. An infinite
    // component turns into NaN here (infinity by infinity), so the Finite test on the divided
    // values still refuses it.
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (double& c : n) c /= len;
    int layers = 0;
    bool erase = true;
    if (!Layers(call, 6, layers) || !EraseFlag(call, 7, erase) || !Finite({p, n}, {3, 3})) return nullptr;
    return IntResult(MeshStore().ProjExtrudeMesh(p, n, layers, erase));
}

MKIT_HANDLER(AdvExtrude) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({2, 3, 4},
                    "Usage: mesh.AdvExtrude( <afCoord[N][3], fsize [, EraseFlag [, CSFlag]]> );\n"))
        return nullptr;
    std::string text;
    if (!call.Str(0, "invalid afCoord argument.\n", text)) return nullptr;
    const std::vector<double> v = mkit::ReadAllFields(text);
    // The coordinates come as one flat list, three to a point: 6 numbers make the shortest path of
    // two points, while 3 or 7 are refused. The indexing below relies on the multiple of 3.
    if (v.size() % 3 != 0 || v.size() < 6)
        return Fail(
            "Error! The number of points to define the extrude path is less than 2 or each point doesn't "
            "contain 3 component.");
    std::vector<GeoMesh::double3> path(v.size() / 3);
    for (std::size_t k = 0; k < path.size(); ++k) path[k] = {v[3 * k], v[3 * k + 1], v[3 * k + 2]};
    // Only neighbouring points are compared, since each pair is one segment of the path. The path
    // (0,0,0), (1,0,0), (0,0,0) passes although it returns to its start. Points count as equal
    // when all three coordinates differ by less than 1e-12.
    for (std::size_t k = 0; k + 1 < path.size(); ++k)
        if (std::fabs(path[k].x - path[k + 1].x) < 1e-12 && std::fabs(path[k].y - path[k + 1].y) < 1e-12 &&
            std::fabs(path[k].z - path[k + 1].z) < 1e-12)
            return Fail(" Error. Two points of the line segment with same coord.\r\n");
    double size = 0;
    if (!call.NumT(1, "invalid fSize argument\r\n", size)) return nullptr;
    // Written as a negation so that NaN, for which every comparison is false, is refused together
    // with zero and negative sizes.
    if (!(size > 0)) return Fail(" Error. \"fSize\" should be large than zero.\r\n");
    bool erase = true, square = false;
    // Finite is given the flat list `v`, which holds the same numbers as `path`.
    if (!EraseFlag(call, 2, erase) || !Flag(call, 3, "CSFlag", "CSFlag could only be 0 or 1.\r\n", square) ||
        !Finite({v.data()}, {static_cast<int>(v.size())}))
        return nullptr;
    return IntResult(MeshStore().AdvExtrudeMesh(path, size, erase, square));
}

MKIT_HANDLER(RotaCopy) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({8}, "Usage: mesh.RotaCopy( <fx1, fy1, fz1, fx2, fy2, fz2, DeltaAngle, CpyNo> );\n"))
        return nullptr;
    double p[6], angle;
    if (!call.Nums(0, {"fx1", "fy1", "fz1", "fx2", "fy2", "fz2"}, p)) return nullptr;
    if (GeoDistance(p, p + 3) < 1e-50) return Fail(kSameAxisPoints);
    int copies = 0;
    if (!call.Num(6, "DeltaAngle", angle) || !call.Int(7, "CpyNo", copies)) return nullptr;
    if (copies < 1) return Fail(" Error. When rotate copying mesh, \"CpyNo\" should be larger than 0.\r\n");
    // This must precede the loop: the remainder of an infinite or NaN angle is NaN, which the loop
    // would take for a copy that lies apart and pass over.
    if (!Finite({p, &angle}, {6, 1})) return nullptr;
    // Copy k lies on the elements copied when k x DeltaAngle is a whole number of turns (to the
    // rounding of the angles): a whole turn of DeltaAngle itself lays every copy there.
    for (int k = 1; k <= copies; ++k) {
        // std::remainder gives the signed distance to the nearest multiple of 360. With DeltaAngle
        // 90, copy 3 stands at 270 and leaves -90, which is fine, but copy 4 stands at 360 and
        // leaves 0. So CpyNo 3 is accepted and CpyNo 4 refused. The tolerance grows with the
        // number of turns because k multiplies the rounding error of the angle: at 1000 turns it
        // is 1e-3 degrees.
        const double turn = static_cast<double>(k) * angle;
        if (!(std::fabs(std::remainder(turn, 360.0)) <=
              kTurnTolerance * std::max(1.0, std::fabs(turn) / 360.0)))
            continue;
        // Copy 1 fails only when DeltaAngle itself is a whole number of turns, 0 included, so this
        // message blames the angle and not a copy number.
        if (k == 1)
            return Fail(DemV::Tr(
                " Error. When rotate copying mesh, \"DeltaAngle\" should not be a whole number of "
                "turns: the copies would lie on the elements copied.\r\n",
                " 错误。旋转复制网格时，\"DeltaAngle\"不应为整圈数：复制的单元会与原单元重合。\r\n"));
        return Fail(tovrix::FormatC(
            DemV::Tr(" Error. When rotate copying mesh, copy %d would lie on the elements copied: %d x "
                     "\"DeltaAngle\" is a whole number of turns.\r\n",
                     " 错误。旋转复制网格时，第%d个复制会与原单元重合：%d x \"DeltaAngle\"为整圈数。\r\n"),
            k, k));
    }
    return IntResult(MeshStore().RotaCopyMesh(p, p + 3, angle, copies));
}

// Unlike RotaExtrude and RotaCopy, this sets no limit on the angle beyond being finite: 0, 360 and
// 720 all reach the store.
MKIT_HANDLER(RotaMove) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({7}, "Usage: mesh.RotaMove( <fx1, fy1, fz1, fx2, fy2, fz2, DeltaAngle> );\n"))
        return nullptr;
    double p[6], angle;
    if (!call.Nums(0, {"fx1", "fy1", "fz1", "fx2", "fy2", "fz2"}, p)) return nullptr;
    if (GeoDistance(p, p + 3) < 1e-50) return Fail(kSameAxisPoints);
    if (!call.Num(6, "DeltaAngle", angle) || !Finite({p, &angle}, {6, 1})) return nullptr;
    return IntResult(MeshStore().RotaMoveMesh(p, p + 3, angle));
}

MKIT_HANDLER(Zoom) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({4}, "Usage: mesh.Zoom( <fx, fy, fz, fRatio> );\n")) return nullptr;
    double c[3], ratio;
    if (!call.Nums(0, {"fx", "fy", "fz"}, c) || !call.Num(3, "fRatio", ratio)) return nullptr;
    // The negated test refuses zero, negative and NaN ratios. An infinite ratio passes it and is
    // stopped by Finite.
    if (!(ratio > 0)) return Fail(kZoomRatio);
    if (!Finite({c, &ratio}, {3, 1})) return nullptr;
    return IntResult(MeshStore().Zoom(c, ratio));
}

// The two angles come together or not at all: 8 or 10 arguments are accepted, 9 are not.
MKIT_HANDLER(ZoomAndTorsion) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {8, 10},
            "Usage: mesh.ZoomAndTorsion( <fx1, fy1, fz1, fx2, fy2, fz2, fZoom1, fZoom2 [, fDeg1, fDeg2]> "
            ");\n"))
        return nullptr;
    // The angles start at 0, so a call with 8 arguments reaches the store with no torsion at
    // either end and passes the Finite test on `deg`.
    double p[6], zoom[2], deg[2] = {0, 0};
    if (!call.Nums(0, {"fx1", "fy1", "fz1", "fx2", "fy2", "fz2"}, p)) return nullptr;
    // The points must be at least 1e-12 apart here, a far coarser limit than the 1e-50 of the
    // rotating handlers.
    if (GeoDistance(p, p + 3) < 1e-12)
        return Fail(" Error. Two points to define a axis with the same coord.\r\n");
    if (!call.Nums(6, {"fZoom1", "fZoom2"}, zoom)) return nullptr;
    if (!(zoom[0] > 0) || !(zoom[1] > 0)) return Fail(kZoomRatio);
    if (call.Size() == 10 && !call.Nums(8, {"fDeg1", "fDeg2"}, deg)) return nullptr;
    if (!Finite({p, zoom, deg}, {6, 2, 2})) return nullptr;
    return IntResult(MeshStore().ZoomAndTorsion(p, p + 3, zoom[0], zoom[1], deg[0], deg[1]));
}

MKIT_HANDLER(Copy) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({4}, "Usage: mesh.Copy( <deltX, deltY, deltZ, CypNo> );\n"))
        return nullptr;
    double d[3];
    if (!call.Nums(0, {"deltX", "deltY", "deltZ"}, d)) return nullptr;
    if (d[0] == 0 && d[1] == 0 && d[2] == 0) return Fail(kAllZero);
    int copies = 0;
    if (!call.Int(3, "CypNo", copies)) return nullptr;
    // The offset and then the count are refused before the store is touched; the count has a lower
    // limit of 1 but no upper one.
    if (copies < 1) return Fail(" Error. When copying mesh, \"CypNo\" should be larger than 0.\r\n");
    if (!Finite({d}, {3})) return nullptr;
    return IntResult(MeshStore().CopyMesh(d[0], d[1], d[2], copies));
}

MKIT_HANDLER(Move) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, "Usage: mesh.Move( <deltX, deltY, deltZ> );\n")) return nullptr;
    double d[3];
    if (!call.Nums(0, {"deltX", "deltY", "deltZ"}, d)) return nullptr;
    if (d[0] == 0 && d[1] == 0 && d[2] == 0) return Fail(kAllZero);
    if (!Finite({d}, {3})) return nullptr;
    return IntResult(MeshStore().MoveMesh(d[0], d[1], d[2]));
}

// Three points span a plane when they are apart and off one line, both relative to their
// distances (the area of their triangle against the square of its longest side).
bool SpanPlane(const double* a, const double* b, const double* c) {
    const double d12 = GeoDistance(a, b), d13 = GeoDistance(a, c), d23 = GeoDistance(b, c);
    const double longest = std::max(d12, std::max(d13, d23));
    // The negation also refuses a NaN distance. Coincident points are caught here by an absolute
    // limit, as a relative one would mean nothing when all three coincide.
    if (!(std::min(d12, std::min(d13, d23)) >= 1e-20)) return false;
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]},
                 v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const double w[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double twiceArea = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    // An area grows with the square of the lengths, so dividing out the longest side squared makes
    // the test independent of the model's scale. For (0,0,0), (1,0,0), (0,1,0) twice the area is 1
    // against 2e-12, and the plane is accepted. With (2,0,0) as third point the cross product is 0
    // and it is refused.
    return twiceArea > 1e-12 * longest * longest;
}

MKIT_HANDLER(Mirror) {
    Call call(argv, argc);
    if (!call.Enter()) return nullptr;
    // Count is not used because there are two usage texts: the 2D form is printed and the 3D form
    // is reported through Fail.
    if (call.Size() != 4 && call.Size() != 9) {
        mkit::OutputText("Usage: mesh.Mirror( <fx1, fy1, fx2, fy2> );\n");
        return Fail("Usage: mesh.Mirror( <fx1, fy1, fz1, fx2, fy2, fz2, fx3, fy3, fz3> );\n");
    }
    double p[9];
    if (call.Size() == 4) {
        double v[4];
        if (!call.Nums(0, {"fx1", "fy1", "fx2", "fy2"}, v) || !Finite({v}, {4})) return nullptr;
        const double d = std::sqrt((v[2] - v[0]) * (v[2] - v[0]) + (v[3] - v[1]) * (v[3] - v[1]));
        if (!(d >= 1e-20)) return Fail(" Error. When mirroring mesh in 2D, two points with same coord\r\n");
        // The 2D line becomes a plane parallel to z: the third point is the middle of the line
        // raised by its length. For (0,0) and (4,0) that is (2,0,4). Since d is not zero the three
        // points cannot lie on one line, and its height follows the scale of the line.
        const double q[9] = {v[0], v[1], 0, v[2], v[3], 0, (v[0] + v[2]) / 2, (v[1] + v[3]) / 2, d};
        std::copy(q, q + 9, p);
    } else {
        if (!call.Nums(0, {"fx1", "fy1", "fz1", "fx2", "fy2", "fz2", "fx3", "fy3", "fz3"}, p) ||
            !Finite({p}, {9}))
            return nullptr;
        if (!SpanPlane(p, p + 3, p + 6))
            return Fail(
                " Error. When mirroring mesh, two points with same coord or three points in a line\r\n");
    }
    return IntResult(MeshStore().MirrorMesh(p, p + 3, p + 6));
}

}  // namespace

// The order here does not decide the order in the `mesh` object, which kMeshOrder in the plug-in's
// entry sets. A method added here without an entry there is registered after the listed ones.
const CFuncInfo kMeshSweepMethods[] = {
    {u"Extrude", Extrude},
    {u"AdvExtrude", AdvExtrude},
    {u"RotaExtrude", RotaExtrude},
    {u"ProjExtrude", ProjExtrude},
    {u"Move", Move},
    {u"RotaMove", RotaMove},
    {u"Copy", Copy},
    {u"RotaCopy", RotaCopy},
    {u"Mirror", Mirror},
    {u"Zoom", Zoom},
    {u"ZoomAndTorsion", ZoomAndTorsion},
};
// The count is exported because the header declares the array without a size, so other files
// cannot take sizeof of it.
const std::size_t kMeshSweepMethodCount = sizeof(kMeshSweepMethods) / sizeof(kMeshSweepMethods[0]);
