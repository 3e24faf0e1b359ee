// The sub-cell stiffness matrices built for a whole model: a uniform strain stores the elastic
// strain energy of the sub-cell (plane strain in 2-D), a translation none; dead elements get none.
#include <gtest/gtest.h>

#include <vector>

#include "kernel/blocks/element_matrices.h"
#include "kernel/setup/mesh_generators.h"
#include "kernel/setup/setup_fixture.h"

namespace {

constexpr double kE = 2.0e9, kNu = 0.3;

class SubCellStiffness : public SetupKernel {
protected:
    static void Material() {
        for (BlockElement* e = Elem_List.first; e; e = e->Next) {
            e->Young = kE;
            e->Poisson = kNu;
        }
    }
    // The matrix's vertex order: the first face's nodes (reversed for tetrahedra), then the
    // opposite vertex.
    static std::vector<const double*> Vertices(const BlockElement* e, int32_t s) {
        const SubCellFaceNodes fn = SubCell_Face_Nodes(e->SubCells[s], e->Is2D() ? 2 : 3, 0);
        if (e->Is2D()) return {e->Nodes[fn[0]]->Coord(), e->Nodes[fn[1]]->Coord(), e->Nodes[fn[2]]->Coord()};
        return {e->Nodes[fn[2]]->Coord(), e->Nodes[fn[1]]->Coord(), e->Nodes[fn[0]]->Coord(),
                e->Nodes[fn[3]]->Coord()};
    }
    // u^T K u for nodal displacements u = eps X + t (c components per vertex).
    static double Energy(const double* k, const std::vector<const double*>& x, int c, const double eps[3][3],
                         const double t[3]) {
        std::vector<double> u;
        for (const double* p : x)
            for (int i = 0; i < c; ++i)
                u.push_back(eps[i][0] * p[0] + eps[i][1] * p[1] + eps[i][2] * p[2] + t[i]);
        const int n = static_cast<int>(u.size());
        double w = 0.0;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) w += u[i] * k[i * n + j] * u[j];
        return w;
    }
    // 2 x strain energy density of an isotropic body: lambda tr^2 + 2 G eps:eps.
    static double Density2(const double eps[3][3]) {
        const double lambda = kE * kNu / ((1 + kNu) * (1 - 2 * kNu)), G = kE / (2 * (1 + kNu));
        const double tr = eps[0][0] + eps[1][1] + eps[2][2];
        double ee = 0.0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) ee += eps[i][j] * eps[j][i];
        return lambda * tr * tr + 2 * G * ee;
    }
    static void Expect_Elastic_Energy(const double eps[3][3]) {
        const double none[3] = {0, 0, 0}, shift[3] = {0.3, -0.2, 0.7};
        int cells = 0;
        for (BlockElement* e = Elem_List.first; e; e = e->Next)
            for (int32_t s = 0; s < e->TotalSubCell; ++s, ++cells) {
                const double* k = SubCell_Stiff_Matrix(e, s);
                ASSERT_NE(k, nullptr);
                const int c = e->Is2D() ? 2 : 3;
                const double expected = SubCell_Geoms(e)[s].Volume * Density2(eps);
                EXPECT_NEAR(Energy(k, Vertices(e, s), c, eps, none), expected, 1e-9 * expected);
                const double rigid[3][3] = {};
                EXPECT_NEAR(Energy(k, Vertices(e, s), c, rigid, shift), 0.0, 1e-9 * expected);
            }
        EXPECT_GT(cells, 0);
    }
};

TEST_F(SubCellStiffness, TetrahedraStoreTheElasticEnergyOfAUniformStrain) {
    ASSERT_EQ(GenBrick3DKernel(2, 1, 1, 2, 1, 1, 1), 0);
    Material();
    Cal_Element_StiffnessMatrix();
    const double eps[3][3] = {{1e-3, 2e-4, 0}, {2e-4, -5e-4, 3e-4}, {0, 3e-4, 4e-4}};
    Expect_Elastic_Energy(eps);
    // A second build replaces the matrices (the sanitizer build sees a leak otherwise).
    Cal_Element_StiffnessMatrix();
    Expect_Elastic_Energy(eps);
}

TEST_F(SubCellStiffness, TrianglesAreInPlaneStrain) {
    ASSERT_EQ(GenBrick2DKernel(2, 1, 2, 1, 1), 0);
    Material();
    Cal_Element_StiffnessMatrix();
    // In-plane strain with eps_zz = 0: the plane-strain energy.
    const double eps[3][3] = {{1e-3, 4e-4, 0}, {4e-4, -2e-4, 0}, {0, 0, 0}};
    Expect_Elastic_Energy(eps);
}

TEST_F(SubCellStiffness, DeadElementsGetNoMatrix) {
    ASSERT_EQ(GenBrick3DKernel(2, 1, 1, 2, 1, 1, 1), 0);
    Material();
    BlockElement* dead = Elem_List.first;
    dead->IfUsed = 0;
    Cal_Element_StiffnessMatrix();
    for (int32_t s = 0; s < dead->TotalSubCell; ++s) EXPECT_EQ(SubCell_Stiff_Matrix(dead, s), nullptr);
    EXPECT_NE(SubCell_Stiff_Matrix(dead->Next, 0), nullptr);
}

}  // namespace
