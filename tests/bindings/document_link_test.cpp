// The kernel and its bound model document, driven from scripts: group changes reach the
// document's model, every selection method acts on the document's current selection, the
// spring monitors and joint-damage results carry the springs' values, and a 3-D run with the
// result stream writes its mesh file.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "binding_engine.h"
#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/conditions/spring_bounds.h"
#include "kernel/conditions/time_history_loads.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/core/state.h"
#include "kernel/hostlink/mesh_upload.h"
#include "kernel/output/monitors.h"
#include "runtime/document/result_server.h"
#include "runtime/document/var_set.h"
#include "runtime/model/elements.h"

namespace {

namespace fs = std::filesystem;
using Point = std::array<double, 3>;
using Where = std::function<bool(const Point&)>;

// The bare text, as the message box shows it. The error raised in the script is this text passed
// through Raised(), which ends it with "\r\n".
constexpr const char* kNoSelection = "There is no current selection set, please check!";

// Adds a scratch work folder to the fresh kernel of each test, so the files a run writes can be
// read back without mixing with those of another test. Work_Path is a kernel global and the engine
// lives for the whole program, so it has to be put back afterwards.
class DocumentLink : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        savedWorkPath = Work_Path;
        // The process number and the test name together keep the folders apart when several test
        // processes run at the same time.
        folder = fs::temp_directory_path() / ("tovrix_document_link_" + std::to_string(::getpid()) + "_" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers from an interrupted run that had the same process number are removed, and the
        // Result subfolder, where the tests look for output files, is created before any script
        // runs.
        fs::remove_all(folder);
        fs::create_directories(folder / "Result");
        Work_Path = folder.string();
    }
    void TearDown() override {
        // The selection belongs to the shared document, so it is cleared here and not left for
        // whichever test comes next.
        engine.ClearSelection();
        // Restored before the folder is deleted, so the global does not name a folder that is
        // gone.
        Work_Path = savedWorkPath;
        fs::remove_all(folder);
    }

    DemV::ZOzi& Model() { return engine.m_document.m_dem; }
    // The newest published value of a component at a node slot of a host element row.
    double Published(const std::string& var, std::uint64_t row, int component, int slot) {
        // A missing snapshot or variable gives NAN, which equals nothing and is near nothing, so
        // the comparison in the test fails instead of passing on a default zero.
        UniRst::CVarSet* snap = engine.m_document.m_pResultSvr->GetNewestSnapshot();
        if (!snap) return NAN;
        // The newest variable of the name: an earlier model's stay in the set before it.
        for (std::uint64_t i = snap->GetSize(); i-- > 0;)
            if (snap->GetVar(i)->GetName() == var) return snap->GetRecord(i, row)->GetDouble(component, slot);
        return NAN;
    }
    // The cast gives null when the host entry is not of this type. Callers dereference the result
    // unchecked, so they keep to indices below Solid_Run_Count(), the rows that stand for kernel
    // elements.
    DemV::CElem* HostElem(std::size_t i) { return dynamic_cast<DemV::CElem*>(Model().m_aElems[i]); }
    Point HostNode(unsigned n) {
        const real3<double>& p = Model().m_aNodes[n];
        return {p.x, p.y, p.z};
    }
    // The group number the document's model shows for host element i.
    int HostGroup(std::size_t i) {
        // The element stores a position in m_aGroups, not a group number; the number is the m_iId
        // of the entry found there.
        return Model().m_aGroups[static_cast<std::size_t>(HostElem(i)->m_iGroup)].m_iId;
    }

    // Entries of the document's model, as a picking shell would make them: host elements whose
    // centroid, faces whose centroid, or nodes (one entry each) whose position passes the test.
    std::vector<CNodePos> Elems(const Where& where) {
        std::vector<CNodePos> out;
        // The loop stops at the kernel's element count and not at the size of the host model,
        // which in a jointed 2-D model holds further entries behind the elements.
        for (std::size_t i = 0; i < kelmor::Solid_Run_Count(); ++i) {
            DemV::CElem* e = HostElem(i);
            // Starts at zero because the loops below add up each node's share, coordinate / node
            // count, to get the centroid.
            Point c{};
            for (unsigned k = 0; k < e->GetNodeCount(); ++k)
                for (int a = 0; a < 3; ++a)
                    c[a] += HostNode(e->GetNode(static_cast<int>(k)))[a] / e->GetNodeCount();
            if (where(c)) out.emplace_back(static_cast<std::uint32_t>(i), 0);
        }
        return out;
    }
    // A face shared by two cubes is found from both, so a selection at x = 1 has two entries, one
    // for each element with its own local face number.
    std::vector<CNodePos> Faces(const Where& where) {
        std::vector<CNodePos> out;
        for (std::size_t i = 0; i < kelmor::Solid_Run_Count(); ++i) {
            DemV::CElem* e = HostElem(i);
            for (unsigned f = 0; f < e->GetFaceCount(); ++f) {
                const unsigned n = e->GetFaceNodeCount(static_cast<int>(f));
                Point c{};
                // GetFaceNodes gives the node's number within the element, which GetNode then
                // turns into the index in the model's node array; the two must be applied in this
                // order.
                for (unsigned k = 0; k < n; ++k)
                    for (int a = 0; a < 3; ++a)
                        c[a] += HostNode(e->GetNode(
                                    e->GetFaceNodes(static_cast<int>(f), static_cast<int>(k))))[a] /
                                n;
                if (where(c)) out.emplace_back(static_cast<std::uint32_t>(i), static_cast<std::int8_t>(f));
            }
        }
        return out;
    }
    std::vector<CNodePos> Nodes(const Where& where) {
        std::vector<CNodePos> out;
        // Nodes already entered. A corner shared by two elements is listed once, under the first
        // element that has it.
        std::vector<unsigned> seen;
        for (std::size_t i = 0; i < kelmor::Solid_Run_Count(); ++i) {
            DemV::CElem* e = HostElem(i);
            for (unsigned k = 0; k < e->GetNodeCount(); ++k) {
                const unsigned n = e->GetNode(static_cast<int>(k));
                if (std::find(seen.begin(), seen.end(), n) != seen.end() || !where(HostNode(n))) continue;
                seen.push_back(n);
                // The entry names the node by element and local number, so it is k that is stored;
                // the model-wide number n serves to find duplicates.
                out.emplace_back(static_cast<std::uint32_t>(i), static_cast<std::int8_t>(k));
            }
        }
        return out;
    }

    // Kernel nodes and element faces at a position.
    static std::vector<BlockNode*> KernelNodes(const Where& where) {
        // Uses the kernel's own coordinates, not the host model's, so the checks do not rest on
        // the same data from which the selection was made.
        std::vector<BlockNode*> out;
        for (BlockNode* n : Node_Vector)
            if (where({n->Coord()[0], n->Coord()[1], n->Coord()[2]})) out.push_back(n);
        return out;
    }
    // Both sides of a shared face are returned, as each element has its own face record. The
    // pointers lead into the elements and are good for the current model, not for the one built
    // after the next dyna.Clear().
    static std::vector<const ElemFace*> KernelFaces(const Where& where) {
        std::vector<const ElemFace*> out;
        for (const BlockElement* e : Elem_Vector)
            for (int f = 0; f < e->TotalFace; ++f)
                if (where({e->Faces[f].Centroid()[0], e->Faces[f].Centroid()[1], e->Faces[f].Centroid()[2]}))
                    out.push_back(&e->Faces[f]);
        return out;
    }

    // Two unit cubes side by side along x, elastic, in group 1.
    void TwoCubes() {
        // A failed script leaves this helper but not the calling test, which carries on with its
        // next line.
        ASSERT_TRUE(
            engine.Run("kelmor.GenBrick3D(2, 1, 1, 2, 1, 1, 1); kelmor.SetModel('linear');"
                       "kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);"));
    }

    std::string savedWorkPath;
    fs::path folder;
};

// An absolute tolerance, suited to the coordinates used here, which are of order 1; it absorbs
// rounding in centroids that are summed from node shares.
bool Near(double a, double b) {
    return std::fabs(a - b) < 1e-9;
}

// No solve or publish command stands between the regrouping and the checks, so the host model must
// follow the kernel as part of the group command itself.
TEST_F(DocumentLink, GroupChangesShowInTheDocumentsModelAtOnce) {
    TwoCubes();
    ASSERT_EQ(kelmor::Solid_Run_Count(), 2u);
    ASSERT_EQ(Model().m_aElems.size(), 2u);
    EXPECT_EQ(HostGroup(0), 1);
    EXPECT_EQ(HostGroup(1), 1);
    // The box x 1..3 contains the second centroid, 1.5, and not the first, 0.5.
    ASSERT_TRUE(engine.Run("kelmor.SetGroupByCoord(5, 1, 3, -1, 2, -1, 2);"));
    EXPECT_EQ(HostGroup(0), 1);
    EXPECT_EQ(HostGroup(1), 5);
    // The new group is added behind the first, at position 1, and carries its number as the text
    // "5".
    ASSERT_EQ(Model().m_aGroups.size(), 2u);
    EXPECT_EQ(Model().m_aGroups[1].m_strName, "5");
}

// One selection method per case: the selection the document holds, the call, and what the
// kernel then shows; nothing outside the selection changes.
TEST_F(DocumentLink, EverySelectionMethodActsOnTheDocumentsCurrentSelection) {
    const Where origin = [](const Point& p) { return Near(p[0], 0) && Near(p[1], 0) && Near(p[2], 0); };
    const Where farCorner = [](const Point& p) { return Near(p[0], 2) && Near(p[1], 1) && Near(p[2], 1); };
    // Applied to element centroids, at x 0.5 and 1.5, this picks the second cube.
    const Where right = [](const Point& p) { return p[0] > 1.0; };
    // For nodes this gives the four corners at x = 0; for faces it gives one, since the other
    // faces of the left cube have centroids at x 0.5 or 1.
    const Where leftEnd = [](const Point& p) { return Near(p[0], 0); };
    const Where middle = [](const Point& p) { return Near(p[0], 1); };
    // The top face of the left cube, with its centroid at (0.5, 0.5, 1); the right cube's top, at
    // x 1.5, fails the first condition.
    const Where leftTop = [](const Point& p) { return p[0] < 1.0 && Near(p[2], 1); };
    auto nodes = [](const Where& w) { return KernelNodes(w); };
    struct Case {
        const char* call;
        CSelections::ESelType kind;
        Where selected;
        std::function<std::string()> check;  // "" when the kernel shows the effect
    };
    // The checks capture the conditions above by reference and run later, inside the loop, against
    // whatever model the kernel holds then. Each returns a short word naming what is wrong, which
    // the failure message shows.
    const std::vector<Case> cases = {
        {"kelmor.FixVBySel(1, 0, 0, 0.5, 0, 0)", CSelections::SEL_NODES, origin,
         [&] {
             // Counting the fixed nodes over the whole model shows that nothing outside the
             // selection was touched; the value on the chosen node alone would not.
             int fixed = 0;
             for (BlockNode* n : Node_Vector) fixed += n->IfFixVel()[0];
             const BlockNode* n = nodes(origin).at(0);
             return fixed == 1 && n->IfFixVel()[0] == 1 && n->FixedVel()[0] == 0.5 ? "" : "fixity";
         }},
        {"kelmor.SetGroupBySel(7)", CSelections::SEL_ELEMS, right,
         [&] {
             // Checks the kernel and the host model together, as the new group must arrive in
             // both.
             return Elem_Vector[0]->Group == 1 && Elem_Vector[1]->Group == 7 && HostGroup(1) == 7 ? ""
                                                                                                  : "group";
         }},
        {"kelmor.ApplyConditionBySel('force', [1, 2, 3], [0, 0, 0, 0, 0, 0, 0, 0, 0], false)",
         CSelections::SEL_NODES, farCorner,
         [&] {
             int loaded = 0;
             for (BlockNode* n : Node_Vector) loaded += n->IfApplyForce()[0];
             const BlockNode* n = nodes(farCorner).at(0);
             return loaded == 1 && n->AppliedForce()[1] == 2.0 && n->AppliedForce()[2] == 3.0 ? "" : "force";
         }},
        {"kelmor.InitConditionBySel('velocity', [0, 0, -1], [0, 0, 0, 0, 0, 0, 0, 0, 0])",
         CSelections::SEL_ELEMS, right,
         [&] {
             // The condition is given for an element but lands on its nodes, so the four shared
             // nodes at x = 1 move as well. The limit 0.5 separates x 1 and 2, which get -1, from
             // x 0, which stays at rest.
             for (BlockNode* n : Node_Vector)
                 if (n->Velocity()[2] != (n->Coord()[0] > 0.5 ? -1.0 : 0.0)) return "velocity";
             return "";
         }},
        {"kelmor.CrtIFaceBySel()", CSelections::SEL_FACES, middle,
         [&] {
             // The sum over all faces must be 2: the shared face is marked on both sides and no
             // other face is.
             int marked = 0;
             for (const BlockElement* e : Elem_Vector)
                 for (int f = 0; f < e->TotalFace; ++f) marked += e->Faces[f].IfFree;
             const auto faces = KernelFaces(middle);  // both sides of the shared face
             return marked == 2 && faces.size() == 2 && faces[0]->IfFree && faces[1]->IfFree ? ""
                                                                                             : "interface";
         }},
        {"kelmor.CrtBoundIFaceBySel()", CSelections::SEL_FACES, leftEnd,
         [&] { return KernelFaces(leftEnd).at(0)->IfFree == 1 ? "" : "boundary interface"; }},
        {"kelmor.SetQuietBoundBySel()", CSelections::SEL_FACES, leftEnd,
         [&] {
             const ElemFace* f = KernelFaces(leftEnd).at(0);
             return f->IfQuietBound[0] && f->IfQuietBound[1] && f->IfQuietBound[2] ? "" : "quiet boundary";
         }},
        {"kelmor.SetSpringBoundBySel(1, 1e6, 2e6, 3e6)", CSelections::SEL_FACES, leftTop,
         [&] {
             if (SpringBoundTable.size() != 1 || SpringBoundTable[0].ElemIndex.size() != 1)
                 return "spring boundary";
             // ElemIndex is a position in Elem_Vector and FaceIndex a local face of that element,
             // so the face is reached through both; its centroid at z = 1 shows it to be the top.
             const BlockElement* e = Elem_Vector[static_cast<std::size_t>(SpringBoundTable[0].ElemIndex[0])];
             return Near(e->Faces[SpringBoundTable[0].FaceIndex[0]].Centroid()[2], 1)
                        ? ""
                        : "spring boundary face";
         }},
        {"dyna.MonitorBySel('spring', 'zdis')", CSelections::SEL_NODES, leftEnd,
         [&] {
             // One monitor for each of the four selected nodes.
             if (MonitorTable.size() != 4) return "monitors";
             for (const MonitorPoint& m : MonitorTable)
                 if (!m.Node || m.Node->Coord()[0] != 0.0 || m.TypeName != "spring") return "monitor node";
             return "";
         }},
        {"kelmor.ApplyDynaSinVarBySel('velocity', false, [0, 0, 1], 0, 1, 1, 0, 0, 1)",
         CSelections::SEL_NODES, farCorner,
         [&] {
             // Compares node pointers, so the load must hold exactly the kernel node at the far
             // corner and no other.
             return DynaVelBounds.size() == 1 && DynaVelBounds[0].Nodes == nodes(farCorner) ? ""
                                                                                            : "sine load";
         }},
        {"kelmor.ApplyDynaLineVarBySel('force', false, [1, 0, 0], 0, 0, 1, 1)", CSelections::SEL_NODES,
         leftEnd,
         [&] {
             return DynaForceBounds.size() == 1 && DynaForceBounds[0].Nodes.size() == 4 ? "" : "line load";
         }},
        {"kelmor.ApplyDynaVarFromFileBySel('face_force', false, [1, 0, 0], HISTORY)", CSelections::SEL_FACES,
         leftEnd,
         [&] {
             return DynaFaceBounds.size() == 1 && DynaFaceBounds[0].FaceIds.size() == 1 ? "" : "file load";
         }},
    };
    // The row count 3, then a rise from 0 to 1 and back over times 0, 1 and 2. The temporary
    // stream is destroyed at the end of this statement, so the file is closed before any script
    // opens it.
    std::ofstream(folder / "history.txt") << "3\n0 0\n1 1\n2 0\n";
    // Each method is called twice on a new model, first without a selection and then with one. The
    // second check also covers the first call: had the refused call taken effect, the counts of
    // loads or monitors would be too high.
    for (const Case& c : cases) {
        ASSERT_TRUE(engine.Run("dyna.Clear();"));
        TwoCubes();
        std::string call = c.call;
        // The file's path is known at run time only, so the call holds the seven-letter word
        // HISTORY, which is replaced by the quoted path.
        if (const auto at = call.find("HISTORY"); at != std::string::npos)
            call.replace(at, 7, "'" + (folder / "history.txt").string() + "'");
        // Without a current set the method refuses with the kernel's message, raised.
        engine.ClearSelection();
        engine.m_host.messages.clear();
        EXPECT_EQ(engine.ErrorOf(call), Raised(kNoSelection)) << call;
        ASSERT_EQ(engine.m_host.messages.size(), 1u) << call;
        EXPECT_EQ(engine.m_host.messages[0], kNoSelection) << call;

        const std::vector<CNodePos> entries = c.kind == CSelections::SEL_NODES   ? Nodes(c.selected)
                                              : c.kind == CSelections::SEL_FACES ? Faces(c.selected)
                                                                                 : Elems(c.selected);
        // Stops if the condition matched nothing in the host model, as an empty selection would
        // not test the method.
        ASSERT_FALSE(entries.empty()) << call;
        engine.SetSelection(c.kind, entries);
        engine.m_host.messages.clear();
        EXPECT_EQ(engine.ErrorOf(call), "<none>") << call;
        // The message text is evaluated only when the check fails, so messages[0] is not read from
        // an empty list.
        EXPECT_TRUE(engine.m_host.messages.empty()) << call << ": " << engine.m_host.messages[0];
        EXPECT_EQ(c.check(), "") << call;
    }
}

TEST_F(DocumentLink, EntriesThatNameNoKernelElementAreLeftOut) {
    // A 2-D jointed model: the host model holds the fracture-flag segments after the elements.
    ASSERT_TRUE(
        engine.Run("kelmor.GenBrick2D(2, 1, 2, 1, 1); kelmor.CrtIFace(); kelmor.UpdateIFaceMesh();"
                   "kelmor.SetModel('linear');"));
    // Confirms that the host model really has entries behind the kernel's elements; without them
    // the selection below would not test the case.
    ASSERT_GT(Model().m_aElems.size(), kelmor::Solid_Run_Count());
    const auto flagRow = static_cast<std::uint32_t>(kelmor::Solid_Run_Count());
    // Two rows at and after the end of the kernel's elements, one huge index and one real element.
    // 0xFFFFFFF0 is -16 as a signed 32-bit number, so a signed comparison with the upper limit
    // alone would let it through.
    engine.SetSelection(CSelections::SEL_ELEMS, {{flagRow, 0}, {flagRow + 1, 0}, {0xFFFFFFF0u, 0}, {1, 0}});
    engine.m_host.messages.clear();
    ASSERT_TRUE(engine.Run("kelmor.SetGroupBySel(4);"));
    EXPECT_TRUE(engine.m_host.messages.empty());
    EXPECT_EQ(Elem_Vector[0]->Group, 1);
    EXPECT_EQ(Elem_Vector[1]->Group, 4);
}

// Two unit cubes stacked along z (group 1 below, 2 above) with a brittle joint between them,
// without gravity; the base is held and the top pulled up until every joint spring has broken.
class JointedPull : public DocumentLink {
protected:
    // The base nodes are caught by a thin slab around z = 0. Monitor and output intervals are both
    // 10, so runs of 10, 20 and 400 steps end on a step where values are recorded.
    void Build() {
        ASSERT_TRUE(
            engine.Run(kJointedStackScript +
                       "kelmor.SetModel('linear');"
                       "kelmor.SetMat(2000, 1e9, 0.25, 1e6, 1e6, 45, 0); kelmor.SetIModel('brittleMC');"
                       "kelmor.SetIMat(1e10, 1e10, 30, 1e5, 1e5); kelmor.FixV('xyz', 0, 'z', -0.001, 0.001);"
                       "dyna.Set('Gravity 0 0 0'); dyna.Set('HistFile_Out 1'); dyna.Set('Monitor_Iter 10'); "
                       "dyna.Set('Output_Interval 10');"));
        ASSERT_EQ(Total_Spring_Num, 8);
    }
    // The top nodes, in a slab around z = 2, get a constant upward velocity of 0.01 while the base
    // stays fixed, so the joint opens steadily over the 400 steps.
    void Pull() { ASSERT_TRUE(engine.Run("kelmor.FixV('z', 0.01, 'z', 1.999, 2.001); dyna.Solve(400);")); }
};

// The monitors are set up before the first solve and read twice, once intact and once after the
// pull, so the same columns are seen going from 0 to their final value.
TEST_F(JointedPull, SpringMonitorsCarryTheDamageOfThePull) {
    Build();
    ASSERT_TRUE(
        engine.Run("dyna.Monitor('gvalue', 'gv_spring_broken_ratio'); dyna.Monitor('gvalue', "
                   "'gv_spring_equiv_crack_ratio');"
                   "dyna.Monitor('gvalue', 'gv_sbr_now'); dyna.Monitor('spring', 'sp_tensileD', 0, 0, 1);"
                   "dyna.RegionMonitor('spring', 'sp_shearD', 1, 1, 1, [-1, 2, -1, 2, 0.5, 1.5]);"
                   "dyna.RegionMonitor('spring', 'sp_broken', 1, 2, 3, [1, 2]);"
                   "dyna.Solve(20);"));
    // Reads the file again on each call, so after the pull it returns the newest row. An empty
    // file gives an empty row, which the size checks then report.
    auto last = [&](const char* file) {
        const auto rows = ReadRows(folder / "Result" / file);
        return rows.empty() ? std::vector<std::string>{} : rows.back();
    };
    // Intact: every value 0.
    auto monitors = last("MonitorInfo.dat");
    // Two leading columns, then one for each of the four monitors in the order they were set up,
    // so the values are at positions 2 to 5.
    ASSERT_EQ(monitors.size(), 6u);
    for (std::size_t k = 2; k < 6; ++k) EXPECT_EQ(std::stod(monitors[k]), 0.0) << k;
    auto regions = last("MonitorRegionInfo.dat");
    ASSERT_EQ(regions.size(), 4u);
    EXPECT_EQ(std::stod(regions[2]), 0.0);
    EXPECT_EQ(std::stod(regions[3]), 0.0);

    Pull();
    int broken = 0;
    // A spring that has not broken has BrokenIter -1, so each comparison adds 1 for a broken
    // spring and 0 otherwise.
    for (const ContactSpring* s = Spring_List.first; s; s = s->Next) broken += s->BrokenIter >= 0;
    ASSERT_EQ(broken, 8) << "the pull breaks every joint spring";
    // A brittle joint loses its whole strength: every spring area is broken, damaged to 1.
    monitors = last("MonitorInfo.dat");
    ASSERT_EQ(monitors.size(), 6u);
    EXPECT_NEAR(std::stod(monitors[2]), 1.0, 1e-12);  // broken share of the spring area
    EXPECT_NEAR(std::stod(monitors[3]), 1.0, 1e-12);  // equivalent crack share, damage 1 each
    EXPECT_NEAR(std::stod(monitors[4]), 1.0, 1e-12);  // broken now
    EXPECT_NEAR(std::stod(monitors[5]), 1.0, 1e-12);  // the nearest spring's tensile damage
    regions = last("MonitorRegionInfo.dat");
    ASSERT_EQ(regions.size(), 4u);
    EXPECT_NEAR(std::stod(regions[2]), 1.0, 1e-12);  // area-weighted mean shear damage in the box
    // This column is a sum and not a mean: eight springs with a flag of 1 give 8, where the shares
    // and means in the other columns end at 1.
    EXPECT_NEAR(std::stod(regions[3]), 8.0, 1e-12);  // summed broken flags between groups 1 and 2
}

TEST_F(JointedPull, JointDamageResultsCarryTheSpringsValues) {
    Build();
    // The node slots that hold a spring, by host row (the element's position).
    std::vector<std::pair<std::uint64_t, int>> springSlots;
    // Results are published by host row and node slot, while a spring knows its element and node
    // by pointer. The row is the element's position in Elem_Vector and the slot is the node's
    // position in the element's node array.
    for (const ContactSpring* s = Spring_List.first; s; s = s->Next) {
        const auto row = std::find(Elem_Vector.begin(), Elem_Vector.end(), s->Elem) - Elem_Vector.begin();
        const auto slot =
            std::find(s->Elem->Nodes, s->Elem->Nodes + s->Elem->TotalVertex, s->Node) - s->Elem->Nodes;
        springSlots.emplace_back(static_cast<std::uint64_t>(row), static_cast<int>(slot));
    }
    ASSERT_EQ(springSlots.size(), 8u);
    auto holdsSpring = [&](std::uint64_t row, int slot) {
        return std::find(springSlots.begin(), springSlots.end(), std::make_pair(row, slot)) !=
               springSlots.end();
    };
    // Positions of the tension, shear and cohesion damage within the JFailure variable.
    constexpr int T_D = 3, S_D = 4, C_D = 5;
    ASSERT_TRUE(engine.Run("dyna.Solve(10);"));
    // Values are read after a solve of 10 steps, the output interval, so a snapshot of the intact
    // joint exists; without one Published() would return NAN and fail here.
    for (const auto& [row, slot] : springSlots)
        for (int c : {T_D, S_D, C_D}) EXPECT_EQ(Published("JFailure", row, c, slot), 0.0) << row << slot << c;
    // Afterwards all 16 slots are compared, not just the 8 with springs: the outer corners of both
    // cubes must still show 0.
    Pull();
    // A brittle joint broken in tension has lost its tension and cohesion: every damage is 1.
    for (std::uint64_t row = 0; row < 2; ++row)
        for (int slot = 0; slot < 8; ++slot)
            for (int c : {T_D, S_D, C_D})
                EXPECT_NEAR(Published("JFailure", row, c, slot), holdsSpring(row, slot) ? 1.0 : 0.0, 1e-12)
                    << row << " " << slot << " " << c;
}

TEST_F(DocumentLink, SolidRunWithTheResultStreamWritesItsMeshFile) {
    ASSERT_TRUE(
        engine.Run("kelmor.GenBrick3D(1, 1, 1, 2, 2, 2, 1); kelmor.SetModel('linear');"
                   "kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0); dyna.Set('Msr_Out 1'); dyna.Solve(5);"));
    const auto rows = ReadRows(folder / "Result" / "StonevaMesh.dat");
    // The 2 by 2 by 2 brick has 3 x 3 x 3 = 27 nodes and 8 elements, so the file holds a line with
    // the two counts, 27 node lines and 8 element lines.
    ASSERT_EQ(rows.size(), 1u + 27u + 8u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"27", "8"}));
    for (std::size_t i = 1; i <= 27; ++i) EXPECT_EQ(rows[i].size(), 4u) << i;
    // Element lines start at index 28, after the count line and the 27 node lines.
    for (std::size_t i = 28; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 10u) << i;
        EXPECT_EQ(rows[i][9], "1");  // the group
    }
    EXPECT_TRUE(fs::exists(folder / "Result" / "StonevaResult.msr"));
}

// A block moved after the results were published keeps its published mesh, so the shift of its
// nodes is published as their display offset; so is a moved particle's. Both orders of two moves
// and a solve between them give the same offset.
TEST_F(DocumentLink, ShiftsMadeAfterPublicationArePublishedAsTheDisplayOffset) {
    // Without gravity or load the block stays at rest during the solve, so any offset seen later
    // comes from the moves alone.
    ASSERT_TRUE(
        engine.Run("kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1); kelmor.SetModel('linear');"
                   "kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0); dyna.Set('Gravity 0 0 0'); dyna.Solve(5);"));
    // The first component of the offset, in host row 0, for one node slot.
    auto rux = [&](int slot) { return Published("RDispShow", 0, 0, slot); };
    for (int s = 0; s < 8; ++s) EXPECT_EQ(rux(s), 0.0) << s;
    // Each order adds 5 - 2 = 3 to the same block, which is not rebuilt between them, so the
    // offset is 3 after the first pass and 6 after the second.
    for (const char* order :
         {"kelmor.MoveGrid([5, 0, 0], 1, 1); dyna.Solve(5); kelmor.MoveGrid([-2, 0, 0], 1, 1);",
          "kelmor.MoveGrid([-2, 0, 0], 1, 1); dyna.Solve(5); kelmor.MoveGrid([5, 0, 0], 1, 1);"}) {
        ASSERT_TRUE(engine.Run(order));
        // The last move is not followed by a solve, so this step is needed to publish it; without
        // it the newest snapshot would still show the earlier offset.
        ASSERT_TRUE(engine.Run("dyna.PutStep();"));
        // The host mesh keeps the position published first, so the node's new place must be that
        // position plus the stored shift. The values are small whole numbers, which doubles hold
        // exactly, so they can be compared for equality.
        EXPECT_EQ(Node_Vector[0]->Coord0[0], Node_Vector[0]->NodeVec5[0] + HostNode(0)[0]) << order;
        for (int s = 0; s < 8; ++s) {
            EXPECT_DOUBLE_EQ(rux(s), Node_Vector[0]->NodeVec5[0]) << order << " slot " << s;
        }
    }
    EXPECT_DOUBLE_EQ(rux(0), 6.0) << "both orders: 3 and 3 more";
}

TEST_F(DocumentLink, AParticleMovedAfterPublicationIsPublishedAtItsNewPlace) {
    // Group 2 alone is moved, by 0.5 along x, and PutStep runs after the move in the same script,
    // so the snapshot read below already holds the shift.
    ASSERT_TRUE(engine.Run(
        "sabulo.SingleCreate(1, 2, 0.4, 0, 0, 0); sabulo.SingleCreate(2, 2, 0.4, 1, 0, 0);"
        "sabulo.SetMat(2500, 1e8, 0.25, 0, 0, 0, 0, 0); sabulo.SetModel('linear');"
        "dyna.Set('Gravity 0 0 0'); dyna.Solve(5); sabulo.MoveByGroup(0.5, 0, 0, 2, 2); dyna.PutStep();"));
    // One host row of up to eight particles: slot 1 is the second particle.
    EXPECT_DOUBLE_EQ(Published("RDispShow", 0, 0, 1), 0.5);
    // The first particle is in group 1 and shares the row with the moved one, so its zero shows
    // that the offset is kept for each slot and not for the row.
    EXPECT_DOUBLE_EQ(Published("RDispShow", 0, 0, 0), 0.0);
}

}  // namespace
