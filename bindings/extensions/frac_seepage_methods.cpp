// The `fracsp` methods: fracture-seepage grid import, export and generation, properties,
// conditions, time-table conditions, values by name, nearest ids and the single passes. Each
// handler reads its arguments in its check order, calls one kernel function and returns.
#include "bindings/extensions/frac_seepage_methods.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bindings/extensions/seepage_calls.h"
#include "bindings/kit/binding_kit.h"
#include "bindings/kit/physical_values.h"
#include "kernel/seepage/frac_seepage.h"
#include "scripthost/output_pane.h"

namespace fracsp {

namespace {

using seepcalls::kConvert;
using seepcalls::kDensity;
using seepcalls::kGrad;
using seepcalls::kStrVar;
using seepcalls::kValueName;
using seepcalls::kVName;
using seepcalls::Read_Box;
using seepcalls::Run;
// Error text for a bad normal, shared by SetPropByPlane and the Plane helper so that both report
// the same argument in the same words.
const char* const kNormal = "invalid fArrayNormal[3] argument.\n";
const char* const kOrigin = "invalid fArrayOrigin[3] argument.\n";
// Used for both kinds of path argument: the plain string read for type 3 in ImportGrid and the
// path read through bkit::FilePath in ImportGrid and ExportGrid.
const char* const kFileName = "invalid filename argument\r\n";
// Passed to seepcalls::Read_Dyna_Head as the text for a rejected time-table word. The words
// themselves are judged there, so this list has to stay in step with that function.
const char* const kDynaWord =
    "When appling dynamic boundary for fracture seepage model, only \"pp\", \"flux\", \"source\" is "
    "allowed.\n";
// Used by Dyna_Result when the kernel answers a time-table call with a negative number.
const char* const kDynaFail = "Fail to apply dynamic bound for fracture seepage.\n";
// Shared by the four SetSingleProp methods, which all treat a kernel result of exactly -1 as a
// property that was not accepted.
const char* const kPropFail = "Error! Prop name for fracture seepage isn't valid. \n";

// The four leading numbers that the SetPropBy methods have in common. The fields stand in the
// order of script arguments 0 to 3, which is also the order in which the kernel functions take
// them.
struct Props {
    double density, bulk, k, w;
};

// Fills the fields from arguments 0 to 3. They have no initial values, so a caller may use them
// only after a true result. Callers place this on the left of ||, so a failure here stops the
// later reads. Whatever a method adds starts at argument 4.
bool Read_Props(const bkit::Call& call, Props& p) {
    return call.Read({bkit::NumT(0, kDensity, p.density), bkit::Num(1, "fBulk", p.bulk),
                      bkit::Num(2, "fScK", p.k), bkit::Num(3, "fInitCrackWid", p.w)});
}

// Reads eight consecutive numbers starting at `first`: one axis end into p[0] to p[2], the other
// into p[3] to p[5], then the two radii. With first = 4 the radii are arguments 10 and 11, the
// last two of the twelve that SetPropByCylinder takes. The names serve the error texts only.
bool Read_Axis(const bkit::Call& call, int first, double p[6], double& r1, double& r2,
               const char* const names[8]) {
    // Declared and initialised in one statement on purpose: this keeps the array behind the
    // initializer_list alive until the function ends. Assigning a braced list to an existing
    // initializer_list would leave it pointing at a dead temporary.
    std::initializer_list<bkit::Arg> t = {
        bkit::Num(first, names[0], p[0]),     bkit::Num(first + 1, names[1], p[1]),
        bkit::Num(first + 2, names[2], p[2]), bkit::Num(first + 3, names[3], p[3]),
        bkit::Num(first + 4, names[4], p[4]), bkit::Num(first + 5, names[5], p[5]),
        bkit::Num(first + 6, names[6], r1),   bkit::Num(first + 7, names[7], r2)};
    // The axis check must come second, because p holds no defined values until the read has
    // succeeded. The radii are left in the order given; a caller that needs them sorted does it
    // itself.
    return call.Read(t) && bkit::CheckCylinderAxis(p, p + 3);
}

// Argument names for error texts, matching the usage text of most cylinder methods. The order must
// follow the reads in Read_Axis: three coordinates, three coordinates, two radii.
const char* const kAxisNames[8] = {"x0", "y0", "z0", "x1", "y1", "z1", "fRad1", "fRad2"};
// The same eight positions under the names that the usage text of ApplyDynaConditionByCylinder
// shows, so its errors name the arguments as the user saw them.
const char* const kDynaAxisNames[8] = {"fX0", "fY0", "fZ0", "fX1", "fY1", "fZ1", "fRad1", "fRad2"};

// The grid file type as a number or a word; false after the thrown text.
bool Read_File_Type(const bkit::Call& call, bool import, int32_t& type) {
    // Import accepts the types 1 to 3, export only 1. The text is chosen once here so that it
    // agrees with the limits applied below.
    const char* const range =
        import ? "Invalid FileType argument, should be 1, 2 or 3, or one of \"ansys\", \"gid\", "
                 "\"gmsh\"\r\n"
               : "Invalid FileType argument, should be 1, or one of \"ansys\"\r\n";
    // The JavaScript type of the argument picks the branch: a number is taken as the type itself,
    // and anything else is tried as a word. A numeric string such as "2" therefore counts as a
    // word and matches none.
    if (call.TypeOf(0) == JsNumber) {
        double v = 0.0;
        if (!call.Read(bkit::NumT(0, "Invalid FileType argument\r\n", v))) return false;
        // The fraction is dropped before the range test, so 2.9 means type 2, while 0.9 becomes 0
        // and is rejected.
        v = std::trunc(v);
        // The test is written as a negated "in range" so that NaN, which fails every comparison,
        // is rejected as well. This also guarantees that the cast below gets a value between 1 and
        // 3. The comma discards the result of bkit::Fail and makes the function return false.
        if (!(v >= 1 && v <= (import ? 3 : 1))) return bkit::Fail(range), false;
        type = static_cast<int32_t>(v);
        return true;
    }
    std::string word;
    if (!call.Read(bkit::Str(0, "Invalid FileType argument\r\n", word))) return false;
    // The position in this array plus one is the type number, so "gid" at index 1 gives type 2.
    // Reordering the words would change the meaning of the numbers passed to the kernel.
    const char* const words[3] = {"ansys", "gid", "gmsh"};
    // On export the loop stops after the first word, so "gid" and "gmsh" are refused there
    // although they are listed. Case does not matter: "ANSYS" is accepted too.
    for (int k = 0; k < (import ? 3 : 1); ++k)
        if (bkit::EqualsNoCase(word, words[k])) {
            type = k + 1;
            return true;
        }
    // Reached when no word matched. The export text for a bad word has a space before the line
    // break that the text for a bad number lacks, hence the separate literal.
    bkit::Fail(import ? range : "Invalid FileType argument, should be 1, or one of \"ansys\" \r\n");
    return false;
}

// Tells the shared bodies Coord, Group, Plane and Cylinder which kernel function to call. Apply
// and Initial take identical arguments, so only the final call depends on it.
enum class Cond { Apply, Initial };

// The time-table word, table and gradient, read first by every time-table method.
bool Read_Dyna_Head(const bkit::Call& call, int32_t& kind, bkit::PairTable& table, double grad[3]) {
    // Adds this object's own word message to the shared reader. It consumes arguments 0 to 2, so
    // the geometry or the groups of each time-table method start at argument 3.
    return seepcalls::Read_Dyna_Head(call, kind, table, grad, kDynaWord);
}

// Common ending of the time-table methods. Only a negative kernel result is an error; zero and
// positive results go back to the script as a number, so 0 is a valid answer and not a failure.
JsValueRef Dyna_Result(int result) {
    if (result < 0) return bkit::Fail(kDynaFail);
    return bkit::Number(result, kConvert);
}

// ---- Grid ----

BKIT_HANDLER(ImportGrid) {
    // The order is the same in each handler: Enter, then the argument count with the usage text,
    // then the reads. Later code uses fixed argument indices and relies on the count having been
    // checked. A handler leaves with nullptr as soon as one of these steps reports false.
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({1, 2}, "Usage: fracsp.ImportGrid(<FileType[, FilePath]>);\r\n"))
        return nullptr;
    int32_t type = 0;
    if (!Read_File_Type(call, true, type)) return nullptr;
    std::string path;
    bool cancelled = false;
    bkit::PathChoice choice;
    // Only type 2 has its own filter and extension. Type 3 gets the other set as well, but this
    // has no effect because neither branch below opens a dialog for it.
    choice.filter = type == 2 ? "GiD Mesh File (*.msh)|*.msh|All Files (*.*)|*.*||"
                              : "ANSYS Qarn File (*.dat)|*.dat|All Files (*.*)|*.*||";
    choice.extension = type == 2 ? "msh" : "dat";
    // The choice holds pointers to the two locals, so path and cancelled must outlive every use of
    // it. This is how the path reader can report a cancelled dialog separately from an invalid
    // argument.
    choice.out = &path;
    choice.cancelled = &cancelled;
    if (call.Size() == 2) {
        // For type 3 the path is read as a plain string and never goes through the file dialog
        // helper. If the script gives type 3 alone, path stays empty and is passed to the kernel
        // like that.
        if (type == 3) {
            if (!call.Read(bkit::Str(1, kFileName, path))) return nullptr;
        } else if (!call.Read(bkit::FilePath(1, kFileName, choice))) {
            return nullptr;
        }
    } else if (type != 3) {
        // No path: the open dialog asks for one (a host without dialogs answers cancelled).
        cancelled = !bkit::AskFilePath(choice, path) || path.empty();
    }
    // A cancelled dialog is no error: the method ends without calling the kernel and without
    // raising a message.
    if (cancelled) return nullptr;
    bkit::Refused(FracSeepageMeshImport(type, path.c_str()), "Failed to run fracsp.ImportGrid.\r\n");
    return nullptr;
}

BKIT_HANDLER(ExportGrid) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({2}, "Usage: fracsp.ExportGrid(<FileType, FilePath>);\r\n"))
        return nullptr;
    int32_t type = 0;
    // The type is read only to validate it. Export accepts nothing but 1, so the kernel call below
    // passes the literal 1 instead of this variable.
    if (!Read_File_Type(call, false, type)) return nullptr;
    std::string path;
    bool cancelled = false;
    bkit::PathChoice choice;
    choice.filter = "ANSYS Qarn File (*.dat)|*.dat|All Files (*.*)|*.*||";
    choice.extension = "dat";
    // Marks the choice as a save path; ImportGrid leaves this field at its default.
    choice.save = true;
    choice.out = &path;
    choice.cancelled = &cancelled;
    // Two ways out share this line: a failed read, which has already reported its error, and a
    // cancelled choice, which ends silently. cancelled is tested second because the read sets it.
    if (!call.Read(bkit::FilePath(1, kFileName, choice)) || cancelled) return nullptr;
    bkit::Refused(FracSeepageExportGrid(path.c_str(), 1), "Failed to run fracsp.ExportGrid.\r\n");
    return nullptr;
}

// The type is passed on without a range test here, so the accepted values are decided by the
// kernel function and its result goes to bkit::Refused.
BKIT_HANDLER(CreateGridFromBlock) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({1}, "Usage: fracsp.CreateGridFromBlock(iType);\r\n")) return nullptr;
    int32_t type;
    if (!call.Read(bkit::Int(0, "iType", type))) return nullptr;
    bkit::Refused(FracSeepageMeshGenFromBlock(type), "Failed to run fracsp.CreateGridFromBlock.\r\n");
    return nullptr;
}

// The first message is printed before the kernel call so that the user sees a sign of life during
// the work. The closing message appears only on success; a result of -1 leaves through
// FailWithReason and skips it.
BKIT_HANDLER(ElemConnection) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: fracsp.ElemConnection();\n")) return nullptr;
    bkit::OutputText("Fracture seepage elements connecting, please wait...............\n");
    if (FracSeepageElemConnection() == -1)
        return bkit::FailWithReason("Fail to execute element connection for fracture seepage model.\n");
    bkit::OutputText("Elements connection finished.\n");
    return nullptr;
}

// Takes four numbers and two groups. The numbers are read and checked in full before the groups
// are read, so with both a bad radius and a bad group the script hears about the radius.
BKIT_HANDLER(SetLvRongProp) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({6}, "Usage: fracsp.SetLvRongProp( <frad, fz1, fz2, fWidthRatio, groupL, groupU> );\n"))
        return nullptr;
    double r, z1, z2, ratio;
    if (!call.Read({bkit::NumT(0, "invalid frad  argument\r\n", r), bkit::Num(1, "fz1", z1),
                    bkit::Num(2, "fz2", z2), bkit::Num(3, "fWidthRatio", ratio)}))
        return nullptr;
    if (r <= 0.0)
        return bkit::Fail("Error. When setting LvRong property, \"frad\" should be larger than 0.\r\n");
    // Only exactly equal values are refused. The order is free, so fz1 may lie above fz2, and the
    // two are passed on unsorted.
    if (z1 == z2)
        return bkit::Fail("Error. When setting LvRong property, \"fz1\" and \"fz2\" with same value.\r\n");
    // The comparison is strict, so a ratio of exactly 1.0 passes and 0.99 is refused.
    if (ratio < 1.0)
        return bkit::Fail(
            "Error. The ratio of engineering aperture and hydraulic aperture \"fWidthRatio\" should be "
            "larger than "
            "1.0.\r\n");
    int32_t low, up;
    if (!call.Read({bkit::Id(4, "groupL", low), bkit::Id(5, "groupU", up)})) return nullptr;
    // The groups may come in either order: groupL = 5 with groupU = 2 reaches the kernel as 2 and
    // 5.
    FracSeepageSetLvRongPara(r, z1, z2, ratio, std::min(low, up), std::max(low, up));
    return nullptr;
}

// Takes a target width and two points. The points are stored as p[0] to p[2] and p[3] to p[5], so
// p and p + 3 serve as two coordinate triples in the kernel call.
BKIT_HANDLER(AdjustWidth) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({7}, "Usage: fracsp.AdjustWidth(<fAverWidth, fx1, fy1, fz1, fx2, fy2, fz2>);\n"))
        return nullptr;
    double w, p[6];
    if (!call.Read({bkit::NumT(0, "invalid fAverWidth  argument\r\n", w), bkit::Num(1, "fx1", p[0]),
                    bkit::Num(2, "fy1", p[1]), bkit::Num(3, "fz1", p[2]), bkit::Num(4, "fx2", p[3]),
                    bkit::Num(5, "fy2", p[4]), bkit::Num(6, "fz2", p[5])}))
        return nullptr;
    // A width of zero is refused along with negative ones, and this is tested before the points
    // are compared.
    if (w <= 0.0)
        return bkit::Fail("Error. When adjusting width, \"fAverWidth\" should be larger than 0.\r\n");
    // Squared distance between the two points; comparing squares saves the root. The limit of
    // 1e-20 corresponds to a distance of 1e-10, so points 1e-11 apart give about 1e-22 and count
    // as equal, while points 1e-9 apart give about 1e-18 and pass.
    const double d2 =
        (p[3] - p[0]) * (p[3] - p[0]) + (p[4] - p[1]) * (p[4] - p[1]) + (p[5] - p[2]) * (p[5] - p[2]);
    if (d2 < 1e-20) return bkit::Fail("Error. When adjusting width, two input coords with same value.\r\n");
    bkit::Refused(FracSeepageAdjustWidthToInputValue(w, p, p + 3), "Failed to run fracsp.AdjustWidth.\r\n");
    return nullptr;
}

// ---- Properties ----

BKIT_HANDLER(SetPropByCoord) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({10},
                    "Usage: fracsp.SetPropByCoord(fDensity, fBulk, fScK, fInitCrackWid, x0, x1, y0, y1, z0, "
                    "z1);\n"))
        return nullptr;
    Props p;
    double x[2], y[2], z[2];
    // The property block fills arguments 0 to 3, so the box starts at 4 and its six limits end at
    // 9, which is why the count must be 10. The || keeps the box from being read after a bad
    // property.
    if (!Read_Props(call, p) || !Read_Box(call, 4, x, y, z)) return nullptr;
    bkit::Refused(FracSeepageSetPropByCoord(p.density, p.bulk, p.k, p.w, x, y, z),
                  "Failed to run fracsp.SetPropByCoord.\r\n");
    return nullptr;
}

// The group limits are passed on in the order the reader delivers them; unlike SetLvRongProp, this
// handler does not sort them.
BKIT_HANDLER(SetPropByGroup) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {6}, "Usage: fracsp.SetPropByGroup(fDensity, fBulk, fScK, fInitCrackWid,iGroupLow, iGroupUp);\n"))
        return nullptr;
    Props p;
    int32_t low, up;
    if (!Read_Props(call, p) || !call.Read({bkit::Grp(4, "iGroupLow", low), bkit::Grp(5, "iGroupUp", up)}))
        return nullptr;
    bkit::Refused(FracSeepageSetPropByGroup(p.density, p.bulk, p.k, p.w, low, up),
                  "Failed to run fracsp.SetPropByGroup.\r\n");
    return nullptr;
}

// Combines Read_Props with Read_Axis from argument 4. The kernel function takes the axis as six
// single numbers and not as two arrays, so p + 3 style arguments cannot be used here.
BKIT_HANDLER(SetPropByCylinder) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({12},
                    "Usage: fracsp.SetPropByCylinder(fDensity, fBulk, fScK, fInitCrackWid,x0, "
                    "y0, z0, x1, y1, z1, fRad1, fRad2);\n"))
        return nullptr;
    Props p;
    double a[6], r1, r2;
    if (!Read_Props(call, p) || !Read_Axis(call, 4, a, r1, r2, kAxisNames)) return nullptr;
    bkit::Refused(
        FracSeepageSetPropByCylinder(p.density, p.bulk, p.k, p.w, a[0], a[1], a[2], a[3], a[4], a[5], r1, r2),
        "Failed to run fracsp.SetPropByCylinder.\r\n");
    return nullptr;
}

// Selects by a plane given as a normal, an origin and a tolerance. Both vectors are script arrays
// of exactly three numbers, so they take one argument each and the total is 7.
BKIT_HANDLER(SetPropByPlane) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({7},
                                     "Usage: fracsp.SetPropByPlane(fDensity, fBulk, fScK, "
                                     "fInitCrackWid,fArrayNormal[3], fArrayOrigin[3], fTolerance);\n"))
        return nullptr;
    Props p;
    double normal[3], origin[3], tol;
    // The zero-vector test comes last because normal is undefined until the lists have been read.
    // A normal of (0, 0, 0) has no direction and would not describe a plane.
    if (!Read_Props(call, p) ||
        !call.Read({bkit::List(4, kNormal, normal, 3), bkit::List(5, kOrigin, origin, 3),
                    bkit::Num(6, "fTolerance", tol)}) ||
        !bkit::CheckNonZeroVector("fArrayNormal[3]", normal))
        return nullptr;
    bkit::Refused(FracSeepageSetPropByPlane(p.density, p.bulk, p.k, p.w, normal, origin, tol),
                  "Failed to run fracsp.SetPropByPlane.\r\n");
    return nullptr;
}

// Shared body of SetPropByInterFri and SetPropByInterCoh. The flag selects the usage text, the
// argument names in the errors and the kernel function; indices and order are the same for both,
// so a change to the argument layout affects the two methods together.
JsValueRef Joint_Props(JsValueRef* argv, unsigned short argc, bool cohesion) {
    bkit::Call call(argv, argc);
    const char* usage = cohesion ? "Usage: fracsp.SetPropByInterCoh(<fDensity, fBulk, fScK, fInitCrackWid, "
                                   "fCohesionL, fCohesionU>);\n"
                                 : "Usage: fracsp.SetPropByInterFri(<fDensity, fBulk, fScK, fInitCrackWid, "
                                   "fFrictionL, fFrictionU>);\n";
    if (!call.Enter() || !call.Count({6}, usage)) return nullptr;
    Props p;
    double low, up;
    if (!Read_Props(call, p) || !call.Read({bkit::Num(4, cohesion ? "fCohesionL" : "fFrictionL", low),
                                            bkit::Num(5, cohesion ? "fCohesionU" : "fFrictionU", up)}))
        return nullptr;
    if (cohesion)
        bkit::Refused(FracSeepageSetPropByInterCoh(p.density, p.bulk, p.k, p.w, low, up),
                      "The fracsp call was refused.\r\n");
    else
        bkit::Refused(FracSeepageSetPropByInterFri(p.density, p.bulk, p.k, p.w, low, up),
                      "The fracsp call was refused.\r\n");
    return nullptr;
}

BKIT_HANDLER(SetPropByInterFri) {
    return Joint_Props(argv, argc, false);
}
BKIT_HANDLER(SetPropByInterCoh) {
    return Joint_Props(argv, argc, true);
}

// A single number precedes the box here, so the box starts at argument 1 and the count is 7. Each
// method of this family has to keep the start index of Read_Box in step with the arguments before
// it.
BKIT_HANDLER(SetDynViscByCoord) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({7}, "Usage: fracsp.SetDynViscByCoord(fVisc, x0, x1, y0, y1, z0, z1);\r\n"))
        return nullptr;
    double visc, x[2], y[2], z[2];
    if (!call.Read(bkit::Num(0, "fVisc", visc)) || !Read_Box(call, 1, x, y, z)) return nullptr;
    bkit::Refused(FracSeepageSetDynaVisc(visc, x, y, z), "Failed to run fracsp.SetDynViscByCoord.\r\n");
    return nullptr;
}

// Sets one property chosen by its name. The name is not checked here: the kernel looks at it, and
// a result of -1 becomes kPropFail. Any other result counts as success, and the script gets no
// value back.
BKIT_HANDLER(SetSinglePropByCoord) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({8}, "Usage: fracsp.SetSinglePropByCoord(strVName, fValue, x0, x1, y0, y1, z0, z1);\n"))
        return nullptr;
    std::string name;
    double v, x[2], y[2], z[2];
    // Name and value take arguments 0 and 1, so the box runs from 2 to 7. The kernel function
    // wants the limits as six separate numbers, in the pair order x, y, z.
    if (!call.Read({bkit::Str(0, kVName, name), bkit::Num(1, "fValue", v)}) || !Read_Box(call, 2, x, y, z))
        return nullptr;
    if (FracSeepageSetSinglePropByCoord(name.c_str(), v, x[0], x[1], y[0], y[1], z[0], z[1]) == -1)
        return bkit::Fail(kPropFail);
    return nullptr;
}

// Works like SetSinglePropByCoord with a group range in place of the box. The error texts call the
// limits iGroupLow and iGroupUp, while the usage text says iGroupL and iGroupU.
BKIT_HANDLER(SetSinglePropByGroup) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({4}, "Usage: fracsp.SetSinglePropByGroup(strVName, fValue, iGroupL, iGroupU);\n"))
        return nullptr;
    std::string name;
    double v;
    int32_t low, up;
    if (!call.Read({bkit::Str(0, kVName, name), bkit::Num(1, "fValue", v), bkit::Grp(2, "iGroupLow", low),
                    bkit::Grp(3, "iGroupUp", up)}))
        return nullptr;
    if (FracSeepageSetSinglePropByGroup(name.c_str(), v, low, up) == -1) return bkit::Fail(kPropFail);
    return nullptr;
}

// The range is a pair of ordinary numbers and not group numbers, so fractions are kept. The
// handler neither sorts the pair nor compares it.
BKIT_HANDLER(SetSinglePropBySat) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({4}, "Usage: fracsp.SetSinglePropBySat(strVName, fValue, fLowSat, fUpSat);\n"))
        return nullptr;
    std::string name;
    double v, low, up;
    if (!call.Read({bkit::Str(0, kVName, name), bkit::Num(1, "fValue", v), bkit::Num(2, "fLowSat", low),
                    bkit::Num(3, "fUpSat", up)}))
        return nullptr;
    if (FracSeepageSetSinglePropBySat(name.c_str(), v, low, up) == -1) return bkit::Fail(kPropFail);
    return nullptr;
}

// Same pattern again; note that the kernel function is named ByFriction while the script method is
// named ByInterFri.
BKIT_HANDLER(SetSinglePropByInterFri) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({4},
                    "Usage: fracsp.SetSinglePropByInterFri(strVName, fValue, fLowFriction, fUpFriction);\n"))
        return nullptr;
    std::string name;
    double v, low, up;
    if (!call.Read({bkit::Str(0, kVName, name), bkit::Num(1, "fValue", v), bkit::Num(2, "fLowFriction", low),
                    bkit::Num(3, "fUpFriction", up)}))
        return nullptr;
    if (FracSeepageSetSinglePropByFriction(name.c_str(), v, low, up) == -1) return bkit::Fail(kPropFail);
    return nullptr;
}

BKIT_HANDLER(RandomizeWidthByGroup) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({4, 5, 6},
                                     "Usage: fracsp.RandomizeWidthByGroup(<strDistribution, fParam1, "
                                     "fParam2, iGroup [, IndiFlag [, ShapeFlag] ] >);\n"))
        return nullptr;
    std::string law;
    if (!call.Read(bkit::Str(0, "Invalid strDistribution argument\r\n", law))) return nullptr;
    // The comparison is exact, so "Uniform" is refused, unlike the file type words, which ignore
    // case. The check comes before the parameters are read, so an unknown distribution is reported
    // first.
    if (law != "uniform" && law != "normal" && law != "weibull")
        return bkit::Fail("Invalid strDistribution argument. choose \"uniform\",\"normal\",\"weibull\";\r\n");
    double p1, p2;
    if (!call.Read({bkit::Num(1, "fParam1", p1), bkit::Num(2, "fParam2", p2)})) return nullptr;
    // One rule covers all three distributions: neither parameter may be negative, and zero is
    // allowed. Stricter demands of a single distribution are not tested here.
    if (p1 < 0.0 || p2 < 0.0)
        return bkit::Fail(
            "When randomizing width for fracture seepage, the value of \"fParam1\" and  \"fParam2\" "
            "shouldn't less "
            "than 0.\r\n");
    // Both flags start at 1, the value used when the script leaves them out.
    int32_t group, flags[2] = {1, 1};
    if (!call.Read(bkit::Int(3, "iGroup", group))) return nullptr;
    const char* const names[2] = {"IndiFlag", "ShapeFlag"};
    // Reads as many optional flags as were given. With five arguments k = 0 reads argument 4, and
    // k = 1 stops because 5 is not less than 5, so ShapeFlag keeps its 1. ShapeFlag can therefore
    // not be given without IndiFlag.
    for (int k = 0; k < 2 && 4 + k < call.Size(); ++k) {
        if (!call.Read(bkit::Int(4 + k, names[k], flags[k]))) return nullptr;
        // Each flag is checked right after its read, so a bad IndiFlag is reported before
        // ShapeFlag is looked at.
        if (flags[k] != 1 && flags[k] != 2)
            return bkit::Fail(std::string("When randomizing width for fracture seepage, the value of \"") +
                              names[k] + "\" should only be 1 or 2.\r\n");
    }
    bkit::Refused(FracSeepageRandomizeWidthByGroup(law.c_str(), p1, p2, group, flags[0], flags[1]),
                  "Failed to run fracsp.RandomizeWidthByGroup.\r\n");
    return nullptr;
}

// ---- Jets ----

std::vector<TimeValueRow> Rows(const bkit::PairTable& t) {
    // Turns the two parallel columns of a table into the row form the kernel takes. The loop stops
    // at the shorter column, so no index runs past an end, and an empty table gives an empty list.
    std::vector<TimeValueRow> rows;
    for (std::size_t k = 0; k < t.times.size() && k < t.values.size(); ++k)
        rows.push_back({t.times[k], t.values[k]});
    return rows;
}

BKIT_HANDLER(SetJetProp) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({2, 3, 4}, "Usage: fracsp.SetJetProp(<fTime, aVisc [, aStre [, aDens ]]>);\n"))
        return nullptr;
    double time;
    if (!call.Read(bkit::Num(0, "fTime", time))) return nullptr;
    // The two message arrays and `tables` share one index: 0 is viscosity, 1 shear strength, 2
    // density. This must stay the order of the script arguments and of the kernel parameters.
    const char* const bad[3] = {"invalid aVisc argument.\n", "invalid aStre argument.\n",
                                "invalid aDens argument.\n"};
    const char* const count[3] = {
        "Error! The number of viscosity point is less than 1 or each viscosity point doesn't contain 2 "
        "components.",
        "Error! The number of shear strength point is less than 1 or each strength point doesn't contain 2 "
        "components.",
        "Error! The number of density point is less than 1 or each density point doesn't contain 2 "
        "components."};
    // Tables that the script leaves out stay empty and reach the kernel as empty row lists. With
    // three arguments, for example, the first two are filled and the density list is empty.
    bkit::PairTable tables[3];
    for (int k = 0; k < 3 && 1 + k < call.Size(); ++k)
        if (!call.Read(bkit::Pairs(1 + k, bad[k], count[k], tables[k], 2))) return nullptr;
    const int id = FracSeepageSetJetProp(time, Rows(tables[0]), Rows(tables[1]), Rows(tables[2]));
    // A usable property ID is positive, so zero is a failure here, unlike in the bind methods,
    // where only negative results are. The ID returned is what the script passes later as
    // JetPropID.
    if (id <= 0) return bkit::Fail("Fracture seepage jet property created error.\r\n");
    return bkit::Number(id, kConvert);
}

// Shared by the three methods that take a JetPropID; each refuses values below 1 before reading
// its other arguments.
const char* const kJetId = "Error. Jet property ID should be larger than 0.\n";

// Binds a property to the elements in a box. The ID is read and checked on its own before the box,
// so a wrong ID is reported even when the box is wrong as well.
BKIT_HANDLER(BindJetProp) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({7}, "Usage: fracsp.BindJetProp(<JetPropID, x0, x1, y0, y1, z0, z1>);\n"))
        return nullptr;
    int32_t id;
    double x[2], y[2], z[2];
    if (!call.Read(bkit::Id(0, "JetPropID", id))) return nullptr;
    if (id < 1) return bkit::Fail(kJetId);
    if (!Read_Box(call, 1, x, y, z)) return nullptr;
    const int result = FracSeepageBindJetProp(id, x[0], x[1], y[0], y[1], z[0], z[1]);
    // Zero is no error: it goes back to the script as a number, and only a negative result raises
    // a message.
    if (result < 0)
        return bkit::FailWithReason("Fail to bind jet property to fracture seepage elements.\r\n");
    return bkit::Number(result, kConvert);
}

// The first three arguments are read and checked one at a time, so the first wrong one is the one
// reported, and a later argument of the wrong type cannot hide it. The five numbers after them are
// read together and then checked in argument order.
BKIT_HANDLER(SetJetBoreHoleProp) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({8},
                                     "Usage: fracsp.SetJetBoreHoleProp(<JetPropID, nComputeOption, nType, "
                                     "fLength, fDiameter, fPara1, fPara2, fQ>);\n"))
        return nullptr;
    int32_t id, option, type;
    if (!call.Read(bkit::Id(0, "JetPropID", id))) return nullptr;
    if (id <= 0) return bkit::Fail(kJetId);
    if (!call.Read(bkit::Id(1, "nComputeOption", option))) return nullptr;
    // The two choices have different bases: nComputeOption is 0 or 1, while nType is 1 or 2. A 0
    // is therefore valid for the first and refused for the second.
    if (option != 0 && option != 1) return bkit::Fail("Error. nComputeOption should only be 0 or 1.\n");
    if (!call.Read(bkit::Id(2, "nType", type))) return nullptr;
    if (type != 1 && type != 2) return bkit::Fail("Error. nType should only be 1 or 2.\n");
    double length, diameter, p1, p2, q;
    if (!call.Read({bkit::Num(3, "fLength", length), bkit::Num(4, "fDiameter", diameter),
                    bkit::Num(5, "fPara1", p1), bkit::Num(6, "fPara2", p2), bkit::Num(7, "fQ", q)}))
        return nullptr;
    if (length <= 0.0) return bkit::Fail("Error. \"fLength\" should be larger than 0.0.\n");
    if (diameter <= 0.0) return bkit::Fail("Error. \"fDiameter\" should be larger than 0.0.\n");
    // fPara1 must be positive, whereas fPara2 below may also be 0. fQ has no limit here, so zero
    // and negative values are passed on.
    if (p1 <= 0.0) return bkit::Fail("Error. \"fPara1\" should be larger than 0.0.\n");
    if (p2 < 0.0) return bkit::Fail("Error. \"fPara2\" should be euqal or larger than 0.0.\n");
    const int result = FracSeepageSetJetBoreHoleProp(id, option, type, length, diameter, p1, p2, q);
    if (result < 0) return bkit::FailWithReason("Fail to set jet bore hole property.\r\n");
    return bkit::Number(result, kConvert);
}

// Like BindJetProp, but for a cylinder. The axis takes arguments 1 to 8 after the ID, giving the
// count of 9, and goes to the kernel as two coordinate triples, p and p + 3.
BKIT_HANDLER(BindJetBoreHolePropByCylinder) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({9},
                                     "Usage: fracsp.BindJetBoreHolePropByCylinder(<JetPropID, fx1, fy1, fz1, "
                                     "fx2, fy2, fz2, frad1, frad2>);\n"))
        return nullptr;
    int32_t id;
    if (!call.Read(bkit::Id(0, "JetPropID", id))) return nullptr;
    if (id < 1) return bkit::Fail(kJetId);
    double p[6], r1, r2;
    if (!Read_Axis(call, 1, p, r1, r2, kAxisNames)) return nullptr;
    const int result = FracSeepageAttachJetBoreHolePropByCylinder(id, p, p + 3, r1, r2);
    if (result < 0) return bkit::Fail("Error. The input id of jet bore hole exceed.\r\n");
    return bkit::Number(result, kConvert);
}

// ---- Values ----

JsValueRef Set_Value(JsValueRef* argv, unsigned short argc, bool node) {
    // Shared body of SetNodeValue and SetElemValue. The flag `node` chooses the usage text, the
    // name of the ID in errors and the kernel function, and everything else is common to both.
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({3, 4}, node ? "Usage: fracsp.SetNodeValue(<iNode, strValueName, fValue [, "
                                   "iflag]>);\n"
                                 : "Usage: fracsp.SetElemValue(<iElem, strValueName, fValue [, "
                                   "iflag]>);\n"))
        return nullptr;
    std::string name;
    double v;
    // iflag defaults to 1 and is replaced only when a fourth argument is present.
    int32_t id, flag = 1;
    // The entries stand in the order in which they are checked, not in argument order: name,
    // value, then ID. Their index numbers tie them to the script arguments, so the list can be
    // reordered only at the price of a different first error.
    if (!call.Read({bkit::Txt(1, kValueName, name), bkit::Num(2, "fValue", v),
                    bkit::Id(0, node ? "iNode" : "iElem", id)}))
        return nullptr;
    if (call.Size() == 4 && !call.Read(bkit::Id(3, "iflag", flag))) return nullptr;
    if (node)
        bkit::Refused(SetFracSeepageNodeValue(id, name.c_str(), flag, v), "The fracsp call was refused.\r\n");
    else
        bkit::Refused(SetFracSeepageElemValue(id, name.c_str(), flag, v), "The fracsp call was refused.\r\n");
    return nullptr;
}

// Counterpart of Set_Value with the same layout minus the value, so the optional iflag moves from
// argument 3 to argument 2.
JsValueRef Get_Value(JsValueRef* argv, unsigned short argc, bool node) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({2, 3}, node ? "Usage: fracsp.GetNodeValue(<iNode, strValueName [, iflag]>);\n"
                                 : "Usage: fracsp.GetElemValue(<iElem, strValueName [, iflag]>);\n"))
        return nullptr;
    std::string name;
    int32_t id, flag = 1;
    if (!call.Read({bkit::Txt(1, kValueName, name), bkit::Id(0, node ? "iNode" : "iElem", id)}))
        return nullptr;
    if (call.Size() == 3 && !call.Read(bkit::Id(2, "iflag", flag))) return nullptr;
    // A refused read raises: a 0 would read as a value.
    double value = 0.0;
    // The kernel reports success through its result and delivers the value through the pointer, so
    // the value is meaningful only after the result has been tested.
    const int result = node ? GetFracSeepageNodeValue(id, name.c_str(), flag, &value)
                            : GetFracSeepageElemValue(id, name.c_str(), flag, &value);
    // Success is exactly 0. Any other result is mapped to -1 first, so that a positive code is
    // treated in the same way as a negative one when bkit::Refused judges it.
    if (bkit::Refused(result != 0 ? -1 : 0, node ? "Failed to get the fracture seepage node value.\r\n"
                                                 : "Failed to get the fracture seepage element value.\r\n"))
        return nullptr;
    return bkit::Number(value, kConvert);
}

BKIT_HANDLER(SetNodeValue) {
    return Set_Value(argv, argc, true);
}
BKIT_HANDLER(GetNodeValue) {
    return Get_Value(argv, argc, true);
}
BKIT_HANDLER(SetElemValue) {
    return Set_Value(argv, argc, false);
}
BKIT_HANDLER(GetElemValue) {
    return Get_Value(argv, argc, false);
}

// Shared body of GetNodeID and GetElemID: three coordinates in, one ID out. The finiteness test
// needs all three numbers and so follows the read, and it keeps NaN and infinity away from the
// kernel search.
JsValueRef Nearest(JsValueRef* argv, unsigned short argc, bool node) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, node ? "Usage: fracsp.GetNodeID(<fx, fy, fz>);\n"
                                               : "Usage: fracsp.GetElemID(<fx, fy, fz>);\n"))
        return nullptr;
    double x, y, z;
    if (!call.Read({bkit::Num(0, "fx", x), bkit::Num(1, "fy", y), bkit::Num(2, "fz", z)})) return nullptr;
    // A point that is no finite number is nearest to nothing.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return bkit::Fail(bkit::Tr("Error! The point fx, fy, fz should be finite numbers.\r\n",
                                   "错误! 点坐标fx、fy、fz应为有限数。\r\n"));
    const int id = node ? FracSeepageGetNodeID(x, y, z) : FracSeepageGetElemID(x, y, z);
    // Valid IDs start at 1, so zero and negative results both mean that nothing was found, and
    // this raises an error instead of returning a number.
    if (id <= 0)
        return bkit::Fail(node ? "No available fractrue seepage node ID\r\n"
                               : "No available fractrue seepage element ID\r\n");
    return bkit::Number(id, kConvert);
}

BKIT_HANDLER(GetNodeID) {
    return Nearest(argv, argc, true);
}
BKIT_HANDLER(GetElemID) {
    return Nearest(argv, argc, false);
}

// ---- Conditions ----

JsValueRef Coord(JsValueRef* argv, unsigned short argc, Cond cond, const char* usage) {
    // Shared body of ApplyConditionByCoord and InitConditionByCoord. The usage text comes from the
    // caller because it contains the method name.
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({9}, usage)) return nullptr;
    std::string type;
    double value, grad[3], x[2], y[2], z[2];
    // The gradient, argument 2, is checked before the value, argument 1. The box then takes
    // arguments 3 to 8, which together with the first three gives the count of 9.
    if (!call.Read(
            {bkit::Txt(0, kStrVar, type), bkit::List(2, kGrad, grad, 3), bkit::Num(1, "fValue", value)}) ||
        !Read_Box(call, 3, x, y, z))
        return nullptr;
    if (cond == Cond::Apply)
        bkit::Refused(FracSeepageApplyConditionByCoord(type.c_str(), value, grad, x, y, z),
                      "The fracsp call was refused.\r\n");
    else
        bkit::Refused(FracSeepageInitialConditionByCoord(type.c_str(), value, grad, x, y, z),
                      "The fracsp call was refused.\r\n");
    return nullptr;
}

// Same leading arguments as Coord, followed by a group range at 3 and 4. All five are read in a
// single call, so no group is used unless the type, gradient and value are valid too.
JsValueRef Group(JsValueRef* argv, unsigned short argc, Cond cond, const char* usage) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({5}, usage)) return nullptr;
    std::string type;
    double value, grad[3];
    int32_t low, up;
    if (!call.Read({bkit::Txt(0, kStrVar, type), bkit::List(2, kGrad, grad, 3), bkit::Num(1, "fValue", value),
                    bkit::Grp(3, "iGroupLow", low), bkit::Grp(4, "iGroupUp", up)}))
        return nullptr;
    if (cond == Cond::Apply)
        bkit::Refused(FracSeepageApplyConditionByGroup(type.c_str(), value, grad, low, up),
                      "The fracsp call was refused.\r\n");
    else
        bkit::Refused(FracSeepageInitalConditionByGroup(type.c_str(), value, grad, low, up),
                      "The fracsp call was refused.\r\n");
    return nullptr;
}

// The check order differs most from the argument order here: type, normal, origin, gradient,
// value, tolerance. The zero test of the normal follows once all of them have been read.
JsValueRef Plane(JsValueRef* argv, unsigned short argc, Cond cond, const char* usage) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({6}, usage)) return nullptr;
    std::string type;
    double value, grad[3], normal[3], origin[3], tol;
    if (!call.Read({bkit::Txt(0, kStrVar, type), bkit::List(3, kNormal, normal, 3),
                    bkit::List(4, kOrigin, origin, 3), bkit::List(2, kGrad, grad, 3),
                    bkit::Num(1, "fValue", value), bkit::Num(5, "fTolerance", tol)}) ||
        !bkit::CheckNonZeroVector("fArrayNormal[3]", normal))
        return nullptr;
    if (cond == Cond::Apply)
        bkit::Refused(FracSeepageApplyConditionByPlane(type.c_str(), value, grad, normal, origin, tol),
                      "The fracsp call was refused.\r\n");
    else
        bkit::Refused(FracSeepageInitialConditionByPlane(type.c_str(), value, grad, normal, origin, tol),
                      "The fracsp call was refused.\r\n");
    return nullptr;
}

// The axis and radii take arguments 3 to 10 after type, value and gradient, which makes 11. The
// radii go to the kernel as given, whereas ApplyDynaConditionByCylinder sorts them first.
JsValueRef Cylinder(JsValueRef* argv, unsigned short argc, Cond cond, const char* usage) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({11}, usage)) return nullptr;
    std::string type;
    double value, grad[3], a[6], r1, r2;
    if (!call.Read(
            {bkit::Txt(0, kStrVar, type), bkit::List(2, kGrad, grad, 3), bkit::Num(1, "fValue", value)}) ||
        !Read_Axis(call, 3, a, r1, r2, kAxisNames))
        return nullptr;
    if (cond == Cond::Apply)
        FracSeepageApplyConditionByCylinder(type.c_str(), value, grad, a[0], a[1], a[2], a[3], a[4], a[5], r1,
                                            r2);
    else
        FracSeepageInitialConditionByCylinder(type.c_str(), value, grad, a[0], a[1], a[2], a[3], a[4], a[5],
                                              r1, r2);
    return nullptr;
}

// The eight methods from here on only bind a shared body to Apply or Initial and supply their
// usage text. Argument rules are changed in the shared body, and the text has to follow by hand.
BKIT_HANDLER(ApplyConditionByCoord) {
    return Coord(
        argv, argc, Cond::Apply,
        "Usage: fracsp.ApplyConditionByCoord(strVar, fValue, fArrayGrad[3], x0, x1, y0, y1, z0, z1);\n");
}
BKIT_HANDLER(ApplyConditionByGroup) {
    return Group(argv, argc, Cond::Apply,
                 "Usage: fracsp.ApplyConditionByGroup(strVar, fValue, fArrayGrad[3],iGroupLow, iGroupUp);\n");
}
BKIT_HANDLER(ApplyConditionByPlane) {
    return Plane(argv, argc, Cond::Apply,
                 "Usage: fracsp.ApplyConditionByPlane(strVar, fValue, fArrayGrad[3], fArrayNormal[3], "
                 "fArrayOrigin[3], fTolerance);\n");
}
BKIT_HANDLER(ApplyConditionByCylinder) {
    return Cylinder(
        argv, argc, Cond::Apply,
        "Usage: fracsp.ApplyConditionByCylinder(strVar, fValue, fArrayGrad[3], x0, y0, z0, x1, y1, z1, "
        "fRad1, fRad2);\n");
}
// Same body and same arguments as ApplyConditionByCoord; Cond::Initial leads to the kernel
// function for initial conditions instead.
BKIT_HANDLER(InitConditionByCoord) {
    return Coord(
        argv, argc, Cond::Initial,
        "Usage: fracsp.InitConditionByCoord(strVar, fValue, fArrayGrad[3], x0, x1, y0, y1, z0, z1);\n");
}
BKIT_HANDLER(InitConditionByGroup) {
    return Group(argv, argc, Cond::Initial,
                 "Usage: fracsp.InitConditionByGroup(strVar, fValue, fArrayGrad[3], iGroupLow, iGroupUp);\n");
}
BKIT_HANDLER(InitConditionByPlane) {
    return Plane(argv, argc, Cond::Initial,
                 "Usage: fracsp.InitConditionByPlane(strVar, fValue, fArrayGrad[3], fArrayNormal[3], "
                 "fArrayOrigin[3], fTolerance);\n");
}
BKIT_HANDLER(InitConditionByCylinder) {
    return Cylinder(
        argv, argc, Cond::Initial,
        "Usage: fracsp.InitConditionByCylinder(strVar, fValue, fArrayGrad[3], x0, y0, z0, x1, y1, z1, "
        "fRad1, fRad2);\n");
}

// Time-table form of ApplyConditionByCoord: a list of pairs replaces the single value at argument
// 1, so the box still starts at 3 and the count stays 9. The word has already become a number in
// `kind` when the kernel is called.
BKIT_HANDLER(ApplyDynaConditionByCoord) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({9},
                                     "Usage: fracsp.ApplyDynaConditionByCoord(strVar, afvalues[n][2], "
                                     "fArrayGrad[3], x0, x1, y0, y1, z0, z1);\n"))
        return nullptr;
    int32_t kind;
    bkit::PairTable table;
    double grad[3], x[2], y[2], z[2];
    if (!Read_Dyna_Head(call, kind, table, grad) || !Read_Box(call, 3, x, y, z)) return nullptr;
    return Dyna_Result(FracSeepageApplyDynaConditionByCoord(kind, table.times, table.values, grad, x, y, z));
}

// Applies the table along a line between two points. There is no radius among the arguments, so
// six plain numbers are read here instead of using Read_Axis, whose axis check therefore does not
// run. The kernel function carries Hole in its name.
BKIT_HANDLER(ApplyDynaConditionByLine) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({9},
                                     "Usage: fracsp.ApplyDynaConditionByLine(strVar, afvalues[n][2], "
                                     "fArrayGrad[3], x0, y0, z0, x1, y1, z1);\n"))
        return nullptr;
    int32_t kind;
    bkit::PairTable table;
    double grad[3], p[6];
    if (!Read_Dyna_Head(call, kind, table, grad) ||
        !call.Read({bkit::Num(3, "x0", p[0]), bkit::Num(4, "y0", p[1]), bkit::Num(5, "z0", p[2]),
                    bkit::Num(6, "x1", p[3]), bkit::Num(7, "y1", p[4]), bkit::Num(8, "z1", p[5])}))
        return nullptr;
    return Dyna_Result(FracSeepageApplyDynaConditionByHole(kind, table.times, table.values, grad, p, p + 3));
}

// The radii may come in either order: fRad1 = 3 with fRad2 = 1 is passed as 1 and 3. In the kernel
// call they stand before the two axis ends, the reverse of the script order.
BKIT_HANDLER(ApplyDynaConditionByCylinder) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({11},
                                     "Usage: fracsp.ApplyDynaConditionByCylinder(strVar, afvalues[n][2], "
                                     "fArrayGrad[3], fX0, fY0, fZ0, fX1, fY1, fZ1, fRad1, fRad2);\n"))
        return nullptr;
    int32_t kind;
    bkit::PairTable table;
    double grad[3], a[6], r1, r2;
    if (!Read_Dyna_Head(call, kind, table, grad) || !Read_Axis(call, 3, a, r1, r2, kDynaAxisNames))
        return nullptr;
    return Dyna_Result(FracSeepageApplyDynaConditionByCylinder(kind, table.times, table.values, grad,
                                                               std::min(r1, r2), std::max(r1, r2), a, a + 3));
}

// The centre takes arguments 3 to 5 and the radii 6 and 7. As with the cylinder, the smaller
// radius goes first and the geometry, here the centre, comes last in the kernel call.
BKIT_HANDLER(ApplyDynaConditionBySphere) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({8},
                                     "Usage: fracsp.ApplyDynaConditionBySphere(strVar, afvalues[n][2], "
                                     "fArrayGrad[3], fCx, fCy, fCz, fRad1, fRad2);\n"))
        return nullptr;
    int32_t kind;
    bkit::PairTable table;
    double grad[3], c[3], r1, r2;
    if (!Read_Dyna_Head(call, kind, table, grad) ||
        !call.Read({bkit::Num(3, "fCx", c[0]), bkit::Num(4, "fCy", c[1]), bkit::Num(5, "fCz", c[2]),
                    bkit::Num(6, "fRad1", r1), bkit::Num(7, "fRad2", r2)}))
        return nullptr;
    return Dyna_Result(FracSeepageApplyDynaConditionBySphere(kind, table.times, table.values, grad,
                                                             std::min(r1, r2), std::max(r1, r2), c));
}

// The limits are read with bkit::Id and then sorted, while the Group helper reads them with
// bkit::Grp and passes them on unsorted. GroupL = 7 with GroupU = 3 selects the range 3 to 7.
BKIT_HANDLER(ApplyDynaConditionByGroup) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({5},
                                     "Usage: fracsp.ApplyDynaConditionByGroup(strVar, afvalues[n][2], "
                                     "fArrayGrad[3], GroupL, GroupU);\n"))
        return nullptr;
    int32_t kind, low, up;
    bkit::PairTable table;
    double grad[3];
    if (!Read_Dyna_Head(call, kind, table, grad) ||
        !call.Read({bkit::Id(3, "GroupL", low), bkit::Id(4, "GroupU", up)}))
        return nullptr;
    return Dyna_Result(FracSeepageApplyDynaConditionByGroup(kind, table.times, table.values, grad,
                                                            std::min(low, up), std::max(low, up)));
}

// ---- Single passes ----

BKIT_HANDLER(Solver) {
    // The single-pass methods take no script arguments. Each hands seepcalls::Run the address of
    // its kernel function and its usage text, so a new pass needs one such handler and a row in
    // the table below.
    return Run(argv, argc, &API_FracSP_Solver, "Usage: fracsp.Solver();\n");
}
BKIT_HANDLER(CalDynaBound) {
    return Run(argv, argc, &API_FracSP_CalDynaBound, "Usage: fracsp.CalDynaBound();\n");
}
BKIT_HANDLER(CalNodePressure) {
    // Script and kernel names differ for several passes, so a search for one does not find the
    // other: CalNodePressure calls CalPressure, CalElemDischarge calls CalElemDischargeByDarcyLaw,
    // CalIntSolid calls CalMechanicalInteraction.
    return Run(argv, argc, &API_FracSP_CalPressure, "Usage: fracsp.CalNodePressure();\n");
}
BKIT_HANDLER(CalElemDischarge) {
    return Run(argv, argc, &API_FracSP_CalElemDischargeByDarcyLaw, "Usage: fracsp.CalElemDischarge();\n");
}
BKIT_HANDLER(CalIntSolid) {
    return Run(argv, argc, &API_FracSP_CalMechanicalInteraction, "Usage: fracsp.CalIntSolid();\n");
}
BKIT_HANDLER(CalPipeDischarge) {
    return Run(argv, argc, &API_FracSP_CalPipeDischarge, "Usage: fracsp.CalPipeDischarge();\n");
}
BKIT_HANDLER(CalJetConvection) {
    return Run(argv, argc, &API_FracSP_CalJetConvection, "Usage: fracsp.CalJetConvection();\n");
}
// Also named differently from its kernel function, which is the pore seepage interaction pass.
BKIT_HANDLER(CalIntPoreSp) {
    return Run(argv, argc, &API_FracSP_CalPoreSeepageInteraction, "Usage: fracsp.CalIntPoreSp();\n");
}

}  // namespace

}  // namespace fracsp

// Method table of `fracsp`, read by the plug-in's registration through the header. It stands
// outside the namespaces because it must be visible to other source files, while the handlers stay
// private to this one. A handler without a row here cannot be called from a script, and the
// string, not the C++ name, is what scripts use.
const CFuncInfo kFracSeepageMethods[] = {
    {u"InitConditionByCoord", bkit::Refusing<fracsp::InitConditionByCoord>},
    {u"InitConditionByCylinder", bkit::Refusing<fracsp::InitConditionByCylinder>},
    {u"InitConditionByGroup", bkit::Refusing<fracsp::InitConditionByGroup>},
    {u"ElemConnection", bkit::Refusing<fracsp::ElemConnection>},
    {u"InitConditionByPlane", bkit::Refusing<fracsp::InitConditionByPlane>},
    {u"ApplyConditionByCoord", bkit::Refusing<fracsp::ApplyConditionByCoord>},
    {u"ApplyConditionByCylinder", bkit::Refusing<fracsp::ApplyConditionByCylinder>},
    {u"ApplyConditionByGroup", bkit::Refusing<fracsp::ApplyConditionByGroup>},
    {u"ApplyDynaConditionByCoord", bkit::Refusing<fracsp::ApplyDynaConditionByCoord>},
    {u"ApplyDynaConditionByLine", bkit::Refusing<fracsp::ApplyDynaConditionByLine>},
    {u"ApplyDynaConditionByCylinder", bkit::Refusing<fracsp::ApplyDynaConditionByCylinder>},
    {u"ApplyDynaConditionBySphere", bkit::Refusing<fracsp::ApplyDynaConditionBySphere>},
    {u"ApplyDynaConditionByGroup", bkit::Refusing<fracsp::ApplyDynaConditionByGroup>},
    {u"ApplyConditionByPlane", bkit::Refusing<fracsp::ApplyConditionByPlane>},
    {u"GetElemID", bkit::Refusing<fracsp::GetElemID>},
    {u"GetNodeID", bkit::Refusing<fracsp::GetNodeID>},
    {u"SetJetProp", bkit::Refusing<fracsp::SetJetProp>},
    {u"BindJetProp", bkit::Refusing<fracsp::BindJetProp>},
    {u"SetJetBoreHoleProp", bkit::Refusing<fracsp::SetJetBoreHoleProp>},
    {u"BindJetBoreHolePropByCylinder", bkit::Refusing<fracsp::BindJetBoreHolePropByCylinder>},
    {u"SetNodeValue", bkit::Refusing<fracsp::SetNodeValue>},
    {u"GetNodeValue", bkit::Refusing<fracsp::GetNodeValue>},
    {u"SetElemValue", bkit::Refusing<fracsp::SetElemValue>},
    {u"GetElemValue", bkit::Refusing<fracsp::GetElemValue>},
    {u"ImportGrid", bkit::Refusing<fracsp::ImportGrid>},
    {u"ExportGrid", bkit::Refusing<fracsp::ExportGrid>},
    {u"CreateGridFromBlock", bkit::Refusing<fracsp::CreateGridFromBlock>},
    {u"SetDynViscByCoord", bkit::Refusing<fracsp::SetDynViscByCoord>},
    {u"SetPropByCoord", bkit::Refusing<fracsp::SetPropByCoord>},
    {u"SetPropByCylinder", bkit::Refusing<fracsp::SetPropByCylinder>},
    {u"SetPropByGroup", bkit::Refusing<fracsp::SetPropByGroup>},
    {u"SetPropByPlane", bkit::Refusing<fracsp::SetPropByPlane>},
    {u"SetPropByInterCoh", bkit::Refusing<fracsp::SetPropByInterCoh>},
    {u"SetPropByInterFri", bkit::Refusing<fracsp::SetPropByInterFri>},
    {u"SetSinglePropByCoord", bkit::Refusing<fracsp::SetSinglePropByCoord>},
    {u"SetSinglePropByGroup", bkit::Refusing<fracsp::SetSinglePropByGroup>},
    {u"SetSinglePropBySat", bkit::Refusing<fracsp::SetSinglePropBySat>},
    {u"SetSinglePropByInterFri", bkit::Refusing<fracsp::SetSinglePropByInterFri>},
    {u"RandomizeWidthByGroup", bkit::Refusing<fracsp::RandomizeWidthByGroup>},
    {u"Solver", bkit::Refusing<fracsp::Solver>},
    {u"CalDynaBound", bkit::Refusing<fracsp::CalDynaBound>},
    {u"CalNodePressure", bkit::Refusing<fracsp::CalNodePressure>},
    {u"CalElemDischarge", bkit::Refusing<fracsp::CalElemDischarge>},
    {u"CalIntSolid", bkit::Refusing<fracsp::CalIntSolid>},
    {u"CalIntPoreSp", bkit::Refusing<fracsp::CalIntPoreSp>},
    {u"CalPipeDischarge", bkit::Refusing<fracsp::CalPipeDischarge>},
    {u"CalJetConvection", bkit::Refusing<fracsp::CalJetConvection>},
    {u"SetLvRongProp", bkit::Refusing<fracsp::SetLvRongProp>},
    {u"AdjustWidth", bkit::Refusing<fracsp::AdjustWidth>},
};
// The count is computed here because the array's length is known where its entries are listed; it
// is 49 for this table. Registration uses it as the loop bound, so it must always come from the
// array itself.
const std::size_t kFracSeepageMethodCount = std::size(kFracSeepageMethods);
