#include "kernel/blocks/damping.h"

#include <omp.h>

#include <algorithm>
#include <cstddef>
#include <numbers>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/element_node_sums.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"

namespace {

struct DampMaterial {
    double beta;  // RayleighDampK
    double bulk;
    double shear;
    bool bulkNonlinear;
};

// The factor of the nonlinear bulk on the damping stress at the volumetric rate r (beta times
// the divergence of the velocity): 1 / max(1 + r, 0.001) for r below 0, else 1.
inline double Bulk_Raise_Of_Rate(double r) {
    return r < 0.0 ? 1.0 / std::max(1.0 + r, 0.001) : 1.0;
}

// Damping stress from a velocity gradient L[i][k] = d v_i / d x_k. With the nonlinear bulk, the
// largest factor on the bulk so far is kept in `raise`.
void Damping_Stress(const double L[3][3], const DampMaterial& mat, double s[3][3], double& raise) {
    const double r = mat.beta * (L[0][0] + L[1][1] + L[2][2]);
    double K = mat.bulk;
    if (mat.bulkNonlinear && r < 0.0) {
        K = K / std::max(1.0 + r, 0.001);
        raise = std::max(raise, Bulk_Raise_Of_Rate(r));
    }
    const double G = mat.shear;
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) {
            const double rate = i == k ? L[i][i] : (L[i][k] + L[k][i]) / 2.0;
            s[i][k] = 2.0 * G * mat.beta * rate;
        }
    for (int i = 0; i < 3; ++i) s[i][i] += (K - 2.0 * G / 3.0) * r;
}

inline void Add_Traction(const double s[3][3], const double* n, double w, double* force) {
    for (int i = 0; i < 3; ++i) force[i] += (s[i][0] * n[0] + s[i][1] * n[1] + s[i][2] * n[2]) * w;
}

void Damp_By_SubCells(const BlockElement* e, const DampMaterial& mat, double force[][3], double& raise) {
    const int c = e->Is2D() ? 2 : 3;
    const SubCellGeom* geoms = SubCell_Geoms(e);
    for (int32_t sc = 0; sc < e->TotalSubCell; ++sc) {
        const ElemSubCell& cell = e->SubCells[sc];
        const SubCellGeom& geom = geoms[sc];
        SubCellFaceNodes faceNodes[4];
        for (int f = 0; f <= c; ++f) faceNodes[f] = SubCell_Face_Nodes(cell, c, f);
        double L[3][3] = {};
        double faceVectors[4][3];
        for (int f = 0; f <= c; ++f) Face_Vector(geom, c, f, faceVectors[f]);
        const double scale = 1.0 / geom.Volume / c;
        for (int f = 0; f <= c; ++f) {
            const double* n = faceVectors[f];
            for (int q = 0; q < c; ++q) {
                const double* v = e->Nodes[faceNodes[f][q]]->Velocity();
                for (int i = 0; i < 3; ++i)
                    for (int k = 0; k < 3; ++k) L[i][k] += scale * n[k] * v[i];
            }
        }
        double s[3][3];
        Damping_Stress(L, mat, s, raise);
        const double w = 1.0 / c / e->SubCellSets;
        for (int f = 0; f <= c; ++f)
            for (int q = 0; q < c; ++q) Add_Traction(s, faceVectors[f], w, force[faceNodes[f][q]]);
    }
}

// The whole element's velocity gradient from its faces: L += (area / count / volume) v n^T over
// every face node.
void Whole_Element_Velocity_Gradient(const BlockElement* e, double L[3][3]) {
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        const ElemFace& face = e->Faces[f];
        const double scale = face.Area() / face.NodeCount / e->Volume;
        const double* n = face.Frame()[2];
        for (int32_t q = 0; q < face.NodeCount; ++q) {
            const double* v = e->Nodes[face.Nodes[q]]->Velocity();
            for (int i = 0; i < 3; ++i)
                for (int k = 0; k < 3; ++k) L[i][k] += scale * n[k] * v[i];
        }
    }
}

void Damp_Whole_Element(const BlockElement* e, const DampMaterial& mat, double force[][3], double& raise) {
    double L[3][3] = {};
    Whole_Element_Velocity_Gradient(e, L);
    double s[3][3];
    Damping_Stress(L, mat, s, raise);
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        const ElemFace& face = e->Faces[f];
        const double w = face.Area() / face.NodeCount;
        for (int32_t q = 0; q < face.NodeCount; ++q)
            Add_Traction(s, face.Frame()[2], w, force[face.Nodes[q]]);
    }
}

}  // namespace

void Cal_Rayleigh_Damp() {
    if (If_Cal_Rayleigh != 1) return;
    const bool bySubCells = Solid_Cal_Mode == 1;
    const bool bulkNonlinear = If_Bulk_Nolinear == 1;
    BlockElement* const* elems = Elem_Vector.data();
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(Elem_Vector.size());

    // A team writes the forces into the elements' slots, which the nodes gather in element order:
    // the sums of one thread, which adds them straight (so does a team of one).
    const bool parallel = count > Rayleigh_Damp_Parallel_Min;
    const int threads = parallel ? kelmor::Team_Size(static_cast<long>(count), kelmor::Team_Heavy_Items) : 1;
    const bool team = threads > 1;
    const ElementForceSlots slots =
        team ? Element_Force_Slots(static_cast<long>(count)) : ElementForceSlots{};
    uint64_t keySum = 0;
    double raise = 1.0;
#pragma omp parallel for schedule(static) reduction(+ : keySum) reduction(max : raise) num_threads(threads)
    for (std::ptrdiff_t idx = 0; idx < count; ++idx) {
        const BlockElement* e = elems[idx];
        if (team) {
            keySum += Nodal_Element_Key(idx, e);
            slots.Given[idx] = 0;
        }
        if (e->IfUsed != 1 || e->IfRigid != 0 || e->Model == 0 || !Rayleigh_Coefficients_Set(e)) continue;
        double force[Max_Elem_Vertex][3] = {};
        const DampMaterial mat{e->RayleighDampK, e->Bulk, e->Shear, bulkNonlinear};
        if (bySubCells)
            Damp_By_SubCells(e, mat, force, raise);
        else
            Damp_Whole_Element(e, mat, force, raise);
        const double massPart = e->RayleighDampM * e->Density * e->Volume / e->TotalVertex;
        double* slot = team ? slots.Forces + idx * slots.Stride : nullptr;
        for (int32_t i = 0; i < e->TotalVertex; ++i) {
            BlockNode* n = e->Nodes[i];
            for (int j = 0; j < 3; ++j) {
                const double f = force[i][j] + massPart * n->Velocity()[j];
                if (slot)
                    slot[3 * i + j] = f;
                else
                    n->InternalForce()[j] += f;
            }
        }
        if (team) slots.Given[idx] = Slot_Given;
    }
    if (team) Gather_Element_Force_Slots(keySum, slots);
    Rayleigh_Bulk_Raise_Seen = raise;
}

double Rayleigh_Bulk_Raise_Seen = 1.0;

double Rayleigh_Bulk_Raise_Of_Velocities() {
    if (If_Cal_Rayleigh != 1 || If_Bulk_Nolinear != 1) return 1.0;
    const bool bySubCells = Solid_Cal_Mode == 1;
    double raise = 1.0;
    for (const BlockElement* e : Elem_Vector) {
        if (e->IfUsed != 1 || e->IfRigid != 0 || e->Model == 0 || !Rayleigh_Coefficients_Set(e)) continue;
        const double beta = e->RayleighDampK;
        if (bySubCells) {
            const int c = e->Is2D() ? 2 : 3;
            const SubCellGeom* geoms = SubCell_Geoms(e);
            for (int32_t sc = 0; sc < e->TotalSubCell; ++sc) {
                const ElemSubCell& cell = e->SubCells[sc];
                const SubCellGeom& geom = geoms[sc];
                double trace = 0.0;
                for (int f = 0; f <= c; ++f) {
                    const SubCellFaceNodes nodes = SubCell_Face_Nodes(cell, c, f);
                    double n[3];
                    Face_Vector(geom, c, f, n);
                    for (int q = 0; q < c; ++q) {
                        const double* v = e->Nodes[nodes[q]]->Velocity();
                        for (int i = 0; i < 3; ++i) trace += n[i] * v[i] / geom.Volume / c;
                    }
                }
                raise = std::max(raise, Bulk_Raise_Of_Rate(beta * trace));
            }
        } else {
            double L[3][3] = {};
            Whole_Element_Velocity_Gradient(e, L);
            raise = std::max(raise, Bulk_Raise_Of_Rate(beta * (L[0][0] + L[1][1] + L[2][2])));
        }
    }
    return raise;
}

bool Rayleigh_Damp_Coefficients(int32_t option, double first, double second, double* dampK, double* dampM) {
    if (option == 1) {
        *dampK = first;
        *dampM = second;
        return true;
    }
    if (option == 2) {
        const double omega = 2.0 * std::numbers::pi * second;
        *dampK = first / omega;
        *dampM = omega * first;
        return true;
    }
    return false;
}
