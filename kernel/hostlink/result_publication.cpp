#include "kernel/hostlink/result_publication.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>
#include <vector>

#include "kernel/bars/bar_fields.h"
#include "kernel/bars/bar_records.h"
#include "kernel/bars/links.h"
#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/contact_spring.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/blocks/node_fields.h"
#include "kernel/blocks/stress_update.h"
#include "kernel/core/modules.h"
#include "kernel/core/parallel_failure.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "kernel/gas/shock_wave_solver.h"
#include "kernel/hostlink/host_link.h"
#include "kernel/hostlink/kernel_results.h"
#include "kernel/hostlink/mesh_upload.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/ball_fields.h"
#include "kernel/particles/particle_monitors.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "kernel/seepage/frac_seepage.h"
#include "runtime/document/var_set.h"
#include "tovrix/kernel_common.h"

using namespace kelmor;

KELMOR_MODULE(result_publication) {
    modules.SetHook<kelmor::Hook::Output_Publish>(static_cast<int (*)()>(&Set_ResultData_To_Host));
    modules.SetHook<kelmor::Hook::Output_Defer_Publish>(&Defer_Result_Step_To_Host);
    modules.SetHook<kelmor::Hook::Set_ResultData_To_Host>([] { Set_ResultData_To_Host(); });
    modules.SetHook<kelmor::Hook::Publish_Result_Step>(
        static_cast<int (*)(uint32_t, uint64_t, double)>(&Set_ResultData_To_Host));
}

namespace {

bool NothingAllocated();

// The set, generation and element count the kernel's buffers were allocated in.
const UniRst::CVarSet* Buffer_Set = nullptr;
uint64_t Buffer_Generation = 0;
uint64_t Buffer_Elems = 0;

// The host rows the fillers write: all of them, or the block of a step published in blocks.
uint64_t Rows_First = 0;
uint64_t Rows_End = UINT64_MAX;
// Rows of a block: about 9 MB of the variables of blocks and particles.
constexpr uint64_t Published_Block_Rows = 4096;

bool In_Rows(uint64_t row) {
    return row >= Rows_First && row < Rows_End;
}

// The part [lo, hi) of items 0 .. count - 1 of a run starting at host row first that the rows hold.
void Clip_To_Rows(uint64_t first, int64_t count, int64_t& lo, int64_t& hi) {
    auto at = [&](uint64_t row) {
        return row <= first
                   ? int64_t{0}
                   : static_cast<int64_t>(std::min<uint64_t>(row - first, std::max<int64_t>(count, 0)));
    };
    lo = at(Rows_First);
    hi = Rows_End == UINT64_MAX ? std::max<int64_t>(count, 0) : at(Rows_End);
}

// The rows meet the run.
bool Rows_Meet(int run) {
    const uint64_t first = Host_Run_First(run);
    return HostRunCount[run] > 0 && Rows_First < first + HostRunCount[run] && Rows_End > first;
}

// The host's current set. Buffers of an earlier set, of this one before it released them (the
// document's result reset, an import), or made for another element count (a mesh put to the host
// again with more or fewer rows, as when particles are added) are forgotten, never written.
UniRst::CVarSet* HostSet() {
    UniRst::CVarSet* set = Host_Individual ? Host_Individual->m_pVarSet : nullptr;
    if (set && !NothingAllocated() &&
        (set != Buffer_Set || set->GetGeneration() != Buffer_Generation ||
         set->GetElemCount() != Buffer_Elems))
        Reset_Host_Result_Buffers();
    return set;
}

template <class V>
V* Record(V* buffer, uint64_t row) {
    return reinterpret_cast<V*>(reinterpret_cast<unsigned char*>(buffer) + row * sizeof(V));
}

// Registers one variable of the prototype's class with the host set; null when refused.
template <class V>
V* Alloc(UniRst::CVarSet* set, const V& prototype, UniRst::CVarSet::ESpecialVarType kind, uint64_t* rows) {
    UniRst::CBaseVar* buffer = set->AllocElemVar(prototype, kind);
    Buffer_Set = set;
    Buffer_Generation = set->GetGeneration();
    Buffer_Elems = set->GetElemCount();
    if (rows && buffer) {
        for (uint64_t i = set->GetSize(); i-- > 0;)
            if (set->GetVar(i) == buffer) {
                *rows = set->GetRecordCount(i);
                break;
            }
    }
    return static_cast<V*>(buffer);
}

template <class V>
void AllocIfMissing(V*& pointer, UniRst::CVarSet* set, uint64_t* rows) {
    if (!pointer) pointer = Alloc(set, V(), UniRst::CVarSet::VarOrdinary, rows);
}

// Stale variables: after a clear-all the kernel forgets its buffers, and the host's set may
// still hold variables made for an element count the new model no longer has. Such a set
// can never be committed again, so they are dropped before the first new allocation.
void DropStaleVariables(UniRst::CVarSet* set) {
    const uint64_t elems = set->GetElemCount();
    for (uint64_t i = set->GetSize(); i-- > 0;)
        if (set->GetRecordCount(i) != elems) set->DeleteVar(static_cast<uint32_t>(i));
}

bool NothingAllocated() {
    const HostResultFlags& f = Host_Result_Flags;
    return !(f.Block || f.PoreSeepage || f.Heat || f.FracSeepage || f.Bar || f.Particle || f.ShockWave ||
             f.Availability || f.RDispShow || f.UnivProp);
}

// Rows of the solid run that every buffer holds.
int64_t SolidRows(uint64_t bufferRows) {
    return static_cast<int64_t>(std::min<uint64_t>({HostRunCount[RunSolid], Elem_Vector.size(), bufferRows}));
}

double Norm3(const double v[3]) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

double Damage(double now, double initial) {
    return initial > 0.0 ? std::clamp(1.0 - now / initial, 0.0, 1.0) : 1.0;
}

// Walks the fracture-flag faces in upload order: fn(element, face, first host row of the face).
template <class Fn>
void ForEachFlagFace(Fn fn) {
    if (!Rows_Meet(RunFractureFlag)) return;
    uint64_t row = Host_Run_First(RunFractureFlag);
    const uint64_t solid = std::min<uint64_t>(HostRunCount[RunSolid], Elem_Vector.size());
    for (uint64_t r = 0; r < solid; ++r) {
        const BlockElement* e = Elem_Vector[r];
        if (e->IfRigid) continue;
        for (int f = 0; f < e->TotalFace; ++f) {
            if (!Is_Fracture_Flag_Face(e, f)) continue;
            fn(e, f, row);
            row += static_cast<uint64_t>(Fracture_Flag_Edges(e, f));
        }
    }
}

// Walks the rigid-face rows in upload order: fn(face, host row, vertex of each slot, slot
// count); a fanned face has one row per triangle (vertex 0, vertex k + 1, vertex k + 2).
template <class Fn>
void ForEachRigidFaceRow(Fn fn) {
    if (!Rows_Meet(RunRigidFace)) return;
    uint64_t row = Host_Run_First(RunRigidFace);
    for (const RigidFace& f : Rigid_Face_Set.Faces) {
        const uint64_t rows = Rigid_Face_Host_Rows(f);
        if (rows == 1) {
            const std::size_t corners[4] = {0, 1, 2, 3};
            fn(f, row, corners, std::min<std::size_t>(f.Vertices.size(), 4));
        } else {
            for (uint64_t k = 0; k < rows; ++k) {
                const std::size_t corners[3] = {0, static_cast<std::size_t>(k + 1),
                                                static_cast<std::size_t>(k + 2)};
                fn(f, row + k, corners, 3);
            }
        }
        row += rows;
    }
}

// Walks the bar segments in upload order: fn(bar, segment position, host row).
template <class Fn>
void ForEachBarSegment(Fn fn) {
    if (!Rows_Meet(RunBarSegment)) return;
    uint64_t row = Host_Run_First(RunBarSegment);
    const uint64_t end = row + HostRunCount[RunBarSegment];
    const std::size_t bars =
        std::min<std::size_t>(BarList.size(), static_cast<std::size_t>(std::max(BarCount, 0)));
    for (std::size_t b = 0; b < bars; ++b)
        for (int32_t k = 0; k < BarList[b].TotalSeg && row < end; ++k) fn(BarList[b], k, row++);
}

// Rows of the particle run that the particle store and a buffer of bufferRows records hold.
int64_t ParticleRows(uint64_t bufferRows) {
    const uint64_t first = Host_Run_First(RunParticle);
    const uint64_t held = (Balls.size() + ParticlesPerHostElement - 1) / ParticlesPerHostElement;
    return static_cast<int64_t>(
        std::min<uint64_t>({HostRunCount[RunParticle], held, bufferRows > first ? bufferRows - first : 0}));
}

// Particles held by particle row t: 8 but for the last row.
int ParticlesOfRow(int64_t t) {
    const uint64_t from = static_cast<uint64_t>(t) * ParticlesPerHostElement;
    return from < Balls.size()
               ? static_cast<int>(std::min<uint64_t>(ParticlesPerHostElement, Balls.size() - from))
               : 0;
}

// The particle rows [lo, hi) that a buffer of bufferRows records and the rows being published
// hold; false when they hold none.
bool Particle_Rows_To_Fill(uint64_t bufferRows, int64_t& lo, int64_t& hi) {
    const int64_t rows = ParticleRows(bufferRows);
    lo = hi = 0;
    if (rows <= 0) return false;
    Clip_To_Rows(Host_Run_First(RunParticle), rows, lo, hi);
    return lo < hi;
}

// fn(host row, slot, particle position) for every particle of the particle rows [lo, hi), on the
// team; each row is one worker's.
template <class Fn>
void ForEachParticleSlot(int64_t lo, int64_t hi, Fn fn) {
    const uint64_t first = Host_Run_First(RunParticle);
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(hi - lo), kelmor::Team_Medium_Items))
    for (int64_t t = lo; t < hi; ++t) {
        const int count = ParticlesOfRow(t);
        for (int j = 0; j < count; ++j)
            fn(first + static_cast<uint64_t>(t), j,
               static_cast<std::size_t>(t) * ParticlesPerHostElement + static_cast<std::size_t>(j));
    }
}

// Writes the values formed from the motion and the stress of slot s of a row: the magnitudes,
// the principal stresses (given, or formed here when null), the mean and the Mises stress.
void WriteDerivedNodeLike(HostResultBuffers& b, uint64_t row, int s, const double displace[3],
                          const double velocity[3], const double acceleration[3], const double stress[6],
                          const double* principalGiven) {
    auto* mag = Record(b.MagValue, row);
    mag->Value(0, s) = Norm3(displace);
    mag->Value(1, s) = Norm3(velocity);
    mag->Value(2, s) = Norm3(acceleration);
    double principal[3] = {};
    if (principalGiven)
        std::copy(principalGiven, principalGiven + 3, principal);
    else
        Cal_Principal_Values(stress, principal);  // the values alone: no eigenvectors to form
    auto* pri = Record(b.PrincipalStress, row);
    for (int c = 0; c < 3; ++c) pri->Value(c, s) = principal[c];
    const double* t = stress;
    const double m = (t[0] + t[1] + t[2]) / 3.0;
    auto* avr = Record(b.AverStress, row);
    avr->Value(0, s) = m;
    avr->Value(1, s) =
        std::sqrt(3.0) * std::sqrt(0.5 * (t[0] - m) * (t[0] - m) + 0.5 * (t[1] - m) * (t[1] - m) +
                                   0.5 * (t[2] - m) * (t[2] - m) + t[3] * t[3] + t[4] * t[4] + t[5] * t[5]);
}

// Writes the kinematic and stress values of slot s in the block variables' records of a row; the
// principal stresses given, or formed here when null.
template <class Source>
void WriteNodeLike(HostResultBuffers& b, uint64_t row, int s, const Source& n, const double stress[6],
                   const double strain[6], const double* principalGiven = nullptr) {
    auto* dis = Record(b.Displace, row);
    auto* vel = Record(b.Velocity, row);
    auto* acc = Record(b.Acceleration, row);
    for (int c = 0; c < 3; ++c) {
        dis->Value(c, s) = n.Displace[c];
        vel->Value(c, s) = n.Velocity[c];
        acc->Value(c, s) = n.Acceleration[c];
    }
    auto* str = Record(b.Stress, row);
    auto* stn = Record(b.Strain, row);
    for (int c = 0; c < 6; ++c) {
        str->Value(c, s) = stress[c];
        stn->Value(c, s) = strain[c];
    }
    WriteDerivedNodeLike(b, row, s, n.Displace, n.Velocity, n.Acceleration, stress, principalGiven);
}

// Component c of slot s of the published variable v in its record of a row; null for no
// variable or one not made.
double* Published(HostResultBuffers& b, uint64_t row, FieldPublished v, int c, int s) {
    switch (v) {
        case FieldPublished::Displace:
            return b.Displace ? &Record(b.Displace, row)->Value(c, s) : nullptr;
        case FieldPublished::Velocity:
            return b.Velocity ? &Record(b.Velocity, row)->Value(c, s) : nullptr;
        case FieldPublished::Acceleration:
            return b.Acceleration ? &Record(b.Acceleration, row)->Value(c, s) : nullptr;
        case FieldPublished::Stress:
            return b.Stress ? &Record(b.Stress, row)->Value(c, s) : nullptr;
        case FieldPublished::Strain:
            return b.Strain ? &Record(b.Strain, row)->Value(c, s) : nullptr;
        case FieldPublished::ParInfo:
            return b.ParInfo ? &Record(b.ParInfo, row)->Value(c, s) : nullptr;
        case FieldPublished::Bar:
            return b.Bar ? &Record(b.Bar, row)->Value(c, s) : nullptr;
        case FieldPublished::PoreSeepage:
            return b.PoreSeepage ? &Record(b.PoreSeepage, row)->Value(c, s) : nullptr;
        case FieldPublished::Heat:
            return b.Heat ? &Record(b.Heat, row)->Value(c, s) : nullptr;
        case FieldPublished::None:
            break;
    }
    return nullptr;
}

// The published rows of the particle field table.
template <class F>
const F& Field_Row(const F& f) {
    return f;
}
template <class F>
const F& Field_Row(const F* f) {
    return *f;
}

// Writes the published rows of a field table (rows or pointers to rows) for one record into
// slot s of the result row.
template <class Rows, class R>
void Publish_Field_Rows(HostResultBuffers& b, uint64_t row, int s, const Rows& rows, const R& record) {
    for (const auto& entry : rows) {
        const auto& f = Field_Row(entry);
        for (int32_t c = 0; c < f.width; ++c)
            if (double* v = Published(b, row, f.published, f.publishedComponent + c, s))
                *v = f.Read(record, c);
    }
}

std::vector<const BallField*> Published_Ball_Fields() {
    std::vector<const BallField*> rows;
    for (const BallField& f : Ball_Field_Table())
        if (f.published != BallFieldPublished::None) rows.push_back(&f);
    return rows;
}

// The averaged values of the nodes of the solid rows being published (a block of rows at a
// time), read once a node for all the elements around it: stress, strain, plastic strain and the
// principal stresses. The slot index is kept between publications.
struct NodeRowValues {
    static constexpr uint32_t Unlisted = UINT32_MAX;
    struct Values {
        double Stress[6];
        double Strain[6];
        double PlasticStrain[6];
        double Principal[3];
    };
    std::vector<uint32_t> index;  // per slot: the node's place in nodes and values, or Unlisted
    std::vector<const BlockNode*> nodes;
    std::vector<Values> values;
};
NodeRowValues Node_Row_Values;
// Past this many nodes the values of one call are not kept for the next.
constexpr std::size_t Node_Row_Values_Kept = std::size_t{1} << 16;

// Lists the nodes of rows [lo, hi) and reads their values, on the team. Engine thread.
void Form_Node_Row_Values(int64_t lo, int64_t hi) {
    NodeRowValues& c = Node_Row_Values;
    c.nodes.clear();
    for (int64_t r = lo; r < hi; ++r) {
        const BlockElement* e = Elem_Vector[static_cast<std::size_t>(r)];
        const int nodes = std::min(e->TotalVertex, 8);
        for (int s = 0; s < nodes; ++s) {
            const BlockNode* n = e->Nodes[s];
            const std::size_t slot = n->AverageSlot;
            if (slot >= c.index.size()) c.index.resize(slot + 1, NodeRowValues::Unlisted);
            if (c.index[slot] != NodeRowValues::Unlisted) continue;
            c.index[slot] = static_cast<uint32_t>(c.nodes.size());
            c.nodes.push_back(n);
        }
    }
    c.values.resize(c.nodes.size());
    Prepare_Node_Average_Reads();
    const int64_t count = static_cast<int64_t>(c.nodes.size());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (int64_t k = 0; k < count; ++k) {
        NodeAverages averages;
        Read_Node_Averages(c.nodes[static_cast<std::size_t>(k)], averages);
        NodeRowValues::Values& v = c.values[static_cast<std::size_t>(k)];
        std::copy_n(averages.Stress, 6, v.Stress);
        std::copy_n(averages.Strain, 6, v.Strain);
        std::copy_n(averages.PlasticStrain, 6, v.PlasticStrain);
        v.Principal[0] = v.Principal[1] = v.Principal[2] = 0.0;
        Cal_Principal_Values(averages.Stress, v.Principal);
    }
}

const NodeRowValues::Values& Node_Row_Values_Of(const BlockNode* n) {
    const NodeRowValues& c = Node_Row_Values;
    return c.values[c.index[n->AverageSlot]];
}

// Unlists the nodes of the last Form_Node_Row_Values.
void Release_Node_Row_Values() {
    NodeRowValues& c = Node_Row_Values;
    for (const BlockNode* n : c.nodes) c.index[n->AverageSlot] = NodeRowValues::Unlisted;
    c.nodes.clear();
    if (c.values.capacity() > Node_Row_Values_Kept) {
        std::vector<const BlockNode*>().swap(c.nodes);
        std::vector<NodeRowValues::Values>().swap(c.values);
    }
}

// Walks the links in upload order: fn(link, host row).
template <class Fn>
void ForEachLink(Fn fn) {
    if (!Rows_Meet(RunLink)) return;
    const uint64_t first = Host_Run_First(RunLink);
    for (uint64_t i = 0; i < HostRunCount[RunLink] && i < Link_Model.Links.size(); ++i)
        fn(Link_Model.Links[static_cast<std::size_t>(i)], first + i);
}

}  // namespace

namespace {

// The published value of the row `field` of a node table at a node.
template <class R>
double Node_Row_Value(std::span<const RecordField<R, BlockNode>> table, std::string_view field,
                      const BlockNode* node, const R* record) {
    for (const RecordField<R, BlockNode>& f : table)
        if (field == f.name) return node_fields::Published_Value(f, *node, record);
    return 0.0;
}

}  // namespace

double Get_Node_Result_Value(const char* name, const BlockNode* node) {
    const std::string_view key = name ? name : "";
    if (key == "satruation") return Node_Row_Value(Pore_Node_Fields(), "Sat", node, node->PoreData);
    if (key == "magf_vel") return Node_Row_Value(Pore_Node_Fields(), "FMagVel", node, node->PoreData);
    if (key == "Mag_Heat_Vel") return Node_Row_Value(Heat_Node_Fields(), "HMagVel", node, node->HeatData);
    return 0.0;
}

double Get_Joint_Result_Value(int code, const ContactSpring* spring) {
    switch (code) {
        case 6:
            return spring->InContact ? 1.0 : 0.0;
        case 25:
            return spring->BrokenTypeInit;
        case 26:
            return spring->BrokenTypeNow;
        case 22:
        case 23:
        case 24:
            break;
        default:
            return 0.0;
    }
    // Damage, unclamped: of the softening record's integrities when it has one, else of the
    // strengths against their initial values.
    if (Config_JSSDM == 1 && spring->Jssdm) {
        const double d1 = spring->Jssdm->NormalIntegrity, d2 = spring->Jssdm->ShearIntegrity;
        return code == 22 ? 1.0 - d1 : code == 23 ? 1.0 - d2 : 1.0 - d1 * d2;
    }
    const double t0 = spring->TensionInit, c0 = spring->CohesionInit;
    if (code == 22) return t0 > 0.0 ? 1.0 - spring->Tension / t0 : 0.0;
    if (code == 23) return c0 > 0.0 ? 1.0 - spring->Cohesion / c0 : 0.0;
    return t0 > 0.0 && c0 > 0.0 ? 1.0 - (spring->Cohesion / c0) * (spring->Tension / t0) : 0.0;
}

namespace {

// The motion and stress variables that blocks and particles share, each made once on the set.
void Alloc_Motion_And_Stress_Variables(HostResultBuffers& b, UniRst::CVarSet* set) {
    AllocIfMissing(b.Displace, set, &b.Rows);
    AllocIfMissing(b.Velocity, set, &b.Rows);
    AllocIfMissing(b.Acceleration, set, &b.Rows);
    AllocIfMissing(b.MagValue, set, &b.Rows);
    AllocIfMissing(b.Stress, set, &b.Rows);
    AllocIfMissing(b.Strain, set, &b.Rows);
    AllocIfMissing(b.PrincipalStress, set, &b.Rows);
    AllocIfMissing(b.AverStress, set, &b.Rows);
    AllocIfMissing(b.PlasticStrain, set, &b.Rows);
}

bool Have_Motion_And_Stress_Variables(const HostResultBuffers& b) {
    return b.Displace && b.Velocity && b.Acceleration && b.MagValue && b.Stress && b.Strain &&
           b.PrincipalStress && b.AverStress && b.PlasticStrain;
}

}  // namespace

int Fill_Block_Results() {
    UniRst::CVarSet* set = HostSet();
    if (!set) return 0;
    HostResultBuffers& b = Host_Result_Buffers;
    if (!Host_Result_Flags.Block) {
        Alloc_Motion_And_Stress_Variables(b, set);
        AllocIfMissing(b.Failure, set, &b.Rows);
        if (Spring_List.first) AllocIfMissing(b.JFailure, set, &b.Rows);
        Host_Result_Flags.Block = true;
    }
    if (!Have_Motion_And_Stress_Variables(b) || !b.Failure) return 0;
    const int64_t rows = SolidRows(b.Rows);
    const bool joints = Spring_List.first && b.JFailure;

    int64_t lo = 0, hi = 0;
    Clip_To_Rows(0, rows, lo, hi);
    Form_Node_Row_Values(lo, hi);
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(hi - lo), kelmor::Team_Medium_Items))
    for (int64_t r = lo; r < hi; ++r) {
        const BlockElement* e = Elem_Vector[static_cast<std::size_t>(r)];
        auto* pls = Record(b.PlasticStrain, r);
        const int nodes = std::min(e->TotalVertex, 8);
        for (int s = 0; s < nodes; ++s) {
            const BlockNode* n = e->Nodes[s];
            const NodeRowValues::Values& averages = Node_Row_Values_Of(n);
            WriteNodeLike(b, static_cast<uint64_t>(r), s, n->Motion(), averages.Stress, averages.Strain,
                          averages.Principal);
            const double* p = averages.PlasticStrain;
            const double v = p[0] + p[1] + p[2];
            pls->Value(0, s) = v;
            pls->Value(1, s) =
                std::sqrt((p[0] - v / 3) * (p[0] - v / 3) + (p[1] - v / 3) * (p[1] - v / 3) +
                          (p[2] - v / 3) * (p[2] - v / 3) + 2 * (p[3] * p[3] + p[4] * p[4] + p[5] * p[5]));
        }
        auto* fail = Record(b.Failure, r);
        fail->Value(0, 0) = e->State;
        fail->Value(1, 0) = Damage(e->Tension, e->MatCold().Tension0);
        fail->Value(2, 0) = Damage(e->Cohesion, e->MatCold().Cohesion0);
        fail->Value(3, 0) = (e->MatCold().Tension0 > 0.0 && e->MatCold().Cohesion0 > 0.0)
                                ? std::clamp(1.0 - (e->Cohesion / e->MatCold().Cohesion0) *
                                                       (e->Tension / e->MatCold().Tension0),
                                             0.0, 1.0)
                                : 1.0;
        if (joints) {
            auto* jf = Record(b.JFailure, r);
            static constexpr int kCodes[6] = {6, 25, 26, 22, 23, 24};
            for (int f = 0; f < e->TotalFace; ++f) {
                const ElemFace& face = e->Faces[f];
                // Interface faces only: not those given springs for a missing or removed neighbour.
                if (!face.IfFree || face.IfBroken || face.NodeCount < 1) continue;
                for (int p = 0; p < face.NodeCount; ++p) {
                    const ContactSpring* spring = face.Springs()[p];
                    if (!spring) continue;
                    const int s = face.Nodes[p];
                    if (s < 0 || s >= 8) continue;
                    for (int c = 0; c < 6; ++c) {
                        jf->Value(c, s) = 0.0;
                        const double value = Get_Joint_Result_Value(kCodes[c], spring);
                        if (value > 0.0) jf->Value(c, s) = value;
                    }
                }
            }
        }
    }
    Release_Node_Row_Values();
    return 0;
}

namespace {

// The one variable of a filler, made at the filler's first call (flag); null without a host set
// or when the host refused it.
template <class V>
V* Filler_Variable(V* HostResultBuffers::*buffer, bool HostResultFlags::*flag) {
    UniRst::CVarSet* set = HostSet();
    if (!set) return nullptr;
    HostResultBuffers& b = Host_Result_Buffers;
    if (!(Host_Result_Flags.*flag)) {
        AllocIfMissing(b.*buffer, set, &b.Rows);
        Host_Result_Flags.*flag = true;
    }
    return b.*buffer;
}

// Fills a variable of the solid rows from the nodes of each element: slot(record, slot, node),
// the variable made at the first call (flag).
template <class V, class Slot>
int Fill_Node_Slots(V* HostResultBuffers::*buffer, bool HostResultFlags::*flag, Slot slot) {
    V* const values = Filler_Variable(buffer, flag);
    if (!values) return 0;
    const HostResultBuffers& b = Host_Result_Buffers;
    const int64_t rows = SolidRows(b.Rows);
    int64_t lo = 0, hi = 0;
    Clip_To_Rows(0, rows, lo, hi);
    // Memory running out on a worker ends the loop after the region; std::bad_alloc goes on to
    // the caller (no exception may leave the region).
    kelmor::ParallelFailure failure;
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(hi - lo), kelmor::Team_Medium_Items))
    for (int64_t r = lo; r < hi; ++r) {
        failure.Guard([&] {
            const BlockElement* e = Elem_Vector[static_cast<std::size_t>(r)];
            auto* rec = Record(values, r);
            for (int s = 0; s < std::min(e->TotalVertex, 8); ++s) slot(*rec, s, e->Nodes[s]);
        });
    }
    failure.Rethrow();
    return 0;
}

}  // namespace

namespace {

// Fills variable v of the solid rows from the published rows of a node table, each slot from its
// node and the node's record.
template <class V, class R>
int Fill_Node_Field_Slots(V* HostResultBuffers::*buffer, bool HostResultFlags::*flag,
                          std::span<const RecordField<R, BlockNode>> table, R* BlockNode::*record,
                          FieldPublished v) {
    std::vector<const RecordField<R, BlockNode>*> rows;
    for (const RecordField<R, BlockNode>& f : table)
        if (f.published == v) rows.push_back(&f);
    return Fill_Node_Slots(buffer, flag, [&rows, record](V& rec, int s, const BlockNode* n) {
        for (const RecordField<R, BlockNode>* f : rows)
            rec.Value(f->publishedComponent, s) = node_fields::Published_Value(*f, *n, n->*record);
    });
}

}  // namespace

int Fill_PoreSeepage_Results() {
    return Fill_Node_Field_Slots(&HostResultBuffers::PoreSeepage, &HostResultFlags::PoreSeepage,
                                 Pore_Node_Fields(), &BlockNode::PoreData, FieldPublished::PoreSeepage);
}

int Fill_Heat_Results() {
    return Fill_Node_Field_Slots(&HostResultBuffers::Heat, &HostResultFlags::Heat, Heat_Node_Fields(),
                                 &BlockNode::HeatData, FieldPublished::Heat);
}

int Fill_Bar_Results() {
    if (!Filler_Variable(&HostResultBuffers::Bar, &HostResultFlags::Bar)) return 0;
    HostResultBuffers& b = Host_Result_Buffers;
    const std::span<const BarSegmentField> segmentRows = Bar_Segment_Field_Table();
    const std::span<const BarNodeField> nodeRows = Bar_Node_Field_Table();
    ForEachBarSegment([&](const BarElement& bar, int32_t k, uint64_t row) {
        if (row >= b.Rows || !In_Rows(row)) return;
        const BarSegment& seg = bar.Segments[static_cast<std::size_t>(k)];
        for (int s = 0; s < 2; ++s) {
            const BarNode& n = bar.Nodes[static_cast<std::size_t>(k + s)];
            // The segment's values in both slots, those of end node s in slot s.
            Publish_Field_Rows(b, row, s, segmentRows, seg);
            Publish_Field_Rows(b, row, s, nodeRows, n);
            if (b.MagValue) {
                auto* mag = Record(b.MagValue, row);
                mag->Value(0, s) = Norm3(n.Displace);
                mag->Value(1, s) = Norm3(n.Velocity);
                mag->Value(2, s) = Norm3(n.Acceleration);
            }
        }
    });
    return 0;
}

// Rows of the fracture-seepage run: each element's node values by its node order, its own values
// in every slot.
int Fill_FracSeepage_Results() {
    if (!Filler_Variable(&HostResultBuffers::FracSeepage, &HostResultFlags::FracSeepage)) return 0;
    HostResultBuffers& b = Host_Result_Buffers;
    const FracSeepageModel& m = Frac_Model();
    const uint64_t first = Host_Run_First(RunFracSeepage);
    const int64_t rows = static_cast<int64_t>(std::min<uint64_t>(
        {HostRunCount[RunFracSeepage], m.Elems.size(), b.Rows > first ? b.Rows - first : 0}));
    int64_t lo = 0, hi = 0;
    Clip_To_Rows(first, rows, lo, hi);
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(hi - lo), kelmor::Team_Medium_Items))
    for (int64_t r = lo; r < hi; ++r) {
        const FracSeepageElem& e = m.Elems[static_cast<std::size_t>(r)];
        auto* rec = Record(b.FracSeepage, first + static_cast<uint64_t>(r));
        for (std::size_t s = 0; s < std::min<std::size_t>(e.NodeID.size(), 8); ++s) {
            const FracSeepageNode& n = m.Nodes[static_cast<std::size_t>(e.NodeID[s])];
            const int k = static_cast<int>(s);
            rec->Value(0, k) = n.FracP;
            rec->Value(1, k) = std::clamp(n.Sat, 0.0, 1.0);
            rec->Value(2, k) = Norm3(n.FVelocity);
            rec->Value(3, k) = e.CWidth;
            rec->Value(4, k) = e.FDensity;
            rec->Value(5, k) = e.DynaVisc;
            rec->Value(6, k) = e.Strength;
        }
    }
    return 0;
}

// Rows of the particle run: the block variables that no other filler made, then "ParInfo".
int Fill_Particle_Results() {
    UniRst::CVarSet* set = HostSet();
    if (!set) return 0;
    HostResultBuffers& b = Host_Result_Buffers;
    if (!Host_Result_Flags.Particle) {
        Alloc_Motion_And_Stress_Variables(b, set);
        AllocIfMissing(b.ParInfo, set, &b.Rows);
        Host_Result_Flags.Particle = true;
    }
    if (!Have_Motion_And_Stress_Variables(b) || !b.ParInfo) return 0;
    int64_t lo = 0, hi = 0;
    if (!Particle_Rows_To_Fill(b.Rows, lo, hi)) return 0;
    // The plastic measures come from the monitor keys, read before the team: a key the
    // particle mode does not know must not raise its message from a worker.
    std::vector<double> plastic(2 * Balls.size());
    for (std::size_t i = 0; i < Balls.size(); ++i) {
        plastic[2 * i] = Ball_Get_Monitor_Value("pa_bulk_strain", static_cast<int32_t>(i));
        plastic[2 * i + 1] = Ball_Get_Monitor_Value("pa_shear_strain", static_cast<int32_t>(i));
    }
    // Cold parts made before the team: a worker reads the records, never makes them.
    for (Ball& p : Balls) p.Cold();
    const std::vector<const BallField*> fields = Published_Ball_Fields();
    ForEachParticleSlot(lo, hi, [&](uint64_t row, int j, std::size_t i) {
        Ball& p = Balls[i];
        Publish_Field_Rows(b, row, j, fields, p);
        WriteDerivedNodeLike(b, row, j, p.Displace, p.Velocity, p.Acceleration, p.Cold().Stress, nullptr);
        auto* pls = Record(b.PlasticStrain, row);
        pls->Value(0, j) = plastic[2 * i];
        pls->Value(1, j) = plastic[2 * i + 1];
        auto* info = Record(b.ParInfo, row);
        info->Value(1, j) = static_cast<double>(p.PP().size());
        info->Value(2, j) = static_cast<double>(p.PFContacts.size());
        info->Value(3, j) = static_cast<double>(p.PBContacts.size());
    });
    return 0;
}

// Rows of the gas run: each corner's cell values.
int Fill_ShockWave_Results() {
    if (!Filler_Variable(&HostResultBuffers::SkSave, &HostResultFlags::ShockWave)) return 0;
    HostResultBuffers& b = Host_Result_Buffers;
    const uint64_t first = Host_Run_First(RunShockWave);
    const int64_t rows = static_cast<int64_t>(std::min<uint64_t>(
        {HostRunCount[RunShockWave], Gas_Host_Elements(), b.Rows > first ? b.Rows - first : 0}));
    const std::vector<GasCell>& cells = ShockWave.Cells;
    int64_t lo = 0, hi = 0;
    Clip_To_Rows(first, rows, lo, hi);
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(hi - lo), kelmor::Team_Medium_Items))
    for (int64_t r = lo; r < hi; ++r) {
        int64_t corners[8];
        const int n = Gas_Host_Corners(static_cast<uint64_t>(r), corners);
        auto* rec = Record(b.SkSave, first + static_cast<uint64_t>(r));
        for (int s = 0; s < n; ++s) {
            if (corners[s] < 0 || static_cast<std::size_t>(corners[s]) >= cells.size()) continue;
            const GasCell& g = cells[static_cast<std::size_t>(corners[s])];
            rec->Value(0, s) = g.Pressure;
            rec->Value(1, s) = g.Density;
            rec->Value(2, s) = Norm3(g.Velocity);
            for (int c = 0; c < 3; ++c) rec->Value(3 + c, s) = g.Velocity[c];
            rec->Value(6, s) = g.Solid;
            rec->Value(7, s) = g.Temp;
            rec->Value(8, s) = g.GasType;
        }
    }
    return 0;
}

int Fill_Availability_Results() {
    UniRst::CVarSet* set = HostSet();
    if (!set) return 0;
    HostResultBuffers& b = Host_Result_Buffers;
    if (!Host_Result_Flags.Availability) {
        AvailabilityVar prototype;
        for (int s = 0; s < 8; ++s) prototype.Value(0, s) = 1;
        b.Availability = Alloc(set, prototype, UniRst::CVarSet::VarUsedFlag, &b.AvailabilityRows);
        Host_Result_Flags.Availability = true;
    }
    if (!b.Availability) return 0;
    const int64_t rows = SolidRows(b.AvailabilityRows);
    int64_t lo = 0, hi = 0;
    Clip_To_Rows(0, rows, lo, hi);
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(hi - lo), kelmor::Team_Medium_Items))
    for (int64_t r = lo; r < hi; ++r)
        Record(b.Availability, r)->Value(0, 0) = Elem_Vector[static_cast<std::size_t>(r)]->Model != 0 ? 1 : 0;

    if (Rows_Meet(RunFracSeepage)) {
        const FracSeepageModel& m = Frac_Model();
        const uint64_t first = Host_Run_First(RunFracSeepage);
        for (uint64_t k = 0; k < HostRunCount[RunFracSeepage] && k < m.Elems.size(); ++k)
            if (first + k < b.AvailabilityRows && In_Rows(first + k))
                Record(b.Availability, first + k)->Value(0, 0) =
                    m.Elems[static_cast<std::size_t>(k)].IfUsed ? 1 : 0;
    }
    ForEachFlagFace([&](const BlockElement* e, int f, uint64_t row) {
        char value = 0;
        if (e->Model != 0) {
            const ElemFace& face = e->Faces[f];
            int joints = 0;
            int cracked = 0;
            for (int p = 0; p < face.NodeCount; ++p) {
                const ContactSpring* spring = face.Springs()[p];
                if (!spring) continue;
                if (spring->RealJointFlag) ++joints;
                if (spring->CrackIter >= 0) ++cracked;
            }
            if (joints == face.NodeCount || cracked == face.NodeCount) value = static_cast<char>(Crack_Color);
        }
        for (int k = 0; k < Fracture_Flag_Edges(e, f); ++k)
            if (row + k < b.AvailabilityRows && In_Rows(row + k))
                Record(b.Availability, row + k)->Value(0, 0) = value;
    });
    ForEachRigidFaceRow([&](const RigidFace& f, uint64_t row, const std::size_t*, std::size_t) {
        if (row < b.AvailabilityRows && In_Rows(row))
            Record(b.Availability, row)->Value(0, 0) = f.Model != 0 ? 1 : 0;
    });
    ForEachBarSegment([&](const BarElement& bar, int32_t, uint64_t row) {
        if (row < b.AvailabilityRows && In_Rows(row))
            Record(b.Availability, row)->Value(0, 0) = bar.Model != 0 ? 1 : 0;
    });
    ForEachLink([&](const LinkElement& link, uint64_t row) {
        if (row < b.AvailabilityRows && In_Rows(row))
            Record(b.Availability, row)->Value(0, 0) = link.Model != 0 ? 1 : 0;
    });

    int64_t particleLo = 0, particleHi = 0;
    if (Particle_Rows_To_Fill(b.AvailabilityRows, particleLo, particleHi)) {
        // FEM-DEM evolvement: particle k stands for block node k + 1 and shows once an element
        // at that node is removed. Per node id: 1 has an element, 2 has a removed one.
        const bool evolving = If_Cal_FEM_DEM_Evolvement == 1;
        std::vector<uint8_t> nodeState;
        if (evolving) {
            for (const BlockElement* e : Elem_Vector)
                for (int k = 0; k < e->TotalVertex; ++k) {
                    const int32_t id = e->Nodes[k]->Id;
                    if (id < 0) continue;
                    if (static_cast<std::size_t>(id) >= nodeState.size())
                        nodeState.resize(static_cast<std::size_t>(id) + 1, 0);
                    nodeState[static_cast<std::size_t>(id)] |= e->Model == 0 ? 3 : 1;
                }
        }
        ForEachParticleSlot(particleLo, particleHi, [&](uint64_t row, int j, std::size_t i) {
            char shown = Ball_Is_Live(Balls[i]) ? 1 : 0;
            // A particle without a node of its number is shown while it is live.
            if (shown && evolving && i + 1 < nodeState.size() && nodeState[i + 1] != 0)
                shown = (nodeState[i + 1] & 2) ? 1 : 0;
            Record(b.Availability, row)->Value(0, j) = shown;
        });
    }
    return 0;
}

namespace {

double Node_Display_Shift(const BlockNode* n, int c) {
    return n->NodeVec5[c] + n->Displace()[c];
}

}  // namespace

int Fill_RDispShow_Results() {
    UniRst::CVarSet* set = HostSet();
    if (!set) return 0;
    HostResultBuffers& b = Host_Result_Buffers;
    if (!Host_Result_Flags.RDispShow) {
        b.RDispShow = Alloc(set, RDispShowVar(), UniRst::CVarSet::VarDisplacement, &b.RDispShowRows);
        Host_Result_Flags.RDispShow = true;
    }
    if (!b.RDispShow) return 0;
    // A node is drawn at its stored coordinates shifted by its display offset (NodeVec5, the
    // moves made after publication and the displacements of rebases) plus its displacement.
    const int64_t rows = SolidRows(b.RDispShowRows);
    int64_t lo = 0, hi = 0;
    Clip_To_Rows(0, rows, lo, hi);
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(hi - lo), kelmor::Team_Medium_Items))
    for (int64_t r = lo; r < hi; ++r) {
        const BlockElement* e = Elem_Vector[static_cast<std::size_t>(r)];
        auto* rec = Record(b.RDispShow, r);
        for (int s = 0; s < std::min(e->TotalVertex, 8); ++s)
            for (int c = 0; c < 3; ++c) rec->Value(c, s) = Node_Display_Shift(e->Nodes[s], c);
    }
    ForEachFlagFace([&](const BlockElement* e, int f, uint64_t row) {
        const ElemFace& face = e->Faces[f];
        const int edges = Fracture_Flag_Edges(e, f);
        for (int k = 0; k < edges; ++k) {
            if (row + k >= b.RDispShowRows) break;
            if (!In_Rows(row + k)) continue;
            auto* rec = Record(b.RDispShow, row + k);
            const BlockNode* ends[2] = {e->Nodes[face.Nodes[k]],
                                        e->Nodes[face.Nodes[(k + 1) % face.NodeCount]]};
            for (int s = 0; s < 2; ++s)
                for (int c = 0; c < 3; ++c) rec->Value(c, s) = Node_Display_Shift(ends[s], c);
        }
    });
    ForEachRigidFaceRow([&](const RigidFace& f, uint64_t row, const std::size_t* corners, std::size_t count) {
        if (row >= b.RDispShowRows || !In_Rows(row)) return;
        auto* rec = Record(b.RDispShow, row);
        for (std::size_t s = 0; s < count; ++s)
            for (int c = 0; c < 3; ++c)
                rec->Value(c, static_cast<int>(s)) = f.VertexDisplacement[corners[s]][c];
    });
    ForEachBarSegment([&](const BarElement& bar, int32_t k, uint64_t row) {
        if (row >= b.RDispShowRows || !In_Rows(row)) return;
        auto* rec = Record(b.RDispShow, row);
        for (int s = 0; s < 2; ++s)
            for (int c = 0; c < 3; ++c)
                rec->Value(c, s) = bar.Nodes[static_cast<std::size_t>(k + s)].Displace[c];
    });
    ForEachLink([&](const LinkElement& link, uint64_t row) {
        if (row >= b.RDispShowRows || !In_Rows(row)) return;
        auto* rec = Record(b.RDispShow, row);
        const uint64_t nodes[2] = {link.Node1, link.Node2};
        for (int s = 0; s < 2; ++s)
            if (nodes[s] < Node_Vector.size())
                for (int c = 0; c < 3; ++c)
                    rec->Value(c, s) = Node_Vector[static_cast<std::size_t>(nodes[s])]->Displace()[c];
    });
    int64_t pLo = 0, pHi = 0;
    if (Particle_Rows_To_Fill(b.RDispShowRows, pLo, pHi))
        ForEachParticleSlot(pLo, pHi, [&](uint64_t row, int j, std::size_t i) {
            const Ball& p = Balls[i];
            for (int c = 0; c < 3; ++c)
                Record(b.RDispShow, row)->Value(c, j) = p.Cold().AccumDisp[c] + p.Displace[c];
        });
    return 0;
}

namespace {

// What a step publishes, from the switches and the record counts.
struct PublishedParts {
    bool mechanics, pore, heat, fracture, bars, particles, gas;
    bool Any() const { return mechanics || pore || heat || fracture || bars || particles || gas; }
};

PublishedParts Parts_To_Publish() {
    const bool blocks = !Elem_Vector.empty();
    return {(Mechanic_Cal == 1 || If_Cal_FEM_DEM_Evolvement == 1) && blocks,
            Config_PoreSeepage == 1 && blocks,
            Config_Heat == 1 && blocks,
            Frac_Model().Config_FracSeepage == 1 && !Frac_Model().Elems.empty(),
            !BarList.empty(),
            !Balls.empty(),
            HostRunCount[RunShockWave] > 0};
}

// The step noted by Defer_Result_Step_To_Host.
struct PendingStep {
    bool noted = false;
    uint64_t step = 0;
    double time = 0.0;
};
PendingStep Pending_Step;

}  // namespace

int Set_ResultData_To_Host(uint32_t stage, uint64_t step, double time) {
    if (HostOutputMode != 1) return 0;
    UniRst::CVarSet* set = HostSet();
    if (!set) return 0;
    Name_Kernel_Result_Vars();
    const PublishedParts parts = Parts_To_Publish();
    const bool mechanics = parts.mechanics, pore = parts.pore, heat = parts.heat, fracture = parts.fracture,
               bars = parts.bars, particles = parts.particles, gas = parts.gas;
    if (!parts.Any()) return 0;
    if (NothingAllocated()) DropStaleVariables(set);

    auto fill = [&] {
        if (mechanics) Fill_Block_Results();
        if (pore) Fill_PoreSeepage_Results();
        if (heat) Fill_Heat_Results();
        if (fracture) Fill_FracSeepage_Results();
        if (bars) Fill_Bar_Results();
        if (particles) Fill_Particle_Results();
        if (gas) Fill_ShockWave_Results();
        Fill_Availability_Results();
        Fill_RDispShow_Results();
    };
    // The step goes to the result pair in blocks of rows, so that it is never held whole: the
    // fillers first make their variables (no row), then fill and write one block at a time;
    // the rows past the solid run, whose walks cross the whole model, make one last block.
    Rows_First = Rows_End = 0;
    fill();
    Rows_First = 0;
    Rows_End = UINT64_MAX;
    if (set->BeginBlockedStep(stage, step, time)) {
        const uint64_t total = set->GetElemCount();
        const uint64_t solid = std::min<uint64_t>(HostRunCount[RunSolid], total);
        for (uint64_t first = 0; first < total;) {
            const uint64_t rows =
                first < solid ? std::min(Published_Block_Rows, solid - first) : total - first;
            set->PrepareRows(first, rows);
            Rows_First = first;
            Rows_End = first + rows;
            fill();
            set->WriteRows(first, rows);
            first += rows;
        }
        Rows_First = 0;
        Rows_End = UINT64_MAX;
        set->EndBlockedStep();
        ResultsPublished = true;
        return 0;
    }

    set->BeginUpdate();
    fill();
    set->CommitBuffer(stage, step, time, false);
    ResultsPublished = true;
    return 0;
}

int Set_ResultData_To_Host() {
    return Set_ResultData_To_Host(0u, static_cast<uint64_t>(static_cast<int64_t>(Iter_Now)), Time_Now);
}

void Defer_Result_Step_To_Host() {
    Pending_Step = PendingStep{};
    // The model's first step is published at once: the host shows the model's results from then
    // on, and the steps of the pair begin where they always began.
    if (!ResultsPublished) {
        Set_ResultData_To_Host();
        return;
    }
    if (HostOutputMode != 1 || !Host_Individual || !Host_Individual->m_pVarSet || !Parts_To_Publish().Any())
        return;
    Pending_Step = {true, static_cast<uint64_t>(static_cast<int64_t>(Iter_Now)), Time_Now};
}

void Drop_Pending_Result_Step() {
    Pending_Step = PendingStep{};
}

bool Result_Step_Pending() {
    return Pending_Step.noted;
}

int Publish_Pending_Result_Step() {
    if (!Pending_Step.noted) return 0;
    const PendingStep noted = Pending_Step;
    Pending_Step = PendingStep{};
    return Set_ResultData_To_Host(0u, noted.step, noted.time);
}

namespace kelmor {

UnivPropVar* Host_UnivProp_Buffer() {
    UniRst::CVarSet* set = HostSet();
    HostResultBuffers& b = Host_Result_Buffers;
    if (!Host_Result_Flags.UnivProp && HostOutputMode == 1 && set) {
        Name_Kernel_Result_Vars();
        if (NothingAllocated()) DropStaleVariables(set);
        b.UnivProp = Alloc(set, UnivPropVar(), UniRst::CVarSet::VarOrdinary, &b.UnivPropRows);
        Host_Result_Flags.UnivProp = true;
    }
    return b.UnivProp;
}

void Begin_Host_Result_Update() {
    if (UniRst::CVarSet* set = HostSet()) set->BeginUpdate();
}

void Load_Host_Result_Rows() {
    if (UniRst::CVarSet* set = HostSet()) set->EnsureResident();
}

void Commit_Plot_Step(const char* label) {
    UniRst::CVarSet* set = HostSet();
    if (!set) return;
    set->BeginUpdate();
    Fill_Availability_Results();
    Fill_RDispShow_Results();
    Set_UnivProp_Label(label);
    set->CommitBuffer(0, static_cast<uint64_t>(static_cast<int64_t>(Iter_Now)), Time_Now, false);
    ResultsPublished = true;
}

}  // namespace kelmor
