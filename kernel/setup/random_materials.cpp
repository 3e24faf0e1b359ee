// Randomised element strengths and properties.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/host_output.h"
#include "kernel/core/random.h"
#include "kernel/core/state.h"
#include "kernel/core/value_ranges.h"
#include "kernel/setup/block_materials.h"
#include "kernel/setup/element_selection.h"
#include "kernel/setup/random_values.h"
#include "platform/numbers.h"

namespace {

// Unknown stands for a null name, a name not in the table and, in calls limited to strengths, the
// density and elastic names.
enum class Property { Density, Young, Poisson, Cohesion, Tension, Friction, Dilation, Unknown };

// Properties that a call accepts, compared exactly.
Property Property_Named(const char* name, bool strengthsOnly) {
    if (!name) return Property::Unknown;
    const struct {
        const char* text;
        Property property;
        bool strength;
    } names[] = {
        {"cohesion", Property::Cohesion, true}, {"tension", Property::Tension, true},
        {"friction", Property::Friction, true}, {"dilation", Property::Dilation, true},
        {"young", Property::Young, false},      {"poisson", Property::Poisson, false},
        {"density", Property::Density, false},
    };
    for (const auto& n : names)
        if (std::strcmp(name, n.text) == 0 && (n.strength || !strengthsOnly)) return n.property;
    return Property::Unknown;
}

void Refuse_Property(const char* name, bool strengthsOnly) {
    Stop_Cal = 1;
    const char* format =
        strengthsOnly
            ? Kernel_Tr(
                  "Error. When randomizing element material properties, only \"cohesion\", \"tension\", "
                  "\"friction\", and \"dilation\" are allowed. Now, the type is \"%s\".\n",
                  "错误。随机化单元材料性质时，只允许\"cohesion\"、\"tension\"、\"friction\"和\"dilation\"。"
                  "现在的类型为\"%s\"。\n")
            : Kernel_Tr(
                  "Error. When randomizing element material properties, only \"density\", \"young\", "
                  "\"poisson\", \"cohesion\", \"tension\", \"friction\", and \"dilation\" are allowed. Now, "
                  "the type is \"%s\".\n",
                  "错误。随机化单元材料性质时，只允许\"density\"、\"young\"、\"poisson\"、\"cohesion\"、"
                  "\"tension\"、\"friction\"和\"dilation\"。现在的类型为\"%s\"。\n");
    Kernel_MessageBox(tovrix::FormatC(format, name ? name : ""));
}

// The current field of a strength and its intact partner.
void Set_Strength(BlockElement* e, Property p, double value) {
    // Strength reads only the current field, so a factor scales that one and the intact value
    // follows: Cohesion 2e6 with Cohesion0 3e6 and a factor of 0.8 leaves both at 1.6e6. Density
    // and the elastic constants reach the default and change nothing here.
    switch (p) {
        case Property::Cohesion:
            e->Cohesion = e->MatCold().Cohesion0 = value;
            break;
        case Property::Tension:
            e->Tension = e->MatCold().Tension0 = value;
            break;
        case Property::Friction:
            e->FrictionAngle = e->MatCold().FrictionAngle0 = value;
            break;
        case Property::Dilation:
            e->DilationAngle = e->MatCold().DilationAngle0 = value;
            break;
        default:
            break;
    }
}

double Strength(const BlockElement* e, Property p) {
    switch (p) {
        case Property::Cohesion:
            return e->Cohesion;
        case Property::Tension:
            return e->Tension;
        case Property::Friction:
            return e->FrictionAngle;
        case Property::Dilation:
            return e->DilationAngle;
        default:
            return 0.0;
    }
}

void Set_Density(BlockElement* e, double density) {
    // The old share must leave the nodes while Density still holds the old value. With a
    // NodeWeight of 0.5, going from 2000 to 2500 takes 1000 off the node's mass and adds 1250, and
    // the shares of other elements stay. An old density of 0 or less has no share to remove.
    if (e->Density > 0.0 && e->TotalVertex > 0)
        for (int32_t i = 0; i < e->TotalVertex; ++i) e->Nodes[i]->Mass() -= e->NodeWeight[i] * e->Density;
    e->Density = density;
    for (int32_t i = 0; i < e->TotalVertex; ++i) e->Nodes[i]->Mass() += e->NodeWeight[i] * density;
    // A separate loop after the mass loops, so no renewal runs while this element's shares are
    // half changed.
    for (int32_t i = 0; i < e->TotalVertex; ++i) Node_Renew_Gravity_Force(e->Nodes[i]);
}

// Young or Poisson, with K and G following; the stiffness sums carry only positive moduli, so
// an element whose pair is not (yet) physical adds nothing.
void Set_Elastic(BlockElement* e, Property p, double value) {
    // The node sums change by difference: the old moduli out, the new ones in. The lambda reads
    // Bulk and Shear when it is called, so the first call must come before they are overwritten. h
    // is taken once for both calls. Each call tests the moduli itself, so an element that had no
    // positive pair only adds.
    const double h = Elem_Critical_Height(e);
    auto addStiffness = [&](double sign) {
        if (!(e->Bulk > 0.0 && e->Shear > 0.0)) return;
        const double s = Elem_Stiffness_Per_Volume(e, h);
        for (int32_t i = 0; i < e->TotalVertex; ++i) e->Nodes[i]->VMass() += sign * (s * e->NodeWeight[i]);
    };
    addStiffness(-1.0);
    if (p == Property::Young)
        e->Young = value;
    else
        e->Poisson = value;
    // Each modulus is computed from both constants, so a change of either one renews both moduli,
    // current and intact.
    e->Shear = e->MatCold().Shear0 = Shear_From_Young(e->Young, e->Poisson);
    e->Bulk = e->MatCold().Bulk0 = Bulk_From_Young(e->Young, e->Poisson);
    addStiffness(1.0);
}

// The uniform factor of one element from two draws.
double Uniform_Factor(double low, double up) {
    // u1 picks the side of 1 and u2 the place within it; both are drawn either way, so each factor
    // uses two numbers of the sequence. For 0.5 to 2, p = 2 / (2 + 2) = 0.5, so the sides are
    // equally likely. For 0.8 to 1.5, p = 1.25 / 2.75, about 0.45.
    const double u1 = Kernel_Rand() / static_cast<double>(Kernel_Rand_Max);
    const double u2 = Kernel_Rand() / static_cast<double>(Kernel_Rand_Max);
    const double p = (1.0 / low) / (1.0 / low + up);
    return p >= u1 ? low + u2 * (1.0 - low) : up + u2 * (1.0 - up);
}

// The range of a property as the material setters have it.
ValueRange Range_Of(Property p) {
    // Cohesion and tension take the default. Unknown lands there too, but the randomising
    // functions return before they use its range.
    switch (p) {
        case Property::Density:
        case Property::Young:
            return ValueRange::Positive;
        case Property::Poisson:
            return ValueRange::Poisson;
        case Property::Friction:
        case Property::Dilation:
            return ValueRange::Angle;
        default:
            return ValueRange::NonNegative;
    }
}

// Ends the redraws when the factors or the law can hardly reach the range. The count is per
// element, not per call.
constexpr int Range_Redraw_Limit = 1000;

template <class Select>
void Randomize_By_Factor(const char* name, double low, double up, Select sel) {
    Kernel_Srand_From_Clock();
    const Property p = Property_Named(name, true);
    // Every factor is drawn before one is stored, and redrawn while the strength it gives lies
    // outside the range of the setters (an angle of 90 degrees or more): a refusal changes nothing.
    std::vector<std::pair<BlockElement*, double>> draws;
    const ValueRange range = Range_Of(p);
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1 || !sel(e)) continue;
        // An unknown name is refused only once a live element is selected; with an empty selection
        // the call ends without a message.
        if (p == Property::Unknown) return Refuse_Property(name, true);
        double v = Uniform_Factor(low, up) * Strength(e, p);
        // k counts the draws made, including the one above, so the refusal comes after 1000
        // misses. A friction angle of 50 with a factor of 1.9 gives 95 and is drawn again; 1.5
        // gives 75 and is kept. The stored strength does not change meanwhile, so factors do not
        // pile up.
        for (int k = 1; !In_Value_Range(range, v); ++k) {
            if (k == Range_Redraw_Limit) {
                Stop_Cal = 1;
                Kernel_MessageBox(tovrix::FormatC(
                    Kernel_Tr("Error! The %s scaled by a factor from %g to %g fell outside its range (%s) %d "
                              "times in a row. Nothing was changed.\n",
                              "错误! %s乘以%g至%g之间的系数后应%s，却连续%d次超出此范围。未做任何修改。\n"),
                    name, low, up, Value_Range_Words(range), Range_Redraw_Limit));
                return;
            }
            v = Uniform_Factor(low, up) * Strength(e, p);
        }
        draws.emplace_back(e, v);
    }
    for (const auto& [e, v] : draws) Set_Strength(e, p, v);
}

// Draws go on until one lies in the property's range (a Poisson's ratio below 0.5, an angle below
// 90 degrees); a draw in range is taken as it comes, so a law that stays in range gives the
// draws of before.

bool Draw_In_Range(Property p, const char* name, const char* law, double p1, double p2, double* v) {
    // There are two ways to fail. A non-zero result of Random_Positive_Value ends the draw at
    // once, with no message added here; 1000 values out of range set Stop_Cal and are reported.
    // The caller gives up on either, before anything is stored.
    const ValueRange range = Range_Of(p);
    for (int k = 0; k < Range_Redraw_Limit; ++k) {
        if (Random_Positive_Value(law, p1, p2, v) != 0) return false;
        if (In_Value_Range(range, *v)) return true;
    }
    Stop_Cal = 1;
    Kernel_MessageBox(tovrix::FormatC(
        Kernel_Tr(
            "Error! The %s drawn from %s (%g, %g) fell outside its range (%s) %d times in a row. Nothing "
            "was changed.\n",
            "错误! %s（由%s (%g, %g)抽取）应%s，却连续%d次超出此范围。未做任何修改。\n"),
        name, law, p1, p2, Value_Range_Words(range), Range_Redraw_Limit));
    return false;
}

// Replaces the old value instead of scaling it, and takes density and the elastic constants as
// well as the strengths.
template <class Select>
void Randomize_By_Distribution(const char* name, const char* law, double p1, double p2, Select sel) {
    Kernel_Srand_From_Clock();
    const Property p = Property_Named(name, false);
    // Every value is drawn before one is stored: a refused draw changes nothing.
    std::vector<std::pair<BlockElement*, double>> draws;
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1 || !sel(e)) continue;
        double v = 0.0;
        if (p == Property::Unknown) {
            // One value is drawn even for an unknown property, so a law that Random_Positive_Value
            // refuses ends the call before the property name is reported.
            if (Random_Positive_Value(law, p1, p2, &v) != 0) return;
            return Refuse_Property(name, false);
        }
        if (!Draw_In_Range(p, name, law, p1, p2, &v)) return;
        draws.emplace_back(e, v);
    }
    // Density and elastic values go through setters that also correct the node sums; a plain store
    // would leave the nodes with shares of the old values. Unknown does not get this far with
    // anything to store: the walk returns at its first selected element.
    for (const auto& [e, v] : draws) {
        switch (p) {
            case Property::Density:
                Set_Density(e, v);
                break;
            case Property::Young:
            case Property::Poisson:
                Set_Elastic(e, p, v);
                break;
            default:
                Set_Strength(e, p, v);
                break;
        }
    }
}

}  // namespace

extern "C" {

void random_prop_1(const char* property, double rangeLow, double rangeUp, int32_t group) {
    Randomize_By_Factor(property, rangeLow, rangeUp,
                        [=](const BlockElement* e) { return e->Group == group; });
}

void random_prop_2(const char* property, double rangeLow, double rangeUp, double x0, double x1, double y0,
                   double y1, double z0, double z1) {
    Randomize_By_Factor(property, rangeLow, rangeUp, [=](const BlockElement* e) {
        // The Centroid decides, so an element that straddles a face of the box is changed as a
        // whole or not at all.
        return Is_Point_In_Box(e->Centroid, x0, x1, y0, y1, z0, z1);
    });
}

void random_prop_super_1(const char* property, const char* distribution, double param1, double param2,
                         int32_t group) {
    Randomize_By_Distribution(property, distribution, param1, param2,
                              [=](const BlockElement* e) { return e->Group == group; });
}

void random_prop_super_2(const char* property, const char* distribution, double param1, double param2,
                         const double xRange[2], const double yRange[2], const double zRange[2]) {
    // The lambda copies the three range pointers, not the numbers. That is enough because the
    // selection is finished before this call returns.
    Randomize_By_Distribution(property, distribution, param1, param2, [=](const BlockElement* e) {
        return Is_Point_In_Box(e->Centroid, xRange[0], xRange[1], yRange[0], yRange[1], zRange[0], zRange[1]);
    });
}

}  // extern "C"
