#include "kernel/conditions/fluid_level.h"

#include <cmath>
#include <string>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/host_output.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/setup/surface_grid.h"
#include "kernel/setup/token_reader.h"
#include "platform/numbers.h"

namespace {

constexpr double Tiny = 1e-12;

struct LevelPoint {
    double x = 0.0, h = 0.0;
};

std::string Open_Failure(const std::string& path) {
    return tovrix::FormatC("Error! Fail to open file \"%s\".", path.c_str());
}

std::string Not_A_Number(const std::string& path, int point) {
    return tovrix::FormatC("Error! Point %d of the file \"%s\" is not a finite number.", point, path.c_str());
}

// The polyline: a count of at least 2, then that many x and height pairs. Points are taken as
// they are read, so a large count allocates no more than the file holds.
bool Read_Polyline(const std::string& path, std::vector<LevelPoint>& points) {
    std::string text;
    if (!kelmor_files::Read_Whole_File(path, text)) {
        Kernel_MessageBox(Open_Failure(path));
        return false;
    }
    kelmor_files::TokenReader in(std::move(text));
    const int32_t count = in.Integer();
    if (count < 2) return false;
    for (int32_t k = 0; k < count; ++k) {
        LevelPoint p;
        p.x = in.Real();
        p.h = in.Real();
        if (in.Failed()) {
            Kernel_MessageBox(
                tovrix::FormatC("Error! The file \"%s\" holds %d of its %d points.", path.c_str(), k, count));
            return false;
        }
        if (!std::isfinite(p.x) || !std::isfinite(p.h)) {
            Kernel_MessageBox(Not_A_Number(path, k + 1));
            return false;
        }
        points.push_back(p);
    }
    return true;
}

// The level over x: the first segment with x(k-1) <= x <= x(k) whose level lies above the
// height; false when none does.
bool Polyline_Level_Above(const std::vector<LevelPoint>& pts, double x, double height, double& level) {
    for (size_t k = 1; k < pts.size(); ++k) {
        const LevelPoint& a = pts[k - 1];
        const LevelPoint& b = pts[k];
        if (!(a.x <= x && x <= b.x)) continue;
        double dx = b.x - a.x;
        if (std::fabs(dx) < Tiny) dx = Tiny;
        const double L = a.h + (b.h - a.h) / dx * (x - a.x);
        if (L > height) {
            level = L;
            return true;
        }
    }
    return false;
}

bool Read_Grid(const std::string& path, SurfaceGrid& grid) {
    switch (Read_Surface_Grid_File(path, false, grid)) {
        case SurfaceGridRead::NotOpened:
            Kernel_MessageBox(Open_Failure(path));
            return false;
        case SurfaceGridRead::Done:
            // A grid needs one cell and all of its points.
            if (grid.nx >= 2 && grid.ny >= 2 && grid.Complete()) {
                for (size_t k = 0; k < grid.points.size(); ++k) {
                    const SurfaceGridPoint& p = grid.points[k];
                    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
                        Kernel_MessageBox(Not_A_Number(path, static_cast<int>(k + 1)));
                        return false;
                    }
                }
                return true;
            }
            break;
        default:
            break;
    }
    Kernel_MessageBox("QarnGrid File format error.");
    return false;
}

// Cell index along one axis: u truncated toward zero, refused below -2 or above n, then
// clamped into the cells 0 .. n - 2.
bool Cell_Index(double u, int32_t n, int64_t& i) {
    const double q = std::trunc(u);
    if (!(q >= -2.0 && q <= n)) return false;
    i = q < 0.0 ? 0 : q > n - 2 ? n - 2 : static_cast<int64_t>(q);
    return true;
}

// Inverse-distance level of the cell around (x, y); false outside the grid's reach.
bool Grid_Level(const SurfaceGrid& g, double xmin, double ymin, double x, double y, double& level) {
    int64_t i, j;
    if (!Cell_Index((x - xmin) / g.dx, g.nx, i) || !Cell_Index((y - ymin) / g.dy, g.ny, j)) return false;
    const int64_t nx = g.nx;
    const int64_t corners[4] = {j * nx + i, j * nx + i + 1, (j + 1) * nx + i + 1, (j + 1) * nx + i};
    double weights = 0.0, sum = 0.0;
    for (int64_t c : corners) {
        const SurfaceGridPoint& p = g.points[static_cast<size_t>(c)];
        double r = std::sqrt((p.x - x) * (p.x - x) + (p.y - y) * (p.y - y));
        if (r < Tiny) r = Tiny;
        weights += 1.0 / r;
        sum += p.z / r;
    }
    level = sum / weights;
    return true;
}

void Set_Below_Level(BlockNode* n, double level, double height, double fDensity, double fGravity) {
    n->PoreP() = (level - height) * fDensity * fGravity;
    if (Config_PoreSeepage == 1 && n->PoreData) n->PoreData->Sat = 1.01;
}

}  // namespace

extern "C" int SetFluidLevel(const char* strFileName, double fDensity, double fGravity, int32_t GrpLow,
                             int32_t GrpUp) {
    if (!Elem_List.first) return 0;
    const std::string path = strFileName ? strFileName : "";
    const int32_t type = Elem_List.first->ElemType;
    const bool planar = type == ElemType_Triangle || type == ElemType_Quad;

    std::vector<LevelPoint> polyline;
    SurfaceGrid grid;
    double xmin = 0.0, ymin = 0.0;
    if (planar) {
        // A polyline file that cannot be opened is refused (-1) like a grid file, not passed as done.
        if (!Read_Polyline(path, polyline)) return -1;
    } else {
        if (!Read_Grid(path, grid)) return -1;
        xmin = grid.points[0].x;
        ymin = grid.points[0].y;
        for (const SurfaceGridPoint& p : grid.points) {
            xmin = std::fmin(xmin, p.x);
            ymin = std::fmin(ymin, p.y);
        }
    }

    for (BlockElement* e : Elem_Vector) {
        if (e->IfUsed != 1 || e->Model == 0 || e->Group < GrpLow || e->Group > GrpUp) continue;
        for (int32_t k = 0; k < e->TotalVertex; ++k) {
            BlockNode* n = e->Nodes[k];
            const double* X = n->Coord();
            double level;
            if (planar) {
                if (Polyline_Level_Above(polyline, X[0], X[1], level))
                    Set_Below_Level(n, level, X[1], fDensity, fGravity);
            } else if (Grid_Level(grid, xmin, ymin, X[0], X[1], level) && level > X[2]) {
                Set_Below_Level(n, level, X[2], fDensity, fGravity);
            }
        }
    }
    return 0;
}
