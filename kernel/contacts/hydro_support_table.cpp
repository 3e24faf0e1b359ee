/*
 * Keeps the numbered hydraulic-support records that springs refer to, growing the table on demand,
 * and registers a load reset that empties it.
 */
#include "kernel/contacts/hydro_support_table.h"

#include <cstdio>

#include "kernel/contacts/contact_laws.h"
#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/setup/material_tables.h"

namespace {
void Reset_Hydro_Support_Table_To_Load() {
    // Swapping with an empty temporary releases the storage too; clear() would keep the capacity.
    std::vector<HydroSupportMaterial>().swap(HydroSupportMat);
}
}  // namespace

extern "C" void Set_Hydro_Support_Pram(int32_t number, double k0, double g0, double k1, double k2, double p1,
                                       double p2, double p3, double preP) {
    if (number < 1) number = 1;
    if (!Mat_Number_Fits(number)) return;
    if (HydroSupportMat.size() < static_cast<std::size_t>(number))
        HydroSupportMat.resize(static_cast<std::size_t>(number));
    HydroSupportMaterial& m = HydroSupportMat[static_cast<std::size_t>(number - 1)];
    // The closing 1 marks the record defined, which Hydro_Where demands before attaching its
    // number.
    m = {k0, g0, k1, k2, p1, p2, p3, preP, 1};
}

KELMOR_MODULE(hydro_support_table) {
    modules.AddLoadReset("hydraulic-support table", &Reset_Hydro_Support_Table_To_Load);
}
