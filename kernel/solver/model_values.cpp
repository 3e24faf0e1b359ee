// Derived tensor measures of the values by name and the fast node interface.
#include "kernel/solver/model_values.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "kernel/blocks/block_node.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/blocks/stress_update.h"
#include "kernel/blocks/subcell_geometry.h"
#include "kernel/core/state.h"
#include "kernel/core/value_names.h"

namespace values {

namespace {
// Principal values (ascending) and directions (direction i in dirs[3i..3i+2]); zeros when
// the tensor holds a non-number.
void Principal(const double* tensor, double values[3], double dirs[9]) {
    // The callers pass uninitialised arrays, so the zeros give them a defined result if the call
    // below writes nothing.
    std::fill(values, values + 3, 0.0);
    std::fill(dirs, dirs + 9, 0.0);
    Cal_Principal_Stress(tensor, values, dirs);
}
// A non-number fails both comparisons and comes back unchanged.
double Clamp01(double v) {
    return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
}
}  // namespace

// comp runs from 1 to 3 and is not checked here. As the values ascend, 1 is the smallest and 3 the
// largest.
double Principal_Value(const double* tensor, int32_t comp) {
    double v[3], d[9];
    Principal(tensor, v, d);
    return v[comp - 1];
}

// comp runs from 1 to 9 through the three directions in turn: comp 5 reads d[4], the second
// component of the second direction.
double Principal_Direction(const double* tensor, int32_t comp) {
    double v[3], d[9];
    Principal(tensor, v, d);
    return d[comp - 1];
}

double Bulk_Plastic_Strain(const double* e) {
    return e[0] + e[1] + e[2];
}

// This is the norm of the deviatoric strain, with no further factor. The shear terms count twice
// because the symmetric tensor holds each of them twice. For normal strains 0.02, -0.01, -0.01 and
// no shear, m is 0 and the result is sqrt(0.0006), about 0.0245.
double Shear_Plastic_Strain(const double* e) {
    const double m = (e[0] + e[1] + e[2]) / 3.0;
    return std::sqrt((e[0] - m) * (e[0] - m) + (e[1] - m) * (e[1] - m) + (e[2] - m) * (e[2] - m) +
                     2.0 * e[3] * e[3] + 2.0 * e[4] * e[4] + 2.0 * e[5] * e[5]);
}

// The inner root is that of the second deviatoric invariant J2, so the result is sqrt(3 J2). A
// uniaxial stress of 100 gives J2 = 3333.3 and returns 100.
double Mises_Stress(const double* s) {
    const double m = (s[0] + s[1] + s[2]) / 3.0;
    return std::sqrt(3.0) *
           std::sqrt(0.5 * ((s[0] - m) * (s[0] - m) + (s[1] - m) * (s[1] - m) + (s[2] - m) * (s[2] - m)) +
                     s[3] * s[3] + s[4] * s[4] + s[5] * s[5]);
}

double Mean_Stress(const double* s) {
    return (s[0] + s[1] + s[2]) / 3.0;
}

// An initial strength of 0 or less counts as full damage, which also avoids dividing by it. A
// strength above its initial value gives 0. With half of the cohesion and half of the tension
// left, comp 1 and 2 return 0.5, and any other comp returns 1 - 0.5 * 0.5 = 0.75.
double Strength_Damage(double tension, double tension0, double cohesion, double cohesion0, int32_t comp) {
    switch (comp) {
        case 1:
            return tension0 > 0.0 ? Clamp01(1.0 - tension / tension0) : 1.0;
        case 2:
            return cohesion0 > 0.0 ? Clamp01(1.0 - cohesion / cohesion0) : 1.0;
        default:
            return tension0 > 0.0 && cohesion0 > 0.0
                       ? Clamp01(1.0 - (cohesion / cohesion0) * (tension / tension0))
                       : 1.0;
    }
}

}  // namespace values

namespace {

// One field of the fast node interface: doubles or byte flags, or the neighbour count.
struct FastField {
    // For a known index one of the three pointers is set and points into the node's own data; size
    // 0 marks an unknown index.
    double* reals = nullptr;
    uint8_t* flags = nullptr;
    int32_t* integer = nullptr;
    std::size_t size = 0;
};

// The nodal averages as read, or to store into (the store is then made if there is none).
double* Average_Field(BlockNode* n, bool store, std::size_t offset) {
    const NodeAverages& a = store ? Node_Averages_For_Store(n) : Node_Averages(n);
    // The offset counts doubles, not bytes, which is why the callers divide offsetof by
    // sizeof(double). The const_cast lets reading and storing share one return type; a pointer
    // obtained with store false is meant for reading.
    return const_cast<double*>(reinterpret_cast<const double*>(&a)) + offset;
}

// The store flag matters for the averaged tensors, indices 13 to 16 and 25; the other fields give
// the same address either way.
FastField Fast_Field(BlockNode* n, uint32_t index, bool store) {
    switch (index) {
        case 1:
            return {n->Displace(), nullptr, nullptr, 3};
        case 2:
            return {n->DeltDisp(), nullptr, nullptr, 3};
        case 3:
            return {n->Velocity(), nullptr, nullptr, 3};
        case 4:
            return {n->Acceleration(), nullptr, nullptr, 3};
        case 5:
            return {n->InternalForce(), nullptr, nullptr, 3};
        case 6:
            return {n->GravityForce(), nullptr, nullptr, 3};
        case 7:
            return {n->InternalForceShow(), nullptr, nullptr, 3};
        case 8:
            return {n->UnbalancedForce(), nullptr, nullptr, 3};
        case 9:
            return {nullptr, n->IfFixVel(), nullptr, 3};
        case 10:
            return {n->FixedVel(), nullptr, nullptr, 3};
        case 11:
            return {nullptr, n->IfApplyForce(), nullptr, 3};
        case 12:
            return {n->AppliedForce(), nullptr, nullptr, 3};
        case 13:
            return {Average_Field(n, store, offsetof(NodeAverages, Stress) / sizeof(double)), nullptr,
                    nullptr, 6};
        case 14:
            return {Average_Field(n, store, offsetof(NodeAverages, Strain) / sizeof(double)), nullptr,
                    nullptr, 6};
        case 15:
            return {Average_Field(n, store, offsetof(NodeAverages, PlasticStrain) / sizeof(double)), nullptr,
                    nullptr, 6};
        case 16:
            return {Average_Field(n, store, offsetof(NodeAverages, UserDefNodeValue) / sizeof(double)),
                    nullptr, nullptr, 6};
        case 17:
            return {n->Coord0, nullptr, nullptr, 3};
        case 18:
            return {n->Coord(), nullptr, nullptr, 3};
        case 19:
            return {nullptr, nullptr, &n->NeighborElemCount(), 1};
        case 20:
            return {&n->Mass(), nullptr, nullptr, 1};
        case 21:
            return {&n->VMass(), nullptr, nullptr, 1};
        case 22:
            return {&n->PoreP(), nullptr, nullptr, 1};
        case 23:
            return {&n->Temp0, nullptr, nullptr, 1};
        case 24:
            return {&n->LocalDamp(), nullptr, nullptr, 1};
        case 25:
            return {Average_Field(n, store, offsetof(NodeAverages, DeltStrain) / sizeof(double)), nullptr,
                    nullptr, 6};
        default:
            return {};
    }
}

BlockNode* Fast_Node(int32_t node) {
    std::size_t i = 0;
    if (!values::Item_Index(node, Node_Vector.size(), &i)) return nullptr;
    return Node_Vector[i];
}

}  // namespace

extern "C" {

// The return value is 0 in every case. For an unknown node or index, out keeps its former size and
// contents.
int Stoneva_GetNodeValueFast(int32_t node, uint32_t index, std::vector<double>& out) {
    BlockNode* n = Fast_Node(node);
    if (!n) return 0;
    const FastField f = Fast_Field(n, index, false);
    if (f.size == 0) return 0;
    out.resize(f.size);
    for (std::size_t k = 0; k < f.size; ++k) {
        if (f.reals)
            out[k] = f.reals[k];
        else if (f.flags)
            out[k] = f.flags[k] ? 1.0 : 0.0;
        else
            out[k] = static_cast<double>(*f.integer);
    }
    return 0;
}

int Stoneva_SetNodeValueFast(int32_t node, uint32_t index, std::vector<double> values) {
    BlockNode* n = Fast_Node(node);
    if (!n) return 0;
    // The size is compared through the read-only lookup, so a refused call does not create a store
    // for the averages.
    if (values.size() != Fast_Field(n, index, false).size) return 0;
    // The field is looked up again with store on, because the averages to write into may lie at
    // another address than those read.
    const FastField f = Fast_Field(n, index, true);
    // An unknown index together with an empty vector passes the size comparison as 0 against 0 and
    // is stopped here.
    if (f.size == 0) return 0;
    // The address comparison picks out index 17, the reference coordinates, whose change has to be
    // announced.
    if (f.reals == n->Coord0) Note_Reference_Coords_Edited();
    // The parameter has the same name as the namespace, but a name before :: is looked up among
    // namespaces, types and templates, so values::Flag_Of still finds the function.
    for (std::size_t k = 0; k < f.size; ++k) {
        if (f.reals)
            f.reals[k] = values[k];
        else if (f.flags)
            f.flags[k] = values::Flag_Of(values[k]);
        else
            *f.integer = values::Trunc_Int32(values[k]);
    }
    return 0;
}

int Stoneva_GetElemValueFast() {
    return 0;
}

int Stoneva_SetElemValueFast(int32_t, int32_t, std::vector<double>) {
    return 0;
}

}  // extern "C"
