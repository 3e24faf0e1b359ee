// Selection tests shared by the model and material setters.
#pragma once

// Closed box: x0 <= x <= x1, y0 <= y <= y1, z0 <= z <= z1; a range with low above high holds
// nothing.
inline bool Is_Point_In_Box(const double* p, double x0, double x1, double y0, double y1, double z0,
                            double z1) {
    return x0 <= p[0] && p[0] <= x1 && y0 <= p[1] && p[1] <= y1 && z0 <= p[2] && p[2] <= z1;
}
