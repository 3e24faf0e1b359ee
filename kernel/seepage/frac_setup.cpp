// Fracture-seepage set-up: fluid and aperture properties by region, group and joint, the
// viscosity, random apertures, conditions and initial values, and the time-table conditions.
// Every function but the random aperture requires Config_FracSeepage; a refused name or type
// changes nothing.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/conditions/condition_regions.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/core/geometry_tests.h"
#include "kernel/core/host_output.h"
#include "kernel/core/random.h"
#include "kernel/core/settings.h"
#include "kernel/core/team_size.h"
#include "kernel/core/vector_math.h"
#include "kernel/seepage/frac_seepage.h"
#include "kernel/setup/random_values.h"
#include "platform/numbers.h"

namespace {

constexpr const char* Config_Text =
    "Error! Fracture seepage model option \"Config_FracSeepage\" should be opened first.\n";

// A false result has already shown the message, so callers only have to return -1. They test it
// before their first write to the model, and that is what keeps a refused call free of side
// effects.
bool Configured() {
    if (Frac_Model().Config_FracSeepage) return true;
    Kernel_MessageBox(Config_Text);
    return false;
}

// A null name matches nothing, so it ends in the refusal branches instead of reaching strcmp. The
// second argument is not tested and must be non-null; the callers pass literals.
bool Is(const char* a, const char* b) {
    return a && std::strcmp(a, b) == 0;
}

// The gradient acts on absolute coordinates, so v is the value at the origin and not at the edge
// of the selected region. With v = 1000, g = (0, 0, -10) and a point at z = 20 the result is 1000
// - 200 = 800.
double With_Gradient(double v, const double* g, const double* x) {
    return v + g[0] * x[0] + g[1] * x[1] + g[2] * x[2];
}

// Where a selection looks: a point test (box, cylinder, plane) or a group range.
struct Region {
    enum Kind { Box, Cylinder, Plane, Group } kind = Box;
    double a[3] = {}, b[3] = {};  // box corners; cylinder ends; plane normal and origin
    double r1 = 0.0, r2 = 0.0, tol = 0.0;
    // Both ends of the group range are inclusive: low equal to up selects one group, and low above
    // up selects nothing.
    int32_t low = 0, up = 0;

    // Tests a bare point, which has no group, so the Group kind answers false here. Code that
    // selects by group must go through Takes or compare the element's group itself.
    bool Inside(const double* p) const {
        switch (kind) {
            case Box:
                return conditions::In_Box_Inclusive(p, a, b);
            case Cylinder:
                return Is_Point_In_Cylinder(a[0], a[1], a[2], b[0], b[1], b[2], r1, r2, p[0], p[1], p[2]);
            case Plane: {
                const double d[3] = {p[0] - b[0], p[1] - b[1], p[2] - b[2]};
                // The product is a true distance only when the normal in a has unit length;
                // nothing here normalises it, so a normal of length 2 halves the effective
                // tolerance. The comparison is strict, hence a tolerance of 0 takes no point, not
                // even one lying on the plane.
                return std::fabs(Dot3(d, a)) < tol;
            }
            case Group:
                return false;
        }
        return false;
    }
    // An element is judged by its centroid alone. One that straddles the border of a box is taken
    // or left as a whole, wherever its nodes lie.
    bool Takes(const FracSeepageElem& e) const {
        return kind == Group ? e.Group >= low && e.Group <= up : Inside(e.Centroid);
    }
};

// Each argument is a pair for one axis; the first entries form corner a and the second entries
// corner b. The pairs are not sorted here.
Region Box_Region(const double* x, const double* y, const double* z) {
    Region r;
    r.a[0] = x[0], r.b[0] = x[1], r.a[1] = y[0], r.b[1] = y[1], r.a[2] = z[0], r.b[2] = z[1];
    return r;
}
Region Cylinder_Region(double x0, double y0, double z0, double x1, double y1, double z1, double r1,
                       double r2) {
    Region r;
    r.kind = Region::Cylinder;
    r.a[0] = x0, r.a[1] = y0, r.a[2] = z0, r.b[0] = x1, r.b[1] = y1, r.b[2] = z1, r.r1 = r1, r.r2 = r2;
    return r;
}
Region Plane_Region(const double* normal, const double* origin, double tol) {
    Region r;
    r.kind = Region::Plane;
    std::copy_n(normal, 3, r.a);
    std::copy_n(origin, 3, r.b);
    r.tol = tol;
    return r;
}
Region Group_Region(int32_t low, int32_t up) {
    Region r;
    r.kind = Region::Group;
    r.low = low, r.up = up;
    return r;
}

// Mean friction angle (degrees) or mean cohesion over the springs of the element's first face;
// false when no spring counts.
bool Joint_Measure(const FracSeepageElem& e, bool cohesion, double* out) {
    // A missing block or a face index outside the block's faces means there is no measure, so the
    // element is left unselected whatever range the caller asks for.
    const BlockElement* b = FracSeepageModel::Block_Of(e.RelaElem1);
    if (!b || e.RelaElemFaceID1 < 0 || e.RelaElemFaceID1 >= b->TotalFace) return false;
    const ElemFace& f = b->Faces[e.RelaElemFaceID1];
    double sum = 0.0;
    int n = 0;
    for (int32_t k = 0; k < f.NodeCount; ++k) {
        const ContactSpring* s = f.Springs()[k];
        if (!s) continue;
        if (cohesion) {
            // Cohesion is averaged over springs in contact only, while friction counts each spring
            // present. The same face can therefore have a friction angle and yet no cohesion.
            if (s->InContact != 1) continue;
            sum += s->CohesionInit;
        } else {
            // The spring stores the tangent of the angle, and the mean is taken over angles.
            // Coefficients 0 and 1 give (0 + 45) / 2 = 22.5 degrees, not the 26.6 degrees that
            // belong to a coefficient of 0.5.
            sum += std::atan(s->Friction) * 180.0 / M_PI;
        }
        ++n;
    }
    // The output stays unwritten on this path. Callers read it after && on the result, and that
    // order has to be kept.
    if (n == 0) return false;
    *out = sum / n;
    return true;
}

// In mode 2 the gas pass recomputes density as FluidContent over volume, so the stored mass must
// follow a new density or the next pass would undo it. Width 0.001, density 1.2 and node volume 2
// store 0.0024. A node shared by several selected elements ends with the values of the last one.
void Copy_Density_To_Nodes(const FracSeepageElem& e) {
    FracSeepageModel& m = Frac_Model();
    for (int32_t id : e.NodeID) {
        FracSeepageNode& n = m.Nodes[static_cast<std::size_t>(id)];
        n.FDensity = e.FDensity;
        if (m.FS_Seepage_Mode == 2) n.FluidContent = e.CWidthIni * e.FDensity * n.NodeVolume;
    }
}

// The selection is a predicate on the element, so box, group, cylinder, plane and joint selections
// share one loop. A selection that matches nothing still returns 0; -1 means only that the model
// is not configured.
template <class Select>
int Set_Props(double density, double bulk, double k, double w, Select select) {
    if (!Configured()) return -1;
    FracSeepageModel& m = Frac_Model();
    for (FracSeepageElem& e : m.Elems) {
        if (!select(e)) continue;
        e.FDensity = density;
        e.FBulk = bulk;
        e.KCoeff = e.KCoeffIni = k;
        // The initial, current and last widths are set together, so the element starts without an
        // aperture change left over from earlier values.
        e.CWidthIni = e.CWidth = e.CWidthLast = w;
        // The viscosity is not an input here: it is solved from k = w * w / (12 * DynaVisc) so
        // that later aperture changes can recompute the permeability. With w = 0.0012 and k =
        // 0.00012 it is 1.44e-6 / 1.44e-3 = 0.001. k divides and is expected to be above 0.
        e.DynaVisc = w * w / (k * 12.0);
        for (int32_t id : e.NodeID) {
            FracSeepageNode& n = m.Nodes[static_cast<std::size_t>(id)];
            n.FDensity = density;
            if (m.FS_Seepage_Mode == 2) n.FluidContent = density * w * n.NodeVolume;
        }
    }
    return 0;
}

}  // namespace

void Frac_Set_Aperture(FracSeepageElem& e, double w, bool& warned) {
    // The widths change whether or not a viscosity is known; only the permeability depends on it.
    e.CWidthIni = e.CWidth = e.CWidthLast = w;
    if (e.DynaVisc > 0.0) {
        // KCoeffIni has to move together with CWidthIni, because the mechanical coupling scales
        // KCoeffIni by the square of width over CWidthIni. With a viscosity of 0.001, a width of
        // 0.0012 gives 0.00012 and twice that width gives 0.00048, four times as much.
        e.KCoeff = e.KCoeffIni = w * w / (e.DynaVisc * 12.0);
    } else if (!warned) {
        // The flag belongs to the caller and is shared by its whole loop, so a run over many
        // elements shows one message instead of one for each element.
        warned = true;
        Kernel_InfoBox(
            "Warning! An aperture is set on fracture seepage elements without a viscosity \"DynaVisc\" above "
            "0; "
            "their \"KCoeff\" is kept.");
    }
}

namespace {

// This list and the branches of Set_Single must name the same properties. Set_Single ignores a
// name it does not know, so a name added here alone would be accepted and have no effect.
bool Known_Single(const char* name) {
    for (const char* k : {"FDensity", "FBulk", "KCoeff", "CWidth", "DynaVisc", "Strength"})
        if (Is(name, k)) return true;
    return false;
}

// One named property; "CWidth" without a positive viscosity keeps the permeability.
void Set_Single(FracSeepageElem& e, const char* name, double v, bool& keptOnce) {
    if (Is(name, "FDensity")) {
        e.FDensity = v;
    } else if (Is(name, "FBulk")) {
        e.FBulk = v;
    } else if (Is(name, "KCoeff")) {
        e.KCoeff = e.KCoeffIni = v;
        // The width is held and the viscosity absorbs the change, so that width, permeability and
        // viscosity still satisfy the cubic-law relation. A later "CWidth" or "DynaVisc" call
        // starts from that relation. v divides here and in the "DynaVisc" branch.
        e.DynaVisc = e.CWidthIni * e.CWidthIni / (v * 12.0);
    } else if (Is(name, "CWidth")) {
        Frac_Set_Aperture(e, v, keptOnce);
    } else if (Is(name, "DynaVisc")) {
        e.DynaVisc = v;
        e.KCoeff = e.KCoeffIni = e.CWidthIni * e.CWidthIni / (v * 12.0);
    } else if (Is(name, "Strength")) {
        e.Strength = v;
    }
    // Nodes carry their own density and, in mode 2, a mass that depends on width, so these two
    // names must reach them. After "CWidth" the nodes also receive the element's present density.
    // The other names touch the element alone.
    if (Is(name, "FDensity") || Is(name, "CWidth")) Copy_Density_To_Nodes(e);
}

// The name is examined at the first selected element, before anything is written. A bad name
// therefore changes nothing, and with an empty selection it returns 0 without a message.
template <class Select>
int Set_Single_Props(const char* name, double v, Select select) {
    if (!Configured()) return -1;
    // Both flags live for one call: checked spares the name test after the first hit, and kept
    // limits the viscosity warning to one.
    bool checked = false, kept = false;
    for (FracSeepageElem& e : Frac_Model().Elems) {
        if (!select(e)) continue;
        if (!checked) {
            if (!Known_Single(name)) {
                Kernel_MessageBox(tovrix::FormatC(
                    "The prop name \"%s\" for fracture seepage model isn't allowed.", name ? name : ""));
                return -1;
            }
            checked = true;
        }
        Set_Single(e, name, v, kept);
    }
    return 0;
}

// ---- Conditions ----

constexpr const char* Condition_Type_Text =
    "Only pressure \"pp\", boundary flux \"flux\", point source \"source\" can be fixed, now the name is "
    "\"%s\"\n";
constexpr const char* Initial_Type_Text =
    "Initialization operation of fracture seepage model can only initialize node pressure \"pp\" and node "
    "saturation \"sat\", now the type is \"%s\"\n";

// The text must contain exactly one %s, which receives the type, or an empty string for null. The
// fixed -1 lets a caller refuse and return in one statement.
int Refuse_Type(const char* text, const char* type) {
    Kernel_MessageBox(tovrix::FormatC(text, type ? type : ""));
    return -1;
}

// Whatever is not "pp" is handled as a source, so the caller has to validate the type first.
void Apply_To_Node(FracSeepageNode& n, const char* type, double v, const double* grad) {
    const double value = With_Gradient(v, grad, n.Coord);
    if (Is(type, "pp")) {
        n.IfFixPP = true;
        // Negative pressures are cut to 0: v = 100 with a gradient of -10 along z gives -50 at z =
        // 15 and is stored as 0. FracP is set along with the fixed value, so code reading
        // pressures before the next pressure pass already sees it.
        n.FixedPP = n.FracP = value < 0.0 ? 0.0 : value;
    } else {
        n.SourceBound = value;
        // A node with fixed pressure takes FixedPP in the pressure pass whatever flows in, so the
        // fixing must be released for the source to act on the pressure.
        n.IfFixPP = false;
    }
}

void Flux_To_Node(FracSeepageNode& n, const FracSeepageElem& e, double v, const double* grad) {
    // The flux is evaluated at the node, multiplied by the element's Volume and split evenly over
    // its nodes. A flux of 2 on an element of Volume 3 with three nodes gives 2 * 3 / 3 = 2 for
    // each.
    n.FluxBound = With_Gradient(v, grad, n.Coord) * e.Volume / static_cast<double>(e.NodeID.size());
    n.IfFixPP = false;
}

bool Condition_Type(const char* type) {
    return Is(type, "pp") || Is(type, "flux") || Is(type, "source");
}

// Conditions in a point region: the type is examined first.
int Apply_In_Region(const char* type, double v, const double* grad, const Region& r) {
    if (!Configured()) return -1;
    if (!Condition_Type(type)) return Refuse_Type(Condition_Type_Text, type);
    FracSeepageModel& m = Frac_Model();
    // Flux needs an element's Volume, so it selects by element centroid, while pressure and source
    // select by node coordinate. A node outside the region thus receives flux when its element's
    // centroid lies inside, and a node inside receives none when the centroid lies outside.
    if (Is(type, "flux")) {
        for (const FracSeepageElem& e : m.Elems)
            if (r.Inside(e.Centroid))
                for (int32_t id : e.NodeID) Flux_To_Node(m.Nodes[static_cast<std::size_t>(id)], e, v, grad);
        return 0;
    }
    for (FracSeepageNode& n : m.Nodes)
        if (r.Inside(n.Coord)) Apply_To_Node(n, type, v, grad);
    return 0;
}

// Sets a starting value only: the fixing flag is left as it is, so a free node moves away from
// this pressure as the steps run.
void Initial_To_Node(FracSeepageNode& n, const char* type, double v, const double* grad) {
    const double value = With_Gradient(v, grad, n.Coord);
    if (Is(type, "pp"))
        n.FracP = value < 0.0 ? 0.0 : value;
    else
        Frac_Set_Node_Sat(n, value);
}

int Initial_In_Region(const char* type, double v, const double* grad, const Region& r) {
    if (!Configured()) return -1;
    FracSeepageModel& m = Frac_Model();
    for (FracSeepageNode& n : m.Nodes) {
        if (!r.Inside(n.Coord)) continue;
        // The type is tested on the first node inside the region, ahead of any write. A region
        // without nodes returns 0 even for an unknown type, unlike Apply_In_Region, which tests it
        // beforehand.
        if (!Is(type, "pp") && !Is(type, "sat")) return Refuse_Type(Initial_Type_Text, type);
        Initial_To_Node(n, type, v, grad);
    }
    return 0;
}

// ---- Time-table conditions ----

int Add_Dyna_Bound(int32_t kind, std::vector<double>& times, std::vector<double>& values, const double* grad,
                   std::vector<int32_t> nodes, std::vector<int32_t> elems) {
    // This comes after the caller has gathered its lists, which only reads the model, so a refusal
    // here still leaves the model unchanged.
    if (!Configured()) return -1;
    if (kind < 1 || kind > 3) {
        Kernel_MessageBox(
            tovrix::FormatC("Only pressure (itype = 1), boundary flux (itype = 2), point source (itype = 3) "
                            "can be fixed, now the "
                            "type is %d\n",
                            kind));
        return -1;
    }
    // Times and values are paired by index, so the lengths must agree, and a table needs at least
    // two points. The times are stored in the order given, without sorting.
    if (times.size() != values.size() || times.size() < 2) {
        Kernel_MessageBox(
            "Error! Dynamic bound values is less than 2, or each value doesn't contain two components (time, "
            "value).");
        return -1;
    }
    FracSeepageModel& m = Frac_Model();
    FluidDynaBound b;
    b.BoundType = kind;
    std::copy_n(grad, 3, b.Grad);
    for (std::size_t i = 0; i < times.size(); ++i) b.TimeTable.push_back({times[i], values[i]});
    b.NodeList = std::move(nodes);
    b.ElemList = std::move(elems);
    m.DynaBoundList.push_back(std::move(b));
    // Returns the length of the list after the append, which is the one-based position of the new
    // condition: the first one gives 1. Success is thus always positive and differs from the -1 of
    // a refusal.
    return static_cast<int>(m.DynaBoundList.size());
}

template <class Point>
int Dyna_In_Region(int32_t kind, std::vector<double>& t, std::vector<double>& v, const double* grad,
                   Point inside) {
    const FracSeepageModel& m = Frac_Model();
    std::vector<int32_t> nodes, elems;
    // CalDynaBound reads ElemList for kind 2 and NodeList for kinds 1 and 3, so only the matching
    // list is filled. An invalid kind collects nodes too, but Add_Dyna_Bound then refuses it.
    if (kind == 2) {
        for (std::size_t e = 0; e < m.Elems.size(); ++e)
            if (inside(m.Elems[e].Centroid)) elems.push_back(static_cast<int32_t>(e));
    } else {
        for (std::size_t n = 0; n < m.Nodes.size(); ++n)
            if (inside(m.Nodes[n].Coord)) nodes.push_back(static_cast<int32_t>(n));
    }
    return Add_Dyna_Bound(kind, t, v, grad, std::move(nodes), std::move(elems));
}

}  // namespace

extern "C" {

int FracSeepageSetPropByCoord(double density, double bulk, double k, double w, const double* x,
                              const double* y, const double* z) {
    const Region r = Box_Region(x, y, z);
    return Set_Props(density, bulk, k, w, [&](const FracSeepageElem& e) { return r.Takes(e); });
}
int FracSeepageSetPropByGroup(double density, double bulk, double k, double w, int groupLow, int groupUp) {
    const Region r = Group_Region(groupLow, groupUp);
    return Set_Props(density, bulk, k, w, [&](const FracSeepageElem& e) { return r.Takes(e); });
}
int FracSeepageSetPropByCylinder(double density, double bulk, double k, double w, double x0, double y0,
                                 double z0, double x1, double y1, double z1, double r1, double r2) {
    const Region r = Cylinder_Region(x0, y0, z0, x1, y1, z1, r1, r2);
    return Set_Props(density, bulk, k, w, [&](const FracSeepageElem& e) { return r.Takes(e); });
}
int FracSeepageSetPropByPlane(double density, double bulk, double k, double w, const double* normal,
                              const double* origin, double tol) {
    const Region r = Plane_Region(normal, origin, tol);
    return Set_Props(density, bulk, k, w, [&](const FracSeepageElem& e) { return r.Takes(e); });
}
// The bounds are friction angles in degrees, both inclusive, compared with the mean over the
// element's first face. An element whose face has no springs is never selected.
int FracSeepageSetPropByInterFri(double density, double bulk, double k, double w, double low, double up) {
    return Set_Props(density, bulk, k, w, [&](const FracSeepageElem& e) {
        double f;
        return Joint_Measure(e, false, &f) && f >= low && f <= up;
    });
}
int FracSeepageSetPropByInterCoh(double density, double bulk, double k, double w, double low, double up) {
    return Set_Props(density, bulk, k, w, [&](const FracSeepageElem& e) {
        double c;
        return Joint_Measure(e, true, &c) && c >= low && c <= up;
    });
}

int FracSeepageSetSinglePropByCoord(const char* name, double v, double x0, double x1, double y0, double y1,
                                    double z0, double z1) {
    // The arguments come as pairs for each axis, x0 x1 y0 y1 z0 z1, and not as two corner points
    // one after the other.
    const double x[2] = {x0, x1}, y[2] = {y0, y1}, z[2] = {z0, z1};
    const Region r = Box_Region(x, y, z);
    return Set_Single_Props(name, v, [&](const FracSeepageElem& e) { return r.Takes(e); });
}
int FracSeepageSetSinglePropByGroup(const char* name, double v, int groupLow, int groupUp) {
    const Region r = Group_Region(groupLow, groupUp);
    return Set_Single_Props(name, v, [&](const FracSeepageElem& e) { return r.Takes(e); });
}
int FracSeepageSetSinglePropByFriction(const char* name, double v, double low, double up) {
    return Set_Single_Props(name, v, [&](const FracSeepageElem& e) {
        double f;
        return Joint_Measure(e, false, &f) && f >= low && f <= up;
    });
}
int FracSeepageSetSinglePropBySat(const char* name, double v, double low, double up) {
    const FracSeepageModel& m = Frac_Model();
    return Set_Single_Props(name, v, [&](const FracSeepageElem& e) {
        // Without this test an element with no nodes would divide 0 by 0. The saturations read
        // below are not written by Set_Single, so changing one element cannot alter the selection
        // of the next.
        if (e.NodeID.empty()) return false;
        double s = 0.0;
        for (int32_t id : e.NodeID) s += m.Nodes[static_cast<std::size_t>(id)].Sat;
        s /= static_cast<double>(e.NodeID.size());
        return s >= low && s <= up;
    });
}

// Width stays and permeability follows the new viscosity, as with the single property "DynaVisc".
// Nodes need no update because neither density nor width changes. visc divides and is expected to
// be above 0.
int FracSeepageSetDynaVisc(double visc, const double* x, const double* y, const double* z) {
    if (!Configured()) return -1;
    const Region r = Box_Region(x, y, z);
    for (FracSeepageElem& e : Frac_Model().Elems) {
        if (!r.Takes(e)) continue;
        e.DynaVisc = visc;
        e.KCoeff = e.KCoeffIni = e.CWidthIni * e.CWidthIni / (visc * 12.0);
    }
    return 0;
}

int FracSeepageRandomizeWidthByGroup(const char* distribution, double p1, double p2, int group, int indiFlag,
                                     int shapeFlag) {
    // An unsupported name calls the generator just for its message; the drawn number is dropped,
    // and no aperture is touched.
    if (!Is(distribution, "uniform") && !Is(distribution, "normal") && !Is(distribution, "weibull")) {
        random_value_generator(distribution ? distribution : "", p1, p2);  // its own message
        return 0;
    }
    Kernel_Srand_From_Clock();
    FracSeepageModel& m = Frac_Model();
    bool failed = false;
    // Redraws until the value lies between 0 and 1e40, so a normal distribution reaching below 0
    // is cut off there instead of yielding negative widths. NaN fails both comparisons and is
    // redrawn as well. After 1000 misses failed is set, which ends the outer loops.
    auto Draw = [&](double* h) {
        for (int tries = 0; tries < 1000; ++tries) {
            const double v = random_value_generator(distribution, p1, p2);
            if (v >= 0.0 && v <= 1e40) {
                *h = v;
                return true;
            }
        }
        failed = true;
        return false;
    };
    bool kept = false;
    auto Give = [&kept](FracSeepageElem& e, double a) { Frac_Set_Aperture(e, a, kept); };
    // With indiFlag 1 each element of the group gets its own draw; otherwise a whole crack shares
    // one draw.
    if (indiFlag == 1) {
        for (FracSeepageElem& e : m.Elems) {
            double h;
            if (e.Group == group && Draw(&h)) Give(e, h);
            if (failed) break;
        }
    } else {
        for (const std::vector<int32_t>& crack : m.IndiCracks) {
            // A crack belongs to the group of its first element; the others are not checked. The
            // empty test must stay first, as it protects crack[0].
            if (crack.empty() || m.Elems[static_cast<std::size_t>(crack[0])].Group != group) continue;
            double h;
            if (!Draw(&h)) break;
            double c[3] = {};
            for (int32_t e : crack)
                for (int i = 0; i < 3; ++i)
                    c[i] +=
                        m.Elems[static_cast<std::size_t>(e)].Centroid[i] / static_cast<double>(crack.size());
            // R is the distance from the crack's centre, an unweighted mean of element centroids,
            // to the farthest centroid. It is the length over which the cone shape below falls to
            // 0.
            double R = 0.0;
            for (int32_t e : crack)
                R = std::max(R, Distance3(c, m.Elems[static_cast<std::size_t>(e)].Centroid));
            for (int32_t e : crack) {
                FracSeepageElem& el = m.Elems[static_cast<std::size_t>(e)];
                // Shape 1 gives the whole crack the drawn height h. Otherwise the aperture is a
                // cone: with h = 0.002 and R = 4, an element at distance 1 gets 0.0015 and the
                // farthest gets 0. A crack of one element has R = 0 and gets 0, which also avoids
                // dividing by R.
                if (shapeFlag == 1)
                    Give(el, h);
                else
                    Give(el, R > 0.0 ? h * std::clamp(1.0 - Distance3(c, el.Centroid) / R, 0.0, 1.0) : 0.0);
            }
        }
    }
    // Reported after the loops, so elements and cracks served before the failure keep their new
    // apertures.
    if (failed)
        Kernel_MessageBox(
            tovrix::FormatC("Error! The distribution \"%s\" gave no aperture between 0 and 1e40 in 1000 "
                            "draws; the rest of the "
                            "elements keep their apertures.",
                            distribution));
    return 0;
}

int FracSeepageApplyConditionByCoord(const char* type, double v, const double* grad, const double* x,
                                     const double* y, const double* z) {
    return Apply_In_Region(type, v, grad, Box_Region(x, y, z));
}
int FracSeepageApplyConditionByCylinder(const char* type, double v, const double* grad, double x0, double y0,
                                        double z0, double x1, double y1, double z1, double r1, double r2) {
    return Apply_In_Region(type, v, grad, Cylinder_Region(x0, y0, z0, x1, y1, z1, r1, r2));
}
int FracSeepageApplyConditionByPlane(const char* type, double v, const double* grad, const double* normal,
                                     const double* origin, double tol) {
    return Apply_In_Region(type, v, grad, Plane_Region(normal, origin, tol));
}
int FracSeepageApplyConditionByGroup(const char* type, double v, const double* grad, int groupLow,
                                     int groupUp) {
    if (!Configured()) return -1;
    FracSeepageModel& m = Frac_Model();
    for (const FracSeepageElem& e : m.Elems) {
        if (e.Group < groupLow || e.Group > groupUp) continue;
        // The type is tested only once an element of the range is met, so an empty range returns 0
        // for an unknown type. The nodes set below may also belong to elements outside the range.
        if (!Condition_Type(type)) return Refuse_Type(Condition_Type_Text, type);
        for (int32_t id : e.NodeID) {
            FracSeepageNode& n = m.Nodes[static_cast<std::size_t>(id)];
            if (Is(type, "flux"))
                Flux_To_Node(n, e, v, grad);
            else
                Apply_To_Node(n, type, v, grad);
        }
    }
    return 0;
}

int FracSeepageInitialConditionByCoord(const char* type, double v, const double* grad, const double* x,
                                       const double* y, const double* z) {
    return Initial_In_Region(type, v, grad, Box_Region(x, y, z));
}
int FracSeepageInitialConditionByCylinder(const char* type, double v, const double* grad, double x0,
                                          double y0, double z0, double x1, double y1, double z1, double r1,
                                          double r2) {
    return Initial_In_Region(type, v, grad, Cylinder_Region(x0, y0, z0, x1, y1, z1, r1, r2));
}
int FracSeepageInitialConditionByPlane(const char* type, double v, const double* grad, const double* normal,
                                       const double* origin, double tol) {
    return Initial_In_Region(type, v, grad, Plane_Region(normal, origin, tol));
}
int FracSeepageInitalConditionByGroup(const char* type, double v, const double* grad, int groupLow,
                                      int groupUp) {
    if (!Configured()) return -1;
    FracSeepageModel& m = Frac_Model();
    for (const FracSeepageElem& e : m.Elems) {
        if (e.Group < groupLow || e.Group > groupUp) continue;
        if (!Is(type, "pp") && !Is(type, "sat")) return Refuse_Type(Initial_Type_Text, type);
        for (int32_t id : e.NodeID) Initial_To_Node(m.Nodes[static_cast<std::size_t>(id)], type, v, grad);
    }
    return 0;
}

}  // extern "C"

int FracSeepageApplyDynaConditionByCoord(int32_t kind, std::vector<double> times, std::vector<double> values,
                                         const double grad[3], const double x[2], const double y[2],
                                         const double z[2]) {
    const Region r = Box_Region(x, y, z);
    return Dyna_In_Region(kind, times, values, grad, [&](const double* p) { return r.Inside(p); });
}

int FracSeepageApplyDynaConditionByCylinder(int32_t kind, std::vector<double> times,
                                            std::vector<double> values, const double grad[3], double r1,
                                            double r2, const double p1[3], const double p2[3]) {
    const Region r = Cylinder_Region(p1[0], p1[1], p1[2], p2[0], p2[1], p2[2], r1, r2);
    return Dyna_In_Region(kind, times, values, grad, [&](const double* p) { return r.Inside(p); });
}

int FracSeepageApplyDynaConditionBySphere(int32_t kind, std::vector<double> times, std::vector<double> values,
                                          const double grad[3], double r1, double r2,
                                          const double centre[3]) {
    // Region has no sphere kind, so the shell test is handed over directly; Dyna_In_Region takes
    // any callable that accepts a point.
    return Dyna_In_Region(kind, times, values, grad,
                          [&](const double* p) { return conditions::In_Sphere_Shell(p, centre, r1, r2); });
}

int FracSeepageApplyDynaConditionByGroup(int32_t kind, std::vector<double> times, std::vector<double> values,
                                         const double grad[3], int groupLow, int groupUp) {
    const FracSeepageModel& m = Frac_Model();
    std::vector<int32_t> nodes, elems;
    // Marking the nodes first lists each one once, in rising order. Without it a node shared by
    // two elements would appear twice, and CalDynaBound would subtract its point source twice.
    std::vector<char> taken(m.Nodes.size(), 0);
    for (std::size_t e = 0; e < m.Elems.size(); ++e) {
        const FracSeepageElem& el = m.Elems[e];
        if (el.Group < groupLow || el.Group > groupUp) continue;
        elems.push_back(static_cast<int32_t>(e));
        for (int32_t id : el.NodeID) taken[static_cast<std::size_t>(id)] = 1;
    }
    if (kind == 2) {
        std::vector<int32_t>().swap(nodes);
    } else {
        elems.clear();
        for (std::size_t n = 0; n < taken.size(); ++n)
            if (taken[n]) nodes.push_back(static_cast<int32_t>(n));
    }
    return Add_Dyna_Bound(kind, times, values, grad, std::move(nodes), std::move(elems));
}

bool Frac_Segment_Crosses_Elem(const FracSeepageModel& m, const FracSeepageElem& el, const double* p1,
                               const double* p2, bool strict, int32_t* node) {
    // Hands out a pointer to the coordinates inside the model's node array, so the nodes must not
    // be resized while it is in use.
    auto P = [&](std::size_t j) { return m.Nodes[static_cast<std::size_t>(el.NodeID[j])].Coord; };
    if (el.NodeID.size() == 2) {
        double d[3], s[3], n[3], t[3];
        for (int i = 0; i < 3; ++i) d[i] = P(0)[i] - P(1)[i], s[i] = p1[i] - p2[i];
        Normalize3(d);
        Normalize3(s);
        // Directions closer than about 2.6 degrees count as parallel. Their cross product is near
        // zero, so the normal n taken from it below would be unreliable.
        if (std::fabs(Dot3(d, s)) >= 0.999) return false;
        Cross3(d, s, n);
        Normalize3(n);
        const double off[3] = {P(0)[0] - p1[0], P(0)[1] - p1[1], P(0)[2] - p1[2]};
        // The component along n is the shortest distance between the two infinite lines. Beyond
        // the tolerance they do not share a plane, and the two-dimensional test below would report
        // a crossing that does not exist in space.
        if (std::fabs(Dot3(n, off)) > Contact_Detect_Tol) return false;
        Cross3(n, d, t);
        Normalize3(t);
        // The rows d, t and n form an orthonormal frame, so the first two components of the
        // transformed points are coordinates within the common plane.
        const double M[9] = {d[0], d[1], d[2], t[0], t[1], t[2], n[0], n[1], n[2]};
        double a0[3], a1[3], b0[3], b1[3], x[2], wp[2], wq[2];
        Mat3_Mul_Vec(M, P(0), a0);
        Mat3_Mul_Vec(M, P(1), a1);
        Mat3_Mul_Vec(M, p1, b0);
        Mat3_Mul_Vec(M, p2, b1);
        if (!Segment_Intersect_2D(a0, a1, b0, b1, x, wp, wq)) return false;
        *node = el.NodeID[wp[0] > wp[1] ? 0 : 1];
        return true;
    }
    const std::size_t k = el.NodeID.size();
    // The array holds four points of three coordinates and weights holds four entries, so this
    // branch is for elements of three or four nodes.
    double face[12] = {};
    for (std::size_t j = 0; j < k; ++j) std::copy_n(P(j), 3, face + 3 * j);
    double frame[9], ends[2], weights[4], distance;
    int crossing = 0;
    if (!Segment_Face_Intersect(p1, p2, static_cast<int>(k), face, p1, Contact_Detect_Tol, frame, ends,
                                weights, &distance, &crossing) ||
        crossing != 1)
        return false;
    // The node with the largest weight stands for the crossing point; on a tie the lower index
    // stays. The output is written only on the paths that return true.
    std::size_t best = 0;
    for (std::size_t j = 1; j < k; ++j)
        if (weights[j] > weights[best]) best = j;
    *node = el.NodeID[best];
    return true;
}

int FracSeepageApplyDynaConditionByHole(int32_t kind, std::vector<double> times, std::vector<double> values,
                                        const double grad[3], const double p1[3], const double p2[3]) {
    const FracSeepageModel& m = Frac_Model();
    // Each crack has its own slot, so the threads write without locking and the targets come out
    // in crack order whatever the thread count. -1 marks a crack that the segment does not cross.
    std::vector<int32_t> hit(m.IndiCracks.size(), -1);
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(m.IndiCracks.size()), kelmor::Team_Medium_Items))
    for (std::size_t c = 0; c < m.IndiCracks.size(); ++c)
        for (int32_t e : m.IndiCracks[c]) {
            int32_t node = -1;
            if (Frac_Segment_Crosses_Elem(m, m.Elems[static_cast<std::size_t>(e)], p1, p2, true, &node)) {
                // Stores an element for kind 2 and a node otherwise, matching the list filled
                // below. The search stops at the first crossed element, so a crack contributes at
                // most one target.
                hit[c] = kind == 2 ? e : node;
                break;
            }
        }
    std::vector<int32_t> targets;
    for (int32_t t : hit)
        if (t >= 0) targets.push_back(t);
    if (kind == 2) return Add_Dyna_Bound(kind, times, values, grad, {}, std::move(targets));
    return Add_Dyna_Bound(kind, times, values, grad, std::move(targets), {});
}

extern "C" int FracSeepageAdjustWidthToInputValue(double averWidth, const double* p1, const double* p2) {
    FracSeepageModel& m = Frac_Model();
    double sum = 0.0;
    int hits = 0;
    for (const std::vector<int32_t>& crack : m.IndiCracks)
        for (int32_t e : crack) {
            int32_t node = -1;
            if (Frac_Segment_Crosses_Elem(m, m.Elems[static_cast<std::size_t>(e)], p1, p2, true, &node)) {
                sum += m.Elems[static_cast<std::size_t>(e)].CWidth;
                ++hits;
                break;
            }
        }
    // Summed aperture per unit length of the line: three crossed cracks of width 0.001 on a line
    // of length 10 give 0.0003. An averWidth of 0.0006 then makes the ratio 2.
    const double mean = sum / Distance3(p1, p2);
    // Stops before any write when no crack is crossed. The negated form also catches the NaN from
    // 0 / 0 when the two end points coincide.
    if (!(mean > 0.0)) return 0;
    const double ratio = averWidth / mean;
    bool kept = false;  // an element without a positive viscosity keeps its KCoeff, as elsewhere
    // The ratio is applied to each element of the model, not just to those on the line, so the
    // proportions between the initial widths are preserved.
    for (FracSeepageElem& e : m.Elems) Frac_Set_Aperture(e, e.CWidthIni * ratio, kept);
    Set_String_To_Host(
        tovrix::FormatC("Adjusting aperture of fracture, TotalFrac: %d\tInputAverWidth: %5.5e\tAverWidth: "
                        "%5.5e\tAdjustingRatio: "
                        "%5.5e\n",
                        hits, averWidth, mean, ratio));
    return 0;
}
