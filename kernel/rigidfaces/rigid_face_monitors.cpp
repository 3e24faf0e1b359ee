/*
 * Turns a monitor key into one number for the faces of a group range. A table gives each key its
 * source vector, its component and whether it is read in global or local axes. Displacement keys
 * average the vertices directly; force and moment keys go through one gathering of block and
 * particle contacts into a row of sums, from which the key picks its part. That row stays in
 * file-level state, tagged with the range, system, iteration and generation it was made for. Code
 * that changes contact forces must mark it stale, or a later read in the same iteration gets the
 * old values.
 */
#include "kernel/rigidfaces/rigid_face_monitors.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/constitutive_models.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/core/accepted_names.h"
#include "kernel/core/host_output.h"
#include "kernel/core/named_tables.h"
#include "kernel/core/ordered_sums.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "platform/numbers.h"

namespace {

// Source of a key's vector: block or particle force, moment, or vertex displacement.
enum class Source { BlockForce, BlockMag, BlockMoment, PartForce, PartMag, PartMoment, Disp, DispMag };

// For a Local key, Component picks a row of the coordinate system (0 Tan1, 1 Tan2, 2 Normal)
// instead of a global axis. The -1 of a magnitude is no valid index, so those keys must return
// before the component is used.
struct Key {
    const char* Name;
    Source From;
    int Component;  // 0..2, -1 for a magnitude
    bool Local;
};

// The order here is the order in which the keywords are handed out. A new entry with a new Source
// also needs its case in RigidFace_Get_Monitor_Value, whose default branch treats it as a block
// force.
constexpr Key Keys[] = {
    {"rg_bxForce", Source::BlockForce, 0, false},
    {"rg_byForce", Source::BlockForce, 1, false},
    {"rg_bzForce", Source::BlockForce, 2, false},
    {"rg_bmagForce", Source::BlockMag, -1, false},
    {"rg_bxLocalForce", Source::BlockForce, 0, true},
    {"rg_byLocalForce", Source::BlockForce, 1, true},
    {"rg_bzLocalForce", Source::BlockForce, 2, true},
    {"rg_bxMoment", Source::BlockMoment, 0, false},
    {"rg_byMoment", Source::BlockMoment, 1, false},
    {"rg_bzMoment", Source::BlockMoment, 2, false},
    {"rg_bxLocalMoment", Source::BlockMoment, 0, true},
    {"rg_byLocalMoment", Source::BlockMoment, 1, true},
    {"rg_bzLocalMoment", Source::BlockMoment, 2, true},
    {"rg_pxForce", Source::PartForce, 0, false},
    {"rg_pyForce", Source::PartForce, 1, false},
    {"rg_pzForce", Source::PartForce, 2, false},
    {"rg_pmagForce", Source::PartMag, -1, false},
    {"rg_pxLocalForce", Source::PartForce, 0, true},
    {"rg_pyLocalForce", Source::PartForce, 1, true},
    {"rg_pzLocalForce", Source::PartForce, 2, true},
    {"rg_pxMoment", Source::PartMoment, 0, false},
    {"rg_pyMoment", Source::PartMoment, 1, false},
    {"rg_pzMoment", Source::PartMoment, 2, false},
    {"rg_pxLocalMoment", Source::PartMoment, 0, true},
    {"rg_pyLocalMoment", Source::PartMoment, 1, true},
    {"rg_pzLocalMoment", Source::PartMoment, 2, true},
    {"rg_xDis", Source::Disp, 0, false},
    {"rg_yDis", Source::Disp, 1, false},
    {"rg_zDis", Source::Disp, 2, false},
    {"rg_magDis", Source::DispMag, -1, false},
    {"rg_xLocalDis", Source::Disp, 0, true},
    {"rg_yLocalDis", Source::Disp, 1, true},
    {"rg_zLocalDis", Source::Disp, 2, true},
};

// The match is exact and case-sensitive; the result points into the static table and stays good
// for the whole run.
const Key* Find_Key(const std::string& name) {
    for (const Key& k : Keys)
        if (name == k.Name) return &k;
    return nullptr;
}

// The sums of one range: block force (3), block magnitude, block moment (3), then the same for
// particles.
constexpr int Sum_Count = 14;

// Holds a single row: asking for another range or local system replaces it, so alternating between
// two ranges costs a full pass each time.
struct KeptSums {
    bool Valid = false;
    uint64_t Generation = 0;
    int32_t Iter = 0, Low = 0, High = 0, Local = 0;
    double Value[Sum_Count] = {};
};

// Starts above the 0 of an unused KeptSums and moves on with each stale mark.
uint64_t Force_Generation = 1;
KeptSums Kept;

// Contact point of a contact on face f from its weights and vertex pair.
void Contact_Point(const RigidFace& f, const double w[3], int32_t i, int32_t j, double P[3]) {
    const std::size_t n = f.Vertices.size();
    if (n == 0) {
        P[0] = P[1] = P[2] = 0.0;
        return;
    }
    // A line face has just its two end vertices, so the recorded pair is replaced by 0 and 1.
    if (f.Type == 1) {
        i = 0;
        j = 1;
    }
    // An index outside the vertex list falls to the first vertex instead of reading past the end.
    if (i < 0 || static_cast<std::size_t>(i) >= n) i = 0;
    if (j < 0 || static_cast<std::size_t>(j) >= n) j = 0;
    const Vec3& a = f.Vertices[static_cast<std::size_t>(i)];
    const Vec3& b = f.Vertices[static_cast<std::size_t>(j)];
    // On a surface face the point lies in the triangle of two vertices and the centroid: weights
    // 0.2, 0.3, 0.5 give 0.2 a + 0.3 b + 0.5 Centroid. A line face uses the first two weights
    // only.
    for (int k = 0; k < 3; ++k) P[k] = w[0] * a[k] + w[1] * b[k] + (f.Type == 2 ? w[2] * f.Centroid[k] : 0.0);
}

// Adds force F at point P: sum, magnitude and, with an axis, the moment about it.
void Add_Contact(const double F[3], const double P[3], const LocalCoordSys* axis, double* out) {
    // out holds the force in 0..2, the magnitude in 3 and the moment in 4..6; the passes and the
    // readers of the sums rely on this layout.
    for (int k = 0; k < 3; ++k) out[k] += F[k];
    // Magnitudes are summed one by one, so opposite forces do not cancel here: (1,0,0) and
    // (-1,0,0) leave a force of 0 but a magnitude of 2.
    out[3] += std::sqrt(Dot3(F, F));
    if (!axis) return;
    double d[3] = {P[0] - axis->Origin[0], P[1] - axis->Origin[1], P[2] - axis->Origin[2]};
    // Taking off the part along the axis leaves the lever arm perpendicular to it, which needs
    // Normal to be a unit vector. With the axis along z, an offset of (3, 0, 5) becomes (3, 0, 0).
    const double along = Dot3(d, axis->Normal);
    for (int k = 0; k < 3; ++k) d[k] -= along * axis->Normal[k];
    double m[3];
    Cross3(d, F, m);
    for (int k = 0; k < 3; ++k) out[4 + k] += m[k];
}

// Faces of model 0 carry no monitored force. The index test comes first because contacts may hold
// an index that names no face.
bool Face_Counts(const RigidFaceSet& set, int32_t face, int32_t low, int32_t high) {
    if (face < 0 || static_cast<std::size_t>(face) >= set.Faces.size()) return false;
    const RigidFace& f = set.Faces[static_cast<std::size_t>(face)];
    return low <= f.Group && f.Group <= high && f.Model != 0;
}

// Returns a pointer into Kept, which the next call with other arguments overwrites; read what is
// needed before calling again. Slots 0..6 are for blocks and 7..13 for particles.
const double* Sums(const RigidFaceSet& set, int32_t low, int32_t high, int32_t local) {
    if (Kept.Valid && Kept.Generation == Force_Generation && Kept.Iter == Iter_Now && Kept.Low == low &&
        Kept.High == high && Kept.Local == local)
        return Kept.Value;
    // A null axis is allowed: the forces are still summed and the moment slots stay 0.
    const LocalCoordSys* axis = Find_Local_Coord_System(local);
    double sums[Sum_Count] = {};
    const long count = static_cast<long>(Spring_Vector.size());
    double block[7] = {};
    // The body may run on several threads, so it adds to its own partial only and just reads the
    // springs and faces.
    kelmor::Ordered_Static_Sums<7>(count, count > 1024, block, [&](long i, double* partial) {
        const ContactSpring* s = Spring_Vector[static_cast<std::size_t>(i)];
        if (s->Active != 1 || s->RdContact != 1 || s->RdFace == -1 || !Face_Counts(set, s->RdFace, low, high))
            return;
        double P[3];
        Contact_Point(set.Faces[static_cast<std::size_t>(s->RdFace)], s->RdWeights, s->RdFacet,
                      s->RdFacetNext, P);
        Add_Contact(s->RdForce, P, axis, partial);
    });
    // Rigid-face vertices pressing on block faces (schemes 2 and 3, whose step writes them): the
    // record holds the force on the vertex, so the block takes its opposite, at the vertex.
    const long faces = Block_Rdface_Contact_Scheme != 1 ? static_cast<long>(set.Faces.size()) : 0;
    double vertex[7] = {};
    kelmor::Ordered_Static_Sums<7>(faces, faces > 1024, vertex, [&](long i, double* partial) {
        if (!Face_Counts(set, static_cast<int32_t>(i), low, high)) return;
        const RigidFace& f = set.Faces[static_cast<std::size_t>(i)];
        // The two lists can differ in length, so only vertices that have both a position and a
        // record are visited.
        const std::size_t n = std::min(f.VertexContacts.size(), f.Vertices.size());
        for (std::size_t v = 0; v < n; ++v) {
            const VertexContact& c = f.VertexContacts[v];
            if (c.InContact != 1 || c.ElementIndex < 0 || c.ElementFaceIndex < 0) continue;
            const double F[3] = {-c.Force[0], -c.Force[1], -c.Force[2]};
            const double P[3] = {f.Vertices[v][0], f.Vertices[v][1], f.Vertices[v][2]};
            Add_Contact(F, P, axis, partial);
        }
    });
    // Block edges pressing on face edges (while their law runs): the record holds the force on the
    // block edge, shared by the edge weights; its point on the face edge by the face weights.
    const long edges = If_Cal_BlkEdge_RdfaceEdge_Contact == 1 ? static_cast<long>(EdgeSpringArray.size()) : 0;
    double edge[7] = {};
    kelmor::Ordered_Static_Sums<7>(edges, edges > 1024, edge, [&](long i, double* partial) {
        const EdgeSpring& e = EdgeSpringArray[static_cast<std::size_t>(i)];
        // The block is reached through the first spring of the edge. Edges lacking either spring,
        // and those of blocks with no model or of rigid blocks, add nothing.
        if (!e.SpringA || !e.SpringB || e.RdEdgeContacts.empty()) return;
        const BlockElement* own = e.SpringA->Elem;
        if (!own || own->Model == Model_None || own->IfRigid == 1) return;
        for (const RdEdgeContact& c : e.RdEdgeContacts) {
            if (!Face_Counts(set, c.RdFace, low, high)) continue;
            const RigidFace& f = set.Faces[static_cast<std::size_t>(c.RdFace)];
            const std::size_t n = f.Vertices.size();
            // Both node indices are checked before use; a record that fails is passed over and the
            // edge's other records still count.
            if (c.RdNodeA < 0 || c.RdNodeB < 0 || static_cast<std::size_t>(c.RdNodeA) >= n ||
                static_cast<std::size_t>(c.RdNodeB) >= n)
                continue;
            const Vec3& a = f.Vertices[static_cast<std::size_t>(c.RdNodeA)];
            const Vec3& b = f.Vertices[static_cast<std::size_t>(c.RdNodeB)];
            // The two ends of the block edge take WeightA and WeightB of the force, so their sum
            // is what reaches the block: 0.4 and 0.6 give all of it.
            const double share = c.WeightA + c.WeightB;
            double F[3], P[3];
            for (int k = 0; k < 3; ++k) {
                F[k] = share * c.Force[k];
                P[k] = c.RdWeightA * a[k] + c.RdWeightB * b[k];
            }
            Add_Contact(F, P, axis, partial);
        }
    });
    // The three block passes end up together in slots 0..6, so a block key does not tell face
    // springs, face vertices and edges apart.
    for (int k = 0; k < 7; ++k)
        sums[k] = (faces > 0 ? block[k] + vertex[k] : block[k]) + (edges > 0 ? edge[k] : 0.0);
    const long particles = static_cast<long>(Balls.size());
    double part[7] = {};
    kelmor::Ordered_Static_Sums<7>(
        particles, particles > Particle_Parallel_Min, part, [&](long i, double* partial) {
            const Ball& b = Balls[static_cast<std::size_t>(i)];
            if (!Ball_Is_Live(b)) return;
            for (const PFContact& c : b.PFContacts) {
                // NeighbourID is the index of the face in the set, not its group; the group is
                // tested inside.
                if (!Face_Counts(set, c.NeighbourID, low, high)) continue;
                double P[3];
                Contact_Point(set.Faces[static_cast<std::size_t>(c.NeighbourID)], c.WeightValue,
                              c.NodeLocalID[0], c.NodeLocalID[1], P);
                Add_Contact(c.GlobalForce, P, axis, partial);
            }
        });
    for (int k = 0; k < 7; ++k) sums[7 + k] = part[k];
    // The tags are written together with the values they describe; a new input to the sums needs a
    // tag here and in the test at the top.
    Kept.Valid = true;
    Kept.Generation = Force_Generation;
    Kept.Iter = Iter_Now;
    Kept.Low = low;
    Kept.High = high;
    Kept.Local = local;
    std::memcpy(Kept.Value, sums, sizeof sums);
    return Kept.Value;
}

// The mean is over vertices, not faces: a face of 2 vertices and one of 4 weigh 2 to 4, and a
// point stored by two faces counts twice. The group alone selects here, so faces of model 0 are
// included.
void Mean_Displacement(const RigidFaceSet& set, int32_t low, int32_t high, double D[3]) {
    D[0] = D[1] = D[2] = 0.0;
    uint64_t n = 0;
    for (const RigidFace& f : set.Faces) {
        if (f.Group < low || f.Group > high) continue;
        for (const Vec3& d : f.VertexDisplacement) {
            for (int k = 0; k < 3; ++k) D[k] += d[k];
            ++n;
        }
    }
    // A range without faces has not moved.
    if (n > 0)
        for (int k = 0; k < 3; ++k) D[k] /= static_cast<double>(n);
}

}  // namespace

// The conditional binds more loosely than the ors, so a Local flag or either moment source gives
// 1. Moments need a system even in global axes, since its axis is what they are taken about.
int RigidFace_Monitor_Key_Kind(const std::string& key) {
    const Key* k = Find_Key(key);
    if (!k) return -1;
    return k->Local || k->From == Source::BlockMoment || k->From == Source::PartMoment ? 1 : 0;
}

double RigidFace_Get_Monitor_Value(const RigidFaceSet& set, int32_t low, int32_t high, int32_t local,
                                   const std::string& key) {
    const Key* k = Find_Key(key);
    if (!k) {
        Kernel_MessageBox(
            tovrix::FormatC(Kernel_Tr("There is no rigid face monitor quantity %s, please check!",
                                      "没有%s这样的刚性面监测内容，请检查!"),
                            key.c_str()) +
            Accepted_Names(RigidFace_Monitor_Words(), key));
        Stop_Cal = 1;
        return -1.0;
    }
    double v[3] = {0.0, 0.0, 0.0};
    switch (k->From) {
        case Source::Disp:
        case Source::DispMag:
            Mean_Displacement(set, low, high, v);
            // This is the length of the mean vector, not the mean of the lengths: vertices moved
            // by (1,0,0) and (-1,0,0) give 0.
            if (k->From == Source::DispMag) return std::sqrt(Dot3(v, v));
            break;
        default: {
            // local goes along for plain force keys too, so the same range asked with another
            // system id is summed again.
            const double* s = Sums(set, low, high, local);
            const bool particle =
                k->From == Source::PartForce || k->From == Source::PartMag || k->From == Source::PartMoment;
            const double* group = s + (particle ? 7 : 0);
            if (k->From == Source::BlockMag || k->From == Source::PartMag) return group[3];
            const double* src =
                k->From == Source::BlockMoment || k->From == Source::PartMoment ? group + 4 : group;
            for (int j = 0; j < 3; ++j) v[j] = src[j];
        }
    }
    if (!k->Local) return v[k->Component];
    const LocalCoordSys* sys = Find_Local_Coord_System(local);
    if (!sys) return 0.0;
    // The vector gathered in global axes is projected on one axis of the system; "rg_bzLocalForce"
    // reads the part along Normal.
    const double* rows[3] = {sys->Tan1, sys->Tan2, sys->Normal};
    return Dot3(rows[k->Component], v);
}

// Call it after the contact forces are rewritten. The iteration tag alone would not notice a
// second change within one iteration.
void RigidFace_Monitor_Sums_Stale() {
    ++Force_Generation;
    Kept.Valid = false;
}

// The views point at the string literals of the table, so they outlive the vector.
std::vector<std::string_view> RigidFace_Monitor_Words() {
    std::vector<std::string_view> words;
    for (const Key& k : Keys) words.emplace_back(k.Name);
    return words;
}
