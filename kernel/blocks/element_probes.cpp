/*
 * Computes the nodal forces of one element from displacements the caller supplies and adds them to
 * the nodes' InternalForce. The finite-volume path goes from displacement gradient to strain,
 * elastic stress and face tractions, per sub-cell or once for the whole element, and overwrites
 * the stored strains and stresses on the way. The matrix path multiplies stored sub-cell matrices
 * by the displacements and leaves strains and stresses as they were. The exported entries check
 * the id and the element's state before choosing a kernel; the kernels make no such checks.
 */
#include "kernel/blocks/element_probes.h"

#include <algorithm>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/constitutive_models.h"
#include "kernel/blocks/element_forces.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/blocks/stress_update.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"

namespace {

// Neighbouring elements share nodes, so the addition is atomic: concurrent callers lose no force,
// though the order of their additions is not fixed.
inline void Atomic_Add(double& target, double value) {
#pragma omp atomic
    target += value;
}

// Strain of the gradient G (row-major G[3a+b] = du_a/dx_b), tensor shear.
void Strain_Of(const double G[9], double e[6]) {
    e[0] = G[0];
    e[1] = G[4];
    e[2] = G[8];
    e[3] = 0.5 * (G[1] + G[3]);
    e[4] = 0.5 * (G[5] + G[7]);
    e[5] = 0.5 * (G[6] + G[2]);
}

// 2G e + (K - 2G/3) tr(e) on the normal components, 2G e on the shear ones; with the bulk
// nonlinearity on and a negative trace, K is divided by max(1 + trace, 0.001).
void Elastic_Stress(const BlockElement* e, const double strain[6], double s[6]) {
    const double trace = strain[0] + strain[1] + strain[2];
    double K = e->Bulk;
    // Compression stiffens the bulk modulus: a trace of -0.2 gives K / 0.8 = 1.25 K. The floor of
    // 0.001 keeps the divisor positive and limits the gain to 1000 times.
    if (If_Bulk_Nolinear == 1 && trace < 0.0) K /= std::max(1.0 + trace, 0.001);
    const double G2 = 2.0 * e->Shear, lambda = K - G2 / 3.0;
    for (int i = 0; i < 3; ++i) s[i] = G2 * strain[i] + lambda * trace;
    for (int i = 3; i < 6; ++i) s[i] = G2 * strain[i];
}

// The six components are ordered xx, yy, zz, xy, yz, zx. n is not normalised: a unit normal gives
// force per area, an area vector gives the face's whole force.
void Traction(const double s[6], const double n[3], double t[3]) {
    t[0] = s[0] * n[0] + s[3] * n[1] + s[5] * n[2];
    t[1] = s[3] * n[0] + s[1] * n[1] + s[4] * n[2];
    t[2] = s[5] * n[0] + s[4] * n[1] + s[2] * n[2];
}

void Add_To_Nodes(BlockElement* e, const double (*force)[3], double factor) {
    for (int32_t a = 0; a < e->TotalVertex; ++a)
        for (int i = 0; i < 3; ++i) Atomic_Add(e->Nodes[a]->InternalForce[i], force[a][i] * factor);
}

// The sub-cell kernel of dimension Dim (faces of Dim nodes, Dim + 1 faces).
template <int Dim>
int Elem_Force_FVM_SubCells(BlockElement* e, const double* disp) {
    double force[Max_Elem_Vertex][3] = {};
    // Cleared first because the loop below adds each sub-cell's share of the mean strain.
    std::fill(e->DeltStrain, e->DeltStrain + 6, 0.0);
    SubCellSums sums;
    for (int32_t s = 0; s < e->TotalSubCell; ++s) {
        ElemSubCell& cell = e->SubCells[s];
        // The gradient and the tractions both read the cell's volume and face vectors, so these
        // are renewed before either.
        if (Large_Displace) {
            if constexpr (Dim == 3)
                Renew_SubCell_Geometry_Tet(e, s);
            else
                Renew_SubCell_Geometry_Tri(e, s);
        }
        double G[9] = {};
        for (int f = 0; f <= Dim; ++f) {
            double a[3];
            Face_Vector(cell, Dim, f, a);
            // Face f holds all the cell's vertices but this one. In a triangle, faces 0, 1, 2
            // leave out vertices 2, 0, 1; in a tetrahedron, faces 0 to 3 leave out 3, 0, 1, 2.
            const int opposite = (f + Dim) % (Dim + 1);
            for (int v = 0; v <= Dim; ++v) {
                if (v == opposite) continue;
                const double* u = disp + 3 * cell.Nodes[v];
                // Divergence theorem: the face's mean displacement (sum over its Dim nodes / Dim)
                // times its area vector, over the cell volume.
                for (int i = 0; i < 3; ++i)
                    for (int b = 0; b < 3; ++b) G[3 * i + b] += u[i] * a[b] / (Dim * cell.Volume);
            }
        }
        double strain[6], stress[6];
        Strain_Of(G, strain);
        Elastic_Stress(e, strain, stress);
        for (int i = 0; i < 6; ++i) {
            e->DeltStrain[i] += strain[i] / e->TotalSubCell;
            cell.Strain[i] = strain[i];
            cell.Stress[i] = stress[i];
        }
        for (int f = 0; f <= Dim; ++f) {
            double a[3], t[3];
            Face_Vector(cell, Dim, f, a);
            Traction(stress, a, t);
            const int opposite = (f + Dim) % (Dim + 1);
            for (int v = 0; v <= Dim; ++v) {
                if (v == opposite) continue;
                // Each face node takes an equal share. Every complete decomposition carries the
                // whole element, so the sets are averaged: with two sets of tetrahedra a node gets
                // t / 3 / 2.
                for (int i = 0; i < 3; ++i) force[cell.Nodes[v]][i] += t[i] / Dim / e->SubCellSets;
            }
        }
        // Sums go over undivided, strain in the first six places and stress in the last six; the
        // model and user states are only read here.
        for (int i = 0; i < 6; ++i) {
            sums.strainStress[i] += cell.Strain[i];
            sums.strainStress[6 + i] += cell.Stress[i];
            sums.states[i] += e->SubCellExtras[s].ModelState[i];
            sums.states[6 + i] += e->SubCellExtras[s].UserState[i];
        }
    }
    Renew_Elem_State_From_Sums(e, FailCounters{}, sums);
    Add_To_Nodes(e, force, e->ForceFactor);
    return 0;
}

// Matrix-vector product per sub-cell over the matrix's vertex order.
template <int Dim>
void Elem_Force_StiffMatrix(BlockElement* e, const double* disp) {
    for (int32_t s = 0; s < e->TotalSubCell; ++s) {
        const ElemSubCellExtra& extra = e->SubCellExtras[s];
        if (!extra.StiffMatrix) continue;
        const int32_t* fn = extra.FaceNodes[0];
        int32_t order[4];
        if constexpr (Dim == 2) {
            order[0] = fn[0], order[1] = fn[1], order[2] = fn[2];
        } else {
            // The matrix's vertex order swaps the first and third entries of the face table: 5, 6,
            // 7, 8 is read as 7, 6, 5, 8.
            order[0] = fn[2], order[1] = fn[1], order[2] = fn[0], order[3] = fn[3];
        }
        // The matrix is row-major with Dim values a vertex, while disp keeps three a node even in
        // 2-D. For Dim 3, v = 1, i = 2, w = 3, j = 0 is row 5, column 9, entry 5 * 12 + 9 = 69.
        constexpr int dofs = Dim * (Dim + 1);
        for (int v = 0; v <= Dim; ++v) {
            double f[3] = {};
            for (int i = 0; i < Dim; ++i)
                for (int w = 0; w <= Dim; ++w)
                    for (int j = 0; j < Dim; ++j)
                        f[i] +=
                            extra.StiffMatrix[(Dim * v + i) * dofs + Dim * w + j] * disp[3 * order[w] + j];
            for (int i = 0; i < Dim; ++i)
                Atomic_Add(e->Nodes[order[v]]->InternalForce[i], f[i] / e->SubCellSets);
        }
    }
}

}  // namespace

int Elem_Force_FVM_Tri(BlockElement* elem, const double* disp) {
    return Elem_Force_FVM_SubCells<2>(elem, disp);
}

int Elem_Force_FVM_Tet(BlockElement* elem, const double* disp) {
    return Elem_Force_FVM_SubCells<3>(elem, disp);
}

int Elem_Force_FVM_Whole(BlockElement* e, const double* disp) {
    double G[9] = {};
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        const ElemFace& face = e->Faces[f];
        // Each node's share of the face area over the volume: area 2, four nodes and volume 1 give
        // 0.5.
        const double w = face.Area / (face.NodeCount * e->Volume);
        for (int32_t j = 0; j < face.NodeCount; ++j) {
            const double* u = disp + 3 * face.Nodes[j];
            for (int i = 0; i < 3; ++i)
                for (int b = 0; b < 3; ++b) G[3 * i + b] += w * u[i] * face.Frame[2][b];
        }
    }
    double strain[6], stress[6];
    Strain_Of(G, strain);
    Elastic_Stress(e, strain, stress);
    // The strain replaces the stored one instead of adding to it, so the result depends on the
    // given displacements alone.
    std::copy(strain, strain + 6, e->DeltStrain);
    std::copy(strain, strain + 6, e->Strain);
    std::copy(stress, stress + 6, e->Stress);
    double force[Max_Elem_Vertex][3] = {};
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        const ElemFace& face = e->Faces[f];
        double t[3];
        Traction(stress, face.Frame[2], t);
        for (int32_t j = 0; j < face.NodeCount; ++j)
            for (int i = 0; i < 3; ++i) force[face.Nodes[j]][i] += t[i] * face.Area / face.NodeCount;
    }
    Add_To_Nodes(e, force, e->ForceFactor);
    return 0;
}

void Elem_Force_StiffMatrix_Tri(BlockElement* elem, const double* disp) {
    Elem_Force_StiffMatrix<2>(elem, disp);
}

void Elem_Force_StiffMatrix_Tet(BlockElement* elem, const double* disp) {
    Elem_Force_StiffMatrix<3>(elem, disp);
}

extern "C" int Stoneva_CalEachElemForceByFVM(int id, const double* disp) {
    if (id < 1 || static_cast<size_t>(id) > Elem_Vector.size()) return -1;
    BlockElement* e = Elem_Vector[id - 1];
    if (!e || e->IfUsed != 1 || e->IfRigid) return 0;
    if (e->Model == Model_None) {
        std::fill(e->Strain, e->Strain + 6, 0.0);
        std::fill(e->Stress, e->Stress + 6, 0.0);
        for (int32_t s = 0; s < e->TotalSubCell; ++s) {
            std::fill(e->SubCells[s].Strain, e->SubCells[s].Strain + 6, 0.0);
            std::fill(e->SubCells[s].Stress, e->SubCells[s].Stress + 6, 0.0);
        }
        return 0;
    }
    // The whole-element kernel divides by the volume and uses the face areas and normals, so they
    // are renewed before it runs.
    if (Large_Displace) {
        Elem_Renew_Centroid_And_Faces(e);
        Elem_Cal_Volume_And_NodeWeight(e);
        Elem_Cal_Face_NodeArea(e);
    }
    // Type codes above 4 are the solid ones. Any mode other than 1 or 2 adds no force, yet the
    // range check below still runs.
    if (Solid_Cal_Mode == 1) {
        if (e->ElemType > 4)
            Elem_Force_FVM_Tet(e, disp);
        else
            Elem_Force_FVM_Tri(e, disp);
    } else if (Solid_Cal_Mode == 2) {
        Elem_Force_FVM_Whole(e, disp);
    }
    if (Elem_Out_Kill.Kill > 0) Elem_Check_Out_Of_Range(e);
    return 0;
}

extern "C" int Stoneva_CalEachElemForceByStiffMatrix(int id, const double* disp) {
    if (id < 1 || static_cast<size_t>(id) > Elem_Vector.size()) return -1;
    BlockElement* e = Elem_Vector[id - 1];
    if (!e || e->IfUsed != 1 || e->IfRigid || e->Model == Model_None) return 0;
    if (e->ElemType > 4)
        Elem_Force_StiffMatrix_Tet(e, disp);
    else
        Elem_Force_StiffMatrix_Tri(e, disp);
    return 0;
}
