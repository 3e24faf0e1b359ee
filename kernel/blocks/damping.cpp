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

// Damping stress times the weight w from a velocity gradient d v_i / d x_k = L[i][k] * scale.
// With the nonlinear bulk, the largest factor on the bulk so far is kept in `raise`.
[[gnu::always_inline]] inline void Damping_Stress(const double L[3][3], double scale, const DampMaterial& mat,
                                                  double w, double s[3][3], double& raise) {
    const double r = mat.beta * ((L[0][0] + L[1][1] + L[2][2]) * scale);
    double K = mat.bulk;
    if (mat.bulkNonlinear && r < 0.0) {
        K = K / std::max(1.0 + r, 0.001);
        raise = std::max(raise, Bulk_Raise_Of_Rate(r));
    }
    const double G = mat.shear;
    const double g = 2.0 * G * mat.beta * w * scale, lambda = (K - 2.0 * G / 3.0) * r * w;
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i) s[i][i] = g * L[i][i] + lambda;
    s[0][1] = s[1][0] = g * ((L[0][1] + L[1][0]) / 2.0);
    s[0][2] = s[2][0] = g * ((L[0][2] + L[2][0]) / 2.0);
    s[1][2] = s[2][1] = g * ((L[1][2] + L[2][1]) / 2.0);
}

inline void Add_Traction(const double s[3][3], const double* n, double w, double* force) {
    for (int i = 0; i < 3; ++i) force[i] += (s[i][0] * n[0] + s[i][1] * n[1] + s[i][2] * n[2]) * w;
}

// A sub-cell's velocity gradient is L * scale with L = sum_j v_j P_j^T, where P_j is the sum of
// the face vectors of the faces through vertex Nodes[j] and scale = 1 / (Dim volume); vertex j
// takes the traction s P_j / Dim. A closed cell's face vectors sum to zero, so P_j is minus the
// face vector F of the face opposite vertex j, face (j + 1) % (Dim + 1): P_0 = -F_1, P_1 = -F_2,
// P_2 = F_1 + F_2 (+ F_0 in a tetrahedron), P_3 = -F_0. Then L = (v_2 - v_0) F_1^T +
// (v_2 - v_1) F_2^T (+ (v_2 - v_3) F_0^T), zero for a rigid translation.
template <int Dim>
[[gnu::always_inline]] inline void SubCell_Velocity_Gradient(const SubCellGeom& geom,
                                                             const double* const v[Dim + 1], double L[3][3]) {
    const double(&F)[3][3] = geom.FaceVector;
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i) {
        const double d0 = v[2][i] - v[0][i], d1 = v[2][i] - v[1][i];
        const double d3 = Dim == 3 ? v[2][i] - v[Dim][i] : 0.0;
#pragma GCC unroll 3
        for (int k = 0; k < 3; ++k) {
            double sum = d0 * F[1][k] + d1 * F[2][k];
            if constexpr (Dim == 3) sum += d3 * F[0][k];
            L[i][k] = sum;
        }
    }
}

// Adds the tractions s P_j of a sub-cell's vertices (see SubCell_Velocity_Gradient).
template <int Dim>
[[gnu::always_inline]] inline void SubCell_Add_Tractions(const ElemSubCell& cell, const SubCellGeom& geom,
                                                         const double s[3][3], double force[][3]) {
    const double(&F)[3][3] = geom.FaceVector;
    double* f0 = force[cell.Nodes[0]];
    double* f1 = force[cell.Nodes[1]];
    double* f2 = force[cell.Nodes[2]];
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i) {
        const double t1 = s[i][0] * F[1][0] + s[i][1] * F[1][1] + s[i][2] * F[1][2];
        const double t2 = s[i][0] * F[2][0] + s[i][1] * F[2][1] + s[i][2] * F[2][2];
        f0[i] -= t1;
        f1[i] -= t2;
        if constexpr (Dim == 3) {
            const double t0 = s[i][0] * F[0][0] + s[i][1] * F[0][1] + s[i][2] * F[0][2];
            force[cell.Nodes[3]][i] -= t0;
            f2[i] += t1 + t2 + t0;
        } else {
            f2[i] += t1 + t2;
        }
    }
}

template <int Dim>
void Damp_By_SubCells(const BlockElement* e, const DampMaterial& mat, double force[][3], double& raise) {
    const SubCellGeom* geoms = SubCell_Geoms(e);
    const double* vel[Max_Elem_Vertex];
    for (int32_t a = 0; a < e->TotalVertex; ++a) vel[a] = e->Nodes[a]->Velocity();
    // Each decomposition of the element carries 1 / SubCellSets of the force.
    const double w = 1.0 / Dim / e->SubCellSets;
    for (int32_t sc = 0; sc < e->TotalSubCell; ++sc) {
        const ElemSubCell& cell = e->SubCells[sc];
        const SubCellGeom& geom = geoms[sc];
        const double* v[Dim + 1];
#pragma GCC unroll 4
        for (int j = 0; j <= Dim; ++j) v[j] = vel[cell.Nodes[j]];
        double L[3][3];
        SubCell_Velocity_Gradient<Dim>(geom, v, L);
        double s[3][3];
        Damping_Stress(L, 1.0 / geom.Volume / Dim, mat, w, s, raise);
        SubCell_Add_Tractions<Dim>(cell, geom, s, force);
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
    Damping_Stress(L, 1.0, mat, 1.0, s, raise);
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        const ElemFace& face = e->Faces[f];
        const double w = face.Area() / face.NodeCount;
        for (int32_t q = 0; q < face.NodeCount; ++q)
            Add_Traction(s, face.Frame()[2], w, force[face.Nodes[q]]);
    }
}

// The largest bulk factor over an element's sub-cells at the current velocities.
template <int Dim>
double SubCell_Bulk_Raise(const BlockElement* e, double beta) {
    const SubCellGeom* geoms = SubCell_Geoms(e);
    double raise = 1.0;
    for (int32_t sc = 0; sc < e->TotalSubCell; ++sc) {
        const ElemSubCell& cell = e->SubCells[sc];
        const double* v[Dim + 1];
        for (int j = 0; j <= Dim; ++j) v[j] = e->Nodes[cell.Nodes[j]]->Velocity();
        double L[3][3];
        SubCell_Velocity_Gradient<Dim>(geoms[sc], v, L);
        const double scale = 1.0 / geoms[sc].Volume / Dim;
        raise = std::max(raise, Bulk_Raise_Of_Rate(beta * ((L[0][0] + L[1][1] + L[2][2]) * scale)));
    }
    return raise;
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
        if (bySubCells && e->Is2D())
            Damp_By_SubCells<2>(e, mat, force, raise);
        else if (bySubCells)
            Damp_By_SubCells<3>(e, mat, force, raise);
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
        if (bySubCells && e->Is2D()) {
            raise = std::max(raise, SubCell_Bulk_Raise<2>(e, beta));
        } else if (bySubCells) {
            raise = std::max(raise, SubCell_Bulk_Raise<3>(e, beta));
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
