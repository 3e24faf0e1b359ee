// Small models for the display tests: hexahedral blocks, tetrahedra and bars in a document with
// its display part.
#pragma once

#include <initializer_list>
#include <memory>

#include "runtime/display/doc_display.h"
#include "runtime/document/korvan_doc.h"

namespace displaytest {

template <class T>
inline T* AddElem(DemV::ZOzi& model, std::initializer_list<unsigned> nodes, int group) {
    auto* e = new T;
    unsigned k = 0;
    for (unsigned n : nodes) e->GetNode(static_cast<int>(k++)) = n;
    e->m_iGroup = group;
    model.m_aElems.Add(e);
    return e;
}

inline void AddGroups(DemV::ZOzi& model, int count) {
    while (static_cast<int>(model.m_aGroups.size()) < count) {
        DemV::CGroupSet g;
        g.m_iId = static_cast<int>(model.m_aGroups.size()) + 1;
        model.m_aGroups.Add(g);
    }
}

// A block of nx x ny x nz unit hexahedra from (x0, y0, z0) (nodes numbered x fastest); group(i, j, k)
// names each element's group.
template <class Group>
inline void AddHexBlock(DemV::ZOzi& model, int nx, int ny, int nz, Group group, double x0 = 0, double y0 = 0,
                        double z0 = 0, double h = 1) {
    const unsigned first = static_cast<unsigned>(model.m_aNodes.size());
    for (int k = 0; k <= nz; ++k)
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i) model.m_aNodes.Add({x0 + h * i, y0 + h * j, z0 + h * k});
    auto id = [&](int i, int j, int k) {
        return first + static_cast<unsigned>((k * (ny + 1) + j) * (nx + 1) + i);
    };
    int groups = 0;
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const int g = group(i, j, k);
                groups = std::max(groups, g + 1);
                AddElem<DemV::CElemHex8>(
                    model,
                    {id(i, j, k), id(i + 1, j, k), id(i + 1, j + 1, k), id(i, j + 1, k), id(i, j, k + 1),
                     id(i + 1, j, k + 1), id(i + 1, j + 1, k + 1), id(i, j + 1, k + 1)},
                    g);
            }
    AddGroups(model, groups);
}

struct DisplayDoc {
    CKorvanDoc doc;
    CDocDisplay display{doc};
    DisplayDoc() { doc.SetDisplayPart(&display); }
    ~DisplayDoc() { doc.SetDisplayPart(nullptr); }
    CDisplayRecords& d() { return doc.m_oDisplay; }
    DemV::ZOzi& model() { return doc.m_dem; }
};

}  // namespace displaytest
