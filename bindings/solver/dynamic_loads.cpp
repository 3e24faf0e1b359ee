// Time-history loads (sine, line, file) by box, cylinder, group range and selection, and the
// fluid level.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "bindings/kit/physical_values.h"
#include "bindings/solver/kelmor_methods.h"
#include "kernel/conditions/fluid_level.h"
#include "kernel/conditions/time_history_setters.h"
#include "platform/numbers.h"

using namespace bkit;

namespace kelmor {

namespace {

// Refusal text for argument 0 in the box and selection methods and in all the file methods.
const std::string kNameText = "Invalid name argument.\r\n";
// Refusal text for argument 0 in the sine and line methods by cylinder and by GCD. Scripts see the
// difference, so Apply takes the text as a parameter.
const std::string kModelNameText = "Invalid strModelName argument.\r\n";

// The arguments every family method reads first: name, if_set, coeff.
struct Head {
    std::string name;
    bool ifSet = false;
    // Holds nothing defined until ReadHead succeeds; Apply does not go on to the kernel otherwise.
    double coeff[3];

    // The setters take the flag as an int, so the conversion is kept in one place.
    int IfSet() const { return ifSet ? 1 : 0; }
};

// Takes positions 0, 1 and 2. Apply counts on this when it starts the time function at position 3.
bool ReadHead(const Call& call, const std::string& nameText, Head& h) {
    return call.Read({Str(0, nameText, h.name), Bool(1, "invalid if_set argument.\r\n", h.ifSet),
                      List(2, "invalid afFire_Pos[3] argument.\n", h.coeff, 3)});
}

// An end time may be Infinity (a load without end); NaN is no time.
bool EndTimeAccepted(const char* name, double t) {
    // Infinity is not NaN and passes. A Finite test would refuse it, which is why the end times
    // are kept out of the CheckPhysical lists below.
    if (!std::isnan(t)) return true;
    // Both texts share one argument list, so each must keep %s (the name) before %g (the value).
    Fail(tovrix::FormatC(Tr("Error! %s should be a time (a number, or Infinity for no end); now it is %g. "
                            "Nothing was changed.\r\n",
                            "错误! %s应为时间（数，或表示不结束的Infinity）；现在为%g。未做任何修改。\r\n"),
                         name, t));
    return false;
}

// The time-function and region arguments: their count, their reading from a position and the
// test of their values (a value that is no number would make every load it reaches NaN).
struct SineArgs {
    // Number of script arguments that Read consumes, here at to at + 5. Apply uses it both for the
    // total count and to find where the region starts, so it must change together with Read.
    static constexpr int Count = 6;
    double kesai, amp, cycle, phase, begin, finish;
    bool Read(const Call& call, int at) {
        return call.Read({Num(at, "fKesai", kesai), Num(at + 1, "fAmp", amp), Num(at + 2, "fCycle", cycle),
                          Num(at + 3, "fIniPhase", phase), Num(at + 4, "fBegTime", begin),
                          Num(at + 5, "fFinTime", finish)});
    }
    // The cycle must be positive, while the other values need only be finite, so a negative
    // amplitude or begin time passes. The end time is tested last and only if the rest pass.
    bool Check() const {
        return CheckPhysical({{Physical::Finite, "fKesai", kesai},
                              {Physical::Finite, "fAmp", amp},
                              {Physical::Positive, "fCycle", cycle},
                              {Physical::Finite, "fIniPhase", phase},
                              {Physical::Finite, "fBegTime", begin}}) &&
               EndTimeAccepted("fFinTime", finish);
    }
};

// Two time and value pairs in script order: t0, v0, then t1, v1.
struct LineArgs {
    static constexpr int Count = 4;
    double t0, v0, t1, v1;
    bool Read(const Call& call, int at) {
        return call.Read(
            {Num(at, "fT0", t0), Num(at + 1, "fV0", v0), Num(at + 2, "fT1", t1), Num(at + 3, "fV1", v1)});
    }
    // Only t1 may be Infinity; v1 has to be finite even then.
    bool Check() const {
        return CheckPhysical({{Physical::Finite, "fT0", t0},
                              {Physical::Finite, "fV0", v0},
                              {Physical::Finite, "fV1", v1}}) &&
               EndTimeAccepted("fT1", t1);
    }
};

// Only the name is read here. Opening the file and judging its content are left to the kernel
// call.
struct FileArgs {
    static constexpr int Count = 1;
    std::string fname;
    bool Read(const Call& call, int at) { return call.Read(Str(at, "Invalid fname argument.\r\n", fname)); }
    // Present because Apply calls Check on whichever time type it is given; a name has no numeric
    // range to test.
    bool Check() const { return true; }
};

// One list of two per axis, so a box takes three arguments here, not the six single numbers of the
// material handlers. Region types have no Check, since Apply asks for one from the time type only.
struct BoxArgs {
    static constexpr int Count = 3;
    double x[2], y[2], z[2];
    bool Read(const Call& call, int at) {
        return call.Read({List(at, "invalid x[2] argument.\n", x, 2),
                          List(at + 1, "invalid y[2] argument.\n", y, 2),
                          List(at + 2, "invalid z[2] argument.\n", z, 2)});
    }
};

// Two end points as lists of three, then two radii: four arguments.
struct CylinderArgs {
    static constexpr int Count = 4;
    double end1[3], end2[3], rad1, rad2;
    // The axis test sits in Read because a region has no Check of its own. It therefore runs
    // before the time values are tested: with a bad axis and a bad fCycle, the axis is reported.
    bool Read(const Call& call, int at) {
        return call.Read({List(at, "invalid origin[3] argument.\n", end1, 3),
                          List(at + 1, "invalid normal[3] argument.\n", end2, 3), Num(at + 2, "fRad1", rad1),
                          Num(at + 3, "fRad2", rad2)}) &&
               CheckCylinderAxis(end1, end2);
    }
};

// Count is the number of lists, not of the values in them: three arguments carry 2 + 6 + 5 = 13
// numbers.
struct GroupArgs {
    static constexpr int Count = 3;
    int32_t grp[2];
    double coord[6], dir[5];
    bool Read(const Call& call, int at) {
        return call.Read({IntList(at, "invalid nGrp[2] argument.\n", grp, 2),
                          List(at + 1, "invalid fCoord[6] argument.\n", coord, 6),
                          List(at + 2, "invalid fDir[5] argument.\n", dir, 5)});
    }
};

// A region without arguments: Count 0 adds nothing to the total and Read succeeds at once, so
// Apply needs no special case for the selection methods.
struct SelectionArgs {
    static constexpr int Count = 0;
    bool Read(const Call&, int) { return true; }
};

// Exactly refuses surplus arguments. OrMore lets them through, and Apply does not read them.
enum class Counted { Exactly, OrMore };

// One family method: run-control test, count, then name, if_set, coeff, the time function and
// the region in that order; the kernel call once everything is read.
template <class Time, class Region, class Kernel>
JsValueRef Apply(JsValueRef* argv, unsigned short argc, Counted counted, std::string_view usage,
                 const std::string& nameText, Kernel kernel) {
    Call call(argv, argc);
    // Three head arguments plus those of the two types: sine by box is 3 + 6 + 3 = 12, file by
    // selection 3 + 1 + 0 = 4. It is a compile-time value because each Count is a static
    // constexpr.
    constexpr int count = 3 + Time::Count + Region::Count;
    if (!call.Enter() ||
        !(counted == Counted::OrMore ? call.AtLeast(count, usage) : call.Count({count}, usage)))
        return nullptr;
    Head h;
    Time t;
    Region r;
    // Stops at the first failure, so the order decides which error the script sees. The region
    // starts behind the time function: position 9 for sine, 7 for line, 4 for file. Check comes
    // last, so a value is judged only once everything could be read.
    if (!ReadHead(call, nameText, h) || !t.Read(call, 3) || !r.Read(call, 3 + Time::Count) || !t.Check())
        return nullptr;
    // h, t and r live in this frame, so the C strings the lambdas pass on are valid until the
    // kernel call returns.
    kernel(h, t, r);
    return nullptr;
}

}  // namespace

// Twelve arguments. The template arguments choose the time function and the region; the lambda
// only unpacks them in the order the kernel setter wants.
BKIT_HANDLER(ApplyDynaSinVarByCoord) {
    return Apply<SineArgs, BoxArgs>(
        argv, argc, Counted::Exactly,
        "Usage: kelmor.ApplyDynaSinVarByCoord(name,if_set,coeff[3],fKesai,fAmp,fCycle,fIniPhase,fBegTime,"
        "fFinTime,x[2],y[2],z[2]);\n",
        kNameText, [](const Head& h, const SineArgs& s, const BoxArgs& b) {
            SetDynamicSinValue(h.name.c_str(), h.IfSet(), h.coeff, s.kesai, s.amp, s.cycle, s.phase, s.begin,
                               s.finish, b.x, b.y, b.z);
        });
}

// 3 + 4 + 3 = 10 arguments, with the box lists at positions 7 to 9.
BKIT_HANDLER(ApplyDynaLineVarByCoord) {
    return Apply<LineArgs, BoxArgs>(
        argv, argc, Counted::Exactly,
        "Usage: kelmor.ApplyDynaLineVarByCoord(name,if_set,coeff[3],fT0,fV0, fT1,fV1,x[2],y[2],z[2]);\n",
        kNameText, [](const Head& h, const LineArgs& l, const BoxArgs& b) {
            SetDynamicLineValue(h.name.c_str(), h.IfSet(), h.coeff, l.t0, l.v0, l.t1, l.v1, b.x, b.y, b.z);
        });
}

// 3 + 1 + 3 = 7 arguments, with the file name at position 3 and the box lists at 4 to 6.
BKIT_HANDLER(ApplyDynaVarFromFileByCoord) {
    return Apply<FileArgs, BoxArgs>(
        argv, argc, Counted::Exactly,
        "Usage: kelmor.ApplyDynaVarFromFileByCoord(name,if_set,coeff[3],fname,x[2],y[2],z[2]);\n", kNameText,
        [](const Head& h, const FileArgs& f, const BoxArgs& b) {
            SetDynamicFileValue(h.name.c_str(), h.IfSet(), h.coeff, f.fname.c_str(), b.x, b.y, b.z);
        });
}

// At least 3 + 6 + 4 = 13 arguments; a fourteenth is accepted and ignored.
BKIT_HANDLER(ApplyDynaSinVarByCylinder) {
    return Apply<SineArgs, CylinderArgs>(
        argv, argc, Counted::OrMore,
        "Usage: kelmor.ApplyDynaSinVarByCylinder(name,if_set,coeff[3],fKesai,fAmp,fCycle,fIniPhase,fBegTime,"
        "fFinTime,fEnd1[3],fEnd2[3],fRad1,fRad2);\r\n",
        kModelNameText, [](const Head& h, const SineArgs& s, const CylinderArgs& c) {
            SetDynamicSinValueByCylinder(h.name.c_str(), h.IfSet(), h.coeff, s.kesai, s.amp, s.cycle, s.phase,
                                         s.begin, s.finish, c.end1, c.end2, c.rad1, c.rad2);
        });
}

// At least 3 + 4 + 4 = 11 arguments, with the first end point at position 7.
BKIT_HANDLER(ApplyDynaLineVarByCylinder) {
    return Apply<LineArgs, CylinderArgs>(
        argv, argc, Counted::OrMore,
        "Usage: "
        "kelmor.ApplyDynaLineVarByCylinder(name,if_set,coeff[3],fT0,fV0,fT1,fV1,fEnd1[3],fEnd2[3],fRad1,"
        "fRad2);\r\n",
        kModelNameText, [](const Head& h, const LineArgs& l, const CylinderArgs& c) {
            SetDynamicLineValueByCylinder(h.name.c_str(), h.IfSet(), h.coeff, l.t0, l.v0, l.t1, l.v1, c.end1,
                                          c.end2, c.rad1, c.rad2);
        });
}

// At least 3 + 1 + 4 = 8 arguments. It accepts surplus ones like its two siblings, but refuses a
// bad name with kNameText.
BKIT_HANDLER(ApplyDynaVarFromFileByCylinder) {
    return Apply<FileArgs, CylinderArgs>(
        argv, argc, Counted::OrMore,
        "Usage: kelmor.ApplyDynaVarFromFileByCylinder(name,if_set,coeff[3],fname,fEnd1[3],fEnd2[3],fRad1,"
        "fRad2);\r\n",
        kNameText, [](const Head& h, const FileArgs& f, const CylinderArgs& c) {
            SetDynamicFileValueByCylinder(h.name.c_str(), h.IfSet(), h.coeff, f.fname.c_str(), c.end1, c.end2,
                                          c.rad1, c.rad2);
        });
}

// At least 3 + 6 + 3 = 12 arguments; the three lists pass to the kernel as read.
BKIT_HANDLER(ApplyDynaSinVarByGCD) {
    return Apply<SineArgs, GroupArgs>(
        argv, argc, Counted::OrMore,
        "Usage: kelmor.ApplyDynaSinVarByGCD(name,if_set,coeff[3],fKesai,fAmp,fCycle,fIniPhase,fBegTime,"
        "fFinTime, nGrp[2], fCoord[6], fDir[5]);\r\n",
        kModelNameText, [](const Head& h, const SineArgs& s, const GroupArgs& g) {
            SetDynamicSinValueByGroupCoordDirection(h.name.c_str(), h.IfSet(), h.coeff, s.kesai, s.amp,
                                                    s.cycle, s.phase, s.begin, s.finish, g.grp, g.coord,
                                                    g.dir);
        });
}

// At least 3 + 4 + 3 = 10 arguments, with the group list at position 7.
BKIT_HANDLER(ApplyDynaLineVarByGCD) {
    return Apply<LineArgs, GroupArgs>(
        argv, argc, Counted::OrMore,
        "Usage: kelmor.ApplyDynaLineVarByGCD(name,if_set,coeff[3],fT0,fV0,fT1,fV1,nGrp[2], fCoord[6], "
        "fDir[5]);\r\n",
        kModelNameText, [](const Head& h, const LineArgs& l, const GroupArgs& g) {
            SetDynamicLineValueByGroupCoordDirection(h.name.c_str(), h.IfSet(), h.coeff, l.t0, l.v0, l.t1,
                                                     l.v1, g.grp, g.coord, g.dir);
        });
}

// Exactly 3 + 1 + 3 = 7 arguments, where the sine and line forms by GCD also accept more.
BKIT_HANDLER(ApplyDynaVarFromFileByGCD) {
    return Apply<FileArgs, GroupArgs>(
        argv, argc, Counted::Exactly,
        "Usage: kelmor.ApplyDynaVarFromFileByGCD(name,if_set,coeff[3],fname,nGrp[2], fCoord[6], "
        "fDir[5]);\r\n",
        kNameText, [](const Head& h, const FileArgs& f, const GroupArgs& g) {
            SetDynamicFileValueByGroupCoordDirection(h.name.c_str(), h.IfSet(), h.coeff, f.fname.c_str(),
                                                     g.grp, g.coord, g.dir);
        });
}

// 3 + 6 + 0 = 9 arguments. The region parameter of the lambda is unnamed because it carries no
// data.
BKIT_HANDLER(ApplyDynaSinVarBySel) {
    return Apply<SineArgs, SelectionArgs>(
        argv, argc, Counted::Exactly,
        "Usage: kelmor.ApplyDynaSinVarBySel(<name,if_set,coeff[3],fKesai,fAmp,fCycle,fIniPhase,fBegTime,"
        "fFinTime>);\n",
        kNameText, [](const Head& h, const SineArgs& s, const SelectionArgs&) {
            SetDynamicSinValueBySel(h.name.c_str(), h.IfSet(), h.coeff, s.kesai, s.amp, s.cycle, s.phase,
                                    s.begin, s.finish);
        });
}

// 3 + 4 + 0 = 7 arguments, the last being fV1.
BKIT_HANDLER(ApplyDynaLineVarBySel) {
    return Apply<LineArgs, SelectionArgs>(
        argv, argc, Counted::Exactly,
        "Usage: kelmor.ApplyDynaLineVarBySel( <name, if_set, coeff[3], fT0, fV0, fT1, fV1> );\n", kNameText,
        [](const Head& h, const LineArgs& l, const SelectionArgs&) {
            SetDynamicLineValueBySel(h.name.c_str(), h.IfSet(), h.coeff, l.t0, l.v0, l.t1, l.v1);
        });
}

// 3 + 1 + 0 = 4 arguments, the shortest call of the family.
BKIT_HANDLER(ApplyDynaVarFromFileBySel) {
    return Apply<FileArgs, SelectionArgs>(
        argv, argc, Counted::Exactly,
        "Usage: kelmor.ApplyDynaVarFromFileBySel( <name,if_set,coeff[3],fname> );\n", kNameText,
        [](const Head& h, const FileArgs& f, const SelectionArgs&) {
            SetDynamicFileValueBySel(h.name.c_str(), h.IfSet(), h.coeff, f.fname.c_str());
        });
}

// Stands outside Apply, having neither head nor time function. It reads in two steps with the
// value tests between them, so a density of 0 is reported before an unreadable group.
BKIT_HANDLER(SetFluidLevel) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({5},
                    "Usage: kelmor.SetFluidLevel(<strFileName, fDensity, fGravity, GrpLow, GrpUp>);\r\n"))
        return nullptr;
    std::string file;
    double density, gravity;
    int32_t low, up;
    if (!call.Read({Str(0, "Invalid msValueName argument\r\n", file), Num(1, "fDensity", density),
                    Num(2, "fGravity", gravity)}))
        return nullptr;
    // Not larger than 0 (NaN included) is refused.
    if (!(density > 0.0)) return Fail("\"fDensity\" should be larger than 0.0.\r\n");
    // Written as a negated comparison because any comparison with NaN is false: "gravity <= 0.0"
    // would let NaN through.
    if (!(gravity > 0.0)) return Fail("\"fGravity\" should be larger than 0.0.\r\n");
    if (!call.Read({Int(3, "GrpLow", low), Int(4, "GrpUp", up)})) return nullptr;
    // The leading :: calls the global kernel function and not a SetFluidLevel of this namespace.
    // The groups may come in either order, 8, 3 being passed as 3, 8. Only -1 counts as failure;
    // any other result ends the method without a return value.
    if (::SetFluidLevel(file.c_str(), density, gravity, std::min(low, up), std::max(low, up)) == -1)
        return Fail("Error to run script \"kelmor.SetFluidLevel(<>)\".\r\n");
    return nullptr;
}

}  // namespace kelmor
