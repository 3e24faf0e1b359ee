// The "QarnGrid" surface-grid file: the word "QarnGrid", the point counts nx and ny, the
// spacings dx and dy, then nx * ny points x, y, z, x index fastest (point iy * nx + ix). The one
// reader and the one writer of the format, for the meshing plug-in's point-cloud surfaces and the
// kernel's water-table and strata commands; numbers are read and written independent of the
// process locale. Each caller words its own messages.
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

// The text of a grid: "QarnGrid", then "nx\tny\tdx\tdy" and one "x\ty\tz" line per point, every
// real as printf's "%15.10e" writes it in the C locale.
std::string Surface_Grid_Text(const SurfaceGrid& grid);
// Creates or overwrites the file; false when it cannot be written.
bool Write_Surface_Grid_File(const std::string& path, const SurfaceGrid& grid);
