// Block element record with its faces and integration sub-cells.
//
// Ownership: elements are taken from a stable pool (BlockElement_New) and owned by Elem_List;
// they never move, so springs, contacts and faces may point at them. An element owns one
// contiguous block that holds its SubCells, a pointer back to it, Faces, NodeWeight, Nodes,
// NodeIds and SubCellGeoms arrays (allocated by BlockElement_Set_Type_Counts), and, made only
// when needed, its sub-cell states (SubCellStates), stiffness matrices (StiffMatrices), cold
// fields (Cold) and its faces' cold records (ElemFace::ColdRec); BlockElement_Delete frees them
// and the record. Its cold material entry (MatSlot) is taken with the record and given back with
// it. Nodes are pointed at, never owned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kernel/blocks/element_types.h"

struct BlockElement;
struct BlockNode;
struct ContactSpring;
struct ElemRenewal;

// The face fields that the cycle does not read: geometry, springs and the fracture-seepage link.
// A face has one only after a writer gave it a value or a read formed it (ElemFace::Cold).
struct FaceCold {
    double Centroid[3] = {};
    double NodeArea[Max_Face_Node] = {};  // share of the face area per face node
    double Area = 0.0;                    // edge length for planar types
    double Frame[3][3] = {};              // rows t1, t2 (planar: plane normal), outward normal
    ContactSpring* Springs[Max_Face_Node] = {};
    int32_t FracSeepElemNo = -1;

    const double* Normal() const { return Frame[2]; }
};

// Bits of ElemFace::RefGeom: which geometry of a face without a cold record is the set-up's
// formation on Coord0 in the face's node order (the rest is at the defaults).
inline constexpr uint8_t Face_Ref_Areas = 1;  // centroid, node area shares and area
inline constexpr uint8_t Face_Ref_Frame = 2;  // frame, not reversed
// The record lies in one array with those of the element's other faces, owned by face 0's
// pointer (Elem_Form_Face_Records); kept while ColdRec is set.
inline constexpr uint8_t Face_Cold_Shared = 0x80;
// Large displacement: the record's centroid, frame, node area shares and area wait for the
// renewal from the coordinates that the element's last renewal kept (BlockElement::Renewal),
// which the first read or write makes (Face_Renew_Pending). Turned: that renewal reversed the
// face, so the centroid is the mean in the order before and the frame the one of that order,
// negated. Set only while ColdRec is set.
inline constexpr uint8_t Face_Renew_Waits = 0x40;
inline constexpr uint8_t Face_Renew_Turned = 0x20;

// One face of an element: an edge (2 nodes) for planar types, a triangle or quadrilateral
// otherwise. Node lists are local indices into the element's node arrays. The faces of an
// element lie in its array block after a pointer to the element (ElemFace::Owner).
struct ElemFace {
    int32_t NodeCount = 0;
    uint8_t Nodes[Max_Face_Node] = {};  // face order, possibly reversed by the frame set-up
    uint8_t IfFree = 0;                 // face carries interface springs
    uint8_t IfBroken = 0;
    uint8_t IfQuietBound[3] = {};
    uint8_t Index = 0;    // position in the element's face array
    uint8_t RefGeom = 0;  // Face_Ref_ bits, read only while ColdRec is null; Face_Cold_Shared, Face_Renew_
    int8_t NeighborFace = -1;
    BlockElement* NeighborElem = nullptr;
    FaceCold* ColdRec = nullptr;  // owned; see Cold and Mut

    ElemFace() = default;
    ElemFace(const ElemFace&) = delete;
    ElemFace& operator=(const ElemFace&) = delete;
    ~ElemFace() {
        if (!(RefGeom & Face_Cold_Shared)) delete ColdRec;
    }

    BlockElement* Owner() const {
        return *reinterpret_cast<BlockElement* const*>(reinterpret_cast<const unsigned char*>(this - Index) -
                                                       sizeof(BlockElement*));
    }
    // The cold fields: the record, or, without one, the defaults or (RefGeom) the record formed
    // now from the nodes. Safe in parallel reads.
    const FaceCold& Cold() const;
    // The record, made (at the values Cold reads) when absent; for writers.
    FaceCold& Mut();
    bool Has_Cold() const { return Cold_Ptr() != nullptr; }
    // The record as it stands, without the waiting renewal: for the renewal's own writes. The
    // record must exist.
    FaceCold& Record() { return *Cold_Ptr(); }

    const double* Centroid() const { return Cold().Centroid; }
    const double* NodeArea() const { return Cold().NodeArea; }
    double Area() const { return Cold().Area; }
    const double (&Frame() const)[3][3] { return Cold().Frame; }
    const double* Normal() const { return Cold().Frame[2]; }
    ContactSpring* const* Springs() const { return Cold().Springs; }
    int32_t FracSeepElemNo() const { return Cold().FracSeepElemNo; }
    // Giving an absent record a default value makes nothing.
    void Set_Spring(int32_t k, ContactSpring* s) {
        if (s || Has_Cold()) Mut().Springs[k] = s;
    }
    void Set_Frac_Seep_Elem_No(int32_t no) {
        if (no != -1 || Has_Cold()) Mut().FracSeepElemNo = no;
    }

private:
    FaceCold* Cold_Ptr() const { return __atomic_load_n(&ColdRec, __ATOMIC_ACQUIRE); }
};
static_assert(sizeof(ElemFace) == 32 && Max_Elem_Vertex <= 255 && Max_Elem_Face <= 127);

extern const FaceCold Face_Cold_Defaults;
// Forms the cold record of a face without one and installs it (the first of racing readers wins).
const FaceCold& Face_Form_Cold(const ElemFace& face);
// Writes the values that Cold reads for a face without a record into out (the element geometry).
void Face_Formed_Values(const ElemFace& face, FaceCold& out);
// Gives every face of the element its record: one array for all when none has one.
void Elem_Form_Face_Records(BlockElement* elem);
// The centroid that Cold reads, without making a record.
void Face_Centroid_Peek(const ElemFace& face, double out[3]);
// The centroid and unit normal (third frame row) that Cold reads, without making a record.
void Face_Plane_Peek(const ElemFace& face, double centroid[3], double normal[3]);
// Renews the waiting geometry of the face (Face_Renew_Waits) from its element's kept coordinates;
// once, when threads read the face together.
void Face_Renew_Pending(const ElemFace& face);
inline bool Face_Renewal_Waits(const ElemFace& face) {
    return __atomic_load_n(&face.RefGeom, __ATOMIC_ACQUIRE) & Face_Renew_Waits;
}
// The values that Cold reads, without making a record (for readers that look once): the record,
// or scratch filled with them.
const FaceCold& Face_Cold_Values(const ElemFace& face, FaceCold& scratch);

inline const FaceCold& ElemFace::Cold() const {
    if (const FaceCold* c = Cold_Ptr()) {
        if (Face_Renewal_Waits(*this)) Face_Renew_Pending(*this);
        return *c;
    }
    return RefGeom ? Face_Form_Cold(*this) : Face_Cold_Defaults;
}
inline FaceCold& ElemFace::Mut() {
    if (FaceCold* c = Cold_Ptr()) {
        if (Face_Renewal_Waits(*this)) Face_Renew_Pending(*this);
        return *c;
    }
    return const_cast<FaceCold&>(Face_Form_Cold(*this));
}

// Integration sub-cell: a triangle (planar types) or a tetrahedron, with what the element force
// pass reads and writes of it every cycle: its vertices and their face order, its strain and its
// stress. Its geometry is apart (SubCellGeom), and so are its model and user states, present
// only where a law or a restore set them (BlockElement::SubCellStates).
//
// Face f (edge f of a triangle) lies opposite the vertex Nodes[(f + Dim) % (Dim + 1)].
struct ElemSubCell {
    double Strain[6] = {};
    double Stress[6] = {};
    uint8_t Nodes[4] = {};  // local node indices of the vertices (3 for triangles)
    uint8_t FaceFlips = 0;  // bit f: face f's vertices in reverse order (SubCell_Face_Nodes)
};
static_assert(sizeof(ElemSubCell) == 104 && Max_Elem_Vertex <= 255);
static_assert(offsetof(ElemSubCell, Stress) == offsetof(ElemSubCell, Strain) + 6 * sizeof(double) &&
              offsetof(ElemSubCell, FaceFlips) == offsetof(ElemSubCell, Nodes) + 4);

// The geometry of a sub-cell. Face f's area (edge length) times its outward unit normal is
// FaceVector[f]; a closed cell's face vectors sum to zero, so a tetrahedron keeps those of faces
// 0-2 only and face 3's is minus their sum (Face_Vector gives every face's). Read it through
// SubCell_Geoms, which renews what waits.
struct SubCellGeom {
    double FaceVector[3][3] = {};
    double Volume = 0.0;  // area for triangles
    double Volume0 = 0.0;
};
static_assert(sizeof(SubCellGeom) == 88 && offsetof(SubCellGeom, Volume) == 9 * sizeof(double));

// Local node indices of face f of a sub-cell of dimension dim: the face's vertices (3, or 2 for
// triangles) in the order whose normal points outward, then the vertex opposite the face (the
// fourth entry of a triangle's edge is 0). The sub-cell set-up finds the order on the reference
// coordinates and keeps it as the face's bit of FaceFlips.
struct SubCellFaceNodes {
    int32_t Nodes[4];
    int32_t operator[](int k) const { return Nodes[k]; }
};
inline SubCellFaceNodes SubCell_Face_Nodes(const ElemSubCell& cell, int dim, int f) {
    const int n = dim + 1;
    const int32_t a = cell.Nodes[f], b = cell.Nodes[(f + 1) % n], c = cell.Nodes[(f + 2) % n];
    const bool flip = (cell.FaceFlips >> f) & 1;
    if (dim == 2) return flip ? SubCellFaceNodes{{b, a, c, 0}} : SubCellFaceNodes{{a, b, c, 0}};
    const int32_t o = cell.Nodes[(f + 3) % n];
    return flip ? SubCellFaceNodes{{c, b, a, o}} : SubCellFaceNodes{{a, b, c, o}};
}

// Area (edge length) times outward unit normal of face f of a sub-cell of dimension dim.
inline void Face_Vector(const SubCellGeom& cell, int dim, int f, double out[3]) {
    for (int i = 0; i < 3; ++i)
        out[i] = dim == 3 && f == 3 ? -(cell.FaceVector[0][i] + cell.FaceVector[1][i] + cell.FaceVector[2][i])
                                    : cell.FaceVector[f][i];
}

// Doubles per sub-cell in BlockElement::SubCellStates: its ModelState (6), then its UserState (6).
inline constexpr int SubCell_State_Doubles = 12;

// The element fields that the cycle never reads for an elastic or Mohr-Coulomb element: read
// at set-up, by a few laws, by values by name and the dump. An element has one only after a
// field was given a value other than its default (Set_Elem_Cold, Ensure_Elem_Cold).
struct ElemCold {
    std::vector<int32_t> UbiJointMatNos;
    std::vector<int32_t> JointSetStates;
    int32_t TransIsoMatNo = -1;
    int32_t CreepMatNo = -1;
    int32_t JWLMatNo = -1;
    int32_t LandauMatNo = -1;
    int32_t AirMatNo = -1;
    int32_t JCMatNo = -1;
    int32_t MGMatNo = -1;
    int32_t JH2MatNo = -1;
    int32_t TCKUSMatNo = -1;
    int32_t HJCMatNo = -1;
    int32_t MRMatNo = -1;
    int32_t SatRockMatNo = -1;
    int32_t SplitCount = 0;
};

// The material fields that the cycle of an elastic or Mohr-Coulomb element never reads: the
// strengths and moduli that softening, damage and strength reduction start from, and the
// permeabilities. Every element has one, in a store apart from the element records, so that the
// record the force pass reads stays small (BlockElement::MatCold).
struct ElemMaterialCold {
    double Tension0 = 0.0;
    double Cohesion0 = 0.0;
    double FrictionAngle0 = 0.0;
    double DilationAngle0 = 0.0;
    double Bulk0 = 0.0;
    double Shear0 = 0.0;
    double KCoeff[3] = {};
};

// The store: entries in chunks that never move, so a reference to an entry stays valid while
// elements are made. Taken and given back on the engine thread (as the element pool is); an
// entry taken is at the defaults.
uint32_t Elem_Material_Slot_Take();
void Elem_Material_Slot_Give(uint32_t slot);
// Entries in use (for tests and benchmarks).
std::size_t Elem_Material_Slots_Live();
namespace elem_material_detail {
inline constexpr uint32_t Chunk_Bits = 12;
inline constexpr uint32_t Chunk_Mask = (1u << Chunk_Bits) - 1;
extern ElemMaterialCold* const* Chunks;
}  // namespace elem_material_detail
inline ElemMaterialCold& Elem_Material_Cold(uint32_t slot) {
    using namespace elem_material_detail;
    return Chunks[slot >> Chunk_Bits][slot & Chunk_Mask];
}

// The fields that the element force pass and the nodal averages read every cycle come first
// (identity and counts, the array pointers, the tensors, the state means, the force factor and
// the material block); the set-up's, the other modules' and the list fields follow.
struct alignas(64) BlockElement {
    int32_t Id = 0;
    int32_t Model = 0;  // ConstitutiveModelCode, 0 = no model
    int32_t State = 0;  // 0, 1 tension now, 2 shear now, 4 tension before, 8 shear before
    int32_t FailIter = -1;
    uint8_t IfUsed = 0;
    uint8_t IfFaceBroken = 0;
    uint8_t IfRigid = 0;
    uint8_t IfQuietBound = 0;
    int32_t TotalVertex = 0;
    int32_t TotalSubCell = 0;
    int32_t ElemType = 0;  // ElementTypeCode
    int32_t Group = 0;
    int32_t TotalFace = 0;  // in the padding before SubCellSets
    double SubCellSets = 1.0;
    BlockNode** Nodes = nullptr;      // TotalVertex entries, local order, not owned
    ElemSubCell* SubCells = nullptr;  // TotalSubCell entries
    double Strain[6] = {};
    double Stress[6] = {};
    double PlasticStrain[6] = {};
    double DeltStrain[6] = {};
    double UserDefElemValue[6] = {};  // mean of the sub-cells' UserState
    double ModelStateMean[6] = {};    // mean of the sub-cells' ModelState
    double ForceFactor = 1.0;
    // TotalSubCell x SubCell_State_Doubles, or null while every sub-cell's ModelState and
    // UserState is zero (as the sub-cell set-up leaves them); see the accessors below.
    double* SubCellStates = nullptr;

    // Material block: Young to Shear, then the Rayleigh coefficients; the rest of the material
    // is in the cold part (MatCold).
    double Young = 0.0;
    double Poisson = 0.0;
    double Density = 0.0;
    double Cohesion = 0.0;
    double FrictionAngle = 0.0;  // degrees
    double DilationAngle = 0.0;  // degrees
    double Tension = 0.0;
    double Bulk = 0.0;
    double Shear = 0.0;
    double RayleighDampK = 0.0;  // stiffness-proportional (beta)
    double RayleighDampM = 0.0;  // mass-proportional (alpha)

    ElemFace* Faces = nullptr;     // TotalFace entries
    int32_t* NodeIds = nullptr;    // TotalVertex entries
    double* NodeWeight = nullptr;  // TotalVertex entries
    double Centroid[3] = {};
    double Volume = 0.0;  // area for planar types
    double Volume0 = 0.0;
    // Set-up, laws and values by name only; null while every field is at its default.
    ElemCold* Cold = nullptr;

    BlockElement* Prev = nullptr;
    BlockElement* Next = nullptr;

    // Stiffness-matrix mode only: TotalSubCell matrices (null where none), each made with
    // new double[]; see the accessors below.
    double** StiffMatrices = nullptr;
    // Large displacement, three-dimensional types: the coordinates of the last renewal, for the
    // faces whose geometry waits (Face_Renew_Waits); owned, made by the first renewal.
    ElemRenewal* Renewal = nullptr;
    // The element's entry in the cold material store, held from construction to destruction.
    const uint32_t MatSlot = Elem_Material_Slot_Take();
    uint8_t SubCellGeomBits = 0;  // SubCell_Geom_ bits, set and read atomically
    // 1 when the local node order is the mirror image of the kernel's (a generated element keeps
    // the order it was listed in): faces and sub-cells then take their local nodes through
    // Elem_Mirror_Map, so that face k and sub-cell s are those of the kernel's order.
    uint8_t Mirrored = 0;
    // TotalSubCell entries in the array block; read them through SubCell_Geoms.
    SubCellGeom* SubCellGeoms = nullptr;

    BlockElement() = default;
    BlockElement(const BlockElement&) = delete;
    BlockElement& operator=(const BlockElement&) = delete;
    ~BlockElement();

    bool Is2D() const { return Elem_Type_Is_2D(ElemType); }
    ElemMaterialCold& MatCold() { return Elem_Material_Cold(MatSlot); }
    const ElemMaterialCold& MatCold() const { return Elem_Material_Cold(MatSlot); }
};
static_assert(sizeof(BlockElement) == 576);

// Bits of BlockElement::SubCellGeomBits.
// Waits: the sub-cell geometry is the renewal (Renew_SubCells_From) from the coordinates that the
// element's last large-displacement renewal kept (BlockElement::Renewal), which the first read
// through SubCell_Geoms makes; Volume0 never waits.
inline constexpr uint8_t SubCell_Geom_Waits = 1;
// Ref: the geometry is, to the bit, the set-up's formation from the nodes' Coord0, so that a
// small-displacement force pass forms it from there in place of reading it.
inline constexpr uint8_t SubCell_Geom_Ref = 2;

inline uint8_t SubCell_Geom_Bits(const BlockElement* e) {
    return __atomic_load_n(&e->SubCellGeomBits, __ATOMIC_ACQUIRE);
}
// Renews the waiting sub-cell geometry of the element (once, when threads read it together).
void SubCell_Geom_Renew_Pending(const BlockElement* e);
// The element's sub-cell geometry, renewed first when it waits. Safe in parallel reads.
inline const SubCellGeom* SubCell_Geoms(const BlockElement* e) {
    if (SubCell_Geom_Bits(e) & SubCell_Geom_Waits) SubCell_Geom_Renew_Pending(e);
    return e->SubCellGeoms;
}
// The same for writers of the geometry, which keep the bits true (see subcell_geometry.h).
inline SubCellGeom* SubCell_Geoms_Mut(BlockElement* e) {
    if (SubCell_Geom_Bits(e) & SubCell_Geom_Waits) SubCell_Geom_Renew_Pending(e);
    return e->SubCellGeoms;
}

// A fresh element record from the element pool, in its constructed state.
BlockElement* BlockElement_New();
// Frees the element's arrays and returns the record to the pool; the caller unlinks it first.
void BlockElement_Delete(BlockElement* elem);

// Resets the fields that the constructor owns (see the field comments); returns elem.
BlockElement* BlockElement_Construct(BlockElement* elem);

// Sub-cell states. Readers of an absent state read zeros; writers make the states first.
inline bool Has_SubCell_States(const BlockElement* elem) {
    return elem->SubCellStates != nullptr;
}
// SubCell_State_Doubles zeros, shared by readers of absent states.
extern const double SubCell_Zero_States[SubCell_State_Doubles];
// The ModelState and UserState of sub-cell s (zeros when the element has none).
inline const double* SubCell_Model_State(const BlockElement* elem, int32_t s) {
    return elem->SubCellStates ? elem->SubCellStates + SubCell_State_Doubles * s : SubCell_Zero_States;
}
inline const double* SubCell_User_State(const BlockElement* elem, int32_t s) {
    return SubCell_Model_State(elem, s) + 6;
}
// The element's states, made (zero) when absent; TotalSubCell x SubCell_State_Doubles.
double* Ensure_SubCell_States(BlockElement* elem);
inline double* Ensure_SubCell_Model_State(BlockElement* elem, int32_t s) {
    return Ensure_SubCell_States(elem) + SubCell_State_Doubles * s;
}
inline double* Ensure_SubCell_User_State(BlockElement* elem, int32_t s) {
    return Ensure_SubCell_Model_State(elem, s) + 6;
}
// Every sub-cell state back to zero (the states are freed).
void Clear_SubCell_States(BlockElement* elem);

// Cold fields. Readers of an absent extension read the defaults; writers make it first.
extern const ElemCold Elem_Cold_Defaults;
inline const ElemCold& Elem_Cold(const BlockElement* elem) {
    return elem->Cold ? *elem->Cold : Elem_Cold_Defaults;
}
// The element's extension, made (at the defaults) when absent.
ElemCold& Ensure_Elem_Cold(BlockElement* elem);
// Sets one cold field; giving an absent extension a field's default makes nothing.
template <typename T>
inline void Set_Elem_Cold(BlockElement* elem, T ElemCold::*field, const T& value) {
    if (!elem->Cold && value == Elem_Cold_Defaults.*field) return;
    Ensure_Elem_Cold(elem).*field = value;
}
// Frees the extension: every cold field back to its default.
void Clear_Elem_Cold(BlockElement* elem);

// Sub-cell stiffness matrices (36 doubles for triangles, 144 for tetrahedra).
inline const double* SubCell_Stiff_Matrix(const BlockElement* elem, int32_t s) {
    return elem->StiffMatrices ? elem->StiffMatrices[s] : nullptr;
}
// Gives sub-cell s the matrix (made with new double[], now owned by the element) in place of
// its last one.
void Set_SubCell_Stiff_Matrix(BlockElement* elem, int32_t s, double* matrix);
// Frees every sub-cell's matrix.
void Clear_SubCell_Stiff_Matrices(BlockElement* elem);

// Sets ElemType, the counts and SubCellSets from the type table and allocates the element's
// arrays (faces and sub-cells default-initialised, node arrays zeroed). Mesh readers call it
// for each element they create; returns false for a type code outside the table.
bool BlockElement_Set_Type_Counts(BlockElement* elem, int32_t typeCode);

// Turns a constructed element into a live element of the type and adds it to the model:
// id, Elem_List, Elem_Id_Vector and the contact grid. An unknown type code changes nothing.
void BlockElement_Init_Type(BlockElement* elem, int32_t typeCode, const double point[3]);

// Appends an element to the end of Elem_List (no id, no count).
void Elem_List_Append(BlockElement* elem);

// Marks the material of every live element as unset; the Rayleigh coefficients become
// Rayleigh_Not_Set.
void Reset_All_Element_Material();

// The mark of a Rayleigh coefficient that no damping condition has set. It is no coefficient:
// the damping pass leaves such an element undamped and the run pre-check refuses Rayleigh
// damping while any live element has it.
inline constexpr double Rayleigh_Not_Set = -1.0;

// True when both Rayleigh coefficients of e are set (neither negative nor a non-number).
inline bool Rayleigh_Coefficients_Set(const BlockElement* e) {
    return e->RayleighDampK >= 0.0 && e->RayleighDampM >= 0.0;
}
