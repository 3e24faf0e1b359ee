// One field list for both directions of a state-dump block: a block names its record's fields
// once, in a template over the direction, and passes Dump_Out to save or Dump_In to restore.
// Dump_In writes a field only in the apply pass, as the reader's own F64s does; in the check
// pass it reads and discards.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernel/core/state_dump.h"

namespace kelmor {

struct Dump_Out {
    StateWriter& w;
    void I32(int32_t v) { w.I32(v); }
    void F64(double v) { w.F64(v); }
    void F64s(const double* v, std::size_t n) { w.F64s(v, n); }
    void Vec3(const double* v) { w.Vec3(v); }
    // A flag as one byte, 1 or 0.
    template <class T>
    void Flag8(const T& v) {
        w.I8(v ? 1 : 0);
    }
    // A zero word that keeps the record's layout.
    void Pad32() { w.I32(0); }
    // v as `pass` gives it; a restore passes the value read through the same check.
    template <class F>
    void I32_Through(int32_t v, F pass) {
        w.I32(pass(v));
    }
};

struct Dump_In {
    StateReader& r;
    void I32(int32_t& v) {
        const int32_t x = r.I32();
        if (r.Applying()) v = x;
    }
    void F64(double& v) {
        const double x = r.F64();
        if (r.Applying()) v = x;
    }
    void F64s(double* v, std::size_t n) { r.F64s(v, n); }
    void Vec3(double* v) { r.Vec3(v); }
    template <class T>
    void Flag8(T& v) {
        const int8_t x = r.I8();
        if (r.Applying()) v = x != 0;
    }
    void Pad32() { r.I32(); }
    template <class F>
    void I32_Through(int32_t& v, F pass) {
        const int32_t x = r.I32();
        if (r.Applying()) v = pass(x);
    }
};

}  // namespace kelmor
