// Interface spring values by name.
#include <cmath>
#include <string_view>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/contact_spring.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/contacts/interface_models.h"
#include "kernel/core/state.h"
#include "kernel/core/value_names.h"
#include "kernel/core/value_ranges.h"
#include "kernel/core/vector_math.h"
#include "kernel/solver/model_values.h"

using namespace values;

namespace {

using Sp = ContactSpring;
using SpringEntry = Entry<Sp>;
// Short aliases for the Kind column of the table. Inside the templates below, the type parameter S
// hides this constant.
constexpr RangeKind S = RangeKind::Single;
constexpr RangeKind F = RangeKind::Fixed;

// Builds a getter from one expression, which may use the spring s and the one-based component c;
// the cast to void covers rows that have no use for c. A getter made here returns 0 whatever it
// finds, so a value that can be missing needs a function of its own, as Damage and
// Joint_Damage_Value do.
#define VALUE(expr)                                  \
    [](const Sp& s, int32_t c, double* out) -> int { \
        (void)c;                                     \
        *out = (expr);                               \
        return 0;                                    \
    }
// The setter counterpart: the body is a statement that sees s, c and the new value v. It returns
// nothing, so a value must be refused before the setter runs.
#define SETTER(body)                 \
    [](Sp& s, int32_t c, double v) { \
        (void)c;                     \
        body;                        \
    }

// Half the spring's face-node area share (0 when the spring has none).
double Half_Area(const Sp& s) {
    // NodeArea is a pointer to the share, so a change to that share shows up in the next read
    // without touching the spring. With a share of 4 the result is 2.
    return s.NodeArea ? 0.5 * *s.NodeArea : 0.0;
}

// The accumulated relative displacement component c: two shear components, then normal.
template <class S>
auto* Local_Disp(S& s, int32_t c) {
    // Returns a pointer so that one function serves both the getter and the setter; the template
    // lets it accept a const spring as well as a mutable one. A component other than 1 or 2 falls
    // through to the normal one.
    return c == 1 ? &s.ShearDisp1 : c == 2 ? &s.ShearDisp2 : &s.NormalDisp;
}

// Fracture energy c: tensile, then shear.
template <class S>
auto* Fracture_Energy(S& s, int32_t c) {
    return c == 1 ? &s.FracEnergyI : &s.FracEnergyII;
}

// The target face, when the spring acts against one.
const ElemFace* Target_Face(const Sp& s) {
    // Only the state 1 counts as acting against a face; another nonzero InContact gives null here,
    // although IfContact still reads 1 for it.
    if (s.InContact != 1 || !s.TargetElem) return nullptr;
    // The stored face index is checked against the element's own face count before it is used on
    // the face array.
    if (s.TargetFace < 0 || s.TargetFace >= s.TargetElem->TotalFace) return nullptr;
    return &s.TargetElem->Faces[s.TargetFace];
}

// Global force multiplied by the target face's frame, component c of 1 to 3. Without a target face
// there is no frame to use, and the value reads 0 instead of failing.
double Local_Force(const Sp& s, int32_t c) {
    const ElemFace* f = Target_Face(s);
    if (!f) return 0.0;
    double local[3];
    Mat3_Mul_Vec(&f->Frame()[0][0], s.Force, local);
    return local[c - 1];
}

// Damage component c: 1 normal, 2 shear, 3 combined. Other interface models derive it from current
// against initial strengths; SSDM springs take it from the integrities kept in their joint state.
int Damage(const Sp& s, int32_t c, double* out) {
    if (s.Model != Interface_SSDM) {
        *out = Strength_Damage(s.Tension, s.TensionInit, s.Cohesion, s.CohesionInit, c);
        return 0;
    }
    // An SSDM spring may hold no joint state yet. That is reported as a failure with -1 in out, a
    // number the integrity formulas do not give for integrities between 0 and 1. For example,
    // integrities 0.8 and 0.5 give 0.2, 0.5 and, combined, 1 - 0.4 = 0.6.
    const JssdmState* d = s.Jssdm.get();
    if (!d) {
        *out = -1.0;
        return -1;
    }
    *out = c == 1   ? 1.0 - d->NormalIntegrity
           : c == 2 ? 1.0 - d->ShearIntegrity
                    : 1.0 - d->NormalIntegrity * d->ShearIntegrity;
    return 0;
}

// Reads the joint state by position. It depends on the state being present and not on the model,
// so a spring without one fails with -1.
int Joint_Damage_Value(const Sp& s, int32_t c, double* out) {
    const JssdmState* d = s.Jssdm.get();
    if (!d) {
        *out = -1.0;
        return -1;
    }
    // The order here is the component numbering callers see, and the length must equal the count
    // of 10 in the JSSDMValue row. Component 1 is the curve type, component 10 the shear
    // integrity.
    const double v[10] = {static_cast<double>(d->CurveType),
                          d->RefLength,
                          d->NormalOnset,
                          d->NormalUltimate,
                          d->ShearOnset,
                          d->ShearUltimate,
                          d->Power,
                          d->Scale,
                          d->NormalIntegrity,
                          d->ShearIntegrity};
    *out = v[c - 1];
    return 0;
}

// The normal stiffness lives in the own node's stiffness sum: the old one leaves, the new one enters.
void Set_Kn(Sp& s, double v) {
    // The caller gives stiffness per area, while the spring stores it times its half area. With a
    // share of 4, v = 100 is stored as 200.
    const double stiffness = v * Half_Area(s);
    // The old contribution has to leave before Kn is overwritten, or the node's sum would keep it.
    // A Kn of -1 or less is not taken out. Going from 150 to 200 changes the sum by 50.
    if (s.Node && s.Kn > -1.0) s.Node->VMass() -= s.Kn;
    s.Kn = stiffness;
    if (s.Node) s.Node->VMass() += stiffness;
}

// One row per name: kind, component count, getter and setter. A null setter makes the value
// read-only. Setting Cohesion or Tension also resets its initial value, the reference for strength
// damage. Friction is held as a tangent, so 45 degrees is stored as 1. Element face numbers are
// shown one-based, and a missing node or element reads -1.
const SpringEntry Spring_Table[] = {
    {"IfUsed", S, 0, nullptr, VALUE(s.Active), SETTER(s.Active = Trunc_Int32(v) != 0 ? 1 : 0)},
    {"IModel", S, 0, nullptr, VALUE(s.Model), SETTER(s.Model = Trunc_Int32(v))},
    {"Kn", S, 0, nullptr, VALUE(s.Kn / Half_Area(s)), SETTER(Set_Kn(s, v))},
    {"Kt", S, 0, nullptr, VALUE(s.Ks / Half_Area(s)), SETTER(s.Ks = v * Half_Area(s))},
    {"SpringArea", S, 0, nullptr, VALUE(Half_Area(s)), nullptr},
    {"FrictionAngle", S, 0, nullptr, VALUE(std::atan(s.Friction) * 180.0 / Pi),
     SETTER(s.Friction = std::tan(v * Pi / 180.0))},
    {"Cohesion", S, 0, nullptr, VALUE(s.Cohesion), SETTER(s.Cohesion = s.CohesionInit = v)},
    {"Cohesion0", S, 0, nullptr, VALUE(s.CohesionInit), nullptr},
    {"Tension", S, 0, nullptr, VALUE(s.Tension), SETTER(s.Tension = s.TensionInit = v)},
    {"Tension0", S, 0, nullptr, VALUE(s.TensionInit), nullptr},
    {"FractureEnergy", F, 2, nullptr, VALUE(*Fracture_Energy(s, c)), SETTER(*Fracture_Energy(s, c) = v)},
    {"Damage", F, 3, nullptr, Damage, nullptr},
    {"JSSDMValue", F, 10, nullptr, Joint_Damage_Value, nullptr},
    {"SpringGlobalForce", F, 3, nullptr, VALUE(s.Force[c - 1]), SETTER(s.Force[c - 1] = v)},
    {"SpringLocalForce", F, 3, nullptr, VALUE(Local_Force(s, c)), nullptr},
    {"SpringLocalDisp", F, 3, nullptr, VALUE(*Local_Disp(s, c)), SETTER(*Local_Disp(s, c) = v)},
    {"SpringUDMValue", F, 6, nullptr, VALUE(s.UdmP[c - 1]), SETTER(s.UdmP[c - 1] = v)},
    {"FailureType", S, 0, nullptr, VALUE(s.BrokenTypeNow), SETTER(s.BrokenTypeNow = Trunc_Int32(v))},
    {"InitialFailureIter", S, 0, nullptr, VALUE(s.BrokenIter), SETTER(s.BrokenIter = Trunc_Int32(v))},
    {"InitialFailureType", S, 0, nullptr, VALUE(s.BrokenTypeInit), SETTER(s.BrokenTypeInit = Trunc_Int32(v))},
    {"FractureIter", S, 0, nullptr, VALUE(s.CrackIter), SETTER(s.CrackIter = Trunc_Int32(v))},
    {"IfContact", S, 0, nullptr, VALUE(s.InContact ? 1.0 : 0.0), nullptr},
    {"TargetElemID", S, 0, nullptr, VALUE(s.InContact == 1 && s.TargetElem ? s.TargetElem->Id : -1), nullptr},
    {"TargetFaceID", S, 0, nullptr,
     VALUE(s.InContact == 1 && s.TargetElem ? Elem_Listed_Face(s.TargetElem, s.TargetFace) + 1 : -1),
     nullptr},
    {"WeightValue", F, 4, nullptr, VALUE(s.Weights[c - 1]), nullptr},
    {"SpringNodeID", S, 0, nullptr, VALUE(s.Node ? s.Node->Id : -1), nullptr},
    {"SpringElemID", S, 0, nullptr, VALUE(s.Elem ? s.Elem->Id : -1), nullptr},
    {"SpringFaceID", S, 0, nullptr, VALUE(s.Elem ? Elem_Listed_Face(s.Elem, s.Face) + 1 : s.Face + 1),
     nullptr},
    {"IfRealJoint", S, 0, nullptr, VALUE(s.RealJointFlag ? 1.0 : 0.0), SETTER(s.RealJointFlag = Flag_Of(v))},
    {"HydroSupportPropNo", S, 0, nullptr, VALUE(s.HydroSupport), SETTER(s.HydroSupport = Trunc_Int32(v))},
    // First entry of the rigid-face contact block.
    {"ContactState", S, 0, nullptr, VALUE(s.RdContact), nullptr},
};

#undef VALUE
#undef SETTER

// The index is built from the table on first call and then shared by the getter and the setter.
const NameIndex<Sp>& Spring_Index() {
    static const NameIndex<Sp> index(Spring_Table);
    return index;
}

// English names the number given and the count; the Chinese text is the one it always was.
constexpr tovrix::TextPair Spring_Range_Text = {
    "Error! The spring number %lld is larger than the number of springs (%zu) or smaller than 1!  Please "
    "check!",
    "错误! 当前弹簧号超出了弹簧总数或小于1!  请检查!"};

// A flag or code takes any number (stored truncated or as nonzero); every other value must be
// finite, since a NaN or an infinity would spread through the cycle. Shows the refusal.
bool Value_Usable(const char* name, double v) {
    // The names must match the table's spelling exactly. The string_view makes this a comparison
    // of text; two plain char pointers would compare by address.
    for (const char* flag : {"IfUsed", "IModel", "IfRealJoint", "FailureType", "InitialFailureIter",
                             "InitialFailureType", "FractureIter", "HydroSupportPropNo"})
        if (std::string_view(name) == flag) return true;
    return Check_Value_Range(ValueRange::Finite, name, v);
}

}  // namespace

extern "C" {

// Checks run in the order number, name, component, out pointer, and the first failure returns -1
// with out untouched.
int GetSpringValue(int64_t spring, const char* name, int32_t comp, double* out) {
    std::size_t i = 0;
    if (!Take_Item_Index(spring, Spring_Vector.size(), Spring_Range_Text, &i)) return -1;
    const SpringEntry* e = Spring_Index().Find(name);
    if (!e) {
        Refuse_Name(Kernel_Tr("There is no spring value named %s to get! Please check!",
                              "不包含%s这样的弹簧信息供输出!请检查!"),
                    name, Spring_Index(), false);
        return -1;
    }
    const ContactSpring& s = *Spring_Vector[i];
    // This must come before the getter, which indexes arrays with c - 1 and does no range check
    // itself.
    if (!Component_In_Range(*e, s, comp)) return -1;
    if (!out) return -1;
    // The getter's own result is passed on, so a spring lacking its joint state returns -1 here
    // with out set to -1.
    return e->get(s, comp, out);
}

// Writes one value after all checks have passed; a refused call leaves the spring unchanged.
int SetSpringValue(int64_t spring, const char* name, int32_t comp, double value) {
    std::size_t i = 0;
    if (!Take_Item_Index(spring, Spring_Vector.size(), Spring_Range_Text, &i)) return -1;
    const SpringEntry* e = Spring_Index().Find(name);
    // A read-only name is refused in the same way as an unknown one.
    if (!e || !e->set) {
        Refuse_Name(Kernel_Tr("There is no spring value named %s to set! Please check!",
                              "不包含%s这样的弹簧信息供输入!请检查!"),
                    name, Spring_Index(), true);
        return -1;
    }
    ContactSpring& s = *Spring_Vector[i];
    if (!Component_In_Range(*e, s, comp)) return -1;
    // The table's own name is passed, not the caller's, so the flag list is compared with the
    // spelling used in the rows.
    if (!Value_Usable(e->name, value)) return -1;
    e->set(s, comp, value);
    return 0;
}

}  // extern "C"

std::vector<ValueNameInfo> Spring_Value_Names() {
    return Names_Of(Spring_Table);
}
