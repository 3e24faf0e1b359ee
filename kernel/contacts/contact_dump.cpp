// State dump blocks of the contacts: the broken-face log and the active springs.
//
// Restoring the log breaks again the listed faces that are closed in the current model, which
// adds springs before the spring block is read. The check pass changes nothing, so it counts the
// springs that the re-breaking would add and reads as many further records.
#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/contacts/interface_models.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/state_dump.h"
#include "platform/numbers.h"

using kelmor::StateReader;
using kelmor::StateWriter;

namespace {

// Model, failure type, target flag, three vectors, seven material values, three iterations.
constexpr uint64_t Spring_Fixed_Bytes = 4 + 4 + 1 + 3 * 24 + 7 * 8 + 3 * 4;
constexpr uint64_t Spring_Jssdm_Bytes = 2 * 8;
constexpr uint64_t Spring_Target_Bytes = 4 + 4 + 4 * 8;
constexpr uint64_t Contact_State_Bytes = 19 * 8;
constexpr uint64_t Spring_Tail_Bytes = Contact_State_Bytes + 6 * 8;

// Springs that the re-breaking of the file's log will add (found in the check pass).
long Pending_Springs = 0;

bool Is_Interface_Model_Code(int32_t code) {
    return (code >= Interface_Linear && code <= Interface_RSFM) || code == Interface_HydroSupport ||
           code == Interface_Custom;
}

int Save_Broken_Faces(StateWriter& out) {
    const std::size_t n = std::min(BrokenFaceElems.size(), BrokenFaceIndices.size());
    out.I32(static_cast<int32_t>(n));
    for (std::size_t i = 0; i < n; ++i) {
        out.I32(BrokenFaceElems[i]);
        out.I32(BrokenFaceIndices[i]);
    }
    return 0;
}

// The springs that RestoreBrokenFaces would create for the log: the closed faces it names,
// each once.
long Springs_Of_Rebreaking(const std::vector<int32_t>& elems, const std::vector<int32_t>& faces) {
    std::set<std::pair<int32_t, int32_t>> broken;
    long springs = 0;
    for (std::size_t i = 0; i < elems.size(); ++i) {
        const BlockElement* e = Face_To_Break_Again(elems[i], faces[i]);
        if (e && broken.insert({elems[i], faces[i]}).second) springs += e->Faces[faces[i]].NodeCount;
    }
    return springs;
}

int Restore_Broken_Faces(StateReader& in) {
    Pending_Springs = 0;
    const int32_t n = in.I32();
    if (in.Failed()) return -1;
    if (n < 0) return in.Refuse(tovrix::FormatC("the broken-face count %d is negative", n));
    if (!in.Need(static_cast<uint64_t>(n) * 8, "the broken-face block")) return -1;
    if (n == 0) return 0;  // the current log stays, nothing is broken again
    std::vector<int32_t> elems(static_cast<std::size_t>(n)), faces(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        elems[static_cast<std::size_t>(i)] = in.I32();
        faces[static_cast<std::size_t>(i)] = in.I32();
    }
    if (!in.Applying()) {
        Pending_Springs = Springs_Of_Rebreaking(elems, faces);
        return 0;
    }
    BrokenFaceElems = std::move(elems);
    BrokenFaceIndices = std::move(faces);
    RestoreBrokenFaces();
    return 0;
}

// The rigid-face contact state as a 152-byte block: the flag in the first eight bytes (read
// back as an int32), weights, facet, next vertex and face, force, state, frame, with the zero
// padding of their natural alignment.
void Save_Contact_State(StateWriter& out, const ContactSpring& s) {
    out.I8(s.RdContact);
    for (int i = 0; i < 3; ++i) out.I8(0);
    out.I8(s.TouchContact);  // in the block's padding: older files hold 0 there
    for (int i = 0; i < 3; ++i) out.I8(0);
    out.F64s(s.RdWeights, 3);
    out.I32(s.RdFacet);
    out.I32(s.RdFacetNext);
    out.I32(s.RdFace);
    out.I32(0);
    out.Vec3(s.RdForce);
    out.I32(s.RdState);
    out.I32(0);
    out.F64s(s.RdFrame, 9);
}

void Restore_Contact_State(StateReader& in, ContactSpring* s) {
    const int32_t flag = in.I32();
    const int8_t touch = in.I8();
    in.Skip(3);
    double weights[3];
    in.F64s(weights, 3);
    const int32_t facet = in.I32(), next = in.I32(), face = in.I32();
    in.Skip(4);
    double force[3];
    in.Vec3(force);
    const int32_t state = in.I32();
    in.Skip(4);
    double frame[9];
    in.F64s(frame, 9);
    if (!s) return;
    s->RdContact = static_cast<int8_t>(flag);
    s->TouchContact = touch == 1 ? 1 : 0;
    std::copy(weights, weights + 3, s->RdWeights);
    s->RdFacet = facet;
    s->RdFacetNext = next;
    s->RdFace = face;
    std::copy(force, force + 3, s->RdForce);
    s->RdState = state;
    std::copy(frame, frame + 9, s->RdFrame);
}

int Save_Springs(StateWriter& out) {
    const bool jssdm = Config_JSSDM == 1;
    for (const ContactSpring* s = Spring_List.first; s; s = s->Next) {
        if (s->Active != 1) continue;
        const bool target = s->InContact == 1 && s->TargetElem;
        out.I32(s->Model);
        out.I32(s->BrokenTypeNow);
        out.I8(target ? 1 : 0);
        out.Vec3(s->RefRelDisp);
        const double local[3] = {s->ShearDisp1, s->ShearDisp2, s->NormalDisp};
        out.Vec3(local);
        out.Vec3(s->Force);
        const double material[7] = {s->Kn,      s->Ks,          s->Friction,    s->Cohesion,
                                    s->Tension, s->FracEnergyI, s->FracEnergyII};
        out.F64s(material, 7);
        out.I32(s->BrokenIter);
        out.I32(s->BrokenTypeInit);
        out.I32(s->CrackIter);
        if (jssdm) {
            out.F64(s->Jssdm ? s->Jssdm->NormalIntegrity : 1.0);
            out.F64(s->Jssdm ? s->Jssdm->ShearIntegrity : 1.0);
        }
        if (target) {
            out.I32(s->TargetElem->Id);
            out.I32(s->TargetFace);
            out.F64s(s->Weights, 4);
        }
        Save_Contact_State(out, *s);
        out.F64s(s->UdmP, 6);
    }
    return 0;
}

// One spring record into s (the apply pass), or read and checked only (s null).
int Restore_Spring(StateReader& in, ContactSpring* s, long index, bool material, bool jssdm) {
    if (!in.Need(Spring_Fixed_Bytes, "the spring block")) return -1;
    const int32_t model = in.I32();
    if (!Is_Interface_Model_Code(model))
        return in.Refuse(tovrix::FormatC("spring %ld has the unknown interface model %d", index + 1, model));
    const int32_t brokenNow = in.I32();
    const int8_t target = in.I8();
    double refRel[3], local[3], force[3], values[7];
    in.Vec3(refRel);
    in.Vec3(local);
    in.Vec3(force);
    in.F64s(values, 7);
    const int32_t brokenIter = in.I32(), brokenInit = in.I32(), crackIter = in.I32();
    double integrity[2] = {1.0, 1.0};
    if (jssdm) {
        if (!in.Need(Spring_Jssdm_Bytes, "the spring block")) return -1;
        in.F64s(integrity, 2);
    }
    int32_t targetId = 0, targetFace = -1;
    double weights[4] = {};
    if (target == 1) {
        if (!in.Need(Spring_Target_Bytes, "the spring block")) return -1;
        targetId = in.I32();
        targetFace = in.I32();
        in.F64s(weights, 4);
    }
    if (!in.Need(Spring_Tail_Bytes, "the spring block")) return -1;
    Restore_Contact_State(in, s);
    double udm[6];
    in.F64s(udm, 6);
    if (!s) return 0;

    s->Model = model;
    s->BrokenTypeNow = brokenNow;
    std::copy(refRel, refRel + 3, s->RefRelDisp);
    s->ShearDisp1 = local[0];
    s->ShearDisp2 = local[1];
    s->NormalDisp = local[2];
    std::copy(force, force + 3, s->Force);
    if (material) {
        s->Kn = values[0];
        s->Ks = values[1];
        s->Friction = values[2];
        s->Cohesion = values[3];
        s->Tension = values[4];
        s->FracEnergyI = values[5];
        s->FracEnergyII = values[6];
    }
    s->BrokenIter = brokenIter;
    s->BrokenTypeInit = brokenInit;
    s->CrackIter = crackIter;
    if (jssdm && s->Jssdm) {
        s->Jssdm->NormalIntegrity = integrity[0];
        s->Jssdm->ShearIntegrity = integrity[1];
    }
    if (target == 1) {
        // A target outside the model, or a face it does not have, leaves the spring's target as
        // it was.
        BlockElement* e = targetId >= 1 && targetId <= Total_Block_Num &&
                                  static_cast<std::size_t>(targetId) < Elem_Id_Vector.size()
                              ? Elem_Id_Vector[static_cast<std::size_t>(targetId)]
                              : nullptr;
        if (e && targetFace >= 0 && targetFace < e->TotalFace) {
            s->TargetElem = e;
            s->TargetFace = targetFace;
            std::copy(weights, weights + 4, s->Weights);
        }
        // Never in contact without a target to act on.
        s->InContact = s->TargetElem && s->TargetFace >= 0 ? 1 : 0;
    } else {
        s->InContact = 0;
    }
    std::copy(udm, udm + 6, s->UdmP);
    return 0;
}

int Restore_Springs(StateReader& in) {
    const bool apply = in.Applying();
    const bool material = If_Rep_Mat_When_Rest == 1, jssdm = Config_JSSDM == 1;
    long index = 0;
    for (ContactSpring* s = Spring_List.first; s; s = s->Next) {
        if (s->Active != 1) continue;
        if (Restore_Spring(in, apply ? s : nullptr, index++, material, jssdm) != 0) return -1;
    }
    if (!apply)
        for (long k = 0; k < Pending_Springs; ++k)
            if (Restore_Spring(in, nullptr, index++, material, jssdm) != 0) return -1;
    Pending_Springs = 0;
    if (apply) ResetElemCellKernel();
    return 0;
}

}  // namespace

KELMOR_MODULE(contact_dump) {
    modules.SetDumpBlock(kelmor::DumpSlot::BrokenFaces, &Save_Broken_Faces, &Restore_Broken_Faces);
    modules.SetDumpBlock(kelmor::DumpSlot::Springs, &Save_Springs, &Restore_Springs);
}
