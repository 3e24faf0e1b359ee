// The fields of the bar node and bar segment records (record_fields.h). The bar block of the
// state dump writes and reads their dump rows in table order (segments of a bar, then its nodes),
// the working values their working rows, the bar extras section their extras rows, and the result
// publication their published rows; the monitor keys ("a_") their monitor rows; the segment and
// node values by name (bar_values.cpp) their named rows, in table order.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/bars/bar_records.h"
#include "kernel/core/record_fields.h"

using BarNodeField = RecordField<BarNode>;
using BarSegmentField = RecordField<BarSegment>;

std::span<const BarNodeField> Bar_Node_Field_Table();
std::span<const BarSegmentField> Bar_Segment_Field_Table();

// Every "a_" key: the node rows' keys, then the segment rows'.
std::vector<std::string_view> Bar_Monitor_Words();
// The value of an "a_" key at a node and the segment it belongs to (false: no such key).
bool Bar_Field_Monitor_Value(const BarNode& n, const BarSegment& s, const std::string& key, double* out);
