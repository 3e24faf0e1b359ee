// The member count of a record, for the tests that hold a field table against the record it
// describes: an aggregate takes as many initializers as it has scalars (an array element by
// element), so a member added to the record changes the count.
#pragma once

#include <cstddef>
#include <utility>

namespace record_members {

// Converts to any member type.
struct Any {
    template <class U>
    operator U() const;
};

template <class T, std::size_t... I>
constexpr bool Takes(std::index_sequence<I...>) {
    return requires {
        T{(static_cast<void>(I), Any{})...};
    };
}

template <class T, std::size_t N = 0>
constexpr std::size_t Scalars() {
    if constexpr (Takes<T>(std::make_index_sequence<N + 1>{}))
        return Scalars<T, N + 1>();
    else
        return N;
}

}  // namespace record_members
