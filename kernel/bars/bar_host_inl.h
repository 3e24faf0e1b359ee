// Template bodies of bar_host.h.
#pragma once

#include "kernel/contacts/cell_grid.h"

template <class Visit>
void Bar_For_Grid_Elements(const double p[3], Visit visit) {
    int32_t lo[3], hi[3];
    // Without a search range nothing is visited. Both ends of the range count: 2 to 3 covers two
    // cells. An element listed in two cells is visited twice.
    if (!BlockCellGrid_Search_Range(p, lo, hi)) return;
    for (int32_t ix = lo[0]; ix <= hi[0]; ++ix)
        for (int32_t iy = lo[1]; iy <= hi[1]; ++iy)
            for (int32_t iz = lo[2]; iz <= hi[2]; ++iz)
                for (BlockElement* e : CellGrid_GetCellElems(&BlockCellGrid, ix, iy, iz))
                    if (visit(e)) return;
}
