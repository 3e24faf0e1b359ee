/*
 * Sets and reads the particles' material, model, velocity fixity, loads and contact values, and
 * keeps what depends on them in step. A property write stores the raw value in the particle,
 * Ball_Derive then forms mass, stiffness and inertia from it, and Bond_Values last forms the
 * values of the initial contacts from both end particles, so this order has to be kept. Callers
 * outside number particles, contacts and components from 1, while the store counts from 0.
 * Friction angles come in and go out in degrees but are held as tangents. Access by name goes
 * through tables that say which names can be read or written, and a refused call shows a message
 * and returns -1.
 */
#include "kernel/particles/particle_props.h"

#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>

#include "kernel/core/accepted_names.h"
#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/settings.h"
#include "kernel/core/value_lists.h"
#include "kernel/core/value_names.h"
#include "kernel/core/value_ranges.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/ball_fields.h"
#include "kernel/particles/contact_values.h"
#include "kernel/particles/particle_regions.h"
#include "kernel/particles/particle_stress.h"
#include "kernel/particles/pb_contacts.h"
#include "kernel/particles/pcmm_elements.h"
#include "kernel/particles/pp_forces.h"
#include "kernel/particles/pp_laws.h"
#include "platform/numbers.h"

namespace {

// Section of the bar that stands for a contact, taken from the smaller radius: a disc for Type 2,
// otherwise a strip of width 2r and unit thickness. Only p's Type is looked at, so the result is
// the same from both sides only when the two particles share a Type.
double Area(const Ball& p, const Ball& q) {
    const double r = std::fmin(p.Rad, q.Rad);
    return p.Type == 2 ? Pi * r * r : 2.0 * r;
}

// Fills the stiffness and strength of one contact from its two particles and leaves the rest of
// the record alone. Both particles must already hold their final values, because nothing here
// re-derives them.
void Bond_Values(const Ball& p, const Ball& q, PPContact& c) {
    if (If_PPContact_Stiff_From_Continuum == 1) {
        const double E = 0.5 * (p.Young + q.Young);
        const double nu = 0.5 * (p.Poisson + q.Poisson);
        const double A = Area(p, q);
        // The bar between the centres; particles created on one centre take the touching length.
        double d = Distance3(p.Cold().Centroid0, q.Cold().Centroid0);
        // Written as a negation so that a distance that is not a number takes the touching length
        // as well as a zero one; the divisions below need d above 0.
        if (!(d > 0.0)) d = p.Rad + q.Rad;
        // Stiffness of a bar, E*A/d. With Type 1 radii 0.5 and 1 whose centres are 1.5 apart and a
        // mean E of 1e9, A is 2*0.5 = 1 and Kn is about 6.67e8.
        c.Kn = E * A / d;
        c.Kt = E / (2.0 * (1.0 + nu)) * A / d;
    } else {
        // The two particles act as springs in series, so the softer one governs: 1e9 and 3e9 give
        // 7.5e8, and two equal stiffnesses give half of one.
        c.Kn = 1.0 / (1.0 / q.Kn + 1.0 / p.Kn);
        c.Kt = 1.0 / (1.0 / q.Kt + 1.0 / p.Kt);
    }
    c.Cohesion = 0.5 * (p.Cohesion + q.Cohesion);
    c.Tension = 0.5 * (p.Tension + q.Tension);
    // This is the mean of two tangents, not of two angles: 30 and 45 degrees are held as 0.577 and
    // 1, whose mean 0.789 is an angle of about 38.3 degrees.
    c.FrictionAngle = 0.5 * (p.FrictionAngle + q.FrictionAngle);
}

// Stores a whole material in one particle, with the friction given in degrees, and derives the
// particle. The contacts are left to the caller, since a bond needs the new values of both its
// ends.
void Set_Material(Ball& b, double density, double young, double poisson, double tension, double cohesion,
                  double friction, double localDamp, double viscDamp) {
    b.LocalDamp = localDamp;
    b.ViscDamp = viscDamp;
    b.Young = young;
    b.Poisson = poisson;
    b.Cold().Density = density;
    b.Cohesion = cohesion;
    b.Tension = tension;
    b.FrictionAngle = std::tan(friction * Pi / 180.0);
    Renew_PP_Law_Values();
    // Has to follow the writes above, because it reads the density, Young's modulus and Poisson's
    // ratio just stored.
    Ball_Derive(b);
}

// The particle values by name that are no field of the record: formed when read.
struct DerivedValue {
    // The name is matched exactly, and the function takes the particle and returns a double, so
    // whole-number counts are cast. These entries have no setter and are listed as read-only.
    const char* name;
    double (*value)(const Ball&);
};
const DerivedValue kDerivedValues[] = {
    {"In_J", [](const Ball& b) { return b.Mass * b.InertiaFactor; }},
    {"PPContactSum", [](const Ball& b) { return static_cast<double>(b.PP().size()); }},
    {"PFContactSum", [](const Ball& b) { return static_cast<double>(b.PFContacts.size()); }},
    {"PBContactSum", [](const Ball& b) { return static_cast<double>(b.PBContacts.size()); }},
    {"PBNContactSum", [](const Ball& b) { return static_cast<double>(b.PBNContacts.size()); }},
    {"PBEContactSum", [](const Ball& b) { return static_cast<double>(b.PBEContacts.size()); }},
};

const DerivedValue* Find_Derived(const std::string& n) {
    for (const DerivedValue& d : kDerivedValues)
        if (n == d.name) return &d;
    return nullptr;
}

// The field a particle value by name reads (for writing: writes), or null.
const BallField* Named_Field(const std::string& n, bool write) {
    // A name that exists but does not allow the wanted direction gives null just as an unknown one
    // does, so callers refuse both in the same way.
    const BallField* f = Find_Ball_Field(n);
    if (!f || !(f->uses & (write ? Field_Set : Field_Get))) return nullptr;
    return f;
}

// Columns are the name, its number of components and whether it can be set. A new name needs a row
// here and also a branch that serves it, either in the shared contact fields or in the handlers of
// GetPPContactValue and SetPPContactValue; a row without a branch ends in a refusal.
const values::Listed kPPContactValues[] = {
    {"GlobalForce", 3, true},
    {"GlobalDisp", 3, true},
    {"RotaSpringMoment", 3, false},
    {"LocalForce", 3, false},
    {"LocalDisp", 3, false},
    {"LocalCoordSystem", 9, false},
    {"NeighbourID", 1, false},
    {"FailType", 1, true},
    {"IfIniContact", 1, false},
    {"IniOverlap", 1, false},
    {"RotaSpringFailType", 1, false},
    {"InitialFailureType", 1, true},
    {"InitialFailureIter", 1, true},
    {"Kn", 1, true},
    {"Kt", 1, true},
    {"Cohesion", 1, true},
    {"Tension", 1, true},
    {"FrictionAngle", 1, true},
    {"DamageT", 1, false},
    {"DamageS", 1, false},
    {"DamageC", 1, false},
};
// Same columns as the pair table. WeightValue, NodeLocalID and ContactType are served by the
// handler in GetPFaceContactValue; the other names depend on the shared contact fields.
const values::Listed kPFContactValues[] = {
    {"GlobalForce", 3, true},        {"GlobalDisp", 3, true},    {"LocalForce", 3, false},
    {"LocalDisp", 3, false},         {"WeightValue", 3, false},  {"LocalCoordSystem", 9, false},
    {"NodeLocalID", 2, false},       {"NeighbourID", 1, false},  {"ContactType", 1, false},
    {"FailType", 1, true},           {"IfIniContact", 1, false}, {"InitialFailureType", 1, true},
    {"InitialFailureIter", 1, true},
};

// Material names whose write re-derives the particle.
double* Material_Field(Ball& b, const std::string& n) {
    // Gives null for a name that is unknown, not writable or no material field.
    // Ball_Set_Single_Prop dereferences the result unchecked, so the names it sends here must stay
    // writable material fields in the particle field table.
    const BallField* f = Named_Field(n, true);
    if (!f || !(f->uses & Field_Material)) return nullptr;
    if (f->uses & Field_Settle) Settle_Particle_Stress();
    return f->F64(b);
}

// Contact `contact` (from 1) of particle `particle` (from 1), or null after the message box.
PPContact* PP_Contact(int32_t particle, int32_t contact) {
    // The particle number is checked first because it indexes Balls directly below.
    if (!Particle_Number_In(particle)) return nullptr;
    return Contact_Record_At(
        Balls[static_cast<std::size_t>(particle - 1)].PP(), contact,
        Kernel_Tr(
            "Error! The particle-particle contact number is larger than the number of contacts or smaller "
            "than 1! Please check!",
            "错误! 当前颗粒与颗粒的接触对编号超出了颗粒总的接触对编号，或者接触对编号小于1! 请检查!"));
}

// Face contact `contact` (from 1) of particle `particle` (from 1), or null after the message box.
PFContact* PF_Contact(int32_t particle, int32_t contact) {
    return Particle_Contact_At(
        particle, contact, &Ball::PFContacts,
        Kernel_Tr(
            "Error! The particle-face contact number is larger than the number of contacts or smaller than "
            "1! Please check!",
            "错误! 当前颗粒与刚(柔)性面的接触对编号超出了颗粒总的接触对编号，或者接触对编号小于1! 请检查!"));
}

// The particle value refusals, English and Chinese, shown in the host's language.
enum ParticleValueText { Text_Get_Name, Text_Set_Name, Text_Type, Text_Friction };
// The rows follow the order of ParticleValueText and the columns the language number. Each text is
// a format string: the first two take a string, Text_Type an integer and Text_Friction a double,
// so a caller has to pass the matching argument.
const char* const Particle_Value_Texts[][2] = {
    {"Error! There is no particle value \"%s\" to output. Please check.",
     "不包含%s这样的颗粒信息供输出!请检查!"},
    {"Error! There is no particle value \"%s\" to set. Please check.",
     "不包含%s这样的颗粒信息供设置!请检查!"},
    {"Error! The particle Type can only be 1 or 2, now it is %d!", "错误! 颗粒的Type值只能为1或2，现在为%d!"},
    {"Error! The particle friction angle must be between 0 and 90 degrees, now it is %f!",
     "错误! 颗粒的内摩擦角只能为0-90度之间，现在为%f!"},
};

const char* Value_Text(ParticleValueText t) {
    return Particle_Value_Texts[t][Kernel_Language()];
}

// Serves only the two texts with a %s in them; the fixed -1 lets a caller refuse and return in one
// statement.
int Unknown_Name(const char* name, ParticleValueText t) {
    Kernel_MessageBox(tovrix::FormatC(Value_Text(t), name));
    return -1;
}

// Refuses a name the pair (or the face) contact vocabulary does not take for reading, or for
// writing.
int Refuse_Contact_Name(bool face, const char* name, bool write) {
    const char* const texts[2][2] = {
        {Kernel_Tr("There is no particle-particle contact value named %s to get! Please check!",
                   "不包含%s这样的颗粒与颗粒的接触信息供输出!请检查!"),
         Kernel_Tr("There is no particle-particle contact value named %s to set! Please check!",
                   "不包含%s这样的颗粒与颗粒的接触信息供设置!请检查!")},
        {Kernel_Tr("There is no particle-face contact value named %s to get! Please check!",
                   "不包含%s这样的颗粒与刚(柔)性面的接触信息供输出!请检查!"),
         Kernel_Tr("There is no particle-face contact value named %s to set! Please check!",
                   "不包含%s这样的颗粒与刚(柔)性面的接触信息供设置!请检查!")}};
    const char* text = texts[face ? 1 : 0][write ? 1 : 0];
    // The two tables are arrays of different length and so of different types; a conditional
    // expression would turn them into bare pointers and lose their lengths.
    if (face)
        values::Refuse_Unlisted(kPFContactValues, text, name, write);
    else
        values::Refuse_Unlisted(kPPContactValues, text, name, write);
    return -1;
}

// Drops the fraction towards zero, so 2.9 is stored as 2 and -2.9 as -2. Write_Contact hands it to
// the shared writer as the conversion for whole-number fields.
int32_t Record_Int(double v) {
    return static_cast<int32_t>(v);
}

// Tells the two record types apart at compile time, so that one reader and one writer template can
// serve both and still pick the right table and message.
template <class Record>
constexpr bool Is_Face = std::is_same_v<Record, PFContact>;

// A reader of a pair or face contact (cp null: refused already): the name checked against the
// vocabulary, the shared fields, then own(c, n, component, name) for the record's own ones (1
// read, -1 refused, 0 not one of its names).
template <class Record, class Own>
int Read_Contact(const Record* cp, const char* name, int32_t component, double* value, Own&& own) {
    // PP_Contact or PF_Contact has already shown the message for a null record, so a second one is
    // not raised here.
    if (!cp) return -1;
    const Record& c = *cp;
    const std::string n = name;
    const bool face = Is_Face<Record>;
    if (!(face ? values::Gets(kPFContactValues, name) : values::Gets(kPPContactValues, name)))
        return Refuse_Contact_Name(face, name, false);
    // The neighbour is stored from 0 and handed out from 1, so a stored 4 is reported as 5.
    int done = Get_Contact_Field(c, c.LocalCoordSystem, c.NeighbourID + 1, n, name, component, value);
    if (done == 0) done = own(c, n, component, name);
    // Catches a name that the table lists but neither the shared fields nor the handler serves;
    // without it the call would report success with *value untouched.
    if (done == 0) return Refuse_Contact_Name(face, name, false);
    return done < 0 ? -1 : 0;
}

// The writer: the shared fields, then own(c, n) for the record's own ones (false: not one of its
// names).
template <class Record, class Own>
int Write_Contact(Record* cp, const char* name, int32_t component, double value, Own&& own) {
    if (!cp) return -1;
    Record& c = *cp;
    const std::string n = name;
    const bool face = Is_Face<Record>;
    if (!(face ? values::Sets(kPFContactValues, name) : values::Sets(kPPContactValues, name)))
        return Refuse_Contact_Name(face, name, true);
    // Three outcomes: a positive result means written, a negative one refused, and 0 means the
    // name is not shared, so the record's own handler gets its turn.
    if (const int shared = Set_Contact_Field(c, n, name, component, value, Record_Int))
        return shared < 0 ? -1 : 0;
    return own(c, n) ? 0 : Refuse_Contact_Name(face, name, true);
}

}  // namespace

// Forms what follows from radius, density and elastic values. With stiffness false, Kn, Kt and
// VMass stay as they are, which is how a Kn or Kt written by hand survives the call.
void Ball_Derive(Ball& b, bool stiffness) {
    const double r = b.Rad;
    // Type 1 is a disc of unit thickness, anything else a sphere: radius 0.5 and density 2000 give
    // about 1571 for the disc and about 1047 for the sphere.
    b.Mass = b.Type == 1 ? Pi * r * r * b.Cold().Density : 4.0 / 3.0 * Pi * r * r * r * b.Cold().Density;
    const double a = b.Type == 2 ? Pi * r * r : 2.0 * r;
    if (stiffness) {
        // For the strip section the radius cancels out and Kn is 2*Young whatever the size; for a
        // sphere it is Pi*r*Young and grows with the radius.
        b.Kn = a * b.Young / r;
        // The ratio is that of shear to Young's modulus: a Poisson's ratio of 0.25 makes Kt equal
        // to Kn/2.5.
        b.Kt = b.Kn / (2.0 * (1.0 + b.Poisson));
        // The virtual mass is tied to Kn, so code that writes Kn directly has to repeat this line,
        // as Ball_Set_Single_Prop and SetParticleValue do.
        b.VMass = b.Kn * (If_Particle_Cal_Rolling == 1 ? 2.5 : 1.0);
        Renew_PP_Law_Values();
    }
    // The weight uses the global Gravity and the mass formed above, so it replaces whatever weight
    // Ball_Apply_Gravity had stored in the particle.
    for (int k = 0; k < 3; ++k) b.Gravity[k] = Gravity[k] * b.Mass;
    b.In_I = Pi / 4.0 * r * r * r * r;
    // Inertia per unit mass about the centre, r*r/2 for a disc and 2/5*r*r for a sphere. The mass
    // is multiplied in only when In_J is read, so a later change of mass needs no update here.
    b.InertiaFactor = b.Type == 1 ? 0.5 * r * r : 0.4 * r * r;
    if (Particle_Cal_Type >= 2) {
        b.Cold().BulkModulus = b.Young / (3.0 * (1.0 - 2.0 * b.Poisson));
        b.Cold().ShearModulus = b.Young / (2.0 * (1.0 + b.Poisson));
    }
    // Built PCMM triangles give the particle its mass again.
    if (Particle_Cal_Type == 2 && !Balls.empty() && &b >= Balls.data() && &b < Balls.data() + Balls.size() &&
        Ball_PCMM_Built())
        Ball_PCMM_Cal_Mass(static_cast<int32_t>(&b - Balls.data()));
}

// Recomputes each initial contact in the whole store, not only those of particles just changed.
// Values set on single contacts with SetPPContactValue are therefore replaced by the ones from the
// particles.
void Ball_Refresh_Bonds() {
    Forget_PP_Pairs();
    Renew_PP_Law_Values();
    for (Ball& p : Balls)
        for (PPContact& c : p.PP())
            if (c.IfIniContact == 1) Bond_Values(p, Balls[c.NeighbourID], c);
}

// Brings particle p (from 0) and its initial contacts in line after the property called name has
// been written; the new value must already be in the particle.
int Ball_Update_Derived_Prop(int32_t p, const char* name) {
    Forget_PP_Pairs();
    Renew_PP_Law_Values();
    const std::string n = name;
    Ball& b = Balls[p];
    // For names other than Kn and Kt the stiffness is formed again from Young and Poisson. A
    // hand-set Kn or Kt is thus lost when, say, Cohesion is written afterwards, so stiffness set
    // by hand should come last.
    Ball_Derive(b, n != "Kn" && n != "Kt");
    if (n == "LocalDamp" || n == "ViscDamp") return 0;
    const bool stiffness = n == "Rad" || n == "Young" || n == "Poisson" || n == "Kn" || n == "Kt";
    const bool cohesion = n == "Cohesion", tension = n == "Tension", friction = n == "FrictionAngle";
    // Density, for example, changes mass and weight but no contact value, so the walk over the
    // contacts is skipped.
    if (!stiffness && !cohesion && !tension && !friction) return 0;
    for (PPContact& c : b.PP()) {
        if (c.IfIniContact != 1) continue;
        Ball& q = Balls[c.NeighbourID];
        // All the values are formed in a scratch record and only those that belong to the changed
        // name are copied, so a new cohesion leaves a contact's individually set stiffness in
        // place.
        PPContact values;
        Bond_Values(b, q, values);
        // The contact and its first mirror record in the neighbour's list take the same values.
        PPContact* mirror = nullptr;
        for (PPContact& m : q.PP())
            if (m.NeighbourID == p) {
                mirror = &m;
                break;
            }
        for (PPContact* target : {&c, mirror}) {
            // The neighbour may hold no record of this contact; then only the particle's own
            // record is updated.
            if (!target) continue;
            if (stiffness) {
                target->Kn = values.Kn;
                target->Kt = values.Kt;
            }
            if (cohesion) target->Cohesion = values.Cohesion;
            if (tension) target->Tension = values.Tension;
            if (friction) target->FrictionAngle = values.FrictionAngle;
        }
    }
    return 0;
}

void Ball_Set_Prop(double density, double young, double poisson, double tension, double cohesion,
                   double friction, double localDamp, double viscDamp, int32_t groupL, int32_t groupU) {
    for (Ball& b : Balls)
        if (Ball_In_Group(b, groupL, groupU))
            Set_Material(b, density, young, poisson, tension, cohesion, friction, localDamp, viscDamp);
    // Runs once after the loop, because a contact between two selected particles needs both to
    // hold the new material.
    Ball_Refresh_Bonds();
}

void Ball_Set_Prop(double density, double young, double poisson, double tension, double cohesion,
                   double friction, double localDamp, double viscDamp, const double x[2], const double y[2],
                   const double z[2]) {
    for (Ball& b : Balls)
        if (Ball_In_Box(b, x, y, z))
            Set_Material(b, density, young, poisson, tension, cohesion, friction, localDamp, viscDamp);
    Ball_Refresh_Bonds();
}

namespace {

// A model command that reaches no particle says so: nothing was changed.
void Say_If_No_Model_Set(long count) {
    if (count > 0) return;
    Message_Buffer += Kernel_Tr(
        "Warning! No particle lies where the particle model is set: no particle was changed. Set it after "
        "the particles are made.\r\n",
        "警告! 设置颗粒模型的范围内没有颗粒：未修改任何颗粒。请在生成颗粒之后设置。\r\n");
    Flush_Message_To_Host();
}

template <class Select>
void Fix_Selected(const char* word, double value, Select select) {
    // Leaves before anything is counted or fixed, so an unusable value does not also bring up the
    // warning about an empty region.
    if (!Ball_Fix_Value_Usable(value)) return;
    long count = 0;
    for (Ball& b : Balls)
        if (select(b)) {
            ++count;
            // The word stands for one or more velocity components, and the callback marks each as
            // held together with the value to hold it at.
            Ball_For_Components(word, [&](int c) {
                b.IfFixVel[c] = 1;
                b.FixedVel[c] = value;
            });
        }
    Ball_Say_If_None_Fixed(count);
}

}  // namespace

// The code is stored as given, without a check against Ball_Models; a caller starting from a name
// should first test Ball_Model_Code for -1.
void Ball_Set_Model(int32_t code, int32_t groupL, int32_t groupU) {
    Forget_PP_Pairs();
    long count = 0;
    for (Ball& b : Balls)
        if (Ball_In_Group(b, groupL, groupU)) {
            b.Model = code;
            ++count;
        }
    Say_If_No_Model_Set(count);
}

void Ball_Set_Model(int32_t code, const double x[2], const double y[2], const double z[2]) {
    Forget_PP_Pairs();
    long count = 0;
    for (Ball& b : Balls)
        if (Ball_In_Box(b, x, y, z)) {
            b.Model = code;
            ++count;
        }
    Say_If_No_Model_Set(count);
}

// Takes the number of particles the selection matched, not the number of components fixed, and is
// silent when there was at least one.
void Ball_Say_If_None_Fixed(long count) {
    if (count > 0) return;
    Message_Buffer += Kernel_Tr(
        "Warning! No particle lies in the region of the velocity fixity: no particle was fixed.\r\n",
        "警告! 速度约束的区域内没有颗粒: 未约束任何颗粒。\r\n");
    Flush_Message_To_Host();
}

void Ball_Apply_Fix(const char* word, double value, int32_t groupL, int32_t groupU) {
    Fix_Selected(word, value, [=](const Ball& b) { return Ball_In_Group(b, groupL, groupU); });
}

void Ball_Apply_Fix(const char* word, double value, const double x[2], const double y[2], const double z[2]) {
    Fix_Selected(word, value, [=](const Ball& b) { return Ball_In_Box(b, x, y, z); });
}

// Only the marks are cleared. Velocity and FixedVel keep their values, so a freed particle carries
// on from its present velocity rather than from rest.
void Ball_Apply_Free(const char* word, int32_t groupL, int32_t groupU) {
    for (Ball& b : Balls)
        if (Ball_In_Group(b, groupL, groupU)) Ball_For_Components(word, [&](int c) { b.IfFixVel[c] = 0; });
}

void Ball_Apply_Free(const char* word, const double x[2], const double y[2], const double z[2]) {
    for (Ball& b : Balls)
        if (Ball_In_Box(b, x, y, z)) Ball_For_Components(word, [&](int c) { b.IfFixVel[c] = 0; });
}

// The list is built on the first call and lives until the program ends, so the returned reference
// and the name pointers in it can be kept.
const std::vector<BallModelName>& Ball_Models() {
    static const std::vector<BallModelName> kModels = {{"none", 0},    {"linear", 1},   {"brittleMC", 2},
                                                       {"idealMC", 3}, {"SSMC", 4},     {"Damage", 5},
                                                       {"Hertz", 6},   {"Custom", 1024}};
    return kModels;
}

// The comparison is exact, including case: "Hertz" gives 6 while "hertz" gives -1. Since "none" is
// 0, a test for failure has to look for -1 and not for zero.
int32_t Ball_Model_Code(const char* name) {
    for (const BallModelName& m : Ball_Models())
        if (std::strcmp(name, m.name) == 0) return m.code;
    return -1;
}

extern "C" {

// Writes one property to each particle of the group range, with friction in degrees. The name is
// judged at the first particle in range, before any write, so an unknown name returns -1 with
// nothing changed; a range without particles returns 0.
int Ball_Set_Single_Prop(const char* name, double value, int32_t groupL, int32_t groupU) {
    Forget_PP_Pairs();
    Renew_PP_Law_Values();
    const std::string n = name;
    static const char* const kNames[] = {"Density",  "Young",   "Poisson",       "Kn",        "Kt",
                                         "Cohesion", "Tension", "FrictionAngle", "LocalDamp", "ViscDamp"};
    bool known = false;
    for (const char* k : kNames) known = known || n == k;
    for (int32_t p = 0; p < static_cast<int32_t>(Balls.size()); ++p) {
        Ball& b = Balls[p];
        if (!Ball_In_Group(b, groupL, groupU)) continue;
        if (!known) {
            Kernel_MessageBox(
                tovrix::FormatC("Particle material name \"%s\" is invalid. Please check.", name));
            return -1;
        }
        if (n == "FrictionAngle")
            b.FrictionAngle = std::tan(value * Pi / 180.0);
        else if (n == "LocalDamp")
            b.LocalDamp = value;
        else if (n == "ViscDamp")
            b.ViscDamp = value;
        else
            *Material_Field(b, n) = value;
        // The damping factors enter no mass, stiffness or contact value, so nothing has to be
        // derived from them.
        if (n == "LocalDamp" || n == "ViscDamp") continue;
        // The virtual mass follows the stiffness: a stiffer particle on the old one diverges.
        if (n == "Kn") b.VMass = b.Kn * (If_Particle_Cal_Rolling == 1 ? 2.5 : 1.0);
        // A contact inside the group is updated from each end in turn, and the second pass is the
        // one that counts. Raising Kn from 1 to 3 on both ends gives 1/(1/3 + 1/1) = 0.75 first
        // and 1/(1/3 + 1/3) = 1.5 once the second particle is done, for springs in series.
        Ball_Update_Derived_Prop(p, name);
    }
    return 0;
}

// Sets all three components of one kinematic quantity for a group range. A range with no particles
// brings a warning but still returns 0.
int Ball_Initial(const char* word, const double value[3], int32_t groupL, int32_t groupU) {
    const std::string w = word;
    // A condition the particles do not know, or a value that is no finite number, changes nothing.
    if (w != "displace" && w != "velocity" && w != "rotadisp" && w != "rotavel") {
        Kernel_MessageBox(tovrix::FormatC(Kernel_Tr("Error! Particles have no initial condition \"%s\". "
                                                    "Nothing was changed.",
                                                    "错误! 颗粒没有\"%s\"这样的初始条件。未做任何修改。"),
                                          word) +
                          Accepted_Names_Of({"displace", "velocity", "rotadisp", "rotavel"}, w));
        return -1;
    }
    // All three components are checked before the first write, so a bad third value cannot leave
    // particles half changed.
    for (int c = 0; c < 3; ++c)
        if (!Check_Value_Range(ValueRange::Finite, "fValue", value[c])) return -1;
    long count = 0;
    for (Ball& b : Balls) {
        if (!Ball_In_Group(b, groupL, groupU)) continue;
        ++count;
        for (int c = 0; c < 3; ++c) {
            if (w == "displace") {
                // The displacement so far is added to the running total before it is overwritten:
                // with 0.3 reached and a reset to 0, AccumDisp gains 0.3 and Displace restarts at
                // 0. Swapping the two lines would lose it.
                b.Cold().AccumDisp[c] += b.Displace[c];
                b.Displace[c] = value[c];
                // Under large displacements a component reset to zero also makes the present
                // position the new reference. Bond_Values measures its bar length between these
                // reference centres, so later bond stiffness follows the new spacing.
                if (Large_Displace == 1 && value[c] == 0.0) b.Cold().Centroid0[c] = b.Centroid[c];
            } else if (w == "velocity") {
                b.Velocity[c] = value[c];
            } else if (w == "rotadisp") {
                b.RotaDisp[c] = value[c];
            } else if (w == "rotavel") {
                b.RotaVel[c] = value[c];
            }
        }
    }
    // A group range that holds no particle (none made yet, or other groups) changes nothing.
    if (count == 0) {
        Message_Buffer += Kernel_Tr(
            "Warning! No particle lies in the group range of the initial condition: no particle was changed. "
            "Set it after the particles are made.\r\n",
            "警告! 初始条件的组号范围内没有颗粒：未修改任何颗粒。请在生成颗粒之后设置。\r\n");
        Flush_Message_To_Host();
    }
    return 0;
}

// Turns the contacts present now into initial ones for the selected particles and clears their
// failure marks. The return value is the size of the whole store, not the number selected.
int Ball_Init_State(int32_t groupL, int32_t groupU) {
    Forget_PP_Pairs();
    Renew_PP_Law_Values();
    // Blocks made after the particles: their faces within reach are present contacts too.
    PB_Search_Blocks_Made_Since();
    for (Ball& b : Balls) {
        if (!Ball_In_Group(b, groupL, groupU)) continue;
        b.FailType = 0;
        // Particle-particle, particle-block face and rigid-face contacts; the block node and
        // edge contacts hold no bond.
        auto bond = [](auto& c) {
            // This mark is what Ball_Refresh_Bonds and Ball_Update_Derived_Prop look for; pair
            // contacts without it are passed over there. The function sets no stiffness or
            // strength, and a pair reaching out of the group is marked only in the selected
            // particle's own list.
            c.IfIniContact = 1;
            c.FailType = 0;
            c.InitialFailureType = 0;
            c.InitialFailureIter = -1;
        };
        for (PPContact& c : b.PP()) bond(c);
        for (PBContact& c : b.PBContacts) bond(c);
        for (PFContact& c : b.PFContacts) bond(c);
    }
    return static_cast<int>(Balls.size());
}

// Replaces each particle's weight using its present mass. The global Gravity is not changed, so a
// later Ball_Derive forms the weight from that setting again.
int Ball_Apply_Gravity(const double g[3]) {
    for (Ball& b : Balls)
        for (int c = 0; c < 3; ++c) b.Gravity[c] = b.Mass * g[c];
    // Particles made later start without weight.
    if (Balls.empty()) {
        Message_Buffer += Kernel_Tr(
            "Warning! No particle takes the gravity: no particle was changed. Apply it after the particles "
            "are made.\r\n",
            "警告! 没有颗粒承受所施加的重力：未修改任何颗粒。请在生成颗粒之后施加。\r\n");
        Flush_Message_To_Host();
    }
    return static_cast<int>(Balls.size());
}

int Ball_Apply_Force(const double f[3], const double x[2], const double y[2], const double z[2]) {
    for (Ball& b : Balls)
        if (Ball_In_Box(b, x, y, z))
            for (int c = 0; c < 3; ++c) b.AppliedForce[c] = f[c];
    return 0;
}

// Moments add up while Ball_Apply_Force overwrites: two calls with 10 on the same particle leave a
// moment of 20 if it began at 0, but a force of 10.
void Ball_Apply_Moment(const double m[3], const double x[2], const double y[2], const double z[2]) {
    for (Ball& b : Balls)
        if (Ball_In_Box(b, x, y, z))
            for (int c = 0; c < 3; ++c) b.AppliedMoment[c] += m[c];
}

int GetParticleIDValue(double x, double y, double z) {
    if (Balls.empty()) {
        Kernel_MessageBox("No available particle.");
        return -1;
    }
    // The first nearest centre in store order; one within a squared distance of 1e-12 ends the walk.
    const double p[3] = {x, y, z};
    int best = -1;
    // A squared distance, so a point 1e10 or more away from each centre finds nothing and the
    // result stays -1.
    double bestDistance = 1e20;
    for (std::size_t i = 0; i < Balls.size(); ++i) {
        const double* c = Balls[i].Centroid;
        const double e =
            (p[0] - c[0]) * (p[0] - c[0]) + (p[1] - c[1]) * (p[1] - c[1]) + (p[2] - c[2]) * (p[2] - c[2]);
        // The strict comparison keeps the earlier particle on a tie; the number stored is one
        // above the index, as callers count from 1.
        if (e < bestDistance) {
            bestDistance = e;
            best = static_cast<int>(i + 1);
            if (e < 1e-12) break;
        }
    }
    return best;
}

// Stored fields are tried first and derived values only if no readable field has the name. The
// component counts from 1 and is ignored for single values.
int GetParticleValue(int32_t particle, const char* name, int32_t component, double* value) {
    if (!Particle_Number_In(particle)) return -1;
    Ball& b = Balls[particle - 1];
    const std::string n = name;
    const BallField* f = Named_Field(n, false);
    const DerivedValue* derived = f ? nullptr : Find_Derived(n);
    if (!f && !derived) return Unknown_Name(name, Text_Get_Name);
    // PCMM masses come from the triangles, which are built here if no step has built them yet.
    if (Particle_Cal_Type == 2 && (n == "Mass" || n == "VMass")) Ball_PCMM_Build();
    if (derived) {
        *value = derived->value(b);
        return 0;
    }
    // Fields with this flag are brought up to date before they are read, so this has to come ahead
    // of the Read below.
    if (f->uses & Field_Settle) Settle_Particle_Stress();
    if (f->width > 1 && !Value_Component_In(name, component, f->width)) return -1;
    const int32_t c = f->width > 1 ? component - 1 : 0;
    *value = f->Read(b, c);
    // Turns the stored tangent back into degrees: 0.577 comes out as about 30.
    if (f->uses & Field_Degrees) *value = std::atan(*value) * 180.0 / Pi;
    return 0;
}

// Writes one value by name in one of four ways: material fields are checked and re-derived, Type
// takes only 1 or 2, angles are turned into tangents, and the remaining fields go through the
// field's own Write.
int SetParticleValue(int32_t particle, const char* name, int32_t component, double value) {
    Forget_PP_Pairs();
    if (!Particle_Number_In(particle)) return -1;
    Ball& b = Balls[particle - 1];
    const std::string n = name;
    const BallField* f = Named_Field(n, true);
    // A name outside the written ones (the read-only values among them) is refused by name.
    if (!f) return Unknown_Name(name, Text_Set_Name);
    if (f->uses & Field_Settle) Settle_Particle_Stress();
    // No calculation can use a value outside its range, or one that is no finite number (flags
    // and whole numbers convert).
    if (f->uses & Field_Material) {
        if (!Check_Value_Range(f->range, name, value)) return -1;
        *f->F64(b) = value;
        // Needed here because the update below leaves the virtual mass alone when the name is Kn.
        if (n == "Kn") b.VMass = b.Kn * (If_Particle_Cal_Rolling == 1 ? 2.5 : 1.0);
        if (f->uses & Field_Search) Ball_Make_Search_Due(b);
        Ball_Update_Derived_Prop(particle - 1, name);
        return 0;
    }
    if (n == "Type") {
        Settle_Particle_Stress();
        if (value != 1.0 && value != 2.0) {
            Kernel_MessageBox(tovrix::FormatC(Value_Text(Text_Type), values::Trunc_Int32(value)));
            return -1;
        }
        b.Type = static_cast<int32_t>(value);
        return 0;
    }
    if (f->uses & Field_Degrees) {
        // 90 itself is excluded because its tangent has no finite value, and the negated form also
        // refuses a value that is not a number.
        if (!(value >= 0.0 && value < 90.0)) {
            Kernel_MessageBox(tovrix::FormatC(Value_Text(Text_Friction), value));
            return -1;
        }
        *f->F64(b) = std::tan(value * Pi / 180.0);
        Ball_Update_Derived_Prop(particle - 1, name);
        return 0;
    }
    if (f->width > 1 && !Value_Component_In(name, component, f->width)) return -1;
    const int32_t c = f->width > 1 ? component - 1 : 0;
    if (f->kind == BallFieldKind::F64 && !Check_Value_Range(f->range, name, value)) return -1;
    if (f->uses & Field_Search) Ball_Make_Search_Due(b);
    f->Write(b, c, value);
    return 0;
}

int GetPPContactValue(int32_t particle, int32_t contact, const char* name, int32_t component, double* value) {
    // Comes before the record is looked up, so that the values read are the settled ones.
    Settle_PP_Records();
    return Read_Contact(
        PP_Contact(particle, contact), name, component, value,
        [value](const PPContact& c, const std::string& n, int32_t component, const char* name) {
            // The pair contact's own values. DamageC is not stored but combined from the other
            // two: DamageS 0.5 and DamageT 0.2 give 1 - 0.5*0.8 = 0.6.
            if (n == "RotaSpringMoment") {
                if (!Value_Component_In(name, component, 3)) return -1;
                *value = c.RotaSpringMoment[component - 1];
            } else if (n == "IniOverlap")
                *value = c.IniOverlap;
            else if (n == "RotaSpringFailType")
                *value = c.RotaSpringFailType;
            else if (n == "Kn")
                *value = c.Kn;
            else if (n == "Kt")
                *value = c.Kt;
            else if (n == "Cohesion")
                *value = c.Cohesion;
            else if (n == "Tension")
                *value = c.Tension;
            else if (n == "FrictionAngle")
                *value = std::atan(c.FrictionAngle) * 180.0 / Pi;
            else if (n == "DamageT")
                *value = c.DamageT;
            else if (n == "DamageS")
                *value = c.DamageS;
            else if (n == "DamageC")
                *value = 1.0 - (1.0 - c.DamageS) * (1.0 - c.DamageT);
            else
                return 0;
            // Reports the value as read; the 0 of the last branch makes Read_Contact refuse the
            // name instead.
            return 1;
        });
}

// Writes only the record named, not its mirror in the neighbour's list. For an initial contact, a
// later change of the matching property on either particle replaces the value again.
int SetPPContactValue(int32_t particle, int32_t contact, const char* name, int32_t component, double value) {
    Forget_PP_Pairs();
    Renew_PP_Law_Values();
    // A stiffness or strength below 0, or any of the contact's own values that is no finite
    // number, is no contact a law can run.
    PPContact* record = PP_Contact(particle, contact);
    const std::string own = name;
    // A missing contact has already been reported, so the range checks are skipped to avoid a
    // second message; Write_Contact then returns -1 for the null record.
    if (record != nullptr) {
        if ((own == "Kn" || own == "Kt" || own == "Cohesion" || own == "Tension") &&
            !Check_Value_Range(ValueRange::NonNegative, name, value))
            return -1;
        // Held as its tangent: an angle outside [0, 90) would give a negative or endless friction.
        if (own == "FrictionAngle" && !Check_Value_Range(ValueRange::Angle, name, value)) return -1;
    }
    return Write_Contact(record, name, component, value, [value](PPContact& c, const std::string& n) {
        if (n == "Kn")
            c.Kn = value;
        else if (n == "Kt")
            c.Kt = value;
        else if (n == "Cohesion")
            c.Cohesion = value;
        else if (n == "Tension")
            c.Tension = value;
        else if (n == "FrictionAngle")
            c.FrictionAngle = std::tan(value * Pi / 180.0);
        else
            return false;
        return true;
    });
}

int GetPFaceContactValue(int32_t particle, int32_t contact, const char* name, int32_t component,
                         double* value) {
    return Read_Contact(
        PF_Contact(particle, contact), name, component, value,
        [value](const PFContact& c, const std::string& n, int32_t component, const char* name) {
            if (n == "WeightValue") {
                if (!Value_Component_In(name, component, 3)) return -1;
                *value = c.WeightValue[component - 1];
            } else if (n == "NodeLocalID") {
                // The two local node numbers are stored from 0 and handed out from 1, so a stored
                // 0 reads as 1.
                if (!Value_Component_In(name, component, 2)) return -1;
                *value = c.NodeLocalID[component - 1] + 1;
            } else if (n == "ContactType")
                *value = c.ContactType;
            else
                return 0;
            return 1;
        });
}

int SetPFaceContactValue(int32_t particle, int32_t contact, const char* name, int32_t component,
                         double value) {
    // Faces have no writable values of their own: the handler turns down each name, so what the
    // shared fields do not take is refused.
    return Write_Contact(PF_Contact(particle, contact), name, component, value,
                         [](PFContact&, const std::string&) { return false; });
}

}  // extern "C"

// Lists the names from the same tables GetParticleValue searches, so a field added there appears
// here too. Fields that can be set but not read are left out, and derived values are listed as
// single and read-only.
std::vector<ValueNameInfo> Particle_Value_Names() {
    std::vector<ValueNameInfo> names;
    for (const BallField& f : Ball_Field_Table())
        if (f.uses & Field_Get) names.push_back({f.name, f.width, (f.uses & Field_Set) != 0});
    for (const DerivedValue& d : kDerivedValues) names.push_back({d.name, 1, false});
    return names;
}
// Comes from the table that Read_Contact and Write_Contact check names against, so the list and
// the accepted names stay in step.
std::vector<ValueNameInfo> PPContact_Value_Names() {
    return values::Listed_Names(kPPContactValues);
}
std::vector<ValueNameInfo> PFContact_Value_Names() {
    return values::Listed_Names(kPFContactValues);
}
