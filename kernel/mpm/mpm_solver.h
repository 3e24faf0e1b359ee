// The material point method: the particles of Balls move as material points through a fixed
// background grid of equal squares (type 2) or cubes (type 3). One process-wide MPMSolver owns
// the grid from its build to the next build (or the kernel's reset to load values); the
// nodes, cells and the per-step lists are dense vectors allocated at the build and reused by
// every step. Between steps the grid holds only geometry: a step transfers everything again
// from the particles and clears what it touched.
//
// The continuum fields of a particle carry the method's state: PcmmModel is the model code,
// BulkModulus, ShearModulus and Viscosity are K, G and V, ContState the plastic strain,
// ContAux the three failure indicators and ContHistory the six law state values.
//
// Sums into grid nodes are gathers: each active cell writes its corner contributions into its
// own slot, then each node adds the slots of its cells in increasing cell number, so the sums
// do not depend on the thread count.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/core/module_settings.h"

struct Ball;

// Slots of the 20-double material block every law receives by copy.
enum MPMSlot : int {
    Mat_Young = 0,
    Mat_Poisson = 1,
    Mat_Cohesion = 3,
    Mat_Friction = 4,  // tangent of the friction angle
    Mat_Tension = 6,
    Mat_Bulk = 7,
    Mat_Shear = 8,
    Mat_TensionCopy = 9,
    Mat_CohesionCopy = 10,
    Mat_BulkCopy = 13,
    Mat_ShearCopy = 14,
    Mat_ViscDamp = 15,
    Mat_LocalDamp = 16,
    Mat_Viscosity = 17,
};
struct MPMMaterialBlock {
    double Slot[20] = {};
};

// MPM model codes of PcmmModel.
enum MPMModelCode : int32_t {
    MPM_Linear = 1,
    MPM_DP = 2,
    MPM_MC = 3,
    MPM_SoftenMC = 4,
    MPM_ViscMC = 5,
    MPM_Fluid = 6,
    MPM_JC = 7,
    MPM_JWL = 8,
    MPM_Air = 9,
    MPM_Landau = 10,
    MPM_HJC = 11,
    MPM_JH2 = 12,
    MPM_TCK = 13,
    MPM_KUS = 14,
    MPM_Young = 15,
    MPM_Custom = 1024,
};

struct MPMGridNode {
    int32_t Id = -1;
    double Mass = 0.0, VMass = 0.0, LocalDamp = 0.0;
    double Coord[3] = {0, 0, 0};
    double InternalForce[3] = {0, 0, 0};
    double Acceleration[3] = {0, 0, 0};
    double Velocity[3] = {0, 0, 0};
    double DeltDisp[3] = {0, 0, 0};
    double Momentum[3] = {0, 0, 0};
    double ExternalForce[3] = {0, 0, 0};
    uint8_t IfFixVel[3] = {0, 0, 0};
    // The cells that contain the node, in increasing cell number, and the node's corner
    // position in each.
    int32_t CellCount = 0;
    int32_t Cells[8] = {};
    int8_t LocalIndex[8] = {};
};

struct MPMGridCell {
    int32_t Id = 0;
    int32_t Model = 1;        // the mode-3 law of the last step that held particles
    double Size = 0.0;        // area or volume
    int32_t Nodes[8] = {};    // corners in order; the first four for type 2
    int32_t ActiveSlot = -1;  // position in ActiveCells during a step, -1 otherwise
};

// The state of an active cell in the mode-3 kernel (one step only).
struct MPMCellState {
    double Strain[6], Stress[6], PlasticStrain[6], FailFlags[3];
    MPMMaterialBlock Material;
};

// Corner positions and outward normals of the cell faces (edges of a square: the first four
// rows with two corners each).
inline constexpr int MPM_Hex_Face[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 3, 7, 4},
                                           {1, 2, 6, 5}, {0, 4, 5, 1}, {3, 7, 6, 2}};
inline constexpr double MPM_Hex_Normal[6][3] = {{0, 0, -1}, {0, 0, 1},  {-1, 0, 0},
                                                {1, 0, 0},  {0, -1, 0}, {0, 1, 0}};
inline constexpr int MPM_Quad_Edge[4][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
inline constexpr double MPM_Quad_Normal[4][3] = {{0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};

// Largest node or cell count a grid may have.
inline constexpr int64_t MPM_Max_Grid_Items = int64_t{1} << 27;

struct MPMSolver {
    int32_t GridType = 2;
    double MinCoord[3] = {-1, -1, -1};
    double MaxCoord[3] = {1, 1, 1};
    int32_t NoDiv[3] = {1, 1, 1};
    double CellLength = 1.0;
    MPMSettings Settings;  // keywords MPM_Cal_Mode and MPM_Fluid_Tension
    int32_t FailCondType = 0;
    std::vector<double> FailParams;
    int32_t FailGroupLow = -100000000, FailGroupUp = 100000000;

    std::vector<MPMGridNode> Nodes;
    std::vector<MPMGridCell> Cells;
    // The step's cells that hold particles, in increasing number; the particles of active
    // cell a are CellParticles[ParticleStart[a] .. ParticleStart[a + 1]), in array order.
    std::vector<int32_t> ActiveCells;
    std::vector<int32_t> ParticleStart;
    std::vector<int32_t> CellParticles;
    // The corners of the active cells, in increasing node number.
    std::vector<int32_t> TouchedNodes;
    // Scratch of the step: per active cell, the corner slots of the transfer (9 values per
    // corner), of the internal forces (3 per corner), the fixities and the mode-3 state.
    std::vector<double> TransferSlots;
    std::vector<double> ForceSlots;
    std::vector<uint8_t> CellFix;
    std::vector<MPMCellState> CellStates;
    std::vector<uint8_t> NodeMark;

    int Corners() const { return GridType == 3 ? 8 : 4; }
};

extern MPMSolver MPM;

// Shape functions of the 4-node square and the 8-node cube at natural coordinates, nodes in
// corner order; derivatives by the natural coordinates. Each returns 0.
int MPM_Shape_Quad4(const double xi[2], double N[4]);
int MPM_Shape_Quad4_dXi(const double xi[2], double dN[4]);
int MPM_Shape_Quad4_dEta(const double xi[2], double dN[4]);
int MPM_Shape_Quad4_Deriv(const double xi[2], double dN[8]);
int MPM_Shape_Hex8(const double xi[3], double N[8]);
int MPM_Shape_Hex8_dXi(const double xi[3], double dN[8]);
int MPM_Shape_Hex8_dEta(const double xi[3], double dN[8]);
int MPM_Shape_Hex8_dZeta(const double xi[3], double dN[8]);
int MPM_Shape_Hex8_Deriv(const double xi[3], double dN[24]);

// Grid building (type 2 or 3): 0, or -1 refused (message box, the grid unchanged) for a type
// other than 2 or 3 used as a build, a length not above 0, a division below 1 or a grid beyond
// MPM_Max_Grid_Items nodes.
// MPM_Build_Grid takes MPM_Build_Grid_3D for type 3, else MPM_Build_Grid_2D.
int MPM_Build_Grid(MPMSolver& s, int32_t type, double length, const double minCoord[3],
                   const int32_t noDiv[3]);
int MPM_Build_Grid_2D(MPMSolver& s, int32_t type, double length, const double minCoord[3],
                      const int32_t noDiv[3]);
int MPM_Build_Grid_3D(MPMSolver& s, int32_t type, double length, const double minCoord[3],
                      const int32_t noDiv[3]);
// ActiveCells (the cells the mapping met) in increasing cell number, with each cell's
// ActiveSlot its place there. 0.
int MPM_Collect_Active_Cells(MPMSolver& s);
// Assigns the live particles to cells and builds the active-cell lists. A particle whose
// centre is not finite goes into no cell and shows the divergence message (once). 0.
int MPM_Map_Particle_To_Grid(MPMSolver& s);
// The outline of the grid into the host's drawing sets in colour rgb. 0.
int MPM_Draw_Grid(const MPMSolver& s, const int32_t rgb[3]);

// Passes of one step, in order.
int MPM_Transfer_To_Grid(MPMSolver& s);
int MPM_Update_Stress(MPMSolver& s);
int MPM_Update_Grid_Nodes(MPMSolver& s);
int MPM_Update_Particles(MPMSolver& s);
int MPM_Clear_Grid(MPMSolver& s);
// One step: the passes above in order. 0.
int MPM_Solver(MPMSolver& s);

// The failure test: 1 when the tensors fail by the solver's condition, else 0.
int MPM_Failure_Test(const MPMSolver& s, const double strain[6], const double plasticStrain[6],
                     const double stress[6], int32_t group);

// The run pre-check of the material points: 0, or -1 (message box) when live particles have no
// background grid, or (naming the group) for a live particle whose model needs a material table
// entry it has not been given.
int MPM_Pre_Check();

// The critical step of the material points on the grid (h / c by their laws, lowered
// for viscosity and local damping); step is lowered by it. Unchanged without a grid or points.
double MPM_Stable_Step(double step);
// A point's odd-even rates on the grid, per unit mass: stiffness omega^2, dashpot, and its local
// damping; false for a point whose law gives no finite wave speed.
bool MPM_Point_Rates(const Ball& b, double& omega2, double& dashpot, double& alpha);
// The virtual mass a point brings to the grid: its VMass, raised to what makes the virtual step
// dt stable on its law ((1 + alpha) (omega^2 m dt^2 / 4 + c m dt / 2)).
double MPM_Virtual_Mass(const Ball& b, double dt);

// Forgets the points' growth test (a run's start).
void MPM_Divergence_Reset();

// The reset to load values of the solver (grid released, fields as at load).
void MPM_Reset_To_Load();

extern "C" {
int MPM_Set_Background_Grid(int32_t type, double length, const double minCoord[3], const int32_t noDiv[3]);
int MPM_Set_Model(int32_t model, int32_t groupLow, int32_t groupUp);
int MPM_Set_KGV_Mat(double K, double G, double V, int32_t groupLow, int32_t groupUp);
int MPM_DrawBackGroundGrid(const int32_t rgb[3]);
int API_MPMSolver();
}
// C++ linkage: the parameter list is passed by reference.
int MPM_Set_Failure_Condition(int32_t type, const std::vector<double>& params, int32_t groupLow,
                              int32_t groupUp);
