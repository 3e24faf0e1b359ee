// The Darcy and heat element passes on the sub-cells of every element type: Darcy's law with
// gravity and Fourier's law on linear fields of a distorted mixed mesh, and node sums that are,
// bit for bit and on one thread or three, those of the sub-cell formulas taken one sub-cell at
// a time in sub-cell order (the hexahedron's ten sub-cells run as batches of four, four and
// two, the wedge's six as four and two).
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstring>
#include <ios>
#include <ostream>
#include <string>
#include <vector>

#include "../core/kernel_fixture.h"
#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/mesh_builder.h"
#include "kernel/seepage/heat_conduction.h"
#include "kernel/seepage/pore_seepage.h"

namespace {

const double kAll[2] = {-1e9, 1e9};

class SubCellPasses : public FreshKernel {
protected:
    // Both options are switched on before any mesh is built, since the helpers below read PoreData
    // and HeatData of every node without testing the pointers.
    void SetUp() override {
        FreshKernel::SetUp();
        Bind();
        ASSERT_EQ(SetGlobalValue("Config_PoreSeepage 1"), 0);
        ASSERT_EQ(SetGlobalValue("Config_Heat 1"), 0);
    }
    // omp_set_num_threads outlasts the test that calls it, so the count noted when the fixture was
    // constructed is put back for the tests that run next.
    void TearDown() override {
        omp_set_num_threads(threads_);
        FreshKernel::TearDown();
    }

    // Distorted so that no sub-cell is a scaled copy of another.
    void Node(double x, double y, double z) {
        // The offset depends only on the number the node is about to get, so each run builds the
        // same mesh. Node 1 moves by 0.07 sin(3.1) = 0.003 in x and 0.06 sin(2.7) = 0.026 in y.
        const double k = static_cast<double>(Total_Node_Num + 1);
        mesh.Node(x + 0.07 * std::sin(3.1 * k), y + 0.06 * std::sin(1.7 * k + 1.0),
                  flat_ ? z : z + 0.05 * std::sin(2.3 * k + 2.0));
    }
    // Two hexahedra sharing a face, a pyramid on the upper one's top, and apart a wedge and a
    // tetrahedron: every three-dimensional type and nodes of one, two and three elements.
    void Mixed3D() {
        for (int k = 0; k <= 2; ++k)
            for (int j = 0; j <= 1; ++j)
                for (int i = 0; i <= 1; ++i) Node(i, j, k);
        // Turns grid indices into node numbers and must mirror the loops above: from 1, i fastest,
        // then j, then k. The node at (1, 0, 2) is 1 + 1 + 2 * (0 + 4) = 10. Layer k = 1 gives 5
        // to 8, the top of the first hexahedron and the bottom of the second.
        auto id = [](int i, int j, int k) { return 1 + i + 2 * (j + 2 * k); };
        for (int k = 0; k < 2; ++k)
            mesh.Element(ElemType_Hex, {id(0, 0, k), id(1, 0, k), id(1, 1, k), id(0, 1, k), id(0, 0, k + 1),
                                        id(1, 0, k + 1), id(1, 1, k + 1), id(0, 1, k + 1)});
        Node(0.5, 0.5, 2.8);  // 13
        mesh.Element(ElemType_Pyramid, {id(0, 0, 2), id(1, 0, 2), id(1, 1, 2), id(0, 1, 2), 13});
        for (int k = 0; k <= 1; ++k) {  // 14 .. 19
            Node(2.0, 0.0, k);
            Node(3.0, 0.0, k);
            Node(2.0, 1.0, k);
        }
        mesh.Element(ElemType_Wedge, {14, 15, 16, 17, 18, 19});
        Node(4.0, 0.0, 0.0);  // 20 .. 23
        Node(5.0, 0.0, 0.0);
        Node(4.0, 1.0, 0.0);
        Node(4.0, 0.0, 1.0);
        mesh.Element(ElemType_Tet, {20, 21, 22, 23});
        Finish();
    }
    // Two quadrilaterals sharing an edge and a triangle on the right one.
    void Mixed2D() {
        // Must be set before the first Node call, because Node reads it to leave z at 0.
        flat_ = true;
        for (int j = 0; j <= 1; ++j)
            for (int i = 0; i <= 2; ++i) Node(i, j, 0.0);
        mesh.Element(ElemType_Quad, {1, 2, 5, 4});
        mesh.Element(ElemType_Quad, {2, 3, 6, 5});
        Node(3.0, 0.5, 0.0);  // 7
        mesh.Element(ElemType_Triangle, {3, 7, 6});
        Finish();
    }
    void Finish() {
        mesh.Finish();
        testmesh::MeshBuilder::Elastic(1e9, 0.25, 2000.0);
        // The linear-field test repeats these three values as its own K, so a change here has to
        // be made there too.
        const double K[3] = {1e-9, 2e-9, 3e-9};
        Fluid_prop(1000.0, 2e9, 1.0, 0.3, K, 1.0, kAll[0], kAll[1], kAll[0], kAll[1], kAll[0], kAll[1]);
        Temperature_prop(2000.0, 0.0, 2.0, 1000.0, 0.0, kAll, kAll, kAll);
        ASSERT_EQ(Total_Block_Num, static_cast<int32_t>(Elem_Vector.size()));
    }
    // Values of every kind at every node, saturations below 0, between 0 and 1 and above 1.
    static void Vary_Node_Values() {
        for (BlockNode* n : Node_Vector) {
            const double x = n->Coord()[0], y = n->Coord()[1], z = n->Coord()[2], k = n->Id;
            NodePoreData& d = *n->PoreData;
            // Pressure stays between 7e4 and 1.3e5, hence positive, so the gas correction applies
            // in every sub-cell when the mode asks for it. With LGKlinFactor between 1e4 and 3e4
            // the factor lies between about 1.08 and 1.43.
            n->PoreP() = 1e5 + 3e4 * std::sin(1.0 + 2.1 * x + 0.7 * y + 1.3 * z);
            // Node 5 gets 0.55 + 0.6 sin(4.5) = -0.04, node 4 gets 0.28 and node 2 gets 1.13, so
            // all three ranges occur even among the seven nodes of the flat mesh.
            d.Sat = 0.55 + 0.6 * std::sin(0.9 * k);
            d.FDensity = 1000.0 + 40.0 * std::cos(1.3 * k);
            d.Porosity = 0.3 + 0.05 * std::sin(2.2 * k);
            d.Porosity0 = 0.3 + 0.05 * std::cos(1.1 * k);
            d.LGKlinFactor = 2e4 + 1e4 * std::sin(0.4 * k);
            n->HeatData->Temp = 20.0 + 15.0 * std::cos(2.3 * x + y - 0.4 * z);
            n->HeatData->HeatTransC = 2.0 + std::sin(0.8 * k);
        }
        Gravity[0] = 1.5;
        Gravity[1] = -2.5;
        Gravity[2] = -9.8;
    }
    // Run before each pass so that none can show values left by the run before it.
    static void Clear_Node_Sums() {
        for (BlockNode* n : Node_Vector) {
            NodePoreData& d = *n->PoreData;
            d.Discharge = d.FXVel = d.FYVel = d.FZVel = 0.0;
            NodeHeatData& h = *n->HeatData;
            h.Discharge = h.HXVel = h.HYVel = h.HZVel = 0.0;
        }
    }
    void Threads(int n) { omp_set_num_threads(n); }

    testmesh::MeshBuilder mesh;
    bool flat_ = false;
    int threads_ = omp_get_max_threads();
};

// One element's shares by vertex and its mean velocity (or flux).
struct ElemFlow {
    std::vector<double> share;
    double mean[3] = {0.0, 0.0, 0.0};
};

bool Takes_Part(const BlockElement* e) {
    return e->IfUsed == 1 && e->Model != 0 && e->TotalSubCell > 0;
}

// Darcy's law on each sub-cell in turn: the mean of the vertex values, the gradient of the
// piezometric values by the divergence theorem, the face flows handed to the opposite vertices.
ElemFlow Darcy_Of(const BlockElement* e) {
    ElemFlow out;
    out.share.assign(static_cast<std::size_t>(e->TotalVertex), 0.0);
    if (!Takes_Part(e)) return out;
    const int dim = e->Is2D() ? 2 : 3, vertices = dim + 1;
    const bool renew = If_Renew_Porosity == 1, gas = Seepage_Mode == 2;
    for (int32_t s = 0; s < e->TotalSubCell; ++s) {
        const ElemSubCell& cell = e->SubCells[s];
        const SubCellGeom& geom = SubCell_Geoms(e)[s];
        double sat = 0.0, rho = 0.0, n = 0.0, n0 = 0.0, p = 0.0, klin = 0.0;
        for (int v = 0; v < vertices; ++v) {
            const BlockNode* node = e->Nodes[cell.Nodes[v]];
            const NodePoreData& d = *node->PoreData;
            sat += d.Sat;
            rho += d.FDensity;
            n += d.Porosity;
            n0 += d.Porosity0;
            p += node->PoreP();
            klin += d.LGKlinFactor;
        }
        sat /= vertices;
        // The mean is limited, not the vertex values. Vertices at 1.15, 1.15, 1.15 and 0.55 have a
        // mean of 1.0, whereas limiting each one first would give 0.8875.
        sat = sat < 0.0 ? 0.0 : (sat > 1.0 ? 1.0 : sat);
        rho /= vertices;
        // Rises from 0 at sat 0 through 0.5 at sat 0.5 to 1 at sat 1; beyond 1 the cubic would
        // fall again, which the limit above prevents.
        const double kr = sat * sat * (3.0 - 2.0 * sat);
        // One value per axis, because the gravity term of axis i uses only Gravity[i] and
        // coordinate i. The second loop is needed since each value uses the limited mean
        // saturation, which exists only after the first.
        double phi[4][3];
        for (int v = 0; v < vertices; ++v) {
            const BlockNode* node = e->Nodes[cell.Nodes[v]];
            for (int i = 0; i < 3; ++i)
                phi[v][i] = node->PoreP() - node->PoreData->FDensity * Gravity[i] * node->Coord()[i] * sat;
        }
        double grad[3] = {0.0, 0.0, 0.0}, fv[4][3];
        // Face f is paired with the vertex opposite it, (f + dim) % vertices: for a tetrahedron
        // faces 0, 1, 2, 3 go with vertices 3, 0, 1, 2. The mean of a linear field on a face is
        // that of the face's vertices, and the face vectors of a closed cell add to zero, so
        // volume times gradient reduces to minus the sum of face vector times opposite value,
        // divided by dim.
        for (int f = 0; f < vertices; ++f) {
            Face_Vector(geom, dim, f, fv[f]);
            for (int i = 0; i < 3; ++i) grad[i] -= fv[f][i] * phi[(f + dim) % vertices][i];
        }
        // Dividing by dim here and by the volume later rounds twice; merging the two, as Heat_Of
        // does, could change the last bits.
        for (double& c : grad) c /= dim;
        double scale = kr;
        if (renew) {
            const double ratio = n / n0;
            scale *= ratio * ratio * ratio;
        }
        double vel[3];
        for (int i = 0; i < 3; ++i) vel[i] = -e->MatCold().KCoeff[i] * scale * grad[i] / geom.Volume;
        // A mean pressure of zero or less is left uncorrected, as it is the divisor below. With
        // klin averaging 2e4 and pressure 1e5 the factor is 1.2; the limit of 2 keeps it at 3 or
        // less.
        if (gas && p / vertices > 0.0) {
            const double factor = 1.0 + std::fmin(klin / vertices / (p / vertices), 2.0);
            for (double& c : vel) c *= factor;
        }
        for (int i = 0; i < 3; ++i) out.mean[i] += vel[i] / e->TotalSubCell;
        const double scaleQ = rho / (dim * e->SubCellSets);
        for (int v = 0; v < vertices; ++v) {
            // The inverse of the pairing used for the gradient: vertex v lies opposite face (v +
            // 1) % vertices, so vertex 3 of a tetrahedron gets the flow through face 0. Since the
            // face vectors add to zero, the shares of one sub-cell cancel.
            const double* f = fv[(v + 1) % vertices];
            out.share[cell.Nodes[v]] += scaleQ * (vel[0] * f[0] + vel[1] * f[1] + vel[2] * f[2]);
        }
    }
    return out;
}

// Fourier's law on each sub-cell in turn, as the Darcy pass without gravity.
ElemFlow Heat_Of(const BlockElement* e) {
    ElemFlow out;
    out.share.assign(static_cast<std::size_t>(e->TotalVertex), 0.0);
    if (!Takes_Part(e)) return out;
    const int dim = e->Is2D() ? 2 : 3, vertices = dim + 1;
    for (int32_t s = 0; s < e->TotalSubCell; ++s) {
        const ElemSubCell& cell = e->SubCells[s];
        const SubCellGeom& geom = SubCell_Geoms(e)[s];
        double k = 0.0, T[4];
        for (int v = 0; v < vertices; ++v) {
            k += e->Nodes[cell.Nodes[v]]->HeatData->HeatTransC;
            T[v] = e->Nodes[cell.Nodes[v]]->HeatData->Temp;
        }
        k /= vertices;
        double grad[3] = {0.0, 0.0, 0.0}, fv[4][3];
        for (int f = 0; f < vertices; ++f) {
            Face_Vector(geom, dim, f, fv[f]);
            for (int i = 0; i < 3; ++i) grad[i] -= fv[f][i] * T[(f + dim) % vertices];
        }
        double q[3];
        for (int i = 0; i < 3; ++i) {
            q[i] = -k * grad[i] / (dim * geom.Volume);
            out.mean[i] += q[i] / e->TotalSubCell;
        }
        const double scaleQ = 1.0 / (dim * e->SubCellSets);
        for (int v = 0; v < vertices; ++v) {
            const double* f = fv[(v + 1) % vertices];
            // Subtracted where Darcy_Of adds, and without a density factor, so heat crossing the
            // opposite face along its face vector counts as negative for the vertex.
            out.share[cell.Nodes[v]] -= scaleQ * (q[0] * f[0] + q[1] * f[1] + q[2] * f[2]);
        }
    }
    return out;
}

// Every node's flow sum and mean velocity (or flux), its elements in element order.
std::vector<double> Node_Sums(ElemFlow (*of)(const BlockElement*)) {
    std::vector<ElemFlow> flows;
    for (const BlockElement* e : Elem_Vector) flows.push_back(of(e));
    std::vector<double> out;
    for (const BlockNode* n : Node_Vector) {
        double sum = 0.0, v[3] = {0.0, 0.0, 0.0};
        // A node's terms are added in ascending element order, because floating-point sums depend
        // on the order. The full scan costs nodes times elements, which is little on meshes of at
        // most 23 nodes.
        for (std::size_t k = 0; k < Elem_Vector.size(); ++k)
            for (int32_t a = 0; a < Elem_Vector[k]->TotalVertex; ++a)
                if (Elem_Vector[k]->Nodes[a] == n) {
                    sum += flows[k].share[static_cast<std::size_t>(a)];
                    for (int i = 0; i < 3; ++i) v[i] += flows[k].mean[i];
                }
        const double ne = n->NeighborElemCount();
        // Adding 0.0 turns a negative zero into a positive one, as happens in a sum built up from
        // 0.0. The bitwise comparison would otherwise call -0.0 and 0.0 different.
        out.insert(out.end(), {0.0 + sum, 0.0 + v[0] / ne, 0.0 + v[1] / ne, 0.0 + v[2] / ne});
    }
    return out;
}

// Four values per node in the order Node_Sums uses; Expect_Same_Bits relies on that stride to name
// the node, entry 9 being value 1 of node 3.
std::vector<double> Darcy_Sums() {
    std::vector<double> out;
    for (const BlockNode* n : Node_Vector) {
        const NodePoreData& d = *n->PoreData;
        out.insert(out.end(), {d.Discharge, d.FXVel, d.FYVel, d.FZVel});
    }
    return out;
}

std::vector<double> Heat_Sums() {
    std::vector<double> out;
    for (const BlockNode* n : Node_Vector) {
        const NodeHeatData& h = *n->HeatData;
        out.insert(out.end(), {h.Discharge, h.HXVel, h.HYVel, h.HZVel});
    }
    return out;
}

// Bit for bit: the first differing entry is named (node, value) with both numbers in full.
void Expect_Same_Bits(const std::vector<double>& got, const std::vector<double>& want, const char* what) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k)
        if (std::memcmp(&got[k], &want[k], sizeof(double)) != 0) {
            ADD_FAILURE() << what << ": node " << k / 4 + 1 << " value " << k % 4 << " is " << std::hexfloat
                          << got[k] << ", the sub-cell formulas give " << want[k];
            return;
        }
}

TEST_F(SubCellPasses, LinearFieldsGiveDarcysLawWithGravityAndFouriersLaw) {
    Mixed3D();
    // Saturated, uniform density: the velocity is -K (grad p - rho g) in every sub-cell.
    const double a[3] = {2e3, -5e3, 1.2e4}, b[3] = {3.0, -1.0, 0.5}, rho = 1000.0;
    Gravity[0] = 1.5;
    Gravity[1] = -2.5;
    Gravity[2] = -9.8;
    for (BlockNode* n : Node_Vector) {
        // Linear fields have the same gradient in every sub-cell however distorted, so averaging
        // over sub-cells and then elements changes nothing, and each node must show the law
        // itself.
        n->PoreP() = 2e5 + a[0] * n->Coord()[0] + a[1] * n->Coord()[1] + a[2] * n->Coord()[2];
        n->PoreData->Sat = 1.0;
        n->PoreData->FDensity = rho;
        n->HeatData->Temp = 10.0 + b[0] * n->Coord()[0] + b[1] * n->Coord()[1] + b[2] * n->Coord()[2];
    }
    const double K[3] = {1e-9, 2e-9, 3e-9}, k = 2.0;
    for (int threads : {1, 3}) {
        Threads(threads);
        Clear_Node_Sums();
        PoreSP_Elem_Darcy();
        Elem_Heat_Transfer();
        double discharge = 0.0, heat = 0.0, scale = 0.0;
        for (const BlockNode* n : Node_Vector) {
            const NodePoreData& d = *n->PoreData;
            const double vel[3] = {d.FXVel, d.FYVel, d.FZVel};
            const NodeHeatData& h = *n->HeatData;
            const double flux[3] = {h.HXVel, h.HYVel, h.HZVel};
            for (int i = 0; i < 3; ++i) {
                // The expected velocities are -5e-7, 5e-6 and -6.54e-5; for the z axis that is
                // -3e-9 * (1.2e4 + 9800). The fluxes are -6, 2 and -1.
                const double darcy = -K[i] * (a[i] - rho * Gravity[i]);
                EXPECT_NEAR(vel[i], darcy, 1e-9 * std::fabs(darcy)) << "node " << n->Id << " axis " << i;
                EXPECT_NEAR(flux[i], -k * b[i], 1e-9 * std::fabs(k * b[i]))
                    << "node " << n->Id << " axis " << i;
            }
            discharge += d.Discharge;
            heat += h.Discharge;
            // Total of the magnitudes, so that the balance is judged relative to the flows;
            // requiring it to be positive rules out a pass that wrote nothing.
            scale += std::fabs(d.Discharge);
        }
        ASSERT_GT(scale, 0.0);
        // A uniform flow enters and leaves every element alike: what one node gains another loses.
        EXPECT_NEAR(discharge, 0.0, 1e-12 * scale);
        EXPECT_NEAR(heat, 0.0, 1e-9);
    }
    // Hydrostatic pressure gives no flow.
    for (BlockNode* n : Node_Vector)
        n->PoreP() = 2e5 + rho * (Gravity[0] * n->Coord()[0] + Gravity[1] * n->Coord()[1] +
                                  Gravity[2] * n->Coord()[2]);
    // Saturation and density still hold the uniform values set above, so only the pressure has
    // changed and gravity should cancel its gradient up to rounding.
    Clear_Node_Sums();
    PoreSP_Elem_Darcy();
    for (const BlockNode* n : Node_Vector) {
        EXPECT_NEAR(n->PoreData->FXVel, 0.0, 1e-15);
        EXPECT_NEAR(n->PoreData->FZVel, 0.0, 1e-15);
    }
}

struct Case {
    bool threeD;
    int renew, mode;
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << (c.threeD ? "3-D" : "2-D") << " renew " << c.renew << " mode " << c.mode;
}

class SubCellPassBits : public SubCellPasses, public testing::WithParamInterface<Case> {};

TEST_P(SubCellPassBits, NodeSumsAreThoseOfTheSubCellFormulasInOrder) {
    const Case c = GetParam();
    if (c.threeD)
        Mixed3D();
    else
        Mixed2D();
    Vary_Node_Values();
    // Node values and both settings have to be in place before the reference is computed, because
    // Darcy_Of reads them; one reference then serves both thread counts.
    If_Renew_Porosity = c.renew;
    Seepage_Mode = c.mode;
    const std::vector<double> darcy = Node_Sums(Darcy_Of), heat = Node_Sums(Heat_Of);
    for (int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        Threads(threads);
        Clear_Node_Sums();
        PoreSP_Elem_Darcy();
        Elem_Heat_Transfer();
        Expect_Same_Bits(Darcy_Sums(), darcy, "Darcy");
        Expect_Same_Bits(Heat_Sums(), heat, "heat");
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, SubCellPassBits,
                         testing::Values(Case{true, 0, 1}, Case{true, 1, 1}, Case{true, 0, 2},
                                         Case{true, 1, 2}, Case{false, 0, 1}, Case{false, 1, 2}),
                         [](const testing::TestParamInfo<Case>& info) {
                             const Case& c = info.param;
                             // Must be unique among the cases and hold only letters and digits;
                             // Case{true, 1, 2} becomes Mixed3DRenewGas.
                             return std::string(c.threeD ? "Mixed3D" : "Mixed2D") + (c.renew ? "Renew" : "") +
                                    (c.mode == 2 ? "Gas" : "Liquid");
                         });

}  // namespace
