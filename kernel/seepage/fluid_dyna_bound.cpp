/*
 * Creates time-dependent seepage conditions on the block mesh and applies them at the current
 * time. The creation calls check their input, append a record to PoreDynaBoundList and fill its
 * target lists from the elements in use, chosen by a region or by face direction.
 * PoreSP_Dyna_Bound_Pass walks that list in creation order, interpolates the base value at
 * Time_Now, adds the gradient at the node's position and writes fixed pressures or changes node
 * discharge. Targets are kept as positions and local numbers, not pointers, so the pass checks
 * them against the present mesh.
 */
#include "kernel/seepage/fluid_dyna_bound.h"

#include <cmath>
#include <string>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/conditions/condition_regions.h"
#include "kernel/core/host_output.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "kernel/seepage/pore_regions.h"
#include "kernel/seepage/pore_seepage.h"
#include "platform/numbers.h"

std::vector<FluidDynaBound> PoreDynaBoundList;

// An interval holds its start but not its end, so the last row's own time is not matched. With
// rows (0, 0), (10, 100), (20, 50), t = 15 gives 100 + (50 - 100) * 5 / 10 = 75 and CurRow becomes
// 1. Two rows with the same time cannot match, which keeps the divisor above zero; a table of
// fewer than two rows gives false.
bool Dyna_Bound_Value(FluidDynaBound& bound, double t, double* value) {
    const auto& rows = bound.TimeTable;
    for (std::size_t k = static_cast<std::size_t>(std::max(bound.CurRow, 0)); k + 1 < rows.size(); ++k) {
        if (rows[k].Time <= t && t < rows[k + 1].Time) {
            *value = rows[k].Value + (rows[k + 1].Value - rows[k].Value) * (t - rows[k].Time) /
                                         (rows[k + 1].Time - rows[k].Time);
            bound.CurRow = static_cast<int32_t>(k);
            return true;
        }
    }
    return false;
}

namespace {

constexpr const char* Config_Text =
    "Error! Pore seepage model option \"Config_PoreSeepage\" should be opened first.\n";

// The region of a creation operation: its test on a point.
struct DynaRegion {
    // a and b are the two corners of a box or the two axis points of a cylinder; a sphere has its
    // centre in a and does not use b.
    int kind = 0;  // 0 box, 1 cylinder, 2 sphere
    double a[3], b[3];
    double r1 = 0.0, r2 = 0.0;
    bool Inside(const double p[3]) const {
        if (kind == 0) return conditions::In_Box_Inclusive(p, a, b);
        if (kind == 1) return conditions::In_Cylinder(a, b, r1, r2, p);
        return conditions::In_Sphere_Shell(p, a, r1, r2);
    }
};

// Free face of the region operations: with springs, every node's spring is out of contact or
// on a pre-existing joint; without, no neighbour or a model-0 one.
bool Region_Face_Free(const ElemFace& face) {
    // The first spring slot decides which test applies. One joined spring is enough to make the
    // face not free; empty slots are passed over.
    if (face.Springs()[0]) {
        for (int32_t k = 0; k < face.NodeCount; ++k) {
            const ContactSpring* s = face.Springs()[k];
            if (s && Spring_Joined(s)) return false;
        }
        return true;
    }
    return !face.NeighborElem || face.NeighborElem->Model == 0;
}

// Checks, then appends a record with its table; null when refused.
FluidDynaBound* New_Bound(int32_t itype, const std::vector<double>& times, const std::vector<double>& values,
                          const double grad[3]) {
    // The checks come before the append, so a refused call leaves the list as it was.
    if (Config_PoreSeepage != 1) {
        Kernel_MessageBox(Config_Text);
        return nullptr;
    }
    if (itype < 1 || itype > 3) {
        Kernel_MessageBox(
            tovrix::FormatC("Only pressure (itype = 1), boundary flux (itype = 2), point source "
                            "(itype = 3) can be fixed, now the type is %d\n",
                            itype));
        return nullptr;
    }
    if (values.size() < times.size()) {
        Kernel_MessageBox("Error! The value column of the time table is shorter than its time column.\n");
        return nullptr;
    }
    // The returned pointer goes into the vector and holds only until the next append, so callers
    // fill the targets at once. Values beyond the number of times are ignored.
    FluidDynaBound& b = PoreDynaBoundList.emplace_back();
    b.BoundType = itype;
    for (int i = 0; i < 3; ++i) b.Grad[i] = grad[i];
    b.TimeTable.resize(times.size());
    for (std::size_t k = 0; k < times.size(); ++k) b.TimeTable[k] = {times[k], values[k]};
    return &b;
}

// Targets of one condition: faces (type 2) or nodes once each (types 1, 3).
template <class FaceTest, class PointTest>
void Select_Targets(FluidDynaBound& b, FaceTest faceTaken, PointTest nodeInside) {
    // Marks nodes by Id. Neighbouring elements share nodes, and a node listed twice would get its
    // point source twice in the pass.
    std::vector<uint8_t> seen(Node_Vector.size() + 1, 0);
    const bool flux = b.BoundType == 2;
    for (std::size_t k = 0; k < Elem_Vector.size(); ++k) {
        const BlockElement* e = Elem_Vector[k];
        if (e->IfUsed != 1 || e->Model == 0) continue;
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            const ElemFace& face = e->Faces[f];
            if (flux) {
                // A flux face is taken or left whole, by its centroid; NodeList then holds the
                // face number.
                if (faceTaken(face, face.Centroid())) {
                    b.ElemList.push_back(static_cast<int32_t>(k));
                    b.NodeList.push_back(f);
                }
                continue;
            }
            for (int32_t j = 0; j < face.NodeCount; ++j) {
                const int32_t local = face.Nodes[j];
                const BlockNode* n = e->Nodes[local];
                const std::size_t id = static_cast<std::size_t>(n->Id);
                if (id < seen.size() && seen[id]) continue;
                if (!nodeInside(face, n->Coord())) continue;
                b.ElemList.push_back(static_cast<int32_t>(k));
                b.NodeList.push_back(local);
                // Marked only once taken, because a node refused through one face can still
                // qualify through another.
                if (id < seen.size()) seen[id] = 1;
            }
        }
    }
}

int Create_By_Region(int32_t itype, const std::vector<double>& times, const std::vector<double>& values,
                     const double grad[3], bool boundary, const DynaRegion& region) {
    FluidDynaBound* b = New_Bound(itype, times, values, grad);
    if (!b) return -1;
    // Serves faces and nodes alike: p is the face centroid for a flux and the node position
    // otherwise. With boundary set, a node counts only through a free face.
    auto test = [&](const ElemFace& face, const double p[3]) {
        return region.Inside(p) && (!boundary || Region_Face_Free(face));
    };
    Select_Targets(*b, test, test);
    return 0;
}

}  // namespace

int Fluid_Dyna_Apply_By_Coord(int32_t itype, std::vector<double> times, std::vector<double> values,
                              const double grad[3], bool boundary, const double x[2], const double y[2],
                              const double z[2]) {
    DynaRegion r;
    r.kind = 0;
    r.a[0] = x[0], r.a[1] = y[0], r.a[2] = z[0];
    r.b[0] = x[1], r.b[1] = y[1], r.b[2] = z[1];
    return Create_By_Region(itype, times, values, grad, boundary, r);
}

int Fluid_Dyna_Apply_By_Cylinder(int32_t itype, std::vector<double> times, std::vector<double> values,
                                 const double grad[3], bool boundary, double r1, double r2,
                                 const double p1[3], const double p2[3]) {
    DynaRegion r;
    r.kind = 1;
    for (int i = 0; i < 3; ++i) r.a[i] = p1[i], r.b[i] = p2[i];
    r.r1 = r1, r.r2 = r2;
    return Create_By_Region(itype, times, values, grad, boundary, r);
}

int Fluid_Dyna_Apply_By_Sphere(int32_t itype, std::vector<double> times, std::vector<double> values,
                               const double grad[3], bool boundary, double r1, double r2,
                               const double centre[3]) {
    DynaRegion r;
    r.kind = 2;
    for (int i = 0; i < 3; ++i) r.a[i] = centre[i], r.b[i] = 0.0;
    r.r1 = r1, r.r2 = r2;
    return Create_By_Region(itype, times, values, grad, boundary, r);
}

// Chooses by direction: a face is taken when it is free and the product of its normal and the unit
// direction exceeds tol. For a unit normal the product is a cosine, so tol = 0.5 takes normals
// less than 60 degrees off. The point is not looked at, so for pressures and sources the nodes of
// a taken face all become targets.
int Fluid_Bound_Dyna_Apply(int32_t itype, std::vector<double> times, std::vector<double> values,
                           const double grad[3], const double dir[3], double tol) {
    double d[3];
    if (!Unit_Direction(dir, d)) return -1;
    FluidDynaBound* b = New_Bound(itype, times, values, grad);
    if (!b) return -1;
    auto faceTaken = [&](const ElemFace& face, const double*) {
        const double* n = face.Normal();
        return Bound_Face_Free(face) && n[0] * d[0] + n[1] * d[1] + n[2] * d[2] > tol;
    };
    Select_Targets(*b, faceTaken, faceTaken);
    return 0;
}

void PoreSP_Dyna_Bound_Pass() {
    const double t = Time_Now;
    for (FluidDynaBound& b : PoreDynaBoundList) {
        double base = 0.0;
        // Outside its table a condition is skipped, not undone: nodes it fixed earlier keep
        // IfFixPP and FixedPP, since nothing here clears them.
        if (!Dyna_Bound_Value(b, t, &base)) continue;
        const int64_t count = static_cast<int64_t>(std::min(b.ElemList.size(), b.NodeList.size()));
        const int64_t elems = static_cast<int64_t>(Elem_Vector.size());
        // Pressure targets are distinct nodes and write only their own; flux and source shares
        // of one condition are gathered in target order, so the sums do not depend on threads.
        if (b.BoundType == 1) {
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
            for (int64_t i = 0; i < count; ++i) {
                if (b.ElemList[i] < 0 || b.ElemList[i] >= elems) continue;
                const BlockElement* e = Elem_Vector[b.ElemList[i]];
                if (b.NodeList[i] < 0 || b.NodeList[i] >= e->TotalVertex) continue;
                BlockNode* n = e->Nodes[b.NodeList[i]];
                if (!n->PoreData) continue;
                const double* x = n->Coord();
                // Cut off at zero: base 1000 with Grad[2] = -10 gives -500 at z = 150, stored as
                // 0. Where two conditions hold the same node, the one created later overwrites the
                // earlier.
                const double p =
                    std::fmax(base + b.Grad[0] * x[0] + b.Grad[1] * x[1] + b.Grad[2] * x[2], 0.0);
                n->PoreData->IfFixPP = 1;
                n->PoreData->FixedPP = p;
                n->PoreP() = p;
            }
            continue;
        }
        for (int64_t i = 0; i < count; ++i) {
            if (b.ElemList[i] < 0 || b.ElemList[i] >= elems) continue;
            const BlockElement* e = Elem_Vector[b.ElemList[i]];
            const int32_t local = b.NodeList[i];
            if (b.BoundType == 3) {
                if (local < 0 || local >= e->TotalVertex) continue;
                BlockNode* n = e->Nodes[local];
                if (!n->PoreData) continue;
                const double* x = n->Coord();
                const double v = base + b.Grad[0] * x[0] + b.Grad[1] * x[1] + b.Grad[2] * x[2];
                // A positive value lowers Discharge. It is subtracted from what the node already
                // holds, so several conditions on one node add up.
                n->PoreData->Discharge -= v * n->PoreData->FDensity;
                continue;
            }
            if (local < 0 || local >= e->TotalFace) continue;
            const ElemFace& face = e->Faces[local];
            for (int32_t j = 0; j < face.NodeCount; ++j) {
                BlockNode* n = e->Nodes[face.Nodes[j]];
                if (!n->PoreData) continue;
                const double* x = n->Coord();
                // Taken at the node, not at the centroid, so a gradient varies over the face. A
                // value of 2 on a node area of 0.25 with density 1000 lowers Discharge by 500.
                const double v = base + b.Grad[0] * x[0] + b.Grad[1] * x[1] + b.Grad[2] * x[2];
                n->PoreData->Discharge -= v * face.NodeArea()[j] * n->PoreData->FDensity;
            }
        }
    }
}
