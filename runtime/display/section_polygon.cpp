// Edge-plane intersection and the ordering of a section polygon.
#include <cmath>

#include "runtime/display/doc_display.h"

namespace {

using P3 = std::array<double, 3>;

double Dot(const P3& a, const double* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
double Dot(const P3& a, const P3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
P3 Sub(const P3& a, const P3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
P3 Cross(const P3& a, const P3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

}  // namespace

// Meets the line p0 + t * d with the plane through q of normal n. Returns 1 with the point in x,
// or 0 with t = 0 and x = p0 when the line runs nearly parallel to the plane. t is not limited to
// 0..1, so the caller decides whether the point lies on the edge. With p0 = (0,0,0), d = (0,0,2),
// q = (0,0,1), n = (0,0,1): dn = 2, t = (1 - 0) / 2 = 0.5, x = (0,0,1).
int IntersectEdgePlane(const double* p0, const double* d, const double* q, const double* n, double* x,
                       double& t, double tolerance) {
    const double dn = d[0] * n[0] + d[1] * n[1] + d[2] * n[2];
    const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    // A zero d makes dn * dn / dd NaN, which fails the first comparison; !(dd > 0) catches it.
    if (tolerance >= dn * dn / dd || dn < -1e100 || dn > 1e100 || !(dd > 0)) {
        t = 0;
        for (int i = 0; i < 3; ++i) x[i] = p0[i];
        return 0;
    }
    const double qn = q[0] * n[0] + q[1] * n[1] + q[2] * n[2];
    const double pn = p0[0] * n[0] + p0[1] * n[1] + p0[2] * n[2];
    t = (qn - pn) / dn;
    for (int i = 0; i < 3; ++i) x[i] = p0[i] + t * d[i];
    return 1;
}

// Returns indices into points, not coordinates. Near-duplicate and collinear points met on the way
// are dropped, and the result is empty when fewer than three remain.
std::vector<int> OrderSectionPolygon(const std::vector<P3>& points, const double* n, bool& manyPoints) {
    manyPoints = false;
    std::vector<int> r(points.size());
    for (std::size_t i = 0; i < r.size(); ++i) r[i] = static_cast<int>(i);
    // The sort key is a squared sine times the squared length of n, which needs no trigonometry.
    // That alone cannot tell 45 from 135 degrees, so an obtuse angle is subtracted from sigma:
    // with n of length 1, 45 degrees gives 0.5 and 135 gives 2 - 0.5 = 1.5.
    const double sigma = 2 * (n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    auto drop = [&r](std::size_t j) { r.erase(r.begin() + static_cast<std::ptrdiff_t>(j)); };
    while (r.size() >= 3) {
        const P3& x0 = points[r[0]];
        P3 a = Sub(points[r[1]], x0);
        P3 b = Sub(points[r[2]], x0);
        const double s = Dot(Cross(a, b), n);
        const double aa = Dot(a, a);
        const double bb = Dot(b, b);
        if (s == 0 || s * s / (aa * bb) < 1e-10) {
            // Of three collinear points the middle one goes: at positions 0, 1 and 3, a is 1 and b
            // is 3, so r[1] is dropped.
            drop(Dot(a, b) < 0 ? 0 : (bb > aa ? 1 : 2));
            continue;
        }
        if (aa / bb < 1e-16) {
            drop(1);
            continue;
        }
        if (aa / bb > 1e12) {
            drop(2);
            continue;
        }
        double sp = s;
        if (s < 0) {
            std::swap(r[1], r[2]);
            std::swap(a, b);
            sp = -s;
        }
        const double a2 = Dot(a, a);
        const std::size_t c = r.size();
        if (c == 3) return r;
        if (c > 6) {
            manyPoints = true;
            return r;
        }
        std::vector<double> pi(c, 0.0);
        const double bb2 = Dot(b, b);
        pi[2] = sp * sp / (a2 * bb2);
        if (Dot(a, b) < 0) pi[2] = sigma - pi[2];
        bool dropped = false;
        for (std::size_t k = 3; k < c; ++k) {
            const P3 v = Sub(points[r[k]], x0);
            const double sk = Dot(Cross(a, v), n);
            // Also catches a point equal to x0, whose zero v would make the division below 0 / 0.
            if (sk * sk / sigma / a2 < 1e-16) {
                drop(k);
                dropped = true;
                break;
            }
            double p = sk * std::fabs(sk) / (a2 * Dot(v, v));
            if (Dot(a, v) < 0) {
                p = sigma - p;
                if (sk < 0) p = -p;
            }
            pi[k] = p;
        }
        if (dropped) continue;
        if (c == 4) {
            if (pi[3] < 0)
                r = {r[0], r[3], r[1], r[2]};
            else if (pi[2] > pi[3])
                r = {r[0], r[1], r[3], r[2]};
            return r;
        }
        // Five or six points: selection sort of entries 1.. by pseudo-angle, first smallest on ties.
        pi[1] = 0;
        for (std::size_t i = 1; i + 1 < c; ++i) {
            std::size_t m = i;
            for (std::size_t j = i + 1; j < c; ++j)
                if (pi[j] < pi[m]) m = j;
            std::swap(pi[i], pi[m]);
            std::swap(r[i], r[m]);
        }
        return r;
    }
    return {};
}
