/*
 * Turns fluid pressure in cracked springs into node forces. The setters check their input and fill
 * a numbered record through Define; CalSimpleHydrFracBound walks the records and sends the
 * switched-on ones to Pressure_Loading or Flow_Loading. Both loaders rely on Is_Hydro_Frac_Crack
 * to choose springs and on Press_Spring_Face to collect forces in Crack_Adds, which has to be
 * opened with Begin before the parallel loop and emptied with Apply after it. The forces of
 * several conditions add up.
 */
#include "kernel/conditions/simple_hydro_frac.h"

#include <omp.h>

#include <algorithm>
#include <cstddef>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/node_sums.h"
#include "kernel/conditions/condition_regions.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/ordered_sums.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "kernel/core/vector_math.h"
#include "platform/numbers.h"

std::vector<SimpleHydrFrac> SimpleHydrFrac_List;

namespace {

// The crack pressures of the workers, added in thread order after each loading loop.
kelmor::Ordered_Node_Adds Crack_Adds;

// Adds force F along the normal of the spring's own face to its node.
inline void Press_Spring_Face(const ContactSpring* s, double force) {
    // The third local axis is the face normal, so the transposed frame yields force times the
    // frame's third row. The thread number selects the worker's own buffer, which lets springs on
    // a shared node be handled in parallel.
    const double local[3] = {0.0, 0.0, force};
    double global[3];
    Mat3T_Mul_Vec(&s->Elem->Faces[s->Face].Frame()[0][0], local, global);
    Crack_Adds.Add(omp_get_thread_num(), s->Node, global);
}

void Pressure_Loading(const SimpleHydrFrac& c) {
    const double centre[3] = {c.fCentX, c.fCentY, c.fCentZ};
    ContactSpring* const* springs = Spring_Vector.data();
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(Spring_Vector.size());
    Crack_Adds.Begin(omp_get_max_threads());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        ContactSpring* s = springs[i];
        if (!Is_Hydro_Frac_Crack(s)) continue;
        // A crack that takes fluid loses its cohesion and tensile strength, even where the
        // pressure below comes out as zero. The old values are not kept here. Flow_Loading leaves
        // the strengths alone.
        s->Cohesion = 0.0;
        s->Tension = 0.0;
        const double d = Distance3(s->Node->Coord(), centre);
        // Pressure is full up to HoleRadius and then falls linearly. With fBoundV1 10, fBoundV2 2
        // and a radius of 0.5, a node at distance 3 gets 10 - 2.5 * 2 = 5, and from 5.5 on the
        // clamp below gives 0 instead of suction.
        const double p = c.fBoundV1 - std::max(d - c.HoleRadius, 0.0) * c.fBoundV2;
        Press_Spring_Face(s, std::max(p, 0.0) * *s->NodeArea);
    }
    Crack_Adds.Apply();
}

double Crack_Volume() {
    double volume = 0.0;
    for (const ContactSpring* s : Spring_Vector)
        if (Is_Hydro_Frac_Crack(s)) volume += 0.5 * *s->NodeArea * std::max(s->NormalDisp, 1e-6);
    return std::max(volume, 0.0);
}

// A null entry or a single unbroken spring rules the whole face out, since Is_Hydro_Frac_Crack is
// false for both.
bool Face_All_Cracks(const ElemFace& face) {
    for (int32_t k = 0; k < face.NodeCount; ++k)
        if (!Is_Hydro_Frac_Crack(face.Springs()[k])) return false;
    return true;
}

void Flow_Loading(SimpleHydrFrac& c) {
    // The volume is a running total kept in the record, so this must run once per cycle for each
    // acting condition. It has to be updated before the pressure, which compares it with the crack
    // volume.
    c.InjectedVolume += Time_Step * c.fBoundV1;
    const double injected = c.InjectedVolume;
    // No volume injected (a zero time step) presses nothing.
    const double p =
        injected > 0.0 ? std::max((injected - Crack_Volume()) / injected * c.fBoundV2, 0.0) : 0.0;
    BlockElement* const* elems = Elem_Vector.data();
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(Elem_Vector.size());
    Crack_Adds.Begin(omp_get_max_threads());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        const BlockElement* e = elems[i];
        if (!e || e->IfUsed != 1 || e->Model == 0) continue;
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            const ElemFace& face = e->Faces[f];
            // The first spring is tested before the walk over all of them, so a face with a null
            // first entry drops out early.
            if (face.IfFree != 1 || !face.Springs()[0] || !Face_All_Cracks(face)) continue;
            for (int32_t k = 0; k < face.NodeCount; ++k) {
                const ContactSpring* s = face.Springs()[k];
                // One pressure holds for all faces, whatever their distance from the injection
                // point. With 4 injected, a crack volume of 1 and fBoundV2 100 it is 3 / 4 * 100 =
                // 75; once the cracks hold as much as was injected it is 0.
                Press_Spring_Face(s, p * *s->NodeArea);
            }
        }
    }
    Crack_Adds.Apply();
}

// The refusals common to both setters; true when idNo is accepted.
bool Accept_Number(int32_t idNo) {
    if (idNo < 1) {
        Kernel_MessageBox(
            Kernel_Tr("In the simple hydraulic fracturing parameters the ID should be greater than or equal "
                      "to 1, please check!",
                      "简单水力压裂的参数设置中，ID号应该大于等于1，请检查!"));
        return false;
    }
    if (idNo > Hydro_Frac_Condition_Max) {
        Kernel_MessageBox(
            tovrix::FormatC("Hydraulic fracturing condition IDNo %d is larger than %d, please check!", idNo,
                            Hydro_Frac_Condition_Max));
        return false;
    }
    return true;
}

// Condition idNo (the list grown to it) with its loading, injection point and switch set.
SimpleHydrFrac& Define(int32_t idNo, int32_t type, double v1, double v2, const double cent[3],
                       int32_t ifCal) {
    // Records in a numbering gap are default ones with bIfCal 0, which the cycle step skips.
    if (SimpleHydrFrac_List.size() < static_cast<std::size_t>(idNo))
        SimpleHydrFrac_List.resize(static_cast<std::size_t>(idNo));
    SimpleHydrFrac& c = SimpleHydrFrac_List[static_cast<std::size_t>(idNo) - 1];
    c.iBoundType = type;
    c.fBoundV1 = v1;
    c.fBoundV2 = v2;
    c.fCentX = cent[0];
    c.fCentY = cent[1];
    c.fCentZ = cent[2];
    // The step acts on the value 1 alone: 257 is stored as 1 and acts, while 256 is stored as 0
    // and 2 stays 2, and neither acts.
    c.bIfCal = static_cast<uint8_t>(ifCal & 0xFF);
    return c;
}

void Release_Conditions() {
    std::vector<SimpleHydrFrac>().swap(SimpleHydrFrac_List);
}

// Lets the cycle leave the step out while the list is empty. Switched-off records still count as
// conditions here.
bool Has_Conditions() {
    return !SimpleHydrFrac_List.empty();
}

}  // namespace

bool Is_Hydro_Frac_Crack(const ContactSpring* s) {
    // The loaders follow Node, Elem and NodeArea without tests of their own, so these checks must
    // stay ahead of every use. XYZ_Range holds a lower and an upper bound per axis in turn.
    if (!s || s->Active != 1 || !s->Node || !s->Elem || !s->NodeArea) return false;
    const double lo[3] = {XYZ_Range[0], XYZ_Range[2], XYZ_Range[4]};
    const double up[3] = {XYZ_Range[1], XYZ_Range[3], XYZ_Range[5]};
    if (!conditions::In_Box_Inclusive(s->Node->Coord(), lo, up)) return false;
    return s->CrackIter >= 1 || s->RealJointFlag == 1;
}

extern "C" int SetSimpleHydrFracPramSuper(int32_t idNo, int32_t boundType, double fBoundV1, double fBoundV2,
                                          const double fCent[3], int32_t ifCal) {
    if (!Accept_Number(idNo)) return -1;
    if (boundType != 1 && boundType != 2) {
        Kernel_MessageBox(
            Kernel_Tr("The boundary load type of simple hydraulic fracturing can only be 1 (pressure) or 2 "
                      "(flow rate), please check!",
                      "简单水力压裂的边界加载类型只能为1（压力加载）及2（流量加载），请检查!"));
        return -1;
    }
    // Written as a negated comparison so that NaN is refused too; a test for <= 0 would let it
    // through.
    if (!(fBoundV1 > 0.0) || !(fBoundV2 > 0.0)) {
        Kernel_MessageBox(
            Kernel_Tr("The values fBoundV1 and fBoundV2 of simple hydraulic fracturing should be greater "
                      "than 0, please check!",
                      "简单水力压裂的参数值fBoundV1、fBoundV2应该大于0，请检查!"));
        return -1;
    }
    Define(idNo, boundType, fBoundV1, fBoundV2, fCent, ifCal);
    return 0;
}

extern "C" int SetSimpleHydrFracPram(int32_t idNo, double fPressure, const double fCent[3],
                                     double fHoleRadius, double fDecay, int32_t ifCal) {
    if (!Accept_Number(idNo)) return -1;
    if (!(fPressure > 0.0) || !(fHoleRadius > 0.0) || !(fDecay > 0.0)) {
        Kernel_MessageBox(
            Kernel_Tr("The injection pressure, hole radius and pressure decay factor of simple hydraulic "
                      "fracturing should be greater than 0, please check!",
                      "简单水力压裂的注入压力、孔半径、压力衰减系数应该大于0，请检查!"));
        return -1;
    }
    // An existing flow condition with this number becomes a pressure loading. The radius is
    // written after Define, which does not touch it.
    Define(idNo, 1, fPressure, fDecay, fCent, ifCal).HoleRadius = fHoleRadius;
    return 0;
}

extern "C" void CalSimpleHydrFracBound() {
    for (SimpleHydrFrac& c : SimpleHydrFrac_List) {
        if (c.bIfCal != 1) continue;
        if (c.iBoundType == 1)
            Pressure_Loading(c);
        else
            Flow_Loading(c);
    }
}

KELMOR_MODULE(simple_hydro_frac) {
    modules.AddLoadReset("simple_hydro_frac", &Release_Conditions);
    modules.SetCycleStep(kelmor::CycleSlot::SimpleHydroFrac, &CalSimpleHydrFracBound, &Has_Conditions);
    modules.SetClearStep(kelmor::ClearSlot::SimpleHydroFrac, &Release_Conditions);
}
