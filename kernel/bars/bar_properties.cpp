// Bar properties, sections, group, type, model and Landau source; fixities, forces, moments,
// gravity and pre-tension of bar nodes; the switch of host elements.
#include <cmath>

#include "kernel/bars/bar_host.h"
#include "kernel/bars/bars.h"
#include "kernel/blocks/node_motion.h"
#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/physical_constants.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "kernel/setup/material_tables.h"
#include "platform/numbers.h"

namespace {

// Both ends count, and a reversed range (lo above hi) holds nothing, so a command given one
// changes no bar.
bool In(int32_t v, int32_t lo, int32_t hi) {
    return v >= lo && v <= hi;
}

// The faces of a box belong to it. A NaN coordinate fails both comparisons and so lies in no box.
bool In(const double v, const double r[2]) {
    return v >= r[0] && v <= r[1];
}

int32_t Live_Bars() {
    return BarCount < static_cast<int32_t>(BarList.size()) ? BarCount : static_cast<int32_t>(BarList.size());
}

// Calls f(bar, segment position) for segments in the 1-based segment range of bars in the id range.
template <class F>
void For_Segments(const int32_t ids[2], const int32_t segs[2], F f) {
    // The bar is chosen by its BarID, but f gets its position b in BarList, which is what the
    // callers index with. Segment positions are 0-based: the range 1 to 3 gives k = 0, 1, 2, and a
    // range that runs past the last segment is simply cut off. The callback must not add or remove
    // bars, because the reference to the current bar is held across the calls.
    for (int32_t b = 0; b < Live_Bars(); ++b) {
        BarElement& bar = BarList[static_cast<std::size_t>(b)];
        if (!In(bar.BarID, ids[0], ids[1])) continue;
        for (int32_t k = 0; k < bar.TotalSeg; ++k)
            if (In(k + 1, segs[0], segs[1])) f(b, k);
    }
}

// Calls f(node) for nodes in the 1-based node range of bars in the id range.
template <class F>
void For_Nodes(const int32_t ids[2], const int32_t nodes[2], F f) {
    // Same selection as For_Segments, but f gets the node itself. A node range of 1 to 1 reaches
    // the first node of each chosen bar.
    for (int32_t b = 0; b < Live_Bars(); ++b) {
        BarElement& bar = BarList[static_cast<std::size_t>(b)];
        if (!In(bar.BarID, ids[0], ids[1])) continue;
        for (int32_t k = 0; k < bar.TotalNode; ++k)
            if (In(k + 1, nodes[0], nodes[1])) f(bar.Nodes[static_cast<std::size_t>(k)]);
    }
}

// Calls f(node) for the nodes whose current coordinates (Coord, not Coord0) lie in the box,
// whatever the ID, group or model of their bar.
template <class F>
void For_Nodes_In_Box(const double x[2], const double y[2], const double z[2], F f) {
    for (int32_t b = 0; b < Live_Bars(); ++b)
        for (BarNode& node : BarList[static_cast<std::size_t>(b)].Nodes)
            if (In(node.Coord[0], x) && In(node.Coord[1], y) && In(node.Coord[2], z)) f(node);
}

bool Props_Valid(const double v[11]) {
    // The test is written as !(v >= 0) rather than v < 0 so that a NaN is refused as well. The
    // message counts values from 1, as the user does: v[3] is reported as value 4.
    for (int i = 0; i < 11; ++i)
        if (!(v[i] >= 0.0)) {
            Kernel_MessageBox(tovrix::FormatC(
                Kernel_Tr(
                    "Error!\n Bar properties: value %d should be greater than or equal to 0, now it is %f\n",
                    "错误!\n 杆件性质施加，第%d个量应该大于等于0，现在的值为%f\n"),
                i + 1, v[i]));
            return false;
        }
    // Beyond the sign: a bar needs mass and stiffness, a Poisson's ratio below 0.5 and a grout
    // friction angle below 90 degrees.
    const char* what = nullptr;
    // The chain stops at the first rule broken, so one message names one value. The negated
    // comparisons refuse NaN here too. The Poisson and friction limits are strict: exactly 0.5 or
    // 90 is refused.
    if (!(v[1] > 0.0))
        what = "the density (value 2) should be larger than 0";
    else if (!(v[2] > 0.0))
        what = "Young's modulus (value 3) should be larger than 0";
    else if (!(v[3] < 0.5))
        what = "Poisson's ratio (value 4) should be below 0.5";
    else if (!(v[7] < 90.0))
        what = "the grout friction angle (value 8) should be below 90 degrees";
    if (what) {
        Kernel_MessageBox(tovrix::FormatC("Error! Bar properties: %s. Nothing was changed.\n", what));
        return false;
    }
    return true;
}

// Stores the eleven values in the order Props_Valid numbers them. The first is a diameter, turned
// into the area of a circle: 0.02 gives about 0.000314. The values must have passed Props_Valid,
// since nothing is tested here.
void Set_Props(int32_t b, int32_t k, const double v[11]) {
    BarSegment& s = BarList[static_cast<std::size_t>(b)].Segments[static_cast<std::size_t>(k)];
    s.SectionArea = Pi * v[0] * v[0] / 4.0;
    s.Density = v[1];
    s.Young = v[2];
    s.Poisson = v[3];
    s.Tension = v[4];
    s.Compression = v[5];
    s.GrCohesion = v[6];
    s.GrFrictionAngle = v[7];
    s.GrStiffness = v[8];
    s.LocalDamp = v[9];
    s.StiffDamp = v[10];
    // Has to come last: it derives mass, stiffness and virtual mass from the fields just written.
    Bar_Segment_Mass_Stiffness(b, k);
}

// Adds m to the mass and v to the virtual mass of a node and of its junction nodes.
void Add_Node_Shares(BarNode& node, double m, double v) {
    // The shares may be negative, which is how an old contribution is taken off again. Nodes
    // joined at a junction each carry the sum of the whole junction: if two bars meet there with
    // end segments of mass 4 and 6, and each node lists the other, both nodes hold 2 + 3 = 5. Only
    // the direct list is followed, so it has to name every other node of the junction.
    node.Mass += m;
    node.VMass += v;
    for (const BarJunction& j : node.JunctionNodes) {
        BarNode& other = BarList[static_cast<std::size_t>(j.Bar)].Nodes[static_cast<std::size_t>(j.Node)];
        other.Mass += m;
        other.VMass += v;
    }
}

// A property or model command that reaches no bar says so: nothing was changed.
void Say_If_No_Bar(long count) {
    // The count is of segments for property commands and of bars for model commands. An empty
    // selection is a warning only; the callers still return 0.
    if (count > 0) return;
    Message_Buffer += Kernel_Tr(
        "Warning! No bar segment lies where the bar property or model is set: no bar was changed. Set it "
        "after "
        "the bars are made.\r\n",
        "警告! 设置杆件参数或模型的范围内没有杆件单元：未修改任何杆件。请在生成杆件之后设置。\r\n");
    Flush_Message_To_Host();
}

int Set_Model(const char* word, bool byGroup, int32_t lo, int32_t hi) {
    Bar_Host_Changed = true;
    const int32_t code = Bar_Model_Code(word);
    // A negative code marks an unknown word. It is refused before the loop, so no bar has its
    // model changed, and a null word is shown as empty text in the message.
    if (code < 0) {
        Kernel_MessageBox(tovrix::FormatC(
            Kernel_Tr("Wrong bar model! The models are: none, linear, failure; now it is %s !\n",
                      "杆件模型设置错误! 目前包含的模型包括：none、linear、failure，现在为%s !\n"),
            word ? word : ""));
        return -1;
    }
    long count = 0;
    for (int32_t b = 0; b < Live_Bars(); ++b) {
        BarElement& bar = BarList[static_cast<std::size_t>(b)];
        // One range serves both commands: it is compared with the group or with the BarID, as
        // byGroup says.
        if (In(byGroup ? bar.Group : bar.BarID, lo, hi)) {
            bar.Model = code;
            ++count;
        }
    }
    Say_If_No_Bar(count);
    return 0;
}

}  // namespace

// Fills the second moments of area and the squared radii of gyration (inertia per unit mass) of a
// segment. Index 2 is the bar axis, 0 and 1 are the transverse axes. SectionArea, Length and Width
// must be set before.
void Bar_Section_Properties(BarSegment& s) {
    const double A = s.SectionArea, L = s.Length;
    // Two widths of -1 mark a round section, whose radius follows from the area: r * r = A / Pi.
    // The formulas are the usual circle ones written in A; with r = 1, A is Pi, the bending value
    // Pi / 4, the polar value Pi / 2 and the axial rotary value 0.5.
    if (s.Width[0] == -1.0 && s.Width[1] == -1.0) {
        s.MomIneArea[0] = s.MomIneArea[1] = A * A / (4.0 * Pi);
        s.MomIneArea[2] = A * A / (2.0 * Pi);
        s.MomIneRota[0] = s.MomIneRota[1] = (3.0 * A / Pi + L * L) / 12.0;
        s.MomIneRota[2] = A / (2.0 * Pi);
        return;
    }
    const double a = s.Width[0], c = s.Width[1];
    // Sorting the widths keeps the ratio r at 1 or more, so the torsion factor below does not
    // depend on which width was given first.
    const double b = std::max(a, c), t = std::min(a, c), r = b / t;
    s.MomIneArea[0] = c * a * a * a / 12.0;
    s.MomIneArea[1] = a * c * c * c / 12.0;
    // A fitted curve for the torsion constant k * b * t^3 of a rectangle: k is about 0.141 for a
    // square, 0.229 for sides 2 to 1, and levels off near 0.318 for a thin strip.
    const double k =
        0.11828 * (1.0 - std::exp(-r / 3.28991)) - 0.12847 + 0.32841 * (1.0 - std::exp(-r / 0.76898));
    s.MomIneArea[2] = k * b * t * t * t;
    s.MomIneRota[0] = (c * c + L * L) / 12.0;
    s.MomIneRota[1] = (a * a + L * L) / 12.0;
    s.MomIneRota[2] = (a * a + c * c) / 12.0;
}

// Recomputes one segment and replaces its share in the two end nodes, leaving the shares of
// neighbouring segments alone. Calling it again with unchanged properties leaves the node sums as
// they were, apart from rounding.
void Bar_Segment_Mass_Stiffness(int32_t b, int32_t k) {
    BarElement& bar = BarList[static_cast<std::size_t>(b)];
    BarSegment& s = bar.Segments[static_cast<std::size_t>(k)];
    BarNode& n0 = bar.Nodes[static_cast<std::size_t>(k)];
    BarNode& n1 = bar.Nodes[static_cast<std::size_t>(k) + 1];
    // The old shares go first, while Mass and VMass still hold what the nodes were given last
    // time. Overwriting either field before this point, or changing it elsewhere without the
    // nodes, would leave a remainder in the sums. Junction nodes are reduced too, so they must
    // already carry this share.
    Add_Node_Shares(n0, -s.Mass / 2, -s.VMass / 2);
    Add_Node_Shares(n1, -s.Mass / 2, -s.VMass / 2);
    const double A = s.SectionArea, E = s.Young, L = s.Length;
    const double G = E / (2.0 * (s.Poisson + 1.0));
    // A cable keeps a thousandth of its shear stiffness. With E = 200, Poisson's ratio 0.25, A = 1
    // and L = 2, G is 80, the axial stiffness 100 and the shear stiffness 40, or 0.04 for a cable.
    // Type is read at this moment, so it has to be set before this call for the factor to count. L
    // must not be zero.
    const double shearFactor = bar.Type == Bar_Cable ? 0.001 : 1.0;
    s.Stiffness[0] = s.Stiffness[1] = A * G / L * shearFactor;
    s.Stiffness[2] = A * E / L;
    s.Mass = A * s.Density * L;
    // The virtual mass is the largest of the stiffnesses acting on the segment, starting from the
    // axial one; the pile and grout terms can only raise it.
    double v = s.Stiffness[2];
    if (bar.Type == Bar_Pile) {
        Bar_Section_Properties(s);
        // For Poisson's ratios from 0 to below 0.5, G is at least a third of E, so for a pile five
        // times the shear stiffness exceeds the axial one: 200 against 100 in the numbers above.
        v = std::max(v, 5.0 * s.Stiffness[0]);
    }
    // The grout acts on the outer surface. Without positive widths, as with the -1 marks, the
    // perimeter is that of a circle of the same area.
    const double perimeter =
        s.Width[0] > 0.0 && s.Width[1] > 0.0 ? 2.0 * (s.Width[0] + s.Width[1]) : 2.0 * Pi * std::sqrt(A / Pi);
    v = std::max(v, perimeter * L * s.GrStiffness);
    s.VMass = v;
    // Half goes to each end. The same amounts stay in s.Mass and s.VMass, which the next call
    // relies on to take them off.
    Add_Node_Shares(n0, s.Mass / 2, v / 2);
    Add_Node_Shares(n1, s.Mass / 2, v / 2);
}

int Anchor_Prop_Set(const double v[11], const int32_t ids[2], const int32_t segs[2]) {
    // Checked before the first write, so a refused set leaves every segment as it was.
    if (!Props_Valid(v)) return -1;
    long count = 0;
    For_Segments(ids, segs, [&](int32_t b, int32_t k) {
        Set_Props(b, k, v);
        ++count;
    });
    Say_If_No_Bar(count);
    return 0;
}

int Anchor_Prop_Set(const double v[11], int32_t lowGroup, int32_t highGroup) {
    if (!Props_Valid(v)) return -1;
    long count = 0;
    for (int32_t b = 0; b < Live_Bars(); ++b) {
        const BarElement& bar = BarList[static_cast<std::size_t>(b)];
        if (!In(bar.Group, lowGroup, highGroup)) continue;
        for (int32_t k = 0; k < bar.TotalSeg; ++k) Set_Props(b, k, v);
        // Adding the segment count, not 1, lets a selection of bars without segments still bring
        // the warning.
        count += bar.TotalSeg;
    }
    Say_If_No_Bar(count);
    return 0;
}

int Anchor_Prop_Set(const double v[11], const double x[2], const double y[2], const double z[2]) {
    if (!Props_Valid(v)) return -1;
    long count = 0;
    for (int32_t b = 0; b < Live_Bars(); ++b) {
        const BarElement& bar = BarList[static_cast<std::size_t>(b)];
        for (int32_t k = 0; k < bar.TotalSeg; ++k) {
            const double* p0 = bar.Nodes[static_cast<std::size_t>(k)].Coord;
            const double* p1 = bar.Nodes[static_cast<std::size_t>(k) + 1].Coord;
            // A segment is chosen by its midpoint. One that runs from x = 0 to x = 4 is set by a
            // box from 1 to 3 though both its nodes lie outside.
            if (In((p0[0] + p1[0]) / 2, x) && In((p0[1] + p1[1]) / 2, y) && In((p0[2] + p1[2]) / 2, z)) {
                Set_Props(b, k, v);
                ++count;
            }
        }
    }
    Say_If_No_Bar(count);
    return 0;
}

extern "C" int Anchor_Set_Length_Width(double w1, double w2, const int32_t ids[2], const int32_t segs[2]) {
    if (!(w1 > 0.0) || !(w2 > 0.0)) {
        Kernel_MessageBox(
            Kernel_Tr("For a rectangular bar section, both widths of the section should be greater than 0, "
                      "please check!",
                      "杆件为矩形截面时，截面两个方向的宽度值应该大于0，请检查!"));
        return -1;
    }
    For_Segments(ids, segs, [&](int32_t b, int32_t k) {
        BarSegment& s = BarList[static_cast<std::size_t>(b)].Segments[static_cast<std::size_t>(k)];
        // Widths and area are written before the section call, which reads them; positive widths
        // lead it into the rectangular branch. Widths 2 and 3 give an area of 6 and bending values
        // of 2 and 4.5.
        s.Width[0] = w1;
        s.Width[1] = w2;
        s.SectionArea = w1 * w2;
        Bar_Section_Properties(s);
    });
    return 0;
}

extern "C" int Set_Anchor_Group(int32_t group, int32_t firstId, int32_t lastId) {
    bool any = false;
    for (int32_t b = 0; b < Live_Bars(); ++b) {
        BarElement& bar = BarList[static_cast<std::size_t>(b)];
        if (In(bar.BarID, firstId, lastId)) {
            bar.Group = group;
            any = true;
        }
    }
    // The host is told once after the loop, and not at all when no bar matched.
    if (any) kelmor::Call_Hook<kelmor::Hook::Set_Group_To_Host>();
    return 0;
}

extern "C" int Set_Anchor_Type(int32_t type, int32_t lowGroup, int32_t highGroup) {
    for (int32_t b = 0; b < Live_Bars(); ++b) {
        BarElement& bar = BarList[static_cast<std::size_t>(b)];
        if (In(bar.Group, lowGroup, highGroup)) {
            bar.Type = type;
            bar.SourceWarned = 0;
        }
    }
    return 0;
}

extern "C" int Set_Anchor_Model(const char* model, int32_t firstId, int32_t lastId) {
    return Set_Model(model, false, firstId, lastId);
}

extern "C" int Set_Anchor_Model_ByGroup(const char* model, int32_t lowGroup, int32_t highGroup) {
    return Set_Model(model, true, lowGroup, highGroup);
}

extern "C" int Anchor_Bind_LangDaoProp(int32_t source, int32_t firstId, int32_t lastId) {
    // Sources are numbered from 0, so a table of three takes 0 to 2. The size is cast to a signed
    // number before 1 is subtracted: an empty table gives -1 and refuses every source, where an
    // unsigned size would wrap to a huge limit.
    if (source < 0 || source > static_cast<int32_t>(LandauSource_Table.size()) - 1) {
        Kernel_MessageBox(
            Kernel_Tr("Error!\nThe Landau explosive material number of the bar blast-hole model is larger "
                      "than the largest material number in the library; nothing is applied!!\n",
                      "错误!\n杆件炮孔模型的朗道爆源材料号大于了模型库中的最大材料号，本次施加取消!!\n"));
        return -1;
    }
    for (int32_t b = 0; b < Live_Bars(); ++b) {
        BarElement& bar = BarList[static_cast<std::size_t>(b)];
        if (In(bar.BarID, firstId, lastId)) {
            bar.LandauMatNo = source;
            bar.SourceWarned = 0;
        }
    }
    return 0;
}

namespace {

// Overwrites all three axes, so a flag of 0 releases an axis fixed earlier.
void Fix_Velocity(BarNode& n, const uint8_t flags[3], const double vel[3]) {
    for (int j = 0; j < 3; ++j) {
        n.IfFixVel[j] = flags[j];
        n.FixedVel[j] = vel[j];
    }
}

}  // namespace

extern "C" int Anchor_fix_by_coord(const uint8_t flags[3], const double vel[3], const double x[2],
                                   const double y[2], const double z[2]) {
    For_Nodes_In_Box(x, y, z, [&](BarNode& n) { Fix_Velocity(n, flags, vel); });
    return 0;
}

extern "C" int Anchor_fix_by_id(const uint8_t flags[3], const double vel[3], const int32_t ids[2],
                                const int32_t nodes[2]) {
    For_Nodes(ids, nodes, [&](BarNode& n) { Fix_Velocity(n, flags, vel); });
    return 0;
}

extern "C" int Anchor_fix_rotate(const uint8_t flags[3], const double vel[3], const int32_t ids[2],
                                 const int32_t nodes[2]) {
    For_Nodes(ids, nodes, [&](BarNode& n) {
        for (int j = 0; j < 3; ++j) {
            n.IfFixRotaVel[j] = flags[j];
            n.FixedRotaVel[j] = vel[j];
        }
    });
    return 0;
}

int Anchor_apply_force(const double force[3], const double x[2], const double y[2], const double z[2]) {
    For_Nodes_In_Box(x, y, z, [&](BarNode& n) {
        for (int j = 0; j < 3; ++j) {
            n.IfApplyForce[j] = 1;
            // Forces add up over calls: 10 applied twice gives 20. To lower a force, apply a
            // negative one.
            n.AppliedForce[j] += force[j];
        }
    });
    return 0;
}

int Anchor_apply_force(const double force[3], const int32_t ids[2], const int32_t nodes[2]) {
    long count = 0;
    For_Nodes(ids, nodes, [&](BarNode& n) {
        ++count;
        for (int j = 0; j < 3; ++j) {
            n.IfApplyForce[j] = 1;
            n.AppliedForce[j] += force[j];
        }
    });
    // An ID or node range that holds no bar node (no bar made yet, or other IDs) changes nothing.
    if (count == 0) {
        Message_Buffer += Kernel_Tr(
            "Warning! No bar node lies in the ID and node ranges of the force: no node was changed. Apply it "
            "after the bars are made.\r\n",
            "警告! 施加力的杆件编号和节点编号范围内没有杆件节点：未修改任何节点。请在生成杆件之后施加。\r\n");
        Flush_Message_To_Host();
    }
    return 0;
}

extern "C" int Anchor_apply_moment(const double moment[3], const int32_t ids[2], const int32_t nodes[2]) {
    For_Nodes(ids, nodes, [&](BarNode& n) {
        for (int j = 0; j < 3; ++j) {
            // All three axes are flagged even where the component is zero; moments accumulate as
            // forces do.
            n.IfApplyMoment[j] = 1;
            n.AppliedMoment[j] += moment[j];
        }
    });
    return 0;
}

extern "C" int Anchor_Gravity(const double g[3]) {
    for (int32_t b = 0; b < Live_Bars(); ++b)
        for (BarNode& n : BarList[static_cast<std::size_t>(b)].Nodes)
            for (int j = 0; j < 3; ++j) {
                n.IfApplyForce[j] = 1;
                // Gravity replaces the applied force instead of adding to it, and uses the node
                // mass of this moment. Set properties first, then gravity, then other forces: with
                // mass 2 and g = -10 the node gets -20, and a later force of 5 makes -15, while a
                // force applied before is lost.
                n.AppliedForce[j] = g[j] * n.Mass;
            }
    return 0;
}

extern "C" int Anchor_pre_tension(double force, const int32_t ids[2], const int32_t nodes[2]) {
    // The value replaces the former one, and 0 removes it. A node with a non-zero pre-tension is
    // passed over when nodes look for their particles.
    For_Nodes(ids, nodes, [&](BarNode& n) { n.PreTension = force; });
    return 0;
}

extern "C" int Bar_Set_Host_Elem_Model(int32_t model, int32_t firstId, int32_t lastId) {
    for (int32_t b = 0; b < Live_Bars(); ++b) {
        BarElement& bar = BarList[static_cast<std::size_t>(b)];
        if (!In(bar.BarID, firstId, lastId)) continue;
        // Nodes without a host element are skipped. An element that holds several nodes is passed
        // on once for each of them.
        for (BarNode& n : bar.Nodes)
            if (BlockElement* e = Bar_Host_Element(n.RelaElem)) Elem_Add_Mass_And_Gravity_To_Nodes(model, e);
    }
    return 0;
}
