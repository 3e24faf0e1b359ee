// Blast-hole pressure and its load on the blocks (bars of type "BlastHole1" and "BlastHole2").
#pragma once

#include "kernel/bars/bar_records.h"

// The gas pressure of every segment into LocalForce (all three components, negative); a bar
// past its burning time is switched off; a bar without a valid Landau source applies nothing
// and says so once.
void Bar_BlastHole_Pressure(BarElement& bar);
// The pressure on the host elements ("BlastHole1") or on the lining elements ("BlastHole2"),
// and the widening of the hole for the next cycle. Adds to shared block nodes: the caller runs
// it in bar order on one thread.
void Bar_BlastHole_Coupling(BarElement& bar);
