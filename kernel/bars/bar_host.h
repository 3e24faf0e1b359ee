// The block elements that host bar nodes: the search by the block cell grid, the interpolation
// weights of a node over its host's nodes, and the checked lookup of a stored host id.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "kernel/bars/bar_records.h"
#include "kernel/blocks/block_element.h"

// The live element with that id, or null (an id beyond the model, a freed or switched-off slot).
BlockElement* Bar_Host_Element(int32_t id);

// Calls visit(element) for the elements of the block-grid cells around p, in cell and list
// order, until it returns true.
template <class Visit>
void Bar_For_Grid_Elements(const double p[3], Visit visit);

// The id of the first live element with a model that contains p, or that has a face within
// faceTol of p whose projection of p lies on the face; -1 when none.
int32_t Bar_Find_Host_Element(const double p[3], double faceTol);

// ElemRatio of a node from its host's faces (inverse face distances times face weights); a node
// without a live host gets nothing. Entries beyond the host's node count are 0 (clearBeyond) or
// kept.
void Bar_Host_Weights(BarNode& node, bool clearBeyond = true);

// The face planes of the elements that bar set-ups visit: per face the centroid and unit normal
// that its cold fields read (Face_Plane_Peek), so that a set-up makes no face record. An element's
// planes are kept with what they were taken from (its node pointers and reference coordinates,
// its type and face tables, and whether a face had a record), looked at again on the element's
// first visit in a later pass and taken anew when any of it differs or a face has a record. One
// pass is one bar set-up, or the set-ups of one Bar_Setup_Batch, during which no block geometry
// changes. One per thread (Bar_Setup_Search).
struct BarFacePlane {
    double Centroid[3];
    double Normal[3];
    double NormalDotCentroid;  // Dot3(Normal, Centroid)
    double NormalLength;       // sqrt(Dot3(Normal, Normal))
};
class BarHostSearch {
public:
    // Starts a pass.
    void Begin_Pass();
    // The planes of the element's faces, TotalFace of them, valid until the next call; null for an
    // element beyond Max_Elem_Face faces or Max_Elem_Vertex nodes, searched on its records.
    const BarFacePlane* Planes(const BlockElement* elem);
    // The same search as Bar_Find_Host_Element, on the planes.
    int32_t Find_Host(const double p[3], double faceTol);
    // Bar_Host_Weights on the planes.
    void Host_Weights(BarNode& node);
    // Forgets every element (and gives the memory back).
    void Clear();

private:
    struct Entry {
        const BlockElement* Elem = nullptr;
        uint32_t Pass = 0;
        bool Kept = false;  // no face had a record: the planes may serve a later pass
        int32_t ElemType = 0, TotalVertex = 0, TotalFace = 0;
        const BlockNode* Nodes[Max_Elem_Vertex] = {};
        double Coord0[Max_Elem_Vertex][3] = {};
        uint8_t Faces[Max_Elem_Face][2 + Max_Face_Node] = {};  // RefGeom, NodeCount, Nodes
        BarFacePlane Plane[Max_Elem_Face] = {};
    };
    bool Same_Sources(const Entry& entry, const BlockElement* elem) const;
    void Take(Entry& entry, const BlockElement* elem);

    Entry& At(std::size_t k) { return chunks_[k / Chunk_Entries][k % Chunk_Entries]; }

    // Entries in blocks that never move, each allocated apart from the small-object heap.
    static constexpr std::size_t Chunk_Entries = 256;
    std::vector<std::unique_ptr<Entry[]>> chunks_;
    std::size_t count_ = 0;
    std::vector<int32_t> slots_;  // open addressing into the entries (-1 free), a power of two long
    uint32_t pass_ = 0;
};

// The search of the bar set-ups: a pass begins at every call outside a Bar_Setup_Batch and with
// the outermost batch.
BarHostSearch& Bar_Setup_Search();
// One pass across the set-ups of its lifetime (the bars of one import or download).
class Bar_Setup_Batch {
public:
    Bar_Setup_Batch();
    ~Bar_Setup_Batch();
    Bar_Setup_Batch(const Bar_Setup_Batch&) = delete;
    Bar_Setup_Batch& operator=(const Bar_Setup_Batch&) = delete;
};
// Gives the memory of this thread's search back (the bar list emptied).
void Bar_Forget_Host_Search();

// A node whose stored host is stale (no live element under the id any more) loses it; the
// first such node of a call shows one message. Returns the count dropped.
int32_t Bar_Drop_Stale_Hosts();

#include "kernel/bars/bar_host_inl.h"
