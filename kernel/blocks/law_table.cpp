// The constitutive law table: every model code's name, entry step, elastic step and plastic
// corrections; the module slots are filled by the modules that own those models.
#include "kernel/blocks/law_table.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>

#include "kernel/blocks/block_element.h"
#include "kernel/core/host_output.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/user_law.h"

namespace {

constexpr tovrix::TextPair kCreepSwitchOff = {"The switch Creep_Cal is off", "Creep_Cal开关未打开"};
constexpr tovrix::TextPair kUserLawMissing = {"CustomModel.dll was not imported, please check!",
                                              "CustomModel.dll未成功导入，请检查!"};

// Stop request from inside the parallel loop: every writer stores the same value.
inline void Request_Stop() {
    __atomic_store_n(&Stop_Cal, uint8_t{1}, __ATOMIC_RELAXED);
}

// ---- entry steps ----
LawGo Zero_Stress(const ConstitutiveLaw&, StressPoint& p) {
    for (int i = 0; i < 6; ++i) p.Stress[i] = 0.0;
    return LawGo::Done;
}

// The module's update, then the elastic step and the corrections.
LawGo Slot_Then_Laws(const ConstitutiveLaw& law, StressPoint& p) {
    if (!law.Slot) return LawGo::Done;
    law.Slot(p);
    return LawGo::On;
}

// The module's update only; an empty slot leaves the stress unchanged.
LawGo Slot_Only(const ConstitutiveLaw& law, StressPoint& p) {
    if (law.Slot) law.Slot(p);
    return LawGo::Done;
}

// The creep step, only while creep is switched on.
LawGo Creep_Step(const ConstitutiveLaw& law, StressPoint& p) {
    if (!Creep_Cal) {
        Kernel_MessageBox(Kernel_Tr(kCreepSwitchOff));
        Request_Stop();
        return LawGo::Done;
    }
    return Slot_Then_Laws(law, p);
}

// A detonation source sets the pressure once its front has arrived; before that the point is
// elastic-plastic.
LawGo Explosive_Source(const ConstitutiveLaw& law, StressPoint& p) {
    if (law.Slot) law.Slot(p);
    return p.Handled ? LawGo::Done : LawGo::On;
}

// The user law: the module slot when it is set, otherwise the library's element law.
LawGo User_Law(const ConstitutiveLaw& law, StressPoint& p) {
    BlockElement* e = p.Elem;
    for (double& v : p.PlasticStrainOut) v = 0.0;
    p.Status = 0;
    bool called = false;
    if (law.Slot) {
        law.Slot(p);
        called = true;
    } else {
        called = UserLaw_Elem_Call(e->Id, p.Volume, p.L, p.DeltStrain, p.PlasticStrainIn, &Time_Step,
                                   &e->Group, p.Strain, p.Stress, p.PlasticStrainOut, &p.Status, p.UserState);
    }
    if (!called) {
        Kernel_MessageBox(Kernel_Tr(kUserLawMissing));
        Request_Stop();
        return LawGo::Stop;
    }
    const double divisor = p.SubCell >= 0 ? e->TotalSubCell : 1.0;
    for (int i = 0; i < 6; ++i) e->PlasticStrain[i] += p.PlasticStrainOut[i] / divisor;
    if (p.Status == 1) ++p.Counters->shear;
    if (p.Status == 2) ++p.Counters->tension;
    return LawGo::Done;
}

// ---- plastic corrections ----
void Correct_MC(StressPoint& p) {
    Plastic_Correct_MC(p.Elem, p.Strain, p.Stress, *p.Counters);
}
void Correct_MC_Creep(StressPoint& p) {
    Plastic_Correct_MC_Creep(p.Elem, p.Strain, p.Stress, *p.Counters, p.CreepA1, p.CreepA2);
}
void Correct_SRSoftenMC(StressPoint& p) {
    Plastic_Correct_SRSoftenMC(p.Elem, p.DeltStrain, p.DeltStress, p.Strain, p.Stress, *p.Counters);
}
void Correct_DP(StressPoint& p) {
    Plastic_Correct_DP(p.Elem, p.Strain, p.Stress, *p.Counters);
}
void Correct_Joints(StressPoint& p) {
    UbJoint_Plastic_Correct(p.Elem, p.Stress, *p.Counters);
}

// Laws whose whole update is their module's.
constexpr ConstitutiveLaw Module_Law(int32_t code, const char* name) {
    return {code, name, &Slot_Only, false, {}, nullptr};
}

ConstitutiveLaw Law_Table[Constitutive_Law_Count] = {
    {Model_None, "none", &Zero_Stress, false, {}, nullptr},
    {Model_Linear, "linear", nullptr, true, {}, nullptr},
    {Model_DP, "DP", nullptr, true, {&Correct_DP}, nullptr},
    {Model_MC, "MC", nullptr, true, {&Correct_MC}, nullptr},
    {Model_SoftenMC, "SoftenMC", nullptr, true, {&Correct_MC}, nullptr},
    {Model_Burger, "burger", &Creep_Step, false, {&Correct_MC_Creep}, nullptr},
    Module_Law(Model_FEP, "FEP"),
    {Model_Joint, "Joint", nullptr, true, {&Correct_MC, &Correct_Joints}, nullptr},
    Module_Law(Model_TransIso, "TransIso"),
    {Model_Landau, "Landau", &Explosive_Source, true, {&Correct_MC}, nullptr},
    {Model_JWL, "JWL", &Explosive_Source, true, {&Correct_MC}, nullptr},
    {Model_SRSoftenMC, "SRSoftenMC", nullptr, true, {&Correct_SRSoftenMC}, nullptr},
    Module_Law(Model_Air, "Air"),
    {Model_TransJoint, "TransJoint", &Slot_Then_Laws, false, {&Correct_MC, &Correct_Joints}, nullptr},
    Module_Law(Model_HJC, "HJC"),
    Module_Law(Model_JH2, "JH2"),
    Module_Law(Model_TCK, "TCK"),
    Module_Law(Model_KUS, "KUS"),
    Module_Law(Model_Young, "Young"),
    Module_Law(Model_MR, "MR"),
    Module_Law(Model_SJRock, "SJRock"),
    Module_Law(Model_SatRock, "SatRock"),
    {Model_Custom, "Custom", &User_Law, false, {}, nullptr},
};
constexpr int32_t kCustomIndex = Model_Code_Count;

const ConstitutiveLaw No_Law{};

bool Slot_Filled[Constitutive_Law_Count] = {};

int32_t Index_Of(int32_t code) {
    if (code >= 0 && code < Model_Code_Count) return code;
    return code == Model_Custom ? kCustomIndex : -1;
}

}  // namespace

const ConstitutiveLaw& Constitutive_Law(int32_t code) {
    const int32_t index = Index_Of(code);
    return index >= 0 ? Law_Table[index] : No_Law;
}

const ConstitutiveLaw* Constitutive_Laws() {
    return Law_Table;
}

namespace {
bool Run_Law(const ConstitutiveLaw& law, StressPoint& p) {
    if (law.Entry) {
        const LawGo go = law.Entry(law, p);
        if (go != LawGo::On) return go == LawGo::Done;
    }
    if (law.ElasticPreStep) Elastic_Step(p.L, p.DeltStrain, p.DeltStress, p.Strain, p.Stress, p.Elem);
    for (LawCorrection correct : law.Corrections) {
        if (!correct) break;
        correct(p);
    }
    return true;
}
}  // namespace

bool Update_Stress_Point(const ConstitutiveLaw& law, StressPoint& p) {
    // Only an entry step reads or writes the states.
    if (p.ModelState || !law.Entry) return Run_Law(law, p);
    double states[SubCell_State_Doubles] = {};
    p.ModelState = states;
    p.UserState = states + 6;
    const bool on = Run_Law(law, p);
    p.ModelState = p.UserState = nullptr;
    // Every bit is compared, so that a -0.0 a law writes is kept as it is.
    uint64_t bits = 0;
    for (const double v : states) bits |= std::bit_cast<uint64_t>(v);
    if (bits != 0) std::copy_n(states, SubCell_State_Doubles, Ensure_SubCell_Model_State(p.Elem, p.SubCell));
    return on;
}

namespace {
int32_t Law_Index_Or_Abort(int32_t code) {
    const int32_t index = Index_Of(code);
    if (index < 0) {
        std::fprintf(stderr, "kelmor: no constitutive law of code %d\n", code);
        std::abort();
    }
    return index;
}
}  // namespace

void Register_Constitutive_Law_Slot(int32_t code, ModelUpdateSlot slot) {
    const int32_t index = Law_Index_Or_Abort(code);
    if (Slot_Filled[index]) {
        std::fprintf(stderr, "kelmor: constitutive law %d registered twice\n", code);
        std::abort();
    }
    Slot_Filled[index] = true;
    Law_Table[index].Slot = slot;
}

ModelUpdateSlot Replace_Constitutive_Law_Slot_For_Test(int32_t code, ModelUpdateSlot slot) {
    const int32_t index = Law_Index_Or_Abort(code);
    const ModelUpdateSlot old = Law_Table[index].Slot;
    Law_Table[index].Slot = slot;
    return old;
}
