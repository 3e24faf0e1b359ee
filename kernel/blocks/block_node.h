// Block node record with its optional pore-seepage and heat data.
//
// Ownership: nodes are taken from a stable pool (BlockNode_New) and owned by Node_List; they
// never move, so elements, springs and bars may point at them. A node owns its PoreData and
// HeatData. The fields that the cycle reads are in the node's motion record (NodeMotion), which
// the pool keeps in a dense array beside the node records; the node record keeps the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kernel/core/physical_constants.h"

struct BlockElement;

// Slots of the nodal-average store (kernel/blocks/nodal_averages.h): every record takes one when
// it is made and gives it back when it is destroyed.
uint32_t Node_Average_Slot_Take();
void Node_Average_Slot_Give(uint32_t slot);

// Pore-seepage data of a node, present while Config_PoreSeepage is 1 (switching the keyword on
// gives every node one with these defaults, switching it off drops them).
struct NodePoreData {
    double FDensity = Water_Density;
    double FBulk = 2e9;
    double Sat = 0.0;
    double Porosity = 0.5;
    double KCoeff1 = 1e-8;
    double KCoeff2 = 1e-8;
    double KCoeff3 = 1e-8;
    double Discharge = 0.0;
    double FluxBound = 0.0;
    double SourceBound = 0.0;
    double DeltaPoreP = 0.0;  // pressure increment of the last node pass
    double DeltaSat = 0.0;    // saturation increment of the last node pass
    double FXVel = 0.0;
    double FYVel = 0.0;
    double FZVel = 0.0;
    uint8_t IfFixPP = 0;
    double FixedPP = 0.0;
    double SatDurTime = 0.0;
    double BiotC = 1.0;
    double BiotM = 2e9;
    double VolStrain = 0.0;      // mean element volumetric strain of the current Biot pass
    double VolStrainLast = 0.0;  // VolStrain of the pass before
    double FluidVMass = 0.0;     // the share of the node's VMass that the Biot pass added
    double LGaa = 0.037255;
    double LGbb = 4.32e-7;
    double LGSolidDens = 1500.0;
    double LGKlinFactor = 0.0;
    double Porosity0 = 0.0;
    double FDensity0 = 0.0;  // reference fluid density
    double FStress[6] = {};  // viscous fluid stress xx, yy, zz, xy, yz, zx (seepage mode 3)
};

// Heat data of a node, present while Config_Heat is 1.
struct NodeHeatData {
    double Temp = 0.0;
    double ThermStrain = 0.0;
    double ThermStrainOld = 0.0;
    double HeatTransC = 0.0;
    double SpeciHeat = 0.0;
    double BulkExpC = 0.0;
    double HXVel = 0.0;
    double HYVel = 0.0;
    double HZVel = 0.0;
    double FluxBound = 0.0;
    double SourceBound = 0.0;
    double Discharge = 0.0;
    double Density = -1.0;  // -1.0 = unset
    uint8_t IfFixTemp = 0;
};

// One element that uses a node, with the node's local index in it.
struct NodeElemRef {
    BlockElement* Elem = nullptr;
    int32_t LocalIndex = 0;
};

// The elements that use a node, in the order given: one array of 8-byte entries (the element's
// address with the local index in its low bits, free as element records are 64-byte aligned),
// sized exactly when reserved first (Build_Node_Neighbour_Table reserves each node's count).
class NodeElemList {
public:
    static constexpr uintptr_t Index_Mask = 63;

    class Iterator {
    public:
        explicit Iterator(const uintptr_t* p) : p_(p) {}
        NodeElemRef operator*() const { return Decode(*p_); }
        Iterator& operator++() {
            ++p_;
            return *this;
        }
        bool operator!=(const Iterator& o) const { return p_ != o.p_; }
        bool operator==(const Iterator& o) const { return p_ == o.p_; }

    private:
        const uintptr_t* p_;
    };

    NodeElemList() = default;
    NodeElemList(const NodeElemList&) = delete;
    NodeElemList& operator=(const NodeElemList&) = delete;
    ~NodeElemList() { delete[] data_; }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    NodeElemRef operator[](std::size_t k) const { return Decode(data_[k]); }
    Iterator begin() const { return Iterator(data_); }
    Iterator end() const { return Iterator(data_ + size_); }
    // Entries are kept; room stays for reuse.
    void clear() { size_ = 0; }
    // Room for n entries in all (exactly n when it grows).
    void reserve(std::size_t n);
    void push_back(const NodeElemRef& r);

private:
    static NodeElemRef Decode(uintptr_t v) {
        return {reinterpret_cast<BlockElement*>(v & ~Index_Mask), static_cast<int32_t>(v & Index_Mask)};
    }
    uintptr_t* data_ = nullptr;
    uint32_t size_ = 0;
    uint32_t capacity_ = 0;
};

// The fields of a node that the cycle reads and writes (node motion, element and contact force
// passes): one record per node in a dense store of chunks that never move, reached from the node
// record through its accessors. The first cache line holds what the element and contact force
// passes read and add to, and the pore pressure that the element pass reads with the
// displacement increment.
struct alignas(64) NodeMotion {
    int32_t NeighborElemCount = 0;  // elements with a model that use the node
    uint8_t IfRigid = 0;            // node of a rigid element: node motion leaves it
    uint8_t IfFixVel[3] = {};
    double InternalForce[3] = {};  // elements and contacts add; node motion clears
    double DeltDisp[3] = {};       // velocity times time step of the last motion step
    double PoreP = 0.0;
    uint8_t IfApplyForce[3] = {};
    double Mass = 0.0;
    double VMass = 0.0;  // stiffness sum, the mass under virtual mass
    double LocalDamp = 0.0;
    double Velocity[3] = {};
    double Acceleration[3] = {};
    double Displace[3] = {};
    double Coord[3] = {};
    double InternalForceShow[3] = {};
    double UnbalancedForce[3] = {};
    double AppliedForce[3] = {};
    double GravityForce[3] = {};
    double FixedVel[3] = {};
    double VMassExtra = 0.0;  // added to VMass under virtual masses, renewed by each run preparation
};

class NodePool;

// Node records live in the node pool's chunks (block_pools.h): a chunk of Node_Chunk_Bytes,
// aligned to its size, holds Node_Chunk_Records motion records, then as many node records in the
// same order, so that a node's motion record is found from the node record's address.
inline constexpr std::size_t Node_Chunk_Bytes = std::size_t{1} << 19;
inline constexpr std::size_t Node_Chunk_Records = 1170;
inline constexpr std::size_t Node_Chunk_Records_Offset = Node_Chunk_Records * sizeof(NodeMotion);

struct BlockNode {
    int32_t Id = 0;
    // Slot of the node's strain and stress averages (Node_Averages in nodal_averages.h).
    const uint32_t AverageSlot = Node_Average_Slot_Take();
    double Coord0[3] = {};  // reference coordinates
    double NodeVec5[3] = {};
    double NodeVolume = 0.0;  // sum of the elements' node shares
    double Temp0 = 0.0;
    NodeElemList NeighborElems;
    NodePoreData* PoreData = nullptr;  // owned
    NodeHeatData* HeatData = nullptr;  // owned

    BlockNode* Prev = nullptr;
    BlockNode* Next = nullptr;
    // Motion_Of finds the motion record from the node's address by the ratio of the two record
    // sizes (320 : 128): the record keeps its size.
    uint64_t Spare_ = 0;

    // The node's motion record and its fields.
    NodeMotion& Motion() { return *Motion_Of(this); }
    const NodeMotion& Motion() const { return *Motion_Of(this); }
    int32_t& NeighborElemCount() { return Motion().NeighborElemCount; }
    const int32_t& NeighborElemCount() const { return Motion().NeighborElemCount; }
    uint8_t& IfRigid() { return Motion().IfRigid; }
    const uint8_t& IfRigid() const { return Motion().IfRigid; }
    uint8_t (&IfFixVel())[3] { return Motion().IfFixVel; }
    const uint8_t (&IfFixVel() const)[3] { return Motion().IfFixVel; }
    double (&InternalForce())[3] { return Motion().InternalForce; }
    const double (&InternalForce() const)[3] { return Motion().InternalForce; }
    double (&DeltDisp())[3] { return Motion().DeltDisp; }
    const double (&DeltDisp() const)[3] { return Motion().DeltDisp; }
    double& PoreP() { return Motion().PoreP; }
    const double& PoreP() const { return Motion().PoreP; }
    uint8_t (&IfApplyForce())[3] { return Motion().IfApplyForce; }
    const uint8_t (&IfApplyForce() const)[3] { return Motion().IfApplyForce; }
    double& Mass() { return Motion().Mass; }
    const double& Mass() const { return Motion().Mass; }
    double& VMassExtra() { return Motion().VMassExtra; }
    const double& VMassExtra() const { return Motion().VMassExtra; }
    double& VMass() { return Motion().VMass; }
    const double& VMass() const { return Motion().VMass; }
    double& LocalDamp() { return Motion().LocalDamp; }
    const double& LocalDamp() const { return Motion().LocalDamp; }
    double (&Velocity())[3] { return Motion().Velocity; }
    const double (&Velocity() const)[3] { return Motion().Velocity; }
    double (&Acceleration())[3] { return Motion().Acceleration; }
    const double (&Acceleration() const)[3] { return Motion().Acceleration; }
    double (&Displace())[3] { return Motion().Displace; }
    const double (&Displace() const)[3] { return Motion().Displace; }
    double (&Coord())[3] { return Motion().Coord; }
    const double (&Coord() const)[3] { return Motion().Coord; }
    double (&InternalForceShow())[3] { return Motion().InternalForceShow; }
    const double (&InternalForceShow() const)[3] { return Motion().InternalForceShow; }
    double (&UnbalancedForce())[3] { return Motion().UnbalancedForce; }
    const double (&UnbalancedForce() const)[3] { return Motion().UnbalancedForce; }
    double (&AppliedForce())[3] { return Motion().AppliedForce; }
    const double (&AppliedForce() const)[3] { return Motion().AppliedForce; }
    double (&GravityForce())[3] { return Motion().GravityForce; }
    const double (&GravityForce() const)[3] { return Motion().GravityForce; }
    double (&FixedVel())[3] { return Motion().FixedVel; }
    const double (&FixedVel() const)[3] { return Motion().FixedVel; }

    BlockNode(const BlockNode&) = delete;
    BlockNode& operator=(const BlockNode&) = delete;
    ~BlockNode() {
        delete PoreData;
        delete HeatData;
        Node_Average_Slot_Give(AverageSlot);
    }

private:
    friend class NodePool;
    BlockNode() = default;  // in the node pool only (BlockNode_New)

    // Record i of a chunk is at chunk + offset + 128 i, its motion record at chunk + 320 i: with
    // the node's place in its chunk rel = offset + 128 i, chunk + 2.5 (rel - offset) is
    // node + 1.5 rel - 2.5 offset (rel is even), in four instructions.
    static NodeMotion* Motion_Of(const BlockNode* n) {
        static_assert(sizeof(NodeMotion) * 2 == sizeof(BlockNode) * 5);
        const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(n);
        const std::uintptr_t rel = at & (std::uintptr_t{Node_Chunk_Bytes} - 1);
        return reinterpret_cast<NodeMotion*>(at + rel + (rel >> 1) - Node_Chunk_Records_Offset * 5 / 2);
    }
};
static_assert(sizeof(BlockNode) == 128 &&
              Node_Chunk_Records_Offset + Node_Chunk_Records * sizeof(BlockNode) <= Node_Chunk_Bytes);

// Node `number` (from 1) when it exists and carries the record `member`; nullptr after the node
// range text otherwise.
BlockNode* Node_With_Record(int number, NodePoreData* BlockNode::*member);
BlockNode* Node_With_Record(int number, NodeHeatData* BlockNode::*member);

// A node's optional record (pore, heat) made when wanted and freed when not.
template <class Record>
void Fit_Node_Record(Record*& record, bool wanted) {
    if (!wanted) {
        delete record;
        record = nullptr;
    } else if (!record) {
        record = new Record();
    }
}

// A fresh node record from the node pool, in its constructed state.
BlockNode* BlockNode_New();
// Frees the node's pore and heat data and returns the record to the pool; the caller unlinks it.
void BlockNode_Delete(BlockNode* node);

// Resets the fields that the constructor owns; returns node.
BlockNode* BlockNode_Construct(BlockNode* node);

// Copies one node's state into another (not NodeVec5, DeltStrain, adjacency, data, links); the
// strain and stress averages as read (formed first when pending).
void BlockNode_Copy_State(const BlockNode* source, BlockNode* target);

// Appends a node to the end of Node_List (no id, no count).
void Node_List_Append(BlockNode* node);
// Takes a node out of Node_List (no id, no count); the caller frees it.
void Node_List_Unlink(BlockNode* node);

// Resets the state of every node before a model's first calculation.
void Init_All_Node_State();

// Clear-all steps: free every node (with its pore and heat data and element list), or every
// element (with its faces, sub-cells and arrays), and empty that kind's list, vectors and count.
void Free_All_Nodes();
void Free_All_Elements();
// Both, for tests and model rebuilds.
void Free_All_Elements_And_Nodes();

// Reset to load values: destroys every element and node record, linked or not, and empties
// the lists, vectors and counts.
void Blocks_Reset_To_Load();
