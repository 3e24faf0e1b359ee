#include "kernel/contacts/contact_force_step.h"

#include "kernel/core/user_law.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <memory>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/element_forces.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/blocks/node_motion.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/contacts/contact_laws.h"
#include "kernel/contacts/contact_search.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/contacts/interfaces.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"

void (*Contact_Step_Rigid_Faces)() = nullptr;

namespace {

// Kept between cycles so that it does not reallocate; holds the force list in parts (below).
std::vector<int32_t> Force_List;

inline void Atomic_Add(double& target, double value) {
#pragma omp atomic
    target += value;
}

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
#pragma omp parallel for schedule(static)
    for (long i = 0; i < count; ++i) {
        ContactSpring* s = Spring_Vector[static_cast<std::size_t>(i)];
        if (s->Active != 1 || s->InContact != 1) continue;
        const double ds =
            Dot3(s->Elem->Faces[s->Face].Frame[2], s->TargetElem->Faces[s->TargetFace].Frame[2]);
        for (int32_t k = 0; k < s->SiblingCount; ++k) {
            const ContactSpring* p = s->Siblings[k];
            if (!p) continue;
            int8_t pin;
#pragma omp atomic read
            pin = p->InContact;
            if (pin != 1 || p->TargetElem != s->TargetElem || p->TargetFace != s->TargetFace) continue;
            const double dp =
                Dot3(p->Elem->Faces[p->Face].Frame[2], s->TargetElem->Faces[s->TargetFace].Frame[2]);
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

// How the force pass adds into the node sums: plainly on a one-thread team, atomically, or
// with private sums for the shared nodes (below).
enum class Node_Sums { Plain, Atomic, Shared };

// Shared node sums on a team. When the force list or the team changes, the nodes that each
// thread's share of the list adds to are marked with the threads that touch them. A node of
// two to Max_Sharers threads is shared: each of them adds into a private sum slot, and the
// lowest adds the slots into the node after the pass, in thread order. Every other addition is
// atomic. A spring keeps a route bit per node (own node, target face nodes) that says whether
// the node was shared at the marking; a routed addition checks the node's mark, and one the
// marks do not foresee (the spring's nodes changed since) is atomic and asks for new marks.
// Stale marks thus cost time, never sums.
constexpr int Max_Sharers = 4;
constexpr int Max_Marked_Team = 32;  // a bit per thread in the stamp

struct alignas(32) Node_Mark {
    std::atomic<uint64_t> Stamp{0};  // marking generation << 32 | a bit per thread that touches the node
    BlockNode* Node = nullptr;       // the node marked (another node of the same key is not)
    int32_t Slot[Max_Sharers] = {};  // each sharer's sum slot, in thread order
};

struct alignas(64) Thread_Marks {
    std::vector<uint32_t> Touched;  // keys of the nodes this thread marked
    std::vector<uint32_t> Merged;   // keys of the shared nodes that this thread adds the sums into
    std::vector<double> Sums;       // three per slot
};

struct Node_Sharing {
    std::unique_ptr<Node_Mark[]> Marks;
    uint32_t KeyMask = 0;  // table size - 1; a node's key is its Id & KeyMask
    uint32_t Generation = 0;
    int Team = 0;  // team size of the marks; 0 none
    bool Redo = true;
    std::atomic<bool> Stale{false};  // an addition this cycle found its node's mark stale
    std::vector<uint8_t> Routes;     // per position in Spring_Vector: bit 0 own node, 1 + j target face node j
    std::vector<Thread_Marks> Threads;
};
Node_Sharing Sharing;

// Set bits of a stamp; std::popcount is a library call on the baseline instruction set.
inline int Bit_Count(uint32_t x) {
    x = x - ((x >> 1) & 0x55555555u);
    x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
    return static_cast<int>((((x + (x >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24);
}

// What a thread's pass needs of the marks.
struct Sharing_Context {
    const Node_Mark* Marks;
    uint32_t KeyMask;
    uint32_t Generation;
    uint32_t Bit;    // the thread's bit
    uint32_t Below;  // the bits of the threads before it
    double* Sums;
    const uint8_t* Routes;
};

inline const Node_Mark& Mark_Of(const Sharing_Context& c, const BlockNode* n) {
    return c.Marks[static_cast<uint32_t>(n->Id) & c.KeyMask];
}

// The thread's sum slot for node n, or null if the marks do not make n a node it shares.
inline double* Sum_Slot(const Sharing_Context& c, const BlockNode* n) {
    const Node_Mark& m = Mark_Of(c, n);
    const uint64_t stamp = m.Stamp.load(std::memory_order_relaxed);
    const uint32_t sharers = static_cast<uint32_t>(stamp);
    if ((stamp >> 32) != c.Generation || m.Node != n || !(sharers & c.Bit) || sharers == c.Bit ||
        Bit_Count(sharers) > Max_Sharers)
        return nullptr;
    return c.Sums + 3 * m.Slot[Bit_Count(sharers & c.Below)];
}

[[gnu::always_inline]] inline void Add_Routed(const Sharing_Context& c, BlockNode* n, const double (&v)[3]) {
    if (double* sum = Sum_Slot(c, n)) {
        for (int k = 0; k < 3; ++k) sum[k] += v[k];
        return;
    }
    for (int k = 0; k < 3; ++k) Atomic_Add(n->InternalForce[k], v[k]);
    if (!Sharing.Stale.load(std::memory_order_relaxed)) Sharing.Stale.store(true, std::memory_order_relaxed);
}

template <Node_Sums Mode>
inline void Add_To_Node(const Sharing_Context* c, BlockNode* n, const double (&v)[3], bool routed) {
    if constexpr (Mode == Node_Sums::Plain) {
        for (int k = 0; k < 3; ++k) n->InternalForce[k] += v[k];
    } else if constexpr (Mode == Node_Sums::Shared) {
        if (routed)
            Add_Routed(*c, n, v);
        else
            for (int k = 0; k < 3; ++k) Atomic_Add(n->InternalForce[k], v[k]);
    } else {
        for (int k = 0; k < 3; ++k) Atomic_Add(n->InternalForce[k], v[k]);
    }
}

// Whether a spring of the force list gets a force; if so, its target face.
inline const ElemFace* Force_Face(const ContactSpring* s) {
    const BlockElement* target = s->TargetElem;
    if (s->Elem->Model == 0 || !target || target->Model == 0) return nullptr;
    return &target->Faces[s->TargetFace];
}

// The force of one spring of the force list on its own node and the target face nodes;
// routes: the spring's route bits (Shared only).
template <Node_Sums Mode>
inline void Spring_Force(ContactSpring* s, const Sharing_Context* c, uint8_t routes) {
    const ElemFace* face = Force_Face(s);
    if (!face) {
        if (s->Model != 20) s->InContact = 0;
        Clear_Force_State(s);
        for (double& r : s->RefRelDisp) r = 0.0;
        return;
    }
    BlockElement* target = s->TargetElem;
    const ElemFace& tf = *face;
    const double* R = &tf.Frame[0][0];
    // The target face nodes that take a share (a node without weight takes none), in face order.
    BlockNode* shareNodes[Max_Face_Node];
    double shares[Max_Face_Node];
    bool routed[Max_Face_Node];
    int32_t count = 0;
    double targetInc[3] = {0.0, 0.0, 0.0};
    for (int32_t j = 0; j < tf.NodeCount; ++j) {
        const double w = s->Weights[j];
        if (w == 0.0) continue;
        BlockNode* n = target->Nodes[tf.Nodes[j]];
        shareNodes[count] = n;
        routed[count] = (routes >> (j + 1)) & 1;
        shares[count++] = w;
        for (int k = 0; k < 3; ++k) targetInc[k] += w * n->DeltDisp[k];
    }
    BlockNode* own = s->Node;
    double duGlobal[3], du[3], F[3];
    for (int k = 0; k < 3; ++k) duGlobal[k] = own->DeltDisp[k] - targetInc[k];
    Mat3_Mul_Vec(R, duGlobal, du);
    Spring_Force_Law(s, s->Model, R, du, F);
    const double ownShare[3] = {-F[0], -F[1], -F[2]};
    Add_To_Node<Mode>(c, own, ownShare, routes & 1);
    for (int32_t j = 0; j < count; ++j) {
        const double share[3] = {shares[j] * F[0], shares[j] * F[1], shares[j] * F[2]};
        Add_To_Node<Mode>(c, shareNodes[j], share, routed[j]);
    }
}

// The nodes that Spring_Force adds to, each with its route bit.
template <typename Visit>
inline void For_Each_Force_Node(const ContactSpring* s, Visit&& visit) {
    const ElemFace* tf = Force_Face(s);
    if (!tf) return;
    visit(s->Node, 0);
    for (int32_t j = 0; j < tf->NodeCount; ++j)
        if (s->Weights[j] != 0.0) visit(s->TargetElem->Nodes[tf->Nodes[j]], j + 1);
}

// The part [begin, end) of count items that a static schedule gives thread t of threads.
inline void Static_Part(long count, int threads, int t, long* begin, long* end) {
    const long chunk = count / threads, extra = count % threads;
    *begin = t * chunk + std::min<long>(t, extra);
    *end = *begin + chunk + (t < extra ? 1 : 0);
}

// A cache hint; the compiler's dead-code pass drops __builtin_prefetch on addresses loaded
// under a branch, hence the instruction itself where it exists.
inline void Prefetch(const void* p) {
#if defined(__x86_64__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(p)));
#else
    __builtin_prefetch(p, 0, 3);
#endif
}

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
    if (const BlockNode* n = s->Node) Prefetch(n);  // sums and increment share the first line
}

inline const ElemFace* Target_Face_Or_Null(const ContactSpring* s) {
    const BlockElement* t = s->TargetElem;
    if (!t || !t->Faces || s->TargetFace < 0 || s->TargetFace >= t->TotalFace) return nullptr;
    return &t->Faces[s->TargetFace];
}

inline void Prefetch_Face(const ContactSpring* s) {
    if (const ElemFace* f = Target_Face_Or_Null(s)) {
        Prefetch(&f->NodeCount);
        Prefetch(&f->Frame[0][0]);
        Prefetch(&f->Frame[2][2]);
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
        Prefetch(n);  // sums and increment share the first line
    }
}

// The marks of a spring's routed nodes, whose lines came with Prefetch_Nodes.
constexpr long Ahead_Marks = 1;

inline void Prefetch_Marks(const ContactSpring* s, uint8_t routes, const Sharing_Context& c) {
    if (!routes) return;
    For_Each_Force_Node(s, [&c, routes](const BlockNode* n, int bit) {
        if ((routes >> bit) & 1) Prefetch(&Mark_Of(c, n));
    });
}

// The spring forces of list[begin..end), in order.
template <Node_Sums Mode>
void Spring_Force_Range(const int32_t* list, long begin, long end, const Sharing_Context* c) {
    ContactSpring* const* springs = Spring_Vector.data();
    auto routes = [c](int32_t position) -> uint8_t {
        if constexpr (Mode == Node_Sums::Shared)
            return c->Routes[position];
        else
            return 0;
    };
    long i = begin;
    for (; i + Ahead_Record < end; ++i) {
        Prefetch_Record(springs[list[i + Ahead_Record]]);
        Prefetch_Target(springs[list[i + Ahead_Target]]);
        Prefetch_Face(springs[list[i + Ahead_Face]]);
        Prefetch_Nodes(springs[list[i + Ahead_Nodes]]);
        if constexpr (Mode == Node_Sums::Shared)
            Prefetch_Marks(springs[list[i + Ahead_Marks]], routes(list[i + Ahead_Marks]), *c);
        Spring_Force<Mode>(springs[list[i]], c, routes(list[i]));
    }
    for (; i < end; ++i) {
        if (i + Ahead_Target < end) Prefetch_Target(springs[list[i + Ahead_Target]]);
        if (i + Ahead_Face < end) Prefetch_Face(springs[list[i + Ahead_Face]]);
        if (i + Ahead_Nodes < end) Prefetch_Nodes(springs[list[i + Ahead_Nodes]]);
        Spring_Force<Mode>(springs[list[i]], c, routes(list[i]));
    }
}

// The force list is kept in parts, one per thread of the team that built it: part u holds the
// positions found by thread u in its static share of Spring_Vector, stored in Force_List from
// that share's first position on; the list is the parts in thread order.
struct Force_List_Segment {
    long Start = 0;   // first entry in Force_List
    long Length = 0;  // entries
};
struct alignas(64) Padded_Segment {
    Force_List_Segment Value;
    bool Changed = true;  // differs from the part before it
};
std::vector<Padded_Segment> Force_List_Segments;

// Each thread walks its static share of Spring_Vector, lists the springs that get a force this
// cycle and clears the accumulated displacements of the others.
void Build_Force_List_Part(Padded_Segment* part) {
    const long count = static_cast<long>(Spring_Vector.size());
    long begin, end;
    Static_Part(count, omp_get_num_threads(), omp_get_thread_num(), &begin, &end);
    int32_t* out = Force_List.data() + begin;
    long n = 0;
    bool differs = false;
    ContactSpring* const* springs = Spring_Vector.data();
    for (long i = begin; i < end; ++i) {
        if (i + Ahead_Record < end) Prefetch(springs[i + Ahead_Record]);
        ContactSpring* s = springs[i];
        if (s->Active == 1 && s->InContact == 1 && s->Elem->IfRigid == 0) {
            differs |= out[n] != static_cast<int32_t>(i);
            out[n++] = static_cast<int32_t>(i);
        } else {
            s->ShearDisp1 = s->ShearDisp2 = s->NormalDisp = 0.0;
        }
    }
    part->Changed = differs || part->Value.Start != begin || part->Value.Length != n;
    part->Value = {begin, n};
}

// Calls range(list, from, to) for the thread's static share of the whole list, read across the
// parts; list positions run on over the parts.
template <typename Range>
void For_Each_Share_Range(int threads, int t, Range&& range) {
    long total = 0;
    for (int u = 0; u < threads; ++u) total += Force_List_Segments[static_cast<std::size_t>(u)].Value.Length;
    long first, last;
    Static_Part(total, threads, t, &first, &last);
    long offset = 0;  // list position of the part's first entry
    for (int u = 0; u < threads && offset < last; ++u) {
        const Force_List_Segment& part = Force_List_Segments[static_cast<std::size_t>(u)].Value;
        const long from = std::max(first, offset), to = std::min(last, offset + part.Length);
        if (from < to) range(Force_List.data() + part.Start - offset, from, to);
        offset += part.Length;
    }
}

template <Node_Sums Mode>
void Spring_Force_Share(int threads, int t, const Sharing_Context* c) {
    For_Each_Share_Range(threads, t, [c](const int32_t* list, long from, long to) {
        Spring_Force_Range<Mode>(list, from, to, c);
    });
}

// On one thread of the team: a new marking generation, the key table sized to the nodes.
void Begin_Marking() {
    const std::size_t size = std::bit_ceil(std::max<std::size_t>(Node_Vector.size() + 1, 64));
    if (!Sharing.Marks || Sharing.KeyMask + 1 != size) {
        Sharing.Marks.reset(new Node_Mark[size]);
        Sharing.KeyMask = static_cast<uint32_t>(size - 1);
        Sharing.Generation = 0;
    }
    if (++Sharing.Generation == 0) {  // wrapped: no stamp may look current
        for (std::size_t k = 0; k < size; ++k) Sharing.Marks[k].Stamp.store(0, std::memory_order_relaxed);
        Sharing.Generation = 1;
    }
    if (Sharing.Routes.size() < Spring_Vector.size()) Sharing.Routes.resize(Spring_Vector.size());
}

// Sets the thread's bit on the nodes of its share; lists the keys it set it on.
void Mark_Share(int threads, int t) {
    Thread_Marks& mine = Sharing.Threads[static_cast<std::size_t>(t)];
    mine.Touched.clear();
    const uint64_t generation = Sharing.Generation, bit = uint64_t{1} << t;
    ContactSpring* const* springs = Spring_Vector.data();
    auto mark = [&](BlockNode* n, int) {
        const uint32_t key = static_cast<uint32_t>(n->Id) & Sharing.KeyMask;
        Node_Mark& m = Sharing.Marks[key];
        uint64_t old = m.Stamp.load(std::memory_order_relaxed);
        for (;;) {
            const bool fresh = (old >> 32) != generation;
            if (!fresh && (old & bit)) return;
            const uint64_t stamp = fresh ? (generation << 32 | bit) : (old | bit);
            if (m.Stamp.compare_exchange_weak(old, stamp, std::memory_order_relaxed)) {
                if (fresh) m.Node = n;
                mine.Touched.push_back(key);
                return;
            }
        }
    };
    For_Each_Share_Range(threads, t, [&](const int32_t* list, long from, long to) {
        for (long i = from; i < to; ++i) For_Each_Force_Node(springs[list[i]], mark);
    });
}

// After every thread has marked: the thread's slots on the shared nodes it touches, the shared
// nodes whose sums it adds (those where it is the lowest sharer) and the route bits of the
// springs of its share.
void Assign_Slots_And_Routes(int threads, int t) {
    Thread_Marks& mine = Sharing.Threads[static_cast<std::size_t>(t)];
    mine.Merged.clear();
    const uint32_t bit = uint32_t{1} << t, below = bit - 1;
    int32_t slots = 0;
    for (uint32_t key : mine.Touched) {
        Node_Mark& m = Sharing.Marks[key];
        const uint32_t sharers = static_cast<uint32_t>(m.Stamp.load(std::memory_order_relaxed));
        if (sharers == bit || Bit_Count(sharers) > Max_Sharers) continue;
        const int rank = Bit_Count(sharers & below);
        m.Slot[rank] = slots++;
        if (rank == 0) mine.Merged.push_back(key);
    }
    mine.Sums.assign(3 * static_cast<std::size_t>(slots), 0.0);
    const Sharing_Context c{Sharing.Marks.get(), Sharing.KeyMask, Sharing.Generation, bit, below,
                            mine.Sums.data(), nullptr};
    ContactSpring* const* springs = Spring_Vector.data();
    For_Each_Share_Range(threads, t, [&](const int32_t* list, long from, long to) {
        for (long i = from; i < to; ++i) {
            uint8_t routes = 0;
            For_Each_Force_Node(springs[list[i]], [&](const BlockNode* n, int route) {
                if (Sum_Slot(c, n)) routes |= static_cast<uint8_t>(1u << route);
            });
            Sharing.Routes[static_cast<std::size_t>(list[i])] = routes;
        }
    });
}

// After the pass: the sums of the shared nodes that the thread adds, in thread order. A node
// that no sharer added to this cycle is left alone (the marks may be older than the node).
// The other sharers' sums come from their caches: loaded a few nodes ahead.
constexpr std::size_t Merge_Ahead_Mark = 8, Merge_Ahead_Sums = 4;

void Prefetch_Sums(const Node_Mark& m) {
    const uint32_t sharers = static_cast<uint32_t>(m.Stamp.load(std::memory_order_relaxed));
    int rank = 0;
    for (uint32_t rest = sharers; rest; rest &= rest - 1, ++rank)
        Prefetch(Sharing.Threads[static_cast<std::size_t>(std::countr_zero(rest))].Sums.data() + 3 * m.Slot[rank]);
    Prefetch(m.Node);
}

void Add_Shared_Sums(int t) {
    const std::vector<uint32_t>& merged = Sharing.Threads[static_cast<std::size_t>(t)].Merged;
    const std::size_t count = merged.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + Merge_Ahead_Mark < count) Prefetch(&Sharing.Marks[merged[i + Merge_Ahead_Mark]]);
        if (i + Merge_Ahead_Sums < count) Prefetch_Sums(Sharing.Marks[merged[i + Merge_Ahead_Sums]]);
        const Node_Mark& m = Sharing.Marks[merged[i]];
        const uint32_t sharers = static_cast<uint32_t>(m.Stamp.load(std::memory_order_relaxed));
        const double* parts[Max_Sharers];
        int n = 0;
        bool added = false;
        for (uint32_t rest = sharers; rest; rest &= rest - 1, ++n) {
            const Thread_Marks& u = Sharing.Threads[static_cast<std::size_t>(std::countr_zero(rest))];
            parts[n] = u.Sums.data() + 3 * m.Slot[n];
            added |= parts[n][0] != 0.0 || parts[n][1] != 0.0 || parts[n][2] != 0.0;
        }
        if (!added) continue;
        for (int k = 0; k < 3; ++k) {
            double sum = m.Node->InternalForce[k];
            for (int j = 0; j < n; ++j) sum += parts[j][k];
            m.Node->InternalForce[k] = sum;
        }
    }
}

// The spring forces of the thread's share with shared node sums; the marks redone first if asked.
void Shared_Force_Pass(int threads, int t, bool remark) {
    Thread_Marks& mine = Sharing.Threads[static_cast<std::size_t>(t)];
    if (remark) {
#pragma omp single
        Begin_Marking();
        Mark_Share(threads, t);
#pragma omp barrier
        Assign_Slots_And_Routes(threads, t);
    } else {
        std::fill(mine.Sums.begin(), mine.Sums.end(), 0.0);
    }
    const uint32_t bit = uint32_t{1} << t;
    const Sharing_Context c{Sharing.Marks.get(), Sharing.KeyMask, Sharing.Generation, bit, bit - 1,
                            mine.Sums.data(), Sharing.Routes.data()};
    Spring_Force_Share<Node_Sums::Shared>(threads, t, &c);
#pragma omp barrier
    Add_Shared_Sums(t);
}

}  // namespace

void CalSpringForceLoop(const std::vector<int32_t>& list) {
    const long count = static_cast<long>(list.size());
#pragma omp parallel
    {
        const int threads = omp_get_num_threads();
        long begin, end;
        Static_Part(count, threads, omp_get_thread_num(), &begin, &end);
        if (threads > 1)
            Spring_Force_Range<Node_Sums::Atomic>(list.data(), begin, end, nullptr);
        else
            Spring_Force_Range<Node_Sums::Plain>(list.data(), begin, end, nullptr);
    }
    Spring_Law_Report_Missing_User_Law();
}

void CalContactForceKernel() {
    if (If_Auto_Create_Contact[0] == 1) AutoCreateFaceContacts();
    if (!Spring_List.first) return;
    if (If_Renew_Contact == 1 && Total_Spring_Num != 0) {
        RenewSpringContacts();
        DropSiblingContacts();
    }
    // The force list and the spring forces in one parallel region.
    if (Force_List.size() < Spring_Vector.size()) Force_List.resize(Spring_Vector.size());
    const std::size_t threads = static_cast<std::size_t>(omp_get_max_threads());
    if (Force_List_Segments.size() < threads) Force_List_Segments.resize(threads);
    if (Sharing.Threads.size() < threads) Sharing.Threads.resize(threads);
    Sharing.Stale.store(false, std::memory_order_relaxed);
    int team = 0;
    bool remarked = false;
#pragma omp parallel
    {
        const int teamSize = omp_get_num_threads(), t = omp_get_thread_num();
        Build_Force_List_Part(&Force_List_Segments[static_cast<std::size_t>(t)]);
        if (teamSize == 1) {
            Spring_Force_Share<Node_Sums::Plain>(1, 0, nullptr);
        } else {
#pragma omp barrier
            if (teamSize > Max_Marked_Team) {
                Spring_Force_Share<Node_Sums::Atomic>(teamSize, t, nullptr);
            } else {
                bool remark = Sharing.Redo || Sharing.Team != teamSize;
                for (int u = 0; u < teamSize && !remark; ++u)
                    remark = Force_List_Segments[static_cast<std::size_t>(u)].Changed;
                Shared_Force_Pass(teamSize, t, remark);
                if (t == 0) {
                    team = teamSize;
                    remarked = remark;
                }
            }
        }
    }
    if (remarked || team == 0) Sharing.Team = team;  // a cycle without marks leaves none
    Sharing.Redo = Sharing.Stale.load(std::memory_order_relaxed);
    Spring_Law_Report_Missing_User_Law();
    if (Contact_Step_Rigid_Faces) Contact_Step_Rigid_Faces();
}

void CalJointWaterPressure() {
    if (SimpleFSI != 1) return;
    const double* P1 = SimpleFSI_PointA;
    const double* P2 = SimpleFSI_PointB;
    const double* N = SimpleFSI_Dir;
    const long count = static_cast<long>(Spring_Vector.size());
#pragma omp parallel for schedule(static)
    for (long i = 0; i < count; ++i) {
        ContactSpring* s = Spring_Vector[static_cast<std::size_t>(i)];
        if (s->Active != 1 || !(s->CrackIter >= 0 || s->InContact == 0)) continue;
        if (s->Elem->Model == 0) continue;
        s->Cohesion = s->Tension = 0.0;
        const double* c = s->Node->Coord;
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
        const double p = 9800.0 * h * (s->NodeArea ? *s->NodeArea : 0.0);
        const double local[3] = {0.0, 0.0, p};
        double global[3];
        Mat3T_Mul_Vec(&s->Elem->Faces[s->Face].Frame[0][0], local, global);
        for (int k = 0; k < 3; ++k) Atomic_Add(s->Node->InternalForce[k], global[k]);
    }
}

KELMOR_MODULE(contacts) {
    Spring_User_Interface_Law = &UserLaw_Interface_Call;
    Spring_Clear_Force_State = &Clear_Force_State;
    Spring_Reset_Contact_And_Damage = &Reset_Contact_And_Damage;
    modules.AddLoadReset("contacts", &Contacts_Reset_To_Load);
    modules.AddLoadReset("interfaces", &Interfaces_Reset_To_Load);
    modules.SetClearStep(kelmor::ClearSlot::Springs, &Contacts_Clear_All);
    modules.SetClearStep(kelmor::ClearSlot::EdgeSprings, &Free_All_Edge_Springs);
    modules.SetCycleStep(kelmor::CycleSlot::ContactForces, &CalContactForceKernel);
    modules.SetCycleStep(kelmor::CycleSlot::JointWaterPressure, &CalJointWaterPressure, &Joint_Water_On);
}
