// Global monitor values: one number describing the whole model for each "gv_" keyword,
// computed afresh from the current state by a scan over the records; nothing is cached.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The value of a global keyword; an unknown keyword shows its message and gives 0. A ratio
// over an empty set (no springs, no elements) gives 0.
double Global_Get_Monitor_Value(const std::string& keyword);

// The contacts module's spring terms ("gv_spring_..." ratios, "gv_sbr_now" and
// "gv_contact_strain_energy") are its hook Spring_Global_Value; while empty they read 0.

// The "gv_" keywords in table order.
std::vector<std::string_view> Global_Monitor_Words();
