// The particle record and its store. Balls is the one process-wide store of particles (discs
// in 2-D models, spheres in 3-D ones), created by the particle creators and the importers,
// emptied by clear-all and replaced whole by an import or a state restore. A particle's
// position in Balls is its identity: numbered from 1 at the export and script interface, from 0
// inside the kernel (cells, contact neighbours, conditions). Records are never removed one by
// one: an ended particle has Model 0 and keeps its number. Appending may move every record, so
// nothing keeps a record's address across an operation that adds particles.
//
// Each particle owns its particle-particle contacts in creation order, reached through PP() (the
// records, to read and change) and PPList() (the list, to add, remove or reorder); a touching
// pair is held twice, once in each particle's list, each record with the normal from the
// neighbour towards its owner. The force passes compute a pair once, from the record of its
// lower-numbered particle (the lead), and write the mirrored result into the other record, or
// for a pair held once leave the other record's state to be formed when read; each particle
// then adds its records' shares in list order (pp_forces.h).
// Changed on the engine thread only; the cycle's parallel loops split the store by position.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "kernel/particles/pb_records.h"

// An owned value made at first use (null until then); a copy copies the value.
template <class T>
class Made_On_Use {
public:
    Made_On_Use() = default;
    Made_On_Use(const Made_On_Use& o) : p_(o.p_ ? std::make_unique<T>(*o.p_) : nullptr) {}
    Made_On_Use(Made_On_Use&&) noexcept = default;
    Made_On_Use& operator=(const Made_On_Use& o) {
        if (this != &o) p_ = o.p_ ? std::make_unique<T>(*o.p_) : nullptr;
        return *this;
    }
    Made_On_Use& operator=(Made_On_Use&&) noexcept = default;
    ~Made_On_Use() = default;
    const T* Get() const { return p_.get(); }
    T& Make() {
        if (!p_) p_ = std::make_unique<T>();
        return *p_;
    }

private:
    std::unique_ptr<T> p_;
};

// The values few contacts use, apart from the contact's hot part.
struct PPContactRare {
    double ContactArea = 0.0;                  // contacts made from block elements
    double UserState[6] = {0, 0, 0, 0, 0, 0};  // a user law's own state
};

// A particle-particle contact, owned by the list of the particle it acts on. The fields every
// contact's force pass reads come first (three cache lines, the law values included), then the
// damage values, the own parameters of an initial contact, the rotation spring and the rare values.
struct PPContact {
    int32_t NeighbourID = 0;         // the other particle's position from 0
    int32_t Mirror = -1;             // last known position of the pair's record in the neighbour's list
    uint8_t IfIniContact = 0;        // 1: initial (bonded) contact
    uint8_t RotaSpringFailType = 1;  // 0: intact rotation spring; 1: none
    uint16_t LawStamp = 0;           // the renewal the law values were made at; 0: never made
    int32_t FailType = 0;            // 0 intact, 1 tension, 2 shear
    int32_t InitialFailureType = 0;
    int32_t InitialFailureIter = -1;
    double GlobalForce[3] = {0, 0, 0};  // elastic force on the owner, global axes, no damping
    double GlobalDisp[3] = {0, 0, 0};   // accumulated relative displacement, global axes
    double LocalCoordSystem[9] = {};    // rows t1, t2, n; n from the neighbour to the owner
    double IniOverlap = 0.0;            // initial: centre distance minus radius sum at creation
    // The law values (Keep_PP_Law_Values, pp_laws.h): an initial contact's own parameters, or
    // where one is not given the pair's (the particles' stiffness in series, their mean friction
    // tangent, cohesion and tension, not below 0); an ordinary contact has no cohesion or tension.
    double LawKn = 0.0;
    double LawKt = 0.0;
    double LawTanPhi = 0.0;
    double LawCohesion = 0.0;
    double LawTension = 0.0;
    double DamageT = 0.0;
    double DamageS = 0.0;
    double Kn = -1.0;  // own parameters of an initial contact; -1: not given
    double Kt = -1.0;
    double Cohesion = -1.0;
    double Tension = -1.0;
    double FrictionAngle = -1.0;  // tangent
    double EvolveFactor = 0.0;
    double RotaSpringMoment[3] = {0, 0, 0};
    Made_On_Use<PPContactRare> Rare;  // made at the first write
    // Elem_Vector positions of the elements it was made from (made at the first one).
    Made_On_Use<std::vector<int32_t>> ElemIndices;
    std::span<const int32_t> Elems() const {
        const std::vector<int32_t>* list = ElemIndices.Get();
        return list ? std::span<const int32_t>(*list) : std::span<const int32_t>();
    }
};

// A particle-rigid-face contact, owned by the list of the particle it acts on.
struct PFContact {
    double GlobalForce[3] = {0, 0, 0};  // elastic force on the particle, global axes, no damping
    int32_t FailType = 0;               // 0 intact, 1 tension, 2 shear
    uint8_t IfIniContact = 0;           // 1: found before the particle step's first face search
    int32_t InitialFailureType = 0;
    int32_t InitialFailureIter = -1;
    int32_t NeighbourID = -1;           // the face's position in the rigid-face set
    double WeightValue[3] = {0, 0, 0};  // weights of the contact point on the face
    int32_t NodeLocalID[2] = {0, 1};    // the face vertices of the first two weights
    double GlobalDisp[3] = {0, 0, 0};   // accumulated relative displacement, global axes
    double LocalCoordSystem[9] = {};    // the face's rows t1, t2, n, turned to the particle's side
    int32_t ContactType = 1;            // 1 face, 2 vertex, 3 edge
};

// A PCMM triangle: the owning particle and two of its neighbours (Particle_Cal_Type 2). Held by
// value in the owner's list; formed and dropped by the PCMM renewal (pcmm_elements.h).
struct PCMMElement {
    double Stress[6] = {0, 0, 0, 0, 0, 0};      // xx, yy, zz, xy, yz, zx; deviatoric under JC
    double Strain[6] = {0, 0, 0, 0, 0, 0};      // tensor shear components
    double ViscStress[6] = {0, 0, 0, 0, 0, 0};  // viscous stress; damage history and damage (Young)
    int32_t NeighbourID1 = -1;                  // store index of the second vertex
    int32_t NeighbourID2 = -1;                  // store index of the third vertex
    double GVar[6] = {0, 0, 0, 0, 0, 0};        // model state values
    double Area = 0.0;                          // area when formed
    uint8_t QuietEdge[3] = {0, 0, 0};           // edges (owner, N1), (N1, N2), (N2, owner)
};

// An owned value that every holder has; a copy copies the value. A holder moved from is at the
// defaults when next read.
template <class T>
class Owned_Part {
public:
    Owned_Part() : p_(std::make_unique<T>()) {}
    Owned_Part(const Owned_Part& o) : p_(std::make_unique<T>(o.Get())) {}
    Owned_Part(Owned_Part&&) noexcept = default;
    Owned_Part& operator=(const Owned_Part& o) {
        if (this != &o) p_ = std::make_unique<T>(o.Get());
        return *this;
    }
    Owned_Part& operator=(Owned_Part&&) noexcept = default;
    ~Owned_Part() = default;
    const T& Get() const {
        if (p_) [[likely]]
            return *p_;
        return Defaults();
    }
    T& Get() {
        if (!p_) [[unlikely]]
            Remake();
        return *p_;
    }

private:
    [[gnu::noinline, gnu::cold]] void Remake() { p_ = std::make_unique<T>(); }
    [[gnu::noinline, gnu::cold]] static const T& Defaults() {
        static const T defaults{};
        return defaults;
    }
    std::unique_ptr<T> p_;
};

// The values of a particle that the plain cycle's passes (search, contact forces, motion) do
// not read: the reference centre, the stress and strain formed when read, the fragment-flight
// shape and the continuum modes. Held apart from the record (Ball::Cold) so that the record
// the passes stride through stays small; it goes with its record through every copy, move,
// insertion and removal.
struct BallCold {
    double Centroid0[3] = {0, 0, 0};  // reference centre
    double AccumDisp[3] = {0, 0, 0};
    double Density = -1.0;
    double Stress[6] = {0, 0, 0, 0, 0, 0};
    double Strain[6] = {0, 0, 0, 0, 0, 0};
    uint8_t OutOfRangeCounted = 0;  // its mass is in the out-of-range sum
    // Fragment flight.
    int32_t ShapeType = -1;
    double WindwardArea = 0.0;
    double ShapeFactor = 1.0;
    // Continuum modes (PCMM, material points).
    double ContState[6] = {0, 0, 0, 0, 0, 0};
    double ContAux[3] = {0, 0, 0};
    double ContHistory[6] = {0, 0, 0, 0, 0, 0};
    double BulkModulus = -1.0;
    double ShearModulus = -1.0;
    double Viscosity = -1.0;
    int32_t PcmmModel = 1;
    int32_t JCMatNo = -1;
    int32_t MGMatNo = -1;
    int32_t AirMatNo = -1;
    int32_t JWLMatNo = -1;
    int32_t LandauMatNo = -1;
    int32_t JH2MatNo = -1;
    int32_t TCKUSMatNo = -1;
    int32_t HJCMatNo = -1;
    // PCMM triangles owned by the particle; ContHistory shows their mean state values, ContState
    // accumulates their plastic strain.
    std::vector<PCMMElement> PcmmElements;
};

// One particle, a cache-aligned record of lines by use: the first two hold what a neighbour's
// contact pass reads and the motion's search travel and damping; with the next three they hold
// all that the force passes and the motion of a free particle read and write without rotation;
// the rotation's values fill the two after; then the lists of the block and face contacts, and
// last what the cycle does not read (the material values the law values are made from, the fixed
// velocities, the display flags). The rest is in its cold part (Cold()).
struct alignas(64) Ball {
    // Lines 0 and 1: read of both particles of a contact.
    double Centroid[3] = {0, 0, 0};  // current centre
    double Rad = 0.0;                // radius
    int32_t Model = 1;               // contact model code; 0 switches the particle off
    int32_t Type = 1;                // 1 disc, 2 sphere
    double Velocity[3] = {0, 0, 0};
    double DeltDisp[3] = {0, 0, 0};  // displacement increment of the last step
    double Mass = -1.0;
    double VMass = -1.0;
    double ViscDamp = -1.0;
    double LocalDamp = -1.0;
    double SearchDisp = 0.0;  // distance moved since the last contact search
    // Line 2: the contact list and the force sum.
    std::vector<PPContact> PPContacts_;   // reached through PP() and PPList()
    double InternalForce[3] = {0, 0, 0};  // sum of the negated contact forces of the step
    int32_t FailType = 0;
    uint8_t IfFixVel[3] = {0, 0, 0};
    uint8_t IfFixRotaVel[3] = {0, 0, 0};
    uint8_t FromBlock = 0;  // made from a failed block element: overlaps are measured from detection
    // Lines 3 and 4: the loads and what the motion writes for output.
    double Gravity[3] = {0, 0, 0};
    double AppliedForce[3] = {0, 0, 0};
    double Acceleration[3] = {0, 0, 0};
    double Displace[3] = {0, 0, 0};
    double InternalForceShow[3] = {0, 0, 0};
    double InertiaFactor = -1.0;  // rotational inertia per unit mass
    // Lines 5 and 6: the rotation.
    double RotaVel[3] = {0, 0, 0};
    double Moment[3] = {0, 0, 0};  // moment sum of the step
    double AppliedMoment[3] = {0, 0, 0};
    double MomentShow[3] = {0, 0, 0};
    double RotaDisp[3] = {0, 0, 0};
    std::vector<PFContact> PFContacts;
    std::vector<PBContact> PBContacts;    // block faces
    std::vector<PBNContact> PBNContacts;  // block nodes
    std::vector<PBEContact> PBEContacts;  // block edges
    // Read when the law values are made, by the block contact passes and the time step.
    double Kn = -1.0;
    double Kt = -1.0;
    double FrictionAngle = -1.0;  // tangent
    double Cohesion = -1.0;
    double Tension = -1.0;
    double Young = -1.0;
    double Poisson = -1.0;
    double In_I = -1.0;  // pi r^4 / 4
    // Read by the motion of a fixed particle.
    double FixedVel[3] = {0, 0, 0};
    double FixedRotaVel[3] = {0, 0, 0};
    int32_t Group = 1;
    uint8_t IfNoReflection = 0;
    uint8_t IfShow = 1;

    std::span<PPContact> PP() { return PPContacts_; }
    std::span<const PPContact> PP() const { return PPContacts_; }
    std::vector<PPContact>& PPList() { return PPContacts_; }
    const std::vector<PPContact>& PPList() const { return PPContacts_; }

    BallCold& Cold() { return ColdPart.Get(); }
    const BallCold& Cold() const { return ColdPart.Get(); }
    Owned_Part<BallCold> ColdPart;  // reached through Cold()
};

extern std::vector<Ball> Balls;
// Largest particle diameter created so far in the model; 0 at load and after a clear.
extern double Max_Particle_Diameter;
// Largest SearchDisp of a live particle since the last contact search.
extern double MaxMoveSinceSearch;
// A particle put somewhere else or resized by hand counts as moved beyond any search tolerance:
// the next contact search is due (and stays due through a saved state).
void Ball_Make_Search_Due(Ball& b);
// Counts the clears and replacements of the whole store, so that what refers to particles by
// index (fragment hit lists) can tell a store it was not made from.
extern uint64_t Particle_Store_Epoch;
// Set when a quiet boundary flags a particle.
extern uint8_t If_Par_Quiet_Bound;

// The particle loops run on the workers above this many particles (below it a parallel region
// costs more than the loop).
inline constexpr int32_t Particle_Parallel_Min = 256;

// Model codes of the contact laws.
enum ParticleModel : int32_t {
    PModel_None = 0,
    PModel_Linear = 1,
    PModel_BrittleMC = 2,
    PModel_IdealMC = 3,
    PModel_SSMC = 4,
    PModel_Damage = 5,
    PModel_Hertz = 6,
    PModel_Custom = 1024,
};

inline bool Ball_Is_Live(const Ball& b) {
    return b.Model != 0;
}

// A default record with the creator's centre, radius, type and group (a disc's z is 0).
Ball Ball_Make(const double centre[3], double rad, int32_t type, int32_t group);

// pi r^2 for a disc, 4/3 pi r^3 for a sphere, 0 for any other type.
double Ball_Size(const Ball& b);
