/*
 * Writes elements, springs, line samples and blast statistics of the model as text, and saves and
 * restores material values as a raw binary file. The table exports share one path: a public
 * function supplies a selector, and Export_Elements or Export_Springs walks the global list, drops
 * inactive records before asking the selector and writes one row per hit. The line export finds
 * the element at each sample point and blends its nodal values. The snapshot has no header or ids,
 * so writing, size check and reading must walk the same lists with the same filters and field
 * order.
 */
#include "kernel/output/data_exports.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/contacts/contact_laws.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/core/accepted_names.h"
#include "kernel/core/geometry_tests.h"
#include "kernel/core/host_output.h"
#include "kernel/core/named_tables.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "kernel/output/monitors.h"
#include "kernel/output/output_files.h"
#include "platform/input_file.h"
#include "platform/numbers.h"

// The snapshot moves doubles between memory and file byte for byte, with no swapping on either
// side.
static_assert(std::endian::native == std::endian::little, "the snapshot file is little-endian");

namespace {

// ---- Element and interface tables ----

double Clamp01(double v) {
    return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
}

// Six integer columns and fourteen real ones, in the order Write_Element_Row prints them; a column
// added here needs its value at the same place there.
void Write_Element_Header(std::FILE* f) {
    Out(f, "%s%s%s", "块体序号\t块体模型号\t块体组号\t块体状态破坏\t块体某面是否有节理\t块体是否为刚墙模型\t",
        "块体体积\t块体体心X\t块体体心Y\t块体体心Z\t弹性模量\t密度\t泊松比\t",
        "粘聚力\t抗拉强度\t内摩擦角\t剪胀角\t拉伸损伤因子\t剪切损伤因子\t联合损伤因子\n");
}

void Write_Element_Row(std::FILE* f, const BlockElement* e) {
    // Becomes 1 as soon as one face has IfFree set.
    int joint = 0;
    for (int32_t k = 0; k < e->TotalFace; ++k)
        if (e->Faces[k].IfFree) joint = 1;
    const double c = e->Cohesion, c0 = e->MatCold().Cohesion0, t = e->Tension, t0 = e->MatCold().Tension0;
    // Damage is the lost share of the initial strength, held to 0 to 1 so that a strength above
    // its initial value reads as no damage. An initial strength of zero reads as fully damaged,
    // which also avoids the division.
    const double tensionDamage = t0 > 0.0 ? Clamp01(1.0 - t / t0) : 1.0;
    const double shearDamage = c0 > 0.0 ? Clamp01(1.0 - c / c0) : 1.0;
    // The remaining shares are multiplied: half the cohesion and 0.8 of the tension left give 1 -
    // 0.5 * 0.8 = 0.6.
    const double combined = c0 > 0.0 && t0 > 0.0 ? Clamp01(1.0 - (c / c0) * (t / t0)) : 1.0;
    Out(f, "%d\t%d\t%d\t%d\t%d\t%d\t", e->Id, e->Model, e->Group, e->State, joint, e->IfRigid ? 1 : 0);
    const double values[14] = {
        e->Volume, e->Centroid[0],   e->Centroid[1],   e->Centroid[2], e->Young,    e->Density, e->Poisson, c,
        t,         e->FrictionAngle, e->DilationAngle, tensionDamage,  shearDamage, combined};
    for (int i = 0; i < 14; ++i) Out(f, i < 13 ? "%15.6e\t" : "%15.6e\n", values[i]);
}

void Report_Created(const char* path) {
    Set_String_To_Host(tovrix::FormatC("File  %s  is created successfully.", path));
}

// select sees live elements only, so it need not test IfUsed. The success message waits for Close,
// because buffered output can still fail at that point.
template <class Select>
void Export_Elements(const char* path, Select select) {
    OutputFile out(path, "w");
    if (!out) return;
    Write_Element_Header(out.get());
    for (const BlockElement* e = Elem_List.first; e; e = e->Next)
        if (e->IfUsed == 1 && select(e)) Write_Element_Row(out.get(), e);
    if (out.Close() == 0) Report_Created(path);
}

// Five integer columns, thirteen real ones, then the break marker and the two damage factors,
// matching Write_Spring_Row field by field.
void Write_Spring_Header(std::FILE* f) {
    Out(f,
        "弹簧序号\t母块体组号\t目标块体组号\t弹簧历史破坏标记\t弹簧当前破坏标记\tX坐标\tY坐标\tZ坐标\t黏聚力"
        "\t抗拉强度\t内摩擦系"
        "数\t弹簧面积\t切向位移1\t切向位移2\t法向位移\t切向应力1\t切向应力2\t法向应力\t历史破坏情况\t拉伸损伤"
        "量\t剪切损伤量\n");
}

// Needs a spring with a node; Export_Springs filters for that before calling.
void Write_Spring_Row(std::FILE* f, const ContactSpring* s) {
    const double area = Spring_Area_Value(s);
    // The stress columns tell two cases apart: -1 means that the spring has no target element, 0
    // that it has one but no stress could be formed. Spring_Local_Stresses leaves its output
    // untouched when it returns false, so the -1 has to be replaced here.
    double stress[3] = {-1.0, -1.0, -1.0};
    if (s->TargetElem && !Spring_Local_Stresses(s, stress)) stress[0] = stress[1] = stress[2] = 0.0;
    double tensionDamage, shearDamage;
    Spring_Damage_Factors(s, tensionDamage, shearDamage);
    Out(f, "%d\t%d\t%d\t%d\t%d\t", s->Id, s->Elem ? s->Elem->Group : -1,
        s->TargetElem ? s->TargetElem->Group : -1, s->BrokenTypeInit, s->BrokenTypeNow);
    const double values[13] = {s->Node->Coord()[0],
                               s->Node->Coord()[1],
                               s->Node->Coord()[2],
                               s->Cohesion,
                               s->Tension,
                               s->Friction,
                               area,
                               s->ShearDisp1,
                               s->ShearDisp2,
                               s->NormalDisp,
                               stress[0],
                               stress[1],
                               stress[2]};
    for (double v : values) Out(f, "%15.6e\t", v);
    Out(f, "%d\t", s->BrokenIter);
    Out(f, "%15.6e\t%15.6e\n", tensionDamage, shearDamage);
}

// The node test comes before select, so selectors may read s->Node without a check; TargetElem and
// Elem may still be null and are theirs to test.
template <class Select>
void Export_Springs(const char* path, Select select) {
    OutputFile out(path, "w");
    if (!out) return;
    Write_Spring_Header(out.get());
    for (const ContactSpring* s = Spring_List.first; s; s = s->Next)
        if (s->Active == 1 && s->Node && select(s)) Write_Spring_Row(out.get(), s);
    if (out.Close() == 0) Report_Created(path);
}

// Falls back to the origin for a missing element, a bad local index or a null node, so the edge
// report can print three numbers in each case. The zero array is static because its address is
// returned.
const double* Node_Coord_Of(const BlockElement* e, int32_t local) {
    static const double zero[3] = {0.0, 0.0, 0.0};
    return e && local >= 0 && local < e->TotalVertex && e->Nodes[local] ? e->Nodes[local]->Coord() : zero;
}

// ---- Line data ----

// The first live element with a model in the cells around p that holds p, or has it on a face.
const BlockElement* Find_Element_At(const double p[3]) {
    // Depends on BlockCellGrid holding the elements by cell. A point on a face between two
    // elements goes to the one met first in cell order, so the result there follows the grid and
    // not a geometric rule.
    int32_t lo[3], hi[3];
    if (!BlockCellGrid_Search_Range(p, lo, hi)) return nullptr;
    for (int32_t ix = lo[0]; ix <= hi[0]; ++ix)
        for (int32_t iy = lo[1]; iy <= hi[1]; ++iy)
            for (int32_t iz = lo[2]; iz <= hi[2]; ++iz)
                for (const BlockElement* e : CellGrid_GetCell(&BlockCellGrid, ix, iy, iz).Elems) {
                    if (e->IfUsed != 1 || e->Model == 0) continue;
                    if (Elem_Contains_Point(e, p)) return e;
                    for (int32_t k = 0; k < e->TotalFace; ++k) {
                        const ElemFace& face = e->Faces[k];
                        // The tolerance of 1e-4 is an absolute length in model units. It catches
                        // points on the boundary that the containment test turns down through
                        // rounding; the projection test then keeps out points that are near the
                        // plane but beside the face.
                        if (Point_Plane_Distance(p, face.Centroid(), face.Normal()) <= 1e-4 &&
                            Elem_Face_Contains_Projection(e, k, p))
                            return e;
                    }
                }
    return nullptr;
}

// Weights of the element's nodes at p: each face by its inverse distance, within the face by
// its own shape.
void Node_Weights_At(const BlockElement* e, const double p[3], double* weights) {
    // The array must have room for TotalVertex values; it is cleared here, so callers may reuse a
    // buffer.
    std::fill(weights, weights + e->TotalVertex, 0.0);
    double inverseSum = 0.0;
    std::vector<double> inverse(static_cast<std::size_t>(e->TotalFace));
    for (int32_t k = 0; k < e->TotalFace; ++k) {
        const ElemFace& face = e->Faces[k];
        // The floor keeps the inverse finite for a point on a face. Its 1e20 then outweighs the
        // other faces, so the point takes practically all its value from that face's nodes.
        const double d = std::max(Point_Plane_Distance(p, face.Centroid(), face.Normal()), 1e-20);
        inverse[k] = 1.0 / d;
        inverseSum += inverse[k];
    }
    for (int32_t k = 0; k < e->TotalFace; ++k) {
        const ElemFace& face = e->Faces[k];
        // Shares of the faces add up to 1. Distances 0.1 and 0.3 give inverses 10 and 3.33, hence
        // shares 0.75 and 0.25.
        const double w = inverse[k] / inverseSum;
        // The in-face weights at p's projection onto the face's plane: area coordinates of an
        // off-plane point would carry its distance into the sub-triangles.
        const double* n = face.Normal();
        double q[3];
        // The offset along the normal is a true distance only for a normal of unit length, which
        // the projection in the next lines relies on.
        const double off = Dot3(n, p) - Dot3(n, face.Centroid());
        for (int j = 0; j < 3; ++j) q[j] = p[j] - off * n[j];
        double inFace[4] = {};
        switch (face.NodeCount) {
            case 3:
                Triangle_Area_Coords(e->Nodes[face.Nodes[0]]->Coord(), e->Nodes[face.Nodes[1]]->Coord(),
                                     e->Nodes[face.Nodes[2]]->Coord(), q, inFace);
                break;
            case 4:
                Elem_QuadFace_Weights(e, k, q, inFace);
                break;
            case 2:
                Elem_EdgeFace_Weights(e, k, q, inFace);
                break;
            default:
                continue;
        }
        // face.Nodes holds local node numbers, so a node common to several faces collects a part
        // from each of them.
        for (int32_t m = 0; m < face.NodeCount; ++m) weights[face.Nodes[m]] += w * inFace[m];
    }
}

// Pore and heat names are accepted only while their configuration switch is on; after that the
// name must still be a block monitor keyword.
bool Is_Line_Quantity(const std::string& name) {
    if (Is_Pore_Monitor_Keyword(name) && !Config_PoreSeepage) return false;
    if (Is_Heat_Monitor_Keyword(name) && !Config_Heat) return false;
    return Is_Block_Monitor_Keyword(name);
}

// ---- Secondary blast ----

struct GroupDamage {
    // Sums over the springs of one group, weighted by area; dividing by total turns the other
    // three into means.
    double total = 0.0, broken = 0.0, damage = 0.0, opening = 0.0;
};

int Write_Secondary_Blast() {
    // Groups 1 to 4 index the array directly and slot 0 stays unused; the filter below keeps other
    // group numbers from reaching past the end.
    GroupDamage groups[5];
    for (const BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1 || e->Model == 0 || e->Group < 1 || e->Group > 4) continue;
        GroupDamage& g = groups[e->Group];
        for (int32_t k = 0; k < e->TotalFace; ++k) {
            const ElemFace& face = e->Faces[k];
            if (!face.Springs()[0]) continue;
            for (int32_t m = 0; m < face.NodeCount; ++m) {
                const ContactSpring* s = face.Springs()[m];
                if (!s) continue;
                // The same half of the node area by which Spring_Local_Stresses divides the force.
                const double w = Spring_Area_Value(s) / 2.0;
                g.total += w;
                // Only springs with a crack iteration add to the broken area and the opening, yet
                // the opening is later divided by the total area, so it is a mean over the whole
                // surface and not over the cracks.
                if (s->CrackIter > 0) {
                    g.broken += w;
                    g.opening += w * s->NormalDisp;
                }
                // Both initial strengths must be positive before they serve as divisors. Cohesion
                // at half and tension at 0.8 of the start add 0.6 of the spring's weight.
                if (s->CohesionInit > 0.0 && s->TensionInit > 0.0)
                    g.damage += w * (1.0 - (s->Cohesion / s->CohesionInit) * (s->Tension / s->TensionInit));
            }
        }
    }
    const std::string path = Result_File_Path("SecondaryBlastData.dat");
    OutputFile out(path, "w");
    if (!out) return -1;
    std::FILE* f = out.get();
    const char* row = "%15.10e\t%15.10e\t%15.10e\t%15.10e\n";
    // Each call writes one line with the groups in descending order, 4 first. The four lines are
    // broken area, broken share, mean damage and mean opening; a group without springs gives
    // zeros.
    auto line = [&](auto value) {
        Out(f, row, value(groups[4]), value(groups[3]), value(groups[2]), value(groups[1]));
    };
    line([](const GroupDamage& g) { return g.broken; });
    line([](const GroupDamage& g) { return g.total > 0.0 ? g.broken / g.total : 0.0; });
    line([](const GroupDamage& g) { return g.total > 0.0 ? g.damage / g.total : g.damage; });
    line([](const GroupDamage& g) { return g.total > 0.0 ? g.opening / g.total : g.opening; });
    // The first monitor's history sets the number of rows for all of them.
    const std::size_t rows = MonitorTable.empty() ? 0 : MonitorTable.front().History.size();
    Out(f, "%d\t%d\n", static_cast<int>(MonitorTable.size()), static_cast<int>(rows));
    for (std::size_t i = 0; i < rows; ++i) {
        // A monitor with a shorter history writes 0 past its end.
        for (const MonitorPoint& m : MonitorTable)
            Out(f, "%15.10e\t", i < m.History.size() ? m.History[i] : 0.0);
        Out(f, "\n");
    }
    return out.Close();
}

// ---- Material snapshot ----

constexpr std::size_t Snapshot_Element_Values = 20;
// Must equal the number of pointers Spring_Fields lists, just as the constant above must match
// Material_Fields; the size check and both loops over the file depend on them.
constexpr std::size_t Snapshot_Spring_Values = 5;

// Shared by the size count, the writer and the reader. A different filter in one of them would
// shift every value that follows.
bool In_Snapshot(const BlockElement* e) {
    return e->IfUsed == 1 && e->IfQuietBound == 0;
}

// The element's material block in its field order, as pointers into the record.
void Material_Fields(BlockElement* e, double* fields[Snapshot_Element_Values]) {
    // This order is the file layout of an element. Swapping two entries would leave the length
    // unchanged, so an older file would pass the size check and load into the wrong fields.
    // Handing out pointers lets one list serve both writing and reading.
    double* order[Snapshot_Element_Values] = {&e->Young,
                                              &e->Poisson,
                                              &e->Density,
                                              &e->Cohesion,
                                              &e->FrictionAngle,
                                              &e->DilationAngle,
                                              &e->Tension,
                                              &e->Bulk,
                                              &e->Shear,
                                              &e->MatCold().Tension0,
                                              &e->MatCold().Cohesion0,
                                              &e->MatCold().FrictionAngle0,
                                              &e->MatCold().DilationAngle0,
                                              &e->MatCold().Bulk0,
                                              &e->MatCold().Shear0,
                                              &e->RayleighDampK,
                                              &e->RayleighDampM,
                                              &e->MatCold().KCoeff[0],
                                              &e->MatCold().KCoeff[1],
                                              &e->MatCold().KCoeff[2]};
    std::copy_n(order, Snapshot_Element_Values, fields);
}

// The layout of one spring in the file, under the same rule as Material_Fields.
void Spring_Fields(ContactSpring* s, double* fields[Snapshot_Spring_Values]) {
    double* order[Snapshot_Spring_Values] = {&s->Kn, &s->Ks, &s->Friction, &s->Cohesion, &s->Tension};
    std::copy_n(order, Snapshot_Spring_Values, fields);
}

// Elements take 160 bytes and springs 40, so ten elements and four springs make 1760. The count
// comes from the model as it stands now, which is why a change in live elements or active springs
// after writing makes the file unreadable.
uint64_t Snapshot_Bytes() {
    uint64_t bytes = 0;
    for (const BlockElement* e = Elem_List.first; e; e = e->Next)
        if (In_Snapshot(e)) bytes += 8 * Snapshot_Element_Values;
    for (const ContactSpring* s = Spring_List.first; s; s = s->Next)
        if (s->Active == 1) bytes += 8 * Snapshot_Spring_Values;
    return bytes;
}

}  // namespace

// A spring without a node area counts as area 0, which the callers must expect before dividing.
double Spring_Area_Value(const ContactSpring* s) {
    return s->NodeArea ? *s->NodeArea : 0.0;
}

// Returns false without touching out when the spring is not in contact or its target face index is
// out of range. Otherwise out holds the components in the target face's frame, printed as two
// shear values and the normal one.
bool Spring_Local_Stresses(const ContactSpring* s, double out[3]) {
    if (s->InContact != 1 || !s->TargetElem || s->TargetFace < 0 || s->TargetFace >= s->TargetElem->TotalFace)
        return false;
    // Force is turned from global axes into the target face's frame first; the steps after it work
    // on local components.
    Mat3_Mul_Vec(&s->TargetElem->Faces[s->TargetFace].Frame()[0][0], s->Force, out);
    if (s->Model == Interface_HydroSupport) {
        // HydroSupport counts from 1, so 1 reads entry 0 of the table. An index outside the table
        // leaves the component without the added PreP.
        const int32_t k = s->HydroSupport;
        if (k >= 1 && static_cast<std::size_t>(k) <= HydroSupportMat.size())
            out[2] += HydroSupportMat[k - 1].PreP;
        return true;
    }
    // A force component of 10 on a node area of 4 gives 10 / 2 = 5. With area 0 the result is zero
    // instead of a division by zero, and the call still succeeds.
    const double area = Spring_Area_Value(s);
    for (int i = 0; i < 3; ++i) out[i] = area != 0.0 ? out[i] / (area / 2.0) : 0.0;
    return true;
}

void Spring_Damage_Factors(const ContactSpring* s, double& tension, double& shear) {
    // With the JSSDM option on and a record present, the damage comes from its integrity values
    // and the strength ratios are not used.
    if (Config_JSSDM && s->Jssdm) {
        tension = 1.0 - s->Jssdm->NormalIntegrity;
        shear = 1.0 - s->Jssdm->ShearIntegrity;
        return;
    }
    // An initial strength of zero reports full damage, as in the element table.
    tension = s->TensionInit > 0.0 ? 1.0 - s->Tension / s->TensionInit : 1.0;
    shear = s->CohesionInit > 0.0 ? 1.0 - s->Cohesion / s->CohesionInit : 1.0;
}

// Even-odd rule: each edge crossed to the right of the point flips the state. For the unit square
// and the point (0.5, 0.5), the edge at x = 1 flips it once and the edge at x = 0 lies to the
// left, so the point is inside. Fewer than three points enclose nothing.
bool Point_In_Polygon_2D(const double* xs, const double* ys, std::size_t count, double x, double y) {
    if (count < 3) return false;
    bool inside = false;
    // j trails i and starts at the last point, so the polygon is closed without repeating its
    // first point.
    for (std::size_t i = 0, j = count - 1; i < count; j = i++) {
        const double xi = xs[i], yi = ys[i], xj = xs[j], yj = ys[j];
        // On the edge (collinear and within its box): inside.
        const double cross = (xj - xi) * (y - yi) - (yj - yi) * (x - xi);
        if (cross == 0.0 && x >= std::min(xi, xj) && x <= std::max(xi, xj) && y >= std::min(yi, yj) &&
            y <= std::max(yi, yj))
            return true;
        // Edges crossing the horizontal ray to +x, each end counted on one side only.
        if ((yi > y) != (yj > y)) {
            const double xCross = xi + (y - yi) * (xj - xi) / (yj - yi);
            if (x < xCross) inside = !inside;
        }
    }
    return inside;
}

extern "C" {

void print_block_data_group(int32_t low, int32_t high, const char* path) {
    Export_Elements(path, [&](const BlockElement* e) { return e->Group >= low && e->Group <= high; });
}

// Selects by centroid, bounds included, so an element may reach out of the box and still be
// listed.
void print_block_data_coord_range(const double x[2], const double y[2], const double z[2], const char* path) {
    Export_Elements(path, [&](const BlockElement* e) {
        const double* c = e->Centroid;
        return c[0] >= x[0] && c[0] <= x[1] && c[1] >= y[0] && c[1] <= y[1] && c[2] >= z[0] && c[2] <= z[1];
    });
}

// A readable report rather than a table. The number at its head is Total_Spring_Num, while
// inactive springs and those without a node are skipped below, so fewer entries than that may
// follow.
void print_spring_information(const char* path) {
    OutputFile out(path, "w");
    if (!out) return;
    std::FILE* f = out.get();
    Out(f, "弹簧的总个数为 %d\n\n", Total_Spring_Num);
    for (const ContactSpring* s = Spring_List.first; s; s = s->Next) {
        if (s->Active != 1 || !s->Node) continue;
        Out(f, "\n弹簧序号:  %d   弹簧所在块体编号:  %d  弹簧所在面号: %d\n", s->Id,
            s->Elem ? s->Elem->Id : 0, s->Face);
        Out(f, "弹簧对应节点序号: %d\t 弹簧对应节点的坐标为: %15.6e\t%15.6e\t%15.6e\n", s->Node->Id,
            s->Node->Coord()[0], s->Node->Coord()[1], s->Node->Coord()[2]);
        Out(f, "弹簧潜在接触块体编号:  ");
        for (const BlockElement* c : s->Candidates) Out(f, " %d\t ", c ? c->Id : 0);
        Out(f, "\n");
        // The face index is checked together with the contact state because the next line uses it
        // to index Faces; a spring that fails any of these is reported as having no contact block.
        if (s->InContact == 1 && s->TargetElem && s->TargetFace >= 0 &&
            s->TargetFace < s->TargetElem->TotalFace) {
            const double* n = s->TargetElem->Faces[s->TargetFace].Normal();
            Out(f, "弹簧目前的接触块体是: %d , 目前的接触面是: %d\n", s->TargetElem->Id, s->TargetFace);
            Out(f, "弹簧目前的接触面法向是: %5.5e\t%5.5e\t%5.5e\n", n[0], n[1], n[2]);
            Out(f, "插值系数: %15.6e\t%15.6e\t%15.6e\t%15.6e\n ", s->Weights[0], s->Weights[1], s->Weights[2],
                s->Weights[3]);
        } else {
            Out(f, "此弹簧没有接触块体!\n");
        }
    }
    if (If_Cal_EE_Contact == 1) {
        // Edge springs are numbered by their place in the array, from 1, and the contacts of each
        // one start again from 1.
        int k = 0;
        for (const EdgeSpring& edge : EdgeSpringArray) {
            ++k;
            const ContactSpring* a = edge.SpringA;
            const ContactSpring* b = edge.SpringB;
            static const double zero[3] = {0.0, 0.0, 0.0};
            const double* pa = a && a->Node ? a->Node->Coord() : zero;
            const double* pb = b && b->Node ? b->Node->Coord() : zero;
            Out(f, "棱弹簧序号%d\n", k);
            Out(f, "棱弹簧母块体序号%d\n", a && a->Elem ? a->Elem->Id : 0);
            Out(f, "棱弹簧母节点1坐标:%15.6e\t%15.6e\t%15.6e\n", pa[0], pa[1], pa[2]);
            Out(f, "棱弹簧母节点2坐标:%15.6e\t%15.6e\t%15.6e\n", pb[0], pb[1], pb[2]);
            Out(f, "棱弹簧存在的总接触数:%d\n", static_cast<int>(edge.EdgeContacts.size()));
            int m = 0;
            for (const EdgeContact& c : edge.EdgeContacts) {
                ++m;
                const double* ta = Node_Coord_Of(c.TargetElem, c.TargetNodeA);
                const double* tb = Node_Coord_Of(c.TargetElem, c.TargetNodeB);
                Out(f, "棱弹簧第%d个接触\n", m);
                Out(f, "棱弹簧目标块体序号：%d\t目标面号%d\n", c.TargetElem ? c.TargetElem->Id : 0,
                    c.TargetFace);
                Out(f, "棱弹簧目标棱节点1坐标：%15.6e\t%15.6e\t%15.6e\n", ta[0], ta[1], ta[2]);
                Out(f, "棱弹簧目标棱节点2坐标：%15.6e\t%15.6e\t%15.6e\n", tb[0], tb[1], tb[2]);
                // The nine frame values are printed as three lines of three.
                Out(f, "棱弹簧局部坐标系：\n%15.6e\t%15.6e\t%15.6e\n", c.Frame[0], c.Frame[1], c.Frame[2]);
                Out(f, "%15.6e\t%15.6e\t%15.6e\n", c.Frame[3], c.Frame[4], c.Frame[5]);
                Out(f, "%15.6e\t%15.6e\t%15.6e\n", c.Frame[6], c.Frame[7], c.Frame[8]);
                Out(f, "母棱插值系数%15.6e\t%15.6e\n", c.WeightA, c.WeightB);
                Out(f, "子棱插值系数%15.6e\t%15.6e\n", c.TargetWeightA, c.TargetWeightB);
            }
        }
    }
    if (out.Close() == 0) Report_Created(path);
}

// Samples n points from p1 to p2, both ends included, and appends one row for each point that lies
// in an element.
void Export_Line_Data_To_File(const char* name, const double p1[3], const double p2[3], int32_t n) {
    const std::string quantity = name ? name : "";
    // The name is checked before the file is opened, so a refused name leaves earlier data as it
    // was and adds no empty section.
    if (!Is_Line_Quantity(quantity)) {
        Kernel_MessageBox(tovrix::FormatC(
            "Error! \"%s\" is not a node quantity that can be read now; no line data is written.",
            quantity.c_str()));
        return;
    }
    const std::string path = Work_File_Path("LineData.txt");
    // Opened for appending: repeated calls add sections to the same file, each under its own
    // separator and heading.
    OutputFile out(path, "a");
    if (!out) return;
    std::FILE* f = out.get();
    Out(f, "\n*************************数据输出******************************\n");
    Out(f, "Xcoord\tYcoord\tZcoord\t%s\n", quantity.c_str());
    double d[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    const double length = std::sqrt(Dot3(d, d));
    // Coinciding end points leave d at zero, so every sample falls on p1 and nothing is divided by
    // zero.
    if (length > 0.0)
        for (double& v : d) v /= length;
    // n points leave n - 1 gaps: length 10 and n = 5 give 2.5, so samples lie at 0, 2.5, 5, 7.5
    // and 10. A single point is p1.
    const double spacing = n > 1 ? length / (n - 1) : 0.0;
    int invalid = 0;
    std::vector<double> weights;
    for (int32_t i = 0; i < n; ++i) {
        const double p[3] = {p1[0] + d[0] * spacing * i, p1[1] + d[1] * spacing * i,
                             p1[2] + d[2] * spacing * i};
        const BlockElement* e = Find_Element_At(p);
        // A point outside the elements gets no row and is only counted, so the rows may be fewer
        // than n and unevenly spaced.
        if (!e) {
            ++invalid;
            continue;
        }
        // Elements along the line may differ in vertex count, so the buffer is resized for each
        // point.
        weights.resize(static_cast<std::size_t>(e->TotalVertex));
        Node_Weights_At(e, p, weights.data());
        double value = 0.0;
        for (int32_t m = 0; m < e->TotalVertex; ++m)
            value += weights[m] * Block_Get_Monitor_Value(quantity, e->Nodes[m]);
        Out(f, "%15.6e\t%15.6e\t%15.6e\t%15.6e\n", p[0], p[1], p[2], value);
    }
    if (out.Close() != 0) return;
    Set_String_To_Host(
        tovrix::FormatC("Information of physical parameter \"%s\" was processed successfully with %d invalid "
                        "interpolation point.",
                        quantity.c_str(), invalid));
    Set_String_To_Host("Element data file \"LineData.txt\" was created successfully in current directory.");
}

// The keyword is the text before the first blank, and what follows it is ignored. A command
// without a blank returns 0 and does nothing; an unknown keyword reports the accepted one and
// returns -1.
int OutPutForSpecialApp(const char* command) {
    const std::string text = command ? command : "";
    const std::size_t blank = text.find(' ');
    if (blank == std::string::npos) return 0;
    const std::string keyword = text.substr(0, blank);
    if (keyword == "SecondaryBlast") return Write_Secondary_Blast() == 0 ? 0 : -1;
    Kernel_MessageBox(tovrix::FormatC(Kernel_Tr("There is no special output keyword %s!",
                                                "不存在 %s 这样的特殊应用输出关键词!"),
                                      keyword.c_str()) +
                      Accepted_Names_Of({"SecondaryBlast"}, keyword));
    return -1;
}

// All elements come first and then all springs, both in list order, with no header. The values are
// gathered in memory and written in one call; a model with nothing to save gives an empty file.
int MaterialSnapshot_Write(const char* path) {
    OutputFile out(path, "wb");
    if (!out) return -1;
    std::vector<double> row;
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (!In_Snapshot(e)) continue;
        double* fields[Snapshot_Element_Values];
        Material_Fields(e, fields);
        for (double* v : fields) row.push_back(*v);
    }
    for (ContactSpring* s = Spring_List.first; s; s = s->Next) {
        if (s->Active != 1) continue;
        double* fields[Snapshot_Spring_Values];
        Spring_Fields(s, fields);
        for (double* v : fields) row.push_back(*v);
    }
    if (!row.empty()) std::fwrite(row.data(), sizeof(double), row.size(), out.get());
    return out.Close();
}

// A file whose length is not that of this model's snapshot is refused whole: read as far as it
// reaches, it would put the values of another model into the first elements and springs.
int MaterialSnapshot_Read(const char* path) {
    std::FILE* f = path ? tovrix::OpenInputStream(path, tovrix::kBinaryFileBound) : nullptr;
    if (!f) {
        Kernel_MessageBox(
            tovrix::FormatC("Error. Couldn't find the file with name \"%s\".\n", path ? path : ""));
        return -1;
    }
    // The whole file is held in memory before the model is touched, so a short or failed read
    // cannot leave some elements with new values and others with old ones.
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    // The error flag has to be read before fclose ends the stream; fread returning 0 does not tell
    // an error from the end of the file.
    const bool readError = std::ferror(f) != 0;
    std::fclose(f);
    const uint64_t expected = Snapshot_Bytes();
    if (readError || bytes.size() != expected) {
        Kernel_MessageBox(tovrix::FormatC(
            "Error. The file \"%s\" holds %llu bytes, while the material properties of this model take %llu "
            "bytes: it was not written from this model. Nothing is read.\n",
            path, static_cast<unsigned long long>(bytes.size()), static_cast<unsigned long long>(expected)));
        return -1;
    }
    Message_Buffer +=
        tovrix::FormatC("The material properties file with name \"%s\" is opened successfully.\n", path);
    Message_Buffer += "\r\n";
    Flush_Message_To_Host();
    // Read position in bytes. The length test above ensures that the two loops below consume
    // exactly the buffer, so next needs no bounds check of its own.
    std::size_t at = 0;
    auto next = [&](double* target) {
        std::memcpy(target, bytes.data() + at, sizeof(double));
        at += sizeof(double);
    };
    // Same walk as in MaterialSnapshot_Write; the values carry no ids, so their place in the
    // sequence is all that ties them to an element.
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (!In_Snapshot(e)) continue;
        double* fields[Snapshot_Element_Values];
        Material_Fields(e, fields);
        for (double* v : fields) next(v);
    }
    for (ContactSpring* s = Spring_List.first; s; s = s->Next) {
        if (s->Active != 1) continue;
        double* fields[Snapshot_Spring_Values];
        Spring_Fields(s, fields);
        for (double* v : fields) next(v);
    }
    return 0;
}

}  // extern "C"

// The pair matches in either order, so springs owned by either group are listed. Springs without a
// target element are left out.
void print_spring_data_group(int32_t groupI, int32_t groupJ, const char* path) {
    Export_Springs(path, [&](const ContactSpring* s) {
        if (!s->TargetElem || !s->Elem) return false;
        const int32_t a = s->Elem->Group, b = s->TargetElem->Group;
        return (a == groupI && b == groupJ) || (a == groupJ && b == groupI);
    });
}

// Takes springs whose node's Coord0 lies within tol of the plane through origin. normal is not
// normalised here, so tol is a length only for a unit vector: with (0, 0, 2) and tol 0.1 the band
// reaches just 0.05 to each side. The comparison is strict, so tol 0 selects nothing.
void print_spring_data_group(const double normal[3], const double origin[3], double tol, const char* path) {
    Export_Springs(path, [&](const ContactSpring* s) {
        const double* x = s->Node->Coord0;
        const double d[3] = {x[0] - origin[0], x[1] - origin[1], x[2] - origin[2]};
        return std::fabs(Dot3(d, normal)) < tol;
    });
}

// The table's points, in their order, are the corners of a polygon in the x-y plane; z plays no
// part in the choice. The first table with the name is used, and an unknown name ends the call
// before any file is opened.
void print_spring_data_group(const char* tableName, const char* path) {
    const std::string name = tableName ? tableName : "";
    const NamedTable* table = nullptr;
    for (const NamedTable& t : Named_Tables)
        if (t.Name == name) {
            table = &t;
            break;
        }
    if (!table) {
        Kernel_MessageBox(
            tovrix::FormatC("Table name error. Couldn't find table with the name \"%s\". \n", name.c_str()));
        return;
    }
    std::vector<double> xs, ys;
    // Bounding box of the polygon, a cheap test that spares most far-off springs the walk over all
    // edges. For an empty table it stays inverted and rejects every spring, so the file holds the
    // header alone.
    double lo[2] = {1e20, 1e20}, hi[2] = {-1e20, -1e20};
    for (const auto& p : table->Points) {
        xs.push_back(p[0]);
        ys.push_back(p[1]);
        for (int k = 0; k < 2; ++k) {
            lo[k] = std::min(lo[k], p[k]);
            hi[k] = std::max(hi[k], p[k]);
        }
    }
    Export_Springs(path, [&](const ContactSpring* s) {
        const double x = s->Node->Coord()[0], y = s->Node->Coord()[1];
        if (x < lo[0] || x > hi[0] || y < lo[1] || y > hi[1]) return false;
        return Point_In_Polygon_2D(xs.data(), ys.data(), xs.size(), x, y);
    });
}
