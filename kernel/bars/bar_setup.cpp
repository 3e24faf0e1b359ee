// Bar creation between two points and along a direction, the set-up of every new bar (nodes,
// frames, zero state, host elements, weights, lining elements) and the junctions of imported
// bars.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "kernel/bars/bar_contact.h"
#include "kernel/bars/bar_host.h"
#include "kernel/bars/bars.h"
#include "kernel/bars/links.h"
#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"
#include "platform/numbers.h"

// Turns a creation request into a ready bar: the type word and segment count are checked, the end
// points fixed, the record appended to BarList, and Bar_Setup_After_Create then fills in nodes,
// frames and zero state by position. Host elements, weights and lining elements are sought during
// that set-up if element coupling is on and block elements exist; otherwise HostsSought stays 0
// and Bar_Embed_Late_Bars can do the search later. Junctions are written separately and need the
// bars and nodes they name to be in BarList already. Clearing drops the records together with the
// search data built over them.
std::vector<BarElement> BarList;
int32_t BarCount = 0;
int32_t BarCountBefore = 0;
bool Bar_Host_Changed = true;

namespace {

// A word's position plus one is its BarTypeCode, so the order must follow the enum; in the model
// table below the position itself is the code.
const char* const kTypeWords[] = {"blot", "cable", "pile", "BlastHole1", "BlastHole2"};
const char* const kModelWords[] = {"none", "linear", "failure"};

// The loop ends at the shorter word's terminator and the last comparison then demands that both
// have ended, so "pile" and "piles" differ. The casts matter because tolower is undefined for
// negative char values other than EOF.
bool Same_No_Case(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

// Appends a bar of n segments from first to last with the given type and sets it up.
int Create_Bar(int32_t type, const double first[3], const double last[3], int32_t n) {
    BarElement bar;
    bar.Model = BarModel_Linear;
    bar.Type = type;
    for (int j = 0; j < 3; ++j) {
        bar.FirstCoord[j] = first[j];
        bar.LastCoord[j] = last[j];
    }
    bar.TotalSeg = n;
    bar.TotalNode = n + 1;
    bar.Group = 1;
    const int32_t i = static_cast<int32_t>(BarList.size());
    // Both arrays are sized before the bar is appended, so running out of memory while sizing them
    // leaves BarList and the counts as they were.
    try {
        bar.Segments.resize(static_cast<std::size_t>(n));
        bar.Nodes.resize(static_cast<std::size_t>(n) + 1);
        BarList.push_back(std::move(bar));
    } catch (const std::bad_alloc&) {
        Kernel_MessageBox(
            tovrix::FormatC(Kernel_Tr("Error!\nThe bar segment number %d is too large, out of memory!\n",
                                      "错误!\n杆件的分段数%d过大，内存不足!\n"),
                            n));
        return -1;
    }
    // Set-up reaches the record through its position in BarList, so it has to follow the append.
    // The hook comes last and runs on a bar that is already set up and counted.
    BarCountBefore = BarCount;
    BarCount = i + 1;
    Bar_Setup_After_Create(i);
    kelmor::Call_Hook<kelmor::Hook::Append_Bars_To_Host>();
    return 0;
}

// Gives 0 after a message for a bad word or a bad count, which the two creation functions turn
// into -1. The word must match in case here.
int32_t Checked_Type(const char* type, int32_t n) {
    const int32_t code = Bar_Type_Code(type, false);
    if (code == 0) {
        Kernel_MessageBox(tovrix::FormatC(
            Kernel_Tr("Error!\nThe bar types are: blot, cable, pile, BlastHole1, BlastHole2; now it is %s\n",
                      "错误!\n杆件类型包括：blot、cable、pile、BlastHole1、BlastHole2，现在写成了%s\n"),
            type));
        return 0;
    }
    if (n < 1) {
        Kernel_MessageBox(tovrix::FormatC(
            Kernel_Tr("Error!\nThe bar segment number should be greater than or equal to 1, now it is %d\n",
                      "错误!\n杆件的分段数应该大于等于1，现在的值为%d\n"),
            n));
        return 0;
    }
    return code;
}

}  // namespace

// The pointers refer to string literals, so they outlive the returned vector.
std::vector<const char*> Bar_Type_Words() {
    return {std::begin(kTypeWords), std::end(kTypeWords)};
}

std::vector<const char*> Bar_Model_Words() {
    return {std::begin(kModelWords), std::end(kModelWords)};
}

// A null or unknown word gives 0, a value that no BarTypeCode uses.
int32_t Bar_Type_Code(const char* word, bool ignoreCase) {
    if (!word) return 0;
    for (int32_t k = 0; k < 5; ++k)
        if (ignoreCase ? Same_No_Case(word, kTypeWords[k]) : std::strcmp(word, kTypeWords[k]) == 0)
            return k + 1;
    return 0;
}

// A miss is -1 here, because 0 is already the valid code of "none".
int32_t Bar_Model_Code(const char* word) {
    if (!word) return -1;
    for (int32_t k = 0; k < 3; ++k)
        if (std::strcmp(word, kModelWords[k]) == 0) return k;
    return -1;
}

extern "C" int AnchorCreatByTwoCoords(const char* type, const double first[3], const double last[3],
                                      int segments) {
    const int32_t code = Checked_Type(type, segments);
    if (code == 0) return -1;
    if (Distance3(first, last) <= 0.0) {
        Kernel_MessageBox(Kernel_Tr("Error!\nThe two end points of the bar coincide; the bar length is 0!\n",
                                    "错误!\n杆件的两个端点重合，杆件长度为0!\n"));
        return -1;
    }
    return Create_Bar(code, first, last, segments);
}

extern "C" int AnchorCreatByDir(const char* type, const double origin[3], const double dir[3], double length,
                                int segments) {
    const int32_t code = Checked_Type(type, segments);
    if (code == 0) return -1;
    const double norm = std::sqrt(Dot3(dir, dir));
    // The negated comparisons refuse NaN along with zero. A negative length is accepted and lays
    // the bar against dir.
    if (!(norm > 0.0) || !(std::fabs(length) > 0.0)) {
        Kernel_MessageBox(Kernel_Tr("Error!\nThe direction or the length of the bar is 0!\n",
                                    "错误!\n杆件的方向或长度为0!\n"));
        return -1;
    }
    double last[3];
    // Dividing by norm frees callers from passing a unit vector: dir (0, 0, 2) with length 6 ends
    // 6 along z from the origin, not 12.
    for (int j = 0; j < 3; ++j) last[j] = origin[j] + length * dir[j] / norm;
    return Create_Bar(code, origin, last, segments);
}

namespace {

// The host elements of a bar's nodes, their weights and the elements of its hole.
void Bar_Seek_Hosts(int32_t i) {
    // Hosts are bound before the weights are worked out, since a node's weights belong to its host
    // element.
    Bar_Bind_Nodes_To_Elements(i);
    Bar_Node_Element_Weights(i);
    Bar_Find_Hole_Elements(i);
    // Set even if no host was found, so Bar_Embed_Late_Bars does not search for this bar again.
    BarList[static_cast<std::size_t>(i)].HostsSought = 1;
}

}  // namespace

void Bar_Setup_After_Create(int32_t i) {
    BarElement& bar = BarList[static_cast<std::size_t>(i)];
    bar.BarID = i + 1;
    bar.SourceWarned = 0;
    const int32_t n = bar.TotalSeg;
    // Leaves before the divisions by n below; such a bar gets its BarID but no geometry.
    if (n < 1) return;
    double d[3];
    for (int j = 0; j < 3; ++j) d[j] = bar.FirstCoord[j] - bar.LastCoord[j];
    const double L = Distance3(bar.FirstCoord, bar.LastCoord);
    for (int32_t k = 0; k < bar.TotalNode; ++k) {
        BarNode& node = bar.Nodes[static_cast<std::size_t>(k)];
        node.Mass = node.VMass = 0.0;
        // d points from the last point to the first, hence the minus. From z = 10 to z = 4 with n
        // = 3, d is 6 and the nodes fall at 10, 8, 6 and 4.
        for (int j = 0; j < 3; ++j) node.Coord[j] = node.Coord0[j] = bar.FirstCoord[j] - k * d[j] / n;
    }
    double frame[9];
    {
        double axis[3] = {d[0], d[1], d[2]};
        Make_Local_Frame(axis, frame);
    }
    // The bar is straight and evenly divided, so one length and one frame serve all its segments.
    for (BarSegment& seg : bar.Segments) {
        seg.Length = L / n;
        std::memcpy(seg.LocalDir, frame, sizeof frame);
    }
    for (BarNode& node : bar.Nodes) {
        node.GroutFailType = 0;
        for (int j = 0; j < 3; ++j) {
            node.Acceleration[j] = node.Velocity[j] = node.Displace[j] = node.DeltDisp[j] = 0.0;
            node.InternalForce[j] = node.AppliedForce[j] = node.FixedVel[j] = node.GrLocalForce[j] = 0.0;
            node.FixedRotaVel[j] = node.InternalMoment[j] = node.AppliedMoment[j] = 0.0;
            node.DeltRotaDisp[j] = node.RotaDisp[j] = node.RotaAcc[j] = node.RotaVel[j] = 0.0;
            node.IfApplyForce[j] = node.IfFixVel[j] = node.IfFixRotaVel[j] = node.IfApplyMoment[j] = 0;
            node.UnbalancedForce[j] = 0.0;
        }
        node.RelaElem = -1;
        // Must be zero before the host search below, because Bar_Bind_Nodes_To_Elements passes
        // over pre-tensioned nodes.
        node.PreTension = 0.0;
        node.HoleExpansion = node.HoleExpansion0 = 0.0;
        for (double& r : node.ElemRatio) r = 0.0;
    }
    for (BarSegment& seg : bar.Segments) {
        seg.FailType = 0;
        for (int j = 0; j < 3; ++j)
            seg.SegForce[j] = seg.GlobalMoment[j] = seg.LocalForce[j] = seg.LocalMoment[j] =
                seg.PlasticStrain[j] = 0.0;
    }
    // Stays 0 if coupling is of another type or there are no block elements yet, which marks the
    // bar for Bar_Embed_Late_Bars.
    bar.HostsSought = 0;
    if (Bar_Couple_Type == 1 && Total_Block_Num > 0) {
        // One search for the hosts and their weights.
        const Bar_Setup_Batch batch;
        Bar_Seek_Hosts(i);
    }
    if (Bar_Couple_Type == 1 && !Balls.empty()) Bar_Bind_Nodes_To_Particles(i);
}

void Bar_Embed_Late_Bars() {
    if (Bar_Couple_Type != 1 || Total_Block_Num <= 0) return;
    const int32_t count = std::min(BarCount, static_cast<int32_t>(BarList.size()));
    auto late = [](const BarElement& bar) { return !bar.HostsSought && bar.TotalSeg >= 1; };
    // Leaves early when no bar is waiting, so that the search batch is not opened for nothing.
    if (count <= 0 || std::none_of(BarList.begin(), BarList.begin() + count, late)) return;
    const Bar_Setup_Batch batch;
    for (int32_t b = 0; b < count; ++b)
        if (late(BarList[static_cast<std::size_t>(b)])) Bar_Seek_Hosts(b);
}

// A node that carries pre-tension keeps the host it has; the others take the search result,
// replacing any earlier host.
void Bar_Bind_Nodes_To_Elements(int32_t i) {
    BarHostSearch& search = Bar_Setup_Search();
    for (BarNode& node : BarList[static_cast<std::size_t>(i)].Nodes)
        if (node.PreTension == 0.0) node.RelaElem = search.Find_Host(node.Coord, 1e-4);
}

void Bar_Node_Element_Weights(int32_t i) {
    BarHostSearch& search = Bar_Setup_Search();
    for (BarNode& node : BarList[static_cast<std::size_t>(i)].Nodes) search.Host_Weights(node);
}

void Bar_Find_Hole_Elements(int32_t i) {
    BarElement& bar = BarList[static_cast<std::size_t>(i)];
    if (bar.Type != Bar_BlastHole2) return;
    for (int32_t k = 0; k < bar.TotalSeg; ++k) {
        const double* p0 = bar.Nodes[static_cast<std::size_t>(k)].Coord;
        const double* p1 = bar.Nodes[static_cast<std::size_t>(k) + 1].Coord;
        const double s = Distance3(p0, p1);
        // Candidate elements are looked up around the segment's midpoint, then compared with both
        // of its end nodes.
        const double mid[3] = {(p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2, (p0[2] + p1[2]) / 2};
        BarSegment& seg = bar.Segments[static_cast<std::size_t>(k)];
        Bar_For_Grid_Elements(mid, [&](BlockElement* e) {
            if (e->IfUsed != 1 || e->Model == 0) return false;
            // Keeps an element from being recorded twice for one segment if it is offered again or
            // the search is repeated.
            for (const BarHoleElem& h : seg.HoleElems)
                if (h.Elem == e->Id - 1) return false;
            auto near = [&](const double* q) { return Distance3(q, p0) < 1e-4 || Distance3(q, p1) < 1e-4; };
            for (int32_t f = 0; f < e->TotalFace; ++f) {
                const ElemFace& face = e->Faces[f];
                for (int32_t v = 0; v < face.NodeCount; ++v) {
                    // The modulo closes the face outline: in a four-node face the last edge runs
                    // from node 3 back to node 0.
                    const int32_t a = face.Nodes[v], b = face.Nodes[(v + 1) % face.NodeCount];
                    const double* pa = e->Nodes[a]->Coord();
                    const double* pb = e->Nodes[b]->Coord();
                    // The ends may match in either order. Comparing lengths as well rules out an
                    // edge with both ends near the same node: for s = 2 its length of about 0
                    // differs by far more than 1e-4.
                    if (std::fabs(s - Distance3(pa, pb)) < 1e-4 && near(pa) && near(pb)) {
                        seg.HoleElems.push_back({e->Id - 1, a, b});
                        return false;
                    }
                }
            }
            return false;
        });
    }
}

// bars[m] and nodes[m] run in parallel and describe one shared point. Each pair is entered on both
// sides, so three nodes at a point get two junctions each. Repeats are not filtered, and the step
// adds forces once per entry, so a pair must be given only once.
int Bar_Connect_Shared_Nodes(const std::vector<std::vector<int32_t>>& bars,
                             const std::vector<std::vector<int32_t>>& nodes) {
    for (std::size_t m = 0; m < bars.size(); ++m) {
        const std::vector<int32_t>& b = bars[m];
        const std::vector<int32_t>& n = nodes[m];
        for (std::size_t j = 0; j < b.size(); ++j)
            for (std::size_t k = j + 1; k < b.size(); ++k) {
                BarList[static_cast<std::size_t>(b[j])]
                    .Nodes[static_cast<std::size_t>(n[j])]
                    .JunctionNodes.push_back({b[k], n[k]});
                BarList[static_cast<std::size_t>(b[k])]
                    .Nodes[static_cast<std::size_t>(n[k])]
                    .JunctionNodes.push_back({b[j], n[j]});
            }
    }
    return 0;
}

// BarCount is left alone here; the step's loops are also bounded by the list size, so they find
// nothing to do. Bar_Reset_To_Load zeroes the counts as well.
void Bar_Clear_Vector() {
    BarList.clear();
    BarList.shrink_to_fit();
    Bar_Forget_Node_Index();
    Bar_Forget_Host_Search();
    Bar_Host_Changed = true;
    Bar_CellGrid_Clear();
    Link_Clear();
}

void Bar_Reset_To_Load() {
    Bar_Clear_Vector();
    BarCount = BarCountBefore = 0;
    BarUnbalanceRatio = 0.0;
}
