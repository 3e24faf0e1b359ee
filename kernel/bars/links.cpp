// Link elements: creation, properties, values by name, the step, the state-dump block and the
// text commands.
#include "kernel/bars/links.h"

#include <omp.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/node_step_sums.h"
#include "kernel/core/accepted_names.h"
#include "kernel/core/host_output.h"
#include "kernel/core/mix64.h"
#include "kernel/core/modules.h"
#include "kernel/core/parallel_failure.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/state_dump.h"
#include "kernel/core/team_size.h"
#include "kernel/core/value_lists.h"
#include "kernel/core/value_names.h"
#include "kernel/core/value_ranges.h"
#include "kernel/core/vector_math.h"
#include "platform/numbers.h"

LinkModel Link_Model;

namespace {

// Little-endian fields of the stored record.
template <class T>
void Put(unsigned char* out, std::size_t offset, T v) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    for (std::size_t i = 0; i < sizeof(T); ++i) out[offset + i] = bytes[i];
}

template <class T>
T Get(const unsigned char* in, std::size_t offset) {
    T v;
    std::memcpy(&v, in + offset, sizeof(T));
    return v;
}

static_assert(std::endian::native == std::endian::little, "records are stored little-endian");

BlockNode* Node_At(uint64_t index) {
    return index < Node_Vector.size() ? Node_Vector[static_cast<std::size_t>(index)] : nullptr;
}

bool Node_Live(const BlockNode* n) {
    return n && n->NeighborElemCount() > 0;
}

bool Element_Live(const BlockElement* e) {
    return e->IfUsed == 1 && e->Model != 0;
}

bool Boundary_Face(const ElemFace& f) {
    return f.IfBroken || f.IfFree || (!f.NeighborElem && f.NeighborFace == -1) ||
           (f.NeighborElem && f.NeighborElem->Model == 0);
}

// Position of a node in Node_Vector (ids are 1-based positions).
uint64_t Index_Of(const BlockNode* n) {
    return static_cast<uint64_t>(n->Id) - 1;
}

void Set_Frame(LinkElement& link, const BlockNode* a, const BlockNode* b) {
    double n[3];
    for (int j = 0; j < 3; ++j) n[j] = (a->Coord()[j] - b->Coord()[j]) / link.Length;
    Make_Local_Frame(n, link.LocalDir);
}

// Appends a link from node a to node b; a pair of coincident nodes gets none, as it has no axis.
void Add_Link(const BlockNode* a, const BlockNode* b, int32_t group) {
    if (!a || !b || a == b) return;
    const uint64_t ia = Index_Of(a), ib = Index_Of(b);
    if (ia >= Node_Vector.size() || ib >= Node_Vector.size()) return;
    LinkElement link;
    link.Node1 = ia;
    link.Node2 = ib;
    link.Group = group;
    link.Length = Distance3(a->Coord(), b->Coord());
    if (!(link.Length > 0.0)) return;
    Set_Frame(link, a, b);
    Link_Model.Links.push_back(link);
}

// A 2-D face gives its side; a 3-D face is cut into triangles (0, 1, 2) and (2, 3, 0), each giving
// its three sides, so a quadrilateral gives its four sides and its diagonal 0-2 twice. An edge
// shared by several boundary faces gets a link from each of them.
void Links_Of_Face(const BlockElement* e, const ElemFace& f) {
    auto node = [&](int32_t k) { return e->Nodes[f.Nodes[k]]; };
    if (e->Is2D()) {
        if (f.NodeCount >= 2) Add_Link(node(0), node(1), e->Group);
        return;
    }
    auto triangle = [&](int32_t a, int32_t b, int32_t c) {
        Add_Link(node(a), node(b), e->Group);
        Add_Link(node(b), node(c), e->Group);
        Add_Link(node(c), node(a), e->Group);
    };
    if (f.NodeCount >= 3) triangle(0, 1, 2);
    if (f.NodeCount == 4) triangle(2, 3, 0);
}

template <class Select>
void Links_From_Boundary(Select select) {
    for (BlockElement* e : Elem_Vector) {
        if (!Element_Live(e)) continue;
        for (int32_t f = 0; f < e->TotalFace; ++f)
            if (Boundary_Face(e->Faces[f]) && select(e, e->Faces[f])) Links_Of_Face(e, e->Faces[f]);
    }
}

int Refuse_Id() {
    Kernel_MessageBox(
        Kernel_Tr("Error! The link element number is larger than the number of elements or smaller than 1!  "
                  "Please check!",
                  "错误! 当前Link单元号超出了单元总数或小于1!  请检查!"));
    return -1;
}

// The link vocabulary; GetLinkValue and SetLinkValue pass it first.
const values::Listed kLinkValues[] = {
    {"SectionArea", 1, true}, {"Length", 1, true},    {"Young", 1, true},    {"Shear", 1, true},
    {"Tension", 1, true},     {"LinkForce", 3, true}, {"LinkDisp", 3, true}, {"LocalDir", 9, true},
    {"Group", 1, true},       {"Model", 1, true},     {"FailType", 1, true}, {"NodeID1", 1, true},
    {"NodeID2", 1, true},
};

// The component rule: LocalDir 1..9, LinkForce and LinkDisp 1..3; others ignore it.
bool Component_Ok(const std::string& name, int comp) {
    const int n = name == "LocalDir" ? 9 : (name == "LinkForce" || name == "LinkDisp") ? 3 : 0;
    if (n == 0 || (comp >= 1 && comp <= n)) return true;
    Kernel_MessageBox(tovrix::FormatC(Kernel_Tr("Error! The ID of %s can only be 1 to %d, now it is %d!",
                                                "错误! %s对应的ID号只能为1至%d，现在为%d!"),
                                      name.c_str(), n, comp));
    return false;
}

double* Double_Field(LinkElement& l, const std::string& name, int comp) {
    if (name == "SectionArea") return &l.SectionArea;
    if (name == "Length") return &l.Length;
    if (name == "Young") return &l.Young;
    if (name == "Shear") return &l.Shear;
    if (name == "Tension") return &l.Tension;
    if (name == "LinkForce") return &l.LinkForce[comp - 1];
    if (name == "LinkDisp") return &l.LinkDisp[comp - 1];
    if (name == "LocalDir") return &l.LocalDir[comp - 1];
    return nullptr;
}

int32_t* Int_Field(LinkElement& l, const std::string& name) {
    if (name == "Group") return &l.Group;
    if (name == "Model") return &l.Model;
    if (name == "FailType") return &l.FailType;
    return nullptr;
}

// A link model a calculation knows: 0 or less (inactive), 1 (elastic), 2 (tension failure).
bool Link_Model_Usable(const char* name, double v) {
    return Check_Code_Range(name, v, std::numeric_limits<int32_t>::min(), 2,
                            {"0 or less (inactive), 1 (elastic) or 2 (tension failure)",
                             "为0或更小（不参与计算）、1（弹性）或2（受拉破坏）"});
}

// A link value a calculation can use; shows the refusal otherwise.
bool Link_Value_Usable(const std::string& n, double v) {
    if (n == "SectionArea" || n == "Length" || n == "Young")
        return Check_Value_Range(ValueRange::Positive, n.c_str(), v);
    if (n == "Shear" || n == "Tension") return Check_Value_Range(ValueRange::NonNegative, n.c_str(), v);
    if (n == "Model") return Link_Model_Usable(n.c_str(), v);
    return Check_Value_Range(ValueRange::Finite, n.c_str(), v);
}

void Links_Step() {
    Link_Model.CalStep();
}

bool Links_Step_Condition() {
    return If_Cal_Link == 1 && !Link_Model.Links.empty();
}

uint64_t Link_Count() {
    return Link_Model.Links.size();
}

bool Link_Host_Record(uint64_t i, uint64_t nodes[2], uint8_t* live, int32_t* group) {
    if (i >= Link_Model.Links.size()) return false;
    const LinkElement& l = Link_Model.Links[static_cast<std::size_t>(i)];
    nodes[0] = l.Node1;
    nodes[1] = l.Node2;
    *live = l.Model != 0 ? 1 : 0;
    *group = l.Group;
    return true;
}

int Save_Links(kelmor::StateWriter& out) {
    out.I64(static_cast<int64_t>(Link_Model.Links.size()));
    unsigned char record[Link_Record_Bytes];
    for (const LinkElement& l : Link_Model.Links) {
        Link_Record_Write(l, record);
        out.Bytes(record, sizeof record);
    }
    return 0;
}

int Restore_Links(kelmor::StateReader& in) {
    if (!in.Need(8, "the link count")) return -1;
    const int64_t count = in.I64();
    if (count < 0 || static_cast<uint64_t>(count) > in.Remaining() / Link_Record_Bytes)
        return in.Refuse("the link count does not fit the file");
    std::vector<LinkElement> links(static_cast<std::size_t>(count));
    unsigned char record[Link_Record_Bytes] = {};
    for (LinkElement& l : links) {
        in.Bytes(record, sizeof record);
        if (!in.Applying()) continue;
        Link_Record_Read(record, l);
        if (l.Node1 >= Node_Vector.size() || l.Node2 >= Node_Vector.size())
            return in.Refuse("a link names a node outside the model");
    }
    if (in.Applying()) Link_Model.Links = std::move(links);
    return 0;
}

// Link counts from which the step runs on the team: below, the ordered loop (about 30 ns a link)
// takes less than starting and joining a passive team.
constexpr long kLinkTeamMin = 32768;

// The link step's node sums on a team: each link's force is kept densely, and each node adds
// those of its links in link order (node 1 subtracts, node 2 adds), so the sums have the bits of
// the ordered loop on any thread count. The map of nodes to links is rebuilt when the key of
// the links' nodes changes; freed by Link_Clear.
struct Link_Sums {
    std::vector<uint8_t> Given;  // 1: the link's force was computed this step
    std::vector<double> Force;   // the links' forces, three each
    std::vector<int64_t> Nodes;  // indices in Node_Vector of the nodes with links
    std::vector<int64_t> Start;  // entries of Nodes[k]: [Start[k], Start[k + 1])
    std::vector<int64_t> Entry;  // 2 * link + 0 (its node 1) or 1 (its node 2), in link order
    uint64_t Key = 0;
    bool Built = false;

    // The map for the links as they are (Key and Built are the caller's to set).
    void Build(const LinkElement* links, long count);
};
Link_Sums Link_Node_Sums;

void Link_Sums::Build(const LinkElement* links, long count) {
    const std::size_t nodes = Node_Vector.size();
    std::vector<int64_t> first(nodes + 1, 0);  // counts, then the first entry of each node
    auto linked = [&](const LinkElement& l) { return Node_At(l.Node1) && Node_At(l.Node2); };
    for (long i = 0; i < count; ++i) {
        if (!linked(links[i])) continue;
        ++first[static_cast<std::size_t>(links[i].Node1) + 1];
        ++first[static_cast<std::size_t>(links[i].Node2) + 1];
    }
    Nodes.clear();
    Start.clear();
    for (std::size_t n = 0; n < nodes; ++n) {
        if (first[n + 1] > 0) {
            Nodes.push_back(static_cast<int64_t>(n));
            Start.push_back(first[n]);
        }
        first[n + 1] += first[n];
    }
    Start.push_back(first[nodes]);
    Entry.resize(static_cast<std::size_t>(first[nodes]));
    for (long i = 0; i < count; ++i) {
        if (!linked(links[i])) continue;
        Entry[static_cast<std::size_t>(first[static_cast<std::size_t>(links[i].Node1)]++)] = 2 * i;
        Entry[static_cast<std::size_t>(first[static_cast<std::size_t>(links[i].Node2)]++)] = 2 * i + 1;
    }
}

// The key term of link i between the nodes a and b (either may be null); the key of the links is
// the sum of their terms.
inline uint64_t Link_Key_Term(long i, const BlockNode* a, const BlockNode* b) {
    return Mix64((reinterpret_cast<uintptr_t>(a) * 0x9e3779b97f4a7c15ull) ^ reinterpret_cast<uintptr_t>(b) ^
                 (static_cast<uint64_t>(i) << 40));
}

// The key of the map: the links' key terms summed, with the link and node counts.
inline uint64_t Map_Key(uint64_t terms, long count) {
    return Mix64(terms ^ static_cast<uint64_t>(count) ^ (static_cast<uint64_t>(Node_Vector.size()) << 32));
}

}  // namespace

void Link_Clear() {
    Link_Model.Links.clear();
    Link_Model.Links.shrink_to_fit();
    Link_Node_Sums = Link_Sums{};
}

void Link_Record_Write(const LinkElement& l, unsigned char out[Link_Record_Bytes]) {
    std::memset(out, 0, Link_Record_Bytes);
    Put(out, 0, l.Node1);
    Put(out, 8, l.Node2);
    Put(out, 16, l.Group);
    Put(out, 20, l.Model);
    Put(out, 24, l.Young);
    Put(out, 32, l.Shear);
    for (int j = 0; j < 3; ++j) {
        Put(out, 40 + 8 * j, l.LinkForce[j]);
        Put(out, 64 + 8 * j, l.LinkDisp[j]);
    }
    Put(out, 88, l.Length);
    Put(out, 96, l.Tension);
    Put(out, 104, l.SectionArea);
    Put(out, 112, l.FailType);
    for (int j = 0; j < 9; ++j) Put(out, 120 + 8 * j, l.LocalDir[j]);
}

void Link_Record_Read(const unsigned char in[Link_Record_Bytes], LinkElement& l) {
    l.Node1 = Get<uint64_t>(in, 0);
    l.Node2 = Get<uint64_t>(in, 8);
    l.Group = Get<int32_t>(in, 16);
    l.Model = Get<int32_t>(in, 20);
    l.Young = Get<double>(in, 24);
    l.Shear = Get<double>(in, 32);
    for (int j = 0; j < 3; ++j) {
        l.LinkForce[j] = Get<double>(in, 40 + 8 * j);
        l.LinkDisp[j] = Get<double>(in, 64 + 8 * j);
    }
    l.Length = Get<double>(in, 88);
    l.Tension = Get<double>(in, 96);
    l.SectionArea = Get<double>(in, 104);
    l.FailType = Get<int32_t>(in, 112);
    for (int j = 0; j < 9; ++j) l.LocalDir[j] = Get<double>(in, 120 + 8 * j);
}

void LinkModel::UpdateGeometry() {
    const long count = static_cast<long>(Links.size());
    LinkElement* links = Links.data();
#pragma omp parallel for schedule(static) if (count >= kLinkTeamMin) num_threads(kelmor::Team_Most())
    for (long i = 0; i < count; ++i) {
        LinkElement& l = links[i];
        if (l.Model <= 0) continue;
        const BlockNode* a = Node_At(l.Node1);
        const BlockNode* b = Node_At(l.Node2);
        if (!a || !b) continue;
        const double length = Distance3(a->Coord(), b->Coord());
        if (!(length > 0.0)) continue;
        l.Length = length;
        Set_Frame(l, a, b);
    }
}

namespace {

// One link's force from its nodes' displacement increments, into LinkForce (a tension break
// zeroes it); false for a link the step skips: inactive, or a node outside the model.
inline bool Link_Force(LinkElement& l, const BlockNode* a, const BlockNode* b) {
    if (l.Model <= 0 || !a || !b || !(l.Length > 0.0)) return false;
    const double kn = l.SectionArea * l.Young / l.Length, ks = l.SectionArea * l.Shear / l.Length;
    double d[3], dl[3], f[3];
    for (int j = 0; j < 3; ++j) {
        d[j] = a->DeltDisp()[j] - b->DeltDisp()[j];
        l.LinkDisp[j] += d[j];
    }
    Mat3_Mul_Vec(l.LocalDir, d, dl);
    Mat3_Mul_Vec(l.LocalDir, l.LinkForce, f);
    f[0] -= ks * dl[0];
    f[1] -= ks * dl[1];
    f[2] -= kn * dl[2];
    if (l.Shear <= 1e-20) f[0] = f[1] = 0.0;
    if (l.Model == 2 && -f[2] > l.Tension * l.SectionArea) {
        f[0] = f[1] = f[2] = 0.0;
        l.Tension = 0.0;
        l.FailType = 1;
    }
    Mat3T_Mul_Vec(l.LocalDir, f, l.LinkForce);
    return true;
}

}  // namespace

void LinkModel::UpdateForce() {
    const long count = static_cast<long>(Links.size());
    LinkElement* links = Links.data();
    if (count < kLinkTeamMin || omp_get_max_threads() == 1) {
        // One ordered loop: a node shared by many links sums their forces in link order.
        for (long i = 0; i < count; ++i) {
            LinkElement& l = links[i];
            BlockNode* a = Node_At(l.Node1);
            BlockNode* b = Node_At(l.Node2);
            if (!Link_Force(l, a, b)) continue;
            for (int j = 0; j < 3; ++j) {
                a->InternalForce()[j] -= l.LinkForce[j];
                b->InternalForce()[j] += l.LinkForce[j];
            }
        }
        return;
    }
    // On the team: the forces, each link on its own, then each node's sum in link order. Neither
    // depends on which thread does a link or a node, so both loops hand out chunks as threads come
    // free: a thread that starts late leaves its share to the others.
    Link_Sums& sums = Link_Node_Sums;
    sums.Given.resize(static_cast<std::size_t>(count));
    sums.Force.resize(3 * static_cast<std::size_t>(count));
    uint8_t* given = sums.Given.data();
    double* force = sums.Force.data();
    uint64_t key = 0;
    // Memory running out while the map is built ends the pass after the region (every thread
    // sees the failure after the single's barrier); std::bad_alloc goes on to the caller.
    kelmor::ParallelFailure failure;
#pragma omp parallel num_threads(kelmor::Team_Size(count, kelmor::Team_Light_Items))
    {
#pragma omp for schedule(dynamic, 4096) reduction(+ : key)
        for (long i = 0; i < count; ++i) {
            LinkElement& l = links[i];
            const BlockNode* a = Node_At(l.Node1);
            const BlockNode* b = Node_At(l.Node2);
            key += Link_Key_Term(i, a, b);
            given[i] = Link_Force(l, a, b) ? 1 : 0;
            for (int j = 0; j < 3; ++j) force[3 * i + j] = l.LinkForce[j];
        }
        // Every thread sees the same key and the same map state (the map is marked built only
        // after the region), so all of them take the same branch; the single's barrier comes
        // only with a rebuild.
        const uint64_t mapKey = Map_Key(key, count);
        if (!sums.Built || sums.Key != mapKey) {
#pragma omp single
            {
                try {
                    sums.Build(links, count);
                } catch (...) {
                    failure.Capture();
                }
            }
        }
        const long nodes = failure.Failed() ? 0 : static_cast<long>(sums.Nodes.size());
        const int64_t* start = sums.Start.data();
        const int64_t* entry = sums.Entry.data();
#pragma omp for schedule(dynamic, 512) nowait
        for (long k = 0; k < nodes; ++k) {
            BlockNode* n = Node_Vector[static_cast<std::size_t>(sums.Nodes[static_cast<std::size_t>(k)])];
            double sum[3] = {n->InternalForce()[0], n->InternalForce()[1], n->InternalForce()[2]};
            bool any = false;
            for (int64_t e = start[k]; e < start[k + 1]; ++e) {
                const int64_t i = entry[e] >> 1;
                if (!given[i]) continue;
                const double* f = force + 3 * i;
                if (entry[e] & 1)
                    for (int j = 0; j < 3; ++j) sum[j] += f[j];
                else
                    for (int j = 0; j < 3; ++j) sum[j] -= f[j];
                any = true;
            }
            if (!any) continue;  // the node's line stays clean
            for (int j = 0; j < 3; ++j) n->InternalForce()[j] = sum[j];
        }
    }
    failure.Rethrow();
    sums.Key = Map_Key(key, count);
    sums.Built = true;
}

void LinkModel::CalStep() {
    if (Large_Displace == 1) UpdateGeometry();
    UpdateForce();
}

extern "C" int CreatOneLink(const double* p1, const double* p2, int group) {
    const BlockNode* best[2] = {nullptr, nullptr};
    double least[2] = {1e20, 1e20};
    for (const BlockNode* n : Node_Vector) {
        if (!Node_Live(n)) continue;
        const double* p[2] = {p1, p2};
        for (int k = 0; k < 2; ++k) {
            const double d = Distance3(n->Coord(), p[k]);
            if (d < least[k]) {
                least[k] = d;
                best[k] = n;
            }
        }
    }
    if (!best[0] || !best[1]) {
        Kernel_MessageBox(
            Kernel_Tr("Error! There is no block node to link: a link joins the block nodes nearest to "
                      "its two points, so make or import the block mesh first.\n",
                      "错误! 没有可连接的块体节点：连接单元连接距其两点最近的块体节点，"
                      "请先生成或导入块体网格。\n"));
        return -1;
    }
    // Both points nearest one node: no link is made, and the call says it failed.
    const bool zeroLength = !(Distance3(best[0]->Coord(), best[1]->Coord()) > 0.0);
    if (zeroLength)
        Set_String_To_Host("Zero element length, failed to create link element.");
    else
        Add_Link(best[0], best[1], group);
    kelmor::Call_Hook<kelmor::Hook::Set_Mesh_To_Host>();
    return zeroLength ? -1 : 0;
}

extern "C" int CreatLinkFromBlockBoundaryByGroup(int lo, int hi) {
    Links_From_Boundary(
        [&](const BlockElement* e, const ElemFace&) { return e->Group >= lo && e->Group <= hi; });
    kelmor::Call_Hook<kelmor::Hook::Set_Mesh_To_Host>();
    return 0;
}

extern "C" int CreatLinkFromBlockBoundaryByCoord(const double* x, const double* y, const double* z) {
    Links_From_Boundary([&](const BlockElement*, const ElemFace& f) {
        const double* c = f.Centroid();
        return c[0] >= x[0] && c[0] <= x[1] && c[1] >= y[0] && c[1] <= y[1] && c[2] >= z[0] && c[2] <= z[1];
    });
    kelmor::Call_Hook<kelmor::Hook::Set_Mesh_To_Host>();
    return 0;
}

extern "C" int CreatLinkFromBlockBoundaryByLine(const double* p1, const double* p2, double tol) {
    const double L = Distance3(p1, p2);
    auto on = [&](const BlockNode* n) {
        return L > 0.0 && std::fabs(Distance3(n->Coord(), p1) + Distance3(n->Coord(), p2) - L) / L <= tol;
    };
    for (BlockElement* e : Elem_Vector) {
        if (!Element_Live(e)) continue;
        bool done = false;
        for (int32_t fi = 0; fi < e->TotalFace && !done; ++fi) {
            const ElemFace& f = e->Faces[fi];
            if (!Boundary_Face(f)) continue;
            const int32_t sides = e->Is2D() ? 1 : f.NodeCount;
            for (int32_t k = 0; k < sides && !done; ++k) {
                const BlockNode* a = e->Nodes[f.Nodes[k]];
                const BlockNode* b = e->Nodes[f.Nodes[(k + 1) % f.NodeCount]];
                if (on(a) && on(b)) {
                    Add_Link(a, b, e->Group);
                    done = true;
                }
            }
        }
    }
    kelmor::Call_Hook<kelmor::Hook::Set_Mesh_To_Host>();
    return 0;
}

extern "C" int SetPropForLink(double area, double young, double shear, double tension, int lo, int hi) {
    // The ranges of the values by name; nothing is written when one is outside.
    if (!Link_Value_Usable("SectionArea", area) || !Link_Value_Usable("Young", young) ||
        !Link_Value_Usable("Shear", shear) || !Link_Value_Usable("Tension", tension))
        return -1;
    for (LinkElement& l : Link_Model.Links)
        if (l.Group >= lo && l.Group <= hi) {
            l.SectionArea = area;
            l.Young = young;
            l.Shear = shear;
            l.Tension = tension;
        }
    return 0;
}

extern "C" int SetModelForLink(int model, int lo, int hi) {
    if (!Link_Model_Usable("Model", model)) return -1;
    for (LinkElement& l : Link_Model.Links)
        if (l.Group >= lo && l.Group <= hi) l.Model = model;
    return 0;
}

namespace {

const char* Link_Unknown(bool set) {
    return set ? Kernel_Tr("There is no link element value named %s to set! Please check!",
                           "不包含%s这样的Link单元信息供设置!请检查!")
               : Kernel_Tr("There is no link element value named %s to get! Please check!",
                           "不包含%s这样的Link单元信息供输出!请检查!");
}

// The link a read or write of `name` reaches after the number, vocabulary and component checks;
// nullptr when one refused (its text shown).
LinkElement* Checked_Link(int id, const char* name, const std::string& n, int comp, bool set) {
    if (id < 1 || static_cast<std::size_t>(id) > Link_Model.Links.size()) {
        Refuse_Id();
        return nullptr;
    }
    if (!(set ? values::Sets(kLinkValues, name) : values::Gets(kLinkValues, name))) {
        values::Refuse_Unlisted(kLinkValues, Link_Unknown(set), name, set);
        return nullptr;
    }
    if (!Component_Ok(n, comp)) return nullptr;
    return &Link_Model.Links[static_cast<std::size_t>(id) - 1];
}

int Refuse_Link_Name(const char* name, const std::string& n, bool set) {
    Kernel_MessageBox(tovrix::FormatC(Link_Unknown(set), name ? name : "") +
                      Accepted_Names(values::Names(kLinkValues, set), n));
    return -1;
}

}  // namespace

extern "C" int GetLinkValue(int id, const char* name, int comp, double* value) {
    const std::string n = name ? name : "";
    LinkElement* link = Checked_Link(id, name, n, comp, false);
    if (!link) return -1;
    LinkElement& l = *link;
    if (double* d = Double_Field(l, n, comp)) {
        *value = *d;
    } else if (int32_t* i = Int_Field(l, n)) {
        *value = *i;
    } else if (n == "NodeID1" || n == "NodeID2") {
        *value = static_cast<double>((n == "NodeID1" ? l.Node1 : l.Node2) + 1);
    } else {
        return Refuse_Link_Name(name, n, false);
    }
    return 0;
}

extern "C" int SetLinkValue(int id, const char* name, int comp, double value) {
    const std::string n = name ? name : "";
    LinkElement* link = Checked_Link(id, name, n, comp, true);
    if (!link) return -1;
    if (!Link_Value_Usable(n, value)) return -1;
    LinkElement& l = *link;
    if (double* d = Double_Field(l, n, comp)) {
        *d = value;
    } else if (int32_t* i = Int_Field(l, n)) {
        *i = values::Trunc_Int32(value);
    } else if (n == "NodeID1" || n == "NodeID2") {
        const int32_t node = values::Trunc_Int32(value);
        if (node < 1 || static_cast<std::size_t>(node) > Node_Vector.size()) {
            Kernel_MessageBox(tovrix::FormatC(
                Kernel_Tr("Error! %s can only be 1 to %zu, now it is %d!", "错误! %s只能为1至%zu，现在为%d!"),
                name, Node_Vector.size(), node));
            return -1;
        }
        (n == "NodeID1" ? l.Node1 : l.Node2) = static_cast<uint64_t>(node) - 1;
    } else {
        return Refuse_Link_Name(name, n, true);
    }
    return 0;
}

std::vector<ValueNameInfo> Link_Value_Names() {
    return values::Listed_Names(kLinkValues);
}

namespace {

// What the links add at their nodes for the time step: a link of axial and transverse
// stiffness A E / L and A G / L acts between its two nodes, so with k the larger its rows are
// bounded by k (1 + 1) on each. Only the links the step moves.
void Link_Step_Sums(NodeStepSums& sums) {
    if (!Links_Step_Condition()) return;
    for (const LinkElement& l : Link_Model.Links) {
        if (l.Model <= 0 || !(l.Length > 0.0)) continue;
        const BlockNode* a = Node_At(l.Node1);
        const BlockNode* b = Node_At(l.Node2);
        if (!a || !b) continue;
        const double kn = l.SectionArea * l.Young / l.Length;
        const double ks = l.Shear > 1e-20 ? l.SectionArea * l.Shear / l.Length : 0.0;
        const double k = 2.0 * std::fmax(kn, ks);
        sums.AddStiffness(a, k);
        sums.AddStiffness(b, k);
    }
}

}  // namespace

KELMOR_MODULE(links) {
    modules.AddLoadReset("links", &Link_Clear);
    modules.SetCycleStep(kelmor::CycleSlot::Links, &Links_Step, &Links_Step_Condition);
    modules.SetDumpBlock(kelmor::DumpSlot::Links, &Save_Links, &Restore_Links);
    modules.SetHook<kelmor::Hook::Link_Record_Count>(&Link_Count);
    modules.SetHook<kelmor::Hook::Link_Host_Record>(&Link_Host_Record);
    modules.SetHook<kelmor::Hook::TimeStep_Link_Node_Sums>(&Link_Step_Sums);
}
