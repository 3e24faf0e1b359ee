// Materials from a stratum model: a list of layers, each the surface grid below it and seven
// material values, sampled on a lattice inside every element.
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/core/host_output.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "kernel/core/value_ranges.h"
#include "kernel/setup/block_materials.h"
#include "kernel/setup/surface_grid.h"
#include "kernel/setup/token_reader.h"
#include "platform/numbers.h"

namespace {

constexpr int32_t kMaxLayers = 10000;
constexpr size_t kMaxToken = 1999;
constexpr int64_t kMaxLatticePerAxis = 1000;
constexpr char kFormatError[] = "File format error.";

using kelmor_files::TokenReader;

// One layer: its material and the surface grid below it (only the z of each grid node is
// kept; the origin is the x and y of the first point).
struct StratumLayer {
    std::string gridFile;
    BlockMaterial mat{};
    int32_t nx = 0, ny = 0;
    double dx = 0.0, dy = 0.0;
    double x0 = 0.0, y0 = 0.0;
    std::vector<double> z;  // grid points read, x running fastest; missing ones count as 0

    double Z(int64_t k) const { return k < static_cast<int64_t>(z.size()) ? z[static_cast<size_t>(k)] : 0.0; }

    // The surface height over (x, y), false when the point lies outside the grid.
    bool Surface(double x, double y, double& height) const {
        if (nx < 2 || ny < 2) return false;
        const double qi = std::trunc((x - x0) / dx);
        const double qj = std::trunc((y - y0) / dy);
        if (!(qi >= 0.0 && qi <= nx - 2 && qj >= 0.0 && qj <= ny - 2)) return false;
        const int64_t i = static_cast<int64_t>(qi), j = static_cast<int64_t>(qj);
        height = (Z(i + nx * j) + Z(i + 1 + nx * j) + Z(i + 1 + nx * (j + 1)) + Z(i + nx * (j + 1))) / 4.0;
        return true;
    }
};

// The list file: layer count, then per layer its grid file and seven values, checked in the
// order below. Empty text after a message.
bool Read_Stratum_List(const std::string& path, std::vector<StratumLayer>& layers) {
    std::string text;
    if (!kelmor_files::Read_Whole_File(path, text)) {
        Kernel_MessageBox(tovrix::FormatC("Couldn't open file \"%s\", please check!\n", path.c_str()));
        return false;
    }
    TokenReader in(std::move(text));
    const int32_t count = in.Integer();
    if (count < 1 || count > kMaxLayers) {
        Kernel_MessageBox(tovrix::FormatC("Layer number error, with the value %d! Please check\n", count));
        return false;
    }
    layers.resize(static_cast<size_t>(count));
    for (StratumLayer& layer : layers) {
        const std::string_view name = in.Token();
        if (name.size() > kMaxToken) {
            Kernel_MessageBox(kFormatError);
            return false;
        }
        layer.gridFile.assign(name);
        BlockMaterial& m = layer.mat;
        m.density = in.Real();
        m.young = in.Real();
        m.poisson = in.Real();
        m.cohesion = in.Real();
        m.tension = in.Real();
        m.friction = in.Real();
        m.dilation = in.Real();
        // A layer that ends before its last value (a cut file) is refused as well: the values it
        // lacks would be read as 0. (A list with fewer layers than its count meets the density
        // check below.)
        if (in.Malformed() || (!name.empty() && in.Failed())) {
            Kernel_MessageBox(kFormatError);
            return false;
        }
        // The file's own texts first, then the ranges every material setter applies (finite
        // values, a Poisson's ratio below 0.5, angles below 90 degrees).
        const struct {
            bool ok;
            double value;
            const char* text;
            ValueRange range;
            const char* name;
        } checks[] = {
            {m.density > 0.0, m.density, "Error. Density should be larger than 0.0. Now the value is %f\n",
             ValueRange::Positive, "Density"},
            {m.young > 0.0, m.young, "Error. Young should be larger than 0.0. Now the value is %f\n",
             ValueRange::Positive, "Young"},
            {m.poisson >= 0.0, m.poisson,
             "Error. Poisson should be equal or larger than 0.0. Now the value is %f\n", ValueRange::Poisson,
             "Poisson"},
            {m.cohesion >= 0.0, m.cohesion,
             "Error. Cohesion should be equal or larger than 0.0. Now the value is %f\n",
             ValueRange::NonNegative, "Cohesion"},
            {m.tension >= 0.0, m.tension,
             "Error. Tension should be equal or larger than 0.0. Now the value is %f\n",
             ValueRange::NonNegative, "Tension"},
            {m.friction >= 0.0, m.friction,
             "Error. Friction should be equal or larger than 0.0. Now the value is %f\n", ValueRange::Angle,
             "Friction"},
            {m.dilation >= 0.0, m.dilation,
             "Error. Dilation should be equal or larger than 0.0. Now the value is %f\n", ValueRange::Angle,
             "Dilation"},
        };
        for (const auto& check : checks) {
            if (!check.ok) {
                Kernel_MessageBox(tovrix::FormatC(check.text, check.value));
                return false;
            }
            if (!Check_Value_Range(check.range, check.name, check.value)) return false;
        }
    }
    return true;
}

// A surface-grid file: "QarnGrid", nx, ny, dx, dy, then nx * ny points x, y, z.
bool Read_Surface_Grid(StratumLayer& layer) {
    SurfaceGrid grid;
    switch (Read_Surface_Grid_File(layer.gridFile, true, grid)) {
        case SurfaceGridRead::NotOpened:
            Kernel_MessageBox(
                tovrix::FormatC("Couldn't open file \"%s\", please check!\n", layer.gridFile.c_str()));
            return false;
        case SurfaceGridRead::NotQarnGrid:
        case SurfaceGridRead::NoHeader:
            Kernel_MessageBox(kFormatError);
            return false;
        case SurfaceGridRead::Done:
            break;
    }
    // Every point of the grid, each a finite number: a missing or NaN height is no height of 0.
    if (!grid.Complete()) {
        Kernel_MessageBox(tovrix::FormatC("Error! The grid file \"%s\" holds %d of its %d points.",
                                          layer.gridFile.c_str(), static_cast<int>(grid.points.size()),
                                          static_cast<int>(int64_t{grid.nx} * grid.ny)));
        return false;
    }
    for (size_t k = 0; k < grid.points.size(); ++k) {
        const SurfaceGridPoint& p = grid.points[k];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            Kernel_MessageBox(tovrix::FormatC("Error! Point %d of the file \"%s\" is not a finite number.",
                                              static_cast<int>(k + 1), layer.gridFile.c_str()));
            return false;
        }
    }
    layer.nx = grid.nx;
    layer.ny = grid.ny;
    layer.dx = grid.dx;
    layer.dy = grid.dy;
    if (!grid.points.empty()) {
        layer.x0 = grid.points[0].x;
        layer.y0 = grid.points[0].y;
    }
    layer.z.reserve(grid.points.size());
    for (const SurfaceGridPoint& p : grid.points) layer.z.push_back(p.z);
    return true;
}

// The first layer whose surface lies at or below the point; null when none covers it.
const StratumLayer* Layer_At(const std::vector<StratumLayer>& layers, const double* p) {
    for (const StratumLayer& layer : layers) {
        double height;
        if (layer.Surface(p[0], p[1], height) && height <= p[2]) return &layer;
    }
    return nullptr;
}

// The mean of the samples; a sum that leaves the doubles (moduli near the largest double) is
// taken again from the samples scaled by a power of two, so the mean stays between them.
struct ElementMean {
    static constexpr double Scale = 0x1p-64;
    double sum[7] = {};
    double scaled[7] = {};
    int64_t count = 0;

    void Add(const BlockMaterial& m) {
        const double v[7] = {m.density, m.young, m.poisson, m.cohesion, m.tension, m.friction, m.dilation};
        for (int k = 0; k < 7; ++k) {
            sum[k] += v[k];
            scaled[k] += v[k] * Scale;
        }
        ++count;
    }
    BlockMaterial Mean() const {
        const double n = static_cast<double>(count);
        double v[7];
        for (int k = 0; k < 7; ++k) v[k] = std::isfinite(sum[k]) ? sum[k] / n : scaled[k] / n / Scale;
        return {v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
    }
};

// Samples one element: the lattice points of step J strictly inside it (the centroid when
// there are none, or when the step is unusable or the lattice one point).
void Sample_Element(const BlockElement* e, const std::vector<StratumLayer>& layers, double J,
                    ElementMean& out) {
    bool any = false;
    if (J > 0.0 && std::isfinite(J)) {
        double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
        for (int32_t i = 0; i < e->TotalVertex; ++i)
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::fmin(lo[a], e->Nodes[i]->Coord()[a]);
                hi[a] = std::fmax(hi[a], e->Nodes[i]->Coord()[a]);
            }
        int64_t c[3];
        for (int a = 0; a < 3; ++a) {
            lo[a] -= J;
            hi[a] += J;
            const double steps = std::trunc((hi[a] - lo[a]) / J);
            c[a] = steps >= 0.0 ? std::min<int64_t>(static_cast<int64_t>(std::fmin(steps, 1e9)) + 1,
                                                    kMaxLatticePerAxis)
                                : 1;
        }
        if (c[0] * c[1] * c[2] > 1)
            for (int64_t kz = 0; kz < c[2]; ++kz)
                for (int64_t ky = 0; ky < c[1]; ++ky)
                    for (int64_t kx = 0; kx < c[0]; ++kx) {
                        const double p[3] = {lo[0] + kx * J, lo[1] + ky * J, lo[2] + kz * J};
                        if (!Elem_Contains_Point(e, p)) continue;
                        any = true;
                        if (const StratumLayer* layer = Layer_At(layers, p)) out.Add(layer->mat);
                    }
    }
    if (!any)
        if (const StratumLayer* layer = Layer_At(layers, e->Centroid)) out.Add(layer->mat);
}

}  // namespace

extern "C" int prop_byStratum(const char* path, int32_t groupLow, int32_t groupHigh, int32_t nDiv) {
    if (nDiv < 1 || nDiv > 100) {
        Kernel_MessageBox(tovrix::FormatC(
            "Error! The sampling division of the stratum model should be 1 to 100. Now the value is %d.\n",
            nDiv));
        return -1;
    }
    std::vector<StratumLayer> layers;
    if (!Read_Stratum_List(path ? path : "", layers)) return -1;
    for (StratumLayer& layer : layers)
        if (!Read_Surface_Grid(layer)) return -1;

    const double J = Max_Block_Length / nDiv;
    const int64_t count = static_cast<int64_t>(Elem_Vector.size());
    std::vector<ElementMean> means(static_cast<size_t>(count));
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (int64_t k = 0; k < count; ++k) {
        const BlockElement* e = Elem_Vector[static_cast<size_t>(k)];
        if (e->IfUsed != 1 || e->Group < groupLow || e->Group > groupHigh) continue;
        Sample_Element(e, layers, J, means[static_cast<size_t>(k)]);
    }
    for (int64_t k = 0; k < count; ++k)
        if (means[static_cast<size_t>(k)].count > 0)
            Elem_Write_Material(Elem_Vector[static_cast<size_t>(k)], means[static_cast<size_t>(k)].Mean());
    return 0;
}
