// The fields of the bar, bar node and bar segment records (record_fields.h). The bar block of the
// state dump writes and reads their dump rows (segments of a bar, then its nodes), the working
// values their working rows, the bar extras section their extras rows (of each bar, then of its
// segments, then of its nodes), each in the rows' places (Block_Rows), and the result
// publication their published rows; the monitor keys ("a_") their monitor rows in their monitor
// places; the bar, segment and node values by name (bar_values.cpp) their named rows, in table
// order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/bars/bar_records.h"
#include "kernel/core/record_fields.h"

using BarField = RecordField<BarElement>;
using BarNodeField = RecordField<BarNode>;
using BarSegmentField = RecordField<BarSegment>;

// The bar record's own fields (its nodes and segments are lists of their own records); the bar
// values by name are its named rows, in table order.
std::span<const BarField> Bar_Field_Table();
std::span<const BarNodeField> Bar_Node_Field_Table();
std::span<const BarSegmentField> Bar_Segment_Field_Table();

// The rows of a block of the dump (Field_Dump, Field_Working or Field_Extras) in the file's order:
// by their places, rows of no place after them in table order. Made once for each record's
// table (a record has one).
template <class Record>
const std::vector<const RecordField<Record>*>& Block_Rows(std::span<const RecordField<Record>> table,
                                                          uint16_t block) {
    using Rows = std::vector<const RecordField<Record>*>;
    auto place = [table](uint16_t b) {
        Rows rows;
        for (const RecordField<Record>& f : table)
            if (f.uses & b) rows.push_back(&f);
        std::stable_sort(rows.begin(), rows.end(), [](const auto* x, const auto* y) {
            return (x->place > 0 ? x->place : INT8_MAX) < (y->place > 0 ? y->place : INT8_MAX);
        });
        return rows;
    };
    static const Rows dump = place(Field_Dump), working = place(Field_Working), extras = place(Field_Extras);
    return block == Field_Dump ? dump : block == Field_Working ? working : extras;
}

// Every "a_" key: the node rows' keys, then the segment rows', each by their monitor places.
std::vector<std::string_view> Bar_Monitor_Words();
// The value of an "a_" key at a node and the segment it belongs to (false: no such key).
bool Bar_Field_Monitor_Value(const BarNode& n, const BarSegment& s, const std::string& key, double* out);
