/*
 * Selects interface springs and writes their model number, stiffness, strength, fracture energies,
 * softening limits, joint flag or hydraulic-support number. A typical public setter hands a
 * selector (group pair, box, segment, plane, cylinder or direction) to a _Where template, which
 * walks Spring_List and writes the springs that match; the two line-fitting setters and the
 * selection setter go through element faces instead. Springs must exist before a call, as none are
 * made here. Normal stiffness is also summed into VMass() of the spring's node, so writers take
 * the old share off before adding the new one. Refused names and numbers set Stop_Cal.
 */
#include "kernel/contacts/interface_models.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/conditions/current_selection.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/contacts/contact_laws.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/contacts/interfaces.h"
#include "kernel/contacts/line_walk.h"
#include "kernel/core/geometry_tests.h"
#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/random.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "kernel/setup/random_values.h"
#include "platform/numbers.h"

namespace {

// The centroid belongs to the whole face, so a selector using it takes all springs of a face or
// none. Selectors that test Node->Coord() instead can take some springs of a face and leave the
// others.
const double* Face_Centroid(const ContactSpring* s) {
    return s->Elem->Faces[s->Face].Centroid();
}
// The third row of the face frame serves as the normal. Callers compare the absolute value of its
// dot product, so the two sides of a joint match alike although their normals point opposite ways.
const double* Own_Normal(const ContactSpring* s) {
    return s->Elem->Faces[s->Face].Frame()[2];
}

// Callbacks and selectors may use s->Elem without a test, because springs without an element are
// passed over here. The link to the next spring is read after fn returns, so fn must not unlink or
// free the spring.
template <class Fn>
void For_Active(Fn fn) {
    for (ContactSpring* s = Spring_List.first; s; s = s->Next)
        if (s->Active == 1 && s->Elem) fn(s);
}

// The box is closed: a point exactly on a bound is inside. Bounds given in reverse order (x0 above
// x1) match nothing.
bool In_Box6(const double* c, double x0, double x1, double y0, double y1, double z0, double z1) {
    return x0 <= c[0] && c[0] <= x1 && y0 <= c[1] && c[1] <= y1 && z0 <= c[2] && c[2] <= z1;
}
bool In_Box(const double* c, const double* xr, const double* yr, const double* zr) {
    return In_Box6(c, xr[0], xr[1], yr[0], yr[1], zr[0], zr[1]);
}
// Compares the detour over c with the straight length, so the accepted zone is an ellipsoid around
// the segment and not a tube of radius t. For a segment 10 long, a point 1 beside its middle has a
// detour of about 0.198 and passes with t = 0.2, while beyond an end the reach is only about 0.1.
// The test is strict, so t = 0 selects nothing.
bool On_Segment(const double* c, const double* p1, const double* p2, double t) {
    return std::fabs(Distance3(p1, p2) - Distance3(p1, c) - Distance3(p2, c)) < t;
}
// The dot product is a distance only for a unit n, and n is used as it comes. With a normal of
// length 2, t = 0.1 covers just 0.05 on either side of the plane.
bool Near_Plane(const double* c, const double* p, const double* n, double t) {
    const double d[3] = {c[0] - p[0], c[1] - p[1], c[2] - p[2]};
    return std::fabs(Dot3(d, n)) < t;
}
// Gives the groups on both sides of a spring in contact. On false, a and b are left unwritten, so
// callers must not read them.
bool Bound_Pair(const ContactSpring* s, int32_t& a, int32_t& b) {
    if (s->InContact != 1 || !s->TargetElem) return false;
    a = s->Elem->Group;
    b = s->TargetElem->Group;
    return true;
}

// The order of the groups does not matter; 0, 0 stands for two sides of the same group and -1, -1
// for two sides of different groups. A spring between groups 3 and 5 matches (3, 5), (5, 3) and
// (-1, -1), but not (0, 0) or (3, 3).
bool Spring_Strict_Pair(const ContactSpring* s, int32_t g1, int32_t g2) {
    int32_t a, b;
    if (!Bound_Pair(s, a, b)) return false;
    return (g1 == a && g2 == b) || (g1 == b && g2 == a) || (a == b && g1 == 0 && g2 == 0) ||
           (a != b && g1 == -1 && g2 == -1);
}

// Widens the strict pair in two ways. In contact, g2 = -1 means g1 against anything, so (3, -1)
// takes a spring between 3 and 5. Out of contact, the own group decides: (3, 3) and (3, 0) take
// the unbound springs of group 3, and (0, 0) takes all unbound springs.
bool Full_Pair(const ContactSpring* s, int32_t g1, int32_t g2) {
    int32_t a, b;
    if (Bound_Pair(s, a, b)) return Spring_Strict_Pair(s, g1, g2) || (g2 == -1 && (g1 == a || g1 == b));
    a = s->Elem->Group;
    return (g1 == a && (g2 == g1 || g2 == 0)) || (g1 == 0 && g2 == 0);
}

// Strict pair for springs in contact; other springs whose own group equals both groups.
bool Strict_Or_Own(const ContactSpring* s, int32_t g1, int32_t g2) {
    if (s->InContact == 1) return Spring_Strict_Pair(s, g1, g2);
    // Here 0 and -1 are no wildcards, unlike in Full_Pair: a spring out of contact needs both
    // numbers equal to its own group.
    return s->Elem->Group == g1 && s->Elem->Group == g2;
}

// Replaces Kn and keeps the node's sum in step: with a sum of 50 and an old Kn of 20, a new Kn of
// 30 leaves 60. A stored Kn of -1 or below counts as not yet summed and is not taken off.
void Set_Kn_With_Sum(ContactSpring* s, double kn) {
    if (s->Kn > -1.0) s->Node->VMass() -= s->Kn;
    s->Kn = kn;
    s->Node->VMass() += kn;
}

// Half the nodal area, the factor that turns a stiffness per unit area into the stiffness of one
// spring: an area of 0.2 and 1e10 per unit area give 1e9. A spring without an area gets zero
// stiffness.
double Share(const ContactSpring* s) {
    return s->NodeArea ? *s->NodeArea * 0.5 : 0.0;
}

// Current and initial strength are written together, so a reduction the current value had taken
// earlier is wiped out.
void Set_Strength(ContactSpring* s, double c, double t) {
    s->Cohesion = s->CohesionInit = c;
    s->Tension = s->TensionInit = t;
}

// Sets stiffness, friction and strength of one spring. The old Kn must leave the node's sum before
// it is overwritten, since afterwards its amount is lost and the sum would keep it.
void Write_Material(ContactSpring* s, const JointMaterial& m) {
    if (s->Kn > -1.0) s->Node->VMass() -= s->Kn;
    s->Kn = m.Kn * Share(s);
    s->Ks = m.Ks * Share(s);
    // The angle comes in degrees and is stored as its tangent: 30 becomes about 0.577. Later
    // factors on friction therefore act on the tangent.
    s->Friction = std::tan(Pi * m.FrictionAngle / 180.0);
    // Springs out of contact get no cohesion or tension, whatever the material says, but they do
    // take its stiffness and friction.
    if (s->InContact == 1)
        Set_Strength(s, m.Cohesion, m.Tension);
    else
        Set_Strength(s, 0.0, 0.0);
    s->Node->VMass() += s->Kn;
}

// An interface law or property command that reaches no spring says so: nothing was changed.
void Say_If_No_Spring(long count) {
    if (count > 0) return;
    Message_Buffer += Kernel_Tr(
        "Warning! No interface spring lies where the interface law or properties are set: no spring was "
        "changed. Springs are made on the faces of an interface cut by kelmor.UpdateIFaceMesh().\r\n",
        "警告! 设置界面模型或参数的范围内没有界面弹簧：未修改任何弹簧。界面弹簧在切割界面后由"
        "kelmor.UpdateIFaceMesh()生成。\r\n");
    // This is a warning only: Stop_Cal stays as it was, so the calculation is not halted by an
    // empty selection.
    Flush_Message_To_Host();
}

// The selector is asked before the spring is written and sees its state at that moment. The count
// exists only to tell an empty selection from a successful one.
template <class Select>
void Jprop_Where(const JointMaterial& m, Select select) {
    long count = 0;
    For_Active([&](ContactSpring* s) {
        if (!select(s)) return;
        Write_Material(s, m);
        ++count;
    });
    Say_If_No_Spring(count);
}

template <class Select>
void Jmodel_Where(int32_t code, Select select) {
    long count = 0;
    For_Active([&](ContactSpring* s) {
        if (!select(s)) return;
        // Only the model number changes. Stiffness and strength stay, and Write_Material does not
        // read the model, so model and properties can be set in either order.
        s->Model = code;
        ++count;
    });
    Say_If_No_Spring(count);
}

template <class Select>
void RealJoint_Where(uint8_t flag, Select select) {
    For_Active([&](ContactSpring* s) {
        if (select(s)) s->RealJointFlag = static_cast<int8_t>(flag);
    });
}

// A spring out of contact that the selector takes is not skipped: its energies are set to zero,
// replacing earlier values.
template <class Select>
void Energy_Where(double gt, double gs, Select select) {
    For_Active([&](ContactSpring* s) {
        if (!select(s)) return;
        s->FracEnergyI = s->InContact == 1 ? gt : 0.0;
        s->FracEnergyII = s->InContact == 1 ? gs : 0.0;
    });
}

// The property of a reduction or random factor; null for a name outside the list.
enum class Prop { Kn, Kt, Friction, Cohesion, Tension, Gft, Gfs, None };
// Names must match exactly, in lower case. With energies false, "gft" and "gfs" count as unknown,
// which keeps the result in line with Reduce_List; a null name is treated as an empty one and
// gives None.
Prop Prop_By_Name(const char* name, bool energies) {
    const std::string n = name ? name : "";
    if (n == "kn") return Prop::Kn;
    if (n == "kt") return Prop::Kt;
    if (n == "friction") return Prop::Friction;
    if (n == "cohesion") return Prop::Cohesion;
    if (n == "tension") return Prop::Tension;
    if (energies && n == "gft") return Prop::Gft;
    if (energies && n == "gfs") return Prop::Gfs;
    return Prop::None;
}

// Shows the allowed names and sets Stop_Cal. The caller must still return by itself, or it would
// go on with Prop::None.
void Refuse_Name(const char* what, const char* list, const char* name) {
    Kernel_MessageBox(std::string("Error. When ") + what + " interface properties, only " + list +
                      " are allowed. Now, the type is \"" + (name ? name : "") + "\".\n");
    Stop_Cal = 1;
}

constexpr char Reduce_List[] = "\"kn\", \"kt\", \"friction\", \"cohesion\", \"tension\"";
constexpr char Random_List[] = "\"kn\", \"kt\", \"friction\", \"cohesion\", \"tension\", \"gft\", \"gfs\"";

void Scale_Prop(ContactSpring* s, Prop p, double f, bool knWithSum) {
    switch (p) {
        case Prop::Kn:
            if (knWithSum)
                Set_Kn_With_Sum(s, s->Kn * f);
            else
                s->Kn *= f;
            break;
        case Prop::Kt:
            s->Ks *= f;
            break;
        case Prop::Friction:
            // The factor acts on the tangent and not on the angle: 0.5 turns 30 degrees (0.577)
            // into 0.289, about 16.1 degrees.
            s->Friction *= f;
            break;
        case Prop::Cohesion:
            // Current and initial value take the same factor, so the ratio between them, and with
            // it any softening already reached, is kept.
            s->Cohesion *= f;
            s->CohesionInit *= f;
            break;
        case Prop::Tension:
            s->Tension *= f;
            s->TensionInit *= f;
            break;
        case Prop::Gft:
            s->FracEnergyI *= f;
            break;
        case Prop::Gfs:
            s->FracEnergyII *= f;
            break;
        case Prop::None:
            break;
    }
}

template <class Select>
void Reduce_Where(const char* name, double factor, Select select) {
    bool tested = false;
    Prop p = Prop::None;
    for (ContactSpring* s = Spring_List.first; s; s = s->Next) {
        if (s->Active != 1 || !s->Elem || !select(s)) continue;
        // The name is looked up at the first selected spring, before anything is written, so an
        // unknown name changes nothing. If no spring is selected, the name is never examined and
        // the call ends without a message.
        if (!tested) {
            p = Prop_By_Name(name, false);
            tested = true;
            if (p == Prop::None) {
                Refuse_Name("reducing", Reduce_List, name);
                return;
            }
        }
        Scale_Prop(s, p, factor, false);
    }
}

// The largest magnitude a spring's property takes in Scale_Prop.
double Prop_Magnitude(const ContactSpring* s, Prop p) {
    switch (p) {
        case Prop::Kn:
            return std::fabs(s->Kn);
        case Prop::Kt:
            return std::fabs(s->Ks);
        case Prop::Friction:
            return std::fabs(s->Friction);
        case Prop::Cohesion:
            // Scale_Prop multiplies both fields, so the larger one decides whether the product can
            // overflow.
            return std::max(std::fabs(s->Cohesion), std::fabs(s->CohesionInit));
        case Prop::Tension:
            return std::max(std::fabs(s->Tension), std::fabs(s->TensionInit));
        case Prop::Gft:
            return std::fabs(s->FracEnergyI);
        case Prop::Gfs:
            return std::fabs(s->FracEnergyII);
        case Prop::None:
            break;
    }
    return 0.0;
}

// Runs over the springs twice: the first pass only checks for overflow, the second draws one
// factor per selected spring. That way a refusal cannot leave part of the selection scaled.
template <class Select>
void Random_Factor_Where(const char* name, double l, double u, bool knWithSum, Select select) {
    const Prop p = Prop_By_Name(name, true);
    // A factor lies between l, u and 1: one whose product with a chosen spring's property can
    // overflow is refused before any spring is changed.
    const double most = std::max({std::fabs(l), std::fabs(u), 1.0});
    // For an unknown name this pass is skipped, and the second pass reports the name once it meets
    // a selected spring.
    for (const ContactSpring* s = Spring_List.first; s && p != Prop::None; s = s->Next) {
        if (s->Active != 1 || !s->Elem || !select(s)) continue;
        // A property of 1e308 with an upper factor of 20 has no finite product and is refused. A
        // property that is already infinite or not a number fails here as well.
        if (std::isfinite(Prop_Magnitude(s, p) * most)) continue;
        Kernel_MessageBox(tovrix::FormatC(
            Kernel_Tr("Error! A random factor up to %g makes the interface property \"%s\" of spring %d "
                      "infinite. Nothing was changed.",
                      "错误! 最大为%g的随机系数使界面参数\"%s\"在%d号弹簧上变为无穷大。未做任何修改。"),
            most, name, static_cast<int>(s->Id)));
        return;
    }
    Kernel_Srand_From_Clock();
    bool tested = false;
    for (ContactSpring* s = Spring_List.first; s; s = s->Next) {
        if (s->Active != 1 || !s->Elem || !select(s)) continue;
        if (!tested) {
            tested = true;
            if (p == Prop::None) {
                Refuse_Name("randomizing", Random_List, name);
                return;
            }
        }
        const double r1 = Kernel_Rand() / 32767.0;
        const double r2 = Kernel_Rand() / 32767.0;
        // This equals 1 / (1 + l * u), the chance of drawing below 1 rather than above. For l =
        // 0.5 and u = 2 it is 2 / (2 + 2) = 0.5.
        const double prob = (1.0 / l) / (1.0 / l + u);
        // r1 picks the side and r2 the place between that limit and 1. With l = 0.5, u = 2 and r2
        // = 0.5, r1 = 0.3 gives 0.5 + 0.5 * 0.5 = 0.75, while r1 = 0.8 gives 2 - 0.5 = 1.5.
        const double factor = prob >= r1 ? l + r2 * (1.0 - l) : u + r2 * (1.0 - u);
        Scale_Prop(s, p, factor, knWithSum);
    }
}

// Replaces the property by a drawn value instead of scaling it, with a separate draw for each
// selected spring.
template <class Select>
void Random_Value_Where(const char* name, const char* law, double p1, double p2, Select select) {
    const Prop p = Prop_By_Name(name, true);
    Kernel_Srand_From_Clock();
    for (ContactSpring* s = Spring_List.first; s; s = s->Next) {
        if (s->Active != 1 || !s->Elem || !select(s)) continue;
        // The value is drawn before the name is looked at: an unknown distribution is reported first.
        double v = 0.0;
        // A failed draw ends the whole call; springs handled before it keep their new values.
        if (Random_Positive_Value(law, p1, p2, &v) != 0) return;
        if (p == Prop::None) {
            Refuse_Name("randomizing", Random_List, name);
            return;
        }
        switch (p) {
            case Prop::Kn:
                // A drawn stiffness is per unit area and goes through Share, and a drawn friction
                // is an angle in degrees. Strengths and energies are stored as drawn.
                Set_Kn_With_Sum(s, v * Share(s));
                break;
            case Prop::Kt:
                s->Ks = v * Share(s);
                break;
            case Prop::Friction:
                s->Friction = std::tan(v * Pi / 180.0);
                break;
            case Prop::Cohesion:
                s->Cohesion = s->CohesionInit = v;
                break;
            case Prop::Tension:
                s->Tension = s->TensionInit = v;
                break;
            case Prop::Gft:
                s->FracEnergyI = v;
                break;
            case Prop::Gfs:
                s->FracEnergyII = v;
                break;
            case Prop::None:
                break;
        }
    }
}

// Derives stiffness from the spring's own element and one length h, the smallest distance from an
// element's node to the plane of a face that does not contain it. h is taken over all used
// elements, not just the selected ones, so one thin element anywhere stiffens every spring set
// here.
template <class Select>
void JStiff_Where(double k, Select select) {
    double h = 1e20;
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1) continue;
        for (int32_t i = 0; i < e->TotalVertex; ++i)
            for (int32_t f = 0; f < e->TotalFace; ++f) {
                const ElemFace& face = e->Faces[f];
                bool contains = false;
                for (int32_t j = 0; j < face.NodeCount; ++j)
                    if (face.Nodes[j] == i) contains = true;
                // A node of the face lies in its plane, and its distance of about zero would pull
                // h down to nothing.
                if (contains) continue;
                h = std::min(h, Point_Plane_Distance(e->Nodes[i]->Coord(), face.Centroid(), face.Frame()[2]));
            }
    }
    For_Active([&](ContactSpring* s) {
        if (!select(s)) return;
        const double a = s->NodeArea ? *s->NodeArea : 0.0;
        // With k = 10, a shear modulus of 1e9, an area of 0.02 and h = 0.5, Ks is 10 * 1e9 * 0.02
        // / 0.5 * 0.5 = 2e8. The normal stiffness uses the bulk modulus in the same way.
        s->Ks = k * s->Elem->Shear * a / h * 0.5;
        Set_Kn_With_Sum(s, k * s->Elem->Bulk * a / h * 0.5);
    });
}

// Takes strength from the adjoining elements and leaves Kn and Ks alone, so the node's sum needs
// no update.
template <class Select>
void Jprop_Self_Where(double k, Select select) {
    For_Active([&](ContactSpring* s) {
        if (!select(s)) return;
        const BlockElement* A = s->Elem;
        const double tanA = std::tan(A->FrictionAngle * Pi / 180.0);
        if (s->InContact == 1 && s->TargetElem) {
            const BlockElement* B = s->TargetElem;
            const double tanB = std::tan(B->FrictionAngle * Pi / 180.0);
            // Each property takes the weaker side separately, so cohesion may come from one
            // element and friction from the other. With k = 0.5 and cohesions of 4 and 6 the
            // spring gets 2.
            Set_Strength(s, std::min(k * A->Cohesion, k * B->Cohesion),
                         std::min(k * A->Tension, k * B->Tension));
            s->Friction = std::min(k * tanA, k * tanB);
        } else {
            Set_Strength(s, 0.0, 0.0);
            s->Friction = k * tanA;
        }
    });
}

template <class Select>
void Jssdm_Where(const JssdmParameters& p, Select select) {
    For_Active([&](ContactSpring* s) {
        // Only springs that already own a softening record are written. None is created here, so
        // the record must exist before the parameters are set.
        if (!s->Jssdm || !select(s)) return;
        JssdmState& j = *s->Jssdm;
        j.CurveType = p.CurveType;
        j.RefLength = p.RefLength;
        j.NormalUltimate = p.NormalUltimate;
        j.NormalOnset = p.NormalOnset;
        j.ShearUltimate = p.ShearUltimate;
        j.ShearOnset = p.ShearOnset;
        j.Power = p.Power;
        j.Scale = p.Scale;
    });
}

// Writes the values to every spring of the face and of the face opposite it (through the
// face's first spring). False when the first spring has no target element.
bool Write_Face_And_Opposite(BlockElement* e, int32_t f, const JointMaterial& m) {
    ElemFace& face = e->Faces[f];
    // A face that is not free counts as handled: nothing is written and true lets a line walk go
    // on.
    if (face.IfFree != 1 || face.NodeCount < 1) return true;
    for (int32_t k = 0; k < face.NodeCount; ++k)
        if (ContactSpring* s = face.Springs()[k]; s && s->Active == 1) Write_Material(s, m);
    // The first spring alone names the opposite face. The near side has been written by now, even
    // when false is returned.
    const ContactSpring* first = face.Springs()[0];
    if (!first || !first->TargetElem) return false;
    BlockElement* t = first->TargetElem;
    // A face index outside the target element would read past its faces, so the far side is left
    // as it is.
    if (first->TargetFace < 0 || first->TargetFace >= t->TotalFace) return true;
    ElemFace& tf = t->Faces[first->TargetFace];
    if (tf.IfFree != 1) return true;
    for (int32_t k = 0; k < tf.NodeCount; ++k)
        if (ContactSpring* s = tf.Springs()[k]; s && s->Active == 1) Write_Material(s, m);
    return true;
}

template <class Select>
void Hydro_Where(int32_t n, Select select) {
    const std::size_t count = HydroSupportMat.size();
    // n < 1 is tested first, so a negative number never reaches the unsigned cast, where it would
    // turn into a huge value.
    if (n < 1 || static_cast<std::size_t>(n) > count) {
        Kernel_MessageBox(
            Kernel_Tr("The material number of the hydraulic support parameters is larger than the largest "
                      "material number of the global hydraulic support parameters, please check!",
                      "输入的液压支架参数材料号大于液压支架全局参数的最大材料号，请检查!"));
        Stop_Cal = 1;
        return;
    }
    // Being within the table is not enough: defining set 3 first also creates records 1 and 2,
    // which stay undefined until they are set themselves.
    if (HydroSupportMat[static_cast<std::size_t>(n - 1)].Defined != 1) {
        Kernel_MessageBox(Kernel_Tr("The hydraulic support number is ", "现在的液压支架序号为") +
                          std::to_string(n) +
                          Kernel_Tr("; the parameters of this number are not initialised, please check!",
                                    ",该序号的参数没有进行初始化，请检查!"));
        Stop_Cal = 1;
        return;
    }
    For_Active([&](ContactSpring* s) {
        // The spring stores the number, counted from 1, and not a copy of the values.
        if (select(s)) s->HydroSupport = n;
    });
}

}  // namespace

// ---- model ----
void jmodel(int32_t code) {
    Jmodel_Where(code, [](const ContactSpring*) { return true; });
}
void jmodel(int32_t lo, int32_t up, int32_t code) {
    // The group is that of the spring's own element. On a joint between groups 3 and 5, a range
    // from 3 to 3 changes only the springs owned by group 3.
    Jmodel_Where(code, [&](const ContactSpring* s) { return lo <= s->Elem->Group && s->Elem->Group <= up; });
}
void jmodel(int32_t code, double x0, double x1, double y0, double y1, double z0, double z1) {
    Jmodel_Where(code,
                 [&](const ContactSpring* s) { return In_Box6(Face_Centroid(s), x0, x1, y0, y1, z0, z1); });
}
void jmodel(const double p1[3], const double p2[3], double t, int32_t code) {
    Jmodel_Where(code, [&](const ContactSpring* s) { return On_Segment(Face_Centroid(s), p1, p2, t); });
}
void jmodel_interface(int32_t g1, int32_t g2, int32_t code) {
    Jmodel_Where(code, [&](const ContactSpring* s) { return Full_Pair(s, g1, g2); });
}

// ---- material values ----
void jprop(const JointMaterial& m) {
    Jprop_Where(m, [](const ContactSpring*) { return true; });
}
void jprop(const JointMaterial& m, double x0, double x1, double y0, double y1, double z0, double z1) {
    Jprop_Where(m, [&](const ContactSpring* s) { return In_Box6(Face_Centroid(s), x0, x1, y0, y1, z0, z1); });
}
void jprop(const JointMaterial& m, const double normal[3], const double point[3], double t) {
    Jprop_Where(m, [&](const ContactSpring* s) { return Near_Plane(Face_Centroid(s), point, normal, t); });
}
void jprop(const JointMaterial& m, int32_t g1, int32_t g2) {
    Jprop_Where(m, [&](const ContactSpring* s) { return Full_Pair(s, g1, g2); });
}
void jprop(const JointMaterial& m, double direction[3], double t) {
    // Normalises the caller's array in place, so direction comes back as a unit vector. The
    // selector then needs |cos| of at least 1 - t: t = 0.01 accepts normals within about 8.1
    // degrees of the direction, either way round.
    Unit3(direction);
    Jprop_Where(m,
                [&](const ContactSpring* s) { return std::fabs(Dot3(Own_Normal(s), direction)) >= 1.0 - t; });
}
void jprop(const JointMaterial& m, const double xr[2], const double yr[2], const double zr[2],
           double direction[3]) {
    Unit3(direction);
    Jprop_Where(m, [&](const ContactSpring* s) {
        // 0.999 allows about 2.6 degrees between normal and direction. The box tests the spring's
        // node and not the face centroid, so a face crossing the box edge can be set in part.
        return std::fabs(Dot3(Own_Normal(s), direction)) > 0.999 && In_Box(s->Node->Coord(), xr, yr, zr);
    });
}
void jprop(const JointMaterial& m, const double xr[2], const double yr[2], const double zr[2],
           double normal[3], const double point[3], double t) {
    Unit3(normal);
    Jprop_Where(m, [&](const ContactSpring* s) {
        // The plane is tested at the face centroid and the box at the node; a spring must pass
        // both.
        return Near_Plane(Face_Centroid(s), point, normal, t) && In_Box(s->Node->Coord(), xr, yr, zr);
    });
}
void jprop(const JointMaterial& m, double normal[3], const double point[3], int32_t side,
           double direction[3]) {
    Unit3(normal);
    Unit3(direction);
    Jprop_Where(m, [&](const ContactSpring* s) {
        if (!(std::fabs(Dot3(Own_Normal(s), direction)) > 0.999)) return false;
        const double* c = Face_Centroid(s);
        const double d[3] = {c[0] - point[0], c[1] - point[1], c[2] - point[2]};
        const double sd = Dot3(d, normal);
        // Both sides include the plane itself, so a face centred exactly on it is taken with side
        // 1 and with side 0. Any other side selects nothing and ends in the warning.
        if (side == 1) return sd >= 0.0;
        if (side == 0) return sd <= 0.0;
        return false;
    });
}
void jprop(const JointMaterial& m, double x0, double y0, double z0, double x1, double y1, double z1,
           double r1, double r2) {
    Jprop_Where(m, [&](const ContactSpring* s) {
        const double* c = Face_Centroid(s);
        return Is_Point_In_Cylinder(x0, y0, z0, x1, y1, z1, r1, r2, c[0], c[1], c[2]);
    });
}
void jprop(const JointMaterial& m, const double normal[3], const double point[3], double t, int32_t group) {
    Jprop_Where(m, [&](const ContactSpring* s) {
        // Only springs owned by the group are written; the springs across the joint keep their
        // values when their element has another group.
        return Near_Plane(Face_Centroid(s), point, normal, t) && s->Elem->Group == group;
    });
}
void jprop_2CoordDist(const JointMaterial& m, const double p1[3], const double p2[3], double t) {
    Jprop_Where(m, [&](const ContactSpring* s) { return On_Segment(Face_Centroid(s), p1, p2, t); });
}

// Follows element edges from S towards E. Every edge that LineWalk_Step keeps has its face and the
// opposite face written, and its far node is the next starting point. The walk ends once that
// point is at least as far from S as E is, or when i reaches 20000.
void jprop_2CoordDistFit(const JointMaterial& m, const double S[3], const double E[3]) {
    double d[3] = {E[0] - S[0], E[1] - S[1], E[2] - S[2]};
    const double L = std::sqrt(Dot3(d, d));
    Unit3(d);
    double X[3] = {S[0], S[1], S[2]};
    double g = 0.0;
    int32_t i = 0, r = 0;
    const BlockElement* chosenBefore = nullptr;
    do {
        const BlockElement* previous = chosenBefore;
        chosenBefore = nullptr;
        LineWalkEdge kept;
        // r is 0 at the start and after each miss, which tells the step that no edge precedes this
        // one; previous is then null too, since the last element is handed on for one step only.
        LineWalk_Step(X, d, r == 0, previous, true, true, kept);
        i += 1;
        if (kept.Elem) {
            chosenBefore = kept.Elem;
            // A face whose first spring has no target ends the walk by driving i to its limit,
            // except in the first two steps, where the walk goes on.
            if (!Write_Face_And_Opposite(kept.Elem, kept.Face, m) && i > 2) i = 20000;
            for (int j = 0; j < 3; ++j) X[j] = kept.Far->Coord()[j];
            g = Distance3(S, X);
            r += 1;
        } else {
            r = 0;
            // After a miss the search restarts on the straight line, measured from S and not from
            // the last point. With L = 10 and i = 200 the next trial point lies 1 from S.
            for (int j = 0; j < 3; ++j) X[j] = S[j] + d[j] * L * i / 2000.0;
        }
    } while (g < L && i < 20000);
}

// Needs no walk: every used element of type 4 or below is tested alone. If the line S-E crosses an
// edge given by the first two nodes of one of its free faces, the free face most nearly parallel
// to the line is written, with its opposite.
void jprop_2CoordDistFit2(const JointMaterial& m, const double S[3], const double E[3]) {
    double d[3] = {S[0] - E[0], S[1] - E[1], S[2] - E[2]};
    Unit3(d);
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1 || e->ElemType > 4) continue;
        bool crossed = false;
        int32_t parallel = -1;
        // The absolute cosine is never below 0, so the first free face with two nodes is accepted
        // at once. On a tie the lower face index stays.
        double best = -1.0;
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            const ElemFace& face = e->Faces[f];
            if (face.IfFree != 1 || face.NodeCount < 2) continue;
            const double* a = e->Nodes[face.Nodes[0]]->Coord();
            const double* b = e->Nodes[face.Nodes[1]]->Coord();
            double x[3], wp[2], wq[2];
            if (Segment_Intersect_2D(S, E, a, b, x, wp, wq)) crossed = true;
            double v[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
            Unit3(v);
            const double dot = std::fabs(Dot3(v, d));
            if (dot > best) {
                best = dot;
                parallel = f;
            }
        }
        // The crossing only shows that the line meets the element; the face written need not be
        // the one crossed.
        if (crossed && parallel >= 0) Write_Face_And_Opposite(e, parallel, m);
    }
}

// Writes just the springs of the selected faces; the opposite face must be selected as well to be
// changed. The result is whatever For_Selected_Faces returns.
int32_t jprop_bysel(const JointMaterial& m, double gt, double gs) {
    return For_Selected_Faces([&](BlockElement* e, int32_t f) {
        ElemFace& face = e->Faces[f];
        if (face.IfFree != 1) return;
        for (int32_t k = 0; k < face.NodeCount; ++k) {
            ContactSpring* s = face.Springs()[k];
            if (!s || s->Active != 1) continue;
            Write_Material(s, m);
            s->FracEnergyI = s->InContact == 1 ? gt : 0.0;
            s->FracEnergyII = s->InContact == 1 ? gs : 0.0;
        }
    });
}

void SetBoundJointProp(double kn, double ks, double angle, int32_t lo, int32_t up) {
    For_Active([&](ContactSpring* s) {
        // Takes only springs whose InContact is exactly 0 and whose element lies in the closed
        // group range. They get stiffness and friction but zero strength.
        if (s->InContact != 0 || s->Elem->Group < lo || s->Elem->Group > up) return;
        if (s->Kn > -1.0) s->Node->VMass() -= s->Kn;
        s->Kn = kn * Share(s);
        s->Ks = ks * Share(s);
        s->Friction = std::tan(Pi * angle / 180.0);
        Set_Strength(s, 0.0, 0.0);
        s->Node->VMass() += s->Kn;
    });
}

// ---- fracture energies ----
void jprop_FractureEnergy(double gt, double gs, int32_t g1, int32_t g2) {
    For_Active([&](ContactSpring* s) {
        if (s->InContact == 1) {
            if (!Spring_Strict_Pair(s, g1, g2)) return;
            s->FracEnergyI = gt;
            s->FracEnergyII = gs;
        } else if (s->Elem->Group == g1 && s->Elem->Group == g2) {
            s->FracEnergyI = s->FracEnergyII = 0.0;
        }
    });
}
void jprop_FractureEnergy(double gt, double gs, const double xr[2], const double yr[2], const double zr[2]) {
    Energy_Where(gt, gs, [&](const ContactSpring* s) { return In_Box(Face_Centroid(s), xr, yr, zr); });
}
void jprop_FractureEnergy(double gt, double gs, const double p1[3], const double p2[3], double t) {
    Energy_Where(gt, gs, [&](const ContactSpring* s) { return On_Segment(Face_Centroid(s), p1, p2, t); });
}

// ---- reductions and random values ----
void Jprop_Reduction(const char* name, double factor, const double xr[2], const double yr[2],
                     const double zr[2]) {
    // The box is tested at the spring's node, while the random factors by box use the face
    // centroid, so the same box can select different springs.
    Reduce_Where(name, factor, [&](const ContactSpring* s) { return In_Box(s->Node->Coord(), xr, yr, zr); });
}
void Jprop_ReductionByGroupInterface(const char* name, double factor, int32_t g1, int32_t g2) {
    Reduce_Where(name, factor, [&](const ContactSpring* s) { return Full_Pair(s, g1, g2); });
}
void random_jprop(const char* name, double low, double up) {
    Random_Factor_Where(name, low, up, false, [](const ContactSpring*) { return true; });
}
void random_jprop(const char* name, double low, double up, double x0, double x1, double y0, double y1,
                  double z0, double z1) {
    Random_Factor_Where(name, low, up, true, [&](const ContactSpring* s) {
        return In_Box6(Face_Centroid(s), x0, x1, y0, y1, z0, z1);
    });
}
void random_jprop_super(const char* name, const char* law, double p1, double p2, int32_t g1, int32_t g2) {
    Random_Value_Where(name, law, p1, p2, [&](const ContactSpring* s) { return Strict_Or_Own(s, g1, g2); });
}
void random_jprop_super(const char* name, const char* law, double p1, double p2, const double xr[2],
                        const double yr[2], const double zr[2]) {
    Random_Value_Where(name, law, p1, p2,
                       [&](const ContactSpring* s) { return In_Box(Face_Centroid(s), xr, yr, zr); });
}

// ---- from the elements ----
void JStiff_Cal_Self(double k) {
    JStiff_Where(k, [](const ContactSpring*) { return true; });
}
void JStiff_Cal_Self_By_Group(double k, int32_t g1, int32_t g2) {
    JStiff_Where(k, [&](const ContactSpring* s) { return Full_Pair(s, g1, g2); });
}
void Jprop_Cal_Self() {
    Jprop_Cal_Self_Coeff(1.0);
}
void Jprop_Cal_Self_Coeff(double k) {
    Jprop_Self_Where(k, [](const ContactSpring*) { return true; });
}
void Jprop_Cal_Self_By_Group(double k, int32_t g1, int32_t g2) {
    Jprop_Self_Where(k, [&](const ContactSpring* s) { return Full_Pair(s, g1, g2); });
}

// ---- softening parameters ----
namespace {

// The group rule of the softening setters: the strict pair in contact, every spring out of it.
bool Softening_Pair(const ContactSpring* s, int32_t g1, int32_t g2) {
    // The groups restrict only springs in contact. Any spring out of contact passes, whatever its
    // group.
    return s->InContact != 1 || Spring_Strict_Pair(s, g1, g2);
}

template <class Select>
void Scale_Ssdm_Where(double a, double n, Select select) {
    For_Active([&](ContactSpring* s) {
        if (!s->Jssdm || !select(s)) return;
        const BlockElement* e = s->Elem;
        // Mean pressure of the spring's own element, positive in compression. It is read at the
        // moment of the call, so the stresses should already be those the limits are to follow.
        const double p = -(e->Stress[0] + e->Stress[1] + e->Stress[2]) / 3.0;
        // An unset modulus, a power without a real value (tension to a fractional exponent) or
        // a factor that would make the limits vanish or turn negative leaves the record as it is.
        if (!(e->Bulk > 0.0)) return;
        // Stresses of -3e6 in all three directions and a bulk modulus of 3e9 give a ratio of
        // 0.001; with a = 100 and n = 1 the factor is 1.1.
        const double factor = 1.0 + a * std::pow(p / e->Bulk, n);
        if (!std::isfinite(factor) || !(factor > 0.0)) return;
        JssdmState& j = *s->Jssdm;
        // The limits are multiplied in place, so a second call compounds: two calls with a factor
        // of 1.1 give 1.21. To start afresh, set them again with JointStrainDistributionParameter
        // first.
        j.NormalUltimate *= factor;
        j.NormalOnset *= factor;
        j.ShearUltimate *= factor;
        j.ShearOnset *= factor;
    });
}

}  // namespace

void JointStrainDistributionParameter(const JssdmParameters& p, int32_t g1, int32_t g2) {
    Jssdm_Where(p, [&](const ContactSpring* s) { return Softening_Pair(s, g1, g2); });
}
void JointStrainDistributionParameter(const JssdmParameters& p, const double xr[2], const double yr[2],
                                      const double zr[2]) {
    Jssdm_Where(p, [&](const ContactSpring* s) { return In_Box(s->Node->Coord(), xr, yr, zr); });
}

void Scale_Ssdm_Strains_By_Confinement(double a, double n, int32_t g1, int32_t g2) {
    Scale_Ssdm_Where(a, n, [&](const ContactSpring* s) { return Softening_Pair(s, g1, g2); });
}
void Scale_Ssdm_Strains_By_Confinement(double a, double n, const double xr[2], const double yr[2],
                                       const double zr[2]) {
    Scale_Ssdm_Where(a, n, [&](const ContactSpring* s) { return In_Box(s->Node->Coord(), xr, yr, zr); });
}

// ---- pre-existing joints ----
void RealJoint(uint8_t flag, int32_t g1, int32_t g2) {
    RealJoint_Where(
        flag, [&](const ContactSpring* s) { return s->InContact == 1 && Spring_Strict_Pair(s, g1, g2); });
}
void RealJoint(uint8_t flag, double lowAngle, double upAngle) {
    // The angle comes back from the stored tangent a few ulps off (30 degrees reads
    // 29.999999999999996), so the closed range is widened by far less than any angle a script
    // tells apart: a range from 30 to 30 takes the springs set to 30 degrees.
    constexpr double kAngleSlack = 1e-9;
    RealJoint_Where(flag, [&](const ContactSpring* s) {
        // Friction holds a tangent, so the angle is recovered from it. It is the present value,
        // including any reduction or random factor applied earlier.
        const double a = std::atan(s->Friction) * 180.0 / Pi;
        return lowAngle - kAngleSlack <= a && a <= upAngle + kAngleSlack;
    });
}
void RealJoint(uint8_t flag, const double xr[2], const double yr[2], const double zr[2]) {
    RealJoint_Where(flag, [&](const ContactSpring* s) { return In_Box(Face_Centroid(s), xr, yr, zr); });
}
void RealJoint_2CoordDist(uint8_t flag, const double p1[3], const double p2[3], double t) {
    RealJoint_Where(flag, [&](const ContactSpring* s) { return On_Segment(Face_Centroid(s), p1, p2, t); });
}
void RealJoint(uint8_t flag, const double normal[3], const double point[3], double t) {
    RealJoint_Where(flag,
                    [&](const ContactSpring* s) { return Near_Plane(Face_Centroid(s), point, normal, t); });
}
void RealJoint(uint8_t flag, double x0, double y0, double z0, double x1, double y1, double z1, double r1,
               double r2) {
    RealJoint_Where(flag, [&](const ContactSpring* s) {
        const double* c = Face_Centroid(s);
        return Is_Point_In_Cylinder(x0, y0, z0, x1, y1, z1, r1, r2, c[0], c[1], c[2]);
    });
}
void RealJoint(uint8_t flag, const double direction[3], double t) {
    RealJoint_Where(flag,
                    [&](const ContactSpring* s) { return std::fabs(Dot3(Own_Normal(s), direction)) > t; });
}

// ---- hydraulic support ----
void Joint_Hydro_Support_Prop_Attach(int32_t n, int32_t g1, int32_t g2) {
    // A set must have been defined under n before this call; otherwise Hydro_Where refuses it and
    // no spring is changed.
    Hydro_Where(n, [&](const ContactSpring* s) { return Strict_Or_Own(s, g1, g2); });
}
void Joint_Hydro_Support_Prop_Attach(int32_t n, const double p1[3], const double p2[3], double t) {
    Hydro_Where(n, [&](const ContactSpring* s) { return On_Segment(Face_Centroid(s), p1, p2, t); });
}

int Block_Joint_Prop_Attach_ByLine() {
    return 0;
}
int Block_Joint_Prop_Attach_ByCircle() {
    return 0;
}
