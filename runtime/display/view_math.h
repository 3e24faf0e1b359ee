// View math: three-vectors, 4 x 4 matrices in OpenGL column order and quaternions (w, x, y, z),
// in single precision (d3math: trackball and view directions) and double precision (D3dmath:
// section plane, picking). Small values on the stack; both families share one template.
#pragma once

#include <cmath>

namespace viewmath {

template <class T>
struct TVector3 {
    T x = 0, y = 0, z = 0;

    TVector3() = default;
    TVector3(T x_, T y_, T z_) : x(x_), y(y_), z(z_) {}

    friend TVector3 operator+(const TVector3& a, const TVector3& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend TVector3 operator-(const TVector3& a, const TVector3& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    TVector3 operator-() const { return {-x, -y, -z}; }
    friend TVector3 operator*(T s, const TVector3& a) { return {s * a.x, s * a.y, s * a.z}; }
    friend TVector3 operator*(const TVector3& a, T s) { return {s * a.x, s * a.y, s * a.z}; }
    // Division is unchecked: a zero s gives infinities or NaN, which Normalized and Normalize pass
    // on for a zero vector.
    friend TVector3 operator/(const TVector3& a, T s) { return {a.x / s, a.y / s, a.z / s}; }
    TVector3& operator/=(T s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    static T Dot(const TVector3& a, const TVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static TVector3 Cross(const TVector3& a, const TVector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    T LengthSquared() const { return Dot(*this, *this); }
    T Length() const { return std::sqrt(LengthSquared()); }
    TVector3 Normalized() const { return *this / Length(); }
    // Scales in place and returns the length from before, so a caller can get direction and
    // distance in one call.
    T Normalize() {
        const T len = Length();
        *this /= len;
        return len;
    }
    // Tests the components one by one against an absolute limit, so it depends on the units:
    // (1e-8, 0, 0) is replaced, (1e-6, 0, 0) is kept. Called before normalising, it supplies a
    // fallback direction where the length would be zero.
    void ReplaceIfZero(const TVector3& b) {
        if (std::fabs(x) < T(1e-7) && std::fabs(y) < T(1e-7) && std::fabs(z) < T(1e-7)) *this = b;
    }
    T AbsX() const { return std::fabs(x); }
};

// A default-constructed matrix has unset elements; fill it through SetIdentity, FromComponents or
// Multiply before reading. In column order the translation of an OpenGL matrix sits at m[12],
// m[13] and m[14], which are (0,3), (1,3) and (2,3).
template <class T>
struct TMatrix4 {
    T m[16];  // element (row r, column c) at c * 4 + r

    // A matrix of 16 components in column order (as OpenGL hands them out).
    static TMatrix4 FromComponents(const T* c) {
        TMatrix4 out;
        for (int i = 0; i < 16; ++i) out.m[i] = c[i];
        return out;
    }
    T& operator()(int row, int col) { return m[col * 4 + row]; }
    T operator()(int row, int col) const { return m[col * 4 + row]; }
    void SetIdentity() {
        // The diagonal lies at indices 0, 5, 10 and 15, the multiples of 5.
        for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? T(1) : T(0);
    }
    // The product a * b: applied to a column vector, b acts first and a second. The sum goes into
    // a separate matrix, so the result may be assigned back to either operand.
    static TMatrix4 Multiply(const TMatrix4& a, const TMatrix4& b) {
        TMatrix4 out;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                T sum = 0;
                for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + r] * b.m[c * 4 + k];
                out.m[c * 4 + r] = sum;
            }
        return out;
    }
};

// A general quaternion of any length; the default one is all zero, not the identity turn. ToMatrix
// is virtual so that a unit quaternion used through a base reference keeps its shorter formula.
template <class T>
class TQuaternion {
public:
    T w = 0;
    TVector3<T> v;

    TQuaternion() = default;
    TQuaternion(T w_, T x, T y, T z) : w(w_), v(x, y, z) {}
    TQuaternion(T w_, const TVector3<T>& v_) : w(w_), v(v_) {}
    TQuaternion(const TQuaternion&) = default;
    TQuaternion& operator=(const TQuaternion&) = default;
    virtual ~TQuaternion() = default;

    T x() const { return v.x; }
    T y() const { return v.y; }
    T z() const { return v.z; }
    T NormSquared() const { return w * w + v.LengthSquared(); }
    T Norm() const { return std::sqrt(NormSquared()); }
    static TQuaternion Multiply(const TQuaternion& a, const TQuaternion& b) {
        return TQuaternion(a.w * b.w - TVector3<T>::Dot(a.v, b.v),
                           a.w * b.v + b.w * a.v + TVector3<T>::Cross(a.v, b.v));
    }
    TQuaternion& operator*=(const TQuaternion& b) {
        // The product is finished before w and v are written, because both parts need the old
        // values and b may be this same object.
        const TQuaternion r = Multiply(*this, b);
        w = r.w;
        v = r.v;
        return *this;
    }
    // The conjugate divided by the squared norm, so it also holds for lengths other than 1: w = 2
    // with zero v gives 2 / 4 = 0.5. A zero quaternion yields NaN.
    TQuaternion Inverse() const {
        const T n2 = NormSquared();
        return TQuaternion(w / n2, -v.x / n2, -v.y / n2, -v.z / n2);
    }
    static TQuaternion Divide(const TQuaternion& a, const TQuaternion& b) { return Multiply(a, b.Inverse()); }
    // Multiplies on the right by the inverse of b, so it undoes an earlier *= b up to rounding.
    TQuaternion& Rotate(const TQuaternion& b) { return *this *= b.Inverse(); }
    T Normalize() {
        const T n = Norm();
        w /= n;
        v /= n;
        return n;
    }
    virtual TMatrix4<T> ToMatrix() const {
        const T n2 = NormSquared();
        // Dividing by the squared norm makes the matrix a pure rotation whatever the length; for a
        // zero quaternion the factor 0 leaves the identity.
        return MatrixOf(n2 > 0 ? T(2) / n2 : T(0));
    }

protected:
    // Read in column order, this turns column vectors opposite to the usual q * v * q^-1. A
    // quarter turn about z has w = z = sqrt(0.5); with s = 2, m[1] is -1 and m[4] is 1, so the x
    // axis goes to -y. Swapping the signs of the w terms would reverse the views built on it.
    TMatrix4<T> MatrixOf(T s) const {
        const T x = v.x, y = v.y, z = v.z;
        TMatrix4<T> m;
        m.m[0] = 1 - s * (y * y + z * z);
        m.m[1] = s * (x * y - w * z);
        m.m[2] = s * (x * z + w * y);
        m.m[3] = 0;
        m.m[4] = s * (x * y + w * z);
        m.m[5] = 1 - s * (x * x + z * z);
        m.m[6] = s * (y * z - w * x);
        m.m[7] = 0;
        m.m[8] = s * (x * z - w * y);
        m.m[9] = s * (y * z + w * x);
        m.m[10] = 1 - s * (x * x + y * y);
        m.m[11] = 0;
        m.m[12] = m.m[13] = m.m[14] = 0;
        m.m[15] = 1;
        return m;
    }
};

// Has length 1 when constructed, but w and v stay public and the inherited *= does not
// renormalise. After a long chain of products call Normalize, since ToMatrix here takes the length
// for granted.
template <class T>
class TUnitQuaternion : public TQuaternion<T> {
public:
    TUnitQuaternion() : TQuaternion<T>(1, 0, 0, 0) {}
    explicit TUnitQuaternion(const TQuaternion<T>& q) : TQuaternion<T>(q) { this->Normalize(); }
    // A turn by angle (radians) about axis (normalised here).
    TUnitQuaternion(T angle, const TVector3<T>& axis)
        : TQuaternion<T>(std::cos(angle / 2), std::sin(angle / 2) * axis.Normalized()) {}
    TMatrix4<T> ToMatrix() const override { return this->MatrixOf(T(2)); }
};

}  // namespace viewmath

namespace d3math {
using vector3 = viewmath::TVector3<float>;
using matrix4 = viewmath::TMatrix4<float>;
using quaternion = viewmath::TQuaternion<float>;
using unitquaternion = viewmath::TUnitQuaternion<float>;
}  // namespace d3math

namespace D3dmath {
using vector3 = viewmath::TVector3<double>;
using matrix4 = viewmath::TMatrix4<double>;
using quaternion = viewmath::TQuaternion<double>;
using unitquaternion = viewmath::TUnitQuaternion<double>;
}  // namespace D3dmath
