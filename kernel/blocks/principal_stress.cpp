// Principal stresses and the rotations of a stress tensor into and out of a local frame.
#include <cmath>
#include <utility>

#include "kernel/blocks/stress_update.h"
#include "kernel/core/eigen.h"

using namespace stress;

namespace {
inline void To_Matrix(const double t[6], double m[9]) {
    m[0] = t[XX], m[1] = t[XY], m[2] = t[XZ];
    m[3] = t[XY], m[4] = t[YY], m[5] = t[YZ];
    m[6] = t[XZ], m[7] = t[YZ], m[8] = t[ZZ];
}
inline void From_Matrix(const double m[9], double t[6]) {
    t[XX] = m[0], t[YY] = m[4], t[ZZ] = m[8];
    t[XY] = 0.5 * (m[1] + m[3]);
    t[YZ] = 0.5 * (m[5] + m[7]);
    t[XZ] = 0.5 * (m[2] + m[6]);
}
}  // namespace

void Cal_Principal_Stress(const double tensor[6], double values[3], double dirs[9]) {
    for (int i = 0; i < 6; ++i)
        if (std::isnan(static_cast<float>(tensor[i]))) return;

    double q[9], b[3], c[3];
    To_Matrix(tensor, q);
    Householder_Tridiagonalize(3, q, b, c);
    Tridiagonal_QL_Eigen(3, b, c, q, 1e-6, 60);

    // Eigenvector k is column k of q; order the pairs ascending.
    int order[3] = {0, 1, 2};
    if (b[order[1]] < b[order[0]]) std::swap(order[0], order[1]);
    if (b[order[2]] < b[order[1]]) std::swap(order[1], order[2]);
    if (b[order[1]] < b[order[0]]) std::swap(order[0], order[1]);
    for (int i = 0; i < 3; ++i) {
        const int k = order[i];
        values[i] = b[k];
        for (int a = 0; a < 3; ++a) dirs[3 * i + a] = q[3 * a + k];
    }
}

void Stress_From_Principal(const double values[3], const double dirs[9], double tensor[6]) {
    for (int i = 0; i < 6; ++i) tensor[i] = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double* e = dirs + 3 * i;
        const double s = values[i];
        tensor[XX] += s * e[0] * e[0];
        tensor[YY] += s * e[1] * e[1];
        tensor[ZZ] += s * e[2] * e[2];
        tensor[XY] += s * e[0] * e[1];
        tensor[YZ] += s * e[1] * e[2];
        tensor[XZ] += s * e[0] * e[2];
    }
}

void Rotate_Stress_To_Frame(const double frame[9], const double tensor[6], double out[6]) {
    double s[9], rs[9], r[9];
    To_Matrix(tensor, s);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            rs[3 * i + j] = frame[3 * i] * s[j] + frame[3 * i + 1] * s[3 + j] + frame[3 * i + 2] * s[6 + j];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[3 * i + j] = rs[3 * i] * frame[3 * j] + rs[3 * i + 1] * frame[3 * j + 1] +
                           rs[3 * i + 2] * frame[3 * j + 2];
    From_Matrix(r, out);
}

void Rotate_Stress_From_Frame(const double frame[9], const double tensor[6], double out[6]) {
    double s[9], rs[9], r[9];
    To_Matrix(tensor, s);
    // rs = R^T S'
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            rs[3 * i + j] = frame[i] * s[j] + frame[3 + i] * s[3 + j] + frame[6 + i] * s[6 + j];
    // r = rs R
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[3 * i + j] = rs[3 * i] * frame[j] + rs[3 * i + 1] * frame[3 + j] + rs[3 * i + 2] * frame[6 + j];
    From_Matrix(r, out);
}
