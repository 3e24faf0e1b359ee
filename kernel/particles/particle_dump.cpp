// The particle block of the state dump: the particle count, then each particle's fields in the
// dump order and its contact lists (neighbours as indices). Restore parses into a new store,
// checks every count and neighbour against the file, and replaces Balls only in the apply pass;
// the cell grid is then rebuilt.
#include <cstdint>
#include <cstring>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/core/message_table.h"
#include "kernel/core/module_settings.h"
#include "kernel/core/modules.h"
#include "kernel/core/state.h"
#include "kernel/core/state_dump.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/ball_fields.h"
#include "kernel/particles/particle_cells.h"
#include "kernel/particles/particle_stress.h"
#include "kernel/particles/pb_contacts.h"
#include "kernel/particles/pcmm_elements.h"
#include "kernel/particles/pp_forces.h"
#include "platform/numbers.h"

namespace {

// Counts of the lists: PCMM elements (first, before the particle contacts), then block face,
// node and edge contacts (written here, elements and nodes as ids) and rigid-face contacts.
constexpr int Other_Lists = 5;
constexpr int List_PCMM = 0, List_PB = 2, List_PBN = 3, List_PBE = 4, List_PF = 5;

using kelmor::StateReader;
using kelmor::StateWriter;

// One field order for both directions.
struct Out {
    StateWriter& w;
    void I32(int32_t& v) { w.I32(v); }
    void U8(uint8_t& v) { w.I8(static_cast<int8_t>(v)); }
    void F64(double& v) { w.F64(v); }
    void F64s(double* v, std::size_t n) { w.F64s(v, n); }
    void U8s(uint8_t* v, std::size_t n) {
        for (std::size_t k = 0; k < n; ++k) U8(v[k]);
    }
};

struct In {
    StateReader& r;
    void I32(int32_t& v) { v = r.I32(); }
    void U8(uint8_t& v) { v = static_cast<uint8_t>(r.I8()); }
    void F64(double& v) { v = r.F64(); }
    void F64s(double* v, std::size_t n) {
        for (std::size_t k = 0; k < n; ++k) v[k] = r.F64();
    }
    void U8s(uint8_t* v, std::size_t n) {
        for (std::size_t k = 0; k < n; ++k) U8(v[k]);
    }
};

template <class IO>
void Contact_Fields(IO& io, PPContact& c) {
    // The rare values through a copy: made in the record only when one of them is not +0.
    PPContactRare rare = c.Rare.Get() ? *c.Rare.Get() : PPContactRare{};
    io.F64s(c.GlobalForce, 3);
    io.I32(c.NeighbourID);
    io.F64s(c.LocalCoordSystem, 9);
    io.I32(c.FailType);
    io.U8(c.IfIniContact);
    io.F64(c.IniOverlap);
    io.U8(c.RotaSpringFailType);
    io.F64s(c.RotaSpringMoment, 3);
    io.F64s(c.GlobalDisp, 3);
    io.F64(rare.ContactArea);
    io.F64(c.EvolveFactor);
    io.I32(c.InitialFailureType);
    io.I32(c.InitialFailureIter);
    io.F64(c.Kn);
    io.F64(c.Kt);
    io.F64(c.Cohesion);
    io.F64(c.Tension);
    io.F64(c.FrictionAngle);
    io.F64(c.DamageT);
    io.F64(c.DamageS);
    io.F64s(rare.UserState, 6);
    static const PPContactRare zero{};
    if (c.Rare.Get() || std::memcmp(&rare, &zero, sizeof rare) != 0) c.Rare.Make() = rare;
}

template <class IO>
void Block_Contact_Fields(IO& io, PBContact& c) {
    io.F64s(c.GlobalForce, 3);
    io.I32(c.NeighbourID);
    io.I32(c.NeighbourFaceID);
    io.F64s(c.WeightValue, 4);
    io.I32(c.FailType);
    io.U8(c.IfIniContact);
    io.I32(c.InitialFailureType);
    io.I32(c.InitialFailureIter);
    io.F64s(c.GlobalDisp, 3);
}

template <class IO>
void Block_Contact_Fields(IO& io, PBNContact& c) {
    io.F64s(c.GlobalForce, 3);
    io.F64s(c.LocalCoordSystem, 9);
    io.I32(c.Node);
}

template <class IO>
void Block_Contact_Fields(IO& io, PFContact& c) {
    io.F64s(c.GlobalForce, 3);
    io.I32(c.FailType);
    io.U8(c.IfIniContact);
    io.I32(c.InitialFailureType);
    io.I32(c.InitialFailureIter);
    io.I32(c.NeighbourID);
    io.F64s(c.WeightValue, 3);
    io.I32(c.NodeLocalID[0]);
    io.I32(c.NodeLocalID[1]);
    io.F64s(c.GlobalDisp, 3);
    io.F64s(c.LocalCoordSystem, 9);
    io.I32(c.ContactType);
}

template <class IO>
void Block_Contact_Fields(IO& io, PCMMElement& e) {
    io.F64s(e.Stress, 6);
    io.F64s(e.Strain, 6);
    io.F64s(e.ViscStress, 6);
    io.I32(e.NeighbourID1);
    io.I32(e.NeighbourID2);
    io.F64s(e.GVar, 6);
    io.F64(e.Area);
    io.U8s(e.QuietEdge, 3);
}

template <class IO>
void Block_Contact_Fields(IO& io, PBEContact& c) {
    io.F64s(c.GlobalForce, 3);
    io.F64s(c.LocalCoordSystem, 9);
    io.F64s(c.WeightValue, 2);
    io.I32(c.NodeA);
    io.I32(c.NodeB);
}

// The dump rows of the particle field table, in table order.
template <class IO>
void Ball_Fields(IO& io, Ball& b) {
    for (const BallField& f : Ball_Field_Table()) {
        if (!(f.uses & Field_Dump)) continue;
        const std::size_t n = static_cast<std::size_t>(f.width);
        switch (f.kind) {
            case BallFieldKind::F64:
                io.F64s(f.F64(b), n);
                break;
            case BallFieldKind::I32:
                for (std::size_t k = 0; k < n; ++k) io.I32(f.I32(b)[k]);
                break;
            case BallFieldKind::U8:
                io.U8s(f.U8(b), n);
                break;
        }
    }
}

// The bytes of one record in the file, counted from the same field order.
struct Size {
    uint64_t bytes = 0;
    void I32(int32_t&) { bytes += 4; }
    void U8(uint8_t&) { bytes += 1; }
    void F64(double&) { bytes += 8; }
    void F64s(double*, std::size_t n) { bytes += 8 * n; }
    void U8s(uint8_t*, std::size_t n) { bytes += n; }
};

uint64_t Contact_Bytes();

template <class T>
uint64_t Record_Bytes() {
    Size s;
    T c;
    Block_Contact_Fields(s, c);
    return s.bytes;
}

uint64_t List_Bytes(int list) {
    switch (list) {
        case List_PCMM:
            return Record_Bytes<PCMMElement>();
        case 1:
            return Contact_Bytes();
        case List_PB:
            return Record_Bytes<PBContact>();
        case List_PBN:
            return Record_Bytes<PBNContact>();
        case List_PBE:
            return Record_Bytes<PBEContact>();
        case List_PF:
            return Record_Bytes<PFContact>();
        default:
            return 0;
    }
}

uint64_t Contact_Bytes() {
    Size s;
    PPContact c;
    Contact_Fields(s, c);
    return s.bytes + 4;  // and the count of its element list
}

// A particle with its list counts.
uint64_t Ball_Bytes() {
    Size s;
    Ball b;
    Ball_Fields(s, b);
    return s.bytes + 4 * (Other_Lists + 1);
}

int Save_Particles(StateWriter& w) {
    Settle_Particle_Stress();
    Settle_PP_Records();
    w.I32(static_cast<int32_t>(Balls.size()));
    Out out{w};
    for (Ball& b : Balls) {
        Ball_Fields(out, b);
        // PCMM elements; files written before they were kept hold 0 here.
        w.I32(static_cast<int32_t>(b.Cold().PcmmElements.size()));
        for (PCMMElement& e : b.Cold().PcmmElements) Block_Contact_Fields(out, e);
        w.I32(static_cast<int32_t>(b.PP().size()));
        for (PPContact& c : b.PP()) {
            Contact_Fields(out, c);
            w.I32(static_cast<int32_t>(c.Elems().size()));
            for (const int32_t e : c.Elems()) w.I32(e);
        }
        w.I32(static_cast<int32_t>(b.PBContacts.size()));
        for (PBContact& c : b.PBContacts) Block_Contact_Fields(out, c);
        w.I32(static_cast<int32_t>(b.PBNContacts.size()));
        for (PBNContact& c : b.PBNContacts) Block_Contact_Fields(out, c);
        w.I32(static_cast<int32_t>(b.PBEContacts.size()));
        for (PBEContact& c : b.PBEContacts) Block_Contact_Fields(out, c);
        w.I32(static_cast<int32_t>(b.PFContacts.size()));
        for (PFContact& c : b.PFContacts) Block_Contact_Fields(out, c);
    }
    return 0;
}

int32_t Read_Count(StateReader& r, uint64_t bytes, const char* what) {
    const int32_t n = r.I32();
    if (r.Failed()) return -1;
    if (n < 0 || !r.Need(static_cast<uint64_t>(n) * bytes, what)) {
        if (n < 0) r.Refuse(tovrix::FormatC("its %s count %d is negative", what, n));
        return -1;
    }
    return n;
}

int Refuse_Node(StateReader& r, int32_t id) {
    return r.Refuse(tovrix::FormatC("a particle-block contact names node %d of %d", id,
                                    static_cast<int>(Node_Vector.size())));
}

// m records of a block contact list, each element, face and node checked against the model.
int Read_Block_Contacts(In& in, StateReader& r, Ball& b, int list, int32_t m) {
    const std::size_t n = static_cast<std::size_t>(m);
    if (list == List_PB) {
        b.PBContacts.resize(n);
        for (PBContact& c : b.PBContacts) {
            Block_Contact_Fields(in, c);
            const BlockElement* e = PB_Element(c.NeighbourID);
            if (!e || c.NeighbourFaceID < 0 || c.NeighbourFaceID >= e->TotalFace)
                return r.Refuse(tovrix::FormatC("a particle-block contact names face %d of element %d",
                                                c.NeighbourFaceID + 1, c.NeighbourID));
        }
    } else if (list == List_PBN) {
        b.PBNContacts.resize(n);
        for (PBNContact& c : b.PBNContacts) {
            Block_Contact_Fields(in, c);
            if (!PB_Node(c.Node)) return Refuse_Node(r, c.Node);
        }
    } else {
        b.PBEContacts.resize(n);
        for (PBEContact& c : b.PBEContacts) {
            Block_Contact_Fields(in, c);
            if (!PB_Node(c.NodeA)) return Refuse_Node(r, c.NodeA);
            if (!PB_Node(c.NodeB)) return Refuse_Node(r, c.NodeB);
        }
    }
    return r.Failed() ? -1 : 0;
}

// The block face contact counts of the particles of the file's particle block, as the last pass
// read them, for its extras.
std::vector<int32_t> Read_Face_Contacts;

int Restore_Particles(StateReader& r) {
    Read_Face_Contacts.clear();
    const int32_t n = Read_Count(r, Ball_Bytes(), "particle");
    if (n < 0) return -1;
    std::vector<Ball> store(static_cast<std::size_t>(n));
    const uint64_t faces = RigidFace_Record_Count();
    In in{r};
    for (Ball& b : store) {
        Ball_Fields(in, b);
        for (int list = 0; list < Other_Lists + 1; ++list) {
            const int32_t m = Read_Count(r, List_Bytes(list), "particle contact");
            if (m < 0) return -1;
            if (list >= List_PB && list <= List_PBE) {
                if (Read_Block_Contacts(in, r, b, list, m) != 0) return -1;
                continue;
            }
            if (list == List_PF) {
                b.PFContacts.resize(static_cast<std::size_t>(m));
                for (PFContact& c : b.PFContacts) {
                    Block_Contact_Fields(in, c);
                    if (c.NeighbourID < 0 || static_cast<uint64_t>(c.NeighbourID) >= faces)
                        return r.Refuse(tovrix::FormatC("a particle-face contact names face %d of %d",
                                                        c.NeighbourID + 1, static_cast<int>(faces)));
                }
                continue;
            }
            if (list == List_PCMM) {
                b.Cold().PcmmElements.resize(static_cast<std::size_t>(m));
                for (PCMMElement& e : b.Cold().PcmmElements) {
                    Block_Contact_Fields(in, e);
                    for (const int32_t id : {e.NeighbourID1, e.NeighbourID2})
                        if (id < 0 || id >= n)
                            return r.Refuse(
                                tovrix::FormatC("a PCMM element names particle %d of %d", id + 1, n));
                }
                continue;
            }
            if (list != 1) {
                if (m != 0) return r.Refuse("it holds particle contacts of a kind this model cannot hold");
                continue;
            }
            b.PPList().resize(static_cast<std::size_t>(m));
            for (PPContact& c : b.PP()) {
                Contact_Fields(in, c);
                if (c.NeighbourID < 0 || c.NeighbourID >= n)
                    return r.Refuse(
                        tovrix::FormatC("a particle contact names particle %d of %d", c.NeighbourID + 1, n));
                const int32_t elems = Read_Count(r, 4, "contact element");
                if (elems < 0) return -1;
                if (elems == 0) continue;
                std::vector<int32_t>& list = c.ElemIndices.Make();
                list.resize(static_cast<std::size_t>(elems));
                for (int32_t& e : list) {
                    e = r.I32();
                    if (e < 0 || static_cast<std::size_t>(e) >= Elem_Vector.size())
                        return r.Refuse(tovrix::FormatC("a particle contact names element position %d", e));
                }
            }
        }
        if (r.Failed()) return -1;
        Read_Face_Contacts.push_back(static_cast<int32_t>(b.PBContacts.size()));
    }
    if (!r.Applying()) return 0;
    bool elements = false;
    for (const Ball& b : store) elements = elements || !b.Cold().PcmmElements.empty();
    Balls.swap(store);
    ++Particle_Store_Epoch;
    // Triangles from the file are the model's: no rebuild drops their state.
    if (elements) Ball_PCMM_Adopt_Store();
    Drop_Pending_Particle_Stress();
    PB_Mark_Current();
    MaxMoveSinceSearch = 0.0;
    for (const Ball& b : Balls) {
        if (Ball_Is_Live(b) && b.SearchDisp > MaxMoveSinceSearch) MaxMoveSinceSearch = b.SearchDisp;
        if (2.0 * b.Rad > Max_Particle_Diameter) Max_Particle_Diameter = 2.0 * b.Rad;
    }
    DEM_Cell_Mapping();
    return 0;
}

// The extras: the particle count, each particle's FromBlock mark, then the RestOverlap of every
// block face contact, particle by particle in list order. Written only when one of them is set,
// so that the files of other models stay as they were.
bool Has_Extras() {
    for (const Ball& b : Balls) {
        if (b.FromBlock != 0) return true;
        for (const PBContact& c : b.PBContacts)
            if (c.RestOverlap != 0.0) return true;
    }
    return false;
}

int Save_Particle_Extras(StateWriter& w) {
    if (!Has_Extras()) return 0;
    const uint64_t before = w.Written();
    w.I32(static_cast<int32_t>(Balls.size()));
    for (const Ball& b : Balls) w.I8(static_cast<int8_t>(b.FromBlock));
    for (Ball& b : Balls)
        for (PBContact& c : b.PBContacts) w.F64(c.RestOverlap);
    w.I64(static_cast<int64_t>(w.Written() - before));
    w.Bytes(kelmor::Particle_Extras_Tag, sizeof kelmor::Particle_Extras_Tag);
    return w.Failed() ? -1 : 0;
}

// Reads the extras of the file (bytes -1: it has none) against its particle block, and refuses a
// file whose particles the model did not make: the particles the model was built with (those not
// made from blocks) must be as many as the file's, unless the model has none.
int Restore_Particle_Extras(StateReader& r, int64_t bytes) {
    const std::size_t n = Read_Face_Contacts.size();
    uint64_t faces = 0;
    for (const int32_t m : Read_Face_Contacts) faces += static_cast<uint64_t>(m);
    std::vector<uint8_t> marks(n, 0);
    if (bytes >= 0) {
        if (static_cast<uint64_t>(bytes) != 4 + n + 8 * faces || static_cast<uint64_t>(r.I32()) != n)
            return r.Refuse(tovrix::FormatC(
                "its particle extras do not fit its %llu particles with %llu block face contacts",
                static_cast<unsigned long long>(n), static_cast<unsigned long long>(faces)));
        for (uint8_t& mark : marks) mark = static_cast<uint8_t>(r.I8());
    }
    if (!r.Applying()) {
        uint64_t built = 0, fileBuilt = 0;
        for (const Ball& b : Balls) built += b.FromBlock == 0 ? 1 : 0;
        for (const uint8_t mark : marks) fileBuilt += mark == 0 ? 1 : 0;
        if (built > 0 && built != fileBuilt)
            return r.Refuse(tovrix::FormatC(
                Kernel_Tr("it holds %llu particles that were not made from blocks, and the model was built "
                          "with %llu",
                          "其中非由块体生成的颗粒为%llu个，而当前模型建立时有%llu个"),
                static_cast<unsigned long long>(fileBuilt), static_cast<unsigned long long>(built)));
        if (bytes >= 0)
            for (uint64_t k = 0; k < faces; ++k) r.F64();
        return r.Failed() ? -1 : 0;
    }
    if (bytes < 0) return 0;
    if (Balls.size() != n) return r.Refuse("its particles changed while it was read");
    // A particle whose face contacts the restore dropped since (with the failed elements they
    // named) keeps none of their values.
    for (std::size_t i = 0; i < n; ++i) {
        Ball& b = Balls[i];
        b.FromBlock = marks[i];
        const bool kept = b.PBContacts.size() == static_cast<std::size_t>(Read_Face_Contacts[i]);
        for (int32_t k = 0; k < Read_Face_Contacts[i]; ++k) {
            const double rest = r.F64();
            if (kept) b.PBContacts[static_cast<std::size_t>(k)].RestOverlap = rest;
        }
    }
    return r.Failed() ? -1 : 0;
}

}  // namespace

KELMOR_MODULE(particle_dump) {
    modules.SetDumpBlock(kelmor::DumpSlot::Particles, &Save_Particles, &Restore_Particles);
    modules.SetHook<kelmor::Hook::Save_Particle_Extras>(&Save_Particle_Extras);
    modules.SetHook<kelmor::Hook::Restore_Particle_Extras>(&Restore_Particle_Extras);
}
