// Geometry of block elements derived from node coordinates: face tables, face centroids,
// areas and node area shares, outward face frames, centroids, volumes and node shares,
// integration sub-cells, block and cell lengths, and the small geometric queries that the
// contact, particle and rigid-face modules ask of one element.
//
// Orientation convention: a face frame's third row is the outward unit normal. The set-up
// routines reverse a face whose normal points into the element; renewal keeps the order.
// The whole-model routines visit the live elements of Elem_List in list order; the
// one-element routines write only the element's own fields and are safe in parallel loops.
#pragma once

#include <cstdint>

#include "tovrix/block_element_codes.h"

struct BlockElement;
struct ContactSpring;

// Whole model.
void Init_All_Element_Face_Table();
void Cal_All_Element_Face_NodeArea();          // on Coord0; clears the faces' IfQuietBound
void Init_All_Element_Face_Frames();           // on Coord0, needs centroids on Coord0
void Renew_All_Element_Centroid_And_Faces();   // on Coord, keeps the face order
void Cal_All_Element_Volume_And_NodeWeight();  // on Coord0; Volume0, weighted shares, NodeVolume
void Init_All_Element_SubCells();              // on Coord0
void Renumber_All_Nodes();
void Cal_Min_Max_Block_Length();
void Opti_Cell_Length_From_Elements();
void Limit_Contact_Tol_By_Spring_Gap();

// Gives every face of the live elements its cold record (before a change of Coord0).
void Form_All_Face_Records();

// One element.
void Elem_Init_Face_Table(BlockElement* elem);
void Elem_Renew_Centroid_And_Faces(BlockElement* elem);
void Elem_Cal_Face_NodeArea(BlockElement* elem);
void Elem_Cal_Volume_And_NodeWeight(BlockElement* elem);
// Large displacement, one pass over the element: its nodes' Coord gathered into an ElemCoords,
// then from it the centroid, the faces' centroids, frames (reversed where they point inward),
// node area shares and areas, the volume and the equal node shares: the values of
// Elem_Renew_Centroid_And_Faces, Elem_Cal_Volume_And_NodeWeight and Elem_Cal_Face_NodeArea in
// turn. The sub-cells renew from the same coordinates (subcell_geometry.h).
struct ElemCoords {
    alignas(32) double x[Max_Elem_Vertex][4];  // local node i's Coord in x[i][0..2], x[i][3] = 0
};
void Elem_Gather_Coords(const BlockElement* elem, ElemCoords& coords);
// What the renewal of a three-dimensional element keeps: its coordinates, from which the faces
// that carry no spring or quiet boundary get their centroid, frame, node area shares and area
// when first read or written (Face_Renew_Pending); those faces' turning, and the element's
// centroid, volume and node shares, are renewed at once. One block on a cache line: the
// element's TotalVertex rows of three coordinates (three lines for eight vertices, which the
// cycle writes), then the guard of the faces' renewal (Busy), which only that renewal touches.
struct alignas(64) ElemRenewal {
    double Row0[3];  // the first row; the others follow

    double (*Rows())[3] { return reinterpret_cast<double(*)[3]>(Row0); }
    int32_t* Busy(int32_t vertices) { return reinterpret_cast<int32_t*>(Rows() + vertices); }
    // Takes and gives back the guard of the lazy renewals.
    void Lock(int32_t vertices) {
        int32_t* busy = Busy(vertices);
        while (__atomic_exchange_n(busy, 1, __ATOMIC_ACQUIRE))
            while (__atomic_load_n(busy, __ATOMIC_RELAXED)) __builtin_ia32_pause();
    }
    void Unlock(int32_t vertices) { __atomic_store_n(Busy(vertices), 0, __ATOMIC_RELEASE); }
    // The kept coordinates of the element's `vertices` nodes, in the layout of ElemCoords.
    void Kept_Coords(int32_t vertices, ElemCoords& coords) {
        const double(*rows)[3] = Rows();
        for (int32_t i = 0; i < vertices; ++i) {
            coords.x[i][0] = rows[i][0];
            coords.x[i][1] = rows[i][1];
            coords.x[i][2] = rows[i][2];
            coords.x[i][3] = 0.0;
        }
    }
};
// The element's block, made for its vertex count when absent; and its release.
ElemRenewal& Elem_Renewal(BlockElement* elem);
void Free_Elem_Renewal(BlockElement* elem);
void Elem_Renew_Geometry_From(BlockElement* elem, const ElemCoords& coords);
// The same from the element's nodes (the gather and the renewal).
void Elem_Renew_Geometry(BlockElement* elem);
// Sub-cells from a table of rows of element-local node indices (3 per row for triangles,
// 4 for tetrahedra), one row per sub-cell, TotalSubCell rows; on Coord0.
void Elem_Init_SubCells_Tri(BlockElement* elem, const int32_t (*table)[4]);
void Elem_Init_SubCells_Tet(BlockElement* elem, const int32_t (*table)[4]);

// Queries on the current geometry.
bool Elem_Contains_Point(const BlockElement* elem, const double point[3]);
bool Elem_Face_Contains_Projection(const BlockElement* elem, int32_t face, const double point[3]);
bool Elem_Find_Contact_Face(const BlockElement* elem, const double point[3], const ContactSpring* spring,
                            int32_t* outFace);
void Elem_QuadFace_Weights(const BlockElement* elem, int32_t face, const double point[3], double out[4]);
void Elem_QuadFace_Weights_To_Spring(const BlockElement* elem, int32_t face, ContactSpring* spring,
                                     const double point[3]);
void Elem_EdgeFace_Weights(const BlockElement* elem, int32_t face, const double point[3], double out[2]);
void Elem_EdgeFace_Weights_To_Spring(const BlockElement* elem, int32_t face, ContactSpring* spring,
                                     const double point[3]);

// Signed volume (area for planar types) of an element with linked Nodes, on Coord0 when
// reference is true, else on Coord. Positive for the kernel's node order: planar elements
// counter-clockwise seen from +z; tetrahedra with (X1-X0, X2-X0, X3-X0) right-handed;
// pyramids with the base counter-clockwise seen from the apex; wedges and hexahedra with the
// bottom counter-clockwise seen from the top.
double Elem_Signed_Volume(const BlockElement* elem, bool reference);

// Mesh readers and the host's mesh call this for each new element (Nodes linked, Coord0 set):
// an element of negative signed volume gets its node order mirrored (Nodes and NodeIds).
// Returns true when the order was changed.
bool Elem_Correct_Inverted(BlockElement* elem);

// Sets Mirrored from the signed volume on Coord0 (Nodes linked): 1 for an element whose order
// Elem_Correct_Inverted would mirror.
void Elem_Set_Handedness(BlockElement* elem);

// The local node that plays node i of the kernel's order: i itself, or its mirror partner for a
// Mirrored element.
int32_t Elem_Mirror_Map(const BlockElement* elem, int32_t i);

// The face number of the element's node list (the face table row whose nodes the face has) of
// internal face f, and back (the map is its own inverse); f itself unless Mirrored.
int32_t Elem_Listed_Face(const BlockElement* elem, int32_t f);
