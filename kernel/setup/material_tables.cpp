// Material tables: definitions by entry number and bindings to the elements of a group range.
#include "kernel/setup/material_tables.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/constitutive_models.h"
#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/module_settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "platform/numbers.h"

namespace {

// Shown when a definition is refused. Definitions can grow a table, so their only fixed lower
// bound is 1, while a binding needs an entry that already exists and has the message below.
constexpr char kNumberBelowOne[] = "Mat number should not less than 1";
constexpr char kNumberOutOfTable[] =
    "Mat number should not less than 1 or larger than the maximal mat number";

// Swapping with an empty temporary frees the storage, which clear() would keep as capacity. The
// size is 0 afterwards, so Attach refuses every number until an entry is defined again.
template <class T>
void Release(std::vector<T>& table) {
    std::vector<T>().swap(table);
}

}  // namespace

bool Mat_Number_Fits(int32_t number) {
    // Max_Mat_Number itself passes. The lower bound is not tested here, so a caller has to reject
    // numbers below 1 first, as Entry_For_Definition does.
    if (number <= Max_Mat_Number) return true;
    char text[160];
    std::snprintf(text, sizeof text, "Error! Mat number should not be larger than %d. Now the value is %d.",
                  Max_Mat_Number, number);
    Kernel_MessageBox(text);
    return false;
}

namespace {

// Entry N of the table, grown with default records when N lies beyond its end; null after a
// refusal (message shown).
template <class T>
T* Entry_For_Definition(std::vector<T>& table, int32_t number) {
    if (number < 1) {
        Kernel_MessageBox(kNumberBelowOne);
        return nullptr;
    }
    // The limit is tested before the resize, so a mistyped huge number ends in a message instead
    // of a huge allocation.
    if (!Mat_Number_Fits(number)) return nullptr;
    // Position 0 is never handed out, hence the + 1: defining number 3 in an empty table makes 4
    // records, and 1 and 2 are default records that a binding already accepts. A resize can move
    // the records, so the returned pointer holds only until the table grows again.
    if (static_cast<size_t>(number) >= table.size()) table.resize(static_cast<size_t>(number) + 1);
    return &table[static_cast<size_t>(number)];
}

// The setters read fixed positions of the array, so the count must match exactly. A null array is
// refused whatever count says, and the message then reports 0.
bool Count_Accepted(const char* model, const double* values, int32_t count, int32_t needed) {
    if (values && count == needed) return true;
    char text[200];
    std::snprintf(text, sizeof text,
                  "Error! %d parameters are needed for the %s material. Now the number is %d.", needed, model,
                  values ? count : 0);
    Kernel_MessageBox(text);
    return false;
}

// The frame rows t1, t2, n of a material plane from its normal; false (message shown) for a
// zero or non-finite normal.
bool Frame_From_Normal(double nx, double ny, double nz, double frame[3][3]) {
    // The length serves the check alone. Written as a negated comparison, the test also refuses
    // NaN, and isfinite refuses an overflow: a component of 1e200 squares to infinity. A normal of
    // length 1e-200 underflows to 0 and is refused as a zero vector.
    const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (!(len > 0.0) || !std::isfinite(len)) {
        Kernel_MessageBox("Error! The normal of the material plane should not be a zero vector.");
        return false;
    }
    double n[3] = {nx, ny, nz};
    Make_Local_Frame(n, &frame[0][0]);
    return true;
}

// Stores number through set on every live element of the group range; -1 (message shown)
// when the number names no entry of a table of this size.
template <class Set>
int Attach(size_t tableSize, int32_t number, int32_t groupLow, int32_t groupUp, Set set) {
    // The sign is tested first because a negative number cast to size_t would become a huge one. A
    // table of size 4 accepts 1 to 3, and an empty table accepts nothing, so a material must be
    // defined before it is bound.
    if (number < 1 || static_cast<size_t>(number) >= tableSize) {
        Kernel_MessageBox(kNumberOutOfTable);
        return -1;
    }
    // Walks the whole element list once, with both group bounds included. When no element matches,
    // or groupLow exceeds groupUp, nothing is set and the result is still 0. Elements created
    // later do not inherit the binding.
    for (BlockElement* e = Elem_List.first; e; e = e->Next)
        if (e->IfUsed == 1 && groupLow <= e->Group && e->Group <= groupUp) set(e);
    return 0;
}

constexpr char kNoFirePosition[] = "Fire position does not correctly been set.";

// The points and the burn window of a source, once its scalar values are stored.
template <class Source>
void Store_Fire_Positions(Source& r, const double* firePos, int32_t pointCount, double beginTime,
                          double lastTime) {
    if (!firePos || pointCount < 1) {
        Kernel_MessageBox(kNoFirePosition);
        return;
    }
    // The points are copied, so the caller may free its array after the call. The cast comes
    // before the product, which is therefore computed in size_t: 2 points copy 6 doubles.
    r.FirePos.assign(firePos, firePos + 3 * static_cast<size_t>(pointCount));
    r.BeginTime = beginTime;
    r.LastTime = lastTime;
}

// Switches leakage on for sources that exist at the time of the call. Ids beyond the table are
// skipped without a message and a range that matches nothing still returns 0, so the sources have
// to be defined first. Both parameters are checked before any record changes.
template <class Source>
int Set_Leakage(std::vector<Source>& table, double charTime, double charIndex, int32_t idLow, int32_t idUp) {
    if (!(charTime > 0.0)) {  // a time of 0 divides by 0 in the leak factor
        Kernel_MessageBox("Error! Characteristic time in blast source should be larger than zero.");
        return -1;
    }
    if (!(charIndex >= 0.0)) {
        Kernel_MessageBox("Error! Characteristic index in blast source should be larger than zero.");
        return -1;
    }
    // Compared as unsigned numbers: a negative bound names no entry.
    const auto low = static_cast<uint32_t>(std::min(idLow, idUp));
    // The bounds are ordered as signed numbers and then cast. Ids 5 and 2 give 2 to 5. Ids -1 and
    // 5 give a low bound of 4294967295 and a high bound of 5, which no entry satisfies.
    const auto high = static_cast<uint32_t>(std::max(idLow, idUp));
    for (size_t j = 1; j < table.size(); ++j)
        if (low <= j && j <= high) {
            table[j].IfLeak = 1;
            table[j].CharTime = charTime;
            table[j].CharIndex = charIndex;
        }
    return 0;
}

}  // namespace

// Separate from the clear-all step, which leaves the creep table alone. Only the table is emptied;
// the entry numbers held by elements are not touched here.
void Empty_Creep_Mat_Table() {
    Release(CreepMat_Table);
}

void Release_Cleared_Material_Tables() {
    Release(JWLSource_Table);
    Release(LandauSource_Table);
    Release(JH2Mat_Table);
    Release(TCKUSMat_Table);
    Release(HJCMat_Table);
    Release(MRMat_Table);
}

// Builds on the clear-all step, so a table added there is released here as well, and then drops
// the tables that survive a clear-all. UbiJointMat_Table is not among them, as it belongs to the
// constitutive models.
void Reset_Material_Tables_To_Load() {
    Release_Cleared_Material_Tables();
    Release(CreepMat_Table);
    Release(TransIsoMat_Table);
    Release(AirMat_Table);
    Release(JCMat_Table);
    Release(MGMat_Table);
    Release(SatRockMat_Table);
}

extern "C" {

// The values are checked before the entry is looked up, so a refusal neither grows the table nor
// alters an existing record. A number below 1 skips the value check and gets its message from
// Entry_For_Definition.
int Set_Creep_Prop(int32_t number, double maxwellViscosity, double maxwellShear, double kelvinViscosity,
                   double kelvinShear) {
    // A dashpot of no viscosity and a negative spring make the creep update divide by zero or
    // grow without bound; a zero shear modulus stays allowed (Creep_G_Inherit replaces it).
    if (number >= 1 && (!(maxwellViscosity > 0.0) || !(kelvinViscosity > 0.0) || !(maxwellShear >= 0.0) ||
                        !(kelvinShear >= 0.0))) {
        // One argument list serves both languages, so the two texts must keep the same conversions
        // in the same order.
        Kernel_MessageBox(tovrix::FormatC(
            Kernel_Tr("Error! Creep material %d: the Maxwell and Kelvin viscosities should be larger than 0 "
                      "and the shear moduli not less than 0 (now %g, %g, %g, %g). Nothing was set.",
                      "错误! %d 号蠕变材料: Maxwell 与 Kelvin 黏滞系数应大于0, 剪切模量不应小于0 (现为 %g, "
                      "%g, %g, %g)。未做任何设置。"),
            number, maxwellViscosity, maxwellShear, kelvinViscosity, kelvinShear));
        return -1;
    }
    CreepMat* r = Entry_For_Definition(CreepMat_Table, number);
    if (!r) return -1;
    *r = {maxwellViscosity, maxwellShear, kelvinViscosity, kelvinShear};
    return 0;
}

void Set_Block_TransIso_Prop(int32_t number, double e1, double u1, double e2, double u2, double nx, double ny,
                             double nz) {
    double frame[3][3];
    // The normal is tested before the table is touched, otherwise a refused call could leave a new
    // default record behind.
    if (!Frame_From_Normal(nx, ny, nz, frame)) return;
    TransIsoMat* r = Entry_For_Definition(TransIsoMat_Table, number);
    if (!r) return;
    r->E1 = e1;
    r->E2 = e2;
    r->Mu1 = u1;
    r->Mu2 = u2;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r->Frame[i][j] = frame[i][j];
}

void Set_Block_Joint_Prop(int32_t number, double friction, double cohesion, double tension, double nx,
                          double ny, double nz) {
    double frame[3][3];
    if (!Frame_From_Normal(nx, ny, nz, frame)) return;
    UbiJointMat* r = Entry_For_Definition(UbiJointMat_Table, number);
    if (!r) return;
    // Each strength value goes into two fields, plain and with the suffix 0, so the pair is equal
    // after every definition and a redefinition resets both.
    r->Cohesion = r->Cohesion0 = cohesion;
    r->Tension = r->Tension0 = tension;
    r->Friction = r->Friction0 = friction;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r->Frame[i][j] = frame[i][j];
}

void Set_Air_State_Prop(int32_t number, double density, double p0, double gama) {
    // Replaces the whole record. The values follow the declaration order of AirMat, so reordering
    // its fields would silently mix them up.
    if (AirMat* r = Entry_For_Definition(AirMat_Table, number)) *r = {density, p0, gama};
}

void Set_JWL_Blast_Source(int32_t number, double density, double e0, double a, double b, double r1, double r2,
                          double omiga, double pcj, double d, const double* firePos, int32_t pointCount,
                          double beginTime, double lastTime) {
    // The JWL pressure divides by R1 V and R2 V: a rate of 0 or below makes it infinite or not a
    // number from the first burning cycle on.
    if (!(r1 > 0.0) || !(r2 > 0.0)) {
        Kernel_MessageBox(tovrix::FormatC(
            Kernel_Tr("Error! The JWL constants R1 and R2 should be larger than 0 (now %g and %g). Nothing "
                      "was set.",
                      "错误! JWL常数R1与R2应大于0 (现为%g与%g)。未做任何设置。"),
            r1, r2));
        return;
    }
    JWLSource* r = Entry_For_Definition(JWLSource_Table, number);
    if (!r) return;
    // The fields are set one by one instead of replacing the record, so leakage set earlier by
    // Set_JWL_Leakage_Mat survives a redefinition of the source.
    r->Density = density;
    r->E0 = e0;
    r->A = a;
    r->B = b;
    r->R1 = r1;
    r->R2 = r2;
    r->Omiga = omiga;
    r->PCJ = pcj;
    r->D = d;
    Store_Fire_Positions(*r, firePos, pointCount, beginTime, lastTime);
}

void Set_LangDao_Blast_Source(int32_t number, double density, double d, double q, double gama1, double gama2,
                              double pcj, const double* firePos, int32_t pointCount, double beginTime,
                              double lastTime) {
    LandauSource* r = Entry_For_Definition(LandauSource_Table, number);
    if (!r) return;
    // Field by field for the same reason as in the JWL source: IfLeak, CharTime and CharIndex keep
    // their values. The scalars are stored before the points are checked.
    r->Density = density;
    r->D = d;
    r->Q = q;
    r->Gama1 = gama1;
    r->Gama2 = gama2;
    r->PCJ = pcj;
    Store_Fire_Positions(*r, firePos, pointCount, beginTime, lastTime);
}

int Set_JWL_Leakage_Mat(double charTime, double charIndex, int32_t idLow, int32_t idUp) {
    return Set_Leakage(JWLSource_Table, charTime, charIndex, idLow, idUp);
}

int Set_LangDao_Leakage_Mat(double charTime, double charIndex, int32_t idLow, int32_t idUp) {
    return Set_Leakage(LandauSource_Table, charTime, charIndex, idLow, idUp);
}

void Set_Johnson_Cook_Prop(int32_t number, double a, double b, double n, double c, double m, double tb,
                           double tm, double hc, double chr, uint8_t ifChangeTemp) {
    if (JCMat* r = Entry_For_Definition(JCMat_Table, number))
        *r = {a, b, n, c, m, tb, tm, hc, chr, ifChangeTemp};
}

void Set_Mie_Grueisen_Prop(int32_t number, double density, double c, double lamuda, double gama, double a) {
    if (MGMat* r = Entry_For_Definition(MGMat_Table, number)) *r = {density, c, lamuda, gama, a};
}

void Set_JH2_Prop(int32_t number, const double* v, int32_t count) {
    // Checked ahead of the lookup, so a wrong count leaves the table at its old size.
    if (!Count_Accepted("JH2", v, count, JH2_Param_Count)) return;
    JH2Mat* r = Entry_For_Definition(JH2Mat_Table, number);
    if (!r) return;
    r->E = v[0];
    r->Mu = v[1];
    r->K2 = v[2];
    r->K3 = v[3];
    r->SgmHel = v[4];
    r->PreHel = v[5];
    r->A = v[6];
    r->N = v[7];
    r->B = v[8];
    r->M = v[9];
    r->C = v[10];
    r->T = v[11];
    r->D1 = v[12];
    r->D2 = v[13];
    r->Beta = v[14];
    r->SMax = v[15];
    r->Eps0 = v[16];
    // G and K1 are not passed in but derived from E and Mu by isotropic elasticity: E = 30 and Mu
    // = 0.25 give G = 30 / 2.5 = 12 and K1 = 30 / 1.5 = 20. Mu has to lie strictly between -1 and
    // 0.5, since a divisor vanishes at either end.
    r->G = r->E / (2.0 * (1.0 + r->Mu));
    r->K1 = r->E / (3.0 * (1.0 - 2.0 * r->Mu));
}

void Set_HJC_Prop(int32_t number, const double* v, int32_t count) {
    if (!Count_Accepted("HJC", v, count, HJC_Param_Count)) return;
    // The array maps to the fields of HJCMat purely by position. A field inserted or moved in that
    // record shifts every later parameter without a compile error as long as the types still fit;
    // the MR and SatRock setters depend on their records in the same way.
    if (HJCMat* r = Entry_For_Definition(HJCMat_Table, number))
        *r = {v[0], v[1],  v[2],  v[3],  v[4],  v[5],  v[6],  v[7],  v[8],
              v[9], v[10], v[11], v[12], v[13], v[14], v[15], v[16], v[17]};
}

void Set_TCK_KUS_Prop(int32_t number, double kic, double limStrRatio, double k, double m, double sita) {
    if (TCKUSMat* r = Entry_For_Definition(TCKUSMat_Table, number)) *r = {kic, limStrRatio, k, m, sita};
}

int Set_MR_Prop(int32_t number, const double* v, int32_t count) {
    if (!Count_Accepted("MR", v, count, MR_Param_Count)) return -1;
    MRMat* r = Entry_For_Definition(MRMat_Table, number);
    if (!r) return -1;
    *r = {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]};
    return 0;
}

int Set_SatRock_Prop(int32_t number, const double* v, int32_t count) {
    if (!Count_Accepted("SatRock", v, count, SatRock_Param_Count)) return -1;
    SatRockMat* r = Entry_For_Definition(SatRockMat_Table, number);
    if (!r) return -1;
    *r = {v[0],  v[1],  v[2],  v[3],  v[4],  v[5],  v[6],  v[7],  v[8],  v[9],  v[10], v[11], v[12],
          v[13], v[14], v[15], v[16], v[17], v[18], v[19], v[20], v[21], v[22], v[23], v[24]};
    return 0;
}

// The result of Attach is dropped, so for the binders returning void the message box is the only
// sign of a refusal. These binders differ just in the table whose size is checked and the ElemCold
// field that takes the number.
void Block_JWL_Blast_Prop_Attach(int32_t number, int32_t groupLow, int32_t groupUp) {
    Attach(JWLSource_Table.size(), number, groupLow, groupUp,
           [=](BlockElement* e) { Set_Elem_Cold(e, &ElemCold::JWLMatNo, number); });
}

void Block_LangDao_Blast_Prop_Attach(int32_t number, int32_t groupLow, int32_t groupUp) {
    Attach(LandauSource_Table.size(), number, groupLow, groupUp,
           [=](BlockElement* e) { Set_Elem_Cold(e, &ElemCold::LandauMatNo, number); });
}

void Creep_Prop_Attach(int32_t number, int32_t groupLow, int32_t groupUp) {
    Attach(CreepMat_Table.size(), number, groupLow, groupUp,
           [=](BlockElement* e) { Set_Elem_Cold(e, &ElemCold::CreepMatNo, number); });
}

void Block_TransIso_Prop_Attach(int32_t number, int32_t groupLow, int32_t groupUp) {
    Attach(TransIsoMat_Table.size(), number, groupLow, groupUp,
           [=](BlockElement* e) { Set_Elem_Cold(e, &ElemCold::TransIsoMatNo, number); });
}

int Block_Joint_Prop_Attach(int32_t number, int32_t groupLow, int32_t groupUp) {
    return Attach(UbiJointMat_Table.size(), number, groupLow, groupUp, [=](BlockElement* e) {
        // Joint sets add up instead of replacing each other: binding 2 and then 3 to an element
        // without joints leaves the numbers {2, 3} and the states {0, 0}. Binding the same number
        // twice adds it twice. Both lists must grow together, since a set and its state share one
        // index.
        Ensure_Elem_Cold(e).UbiJointMatNos.push_back(number);
        Ensure_Elem_Cold(e).JointSetStates.push_back(0);
    });
}

void Block_Air_State_Prop_Attach(int32_t number, int32_t groupLow, int32_t groupUp) {
    Attach(AirMat_Table.size(), number, groupLow, groupUp,
           [=](BlockElement* e) { Set_Elem_Cold(e, &ElemCold::AirMatNo, number); });
}

void Block_Johnson_Cook_Prop_Attach(int32_t number, int32_t groupLow, int32_t groupUp) {
    Attach(JCMat_Table.size(), number, groupLow, groupUp,
           [=](BlockElement* e) { Set_Elem_Cold(e, &ElemCold::JCMatNo, number); });
}

void Block_Mie_Grueisen_Prop_Attach(int32_t number, int32_t groupLow, int32_t groupUp) {
    Attach(MGMat_Table.size(), number, groupLow, groupUp,
           [=](BlockElement* e) { Set_Elem_Cold(e, &ElemCold::MGMatNo, number); });
}

void Block_JH2_Prop_Attach(int32_t number, int32_t groupLow, int32_t groupUp) {
    Attach(JH2Mat_Table.size(), number, groupLow, groupUp,
           [=](BlockElement* e) { Set_Elem_Cold(e, &ElemCold::JH2MatNo, number); });
}

void Block_HJC_Prop_Attach(int32_t number, int32_t groupLow, int32_t groupUp) {
    Attach(HJCMat_Table.size(), number, groupLow, groupUp,
           [=](BlockElement* e) { Set_Elem_Cold(e, &ElemCold::HJCMatNo, number); });
}

void Block_TCK_KUS_Prop_Attach(int32_t number, int32_t groupLow, int32_t groupUp) {
    Attach(TCKUSMat_Table.size(), number, groupLow, groupUp,
           [=](BlockElement* e) { Set_Elem_Cold(e, &ElemCold::TCKUSMatNo, number); });
}

int Block_MR_Prop_Attach(int32_t number, int32_t groupLow, int32_t groupUp) {
    // Passes the 0 or -1 of Attach on, so a caller can tell a refused number without relying on
    // the message.
    return Attach(MRMat_Table.size(), number, groupLow, groupUp,
                  [=](BlockElement* e) { Set_Elem_Cold(e, &ElemCold::MRMatNo, number); });
}

int Block_SatRock_Prop_Attach(int32_t number, int32_t groupLow, int32_t groupUp) {
    return Attach(SatRockMat_Table.size(), number, groupLow, groupUp,
                  [=](BlockElement* e) { Set_Elem_Cold(e, &ElemCold::SatRockMatNo, number); });
}

}  // extern "C"
