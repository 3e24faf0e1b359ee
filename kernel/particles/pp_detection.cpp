#include "kernel/particles/pp_detection.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kernel/contacts/cell_grid.h"
#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/modules.h"
#include "kernel/core/parallel_failure.h"
#include "kernel/core/settings.h"
#include "kernel/core/team_size.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_cells.h"
#include "kernel/particles/particle_stress.h"
#include "kernel/particles/pb_contacts.h"
#include "kernel/particles/pp_forces.h"
#include "kernel/particles/pp_laws.h"
#include "platform/numbers.h"

namespace {

// Runs body(i) over [0, n) in OpenMP_SubBlock_No + 1 consecutive sub-ranges, each a static loop;
// after a failure of a worker no further sub-range starts (a team started on an exhausted heap
// ends the process).
template <class Body>
void For_Sub_Ranges(int32_t n, Body body, const kelmor::ParallelFailure* failure = nullptr) {
    const int32_t k = OpenMP_SubBlock_No >= 1 ? OpenMP_SubBlock_No : 1;
    const int32_t q = n / k;
    for (int32_t part = 0; part <= k; ++part) {
        if (failure && failure->Failed()) return;
        const int32_t begin = part * q;
        const int32_t end = part < k ? begin + q : n;
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(n), kelmor::Team_Medium_Items))
        for (int32_t i = begin; i < end; ++i) body(i);
    }
}

bool Has_Neighbour(const Ball& b, int32_t j) {
    for (const PPContact& c : b.PP())
        if (c.NeighbourID == j) return true;
    return false;
}

// Candidate cell range of particle i on every axis; false when it has none.
bool Candidate_Cells(const Ball& b, int32_t lo[3], int32_t hi[3]) {
    const CellGrid& g = ParticleCellGrid;
    if (g.Cells.empty()) return false;
    const double tol = Particle_Cal_Type == 2 ? PCMM_Elem_Tol : Contact_Detect_Tol;
    for (int a = 0; a < 3; ++a) {
        const int32_t n = g.CellNum[a];
        const bool flat = std::fabs(g.MaxCoord[a] - g.MinCoord[a]) < 1e-6;
        if (Contact_Search_Method == 1) {
            const int32_t c = flat ? 0 : Particle_Cell_Index(g, a, b.Centroid[a]);
            lo[a] = c - 1;
            hi[a] = c + 1;
        } else if (flat) {
            lo[a] = hi[a] = 0;
        } else {
            lo[a] = Particle_Cell_Index(g, a, b.Centroid[a] - b.Rad - 2.0 * tol);
            hi[a] = Particle_Cell_Index(g, a, b.Centroid[a] + b.Rad + 2.0 * tol);
        }
        if (lo[a] < -1 || lo[a] >= n || hi[a] > n || hi[a] < 0) return false;
        lo[a] = std::max(lo[a], 0);
        hi[a] = std::min(hi[a], n - 1);
    }
    return true;
}

// Appends to particle i's list a record for every new neighbour within contact distance. The list
// grows by exactly the records it takes (a doubling would leave up to half its room unused).
void Add_Contacts_Of(int32_t i, bool initial) {
    Ball& bi = Balls[i];
    if (!Ball_Is_Live(bi)) return;
    int32_t lo[3], hi[3];
    if (!Candidate_Cells(bi, lo, hi)) return;
    const Ball* balls = Balls.data();
    thread_local std::vector<int32_t> found;
    thread_local std::vector<double> distances;
    found.clear();
    distances.clear();
    for (int32_t x = lo[0]; x <= hi[0]; ++x)
        for (int32_t y = lo[1]; y <= hi[1]; ++y)
            for (int32_t z = lo[2]; z <= hi[2]; ++z)
                for (const int32_t j : ParticleCellGrid.Cells[x][y][z].ParticleIds) {
                    const Ball& bj = balls[j];
                    if (j == i || !Ball_Is_Live(bj)) continue;
                    const double d = Distance3(bi.Centroid, bj.Centroid);
                    if (!(d <= bi.Rad + bj.Rad + Contact_Detect_Tol) || Has_Neighbour(bi, j) ||
                        std::find(found.begin(), found.end(), j) != found.end())
                        continue;
                    found.push_back(j);
                    distances.push_back(d);
                }
    if (found.empty()) return;
    std::vector<PPContact>& list = bi.PPList();
    if (list.capacity() < list.size() + found.size()) list.reserve(list.size() + found.size());
    for (std::size_t f = 0; f < found.size(); ++f) {
        const int32_t j = found[f];
        const Ball& bj = balls[j];
        const double d = distances[f];
        PPContact& c = list.emplace_back();
        c.NeighbourID = j;
        c.IfIniContact = initial ? 1 : 0;
        c.RotaSpringFailType = initial ? 0 : 1;
        c.IniOverlap = initial ? d - (bi.Rad + bj.Rad) : 0.0;
        // A particle made from a block stands for material that filled the block: an
        // overlap it is found in is its rest distance, not a push.
        if (!initial && (bi.FromBlock || bj.FromBlock) && d < bi.Rad + bj.Rad)
            c.IniOverlap = d - (bi.Rad + bj.Rad);
        PP_Contact_Frame(bi, bj, c.LocalCoordSystem);
    }
}

// The list lengths before a search, kept between searches so that it does not reallocate.
std::vector<std::size_t> Lengths_Before;

// Add_Contacts_Of every particle. Memory running out on a worker ends the search with every list
// as it was before it (the new records are appended), so that no pair is known from one side
// only; std::bad_alloc then goes on to the caller.
void Add_Contacts_Of_All(bool initial) {
    const int32_t n = static_cast<int32_t>(Balls.size());
    if (Lengths_Before.size() < Balls.size()) Lengths_Before.resize(Balls.size());
    for (int32_t i = 0; i < n; ++i) Lengths_Before[static_cast<std::size_t>(i)] = Balls[i].PP().size();
    kelmor::ParallelFailure failure;
    For_Sub_Ranges(
        n,
        [&](int32_t i) {
            if (failure.Failed()) return;
            try {
                Add_Contacts_Of(i, initial);
            } catch (...) {
                failure.Capture();
            }
        },
        &failure);
    if (!failure.Failed()) return;
    for (int32_t i = 0; i < n; ++i) {
        std::vector<PPContact>& list = Balls[i].PPList();
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(Lengths_Before[static_cast<std::size_t>(i)]),
                   list.end());
    }
    failure.Rethrow();
}

// An initial contact that holds its bond: a cohesion or a tension (its own, or the mean of its
// particles' while its own is unset), and no failure yet.
bool Intact_Bond(const Ball& bi, const Ball& bj, const PPContact& c) {
    if (c.IfIniContact != 1 || c.FailType != 0 || c.InitialFailureType != 0) return false;
    const double cohesion =
        c.Cohesion != -1.0 ? c.Cohesion : std::max(0.0, 0.5 * (bi.Cohesion + bj.Cohesion));
    const double tension = c.Tension != -1.0 ? c.Tension : std::max(0.0, 0.5 * (bi.Tension + bj.Tension));
    return Bond_Has_Strength(cohesion, tension);
}

}  // namespace

void PP_Contact_Frame(const Ball& owner, const Ball& neighbour, double frame[9]) {
    double n[3] = {owner.Centroid[0] - neighbour.Centroid[0], owner.Centroid[1] - neighbour.Centroid[1],
                   owner.Centroid[2] - neighbour.Centroid[2]};
    // Coincident centres: the pair is split along x, the particle later in the store on the +x side,
    // so that the two records of the pair keep opposite normals.
    if (!(Dot3(n, n) > 0.0)) {
        n[0] = &owner > &neighbour ? 1.0 : -1.0;
        n[1] = n[2] = 0.0;
    }
    Make_Local_Frame(n, frame);
}

extern "C" {

void DEM_Remove_Separated_PP_Contact() {
    Settle_Particle_Stress();
    Forget_PP_Pairs();
    For_Sub_Ranges(static_cast<int32_t>(Balls.size()), [](int32_t i) {
        Ball& bi = Balls[i];
        const Ball* balls = Balls.data();
        std::vector<PPContact>& list = bi.PPList();
        std::size_t kept = 0;
        for (std::size_t k = 0; k < list.size(); ++k) {
            PPContact& c = list[k];
            const Ball& bj = balls[c.NeighbourID];
            PP_Contact_Frame(bi, bj, c.LocalCoordSystem);
            bool remove = !Ball_Is_Live(bi) || !Ball_Is_Live(bj);
            // A failed contact, and one that is no intact bond (it carries force only while its
            // particles touch), go once the particles are apart beyond the tolerance.
            if (!remove && (c.FailType > 0 || !Intact_Bond(bi, bj, c)))
                remove =
                    Distance3(bi.Centroid, bj.Centroid) > bj.Rad + bi.Rad + Contact_Detect_Tol + c.IniOverlap;
            if (remove) continue;
            if (kept != k) list[kept] = std::move(c);
            ++kept;
        }
        list.resize(kept);
    });
}

void DEM_Add_New_PP_Contact() {
    Settle_Particle_Stress();
    Forget_PP_Pairs();
    Add_Contacts_Of_All(false);
}

void DEM_Find_Initial_PP_Contact() {
    Settle_Particle_Stress();
    Forget_PP_Pairs();
    Add_Contacts_Of_All(true);
}

void DEM_Find_Initial_PP_Contact_Reported() {
    std::vector<std::size_t> before(Balls.size());
    for (std::size_t i = 0; i < Balls.size(); ++i) before[i] = Balls[i].PP().size();
    DEM_Find_Initial_PP_Contact();
    // Each pair once, from its lower particle; an overlap beyond rounding counts as one.
    int pairs = 0, overlapping = 0;
    double deepest = 0.0;
    for (std::size_t i = 0; i < Balls.size(); ++i) {
        const Ball& bi = Balls[i];
        for (std::size_t k = before[i]; k < bi.PP().size(); ++k) {
            const PPContact& c = bi.PP()[k];
            if (c.IfIniContact != 1 || static_cast<std::size_t>(c.NeighbourID) < i) continue;
            ++pairs;
            const double sum = bi.Rad + Balls[c.NeighbourID].Rad;
            if (c.IniOverlap < -1e-9 * sum) {
                ++overlapping;
                deepest = std::max(deepest, -c.IniOverlap);
            }
        }
    }
    // Material points meet no other particle: their pairs say nothing of the model.
    if (pairs == 0 || Particle_Cal_Type == 4) return;
    Message_Buffer += tovrix::FormatC(
        Kernel_Tr(
            "%d pairs of particles closer than Contact_Detect_Tol (%g m) got initial contacts: a pair "
            "with cohesion or tension is bonded at its present distance, one with neither carries force "
            "only while its particles touch.\r\n",
            "%d 对颗粒间距小于 Contact_Detect_Tol (%g m), 已建立初始接触: 有黏聚力或抗拉强度的颗粒对"
            "按当前距离粘结, 两者皆无的颗粒对仅在颗粒接触时受力.\r\n"),
        pairs, Contact_Detect_Tol);
    if (overlapping > 0)
        Message_Buffer += tovrix::FormatC(
            Kernel_Tr(
                "Warning: %d pairs of particles overlap at creation (by up to %g m); without cohesion "
                "or tension they push each other apart.\r\n",
                "警告: %d 对颗粒创建时相互重叠 (最大重叠 %g m); 无黏聚力和抗拉强度时它们将相互推开.\r\n"),
            overlapping, deepest);
    Flush_Message_To_Host();
}

void DEM_Find_PP_Contact() {
    if (Balls.empty()) return;
    if (!(MaxMoveSinceSearch > 0.1 * Contact_Detect_Tol)) return;
    DEM_Remove_Separated_PP_Contact();
    DEM_Add_New_PP_Contact();
    MaxMoveSinceSearch = 0.0;
    const int32_t n = static_cast<int32_t>(Balls.size());
    Ball* balls = Balls.data();
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(n), kelmor::Team_Medium_Items))
    for (int32_t i = 0; i < n; ++i) balls[i].SearchDisp = 0.0;
}

void DEM_Find_Contact_All() {
    DEM_Find_PP_Contact();
    DEM_Find_PB_Contact();
    kelmor::Call_Hook<kelmor::Hook::DEM_Find_PF_Contact>();
}

}  // extern "C"
