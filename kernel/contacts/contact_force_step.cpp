#include "kernel/contacts/contact_force_step.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/element_forces.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/blocks/node_motion.h"
#include "kernel/blocks/node_sums.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/contacts/contact_laws.h"
#include "kernel/contacts/contact_search.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/contacts/interfaces.h"
#include "kernel/core/mix64.h"
#include "kernel/core/modules.h"
#include "kernel/core/ordered_sums.h"
#include "kernel/core/physical_constants.h"
#include "kernel/core/prefetch.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_parts.h"
#include "kernel/core/team_size.h"
#include "kernel/core/user_law.h"
#include "kernel/core/vector_math.h"

namespace {

void Clear_Force_State(ContactSpring* s) {
    for (double& f : s->Force) f = 0.0;
    s->ShearDisp1 = s->ShearDisp2 = s->NormalDisp = 0.0;
}

// A spring whose element leaves the calculation: out of contact, no force, an intact
// softening record. Its failure history stays.
void Reset_Contact_And_Damage(ContactSpring* s) {
    s->InContact = 0;
    s->TargetElem = nullptr;
    s->TargetFace = -1;
    Clear_Force_State(s);
    for (double& r : s->RefRelDisp) r = 0.0;
    if (s->Jssdm) s->Jssdm->NormalIntegrity = s->Jssdm->ShearIntegrity = 1.0;
}

bool Joint_Water_On() {
    return SimpleFSI == 1;
}

}  // namespace

void RenewSpringContacts() {
    ReleaseSeparatedSpringContacts();
    if (Renew_Interval > 0 && Iter_Now > 0 && Iter_Now % Renew_Interval == 0) {
        Opti_Cell_Length_From_Elements();
        if (Contact_Search_Method == 1)
            MapElemToCellByCentroid();
        else if (Contact_Search_Method == 2)
            MapElemToCellByBox();
        SearchSpringPotentialElems();
    }
}

void DropSiblingContacts() {
    const long count = static_cast<long>(Spring_Vector.size());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (long i = 0; i < count; ++i) {
        ContactSpring* s = Spring_Vector[static_cast<std::size_t>(i)];
        if (s->Active != 1 || s->InContact != 1) continue;
        const double ds =
            Dot3(s->Elem->Faces[s->Face].Frame()[2], s->TargetElem->Faces[s->TargetFace].Frame()[2]);
        for (int32_t k = 0; k < s->SiblingCount; ++k) {
            const ContactSpring* p = s->Siblings[k];
            if (!p) continue;
            int8_t pin;
#pragma omp atomic read
            pin = p->InContact;
            if (pin != 1 || p->TargetElem != s->TargetElem || p->TargetFace != s->TargetFace) continue;
            const double dp =
                Dot3(p->Elem->Faces[p->Face].Frame()[2], s->TargetElem->Faces[s->TargetFace].Frame()[2]);
            if (ds > dp) {
#pragma omp atomic write
                s->InContact = 0;
                Clear_Force_State(s);
                break;
            }
        }
    }
}

namespace {

// The target face nodes of spring s that take a share of its force, in face order, with their
// weights (a node without weight takes none); their count. With targetInc, the weighted sum of
// their displacement increments too.
inline int32_t Target_Shares(const ContactSpring* s, BlockNode** nodes, double* shares, double* targetInc) {
    const BlockElement* target = s->TargetElem;
    const ElemFace& tf = target->Faces[s->TargetFace];
    int32_t count = 0;
    for (int32_t j = 0; j < tf.NodeCount; ++j) {
        const double w = s->Weights[j];
        if (w == 0.0) continue;
        BlockNode* n = target->Nodes[tf.Nodes[j]];
        nodes[count] = n;
        shares[count++] = w;
        if (targetInc)
            for (int k = 0; k < 3; ++k) targetInc[k] += w * n->DeltDisp()[k];
    }
    return count;
}

// The force F of one spring of the force list, handed to the sink: Own(node, F) for the own
// node, which takes -F, then Target(nodes, weights, count, F) for the target face nodes that
// take a share (a node without weight takes none), in face order; node j takes weights[j] * F.
template <class Sink>
inline void Spring_Force(ContactSpring* s, Sink& sink) {
    BlockElement* target = s->TargetElem;
    if (s->Elem->Model == Model_None || !target || target->Model == Model_None) {
        if (s->Model != Interface_HydroSupport) s->InContact = 0;
        Clear_Force_State(s);
        for (double& r : s->RefRelDisp) r = 0.0;
        return;
    }
    const double* R = &target->Faces[s->TargetFace].Frame()[0][0];
    BlockNode* shareNodes[Max_Face_Node];
    double shares[Max_Face_Node];
    double targetInc[3] = {0.0, 0.0, 0.0};
    const int32_t count = Target_Shares(s, shareNodes, shares, targetInc);
    BlockNode* own = s->Node;
    double duGlobal[3], du[3], F[3];
    for (int k = 0; k < 3; ++k) duGlobal[k] = own->DeltDisp()[k] - targetInc[k];
    Mat3_Mul_Vec(R, duGlobal, du);
    Spring_Force_Law(s, s->Model, R, du, F);
    sink.Own(own, F);
    sink.Target(shareNodes, shares, count, F);
}

// Node sums of a one-thread walk: plain additions, spring by spring.
struct Direct_Sums {
    void At(long) {}
    void Own(BlockNode* n, const double F[3]) {
        for (int k = 0; k < 3; ++k) n->InternalForce()[k] += -F[k];
    }
    void Target(BlockNode* const* nodes, const double* shares, int32_t count, const double F[3]) {
        for (int32_t j = 0; j < count; ++j)
            for (int k = 0; k < 3; ++k) nodes[j]->InternalForce()[k] += shares[j] * F[k];
    }
};

// The shape of a spring's node sums: its own node and its share nodes in order, never 0. Each
// pointer goes through one invertible multiply-and-shift step.
inline uint64_t Share_Shape(const BlockNode* own, BlockNode* const* nodes, int32_t count) {
    uint64_t h = (reinterpret_cast<uintptr_t>(own) ^ static_cast<uint64_t>(count)) * 0x9e3779b97f4a7c15ull;
    for (int32_t j = 0; j < count; ++j) {
        h = (h ^ (h >> 29) ^ reinterpret_cast<uintptr_t>(nodes[j])) * 0x9e3779b97f4a7c15ull;
    }
    return Mix64(h) | 1;
}

// A team walk's record of one spring at walk position i, which the nodes gather after the walk
// (a line each): its force and the weight of each node of its sums, -1 for the own node (part
// 0), then the shares of the target nodes (parts 1 to count).
struct alignas(64) Spring_Slot {
    double F[3];
    double Weight[1 + Max_Face_Node];
};

// The node sums of a team walk. A node that only the springs of one chunk of the walk add to
// (the springs on one point of the model follow each other in the spatial order) is added to
// directly by the thread that walks the chunk, in walk order; a node that springs of several
// chunks add to gathers their slots after the walk, in walk order (Border). Direct[i] has bit p
// when part p of the sums of slot i goes to its node directly; Given[i] has bit p when it went to
// the slot in this walk. Shape[i] is the shape of slot i's sums that the map holds: a spring of
// another shape puts all its parts into its slot and marks the map stale; after such a walk the
// slots go through a map of every spring's sums (All), and the map is rebuilt.
struct Spring_Slots {
    std::vector<Spring_Slot> Slots;
    std::vector<uint8_t> Direct;
    std::vector<uint8_t> Given;
    std::vector<uint64_t> Shape;
    std::atomic<bool> Stale{false};
    int Team = 0;  // the team size whose chunks the map is built for
    kelmor::Node_Gather Border;
    kelmor::Node_Gather All;
};
Spring_Slots Team_Slots;

// Node sums of a team walk, where other threads add to the same nodes (Spring_Slots). Direct
// additions only while the map was built for this team.
struct Slot_Sums {
    Spring_Slots& Table;
    bool UseDirect = false;
    long Slot = 0;
    BlockNode* OwnNode = nullptr;

    void At(long i) {
        Slot = i;
        Table.Given[static_cast<std::size_t>(i)] = 0;
    }
    void Own(BlockNode* n, const double F[3]) {
        Spring_Slot& slot = Table.Slots[static_cast<std::size_t>(Slot)];
        for (int k = 0; k < 3; ++k) slot.F[k] = F[k];
        OwnNode = n;
    }
    void Target(BlockNode* const* nodes, const double* shares, int32_t count, const double F[3]) {
        const std::size_t i = static_cast<std::size_t>(Slot);
        Spring_Slot& slot = Table.Slots[i];
        uint8_t direct = 0;
        if (Share_Shape(OwnNode, nodes, count) != Table.Shape[i])
            Table.Stale.store(true, std::memory_order_relaxed);
        else if (UseDirect)
            direct = Table.Direct[i];
        uint8_t given = 0;
        if (direct & 1) {
            for (int k = 0; k < 3; ++k) OwnNode->InternalForce()[k] += -F[k];
        } else {
            slot.Weight[0] = -1.0;
            given = 1;
        }
        for (int32_t j = 0; j < count; ++j) {
            const uint8_t bit = static_cast<uint8_t>(2u << j);
            if (direct & bit) {
                for (int k = 0; k < 3; ++k) nodes[j]->InternalForce()[k] += shares[j] * F[k];
            } else {
                slot.Weight[1 + j] = shares[j];
                given |= bit;
            }
        }
        Table.Given[i] = given;
    }
};

// Node sums of a listed team walk (and of the joint water pressure): each thread logs its
// additions, applied in thread order.
struct Logged_Sums {
    kelmor::Ordered_Node_Adds& Log;
    int Thread;
    void At(long) {}
    void Own(BlockNode* n, const double F[3]) { Log.Add(Thread, n, -1.0, F); }
    void Target(BlockNode* const* nodes, const double* shares, int32_t count, const double F[3]) {
        for (int32_t j = 0; j < count; ++j) Log.Add(Thread, nodes[j], shares[j], F);
    }
};
kelmor::Ordered_Node_Adds Listed_Adds;

// Loads for a spring a few iterations ahead, in stages, so that the chain spring -> target
// element -> target face -> target nodes is in cache when the spring's turn comes; each stage
// reads what the one before it fetched. Only reads fields that the force loop does not write.
// Distances in iterations, largest first.
constexpr long Ahead_Record = 16, Ahead_Target = 10, Ahead_Face = 6, Ahead_Nodes = 3;

inline void Prefetch_Record(const ContactSpring* s) {
    const char* p = reinterpret_cast<const char*>(s);
    Prefetch(p);
    Prefetch(p + 64);
    Prefetch(p + 128);
}

inline void Prefetch_Target(const ContactSpring* s) {
    if (const BlockElement* t = s->TargetElem) {
        Prefetch(&t->Model);
        Prefetch(&t->Faces);
    }
    if (const BlockNode* n = s->Node) Prefetch(&n->Motion());  // sums and increment share the first line
}

inline const ElemFace* Target_Face_Or_Null(const ContactSpring* s) {
    const BlockElement* t = s->TargetElem;
    if (!t || !t->Faces || s->TargetFace < 0 || s->TargetFace >= t->TotalFace) return nullptr;
    return &t->Faces[s->TargetFace];
}

inline void Prefetch_Face(const ContactSpring* s) {
    if (const ElemFace* f = Target_Face_Or_Null(s)) {
        Prefetch(&f->NodeCount);
        Prefetch(&f->Frame()[0][0]);
        Prefetch(&f->Frame()[2][2]);
        if (BlockNode* const* nodes = s->TargetElem->Nodes) Prefetch(nodes);
    }
}

inline void Prefetch_Nodes(const ContactSpring* s) {
    const ElemFace* f = Target_Face_Or_Null(s);
    BlockNode* const* nodes = f ? s->TargetElem->Nodes : nullptr;
    if (!nodes) return;
    const int32_t count = std::min<int32_t>(f->NodeCount, Max_Face_Node);
    for (int32_t j = 0; j < count; ++j) {
        if (s->Weights[j] == 0.0) continue;
        const BlockNode* n = nodes[f->Nodes[j]];
        if (!n) continue;
        Prefetch(&n->Motion());  // sums and increment share the first line
    }
}

// A team thread's terms of the Spring_Vector key, a line each.
struct alignas(64) Padded_Key {
    uint64_t Value = 0;
};
std::vector<Padded_Key> Walk_Keys;

// A team walks Spring_Vector in the order of a space-filling curve through the springs' own
// nodes, so that each thread's share of the walk, and with it the nodes it adds to, is a compact
// region: the springs on the coincident nodes of the two sides of a joint, which add to each
// other's nodes, share a curve cell and so, but at share borders, a thread. Any permutation of
// the positions gives the same force list up to its order, so a stale order costs speed only;
// one of another size is not used. Spring_Vector is keyed by its size and an order-independent
// sum over its positions and pointers, taken on every team walk; the order is renewed when the
// key changes, at most once in Spring_Order_Renew_Interval team cycles (teams walk
// Spring_Vector's own order in between).
//
// Teams of every model size walk this order: the springs of one point then follow each other, so
// that one chunk's thread sums that point's nodes directly (Spring_Slots); in Spring_Vector's own
// order nearly every node would be left to the gather after the walk.

struct Spring_Walk_Order {
    std::vector<int32_t> Positions;  // a permutation of [0, size)
    std::size_t Size = 0;            // Spring_Vector's size and key when the order was built
    uint64_t Key = 0;
    bool Built = false;
    long Cycles_Since_Build = 0;
};
Spring_Walk_Order Walk_Order;

// The term of position i holding spring s; the key is the sum of the terms of all positions.
inline uint64_t Position_Key(long i, const ContactSpring* s) {
    return Mix64(reinterpret_cast<uintptr_t>(s) ^ (static_cast<uint64_t>(i) * 0xd6e8feb86659fd93ull));
}

uint64_t Spring_Vector_Key() {
    const long count = static_cast<long>(Spring_Vector.size());
    uint64_t key = 0;
#pragma omp parallel for schedule(static) reduction(+ : key) num_threads(kelmor::Team_Size(static_cast<long>(count), kelmor::Team_Medium_Items))
    for (long i = 0; i < count; ++i) key += Position_Key(i, Spring_Vector[static_cast<std::size_t>(i)]);
    return key;
}

// The bits of v (below 2^11) spread to every third bit.
inline uint64_t Spread_Bits(uint64_t v) {
    v &= 0x7ffull;
    v = (v | (v << 16)) & 0x0000ff0000ffull;
    v = (v | (v << 8)) & 0x00f00f00f00full;
    v = (v | (v << 4)) & 0x0c30c30c30c3ull;
    v = (v | (v << 2)) & 0x249249249249ull;
    return v;
}

// Positions sorted by the Morton code of the own node's reference coordinates on a 2^11 grid
// over their bounding box, ties in position order.
void Build_Walk_Order(uint64_t key) {
    const long count = static_cast<long>(Spring_Vector.size());
    ContactSpring* const* springs = Spring_Vector.data();
    double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
#pragma omp parallel for schedule(static) reduction(min                           \
                                                    : lo[:3]) reduction(max       \
                                                                        : hi[:3]) \
    num_threads(kelmor::Team_Size(count, kelmor::Team_Medium_Items))
    for (long i = 0; i < count; ++i) {
        if (const BlockNode* n = springs[i]->Node)
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], n->Coord0[k]);
                hi[k] = std::max(hi[k], n->Coord0[k]);
            }
    }
    double scale[3];
    for (int k = 0; k < 3; ++k) scale[k] = hi[k] > lo[k] ? 2047.0 / (hi[k] - lo[k]) : 0.0;
    std::vector<uint64_t> codes(static_cast<std::size_t>(count));
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (long i = 0; i < count; ++i) {
        uint64_t code = 0;
        if (const BlockNode* n = springs[i]->Node)
            for (int k = 0; k < 3; ++k) {
                const double q = (n->Coord0[k] - lo[k]) * scale[k];
                // NaN gives cell 0
                const uint64_t cell = q >= 0.0 ? static_cast<uint64_t>(std::min(q, 2047.0)) : 0;
                code |= Spread_Bits(cell) << k;
            }
        codes[static_cast<std::size_t>(i)] = (code << 31) | static_cast<uint64_t>(i);  // positions < 2^31
    }
    std::sort(codes.begin(), codes.end());
    Walk_Order.Positions.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < codes.size(); ++i)
        Walk_Order.Positions[i] = static_cast<int32_t>(codes[i] & 0x7fffffffull);
    Walk_Order.Size = static_cast<std::size_t>(count);
    Walk_Order.Key = key;
    Walk_Order.Built = true;
    Walk_Order.Cycles_Since_Build = 0;
}

// Whether the spring takes a force this cycle: the force list of the step.
inline bool Takes_Force(const ContactSpring* s) {
    return s->Active == 1 && s->InContact == 1 && s->Elem->IfRigid == 0;
}

// The walk positions [begin, end) of Spring_Vector, through `order` (null: its own order): each
// spring that takes a force adds it into the sink, each other one has its accumulated
// displacements cleared; a keyed walk adds the positions' key terms to *key. The force list is
// thus walked as it is found, in one pass over the records. A listed walk goes through a force
// list given by the caller: every spring of it takes its force. The loads ahead reach up to
// position limit (limit >= end, every position below it valid), so that a team thread's next
// chunk of its part is in cache when it comes to it; they read only fields that the walk does not
// write.
template <bool Keyed, class Sink, bool Listed = false>
void Spring_Walk_Range(const int32_t* order, long begin, long end, long limit, Sink& sink, uint64_t* key) {
    ContactSpring* const* springs = Spring_Vector.data();
    const auto position = [order](long i) { return order ? static_cast<long>(order[i]) : i; };
    const auto at = [springs, position](long i) { return springs[position(i)]; };
    uint64_t sum = 0;
    const auto step = [&](long i) {
        const long p = position(i);
        ContactSpring* s = springs[p];
        if constexpr (Keyed) sum += Position_Key(p, s);
        sink.At(i);
        if (Listed || Takes_Force(s))
            Spring_Force(s, sink);
        else
            s->ShearDisp1 = s->ShearDisp2 = s->NormalDisp = 0.0;
    };
    long i = begin;
    for (const long steady = std::min(end, limit - Ahead_Record); i < steady; ++i) {
        Prefetch_Record(at(i + Ahead_Record));
        Prefetch_Target(at(i + Ahead_Target));
        Prefetch_Face(at(i + Ahead_Face));
        Prefetch_Nodes(at(i + Ahead_Nodes));
        step(i);
    }
    for (; i < end; ++i) {
        if (i + Ahead_Target < limit) Prefetch_Target(at(i + Ahead_Target));
        if (i + Ahead_Face < limit) Prefetch_Face(at(i + Ahead_Face));
        if (i + Ahead_Nodes < limit) Prefetch_Nodes(at(i + Ahead_Nodes));
        step(i);
    }
    if constexpr (Keyed) *key += sum;
}

// The spring forces of list[begin..end), in order, by thread t of a team of `threads` (logged
// when other threads add to the same nodes).
void Spring_Force_Range(const int32_t* list, long begin, long end, int threads, int t) {
    if (threads > 1) {
        Logged_Sums sums{Listed_Adds, t};
        Spring_Walk_Range<false, Logged_Sums, true>(list, begin, end, end, sums, nullptr);
    } else {
        Direct_Sums sums;
        Spring_Walk_Range<false, Direct_Sums, true>(list, begin, end, end, sums, nullptr);
    }
}

// Room for the slots of a team walk over `count` springs; a map of another size is dropped.
void Prepare_Team_Slots(long count) {
    Spring_Slots& table = Team_Slots;
    const std::size_t n = static_cast<std::size_t>(count);
    if (table.Slots.size() != n) {
        table.Slots.resize(n);
        table.Direct.assign(n, 0);
        table.Given.assign(n, 0);
        table.Shape.assign(n, 0);
        table.Border.Clear();
        table.Team = 0;
    }
    table.Stale.store(false, std::memory_order_relaxed);
}

// The slot parts that went to the slots in this walk into their nodes, through `map`.
void Gather_Given_Slots(const kelmor::Node_Gather& map) {
    const uint8_t* given = Team_Slots.Given.data();
    const Spring_Slot* slots = Team_Slots.Slots.data();
    map.Gather(
        true, [given](const kelmor::Node_Gather::Entry& e) { return (given[e.Slot] >> e.Part) & 1; },
        [slots](const kelmor::Node_Gather::Entry& e, double sum[3]) {
            const Spring_Slot& slot = slots[e.Slot];
            const double w = slot.Weight[e.Part];
            for (int k = 0; k < 3; ++k) sum[k] += w * slot.F[k];
        });
}

// After the walk of a team of `team` through `order` (null: Spring_Vector's own) in chunks of
// `chunk` of the static parts: the slots into the nodes; when the map is stale, through a map of
// every spring with a target face, then the map rebuilt for the next walks.
void Gather_Team_Slots(const int32_t* order, long count, int team, long chunk) {
    Spring_Slots& table = Team_Slots;
    if (!table.Stale.load(std::memory_order_relaxed) && table.Team == team &&
        table.Border.Built(static_cast<uint64_t>(count))) {
        Gather_Given_Slots(table.Border);
        return;
    }
    struct Sum_Entry {
        BlockNode* Node;
        int64_t Slot;
        int32_t Part;
    };
    std::vector<Sum_Entry> entries;
    entries.reserve(static_cast<std::size_t>(count) * 2);
    ContactSpring* const* springs = Spring_Vector.data();
    table.All.Begin_Build();
    for (long i = 0; i < count; ++i) {
        const ContactSpring* s = springs[order ? order[i] : i];
        uint64_t& shape = table.Shape[static_cast<std::size_t>(i)];
        shape = 0;
        table.Direct[static_cast<std::size_t>(i)] = 0;
        if (!s->Node || !s->TargetElem || !s->TargetElem->Faces || s->TargetFace < 0 ||
            s->TargetFace >= s->TargetElem->TotalFace)
            continue;
        BlockNode* nodes[Max_Face_Node];
        double shares[Max_Face_Node];
        const int32_t shareCount = Target_Shares(s, nodes, shares, nullptr);
        shape = Share_Shape(s->Node, nodes, shareCount);
        entries.push_back({s->Node, i, 0});
        for (int32_t j = 0; j < shareCount; ++j) entries.push_back({nodes[j], i, 1 + j});
    }
    for (const Sum_Entry& e : entries) table.All.Add(e.Node, e.Slot, e.Part);
    table.All.End_Build(static_cast<uint64_t>(count));
    Gather_Given_Slots(table.All);
    table.All.Clear();

    // The chunk of each slot, as kelmor::Team_Parts cuts the static parts; a node is direct when
    // all its sums come from one chunk (-1: from several).
    std::vector<int64_t> chunkOf(static_cast<std::size_t>(count));
    for (int t = 0; t < team; ++t) {
        long begin, end;
        kelmor::Static_Part(count, team, t, &begin, &end);
        for (long i = begin; i < end; ++i)
            chunkOf[static_cast<std::size_t>(i)] = begin + (i - begin) / chunk * chunk;
    }
    std::unordered_map<const BlockNode*, int64_t> nodeChunk;
    nodeChunk.reserve(entries.size());
    for (const Sum_Entry& e : entries) {
        const int64_t c = chunkOf[static_cast<std::size_t>(e.Slot)];
        const auto [it, fresh] = nodeChunk.emplace(e.Node, c);
        if (!fresh && it->second != c) it->second = -1;
    }
    table.Border.Begin_Build();
    for (const Sum_Entry& e : entries) {
        if (nodeChunk[e.Node] >= 0)
            table.Direct[static_cast<std::size_t>(e.Slot)] |= static_cast<uint8_t>(1u << e.Part);
        else
            table.Border.Add(e.Node, e.Slot, e.Part);
    }
    table.Border.End_Build(static_cast<uint64_t>(count));
    table.Team = team;
}

// A team shares the walk out in chunks (kelmor::Team_Parts): each thread works through its
// static share of the positions (a compact region in the spatial order), then takes chunks from
// the shares of the others that are still at work, so that no thread waits for another before
// the end of the walk.
// The chunks are long enough that few points of the model straddle two of them: their nodes
// are summed directly (Spring_Slots).
kelmor::Team_Parts Force_Parts;

constexpr long Force_Chunk = 256;

}  // namespace

void CalSpringForceLoop(const std::vector<int32_t>& list) {
    const long count = static_cast<long>(list.size());
    Listed_Adds.Begin(omp_get_max_threads());
#pragma omp parallel num_threads(kelmor::Team_Size(count, kelmor::Team_Medium_Items))
    {
        const int threads = omp_get_num_threads(), t = omp_get_thread_num();
        long begin, end;
        kelmor::Static_Part(count, threads, t, &begin, &end);
        Spring_Force_Range(list.data(), begin, end, threads, t);
    }
    Listed_Adds.Apply();
    Spring_Law_Report_Missing_User_Law();
}

void CalContactForceKernel() {
    if (If_Auto_Create_Contact[0] == 1) AutoCreateFaceContacts();
    if (!Spring_List.first) return;
    if (If_Renew_Contact == 1 && Total_Spring_Num != 0) {
        RenewSpringContacts();
        DropSiblingContacts();
    }
    const std::size_t threads = static_cast<std::size_t>(omp_get_max_threads());
    if (Walk_Keys.size() < threads) Walk_Keys.resize(threads);
    const std::size_t size = Spring_Vector.size();
    const long count = static_cast<long>(size);
    const bool spatial = threads > 1;
    if (spatial && !Walk_Order.Built) Build_Walk_Order(Spring_Vector_Key());
    const int32_t* order =
        spatial && Walk_Order.Built && Walk_Order.Size == size ? Walk_Order.Positions.data() : nullptr;
    // The walk is cut into the static parts of the whole thread count, whatever number of threads
    // walks it (the team, fewer on a busy machine, or the calling thread alone).
    const int parts = static_cast<int>(threads);
    const uint64_t walk = Force_Parts.Begin_Walk(threads);
    if (threads > 1) Prepare_Team_Slots(count);
    // Below the team threshold the calling thread walks the team's parts itself, chunk by chunk,
    // into the same slots: the sums are those of the team.
    const bool alone = threads > 1 && !kelmor::Team_Pays(count, kelmor::Team_Medium_Items);
    for (std::size_t u = 0; u < threads; ++u) Walk_Keys[u].Value = 0;
#pragma omp parallel if (!alone) num_threads(kelmor::Team_Most())
    {
        const int t = omp_get_thread_num();
        uint64_t* key = &Walk_Keys[static_cast<std::size_t>(t)].Value;
        if (parts > 1) {
            Slot_Sums sums{Team_Slots, Team_Slots.Team == parts};
            // A team that may walk the spatial order takes the key terms that tell when to renew it.
            const auto range = [&](long from, long to, long partEnd) {
                if (spatial)
                    Spring_Walk_Range<true>(order, from, to, partEnd, sums, key);
                else
                    Spring_Walk_Range<false>(nullptr, from, to, partEnd, sums, key);
            };
            if (alone)
                Force_Parts.Walk_Alone(count, parts, Force_Chunk, range);
            else
                Force_Parts.Share(count, parts, walk, Force_Chunk, range);
        } else {
            Direct_Sums sums;
            Spring_Walk_Range<false>(nullptr, 0, count, count, sums, key);
        }
    }
    const int team = parts;
    if (team > 1) Gather_Team_Slots(spatial ? order : nullptr, count, team, Force_Chunk);
    if (team > 1) ++Walk_Order.Cycles_Since_Build;
    if (spatial && team > 1) {
        uint64_t key = 0;
        for (int u = 0; u < team; ++u) key += Walk_Keys[static_cast<std::size_t>(u)].Value;
        if ((size != Walk_Order.Size || key != Walk_Order.Key) &&
            Walk_Order.Cycles_Since_Build >= Spring_Order_Renew_Interval)
            Build_Walk_Order(key);
    }
    Spring_Law_Report_Missing_User_Law();
    kelmor::Call_Hook<kelmor::Hook::Contact_Step_Rigid_Faces>();
}

void CalJointWaterPressure() {
    if (SimpleFSI != 1) return;
    const double* P1 = SimpleFSI_PointA;
    const double* P2 = SimpleFSI_PointB;
    const double* N = SimpleFSI_Dir;
    const long count = static_cast<long>(Spring_Vector.size());
    Listed_Adds.Begin(omp_get_max_threads());
#pragma omp parallel num_threads(kelmor::Team_Size(count, kelmor::Team_Medium_Items))
    {
        const int t = omp_get_thread_num();
#pragma omp for schedule(static)
        for (long i = 0; i < count; ++i) {
            ContactSpring* s = Spring_Vector[static_cast<std::size_t>(i)];
            if (s->Active != 1 || !(s->CrackIter >= 0 || s->InContact == 0)) continue;
            if (s->Elem->Model == Model_None) continue;
            s->Cohesion = s->Tension = 0.0;
            const double* c = s->Node->Coord();
            double u1[3], u2[3];
            for (int k = 0; k < 3; ++k) {
                u1[k] = c[k] - P1[k];
                u2[k] = c[k] - P2[k];
            }
            const double l1 = std::sqrt(Dot3(u1, u1)), l2 = std::sqrt(Dot3(u2, u2));
            const double a = l1 > 0.0 ? Dot3(N, u1) / l1 : 0.0;
            const double b = l2 > 0.0 ? Dot3(N, u2) / l2 : 0.0;
            if (!(a <= 0.0 && b >= 0.0)) continue;
            const double h = Point_Plane_Distance(c, P1, N);
            const double p = Water_Unit_Weight * h * (s->NodeArea ? *s->NodeArea : 0.0);
            const double local[3] = {0.0, 0.0, p};
            double global[3];
            Mat3T_Mul_Vec(&s->Elem->Faces[s->Face].Frame()[0][0], local, global);
            Listed_Adds.Add(t, s->Node, global);
        }
    }
    Listed_Adds.Apply();
}

namespace {
void Reset_Walk_Order_To_Load() {
    Walk_Order = Spring_Walk_Order{};
    Team_Slots.Slots = std::vector<Spring_Slot>{};
    Team_Slots.Direct = std::vector<uint8_t>{};
    Team_Slots.Given = std::vector<uint8_t>{};
    Team_Slots.Shape = std::vector<uint64_t>{};
    Team_Slots.Team = 0;
    Team_Slots.Border.Clear();
    Team_Slots.All.Clear();
    Listed_Adds = kelmor::Ordered_Node_Adds{};
}

// A clear drops the springs and with them the walk order and the team's node maps, whose node
// pointers would outlive the nodes: the next model walks as in a fresh kernel.
void Contacts_Clear_With_Walk() {
    Contacts_Clear_All();
    Reset_Walk_Order_To_Load();
}
}  // namespace

KELMOR_MODULE(contacts) {
    Register_Interface_Law_Slot(Interface_Custom, &UserLaw_Interface_Call);
    modules.SetHook<kelmor::Hook::Spring_Clear_Force_State>(&Clear_Force_State);
    modules.SetHook<kelmor::Hook::Spring_Reset_Contact_And_Damage>(&Reset_Contact_And_Damage);
    modules.AddLoadReset("contacts", &Contacts_Reset_To_Load);
    modules.AddLoadReset("interfaces", &Interfaces_Reset_To_Load);
    modules.AddLoadReset("contact walk order", &Reset_Walk_Order_To_Load);
    modules.SetClearStep(kelmor::ClearSlot::Springs, &Contacts_Clear_With_Walk);
    modules.SetClearStep(kelmor::ClearSlot::EdgeSprings, &Free_All_Edge_Springs);
    modules.SetCycleStep(kelmor::CycleSlot::ContactForces, &CalContactForceKernel);
    modules.SetCycleStep(kelmor::CycleSlot::JointWaterPressure, &CalJointWaterPressure, &Joint_Water_On);
}
