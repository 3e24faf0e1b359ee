/*
 * Reads a surface-grid file into its header and points and returns the outcome as a status,
 * leaving messages to the caller.
 */
#include "kernel/setup/surface_grid.h"

#include "kernel/setup/token_reader.h"

SurfaceGridRead Read_Surface_Grid_File(const std::string& path, bool restOfFirstLine, SurfaceGrid& grid) {
    grid = SurfaceGrid{};
    std::string text;
    if (!kelmor_files::Read_Whole_File(path, text)) return SurfaceGridRead::NotOpened;
    kelmor_files::TokenReader in(std::move(text));
    if (in.Token() != "QarnGrid") return SurfaceGridRead::NotQarnGrid;
    if (!restOfFirstLine) in.Skip_Line();
    grid.nx = in.Integer();
    grid.ny = in.Integer();
    grid.dx = in.Real();
    grid.dy = in.Real();
    if (in.Failed()) return SurfaceGridRead::NoHeader;
    const int64_t count = grid.nx > 0 && grid.ny > 0 ? int64_t{grid.nx} * grid.ny : 0;
    for (int64_t k = 0; k < count; ++k) {
        SurfaceGridPoint p;
        p.x = in.Real();
        p.y = in.Real();
        p.z = in.Real();
        // An incomplete point is dropped whole and the result is still Done, so callers must
        // compare the number of points with nx * ny.
        if (in.Failed()) break;
        grid.points.push_back(p);
    }
    return SurfaceGridRead::Done;
}
