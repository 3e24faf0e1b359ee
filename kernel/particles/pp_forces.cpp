#include "kernel/particles/pp_forces.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "kernel/core/host_output.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_parts.h"
#include "kernel/core/team_size.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_stress.h"
#include "kernel/particles/pp_laws.h"

namespace {

double Particle_Step() {
    return If_Virtural_Mass == 1 ? Virtural_Step : Time_Step;
}

// The record of ball j (c's neighbour) for the pair of c, owned by ball i, or null; the cached
// position first, else a search of j's list (the position is cached in c).
PPContact* Mirror_Of(Ball* balls, int32_t i, PPContact& c) {
    std::vector<PPContact>& list = balls[c.NeighbourID].PPList();
    const int32_t size = static_cast<int32_t>(list.size());
    if (c.Mirror >= 0 && c.Mirror < size && list[c.Mirror].NeighbourID == i) return &list[c.Mirror];
    for (int32_t m = 0; m < size; ++m)
        if (list[m].NeighbourID == i) {
            c.Mirror = m;
            return &list[m];
        }
    c.Mirror = -1;
    return nullptr;
}

bool Negated(const double* a, const double* b) {
    return a[0] == -b[0] && a[1] == -b[1] && a[2] == -b[2];
}

// The neighbour's frame of a pair: the same t1, t2 and n reversed (PP_Contact_Frame).
bool Mirror_Frame(const double* a, const double* b) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && Negated(a + 3, b + 3) && Negated(a + 6, b + 6);
}

// The two records of a pair hold the same law inputs and state, mirrored, and the law treats both
// particles alike, so that the lead's result stands for both (a user law is always run per side).
// The own parameters (Kn ... EvolveFactor) enter the laws of initial contacts only, and the mirrored
// write leaves them alone, so they are compared for initial contacts only.
bool Mirrored(const Ball& bi, const Ball& bj, const PPContact& a, const PPContact& b) {
    if (!(bi.Type == bj.Type && a.IfIniContact == b.IfIniContact && a.IniOverlap == b.IniOverlap &&
          a.FailType == b.FailType && a.InitialFailureType == b.InitialFailureType &&
          a.DamageT == b.DamageT && a.DamageS == b.DamageS))
        return false;
    if (a.IfIniContact == 1 &&
        !(a.Kn == b.Kn && a.Kt == b.Kt && a.Cohesion == b.Cohesion && a.Tension == b.Tension &&
          a.FrictionAngle == b.FrictionAngle && a.EvolveFactor == b.EvolveFactor))
        return false;
    return Negated(a.GlobalForce, b.GlobalForce) && Negated(a.GlobalDisp, b.GlobalDisp) &&
           Mirror_Frame(a.LocalCoordSystem, b.LocalCoordSystem);
}

// Contact k of particle i by its law: the force F on i (damping included) and, with rolling, the
// moment m to take from i.
void Contact_Force(Ball* balls, int32_t i, int32_t k, PPLawFn law, bool rolling, double t, double F[3],
                   double m[3]) {
    Ball& bi = balls[i];
    const PPContact& c = bi.PP()[k];
    const Ball& bj = balls[c.NeighbourID];
    const double* n = c.LocalCoordSystem + 6;
    double dU[3], dV[3];
    for (int a = 0; a < 3; ++a) {
        dU[a] = bi.DeltDisp[a] - bj.DeltDisp[a];
        dV[a] = bi.Velocity[a] - bj.Velocity[a];
    }
    if (rolling) {
        double wi[3], wj[3];
        Cross3(bi.RotaVel, n, wi);
        Cross3(bj.RotaVel, n, wj);
        for (int a = 0; a < 3; ++a) dU[a] -= t * (bi.Rad * wi[a] + bj.Rad * wj[a]);
    }
    law(balls, i, k, dU, dV, F);
    if (rolling) Contact_Rolling_Moment(c.LocalCoordSystem, F, c.GlobalForce, bi.Rad, m);
}

PPLawFn Law_Of(const Ball& bi, const Ball& bj) {
    if (!Ball_Is_Live(bi) || !Ball_Is_Live(bj)) return nullptr;
    return Pair_Law(std::min(bi.Model, bj.Model));
}

// A record's share of a force pass: the force to take from its particle, given this pass when
// Stamp is the pass's, with Failed when the pair failed; with rolling the moment to take in
// Share_Moments at the same position. The shares lie in contact order (particle by particle, each
// list in order): Share_Begin[i] is particle i's first.
struct Share {
    double Force[3];
    uint32_t Stamp;
    uint8_t Failed;
    uint8_t Half;  // on a lead record: the pair is held on this record alone (Halves_Kept)
    uint8_t Lead;  // the record is its pair's lead (set by a pass that checks every pair)
};

// With the rotation springs taken by the force pass (Force_Pass's springs) the record's spring
// moment, given this pass when SpringStamp is the pass's, and whether it has one.
struct Share_Moment {
    double Moment[3];
    double Spring[3];
    uint32_t SpringStamp;
    uint8_t SpringHas;
};

std::vector<Share> Shares;
std::vector<Share_Moment> Share_Moments;
std::vector<int64_t> Share_Begin;
std::vector<int64_t> Next_Begin;
uint32_t Pass_Stamp = 0;
// Per particle: its sums were taken before the pass's barrier.
std::vector<uint8_t> Gathered;
// The largest distance in the store from a particle down to its lowest neighbour, at the last
// pass that checked every pair.
int32_t Lower_Reach = 0;

// The mirrored pairs held once: after a pass that checked every pair, the lead records marked Half
// carry their pair alone until a change outside the passes, which forgets them (Forget_PP_Pairs).
// The neighbours' records of those pairs lag behind while Followers_Lag is set and take the pair's
// state when read (Settle_PP_Records). The marks hold for the store, particle count and contact
// count they were made on.
std::atomic<bool> Halves_Kept{false};
uint64_t Halves_Epoch = 0;
std::size_t Halves_Particles = 0;
int64_t Halves_Contacts = 0;
std::atomic<bool> Followers_Lag{false};
std::mutex Settling;

// Prefetches for the lead pass, which reaches its own records and the neighbours out of memory
// order: first the line of each of a particle's records that names its neighbour; a few particles
// later (those lines in cache) the rest of its lead records, the neighbours' lines the pass reads
// and their share positions; a few later still the neighbours' shares the pass writes and, where
// it checks the pairs, the mirrored records. (Kept inline: the compiler drops a call to a function
// that only prefetches.)
constexpr int32_t Own_Distance = 12;
constexpr int32_t Head_Distance = 6;
constexpr int32_t Record_Distance = 3;
// The part of a contact record the pass reads: up to the law values for every contact, for an
// initial one up to its rotation spring (the check of a mirrored pair compares the own parameters,
// the springs read the spring moment).
constexpr std::size_t Hot_Contact_Bytes = offsetof(PPContact, DamageT);
constexpr std::size_t Initial_Contact_Bytes = offsetof(PPContact, Rare);
// What a neighbour's contact pass reads of a particle: its first two lines, with rolling the
// line of its rotation velocity too.
static_assert(offsetof(Ball, ViscDamp) < 128 && offsetof(Ball, RotaVel) % 64 + 24 <= 64);

// The lines of the hot part of a contact record (it may start anywhere in a line) and those a
// neighbour's pass reads of a particle.
[[gnu::always_inline]] inline void Prefetch_Hot_Record(const PPContact& c) {
    const char* p = reinterpret_cast<const char*>(&c);
    __builtin_prefetch(p, 1);
    __builtin_prefetch(p + 64, 1);
    __builtin_prefetch(p + 128, 1);
    __builtin_prefetch(p + Hot_Contact_Bytes - 1, 1);
}

[[gnu::always_inline]] inline void Prefetch_Neighbour(const Ball& b, bool rolling) {
    const char* p = reinterpret_cast<const char*>(&b);
    __builtin_prefetch(p);
    __builtin_prefetch(p + 64);
    if (rolling) __builtin_prefetch(p + offsetof(Ball, RotaVel));
}

// The line of each record of particle p that holds its neighbour, of its lead records only when
// the leads are known.
[[gnu::always_inline]] inline void Prefetch_Own(const Ball* balls, int32_t end, int32_t p, bool leadsKnown) {
    if (p >= end) return;
    const std::span<const PPContact> list = balls[p].PP();
    const Share* own = Shares.data() + Share_Begin[static_cast<std::size_t>(p)];
    for (std::size_t k = 0; k < list.size(); ++k)
        if (!leadsKnown || own[k].Lead) __builtin_prefetch(&list[k].NeighbourID, 1);
}

// The hot part of particle p's lead records, the lines of their neighbours and, when the pass
// checks the pairs, the neighbours' list heads.
[[gnu::always_inline]] inline void Prefetch_Heads(const Ball* balls, int32_t end, int32_t p, bool rolling,
                                                  bool checked, bool leadsKnown) {
    if (p >= end) return;
    const std::span<const PPContact> list = balls[p].PP();
    const Share* own = Shares.data() + Share_Begin[static_cast<std::size_t>(p)];
    for (std::size_t k = 0; k < list.size(); ++k)
        if (leadsKnown ? own[k].Lead && list[k].NeighbourID > p : list[k].NeighbourID > p) {
            const PPContact& c = list[k];
            Prefetch_Hot_Record(c);
            if (rolling) __builtin_prefetch(&c.RotaSpringMoment, 1);
            const Ball& bj = balls[c.NeighbourID];
            Prefetch_Neighbour(bj, rolling);
            if (checked) __builtin_prefetch(&bj.PPList());
            if (c.Mirror >= 0) __builtin_prefetch(&Share_Begin[static_cast<std::size_t>(c.NeighbourID)]);
        }
}

// The mirrored records (when the pass checks the pairs) and the neighbours' shares of the pairs.
[[gnu::always_inline]] inline void Prefetch_Records(const Ball* balls, int32_t end, int32_t p, bool checked,
                                                    bool leadsKnown) {
    if (p >= end) return;
    const std::span<const PPContact> list = balls[p].PP();
    const Share* own = Shares.data() + Share_Begin[static_cast<std::size_t>(p)];
    for (std::size_t k = 0; k < list.size(); ++k) {
        if (leadsKnown && !own[k].Lead) continue;
        const PPContact& c = list[k];
        if (c.NeighbourID <= p || c.Mirror < 0) continue;
        const std::size_t j = static_cast<std::size_t>(c.NeighbourID);
        const std::size_t at = static_cast<std::size_t>(Share_Begin[j] + c.Mirror);
        if (at < Shares.size()) __builtin_prefetch(&Shares[at], 1);
        if (!checked) continue;
        const std::vector<PPContact>& other = balls[j].PPList();
        if (static_cast<std::size_t>(c.Mirror) >= other.size()) continue;
        const char* record = reinterpret_cast<const char*>(other.data() + c.Mirror);
        const std::size_t bytes = c.IfIniContact == 1 ? Initial_Contact_Bytes : Hot_Contact_Bytes;
        for (std::size_t line = 0; line < bytes + 63; line += 64) __builtin_prefetch(record + line, 1);
    }
}

// same: the lists have the layout of the last pass.
bool Halves_Hold(int32_t count, bool same) {
    return same && Halves_Kept.load(std::memory_order_acquire) && Halves_Epoch == Particle_Store_Epoch &&
           Halves_Particles == static_cast<std::size_t>(count) &&
           Halves_Contacts == Share_Begin[static_cast<std::size_t>(count)];
}

// The neighbour's record d of the pair of lead record c takes the pair's state, as a mirrored
// pass writes it.
void Mirror_State(const PPContact& c, PPContact& d) {
    for (int a = 0; a < 3; ++a) {
        d.GlobalForce[a] = -c.GlobalForce[a];
        d.GlobalDisp[a] = -c.GlobalDisp[a];
    }
    d.FailType = c.FailType;
    d.InitialFailureType = c.InitialFailureType;
    d.InitialFailureIter = c.InitialFailureIter;
    d.DamageT = c.DamageT;
    d.DamageS = c.DamageS;
}

double Series(double a, double b) {
    return 1.0 / (1.0 / a + 1.0 / b);
}

// The rotation spring of record c of particle bi (neighbour bj) with the elastic force gf (the
// record's own, or the one its pair's mirrored state gives it).
void Spring_Law(const Ball& bi, const Ball& bj, PPContact& c, const double gf[3], const double dTheta[3],
                double M[3]) {
    const double r = 0.5 * (bi.Rad + bj.Rad);
    const double A = bi.Type == 2 ? Pi * r * r : 2.0 * r;
    const double Kn = Series(bi.Kn, bj.Kn);
    const double Kt = Series(bi.Kt, bj.Kt);
    const double I = 0.5 * (bi.In_I + bj.In_I);
    double f[3], d[3], m[3];
    Mat3_Mul_Vec(c.LocalCoordSystem, gf, f);
    Mat3_Mul_Vec(c.LocalCoordSystem, dTheta, d);
    Mat3_Mul_Vec(c.LocalCoordSystem, c.RotaSpringMoment, m);
    m[0] -= d[0] * I * Kn / A;
    m[1] -= d[1] * I * Kn / A;
    m[2] -= d[2] * 2.0 * I * Kt / A;
    Mat3T_Mul_Vec(c.LocalCoordSystem, m, M);
    for (int a = 0; a < 3; ++a) c.RotaSpringMoment[a] = M[a];
    // The pair's code decides whether the spring can break, as it decides the force law.
    if (std::min(bi.Model, bj.Model) <= 1) return;
    const double T = 0.5 * (bi.Tension + bj.Tension);
    const double C = 0.5 * (bi.Cohesion + bj.Cohesion);
    const double sigma = std::sqrt(m[1] * m[1] + m[0] * m[0]) / I * r - f[2] / A;
    const double tau = std::fabs(m[2]) / (2.0 * I) * r + std::sqrt(f[1] * f[1] + f[0] * f[0]) / A;
    if (sigma > T || tau > C) {
        c.RotaSpringFailType = 1;
        M[0] = M[1] = M[2] = 0.0;
    }
}

// The rotation spring of record c of particle bi (neighbour bj; gf as in Spring_Law): false when
// it has none (its stored moment cleared) or a particle is off; else its moment to take from bi
// into M.
bool Record_Spring(const Ball& bi, const Ball& bj, PPContact& c, const double gf[3], double t, double M[3]) {
    if (c.IfIniContact != 1 || c.RotaSpringFailType != 0) {
        c.RotaSpringMoment[0] = c.RotaSpringMoment[1] = c.RotaSpringMoment[2] = 0.0;
        return false;
    }
    if (!Ball_Is_Live(bi) || !Ball_Is_Live(bj)) return false;
    double dTheta[3];
    for (int a = 0; a < 3; ++a) dTheta[a] = -(bi.RotaVel[a] - bj.RotaVel[a]) * t;
    Spring_Law(bi, bj, c, gf, dTheta, M);
    return true;
}

// Rotation spring k of particle i (Record_Spring with the record's elastic force).
bool Spring_Moment(Ball* balls, int32_t i, int32_t k, double t, double M[3]) {
    PPContact& c = balls[i].PP()[k];
    return Record_Spring(balls[i], balls[c.NeighbourID], c, c.GlobalForce, t, M);
}

// The lead records of particle i (neighbour numbered higher): each one's share; for a mirrored
// pair the neighbour's record's share too, and its state mirrored (left to the reader for a pair
// held once, when halves holds). Returns the lowest neighbour (i without one).
// springs: each lead record's rotation spring, and for a mirrored pair the neighbour's record's,
// into the shares (the neighbour's record by the elastic force its mirrored state gives it).
int32_t Lead_Forces_Of(Ball* balls, int32_t i, bool rolling, double t, bool halves, bool springs) {
    Ball& bi = balls[i];
    const int32_t count = static_cast<int32_t>(bi.PP().size());
    Share* own = Shares.data() + Share_Begin[i];
    Share_Moment* ownM = rolling ? Share_Moments.data() + Share_Begin[i] : nullptr;
    int32_t lowest = i;
    for (int32_t k = 0; k < count; ++k) {
        Share& si = own[k];
        // The pairs held once keep the lists of the pass that marked the leads: the other
        // records are not read.
        if (halves && !si.Lead) continue;
        PPContact& c = bi.PP()[k];
        const int32_t j = c.NeighbourID;
        if (!halves) {
            si.Half = 0;
            si.Lead = j < i ? 0 : 1;
            if (j < lowest) lowest = j;
        }
        if (j < i) continue;
        Ball& bj = balls[j];
        const PPLawFn law = Law_Of(bi, bj);
        if (!law) continue;
        const bool half = halves && si.Half;
        PPContact* mirror = nullptr;
        if (!half) {
            mirror = law == &DEM_PP_Law_Custom ? nullptr : Mirror_Of(balls, i, c);
            if (mirror && !Mirrored(bi, bj, c, *mirror)) mirror = nullptr;
            si.Half = mirror ? 1 : 0;
        }
        // A failure of the pair marks both particles: i here, j by its share.
        const int32_t failBefore = bi.FailType;
        bi.FailType = 0;
        Contact_Force(balls, i, k, law, rolling, t, si.Force, rolling ? ownM[k].Moment : nullptr);
        const bool failed = bi.FailType != 0;
        bi.FailType = failed ? 1 : failBefore;
        si.Failed = failed ? 1 : 0;
        si.Stamp = Pass_Stamp;
        if (springs) {
            Share_Moment& sm = ownM[k];
            sm.SpringHas = Record_Spring(bi, bj, c, c.GlobalForce, t, sm.Spring) ? 1 : 0;
            sm.SpringStamp = Pass_Stamp;
        }
        if (!half && !mirror) continue;
        const std::size_t at = static_cast<std::size_t>(Share_Begin[j] + c.Mirror);
        Share& sj = Shares[at];
        for (int a = 0; a < 3; ++a) sj.Force[a] = -si.Force[a];
        if (half) {
            if (rolling) {
                // The neighbour's frame as it stands (its signs of zero included), the elastic
                // force as the mirrored record would hold it.
                const PPContact& d = bj.PP()[static_cast<std::size_t>(c.Mirror)];
                double elastic[3];
                for (int a = 0; a < 3; ++a) elastic[a] = -c.GlobalForce[a];
                Contact_Rolling_Moment(d.LocalCoordSystem, sj.Force, elastic, bj.Rad,
                                       Share_Moments[at].Moment);
            }
        } else {
            PPContact& d = *mirror;
            Mirror_State(c, d);
            if (rolling)
                Contact_Rolling_Moment(d.LocalCoordSystem, sj.Force, d.GlobalForce, bj.Rad,
                                       Share_Moments[at].Moment);
        }
        sj.Failed = failed ? 1 : 0;
        sj.Stamp = Pass_Stamp;
        if (springs) {
            PPContact& d = bj.PP()[static_cast<std::size_t>(c.Mirror)];
            double elastic[3];
            for (int a = 0; a < 3; ++a) elastic[a] = -c.GlobalForce[a];
            Share_Moment& sm = Share_Moments[at];
            sm.SpringHas = Record_Spring(bj, bi, d, elastic, t, sm.Spring) ? 1 : 0;
            sm.SpringStamp = Pass_Stamp;
        }
    }
    return lowest;
}

// The rotation springs of particle i in list order, and their moments taken from it.
void Spring_Moments_Of(Ball* balls, int32_t i, double t) {
    Ball& bi = balls[i];
    const int32_t n = static_cast<int32_t>(bi.PP().size());
    for (int32_t k = 0; k < n; ++k) {
        double M[3];
        if (Spring_Moment(balls, i, k, t, M))
            for (int a = 0; a < 3; ++a) bi.Moment[a] -= M[a];
    }
}

// Per particle: its rotation springs were taken by the force pass (Springs_Taken_Pending).
std::vector<uint8_t> Springs_Taken;
bool Springs_Taken_Pending = false;

// Particle i's sums in list order: the shares given, and the records no lead gave computed here.
void Gather_Forces_Of(Ball* balls, int32_t i, bool rolling, double t) {
    Ball& bi = balls[i];
    const int32_t count = static_cast<int32_t>(bi.PP().size());
    Share* own = Shares.data() + Share_Begin[i];
    Share_Moment* ownM = rolling ? Share_Moments.data() + Share_Begin[i] : nullptr;
    for (int32_t k = 0; k < count; ++k) {
        Share& s = own[k];
        if (s.Stamp != Pass_Stamp) {
            const PPContact& c = bi.PP()[k];
            if (c.NeighbourID >= i) continue;
            const PPLawFn law = Law_Of(bi, balls[c.NeighbourID]);
            if (!law) continue;
            Contact_Force(balls, i, k, law, rolling, t, s.Force, rolling ? ownM[k].Moment : nullptr);
        } else if (s.Failed) {
            bi.FailType = 1;
        }
        for (int a = 0; a < 3; ++a) bi.InternalForce[a] -= s.Force[a];
        if (rolling)
            for (int a = 0; a < 3; ++a) bi.Moment[a] -= ownM[k].Moment[a];
    }
}

// Gather_Forces_Of, and when fused the rotation springs of a particle without face contacts.
// The spring moments of particle i's shares taken from it in list order.
void Take_Spring_Shares(Ball& bi, const Share_Moment* ownM) {
    const std::size_t n = bi.PP().size();
    for (std::size_t k = 0; k < n; ++k)
        if (ownM[k].SpringHas)
            for (int a = 0; a < 3; ++a) bi.Moment[a] -= ownM[k].Spring[a];
}

// Gather_Forces_Of; when fused, the springs no lead gave computed on their records, all taken
// from the particle at once unless face contacts load it (then after them).
void Gather_Sums_Of(Ball* balls, int32_t i, bool rolling, double t, bool fused, uint8_t* taken) {
    Gather_Forces_Of(balls, i, rolling, t);
    if (!fused) return;
    Ball& bi = balls[i];
    Share_Moment* ownM = Share_Moments.data() + Share_Begin[i];
    const int32_t n = static_cast<int32_t>(bi.PP().size());
    for (int32_t k = 0; k < n; ++k) {
        Share_Moment& sm = ownM[k];
        if (sm.SpringStamp == Pass_Stamp) continue;
        sm.SpringHas = Spring_Moment(balls, i, k, t, sm.Spring) ? 1 : 0;
        sm.SpringStamp = Pass_Stamp;
    }
    const bool now = bi.PFContacts.empty();
    if (now) Take_Spring_Shares(bi, ownM);
    taken[i] = now ? 1 : 0;
}

// Next_Begin for the current lists; true when it equals Share_Begin (the last pass's layout). The
// list lengths are read on the team, the running total taken after.
bool Layout_Shares(const Ball* balls, int32_t count) {
    Next_Begin.resize(static_cast<std::size_t>(count) + 1);
    int64_t* next = Next_Begin.data();
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (int32_t i = 0; i < count; ++i) {
        if (i + Head_Distance < count) __builtin_prefetch(&balls[i + Head_Distance].PPList());
        next[i + 1] = static_cast<int64_t>(balls[i].PP().size());
    }
    bool same = Share_Begin.size() == Next_Begin.size() && Share_Begin[0] == 0;
    const int64_t* before = Share_Begin.data();
    int64_t total = 0;
    next[0] = 0;
    for (int32_t i = 0; i < count; ++i) {
        total += next[i + 1];
        next[i + 1] = total;
        same = same && before[i + 1] == total;
    }
    return same;
}

// Share_Begin of the current lists (Next_Begin), room for every share and a new stamp (never 0,
// which the new shares hold).
void Begin_Shares(bool rolling) {
    Share_Begin.swap(Next_Begin);
    const int64_t total = Share_Begin.back();
    if (Shares.size() < static_cast<std::size_t>(total))
        Shares.resize(static_cast<std::size_t>(total), Share{});
    if (rolling && Share_Moments.size() < static_cast<std::size_t>(total))
        Share_Moments.resize(static_cast<std::size_t>(total), Share_Moment{});
    if (++Pass_Stamp == 0) {
        for (Share& s : Shares) s.Stamp = 0;
        Pass_Stamp = 1;
    }
}

// Every lag of the neighbours' records made up; Settling held. Each neighbour's record has one
// lead, so the particles split over the team like the pass.
void Settle_Followers() {
    Ball* balls = Balls.data();
    const int32_t count = static_cast<int32_t>(Balls.size());
    if (Share_Begin.size() != static_cast<std::size_t>(count) + 1) return;
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (int32_t i = 0; i < count; ++i) {
        std::vector<PPContact>& list = balls[i].PPList();
        const std::size_t at = static_cast<std::size_t>(i);
        if (Share_Begin[at + 1] - Share_Begin[at] != static_cast<int64_t>(list.size())) continue;
        const Share* own = Shares.data() + Share_Begin[at];
        for (std::size_t k = 0; k < list.size(); ++k) {
            const PPContact& c = list[k];
            if (!own[k].Half || c.NeighbourID <= i || c.NeighbourID >= count || c.Mirror < 0) continue;
            std::vector<PPContact>& other = balls[c.NeighbourID].PPList();
            if (static_cast<std::size_t>(c.Mirror) >= other.size() || other[c.Mirror].NeighbourID != i)
                continue;
            Mirror_State(c, other[c.Mirror]);
        }
    }
}

// springs: with rolling, a particle that no block or face contact loads afterwards takes its
// rotation springs right after its sums (nothing else adds to its moment in between, and the
// springs read only its records and the two particles' rotation); DEM_Cal_Rotation_Spring takes
// the others'.
void Force_Pass(bool rolling, bool springs) {
    const int32_t count = static_cast<int32_t>(Balls.size());
    if (count == 0) return;
    Settle_Particle_Stress();
    Settle_PP_Law_Values();
    Ball* balls = Balls.data();
    const double t = Particle_Step();
    // The marks hold on the lists of the last pass; without them any lag is made up on that
    // layout first. Before the rotation springs, which read every record's elastic force, the
    // pass writes both records of every pair.
    const bool held = Halves_Hold(count, Layout_Shares(balls, count));
    // Block contacts load the particles after this pass wherever there are elements (or in the
    // evolution mode); face contacts load those that have them. Where the pass takes the
    // springs, it gives a pair's two springs from its lead and can hold the pair once.
    const bool fused = springs && rolling && Elem_Vector.empty() && If_Cal_FEM_DEM_Evolvement != 1;
    const bool halves = held && (fused || !(rolling && If_Particle_Cal_Torsion_Spring == 1));
    if (!held)
        Forget_PP_Pairs();
    else if (!halves)
        Settle_PP_Records();
    Begin_Shares(rolling);
    if (Gathered.size() < static_cast<std::size_t>(count)) Gathered.resize(static_cast<std::size_t>(count));
    uint8_t* gathered = Gathered.data();
    const int32_t reachBefore = Lower_Reach;
    if (fused && Springs_Taken.size() < static_cast<std::size_t>(count))
        Springs_Taken.resize(static_cast<std::size_t>(count));
    uint8_t* taken = Springs_Taken.data();
    int32_t reach = 0;
#pragma omp parallel num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items)) \
    reduction(max                                                                                         \
              : reach)
    {
        // Each thread's static part; the prefetches stay inside it, since they read the cached
        // mirror positions that the part's own iterations write.
        long begin, end;
        kelmor::Static_Part(count, omp_get_num_threads(), omp_get_thread_num(), &begin, &end);
        const int32_t last = static_cast<int32_t>(end);
        const bool checked = !halves || rolling;  // the pass reads the neighbours' records
        // A particle whose lower neighbours all lie in the part has every share once its own lead
        // records are done (the part runs in order): its sums follow at once, while its records
        // and shares are in cache; the others' after the barrier. Where the leads are known the
        // reach of the pass that marked them tells (no neighbour lies further below a particle).
        const int32_t first = static_cast<int32_t>(begin);
        for (int32_t i = first; i < last; ++i) {
            Prefetch_Own(balls, last, i + Own_Distance, halves);
            Prefetch_Heads(balls, last, i + Head_Distance, rolling, checked, halves);
            Prefetch_Records(balls, last, i + Record_Distance, checked, halves);
            const int32_t lowest = Lead_Forces_Of(balls, i, rolling, t, halves, fused);
            bool ready;
            if (halves) {
                ready = i - first >= reachBefore;
            } else {
                ready = lowest >= first;
                if (i - lowest > reach) reach = i - lowest;
            }
            if (ready) Gather_Sums_Of(balls, i, rolling, t, fused, taken);
            gathered[i] = ready ? 1 : 0;
        }
#pragma omp barrier
        for (int32_t i = first; i < last; ++i)
            if (!gathered[i]) Gather_Sums_Of(balls, i, rolling, t, fused, taken);
    }
    Springs_Taken_Pending = fused;
    if (halves) {
        Followers_Lag.store(true, std::memory_order_release);
    } else {
        Lower_Reach = reach;
        Halves_Kept.store(true, std::memory_order_release);
        Halves_Epoch = Particle_Store_Epoch;
        Halves_Particles = static_cast<std::size_t>(count);
        Halves_Contacts = Share_Begin[static_cast<std::size_t>(count)];
    }
    Kernel_Flush_Queued_Messages();
}

// The rotation springs of every particle; with rest, those the last force pass computed and did
// not take: their moments from the shares.
void Rotation_Springs(bool rest) {
    const int32_t count = static_cast<int32_t>(Balls.size());
    if (count == 0) return;
    Ball* balls = Balls.data();
    if (rest && Springs_Taken.size() >= static_cast<std::size_t>(count) &&
        Share_Begin.size() == static_cast<std::size_t>(count) + 1) {
        const uint8_t* taken = Springs_Taken.data();
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
        for (int32_t i = 0; i < count; ++i)
            if (!taken[i]) Take_Spring_Shares(balls[i], Share_Moments.data() + Share_Begin[i]);
        return;
    }
    Settle_PP_Records();
    const double t = Particle_Step();
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (int32_t i = 0; i < count; ++i) Spring_Moments_Of(balls, i, t);
}

}  // namespace

void Settle_PP_Records() {
    if (!Followers_Lag.load(std::memory_order_acquire)) return;
    const std::lock_guard<std::mutex> lock(Settling);
    if (!Followers_Lag.load(std::memory_order_acquire)) return;
    Settle_Followers();
    Followers_Lag.store(false, std::memory_order_release);
}

void Forget_PP_Pairs() {
    Settle_PP_Records();
    Halves_Kept.store(false, std::memory_order_release);
}

void DEM_Cal_PP_Contact_Rolling_Springs() {
    Force_Pass(true, true);
}

void DEM_Cal_Rotation_Spring_Rest() {
    const bool rest = Springs_Taken_Pending;
    Springs_Taken_Pending = false;
    Rotation_Springs(rest);
}

extern "C" {

void DEM_Cal_PP_Contact() {
    Force_Pass(false, false);
}

void DEM_Cal_PP_Contact_Rolling() {
    Force_Pass(true, false);
}

void DEM_PP_Law_RotaSpring(Ball* balls, int32_t i, int32_t k, const double dTheta[3], double M[3]) {
    PPContact& c = balls[i].PP()[k];
    Spring_Law(balls[i], balls[c.NeighbourID], c, c.GlobalForce, dTheta, M);
}

void DEM_Cal_Rotation_Spring() {
    Springs_Taken_Pending = false;
    Rotation_Springs(false);
}

}  // extern "C"
