// The "QarnGrid" surface-grid file: the word "QarnGrid", the point counts nx and ny, the
// spacings dx and dy, then nx * ny points x, y, z, x index fastest (point iy * nx + ix). One
// reader for every command that takes such a file; each caller words its own messages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SurfaceGridPoint {
    double x = 0.0, y = 0.0, z = 0.0;
};

struct SurfaceGrid {
    int32_t nx = 0, ny = 0;
    double dx = 0.0, dy = 0.0;
    // The points read, in file order; fewer than nx * ny when the file ends early or a number
    // cannot be read (the reading stops there).
    std::vector<SurfaceGridPoint> points;

    bool Complete() const {
        return nx > 0 && ny > 0 && static_cast<int64_t>(points.size()) == int64_t{nx} * ny;
    }
};

enum class SurfaceGridRead {
    Done,
    NotOpened,    // the file cannot be opened or read
    NotQarnGrid,  // the first word is not "QarnGrid"
    NoHeader,     // nx, ny, dx or dy cannot be read
};

// Reads a surface-grid file. With restOfFirstLine false the text after "QarnGrid" on its line
// is passed over; otherwise the counts may follow on that line. Points are taken as they are
// read, so a large count allocates no more than the file holds.
SurfaceGridRead Read_Surface_Grid_File(const std::string& path, bool restOfFirstLine, SurfaceGrid& grid);
