/*
 * Turns the nodal displacements of one block element into elastic internal forces and adds them to
 * its nodes. The gradient paths, per sub-cell or over the whole element, sum face displacements
 * times area vectors over the volume, derive strain and stress from that gradient and hand the
 * face tractions back to the face nodes. The stiffness path multiplies stored sub-cell matrices
 * instead and writes no strain or stress. The exported entries find the element by id, skip those
 * that carry no force and pick the planar or solid version. Displacements are indexed by
 * element-local node, three values per node even for planar elements, and forces add to what
 * InternalForce already holds.
 */
#include "kernel/blocks/element_kernels.h"

#include <algorithm>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/constitutive_models.h"
#include "kernel/blocks/element_forces.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"

namespace {

// Strain of a displacement gradient G[3a+b] = du_a/dx_b, tensor shear.
void Strain_Of(const double G[9], double e[6]) {
    e[0] = G[0];
    e[1] = G[4];
    e[2] = G[8];
    // Shear is halved here, so G[1] = 0.002 with G[3] = 0 gives 0.001, and the stress law can use
    // 2G for all six components. The order is xx, yy, zz, xy, yz, zx.
    e[3] = (G[1] + G[3]) / 2.0;
    e[4] = (G[5] + G[7]) / 2.0;
    e[5] = (G[6] + G[2]) / 2.0;
}

// The isotropic elastic stress of a total strain; with the nonlinear bulk switch a compressed
// point's K is divided by max(1 + trace, 0.001).
void Elastic_Stress_Of(const BlockElement* elem, const double e[6], double s[6]) {
    const double trace = e[0] + e[1] + e[2];
    double K = elem->Bulk;
    // A trace of -0.2 divides K by 0.8, making it 1.25 K. The floor keeps the divisor positive
    // once the trace reaches -1 and caps the stiffening at 1000 K.
    if (If_Bulk_Nolinear == 1 && trace < 0.0) K /= std::max(1.0 + trace, 0.001);
    const double G2 = 2.0 * elem->Shear, lambda = K - G2 / 3.0;
    for (int i = 0; i < 3; ++i) s[i] = G2 * e[i] + lambda * trace;
    for (int i = 3; i < 6; ++i) s[i] = G2 * e[i];
}

// With a unit normal the result is force per area; with an area vector, as the sub-cell path
// passes, it is already the face's force.
void Traction_Of(const double s[6], const double n[3], double t[3]) {
    t[0] = s[0] * n[0] + s[3] * n[1] + s[5] * n[2];
    t[1] = s[3] * n[0] + s[1] * n[1] + s[4] * n[2];
    t[2] = s[5] * n[0] + s[4] * n[1] + s[2] * n[2];
}

void Add_Node_Forces(BlockElement* e, const double (*force)[3], double factor) {
    for (int32_t a = 0; a < e->TotalVertex; ++a)
        for (int i = 0; i < 3; ++i) e->Nodes[a]->InternalForce()[i] += force[a][i] * factor;
}

template <int Dim>
int Elem_Force_FVM_SubCells(BlockElement* e, const double* disp) {
    constexpr int kVertices = Dim + 1;
    double force[Max_Elem_Vertex][3] = {};
    // DeltStrain collects the sub-cell mean below, so it has to start from zero.
    for (double& d : e->DeltStrain) d = 0.0;
    SubCellSums sums;
    for (int32_t s = 0; s < e->TotalSubCell; ++s) {
        // The face vectors and volume read below must belong to the current coordinates, so the
        // renewal comes first.
        if (Large_Displace) {
            if constexpr (Dim == 3)
                Renew_SubCell_Geometry_Tet(e, s);
            else
                Renew_SubCell_Geometry_Tri(e, s);
        }
        ElemSubCell& cell = e->SubCells[s];
        const SubCellGeom& geom = SubCell_Geoms(e)[s];
        // Face f lies opposite vertex (f + Dim) % (Dim + 1); its Dim nodes are the other vertices.
        double G[9] = {}, faceVector[kVertices][3];
        for (int f = 0; f < kVertices; ++f) {
            Face_Vector(geom, Dim, f, faceVector[f]);
            // For a tetrahedron faces 0, 1, 2, 3 lie opposite vertices 3, 0, 1, 2; for a triangle
            // faces 0, 1, 2 lie opposite 2, 0, 1.
            const int opposite = (f + Dim) % kVertices;
            double sum[3] = {};
            for (int v = 0; v < kVertices; ++v)
                if (v != opposite)
                    for (int a = 0; a < 3; ++a) sum[a] += disp[3 * cell.Nodes[v] + a];
            // Divergence theorem: sum / Dim is the face's mean displacement, and its product with
            // the area vector over the volume is that face's share of the gradient.
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b) G[3 * a + b] += sum[a] * faceVector[f][b] / (Dim * geom.Volume);
        }
        double strain[6], stress[6];
        Strain_Of(G, strain);
        Elastic_Stress_Of(e, strain, stress);
        for (int i = 0; i < 6; ++i) {
            // Each sub-cell weighs the same in this mean, whatever its volume.
            e->DeltStrain[i] += strain[i] / e->TotalSubCell;
            cell.Strain[i] = strain[i];
            cell.Stress[i] = stress[i];
            sums.strainStress[i] += strain[i];
            sums.strainStress[6 + i] += stress[i];
        }
        if (const double* states = e->SubCellStates ? e->SubCellStates + SubCell_State_Doubles * s : nullptr)
            for (int i = 0; i < SubCell_State_Doubles; ++i) sums.states[i] += states[i];
        for (int f = 0; f < kVertices; ++f) {
            double t[3];
            Traction_Of(stress, faceVector[f], t);
            const int opposite = (f + Dim) % kVertices;
            // The face's force is split evenly over its Dim nodes and averaged over the sub-cell
            // sets: with two sets, a tetrahedron's face gives each node one sixth.
            for (int v = 0; v < kVertices; ++v)
                if (v != opposite)
                    for (int a = 0; a < 3; ++a) force[cell.Nodes[v]][a] += t[a] / Dim / e->SubCellSets;
        }
    }
    // Needs the sums of all sub-cells, so it runs after the loop.
    Renew_Elem_State_From_SubCells(e, FailCounters{}, sums);
    Add_Node_Forces(e, force, e->ForceFactor);
    return 0;
}

// f_v = sum_w K_vw u_w over the sub-cells' stored matrices, over SubCellSets.
template <int Dim>
void Elem_Force_StiffMatrix(BlockElement* e, const double* disp) {
    constexpr int kVertices = Dim + 1, kDof = Dim * kVertices;
    for (int32_t s = 0; s < e->TotalSubCell; ++s) {
        const double* K = SubCell_Stiff_Matrix(e, s);
        // A sub-cell without a matrix adds no force.
        if (!K) continue;
        const SubCellFaceNodes fn = SubCell_Face_Nodes(e->SubCells[s], Dim, 0);
        int32_t vertex[kVertices];
        if constexpr (Dim == 2) {
            vertex[0] = fn[0], vertex[1] = fn[1], vertex[2] = fn[2];
        } else {
            // The vertex order must match the matrix's rows and columns; in the solid case the
            // first and third face nodes trade places.
            vertex[0] = fn[2], vertex[1] = fn[1], vertex[2] = fn[0], vertex[3] = fn[3];
        }
        double u[kDof];
        for (int w = 0; w < kVertices; ++w)
            for (int a = 0; a < Dim; ++a) u[Dim * w + a] = disp[3 * vertex[w] + a];
        for (int v = 0; v < kVertices; ++v) {
            double* target = e->Nodes[vertex[v]]->InternalForce();
            for (int a = 0; a < Dim; ++a) {
                double f = 0.0;
                // K is stored by rows, 6 x 6 for a triangle and 12 x 12 for a tetrahedron; vertex
                // 2, direction 1 of a tetrahedron is row 7.
                for (int j = 0; j < kDof; ++j) f += K[(Dim * v + a) * kDof + j] * u[j];
                target[a] += f / e->SubCellSets;
            }
        }
    }
}

// Ids start at 1, so id 1 is slot 0; zero, negative and too large ids give null, which callers
// must test.
BlockElement* Element_At(int id) {
    if (id < 1 || static_cast<std::size_t>(id) > Elem_Vector.size()) return nullptr;
    return Elem_Vector[static_cast<std::size_t>(id) - 1];
}

}  // namespace

int Elem_Force_FVM_Tri(BlockElement* elem, const double* disp) {
    return Elem_Force_FVM_SubCells<2>(elem, disp);
}

int Elem_Force_FVM_Tet(BlockElement* elem, const double* disp) {
    return Elem_Force_FVM_SubCells<3>(elem, disp);
}

// One gradient serves the whole element, taken from its outer faces, whose frames' third rows must
// point outward. A four-node face of area 2 on a volume of 4 gives each node the weight 2 / (4 *
// 4) = 0.125.
int Elem_Force_FVM_Whole(BlockElement* e, const double* disp) {
    double G[9] = {};
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        const ElemFace& face = e->Faces[f];
        double sum[3] = {};
        for (int32_t j = 0; j < face.NodeCount; ++j)
            for (int a = 0; a < 3; ++a) sum[a] += disp[3 * face.Nodes[j] + a];
        const double w = face.Area() / (face.NodeCount * e->Volume);
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b) G[3 * a + b] += w * sum[a] * face.Frame()[2][b];
    }
    double strain[6];
    Strain_Of(G, strain);
    std::copy(strain, strain + 6, e->DeltStrain);
    std::copy(strain, strain + 6, e->Strain);
    Elastic_Stress_Of(e, strain, e->Stress);
    double force[Max_Elem_Vertex][3] = {};
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        const ElemFace& face = e->Faces[f];
        double t[3];
        Traction_Of(e->Stress, face.Frame()[2], t);
        for (int32_t j = 0; j < face.NodeCount; ++j)
            for (int a = 0; a < 3; ++a) force[face.Nodes[j]][a] += t[a] * face.Area() / face.NodeCount;
    }
    Add_Node_Forces(e, force, e->ForceFactor);
    return 0;
}

void Elem_Force_StiffMatrix_Tri(BlockElement* elem, const double* disp) {
    Elem_Force_StiffMatrix<2>(elem, disp);
}

void Elem_Force_StiffMatrix_Tet(BlockElement* elem, const double* disp) {
    Elem_Force_StiffMatrix<3>(elem, disp);
}

// Returns -1 for an id without an element, otherwise 0, also when the element is skipped.
extern "C" int Stoneva_CalEachElemForceByFVM(int id, const double* disp) {
    BlockElement* e = Element_At(id);
    if (!e) return -1;
    if (e->IfUsed != 1 || e->IfRigid) return 0;
    // Clearing both levels keeps old strains and stresses from lingering in an element without a
    // model.
    if (e->Model == Model_None) {
        for (int i = 0; i < 6; ++i) e->Strain[i] = e->Stress[i] = 0.0;
        for (int32_t s = 0; s < e->TotalSubCell; ++s)
            for (int i = 0; i < 6; ++i) e->SubCells[s].Strain[i] = e->SubCells[s].Stress[i] = 0.0;
        return 0;
    }
    if (Large_Displace) {
        // Renews the faces and volume that the whole-element path reads, so it precedes the force
        // calculation.
        Elem_Renew_Geometry(e);
    }
    if (Solid_Cal_Mode == 1) {
        if (e->ElemType > 4)
            Elem_Force_FVM_Tet(e, disp);
        else
            Elem_Force_FVM_Tri(e, disp);
    } else if (Solid_Cal_Mode == 2) {
        // Any mode other than 1 or 2 adds no force, yet the range check below still runs.
        Elem_Force_FVM_Whole(e, disp);
    }
    if (Elem_Out_Kill > 0) Elem_Check_Out_Of_Range(e);
    return 0;
}

// Works from the stored matrices alone: geometry, strains and stresses stay as they were, and an
// element without a model is skipped without being cleared.
extern "C" int Stoneva_CalEachElemForceByStiffMatrix(int id, const double* disp) {
    BlockElement* e = Element_At(id);
    if (!e) return -1;
    if (e->IfUsed != 1 || e->IfRigid || e->Model == Model_None) return 0;
    if (e->ElemType > 4)
        Elem_Force_StiffMatrix_Tet(e, disp);
    else
        Elem_Force_StiffMatrix_Tri(e, disp);
    return 0;
}
