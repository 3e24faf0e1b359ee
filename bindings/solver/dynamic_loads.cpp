// Time-history loads (sine, line, file) by box, cylinder, group range and selection, and the
// fluid level.
#include <algorithm>
#include <string>

#include "bindings/solver/kelmor_methods.h"
#include "kernel/conditions/fluid_level.h"
#include "kernel/conditions/time_history_setters.h"

using namespace bkit;

namespace kelmor {

namespace {

const std::string kNameText = "Invalid name argument.\r\n";
const std::string kModelNameText = "Invalid strModelName argument.\r\n";

// The arguments every family method reads first: name, if_set, coeff.
struct Head {
    std::string name;
    bool ifSet = false;
    double coeff[3];

    int IfSet() const { return ifSet ? 1 : 0; }
};

bool ReadHead(const Call& call, const std::string& nameText, Head& h) {
    return call.Read({Str(0, nameText, h.name), Bool(1, "invalid if_set argument.\r\n", h.ifSet),
                      List(2, "invalid afFire_Pos[3] argument.\n", h.coeff, 3)});
}

struct SineArgs {
    double kesai, amp, cycle, phase, begin, finish;
};
bool ReadSine(const Call& call, SineArgs& s) {
    return call.Read({Num(3, "fKesai", s.kesai), Num(4, "fAmp", s.amp), Num(5, "fCycle", s.cycle),
                      Num(6, "fIniPhase", s.phase), Num(7, "fBegTime", s.begin),
                      Num(8, "fFinTime", s.finish)});
}

struct LineArgs {
    double t0, v0, t1, v1;
};
bool ReadLine(const Call& call, LineArgs& l) {
    return call.Read({Num(3, "fT0", l.t0), Num(4, "fV0", l.v0), Num(5, "fT1", l.t1), Num(6, "fV1", l.v1)});
}

bool ReadFileName(const Call& call, std::string& fname) {
    return call.Read(Str(3, "Invalid fname argument.\r\n", fname));
}

struct BoxArgs {
    double x[2], y[2], z[2];
};
bool ReadBox(const Call& call, int at, BoxArgs& b) {
    return call.Read({List(at, "invalid x[2] argument.\n", b.x, 2),
                      List(at + 1, "invalid y[2] argument.\n", b.y, 2),
                      List(at + 2, "invalid z[2] argument.\n", b.z, 2)});
}

struct CylinderArgs {
    double end1[3], end2[3], rad1, rad2;
};
bool ReadCylinder(const Call& call, int at, CylinderArgs& c) {
    return call.Read({List(at, "invalid origin[3] argument.\n", c.end1, 3),
                      List(at + 1, "invalid normal[3] argument.\n", c.end2, 3), Num(at + 2, "fRad1", c.rad1),
                      Num(at + 3, "fRad2", c.rad2)});
}

struct GroupArgs {
    int32_t grp[2];
    double coord[6], dir[5];
};
bool ReadGroup(const Call& call, int at, GroupArgs& g) {
    return call.Read({IntList(at, "invalid nGrp[2] argument.\n", g.grp, 2),
                      List(at + 1, "invalid fCoord[6] argument.\n", g.coord, 6),
                      List(at + 2, "invalid fDir[5] argument.\n", g.dir, 5)});
}

}  // namespace

BKIT_HANDLER(ApplyDynaSinVarByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({12},
                    "Usage: kelmor.ApplyDynaSinVarByCoord(name,if_set,coeff[3],fKesai,fAmp,fCycle,"
                    "fIniPhase,fBegTime,fFinTime,x[2],y[2],z[2]);\n"))
        return nullptr;
    Head h;
    SineArgs s;
    BoxArgs b;
    if (!ReadHead(call, kNameText, h) || !ReadSine(call, s) || !ReadBox(call, 9, b)) return nullptr;
    SetDynamicSinValue(h.name.c_str(), h.IfSet(), h.coeff, s.kesai, s.amp, s.cycle, s.phase, s.begin,
                       s.finish, b.x, b.y, b.z);
    return nullptr;
}

BKIT_HANDLER(ApplyDynaLineVarByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {10},
            "Usage: kelmor.ApplyDynaLineVarByCoord(name,if_set,coeff[3],fT0,fV0, fT1,fV1,x[2],y[2],z[2]);\n"))
        return nullptr;
    Head h;
    LineArgs l;
    BoxArgs b;
    if (!ReadHead(call, kNameText, h) || !ReadLine(call, l) || !ReadBox(call, 7, b)) return nullptr;
    SetDynamicLineValue(h.name.c_str(), h.IfSet(), h.coeff, l.t0, l.v0, l.t1, l.v1, b.x, b.y, b.z);
    return nullptr;
}

BKIT_HANDLER(ApplyDynaVarFromFileByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {7}, "Usage: kelmor.ApplyDynaVarFromFileByCoord(name,if_set,coeff[3],fname,x[2],y[2],z[2]);\n"))
        return nullptr;
    Head h;
    std::string fname;
    BoxArgs b;
    if (!ReadHead(call, kNameText, h) || !ReadFileName(call, fname) || !ReadBox(call, 4, b)) return nullptr;
    SetDynamicFileValue(h.name.c_str(), h.IfSet(), h.coeff, fname.c_str(), b.x, b.y, b.z);
    return nullptr;
}

BKIT_HANDLER(ApplyDynaSinVarByCylinder) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.AtLeast(
            13,
            "Usage: kelmor.ApplyDynaSinVarByCylinder(name,if_set,coeff[3],fKesai,fAmp,fCycle,fIniPhase,"
            "fBegTime,fFinTime,fEnd1[3],fEnd2[3],fRad1,fRad2);\r\n"))
        return nullptr;
    Head h;
    SineArgs s;
    CylinderArgs c;
    if (!ReadHead(call, kModelNameText, h) || !ReadSine(call, s) || !ReadCylinder(call, 9, c)) return nullptr;
    SetDynamicSinValueByCylinder(h.name.c_str(), h.IfSet(), h.coeff, s.kesai, s.amp, s.cycle, s.phase,
                                 s.begin, s.finish, c.end1, c.end2, c.rad1, c.rad2);
    return nullptr;
}

BKIT_HANDLER(ApplyDynaLineVarByCylinder) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.AtLeast(11,
                      "Usage: kelmor.ApplyDynaLineVarByCylinder(name,if_set,coeff[3],fT0,fV0,fT1,"
                      "fV1,fEnd1[3],fEnd2[3],fRad1,fRad2);\r\n"))
        return nullptr;
    Head h;
    LineArgs l;
    CylinderArgs c;
    if (!ReadHead(call, kModelNameText, h) || !ReadLine(call, l) || !ReadCylinder(call, 7, c)) return nullptr;
    SetDynamicLineValueByCylinder(h.name.c_str(), h.IfSet(), h.coeff, l.t0, l.v0, l.t1, l.v1, c.end1, c.end2,
                                  c.rad1, c.rad2);
    return nullptr;
}

BKIT_HANDLER(ApplyDynaVarFromFileByCylinder) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.AtLeast(8,
                      "Usage: kelmor.ApplyDynaVarFromFileByCylinder(name,if_set,coeff[3],fname,"
                      "fEnd1[3],fEnd2[3],fRad1,fRad2);\r\n"))
        return nullptr;
    Head h;
    std::string fname;
    CylinderArgs c;
    if (!ReadHead(call, kNameText, h) || !ReadFileName(call, fname) || !ReadCylinder(call, 4, c))
        return nullptr;
    SetDynamicFileValueByCylinder(h.name.c_str(), h.IfSet(), h.coeff, fname.c_str(), c.end1, c.end2, c.rad1,
                                  c.rad2);
    return nullptr;
}

BKIT_HANDLER(ApplyDynaSinVarByGCD) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.AtLeast(12,
                      "Usage: kelmor.ApplyDynaSinVarByGCD(name,if_set,coeff[3],fKesai,fAmp,fCycle,fIniPhase,"
                      "fBegTime,fFinTime, nGrp[2], fCoord[6], fDir[5]);\r\n"))
        return nullptr;
    Head h;
    SineArgs s;
    GroupArgs g;
    if (!ReadHead(call, kModelNameText, h) || !ReadSine(call, s) || !ReadGroup(call, 9, g)) return nullptr;
    SetDynamicSinValueByGroupCoordDirection(h.name.c_str(), h.IfSet(), h.coeff, s.kesai, s.amp, s.cycle,
                                            s.phase, s.begin, s.finish, g.grp, g.coord, g.dir);
    return nullptr;
}

BKIT_HANDLER(ApplyDynaLineVarByGCD) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.AtLeast(10,
                      "Usage: kelmor.ApplyDynaLineVarByGCD(name,if_set,coeff[3],fT0,fV0,fT1,fV1,"
                      "nGrp[2], fCoord[6], fDir[5]);\r\n"))
        return nullptr;
    Head h;
    LineArgs l;
    GroupArgs g;
    if (!ReadHead(call, kModelNameText, h) || !ReadLine(call, l) || !ReadGroup(call, 7, g)) return nullptr;
    SetDynamicLineValueByGroupCoordDirection(h.name.c_str(), h.IfSet(), h.coeff, l.t0, l.v0, l.t1, l.v1,
                                             g.grp, g.coord, g.dir);
    return nullptr;
}

BKIT_HANDLER(ApplyDynaVarFromFileByGCD) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({7},
                    "Usage: kelmor.ApplyDynaVarFromFileByGCD(name,if_set,coeff[3],fname,nGrp[2], fCoord[6], "
                    "fDir[5]);\r\n"))
        return nullptr;
    Head h;
    std::string fname;
    GroupArgs g;
    if (!ReadHead(call, kNameText, h) || !ReadFileName(call, fname) || !ReadGroup(call, 4, g)) return nullptr;
    SetDynamicFileValueByGroupCoordDirection(h.name.c_str(), h.IfSet(), h.coeff, fname.c_str(), g.grp,
                                             g.coord, g.dir);
    return nullptr;
}

BKIT_HANDLER(ApplyDynaSinVarBySel) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({9},
                    "Usage: kelmor.ApplyDynaSinVarBySel(<name,if_set,coeff[3],fKesai,fAmp,fCycle,"
                    "fIniPhase,fBegTime,fFinTime>);\n"))
        return nullptr;
    Head h;
    SineArgs s;
    if (!ReadHead(call, kNameText, h) || !ReadSine(call, s)) return nullptr;
    SetDynamicSinValueBySel(h.name.c_str(), h.IfSet(), h.coeff, s.kesai, s.amp, s.cycle, s.phase, s.begin,
                            s.finish);
    return nullptr;
}

BKIT_HANDLER(ApplyDynaLineVarBySel) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({7},
                    "Usage: kelmor.ApplyDynaLineVarBySel( <name, if_set, coeff[3], fT0, fV0, fT1, fV1> );\n"))
        return nullptr;
    Head h;
    LineArgs l;
    if (!ReadHead(call, kNameText, h) || !ReadLine(call, l)) return nullptr;
    SetDynamicLineValueBySel(h.name.c_str(), h.IfSet(), h.coeff, l.t0, l.v0, l.t1, l.v1);
    return nullptr;
}

BKIT_HANDLER(ApplyDynaVarFromFileBySel) {
    Call call(argv, argc);
    // The usage line names the line method.
    if (!call.Enter() ||
        !call.Count({4}, "Usage: kelmor.ApplyDynaLineVarBySel( <name,if_set,coeff[3],fname> );\n"))
        return nullptr;
    Head h;
    std::string fname;
    if (!ReadHead(call, kNameText, h) || !ReadFileName(call, fname)) return nullptr;
    SetDynamicFileValueBySel(h.name.c_str(), h.IfSet(), h.coeff, fname.c_str());
    return nullptr;
}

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
    if (!(gravity > 0.0)) return Fail("\"fGravity\" should be larger than 0.0.\r\n");
    if (!call.Read({Int(3, "GrpLow", low), Int(4, "GrpUp", up)})) return nullptr;
    if (::SetFluidLevel(file.c_str(), density, gravity, std::min(low, up), std::max(low, up)) == -1)
        return Fail("Error to run script \"kelmor.SetFluidLevel(<>)\".\r\n");
    return nullptr;
}

}  // namespace kelmor
