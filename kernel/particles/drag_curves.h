// Drag coefficients of flying fragments: built-in curves over the Mach number (one per shape)
// and over the Reynolds number (sphere), and the user table over the speed. Each is piecewise
// linear between its points and constant beyond its ends. Pure functions, safe on any thread:
// they report a doubtful result through `status` instead of showing a message, so that the
// caller can report once per pass from the engine thread.
#pragma once

#include <cstdint>

#include "tovrix/message_text.h"

enum class DragStatus : int {
    Ok = 0,
    Negative = 1,  // an interpolated coefficient below 0 (returned as it is)
    Failed = 2,    // no interval holds the argument (not a number): no coefficient
};

double Ball_Drag_Coeff_By_Mach(double mach, int32_t shape, DragStatus& status);
double Ball_Drag_Coeff_By_Reynolds(double reynolds, DragStatus& status);
// Over Fly_Drag_Table; 0 for an empty table.
double Ball_Drag_Coeff_By_User_Table(double speed, DragStatus& status);

// The messages of the two kinds of lookup (Mach and Reynolds curves; user table).
inline constexpr tovrix::TextPair Drag_Curve_Negative_Text = {"Error! The air drag coefficient is below 0!",
                                                              "错误! 空气阻力系数小于0！"};
inline constexpr tovrix::TextPair Drag_Table_Negative_Text = {"Error! The drag coefficient is below 0.0!",
                                                              "错误! 阻力系数小于0.0！"};
