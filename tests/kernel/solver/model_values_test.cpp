// Values by name: every name read back from a known record, full-name matching, component and
// item ranges, set-then-get, setter side effects and the fast node interface.
#include "kernel/solver/model_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/contact_spring.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/core/kernel_fixture.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "kernel/mesh_builder.h"

namespace {

using testmesh::MeshBuilder;

// One line of a name table: the name, the 1-based component, and the value expected from a getter
// or handed to a setter and read back.
struct Case {
    const char* name;
    int32_t comp;
    double expected;
};

// One unit-cube hexahedron, linear elastic, with a bound console host to record message boxes.
// Springs are test-owned records placed in Spring_Vector.
class ModelValues : public FreshKernel {
protected:
    // The corners go around the bottom face and then the top one, and the nodes get numbers 1 to 8
    // in that order. The steps build on each other: nodes, element, Finish, then the material.
    void SetUp() override {
        FreshKernel::SetUp();
        Bind(tovrix::LANG_CHINESE);  // the refusals checked here are the Chinese texts
        mesh = std::make_unique<MeshBuilder>();
        const double p[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
        for (const auto& q : p) mesh->Node(q[0], q[1], q[2]);
        elem = mesh->Element(ElemType_Hex, {1, 2, 3, 4, 5, 6, 7, 8});
        mesh->Finish();
        // Young's modulus 1e9, Poisson's ratio 0.25 and density 2000; the stiffness and mass tests
        // below compute their expected changes from these values.
        MeshBuilder::Elastic(1e9, 0.25, 2000.0);
        // Drops whatever was recorded during the set-up, so that a test can demand an empty
        // message list or an exact sequence.
        host.ClearRecords();
    }
    // Spring_Vector holds plain pointers into this fixture's deque, so it is emptied before the
    // records disappear. The mesh goes before the kernel state of the base class.
    void TearDown() override {
        Spring_Vector.clear();
        mesh.reset();
        FreshKernel::TearDown();
    }

    // Adds a spring at the first node on the element's first face and registers it. The returned
    // pointer stays usable while more springs are added.
    ContactSpring* AddSpring() {
        // A deque does not move its elements on emplace_back; with a std::vector a second spring
        // could leave the pointers in Spring_Vector dangling.
        ContactSpring& s = springs.emplace_back();
        s.Active = 1;
        s.Id = static_cast<int32_t>(springs.size());
        s.Model = 1;
        s.Node = Node_Vector[0];
        s.Elem = elem;
        s.Face = 0;
        // Points at the element's own area share for that face node instead of copying it, so the
        // record depends on the mesh staying alive.
        s.NodeArea = &elem->Faces[0].Mut().NodeArea[0];
        Spring_Vector.push_back(&s);
        return &s;
    }

    // The messages in the order they were shown, each cut at its first line break; text without a
    // break is kept whole.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        // The first line: a refused name's message lists the accepted names on the lines after it.
        for (const auto& m : host.Messages()) out.push_back(m.text.substr(0, m.text.find('\n')));
        return out;
    }

    std::unique_ptr<MeshBuilder> mesh;
    BlockElement* elem = nullptr;
    // Owns the spring records; Spring_Vector only refers to them.
    std::deque<ContactSpring> springs;
};

using TextList = std::vector<std::string>;

// Every field gets values of its own, so a name wired to the wrong field or component reads a
// visibly wrong number.
TEST_F(ModelValues, EveryNodeNameReadsItsField) {
    BlockNode& n = *Node_Vector[1];
    n.Mass() = 1.5, n.VMass() = 2.5, n.LocalDamp() = 0.8, n.PoreP() = 7.0, n.NodeVolume = 0.125,
    n.Temp0 = 20.0;
    const double c0[3] = {1, 0, 0};
    for (int k = 0; k < 3; ++k) {
        n.Coord0[k] = c0[k];
        // The vector fields start at different tens: Coord gives 10 to 12, DeltDisp 30 to 32 and
        // so on. Coord component 3 must therefore read 12.
        n.Coord()[k] = 10 + k;
        n.DeltDisp()[k] = 30 + k;
        n.InternalForceShow()[k] = 60 + k;
        n.GravityForce()[k] = 80 + k;
        n.AppliedForce()[k] = 90 + k;
        n.FixedVel()[k] = 100 + k;
    }
    // Chosen for whole magnitudes: (3, 4, 0) gives 5, (0, 6, 8) gives 10, (2, 3, 6) gives 7 and
    // (1, 2, 2) gives 3.
    const double disp[3] = {3, 4, 0}, vel[3] = {0, 6, 8}, acc[3] = {2, 3, 6}, force[3] = {1, 2, 2},
                 unbal[3] = {0, 0, -2}, show[3] = {60, 61, 62};
    for (int k = 0; k < 3; ++k) {
        n.Displace()[k] = disp[k];
        n.Velocity()[k] = vel[k];
        n.Acceleration()[k] = acc[k];
        n.InternalForce()[k] = force[k];
        n.UnbalancedForce()[k] = unbal[k];
    }
    n.IfApplyForce()[1] = 1;
    n.IfFixVel()[2] = 1;
    // The shear stresses are zero, so the principal values are the diagonal entries 3, 1, 2 and
    // only their sorting is tested. The plastic strain has one shear entry, 0.5, which enters the
    // deviatoric sum twice: 1 + 0 + 1 + 2 x 0.25 = 2.5.
    const double stress[6] = {3, 1, 2, 0, 0, 0}, strain[6] = {0, 0, 5, 0, 0, 0},
                 plastic[6] = {1, 2, 3, 0.5, 0, 0};
    for (int k = 0; k < 6; ++k) {
        Node_Averages_For_Store(&n).Stress[k] = stress[k];
        Node_Averages_For_Store(&n).Strain[k] = strain[k];
        Node_Averages_For_Store(&n).PlasticStrain[k] = plastic[k];
        Node_Averages_For_Store(&n).DeltStrain[k] = 40 + k;
        Node_Averages_For_Store(&n).UserDefNodeValue[k] = 200 + k;
        // The second half of the user array is what the name ModelStateMean reads: its component 1
        // must be 300, while UserDefNodeValue component 6 is still 205.
        Node_Averages_For_Store(&n).UserDefNodeValue[6 + k] = 300 + k;
    }
    const double show_mag = std::sqrt(60.0 * 60 + 61 * 61 + 62 * 62);
    (void)show;
    const Case cases[] = {
        {"Mass", 1, 1.5},
        {"VMass", 1, 2.5},
        {"Coord0", 1, 1},
        {"Coord", 3, 12},
        {"Displace", 2, 4},
        {"DeltDisp", 3, 32},
        {"Velocity", 3, 8},
        {"Acceleration", 1, 2},
        {"InternalForce", 2, 2},
        {"InternalForceShow", 2, 61},
        {"ResultantForce", 3, -2},
        {"GravityForce", 1, 80},
        {"AppliedForce", 3, 92},
        {"IfApplyForce", 2, 1},
        {"IfApplyForce", 1, 0},
        {"IfFixVel", 3, 1},
        {"FixedVel", 2, 101},
        {"MagDis", 1, 5},
        {"MagVel", 1, 10},
        {"MagAcc", 1, 7},
        {"MagInternalForce", 1, 3},
        {"MagResultantForce", 1, 2},
        {"MagInternalForceShow", 1, show_mag},
        {"LocalDamp", 1, 0.8},
        {"Strain", 3, 5},
        {"Stress", 1, 3},
        {"PlasticStrain", 4, 0.5},
        {"DeltStrain", 6, 45},
        // Principal values ascending; Mises of (3, 1, 2): sqrt(3) x sqrt(0.5 x (1 + 1 + 0)).
        {"PrincipalStress", 1, 1},
        {"PrincipalStress", 2, 2},
        {"PrincipalStress", 3, 3},
        {"PrincipalStrain", 3, 5},
        {"BulkPlasticStrain", 1, 6},
        {"ShearPlasticStrain", 1, std::sqrt(2.5)},
        {"MisesStress", 1, std::sqrt(3.0)},
        {"MeanStress", 1, 2},
        {"PoreP", 1, 7},
        {"NodeVolume", 1, 0.125},
        {"Temp0", 1, 20},
        {"NeiElemSum", 1, 1},
        {"NeiElemID", 1, 1},
        {"UserDefNodeValue", 6, 205},
        {"ModelStateMean", 1, 300},
    };
    for (const Case& c : cases) {
        // A value no field holds, so a getter that returns 0 without writing is caught.
        double v = -12345.0;
        // Item numbers are 1-based: 2 addresses Node_Vector[1], the node filled above.
        ASSERT_EQ(GetNodeValue(2, c.name, c.comp, &v), 0) << c.name;
        EXPECT_NEAR(v, c.expected, 1e-9) << c.name << " " << c.comp;
    }
    // Principal directions: the smallest value (1) lies along y, the largest (3) along x.
    double v = 0.0;
    // The nine components hold three unit vectors in ascending order of their principal values: 2
    // is the y part of the first and 7 the x part of the third. The absolute value is taken
    // because a principal direction has no fixed sign.
    ASSERT_EQ(GetNodeValue(2, "PrinDirStress", 2, &v), 0);
    EXPECT_NEAR(std::fabs(v), 1.0, 1e-9);
    ASSERT_EQ(GetNodeValue(2, "PrinDirStress", 7, &v), 0);
    EXPECT_NEAR(std::fabs(v), 1.0, 1e-9);
    ASSERT_EQ(GetNodeValue(2, "PrinDirStrain", 9, &v), 0);  // largest strain along z
    EXPECT_NEAR(std::fabs(v), 1.0, 1e-9);
    // The node's local index in its element, 1-based.
    int32_t local = -1;
    // Searches the vertex list for the node itself, so the expected index does not rest on how the
    // builder ordered the vertices.
    for (int32_t i = 0; i < elem->TotalVertex; ++i)
        if (elem->Nodes[i] == &n) local = i;
    ASSERT_EQ(GetNodeValue(2, "NeiElemLocalID", 1, &v), 0);
    EXPECT_EQ(v, local + 1);
    EXPECT_TRUE(host.Messages().empty());
}

// The same check for the element names: each field is filled with its own value and read back by
// name. The rarely used material numbers go through Set_Elem_Cold because they live in a separate
// record.
TEST_F(ModelValues, EveryElementNameReadsItsField) {
    BlockElement& e = *elem;
    e.Model = 3, e.State = 4, e.FailIter = 17, e.IfUsed = 1, e.IfRigid = 1,
    Set_Elem_Cold(&e, &ElemCold::TransIsoMatNo, 2), e.IfQuietBound = 1;
    e.Group = 9, e.Volume = 1.0, e.Volume0 = 0.9;
    // Two equal stresses make the derived values easy to follow: the mean is -6 / 3 = -2, and
    // Mises is the difference of -1 and -4, which is 3.
    const double stress[6] = {-1, -1, -4, 0, 0, 0}, plastic[6] = {0.1, 0.2, 0.3, 0, 0, 0.5};
    for (int k = 0; k < 6; ++k) {
        e.Stress[k] = stress[k];
        e.Strain[k] = 0.01 * (k + 1);
        e.PlasticStrain[k] = plastic[k];
        e.DeltStrain[k] = 0.001 * (k + 1);
        e.UserDefElemValue[k] = 50 + k;
        e.ModelStateMean[k] = 70 + k;
    }
    e.Young = 2e9, e.Poisson = 0.3, e.Density = 2600, e.Cohesion = 1e6, e.FrictionAngle = 35,
    e.DilationAngle = 5;
    // Strengths at a quarter of their initial values: 0.5e6 / 2e6 and 1e6 / 4e6 both give a damage
    // of 0.75.
    e.Tension = 0.5e6, e.Bulk = 3e9, e.Shear = 1e9, e.MatCold().Tension0 = 2e6, e.MatCold().Cohesion0 = 4e6,
    e.MatCold().FrictionAngle0 = 36;
    e.MatCold().DilationAngle0 = 6, e.MatCold().Bulk0 = 3.1e9, e.MatCold().Shear0 = 1.1e9,
    e.RayleighDampK = 1e-4, e.RayleighDampM = 0.5;
    e.MatCold().KCoeff[0] = 1e-10, e.MatCold().KCoeff[1] = 2e-10, e.MatCold().KCoeff[2] = 3e-10;
    Set_Elem_Cold(&e, &ElemCold::CreepMatNo, 1), Set_Elem_Cold(&e, &ElemCold::JWLMatNo, 2),
        Set_Elem_Cold(&e, &ElemCold::LandauMatNo, 3), Set_Elem_Cold(&e, &ElemCold::JCMatNo, 4),
        Set_Elem_Cold(&e, &ElemCold::MGMatNo, 5), Set_Elem_Cold(&e, &ElemCold::JH2MatNo, 6);
    // The field MRMatNo is read under the name MRMaterialNo; the names and the fields do not match
    // letter for letter.
    Set_Elem_Cold(&e, &ElemCold::HJCMatNo, 7), Set_Elem_Cold(&e, &ElemCold::TCKUSMatNo, 8),
        Set_Elem_Cold(&e, &ElemCold::MRMatNo, 9), Set_Elem_Cold(&e, &ElemCold::SatRockMatNo, 10);
    // Both joint lists have two entries, so component 2 is their last valid one.
    Ensure_Elem_Cold(&e).UbiJointMatNos = {4, 6};
    Ensure_Elem_Cold(&e).JointSetStates = {0, 1};
    const double m = (0.1 + 0.2 + 0.3) / 3.0;
    // Root of the squared deviations from the mean, with the shear entry 0.5 counted twice as 2 x
    // 0.25.
    const double shearPlastic = std::sqrt(Square(0.1 - m) + Square(0.2 - m) + Square(0.3 - m) + 2 * 0.25);
    const Case cases[] = {
        {"Model", 1, 3},
        {"State", 1, 4},
        {"FailureIter", 1, 17},
        {"IfUsed", 1, 1},
        {"IfRigid", 1, 1},
        {"TransIsoMatNo", 1, 2},
        {"IfQuietBound", 1, 1},
        {"TotalVertex", 1, 8},
        {"TotalFace", 1, 6},
        {"TotalSubCell", 1, double(e.TotalSubCell)},
        {"ElemType", 1, 8},
        {"NodeID", 8, double(e.Nodes[7]->Id)},
        {"Centroid", 1, 0.5},
        {"Centroid", 3, 0.5},
        {"Volume", 1, 1.0},
        {"Volume0", 1, 0.9},
        {"Group", 1, 9},
        {"Strain", 2, 0.02},
        {"Stress", 3, -4},
        {"PlasticStrain", 6, 0.5},
        {"DeltStrain", 4, 0.004},
        {"PrincipalStress", 1, -4},
        {"PrincipalStress", 3, -1},
        {"BulkPlasticStrain", 1, 0.6},
        {"ShearPlasticStrain", 1, shearPlastic},
        {"MisesStress", 1, 3.0},
        {"MeanStress", 1, -2},
        {"Young", 1, 2e9},
        {"Poisson", 1, 0.3},
        {"Density", 1, 2600},
        {"Tension", 1, 0.5e6},
        {"Cohesion", 1, 1e6},
        {"FrictionAngle", 1, 35},
        {"DilationAngle", 1, 5},
        {"Bulk", 1, 3e9},
        {"Shear", 1, 1e9},
        {"Tension0", 1, 2e6},
        {"Cohesion0", 1, 4e6},
        {"FrictionAngle0", 1, 36},
        {"DilationAngle0", 1, 6},
        {"Bulk0", 1, 3.1e9},
        {"Shear0", 1, 1.1e9},
        {"RayleighDampK", 1, 1e-4},
        {"RayleighDampM", 1, 0.5},
        {"KCoeff", 2, 2e-10},
        // Damage: 1 - T/T0 = 0.75, 1 - c/c0 = 0.75, 1 - 0.25 x 0.25.
        {"Damage", 1, 0.75},
        {"Damage", 2, 0.75},
        {"Damage", 3, 0.9375},
        {"CreepMatNo", 1, 1},
        {"JWLMatNo", 1, 2},
        {"LandauMatNo", 1, 3},
        {"JCMatNo", 1, 4},
        {"MGMatNo", 1, 5},
        {"JH2MatNo", 1, 6},
        {"HJCMatNo", 1, 7},
        {"TCKUSMatNo", 1, 8},
        {"MRMaterialNo", 1, 9},
        {"SatRockMatNo", 1, 10},
        {"UJMatNo", 2, 6},
        {"JointSetState", 2, 1},
        {"UserDefElementValue", 3, 52},
        {"ModelStateMean", 6, 75},
        {"StaRockParam", 5, -1},  // model 3 has no statistical rock-mass record
    };
    for (const Case& c : cases) {
        double v = -12345.0;
        ASSERT_EQ(GetElementValue(1, c.name, c.comp, &v), 0) << c.name;
        // The tolerance grows with the expected value, as moduli near 3e9 cannot be held to an
        // absolute 1e-9; small values keep the absolute limit.
        EXPECT_NEAR(v, c.expected, 1e-9 * std::max(1.0, std::fabs(c.expected))) << c.name << " " << c.comp;
    }
    double v = 0.0;
    // Component 3 is the z part of the first direction, the one that belongs to the smallest
    // principal stress.
    ASSERT_EQ(GetElementValue(1, "PrinDirStress", 3, &v), 0);  // -4 along z
    EXPECT_NEAR(std::fabs(v), 1.0, 1e-9);
    EXPECT_TRUE(host.Messages().empty());
}

// An initial strength of -1 means not set, and the damage then reads 1 instead of the ratio of two
// unset values.
TEST_F(ModelValues, ElementDamageWithUnsetInitialStrengthIsOne) {
    elem->MatCold().Tension0 = -1.0, elem->Tension = -1.0, elem->MatCold().Cohesion0 = 2.0,
    elem->Cohesion = 1.0;
    double v = 0.0;
    ASSERT_EQ(GetElementValue(1, "Damage", 1, &v), 0);
    EXPECT_EQ(v, 1.0);
    ASSERT_EQ(GetElementValue(1, "Damage", 2, &v), 0);
    EXPECT_EQ(v, 0.5);
    ASSERT_EQ(GetElementValue(1, "Damage", 3, &v), 0);
    // The combined damage is 1 - (1 - 1) x (1 - 0.5) = 1, so one fully damaged part decides it.
    EXPECT_EQ(v, 1.0);
}

// Unlike the fixed-size names, the joint lists accept an index outside their length: the call
// returns 0 without a message and leaves the caller's variable as it was. Callers have to preset
// that variable to notice.
TEST_F(ModelValues, JointListsOutsideTheirLengthWriteNothing) {
    Ensure_Elem_Cold(elem).UbiJointMatNos = {4};
    Ensure_Elem_Cold(elem).JointSetStates = {2};
    for (const char* name : {"UJMatNo", "JointSetState"}) {
        // With one entry per list, 0 and -3 lie below the range and 2 lies just above it.
        for (int32_t comp : {0, 2, -3}) {
            double v = 123.0;
            EXPECT_EQ(GetElementValue(1, name, comp, &v), 0);
            EXPECT_EQ(v, 123.0) << name << comp;
        }
    }
    EXPECT_TRUE(host.Messages().empty());
}

// Checks geometry and connectivity for all six faces of the lone cube, then gives face 3 a spring
// and a neighbour to read the remaining names.
TEST_F(ModelValues, FaceNamesOfAUnitCubeFace) {
    elem->Faces[2].IfFree = 0;
    for (int32_t f = 1; f <= 6; ++f) {
        double area = 0, count = 0, c[3], frame[9];
        ASSERT_EQ(GetElementFaceValue(1, f, "FaceArea", 1, &area), 0);
        EXPECT_NEAR(area, 1.0, 1e-12);
        ASSERT_EQ(GetElementFaceValue(1, f, "TotalFaceVertex", 1, &count), 0);
        EXPECT_EQ(count, 4);
        for (int k = 0; k < 3; ++k) ASSERT_EQ(GetElementFaceValue(1, f, "FaceCenter", k + 1, &c[k]), 0);
        for (int k = 0; k < 9; ++k)
            ASSERT_EQ(GetElementFaceValue(1, f, "LocalCoordSystem", k + 1, &frame[k]), 0);
        // The normal (third row) points from the cube's centre to the face centre, unit length.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(frame[6 + k], 2.0 * (c[k] - 0.5), 1e-12) << f;
        // Each face node lies on the face plane and is the node with that local index.
        for (int32_t i = 1; i <= 4; ++i) {
            double local = 0, global = 0, spring = 0;
            ASSERT_EQ(GetElementFaceValue(1, f, "NodeLocalID", i, &local), 0);
            ASSERT_EQ(GetElementFaceValue(1, f, "GlobalNodeID", i, &global), 0);
            ASSERT_EQ(GetElementFaceValue(1, f, "SpringID", i, &spring), 0);
            // NodeLocalID is 1-based, hence the - 1 for the vertex array.
            const BlockNode* n = elem->Nodes[static_cast<int>(local) - 1];
            EXPECT_EQ(global, n->Id);
            EXPECT_EQ(spring, -1.0);  // not a free face
            double offset = 0.0;
            // Projects the vector from the face centre to the node onto the normal; zero means
            // that the node lies in the plane.
            for (int k = 0; k < 3; ++k) offset += frame[6 + k] * (n->Coord()[k] - c[k]);
            EXPECT_NEAR(offset, 0.0, 1e-12);
        }
        double flag = -1, neighbor = 0, quiet = -1;
        ASSERT_EQ(GetElementFaceValue(1, f, "IfFreeFace", 1, &flag), 0);
        EXPECT_EQ(flag, 0);
        ASSERT_EQ(GetElementFaceValue(1, f, "IfNoReflection", 3, &quiet), 0);
        EXPECT_EQ(quiet, 0);
        ASSERT_EQ(GetElementFaceValue(1, f, "NeighborBlockID", 1, &neighbor), 0);
        // With a single element in the model there is no neighbour, which reads as -1.
        EXPECT_EQ(neighbor, -1);
    }
    // A free face names the springs at its nodes.
    ContactSpring* s = AddSpring();
    // The Id differs from the spring's position, 1, so the test tells whether SpringID returns the
    // record's Id or its place in the vector.
    s->Id = 41;
    elem->Faces[2].IfFree = 1;
    // Only the second node of the face gets a spring: component 2 must give 41 and component 1
    // still -1.
    elem->Faces[2].Mut().Springs[1] = s;
    elem->Faces[2].IfQuietBound[1] = 1;
    elem->Faces[2].NeighborFace = 4;
    double v = 0;
    ASSERT_EQ(GetElementFaceValue(1, 3, "SpringID", 2, &v), 0);
    EXPECT_EQ(v, 41);
    ASSERT_EQ(GetElementFaceValue(1, 3, "SpringID", 1, &v), 0);
    EXPECT_EQ(v, -1);
    ASSERT_EQ(GetElementFaceValue(1, 3, "IfNoReflection", 2, &v), 0);
    EXPECT_EQ(v, 1);
    ASSERT_EQ(GetElementFaceValue(1, 3, "NeighborFace", 1, &v), 0);
    EXPECT_EQ(v, 4);
    EXPECT_TRUE(host.Messages().empty());
}

// Reads each spring name once, then breaks the contact and checks what the names that depend on a
// target fall back to.
TEST_F(ModelValues, EverySpringNameReadsItsField) {
    ContactSpring& s = *AddSpring();
    const double share = *s.NodeArea;
    ASSERT_GT(share, 0.0);
    ContactSpring& target = *AddSpring();  // spring 2 touches face 1 of the element
    (void)target;
    // Stiffnesses are stored multiplied by half the node's area share, and the getter divides that
    // out again: Kn reads 4 and Kt reads 2 whatever the share is. Friction is stored as a tangent,
    // so 1.0 reads as 45 degrees.
    s.Id = 7, s.Model = 3, s.Kn = 4.0 * 0.5 * share, s.Ks = 2.0 * 0.5 * share, s.Friction = 1.0;
    // Damage follows from current over initial strength: 1 - 3 / 6 = 0.5 in tension, 1 - 1 / 4 =
    // 0.75 in cohesion and 1 - 0.5 x 0.25 = 0.875 combined.
    s.Cohesion = 1.0, s.CohesionInit = 4.0, s.Tension = 3.0, s.TensionInit = 6.0;
    s.FracEnergyI = 10, s.FracEnergyII = 20, s.BrokenTypeNow = 2, s.BrokenIter = 55;
    // The face index is stored 0-based and read 1-based, so 1 comes back as TargetFaceID 2.
    s.BrokenTypeInit = 1, s.CrackIter = 60, s.InContact = 1, s.TargetElem = elem, s.TargetFace = 1;
    s.RealJointFlag = 1, s.HydroSupport = 3, s.RdContact = 5;
    const double force[3] = {1, 2, 3};
    for (int k = 0; k < 3; ++k) s.Force[k] = force[k];
    s.ShearDisp1 = 0.1, s.ShearDisp2 = 0.2, s.NormalDisp = 0.3;
    for (int k = 0; k < 4; ++k) s.Weights[k] = 0.25 * k;
    for (int k = 0; k < 6; ++k) s.UdmP[k] = 90 + k;
    // The local force is the global force expressed in the frame of the target face, not of the
    // spring's own face; component i uses row i of that frame.
    const auto& frame = elem->Faces[1].Frame();
    const Case cases[] = {
        {"IfUsed", 1, 1},
        {"IModel", 1, 3},
        {"Kn", 1, 4},
        {"Kt", 1, 2},
        {"SpringArea", 1, 0.5 * share},
        {"FrictionAngle", 1, 45},
        {"Cohesion", 1, 1},
        {"Cohesion0", 1, 4},
        {"Tension", 1, 3},
        {"Tension0", 1, 6},
        {"FractureEnergy", 1, 10},
        {"FractureEnergy", 2, 20},
        {"Damage", 1, 0.5},
        {"Damage", 2, 0.75},
        {"Damage", 3, 1 - 0.5 * 0.25},
        {"SpringGlobalForce", 3, 3},
        {"SpringLocalDisp", 1, 0.1},
        {"SpringLocalDisp", 2, 0.2},
        {"SpringLocalDisp", 3, 0.3},
        {"SpringUDMValue", 6, 95},
        {"SpringLocalForce", 1, frame[0][0] * 1 + frame[0][1] * 2 + frame[0][2] * 3},
        {"SpringLocalForce", 3, frame[2][0] * 1 + frame[2][1] * 2 + frame[2][2] * 3},
        {"FailureType", 1, 2},
        {"InitialFailureIter", 1, 55},
        {"InitialFailureType", 1, 1},
        {"FractureIter", 1, 60},
        {"IfContact", 1, 1},
        {"TargetElemID", 1, 1},
        {"TargetFaceID", 1, 2},
        {"WeightValue", 4, 0.75},
        {"SpringNodeID", 1, double(Node_Vector[0]->Id)},
        {"SpringElemID", 1, 1},
        {"SpringFaceID", 1, 1},
        {"IfRealJoint", 1, 1},
        {"HydroSupportPropNo", 1, 3},
        {"ContactState", 1, 5},
    };
    for (const Case& c : cases) {
        double v = -12345.0;
        ASSERT_EQ(GetSpringValue(1, c.name, c.comp, &v), 0) << c.name;
        EXPECT_NEAR(v, c.expected, 1e-9) << c.name << " " << c.comp;
    }
    // Without a target face the target names read -1 and the local force 0.
    s.InContact = 0;
    double v = 0;
    ASSERT_EQ(GetSpringValue(1, "TargetElemID", 1, &v), 0);
    EXPECT_EQ(v, -1);
    ASSERT_EQ(GetSpringValue(1, "TargetFaceID", 1, &v), 0);
    EXPECT_EQ(v, -1);
    ASSERT_EQ(GetSpringValue(1, "SpringLocalForce", 3, &v), 0);
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(host.Messages().empty());
}

// For interface model 5 the damage comes from a separate record instead of the strengths. Without
// the record the call returns -1 and also writes -1, whereas a refused name leaves the variable
// untouched and shows a message.
TEST_F(ModelValues, JointDamageRecordOfInterfaceModelFive) {
    ContactSpring& s = *AddSpring();
    s.Model = 5;
    double v = 0;
    // No record: -1 written and returned, no message.
    EXPECT_EQ(GetSpringValue(1, "Damage", 1, &v), -1);
    EXPECT_EQ(v, -1);
    v = 0;
    EXPECT_EQ(GetSpringValue(1, "JSSDMValue", 3, &v), -1);
    EXPECT_EQ(v, -1);
    EXPECT_TRUE(host.Messages().empty());

    s.Jssdm = std::make_unique<JssdmState>();
    JssdmState& record = *s.Jssdm;
    // The values a newly made record starts with, in component order 1 to 10.
    const double expected[10] = {1, 0.01, 0.0001, 0.01, 0.0001, 0.01, 2.0, 3.0, 1.0, 1.0};
    for (int32_t c = 1; c <= 10; ++c) {
        ASSERT_EQ(GetSpringValue(1, "JSSDMValue", c, &v), 0);
        EXPECT_EQ(v, expected[c - 1]) << c;
    }
    // Damage is the lost integrity: 1 - 0.8 = 0.2, 1 - 0.5 = 0.5, and together 1 - 0.8 x 0.5 =
    // 0.6.
    record.NormalIntegrity = 0.8, record.ShearIntegrity = 0.5;
    const double damage[3] = {0.2, 0.5, 0.6};
    for (int32_t c = 1; c <= 3; ++c) {
        ASSERT_EQ(GetSpringValue(1, "Damage", c, &v), 0);
        EXPECT_NEAR(v, damage[c - 1], 1e-12);
    }
}

// Names are matched in full: a same-letter name is refused, the two pairs with equal byte sums
// read their own fields.
TEST_F(ModelValues, NamesWithTheSameLettersAreTheirOwnNames) {
    // Three different values, so that a mix-up of Density with Tension or of Cohesion with
    // Centroid cannot pass.
    elem->Density = 2700, elem->Tension = 3e6, elem->Cohesion = 2e6;
    double v = 0;
    ASSERT_EQ(GetElementValue(1, "Density", 1, &v), 0);
    EXPECT_EQ(v, 2700);
    ASSERT_EQ(GetElementValue(1, "Tension", 1, &v), 0);
    EXPECT_EQ(v, 3e6);
    ASSERT_EQ(GetElementValue(1, "Cohesion", 7, &v), 0);  // single value: any component
    EXPECT_EQ(v, 2e6);
    ASSERT_EQ(GetElementValue(1, "Centroid", 2, &v), 0);
    EXPECT_EQ(v, 0.5);
    EXPECT_TRUE(host.Messages().empty());

    AddSpring();
    v = 99;
    // Reordered letters and a different case are both refused: a name must match exactly.
    EXPECT_EQ(GetNodeValue(1, "ssaM", 1, &v), -1);
    EXPECT_EQ(GetNodeValue(1, "mass", 1, &v), -1);
    EXPECT_EQ(GetElementValue(1, "Tensoin", 1, &v), -1);
    EXPECT_EQ(GetElementValue(1, "Cohesino", 1, &v), -1);
    EXPECT_EQ(GetElementFaceValue(1, 1, "AreaFace", 1, &v), -1);
    EXPECT_EQ(GetSpringValue(1, "nK", 1, &v), -1);
    // One check covers all the refused getters above, as each of them was handed the same
    // variable.
    EXPECT_EQ(v, 99);
    EXPECT_EQ(SetElementValue(1, "Tensoin", 1, 5.0), -1);
    EXPECT_EQ(elem->Tension, 3e6);
    // One message per refused call, in call order. The wording differs for nodes, elements, faces
    // and springs, and the setter's text speaks of setting instead of output.
    EXPECT_EQ(
        Shown(),
        (TextList{"不包含ssaM这样的节点信息供输出!请检查!", "不包含mass这样的节点信息供输出!请检查!",
                  "不包含Tensoin这样的单元信息供输出!请检查!", "不包含Cohesino这样的单元信息供输出!请检查!",
                  "不包含AreaFace这样的单元面信息供输出!请检查!", "不包含nK这样的弹簧信息供输出!请检查!",
                  "不包含Tensoin这样的单元信息供设置!请检查!"}));
}

// Names with several components accept 1 up to their own length only. Each refusal returns -1,
// leaves the value alone and names the allowed range together with the number given.
TEST_F(ModelValues, ComponentRangesAreCheckedPerName) {
    AddSpring();
    double v = 77;
    EXPECT_EQ(GetNodeValue(1, "Stress", 0, &v), -1);
    EXPECT_EQ(GetNodeValue(1, "Stress", 7, &v), -1);
    EXPECT_EQ(GetNodeValue(1, "NeiElemID", 2, &v), -1);
    EXPECT_EQ(GetElementValue(1, "NodeID", 9, &v), -1);
    EXPECT_EQ(GetElementValue(1, "Centroid", 4, &v), -1);
    EXPECT_EQ(GetElementValue(1, "StaRockParam", 40, &v), -1);
    EXPECT_EQ(GetElementValue(1, "PrinDirStrain", 10, &v), -1);
    EXPECT_EQ(GetElementFaceValue(1, 1, "GlobalNodeID", 5, &v), -1);
    EXPECT_EQ(GetSpringValue(1, "FractureEnergy", 3, &v), -1);
    EXPECT_EQ(GetSpringValue(1, "WeightValue", 5, &v), -1);
    EXPECT_EQ(GetSpringValue(1, "JSSDMValue", 11, &v), -1);
    // A setter applies the same range and the same message as the getter.
    EXPECT_EQ(SetNodeValue(1, "Coord", 4, 1.0), -1);
    EXPECT_EQ(v, 77);
    EXPECT_EQ(Shown(), (TextList{
                           "错误! Stress对应的ID号只能为1至6，现在为0!",
                           "错误! Stress对应的ID号只能为1至6，现在为7!",
                           "错误! NeiElemID对应的ID号只能为1至1 ，现在为2!",
                           "错误! NodeID对应的ID号只能为1至8，现在为9!",
                           "错误! Centroid对应的ID号只能为1至3，现在为4!",
                           "错误! StaRockParam对应的ID号只能为1至39，现在为40!",
                           "错误! PrinDirStrain对应的ID号只能为1至9，现在为10!",
                           "错误! GlobalNodeID对应的ID号只能为1至4，现在为5!",
                           "错误! FractureEnergy对应的ID号只能为1至2，现在为3!",
                           "错误! WeightValue对应的ID号只能为1至4，现在为5!",
                           "错误! JSSDMValue对应的ID号只能为1至10，现在为11!",
                           "错误! Coord对应的ID号只能为1至3，现在为4!",
                       }));
    host.ClearRecords();
    // Single-value names ignore the component, so negative, zero and large numbers all read the
    // mass.
    for (int32_t comp : {-5, 0, 1, 99}) {
        ASSERT_EQ(GetNodeValue(1, "Mass", comp, &v), 0);
        EXPECT_EQ(v, Node_Vector[0]->Mass());
    }
    EXPECT_TRUE(host.Messages().empty());
}

TEST_F(ModelValues, ItemNumbersOutsideTheVectorsAreRefused) {
    AddSpring();
    double v = 5;
    // With 8 nodes, 9 is the first number past the end. The smallest 64-bit value is included
    // because subtracting 1 from it to form an index would overflow; the range has to be checked
    // first.
    for (int64_t bad : {int64_t{0}, int64_t{-1}, int64_t{9}, std::numeric_limits<int64_t>::min()}) {
        EXPECT_EQ(GetNodeValue(bad, "Mass", 1, &v), -1);
        EXPECT_EQ(SetNodeValue(bad, "Mass", 1, 1.0), -1);
    }
    EXPECT_EQ(GetElementValue(2, "Model", 1, &v), -1);
    EXPECT_EQ(SetElementValue(0, "Model", 1, 1.0), -1);
    // Two different refusals: here the element number is out of range, in the next two calls the
    // face number of a valid element.
    EXPECT_EQ(GetElementFaceValue(2, 1, "FaceArea", 1, &v), -1);
    EXPECT_EQ(GetElementFaceValue(1, 0, "FaceArea", 1, &v), -1);
    EXPECT_EQ(GetElementFaceValue(1, 7, "FaceArea", 1, &v), -1);
    EXPECT_EQ(GetSpringValue(2, "Kn", 1, &v), -1);
    EXPECT_EQ(SetSpringValue(-3, "Kn", 1, 1.0), -1);
    EXPECT_EQ(v, 5);
    const std::string node = "错误! 当前节点号超出了节点总数或小于1!  请检查!";
    // The first eight texts come from the loop, four bad numbers with one getter and one setter
    // call each; the other seven follow the calls after it.
    EXPECT_EQ(Shown(), (TextList{node, node, node, node, node, node, node, node,
                                 "错误! 当前单元号超出了单元总数或当前的单元号小于1! 请检查!",
                                 "错误! 当前单元号超出了单元总数或当前的单元号小于1! 请检查!",
                                 "错误! 当前单元号超出了单元总数或小于1!  请检查!",
                                 "错误! 当前单元对应的面号超出了该单元面的总数或小于1!  请检查!",
                                 "错误! 当前单元对应的面号超出了该单元面的总数或小于1!  请检查!",
                                 "错误! 当前弹簧号超出了弹簧总数或小于1!  请检查!",
                                 "错误! 当前弹簧号超出了弹簧总数或小于1!  请检查!"}));
}

// With no nodes, elements or springs even number 1 is out of range. The vectors are emptied before
// the calls, so a missing size check would read past their end.
TEST_F(ModelValues, EmptyModelRefusesEveryItem) {
    Spring_Vector.clear();
    mesh.reset();
    double v = 3;
    EXPECT_EQ(GetNodeValue(1, "Mass", 1, &v), -1);
    EXPECT_EQ(GetElementValue(1, "Model", 1, &v), -1);
    EXPECT_EQ(GetElementFaceValue(1, 1, "FaceArea", 1, &v), -1);
    EXPECT_EQ(GetSpringValue(1, "Kn", 1, &v), -1);
    EXPECT_EQ(v, 3);
    std::vector<double> out = {1.0};
    // The fast interface treats a missing node differently: it returns 0, shows nothing and leaves
    // the output vector as it was.
    EXPECT_EQ(Stoneva_GetNodeValueFast(1, 1, out), 0);
    EXPECT_EQ(out, std::vector<double>{1.0});
}

// Each value is read back straight after it is set. That order matters, because some setters
// change other fields as well: setting Young also renews Bulk and Shear.
TEST_F(ModelValues, SetThenGetForEverySettableName) {
    AddSpring();
    const Case nodeCases[] = {
        {"Mass", 1, 3.5},         {"VMass", 1, 4.5},
        {"Coord0", 2, 0.25},      {"Coord", 3, 1.5},
        {"Displace", 1, 0.1},     {"DeltDisp", 2, 0.2},
        {"Velocity", 3, 0.3},     {"Acceleration", 1, 0.4},
        {"InternalForce", 2, 5},  {"InternalForceShow", 3, 6},
        {"ResultantForce", 1, 7}, {"GravityForce", 2, 8},
        {"AppliedForce", 3, 9},   {"IfApplyForce", 1, 1},
        {"IfFixVel", 3, 1},       {"FixedVel", 2, -0.5},
        {"LocalDamp", 1, 0.6},    {"Strain", 6, 0.01},
        {"Stress", 5, -2},        {"PlasticStrain", 4, 0.03},
        {"DeltStrain", 1, 0.004}, {"PoreP", 1, 1e5},
        {"Temp0", 1, 25},         {"UserDefNodeValue", 6, 11},
    };
    for (const Case& c : nodeCases) {
        // Node 3 is a node without the spring, which AddSpring attaches to node 1.
        ASSERT_EQ(SetNodeValue(3, c.name, c.comp, c.expected), 0) << c.name;
        double v = -1;
        ASSERT_EQ(GetNodeValue(3, c.name, c.comp, &v), 0);
        EXPECT_EQ(v, c.expected) << c.name;
    }
    const Case elemCases[] = {
        {"State", 1, 2},          {"FailureIter", 1, 12},     {"IfUsed", 1, 1},
        {"IfRigid", 1, 1},        {"TransIsoMatNo", 1, 3},    {"Group", 1, 4},
        {"Strain", 2, 0.01},      {"Stress", 6, 5},           {"PlasticStrain", 3, 0.2},
        {"DeltStrain", 4, 0.3},   {"Young", 1, 5e9},          {"Poisson", 1, 0.2},
        {"Density", 1, 2500},     {"Tension", 1, 1e6},        {"Cohesion", 1, 2e6},
        {"FrictionAngle", 1, 30}, {"DilationAngle", 1, 10},   {"Bulk", 1, 4e9},
        {"Shear", 1, 3e9},        {"RayleighDampK", 1, 0.01}, {"RayleighDampM", 1, 0.02},
        {"KCoeff", 3, 1e-9},      {"CreepMatNo", 1, 1},       {"JWLMatNo", 1, 2},
        {"LandauMatNo", 1, 3},    {"JCMatNo", 1, 4},          {"MGMatNo", 1, 5},
        {"JH2MatNo", 1, 6},       {"HJCMatNo", 1, 7},         {"TCKUSMatNo", 1, 8},
        {"MRMaterialNo", 1, 9},   {"SatRockMatNo", 1, 10},    {"UserDefElementValue", 2, 33},
        {"Model", 1, 2},
    };
    for (const Case& c : elemCases) {
        ASSERT_EQ(SetElementValue(1, c.name, c.comp, c.expected), 0) << c.name;
        double v = -1;
        ASSERT_EQ(GetElementValue(1, c.name, c.comp, &v), 0);
        EXPECT_EQ(v, c.expected) << c.name;
    }
    const Case springCases[] = {
        {"IfUsed", 1, 1},
        {"IModel", 1, 20},
        {"Kn", 1, 1e10},
        {"Kt", 1, 5e9},
        {"Cohesion", 1, 1e5},
        {"Tension", 1, 2e5},
        {"FractureEnergy", 2, 30},
        {"SpringGlobalForce", 1, -4},
        {"SpringLocalDisp", 3, 1e-4},
        {"SpringUDMValue", 5, 8},
        {"FailureType", 1, 3},
        {"InitialFailureIter", 1, 100},
        {"InitialFailureType", 1, 2},
        {"FractureIter", 1, 120},
        {"IfRealJoint", 1, 1},
        {"HydroSupportPropNo", 1, 4},
    };
    for (const Case& c : springCases) {
        ASSERT_EQ(SetSpringValue(1, c.name, c.comp, c.expected), 0) << c.name;
        double v = -1;
        ASSERT_EQ(GetSpringValue(1, c.name, c.comp, &v), 0);
        // The tolerance is relative because Kn and Kt are multiplied by the area factor on the way
        // in and divided by it on the way out, which may cost the last digits.
        EXPECT_NEAR(v, c.expected, 1e-9 * std::fabs(c.expected)) << c.name;
    }
    double angle = 0;
    ASSERT_EQ(SetSpringValue(1, "FrictionAngle", 1, 30.0), 0);
    ASSERT_EQ(GetSpringValue(1, "FrictionAngle", 1, &angle), 0);
    EXPECT_NEAR(angle, 30.0, 1e-12);
    // The angle is given in degrees but kept as its tangent, so 30 is stored as about 0.577.
    EXPECT_NEAR(springs[0].Friction, std::tan(30.0 * 3.141592653589793 / 180.0), 1e-15);
    EXPECT_TRUE(host.Messages().empty());
}

// Derived values and initial strengths can be read but not set. A setter answers such a name like
// an unknown one, and the stored data must stay as it was.
TEST_F(ModelValues, ReadOnlyNamesAreRefusedBySetters) {
    AddSpring();
    const double mass = Node_Vector[0]->Mass();
    EXPECT_EQ(SetNodeValue(1, "MagDis", 1, 1.0), -1);
    EXPECT_EQ(SetNodeValue(1, "NeiElemSum", 1, 4.0), -1);
    EXPECT_EQ(SetElementValue(1, "Centroid", 1, 4.0), -1);
    EXPECT_EQ(SetElementValue(1, "Tension0", 1, 4.0), -1);
    EXPECT_EQ(SetSpringValue(1, "SpringArea", 1, 4.0), -1);
    EXPECT_EQ(SetSpringValue(1, "Damage", 1, 4.0), -1);
    EXPECT_EQ(Node_Vector[0]->Mass(), mass);
    EXPECT_EQ(elem->Centroid[0], 0.5);
    EXPECT_EQ(
        Shown(),
        (TextList{"不包含MagDis这样的节点信息供设置!请检查!", "不包含NeiElemSum这样的节点信息供设置!请检查!",
                  "不包含Centroid这样的单元信息供设置!请检查!", "不包含Tension0这样的单元信息供设置!请检查!",
                  "不包含SpringArea这样的弹簧信息供输入!请检查!",
                  "不包含Damage这样的弹簧信息供输入!请检查!"}));
}

// Flags do not all convert doubles in the same way, so each rule has its own check here.
TEST_F(ModelValues, FlagsAndIntegersFromDoubles) {
    ContactSpring& s = *AddSpring();
    // Node flags are set by anything other than zero, a fraction or NaN included.
    ASSERT_EQ(SetNodeValue(1, "IfFixVel", 2, 0.5), 0);
    EXPECT_EQ(Node_Vector[0]->IfFixVel()[1], 1);
    ASSERT_EQ(SetNodeValue(1, "IfApplyForce", 1, std::nan("")), 0);
    EXPECT_EQ(Node_Vector[0]->IfApplyForce()[0], 1);
    ASSERT_EQ(SetNodeValue(1, "IfApplyForce", 1, 0.0), 0);
    EXPECT_EQ(Node_Vector[0]->IfApplyForce()[0], 0);
    // This flag is first cut to a whole number: 0.5 becomes 0 and clears it, while -1.7 becomes -1
    // and sets it.
    ASSERT_EQ(SetSpringValue(1, "IfUsed", 1, 0.5), 0);
    EXPECT_EQ(s.Active, 0);
    ASSERT_EQ(SetSpringValue(1, "IfUsed", 1, -1.7), 0);
    EXPECT_EQ(s.Active, 1);
    // Here the same 0.5 does set the flag; no cut to a whole number takes place.
    ASSERT_EQ(SetSpringValue(1, "IfRealJoint", 1, 0.5), 0);
    EXPECT_EQ(s.RealJointFlag, 1);
    ASSERT_EQ(SetElementValue(1, "IfRigid", 1, std::nan("")), 0);
    EXPECT_EQ(elem->IfRigid, 1);
    ASSERT_EQ(SetElementValue(1, "Group", 1, -3.0), 0);
    EXPECT_EQ(elem->Group, -3);
    // Spring values beyond 32 bits and non-numbers saturate or give 0 instead of undefined casts.
    ASSERT_EQ(SetSpringValue(1, "FailureType", 1, std::nan("")), 0);
    EXPECT_EQ(s.BrokenTypeNow, 0);
}

// The element's whole-number values take whole numbers in their range only: a fraction, a value
// beyond 32 bits, an infinity or NaN is refused with one message and changes nothing.
TEST_F(ModelValues, ElementWholeNumbersRefuseWhatIsNoWholeNumberInRange) {
    // Covers fractions, infinities, NaN and values outside 32 bits. 2147483648 is one above the
    // largest 32-bit integer, and 0.5 for the model must not turn into 0, which would take the
    // element out.
    const struct {
        const char* name;
        double value;
    } cases[] = {
        {"Group", -3.9},
        {"Group", 1e300},
        {"Group", -HUGE_VAL},
        {"Group", std::nan("")},
        {"Group", 2147483648.0},
        {"State", 0.5},
        {"FailureIter", HUGE_VAL},
        {"Model", 0.5},
        {"Model", 3.7},
        {"Model", std::nan("")},
        {"Model", 1024.5},
        {"CreepMatNo", 1.5},
        {"TransIsoMatNo", -0.5},
        {"JWLMatNo", std::nan("")},
    };
    for (const auto& c : cases) {
        double before = 0.0;
        ASSERT_EQ(GetElementValue(1, c.name, 1, &before), 0) << c.name;
        // Kept for every name, as a refused value must not trigger the side effects of a model
        // change either.
        const int model = elem->Model;
        // Cleared for each case so that exactly one message can be demanded of each refused call.
        host.ClearRecords();
        EXPECT_EQ(SetElementValue(1, c.name, 1, c.value), -1) << c.name << " " << c.value;
        EXPECT_EQ(host.Messages().size(), 1u) << c.name << " " << c.value;
        double after = 0.0;
        ASSERT_EQ(GetElementValue(1, c.name, 1, &after), 0);
        EXPECT_EQ(after, before) << c.name << " " << c.value;
        EXPECT_EQ(elem->Model, model);
    }
    // The ends of the range are whole numbers in it.
    for (const double v : {-2147483648.0, 2147483647.0}) {
        ASSERT_EQ(SetElementValue(1, "Group", 1, v), 0) << v;
        EXPECT_EQ(elem->Group, static_cast<int32_t>(v));
    }
}

// Real-valued node and spring fields refuse NaN and both infinities. The flags differ: for them
// NaN counts as set.
TEST_F(ModelValues, NonFiniteNodeAndSpringValuesAreRefused) {
    ContactSpring& s = *AddSpring();
    s.Cohesion = 5.0;
    const double bad[] = {std::nan(""), HUGE_VAL, -HUGE_VAL};
    struct Target {
        bool node;
        const char* name;
        int32_t comp;
    } targets[] = {{true, "Velocity", 2},          {true, "Coord", 1},     {true, "Mass", 1},
                   {true, "AppliedForce", 3},      {false, "Cohesion", 1}, {false, "Kn", 1},
                   {false, "SpringGlobalForce", 2}};
    // Every target is tried with every bad value, and is read before and after the refused call.
    for (const Target& t : targets) {
        for (double v : bad) {
            host.ClearRecords();
            double before = 0.0, after = 0.0;
            if (t.node) {
                ASSERT_EQ(GetNodeValue(1, t.name, t.comp, &before), 0);
                EXPECT_EQ(SetNodeValue(1, t.name, t.comp, v), -1) << t.name << " " << v;
                ASSERT_EQ(GetNodeValue(1, t.name, t.comp, &after), 0);
            } else {
                ASSERT_EQ(GetSpringValue(1, t.name, t.comp, &before), 0);
                EXPECT_EQ(SetSpringValue(1, t.name, t.comp, v), -1) << t.name << " " << v;
                ASSERT_EQ(GetSpringValue(1, t.name, t.comp, &after), 0);
            }
            // Compares the bytes, which is stricter than ==: a change from 0.0 to -0.0 would be
            // noticed as well.
            EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << t.name << " " << v;
            // The spelling in which the message shows the refused value; the sign appears only for
            // negative infinity.
            const std::string shown = std::isnan(v) ? "nan" : v > 0 ? "inf" : "-inf";
            EXPECT_EQ(Shown(), TextList{"错误! " + std::string(t.name) + "应为有限的数；现在为" + shown +
                                        "。未做任何修改。\r"})
                << t.name;
        }
    }
    // Finite values are stored as before.
    ASSERT_EQ(SetNodeValue(1, "Velocity", 2, -0.25), 0);
    EXPECT_EQ(Node_Vector[0]->Velocity()[1], -0.25);
    ASSERT_EQ(SetSpringValue(1, "Cohesion", 1, 7.0), 0);
    EXPECT_EQ(s.Cohesion, 7.0);
}

// Setting Young must renew the moduli derived from it and pass the stiffness difference on to the
// element's nodes, without disturbing their mass.
TEST_F(ModelValues, ElasticModuliRenewBulkShearAndNodeStiffness) {
    const double K1 = elem->Bulk, G1 = elem->Shear;
    std::vector<double> mass, vmass;
    // Taken before the change, since the setter adjusts the node sums by a difference and does not
    // rebuild them.
    for (BlockNode* n : Node_Vector) mass.push_back(n->Mass()), vmass.push_back(n->VMass());
    ASSERT_EQ(SetElementValue(1, "Young", 1, 3e9), 0);
    // K = E / (3 (1 - 2 nu)) and G = E / (2 (1 + nu)) with nu = 0.25: 3e9 / 1.5 = 2e9 and 3e9 /
    // 2.5 = 1.2e9.
    const double K2 = 3e9 / (3.0 * (1.0 - 0.5)), G2 = 3e9 / 2.5;
    EXPECT_NEAR(elem->Bulk, K2, 1e-3);
    EXPECT_NEAR(elem->Shear, G2, 1e-3);
    // Unit cube: every node is 1 from the faces that do not hold it, so the stiffness share is
    // (K + 4G/3) x node weight; the mass share goes out and back in unchanged.
    double weights = 0.0;
    for (int32_t i = 0; i < elem->TotalVertex; ++i) {
        const BlockNode* n = elem->Nodes[i];
        // Node ids start at 1 and follow the order of Node_Vector, so id - 1 finds the value saved
        // above.
        const std::size_t k = static_cast<std::size_t>(n->Id - 1);
        weights += elem->NodeWeight[i];
        EXPECT_NEAR(n->Mass(), mass[k], 1e-9);
        // K + 4G/3 rises from 1.2e9 to 3.6e9, so each node gains 2.4e9 times its weight. The
        // tolerance of 1e-3 is tiny beside that.
        EXPECT_NEAR(n->VMass() - vmass[k], ((K2 + 4 * G2 / 3) - (K1 + 4 * G1 / 3)) * elem->NodeWeight[i],
                    1e-3);
        for (int a = 0; a < 3; ++a) EXPECT_DOUBLE_EQ(n->GravityForce()[a], Gravity[a] * n->Mass());
    }
    // The weights share out the whole element, so nothing is lost or counted twice over the nodes.
    EXPECT_NEAR(weights, 1.0, 1e-12);
}

// The density goes from 2000 to 3000 in a unit volume, so each node gains 1000 times its weight,
// and its gravity force has to follow the new mass.
TEST_F(ModelValues, DensityChangeMovesNodeMassAndGravity) {
    std::vector<double> mass;
    for (BlockNode* n : Node_Vector) mass.push_back(n->Mass());
    ASSERT_EQ(SetElementValue(1, "Density", 1, 3000.0), 0);
    for (int32_t i = 0; i < elem->TotalVertex; ++i) {
        const BlockNode* n = elem->Nodes[i];
        EXPECT_NEAR(n->Mass(), mass[n->Id - 1] + 1000.0 * elem->NodeWeight[i], 1e-9);
        EXPECT_DOUBLE_EQ(n->GravityForce()[1], Gravity[1] * n->Mass());
    }
}

// A density of -1 stands for not set. Without a usable density the element has no share to
// exchange, and neither node sum may change even though the modulus does.
TEST_F(ModelValues, UnsetDensityLeavesNodeMassesAlone) {
    elem->Density = -1.0;
    std::vector<double> mass, vmass;
    for (BlockNode* n : Node_Vector) mass.push_back(n->Mass()), vmass.push_back(n->VMass());
    ASSERT_EQ(SetElementValue(1, "Young", 1, 4e9), 0);
    for (std::size_t k = 0; k < Node_Vector.size(); ++k) {
        EXPECT_EQ(Node_Vector[k]->Mass(), mass[k]);
        EXPECT_EQ(Node_Vector[k]->VMass(), vmass[k]);
    }
}

// Setting a strength or the bulk modulus also resets its initial value. Damage is measured against
// that initial value, so it starts again from zero after such a call.
TEST_F(ModelValues, StrengthSettersAlsoSetInitialValues) {
    ASSERT_EQ(SetElementValue(1, "Tension", 1, 1.5e6), 0);
    ASSERT_EQ(SetElementValue(1, "Cohesion", 1, 2.5e6), 0);
    ASSERT_EQ(SetElementValue(1, "FrictionAngle", 1, 33.0), 0);
    ASSERT_EQ(SetElementValue(1, "DilationAngle", 1, 4.0), 0);
    ASSERT_EQ(SetElementValue(1, "Bulk", 1, 7e9), 0);
    EXPECT_EQ(elem->MatCold().Tension0, 1.5e6);
    EXPECT_EQ(elem->MatCold().Cohesion0, 2.5e6);
    EXPECT_EQ(elem->MatCold().FrictionAngle0, 33.0);
    EXPECT_EQ(elem->MatCold().DilationAngle0, 4.0);
    EXPECT_EQ(elem->MatCold().Bulk0, 7e9);
    EXPECT_NE(elem->Density, 1.5e6);  // Density and Tension are different fields
    ContactSpring& s = *AddSpring();
    ASSERT_EQ(SetSpringValue(1, "Tension", 1, 9.0), 0);
    ASSERT_EQ(SetSpringValue(1, "Cohesion", 1, 8.0), 0);
    // Springs follow the same rule for tension and cohesion.
    EXPECT_EQ(s.TensionInit, 9.0);
    EXPECT_EQ(s.CohesionInit, 8.0);
}

// The element's tensor is also held in each sub-cell, and the setter must write the component to
// all of them; component 4 is index 3.
TEST_F(ModelValues, TensorSettersReachTheSubCells) {
    ASSERT_GT(elem->TotalSubCell, 0);
    ASSERT_EQ(SetElementValue(1, "Stress", 4, -7.0), 0);
    ASSERT_EQ(SetElementValue(1, "Strain", 2, 0.5), 0);
    for (int32_t k = 0; k < elem->TotalSubCell; ++k) {
        EXPECT_EQ(elem->SubCells[k].Stress[3], -7.0);
        EXPECT_EQ(elem->SubCells[k].Strain[1], 0.5);
    }
}

TEST_F(ModelValues, PermeabilityReachesTheNodesUnderPoreSeepage) {
    // New pore records start with permeabilities of 1e-8, which the checks below use as the
    // untouched value.
    for (BlockNode* n : Node_Vector) n->PoreData = new NodePoreData();
    ASSERT_EQ(SetElementValue(1, "KCoeff", 2, 5e-7), 0);
    EXPECT_EQ(Node_Vector[0]->PoreData->KCoeff2, 1e-8);  // seepage off: element only
    Config_PoreSeepage = 1;
    ASSERT_EQ(SetElementValue(1, "KCoeff", 2, 6e-7), 0);
    // Switched off right after the call, as the flag is global and the checks below only read
    // stored values.
    Config_PoreSeepage = 0;
    EXPECT_EQ(elem->MatCold().KCoeff[1], 6e-7);
    for (BlockNode* n : Node_Vector) {
        EXPECT_EQ(n->PoreData->KCoeff2, 6e-7);
        // Only the component that was set reaches the nodes; the first one keeps its starting
        // value.
        EXPECT_EQ(n->PoreData->KCoeff1, 1e-8);
    }
}

// Model 0 takes the element out of its nodes' neighbour lists and volumes; any other model puts it
// back. The round trip must give the former gravity forces exactly, not just nearly.
TEST_F(ModelValues, ModelSetterExcavatesAndRestoresTheElement) {
    std::vector<double> gravity;
    for (BlockNode* n : Node_Vector) gravity.push_back(n->GravityForce()[1]);
    ASSERT_EQ(SetElementValue(1, "Model", 1, 0.0), 0);
    EXPECT_EQ(elem->Model, 0);
    for (BlockNode* n : Node_Vector) {
        EXPECT_EQ(n->NeighborElemCount(), 0);
        // The volume is removed by subtraction, so a rounding remainder is tolerated.
        EXPECT_NEAR(n->NodeVolume, 0.0, 1e-12);
    }
    ASSERT_EQ(SetElementValue(1, "Model", 1, 3.0), 0);
    EXPECT_EQ(elem->Model, 3);
    for (std::size_t k = 0; k < Node_Vector.size(); ++k) {
        EXPECT_EQ(Node_Vector[k]->NeighborElemCount(), 1);
        EXPECT_EQ(Node_Vector[k]->GravityForce()[1], gravity[k]);
    }
}

// A node's VMass includes the normal stiffness of its springs, so a new Kn must exchange the old
// share for the new one.
TEST_F(ModelValues, SpringNormalStiffnessMovesTheNodeStiffness) {
    ContactSpring& s = *AddSpring();
    const double half = 0.5 * *s.NodeArea;
    // A negative stiffness means not set; subtracting it as an old share would leave the node sum
    // wrong.
    s.Kn = -1.0;
    const double vmass = s.Node->VMass();
    ASSERT_EQ(SetSpringValue(1, "Kn", 1, 1e9), 0);  // unset before: nothing leaves
    EXPECT_DOUBLE_EQ(s.Kn, 1e9 * half);
    EXPECT_DOUBLE_EQ(s.Node->VMass(), vmass + 1e9 * half);
    ASSERT_EQ(SetSpringValue(1, "Kn", 1, 3e9), 0);
    // The share of 1e9 leaves and that of 3e9 enters, so the total is counted from the sum without
    // the spring, not from the previous one.
    EXPECT_NEAR(s.Node->VMass(), vmass + 3e9 * half, 1e-3);
    const double withKn = s.Node->VMass();
    ASSERT_EQ(SetSpringValue(1, "Kt", 1, 2e9), 0);
    EXPECT_DOUBLE_EQ(s.Ks, 2e9 * half);
    // The shear stiffness is stored with the same area factor but has no part in the node sum.
    EXPECT_EQ(s.Node->VMass(), withKn);
}

// The fast interface addresses fields by index and passes whole vectors instead of single
// components.
TEST_F(ModelValues, FastNodeInterface) {
    BlockNode& n = *Node_Vector[1];
    for (int k = 0; k < 3; ++k) n.Displace()[k] = k + 1;
    std::vector<double> out;
    ASSERT_EQ(Stoneva_GetNodeValueFast(2, 1, out), 0);
    EXPECT_EQ(out, (std::vector<double>{1, 2, 3}));
    // Wrong sizes change nothing.
    EXPECT_EQ(Stoneva_SetNodeValueFast(2, 1, {9, 9}), 0);
    EXPECT_EQ(Stoneva_SetNodeValueFast(2, 1, {9, 9, 9, 9}), 0);
    EXPECT_EQ(n.Displace()[0], 1);
    ASSERT_EQ(Stoneva_SetNodeValueFast(2, 13, {1, 2, 3, 4, 5, 6}), 0);
    EXPECT_EQ(Node_Averages(&n).Stress[5], 6);
    // Whole-vector flags follow the node rule: a fraction and NaN both count as set and are read
    // back as 1.
    ASSERT_EQ(Stoneva_SetNodeValueFast(2, 9, {0.5, 0.0, std::nan("")}), 0);
    EXPECT_EQ(n.IfFixVel()[0], 1);
    EXPECT_EQ(n.IfFixVel()[1], 0);
    EXPECT_EQ(n.IfFixVel()[2], 1);
    ASSERT_EQ(Stoneva_GetNodeValueFast(2, 9, out), 0);
    EXPECT_EQ(out, (std::vector<double>{1, 0, 1}));
    // The output vector takes the length of the field read; here it shrinks from three entries to
    // one.
    ASSERT_EQ(Stoneva_GetNodeValueFast(2, 19, out), 0);
    EXPECT_EQ(out, std::vector<double>{1});
    n.Mass() = 4.25;
    ASSERT_EQ(Stoneva_GetNodeValueFast(2, 20, out), 0);
    EXPECT_EQ(out, std::vector<double>{4.25});
    ASSERT_EQ(Stoneva_SetNodeValueFast(2, 25, {1, 2, 3, 4, 5, 6}), 0);
    EXPECT_EQ(Node_Averages(&n).DeltStrain[2], 3);
    ASSERT_EQ(Stoneva_GetNodeValueFast(2, 16, out), 0);
    EXPECT_EQ(out.size(), 6u);
    // Indices and nodes out of range leave the output alone.
    out = {7};
    // 25 was accepted above, so 0 and 26 are the nearest indices outside the range.
    for (uint32_t index : {0u, 26u}) EXPECT_EQ(Stoneva_GetNodeValueFast(2, index, out), 0);
    EXPECT_EQ(Stoneva_GetNodeValueFast(0, 1, out), 0);
    EXPECT_EQ(Stoneva_GetNodeValueFast(9, 1, out), 0);
    EXPECT_EQ(out, std::vector<double>{7});
    EXPECT_EQ(Stoneva_SetNodeValueFast(-1, 1, {1, 2, 3}), 0);
    // The element calls answer 0 without a message, so they can be made at any time with no
    // visible result.
    EXPECT_EQ(Stoneva_GetElemValueFast(), 0);
    EXPECT_EQ(Stoneva_SetElemValueFast(1, 2, {1.0}), 0);
    EXPECT_TRUE(host.Messages().empty());
}

// The statistical rock parameters come from another module through a hook. The test puts its own
// function there to see when the hook is asked and with which index and component.
TEST_F(ModelValues, StatisticalRockRecordThroughItsSlot) {
    elem->Model = 20;
    double v = 0;
    ASSERT_EQ(GetElementValue(1, "StaRockParam", 5, &v), 0);
    EXPECT_EQ(v, -1);  // no record
    // The call hands back the function that was installed before, which is kept so it can be put
    // back at the end.
    const auto module = kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::StaRock_Element_Param>(
        [](std::size_t index, int32_t c, double* out) {
            // The hook gets a 0-based element index, so element 1 arrives as 0. Component 5 then
            // gives 100 + 5 = 105.
            if (index != 0) return false;
            *out = 100.0 + c;
            return true;
        });
    ASSERT_EQ(GetElementValue(1, "StaRockParam", 5, &v), 0);
    EXPECT_EQ(v, 105);
    // The hook is still in place and would answer, but with another material model the name must
    // read -1.
    elem->Model = 1;
    ASSERT_EQ(GetElementValue(1, "StaRockParam", 5, &v), 0);
    EXPECT_EQ(v, -1);
    // The module table outlives this test, so the former function has to be put back or later
    // tests would get the made-up values.
    kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::StaRock_Element_Param>(module);
}

// The material numbers and joint lists live apart from the element record, made at the first
// value other than the default: an elastic element has none and reads the defaults by name.
TEST_F(ModelValues, MaterialNumbersAreMadeAtTheirFirstValue) {
    const char* names[] = {"TransIsoMatNo", "CreepMatNo",   "JWLMatNo",    "LandauMatNo",
                           "JCMatNo",       "MGMatNo",      "JH2MatNo",    "HJCMatNo",
                           "TCKUSMatNo",    "MRMaterialNo", "SatRockMatNo"};
    EXPECT_EQ(elem->Cold, nullptr);
    double v = 0.0;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ASSERT_EQ(GetElementValue(1, name, 0, &v), 0);
        EXPECT_EQ(v, -1.0);
        // Writing the default -1 must not create the record, so a model that sets every number to
        // its default needs no extra memory.
        ASSERT_EQ(SetElementValue(1, name, 0, -1.0), 0);
        EXPECT_EQ(elem->Cold, nullptr);
    }
    v = 5.0;
    ASSERT_EQ(GetElementValue(1, "UJMatNo", 1, &v), 0);
    EXPECT_EQ(v, 5.0);  // empty list: nothing written
    for (std::size_t i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE(names[i]);
        // Each name gets its own number, 10 to 20; the first of them creates the record and the
        // rest share it.
        ASSERT_EQ(SetElementValue(1, names[i], 0, 10.0 + static_cast<double>(i)), 0);
        EXPECT_NE(elem->Cold, nullptr);
    }
    // Read back only after all of them are set, which shows that no name overwrites another's
    // slot.
    for (std::size_t i = 0; i < std::size(names); ++i) {
        ASSERT_EQ(GetElementValue(1, names[i], 0, &v), 0);
        EXPECT_EQ(v, 10.0 + static_cast<double>(i)) << names[i];
    }
    // Once the record exists, -1 is stored like any other number and returns the name to its
    // default.
    ASSERT_EQ(SetElementValue(1, "JWLMatNo", 0, -1.0), 0);
    ASSERT_EQ(GetElementValue(1, "JWLMatNo", 0, &v), 0);
    EXPECT_EQ(v, -1.0);
}

}  // namespace
