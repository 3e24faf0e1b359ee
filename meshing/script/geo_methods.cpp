// The `geo` script object: each handler reads its arguments, makes one call into the geometry
// store and turns the store's result into a script result or exception.
#include "meshing/script/geo_methods.h"

#include <cmath>

#include "meshing/geometry/geo_model.h"
#include "meshing/script/handler_kit.h"
#include "meshing/script/mesh_methods.h"
#include "platform/ascii_case.h"
#include "platform/numbers.h"
#include "runtime/model/model_host.h"

using mkit::Call;
using mkit::Fail;
using mkit::IntResult;
using mkit::ReadNumbers;

namespace {

// False after "<name> should be a finite number" at the first value that is NaN or infinite.
bool AllFinite(std::initializer_list<const char*> names, const double* values) {
    // The list of names sets how many values are tested, so the array must hold at least that
    // many. A longer array is allowed: its tail is simply not looked at, which is how Ball leaves
    // fsize out of the test.
    int k = 0;
    for (const char* name : names) {
        // isfinite rejects NaN as well as both infinities. The index moves on with each name, so
        // names and values must be in the same order or the message would blame the wrong
        // argument.
        if (!std::isfinite(values[k++])) {
            Fail(std::string(name) + DemV::Tr(" should be a finite number\r\n", "应为有限数\r\n"));
            return false;
        }
    }
    // Only this path leaves no exception raised. After false the caller must return nullptr at
    // once and not call Fail again.
    return true;
}

// A creation result: below 1 raises the failure text; else the ID, then a redraw when asked.
JsValueRef Created(int id, const char* failText, bool redraw = true) {
    // IDs start at 1, so 0 and every negative number count as failure here. Handlers whose store
    // call marks failure with -1 alone do not go through this function, because a 0 would be
    // turned into an exception.
    if (id < 1) return Fail(failText);
    JsValueRef result = IntResult(id);
    // The redraw is skipped when the script value could not be made. The new entity is in the
    // store by then, so a null result does not mean that nothing was created.
    if (result && redraw) GeoModel().Draw();
    return result;
}

// The deletion kind code of a word, or 0.
int DeleteCode(const std::string& word) {
    // The position in this table is the code handed to the store: "point" at index 0 gives 1,
    // "lineloop" at index 2 gives 3, "compvolume" at index 6 gives 7. Reordering the words would
    // make a script delete another kind of entity.
    static const char* const kWords[] = {"point",       "line",   "lineloop",  "surface",
                                         "surfaceloop", "volume", "compvolume"};
    // The bound 7 is the length of kWords and has to change with it. The match ignores case and
    // needs the whole word, so "LineLoop" is found and "loop" is not.
    for (int k = 0; k < 7; ++k)
        if (tovrix::EqualNoCase(word, kWords[k])) return k + 1;
    // 0 is free to mean "no such word" because the codes begin at 1. Both callers test for it
    // before they touch the store.
    return 0;
}

// Shared by Delete and DeleteByBound. The words listed must stay the same as those in DeleteCode,
// which does the real check.
const char kDeleteWords[] =
    "Invalid sType argument, should be one of \"point\", \"line\", \"lineloop\", \"surface\", "
    "\"surfaceloop\", "
    "\"volume\", or \"compvolume\" \r\n";

// Takes three coordinates and an optional size. The checks run in order of cost to the script:
// entry, argument count, conversion of each number, then the finite test, and the store is called
// only when all have passed.
MKIT_HANDLER(GenPoint) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({3, 4}, "Usage: geo.GenPoint(fx,  fy,  fz <,fsize>);\n")) return nullptr;
    // When the script gives no fsize, the store receives -1.0 in its place, so this value is part
    // of the agreement with CGeoModel::GenPoint.
    double x, y, z, size = -1.0;
    if (!call.Num(0, "fx", x) || !call.Num(1, "fy", y) || !call.Num(2, "fz", z)) return nullptr;
    if (call.Size() == 4 && !call.Num(3, "fsize", size)) return nullptr;
    const double at[3] = {x, y, z};
    // Only the position is tested for NaN and infinity. The size goes to the store as it was read.
    if (!AllFinite({"fx", "fy", "fz"}, at)) return nullptr;
    return Created(GeoModel().GenPoint(x, y, z, size), "Failed to create point. ID is less than 1.\r\n");
}

// Two call forms share one name and are told apart by the argument count alone: 2 means existing
// point IDs, 8 means two coordinate triples followed by a size for each end.
MKIT_HANDLER(GenLine) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {2, 8},
            "Usage: geo.GenLine(iID, jID); or geo.GenLine(fx1, fy1, fz1, fx2, fy2, fz2, fsize1, fsize2);\n"))
        return nullptr;
    const char* fail = "Failed to create line. ID is less than 1.\r\n";
    if (call.Size() == 2) {
        int i, j;
        if (!call.Int(0, "iID", i) || !call.Int(1, "jID", j)) return nullptr;
        return Created(GeoModel().GenLine(i, j), fail);
    }
    static const char* const kNames[] = {"fx1", "fy1", "fz1", "fx2", "fy2", "fz2", "fsize1", "fsize2"};
    double v[8];
    // Reached only with eight arguments, since the two-argument form has returned and Count has
    // turned away the rest. That is what makes indexes up to 7 valid. Each name is paired with its
    // value by index, so an error text names the argument that failed.
    for (int k = 0; k < 8; ++k)
        if (!call.Num(k, kNames[k], v[k])) return nullptr;
    return Created(GeoModel().GenLineByCoord(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]), fail);
}

// Builds one curve through a list of point IDs. The list is checked before the type word, so a
// script with both wrong hears about the list first.
MKIT_HANDLER(GenCurvedLine) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({2}, "Usage: geo.GenCurvedLine(aiPointID, sType);\n")) return nullptr;
    std::vector<int> ids;
    if (!call.Ids(0, "invalid aiPointID argument.\n", ids)) return nullptr;
    // Two IDs is the least accepted; an empty list or a single ID is refused here and never
    // reaches the store.
    if (ids.size() < 2) return Fail("Error! The number of points ID to create curved line is less than 2.");
    std::string type;
    if (!call.RawStr(1, "Invalid sType argument\r\n", type)) return nullptr;
    // 0 stands for "no match", which works only while neither GEO_SPLINE nor GEO_BSPLINE is 0. The
    // two tests need no else, because a word can equal at most one of them.
    int kind = 0;
    if (tovrix::EqualNoCase(type, "SPLINE")) kind = GeoMesh::GEO_SPLINE;
    if (tovrix::EqualNoCase(type, "BSPLINE")) kind = GeoMesh::GEO_BSPLINE;
    if (kind == 0) return Fail(" The type of curved line should only be \"SPLINE\" or \"BSPLINE\".\r\n");
    return Created(GeoModel().GenCurvedLine(ids, kind),
                   "Failed to create curved line. ID is less than 1.\r\n");
}

// Three arguments are the IDs of existing points; four are three coordinate triples and one size.
// In both forms the centre is the middle argument, between the start and the end of the arc.
MKIT_HANDLER(GenArc) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {3, 4},
            "Usage: geo.GenArc(iID, jID, kID); or geo.GenArc(afPoint1, afCenter, afPoint2, fsize);\n"))
        return nullptr;
    const char* fail = "Failed to create arc. ID is less than 1.\r\n";
    if (call.Size() == 3) {
        int i, j, k;
        if (!call.Int(0, "iID", i) || !call.Int(1, "jID", j) || !call.Int(2, "kID", k)) return nullptr;
        return Created(GeoModel().GenArc(i, j, k), fail);
    }
    // Each of the first three arguments must supply three numbers. The order start, centre, end is
    // kept in the call to GenArcByCoord, and swapping c with either neighbour would describe
    // another arc.
    double s[3], c[3], e[3], size;
    if (!call.Fields(0, "invalid afPoint1 argument.\n", s, 3) ||
        !call.Fields(1, "invalid afCenter argument.\n", c, 3) ||
        !call.Fields(2, "invalid afPoint2 argument.\n", e, 3) || !call.Num(3, "fsize", size))
        return nullptr;
    return Created(GeoModel().GenArcByCoord(s, c, e, size), fail);
}

// The four IDs go to the store in the order given. There is no form by coordinates, so the points
// have to exist beforehand.
MKIT_HANDLER(GenElliArc) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({4}, "Usage: geo.GenElliArc(i1ID, i2ID, i3ID, i4ID);\n")) return nullptr;
    int a, b, c, d;
    if (!call.Int(0, "i1ID", a) || !call.Int(1, "i2ID", b) || !call.Int(2, "i3ID", c) ||
        !call.Int(3, "i4ID", d))
        return nullptr;
    return Created(GeoModel().GenElliArc(a, b, c, d), "Failed to create ElliArc. ID is less than 1.\r\n");
}

// Differs from the other creators in how it fails: the text comes from FailWithReason, so the
// script also learns why the store refused.
MKIT_HANDLER(GenLineLoop) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({1}, "Usage: geo.GenLineLoop(aiLineID);\n")) return nullptr;
    std::vector<int> ids;
    if (!call.Ids(0, "invalid aiLineID argument.\n", ids)) return nullptr;
    // A loop of a single line is refused here, before the store can look at it. Closed shapes
    // therefore need at least two lines.
    if (ids.size() < 2) return Fail("Error! The number of line ID to create line loop is less than 2.");
    // The store's refusal (a missing or repeated line, lines that do not close) says why.
    const int id = GeoModel().GenLineLoop(ids);
    if (id < 1) return mkit::FailWithReason("Failed to create line loop.\r\n");
    // The ID is at least 1 by now, so Created's failure branch cannot be taken and its text does
    // not matter. The false skips the redraw, since a loop only ties together lines that exist
    // already.
    return Created(id, "", false);
}

// The circle forms by count: centre and radius, then the group for surfaces, then dip or normal.
JsValueRef CircleForms(const Call& call, bool surface) {
    // base is the number of arguments in the shortest form: 5 for the line loop, 6 for the
    // surface, which adds iGroup. The longer forms add two angles or three components of a normal.
    const int base = surface ? 6 : 5;
    // The count has to be read together with the kind. Eight arguments are 6 + 2 for GenCircleS,
    // so a dip direction and angle, but 5 + 3 for GenCircle, so a normal. Seven fit only GenCircle
    // and nine fit only GenCircleS.
    if (call.Size() != base && call.Size() != base + 2 && call.Size() != base + 3) {
        // The first two usage lines are plain output and only the last goes through Fail, so one
        // exception is raised while all three forms are shown.
        if (surface) {
            mkit::OutputText("Usage: geo.GenCircleS(fcx,  fcy,  fcz,  frad,  fsize, iGroup);\n");
            mkit::OutputText(
                "Usage: geo.GenCircleS(fcx,  fcy,  fcz,  frad,  fsize, iGroup, fdipdir, fdipangle);\n");
            return Fail("Usage: geo.GenCircleS(fcx,  fcy,  fcz,  frad,  fsize, iGroup, fnx, fny, fnz);\n");
        }
        mkit::OutputText("Usage: geo.GenCircle(fcx,  fcy,  fcz,  frad,  fsize);\n");
        mkit::OutputText("Usage: geo.GenCircle(fcx,  fcy,  fcz,  frad,  fsize, fdipdir, fdipangle);\n");
        return Fail("Usage: geo.GenCircle(fcx,  fcy,  fcz,  frad,  fsize, fnx, fny, fnz);\n");
    }
    double v[5];
    static const char* const kNames[] = {"fcx", "fcy", "fcz", "frad", "fsize"};
    for (int k = 0; k < 5; ++k)
        if (!call.Num(k, kNames[k], v[k])) return nullptr;
    int group = 0;
    // The group sits at index 5, straight after the five common numbers. In the line loop form
    // that index already belongs to the first extra value, so it must not be read as a group
    // there.
    if (surface && !call.Int(5, "iGroup", group)) return nullptr;
    double extra[3] = {0, 0, 0};
    // n is 0, 2 or 3 after the count check, and these are the cases the calls below choose
    // between. For GenCircleS with nine arguments n is 9 - 6 = 3, and extra is filled from indexes
    // 6, 7 and 8.
    const int n = call.Size() - base;
    static const char* const kDip[] = {"fdipdir", "fdipangle"};
    static const char* const kNormal[] = {"fnx", "fny", "fnz"};
    // With n at 0 the loop does nothing. The name table is picked by n, so kDip is indexed only up
    // to 1.
    for (int k = 0; k < n; ++k)
        if (!call.Num(base + k, n == 2 ? kDip[k] : kNormal[k], extra[k])) return nullptr;
    CGeoModel& m = GeoModel();
    int id;
    if (surface) {
        // The final branch stands for n == 3 without testing it, relying on the count check above.
        // A new form with another count would fall into the normal variant unless it got its own
        // case.
        id = n == 0 ? m.GenCircleS(v[0], v[1], v[2], v[3], v[4], group)
             : n == 2
                 ? m.GenCircleSByDip(v[0], v[1], v[2], v[3], v[4], group, extra[0], extra[1])
                 : m.GenCircleSByNormal(v[0], v[1], v[2], v[3], v[4], group, extra[0], extra[1], extra[2]);
        return Created(id, "Failed to create circle surface. ID is less than 1.\r\n");
    }
    id = n == 0   ? m.GenCircle(v[0], v[1], v[2], v[3], v[4])
         : n == 2 ? m.GenCircleByDip(v[0], v[1], v[2], v[3], v[4], extra[0], extra[1])
                  : m.GenCircleByNormal(v[0], v[1], v[2], v[3], v[4], extra[0], extra[1], extra[2]);
    return Created(id, "Failed to create circle line loop. ID is less than 1.\r\n");
}

// There is no Count call here, because CircleForms checks the number of arguments itself: the
// valid counts depend on which of the two handlers is calling.
MKIT_HANDLER(GenCircle) {
    Call call(argv, argc);
    if (!call.Enter()) return nullptr;
    return CircleForms(call, false);
}

MKIT_HANDLER(GenCircleS) {
    Call call(argv, argc);
    if (!call.Enter()) return nullptr;
    return CircleForms(call, true);
}

// Creates many circles in one call. The twelve arguments mix integers, words and pairs, so they
// are read by type and not from left to right; with several bad arguments, the first one reported
// need not be the leftmost.
MKIT_HANDLER(GenRandomCircleS) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {12},
            "Usage: geo.GenRandomCircleS(iTotalNo, afx2, afy2, afz2, sRadType, afRad2, sDipDType, afDipD2, "
            "sDipAType, afDipA2, fsize, iGroup);\n"))
        return nullptr;
    int count, group;
    double size;
    if (!call.Int(0, "iTotalNo", count) || !call.Num(10, "fsize", size) || !call.Int(11, "iGroup", group))
        return nullptr;
    double pairs[6][2];
    // Argument positions of the six pairs. The first three are adjacent; after them each pair
    // follows its own type word, hence the gaps. Together with kTypeAt and the indexes 0, 10 and
    // 11 they cover all twelve arguments once.
    static const int kAt[] = {1, 2, 3, 5, 7, 9};
    static const char* const kNames[] = {"afx2", "afy2", "afz2", "afRad2", "afDipD2", "afDipA2"};
    for (int k = 0; k < 6; ++k)
        if (!call.Fields(kAt[k], mkit::StringText(kNames[k]), pairs[k], 2)) return nullptr;
    std::string types[3];
    // Each word stands one place before the pair it describes: 4 before 5, 6 before 7, 8 before 9.
    // kAt and kTypeAt must be changed together if the argument list changes.
    static const int kTypeAt[] = {4, 6, 8};
    static const char* const kTypeNames[] = {"sRadType", "sDipDType", "sDipAType"};
    for (int k = 0; k < 3; ++k) {
        if (!call.RawStr(kTypeAt[k], mkit::RawStringText(kTypeNames[k]), types[k])) return nullptr;
        // Checked word by word inside the loop, so a wrong first word is reported before the
        // second is read. The store is called only with three accepted patterns.
        if (!IsRandomPattern(types[k]))
            return Fail("Error! Only \"uniform\", \"normal\", \"weibull\" are valid for random pattern.\r\n");
    }
    // Each type word is passed right before its pair: types[0] with pairs[3], types[1] with
    // pairs[4], types[2] with pairs[5]. pairs[0] to pairs[2] are the x, y and z pairs and have no
    // word.
    const int r = GeoModel().GenRandomCircleS(count, pairs[0], pairs[1], pairs[2], types[0], pairs[3],
                                              types[1], pairs[4], types[2], pairs[5], size, group);
    // The result is not treated as an ID. Only -1 is a failure; any other number, 0 included, goes
    // back to the script as it is.
    if (r == -1) return Fail("Failed to create circle surface.\r\n");
    return IntResult(r);
}

// The ellipse is placed on an existing point, named by its ID, instead of on coordinates. This
// yields the outline; GenEllipseS takes the same arguments plus a group and yields a surface.
MKIT_HANDLER(GenEllipse) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({7}, "Usage: geo.GenEllipse(IcID, fXaxis, fYaxis, fAngleX, fAngleY, fAngleZ, fsize);\n"))
        return nullptr;
    int c;
    double v[6];
    static const char* const kNames[] = {"fXaxis", "fYaxis", "fAngleX", "fAngleY", "fAngleZ", "fsize"};
    if (!call.Int(0, "IcID", c)) return nullptr;
    // Argument 0 is the centre ID, so the number in v[k] comes from argument k + 1: fXaxis at 1,
    // fsize at 6.
    for (int k = 0; k < 6; ++k)
        if (!call.Num(k + 1, kNames[k], v[k])) return nullptr;
    return Created(GeoModel().GenEllipse(c, v[0], v[1], v[2], v[3], v[4], v[5]),
                   "Failed to create Ellipse. ID is less than 1.\r\n");
}

MKIT_HANDLER(GenEllipseS) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {8}, "Usage: geo.GenEllipseS(IcID, fXaxis, fYaxis, fAngleX, fAngleY, fAngleZ, fsize, iGroup);\n"))
        return nullptr;
    int c, group;
    double v[6];
    static const char* const kNames[] = {"fXaxis", "fYaxis", "fAngleX", "fAngleY", "fAngleZ", "fsize"};
    if (!call.Int(0, "IcID", c)) return nullptr;
    for (int k = 0; k < 6; ++k)
        if (!call.Num(k + 1, kNames[k], v[k])) return nullptr;
    // The six numbers take up arguments 1 to 6, which leaves index 7 for the group.
    if (!call.Int(7, "iGroup", group)) return nullptr;
    return Created(GeoModel().GenEllipseS(c, v[0], v[1], v[2], v[3], v[4], v[5], group),
                   "Failed to create EllipseS. ID is less than 1.\r\n");
}

// Two opposite corners and one size give a rectangular line loop. The corners go to the store in
// the order given; they are not sorted here as the box form of GenSurfaceLoop sorts its limits.
MKIT_HANDLER(GenRect) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({7}, "Usage: geo.GenRect(fx1, fy1, fz1, fx2, fy2, fz2, fsize);\n"))
        return nullptr;
    double v[7];
    if (!ReadNumbers(call, 0, {"fx1", "fy1", "fz1", "fx2", "fy2", "fz2", "fsize"}, v)) return nullptr;
    return Created(GeoModel().GenRect(v[0], v[1], v[2], v[3], v[4], v[5], v[6]),
                   "Failed to create rectange line loop. ID is less than 1.\r\n");
}

// The surface version of GenRect: the same seven numbers, then the group at index 7.
MKIT_HANDLER(GenRectS) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({8}, "Usage: geo.GenRectS(fx1, fy1, fz1, fx2, fy2, fz2, fsize, iGroup);\n"))
        return nullptr;
    double v[7];
    int group;
    if (!ReadNumbers(call, 0, {"fx1", "fy1", "fz1", "fx2", "fy2", "fz2", "fsize"}, v) ||
        !call.Int(7, "iGroup", group))
        return nullptr;
    return Created(GeoModel().GenRectS(v[0], v[1], v[2], v[3], v[4], v[5], v[6], group),
                   "Failed to create rectange surface. ID is less than 1.\r\n");
}

bool ReadCorners(const Call& call, std::vector<GeoMesh::double4>& corners) {
    // Shared by the two polygon handlers. On false an exception has been raised already, so they
    // return nullptr without adding a text. Corners are appended, so the caller has to pass an
    // empty vector.
    std::vector<double> v;
    if (!call.AllFields(0, "invalid afCoord argument.\n", v)) return false;
    // The values come as one flat run, four per corner. 12 values make three corners and pass; 8
    // make only two, and 14 leave a remainder of 2, so both are refused. An empty list passes the
    // remainder test and is caught by the lower limit.
    if (v.size() % 4 != 0 || v.size() < 12) {
        Fail(
            "Error! The number of points to create ploygen is less than 3 or each point doesn't contain 4 "
            "component.");
        return false;
    }
    // Reading k + 3 stays in range only because the size is known to be a multiple of 4.
    for (std::size_t k = 0; k < v.size(); k += 4) corners.push_back({v[k], v[k + 1], v[k + 2], v[k + 3]});
    return true;
}

MKIT_HANDLER(GenPloygen) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({1}, "Usage: geo.GenPloygen(afCoord);\n")) return nullptr;
    std::vector<GeoMesh::double4> corners;
    if (!ReadCorners(call, corners)) return nullptr;
    return Created(GeoModel().GenPloygen(corners),
                   "Failed to create ploygen line loop. ID is less than 1.\r\n");
}

MKIT_HANDLER(GenPloygenS) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({2}, "Usage: geo.GenPloygenS(afCoord, iGroup);\n")) return nullptr;
    std::vector<GeoMesh::double4> corners;
    int group;
    // The corners are read first, so an error in afCoord is reported before one in iGroup.
    if (!ReadCorners(call, corners) || !call.Int(1, "iGroup", group)) return nullptr;
    return Created(GeoModel().GenPloygenS(corners, group),
                   "Failed to create ploygen surface. ID is less than 1.\r\n");
}

// Makes a surface from line loops. The optional word chooses the kind, and without it the surface
// is a plane one, the same as passing "plane".
MKIT_HANDLER(GenSurface) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({2, 3}, "Usage: geo.GenSurface(aiLineLoopID, iGroup <,sType>);\n"))
        return nullptr;
    std::vector<int> ids;
    int group, type = 1;
    if (!call.Ids(0, "invalid aiLineLoopID argument.\n", ids) || !call.Int(1, "iGroup", group))
        return nullptr;
    if (call.Size() == 3) {
        std::string word;
        if (!call.RawStr(2, "Invalid sType argument\r\n", word)) return nullptr;
        // The codes 1 and 2 are what CGeoModel::GenSurface receives for plane and ruled. An
        // unknown word is an error and does not fall back to the default.
        if (tovrix::EqualNoCase(word, "plane"))
            type = 1;
        else if (tovrix::EqualNoCase(word, "ruled"))
            type = 2;
        else
            return Fail(" The type of Surface could only be \"plane\" or \"ruled\".\r\n");
    }
    return Created(GeoModel().GenSurface(ids, group, type),
                   "Failed to create surface. ID is less than 1.\r\n");
}

// One argument is a list of surface IDs, six are the limits of a box. The count is tested by hand,
// so that the usage of both forms can be shown when neither fits.
MKIT_HANDLER(GenSurfaceLoop) {
    Call call(argv, argc);
    if (!call.Enter()) return nullptr;
    const char* fail = "Failed to create surface loop. ID is less than 1.\r\n";
    if (call.Size() == 1) {
        std::vector<int> ids;
        if (!call.Ids(0, "invalid aiSurfID argument.\n", ids)) return nullptr;
        if (ids.size() < 2)
            return Fail("Error! The number of surface ID to create surface loop is less than 2.");
        // No redraw is asked for in either form, since a surface loop is made of surfaces that are
        // there already.
        return Created(GeoModel().GenSurfaceLoop(ids), fail, false);
    }
    if (call.Size() == 6) {
        double v[6];
        // The limits come in pairs per axis: x low and high, then y, then z. This differs from
        // GenBrick and GenRect, which take a whole corner first and then the other.
        if (!ReadNumbers(call, 0, {"fx1", "fx2", "fy1", "fy2", "fz1", "fz2"}, v)) return nullptr;
        // Puts each pair in ascending order, so a script may give the limits either way round: fx1
        // = 5, fx2 = 2 reaches the store as 2, 5. The step of 2 keeps the swap within one axis.
        for (int k = 0; k < 6; k += 2)
            if (v[k] > v[k + 1]) std::swap(v[k], v[k + 1]);
        return Created(GeoModel().GenSurfaceLoopByBox(v[0], v[1], v[2], v[3], v[4], v[5]), fail, false);
    }
    mkit::OutputText("Usage: geo.GenSurfaceLoop(<aiSurfID>);\n");
    return Fail("Usage: geo.GenSurfaceLoop(<fx1, fx2, fy1, fy2, fz1, fz2>);\n");
}

// Unlike GenLineLoop and GenSurfaceLoop, no minimum length is set for the list here; whether the
// loops make a volume is left to the store, whose refusal shows as an ID below 1.
MKIT_HANDLER(GenVolume) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({2}, "Usage: geo.GenVolume(aiSurfLoopID, iGroup);\n")) return nullptr;
    std::vector<int> ids;
    int group;
    if (!call.Ids(0, "invalid aiSurfLoopID argument.\n", ids) || !call.Int(1, "iGroup", group))
        return nullptr;
    return Created(GeoModel().GenVolume(ids, group), "Failed to create volume. ID is less than 1.\r\n");
}

// One body serves GenBrick and GenBrickV. The flag changes the usage text, the store method and
// the failure text, while the arguments and their order are the same for both.
JsValueRef Brick(const Call& call, bool volume) {
    const char* usage = volume ? "Usage: geo.GenBrickV(fx1, fy1, fz1, fx2, fy2, fz2, fsize, iGroup);\n"
                               : "Usage: geo.GenBrick(fx1, fy1, fz1, fx2, fy2, fz2, fsize, iGroup);\n";
    if (!call.Count({8}, usage)) return nullptr;
    double v[7];
    int group;
    if (!ReadNumbers(call, 0, {"fx1", "fy1", "fz1", "fx2", "fy2", "fz2", "fsize"}, v) ||
        !call.Int(7, "iGroup", group))
        return nullptr;
    CGeoModel& m = GeoModel();
    if (volume)
        return Created(m.GenBrickV(v[0], v[1], v[2], v[3], v[4], v[5], v[6], group),
                       "Failed to create brick volume. ID is less than 1.\r\n");
    return Created(m.GenBrick(v[0], v[1], v[2], v[3], v[4], v[5], v[6], group),
                   "Failed to create brick surface loop. ID is less than 1.\r\n");
}

MKIT_HANDLER(GenBrick) {
    Call call(argv, argc);
    // Enter has to succeed before any argument is read. If it does not, nullptr is returned and
    // Brick is not run.
    return call.Enter() ? Brick(call, false) : nullptr;
}
MKIT_HANDLER(GenBrickV) {
    Call call(argv, argc);
    return call.Enter() ? Brick(call, true) : nullptr;
}

JsValueRef Ball(const Call& call, bool volume) {
    const char* usage = volume ? "Usage: geo.GenBallV(fcx,  fcy,  fcz,  frad,  fsize, iGroup);\n"
                               : "Usage: geo.GenBall(fcx,  fcy,  fcz,  frad,  fsize, iGroup);\n";
    if (!call.Count({6}, usage)) return nullptr;
    double v[5];
    int group;
    // AllFinite must come last, as v has no values until ReadNumbers has succeeded. Its four names
    // cover the centre and radius, so a NaN there stops here, while v[4], the size, is not tested.
    if (!ReadNumbers(call, 0, {"fcx", "fcy", "fcz", "frad", "fsize"}, v) || !call.Int(5, "iGroup", group) ||
        !AllFinite({"fcx", "fcy", "fcz", "frad"}, v))
        return nullptr;
    CGeoModel& m = GeoModel();
    if (volume)
        return Created(m.GenBallV(v[0], v[1], v[2], v[3], v[4], group),
                       "Failed to create ball volume. ID is less than 1.\r\n");
    return Created(m.GenBall(v[0], v[1], v[2], v[3], v[4], group),
                   "Failed to create ball surface loop. ID is less than 1.\r\n");
}

MKIT_HANDLER(GenBall) {
    Call call(argv, argc);
    return call.Enter() ? Ball(call, false) : nullptr;
}
MKIT_HANDLER(GenBallV) {
    Call call(argv, argc);
    return call.Enter() ? Ball(call, true) : nullptr;
}

// Reads its arguments in stages, checking the geometry of each stage before the next. A script
// with coinciding end points is told so even if its radii are wrong too.
JsValueRef Cylinder(const Call& call, bool volume) {
    const char* usage =
        volume
            ? "Usage: geo.GenCylinderV(fx1, fy1, fz1, fx2, fy2, fz2, frad1, frad2, fsize1, fsize2, iGroup);\n"
            : "Usage: geo.GenCylinder(fx1, fy1, fz1, fx2, fy2, fz2, frad1, frad2, fsize1, fsize2, iGroup);\n";
    if (!call.Count({11}, usage)) return nullptr;
    double v[10];
    int group;
    if (!ReadNumbers(call, 0, {"fx1", "fy1", "fz1", "fx2", "fy2", "fz2"}, v)) return nullptr;
    // Length of the axis between the two end centres: from (0, 0, 0) to (3, 4, 0) it is 5.
    const double d = std::sqrt((v[3] - v[0]) * (v[3] - v[0]) + (v[4] - v[1]) * (v[4] - v[1]) +
                               (v[5] - v[2]) * (v[5] - v[2]));
    // The second test is not redundant. A NaN distance compares false with Tol and would slip
    // through the first, and a Tol of 0 would let a zero length pass; !(d > 0) catches both.
    if (d < GeoModel().Tol || !(d > 0))
        return Fail(
            "Error! When generating cylinder, the distance of two coords should be larger than tol.\n");
    // The offset is given twice: argument 6 goes into v[6]. Both must move together, because the
    // calls below take v by the same numbering as the script's arguments.
    if (!ReadNumbers(call, 6, {"frad1", "frad2"}, v + 6)) return nullptr;
    // frad1 must be strictly smaller than frad2: 0 and 2 pass, 2 and 2 are refused. Writing the
    // tests as negated comparisons also refuses a NaN in either radius.
    if (!(v[7] > v[6]) || !(v[7] > 0))
        return Fail(
            "Error! When generating cylinder, frad1 should be smaller than frad2, and frad2 should be larger "
            "than "
            "0.0.\n");
    if (!ReadNumbers(call, 8, {"fsize1", "fsize2"}, v + 8) || !call.Int(10, "iGroup", group)) return nullptr;
    CGeoModel& m = GeoModel();
    if (volume)
        return Created(m.GenCylinderV(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], group),
                       "Failed to create cylinder volume. ID is less than 1.\r\n");
    return Created(m.GenCylinder(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], group),
                   "Failed to create cylinder surface loop. ID is less than 1.\r\n");
}

MKIT_HANDLER(GenCylinder) {
    Call call(argv, argc);
    return call.Enter() ? Cylinder(call, false) : nullptr;
}
MKIT_HANDLER(GenCylinderV) {
    Call call(argv, argc);
    return call.Enter() ? Cylinder(call, true) : nullptr;
}

// Shared by GenEllipSoid and GenEllipSoidV, which differ only in the store method and the texts.
JsValueRef Ellipsoid(const Call& call, bool volume) {
    const char* usage =
        volume ? "Usage: geo.GenEllipSoidV(fCoordX, fCoordY, fCoordZ, fXaxis, fYaxis, fZaxis, fsize, "
                 "iGroup, fAngleX, fAngleY, fAngleZ);\n"
               : "Usage: geo.GenEllipSoid(fCoordX, fCoordY, fCoordZ, fXaxis, fYaxis, fZaxis, fsize, "
                 "iGroup, fAngleX, fAngleY, fAngleZ);\n";
    if (!call.Count({11}, usage)) return nullptr;
    double v[7], a[3];
    int group;
    // The group at index 7 splits the numbers into two runs, arguments 0 to 6 and 8 to 10, so
    // ReadNumbers is called twice and the angles get an array of their own.
    if (!ReadNumbers(call, 0, {"fCoordX", "fCoordY", "fCoordZ", "fXaxis", "fYaxis", "fZaxis", "fsize"}, v) ||
        !call.Int(7, "iGroup", group) || !ReadNumbers(call, 8, {"fAngleX", "fAngleY", "fAngleZ"}, a))
        return nullptr;
    CGeoModel& m = GeoModel();
    if (volume)
        return Created(m.GenEllipSoidV(v[0], v[1], v[2], v[3], v[4], v[5], v[6], group, a[0], a[1], a[2]),
                       "Failed to create EllipSoidV. ID is less than 1.\r\n");
    return Created(m.GenEllipSoid(v[0], v[1], v[2], v[3], v[4], v[5], v[6], group, a[0], a[1], a[2]),
                   "Failed to create EllipSoidS. ID is less than 1.\r\n");
}

MKIT_HANDLER(GenEllipSoid) {
    Call call(argv, argc);
    return call.Enter() ? Ellipsoid(call, false) : nullptr;
}
MKIT_HANDLER(GenEllipSoidV) {
    Call call(argv, argc);
    return call.Enter() ? Ellipsoid(call, true) : nullptr;
}

// The five embedding methods: two integer IDs, 0 or the failure text.
JsValueRef Embed(const Call& call, const char* usage, const char* first, const char* second,
                 int (CGeoModel::*op)(int, int), const char* fail) {
    // The names passed in serve only for error texts; the meaning of the two IDs comes from op.
    // Every method passed must take the embedded entity first and its host second, which is the
    // order the script uses.
    if (!call.Count({2}, usage)) return nullptr;
    int a, b;
    if (!call.Int(0, first, a) || !call.Int(1, second, b)) return nullptr;
    // Only -1 counts as failure. Any other result is replaced by 0, so the script never sees what
    // the store method returned.
    if ((GeoModel().*op)(a, b) == -1) return Fail(fail);
    return IntResult(0);
}

MKIT_HANDLER(SetHardPointToFace) {
    Call call(argv, argc);
    if (!call.Enter()) return nullptr;
    return Embed(call, "Usage: geo.SetHardPointToFace(PointID, FaceID);\n", "PointID", "FaceID",
                 &CGeoModel::SetHardPointToFace, "Failed to set hard point.\r\n");
}
MKIT_HANDLER(SetHardLineToFace) {
    Call call(argv, argc);
    if (!call.Enter()) return nullptr;
    return Embed(call, "Usage: geo.SetHardLineToFace(LineID, FaceID);\n", "LineID", "FaceID",
                 &CGeoModel::SetHardLineToFace, "Failed to set hard line.\r\n");
}
MKIT_HANDLER(SetHardPointToVol) {
    Call call(argv, argc);
    if (!call.Enter()) return nullptr;
    return Embed(call, "Usage: geo.SetHardPointToVol(PointID, VolID);\n", "PointID", "VolID",
                 &CGeoModel::SetHardPointToVol, "Failed to set hard point.\r\n");
}
MKIT_HANDLER(SetHardLineToVol) {
    Call call(argv, argc);
    if (!call.Enter()) return nullptr;
    return Embed(call, "Usage: geo.SetHardLineToVol(LineID, VolID);\n", "LineID", "VolID",
                 &CGeoModel::SetHardLineToVol, "Failed to set hard line.\r\n");
}
MKIT_HANDLER(SetHardSurfToVol) {
    Call call(argv, argc);
    if (!call.Enter()) return nullptr;
    return Embed(call, "Usage: geo.SetHardSurfToVol(SurfID, VolID);\n", "SurfID", "VolID",
                 &CGeoModel::SetHardSurfToVol, "Failed to set hard surface.\r\n");
}

MKIT_HANDLER(PrintInfo) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0, 1}, "Usage: geo.PrintInfo([ilevel]);\n")) return nullptr;
    // Without an argument the brief form is printed, the same as with level 1. Other levels than 1
    // and 2 raise an error and print nothing.
    int level = 1;
    if (call.Size() == 1 && !call.Int(0, "ilevel", level)) return nullptr;
    if (level == 1) return IntResult(GeoModel().PrintInfoBrief());
    if (level == 2) return IntResult(GeoModel().PrintInfoDetail());
    return Fail("Only level 1 or 2 are valid when printing geo information.\r\n");
}

// Assigns a group to a range of IDs of the named kind. The bounds are passed on in the order
// given; they are not compared or swapped here.
MKIT_HANDLER(SetGroup) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({4}, "Usage: geo.SetGroup(sName, iGroup, iIDLow, iIDUp);\n"))
        return nullptr;
    std::string name;
    int group, lo, hi;
    if (!call.Str(0, "invalid sName argument.\n", name) || !call.Int(1, "iGroup", group) ||
        !call.Int(2, "iIDLow", lo) || !call.Int(3, "iIDUp", hi))
        return nullptr;
    if (GeoModel().SetGroup(name.c_str(), group, lo, hi) == -1) return Fail("Failed to set group.\r\n");
    return IntResult(0);
}

MKIT_HANDLER(SetGroupAuto) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({1, 2}, "Usage: geo.SetGroupAuto(sName [,iGrpBeg]);\n")) return nullptr;
    std::string name;
    // Numbering starts from 1 unless the script says otherwise. The test below covers the default
    // too, so the store gets a start of at least 1 in both cases.
    int first = 1;
    if (!call.Str(0, "invalid sName argument.\n", name)) return nullptr;
    if (call.Size() == 2 && !call.Int(1, "iGrpBeg", first)) return nullptr;
    if (first < 1)
        return Fail(
            "Whening setting geometrical  group automatically, the begining group ID should be larger than "
            "0.\r\n");
    if (GeoModel().SetGroupAuto(name.c_str(), first) == -1) return Fail("Failed to set group auto.\r\n");
    return IntResult(0);
}

MKIT_HANDLER(GetValue) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({1, 2}, "Usage: geo.GetValue(sName <,iflag>);\n")) return nullptr;
    std::string name;
    int flag;
    if (!call.Str(0, "invalid sName argument.\n", name)) return nullptr;
    if (call.Size() == 2 && !call.Int(1, "iflag", flag)) return nullptr;
    // Tol is a plain member of the model, so it is answered here and the store's lookup is not
    // asked. The comparison is case-sensitive, unlike the type words elsewhere: "tol" goes on to
    // GetValue.
    if (name == "Tol") return mkit::DoubleResult(GeoModel().Tol);
    // The value comes back through the pointer and the return code only tells success, so a stored
    // value of -1 is not mistaken for a failure.
    double value = 0;
    if (GeoModel().GetValue(name.c_str(), &value) == -1) return Fail("Failed to get value.\r\n");
    return mkit::DoubleResult(value);
}

MKIT_HANDLER(SetValue) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({2, 3}, "Usage: geo.SetValue(sName, fValue <,iflag>);\n"))
        return nullptr;
    std::string name;
    double value;
    int flag;
    if (!call.Str(0, "invalid sName argument.\n", name) || !call.Num(1, "fValue", value)) return nullptr;
    if (call.Size() == 3 && !call.Int(2, "iflag", flag)) return nullptr;
    // Every name, "Tol" included, goes through the store's SetValue; the shortcut in GetValue has
    // no counterpart here.
    if (GeoModel().SetValue(name.c_str(), value) == -1) return Fail("Failed to set value.\r\n");
    return IntResult(0);
}

MKIT_HANDLER(LineInt) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0, 1}, "Usage: geo.LineInt(<[fTol]>);\n")) return nullptr;
    // The model's tolerance is the default. A tolerance given by the script is passed to this one
    // call and is not written to the model here.
    double tol = GeoModel().Tol;
    if (call.Size() == 1) {
        if (!call.NumT(0, "invalid iTol argument\r\n", tol)) return nullptr;
        // Refuses 0, negative numbers and NaN, since none of them is greater than 0. The default
        // from the model is not put through this test.
        if (!(tol > 0)) return Fail("fTol should be larger than 0.\n");
    }
    mkit::OutputText("Lines intersection begin..............\n");
    // Success is exactly 0 here, so any other code is an error, not just -1. On error the handler
    // returns before the closing message and the redraw.
    if (GeoModel().LineInt(tol) != 0) return Fail("Line intersection stoped with an error.\n");
    mkit::OutputText("Lines intersection end successfully.\n");
    JsValueRef result = IntResult(0);
    GeoModel().Draw();
    return result;
}

MKIT_HANDLER(GenSurfAuto) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0, 1}, "Usage: geo.GenSurfAuto(<[iTopSeg]>);\n")) return nullptr;
    int top = 10;
    if (call.Size() == 1 && !call.Int(0, "iTopSeg", top)) return nullptr;
    // A limit below 2 is not an error: 1, 0 and negative numbers are quietly replaced by the
    // default 10.
    if (top < 2) top = 10;
    JsValueRef result = IntResult(GeoModel().GenSurfAuto(top));
    GeoModel().Draw();
    return result;
}

// Empties the model first and then the view. The script gets the number returned by the model's
// Clear; the result of DrawClear is dropped.
MKIT_HANDLER(Clear) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: geo.Clear();\n")) return nullptr;
    JsValueRef result = IntResult(GeoModel().Clear());
    GeoModel().DrawClear();
    return result;
}

MKIT_HANDLER(Delete) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({2, 3}, "Usage: geo.Delete(<sType, aiID [,iSubFlag]>);\n"))
        return nullptr;
    std::string word;
    if (!call.RawStr(0, "Invalid sType argument\r\n", word)) return nullptr;
    // The word is turned into its code before the ID list is read, so an unknown type is reported
    // even when the list is invalid too.
    const int code = DeleteCode(word);
    if (code == 0) return Fail(kDeleteWords);
    std::vector<int> ids;
    int sub = 0;
    if (!call.Ids(1, "invalid aiID argument.\n", ids)) return nullptr;
    if (call.Size() == 3 && !call.Int(2, "iSubFlag", sub)) return nullptr;
    // Any non-zero sub-flag is reduced to 1, so the store sees just 0 or 1. The count or code it
    // returns is handed to the script without a check, and the view is redrawn either way.
    JsValueRef result = IntResult(GeoModel().Delete(code, ids, sub != 0 ? 1 : 0));
    GeoModel().Draw();
    return result;
}

MKIT_HANDLER(DeleteByBound) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({2, 3, 4},
                    "Usage: geo.DeleteByBound(<sType, afBoundCoord[N][3] [,fZoomR [iPosFlag]]>);\n"))
        return nullptr;
    std::string word;
    if (!call.RawStr(0, "Invalid sType argument\r\n", word)) return nullptr;
    const int code = DeleteCode(word);
    if (code == 0) return Fail(kDeleteWords);
    std::vector<double> v;
    if (!call.AllFields(1, "invalid afBoundCoord argument.\n", v)) return nullptr;
    // At least three points of three components: 9 values pass, 6 are too few, and 10 are refused
    // for the remainder of 1. The loop below relies on this when it reads k + 2.
    if (v.size() % 3 != 0 || v.size() < 9)
        return Fail(
            "Error! The bound should be consisted of at least three points, and each point owns three "
            "components.");
    // With two arguments the bound is used at its own size and the flag is 1. The flag can be
    // given only together with a zoom ratio, as it is the fourth argument.
    double zoom = 1.0;
    int flag = 1;
    if (call.Size() >= 3) {
        if (!call.NumT(2, "invalid fZoomeR argument\r\n", zoom)) return nullptr;
        if (!(zoom > 0)) return Fail("Error! Zoom ratio should be larger than 0.0.");
        if (call.Size() == 4 && !call.Int(3, "iPosFlag", flag)) return nullptr;
    }
    std::vector<GeoMesh::double3> corners;
    for (std::size_t k = 0; k < v.size(); k += 3) corners.push_back({v[k], v[k + 1], v[k + 2]});
    // The flag becomes 0 or 1 here, as the sub-flag does in Delete, so -1 and 5 both arrive as 1.
    JsValueRef result = IntResult(GeoModel().DeleteByBound(code, corners, zoom, flag != 0 ? 1 : 0));
    GeoModel().Draw();
    return result;
}

MKIT_HANDLER(Draw) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: geo.Draw();\n")) return nullptr;
    return IntResult(GeoModel().Draw());
}

// Selects a range of IDs of the named kind. It reports failure only for -1 and asks for no redraw
// itself.
MKIT_HANDLER(Pick) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, "Usage: geo.Pick(sName, iIDLow, iIDUp);\n")) return nullptr;
    std::string name;
    int lo, hi;
    if (!call.Str(0, "invalid sName argument.\n", name) || !call.Int(1, "iIDLow", lo) ||
        !call.Int(2, "iIDUp", hi))
        return nullptr;
    if (GeoModel().Pick(name.c_str(), lo, hi) == -1) return Fail("Failed to pick.\r\n");
    return IntResult(0);
}

MKIT_HANDLER(DrawClear) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: geo.DrawClear();\n")) return nullptr;
    return IntResult(GeoModel().DrawClear());
}

MKIT_HANDLER(GetID) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({4}, "Usage: geo.GetID(<sName, fx, fy, fz>);\n")) return nullptr;
    std::string name;
    double p[3];
    if (!call.Str(0, "invalid sName argument.\n", name) || !ReadNumbers(call, 1, {"fx", "fy", "fz"}, p))
        return nullptr;
    // The coordinate goes over as a pointer to three numbers in x, y, z order. Only -1 means that
    // nothing was found, so an ID of 0 would be returned as a valid answer.
    const int id = GeoModel().GetID(name.c_str(), p);
    if (id == -1) return Fail("Failed to get id near a coordinate.\r\n");
    return IntResult(id);
}

MKIT_HANDLER(SetSize) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({4}, "Usage: geo.SetSize(<sName, fSize, iIDLow, iIDUp>);\n"))
        return nullptr;
    std::string name;
    double size;
    int lo, hi;
    if (!call.Str(0, "invalid sName argument.\n", name) ||
        !call.NumT(1, "invalid fsize argument\r\n", size) || !call.Int(2, "iIDLow", lo) ||
        !call.Int(3, "iIDUp", hi))
        return nullptr;
    // Written as a negation so that NaN is refused along with 0 and negative sizes.
    if (!(size > 0)) return Fail("Error. The point size should be larger than zero;\n");
    if (GeoModel().SetSize(name.c_str(), size, lo, hi) == -1) return Fail("Failed to set size.\r\n");
    return IntResult(0);
}

// Finds the file type first, from a number or a word, and then the path, from the argument or a
// dialog. The type has to come first because the dialog's extension and filter depend on it.
MKIT_HANDLER(Import) {
    Call call(argv, argc);
    if (!call.Enter()) return nullptr;
    if (call.Size() == 0) return Fail("Usage: geo.Import(FileType[, FilePath]);\r\n");
    const char* const kTypeText =
        "Invalid FileType argument, should be 1-3, or one of \"dxf\", \"stl\", \"blk3d\"\r\n";
    int type = 0;
    if (call.IsNumber(0)) {
        double value = 0;
        if (!call.Num(0, "FileType", value)) return nullptr;
        // Fractions are cut off, so 2.9 selects type 2 and 0.9 becomes 0 and is refused. The range
        // is tested while the value is still a double, because converting a NaN or a huge number
        // to int is undefined.
        const double whole = std::trunc(value);
        if (whole >= 1 && whole <= 3) type = static_cast<int>(whole);
    } else {
        std::string word;
        if (!call.RawStr(0, "Invalid FileType argument\r\n", word)) return nullptr;
        static const char* const kWords[] = {"dxf", "stl", "blk3d"};
        // The words stand in the order of the type numbers, index 0 for type 1, so "stl" and 2
        // select the same type. The tables of extensions and filters below follow this order too.
        for (int k = 0; k < 3; ++k)
            if (tovrix::EqualNoCase(word, kWords[k])) type = k + 1;
    }
    // Past this line type is 1, 2 or 3, which keeps type - 1 within the two tables used for the
    // dialog.
    if (type == 0) return Fail(kTypeText);
    std::string path;
    if (call.Size() == 2 && !call.RawStr(1, "invalid filename argument\r\n", path)) return nullptr;
    // A missing path and an empty one are treated alike: both open the file dialog.
    if (path.empty()) {
        static const char* const kExtensions[] = {"dxf", "stl", "blk3d_geo"};
        static const char* const kFilters[] = {
            "DXF File (*.dxf)|*.dxf|All Files (*.*)|*.*||", "STL File (*.stl)|*.stl|All Files (*.*)|*.*||",
            "Block3D File (*.blk3d_geo)|*.blk3d_geo|All Files (*.*)|*.*||"};
        // If no file is chosen, the handler returns nullptr without calling Fail and leaves the
        // model as it was.
        if (!AskMeshOpenFile(kExtensions[type - 1], kFilters[type - 1], path) || path.empty()) return nullptr;
    }
    // The store's return code is passed to the script as it is, with no test for failure, and the
    // view is redrawn in any case.
    JsValueRef result = IntResult(GeoModel().Import(type, path.c_str()));
    GeoModel().Draw();
    return result;
}

}  // namespace

// Registration order; the transforms join from their own table.
const CFuncInfo kGeoMethods[] = {
    {u"GenPoint", GenPoint},
    {u"GenLine", GenLine},
    {u"GenCurvedLine", GenCurvedLine},
    {u"GenArc", GenArc},
    {u"GenCircle", GenCircle},
    {u"GenCircleS", GenCircleS},
    {u"GenRandomCircleS", GenRandomCircleS},
    {u"GenRect", GenRect},
    {u"GenRectS", GenRectS},
    {u"GenPloygen", GenPloygen},
    {u"GenPloygenS", GenPloygenS},
    {u"GenLineLoop", GenLineLoop},
    {u"GenSurface", GenSurface},
    {u"GenSurfaceLoop", GenSurfaceLoop},
    {u"GenVolume", GenVolume},
    {u"GenBrick", GenBrick},
    {u"GenBrickV", GenBrickV},
    {u"GenBall", GenBall},
    {u"GenBallV", GenBallV},
    {u"GenCylinder", GenCylinder},
    {u"GenCylinderV", GenCylinderV},
    {u"SetHardPointToFace", SetHardPointToFace},
    {u"SetHardLineToFace", SetHardLineToFace},
    {u"SetHardPointToVol", SetHardPointToVol},
    {u"SetHardLineToVol", SetHardLineToVol},
    {u"SetHardSurfToVol", SetHardSurfToVol},
    {u"PrintInfo", PrintInfo},
    {u"SetGroup", SetGroup},
    {u"SetGroupAuto", SetGroupAuto},
    {u"GetValue", GetValue},
    {u"SetValue", SetValue},
    {u"LineInt", LineInt},
    {u"GenSurfAuto", GenSurfAuto},
    {u"Import", Import},
    {u"Clear", Clear},
    {u"Delete", Delete},
    {u"DeleteByBound", DeleteByBound},
    {u"Draw", Draw},
    {u"Pick", Pick},
    {u"DrawClear", DrawClear},
    {u"GenElliArc", GenElliArc},
    {u"GenEllipse", GenEllipse},
    {u"GenEllipseS", GenEllipseS},
    {u"GenEllipSoid", GenEllipSoid},
    {u"GenEllipSoidV", GenEllipSoidV},
    {u"GetID", GetID},
    {u"SetSize", SetSize},
};
// Worked out from the table, so a new entry is counted without further change. This needs
// kGeoMethods to be visible as an array; with a pointer, sizeof would give a wrong count.
const std::size_t kGeoMethodCount = sizeof(kGeoMethods) / sizeof(kGeoMethods[0]);
