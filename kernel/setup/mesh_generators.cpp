/*
 * Builds structured meshes by index arithmetic and hands each one to the kernel in a single
 * commit. A generator checks its input, then gives Generate a lambda that fills a StagedMesh
 * through Add_Node and Add_Element. Node ids are computed from grid indices and not looked up, so
 * the loops that add nodes and the id formulas beside them must agree on the order exactly.
 * Generate commits the mesh while Keep_Listed_Node_Order is raised, frees the staged copy and then
 * publishes, except for the two internal generators.
 */
#include "kernel/setup/mesh_generators.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <new>
#include <vector>

#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/modules.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "kernel/setup/mesh_import.h"
#include "kernel/setup/mesh_staging.h"

namespace {

// NaN fails the comparison with zero and positive infinity fails isfinite, so a length that passes
// can be divided into steps.
bool Positive(double v) {
    return v > 0.0 && std::isfinite(v);
}

// A product of counts that are not negative; one beyond the 64-bit range is the largest value.
int64_t Times(int64_t a, int64_t b) {
    int64_t product = 0;
    // The builtin reports overflow instead of wrapping, and the largest value returned then is
    // certain to be refused by Fits.
    return __builtin_mul_overflow(a, b, &product) ? std::numeric_limits<int64_t>::max() : product;
}

// Totals beyond the 32-bit counts are refused before anything is made.
bool Fits(std::initializer_list<int64_t> totals) {
    for (int64_t t : totals) {
        // The limit itself is still accepted, because ids start at 1 and the last id equals the
        // total.
        if (t <= std::numeric_limits<int32_t>::max()) continue;
        Kernel_MessageBox(
            "Error! The block mesh would have more than 2147483647 elements or nodes, please check.");
        return false;
    }
    return true;
}

// The id is the position in the list plus one, so the order of the calls is the numbering. The
// cast to 32 bits relies on the total having passed Fits, which the exported generators call
// first.
void Add_Node(StagedMesh& m, double x, double y, double z) {
    StagedNode n;
    n.Id = static_cast<int32_t>(m.Nodes.size()) + 1;
    n.Coord[0] = x;
    n.Coord[1] = y;
    n.Coord[2] = z;
    m.Nodes.push_back(n);
}

// Nodes are stored in the order given, and the length of the list sets NodeCount: three for a
// triangle, four for a quadrilateral, six for a wedge, eight for a hexahedron. Ids arrive as
// 64-bit results of the index formulas and are narrowed here.
void Add_Element(StagedMesh& m, int32_t type, int32_t group, std::initializer_list<int64_t> nodes) {
    StagedElement e;
    e.Id = static_cast<int32_t>(m.Elements.size()) + 1;
    e.Type = type;
    e.Group = group;
    for (int64_t id : nodes) e.NodeIds[e.NodeCount++] = static_cast<int32_t>(id);
    m.Elements.push_back(e);
}

// Builds the staged mesh, then commits it and pushes it to the host (the staged records freed
// first, so that the kernel's and the host's copies are the only ones); std::bad_alloc, with
// nothing made, when memory runs out.
template <class Build>
int Generate(Build build, const std::vector<int>& reportEntries, bool publish = true) {
    StagedMesh mesh;
    try {
        build(mesh);
    } catch (const std::bad_alloc&) {
        Kernel_MessageBox("Error! There is not enough memory for the block mesh, please check.");
        throw;  // raised as the command's "out of memory"; nothing was made
    }
    // The destructor lowers the flag even when the commit throws. Left at 1, it would make the
    // next import keep inverted elements as listed, since InitElementInformation reads it to
    // choose between the two treatments.
    struct KeepOrder {
        KeepOrder() { Keep_Listed_Node_Order = 1; }
        ~KeepOrder() { Keep_Listed_Node_Order = 0; }
    };
    {
        // The inner block limits the flag to the commit; it is down again before the mesh is
        // published.
        const KeepOrder keep;
        Commit_Staged_Mesh(mesh, reportEntries);
    }
    mesh = StagedMesh();
    if (publish) Publish_Committed_Mesh();
    return 0;
}

// The count lines of the internal generators: every type but the pyramid, the quadrilaterals
// the only ones made.
const std::vector<int> Internal_Report = {Msg_Total_Triangles, Msg_Total_Quads, Msg_Total_Tets,
                                          Msg_Total_Wedges, Msg_Total_Hexes};

// The rectangle of GenBrick2DKernel, nodes column by column: node (i, j) has id i (ny + 1) + j + 1.
void Rect_Grid_2D(StagedMesh& m, double lx, double ly, int64_t nx, int64_t ny, int32_t group) {
    // The counts are converted to double in the division, so the steps keep their fraction.
    const double dx = lx / nx, dy = ly / ny;
    for (int64_t i = 0; i <= nx; ++i)
        for (int64_t j = 0; j <= ny; ++j) Add_Node(m, i * dx, j * dy, 0.0);
    // The row index runs fastest. With ny = 2 a column has 3 nodes, so node (1, 0) is 1 * 3 + 0 +
    // 1 = 4 and the first element is 1, 4, 5, 2, counter-clockwise in the x-y plane.
    auto id = [&](int64_t i, int64_t j) { return i * (ny + 1) + j + 1; };
    for (int64_t i = 0; i < nx; ++i)
        for (int64_t j = 0; j < ny; ++j)
            Add_Element(m, ElemType_Quad, group, {id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)});
}

}  // namespace

// Without the exported generators' checks; the test for existing elements stays, since a mesh
// committed over another leaves the node and element lists broken.
int Gen_Rect_Grid_2D(double lx, double ly, int32_t nx, int32_t ny) {
    if (Refuse_When_Elements_Exist()) return -1;
    return Generate([&](StagedMesh& m) { Rect_Grid_2D(m, lx, ly, nx, ny, 1); }, Internal_Report, false);
}

// A trapezoid node starts at the x of the base column below it and moves right by b (1 - i / nb) j
// / nh. The first column therefore leans by the full b at the top level, while the last one, i =
// nb, stays vertical at a + b + c.
int Gen_Slope_Grid_2D(double a, double b, double c, double d, double e, int32_t na, int32_t nb, int32_t ny,
                      int32_t nh) {
    if (Refuse_When_Elements_Exist()) return -1;
    return Generate(
        [&](StagedMesh& m) {
            const int64_t columns = int64_t(na) + nb;
            // The base [0, a + b + c] x [0, d]: na columns over a, nb over b + c.
            for (int64_t i = 0; i <= columns; ++i) {
                // Column na belongs to the first branch and lies at x = a, where the spacing
                // changes. With a = 10, na = 5, b + c = 10 and nb = 5, column 5 is at 10 and
                // column 6 at 10 + 1 * 10 / 5 = 12.
                const double x = i <= na ? i * a / na : a + (i - na) * (b + c) / nb;
                for (int64_t j = 0; j <= ny; ++j) Add_Node(m, x, j * d / ny, 0.0);
            }
            // The trapezoid above the right part, levels 1..nh; its slope face runs from (a, d)
            // to (a + b, d + e).
            for (int64_t i = 0; i <= nb; ++i)
                for (int64_t j = 1; j <= nh; ++j)
                    Add_Node(m, a + i * (b + c) / nb + (b - b * i / nb) * j / nh, d + j * e / nh, 0.0);
            auto base = [&](int64_t i, int64_t j) { return i * (ny + 1) + j + 1; };
            auto slope = [&](int64_t i, int64_t j) {
                // Level 0 is the top row of the base, so both parts share those nodes and the mesh
                // is joined there. Higher levels are numbered after all base nodes: with na = nb =
                // 2, ny = 1 and nh = 2 the base has 10 nodes, slope(0, 0) is 6, slope(0, 1) is 11
                // and slope(1, 1) is 13.
                return j == 0 ? base(na + i, ny) : (ny + 1) * (columns + 1) + i * nh + j;
            };
            for (int64_t i = 0; i < columns; ++i)
                for (int64_t j = 0; j < ny; ++j)
                    Add_Element(m, ElemType_Quad, 1,
                                {base(i, j), base(i + 1, j), base(i + 1, j + 1), base(i, j + 1)});
            for (int64_t i = 0; i < nb; ++i)
                for (int64_t j = 0; j < nh; ++j)
                    Add_Element(m, ElemType_Quad, 1,
                                {slope(i, j), slope(i + 1, j), slope(i + 1, j + 1), slope(i, j + 1)});
        },
        Internal_Report, false);
}

extern "C" {

int GenBrick2DKernel(double fLengthX, double fLengthY, int32_t iNoX, int32_t iNoY, int32_t iGroup) {
    if (Refuse_When_Elements_Exist()) return -1;
    if (!Positive(fLengthX) || !Positive(fLengthY)) {
        Kernel_MessageBox(
            " \"LengthX\" and \"fLengthY\" in Brick2D should be greater than zero, please check.");
        return -1;
    }
    if (iNoX <= 0 || iNoY <= 0 || iGroup <= 0) {
        Kernel_MessageBox(
            "\"iNoX\", \"iNoY\" and \"iGroup\"in Brick2D should be greater than zero, please check.");
        return -1;
    }
    // Widened before any arithmetic, since iNoX + 1 would overflow 32 bits at the largest count.
    const int64_t nx = iNoX, ny = iNoY;
    // A product of two 32-bit counts fits in 64 bits, so Times is not needed here.
    if (!Fits({nx * ny, (nx + 1) * (ny + 1)})) return -1;
    return Generate(
        [&](StagedMesh& m) {
            m.Nodes.reserve(static_cast<std::size_t>((nx + 1) * (ny + 1)));
            m.Elements.reserve(static_cast<std::size_t>(nx * ny));
            Rect_Grid_2D(m, fLengthX, fLengthY, nx, ny, iGroup);
        },
        {Msg_Total_Quads});
}

int GenBrick3DKernel(double fLengthX, double fLengthY, double fLengthZ, int32_t iNoX, int32_t iNoY,
                     int32_t iNoZ, int32_t iGroup) {
    if (Refuse_When_Elements_Exist()) return -1;
    if (!Positive(fLengthX) || !Positive(fLengthY) || !Positive(fLengthZ)) {
        Kernel_MessageBox(
            " \"fLengthX\",  \"fLengthY\" and \"fLengthZ\" in Brick3D should be greater than zero, please "
            "check.");
        return -1;
    }
    if (iNoX <= 0 || iNoY <= 0 || iNoZ <= 0 || iGroup <= 0) {
        Kernel_MessageBox(
            "\"iNoX\", \"iNoY\", \"iNoZ\" and \"iGroup\"in Brick3D should be greater than zero, please "
            "check.");
        return -1;
    }
    const int64_t nx = iNoX, ny = iNoY, nz = iNoZ;
    // The product of the first two counts fits in 64 bits; the third factor can overflow, so that
    // step goes through Times.
    if (!Fits({Times(nx * ny, nz), Times((nx + 1) * (ny + 1), nz + 1)})) return -1;
    return Generate(
        [&](StagedMesh& m) {
            // The plain products below cannot overflow, because Fits has already accepted the same
            // totals.
            m.Nodes.reserve(static_cast<std::size_t>((nx + 1) * (ny + 1) * (nz + 1)));
            m.Elements.reserve(static_cast<std::size_t>(nx * ny * nz));
            for (int64_t i = 0; i <= nx; ++i)
                for (int64_t j = 0; j <= ny; ++j)
                    for (int64_t k = 0; k <= nz; ++k)
                        Add_Node(m, i * fLengthX / iNoX, j * fLengthY / iNoY, k * fLengthZ / iNoZ);
            // k runs fastest, then j, then i, as in the loops above. With ny = nz = 1 the node (1,
            // 0, 0) is (1 * 2 + 0) * 2 + 0 + 1 = 5, and the first element is 1, 2, 4, 3, 5, 6, 8,
            // 7.
            auto id = [&](int64_t i, int64_t j, int64_t k) { return (i * (ny + 1) + j) * (nz + 1) + k + 1; };
            // The first four nodes are the face at i and the last four the face at i + 1 in the
            // same order. Each face goes along z before y, so by the right-hand rule the first
            // one's normal points to negative x, away from the second.
            for (int64_t i = 0; i < nx; ++i)
                for (int64_t j = 0; j < ny; ++j)
                    for (int64_t k = 0; k < nz; ++k)
                        Add_Element(m, ElemType_Hex, iGroup,
                                    {id(i, j, k), id(i, j, k + 1), id(i, j + 1, k + 1), id(i, j + 1, k),
                                     id(i + 1, j, k), id(i + 1, j, k + 1), id(i + 1, j + 1, k + 1),
                                     id(i + 1, j + 1, k)});
        },
        {Msg_Total_Hexes});
}

namespace {

// A zero or negative inner radius is accepted and means a full disc or solid cylinder: -1 with 5
// passes and is built as radius 0 to 5. Infinite and NaN values are refused for both radii.
bool Check_Radii(double fRadIn, double fRadOut) {
    if (Positive(fRadOut) && !std::isnan(fRadIn) && fRadIn < fRadOut &&
        fRadIn > -std::numeric_limits<double>::infinity())
        return true;
    Kernel_MessageBox("\"fRadOut\" in Circle should be greater than zero and \"fRadIn\", please check.");
    return false;
}

// The caller combines its own counts into countsPositive, since the cylinder has one more than the
// circle. That test comes first, so iNoCir = 0 gets the general message and 1 or 2 the one about
// the minimum of three.
bool Check_Circle_Counts(bool countsPositive, int32_t iNoCir) {
    if (!countsPositive) {
        Kernel_MessageBox(
            "\"iNoRad\", \"iNoCir\" and \"iGroup\"in Circle should be greater than zero, please check.");
        return false;
    }
    if (iNoCir < 3) {
        Kernel_MessageBox("\"iNoCir\" in Circle should be greater than or equal 3, please check.");
        return false;
    }
    return true;
}

}  // namespace

int GenCircleKernel(double fRadIn, double fRadOut, int32_t iNoRad, int32_t iNoCir, int32_t iGroup) {
    if (Refuse_When_Elements_Exist()) return -1;
    if (!Check_Radii(fRadIn, fRadOut)) return -1;
    if (!Check_Circle_Counts(iNoRad > 0 && iNoCir > 0 && iGroup > 0, iNoCir)) return -1;
    const bool ring = fRadIn > 0.0;
    const int64_t nr = iNoRad, n = iNoCir;
    // A disc has one centre node in place of the inner circle. With nr = 2 and n = 8 both shapes
    // have 16 elements, the ring 24 nodes and the disc 17.
    if (!Fits({nr * n, ring ? n * (nr + 1) : nr * n + 1})) return -1;
    return Generate(
        [&](StagedMesh& m) {
            const double dTheta = 2.0 * Pi / iNoCir;
            const double inner = ring ? fRadIn : 0.0;
            const double dr = (fRadOut - inner) / iNoRad;
            if (ring) {
                for (int64_t i = 0; i <= nr; ++i)
                    for (int64_t k = 0; k < n; ++k) {
                        const double r = fRadIn + i * dr;
                        Add_Node(m, r * std::cos(k * dTheta), r * std::sin(k * dTheta), 0.0);
                    }
            } else {
                Add_Node(m, 0.0, 0.0, 0.0);
                for (int64_t i = 1; i <= nr; ++i)
                    for (int64_t k = 0; k < n; ++k) {
                        const double r = i * dr;
                        Add_Node(m, r * std::cos(k * dTheta), r * std::sin(k * dTheta), 0.0);
                    }
            }
            // The remainder maps k = n back to k = 0, so the last sector closes on the nodes of
            // the first. For a disc with n = 8, id(1, 0) and id(1, 8) are both 2 and id(2, 0) is
            // 10. The disc formula holds from i = 1; the centre, node 1, is not reached through
            // it.
            auto id = [&](int64_t i, int64_t k) {
                return ring ? i * n + (k % n) + 1 : 2 + (i - 1) * n + (k % n);
            };
            for (int64_t i = 0; i < nr; ++i)
                for (int64_t k = 0; k < n; ++k) {
                    // The innermost band of a disc is a fan of triangles around node 1. They wind
                    // counter-clockwise while the quadrilaterals wind clockwise, and both orders
                    // are kept by the commit.
                    if (!ring && i == 0)
                        Add_Element(m, ElemType_Triangle, iGroup, {1, id(1, k), id(1, k + 1)});
                    else
                        Add_Element(m, ElemType_Quad, iGroup,
                                    {id(i, k), id(i, k + 1), id(i + 1, k + 1), id(i + 1, k)});
                }
        },
        {Msg_Total_Triangles, Msg_Total_Quads});
}

int GenCylinderKernel(double fRadIn, double fRadOut, double fHeight, int32_t iNoRad, int32_t iNoCir,
                      int32_t iNoH, int32_t iGroup) {
    if (Refuse_When_Elements_Exist()) return -1;
    if (!Check_Radii(fRadIn, fRadOut)) return -1;
    if (!Positive(fHeight)) {
        Kernel_MessageBox("\"fHeight\" in Circle should be greater than zero, please check.");
        return -1;
    }
    if (!Check_Circle_Counts(iNoRad > 0 && iNoCir > 0 && iNoH > 0 && iGroup > 0, iNoCir)) return -1;
    const bool hollow = fRadIn > 0.0;
    const int64_t nr = iNoRad, n = iNoCir, nh = iNoH;
    // Nodes in one layer across the axis; the same figure is the stride between layers in the id
    // formulas below.
    const int64_t perLayer = hollow ? (nr + 1) * n : nr * n + 1;
    if (!Fits({Times(nr * n, nh), Times(perLayer, nh + 1)})) return -1;
    return Generate(
        [&](StagedMesh& m) {
            const double dTheta = 2.0 * Pi / iNoCir;
            const double inner = hollow ? fRadIn : 0.0;
            const double dr = (fRadOut - inner) / iNoRad;
            const double dy = fHeight / iNoH;
            for (int64_t g = 0; g <= nh; ++g) {
                // In a solid cylinder each layer begins with its node on the axis, which centre()
                // relies on.
                if (!hollow) Add_Node(m, 0.0, g * dy, 0.0);
                for (int64_t i = hollow ? 0 : 1; i <= nr; ++i)
                    for (int64_t k = 0; k < n; ++k) {
                        const double r = inner + i * dr;
                        Add_Node(m, r * std::cos(k * dTheta), g * dy, r * std::sin(k * dTheta));
                    }
            }
            // Solid, with nr = 1 and n = 6, a layer has 7 nodes: centre(0) is 1, id(0, 1, 0) is 2,
            // centre(1) is 8 and id(1, 1, 0) is 9. Hollow, with the same counts, a layer has 12
            // and id(1, 0, 0) is 13. The solid formula again needs i of at least 1.
            auto id = [&](int64_t g, int64_t i, int64_t k) {
                return hollow ? (g * (nr + 1) + i) * n + (k % n) + 1
                              : g * (nr * n + 1) + 2 + (i - 1) * n + (k % n);
            };
            auto centre = [&](int64_t g) { return g * (nr * n + 1) + 1; };
            for (int64_t g = 0; g < nh; ++g)
                for (int64_t i = 0; i < nr; ++i)
                    for (int64_t k = 0; k < n; ++k) {
                        // Next to the axis the inner edge shrinks to a point, so the cell is a
                        // wedge: a triangle in layer g, then the matching one in layer g + 1.
                        if (!hollow && i == 0)
                            Add_Element(m, ElemType_Wedge, iGroup,
                                        {centre(g), id(g, 1, k), id(g, 1, k + 1), centre(g + 1),
                                         id(g + 1, 1, k), id(g + 1, 1, k + 1)});
                        else
                            Add_Element(m, ElemType_Hex, iGroup,
                                        {id(g, i, k), id(g, i, k + 1), id(g, i + 1, k + 1), id(g, i + 1, k),
                                         id(g + 1, i, k), id(g + 1, i, k + 1), id(g + 1, i + 1, k + 1),
                                         id(g + 1, i + 1, k)});
                    }
        },
        {Msg_Total_Wedges, Msg_Total_Hexes});
}

}  // extern "C"
