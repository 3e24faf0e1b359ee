// Mesh import and element initialisation: the road by which a block mesh (a mesh file, a
// generator, the host's model) enters the kernel and becomes calculable, and the adjacency
// routines that other set-up steps run again after they change the topology.
//
// FaceTable and GroupList are process-wide and rebuilt by InitElementInformation (GroupList also
// by every group change); FaceTable holds references to elements of Elem_List and is valid until
// the next initialisation or clear-all. Everything here runs on the engine thread.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <type_traits>
#include <vector>

struct BlockElement;

// A list of trivially copyable values that keeps up to N of them in place and more on the heap.
template <typename T, uint32_t N>
class Small_List {
    static_assert(std::is_trivially_copyable_v<T> && N * sizeof(T) >= sizeof(T*));

public:
    Small_List() = default;
    Small_List(const Small_List&) = delete;
    Small_List& operator=(const Small_List&) = delete;
    Small_List(Small_List&& o) noexcept { Take(o); }
    Small_List& operator=(Small_List&& o) noexcept {
        if (this != &o) {
            Free();
            Take(o);
        }
        return *this;
    }
    ~Small_List() { Free(); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return cap_ > N ? u_.heap : u_.local; }
    const T* data() const { return cap_ > N ? u_.heap : u_.local; }
    T* begin() { return data(); }
    T* end() { return data() + size_; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size_; }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    void push_back(const T& v) {
        if (size_ == cap_) Grow();
        data()[size_++] = v;
    }
    bool operator==(const std::vector<T>& v) const {
        return v.size() == size_ && std::equal(begin(), end(), v.begin());
    }

private:
    void Grow() {
        T* p = new T[2 * cap_];
        std::memcpy(static_cast<void*>(p), static_cast<const void*>(data()), sizeof(T) * size_);
        Free();
        u_.heap = p;
        cap_ = 2 * static_cast<uint32_t>(std::max<std::size_t>(size_, N));
    }
    void Free() {
        if (cap_ > N) delete[] u_.heap;
        cap_ = N;
    }
    void Take(Small_List& o) {
        std::memcpy(static_cast<void*>(&u_), static_cast<const void*>(&o.u_), sizeof u_);
        size_ = o.size_;
        cap_ = o.cap_;
        o.size_ = 0;
        o.cap_ = N;
    }
    union Store {
        T local[N];
        T* heap;
    } u_;
    uint32_t size_ = 0;
    uint32_t cap_ = N;
};

// One distinct face node set: the elements that have a face with it, the face index in each,
// and the node ids in ascending order (repeated ids kept). One element: a boundary face.
struct FaceTableEntry {
    Small_List<BlockElement*, 2> Elems;
    Small_List<int32_t, 2> FaceIndices;
    Small_List<int32_t, 4> NodeIds;
};

// In blocks of entries, so that it grows without copying.
extern std::deque<FaceTableEntry> FaceTable;
// The block node positions by id - 1 when FaceTable was built: its node ids name these even
// after an interface rebuild has renumbered the nodes.
extern std::vector<std::array<double, 3>> FaceTable_Node_Coords;
// Zero-based group indices in use by live elements with a model, ascending; always holds 0.
extern std::vector<int32_t> GroupList;
// The node count at the end of the last element initialisation.
extern int32_t InitNodeCount;
// 1 while a generator's mesh is initialised: its elements keep the node order they are listed in,
// a mirror image of the kernel's order included (readers' and the host's inverted elements are
// mirrored into the kernel's order).
extern uint8_t Keep_Listed_Node_Order;
// Set by the FLAC3D reader; read by the FLAC3D writer for its wedge order. Cleared at load.
extern uint8_t MeshFromFlac3D;

// The host exchange's mesh upload is its hook Set_Mesh_To_Host (kernel/hostlink/mesh_upload.cpp).

extern "C" {

// Imports a mesh file of type 1 Patran, 2 ANSYS list, 3 FLAC3D, 4 GiD, 5 ABAQUS, 6 Gmsh,
// 7 Midas. Returns 0 when the mesh was imported; -1 when elements exist, the type is not
// listed or the file was refused (each after its message; the model is then unchanged).
int import_grid(int32_t fileType, const char* path);

void InitElementInformation();
void RenewElemNodeSpringVectors();
void FindFaceNeighbours();
void Build_Face_Table();
void Link_All_Element_Nodes();
void Renew_Group_List();
int Build_Node_Neighbour_Table();

}  // extern "C"

// The three vectors hold the element, node and spring lists as they are, in list order: a
// renewal would change nothing.
bool Elem_Node_Spring_Vectors_Current();

// Gives back the storage of FaceTable.
void Release_Face_Table();

// Internal routines that nothing in the system calls. Write_Group_Boundary_File writes the faces
// of the live elements of the group that face no element of the group to "Boundary.dat" in the
// current folder (points, then one line element per face); 0, or -1 after a message when the
// file could not be written. Free_Block_Model frees the block model: nodes, springs, elements,
// time-history loads, free-field columns, monitors and what refers to the elements.
int Write_Group_Boundary_File(int32_t group);
void Free_Block_Model();

// The check of import_grid and the generators: true (after the message box) when block
// elements exist already.
bool Refuse_When_Elements_Exist();
