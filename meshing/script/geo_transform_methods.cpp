// The `geo` sweep, copy, move, rotate, mirror and glue methods: each reads its arguments, picks
// the store's kernel by the kind keyword and the argument count, and turns a result below 1 into
// its failure text; after a success the geometry is redrawn.
#include "meshing/script/geo_transform_methods.h"

#include <string>
#include <vector>

#include "meshing/geometry/geo_model.h"
#include "meshing/script/handler_kit.h"
#include "platform/ascii_case.h"

using mkit::Call;
using mkit::Fail;
using mkit::FailWithReason;
using mkit::IntResult;
using mkit::ReadNumbers;

namespace {

// An entry's position here is its level: KindOf returns the index, Extrude and Rotate compare it
// with GeoMesh::LV_POINT, LV_LINE and LV_LINELOOP, and CopyOrMove hands it to the model unchanged.
// The order must therefore stay in step with those constants. Inserting a kind early would also
// shift which names the sweeps accept, since they search just the first four.
const char* const kKinds[] = {"Point", "Line", "LineLoop", "Surface", "SurfaceLoop", "Volume"};

// The entity level of the keyword among the first `count` kinds, or -1.
int KindOf(const std::string& word, int count) {
    // Limiting the search to `count` makes the later kinds unknown to a caller. With 4, "surface"
    // gives 3 but "Volume" gives -1; with 6, "Volume" gives 5.
    for (int k = 0; k < count; ++k)
        if (tovrix::EqualNoCase(word, kKinds[k])) return k;
    return -1;
}

// Names the first four of kKinds, matching the 4 that Extrude and Rotate pass to KindAndIds; the
// text and that number have to change together.
const char kSweepKinds[] =
    "Invalid sType argument, should be one of \"Point\", \"Line\", \"LineLoop\" or \"Surface\".\r\n";
const char kTransformKinds[] =
    "Invalid sType argument, should be one of \"Point\", \"Line\", \"LineLoop\", \"Surface\", "
    "\"SurfaceLoop\" or "
    "\"Volume\".\r\n";
const char kGlueKinds[] = "Invalid sType argument, should be \"Surface\" or \"Volume\".\r\n";

// The kind keyword and the ID list of arguments 0 and 1.
bool KindAndIds(const Call& call, int kinds, const char* kindText, int& level, std::vector<int>& ids) {
    std::string word;
    // On any false return from this function the exception has already been raised, so callers
    // just return nullptr. `level` may then be unset or -1 and must not be used.
    if (!call.RawStr(0, "Invalid sType argument\r\n", word)) return false;
    level = KindOf(word, kinds);
    if (level < 0) {
        Fail(kindText);
        return false;
    }
    // The list goes through its script text, so [3,5,7] is read as "3,5,7" and a plain 4 as the
    // single ID 4. An empty array becomes an empty text, which still counts as one field and
    // yields the single ID 0, not an empty list.
    return call.Ids(1, "invalid aiID argument.\n", ids);
}

// Common ending of the handlers in this file. A result of 0 or less becomes an exception made of
// `failText` plus the error texts collected since Call::Enter; otherwise the result goes back to
// the script as a number.
JsValueRef Done(int result, const char* failText) {
    if (result < 1) return FailWithReason(failText);
    JsValueRef value = IntResult(result);
    // A null value means that IntResult has already raised an exception, so the redraw is skipped
    // and the null is passed on.
    if (value) GeoModel().Draw();
    return value;
}

// Sweeps entities along a displacement. The argument count must suit the kind: Point takes 7
// arguments, Line and LineLoop take 8 because their kernels need a group, and Surface takes
// either. Count can only check for 7 or 8, so the kind is read first and the pairing is tested
// afterwards.
MKIT_HANDLER(Extrude) {
    Call call(argv, argc);
    // Enter comes first because it drops the error texts of earlier calls and serves a pending
    // break even when the arguments are wrong. Count then settles which argument indices exist.
    if (!call.Enter() ||
        !call.Count({7, 8},
                    "Usage: geo.Extrude(<sType, aiID, DeltX, DeltY, DeltZ, nsize, fsize [, iGroup]>);\n"))
        return nullptr;
    int level;
    std::vector<int> ids;
    if (!KindAndIds(call, 4, kSweepKinds, level, ids)) return nullptr;
    const bool longForm = call.Size() == 8;
    if (level == GeoMesh::LV_POINT && longForm)
        return Fail(
            "Usage: geo.Extrude(<sType, aiID, DeltX, DeltY, DeltZ, nsize, fsize>);    if sType = Point\n");
    if (level == GeoMesh::LV_LINE && !longForm)
        return Fail(
            "Usage: geo.Extrude(<sType, aiID, DeltX, DeltY, DeltZ, nsize, fsize, iGroup>)   if sTyep = "
            "Line;\n");
    if (level == GeoMesh::LV_LINELOOP && !longForm)
        return Fail(
            "Usage: geo.Extrude(<sType, aiID, DeltX, DeltY, DeltZ, nsize, fsize, iGroup>)    if sType = "
            "LineLoop;\n");
    double d[3], fsize;
    int nsize, group = 0;
    // Arguments are read from left to right and the chain stops at the first refusal, so the
    // script sees the text for the leftmost bad argument. iGroup is read only in the long form; in
    // the short form index 7 does not exist and `group` stays 0.
    if (!ReadNumbers(call, 2, {"DeltX", "DeltY", "DeltZ"}, d) || !call.Int(5, "nsize", nsize) ||
        !call.Num(6, "fsize", fsize) || (longForm && !call.Int(7, "iGroup", group)))
        return nullptr;
    CGeoModel& g = GeoModel();
    int result = -1;
    switch (level) {
        case GeoMesh::LV_POINT:
            result = g.ExtrudePoints(ids, d[0], d[1], d[2], nsize, fsize);
            break;
        case GeoMesh::LV_LINE:
            result = g.ExtrudeLines(ids, d[0], d[1], d[2], nsize, fsize, group);
            break;
        case GeoMesh::LV_LINELOOP:
            result = g.ExtrudeLineLoops(ids, d[0], d[1], d[2], nsize, fsize, group);
            break;
        // Only Surface can get here, as KindAndIds admitted four kinds and the other three have
        // their own cases. The argument count, not the value of iGroup, picks the kernel, so an
        // explicit group of 0 still goes to ExtrudeSurfacesWithGroup.
        default:
            result = longForm ? g.ExtrudeSurfacesWithGroup(ids, d[0], d[1], d[2], nsize, fsize, group)
                              : g.ExtrudeSurfaces(ids, d[0], d[1], d[2], nsize, fsize);
            break;
    }
    return Done(result, "Failed to extrude entities. ID is less than 1.\r\n");
}

// Follows the same steps as Extrude, with an axis given by two points and an angle in place of the
// displacement. The counts are 11 without iGroup and 12 with it, and the pairing of kind and form
// is the same.
MKIT_HANDLER(Rotate) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({11, 12},
                    "Usage: geo.Rotate(<sType, aiID, Point1X, Point1Y, Point1Z, Point2X, Point2Y, "
                    "Point2Z, fAngle, nsize, fsize [, iGroup]>);\n"))
        return nullptr;
    int level;
    std::vector<int> ids;
    if (!KindAndIds(call, 4, kSweepKinds, level, ids)) return nullptr;
    const bool longForm = call.Size() == 12;
    if (level == GeoMesh::LV_POINT && longForm)
        return Fail(
            "Usage: geo.Rotate(<sType, aiID, Point1X, Point1Y, Point1Z, Point2X, Point2Y, Point2Z, fAngle, "
            "nsize, fsize>);    if sType = Point\n");
    if (level == GeoMesh::LV_LINE && !longForm)
        return Fail(
            "Usage: geo.Rotate(<sType, aiID, Point1X, Point1Y, Point1Z, Point2X, Point2Y, Point2Z, fAngle, "
            "nsize, fsize, iGroup>)   if sTyep = Line;\n");
    if (level == GeoMesh::LV_LINELOOP && !longForm)
        return Fail(
            "Usage: geo.Rotate(<sType, aiID, Point1X, Point1Y, Point1Z, Point2X, Point2Y, Point2Z, fAngle, "
            "nsize, fsize, iGroup>)    if sType = LineLoop;\n");
    // v[0] to v[2] hold the first point, v[3] to v[5] the second and v[6] the angle. The angle is
    // passed on without conversion or a range test.
    double v[7], fsize;
    int nsize, group = 0;
    if (!ReadNumbers(call, 2, {"Point1X", "Point1Y", "Point1Z", "Point2X", "Point2Y", "Point2Z", "fAngle"},
                     v) ||
        !call.Int(9, "nsize", nsize) || !call.Num(10, "fsize", fsize) ||
        (longForm && !call.Int(11, "iGroup", group)))
        return nullptr;
    CGeoModel& g = GeoModel();
    int result = -1;
    switch (level) {
        case GeoMesh::LV_POINT:
            result = g.RotatePoints(ids, v[0], v[1], v[2], v[3], v[4], v[5], v[6], nsize, fsize);
            break;
        case GeoMesh::LV_LINE:
            result = g.RotateLines(ids, v[0], v[1], v[2], v[3], v[4], v[5], v[6], nsize, fsize, group);
            break;
        case GeoMesh::LV_LINELOOP:
            result = g.RotateLineLoops(ids, v[0], v[1], v[2], v[3], v[4], v[5], v[6], nsize, fsize, group);
            break;
        default:
            result = longForm ? g.RotateSurfacesWithGroup(ids, v[0], v[1], v[2], v[3], v[4], v[5], v[6],
                                                          nsize, fsize, group)
                              : g.RotateSurfaces(ids, v[0], v[1], v[2], v[3], v[4], v[5], v[6], nsize, fsize);
            break;
    }
    return Done(result, "Failed to rotate entities. ID is less than 1.\r\n");
}

// The six copy and move methods: argument 0 the kind, 1 the IDs, then `names` as numbers and,
// when `withCount`, nsize as an integer.
enum class Op { Copy, Move, RotateCopy, RotateMove, MirrorCopy, MirrorMove };

// Runs all six operations through one path, so each handler supplies only its operation, texts and
// argument names. `names` does double duty: its length fixes the expected count, and its entries
// label the refusals. All six kinds are accepted here, unlike in the sweeps.
JsValueRef CopyOrMove(JsValueRef* argv, unsigned short argc, Op op, const char* usage,
                      std::initializer_list<const char*> names, bool withCount, const char* failText) {
    Call call(argv, argc);
    // The 2 stands for the kind and the ID list. Copy has three names and nsize, giving 2 + 3 + 1
    // = 6; RotateMove has seven names and no nsize, giving 9; the mirror pair has nine names,
    // giving 11.
    const int count = 2 + static_cast<int>(names.size()) + (withCount ? 1 : 0);
    if (!call.Enter() || !call.Count({count}, usage)) return nullptr;
    int level;
    std::vector<int> ids;
    if (!KindAndIds(call, 6, kTransformKinds, level, ids)) return nullptr;
    // Sized for the longest `names` list, the nine coordinates of the mirror methods. ReadNumbers
    // writes one element per name without a bound, so a longer list needs a larger array.
    double v[9];
    int nsize = 0;
    if (!ReadNumbers(call, 2, names, v)) return nullptr;
    // nsize is the last argument, so its index follows from the count: 5 for Copy and 9 for
    // RotateCopy.
    if (withCount && !call.Int(count - 1, "nsize", nsize)) return nullptr;
    CGeoModel& g = GeoModel();
    int result = -1;
    // Each case uses just the leading elements of `v` that its own `names` list filled; the rest
    // are uninitialized. Pairing an operation with a shorter list would pass indeterminate values
    // to the model.
    switch (op) {
        case Op::Copy:
            result = g.CopyEntities(level, ids, v[0], v[1], v[2], nsize);
            break;
        case Op::Move:
            result = g.MoveEntities(level, ids, v[0], v[1], v[2]);
            break;
        case Op::RotateCopy:
            result = g.RotateCopyEntities(level, ids, v[0], v[1], v[2], v[3], v[4], v[5], v[6], nsize);
            break;
        case Op::RotateMove:
            result = g.RotateMoveEntities(level, ids, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
            break;
        case Op::MirrorCopy:
            result = g.MirrorCopyEntities(level, ids, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
            break;
        case Op::MirrorMove:
            result = g.MirrorMoveEntities(level, ids, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
            break;
    }
    return Done(result, failText);
}

MKIT_HANDLER(Copy) {
    return CopyOrMove(argv, argc, Op::Copy, "Usage: geo.Copy(<sType, aiID, DeltX, DeltY, DeltZ, nsize>);\n",
                      {"DeltX", "DeltY", "DeltZ"}, true, "Failed to copy entities. ID is less than 1.\r\n");
}

MKIT_HANDLER(Move) {
    return CopyOrMove(argv, argc, Op::Move, "Usage: geo.Move(<sType, aiID, DeltX, DeltY, DeltZ>);\n",
                      {"DeltX", "DeltY", "DeltZ"}, false, "Failed to move entities. ID is less than 1.\r\n");
}

MKIT_HANDLER(RotateCopy) {
    return CopyOrMove(
        argv, argc, Op::RotateCopy,
        "Usage: geo.RotateCopy(<sType, aiID, Point1X, Point1Y, Point1Z, Point2X, Point2Y, Point2Z, "
        "fAngle, nsize>);\n",
        {"Point1X", "Point1Y", "Point1Z", "Point2X", "Point2Y", "Point2Z", "fAngle"}, true,
        "Failed to rotate copy entities. ID is less than 1.\r\n");
}

MKIT_HANDLER(RotateMove) {
    return CopyOrMove(
        argv, argc, Op::RotateMove,
        "Usage: geo.RotateMove(<sType, aiID, Point1X, Point1Y, Point1Z, Point2X, Point2Y, Point2Z, "
        "fAngle>);\n",
        {"Point1X", "Point1Y", "Point1Z", "Point2X", "Point2Y", "Point2Z", "fAngle"}, false,
        "Failed to rotate move entities. ID is less than 1.\r\n");
}

// The three points are nine plain numbers. There is no nsize, so `withCount` is false although
// this is a copy.
MKIT_HANDLER(MirrorCopy) {
    return CopyOrMove(
        argv, argc, Op::MirrorCopy,
        "Usage: geo.MirrorCopy(<sType, aiID, Point1X, Point1Y, Point1Z, Point2X, Point2Y, Point2Z, "
        "Point3X, Point3Y, Point3Z>);\n",
        {"Point1X", "Point1Y", "Point1Z", "Point2X", "Point2Y", "Point2Z", "Point3X", "Point3Y", "Point3Z"},
        false, "Failed to mirror copy entities. ID is less than 1.\r\n");
}

MKIT_HANDLER(MirrorMove) {
    return CopyOrMove(
        argv, argc, Op::MirrorMove,
        "Usage: geo.MirrorMove(<sType, aiID, Point1X, Point1Y, Point1Z, Point2X, Point2Y, Point2Z, "
        "Point3X, Point3Y, Point3Z>);\n",
        {"Point1X", "Point1Y", "Point1Z", "Point2X", "Point2Y", "Point2Z", "Point3X", "Point3Y", "Point3Z"},
        false, "Failed to mirror move entities. ID is less than 1.\r\n");
}

// Takes either the kind alone or the kind with two entities; two arguments in total are refused by
// Count. The kind alone glues all surfaces and is not offered for volumes.
MKIT_HANDLER(Glue) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({1, 3}, "Usage: geo.Glue(<sType [, iEntity1, iEntity2]>);\n"))
        return nullptr;
    std::string word;
    if (!call.RawStr(0, "Invalid sType argument\r\n", word)) return nullptr;
    const bool surface = tovrix::EqualNoCase(word, "Surface");
    // After this test, a false `surface` can only mean Volume, which the rest of the method relies
    // on.
    if (!surface && !tovrix::EqualNoCase(word, "Volume")) return Fail(kGlueKinds);
    CGeoModel& g = GeoModel();
    if (call.Size() == 1) {
        if (!surface) return Fail("Usage: geo.Glue(<sType , iEntity1, iEntity2>>)   if sTyep = Volume;\n");
        return Done(g.GlueAllSurfaces(), "Failed to glue entities. ID is less than 1.\r\n");
    }
    int a, b;
    if (!call.Int(1, "iEntity1", a) || !call.Int(2, "iEntity2", b)) return nullptr;
    return Done(surface ? g.GlueSurfaces(a, b) : g.GlueVolumes(a, b),
                "Failed to glue entities. ID is less than 1.\r\n");
}

}  // namespace

// The handlers have internal linkage, so this table is how other files reach them. The array
// itself is visible outside because the included header declares it extern; a const array would
// otherwise be local to this file.
const CFuncInfo kGeoTransformMethods[] = {
    {u"Extrude", Extrude},
    {u"Rotate", Rotate},
    {u"Glue", Glue},
    {u"Copy", Copy},
    {u"Move", Move},
    {u"RotateCopy", RotateCopy},
    {u"RotateMove", RotateMove},
    {u"MirrorCopy", MirrorCopy},
    {u"MirrorMove", MirrorMove},
};
// Derived from the array, so a row added above is counted without a further edit.
const std::size_t kGeoTransformMethodCount = sizeof(kGeoTransformMethods) / sizeof(kGeoTransformMethods[0]);
