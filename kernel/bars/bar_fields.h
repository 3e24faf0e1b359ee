// The fields of the bar node and bar segment records (record_fields.h). The bar block of the
// state dump writes and reads their dump rows in table order (segments of a bar, then its nodes),
// the working values their working rows, and the result publication their published rows; the
// values by name keep their own tables (bar_values.cpp).
#pragma once

#include <span>

#include "kernel/bars/bar_records.h"
#include "kernel/core/record_fields.h"

using BarNodeField = RecordField<BarNode>;
using BarSegmentField = RecordField<BarSegment>;

std::span<const BarNodeField> Bar_Node_Field_Table();
std::span<const BarSegmentField> Bar_Segment_Field_Table();
