// The fields of the particle record (record_fields.h), named as the particle values by name
// spell them. The state dump writes and reads the dump rows in table order; the values by name,
// the monitor keys and the result publication walk the same rows.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/core/record_fields.h"
#include "kernel/particles/ball.h"

using BallFieldKind = FieldKind;
using BallFieldPublished = FieldPublished;
using BallFieldMonitor = FieldMonitor;
using BallField = RecordField<Ball>;

// Every field of the particle record, in dump order.
std::span<const BallField> Ball_Field_Table();
// The row of a name, or null.
const BallField* Find_Ball_Field(std::string_view name);

// The monitor keys of a row, in the order of its components (Magnitude adds its key last).
std::vector<std::string> Ball_Field_Monitor_Keys(const BallField& f);
