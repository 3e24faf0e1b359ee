/*
 * Turns a strain increment into a stress increment for blocks that are stiffer or softer along one
 * axis. The registered update looks up the point's material, rebuilds the constants from it on
 * every call and hands the point's arrays to the law, which works in the material frame and
 * accumulates strain and stress.
 */
#include "kernel/blocks/transverse_isotropy.h"

#include <algorithm>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/law_table.h"
#include "kernel/blocks/material_records.h"
#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"

TransIsoStiffness TransIso_Stiffness(double a, double c, double b, double d) {
    // h equals (1 + c) * m, so both must be nonzero. With a = b = 1 and c = d = 0.25, m is -0.625
    // and h is -0.78125; C11 and C33 become 1.2 and the other four 0.4, the isotropic values.
    const double h = b * (c * c - 1.0) + 2.0 * a * d * d * (1.0 + c);
    const double m = b * (c - 1.0) + 2.0 * a * d * d;
    return {(d * d * a - b) * a / h, -(d * d * a + c * b) * a / h, -a * b * d / m,
            b * b * (c - 1.0) / m,   a / (2.0 * (1.0 + c)),        a * b / ((1.0 + 2.0 * d) * a + b)};
}

void TransIso_Stress_Law(const TransIsoStiffness& c, const double frame[9], const double L[9],
                         const double de[6], double dsig[6], double strain[6], double stress[6],
                         bool largeDisplace) {
    double e[6], s[6];
    Rotate_Stress_To_Frame(frame, de, e);
    s[0] = c.C11 * e[0] + c.C12 * e[1] + c.C13 * e[2];
    s[1] = c.C12 * e[0] + c.C11 * e[1] + c.C13 * e[2];
    s[2] = c.C13 * (e[0] + e[1]) + c.C33 * e[2];
    // The factor 2 goes with tensor shear strains, which is also why de can be turned by the
    // stress rotation.
    s[3] = 2.0 * c.G12 * e[3];
    s[4] = 2.0 * c.G13 * e[4];
    s[5] = 2.0 * c.G13 * e[5];
    Rotate_Stress_From_Frame(frame, s, dsig);
    if (largeDisplace) {
        // The rotation terms alone: the incremental step with zero moduli on copies.
        double rotation[6], scratchStrain[6] = {}, scratchStress[6];
        std::copy(stress, stress + 6, scratchStress);
        // Has to precede the update of stress below, because the rotation terms act on the stress
        // before the step.
        Hooke_Rotation_Step(L, de, rotation, scratchStrain, scratchStress, 0.0, 0.0);
        for (int i = 0; i < 6; ++i) dsig[i] += rotation[i];
    }
    for (int i = 0; i < 6; ++i) {
        strain[i] += de[i];
        stress[i] += dsig[i];
    }
}

namespace {

void TransIso_Stress_Update(StressPoint& p) {
    const TransIsoMat* m = Table_Entry(TransIsoMat_Table, Elem_Cold(p.Elem).TransIsoMatNo);
    if (!m) {
        Kernel_MessageBox(Kernel_Tr("No transversely isotropic material number is given for this block!",
                                    "没有对该块体指定横观各向同性材料序列号!"));
        // The point's strain and stress stay as they were; the atomic store lets several threads
        // raise the flag at once.
        __atomic_store_n(&Stop_Cal, uint8_t{1}, __ATOMIC_RELAXED);
        return;
    }
    TransIso_Stress_Law(TransIso_Stiffness(m->E1, m->Mu1, m->E2, m->Mu2), &m->Frame[0][0], p.L, p.DeltStrain,
                        p.DeltStress, p.Strain, p.Stress, Large_Displace == 1);
}

}  // namespace

KELMOR_MODULE(transverse_isotropy) {
    Register_Constitutive_Law_Slot(Model_TransIso, &TransIso_Stress_Update);
    Register_Constitutive_Law_Slot(Model_TransJoint, &TransIso_Stress_Update);
}
