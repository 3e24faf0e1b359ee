// The fracture-seepage model object: its lifecycle slots (clear-all, state dump, time-step term,
// cycle step, record counts), the grid topology, the values by name and the nearest ids.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/dump_fields.h"
#include "kernel/core/geometry_tests.h"
#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/state_dump.h"
#include "kernel/core/vector_math.h"
#include "kernel/seepage/frac_seepage.h"
#include "platform/numbers.h"

namespace {
// Constant-initialised, so that the settings table may write its keyword fields while the
// library loads, whatever the order of the files.
constinit FracSeepageModel g_model{};
}  // namespace

// Refers to the settings part of g_model itself, so a keyword written through this name is seen at
// once by the model's methods.
FracSeepageSettings& FracSeepage_Settings = g_model;

FracSeepageModel& Frac_Model() {
    return g_model;
}

// Resolves a stored reference only while the block list still holds the same pointer at the same
// index. The stored pointer is compared and not dereferenced, so a reference that has outlived its
// block yields null.
BlockElement* FracSeepageModel::Block_Of(const BlockElemRef& ref) {
    if (ref.Elem == nullptr || ref.Index < 0 || static_cast<std::size_t>(ref.Index) >= Elem_Vector.size())
        return nullptr;
    return Elem_Vector[static_cast<std::size_t>(ref.Index)] == ref.Elem ? ref.Elem : nullptr;
}

// Swapping with empty temporaries gives the memory back, whereas clear() would keep the capacity.
// BlockNodeCoords and the settings are left alone.
void FracSeepageModel::ClearNetwork() {
    std::vector<FracSeepageNode>().swap(Nodes);
    std::vector<FracSeepageElem>().swap(Elems);
    std::vector<FluidDynaBound>().swap(DynaBoundList);
    std::vector<FracSeepagePipe>().swap(Pipes);
    std::vector<std::vector<int32_t>>().swap(IndiCracks);
    std::vector<LvRongSection>().swap(LvRongSections);
    std::vector<FracSeepageJetProp>().swap(JetProps);
    std::vector<FracSeepageJetBoreHoleProp>().swap(JetBoreHoleProps);
}

// Plain mean of the apertures of the adjoining elements, not weighted by their size; a node
// without elements gives 0 rather than dividing by zero.
double FracSeepageModel::Node_Width(const FracSeepageNode& n) const {
    if (n.NeighborElemID.empty()) return 0.0;
    double w = 0.0;
    for (int32_t e : n.NeighborElemID) w += Elems[static_cast<std::size_t>(e)].CWidth;
    return w / static_cast<double>(n.NeighborElemID.size());
}

// The same mean over CWidthLast, so that it can be set against Node_Width for the change in
// aperture.
double FracSeepageModel::Node_Width_Last(const FracSeepageNode& n) const {
    if (n.NeighborElemID.empty()) return 0.0;
    double w = 0.0;
    for (int32_t e : n.NeighborElemID) w += Elems[static_cast<std::size_t>(e)].CWidthLast;
    return w / static_cast<double>(n.NeighborElemID.size());
}

// ---- Topology ----

namespace {

void Unit_From(const double* from, const double* to, double* out) {
    for (int i = 0; i < 3; ++i) out[i] = to[i] - from[i];
    Normalize3(out);
}

}  // namespace

// Derives all geometry and connections from NodeID and Coord. NeighborElemID and NodeVolume are
// added to without being cleared, so the method expects freshly loaded nodes and elements; a
// second run on the same grid would double them.
int FracSeepageModel::BuildGridTopology() {
    for (std::size_t e = 0; e < Elems.size(); ++e) {
        FracSeepageElem& el = Elems[e];
        const std::size_t n = el.NodeID.size();
        for (double& c : el.Centroid) c = 0.0;
        for (int32_t id : el.NodeID) {
            FracSeepageNode& node = Nodes[static_cast<std::size_t>(id)];
            node.NeighborElemID.push_back(static_cast<int32_t>(e));
            for (int i = 0; i < 3; ++i) el.Centroid[i] += node.Coord[i] / static_cast<double>(n);
        }
        auto P = [&](std::size_t j) { return Nodes[static_cast<std::size_t>(el.NodeID[j])].Coord; };
        double a = 0.0, b = 0.0;
        // Volume is a length for a two-node element and an area for three or four nodes. The
        // quadrilateral is summed over the triangles on either side of its diagonal 0-2.
        if (n == 2)
            el.Volume = Distance3(P(0), P(1));
        else if (n == 3)
            el.Volume = Triangle_Area(P(0), P(1), P(2), &a);
        else if (n == 4)
            el.Volume = Triangle_Area(P(0), P(1), P(2), &a) + Triangle_Area(P(2), P(3), P(0), &b);
        // Each node gets an equal share: a quadrilateral of area 2 adds 0.5 to each of its four
        // nodes.
        for (int32_t id : el.NodeID)
            Nodes[static_cast<std::size_t>(id)].NodeVolume += el.Volume / static_cast<double>(n);
        el.SubTriangles.clear();
        // A line element has no edges in a plane: slot 0 holds its unit direction from node 0 to
        // node 1, and it gets no sub-triangles.
        if (n == 2) {
            Unit_From(P(0), P(1), el.EdgeNormal[0]);
            continue;
        }
        double u0[3], u1[3], plane[3];
        Unit_From(el.Centroid, P(0), u0);
        Unit_From(el.Centroid, P(1), u1);
        // The plane normal comes from the directions to the first two nodes, so its sense follows
        // the node order. The outward test below makes the edge normals independent of that sense.
        Cross3(u0, u1, plane);
        Normalize3(plane);
        for (std::size_t k = 0; k < n; ++k) {
            const double* v = P(k);
            const double* w = P((k + 1) % n);
            double t[3], c[3], toW[3];
            Unit_From(v, w, t);
            Cross3(t, plane, c);
            Normalize3(c);
            Unit_From(el.Centroid, w, toW);
            // Points the normal away from the centroid. On the unit square, edge 0 from (0,0) to
            // (1,0) has t = (1,0,0) and plane (0,0,1), so c = (0,-1,0); its product with toW is
            // positive and the sign stays.
            const double s = Dot3(c, toW) > 0.0 ? 1.0 : -1.0;
            for (int i = 0; i < 3; ++i) el.EdgeNormal[k][i] = s * c[i];
        }
        if (n == 3) {
            FracSeepageSubTri t;
            for (int s = 0; s < 3; ++s) {
                t.Corner[s] = s;
                std::memcpy(t.Normal[s], el.EdgeNormal[s], sizeof t.Normal[s]);
            }
            t.Area = el.Volume;
            el.SubTriangles.push_back(t);
            continue;
        }
        // Two overlapping splits, one along diagonal 0-2 and one along 1-3, so neither diagonal is
        // favoured. On a flat convex element the four areas add up to twice Volume.
        static constexpr int Corners[4][3] = {{0, 1, 2}, {2, 3, 0}, {1, 2, 3}, {3, 0, 1}};
        for (const auto& c : Corners) {
            FracSeepageSubTri t;
            for (int s = 0; s < 3; ++s) t.Corner[s] = c[s];
            Triangle_Area(P(static_cast<std::size_t>(c[0])), P(static_cast<std::size_t>(c[1])),
                          P(static_cast<std::size_t>(c[2])), &t.Area);
            // In each row the first two sides, c[0]-c[1] and c[1]-c[2], are edges c[0] and c[1] of
            // the quadrilateral, so their normals can be copied. The third side is a diagonal and
            // needs its own.
            std::memcpy(t.Normal[0], el.EdgeNormal[c[0]], sizeof t.Normal[0]);
            std::memcpy(t.Normal[1], el.EdgeNormal[c[1]], sizeof t.Normal[1]);
            double o[3], tv[3], d[3];
            Cross3(t.Normal[0], t.Normal[1], o);
            Normalize3(o);
            Unit_From(P(static_cast<std::size_t>(c[2])), P(static_cast<std::size_t>(c[0])), tv);
            Cross3(tv, o, d);
            Normalize3(d);
            // The sign sets the diagonal's normal against Normal[0]. For corners 0, 1, 2 of the
            // unit square, d is (-0.707, 0.707, 0) and its product with (0,-1,0) is negative, so d
            // is kept and points away from corner 1.
            const double s = Dot3(d, t.Normal[0]) < 0.0 ? 1.0 : -1.0;
            for (int i = 0; i < 3; ++i) t.Normal[2][i] = s * d[i];
            el.SubTriangles.push_back(t);
        }
    }
    // Must follow the loop, since it reads the NeighborElemID lists of all nodes; the crack search
    // in turn walks the FaceNeiID lists it fills.
    BuildFaceNeighbors();
    BuildIndiCracks();
    return 0;
}

// Lists the elements across each side. The entries are appended without clearing, so FaceNeiID has
// to be empty on entry.
int FracSeepageModel::BuildFaceNeighbors() {
    for (std::size_t i = 0; i < Elems.size(); ++i) {
        FracSeepageElem& el = Elems[i];
        const std::size_t n = el.NodeID.size();
        // The sides of a line element are its two end nodes, so any other element touching that
        // node counts as a neighbour.
        if (n == 2) {
            for (std::size_t d = 0; d < 2; ++d)
                for (int32_t o : Nodes[static_cast<std::size_t>(el.NodeID[d])].NeighborElemID)
                    if (o != static_cast<int32_t>(i)) el.FaceNeiID[d].push_back(o);
            continue;
        }
        for (std::size_t d = 0; d < n && d < 4; ++d) {
            const int32_t h = el.NodeID[d];
            // Side d runs from node d to the next one, wrapping at the end, and a neighbour must
            // hold both nodes. Sharing a single corner is not enough, while several elements may
            // share one edge where fractures meet.
            const int32_t g = el.NodeID[(d + 1) % n];
            for (int32_t o : Nodes[static_cast<std::size_t>(h)].NeighborElemID) {
                if (o == static_cast<int32_t>(i)) continue;
                const auto& ids = Elems[static_cast<std::size_t>(o)].NodeID;
                if (std::find(ids.begin(), ids.end(), g) != ids.end()) el.FaceNeiID[d].push_back(o);
            }
        }
    }
    return 0;
}

// Groups the elements into connected cracks by flooding across FaceNeiID. Each element ends up in
// exactly one list, and IndiCrackID is the index of that list.
int FracSeepageModel::BuildIndiCracks() {
    IndiCracks.clear();
    std::vector<char> visited(Elems.size(), 0);
    for (std::size_t c = 0; c < Elems.size(); ++c) {
        if (visited[c]) continue;
        const int32_t crack = static_cast<int32_t>(IndiCracks.size());
        std::vector<int32_t> members{static_cast<int32_t>(c)};
        visited[c] = 1;
        // The member list is also the work queue, growing while it is walked. It is read by index
        // because push_back may move its storage.
        for (std::size_t m = 0; m < members.size(); ++m) {
            const FracSeepageElem& el = Elems[static_cast<std::size_t>(members[m])];
            const std::size_t sides = std::min<std::size_t>(el.NodeID.size(), 4);
            for (std::size_t d = 0; d < sides; ++d)
                for (int32_t o : el.FaceNeiID[d])
                    if (!visited[static_cast<std::size_t>(o)]) {
                        // Marked when queued, not when processed, so an element reached from two
                        // sides enters the list once.
                        visited[static_cast<std::size_t>(o)] = 1;
                        members.push_back(o);
                    }
        }
        for (int32_t m : members) Elems[static_cast<std::size_t>(m)].IndiCrackID = crack;
        IndiCracks.push_back(std::move(members));
    }
    return 0;
}

// Installs a new grid. ClearNetwork also drops pipes, jet sets, bore holes and test sections,
// which hold ids of the old grid, so they have to be set again afterwards. The host is told last,
// when the topology is complete.
void Frac_Replace_Grid(std::vector<FracSeepageNode> nodes, std::vector<FracSeepageElem> elems) {
    FracSeepageModel& m = Frac_Model();
    m.ClearNetwork();
    m.StaleReported = false;
    m.Nodes = std::move(nodes);
    m.Elems = std::move(elems);
    m.BuildGridTopology();
    kelmor::Call_Hook<kelmor::Hook::Set_Mesh_To_Host>();
}

// ---- Lifecycle ----

namespace {

// Empties the network but leaves the keyword settings as they are; Clear_Model adds the reset of
// those.
void Reset_Model() {
    g_model.ClearNetwork();
    std::vector<std::vector<double>>().swap(g_model.BlockNodeCoords);
    g_model.SeepageError = 1.0;
}

void Clear_Model() {
    Reset_Model();
    Reset_Settings_Owned_By(SettingsOwner::FracSeepage);
}

uint64_t Elem_Count() {
    return g_model.Elems.size();
}
uint64_t Node_Count() {
    return g_model.Nodes.size();
}

// Shared by the cycle step and the time-step term, so an idle or empty network does not restrict
// the step either.
bool Step_Condition() {
    return g_model.Config_FracSeepage && g_model.FracSeepage_Cal && !g_model.Elems.empty();
}

void Cal_Step() {
    g_model.CalStep();
}

// 0.25 d^2 / (FBulk KCoeff) over the used elements, d the element size.
double Time_Step_Term(double step) {
    // The incoming step is passed on unchanged when this module sets no limit; otherwise it can
    // only become smaller.
    if (!Step_Condition() || g_model.FS_Seepage_Mode == 3) return step;
    for (const FracSeepageElem& e : g_model.Elems) {
        if (!e.IfUsed || e.NodeID.empty()) continue;
        // A quadrilateral conducts through both pairs of its triangles: the step of a triangle
        // of half its area keeps the margin of line and triangle elements.
        const double d = e.NodeID.size() == 2   ? e.Volume
                         : e.NodeID.size() == 4 ? std::sqrt(e.Volume / 2.0)
                                                : std::sqrt(e.Volume);
        // A quadrilateral of area 2 has d = 1; with k = 1000 the limit is 0.25 / 1000 = 2.5e-4.
        // Elements with zero k or size are left out, which avoids a division by zero.
        const double k = e.FBulk * e.KCoeff;
        if (k > 0.0 && d > 0.0) step = std::min(step, 0.25 * d * d / k);
    }
    return step;
}

// These sizes must match Model_Fields: a node has five scalars and a vector, a flag byte and two
// more scalars, 81 bytes; an element has three scalars, a vector and a flag byte, 49 bytes. A
// field added there has to be counted here.
constexpr uint64_t Node_Bytes = 8 * 8 + 1 + 8 * 2;
constexpr uint64_t Elem_Bytes = 8 * 6 + 1;

// One field list serves both directions, so Save and Restore cannot differ in order. Changing the
// order or the fields changes the dump layout.
template <class IO, class Model>
void Model_Fields(IO& io, Model& model) {
    for (auto& n : model.Nodes) {
        io.F64(n.Discharge);
        io.F64(n.Sat);
        io.F64(n.DeltaFracP);
        io.F64(n.DeltaSat);
        io.F64(n.FracP);
        io.Vec3(n.FVelocity);
        io.Flag8(n.IfFixPP);
        io.F64(n.FixedPP);
        io.F64(n.FluidContent);
    }
    for (auto& e : model.Elems) {
        io.F64(e.KCoeff);
        io.F64(e.CWidth);
        io.F64(e.DynaVisc);
        io.Vec3(e.FVelocity);
        io.Flag8(e.IfUsed);
    }
}

// No counts are written and an empty network writes nothing, so a dump can be read back only into
// a model with the same numbers of nodes and elements.
int Save(kelmor::StateWriter& w) {
    if (g_model.Elems.empty()) return 0;
    kelmor::Dump_Out io{w};
    Model_Fields(io, std::as_const(g_model));
    return 0;
}

int Restore(kelmor::StateReader& r) {
    if (g_model.Elems.empty()) return 0;
    // The size of the whole block is asked for before the first field is overwritten.
    if (!r.Need(g_model.Nodes.size() * Node_Bytes + g_model.Elems.size() * Elem_Bytes, "fracture seepage"))
        return -1;
    kelmor::Dump_In io{r};
    Model_Fields(io, g_model);
    return r.Failed() ? -1 : 0;
}

// Numbers outside the list are ignored without a message. An unused element drops out of the
// time-step limit and of the convection pass.
void Set_Face_Element_Used(int32_t no, bool used) {
    if (no < 0 || static_cast<std::size_t>(no) >= g_model.Elems.size()) return;
    g_model.Elems[static_cast<std::size_t>(no)].IfUsed = used;
}

}  // namespace

// Registers the module's entry points; other modules reach the network's counts and its used flags
// through the hooks.
KELMOR_MODULE(frac_seepage) {
    modules.AddLoadReset("frac_seepage", &Reset_Model);
    modules.SetClearStep(kelmor::ClearSlot::FracSeepage, &Clear_Model);
    modules.SetCycleStep(kelmor::CycleSlot::FracSeepage, &Cal_Step, &Step_Condition);
    modules.SetDumpBlock(kelmor::DumpSlot::FracSeepage, &Save, &Restore);
    modules.SetTimeStepTerm(kelmor::TimeStepSlot::FracSeepage, &Time_Step_Term);
    modules.SetHook<kelmor::Hook::FracSeepage_Elem_Count>(&Elem_Count);
    modules.SetHook<kelmor::Hook::FracSeepage_Node_Count>(&Node_Count);
    modules.SetHook<kelmor::Hook::FracSeepage_Set_Face_Element_Used>(&Set_Face_Element_Used);
}
