// Host elements of bar nodes: search, weights and the checked id lookup.
#include "kernel/bars/bar_host.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "kernel/blocks/block_node.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/core/geometry_tests.h"
#include "kernel/core/host_output.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"

// Ids are looked up by slot number, with slot 0 ruled out, so the -1 of a node without a host ends
// here as null and callers need only the null test.
BlockElement* Bar_Host_Element(int32_t id) {
    if (id < 1 || static_cast<std::size_t>(id) >= Elem_Id_Vector.size()) return nullptr;
    BlockElement* e = Elem_Id_Vector[static_cast<std::size_t>(id)];
    return e && e->IfUsed == 1 ? e : nullptr;
}

namespace {

// Whether the live element with a model hosts p: inside every face, or within faceTol of a face
// that holds p's projection. centroid(f) and normal(f) give face f's plane, distance(f) p's
// distance from it.
template <class Centroid, class Normal, class Distance>
bool Hosts(const BlockElement* e, const double p[3], double faceTol, Centroid centroid, Normal normal,
           Distance distance) {
    // A point is inside when the unit vector from it to each face's centroid has a positive dot
    // product with that face's normal, so the normals must point outward. For a top face with
    // centroid (0.5, 0.5, 1) and normal (0, 0, 1), p = (0.2, 0.5, 0.9) passes, while p = (0.2,
    // 0.5, 1) gives exactly 0 and fails. Such points are left to the tolerance loop below.
    bool inside = true;
    for (int32_t f = 0; f < e->TotalFace && inside; ++f) {
        double v[3];
        const double* c = centroid(f);
        for (int j = 0; j < 3; ++j) v[j] = c[j] - p[j];
        Normalize3(v);
        inside = Dot3(v, normal(f)) > 0.0;
    }
    if (inside) return true;
    // The plane distance is tested first, as a plane reaches past its face: a point can lie close
    // to the plane and still project outside the polygon.
    for (int32_t f = 0; f < e->TotalFace; ++f)
        if (distance(f) <= faceTol && Elem_Face_Contains_Projection(e, f, p)) return true;
    return false;
}

// Hosts on the face records.
bool Hosts_By_Records(const BlockElement* e, const double p[3], double faceTol) {
    return Hosts(
        e, p, faceTol, [e](int32_t f) { return e->Faces[f].Centroid(); },
        [e](int32_t f) { return e->Faces[f].Normal(); },
        [e, p](int32_t f) { return Point_Plane_Distance(p, e->Faces[f].Centroid(), e->Faces[f].Normal()); });
}

}  // namespace

int32_t Bar_Find_Host_Element(const double p[3], double faceTol) {
    int32_t found = -1;
    // Returning false from the visitor goes on to the next element and true ends the walk, so
    // where two elements both hold p, as on a shared face, the first in grid order is taken.
    Bar_For_Grid_Elements(p, [&](BlockElement* e) {
        if (e->IfUsed != 1 || e->Model == 0 || !Hosts_By_Records(e, p, faceTol)) return false;
        found = e->Id;
        return true;
    });
    return found;
}

namespace {

// Point_Plane_Distance(p, plane centroid, plane normal), its parts kept.
inline double Plane_Distance(const BarFacePlane& plane, const double p[3]) {
    // Dividing by the length lets a normal that is not of unit length serve too: Normal (0, 0, 2),
    // centroid z = 3 and p z = 4 give |8 - 6| / 2 = 1.
    return std::fabs(Dot3(plane.Normal, p) - plane.NormalDotCentroid) / plane.NormalLength;
}

// With null planes the distances come from the face records; otherwise planes must hold an entry
// for each face of the node's host, in face order.
void Host_Weights(BarNode& node, bool clearBeyond, const BarFacePlane* planes) {
    const BlockElement* e = Bar_Host_Element(node.RelaElem);
    if (!e) return;
    double w[32];
    const int32_t faces = e->TotalFace < 32 ? e->TotalFace : 32;
    double sum = 0.0;
    for (int32_t f = 0; f < faces; ++f) {
        const ElemFace& face = e->Faces[f];
        double d = planes ? Plane_Distance(planes[f], node.Coord)
                          : Point_Plane_Distance(node.Coord, face.Centroid(), face.Normal());
        // A node lying on a face would divide by zero. With the floor that face weighs 1e10
        // against, say, 2 for a face 0.5 away, so it takes practically the whole weight.
        if (d < 1e-10) d = 1e-10;
        w[f] = 1.0 / d;
        sum += w[f];
    }
    double r[8] = {};
    for (int32_t f = 0; f < faces; ++f) {
        const ElemFace& face = e->Faces[f];
        // The shares of the faces add up to 1: distances 0.25 and 0.75 give weights 4 and 1.333,
        // and so shares 0.75 and 0.25.
        const double wf = w[f] / sum;
        double fw[4] = {};
        if (face.NodeCount == 3)
            Triangle_Area_Coords(e->Nodes[face.Nodes[0]]->Coord(), e->Nodes[face.Nodes[1]]->Coord(),
                                 e->Nodes[face.Nodes[2]]->Coord(), node.Coord, fw);
        else if (face.NodeCount == 4)
            Elem_QuadFace_Weights(e, f, node.Coord, fw);
        else if (face.NodeCount == 2)
            Elem_EdgeFace_Weights(e, f, node.Coord, fw);
        else
            continue;
        // A vertex collects from each face it belongs to, hence the sum rather than an assignment.
        for (int32_t v = 0; v < face.NodeCount; ++v)
            if (face.Nodes[v] < 8) r[face.Nodes[v]] += fw[v] * wf;
    }
    const int32_t count = e->TotalVertex < 8 ? e->TotalVertex : 8;
    for (int32_t m = 0; m < 8; ++m)
        if (m < count)
            node.ElemRatio[m] = r[m];
        else if (clearBeyond)
            node.ElemRatio[m] = 0.0;
}

// Addresses of aligned objects share their low bits, so the key is mixed and its upper bits are
// used. The mask must be a power of two less one.
std::size_t Key_Hash(const BlockElement* e, std::size_t mask) {
    auto x = static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(e));
    x ^= x >> 17;
    x *= 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(x >> 29) & mask;
}

// Each thread's own, though set-ups run on the script thread.
thread_local BarHostSearch Setup_Search;
// How many Bar_Setup_Batch objects are alive on this thread; at 0 each call of Bar_Setup_Search
// begins a pass of its own.
thread_local int Setup_Batches = 0;
// Elements whose planes are kept at most (about 700 bytes each).
constexpr std::size_t Kept_Elements = 1 << 16;

}  // namespace

void Bar_Host_Weights(BarNode& node, bool clearBeyond) {
    Host_Weights(node, clearBeyond, nullptr);
}

// Decides whether planes taken in an earlier pass still hold. The comparison is exact, so the
// smallest move of a reference coordinate has the planes taken anew.
bool BarHostSearch::Same_Sources(const Entry& entry, const BlockElement* e) const {
    if (!entry.Kept || entry.ElemType != e->ElemType || entry.TotalVertex != e->TotalVertex ||
        entry.TotalFace != e->TotalFace)
        return false;
    // The counts were found equal above, and Planes admits no element beyond the array limits, so
    // these loops stay inside the entry's arrays.
    for (int32_t i = 0; i < e->TotalVertex; ++i) {
        const BlockNode* n = e->Nodes[i];
        if (entry.Nodes[i] != n || entry.Coord0[i][0] != n->Coord0[0] || entry.Coord0[i][1] != n->Coord0[1] ||
            entry.Coord0[i][2] != n->Coord0[2])
            return false;
    }
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        const ElemFace& face = e->Faces[f];
        const uint8_t* kept = entry.Faces[f];
        // A face that has gained a record since the planes were taken also rejects the entry, even
        // when its node table is unchanged.
        if (face.Has_Cold() || kept[0] != face.RefGeom || kept[1] != face.NodeCount) return false;
        for (int32_t k = 0; k < Max_Face_Node; ++k)
            if (kept[2 + k] != face.Nodes[k]) return false;
    }
    return true;
}

// Overwrites the whole used part of the entry, so it serves a new entry and a stale one alike. The
// caller must have checked the element against the array limits.
void BarHostSearch::Take(Entry& entry, const BlockElement* e) {
    entry.Elem = e;
    entry.Pass = pass_;
    entry.ElemType = e->ElemType;
    entry.TotalVertex = e->TotalVertex;
    entry.TotalFace = e->TotalFace;
    entry.Kept = true;
    for (int32_t i = 0; i < entry.TotalVertex; ++i) {
        entry.Nodes[i] = e->Nodes[i];
        for (int j = 0; j < 3; ++j) entry.Coord0[i][j] = e->Nodes[i]->Coord0[j];
    }
    for (int32_t f = 0; f < entry.TotalFace; ++f) {
        const ElemFace& face = e->Faces[f];
        // The planes still serve the present pass; clearing Kept only makes Same_Sources refuse
        // them in the next one.
        if (face.Has_Cold()) entry.Kept = false;
        uint8_t* kept = entry.Faces[f];
        kept[0] = face.RefGeom;
        kept[1] = static_cast<uint8_t>(face.NodeCount);
        for (int32_t k = 0; k < Max_Face_Node; ++k) kept[2 + k] = face.Nodes[k];
        BarFacePlane& plane = entry.Plane[f];
        Face_Plane_Peek(face, plane.Centroid, plane.Normal);
        plane.NormalDotCentroid = Dot3(plane.Normal, plane.Centroid);
        plane.NormalLength = std::sqrt(Dot3(plane.Normal, plane.Normal));
    }
}

void BarHostSearch::Begin_Pass() {
    // A wrapped pass number starts afresh.
    if (++pass_ == 0) {
        // Entries stamped before the wrap could carry a number that comes round again and would
        // then pass as already checked, so they are dropped.
        Clear();
        pass_ = 1;
    }
}

// Looks the element up by its address, adding it when new. Within one pass an entry is checked
// once at most, which is why block geometry must not change during a pass.
const BarFacePlane* BarHostSearch::Planes(const BlockElement* e) {
    if (e->TotalFace > Max_Elem_Face || e->TotalVertex > Max_Elem_Vertex) return nullptr;
    // This empties the whole table, including entries of the present pass, so a pointer returned
    // by an earlier call may be dead after this one.
    if (count_ >= Kept_Elements) Clear();
    // The table is kept at most half full, so a probe always meets a free slot and ends. With 1024
    // slots the 512th entry still fits (2 * 512 = 1024), and the 513th doubles the table first.
    if (slots_.empty() || 2 * (count_ + 1) > slots_.size()) {
        std::vector<int32_t> slots(slots_.empty() ? 1024 : 2 * slots_.size(), -1);
        const std::size_t mask = slots.size() - 1;
        // Only the indices are placed again; the entries themselves stay where they are.
        for (std::size_t k = 0; k < count_; ++k) {
            std::size_t h = Key_Hash(At(k).Elem, mask);
            while (slots[h] >= 0) h = (h + 1) & mask;
            slots[h] = static_cast<int32_t>(k);
        }
        slots_.swap(slots);
    }
    const std::size_t mask = slots_.size() - 1;
    std::size_t h = Key_Hash(e, mask);
    for (; slots_[h] >= 0; h = (h + 1) & mask) {
        Entry& entry = At(static_cast<std::size_t>(slots_[h]));
        if (entry.Elem != e) continue;
        // The first visit in this pass: an unchanged element is just stamped, a changed one is
        // taken again into the same entry, so its slot stays right.
        if (entry.Pass != pass_) {
            if (Same_Sources(entry, e))
                entry.Pass = pass_;
            else
                Take(entry, e);
        }
        return entry.Plane;
    }
    if (count_ == chunks_.size() * Chunk_Entries)
        chunks_.push_back(std::unique_ptr<Entry[]>(new Entry[Chunk_Entries]));
    // The probe stopped at a free slot of the table as it is after any growth, so h is where the
    // next lookup of this element will end.
    slots_[h] = static_cast<int32_t>(count_);
    Entry& entry = At(count_++);
    Take(entry, e);
    return entry.Plane;
}

int32_t BarHostSearch::Find_Host(const double p[3], double faceTol) {
    int32_t found = -1;
    Bar_For_Grid_Elements(p, [&](BlockElement* e) {
        // Tested before Planes is called, so that dead elements and those without a model take up
        // no entry.
        if (e->IfUsed != 1 || e->Model == 0) return false;
        const BarFacePlane* planes = Planes(e);
        const bool hosts = planes ? Hosts(
                                        e, p, faceTol, [planes](int32_t f) { return planes[f].Centroid; },
                                        [planes](int32_t f) { return planes[f].Normal; },
                                        [planes, p](int32_t f) { return Plane_Distance(planes[f], p); })
                                  : Hosts_By_Records(e, p, faceTol);
        if (hosts) found = e->Id;
        return hosts;
    });
    return found;
}

void BarHostSearch::Host_Weights(BarNode& node) {
    const BlockElement* e = Bar_Host_Element(node.RelaElem);
    // The leading :: is needed: inside the class the plain name finds this member, not the
    // function of the file.
    if (e) ::Host_Weights(node, true, Planes(e));  // on the records when the element has no planes
}

// Swapping with empty vectors releases the memory, which clear() would keep. The pass number runs
// on, as no entry is left to compare with it.
void BarHostSearch::Clear() {
    std::vector<int32_t>().swap(slots_);
    std::vector<std::unique_ptr<Entry[]>>().swap(chunks_);
    count_ = 0;
}

// Outside a batch, call this once for a set-up and keep the reference: a second call begins
// another pass and has the elements checked again.
BarHostSearch& Bar_Setup_Search() {
    if (Setup_Batches == 0) Setup_Search.Begin_Pass();
    return Setup_Search;
}

Bar_Setup_Batch::Bar_Setup_Batch() {
    // Only the outermost batch begins a pass; a nested one finds the count above 0 and shares the
    // pass under way.
    if (Setup_Batches++ == 0) Setup_Search.Begin_Pass();
}

Bar_Setup_Batch::~Bar_Setup_Batch() {
    // The planes stay in memory after the last batch and are checked again on their next use.
    --Setup_Batches;
}

void Bar_Forget_Host_Search() {
    Setup_Search.Clear();
}

int32_t Bar_Drop_Stale_Hosts() {
    int32_t dropped = 0;
    for (int32_t b = 0; b < BarCount && b < static_cast<int32_t>(BarList.size()); ++b)
        for (BarNode& node : BarList[static_cast<std::size_t>(b)].Nodes)
            if (node.RelaElem >= 0 && !Bar_Host_Element(node.RelaElem)) {
                // The node now looks like one that never had a host, so a second call neither
                // counts it again nor repeats the message.
                node.RelaElem = -1;
                for (double& r : node.ElemRatio) r = 0.0;
                ++dropped;
            }
    if (dropped > 0)
        Kernel_InfoBox(Kernel_Tr(
            "Bar nodes lost their host elements after the block model changed; they are uncoupled.\n",
            "杆件节点在块体模型改变后失去了宿主单元，已不再耦合。\n"));
    return dropped;
}
