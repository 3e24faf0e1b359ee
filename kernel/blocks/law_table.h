// Constitutive laws of block elements as one table indexed by model code. A law's update of one
// stress point runs its steps in this order: its entry step (a model of its own, a module's
// slot, or nothing), the elastic step of the model tables, then its plastic corrections.
//
// The element drivers look a law up once per element and run its steps for every stress point
// (Update_Stress_Point); the steps are plain function pointers.
#pragma once

#include <cstdint>

#include "kernel/blocks/constitutive_models.h"

struct ConstitutiveLaw;

// What a law's entry step leaves to the steps after it.
enum class LawGo : uint8_t {
    On,    // the elastic step and the corrections follow
    Done,  // the point's update ends here
    Stop,  // the element's driver stops at once
};
using LawEntry = LawGo (*)(const ConstitutiveLaw& law, StressPoint& point);
// A plastic correction: adds its plastic strain to the element and counts a failing point. It
// reads no model or user state (a sub-cell point's may be null, see Update_Stress_Point).
using LawCorrection = void (*)(StressPoint& point);
inline constexpr int Max_Law_Corrections = 2;

struct ConstitutiveLaw {
    int32_t Code = -1;
    const char* Name = nullptr;  // the model's name in scripts
    LawEntry Entry = nullptr;
    bool ElasticPreStep = false;
    LawCorrection Corrections[Max_Law_Corrections] = {};
    // The update of the module that owns the model (read by the entry step); filled once by
    // that module, null until it is built.
    ModelUpdateSlot Slot = nullptr;
};

// The law of a model code; an unknown code has a law of no steps (the stress stays).
const ConstitutiveLaw& Constitutive_Law(int32_t code);
// Every code's law: codes 0 .. Model_Code_Count - 1 at their index, then Model_Custom.
inline constexpr int32_t Constitutive_Law_Count = Model_Code_Count + 1;
const ConstitutiveLaw* Constitutive_Laws();

// Fills the module slot of the law of code; a second fill of one code, or a code without a law,
// aborts (a programming error, at load).
void Register_Constitutive_Law_Slot(int32_t code, ModelUpdateSlot slot);
// Tests only: puts slot in the law of code without the once-only check (null empties it) and
// returns what was there, for the test to put back; a code without a law aborts.
ModelUpdateSlot Replace_Constitutive_Law_Slot_For_Test(int32_t code, ModelUpdateSlot slot);

// The update of one stress point by its element's law. Returns false when the element's driver
// must stop at once (the user law is not loaded). A sub-cell point without states (ModelState
// null) runs the entry step of its law on zero states, which the element keeps only if the law
// leaves one nonzero; the elastic step and the corrections run without them. Out of line, so
// that the laws keep one instruction set whichever build of the element drivers calls them.
bool Update_Stress_Point(const ConstitutiveLaw& law, StressPoint& p);

// The stress point of sub-cell subCell (>= 0) or of the whole element (-1), over the caller's
// gradient, strain and stress-increment buffers, plastic strain at entry and counters. A
// sub-cell's volume is the one of the geometry the caller formed (geom, its entry), or, without
// one, of the element's sub-cell geometry.
[[gnu::always_inline]] inline StressPoint Stress_Point_Of(BlockElement* e, int32_t subCell, const double L[9],
                                                          const double de[6], double dsig[6],
                                                          const double* plasticStrainIn,
                                                          FailCounters& counters,
                                                          const SubCellGeom* geom = nullptr) {
    StressPoint p;
    p.Elem = e;
    p.SubCell = subCell;
    p.L = L;
    p.DeltStrain = de;
    p.DeltStress = dsig;
    if (subCell >= 0) {
        ElemSubCell& cell = e->SubCells[subCell];
        p.Strain = cell.Strain;
        p.Stress = cell.Stress;
        // Null while the element has no sub-cell states: Update_Stress_Point lends the law zeros.
        double* states = e->SubCellStates ? e->SubCellStates + SubCell_State_Doubles * subCell : nullptr;
        p.ModelState = states;
        p.UserState = states ? states + 6 : nullptr;
        p.Volume0 = e->SubCellGeoms[subCell].Volume0;  // never waits
        p.Volume = geom ? geom->Volume : SubCell_Geoms(e)[subCell].Volume;
    } else {
        p.Strain = e->Strain;
        p.Stress = e->Stress;
        p.ModelState = e->ModelStateMean;
        p.UserState = e->UserDefElemValue;
        p.Volume0 = e->Volume0;
        p.Volume = e->Volume;
    }
    p.PlasticStrainIn = plasticStrainIn;
    p.Counters = &counters;
    return p;
}
