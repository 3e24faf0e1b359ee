// Field tables of the kernel's records: each row names a field of a record once, gives its width
// and kind, reaches it in a record (rows hold accessors; the records keep their layouts) and says
// what it takes part in. The state dump, the values by name, the monitor keys and the result
// publication of a record walk its table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kernel/core/value_ranges.h"

enum class FieldKind : uint8_t { F64, I32, U8 };

// What a field takes part in, or why it is not in the dump.
enum FieldUse : uint16_t {
    Field_Dump = 1,        // the state dump, in table order
    Field_Get = 2,         // read by name
    Field_Set = 4,         // written by name
    Field_Material = 8,    // a write by name derives the record's mass, stiffness and bonds again
    Field_Search = 16,     // a write by name makes the next contact search due
    Field_Settle = 32,     // the pending stress is settled before it is read or written
    Field_Degrees = 64,    // held as a tangent, read and written by name as an angle in degrees
    Field_ReadOnly = 128,  // listed as a name that is read but not written
    Field_Extras = 256,    // kept in an extras block that follows the record's block in the dump
    Field_Working = 512,   // kept in the working values that close the dump
    Field_Setup = 1024,    // made by the set-up commands, which build the model again before a restore
    Field_Scratch = 2048,  // formed anew by every cycle before it is read
    Field_Unsaved = 4096,  // read by the next cycle but in no dump: a restored run starts it anew
    Field_Pile = 8192,     // dumped for the records of piles only
    Field_Host = 16384,    // a host element id, dumped as -1 once the host is gone
};

// The published variable of a field, from its first component.
enum class FieldPublished : uint8_t {
    None,
    Displace,
    Velocity,
    Acceleration,
    Stress,
    Strain,
    ParInfo,
    Bar,
    PoreSeepage,
    Heat
};

// The monitor keys of a field, after the record's key prefix: "<x|y|z><stem>", with "mag<stem>"
// (Magnitude) or in degrees of a value in radians (Degrees); "<stem><xx|yy|zz|xy|yz|zx>"
// (Tensor); "<stem><1..n>" (Numbered); "shear_<stem>1", "shear_<stem>2", "normal_<stem>" of a
// vector in the local axes t1, t2, n (Local); "<stem>" alone (Named).
enum class FieldMonitor : uint8_t { None, Axes, Magnitude, Degrees, Tensor, Numbered, Local, Named };

// The keys of a field's monitor, in the order of its components (Magnitude adds its key last).
std::vector<std::string> Field_Monitor_Keys(FieldMonitor monitor, const char* stem, int32_t width,
                                            const char* prefix);
// The value of key k of Field_Monitor_Keys for the field's values v.
double Field_Monitor_Value(FieldMonitor monitor, const double* v, int32_t width, std::size_t k);

// A row of the table of Record. Owner is what holds the record where a value by name needs more
// than the record (a node holding its pore record); a row with no member (at null) is a value by
// name formed by get from others.
template <class Record, class Owner = Record>
struct RecordField {
    const char* name;
    int32_t width;
    FieldKind kind;
    uint16_t uses;
    void* (*at)(Record&);
    ValueRange range = ValueRange::Finite;  // of a write by name
    FieldPublished published = FieldPublished::None;
    int32_t publishedComponent = 0;
    FieldMonitor monitor = FieldMonitor::None;
    const char* monitorStem = nullptr;
    // The field's 1-based place in its dump block where that order is not the table's (0: the
    // table's order).
    int8_t place = 0;
    // The value by name where it is not the member's first component, read and written through
    // the owner; the monitor's and the published value where it is not the value by name.
    double (*get)(const Owner&, const Record&) = nullptr;
    void (*set)(Owner&, Record&, double) = nullptr;
    double (*watched)(const Owner&, const Record&) = nullptr;
    // The 1-based place of the field's keys among the record's monitor keys where that order is
    // not the table's (0: the table's order).
    int8_t monitorPlace = 0;

    double* F64(Record& r) const { return static_cast<double*>(at(r)); }
    int32_t* I32(Record& r) const { return static_cast<int32_t*>(at(r)); }
    uint8_t* U8(Record& r) const { return static_cast<uint8_t*>(at(r)); }
    const double* F64(const Record& r) const { return F64(const_cast<Record&>(r)); }
    const int32_t* I32(const Record& r) const { return I32(const_cast<Record&>(r)); }
    // Component c (from 0) as a double, and written from one (a flag: 1 for any value but 0).
    double Read(const Record& r, int32_t c) const {
        void* p = at(const_cast<Record&>(r));
        switch (kind) {
            case FieldKind::F64:
                return static_cast<const double*>(p)[c];
            case FieldKind::I32:
                return static_cast<const int32_t*>(p)[c];
            case FieldKind::U8:
                return static_cast<const uint8_t*>(p)[c];
        }
        return 0.0;
    }
    bool Gets() const { return (uses & Field_Get) != 0; }
    bool Sets() const { return (uses & Field_Set) != 0; }
    // The value by name, its write, and the value a monitor and the publication take.
    double Value(const Owner& o, const Record& r) const { return get ? get(o, r) : Read(r, 0); }
    void Assign(Owner& o, Record& r, double value) const {
        if (set)
            set(o, r, value);
        else
            Write(r, 0, value);
    }
    double Watched(const Owner& o, const Record& r) const { return watched ? watched(o, r) : Value(o, r); }
    void Write(Record& r, int32_t c, double value) const {
        void* p = at(r);
        switch (kind) {
            case FieldKind::F64:
                static_cast<double*>(p)[c] = value;
                break;
            case FieldKind::I32:
                static_cast<int32_t*>(p)[c] = static_cast<int32_t>(value);
                break;
            case FieldKind::U8:
                static_cast<uint8_t*>(p)[c] = value != 0.0 ? 1 : 0;
                break;
        }
    }
};
