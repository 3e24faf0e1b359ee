// The fields of the bar, bar node and bar segment records (record_fields.h). The bar block of the
// state dump writes and reads their dump rows in table order (segments of a bar, then its nodes),
// the working values their working rows, the bar extras section their extras rows (of each bar,
// then of its segments, then of its nodes), and the result
// publication their published rows; the monitor keys ("a_") their monitor rows; the bar, segment
// and node values by name (bar_values.cpp) their named rows, in table order.
#pragma once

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

// Every "a_" key: the node rows' keys, then the segment rows'.
std::vector<std::string_view> Bar_Monitor_Words();
// The value of an "a_" key at a node and the segment it belongs to (false: no such key).
bool Bar_Field_Monitor_Value(const BarNode& n, const BarSegment& s, const std::string& key, double* out);
