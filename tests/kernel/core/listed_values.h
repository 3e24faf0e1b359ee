// Checks a value vocabulary of the script reference against the access it documents.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "kernel/solver/model_values.h"

inline bool Listed_In(std::initializer_list<const char*> names, const char* name) {
    for (const char* k : names)
        if (std::strcmp(k, name) == 0) return true;
    return false;
}

// Every name of the list is read at component 1, and written back with the value read exactly
// when the list calls it settable (a refused write changes nothing). `keep` names settable
// values whose read-back value is no valid write (they are only read); `none` names counted
// values of which the item has none (component 1 is refused).
template <class Get, class Set>
void Expect_Names_Match_Access(const std::vector<ValueNameInfo>& names, Get get, Set set,
                               std::initializer_list<const char*> keep = {},
                               std::initializer_list<const char*> none = {}) {
    ASSERT_FALSE(names.empty());
    for (const ValueNameInfo& n : names) {
        double v = -12345.0;
        if (Listed_In(none, n.name)) {
            EXPECT_EQ(get(n.name, &v), -1) << n.name;
            continue;
        }
        EXPECT_EQ(get(n.name, &v), 0) << n.name;
        if (Listed_In(keep, n.name)) continue;
        EXPECT_EQ(set(n.name, v), n.settable ? 0 : -1) << n.name;
        double after = -12345.0;
        EXPECT_EQ(get(n.name, &after), 0) << n.name;
        if (std::isfinite(v)) {
            EXPECT_NEAR(after, v, 1e-9 * (1.0 + std::abs(v))) << n.name;
        }
    }
}
