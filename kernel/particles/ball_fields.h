// The fields of the particle record, listed once: each row names a field (the spelling of the
// particle values by name), gives its width and kind, reaches it in a record (the rows hold
// accessors; the record keeps its layout) and says what it takes part in. The state dump writes
// and reads the dump rows in table order; the values by name, the monitor keys and the result
// publication walk the same rows.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/core/value_ranges.h"
#include "kernel/particles/ball.h"

enum class BallFieldKind : uint8_t { F64, I32, U8 };

// What a field takes part in.
enum BallFieldUse : uint16_t {
    Field_Dump = 1,        // the state dump, in table order
    Field_Get = 2,         // read by name
    Field_Set = 4,         // written by name
    Field_Material = 8,    // a write by name derives the particle's mass, stiffness and bonds again
    Field_Search = 16,     // a write by name makes the next contact search due
    Field_Settle = 32,     // the pending particle stress is settled before it is read or written
    Field_Degrees = 64,    // held as a tangent, read and written by name as an angle in degrees
    Field_ReadOnly = 128,  // listed as a name that is read but not written
    Field_Extras = 256     // kept in the extras block that follows the particles of the state dump
};

// The published variable of a field, from its first component.
enum class BallFieldPublished : uint8_t { None, Displace, Velocity, Acceleration, Stress, Strain, ParInfo };

// The monitor keys of a field: "pa_<x|y|z><stem>", with "pa_mag<stem>" (Magnitude) or in degrees
// of a value in radians (Degrees); "pa_<stem><xx|yy|zz|xy|yz|zx>" (Tensor); "pa_<stem><1..6>"
// (Numbered).
enum class BallFieldMonitor : uint8_t { None, Axes, Magnitude, Degrees, Tensor, Numbered };

struct BallField {
    const char* name;
    int32_t width;
    BallFieldKind kind;
    uint16_t uses;
    void* (*at)(Ball&);
    ValueRange range = ValueRange::Finite;  // of a write by name
    BallFieldPublished published = BallFieldPublished::None;
    int32_t publishedComponent = 0;
    BallFieldMonitor monitor = BallFieldMonitor::None;
    const char* monitorStem = nullptr;

    double* F64(Ball& b) const { return static_cast<double*>(at(b)); }
    int32_t* I32(Ball& b) const { return static_cast<int32_t*>(at(b)); }
    uint8_t* U8(Ball& b) const { return static_cast<uint8_t*>(at(b)); }
    // Component c (from 0) as a double, and written from one.
    double Read(Ball& b, int32_t c) const;
    void Write(Ball& b, int32_t c, double value) const;
    // Bytes of the field in the state dump.
    int32_t Dump_Bytes() const {
        return width * (kind == BallFieldKind::F64 ? 8 : kind == BallFieldKind::I32 ? 4 : 1);
    }
};

// Every field of the particle record, in dump order.
std::span<const BallField> Ball_Field_Table();
// The row of a name, or null.
const BallField* Find_Ball_Field(std::string_view name);

// The monitor keys of a row, in the order of its components (Magnitude adds its key last).
std::vector<std::string> Ball_Field_Monitor_Keys(const BallField& f);
