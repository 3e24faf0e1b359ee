// What the `sel` methods share: designating a channel by index or name, the count line and the
// group filter of the geometric forms. Call the designation helpers under the document's
// selection lock; they raise their texts themselves.
#pragma once

#include <cstddef>
#include <string>

#include "bindings/runtime/vistal.h"
#include "platform/utf.h"

class CSelections;

namespace vistal {

// The most channels a list may hold: the dump stores counts and indices in 16 bits.
inline constexpr long long kMaxChannels = 65535;

struct GroupFilter {
    bool on = false;
    int main = -1;
    int second = -1;
};
GroupFilter& TheGroupFilter();

enum class Designation { Found, Refused, Unconvertible, OtherKind };
// An integer in range or a known name gives Found and its index; an integer out of range or an
// unknown name raises its text (Refused); other values are left to the caller.
Designation Designate(JsValueRef value, int& index);
// The current index when it names a channel; otherwise raises the range text.
bool CurrentIndex(int& index);
std::string RangeText(std::size_t count);
// The count line of a changed channel (nothing for interfaces or no type).
void PrintCount(const CSelections& channel);

}  // namespace vistal
