#include "kernel/blocks/element_matrices.h"

#include <cmath>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/matrix.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"

namespace {

// The two-point rule's abscissa, as the element routines have always used it.
constexpr double kGauss = 0.577350269189626;
constexpr double kGaussPoints[2] = {-kGauss, kGauss};

struct Lame {
    double lambda, G;
};

Lame IsoLame(double E, double nu) {
    return {E * nu / ((1.0 + nu) * (1.0 - 2.0 * nu)), E / (2.0 * (1.0 + nu))};
}

// Adds w * B_i^T D B_j for the Cartesian shape gradients gi, gj into the 3x3 block (row stride ld).
inline void AddIsoBlock(double* block, int ld, const double* gi, const double* gj, const Lame& m, double w) {
    const double gg = Dot3(gi, gj);
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            block[a * ld + b] +=
                w * (m.lambda * gi[a] * gj[b] + m.G * gi[b] * gj[a] + (a == b ? m.G * gg : 0.0));
}

// Hexahedron node natural coordinates.
constexpr double kHexXi[8] = {-1, 1, 1, -1, -1, 1, 1, -1};
constexpr double kHexEta[8] = {-1, -1, -1, -1, 1, 1, 1, 1};
constexpr double kHexZeta[8] = {-1, -1, 1, 1, -1, -1, 1, 1};

// Shape values, natural derivatives (dN[r][i], r over xi, eta, zeta), the Jacobian and its determinant.
void HexPoint(const double* coords, double xi, double eta, double zeta, double* N, double (*dN)[8], double* J,
              double* detJ) {
    for (int i = 0; i < 8; ++i) {
        const double fx = 1.0 + xi * kHexXi[i], fy = 1.0 + eta * kHexEta[i], fz = 1.0 + zeta * kHexZeta[i];
        N[i] = fx * fy * fz / 8.0;
        dN[0][i] = kHexXi[i] * fy * fz / 8.0;
        dN[1][i] = fx * kHexEta[i] * fz / 8.0;
        dN[2][i] = fx * fy * kHexZeta[i] / 8.0;
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            double s = 0.0;
            for (int i = 0; i < 8; ++i) s += dN[r][i] * coords[3 * i + c];
            J[3 * r + c] = s;
        }
    *detJ = Det3_Scalars(J[0], J[1], J[2], J[3], J[4], J[5], J[6], J[7], J[8]);
}

}  // namespace

void Tri3_Stiffness_Matrix(double* out, const double* P0, const double* P1, const double* P2, double nu,
                           double E) {
    const double b[3] = {P1[1] - P2[1], P2[1] - P0[1], P0[1] - P1[1]};
    const double c[3] = {P2[0] - P1[0], P0[0] - P2[0], P1[0] - P0[0]};
    const double e1[3] = {P1[0] - P0[0], P1[1] - P0[1], P1[2] - P0[2]};
    const double e2[3] = {P2[0] - P0[0], P2[1] - P0[1], P2[2] - P0[2]};
    double n[3];
    Cross3(e1, e2, n);
    const double A = std::sqrt(Dot3(n, n)) / 2.0;
    const double k = E / (4.0 * A * (1.0 - nu * nu));
    const double g = (1.0 - nu) / 2.0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            out[(2 * i) * 6 + 2 * j] = k * (b[i] * b[j] + g * c[i] * c[j]);
            out[(2 * i) * 6 + 2 * j + 1] = k * (nu * b[i] * c[j] + g * c[i] * b[j]);
            out[(2 * i + 1) * 6 + 2 * j] = k * (nu * c[i] * b[j] + g * b[i] * c[j]);
            out[(2 * i + 1) * 6 + 2 * j + 1] = k * (c[i] * c[j] + g * b[i] * b[j]);
        }
}

void Tet4_Stiffness_Matrix(double* out, double x1, double y1, double z1, double x2, double y2, double z2,
                           double x3, double y3, double z3, double x4, double y4, double z4, double nu,
                           double E) {
    const double x[4] = {x1, x2, x3, x4}, y[4] = {y1, y2, y3, y4}, z[4] = {z1, z2, z3, z4};
    const double e2[3] = {x2 - x1, y2 - y1, z2 - z1}, e3[3] = {x3 - x1, y3 - y1, z3 - z1};
    const double e4[3] = {x4 - x1, y4 - y1, z4 - z1};
    double e34[3];
    Cross3(e3, e4, e34);
    const double V = Dot3(e2, e34) / 6.0;  // signed

    // Shape gradients: cofactors of the rows (1, x_i, y_i, z_i) over 6V.
    double grad[4][3];
    for (int i = 0; i < 4; ++i) {
        int r[3], m = 0;
        for (int k = 0; k < 4; ++k)
            if (k != i) r[m++] = k;
        const double sign = (i % 2 == 0) ? 1.0 : -1.0;
        const double cx = -sign * Det3_Scalars(1, y[r[0]], z[r[0]], 1, y[r[1]], z[r[1]], 1, y[r[2]], z[r[2]]);
        const double cy = sign * Det3_Scalars(1, x[r[0]], z[r[0]], 1, x[r[1]], z[r[1]], 1, x[r[2]], z[r[2]]);
        const double cz = -sign * Det3_Scalars(1, x[r[0]], y[r[0]], 1, x[r[1]], y[r[1]], 1, x[r[2]], y[r[2]]);
        grad[i][0] = cx / (6.0 * V);
        grad[i][1] = cy / (6.0 * V);
        grad[i][2] = cz / (6.0 * V);
    }
    for (int i = 0; i < 144; ++i) out[i] = 0.0;
    const Lame m = IsoLame(E, nu);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) AddIsoBlock(out + (3 * i) * 12 + 3 * j, 12, grad[i], grad[j], m, V);
}

void Quad4_Mass_Matrix_Gauss2x2(const double* corners, double* out) {
    static constexpr double kXi[4] = {-1, 1, 1, -1}, kEta[4] = {-1, -1, 1, 1};
    for (int i = 0; i < 16; ++i) out[i] = 0.0;
    for (double xi : kGaussPoints)
        for (double eta : kGaussPoints) {
            double N[4], J[4] = {0, 0, 0, 0};
            for (int i = 0; i < 4; ++i) {
                N[i] = (1.0 + xi * kXi[i]) * (1.0 + eta * kEta[i]) / 4.0;
                const double dXi = kXi[i] * (1.0 + eta * kEta[i]) / 4.0;
                const double dEta = (1.0 + xi * kXi[i]) * kEta[i] / 4.0;
                J[0] += dXi * corners[2 * i];
                J[1] += dXi * corners[2 * i + 1];
                J[2] += dEta * corners[2 * i];
                J[3] += dEta * corners[2 * i + 1];
            }
            const double detJ = J[0] * J[3] - J[1] * J[2];
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j) out[4 * i + j] += N[i] * N[j] * detJ;
        }
}

void Hex8_Stiffness_Matrix_Gauss2x2x2(const double* coords, double E, double nu, double* out) {
    constexpr int kDof = 24;
    for (int i = 0; i < kDof * kDof; ++i) out[i] = 0.0;
    const Lame m = IsoLame(E, nu);
    for (double xi : kGaussPoints)
        for (double eta : kGaussPoints)
            for (double zeta : kGaussPoints) {
                double N[8], dN[3][8], J[9], detJ;
                HexPoint(coords, xi, eta, zeta, N, dN, J, &detJ);
                double* rows[3] = {J, J + 3, J + 6};
                Matrix_Inverse(rows, 3);
                double g[8][3];
                for (int i = 0; i < 8; ++i)
                    for (int c = 0; c < 3; ++c)
                        g[i][c] = J[3 * c] * dN[0][i] + J[3 * c + 1] * dN[1][i] + J[3 * c + 2] * dN[2][i];
                for (int i = 0; i < 8; ++i)
                    for (int j = i; j < 8; ++j)
                        AddIsoBlock(out + (3 * i) * kDof + 3 * j, kDof, g[i], g[j], m, detJ);
            }
    for (int r = 0; r < kDof; ++r)
        for (int c = 0; c < r; ++c) out[r * kDof + c] = out[c * kDof + r];
}

void Hex8_Mass_Matrix_Gauss2x2x2(const double* coords, double rho, double* out) {
    constexpr int kDof = 24;
    for (int i = 0; i < kDof * kDof; ++i) out[i] = 0.0;
    double M[8][8] = {};
    for (double xi : kGaussPoints)
        for (double eta : kGaussPoints)
            for (double zeta : kGaussPoints) {
                double N[8], dN[3][8], J[9], detJ;
                HexPoint(coords, xi, eta, zeta, N, dN, J, &detJ);
                for (int i = 0; i < 8; ++i)
                    for (int j = 0; j < 8; ++j) M[i][j] += N[i] * N[j] * detJ;
            }
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
            for (int k = 0; k < 3; ++k) out[(3 * i + k) * kDof + 3 * j + k] = rho * M[i][j];
}

void Tet4_Strain_From_Displacements(const double* coords, const double* displacements, double* strain) {
    double m[4][4];
    for (int i = 0; i < 4; ++i) {
        m[i][0] = 1.0;
        for (int k = 0; k < 3; ++k) m[i][k + 1] = coords[3 * i + k];
    }
    double* rows[4] = {m[0], m[1], m[2], m[3]};
    Matrix_Inverse(rows, 4);
    // Coefficients of the linear field: row 1 + c holds d(u)/d(x_c) for u = ux, uy, uz.
    double C[4][3];
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 3; ++k) {
            double s = 0.0;
            for (int i = 0; i < 4; ++i) s += m[r][i] * displacements[3 * i + k];
            C[r][k] = s;
        }
    strain[0] = C[1][0];
    strain[1] = C[2][1];
    strain[2] = C[3][2];
    strain[3] = (C[1][1] + C[2][0]) / 2.0;
    strain[4] = (C[2][2] + C[3][1]) / 2.0;
    strain[5] = (C[1][2] + C[3][0]) / 2.0;
}

void Iso_Elastic_Stress_From_Strain(const double* strain, double E, double nu, double* stress) {
    const Lame m = IsoLame(E, nu);
    const double trace = strain[0] + strain[1] + strain[2];
    for (int i = 0; i < 3; ++i) stress[i] = m.lambda * trace + 2.0 * m.G * strain[i];
    for (int i = 3; i < 6; ++i) stress[i] = m.G * strain[i];
}

extern "C" void Cal_Element_StiffnessMatrix() {
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1) continue;
        const double E = e->Young, nu = e->Poisson;
        for (int32_t s = 0; s < e->TotalSubCell; ++s) {
            const bool planar = e->Is2D();
            const SubCellFaceNodes fn = SubCell_Face_Nodes(e->SubCells[s], planar ? 2 : 3, 0);
            double* k = new double[planar ? 36 : 144];
            if (planar) {
                Tri3_Stiffness_Matrix(k, e->Nodes[fn[0]]->Coord(), e->Nodes[fn[1]]->Coord(),
                                      e->Nodes[fn[2]]->Coord(), nu / (1.0 - nu), E / (1.0 - nu * nu));
            } else {
                const double* a = e->Nodes[fn[2]]->Coord();
                const double* b = e->Nodes[fn[1]]->Coord();
                const double* c = e->Nodes[fn[0]]->Coord();
                const double* d = e->Nodes[fn[3]]->Coord();
                Tet4_Stiffness_Matrix(k, a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2], d[0], d[1],
                                      d[2], nu, E);
            }
            Set_SubCell_Stiff_Matrix(e, s, k);
        }
    }
}
