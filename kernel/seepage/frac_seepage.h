// Fracture seepage: a flow network of line, triangle and quadrilateral elements laid on the
// fractures of the block model, with its own nodes, coupled to the blocks through the block
// elements and faces each flow element lies between.
//
// The one FracSeepageModel lives for the whole load of the kernel library. Its keyword fields are
// the FracSeepageSettings record it derives from (written by SetGlobalValue through the settings
// table; FracSeepage_Settings names that part of the model). A grid is filled by an import, by
// the generation from block faces or by the host download, each of which replaces the whole
// network (and what was bound to the old one); clear-all empties it. Nodes and elements are
// indices into Nodes and Elems (users see index + 1); nothing outside the module keeps them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kernel/core/module_settings.h"
#include "kernel/core/team_size.h"
#include "kernel/seepage/fluid_dyna_bound.h"

struct BlockElement;
struct FracPipeGrid;

struct FracSeepageNode {
    double Coord[3] = {0.0, 0.0, 0.0};
    double Discharge = 0.0;  // net outflow rate since the last pressure pass
    double FluxBound = 0.0;
    double SourceBound = 0.0;
    double Sat = 0.0;
    double DeltaFracP = 0.0;
    double DeltaSat = 0.0;
    double FracP = 0.0;
    double FVelocity[3] = {0.0, 0.0, 0.0};
    bool IfFixPP = false;
    double FixedPP = 0.0;
    double NodeVolume = 0.0;
    double FluidContent = 0.0;  // volume in modes 1, 3, 4; mass in mode 2
    double FDensity = 0.0;
    double CharTime = 0.0;
    double CharTimeVolume = 0.0;
    int32_t JetPropID = -1;
    std::vector<int32_t> NeighborElemID;
    double UserDefNodeValue[6] = {};
};

struct FracSeepageSubTri {
    double Normal[3][3] = {};  // in-plane unit normals of sides A-B, B-C, C-A
    int32_t Corner[3] = {};    // local node numbers A, B, C
    double Area = 0.0;         // of the triangle A, B, C
};

// A block element on one side of a flow element: its position in Elem_Vector and the record
// it named when bound. Valid while Elem_Vector still holds that record at that position.
struct BlockElemRef {
    int32_t Index = -1;
    BlockElement* Elem = nullptr;
};

struct FracSeepageElem {
    bool IfUsed = true;
    int32_t Group = 1;
    std::vector<int32_t> NodeID;
    double FDensity = 1000.0;
    double FBulk = 1.0e8;
    double KCoeff = 1e-12;
    double KCoeffIni = 1e-12;
    double CWidthIni = 0.0;
    double CWidth = 0.0;
    double CWidthLast = 0.0;
    double Centroid[3] = {};
    double Volume = 0.0;           // length of a line, area of a surface element
    double EdgeNormal[4][3] = {};  // line: slot 0 the unit direction node 0 -> node 1
    std::vector<FracSeepageSubTri> SubTriangles;
    BlockElemRef RelaElem1;
    BlockElemRef RelaElem2;
    int32_t RelaElemFaceID1 = -1;
    int32_t RelaElemFaceID2 = -1;
    std::vector<int32_t> RelaFace2NodeOrder;
    double DynaVisc = -1.0;
    double Strength = 0.0;
    double FVelocity[3] = {};
    double ElemCharTime = 0.0;
    double UserDefElemValue[6] = {};
    int32_t IndiCrackID = 0;
    std::vector<int32_t> PipeID;
    std::vector<int32_t> FaceNeiID[4];
};

struct FracSeepagePipe {
    double Width = 0.0;
    double Length = 0.0;
    int32_t ElemID1 = 0;
    int32_t ElemID2 = 0;
    double FVelocity[3] = {};
    double CharTime = 0.0;
};

struct LvRongSection {
    int32_t NodeID = -1;
    std::vector<int32_t> ElemList;
    double Radius = -1.0;
    double Length = -1.0;
    double WidthRatio = 1.0;
};

// A jet property set: fluid density, viscosity and strength by characteristic time.
struct FracSeepageJetProp {
    double BeginTime = 0.0;
    std::vector<TimeValueRow> DensTable;
    std::vector<TimeValueRow> ViscTable;
    std::vector<TimeValueRow> StreTable;
};

// A jet bore hole: a pumped volume whose pressure is fixed on its nodes.
struct FracSeepageJetBoreHoleProp {
    int32_t ComputeOption = 0;
    int32_t HoleType = 1;
    double HoleLength = 10.0;
    double HoleDiameter = 0.01;
    double FlowRate = 0.0;
    double Para1 = 2.1e9;
    double Para2 = 1e6;
    double StoredVolume = 0.0;
    std::vector<int32_t> NodeList;
};

// Keyword names of the settings record: Seepage_Mode is FS_Seepage_Mode; the servo of
// "FS_Servo_PQ" sets Servo (IfOn, MaxValue, Step, Target, CutOff, Interval; its VolumeHistory
// is resized to Interval).
struct FracSeepageModel : FracSeepageSettings {
    std::vector<FracSeepageNode> Nodes;
    std::vector<FracSeepageElem> Elems;
    std::vector<FluidDynaBound> DynaBoundList;
    std::vector<FracSeepagePipe> Pipes;
    std::vector<std::vector<int32_t>> IndiCracks;
    std::vector<LvRongSection> LvRongSections;
    std::vector<std::vector<double>> BlockNodeCoords;  // per block node id - 1, x y z
    std::vector<FracSeepageJetProp> JetProps;
    std::vector<FracSeepageJetBoreHoleProp> JetBoreHoleProps;
    double SeepageError = 1.0;
    bool StaleReported = false;  // the coupling passes met a block element that is gone

    // Empties the network and everything bound to it; keywords stay.
    void ClearNetwork();
    // Builds the derived data of a network filled from empty.
    int BuildGridTopology();
    int BuildFaceNeighbors();
    int BuildIndiCracks();
    // A grid on the block faces (all, or the interface faces only), replacing the one there.
    int GenGridFromAllFaces();
    int GenGridFromJointFaces();

    int CalStep();
    int CalDynaBound();
    int CalPressureLiquid();
    int CalPressureGas();
    int CalSteadyFlow();
    int CalSlurryDiffusion();
    int CalPressure();  // by Seepage_Mode
    int CalElemDischargeByDarcyLaw();
    int CalLineElemDischarge(std::size_t e);  // one element, inside the element loop
    int CalSurfElemDischarge(std::size_t e);  // one element, inside the element loop
    int CalPipeDischarge();
    int BuildPipes();
    // The parallel search of BuildPipes: the pipes of element i to later elements, in `found`.
    void FindPipesOfElem(std::size_t i, const FracPipeGrid& grid, std::vector<FracSeepagePipe>& found) const;
    int CalMechanicalInteraction();
    int CalPoreSeepageInteraction();
    int KillElemByDisp();
    int CalLvRongValues();
    // The value of node `node` (0-based) for a monitor key beginning with "sc_"; 0 for any other.
    double GetMonitorValue(int32_t node, const std::string& key) const;
    // The Lugeon sections on the nodes of the bore-hole elements of groups [low, high], built anew.
    int SetLvRongPara(double radius, double z1, double z2, double widthRatio, int low, int high);
    // Each section's first crossed element of every crack outside [low, high], in parallel.
    void FindLvRongSectionElems(std::vector<LvRongSection>& sections, double z1, double z2, int low,
                                int high) const;
    int CalJetBoreHoles();
    int CalJetConvection();

    // The node's mean aperture over its elements (current and last).
    double Node_Width(const FracSeepageNode& n) const;
    double Node_Width_Last(const FracSeepageNode& n) const;
    // The mean pressure and saturation of an element's nodes.
    void Elem_Means(const FracSeepageElem& e, double& pressure, double& sat) const;
    // Runs body(pipe, e1, e2, p1, s1, p2, s2) for each pipe, in parallel: its two elements and
    // their mean pressures and saturations.
    template <class Body>
    void For_Each_Pipe(Body&& body) {
        const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(Pipes.size());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
        for (std::ptrdiff_t k = 0; k < count; ++k) {
            FracSeepagePipe& p = Pipes[static_cast<std::size_t>(k)];
            const FracSeepageElem& e1 = Elems[static_cast<std::size_t>(p.ElemID1)];
            const FracSeepageElem& e2 = Elems[static_cast<std::size_t>(p.ElemID2)];
            double p1, s1, p2, s2;
            Elem_Means(e1, p1, s1);
            Elem_Means(e2, p2, s2);
            body(p, e1, e2, p1, s1, p2, s2);
        }
    }
    // The block element of a reference, or null when the block model no longer holds it.
    static BlockElement* Block_Of(const BlockElemRef& ref);
};

FracSeepageModel& Frac_Model();

// The steady iteration's bound on sweeps within one step.
inline constexpr int Frac_Steady_Max_Sweeps = 1000000;

// True when the segment p1-p2 crosses the element: a line element in one plane with it, strictly
// inside both; a surface element by the face test (strict: a crossing, not a touch). node: the
// element's node nearest to the crossing.
bool Frac_Segment_Crosses_Elem(const FracSeepageModel& m, const FracSeepageElem& el, const double* p1,
                               const double* p2, bool strict, int32_t* node);

// Sets an element's apertures and, with a viscosity above 0, its permeability by the cubic law;
// without one the permeability stays and the first such element of a call says so (warned).
void Frac_Set_Aperture(FracSeepageElem& e, double w, bool& warned);

// Sets a node's saturation; at 1 or more in mode 1 the node's fracture volume fills.
void Frac_Set_Node_Sat(FracSeepageNode& node, double sat);

// Replaces the network by the given nodes and elements (coordinates, node lists, groups),
// builds the topology and publishes it; the caller has checked them.
void Frac_Replace_Grid(std::vector<FracSeepageNode> nodes, std::vector<FracSeepageElem> elems);

// Parses a grid file's text by type 1 list, 2 GiD-style, 3 Gmsh: false with the message text
// when refused.
bool Frac_Parse_Grid(int type, const std::string& text, std::vector<FracSeepageNode>& nodes,
                     std::vector<FracSeepageElem>& elems, std::string& reason);

extern "C" {
int FracSeepageMeshImport(int type, const char* path);
int FracSeepageExportGrid(const char* path, int type);
int FracSeepageMeshGenFromBlock(int type);
int FracSeepageElemConnection();
int FracSeepageSetLvRongPara(double radius, double z1, double z2, double widthRatio, int groupLow,
                             int groupHigh);
int FracSeepageAdjustWidthToInputValue(double averWidth, const double* p1, const double* p2);

int GetFracSeepageNodeValue(int id, const char* name, int component, double* value);
int SetFracSeepageNodeValue(int id, const char* name, int component, double value);
int GetFracSeepageElemValue(int id, const char* name, int component, double* value);
int SetFracSeepageElemValue(int id, const char* name, int component, double value);
int FracSeepageGetNodeID(double x, double y, double z);
int FracSeepageGetElemID(double x, double y, double z);

int FracSeepageSetPropByCoord(double density, double bulk, double k, double w, const double* x,
                              const double* y, const double* z);
int FracSeepageSetPropByGroup(double density, double bulk, double k, double w, int groupLow, int groupUp);
int FracSeepageSetPropByCylinder(double density, double bulk, double k, double w, double x0, double y0,
                                 double z0, double x1, double y1, double z1, double r1, double r2);
int FracSeepageSetPropByPlane(double density, double bulk, double k, double w, const double* normal,
                              const double* origin, double tol);
int FracSeepageSetPropByInterFri(double density, double bulk, double k, double w, double low, double up);
int FracSeepageSetPropByInterCoh(double density, double bulk, double k, double w, double low, double up);
int FracSeepageSetSinglePropByCoord(const char* name, double v, double x0, double x1, double y0, double y1,
                                    double z0, double z1);
int FracSeepageSetSinglePropByGroup(const char* name, double v, int groupLow, int groupUp);
int FracSeepageSetSinglePropByFriction(const char* name, double v, double low, double up);
int FracSeepageSetSinglePropBySat(const char* name, double v, double low, double up);
int FracSeepageSetDynaVisc(double visc, const double* x, const double* y, const double* z);
int FracSeepageRandomizeWidthByGroup(const char* distribution, double p1, double p2, int group, int indiFlag,
                                     int shapeFlag);

int FracSeepageApplyConditionByCoord(const char* type, double v, const double* grad, const double* x,
                                     const double* y, const double* z);
int FracSeepageApplyConditionByCylinder(const char* type, double v, const double* grad, double x0, double y0,
                                        double z0, double x1, double y1, double z1, double r1, double r2);
int FracSeepageApplyConditionByPlane(const char* type, double v, const double* grad, const double* normal,
                                     const double* origin, double tol);
int FracSeepageApplyConditionByGroup(const char* type, double v, const double* grad, int groupLow,
                                     int groupUp);
int FracSeepageInitialConditionByCoord(const char* type, double v, const double* grad, const double* x,
                                       const double* y, const double* z);
int FracSeepageInitialConditionByCylinder(const char* type, double v, const double* grad, double x0,
                                          double y0, double z0, double x1, double y1, double z1, double r1,
                                          double r2);
int FracSeepageInitialConditionByPlane(const char* type, double v, const double* grad, const double* normal,
                                       const double* origin, double tol);
int FracSeepageInitalConditionByGroup(const char* type, double v, const double* grad, int groupLow,
                                      int groupUp);

int API_FracSP_Solver();
int API_FracSP_CalDynaBound();
int API_FracSP_CalPressure();
int API_FracSP_CalElemDischargeByDarcyLaw();
int API_FracSP_CalMechanicalInteraction();
int API_FracSP_CalPoreSeepageInteraction();
int API_FracSP_CalPipeDischarge();
int API_FracSP_CalJetConvection();
int FracSeepageBindJetProp(int id, double x0, double x1, double y0, double y1, double z0, double z1);
int FracSeepageSetJetBoreHoleProp(int id, int computeOption, int holeType, double length, double diameter,
                                  double para1, double para2, double flowRate);
int FracSeepageAttachJetBoreHolePropByCylinder(int id, const double* p1, const double* p2, double r1,
                                               double r2);
}

// Time-table conditions on the network: the 1-based number of the new condition, or -1 refused
// (message shown). Group and hole selectors pick elements (flux) or their nodes.
int FracSeepageApplyDynaConditionByCoord(int32_t kind, std::vector<double> times, std::vector<double> values,
                                         const double grad[3], const double x[2], const double y[2],
                                         const double z[2]);
int FracSeepageApplyDynaConditionByGroup(int32_t kind, std::vector<double> times, std::vector<double> values,
                                         const double grad[3], int groupLow, int groupUp);
int FracSeepageApplyDynaConditionByCylinder(int32_t kind, std::vector<double> times,
                                            std::vector<double> values, const double grad[3], double r1,
                                            double r2, const double p1[3], const double p2[3]);
int FracSeepageApplyDynaConditionBySphere(int32_t kind, std::vector<double> times, std::vector<double> values,
                                          const double grad[3], double r1, double r2, const double centre[3]);
int FracSeepageApplyDynaConditionByHole(int32_t kind, std::vector<double> times, std::vector<double> values,
                                        const double grad[3], const double p1[3], const double p2[3]);

// Appends a jet property set from (time, value) rows; its 1-based id.
int FracSeepageSetJetProp(double beginTime, std::vector<TimeValueRow> visc, std::vector<TimeValueRow> stre,
                          std::vector<TimeValueRow> dens);

// Monitor value of one node by an "sc_" key; NaN for an unknown key.
double FracSeepage_Monitor_Value(int32_t node, const std::string& key);
