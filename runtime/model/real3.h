// Three components (x, y, z); node coordinates of the runtime model are real3<double>.
#pragma once

template <class T>
struct real3 {
    T x{};
    T y{};
    T z{};

    friend bool operator==(const real3&, const real3&) = default;
};
